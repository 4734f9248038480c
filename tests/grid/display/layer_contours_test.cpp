// Layer contours of the 3D grid: the triangles of mesh- and cell-centred
// layers, the layer TINs of the labelled route, the order of the layers
// from the view, the value sources and the ortho slice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "../../render/view_fixture.h"
#include "contour_fixture.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "display_fixture.h"
#include "toolkit/drawing/dxf_color.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/modpath/modpath_options.h"
#include "data/tin/tin.h"
#include "ui/grid/display/grid_contours_ui.h"

using gridcont::sent;
using griddisp::lines;

namespace {

// Layer contours are checked at two outlets: called with 1, the mesh- and cell-centred routines
// fill gdLayerContourTins with an entry per layer; called with 0, they send triangles, which a
// TriangleWatch lets the test read through sent(). A test builds a grid, which becomes gd3DGrid,
// then gives its nodes or cells values, sets the global display options and calls the routine.
// layerContoursValid tells the drawing route whether the TINs can be used again, so clearing it
// forces a new build. A derived fixture adds MODFLOW values to the cells.
class LayerContours : public ::testing::Test {
protected:
    LayerContours() : view(0.0, 90.0, 1.0, ViewWindow{-10.0, 40.0, -10.0, 30.0}) {
        contourOptions.intervalOption = 2;
        layerContoursValid = 0;
    }
    // Labels end up on gd3DGrid and not on the TINs, so the fixture frees them whatever the test
    // drew.
    ~LayerContours() override {
        cnFreeGridLayerContourLabels();
    }
    // A layer without a TIN gives -1, which tells it from a TIN with 0 triangles.
    static int entryTriangles(std::size_t e) {
        const Tin* tin = gdLayerContourTins.entries[e];
        return tin ? tin->triangles.count : -1;
    }
    static int entryVertices(std::size_t e) {
        const Tin* tin = gdLayerContourTins.entries[e];
        return tin ? tin->vertices.count : -1;
    }
    // Fills the current grid, so it has to follow the BuiltGrid. Each axis has one node more than
    // cells, and ids start at 1 while the node array starts at 0. The plain function pointer
    // accepts only lambdas without captures.
    static void nodeValues(double (*f)(double, double, double)) {
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        for (int id = 1; id <= (ni + 1) * (nj + 1) * (nk + 1); ++id) {
            double p[3];
            gdGet3DGridNodeXYZ(p, id);
            gd3DGrid.nodes[id - 1]->value = static_cast<float>(f(p[0], p[1], p[2]));
        }
    }
    static std::vector<float> cellValues(double (*f)(double, double, double)) { return gridcont::centreValues3D(f); }

