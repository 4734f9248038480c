/*
 * Edits attributes of the selected features in the current coverage: the refinement of 2D mesh
 * points, the material of mesh polygons and the properties of layer polygons. Each entry point
 * collects its selected features and returns false if none qualify. Points and layer polygons are
 * edited through a scratch record, materials through the global current material. New values reach
 * the features only after OK or a reported edit. In the layer dialog, a control left mixed lets
 * each of several polygons keep its own value.
 */
#include "ui/map/dialogs/coverage_attribute_dialogs.h"

#include <cstdint>
#include <vector>

#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"

namespace {

// A selected polygon whose id is zero or negative is left out. List order is kept, so front() and
// back() in the callers are the first and last selected polygons.
std::vector<FeaturePoly*> selectedPolygons(Coverage* c) {
    std::vector<FeaturePoly*> out;
    for (FeaturePoly* p = c->polys.head; p; p = p->next)
        if (p->selected && p->id > 0) out.push_back(p);
    return out;
}

// ---- 2D mesh points ----------------------------------------------------------------------------

constexpr int kMeshPointDialog = 274;
constexpr int kRefineBox = 3, kElementSize = 4, kElementLabel = 6;

std::vector<FeaturePoint*> selectedPlainPoints(Coverage* c) {
    std::vector<FeaturePoint*> out;
    // Points without nodeData are skipped here because the caller goes through that pointer
    // without a test.
    for (FeaturePoint* p = c->points.head; p; p = p->next)
        if (p->selected && p->nodeData) out.push_back(p);
    return out;
}

// The dialog on the working refinement; true after OK, with *refine the
// box's state. Cancel leaves the record as it came.
bool feiMeshPointDialog(RefinePointAtts* r, bool* refine) {
    const int n = kMeshPointDialog;
    // One box stands for both directions: it starts from refineX, and the caller stores the
    // outcome in both.
    std::int8_t box = r->refineX ? 1 : 0;
    tkFindWindow(n, 1, 1);
    tkBindCheck(n, kRefineBox, &box);
    tkBindReal(n, kElementSize, &r->xBaseSize, 3);
    tkSetRealLimits(n, kElementSize, 0.001, 1e37);
    // Reads the box itself, so the same code sets the first greying and answers later clicks.
    auto enable = [&] {
        tkGetCheck(n, kRefineBox, &box);
        tkSetControlEnabled(n, kElementSize, box != 0);
        tkSetControlEnabled(n, kElementLabel, box != 0);
    };
    enable();
    const bool ok = tkRunDialog(n, [&](int code) {
        if (code == kRefineBox) enable();
    });
    if (ok) {
        tkGetCheck(n, kRefineBox, &box);
        tkGetReal(n, kElementSize, &r->xBaseSize);
        *refine = box != 0;
    } else {
        // The size is bound straight to the caller's record, so Cancel has to put it back; *refine
        // is not written on this path.
        tkRestoreBoundValues(n);
    }
    tkCloseWindow(n);
    return ok;
}

// ---- Layer polygons ----------------------------------------------------------------------------

constexpr int kLayerDialog = 240;
// Value i has its use box at 10 + i and its field at 30 + i, so the boxes run from 10 to 22 and
// the fields from 30 to 42.
constexpr int kFirstUseBox = 10, kFirstValue = 30, kLayerValues = 13;

// The thirteen values in the order of their controls; the wet/dry flags
// and the zone code are whole numbers.
struct LayerValue {
    // Each row sets exactly one of the two member pointers, and the null one tells the code which
    // type to use. Row 7 is wetDryFlag, a whole number with box 17 and field 37.
    double MaterialPropAtts::*real;
    std::int32_t MaterialPropAtts::*whole;
};
constexpr LayerValue kLayerFields[kLayerValues] = {
    {&MaterialPropAtts::hydraulicConductivity, nullptr},
    {&MaterialPropAtts::transmissivity, nullptr},
    {&MaterialPropAtts::primaryStorage, nullptr},
    {&MaterialPropAtts::secondaryStorage, nullptr},
    {&MaterialPropAtts::topElevation, nullptr},
    {&MaterialPropAtts::bottomElevation, nullptr},
    {&MaterialPropAtts::leakance, nullptr},
    {nullptr, &MaterialPropAtts::wetDryFlag},
    {&MaterialPropAtts::aquiferPorosity, nullptr},
    {&MaterialPropAtts::confiningPorosity, nullptr},
    {&MaterialPropAtts::longDispersivity, nullptr},
    {&MaterialPropAtts::thickness, nullptr},
    {nullptr, &MaterialPropAtts::zoneCode},
};

bool sameValue(const MaterialPropAtts& a, const MaterialPropAtts& b, int i) {
    const LayerValue& f = kLayerFields[i];
    // Reals are compared exactly, so a difference in the last digit is enough to show a field as
    // mixed.
    return f.real ? a.*f.real == b.*f.real : a.*f.whole == b.*f.whole;
}

void copyValue(MaterialPropAtts& to, const MaterialPropAtts& from, int i) {
    const LayerValue& f = kLayerFields[i];
    if (f.real)
        to.*f.real = from.*f.real;
    else
        to.*f.whole = from.*f.whole;
}

// Updates the array from the boxes as well as greying the fields. The cast is valid because the
// caller's array is not itself const.
void enableLayerValues(const std::int8_t* use) {
    for (int i = 0; i < kLayerValues; ++i) {
        tkGetCheck(kLayerDialog, kFirstUseBox + i, const_cast<std::int8_t*>(&use[i]));
        tkSetControlEnabled(kLayerDialog, kFirstValue + i, use[i] != 0);
    }
}

bool mixed(int n, int id) {
    int state = 0;
    tkIsMixedState(n, id, &state);
    return state != 0;
}

}  // namespace

