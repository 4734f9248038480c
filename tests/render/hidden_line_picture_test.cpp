// The hidden-line picture of the scene: the groups in their order and the
// line groups only in the "Hidden line" mode, the colours of the two modes,
// the interior edges an iso-surface cross section leaves out (its vectors
// keep theirs), inactive 2D grid cells by the grid's own option, a store
// that fails, and the pieces held against Mesa's depth buffer on the two
// crossing TINs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "data/display/contour_options.h"
#include "data/geology/cross_section_options.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/interp/scatter/scatter.h"
#include "data/interp/scatter_options.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "data/models/modpath/particles/particle_set.h"
#include "data/tin/tin_options.h"
#include "foundation/heap.h"
#include "render/axes/plot_axes.h"
#include "render/backends/hidden_line.h"
#include "render/hidden_line_check.h"
#include "render/scatter_fixture.h"
#include "render/scene_window.h"
#include "render/shading/hidden_line_pass.h"
#include "render/shading/lighting_options.h"
#include "render/shading/shade_groups.h"
#include "render/shading/shaded_render.h"
#include "render/tin_builder.h"
#include "render/view/view.h"
#include "render/trilist_builder.h"
#include "render/view_fixture.h"
#include "support/message_log.h"
#include "ui/geology/sections/section_shade.h"
#include "ui/geology/solids/solid_shade.h"
#include "ui/grid/display/grid_shade.h"
#include "ui/interp/scatter/scatter_symbols.h"
#include "ui/mesh/display/mesh_shade.h"
#include "ui/models/modpath/particles/pathline_display.h"
#include "ui/models/modpath/particles/pathline_shade.h"
#include "ui/tin/tin_shade.h"
#include "data/display/isosurface_data.h"
#include "data/geology/sections/xsection.h"
#include "data/geology/solids/solid.h"

