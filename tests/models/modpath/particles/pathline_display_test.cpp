// The display of the current particle set: the pathline geometry and its
// time window, data set reloads, the pathlines drawn (ramp, visible cells,
// DXF), the particle symbols, the code colours and legend, and the queries.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "../../../grid/grid_fixture.h"
#include "../../../render/geometry/canvas_recorder.h"
#include "../../../render/text_file.h"
#include "../../../render/view_fixture.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "data/models/model_flags.h"
#include "ui/models/modpath/particles/pathline_display.h"
#include "data/models/modpath/particles/particle_set.h"
#include "data/models/modpath/particles/value_file.h"
#include "particle_fixture.h"
#include "foundation/trilist.h"
#include "render/shading/lighting_options.h"
#include "render/style/colors.h"
#include "toolkit/services/messages.h"

namespace pathline_display_test {
namespace {

using particletest::addSet;
using particletest::PathSpec;
using Point = std::array<double, 3>;

// Replaces path i's points (the count must match its times).
void setPoints(ParticleSet* set, int i, const std::vector<Point>& points) {
    ParticlePath& p = set->data->paths[i];
    // ASSERT_EQ leaves only this helper: a wrong count is reported and nothing is written, but the
    // calling test carries on.
    ASSERT_EQ(p.pointCount, static_cast<int>(points.size()));
    for (int j = 0; j < p.pointCount; ++j) p.points[j] = {points[j][0], points[j][1], points[j][2], nullptr};
}

// One pathline segment as stored in the triangle list: a and b are its vertex indices. Kind 4
// marks a segment inside the time window, which is drawn, and kind 5 one outside it, which is kept
// in the list but skipped.
struct Segment {
    int a, b, kind;
};

// Copies the list out, so that a test can compare it with the state after a later rebuild or
// reload. The third vertex of the triangle record is not looked at.
std::vector<Segment> segments(const ParticleSet* set) {
    std::vector<Segment> out;
    const TriList* l = set->trilist;
    for (int s = 0; s < l->ntris; ++s) out.push_back({l->tris[s].vertex[0], l->tris[s].vertex[1], l->tris[s].kind});
    return out;
}

Point vertex(const ParticleSet* set, int v) {
    const Mpoint3& p = set->trilist->verts[v];
    return {p.x, p.y, p.z};
}

// Saves the display globals that the tests change and puts them back afterwards, so that one
// test's settings do not leak into the next.
class PathlineDisplay : public particletest::ParticleSetsTest {
protected:
    void SetUp() override {
        ParticleSetsTest::SetUp();
        savedDisplay_ = ptDisplayParticles;
        savedModflow_ = modflowPresent;
        savedAmbient_ = ambientLight;
        ptDisplayParticles = 1;
    }
    void TearDown() override {
        ptDisplayParticles = savedDisplay_;
        modflowPresent = savedModflow_;
        ambientLight = savedAmbient_;
        ptCodeLegendShown = 0;
        dxExporting = 0;
        // A failed ASSERT can leave a test between opening an export and ending it, so the export
        // is ended here as well.
        dxEndExport();
        ParticleSetsTest::TearDown();
    }

    // A particle path set whose values live in a value file of two data
    // sets: the first is ten times the time, the second the time plus 1000.
    ParticleSet* addSetWithDataSets(const std::vector<PathSpec>& specs) {
        ParticleData* data = particletest::makeData("values", specs);
        // Both blocks are flat lists, path after path and point after point. Reading them back
        // relies on the same order.
        std::vector<double> first, second;
        for (const PathSpec& s : specs)
            for (double t : s.times) {
                first.push_back(10 * t);
                second.push_back(t + 1000);
            }
        data->valueFileName = scratch.file("values.bin");
        data->dataSetCount = 2;
        data->dataSets = static_cast<ParticleDataSet*>(std::calloc(2, sizeof(ParticleDataSet)));
        std::snprintf(data->dataSets[0].name, sizeof data->dataSets[0].name, "%s", "head");
        std::snprintf(data->dataSets[1].name, sizeof data->dataSets[1].name, "%s", "concentration");
        PtValueFileWriter writer(data->valueFileName.c_str());
        // writeBlock reports through its second argument where the block starts, and a later
        // reload finds the data set by that offset. EXPECT is used because ASSERT cannot stand in
        // a function that returns a value.
        EXPECT_TRUE(writer.writeBlock(first, data->dataSets[0].fileOffset));
        EXPECT_TRUE(writer.writeBlock(second, data->dataSets[1].fileOffset));
        // The file must be closed before a test reloads from it, or buffered values might not have
        // reached the disk.
        EXPECT_TRUE(writer.close());
        data->currentDataSet = 0;
        // The paths hold the first data set in memory, in agreement with currentDataSet 0, so the
        // values are right before any reload.
        std::size_t at = 0;
        for (int i = 0; i < data->pathCount; ++i)
            for (int j = 0; j < data->paths[i].pointCount; ++j) data->paths[i].values[j] = first[at++];
        // If the set is refused, the data still belongs to this function and is freed here;
        // otherwise the set holds it.
        if (!ptInitializeParticle(data, ptPathFileSet)) {
            ptiFreeParticleData(data);
            return nullptr;
        }
        return ptCurrentSet;
    }

