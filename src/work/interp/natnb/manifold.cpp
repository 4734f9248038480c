// Manifold values, their tests and intersections, the pooled records and
// the point hash.
#include "work/interp/natnb/manifold.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "foundation/geom2d.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"

// Every successful mnNewPlane takes the next id, also for a record that comes back from the free
// list, so an id marks one use of a record and not its memory.
std::int32_t mnPlaneCounter = 0;
std::int32_t mnPointCounter = 0;
MnPoint* mnPointHash[kMnHashBuckets] = {};

namespace {

// Freed records wait here, linked through their own next field. These lists, the counters and the
// hash are plain globals without a lock, so calls that touch them must not run at the same time.
MnPlane* freePlanes = nullptr;
MnLine* freeLines = nullptr;
MnPoint* freePoints = nullptr;

Manifold zeroManifold(int kind) {
    Manifold m;
    m.kind = kind;
    for (double& v : m.d) v = 0.0;
    return m;
}

bool within(double a, double b) { return std::fabs(a - b) <= gmTolerance; }

// Equal or opposite within the tolerance, component by component.
bool sameOrOpposite(const double* a, const double* b) {
    // A direction and its reverse describe the same line or plane orientation, so (0, 0, 1)
    // matches (0, 0, -1). The sign must flip in all three components together.
    const bool same = within(a[0], b[0]) && within(a[1], b[1]) && within(a[2], b[2]);
    const bool opposite = within(a[0], -b[0]) && within(a[1], -b[1]) && within(a[2], -b[2]);
    return same || opposite;
}

void normalise(double v[3]) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector stays zero instead of turning into NaN, so coincident points or a degenerate
    // triangle end in a zero direction or normal.
    if (length > 0.0) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
}

// A determinant is unchanged by transposing, so mnIntersect may pass the columns of its system as
// these three arguments.
double det3(const double a[3], const double b[3], const double c[3]) {
    return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
           a[2] * (b[0] * c[1] - b[1] * c[0]);
}

// Truncation toward zero to a 32-bit int, saturating where the double
// does not fit (the hash only needs a stable answer there).
std::int32_t truncToInt(double v) {
    // NaN fails every ordered comparison and would slip past both range tests below; converting
    // it, or a value out of range, to an integer is undefined in C++.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<std::int32_t>(v);
}

bool samePoint(const Manifold& a, const Manifold& b) {
    return std::fabs(a.d[0] - b.d[0]) < kMnPointHashTolerance && std::fabs(a.d[1] - b.d[1]) < kMnPointHashTolerance &&
           std::fabs(a.d[2] - b.d[2]) < kMnPointHashTolerance;
}

// A point inside the window of corners 0 and 6 (with the tolerance) and on
// the kept side of every plane of the chain.
void classify(MnPoint* p, MnPlane* planes, const MnPoint* low, const MnPoint* high) {
    // The window test compares axis by axis, so corner 0 must hold the smallest and corner 6 the
    // largest coordinate on all three axes. With either corner missing, only the planes decide.
    if (low && high) {
        for (int i = 0; i < 3; ++i) {
            const double c = p->manifold.d[i];
            if (c < low->manifold.d[i] - gmTolerance || c > high->manifold.d[i] + gmTolerance) {
                p->valid = 0;
                return;
            }
        }
    }
    for (MnPlane* plane = planes; plane && p->valid; plane = plane->next)
        if (!mnPointOnPositiveSide(p->manifold, plane->manifold)) p->valid = 0;
}

}  // namespace

// ---- Values -----------------------------------------------------------------

Manifold mnMakePoint(double x, double y, double z) {
    Manifold m = zeroManifold(kMnPoint);
    m.d[0] = x;
    m.d[1] = y;
    m.d[2] = z;
    return m;
}