namespace hidden_line_picture_test {

namespace {

// The groups as they were, put back after the test.
struct SavedGroups {
    // The constructor copies the whole table here before it empties it, so a test starts with no
    // group connected and just the groups it connects itself take part in a draw. A test that
    // makes its SavedGroups after connecting would lose those groups again.
    SdSceneGroupEntry groups[SD_GROUP_COUNT];
    // Copied by the member initialisers, that is, when the object is made: a change to
    // fringeOptions or tinDisplay before that point would be taken for the state to put back.
    FringeOptions fringes = fringeOptions;
    TinDisplayOptions tin = tinDisplay;
    SavedGroups() {
        for (int g = 0; g < SD_GROUP_COUNT; ++g) groups[g] = sdSceneGroups[g];
        for (SdSceneGroupEntry& g : sdSceneGroups) g = SdSceneGroupEntry{};
    }
    // Runs on an early return too, so a failed ASSERT in a test still gives the next one the
    // groups, fringes and TIN options it expects.
    ~SavedGroups() {
        for (int g = 0; g < SD_GROUP_COUNT; ++g) sdSceneGroups[g] = groups[g];
        fringeOptions = fringes;
        tinDisplay = tin;
    }
};

// The palette entries of the colours the lines were drawn in.
std::set<int> lineColours(const DrawRecorder& rec) {
    // Works back from the recorded colour to its palette index by comparing the first two
    // components. Entries that agree in both would be reported together, so the colours a test
    // picks must differ in one of them.
    std::set<int> out;
    for (const DrawnCall& c : rec.only("rgb"))
        for (int i = 0; i < 20; ++i)
            if (std::fabs(rec.palette[i][0] - c.a) < 1e-9 && std::fabs(rec.palette[i][1] - c.b) < 1e-9) out.insert(i);
    return out;
}

// ---- Stand-in groups that say when they are asked for their lines ----

std::vector<int>* gAsked = nullptr;
// Index of the triangle at which manyTriangles first saw the pass marked as failed; -1 while no
// store has failed in the current run.
int gStoredBeforeFailing = -1;

// Adds one per group to the census that is taken before the lines are asked for. G is not used in
// the body; it gives the function the same shape as standInLines, so both can be set from one
// index.
template <int G>
void standInCount(long long* count, bool*) {
    *count += 1;
}

// The group number is a template argument because the table holds plain function pointers: each
// instance knows its own number without being passed it.
template <int G>
void standInLines(SdHiddenLinePass* pass) {
    gAsked->push_back(G);
    // A short level line of its own, at a row of the group's number.
    const double y = 10.0 + 20.0 * G;
    ShadeVertex quad[3] = {{10, y, 0.5, 1}, {60, y, 0.5, 1}, {10, y + 5, 0.5, 1}};
    sdiStoreHiddenLineTriangle(*pass, quad, 1, 3);
}

// The fold over the comma operator sets both functions for each index from 0 up to the table's
// last, so a group the test does not list would still show up in gAsked if it were asked.
template <int... G>
void standIns(std::integer_sequence<int, G...>) {
    ((sdSceneGroups[G].count = standInCount<G>, sdSceneGroups[G].hiddenLines = standInLines<G>), ...);
}

}  // namespace

TEST(HiddenLinePicture, GroupsComeInTheirOrderAndLineGroupsOnlyInTheHiddenLineMode) {
    SavedGroups saved;
    DrawRecorder rec(400, 600);
    rec.ownCanvas();
    standIns(std::make_integer_sequence<int, SD_GROUP_COUNT>());
    std::vector<int> asked;
    gAsked = &asked;
    // Compared as a whole vector, so a group that is missing, extra, repeated or out of place
    // fails the test.
    const std::vector<int> hiddenLineOrder = {
        SD_GROUP_TINS,          SD_GROUP_BOREHOLES,       SD_GROUP_SOLIDS,          SD_GROUP_CROSS_SECTIONS,
        SD_GROUP_MESH_SHELL,    SD_GROUP_GRID_SHELL,      SD_GROUP_GRID_2D,         SD_GROUP_SCATTER_2D,
        SD_GROUP_SCATTER_3D,    SD_GROUP_MESH_2D,         SD_GROUP_MESH_3D,         SD_GROUP_GRID_3D,
        SD_GROUP_ISO_SURFACES,  SD_GROUP_TIN_VECTORS,     SD_GROUP_MESH_2D_VECTORS, SD_GROUP_GRID_2D_VECTORS,
        SD_GROUP_MESH_3D_VECTORS, SD_GROUP_GRID_3D_VECTORS, SD_GROUP_PATHLINES,     SD_GROUP_PLOT_AXES};
    struct Case {
        bool overShaded;
        std::vector<int> expected;
    };
    std::vector<int> overShaded;
    // Filtering the full list keeps its order, so the second case also checks that dropping the
    // two shells, the pathlines and the plot axes leaves the other groups in the same sequence.
    for (int g : hiddenLineOrder)
        if (g != SD_GROUP_MESH_SHELL && g != SD_GROUP_GRID_SHELL && g != SD_GROUP_PATHLINES && g != SD_GROUP_PLOT_AXES)
            overShaded.push_back(g);
    const Case cases[] = {{false, hiddenLineOrder}, {true, overShaded}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overShaded ? "over a shaded picture" : "hidden line");
        asked.clear();
        rec.clear();
        EXPECT_EQ(sdiDrawHiddenLines(c.overShaded), 0);
        EXPECT_EQ(asked, c.expected);
        // Every group asked drew its line.
        EXPECT_EQ(rec.count("line"), static_cast<int>(c.expected.size()));
    }
    // The vector is local to the test, and the global pointer must not outlive it.
    gAsked = nullptr;
}