    zuvtest::ScratchDir scratch;
    zuvtest::MessageLog messages;

private:
    BYTE savedDisplay_ = 1, savedModflow_ = 0;
    double savedAmbient_ = 0.0;
};

// ---- Geometry ---------------------------------------------------------------------------------------

TEST_F(PathlineDisplay, TheTimeWindowCutsAndKeepsSegments) {
    // Points at x = 0, 1, 2, 3 at times 0, 5, 15, 25: the begin time 10 lies
    // at x 1.5, the end time 20 at x 2.5; vertex 4 is the end-time vertex,
    // 5 the begin-time vertex.
    struct Case {
        double begin, end;
        std::vector<Segment> expected;
        Point endVertex, beginVertex;
    };
    // For 10 to 20, segment 0-1 ends at time 5 and is outside. Segment 1-2 contains time 10, so it
    // starts at vertex 5 instead of 1; segment 2-3 contains time 20, so it ends at vertex 4
    // instead of 3. In the second case the begin time falls on the first point: no segment needs
    // vertex 5, and it simply holds the last point, x 3.
    const Case cases[] = {
        {10, 20, {{0, 1, 5}, {5, 2, 4}, {2, 4, 4}}, {2.5, 0, 0}, {1.5, 0, 0}},
        {0, 20, {{0, 1, 4}, {1, 2, 4}, {2, 4, 4}}, {2.5, 0, 0}, {3, 0, 0}},
        // Both ends inside one segment: it runs from the begin- to the end-time vertex.
        {6, 7, {{0, 1, 5}, {5, 4, 4}, {2, 3, 5}}, {1.2, 0, 0}, {1.1, 0, 0}},
        // Past the last time: no position, the last point stands in for it.
        {10, 30, {{0, 1, 5}, {5, 2, 4}, {2, 3, 4}}, {3, 0, 0}, {1.5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.begin);
        ParticleSet* set = addSet("p", {{1, {0, 5, 15, 25}}});
        ASSERT_NE(set, nullptr);
        set->beginTime = c.begin;
        set->endTime = c.end;
        EXPECT_EQ(ptUpdatePathlineGeometry(), 1);
        // Bit 1 stands for geometry to rebuild and bit 8 for values to reload; an update has to
        // clear both, or the work would be repeated at the next drawing.
        EXPECT_EQ(set->dirtyFlags & 9, 0);
        const std::vector<Segment> got = segments(set);
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t s = 0; s < got.size(); ++s) {
            EXPECT_EQ(got[s].a, c.expected[s].a) << s;
            EXPECT_EQ(got[s].b, c.expected[s].b) << s;
            EXPECT_EQ(got[s].kind, c.expected[s].kind) << s;
        }
        // The four points come first, then the end-time and begin-time vertices.
        ASSERT_EQ(set->trilist->nverts, 6);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(vertex(set, 4)[a], c.endVertex[a], 1e-12);
            EXPECT_NEAR(vertex(set, 5)[a], c.beginVertex[a], 1e-12);
        }
        EXPECT_EQ(set->trilist->nnormals, 0);
        // The box spans the whole path from x 0 to 3, not just the part within the time window.
        EXPECT_EQ(set->trilist->bmin[0], 0.0);
        EXPECT_EQ(set->trilist->bmax[0], 3.0);
        ptDeleteAllParticleSets();
    }
}

TEST_F(PathlineDisplay, OnlyTheShownPathsAreBuiltAndNothingWithoutNeed) {
    // Five paths; paths 2 and 4 (1-based) shown by the filter, then none.
    std::vector<PathSpec> specs;
    // Path n gets n points and starts at y = n - 1, so the counts and the box reveal which paths
    // were built.
    for (int i = 0; i < 5; ++i) specs.push_back({i + 1, std::vector<double>(i + 1, 0.0), 0, double(i), 0});
    for (PathSpec& s : specs)
        for (std::size_t j = 0; j < s.times.size(); ++j) s.times[j] = double(j);
    ParticleSet* set = addSet("p", specs);
    set->firstPath = 2;
    set->lastPath = 5;
    set->pathStep = 2;
    ptUpdatePathlineGeometry();
    // Each shown path adds its points plus two time vertices, and one segment fewer than it has
    // points: path 2 gives 4 vertices and 1 segment, path 4 gives 6 and 3.
    EXPECT_EQ(set->trilist->nverts, (2 + 2) + (4 + 2));
    EXPECT_EQ(set->trilist->ntris, 1 + 3);
    EXPECT_EQ(vertex(set, 4)[1], 3.0);  // path 4 starts after path 2's four vertices
    // Paths that the filter hides do not widen the box: path 1 lies at y 0 and path 5 at y 4, yet
    // the box runs from 1 to 3.
    EXPECT_EQ(set->trilist->bmin[1], 1.0);
    EXPECT_EQ(set->trilist->bmax[1], 3.0);

    // Clean: another filter is not seen until the set says so.
    const TriListTriangle* before = set->trilist->tris;
    set->firstPath = 1;
    ptUpdatePathlineGeometry();
    // An unchanged array pointer is taken as the sign that nothing was rebuilt.
    EXPECT_EQ(set->trilist->tris, before);
    // In the visible-cells mode a change is rebuilt all the same.
    set->displayFlags = 2;
    set->dirtyFlags = 1;
    ptUpdatePathlineGeometry();
    // Paths 1, 3 and 5 now: 1, 3 and 5 points.
    EXPECT_EQ(set->trilist->ntris, 0 + 2 + 4);
    EXPECT_EQ(set->trilist->nverts, 3 + 5 + 7);

    // The first path now lies beyond the last, so no path is chosen. The box keeps its inverted
    // start values, minimum above maximum, which is how an empty box can be told from a real one.
    set->firstPath = 6;
    set->dirtyFlags = 1;
    ptUpdatePathlineGeometry();
    EXPECT_EQ(set->trilist->ntris, 0);
    EXPECT_EQ(set->trilist->nverts, 0);
    EXPECT_EQ(set->trilist->bmin[0], 1e37);
    EXPECT_EQ(set->trilist->bmax[0], -1e37);
}

TEST_F(PathlineDisplay, BadPathsBuildNothingForThemselves) {
    // No points, one point, NaN and infinite values and times.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // The four paths have 0, 1, 3 and 2 points. The one without points adds no vertices at all,
    // not even the time vertices; the single point adds 3 vertices but no segment.
    ParticleSet* set = addSet("p", {{1, {}}, {2, {3}}, {3, {nan, 1, inf}}, {4, {0, 1}}});
    set->beginTime = 0.5;
    set->endTime = 2;
    set->colorMode = 2;
    ptUpdatePathlineGeometry();
    EXPECT_EQ(set->trilist->nverts, 3 + 5 + 4);
    EXPECT_EQ(set->trilist->ntris, 0 + 2 + 1);
    // Even with times that cannot be compared, each index must stay inside the vertex array, since
    // drawing reads the vertices through it.
    for (const Segment& s : segments(set)) {
        EXPECT_GE(s.a, 0);
        EXPECT_LT(s.a, set->trilist->nverts);
        EXPECT_GE(s.b, 0);
        EXPECT_LT(s.b, set->trilist->nverts);
    }
    RenderView view(0.0, 90.0, 1.0, ViewWindow{-10.0, 10.0, -10.0, 10.0});
    ptDisplayParticleSet();
    std::vector<PtSymbol> symbols;
    set->displayFlags |= 32 | 128;
    set->timeInterval = 0.25;
    ptiCollectParticleSymbols(set, symbols);
    // A NaN or infinite time must not lead to a symbol position that cannot be drawn.
    for (const PtSymbol& s : symbols) EXPECT_TRUE(std::isfinite(s.x));
    // An empty set draws nothing at all.
    ParticleSet* empty = addSet("e", {});
    ASSERT_EQ(ptCurrentSet, empty);
    ptUpdatePathlineGeometry();
    EXPECT_EQ(empty->trilist->ntris, 0);
    ptDisplayParticleSet();
}

// ---- Data set values ------------------------------------------------------------------------------

TEST_F(PathlineDisplay, ADataSetChangeReloadsTheValuesAndKeepsTheSegments) {
    ParticleSet* set = addSetWithDataSets({{1, {0, 5, 15, 25}}, {2, {0, 10}}});
    ASSERT_NE(set, nullptr);
    set->beginTime = 10;
    set->endTime = 20;
    ptUpdatePathlineGeometry();
    const TriList* l = set->trilist;
    ASSERT_NE(l->vertScalars, nullptr);
    // Points, end-time vertex, begin-time vertex, path by path. In path 1 time 20 lies halfway
    // between 150 and 250, giving 200, and time 10 halfway between 50 and 150, giving 100. Path 2
    // ends at time 10, so both of its time vertices hold its last value, 100.
    const std::vector<double> first = {0, 50, 150, 250, 200, 100, 0, 100, 100, 100};
    for (int v = 0; v < l->nverts; ++v) EXPECT_DOUBLE_EQ(l->vertScalars[v], first[v]) << v;
    const std::vector<Segment> before = segments(set);
    const TriListTriangle* tris = l->tris;

    set->data->currentDataSet = 1;
    // Bit 8 without bit 1 reloads the values only. The segments depend on times and not on values,
    // so the triangle array must stay where it is and keep its kinds.
    set->dirtyFlags = 8;
    ptUpdatePathlineGeometry();
    EXPECT_EQ(l->tris, tris);
    const std::vector<Segment> after = segments(set);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t s = 0; s < after.size(); ++s) EXPECT_EQ(after[s].kind, before[s].kind);
    const std::vector<double> second = {1000, 1005, 1015, 1025, 1020, 1010, 1000, 1010, 1010, 1010};
    for (int v = 0; v < l->nverts; ++v) EXPECT_DOUBLE_EQ(l->vertScalars[v], second[v]) << v;
    // The reload also replaces the values held by the paths themselves, not just the copies at the
    // vertices.
    EXPECT_DOUBLE_EQ(set->data->paths[1].values[1], 1010);
    EXPECT_STREQ(ptGetCurrentDataSetName(), "concentration");
    EXPECT_TRUE(messages.empty());
}

