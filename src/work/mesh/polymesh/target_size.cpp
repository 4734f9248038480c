// The target element size: the inverse-square-distance mean of the point
// sizes, asked for per quad-tree cell and per element per node per pass.
//
// The plain sum visits every point on every call. The points are copied
// once into flat arrays (a k-d tree order) and the plane about them is cut
// into square cells, finer where points are dense. In a cell the points near
// it (within one cell width) are summed one by one; the rest of the sum is
// smooth over the cell and is read from a 6 x 6 Chebyshev series made at the
// cell's first call, whose values come from the tree: a far group of points
// is summed by a series of its moments about its centre. A cell's series is
// made once whichever thread asks first, so results do not depend on the
// threads. Beyond the cells (and for few points) the tree or the plain sum
// answers directly.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "work/mesh/polymesh/polymesh.h"
#include "work/mesh/triangulate/mesh_triangulate.h"

namespace {

// Where the processor has AVX2 the plain sums over points run on its wider
// vectors (GCC on x86-64 only; clang will not inline into a cloned function).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define MY_WIDEST_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define MY_WIDEST_VECTORS
#endif

typedef double Lanes __attribute__((vector_size(32), aligned(8), may_alias));

constexpr double kNearSquare = 1e-7;  // below this squared distance a point weighs 1e11
constexpr double kNearWeight = 1e11;
constexpr int kDirectLimit = 256;     // fewer points: the plain sum
constexpr int kLeafSize = 32;         // points in a leaf of the tree
constexpr int kOrder = 10;            // the highest order of a group's series
constexpr int kTerms = 36;            // the (j, k) pairs with j <= k, j + k <= kOrder
constexpr double kSeriesError = 1e-4; // bound on a group series' relative error
constexpr int kCheb = 6;              // Chebyshev points per side of a cell
constexpr int kNearLimit = 128;       // a cell with more near points is split
constexpr int kMaxDepth = 24;

// Largest ratio of group radius to distance at which the series of each
// order keeps within kSeriesError: (1 + t)^2 * sum_{n > p} (n + 1) t^n.
struct SeriesRadii {
    double t[kOrder + 1];
    SeriesRadii() {
        for (int p = 0; p <= kOrder; ++p) {
            double lo = 0.0, hi = 0.5;
            for (int it = 0; it < 60; ++it) {
                const double mid = (lo + hi) / 2.0;
                double tail = 0.0, power = std::pow(mid, p + 1);
                for (int n = p + 1; n < 400; ++n, power *= mid) tail += (n + 1) * power;
                if (tail * (1.0 + mid) * (1.0 + mid) <= kSeriesError)
                    lo = mid;
                else
                    hi = mid;
            }
            t[p] = lo;
        }
    }
};

struct Box {
    double x0, x1, y0, y1;
    bool holds(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// A group of points of the tree: its box, the centre of its series, the
// squared distances beyond which each order suffices, and the moments of
// the weights (denominator) and of the weighted sizes (numerator).
struct Group {
    Box box;
    double cx, cy;
    double reach2[kOrder + 1];
    std::int32_t begin, end, left, right;
    double moments[4 * kTerms];
};

// A square cell of the plane; its near points are copied out in order.
struct Cell {
    Box box;
    std::int32_t child;  // the first of four, or -1
    std::int32_t leaf;   // index of its series, for leaves
    std::int64_t nearBegin;
    std::int32_t nearCount;
};

MY_WIDEST_VECTORS
void myiPlainSum(const double* x, const double* y, const double* c, const double* s, std::int64_t n, double qx,
                 double qy, double* numerator, double* denominator) {
    const Lanes zero = {0.0, 0.0, 0.0, 0.0};
    const Lanes cap = {kNearWeight, kNearWeight, kNearWeight, kNearWeight};
    Lanes num = zero, den = zero;
    std::int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const Lanes dx = qx - *reinterpret_cast<const Lanes*>(x + i);
        const Lanes dy = qy - *reinterpret_cast<const Lanes*>(y + i);
        const Lanes q = dx * dx + dy * dy;
        const Lanes f = q >= kNearSquare ? 1.0 / q : cap;
        num += *reinterpret_cast<const Lanes*>(s + i) * f;
        den += *reinterpret_cast<const Lanes*>(c + i) * f;
    }
    double nn = (num[0] + num[1]) + (num[2] + num[3]);
    double dd = (den[0] + den[1]) + (den[2] + den[3]);
    for (; i < n; ++i) {
        const double dx = qx - x[i], dy = qy - y[i];
        const double q = dx * dx + dy * dy;
        const double f = q >= kNearSquare ? 1.0 / q : kNearWeight;
        nn += s[i] * f;
        dd += c[i] * f;
    }
    *numerator += nn;
    *denominator += dd;
}

class SizeField {
public:
    double smallest = 0.0, bias = 0.0;

