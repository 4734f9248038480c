// The Data Set Browser: the scalar and vector data sets of the current
// object side by side, with Info, Interp, Import, Export and Delete.
#include <cstdio>
#include <string>

#include "ui/datasets/browser/browser.h"
#include "data/datasets/dataset.h"
#include "ui/datasets/dataset_info.h"
#include "data/datasets/dataset_objects.h"
#include "data/datasets/dataset_options.h"
#include "data/datasets/values.h"
#include "data/files/dataset_files.h"
#include "ui/files/dataset_import.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/interp/scatter/scatter.h"
#include "data/models/seep2d/seep2d_datasets.h"
#include "data/tin/tin.h"
#include "toolkit/controls/controls.h"
#include "foundation/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"

namespace {

constexpr int kBrowser = 71;
// The suffix is written into the data set's own name, not just into the list box row. It therefore
// has to come off before other code reads or changes the name, and before the dialog closes.
const char* const kMark = " (active)";

// One half of the dialog, scalar (kind 1000) or vector (kind 2000), with its control ids. marked
// is the data set whose name carries the suffix and plain is that name without it. The two
// AtOpening pointers are compared at closing to tell whether the selection has changed.
struct Side {
    DataSetList* list = nullptr;
    int kind = 1000;
    int names = 0, times = 0, info = 0, interp = 0, import = 0, exportId = 0, remove = 0;
    DataSet* marked = nullptr;
    std::string plain;
    DataSet* activeAtOpening = nullptr;
    DataSetTimeStep* stepAtOpening = nullptr;
};

// Compares addresses and never reads d, so it may be asked about a data set that has been freed.
bool fniInList(const DataSetList* list, const DataSet* d) {
    for (const DataSet* e = list ? list->first : nullptr; e; e = e->next)
        if (e == d) return true;
    return false;
}

// The name must be without the suffix when this is called, because it is saved as plain. Null just
// clears the mark, as after the last data set was deleted.
void fniMark(Side& s, DataSet* d) {
    s.marked = d;
    if (!d) return;
    s.plain = d->name;
    d->name = s.plain + kMark;
}
// Takes the suffix off but keeps marked and plain, so that fniRemark can put it back. The list
// check comes first because the data set may have been deleted in the meantime.
void fniUnmark(Side& s) {
    if (s.marked && fniInList(s.list, s.marked)) s.marked->name = s.plain;
}
// Rebuilds the name from plain; a rename made while the suffix was off must be stored in plain
// first or it is lost.
void fniRemark(Side& s) {
    if (s.marked && fniInList(s.list, s.marked)) s.marked->name = s.plain + kMark;
}

// Import is not among these buttons, as it must stay usable while the list is still empty.
void fniEnableActions(const Side& s, bool on) {
    for (int id : {s.exportId, s.remove, s.info}) {
        if (on)
            tkEnableControl(kBrowser, id);
        else
            tkDisableControl(kBrowser, id);
    }
}

// Shows the list as it is now. Times and Interp need at least two steps in the active data set, so
// they are greyed for one step or when nothing is active.
void fniRefill(const Side& s) {
    fniUpdateTextWindow(s.list, s.names, s.times, kBrowser);
    const DataSet* a = s.list ? s.list->active : nullptr;
    if (a && a->numTimeSteps > 1) {
        tkEnableControl(kBrowser, s.times);
        tkEnableControl(kBrowser, s.interp);
    } else {
        tkDisableControl(kBrowser, s.times);
        tkDisableControl(kBrowser, s.interp);
    }
}

// Positions count from 0, as in the list box; past the end the result is null.
DataSet* fniNth(DataSetList* list, int n) {
    DataSet* d = list ? list->first : nullptr;
    while (d && n-- > 0) d = d->next;
    return d;
}

// The name of the active TIN or scatter set follows in parentheses when there is one.
std::string fniTitle() {
    switch (ModuleCode) {
        case 3: return tnActiveTin ? gnFormatText("TIN Data Browser (%s)", tnActiveTin->name) : "TIN Data Browser";
        case 4: return "Borehole Data Browser";
        case 6: return "2D Mesh Data Browser";
        case 7: return "2D Grid Data Browser";
        case 8:
        case 11: {
            const ScatterSet* set = scListOfModule(ModuleCode)->active;
            const char* base = ModuleCode == 8 ? "2D Scatter Point Data Browser" : "3D Scatter Point Data Browser";
            return set ? gnFormatText("%s (%s)", base, set->name) : base;
        }
        case 9: return "3D Mesh Data Browser";
        case 10: return "3D Grid Data Browser";
        default: return "Data Browser";
    }
}

}  // namespace

