// 3D natural neighbour interpolation over the Delaunay tetrahedralisation
// of the scatter points: the set-up (tetrahedralisation, window, Voronoi
// volumes, nodal functions, corner pseudo-points), the evaluation in Watson
// mode and in insertion mode (inside and outside the hull) and the end of a
// run. Evaluations leave the tetrahedralisation as they found it.
//
// Geometry of an evaluation is computed relative to the query point, so
// data far from the origin keep their digits.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "foundation/geom2d.h"
#include "data/mesh/tetrageom.h"
#include "data/interp/frame/interp_options.h"
#include "work/interp/frame/interpolate_internal.h"
#include "work/interp/natnb/natnb.h"
#include "work/interp/natnb/nb3d_internal.h"
#include "work/mesh/tetra/tetrahedralize.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

// A face of a temporary insertion's cavity: the cavity tetrahedron and its
// face, and the tetrahedron across it (null on the hull) with its face.
struct CavityFace {
    Tetra* inside;
    Tetra* outside;
    int outsideFace;
    TinVertex* a;
    TinVertex* b;
    TinVertex* c;
};

struct OpenFace {
    const TinVertex* x;
    const TinVertex* y;
    Tetra* tetra;
    int face;
};

struct Nb3DState {
    std::vector<Tetra*> cavity;
    int capacity = 100;
    std::vector<CavityFace> faces;
    std::vector<Tetra*> made;
    std::vector<OpenFace> open;
    std::vector<TinVertex*> around;   // distinct neighbours of an evaluation
    std::vector<double> weights;
    std::vector<NbRawWeight> raw;
    std::vector<ClosestVertex> list;
    TinVertex* corners[8] = {};
    Tetra* last = nullptr;
    bool watsonWarned = false;
    bool failed = false;  // the last evaluation lost a volume to memory
    // The last evaluation's point outside the hull could not be joined to
    // the tetrahedra (no hull face of the walk's last one sees it).
    bool outsideNotJoined = false;
    bool insertion = false;  // the mode of the running set-up
    double jitterX = 0.0, jitterY = 0.0, jitterZ = 0.0;
    double queryX = 0.0, queryY = 0.0, queryZ = 0.0;
    TinVertex temporary{};
    VertexList repeated{};  // points that repeat another, out of the list for the run
    double tolerance = 1e-9;  // gmTolerance while a set-up or an evaluation of this run works
};

Nb3DState S;

constexpr const char* kProgressTitle = "Initializing natural neighbor interpolation...";
constexpr const char* kOutsideNotJoined =
    "A point outside the scatter points could not be joined to their tetrahedra: natural neighbor values cannot be "
    "computed.";

void noteRaw(TinVertex* v, double w) {
    try {
        S.raw.push_back({v, w});
    } catch (const std::bad_alloc&) {
        // Only tests read these.
    }
}

// ---- Nodal functions -------------------------------------------------------

double nodalAt(TinVertex* v, double x, double y, double z) {
    const double f = v->value;
    if (nbOptions.nodalFunction != 1 && nbOptions.nodalFunction != 2) return f;
    const double* c = inCoefficients(v);
    const double dx = x - v->x, dy = y - v->y, dz = z - v->z;
    double r = f + c[0] * dx + c[1] * dy + c[2] * dz;
    if (nbOptions.nodalFunction == 2)
        r += c[3] * dx * dy + c[4] * dx * dz + c[5] * dy * dz + c[6] * dx * dx + c[7] * dy * dy + c[8] * dz * dz;
    return r;
}

