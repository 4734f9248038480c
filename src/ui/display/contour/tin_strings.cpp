// All contours of a TIN: colour fill in depth order, triangle by triangle
// lines, or whole contour strings traced across the triangles so that they
// can be drawn as curves and labelled at regular distances along them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "data/datasets/values.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "work/display/contour/contour_internal.h"
#include "ui/display/contour/contour_ui_internal.h"
#include "data/display/contour_options.h"
#include "foundation/geom2d.h"
#include "foundation/parallel.h"
#include "data/tin/tinlocate.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "render/style/draw_calls.h"
#include "render/render_hooks.h"
#include "render/view/view.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"

namespace {

// The visited marks of the value being traced: a mark equal to the current
// generation means visited, so nothing is cleared between values.
// Each worker of a threaded run has marks of its own.
struct Walked {
    ContourTriangles& m;
    ContourBuffer<std::uint32_t>& visited;
    std::uint32_t generation = 0;

    bool isVisited(int t) const { return visited[std::size_t(t)] == generation; }
    void mark(int t) { visited[std::size_t(t)] = generation; }
    void nextValue() { ++generation; }
    int corner(int t, int k) const { return m.corners[std::size_t(t) * 3 + std::size_t(k)]; }
    int across(int t, int e) const { return m.across[std::size_t(t) * 3 + std::size_t(e)]; }
    const ContourVertex& vertex(int v) const { return m.vertices[std::size_t(v)]; }
    int cornerOf(int t, int v) const {
        for (int k = 0; k < 3; ++k)
            if (corner(t, k) == v) return k;
        return -1;
    }
};

struct Tracer {
    Walked& m;
    const ContourLevelState& s;
    double value;
    std::vector<ContourPoint> points;  // traced order; the string runs backwards

