// Drawing the grids on a recording canvas: the 2D grid's fills, outlines,
// boundary and markers, what a DXF export of the scene holds for both
// grids, the labels that follow the drawn faces, and the triads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../../render/text_file.h"
#include "display_fixture.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "render/style/draw_calls_extra.h"
#include "render/scene/legend_options.h"
#include "render/scene/scene.h"
#include "render/scene/scene_hooks.h"
#include "render/geometry/trilist_draw.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "data/display/contour_options.h"
#include "data/tin/tin.h"
#include "support/scratch.h"

using griddisp::Block;
using griddisp::lines;

namespace {

Material sand{}, clay{};

// A 2D grid of ni x nj cells of 10 units in the x-y plane.
struct Grid2D {
    Grid2D(int ni, int nj, int type = 1) : grid(false, 1, 2, 0, lines(ni), lines(nj), {}, 0, 0, 0, 0, type) {
        for (int c = 0; c < ni * nj; ++c) gd2DGrid.cells[c]->material = &sand;
        for (int c = 0; c < ni * nj; ++c) gd2DGrid.cells[c]->onScreen = 1;
        for (int n = 0; n < (ni + 1) * (nj + 1); ++n) gd2DGrid.nodes[n]->onScreen = 1;
    }
    GridCell* cell(int i, int j) const { return grid.cell(i, j); }
    BuiltGrid grid;
};

class GridDrawing : public ::testing::Test {
protected:
    // A plan view of -10..90 x -10..65 on 800 x 600: eight pixels a unit.
    GridDrawing()
        : view(0.0, 90.0, 1.0, ViewWindow{-10.0, 90.0, -10.0, 65.0}), saved2D(grid2DDisplay), saved3D(grid3DDisplay),
          savedTriad(triadStyle) {
        sand.color = 4;
        clay.color = 12;
        grid2DDisplay = Grid2DDisplayOptions();
        grid3DDisplay = Grid3DDisplayOptions();
        dpSetDisplayStyle(&grid2DDisplay.cells, dsLine, 1, 0, 1, 0);
        grid2DDisplay.cells.display = 1;
        dpSetDisplayStyle(&grid2DDisplay.nodes, dsPoint, 1, 0, 3, 0);
        dpSetDisplayStyle(&grid2DDisplay.inactiveCells, dsLine, 9, 0, 2, 0);
        dpSetDisplayStyle(&grid3DDisplay.nodes, dsPoint, 1, 0, 2, 0);
        dpSetDisplayStyle(&grid3DDisplay.inactiveCells, dsLine, 9, 0, 2, 0);
        dpSetDisplayStyle(&grid3DDisplay.cellNumbers, dsText, 15, 0, 0, 1);
        dpSetDisplayStyle(&grid3DDisplay.ijkIndices, dsText, 18, 0, 0, 1);
        triadStyle.display = 0;
        rdExtraDrawRecorder = &extra;
    }
    ~GridDrawing() override {
        dxExporting = 0;
        dxEndExport();
        rdExtraDrawRecorder = nullptr;
        grid2DDisplay = saved2D;
        grid3DDisplay = saved3D;
        triadStyle = savedTriad;
    }
    void openExport() {
        path = (scratch.path() / "scene.dxf").string();
        ASSERT_EQ(dxiOpenExport(path.c_str()), 1);
        dxExporting = 1;
    }
    std::string closeExport() {
        dxEndExport();
        dxExporting = 0;
        return readTextFile(path);
    }
    int colorCalls(int color) const {
        int n = 0;
        for (const DrawnCall& c : view.recorder.only("color")) n += c.n == color;
        return n;
    }
    RenderView view;
    RdExtraDrawRecorder extra;
    Grid2DDisplayOptions saved2D;
    Grid3DDisplayOptions saved3D;
    DisplayStyle savedTriad;
    zuvtest::ScratchDir scratch;
    std::string path;
};

TEST_F(GridDrawing, CellOutlinesRunThroughTheFourCornersAndCloseInTheirColour) {
    Grid2D g(3, 2);
    g.cell(2, 1)->active = 0;
    g.cell(3, 2)->material = &clay;
    struct Case {
        int method;
        BYTE inactiveShown;
        int outlines;
    };
    for (const Case c : {Case{0, 0, 5}, Case{0, 1, 6}, Case{1, 1, 6}}) {
        SCOPED_TRACE(testing::Message() << c.method << " " << int(c.inactiveShown));
        grid2DDisplay.gridDisplayMethod = c.method;
        grid2DDisplay.inactiveCells.display = c.inactiveShown;
        view.recorder.clear();
        BYTE abort = 1;
        gdDisplay2DGridCells(&abort);
        EXPECT_EQ(abort, 0);
        EXPECT_EQ(view.recorder.count("move"), c.outlines);
        EXPECT_EQ(view.recorder.count("line"), 4 * c.outlines);
        EXPECT_EQ(colorCalls(9), c.inactiveShown ? 1 : 0) << "the inactive cell keeps its own colour";
        EXPECT_EQ(colorCalls(12), c.method == 1 ? 1 : 0);
    }
    // The first outline: corners (0,0), (10,0), (10,10), (0,10) and back.
    grid2DDisplay.gridDisplayMethod = 0;
    view.recorder.clear();
    BYTE abort = 0;
    gdDisplay2DGridCells(&abort);
    const auto moves = view.recorder.only("move");
    const auto drawn = view.recorder.only("line");
    const double x0 = moves[0].a, y0 = moves[0].b;
    EXPECT_NEAR(drawn[0].a - x0, 80.0, 1e-6);
    EXPECT_NEAR(drawn[1].b - y0, -80.0, 1e-6);
    EXPECT_NEAR(drawn[3].a, x0, 1e-9);
    EXPECT_NEAR(drawn[3].b, y0, 1e-9);
}

TEST_F(GridDrawing, TheBoundaryRunsWhereTheActiveRegionEnds) {
    struct Case {
        const char* what;
        std::uint8_t centreActive, centreShown, othersActive;
        int sides;
    };
    const Case cases[] = {
        {"all active: the outer rectangle", 1, 1, 1, 12},
        {"an inactive centre", 0, 1, 1, 16},
        {"a hidden active centre", 1, 0, 1, 12},
        {"all inactive", 0, 1, 0, 0},
        {"a lone active centre", 1, 1, 0, 4},
    };
    // Inactive by the cells' own flags, or by the active data set's flags
    // with the cells themselves left active.
    for (const bool byDataSet : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(byDataSet ? "the data set's flags" : "the cells' own flags");
            Grid2D g(3, 3);
            std::vector<std::uint8_t> flags(9, 1);
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= 3; ++j) {
                    GridCell* cell = g.cell(i, j);
                    const std::uint8_t active = i == 2 && j == 2 ? c.centreActive : c.othersActive;
                    (byDataSet ? flags[static_cast<std::size_t>(cell->id - 1)] : cell->active) = active;
                }
            g.cell(2, 2)->shown = c.centreShown;
            if (byDataSet) gd2DGrid.scalarCellFlags = flags;
            view.recorder.clear();
            gdDisplay2DGridBoundary();
            EXPECT_EQ(view.recorder.count("line"), c.sides);
            gdClearCellValueFlags(&gd2DGrid);
        }
}

