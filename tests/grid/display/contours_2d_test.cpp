// Contours of the 2D grid: the triangles each drawable cell is cut into,
// their values in speed and quality, the temporary TIN of the labelled
// route, and the route the scene takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <cmath>
#include <set>

#include "../../render/view_fixture.h"
#include "contour_fixture.h"
#include "display_fixture.h"
#include "toolkit/drawing/dxf_color.h"
#include "render/scene/scene.h"
#include "data/tin/tin.h"
#include "ui/grid/display/grid_contours_ui.h"

using gridcont::sent;
using griddisp::lines;

namespace {

class Contours2D : public ::testing::Test {
protected:
    gridcont::SavedState saved;
    gridcont::TriangleWatch watch;
};

// A 2D grid of ni x nj cells of 10 units in the x-y plane, node values
// from the field.
struct Grid {
    Grid(int ni, int nj, int type, double (*f)(double, double))
        : grid(false, 1, 2, 0, lines(ni), lines(nj), {}, 0, 0, 0, 0, type) {
        for (int n = 1; n <= (ni + 1) * (nj + 1); ++n) {
            const Mpoint3 p = gdGet2DGridNodeXYZ(n);
            gd2DGrid.nodes[n - 1]->value = static_cast<float>(f(p.x, p.y));
        }
    }
    BuiltGrid grid;
};

double plane(double x, double y) { return 1 + 0.5 * x - 0.25 * y; }

std::vector<float> centreValues(double (*f)(double, double)) {
    int ni = 0, nj = 0;
    gdGet2DGridDimensions(&ni, &nj);
    std::vector<float> v;
    for (int id = 1; id <= ni * nj; ++id) {
        const Mpoint3 c = gdGet2DGridCellCenter(id);
        v.push_back(static_cast<float>(f(c.x, c.y)));
    }
    return v;
}

TEST_F(Contours2D, AMeshCentredCellIsFourTrianglesAboutTheMeanOfItsCorners) {
    Grid g(1, 1, 0, [](double, double y) { return y > 5 ? 4.0 : 0.0; });
    gdDisplay2DGridContours(nullptr);
    ASSERT_EQ(sent().size(), 4u);
    const double corners[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int t = 0; t < 4; ++t) {
        EXPECT_DOUBLE_EQ(sent()[t].p[0][0], corners[t][0]);
        EXPECT_DOUBLE_EQ(sent()[t].p[0][1], corners[t][1]);
        EXPECT_DOUBLE_EQ(sent()[t].p[1][0], corners[(t + 1) % 4][0]);
        EXPECT_DOUBLE_EQ(sent()[t].p[2][0], 5.0);
        EXPECT_DOUBLE_EQ(sent()[t].p[2][1], 5.0);
        EXPECT_DOUBLE_EQ(sent()[t].v[2], 2.0);
    }
    EXPECT_EQ(sent()[1].v[0], 0.0);
    EXPECT_EQ(sent()[1].v[1], 4.0);
}

TEST_F(Contours2D, ACellCentredGridTakesItsCellValuesInSpeedAndSidesInQuality) {
    Grid g(3, 2, 1, plane);
    const std::vector<float> v = centreValues(plane);
    ASSERT_NE(gridcont::setValues(gd2DGrid, v, false), nullptr);
    gdCalc2DGridCellContourInfo(v.data());
    for (int option : {0, -1, 1}) {
        grid2DDisplay.contourOptimizeOption = option;
        sent().clear();
        gdDisplay2DGridContours(nullptr);
        const std::size_t perCell = option == 1 ? 8u : 4u;
        ASSERT_EQ(sent().size(), 6 * perCell) << option;
        const double lo = *std::min_element(v.begin(), v.end()), hi = *std::max_element(v.begin(), v.end());
        for (const auto& t : sent()) {
            // Every point carries the field's value: corners from the nodes,
            // the centre from the cell, sides from the blended planes, held
            // in the data range.
            for (int q = 0; q < 3; ++q) {
                const bool side = std::fmod(t.p[q][0], 10.0) != 0.0 || std::fmod(t.p[q][1], 10.0) != 0.0;
                const bool centre = q == 2;
                const double f = plane(t.p[q][0], t.p[q][1]);
                EXPECT_NEAR(t.v[q], side && !centre ? std::clamp(f, lo, hi) : f, 1e-4) << option;
            }
            EXPECT_DOUBLE_EQ(t.maximum, *std::max_element(v.begin(), v.end()));
            EXPECT_DOUBLE_EQ(t.minimum, *std::min_element(v.begin(), v.end()));
        }
    }
    // Quality order: (P0, M01, C), (M01, P1, C), ... of the first cell.
    EXPECT_DOUBLE_EQ(sent()[0].p[1][0], 5.0);
    EXPECT_DOUBLE_EQ(sent()[0].p[1][1], 0.0);
    EXPECT_DOUBLE_EQ(sent()[1].p[1][0], 10.0);
}

TEST_F(Contours2D, AnEdgeSideTakesTheCellsOwnPlaneAndIsHeldInTheRange) {
    Grid g(2, 1, 1, plane);
    // Cell 2's plane rises steeply; the side on cell 1's -i edge uses only
    // cell 1, the shared side blends both.
    const std::vector<float> v = {10.0f, 30.0f};
    ASSERT_NE(gridcont::setValues(gd2DGrid, v, false), nullptr);
    gdCalc2DGridCellContourInfo(v.data());
    grid2DDisplay.contourOptimizeOption = 1;
    gdDisplay2DGridContours(nullptr);
    ASSERT_EQ(sent().size(), 16u);
    // Cell 1: gradient 2 per unit along x from its one neighbour... one
    // neighbour only, so (1e-20, 1e-20): its plane is flat at 10.
    EXPECT_NEAR(sent()[6].v[1], 10.0, 1e-6);  // M30 of cell 1, the grid's edge
    // The shared side (M12 of cell 1) is the mean of both flat planes.
    EXPECT_NEAR(sent()[2].v[1], 20.0, 1e-5);
    // A specified range holds the sides and is handed on.
    contourOptions.useSpecifiedRange = 1;
    contourOptions.specifiedMin = 12.0;
    contourOptions.specifiedMax = 15.0;
    sent().clear();
    gdDisplay2DGridContours(nullptr);
    EXPECT_NEAR(sent()[6].v[1], 12.0, 1e-6);
    EXPECT_NEAR(sent()[2].v[1], 15.0, 1e-6);
    EXPECT_EQ(sent()[0].maximum, 15.0);
    EXPECT_EQ(sent()[0].minimum, 12.0);
}

TEST_F(Contours2D, HiddenInactiveAndOffScreenCellsAreLeftOutUnlessExported) {
    // The middle cell inactive by its own flag, or active itself and
    // flagged off by the active data set.
    for (const bool byDataSet : {false, true}) {
        SCOPED_TRACE(byDataSet ? "the data set's flags" : "the cell's own flag");
        sent().clear();
        Grid g(3, 1, 0, plane);
        g.grid.cell(1, 1)->shown = 0;
        if (byDataSet)
            gd2DGrid.scalarCellFlags = {1, 1, 1}, gd2DGrid.scalarCellFlags[g.grid.cell(2, 1)->id - 1] = 0;
        else
            g.grid.cell(2, 1)->active = 0;
        g.grid.cell(3, 1)->onScreen = 0;
        gdDisplay2DGridContours(nullptr);
        EXPECT_TRUE(sent().empty());
        dxExporting = 1;
        gdDisplay2DGridContours(nullptr);
        dxExporting = 0;
        EXPECT_EQ(sent().size(), 4u);
        // The TIN route: cell 3 alone gives its 4 corners and centre.
        g.grid.cell(3, 1)->onScreen = 1;
        Tin* tin = tnNewGenericTin();
        gdBuild2DGridContourLists(&tin->triangles, &tin->vertices);
        EXPECT_EQ(tin->vertices.count, 5);
        EXPECT_EQ(tin->triangles.count, 4);
        tnDeleteTin(&tin);
        gdClearCellValueFlags(&gd2DGrid);
    }
}

TEST_F(Contours2D, ACellCentredGridWithoutValuesDrawsNothing) {
    Grid g(2, 2, 1, plane);
    gd2DGrid.scalarDataSets.active = nullptr;
    gdDisplay2DGridContours(nullptr);
    Tin* tin = tnNewGenericTin();
    gdBuild2DGridContourLists(&tin->triangles, &tin->vertices);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(tin->vertices.count, 0);
    tnDeleteTin(&tin);
}

TEST_F(Contours2D, ATwoByTwoGridIsATinOfThirteenVerticesAndSixteenTriangles) {
    for (int type : {0, 1}) {
        Grid g(2, 2, type, plane);
        if (type == 1) {
            ASSERT_NE(gridcont::setValues(gd2DGrid, {1, 2, 3, 4}, false), nullptr);
        }
        Tin* tin = tnNewGenericTin();
        gdBuild2DGridContourLists(&tin->triangles, &tin->vertices);
        EXPECT_EQ(tin->vertices.count, 13) << type;
        EXPECT_EQ(tin->triangles.count, 16) << type;
        // Corners are shared: 9 distinct positions among the corner vertices.
        std::set<std::pair<double, double>> corners;
        std::multiset<float> centres;
        for (const TinVertex* v = tin->vertices.first; v; v = v->next) {
            if (std::fmod(v->x, 10.0) == 0.0 && std::fmod(v->y, 10.0) == 0.0)
                corners.insert({v->x, v->y});
            else
                centres.insert(v->value);
        }
        EXPECT_EQ(corners.size(), 9u);
        if (type == 1) {
            EXPECT_EQ(centres, (std::multiset<float>{1, 2, 3, 4}));
        } else {
            EXPECT_EQ(centres.size(), 4u);
            for (float c : centres) EXPECT_TRUE(c == float(plane(5, 5)) || c == float(plane(15, 5)) ||
                                                c == float(plane(5, 15)) || c == float(plane(15, 15)));
        }
        tnDeleteTin(&tin);
    }
}

TEST_F(Contours2D, TheSceneTakesTheTinRouteOnlyForLabelledOrCurvedContours) {
    RenderView view(0.0, 90.0, 1.0, ViewWindow{-10.0, 40.0, -10.0, 30.0});
    Grid g(2, 1, 0, plane);
    grid2DDisplay.displayContours = 1;
    struct Case {
        int method;
        BYTE label;
        bool direct;
    };
    for (const Case& c : {Case{0, 0, true}, Case{0, 1, false}, Case{1, 1, true}, Case{2, 0, false}}) {
        contourOptions.contouringMethod = c.method;
        contourOptions.labelContours = c.label;
        sent().clear();
        ASSERT_EQ(dpDrawScene(), 0);
        EXPECT_EQ(sent().size(), c.direct ? 8u : 0u) << c.method << " " << int(c.label);
    }
}

}  // namespace

