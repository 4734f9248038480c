// The node and side values of the layer contours of a cell-centred 3D grid:
// the Speed rules on hand-worked slices, Quality's exactness for a plane,
// the clamping to the contour range and when the values are computed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "contour_fixture.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "display_fixture.h"
#include "ui/grid/display/grid_contours_ui.h"

using griddisp::lines;

namespace {

using Field = std::function<double(double, double, double)>;

class LayerInfo : public ::testing::Test {
protected:
    gridcont::SavedState saved;

    static std::vector<float> values(const Field& f) { return gridcont::centreValues3D(f); }
    static void generate(const std::vector<float>& v, int orientation, int optimize) {
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        grid3DDisplay.layerDisplayOption = orientation;
        grid3DDisplay.layerOptimizeOption = optimize;
        contourOptions.intervalOption = 2;  // specified values: nothing clamped
        gdAllocGridDisplayArrays(ni, nj, nk, 1);
        gdiGenerateLayerContourInfo(v.data(), 1);
    }
    static float node(int i, int j, int k) {
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        return gdiGetLayerNodeValue(gdGet3DGridNodeId(i, j, k, gd3DGrid.codeI, gd3DGrid.codeJ, gd3DGrid.codeK), ni,
                                    nj, nk);
    }
};

// One layer of cells of 10 units along x (i) and y (j).
struct Slab {
    Slab(int ni, int nj) : grid(true, 1, 2, 3, lines(ni), lines(nj), lines(1), 0, 0, 0, 0, 1) {}
    GridCell* cell(int i, int j) const { return grid.cell(i, j, 1); }
    BuiltGrid grid;
};

TEST_F(LayerInfo, SpeedOnAnLShapedLayerWhoseFarNodesArePending) {
    Slab s(2, 2);
    s.cell(2, 2)->active = 0;
    // Values by cell (i, j): (1,1) 1, (1,2) 2, (2,1) 3.
    std::vector<float> v(4, 0.0f);
    v[s.cell(1, 1)->id - 1] = 1, v[s.cell(1, 2)->id - 1] = 2, v[s.cell(2, 1)->id - 1] = 3;
    generate(v, 2, 0);
    ASSERT_EQ(gdLayerContourInfo.isCurrent, 1);
    struct Case {
        int i, j;
        float expected;
        const char* why;
    };
    const Case cases[] = {
        {1, 1, 1.0f, "one cell, two neighbours, far node pending: the cell's value"},
        {1, 2, 1.5f, "face pair with a cell beside it, far node pending: linear along the pair"},
        {2, 1, 2.0f, "face pair along the row index, far node pending: linear along the pair"},
        {2, 2, 2.5f, "elbow, far node pending: the blend of the two diagonal cells"},
        {1, 3, 2.0f, "one cell with one neighbour: the cell's value"},
        {3, 1, 3.0f, "one cell with one neighbour"},
        {3, 2, 3.0f, "one cell with one neighbour"},
        {3, 3, 1e-20f, "no cell"},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(node(c.i, c.j, 1), c.expected) << c.why;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(node(i, j, 2), 1e-20f) << "the last node plane has no cells";
}

TEST_F(LayerInfo, SpeedReproducesAPlaneWhereFarNodesAreKnown) {
    const Field f = [](double x, double y, double) { return 1 + 0.2 * x - 0.1 * y; };
    struct Case {
        int ni, nj;
        std::vector<std::pair<int, int>> inactive;
        bool everyNode;  // else only the centre node (2, 2)
    };
    // A full block (corners: 2 v - far; sides: the plane through the pair
    // and the far node), an L (the elbow with a known far node), and a
    // diagonal pair, whose shared node blends the two.
    const Case cases[] = {{2, 2, {}, true}, {3, 3, {{3, 3}}, true}, {2, 2, {{1, 2}, {2, 1}}, false}};
    for (const Case& c : cases) {
        Slab s(c.ni, c.nj);
        for (auto [i, j] : c.inactive) s.cell(i, j)->active = 0;
        generate(values(f), 2, 0);
        for (int i = 1; i <= c.ni + 1; ++i)
            for (int j = 1; j <= c.nj + 1; ++j) {
                int cells[4];
                const int id = gdGet3DGridNodeId(i, j, 1, 1, 2, 3);
                if (gdiGetLayerCellsAtNode(id, cells, c.ni, c.nj, 1) == 0) continue;
                if (!c.everyNode && (i != 2 || j != 2)) continue;
                double xyz[3];
                gdGet3DGridNodeXYZ(xyz, id);
                EXPECT_NEAR(node(i, j, 1), f(xyz[0], xyz[1], 0), 1e-4) << c.ni << "x" << c.nj << " node " << i << "," << j;
            }
    }
}

TEST_F(LayerInfo, SpeedFourCellsAreBilinearInAVerticalSlice) {
    // Orientation J: the slice is the x-z plane, uneven cells.
    BuiltGrid g(true, 1, 2, 3, {0, 10, 30}, lines(1), {0, 10, 14}, 0, 0, 0, 0, 1);
    const Field f = [](double x, double, double z) { return 2 + 0.5 * x - z + 0.1 * x * z; };
    generate(values(f), 1, 0);
    EXPECT_NEAR(node(2, 1, 2), f(10, 0, 10), 1e-4);
}

TEST_F(LayerInfo, SpeedFourCellsFollowTheDiagonalsInAHorizontalLayer) {
    // Uneven cells: the node is nearer one centre of each diagonal.
    {
        BuiltGrid g(true, 1, 2, 3, {0, 1, 4}, {0, 1, 2}, lines(1), 0, 0, 0, 0, 1);
        generate(values([](double x, double, double) { return x; }), 2, 0);
        EXPECT_NEAR(node(2, 2, 1), 1.0, 0.2);
    }
    // Even cells: the mean of the four.
    Slab s(2, 2);
    std::vector<float> v = {1, 2, 3, 4};
    generate(v, 2, 0);
    EXPECT_FLOAT_EQ(node(2, 2, 1), 2.5f);
}

TEST_F(LayerInfo, QualityIsExactForAPlaneInEveryOrientation) {
    BuiltGrid g(true, 1, 2, 3, {0, 3, 10, 12, 20}, {0, 5, 6, 14}, {0, 4, 9}, 0, 0, 0, 0, 1);
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    g.cell(2, 2, 1)->active = 0;
    struct Case {
        int orientation;
        Field f;  // linear in the slice's in-plane axes
    };
    const Case cases[] = {
        {2, [](double x, double y, double z) { return 1 + 2 * x - 3 * y + 7 * z * z; }},
        {1, [](double x, double y, double z) { return -2 + 0.5 * x + 4 * z + y * y; }},
        {0, [](double x, double y, double z) { return 3 - y + 0.25 * z + x * x; }},
    };
    for (const Case& c : cases) {
        generate(values(c.f), c.orientation, 1);
        ASSERT_EQ(gdLayerContourInfo.isCurrent, 1);
        const int slices = c.orientation == 2 ? nk : c.orientation == 1 ? nj : ni;
        for (int id = 1; id <= (ni + 1) * (nj + 1) * (nk + 1); ++id) {
            const GridNode* n = gd3DGrid.nodes[id - 1];
            const int s = c.orientation == 2 ? n->k : c.orientation == 1 ? n->j : n->i;
            int cells[4];
            const float value = gdiGetLayerNodeValue(id, ni, nj, nk);
            if (s > slices) {
                EXPECT_EQ(value, 0.0f) << "the last node plane";
                continue;
            }
            if (gdiGetLayerCellsAtNode(id, cells, ni, nj, nk) == 0) continue;
            // The node value belongs to its slice: the out-of-plane coordinate
            // is that of the slice's cells.
            const Mpoint3 centre = gdGet3DGridCellCenter(cells[0]);
            double xyz[3];
            gdGet3DGridNodeXYZ(xyz, id);
            const int out = c.orientation == 2 ? 2 : c.orientation == 1 ? 1 : 0;
            xyz[out] = out == 2 ? centre.z : out == 1 ? centre.y : centre.x;
            EXPECT_NEAR(value, c.f(xyz[0], xyz[1], xyz[2]), 2e-3) << c.orientation << " node " << id;
        }
        // Every side of every active cell, at its midpoint.
        for (int id = 1; id <= ni * nj * nk; ++id) {
            if (!gd3DGrid.cells[id - 1]->active) continue;
            const Mpoint3 cc = gdGet3DGridCellCenter(id);
            const double centre[3] = {cc.x, cc.y, cc.z};
            for (int side = 0; side < 4; ++side) {
                double p[3];
                gdiGetSliceFaceMidpoint(id, side, centre, p);
                EXPECT_NEAR(gdiGetLayerCellMidsideValue(id, side, ni, nj, nk), c.f(p[0], p[1], p[2]), 2e-3)
                    << c.orientation << " cell " << id << " side " << side;
            }
        }
    }
}

TEST_F(LayerInfo, ValuesOutsideTheContourRangeAreClampedUnlessTheValuesAreSpecified) {
    Slab s(2, 1);
    std::vector<float> v = {0.0f, 10.0f};
    for (int option : {0, 1, 2}) {
        generate(v, 2, 1);
        contourOptions.intervalOption = option;
        cnInitContourIntervals(8.0, 2.0);
        gdAllocGridDisplayArrays(2, 1, 1, -1);
        gdiGenerateLayerContourInfo(v.data(), 1);
        const bool clamped = option != 2;
        // Lone neighbours give flat planes: the corners carry the cells' values.
        EXPECT_NEAR(node(1, 1, 1), clamped ? 2.0f : 0.0f, 1e-9) << option;
        EXPECT_NEAR(node(3, 1, 1), clamped ? 8.0f : 10.0f, 1e-6) << option;
        // The last node plane: 0 before clamping.
        EXPECT_EQ(node(1, 1, 2), clamped ? 2.0f : 0.0f) << option;
        for (float m : gdLayerContourInfo.midsideValues) EXPECT_TRUE(!clamped || (m >= 2.0f && m <= 8.0f));
    }
}

TEST_F(LayerInfo, ComputedOncePerChangeAndAfreshAfterInvalidation) {
    Slab s(2, 2);
    generate({1, 2, 3, 4}, 2, 1);
    gdLayerContourInfo.nodeValues[0] = 99.0f;
    const std::vector<float> other = {5, 5, 5, 5};
    gdiGenerateLayerContourInfo(other.data(), 1);
    EXPECT_EQ(gdLayerContourInfo.nodeValues[0], 99.0f) << "nothing invalidated: untouched";
    // Invalidated without new arrays: every node and side is computed again
    // from the new values, none kept from the last computation.
    gdAllocGridDisplayArrays(0, 0, 0, -1);
    gdiGenerateLayerContourInfo(other.data(), 1);
    for (float n : gdLayerContourInfo.nodeValues) EXPECT_TRUE(n == 5.0f || n == 0.0f);
    for (float m : gdLayerContourInfo.midsideValues) EXPECT_FLOAT_EQ(m, 5.0f);
}

TEST_F(LayerInfo, NothingIsComputedWithoutValuesOrWithArraysOfAnotherGrid) {
    Slab s(2, 2);
    grid3DDisplay.layerOptimizeOption = 1;
    contourOptions.intervalOption = 2;
    gdAllocGridDisplayArrays(2, 2, 1, 1);
    gd3DGrid.scalarDataSets.active = nullptr;
    gdiGenerateLayerContourInfo(nullptr, 1);
    EXPECT_EQ(gdLayerContourInfo.isCurrent, 0);
    // Arrays made for a larger grid.
    gdAllocGridDisplayArrays(3, 3, 1, 1);
    const std::vector<float> v = {1, 2, 3, 4};
    gdiGenerateLayerContourInfo(v.data(), 1);
    EXPECT_EQ(gdLayerContourInfo.isCurrent, 0);
    // The values of the active data set when none are given.
    gdAllocGridDisplayArrays(2, 2, 1, 1);
    ASSERT_NE(gridcont::setValues(gd3DGrid, {4, 4, 4, 4}, true), nullptr);
    gdiGenerateLayerContourInfo(nullptr, 1);
    EXPECT_EQ(gdLayerContourInfo.isCurrent, 1);
    EXPECT_FLOAT_EQ(node(2, 2, 1), 4.0f);
}

TEST_F(LayerInfo, OrthoModeComputesTheSliceOnScreenOnly) {
    BuiltGrid g(true, 1, 2, 3, lines(2), lines(2), lines(3), 0, 0, 0, 0, 1);
    orthoMode = 1;
    orthoDirection = 1;  // layer view
    orthoSlice = 3;
    const Field f = [](double x, double y, double z) { return x + 2 * y + 100 * z; };
    generate(values(f), 0, 1);
    ASSERT_EQ(gdLayerContourInfo.nodeValues.size(), 9u);
    EXPECT_NEAR(node(2, 2, 3), f(10, 10, 25), 1e-3);
    EXPECT_EQ(node(2, 2, 2), -1e37f) << "not in the slice";
    // The entry of node (i, j) of the slice: (i-1)(nj+1) + (j-1).
    EXPECT_NEAR(gdLayerContourInfo.nodeValues[1 * 3 + 2], f(10, 20, 25), 1e-3);
}

}  // namespace