TEST(HiddenLinePicture, ThePlotAxesAreDrawnInTheHiddenLineModeOnly) {
    SavedGroups saved;
    // A copy of the whole structure, list pointers included. The lists themselves are not copied,
    // so the test may replace the pointers below but must not free what they pointed to.
    const PlotAxes axes = axPlotAxes;
    RenderView view(0, 90, 1, {0, 400, 0, 300});
    view.recorder.ownCanvas();
    sdConnectPlotAxesGroup();
    // Switches off each part of each axis and drops its lists, so that the single line set up
    // below is the one thing the axes group has to draw and the count can be exactly 1.
    for (PlotAxis& a : axPlotAxes.axes) {
        a.line.display = a.label.display = a.ticks.display = a.numbers.display = 0;
        a.lineList = a.labelList = a.tickLists = a.numberLists = nullptr;
    }
    // One axis: a segment along x, in palette colour 12.
    TriList* line = makeList({{20, 20, 0}, {300, 20, 0}}, {tri(0, 1, 0, 4)});
    axPlotAxes.displayAxes = 1;
    axPlotAxes.axes[0].line.display = 1;
    axPlotAxes.axes[0].line.color = 12;
    axPlotAxes.axes[0].lineList = line;
    for (bool overShaded : {false, true}) {
        view.recorder.clear();
        EXPECT_EQ(sdiDrawHiddenLines(overShaded), 0);
        EXPECT_EQ(view.recorder.count("line"), overShaded ? 0 : 1);
        if (!overShaded) {
            EXPECT_EQ(lineColours(view.recorder), std::set<int>{12});
        }
    }
    // Freed while the axis still points at it; the assignment that follows replaces that pointer
    // before anything draws again.
    soFreeTriList(&line);
    axPlotAxes = axes;
}

TEST(HiddenLinePicture, AnEmptySceneDrawsNothing) {
    SavedGroups saved;
    DrawRecorder rec(400, 300);
    rec.ownCanvas();
    EXPECT_EQ(sdiDrawHiddenLines(false), 0);
    // Counts cannot be negative, so a sum of 0 means that each of the three is 0: not even a
    // colour is set when there is nothing to draw.
    EXPECT_EQ(rec.count("line") + rec.count("move") + rec.count("rgb"), 0);
}

TEST(HiddenLinePicture, EachModeColoursTheLinesByItsRules) {
    runSceneWindow([](int width, int height) {
        SavedGroups saved;
        tnConnectShading();
        soConnectShading();
        tinDisplay = TinDisplayOptions();
        tinDisplay.triangles.display = 1;
        TestTin tin("tin", 4, 4, 100.0, [](double x, double) { return 0.1 * x; });
        // A solid above part of it: two triangles over x and y 10..40.
        Solid solid{};
        solid.visible = 1;
        solid.trilist = makeList({{10, 10, 50}, {40, 10, 50}, {40, 40, 50}, {10, 40, 50}}, {tri(0, 1, 2), tri(0, 2, 3)}, true);
        // The solid lives on the stack and is put at the head of the global list, so it has to be
        // unlinked again before the lambda ends.
        solid.next = solidList;
        solidList = &solid;
        ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));
        // Both objects point at these local materials, so each case changes a colour by writing to
        // the material, without touching the TIN or the solid.
        Material tinColour{}, solidColour{};
        tin.tin()->material = &tinColour;
        solid.material = &solidColour;
        struct Case {
            const char* what;
            bool overShaded, fringes;
            int tinColour, solidColour;
            std::set<int> expected;
        };
        // In the expected sets 1 is the palette's black and 0 its white. Over shading a line is
        // black unless its object is black itself, when it turns white to stay visible; the last
        // row shows that fringes take this exception away from the TIN but not from the solid.
        const Case cases[] = {
            {"hidden line: each in its own colour", false, false, 6, 9, {6, 9}},
            {"hidden line, fringes on: still their own", false, true, 6, 9, {6, 9}},
            {"over shading: black", true, false, 6, 9, {1}},
            {"over shading: a black TIN white, a black solid white", true, false, 1, 1, {0}},
            {"over shading, fringes: a black TIN black, a black solid white", true, true, 1, 1, {0, 1}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // A new recorder for each case, so the colours found come from this draw and not from
            // an earlier one.
            DrawRecorder rec(width, height);
            fringeOptions.displayFringes = c.fringes ? 1 : 0;
            tinColour.color = c.tinColour;
            solidColour.color = c.solidColour;
            EXPECT_EQ(sdiDrawHiddenLines(c.overShaded), 0);
            EXPECT_EQ(lineColours(rec), c.expected);
            EXPECT_GT(rec.count("line"), 40);
        }
        // Which object took which: with fringes on, the TIN's edges are the
        // black ones.
        {
            // Relies on the last case having left both materials at colour 1. It gave {0, 1}; with
            // the TIN made invisible just 0 is left, so the white lines were the solid's and the
            // black ones the TIN's.
            DrawRecorder rec(width, height);
            fringeOptions.displayFringes = 1;
            tin.tin()->visible = 0;
            EXPECT_EQ(sdiDrawHiddenLines(true), 0);
            EXPECT_EQ(lineColours(rec), std::set<int>{0});
            tin.tin()->visible = 1;
        }
        // The materials are destroyed before the TIN, which was declared earlier, so the TIN has
        // to let go of its pointer first.
        tin.tin()->material = nullptr;
        solidList = solid.next;
        soFreeTriList(&solid.trilist);
    });
}

