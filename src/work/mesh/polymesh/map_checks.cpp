// What Map -> 2D Mesh finds in the map before it meshes: outlines that
// cross themselves (refused), refine points far finer than what is around
// them (warned), and how large the mesh will be.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/map/coverage/coverage.h"
#include "data/map/coverage/point_arrays.h"
#include "data/mesh/mesh_size.h"
#include "foundation/messages.h"
#include "foundation/predicates.h"
#include "work/mesh/polymesh/polymesh.h"

namespace {

struct Segment {
    double ax, ay, bx, by;
    int ring, index;  // index within its ring
    int ringSize;     // segments of the ring
};

// Whether two segments of the outline cross at a point inside both (a
// touch at an end, or one lying along the other, is no crossing); the
// point of the crossing.
bool myiProperCrossing(const Segment& s, const Segment& t, double* x, double* y) {
    const int o1 = gmOrient2D(s.ax, s.ay, s.bx, s.by, t.ax, t.ay);
    const int o2 = gmOrient2D(s.ax, s.ay, s.bx, s.by, t.bx, t.by);
    const int o3 = gmOrient2D(t.ax, t.ay, t.bx, t.by, s.ax, s.ay);
    const int o4 = gmOrient2D(t.ax, t.ay, t.bx, t.by, s.bx, s.by);
    if (o1 * o2 >= 0 || o3 * o4 >= 0) return false;
    const double dx = s.bx - s.ax, dy = s.by - s.ay, ex = t.bx - t.ax, ey = t.by - t.ay;
    const double along = ((t.ax - s.ax) * ey - (t.ay - s.ay) * ex) / (dx * ey - dy * ex);
    *x = s.ax + along * dx;
    *y = s.ay + along * dy;
    return true;
}

bool myiNeighbours(const Segment& s, const Segment& t) {
    if (s.ring != t.ring) return false;
    const int d = std::abs(s.index - t.index);
    return d <= 1 || d == s.ringSize - 1;
}

void myiAddRing(const Mpoint3* points, int count, int ring, std::vector<Segment>* out) {
    int n = count;
    // A ring that repeats its first point has that many segments less one.
    const bool closed = count > 1 && points[0].x == points[count - 1].x && points[0].y == points[count - 1].y;
    if (closed) --n;
    for (int i = 0; i < n; ++i) {
        const Mpoint3& a = points[i];
        const Mpoint3& b = points[(i + 1) % count];
        out->push_back(Segment{a.x, a.y, b.x, b.y, ring, i, n});
    }
}

// The first crossing of the segments (in the order of a sweep over x),
// found among the segments whose x ranges overlap: false when there is
// none.
bool myiFirstCrossing(std::vector<Segment>& segments, double* x, double* y) {
    std::sort(segments.begin(), segments.end(),
              [](const Segment& a, const Segment& b) { return std::min(a.ax, a.bx) < std::min(b.ax, b.bx); });
    // The segments still open at the sweep line, by their right end.
    std::vector<const Segment*> open;
    for (const Segment& s : segments) {
        const double left = std::min(s.ax, s.bx);
        open.erase(std::remove_if(open.begin(), open.end(),
                                  [left](const Segment* o) { return std::max(o->ax, o->bx) < left; }),
                   open.end());
        const double low = std::min(s.ay, s.by), high = std::max(s.ay, s.by);
        for (const Segment* o : open) {
            if (std::max(o->ay, o->by) < low || std::min(o->ay, o->by) > high || myiNeighbours(s, *o)) continue;
            if (myiProperCrossing(s, *o, x, y)) return true;
        }
        open.push_back(&s);
    }
    return false;
}

std::string myiNumber(double v) { return gnFormatText("%.4g", v); }
std::string myiCoordinate(double v) { return gnFormatText("%.2f", v); }

// The area of a mesh element for a target size s, over s squared: the
// quad-tree keeps a cell whole while 2.17 s^2 covers it (a cell of 0.74 to
// 1.47 s a side), two triangles a cell, and the outlines and the
// relaxation make more (0.27 to 0.43 in meshes of squares, two materials
// and refine points).
constexpr double kAreaPerElement = 0.34;

}  // namespace

bool myiRefuseCrossingOutlines() {
    if (!currentCoverage) return true;
    for (const FeaturePoly* p = currentCoverage->polys.head; p; p = p->next) {
        if (p->id == 0 || !p->outer) continue;
        PolygonPointArrays* arrays = nullptr;
        feGetPolygonMpointArrays(p, &arrays);
        if (!arrays) continue;
        bool crossed = false;
        double x = 0.0, y = 0.0;
        try {
            std::vector<Segment> segments;
            myiAddRing(arrays->outer, arrays->outerCount, 0, &segments);
            for (int h = 0; h < arrays->holeCount; ++h)
                myiAddRing(arrays->holes[h].points, arrays->holes[h].count, h + 1, &segments);
            crossed = myiFirstCrossing(segments, &x, &y);
        } catch (const std::bad_alloc&) {
            // Unchecked: the mesher meets the outline as it is.
        }
        feFreePolygonPointArrays(&arrays);
        if (crossed) {
            const std::string text = gnFormatText(
                "Polygon %d crosses itself at (%s, %s): an outline that crosses itself cannot be meshed.  Add a node "
                "at the crossing or move the arcs apart, then build the polygons again.",
                p->id, myiCoordinate(x).c_str(), myiCoordinate(y).c_str());
            gnMessage(mkStop, text.c_str());
            return false;
        }
    }
    return true;
}

