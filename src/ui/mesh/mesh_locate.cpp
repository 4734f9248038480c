// Picking in the 2D mesh at a screen point or under the cursor: the view's
// transform turns the screen point into the plane the location tests use.
#include <cmath>

#include "data/mesh/mesh_internal.h"
#include "ui/mesh/mesh_locate.h"
#include "render/view/view.h"
#include "toolkit/toolkit.h"
#include "ui/select/editwin/edit_window.h"

// Splits the quadrilateral into four triangles that share its centroid and tests the point against
// each on the screen. Triangle i has corner i, corner i + 1 and the centroid, so index 3 closes
// the ring from corner 3 back to corner 0. Index 0 is also a valid hit: a miss is told by the null
// element alone, which is also the answer for an element without four nodes.
SubTriangle elIsScreenPointInQuad(Element* element, double sx, double sy) {
    if (!element || element->nodeCount != 4) return SubTriangle{nullptr, 0};
    Mpoint3 p[4];
    for (int i = 0; i < 4; ++i) {
        double q[3] = {element->nodes[i]->x, element->nodes[i]->y, element->nodes[i]->z};
        vwTransformPoint(q);
        p[i] = Mpoint3{q[0], q[1], q[2]};
    }
    // The stored centroid is used as it stands, so it must be up to date with the corner nodes.
    double c[3] = {element->centroidX, element->centroidY, element->centroidZ};
    vwTransformPoint(c);
    const Mpoint3 centre{c[0], c[1], c[2]};
    const Mpoint3 s{sx, sy, 0.0};
    for (int i = 0; i < 4; ++i) {
        const Mpoint3 a = p[i], b = p[(i + 1) % 4];
        if (meIsOnSameSide(a, b, centre, s) && meIsOnSameSide(b, centre, a, s) && meIsOnSameSide(centre, a, b, s))
            return SubTriangle{element, i};
    }
    return SubTriangle{nullptr, 0};
}

void meFindNodeNearScreenPoint(double sx, double sy, MeshNode** node, const NodeList* list, int* found) {
    constexpr double kPickRadius = 8.0;
    *found = 0;
    *node = nullptr;
    // Both scales divide below; with a zero scale the answer stays "not found".
    if (vwView.xScale == 0.0 || vwView.yScale == 0.0) return;
    const double wx = (sx - vwView.xOffset) / vwView.xScale;
    const double wy = (sy - vwView.yOffset) / vwView.yScale;
    // The pick radius in world units, taken per axis because the scales may differ; fabs keeps it
    // positive under a negative scale. At a scale of 2 the 8 pixels become 4 units.
    const double tx = std::fabs(kPickRadius / vwView.xScale);
    const double ty = std::fabs(kPickRadius / vwView.yScale);
    // Compared with squared distances, so it is squared too: with tx = ty = 4 it is 0.01 * 32 =
    // 0.32.
    const double slack = 0.01 * (tx * tx + ty * ty);
    double best = 0.0, bestZ = 0.0;
    for (MeshNode* n = list->first; n; n = n->next) {
        if (!n->visible) continue;
        double x = n->x, y = n->y, z = n->z;
        if (!vwView.planView) vwTransformMeshNode(n, &x, &y, &z);
        // A rectangle, not a circle: a node near a corner of it is accepted although it lies
        // farther off than the radius.
        if (std::fabs(x - wx) > tx || std::fabs(y - wy) > ty) continue;
        const double d = (x - wx) * (x - wx) + (y - wy) * (y - wy);
        if (!*found) {
            *found = 1;
            *node = n;
            best = d + slack;
            bestZ = z;
        } else if (best > d && z > bestZ) {
            // Nearer than the choice allowing the slack, and in front of it.
            *node = n;
            best = d + slack;
            bestZ = z;
        }
    }
    // The hit also updates the shared last-hit element, to the first one linked to the node; a
    // node without elements leaves the old value.
    if (*found && (*node)->elementLinks) meLastHitSubTriangle = SubTriangle{(*node)->elementLinks->element, 0};
}

void meFindElementUnderCursor(const ElementList* list, const NodeList* nodes, SubTriangle* subTriangle, double* x,
                              double* y, int* notFound) {
    (void)list;
    *notFound = 1;
    int frameX = 0, frameY = 0, cx = 0, cy = 0;
    // Without a cursor position, x and y keep the caller's values; past this point they are set
    // even if no element is found.
    if (tkGetCursorPosition(0, -1, &frameX, &frameY, &cx, &cy) != 0) return;
    double point[3] = {0.0, 0.0, 0.0};
    vwScreenToWorld(cx, cy, point);
    *x = point[0];
    *y = point[1];
    ewShowViewCoordinates(point[0], point[1], point[2]);
    MeshNode* nearest = nullptr;
    noFindNearestNode(nodes, point, &nearest);
    if (!nearest) return;
    // Only the elements linked to the nearest node are tested, and the first that contains the
    // point ends the search.
    for (const ElementLink* link = nearest->elementLinks; link; link = link->next) {
        int outside = 1;
        elFindSubTriangleContainingPoint(link->element, subTriangle, point[0], point[1], &outside);
        if (!outside) {
            *notFound = 0;
            return;
        }
    }
}
