/*
 * Turns small drawings, written as group code pairs, into recorded draw calls and measured
 * extents, and compares both with values worked out by hand. A drawing goes through read into the
 * global layers, entities and blocks; dxDisplayDXF then draws it on a view whose recorder keeps
 * the segments and colour calls, and segments() maps these back to world coordinates.
 * dxGetDXFExtents measures the same loaded data without the recorder. The recorder adds up over
 * passes, so it is cleared before a pass that is to be counted alone, and the tables free the
 * drawing after each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "dxf_fixture.h"
#include "data/map/dxf/dxf_geometry.h"
#include "render/view_fixture.h"
#include "render/view/view.h"
#include "ui/map/dxf/dxf_ui.h"

namespace {

// A plan view of the world 0..400 x 0..300 on an 800 x 600 canvas.
class DxfDrawTest : public DxfTest {
protected:
    void SetUp() override {
        DxfTest::SetUp();
        // The colour state outlives a test, so it is reset here to keep the colour calls
        // independent of which test ran before.
        dxiResetDXFColor();
    }
    // The drawn segments in world coordinates.
    struct Seg {
        double x0, y0, x1, y1;
    };
    // The conversions take no view argument and use the current view's scale, so they must be
    // called while this fixture's view is the one in effect.
    std::vector<Seg> segments() const {
        std::vector<Seg> out;
        for (const DrawnSegment& s : view.recorder.segments)
            out.push_back({vwScreenToWorldX(s.x0), vwScreenToWorldY(s.y0), vwScreenToWorldX(s.x1),
                           vwScreenToWorldY(s.y1)});
        return out;
    }
    RenderView view{0, 90, 1, {0, 400, 0, 300}};
};

constexpr double kTol = 0.02;  // half a pixel and rounding

TEST_F(DxfDrawTest, LinesFacesAndHiddenLayersDrawAsTheyShould) {
    // Group 70 on the face is 5 = 1 + 4, which makes its first and third edges invisible. That
    // leaves (210, 0) to (210, 10) and (200, 10) to (200, 0). On a layer the same group is a flag
    // word in which 1 means frozen.
    ASSERT_TRUE(read(DxfPairs{
        {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "2"},
        {0, "LAYER"}, {2, "SHOWN"}, {70, "0"}, {62, "1"}, {6, ""},
        {0, "LAYER"}, {2, "FROZEN"}, {70, "1"}, {62, "1"}, {6, ""},
        {0, "ENDTAB"}, {0, "ENDSEC"},
        {0, "SECTION"}, {2, "ENTITIES"},
        {0, "LINE"}, {8, "SHOWN"}, {10, "10"}, {20, "20"}, {11, "30"}, {21, "40"},
        {0, "LINE"}, {8, "FROZEN"}, {10, "100"}, {20, "100"}, {11, "110"}, {21, "110"},
        {0, "3DFACE"}, {8, "SHOWN"}, {10, "200"}, {20, "0"}, {11, "210"}, {21, "0"}, {12, "210"}, {22, "10"},
        {13, "200"}, {23, "10"}, {70, "5"},
        {0, "ENDSEC"}, {0, "EOF"}}));
    messages().clear();
    dxDisplayDXF();
    const auto s = segments();
    // The face's second and fourth edges, then the line; nothing of the frozen layer.
    ASSERT_EQ(s.size(), 3u);
    EXPECT_NEAR(s[0].x0, 210, kTol);
    EXPECT_NEAR(s[0].y0, 0, kTol);
    EXPECT_NEAR(s[0].y1, 10, kTol);
    EXPECT_NEAR(s[1].x0, 200, kTol);
    EXPECT_NEAR(s[1].y0, 10, kTol);
    EXPECT_NEAR(s[1].y1, 0, kTol);
    EXPECT_NEAR(s[2].x0, 10, kTol);
    EXPECT_NEAR(s[2].y1, 40, kTol);
    // Hiding the layer's line style in layer colour mode hides the line.
    dxfLayers[0].colorMode = dxcLayerColors;
    // The style's display switch is tried together with layer colour mode. The two segments left
    // afterwards are the face's edges, which do not depend on the line style.
    dxfLayers[0].styles[dxsLines].display = 0;
    view.recorder.segments.clear();
    dxDisplayDXF();
    EXPECT_EQ(segments().size(), 2u);
}

// Each pass sets its pen afresh: other items draw in between, and a layer
// drawn in its own colour leaves the pen on that colour.
TEST_F(DxfDrawTest, EveryPassAndEveryLayerColourSetsThePenAgain) {
    // Drawn newest first: an A line in colour 3, B's line, A's again.
    ASSERT_TRUE(read(dxfEntities({{0, "LINE"}, {8, "A"}, {62, "3"}, {10, "0"}, {11, "1"},
                                  {0, "LINE"}, {8, "B"}, {62, "3"}, {10, "0"}, {11, "1"},
                                  {0, "LINE"}, {8, "A"}, {62, "3"}, {10, "0"}, {11, "1"}})));
    // Looks up B's place instead of assuming the order in which the layers were stored.
    const int b = std::strcmp(dxfLayers[0].name, "B") == 0 ? 0 : 1;
    dxfLayers[b].colorMode = dxcLayerColors;
    // The lines carry colour 3 themselves, so a 7 in the log can be told apart as the layer's own
    // style.
    dxfLayers[b].styles[dxsLines].color = 7;
    // Empties the log as it reads it, so each call returns the colours of one pass.
    const auto colours = [&] {
        std::vector<int> out;
        for (const DrawnCall& c : view.recorder.calls)
            if (c.op == "color") out.push_back(c.n);
        view.recorder.calls.clear();
        return out;
    };
    dxDisplayDXF();
    const std::vector<int> first = colours();
    // The pass's start, A's colour, B's 7, and A's colour again.
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[2], 7);
    EXPECT_EQ(first[3], first[1]) << "the line after layer B's sets its colour again";
    dxDisplayDXF();
    EXPECT_EQ(colours(), first) << "the next pass starts with its own colour";
}

TEST_F(DxfDrawTest, BulgesArcsAndMeshesFollowTheirGeometry) {
    struct Case {
        const char* what;
        DxfPairs body;
        int segments;
        double yMin, yMax;  // of all drawn points
    };
    // A bulge is the tangent of a quarter of the arc's angle, so 1 or -1 is a half circle. On the
    // chord from x = 100 to 102 its radius is 1, reaching y = 101 for -1 and 99 for 1. The closed
    // case has 16 chords, the zero-length line and the closing line: 18. The arc from 350 to 10
    // degrees sweeps 20 degrees, not back through 340. The 2 x 2 mesh has flags 17 = 16 + 1, a
    // mesh closed in M, and two quads of four edges make 8.
    const Case cases[] = {
        {"bulge -1 peaks above the chord",
         {{0, "POLYLINE"}, {8, "0"}, {0, "VERTEX"}, {10, "100"}, {20, "100"}, {42, "-1"}, {0, "VERTEX"},
          {10, "102"}, {20, "100"}, {0, "SEQEND"}},
         17, 100, 101},  // 16 chords and the zero-length line to the second vertex
        {"closed bulge 1: half circle below and a straight closing",
         {{0, "POLYLINE"}, {8, "0"}, {70, "1"}, {0, "VERTEX"}, {10, "100"}, {20, "100"}, {42, "1"},
          {0, "VERTEX"}, {10, "102"}, {20, "100"}, {0, "SEQEND"}},
         18, 99, 100},
        {"arc through zero degrees",
         {{0, "ARC"}, {8, "0"}, {10, "100"}, {20, "100"}, {40, "10"}, {50, "350"}, {51, "10"}}, 16,
         100 - 10 * std::sin(10 * M_PI / 180), 100 + 10 * std::sin(10 * M_PI / 180)},
        {"mesh with too few vertices draws nothing",
         [] {
             // A 3 x 4 mesh needs 12 vertices and gets 11.
             DxfPairs p = {{0, "POLYLINE"}, {8, "0"}, {70, "16"}, {71, "3"}, {72, "4"}};
             for (int i = 0; i < 11; ++i) p.insert(p.end(), {{0, "VERTEX"}, {10, "1"}, {20, "1"}});
             p.push_back({0, "SEQEND"});
             return p;
         }(),
         0, 0, 0},
        {"closed 2 x 2 mesh: one quad and its closing in M",
         {{0, "POLYLINE"}, {8, "0"}, {70, "17"}, {71, "2"}, {72, "2"}, {0, "VERTEX"}, {10, "100"}, {20, "100"},
          {0, "VERTEX"}, {10, "110"}, {20, "100"}, {0, "VERTEX"}, {10, "100"}, {20, "110"}, {0, "VERTEX"},
          {10, "110"}, {20, "110"}, {0, "SEQEND"}},
         8, 100, 110},
        {"polyline without vertices", {{0, "POLYLINE"}, {8, "0"}, {0, "SEQEND"}}, 0, 0, 0},
        {"circle", {{0, "CIRCLE"}, {8, "0"}, {10, "50"}, {20, "50"}, {40, "5"}}, 36, 45, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(read(dxfEntities(c.body)));
        view.recorder.segments.clear();
        dxDisplayDXF();
        const auto s = segments();
        EXPECT_EQ(static_cast<int>(s.size()), c.segments);
        // A case that draws nothing has no range to compare, so its yMin and yMax of 0 are
        // placeholders.
        if (!s.empty()) {
            double lo = 1e9, hi = -1e9;
            for (const Seg& g : s) {
                lo = std::min({lo, g.y0, g.y1});
                hi = std::max({hi, g.y0, g.y1});
            }
            EXPECT_NEAR(lo, c.yMin, kTol);
            EXPECT_NEAR(hi, c.yMax, kTol);
        }
        dxFreeDXFData();
    }
}

// SQ has its base point at (1, 1) and a line in colour 0, which takes the colour of the insert.
// LOOP inserts itself and LOOP2, and LOOP2 inserts LOOP, giving both a direct and an indirect
// cycle. There is no end of file here, because the test appends its entities.
const DxfPairs kBlocks = {
    {0, "SECTION"}, {2, "BLOCKS"},
    {0, "BLOCK"}, {8, "0"}, {2, "SQ"}, {10, "1"}, {20, "1"}, {39, "3"},
    {0, "LINE"}, {8, "0"}, {62, "0"}, {10, "1"}, {20, "1"}, {11, "2"}, {21, "1"},
    {0, "ENDBLK"},
    {0, "BLOCK"}, {8, "0"}, {2, "LOOP"}, {10, "0"}, {20, "0"},
    {0, "LINE"}, {8, "0"}, {62, "2"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"},
    {0, "INSERT"}, {8, "0"}, {2, "LOOP"},
    {0, "INSERT"}, {8, "0"}, {2, "LOOP2"},
    {0, "ENDBLK"},
    {0, "BLOCK"}, {8, "0"}, {2, "LOOP2"},
    {0, "INSERT"}, {8, "0"}, {2, "LOOP"},
    {0, "ENDBLK"},
    {0, "ENDSEC"},
};

TEST_F(DxfDrawTest, InsertsScaleAboutTheBasePointAndNeverRecurseWithoutEnd) {
    DxfPairs p = kBlocks;
    // SQ's base point lands on (11, 1). The line's far end (2, 1) is 1 from the base, doubled to
    // 2, so it lands on (13, 1). The insert of MISSING names no block and must not stop the others
    // from being drawn.
    const DxfPairs e = dxfEntities({
        {0, "INSERT"}, {8, "0"}, {62, "5"}, {2, "SQ"}, {10, "11"}, {20, "1"}, {41, "2"}, {42, "2"},
        {0, "INSERT"}, {8, "0"}, {2, "LOOP"}, {10, "200"}, {20, "200"},
        {0, "INSERT"}, {8, "0"}, {2, "MISSING"},
    });
    p.insert(p.end(), e.begin(), e.end());
    ASSERT_TRUE(read(p));
    dxDisplayDXF();
    const auto s = segments();
    // SQ's line scaled by 2 about (1, 1), shifted by 10; with the block's
    // thickness 3 it has its top edge too, drawn in the insert's colour.
    bool scaled = false;
    int loopLines = 0;
    for (const Seg& g : s) {
        if (std::fabs(g.x0 - 11) < kTol && std::fabs(g.y0 - 1) < kTol) scaled = true;
        if (std::fabs(g.x1 - 13) < kTol && std::fabs(g.y1 - 1) < kTol) scaled = true;
        // LOOP is inserted at y = 200 and SQ stays near y = 1, so 150 separates their lines.
        if (g.y0 > 150) ++loopLines;
    }
    EXPECT_TRUE(scaled);
    // LOOP draws its line once: its insert of itself, and LOOP2's insert of
    // LOOP, name a block already on the chain and add nothing.
    EXPECT_EQ(loopLines, 1);
    EXPECT_EQ(dxiFindBlock("SQ")->lists.lines->thickness, 3.0);
    // The chain holds the blocks being expanded, so it must be empty again after a pass; a name
    // left on it would make that block look open already and suppress it next time.
    EXPECT_EQ(dxiInsertChain.size(), 0u);

    double b[6] = {};
    BYTE first = 1, viewFirst = 1;
    dxGetDXFExtents(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &first, &viewFirst);
    EXPECT_EQ(first, 0);
    EXPECT_NEAR(b[0], 11, 1e-9);
    // The greatest x comes from LOOP's line, which runs from 0 to 1 and is moved by 200. Measuring
    // therefore follows inserts, and ends in spite of the cycle.
    EXPECT_NEAR(b[1], 201, 1e-9);
}

TEST_F(DxfTest, ExtentsMeasureTheDrawingsPoints) {
    RenderView view{0, 90, 1, {0, 400, 0, 300}};
    struct Case {
        const char* what;
        DxfPairs body;
        bool found;
        double b[6];
    };
    // The bounds are the least and greatest x, then y, then z. The bulge polyline keeps y at 0
    // although its arc leaves the chord, as its vertices alone count. The face's corners are used
    // as written, while the circle's centre z of 2 becomes -2 under the extrusion (0, 0, -1).
    const Case cases[] = {
        {"only texts", {{0, "TEXT"}, {8, "0"}, {10, "5"}, {40, "1"}, {1, "a"}}, false, {}},
        {"unit circle", {{0, "CIRCLE"}, {8, "0"}, {40, "1"}}, true, {-1, 1, -1, 1, 0, 0}},
        {"quarter arc", {{0, "ARC"}, {8, "0"}, {40, "1"}, {50, "0"}, {51, "90"}}, true, {0, 1, 0, 1, 0, 0}},
        {"bulge polyline: vertices only",
         {{0, "POLYLINE"}, {8, "0"}, {0, "VERTEX"}, {10, "0"}, {20, "0"}, {42, "1"}, {0, "VERTEX"}, {10, "2"},
          {20, "0"}, {0, "SEQEND"}},
         true, {0, 2, 0, 0, 0, 0}},
        {"face taken raw under an odd extrusion",
         {{0, "3DFACE"}, {8, "0"}, {210, "1"}, {220, "0"}, {230, "0"}, {10, "1"}, {20, "2"}, {30, "3"}, {11, "4"},
          {21, "5"}, {31, "6"}, {12, "1"}, {22, "2"}, {32, "3"}},
         true, {1, 4, 2, 5, 3, 6}},
        {"extruded circle through its axes",
         {{0, "CIRCLE"}, {8, "0"}, {40, "1"}, {30, "2"}, {210, "0"}, {220, "0"}, {230, "-1"}}, true,
         {-1, 1, -1, 1, -2, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(read(dxfEntities(c.body)));
        // The 7s mark untouched values: when nothing is found, first stays 1 and all six must
        // still be 7.
        double b[6] = {7, 7, 7, 7, 7, 7};
        BYTE first = 1, viewFirst = 1;
        dxGetDXFExtents(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &first, &viewFirst);
        EXPECT_EQ(first == 0, c.found);
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(b[i], c.found ? c.b[i] : 7.0, 1e-6) << i;
        // A later point widens rather than replaces.
        if (c.found) {
            // first is 0 by now, so this second call merges into the bounds already there, and
            // measuring the same drawing again must leave the greatest x as it was.
            dxGetDXFExtents(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &first, &viewFirst);
            EXPECT_NEAR(b[1], c.b[1], 1e-6);
        }
        dxFreeDXFData();
    }
}

}  // namespace