void myiWarnAboutRefinePoint(const FeaturePoint* point, int id, double size) {
    // The element size around it: that of the nearest polyline point or
    // other refine point.
    double nearest = HUGE_VAL, around = 0.0;
    for (const Polystruct* list : {myLoopList, myBreaklineList})
        for (const Polystruct* p = list; p; p = p->next)
            for (int i = 0; i < p->count; ++i) {
                const double d = std::hypot(p->points[i].x - point->x, p->points[i].y - point->y);
                if (d < nearest && p->points[i].size > 0.0) nearest = d, around = p->points[i].size;
            }
    for (const FeaturePoint* q = currentCoverage->points.head; q; q = q->next) {
        if (q == point || !q->nodeData || !q->nodeData->atts.refine) continue;
        const double s = q->nodeData->atts.refine->xBaseSize;
        const double d = std::hypot(q->x - point->x, q->y - point->y);
        if (s > 0.0 && d < nearest) nearest = d, around = s;
    }
    if (around > 1000.0 * size) {
        const std::string text = gnFormatText(
            "Refine point #%d asks for elements of %s among elements of %s: the elements between them will be "
            "needle-thin.  Give it a size nearer its neighbours'.",
            id, myiNumber(size).c_str(), myiNumber(around).c_str());
        gnMessage(mkWarning, text.c_str());
        // What the arcs round it are matters no more beside that.
        return;
    }
    // The arcs round the polygon it lies in, by their widest vertex spacing.
    const FeaturePoly* polygon = myiMapPolygonAt(point->x, point->y);
    if (!polygon) return;
    std::vector<int> coarse;
    double widest = 0.0;
    auto look = [&](const PolygonSide* side) {
        for (; side; side = side->next) {
            if (!side->arc) continue;
            Mpoint3* points = nullptr;
            int count = 0;
            feGetArcMpoints(side->arc, &points, &count);
            double longest = 0.0;
            for (int i = 0; i + 1 < count; ++i)
                longest = std::max(longest, std::hypot(points[i + 1].x - points[i].x, points[i + 1].y - points[i].y));
            std::free(points);
            if (longest > 20.0 * size && std::find(coarse.begin(), coarse.end(), side->arc->id) == coarse.end()) {
                coarse.push_back(side->arc->id);
                widest = std::max(widest, longest);
            }
        }
    };
    look(polygon->outer);
    for (const PolygonHole* h = polygon->holes; h; h = h->next) look(h->first);
    if (coarse.empty()) return;
    std::sort(coarse.begin(), coarse.end());
    std::string arcs;
    for (std::size_t i = 0; i < coarse.size(); ++i)
        arcs += (i == 0 ? "" : i + 1 == coarse.size() ? " and " : ", ") + std::to_string(coarse[i]);
    const std::string text = gnFormatText(
        "%s %s round refine point #%d %s vertices up to %s apart, far coarser than the %s it asks for: the "
        "elements between them will be huge triangles and slivers.  Redistribute the vertices of %s "
        "(Redistribute Vertices) so that their spacing grades toward the refine point's size.",
        coarse.size() == 1 ? "Arc" : "Arcs", arcs.c_str(), id, coarse.size() == 1 ? "has" : "have",
        myiNumber(widest).c_str(), myiNumber(size).c_str(), coarse.size() == 1 ? "the arc" : "the arcs");
    gnMessage(mkWarning, text.c_str());
}

MeMeshSize myiEstimateMesh() {
    MeMeshSize estimate;
    myiComputePointSizes();
    myiComputePolygonExtents();
    const double w = myXmax - myXmin, h = myYmax - myYmin;
    std::int64_t polylinePoints = 0;
    for (const Polystruct* list : {myLoopList, myBreaklineList, myRefineList})
        for (const Polystruct* p = list; p; p = p->next) polylinePoints += p->count;
    // Rows across the region, each cut by the loops into the spans inside
    // (even-odd over every loop, as outer boundaries and holes nest), each
    // span sampled at pieces no longer than a row is high.
    double elements = 0.0;
    if (w > 0.0 && h > 0.0) {
        constexpr int kRows = 128, kSamples = 1 << 14;
        const int rows = h >= w ? kRows : std::max(1, std::min(kRows, static_cast<int>(kRows * h / w)));
        const double rowHeight = h / rows;
        const double piece = std::max(rowHeight, w * rows / kSamples);
        std::vector<double> crossings;
        for (int r = 0; r < rows; ++r) {
            const double y = myYmin + (r + 0.5) * rowHeight;
            crossings.clear();
            for (const Polystruct* loop = myLoopList; loop; loop = loop->next)
                for (int i = 0; i + 1 < loop->count; ++i) {
                    const PolyPoint& a = loop->points[i];
                    const PolyPoint& b = loop->points[i + 1];
                    if ((a.y <= y) != (b.y <= y)) crossings.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
                }
            std::sort(crossings.begin(), crossings.end());
            for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
                const double x0 = crossings[k], x1 = crossings[k + 1];
                const int pieces = std::max(1, static_cast<int>(std::ceil((x1 - x0) / piece)));
                const double length = (x1 - x0) / pieces;
                for (int i = 0; i < pieces; ++i) {
                    const double s = myiGetTargetSize(x0 + (i + 0.5) * length, y);
                    if (s > 0.0) elements += length * rowHeight / (kAreaPerElement * s * s);
                }
            }
        }
    }
    // However coarse the size, every point of the polylines is a node of
    // some element.
    estimate.elements = std::max(elements, static_cast<double>(polylinePoints));
    estimate.nodes = estimate.elements / 2.0 + static_cast<double>(polylinePoints) / 2.0;
    // The quad-tree holds its points while they go in.
    estimate.bytes = meEstimateMeshBytes(estimate.elements, 3, estimate.nodes) + 16.0 * estimate.nodes;
    return estimate;
}