// The stored base is the line's point nearest the origin, whichever two points are given, which
// lets mnEqualManifolds compare bases directly. From (1, 2, 0) to (4, 2, 0) the direction is (1,
// 0, 0), t is -1 and the base is (0, 2, 0).
Manifold mnMakeLineFromPoints(double ax, double ay, double az, double bx, double by, double bz) {
    Manifold m = zeroManifold(kMnLine);
    double dir[3] = {bx - ax, by - ay, bz - az};
    normalise(dir);
    const double t = -(ax * dir[0] + ay * dir[1] + az * dir[2]);
    m.d[0] = ax + dir[0] * t;
    m.d[1] = ay + dir[1] * t;
    m.d[2] = az + dir[2] * t;
    m.d[3] = dir[0];
    m.d[4] = dir[1];
    m.d[5] = dir[2];
    return m;
}

Manifold mnMakeLineFromPointRecords(const MnPoint* a, const MnPoint* b) {
    const double* p = a->manifold.d;
    const double* q = b->manifold.d;
    return mnMakeLineFromPoints(p[0], p[1], p[2], q[0], q[1], q[2]);
}

Manifold mnMakeLineNormalToTriangle(const TinVertex* v1, const TinVertex* v2, const TinVertex* v3, double px,
                                    double py, double pz) {
    const double u[3] = {v3->x - v2->x, v3->y - v2->y, v3->z - v2->z};
    const double w[3] = {v1->x - v2->x, v1->y - v2->y, v1->z - v2->z};
    // The cross product points to the side from which v1, v2, v3 run counterclockwise. Only its
    // direction matters, as mnMakeLineFromPoints scales it to unit length.
    const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    return mnMakeLineFromPoints(px, py, pz, px + n[0], py + n[1], pz + n[2]);
}

Manifold mnMakePlaneFromPoints(const double a[3], const double b[3], const double c[3]) {
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    // The order of the points picks the positive side: (0, 0, 0), (1, 0, 0), (0, 1, 0) give the
    // normal (0, 0, 1), and swapping the last two turns it round.
    const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    return mnMakePlaneFromNormal(n[0], n[1], n[2], a);
}

Manifold mnMakePlaneFromNormal(double a, double b, double c, const double p[3]) {
    Manifold m = zeroManifold(kMnPlane);
    double n[3] = {a, b, c};
    normalise(n);
    m.d[0] = n[0];
    m.d[1] = n[1];
    m.d[2] = n[2];
    // With a unit normal, the plane's expression at a point is its signed distance. Normal (0, 0,
    // 2) through (0, 0, 5) is stored as (0, 0, 1, -5), and a point at z 7 yields 2.
    m.d[3] = -(n[0] * p[0] + n[1] * p[1] + n[2] * p[2]);
    return m;
}

bool mnParallelManifolds(const Manifold& a, const Manifold& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case kMnPlane: return sameOrOpposite(a.d, b.d);
    case kMnLine: return sameOrOpposite(a.d + 3, b.d + 3);
    case kMnPoint: return true;
    default: break;
    }
    std::fputs("bogus manifold class in mnParallelManifolds()\n", stdout);
    return false;
}

bool mnEqualManifolds(const Manifold& a, const Manifold& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case kMnPlane: {
        const bool same = within(a.d[0], b.d[0]) && within(a.d[1], b.d[1]) && within(a.d[2], b.d[2]) &&
                          within(a.d[3], b.d[3]);
        // Negating all four coefficients leaves the same set of points, so (0, 0, 1, -5) equals
        // (0, 0, -1, 5), although mnPointOnPositiveSide keeps opposite sides for the two.
        const bool opposite = within(a.d[0], -b.d[0]) && within(a.d[1], -b.d[1]) && within(a.d[2], -b.d[2]) &&
                              within(a.d[3], -b.d[3]);
        return same || opposite;
    }
    case kMnLine:
        return sameOrOpposite(a.d + 3, b.d + 3) && within(a.d[0], b.d[0]) && within(a.d[1], b.d[1]) &&
               within(a.d[2], b.d[2]);
    case kMnPoint: return within(a.d[0], b.d[0]) && within(a.d[1], b.d[1]) && within(a.d[2], b.d[2]);
    default: break;
    }
    std::fputs("bogus manifold class in mnEqualManifolds()\n", stdout);
    return false;
}

