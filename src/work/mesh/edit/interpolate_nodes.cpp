// A row of evenly spaced new 2D mesh nodes on the straight line between two
// nodes, optionally inserted into the triangulation.
#include "work/mesh/edit/interpolate_nodes.h"

#include "foundation/geom2d.h"
#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_locate.h"
#include "data/mesh/mesh_options.h"
#include "work/mesh/edit/merge_split.h"
#include "work/mesh/triangulate/mesh_triangulate.h"
#include "foundation/messages.h"

MeshNode* meFindNearestNodeInPlan(const NodeList* list, double x, double y) {
    // Coincidence is a question of plan position: a node straight above
    // or below the point is the one that is there, whatever its z.
    MeshNode* best = nullptr;
    double bestDistance = 0.0;
    for (MeshNode* n = list->first; n; n = n->next) {
        const double dx = n->x - x, dy = n->y - y;
        const double d = dx * dx + dy * dy;
        if (!best || d < bestDistance) best = n, bestDistance = d;
    }
    return best;
}

namespace {

bool meiOnlyTriangles(const MeshNode* node) {
    for (const ElementLink* l = node->elementLinks; l; l = l->next)
        if (l->element->nodeCount != 3 && l->element->nodeCount != 6) return false;
    return true;
}

}  // namespace

void meInterpolateNodesBetween(const MeshNode* a, const MeshNode* b) {
    // Copies: creating nodes may not move the two ends, but the loop must
    // not depend on them either.
    const double ax = a->x, ay = a->y, az = a->z, av = a->value;
    const double bx = b->x, by = b->y, bz = b->z, bv = b->value;
    const int intervals = mesh2DOptions.numberOfStringIntervals;
    NodeList& nodes = me2DMesh.nodes;
    for (int s = 1; s < intervals; ++s) {
        const double f = static_cast<double>(s) / intervals;
        const double x = ax + (bx - ax) * f, y = ay + (by - ay) * f, z = az + (bz - az) * f;
        const double value = av + (bv - av) * f;
        if (mesh2DOptions.checkForCoincidentNodes) {
            const MeshNode* near = meFindNearestNodeInPlan(&nodes, x, y);
            if (near && gmPointsEqual2D(near->x, near->y, x, y) &&
                !(mesh2DOptions.insertNodesIntoTriangulation && near->midside && meiOnlyTriangles(near))) {
                gnMessage(mkWarning, gnFormatText("Node already exists at the location of node #%1d", s).c_str());
                continue;
            }
        }
        MeshNode* node = nullptr;
        noNewNode(&nodes, &node);
        if (!node) break;
        node->x = x, node->y = y, node->z = z;
        node->value = static_cast<float>(value);
        if (mesh2DOptions.insertNodesIntoTriangulation) {
            SubTriangle hit{nullptr, 0};
            int notFound = 0;
            meFindElementContainingPoint(&me2DMesh.elements, &hit, x, y, &notFound);
            if (!notFound && hit.element) mdInsertNodeIntoTriangulation(&nodes, &me2DMesh.elements, &node, hit.element, 1);
        }
        if (node) meiDrawEditedNode(node);
    }
}
