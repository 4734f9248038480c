// The exact-list point index: a k-d tree whose answers are the lists the
// global scans give, so every global search can use it in place of a scan.
//
// A scan offers the points in list order to a sorted insertion that keeps
// the first of equal distances in front; its result is the n smallest
// (squared distance, list position) pairs below 1e15. The tree orders its
// candidates by the same pair and computes each distance with the same
// arithmetic, so only the cost differs.
#include <algorithm>
#include <functional>
#include <limits>
#include <new>
#include <utility>

#include "interp/frame/interpolate_internal.h"

InPointIndex inPointIndex;

namespace {
constexpr int kLeafSize = 8;
}

void InPointIndex::clear() {
    list_ = nullptr;
    first_ = nullptr;
    count_ = 0;
    dim_ = 0;
    coords_.clear();
    rank_.clear();
    vertex_.clear();
    slotOfRank_.clear();
    taken_.clear();
    takenCount_ = 0;
    seeds_.clear();
    lastExcludeRank_ = -1;
    lastExcludeSlot_ = -1;
    nodes_.clear();
    byAddress_.clear();
    allTriangulated_ = false;
}

bool InPointIndex::serves(const VertexList* points, int dimension) const {
    // Lists are handed on by value, so the chain (its first point and its
    // count) identifies the list, not the record's address.
    return points && list_ && dim_ == dimension && first_ == points->first && count_ == points->count &&
           count_ > 0;
}

bool InPointIndex::build(const VertexList* points, int dimension) {
    clear();
    try {
        std::vector<TinVertex*> byRank;
        allTriangulated_ = true;
        for (TinVertex* v = points->first; v; v = v->next) {
            byRank.push_back(v);
            if (!v->triangles) allTriangulated_ = false;
        }
        const int n = static_cast<int>(byRank.size());
        if (n == 0) return true;
        dim_ = dimension;
        std::vector<int> order(n);
        for (int i = 0; i < n; ++i) order[i] = i;
        std::vector<double> rc(static_cast<std::size_t>(n) * 3);
        for (int i = 0; i < n; ++i) {
            rc[3 * i] = byRank[i]->x;
            rc[3 * i + 1] = byRank[i]->y;
            rc[3 * i + 2] = byRank[i]->z;
        }
        nodes_.reserve(static_cast<std::size_t>(2 * n / kLeafSize + 2));
        // Build on ranks first; the slots are laid out in tree order after.
        struct Builder {
            InPointIndex& self;
            std::vector<int>& order;
            std::vector<double>& rc;
            int make(int begin, int end) {
                Node node{};
                for (int a = 0; a < 3; ++a) {
                    node.lo[a] = 1e300;
                    node.hi[a] = -1e300;
                }
                for (int i = begin; i < end; ++i)
                    for (int a = 0; a < self.dim_; ++a) {
                        node.lo[a] = std::min(node.lo[a], rc[3 * order[i] + a]);
                        node.hi[a] = std::max(node.hi[a], rc[3 * order[i] + a]);
                    }
                node.begin = begin;
                node.end = end;
                node.left = node.right = -1;
                const int id = static_cast<int>(self.nodes_.size());
                self.nodes_.push_back(node);
                if (end - begin <= kLeafSize) return id;
                int axis = 0;
                for (int a = 1; a < self.dim_; ++a)
                    if (node.hi[a] - node.lo[a] > node.hi[axis] - node.lo[axis]) axis = a;
                const int mid = begin + (end - begin) / 2;
                std::nth_element(order.begin() + begin, order.begin() + mid, order.begin() + end,
                                 [&](int a, int b) { return rc[3 * a + axis] < rc[3 * b + axis]; });
                const int left = make(begin, mid);
                const int right = make(mid, end);
                self.nodes_[id].left = left;
                self.nodes_[id].right = right;
                return id;
            }
        } builder{*this, order, rc};
        builder.make(0, n);
        coords_.resize(static_cast<std::size_t>(n) * dim_);
        rank_.resize(n);
        vertex_.resize(n);
        slotOfRank_.resize(n);
        taken_.assign(n, 0);
        for (int s = 0; s < n; ++s) {
            const int r = order[s];
            for (int a = 0; a < dim_; ++a) coords_[static_cast<std::size_t>(s) * dim_ + a] = rc[3 * r + a];
            rank_[s] = r;
            vertex_[s] = byRank[r];
            slotOfRank_[r] = s;
        }
        byAddress_.resize(n);
        for (int s = 0; s < n; ++s) byAddress_[s] = {vertex_[s], s};
        std::sort(byAddress_.begin(), byAddress_.end(),
                  [](const auto& a, const auto& b) { return std::less<const TinVertex*>()(a.first, b.first); });
        list_ = points;
        first_ = points->first;
        count_ = n;
        return true;
    } catch (const std::bad_alloc&) {
        clear();
        return false;
    }
}

