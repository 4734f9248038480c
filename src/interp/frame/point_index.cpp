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
    if (s >= 0) taken_[s] = taken ? 1 : 0;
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

void InPointIndex::search(int id, const double* p, int region, int excludeRank) {
    const Node& node = nodes_[id];
    if (node.left < 0) {
        for (int s = node.begin; s < node.end; ++s) {
            if (taken_[s] || rank_[s] == excludeRank || !passes(s, p, region)) continue;
            const double* c = &coords_[static_cast<std::size_t>(s) * dim_];
            double d;
            if (dim_ == 2) {
                const double dx = c[0] - p[0];
                const double dy = c[1] - p[1];
                d = dx * dx + dy * dy;
            } else {
                const double dx = c[0] - p[0];
                const double dy = c[1] - p[1];
                const double dz = c[2] - p[2];
                d = dx * dx + dy * dy + dz * dz;
            }
            const Candidate& worst = best_[k_ - 1];
            const int r = rank_[s];
            if (d > worst.d || (d == worst.d && (worst.rank < 0 || r > worst.rank))) continue;
            int pos = k_ - 1;
            while (pos > 0 && (best_[pos - 1].d > d || (best_[pos - 1].d == d && best_[pos - 1].rank > r))) {
                best_[pos] = best_[pos - 1];
                --pos;
            }
            best_[pos] = Candidate{d, r};
        }
        return;
    }
    auto boxDistance = [&](const Node& b) {
        double sum = 0.0;
        for (int a = 0; a < dim_; ++a) {
            double g = 0.0;
            if (p[a] < b.lo[a]) g = b.lo[a] - p[a];
            else if (p[a] > b.hi[a]) g = p[a] - b.hi[a];
            sum += g * g;
        }
        return sum;
    };
    // A box that cannot hold a point of the region is skipped.
    auto regionPossible = [&](const Node& b) {
        if (region < 0) return true;
        int sx, sy, sz = 0;
        if (dim_ == 2) {
            sx = (region == 0 || region == 1) ? 1 : -1;
            sy = (region == 0 || region == 2) ? 1 : -1;
        } else {
            if (region == 1) {
                // Octant 1 also takes every point with a zero difference:
                // a box is out only when no axis can give a zero and some
                // axis cannot give a positive difference.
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
    };
    const Node& l = nodes_[node.left];
    const Node& r = nodes_[node.right];
    const double dl = boxDistance(l);
    const double dr = boxDistance(r);
    const int first = dl <= dr ? node.left : node.right;
    const int second = dl <= dr ? node.right : node.left;
    const double d1 = dl <= dr ? dl : dr;
    const double d2 = dl <= dr ? dr : dl;
    if (d1 <= best_[k_ - 1].d && regionPossible(nodes_[first])) search(first, p, region, excludeRank);
    if (d2 <= best_[k_ - 1].d && regionPossible(nodes_[second])) search(second, p, region, excludeRank);
}

int InPointIndex::nearest(const double* p, int n, int region, const TinVertex* exclude, ClosestVertex* out) {
    if (n <= 0) return 0;
    k_ = n;
    best_.assign(n, Candidate{kInFarDistance, -1});
    int excludeRank = -1;
    if (exclude) {
        const int s = slotOf(exclude);
        if (s >= 0) excludeRank = rank_[s];
    }
    if (!nodes_.empty()) search(0, p, region, excludeRank);
    int found = 0;
    for (int i = 0; i < n; ++i) {
        if (best_[i].rank >= 0) {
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

// Which octants a box can hold points of, as bits 0..7 for octants 1..8.
unsigned octantsOfBox(const double* lo, const double* hi, const double* p) {
    bool pos[3], neg[3], zero = false;
    for (int a = 0; a < 3; ++a) {
        pos[a] = hi[a] > p[a];
        neg[a] = lo[a] < p[a];
        if (lo[a] <= p[a] && p[a] <= hi[a]) zero = true;
    }
    unsigned mask = 0;
    for (int o = 0; o < 8; ++o) {
        const bool xs = (o & 4) ? neg[0] : pos[0];
        const bool ys = (o & 2) ? neg[1] : pos[1];
        const bool zs = (o & 1) ? neg[2] : pos[2];
        if (xs && ys && zs) mask |= 1u << o;
    }
    if (zero) mask |= 1u;
    return mask;
}

}  // namespace

void InPointIndex::searchOctants(int id, const double* p) {
    const Node& node = nodes_[id];
    if (node.left < 0) {
        for (int s = node.begin; s < node.end; ++s) {
            const double* c = &coords_[static_cast<std::size_t>(s) * 3];
            const double dx = c[0] - p[0];
            const double dy = c[1] - p[1];
            const double dz = c[2] - p[2];
            int o = 0;
            if (dx != 0 && dy != 0 && dz != 0) o = (dx < 0 ? 4 : 0) + (dy < 0 ? 2 : 0) + (dz < 0 ? 1 : 0);
            const double d = dx * dx + dy * dy + dz * dz;
            Candidate* best = &octantBest_[static_cast<std::size_t>(o) * k_];
            const Candidate& worst = best[k_ - 1];
            const int r = rank_[s];
            if (d > worst.d || (d == worst.d && (worst.rank < 0 || r > worst.rank))) continue;
            int pos = k_ - 1;
            while (pos > 0 && (best[pos - 1].d > d || (best[pos - 1].d == d && best[pos - 1].rank > r))) {
                best[pos] = best[pos - 1];
                --pos;
            }
            best[pos] = Candidate{d, r};
        }
        return;
    }
    auto wanted = [&](const Node& b) {
        double sum = 0.0;
        for (int a = 0; a < 3; ++a) {
            double g = 0.0;
            if (p[a] < b.lo[a]) g = b.lo[a] - p[a];
            else if (p[a] > b.hi[a]) g = p[a] - b.hi[a];
            sum += g * g;
        }
        // Cheap tests first: beyond every list's farthest, or within the
        // nearest of them; only in between does the box's octants matter.
        double lowest = 1e300, highest = 0.0;
        for (int o = 0; o < 8; ++o) {
            const double w = octantBest_[static_cast<std::size_t>(o) * k_ + k_ - 1].d;
            lowest = std::min(lowest, w);
            highest = std::max(highest, w);
        }
        if (sum > highest) return -1.0;
        if (sum <= lowest) return sum;
        const unsigned mask = octantsOfBox(b.lo, b.hi, p);
        for (int o = 0; o < 8; ++o)
            if ((mask & (1u << o)) && sum <= octantBest_[static_cast<std::size_t>(o) * k_ + k_ - 1].d) return sum;
        return -1.0;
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

void InPointIndex::nearestByOctant(const double* p, int depth, ClosestVertex* blocks, int stride, int counts[8]) {
    k_ = depth;
    octantBest_.assign(static_cast<std::size_t>(8) * depth, Candidate{kInFarDistance, -1});
    if (!nodes_.empty() && depth > 0) searchOctants(0, p);
    for (int o = 0; o < 8; ++o) {
        counts[o] = 0;
        ClosestVertex* out = blocks + static_cast<std::size_t>(o) * stride;
        const Candidate* best = &octantBest_[static_cast<std::size_t>(o) * depth];
        for (int i = 0; i < depth; ++i) {
            if (best[i].rank >= 0) {
                out[i] = ClosestVertex{vertex_[slotOfRank_[best[i].rank]], best[i].d};
                ++counts[o];
            } else {
                out[i] = ClosestVertex{nullptr, kInFarDistance};
            }
        }
    }
}