// The neighbours a nodal function is fitted to (V itself may be among them
// at distance 0), with their squared distances; R^2 the largest.
bool collectFitNeighbours(TinVertex* v, VertexList* points, double* radiusSquared) {
    S.list.clear();
    *radiusSquared = 0.0;
    try {
        switch (nbOptions.nodalFunctionsFrom) {
        case 0: {
            const int stamp = nbNextVertexFlag();
            inVisitStamp(v) = stamp;
            for (const TetraVertexLink* l = v->tetrahedra; l; l = l->next)
                for (TinVertex* w : l->tetra->vertices)
                    if (inVisitStamp(w) != stamp) {
                        inVisitStamp(w) = stamp;
                        S.list.push_back({w, iniDistance3D(w, v->x, v->y, v->z)});
                    }
            break;
        }
        case 1: {
            const int n = std::min(points->count, std::max(nbOptions.closestPoints, 1));
            S.list.assign(static_cast<std::size_t>(n), ClosestVertex{nullptr, kInFarDistance});
            const int found = iniFindClosestVertices3D(*points, v->x, v->y, v->z, n, S.list.data());
            S.list.resize(static_cast<std::size_t>(std::max(found, 0)));
            break;
        }
        default:
            S.list.reserve(static_cast<std::size_t>(points->count));
            for (TinVertex* w = points->first; w; w = w->next)
                S.list.push_back({w, iniDistance3D(w, v->x, v->y, v->z)});
            break;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (const ClosestVertex& e : S.list) *radiusSquared = std::max(*radiusSquared, e.distanceSquared);
    return true;
}

// Solves the n x n system in place by elimination with partial pivoting;
// false when a pivot is negligible against the diagonal's scale.
bool solveDense(double* a, double* b, double* x, int n) {
    double scale = 0.0;
    for (int i = 0; i < n; ++i) scale = std::max(scale, std::fabs(a[i * n + i]));
    if (!(scale > 0.0)) return false;
    for (int k = 0; k < n; ++k) {
        int p = k;
        for (int i = k + 1; i < n; ++i)
            if (std::fabs(a[i * n + k]) > std::fabs(a[p * n + k])) p = i;
        if (!(std::fabs(a[p * n + k]) > 1e-12 * scale)) return false;
        if (p != k) {
            for (int j = 0; j < n; ++j) std::swap(a[k * n + j], a[p * n + j]);
            std::swap(b[k], b[p]);
        }
        for (int i = k + 1; i < n; ++i) {
            const double f = a[i * n + k] / a[k * n + k];
            for (int j = k; j < n; ++j) a[i * n + j] -= f * a[k * n + j];
            b[i] -= f * b[k];
        }
    }
    for (int i = n - 1; i >= 0; --i) {
        double s = b[i];
        for (int j = i + 1; j < n; ++j) s -= a[i * n + j] * x[j];
        x[i] = s / a[i * n + i];
        if (!std::isfinite(x[i])) return false;
    }
    return true;
}

enum class Fit { ok, singular, memory };

// Weighted least squares of the offsets (scaled by R) against the value
// differences: 3 unknowns for a gradient, 9 for a quadratic.
Fit fitNodal(TinVertex* v, VertexList* points, int unknowns) {
    double radiusSquared;
    if (!collectFitNeighbours(v, points, &radiusSquared)) return Fit::memory;
    const double radius = std::sqrt(radiusSquared);
    if (!(radius > 0.0)) return Fit::singular;
    const double inv = 1.0 / radius;
    double a[81] = {}, r[9] = {}, x[9] = {};
    const int n = unknowns;
    for (const ClosestVertex& e : S.list) {
        TinVertex* w = e.vertex;
        if (!w || w == v || !(e.distanceSquared > 1e-20)) continue;
        const double d = std::sqrt(e.distanceSquared) * inv;
        const double t = (1.0 - d) / d;  // ((R - d) / (R d))^2 with R = 1
        const double weight = t * t;
        if (!(weight > 0.0)) continue;
        const double dx = (w->x - v->x) * inv, dy = (w->y - v->y) * inv, dz = (w->z - v->z) * inv;
        const double b[9] = {dx, dy, dz, dx * dy, dx * dz, dy * dz, dx * dx, dy * dy, dz * dz};
        const double df = static_cast<double>(w->value) - v->value;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) a[i * n + j] += weight * b[i] * b[j];
            r[i] += weight * b[i] * df;
        }
    }
    if (!solveDense(a, r, x, n)) return Fit::singular;
    double* c = inCoefficients(v);
    for (int i = 0; i < 3; ++i) c[i] = x[i] * inv;
    for (int i = 3; i < 9; ++i) c[i] = n == 9 ? x[i] * inv * inv : 0.0;
    return Fit::ok;
}

}  // namespace

namespace {

bool fitWithMessages(TinVertex* v, VertexList* points, int unknowns, const char* caller, const char* message) {
    const Fit fit = fitNodal(v, points, unknowns);
    if (fit == Fit::memory) gnOutOfMemory(caller);
    if (fit == Fit::singular) gnMessage(mkStop, message);
    return fit == Fit::ok;
}

}  // namespace

bool nbiGradient3D(TinVertex* v, VertexList* points) {
    // Out of memory, the gradient reports under its 2D name.
    return fitWithMessages(v, points, 3, "nbiGradient2D",
                           "Failed computing gradients!  Try increasing number of closest neighbors in Natural "
                           "Neighbor options.");
}

