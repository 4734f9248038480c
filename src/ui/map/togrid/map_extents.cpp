// The map's extents and refine points as the grid builders read them, and
// the Map -> 2D Mesh command.
#include <algorithm>
#include <vector>

#include "ui/grid/map/grid_map_source.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "work/map/togrid/map_to_grid.h"
#include "ui/map/togrid/map_to_grid_ui.h"
#include "render/view/view.h"
#include "foundation/messages.h"

// Both pointers start null. Until they are filled, feMapTo2DMesh stops with a message instead of
// calling through them.
MapMeshHooks feMeshHooks;

namespace {

// Any non-zero centre flag places a cell centre on the point; zero places a cell boundary there.
GridMapRefineAxis axis(bool refine, double base, double bias, double maxSize, int centre) {
    GridMapRefineAxis a;
    a.refine = refine;
    a.baseSize = base;
    a.bias = bias;
    a.maxSize = maxSize;
    a.placement = centre ? kPlaceCellCenter : kPlaceCellBoundary;
    return a;
}

void addRefinePoints(const FeaturePointList& list, GridMapCoverage* out) {
    for (const FeaturePoint* p = list.head; p; p = p->next) {
        // Entries without node data carry no attributes and are passed over, as are points that
        // refine in neither direction. A point refining in x alone is kept, with the refine flag
        // of its y axis false.
        const RefinePointAtts* r = p->nodeData ? p->nodeData->atts.refine : nullptr;
        if (!r || (!r->refineX && !r->refineY)) continue;
        GridMapRefinePoint point;
        point.x = p->x;
        point.y = p->y;
        point.alongX = axis(r->refineX != 0, r->xBaseSize, r->xBias, r->xMaxSize, r->xCellCentre);
        point.alongY = axis(r->refineY != 0, r->yBaseSize, r->yBias, r->yMaxSize, r->yCellCentre);
        out->points.push_back(point);
    }
}

}  // namespace

// The arrays are written only when a point is found. After false they hold whatever the caller
// left in them and must not be read.
bool feGetActiveCoverageExtents(double minimum[3], double maximum[3]) {
    const Coverage* c = currentCoverage;
    if (!c) return false;
    bool any = false;
    for (const FeaturePointList* list : {&c->points, &c->nodes})
        for (const FeaturePoint* p = list->head; p; p = p->next) {
            const double v[3] = {p->x, p->y, p->z};
            for (int a = 0; a < 3; ++a) {
                // The first point sets both bounds and later ones widen them, so no artificial
                // start values are needed.
                minimum[a] = any ? std::min(minimum[a], v[a]) : v[a];
                maximum[a] = any ? std::max(maximum[a], v[a]) : v[a];
            }
            any = true;
        }
    return any;
}

// A matching coverage without refine points still gets an entry, with an empty point list. Within
// an entry, plain points come before nodes.
std::vector<GridMapCoverage> feGetRefineCoverages(int type) {
    std::vector<GridMapCoverage> out;
    for (const Coverage* c = coverages; c; c = c->next) {
        if (c->type != type) continue;
        GridMapCoverage g;
        g.active = c == currentCoverage;
        addRefinePoints(c->points, &g);
        addRefinePoints(c->nodes, &g);
        out.push_back(std::move(g));
    }
    return out;
}

bool feComputeGridExtentsFromMap(double* xMin, double* yMin, double* zMin, double* xMax, double* yMax, double* zMax) {
    double lo[3], hi[3], wx, wy;
    if (feGetActiveCoverageExtents(lo, hi)) {
        // The widths are taken before the margins are added, and the flat case below uses them
        // again. With x from 100 to 300 the width is 200 and the margin 10, giving 90 to 310.
        wx = hi[0] - lo[0];
        wy = hi[1] - lo[1];
        lo[0] -= 0.05 * wx, hi[0] += 0.05 * wx;
        lo[1] -= 0.05 * wy, hi[1] += 0.05 * wy;
    } else {
        const ViewWindow& w = vwView.viewWindow;
        const double width = w.xMax - w.xMin, height = w.yMax - w.yMin;
        // A sixth is cut from each side: a view from 0 to 600 gives about 100 to 500.
        lo[0] = w.xMin + 0.1667 * width, hi[0] = w.xMax - 0.1667 * width;
        lo[1] = w.yMin + 0.1667 * height, hi[1] = w.yMax - 0.1667 * height;
        lo[2] = vwView.zMin, hi[2] = vwView.zMax;
        wx = hi[0] - lo[0];
        wy = hi[1] - lo[1];
    }
    const double range = hi[2] - lo[2];
    // Flat data would give a grid without thickness, so z is widened by the plan size: widths of
    // 200 and 100 add 15 above and below. A single point has zero widths as well, so its range
    // stays zero and the final test still passes.
    if (range < 0.00001) {
        lo[2] -= (wx + wy) / 20;
        hi[2] += (wx + wy) / 20;
    } else {
        lo[2] -= 0.1 * range;
        hi[2] += 0.1 * range;
    }
    *xMin = lo[0], *yMin = lo[1], *zMin = lo[2];
    *xMax = hi[0], *yMax = hi[1], *zMax = hi[2];
    return hi[0] >= lo[0] && hi[1] >= lo[1] && hi[2] >= lo[2];
}

bool feMapTo2DMesh() {
    const Coverage* c = currentCoverage;
    if (!c || c->type != ct2DMesh) {
        gnMessage(mkStop, "The current coverage cannot be converted to a 2d mesh because the active coverage is not a "
                          "2d mesh coverage.");
        return false;
    }
    // The polygon list also holds the universal polygon, so a count of 1 means that there is no
    // real polygon to mesh.
    if (c->polys.count < 2) {
        gnMessage(mkStop, "There are no map polygons to convert.");
        return false;
    }
    if (!feMeshHooks.myMapToMeshDialog || !feMeshHooks.myConvertMapToMesh) {
        gnMessage(mkStop, "The mesh generator is not part of this build: the map cannot be converted to a 2D mesh.");
        return false;
    }
    if (!feMeshHooks.myMapToMeshDialog()) return false;
    return feMeshHooks.myConvertMapToMesh();
}

// Stores function pointers and reads no map data, so it can run before any coverage exists, but it
// must run before the grid builders use fdGridMapSource.
void feConnectMapToGrid() {
    fdGridMapSource.activeCoverageExtents = feGetActiveCoverageExtents;
    fdGridMapSource.coveragesOfType = feGetRefineCoverages;
}