TEST_F(PathlineDisplay, AValueFileThatCannotBeReadKeepsTheValuesItHas) {
    struct Case {
        const char* what;
        void (*spoil)(const std::string& file);
    };
    // Each block holds six values. The short file keeps the first block and half of the second, so
    // the read fails after it has begun; the values already in memory must survive that too.
    const Case cases[] = {
        {"missing", [](const std::string& f) { std::remove(f.c_str()); }},
        {"short", [](const std::string& f) { std::filesystem::resize_file(f, 4 + 6 * 8 + 4 + 3 * 8); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        ParticleSet* set = addSetWithDataSets({{1, {0, 5, 15}}, {2, {0, 10, 20}}});
        // The first update works with the intact file, so that only the switch to the second data
        // set meets the spoiled one.
        ptUpdatePathlineGeometry();
        c.spoil(set->data->valueFileName);
        set->data->currentDataSet = 1;
        set->dirtyFlags = 8;
        ptUpdatePathlineGeometry();
        // The selection goes back to the data set whose values are still loaded, so that the name
        // and the numbers agree. Bit 8 is cleared all the same, or the failing read would be tried
        // at each drawing.
        EXPECT_EQ(set->data->currentDataSet, 0);
        EXPECT_EQ(set->dirtyFlags & 8, 0);
        EXPECT_DOUBLE_EQ(set->data->paths[1].values[2], 200);
        EXPECT_STREQ(ptGetCurrentDataSetName(), "head");
        EXPECT_TRUE(messages.empty());  // said after the drawing, not before
        RenderView view(0.0, 90.0, 1.0, ViewWindow{-10.0, 10.0, -10.0, 10.0});
        ptDisplayParticleSet();
        // The second drawing must not repeat the message.
        ptDisplayParticleSet();
        ASSERT_EQ(messages.all().size(), 1u);
        EXPECT_EQ(messages.all()[0].first, mkStop);
        EXPECT_EQ(messages.all()[0].second,
                  "Error:  Unable to read the particle data set values from " + set->data->valueFileName + ".");
        ptDeleteAllParticleSets();
    }
}

// ---- Pathlines drawn ----------------------------------------------------------------------------------

class DrawnPathlines : public PathlineDisplay {
protected:
    // Plan view of -10..10 x -10..10 on 800 x 600.
    DrawnPathlines() : view(0.0, 90.0, 1.0, ViewWindow{-10.0, 10.0, -10.0, 10.0}) {}
    // Expected positions go through the same projection as the drawing, so the tests can state
    // their segments in world coordinates.
    DrawnSegment screen(const Point& a, const Point& b) {
        DrawnSegment s{};
        vwWorldToScreen(a[0], a[1], a[2], &s.x0, &s.y0);
        vwWorldToScreen(b[0], b[1], b[2], &s.x1, &s.y1);
        return s;
    }
    // Compares order and direction as well as position. The count is asserted first because the
    // loop indexes the recorded segments.
    void expectSegments(const std::vector<std::pair<Point, Point>>& world) {
        ASSERT_EQ(view.recorder.segments.size(), world.size());
        for (std::size_t s = 0; s < world.size(); ++s) {
            const DrawnSegment e = screen(world[s].first, world[s].second);
            const DrawnSegment& g = view.recorder.segments[s];
            EXPECT_NEAR(g.x0, e.x0, 1e-9) << s;
            EXPECT_NEAR(g.y0, e.y0, 1e-9) << s;
            EXPECT_NEAR(g.x1, e.x1, 1e-9) << s;
            EXPECT_NEAR(g.y1, e.y1, 1e-9) << s;
        }
    }
    // Constructed before SetUp runs and destroyed after TearDown, so the recorder is there for the
    // whole test.
    RenderView view;
};

TEST_F(DrawnPathlines, OnlySegmentsInTheWindowAreDrawnInTheLineStyle) {
    ParticleSet* set = addSet("p", {{1, {0, 5, 15, 25}}});
    set->beginTime = 10;
    set->endTime = 20;
    set->lineStyle.color = 6;
    set->lineStyle.u.line.width = 3;
    set->lineStyle.u.line.style = 1;
    ptDrawCurrentParticleSet();
    // Segment 0-1 lies before the begin time and is left out. What remains starts and ends at the
    // interpolated positions, x 1.5 and 2.5.
    expectSegments({{{1.5, 0, 0}, {2, 0, 0}}, {{2, 0, 0}, {2.5, 0, 0}}});
    // The style is set once for the whole set, not once per segment.
    EXPECT_EQ(view.recorder.count("lineStyle"), 1);
    ASSERT_EQ(view.recorder.only("color").size(), 1u);
    EXPECT_EQ(view.recorder.only("color")[0].n, 6);
    EXPECT_EQ(view.recorder.only("lineStyle")[0].a, 1.0);
    EXPECT_EQ(view.recorder.only("lineStyle")[0].n, 3);
}

TEST_F(DrawnPathlines, RampFractionsFromTheMeanOfEachSegment) {
    ParticleSet* set = addSetWithDataSets({{1, {0, 1, 2, 4}}});
    set->colorMode = 2;
    // Values 0, 10, 20, 40 over the range 0..40.
    ptDrawCurrentParticleSet();
    std::vector<double> ramps;
    for (const DrawnCall& c : view.recorder.only("ramp")) ramps.push_back(c.a);
    ASSERT_EQ(ramps.size(), 3u);
    // The fraction is the mean of the two end values, less the minimum, over the range: (0 + 10) /
    // 2 / 40 = 0.125, then 15 / 40 = 0.375 and 30 / 40 = 0.75.
    EXPECT_DOUBLE_EQ(ramps[0], 0.125);
    EXPECT_DOUBLE_EQ(ramps[1], 0.375);
    EXPECT_DOUBLE_EQ(ramps[2], 0.75);

    // A range of no width gives 1 everywhere. The rebuild (bit 1 alone)
    // takes the values the paths hold.
    view.recorder.clear();
    double* values = set->data->paths[0].values;
    for (int j = 0; j < 4; ++j) values[j] = 7;
    // Adding bit 8 would read the value file again and overwrite the values just set by hand.
    set->dirtyFlags = 1;
    ptDrawCurrentParticleSet();
    ASSERT_EQ(view.recorder.count("ramp"), 3);
    for (const DrawnCall& c : view.recorder.only("ramp")) EXPECT_EQ(c.a, 1.0);
    // A value that is not a number gives 0 to its segments.
    const double mixed[] = {std::numeric_limits<double>::quiet_NaN(), 10, 20, 40};
    for (int j = 0; j < 4; ++j) values[j] = mixed[j];
    set->dirtyFlags = 1;
    view.recorder.clear();
    ptDrawCurrentParticleSet();
    ASSERT_EQ(view.recorder.count("ramp"), 3);
    EXPECT_EQ(view.recorder.only("ramp")[0].a, 0.0);
    // The NaN is left out of the range as well, which becomes 10 to 40: the mean 15 gives (15 -
    // 10) / 30.
    EXPECT_DOUBLE_EQ(view.recorder.only("ramp")[1].a, 0.5 / 3);
}

TEST_F(DrawnPathlines, VisibleCellsModeDrawsSegmentsWithBothEndsInShownCells) {
    // Cells x 0..10 and 10..20 (y and z 0..10); the second is hidden.
    BuiltGrid grid(true, 1, 2, 3, {0, 10, 20}, {0, 10}, {0, 10});
    ASSERT_TRUE(grid.built());
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 1; ++j) grid.cell(i, j, 1)->shown = 1;
    GridCell* hidden = gdFind3DGridCellContaining(15, 5, 5);
    ASSERT_NE(hidden, nullptr);
    hidden->shown = 0;
    ParticleSet* set = addSet("p", {{1, {0, 1, 2, 3, 4}}});
    // The first point lies outside the grid, the next two in the shown cell and the last two in
    // the hidden one. Only 2 to 8 has both ends in a shown cell; 8 to 12 crosses into the hidden
    // cell and is dropped.
    setPoints(set, 0, {{-5, 5, 5}, {2, 5, 5}, {8, 5, 5}, {12, 5, 5}, {18, 5, 5}});
    set->displayFlags = 2;
    set->endTime = 10;  // keeps the last segment whole
    ptDrawCurrentParticleSet();
    expectSegments({{{2, 5, 5}, {8, 5, 5}}});

    // The grid changes: its cells are looked up anew.
    view.recorder.clear();
    // The set is not marked dirty here. The change of the cell alone has to show at the next
    // display.
    hidden->shown = 1;
    ptDisplayParticleSet();
    expectSegments({{{2, 5, 5}, {8, 5, 5}}, {{8, 5, 5}, {12, 5, 5}}, {{12, 5, 5}, {18, 5, 5}}});
    view.recorder.clear();
    // The paths run at y 5, so lowering the top of the cells to 4 leaves all points outside the
    // grid.
    grid.header().coordY[1] = 4;  // the paths now run above the grid
    ptDisplayParticleSet();
    EXPECT_TRUE(view.recorder.segments.empty());
    grid.header().coordY[1] = 10;

    // With no 3D grid nothing is visible.
    BuiltGrid::release(true);
    view.recorder.clear();
    ptDisplayParticleSet();
    EXPECT_TRUE(view.recorder.segments.empty());
}

TEST_F(DrawnPathlines, ADxfExportHoldsALinePerDrawnSegmentAndTheSymbols) {
    // Path 1 yields two segments within the window. Path 2 has a single segment that contains both
    // times, so it yields one, giving three lines in all.
    ParticleSet* set = addSet("p", {{1, {0, 5, 15, 25}}, {2, {0, 30}}});
    set->beginTime = 10;
    set->endTime = 20;
    // Bit 32 overlays symbols on the pathlines and bit 128 places them at the time interval;
    // neither has an effect alone.
    set->displayFlags = 1 | 32 | 128;
    set->timeInterval = 4;  // symbols at 10, 20, 14 and 18 on each path
    set->symbolStyle.u.symbol.shape = 5;
    const std::string path = scratch.file("out.dxf");
    ASSERT_EQ(dxiOpenExport(path.c_str()), 1);
    dxExporting = 1;
    ptDrawCurrentParticleSet();
    // The export is ended before the file is read, so that the file is complete.
    dxEndExport();
    dxExporting = 0;
    const std::string dxf = readTextFile(path);
    EXPECT_EQ(static_cast<int>(view.recorder.segments.size()), 2 + 1);
    EXPECT_EQ(occurrences(dxf, "\nLINE\n"), 3);
    // Four symbols on each of two paths, each written as a circle for this shape.
    EXPECT_EQ(occurrences(dxf, "\nCIRCLE\n"), 8);
}

// ---- Particle symbols ------------------------------------------------------------------------------

TEST_F(PathlineDisplay, EndpointCodesColourTheParticlesAndTheLegend) {
    // In an endpoint path point 0 is the final location and point 1 the starting one, here at x 0
    // and x 1.
    ParticleSet* set = addSet("e", {{1, {9, 0}}, {2, {9, 0}}, {3, {9, 0}}, {4, {9, 0}}, {5, {9, 0}}}, ptEndpointSet);
    const int endCodes[] = {3, 1, 3, 7, 5};
    const int startCodes[] = {2, 2, 4, 2, 4};
    const int terminateCodes[] = {11, 10, -1, 2, -19};
    for (int i = 0; i < 5; ++i) {
        set->data->paths[i].endCode = endCodes[i];
        set->data->paths[i].startCode = startCodes[i];
        set->data->paths[i].terminateCode = terminateCodes[i];
    }
    // The fifth path's codes must neither appear in the list of codes nor take up a colour.
    set->lastPath = 4;  // the fifth path is not shown
    struct Case {
        int mode;
        std::vector<int> colors;
        std::vector<int> codes;
    };
    // Modes 3 and 4 colour by starting and ending code, handing out colours in the order in which
    // the codes are first met: for ending codes 3 gets 15, 1 gets 9 and 7 gets 18. Mode 5 derives
    // the colour from the terminate code itself: the code plus 2, modulo 5, picks from 15, 9, 18,
    // 13, 7. So 11 gives 13 mod 5 = 3, colour 13, and 10 gives 2, colour 18.
    const Case cases[] = {
        {4, {15, 9, 15, 18}, {3, 1, 7}},
        {3, {15, 15, 9, 15}, {2, 4}},
        {5, {13, 18, 9, 7}, {}},
    };
    std::vector<PtSymbol> symbols;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        set->colorMode = c.mode;
        ptiCollectParticleSymbols(set, symbols);
        ASSERT_EQ(symbols.size(), 4u);
        for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(symbols[k].color, c.colors[k]) << k;
        // Terminate colours do not depend on which codes were met, so there is no list to compare
        // in mode 5.
        if (c.mode != 5) {
            EXPECT_EQ(ptiShownCodes(set, c.mode), c.codes);
        }
    }
    // The final location (bit 8), or the starting one (bit 4).
    EXPECT_EQ(symbols[0].x, 0.0);
    set->displayFlags = 4 | 1;
    ptiCollectParticleSymbols(set, symbols);
    EXPECT_EQ(symbols[0].x, 1.0);
    // A negative remainder is wrapped around, so the index stays within the five colours.
    EXPECT_EQ(ptiTerminateCodeColor(-9), 13);  // -9 + 2 = -7, taken as 3
}