TEST_F(GridDrawing, MarkersSitAtCellCentresOrNodesAndFillsSkipHiddenInactiveCells) {
    for (const int type : {1, 0}) {
        SCOPED_TRACE(type);
        Grid2D g(2, 2, type);
        g.cell(1, 1)->active = 0;
        if (type == 0) g.grid.node(1, 1)->active = 0;
        for (const BYTE inactiveShown : {BYTE{0}, BYTE{1}}) {
            grid2DDisplay.inactiveCells.display = inactiveShown;
            view.recorder.clear();
            gdDisplay2DGridNodes();
            const auto markers = view.recorder.only("marker");
            const int all = type == 1 ? 4 : 9;
            ASSERT_EQ(static_cast<int>(markers.size()), inactiveShown ? all : all - 1);
            // Every marker takes the node radius, inactive ones too.
            for (const DrawnCall& s : view.recorder.only("pointSize")) EXPECT_EQ(s.n, 3);
            const double first = type == 1 ? 5.0 : 0.0;  // world x of the first marker
            if (inactiveShown) {
                EXPECT_NEAR(markers[0].a, (first + 10.0) * 8.0, 1e-6);
            }
            view.recorder.clear();
            BYTE abort = 1;
            gdDisplay2DGridMaterials(&abort);
            EXPECT_EQ(abort, 0);
            EXPECT_EQ(view.recorder.count("polygon"), inactiveShown ? 4 : 3);
            for (const DrawnCall& p : view.recorder.only("polygon")) EXPECT_EQ(p.n, 5);
        }
    }
}

