// Cell gradients of a cell-centred 2D grid and the values built on them, the
// arrays of the 3D grid's layer contour information, and what the grid
// contour files share.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// Four cells at a time where the processor has the wider registers; the
// file itself is built for any processor of the family.
#define GD_FOUR_LANES 1
#define GD_WIDE __attribute__((target("avx")))
#endif

#include "data/display/contour_options.h"
#include "data/grid/display/grid_contours.h"
#include "data/grid/display/grid_contours_internal.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "foundation/parallel.h"

CellGradientBuffers gdCellGradients;
LayerContourInfo gdLayerContourInfo;
GdContourTriangleSink gdiContourTriangleSink = nullptr;

bool gdiReadActiveGridValues(GridHeader& grid, int count, std::vector<float>& values,
                             std::vector<std::uint8_t>& flags) {
    values.clear();
    flags.clear();
    const DataSet* set = grid.scalarDataSets.active;
    if (count <= 0 || !set || !set->activeTimeStep) return false;
    if (const float* frame = grid.scalarDataSets.stepValues) {
        // A film-loop frame's values stand in for the active step's.
        values.assign(frame, frame + count);
        return true;
    }
    if (!fnGetScalarDataFromBinaryFile(set->fileName.c_str(), set->activeTimeStep->fileOffset, count, count, values,
                                       flags))
        return false;
    return values.size() >= static_cast<std::size_t>(count);
}

namespace {

// The inverse-distance weight of a neighbour within the reach of the
// farthest one.
double weightOf(double reach, double distanceSquared) {
    const double d = std::sqrt(distanceSquared);
    const double t = (reach - d) / (reach * d);
    return t * t;
}

// weightOf of two neighbours at once: each lane rounds every step as the
// scalar expression does, so the pair gives the same bits. The square root
// and the division are most of a gradient's time.
void weightPair(double reach, double first, double second, double w[2]) {
#if defined(__SSE2__)
    const __m128d r = _mm_set1_pd(reach);
    const __m128d d = _mm_sqrt_pd(_mm_set_pd(second, first));
    const __m128d t = _mm_div_pd(_mm_sub_pd(r, d), _mm_mul_pd(r, d));
    _mm_storeu_pd(w, _mm_mul_pd(t, t));
#else
    w[0] = weightOf(reach, first);
    w[1] = weightOf(reach, second);
#endif
}

}  // namespace

void gdiSolveCellGradient(double centreU, double centreV, double cellValue, GdGradientNeighbour* n, int count,
                          DoubleMatrix2D a, DoubleVector rhs, DoubleVector solution, float* gu, float* gv) {
    if (count < 2) {
        *gu = *gv = 1e-20f;
        return;
    }
    int farthest = 0;
    for (int q = 1; q < count; ++q)
        if (n[q].distanceSquared > n[farthest].distanceSquared) farthest = q;
    std::swap(n[farthest], n[count - 1]);
    const int used = count == 2 ? 2 : count - 1;
    const double reach = std::sqrt(n[count - 1].distanceSquared);
    double a11 = 0, a12 = 0, a22 = 0, r1 = 0, r2 = 0;
    const auto add = [&](const GdGradientNeighbour& m, double w) {
        const double du = m.u - centreU, dv = m.v - centreV;
        const double df = static_cast<double>(m.value) - cellValue;
        a11 += w * du * du;
        a12 += w * du * dv;
        a22 += w * dv * dv;
        r1 += w * df * du;
        r2 += w * df * dv;
    };
    // The weights two at a time, the sums one neighbour at a time in order.
    int q = 0;
    if (count != 2)
        for (; q + 1 < used; q += 2) {
            double w[2];
            weightPair(reach, n[q].distanceSquared, n[q + 1].distanceSquared, w);
            add(n[q], w[0]);
            add(n[q + 1], w[1]);
        }
    for (; q < used; ++q) add(n[q], count == 2 ? 1.0 : weightOf(reach, n[q].distanceSquared));
    a[1][1] = a11, a[1][2] = a12, a[2][1] = a22, a[2][2] = 0.0;
    rhs[1] = r1, rhs[2] = r2;
    solution[1] = solution[2] = 0.0;
    if (mxSolveBandSystem(a, solution, rhs, 2, 2)) {
        *gu = static_cast<float>(solution[1]);
        *gv = static_cast<float>(solution[2]);
    } else {
        *gu = *gv = 0.0f;
    }
}

// ---- 2D cell gradients ---------------------------------------------------------------------

