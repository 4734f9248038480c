// The exact-list point index: a k-d tree whose answers are the lists the
// global scans give, so every global search can use it in place of a scan.
//
// A scan offers the points in list order to a sorted insertion that keeps
// the first of equal distances in front; its result is the n smallest
// (squared distance, list position) pairs below 1e15. The tree orders its
// candidates by the same pair and computes each distance with the same
// arithmetic, so only the cost differs.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <new>
#include <utility>

#include "work/interp/frame/interpolate_internal.h"


namespace {
constexpr int kLeafSize = 8;
// Points per grid cell on average in the octant search's grid.
constexpr double kGridPointsPerCell = 8.0;
// An octant's ball starts this much (in squared radius) beyond what the
// last search needed, and grows by at least this much while it is short.
constexpr double kBallAhead = 1.15;
constexpr double kBallGrowth = 1.2;
// The sphere kept for the targets to come reaches this much beyond the
// balls, when their squared radii differ by less than this factor.
constexpr double kNearAhead = 1.15;
constexpr double kNearBalance = 2.5;
// The largest distance a scan's insertion takes: it takes none of 1e15.
const double kBelowFar = std::nextafter(kInFarDistance, 0.0);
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
    gridBuilt_ = false;
    gridFailed_ = false;
    cellStart_.clear();
    cellBox_.clear();
    gridCoords_.clear();
    gridRank_.clear();
    for (auto& b : ball_) b.clear();
    for (auto& level : levels_) level.clear();
    levelAt_.clear();
    found_.clear();
    foundFill_ = 0;
    for (double& r : octantRadius2_) r = 0.0;
    nearCoords_.clear();
    nearRanks_.clear();
    nearCount_ = 0;
    nearRadius_ = -1.0;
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

// The octants a box can hold points of that differ from p on every axis.
inline unsigned strictOctantsOfBox(const double* lo, const double* hi, const double* p) {
    unsigned mask = 0xffu;
    for (int a = 0; a < 3; ++a) {
        const unsigned above = hi[a] > p[a], below = lo[a] < p[a];
        mask &= kAxisOctants[a][above | (below << 1)];
    }
    return mask;
}

// Candidates ordered by (distance, list position): the order of a scan.
inline bool before(const InPointIndex::Candidate& a, const InPointIndex::Candidate& b) {
    return a.d < b.d || (a.d == b.d && a.rank < b.rank);
}

}  // namespace

// Each octant keeps its nearest candidates ascending in the order of a
// scan. The cells come nearly nearest first, so a new point mostly lands at
// or near the end and the shift is short.
void InPointIndex::offerToOctant(int o, double d, int rank) {
    const int k = octantDepth_[o];
    Candidate* list = &octantBest_[octantBase_[o]];
    const Candidate entry{d, rank};
    int& fill = octantFill_[o];
    int pos;
    if (fill < k) {
        if (!(d < kInFarDistance)) return;
        pos = fill++;
    } else {
        if (!before(entry, list[k - 1])) return;
        pos = k - 1;
    }
    while (pos > 0 && before(entry, list[pos - 1])) {
        list[pos] = list[pos - 1];
        --pos;
    }
    list[pos] = entry;
    if (fill == k) octantWorst_[o] = list[k - 1].d;
}

// Offers each of count points (x y z after each other) to its octant; a
// zero difference on any axis puts a point in octant 1.
void InPointIndex::offerRun(const double* c, const int* ranks, int count, const double* p) {
    for (int i = 0; i < count; ++i, c += 3) {
        const double dx = c[0] - p[0];
        const double dy = c[1] - p[1];
        const double dz = c[2] - p[2];
        const double d = dx * dx + dy * dy + dz * dz;
        int o = 0;
        if (dx != 0 && dy != 0 && dz != 0) o = (dx < 0 ? 4 : 0) + (dy < 0 ? 2 : 0) + (dz < 0 ? 1 : 0);
        if (d <= octantWorst_[o]) offerToOctant(o, d, ranks[i]);
    }
}

