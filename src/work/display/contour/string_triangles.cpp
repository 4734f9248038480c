// The triangles contour strings are traced over, with the triangle across
// each edge. Source vertices get dense indices through an open-addressing
// table, and edges are paired by bucketing them under their lower vertex,
// so building stays linear and touches little memory beyond the result.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "work/display/contour/contour_internal.h"
#include "foundation/geom2d.h"
#include "foundation/numeric.h"
#include "data/mesh/mesh.h"
#include "data/tin/tin.h"

namespace {

// Turns a TIN or a mesh into indexed triangles that know their neighbours. cniTinTriangles and
// cniMeshTriangles walk their source chain and feed a ContourTriangleBuilder, which copies the
// vertices, appends triangles and pairs edges in finish(). TIN edges are all paired by their
// vertices, while an ordinary mesh fan links its inner edges directly and hands over just the
// outer ones. The constructor empties the result arrays, and finish() comes last and once per
// build, because it appends to the open list.
constexpr int kFirstTableBits = 10;

// Keeps the top 64 - shift bits of the product, so the result always fits a table of that many
// bits: shift 54 gives 0 to 1023. The low bits of a pointer vary little because of alignment,
// hence the multiplication before the shift.
std::size_t hashSlot(const void* key, int shift) {
    return std::size_t((std::uint64_t(reinterpret_cast<std::uintptr_t>(key)) * 0x9E3779B97F4A7C15ull) >> shift);
}

ContourTriangles& sharedTriangles() {
    static ContourTriangles shared;
    return shared;
}
std::atomic<bool> sharedLent{false};

}  // namespace

ContourTrianglesLease::ContourTrianglesLease() {
    // exchange returns the earlier value, so of several threads just the one that saw false gets
    // the shared buffers. The others pay for a set of their own.
    if (!sharedLent.exchange(true)) {
        lent_ = &sharedTriangles();
    } else {
        own_ = std::make_unique<ContourTriangles>();
        lent_ = own_.get();
    }
}

ContourTrianglesLease::~ContourTrianglesLease() {
    // An empty own_ means this lease held the shared set. The contents stay as they are; the next
    // builder clears them.
    if (!own_) sharedLent = false;
}

ContourTriangleBuilder::ContourTriangleBuilder(ContourTriangles& out, std::size_t expectedVertices) : out_(out) {
    out.vertices.clear();
    out.corners.clear();
    out.across.clear();
    out.low.clear();
    out.high.clear();
    out.flat.clear();
    out.open.clear();
    out.matching.clear();
    // The table starts at twice the expected count or more: 1000 vertices ask for 2000 slots and
    // get 2048, so shift_ becomes 53.
    int bits = kFirstTableBits;
    while (bits < 40 && (std::size_t(1) << bits) < expectedVertices * 2) ++bits;
    out.table.assign(std::size_t(1) << bits, ContourTriangles::Slot{nullptr, 0});
    // A null key marks an empty slot in both tables. Ids beyond this size are still accepted, but
    // go through the hashed table.
    out.byId.assign(expectedVertices * 2 + 1024, ContourTriangles::Slot{nullptr, 0});
    shift_ = 64 - bits;
}

void ContourTriangleBuilder::grow() {
    ContourBuffer<ContourTriangles::Slot> old;
    old.swap(out_.table);
    // Two bits less shift means four times the slots, for example 1024 to 4096. Each key's place
    // depends on the shift, so all entries are put in afresh; the keys are distinct, so no
    // comparison is needed.
    shift_ -= 2;
    const std::size_t size = std::size_t(1) << (64 - shift_);
    out_.table.assign(size, ContourTriangles::Slot{nullptr, 0});
    const std::size_t mask = size - 1;
    for (const ContourTriangles::Slot& s : old) {
        if (!s.key) continue;
        std::size_t i = hashSlot(s.key, shift_);
        while (out_.table[i].key) i = (i + 1) & mask;
        out_.table[i] = s;
    }
}

// Gives one index per source pointer; position and value are taken from the first call and ignored
// on later ones. The source must not be null, since a null key stands for an empty slot.
int ContourTriangleBuilder::vertexOf(const void* source, std::int32_t id, double x, double y, double z,
                                     float value) {
    // A source whose id slot another holds always ends up in the hashed
    // table, so each source is found where it was first put.
    if (id >= 0 && std::size_t(id) < out_.byId.size()) {
        ContourTriangles::Slot& s = out_.byId[std::size_t(id)];
        if (s.key == source) return s.index;
        if (!s.key) {
            s = {source, vertex(x, y, z, value)};
            return s.index;
        }
    }
    // Keeps the table at most half full, so the probing below always meets an empty slot and ends.
    // Of 1024 slots 512 get used, and the next source grows the table first. This must precede the
    // mask and the start slot, which both change with the size.
    if ((used_ + 1) * 2 > out_.table.size()) grow();
    const std::size_t mask = out_.table.size() - 1;
    std::size_t i = hashSlot(source, shift_);
    for (;; i = (i + 1) & mask) {
        ContourTriangles::Slot& s = out_.table[i];
        if (s.key == source) return s.index;
        if (!s.key) break;
    }
    const int index = vertex(x, y, z, value);
    out_.table[i] = {source, index};
    ++used_;
    return index;
}

