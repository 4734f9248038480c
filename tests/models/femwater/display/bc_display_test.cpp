// The FEMWATER display: settings fallbacks, the canal drawing (arrows,
// ids, links), the condition symbols on the mesh and the symbol legend,
// all read off a recorder in the drawing layer's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "bc_display_world.h"
#include "data/mesh/display/mesh_display.h"
#include "ui/mesh/display/mesh_display_ui.h"
#include "data/mesh/element_topology.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "ui/models/femwater/canals/reach_tool.h"

namespace {

using BcSettings = BcDisplayWorld;

// One row of the settings table. The value is a function because the style globals must be read
// after the file has been loaded; a plain int would hold what they were when the table was built.
struct Fallback {
    const char* text;  // the section's body
    std::function<int()> value;
    int expected;
};

// A key that is out of range and a key that is missing may give different results: a reach node
// symbol of 11 becomes 9, but with no key it is 6. Likewise a canal edge width of 0 becomes 3, and
// no key gives 4.
TEST_F(BcSettings, OutOfRangeAndMissingKeysFallBack) {
    const Fallback cases[] = {
        {"Well Symbol=11\n", [] { return fwWellStyle.u.symbol.shape; }, 6},
        {"Well Symbol=-1\n", [] { return fwWellStyle.u.symbol.shape; }, 6},
        {"Well Symbol=3\n", [] { return fwWellStyle.u.symbol.shape; }, 3},
        {"Canal Reach Nodes Symbol=11\n", [] { return fwReachNodeStyle.u.symbol.shape; }, 9},
        {"", [] { return fwReachNodeStyle.u.symbol.shape; }, 6},
        {"Canal Reach Vertices Symbol=11\n", [] { return fwReachVertexStyle.u.symbol.shape; }, 1},
        {"Canal Edges Width=0\n", [] { return fwCanalEdgeStyle.u.line.width; }, 3},
        {"", [] { return fwCanalEdgeStyle.u.line.width; }, 4},
        {"Canal Pumping Links Width=-2\n", [] { return fwPumpingLinkStyle.u.line.width; }, 3},
        {"Head Symbol Color=21\n", [] { return fwHeadStyle.color; }, 9},
        {"", [] { return int(fwReachNodeIdStyle.display); }, 0},
        {"", [] { return int(fwReachIdStyle.display); }, 1},
        {"", [] { return int(fwShowBCLegend); }, 0},
        {"", [] { return fwSiphonStyle.kind; }, dsSymbol},
        {"", [] { return fwPumpingLinkStyle.kind; }, dsLine},
        {"", [] { return fwReachIdStyle.kind; }, dsText},
    };
    for (const Fallback& c : cases) {
        const std::string file =
            writeSettings(scratch_.file("bc.ini"), std::string("[BC Display Options]\n") + c.text);
        // The same globals are loaded again for each row, so a missing key has to reset its style.
        // The reach node shape is 9 after one row and must be 6 after the next, empty one.
        fwReadBCDisplayOptions(file.c_str());
        EXPECT_EQ(c.value(), c.expected) << c.text;
    }
}

using CanalDrawing = BcDisplayWorld;

TEST_F(CanalDrawing, FlowArrowTrianglesFollowTheLineWidth) {
    for (int width : {1, 4}) {
        BcRecorder r;
        // A segment 30 pixels long along x: the tip two thirds along.
        fwiDrawFlowArrow(100, 50, 130, 50, width);
        const auto polygons = r.only("polygon");
        ASSERT_EQ(polygons.size(), 2u);
        // The triangles start at the edges of the line, not at its centre. For width 4, half is 2,
        // so one triangle has y values 52, 52 and 59 and its mirror image has 48, 48 and 41; the
        // tip is at x = 120 and the base at 110.
        const double half = width / 2.0;
        for (int side = 0; side < 2; ++side) {
            const double s = side == 0 ? 1.0 : -1.0;
            const std::vector<Mpoint2>& p = polygons[side].points;
            ASSERT_EQ(p.size(), 3u);
            EXPECT_DOUBLE_EQ(p[0].x, 120.0);
            EXPECT_DOUBLE_EQ(p[0].y, 50 + s * half);
            EXPECT_DOUBLE_EQ(p[1].x, 110.0);
            EXPECT_DOUBLE_EQ(p[1].y, 50 + s * half);
            EXPECT_DOUBLE_EQ(p[2].x, 110.0);
            EXPECT_DOUBLE_EQ(p[2].y, 50 + s * (half + 7));
        }
    }
    BcRecorder r;
    // Both ends coincide, so the length is 0 and no direction can be worked out by dividing by it.
    fwiDrawFlowArrow(5, 5, 5, 5, 4);
    EXPECT_TRUE(r.only("polygon").empty()) << "a segment of no length has no direction";
}

TEST_F(CanalDrawing, ReachesArrowsAndIds) {
    // Reach 1 along y = 0 with a vertex at x = 10; reach 2 without one.
    CanalReach* first = reach({{0, 0, 2}, {1, 0, 2}, {2, 0, 2}});
    CanalReach* second = reach({{2, 0, 2}, {2, 1, 2}});
    ASSERT_TRUE(first && second);
    BcRecorder r;
    fwDrawCanals();
    // Three segments, each with its two triangles.
    EXPECT_EQ(r.only("line").size(), 3u);
    EXPECT_EQ(r.only("polygon").size(), 6u);
    // Ids three quarters along the first segment, moved by (+4, -4).
    const BcCall* one = r.text(std::to_string(first->id));
    const BcCall* two = r.text(std::to_string(second->id));
    ASSERT_TRUE(one && two);
    // Mesh x maps straight to pixels here, and y is flipped as 1000 - y. The label falls at 7.5 +
    // 4 = 11.5, cut to 11.
    EXPECT_EQ(one->x, 7.5 + 4 - 0.5);  // truncated to the pixel
    EXPECT_EQ(one->y, 996);
    EXPECT_EQ(two->x, 24);
    // Reach 2 runs up from (20, 0), so its label moves along y: 1000 - 7.5 - 4 = 988.5, cut to
    // 988. Its x is 20 + 4 = 24.
    EXPECT_EQ(two->y, static_cast<int>(1000 - 7.5 - 4));
    // Reach node ids are off by default; shown, at (-7, -7) of the node.
    EXPECT_EQ(r.only("text").size(), 2u);
    fwReachNodeIdStyle.display = 1;
    BcRecorder withIds;
    fwDrawCanals();
    // Two reach ids plus three node ids. The reaches meet at (20, 0), and that shared node is
    // labelled once.
    EXPECT_EQ(withIds.only("text").size(), 5u);
    const CanalReachNode* start = fwReachNodeOf(node({0, 0, 2}));
    ASSERT_TRUE(start);
    const BcCall* id = withIds.text(std::to_string(start->id));
    ASSERT_TRUE(id);
    EXPECT_EQ(id->x, -7);
    EXPECT_EQ(id->y, 993);
    // Without flow directions the edges carry no arrows.
    fwShowFlowDirections = 0;
    BcRecorder plain;
    fwDrawCanals();
    EXPECT_TRUE(plain.only("polygon").empty());
}

TEST_F(CanalDrawing, HiddenCanalsDrawNoCanalItemButConditionsStill) {
    CanalReach* r1 = reach({{0, 0, 2}, {1, 0, 2}, {2, 0, 2}});
    ASSERT_TRUE(r1);
    BoundaryNode* b = boundaryOf(node({0, 0, 2}));
    b->headCondition = constant(5.0);
    // Each style gets a colour of its own, so the recorded colours tell which symbols were drawn
    // and how often.
    fwHeadStyle.color = 17;
    fwReachNodeStyle.color = 18;
    fwReachVertexStyle.color = 19;
    fwShowCanals = 0;
    BcRecorder r;
    fwDrawCanals();
    mdDrawNodeBCSymbols(me3DMesh.boundaryNodes);
    EXPECT_TRUE(r.only("line").empty());
    EXPECT_TRUE(r.only("text").empty());
    EXPECT_EQ(r.colors(), std::vector<int>{17});
    fwShowCanals = 1;
    BcRecorder shown;
    // Nothing but the node symbols is drawn into this recorder, so the markers of reach nodes and
    // vertices come from this call and not from fwDrawCanals.
    mdDrawNodeBCSymbols(me3DMesh.boundaryNodes);
    const std::vector<int> colors = shown.colors();
    EXPECT_EQ(std::count(colors.begin(), colors.end(), 17), 1);
    EXPECT_EQ(std::count(colors.begin(), colors.end(), 18), 2) << "two reach nodes";
    EXPECT_EQ(std::count(colors.begin(), colors.end(), 19), 1) << "one vertex";
}

TEST_F(CanalDrawing, NodeSymbolsAtOnePointInTheirOrder) {
    ASSERT_TRUE(reach({{0, 0, 2}, {1, 0, 2}}));
    BoundaryNode* b = boundaryOf(node({0, 0, 2}));
    b->headCondition = constant(5.0);
    b->headConcentrationCondition = constant(1.0);
    CanalReachNode* rn = fwReachNodeOf(node({0, 0, 2}));
    ASSERT_TRUE(rn);
    // One reach node gets a weir, a pumping station and a siphon on top of the head and
    // concentration of its boundary node, so that all six symbols compete for the same point.
    rn->controlStructure = 1;
    rn->gateType = fwGateWeir;
    rn->pumpingStation = 1;
    rn->pumpTargetKind = 1;
    // The target is an existing mesh node, the other end of the reach.
    rn->pumpTargetId = node({1, 0, 2})->id;
    rn->siphon = 1;
    DisplayStyle* order[] = {&fwHeadStyle,           &fwHeadConcStyle, &fwWeirStyle,
                             &fwPumpingStationStyle, &fwSiphonStyle,   &fwReachNodeStyle};
    // The colours 11 to 16 are handed out in the expected drawing order, so a rising list of
    // recorded colours proves the order.
    for (int k = 0; k < 6; ++k) order[k]->color = 11 + k;
    // A weir must not be drawn as an interior gate as well; if it were, 20 would turn up among the
    // colours.
    fwInteriorGateStyle.color = 20;
    BcRecorder r;
    // Only the node at (0, 0) on the mesh's list: the other end has its own.
    BoundaryNode* next = b->next;
    // Cuts the mesh's own list after this node for the length of the call. The link is put back
    // straight afterwards, as the nodes behind it could no longer be reached through the list.
    b->next = nullptr;
    mdDrawNodeBCSymbols(b);
    b->next = next;
    EXPECT_EQ(r.colors(), (std::vector<int>{11, 12, 13, 14, 15, 16}));
    // A style switched off leaves its symbol out, the others keep order.
    fwPumpingStationStyle.display = 0;
    BcRecorder without;
    b->next = nullptr;
    mdDrawNodeBCSymbols(b);
    b->next = next;
    EXPECT_EQ(without.colors(), (std::vector<int>{11, 12, 13, 15, 16}));
}

TEST_F(CanalDrawing, FaceSymbolsTakeTheStyleOfTheirType) {
    BoundaryFace* top = nullptr;
    for (BoundaryFace* f : boundaryFaces()) {
        double z = 0;
        const int count = elGetFaceNodeCount(f->element, f->face);
        for (int k = 0; k < count; ++k) z += elGetFaceNode(f->element, f->face, k)->z;
        // A face is on top when the mean z of its corners is 20. A side face of the upper layer
        // averages less, because some of its corners lie lower. The first match is enough.
        if (z / count == 20.0) top = f;
        if (top) break;
    }
    ASSERT_TRUE(top);
    top->flowCondition = constant(1.0, fwFaceGradientFlux);
    fwGradFluxStyle.color = 14;
    fwGradFluxStyle.u.symbol.shape = 0;
    BcRecorder r;
    mdDrawFaceBCSymbols(me3DMesh.boundaryFaces);
    // The other faces carry no condition, so passing the whole list still records a single colour,
    // that of the gradient flux style.
    EXPECT_EQ(r.colors(), std::vector<int>{14});
    fwGradFluxStyle.display = 0;
    BcRecorder hidden;
    mdDrawFaceBCSymbols(me3DMesh.boundaryFaces);
    EXPECT_TRUE(hidden.colors().empty());
}

TEST_F(CanalDrawing, AMissingPumpTargetIsToldOnceAfterTheRedraw) {
    ASSERT_TRUE(reach({{0, 0, 2}, {1, 0, 2}}));
    CanalReachNode* rn = fwReachNodeOf(node({0, 0, 2}));
    rn->pumpingStation = 1;
    // The kind says what the id refers to: 0 is a canal reach and 1 a mesh node, as the two
    // messages below show. No reach has the id 99.
    rn->pumpTargetKind = 0;
    rn->pumpTargetId = 99;
    {
        BcRecorder r;
        fwDrawCanals();
        EXPECT_TRUE(messages_.empty()) << "nothing is shown from inside the drawing";
    }
    // The drawing notes the fault and this call tells it. Keeping the two apart means no message
    // appears halfway through a redraw.
    fwReportPumpingLinkFaults();
    ASSERT_EQ(messages_.texts().size(), 1u);
    EXPECT_NE(messages_.texts()[0].find("canal reach that does not exist.  ID #99.  Pumping link originates from "
                                        "reach node ID #" + std::to_string(rn->id)),
              std::string::npos);
    // The next redraws find the same fault: not told again.
    for (int k = 0; k < 2; ++k) {
        BcRecorder r;
        fwDrawCanals();
        fwReportPumpingLinkFaults();
    }
    EXPECT_EQ(messages_.texts().size(), 1u);
    // Another missing target is news.
    rn->pumpTargetKind = 1;
    // The fault now differs from the one already told, in kind and in id, so it is reported
    // although it starts at the same reach node.
    rn->pumpTargetId = 5000;
    BcRecorder r;
    fwDrawCanals();
    fwReportPumpingLinkFaults();
    ASSERT_EQ(messages_.texts().size(), 2u);
    EXPECT_NE(messages_.texts()[1].find("ground water mesh node that does not exist.  ID #5000."), std::string::npos);
    // A target that exists draws its link with an arrow.
    rn->pumpTargetId = node({4, 4, 2})->id;
    BcRecorder link;
    fwDrawCanals();
    // Two triangles belong to the arrow on the single reach segment and two to the arrow on the
    // pumping link.
    EXPECT_EQ(link.only("polygon").size(), 2u + 2u);
}

using BcLegend = BcDisplayWorld;

TEST_F(BcLegend, EntriesTitleAndPositions) {
    fwShowBCLegend = 1;
    fwShowCanals = 0;
    EXPECT_FALSE(fwBCLegendShown()) << "no condition on what is shown";
    BoundaryNode* b = boundaryOf(node({0, 0, 2}));
    b->headCondition = constant(5.0);
    ASSERT_TRUE(fwBCLegendShown());
    {
        BcRecorder r;
        int y = 600;
        // Takes y by pointer and moves it down past what was drawn, so that a caller can go on
        // below the legend. From (500, 600) the first label lands at (500 + 29, 600 - 15), and the
        // title one row of 24 lower, at 561.
        fwDrawBCLegend(500, &y);
        const auto texts = r.only("text");
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, "Head");
        EXPECT_EQ(texts[0].x, 529);
        EXPECT_EQ(texts[0].y, 585);
        // The box's outline starts at its corner (x - 29, y - 20).
        const auto moves = r.only("move");
        ASSERT_FALSE(moves.empty());
        EXPECT_EQ(moves[0].x, 500);
        EXPECT_EQ(moves[0].y, 565);
        EXPECT_EQ(texts[1].text, "FEMWATER BC Symbols");
        EXPECT_EQ(texts[1].x, 500);
        EXPECT_EQ(texts[1].y, 561);
        EXPECT_LT(y, 561);
    }
    // Hidden head style, or a hidden node: no "Head".
    fwHeadStyle.display = 0;
    EXPECT_FALSE(fwBCLegendShown());
    fwHeadStyle.display = 1;
    // The condition itself is still there; hiding its node is enough to take the entry away, and
    // with it the whole legend.
    node({0, 0, 2})->visible = 0;
    EXPECT_FALSE(fwBCLegendShown());
    node({0, 0, 2})->visible = 1;
    // With canals shown the canal kinds follow the conditions.
    fwShowCanals = 1;
    BcRecorder r;
    int y = 600;
    fwDrawBCLegend(500, &y);
    std::vector<std::string> texts;
    for (const BcCall& c : r.only("text")) texts.push_back(c.text);
    // The canal kinds are listed although this test builds no reach: they depend on fwShowCanals,
    // whereas "Head" needs a condition on a visible node. The title comes last because the rows
    // are drawn downwards.
    EXPECT_EQ(texts, (std::vector<std::string>{"Head", "Reach Vertices", "Reach Nodes", "Interior Gates", "Weir",
                                               "Flux type boundary gate", "Head type boundary gate",
                                               "Pumping Station", "Siphons", "FEMWATER BC Symbols"}));
    // Nine entries stand above the title, so it lies nine rows of 24 below the first label: 585 -
    // 216 = 369.
    EXPECT_EQ(r.only("text").back().y, 585 - 24 * 9);
}

}  // namespace

