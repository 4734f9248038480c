/*
 * Holds one polygon list at a time in file-level state and draws it back to front. pfInitPolyFill
 * must come first, since it sizes the arrays and stores the canvas size that pfAddWideLine uses;
 * pfAddPolygon then fills both arrays in step, and pfDrawPolygons or pfFreePolygons ends the list.
 * Sorting moves only the indices in pfOrder, so pfList keeps the order of adding.
 */
#include "render/geometry/polygon_sort.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/geometry/clip.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "foundation/messages.h"

namespace {

FillPolygon* pfList = nullptr;
int* pfOrder = nullptr;
int pfCount = 0;
int pfCapacity = 0;
int pfCanvasWidth = 0;
int pfCanvasHeight = 0;

void pfiFree() {
    std::free(pfList);
    std::free(pfOrder);
    pfList = nullptr;
    pfOrder = nullptr;
    pfCount = pfCapacity = 0;
}

// The outline is white on palette entry 1 and on a near-black ramp
// colour, black on everything else.
bool pfiWhiteOutline(const double* fill) {
    // Palette entry 1 is stored as -100 - 1 = -101.
    if (std::fabs(fill[0] + 101.0) <= 0.1) return true;
    return fill[0] > 0.0 && fill[0] < 0.001 && fill[1] < 0.001 && fill[2] < 0.001;
}

}  // namespace

int pfInitPolyFill(int n) {
    if (n <= 0) return 1;
    pfiFree();
    int width = 0, height = 0;
    rdGetWindowCanvasSize(&width, &height, 0, -1);
    pfCanvasWidth = width;
    pfCanvasHeight = height;
    const std::size_t slots = static_cast<std::size_t>(n) + 1;
    pfList = static_cast<FillPolygon*>(std::calloc(slots, sizeof(FillPolygon)));
    pfOrder = static_cast<int*>(std::calloc(slots, sizeof(int)));
    if (!pfList || !pfOrder) {
        gnOutOfMemory("pfInitPolyFill");
        pfiFree();
        return 1;
    }
    pfCapacity = static_cast<int>(slots);
    return 0;
}

bool pfAddPolygon(int n, const ClipVertex* points, double depth, const double color[3], int skip) {
    if (n == 0) return true;
    // Without a list both count and capacity are 0, so the call is refused here before pfList is
    // touched.
    if (n < 0 || n > pfMaxPoints || pfCount >= pfCapacity) return false;
    FillPolygon& f = pfList[pfCount];
    f.depth = depth;
    std::copy(color, color + 3, f.color);
    f.count = n;
    f.skip = skip;
    for (int k = 0; k < n; ++k) f.points[k] = Mpoint2{points[k].x, points[k].y};
    f.points[n] = f.points[0];
    pfOrder[pfCount] = pfCount;
    ++pfCount;
    return true;
}

void pfAddWideLine(const ClipVertex* p0, const ClipVertex* p1, const double color[3], double width) {
    if (!pfList || pfCanvasWidth <= 0 || pfCanvasHeight <= 0) return;
    const double dx = p1->x - p0->x, dy = p1->y - p0->y;
    if (std::fabs(dx) < 1e-4 && std::fabs(dy) < 1e-4) return;
    // The sum of the components, not the length: diagonal lines come out
    // narrower, as the display has always drawn them.
    const double l = std::fabs(dx) + std::fabs(dy);
    // The offset (h * uy, -h * ux) is taken in pixels and only then divided by the canvas size.
    // For dx and dy 10 and width 4, ux and uy are 0.5 and h is 2, so the strip is about 2.83
    // pixels wide.
    const double ux = dx / l, uy = dy / l, h = width / 2.0;
    const double w = pfCanvasWidth, hgt = pfCanvasHeight;
    ClipVertex q[cpMaxPolygonClip] = {
        {(p0->x + h * uy) / w, (p0->y - h * ux) / hgt, p0->z, 0.0},
        {(p1->x + h * uy) / w, (p1->y - h * ux) / hgt, p1->z, 0.0},
        {(p1->x - h * uy) / w, (p1->y + h * ux) / hgt, p1->z, 0.0},
        {(p0->x - h * uy) / w, (p0->y + h * ux) / hgt, p0->z, 0.0},
    };
    int n = 4;
    bool outside = false;
    for (int k = 0; k < 4; ++k) outside = outside || q[k].x < 0.0 || q[k].x > 1.0 || q[k].y < 0.0 || q[k].y > 1.0;
    if (outside && !cpClipPolygonToUnitSquare(&n, q)) return;
    if (n == 0) return;
    double depth = 0.0;
    for (int k = 0; k < n; ++k) depth += q[k].z;
    // Every edge is skipped, also when clipping gave more than four points.
    pfAddPolygon(n, q, depth / n, color, std::max(4, n));
}

void pfDrawPolygons() {
    if (!pfList) return;
    // Ascending order walked from the end draws the largest depth first; of equal depths, the
    // entry added last is drawn first.
    std::stable_sort(pfOrder, pfOrder + pfCount,
                     [](int a, int b) { return pfList[a].depth < pfList[b].depth; });
    for (int i = pfCount - 1; i >= 0; --i) {
        const FillPolygon& f = pfList[pfOrder[i]];
        double fill[3] = {f.color[0], f.color[1], f.color[2]};
        // Palette colours are -100 or below and pass unchanged; a ramp position is replaced by its
        // RGB, which pfiWhiteOutline then judges.
        if (fill[0] > -99.0) rdGetRampColor(f.color[0], &fill[0], &fill[1], &fill[2]);
        rdFillUnitPolygon(f.count, f.points, fill);
        const double white[3] = {1.0, 1.0, 1.0}, black[3] = {0.0, 0.0, 0.0};
        rdSetColorRGB(pfiWhiteOutline(fill) ? white : black);
        rdMoveToUnit(f.points[0].x, f.points[0].y);
        // A facet's negative kind outlines every edge.
        const int last = f.count - std::clamp(f.skip, 0, static_cast<int>(f.count));
        // A triangle with skip 0 has last 3 and closes through the repeated point 0; skip 1 leaves
        // out that closing edge.
        for (int k = 1; k <= last; ++k) rdLineToUnit(f.points[k].x, f.points[k].y);
    }
    pfiFree();
}

void pfFreePolygons() { pfiFree(); }

int pfGetPolygonCount() { return pfCount; }
// The pointer is valid until the list is freed, which pfDrawPolygons also does.
const FillPolygon* pfGetPolygon(int index) { return index >= 0 && index < pfCount ? &pfList[index] : nullptr; }