    bool at(double v) const { return std::fabs(v - value) < s.tolerance; }
    bool atVertex(int v) const { return at(m.vertex(v).value); }
    void add(int vi) {
        const ContourVertex& v = m.vertex(vi);
        points.push_back({v.x, v.y, v.z, 0, 0, 0, nullptr});
    }
    void addCrossing(int ai, int bi) {
        const ContourVertex& a = m.vertex(ai);
        const ContourVertex& b = m.vertex(bi);
        double t = (value - a.value) / (double(b.value) - a.value);
        if (!(t >= 0.0)) t = 0.0;
        if (t > 1.0) t = 1.0;
        points.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z), 0, 0, 0, nullptr});
    }
    bool crossedInside(int ai, int bi) const {
        const ContourVertex& a = m.vertex(ai);
        const ContourVertex& b = m.vertex(bi);
        const double t = (value - a.value) / (double(b.value) - a.value);
        return t > 0.0 && t < 1.0;
    }

    // The fan about vertex v from triangle start: first across the edges
    // that end at v, then (after reaching the boundary) from the start
    // across the edges that begin at it. fn(triangle, neighbour, corner of
    // the shared edge other than v) returns true to stop the walk.
    template <class Fn>
    bool walkFan(int start, int v, Fn fn) {
        const std::size_t count = m.visited.size();
        int t = start;
        for (std::size_t guard = 0; guard <= count; ++guard) {
            const int i = m.cornerOf(t, v);
            if (i < 0) return false;
            const int edge = (i + 2) % 3;  // runs from the corner before v to v
            const int n = m.across(t, edge);
            if (fn(t, n, m.corner(t, edge))) return true;
            if (n < 0) break;
            if (n == start) return false;
            t = n;
        }
        t = start;
        for (std::size_t guard = 0; guard <= count; ++guard) {
            const int i = m.cornerOf(t, v);
            if (i < 0) return false;
            const int n = m.across(t, i);  // runs from v to the corner after it
            if (fn(t, n, m.corner(t, (i + 1) % 3))) return true;
            if (n < 0 || n == start) return false;
            t = n;
        }
        return false;
    }

    // Along an edge from v to a corner at the value.
    bool stepAlongVertexEdge(int& current, int& v) {
        int to = -1;
        int into = -1;
        walkFan(current, v, [&](int t, int n, int other) {
            if (!atVertex(other)) return false;
            const bool fresh = !m.isVisited(t) || (n >= 0 && !m.isVisited(n));
            if (!fresh) return false;
            if (m.m.flat[std::size_t(t)] && (n < 0 || m.m.flat[std::size_t(n)])) return false;
            m.mark(t);
            if (n >= 0) m.mark(n);
            to = other;
            into = t;
            return true;
        });
        if (to < 0) return false;
        v = to;
        current = into;
        add(v);
        return true;
    }

    // Across a fan triangle whose far edge the value crosses.
    bool stepAcrossFromVertex(int& current, int v, int& edgeTriangle, int& edge) {
        bool found = false;
        auto test = [&](int t) {
            if (t < 0 || m.isVisited(t)) return false;
            const int i = m.cornerOf(t, v);
            const int a = m.corner(t, (i + 1) % 3);
            const int b = m.corner(t, (i + 2) % 3);
            if (!crossedInside(a, b)) return false;
            m.mark(t);
            addCrossing(a, b);
            current = t;
            edgeTriangle = t;
            edge = (i + 1) % 3;
            found = true;
            return true;
        };
        walkFan(current, v, [&](int t, int, int) { return test(t); });
        return found;
    }

    // Into the triangle across the edge, and out through another edge or
    // onto its third corner. false when there is none to enter.
    bool stepAcrossEdge(int& edgeTriangle, int& edge, int& v, int& current) {
        const int u = m.across(edgeTriangle, edge);
        if (u < 0 || m.isVisited(u)) return false;
        m.mark(u);
        const int s0 = m.corner(edgeTriangle, edge);
        const int n0 = m.corner(edgeTriangle, (edge + 1) % 3);
        int w = 0;
        while (w < 3 && (m.corner(u, w) == s0 || m.corner(u, w) == n0)) ++w;
        if (w >= 3) return false;
        const int third = m.corner(u, w);
        current = u;
        if (atVertex(third)) {
            v = third;
            add(v);
            return true;
        }
        const int exitFrom = crossedInside(n0, third) ? n0 : s0;
        addCrossing(exitFrom, third);
        const int a = m.cornerOf(u, exitFrom);
        edge = ((a + 1) % 3 == w) ? a : w;  // the edge of u joining the two
        edgeTriangle = u;
        v = -1;
        return true;
    }

    bool fanHasVisited(int start, int v) {
        return walkFan(start, v, [&](int t, int n, int) { return m.isVisited(t) || (n >= 0 && m.isVisited(n)); });
    }

    // Traces one string from edge e of triangle t into points.
    void trace(int t, int e) {
        points.clear();
        const int sv = m.corner(t, e);
        const int nv = m.corner(t, (e + 1) % 3);
        int v = -1;
        int current = t;
        // The start edge seen from outside: the first edge step enters t.
        int edgeTriangle = -1, edge = -1;
        if (!atVertex(sv) && !atVertex(nv)) {
            addCrossing(sv, nv);
        } else {
            v = atVertex(nv) ? nv : sv;
            add(v);
        }
        bool firstStep = true;
        for (;;) {
            bool stepped;
            if (v >= 0) {
                int et = -1, ee = -1;
                stepped = stepAlongVertexEdge(current, v);
                if (!stepped && stepAcrossFromVertex(current, v, et, ee)) {
                    stepped = true;
                    edgeTriangle = et;
                    edge = ee;
                    v = -1;
                }
                if (!stepped && firstStep && !fanHasVisited(current, v)) points.push_back(points.back());
            } else if (edgeTriangle < 0) {
                stepped = enterStart(t, e, v, current, edgeTriangle, edge);
            } else {
                stepped = stepAcrossEdge(edgeTriangle, edge, v, current);
            }
            firstStep = false;
            if (!stepped) break;
        }
        // Each step went in front of the string.
        std::reverse(points.begin(), points.end());
    }

    // The first step of a string starting on an edge: into its own triangle.
    bool enterStart(int t, int e, int& v, int& current, int& edgeTriangle, int& edge) {
        if (m.isVisited(t)) return false;
        m.mark(t);
        current = t;
        const int s0 = m.corner(t, e);
        const int n0 = m.corner(t, (e + 1) % 3);
        const int w = (e + 2) % 3;
        const int third = m.corner(t, w);
        if (atVertex(third)) {
            v = third;
            add(v);
            return true;
        }
        const int exitFrom = crossedInside(n0, third) ? n0 : s0;
        addCrossing(exitFrom, third);
        edge = exitFrom == n0 ? (e + 1) % 3 : w;
        edgeTriangle = t;
        return true;
    }
};