TEST(HiddenLinePicture, LinesGoOverTheScanLinePictureOnlyWhenItWasCompleted) {
    runSceneWindow([](int width, int height) {
        SavedGroups saved;
        const std::int32_t mode = shadingAlgorithm;
        tnConnectShading();
        tinDisplay = TinDisplayOptions();
        tinDisplay.triangles.display = 1;
        TestTin tin("tin", 4, 4, 100.0, [](double x, double) { return 0.1 * x; });
        ASSERT_TRUE(frameSceneView(20.0, 50.0, 1.0));
        shadingAlgorithm = 2;
        struct Case {
            const char* what;
            double xScaleFactor;
            int result;
            bool lines;
        };
        // Scales that differ stop the shading pass before it draws.
        const Case cases[] = {{"completed", 1.0, 0, true}, {"stopped", 1.5, 1, false}};
        const double xScale = vwView.xScale;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            DrawRecorder rec(width, height);
            // Worked out from the saved scale each time, so the factors of successive cases do not
            // multiply. With 1.5 the x scale no longer matches the others and the pass gives up
            // with result 1.
            vwView.xScale = xScale * c.xScaleFactor;
            EXPECT_EQ(sdiRenderInMode(), c.result);
            EXPECT_EQ(rec.count("line") > 0, c.lines);
        }
        vwView.xScale = xScale;
        shadingAlgorithm = mode;
    });
}

