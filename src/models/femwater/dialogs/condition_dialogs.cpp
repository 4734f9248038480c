/*
 * Runs the modal dialogs that edit boundary and point source conditions, always on a local
 * FwConditionValues. An entry function fills that record from the selection, a dialog loop lets
 * the user change it, and an apply call writes it back only after OK. Inside the loop the handler
 * first reads the controls into local variables, then enables or greys controls from them. After
 * OK the choices are copied into the record and a refusal check may send the user back to the
 * dialog. Node and well conditions share one loop, driven by a layout; faces have their own
 * because each side also has a type group.
 */
#include "models/femwater/dialogs/condition_dialogs.h"

#include <cstdint>

#include "app/shared_menus.h"
#include "mesh/mesh.h"
#include "mesh/mesh_boundary.h"
#include "models/femwater/conditions/assign.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kHeadCanvas = 3, kConcentrationCanvas = 4;
constexpr int kHeadEdit = 5, kConcentrationEdit = 6;
constexpr int kHeadCheck = 7, kConcentrationCheck = 8;
constexpr int kDigits = 3;

// The node and point source dialogs: two check boxes, each with a radio
// group of kinds (constant first, transient second), an edit and a canvas.
struct PairLayout {
    int n;
    int firstGroup;    // its buttons follow it
    int firstButtons;  // 3 with the elevation head
    int concentrationGroup;
};

// Runs the dialog on v; true when it ended with OK, v then holding the
// choices. Cancel restores the bound values.
bool runPairDialog(const PairLayout& l, FwConditionValues& v, const char* (*refuse)(const FwConditionValues&)) {
    const int n = l.n;
    // Checks and kinds are bound to these locals, while the two values are bound to v itself. So v
    // takes over checks and kinds only after OK, and the bindings are good only while this call
    // runs.
    std::int8_t first = v.first.on, concentration = v.concentration.on;
    std::int32_t firstKind = v.first.kind, concentrationKind = v.concentration.kind;
    tkFindWindow(n, 1, 1);
    tkBindCheck(n, kHeadCheck, &first);
    tkBindCheck(n, kConcentrationCheck, &concentration);
    tkBindSelection(n, l.firstGroup, &firstKind);
    tkBindSelection(n, l.concentrationGroup, &concentrationKind);
    tkBindReal(n, kHeadEdit, &v.first.value, kDigits);
    tkBindReal(n, kConcentrationEdit, &v.concentration.value, kDigits);
    // Works from the locals alone, so read() has to run first whenever a control may have changed.
    auto enable = [&] {
        tkSetControlEnabled(n, kConcentrationCheck, v.concentrationAllowed);
        tkSetControlsEnabled(n, l.firstGroup + 1, l.firstGroup + l.firstButtons, first != 0);
        // Must follow the call that enables the whole group, which would otherwise switch the
        // transient button on again.
        if (!v.transientAllowed) tkDisableControl(n, l.firstGroup + 2);
        // Kind 0 opens the edit and kind 1 the canvas. Kind 2, the elevation head, needs neither,
        // so both stay grey.
        tkSetControlEnabled(n, kHeadEdit, first && firstKind == 0);
        tkSetControlEnabled(n, kHeadCanvas, first && firstKind == 1);
        // A ticked box is not enough: the concentration controls also need concentrationAllowed.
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
    bool ok = false;
    for (;;) {
        ok = tkRunDialog(n, [&](int code) {
            read();
            if (code == kHeadCanvas || code == kConcentrationCanvas) {
                // Series are picked in the XY series editor, which is not
                // part of this build yet.
                gsCommandNotBuilt();
                return;
            }
            enable();
            // The first button of a group is the constant kind, so the cursor moves to its value.
            // This comes after enable(), which has just opened the edit if the box is ticked.
            if (code == l.firstGroup + 1) tkSetFocusEdit(n, kHeadEdit);
            if (code == l.concentrationGroup + 1) tkSetFocusEdit(n, kConcentrationEdit);
        });
        if (!ok) break;
        read();
        tkGetReal(n, kHeadEdit, &v.first.value);
        tkGetReal(n, kConcentrationEdit, &v.concentration.value);
        v.first.on = first;
        v.first.kind = firstKind;
        // Forced to 0 where concentration is not allowed, whatever the check box held on entry.
        v.concentration.on = v.concentrationAllowed ? concentration : 0;
        v.concentration.kind = concentrationKind;
        // refuse() judges the filled record and returns null to accept. With a text, the loop runs
        // the dialog again without binding anew, so the entries are not reset here.
        if (const char* refusal = refuse(v)) {
            gnMessage(mkWarning, refusal);
            continue;
        }
        break;
    }
    // An earlier refused OK may already have written new numbers into v, so Cancel has to put the
    // bound values back.
    if (!ok) tkRestoreBoundValues(n);
    tkSetLabel(n, 2, "Cancel");
    tkCloseWindow(n);
    return ok;
}

constexpr int kFaceDialog = 58;
// Buttons follow their group number: flux types are 16 to 18 and flux kinds 20 and 21; transport
// types are 23 to 25 and transport kinds 27 and 28.
constexpr int kFluxTypeGroup = 15, kFluxValueGroup = 19, kTransportTypeGroup = 22, kTransportValueGroup = 26;

// One side of the face dialog: check box, type group and value group.
struct FaceSide {
    int check, typeGroup, valueGroup, edit, canvas;
    // These three are the storage the controls are bound to, so a FaceSide has to outlive its
    // dialog.
    std::int8_t on;
    std::int32_t type, kind;
};

// Greys one side to match its state: without `allowed` even the check box is closed, and without a
// tick only the check box stays open.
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

// Nodes are searched first, so with both nodes and faces selected the node dialog opens and the
// faces are left alone.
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
    // Dialog 53 has three head buttons, 12 to 14, after group 11, and two concentration buttons,
    // 16 and 17, after group 15. Cancel returns before anything is applied.
    if (!runPairDialog({53, 11, 3, 15}, v, fwiRefuseNodeBC)) return;
    fwiApplyNodeBC(v);
    tkRequestRedraw(0);
}