// The scene exported: every drawn cell once as a closed polyline, every
// boundary side once, a point per marker, no fills; 3D faces and shell.
TEST_F(GridDrawing, ASceneExportHoldsEachGridEntityOnceUnderItsLayer) {
    Grid2D g(3, 2);
    g.cell(3, 2)->active = 0;
    g.cell(1, 1)->onScreen = 0;  // exported all the same
    grid2DDisplay.displayCellMaterials = 1;
    grid2DDisplay.gridBoundary.display = 1;
    dpSetDisplayStyle(&grid2DDisplay.gridBoundary, dsLine, 15, 0, 2, 0);
    grid2DDisplay.nodes.display = 1;
    grid3DDisplay.displayCells = 0;
    openExport();
    dpDrawScene();
    std::string dxf = closeExport();
    EXPECT_EQ(occurrences(dxf, "POLYLINE\n  8\nzuv_2dgrid_cells\n"), 5);
    EXPECT_EQ(occurrences(dxf, "VERTEX"), 20);
    EXPECT_EQ(occurrences(dxf, "LINE\n  8\nzuv_2dgrid_boundary\n"), 10);
    EXPECT_EQ(occurrences(dxf, "POINT\n  8\nzuv_2dgrid_nodes\n"), 5);
    EXPECT_EQ(occurrences(dxf, "zuv_2dgrid_materials"), 0);
    EXPECT_EQ(occurrences(dxf, "3DFACE"), 0);

    BuiltGrid::release(false);
    Block b(2, 1, 1, &sand);
    b.cell(2, 1, 1)->material = &clay;
    grid3DDisplay.displayCells = 1;
    grid3DDisplay.gridShell.display = 1;
    gd3DGridDisplayValid = 0;
    openExport();
    dpDrawScene();
    dxf = closeExport();
    EXPECT_EQ(occurrences(dxf, "3DFACE\n  8\nzuv_3dgrid_cells\n"), 24);
    EXPECT_EQ(occurrences(dxf, "LINE\n  8\nzuv_3dgrid_shell\n"), 12);
}