TEST(HiddenLinePicture, AnIsoSurfaceSectionLosesInteriorEdgesButItsVectorsKeepTheirs) {
    SavedGroups saved;
    const IsoSurfaceOptions iso = isoSurfaceOptions;
    const CrossSectionOptions options = crossSectionOptions;
    RenderView view(0, 90, 1, {0, 400, 0, 300});
    view.recorder.ownCanvas();
    xsConnectShading();
    // A flat layer of 2 x 2 squares, each in two triangles, and its vectors:
    // one square in two triangles beside it.
    std::vector<Mpoint3> points;
    std::vector<TriListTriangle> tris;
    for (int j = 0; j <= 2; ++j)
        for (int i = 0; i <= 2; ++i) points.push_back({50.0 * i, 50.0 * j, 0.0});
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            // The corners of one square in a grid three points wide, going round: for i = 1 and j
            // = 1 they are 4, 5, 8 and 7. Both triangles use the diagonal from a to c, which makes
            // it an interior edge.
            const int a = j * 3 + i, b = a + 1, c = a + 4, d = a + 3;
            tris.push_back(tri(a, b, c));
            tris.push_back(tri(a, c, d));
        }
    XSectionLayer layer{};
    layer.trilist = makeList(points, tris, true);
    // Placed at x 200 to 250, clear of the layer at 0 to 100, so that a segment's position alone
    // tells which list it came from.
    layer.arrowList = makeList({{200, 0, 0}, {250, 0, 0}, {250, 50, 0}, {200, 50, 0}}, {tri(0, 1, 2), tri(0, 2, 3)}, true);
    XSection section{};
    section.layers = &layer;
    section.visible = 1;
    section.kind = 1;
    section.fromIsoSurfaces = 1;
    section.next = xsectionList;
    xsectionList = &section;
    crossSectionOptions.displayVectors = 1;
    // Pixels per world unit of this view, from the vectors' square alone.
    const double square = 200.0 + 50.0 * std::sqrt(2.0);
    struct Case {
        const char* what;
        BYTE removal;
        double layerLength;  // world units drawn of the layer
    };
    // The layer's outline is 4 x 100 = 400. Keeping each edge adds the two inner grid lines of 100
    // and four diagonals of 70.7, about 882.8 in all; an edge shared by two triangles is counted
    // once.
    const Case cases[] = {
        {"interior edges removed at the iso-surfaces' angle", 1, 400.0},
        {"every edge", 0, 400.0 + 200.0 + 4 * 50.0 * std::sqrt(2.0)},
    };
    double scale = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        isoSurfaceOptions.interiorEdgeRemoval = c.removal;
        // The layer is flat, so its neighbouring triangles meet at no angle at all and each
        // interior edge falls below this limit.
        isoSurfaceOptions.featureAngle = 10.0;
        view.recorder.clear();
        view.recorder.segments.clear();
        EXPECT_EQ(sdiDrawHiddenLines(false), 0);
        double layerInk = 0.0, arrowInk = 0.0;
        // World x 150 in canvas pixels, midway between the layer's right side at 100 and the
        // vectors' left side at 200.
        const double split = view.recorder.width * 150.0 / 400.0;
        for (const DrawnSegment& s : view.recorder.segments)
            ((s.x0 + s.x1) / 2.0 < split ? layerInk : arrowInk) += std::hypot(s.x1 - s.x0, s.y1 - s.y0);
        // Set in the first case and kept. There the vectors' check holds by construction, while
        // the layer's is a real one; in the second case both are, because the vectors must come
        // out at the same length as before.
        if (scale == 0.0) scale = arrowInk / square;
        ASSERT_GT(scale, 0.0);
        EXPECT_NEAR(arrowInk / scale, square, 1.0) << "the vectors keep every edge";
        EXPECT_NEAR(layerInk / scale, c.layerLength, 1.0);
    }
    // Unlinked before its lists are freed, so the global list never leads to a layer without them.
    xsectionList = section.next;
    soFreeTriList(&layer.trilist);
    soFreeTriList(&layer.arrowList);
    isoSurfaceOptions = iso;
    crossSectionOptions = options;
}

