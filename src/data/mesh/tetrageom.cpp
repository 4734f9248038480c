/*
 * Decides where points lie relative to planes, tetrahedra and circumspheres, walks the hull faces
 * round a vertex, and fits hyperplanes to vertex values. Two kinds of test sit side by side: plane
 * distances compared with a tolerance, and signs taken from gmOrient3D and gmInSphere, which rely
 * on well-oriented tetrahedra. Point location follows neighbour links by sign and brings in the
 * tolerance once the walk has left the hull. Hull queries go through a vertex's link chain and
 * take a null neighbour as the outside. gmComputeVertexHyperplane must have filled a vertex's
 * work.plane before gmEvaluateVertexHyperplane reads it.
 */
#include "data/mesh/tetrageom.h"

#include <cmath>

#include "foundation/geom2d.h"
#include "foundation/matrix.h"
#include "foundation/predicates.h"
#include "data/mesh/tetra.h"
#include "data/tin/tin.h"

namespace {

Mpoint3 gmiPoint(const TinVertex* v) { return {v->x, v->y, v->z}; }

Mpoint3 gmiSub(const Mpoint3& a, const Mpoint3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Mpoint3 gmiCross(const Mpoint3& a, const Mpoint3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double gmiDot(const Mpoint3& a, const Mpoint3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

double gmiLength(const Mpoint3& a) { return std::sqrt(gmiDot(a, a)); }

// The plane of A, B, C by its unnormalised normal (A - B) x (C - B).
Mpoint3 gmiPlaneNormal(const TinVertex* a, const TinVertex* b, const TinVertex* c) {
    const Mpoint3 B = gmiPoint(b);
    // The normal points to the side from which A, B, C appear clockwise, which is outwards for a
    // face in orientation order. Its length is twice the triangle's area.
    return gmiCross(gmiSub(gmiPoint(a), B), gmiSub(gmiPoint(c), B));
}

// Signed distances of P and R from plane ABC (no guard for a collinear ABC).
void gmiSides(const TinVertex* a, const TinVertex* b, const TinVertex* c, const TinVertex* r, const Mpoint3& p,
              double* sp, double* sr) {
    Mpoint3 n = gmiPlaneNormal(a, b, c);
    const double length = gmiLength(n);
    // Unit length turns the dot products below into distances, so that sp can be compared with a
    // tolerance in coordinate units.
    n = {n.x / length, n.y / length, n.z / length};
    const double d = -gmiDot(n, gmiPoint(b));
    *sp = gmiDot(n, p) + d;
    *sr = gmiDot(n, gmiPoint(r)) + d;
}

// P off the plane beyond the tolerance and on R's side; onPlane answers
// for a P within the tolerance.
bool gmiSideTest(const TinVertex* a, const TinVertex* b, const TinVertex* c, const TinVertex* r, const Mpoint3& p,
                 double tolerance, bool onPlane) {
    double sp, sr;
    gmiSides(a, b, c, r, p, &sp, &sr);
    // The tolerance applies to P alone and is checked before the signs, since the sign of a tiny
    // distance says little.
    if (std::fabs(sp) <= tolerance) return onPlane;
    // An R exactly on the plane has no side, so a P off the plane then gets false.
    return (sp < 0.0 && sr < 0.0) || (sp > 0.0 && sr > 0.0);
}

// Face i lies opposite vertex i, so a face contains v unless it is v's own opposite face. This
// presumes that v is a corner of t.
bool gmiThroughVertex(const Tetra* t, int face, const TinVertex* v) { return t->vertices[face] != v; }

// A vertex that is not a corner gives -1 here, where taTetraIndex gives 4.
int gmiIndexQuiet(const Tetra* t, const TinVertex* v) {
    for (int i = 0; i < 4; ++i)
        if (t->vertices[i] == v) return i;
    return -1;
}

// The first boundary face through V of the tetrahedron, or -1.
int gmiBoundaryFaceThrough(const Tetra* t, const TinVertex* v) {
    for (int f = 0; f < 4; ++f)
        if (gmiThroughVertex(t, f, v) && !t->neighbors[f]) return f;
    return -1;
}

// The exact walk: across the first face (in the order 0 to 3) that has P
// strictly beyond it. Ends inside (*face -1), or at a hull tetrahedron with
// P strictly beyond its hull face *face. Coming back to the tetrahedron of
// two steps before ends it there as held (only broken links can do that
// when every side is decided exactly). False when it takes more steps than
// there are tetrahedra.
bool gmiWalkTetraExact(const TetraList* list, Tetra** current, const Mpoint3& p, int* face) {
    // *current is the starting hint; null starts at the head of the list. Callers make sure the
    // list is not empty. A hint close to P shortens the walk.
    Tetra* t = *current ? *current : list->first;
    const long limit = (list->count > 0 ? list->count : 0) + 1L;
    const Tetra* before = nullptr;
    const Tetra* twoBefore = nullptr;
    for (long steps = 0;; ++steps) {
        int beyond = -1;
        // With links that lead from A to B and back to A, the second visit to A equals twoBefore.
        // The face search is then skipped and beyond stays -1, which reports A as holding P.
        if (t != twoBefore)
            for (int f = 0; f < 4 && beyond < 0; ++f)
                if (gmTetraFaceSide(t, f, p) < 0) beyond = f;
        *current = t;
        *face = beyond;
        // *current and *face are set before either exit, so the caller sees the last tetrahedron
        // visited even when the step limit ends the walk.
        if (beyond < 0 || !t->neighbors[beyond]) return true;
        if (steps >= limit) return false;
        // The two remembered tetrahedra must shift in this order; setting before first would make
        // twoBefore equal to t and lose the older one.
        twoBefore = before;
        before = t;
        t = t->neighbors[beyond];
    }
}

// Works on a copy, so the caller's rows keep their values whatever the determinant routine does
// with its argument.
double gmiDeterminant(const double rows[4][4]) {
    double m[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] = rows[i][j];
    return mxDeterminant4x4(m);
}

}  // namespace

bool gmPointsEqual3D(double x1, double y1, double z1, double x2, double y2, double z2) {
    return gmPointsEqual3DTol(x1, y1, z1, x2, y2, z2, gmTolerance);
}

// Compares each axis separately, so the accepted region is a cube and not a ball: points that
// differ by the full tolerance on all three axes still count as equal.
bool gmPointsEqual3DTol(double x1, double y1, double z1, double x2, double y2, double z2, double tolerance) {
    return std::fabs(x1 - x2) <= tolerance && std::fabs(y1 - y2) <= tolerance && std::fabs(z1 - z2) <= tolerance;
}

bool gmPointsEqual4D(const double a[4], const double b[4]) {
    for (int i = 0; i < 4; ++i)
        if (std::fabs(a[i] - b[i]) > gmTolerance) return false;
    return true;
}

bool gmPointOnPlane3D(const TinVertex* a, const TinVertex* b, const TinVertex* c, Mpoint3 p) {
    return gmPointOnPlane3DTol(a, b, c, p, gmTolerance);
}

bool gmPointOnPlane3DTol(const TinVertex* a, const TinVertex* b, const TinVertex* c, Mpoint3 p, double tolerance) {
    return gmPointOnPlane3DTol(gmiPoint(a), gmiPoint(b), gmiPoint(c), p, tolerance);
}

bool gmPointOnPlane3D(Mpoint3 a, Mpoint3 b, Mpoint3 c, Mpoint3 p) {
    return gmPointOnPlane3DTol(a, b, c, p, gmTolerance);
}

// Measures the distance of P from the plane along the unit normal. Three points that do not span a
// plane accept any P, which lets gmTetraIsFlatTol report a tetrahedron with a collapsed face as
// flat.
bool gmPointOnPlane3DTol(Mpoint3 a, Mpoint3 b, Mpoint3 c, Mpoint3 p, double tolerance) {
    const Mpoint3 n = gmiCross(gmiSub(a, b), gmiSub(c, b));
    const double length = gmiLength(n);
    // The length is twice the triangle's area, so a very small triangle is also treated as
    // collinear. The early return keeps the division below away from zero.
    if (length < tolerance) return true;  // A, B, C collinear or coincident
    const Mpoint3 unit = {n.x / length, n.y / length, n.z / length};
    return std::fabs(gmiDot(unit, p) - gmiDot(unit, b)) <= tolerance;
}

bool gmPointOnPlaneOrSameSide3D(const TinVertex* a, const TinVertex* b, const TinVertex* c, const TinVertex* r,
                                Mpoint3 p) {
    return gmPointOnPlaneOrSameSide3DTol(a, b, c, r, p, gmTolerance);
}

bool gmPointOnPlaneOrSameSide3DTol(const TinVertex* a, const TinVertex* b, const TinVertex* c, const TinVertex* r,
                                   Mpoint3 p, double tolerance) {
    // The final argument is the answer for a P within the tolerance of the plane: true here, false
    // in the strict variant.
    return gmiSideTest(a, b, c, r, p, tolerance, true);
}

bool gmPointStrictlySameSide3D(const TinVertex* a, const TinVertex* b, const TinVertex* c, const TinVertex* r,
                               Mpoint3 p) {
    return gmPointStrictlySameSide3DTol(a, b, c, r, p, gmTolerance);
}

bool gmPointStrictlySameSide3DTol(const TinVertex* a, const TinVertex* b, const TinVertex* c, const TinVertex* r,
                                  Mpoint3 p, double tolerance) {
    return gmiSideTest(a, b, c, r, p, tolerance, false);
}

// Takes no tolerance: P counts as on the plane only when its computed distance is exactly zero. An
// R on the plane gives false for any P.
bool gmPointOnPlaneOrOppositeSide3D(const TinVertex* a, const TinVertex* b, const TinVertex* c, const TinVertex* r,
                                    Mpoint3 p) {
    double sp, sr;
    gmiSides(a, b, c, r, p, &sp, &sr);
    return (sp >= 0.0 && sr < 0.0) || (sp <= 0.0 && sr > 0.0);
}

Mpoint3 gmComputeFaceNormal(const TinVertex* a, const TinVertex* b, const TinVertex* c) {
    return gmiPlaneNormal(a, b, c);
}

// Gives 0, 1 or 2 for x, y or z, whichever normal component is largest in size; ties go to the
// earlier axis. A normal of (1, -3, 2) gives 1. Dropping that axis in gmProjectToAxisPlane keeps
// the projected triangle as large as possible.
int gmGetFaceDominantAxis(const TinVertex* a, const TinVertex* b, const TinVertex* c) {
    const Mpoint3 n = gmiPlaneNormal(a, b, c);
    const double nx = std::fabs(n.x), ny = std::fabs(n.y), nz = std::fabs(n.z);
    if (nx >= ny && nx >= nz) return 0;
    return ny >= nz ? 1 : 2;
}

// The remaining coordinates keep their order. For axis 1 the pair (x, z) mirrors the view along y,
// so the winding after projection should not be used to tell sides.
Mpoint2 gmProjectToAxisPlane(double x, double y, double z, int axis) {
    if (axis == 0) return {y, z};
    if (axis == 1) return {x, z};
    return {x, y};
}

// Positive on the side the normal (p1 - p2) x (p3 - p2) points to: with p1 (1,0,0), p2 at the
// origin and p3 (0,1,0), the point (0,0,2) gives 2. The three points must not be collinear, as the
// normal is divided by its length.
double gmSignedDistanceToPlane3D(Mpoint3 p1, Mpoint3 p2, Mpoint3 p3, Mpoint3 q) {
    Mpoint3 n = gmiCross(gmiSub(p1, p2), gmiSub(p3, p2));
    const double length = gmiLength(n);
    n = {n.x / length, n.y / length, n.z / length};
    return gmiDot(n, q) - gmiDot(n, p1);
}

double gmVertexDistanceToPlane(const TinVertex* p1, const TinVertex* p2, const TinVertex* p3, const TinVertex* p4) {
    return gmSignedDistanceToPlane3D(gmiPoint(p1), gmiPoint(p2), gmiPoint(p3), gmiPoint(p4));
}

bool gmTetraIsFlat(const TinVertex* p1, const TinVertex* p2, const TinVertex* p3, const TinVertex* p4) {
    return gmTetraIsFlatTol(p1, p2, p3, p4, gmTolerance);
}

// Tests each vertex against the plane of the other three. The height over a face is three times
// the volume divided by its area, so it differs from face to face, and one test could pass a
// sliver that another finds flat.
bool gmTetraIsFlatTol(const TinVertex* p1, const TinVertex* p2, const TinVertex* p3, const TinVertex* p4,
                      double tolerance) {
    return gmPointOnPlane3DTol(p1, p2, p3, gmiPoint(p4), tolerance) ||
           gmPointOnPlane3DTol(p1, p2, p4, gmiPoint(p3), tolerance) ||
           gmPointOnPlane3DTol(p1, p3, p4, gmiPoint(p2), tolerance) ||
           gmPointOnPlane3DTol(p2, p3, p4, gmiPoint(p1), tolerance);
}

double gmComputeTetraVolume(const TinVertex* p1, const TinVertex* p2, const TinVertex* p3, const TinVertex* p4,
                            std::uint8_t* error) {
    const Mpoint3 a = gmiPoint(p1), b = gmiPoint(p2), c = gmiPoint(p3), d = gmiPoint(p4);
    return gmComputeTetraVolumeFromPoints(&a, &b, &c, &d, error);
}

// The sign follows the order of the points: the origin followed by the unit points on x, y and z
// gives +1/6, and swapping two points negates it. A flat tetrahedron gives zero or nearly so, and
// *error is 0 for any input.
double gmComputeTetraVolumeFromPoints(const Mpoint3* p1, const Mpoint3* p2, const Mpoint3* p3, const Mpoint3* p4,
                                      std::uint8_t* error) {
    *error = 0;
    return gmiDot(gmiCross(gmiSub(*p2, *p1), gmiSub(*p3, *p1)), gmiSub(*p4, *p1)) / 6.0;
}

bool gmComputeCircumsphere(const TinVertex* p1, const TinVertex* p2, const TinVertex* p3, const TinVertex* p4,
                           double* cx, double* cy, double* cz, double* radiusSquared) {
    return gmComputeCircumsphereTol(p1, p2, p3, p4, cx, cy, cz, radiusSquared, gmTolerance);
}

// A point v on the sphere satisfies |v|^2 = 2 c.v + (r^2 - |c|^2), which is linear in 2c and the
// bracket. Four vertices give four equations, whose solution s holds 2cx, 2cy, 2cz and r^2 -
// |c|^2. The origin and the three unit points give s = (1, 1, 1, 0), hence centre (0.5, 0.5, 0.5)
// and squared radius 0.75.
bool gmComputeCircumsphereTol(const TinVertex* p1, const TinVertex* p2, const TinVertex* p3, const TinVertex* p4,
                              double* cx, double* cy, double* cz, double* radiusSquared, double tolerance) {
    // Flatness only decides the return value; the outputs are written either way, so callers must
    // look at the result before using them.
    const bool formed = !gmTetraIsFlatTol(p1, p2, p3, p4, tolerance);
    const TinVertex* v[4] = {p1, p2, p3, p4};
    double a[4][4], b[4], s[4] = {0.0, 0.0, 0.0, 0.0};
    for (int i = 0; i < 4; ++i) {
        a[i][0] = v[i]->x;
        a[i][1] = v[i]->y;
        a[i][2] = v[i]->z;
        a[i][3] = 1.0;
        b[i] = v[i]->x * v[i]->x + v[i]->y * v[i]->y + v[i]->z * v[i]->z;
    }
    // A flat tetrahedron is told to the caller; its sphere is not used.
    mxSolve4x4System(a, s, b);
    *cx = s[0] / 2.0;
    *cy = s[1] / 2.0;
    *cz = s[2] / 2.0;
    *radiusSquared = *cx * *cx + *cy * *cy + *cz * *cz + s[3];
    return formed;
}

bool gmPointInCircumsphere(const Tetra* tetra, const TinVertex* p) {
    return gmPointInCircumsphereTol(tetra, p, gmTolerance);
}

// Uses the centre and squared radius stored in the tetrahedron, so these must match its present
// vertices. The tolerance applies to squared lengths, and a point on the sphere counts as inside.
// gmPointStrictlyInCircumsphere works from the vertices and excludes that case.
bool gmPointInCircumsphereTol(const Tetra* tetra, const TinVertex* p, double tolerance) {
    const double dx = p->x - tetra->centerX, dy = p->y - tetra->centerY, dz = p->z - tetra->centerZ;
    return tetra->radiusSquared - (dx * dx + dy * dy + dz * dz) > -tolerance;
}

// Returns 1 with a unit normal, or 0 with a zero vector when the computed normal has no length, as
// for coincident points.
int gmNormalFromThreePointsOnAPlane(Mpoint3* normal, const Mpoint3* p1, const Mpoint3* p2, const Mpoint3* p3) {
    const Mpoint3 n = gmiCross(gmiSub(*p1, *p2), gmiSub(*p3, *p2));
    const double length = gmiLength(n);
    if (length == 0.0) {
        *normal = {0.0, 0.0, 0.0};
        return 0;
    }
    *normal = {n.x / length, n.y / length, n.z / length};
    return 1;
}

bool gmPointInTetra(const Tetra* tetra, Mpoint3 p) {
    for (int i = 0; i < 4; ++i) {
        TinVertex *a, *b, *c;
        taGetFaceVertices(tetra, i, &a, &b, &c);
        // The vertex opposite the face marks the inner side, so the result does not depend on the
        // tetrahedron's orientation. Points on a shared face belong to both tetrahedra.
        if (!gmPointOnPlaneOrSameSide3D(a, b, c, tetra->vertices[i], p)) return false;
    }
    return true;
}

// Tries the tetrahedra in list order without using neighbour links, at a cost that grows with the
// list. *current is purely an output here: the first match, or null when none holds P.
void gmFindTetraContainingPoint(const TetraList* list, Tetra** current, Mpoint3 p, std::uint8_t* notFound) {
    for (Tetra* t = list->first; t; t = t->next) {
        if (gmPointInTetra(t, p)) {
            *current = t;
            *notFound = 0;
            return;
        }
    }
    *current = nullptr;
    *notFound = 1;
}

void gmWalkToTetraContainingPoint(const TetraList* list, Tetra** current, Mpoint3 p, std::uint8_t* failed) {
    gmWalkToTetraContainingPointTol(list, current, p, gmTolerance, failed);
}

// *current serves as both starting hint and result. An empty list reports failure and leaves it as
// it was; other failures leave it at the tetrahedron where the walk stopped.
void gmWalkToTetraContainingPointTol(const TetraList* list, Tetra** current, Mpoint3 p, double tolerance,
                                     std::uint8_t* failed) {
    if (!list->first) {
        *failed = 1;
        return;
    }
    int face = -1;
    if (!gmiWalkTetraExact(list, current, p, &face)) {
        *failed = 1;
        return;
    }
    *failed = 0;
    // No face has P strictly beyond it, so the tetrahedron holds P and no tolerance is needed.
    if (face < 0) return;
    // Beyond the hull, a point within the tolerance of the hull tetrahedron
    // the walk left by is still held by it.
    const Tetra* t = *current;
    // All four faces are checked, not just the one the walk left by: P may lie close to that
    // face's plane and yet far outside the face itself.
    for (int f = 0; f < 4 && !*failed; ++f) {
        TinVertex *a, *b, *c;
        taGetFaceVertices(t, f, &a, &b, &c);
        if (!gmPointOnPlaneOrSameSide3DTol(a, b, c, t->vertices[f], p, tolerance)) *failed = 1;
    }
}

// True means that the walk reached an answer, not that P is inside: *face is -1 for a P that is
// held, or the hull face with P beyond it. An empty list or an exceeded step limit gives false.
bool gmWalkToTetraExactly(const TetraList* list, Tetra** current, Mpoint3 p, int* face) {
    *face = -1;
    if (!list->first) return false;
    return gmiWalkTetraExact(list, current, p, face);
}

// Positive on the tetrahedron's own side of the face, zero on its plane and negative beyond it.
// The walk crosses on negative values alone, so a P on a face stays where it is.
int gmTetraFaceSide(const Tetra* tetra, int face, Mpoint3 p) {
    TinVertex *a, *b, *c;
    taGetFaceVertices(tetra, face, &a, &b, &c);
    // The face runs clockwise seen from outside: the tetrahedron lies where
    // the volume of (a, b, c, P) is positive, the opposite sign of the
    // orientation determinant.
    return -gmOrient3D(gmiPoint(a), gmiPoint(b), gmiPoint(c), p);
}

bool gmPointStrictlyInCircumsphere(const Tetra* tetra, const TinVertex* p) {
    const TinVertex* const* v = tetra->vertices;
    // A positive volume is a negative orientation, which reverses the sign.
    return gmInSphere(gmiPoint(v[0]), gmiPoint(v[1]), gmiPoint(v[2]), gmiPoint(v[3]), gmiPoint(p)) < 0;
}

// A vertex is on the hull when some tetrahedron in its chain has a face through it without a
// neighbour. A vertex with no tetrahedra gives false.
bool gmVertexOnTetraBoundary(const TinVertex* vertex) {
    for (const TetraVertexLink* link = vertex->tetrahedra; link; link = link->next)
        if (gmiBoundaryFaceThrough(link->tetra, vertex) >= 0) return true;
    return false;
}

TinVertex* gmFindBoundaryVertex(const VertexList* list) {
    for (TinVertex* v = list->first; v; v = v->next)
        if (gmVertexOnTetraBoundary(v)) return v;
    return nullptr;
}

// Gives a starting face for going round a hull vertex with gmGetNextCwTetraFaceOnBoundary. When
// there is none, the outputs are null and -1.
bool gmGetATetraFaceOnBoundary(const TinVertex* vertex, Tetra** tetra, int* face) {
    for (const TetraVertexLink* link = vertex->tetrahedra; link; link = link->next) {
        const int f = gmiBoundaryFaceThrough(link->tetra, vertex);
        if (f >= 0) {
            *tetra = link->tetra;
            *face = f;
            return true;
        }
    }
    *tetra = nullptr;
    *face = -1;
    return false;
}

// Steps to the hull face across the edge from vertex to w. Faces run clockwise seen from outside,
// so two hull faces sharing an edge run it in opposite directions.
bool gmGetNextCwTetraFaceOnBoundary(const TinVertex* vertex, Tetra* tetra, int face, Tetra** nextTetra,
                                    int* nextFace) {
    *nextTetra = nullptr;
    *nextFace = -1;
    if (!tetra) return false;
    const int index = gmiIndexQuiet(tetra, vertex);
    // The counter-clockwise successor is the corner just before vertex in the face's own order.
    // Face 0 runs v1, v3, v2, so for v1 this gives v2. A vertex outside the tetrahedron or a bad
    // face leaves w null, and the search does not start.
    const int next = index >= 0 ? taNextCcwIndex(face, index) : -1;
    const TinVertex* w = next >= 0 ? tetra->vertices[next] : nullptr;
    for (const TetraVertexLink* link = vertex->tetrahedra; w && link; link = link->next) {
        Tetra* s = link->tetra;
        for (int f = 0; f < 4; ++f) {
            if (!gmiThroughVertex(s, f, vertex) || s->neighbors[f]) continue;
            TinVertex *a, *b, *c;
            taGetFaceVertices(s, f, &a, &b, &c);
            // The current face runs from w to vertex, so the wanted one has w directly after
            // vertex. Three comparisons cover the rotations of (a, b, c).
            if ((a == vertex && b == w) || (b == vertex && c == w) || (c == vertex && a == w)) {
                *nextTetra = s;
                *nextFace = f;
                return true;
            }
        }
    }
    return false;
}

// Finds a, b, c, w, e with a x + b y + c z + w s + e = 0 at the four vertices, where s is the
// vertex value. Each normal component is a determinant that leaves out its own coordinate, with
// alternating signs. Before scaling, w is six times the signed volume, so tetrahedra with the same
// orientation agree on its sign.
void gmComputeTetraHyperplane(const Tetra* tetra, double* a, double* b, double* c, double* w, double* e) {
    double ryzs[4][4], rxzs[4][4], rxys[4][4], rxyz[4][4];
    for (int i = 0; i < 4; ++i) {
        const TinVertex* v = tetra->vertices[i];
        const double s = v->value;
        const double yzs[4] = {v->y, v->z, s, 1.0}, xzs[4] = {v->x, v->z, s, 1.0};
        const double xys[4] = {v->x, v->y, s, 1.0}, xyz[4] = {v->x, v->y, v->z, 1.0};
        for (int j = 0; j < 4; ++j) {
            ryzs[i][j] = yzs[j];
            rxzs[i][j] = xzs[j];
            rxys[i][j] = xys[j];
            rxyz[i][j] = xyz[j];
        }
    }
    *a = gmiDeterminant(ryzs);
    *b = -gmiDeterminant(rxzs);
    *c = gmiDeterminant(rxys);
    *w = -gmiDeterminant(rxyz);
    const TinVertex* v0 = tetra->vertices[0];
    *e = -(*a * v0->x + *b * v0->y + *c * v0->z + *w * v0->value);
    // The length covers the four normal components without e, yet e is scaled with them, so the
    // hyperplane itself does not move.
    const double length = std::sqrt(*a * *a + *b * *b + *c * *c + *w * *w);
    if (length == 0.0) return;  // no hyperplane through four coincident points
    *a /= length;
    *b /= length;
    *c /= length;
    *w /= length;
    *e /= length;
}

// Adds the unit normals of the incident tetrahedra, so each counts equally whatever its volume.
// They must be oriented alike, or their normals would cancel.
void gmComputeVertexHyperplane(TinVertex* vertex) {
    double sa = 0.0, sb = 0.0, sc = 0.0, sw = 0.0;
    for (const TetraVertexLink* link = vertex->tetrahedra; link; link = link->next) {
        double a, b, c, w, e;
        gmComputeTetraHyperplane(link->tetra, &a, &b, &c, &w, &e);
        sa += a;
        sb += b;
        sc += c;
        sw += w;
    }
    const double length = std::sqrt(sa * sa + sb * sb + sc * sc + sw * sw);
    TinVertexHyperplane& plane = vertex->work.plane;
    // The zero w stored here makes gmEvaluateVertexHyperplane return the vertex's value.
    if (length == 0.0) {
        // Without tetrahedra there is no gradient: the vertex keeps its own value.
        plane = {0.0, 0.0, 0.0, 0.0, 0.0};
        return;
    }
    plane.a = sa / length;
    plane.b = sb / length;
    plane.c = sc / length;
    plane.w = sw / length;
    // The offsets of the tetrahedra are not averaged; e is computed anew so that the averaged
    // hyperplane passes through this vertex and its value.
    plane.e = -(plane.a * vertex->x + plane.b * vertex->y + plane.c * vertex->z + plane.w * vertex->value);
}

// Solves the hyperplane of v for the value at p. With a = 0.6, w = 0.8, e = -4 and b and c zero, a
// p at x = 4 gives -(2.4 - 4) / 0.8 = 2, while x = 0 gives 5.
double gmEvaluateVertexHyperplane(const TinVertex* v, const TinVertex* p) {
    const TinVertexHyperplane& plane = v->work.plane;
    // A w close to zero means that the hyperplane stands nearly parallel to the value axis;
    // dividing by it would give huge values, so v's own value is used.
    if (std::fabs(plane.w) >= 1e-6) return -(plane.a * p->x + plane.b * p->y + plane.c * p->z + plane.e) / plane.w;
    return v->value;
}

// Intersects the line through A and B with the plane of C, D, E and tests whether the point lies
// in the triangle. t is not limited to 0..1, so a crossing beyond either end of the segment AB
// counts too.
bool gmLineCrossesTriangle(const TinVertex* a, const TinVertex* b, const TinVertex* c, const TinVertex* d,
                           const TinVertex* e) {
    const Mpoint3 A = gmiPoint(a), B = gmiPoint(b), C = gmiPoint(c);
    const Mpoint3 n = gmComputeFaceNormal(c, d, e);
    const double offset = -gmiDot(n, C);
    const Mpoint3 direction = gmiSub(B, A);
    const double t = -(gmiDot(n, A) + offset) / gmiDot(n, direction);
    const Mpoint3 X = {A.x + t * direction.x, A.y + t * direction.y, A.z + t * direction.z};
    // Dropping the dominant axis keeps the projected triangle from collapsing to a line, and the
    // projection leaves the weights s and r unchanged.
    const int axis = gmGetFaceDominantAxis(c, d, e);
    const Mpoint2 pc = gmProjectToAxisPlane(C.x, C.y, C.z, axis);
    const Mpoint2 pd = gmProjectToAxisPlane(d->x, d->y, d->z, axis);
    const Mpoint2 pe = gmProjectToAxisPlane(e->x, e->y, e->z, axis);
    const Mpoint2 px = gmProjectToAxisPlane(X.x, X.y, X.z, axis);
    const double e1u = pd.x - pc.x, e1v = pd.y - pc.y, e2u = pe.x - pc.x, e2v = pe.y - pc.y;
    const double qu = px.x - pc.x, qv = px.y - pc.y;
    double s, r;
    // Solves q = r * e1 + s * e2 in the projected plane. When e1u is zero the first coordinate
    // gives s directly, and dividing by e1u to get r has to be avoided. For C (0,0), D (4,0), E
    // (0,4) and X (1,1) the other branch gives s = 4 / 16 = 0.25 and r = 1 / 4 = 0.25, which is
    // inside.
    if (e1u == 0.0) {
        s = qu / e2u;
        // Written as a negated range check so that a NaN from a zero division is rejected as well.
        if (!(s >= 0.0 && s <= 1.0)) return false;
        r = (qv - s * e2v) / e1v;
    } else {
        s = (qv * e1u - e1v * qu) / (e2v * e1u - e1v * e2u);
        if (!(s >= 0.0 && s <= 1.0)) return false;
        r = (qu - s * e2u) / e1u;
    }
    // The limits are inclusive, so a line through an edge or corner of the triangle counts as
    // crossing, subject to rounding.
    return r >= 0.0 && r + s <= 1.0;
}