namespace {

// Corner and centre points of the drawable cells as the grid itself places
// them, with the value each carries: (x, y, z, value) sorted.
using Point4 = std::array<double, 4>;

TEST_F(Contours2D, BothRoutesPlaceEveryPointExactlyWhereTheGridPutsIt) {
    struct Case {
        const char* name;
        int codeI, codeJ;
        std::vector<double> xs, ys, zs;
        double angle;
        bool elevations;
    };
    // A turned, reversed grid in the x-y plane with uneven node elevations,
    // and one standing in the x-z plane, which is placed point by point.
    const Case cases[] = {
        {"turned x-y", -1, 2, {0, 3, 10, 12}, {0, 5, 6, 14}, {}, 30.0, true},
        {"flat x-y", 1, 2, {0, 3, 10, 12}, {0, 5, 6, 14}, {}, 0.0, false},
        {"standing x-z", 1, 3, {0, 3, 10, 12}, {}, {0, 5, 6, 14}, 0.0, true},
    };
    for (const Case& c : cases)
        for (int type : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (type ? " cell-centred" : " mesh-centred"));
            BuiltGrid g(false, c.codeI, c.codeJ, 0, c.xs, c.ys, c.zs, 100, -50, 7, c.angle, type);
            const int cells = 9, nodes = 16;
            if (c.elevations) {
                // The grid may have made its own array already: it frees the one it holds.
                if (!gd2DGrid.nodeElevations)
                    gd2DGrid.nodeElevations = static_cast<double*>(std::malloc(nodes * sizeof(double)));
                for (int n = 0; n < nodes; ++n) gd2DGrid.nodeElevations[n] = 0.37 * n * n - 2.0 * n;
            }
            for (int n = 1; n <= nodes; ++n) gd2DGrid.nodes[n - 1]->value = static_cast<float>(std::sin(n * 0.7) * 5);
            // An L: the far corner block of two by two cells is off.
            for (auto [i, j] : {std::pair{2, 2}, {2, 3}, {3, 2}, {3, 3}}) g.cell(i, j)->active = 0;
            std::vector<float> values(cells);
            for (int id = 1; id <= cells; ++id) values[id - 1] = static_cast<float>(id * 1.5 - 4);
            if (type == 1) {
                ASSERT_NE(gridcont::setValues(gd2DGrid, values, false), nullptr);
            }
            grid2DDisplay.contourOptimizeOption = 0;

            std::vector<Point4> corners, centres;
            std::vector<std::array<Point4, 3>> triangles;
            for (int id = 1; id <= cells; ++id) {
                if (!gd2DGrid.cells[id - 1]->active) continue;
                int ids[4];
                gdGet2DGridCellNodeIds(id, ids);
                Point4 p[4];
                double sum = 0.0;
                for (int q = 0; q < 4; ++q) {
                    const Mpoint3 n = gdGet2DGridNodeXYZ(ids[q]);
                    const float v = gd2DGrid.nodes[ids[q] - 1]->value;
                    p[q] = {n.x, n.y, n.z, v};
                    sum += v;
                    if (std::find(corners.begin(), corners.end(), p[q]) == corners.end()) corners.push_back(p[q]);
                }
                const Mpoint3 m = gdGet2DGridCellCenter(id);
                const double centreValue = type == 1 ? values[id - 1] : sum / 4.0;
                centres.push_back({m.x, m.y, m.z, static_cast<double>(static_cast<float>(centreValue))});
                for (int q = 0; q < 4; ++q)
                    triangles.push_back({p[q], p[(q + 1) % 4], Point4{m.x, m.y, m.z, centreValue}});
            }

            // The temporary TIN: one vertex per corner used and per centre.
            Tin* tin = tnNewGenericTin();
            gdBuild2DGridContourLists(&tin->triangles, &tin->vertices);
            std::vector<Point4> got, expected = corners;
            expected.insert(expected.end(), centres.begin(), centres.end());
            for (const TinVertex* v = tin->vertices.first; v; v = v->next) got.push_back({v->x, v->y, v->z, v->value});
            std::sort(got.begin(), got.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(got, expected);
            EXPECT_EQ(tin->triangles.count, 4 * static_cast<int>(centres.size()));
            tnDeleteTin(&tin);

            // The direct route: the same triangles, sent cell by cell.
            sent().clear();
            gdDisplay2DGridContours(nullptr);
            ASSERT_EQ(sent().size(), triangles.size());
            for (std::size_t t = 0; t < triangles.size(); ++t)
                for (int q = 0; q < 3; ++q) {
                    const Point4& e = triangles[t][q];
                    const auto& p = sent()[t].p[q];
                    EXPECT_EQ((Point4{p[0], p[1], p[2], sent()[t].v[q]}), e) << "triangle " << t << " corner " << q;
                }
        }
}

}  // namespace