bool nbiQuadratic(TinVertex* v, VertexList* points) {
    return fitWithMessages(v, points, 9, "nbiQuadratic",
                           "Failed computing quadratics!  Try increasing number of closest neighbors in Natural "
                           "Neighbor options.");
}

double nbiEvaluateNodalFunction3D(TinVertex* v, double x, double y, double z) { return nodalAt(v, x, y, z); }

namespace {

bool fitNodalFunction(TinVertex* v, VertexList* points) {
    return nbOptions.nodalFunction == 1 ? nbiGradient3D(v, points) : nbiQuadratic(v, points);
}

// ---- Temporary insertion ---------------------------------------------------

// The cavity of P: the containing tetrahedron and every tetrahedron reached
// through neighbours whose circumsphere holds P. False when out of memory.
bool findCavity(Tetra* start, TinVertex* p) {
    if (S.cavity.size() < static_cast<std::size_t>(S.capacity)) {
        try {
            S.cavity.resize(static_cast<std::size_t>(S.capacity));
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("nbNaturalNeighbor3D");
            return false;
        }
    }
    const std::int32_t mark = ttIncrementFlag();
    start->mark = mark;
    S.cavity[0] = start;
    int count = 1;
    int capacity = S.capacity;
    ttTetraWithPointInsideCircumsphere(p, start, &count, mark, &S.cavity, &capacity);
    if (capacity == 0) return false;
    S.capacity = std::max(S.capacity, capacity);
    S.cavity.resize(static_cast<std::size_t>(count));
    return true;
}

// Links the new tetrahedra of P to one another through their faces on P.
void linkAroundPoint(Tetra* t, const TinVertex* p) {
    for (int i = 0; i < 4; ++i) {
        if (t->vertices[i] == p) continue;
        TinVertex *a, *b, *c;
        taGetFaceVertices(t, i, &a, &b, &c);
        const TinVertex *x, *y;
        if (a == p) {
            x = b, y = c;
        } else if (b == p) {
            x = c, y = a;
        } else {
            x = a, y = b;
        }
        auto match = std::find_if(S.open.begin(), S.open.end(),
                                  [x, y](const OpenFace& f) { return f.x == y && f.y == x; });
        if (match == S.open.end()) {
            S.open.push_back({x, y, t, i});
            continue;
        }
        t->neighbors[i] = match->tetra;
        match->tetra->neighbors[match->face] = t;
        *match = S.open.back();
        S.open.pop_back();
    }
}

// Puts the cavity back: the new tetrahedra go, the cavity's tetrahedra
// rejoin their vertices and the tetrahedra around them.
void nbiRestoreCavity3D(TetraList* tetras) {
    for (Tetra*& t : S.made) {
        taUnlinkTetraFromVertices(t);
        for (Tetra*& n : t->neighbors) n = nullptr;
        taiRecycleTetra(tetras, &t);
    }
    S.made.clear();
    for (const CavityFace& f : S.faces)
        if (f.outside && f.outsideFace >= 0 && f.outsideFace < 4) f.outside->neighbors[f.outsideFace] = f.inside;
    for (Tetra* t : S.cavity) taLinkTetraToVertices(t);
    S.temporary.tetrahedra = nullptr;
}

// Inserts P into its cavity without deleting the cavity's tetrahedra. False
// when out of memory (nothing changed then, or all put back).
bool insertIntoCavity(TinVertex* p, TetraList* tetras) {
    const std::int32_t mark = ttIncrementFlag();
    for (Tetra* t : S.cavity) t->mark = mark;
    S.faces.clear();
    S.made.clear();
    S.open.clear();
    try {
        for (Tetra* t : S.cavity)
            for (int j = 0; j < 4; ++j) {
                Tetra* n = t->neighbors[j];
                if (n && n->mark == mark) continue;
                TinVertex *a, *b, *c;
                taGetFaceVertices(t, j, &a, &b, &c);
                // A hull face in the point's plane makes no tetrahedron:
                // the point lies on the hull there.
                if (!n && gmTetraFaceSide(t, j, Mpoint3{p->x, p->y, p->z}) == 0) continue;
                S.faces.push_back({t, n, n ? taAdjacentTetraFace(t, n) : -1, a, b, c});
            }
        S.made.reserve(S.faces.size());
        S.open.reserve(S.faces.size() * 3);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("nbNaturalNeighbor3D");
        return false;
    }
    for (Tetra* t : S.cavity) taUnlinkTetraFromVertices(t);
    for (const CavityFace& f : S.faces) {
        Tetra* t;
        taNewTetra(tetras, &t);
        if (!t) {
            nbiRestoreCavity3D(tetras);
            return false;
        }
        S.made.push_back(t);
        TinVertex* v[4] = {p, f.a, f.c, f.b};
        for (int i = 0; i < 4; ++i) t->vertices[i] = v[i];
        gmComputeCircumsphereTol(v[0], v[1], v[2], v[3], &t->centerX, &t->centerY, &t->centerZ, &t->radiusSquared,
                                 ttPlaneTolerance);
        taLinkTetraToVertices(t);
        t->neighbors[0] = f.outside;
        if (f.outside && f.outsideFace >= 0 && f.outsideFace < 4) f.outside->neighbors[f.outsideFace] = t;
        linkAroundPoint(t, p);
    }
    return true;
}

// ---- Weights ---------------------------------------------------------------

// The circumcentre of (a, b, c, origin), the points given relative to the
// origin; false when they are flat.
bool circumcentreAtOrigin(const double a[3], const double b[3], const double c[3], double out[3]) {
    const double bc[3] = {b[1] * c[2] - b[2] * c[1], b[2] * c[0] - b[0] * c[2], b[0] * c[1] - b[1] * c[0]};
    const double ca[3] = {c[1] * a[2] - c[2] * a[1], c[2] * a[0] - c[0] * a[2], c[0] * a[1] - c[1] * a[0]};
    const double ab[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const double det = a[0] * bc[0] + a[1] * bc[1] + a[2] * bc[2];
    if (det == 0.0) return false;
    const double a2 = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
    const double b2 = b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
    const double c2 = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
    for (int i = 0; i < 3; ++i) out[i] = (a2 * bc[i] + b2 * ca[i] + c2 * ab[i]) / (2.0 * det);
    return std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]);
}

