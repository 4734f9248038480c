// The master display routine: the fixed order of the pass, the TIN items
// and their conditions, the interrupt by Escape, the DXF layers and the end
// of an export, completed or stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/datasets/material.h"
#include "work/display/contour/contour.h"
#include "data/display/contour_options.h"
#include "data/geology/borehole_options.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_commands.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/map/dxf/dxf.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "data/geology/solids/solid.h"
#include "data/map/feature_display_options.h"
#include "data/map/coverage/coverage.h"
#include "ui/map/coverage/map_menus.h"
#include "work/geology/solids/builders.h"
#include "ui/geology/solids/builder_commands.h"
#include "data/geology/sections/xsection.h"
#include "render/style/draw_calls_extra.h"
#include "render/scene/legend_options.h"
#include "render/scene/legends.h"
#include "ui/common/item_draw.h"
#include "render/scene/scene.h"
#include "render/scene/scene_hooks.h"
#include "render/view/view.h"
#include "ui/mesh/display/mesh_scene.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/tin_selection.h"
#include "data/tin/tin_options.h"
#include "tin_builder.h"
#include "toolkit/services/messages.h"
#include "text_file.h"
#include "view_fixture.h"
#include "support/scratch.h"
#include "toolkit/drawing/draw.h"
#include "support/tool_run.h"

namespace {

// The log of one test's steps in the order they ran. A noted step is stored as its name, "@" and
// the layer current at that moment; "clear" and "flush" are pushed bare by the fixture's hooks.
// Tests that don't care about the layer therefore compare by prefix, with rfind(name, 0) == 0.
std::vector<std::string> calls;
// Texts handed to the message presenter, so a test can count what the user would have been told.
std::vector<std::string> shown;
// With a recorder named, each noted call keeps how many segments had been
// drawn by then, so that what is drawn between two calls can be told.
const DrawRecorder* segmentsOf = nullptr;
// Keyed by the index of the noted call in calls. Entries appear just for steps that went through
// note() while segmentsOf was set, so the index of a bare "clear" or "flush" has no entry of its
// own.
std::map<std::size_t, std::size_t> segmentsAt;
std::map<std::size_t, std::size_t> recordedAt;  // the recorder's calls by then

// The layer name is read at the time of the call, so the log shows which layer the scene had made
// current when it reached this step. The entry is pushed first, which is why its index is size() -
// 1.
void note(const char* what) {
    calls.push_back(std::string(what) + "@" + dpCurrentLayerName());
    if (segmentsOf) {
        segmentsAt[calls.size() - 1] = segmentsOf->segments.size();
        recordedAt[calls.size() - 1] = segmentsOf->calls.size();
    }
}

void recordMessage(int, const char* text) { shown.emplace_back(text ? text : ""); }

// A selected vertex, so that the pass has a marker to draw; its figures are
// noted as one step where they are drawn.
struct MarkedVertex {
    // The selection is handed this member's address, so the object has to outlive its place in the
    // selection.
    TinVertex vertex{};
    MarkedVertex() {
        // Selecting the vertex is what gives the marker step something to draw; the hook below
        // turns that drawing into a log entry. One marker may call the hook several times, so a
        // call directly after another "markers" entry is dropped and the log keeps a single step.
        seInsertVertexIntoSelectedVertices(&vertex, 0);
        seMarkerRecorder = [](const Mpoint2*, int) {
            if (calls.empty() || calls.back().rfind("markers", 0) != 0) note("markers");
        };
    }
    // The hook goes first, so nothing done while clearing can add to the log. The selection is
    // emptied in the body because the vertex member is destroyed right after it.
    ~MarkedVertex() {
        seMarkerRecorder = nullptr;
        seClearSelectedVertices(1);
    }
    // A copy's destructor would remove the shared hook and empty the selection while the original
    // still relies on both.
    MarkedVertex(const MarkedVertex&) = delete;
    MarkedVertex& operator=(const MarkedVertex&) = delete;
};

// Saves and restores the globals the scene reads, with a recorder in the
// drawing layer's place and a plan view of 0..100 x 0..75 on 800 x 600.
class SceneDrawing : public ::testing::Test {
protected:
    // The initializers take their copies of the display options before the body changes them. The
    // view maps 100 units to 800 pixels, so one unit is 8 pixels; the position checks in the tests
    // below build on that.
    SceneDrawing()
        : view(0.0, 90.0, 1.0, ViewWindow{0.0, 100.0, 0.0, 75.0}), savedTin(tinDisplay), savedTriad(triadStyle),
          savedContours(contourOptions) {
        calls.clear();
        shown.clear();
        segmentsAt.clear();
        recordedAt.clear();
        // A pointer set by an earlier test leads to that test's recorder, which died with its
        // fixture, so it is dropped before any step is noted.
        segmentsOf = nullptr;
        extra.clearCanvas = [] { calls.push_back("clear"); };
        extra.flush = [] { calls.push_back("flush"); };
        rdExtraDrawRecorder = &extra;
        gnSetMessagePresenter(recordMessage);
        // Triad and vertices start switched off, so a test sees just the items it turns on itself
        // and can expect exact counts of lines and markers.
        triadStyle.display = 0;
        tinDisplay = TinDisplayOptions();
        tinDisplay.displayVertices = 0;
        // The tests overwrite entries of the two global registries, so both tables are copied
        // whole and put back by the destructor.
        std::copy(std::begin(dpSceneDrawers), std::end(dpSceneDrawers), savedDrawers);
        std::copy(std::begin(dpSymbolLegends), std::end(dpSymbolLegends), savedLegends);
    }
    ~SceneDrawing() override {
        // The hook points into this object's own extra member, so it must be gone before the
        // fixture's members are destroyed.
        rdExtraDrawRecorder = nullptr;
        std::copy(std::begin(savedDrawers), std::end(savedDrawers), dpSceneDrawers);
        std::copy(std::begin(savedLegends), std::end(savedLegends), dpSymbolLegends);
        tinDisplay = savedTin;
        triadStyle = savedTriad;
        contourOptions = savedContours;
        // An ASSERT that fails leaves the test body at once, possibly with an export still open.
        // Lowering the flag and ending the export here keeps the next test from drawing into that
        // file.
        dxExporting = 0;
        dxEndExport();
        gnSetMessagePresenter(nullptr);
    }

