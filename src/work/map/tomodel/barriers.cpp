// Barrier arcs to horizontal flow barriers: a path of grid edges that
// follows the arc in plan, a barrier across each edge in every layer of
// the arc's range.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "foundation/geom2d.h"
#include "foundation/geom3d.h"
#include "data/grid/grid.h"
#include "data/grid/grid_node_edges.h"
#include "data/map/coverage/coverage.h"
#include "work/map/tomodel/map_to_model.h"
#include "work/map/tomodel/tomodel_internal.h"
#include "work/map/topology/redistribute.h"
#include "data/models/modflow/bc/bc_lists.h"
#include "data/models/modflow/modflow_packages.h"

using namespace tomodel;

// Turns a barrier arc into horizontal flow barriers by walking from grid node to grid node,
// starting at the cell corner nearest the arc's begin node. The walk takes one step at a time
// against the current arc segment and moves on to the next segment when no step brings it nearer.
// The path of nodes visited is the shared state: it stops the walk from turning back and so makes
// it end. A step with a cell on both sides puts barriers between those two columns, layer by
// layer.
int feiNearestCellFaceNode(const GridCell* cell, double x, double y, double z) {
    if (!cell) return 0;
    int ids[4] = {0, 0, 0, 0};
    gdGet3DGridCellFaceNodeIds(cell, 5, ids);
    int best = 0;
    double nearest = std::numeric_limits<double>::infinity();
    for (int id : ids) {
        if (!gdGet3DGridNodeById(id)) continue;
        double p[3];
        gdGet3DGridNodeXYZ(p, id);
        const double d = gmComputeDistance3D(p[0], p[1], p[2], x, y, z);
        // Strictly less, so of two corners equally near the first listed wins. If no id has a node
        // the result stays 0.
        if (d < nearest) nearest = d, best = id;
    }
    return best;
}

bool feiGetArcSegment(const FeatureArc* arc, int n, double a[3], double b[3]) {
    if (!arc || !arc->beginNode || !arc->endNode || n < 0) return false;
    std::vector<const FeaturePoint*> chain{arc->beginNode};
    for (const ArcVertex* v = arc->vertices; v; v = v->next)
        if (v->vertex) chain.push_back(v->vertex);
    chain.push_back(arc->endNode);
    // There is one segment fewer than points: with two vertices the chain holds 4 points, so n = 2
    // gives the last segment and n = 3 stops here (3 + 1 >= 4).
    if (static_cast<std::size_t>(n) + 1 >= chain.size()) return false;
    const FeaturePoint* p = chain[n];
    const FeaturePoint* q = chain[n + 1];
    a[0] = p->x, a[1] = p->y, a[2] = p->z;
    b[0] = q->x, b[1] = q->y, b[2] = q->z;
    return true;
}

namespace {

double distanceToSegment(int id, const double a[3], const double b[3]) {
    double p[3];
    gdGet3DGridNodeXYZ(p, id);
    // z is dropped on all three points, so the path follows the arc in plan whatever the
    // elevations.
    return gmDistancePointToSegment2D(Mpoint3{a[0], a[1], 0.0}, Mpoint3{b[0], b[1], 0.0}, Mpoint3{p[0], p[1], 0.0});
}

}  // namespace

int feiNextBarrierNode(const std::vector<int>& path, const double a[3], const double b[3], int s) {
    if (s < 0 || static_cast<std::size_t>(s) >= path.size()) return 0;
    const int c = path[s];
    int ids[6];
    gdGet3DGridNodeNeighbors(c, ids);
    const int candidates[4] = {ids[1], ids[0], ids[3], ids[2]};  // -x, +x, -y, +y
    int chosen = c;
    double nearest = std::numeric_limits<double>::infinity();
    for (int id : candidates) {
        if (id < 1 || !gdGet3DGridNodeById(id)) continue;
        // Nodes on the path up to s are barred; without this test the walk could step back and
        // forth between two nodes for ever.
        if (std::find(path.begin(), path.begin() + s + 1, id) != path.begin() + s + 1) continue;
        const double d = distanceToSegment(id, a, b);
        if (d < nearest) nearest = d, chosen = id;
    }
    // With every neighbour left out the walk stays where it is.
    if (chosen != c && distanceToSegment(c, a, b) < nearest) chosen = c;
    return chosen;
}

bool feiAddMODFLOWBarrierArc(FeatureArc* arc, GridCell* first) {
    if (!arc || !first || !arc->beginNode || !arc->atts.barrier) return true;
    if (!ensureBarrier()) return false;
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const int low = std::min(arc->atts.beginLayer, arc->atts.endLayer);
    const int high = std::max(arc->atts.beginLayer, arc->atts.endLayer);
    const double hydchr = arc->atts.barrier->characteristic;

    const int start = feiNearestCellFaceNode(first, arc->beginNode->x, arc->beginNode->y, arc->beginNode->z);
    if (!gdGet3DGridNodeById(start)) return true;

    // 2.0 is the upper limit and a narrower column or row lowers it: widths of 5, 1.5 and 3 give
    // 1.5.
    double spacing = 2.0;
    for (const auto& [coords, count] : {std::pair{gd3DGrid.coordX, gd3DGrid.countX},
                                        std::pair{gd3DGrid.coordY, gd3DGrid.countY}})
        for (int n = 0; coords && n < count; ++n) spacing = std::min(spacing, std::fabs(coords[n + 1] - coords[n]));
    if (spacing > 0.0) feRedistributeArcVertices(arc, 0, spacing);

    std::vector<int> path{start};
    double a[3], b[3];
    int s = 0;
    for (int n = 0; feiGetArcSegment(arc, n, a, b);) {
        const int next = feiNextBarrierNode(path, a, b, s);
        // Getting the same node back means that no unvisited neighbour is as near to this segment,
        // so the next segment is tried from the same node; s moves only when a node is added.
        if (next == path[s]) {
            ++n;
            continue;
        }
        GridCell* c1 = nullptr;
        GridCell* c2 = nullptr;
        gdGetCellsAcrossNodeEdge(gdGet3DGridNodeById(path[s]), gdGet3DGridNodeById(next), nullptr, nullptr, &c1, &c2);
        // Along the outer edge of the grid one side has no cell: no barrier is made, but the step
        // still joins the path.
        if (c1 && c2) {
            // Layers of the range outside the grid have no cells to join.
            for (int k = std::max(low, 1); k <= std::min(high, nk); ++k) {
                GridCell* x = gdGet3DGridCell(c1->i, c1->j, k);
                GridCell* y = gdGet3DGridCell(c2->i, c2->j, k);
                if (!x || !y || !x->active || !y->active || mfBarrierExists(x, y)) continue;
                if (!mfAddNewBarrier(x, y, hydchr)) return false;
            }
        }
        path.push_back(next);
        ++s;
    }
    return true;
}
