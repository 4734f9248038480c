// The engine's state: set-up for one or two operands, storing them with
// merged vertices, the segment table and freeing everything again.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "foundation/geom3d.h"
#include "foundation/hash.h"
#include "work/geology/solids/setops.h"
#include "work/geology/solids/setops_internal.h"
#include "foundation/trilist.h"
#include "foundation/messages.h"

// The one state shared by the whole engine. All zero means empty, the condition sgiFreeAll
// restores.
SgiState sgState = {};
// When true, sgiFindSegments tries every triangle of B instead of asking the grid.
bool sgiPlainSearch = false;

namespace {

template <typename T>
T* allocate(long n) {
    // At least one element is requested, because malloc(0) may return null and callers take null
    // for failure. The memory is not initialised.
    return static_cast<T*>(std::malloc(sizeof(T) * static_cast<std::size_t>(n > 0 ? n : 1)));
}

void freeOperand(SgiOperand& o) {
    std::free(o.triangles);
    std::free(o.neighbors);
    std::free(o.kinds);
    std::free(o.normals);
    std::free(o.classes);
    // Cleared pointers make a second call harmless, as free accepts null.
    o = {};
}

// All or nothing: if one array fails, the others are released. The operand must be empty on entry,
// since its old pointers are overwritten.
bool makeOperand(SgiOperand& o, int capacity) {
    o.triangles = allocate<std::int32_t>(3L * capacity);
    o.neighbors = allocate<std::int32_t>(3L * capacity);
    o.kinds = allocate<std::int32_t>(capacity);
    o.normals = allocate<Mpoint3>(capacity);
    o.classes = allocate<std::uint8_t>(2L * capacity);
    o.count = 0;
    o.capacity = capacity;
    if (o.triangles && o.neighbors && o.kinds && o.normals && o.classes) return true;
    freeOperand(o);
    return false;
}

// The lists of a chain that the engine can read: vertex indices in range
// and every coordinate finite. Counts of triangles and vertices on the way.
bool measureChain(const TriList* head, bool chain, long* triangles, long* vertices, double lo[3], double hi[3]) {
    // lo and hi must come in inverted (1e300 and -1e300), and the counts are added to, so that
    // several chains can share a total. A null head passes as an empty operand.
    for (const TriList* l = head; l; l = chain ? l->next : nullptr) {
        if (l->ntris < 0 || l->nverts < 0) return false;
        if (l->ntris > 0 && (!l->tris || !l->verts)) return false;
        for (int i = 0; i < l->ntris; ++i)
            for (int k = 0; k < 3; ++k)
                if (l->tris[i].vertex[k] < 0 || l->tris[i].vertex[k] >= l->nverts) return false;
        // A list without triangles may lack its vertex array and is still accepted. Vertices that
        // no triangle uses widen the box as well.
        for (int v = 0; v < l->nverts && l->verts; ++v) {
            const double c[3] = {l->verts[v].x, l->verts[v].y, l->verts[v].z};
            for (int k = 0; k < 3; ++k) {
                if (!std::isfinite(c[k])) return false;
                lo[k] = std::min(lo[k], c[k]);
                hi[k] = std::max(hi[k], c[k]);
            }
        }
        *triangles += l->ntris;
        *vertices += l->nverts;
        if (!chain) break;
    }
    return true;
}

void setTolerances(double largest, long capacity) {
    SgiState& s = sgState;
    // With a largest extent of 1000 and a capacity of 30 this gives an engineTolerance of 1e-6, a
    // baryTolerance of about 1.7e-8 and an angleTolerance of 1e-9. Below an extent of 0.01 the
    // floor of 1e-11 takes over. The capacity must not be 0; callers pass at least 30.
    s.engineTolerance = std::max(largest / 1e9, 1e-11);
    s.baryTolerance = s.engineTolerance / (2.0 * static_cast<double>(capacity));
    s.angleTolerance = std::atan2(s.engineTolerance, largest);
    teSetTolerance(s.engineTolerance);
}

bool makeShared(long capacity, long vertices) {
    SgiState& s = sgState;
    // Asks for about twice as many slots as vertices, so 100 vertices ask for 201; the upper bound
    // keeps the cast to int in range.
    const long tableSize = std::min(2 * vertices + 1, 0x3FFFFFFFL);
    s.pointTable = utHashTableInit(static_cast<int>(std::max(tableSize, 2L)));
    if (!s.pointTable) return false;
    // Sized by the capacity the table reports, not by the size asked for. On failure, whatever was
    // allocated stays in sgState until sgiFreeAll.
    s.points = allocate<Mpoint3>(s.pointTable->capacity);
    s.segmentTable = allocate<IntersectionSegment>(capacity);
    s.segmentCount = 0;
    s.segmentCapacity = static_cast<std::int32_t>(capacity);
    s.edgeChain.items = allocate<std::int32_t>(10);
    s.edgeChain.capacity = 10;
    s.edgeChain.count = 0;
    return s.points && s.segmentTable && s.edgeChain.items;
}

// Appends one list's triangles to the operand; false when memory ran out.
bool storeList(const TriList* l, SgiOperand& o) {
    SgiState& s = sgState;
    for (int i = 0; i < l->ntris; ++i) {
        if (o.count >= o.capacity && !sgiGrowOperand(o, "sgiStoreSolids")) return false;
        const TriListTriangle& t = l->tris[i];
        std::int32_t* v = o.triangles + 3L * o.count;
        for (int k = 0; k < 3; ++k) {
            // Refers to the list's own vertex, not to s.points, so it stays valid when the table
            // moves its points.
            const Mpoint3& p = l->verts[t.vertex[k]];
            int found = 0;
            const int index = utFindOrAddMpoint3(s.pointTable, &s.points, p.x, p.y, p.z, s.extent[0], s.extent[1],
                                                 s.extent[2], s.origin[0], s.origin[1], s.origin[2], &found);
            if (index < 0) return false;
            v[k] = index;
        }
        o.kinds[o.count] = t.kind;
        // Needs all three indices in v. The count is raised last, so a triangle whose vertices
        // could not be entered is not counted.
        o.normals[o.count] = sgiComputeUnitNormal(v);
        o.classes[2L * o.count] = sgUnclassified;
        o.classes[2L * o.count + 1] = 0;
        ++o.count;
    }
    return true;
}

}  // namespace

