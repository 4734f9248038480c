// Bowyer-Watson insertion of 3D points: each point removes the tetrahedra
// whose circumsphere holds it and is joined to the boundary of that cavity.
#include "mesh/tetra/tetrahedralize.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <utility>

#include "foundation/tetrageom.h"
#include "interp/frame/interp_options.h"
#include "tin/tin.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/status.h"

namespace {

std::int32_t ttiPassCounter = 0;
// The cavity array's capacity survives runs; it only ever grows.
int ttiCavityCapacity = 50;

constexpr const char* kProgressTitle = "Tesselating Mesh Nodes ...";

Mpoint3 ttiPoint(const TinVertex* v) { return Mpoint3{v->x, v->y, v->z}; }

// Whether the four points are flat against the plane tolerance: some
// corner within the tolerance of the plane of the other three, or a face
// degenerate. The same test as the general flatness predicate, squared so
// that no root is taken on the insertion's hot path.
bool ttiIsFlat(const TinVertex* p1, const TinVertex* p2, const TinVertex* p3, const TinVertex* p4) {
    const double a[3] = {p2->x - p1->x, p2->y - p1->y, p2->z - p1->z};
    const double b[3] = {p3->x - p1->x, p3->y - p1->y, p3->z - p1->z};
    const double c[3] = {p4->x - p1->x, p4->y - p1->y, p4->z - p1->z};
    auto cross = [](const double u[3], const double v[3], double w[3]) {
        w[0] = u[1] * v[2] - u[2] * v[1];
        w[1] = u[2] * v[0] - u[0] * v[2];
        w[2] = u[0] * v[1] - u[1] * v[0];
    };
    auto norm2 = [](const double w[3]) { return w[0] * w[0] + w[1] * w[1] + w[2] * w[2]; };
    double n[4][3];
    cross(a, b, n[0]);  // face p1 p2 p3
    cross(a, c, n[1]);  // face p1 p2 p4
    cross(b, c, n[2]);  // face p1 p3 p4
    const double d[3] = {p3->x - p2->x, p3->y - p2->y, p3->z - p2->z};
    const double e[3] = {p4->x - p2->x, p4->y - p2->y, p4->z - p2->z};
    cross(d, e, n[3]);  // face p2 p3 p4
    const double det = n[0][0] * c[0] + n[0][1] * c[1] + n[0][2] * c[2];
    const double t2 = ttPlaneTolerance * ttPlaneTolerance;
    for (const auto& face : n) {
        const double area2 = norm2(face);
        if (area2 < t2) return true;  // a degenerate face
        if (det * det <= t2 * area2) return true;
    }
    return !(det != 0.0);
}

// A face through the inserted point not yet matched with its neighbour:
// listed from the point as (p, x, y) in t's orientation order.
struct OpenFace {
    const TinVertex* x;
    const TinVertex* y;
    Tetra* tetra;
    int face;
};

// Links a tetrahedron made on the inserted point p: the face opposite p to
// the tetrahedron that stayed behind it (known from the face record), the
// faces through p to the other new tetrahedra of this insertion, which list
// them in the opposite turn. Nothing searches the old vertices' chains,
// which can be long (the first extreme points touch much of the hull).
void ttiLinkNewTetra(Tetra* t, const TinVertex* p, Tetra* outside, int outsideFace, std::vector<OpenFace>* open) {
    taLinkTetraToVertices(t);
    for (int i = 0; i < 4; ++i) {
        if (t->vertices[i] == p) {
            if (outside && outsideFace >= 0 && outsideFace < 4) {
                t->neighbors[i] = outside;
                outside->neighbors[outsideFace] = t;
            }
            continue;
        }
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
        auto match = std::find_if(open->begin(), open->end(),
                                  [x, y](const OpenFace& f) { return f.x == y && f.y == x; });
        if (match == open->end()) {
            try {
                open->push_back({x, y, t, i});
            } catch (const std::bad_alloc&) {
                gnOutOfMemory("ttiInsertInteriorPoint");  // the face stays without its neighbour
            }
            continue;
        }
        t->neighbors[i] = match->tetra;
        match->tetra->neighbors[match->face] = t;
        *match = open->back();
        open->pop_back();
    }
}

// Centre and squared radius of the sphere through the corners, solved about
// the first corner so that coordinates far from the origin lose nothing.
// The corners are known not to be flat.
void ttiCircumsphere(Tetra* t) {
    const TinVertex* o = t->vertices[0];
    double m[3][3], r[3];
    for (int i = 0; i < 3; ++i) {
        const TinVertex* v = t->vertices[i + 1];
        m[i][0] = v->x - o->x;
        m[i][1] = v->y - o->y;
        m[i][2] = v->z - o->z;
        r[i] = 0.5 * (m[i][0] * m[i][0] + m[i][1] * m[i][1] + m[i][2] * m[i][2]);
    }
    // Cramer's rule through the cofactors of m.
    const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    if (det == 0.0) {
        t->centerX = o->x, t->centerY = o->y, t->centerZ = o->z;
        t->radiusSquared = 0.0;
        return;
    }
    const double c10 = m[0][2] * m[2][1] - m[0][1] * m[2][2];
    const double c11 = m[0][0] * m[2][2] - m[0][2] * m[2][0];
    const double c12 = m[0][1] * m[2][0] - m[0][0] * m[2][1];
    const double c20 = m[0][1] * m[1][2] - m[0][2] * m[1][1];
    const double c21 = m[0][2] * m[1][0] - m[0][0] * m[1][2];
    const double c22 = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    const double cx = (c00 * r[0] + c10 * r[1] + c20 * r[2]) / det;
    const double cy = (c01 * r[0] + c11 * r[1] + c21 * r[2]) / det;
    const double cz = (c02 * r[0] + c12 * r[1] + c22 * r[2]) / det;
    t->centerX = o->x + cx;
    t->centerY = o->y + cy;
    t->centerZ = o->z + cz;
    t->radiusSquared = cx * cx + cy * cy + cz * cz;
}

// A new well-oriented tetrahedron on the point p = v0 with its
// circumsphere, linked to its vertices and neighbours; null after the
// out-of-memory report.
Tetra* ttiMakeTetra(TetraList* tetras, TinVertex* v0, TinVertex* v1, TinVertex* v2, TinVertex* v3,
                    const Face* face, std::vector<OpenFace>* open) {
    Tetra* t;
    taNewTetra(tetras, &t);
    if (!t) return nullptr;
    const TinVertex* p = v0;
    std::uint8_t error;
    if (gmComputeTetraVolume(v0, v1, v2, v3, &error) < 0.0) {
        gnMessage(mkStop, "INVERTED NEW ELEMENT!");
        std::swap(v0, v1);
    }
    t->vertices[0] = v0;
    t->vertices[1] = v1;
    t->vertices[2] = v2;
    t->vertices[3] = v3;
    ttiCircumsphere(t);
    ttiLinkNewTetra(t, p, face->tetra, face->faceIndex, open);
    return t;
}

// The open faces of one insertion; kept between insertions.
std::vector<OpenFace> ttiOpenFaces;

// Joins the point to every face of the list that is not flat with it,
// (a, c, b) when reversed else (a, b, c); frees the list. The cursor
// becomes the last tetrahedron made.
void ttiFillCavity(Face** faces, TinVertex* vertex, bool reversed, TetraList* tetras, Tetra** cursor) {
    Tetra* last = nullptr;
    ttiOpenFaces.clear();
    for (Face* f = *faces; f; f = f->next) {
        TinVertex* a = f->vertices[0];
        TinVertex* b = reversed ? f->vertices[2] : f->vertices[1];
        TinVertex* c = reversed ? f->vertices[1] : f->vertices[2];
        if (ttiIsFlat(vertex, a, b, c)) continue;
        if (Tetra* t = ttiMakeTetra(tetras, vertex, a, b, c, f, &ttiOpenFaces)) last = t;
    }
    faFreeFacelist(faces);
    *cursor = last ? last : tetras->first;
}

void ttiSetTolerances(const VertexList* vertices) {
    const TinVertex* v = vertices->first;
    if (!v) return;
    double lo[3] = {v->x, v->y, v->z}, hi[3] = {v->x, v->y, v->z};
    for (; v; v = v->next) {
        const double c[3] = {v->x, v->y, v->z};
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], c[i]);
            hi[i] = std::max(hi[i], c[i]);
        }
    }
    double g = 0.0;
    for (int i = 0; i < 3; ++i) g += (hi[i] - lo[i]) * (hi[i] - lo[i]);
    ttPlaneTolerance = std::sqrt(g) / 1e10;
    ttSphereTolerance = g / 1e10;
}