// Handles two planes, giving a line, or two lines, giving a point. A line with a plane goes
// through mnIntersectLinePlane; here a mixed pair falls to the message and a result of kind -1.
Manifold mnIntersect(const Manifold& a, const Manifold& b) {
    if (a.kind == kMnPlane && b.kind == kMnPlane) {
        const double* na = a.d;
        const double* nb = b.d;
        double dir[3] = {na[1] * nb[2] - na[2] * nb[1], na[2] * nb[0] - na[0] * nb[2], na[0] * nb[1] - na[1] * nb[0]};
        normalise(dir);
        // Cramer's rule on na.p = -da, nb.p = -db, dir.p = 0.
        const double rhs[3] = {-a.d[3], -b.d[3], 0.0};
        const double c0[3] = {na[0], nb[0], dir[0]};
        const double c1[3] = {na[1], nb[1], dir[1]};
        const double c2[3] = {na[2], nb[2], dir[2]};
        const double det = det3(c0, c1, c2);
        Manifold m = zeroManifold(kMnLine);
        // Exactly parallel planes have a zero direction and so a zero determinant; the result is
        // then still of kind line, with base and direction all zero.
        if (det != 0.0) {
            m.d[0] = det3(rhs, c1, c2) / det;
            m.d[1] = det3(c0, rhs, c2) / det;
            m.d[2] = det3(c0, c1, rhs) / det;
        }
        m.d[3] = dir[0];
        m.d[4] = dir[1];
        m.d[5] = dir[2];
        return m;
    }
    if (a.kind == kMnLine && b.kind == kMnLine) {
        const double* ad = a.d + 3;
        const double* bd = b.d + 3;
        const double c[3] = {ad[1] * bd[2] - ad[2] * bd[1], ad[2] * bd[0] - ad[0] * bd[2],
                             ad[0] * bd[1] - ad[1] * bd[0]};
        const double w[3] = {b.d[0] - a.d[0], b.d[1] - a.d[1], b.d[2] - a.d[2]};
        // The lines are solved in the coordinate plane where the cross product of their directions
        // is largest. That component is, up to sign, the divisor, so the choice keeps it as far
        // from zero as possible.
        const double cx = std::fabs(c[0]), cy = std::fabs(c[1]), cz = std::fabs(c[2]);
        double num, den;
        if (cy >= cz && cy >= cx) {  // xz-plane
            num = ad[2] * w[0] - ad[0] * w[2];
            den = ad[0] * bd[2] - ad[2] * bd[0];
        } else if (cz >= cy && cz >= cx) {  // xy-plane
            num = ad[1] * w[0] - ad[0] * w[1];
            den = ad[0] * bd[1] - ad[1] * bd[0];
        } else {  // yz-plane
            num = ad[2] * w[1] - ad[1] * w[2];
            den = ad[1] * bd[2] - ad[2] * bd[1];
        }
        // Parallel lines never meet; their callers screen them out, and a
        // zero denominator must not become an infinite point.
        const double t = den != 0.0 ? num / den : 0.0;
        Manifold m;
        m.kind = kMnPoint;
        // The point is taken on b, with t measured along b. For lines that miss each other in
        // space it therefore still lies on b, and swapping the arguments can change the result.
        // With a through (0, 2, 0) along x and b through (3, 0, 0) along y, t is 2 and the point
        // is (3, 2, 0).
        m.d[0] = b.d[0] + t * bd[0];
        m.d[1] = b.d[1] + t * bd[1];
        m.d[2] = b.d[2] + t * bd[2];
        m.d[3] = m.d[4] = m.d[5] = 0.0;
        return m;
    }
    std::fputs("bogus manifold class in mnIntersect()\n", stdout);
    return zeroManifold(-1);
}

Manifold mnIntersectLinePlane(const Manifold& line, const Manifold& plane, std::uint8_t* parallel) {
    const double* base = line.d;
    const double* dir = line.d + 3;
    const double* n = plane.d;
    const double nd = n[0] * dir[0] + n[1] * dir[1] + n[2] * dir[2];
    // For a unit direction and normal, nd is the sine of the angle between line and plane. A line
    // lying in the plane also counts as parallel, so the flag must be read before the point is
    // used.
    if (std::fabs(nd) < 1e-6) {
        *parallel = 1;
        return zeroManifold(-1);
    }
    *parallel = 0;
    const double t = -(n[0] * base[0] + n[1] * base[1] + n[2] * base[2] + plane.d[3]) / nd;
    return mnMakePoint(base[0] + t * dir[0], base[1] + t * dir[1], base[2] + t * dir[2]);
}

