// What the condition dialogs of the FEMWATER model start from, refuse and
// store on the boundary nodes, boundary faces and wells.
#include "data/models/femwater/conditions/assign.h"

#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/models/femwater/conditions/conditions.h"
#include "data/models/femwater/femwater_model.h"
#include "data/series/xy/xy_series.h"
#include "foundation/messages.h"

namespace {

constexpr const char* kNodeOwner = "fwiAssignNodeBC";
constexpr const char* kFaceOwner = "fwiAssignFaceBC";
constexpr const char* kWellOwner = "fwAssignPointSourceBC";
constexpr const char* kConcentrationRefusal = "Variable concentration selected! You must define a series";

// The choice a stored condition gives; a transient one where transients
// cannot be entered is offered as a constant (its first value) without
// touching the record.
FwConditionChoice choiceOf(const FemwaterBC* bc, bool transientAllowed) {
    FwConditionChoice c;
    if (!bc) return c;
    c.on = 1;
    c.kind = bc->valueKind;
    c.type = bc->type;
    if (bc->valueKind == fwBCTransient) {
        c.series = bc->series;
        if (!transientAllowed) {
            c.kind = fwBCConstant;
            // The first value of the series stands in as the constant, so a series starting 12.5,
            // 14.0 is offered as 12.5; a missing or empty series gives 0.0. The series pointer
            // stays in the choice, but store ignores it for a constant.
            c.value = bc->series && bc->series->count > 0 && bc->series->y ? bc->series->y[0] : 0.0;
        }
    } else {
        c.value = bc->value;
    }
    return c;
}

// Creates, fills or removes one condition by the choice; false when it
// could not be created.
bool store(FemwaterBC*& slot, const FwConditionChoice& c, const MeshNode* node, bool withType, const char* owner) {
    if (!c.on) {
        // An unticked box removes whatever the slot held; fwFreeBC accepts an empty slot because
        // deleting null does nothing.
        fwFreeBC(slot);
        return true;
    }
    if (!slot) {
        slot = fwNewBC(owner);
        if (!slot) return false;
    }
    slot->valueKind = c.kind;
    // Only faces pass withType; on nodes and wells the record keeps the type it already had.
    if (withType) slot->type = c.type;
    // Both fields are reset first, so a record changed from transient to constant keeps no old
    // series pointer, and a transient one has the value 0.0.
    slot->series = nullptr;
    slot->value = 0.0;
    // An elevation head is the node's z copied at this moment, so a node at z 31.5 stores 31.5 and
    // the entered value is ignored; the record does not follow later changes of z.
    if (c.kind == fwBCTransient)
        slot->series = c.series;
    else if (c.kind == fwBCElevation)
        slot->value = node ? node->z : 0.0;
    else
        slot->value = c.value;
    return true;
}

const char* refuse(const FwConditionValues& v, const char* firstRefusal) {
    if (v.first.kind == fwBCTransient && !v.first.series) return firstRefusal;
    if (v.concentration.kind == fwBCTransient && !v.concentration.series) return kConcentrationRefusal;
    return nullptr;
}

// Resetting the choice turns its box off, so applying it makes store free any concentration
// condition already on the selected items, not just skip it.
void concentrationRule(FwConditionValues& v) {
    if (!v.concentrationAllowed) v.concentration = FwConditionChoice{};
}

}  // namespace

FwSeriesUse fwHeadSeriesUse() { return {fwHeadSeries, "Head", "time", "head"}; }
FwSeriesUse fwConcentrationSeriesUse() { return {fwConcentrationSeries, "Concentration", "time", "concentration"}; }
FwSeriesUse fwFluxSeriesUse(int type) {
    TimeSeriesList* list = type == fwFaceFlux           ? fwFluxSeries
                           : type == fwFaceGradientFlux ? fwGradientFluxSeries
                                                        : fwVariableFluxSeries;
    return {list, "Flux", "time", "flux"};
}
FwSeriesUse fwFlowRateSeriesUse() { return {fwFlowRateSeries, "Flow Rate", "time", "pump"}; }

FwConditionValues fwiConditionRules() {
    FwConditionValues v;
    v.concentrationAllowed = FemwaterModel.simulationType != 0;
    // Transient input is barred only when both settings are 0: simulationType 0 with transient 1
    // still allows it, as does simulationType 1 with transient 0.
    v.transientAllowed = !(FemwaterModel.simulationType == 0 && FemwaterModel.transient == 0);
    return v;
}

FwConditionValues fwiInitNodeBCValues() {
    FwConditionValues v = fwiConditionRules();
    for (const BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next) {
        // Only the first selected node in list order fills the dialog, yet fwiApplyNodeBC writes
        // the result to all selected ones.
        if (!b->selected) continue;
        v.first = choiceOf(b->headCondition, v.transientAllowed);
        if (v.concentrationAllowed) v.concentration = choiceOf(b->headConcentrationCondition, v.transientAllowed);
        break;
    }
    return v;
}

const char* fwiRefuseNodeBC(const FwConditionValues& v) {
    return refuse(v, "Variable head selected!  You must define a series.");
}