// Runs the dialog until it is closed. Clicks take effect on the lists at once, with no way back on
// Cancel, while the refresh that depends on the active data set waits until closing.
bool fnDataSetBrowserDialog() {
    Side sides[2];
    sides[0].kind = 1000;
    sides[1].kind = 2000;
    // Columns are names, times, Info, Interp, Import, Export and Delete; the first row is the
    // scalar side. Since tkWaitEvent reports a control by its id, the two rows must not share a
    // number.
    const int ids[2][7] = {{5, 6, 151, 153, 70, 7, 80}, {12, 13, 152, 154, 140, 14, 150}};
    for (int k = 0; k < 2; ++k) {
        sides[k].names = ids[k][0];
        sides[k].times = ids[k][1];
        sides[k].info = ids[k][2];
        sides[k].interp = ids[k][3];
        sides[k].import = ids[k][4];
        sides[k].exportId = ids[k][5];
        sides[k].remove = ids[k][6];
    }
    Side& scalar = sides[0];
    Side& vector = sides[1];
    const FnDataSetObject object = fnDataSetObjectOfModule(ModuleCode);
    scalar.list = object.scalars;
    vector.list = object.vectors;
    int valueCount = 0, cellCount = 0;
    // The counts are needed by the info dialog; without a scalar list they stay 0.
    if (scalar.list) fnGetValueCounts(&valueCount, &cellCount);
    tkSetWindowTitle(kBrowser, fniTitle().c_str(), 7);
    for (Side& s : sides) {
        if (s.list && s.list->first) {
            // A list with no active data set gets its first one before the state is recorded, so
            // this choice alone does not count as a change at closing.
            if (!s.list->active) s.list->active = s.list->first;
            s.activeAtOpening = s.list->active;
            s.stepAtOpening = s.list->active->activeTimeStep;
            fniMark(s, s.list->active);
            tkEnableControl(kBrowser, s.import);
            fniEnableActions(s, true);
        } else {
            tkEnableControl(kBrowser, s.import);
            fniEnableActions(s, false);
        }
    }
    if (!scalar.list && !vector.list) {
        tkDisableControl(kBrowser, scalar.import);
        tkDisableControl(kBrowser, vector.import);
    }
    // The scatter sets take no vector data sets from files, the boreholes
    // none at all.
    if (ModuleCode == 4 || ModuleCode == 8 || ModuleCode == 11) tkDisableControl(kBrowser, vector.import);
    // Comes after the marking so that the rows show the suffix.
    for (Side& s : sides) fniRefill(s);

    bool changed = false;
    for (;;) {
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        int n = kBrowser;
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &window, modifiers);
        if (code == EV_ENTER || code == EV_CLOSE || code == EV_CANCEL) break;
        // A continue in this loop moves on to the other side, whose ids do not match the code, and
        // then back to waiting.
        for (Side& s : sides) {
            if (code == s.names || code == s.times) {
                if (!s.list) {
                    tkBeep();
                    continue;
                }
                std::int32_t index = 0;
                tkGetSelection(kBrowser, code, &index);
                if (code == s.names) {
                    // The clicked data set becomes active, but the suffix stays on the one that
                    // was marked; the highlight and the mark can therefore differ.
                    if (DataSet* d = fniNth(s.list, index)) s.list->active = d;
                } else if (s.list->active) {
                    DataSetTimeStep* t = s.list->active->timeSteps;
                    // A position past the last step leaves t null and the active step as it is.
                    for (int k = 0; t && k < index; ++k) t = t->next;
                    if (t) s.list->active->activeTimeStep = t;
                }
                fniRefill(s);
            } else if (code == s.info) {
                if (!s.marked || !s.list || !s.list->active) continue;
                // Noted before the info dialog, which works on the plain name. If the marked data
                // set was renamed there, say from "head" to "h1", plain takes the new name and
                // fniRemark turns it into "h1 (active)".
                const bool wasMarked = s.list->active == s.marked;
                fniUnmark(s);
                if (fniDataSetInfoDialog(s.list->active, s.kind, valueCount, cellCount)) {
                    if (wasMarked) s.plain = s.marked->name;
                    // A redraw is asked for just where this condition holds: scalar data of
                    // scatter sets, or of a 3D grid of type 1.
                    if (s.kind == 1000 && (ModuleCode == 8 || ModuleCode == 11 || (ModuleCode == 10 && gd3DGrid.type == 1)))
                        changed = true;
                }
                fniRemark(s);
                fniRefill(s);
            } else if (code == s.interp) {
                if (!s.list || !s.list->active) continue;
                // The suffix comes off first so that a copy made for the new step does not inherit
                // it.
                fniUnmark(s);
                fniInterpolateNewTimeStep(s.list, s.list->active, s.kind);
                // If the marked data set is still in the list it gets its suffix back; otherwise
                // the mark goes to the active one.
                if (fniInList(s.list, s.marked))
                    fniRemark(s);
                else
                    fniMark(s, s.list->active);
                fniRefill(s);
            } else if (code == s.exportId) {
                if (s.list && s.list->active) fnSaveDataSetDialog(s.list, s.kind);
            } else if (code == s.remove) {
                if (!s.list || !s.list->active) {
                    tkBeep();
                    continue;
                }
                // The mapped scalar data set supplies elevations, so it is refused before the
                // question is asked.
                if (s.kind == 1000 && s.list->active == s.list->mapped) {
                    tkBeep();
                    gnMessage(mkStop, "The data set selected represents elevations. It cannot be deleted.");
                    continue;
                }
                unsigned char ok = 0;
                gnInquiry(mkInquiry,
                          s.kind == 1000 ? "Delete the highlighted scalar data set?" : "Delete the highlighted vector data set?",
                          &ok);
                if (!ok) continue;
                DataSet* gone = s.list->active;
                // Must be settled before the deletion, which is handed the address of gone.
                const bool wasMarked = gone == s.marked;
                fniUnmark(s);
                fnDeleteFunction(s.list, &gone);
                // The choice falls on the mapped data set for scalars, else on the first one; it
                // is null when the list has become empty.
                s.list->active = s.kind == 1000 && s.list->mapped ? s.list->mapped : s.list->first;
                changed = true;
                // If the marked data set was deleted, the mark moves to the new active one, or is
                // cleared when none is left. Otherwise the old mark is put back.
                if (wasMarked)
                    fniMark(s, s.list->active);
                else
                    fniRemark(s);
                fniRefill(s);
                if (!s.list->first) fniEnableActions(s, false);
            } else if (code == s.import) {
                // 0 is the mode for the plain format. The questions below can raise it to 1, 2 or
                // 3, and cancelling one of them abandons the import before any name has been
                // touched.
                int mode = 0;
                if (s.kind == 1000) {
                    if (ModuleCode == 7 || ModuleCode == 8) {
                        int choice = 0;
                        if (gnSelectOption("Scalar File Format", "ZUV File Format", "GIS File Format",
                                           "Import a scalar file of ZUV format.", "Import a scalar file of GIS format.",
                                           &choice))
                            continue;
                        mode = (choice & 1) ? 2 : 0;
                    } else if (ModuleCode == 10 && gd3DGrid.type == 1) {
                        if (fnImportScalarFileTypeDialog()) continue;
                        mode = importScalarFileType ? 1 : 0;
                    }
                } else if (ModuleCode == 10) {
                    int choice = 0;
                    if (gnSelectOption("Vector File Format", "Import ZUV Vector file", "Import MODFLOW CCF file",
                                       "Import a vector file of ZUV format.", "Import a vector file of CCF format.", &choice))
                        continue;
                    mode = (choice & 1) ? 3 : 0;
                }
                // Both sides are unmarked, as the import works on the object as a whole and not on
                // the side whose button was pressed.
                for (Side& t : sides) fniUnmark(t);
                daDataSetImportMode = mode;
                // Modes 0 and 2 both pass 24, so here just daDataSetImportMode tells them apart;
                // it is reset afterwards so that the choice does not carry over to a later import.
                daImportDataSetFile(mode == 1 ? 63 : mode == 3 ? 62 : 24);
                daDataSetImportMode = 0;
                tkRequestRedraw(kBrowser);
                // The import may have made the object's lists.
                const FnDataSetObject now = fnDataSetObjectOfModule(ModuleCode);
                // Lists known from the opening are kept; just a missing one is picked up.
                if (!scalar.list) scalar.list = now.scalars;
                if (!vector.list) vector.list = now.vectors;
                for (Side& t : sides) {
                    if (!t.list || !t.list->first) {
                        t.marked = nullptr;
                        continue;
                    }
                    // The active data set can differ from the marked one through the import or
                    // through an earlier click. In both cases the mark moves to it and a redraw is
                    // due. For a list that was empty before, this also enables the buttons.
                    if (t.list->active != t.marked) {
                        changed = true;
                        fniMark(t, t.list->active);
                        fniEnableActions(t, true);
                    } else {
                        fniRemark(t);
                    }
                    fniRefill(t);
                }
                // Read again because the import may have given the object its first scalar list,
                // for which no counts were taken at opening.
                if (scalar.list) fnGetValueCounts(&valueCount, &cellCount);
            }
        }
    }
    // Every way out of the loop passes here, so the suffix does not outlive the dialog. The
    // observation links are updated after this and see the plain names.
    for (Side& s : sides) fniUnmark(s);
    if (fnHooks.obUpdateObservationDataSetLinks) fnHooks.obUpdateObservationDataSetLinks();
    for (Side& s : sides) {
        tkFillListBox(kBrowser, s.names, 0, nullptr);
        tkFillListBox(kBrowser, s.times, 0, nullptr);
    }
    tkCloseWindow(kBrowser);
    for (Side& s : sides) {
        DataSet* a = s.list ? s.list->active : nullptr;
        // Both the data set and its step must match the opening state for a side to be skipped.
        // Going from A to B and back to A at the same step costs no refresh, whereas another step
        // of A does.
        if (a == s.activeAtOpening && (!a || a->activeTimeStep == s.stepAtOpening)) continue;
        if (a) fnRefreshActiveFunction(s.kind == 2000, ModuleCode);
        // Done for the scalar side of the 2D mesh, after its active data set was refreshed.
        if (s.kind == 1000 && ModuleCode == 6) spComputeSeep2DFlowrate();
        changed = true;
    }
    // The 3D grid layer contours are rebuilt at the next redraw.
    if (changed) layerContoursValid = 0;
    return changed;
}