// Smooths the raw weights of S.around (in S.weights) and forms the mean of
// the nodal functions at (x, y, z).
double smoothedMean(double total, double x, double y, double z) {
    double h = 0.0, sum = 0.0;
    for (std::size_t i = 0; i < S.around.size(); ++i) {
        const double w = S.weights[i] / total;
        noteRaw(S.around[i], w);
        const double s = nbSmoothWeight(std::clamp(w, 0.0, 1.0));
        h += s;
        sum += s * nodalAt(S.around[i], x, y, z);
    }
    return h > 0.0 ? sum / h : inExtrapolationValue();
}

// Watson's coordinates from the circumcentres of the cavity's faces joined
// to P; false when P lies in, or so near, the plane of a cavity face that
// the circumcentre's distance would swamp the sums. *reach bounds the
// cavity's circumspheres seen from P.
bool watsonWeights(double px, double py, double pz, double* total, double* reach) {
    S.around.clear();
    S.weights.clear();
    const int stamp = nbNextVertexFlag();
    *total = 0.0;
    *reach = 0.0;
    bool sound = true;
    static const int faceVertices[4][3] = {{1, 2, 3}, {0, 3, 2}, {0, 1, 3}, {0, 2, 1}};
    for (Tetra* t : S.cavity) {
        double v[4][3];
        for (int k = 0; k < 4; ++k) {
            v[k][0] = t->vertices[k]->x - px;
            v[k][1] = t->vertices[k]->y - py;
            v[k][2] = t->vertices[k]->z - pz;
        }
        const double centre[3] = {t->centerX - px, t->centerY - py, t->centerZ - pz};
        const double size = std::sqrt(centre[0] * centre[0] + centre[1] * centre[1] + centre[2] * centre[2]) +
                            std::sqrt(std::max(t->radiusSquared, 0.0));
        *reach = std::max(*reach, size);
        double c[4][3];
        for (int k = 0; k < 4 && sound; ++k) {
            const int* f = faceVertices[k];
            sound = circumcentreAtOrigin(v[f[0]], v[f[1]], v[f[2]], c[k]) &&
                    c[k][0] * c[k][0] + c[k][1] * c[k][1] + c[k][2] * c[k][2] <= 1e6 * size * size;
        }
        for (int k = 0; k < 4; ++k) {
            const int i = k == 0 ? 1 : 0;
            const int j = taNextCcwIndex(k, i);
            const int l = taNextCcwIndex(k, j);
            const double amount = sound ? nbiSignedTetraVolume(c[i], c[j], c[l], centre) : 0.0;
            TinVertex* w = t->vertices[k];
            if (inVisitStamp(w) != stamp) {
                inVisitStamp(w) = stamp;
                inWatsonWeight(w) = static_cast<double>(S.around.size());
                S.around.push_back(w);
                S.weights.push_back(0.0);
            }
            if (!sound) continue;
            S.weights[static_cast<std::size_t>(inWatsonWeight(w))] += amount;
            *total += amount;
        }
    }
    return sound && *total != 0.0 && std::isfinite(*total);
}