bool mnPointOnPositiveSide(const Manifold& point, const Manifold& plane) {
    const double* p = point.d;
    const double* n = plane.d;
    // The small negative limit keeps points that lie on the plane itself, such as those computed
    // by intersecting with it, from being dropped through rounding.
    return n[0] * p[0] + n[1] * p[1] + n[2] * p[2] + plane.d[3] > -1e-8;
}

// ---- Pooled records -----------------------------------------------------------

namespace {

// A record from its free list, or a new one; null after the report.
template <class T>
T* takeRecord(T*& freeList, const char* name) {
    // A recycled record keeps its old contents, so the mnNew functions reset the fields they rely
    // on. They leave the coefficients in manifold.d alone, and the caller has to fill these in.
    T* r = freeList;
    if (r) {
        freeList = r->next;
        return r;
    }
    r = new (std::nothrow) T();
    if (!r) gnOutOfMemory(name);
    return r;
}

template <class T>
void giveBack(T*& freeList, T** record) {
    // An empty pointer is accepted, and the caller's pointer is cleared afterwards, so freeing
    // twice through the same variable does nothing. A second pointer to the record is not cleared.
    if (!*record) return;
    (*record)->next = freeList;
    freeList = *record;
    *record = nullptr;
}

template <class T>
int countFree(const T* freeList) {
    int n = 0;
    for (const T* r = freeList; r; r = r->next) ++n;
    return n;
}

}  // namespace

void mnNewPlane(MnPlane** plane) {
    MnPlane* p = takeRecord(freePlanes, "mnNewPlane");
    *plane = p;
    if (!p) return;
    p->next = nullptr;
    p->manifold.kind = kMnPlane;
    p->lineCount = 0;
    p->lines = nullptr;
    p->id = mnPlaneCounter++;
    p->origin = 2;
}

void mnNewLine(MnLine** line) {
    MnLine* l = takeRecord(freeLines, "mnNewLine");
    *line = l;
    if (!l) return;
    l->next = nullptr;
    l->index = 0;
    l->manifold.kind = kMnLine;
    l->pointCount = 0;
    l->points = nullptr;
    l->open = 1;
    l->temporary = 1;
}

void mnNewPoint(MnPoint** point) {
    MnPoint* p = takeRecord(freePoints, "mnNewPoint");
    *point = p;
    if (!p) return;
    p->next = nullptr;
    p->manifold.kind = kMnPoint;
    p->valid = 1;
    p->id = mnPointCounter++;
    p->unclassified = 1;
}

// What the plane's lines field refers to is not released here, and mnNewPlane clears that field on
// reuse, so the lines have to be freed first.
void mnFreePlane(MnPlane** plane) { giveBack(freePlanes, plane); }

void mnFreeLine(MnLine** line) {
    if (!*line) return;
    // The array must come from new[]. It goes before the record is pooled, because mnNewLine
    // resets the pointer without freeing anything.
    delete[] (*line)->points;
    (*line)->points = nullptr;
    (*line)->pointCount = 0;
    giveBack(freeLines, line);
}

// The next field links hash chains as well as the free list. A point still in the hash must go
// through mnFreePointHash, or its bucket would run on into the free list.
void mnFreePoint(MnPoint** point) { giveBack(freePoints, point); }

namespace {

// Last record first: the free list then hands them out in chain order.
template <class T>
void freeChainFromTheEnd(T** first, void (*release)(T**)) {
    while (*first) {
        // The walk holds the address of the link rather than the record, so cutting off a lone
        // first record needs no special case. Each round starts again at the head, so the cost
        // grows with the square of the chain length.
        T** last = first;
        while ((*last)->next) last = &(*last)->next;
        T* r = *last;
        *last = nullptr;
        release(&r);
    }
}

}  // namespace

void mnFreePlaneList(MnPlane** first) { freeChainFromTheEnd(first, mnFreePlane); }