    RenderView view;
    RdExtraDrawRecorder extra;
    TinDisplayOptions savedTin;
    DisplayStyle savedTriad;
    ContourOptions savedContours;
    DpSceneDrawer savedDrawers[DP_SLOT_COUNT];
    DpSymbolLegend savedLegends[DP_SYMBOL_LEGEND_COUNT];
    zuvtest::ScratchDir scratch;

    // A file of the test's own folder: tests run in parallel never share one.
    std::string tempPath(const char* name) const { return scratch.file(name); }
};

// A fresh map of one level arc from (30, 60) to (60, 60) and one point at
// (40, 30), with arcs and points shown (points as symbols in colour 17); a
// map an earlier program run left goes first. False when a record could
// not be had.
bool makeLevelArcAndPoint() {
    // The old map is freed before the feature data is set up anew, so the function may be called
    // whatever an earlier test left behind. It overwrites featureDisplayOptions, which the fixture
    // does not save: callers keep a copy and restore it, and free the map themselves.
    feFreeAllCoverages();
    feFreeFeatureData();
    feInitCoverages();
    feInitFeatureData();
    featureDisplayOptions.displayArc = 1;
    featureDisplayOptions.displayPoint = 1;
    featureDisplayOptions.displayPoly = 0;
    featureDisplayOptions.displayId = 0;
    // Colour 17 is the mark by which the order test finds the point's symbol among the recorded
    // calls, so the two numbers must stay the same.
    dpSetDisplayStyle(&featureDisplayOptions.points[fsPlain], dsSymbol, 17, 0, 6, 0);
    featureDisplayOptions.points[fsPlain].display = 1;
    FeaturePoint* ends[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        feNewFeaturePoint(currentCoverage, &ends[i], 'n');
        if (!ends[i]) return false;
        // The loop gives x = 30 for the first node and 30 + 30 = 60 for the second, both at y =
        // 60.
        ends[i]->x = 30 + 30 * i, ends[i]->y = 60;
    }
    FeatureArc* flat = nullptr;
    feNewFeatureArc(currentCoverage, &flat);
    if (!flat) return false;
    // The arc gets its two end nodes before it is linked, since the link call receives nothing but
    // the arc.
    flat->beginNode = ends[0], flat->endNode = ends[1];
    feLinkArcToNodes(flat);
    FeaturePoint* spring = nullptr;
    feNewFeaturePoint(currentCoverage, &spring, 'p');
    if (!spring) return false;
    spring->x = 40, spring->y = 30;
    return true;
}

}  // namespace

// With nothing to show, the marker step still runs and comes last before the flush. The size check
// guards the index size() - 2, and the prefix test ignores the layer name behind "markers".
TEST_F(SceneDrawing, AnEmptySceneClearsTheWindowDrawsNoItemAndFlushes) {
    const MarkedVertex marked;
    EXPECT_EQ(dpDrawScene(), 0);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), "clear");
    EXPECT_EQ(calls[calls.size() - 2].rfind("markers", 0), 0u);
    EXPECT_EQ(calls.back(), "flush");
    EXPECT_EQ(view.recorder.count("line"), 0);
}

namespace {

// Stand-in drawers for every slot of the registry: each notes its slot,
// stops the pass at the slot chosen, and counts the steps after the pass.
int stopAtSlot = -1;
std::vector<int> slotsDrawn;
int afterPasses = 0;

// A drawer is passed the pass but not its own slot, so the slot number is built in as a template
// argument, giving one function per slot. The slot is recorded before the result is returned, so a
// stopping slot counts as drawn; returning false is what stops the pass.
template <int Slot>
bool standInDrawer(DpScenePass*) {
    slotsDrawn.push_back(Slot);
    note(Slot == DP_SLOT_SELECTION_MARKERS ? "markers" : Slot == DP_SLOT_PLOTS ? "plots" : "slot");
    return Slot != stopAtSlot;
}

// The fold expression assigns one entry per number in the sequence. The first member, the test for
// something to draw, stays null, and such a slot is drawn without a condition. The third is run at
// the end of the pass and just counts.
template <int... Slots>
void fillWithStandIns(std::integer_sequence<int, Slots...>) {
    ((dpSceneDrawers[Slots] = DpSceneDrawer{nullptr, standInDrawer<Slots>, [] { ++afterPasses; }}), ...);
}

}  // namespace