    // Declared before view, so it is constructed before the view and the constructor body change
    // anything, and destroyed after the view.
    gridcont::SavedState saved;
    RenderView view;
};

// Linear, so the mean of a quad's corners equals the value at its middle: corners of 0, 10, 30 and
// 20 at z = 0 give 15, which is ramp(5, 5, 0).
double ramp(double x, double y, double z) { return x + 2 * y + 3 * z; }

TEST_F(LayerContours, MeshCentredLayerTinsPerOrientationShareTheirNodes) {
    BuiltGrid g(true, 1, 2, 3, lines(2), lines(3), lines(4), 0, 0, 0, 0, 0);  // ni 2, nj 3, nk 4
    nodeValues(ramp);
    struct Case {
        int orientation;
        std::size_t layers;
        int quads;  // per layer
        int vertices;
    };
    // Mesh-centred layers are node planes, one more than the cells across them: nk = 4 gives 5.
    // Six quads with corners of their own would need 24 vertices, so 3 * 4 = 12 shows that the
    // nodes are shared.
    for (const Case& c : {Case{2, 5, 2 * 3, 3 * 4}, Case{1, 4, 2 * 4, 3 * 5}, Case{0, 3, 3 * 4, 4 * 5}}) {
        grid3DDisplay.layerDisplayOption = c.orientation;
        BYTE stop = 0;
        ASSERT_TRUE(gdiDisplay3DGridLayerMeshCenteredContours(1, &stop, 0, 0));
        ASSERT_EQ(gdLayerContourTins.entries.size(), c.layers) << c.orientation;
        for (std::size_t e = 0; e < c.layers; ++e) {
            EXPECT_EQ(entryTriangles(e), 2 * c.quads) << c.orientation;
            EXPECT_EQ(entryVertices(e), c.vertices) << c.orientation;
            EXPECT_EQ(gdLayerContourTins.entries[e]->visible, 0);
        }
    }
    // An inactive node drops the quads around it in its layer only.
    grid3DDisplay.layerDisplayOption = 2;
    // Node (2, 2) lies inside the 3 x 4 nodes of its layer, so four of the six quads touch it; two
    // quads, or four triangles, remain.
    g.node(2, 2, 1)->active = 0;
    BYTE stop = 0;
    ASSERT_TRUE(gdiDisplay3DGridLayerMeshCenteredContours(1, &stop, 0, 0));
    EXPECT_EQ(entryTriangles(0), 2 * (6 - 4));
    EXPECT_EQ(entryTriangles(1), 12);
    // Drawing sends four triangles about each quad's mean.
    gridcont::TriangleWatch watch;
    ASSERT_TRUE(gdiDisplay3DGridLayerMeshCenteredContours(0, &stop, 9, 1));
    // Layer 1 keeps 2 quads and the other four layers 6 each, so 4 * 26 = 104 triangles are sent,
    // against two per quad in the TINs.
    EXPECT_EQ(sent().size(), 4u * (2 + 4 * 6));
    for (const auto& t : sent()) {
        EXPECT_NEAR(t.v[2], ramp(t.p[2][0], t.p[2][1], t.p[2][2]), 1e-4);
        EXPECT_EQ(t.maximum, 9);
        EXPECT_EQ(t.minimum, 1);
    }
}

TEST_F(LayerContours, LayersArePaintedFromTheFarSideOfTheView) {
    gridcont::TriangleWatch watch;
    // Painting from far to near lets the nearer layers cover those behind them. A positive alpha
    // looks from above and a negative one from below, so the same grid starts at z = 0 for alpha
    // 40 and at z = 30 for alpha -20.
    struct Case {
        int codeK;
        double theta, alpha;
        double first, last;  // heights of the first and last layer drawn
    };
    // From above the top layer is drawn last, from below first, whatever
    // way k runs.
    const Case cases[] = {{3, 0, 90, 0, 30},    {3, 30, 40, 0, 30},   {3, 200, -20, 30, 0},
                          {-3, 30, 40, 0, 30},  {-3, 10, -60, 30, 0}};
    for (const Case& c : cases) {
        BuiltGrid g(true, 1, 2, c.codeK, lines(1), lines(1), lines(3), 0, 0, 0, 0, 0);
        nodeValues(ramp);
        grid3DDisplay.layerDisplayOption = 2;
        view.set(c.theta, c.alpha, 1.0);
        // The watch outlives each grid, so the triangles of the case before have to go.
        sent().clear();
        BYTE stop = 0;
        gdiDisplay3DGridLayerMeshCenteredContours(0, &stop, 1, 0);
        ASSERT_EQ(sent().size(), 16u);
        EXPECT_EQ(sent().front().p[0][2], c.first) << c.codeK << " " << c.theta << " " << c.alpha;
        EXPECT_EQ(sent().back().p[0][2], c.last) << c.codeK << " " << c.theta << " " << c.alpha;
    }
}

// With the axis codes new grids get (I along -y, J along +x, K along -z)
// the layers run from the last to the first exactly when the depth d of
// the unit vector of the orientation's world axis, whatever its sign, is
// positive for I and K and negative for J; d = 0 keeps first to last. That
// is the far side first for each orientation.
TEST_F(LayerContours, LayerOrderByOrientationFollowsTheDepthOfItsAxis) {
    gridcont::TriangleWatch watch;
    struct View {
        double theta, alpha;
    };
    const View views[] = {{0, 90}, {30, 40}, {200, -20}, {120, 10}, {300, 60}, {75, -45}};
    BuiltGrid g(true, -2, 1, -3, lines(2), lines(2), lines(2), 0, 0, 0, 0, 0);
    nodeValues(ramp);
    const int axisOf[3] = {1, 0, 2};  // world axis of I, J, K
    for (int o = 0; o < 3; ++o) {
        for (const View& v : views) {
            view.set(v.theta, v.alpha, 1.0);
            double unit[3] = {0, 0, 0};
            unit[axisOf[o]] = 1.0;
            double origin[3] = {0, 0, 0};
            vwTransformPoint(unit);
            vwTransformPoint(origin);
            // Subtracting the transformed origin takes out any shift of the view and leaves the
            // depth of the direction alone.
            const double d = unit[2] - origin[2];
            // A positive d points the world axis toward the viewer. K runs down z, so from above
            // its last layer, at z = 0, is the farthest and comes first; J runs up x, so its sign
            // turns round. The strict comparisons keep first to last when d is 0.
            const bool reversed = o == 1 ? d < 0 : d > 0;
            int first[3] = {1, 1, 1}, last[3] = {1, 1, 1};
            last[o] = 3;
            double pf[3], pl[3];
            gdGet3DGridNodeXYZ(pf, gdGet3DGridNodeId(first[0], first[1], first[2], -2, 1, -3));
            gdGet3DGridNodeXYZ(pl, gdGet3DGridNodeId(last[0], last[1], last[2], -2, 1, -3));
            grid3DDisplay.layerDisplayOption = o;
            sent().clear();
            BYTE stop = 0;
            gdiDisplay3DGridLayerMeshCenteredContours(0, &stop, 1, 0);
            ASSERT_FALSE(sent().empty());
            const int a = axisOf[o];
            // Only the coordinate across the layers is compared, as the other two vary within a
            // layer.
            EXPECT_EQ(sent().front().p[0][a], reversed ? pl[a] : pf[a]) << o << " " << v.theta << " " << v.alpha;
            EXPECT_EQ(sent().back().p[0][a], reversed ? pf[a] : pl[a]) << o << " " << v.theta << " " << v.alpha;
        }
    }
}

TEST_F(LayerContours, CellCentredLayersInSpeedAndQualityAndTheirTins) {
    BuiltGrid g(true, 1, 2, 3, lines(2), lines(2), lines(3), 0, 0, 0, 0, 1);  // 2 x 2 x 3 cells
    ASSERT_NE(gridcont::setValues(gd3DGrid, cellValues(ramp), true), nullptr);
    gridcont::TriangleWatch watch;
    for (int optimize : {0, 1}) {
        grid3DDisplay.layerDisplayOption = 2;
        grid3DDisplay.layerOptimizeOption = optimize;
        gdAllocGridDisplayArrays(2, 2, 3, 1);
        sent().clear();
        BYTE stop = 0;
        ASSERT_TRUE(gdiDisplay3DGridLayerCellCenteredContours(0, &stop));
        // Twelve cells: Speed draws 4 triangles a cell, 48 in all, and Quality 8, which makes 96.
        ASSERT_EQ(sent().size(), (optimize ? 8u : 4u) * 12) << optimize;
        // Each layer is drawn flat through its cells' centres.
        std::set<double> heights;
        for (const auto& t : sent())
            for (int q = 0; q < 3; ++q) heights.insert(t.p[q][2]);
        EXPECT_EQ(heights, (std::set<double>{5, 15, 25}));
        // The TINs do not depend on the mode: four triangles and one centre
        // vertex per cell, corners shared.
        ASSERT_TRUE(gdiDisplay3DGridLayerCellCenteredContours(1, &stop));
        ASSERT_EQ(gdLayerContourTins.entries.size(), 3u);
        for (std::size_t e = 0; e < 3; ++e) {
            EXPECT_EQ(entryTriangles(e), 16);
            // A layer of 2 x 2 cells has 3 * 3 = 9 corners and 4 centres; unshared corners would
            // give 16 + 4.
            EXPECT_EQ(entryVertices(e), 9 + 4);
        }
    }
    // Without values nothing is drawn.
    gd3DGrid.scalarDataSets.active = nullptr;
    sent().clear();
    BYTE stop = 0;
    EXPECT_FALSE(gdDisplay3DGridLayerContours(&stop));
    EXPECT_TRUE(sent().empty());
}

TEST_F(LayerContours, TheMappedElevationsAreContouredByTheGridLines) {
    // Uneven k lines put the cell centres at z = 2 and z = 7, so a centre height cannot be
    // mistaken for the values expected, 0 and 4.
    BuiltGrid g(true, 1, 2, 3, lines(2), lines(2), {0, 4, 10}, 0, 0, 0, 0, 1);
    // The grid's own elevation data set is active and mapped.
    ASSERT_NE(gd3DGrid.scalarDataSets.mapped, nullptr);
    gd3DGrid.scalarDataSets.active = gd3DGrid.scalarDataSets.mapped;
    if (!gd3DGrid.scalarDataSets.active->activeTimeStep) GTEST_SKIP() << "the elevation data set has no step";
    gridcont::TriangleWatch watch;
    grid3DDisplay.layerDisplayOption = 2;
    gdAllocGridDisplayArrays(2, 2, 2, 1);
    BYTE stop = 0;
    ASSERT_TRUE(gdiDisplay3DGridLayerCellCenteredContours(0, &stop));
    ASSERT_EQ(sent().size(), 4u * 8);
    for (const auto& t : sent()) {
        // A flat layer: its corners all carry the elevation of its lower grid line.
        const double expected = t.p[0][2] == 2.0 ? 0.0 : 4.0;
        // No corner is blended with the neighbouring layer: a mean of 0 and 4 would show here as
        // 2.
        for (int q = 0; q < 3; ++q) EXPECT_EQ(t.v[q], expected);
    }
}

TEST_F(LayerContours, OrthoModeDrawsOrBuildsTheSliceOnScreen) {
    gridcont::TriangleWatch watch;
    for (int type : {0, 1}) {
        BuiltGrid g(true, 1, 2, 3, lines(2), lines(2), lines(4), 0, 0, 0, 0, type);
        nodeValues(ramp);
        if (type == 1) {
            ASSERT_NE(gridcont::setValues(gd3DGrid, cellValues(ramp), true), nullptr);
        }
        orthoMode = 1;
        orthoDirection = 1;
        orthoSlice = 3;
        gdAllocGridDisplayArrays(2, 2, 4, 1);
        sent().clear();
        BYTE stop = 0;
        EXPECT_TRUE(gdDisplay3DGridLayerContours(&stop));
        // Both types give 16: four quads or four cells in the slice, with four triangles each.
        ASSERT_EQ(sent().size(), 16u) << type;
        const double z = type == 1 ? 25.0 : 20.0;  // the slice's cells, or its node layer
        for (const auto& t : sent()) EXPECT_EQ(t.p[0][2], z) << type;
        layerContoursValid = 0;
        EXPECT_TRUE(gdDisplay3DGridLayerContourTins(&stop));
        EXPECT_EQ(layerContoursValid, 1);
        // With cell-centred values only the slice gets a TIN; the mesh-centred grid builds its nk
        // + 1 = 5 node planes, and the slice is picked when drawing.
        EXPECT_EQ(gdLayerContourTins.entries.size(), type == 1 ? 1u : 5u);
        orthoMode = 0;
        gdFreeLayerContourTins();
    }
}

TEST_F(LayerContours, TheTinRouteDrawsTheEntryOfTheOrthoSlice) {
    // Values vary in node layer 3 only: only its TIN has contours to draw.
    BuiltGrid g(true, 1, 2, 3, lines(2), lines(2), lines(4), 0, 0, 0, 0, 0);
    // A layer of one constant value has no contour lines, so segments appear only if the entry
    // drawn is that of slice 3.
    nodeValues([](double x, double, double z) { return z == 20.0 ? x : 0.0; });
    contourOptions.intervalOption = 0;
    contourOptions.numberOfContours = 3;
    contourOptions.contouringMethod = 2;
    orthoMode = 1;
    orthoDirection = 1;
    for (int slice : {1, 3}) {
        orthoSlice = slice;
        layerContoursValid = 0;
        view.recorder.clear();
        BYTE stop = 0;
        EXPECT_TRUE(gdDraw3DGridLayerContours(1, &stop));
        EXPECT_EQ(view.recorder.segments.empty(), slice != 3) << slice;
    }
}

TEST_F(LayerContours, AnInterruptedBuildIsMadeAgainAtTheNextDrawing) {
    BuiltGrid g(true, 1, 2, 3, lines(2), lines(2), lines(3), 0, 0, 0, 0, 0);
    nodeValues(ramp);
    // Static, so the lambda can use it without a capture, and set to 0 by hand because it keeps
    // its value between runs.
    static int polls;
    polls = 0;
    // The second poll asks for the stop, so 2 of the 4 node planes have their TIN by then.
    rdHooks.gnCheckAbort = [] { return ++polls == 2 ? 1 : 0; };
    BYTE stop = 0;
    // An interrupted build still returns true; the stop flag and the unset layerContoursValid are
    // what tell of it.
    EXPECT_TRUE(gdDisplay3DGridLayerContourTins(&stop));
    EXPECT_EQ(stop, 1);
    EXPECT_EQ(layerContoursValid, 0);
    // The layers not reached have no TIN; they are skipped and freed safely.
    int made = 0;
    for (Tin* t : gdLayerContourTins.entries) made += t != nullptr;
    EXPECT_EQ(made, 2);
    rdHooks.gnCheckAbort = nullptr;
    stop = 0;
    EXPECT_TRUE(gdDisplay3DGridLayerContourTins(&stop));
    EXPECT_EQ(layerContoursValid, 1);
    for (Tin* t : gdLayerContourTins.entries) EXPECT_NE(t, nullptr);
}

// ---- Model value sources -----------------------------------------------------------------------

class ModelLayers : public LayerContours {
protected:
    // g is a member, so its eight cells exist before this body runs. calloc leaves the values not
    // set here at zero. Heads run from 10 to 80 with the cell id, so a value names its cell.
    ModelLayers() {
        mfBCF = new BCFPackage;
        mfBCF->layers.resize(2);
        for (int id = 1; id <= 8; ++id) {
            auto* holder = static_cast<CellModelData*>(std::calloc(1, sizeof(CellModelData)));
            auto* mf = static_cast<ModflowCellValues*>(std::calloc(1, sizeof(ModflowCellValues)));
            mf->tran = id;
            mf->startingHead = 10 * id;
            holder->modflowValues = mf;
            gd3DGrid.cells[id - 1]->modelData = holder;
        }
    }
    // Runs while g still exists. delete does nothing on a null pointer, so tests that make no
    // recharge or basic package need no check. mfStressPeriods may point at a local variable of
    // the finished test, so it is cleared and not freed.
    ~ModelLayers() override {
        modflowPresent = 0;
        mpModelDefined = 0;
        mfFreeBCF(&mfBCF);
        delete mfRecharge;
        mfRecharge = nullptr;
        delete mfBasic;
        mfBasic = nullptr;
        mfDisplay = BCDisplaySettings();
        mfStressPeriods = nullptr;
    }
    BuiltGrid g{true, 1, 2, 3, lines(2), lines(2), lines(2), 0, 0, 0, 0, 1};
};

TEST_F(ModelLayers, AModelSourceContoursTheCellsThatHaveTheValue) {
    gridcont::TriangleWatch watch;
    modflowPresent = 1;
    grid3DDisplay.layerContouringOption = 1;
    grid3DDisplay.layerDisplayOption = 2;
    mfDisplay.layerContourArray = 7;  // starting head
    gdAllocGridDisplayArrays(2, 2, 2, 1);
    BYTE stop = 0;
    ASSERT_TRUE(gdiDisplay3DGridLayerCellCenteredContours(0, &stop));
    EXPECT_EQ(sent().size(), 4u * 8);
    for (const auto& t : sent()) EXPECT_EQ(static_cast<int>(t.v[2]) % 10, 0) << "the centre is the cell's head";
    // The range is that of the cells' own heads, 10 in cell 1 and 80 in cell 8; averaged corner
    // values would lie inside it.
    EXPECT_EQ(cnLevels.dataMax, 80.0);
    EXPECT_EQ(cnLevels.dataMin, 10.0);
    // Leakance has no value in the last layer; no active cell: nothing at all.
    mfDisplay.layerContourArray = 2;
    sent().clear();
    gdAllocGridDisplayArrays(0, 0, 0, -1);
    ASSERT_TRUE(gdiDisplay3DGridLayerCellCenteredContours(0, &stop));
    // Only the four cells of the first layer have a value, with four triangles each.
    EXPECT_EQ(sent().size(), 4u * 4);
    for (int id = 1; id <= 8; ++id) gd3DGrid.cells[id - 1]->active = 0;
    sent().clear();
    // With no active cell the result is false, whereas active cells that are merely hidden give
    // true with nothing sent.
    EXPECT_FALSE(gdiDisplay3DGridLayerCellCenteredContours(0, &stop));
    EXPECT_TRUE(sent().empty());
}

TEST_F(ModelLayers, RechargeShowsHiddenTopCellsOtherValuesDoNot) {
    gridcont::TriangleWatch watch;
    StressPeriod period;
    // Both index ranges include their ends, so 0 to 1 gives two rows and two columns; the matrix
    // is freed with the same bounds.
    period.rech.values = mxDoubleMatrix2D(0, 1, 0, 1);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) period.rech.values[r][c] = r + c;
    mfStressPeriods = &period;
    mfRecharge = new RechargePackage;
    mfBasic = new BasicPackage;
    mfBasic->iunit[mfIunitSlots.rch1] = 18;
    modflowPresent = 1;
    grid3DDisplay.layerContouringOption = 1;
    grid3DDisplay.layerDisplayOption = 2;
    for (int id = 1; id <= 8; ++id) gd3DGrid.cells[id - 1]->shown = 0;
    BYTE stop = 0;
    struct Case {
        int selector;
        std::size_t triangles;
    };
    // Selector 8, recharge, draws the four top cells, 16 triangles, in spite of shown = 0;
    // selector 5 respects it and draws none.
    for (const Case& c : {Case{8, 4u * 4}, Case{5, 0u}}) {
        mfDisplay.layerContourArray = c.selector;
        for (BCFLayer& l : mfBCF->layers) l.laycon = 2;
        gdAllocGridDisplayArrays(2, 2, 2, 1);
        sent().clear();
        ASSERT_TRUE(gdiDisplay3DGridLayerCellCenteredContours(0, &stop));
        EXPECT_EQ(sent().size(), c.triangles) << c.selector;
    }
    mxFreeDoubleMatrix2D(period.rech.values, 0, 1, 0, 1);
}