// Locates the vertex from the cursor and inserts it, or drops it from the
// list when it repeats a corner of the tetrahedron that holds it.
void ttiInsertOne(VertexList* vertices, TetraList* tetras, Tetra** cursor, TinVertex* v) {
    std::uint8_t outside = 0;
    gmWalkToTetraContainingPointTol(tetras, cursor, ttiPoint(v), ttPlaneTolerance, &outside);
    Tetra* t = *cursor;
    if (!t) return;
    for (const TinVertex* corner : t->vertices) {
        if (gmPointsEqual3DTol(v->x, v->y, v->z, corner->x, corner->y, corner->z, ttPlaneTolerance)) {
            vrDeleteVertex(vertices, &v);
            return;
        }
    }
    if (outside ? ttInsertExteriorPoint(cursor, v, false, tetras) : ttiInsertInteriorPoint(cursor, v, tetras))
        v->secondMark = 1;
}

// Position along a 3D Hilbert curve of 21 bits per axis (Skilling's
// transform of the axes to the transposed index, then bit interleaving).
std::uint64_t ttiHilbertKey(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    constexpr int kBits = 21;
    std::uint32_t a[3] = {x, y, z};
    const std::uint32_t top = 1u << (kBits - 1);
    for (std::uint32_t q = top; q > 1; q >>= 1) {
        const std::uint32_t p = q - 1;
        for (int i = 0; i < 3; ++i) {
            if (a[i] & q) {
                a[0] ^= p;
            } else {
                const std::uint32_t t = (a[0] ^ a[i]) & p;
                a[0] ^= t;
                a[i] ^= t;
            }
        }
    }
    a[1] ^= a[0];
    a[2] ^= a[1];
    std::uint32_t t = 0;
    for (std::uint32_t q = top; q > 1; q >>= 1)
        if (a[2] & q) t ^= q - 1;
    for (auto& c : a) c ^= t;
    std::uint64_t key = 0;
    for (int bit = kBits - 1; bit >= 0; --bit)
        for (int i = 0; i < 3; ++i) key = (key << 1) | ((a[i] >> bit) & 1u);
    return key;
}