// Runs the pass three times: whole, stopped at the boreholes and stopped at the plots. A stopped
// pass returns 1 and skips the later slots, the triad and the last flush, yet the closing function
// of all slots still runs, so a slot can rely on it for tidying up.
TEST_F(SceneDrawing, TheSlotsAreDrawnInTheirOrderUntilOneIsStopped) {
    fillWithStandIns(std::make_integer_sequence<int, DP_SLOT_COUNT>());
    triadStyle.display = 1;  // the core's own overlay between the plots and the markers
    segmentsOf = &view.recorder;
    for (int stop : {-1, static_cast<int>(DP_SLOT_BOREHOLES), static_cast<int>(DP_SLOT_PLOTS)}) {
        stopAtSlot = stop;
        slotsDrawn.clear();
        calls.clear();
        afterPasses = 0;
        // Without this the triad lines of the first, whole run would still be counted in the
        // stopped runs, which expect none.
        view.recorder.clear();
        EXPECT_EQ(dpDrawScene(), stop < 0 ? 0 : 1) << stop;
        std::vector<int> expected;
        // The stopping slot itself belongs to the list, hence s <= stop: a stop at slot 4 would
        // expect 0, 1, 2, 3, 4.
        for (int s = 0; s < DP_SLOT_COUNT && (stop < 0 || s <= stop); ++s) expected.push_back(s);
        EXPECT_EQ(slotsDrawn, expected) << stop;
        EXPECT_EQ(afterPasses, DP_SLOT_COUNT) << "every slot hears of the end of the pass, stopped or not";
        const bool whole = stop < 0;
        EXPECT_EQ(calls.back() == "flush", whole) << stop;
        if (whole) {
            // The plots, the triad (drawn and flushed), the markers, the
            // flush of the pass.
            const std::size_t plots = static_cast<std::size_t>(
                std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("plots", 0) == 0; }) -
                calls.begin());
            // Four entries from the plots onward: plots at +0, the triad's flush at +1, the
            // markers at +2 and the final flush at +3.
            ASSERT_EQ(calls.size(), plots + 4) << ::testing::PrintToString(calls);
            EXPECT_EQ(calls[plots + 1], "flush");
            EXPECT_EQ(calls[plots + 2].rfind("markers", 0), 0u);
            // The flush at plots + 1 is pushed without note() and has no recorded count, so the
            // count at the markers is compared with the one at the plots. A rise between them can
            // come only from the triad.
            EXPECT_GT(recordedAt[plots + 2], recordedAt[plots]) << "the triad comes between";
        } else {
            EXPECT_EQ(view.recorder.count("line"), 0) << "a stopped pass draws no triad";
        }
    }
    // The fixture restores the registry but not this global, so it is set back by hand.
    stopAtSlot = -1;
}