namespace {

// Binary mode returns the bytes as they were written, with no change to line ends. A file that
// cannot be opened gives an empty string, which then fails the counts.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    // The search goes on one character after the last match starts, so two entries that share a
    // line break, as in "\nLINE\nLINE\n", are both counted.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(CanalDrawing, DxfExportCarriesSymbolsEdgesAndIds) {
    ASSERT_TRUE(reach({{0, 0, 2}, {1, 0, 2}, {2, 0, 2}}));
    for (BoundaryFace* f : boundaryFaces()) {
        double z = 0;
        const int count = elGetFaceNodeCount(f->element, f->face);
        for (int k = 0; k < count; ++k) z += elGetFaceNode(f->element, f->face, k)->z;
        double x = 0, y = 0;
        for (int k = 0; k < count; ++k) x += elGetFaceNode(f->element, f->face, k)->x;
        for (int k = 0; k < count; ++k) y += elGetFaceNode(f->element, f->face, k)->y;
        // The three means pick out a single face, the top of the cell with corners from (0, 0) to
        // (10, 10), so one flux symbol is expected in the file.
        if (z / count == 20.0 && x / count == 5.0 && y / count == 5.0) f->flowCondition = constant(1.0, fwFaceFlux);
    }
    fwFluxStyle.u.symbol.shape = 0;  // a circle in the file
    // Turns off the markers of reach nodes and vertices, so the flux symbol is the one symbol left
    // to be counted.
    fwReachNodeStyle.display = fwReachVertexStyle.display = 0;
    const std::string path = scratch_.file("bcs.dxf");
    {
        BcRecorder r;
        ASSERT_EQ(dxiOpenExport(path.c_str()), 1);
        // The flag is raised once the file is open and lowered after dxEndExport, so the three
        // drawing calls in between go to the file.
        dxExporting = 1;
        fwDrawCanals();
        mdDrawFaceBCSymbols(me3DMesh.boundaryFaces);
        mdDrawNodeBCSymbols(me3DMesh.boundaryNodes);
        dxEndExport();
        dxExporting = 0;
    }
    // Read after the export has ended. The line breaks in the searches make a name match as a
    // whole line, so "LINE" is not found inside a longer name such as "POLYLINE".
    const std::string dxf = readAll(path);
    EXPECT_EQ(occurrences(dxf, "\nTEXT\n"), 1) << "the reach id";
    EXPECT_EQ(occurrences(dxf, "\nCIRCLE\n"), 1) << "the flux symbol";
    EXPECT_EQ(occurrences(dxf, "\nLINE\n"), 2) << "the two edges";
    const std::size_t circle = dxf.find("\nCIRCLE\n");
    ASSERT_NE(circle, std::string::npos);
    EXPECT_NE(dxf.find("5.0", circle), std::string::npos);
}

}  // namespace