    // Throws std::bad_alloc when memory runs out.
    SizeField(double m, double b) : smallest(m), bias(b) {
        gather();
        const std::int64_t n = static_cast<std::int64_t>(x_.size());
        bool finite = true;
        for (std::int64_t i = 0; i < n && finite; ++i)
            finite = std::isfinite(x_[i]) && std::isfinite(y_[i]) && std::isfinite(c_[i]) && std::isfinite(s_[i]);
        if (n <= kDirectLimit || !finite) return;
        Box all{x_[0], x_[0], y_[0], y_[0]};
        for (std::int64_t i = 1; i < n; ++i) extend(&all, x_[i], y_[i]);
        const double width = std::max(all.x1 - all.x0, all.y1 - all.y0);
        if (!(width > 0.0)) return;
        tree_ = true;
        std::vector<std::int64_t> order(n);
        for (std::int64_t i = 0; i < n; ++i) order[i] = i;
        groups_.reserve(static_cast<std::size_t>(4 * (n / kLeafSize + 1)));
        buildGroup(order, 0, n);
        permute(order);
        for (Group& g : groups_) moments(&g);
        // A square a little larger than the points, cut into cells.
        const double half = width * 0.55;
        const double mx = (all.x0 + all.x1) / 2.0, my = (all.y0 + all.y1) / 2.0;
        cells_.push_back(Cell{Box{mx - half, mx + half, my - half, my + half}, -1, -1, 0, 0});
        maxCells_ = 32 * n + 1024;
        split(0, 0);
        std::int32_t leaves = 0;
        for (Cell& cell : cells_)
            if (cell.child < 0) cell.leaf = leaves++;
        series_.assign(static_cast<std::size_t>(leaves) * 2 * kCheb * kCheb, 0.0);
        state_.reset(new std::atomic<std::uint8_t>[leaves]);
        for (std::int32_t i = 0; i < leaves; ++i) state_[i].store(0, std::memory_order_relaxed);
        for (Cell& cell : cells_)
            if (cell.child < 0) collectNear(&cell);
    }

    double at(double x, double y) {
        double num = 0.0, den = 0.0;
        const std::int64_t n = static_cast<std::int64_t>(x_.size());
        if (n == 0) return 0.0;
        if (!tree_) {
            myiPlainSum(x_.data(), y_.data(), c_.data(), s_.data(), n, x, y, &num, &den);
        } else if (!cells_[0].box.holds(x, y)) {
            groupSum(x, y, nullptr, &num, &den);
        } else {
            std::int32_t id = 0;
            while (cells_[id].child >= 0) {
                const Cell& c = cells_[id];
                const double mx = (c.box.x0 + c.box.x1) / 2.0, my = (c.box.y0 + c.box.y1) / 2.0;
                id = c.child + (x >= mx ? 1 : 0) + (y >= my ? 2 : 0);
            }
            const Cell& cell = cells_[id];
            const double* series = readySeries(cell);
            const double tx = (2.0 * x - cell.box.x0 - cell.box.x1) / (cell.box.x1 - cell.box.x0);
            const double ty = (2.0 * y - cell.box.y0 - cell.box.y1) / (cell.box.y1 - cell.box.y0);
            num = chebyshev(series, tx, ty);
            den = chebyshev(series + kCheb * kCheb, tx, ty);
            const std::size_t b = static_cast<std::size_t>(cell.nearBegin);
            myiPlainSum(nx_.data() + b, ny_.data() + b, nc_.data() + b, ns_.data() + b, cell.nearCount, x, y, &num,
                        &den);
        }
        if (!(den > 0.0) || !std::isfinite(den) || !std::isfinite(num)) return smallest;
        return num / den;
    }

private:
    std::vector<double> x_, y_, c_, s_;  // position, weight, weight times size
    bool tree_ = false;
    std::vector<Group> groups_;
    std::vector<Cell> cells_;
    std::int64_t maxCells_ = 0;
    std::vector<double> nx_, ny_, nc_, ns_;  // the cells' near points
    std::vector<double> series_;            // per leaf cell: numerator, then denominator
    std::unique_ptr<std::atomic<std::uint8_t>[]> state_;  // 0 none, 1 being made, 2 made
    static const SeriesRadii& radii() {
        static const SeriesRadii r;
        return r;
    }