namespace {

// The world axes (0 x, 1 y, 2 z) of the 2D grid's plane, u before v.
void planeAxes(int* au, int* av) {
    *au = 0, *av = 1;
    gdiPlaneAxes(gdiWorldAxis(gd2DGrid.codeI), gdiWorldAxis(gd2DGrid.codeJ), au, av);
    if (*au < 0) *au = 0, *av = 1;
}

double component(const Mpoint3& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// Whether the cell takes part: it shows the active data set's values.
bool cell2DActive(int id) {
    const GridCell* c = (gd2DGrid.cells && id >= 1) ? gd2DGrid.cells[id - 1] : nullptr;
    return gdCellShowsScalars(gd2DGrid, c);
}

float gradientOf(const UtLargeVector<float>& g, int id) {
    return id >= 1 && static_cast<std::size_t>(id) <= g.size() ? g[static_cast<std::size_t>(id) - 1] : 0.0f;
}

// The share of each cell's plane in the blend at a point: inverse-square
// weights over their total. The shares depend only on where the centres
// lie from the point, and on a regular grid every inner node sees its
// cells at the same offsets: they are worked out again only where the
// offsets differ from those of the last point, saving the divisions.
class BlendShares {
public:
    void at(const Mpoint3* centres, int count, double x, double y, double z) {
        double d[4][3];
        bool same = count == count_;
        for (int q = 0; q < count; ++q) {
            d[q][0] = x - centres[q].x, d[q][1] = y - centres[q].y, d[q][2] = z - centres[q].z;
            same = same && d[q][0] == d_[q][0] && d[q][1] == d_[q][1] && d[q][2] == d_[q][2];
        }
        if (same) return;
        count_ = count;
        onCentre_ = -1;
        float weights[4];
        float total = 0.0f;
        for (int q = 0; q < count; ++q) {
            d_[q][0] = d[q][0], d_[q][1] = d[q][1], d_[q][2] = d[q][2];
            const double d2 = d[q][0] * d[q][0] + d[q][1] * d[q][1] + d[q][2] * d[q][2];
            // A point on a cell centre takes that cell's own value.
            if (d2 == 0.0) {
                onCentre_ = q;
                // Offsets not all kept: the next point works its shares out afresh.
                count_ = -1;
                return;
            }
            weights[q] = static_cast<float>(1.0 / d2);
            total += weights[q];
        }
        for (int q = 0; q < count; ++q) shares_[q] = weights[q] / total;
    }

    int onCentre() const { return onCentre_; }
    float share(int q) const { return shares_[q]; }

#if defined(GD_FOUR_LANES)
    // Whether four points side by side (the lanes) all see four cells at
    // the offsets of the last point: (dx, dy, dz) for each cell.
    GD_WIDE bool fourAsBefore(const __m256d* dx, const __m256d* dy, const __m256d* dz) const {
        if (count_ != 4) return false;
        __m256d same = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
        for (int q = 0; q < 4; ++q) {
            const __m256d x = _mm256_cmp_pd(dx[q], _mm256_broadcast_sd(&d_[q][0]), _CMP_EQ_OQ);
            const __m256d y = _mm256_cmp_pd(dy[q], _mm256_broadcast_sd(&d_[q][1]), _CMP_EQ_OQ);
            const __m256d z = _mm256_cmp_pd(dz[q], _mm256_broadcast_sd(&d_[q][2]), _CMP_EQ_OQ);
            same = _mm256_and_pd(same, _mm256_and_pd(_mm256_and_pd(x, y), z));
        }
        return _mm256_movemask_pd(same) == 15;
    }
#endif

private:
    int count_ = -1;
    double d_[4][3] = {};
    float shares_[4] = {};
    int onCentre_ = -1;
};

// The weighted blend of the planes of the cells at the point, (au, av) the
// plane's axes, with the shares `at` gave for it.
float blendWith(const BlendShares& shares, const int* ids, int count, const Mpoint3* centres, const float* values,
                double x, double y, double z, int au, int av) {
    if (count == 0) return 0.0f;
    if (shares.onCentre() >= 0) return values[ids[shares.onCentre()] - 1];
    const Mpoint3 p{x, y, z};
    const double pu = component(p, au), pv = component(p, av);
    double result = 0.0;
    for (int q = 0; q < count; ++q) {
        const double cu = component(centres[q], au), cv = component(centres[q], av);
        const double plane = values[ids[q] - 1] + gradientOf(gdCellGradients.cellGradientU, ids[q]) * (pu - cu) +
                             gradientOf(gdCellGradients.cellGradientV, ids[q]) * (pv - cv);
        result += shares.share(q) * plane;
    }
    return static_cast<float>(result);
}

// Inverse-square weighted blend of the planes of the cells at the point,
// (au, av) the plane's axes.
float blendCells(const int* ids, int count, const Mpoint3* centres, const float* values, double x, double y,
                 double z, int au, int av) {
    BlendShares shares;
    shares.at(centres, count, x, y, z);
    return blendWith(shares, ids, count, centres, values, x, y, z, au, av);
}

// The rows of cells about the one being solved, with their centres and
// whether they show the data set's values, and the rows of nodes they are
// placed from. A pass over the whole grid sweeps down the rows of cells
// (ids run along j within a row of i) and keeps kRows rows of each, found
// once: the neighbour searches look them up instead of placing each cell
// again for every neighbour, and no table of the whole grid has to be
// filled, which costs more than the pass itself on a large grid.
class RowWindow {
public:
    // Rows in the ring: a power of two above the five rows of cells a
    // gradient reads and the four rows of nodes placed ahead of them.
    static constexpr int kRows = 8;

    // One row of cells as entered: by j - 1.
    struct CellRow {
        const std::uint8_t* shows;
        // The cell and the two on either side of it along the row show
        // values: a row of the full 5 x 5 block of neighbours.
        const std::uint8_t* fiveShow;
        const Mpoint3* centres;
        const double* u;  // the centres' coordinates along the plane's axes
        const double* v;
        const double* z;  // and their z
    };

    // The rows of a window start at `first`; the placement is the sweep's,
    // shared by every window. False when memory ran out (the caller says so:
    // a window may be made on a worker thread).
    bool start(const Gd2DGridPlacement* place, bool inPlane, int ni, int nj, int au, int av, int first) {
        place_ = place;
        inPlane_ = inPlane;
        ni_ = ni, nj_ = nj, au_ = au, av_ = av;
        cellRows_ = nodeRows_ = std::max(first, 1) - 1;
        try {
            const std::size_t cells = static_cast<std::size_t>(kRows) * static_cast<std::size_t>(nj);
            centres_.resize(cells);
            u_.resize(cells);
            v_.resize(cells);
            z_.resize(cells);
            shows_.resize(cells);
            fiveShow_.resize(cells);
            block_.resize(static_cast<std::size_t>(nj));
            if (inPlane_) nodeXY_.resize(static_cast<std::size_t>(kRows) * (static_cast<std::size_t>(nj) + 1) * 2);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    // The rows of cells up to `row` entered, and the rows of nodes they are
    // placed from; rows are asked for in order, at most kRows - 3 ahead of
    // the lowest still read.
    void reach(int row) {
        if (inPlane_)
            while (nodeRows_ < std::min(row, ni_) + 1) {
                ++nodeRows_;
                place_->placeRow(nodeRows_, nodeRow(nodeRows_));
            }
        while (cellRows_ < std::min(row, ni_)) enterCellRow(++cellRows_);
    }

    CellRow cellRow(int i) const {
        const std::size_t at = slot(i) * static_cast<std::size_t>(nj_);
        return {&shows_[at], &fiveShow_[at], &centres_[at], &u_[at], &v_[at], &z_[at]};
    }

    // By j - 1, whether cell j of the middle one of five rows of cells sees
    // the whole block of neighbours about it showing.
    const std::uint8_t* fullBlocks(const CellRow* rows) {
        for (int j = 0; j < nj_; ++j)
            block_[static_cast<std::size_t>(j)] = rows[0].fiveShow[j] & rows[1].fiveShow[j] & rows[2].fiveShow[j] &
                                                  rows[3].fiveShow[j] & rows[4].fiveShow[j];
        return block_.data();
    }

    // The x and y of the nodes of row i placed in the plane, from j = 1.
    const double* nodeXY(int i) const { return nodeRow(i); }

    // Node (i, j), whose id is given, where the grid puts it.
    Mpoint3 node(int i, int j, int id) const {
        if (!inPlane_) return gdGet2DGridNodeXYZ(id);
        return place_->nodeAt(nodeRow(i) + (static_cast<std::size_t>(j) - 1) * 2, id);
    }

private:
    static std::size_t slot(int row) { return static_cast<std::size_t>(row - 1) & (kRows - 1); }
    double* nodeRow(int i) { return &nodeXY_[slot(i) * (static_cast<std::size_t>(nj_) + 1) * 2]; }
    const double* nodeRow(int i) const { return &nodeXY_[slot(i) * (static_cast<std::size_t>(nj_) + 1) * 2]; }

    void enterCellRow(int i) {
        const std::size_t at = slot(i) * static_cast<std::size_t>(nj_);
        GridCell* const* cells = gd2DGrid.cells + static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(nj_);
        const bool plan = au_ == 0 && av_ == 1;
        // What every cell's centre is placed from, read once for the row.
        const double* e = gd2DGrid.nodeElevations;
        const double originZ = gd2DGrid.originZ;
        const double* top = inPlane_ ? nodeRow(i) : nullptr;
        const double* bottom = inPlane_ ? nodeRow(i + 1) : nullptr;
        const int first = (i - 1) * (nj_ + 1), below = i * (nj_ + 1);
        for (int j = 1; j <= nj_; ++j) {
            const std::size_t k = at + static_cast<std::size_t>(j) - 1;
            // A missing record is left out, as a neighbour and as a cell.
            const bool showing = gdCellShowsScalars(gd2DGrid, cells[j - 1]);
            shows_[k] = showing ? 1 : 0;
            if (!showing) continue;
            Mpoint3 c;
            if (inPlane_) {
                // Nodes (i, j) and (i + 1, j + 1) as nodeAt places them.
                const double* a = top + 2 * (static_cast<std::size_t>(j) - 1);
                const double* b = bottom + 2 * static_cast<std::size_t>(j);
                c = Gd2DGridPlacement::centreOf({a[0], a[1], (e ? e[first + j - 1] : 0.0) + originZ},
                                                {b[0], b[1], (e ? e[below + j] : 0.0) + originZ}, e, first + j,
                                                below + j, originZ);
            } else {
                c = gdGet2DGridCellCenter((i - 1) * nj_ + j);
            }
            centres_[k] = c;
            u_[k] = plan ? c.x : component(c, au_);
            v_[k] = plan ? c.y : component(c, av_);
            z_[k] = c.z;
        }
        // From the run of showing cells that ends two along.
        int run = 0;
        for (int j = 1; j <= nj_ + 2; ++j) {
            if (j <= nj_) run = shows_[at + static_cast<std::size_t>(j) - 1] ? run + 1 : 0;
            if (j > 2) fiveShow_[at + static_cast<std::size_t>(j) - 3] = j <= nj_ && run >= 5 ? 1 : 0;
        }
    }

    const Gd2DGridPlacement* place_ = nullptr;
    bool inPlane_ = false;
    int ni_ = 0, nj_ = 0, au_ = 0, av_ = 1;
    int cellRows_ = 0, nodeRows_ = 0;  // rows entered so far
    std::vector<Mpoint3> centres_;     // by slot of row i, then j - 1
    std::vector<double> u_, v_, z_;
    std::vector<std::uint8_t> shows_, fiveShow_, block_;
    std::vector<double> nodeXY_;  // by slot of row i, then j - 1: x, y
};

#if defined(GD_FOUR_LANES)
// Nodes j to j + 3 of a row of nodes side by side, for a grid in the x-y
// plane whose gradients are all there, each seeing the four cells about it
// showing (cells j - 1 to j + 3 of the rows above and below): when all four
// see them at the offsets of the node before, each lane blends its node's
// planes as blendWith does, the same operations in the same order, so the
// four give the same bits at once (into `out`). `cells` holds the row of
// cells above, then the one below, `first` the index of each one's cell 1
// in the cell arrays; `xy` the nodes' x and y from node j, `elevations`
// their elevations from node j (null for none). False where one of them
// differs. Only where the processor has the lanes (gdiFourLanes).
GD_WIDE bool blendFour(const BlendShares& shares, const RowWindow::CellRow* cells, const std::size_t* first,
                       const double* xy, const double* elevations, double originZ, int j, const float* values,
                       const float* gu, const float* gv, float* out) {
    const __m256d a = _mm256_loadu_pd(xy), b = _mm256_loadu_pd(xy + 4);
    const __m256d low = _mm256_permute2f128_pd(a, b, 0x20), high = _mm256_permute2f128_pd(a, b, 0x31);
    const __m256d px = _mm256_unpacklo_pd(low, high), py = _mm256_unpackhi_pd(low, high);
    const __m256d pz = _mm256_add_pd(elevations ? _mm256_loadu_pd(elevations) : _mm256_setzero_pd(),
                                     _mm256_set1_pd(originZ));
    // The cells in the order blendRow takes them: above, then below; j - 1, then j.
    __m256d dx[4], dy[4], dz[4];
    for (int q = 0; q < 4; ++q) {
        const RowWindow::CellRow& row = cells[q / 2];
        const std::size_t at = static_cast<std::size_t>(j) - 2 + static_cast<std::size_t>(q % 2);
        dx[q] = _mm256_sub_pd(px, _mm256_loadu_pd(row.u + at));
        dy[q] = _mm256_sub_pd(py, _mm256_loadu_pd(row.v + at));
        dz[q] = _mm256_sub_pd(pz, _mm256_loadu_pd(row.z + at));
    }
    if (!shares.fourAsBefore(dx, dy, dz)) return false;
    __m256d result = _mm256_setzero_pd();
    for (int q = 0; q < 4; ++q) {
        const std::size_t cell = first[q / 2] + static_cast<std::size_t>(j) - 2 + static_cast<std::size_t>(q % 2);
        const __m256d value = _mm256_cvtps_pd(_mm_loadu_ps(values + cell));
        const __m256d plane = _mm256_add_pd(_mm256_add_pd(value, _mm256_mul_pd(_mm256_cvtps_pd(_mm_loadu_ps(gu + cell)), dx[q])),
                                            _mm256_mul_pd(_mm256_cvtps_pd(_mm_loadu_ps(gv + cell)), dy[q]));
        const double share = shares.share(q);
        result = _mm256_add_pd(result, _mm256_mul_pd(_mm256_broadcast_sd(&share), plane));
    }
    _mm_storeu_ps(out, _mm256_cvtpd_ps(result));
    return true;
}
#endif

constexpr const char* kGradientTitle = "Calculating cell contour information";

// The plane of one cell as gdiSolveCellGradient makes it, with what depends
// only on where the neighbours lie kept from the cell before: on a regular
// grid every inner cell sees its neighbours at the same offsets, so the
// weights, the matrix and its elimination are worked out once and each
// further cell only sums its values. The same operations in the same order
// give the same bits; the 2 x 2 band elimination is written out as the band
// solver does it.
class GradientSolver {
public:
    // The neighbours of a cell that sees every one about it, in the order
    // of the search: rows of i, then j, the cell itself left out.
    static constexpr int kBlock = 24;
    static constexpr int blockRow(int k) { return (k < 12 ? k : k + 1) / 5; }          // 0 .. 4 for i - 2 .. i + 2
    static constexpr int blockColumn(int k) { return (k < 12 ? k : k + 1) % 5 - 2; }  // j offset

    // The neighbours' offsets from the cell's centre (du, dv) and values,
    // in the order of the search.
    void solve(const double* du, const double* dv, const float* values, int count, double value, float* gu,
               float* gv) {
        if (count < 2) {
            *gu = *gv = 1e-20f;
            return;
        }
        if (!sameGeometry(du, dv, count)) learn(du, dv, count);
        double r1 = 0, r2 = 0;
        for (int q = 0; q < used_; ++q) {
            const int k = order_[q];
            const double df = static_cast<double>(values[k]) - value;
            r1 += w_[q] * df * du[k];
            r2 += w_[q] * df * dv[k];
        }
        if (!solvable_) {
            *gu = *gv = 0.0f;
            return;
        }
        const double x2 = (r2 - ratio_ * r1) / pivot2_;
        const double x1 = (r1 - a12_ * x2) / a11_;
        *gu = static_cast<float>(x1);
        *gv = static_cast<float>(x2);
    }

#if defined(GD_FOUR_LANES)
    // Cells j to j + 3 of the middle row of five rows of cells (their
    // centres' u and v by j - 1 in `u` and `v`, nearest first in i) side by
    // side, when all four see all 24 neighbours at the offsets learnt
    // last: each lane does what solve does for its cell, the same
    // operations in the same order, so the four give the same bits at once.
    // `value` is the value of cell j, nj the length of a row of values.
    // False (nothing written) where one of them differs from the geometry
    // learnt. Only where the processor has the lanes (gdiFourLanes).
    GD_WIDE bool solveFour(const double* const* u, const double* const* v, int j, const float* value, int nj, float* gu,
                           float* gv) {
        if (count_ != kBlock) return false;
        const std::size_t at = static_cast<std::size_t>(j) - 1;
        const __m256d cu = _mm256_loadu_pd(u[2] + at), cv = _mm256_loadu_pd(v[2] + at);
        __m256d same = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
#pragma GCC unroll 24
        for (int k = 0; k < kBlock; ++k) {
            const int i = blockRow(k), dj = blockColumn(k);
            const __m256d du = _mm256_sub_pd(_mm256_loadu_pd(u[i] + at + dj), cu);
            const __m256d dv = _mm256_sub_pd(_mm256_loadu_pd(v[i] + at + dj), cv);
            same = _mm256_and_pd(same, _mm256_and_pd(_mm256_cmp_pd(du, _mm256_broadcast_sd(&du_[k]), _CMP_EQ_OQ),
                                                     _mm256_cmp_pd(dv, _mm256_broadcast_sd(&dv_[k]), _CMP_EQ_OQ)));
        }
        if (_mm256_movemask_pd(same) != 15) return false;
        placeValues(nj);
        const __m256d centre = _mm256_cvtps_pd(_mm_loadu_ps(value));
        __m256d r1 = _mm256_setzero_pd(), r2 = _mm256_setzero_pd();
#pragma GCC unroll 23
        for (int q = 0; q < kBlock - 1; ++q) {
            const __m256d df = _mm256_sub_pd(_mm256_cvtps_pd(_mm_loadu_ps(value + at_[q])), centre);
            const __m256d t = _mm256_mul_pd(_mm256_broadcast_sd(&w_[q]), df);
            r1 = _mm256_add_pd(r1, _mm256_mul_pd(t, _mm256_broadcast_sd(&sumDu_[q])));
            r2 = _mm256_add_pd(r2, _mm256_mul_pd(t, _mm256_broadcast_sd(&sumDv_[q])));
        }
        __m128 x = _mm_setzero_ps(), y = _mm_setzero_ps();
        if (solvable_) {
            const __m256d x2 = _mm256_div_pd(_mm256_sub_pd(r2, _mm256_mul_pd(_mm256_set1_pd(ratio_), r1)),
                                             _mm256_set1_pd(pivot2_));
            const __m256d x1 = _mm256_div_pd(_mm256_sub_pd(r1, _mm256_mul_pd(_mm256_set1_pd(a12_), x2)),
                                             _mm256_set1_pd(a11_));
            x = _mm256_cvtpd_ps(x1);
            y = _mm256_cvtpd_ps(x2);
        }
        _mm_storeu_ps(gu, x);
        _mm_storeu_ps(gv, y);
        return true;
    }
#endif

private:
    // Where each neighbour's value lies from the cell's, in the order of
    // the sums, for rows of nj values.
    void placeValues(int nj) {
        if (valueRow_ == nj) return;
        valueRow_ = nj;
        for (int q = 0; q < used_; ++q) at_[q] = (blockRow(order_[q]) - 2) * nj + blockColumn(order_[q]);
    }

    bool sameGeometry(const double* du, const double* dv, int count) const {
        if (count != count_) return false;
        for (int q = 0; q < count; ++q)
            if (du[q] != du_[q] || dv[q] != dv_[q]) return false;
        return true;
    }

    void learn(const double* du, const double* dv, int count) {
        count_ = count;
        double d2[25];
        for (int q = 0; q < count; ++q) du_[q] = du[q], dv_[q] = dv[q], d2[q] = du[q] * du[q] + dv[q] * dv[q];
        int farthest = 0;
        for (int q = 1; q < count; ++q)
            if (d2[q] > d2[farthest]) farthest = q;
        for (int q = 0; q < count; ++q) order_[q] = q;
        std::swap(order_[farthest], order_[count - 1]);
        used_ = count == 2 ? 2 : count - 1;
        const double reach = std::sqrt(d2[order_[count - 1]]);
        int q = 0;
        if (count != 2)
            for (; q + 1 < used_; q += 2) weightPair(reach, d2[order_[q]], d2[order_[q + 1]], &w_[q]);
        for (; q < used_; ++q) w_[q] = count == 2 ? 1.0 : weightOf(reach, d2[order_[q]]);
        double a11 = 0, a12 = 0, a22 = 0;
        for (q = 0; q < used_; ++q) {
            const double u = du_[order_[q]], v = dv_[order_[q]];
            a11 += w_[q] * u * u;
            a12 += w_[q] * u * v;
            a22 += w_[q] * v * v;
        }
        a11_ = a11, a12_ = a12;
        valueRow_ = 0;
        for (q = 0; q < used_; ++q) sumDu_[q] = du_[order_[q]], sumDv_[q] = dv_[order_[q]];
        // The band solver's steps: both pivots at least 1e-20 across.
        solvable_ = std::fabs(a11) >= 1e-20;
        if (!solvable_) return;
        pivot2_ = a22 - a12 * a12 / a11;
        ratio_ = a12 / a11;
        solvable_ = std::fabs(pivot2_) >= 1e-20;
    }

    int count_ = -1;
    double du_[25] = {}, dv_[25] = {};  // the offsets the weights were worked out for
    int order_[25] = {};                // the order of the sums: the farthest last
    double w_[25] = {};
    int used_ = 0;
    double a11_ = 0, a12_ = 0, pivot2_ = 0, ratio_ = 0;
    bool solvable_ = false;
    double sumDu_[25] = {}, sumDv_[25] = {};  // the offsets in the order of the sums
    int at_[kBlock - 1] = {};                   // for rows of valueRow_ values
    int valueRow_ = 0;
};

#if defined(GD_FOUR_LANES)
// Whether the processor (and the system, which must keep the wider
// registers) has the four-lane instructions.
bool gdiFourLanes() {
    static const bool has = __builtin_cpu_supports("avx");
    return has;
}
#endif

// Rows of a sweep handed to each worker at a time: enough that the rows a
// window reads ahead of its first are a small part of its work.
constexpr int kRowsPerChunk = 32;

// The sweep of the whole grid: with `solve` the gradient of every cell that
// shows values, with `store` the value of every active node blended from
// the planes of the cells about it (store(node, id, value)) once the
// gradients of those cells are known. Rows are shared out among the cores, each chunk of
// rows in a window of its own; every cell and node is worked out alone, so
// the result is the same on any number of cores. A grid standing in
// another plane, which the grid places point by point, is swept on the
// calling thread. False (after the out-of-memory report, if any) when there
// is no grid.
template <class Store>
bool sweep2DGrid(const float* values, bool solve, const Store* store, const char* caller) {
    CellGradientBuffers& b = gdCellGradients;
    int ni = 0, nj = 0;
    if (!values || !gdGet2DGridDimensions(&ni, &nj) || !gd2DGrid.cells || (store && !gd2DGrid.nodes)) return false;
    const int cells = ni * nj, nodes = (ni + 1) * (nj + 1);
    int au = 0, av = 1;
    planeAxes(&au, &av);
    Gd2DGridPlacement place;
    const bool inPlane = place.buildRows();
    const int workers = inPlane ? gnThreadCount() : 1;
    const bool progress = solve && (cells > 2000 || nodes > 2000);
    if (progress) gnProgress(0.0, kGradientTitle, 0);
    int shownPercent = -1;
    const auto show = [&](double share) {
        const int percent = static_cast<int>(100.0 * share);
        if (progress && percent / 5 != shownPercent) {
            shownPercent = percent / 5;
            gnProgress(share, kGradientTitle, 1);
        }
        return true;
    };

#if defined(GD_FOUR_LANES)
    const bool fourLanes = gdiFourLanes();
#endif
    const auto solveRow = [&](RowWindow& window, GradientSolver& solver, int r) {
        double du[25], dv[25];
        float near[25];
        window.reach(r + 2);
        // The rows within reach, nearest first in i as the search goes.
        const int first = std::max(1, r - 2), last = std::min(ni, r + 2);
        RowWindow::CellRow rows[5] = {};
        for (int i = first; i <= last; ++i) rows[i - first] = window.cellRow(i);
        const RowWindow::CellRow& own = rows[r - first];
#if defined(GD_FOUR_LANES)
        // Cells two rows from either side may see the whole block of
        // neighbours about them: by j - 1, whether cell j does.
        const std::uint8_t* block = fourLanes && r - 2 >= 1 && r + 2 <= ni ? window.fullBlocks(rows) : nullptr;
        const double* u[5];
        const double* v[5];
        for (int i = 0; i < 5; ++i) u[i] = rows[i].u, v[i] = rows[i].v;
#endif
        for (int j = 1; j <= nj; ++j) {
            if (!own.shows[j - 1]) continue;
            const int id = (r - 1) * nj + j;
#if defined(GD_FOUR_LANES)
            // A cell and the next three along the row, all seeing only
            // showing cells, four at a time.
            if (block && j + 3 <= nj && block[j - 1] && block[j] && block[j + 1] && block[j + 2] &&
                solver.solveFour(u, v, j, &values[id - 1], nj, &b.cellGradientU[id - 1], &b.cellGradientV[id - 1])) {
                j += 3;
                continue;
            }
#endif
            const double cu = own.u[j - 1], cv = own.v[j - 1];
            const int from = std::max(1, j - 2), to = std::min(nj, j + 2);
            int count = 0;
            // The neighbours in the order of the search: rows of i, then j.
            for (int i = first; i <= last; ++i) {
                const RowWindow::CellRow& row = rows[i - first];
                for (int jj = from; jj <= to; ++jj) {
                    if ((i == r && jj == j) || !row.shows[jj - 1]) continue;
                    du[count] = row.u[jj - 1] - cu;
                    dv[count] = row.v[jj - 1] - cv;
                    near[count++] = values[(i - 1) * nj + jj - 1];
                }
            }
            solver.solve(du, dv, near, count, values[id - 1], &b.cellGradientU[id - 1], &b.cellGradientV[id - 1]);
        }
    };
#if defined(GD_FOUR_LANES)
    // Four nodes at a time (blendFour) for a grid in the x-y plane whose
    // gradients are all there.
    const bool fourInPlane = fourLanes && inPlane && au == 0 && av == 1 &&
                             b.cellGradientU.size() == static_cast<std::size_t>(cells) &&
                             b.cellGradientV.size() == static_cast<std::size_t>(cells);
    const auto blendFourAt = [&](const RowWindow& window, const BlendShares& shares, const RowWindow::CellRow* rows,
                                 int r, int j, GridNode* const* nodes) {
        for (int q = 1; q < 4; ++q)
            if (!nodes[q] || !nodes[q]->active) return false;
        for (int q = 0; q < 2; ++q)
            for (int at = j - 2; at <= j + 2; ++at)
                if (!rows[q].shows[at]) return false;
        const int id = (r - 1) * (nj + 1) + j;
        const std::size_t first[2] = {static_cast<std::size_t>(r - 2) * static_cast<std::size_t>(nj),
                                      static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(nj)};
        const double* e = gd2DGrid.nodeElevations;
        float blended[4];
        if (!blendFour(shares, rows, first, window.nodeXY(r) + (static_cast<std::size_t>(j) - 1) * 2,
                       e ? e + id - 1 : nullptr, gd2DGrid.originZ, j, values, b.cellGradientU.data(),
                       b.cellGradientV.data(), blended))
            return false;
        for (int q = 0; q < 4; ++q) (*store)(nodes[q], id + q, blended[q]);
        return true;
    };
#endif
    const auto blendRow = [&](RowWindow& window, BlendShares& shares, int r) {
        // The cells about node (r, j): (r - 1, j - 1), (r - 1, j), (r, j - 1), (r, j).
        const bool above = r > 1, below = r <= ni;
        const RowWindow::CellRow rows[2] = {above ? window.cellRow(r - 1) : RowWindow::CellRow{},
                                            below ? window.cellRow(r) : RowWindow::CellRow{}};
        const RowWindow::CellRow& up = rows[0];
        const RowWindow::CellRow& down = rows[1];
        for (int j = 1; j <= nj + 1; ++j) {
            const int id = (r - 1) * (nj + 1) + j;
            GridNode* node = gd2DGrid.nodes[id - 1];
            if (!node || !node->active) continue;
#if defined(GD_FOUR_LANES)
            if (fourInPlane && above && below && j >= 2 && j + 3 <= nj &&
                blendFourAt(window, shares, rows, r, j, &gd2DGrid.nodes[id - 1])) {
                j += 3;
                continue;
            }
#endif
            int ids[4];
            Mpoint3 centres[4];
            int count = 0;
            const auto take = [&](const RowWindow::CellRow& row, int i, int jj) {
                if (jj < 1 || jj > nj || !row.shows[jj - 1]) return;
                ids[count] = (i - 1) * nj + jj;
                centres[count++] = row.centres[jj - 1];
            };
            if (above) {
                take(up, r - 1, j - 1);
                take(up, r - 1, j);
            }
            if (below) {
                take(down, r, j - 1);
                take(down, r, j);
            }
            const Mpoint3 p = window.node(r, j, id);
            shares.at(centres, count, p.x, p.y, p.z);
            (*store)(node, id, blendWith(shares, ids, count, centres, values, p.x, p.y, p.z, au, av));
        }
    };

    std::atomic<bool> shortOfMemory{false};
    // A window for each worker, its rows made once for the chunks it takes:
    // fresh memory for every chunk would be faulted in again each time.
    std::vector<RowWindow> windows;
    try {
        windows.resize(static_cast<std::size_t>(workers));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(caller);
        return false;
    }
    const auto started = [&](int worker, int first) -> RowWindow* {
        RowWindow& window = windows[static_cast<std::size_t>(worker)];
        if (window.start(&place, inPlane, ni, nj, au, av, first)) return &window;
        shortOfMemory = true;
        return nullptr;
    };
    // Rows of cells [begin, end) counted from 0, each chunk in a window
    // from the first row it reads. With the node values wanted as well,
    // each node row whose cells the chunk solves is blended as soon as
    // they are, while the rows are still in the window: only the first
    // node row of each chunk after the first, which needs the row solved
    // by the chunk before, is left to a pass of its own.
    const auto solveChunk = [&](int worker, int begin, int end) {
        RowWindow* window = started(worker, begin + 1 - 2);
        if (!window) return false;
        GradientSolver solver;
        BlendShares shares;
        for (int r = begin + 1; r <= end; ++r) {
            solveRow(*window, solver, r);
            if (store && (r == 1 || r > begin + 1)) blendRow(*window, shares, r);
        }
        if (store && end == ni) blendRow(*window, shares, ni + 1);
        return true;
    };
    // Node rows [begin, end) counted from 0.
    const auto blendChunk = [&](int worker, int begin, int end) {
        RowWindow* window = started(worker, begin + 1 - 1);
        if (!window) return false;
        BlendShares shares;
        for (int r = begin + 1; r <= end; ++r) {
            window->reach(r);
            blendRow(*window, shares, r);
        }
        return true;
    };
    // The first node row of chunk c + 1 of the solving pass, for [begin, end).
    const auto seamChunk = [&](int worker, int begin, int end) {
        BlendShares shares;
        for (int c = begin; c < end; ++c) {
            const int r = (c + 1) * kRowsPerChunk + 1;
            RowWindow* window = started(worker, r - 1);
            if (!window) return false;
            window->reach(r);
            blendRow(*window, shares, r);
        }
        return true;
    };
    bool done = true;
    if (solve) {
        // The seams are a row in a chunk: a small part of the bar.
        const int seams = store ? (ni - 1) / kRowsPerChunk : 0;
        const double solvePart = seams ? 0.97 : 1.0;
        done = gnRunParallel(ni, kRowsPerChunk, workers, solveChunk,
                             [&](double share) { return show(solvePart * share); }) == GnParallelResult::done;
        if (done && seams)
            done = gnRunParallel(seams, kRowsPerChunk, workers, seamChunk, [&](double share) {
                       return show(solvePart + (1.0 - solvePart) * share);
                   }) == GnParallelResult::done;
    } else if (store) {
        done = gnRunParallel(ni + 1, kRowsPerChunk, workers, blendChunk, show) == GnParallelResult::done;
    }
    if (progress) gnProgress(1.0, kGradientTitle, 2);
    if (shortOfMemory) gnOutOfMemory(caller);
    return done;
}

}  // namespace

void gdMidpoint3D(double x1, double y1, double z1, double x2, double y2, double z2, double* result) {
    result[0] = (x1 + x2) / 2.0;
    result[1] = (y1 + y2) / 2.0;
    result[2] = (z1 + z2) / 2.0;
}

void gdFreeGridValueBuffers() {
    CellGradientBuffers& b = gdCellGradients;
    if (b.matrix) mxFreeDoubleMatrix2D(b.matrix, 1, 2, 1, 2);
    if (b.rightHandSide) mxFreeDoubleVector(b.rightHandSide, 1, 2);
    if (b.solution) mxFreeDoubleVector(b.solution, 1, 2);
    b.matrix = DoubleMatrix2D{};
    b.rightHandSide = DoubleVector{};
    b.solution = DoubleVector{};
    UtLargeVector<float>().swap(b.cellGradientU);
    UtLargeVector<float>().swap(b.cellGradientV);
}

bool gdAllocGridValueBuffers(int cellCount, int /*nodeCount*/) {
    if (gd2DGrid.type != 1) return true;
    gdFreeGridValueBuffers();
    CellGradientBuffers& b = gdCellGradients;
    b.matrix = mxDoubleMatrix2D(1, 2, 1, 2);
    b.rightHandSide = mxDoubleVector(1, 2);
    b.solution = mxDoubleVector(1, 2);
    if (!b.matrix || !b.rightHandSide || !b.solution) {
        gdFreeGridValueBuffers();
        return false;
    }
    b.solution[1] = b.solution[2] = 0.0;
    try {
        b.cellGradientU.assign(static_cast<std::size_t>(cellCount > 0 ? cellCount : 0), 0.0f);
        b.cellGradientV.assign(static_cast<std::size_t>(cellCount > 0 ? cellCount : 0), 0.0f);
    } catch (const std::bad_alloc&) {
        gdFreeGridValueBuffers();
        gnOutOfMemory("gdAllocGridValueBuffers");
        return false;
    }
    return true;
}

void gdPushGridValueBuffers(int cellCount) {
    CellGradientBuffers& b = gdCellGradients;
    b.savedGradientU = std::move(b.cellGradientU);
    b.savedGradientV = std::move(b.cellGradientV);
    try {
        b.cellGradientU.assign(static_cast<std::size_t>(cellCount > 0 ? cellCount : 0), 0.0f);
        b.cellGradientV.assign(static_cast<std::size_t>(cellCount > 0 ? cellCount : 0), 0.0f);
    } catch (const std::bad_alloc&) {
        b.cellGradientU.clear();
        b.cellGradientV.clear();
        gnOutOfMemory("gdPushGridValueBuffers");
    }
}

void gdPopGridValueBuffers() {
    CellGradientBuffers& b = gdCellGradients;
    b.cellGradientU = std::move(b.savedGradientU);
    b.cellGradientV = std::move(b.savedGradientV);
    UtLargeVector<float>().swap(b.savedGradientU);
    UtLargeVector<float>().swap(b.savedGradientV);
}

namespace {

// Whether the gradient buffers were made for the 2D grid as it is: only
// such buffers are filled.
bool gradientBuffersFit() {
    const CellGradientBuffers& b = gdCellGradients;
    int ni = 0, nj = 0;
    if (!gdGet2DGridDimensions(&ni, &nj)) return false;
    const std::size_t cells = static_cast<std::size_t>(ni) * static_cast<std::size_t>(nj);
    return b.cellGradientU.size() == cells && b.cellGradientV.size() == cells && b.matrix;
}

using NodeStore = std::function<void(GridNode*, int, float)>;

}  // namespace

void gdCalc2DGridCellContourInfo(const float* values) {
    int ni = 0, nj = 0;
    if (!gdGet2DGridDimensions(&ni, &nj) || !gd2DGrid.cells || !gradientBuffersFit()) return;
    std::vector<float> read;
    std::vector<std::uint8_t> flags;
    if (!values) {
        if (!gdiReadActiveGridValues(gd2DGrid, ni * nj, read, flags)) return;
        values = read.data();
    }
    sweep2DGrid<NodeStore>(values, true, nullptr, "gdCalc2DGridCellContourInfo");
}

bool gdCalc2DGridCellAndNodeValues(const float* values, const NodeStore& store) {
    if (!values || !gd2DGrid.nodes) return false;
    return sweep2DGrid(values, gradientBuffersFit(), &store, "gdCalc2DGridCellAndNodeValues");
}

float gdInterpolateCellValuesAtPoint(double x, double y, double z, int nodeId, const float* values) {
    int ni = 0, nj = 0;
    if (!values || !gdGet2DGridDimensions(&ni, &nj) || !gd2DGrid.nodes || nodeId < 1 ||
        nodeId > (ni + 1) * (nj + 1))
        return 0.0f;
    const GridNode* node = gd2DGrid.nodes[nodeId - 1];
    if (!node) return 0.0f;
    int ids[4];
    Mpoint3 centres[4];
    int count = 0;
    const int offsets[4][2] = {{-1, -1}, {-1, 0}, {0, -1}, {0, 0}};
    for (const auto& o : offsets) {
        const int i = node->i + o[0], j = node->j + o[1];
        if (i < 1 || i > ni || j < 1 || j > nj) continue;
        const int id = gdGet2DGridCellId(i, j, gd2DGrid.codeI, gd2DGrid.codeJ);
        if (!cell2DActive(id)) continue;
        ids[count] = id;
        centres[count++] = gdGet2DGridCellCenter(id);
    }
    int au = 0, av = 1;
    planeAxes(&au, &av);
    return blendCells(ids, count, centres, values, x, y, z, au, av);
}

bool gdInterpolateCellValuesAtNodes(const float* values, std::vector<float>& out) {
    out.clear();
    int ni = 0, nj = 0;
    if (!values || !gdGet2DGridDimensions(&ni, &nj) || !gd2DGrid.nodes || !gd2DGrid.cells) return false;
    try {
        out.resize(static_cast<std::size_t>(ni + 1) * static_cast<std::size_t>(nj + 1));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("gdInterpolateCellValuesAtNodes");
        return false;
    }
    const NodeStore store = [&out](GridNode*, int id, float value) { out[static_cast<std::size_t>(id) - 1] = value; };
    return sweep2DGrid(values, false, &store, "gdInterpolateCellValuesAtNodes");
}

float gdCalc2DGridMidsideValue(const float* values, double x, double y, double z, const double* centreA, int idA,
                               int idB, double minimum, double maximum) {
    int ids[2] = {idA, idB};
    Mpoint3 centres[2] = {{centreA[0], centreA[1], centreA[2]}, {}};
    int count = 1;
    if (idB != -1 && cell2DActive(idB)) {
        centres[1] = gdGet2DGridCellCenter(idB);
        count = 2;
    }
    int au = 0, av = 1;
    planeAxes(&au, &av);
    float value = blendCells(ids, count, centres, values, x, y, z, au, av);
    if (value < minimum) value = static_cast<float>(minimum);
    if (value > maximum) value = static_cast<float>(maximum);
    return value;
}

// ---- Layer contour arrays ------------------------------------------------------------------

void gdFreeGridDisplayArrays(int /*mode*/) {
    std::vector<float>().swap(gdLayerContourInfo.nodeValues);
    std::vector<float>().swap(gdLayerContourInfo.midsideValues);
}

int gdiLayerOrientation() {
    if (orthoMode) return orthoDirection == 1 ? 2 : orthoDirection == 3 ? 1 : 0;
    const int o = grid3DDisplay.layerDisplayOption;
    return o >= 0 && o <= 2 ? o : 2;
}

void gdAllocGridDisplayArrays(int ni, int nj, int nk, int mode) {
    LayerContourInfo& info = gdLayerContourInfo;
    if (mode == -1) {
        info.isCurrent = 0;
        return;
    }
    if (mode == 2 || gd3DGrid.type != 1) return;
    info.isCurrent = 0;
    gdFreeGridDisplayArrays(mode);
    if (ni < 1 || nj < 1 || nk < 1) return;
    const std::size_t i1 = static_cast<std::size_t>(ni) + 1, j1 = static_cast<std::size_t>(nj) + 1,
                      k1 = static_cast<std::size_t>(nk) + 1;
    std::size_t nodes = i1 * j1 * k1;
    if (orthoMode) nodes = orthoDirection == 1 ? i1 * j1 : orthoDirection == 3 ? i1 * k1 : j1 * k1;
    std::size_t sides = 0;
    if (grid3DDisplay.layerOptimizeOption == 1) {
        const std::size_t I = static_cast<std::size_t>(ni), J = static_cast<std::size_t>(nj),
                          K = static_cast<std::size_t>(nk);
        switch (gdiLayerOrientation()) {
            case 2: sides = K * (I * (J + 1) + (I + 1) * J); break;
            case 1: sides = J * (I * (K + 1) + (I + 1) * K); break;
            default: sides = I * (J * (K + 1) + (J + 1) * K); break;
        }
    }
    try {
        info.nodeValues.assign(nodes, kLayerNodeUnset);
        info.midsideValues.assign(sides, kLayerMidsideUnset);
    } catch (const std::bad_alloc&) {
        gdFreeGridDisplayArrays(mode);
        gnOutOfMemory("gdAllocGridDisplayArrays");
    }
}
