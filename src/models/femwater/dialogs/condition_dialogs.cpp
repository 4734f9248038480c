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

constexpr int kNodeDialog = 53;
constexpr int kHeadCanvas = 3, kConcentrationCanvas = 4;
constexpr int kHeadEdit = 5, kConcentrationEdit = 6;
constexpr int kHeadCheck = 7, kConcentrationCheck = 8;
constexpr int kHeadGroup = 11, kHeadConstant = 12, kHeadTransient = 13, kHeadElevation = 14;
constexpr int kConcentrationGroup = 15, kConcentrationConstant = 16, kConcentrationTransient = 17;
constexpr int kDigits = 3;

// The controls of the node dialog as the boxes and kinds stand.
void enableNodeControls(const FwConditionValues& v, std::int8_t head, std::int32_t headKind, std::int8_t concentration,
                        std::int32_t concentrationKind) {
    const int n = kNodeDialog;
    tkSetControlEnabled(n, kConcentrationCheck, v.concentrationAllowed);
    tkSetControlsEnabled(n, kHeadConstant, kHeadElevation, head != 0);
    if (!v.transientAllowed) tkDisableControl(n, kHeadTransient);
    tkSetControlEnabled(n, kHeadEdit, head && headKind == 0);
    tkSetControlEnabled(n, kHeadCanvas, head && headKind == 1);
    const bool c = concentration && v.concentrationAllowed;
    tkSetControlsEnabled(n, kConcentrationConstant, kConcentrationTransient, c);
    if (!v.transientAllowed) tkDisableControl(n, kConcentrationTransient);
    tkSetControlEnabled(n, kConcentrationEdit, c && concentrationKind == 0);
    tkSetControlEnabled(n, kConcentrationCanvas, c && concentrationKind == 1);
}

constexpr int kFaceDialog = 58;
constexpr int kFluxTypeGroup = 15, kFluxValueGroup = 19, kTransportTypeGroup = 22, kTransportValueGroup = 26;

// One side of the face dialog: check box, type group and value group.
struct FaceSide {
    int check, typeGroup, valueGroup, edit, canvas;
    std::int8_t on;
    std::int32_t type, kind;
};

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
    const int n = kNodeDialog;
    FwConditionValues v = fwiInitNodeBCValues();
    std::int8_t head = v.first.on, concentration = v.concentration.on;
    std::int32_t headKind = v.first.kind, concentrationKind = v.concentration.kind;
    tkFindWindow(n, 1, 1);
    tkBindCheck(n, kHeadCheck, &head);
    tkBindCheck(n, kConcentrationCheck, &concentration);
    tkBindSelection(n, kHeadGroup, &headKind);
    tkBindSelection(n, kConcentrationGroup, &concentrationKind);
    tkBindReal(n, kHeadEdit, &v.first.value, kDigits);
    tkBindReal(n, kConcentrationEdit, &v.concentration.value, kDigits);
    enableNodeControls(v, head, headKind, concentration, concentrationKind);

    bool ok = false;
    for (;;) {
        ok = tkRunDialog(n, [&](int code) {
            tkGetCheck(n, kHeadCheck, &head);
            tkGetCheck(n, kConcentrationCheck, &concentration);
            tkGetSelection(n, kHeadGroup, &headKind);
            tkGetSelection(n, kConcentrationGroup, &concentrationKind);
            if (code == kHeadCanvas || code == kConcentrationCanvas) {
                // Series are picked in the XY series editor, which is not
                // part of this build yet.
                gsCommandNotBuilt();
                return;
            }
            enableNodeControls(v, head, headKind, concentration, concentrationKind);
            if (code == kHeadConstant) tkSetFocusEdit(n, kHeadEdit);
            if (code == kConcentrationConstant) tkSetFocusEdit(n, kConcentrationEdit);
        });
        if (!ok) break;
        tkGetCheck(n, kHeadCheck, &head);
        tkGetCheck(n, kConcentrationCheck, &concentration);
        tkGetSelection(n, kHeadGroup, &headKind);
        tkGetSelection(n, kConcentrationGroup, &concentrationKind);
        tkGetReal(n, kHeadEdit, &v.first.value);
        tkGetReal(n, kConcentrationEdit, &v.concentration.value);
        v.first.on = head;
        v.first.kind = headKind;
        v.concentration.on = v.concentrationAllowed ? concentration : 0;
        v.concentration.kind = concentrationKind;
        if (const char* refusal = fwiRefuseNodeBC(v)) {
            gnMessage(mkWarning, refusal);
            continue;
        }
        break;
    }
    if (!ok) tkRestoreBoundValues(n);
    tkSetLabel(n, 2, "Cancel");
    tkCloseWindow(n);
    if (!ok) return;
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

