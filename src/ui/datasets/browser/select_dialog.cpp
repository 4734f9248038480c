// Select Data Set: one data set of a list, with one of its time steps or
// all of them, chosen with the actions of the browser at hand.
#include <string>

#include "ui/datasets/browser/browser.h"
#include "data/datasets/dataset.h"
#include "ui/datasets/dataset_info.h"
#include "data/datasets/dataset_options.h"
#include "data/files/dataset_files.h"
#include "ui/files/dataset_import.h"
#include "data/grid/grid.h"
#include "toolkit/controls/controls.h"
#include "foundation/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"

namespace {

constexpr int kSelect = 97;

// Compares addresses only and never reads through d, so it can be asked about a data set that an
// action has already removed from the list.
bool fniContains(const DataSetList* list, const DataSet* d) {
    for (const DataSet* e = list->first; e; e = e->next)
        if (e == d) return true;
    return false;
}

// The marks of the list's remembered active data set and its mapped one.
class Marks {
public:
    Marks(DataSetList* list, bool showMapped) : list_(list), showMapped_(showMapped) {}
    // Changed by the dialog only while the marks are off: take() writes the saved plain name into
    // whatever this points at, so a change in between would give one data set the name of another.
    DataSet* active = nullptr;
    // Begins with take(), so a second call cannot append to a name that already carries a suffix.
    // The mapped data set is read from the list anew each time, and stays null when it is not to
    // be shown.
    void put() {
        take();
        mapped_ = showMapped_ ? list_->mapped : nullptr;
        if (active && fniContains(list_, active)) {
            activePlain_ = active->name;
            // A data set that is both gets one joint suffix and the next test skips it. With
            // "Head" active and "Top" mapped, the names become "Head (active)" and "Top (mapped)".
            active->name += active == mapped_ ? " (mapped and active)" : " (active)";
        }
        if (mapped_ && mapped_ != active && fniContains(list_, mapped_)) {
            mappedPlain_ = mapped_->name;
            mapped_->name += " (mapped)";
        }
        on_ = true;
    }
    // Without the on_ test a second call would write an outdated saved name over a newer one.
    // Membership is tested before a name is touched, because either data set may have left the
    // list since put().
    void take() {
        if (!on_) return;
        if (active && fniContains(list_, active)) active->name = activePlain_;
        if (mapped_ && mapped_ != active && fniContains(list_, mapped_)) mapped_->name = mappedPlain_;
        on_ = false;
    }
    const DataSet* mapped() const { return mapped_; }

private:
    DataSetList* list_;
    bool showMapped_;
    DataSet* mapped_ = nullptr;
    std::string activePlain_, mappedPlain_;
    bool on_ = false;
};

void fniSetEnabled(int id, bool on) {
    if (on)
        tkEnableControl(kSelect, id);
    else
        tkDisableControl(kSelect, id);
}

}  // namespace

