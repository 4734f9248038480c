/*
 * Checks a tetrahedralisation held as linked lists of vertices and tetrahedra, and answers with a
 * message about a fault, or an empty string when none was found. Both lists are first copied into
 * arrays, so that ranges of them can be handed to several threads, each range writing to a result
 * of its own. The tetrahedra come first: corners, orientation and shared faces, then the totals of
 * their neighbour links and the closure of the hull made of the faces without a neighbour. Only
 * when all that holds are the vertices' chains of tetrahedra walked and their links counted. The
 * records themselves are only read.
 */
#include <algorithm>
#include <array>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "foundation/large_pages.h"
#include "foundation/parallel.h"
#include "foundation/predicates.h"
#include "work/mesh/tetra/hull_closure.h"
#include "work/mesh/tetra/tetrahedralize.h"
#include "foundation/messages.h"

namespace {

Mpoint3 point(const TinVertex* v) { return Mpoint3{v->x, v->y, v->z}; }

// The cast yields the int that the %d in the messages needs; a null vertex is shown as 0.
int idOf(const TinVertex* v) { return v ? static_cast<int>(v->id) : 0; }

// Face f's corners as a rotation starting at its lowest address, so two
// listings of one face compare equal exactly when they run the same way.
std::array<const TinVertex*, 3> canonicalFace(const Tetra* t, int f) {
    TinVertex *a, *b, *c;
    taGetFaceVertices(t, f, &a, &b, &c);
    std::array<const TinVertex*, 3> r = {a, b, c};
    // Rotating, unlike sorting, keeps the direction: with a the lowest address, (b, c, a) becomes
    // (a, b, c), while (c, b, a) becomes (a, c, b).
    std::rotate(r.begin(), std::min_element(r.begin(), r.end()), r.end());
    return r;
}

}  // namespace