    static void extend(Box* b, double x, double y) {
        b->x0 = std::min(b->x0, x);
        b->x1 = std::max(b->x1, x);
        b->y0 = std::min(b->y0, y);
        b->y1 = std::max(b->y1, y);
    }

    // Every point but the last of each record; refine points weigh five times.
    void gather() {
        auto add = [&](const Polystruct* list, double factor, bool withLast) {
            for (const Polystruct* p = list; p; p = p->next)
                for (int i = 0; i < p->count - (withLast ? 0 : 1); ++i) {
                    const PolyPoint& q = p->points[i];
                    const double w = (smallest + (q.size - smallest) * bias) * factor;
                    x_.push_back(q.x);
                    y_.push_back(q.y);
                    c_.push_back(w);
                    s_.push_back(q.size * w);
                }
        };
        add(myLoopList, 1.0, false);
        add(myBreaklineList, 1.0, false);
        add(myRefineList, 5.0, false);
    }

    std::int32_t buildGroup(std::vector<std::int64_t>& order, std::int64_t begin, std::int64_t end) {
        const std::int32_t id = static_cast<std::int32_t>(groups_.size());
        groups_.emplace_back();
        Box box{x_[order[begin]], x_[order[begin]], y_[order[begin]], y_[order[begin]]};
        for (std::int64_t i = begin + 1; i < end; ++i) extend(&box, x_[order[i]], y_[order[i]]);
        std::int32_t left = -1, right = -1;
        if (end - begin > kLeafSize) {
            const bool alongX = box.x1 - box.x0 >= box.y1 - box.y0;
            const std::int64_t mid = (begin + end) / 2;
            std::nth_element(order.begin() + begin, order.begin() + mid, order.begin() + end,
                             [&](std::int64_t a, std::int64_t b) {
                                 const double ka = alongX ? x_[a] : y_[a], kb = alongX ? x_[b] : y_[b];
                                 return ka < kb || (ka == kb && a < b);
                             });
            left = buildGroup(order, begin, mid);
            right = buildGroup(order, mid, end);
        }
        Group& g = groups_[id];
        g.box = box;
        g.begin = static_cast<std::int32_t>(begin);
        g.end = static_cast<std::int32_t>(end);
        g.left = left;
        g.right = right;
        return id;
    }

    void permute(const std::vector<std::int64_t>& order) {
        auto apply = [&](std::vector<double>& v) {
            std::vector<double> w(v.size());
            for (std::size_t i = 0; i < v.size(); ++i) w[i] = v[static_cast<std::size_t>(order[i])];
            v.swap(w);
        };
        apply(x_), apply(y_), apply(c_), apply(s_);
    }