TEST_F(GridDrawing, LabelsFollowTheDrawnFacesOncePerCellOrNode) {
    struct Case {
        const char* what;
        int type;
        bool clayTop;
        int labels;
    };
    // A 3 x 3 x 3 block: 26 surface cells and 56 surface nodes; the centre
    // cell and the 8 inner nodes are never labelled.
    const Case cases[] = {
        {"cells", 1, false, 26},
        {"nodes", 0, false, 56},
        // The top layer and the centre clay, the clay zone hidden: the
        // centre's faces all belong to the hidden zone, and of the sand
        // cells the 9 below and the 8 round the centre remain.
        {"a hidden zone", 1, true, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block b(3, 3, 3, &sand, c.type);
        if (c.clayTop) {
            b.cell(2, 2, 2)->material = &clay;
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= 3; ++j) b.cell(i, j, 3)->material = &clay;
        }
        ASSERT_TRUE(gdBuildAllGridBoundaryTrilists());
        if (c.clayTop) griddisp::zoneOf(&clay)->visible = 0;
        openExport();
        if (c.type == 1)
            gdDisplayAllCellCentered3DCellNumbers();
        else
            gdDisplayAllMeshCentered3DCellNumbers();
        const std::string dxf = closeExport();
        EXPECT_EQ(occurrences(dxf, "TEXT"), c.labels);
    }
}

TEST_F(GridDrawing, InactiveCellsTakeNumbersOnlyWhileTheirStyleIsShownAndNeverMarkers) {
    Block b(2, 1, 1, &sand);
    b.cell(2, 1, 1)->active = 0;
    ASSERT_TRUE(gdBuildAllGridBoundaryTrilists());
    for (const BYTE shown : {BYTE{0}, BYTE{1}}) {
        grid3DDisplay.inactiveCells.display = shown;
        openExport();
        gdDisplayAllCellCentered3DCellNumbers();
        gdiDisplayAllCellCentered3DOrientationIndices();
        gdDisplayAllCellCentered3DCellNodes();
        const std::string dxf = closeExport();
        EXPECT_EQ(occurrences(dxf, "TEXT"), shown ? 4 : 2);
        EXPECT_EQ(occurrences(dxf, "POINT"), 1);
        EXPECT_EQ(occurrences(dxf, "(2,1,1)"), shown ? 1 : 0);
    }
}

TEST_F(GridDrawing, TheOrthoSliceLabelsItsActiveCellsInViewOrExported) {
    Block b(2, 2, 2, &sand);
    for (int c = 0; c < 8; ++c) gd3DGrid.cells[c]->onScreen = 1;
    b.cell(1, 1, 2)->active = 0;
    b.cell(2, 1, 2)->onScreen = 0;
    orthoMode = 1;
    orthoDirection = 1;
    orthoSlice = 2;
    openExport();
    dxExporting = 0;  // drawing only: the cell out of view is skipped
    gdDisplayAllCellCentered3DCellNodes();
    dxExporting = 1;
    gdDisplayAllCellCentered3DCellNodes();
    const std::string dxf = closeExport();
    EXPECT_EQ(view.recorder.count("marker"), 2 + 3);
    EXPECT_EQ(occurrences(dxf, "POINT"), 3);
    orthoMode = 0;
}

TEST_F(GridDrawing, IndexLabelsOfThe2DGridFormatTheirIndices) {
    for (const int type : {1, 0}) {
        Grid2D g(2, 1, type);
        openExport();
        gdDisplay2DGridOrientationIndices();
        const std::string dxf = closeExport();
        EXPECT_EQ(occurrences(dxf, "TEXT"), type == 1 ? 2 : 6);
        EXPECT_EQ(occurrences(dxf, "(2,1)\n"), 1);
    }
}

// The segments of one triad drawing.
std::vector<DrawnSegment> triadSegments(DrawRecorder& r, bool is3D) {
    r.clear();
    if (is3D)
        gdDisplay3DGridOrientation();
    else
        gdDisplay2DGridOrientation();
    return r.segments;
}