void InPointIndex::setTaken(const TinVertex* v, bool taken) {
    const int s = slotOf(v);
    if (s < 0) return;
    const std::uint8_t now = taken ? 1 : 0;
    if (taken_[s] != now) takenCount_ += now ? 1 : -1;
    taken_[s] = now;
}

int InPointIndex::slotOf(const TinVertex* v) const {
    auto it = std::lower_bound(byAddress_.begin(), byAddress_.end(), v,
                               [](const std::pair<const TinVertex*, int>& e, const TinVertex* key) {
                                   return std::less<const TinVertex*>()(e.first, key);
                               });
    if (it == byAddress_.end() || it->first != v) return -1;
    return it->second;
}

bool InPointIndex::passes(int s, const double* p, int region) const {
    if (region < 0) return true;
    const double* c = &coords_[static_cast<std::size_t>(s) * dim_];
    const double dx = c[0] - p[0];
    const double dy = c[1] - p[1];
    if (dim_ == 2) {
        switch (region) {
        case 0: return dx > 0 && dy > 0;
        case 1: return dx > 0 && dy < 0;
        case 2: return dx < 0 && dy > 0;
        case 3: return dx < 0 && dy < 0;
        default: return false;
        }
    }
    const double dz = c[2] - p[2];
    int octant = 1;
    if (dx != 0 && dy != 0 && dz != 0) octant = 1 + (dx < 0 ? 4 : 0) + (dy < 0 ? 2 : 0) + (dz < 0 ? 1 : 0);
    return octant == region;
}

namespace {

// The squared distance as the scans compute it.
template <int D>
inline double squaredDistance(const double* c, const double* p) {
    const double dx = c[0] - p[0];
    const double dy = c[1] - p[1];
    if constexpr (D == 2) {
        return dx * dx + dy * dy;
    } else {
        const double dz = c[2] - p[2];
        return dx * dx + dy * dy + dz * dz;
    }
}

template <int D>
inline double boxDistance(const double* lo, const double* hi, const double* p) {
    double sum = 0.0;
    for (int a = 0; a < D; ++a) {
        double g = 0.0;
        if (p[a] < lo[a]) g = lo[a] - p[a];
        else if (p[a] > hi[a]) g = p[a] - hi[a];
        sum += g * g;
    }
    return sum;
}

}  // namespace

// A box that cannot hold a point of the region is skipped.
bool InPointIndex::regionPossible(int id, const double* p, int region) const {
    if (region < 0) return true;
    const Node& b = nodes_[id];
    int sx, sy, sz = 0;
    if (dim_ == 2) {
        sx = (region == 0 || region == 1) ? 1 : -1;
        sy = (region == 0 || region == 2) ? 1 : -1;
    } else {
        if (region == 1) {
            // Octant 1 also takes every point with a zero difference: a box
            // is out only when no axis can give a zero and some axis cannot
            // give a positive difference.
            bool zeroPossible = false, allPositive = true;
            for (int a = 0; a < 3; ++a) {
                if (b.lo[a] <= p[a] && p[a] <= b.hi[a]) zeroPossible = true;
                if (!(b.hi[a] > p[a])) allPositive = false;
            }
            return zeroPossible || allPositive;
        }
        const int bits = region - 1;
        sx = (bits & 4) ? -1 : 1;
        sy = (bits & 2) ? -1 : 1;
        sz = (bits & 1) ? -1 : 1;
    }
    auto ok = [&](int a, int sgn) { return sgn > 0 ? b.hi[a] > p[a] : b.lo[a] < p[a]; };
    if (!ok(0, sx) || !ok(1, sy)) return false;
    if (dim_ == 3 && !ok(2, sz)) return false;
    return true;
}