namespace {

TEST_F(CanalDrawing, TheToolStringSurvivesRedrawsAndGoesWithTheNetwork) {
    // Built from the tail: the inner vertex at (1, 0, 2) becomes the next of the outer one at (0,
    // 0, 2), so the string runs from x = 0 to x = 10.
    fwReachToolString.first = new ReachVertex{new ReachVertex{nullptr, node({1, 0, 2})}, node({0, 0, 2})};
    // The string of the reach tool must be drawn even while the canals themselves are hidden.
    fwShowCanals = 0;
    {
        BcRecorder r;
        fwDrawCanals();
        ASSERT_FALSE(r.colors().empty());
        EXPECT_EQ(r.colors().front(), 9);
        ASSERT_FALSE(r.only("width").empty());
        EXPECT_EQ(r.only("width").front().n, 2);
        // The segment from (0, 0) to (10, 0), then the two node markers.
        const auto moves = r.only("move");
        ASSERT_FALSE(moves.empty());
        EXPECT_EQ(moves[1].x, 0);
        EXPECT_EQ(moves[1].y, 1000);
    }
    // Deleting the network (as deleting mesh nodes does) takes the string:
    // no drawing may reach nodes that are about to go.
    fwDeleteAllReaches();
    EXPECT_EQ(fwReachToolString.first, nullptr);
}

}  // namespace