// While the dialog runs, list->active serves as the highlight and marks.active remembers the data
// set that was active before. Actions that may read, rename, replace or delete a data set run
// between marks.take() and marks.put(). The choice comes back as the return value, null for a null
// list or one that is empty on Enter.
DataSet* fnSelectDataSetDialog(DataSetList* list, std::uint8_t allowAllSteps, std::uint8_t* allSteps,
                               std::uint8_t startAtMapped, std::uint8_t showMapped) {
    std::uint8_t ignored = 0;
    // Lets the code below write through allSteps without testing it again.
    if (!allSteps) allSteps = &ignored;
    if (!list) return nullptr;
    int valueCount = 0, cellCount = 0;
    fnGetValueCounts(&valueCount, &cellCount);
    // Both counts of a mesh are its node count here.
    if (ModuleCode == 6 || ModuleCode == 9) cellCount = valueCount;
    Marks marks(list, showMapped != 0);
    // Has to be read before startAtMapped moves list->active, or the mapped data set would be
    // marked and restored as the active one.
    marks.active = list->active ? list->active : list->first;
    const bool any = list->first != nullptr;
    if (any) {
        marks.put();
        if (startAtMapped && list->mapped) list->active = list->mapped;
        if (!list->active) list->active = list->first;
    }
    for (int id : {12, 5, 7}) fniSetEnabled(id, any);
    // Stays 0 when all steps are not on offer, which leaves the step list usable for every data
    // set with more than one step.
    std::int8_t check = 0;
    if (allowAllSteps) {
        check = *allSteps ? 1 : 0;
        tkBindCheck(kSelect, 11, &check);
    } else {
        *allSteps = 0;
    }
    // Captures by reference, so each call sees the present highlight and check. With 5 steps and
    // the check off, 8, 13 and, where allowed, 11 are enabled; with the check on, 8 and 13 go off;
    // with a single step all three are off.
    auto refill = [&] {
        fniUpdateTextWindow(list, 3, 8, kSelect);
        const DataSet* h = list->active;
        const bool transient = h && h->numTimeSteps > 1;
        fniSetEnabled(8, transient && !check);
        fniSetEnabled(13, transient && !check);
        fniSetEnabled(11, allowAllSteps && transient);
    };
    refill();
    DataSet* result = nullptr;
    for (;;) {
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        int n = kSelect;
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &window, modifiers);
        if (code == EV_ENTER) {
            if (list->first) {
                result = list->active;
                // The highlight has been handed over as the result, so the list gets its former
                // active data set back, or the first one if that has since been removed.
                list->active = marks.active && fniContains(list, marks.active) ? marks.active : list->first;
            }
            break;
        }
        std::int32_t index = 0;
        switch (code) {
            case 3: {
                tkGetSelection(kSelect, 3, &index);
                DataSet* d = list->first;
                // An index past the end leaves d null, and the highlight then stays where it was.
                for (int k = 0; d && k < index; ++k) d = d->next;
                if (d) list->active = d;
                refill();
                break;
            }
            case 8: {
                tkGetSelection(kSelect, 8, &index);
                DataSet* h = list->active;
                DataSetTimeStep* t = h ? h->timeSteps : nullptr;
                for (int k = 0; t && k < index; ++k) t = t->next;
                // Written straight into the data set and, unlike the highlight, not put back on
                // Enter: this is how the caller learns the chosen step.
                if (t) h->activeTimeStep = t;
                break;
            }
            case 11:
                tkGetCheck(kSelect, 11, &check);
                fniSetEnabled(8, !check && list->active && list->active->numTimeSteps > 1);
                fniSetEnabled(13, !check && list->active && list->active->numTimeSteps > 1);
                break;
            case 12: {
                DataSet* h = list->active;
                if (!h) break;
                // The info dialog edits the name itself. With the marks still on it would show the
                // suffix, and the next take() would overwrite the user's new name with the old
                // one.
                marks.take();
                fniDataSetInfoDialog(h, 1000, valueCount, cellCount);
                marks.put();
                refill();
                break;
            }
            case 13: {
                DataSet* h = list->active;
                if (!h) break;
                // The marks come off first so that a copy made by the interpolation cannot inherit
                // a suffix.
                marks.take();
                const bool wasActive = h == marks.active;
                fniInterpolateNewTimeStep(list, h, 1000);
                if (!fniContains(list, h)) {
                    // Replaced by a copy at the end: it is highlighted now.
                    DataSet* last = list->first;
                    while (last && last->next) last = last->next;
                    list->active = last;
                    if (wasActive) marks.active = list->first;
                }
                marks.put();
                refill();
                break;
            }
            case 4: {
                int mode = 0;
                // A nonzero return from either format question leaves the switch before the marks
                // or the list are touched. The other modules ask nothing and import with mode 0.
                if (ModuleCode == 7 || ModuleCode == 8) {
                    int choice = 0;
                    if (gnSelectOption("Scalar File Format", "ZUV File Format", "GIS File Format",
                                       "Import a scalar file of ZUV format.", "Import a scalar file of GIS format.",
                                       &choice))
                        break;
                    mode = (choice & 1) ? 2 : 0;
                } else if (ModuleCode == 10 && gd3DGrid.type == 1) {
                    if (fnImportScalarFileTypeDialog()) break;
                    mode = importScalarFileType ? 1 : 0;
                }
                marks.take();
                DataSet* before = list->active;
                // The mode is a global that holds for this one import; it is set back to 0 right
                // after the call.
                daDataSetImportMode = mode;
                daImportDataSetFile(mode == 1 ? 63 : 24);
                daDataSetImportMode = 0;
                tkRequestRedraw(kSelect);
                // A changed list->active is the sign that the import brought in a data set. It
                // becomes the remembered active one, and the buttons are enabled because the list
                // may have been empty until now.
                if (list->active != before && list->active) {
                    marks.active = list->active;
                    for (int id : {12, 5, 7}) fniSetEnabled(id, true);
                }
                if (list->first) marks.put();
                refill();
                break;
            }
            case 5:
                if (!list->active) break;
                marks.take();
                fnSaveDataSetDialog(list, 1000);
                marks.put();
                break;
            case 7: {
                DataSet* h = list->active;
                if (!h) break;
                // The mapped data set is protected only when the caller asked for it to be shown.
                if (showMapped && h == list->mapped) {
                    gnMessage(mkWarning, "The selected data set represents elevations. It cannot be deleted.");
                    break;
                }
                // Starts at 0, so the deletion goes ahead only on an explicit yes.
                unsigned char ok = 0;
                gnInquiry(mkInquiry, "Delete the highlighted data set?", &ok);
                if (!ok) break;
                // Taken off while h still exists and before marks.active may move, so both names
                // are restored to their own data sets.
                marks.take();
                const bool wasActive = h == marks.active;
                fnDeleteFunction(list, &h);
                list->active = list->first;
                if (wasActive) marks.active = list->first;
                if (list->first) marks.put();
                refill();
                if (!list->first)
                    for (int id : {12, 5, 7}) fniSetEnabled(id, false);
                break;
            }
            default: break;
        }
    }
    // No suffix may outlive the dialog, since the names belong to the data sets themselves.
    marks.take();
    if (allowAllSteps) *allSteps = check ? 1 : 0;
    tkCloseWindow(kSelect);
    return result;
}