void fwiAssignFaceBC() {
    const int n = kFaceDialog;
    FwConditionValues v = fwiInitFaceBCValues();
    FaceSide flux{kHeadCheck, kFluxTypeGroup, kFluxValueGroup, kHeadEdit, kHeadCanvas, v.first.on, v.first.type,
                  v.first.kind};
    FaceSide transport{kConcentrationCheck, kTransportTypeGroup, kTransportValueGroup, kConcentrationEdit,
                       kConcentrationCanvas, v.concentration.on, v.concentration.type, v.concentration.kind};
    tkFindWindow(n, 1, 1);
    // Loops over pointers so that the controls are bound to flux and transport themselves, not to
    // copies that end with the loop.
    for (FaceSide* s : {&flux, &transport}) {
        tkBindCheck(n, s->check, &s->on);
        tkBindSelection(n, s->typeGroup, &s->type);
        tkBindSelection(n, s->valueGroup, &s->kind);
    }
    tkBindReal(n, kHeadEdit, &v.first.value, kDigits);
    tkBindReal(n, kConcentrationEdit, &v.concentration.value, kDigits);
    auto enable = [&] {
        // The flux side is open for every face; only transport depends on concentrationAllowed.
        enableFaceSide(flux, true, v.transientAllowed);
        enableFaceSide(transport, v.concentrationAllowed, v.transientAllowed);
    };
    enable();
    bool ok = false;
    for (;;) {
        ok = tkRunDialog(n, [&](int code) {
            readFaceSide(flux);
            readFaceSide(transport);
            if (code == kHeadCanvas || code == kConcentrationCanvas) {
                // Series are picked in the XY series editor, which is not
                // part of this build yet.
                gsCommandNotBuilt();
                return;
            }
            enable();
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

// Returns 0 after a successful apply and also after Cancel; 1 means that the selection could not
// be prepared or the apply failed.
int fwAssignPointSourceBC() {
    const int selected = fwiPrepareWellSelection();
    if (selected < 0) return 1;
    FwConditionValues v = fwiInitWellValues(selected);
    // Wells have no elevation kind, so the first group has two buttons, 12 and 13, and the
    // concentration group moves up to 14.
    if (!runPairDialog({69, 11, 2, 14}, v, fwiRefuseWellBC)) return 0;
    return fwiApplyWellBC(v) ? 0 : 1;
}