// The corner order decides the direction: swapping two indices turns the normal around. The
// references hold because nothing is entered into the point table meanwhile.
Mpoint3 sgiComputeUnitNormal(const std::int32_t* v) {
    const Mpoint3& p0 = sgState.points[v[0]];
    const Mpoint3& p1 = sgState.points[v[1]];
    const Mpoint3& p2 = sgState.points[v[2]];
    Mpoint3 c, n;
    gmComputeCrossProduct(p1.x - p0.x, p1.y - p0.y, p1.z - p0.z, p2.x - p0.x, p2.y - p0.y, p2.z - p0.z, &c);
    gmNormalizeVector(c.x, c.y, c.z, &n);
    return n;
}

bool sgiGrowOperand(SgiOperand& o, const char* name) {
    // Below a capacity of 40 the fixed step of 8 wins: 30 grows to 38, while 100 grows to 120.
    const long grown = std::max(static_cast<long>(o.capacity * 1.2), static_cast<long>(o.capacity) + 8);
    // Three entries per triangle at this limit come to 2147483646, which still fits a signed
    // 32-bit index.
    if (grown > 0x2AAAAAAAL) {
        gnOutOfMemory(name);
        return false;
    }
    bool ok = true;
    auto grow = [&](auto*& array, long perTriangle) {
        using T = std::remove_reference_t<decltype(*array)>;
        // When realloc fails the old block stays valid, so the pointer is kept. Arrays that did
        // grow do no harm, because capacity is raised only after all five succeeded.
        T* bigger = static_cast<T*>(std::realloc(array, sizeof(T) * static_cast<std::size_t>(grown * perTriangle)));
        if (bigger)
            array = bigger;
        else
            ok = false;
    };
    grow(o.triangles, 3);
    grow(o.neighbors, 3);
    grow(o.kinds, 1);
    grow(o.normals, 1);
    grow(o.classes, 2);
    if (!ok) {
        gnOutOfMemory(name);
        return false;
    }
    o.capacity = static_cast<std::int32_t>(grown);
    return true;
}

// Returns 0 on success and 1 on failure, leaving partial allocations to the next sgiFreeAll. Must
// run before sgiStoreSolids.
int sgiInitialize(const TriList* a, const TriList* b) {
    SgiState& s = sgState;
    sgiFreeAll();
    double loA[3] = {1e300, 1e300, 1e300}, hiA[3] = {-1e300, -1e300, -1e300};
    double loB[3] = {1e300, 1e300, 1e300}, hiB[3] = {-1e300, -1e300, -1e300};
    long trianglesA = 0, trianglesB = 0, vertices = 0;
    if (!measureChain(a, true, &trianglesA, &vertices, loA, hiA) ||
        !measureChain(b, true, &trianglesB, &vertices, loB, hiB)) {
        sgiNote("set operations: an operand has a vertex index out of range or a coordinate that is not finite");
        return 1;
    }
    const long n = std::max(trianglesA + trianglesB, 30L);
    if (n > 0x2AAAAAAAL || vertices > 0x3FFFFFFFL) {
        gnOutOfMemory("sgiInitialize");
        return 1;
    }
    double largest = 0.0;
    for (int k = 0; k < 3; ++k) {
        // B's box is kept without padding, and inverted if B has no vertices, which makes the
        // segment search skip every triangle of A.
        s.bMin[k] = loB[k];
        s.bMax[k] = hiB[k];
        double lo = std::min(loA[k], loB[k]), hi = std::max(hiA[k], hiB[k]);
        if (lo > hi) lo = hi = 0.0;  // no vertex at all
        // Pads the common box by 0.001 on each side: a range of 0 to 10 gives origin -0.001 and
        // extent 10.002. The extent is therefore never 0.
        s.origin[k] = lo - 0.001;
        s.extent[k] = hi - lo + 0.002;
        largest = std::max(largest, s.extent[k]);
    }
    setTolerances(largest, n);
    if (!makeShared(n, vertices)) {
        gnOutOfMemory("sgiInitialize");
        return 1;
    }
    // Has to be set before the first point is entered, since it governs which vertices merge.
    s.pointTable->tolerance = s.engineTolerance;
    if (!makeOperand(s.a, static_cast<int>(n)) || !makeOperand(s.b, static_cast<int>(n))) {
        gnOutOfMemory("sgiInitialize");
        return 1;
    }
    return 0;
}