// True only when OK left refinement on. OK with the box off also returns false, although it frees
// the refinement of each selected point.
bool feMeshPointAttributesDialog() {
    Coverage* c = currentCoverage;
    if (!c) return false;
    const std::vector<FeaturePoint*> points = selectedPlainPoints(c);
    if (points.empty()) return false;
    FpointAtts scratch;
    if (!feCreateFpointAtts(&scratch, kAllAttParts)) return false;
    // All points are copied into the same scratch record, so the dialog opens with one set of
    // values and shows no mixed state.
    for (FeaturePoint* p : points) feCopyFpointAtts(&scratch, &p->nodeData->atts, c, apRefine);
    bool refine = false;
    // Cancel leaves the points as they were, as the sibling Refine Point
    // dialog does: only OK decides between refining and freeing.
    const bool ok = feiMeshPointDialog(scratch.refine, &refine);
    if (ok) {
        for (FeaturePoint* p : points) {
            FpointAtts& atts = p->nodeData->atts;
            if (!refine) {
                feFreeFpointAtts(&atts, apRefine);
                continue;
            }
            // An existing refinement is kept and changed; a point for which none can be created is
            // passed over.
            if (!atts.refine && !feCreateFpointAtts(&atts, apRefine)) continue;
            // Only the x base size and the two toggles are written, so an existing refinement
            // keeps its other values.
            atts.refine->xBaseSize = scratch.refine->xBaseSize;
            atts.refine->refineX = atts.refine->refineY = 1;
        }
    }
    feFreeFpointAtts(&scratch, kAllAttParts);
    tkRequestRedraw(0);
    return ok && refine;
}

bool feAssignPolygonMaterial() {
    Coverage* c = currentCoverage;
    if (!c || c->type != ct2DMesh) return false;
    const std::vector<FeaturePoly*> polygons = selectedPolygons(c);
    if (polygons.empty()) return false;
    Material* taken = polygons.back()->atts.material;
    // The last selected polygon that is in the list decides what the editor opens with; if it has
    // no material, the current one stays.
    if (taken) mlCurrentMaterial = taken;
    // Recorded after the line above, so that preselection is not mistaken for a choice by the
    // user.
    const Material* before = mlCurrentMaterial;
    // The editor answers true only when something was edited; a different
    // current material is the choice of a plain OK.
    const bool edited = mlMaterialsEditorDialog();
    // Either sign is enough to go on: an edit with the same material still current assigns that
    // material to all selected polygons.
    if (!edited && mlCurrentMaterial == before) return false;
    for (FeaturePoly* p : polygons) p->atts.material = mlCurrentMaterial;
    tkRequestRedraw(0);
    return true;
}