// Nearest child first, the farther one stacked with its box distance and
// skipped when the list has since come closer. Unfiltered searches (no
// region, nothing excluded or taken) skip every per-point test but the
// distance.
template <int D, bool Filtered>
void InPointIndex::search(const double* p, int region, int excludeRank) {
    struct Pending {
        int node;
        double d;
    };
    // A median split halves every range, so the depth stays below 64.
    Pending stack[64];
    int top = 0;
    Candidate* best = best_.data();
    const int k = k_;
    int id = 0;
    for (;;) {
        const Node* node = &nodes_[id];
        bool reached = true;
        while (node->left >= 0) {
            const Node& l = nodes_[node->left];
            const Node& r = nodes_[node->right];
            const double dl = boxDistance<D>(l.lo, l.hi, p);
            const double dr = boxDistance<D>(r.lo, r.hi, p);
            const double worst = best[k - 1].d;
            bool okl = dl <= worst;
            bool okr = dr <= worst;
            if (Filtered) {
                okl = okl && regionPossible(node->left, p, region);
                okr = okr && regionPossible(node->right, p, region);
            }
            int nearChild, farChild;
            double farD;
            bool farOk;
            if (dl <= dr) {
                if (!okl) {
                    nearChild = okr ? node->right : -1;
                    farOk = false;
                } else {
                    nearChild = node->left;
                    farOk = okr;
                }
                farChild = node->right;
                farD = dr;
            } else {
                if (!okr) {
                    nearChild = okl ? node->left : -1;
                    farOk = false;
                } else {
                    nearChild = node->right;
                    farOk = okl;
                }
                farChild = node->left;
                farD = dl;
            }
            if (farOk && top < 64) stack[top++] = Pending{farChild, farD};
            if (nearChild < 0) {
                reached = false;
                break;
            }
            node = &nodes_[nearChild];
        }
        if (reached) {
            const double* c = &coords_[static_cast<std::size_t>(node->begin) * D];
            for (int s = node->begin; s < node->end; ++s, c += D) {
                const double d = squaredDistance<D>(c, p);
                const Candidate& worst = best[k - 1];
                if (d > worst.d) continue;
                const int r = rank_[s];
                if (d == worst.d && (worst.rank < 0 || r > worst.rank)) continue;
                if (Filtered && (taken_[s] || r == excludeRank || !passes(s, p, region))) continue;
                int pos = k - 1;
                while (pos > 0 && (best[pos - 1].d > d || (best[pos - 1].d == d && best[pos - 1].rank > r))) {
                    best[pos] = best[pos - 1];
                    --pos;
                }
                best[pos] = Candidate{d, r};
            }
        }
        for (;;) {
            if (top == 0) return;
            const Pending next = stack[--top];
            if (next.d <= best[k - 1].d) {
                id = next.node;
                break;
            }
        }
    }
}

// Consecutive targets are mostly close together: the points the last
// search found lie within the farthest of their distances from the new
// target, so that distance bounds the search from its start. The list
// starts full of placeholders at that bound, ranked behind every point;
// the found points themselves push them all out, so the list stays the
// exact answer.
void InPointIndex::seed(const double* p, int n) {
    if (static_cast<int>(seeds_.size()) != n) return;
    double bound = 0.0;
    for (const int s : seeds_) {
        const double* c = &coords_[static_cast<std::size_t>(s) * dim_];
        bound = std::max(bound, dim_ == 2 ? squaredDistance<2>(c, p) : squaredDistance<3>(c, p));
    }
    if (!(bound < kInFarDistance)) return;
    for (int i = 0; i < n; ++i) best_[i] = Candidate{bound, std::numeric_limits<int>::max()};
}