TEST_F(ModelLayers, AModelThatIsNotLoadedGivesWayToTheDataSet) {
    gridcont::TriangleWatch watch;
    ASSERT_NE(gridcont::setValues(gd3DGrid, {1, 2, 3, 4, 5, 6, 7, 8}, true), nullptr);
    for (int source : {1, 2, 3}) {
        // Set again on each turn, because the drawing call puts the option back to 0 when the
        // model is not loaded.
        grid3DDisplay.layerContouringOption = source;
        gdAllocGridDisplayArrays(2, 2, 2, 1);
        sent().clear();
        BYTE stop = 0;
        ASSERT_TRUE(gdiDisplay3DGridLayerCellCenteredContours(0, &stop)) << source;
        EXPECT_EQ(grid3DDisplay.layerContouringOption, 0);
        EXPECT_EQ(sent().size(), 4u * 8);
    }
}

}  // namespace

namespace {

TEST_F(LayerContours, LabelsOfTheLayerTinsPassToTheGrid) {
    BuiltGrid g(true, 1, 2, 3, lines(4), lines(4), lines(2), 0, 0, 0, 0, 0);
    nodeValues([](double x, double y, double) { return x + y; });
    contourOptions.contouringMethod = 0;
    contourOptions.labelContours = 1;
    contourOptions.labelNth = 1;
    contourOptions.labelSpacing = 1.0;
    contourOptions.intervalOption = 0;
    contourOptions.numberOfContours = 3;
    grid3DDisplay.layerDisplayOption = 2;
    BYTE stop = 0;
    ASSERT_TRUE(gdDraw3DGridLayerContours(1, &stop));
    int labels = 0;
    for (const ContourLabel* l = static_cast<ContourLabel*>(gd3DGrid.contourLabels); l; l = l->next) ++labels;
    EXPECT_GT(labels, 0);
    // Each label has one owner: pointers left in both the TIN and the grid would have it freed
    // twice.
    for (Tin* t : gdLayerContourTins.entries) EXPECT_EQ(t->contourLabels, nullptr) << "the grid owns them";
    // A second drawing of the same TINs places no labels again.
    ASSERT_TRUE(gdDraw3DGridLayerContours(1, &stop));
    int again = 0;
    for (const ContourLabel* l = static_cast<ContourLabel*>(gd3DGrid.contourLabels); l; l = l->next) ++again;
    // The TINs are still valid, so the second drawing uses them as they are; placing labels again
    // would raise the count.
    EXPECT_EQ(again, labels);
}

}  // namespace