void mnFreeLineList(MnLine** first) { freeChainFromTheEnd(first, mnFreeLine); }

void mnFreePointList(MnPoint** first) {
    while (*first) {
        // The successor is read before the release, which overwrites next. Freeing from the front
        // takes one pass, but the free list then hands the records out in reverse order.
        MnPoint* p = *first;
        *first = p->next;
        mnFreePoint(&p);
    }
}

void mnFreePointArray(MnPoint** points, int count) {
    if (!points) return;
    // Empty slots are skipped and the array itself stays with the caller. A record may stand in
    // one slot only: given back twice in a row, it would link to itself and the free list would
    // never end.
    for (int i = 0; i < count; ++i) mnFreePoint(&points[i]);
}

int mniFreePlaneCount() { return countFree(freePlanes); }
int mniFreeLineCount() { return countFree(freeLines); }
int mniFreePointCount() { return countFree(freePoints); }

// ---- Point hash -----------------------------------------------------------------

int mnPointHashBucket(double x, double y, double z) {
    // The unsigned type lets negative values be shifted and wrap without trouble. For (0.5, 0.25,
    // 0) the parts are 511, 255 and 0, and the key is 536083456. Larger coordinates overlap in the
    // key, which only makes more points share a bucket.
    const std::uint32_t ix = static_cast<std::uint32_t>(truncToInt(x * 1023.0));
    const std::uint32_t iy = static_cast<std::uint32_t>(truncToInt(y * 1023.0));
    const std::uint32_t iz = static_cast<std::uint32_t>(truncToInt(z * 1023.0));
    const std::int32_t key = static_cast<std::int32_t>((ix << 20) | (iy << 10) | iz);
    const int r = key % kMnHashBuckets;
    // The remainder takes the sign of the key; its magnitude is below kMnHashBuckets, so negating
    // it gives a valid index.
    return r < 0 ? -r : r;
}

void mnClearPointHash() {
    // Only the chains are forgotten here; the records do not return to the free list as they do in
    // mnFreePointHash.
    for (MnPoint*& head : mnPointHash) head = nullptr;
}

void mnFindOrAddPoint(const Manifold& value, MnPoint** point) {
    const int bucket = mnPointHashBucket(value.d[0], value.d[1], value.d[2]);
    // The variable follows the link that would take a new record, so after a search without a
    // match it addresses the end of the chain, or the bucket head if that is empty.
    MnPoint** tail = &mnPointHash[bucket];
    for (MnPoint* p = *tail; p; p = p->next) {
        if (samePoint(p->manifold, value)) {
            *point = p;
            return;
        }
        tail = &p->next;
    }
    MnPoint* p = nullptr;
    mnNewPoint(&p);
    *point = p;
    // When memory runs out the caller gets null and the chain stays as it was.
    if (!p) return;
    p->manifold = value;
    *tail = p;
}

void mnClassifyPoints(MnPlane* planes, MnPoint* corners[8]) {
    const MnPoint* low = corners ? corners[0] : nullptr;
    const MnPoint* high = corners ? corners[6] : nullptr;
    for (MnPoint* head : mnPointHash) {
        for (MnPoint* p = head; p; p = p->next) {
            // Each hashed point is judged once, against the planes passed at that time. Later
            // calls handle just the points added since, so a plane added afterwards does not
            // change earlier verdicts.
            if (!p->unclassified) continue;
            classify(p, planes, low, high);
            p->unclassified = 0;
        }
    }
    if (!corners) return;
    for (int i = 0; i < 8; ++i) {
        MnPoint* c = corners[i];
        if (!c) continue;
        // Corners are tested against the planes on every call, whatever their unclassified flag
        // says. A corner already invalid stays so, since nothing here sets valid back to 1.
        for (MnPlane* plane = planes; plane && c->valid; plane = plane->next)
            if (!mnPointOnPositiveSide(c->manifold, plane->manifold)) c->valid = 0;
    }
}

void mnFreePointHash() {
    // Each head ends up null, so the table can be filled again at once. Point pointers obtained
    // earlier now refer to pooled records that the next mnNewPoint may reuse.
    for (MnPoint*& head : mnPointHash) mnFreePointList(&head);
}
