// Cell gradients of a cell-centred 2D grid and the values built on them,
// and the arrays of the 3D grid's layer contour information.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "contour_fixture.h"
#include "ui/files/new_project.h"
#include "foundation/parallel.h"
#include "display_fixture.h"
#include "ui/grid/display/grid_contours_ui.h"

using griddisp::Block;

namespace gradients_test {
namespace {

Material sand{};

using Field = std::function<double(double, double, double)>;

std::vector<float> cellValues(const Field& f) {
    int ni = 0, nj = 0;
    gdGet2DGridDimensions(&ni, &nj);
    std::vector<float> v(static_cast<std::size_t>(ni * nj));
    for (int id = 1; id <= ni * nj; ++id) {
        const Mpoint3 c = gdGet2DGridCellCenter(id);
        v[static_cast<std::size_t>(id) - 1] = static_cast<float>(f(c.x, c.y, c.z));
    }
    return v;
}

TEST(CellGradients, ALinearFieldGivesItsSlopesInThePlaneOfTheGrid) {
    struct Case {
        int codeI, codeJ;
        double du, dv;  // slopes along the in-plane axes
        Field f;
    };
    const std::vector<double> uneven = {0, 3, 5, 10, 11, 17};
    const std::vector<double> other = {0, 2, 6, 7, 12};
    const Case cases[] = {
        {1, 2, 2.0, -0.5, [](double x, double y, double) { return 3 + 2 * x - 0.5 * y; }},
        {2, 1, 2.0, -0.5, [](double x, double y, double) { return 3 + 2 * x - 0.5 * y; }},
        {1, 3, 1.0, 4.0, [](double x, double, double z) { return 1 + x + 4 * z; }},
        {-3, 2, -1.5, 0.25, [](double, double y, double z) { return -1.5 * y + 0.25 * z; }},
    };
    for (const Case& c : cases) {
        gridcont::SavedState saved;
        const int a = std::abs(c.codeI), b = std::abs(c.codeJ);
        std::vector<double> lines[3];
        lines[a - 1] = uneven;
        lines[b - 1] = other;
        BuiltGrid g(false, c.codeI, c.codeJ, 0, lines[0], lines[1], lines[2], 0, 0, 0, 0, 1);
        ASSERT_TRUE(g.built());
        int ni = 0, nj = 0;
        gdGet2DGridDimensions(&ni, &nj);
        const std::vector<float> v = cellValues(c.f);
        // One inactive cell changes nothing for a linear field.
        g.cell(2, 2)->active = 0;
        ASSERT_EQ(gdCellGradients.cellGradientU.size(), static_cast<std::size_t>(ni * nj));
        gdCalc2DGridCellContourInfo(v.data());
        for (int id = 1; id <= ni * nj; ++id) {
            if (!gd2DGrid.cells[id - 1]->active) continue;
            EXPECT_NEAR(gdCellGradients.cellGradientU[id - 1], c.du, 1e-4) << c.codeI << c.codeJ << " cell " << id;
            EXPECT_NEAR(gdCellGradients.cellGradientV[id - 1], c.dv, 1e-4) << c.codeI << c.codeJ << " cell " << id;
        }
        // Node values from the cells around: exact where a node has cells.
        for (int n = 1; n <= (ni + 1) * (nj + 1); ++n) {
            const Mpoint3 p = gdGet2DGridNodeXYZ(n);
            EXPECT_NEAR(gdInterpolateCellValuesAtPoint(p.x, p.y, p.z, n, v.data()), c.f(p.x, p.y, p.z), 1e-3) << n;
        }
    }
}

TEST(CellGradients, FewOrCollinearNeighboursGiveTheFixedGradients) {
    gridcont::SavedState saved;
    struct Case {
        int ni, nj;
        std::vector<std::pair<int, int>> inactive;
        float expected;
    };
    const Case cases[] = {
        {1, 1, {}, 1e-20f},          // no neighbour
        {2, 1, {}, 1e-20f},          // one neighbour
        {3, 3, {{2, 1}, {1, 2}, {2, 2}, {3, 2}, {2, 3}, {3, 1}, {3, 3}}, 1e-20f},  // one active within reach
        {5, 1, {}, 0.0f},            // all in one row: singular
    };
    for (const Case& c : cases) {
        BuiltGrid g(false, 1, 2, 0, griddisp::lines(c.ni), griddisp::lines(c.nj), {}, 0, 0, 0, 0, 1);
        for (auto [i, j] : c.inactive) g.cell(i, j)->active = 0;
        const std::vector<float> v = cellValues([](double x, double y, double) { return x + y; });
        gdCalc2DGridCellContourInfo(v.data());
        EXPECT_EQ(gdCellGradients.cellGradientU[0], c.expected) << c.ni << "x" << c.nj;
        EXPECT_EQ(gdCellGradients.cellGradientV[0], c.expected) << c.ni << "x" << c.nj;
    }
}

TEST(CellGradients, ValuesAreReadFromTheActiveDataSetWhenNoneAreGiven) {
    gridcont::SavedState saved;
    BuiltGrid g(false, 1, 2, 0, griddisp::lines(4), griddisp::lines(3), {}, 0, 0, 0, 0, 1);
    // Without a data set nothing is computed.
    gdCalc2DGridCellContourInfo(nullptr);
    EXPECT_EQ(gdCellGradients.cellGradientU[5], 0.0f);
    ASSERT_NE(gridcont::setValues(gd2DGrid, cellValues([](double x, double, double) { return 0.5 * x; }), false),
              nullptr);
    gdCalc2DGridCellContourInfo(nullptr);
    EXPECT_NEAR(gdCellGradients.cellGradientU[5], 0.5, 1e-5);
    EXPECT_NEAR(gdCellGradients.cellGradientV[5], 0.0, 1e-5);
}

TEST(CellGradients, ANodeWithoutActiveCellsIsZeroAndSidesAreClamped) {
    gridcont::SavedState saved;
    BuiltGrid g(false, 1, 2, 0, griddisp::lines(2), griddisp::lines(2), {}, 0, 0, 0, 0, 1);
    const Field f = [](double x, double y, double) { return x + 2 * y; };
    const std::vector<float> v = cellValues(f);
    gdCalc2DGridCellContourInfo(v.data());
    g.cell(1, 1)->active = 0;
    const Mpoint3 corner = gdGet2DGridNodeXYZ(1);
    EXPECT_EQ(gdInterpolateCellValuesAtPoint(corner.x, corner.y, corner.z, 1, v.data()), 0.0f);
    // Cell (2, 2) alone extrapolates its plane; the neighbour -1 or an
    // inactive one take no part; the result is held in the range.
    const int id = g.cell(2, 2)->id;
    const Mpoint3 c = gdGet2DGridCellCenter(id);
    const double centre[3] = {c.x, c.y, c.z};
    struct Case {
        double x, y;
        int other;
        double lo, hi, expected;
    };
    const Case cases[] = {
        {20, 15, -1, -100, 100, f(20, 15, 0)},
        {10, 15, g.cell(1, 2)->id, -100, 100, f(10, 15, 0)},  // both planes agree
        {15, 10, g.cell(2, 1)->id, -100, 100, f(15, 10, 0)},
        {15, 10, g.cell(1, 1)->id, -100, 100, f(15, 10, 0)},  // inactive: cell A only
        {20, 20, -1, 0, 50, 50},                              // above the maximum
        {0, 0, -1, 5, 50, 5},                                 // below the minimum
    };
    for (const Case& k : cases)
        EXPECT_NEAR(gdCalc2DGridMidsideValue(v.data(), k.x, k.y, 0, centre, id, k.other, k.lo, k.hi), k.expected,
                    1e-4)
            << k.x << "," << k.y;
}

TEST(CellGradients, PushSetsTheGradientsAsideAndPopBringsThemBack) {
    gridcont::SavedState saved;
    BuiltGrid g(false, 1, 2, 0, griddisp::lines(3), griddisp::lines(3), {}, 0, 0, 0, 0, 1);
    const std::vector<float> v = cellValues([](double x, double, double) { return x; });
    gdCalc2DGridCellContourInfo(v.data());
    gdPushGridValueBuffers(9);
    EXPECT_EQ(gdCellGradients.cellGradientU.size(), 9u);
    EXPECT_NEAR(gdCellGradients.savedGradientU[4], 1.0, 1e-5);
    const std::vector<float> w = cellValues([](double x, double, double) { return 3 * x; });
    gdCalc2DGridCellContourInfo(w.data());
    EXPECT_NEAR(gdCellGradients.cellGradientU[4], 3.0, 1e-5);
    gdPopGridValueBuffers();
    EXPECT_NEAR(gdCellGradients.cellGradientU[4], 1.0, 1e-5);
    EXPECT_TRUE(gdCellGradients.savedGradientU.empty());
    // Buffers of another grid size are not filled.
    gdPushGridValueBuffers(4);
    gdCalc2DGridCellContourInfo(w.data());
    EXPECT_EQ(gdCellGradients.cellGradientU[0], 0.0f);
    gdPopGridValueBuffers();
}

// The 2 x 2 band system a gradient is solved in, freed with the holder.
struct BandSystem {
    DoubleMatrix2D a = mxDoubleMatrix2D(1, 2, 1, 2);
    DoubleVector rhs = mxDoubleVector(1, 2), x = mxDoubleVector(1, 2);
    BandSystem() = default;
    BandSystem(const BandSystem&) = delete;
    BandSystem& operator=(const BandSystem&) = delete;
    ~BandSystem() {
        mxFreeDoubleMatrix2D(a, 1, 2, 1, 2);
        mxFreeDoubleVector(rhs, 1, 2);
        mxFreeDoubleVector(x, 1, 2);
    }
};

// The gradients of the plain search: every cell placed by the grid itself
// and its neighbours looked up one at a time, in rows of i, then j.
void referenceGradients(const std::vector<float>& v, std::vector<float>& gu, std::vector<float>& gv) {
    int ni = 0, nj = 0;
    gdGet2DGridDimensions(&ni, &nj);
    const int a = std::abs(gd2DGrid.codeI) - 1, b = std::abs(gd2DGrid.codeJ) - 1;
    const int au = std::min(a, b), av = std::max(a, b);
    const auto uv = [&](int id) {
        const Mpoint3 c = gdGet2DGridCellCenter(id);
        const double xyz[3] = {c.x, c.y, c.z};
        return std::pair<double, double>(xyz[au], xyz[av]);
    };
    const auto shows = [](int id) { return gdCellShowsScalars(gd2DGrid, gd2DGrid.cells[id - 1]); };
    BandSystem band;
    gu.assign(static_cast<std::size_t>(ni * nj), 0.0f);
    gv = gu;
    for (int id = 1; id <= ni * nj; ++id) {
        if (!shows(id)) continue;
        const GridCell* cell = gd2DGrid.cells[id - 1];
        const auto [cu, cv] = uv(id);
        GdGradientNeighbour n[25];
        int count = 0;
        for (int di = -2; di <= 2; ++di)
            for (int dj = -2; dj <= 2; ++dj) {
                const int i = cell->i + di, j = cell->j + dj;
                if ((di == 0 && dj == 0) || i < 1 || i > ni || j < 1 || j > nj) continue;
                const int other = gdGet2DGridCellId(i, j, gd2DGrid.codeI, gd2DGrid.codeJ);
                if (!shows(other)) continue;
                const auto [u, w] = uv(other);
                n[count++] = {v[other - 1], u, w, (u - cu) * (u - cu) + (w - cv) * (w - cv), other};
            }
        gdiSolveCellGradient(cu, cv, v[id - 1], n, count, band.a, band.rhs, band.x, &gu[id - 1], &gv[id - 1]);
    }
}

// The whole-grid passes look cells up in tables of their own: on rotated,
// far-off, uneven, raised and standing grids, with cells off by their own
// flag and by the data set's, they must give to the last bit what the grid
// gives cell by cell and node by node.
TEST(CellGradients, WholeGridPassesMatchTheCellByCellResultsExactly) {
    struct Case {
        const char* name;
        int codeI, codeJ;
        double ox, oy, oz, angle;
        bool raised;  // nodes at elevations of their own
    };
    const Case cases[] = {
        {"plan", 1, 2, 0, 0, 0, 0, false},
        {"as imported", -2, 1, 500000.3, 4100000.7, 0, 0, false},
        {"rotated and far", -2, 1, 512345.678, 4123456.789, 12.5, 33.3, false},
        {"reversed j", 2, -1, -75.25, 18.5, 3, 290, false},
        {"raised nodes", 1, 2, 1000.1, 2000.2, 7.5, 15, true},
        {"standing in x-z", 1, -3, 40, 0, -12, 0, false},
        {"standing in y-z", -3, 2, 5, -60, 0, 0, true},
    };
    const std::vector<double> uneven = {0, 3.3, 5.1, 10, 11.7, 17, 30.25, 31};
    const std::vector<double> other = {0, 2, 6.6, 7, 12.9, 20};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gridcont::SavedState saved;
        const int a = std::abs(c.codeI), b = std::abs(c.codeJ);
        std::vector<double> lines[3];
        lines[a - 1] = uneven;
        lines[b - 1] = other;
        BuiltGrid g(false, c.codeI, c.codeJ, 0, lines[0], lines[1], lines[2], c.ox, c.oy, c.oz, c.angle, 1);
        ASSERT_TRUE(g.built());
        int ni = 0, nj = 0;
        gdGet2DGridDimensions(&ni, &nj);
        const int nodes = (ni + 1) * (nj + 1);
        if (c.raised)
            for (int n = 0; n < nodes; ++n) gd2DGrid.nodeElevations[n] = 0.37 * (n % 5) - 0.11 * (n % 3);
        // Off by their own flag, and by the data set's flags.
        g.cell(2, 3)->active = 0;
        g.cell(ni, 1)->active = 0;
        gd2DGrid.scalarCellFlags.assign(static_cast<std::size_t>(ni * nj), 1);
        gd2DGrid.scalarCellFlags[static_cast<std::size_t>(g.cell(4, 2)->id - 1)] = 0;
        gd2DGrid.scalarCellFlags[static_cast<std::size_t>(g.cell(1, nj)->id - 1)] = 0;
        // A node with no cell around it that shows values is skipped.
        g.node(1, nj + 1)->active = 0;
        const std::vector<float> v = cellValues([](double x, double y, double z) {
            return 40 + 3 * std::sin(0.3 * x) * std::cos(0.2 * y) + 0.7 * z + 1e-3 * x * y;
        });

        std::vector<float> gu, gv;
        referenceGradients(v, gu, gv);
        gdCalc2DGridCellContourInfo(v.data());
        for (int id = 1; id <= ni * nj; ++id) {
            EXPECT_EQ(gdCellGradients.cellGradientU[id - 1], gu[id - 1]) << "cell " << id;
            EXPECT_EQ(gdCellGradients.cellGradientV[id - 1], gv[id - 1]) << "cell " << id;
        }

        std::vector<float> atNodes;
        ASSERT_TRUE(gdInterpolateCellValuesAtNodes(v.data(), atNodes));
        ASSERT_EQ(atNodes.size(), static_cast<std::size_t>(nodes));
        for (int n = 1; n <= nodes; ++n) {
            if (!gd2DGrid.nodes[n - 1]->active) {
                EXPECT_EQ(atNodes[n - 1], 0.0f) << "node " << n;
                continue;
            }
            const Mpoint3 p = gdGet2DGridNodeXYZ(n);
            EXPECT_EQ(atNodes[n - 1], gdInterpolateCellValuesAtPoint(p.x, p.y, p.z, n, v.data())) << "node " << n;
        }
        gd2DGrid.scalarCellFlags.clear();
    }
}

// The plane through a cell and its neighbours, one neighbour at a time as
// the weights were first worked out.
void referenceSolve(double cu, double cv, double value, std::vector<GdGradientNeighbour> n, float* gu, float* gv) {
    const int count = static_cast<int>(n.size());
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
    for (int q = 0; q < used; ++q) {
        double w = 1.0;
        if (count != 2) {
            const double d = std::sqrt(n[q].distanceSquared);
            const double t = (reach - d) / (reach * d);
            w = t * t;
        }
        const double du = n[q].u - cu, dv = n[q].v - cv;
        const double df = static_cast<double>(n[q].value) - value;
        a11 += w * du * du;
        a12 += w * du * dv;
        a22 += w * dv * dv;
        r1 += w * df * du;
        r2 += w * df * dv;
    }
    BandSystem band;
    band.a[1][1] = a11, band.a[1][2] = a12, band.a[2][1] = a22, band.a[2][2] = 0.0;
    band.rhs[1] = r1, band.rhs[2] = r2;
    band.x[1] = band.x[2] = 0.0;
    if (mxSolveBandSystem(band.a, band.x, band.rhs, 2, 2)) {
        *gu = static_cast<float>(band.x[1]);
        *gv = static_cast<float>(band.x[2]);
    } else {
        *gu = *gv = 0.0f;
    }
}

// The weights are worked out two neighbours at a time: with an odd or even
// number of them, the farthest anywhere in the list, centres far from the
// origin and neighbours at the same distance, the gradient must be the one
// the neighbours give one at a time, to the last bit.
TEST(CellGradients, WeightsInPairsGiveTheBitsOfOneAtATime) {
    std::mt19937 random(76);
    std::uniform_real_distribution<double> offset(-75.0, 75.0), level(-20.0, 40.0);
    struct Case {
        int count;
        double centreU, centreV;
        bool lattice;  // neighbours on a regular lattice: many equal distances
    };
    const Case cases[] = {
        {2, 0, 0, false},          {3, 10, -4, false},          {4, 500000.5, 4100000.25, false},
        {5, 1e-3, 2e-3, false},    {8, 500015, 4100015, true},  {15, -300.75, 88.5, false},
        {24, 500045, 4100045, true}, {24, 3.25, -7.5, false},   {25, 12345.678, -9876.5, false},
    };
    BandSystem band;
    for (const Case& c : cases) {
        for (int round = 0; round < 20; ++round) {
            std::vector<GdGradientNeighbour> n;
            for (int q = 0; q < c.count; ++q) {
                GdGradientNeighbour m{};
                if (c.lattice) {
                    const int di = q / 5 - 2, dj = q % 5 - 2;
                    m.u = c.centreU + 30.0 * (di == 0 && dj == 0 ? 3 : di);
                    m.v = c.centreV + 30.0 * dj;
                } else {
                    m.u = c.centreU + offset(random);
                    m.v = c.centreV + offset(random);
                }
                m.value = static_cast<float>(level(random));
                m.id = q + 1;
                m.distanceSquared = (m.u - c.centreU) * (m.u - c.centreU) + (m.v - c.centreV) * (m.v - c.centreV);
                n.push_back(m);
            }
            const double value = level(random);
            float expectU = 0, expectV = 0, gotU = 0, gotV = 0;
            referenceSolve(c.centreU, c.centreV, value, n, &expectU, &expectV);
            gdiSolveCellGradient(c.centreU, c.centreV, value, n.data(), c.count, band.a, band.rhs, band.x, &gotU,
                                 &gotV);
            EXPECT_EQ(gotU, expectU) << c.count << " neighbours, round " << round;
            EXPECT_EQ(gotV, expectV) << c.count << " neighbours, round " << round;
        }
    }
}

// The sweep keeps only a few rows of cells and nodes at a time: grids of
// one row or column, and grids with many more rows than it keeps (with
// cells off, a missing cell record and a missing node record far from the
// first rows), must still give the gradients of the plain search and, at
// every active node, what the grid gives node by node; the gradients and
// node values at once must equal the two passes apart.
TEST(CellGradients, TheRowSweepMatchesTheCellByCellResultsOnAnyShape) {
    struct Case {
        const char* name;
        int ni, nj, codeI, codeJ;
        double angle;
        bool raised;
        bool even;  // equal cells, whose inner ones all see the same offsets
    };
    const Case cases[] = {
        {"one cell", 1, 1, 1, 2, 0, false, false},
        {"one row", 1, 9, -2, 1, 20, false, false},
        {"one column", 23, 1, -2, 1, 0, true, false},
        {"two by three", 2, 3, 2, -1, 0, false, false},
        {"many rows, rotated", 31, 6, -2, 1, 41.5, true, false},
        {"many rows, standing", 19, 4, 1, -3, 0, false, false},
        {"many columns", 3, 40, 1, 2, 0, false, false},
        // Rows for every core, in chunks shared out among them.
        {"rows for every core, even", 150, 17, -2, 1, 0, false, true},
        {"rows for every core, even and rotated", 97, 9, -2, 1, 28, true, true},
        {"rows for every core, uneven", 120, 11, 1, 2, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gridcont::SavedState saved;
        std::vector<double> alongI, alongJ;
        for (int q = 0; q <= c.ni; ++q) alongI.push_back(q * 2.5 + (c.even ? 0.0 : 0.1 * (q % 3)));
        for (int q = 0; q <= c.nj; ++q) alongJ.push_back(q * 1.5 + (c.even ? 0.0 : 0.2 * (q % 2)));
        std::vector<double> lines[3];
        lines[std::abs(c.codeI) - 1] = alongI;
        lines[std::abs(c.codeJ) - 1] = alongJ;
        BuiltGrid g(false, c.codeI, c.codeJ, 0, lines[0], lines[1], lines[2], 1000.5, -250.25, 4, c.angle, 1);
        ASSERT_TRUE(g.built());
        const int cells = c.ni * c.nj, nodes = (c.ni + 1) * (c.nj + 1);
        if (c.raised)
            for (int n = 0; n < nodes; ++n) gd2DGrid.nodeElevations[n] = 0.5 * (n % 7) - 0.13 * (n % 4);
        if (cells > 4) {
            g.cell(c.ni, c.nj)->active = 0;
            gd2DGrid.scalarCellFlags.assign(static_cast<std::size_t>(cells), 1);
            gd2DGrid.scalarCellFlags[static_cast<std::size_t>(g.cell((c.ni + 1) / 2, 1)->id - 1)] = 0;
        }
        const std::vector<float> v = cellValues([](double x, double y, double z) {
            return 12 + 2 * std::sin(0.21 * x) * std::cos(0.17 * y) - 0.4 * z + 2e-3 * x * y;
        });
        // A cell and a node without records, late in the sweep.
        const int lostCell = cells > 4 ? g.cell(c.ni - 1 > 0 ? c.ni - 1 : 1, 1)->id : 0;
        const int lostNode = nodes > 8 ? g.node(c.ni, c.nj + 1)->id : 0;
        GridCell* keptCell = lostCell ? std::exchange(gd2DGrid.cells[lostCell - 1], nullptr) : nullptr;
        GridNode* keptNode = lostNode ? std::exchange(gd2DGrid.nodes[lostNode - 1], nullptr) : nullptr;

        std::vector<float> gu, gv;
        referenceGradients(v, gu, gv);
        // On every core and on one: the same bits.
        struct EveryCoreAfter {
            ~EveryCoreAfter() { gnSetThreadCount(0); }
        } everyCoreAfter;
        for (int threads : {0, 1}) {
            SCOPED_TRACE(threads ? "one core" : "every core");
            gnSetThreadCount(threads);
            std::vector<float> expected(static_cast<std::size_t>(nodes), 0.0f);
            std::vector<int> visited(static_cast<std::size_t>(nodes), 0);
            const auto store = [&](GridNode* node, int id, float value) {
                EXPECT_EQ(node, gd2DGrid.nodes[id - 1]);
                ++visited[static_cast<std::size_t>(id) - 1];
                expected[static_cast<std::size_t>(id) - 1] = value;
            };
            ASSERT_TRUE(gdCalc2DGridCellAndNodeValues(v.data(), store));
            for (int id = 1; id <= cells; ++id) {
                EXPECT_EQ(gdCellGradients.cellGradientU[id - 1], gu[id - 1]) << "cell " << id;
                EXPECT_EQ(gdCellGradients.cellGradientV[id - 1], gv[id - 1]) << "cell " << id;
            }
            std::vector<float> apart;
            ASSERT_TRUE(gdInterpolateCellValuesAtNodes(v.data(), apart));
            for (int n = 1; n <= nodes; ++n) {
                const GridNode* node = gd2DGrid.nodes[n - 1];
                const bool wanted = node && node->active;
                EXPECT_EQ(visited[n - 1], wanted ? 1 : 0) << "node " << n;
                EXPECT_EQ(apart[n - 1], expected[n - 1]) << "node " << n;
                if (!wanted) continue;
                const Mpoint3 p = gdGet2DGridNodeXYZ(n);
                EXPECT_EQ(expected[n - 1], gdInterpolateCellValuesAtPoint(p.x, p.y, p.z, n, v.data())) << "node " << n;
            }
            // The gradients pass alone gives the same gradients again.
            std::fill(gdCellGradients.cellGradientU.begin(), gdCellGradients.cellGradientU.end(), 0.0f);
            gdCalc2DGridCellContourInfo(v.data());
            for (int id = 1; id <= cells; ++id) EXPECT_EQ(gdCellGradients.cellGradientU[id - 1], gu[id - 1]) << id;
        }

        if (keptCell) gd2DGrid.cells[lostCell - 1] = keptCell;
        if (keptNode) gd2DGrid.nodes[lostNode - 1] = keptNode;
        gd2DGrid.scalarCellFlags.clear();
    }
}

// ---- Layer contour arrays ----------------------------------------------------------------

TEST(LayerContourArrays, SizesFollowModeOrientationAndOrthoAxis) {
    Block block(3, 4, 5, &sand);  // ni 3, nj 4, nk 5
    gridcont::SavedState saved;
    struct Case {
        int ortho, axis, orientation, optimize;
        std::size_t nodes, sides;
    };
    const Case cases[] = {
        {0, 0, 2, 0, 4 * 5 * 6, 0},
        {0, 0, 2, 1, 4 * 5 * 6, 5 * (3 * 5 + 4 * 4)},
        {0, 0, 1, 1, 4 * 5 * 6, 4 * (3 * 6 + 4 * 5)},
        {0, 0, 0, 1, 4 * 5 * 6, 3 * (4 * 6 + 5 * 5)},
        {1, 1, 0, 1, 4 * 5, 5 * (3 * 5 + 4 * 4)},   // layer view: K
        {1, 3, 2, 1, 4 * 6, 4 * (3 * 6 + 4 * 5)},   // column view: J
        {1, 2, 2, 1, 5 * 6, 3 * (4 * 6 + 5 * 5)},   // row view: I
        {1, 2, 2, 0, 5 * 6, 0},
    };
    for (const Case& c : cases) {
        orthoMode = c.ortho;
        orthoDirection = c.axis;
        grid3DDisplay.layerDisplayOption = c.orientation;
        grid3DDisplay.layerOptimizeOption = c.optimize;
        gdLayerContourInfo.isCurrent = 1;
        gdAllocGridDisplayArrays(3, 4, 5, 1);
        EXPECT_EQ(gdLayerContourInfo.isCurrent, 0);
        ASSERT_EQ(gdLayerContourInfo.nodeValues.size(), c.nodes) << c.ortho << c.axis << c.orientation;
        ASSERT_EQ(gdLayerContourInfo.midsideValues.size(), c.sides) << c.ortho << c.axis << c.orientation;
        for (float v : gdLayerContourInfo.nodeValues) ASSERT_EQ(v, -1e37f);
        for (float v : gdLayerContourInfo.midsideValues) ASSERT_EQ(v, -81969.0f);
    }
    // Mode 2 leaves everything, mode -1 only clears the flag.
    gdLayerContourInfo.isCurrent = 1;
    gdLayerContourInfo.nodeValues[0] = 4.0f;
    gdAllocGridDisplayArrays(3, 4, 5, 2);
    EXPECT_EQ(gdLayerContourInfo.isCurrent, 1);
    gdAllocGridDisplayArrays(0, 0, 0, -1);
    EXPECT_EQ(gdLayerContourInfo.isCurrent, 0);
    EXPECT_EQ(gdLayerContourInfo.nodeValues[0], 4.0f);
    gdFreeGridDisplayArrays(3);
    EXPECT_TRUE(gdLayerContourInfo.nodeValues.empty());
    EXPECT_TRUE(gdLayerContourInfo.midsideValues.empty());
}

// File New deletes the 3D grid through the same call.
TEST(LayerContourArrays, DeletingThe3DGridFreesThem) {
    gdLayerContourInfo.nodeValues.assign(8, 1.0f);
    gdLayerContourInfo.midsideValues.assign(4, 2.0f);
    daDelete3DGrid();
    EXPECT_TRUE(gdLayerContourInfo.nodeValues.empty());
    EXPECT_TRUE(gdLayerContourInfo.midsideValues.empty());
}

TEST(LayerContourArrays, AMeshCentredGridHasNone) {
    Block block(2, 2, 2, &sand, 0);
    gridcont::SavedState saved;
    gdFreeGridDisplayArrays(3);
    gdLayerContourInfo.isCurrent = 1;
    gdAllocGridDisplayArrays(2, 2, 2, 1);
    EXPECT_EQ(gdLayerContourInfo.isCurrent, 1);
    EXPECT_TRUE(gdLayerContourInfo.nodeValues.empty());
}

TEST(LayerContourArrays, MidsideEntriesOfEachSideFollowTheSliceLayout) {
    Block block(3, 4, 2, &sand);  // ni 3, nj 4, nk 2
    gridcont::SavedState saved;
    grid3DDisplay.layerOptimizeOption = 1;
    struct Case {
        int ortho, axis, orientation;
        int i, j, k;
        int R, C, s, r, c;
    };
    const Case cases[] = {
        {0, 0, 2, 2, 3, 2, 3, 4, 2, 2, 3},  // K: slice k, row i, column j
        {0, 0, 1, 2, 3, 2, 3, 2, 3, 2, 2},  // J: slice j, row i, column k
        {0, 0, 0, 2, 3, 1, 4, 2, 2, 3, 1},  // I: slice i, row j, column k
        {1, 1, 0, 3, 4, 2, 3, 4, 2, 3, 4},  // ortho layer view, slice 2
        {1, 2, 0, 3, 1, 2, 4, 2, 2, 1, 2},  // ortho row view, slice 2
    };
    for (const Case& c : cases) {
        orthoMode = c.ortho;
        orthoDirection = c.axis;
        orthoSlice = c.s;
        grid3DDisplay.layerDisplayOption = c.orientation;
        gdAllocGridDisplayArrays(3, 4, 2, 1);
        const int id = block.cell(c.i, c.j, c.k)->id;
        const int P = c.R * (2 * c.C + 1) + c.C;
        const int B = (c.s - 1) * P + (c.r - 1) * (2 * c.C + 1) + (c.c - 1);
        const int expected[4] = {B, B + c.C, B + c.C + 1, B + 2 * c.C + 1};
        for (int side = 0; side < 4; ++side)
            EXPECT_EQ(gdiLayerMidsideIndex(id, side, 3, 4, 2), expected[side]) << c.orientation << " side " << side;
    }
}

}  // namespace
}  // namespace gradients_test
