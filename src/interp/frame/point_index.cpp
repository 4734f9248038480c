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

#include "interp/frame/interpolate_internal.h"

InPointIndex inPointIndex;

namespace {
constexpr int kLeafSize = 8;
// Points per grid cell on average in the octant search's grid.
constexpr double kGridPointsPerCell = 8.0;
// How far (in cells on each axis) the offsets sorted by distance reach;
// beyond, the search goes on shell by shell.
constexpr int kGridNear = 8;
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
    offsets_.clear();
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
        gridNear_ = 0;
        for (int a = 0; a < 3; ++a) gridNear_ = std::max(gridNear_, gridCount_[a] - 1);
        gridNear_ = std::min(gridNear_, kGridNear);
        offsets_.clear();
        for (int di = -gridNear_; di <= gridNear_; ++di)
            for (int dj = -gridNear_; dj <= gridNear_; ++dj)
                for (int dk = -gridNear_; dk <= gridNear_; ++dk) {
                    double sum = 0.0;
                    for (const int d : {di, dj, dk}) {
                        const double g = std::max(0, std::abs(d) - 1);
                        sum += g * g;
                    }
                    // Two cells or more away on an axis, every point lies
                    // on one side of the target there (one cell is left
                    // for rounding); near on every axis, also octant 1.
                    unsigned mask = 0xffu;
                    const int ds[3] = {di, dj, dk};
                    bool zero = false;
                    for (int a = 0; a < 3; ++a) {
                        const unsigned reach = ds[a] >= 2 ? 1u : ds[a] <= -2 ? 2u : 3u;
                        mask &= kAxisOctants[a][reach];
                        zero = zero || reach == 3u;
                    }
                    offsets_.push_back(Offset{di, dj, dk, step * std::sqrt(sum), mask | (zero ? 1u : 0u)});
                }
        std::stable_sort(offsets_.begin(), offsets_.end(),
                         [](const Offset& a, const Offset& b) { return a.least < b.least; });
        gridBuilt_ = true;
        return true;
    } catch (const std::bad_alloc&) {
        cellStart_.clear();
        cellBox_.clear();
        gridCoords_.clear();
        gridRank_.clear();
        offsets_.clear();
        return false;
    }
}