int ContourTriangleBuilder::vertex(double x, double y, double z, float value) {
    out_.vertices.push_back({x, y, z, value});
    return int(out_.vertices.size() - 1);
}

// The corners must be indices already handed out, because their values are read here for the
// range. All per-triangle arrays grow together, and the edges start without a neighbour.
int ContourTriangleBuilder::triangle(int a, int b, int c, bool flat) {
    const int t = out_.count();
    out_.corners.push_back(a);
    out_.corners.push_back(b);
    out_.corners.push_back(c);
    out_.across.push_back(-1);
    out_.across.push_back(-1);
    out_.across.push_back(-1);
    const float va = out_.vertices[std::size_t(a)].value, vb = out_.vertices[std::size_t(b)].value,
                vc = out_.vertices[std::size_t(c)].value;
    out_.low.push_back(std::min({va, vb, vc}));
    out_.high.push_back(std::max({va, vb, vc}));
    out_.flat.push_back(flat);
    return t;
}

void ContourTriangleBuilder::finish(bool all) {
    ContourTriangles& m = out_;
    const std::size_t vertexCount = m.vertices.size();
    const std::size_t slots = all ? m.corners.size() : m.matching.size();
    auto slotAt = [&](std::size_t i) { return all ? std::int32_t(i) : m.matching[i]; };
    // Each edge under its lower vertex, in slot order.
    auto ends = [&](std::int32_t slot, std::int32_t& low, std::int32_t& high) {
        // A slot is triangle * 3 + edge. Slot 5 is edge 2 of triangle 1: base 3, from corners[5]
        // round to corners[3].
        const std::size_t base = std::size_t(slot / 3) * 3;
        const std::int32_t a = m.corners[std::size_t(slot)];
        const std::int32_t b = m.corners[base + (std::size_t(slot) - base + 1) % 3];
        low = std::min(a, b);
        high = std::max(a, b);
    };
    // Counts go in two places up, so that after summing, entry low + 1 is where bucket low begins,
    // and filling moves it to that bucket's end. Buckets of 2, 1 and 0 edges sum to 0 0 2 3 3 and
    // end as 0 2 3 3 3, so bucket v then spans entries v to v + 1.
    m.bucketStart.assign(vertexCount + 2, 0);
    for (std::size_t i = 0; i < slots; ++i) {
        std::int32_t low, high;
        ends(slotAt(i), low, high);
        ++m.bucketStart[std::size_t(low) + 2];
    }
    for (std::size_t i = 1; i < m.bucketStart.size(); ++i) m.bucketStart[i] += m.bucketStart[i - 1];
    m.bucket.resize(slots);
    for (std::size_t i = 0; i < slots; ++i) {
        const std::int32_t slot = slotAt(i);
        std::int32_t low, high;
        ends(slot, low, high);
        // Vertex and slot are both non-negative, so the packed value is too, which leaves -1 free
        // to mark an edge as taken.
        m.bucket[std::size_t(m.bucketStart[std::size_t(low) + 1]++)] = (std::int64_t(high) << 32) | slot;
    }
    // Within a bucket, each edge still free with the next free one to the
    // same other vertex.
    auto pair = [&](std::int64_t a, std::int64_t b) {
        const std::int32_t sa = std::int32_t(a & 0xffffffff), sb = std::int32_t(b & 0xffffffff);
        m.across[std::size_t(sa)] = sb / 3;
        m.across[std::size_t(sb)] = sa / 3;
    };
    for (std::size_t v = 0; v < vertexCount; ++v) {
        const std::size_t begin = std::size_t(m.bucketStart[v]), end = std::size_t(m.bucketStart[v + 1]);
        if (end - begin < 2) continue;
        // Comparing each edge with the rest is quadratic, so it is kept to short buckets; a vertex
        // with many edges is sorted instead.
        if (end - begin <= 32) {
            for (std::size_t i = begin; i < end; ++i) {
                if (m.bucket[i] < 0) continue;
                for (std::size_t j = i + 1; j < end; ++j)
                    if (m.bucket[j] >= 0 && (m.bucket[j] >> 32) == (m.bucket[i] >> 32)) {
                        pair(m.bucket[i], m.bucket[j]);
                        // Only the later partner needs the mark, as the loop over i does not come
                        // back to the earlier one.
                        m.bucket[j] = -1;
                        break;
                    }
            }
        } else {
            // Sorted by other vertex, then slot: a run of one vertex pairs
            // off from its start exactly as above.
            std::sort(m.bucket.begin() + std::ptrdiff_t(begin), m.bucket.begin() + std::ptrdiff_t(end));
            for (std::size_t i = begin; i + 1 < end;) {
                if ((m.bucket[i] >> 32) == (m.bucket[i + 1] >> 32)) {
                    pair(m.bucket[i], m.bucket[i + 1]);
                    i += 2;
                } else {
                    // The odd edge left over from a run of three ends up here and keeps -1 as its
                    // neighbour.
                    ++i;
                }
            }
        }
    }
    const int count = m.count();
    for (int t = 0; t < count; ++t) {
        const std::size_t k = std::size_t(t) * 3;
        // Must follow the pairing, when a remaining -1 really means a border edge. The order is
        // ascending.
        if (m.across[k] < 0 || m.across[k + 1] < 0 || m.across[k + 2] < 0) m.open.push_back(t);
    }
    m.visited.assign(std::size_t(count), 0);
}