// The triangles a value may cut, found by the value instead of a scan of
// them all: the data range is cut into steps about twice as wide as a
// triangle's range on average, and each triangle listed under every step
// its range meets. A triangle that meets the value within the tolerance
// meets a step between those of value - tolerance and value + tolerance,
// so these steps' lists, merged in triangle order, hold every triangle the
// scan would have stopped at, in the same order. Flat triangles are never
// contoured and are left out.
class ValueSteps {
public:
    explicit ValueSteps(ContourTriangles& m) : m_(m) {
        const int count = m.count();
        double lowest = 0, highest = 0, spans = 0;
        int finite = 0;
        for (int t = 0; t < count; ++t) {
            if (m.flat[std::size_t(t)]) continue;
            const double lo = m.low[std::size_t(t)], hi = m.high[std::size_t(t)];
            if (!std::isfinite(lo) || !std::isfinite(hi)) continue;
            lowest = finite ? std::min(lowest, lo) : lo;
            highest = finite ? std::max(highest, hi) : hi;
            spans += hi - lo;
            ++finite;
        }
        m.wide.clear();
        m.byValue.clear();
        const double width = finite ? 2 * spans / finite : 0.0;
        steps_ = 1;
        if (width > 0.0 && std::isfinite(highest - lowest))
            steps_ = int(std::clamp((highest - lowest) / width, 1.0, double(std::max(count, 1))));
        lowest_ = lowest;
        scale_ = highest > lowest ? steps_ / (highest - lowest) : 0.0;
        m.byValueStart.assign(std::size_t(steps_) + 2, 0);
        auto range = [&](int t, int& first, int& last) {
            const double lo = m.low[std::size_t(t)], hi = m.high[std::size_t(t)];
            if (!std::isfinite(lo) || !std::isfinite(hi)) return false;
            first = step(lo);
            last = step(hi);
            return last - first <= kMostSteps;
        };
        for (int t = 0; t < count; ++t) {
            if (m.flat[std::size_t(t)]) continue;
            int first, last;
            if (!range(t, first, last)) continue;
            for (int b = first; b <= last; ++b) ++m.byValueStart[std::size_t(b) + 2];
        }
        for (std::size_t i = 1; i < m.byValueStart.size(); ++i) m.byValueStart[i] += m.byValueStart[i - 1];
        m.byValue.resize(std::size_t(m.byValueStart.back()));
        for (int t = 0; t < count; ++t) {
            if (m.flat[std::size_t(t)]) continue;
            int first, last;
            if (!range(t, first, last)) {
                m.wide.push_back(t);
                continue;
            }
            for (int b = first; b <= last; ++b) m.byValue[std::size_t(m.byValueStart[std::size_t(b) + 1]++)] = t;
        }
    }

    // The triangles for the value, in order, into c; some may still miss it.
    const ContourBuffer<std::int32_t>& near(double value, double tol, ContourBuffer<std::int32_t>& c) const {
        c.clear();
        const int first = step(value - tol), last = step(value + tol);
        for (int b = first; b <= last; ++b)
            c.insert(c.end(), m_.byValue.begin() + m_.byValueStart[std::size_t(b)],
                     m_.byValue.begin() + m_.byValueStart[std::size_t(b) + 1]);
        c.insert(c.end(), m_.wide.begin(), m_.wide.end());
        if (first != last || !m_.wide.empty()) {
            std::sort(c.begin(), c.end());
            c.erase(std::unique(c.begin(), c.end()), c.end());
        }
        return c;
    }

private:
    static constexpr int kMostSteps = 64;
    int step(double v) const {
        const double s = (v - lowest_) * scale_;
        if (!(s > 0.0)) return 0;  // NaN too
        return s >= steps_ - 1 ? steps_ - 1 : int(s);
    }
    ContourTriangles& m_;
    int steps_ = 1;
    double lowest_ = 0.0, scale_ = 0.0;
};