TEST(HiddenLinePicture, Inactive2DGridCellsFollowThe2DGridsOwnOption) {
    SavedGroups saved;
    const Grid2DDisplayOptions grid2D = grid2DDisplay;
    const Grid3DDisplayOptions grid3D = grid3DDisplay;
    MaterialZone* const zones = gd2DGrid.materialZones;
    RenderView view(0, 90, 1, {0, 400, 0, 300});
    view.recorder.ownCanvas();
    gdConnectShading();
    MaterialZone inactive{};
    inactive.visible = 1;
    inactive.triangles = makeList({{50, 50, 0}, {150, 50, 0}, {150, 150, 0}}, {tri(0, 1, 2)}, true);
    gd2DGrid.materialZones = &inactive;
    grid2DDisplay.cells.display = 1;
    struct Case {
        BYTE own, other;
        bool drawn;
    };
    // The first two rows decide the matter, since there the two options differ: code that went by
    // the 3D grid's option would fail both. The last two would pass with either option.
    const Case cases[] = {{1, 0, true}, {0, 1, false}, {1, 1, true}, {0, 0, false}};
    for (const Case& c : cases) {
        grid2DDisplay.inactiveCells.display = c.own;
        // The colour is set for the 2D grid alone, so finding 7 among the lines also shows whose
        // settings were used to draw them.
        grid2DDisplay.inactiveCells.color = 7;
        grid3DDisplay.inactiveCells.display = c.other;
        view.recorder.clear();
        EXPECT_EQ(sdiDrawHiddenLines(false), 0);
        EXPECT_EQ(view.recorder.count("line") > 0, c.drawn) << int(c.own) << " " << int(c.other);
        if (c.drawn) {
            EXPECT_EQ(lineColours(view.recorder), std::set<int>{7});
        }
    }
    gd2DGrid.materialZones = zones;
    soFreeTriList(&inactive.triangles);
    grid2DDisplay = grid2D;
    grid3DDisplay = grid3D;
}

// The 3D mesh's shell, the 3D grid's shell and the current pathlines
// through the groups their subsystems register: each a level segment of
// its own on the left of the view, and a 2D scatter set's symbol on the
// right. The "Hidden line" picture draws all four, each in its colour
// (pathlines black); over a shaded picture the shells and the pathlines
// were drawn by the shading and only the symbol's edges come again.
TEST(HiddenLinePicture, ShellsPathlinesAndSymbolsThroughTheirOwnGroups) {
    SavedGroups saved;
    const Mesh3DDisplayOptions meshOptions = mesh3DDisplay;
    const Grid3DDisplayOptions gridOptions = grid3DDisplay;
    TriList* const keptMeshShell = me3DMesh.shellList;
    GridCell** const keptCells = gd3DGrid.cells;
    void* const keptGridShell = gd3DGrid.shellDisplay;
    ParticleSet* const keptSet = ptCurrentSet;
    const BYTE keptParticles = ptDisplayParticles;
    RenderView view(0, 90, 1, {0, 400, 0, 300});
    view.recorder.ownCanvas();
    mdConnectShading();
    gdConnectShading();
    ptConnectShading();
    scConnectShading();
    // A list with one triangle whose second and third corners coincide, which leaves a single
    // segment from x 20 to 120. Each caller takes its own height, so the three segments do not
    // cover each other.
    auto level = [](double y) { return makeList({{20, y, 0}, {120, y, 0}}, {tri(0, 1, 1, 4)}); };
    TriList* meshShell = level(40);
    TriList* gridShell = level(120);
    TriList* paths = level(200);
    me3DMesh.shellList = meshShell;
    mesh3DDisplay.meshShell.display = 1;
    mesh3DDisplay.meshShell.color = 11;
    GridCell cell{};
    GridCell* table[1] = {&cell};
    gd3DGrid.cells = table;
    gd3DGrid.shellDisplay = gridShell;
    grid3DDisplay.gridShell.display = 1;
    grid3DDisplay.gridShell.color = 12;
    ParticleSet set{};
    set.trilist = paths;
    set.colorMode = 1;
    // Colour 7 is in neither expected set: the pathlines come out in black, 1, in spite of their
    // own line style.
    set.lineStyle.color = 7;
    ptCurrentSet = &set;
    ptDisplayParticles = 1;
    const OneScatterPoint point(300.0, 150.0, 0.0, 4, 12);
    // World x 200 is the middle of the canvas.
    const double split = view.recorder.width / 2.0;
    struct Case {
        bool overShaded;
        std::set<int> colours;
        bool leftDrawn;
    };
    // In the first case 11 is the mesh shell, 12 the grid shell, 1 the pathlines and 4 the symbol.
    // Over a shaded picture the symbol's edges turn black, so there 1 stands for the symbol and
    // the left half must be empty.
    const Case cases[] = {{false, {11, 12, 1, 4}, true}, {true, {1}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overShaded ? "over a shaded picture" : "hidden line");
        view.recorder.clear();
        EXPECT_EQ(sdiDrawHiddenLines(c.overShaded), 0);
        int left = 0, right = 0;
        // Sorts by midpoint: the three segments have theirs at world x 70 and the symbol sits
        // around 300, on either side of the split at 200.
        for (const DrawnSegment& s : view.recorder.segments) ++((s.x0 + s.x1) / 2.0 < split ? left : right);
        EXPECT_EQ(left > 0, c.leftDrawn);
        EXPECT_GT(right, 0) << "the symbol's edges";
        EXPECT_EQ(lineColours(view.recorder), c.colours);
    }
    me3DMesh.shellList = keptMeshShell;
    gd3DGrid.cells = keptCells;
    gd3DGrid.shellDisplay = keptGridShell;
    ptCurrentSet = keptSet;
    ptDisplayParticles = keptParticles;
    mesh3DDisplay = meshOptions;
    grid3DDisplay = gridOptions;
    // Freed once the globals point at their former lists again. The loop variable is a copy, so
    // the three named pointers are not to be used after this.
    for (TriList* l : {meshShell, gridShell, paths}) soFreeTriList(&l);
}

