// All contours of a TIN: colour fill in depth order, triangle by triangle
// lines, or whole contour strings traced across the triangles so that they
// can be drawn as curves and labelled at regular distances along them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "datasets/values.h"
#include "display/contour/contour.h"
#include "display/contour/contour_internal.h"
#include "display/contour_options.h"
#include "foundation/geom2d.h"
#include "foundation/tinlocate.h"
#include "media/dxf_color.h"
#include "media/dxf_export.h"
#include "render/style/draw_calls.h"
#include "render/render_hooks.h"
#include "render/view/view.h"
#include "tin/tin.h"
#include "toolkit/services/messages.h"

namespace {

// The triangles of one TIN with, for each edge, the triangle across it,
// and the visited marks of the value being traced (a mark equal to the
// current generation means visited, so no clearing between values).
struct TinMesh {
    std::vector<TinTriangle*> triangles;
    std::vector<std::int32_t> across;  // 3 per triangle, -1 on the boundary
    std::vector<std::uint32_t> visited;
    std::vector<std::uint8_t> flat;
    std::vector<float> low, high;  // each triangle's value range, to skip those a value misses
    std::uint32_t generation = 0;

    bool isVisited(int t) const { return visited[t] == generation; }
    void mark(int t) { visited[t] = generation; }
    void nextValue() { ++generation; }
    double value(int t, int corner) const { return triangles[t]->corners[corner]->value; }
    int cornerOf(int t, const TinVertex* v) const {
        for (int k = 0; k < 3; ++k)
            if (triangles[t]->corners[k] == v) return k;
        return -1;
    }
};

// meshTolerance: flatness by the value span against it (meshes), else by
// the scene's flatness tolerance (TINs).
bool buildMesh(TinTriangle* first, TinMesh& m, double meshTolerance) {
    for (TinTriangle* t = first; t; t = t->next)
        if (t->corners[0] && t->corners[1] && t->corners[2]) m.triangles.push_back(t);
    const std::size_t n = m.triangles.size();
    struct EdgeKey {
        const TinVertex* low;
        const TinVertex* high;
        std::int32_t slot;  // triangle * 3 + edge
    };
    std::vector<EdgeKey> edges;
    edges.reserve(n * 3);
    for (std::size_t i = 0; i < n; ++i)
        for (int e = 0; e < 3; ++e) {
            const TinVertex* a = m.triangles[i]->corners[e];
            const TinVertex* b = m.triangles[i]->corners[(e + 1) % 3];
            edges.push_back({std::min(a, b, std::less<>()), std::max(a, b, std::less<>()), std::int32_t(i * 3 + e)});
        }
    std::sort(edges.begin(), edges.end(), [](const EdgeKey& a, const EdgeKey& b) {
        if (a.low != b.low) return std::less<>()(a.low, b.low);
        return std::less<>()(a.high, b.high);
    });
    m.across.assign(n * 3, -1);
    for (std::size_t i = 0; i + 1 < edges.size(); ++i)
        if (edges[i].low == edges[i + 1].low && edges[i].high == edges[i + 1].high) {
            m.across[edges[i].slot] = edges[i + 1].slot / 3;
            m.across[edges[i + 1].slot] = edges[i].slot / 3;
            ++i;
        }
    m.visited.assign(n, 0);
    m.flat.resize(n);
    m.low.resize(n);
    m.high.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const TinTriangle* tr = m.triangles[i];
        m.low[i] = std::min({tr->corners[0]->value, tr->corners[1]->value, tr->corners[2]->value});
        m.high[i] = std::max({tr->corners[0]->value, tr->corners[1]->value, tr->corners[2]->value});
        if (meshTolerance > 0.0) {
            const TinTriangle* t = m.triangles[i];
            const double hi = std::max({t->corners[0]->value, t->corners[1]->value, t->corners[2]->value});
            const double lo = std::min({t->corners[0]->value, t->corners[1]->value, t->corners[2]->value});
            m.flat[i] = hi - lo < meshTolerance;
        } else {
            m.flat[i] = gmTriangleValuesEqual(m.triangles[i]);
        }
    }
    return true;
}

struct Tracer {
    TinMesh& m;
    const ContourLevelState& s;
    double value;
    std::vector<ContourPoint> points;  // traced order; the string runs backwards