// A slot whose condition says there is something to draw, but which has no drawer, is reported on
// stderr and the pass goes on to return 0. A slot left wholly empty has no such condition and
// stays silent.
TEST_F(SceneDrawing, ASlotWithSomethingToDrawButNoDrawerIsNamedOnceAndAnEmptySlotSaysNothing) {
    dpSceneDrawers[DP_SLOT_PLOTS] = DpSceneDrawer{[] { return true; }, nullptr, nullptr};
    dpSceneDrawers[DP_SLOT_IMAGE_VIEWPORT] = DpSceneDrawer();
    dpSymbolLegends[DP_LEGEND_MT3D] = DpSymbolLegend{[] { return true; }, nullptr, nullptr, nullptr};
    // As at a program's start: nothing named yet in this run.
    dpForgetEmptyDrawerNotes();
    // Both passes run inside one capture, so a count of 1 shows that the second pass did not
    // repeat the note.
    testing::internal::CaptureStderr();
    EXPECT_EQ(dpDrawScene(), 0);
    EXPECT_EQ(dpDrawScene(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(said, "scene: plots is not connected yet"), 1) << said;
    EXPECT_EQ(occurrences(said, "scene: MT3D symbols is not connected yet"), 1) << said;
    EXPECT_EQ(said.find("image"), std::string::npos) << said;
}

// Puts one object of many kinds into the scene and checks the order in two ways: steps that reach
// a hook are compared as an exact list, and the rest are located by position or colour among the
// recorder's calls.
TEST_F(SceneDrawing, ThePassWalksTheObjectsInItsFixedOrder) {
    TestTin tin("a", 2, 2, 50.0);
    tinDisplay.displayContours = 1;
    tinDisplay.triangles.display = 1;
    tinDisplay.boundary.display = 1;
    tinDisplay.circumcircles.display = 1;
    tinDisplay.thiessenPolygons.display = 1;
    tinDisplay.displayVertices = 1;
    tinDisplay.vertexNumbers.display = 1;
    ContourLabel label{nullptr, 10, 10, 0, 1};
    tin.tin()->contourLabels = &label;
    // A hole shown by its name alone; the labels and the name are seen as text.
    const BoreholeDisplayOptions savedBoreholes = boreholeDisplay;
    // The default options are changed so that the hole's name is its one visible part; the name
    // then stands for the whole borehole step in the log.
    boreholeDisplay = BoreholeDisplayOptions();
    boreholeDisplay.displayStratigraphy = 0;
    boreholeDisplay.holeNames.display = 1;
    Borehole* well = nullptr;
    ASSERT_TRUE(bhNewBorehole(&boreholeList, &well));
    std::snprintf(well->name, sizeof well->name, "well");
    ASSERT_TRUE(bhNewInterface(&well->contacts, well));
    // Text is told apart by content: the hole is named "well", and any other string counts as a
    // label. A further text reaching this hook would add an entry and break the exact comparison
    // below.
    extra.styledText = [](const char* text, int, int, const DisplayStyle*, int) {
        note(std::string(text) == "well" ? "boreholes" : "labels");
    };
    // The solid gets nothing but a name, and the expected list holds no step for it.
    Solid* rock = soNewSolid();
    soSetSolidName(rock, "rock");
    // A section of one piece: a cube's triangles, drawn as filled polygons.
    const double origin[3] = {60, 40, 0}, a[3] = {5, 0, 0}, b[3] = {0, 5, 0}, c[3] = {0, 0, 5};
    XSection* section = xsNewXSection();
    ASSERT_NE(section, nullptr);
    section->layers = xsNewXLayer(nullptr);
    ASSERT_NE(section->layers, nullptr);
    section->layers->trilist = spMakeCubeTriList(origin, a, b, c);
    ASSERT_NE(section->layers->trilist, nullptr);
    // A drawing of one slanted line, drawn between the sections and the map.
    const std::string dxfPath = tempPath("zuv_scene_order.dxf");
    {
        std::ofstream out(dxfPath);
        // DXF alternates group codes and values: 8 is the layer, 10 and 20 the start, 11 and 21
        // the end. This is a line on ROADS from (10, 10) to (20, 20), and its end is searched for
        // below.
        out << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nROADS\n10\n10\n20\n10\n11\n20\n21\n20\n0\nENDSEC\n0\nEOF\n";
    }
    ASSERT_TRUE(dxReadDXFFile(dxfPath.c_str()));
    // The drawing is held in memory once read, so the file can go; dxFreeDXFData drops the data at
    // the end.
    std::filesystem::remove(dxfPath);
    // A map of one level arc and one point, drawn after the drawing; a map
    // an earlier program run left goes first.
    const FeatureDisplayOptions savedFeatures = featureDisplayOptions;
    ASSERT_TRUE(makeLevelArcAndPoint());
    segmentsOf = &view.recorder;
    dpSceneDrawers[DP_SLOT_PLOTS].shown = [] { return true; };
    // Returning true lets the pass continue to the markers and the flush. The entry also serves as
    // the upper bound for the searches below.
    dpSceneDrawers[DP_SLOT_PLOTS].draw = [](DpScenePass*) {
        note("plots");
        return true;
    };
    const MarkedVertex marked;

    DrawRecorder& r = view.recorder;
    ASSERT_EQ(dpDrawScene(), 0);
    const std::vector<std::string> expected = {
        "clear",
        "boreholes@zuv_boreholes",
        "labels@zuv_tin_a_clabels",
        "plots@zuv_plots",
        "markers@zuv_plot_axes",
        "flush",
    };
    // The markers carry whatever layer is current when they are drawn, here the plot axes' layer,
    // so a change to the layer set before them shows up here too.
    EXPECT_EQ(calls, expected);
    // Between the TIN and the plots: the section's faces, then the drawing's
    // line, then the arc, each found by where it ends on the screen, then the
    // point.
    const long plotsAt = static_cast<long>(recordedAt[3]);
    // Projects the world point to the screen and walks backwards from the plots to the last call
    // of that kind at that position, within a millionth of a pixel. It returns the call's index,
    // or -1 when there is none; the index is signed for that reason.
    const auto lastAt = [&](const char* op, double x, double y, double z) {
        double sx = 0.0, sy = 0.0;
        vwWorldToScreen(x, y, z, &sx, &sy);
        for (long i = plotsAt; i-- > 0;) {
            const DrawnCall& c = r.calls[static_cast<std::size_t>(i)];
            if (c.op == op && std::abs(c.a - sx) < 1e-6 && std::abs(c.b - sy) < 1e-6) return i;
        }
        return -1L;
    };
    const long faces = lastAt("line", 60, 40, 0);
    const long drawing = lastAt("line", 20, 20, 0);
    const long arc = lastAt("line", 60, 60, 0);
    long point = -1;  // the point's symbol, in its colour
    for (long i = plotsAt; i-- > 0 && point < 0;)
        if (r.calls[static_cast<std::size_t>(i)].op == "color" && r.calls[static_cast<std::size_t>(i)].n == 17) point = i;
    // This check carries the three after it: a missing item has index -1, which would pass as
    // "earlier". Once faces is at least 0, the rising chain also proves that the drawing, the arc
    // and the point were found.
    EXPECT_GE(faces, 0);
    EXPECT_LT(faces, drawing);
    EXPECT_LT(drawing, arc);
    EXPECT_LT(arc, point);
    // Map, sections, drawing, solids and boreholes are global lists, and the fixture does not
    // clear them. Left in place they would appear in the scenes of later tests.
    feFreeAllCoverages();
    feFreeFeatureData();
    featureDisplayOptions = savedFeatures;
    xsDeleteAllXSections();
    dxFreeDXFData();
    soDeleteAllSolids();
    EXPECT_GT(r.count("line"), 0);
    bhDeleteAllBoreholes();
    boreholeDisplay = savedBoreholes;
}

TEST_F(SceneDrawing, TheTinItemsComeInTheirOrderOnTheirLayers) {
    TestTin tin("new tin", 2, 2, 50.0);
    tinDisplay.triangles.display = 1;
    tinDisplay.boundary.display = 1;
    tinDisplay.thiessenPolygons.display = 1;
    tinDisplay.displayVertices = 1;
    // The layers go to the DXF export, open or not; an open export keeps them.
    const std::string path = tempPath("zuv_scene_layers.dxf");
    // Opening the file and raising dxExporting are separate steps, and the pass needs both to
    // write. On its way out the pass closes the file and lowers the flag, so the file can be read
    // straight afterwards.
    ASSERT_EQ(dxiOpenExport(path.c_str()), 1);
    dxExporting = 1;
    ASSERT_EQ(dpDrawScene(), 0);
    EXPECT_FALSE(dxExportOpen());
    EXPECT_EQ(dxExporting, 0);
    const std::string dxf = readTextFile(path);
    const std::size_t triangles = dxf.find("zuv_tin_new_tin_triangles");
    const std::size_t boundary = dxf.find("zuv_tin_new_tin_boundary");
    const std::size_t nodes = dxf.find("zuv_tin_new_tin_nodes");
    ASSERT_NE(triangles, std::string::npos);
    ASSERT_NE(boundary, std::string::npos);
    ASSERT_NE(nodes, std::string::npos);
    // The positions are those of the first mention of each layer in the file, so their order is
    // the order in which the items were written.
    EXPECT_LT(triangles, boundary);
    EXPECT_LT(boundary, nodes);
    // A grid of 2 x 2 cells has 2 x 2 x 2 = 8 triangles and 3 x 3 = 9 vertices, and 4 sides of 2
    // edges make the 8 hull lines. The line breaks in the search keep POINT and LINE from matching
    // inside longer names. The Thiessen polygons are on as well, but add no LINE entity.
    EXPECT_EQ(occurrences(dxf, "3DFACE"), 8);
    EXPECT_EQ(occurrences(dxf, "\nPOINT\n"), 9);
    EXPECT_EQ(occurrences(dxf, "\nLINE\n"), 8) << "the eight hull edges";
    EXPECT_TRUE(dxf.ends_with("  0\nENDSEC\n  0\nEOF\n")) << "the file is ended";
    std::filesystem::remove(path);
}

// A map of an arc, a point and a polygon's arcs, with an imported drawing
// of two layers and a block whose layer-0 line takes its insert's layer:
// written as DXF, every kind on its own layer and the drawing on its own
// layers, as an independent DXF library reads the file back.
TEST_F(SceneDrawing, TheMapAndAnImportedDrawingExportOnLayersOfTheirOwn) {
    // Leaves before any global has been changed, so nothing needs undoing when the Python module
    // is absent.
    if (!zuvtest::requirePythonModule("ezdxf", "python3-ezdxf")) return;
    const std::string drawing = tempPath("overlay.dxf");
    {
        std::ofstream out(drawing);
        // The expected counts come from this text: two lines on WALLS, an open polyline of three
        // vertices and so two segments on "Pipes-2 east", and one INSERT on GREEN of the block
        // MARK, whose line is on layer 0.
        out << "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n  2\nMARK\n 10\n0\n 20\n0\n 30\n0\n"
               "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n  0\nENDBLK\n  0\nENDSEC\n"
               "  0\nSECTION\n  2\nENTITIES\n"
               "  0\nLINE\n  8\nWALLS\n 10\n10\n 20\n10\n 11\n20\n 21\n20\n"
               "  0\nLINE\n  8\nWALLS\n 10\n10\n 20\n20\n 11\n20\n 21\n10\n"
               "  0\nLWPOLYLINE\n  8\nPipes-2 east\n 90\n3\n 70\n0\n 10\n0\n 20\n0\n 10\n5\n 20\n0\n 10\n5\n 20\n5\n"
               "  0\nINSERT\n  8\nGREEN\n  2\nMARK\n 10\n50\n 20\n50\n"
               "  0\nENDSEC\n  0\nEOF\n";
    }
    ASSERT_TRUE(dxReadDXFFile(drawing.c_str()));
    const FeatureDisplayOptions savedFeatures = featureDisplayOptions;
    ASSERT_TRUE(makeLevelArcAndPoint());

    const std::string path = tempPath("zuv_scene_map.dxf");
    ASSERT_EQ(dxiOpenExport(path.c_str()), 1);
    dxExporting = 1;
    ASSERT_EQ(dpDrawScene(), 0);
    // Counts the model space entities by layer and prints one "name count" pair per line. With -c,
    // Python puts the path that follows the script into sys.argv[1].
    const char* counter =
        "import sys, ezdxf\n"
        "counts = {}\n"
        "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
        "    counts[e.dxf.layer] = counts.get(e.dxf.layer, 0) + 1\n"
        "for k in sorted(counts): print(k, counts[k])\n";
    const zuvtest::ToolRun run = zuvtest::runToolArgv({zuvtest::kPython, "-c", counter, path}, scratch.path().string());
    ASSERT_EQ(run.status, 0) << run.errors;
    std::map<std::string, int> layers;
    // Reading by >> splits at blanks, so it depends on layer names without any; the exported names
    // have underscores in their place.
    std::istringstream in(run.output);
    std::string name;
    int n = 0;
    while (in >> name >> n) layers[name] = n;
    // count() is used where a layer must be absent, because operator[] would insert the name it is
    // asked for.
    EXPECT_EQ(layers.count("zuv_isosurf"), 0u) << run.output;
    EXPECT_EQ(layers["zuv_map_arcs"], 1) << run.output;
    EXPECT_GE(layers["zuv_map_points"], 1) << run.output;
    EXPECT_EQ(layers["WALLS"], 2) << run.output;
    // The polyline arrives as one entity per segment. In an imported layer name the blank becomes
    // an underscore while the dash stays; in a TIN's name both are replaced, as the next test
    // shows.
    EXPECT_EQ(layers["Pipes-2_east"], 2) << run.output;
    EXPECT_EQ(layers["GREEN"], 1) << run.output;
    // A layer "0" here would mean that the block's line kept its own layer instead of taking GREEN
    // from its insert.
    EXPECT_EQ(layers.count("0"), 0u) << run.output;
    feFreeAllCoverages();
    feFreeFeatureData();
    featureDisplayOptions = savedFeatures;
    dxFreeDXFData();
}

TEST_F(SceneDrawing, ATinNamedWithBlanksAndDashesExportsOnAnUnderscoredLayer) {
    TestTin tin("a b-c", 1, 1, 10.0);
    tinDisplay.triangles.display = 1;
    const std::string path = tempPath("zuv_scene_named.dxf");
    ASSERT_EQ(dxiOpenExport(path.c_str()), 1);
    dxExporting = 1;
    ASSERT_EQ(dpDrawScene(), 0);
    const std::string dxf = readTextFile(path);
    // Group code 8 gives an entity's layer, so this counts the entities on the layer: one cell,
    // two triangles.
    EXPECT_EQ(occurrences(dxf, "  8\nzuv_tin_a_b_c_triangles\n"), 2);
    std::filesystem::remove(path);
}

TEST_F(SceneDrawing, EscapeDuringTinContoursReturnsBeforeThatTinsTriangles) {
    TestTin tin("t", 4, 4, 50.0);
    tinDisplay.displayContours = 1;
    tinDisplay.triangles.display = 1;
    // A result of -1 from this hook means stop. Noting the call also shows where the pass asked:
    // on the contour layer.
    rdHooks.gnCheckAbort = [] {  // the user pressed Escape while contouring
        note("contours");
        return -1;
    };
    // Marker and triad are both switched on so that their absence from the log and the recorder
    // means something. The exact list also shows that a stopped pass skips the flush.
    const MarkedVertex marked;
    triadStyle.display = 1;
    EXPECT_EQ(dpDrawScene(), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"clear", "contours@zuv_tin_t_contours"}));
    EXPECT_EQ(view.recorder.count("line"), 0) << "neither the triangles nor the triad are drawn";
}