double nbiWatsonInterpolate3D(double x, double y, double z) {
    double total = 0.0, reach = 0.0;
    if (!watsonWeights(x, y, z, &total, &reach)) {
        // The point lies in or next to a cavity face's plane (a grid node
        // on a lattice of data, or a point on a Delaunay edge): the stolen
        // volumes are clipped out of its new cell directly.
        try {
            total = nbiStolenVolumes(x, y, z, S.around, 2.0 * reach, &S.weights);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("nbNaturalNeighbor3D");
            S.failed = true;
            return inExtrapolationValue();
        }
        if (!(total > 0.0)) return inExtrapolationValue();
    }
    return smoothedMean(total, x, y, z);
}

// The stolen volumes of P's neighbours over P's own volume.
double nbiInsertionWeights3D(TinVertex* p) {
    const double own = nbiComputeVoronoiVolume(p);
    S.around.clear();
    S.weights.clear();
    const int stamp = nbNextVertexFlag();
    inVisitStamp(p) = stamp;
    for (const TetraVertexLink* l = p->tetrahedra; l; l = l->next)
        for (TinVertex* w : l->tetra->vertices)
            if (inVisitStamp(w) != stamp) {
                inVisitStamp(w) = stamp;
                S.around.push_back(w);
            }
    // A cell squeezed to nothing (the point beyond the window) steals nothing.
    if (!(own > 0.0)) return inExtrapolationValue();
    for (TinVertex* w : S.around) S.weights.push_back(inThiessenArea(w) - nbiComputeVoronoiVolume(w));
    return smoothedMean(own, p->x, p->y, p->z);
}

TinVertex* temporaryAt(double x, double y, double z) {
    TinVertex& p = S.temporary;
    p = TinVertex{};
    p.x = x, p.y = y, p.z = z;
    p.active = 1;
    return &p;
}

double nbiInterpolateInside3D(Tetra* t, double x, double y, double z, TetraList* tetras) {
    for (TinVertex* v : t->vertices)
        if (gmPointsEqual3D(x, y, z, v->x, v->y, v->z)) return v->value;
    TinVertex* p = temporaryAt(x, y, z);
    // Both fail only when memory runs out (already said): no value is made.
    if (!findCavity(t, p)) {
        S.failed = true;
        return inExtrapolationValue();
    }
    if (!S.insertion) return nbiWatsonInterpolate3D(x, y, z);
    if (!insertIntoCavity(p, tetras)) {
        S.failed = true;
        return inExtrapolationValue();
    }
    double result = inOptions2D.defaultExtrapolationValue;
    try {
        result = nbiInsertionWeights3D(p);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("nbNaturalNeighbor3D");
        S.failed = true;
    }
    nbiRestoreCavity3D(tetras);
    return result;
}

double nbiExtrapolatePointOutsideHull3D(Tetra* hull, double x, double y, double z, TetraList* tetras) {
    TinVertex* p = temporaryAt(x, y, z);
    taFreeTetraList(&faRemovedTetraList);
    Tetra* cursor = hull;
    if (!ttInsertExteriorPoint(&cursor, p, true, tetras)) {
        taFreeTetraList(&faRemovedTetraList);
        S.failed = true;
        S.outsideNotJoined = true;
        return inExtrapolationValue();
    }
    double result = inOptions2D.defaultExtrapolationValue;
    try {
        result = nbiInsertionWeights3D(p);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("nbNaturalNeighbor3D");
        S.failed = true;
    }
    while (p->tetrahedra) {
        Tetra* t = p->tetrahedra->tetra;
        taDeleteTetra(tetras, &t);
    }
    S.made.clear();
    for (Tetra* saved = faRemovedTetraList.first; saved; saved = saved->next) {
        Tetra* t;
        taNewTetra(tetras, &t);
        if (!t) break;
        for (int i = 0; i < 4; ++i) t->vertices[i] = saved->vertices[i];
        t->centerX = saved->centerX, t->centerY = saved->centerY, t->centerZ = saved->centerZ;
        t->radiusSquared = saved->radiusSquared;
        taLinkTetraToVertices(t);
        try {
            S.made.push_back(t);
        } catch (const std::bad_alloc&) {
            taLinkTetraNeighbors(t);
        }
    }
    for (Tetra* t : S.made) taLinkTetraNeighbors(t);
    // The hull tetrahedron the walk ended on may have been one taken away.
    if (!S.made.empty())
        S.last = S.made.back();
    else
        S.last = faRemovedTetraList.first ? nullptr : hull;
    S.made.clear();
    taFreeTetraList(&faRemovedTetraList);
    return result;
}