    bool at(double v) const { return std::fabs(v - value) < s.tolerance; }
    void add(const TinVertex* v) { points.push_back({v->x, v->y, v->z, 0, 0, 0, nullptr}); }
    void addCrossing(const TinVertex* a, const TinVertex* b) {
        double t = (value - a->value) / (double(b->value) - a->value);
        if (!(t >= 0.0)) t = 0.0;
        if (t > 1.0) t = 1.0;
        points.push_back({a->x + t * (b->x - a->x), a->y + t * (b->y - a->y), a->z + t * (b->z - a->z), 0, 0, 0,
                          nullptr});
    }
    bool crossedInside(const TinVertex* a, const TinVertex* b) const {
        const double t = (value - a->value) / (double(b->value) - a->value);
        return t > 0.0 && t < 1.0;
    }

    // The fan about vertex v from triangle start: first across the edges
    // that end at v, then (after reaching the boundary) from the start
    // across the edges that begin at it. fn(triangle, neighbour, corner of
    // the shared edge other than v) returns true to stop the walk.
    template <class Fn>
    bool walkFan(int start, const TinVertex* v, Fn fn) {
        int t = start;
        for (std::size_t guard = 0; guard <= m.triangles.size(); ++guard) {
            const int i = m.cornerOf(t, v);
            if (i < 0) return false;
            const int edge = (i + 2) % 3;  // runs from the corner before v to v
            const int n = m.across[t * 3 + edge];
            if (fn(t, n, m.triangles[t]->corners[edge])) return true;
            if (n < 0) break;
            if (n == start) return false;
            t = n;
        }
        t = start;
        for (std::size_t guard = 0; guard <= m.triangles.size(); ++guard) {
            const int i = m.cornerOf(t, v);
            if (i < 0) return false;
            const int n = m.across[t * 3 + i];  // runs from v to the corner after it
            if (fn(t, n, m.triangles[t]->corners[(i + 1) % 3])) return true;
            if (n < 0 || n == start) return false;
            t = n;
        }
        return false;
    }

    // Along an edge from v to a corner at the value.
    bool stepAlongVertexEdge(int& current, const TinVertex*& v) {
        const TinVertex* to = nullptr;
        int into = -1;
        walkFan(current, v, [&](int t, int n, const TinVertex* other) {
            if (!other || !at(other->value)) return false;
            const bool fresh = !m.isVisited(t) || (n >= 0 && !m.isVisited(n));
            if (!fresh) return false;
            if (m.flat[t] && (n < 0 || m.flat[n])) return false;
            m.mark(t);
            if (n >= 0) m.mark(n);
            to = other;
            into = t;
            return true;
        });
        if (!to) return false;
        v = to;
        current = into;
        add(v);
        return true;
    }

    // Across a fan triangle whose far edge the value crosses.
    bool stepAcrossFromVertex(int& current, const TinVertex* v, int& edgeTriangle, int& edge) {
        bool found = false;
        auto test = [&](int t) {
            if (t < 0 || m.isVisited(t)) return false;
            const int i = m.cornerOf(t, v);
            const TinVertex* a = m.triangles[t]->corners[(i + 1) % 3];
            const TinVertex* b = m.triangles[t]->corners[(i + 2) % 3];
            if (!crossedInside(a, b)) return false;
            m.mark(t);
            addCrossing(a, b);
            current = t;
            edgeTriangle = t;
            edge = (i + 1) % 3;
            found = true;
            return true;
        };
        walkFan(current, v, [&](int t, int, const TinVertex*) { return test(t); });
        return found;
    }

    // Into the triangle across the edge, and out through another edge or
    // onto its third corner. false when there is none to enter.
    bool stepAcrossEdge(int& edgeTriangle, int& edge, const TinVertex*& v, int& current) {
        const int u = m.across[edgeTriangle * 3 + edge];
        if (u < 0 || m.isVisited(u)) return false;
        m.mark(u);
        const TinVertex* s0 = m.triangles[edgeTriangle]->corners[edge];
        const TinVertex* n0 = m.triangles[edgeTriangle]->corners[(edge + 1) % 3];
        int w = 0;
        while (w < 3 && (m.triangles[u]->corners[w] == s0 || m.triangles[u]->corners[w] == n0)) ++w;
        if (w >= 3) return false;
        const TinVertex* third = m.triangles[u]->corners[w];
        current = u;
        if (at(third->value)) {
            v = third;
            add(v);
            return true;
        }
        const TinVertex* exitFrom = crossedInside(n0, third) ? n0 : s0;
        addCrossing(exitFrom, third);
        const int a = m.cornerOf(u, exitFrom);
        edge = ((a + 1) % 3 == w) ? a : w;  // the edge of u joining the two
        edgeTriangle = u;
        v = nullptr;
        return true;
    }