// A pass stopped during an export must still leave a complete file: the end of the DXF is written
// although no triangle got that far. The user gets one message, and a later stopped pass without
// an export adds none.
TEST_F(SceneDrawing, AStoppedExportIsEndedClosedAndReportedAsCancelled) {
    TestTin tin("t", 2, 2, 50.0);
    tinDisplay.displayContours = 1;
    tinDisplay.triangles.display = 1;
    rdHooks.gnCheckAbort = [] { return -1; };  // Escape while contouring
    const std::string path = tempPath("zuv_scene_stopped.dxf");
    ASSERT_EQ(dxiOpenExport(path.c_str()), 1);
    dxExporting = 1;
    EXPECT_EQ(dpDrawScene(), 1);
    EXPECT_FALSE(dxExportOpen());
    EXPECT_EQ(dxExporting, 0) << "the next redraw must not write into a closed export";
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("DXF export was cancelled"), std::string::npos) << shown[0];
    const std::string dxf = readTextFile(path);
    EXPECT_TRUE(dxf.ends_with("  0\nENDSEC\n  0\nEOF\n"));
    EXPECT_EQ(occurrences(dxf, "3DFACE"), 0);
    std::filesystem::remove(path);
    // Without an export, a stopped pass says nothing.
    EXPECT_EQ(dpDrawScene(), 1);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(SceneDrawing, AHiddenTinOrOneWithoutVerticesContributesNothing) {
    TestTin hidden("hidden", 2, 2, 50.0);
    hidden.tin()->visible = 0;
    Tin empty{};
    empty.visible = 1;
    empty.next = tnFirstTin;
    // A TIN on the stack is linked in at the head of the global list. Between here and the
    // unlinking stands an EXPECT and no ASSERT, because an early return would leave the list
    // pointing at a dead object.
    tnFirstTin = &empty;
    tinDisplay.triangles.display = 1;
    tinDisplay.displayVertices = 1;
    const MarkedVertex marked;
    EXPECT_EQ(dpDrawScene(), 0);
    tnFirstTin = empty.next;
    EXPECT_EQ(view.recorder.count("line"), 0);
    EXPECT_EQ(view.recorder.count("marker"), 0);
    // The marked vertex puts an entry with the current layer's name into the log, so a layer
    // opened for either TIN and left current would be seen here even if nothing was drawn on it.
    for (const std::string& c : calls) EXPECT_EQ(c.find("zuv_tin"), std::string::npos) << c;
}

