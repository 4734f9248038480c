// The whole-element, type-retaining and vertical-column templates: each a
// table run through the one 3D executor, in its family's closing order.
#include "data/mesh/mesh.h"
#include "work/mesh/refine/mesh_refine.h"
#include "work/mesh/refine/refine_state.h"
#include "work/mesh/refine/refine_templates.h"

namespace {

// Passes a null p, so a table run from here must not depend on a corner order from the caller. The
// closing is fixed here for the whole family, with the parent's deletion ahead of the centroids;
// deleteParent and the executor's return value pass through unchanged.
int mriiWhole(const mrt::TemplateSpec& t, Element* element, unsigned char deleteParent) {
    return mriiApply3DTemplate(t, element, nullptr, deleteParent, RefineClosing::deleteThenCentroids);
}

// Closes in the opposite order to mriiWhole, centroids first and deletion second, so moving a
// template from one helper to the other changes the closing sequence as well as the p argument.
int mriiColumn(const mrt::TemplateSpec& t, Element* element, const std::int32_t* p, unsigned char deleteParent) {
    return mriiApply3DTemplate(t, element, p, deleteParent, RefineClosing::centroidsThenDelete);
}

}  // namespace

// The element's kind is not checked here or in mriiWhole; the caller must match the element to the
// table.
int mriRefineTetToTets(Element* element, unsigned char deleteParent) {
    return mriiWhole(mrt::kTetToTets, element, deleteParent);
}
int mriRefinePyramidToTets(Element* element, unsigned char deleteParent) {
    return mriiWhole(mrt::kPyramidToTets, element, deleteParent);
}
int mriRefineWedgeToTets(Element* element, unsigned char deleteParent) {
    return mriiWhole(mrt::kWedgeToTets, element, deleteParent);
}
int mriRefineHexToTets(Element* element, unsigned char deleteParent) {
    return mriiWhole(mrt::kHexToTets, element, deleteParent);
}

// Differs from mriRefineHexToTets in the table alone; argument handling and closing order are the
// same.
int mriRefineHexRetainType(Element* element, unsigned char deleteParent) {
    return mriiWhole(mrt::kHexRetain, element, deleteParent);
}
int mriRefineWedgeRetainType(Element* element, unsigned char deleteParent) {
    return mriiWhole(mrt::kWedgeRetain, element, deleteParent);
}
int mriRefinePyramidRetainType(Element* element, unsigned char deleteParent) {
    return mriiWhole(mrt::kPyramidRetain, element, deleteParent);
}

// p goes to the executor as given, with no null check on the way.
int mriRefineHexColumn(Element* element, const std::int32_t* p, unsigned char deleteParent) {
    return mriiColumn(mrt::kHexColumn, element, p, deleteParent);
}
int mriRefineHexColumnAtEdge(Element* element, const std::int32_t* p, unsigned char deleteParent) {
    return mriiColumn(mrt::kHexColumnAtEdge, element, p, deleteParent);
}
int mriRefineHexColumnAtFace(Element* element, const std::int32_t* p, unsigned char deleteParent) {
    return mriiColumn(mrt::kHexColumnAtFace, element, p, deleteParent);
}
// The one column entry without a p: it hands on null as the whole-element family does, yet keeps
// the column closing order.
int mriRefineWedgeColumn(Element* element, unsigned char deleteParent) {
    return mriiColumn(mrt::kWedgeColumn, element, nullptr, deleteParent);
}
int mriRefineWedgeColumnAtEdge(Element* element, const std::int32_t* p, unsigned char deleteParent) {
    return mriiColumn(mrt::kWedgeColumnAtEdge, element, p, deleteParent);
}
