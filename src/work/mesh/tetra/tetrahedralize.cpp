// Bowyer-Watson insertion of 3D points: each point removes the tetrahedra
// whose circumsphere holds it and is joined to the boundary of that cavity.
#include "work/mesh/tetra/tetrahedralize.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/large_pages.h"
#include "foundation/parallel.h"
#include "foundation/predicates.h"
#include "data/mesh/tetrageom.h"
#include "data/interp/frame/interp_options.h"
#include "work/mesh/tetra/tetra_arrays.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

std::int32_t ttiPassCounter = 0;

constexpr const char* kProgressTitle = "Tesselating Mesh Nodes ...";

Mpoint3 ttiPoint(const TinVertex* v) { return Mpoint3{v->x, v->y, v->z}; }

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

// ---- Insertion into the cavity -------------------------------------------

// A face of the cavity's boundary and the point make one new tetrahedron,
// (p, a, b, c) in that order, well oriented; `outside` is the tetrahedron
// that stays across the face (null on the hull) and `outsideFace` its face.
struct CavityFace {
    TinVertex* a;
    TinVertex* b;
    TinVertex* c;
    Tetra* outside;
    int outsideFace;
};

// The cavity of one insertion (Bowyer and Watson): every tetrahedron whose
// sphere holds the point strictly, and, for a point outside, every hull face
// it sees. A hull face counts as the face of an imaginary tetrahedron with
// its fourth corner at infinity, whose sphere is the half-space beyond the
// face: it holds the point when the point lies strictly beyond the face, or
// in the face's plane inside the circle through its corners (which is when
// the tetrahedron behind the face holds the point in its sphere). Every
// test is exact, and so the cavity is star-shaped from the point: every
// boundary face makes a properly oriented tetrahedron with it, whatever
// ties cospherical and coplanar points bring.
struct Cavity {
    std::vector<Tetra*> tetras;
    std::vector<CavityFace> faces;
    struct Item {
        Tetra* tetra;
        int face;  // -1: the tetrahedron itself; else its hull face
    };
    std::vector<Item> queue;
};

Cavity ttiCavity;

bool ttiLexLess(const TinVertex* a, const TinVertex* b) {
    if (a->x != b->x) return a->x < b->x;
    if (a->y != b->y) return a->y < b->y;
    return a->z < b->z;
}

// Whether the point lies in the tetrahedron's circumsphere, with ties on
// the sphere broken as if every point's lifted height |p|^2 were raised by
// an infinitesimal that grows by orders with the point's lexicographic
// rank. The perturbed determinant is linear in each raise, so its sign is
// that of the first non-zero cofactor in that rank: raising the point
// itself puts it outside; raising corner i moves the sphere outward at the
// point when the point lies on corner i's side of the opposite face. The
// rule depends on the coordinates alone, so the tetrahedralisation of a
// cospherical set (a lattice) is one and the same whatever order the
// points go in; the point's own cofactor, the tetrahedron's volume, never
// vanishes, so the rule always decides.
bool ttiInConflict(const Tetra* t, const TinVertex* p) {
    const TinVertex* const* v = t->vertices;
    // cofactors[i]: the orientation with the point in place of corner i.
    int cofactors[4];
    const int side =
        gmInSphereOrCofactors(ttiPoint(v[0]), ttiPoint(v[1]), ttiPoint(v[2]), ttiPoint(v[3]), ttiPoint(p), cofactors);
    if (side != 0) return side < 0;
    const TinVertex* order[5] = {v[0], v[1], v[2], v[3], p};
    std::sort(order, order + 5, [](const TinVertex* a, const TinVertex* b) { return ttiLexLess(b, a); });
    for (const TinVertex* q : order) {
        if (q == p) return false;
        // Well oriented is a negative determinant: the point on the
        // corner's side keeps that sign.
        for (int i = 0; i < 4; ++i)
            if (v[i] == q && cofactors[i] != 0) return cofactors[i] < 0;
    }
    return false;
}

// A point in the plane of the hull face is judged by the tetrahedron
// behind it: the cofactor of that tetrahedron's far corner vanishes, which
// leaves the same perturbed in-circle test within the plane.
bool ttiHullFaceHolds(const Tetra* t, int f, const TinVertex* p) {
    const int side = gmTetraFaceSide(t, f, ttiPoint(p));
    if (side != 0) return side < 0;
    return ttiInConflict(t, p);
}