TEST_F(GridDrawing, TriadsKeepTheirScreenSizeAndMirrorForReversedAxes) {
    view.set(30.0, 40.0, 1.0);
    Block b(2, 2, 2, &sand);
    grid3DDisplay.ijkAxisLength = 50;
    const std::vector<DrawnSegment> first = triadSegments(view.recorder, true);
    ASSERT_EQ(first.size(), 3u + 18u * 3u);
    // The x axis (the first segment) is 50 pixels long on screen in plan
    // view; here its screen length is at most that.
    const auto length = [](const DrawnSegment& s) { return std::hypot(s.x1 - s.x0, s.y1 - s.y0); };
    EXPECT_LE(length(first[0]), 50.0 + 1e-6);
    EXPECT_GT(length(first[0]), 20.0);
    // A second drawing is the same (nothing stays mirrored or magnified).
    const std::vector<DrawnSegment> again = triadSegments(view.recorder, true);
    for (std::size_t s = 0; s < first.size(); ++s) EXPECT_DOUBLE_EQ(again[s].x1, first[s].x1);
    // Zooming out keeps the pixel size.
    vwView.viewWindow = ViewWindow{-100.0, 200.0, -100.0, 125.0};
    vwSetUpViewMapping();
    const std::vector<DrawnSegment> zoomed = triadSegments(view.recorder, true);
    EXPECT_NEAR(length(zoomed[0]), length(first[0]), 0.5);
    // The z magnification moves the anchor but not the size.
    view.set(30.0, 40.0, 3.0);
    const std::vector<DrawnSegment> tall = triadSegments(view.recorder, true);
    EXPECT_NEAR(length(tall[2]), length(zoomed[2]), 1e-6);
    EXPECT_DOUBLE_EQ(vwView.zMagnification, 3.0);
    // A reversed i axis: the x arrow points the other way on screen.
    view.set(30.0, 40.0, 1.0);
    const std::vector<DrawnSegment> plain = triadSegments(view.recorder, true);
    gd3DGrid.codeI = -1;
    const std::vector<DrawnSegment> mirrored = triadSegments(view.recorder, true);
    const double dx = plain[0].x1 - plain[0].x0, mx = mirrored[0].x1 - mirrored[0].x0;
    EXPECT_LT(dx * mx, 0.0);
    const std::vector<DrawnSegment> twice = triadSegments(view.recorder, true);
    EXPECT_DOUBLE_EQ(twice[0].x1, mirrored[0].x1);
    gd3DGrid.codeI = 1;
}

TEST_F(GridDrawing, A2DTriadShowsTheTwoAxesOfItsPlane) {
    view.set(30.0, 40.0, 1.0);
    struct Case {
        int codeI, codeJ;
    };
    for (const Case c : {Case{1, 2}, Case{1, 3}, Case{2, 3}}) {
        SCOPED_TRACE(testing::Message() << c.codeI << c.codeJ);
        std::vector<double> axes[3];
        axes[std::abs(c.codeI) - 1] = lines(2);
        axes[std::abs(c.codeJ) - 1] = lines(2);
        BuiltGrid g(false, c.codeI, c.codeJ, 0, axes[0], axes[1], axes[2]);
        const std::vector<DrawnSegment> s = triadSegments(view.recorder, false);
        EXPECT_EQ(s.size(), 2u + 12u * 3u);
    }
}