// ---- Set-up helpers ----------------------------------------------------------

// Moves every point that repeats another (each coordinate within the
// tetrahedralisation's tolerance) out of the list until the end routine:
// the tetrahedralisation would delete it, and the caller's list must keep
// every point (its data set values are matched to them by id).
bool setAsideRepeatedPoints(VertexList* points) {
    std::vector<TinVertex*> order;
    try {
        order.reserve(static_cast<std::size_t>(std::max(points->count, 0)));
        for (TinVertex* v = points->first; v; v = v->next) order.push_back(v);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("nbSetUp3DNaturalNeighborInterpolation");
        return false;
    }
    if (order.empty()) return true;
    double lo[3] = {order[0]->x, order[0]->y, order[0]->z}, hi[3] = {lo[0], lo[1], lo[2]};
    for (const TinVertex* v : order) {
        const double c[3] = {v->x, v->y, v->z};
        for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], c[i]), hi[i] = std::max(hi[i], c[i]);
    }
    double g = 0.0;
    for (int i = 0; i < 3; ++i) g += (hi[i] - lo[i]) * (hi[i] - lo[i]);
    const double tolerance = std::sqrt(g) / 1e10;
    std::sort(order.begin(), order.end(), [](const TinVertex* a, const TinVertex* b) { return a->x < b->x; });
    std::vector<std::uint8_t> repeated(order.size(), 0);
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (repeated[i]) continue;
        const TinVertex* v = order[i];
        for (std::size_t j = i + 1; j < order.size() && order[j]->x - v->x <= tolerance; ++j)
            if (!repeated[j] && std::fabs(order[j]->y - v->y) <= tolerance && std::fabs(order[j]->z - v->z) <= tolerance)
                repeated[j] = 1;
    }
    for (std::size_t i = 0; i < order.size(); ++i)
        if (repeated[i]) vrMoveVertexToList(order[i], points, &S.repeated);
    return true;
}

void restoreRepeatedPoints(VertexList* points) {
    while (S.repeated.first) vrMoveVertexToList(S.repeated.first, &S.repeated, points);
}

bool addCornerPseudoPoints(VertexList* points, TetraList* tetras) {
    const NbWindow& w = nbWindow;
    const double cx[8] = {w.xmin, w.xmax, w.xmax, w.xmin, w.xmin, w.xmax, w.xmax, w.xmin};
    const double cy[8] = {w.ymin, w.ymin, w.ymax, w.ymax, w.ymin, w.ymin, w.ymax, w.ymax};
    const double cz[8] = {w.zmin, w.zmin, w.zmin, w.zmin, w.zmax, w.zmax, w.zmax, w.zmax};
    double values[8];
    const int savedNodal = inOptions3D.idwNodalFunction;
    inOptions3D.method = 0;
    inOptions3D.idwNodalFunction = nbOptions.nodalFunction;
    for (int i = 0; i < 8; ++i) {
        std::uint8_t failed = 0;
        values[i] = inInterpolate3D(cx[i], cy[i], cz[i], points, tetras, &failed);
        if (!std::isfinite(values[i])) values[i] = inOptions2D.defaultExtrapolationValue;
    }
    inOptions3D.method = 1;
    inOptions3D.idwNodalFunction = savedNodal;
    inRun().index.clear();
    const double nearX = 1e-9 * (w.xmax - w.xmin), nearY = 1e-9 * (w.ymax - w.ymin),
                 nearZ = 1e-9 * (w.zmax - w.zmin);
    for (int i = 0; i < 8; ++i) {
        // With no margin a corner can fall on a data point, which then
        // serves as the corner.
        bool taken = false;
        for (const TinVertex* v = points->first; v && !taken; v = v->next)
            taken = std::fabs(v->x - cx[i]) <= nearX && std::fabs(v->y - cy[i]) <= nearY &&
                    std::fabs(v->z - cz[i]) <= nearZ;
        if (taken) continue;
        TinVertex* c =
            nbiNewPseudoVertex(points, cx[i], cy[i], cz[i], values[i], "nbSetUp3DNaturalNeighborInterpolation");
        if (!c) return false;
        S.corners[i] = c;
        Tetra* cursor = S.last ? S.last : tetras->first;
        std::uint8_t outside = 0;
        gmWalkToTetraContainingPointTol(tetras, &cursor, Mpoint3{c->x, c->y, c->z}, ttPlaneTolerance, &outside);
        if (!cursor) return false;
        const bool inserted = outside ? ttInsertExteriorPoint(&cursor, c, false, tetras)
                                      : ttiInsertInteriorPoint(&cursor, c, tetras);
        if (!inserted) {
            if (outside) gnMessage(mkStop, kOutsideNotJoined);
            return false;
        }
        S.last = cursor;
    }
    if (nbOptions.nodalFunction == 1 || nbOptions.nodalFunction == 2)
        for (TinVertex* c : S.corners)
            if (c && !fitNodalFunction(c, points)) return false;
    nbJitterX = 0.5 * (w.xmax - w.xmin) * 1e-9;
    nbJitterY = 0.5 * (w.ymax - w.ymin) * 1e-9;
    nbJitterZ = 0.5 * (w.zmax - w.zmin) * 1e-9;
    return true;
}

}  // namespace