    void moments(Group* g) {
        g->cx = (g->box.x0 + g->box.x1) / 2.0;
        g->cy = (g->box.y0 + g->box.y1) / 2.0;
        double radius = 0.0;
        for (std::int32_t i = g->begin; i < g->end; ++i) radius = std::max(radius, std::hypot(x_[i] - g->cx, y_[i] - g->cy));
        for (int p = 0; p <= kOrder; ++p) {
            const double t = radii().t[p];
            // Beyond the group by 0.001 at least, so no point is within the
            // capped distance of a query the series answers.
            const double reach = std::max(t > 0.0 ? radius / t : HUGE_VAL, radius + 1e-3);
            g->reach2[p] = reach * reach;
        }
        std::fill(g->moments, g->moments + 4 * kTerms, 0.0);
        double wr[kOrder + 1], wi[kOrder + 1], r2[kOrder / 2 + 1];
        for (std::int32_t i = g->begin; i < g->end; ++i) {
            const double ar = x_[i] - g->cx, ai = y_[i] - g->cy;
            // Powers of w and of |w|^2.
            wr[0] = 1.0, wi[0] = 0.0;
            for (int m = 1; m <= kOrder; ++m) {
                wr[m] = wr[m - 1] * ar - wi[m - 1] * ai;
                wi[m] = wr[m - 1] * ai + wi[m - 1] * ar;
            }
            r2[0] = 1.0;
            for (int j = 1; j <= kOrder / 2; ++j) r2[j] = r2[j - 1] * (ar * ar + ai * ai);
            int t = 0;
            for (int j = 0; 2 * j <= kOrder; ++j)
                for (int m = 0; 2 * j + m <= kOrder; ++m, ++t) {
                    const double f = m > 0 ? 2.0 : 1.0;
                    const double pr = f * r2[j] * wr[m], pi = f * r2[j] * wi[m];
                    g->moments[4 * t] += c_[i] * pr;
                    g->moments[4 * t + 1] += c_[i] * pi;
                    g->moments[4 * t + 2] += s_[i] * pr;
                    g->moments[4 * t + 3] += s_[i] * pi;
                }
        }
    }

    static bool disjoint(const Box& a, const Box& b) { return a.x1 < b.x0 || a.x0 > b.x1 || a.y1 < b.y0 || a.y0 > b.y1; }
    static bool within(const Box& a, const Box& b) { return a.x0 >= b.x0 && a.x1 <= b.x1 && a.y0 >= b.y0 && a.y1 <= b.y1; }

    // The sum over every point, or over those outside `skip`: near groups
    // point by point, far ones by their series.
    void groupSum(double x, double y, const Box* skip, double* num, double* den) const {
        std::int32_t stack[128];
        int top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const Group& g = groups_[stack[--top]];
            const bool clear = !skip || disjoint(g.box, *skip);
            if (!clear && within(g.box, *skip)) continue;
            const double zr = x - g.cx, zi = y - g.cy;
            const double r2 = zr * zr + zi * zi;
            if (clear && r2 >= g.reach2[kOrder]) {
                int order = kOrder;
                while (order > 0 && r2 >= g.reach2[order - 1]) --order;
                series(g, zr, zi, r2, order, num, den);
                continue;
            }
            if (g.left < 0) {
                for (std::int32_t i = g.begin; i < g.end; ++i) {
                    if (!clear && skip->holds(x_[i], y_[i])) continue;
                    const double dx = x - x_[i], dy = y - y_[i];
                    const double q = dx * dx + dy * dy;
                    const double f = q >= kNearSquare ? 1.0 / q : kNearWeight;
                    *num += s_[i] * f;
                    *den += c_[i] * f;
                }
                continue;
            }
            stack[top++] = g.right;
            stack[top++] = g.left;
        }
    }

    // The group's series at z = query - centre: the sum over its points of
    // 1 / |z - w|^2 is sum_{j,k} w^j conj(w)^k u^(j+1) conj(u)^(k+1), u = 1/z.
    static void series(const Group& g, double zr, double zi, double r2, int order, double* num, double* den) {
        const double inv = 1.0 / r2;
        const double ur = zr * inv, ui = zi * inv;  // conj(u)
        double pr[kOrder + 1], pi[kOrder + 1];
        pr[0] = 1.0, pi[0] = 0.0;
        for (int m = 1; m <= order; ++m) {
            pr[m] = pr[m - 1] * ur - pi[m - 1] * ui;
            pi[m] = pr[m - 1] * ui + pi[m - 1] * ur;
        }
        double d = 0.0, n = 0.0, scale = inv;
        const double* mm = g.moments;
        for (int j = 0; 2 * j <= order; ++j) {
            double dj = 0.0, nj = 0.0;
            for (int m = 0; 2 * j + m <= order; ++m) {
                dj += mm[4 * m] * pr[m] + mm[4 * m + 1] * pi[m];
                nj += mm[4 * m + 2] * pr[m] + mm[4 * m + 3] * pi[m];
            }
            mm += 4 * (kOrder - 2 * j + 1);
            d += scale * dj;
            n += scale * nj;
            scale *= inv;
        }
        *num += n;
        *den += d;
    }