TEST_F(SceneDrawing, TinTrianglesTakeTheMaterialColourSolidAndOnePixelWide) {
    TestTin tin("t", 1, 1, 10.0);
    tinDisplay.triangles.display = 1;
    // Colour 3, line style 2 and width 4 all differ from the expected 7, 0 and 1, so each of the
    // three checks shows that the material's drawing overrides the item's style.
    dpSetDisplayStyle(&tinDisplay.triangles, dsLine, 3, 2, 4, 0);
    Material material{};
    material.color = 7;
    tin.tin()->material = &material;
    ASSERT_EQ(dpDrawScene(), 0);
    const DrawRecorder& r = view.recorder;
    int colour = -1, style = -1, width = -1;
    // Follows the settings up to the first line, so the values left are those in force when it was
    // drawn. The starting -1 fails the checks if a setting was not made at all.
    for (const DrawnCall& c : r.calls) {
        if (c.op == "color") colour = c.n;
        if (c.op == "lineStyle") {
            style = static_cast<int>(c.a);
            width = c.n;
        }
        if (c.op == "line") break;
    }
    EXPECT_EQ(colour, 7);
    EXPECT_EQ(style, 0);
    EXPECT_EQ(width, 1);
    // Two triangles of three edges give 6 lines, so the diagonal they share is drawn twice.
    EXPECT_EQ(r.count("line"), 6);
}