    bool fanHasVisited(int start, const TinVertex* v) {
        return walkFan(start, v, [&](int t, int n, const TinVertex*) {
            return m.isVisited(t) || (n >= 0 && m.isVisited(n));
        });
    }

    // Traces one string from edge e of triangle t into points.
    void trace(int t, int e) {
        points.clear();
        const TinVertex* sv = m.triangles[t]->corners[e];
        const TinVertex* nv = m.triangles[t]->corners[(e + 1) % 3];
        const TinVertex* v = nullptr;
        int current = t;
        // The start edge seen from outside: the first edge step enters t.
        int edgeTriangle = -1, edge = -1;
        if (!at(sv->value) && !at(nv->value)) {
            addCrossing(sv, nv);
        } else {
            v = at(nv->value) ? nv : sv;
            add(v);
        }
        bool firstStep = true;
        for (;;) {
            bool stepped;
            if (v) {
                int et = -1, ee = -1;
                stepped = stepAlongVertexEdge(current, v);
                if (!stepped && stepAcrossFromVertex(current, v, et, ee)) {
                    stepped = true;
                    edgeTriangle = et;
                    edge = ee;
                    v = nullptr;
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
    bool enterStart(int t, int e, const TinVertex*& v, int& current, int& edgeTriangle, int& edge) {
        if (m.isVisited(t)) return false;
        m.mark(t);
        current = t;
        const TinVertex* s0 = m.triangles[t]->corners[e];
        const TinVertex* n0 = m.triangles[t]->corners[(e + 1) % 3];
        const int w = (e + 2) % 3;
        const TinVertex* third = m.triangles[t]->corners[w];
        if (at(third->value)) {
            v = third;
            add(v);
            return true;
        }
        const TinVertex* exitFrom = crossedInside(n0, third) ? n0 : s0;
        addCrossing(exitFrom, third);
        edge = exitFrom == n0 ? (e + 1) % 3 : w;
        edgeTriangle = t;
        return true;
    }
};

bool encloses(const TinVertex* a, const TinVertex* b, double value, double tol) {
    const double lo = std::min<double>(a->value, b->value), hi = std::max<double>(a->value, b->value);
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

void cniBuildContourStrings(TinTriangle* first, ContourLevelState& s, const ContourWalk& w, ContourLabel** labels,
                            bool mesh, BYTE* interrupted) {
    if (!first) {
        tkBeep();
        return;
    }
    TinMesh m;
    buildMesh(first, m, mesh ? s.tolerance : 0.0);
    Tracer tracer{m, s, 0.0, {}};
    double value;
    BYTE done;
    w.first(&value, s.dataMin, &done);
    const int count = int(m.triangles.size());
    while (!done && !*interrupted) {
        m.nextValue();
        tracer.value = value;
        const double tol = s.tolerance;
        // Strings from the boundary first, so that open ones run end to end.
        for (int t = 0; t < count; ++t) {
            if (value < m.low[t] - tol || value > m.high[t] + tol) continue;  // no edge can enclose it
            if (m.isVisited(t) || m.flat[t]) continue;
            for (int e = 0; e < 3; ++e) {
                if (m.across[t * 3 + e] >= 0) continue;
                const TinTriangle* tr = m.triangles[t];
                if (encloses(tr->corners[e], tr->corners[(e + 1) % 3], value, tol)) {
                    tracer.trace(t, e);
                    cniDrawContourString(tracer.points, s, value, labels, mesh);
                }
                break;
            }
        }
        for (int t = 0; t < count; ++t) {
            if (value < m.low[t] - tol || value > m.high[t] + tol) continue;
            if (m.isVisited(t) || m.flat[t]) continue;
            const TinTriangle* tr = m.triangles[t];
            for (int e = 0; e < 3; ++e)
                if (encloses(tr->corners[e], tr->corners[(e + 1) % 3], value, tol)) {
                    tracer.trace(t, e);
                    cniDrawContourString(tracer.points, s, value, labels, mesh);
                    break;
                }
        }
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
            cniBuildContourStrings(tin->triangles.first, cnLevels, cniTinWalk(contourDrawColor), &tin->contourLabels,
                                   false, interrupted);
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
