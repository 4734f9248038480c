// Close points in the 2D nodal-function fits: the duplicate tolerance of a
// run's points, the report of the points merged within it, and the rules a
// fit applies to its neighbour list.
#include <algorithm>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "foundation/hash.h"
#include "work/interp/frame/interpolate_internal.h"
#include "data/interp/scatter/scatter_points.h"
#include "foundation/messages.h"

// Sets the duplicate tolerance for a run's 2D points, reports merged points, and works out the
// centre value and distance floor for one fit's neighbours. iniPrepareMerging2D recomputes the
// tolerance on each call, while mergeReported holds back further messages until
// iniForgetMergeReport clears it.
double inMergeTolerance2D = 0.0;

namespace {

bool mergeReported = false;

}  // namespace

void iniForgetMergeReport() { mergeReported = false; }

// Takes the last finite entry among the first kInReferenceRank, which is the farthest when they
// ascend as iniCloseRule passes them. If that entry is 9, the floor is 3 times kInCloseShare; with
// no finite entry it is 0.
double iniCloseFloor(const double* nearestSquared, int count) {
    double reference = 0.0;
    for (int i = 0; i < count && i < kInReferenceRank; ++i)
        if (nearestSquared[i] < std::numeric_limits<double>::infinity()) reference = nearestSquared[i];
    return kInCloseShare * std::sqrt(reference);
}

InCloseRule iniCloseRule(double x0, double y0, double f0, const ClosestVertex* list, int n) {
    double sum = f0;
    int merged = 1;
    double nearest[kInReferenceRank];
    std::fill(nearest, nearest + kInReferenceRank, std::numeric_limits<double>::infinity());
    for (int k = 0; k < n; ++k) {
        const TinVertex* v = list[k].vertex;
        if (!v) continue;
        // A merged neighbour adds to the mean but skips the distance ranking, so its tiny distance
        // can't pull the floor down.
        if (iniMergedWithCentre(v->x - x0, v->y - y0)) {
            sum += v->value;
            ++merged;
            continue;
        }
        // The kInReferenceRank smallest, ascending.
        double d = list[k].distanceSquared;
        // Each swap hands the displaced value on to the next slot: 2 entering 1, 4, infinity gives
        // 1, 2, 4.
        for (double& slot : nearest)
            if (d < slot) std::swap(d, slot);
    }
    // A centre of 10 with merged neighbours 12 and 14 gives 36 / 3 = 12.
    return {merged > 1 ? sum / merged : f0, iniCloseFloor(nearest, kInReferenceRank)};
}

bool iniPrepareMerging2D(const VertexList* points) {
    // Cleared first, so an empty list or a failed copy doesn't keep the previous run's tolerance.
    inMergeTolerance2D = 0.0;
    if (!points->first) return true;
    ScPoints flat;
    try {
        for (const TinVertex* v = points->first; v; v = v->next) flat.add(v->x, v->y, 0.0);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("iniPrepareMerging2D");
        return false;
    }
    double lo[2] = {flat.x[0], flat.y[0]}, hi[2] = {lo[0], lo[1]};
    for (std::size_t i = 1; i < flat.size(); ++i) {
        lo[0] = std::min(lo[0], flat.x[i]), hi[0] = std::max(hi[0], flat.x[i]);
        lo[1] = std::min(lo[1], flat.y[i]), hi[1] = std::max(hi[1], flat.y[i]);
    }
    // As the scatter readers compare 2D points: x and y, z left out.
    inMergeTolerance2D = utPointTolerance(hi[0] - lo[0], hi[1] - lo[1], 1.0);
    // This return comes after the tolerance is set: later runs still get their own and skip only
    // the search for duplicates.
    if (mergeReported) return true;
    std::vector<int> kept;
    if (!scKeepDistinctPoints(flat, false, kept, "iniPrepareMerging2D")) return false;
    const std::size_t merged = flat.size() - kept.size();
    if (merged == 0) return true;
    // Set only once something was merged, so a run without duplicates leaves the message available
    // for a later one.
    mergeReported = true;
    const std::string text =
        merged == 1 ? std::string("1 pair of scatter points lies closer together than the set's duplicate tolerance. "
                                  "For the nodal functions the pair was taken as one point, with the mean of its "
                                  "values.")
                    : gnFormatText("%d pairs of scatter points lie closer together than the set's duplicate "
                                   "tolerance. For the nodal functions each pair was taken as one point, with the "
                                   "mean of its values.",
                                   static_cast<int>(merged));
    gnMessage(mkInformation, text.c_str());
    return true;
}