bool encloses(const ContourVertex& a, const ContourVertex& b, double value, double tol) {
    const double lo = std::min<double>(a.value, b.value), hi = std::max<double>(a.value, b.value);
    return lo - tol <= value && value <= hi + tol;
}

}  // namespace

// ---- Drawing strings --------------------------------------------------------------------------

namespace {

void drawPiece(const double* a, const double* b) {
    if (dxExporting) dxWriteLine(a[0], a[1], a[2], b[0], b[1], b[2]);
    vwMoveTo3D(a[0], a[1], a[2]);
    vwLineTo3D(b[0], b[1], b[2]);
}

}  // namespace

void cniDrawContourSpan(const ContourPoint& p0, const ContourPoint& p1, const ContourLevelState& s, bool polyline) {
    const ContourOptions& o = contourOptions;
    rdSetLineStyle(o.lineStyle.u.line.style, o.lineStyle.u.line.width + (o.currentBold ? 2 : 0));
    const double a[3] = {p0.x, p0.y, p0.z};
    const double b[3] = {p1.x, p1.y, p1.z};
    if (o.contouringMethod == 2 && std::hypot(p1.x - p0.x, p1.y - p0.y) >= s.splineStep) {
        const double tension = o.splineTension;
        double previous[3] = {a[0], a[1], a[2]};
        if (polyline) vwMoveTo3D(a[0], a[1], a[2]);
        for (int k = 1; k <= 10; ++k) {
            const double t = k / 10.0, t2 = t * t, t3 = t2 * t;
            const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
            const double p0v[3] = {p0.x, p0.y, p0.z}, t0v[3] = {p0.tx, p0.ty, p0.tz};
            const double p1v[3] = {p1.x, p1.y, p1.z}, t1v[3] = {p1.tx, p1.ty, p1.tz};
            double q[3];
            for (int c = 0; c < 3; ++c) {
                const double h = h00 * p0v[c] + h10 * t0v[c] + h01 * p1v[c] + h11 * t1v[c];
                q[c] = (1 - tension) * h + tension * ((1 - t) * p0v[c] + t * p1v[c]);
            }
            if (polyline) {
                if (dxExporting) dxWriteLine(previous[0], previous[1], previous[2], q[0], q[1], q[2]);
                vwLineTo3D(q[0], q[1], q[2]);
            } else {
                drawPiece(previous, q);
            }
            std::copy(q, q + 3, previous);
        }
    } else {
        drawPiece(a, b);
    }
    rdSetLineStyle(0, 1);
}