void InPointIndex::searchOctants(int id, const double* p) {
    const Node& node = nodes_[id];
    if (node.left < 0) {
        offerRun(&coords_[static_cast<std::size_t>(node.begin) * 3], &rank_[node.begin], node.end - node.begin, p);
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

// The cell size is the largest that keeps the cells about
// kGridPointsPerCell points each over the bounding box; a flat or thin set
// gets a single layer of cells on its flat axes.
bool InPointIndex::buildGrid() {
    try {
        const int n = count_;
        double lo[3], hi[3];
        for (int a = 0; a < 3; ++a) {
            lo[a] = 1e300;
            hi[a] = -1e300;
        }
        double largest = 0.0;
        for (int s = 0; s < n; ++s)
            for (int a = 0; a < 3; ++a) {
                const double v = coords_[static_cast<std::size_t>(s) * 3 + a];
                if (!std::isfinite(v)) return false;
                lo[a] = std::min(lo[a], v);
                hi[a] = std::max(hi[a], v);
                largest = std::max(largest, std::fabs(v));
            }
        double extent[3], widest = 0.0;
        for (int a = 0; a < 3; ++a) {
            extent[a] = hi[a] - lo[a];
            widest = std::max(widest, extent[a]);
        }
        const double wanted = std::max(1.0, n / kGridPointsPerCell);
        auto cellsFor = [&](double step, std::int64_t counts[3]) {
            double total = 1.0;
            for (int a = 0; a < 3; ++a) {
                const double c = std::min(std::floor(extent[a] / step) + 1.0, 1e6);
                counts[a] = static_cast<std::int64_t>(c);
                total *= c;
            }
            return total;
        };
        std::int64_t counts[3] = {1, 1, 1};
        double step = widest > 0.0 ? widest : 1.0;
        if (widest > 0.0) {
            // Bisect on the step: the larger, the fewer cells.
            double small = widest / (wanted + 1.0), large = widest;
            for (int i = 0; i < 60; ++i) {
                const double mid = 0.5 * (small + large);
                if (cellsFor(mid, counts) > wanted) small = mid;
                else large = mid;
            }
            step = large;
        }
        cellsFor(step, counts);
        const std::int64_t cells = counts[0] * counts[1] * counts[2];
        if (cells <= 0 || cells > 4 * static_cast<std::int64_t>(n) + 8) return false;
        for (int a = 0; a < 3; ++a) {
            gridCount_[a] = static_cast<int>(counts[a]);
            gridOrigin_[a] = lo[a];
            gridHigh_[a] = hi[a];
        }
        gridStep_ = step;
        // Cells are found by rounded division: shell bounds are taken this
        // much nearer so a point rounded into the next cell is still seen.
        gridMargin_ = 1e-9 * (step + largest);
        std::vector<int> cellOf(n);
        cellStart_.assign(static_cast<std::size_t>(cells) + 1, 0);
        for (int s = 0; s < n; ++s) {
            std::int64_t index = 0;
            for (int a = 0; a < 3; ++a) {
                const double t = (coords_[static_cast<std::size_t>(s) * 3 + a] - lo[a]) / step;
                std::int64_t i = static_cast<std::int64_t>(std::max(0.0, std::floor(t)));
                i = std::min<std::int64_t>(i, counts[a] - 1);
                index = index * counts[a] + i;
            }
            cellOf[s] = static_cast<int>(index);
            ++cellStart_[static_cast<std::size_t>(index) + 1];
        }
        // Strongly clustered points crowd a few cells: the tree serves them
        // better than a uniform grid.
        for (std::size_t c = 1; c < cellStart_.size(); ++c)
            if (cellStart_[c] > 64 * kGridPointsPerCell) {
                cellStart_.clear();
                return false;
            }
        for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
        gridCoords_.resize(static_cast<std::size_t>(n) * 3);
        gridRank_.resize(n);
        cellBox_.assign(static_cast<std::size_t>(cells), Cell{{1e300, 1e300, 1e300}, {-1e300, -1e300, -1e300}});
        std::vector<int> next(cellStart_.begin(), cellStart_.end() - 1);
        for (int s = 0; s < n; ++s) {
            const int at = next[cellOf[s]]++;
            Cell& box = cellBox_[cellOf[s]];
            for (int a = 0; a < 3; ++a) {
                const double v = coords_[static_cast<std::size_t>(s) * 3 + a];
                gridCoords_[static_cast<std::size_t>(at) * 3 + a] = v;
                box.lo[a] = std::min(box.lo[a], v);
                box.hi[a] = std::max(box.hi[a], v);
            }
            gridRank_[at] = rank_[s];
        }
        for (int a = 0; a < 3; ++a) {
            std::vector<Level>& level = levels_[a];
            level.resize(n);
            for (int k = 0; k < n; ++k) level[k] = Level{gridCoords_[static_cast<std::size_t>(k) * 3 + a], k};
            std::sort(level.begin(), level.end(),
                      [](const Level& x, const Level& y) { return x.v < y.v || (x.v == y.v && x.at < y.at); });
        }
        gridBuilt_ = true;
        return true;
    } catch (const std::bad_alloc&) {
        cellStart_.clear();
        cellBox_.clear();
        gridCoords_.clear();
        gridRank_.clear();
        for (auto& level : levels_) level.clear();
        return false;
    }
}

namespace {

// The cell index along an axis of a coordinate already divided by the step,
// held to the grid (a value beyond it, or infinite, goes to the edge cell).
inline int cellIndex(double t, int count) {
    if (!(t > 0.0)) return 0;
    if (t >= count - 1) return count - 1;
    return static_cast<int>(t);
}

}  // namespace

// Calls visit(begin, end, octants) for every cell that may hold a point of
// a needed octant o within hi2[o] of p, with the needed octants the cell
// can hold; points level with p on some axis count only with Level. Cells are read column by column within the octants' balls;
// each slab, column and cell is passed over when the octants it can hold
// need nothing from it, and each cell's true box decides, so only the
// margins of the index arithmetic need care.
template <bool Level, typename Visit>
void InPointIndex::forCellsNear(const double* p, unsigned need, const double* hi2, Visit visit) const {
    double r[8] = {}, largest2 = 0.0, far = 0.0;
    for (int o = 0; o < 8; ++o)
        if (need & (1u << o)) {
            r[o] = std::sqrt(hi2[o]);
            largest2 = std::max(largest2, hi2[o]);
        }
    for (int a = 0; a < 3; ++a) far = std::max(far, std::fabs(p[a]));
    const double margin = gridMargin_ + 1e-9 * (far + std::sqrt(largest2));
    const double step = gridStep_;
    // How far below and above p on an axis the octants of a mask reach.
    auto reach = [&](unsigned mask, int a, double* below, double* above) {
        *below = *above = 0.0;
        for (; mask; mask &= mask - 1) {
            const int o = __builtin_ctz(mask);
            const bool negative = (o >> (2 - a)) & 1;
            if (negative) *below = std::max(*below, r[o]);
            else *above = std::max(*above, r[o]);
        }
    };
    auto range = [&](int a, double below, double above, int* from, int* to) {
        *from = cellIndex(std::floor((p[a] - below - margin - gridOrigin_[a]) / step), gridCount_[a]);
        *to = cellIndex(std::floor((p[a] + above + margin - gridOrigin_[a]) / step), gridCount_[a]);
    };
    // The octants a slab of cells can hold, and its least distance from p
    // along the axis less the margin.
    auto slab = [&](int a, int i, double* gap) {
        const double low = gridOrigin_[a] + i * step - margin, high = low + step + 2.0 * margin;
        const double g = p[a] < low ? low - p[a] : p[a] > high ? p[a] - high : 0.0;
        *gap = g;
        const unsigned bits = (high > p[a] ? 1u : 0u) | (low < p[a] ? 2u : 0u);
        // A point level with p on another axis belongs to octant 1.
        return kAxisOctants[a][bits] | (Level ? 1u : 0u);
    };
    auto widest = [&](unsigned mask) {
        double w = 0.0;
        for (; mask; mask &= mask - 1) w = std::max(w, hi2[__builtin_ctz(mask)]);
        return w;
    };
    double below, above;
    int i0, i1, j0, j1;
    reach(need, 0, &below, &above);
    range(0, below, above, &i0, &i1);
    reach(need, 1, &below, &above);
    range(1, below, above, &j0, &j1);
    const int ny = gridCount_[1], nz = gridCount_[2];
    for (int i = i0; i <= i1; ++i) {
        double gx;
        const unsigned mi = slab(0, i, &gx) & need;
        if (!mi) continue;
        const double gx2 = gx * gx;
        if (gx2 > widest(mi)) continue;
        for (int j = j0; j <= j1; ++j) {
            double gy;
            const unsigned mij = slab(1, j, &gy) & mi;
            if (!mij) continue;
            const double rest = widest(mij) - gx2 - gy * gy;
            if (rest < 0.0) continue;
            const double zr = std::sqrt(rest);
            reach(mij, 2, &below, &above);
            int l0, l1;
            range(2, std::min(zr, below), std::min(zr, above), &l0, &l1);
            const std::size_t column = (static_cast<std::size_t>(i) * ny + j) * nz;
            for (int l = l0; l <= l1; ++l) {
                const std::size_t c = column + l;
                const int begin = cellStart_[c], end = cellStart_[c + 1];
                if (begin == end) continue;
                const Cell& box = cellBox_[c];
                const unsigned mc =
                    (Level ? octantsOfBox(box.lo, box.hi, p) : strictOctantsOfBox(box.lo, box.hi, p)) & mij;
                if (!mc || boxDistance<3>(box.lo, box.hi, p) > widest(mc)) continue;
                visit(begin, end, mc);
            }
        }
    }
}

// Each of count points (x y z after each other) is found when from[o] < d
// <= upto[o] for its octant o. Every point is written at the end of the
// found ones and kept by moving the end or not: no branch to guess, and a
// single end to move.
void InPointIndex::offerToBalls(const double* q, const int* ranks, int count, const double* p, const double* from,
                                const double* upto) {
    const std::size_t room = static_cast<std::size_t>(count);
    if (foundFill_ + room > found_.size()) found_.resize(2 * (foundFill_ + room));
    Found* out = found_.data();
    std::size_t fill = foundFill_;
    const double px = p[0], py = p[1], pz = p[2];
    for (int k = 0; k < count; ++k, q += 3) {
        const double dx = q[0] - px;
        const double dy = q[1] - py;
        const double dz = q[2] - pz;
        const double d = dx * dx + dy * dy + dz * dz;
        const bool strict = (dx != 0) & (dy != 0) & (dz != 0);
        const int o = strict ? (dx < 0 ? 4 : 0) + (dy < 0 ? 2 : 0) + (dz < 0 ? 1 : 0) : 0;
        const bool keep = strict & (d <= upto[o]) & (d > from[o]);
        out[fill] = Found{d, ranks[k], o};
        fill += keep;
    }
    foundFill_ = fill;
}

// The points level with p on some axis, which all belong to octant 1, are
// found apart from the others: by the coordinates sorted on each axis, as
// few as they mostly are, and not by distance, as they may lie anywhere.
// Returns the largest squared distance among them.
double InPointIndex::findLevelPoints(const double* p) {
    levelAt_.clear();
    struct ByValue {
        bool operator()(const Level& l, double v) const { return l.v < v; }
        bool operator()(double v, const Level& l) const { return v < l.v; }
    };
    for (int a = 0; a < 3; ++a) {
        const auto range = std::equal_range(levels_[a].begin(), levels_[a].end(), p[a], ByValue{});
        for (auto it = range.first; it != range.second; ++it) levelAt_.push_back(it->at);
    }
    std::sort(levelAt_.begin(), levelAt_.end());
    levelAt_.erase(std::unique(levelAt_.begin(), levelAt_.end()), levelAt_.end());
    double far = 0.0;
    for (const int k : levelAt_) {
        const double* q = &gridCoords_[static_cast<std::size_t>(k) * 3];
        const double dx = q[0] - p[0], dy = q[1] - p[1], dz = q[2] - p[2];
        far = std::max(far, dx * dx + dy * dy + dz * dz);
    }
    return far;
}

void InPointIndex::offerLevelPoints(const double* p, double from, double upto) {
    if (foundFill_ + levelAt_.size() > found_.size()) found_.resize(2 * (foundFill_ + levelAt_.size()));
    for (const int k : levelAt_) {
        const double* q = &gridCoords_[static_cast<std::size_t>(k) * 3];
        const double dx = q[0] - p[0], dy = q[1] - p[1], dz = q[2] - p[2];
        const double d = dx * dx + dy * dy + dz * dz;
        if (d <= upto && d > from) found_[foundFill_++] = Found{d, gridRank_[k], 0};
    }
}

// The points within `radius` of p, copied out of the cells in cell order.
void InPointIndex::fillNearCache(const double* p, double radius) {
    const double r2 = radius * radius;
    double hi2[8];
    for (double& h : hi2) h = r2;
    std::size_t kept = 0;
    // Points level with p now are not level with the targets to come.
    forCellsNear<true>(p, 0xffu, hi2, [&](int begin, int end, unsigned) {
        // Each point is written and kept by moving the end or not.
        const std::size_t room = kept + static_cast<std::size_t>(end - begin);
        if (room > nearRanks_.size()) {
            nearRanks_.resize(2 * room);
            nearCoords_.resize(6 * room);
        }
        double* out = nearCoords_.data();
        int* ranks = nearRanks_.data();
        const double* q = &gridCoords_[static_cast<std::size_t>(begin) * 3];
        for (int k = begin; k < end; ++k, q += 3) {
            const double dx = q[0] - p[0];
            const double dy = q[1] - p[1];
            const double dz = q[2] - p[2];
            out[3 * kept] = q[0];
            out[3 * kept + 1] = q[1];
            out[3 * kept + 2] = q[2];
            ranks[kept] = gridRank_[k];
            kept += dx * dx + dy * dy + dz * dz <= r2;
        }
    });
    nearCount_ = static_cast<int>(kept);
    for (int a = 0; a < 3; ++a) nearCentre_[a] = p[a];
    nearRadius_ = radius;
}

// The rank merge takes entry k of every octant in turn, rank after rank,
// until 8n are taken. Each octant's list holds every point of the octant
// inside its ball, so the merge's walk is certain as long as it never finds
// an octant exhausted that may hold points outside its ball; such an
// octant's ball grows. Each ball starts a little larger than the octant
// needed in the last search, as targets come in runs of neighbours.
//
// Neighbouring targets also share most of their balls: the points around
// one target, a little farther than its balls reach, are kept aside, and a
// later target whose balls lie inside that sphere reads only those.
bool InPointIndex::takeByOctant(const double* p, int n, int take[8]) {
    if (dim_ != 3 || nodes_.empty()) return false;
    if (!gridBuilt_ && !gridFailed_) gridFailed_ = !buildGrid();
    if (!gridBuilt_) return false;
    for (int o = 0; o < 8; ++o) {
        ballFill_[o] = 0;
        take[o] = 0;
    }
    foundFill_ = 0;
    std::size_t counted = 0;
    if (n <= 0 || !std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return true;
    const int block = 8 * n;
    // The farthest a point of each octant can be: once its ball reaches
    // that far the octant is complete. Octant 1 also holds the points level
    // with p on some axis, anywhere on the others; they are few and known.
    double below[3], above[3];
    for (int a = 0; a < 3; ++a) {
        below[a] = std::max(0.0, p[a] - gridOrigin_[a]);
        above[a] = std::max(0.0, gridHigh_[a] - p[a]);
    }
    double far2[8];
    for (int o = 0; o < 8; ++o) {
        double sum = 0.0;
        for (int a = 0; a < 3; ++a) {
            const double g = (o >> (2 - a)) & 1 ? below[a] : above[a];
            sum += g * g;
        }
        far2[o] = sum;
    }
    far2[0] = std::max(far2[0], findLevelPoints(p));
    // Without an earlier search near by, a ball that holds about n points
    // of an octant at the mean density. (After a row of targets along a
    // face, the next row starts at the opposite face.)
    double volume = 1.0;
    for (int a = 0; a < 3; ++a) volume *= std::max(gridHigh_[a] - gridOrigin_[a], gridStep_);
    const double typical2 = std::pow(3.0 * volume * block / (4.0 * 3.14159265358979 * count_), 2.0 / 3.0);
    double moved2 = 0.0;
    for (int a = 0; a < 3; ++a) moved2 += (p[a] - lastTarget_[a]) * (p[a] - lastTarget_[a]);
    const bool near = moved2 <= 0.25 * typical2;
    double lo2[8], hi2[8];
    for (int o = 0; o < 8; ++o) {
        lo2[o] = -1.0;
        hi2[o] = near && octantRadius2_[o] > 0.0 ? octantRadius2_[o] * kBallAhead : typical2;
    }
    for (int a = 0; a < 3; ++a) lastTarget_[a] = p[a];
    // How far p is from the kept sphere's centre, rounded up enough for the
    // arithmetic of every distance involved.
    double shift = -1.0;
    if (nearRadius_ >= 0.0) {
        double sum = 0.0, far = 0.0;
        for (int a = 0; a < 3; ++a) {
            const double d = p[a] - nearCentre_[a];
            sum += d * d;
            far = std::max({far, std::fabs(p[a]), std::fabs(nearCentre_[a])});
        }
        shift = std::sqrt(sum) + gridMargin_ + 1e-9 * (far + nearRadius_);
    }
    unsigned need = 0xffu;
    for (bool first = true;; first = false) {
        double reach = 0.0, least = 1e300;
        for (int o = 0; o < 8; ++o)
            if (need & (1u << o)) {
                if (!(hi2[o] < far2[o])) hi2[o] = far2[o];
                reach = std::max(reach, hi2[o]);
                least = std::min(least, hi2[o]);
            }
        reach = std::sqrt(reach);
        if (first && !(shift >= 0.0 && reach + shift <= nearRadius_) && reach * reach <= kNearBalance * least) {
            // Balls of about one size, as in the midst of the points: keep
            // a sphere around them for the targets to come.
            fillNearCache(p, reach * kNearAhead + gridMargin_);
            shift = gridMargin_ + 1e-9 * (std::max({std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2])}) + nearRadius_);
        }
        // The distances each octant takes in this pass: none for an octant
        // not needed, and none of 1e15 or more, as the scan takes none.
        double upto[8];
        for (int o = 0; o < 8; ++o)
            upto[o] = (need >> o) & 1u ? std::min(hi2[o], kBelowFar) : -1.0;
        if ((need & 1u) && !levelAt_.empty()) offerLevelPoints(p, lo2[0], upto[0]);
        if (shift >= 0.0 && reach + shift <= nearRadius_) {
            offerToBalls(nearCoords_.data(), nearRanks_.data(), nearCount_, p, lo2, upto);
        } else {
            forCellsNear<false>(p, need, hi2, [&](int begin, int end, unsigned) {
                offerToBalls(&gridCoords_[static_cast<std::size_t>(begin) * 3], &gridRank_[begin], end - begin, p,
                             lo2, upto);
            });
        }
        for (; counted < foundFill_; ++counted) ++ballFill_[found_[counted].octant];
        need = 0;
        int taken = 0, ranks = 0;
        for (int o = 0; o < 8; ++o) take[o] = 0;
        for (int k = 0; k < block && taken < block; ++k) {
            ranks = k + 1;
            bool any = false;
            for (int o = 0; o < 8 && taken < block; ++o) {
                if (static_cast<std::size_t>(k) < ballFill_[o]) {
                    ++take[o];
                    ++taken;
                    any = true;
                } else if (hi2[o] < far2[o] && hi2[o] < kInFarDistance) {
                    need |= 1u << o;
                }
            }
            if (!any) break;
        }
        if (!need) break;
        // A short octant's ball grows by the volume its count says it
        // lacks, a little more, to the ranks the walk reached.
        for (int o = 0; o < 8; ++o)
            if (need & (1u << o)) {
                const double have = static_cast<double>(ballFill_[o]);
                const double factor = have > 0.0 ? std::cbrt(ranks / have) : 2.0;
                const double grow = std::clamp(factor * factor * kBallAhead, kBallGrowth, 4.0);
                lo2[o] = hi2[o];
                hi2[o] = std::max(hi2[o] * grow, gridStep_ * gridStep_);
            }
    }
    // Each octant's found points into its own list.
    {
        Candidate* lists[8];
        std::size_t at[8] = {};
        for (int o = 0; o < 8; ++o) {
            if (ball_[o].size() < ballFill_[o]) ball_[o].resize(2 * ballFill_[o]);
            lists[o] = ball_[o].data();
        }
        for (std::size_t k = 0; k < foundFill_; ++k) {
            const Found& f = found_[k];
            lists[f.octant][at[f.octant]++] = Candidate{f.d, f.rank};
        }
    }
    for (int o = 0; o < 8; ++o) {
        Candidate* list = ball_[o].data();
        const int fill = static_cast<int>(ballFill_[o]);
        if (take[o] <= 0) continue;
        double farthest = 0.0;
        if (take[o] < fill) {
            // The take's farthest lands at its end, the rest before it; by
            // distance alone first, which is cheaper, then points as far as
            // that one go in by list position.
            const int t = take[o];
            std::nth_element(list, list + (t - 1), list + fill,
                             [](const Candidate& a, const Candidate& b) { return a.d < b.d; });
            farthest = list[t - 1].d;
            bool tied = false;
            for (int k = t; k < fill && !tied; ++k) tied = list[k].d == farthest;
            if (tied) {
                Candidate* level = std::partition(list, list + fill, [&](const Candidate& c) { return c.d < farthest; });
                Candidate* beyond =
                    std::partition(level, list + fill, [&](const Candidate& c) { return c.d == farthest; });
                std::nth_element(level, list + (t - 1), beyond,
                                 [](const Candidate& a, const Candidate& b) { return a.rank < b.rank; });
            }
        } else {
            for (int k = 0; k < fill; ++k) farthest = std::max(farthest, list[k].d);
        }
        octantRadius2_[o] = farthest;
    }
    return true;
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
        const Candidate* heap = &octantBest_[octantBase_[o]];
        const int fill = octantFill_[o];
        counts[o] = fill;
        ClosestVertex* out = blocks + static_cast<std::size_t>(o) * stride;
        for (int i = 0; i < octantDepth_[o]; ++i)
            out[i] = i < fill ? ClosestVertex{vertex_[slotOfRank_[heap[i].rank]], heap[i].d}
                              : ClosestVertex{nullptr, kInFarDistance};
    }
}

bool iniFitOrder(VertexList* points, int dimension, std::vector<TinVertex*>* order) {
    try {
        if (inRun().index.serves(points, dimension)) {
            *order = inRun().index.treeOrder();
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