bool ttiRun(VertexList* vertices, TetraList* tetras, bool spatialOrder) {
    ttiSetTolerances(vertices);
    ttiOrderCornerVertices(vertices);
    if (!ttiMakeInitialTetra(vertices, tetras)) return false;
    if (!spatialOrder) {
        ttiInsertPoints(vertices, tetras);
        return true;
    }
    std::vector<std::pair<std::uint64_t, TinVertex*>> order;
    try {
        order.reserve(static_cast<std::size_t>(std::max(vertices->count, 0)));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("ttTetrahedralizePoints");
        return false;
    }
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool first = true;
    for (TinVertex* v = vertices->first; v; v = v->next) {
        const double c[3] = {v->x, v->y, v->z};
        for (int i = 0; i < 3; ++i) {
            lo[i] = first ? c[i] : std::min(lo[i], c[i]);
            hi[i] = first ? c[i] : std::max(hi[i], c[i]);
        }
        first = false;
    }
    const double cells = static_cast<double>((1u << 21) - 1);
    for (TinVertex* v = vertices->first; v; v = v->next) {
        if (v->secondMark) continue;
        const double c[3] = {v->x, v->y, v->z};
        std::uint32_t q[3];
        for (int i = 0; i < 3; ++i) {
            const double span = hi[i] - lo[i];
            // Clamped, so that no value (a non-finite one included) leaves
            // the range of the conversion.
            const double f = span > 0.0 ? (c[i] - lo[i]) / span * cells : 0.0;
            q[i] = f >= cells ? static_cast<std::uint32_t>(cells) : (f > 0.0 ? static_cast<std::uint32_t>(f) : 0u);
        }
        order.emplace_back(ttiHilbertKey(q[0], q[1], q[2]), v);
    }
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    Tetra* cursor = tetras->first;
    gnProgress(0.0, kProgressTitle, 0);
    double shown = 0.0;
    const double total = static_cast<double>(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        const double fraction = static_cast<double>(k + 1) / total;
        if (fraction - shown > 0.05) {
            shown = fraction;
            gnProgress(fraction, kProgressTitle, 1);
        }
        ttiInsertOne(vertices, tetras, &cursor, order[k].second);
    }
    gnProgress(1.0, kProgressTitle, 2);
    return true;
}

}  // namespace

