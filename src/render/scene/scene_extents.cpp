/*
 * Accumulates bounding boxes of the displayed scene by running registered steps in order, then
 * derives tolerances, the scene centre and a framed view window from them. A walk object carries
 * the mode, and steps feed it points, boxes or text corners that mostly funnel through
 * vwWalkPoint. That function routes each point to the world and view boxes or to the grid-frame
 * box. The boxes are globals, and a first-point flag decides whether a point replaces old bounds
 * or widens them, so a walk must raise the flag before its first step.
 */
#include "render/scene/scene_extents.h"

#include <cmath>

#include "foundation/geom2d.h"
#include "render/style/draw_calls.h"
#include "render/axes/plot_axes.h"
#include "render/render_hooks.h"
#include "foundation/trilist.h"
#include "render/view/view.h"

BoundingBox worldExtents{};
BYTE worldExtentsFirst = 1;
BoundingBox viewExtents{};
BoundingBox gridFrameExtents{};
double sceneCentre[3] = {0.0, 0.0, 0.0};

VwExtentsStepFn vwExtentsSteps[VW_STEP_COUNT];

const char* vwExtentsStepName(int step) {
    static const char* const names[VW_STEP_COUNT] = {
        "TINs",         "solids",      "cross sections", "boreholes",       "2D grid", "2D mesh",
        "3D grid",      "3D mesh",     "iso-surfaces",   "2D scatter sets", "3D scatter sets", "particles",
        "DXF drawing",  "image",       "map coverages",  "map drawing",     "grid frame"};
    return step >= 0 && step < VW_STEP_COUNT ? names[step] : "";
}

namespace {

void vwiExtend(BoundingBox& box, double x, double y, double z, BYTE* first) {
    vwExtendExtents(x, y, z, &box.xmin, &box.xmax, &box.ymin, &box.ymax, &box.zmin, &box.zmax, first);
}

void vwiCopyCorners(const BoundingBox& box, double* minimum, double* maximum) {
    minimum[0] = box.xmin;
    minimum[1] = box.ymin;
    minimum[2] = box.zmin;
    maximum[0] = box.xmax;
    maximum[1] = box.ymax;
    maximum[2] = box.zmax;
}

// A point already in grid-frame coordinates.
void vwiExtendFrame(double x, double y, double z) { vwiExtend(gridFrameExtents, x, y, z, &worldExtentsFirst); }

// The plot axes: their own box in both walks.
void vwiWalkPlotAxes(VwExtentsWalk* walk) {
    if (!axPlotAxes.displayAxes) return;
    if (walk->gridFrame) {
        double lo[3], hi[3];
        if (axGetPlotAxesGridFrameExtents(lo, hi, walk->gridFlag)) {
            vwiExtendFrame(lo[0], lo[1], lo[2]);
            vwiExtendFrame(hi[0], hi[1], hi[2]);
        }
        return;
    }
    double wLo[3], wHi[3], vLo[3], vHi[3];
    // Opposite corners are enough because both boxes arrive ready made, one per space. The view
    // corners bypass vwWalkPoint and are stored even when walk->worldOnly is set.
    if (axGetPlotAxesExtents(wLo, wHi, vLo, vHi)) {
        vwiExtend(worldExtents, wLo[0], wLo[1], wLo[2], &worldExtentsFirst);
        vwiExtend(worldExtents, wHi[0], wHi[1], wHi[2], &worldExtentsFirst);
        vwiExtend(viewExtents, vLo[0], vLo[1], vLo[2], &walk->viewFirst);
        vwiExtend(viewExtents, vHi[0], vHi[1], vHi[2], &walk->viewFirst);
    }
}

// Both walks: the steps in their order. Returns whether anything counts
// as found.
bool vwiWalkScene(VwExtentsWalk* walk, BYTE skipDrawing) {
    walk->skipDrawing = skipDrawing;
    bool found = false;
    for (int step = 0; step < VW_STEP_COUNT; ++step) {
        // The axes widen the boxes but do not touch found, so a scene with nothing but plot axes
        // still counts as empty.
        if (step == VW_STEP_GRID_FRAME) vwiWalkPlotAxes(walk);
        // The registered image lies in the plan; other views leave it out.
        if (step == VW_STEP_IMAGE && !vwView.planView) continue;
        // The step is called on the right of |=, which does not short-circuit, so later steps
        // still add their objects after one has reported a find.
        if (vwExtentsSteps[step]) found |= vwExtentsSteps[step](walk);
    }
    return found;
}

}  // namespace

