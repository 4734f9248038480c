// Contours of 2D finite-element meshes (and of the temporary meshes of
// cross sections and 3D mesh faces): element by element as triangles or
// fans about the element's centre, or as whole strings with curves and
// labels, on the mesh pass's values.
#include <algorithm>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "work/display/contour/contour_internal.h"
#include "ui/display/contour/contour_ui_internal.h"
#include "data/display/contour_options.h"
#include "data/mesh/mesh.h"
#include "data/common/view_hooks.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

// Draws mesh contours by one of three routes, chosen in mcDisplayAllMeshContours from the
// contouring method and the label state. Strings are traced over the whole mesh at once; fills and
// plain lines go element by element through mcContourElement, which splits an element into
// triangles that end up here or in the fan variant. Both of these then pick bands or lines by the
// same method test. The routes share mcLevels and the contour options, so the intervals must be
// set before a pass starts. A null node makes the triangle draw nothing.
void mcContourTriangle(const MeshNode* a, const MeshNode* b, const MeshNode* c, int solidColor) {
    if (!a || !b || !c) return;
    const double p[3][3] = {{a->x, a->y, a->z}, {b->x, b->y, b->z}, {c->x, c->y, c->z}};
    if (contourOptions.contouringMethod == 1)
        mcFillTriangleBands(p[0], p[1], p[2], a->value, b->value, c->value, solidColor);
    else
        mcContourTriangleLines(p[0], p[1], p[2], a->value, b->value, c->value, solidColor);
}

// The third corner comes as coordinates and a value because the element's centre is not a node.
void mcContourFanTriangle(const MeshNode* a, const MeshNode* b, double cx, double cy, double cz, double cv,
                          int solidColor) {
    if (!a || !b) return;
    const double p[3][3] = {{a->x, a->y, a->z}, {b->x, b->y, b->z}, {cx, cy, cz}};
    if (contourOptions.contouringMethod == 1)
        mcFillTriangleBands(p[0], p[1], p[2], a->value, b->value, cv, solidColor);
    else
        mcContourTriangleLines(p[0], p[1], p[2], a->value, b->value, cv, solidColor);
}

namespace {

bool fanCount(int n) { return n == 4 || n == 6 || n == 8; }

// An element with nodeCount 0 passes, so callers must still check the count before dividing by it.
bool nodesPresent(const Element* e) {
    if (!e->nodes) return false;
    for (int k = 0; k < e->nodeCount; ++k)
        if (!e->nodes[k]) return false;
    return true;
}

// Plain mean of the node values: 1, 2, 3 and 6 give 3. Needs a nonzero nodeCount and no null
// nodes.
double centreValue(const Element* e) {
    double sum = 0;
    for (int k = 0; k < e->nodeCount; ++k) sum += e->nodes[k]->value;
    return sum / e->nodeCount;
}

}  // namespace

void mcContourElement(const Element* element, int solidColor) {
    if (!element || !nodesPresent(element)) return;
    const int n = element->nodeCount;
    if (n == 3) {
        mcContourTriangle(element->nodes[0], element->nodes[1], element->nodes[2], solidColor);
    } else if (fanCount(n)) {
        const double cv = centreValue(element);
        // The modulo closes the fan: with n = 4, k = 3 pairs node 3 with node 0. Counts other than
        // 3, 4, 6 and 8 draw nothing.
        for (int k = 0; k < n; ++k)
            mcContourFanTriangle(element->nodes[k], element->nodes[(k + 1) % n], element->centroidX, element->centroidY,
                                 element->centroidZ, cv, solidColor);
    }
}

namespace {

// false when memory ran out (the display then counts as interrupted).
bool buildMeshStrings(ElementList* list, int color, BYTE* interrupted) {
    gnBusyCursor(1);
    bool ok = true;
    try {
        ContourTrianglesLease lease;
        ContourTriangles& triangles = lease.get();
        // A negative count is raised to 0 first, since the cast to size_t would turn it into a
        // huge number.
        cniMeshTriangles(list->first, std::size_t(std::max(list->count, 0)), mcLevels.tolerance, triangles);
        ContourLabel* labels = static_cast<ContourLabel*>(list->contourLabels);
        if (triangles.count() > 0) {
            // An abort in here is reported through interrupted while the function still returns
            // true, so the caller has to test both.
            cniBuildContourStrings(triangles, mcLevels, cniMeshWalk(color), &labels, true, interrupted);
        } else {
            tkBeep();  // nothing to contour; not a failure
        }
        list->contourLabels = labels;
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mcNewContour");
        ok = false;
    }
    gnBusyCursor(0);
    return ok;
}

double elementDepth(const Element* e) {
    double p[3] = {e->centroidX, e->centroidY, e->centroidZ};
    daTransformPoint(p);
    return p[2];
}

}  // namespace

void mcDisplayAllMeshContours(ElementList* list, BYTE* interrupted, int useFlowLineColor) {
    *interrupted = 0;
    if (!list) return;
    // With a practically flat value range nothing is drawn, and the pass counts as complete.
    if (std::fabs(cnColorMax - cnColorMin) <= 1e-6) return;
    const int color = useFlowLineColor ? mcFlowLineColor : contourDrawColor;
    const ContourOptions& o = contourOptions;
    // Method 0 needs strings only to place labels; once labelsExist is set, it falls through to
    // the plain loop at the end. Method 2 traces on every call.
    if ((o.contouringMethod == 0 && o.labelContours && !list->labelsExist) || o.contouringMethod == 2) {
        if (o.contouringMethod == 2) mcLevels.suppressLabels = list->labelsExist;
        if (!buildMeshStrings(list, color, interrupted))
            *interrupted = 1;
        else if (!*interrupted)
            list->labelsExist = 1;
        return;
    }
    if (o.contouringMethod == 1) {
        std::vector<std::pair<double, const Element*>> order;
        try {
            for (const Element* e = list->first; e; e = e->next)
                if (e->onScreen) order.push_back({elementDepth(e), e});
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("mcDisplayAllMeshContours");
            *interrupted = 1;
            return;
        }
        // Ascending depth decides what is painted over what. The stable sort keeps list order for
        // equal depths, so coplanar elements do not swap between redraws.
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : order) {
            if (entry.second->visible) mcContourElement(entry.second, color);
            if (gnCheckAbort()) {
                *interrupted = 1;
                return;
            }
        }
        return;
    }
    for (const Element* e = list->first; e; e = e->next) {
        if (!e->visible || !e->onScreen) continue;
        mcContourElement(e, color);
        if (gnCheckAbort()) {
            *interrupted = 1;
            return;
        }
    }
}