int InPointIndex::nearest(const double* p, int n, int region, const TinVertex* exclude, ClosestVertex* out) {
    if (n <= 0) return 0;
    k_ = n;
    best_.assign(n, Candidate{kInFarDistance, -1});
    int excludeRank = -1;
    if (exclude) {
        // The fits go through the list in order: try the next position
        // before looking the vertex up.
        const int next = lastExcludeRank_ + 1;
        const int nextSlot = lastExcludeSlot_ + 1;
        int s = -1;
        if (next >= 0 && next < count_ && vertex_[slotOfRank_[next]] == exclude) s = slotOfRank_[next];
        else if (nextSlot >= 0 && nextSlot < count_ && vertex_[nextSlot] == exclude) s = nextSlot;
        else s = slotOf(exclude);
        if (s >= 0) excludeRank = rank_[s];
        lastExcludeRank_ = excludeRank;
        lastExcludeSlot_ = s;
    }
    if (!nodes_.empty()) {
        const bool filtered = region >= 0 || excludeRank >= 0 || takenCount_ > 0;
        if (!filtered) seed(p, n);
        if (dim_ == 2) {
            if (filtered) search<2, true>(p, region, excludeRank);
            else search<2, false>(p, region, excludeRank);
        } else {
            if (filtered) search<3, true>(p, region, excludeRank);
            else search<3, false>(p, region, excludeRank);
        }
        if (best_[n - 1].rank == std::numeric_limits<int>::max()) {
            // A placeholder left would mean the bound missed a point; the
            // unbounded search is the answer then.
            best_.assign(n, Candidate{kInFarDistance, -1});
            if (dim_ == 2) search<2, false>(p, region, excludeRank);
            else search<3, false>(p, region, excludeRank);
        }
    }
    const bool keepSeeds = region < 0 && excludeRank < 0 && takenCount_ == 0;
    if (keepSeeds) seeds_.clear();
    int found = 0;
    for (int i = 0; i < n; ++i) {
        if (best_[i].rank >= 0) {
            if (keepSeeds) seeds_.push_back(slotOfRank_[best_[i].rank]);
            out[i].vertex = vertex_[slotOfRank_[best_[i].rank]];
            out[i].distanceSquared = best_[i].d;
            ++found;
        } else {
            out[i].vertex = nullptr;
            out[i].distanceSquared = kInFarDistance;
        }
    }
    return found;
}

namespace {

// Octants (bits 0..7 for octants 1..8) allowed by one axis, indexed by two
// bits: 1 when the box reaches above the target on that axis, 2 when below.
// Octant bit o has the x sign in bit 2, y in bit 1, z in bit 0 (set: below).
constexpr unsigned axisOctants(int axis, unsigned reach) {
    unsigned mask = 0;
    for (int o = 0; o < 8; ++o) {
        const bool below = (o >> (2 - axis)) & 1;
        if (below ? (reach & 2) : (reach & 1)) mask |= 1u << o;
    }
    return mask;
}
constexpr unsigned kAxisOctants[3][4] = {
    {axisOctants(0, 0), axisOctants(0, 1), axisOctants(0, 2), axisOctants(0, 3)},
    {axisOctants(1, 0), axisOctants(1, 1), axisOctants(1, 2), axisOctants(1, 3)},
    {axisOctants(2, 0), axisOctants(2, 1), axisOctants(2, 2), axisOctants(2, 3)},
};

// Which octants a box can hold points of. A box that can give a zero
// difference on some axis can also hold octant 1.
inline unsigned octantsOfBox(const double* lo, const double* hi, const double* p) {
    unsigned mask = 0xffu;
    bool zero = false;
    for (int a = 0; a < 3; ++a) {
        const unsigned reach = (hi[a] > p[a] ? 1u : 0u) | (lo[a] < p[a] ? 2u : 0u);
        mask &= kAxisOctants[a][reach];
        zero = zero || (lo[a] <= p[a] && p[a] <= hi[a]);
    }
    return mask | (zero ? 1u : 0u);
}

// Candidates ordered by (distance, list position): the order of a scan.
inline bool before(const InPointIndex::Candidate& a, const InPointIndex::Candidate& b) {
    return a.d < b.d || (a.d == b.d && a.rank < b.rank);
}

}  // namespace