    // The points within a cell width of the cell (0.001 at least).
    Box nearBox(const Box& b) const {
        const double r = std::max(b.x1 - b.x0, 1e-3);
        return Box{b.x0 - r, b.x1 + r, b.y0 - r, b.y1 + r};
    }

    template <class Visit>
    void pointsIn(const Box& box, Visit visit) const {
        std::int32_t stack[128];
        int top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const Group& g = groups_[stack[--top]];
            if (disjoint(g.box, box)) continue;
            if (g.left < 0 || within(g.box, box)) {
                for (std::int32_t i = g.begin; i < g.end; ++i)
                    if (box.holds(x_[i], y_[i])) visit(i);
                continue;
            }
            stack[top++] = g.right;
            stack[top++] = g.left;
        }
    }

    void split(std::int32_t id, int depth) {
        if (depth >= kMaxDepth || static_cast<std::int64_t>(cells_.size()) + 4 > maxCells_) return;
        int near = 0;
        pointsIn(nearBox(cells_[id].box), [&](std::int32_t) { ++near; });
        if (near <= kNearLimit) return;
        const Box b = cells_[id].box;
        const double mx = (b.x0 + b.x1) / 2.0, my = (b.y0 + b.y1) / 2.0;
        const std::int32_t first = static_cast<std::int32_t>(cells_.size());
        cells_[id].child = first;
        cells_.push_back(Cell{Box{b.x0, mx, b.y0, my}, -1, -1, 0, 0});
        cells_.push_back(Cell{Box{mx, b.x1, b.y0, my}, -1, -1, 0, 0});
        cells_.push_back(Cell{Box{b.x0, mx, my, b.y1}, -1, -1, 0, 0});
        cells_.push_back(Cell{Box{mx, b.x1, my, b.y1}, -1, -1, 0, 0});
        for (int k = 0; k < 4; ++k) split(first + k, depth + 1);
    }

    void collectNear(Cell* cell) {
        cell->nearBegin = static_cast<std::int64_t>(nx_.size());
        pointsIn(nearBox(cell->box), [&](std::int32_t i) {
            nx_.push_back(x_[i]);
            ny_.push_back(y_[i]);
            nc_.push_back(c_[i]);
            ns_.push_back(s_[i]);
        });
        cell->nearCount = static_cast<std::int32_t>(nx_.size() - static_cast<std::size_t>(cell->nearBegin));
    }

    // The cell's series, made by the first caller; the others wait for it.
    const double* readySeries(const Cell& cell) {
        double* series = series_.data() + static_cast<std::size_t>(cell.leaf) * 2 * kCheb * kCheb;
        std::atomic<std::uint8_t>& state = state_[cell.leaf];
        std::uint8_t seen = state.load(std::memory_order_acquire);
        if (seen == 2) return series;
        if (seen == 0 && state.compare_exchange_strong(seen, 1, std::memory_order_acq_rel)) {
            makeSeries(cell, series);
            state.store(2, std::memory_order_release);
            return series;
        }
        while (state.load(std::memory_order_acquire) != 2) std::this_thread::yield();
        return series;
    }

    void makeSeries(const Cell& cell, double* out) const {
        const Box skip = nearBox(cell.box);
        double node[kCheb], values[2][kCheb][kCheb];
        for (int i = 0; i < kCheb; ++i) node[i] = std::cos(M_PI * (i + 0.5) / kCheb);
        const double mx = (cell.box.x0 + cell.box.x1) / 2.0, hx = (cell.box.x1 - cell.box.x0) / 2.0;
        const double my = (cell.box.y0 + cell.box.y1) / 2.0, hy = (cell.box.y1 - cell.box.y0) / 2.0;
        for (int i = 0; i < kCheb; ++i)
            for (int j = 0; j < kCheb; ++j) {
                double num = 0.0, den = 0.0;
                groupSum(mx + hx * node[i], my + hy * node[j], &skip, &num, &den);
                values[0][i][j] = num;
                values[1][i][j] = den;
            }
        double basis[kCheb][kCheb];
        for (int a = 0; a < kCheb; ++a)
            for (int i = 0; i < kCheb; ++i) basis[a][i] = (a ? 2.0 : 1.0) / kCheb * std::cos(M_PI * a * (i + 0.5) / kCheb);
        for (int v = 0; v < 2; ++v) {
            double rows[kCheb][kCheb];  // [a][j]
            for (int a = 0; a < kCheb; ++a)
                for (int j = 0; j < kCheb; ++j) {
                    double sum = 0.0;
                    for (int i = 0; i < kCheb; ++i) sum += basis[a][i] * values[v][i][j];
                    rows[a][j] = sum;
                }
            for (int a = 0; a < kCheb; ++a)
                for (int b = 0; b < kCheb; ++b) {
                    double sum = 0.0;
                    for (int j = 0; j < kCheb; ++j) sum += basis[b][j] * rows[a][j];
                    out[v * kCheb * kCheb + a * kCheb + b] = sum;
                }
        }
    }

