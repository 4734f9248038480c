// An independent check that a 2D or 3D mesh is conforming and sound, with
// its own geometry in long double: every inner edge (face) used twice in
// opposite senses; the edges (faces) used once tile the outline (surface)
// the mesh had before, so no node hangs; positive areas (volumes), whose
// sum is kept where it must be; no two nodes within the tolerance; every
// node used; midside nodes flagged, at their edge's midpoint and shared by
// both sides; node-element links equal to the slots; ids of new records
// above the old largest ids.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/mesh/mesh.h"

namespace zuvtest {

using LPoint = std::array<long double, 3>;

// Widens the stored coordinates before any arithmetic, so the differences and products below are
// rounded in long double rather than in the mesh's own type. The node must not be null.
inline LPoint lpoint(const MeshNode* n) { return {n->x, n->y, n->z}; }
inline LPoint lsub(const LPoint& a, const LPoint& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline LPoint lcross(const LPoint& a, const LPoint& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline long double ldot(const LPoint& a, const LPoint& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline long double llength(const LPoint& a) { return std::sqrt(ldot(a, a)); }

// What the mesh looked like before the operation under test.
struct MeshBefore {
    // The node and element addresses serve as keys only and are never followed, so the records may
    // be deleted by the operation before the check runs.
    std::map<const MeshNode*, std::int32_t> nodeIds;
    std::map<const Element*, std::int32_t> elementIds;
    std::int32_t maxNodeId = 0;
    std::int32_t maxElementId = 0;
    long double measure = 0.0L;                     // area (2D) or volume (3D)
    // Each edge keeps the direction its element gave it, which the later check relies on to tell
    // which side the mesh lies on.
    std::vector<std::array<LPoint, 2>> outline;     // 2D: the boundary edges
    long double surface = 0.0L;                     // 3D: the boundary area
};

// Gathers every broken rule rather than stopping at the first. The text is capped at twenty lines:
// with 23 faults it prints 20 and then "... 3 more".
struct ConformityReport {
    std::vector<std::string> faults;
    bool ok() const { return faults.empty(); }
    std::string text() const {
        std::string s;
        for (std::size_t i = 0; i < faults.size() && i < 20; ++i) s += faults[i] + "\n";
        if (faults.size() > 20) s += "... " + std::to_string(faults.size() - 20) + " more\n";
        return s;
    }
};

namespace conformity {

// Quadratic elements hold corners and midside nodes alternately round the boundary. With 8 nodes
// the corners are slots 0, 2, 4 and 6, and the midside node of edge k is slot 2k + 1, so edge 3
// has slot 7.
inline int corners2D(const Element* e) { return e->nodeCount == 3 || e->nodeCount == 6 ? 3 : 4; }
inline int stride2D(const Element* e) { return e->nodeCount >= 6 ? 2 : 1; }
inline const MeshNode* corner2D(const Element* e, int k) { return e->nodes[stride2D(e) * k]; }

// Shoelace sum over the corners in x and y alone; z and the midside nodes play no part.
// Counterclockwise is positive: (0,0), (1,0), (0,1) adds 0 + 1 + 0 and gives 0.5, and the reverse
// order gives -0.5.
inline long double signedArea2D(const Element* e) {
    long double a = 0.0L;
    const int c = corners2D(e);
    for (int k = 0; k < c; ++k) {
        const LPoint p = lpoint(corner2D(e, k)), q = lpoint(corner2D(e, (k + 1) % c));
        a += p[0] * q[1] - q[0] * p[1];
    }
    return a / 2;
}

// The faces of the 3D kinds, outward and counterclockwise seen from outside.
inline const std::vector<std::vector<int>>& faces3D(int nodeCount) {
    // Face i of the tetrahedron is the one opposite corner i. The order within each face matters:
    // the volume's sign and the test for opposite senses both depend on it.
    static const std::vector<std::vector<int>> tet{{1, 2, 3}, {0, 3, 2}, {0, 1, 3}, {0, 2, 1}};
    static const std::vector<std::vector<int>> pyr{{0, 3, 2, 1}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};
    static const std::vector<std::vector<int>> wedge{{0, 2, 1}, {3, 4, 5}, {0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}};
    static const std::vector<std::vector<int>> hex{{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                                    {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    // An unknown node count gets no faces, so its volume comes out as zero and the check reports
    // the element as not of positive volume.
    static const std::vector<std::vector<int>> none;
    switch (nodeCount) {
        case 4: return tet;
        case 5: return pyr;
        case 6: return wedge;
        case 8: return hex;
        default: return none;
    }
}

// A face's area vector (half the sum of the fan's cross products).
inline LPoint faceVector(const Element* e, const std::vector<int>& f) {
    // For a quadrilateral the result does not depend on which corner the fan starts from, even
    // when the face is warped, so both elements at a face get vectors of equal length.
    LPoint s{0, 0, 0};
    const LPoint o = lpoint(e->nodes[f[0]]);
    for (std::size_t i = 1; i + 1 < f.size(); ++i) {
        const LPoint c = lcross(lsub(lpoint(e->nodes[f[i]]), o), lsub(lpoint(e->nodes[f[i + 1]]), o));
        for (int a = 0; a < 3; ++a) s[a] += c[a] / 2;
    }
    return s;
}

// Volume by the divergence theorem over the fan triangles of its faces.
inline long double volume3D(const Element* e) {
    // Each fan triangle adds the signed volume of its tetrahedron with the origin. For corners
    // (0,0,0), (1,0,0), (0,1,0), (0,0,1) only face {1, 2, 3} misses the origin, and it gives the
    // whole 1/6.
    long double v = 0.0L;
    for (const auto& f : faces3D(e->nodeCount)) {
        const LPoint o = lpoint(e->nodes[f[0]]);
        for (std::size_t i = 1; i + 1 < f.size(); ++i)
            v += ldot(o, lcross(lpoint(e->nodes[f[i]]), lpoint(e->nodes[f[i + 1]]))) / 6;
    }
    return v;
}

// The smallest signed volume of a corner tetrahedron of the element.
inline long double smallestCornerVolume(const Element* e) {
    long double least = 1e300L;
    const auto& fs = faces3D(e->nodeCount);
    // The apex is the average of all the element's nodes, and each fan triangle makes one
    // tetrahedron with it. A folded element can still have a positive total volume, but a face
    // turned towards the apex gives a negative piece here. The unit corner tetrahedron gives 1/24
    // for each face.
    LPoint c{0, 0, 0};
    for (int i = 0; i < e->nodeCount; ++i)
        for (int a = 0; a < 3; ++a) c[a] += lpoint(e->nodes[i])[a] / e->nodeCount;
    for (const auto& f : fs) {
        const LPoint o = lpoint(e->nodes[f[0]]);
        for (std::size_t i = 1; i + 1 < f.size(); ++i) {
            const LPoint a = lsub(o, c), b = lsub(lpoint(e->nodes[f[i]]), c), d = lsub(lpoint(e->nodes[f[i + 1]]), c);
            least = std::min(least, ldot(a, lcross(b, d)) / 6);
        }
    }
    return least;
}

// The longest side of the bounding box, which scales the tolerances. An empty list or a single
// point would give no usable size, so 1 is returned instead.
inline long double extent(const NodeList& nodes) {
    long double lo[3] = {1e300L, 1e300L, 1e300L}, hi[3] = {-1e300L, -1e300L, -1e300L};
    for (const MeshNode* n = nodes.first; n; n = n->next) {
        const LPoint p = lpoint(n);
        for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], p[a]), hi[a] = std::max(hi[a], p[a]);
    }
    long double e = 0.0L;
    for (int a = 0; a < 3; ++a) e = std::max(e, hi[a] - lo[a]);
    return e > 0 ? e : 1.0L;
}

// On segment ab (within tol), with its parameter.
inline bool onSegment(const LPoint& p, const LPoint& a, const LPoint& b, long double tol, long double* t) {
    const LPoint ab = lsub(b, a), ap = lsub(p, a);
    const long double len2 = ldot(ab, ab);
    // A segment without length has no parameter, so it contains nothing and t is left as it was.
    if (len2 <= 0) return false;
    *t = ldot(ap, ab) / len2;
    // The slack here is a fraction of the segment's length, while tol below is a distance across
    // it. From (0,0) to (4,0) the point (1,0) gives 4/16 = 0.25. Note that t is already written
    // when this returns false.
    if (*t < -1e-9L || *t > 1 + 1e-9L) return false;
    const LPoint off = lsub(ap, LPoint{ab[0] * *t, ab[1] * *t, ab[2] * *t});
    return llength(off) <= tol;
}

}  // namespace conformity

// The outline, area and ids of a 2D mesh, or the surface, volume and ids of
// a 3D one (solid: its elements are 3D ones), before an operation.
inline MeshBefore meshBefore(const NodeList& nodes, const ElementList& elements, bool solid = false) {
    using namespace conformity;
    // Run this before the operation and with the same solid setting as the check, since only the
    // outline or only the surface is filled in.
    MeshBefore b;
    b.maxNodeId = nodes.maxId;
    b.maxElementId = elements.maxId;
    for (const MeshNode* n = nodes.first; n; n = n->next) b.nodeIds[n] = n->id;
    std::map<std::pair<const MeshNode*, const MeshNode*>, int> edges;
    std::map<std::vector<const MeshNode*>, std::pair<int, LPoint>> faces;
    for (const Element* e = elements.first; e; e = e->next) {
        b.elementIds[e] = e->id;
        if (!solid) {
            b.measure += signedArea2D(e);
            const int c = corners2D(e);
            // Edges are counted by direction, so neighbours that both run counterclockwise store
            // their common edge under two opposite keys.
            for (int k = 0; k < c; ++k) ++edges[{corner2D(e, k), corner2D(e, (k + 1) % c)}];
        } else {
            b.measure += volume3D(e);
            for (const auto& f : faces3D(e->nodeCount)) {
                std::vector<const MeshNode*> key;
                for (int s : f) key.push_back(e->nodes[s]);
                // Sorting makes the key independent of starting corner and sense, so both elements
                // at a face count under the same entry.
                std::sort(key.begin(), key.end());
                auto& [count, area] = faces[key];
                ++count;
                // The second element overwrites the first one's vector. That does no harm, as the
                // vector is read only for faces counted once.
                area = faceVector(e, f);
            }
        }
    }
    // An edge whose reverse was not met has an element on one side only and so belongs to the
    // outline.
    for (const auto& [edge, count] : edges)
        if (!edges.count({edge.second, edge.first})) b.outline.push_back({lpoint(edge.first), lpoint(edge.second)});
    for (const auto& [key, v] : faces)
        if (v.first == 1) b.surface += llength(v.second);
    return b;
}

struct ConformityOptions {
    bool solid = false;           // the elements are 3D ones (4, 5, 6 or 8 node solids)
    // The volume of a warped face depends on the diagonal its fan uses, so splitting such elements
    // can change the sum; turn this off for them.
    bool keepMeasure = true;      // area (volume) unchanged: plane-faced meshes
    bool straightEdges = true;    // midside nodes at their edge's midpoint
};

inline ConformityReport checkConformity(const NodeList& nodes, const ElementList& elements, const MeshBefore& before,
                                        ConformityOptions options = {}) {
    using namespace conformity;
    ConformityReport r;
    auto fault = [&r](const std::string& what) { r.faults.push_back(what); };
    const long double size = extent(nodes);
    // Relative to the mesh: one 1000 units wide gets 1e-6. Steps that compare computed positions
    // allow ten times as much.
    const long double tol = size * 1e-9L;

    // Lists, counts and ids.
    int nodeCount = 0, maxNode = 0;
    std::set<std::int32_t> nodeIds;
    std::set<const MeshNode*> listed;
    for (const MeshNode* n = nodes.first; n; n = n->next) {
        ++nodeCount;
        maxNode = std::max(maxNode, n->id);
        listed.insert(n);
        if (!nodeIds.insert(n->id).second) fault("node id " + std::to_string(n->id) + " twice");
        auto old = before.nodeIds.find(n);
        if (old != before.nodeIds.end()) {
            // A node that survives must keep its id; only nodes at addresses not recorded before
            // are held to the rule for new ids.
            if (old->second != n->id) fault("old node " + std::to_string(old->second) + " renumbered");
        } else if (n->id <= before.maxNodeId) {
            fault("new node id " + std::to_string(n->id) + " not above the old largest");
        }
    }
    if (nodeCount != nodes.count) fault("node count " + std::to_string(nodes.count) + " for " + std::to_string(nodeCount));
    // The stored maximum must equal the largest id present, not merely bound it, so it has to fall
    // when the node holding it is deleted. An empty list must store 0.
    if (maxNode != nodes.maxId) fault("largest node id " + std::to_string(nodes.maxId) + " for " + std::to_string(maxNode));
    int elementCount = 0, maxElement = 0;
    std::set<std::int32_t> elementIds;
    for (const Element* e = elements.first; e; e = e->next) {
        ++elementCount;
        maxElement = std::max(maxElement, e->id);
        if (!elementIds.insert(e->id).second) fault("element id " + std::to_string(e->id) + " twice");
        auto old = before.elementIds.find(e);
        // An address alone does not prove an element old, because a new one may be allocated where
        // a deleted one was. With a different id it is judged as new.
        const bool wasOld = old != before.elementIds.end() && old->second == e->id;
        if (!wasOld && e->id <= before.maxElementId)
            fault("new element id " + std::to_string(e->id) + " not above the old largest");
    }
    if (elementCount != elements.count) fault("element count " + std::to_string(elements.count));
    if (maxElement != elements.maxId) fault("largest element id " + std::to_string(elements.maxId));

    // Slots and links.
    std::map<const MeshNode*, std::set<std::pair<const Element*, int>>> uses;
    for (const Element* e = elements.first; e; e = e->next)
        for (int i = 0; i < e->nodeCount; ++i) {
            if (!e->nodes[i]) {
                fault("element " + std::to_string(e->id) + " without node in slot " + std::to_string(i));
                // The later steps follow every slot without testing it, so the check cannot go on
                // past an empty one.
                return r;
            }
            if (!listed.count(e->nodes[i])) fault("element " + std::to_string(e->id) + " uses a node not in the list");
            uses[e->nodes[i]].insert({e, i});
        }
    for (const MeshNode* n = nodes.first; n; n = n->next) {
        std::set<std::pair<const Element*, int>> linked;
        // The count bounds the walk, so a chain that loops still ends. Each link's slot is its
        // position in its element's links array. A link met twice enters the set once, which
        // leaves the chain longer than the set and gives a fault.
        int chain = 0;
        for (const ElementLink* l = n->elementLinks; l && chain <= 100000; l = l->next, ++chain)
            linked.insert({l->element, static_cast<int>(l - l->element->links)});
        if (linked != uses[n] || chain != static_cast<int>(linked.size()))
            fault("node " + std::to_string(n->id) + ": links differ from the slots");
        if (uses[n].empty()) fault("node " + std::to_string(n->id) + " used by no element");
    }

    // Coincident nodes.
    std::vector<const MeshNode*> sorted(listed.begin(), listed.end());
    // With the nodes in order of x, the inner loop can stop at the first one farther than tol in
    // x, which spares comparing every pair.
    std::sort(sorted.begin(), sorted.end(), [](const MeshNode* a, const MeshNode* b) { return a->x < b->x; });
    for (std::size_t i = 0; i < sorted.size(); ++i)
        for (std::size_t j = i + 1; j < sorted.size() && sorted[j]->x - sorted[i]->x <= static_cast<double>(tol); ++j)
            if (llength(lsub(lpoint(sorted[i]), lpoint(sorted[j]))) <= tol)
                fault("nodes " + std::to_string(sorted[i]->id) + " and " + std::to_string(sorted[j]->id) + " coincide");

    // Measures, edges and faces.
    long double measure = 0.0L;
    // Directed edge to its midside node, or null for linear elements. It stays empty for solids,
    // just as the face maps stay empty in 2D, so the closing steps for the other kind find nothing
    // to do.
    std::map<std::pair<const MeshNode*, const MeshNode*>, const MeshNode*> edges;
    std::map<std::vector<const MeshNode*>, std::vector<std::vector<const MeshNode*>>> faces;
    std::map<std::vector<const MeshNode*>, LPoint> faceArea;
    std::set<const MeshNode*> cornerNodes, midsideNodes;
    for (const Element* e = elements.first; e; e = e->next) {
        if (!options.solid) {
            const long double a = signedArea2D(e);
            measure += a;
            // Catches clockwise elements as well as flat ones.
            if (a <= 0) fault("element " + std::to_string(e->id) + " of area " + std::to_string(static_cast<double>(a)));
            const int c = corners2D(e);
            for (int k = 0; k < c; ++k) {
                const MeshNode* p = corner2D(e, k);
                const MeshNode* q = corner2D(e, (k + 1) % c);
                cornerNodes.insert(p);
                const MeshNode* m = stride2D(e) == 2 ? e->nodes[2 * k + 1] : nullptr;
                if (m) {
                    midsideNodes.insert(m);
                    if (!m->midside) fault("midside node " + std::to_string(m->id) + " not flagged");
                    const LPoint mid{(lpoint(p)[0] + lpoint(q)[0]) / 2, (lpoint(p)[1] + lpoint(q)[1]) / 2,
                                     (lpoint(p)[2] + lpoint(q)[2]) / 2};
                    if (options.straightEdges && llength(lsub(mid, lpoint(m))) > tol * 10)
                        fault("midside node " + std::to_string(m->id) + " off its edge's midpoint");
                }
                // The same direction twice means that two elements lie on the same side of the
                // edge, or that one of them is turned over.
                if (!edges.emplace(std::make_pair(p, q), m).second)
                    fault("edge " + std::to_string(p->id) + "-" + std::to_string(q->id) + " used twice one way");
            }
        } else {
            const long double v = volume3D(e);
            measure += v;
            if (v <= 0 || smallestCornerVolume(e) <= 0)
                fault("element " + std::to_string(e->id) + " not of positive volume");
            for (const auto& f : faces3D(e->nodeCount)) {
                // The cycle keeps the element's own order for the test of senses, while the sorted
                // copy only finds the partner.
                std::vector<const MeshNode*> cyc, key;
                for (int s : f) cyc.push_back(e->nodes[s]), cornerNodes.insert(e->nodes[s]);
                key = cyc;
                std::sort(key.begin(), key.end());
                faces[key].push_back(cyc);
                faceArea[key] = faceVector(e, f);
            }
        }
    }
    // A node in the middle of one element's edge and at the corner of another would leave the two
    // sides unmatched.
    for (const MeshNode* m : midsideNodes)
        if (cornerNodes.count(m)) fault("node " + std::to_string(m->id) + " both corner and midside");
    for (const MeshNode* n : cornerNodes)
        if (n->midside) fault("corner node " + std::to_string(n->id) + " flagged midside");
    // Relative for large meshes, absolute below 1: a measure of 500 may drift by 5e-7, one of 0.01
    // by 1e-9.
    if (options.keepMeasure && std::fabs(measure - before.measure) > 1e-9L * std::max(1.0L, std::fabs(before.measure)))
        fault("total measure " + std::to_string(static_cast<double>(measure)) + " for " +
              std::to_string(static_cast<double>(before.measure)));

    // Inner edges: both ways, with one midside node; the rest on the outline.
    long double boundaryLength = 0.0L, outlineLength = 0.0L;
    for (const auto& o : before.outline) outlineLength += llength(lsub(o[1], o[0]));
    for (const auto& [edge, m] : edges) {
        auto other = edges.find({edge.second, edge.first});
        if (other != edges.end()) {
            // Both directions are visited, so one mismatch is reported twice. Two null entries
            // agree, but a linear element beside a quadratic one does not.
            if (other->second != m) fault("edge " + std::to_string(edge.first->id) + "-" + std::to_string(edge.second->id) +
                                          " has two midside nodes");
            continue;
        }
        const LPoint a = lpoint(edge.first), b = lpoint(edge.second);
        boundaryLength += llength(lsub(b, a));
        bool onOutline = false;
        // The edge must lie within a single old outline edge and run the same way. If the old edge
        // from 0 to 4 is split at 1, the pieces have parameters 0 to 0.25 and 0.25 to 1. An edge
        // spanning two old ones is reported, even if they are in line.
        for (const auto& o : before.outline) {
            long double ta = 0, tb = 0;
            if (onSegment(a, o[0], o[1], tol * 10, &ta) && onSegment(b, o[0], o[1], tol * 10, &tb) && ta < tb) {
                onOutline = true;
                break;
            }
        }
        if (!onOutline)
            fault("edge " + std::to_string(edge.first->id) + "-" + std::to_string(edge.second->id) +
                  " used once but not on the outline (a hanging node)");
    }
    // The loop above shows only that each boundary edge lies on the outline. Comparing lengths
    // also finds parts of the outline that no edge covers.
    if (!before.outline.empty() && std::fabs(boundaryLength - outlineLength) > 1e-9L * outlineLength)
        fault("boundary length " + std::to_string(static_cast<double>(boundaryLength)) + " for the outline's " +
              std::to_string(static_cast<double>(outlineLength)));

    // Faces: inner ones twice, in opposite senses; the rest keep the surface.
    long double surface = 0.0L;
    for (const auto& [key, uses3] : faces) {
        if (uses3.size() > 2) {
            fault("a face used " + std::to_string(uses3.size()) + " times");
            continue;
        }
        if (uses3.size() == 1) {
            surface += llength(faceArea[key]);
            continue;
        }
        // Opposite senses: the second cycle is the first reversed.
        std::vector<const MeshNode*> rev(uses3[1].rbegin(), uses3[1].rend());
        bool opposite = false;
        // The two cycles may start at different corners, so every rotation is tried. For ABC and
        // ACB the reversed second is BCA, which turns to CAB and then ABC, a match.
        for (std::size_t s = 0; s < rev.size() && !opposite; ++s) {
            std::rotate(rev.begin(), rev.begin() + 1, rev.end());
            opposite = rev == uses3[0];
        }
        if (!opposite) fault("an inner face used twice in the same sense");
    }
    // Where neighbours divide a common face differently, no keys match and both sides count as
    // boundary. A square of area 1 facing two triangles adds 2 to the surface.
    if (!faces.empty() && std::fabs(surface - before.surface) > 1e-9L * std::max(1.0L, before.surface))
        fault("boundary area " + std::to_string(static_cast<double>(surface)) + " for " +
              std::to_string(static_cast<double>(before.surface)) + " (a hanging node, or a face not shared)");
    return r;
}

}  // namespace zuvtest