std::int32_t ttIncrementFlag() {
    if (ttiPassCounter == 0x7FFFFFFF) {
        gnMessage(mkWarning, "Error in ttIncrementFlag");
        return ttiPassCounter;
    }
    return ++ttiPassCounter;
}

void ttTetraWithPointInsideCircumsphere(const TinVertex* point, Tetra* tetra, int* count, std::int32_t mark,
                                        std::vector<Tetra*>* array, int* capacity) {
    // Depth first as a recursion would go, with an explicit stack so that
    // a large degenerate cavity cannot exhaust the call stack.
    struct Step {
        Tetra* tetra;
        int face;
    };
    static std::vector<Step> stack;
    stack.clear();
    stack.push_back({tetra, 0});
    while (!stack.empty()) {
        Step& top = stack.back();
        if (top.face == 4) {
            stack.pop_back();
            continue;
        }
        Tetra* n = top.tetra->neighbors[top.face++];
        if (!n || n->mark == mark) continue;
        n->mark = mark;
        if (!gmPointInCircumsphereTol(n, point, ttSphereTolerance)) continue;
        if (*count >= *capacity - 1) {
            try {
                const std::size_t wanted = static_cast<std::size_t>(*capacity) + 10;
                if (array->size() < wanted) array->resize(wanted);
                *capacity += 10;
            } catch (const std::bad_alloc&) {
                gnOutOfMemory("ttTetraWithPointInsideCircumsphere");
                *capacity = 0;
                return;
            }
        }
        (*array)[static_cast<std::size_t>((*count)++)] = n;
        stack.push_back({n, 0});
    }
}

bool ttiInsertInteriorPoint(Tetra** cursor, TinVertex* vertex, TetraList* tetras) {
    // Kept between insertions; grows with the largest cavity met.
    static std::vector<Tetra*> cavity;
    int capacity = ttiCavityCapacity;
    try {
        if (cavity.size() < static_cast<std::size_t>(capacity)) cavity.resize(static_cast<std::size_t>(capacity));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("ttiInsertPoints ");
        return false;
    }
    const std::int32_t m1 = ttIncrementFlag();
    (*cursor)->mark = m1;
    cavity[0] = *cursor;
    int count = 1;
    ttTetraWithPointInsideCircumsphere(vertex, *cursor, &count, m1, &cavity, &capacity);
    if (capacity == 0) return false;  // the point is left out; nothing changed
    ttiCavityCapacity = std::max(ttiCavityCapacity, capacity);
    const std::int32_t m2 = ttIncrementFlag();
    for (int i = 0; i < count; ++i) cavity[static_cast<std::size_t>(i)]->mark = m2;
    Face* faces = nullptr;
    if (!faMakeCavityFacelist(&faces, cavity.data(), count, vertex, m2)) {
        faFreeFacelist(&faces);
        return false;
    }
    for (int i = 0; i < count; ++i) taDeleteTetra(tetras, &cavity[static_cast<std::size_t>(i)]);
    // Cavity faces run in the removed tetrahedra's turn: reversed here.
    ttiFillCavity(&faces, vertex, true, tetras, cursor);
    return true;
}

bool ttInsertExteriorPoint(Tetra** cursor, TinVertex* vertex, bool keepCopies, TetraList* tetras) {
    const std::int32_t m = ttIncrementFlag();
    Tetra* t = *cursor;
    const Mpoint3 p = ttiPoint(vertex);
    int seen = -1;
    for (int i = 0; t && i < 4 && seen < 0; ++i) {
        if (t->neighbors[i]) continue;
        t->faceMarks[i] = m;
        TinVertex *a, *b, *c;
        taGetFaceVertices(t, i, &a, &b, &c);
        if (!gmPointOnPlaneOrSameSide3DTol(a, b, c, t->vertices[i], p, ttPlaneTolerance)) seen = i;
    }
    if (seen < 0) {
        gnMessage(mkWarning, "failure in ttInsertExteriorPoint()");
        return false;
    }
    Face* faces = nullptr;
    if (!faAddVisibleHullFaces(&faces, vertex, t, seen, m) ||
        !faAddToFacelist(&faces, vertex, m, keepCopies, tetras)) {
        faFreeFacelist(&faces);
        return false;
    }
    ttiFillCavity(&faces, vertex, false, tetras, cursor);
    return true;
}