    // sum_a sum_b c[a][b] T_a(tx) T_b(ty), by Clenshaw's recurrence.
    static double chebyshev(const double* c, double tx, double ty) {
        double rows[kCheb];
        for (int a = 0; a < kCheb; ++a) {
            const double* r = c + a * kCheb;
            double b1 = 0.0, b2 = 0.0;
            for (int b = kCheb - 1; b >= 1; --b) {
                const double t = 2.0 * ty * b1 - b2 + r[b];
                b2 = b1;
                b1 = t;
            }
            rows[a] = ty * b1 - b2 + r[0];
        }
        double b1 = 0.0, b2 = 0.0;
        for (int a = kCheb - 1; a >= 1; --a) {
            const double t = 2.0 * tx * b1 - b2 + rows[a];
            b2 = b1;
            b1 = t;
        }
        return tx * b1 - b2 + rows[0];
    }
};

std::mutex myiFieldMutex;
std::atomic<SizeField*> myiField{nullptr};
// Fields replaced while calls might still read them; freed at the next change.
std::vector<std::unique_ptr<SizeField>> myiFields;

}  // namespace

double myiPlainTargetSize(double x, double y) {
    const double m = mySmallestSize, b = myMeshingSettings.sizeBias;
    double num = 0.0, den = 0.0;
    auto add = [&](const Polystruct* list, double factor) {
        for (const Polystruct* p = list; p; p = p->next)
            for (int i = 0; i + 1 < p->count; ++i) {
                const PolyPoint& q = p->points[i];
                const double dx = x - q.x, dy = y - q.y, d2 = dx * dx + dy * dy;
                const double f = d2 >= kNearSquare ? 1.0 / d2 : kNearWeight;
                const double w = (m + (q.size - m) * b) * factor * f;
                num += q.size * w;
                den += w;
            }
    };
    add(myLoopList, 1.0);
    add(myBreaklineList, 1.0);
    add(myRefineList, 5.0);
    if (!myLoopList && !myBreaklineList && !myRefineList) return 0.0;
    if (!(den > 0.0) || !std::isfinite(den)) return m;
    return num / den;
}

namespace {

SizeField* myiFieldFor(double m, double b) {
    SizeField* f = myiField.load(std::memory_order_acquire);
    if (f && f->smallest == m && f->bias == b) return f;
    std::lock_guard<std::mutex> lock(myiFieldMutex);
    f = myiField.load(std::memory_order_acquire);
    if (f && f->smallest == m && f->bias == b) return f;
    try {
        auto made = std::make_unique<SizeField>(m, b);
        myiFields.push_back(std::move(made));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    f = myiFields.back().get();
    myiField.store(f, std::memory_order_release);
    return f;
}

}  // namespace

double myiGetTargetSize(double x, double y) {
    const double m = mySmallestSize, b = myMeshingSettings.sizeBias;
    SizeField* field = myiFieldFor(m, b);
    return field ? field->at(x, y) : myiPlainTargetSize(x, y);
}

std::uint64_t myPointsGeneration = 0;

void myiPointsChanged() {
    std::lock_guard<std::mutex> lock(myiFieldMutex);
    ++myPointsGeneration;
    myiField.store(nullptr, std::memory_order_release);
    myiFields.clear();
}