// Each octant keeps a max-heap of its nearest candidates in the order of a
// scan, so a point takes a few steps to enter, not a shift of the list.
void InPointIndex::offerToOctant(int o, double d, int rank) {
    const int k = octantDepth_[o];
    Candidate* heap = &octantBest_[octantBase_[o]];
    const Candidate entry{d, rank};
    int& fill = octantFill_[o];
    auto order = [](const Candidate& a, const Candidate& b) { return before(a, b); };
    if (fill < k) {
        if (!(d < kInFarDistance)) return;
        heap[fill++] = entry;
        std::push_heap(heap, heap + fill, order);
        if (fill == k) octantWorst_[o] = heap[0].d;
        return;
    }
    if (!before(entry, heap[0])) return;
    std::pop_heap(heap, heap + k, order);
    heap[k - 1] = entry;
    std::push_heap(heap, heap + k, order);
    octantWorst_[o] = heap[0].d;
}

void InPointIndex::searchOctants(int id, const double* p) {
    const Node& node = nodes_[id];
    if (node.left < 0) {
        for (int s = node.begin; s < node.end; ++s) {
            const double* c = &coords_[static_cast<std::size_t>(s) * 3];
            const double dx = c[0] - p[0];
            const double dy = c[1] - p[1];
            const double dz = c[2] - p[2];
            const double d = dx * dx + dy * dy + dz * dz;
            int o = 0;
            if (dx != 0 && dy != 0 && dz != 0) o = (dx < 0 ? 4 : 0) + (dy < 0 ? 2 : 0) + (dz < 0 ? 1 : 0);
            if (d <= octantWorst_[o]) offerToOctant(o, d, rank_[s]);
        }
        return;
    }
    // The distance to a box that may hold a point some octant still takes;
    // -1 when none can.
    auto wanted = [&](const Node& b) {
        double sum = 0.0;
        for (int a = 0; a < 3; ++a) {
            double g = 0.0;
            if (p[a] < b.lo[a]) g = b.lo[a] - p[a];
            else if (p[a] > b.hi[a]) g = p[a] - b.hi[a];
            sum += g * g;
        }
        unsigned open = 0;
        for (int o = 0; o < 8; ++o) open |= (sum <= octantWorst_[o] ? 1u : 0u) << o;
        if (!open) return -1.0;
        return (octantsOfBox(b.lo, b.hi, p) & open) ? sum : -1.0;
    };
    const double dl = wanted(nodes_[node.left]);
    const double dr = wanted(nodes_[node.right]);
    if (dl >= 0 && (dr < 0 || dl <= dr)) {
        searchOctants(node.left, p);
        if (dr >= 0 && wanted(nodes_[node.right]) >= 0) searchOctants(node.right, p);
    } else if (dr >= 0) {
        searchOctants(node.right, p);
        if (dl >= 0 && wanted(nodes_[node.left]) >= 0) searchOctants(node.left, p);
    }
}

void InPointIndex::nearestByOctant(const double* p, const int depth[8], ClosestVertex* blocks, int stride,
                                   int counts[8]) {
    int total = 0;
    for (int o = 0; o < 8; ++o) {
        octantDepth_[o] = std::max(0, depth[o]);
        octantBase_[o] = total;
        octantFill_[o] = 0;
        octantWorst_[o] = octantDepth_[o] > 0 ? kInFarDistance : -1.0;
        total += octantDepth_[o];
    }
    if (total == 0) return;
    if (static_cast<int>(octantBest_.size()) < total) octantBest_.resize(static_cast<std::size_t>(total));
    if (!nodes_.empty()) searchOctants(0, p);
    for (int o = 0; o < 8; ++o) {
        if (octantDepth_[o] <= 0) continue;
        Candidate* heap = &octantBest_[octantBase_[o]];
        const int fill = octantFill_[o];
        std::sort_heap(heap, heap + fill, before);
        counts[o] = fill;
        ClosestVertex* out = blocks + static_cast<std::size_t>(o) * stride;
        for (int i = 0; i < octantDepth_[o]; ++i)
            out[i] = i < fill ? ClosestVertex{vertex_[slotOfRank_[heap[i].rank]], heap[i].d}
                              : ClosestVertex{nullptr, kInFarDistance};
    }
}

bool iniFitOrder(VertexList* points, int dimension, std::vector<TinVertex*>* order) {
    try {
        if (inPointIndex.serves(points, dimension)) {
            *order = inPointIndex.treeOrder();
        } else {
            order->clear();
            for (TinVertex* v = points->first; v; v = v->next) order->push_back(v);
        }
    } catch (const std::bad_alloc&) {
        order->clear();
        return false;
    }
    return true;
}