void vwExtendExtents(double x, double y, double z, double* xMin, double* xMax, double* yMin, double* yMax,
                     double* zMin, double* zMax, BYTE* first) {
    if (*first) {
        *xMin = *xMax = x;
        *yMin = *yMax = y;
        *zMin = *zMax = z;
        *first = 0;
        return;
    }
    // The else is sound because the first point made minimum and maximum equal, so a value above
    // the maximum cannot also be below the minimum. With x bounds 2 and 5, x = 7 moves just the
    // maximum.
    if (x > *xMax)
        *xMax = x;
    else if (x < *xMin)
        *xMin = x;
    if (y > *yMax)
        *yMax = y;
    else if (y < *yMin)
        *yMin = y;
    if (z > *zMax)
        *zMax = z;
    else if (z < *zMin)
        *zMin = z;
}

void vwWalkPoint(VwExtentsWalk* walk, double x, double y, double z) {
    if (walk->gridFrame) {
        double gx, gy, gz;
        vwWorldToGridFrame(x, y, z, &gx, &gy, &gz, walk->gridFlag);
        vwiExtendFrame(gx, gy, gz);
        return;
    }
    vwiExtend(worldExtents, x, y, z, &worldExtentsFirst);
    if (walk->worldOnly) return;
    // The transform overwrites the local x, y and z, so the world box has to take the point before
    // this call.
    vwTransformXYZ(&x, &y, &z);
    vwiExtend(viewExtents, x, y, z, &walk->viewFirst);
}

void vwExtendExtentsByBox(const TriList* list, BYTE* viewFirst) {
    // A temporary walk in scene mode carries the caller's flag in and out. Without the copy back,
    // the next box would restart the view extents instead of widening them.
    VwExtentsWalk walk;
    walk.viewFirst = *viewFirst;
    // Each bit of corner picks the maximum on one axis: 5 is binary 101, giving bmax x, bmin y and
    // bmax z. All eight are needed because a rotated view can put its extreme at any corner.
    for (int corner = 0; corner < 8; ++corner) {
        const double x = corner & 1 ? list->bmax[0] : list->bmin[0];
        const double y = corner & 2 ? list->bmax[1] : list->bmin[1];
        const double z = corner & 4 ? list->bmax[2] : list->bmin[2];
        vwWalkPoint(&walk, x, y, z);
    }
    *viewFirst = walk.viewFirst;
}

void vwExtendGridFrameExtentsByBox(const TriList* list, int gridFlag) {
    VwExtentsWalk walk;
    // No flag is copied back here, since the grid-frame box uses the global worldExtentsFirst.
    walk.gridFrame = true;
    walk.gridFlag = gridFlag;
    vwWalkPoint(&walk, list->bmax[0], list->bmax[1], list->bmax[2]);
    vwWalkPoint(&walk, list->bmin[0], list->bmin[1], list->bmin[2]);
}

void vwWalkBox(VwExtentsWalk* walk, const TriList* list) {
    if (walk->gridFrame)
        vwExtendGridFrameExtentsByBox(list, walk->gridFlag);
    else
        vwExtendExtentsByBox(list, &walk->viewFirst);
}

bool vwWalkListBox(VwExtentsWalk* walk, const TriList* list) {
    if (!list) return false;
    vwWalkBox(walk, list);
    return true;
}

void vwWalkFramePoint(VwExtentsWalk* walk, double x, double y, double z) {
    if (walk->gridFrame) vwiExtendFrame(x, y, z);
}

void vwWalkTextCorners(VwExtentsWalk* walk, double x, double y, double z, int width, int ascent, int descent) {
    // Subtracting the position of pixel 0 removes the mapping's offset and leaves a length in
    // world units.
    const double w = vwScreenToWorldX(width) - vwScreenToWorldX(0);
    const double a = vwScreenToWorldY(ascent) - vwScreenToWorldY(0);
    const double d = vwScreenToWorldY(descent) - vwScreenToWorldY(0);
    // Text width runs along y in side view and along x otherwise; its height runs along z in side
    // and front view and along y in the remaining case.
    if (vwView.sideView) {
        vwWalkPoint(walk, x, y + w, z - d);
        vwWalkPoint(walk, x, y, z - d);
        vwWalkPoint(walk, x, y, z + a);
        vwWalkPoint(walk, x, y + w, z + a);
    } else if (vwView.frontView) {
        vwWalkPoint(walk, x + w, y, z - d);
        vwWalkPoint(walk, x, y, z - d);
        vwWalkPoint(walk, x, y, z + a);
        vwWalkPoint(walk, x + w, y, z + a);
    } else {
        vwWalkPoint(walk, x + w, y - d, z);
        vwWalkPoint(walk, x, y - d, z);
        vwWalkPoint(walk, x, y + a, z);
        vwWalkPoint(walk, x + w, y + a, z);
    }
}