namespace {

// The first thing wrong found in a chunk of the list, named on the calling
// thread once every chunk is done: the earliest in list order wins, as it
// would one item after another.
struct CheckFault {
    // The kind decides which pointers describe() may follow: tetra for the first four faults,
    // other as well for the two between neighbours, vertex for the last three.
    enum Kind { kNone, kCorners, kTurned, kNotNeighbour, kNotFaceToFace, kNoTetrahedron, kChainEndless, kForeignChain };
    long at = -1;
    Kind kind = kNone;
    const Tetra* tetra = nullptr;
    const Tetra* other = nullptr;
    const TinVertex* vertex = nullptr;
};

// The result of one range of tetrahedra. The two counts are summed over all ranges before they are
// compared, since the two sides of a face may fall in different ranges.
struct TetraChunk {
    CheckFault fault;
    long neighbourLinks = 0, confirmed = 0;
    std::vector<std::array<const TinVertex*, 3>> hullFaces;  // as listed
};

struct VertexChunk {
    CheckFault fault;
    long links = 0;
};

// Items per range, and also the divisor that turns a range's first index into its result slot.
// With 100000 items there are 4 slots, and the range beginning at 65536 writes to slot 2.
constexpr int kCheckChunk = 1 << 15;

// Tests run from the cheapest assumption up: the corners must be known to exist before their
// coordinates are read, and to be distinct before faces are compared. The first fault ends the
// work on this tetrahedron, leaving the chunk's counts incomplete, so they mean nothing once a
// fault is set.
void checkTetra(const Tetra* t, long at, TetraChunk* chunk) {
    CheckFault& fault = chunk->fault;
    const TinVertex* const* v = t->vertices;
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (!v[i] || !v[j] || v[i] == v[j]) {
                fault = {at, CheckFault::kCorners, t, nullptr, nullptr};
                return;
            }
    // Well oriented: a positive volume, a negative orientation determinant.
    if (gmOrient3D(point(v[0]), point(v[1]), point(v[2]), point(v[3])) >= 0) {
        fault = {at, CheckFault::kTurned, t, nullptr, nullptr};
        return;
    }
    for (int f = 0; f < 4; ++f) {
        const Tetra* n = t->neighbors[f];
        if (!n) {
            TinVertex *a, *b, *c;
            taGetFaceVertices(t, f, &a, &b, &c);
            chunk->hullFaces.push_back({a, b, c});
            continue;
        }
        ++chunk->neighbourLinks;
        // A pair is compared once, from the tetrahedron at the lower address. The link from the
        // higher one is counted above but not confirmed here. Two tetrahedra sharing a face thus
        // give 2 links and 2 confirmed; if only the higher names the lower, that gives 1 and 0,
        // which checkOnCores finds in the totals.
        if (n < t) continue;
        int back = -1;
        for (int g = 0; g < 4; ++g)
            if (n->neighbors[g] == t) back = g;
        if (back < 0) {
            fault = {at, CheckFault::kNotNeighbour, t, n, nullptr};
            return;
        }
        // The shared face, listed from each side, runs opposite ways.
        std::array<const TinVertex*, 3> mine = canonicalFace(t, f), theirs = canonicalFace(n, back);
        // Swapping the last two reverses the direction but keeps the lowest address in front: (a,
        // c, b) from the other side becomes (a, b, c) and matches. A face listed the same way from
        // both sides, or with another corner, stays different.
        std::swap(theirs[1], theirs[2]);
        if (mine != theirs) {
            fault = {at, CheckFault::kNotFaceToFace, t, n, nullptr};
            return;
        }
        chunk->confirmed += 2;
    }
}

// Each vertex's chain holds only tetrahedra it is a corner of, by their
// own link for it; several chains are walked side by side, since their
// links lie all over memory and fetching them together overlaps the waits.
void checkChains(const UtLargeVector<const TinVertex*>& list, long begin, long end, long limit, VertexChunk* chunk) {
    // The number of chains walked side by side; the last batch may be shorter, and then only the
    // first stop - at entries of the arrays are used.
    constexpr int kBatch = 16;
    for (long at = begin; at < end; at += kBatch) {
        const long stop = std::min(end, at + kBatch);
        const TetraVertexLink* link[kBatch];
        long length[kBatch] = {};
        for (long i = at; i < stop; ++i) {
            const TinVertex* v = list[static_cast<std::size_t>(i)];
            link[i - at] = v->tetrahedra;
            if (!v->tetrahedra) {
                chunk->fault = {i, CheckFault::kNoTetrahedron, nullptr, nullptr, v};
                return;
            }
            __builtin_prefetch(v->tetrahedra);
        }
        // One round moves each unfinished chain on by one link. With chains of 3 and 1 links, the
        // second is null after round one and skipped from then on, and round three finds no
        // further link and ends the loop.
        for (bool more = true; more;) {
            more = false;
            for (long i = at; i < stop; ++i) {
                const TetraVertexLink* l = link[i - at];
                if (!l) continue;
                const TinVertex* v = list[static_cast<std::size_t>(i)];
                // A chain that loops back on itself would never reach null, so its length is
                // capped.
                if (++length[i - at] > limit) {
                    chunk->fault = {i, CheckFault::kChainEndless, nullptr, nullptr, v};
                    return;
                }
                ++chunk->links;
                const Tetra* t = l->tetra;
                int k = -1;
                // The link must be one of the four stored inside the tetrahedron it points to. A
                // null tetrahedron leaves k at -1, and the test below then stops before following
                // t.
                for (int j = 0; t && j < 4 && k < 0; ++j)
                    if (l == &t->vertexLinks[j]) k = j;
                if (k < 0 || t->vertices[k] != v) {
                    chunk->fault = {i, CheckFault::kForeignChain, nullptr, nullptr, v};
                    return;
                }
                link[i - at] = l->next;
                if (l->next) {
                    __builtin_prefetch(l->next);
                    more = true;
                }
            }
        }
    }
}

// Expects a fault as returned by firstFault, whose kind is never kNone.
std::string describe(const CheckFault& f) {
    switch (f.kind) {
        case CheckFault::kCorners:
            return gnFormatText("tetrahedron %d does not have four distinct corners", f.tetra->id);
        case CheckFault::kTurned: {
            const TinVertex* const* v = f.tetra->vertices;
            return gnFormatText("tetrahedron %d (vertices %d, %d, %d, %d) is flat or turned over", f.tetra->id,
                                idOf(v[0]), idOf(v[1]), idOf(v[2]), idOf(v[3]));
        }
        case CheckFault::kNotNeighbour:
            return gnFormatText("tetrahedron %d is not a neighbour of its neighbour %d", f.tetra->id, f.other->id);
        case CheckFault::kNotFaceToFace:
            return gnFormatText("tetrahedra %d and %d do not meet face to face", f.tetra->id, f.other->id);
        case CheckFault::kNoTetrahedron:
            return gnFormatText("vertex %d is in no tetrahedron", idOf(f.vertex));
        case CheckFault::kChainEndless:
            return gnFormatText("the tetrahedron chain of vertex %d does not end", idOf(f.vertex));
        case CheckFault::kForeignChain:
            return gnFormatText("the tetrahedron chain of vertex %d holds a tetrahedron it is no corner of",
                                idOf(f.vertex));
        case CheckFault::kNone:
            break;
    }
    return std::string();
}

// Chunks are stored in list order, so the first with a fault is the earliest one. The pointer
// leads into the vector and must be used before that is cleared.
template <class Chunk>
const CheckFault* firstFault(const std::vector<Chunk>& chunks) {
    for (const Chunk& c : chunks)
        if (c.fault.kind != CheckFault::kNone) return &c.fault;
    return nullptr;
}

std::string checkOnCores(const VertexList* vertices, const TetraList* tetras) {
    const long count = tetras->count;
    // The list's own order, read once: the tetrahedra are then checked on
    // every core, each on its own, and the chains of the vertices likewise.
    // Large pages: a million points make seven million records, and the
    // small-page faults of this list cost more than walking the records.
    UtLargeVector<const Tetra*> list;
    list.reserve(static_cast<std::size_t>(std::max(count, 0L)));
    // Stops after one entry more than the count, so even a list that runs in a circle ends. With a
    // count of 3 and 5 records, 4 are taken, the list is known to be longer, and the fourth is
    // dropped again.
    for (const Tetra* t = tetras->first; t && static_cast<long>(list.size()) <= count; t = t->next) list.push_back(t);
    const bool longer = static_cast<long>(list.size()) > count;
    if (longer) list.pop_back();
    const int n = static_cast<int>(list.size());
    std::vector<TetraChunk> chunks(static_cast<std::size_t>((n + kCheckChunk - 1) / kCheckChunk));
    gnRunParallel(
        n, kCheckChunk, gnThreadCount(),
        [&](int, int begin, int end) {
            TetraChunk& chunk = chunks[static_cast<std::size_t>(begin / kCheckChunk)];
            // A fault ends this range only; the others keep results of their own.
            for (int i = begin; i < end && chunk.fault.kind == CheckFault::kNone; ++i) {
                // The corners and neighbours a few tetrahedra on are asked
                // for early: they lie all over memory.
                if (i + 8 < end) {
                    const Tetra* ahead = list[static_cast<std::size_t>(i + 8)];
                    for (const TinVertex* c : ahead->vertices) __builtin_prefetch(c);
                    for (const Tetra* a : ahead->neighbors) __builtin_prefetch(a);
                }
                checkTetra(list[static_cast<std::size_t>(i)], i, &chunk);
            }
            return true;
        },
        {});
    // This has to come before the totals, because a range that stopped early has counted only part
    // of its links and hull faces.
    if (const CheckFault* f = firstFault(chunks)) return describe(*f);
    if (longer) return "the tetrahedron list is longer than its count";
    if (n != count) return "the tetrahedron list is shorter than its count";
    long neighbourLinks = 0, confirmed = 0;
    std::vector<std::array<const TinVertex*, 3>> hullFaces;
    for (TetraChunk& c : chunks) {
        neighbourLinks += c.neighbourLinks;
        confirmed += c.confirmed;
        hullFaces.insert(hullFaces.end(), c.hullFaces.begin(), c.hullFaces.end());
    }
    // The hull faces have been copied out, so the lists of the ranges are released before the hull
    // is examined.
    chunks.clear();
    if (confirmed != neighbourLinks) return "a tetrahedron names a neighbour that does not name it back";
    std::pair<const TinVertex*, const TinVertex*> open;
    switch (ttHullFault(hullFaces, &open)) {
        case TtHullFault::kFaceTwice:
            return "a face inside lies on the hull twice: its tetrahedra do not name each other";
        case TtHullFault::kEdgeShared:
            return "an edge of the hull belongs to more than two hull faces";
        case TtHullFault::kOpen:
            return gnFormatText("the hull is open at the edge from vertex %d to vertex %d", idOf(open.first),
                                idOf(open.second));
        case TtHullFault::kNone:
            break;
    }

    UtLargeVector<const TinVertex*> listed;
    listed.reserve(static_cast<std::size_t>(std::max(vertices->count, 0)));
    for (const TinVertex* v = vertices->first; v && static_cast<long>(listed.size()) <= vertices->count; v = v->next)
        listed.push_back(v);
    const bool moreVertices = static_cast<long>(listed.size()) > vertices->count;
    if (moreVertices) listed.pop_back();
    const int m = static_cast<int>(listed.size());
    std::vector<VertexChunk> vertexChunks(static_cast<std::size_t>((m + kCheckChunk - 1) / kCheckChunk));
    // Each tetrahedron holds four links, so no chain that ends can be longer than this when it
    // stays within the listed tetrahedra.
    const long limit = 4 * count;
    gnRunParallel(
        m, kCheckChunk, gnThreadCount(),
        [&](int, int begin, int end) {
            checkChains(listed, begin, end, limit, &vertexChunks[static_cast<std::size_t>(begin / kCheckChunk)]);
            return true;
        },
        {});
    if (const CheckFault* f = firstFault(vertexChunks)) return describe(*f);
    if (moreVertices) return "the vertex list is longer than its count";
    if (m != vertices->count) return "the vertex list is shorter than its count";
    long links = 0;
    for (const VertexChunk& c : vertexChunks) links += c.links;
    // A chain that ends holds no link twice, and a link passes for one vertex only, so no link is
    // counted twice. A single tetrahedron needs 4 links; with one corner missing from the vertex
    // list only 3 are found.
    if (links != 4 * count) return "a tetrahedron has a corner outside the vertex list or outside its chain";
    return std::string();
}

}  // namespace

// Running out of memory for the working arrays is reported as a message too, so a non-empty answer
// does not always mean a faulty tetrahedralisation.
std::string ttCheckTetrahedralization(const VertexList* vertices, const TetraList* tetras) {
    try {
        return checkOnCores(vertices, tetras);
    } catch (const std::bad_alloc&) {
        return "there is not enough memory to check it";
    }
}