TEST_F(PathlineDisplay, TimeSeriesParticlesSitAtTheDisplayTimeOverFilledPoints) {
    ParticleSet* set = addSet("t", {{1, {0, 10, 20, 30}, 0, 5, 5}, {2, {0, 10, 20, 30}, 0, 5, 5}, {3, {0, 10}, 0, 5, 5}},
                              ptTimeSeriesSet);
    // Path 2 has records at 10 and 20 only; its other points hold zeros.
    ParticlePath& p = set->data->paths[1];
    // The array flags the points that have a record of their own. Paths 1 and 3 have no such
    // array, and all their points count.
    p.filled = static_cast<std::uint8_t*>(std::calloc(4, 1));
    p.filled[1] = p.filled[2] = 1;
    for (int j : {0, 3}) {
        p.points[j] = {0, 0, 0, nullptr};
        p.times[j] = 0;
        // A value well below the real ones would show up as the minimum if the range took in
        // points without records.
        p.values[j] = -99;
    }
    struct Case {
        double t;
        std::vector<double> xs;  // of the particles drawn, in path order
    };
    // Both ends of a path's recorded time count as inside: at 10 path 3 is still drawn and path 2
    // already is, and at 30 path 1 sits on its last point. Outside those times a particle is not
    // drawn at all, rather than held at its nearest record.
    const Case cases[] = {
        {15, {1.5, 1.5}},  // path 3 ends at 10
        {10, {1, 1, 1}},
        {5, {0.5, 0.5}},   // before path 2's first record
        {25, {2.5}},       // after path 2's last record
        {30, {3}},
        {31, {}},
    };
    std::vector<PtSymbol> symbols;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        // For a time series set the begin time serves as the display time.
        set->beginTime = c.t;
        ptiCollectParticleSymbols(set, symbols);
        ASSERT_EQ(symbols.size(), c.xs.size());
        for (std::size_t k = 0; k < symbols.size(); ++k) EXPECT_DOUBLE_EQ(symbols[k].x, c.xs[k]);
    }
    // The points without records reach neither the box nor the range.
    set->beginTime = 15;
    set->endTime = 25;
    ptUpdatePathlineGeometry();
    // The unrecorded points lie at the origin, so a minimum of 5 in y and z shows that they were
    // skipped.
    EXPECT_EQ(set->trilist->bmin[1], 5.0);
    EXPECT_EQ(set->trilist->bmin[2], 5.0);
    // Path 1 takes vertices 0 to 5, so path 2 starts at 6 and its time vertices are 10 and 11. The
    // end time 25 lies past its last record, at time 20, so the position of that record stands in.
    EXPECT_EQ(vertex(set, 6 + 4)[0], 2.0);  // path 2's end-time vertex: its last record
    EXPECT_EQ(vertex(set, 6 + 5)[0], 1.5);  // its begin-time vertex
    double lo = 0, hi = 0;
    ptGetDataRange(&lo, &hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 30.0);
}