TEST_F(GridDrawing, BoundaryContoursTakeFrontFacesOfShownMaterialZones) {
    // Node values of x + 1, contoured every 5: the sand cell (x 0..10) is
    // crossed by the lines at 5 and 10 (x = 4 and 9) on its four faces
    // along x, two triangles each; the inactive cell (x 10..20) would add
    // the lines at 15 and 20.
    Block b(2, 1, 1, &sand);
    b.cell(2, 1, 1)->active = 0;
    for (int n = 0; n < 12; ++n) gd3DGrid.nodes[n]->value = static_cast<float>(10 * ((n % 6) / 2) + 1);
    ASSERT_TRUE(gdBuildAllGridBoundaryTrilists());
    const auto saved = contourOptions;
    contourOptions = ContourOptions();
    contourOptions.contouringMethod = 0;
    contourOptions.intervalOption = 1;
    contourOptions.contourInterval = 5.0;
    contourOptions.labelContours = 0;
    cnInitContourIntervals(20.0, 0.0);
    auto lineXs = [this] {
        std::vector<double> xs;
        for (const DrawnSegment& s : view.recorder.segments) xs.insert(xs.end(), {s.x0, s.x1});
        return xs;
    };
    BYTE interrupt = 0;
    view.recorder.clear();
    gdDisp3DgridBoundaryContours(&interrupt);
    EXPECT_EQ(view.recorder.segments.size(), 16u) << "every face of the sand cell, none of the inactive zone";
    // Eight pixels a unit from x = -10: the lines at x = 4 and 9.
    for (double x : lineXs()) EXPECT_TRUE(std::fabs(x - 112) < 1e-6 || std::fabs(x - 152) < 1e-6) << x;

    // In plan view the top (and the vertical sides, edge-on) face the
    // viewer; the bottom does not.
    view.set(0.0, 90.0, 1.0);
    dpMarkBackFacingTriangles(griddisp::zoneOf(&sand)->triangles);
    view.recorder.clear();
    gdDisp3DgridBoundaryContours(&interrupt);
    EXPECT_EQ(view.recorder.segments.size(), 12u);

    // Bands: drawn for the shown zone, nothing once it is hidden.
    contourOptions.contouringMethod = 1;
    view.set(30.0, 40.0, 1.0);
    gdBuildAllGridBoundaryTrilists();
    view.recorder.clear();
    gdDisp3DgridBoundaryContours(&interrupt);
    EXPECT_GE(view.recorder.count("polygon"), 12);
    griddisp::zoneOf(&sand)->visible = 0;
    view.recorder.clear();
    gdDisp3DgridBoundaryContours(&interrupt);
    EXPECT_EQ(view.recorder.count("polygon"), 0);
    griddisp::zoneOf(&sand)->visible = 1;
    contourOptions = saved;
}

TEST_F(GridDrawing, BoundaryBandsSortBackToFront) {
    // Looking down in plan view, the triangle below is the far one and is
    // painted first, so the near one covers it.
    view.set(0.0, 90.0, 1.0);
    BoundaryFillTriangle below{}, above{};
    for (int k = 0; k < 3; ++k) {
        below.v[4 * k] = above.v[4 * k] = 10.0 * (k == 1);
        below.v[4 * k + 1] = above.v[4 * k + 1] = 10.0 * (k == 2);
        below.v[4 * k + 2] = -50.0;
        above.v[4 * k + 2] = 50.0;
    }
    EXPECT_LT(gdiCompareFillTriangleDepth(&below, &above), 0);
    EXPECT_GT(gdiCompareFillTriangleDepth(&above, &below), 0);
    EXPECT_EQ(gdiCompareFillTriangleDepth(&above, &above), 0);
}

TEST_F(GridDrawing, TheContourTinHasOneVertexPerNode) {
    Block b(2, 2, 1, &sand);
    for (int n = 0; n < 18; ++n) gd3DGrid.nodes[n]->value = static_cast<float>(n);
    ASSERT_TRUE(gdBuildAllGridBoundaryTrilists());
    Tin* tin = tnNewGenericTin();
    gdBuild3DGridContourLists(&tin->triangles, &tin->vertices);
    int vertices = 0, triangles = 0;
    for (TinVertex* v = tin->vertices.first; v; v = v->next) ++vertices;
    for (TinTriangle* t = tin->triangles.first; t; t = t->next) ++triangles;
    EXPECT_EQ(vertices, 18);
    EXPECT_EQ(triangles, 4 * (4 + 2 + 2));
    for (TinVertex* v = tin->vertices.first; v; v = v->next) {
        // Ids run j (y) fastest, then i (x), then k (z); the value is id - 1.
        const double id = 1 + 3 * v->x / 10 + v->y / 10 + 9 * v->z / 10;
        EXPECT_FLOAT_EQ(v->value, static_cast<float>(id - 1));
    }
    tnDeleteTin(&tin);
}

}  // namespace