// Grows the cavity of p from a tetrahedron that holds it (face -1) or a
// hull face it lies strictly beyond, and lists its boundary. False when a
// boundary face would not make a properly oriented tetrahedron (it cannot
// happen in a sound tetrahedralisation) or memory ran out.
bool ttiGrowCavity(Tetra* seed, int seedFace, const TinVertex* p) {
    Cavity& c = ttiCavity;
    c.tetras.clear();
    c.faces.clear();
    c.queue.clear();
    const std::int32_t in = ttIncrementFlag();
    const std::int32_t out = ttIncrementFlag();
    try {
        auto tetraIn = [&](Tetra* t) {
            if (t->mark == in) return true;
            if (t->mark == out) return false;
            const bool holds = ttiInConflict(t, p);
            t->mark = holds ? in : out;
            if (holds) {
                c.tetras.push_back(t);
                c.queue.push_back({t, -1});
            }
            return holds;
        };
        auto hullFaceIn = [&](Tetra* t, int f) {
            if (t->faceMarks[f] == in) return true;
            if (t->faceMarks[f] == out) return false;
            const bool holds = ttiHullFaceHolds(t, f, p);
            t->faceMarks[f] = holds ? in : out;
            if (holds) c.queue.push_back({t, f});
            return holds;
        };
        if (seedFace < 0) {
            seed->mark = in;
            c.tetras.push_back(seed);
            c.queue.push_back({seed, -1});
        } else {
            seed->faceMarks[seedFace] = in;
            c.queue.push_back({seed, seedFace});
        }
        for (std::size_t q = 0; q < c.queue.size(); ++q) {
            const Cavity::Item item = c.queue[q];
            Tetra* t = item.tetra;
            TinVertex *a, *b, *v;
            if (item.face < 0) {
                // The neighbours' corners lie all over memory: all of them
                // are asked for before the first is needed.
                for (const Tetra* n : t->neighbors)
                    if (n && n->mark != in && n->mark != out)
                        for (const TinVertex* corner : n->vertices) __builtin_prefetch(corner);
                for (int j = 0; j < 4; ++j) {
                    Tetra* n = t->neighbors[j];
                    if (n ? tetraIn(n) : hullFaceIn(t, j)) continue;
                    taGetFaceVertices(t, j, &a, &b, &v);
                    c.faces.push_back({a, v, b, n, n ? taAdjacentTetraFace(t, n) : -1});
                }
                continue;
            }
            // A hull face p sees: the tetrahedron behind it, and the hull
            // faces across its three edges.
            if (!tetraIn(t)) {
                taGetFaceVertices(t, item.face, &a, &b, &v);
                c.faces.push_back({a, b, v, t, item.face});
            }
            TinVertex* corners[3];
            taGetFaceVertices(t, item.face, &corners[0], &corners[1], &corners[2]);
            for (TinVertex* corner : corners) {
                Tetra* across;
                int acrossFace;
                faiFindAdjacentHullFace(t, item.face, corner, &across, &acrossFace);
                if (acrossFace >= 0) hullFaceIn(across, acrossFace);
            }
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("ttiInsertPoints ");
        return false;
    }
    // A positive volume is a negative orientation determinant.
    for (const CavityFace& f : c.faces)
        if (gmOrient3D(ttiPoint(p), ttiPoint(f.a), ttiPoint(f.b), ttiPoint(f.c)) >= 0) return false;
    return !c.faces.empty();
}

// The open faces of one insertion; kept between insertions.
std::vector<OpenFace> ttiOpenFaces;

// Replaces the grown cavity by the point joined to its boundary; copies of
// the removed tetrahedra go to faRemovedTetraList when asked. The cursor
// becomes the last tetrahedron made. False when memory ran out before
// anything changed.
bool ttiFillCavity(TinVertex* p, bool keepCopies, TetraList* tetras, Tetra** cursor) {
    Cavity& c = ttiCavity;
    std::vector<Tetra*> made;
    try {
        made.reserve(c.faces.size());
        ttiOpenFaces.clear();
        ttiOpenFaces.reserve(c.faces.size() * 3);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("ttiInsertPoints ");
        return false;
    }
    for (std::size_t i = 0; i < c.faces.size(); ++i) {
        Tetra* t;
        taNewTetra(tetras, &t);
        if (!t) {
            for (Tetra* u : made) taiRecycleTetra(tetras, &u);
            return false;
        }
        made.push_back(t);
    }
    for (Tetra* t : c.tetras) {
        if (keepCopies) faKeepRemovedCopy(t);
        taDeleteTetra(tetras, &t);
    }
    for (std::size_t i = 0; i < c.faces.size(); ++i) {
        const CavityFace& f = c.faces[i];
        Tetra* t = made[i];
        t->vertices[0] = p;
        t->vertices[1] = f.a;
        t->vertices[2] = f.b;
        t->vertices[3] = f.c;
        ttiCircumsphere(t);
        ttiLinkNewTetra(t, p, f.outside, f.outsideFace, &ttiOpenFaces);
    }
    *cursor = made.empty() ? tetras->first : made.back();
    return true;
}

// Inserts p from a tetrahedron that holds it (face -1) or a hull face it
// lies strictly beyond. False, with nothing changed, when it could not.
bool ttiInsertFrom(Tetra** cursor, int face, TinVertex* p, bool keepCopies, TetraList* tetras) {
    if (!ttiGrowCavity(*cursor, face, p)) return false;
    return ttiFillCavity(p, keepCopies, tetras, cursor);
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

// Position along a 3D Hilbert curve of 21 bits per axis (Skilling's
// transform of the axes to the transposed index, then bit interleaving).
std::uint64_t ttiHilbertKey(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    constexpr int kBits = 21;
    std::uint32_t a[3] = {x, y, z};
    // Without branches: the bit tested is as good as random, and a
    // mispredicted branch at each of the 60 steps would cost more than the
    // arithmetic of both ways.
    for (int bit = kBits - 1; bit > 0; --bit) {
        const std::uint32_t p = (1u << bit) - 1;
        for (int i = 0; i < 3; ++i) {
            const std::uint32_t set = 0u - ((a[i] >> bit) & 1u);
            const std::uint32_t t = (a[0] ^ a[i]) & p & ~set;
            a[0] ^= (p & set) | t;
            a[i] ^= t;
        }
    }
    a[1] ^= a[0];
    a[2] ^= a[1];
    std::uint32_t t = 0;
    for (int bit = kBits - 1; bit > 0; --bit) t ^= ((1u << bit) - 1) & (0u - ((a[2] >> bit) & 1u));
    for (auto& c : a) c ^= t;
    std::uint64_t key = 0;
    for (int bit = kBits - 1; bit >= 0; --bit)
        for (int i = 0; i < 3; ++i) key = (key << 1) | ((a[i] >> bit) & 1u);
    return key;
}

// A vertex waiting for insertion: its place along the space-filling curve,
// and its place in the list for ties.
struct TtiCurveItem {
    std::uint64_t key;
    std::int32_t rank;
    TinVertex* vertex;
    double x, y, z;  // read in list order: the vertices lie all over memory
};

// Memory for the records made while the insertions run, on a thread of
// its own: supplying a page costs about what filling it does, and
// the result does not depend on it. Joined before anything leaves.
struct TtiRecordMemory {
    std::vector<void*> blocks;
    std::thread worker;
    void prepare(std::size_t count) {
        try {
            worker = std::thread([this, count] { blocks = taPrepareTetraBlocks(count); });
        } catch (const std::system_error&) {
            // No thread: the pool supplies its pages as it goes.
        }
    }
    void adopt() {
        if (worker.joinable()) worker.join();
        taAdoptTetraBlocks(&blocks);
    }
    ~TtiRecordMemory() {
        if (worker.joinable()) worker.join();
        for (void* block : blocks) std::free(block);
    }
};

// A buffer of many megabytes whose items are all written before they are
// read: nothing is spent clearing it, and large pages spare most of the
// page faults of its first touch.
template <class T>
class TtiBuffer {
public:
    explicit TtiBuffer(std::size_t n) : size_(n), items_(n ? UtLargePageAllocator<T>().allocate(n) : nullptr) {}
    ~TtiBuffer() {
        if (items_) UtLargePageAllocator<T>().deallocate(items_, size_);
    }
    TtiBuffer(const TtiBuffer&) = delete;
    TtiBuffer& operator=(const TtiBuffer&) = delete;
    T& operator[](std::size_t i) { return items_[i]; }
    const T& operator[](std::size_t i) const { return items_[i]; }
    T* get() { return items_; }

private:
    std::size_t size_;
    T* items_;
};

// The records of the finished arrays. A slot that still holds its
// starting corners, in order, holds the same tetrahedron (removed ones
// never come back) and keeps its record; every other finite slot gets a
// new one. The records, their list and the vertices' chains come out as
// making them one after another in slot order with taNewTetra and
// taLinkTetraToVertices would leave them, but each record is written once,
// whole, on one of every core: a million points make a gigabyte and a half
// of records, and touching it first from one thread cost a fifth of the
// run. False after the out-of-memory report, with nothing of the result
// kept.
bool ttiMakeRecords(VertexList* vertices, TetraList* tetras, const TetraArrays& arrays,
                    const std::vector<TinVertex*>& byIndex, const std::vector<Tetra*>& startRecords,
                    TtiRecordMemory* memory) {
    const auto& tets = arrays.tets();
    const std::size_t slots = tets.size();
    const std::size_t kept = startRecords.size();
    constexpr int kChunk = 1 << 14;
    const int threads = gnThreadCount();
    const int slotCount = static_cast<int>(slots);  // at most 2^29
    const std::size_t chunks = (slots + kChunk - 1) / kChunk;

    // Slots past the starting ones are set before they are read.
    TtiBuffer<Tetra*> records(slots);
    // A deleted starting record goes back to the pool and may come out
    // again as a new one in any slot, its own included: only this says
    // which slots kept theirs.
    std::vector<std::uint8_t> keeps(kept, 0);
    memory->adopt();
    for (std::size_t s = 0; s < kept; ++s) {
        Tetra* t = startRecords[s];
        bool same = arrays.isFinite(static_cast<std::int32_t>(s));
        for (int i = 0; same && i < 4; ++i) same = byIndex[static_cast<std::size_t>(tets[s].corner[i])] == t->vertices[i];
        records[s] = same ? t : nullptr;
        keeps[s] = same;
        if (!same) taDeleteTetra(tetras, &t);
    }
    auto isKept = [&](std::size_t s) { return s < kept && keeps[s]; };
    auto isNew = [&](std::size_t s) { return !isKept(s) && arrays.isFinite(static_cast<std::int32_t>(s)); };

    // Where each chunk's new records start in the making order.
    std::vector<std::size_t> before(chunks + 1, 0);
    gnRunParallel(
        slotCount, kChunk, threads,
        [&](int, int begin, int end) {
            std::size_t n = 0;
            for (int s = begin; s < end; ++s) n += isNew(static_cast<std::size_t>(s));
            before[static_cast<std::size_t>(begin / kChunk) + 1] = n;
            return true;
        },
        {});
    for (std::size_t c = 0; c < chunks; ++c) before[c + 1] += before[c];
    const std::size_t made = before[chunks];

    // Everything the workers need is allocated before the records are
    // taken: from there on nothing can fail halfway.
    const std::size_t vertexCount = byIndex.size();
    std::vector<std::uint32_t> start(vertexCount + 1, 0);  // each vertex's place in `incidence`
    std::vector<std::uint32_t> fill;
    // Codes 4 * slot + corner (below 2^31: there are at most 2^29 slots),
    // grouped by vertex.
    TtiBuffer<std::uint32_t> incidence(4 * made);
    TaNewTetras batch;
    if (!taNewTetras(tetras, made, &batch)) {
        taFreeTetraList(tetras);
        vrClearTetraLinks(vertices);
        return false;
    }
    // Calls visit(slot, k) for every slot, on every core; k counts the new
    // records in making order and is the visit's to advance.
    auto overSlots = [&](auto visit) {
        gnRunParallel(
            slotCount, kChunk, threads,
            [&](int, int begin, int end) {
                std::size_t k = before[static_cast<std::size_t>(begin / kChunk)];
                for (int s = begin; s < end; ++s) visit(static_cast<std::size_t>(s), k);
                return true;
            },
            {});
    };
    try {
        overSlots([&](std::size_t at, std::size_t& k) {
            const bool fresh = isNew(at);
            records[at] = fresh ? taBatchTetra(batch, k++) : (isKept(at) ? records[at] : nullptr);
            if (!fresh) return;
            for (const std::int32_t v : tets[at].corner)
                std::atomic_ref<std::uint32_t>(start[static_cast<std::size_t>(v) + 1]).fetch_add(1, std::memory_order_relaxed);
        });
        for (std::size_t j = 0; j < vertexCount; ++j) start[j + 1] += start[j];
        fill.assign(start.begin(), start.end() - 1);
        // Every record whole but its place in the chains: corners,
        // neighbours and sphere; and its links listed by vertex. A starting
        // tetrahedron that stays keeps its sphere and its links.
        overSlots([&](std::size_t at, std::size_t& k) {
            Tetra* t = records[at];
            if (!t) return;
            const TetraArrays::Tet& a = tets[at];
            if (!isKept(at)) {
                taStartNewTetra(batch, k++);
                for (int i = 0; i < 4; ++i) {
                    const std::size_t v = static_cast<std::size_t>(a.corner[i]);
                    t->vertices[i] = byIndex[v];
                    const std::uint32_t place = std::atomic_ref<std::uint32_t>(fill[v]).fetch_add(1, std::memory_order_relaxed);
                    incidence[place] = static_cast<std::uint32_t>(4 * at) + static_cast<std::uint32_t>(i);
                }
                ttiCircumsphere(t);
            }
            for (int i = 0; i < 4; ++i) t->neighbors[i] = records[static_cast<std::size_t>(a.neighbour[i] >> 2)];
        });
        // Each vertex's links in making order, the newest first, joined in
        // front of the chain it had.
        gnRunParallel(
            static_cast<int>(vertexCount), kChunk, threads,
            [&](int, int begin, int end) {
                for (int j = begin; j < end; ++j) {
                    const std::size_t v = static_cast<std::size_t>(j);
                    std::uint32_t* first = incidence.get() + start[v];
                    std::uint32_t* last = incidence.get() + start[v + 1];
                    if (first == last) continue;
                    std::sort(first, last);
                    auto link = [&](std::uint32_t code) { return &records[code >> 2]->vertexLinks[code & 3]; };
                    TinVertex* vertex = byIndex[v];
                    TetraVertexLink* older = vertex->tetrahedra;
                    if (older) older->at = &link(*first)->next;
                    for (std::uint32_t* m = first; m != last; ++m) {
                        TetraVertexLink* l = link(*m);
                        l->next = older;
                        l->at = m + 1 == last ? &vertex->tetrahedra : &link(m[1])->next;
                        older = l;
                    }
                    vertex->tetrahedra = older;
                }
                return true;
            },
            {});
    } catch (...) {
        for (std::size_t k = 0; k < made; ++k) taStartNewTetra(batch, k);
        taFreeTetraList(tetras);
        vrClearTetraLinks(vertices);
        throw;
    }
    return true;
}

// Inserts the vertices in the given order into the tetrahedralisation the
// list holds, in flat arrays, and makes the records of the result: the
// tetrahedra that survive keep their records, the others are deleted and
// the new ones get records linked to their corners and neighbours. A vertex
// that repeats one inserted leaves the list; one that cannot be placed
// stays out of every tetrahedron (the check names it).
bool ttiInsertInArrays(VertexList* vertices, TetraList* tetras, const UtLargeVector<TtiCurveItem>& order) {
    // About six and a half tetrahedra a point, fewer on lattices and flat
    // sets; what is missing comes from the pool as usual.
    TtiRecordMemory memory;
    const std::size_t expected = order.size() / 2 * 13, ready = taFreeTetraRecords();
    if (order.size() >= 10000 && expected > ready) memory.prepare(expected - ready);
    std::vector<Tetra*> startRecords;
    std::vector<TinVertex*> byIndex;
    std::vector<std::uint8_t> insertedByRank;
    std::vector<TinVertex*> repeated;
    try {
        std::unordered_map<const TinVertex*, std::int32_t> indexOf;
        std::unordered_map<const Tetra*, std::int32_t> tetraIndex;
        UtLargeVector<TetraArrays::Point> points;
        for (Tetra* t = tetras->first; t; t = t->next) {
            tetraIndex.emplace(t, static_cast<std::int32_t>(startRecords.size()));
            startRecords.push_back(t);
            for (TinVertex* v : t->vertices)
                if (indexOf.emplace(v, static_cast<std::int32_t>(byIndex.size())).second) {
                    byIndex.push_back(v);
                    points.push_back({v->x, v->y, v->z});
                }
        }
        std::vector<TetraArrays::Tet> start;
        start.reserve(startRecords.size());
        for (const Tetra* t : startRecords) {
            TetraArrays::Tet s{};
            for (int i = 0; i < 4; ++i) {
                s.corner[i] = indexOf.at(t->vertices[i]);
                const Tetra* n = t->neighbors[i];
                s.neighbour[i] = -1;
                if (!n) continue;
                const auto at = tetraIndex.find(n);
                int back = 0;
                while (back < 4 && n->neighbors[back] != t) ++back;
                // A link outside the list or one way only is left open: the
                // check at the end names what it breaks.
                if (at != tetraIndex.end() && back < 4) s.neighbour[i] = 4 * at->second + back;
            }
            start.push_back(s);
        }
        const std::size_t first = byIndex.size();
        byIndex.reserve(first + order.size());
        points.reserve(first + order.size());
        for (const TtiCurveItem& item : order) {
            if (indexOf.count(item.vertex)) continue;
            byIndex.push_back(item.vertex);
            points.push_back({item.x, item.y, item.z});
        }
        TetraArrays arrays(std::move(points), start);
        std::int32_t ranks = 0;
        for (const TtiCurveItem& item : order) ranks = std::max(ranks, item.rank + 1);
        insertedByRank.assign(static_cast<std::size_t>(ranks), 0);
        std::vector<std::int32_t> rankOf;
        rankOf.reserve(byIndex.size() - first);
        for (const TtiCurveItem& item : order)
            if (!indexOf.count(item.vertex)) rankOf.push_back(item.rank);

        gnProgress(0.0, kProgressTitle, 0);
        double shown = 0.0;
        const double total = static_cast<double>(byIndex.size() - first);
        for (std::size_t k = first; k < byIndex.size(); ++k) {
            const double fraction = static_cast<double>(k - first + 1) / total;
            if (fraction - shown > 0.05) {
                shown = fraction;
                gnProgress(fraction, kProgressTitle, 1);
            }
            switch (arrays.insert(static_cast<std::int32_t>(k), ttPlaneTolerance)) {
                case TetraArrays::Insertion::kInserted:
                    insertedByRank[static_cast<std::size_t>(rankOf[k - first])] = 1;
                    break;
                case TetraArrays::Insertion::kRepeats:
                    repeated.push_back(byIndex[k]);
                    break;
                case TetraArrays::Insertion::kFailed:
                    break;
            }
        }
        gnProgress(1.0, kProgressTitle, 2);

        if (!ttiMakeRecords(vertices, tetras, arrays, byIndex, startRecords, &memory)) return false;
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("ttiInsertPoints");
        return false;
    }
    std::size_t rank = 0;
    for (TinVertex* v = vertices->first; v && rank < insertedByRank.size(); v = v->next, ++rank)
        if (insertedByRank[rank]) v->secondMark = 1;
    for (TinVertex* v : repeated) vrDeleteVertex(vertices, &v);
    return true;
}

// A broken result is a failure, never a tetrahedralisation: reported once,
// and nothing of it kept.
bool ttiFinish(VertexList* vertices, TetraList* tetras) {
    const std::string problem = ttCheckTetrahedralization(vertices, tetras);
    if (problem.empty()) return true;
    taFreeTetraList(tetras);
    vrClearTetraLinks(vertices);
    gnMessage(mkStop, ("Cannot tetrahedralise the points: the result is not a valid tetrahedralisation (" + problem +
                       ").")
                          .c_str());
    return false;
}

bool ttiRun(VertexList* vertices, TetraList* tetras) {
    ttiSetTolerances(vertices);
    ttiOrderCornerVertices(vertices);
    if (!ttiMakeInitialTetra(vertices, tetras)) return false;
    if (!ttiInsertPoints(vertices, tetras)) return false;
    return ttiFinish(vertices, tetras);
}

}  // namespace

std::int32_t ttIncrementFlag() {
    // A counter that stood still at its largest value would give two passes
    // one mark, and the second would take the first's tetrahedra for its
    // own: at the end of the range every mark is cleared and counting
    // starts again. No pass holds its mark across another's start, so none
    // is lost.
    if (ttiPassCounter == 0x7FFFFFFF) {
        taClearTetraMarks();
        ttiPassCounter = 0;
    }
    return ++ttiPassCounter;
}

void ttiSetPassCounter(std::int32_t value) { ttiPassCounter = value; }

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
        if (!gmPointStrictlyInCircumsphere(n, point)) continue;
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
    return ttiInsertFrom(cursor, -1, vertex, false, tetras);
}

