/*
 * Lets the user give FEMWATER boundary conditions to selected boundary nodes, boundary faces and
 * wells. Each path fills a local FwConditionValues, runs a dialog on it, has a refusal function
 * check it after OK, and only then applies it to the selection. Nodes and wells share one dialog
 * routine steered by a layout; faces have their own, since each side also carries a type. Both
 * dialogs offer a constant value or a transient series, and the series is picked in the XY Series
 * Editor, whose deletions take effect at once, even when the condition dialog is then cancelled.
 */
#include "ui/models/femwater/dialogs/condition_dialogs.h"

#include <cstdint>

#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "ui/models/femwater/canals/canal_dialogs.h"
#include "ui/models/femwater/conditions/well_selection.h"
#include "data/models/femwater/conditions/conditions.h"
#include "ui/series/editor/xy_editor.h"
#include "data/series/xy/xy_series.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

// These six control numbers are shared by the node, well and face dialogs. In the face dialog the
// head controls serve the flux side and the concentration controls the transport side.
constexpr int kHeadCanvas = 3, kConcentrationCanvas = 4;
constexpr int kHeadEdit = 5, kConcentrationEdit = 6;
constexpr int kHeadCheck = 7, kConcentrationCheck = 8;
constexpr int kDigits = 3;
constexpr int kSeriesEditor = 57;
constexpr int kNoSeriesBitmap = 226;
constexpr int kMaxSeriesPoints = 500;

// A transient choice's series as a small plot in its canvas, or the
// picture that says there is none.
void showSeries(int n, int canvas, TimeSeries* series) {
    if (!series) {
        tkSetIconBitmap(n, canvas, kNoSeriesBitmap, 0, 0, 0);
        return;
    }
    // The picture set for an empty choice is cleared first, because the same canvas goes from no
    // series to a plot once one is picked.
    tkClearControlBitmap(n, canvas);
    fwiDrawSeriesInCanvas(series, n, canvas);
}

// The XY Series Editor on the use's list with the choice's series picked;
// true when it ended with OK. Series the user deleted there may be named by
// conditions of other nodes, faces and wells: those conditions go with
// them, so that nothing keeps a freed series.
bool editSeries(const FwSeriesUse& use, TimeSeries** series) {
    tkSetWindowTitle(kSeriesEditor, use.title, 7);
    // The editor works on a local pointer, so the caller's choice keeps its old series unless the
    // editor ends with OK.
    TimeSeries* current = *series;
    if (xyXYSeriesEditorDialog(use.list, &current, kMaxSeriesPoints, 0, 0, use.xLabel, use.yLabel, 0) != 1)
        return false;
    // The order matters from here: the mark is read while the series still exists, then the
    // conditions naming marked series are dropped, and only then are the series freed. Freeing
    // first would leave the choice and those conditions pointing at released memory.
    if (current && current->deleteMark) current = nullptr;
    const int dropped = fwDropConditionsOfDeletedSeries();
    xyDeleteMarkedTimeSeries(use.list);
    *series = current;
    if (dropped > 0)
        gnMessage(mkWarning, gnFormatText("%d boundary condition(s) used a deleted series and were removed.", dropped)
                                 .c_str());
    return true;
}

// The node and point source dialogs: two check boxes, each with a radio
// group of kinds (constant first, transient second), an edit and a canvas.
struct PairLayout {
    // A group's buttons are numbered right after it, so kind k belongs to button group + 1 + k.
    // For nodes, group 11 with 3 buttons covers 12 to 14 and group 15 covers 16 and 17; for wells,
    // group 11 with 2 buttons covers 12 and 13, and group 14 covers 15 and 16.
    int n;
    int firstGroup;    // its buttons follow it
    int firstButtons;  // 3 with the elevation head
    int concentrationGroup;
};