int fwAssignPointSourceBC() {
    constexpr int n = 69;
    constexpr int kRateGroup = 11, kConcentrationValueGroup = 14;
    const int selected = fwiPrepareWellSelection();
    if (selected < 0) return 1;
    FwConditionValues v = fwiInitWellValues(selected);
    std::int8_t rate = v.first.on, concentration = v.concentration.on;
    std::int32_t rateKind = v.first.kind, concentrationKind = v.concentration.kind;
    tkFindWindow(n, 1, 1);
    tkBindCheck(n, kHeadCheck, &rate);
    tkBindCheck(n, kConcentrationCheck, &concentration);
    tkBindSelection(n, kRateGroup, &rateKind);
    tkBindSelection(n, kConcentrationValueGroup, &concentrationKind);
    tkBindReal(n, kHeadEdit, &v.first.value, kDigits);
    tkBindReal(n, kConcentrationEdit, &v.concentration.value, kDigits);
    auto enable = [&] {
        tkSetControlEnabled(n, kConcentrationCheck, v.concentrationAllowed);
        tkSetControlsEnabled(n, kRateGroup + 1, kRateGroup + 2, rate != 0);
        if (!v.transientAllowed) tkDisableControl(n, kRateGroup + 2);
        tkSetControlEnabled(n, kHeadEdit, rate && rateKind == 0);
        tkSetControlEnabled(n, kHeadCanvas, rate && rateKind == 1);
        const bool c = concentration && v.concentrationAllowed;
        tkSetControlsEnabled(n, kConcentrationValueGroup + 1, kConcentrationValueGroup + 2, c);
        if (!v.transientAllowed) tkDisableControl(n, kConcentrationValueGroup + 2);
        tkSetControlEnabled(n, kConcentrationEdit, c && concentrationKind == 0);
        tkSetControlEnabled(n, kConcentrationCanvas, c && concentrationKind == 1);
    };
    auto read = [&] {
        tkGetCheck(n, kHeadCheck, &rate);
        tkGetCheck(n, kConcentrationCheck, &concentration);
        tkGetSelection(n, kRateGroup, &rateKind);
        tkGetSelection(n, kConcentrationValueGroup, &concentrationKind);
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
            if (code == kRateGroup + 1) tkSetFocusEdit(n, kHeadEdit);
            if (code == kConcentrationValueGroup + 1) tkSetFocusEdit(n, kConcentrationEdit);
        });
        if (!ok) break;
        read();
        tkGetReal(n, kHeadEdit, &v.first.value);
        tkGetReal(n, kConcentrationEdit, &v.concentration.value);
        v.first.on = rate;
        v.first.kind = rateKind;
        v.concentration.on = v.concentrationAllowed ? concentration : 0;
        v.concentration.kind = concentrationKind;
        if (const char* refusal = fwiRefuseWellBC(v)) {
            gnMessage(mkWarning, refusal);
            continue;
        }
        break;
    }
    if (!ok) tkRestoreBoundValues(n);
    tkSetLabel(n, 2, "Cancel");
    tkCloseWindow(n);
    if (!ok) return 0;
    return fwiApplyWellBC(v) ? 0 : 1;
}