TinVertex* ttiNearestVertex(double x, double y, double z, VertexList* vertices) {
    TinVertex* best = nullptr;
    double bestDistance = 1e37;
    for (TinVertex* v = vertices->first; v; v = v->next) {
        const double dx = v->x - x, dy = v->y - y, dz = v->z - z;
        const double d = dx * dx + dy * dy + dz * dz;
        if (d < bestDistance) {
            bestDistance = d;
            best = v;
        }
    }
    return best;
}

void ttiOrderCornerVertices(VertexList* vertices) {
    if (!vertices->first) return;
    double x0, y0, z0, v0, x1, y1, z1, v1;
    vrGetVertexListExtents(&x0, &y0, &z0, &v0, &x1, &y1, &z1, &v1, vertices, nbOptions.windowPercent);
    const double corners[8][3] = {{x0, y0, z0}, {x0, y0, z1}, {x1, y0, z0}, {x1, y1, z1},
                                  {x0, y1, z0}, {x1, y1, z0}, {x0, y1, z1}, {x1, y0, z1}};
    TinVertex* nearest[8];
    int n = 0;
    for (const auto& c : corners) {
        TinVertex* v = ttiNearestVertex(c[0], c[1], c[2], vertices);
        if (v && std::find(nearest, nearest + n, v) == nearest + n) nearest[n++] = v;
    }
    for (int i = 0; i < n; ++i)
        if (vertices->first != nearest[i]) vrMoveVertexToList(nearest[i], vertices, vertices);
}

bool ttiMakeInitialTetra(VertexList* vertices, TetraList* tetras) {
    for (TinVertex* v = vertices->first; v; v = v->next) v->secondMark = 0;
    TinVertex* four[4] = {nullptr, nullptr, nullptr, nullptr};
    TinVertex* v = vertices->first;
    for (int i = 0; i < 4 && v; ++i, v = v->next) {
        four[i] = v;
        v->secondMark = 1;
    }
    // A zero tolerance (all points in one spot) makes the plane test
    // meaningless; a zero volume is flat whatever the tolerance.
    auto isFlat = [&four]() {
        std::uint8_t error;
        return !four[3] || gmTetraIsFlatTol(four[0], four[1], four[2], four[3], ttPlaneTolerance) ||
               !(std::fabs(gmComputeTetraVolume(four[0], four[1], four[2], four[3], &error)) > 0.0);
    };
    bool flat = isFlat();
    while (flat && four[3]) {
        four[3]->secondMark = 0;
        four[3] = four[3]->next;
        if (!four[3]) break;
        four[3]->secondMark = 1;
        flat = isFlat();
    }
    if (flat) {
        for (TinVertex* w = vertices->first; w; w = w->next) w->secondMark = 0;
        tkBeep();
        gnMessage(mkWarning, "Error: 3D scatter points ill-defined. (All 3D scatter points are co-planar)");
        return false;
    }
    std::uint8_t error;
    if (gmComputeTetraVolume(four[0], four[1], four[2], four[3], &error) < 0.0) std::swap(four[0], four[1]);
    Tetra* t;
    taNewTetra(tetras, &t);
    if (!t) return false;
    for (int i = 0; i < 4; ++i) t->vertices[i] = four[i];
    taLinkTetraToVertices(t);
    taLinkTetraNeighbors(t);
    gmComputeCircumsphereTol(four[0], four[1], four[2], four[3], &t->centerX, &t->centerY, &t->centerZ,
                             &t->radiusSquared, ttPlaneTolerance);
    return true;
}

void ttiInsertPoints(VertexList* vertices, TetraList* tetras) {
    Tetra* cursor = tetras->first;
    gnProgress(0.0, kProgressTitle, 0);
    double shown = 0.0;
    int k = 0;
    for (TinVertex* v = vertices->first; v;) {
        TinVertex* next = v->next;
        ++k;
        const double fraction = vertices->count > 0 ? static_cast<double>(k) / vertices->count : 1.0;
        if (fraction - shown > 0.05) {
            shown = fraction;
            gnProgress(fraction, kProgressTitle, 1);
        }
        if (!v->secondMark) ttiInsertOne(vertices, tetras, &cursor, v);
        v = next;
    }
    gnProgress(1.0, kProgressTitle, 2);
}

bool ttTesselateVertices(VertexList* vertices, TetraList* tetras) { return ttiRun(vertices, tetras, false); }

bool ttTetrahedralizePoints(VertexList* vertices, TetraList* tetras) { return ttiRun(vertices, tetras, true); }
