// Voronoi cell volumes of the vertices of a Delaunay tetrahedralisation,
// clipped at the bounding window of 3D natural neighbour interpolation.
//
// Every sum is formed about the vertex whose cell is measured: with map
// coordinates (an offset of 10^5 or 10^6) sums about the origin lose most
// of their digits to cancellation.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "foundation/geom2d.h"
#include "data/mesh/tetrageom.h"
#include "work/interp/frame/interpolate.h"
#include "work/interp/natnb/natnb.h"
#include "work/interp/natnb/nb3d_internal.h"
#include "foundation/messages.h"

namespace {

struct P3 {
    double x, y, z;
};

P3 sub(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 add(P3 a, P3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
P3 scale(P3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
P3 cross(P3 a, P3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double norm(P3 a) { return std::sqrt(dot(a, a)); }

P3 centreOf(const Tetra* t, const TinVertex* v) {
    return {t->centerX - v->x, t->centerY - v->y, t->centerZ - v->z};
}

bool centreInWindow(const Tetra* t) {
    return t->centerX >= nbWindow.xmin && t->centerX <= nbWindow.xmax && t->centerY >= nbWindow.ymin &&
           t->centerY <= nbWindow.ymax && t->centerZ >= nbWindow.zmin && t->centerZ <= nbWindow.zmax;
}

using Polygon = std::vector<P3>;

// The cell being clipped: convex, its faces as vertex rings in a common
// turn, the kept side of every cut holding the origin (the vertex).
struct Cell {
    std::vector<Polygon> faces;
    std::vector<Polygon> kept;
    std::vector<P3> onPlane;
    Polygon scratch;
};

Cell windowCell;
Cell scratchCell;

// The distinct neighbours of a vertex, reached through its tetrahedra.
std::vector<TinVertex*> neighbours;

void collectNeighbours(TinVertex* v) {
    neighbours.clear();
    const int stamp = nbNextVertexFlag();
    inVisitStamp(v) = stamp;
    for (const TetraVertexLink* link = v->tetrahedra; link; link = link->next)
        for (TinVertex* w : link->tetra->vertices)
            if (inVisitStamp(w) != stamp) {
                inVisitStamp(w) = stamp;
                neighbours.push_back(w);
            }
}

// A box as a cell, its faces turning counter-clockwise seen from outside.
void startWithBox(Cell& cell, double x0, double x1, double y0, double y1, double z0, double z1) {
    const P3 c[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                     {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    static const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                    {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    cell.faces.resize(6);
    for (int f = 0; f < 6; ++f) {
        cell.faces[static_cast<std::size_t>(f)].clear();
        for (int k : quads[f]) cell.faces[static_cast<std::size_t>(f)].push_back(c[k]);
    }
}

void startWithWindow(const TinVertex* v) {
    startWithBox(windowCell, nbWindow.xmin - v->x, nbWindow.xmax - v->x, nbWindow.ymin - v->y, nbWindow.ymax - v->y,
                 nbWindow.zmin - v->z, nbWindow.zmax - v->z);
}

// Keeps the part of the cell where n.p <= d (n a unit vector); the cut
// becomes a new face, turning counter-clockwise about n like the others seen
// from outside. eps decides which corners lie in the plane.
void clipCell(Cell& cell, P3 n, double d, double eps) {
    bool cuts = false;
    for (const Polygon& f : cell.faces) {
        for (const P3& p : f)
            if (dot(n, p) - d > eps) {
                cuts = true;
                break;
            }
        if (cuts) break;
    }
    if (!cuts) return;
    cell.kept.clear();
    cell.onPlane.clear();
    for (const Polygon& f : cell.faces) {
        Polygon& out = cell.scratch;
        out.clear();
        const std::size_t m = f.size();
        for (std::size_t i = 0; i < m; ++i) {
            const P3& a = f[i];
            const P3& b = f[(i + 1) % m];
            const double sa = dot(n, a) - d, sb = dot(n, b) - d;
            if (sa <= eps) {
                out.push_back(a);
                if (sa >= -eps) cell.onPlane.push_back(a);
            }
            if ((sa < -eps && sb > eps) || (sa > eps && sb < -eps)) {
                const P3 q = add(a, scale(sub(b, a), sa / (sa - sb)));
                out.push_back(q);
                cell.onPlane.push_back(q);
            }
        }
        if (out.size() >= 3) cell.kept.push_back(out);
    }
    // The cut face: the corners in the plane, in turn about their centre.
    std::vector<P3>& q = cell.onPlane;
    Polygon cap;
    for (const P3& p : q) {
        bool seen = false;
        for (const P3& r : cap)
            if (std::fabs(p.x - r.x) <= eps && std::fabs(p.y - r.y) <= eps && std::fabs(p.z - r.z) <= eps) {
                seen = true;
                break;
            }
        if (!seen) cap.push_back(p);
    }
    if (cap.size() >= 3) {
        P3 centre{0, 0, 0};
        for (const P3& p : cap) centre = add(centre, p);
        centre = scale(centre, 1.0 / static_cast<double>(cap.size()));
        P3 e1 = std::fabs(n.x) < 0.9 ? cross(n, P3{1, 0, 0}) : cross(n, P3{0, 1, 0});
        e1 = scale(e1, 1.0 / norm(e1));
        const P3 e2 = cross(n, e1);
        std::sort(cap.begin(), cap.end(), [&](const P3& a, const P3& b) {
            const P3 da = sub(a, centre), db = sub(b, centre);
            return std::atan2(dot(da, e2), dot(da, e1)) < std::atan2(dot(db, e2), dot(db, e1));
        });
        cell.kept.push_back(cap);
    }
    cell.faces.swap(cell.kept);
}

// The volume of the convex cell: each face gives its signed distance from
// the origin times its area, over 3.
double cellVolume(const Cell& cell) {
    double volume = 0.0;
    for (const Polygon& f : cell.faces) {
        P3 area{0, 0, 0};
        const std::size_t m = f.size();
        for (std::size_t i = 1; i + 1 < m; ++i) area = add(area, cross(sub(f[i], f[0]), sub(f[i + 1], f[0])));
        volume += dot(area, f[0]) * 0.5;
    }
    return std::max(volume / 3.0, 0.0);
}

// Keeps the part of the cell closer to site a than to site b (both relative
// to the origin).
void clipCloser(Cell& cell, P3 a, P3 b, double eps) {
    P3 n = sub(b, a);
    const double length = norm(n);
    if (!(length > 0.0)) return;
    n = scale(n, 1.0 / length);
    clipCell(cell, n, dot(n, scale(add(a, b), 0.5)), eps);
}

}  // namespace

double nbiSignedTetraVolume(const double a[3], const double b[3], const double c[3], const double d[3]) {
    const P3 u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const P3 v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const P3 w{d[0] - a[0], d[1] - a[1], d[2] - a[2]};
    return dot(u, cross(v, w)) / 6.0;
}

bool nbiIsVertexOnTetraHull(const TinVertex* vertex) {
    // Link k of a tetrahedron belongs to its vertex k: every face but face k
    // passes through the vertex.
    for (const TetraVertexLink* link = vertex->tetrahedra; link; link = link->next) {
        const Tetra* t = link->tetra;
        const std::ptrdiff_t k = link - t->vertexLinks;
        for (int f = 0; f < 4; ++f)
            if (f != k && !t->neighbors[f]) return true;
    }
    return false;
}

bool nbiComputeInteriorSurfaceArea(Tetra* tetra, TinVertex* v, TinVertex* w, const double u[3], double* area) {
    *area = 0.0;
    P3 sum{0, 0, 0};
    Tetra* t = tetra;
    P3 c = centreOf(t, v);
    // A ring has as many tetrahedra as the edge's vertices have in common;
    // the bound only stops a damaged structure from looping.
    for (int step = 0; step < 100000; ++step) {
        Tetra* next = taGetNeighborAroundEdge(t, v, w);
        if (!next) return false;
        const P3 cn = centreOf(next, v);
        if (std::fabs(cn.x - c.x) >= gmTolerance || std::fabs(cn.y - c.y) >= gmTolerance ||
            std::fabs(cn.z - c.z) >= gmTolerance)
            sum = add(sum, cross(c, cn));
        if (next == tetra) {
            *area = 0.5 * std::fabs(dot(sum, P3{u[0], u[1], u[2]}));
            return true;
        }
        t = next;
        c = cn;
    }
    return false;
}

bool nbiVolumeRingOpen = false;
const char* const nbiOpenRingMessage =
    "The tetrahedra around a scatter point do not close: natural neighbor volumes cannot be computed.";

double nbiClosedVoronoiVolume(TinVertex* v) {
    const int stamp = nbNextVertexFlag();
    inVisitStamp(v) = stamp;
    double sum = 0.0;
    for (const TetraVertexLink* link = v->tetrahedra; link; link = link->next) {
        Tetra* t = link->tetra;
        for (TinVertex* w : t->vertices) {
            if (inVisitStamp(w) == stamp) continue;
            inVisitStamp(w) = stamp;
            P3 d{w->x - v->x, w->y - v->y, w->z - v->z};
            const double length = norm(d);
            if (!(length > 0.0)) continue;
            d = scale(d, 1.0 / length);
            const double u[3] = {d.x, d.y, d.z};
            double area = 0.0;
            // An open ring adds nothing; the caller hears of it through the flag.
            if (!nbiComputeInteriorSurfaceArea(t, v, w, u, &area)) nbiVolumeRingOpen = true;
            sum += dot(centreOf(t, v), d) * area;
        }
    }
    return sum / 3.0;
}

double nbBoundaryVoronoiVolume(TinVertex* v) {
    collectNeighbours(v);
    startWithWindow(v);
    const double dx = nbWindow.xmax - nbWindow.xmin, dy = nbWindow.ymax - nbWindow.ymin,
                 dz = nbWindow.zmax - nbWindow.zmin;
    const double eps = 1e-12 * std::sqrt(dx * dx + dy * dy + dz * dz);
    for (const TinVertex* w : neighbours) {
        const P3 d{w->x - v->x, w->y - v->y, w->z - v->z};
        const double length = norm(d);
        if (!(length > 0.0)) continue;
        clipCell(windowCell, scale(d, 1.0 / length), 0.5 * length, eps);
        if (windowCell.faces.empty()) return 0.0;
    }
    return cellVolume(windowCell);
}

bool nbiVolumeOutOfMemory = false;

double nbiComputeVoronoiVolume(TinVertex* v) {
    if (!v->tetrahedra) return 0.0;
    // Closed: no hull face through the vertex (link k of a tetrahedron is
    // its vertex k, on every face but face k) and every corner of the cell
    // in the window.
    bool closed = true;
    for (const TetraVertexLink* link = v->tetrahedra; closed && link; link = link->next) {
        const Tetra* t = link->tetra;
        const std::ptrdiff_t k = link - t->vertexLinks;
        for (int f = 0; f < 4; ++f)
            if (f != k && !t->neighbors[f]) closed = false;
        closed = closed && centreInWindow(t);
    }
    if (closed) return nbiClosedVoronoiVolume(v);
    try {
        return nbBoundaryVoronoiVolume(v);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("nbBoundaryVoronoiVolume");
        nbiVolumeOutOfMemory = true;
        return 0.0;
    }
}

double nbiStolenVolumes(double px, double py, double pz, const std::vector<TinVertex*>& around, double reach,
                        std::vector<double>* stolen) {
    stolen->assign(around.size(), 0.0);
    std::vector<P3> sites;
    for (const TinVertex* w : around) sites.push_back({w->x - px, w->y - py, w->z - pz});
    const P3 origin{0, 0, 0};
    for (int attempt = 0; attempt < 8; ++attempt, reach *= 4.0) {
        const double eps = 1e-12 * reach;
        startWithBox(windowCell, -reach, reach, -reach, reach, -reach, reach);
        for (const P3& w : sites) clipCloser(windowCell, origin, w, eps);
        // A corner left on the box: the box, not the neighbours, bounds the cell.
        bool boxed = false;
        for (const Polygon& f : windowCell.faces)
            for (const P3& p : f)
                boxed = boxed || std::fabs(p.x) > 0.999 * reach || std::fabs(p.y) > 0.999 * reach ||
                        std::fabs(p.z) > 0.999 * reach;
        if (boxed) continue;
        const double own = cellVolume(windowCell);
        for (std::size_t k = 0; k < sites.size(); ++k) {
            scratchCell.faces = windowCell.faces;
            for (std::size_t j = 0; j < sites.size() && !scratchCell.faces.empty(); ++j)
                if (j != k) clipCloser(scratchCell, sites[k], sites[j], eps);
            (*stolen)[k] = scratchCell.faces.empty() ? 0.0 : cellVolume(scratchCell);
        }
        return own;
    }
    return 0.0;
}