bool fwiApplyNodeBC(const FwConditionValues& given) {
    FwConditionValues v = given;
    concentrationRule(v);
    // Elevation makes sense for the head alone; left as it is, store would write the node's z as a
    // concentration.
    if (v.concentration.kind == fwBCElevation) v.concentration.kind = fwBCConstant;
    for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next) {
        if (!b->selected) continue;
        // The flag is cleared before storing, so after a failure the failing node and those before
        // it are unselected while later ones remain selected.
        b->selected = 0;
        if (!store(b->headCondition, v.first, b->node, false, kNodeOwner) ||
            !store(b->headConcentrationCondition, v.concentration, b->node, false, kNodeOwner))
            return false;
    }
    return true;
}

FwConditionValues fwiInitFaceBCValues() {
    FwConditionValues v = fwiConditionRules();
    for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
        if (!f->selected) continue;
        v.first = choiceOf(f->flowCondition, v.transientAllowed);
        if (v.concentrationAllowed) v.concentration = choiceOf(f->transportCondition, v.transientAllowed);
        break;
    }
    return v;
}

const char* fwiRefuseFaceBC(const FwConditionValues& v) {
    return refuse(v, "Variable flux selected!  You must define a series.");
}

bool fwiApplyFaceBC(const FwConditionValues& given) {
    FwConditionValues v = given;
    concentrationRule(v);
    // Faces hand store no node, so an elevation kind would become 0.0; as a constant it keeps the
    // entered value.
    for (FwConditionChoice* c : {&v.first, &v.concentration})
        if (c->kind == fwBCElevation) c->kind = fwBCConstant;
    for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
        if (!f->selected) continue;
        f->selected = 0;
        if (!store(f->flowCondition, v.first, nullptr, true, kFaceOwner) ||
            !store(f->transportCondition, v.concentration, nullptr, true, kFaceOwner))
            return false;
    }
    return true;
}

int fwiPrepareWellSelectionAt(const std::vector<MeshNode*>& nodes) {
    // Wells selected earlier keep their flag and are counted too, and several wells on one node
    // are all selected.
    for (const MeshNode* n : nodes)
        for (FemwaterWell* w = fwWells; w; w = w->next)
            if (w->node == n) w->selected = 1;
    int count = 0;
    for (const FemwaterWell* w = fwWells; w; w = w->next) count += w->selected != 0;
    // Nodes without wells give 0, not -1: fwiApplyWellBCAt can then create wells on them.
    if (count == 0 && nodes.empty()) {
        gnMessage(mkWarning, "You must first select a node or well to assign boundary conditions.");
        return -1;
    }
    return count;
}

FwConditionValues fwiInitWellValues(int selectedWells) {
    FwConditionValues v = fwiConditionRules();
    if (selectedWells != 1) return v;
    for (const FemwaterWell* w = fwWells; w; w = w->next) {
        if (!w->selected) continue;
        v.first = choiceOf(w->flowRate, v.transientAllowed);
        if (v.concentrationAllowed) v.concentration = choiceOf(w->concentration, v.transientAllowed);
        break;
    }
    return v;
}

const char* fwiRefuseWellBC(const FwConditionValues& v) {
    return refuse(v, "Variable flow rate selected!  You must define a series.");
}

bool fwiApplyWellBCAt(const FwConditionValues& given, const std::vector<MeshNode*>& nodes) {
    FwConditionValues v = given;
    concentrationRule(v);
    for (FwConditionChoice* c : {&v.first, &v.concentration})
        if (c->kind == fwBCElevation) c->kind = fwBCConstant;
    // Taken after concentrationRule, so a run without concentration where only that box was ticked
    // counts as nothing ticked, and selected wells are deleted.
    const bool any = v.first.on || v.concentration.on;
    bool haveSelected = false;
    // This relies on fwiPrepareWellSelectionAt having run: a node whose well is not selected would
    // get a second well below.
    for (const FemwaterWell* w = fwWells; w; w = w->next) haveSelected = haveSelected || w->selected;
    bool ok = true;
    if (haveSelected) {
        if (!any) {
            fwDeleteSelectedBCs();
        } else {
            for (FemwaterWell* w = fwWells; w && ok; w = w->next) {
                if (!w->selected) continue;
                w->selected = 0;
                ok = store(w->flowRate, v.first, w->node, false, kWellOwner) &&
                     store(w->concentration, v.concentration, w->node, false, kWellOwner);
            }
        }
    } else if (any) {
        for (std::size_t k = 0; k < nodes.size() && ok; ++k) {
            // The well is in fwWells as soon as it is made, so one whose conditions cannot be
            // stored stays there; a node listed twice gets two wells.
            FemwaterWell* w = fwNewWell();
            if (!w) {
                ok = false;
                break;
            }
            w->node = nodes[k];
            ok = store(w->flowRate, v.first, w->node, false, kWellOwner) &&
                 store(w->concentration, v.concentration, w->node, false, kWellOwner);
        }
    }
    return ok;
}