TEST_F(SceneDrawing, ThiessenPolygonsAndCircumcirclesAreDrawnOnlyInPlanView) {
    TestTin tin("t", 2, 2, 50.0);
    tinDisplay.thiessenPolygons.display = 1;
    tinDisplay.circumcircles.display = 1;
    const std::string path = tempPath("zuv_scene_plan.dxf");
    // The same TIN is drawn from above and then obliquely. With no other item on, any line comes
    // from these two, and the export holds one circle for each of the 8 triangles in plan and none
    // otherwise. The file is opened anew in each round because the pass closes it.
    for (bool plan : {true, false}) {
        view.set(plan ? 0.0 : 30.0, plan ? 90.0 : 40.0, 1.0);
        view.recorder.clear();
        ASSERT_EQ(dxiOpenExport(path.c_str()), 1);
        dxExporting = 1;
        ASSERT_EQ(dpDrawScene(), 0);
        const std::string dxf = readTextFile(path);
        EXPECT_EQ(view.recorder.count("line") > 0, plan);
        EXPECT_EQ(occurrences(dxf, "CIRCLE"), plan ? 8 : 0);
    }
    std::filesystem::remove(path);
}

TEST_F(SceneDrawing, ADegenerateTriangleGetsNoCircumcircle) {
    TestTin tin("t", 1, 1, 10.0);
    // The three corners (0, 20), (5, 20) and (10, 20) lie on one line, so no circle passes through
    // them. The two circles expected belong to the grid's own two triangles.
    tin.addLoose(0, 20, 5, 20, 10, 20);
    tinDisplay.circumcircles.display = 1;
    const std::string path = tempPath("zuv_scene_degenerate.dxf");
    ASSERT_EQ(dxiOpenExport(path.c_str()), 1);
    dxExporting = 1;
    ASSERT_EQ(dpDrawScene(), 0);
    EXPECT_EQ(occurrences(readTextFile(path), "CIRCLE"), 2);
    std::filesystem::remove(path);
}

