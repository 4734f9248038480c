// The refinement of the selected points of a 2D grid coverage, edited
// together in the Refine Point dialog.
#include <initializer_list>

#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "foundation/progress.h"
#include "platform/types.h"
#include "ui/map/attributes/attribute_dialogs.h"

namespace {

// Plain points first, then nodes: every selected one with attributes.
template <typename Visit>
int forEachSelectedPoint(Coverage* coverage, Visit visit) {
    // The visitor gets the number of points already visited, so the first sees 0 and the return
    // value is the total, 0 when nothing qualifies.
    int count = 0;
    for (FeaturePointList* list : {&coverage->points, &coverage->nodes})
        for (FeaturePoint* p = list->head; p; p = p->next)
            if (p->selected && p->nodeData && p->kind != 'v') {
                visit(p->nodeData->atts, count);
                ++count;
            }
    return count;
}

// Copies one direction's five fields and leaves the other's alone, so each can be applied or kept
// separately.
void setDirection(RefinePointAtts& to, const RefinePointAtts& from, bool x) {
    if (x) {
        to.refineX = from.refineX, to.xCellCentre = from.xCellCentre;
        to.xBaseSize = from.xBaseSize, to.xBias = from.xBias, to.xMaxSize = from.xMaxSize;
    } else {
        to.refineY = from.refineY, to.yCellCentre = from.yCellCentre;
        to.yBaseSize = from.yBaseSize, to.yBias = from.yBias, to.yMaxSize = from.yMaxSize;
    }
}

}  // namespace

bool feGridRefinePointDialog() {
    Coverage* coverage = currentCoverage;
    if (!coverage) return false;
    FpointAtts scratch;
    if (!feCreateFpointAtts(&scratch, apRefine)) return false;
    BYTE xDiffers = 0, yDiffers = 0;
    // Each point is compared with the one before it; one without a part
    // makes both directions differ.
    const int count = forEachSelectedPoint(coverage, [&](FpointAtts& atts, int seen) {
        // The first point has no predecessor to compare with. Only the toggles count: points with
        // equal toggles but base sizes 10 and 20 set no mark.
        if (seen > 0) {
            if (atts.refine) {
                if (atts.refine->refineX != scratch.refine->refineX) xDiffers = 1;
                if (atts.refine->refineY != scratch.refine->refineY) yDiffers = 1;
            } else {
                xDiffers = yDiffers = 1;
            }
        }
        // Copied after the comparison, so the scratch record holds the previous point on each
        // visit and the last one when the dialog opens.
        feCopyFpointAtts(&scratch, &atts, coverage, apRefine);
    });
    if (count == 0) {
        feFreeFpointAtts(&scratch, apRefine);
        return false;
    }
    const bool ok = feDialogRefinePoint(scratch.refine, &xDiffers, &yDiffers);
    if (ok) {
        forEachSelectedPoint(coverage, [&](FpointAtts& atts, int) {
            // A point without a refinement gets one first; if that fails, it is skipped and the
            // rest go on.
            if (!atts.refine && !feCreateFpointAtts(&atts, apRefine)) return;
            // The marks are those the dialog handed back. With xDiffers 1 and yDiffers 0, every
            // point keeps its x settings and takes the shared y settings.
            if (!xDiffers) setDirection(*atts.refine, *scratch.refine, true);
            if (!yDiffers) setDirection(*atts.refine, *scratch.refine, false);
            // A refinement with both toggles off is removed altogether, including one created just
            // above.
            if (!atts.refine->refineX && !atts.refine->refineY) feFreeFpointAtts(&atts, apRefine);
        });
    }
    feFreeFpointAtts(&scratch, apRefine);
    tkRequestRedraw(0);
    return ok;
}