namespace {

// Forty triangles in a row across the canvas, one store each; says where
// the pass stopped storing.
void manyTriangles(SdHiddenLinePass* pass) {
    for (int i = 0; i < 40; ++i) {
        // Each triangle is 8 wide and they start 9 apart, so they neither touch nor hide one
        // another; the last runs from 356 to 364 and still fits the canvas of 400.
        const double x = 5.0 + 9.0 * i;
        ShadeVertex t[3] = {{x, 20, 0.5, 1}, {x + 8, 20, 0.5, 1}, {x, 60, 0.5, 1}};
        sdiStoreHiddenLineTriangle(*pass, t, 7, 3);
        // The loop goes on storing after a failure on purpose, so that the pass has to refuse the
        // rest itself. The test for a negative value keeps the first failing index from being
        // overwritten.
        if (pass->failed && gStoredBeforeFailing < 0) gStoredBeforeFailing = i;
    }
}

}  // namespace

TEST(HiddenLinePicture, AfterAFailedStoreNothingMoreIsStoredAndWhatIsHeldIsDrawn) {
    SavedGroups saved;
    DrawRecorder rec(400, 100);
    rec.ownCanvas();
    // The census says one: the pass grows its tables as the triangles come.
    sdSceneGroups[SD_GROUP_TINS].count = standInCount<0>;
    sdSceneGroups[SD_GROUP_TINS].hiddenLines = manyTriangles;
    zuvtest::MessageLog log;
    bool sawAStoreFail = false;
    // Moves the failure on by one allocation per round, so that it falls on the set-up, on the
    // first store and on later growth of the tables in turn.
    for (long fail = 0; fail < 60; ++fail) {
        rec.clear();
        rec.segments.clear();
        log.clear();
        gStoredBeforeFailing = -1;
        utFailAllocationAfter(fail);
        EXPECT_EQ(sdiDrawHiddenLines(false), 0);
        // Switches the failures off again before the checks, so that they cannot strike anything
        // outside the draw.
        utFailAllocationAfter(-1);
        // The failure fell outside the stores in this round, or was never reached, so there is no
        // cut-off point to check.
        if (gStoredBeforeFailing < 0) continue;
        sawAStoreFail = true;
        SCOPED_TRACE(fail);
        // One message, although the group goes on offering triangles after the failure: the
        // refused stores must not each report again.
        ASSERT_EQ(log.all().size(), 1u);
        EXPECT_NE(log.all()[0].second.find("hlStorePoly"), std::string::npos) << log.all()[0].second;
        // The triangles before the failing one are drawn, none after it.
        double right = 0.0;
        for (const DrawnSegment& s : rec.segments) right = std::max({right, s.x0, s.x1});
        if (gStoredBeforeFailing == 0) {
            EXPECT_EQ(rec.segments.size(), 0u);
            continue;
        }
        EXPECT_GT(rec.segments.size(), 0u);
        // The right end of the last triangle stored. If number 3 fails, number 2 ends at 5 + 18 +
        // 8 = 31, while number 3 would have begun at 32, so any line from it goes past the limit.
        EXPECT_LE(right, 5.0 + 9.0 * (gStoredBeforeFailing - 1) + 8.0 + 1e-9);
    }
    // Without this the test would pass if each round had been skipped above.
    EXPECT_TRUE(sawAStoreFail);
}