TEST_F(PathlineDisplay, SymbolsAlongPathlinesAtIntervalsAndSpecifiedTimes) {
    // Points at x 0..3 at times 0, 10, 20, 30; specified times are negative.
    ParticleSet* set = addSet("p", {{1, {0, -10, 20, -30}}});
    set->beginTime = 5;
    set->endTime = 25;
    set->symbolStyle.color = 4;
    struct Case {
        int flags;
        double interval;
        std::vector<double> xs;
    };
    // Begin and end come first, then the steps between them. From 5 in steps of 5 these are 10, 15
    // and 20; 25 is not drawn twice. An interval of 1e-5 would need two million steps, so the
    // steps are dropped and the two ends remain. Specified times are not cut by the window: the
    // one at 30 lies past the end time 25 and still gives x 3.
    const Case cases[] = {
        {32, 5, {}},                                // neither option
        {128, 5, {}},                               // not overlaid
        {32 | 128, 5, {0.5, 2.5, 1, 1.5, 2}},       // begin, end, 10, 15, 20
        {32 | 128, 0, {0.5, 2.5}},                  // an interval that never ends
        {32 | 128, -1, {0.5, 2.5}},
        {32 | 128, 1e-5, {0.5, 2.5}},               // far too many symbols
        {32 | 64, 5, {0.5, 2.5, 1, 3}},             // begin, end, the times -10 and -30
    };
    std::vector<PtSymbol> symbols;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.interval);
        set->displayFlags = 1 | c.flags;
        set->timeInterval = c.interval;
        ptiCollectParticleSymbols(set, symbols);
        ASSERT_EQ(symbols.size(), c.xs.size());
        for (std::size_t k = 0; k < symbols.size(); ++k) {
            EXPECT_DOUBLE_EQ(symbols[k].x, c.xs[k]) << k;
            EXPECT_EQ(symbols[k].color, 4);
        }
    }
    // Past the last point the position drawn last is repeated.
    set->beginTime = 20;
    set->endTime = 50;
    set->timeInterval = 6;
    set->displayFlags = 1 | 32 | 128;
    ptiCollectParticleSymbols(set, symbols);
    // 20, 50 (the last point), 26, then 32, 38 and 44 where the path has ended.
    const std::vector<double> xs = {2, 3, 2.6, 2.6, 2.6, 2.6};
    ASSERT_EQ(symbols.size(), xs.size());
    for (std::size_t k = 0; k < xs.size(); ++k) EXPECT_DOUBLE_EQ(symbols[k].x, xs[k]) << k;
}