// Runs the dialog on v; true when it ended with OK, v then holding the
// choices. Cancel restores the bound values.
bool runPairDialog(const PairLayout& l, FwConditionValues& v, const char* (*refuse)(const FwConditionValues&),
                   const FwSeriesUse& firstUse) {
    const int n = l.n;
    // Checks and kinds are bound to locals and reach v only after OK, whereas the two real values
    // are bound to v directly.
    std::int8_t first = v.first.on, concentration = v.concentration.on;
    std::int32_t firstKind = v.first.kind, concentrationKind = v.concentration.kind;
    tkFindWindow(n, 1, 1);
    tkBindCheck(n, kHeadCheck, &first);
    tkBindCheck(n, kConcentrationCheck, &concentration);
    tkBindSelection(n, l.firstGroup, &firstKind);
    tkBindSelection(n, l.concentrationGroup, &concentrationKind);
    tkBindReal(n, kHeadEdit, &v.first.value, kDigits);
    tkBindReal(n, kConcentrationEdit, &v.concentration.value, kDigits);
    // Works from the locals, so they must be current when it runs. Kind 0 opens the edit and kind
    // 1 the canvas; the elevation head button of the node dialog gives kind 2, which opens
    // neither.
    auto enable = [&] {
        tkSetControlEnabled(n, kConcentrationCheck, v.concentrationAllowed);
        tkSetControlsEnabled(n, l.firstGroup + 1, l.firstGroup + l.firstButtons, first != 0);
        // Must follow the line that enables the whole group, which would otherwise turn the
        // transient button on again.
        if (!v.transientAllowed) tkDisableControl(n, l.firstGroup + 2);
        tkSetControlEnabled(n, kHeadEdit, first && firstKind == 0);
        tkSetControlEnabled(n, kHeadCanvas, first && firstKind == 1);
        const bool c = concentration && v.concentrationAllowed;
        tkSetControlsEnabled(n, l.concentrationGroup + 1, l.concentrationGroup + 2, c);
        if (!v.transientAllowed) tkDisableControl(n, l.concentrationGroup + 2);
        tkSetControlEnabled(n, kConcentrationEdit, c && concentrationKind == 0);
        tkSetControlEnabled(n, kConcentrationCanvas, c && concentrationKind == 1);
    };
    auto read = [&] {
        tkGetCheck(n, kHeadCheck, &first);
        tkGetCheck(n, kConcentrationCheck, &concentration);
        tkGetSelection(n, l.firstGroup, &firstKind);
        tkGetSelection(n, l.concentrationGroup, &concentrationKind);
    };
    enable();
    const auto show = [&] {
        showSeries(n, kHeadCanvas, v.first.series);
        showSeries(n, kConcentrationCanvas, v.concentration.series);
    };
    show();
    bool ok = false;
    for (;;) {
        ok = tkRunDialog(n, [&](int code) {
            // Every event first refreshes the locals, so that the enabling below follows the click
            // just made and not the state before it.
            read();
            if (code == EV_DIALOG_REDRAW) {
                show();
                return;
            }
            if (code == kHeadCanvas || code == kConcentrationCanvas) {
                const bool head = code == kHeadCanvas;
                FwConditionChoice& c = head ? v.first : v.concentration;
                // Series edits cannot be undone.
                if (editSeries(head ? firstUse : fwConcentrationSeriesUse(), &c.series)) tkSetLabel(n, 2, "Close");
                show();
                return;
            }
            enable();
            // Choosing the transient button draws the canvases again, while choosing the constant
            // button moves the focus to the edit it has just enabled.
            if (code == l.firstGroup + 2 || code == l.concentrationGroup + 2) show();
            if (code == l.firstGroup + 1) tkSetFocusEdit(n, kHeadEdit);
            if (code == l.concentrationGroup + 1) tkSetFocusEdit(n, kConcentrationEdit);
        });
        if (!ok) break;
        read();
        tkGetReal(n, kHeadEdit, &v.first.value);
        tkGetReal(n, kConcentrationEdit, &v.concentration.value);
        v.first.on = first;
        v.first.kind = firstKind;
        // A concentration that is not allowed is stored as off, even if its disabled check box
        // still holds a tick.
        v.concentration.on = v.concentrationAllowed ? concentration : 0;
        v.concentration.kind = concentrationKind;
        // A refusal keeps the window open and runs the dialog again on the values entered, so the
        // user can correct them; a null result lets the loop end.
        if (const char* refusal = refuse(v)) {
            gnMessage(mkWarning, refusal);
            continue;
        }
        break;
    }
    if (!ok) tkRestoreBoundValues(n);
    // Takes back the "Close" label that a series edit may have set on this button.
    tkSetLabel(n, 2, "Cancel");
    tkCloseWindow(n);
    return ok;
}

constexpr int kFaceDialog = 58;
constexpr int kFluxTypeGroup = 15, kFluxValueGroup = 19, kTransportTypeGroup = 22, kTransportValueGroup = 26;

// One side of the face dialog: check box, type group and value group.
struct FaceSide {
    // The control numbers stay fixed, while on, type and kind are bound to the dialog and follow
    // the user's choices. The three type buttons follow typeGroup and the two value buttons follow
    // valueGroup: the flux side has 16 to 18 and 20 to 21.
    int check, typeGroup, valueGroup, edit, canvas;
    std::int8_t on;
    std::int32_t type, kind;
};

// The side's own check box depends on allowed alone, so the user can always tick it again; the
// rest also needs the tick. The transient button is disabled last, after its group was enabled.
void enableFaceSide(const FaceSide& s, bool allowed, bool transientAllowed) {
    const int n = kFaceDialog;
    const bool on = s.on && allowed;
    tkSetControlEnabled(n, s.check, allowed);
    tkSetControlsEnabled(n, s.typeGroup + 1, s.typeGroup + 3, on);
    tkSetControlsEnabled(n, s.valueGroup + 1, s.valueGroup + 2, on);
    if (!transientAllowed) tkDisableControl(n, s.valueGroup + 2);
    tkSetControlEnabled(n, s.edit, on && s.kind == 0);
    tkSetControlEnabled(n, s.canvas, on && s.kind == 1);
}

void readFaceSide(FaceSide& s) {
    tkGetCheck(kFaceDialog, s.check, &s.on);
    tkGetSelection(kFaceDialog, s.typeGroup, &s.type);
    tkGetSelection(kFaceDialog, s.valueGroup, &s.kind);
}

}  // namespace