void vwComputeSceneExtents(BYTE* empty, BYTE skipDrawing) {
    worldExtentsFirst = 1;
    VwExtentsWalk walk;
    *empty = vwiWalkScene(&walk, skipDrawing) ? 0 : 1;

    vwView.zMin = viewExtents.zmin;
    vwView.zMax = viewExtents.zmax;
    const double dx = viewExtents.xmax - viewExtents.xmin, dy = viewExtents.ymax - viewExtents.ymin;
    // Tolerances scale with the scene but have floors. A 3000 by 4000 extent has diagonal 5000 and
    // gives 5e-6; a z range of 500 gives 5e-7, which is raised to 1e-6.
    const double tolerance = std::sqrt(dx * dx + dy * dy) / 1e9;
    gmTolerance = tolerance < 1e-9 ? 1e-9 : tolerance;
    const double zTolerance = (viewExtents.zmax - viewExtents.zmin) / 1e9;
    gmZTolerance = zTolerance < 1e-6 ? 1e-6 : zTolerance;
    sceneCentre[0] = (worldExtents.xmin + worldExtents.xmax) / 2.0;
    sceneCentre[1] = (worldExtents.ymin + worldExtents.ymax) / 2.0;
    sceneCentre[2] = (worldExtents.zmin + worldExtents.zmax) / 2.0;
}

void vwGetSceneExtents(double* minimum, double* maximum) { vwiCopyCorners(worldExtents, minimum, maximum); }

bool vwComputeWorldSceneExtents(double* minimum, double* maximum, BYTE skipDrawing) {
    // The view box is saved too, because the plot axes and vwExtendExtentsByBox write to it even
    // in a world-only walk.
    const BoundingBox savedWorld = worldExtents, savedView = viewExtents;
    const BYTE savedFirst = worldExtentsFirst;
    worldExtentsFirst = 1;
    VwExtentsWalk walk;
    walk.worldOnly = true;
    const bool found = vwiWalkScene(&walk, skipDrawing);
    // The result must be copied out before the saved box is put back. When no point was taken, the
    // caller receives the earlier box.
    vwiCopyCorners(worldExtents, minimum, maximum);
    worldExtents = savedWorld;
    viewExtents = savedView;
    worldExtentsFirst = savedFirst;
    return found;
}

void vwComputeGridFrameExtents(BYTE* empty, int gridFlag) {
    // This restarts the flag shared with the world box, so vwSceneDiagonal answers 0 after a
    // grid-frame walk that takes no point.
    worldExtentsFirst = 1;
    VwExtentsWalk walk;
    walk.gridFrame = true;
    walk.gridFlag = gridFlag;
    *empty = vwiWalkScene(&walk, 1) ? 0 : 1;
}

void vwGetGridFrameExtents(double* minimum, double* maximum) { vwiCopyCorners(gridFrameExtents, minimum, maximum); }

int vwFrameImage() {
    double margin = 0.05;
    // The axes are built before the walk, which reads their extents.
    if (axPlotAxes.displayAxes) axBuildPlotAxes();
    int w = 0, h = 0;
    rdGetWindowCanvasSize(&w, &h, 0, -1);
    BYTE empty = 1;
    vwComputeSceneExtents(&empty, 0);
    // The view window is untouched at this point, but the tolerances, z range and scene centre
    // have already been recomputed.
    if (empty) return 1;
    ViewWindow& vw = vwView.viewWindow;
    const BoundingBox& e = viewExtents;
    // A margin proportional to a zero extent would give a window of no size, so the current size
    // is kept. A point at x = 10 in a view 4 wide gives 8 to 12.
    if (e.xmin == e.xmax && e.ymin == e.ymax) {
        // One point: keep the size of the view and centre it on the point.
        const double width = vwPixelToWorldX(w) - vwPixelToWorldX(0);
        const double height = vwPixelToWorldY(0) - vwPixelToWorldY(h);
        vw.xMin = e.xmin - width / 2.0;
        vw.xMax = vw.xMin + width;
        vw.yMin = e.ymin - height / 2.0;
        vw.yMax = vw.yMin + height;
    } else {
        if (rdHooks.tmSceneExtentsMatchImage && rdHooks.tmSceneExtentsMatchImage()) margin = 0.0;
        const double dx = e.xmax - e.xmin, dy = e.ymax - e.ymin;
        // With the 0.05 margin, an extent of 0 to 100 becomes -5 to 105.
        vw.xMin = e.xmin - margin * dx;
        vw.xMax = e.xmax + margin * dx;
        vw.yMin = e.ymin - margin * dy;
        vw.yMax = e.ymax + margin * dy;
    }
    vwSetUpViewMapping();
    vwProjectScreenPositions();
    return 0;
}

double vwSceneDiagonal() {
    const BoundingBox& e = worldExtents;
    const double zMag = vwView.zMagnification != 0.0 ? vwView.zMagnification : 1.0;
    const double dx = e.xmax - e.xmin, dy = e.ymax - e.ymin, dz = (e.zmax - e.zmin) / zMag;
    const double diagonal = std::sqrt(dx * dx + dy * dy + dz * dz);
    // For sides 3 and 4, a z range of 24 and magnification 2, dz is 12 and the result 13.
    return std::isfinite(diagonal) && diagonal > 0.0 && !worldExtentsFirst ? diagonal : 0.0;
}