namespace {
double evaluate(double x, double y, double z, VertexList* points, TetraList* tetras);
}  // namespace

bool nbSetUp3DNaturalNeighborInterpolation(VertexList* points, TetraList* tetras, int target) {
    S.last = nullptr;
    taLastFoundTetra = nullptr;
    S.watsonWarned = false;
    S.insertion = nbOptions.weightMode == 1;
    S.raw.clear();
    nbiSeedJitter();
    if (!points->first) return false;

    if (!tetras->first) {
        if (!setAsideRepeatedPoints(points)) return false;
        vrClearTetraLinks(points);
        if (!ttTetrahedralizePoints(points, tetras)) return false;
    }
    S.last = nullptr;
    try {
        S.cavity.assign(static_cast<std::size_t>(S.capacity), nullptr);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("nbSetUp3DNaturalNeighborInterpolation");
        return false;
    }

    NbWindow w = nbiUnionBox(points, target, inOptions3D.zScaleEffective);
    const double dx = w.xmax - w.xmin, dy = w.ymax - w.ymin, dz = w.zmax - w.zmin;
    S.tolerance = 1e-9 * std::sqrt(dx * dx + dy * dy + dz * dz);
    const GmToleranceScope tolerance(S.tolerance);
    nbiWidenWindow(&w, nbOptions.windowPercent);
    nbWindow = w;

    const bool fitting = nbOptions.nodalFunction == 1 || nbOptions.nodalFunction == 2;
    const int count = std::max(points->count, 1);
    const double share = fitting ? 0.5 : 1.0;
    gnProgress(0.0, kProgressTitle, 0);
    int done = 0;
    const int step = std::max(count / 50, 1);
    nbiVolumeOutOfMemory = false;
    nbiVolumeRingOpen = false;
    if (S.insertion && nbHooks.showInsertionWindow) {
        const double scale = inOptions3D.zScaleEffective != 0.0 ? inOptions3D.zScaleEffective : 1.0;
        nbHooks.showInsertionWindow(nbWindow, scale);
    }
    if (S.insertion) {
        for (TinVertex* v = points->first; v; v = v->next) {
            inThiessenArea(v) = nbiComputeVoronoiVolume(v);
            if (nbiVolumeOutOfMemory || nbiVolumeRingOpen) {
                gnEndProgress();
                if (nbiVolumeRingOpen) gnMessage(mkStop, nbiOpenRingMessage);
                return false;
            }
            if (++done % step == 0 && !gnProgress(share * done / count, kProgressTitle, 1)) return false;
        }
    }
    if (fitting) {
        if (points->count - 1 < nbOptions.closestPoints) nbOptions.closestPoints = points->count - 1;
        if (nbOptions.nodalFunctionsFrom == 1 && points->count > 32) inRun().index.build(points, 3);
        const double from = S.insertion ? 0.5 : 0.0;
        const double span = S.insertion ? 0.5 : 1.0;
        done = 0;
        for (TinVertex* v = points->first; v; v = v->next) {
            if (!fitNodalFunction(v, points)) {
                gnEndProgress();
                return false;
            }
            if (++done % step == 0 && !gnProgress(from + span * done / count, kProgressTitle, 1)) return false;
        }
    }
    gnProgress(1.0, kProgressTitle, 2);

    if (!S.insertion && nbOptions.extrapolate && !addCornerPseudoPoints(points, tetras)) return false;
    inRun().index.clear();
    // Insertion mode starts each location at the nearest point, so targets
    // in any order walk a few steps only.
    if (S.insertion && points->count > 32) inRun().index.build(points, 3);
    // Amplitudes kept from a run over larger data would move this run's
    // points by more than its own window allows.
    S.jitterX = std::min(nbJitterX, 0.5 * (nbWindow.xmax - nbWindow.xmin) * 1e-9);
    S.jitterY = std::min(nbJitterY, 0.5 * (nbWindow.ymax - nbWindow.ymin) * 1e-9);
    S.jitterZ = std::min(nbJitterZ, 0.5 * (nbWindow.zmax - nbWindow.zmin) * 1e-9);
    return true;
}