bool feLayerPolygonAttributesDialog() {
    Coverage* c = currentCoverage;
    if (!c || c->type != ctMfLayer) return false;
    // Every polygon of a layer coverage has its layer properties.
    for (FeaturePoly* p = c->polys.head; p; p = p->next)
        if (p->id > 0 && !p->atts.matProps) feCreateFpolyAtts(&p->atts, ppMatProps);
    std::vector<FeaturePoly*> polygons = selectedPolygons(c);
    // Drops polygons whose properties could not be created, so matProps can be dereferenced below
    // without a test.
    std::erase_if(polygons, [](const FeaturePoly* p) { return !p->atts.matProps; });
    if (polygons.empty()) return false;
    FpolyAtts scratch;
    if (!feCreateFpolyAtts(&scratch, kAllPolyParts)) return false;
    feCopyFpolyAtts(&scratch, &polygons.front()->atts, ppMatProps);
    MaterialPropAtts& w = *scratch.matProps;
    BYTE valueDiffers[kLayerValues] = {}, useDiffers[kLayerValues] = {};
    // Scratch holds the first polygon's values, so the comparison starts at the second. With 5, 5
    // and 8 the third sets the flag, and the dialog shows the field as mixed.
    for (std::size_t k = 1; k < polygons.size(); ++k) {
        const MaterialPropAtts& m = *polygons[k]->atts.matProps;
        for (int i = 0; i < kLayerValues; ++i) {
            if (!sameValue(w, m, i)) valueDiffers[i] = 1;
            if (w.used[i] != m.used[i]) useDiffers[i] = 1;
        }
    }
    const int n = kLayerDialog;
    std::int8_t use[kLayerValues];
    // The boxes bind signed bytes, so they work on these copies, reduced to 0 or 1, instead of the
    // record's flags.
    for (int i = 0; i < kLayerValues; ++i) use[i] = w.used[i] ? 1 : 0;
    tkFindWindow(n, 1, 1);
    for (int i = 0; i < kLayerValues; ++i) {
        tkBindCheck(n, kFirstUseBox + i, &use[i]);
        if (kLayerFields[i].real)
            tkBindReal(n, kFirstValue + i, &(w.*kLayerFields[i].real), 3);
        else
            tkBindLong(n, kFirstValue + i, &(w.*kLayerFields[i].whole));
    }
    for (int i = 0; i < kLayerValues; ++i) {
        tkSetMixedState(n, kFirstUseBox + i, useDiffers[i]);
        tkSetMixedState(n, kFirstValue + i, valueDiffers[i]);
    }
    enableLayerValues(use);
    const bool ok = tkRunDialog(n, [&](int code) {
        // Only the use boxes, 10 to 22, affect the greying.
        if (code >= kFirstUseBox && code < kFirstUseBox + kLayerValues) enableLayerValues(use);
    });
    if (ok) {
        BYTE useMixed[kLayerValues], valueMixed[kLayerValues];
        for (int i = 0; i < kLayerValues; ++i) {
            useMixed[i] = mixed(n, kFirstUseBox + i) ? 1 : 0;
            valueMixed[i] = mixed(n, kFirstValue + i) ? 1 : 0;
            // The flag and the value are judged separately: a polygon can keep its own use flag
            // and still take a newly entered value.
            if (!useMixed[i]) {
                tkGetCheck(n, kFirstUseBox + i, &use[i]);
                w.used[i] = use[i] ? 1 : 0;
            }
            if (valueMixed[i]) continue;
            if (kLayerFields[i].real)
                tkGetReal(n, kFirstValue + i, &(w.*kLayerFields[i].real));
            else
                tkGetLong(n, kFirstValue + i, &(w.*kLayerFields[i].whole));
        }
        if (polygons.size() == 1) {
            FpolyAtts& atts = polygons.front()->atts;
            feFreeFpolyAtts(&atts, kAllPolyParts);
            if (feCreateFpolyAtts(&atts, ppMatProps)) feCopyFpolyAtts(&atts, &scratch, ppMatProps);
        } else {
            for (FeaturePoly* p : polygons) {
                MaterialPropAtts& m = *p->atts.matProps;
                for (int i = 0; i < kLayerValues; ++i) {
                    // Scratch also holds the first polygon's entries for mixed controls; these
                    // tests keep them from spreading to the others.
                    if (!useMixed[i]) m.used[i] = w.used[i];
                    if (!valueMixed[i]) copyValue(m, w, i);
                }
            }
        }
        tkRequestRedraw(0);
    }
    tkCloseWindow(n);
    // The reference w points into scratch and must not be used after this.
    feFreeFpolyAtts(&scratch, kAllPolyParts);
    drSelectCanvas(0, -1);
    return ok;
}