bool ttInsertExteriorPoint(Tetra** cursor, TinVertex* vertex, bool keepCopies, TetraList* tetras) {
    Tetra* t = *cursor;
    int seen = -1;
    for (int i = 0; t && i < 4 && seen < 0; ++i)
        if (!t->neighbors[i] && gmTetraFaceSide(t, i, ttiPoint(vertex)) < 0) seen = i;
    // No hull face sees the vertex: the caller was wrong about where it
    // lies, and says so itself.
    if (seen < 0) return false;
    return ttiInsertFrom(cursor, seen, vertex, keepCopies, tetras);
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
    // The nearest vertex to each corner, all eight in one pass over the
    // list (each as ttiNearestVertex finds it: the first listed of equals).
    TinVertex* best[8] = {};
    double bestDistance[8];
    std::fill(bestDistance, bestDistance + 8, 1e37);
    for (TinVertex* v = vertices->first; v; v = v->next)
        for (int k = 0; k < 8; ++k) {
            const double dx = v->x - corners[k][0], dy = v->y - corners[k][1], dz = v->z - corners[k][2];
            const double d = dx * dx + dy * dy + dz * dz;
            if (d < bestDistance[k]) {
                bestDistance[k] = d;
                best[k] = v;
            }
        }
    TinVertex* nearest[8];
    int n = 0;
    for (TinVertex* v : best)
        if (v && std::find(nearest, nearest + n, v) == nearest + n) nearest[n++] = v;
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
        return !four[3] || gmTetraIsFlatTol(four[0], four[1], four[2], four[3], ttPlaneTolerance) ||
               gmOrient3D(ttiPoint(four[0]), ttiPoint(four[1]), ttiPoint(four[2]), ttiPoint(four[3])) == 0;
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
    // Well oriented: a positive volume, a negative orientation determinant.
    if (gmOrient3D(ttiPoint(four[0]), ttiPoint(four[1]), ttiPoint(four[2]), ttiPoint(four[3])) > 0)
        std::swap(four[0], four[1]);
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

namespace {

bool ttiCurveLess(const TtiCurveItem& a, const TtiCurveItem& b) {
    return a.key != b.key ? a.key < b.key : a.rank < b.rank;
}

}  // namespace

bool ttiInsertPoints(VertexList* vertices, TetraList* tetras) {
    // Along the curve every walk from the last point made is short; ties
    // (points in one cell of the curve, repeated points) keep their list
    // order, so that of two repeated points the one listed first stays.
    UtLargeVector<TtiCurveItem> order;
    try {
        order.reserve(static_cast<std::size_t>(std::max(vertices->count, 0)));
        double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
        bool first = true;
        std::int32_t rank = 0;
        for (TinVertex* v = vertices->first; v; v = v->next, ++rank) {
            const double c[3] = {v->x, v->y, v->z};
            for (int i = 0; i < 3; ++i) {
                lo[i] = first ? c[i] : std::min(lo[i], c[i]);
                hi[i] = first ? c[i] : std::max(hi[i], c[i]);
            }
            first = false;
            if (!v->secondMark) order.push_back({0, rank, v, c[0], c[1], c[2]});
        }
        // The keys on every core: each item's alone.
        const double cells = static_cast<double>((1u << 21) - 1);
        gnRunParallel(
            static_cast<int>(order.size()), 1 << 14, gnThreadCount(),
            [&](int, int begin, int end) {
                for (int k = begin; k < end; ++k) {
                    TtiCurveItem& item = order[static_cast<std::size_t>(k)];
                    const double c[3] = {item.x, item.y, item.z};
                    std::uint32_t q[3];
                    for (int i = 0; i < 3; ++i) {
                        const double span = hi[i] - lo[i];
                        // Clamped, so that no value (a non-finite one
                        // included) leaves the range of the conversion.
                        const double f = span > 0.0 ? (c[i] - lo[i]) / span * cells : 0.0;
                        q[i] = f >= cells ? static_cast<std::uint32_t>(cells) : (f > 0.0 ? static_cast<std::uint32_t>(f) : 0u);
                    }
                    item.key = ttiHilbertKey(q[0], q[1], q[2]);
                }
                return true;
            },
            {});
        std::sort(order.begin(), order.end(), ttiCurveLess);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("ttiInsertPoints");
        return false;
    }
    return ttiInsertInArrays(vertices, tetras, order);
}

bool ttTesselateVertices(VertexList* vertices, TetraList* tetras) { return ttiRun(vertices, tetras); }

bool ttTetrahedralizePoints(VertexList* vertices, TetraList* tetras) { return ttiRun(vertices, tetras); }