TEST_F(SceneDrawing, LockedAndUnlockedVerticesKeepTheirOwnStylesInOnePass) {
    TestTin tin("t", 1, 1, 10.0);
    tinDisplay.displayVertices = 1;
    dpSetDisplayStyle(&tinDisplay.lockedVertices, dsPoint, 4, 0, 5, 0);
    dpSetDisplayStyle(&tinDisplay.unlockedVertices, dsPoint, 9, 0, 2, 0);
    int locked = 0;
    for (TinVertex* v = tin.tin()->vertices.first; v; v = v->next)
        if ((v->locked = (v->x == 0.0)) != 0) ++locked;
    ASSERT_EQ(locked, 2);
    ASSERT_EQ(dpDrawScene(), 0);
    int colour = -1, size = -1, lockedSeen = 0, unlockedSeen = 0;
    // Colour and size hold until changed, so each marker is judged by the last settings before it.
    // A pass that set a style once and then drew both kinds of vertex would fail here.
    for (const DrawnCall& c : view.recorder.calls) {
        if (c.op == "color") colour = c.n;
        if (c.op == "pointSize") size = c.n;
        if (c.op != "marker") continue;
        const bool isLocked = c.a < 40.0;  // x = 0 is the left edge, x = 10 lies 80 pixels right
        EXPECT_EQ(colour, isLocked ? 4 : 9);
        EXPECT_EQ(size, isLocked ? 5 : 2);
        (isLocked ? lockedSeen : unlockedSeen)++;
    }
    EXPECT_EQ(lockedSeen, 2);
    EXPECT_EQ(unlockedSeen, 2);
}

TEST_F(SceneDrawing, AVertexOffScreenIsNotDrawnButStillExported) {
    TestTin tin("t", 1, 1, 10.0);
    tinDisplay.displayVertices = 1;
    // The visible flag limits the drawing on screen but not the export: of the four vertices three
    // get a marker, and all four are written as points.
    tin.vertex()->visible = 0;
    const std::string path = tempPath("zuv_scene_offscreen.dxf");
    ASSERT_EQ(dxiOpenExport(path.c_str()), 1);
    dxExporting = 1;
    ASSERT_EQ(dpDrawScene(), 0);
    EXPECT_EQ(view.recorder.count("marker"), 3);
    EXPECT_EQ(occurrences(readTextFile(path), "\nPOINT\n"), 4);
    std::filesystem::remove(path);
}

// The interval is the flow range divided by the number of flow channels, which is intervals x flow
// / (head range x the root of kx x ky). Where head range or root cannot serve as a divisor, the
// number of head intervals stands in for the channels; with no flow, no intervals or no flow range
// the result is 0.
TEST(FlowNet, TheFlowLineIntervalNeverDividesByZero) {
    struct Case {
        double intervals, headRange, kx, ky, flow, flowRange, expected;
    };
    const Case cases[] = {
        {10, 5, 0, 2, 3, 20, 2.0},           // kx 0: as many channels as head intervals
        {10, 5, 4, 1, 3, 20, 20 / 3.0},      // 10 x 3 / (5 x 2) = 3 channels
        {10, 0, 4, 1, 3, 20, 2.0},           // no head drop: the head intervals
        {10, 5, 4, 1, 0, 20, 0.0},           // no flow: no flow lines
        {0, 5, 4, 1, 3, 20, 0.0},            // no head intervals
        {10, 5, 4, 1, 3, 0, 0.0},            // flat flow-line data set
        {10, 5, -4, 1, 3, 20, 2.0},          // conductivities of opposite sign
        {10, 10, 1e-5, 1e-5, 2e-5, 20, 10.0},  // dh 1: 2e-5 / (1 x 1e-5) = 2 channels
    };
    for (const Case& c : cases)
        EXPECT_NEAR(dpiFlowLineInterval(c.intervals, c.headRange, c.kx, c.ky, c.flow, c.flowRange), c.expected,
                    1e-12)
            << c.intervals << " " << c.headRange << " " << c.kx << " " << c.flow << " " << c.flowRange;
}

TEST_F(SceneDrawing, ErasingVerticesDrawsThemInTheBackgroundWithTheirOwnRadius) {
    TestTin tin("t", 1, 1, 10.0);
    dpSetDisplayStyle(&tinDisplay.lockedVertices, dsPoint, 4, 0, 5, 0);
    dpSetDisplayStyle(&tinDisplay.unlockedVertices, dsPoint, 9, 0, 2, 0);
    TinTriangle* t = tin.tin()->triangles.first;
    t->corners[0]->locked = 1;
    t->corners[1]->locked = 0;
    t->corners[2]->locked = 0;
    view.recorder.clear();
    // Vertex display is off in this fixture, yet three markers are expected, so erasing does not
    // depend on that switch. The size must match the one used for drawing, or a rim of the old
    // point would remain; the list 5, 2, 2 follows the triangle's corners.
    dpEraseTriangleVertices(t);
    std::vector<int> sizes;
    for (const DrawnCall& c : view.recorder.calls) {
        if (c.op == "color") {
            EXPECT_EQ(c.n, backgroundColor);
        }
        if (c.op == "pointSize") sizes.push_back(c.n);
    }
    EXPECT_EQ(sizes, (std::vector<int>{5, 2, 2}));
    EXPECT_EQ(view.recorder.count("marker"), 3);
}