// Shell k holds the cells k steps (in the largest index difference) from
// the target's cell. An octant is done once it is full and its farthest
// kept point is nearer than anything outside the shells read so far; cells
// no open octant can take, by region or by distance, are passed over.
void InPointIndex::searchOctantsInGrid(const double* p) {
    int centre[3];
    for (int a = 0; a < 3; ++a) {
        const double t = std::floor((p[a] - gridOrigin_[a]) / gridStep_);
        // Also a NaN target lands in a cell; it then finds nothing.
        centre[a] = t >= 0.0 ? static_cast<int>(std::min(t, static_cast<double>(gridCount_[a] - 1))) : 0;
    }
    unsigned open = 0;
    for (int o = 0; o < 8; ++o)
        if (octantDepth_[o] > 0) open |= 1u << o;
    const int nx = gridCount_[0], ny = gridCount_[1], nz = gridCount_[2];
    auto visit = [&](int i, int j, int l) {
        const std::size_t c = (static_cast<std::size_t>(i) * ny + j) * nz + l;
        const int begin = cellStart_[c], end = cellStart_[c + 1];
        if (begin == end) return;
        const Cell& box = cellBox_[c];
        unsigned take = octantsOfBox(box.lo, box.hi, p) & open;
        if (!take) return;
        const double d = boxDistance<3>(box.lo, box.hi, p);
        unsigned near = 0;
        for (; take; take &= take - 1) {
            const int o = __builtin_ctz(take);
            if (d <= octantWorst_[o]) near |= 1u << o;
        }
        if (!near) return;
        offerRun(&gridCoords_[static_cast<std::size_t>(begin) * 3], &gridRank_[begin], end - begin, p);
    };
    // Near cells by their least distance: once that passes an octant's
    // farthest kept point (the octant full), nothing nearer is left for it.
    // Cells past the near cube can be as near as its half width, so the
    // offsets bound no further than that.
    const double reach = gridNear_ * gridStep_;
    double lastLeast = -1.0;
    for (const Offset& off : offsets_) {
        if (off.least != lastLeast && lastLeast < reach) {
            lastLeast = off.least;
            const double least = std::max(0.0, std::min(off.least, reach) - gridMargin_);
            const double leastSquared = least * least;
            for (int o = 0; o < 8; ++o)
                if ((open & (1u << o)) && octantFill_[o] == octantDepth_[o] && octantWorst_[o] < leastSquared)
                    open &= ~(1u << o);
            if (!open) return;
        }
        if (!(off.octants & open)) continue;
        const int i = centre[0] + off.di, j = centre[1] + off.dj, l = centre[2] + off.dk;
        if (i < 0 || i >= nx || j < 0 || j >= ny || l < 0 || l >= nz) continue;
        visit(i, j, l);
    }
    bool covered = true;
    for (int a = 0; a < 3; ++a)
        covered = covered && centre[a] - gridNear_ <= 0 && centre[a] + gridNear_ >= gridCount_[a] - 1;
    if (covered) return;
    for (int k = gridNear_ + 1; open; ++k) {
        // The index range the open octants can reach: an octant below the
        // target on an axis reaches at most one cell above its cell there
        // (one for rounding). Octant 1 also takes points with a zero
        // difference, anywhere on the other axes.
        int rlo[3] = {0, 0, 0}, rhi[3] = {nx - 1, ny - 1, nz - 1};
        if (!(open & 1u)) {
            for (int a = 0; a < 3; ++a) {
                const int bit = 2 - a;
                bool above = false, below = false;
                for (int o = 0; o < 8; ++o)
                    if (open & (1u << o)) ((o >> bit) & 1 ? below : above) = true;
                if (!above) rhi[a] = std::min(rhi[a], centre[a] + 1);
                if (!below) rlo[a] = std::max(rlo[a], centre[a] - 1);
            }
        }
        int blo[3], bhi[3];
        bool beyond = false;
        for (int a = 0; a < 3; ++a) {
            blo[a] = std::max(centre[a] - k, rlo[a]);
            bhi[a] = std::min(centre[a] + k, rhi[a]);
            if (centre[a] - k > rlo[a] || centre[a] + k < rhi[a]) beyond = true;
        }
        for (int i = blo[0]; i <= bhi[0]; ++i) {
            const bool iEdge = i == centre[0] - k || i == centre[0] + k;
            for (int j = blo[1]; j <= bhi[1]; ++j) {
                const bool ijEdge = iEdge || j == centre[1] - k || j == centre[1] + k;
                const int stride = ijEdge ? 1 : 2 * k;
                for (int l = ijEdge ? blo[2] : centre[2] - k; l <= bhi[2]; l += stride) {
                    if (l < blo[2]) continue;
                    visit(i, j, l);
                }
            }
        }
        if (!beyond) return;
        // The nearest any point outside the shells read can be.
        double bound = 1e300;
        for (int a = 0; a < 3; ++a) {
            if (centre[a] - k > rlo[a])
                bound = std::min(bound, p[a] - (gridOrigin_[a] + (centre[a] - k) * gridStep_));
            if (centre[a] + k < rhi[a])
                bound = std::min(bound, gridOrigin_[a] + (centre[a] + k + 1) * gridStep_ - p[a]);
        }
        bound = std::max(0.0, bound - gridMargin_);
        const double boundSquared = bound * bound;
        for (int o = 0; o < 8; ++o)
            if ((open & (1u << o)) && octantFill_[o] == octantDepth_[o] && octantWorst_[o] < boundSquared)
                open &= ~(1u << o);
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
    if (!nodes_.empty()) {
        if (dim_ == 3 && !gridBuilt_ && !gridFailed_) gridFailed_ = !buildGrid();
        if (gridBuilt_) searchOctantsInGrid(p);
        else searchOctants(0, p);
    }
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