TEST(HiddenLinePicture, TheCrossingTinsAgreeWithMesasDepthBuffer) {
    runSceneWindow([](int width, int height) {
        zuvtest::MesaReference gl(width, height);
        if (!gl.unavailable().empty()) GTEST_SKIP() << "no Mesa reference: " << gl.unavailable();
        SavedGroups saved;
        tnConnectShading();
        tinDisplay = TinDisplayOptions();
        tinDisplay.triangles.display = 1;
        TestTin level("level", 10, 10, 100.0);
        // Height 0 lies at x = 50, halfway across, so the slope is below that height on one side
        // and above it on the other, and which TIN is in front changes within the picture.
        TestTin slope("slope", 10, 10, 100.0, [](double x, double) { return x - 50.0; });
        struct Case {
            const char* what;
            double theta, alpha;
        };
        // Oblique views: from straight above, each TIN's outline runs on
        // the screen exactly along the other's, at another depth, and a
        // depth test at pixel centres cannot tell which of two coincident
        // lines a piece is.
        const Case cases[] = {{"oblique", 30.0, 35.0}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            ASSERT_TRUE(frameSceneView(c.theta, c.alpha, 1.0));
            SdShadePass pass;
            // Set to the same canvas size as the recorder and the Mesa buffer, so the polygons and
            // the pieces can be compared pixel for pixel.
            sdiSetUpPass(&pass, 0, width, height);
            std::vector<zuvtest::DepthPolygon> polygons;
            for (TestTin* t : {&level, &slope})
                for (const TinTriangle* tr = t->tin()->triangles.first; tr; tr = tr->next) {
                    ShadeVertex s[3];
                    sdiProjectTinTriangle(pass, tr, s);
                    zuvtest::DepthPolygon p;
                    // Pixels become fractions here because holdAgainstDepthBuffer multiplies by
                    // the width and height again. The depth stays in 0..1; it is the pieces'
                    // depths that are divided by 4095 there.
                    for (const ShadeVertex& v : s) p.points.push_back(ClipVertex{v.x / width, v.y / height, v.z, 1.0});
                    polygons.push_back(p);
                }
            DrawRecorder rec(width, height);
            // Has to exist before the draw, since pieces are caught while it lives, and there may
            // be just one at a time because the callback reaches it through a single static
            // pointer.
            zuvtest::PieceLog pieces;
            EXPECT_EQ(sdiDrawHiddenLines(false), 0);
            const zuvtest::DepthAgreement a = zuvtest::holdAgainstDepthBuffer(gl, width, height, polygons, pieces.pieces());
            // Guards the next check: agreedShare gives 1.0 when there is no length at all, so a
            // log that caught nothing would otherwise count as full agreement.
            EXPECT_GT(a.total, 1000.0);
            // The share is by length, not by number of pieces, so a few short pieces at an outline
            // weigh little. The check after it allows no disagreement at all away from a step,
            // however short the piece.
            EXPECT_GE(a.agreedShare(), 0.99) << a.agreed << " of " << a.total;
            EXPECT_EQ(a.farFromAStep, 0) << a.firstFar;
        }
    });
}

}  // namespace hidden_line_picture_test
