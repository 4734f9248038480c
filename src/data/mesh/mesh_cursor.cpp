/*
 * Looks for the sub-triangle under a moving cursor by scanning for the closest node, then testing
 * the elements on that node's link chain. A miss asks the callback for a new point and starts
 * again. The loop therefore ends on a hit, or when the callback is empty or returns false.
 */
#include "data/mesh/mesh_cursor.h"

#include "data/mesh/mesh_locate.h"

namespace {

// The nearest node in plan: the cursor has no z to measure from.
MeshNode* meiNearestNodeInPlan(const NodeList* nodes, double x, double y) {
    MeshNode* best = nullptr;
    double bestDistance = 0.0;
    for (MeshNode* n = nodes->first; n; n = n->next) {
        const double d = (n->x - x) * (n->x - x) + (n->y - y) * (n->y - y);
        // On equal distances the node earlier in the list wins.
        if (!best || d < bestDistance) {
            best = n;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

void meTrackCursorOutsideMesh(const NodeList* nodes, double* x, double* y, const MeCursorFollow& follow,
                              SubTriangle* subTriangle, int* outside) {
    *outside = 1;
    if (!nodes || !nodes->first) return;
    for (;;) {
        if (const MeshNode* nearest = meiNearestNodeInPlan(nodes, *x, *y))
            for (const ElementLink* link = nearest->elementLinks; link; link = link->next) {
                SubTriangle s{nullptr, 0};
                int out = 1;
                elFindSubTriangleContainingPoint(link->element, &s, *x, *y, &out);
                // Both results must agree before the caller's outputs are touched.
                if (!out && s.element) {
                    *subTriangle = s;
                    *outside = 0;
                    return;
                }
            }
        if (!follow || !follow(x, y)) return;
    }
}
