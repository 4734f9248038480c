// Whether hull faces close one surface: each face listed once, each edge
// met once each way. Used on the records and on the flat arrays alike, so
// both name the same faults.
#pragma once

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

enum class TtHullFault { kNone, kFaceTwice, kEdgeShared, kOpen };

// `faces` are the hull faces, each clockwise seen from outside. *open gets
// the edge met one way only (kOpen). Throws std::bad_alloc.
template <class V>
TtHullFault ttHullFault(const std::vector<std::array<V, 3>>& faces, std::pair<V, V>* open) {
    std::vector<std::array<V, 3>> sets;
    std::vector<std::pair<V, V>> edges;
    sets.reserve(faces.size());
    edges.reserve(3 * faces.size());
    for (const std::array<V, 3>& f : faces) {
        edges.emplace_back(f[0], f[1]);
        edges.emplace_back(f[1], f[2]);
        edges.emplace_back(f[2], f[0]);
        std::array<V, 3> s = f;
        std::sort(s.begin(), s.end());
        sets.push_back(s);
    }
    // Two tetrahedra on either side of one face that do not name each
    // other leave that face twice on the hull.
    std::sort(sets.begin(), sets.end());
    if (std::adjacent_find(sets.begin(), sets.end()) != sets.end()) return TtHullFault::kFaceTwice;
    std::sort(edges.begin(), edges.end());
    if (std::adjacent_find(edges.begin(), edges.end()) != edges.end()) return TtHullFault::kEdgeShared;
    for (const auto& e : edges)
        if (!std::binary_search(edges.begin(), edges.end(), std::make_pair(e.second, e.first))) {
            *open = e;
            return TtHullFault::kOpen;
        }
    return TtHullFault::kNone;
}