void cniTinTriangles(const TinTriangle* first, std::size_t count, ContourTriangles& out) {
    // A triangulation has about half as many vertices as triangles.
    ContourTriangleBuilder b(out, count / 2 + 16);
    for (const TinTriangle* t = first; t; t = t->next) {
        if (!t->corners[0] || !t->corners[1] || !t->corners[2]) continue;
        int c[3];
        for (int k = 0; k < 3; ++k) {
            const TinVertex* v = t->corners[k];
            c[k] = b.vertexOf(v, v->id, v->x, v->y, v->z, v->value);
        }
        // The scene's flatness test, on the copied values.
        const double va = out.vertices[std::size_t(c[0])].value, vb = out.vertices[std::size_t(c[1])].value,
                     vc = out.vertices[std::size_t(c[2])].value;
        const bool flat = std::fabs(gnMax3Double(va, vb, vc) - gnMin3Double(va, vb, vc)) < gmZTolerance;
        b.triangle(c[0], c[1], c[2], flat);
    }
    // No edge was passed to matchEdge for a TIN, so all of them have to be considered.
    b.finish(true);
}

namespace {

bool meshFanCount(int n) { return n == 4 || n == 6 || n == 8; }

bool meshNodesPresent(const Element* e) {
    if (!e->nodes) return false;
    for (int k = 0; k < e->nodeCount; ++k)
        if (!e->nodes[k]) return false;
    return true;
}

// A plain mean of the node values. It is asked for only with 4, 6 or 8 nodes, so the divisor is
// not zero.
double meshCentreValue(const Element* e) {
    double sum = 0;
    for (int k = 0; k < e->nodeCount; ++k) sum += e->nodes[k]->value;
    return sum / e->nodeCount;
}

}  // namespace

void cniMeshTriangles(const Element* first, std::size_t count, double tolerance, ContourTriangles& out) {
    // Quadrilaterals share about one node per element.
    ContourTriangleBuilder b(out, count + 16);
    // Works on stored values, so the three vertices must be in the output first. The comparison is
    // strict: with a tolerance of 0 nothing is flat.
    auto flat = [&](int i, int j, int k) {
        const double vi = out.vertices[std::size_t(i)].value, vj = out.vertices[std::size_t(j)].value,
                     vk = out.vertices[std::size_t(k)].value;
        return std::max({vi, vj, vk}) - std::min({vi, vj, vk}) < tolerance;
    };
    int nodes[8];
    for (const Element* e = first; e; e = e->next) {
        const int n = e->nodeCount;
        if ((n != 3 && !meshFanCount(n)) || !meshNodesPresent(e)) continue;
        // The centre has no source object to be looked up by, so each fan gets a new vertex of its
        // own.
        const int centre = n == 3 ? -1 : b.vertex(e->centroidX, e->centroidY, e->centroidZ, float(meshCentreValue(e)));
        bool repeated = false;
        for (int k = 0; k < n; ++k) {
            const MeshNode* node = e->nodes[k];
            nodes[k] = b.vertexOf(node, node->id, node->x, node->y, node->z, node->value);
            // Equal indices mean the same node was named twice, since vertexOf gives one index per
            // node.
            for (int j = 0; j < k; ++j) repeated = repeated || nodes[j] == nodes[k];
        }
        if (n == 3) {
            const int t = b.triangle(nodes[0], nodes[1], nodes[2], flat(nodes[0], nodes[1], nodes[2]));
            for (int edge = 0; edge < 3; ++edge) b.matchEdge(t, edge);
            continue;
        }
        // A fan's inner edges join its own neighbouring triangles; only the
        // outer ones are shared with other elements. An element that names
        // a node twice has inner edges that meet more than two triangles,
        // so all of its edges go to the pairing by vertices.
        const int base = out.count();
        for (int k = 0; k < n; ++k) {
            const int a = nodes[k], c = nodes[(k + 1) % n];
            const int t = b.triangle(a, c, centre, flat(a, c, centre));
            b.matchEdge(t, 0);
            if (repeated) {
                b.matchEdge(t, 1);
                b.matchEdge(t, 2);
            } else {
                // Edge 1 runs from the second corner to the centre and edge 2 back from it. In a
                // quadrilateral with base 12, triangle 12 gets 13 across edge 1 and 15 across edge
                // 2.
                b.link(t, 1, base + (k + 1) % n);
                b.link(t, 2, base + (k + n - 1) % n);
            }
        }
    }
    b.finish();
}