double nbNaturalNeighbor3D(double x, double y, double z, VertexList* points, TetraList* tetras) {
    const GmToleranceScope tolerance(S.tolerance);
    S.failed = false;
    S.outsideNotJoined = false;
    nbiVolumeOutOfMemory = false;
    nbiVolumeRingOpen = false;
    double value = inOptions2D.defaultExtrapolationValue;
    try {
        value = evaluate(x, y, z, points, tetras);
    } catch (const std::bad_alloc&) {
        // Watson mode gathers its neighbours before it changes anything.
        gnOutOfMemory("nbNaturalNeighbor3D");
        S.failed = true;
    }
    if (nbiVolumeOutOfMemory) S.failed = true;
    // The run stops at the first failed evaluation, so this is said once.
    if (nbiVolumeRingOpen) {
        gnMessage(mkStop, nbiOpenRingMessage);
        S.failed = true;
    }
    if (S.outsideNotJoined) gnMessage(mkStop, kOutsideNotJoined);
    return value;
}

bool nbiLast3DEvaluationFailed() { return S.failed; }

namespace {

double evaluate(double x, double y, double z, VertexList* points, TetraList* tetras) {
    S.raw.clear();
    if (!S.insertion) {
        x += (2.0 * nbiJitterUniform() - 1.0) * S.jitterX;
        y += (2.0 * nbiJitterUniform() - 1.0) * S.jitterY;
        z += (2.0 * nbiJitterUniform() - 1.0) * S.jitterZ;
    }
    S.queryX = x, S.queryY = y, S.queryZ = z;
    if (!tetras->first) return inExtrapolationValue();
    Tetra* t = S.last ? S.last : tetras->first;
    if (S.insertion && inRun().index.serves(points, 3)) {
        const double p[3] = {x, y, z};
        ClosestVertex nearest{nullptr, kInFarDistance};
        if (inRun().index.nearest(p, 1, -1, nullptr, &nearest) == 1 && nearest.vertex->tetrahedra)
            t = nearest.vertex->tetrahedra->tetra;
    }
    std::uint8_t outside = 0;
    gmWalkToTetraContainingPoint(tetras, &t, Mpoint3{x, y, z}, &outside);
    if (!t) return inExtrapolationValue();
    S.last = t;
    if (!outside) return nbiInterpolateInside3D(t, x, y, z, tetras);
    if (!nbOptions.extrapolate) return inExtrapolationValue();
    if (!S.insertion) {
        if (!S.watsonWarned) {
            S.watsonWarned = true;
            gnMessage(mkStop,
                      "Error: Point found outside convex hull of data point using Watson's Natural Neighbor "
                      "Coordinates.  It shouldn't do that");
        }
        return inExtrapolationValue();
    }
    return nbiExtrapolatePointOutsideHull3D(t, x, y, z, tetras);
}

}  // namespace

void nbEnd3DNaturalNeighborInterpolation(TetraList* tetras, VertexList* points) {
    taFreeTetraList(tetras);
    vrClearTetraLinks(points);
    nbiDeletePseudoVertices(points, S.corners, 8);
    restoreRepeatedPoints(points);
    S.last = nullptr;
    taLastFoundTetra = nullptr;
    S.cavity.clear();
    S.faces.clear();
    S.made.clear();
    S.list.clear();
    S.list.shrink_to_fit();
}

void nbiLast3DQueryPoint(double* x, double* y, double* z) {
    *x = S.queryX;
    *y = S.queryY;
    *z = S.queryZ;
}

int nbiLast3DRawWeights(const NbRawWeight** weights) {
    *weights = S.raw.data();
    return static_cast<int>(S.raw.size());
}