// ---- Code legend ------------------------------------------------------------------------------------

TEST_F(PathlineDisplay, TheCodeLegendListsTheCodesMetInTheirColours) {
    modflowPresent = 1;
    ParticleSet* set = addSet("e", {{1, {9, 0}}, {2, {9, 0}}, {3, {9, 0}}, {4, {9, 0}}}, ptEndpointSet);
    const int endCodes[] = {3, 1, 3, 7};
    for (int i = 0; i < 4; ++i) set->data->paths[i].endCode = endCodes[i];
    set->colorMode = 4;
    // Bit 16 is the legend option, without which no code legend appears.
    set->displayFlags = 9 | 16;
    struct Case {
        int mode;
        std::vector<std::string> texts;
        std::vector<int> colors;
    };
    // Mode 4 lists the codes present in the order met, so 3 comes before 1. Mode 5 lists the same
    // five entries whatever codes the paths hold. The title comes last because the entries are
    // drawn bottom-up.
    const Case cases[] = {
        {4, {"end code 3", "end code 1", "end code 7", "MODPATH Ending Codes"}, {15, 9, 18}},
        {5,
         {"terminate code -2", "terminate code -1", "terminate code 0", "terminate code 1", "terminate code 2",
          "MODPATH Terminate Codes"},
         {15, 9, 18, 13, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        set->colorMode = c.mode;
        // The update decides whether a legend is shown and drawing relies on that result, so it
        // must run after each change of mode or option.
        ptUpdateCodeLegendShown();
        ASSERT_EQ(ptCodeLegendShown, 1);
        CanvasRecorder canvas(400, 300);
        int y = 300;
        ptDrawCodeLegend(50, &y);
        EXPECT_EQ(canvas.texts, c.texts);
        const std::vector<CanvasCall> rects = canvas.only("rect");
        ASSERT_EQ(rects.size(), c.colors.size());
        const std::vector<CanvasCall> texts = canvas.only("text");
        for (std::size_t k = 0; k < rects.size(); ++k) {
            // Entries bottom-up from 285, 24 pixels apart.
            const int base = 285 - 24 * static_cast<int>(k);
            EXPECT_EQ(rects[k].a, 50);
            EXPECT_EQ(rects[k].b, base - 20);
            EXPECT_EQ(rects[k].c, 24);
            EXPECT_EQ(rects[k].n, 24);
            // The text starts 5 pixels to the right of the 24 pixel wide box: 50 + 24 + 5 = 79.
            EXPECT_EQ(texts[k].a, 79);
            EXPECT_EQ(texts[k].b, base);
        }
        EXPECT_EQ(texts.back().a, 50);
        EXPECT_EQ(texts.back().b, 285 - 24 * static_cast<int>(c.colors.size()));
        // y comes back moved past the title, so whatever is drawn next does not overlap the
        // legend.
        EXPECT_LT(y, texts.back().b);
        std::vector<int> fills;
        const std::vector<CanvasCall>& calls = canvas.calls;
        // A box's fill is the colour set directly before its rectangle; colours set for outlines
        // and texts are passed over this way.
        for (std::size_t k = 0; k + 1 < calls.size(); ++k)
            if (calls[k].op == "color" && calls[k + 1].op == "rect") fills.push_back(calls[k].n);
        EXPECT_EQ(fills, c.colors);
        // The outlines and texts stand out from the background.
        EXPECT_EQ(canvas.count("line"), 4 * static_cast<int>(c.colors.size()));
    }
    // No legend without the option, in another mode, without a MODFLOW
    // model or with particles off.
    const struct {
        int mode, flags;
        BYTE modflow, display;
    } quiet[] = {{4, 9, 1, 1}, {2, 25, 1, 1}, {1, 25, 1, 1}, {4, 25, 0, 1}, {4, 25, 1, 0}};
    for (const auto& q : quiet) {
        set->colorMode = q.mode;
        set->displayFlags = q.flags;
        modflowPresent = q.modflow;
        ptDisplayParticles = q.display;
        ptUpdateCodeLegendShown();
        CanvasRecorder canvas(400, 300);
        int y = 300;
        ptDrawCodeLegend(50, &y);
        // A legend that is not shown takes up no room, so y has to stay as it was.
        EXPECT_EQ(y, 300);
        EXPECT_TRUE(canvas.calls.empty());
    }
}

// ---- Queries ---------------------------------------------------------------------------------------------

TEST_F(PathlineDisplay, QueriesOfTheSceneAndTheLegends) {
    double lo = -5, hi = 5;
    ptGetDataRange(&lo, &hi);
    EXPECT_EQ(lo, -5);  // no set: untouched
    EXPECT_EQ(ptGetParticleSet(-1), nullptr);
    EXPECT_FALSE(ptIsParticleDisplayOn());
    EXPECT_EQ(ptGetCurrentDataSetName(), nullptr);

    ParticleSet* a = addSet("a", {{1, {0, 4}}});
    ParticleSet* b = addSetWithDataSets({{1, {1, 2, 3}}, {2, {-1, 8}}});
    ASSERT_NE(b, nullptr);
    // Index -1 asks for the current set; other indices count from 0, and one out of range gives
    // null.
    EXPECT_EQ(ptGetParticleSet(-1), b);
    EXPECT_EQ(ptGetParticleSet(0), a);
    EXPECT_EQ(ptGetParticleSet(ptSetCount), nullptr);
    EXPECT_EQ(ptGetParticleSet(-2), nullptr);
    EXPECT_TRUE(ptIsParticleDisplayOn());
    ptDisplayParticles = 0;
    EXPECT_FALSE(ptIsParticleDisplayOn());
    ptDisplayParticles = 1;
    EXPECT_STREQ(ptGetCurrentDataSetName(), "head");
    // All paths count, shown or not.
    b->lastPath = 1;
    ptGetDataRange(&lo, &hi);
    // The hidden second path holds both extremes, ten times its times -1 and 8. Keeping it in the
    // range means the colours do not shift when the filter changes.
    EXPECT_EQ(lo, -10);
    EXPECT_EQ(hi, 80);
    EXPECT_FALSE(ptIsColorRampOn());
    b->colorMode = 2;
    EXPECT_TRUE(ptIsColorRampOn());
    // With no data set selected there is no name to give, although the set still lists two.
    b->data->currentDataSet = -1;
    EXPECT_EQ(ptGetCurrentDataSetName(), nullptr);
}

TEST_F(PathlineDisplay, ShadeColoursFollowTheLightAndKeepGreysGrey) {
    ParticleSet* set = addSet("p", {{1, {0, 10}}});
    ambientLight = 0.2;
    // The ramp colour is the canvas's own: orange, a pale orange and grey.
    struct Case {
        std::array<double, 3> ramp;
        double cosine;
        std::array<double, 3> expected;  // from the brightness B: (B, B/2, 0), grey (B, B, B)
    };
    // Brightness is the ambient light for a cosine of 0 or more and rises with the angle beyond 90
    // degrees to 1 at a cosine of -1. For -0.5 the angle is 120 degrees, a third of the way, so b1
    // = 0.2 + 0.8 / 3, about 0.467.
    const double b0 = 0.2, b1 = 0.2 + 0.8 * (std::acos(-0.5) - M_PI / 2) / (M_PI / 2), b2 = 1.0;
    // The ramp colour gives only the hue, so the pale orange comes out as the full one at the same
    // brightness. Grey has no hue and must stay grey instead of picking up a tint.
    const Case cases[] = {
        {{1, 0.5, 0}, 0, {b0, b0 / 2, 0}},      {{1, 0.5, 0}, -0.5, {b1, b1 / 2, 0}},
        {{1, 0.5, 0}, -1, {b2, b2 / 2, 0}},     {{1, 0.75, 0.5}, -1, {b2, b2 / 2, 0}},
        {{1, 0.5, 0}, 0.7, {b0, b0 / 2, 0}},    {{0.5, 0.5, 0.5}, -0.5, {b1, b1, b1}},
        {{0.5, 0.5, 0.5}, -1, {b2, b2, b2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ramp[0] << " " << c.ramp[1] << " " << c.cosine);
        CanvasRecorder canvas;
        for (int k = 0; k < 3; ++k) canvas.ramp[k] = c.ramp[k];
        double out[3];
        ptGetPathlineShadeColor(out, c.cosine, 5, 1);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[k], c.expected[k], 1e-6) << k;
        ASSERT_EQ(canvas.count("ramp"), 1);
        // The value 5 lies halfway along the set's range of 0 to 10.
        EXPECT_DOUBLE_EQ(canvas.only("ramp")[0].a, 0.5);
    }
    // Unlit: the fraction alone; a range of no width gives 0.5.
    double out[3];
    // Without lighting the cosine is ignored and the ramp fraction comes back in the first
    // component, with 0 in the second.
    ptGetPathlineShadeColor(out, -1, 2.5, 0);
    EXPECT_DOUBLE_EQ(out[0], 0.25);
    // A value beyond the range is clamped to the end of the ramp.
    ptGetPathlineShadeColor(out, -1, 50, 0);
    EXPECT_DOUBLE_EQ(out[0], 1.0);
    // Both values are now 0. The fraction 0.5 used here for a range of no width differs from the 1
    // that the drawn lines use.
    set->data->paths[0].values[1] = 0;
    ptGetPathlineShadeColor(out, -1, 50, 0);
    EXPECT_DOUBLE_EQ(out[0], 0.5);
    EXPECT_EQ(out[1], 0.0);
}

}  // namespace
}  // namespace pathline_display_test