bool cniDrawContourString(std::vector<ContourPoint>& pts, const ContourLevelState& s, double value,
                          ContourLabel** labels, bool mesh) {
    const std::size_t n = pts.size();
    if (n < 2) return true;
    const ContourOptions& o = contourOptions;
    const bool labelled = s.currentLabelled != 0;
    double length = 0.0;
    if (labelled || o.contouringMethod == 2) {
        for (std::size_t i = 0; i + 1 < n; ++i) length += std::hypot(pts[i + 1].x - pts[i].x, pts[i + 1].y - pts[i].y);
        auto chord = [&](std::size_t i, double* c) {  // from point i to i + 1
            c[0] = pts[i + 1].x - pts[i].x;
            c[1] = pts[i + 1].y - pts[i].y;
            c[2] = pts[i + 1].z - pts[i].z;
        };
        for (std::size_t i = 1; i + 1 < n; ++i) {
            double c0[3], c1[3];
            chord(i - 1, c0);
            chord(i, c1);
            pts[i].tx = (c0[0] + c1[0]) / 2;
            pts[i].ty = (c0[1] + c1[1]) / 2;
            pts[i].tz = (c0[2] + c1[2]) / 2;
        }
        double first[3], last[3];
        chord(0, first);
        chord(n - 2, last);
        const bool open = std::fabs(pts[0].x - pts[n - 1].x) >= gmTolerance || std::fabs(pts[0].y - pts[n - 1].y) >= gmTolerance;
        if (open) {
            pts[0].tx = first[0], pts[0].ty = first[1], pts[0].tz = first[2];
            pts[n - 1].tx = last[0], pts[n - 1].ty = last[1], pts[n - 1].tz = last[2];
        } else {
            const double mean[3] = {(first[0] + last[0]) / 2, (first[1] + last[1]) / 2, (first[2] + last[2]) / 2};
            pts[0].tx = pts[n - 1].tx = mean[0];
            pts[0].ty = pts[n - 1].ty = mean[1];
            pts[0].tz = pts[n - 1].tz = mean[2];
        }
    }
    double spacing = o.labelSpacing, nextLabel = 0.0;
    if (labelled) {
        if (!(spacing > 0.0) || spacing > length) {
            spacing = length;
            nextLabel = length / 2;
        } else {
            const double count = std::floor(length / spacing) + 1;
            spacing = length / count;
            nextLabel = spacing / 2;
        }
    }
    double running = 0.0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        cniDrawContourSpan(pts[i], pts[i + 1], s, mesh);
        if (!labelled) continue;
        running += std::hypot(pts[i + 1].x - pts[i].x, pts[i + 1].y - pts[i].y);
        if (running >= nextLabel) {
            ContourLabel* label = new (std::nothrow) ContourLabel{nullptr, (pts[i].x + pts[i + 1].x) / 2,
                                                                  (pts[i].y + pts[i + 1].y) / 2,
                                                                  (pts[i].z + pts[i + 1].z) / 2, value};
            if (!label) {
                gnOutOfMemory(mesh ? "mcDrawContourString" : "cniDrawContourString");
                return false;
            }
            if (mesh)
                mcInsertContourLabel(label, labels);
            else
                cnInsertContourLabel(label, labels);
            nextLabel += spacing > 0.0 ? spacing : 1e300;
        }
    }
    return true;
}

namespace {

// One worker's tracing: its own marks and candidate list.
struct TraceWork {
    ContourBuffer<std::uint32_t> visited;
    ContourBuffer<std::int32_t> candidates;
    std::uint32_t generation = 0;
};

using TracedStrings = std::vector<std::vector<ContourPoint>>;

// Every string of one value, in the order the drawing takes them: from the
// boundary first, so that open ones run end to end, then the rest. Reads
// the triangles and the level state only.
void traceValue(ContourTriangles& triangles, const ContourLevelState& s, const ValueSteps& steps, TraceWork& work,
                double value, TracedStrings* out) {
    Walked m{triangles, work.visited, work.generation};
    m.nextValue();
    work.generation = m.generation;
    Tracer tracer{m, s, value, {}};
    const float* low = triangles.low.data();
    const float* high = triangles.high.data();
    const std::uint8_t* flat = triangles.flat.data();
    const double tol = s.tolerance;
    for (const int t : triangles.open) {
        if (value < low[t] - tol || value > high[t] + tol) continue;  // no edge can enclose it
        if (m.isVisited(t) || flat[t]) continue;
        for (int e = 0; e < 3; ++e) {
            if (m.across(t, e) >= 0) continue;
            if (encloses(m.vertex(m.corner(t, e)), m.vertex(m.corner(t, (e + 1) % 3)), value, tol)) {
                tracer.trace(t, e);
                out->push_back(tracer.points);
            }
            break;
        }
    }
    for (const int t : steps.near(value, tol, work.candidates)) {
        if (value < low[t] - tol || value > high[t] + tol) continue;
        if (m.isVisited(t) || flat[t]) continue;
        for (int e = 0; e < 3; ++e)
            if (encloses(m.vertex(m.corner(t, e)), m.vertex(m.corner(t, (e + 1) % 3)), value, tol)) {
                tracer.trace(t, e);
                out->push_back(tracer.points);
                break;
            }
    }
}

}  // namespace

