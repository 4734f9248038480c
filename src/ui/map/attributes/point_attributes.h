// The working data of the point attributes dialog and the two halves that
// touch the coverage: gathering the selection into it and applying it back.
// Apart from the dialog so that both can be measured and checked alone.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/map/attributes/attribute_panels.h"
#include "data/map/attributes/feature_attributes.h"

struct Coverage;
struct FeaturePoint;

constexpr int kKinds = 9;  // point kinds 0 (none) to 8 (well)

// The state's kind is the chosen kind; -1 none.
struct FpointAttsEdit : AttsDialogState {
    FpointAtts scratch;  // every part, created by the caller (mask 1023)
    KindMarks marks[kKinds];
    BYTE refineXDiffers = 0, refineYDiffers = 0;
    bool nodesSelected = false;
    AttPartMask unionMask = 0;
    std::vector<FeaturePoint*> points;  // the selection in gathering order
    std::vector<int> rows;              // the kinds offered for editing
    std::int32_t row = 0;
    int shown = -1;  // the kind the panel shows

    KindSlots slots(int k) { return feiPointKindSlots(scratch, k); }
};

// The selected points with attributes of the coverage (plain points, then
// nodes): their count, differs marks and values, each copied over the
// previous one into the scratch record.
void feiGatherFpointAtts(FpointAttsEdit& edit, Coverage* coverage);
// OK with one point: it takes the chosen kind (a node keeps its kinds) and
// the scratch values whole.
void feiApplyOneFpointAtts(FpointAttsEdit& edit, Coverage* coverage);
// OK with several: the chosen kind unless the kinds differ or nodes are
// selected, then every value whose differs mark is clear, the series by
// their marks, the refinement by direction and the layers.
void feiApplyManyFpointAtts(FpointAttsEdit& edit);