// Nodes come before faces: with both selected, only the node dialog opens and the faces are left
// alone. The first selected item found is enough, as the dialog covers the selection as a whole.
void fwAssignBoundaryCondition() {
    for (const BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next)
        if (b->selected) {
            fwiAssignNodeBC();
            return;
        }
    for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
        if (f->selected) {
            fwiAssignFaceBC();
            return;
        }
    gnMessage(mkWarning, "You must select some type of boundary.");
}

void fwiAssignNodeBC() {
    FwConditionValues v = fwiInitNodeBCValues();
    // Cancel leaves here before anything is applied, and v is discarded with the function.
    if (!runPairDialog({53, 11, 3, 15}, v, fwiRefuseNodeBC, fwHeadSeriesUse())) return;
    fwiApplyNodeBC(v);
    tkRequestRedraw(0);
}

void fwiAssignFaceBC() {
    const int n = kFaceDialog;
    FwConditionValues v = fwiInitFaceBCValues();
    // Each side starts from v and is copied back only after OK, so v.first.type can lag behind
    // flux.type while the dialog runs.
    FaceSide flux{kHeadCheck, kFluxTypeGroup, kFluxValueGroup, kHeadEdit, kHeadCanvas, v.first.on, v.first.type,
                  v.first.kind};
    FaceSide transport{kConcentrationCheck, kTransportTypeGroup, kTransportValueGroup, kConcentrationEdit,
                       kConcentrationCanvas, v.concentration.on, v.concentration.type, v.concentration.kind};
    tkFindWindow(n, 1, 1);
    for (FaceSide* s : {&flux, &transport}) {
        tkBindCheck(n, s->check, &s->on);
        tkBindSelection(n, s->typeGroup, &s->type);
        tkBindSelection(n, s->valueGroup, &s->kind);
    }
    tkBindReal(n, kHeadEdit, &v.first.value, kDigits);
    tkBindReal(n, kConcentrationEdit, &v.concentration.value, kDigits);
    auto enable = [&] {
        enableFaceSide(flux, true, v.transientAllowed);
        enableFaceSide(transport, v.concentrationAllowed, v.transientAllowed);
    };
    enable();
    const auto show = [&] {
        showSeries(n, kHeadCanvas, v.first.series);
        showSeries(n, kConcentrationCanvas, v.concentration.series);
    };
    show();
    bool ok = false;
    for (;;) {
        ok = tkRunDialog(n, [&](int code) {
            readFaceSide(flux);
            readFaceSide(transport);
            if (code == EV_DIALOG_REDRAW) {
                show();
                return;
            }
            // The flux series comes from the list of the type chosen now;
            // the label of Cancel stays.
            if (code == kHeadCanvas) {
                // Uses flux.type, refreshed at the top of this handler, because v.first.type still
                // holds the type from before the dialog.
                editSeries(fwFluxSeriesUse(flux.type), &v.first.series);
                show();
                return;
            }
            if (code == kConcentrationCanvas) {
                editSeries(fwConcentrationSeriesUse(), &v.concentration.series);
                show();
                return;
            }
            enable();
            if (code == kFluxValueGroup + 2 || code == kTransportValueGroup + 2) show();
            if (code == kFluxValueGroup + 1) tkSetFocusEdit(n, kHeadEdit);
            if (code == kTransportValueGroup + 1) tkSetFocusEdit(n, kConcentrationEdit);
        });
        if (!ok) break;
        readFaceSide(flux);
        readFaceSide(transport);
        tkGetReal(n, kHeadEdit, &v.first.value);
        tkGetReal(n, kConcentrationEdit, &v.concentration.value);
        v.first.on = flux.on;
        v.first.type = flux.type;
        v.first.kind = flux.kind;
        v.concentration.on = v.concentrationAllowed ? transport.on : 0;
        v.concentration.type = transport.type;
        v.concentration.kind = transport.kind;
        // As in the paired dialog, a refusal goes round the loop again with the window still open
        // and the entries kept.
        if (const char* refusal = fwiRefuseFaceBC(v)) {
            gnMessage(mkWarning, refusal);
            continue;
        }
        break;
    }
    if (!ok) tkRestoreBoundValues(n);
    tkCloseWindow(n);
    if (!ok) return;
    fwiApplyFaceBC(v);
    tkRequestRedraw(0);
}

// Returns 1 when the wells could not be prepared or the values not applied, and 0 after success or
// Cancel. Cancel returns before fwiApplyWellBC, which is what clears the mesh node selection, so
// that selection survives a cancelled dialog.
int fwAssignPointSourceBC() {
    const int selected = fwiPrepareWellSelection();
    if (selected < 0) return 1;
    FwConditionValues v = fwiInitWellValues(selected);
    if (!runPairDialog({69, 11, 2, 14}, v, fwiRefuseWellBC, fwFlowRateSeriesUse())) return 0;
    return fwiApplyWellBC(v) ? 0 : 1;
}