void cniBuildContourStrings(ContourTriangles& triangles, ContourLevelState& s, const ContourWalk& w,
                            ContourLabel** labels, bool mesh, BYTE* interrupted) {
    if (*interrupted) return;
    // The values are independent: each is traced on a worker with marks of
    // its own, and this thread then draws them in the walk's order, setting
    // the colours and labels as the walk goes. Which worker traced a value
    // changes nothing of its strings.
    const std::vector<double> values = cniWalkValues(w, s.dataMin);
    const ValueSteps steps(triangles);
    const int count = static_cast<int>(values.size());
    const int workers = std::max(1, std::min(gnThreadCount(), count));
    std::vector<TraceWork> work(static_cast<std::size_t>(workers));
    std::vector<TracedStrings> traced(values.size());
    work[0].visited.swap(triangles.visited);
    try {
        for (std::size_t k = 1; k < work.size(); ++k) work[k].visited.assign(work[0].visited.size(), 0);
    } catch (const std::bad_alloc&) {
        work.resize(1);
    }
    const ContourLevelState& level = s;
    const GnParallelResult result = gnRunParallel(
        count, 1, static_cast<int>(work.size()),
        [&](int worker, int begin, int end) {
            try {
                for (int i = begin; i < end; ++i)
                    traceValue(triangles, level, steps, work[std::size_t(worker)], values[std::size_t(i)],
                               &traced[std::size_t(i)]);
            } catch (const std::bad_alloc&) {
                return false;
            }
            return true;
        },
        [](double) { return rdCheckAbort() == 0; });
    triangles.visited.swap(work[0].visited);
    if (result == GnParallelResult::failed) throw std::bad_alloc();
    // Escape while tracing, or before the first value is drawn (a short
    // run may finish before it is asked): nothing drawn, no label made.
    if (result == GnParallelResult::stopped || rdCheckAbort()) {
        *interrupted = 1;
        return;
    }
    double value;
    BYTE done;
    w.first(&value, s.dataMin, &done);
    for (std::size_t i = 0; !done && !*interrupted && i < traced.size(); ++i) {
        for (std::vector<ContourPoint>& points : traced[i]) cniDrawContourString(points, s, value, labels, mesh);
        w.next(&value, &done);
        if (rdCheckAbort()) *interrupted = 1;
    }
}

namespace {

double centroidDepth(const TinTriangle* t) {
    double p[3] = {0, 0, 0};
    for (const TinVertex* v : t->corners) {
        p[0] += v->x / 3;
        p[1] += v->y / 3;
        p[2] += v->z / 3;
    }
    vwTransformPoint(p);
    return p[2];
}

}  // namespace

void cnDisplayAllContours(Tin* tin, BYTE* interrupted) {
    *interrupted = 0;
    if (!tin) return;
    double maximum = -1e37, minimum = 1e37;
    fnGetActiveScalarRange(&maximum, &minimum, 0);
    cnInitContourIntervals(maximum, minimum);
    rdSetColor(contourDrawColor);
    const ContourOptions& o = contourOptions;
    if (o.contouringMethod == 1) {
        std::vector<std::pair<double, const TinTriangle*>> order;
        try {
            for (const TinTriangle* t = tin->triangles.first; t; t = t->next)
                if (t->visible && t->corners[0] && t->corners[1] && t->corners[2]) order.push_back({centroidDepth(t), t});
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("cnDisplayAllContours");
            rdSetColor(1);
            return;
        }
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : order) {
            cnContourTriangle(entry.second, contourDrawColor);
            if (rdCheckAbort()) {
                *interrupted = 1;
                break;
            }
        }
    } else if ((o.contouringMethod == 0 && o.labelContours && !tin->contoursCurrent) || o.contouringMethod == 2) {
        if (o.contouringMethod == 2) cnLevels.suppressLabels = tin->contoursCurrent;
        try {
            if (!tin->triangles.first) {
                tkBeep();
            } else {
                ContourTrianglesLease lease;
                cniTinTriangles(tin->triangles.first, std::size_t(std::max(tin->triangles.count, 0)), lease.get());
                cniBuildContourStrings(lease.get(), cnLevels, cniTinWalk(contourDrawColor), &tin->contourLabels,
                                       false, interrupted);
            }
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("cniNewContour");
            *interrupted = 1;
        }
        if (!*interrupted) tin->contoursCurrent = 1;
    } else {
        for (const TinTriangle* t = tin->triangles.first; t; t = t->next) {
            cnContourTriangle(t, contourDrawColor);
            if (rdCheckAbort()) {
                *interrupted = 1;
                break;
            }
        }
    }
    rdSetColor(1);
}