int sgiStoreSolids(const TriList* a, const TriList* b) {
    // Both operands go into one point table, A first, so a vertex they share gets the same index
    // in both.
    for (const TriList* l = a; l; l = l->next)
        if (!storeList(l, sgState.a)) return 1;
    for (const TriList* l = b; l; l = l->next)
        if (!storeList(l, sgState.b)) return 1;
    return 0;
}

// Returns 1 on success and 0 on failure, the reverse of sgiInitialize. Takes this one list and
// ignores those linked after it.
int sgiInitializeAndStoreSolid(const TriList* list) {
    SgiState& s = sgState;
    sgiFreeAll();
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    long triangles = 0, vertices = 0;
    if (!list || !measureChain(list, false, &triangles, &vertices, lo, hi)) return 0;
    const long n = std::max(triangles, 30L);
    double largest = 0.0;
    for (int k = 0; k < 3; ++k) {
        if (lo[k] > hi[k]) lo[k] = hi[k] = 0.0;
        s.origin[k] = lo[k];
        s.extent[k] = hi[k] - lo[k];
        s.bMin[k] = lo[k];
        s.bMax[k] = hi[k];
        largest = std::max(largest, s.extent[k]);
    }
    setTolerances(largest, n);
    if (!makeShared(n, vertices) || !makeOperand(s.a, static_cast<int>(n))) {
        gnOutOfMemory("sgiInitializeAndStoreSolid");
        return 0;
    }
    if (!storeList(list, s.a)) return 0;
    return 1;
}

// Works on an empty state too, so the initialisers call it first. Every pointer and index into the
// engine's arrays is invalid afterwards.
void sgiFreeAll() {
    SgiState& s = sgState;
    std::free(s.points);
    if (s.pointTable) utFreeHashTable(s.pointTable);
    freeOperand(s.a);
    freeOperand(s.b);
    std::free(s.segmentTable);
    std::free(s.edgeChain.items);
    sgiFreePlanIndexes();
    s = {};
    teSetTolerance(0.0001);
}

int sgiStoreSegment(int a, int b, int triangleA, int triangleB) {
    SgiState& s = sgState;
    // Segments have no direction: 7 to 3 is stored as 3 to 7, so both ways round find the same
    // entry. The table stays sorted by low, then high, with one entry per pair.
    if (b < a) std::swap(a, b);
    const IntersectionSegment key{a, b, 0, 0};
    IntersectionSegment* end = s.segmentTable + s.segmentCount;
    IntersectionSegment* at = std::lower_bound(s.segmentTable, end, key, [](const IntersectionSegment& x,
                                                                            const IntersectionSegment& y) {
        return x.low != y.low ? x.low < y.low : x.high < y.high;
    });
    // Taken as a number before the table may be reallocated, which would leave the pointer
    // dangling. An index returned earlier can shift with each insertion.
    const int index = static_cast<int>(at - s.segmentTable);
    if (at != end && at->low == a && at->high == b) {
        // A crossing replaces an entry from a coplanar pair, whose triangleA is negative; in all
        // other cases the first pair stored keeps the segment.
        if (at->triangleA < 0 && triangleA >= 0) {
            at->triangleA = triangleA;
            at->triangleB = triangleB;
        }
        return index;
    }
    if (s.segmentCount >= s.segmentCapacity) {
        const long grown = std::max(static_cast<long>(s.segmentCapacity * 1.2), s.segmentCapacity + 8L);
        auto* bigger = static_cast<IntersectionSegment*>(
            grown > 0x7FFFFFF ? nullptr : std::realloc(s.segmentTable, sizeof(IntersectionSegment) * grown));
        if (!bigger) {
            gnOutOfMemory("sgiStoreSegment");
            return -1;
        }
        s.segmentTable = bigger;
        s.segmentCapacity = static_cast<std::int32_t>(grown);
    }
    IntersectionSegment* place = s.segmentTable + index;
    std::memmove(place + 1, place, sizeof(IntersectionSegment) * static_cast<std::size_t>(s.segmentCount - index));
    *place = {a, b, triangleA, triangleB};
    ++s.segmentCount;
    return index;
}

void sgiRemoveSegment(int index) {
    SgiState& s = sgState;
    if (index < 0 || index >= s.segmentCount) return;
    // Closing the gap keeps the order, but every later segment moves down by one index.
    std::memmove(s.segmentTable + index, s.segmentTable + index + 1,
                 sizeof(IntersectionSegment) * static_cast<std::size_t>(s.segmentCount - index - 1));
    --s.segmentCount;
}
