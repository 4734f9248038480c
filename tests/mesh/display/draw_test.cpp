// Drawing the meshes on a recording canvas: outlines through every node,
// fills, boundary edges, thin elements, node markers on and off screen, the
// 3D wireframe's colour changes and the element display methods, and what a
// DXF export of them holds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../../render/text_file.h"
#include "support/scratch.h"
#include "../../render/view_fixture.h"
#include "../mesh_fixture.h"
#include "app/shell.h"
#include "data/datasets/material.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "data/grid/grid_display_options.h"
#include "data/mesh/display/mesh_display.h"
#include "ui/mesh/display/mesh_display_ui.h"
#include "data/mesh/element_checks.h"
#include "data/mesh/mesh_boundary.h"
#include "data/mesh/mesh_options.h"
#include "render/style/draw_calls_extra.h"
#include "render/scene/legend_options.h"
#include "render/scene/scene.h"
#include "render/scene/scene_hooks.h"
#include "toolkit/services/messages.h"
#include "toolkit/drawing/draw.h"
#include "ui/common/module_state.h"

using meshtest::CellSplit;
using meshtest::TestMesh;

namespace {

// Gives each test a plan view whose drawing calls land in view.recorder, and a scratch path for a
// DXF export. The constructor copies the global display settings before a test can change them,
// and the destructor writes them back, so one test's settings do not reach the next. A test clears
// the recorder, draws, and counts the calls by kind; a test of the export puts openExport and
// closeExport around the drawing and searches the returned text.
class Drawing : public ::testing::Test {
protected:
    // A plan view of 0..100 x 0..75 on 800 x 600: eight pixels a unit.
    Drawing()
        : view(0.0, 90.0, 1.0, ViewWindow{0.0, 100.0, 0.0, 75.0}), saved2D(mesh2DDisplay), saved3D(mesh3DDisplay),
          savedOptions(mesh2DOptions), savedMethod(elementDisplayMethod), savedModule(currentModule) {
        path = dir.file("out.dxf");
        red.color = 2;
        blue.color = 4;
    }
    // The export is shut here too, because a test that leaves early on a failed ASSERT may not
    // reach closeExport. This also runs after tests that opened no export, so dxEndExport has to
    // accept being called with nothing open. The body runs before the members are destroyed, so
    // the scratch directory still exists at this point.
    ~Drawing() override {
        dxExporting = 0;
        dxEndExport();
        mesh2DDisplay = saved2D;
        mesh3DDisplay = saved3D;
        mesh2DOptions = savedOptions;
        elementDisplayMethod = savedMethod;
        currentModule = savedModule;
    }
    // The flag goes up only after the file has opened. A failed ASSERT returns from this helper
    // alone; the calling test carries on.
    void openExport() {
        ASSERT_EQ(dxiOpenExport(path.c_str()), 1);
        dxExporting = 1;
    }
    // The export is ended before the file is read, so that the text includes whatever is written
    // at the end.
    std::string closeExport() {
        dxEndExport();
        dxExporting = 0;
        return readTextFile(path);
    }
    RenderView view;
    // backgroundColor, triadStyle and the abort hook are not among these copies, so the tests that
    // change those put them back themselves.
    Mesh2DDisplayOptions saved2D;
    Mesh3DDisplayOptions saved3D;
    Mesh2DEditOptions savedOptions;
    int savedMethod, savedModule;
    zuvtest::ScratchDir dir;
    std::string path;
    Material red{}, blue{};
};

// The nodes lie on a circle of radius 10 round (50, 30). With four nodes the first is at (60, 30),
// so the move must go to pixel x = 480. An outline is one move and as many lines as nodes, the
// last line returning to the start.
TEST_F(Drawing, OutlinesAndFillsRunThroughEveryNodeInOrder) {
    struct Case {
        int nodes;
    };
    for (const Case c : {Case{3}, Case{4}, Case{6}, Case{8}}) {
        SCOPED_TRACE(c.nodes);
        TestMesh m;
        std::vector<MeshNode*> ring;
        for (int k = 0; k < c.nodes; ++k) {
            const double a = 2.0 * 3.141592653589793 * k / c.nodes;
            ring.push_back(m.node(50.0 + 10.0 * std::cos(a), 30.0 + 10.0 * std::sin(a)));
        }
        Element* e = m.element(ring);
        view.recorder.clear();
        mdDrawElementEdges(e);
        ASSERT_EQ(view.recorder.count("move"), 1);
        ASSERT_EQ(view.recorder.count("line"), c.nodes);
        const DrawnCall first = view.recorder.only("move")[0];
        EXPECT_NEAR(first.a, ring[0]->x * 8.0, 1e-6);
        const std::vector<DrawnCall> lines = view.recorder.only("line");
        // Line k - 1 ends at node k. The loop leaves out the last line, which ends at node 0 and
        // is compared with the move below.
        for (int k = 1; k < c.nodes; ++k) EXPECT_NEAR(lines[k - 1].a, ring[k]->x * 8.0, 1e-6);
        EXPECT_NEAR(lines.back().a, first.a, 1e-9) << "closed back to the first node";
        EXPECT_NEAR(lines.back().b, first.b, 1e-9);

        view.recorder.clear();
        e->material = &red;
        mdFillElementByMaterial(e);
        ASSERT_EQ(view.recorder.count("polygon"), 1);
        // The filled polygon repeats its first point at the end, so a triangle is passed as four
        // points.
        EXPECT_EQ(view.recorder.only("polygon")[0].n, c.nodes + 1);
        EXPECT_EQ(view.recorder.only("color")[0].n, red.color);
    }
}

TEST_F(Drawing, AnErasedElementIsFilledInTheBackgroundColour) {
    // The editors erase an element before they change it; in any other
    // colour than the window's the erased place stays as a patch.
    TestMesh m;
    Element* e = m.element({m.node(10.0, 10.0), m.node(20.0, 10.0), m.node(15.0, 20.0)});
    const std::int32_t saved = backgroundColor;
    // Two different colours are tried, so a fixed colour in the erase code could not pass both
    // rounds.
    for (std::int32_t colour : {3, 7}) {
        SCOPED_TRACE(colour);
        backgroundColor = colour;
        view.recorder.clear();
        mdEraseElement(e);
        ASSERT_EQ(view.recorder.count("polygon"), 1);
        for (const DrawnCall& call : view.recorder.only("color")) EXPECT_EQ(call.n, colour);
    }
    backgroundColor = saved;
}

TEST_F(Drawing, FillsTakeTheMaterialOrTheInactiveStyle) {
    TestMesh m;
    Element* active = m.element({m.node(1, 1), m.node(5, 1), m.node(1, 5)});
    Element* inactive = m.element({m.node(10, 1), m.node(15, 1), m.node(10, 5)});
    active->material = inactive->material = &red;
    // A zero materialFlag makes the element inactive. Both elements keep the same material, so any
    // difference in the fill comes from this flag.
    inactive->materialFlag = 0;
    struct Case {
        BYTE inactiveShown;
        int polygons;
    };
    for (const Case c : {Case{0, 1}, Case{1, 2}}) {
        grid2DDisplay.inactiveCells.display = c.inactiveShown;
        grid2DDisplay.inactiveCells.color = 9;
        view.recorder.clear();
        // Starting from 7 shows that the fill itself writes 0 when it runs to the end.
        BYTE stop = 7;
        mdFillElementListByMaterial(&m.elements, &stop);
        EXPECT_EQ(stop, 0);
        EXPECT_EQ(view.recorder.count("polygon"), c.polygons);
        bool sawInactiveColour = false;
        // Colour 9 differs from red's 2, so seeing it means the inactive style was used in place
        // of the material.
        for (const DrawnCall& call : view.recorder.only("color")) sawInactiveColour |= call.n == 9;
        EXPECT_EQ(sawInactiveColour, c.inactiveShown != 0);
    }
}

TEST_F(Drawing, ThinElementsAreTrianglesAtOrBelowTheThreshold) {
    TestMesh m;
    Element* sliver = m.element({m.node(0, 0), m.node(10, 0), m.node(5, 0.5)});
    // The threshold is taken from the computed shape measure, not from a literal, so the first
    // case tests exact equality: an element at the threshold counts as thin. At 0.999 of the
    // measure it no longer does.
    const double measure = elComputeTriangleShape(sliver);
    // At 10 by 0.2 this is a very flat shape, yet even a threshold of 1.0 gives only the
    // triangle's three lines.
    Element* quad = m.element({m.node(20, 0), m.node(30, 0), m.node(30, 0.2), m.node(20, 0.2)});
    (void)quad;
    struct Case {
        double threshold;
        int lines;
    };
    for (const Case c : {Case{measure, 3}, Case{measure * 0.999, 0}, Case{1.0, 3}}) {
        mesh2DOptions.minimumElementAspectRatio = c.threshold;
        view.recorder.clear();
        mdDrawThinElements(&m.elements);
        EXPECT_EQ(view.recorder.count("line"), c.lines) << c.threshold << " (quadrilaterals are never thin)";
    }
}

// Two triangles make a square and share the diagonal a-c. Of their six edges two coincide and drop
// out, which leaves the four sides.
TEST_F(Drawing, BoundaryEdgesAreDrawnForVisibleElementsAndExportedForAll) {
    TestMesh m;
    MeshNode* a = m.node(0, 0);
    MeshNode* b = m.node(10, 0);
    MeshNode* c = m.node(10, 10);
    MeshNode* d = m.node(0, 10);
    m.element({a, b, c});
    Element* hidden = m.element({a, c, d});
    view.recorder.clear();
    mdDrawMeshBoundary(&m.elements);
    EXPECT_EQ(view.recorder.count("line"), 4) << "the shared diagonal is inner";
    // Hiding one triangle does not turn the diagonal into a boundary: the screen shows only a-b
    // and b-c, while the export still gets all four sides.
    hidden->visible = 0;
    view.recorder.clear();
    openExport();
    mdDrawMeshBoundary(&m.elements);
    const std::string dxf = closeExport();
    EXPECT_EQ(view.recorder.count("line"), 2);
    // The line breaks on both sides keep POLYLINE from being counted as LINE.
    EXPECT_EQ(occurrences(dxf, "\nLINE\n"), 4);
}

// Of the three nodes, one is drawn and exported, the off-screen one is only exported, and the
// invisible one is neither. That gives one marker and two points.
TEST_F(Drawing, NodesOffScreenAreExportedButNotDrawn) {
    TestMesh m;
    MeshNode* in = m.node(10, 10);
    MeshNode* out = m.node(500, 10);
    out->onScreen = 0;
    MeshNode* hidden = m.node(20, 20);
    hidden->visible = 0;
    (void)in;
    // The global mesh now refers to nodes that belong to m, so it is cleared below before m goes
    // out of scope.
    me2DMesh.nodes = m.nodes;
    openExport();
    view.recorder.clear();
    mdDraw2DMeshNodes();
    const std::string dxf = closeExport();
    meClearMesh(&me2DMesh);
    EXPECT_EQ(view.recorder.count("marker"), 1);
    EXPECT_EQ(occurrences(dxf, "\nPOINT\n"), 2);
}

// At x = 5000 the pixel position is 40000, beyond a signed 16-bit value; wrapping would give
// -25536, on the opposite side of the view. For 1e12 the product does not fit in 32 bits either,
// so the limit has to be applied before any narrowing to an integer.
TEST_F(Drawing, TheScreenCacheIsClampedNotWrapped) {
    struct Case {
        double x;
        int cached;
    };
    // Eight pixels a unit in plan view.
    for (const Case c : {Case{10.0, 80}, Case{-2.5, -20}, Case{5000.0, 32767}, Case{-5000.0, -32768},
                         Case{1e12, 32767}}) {
        TestMesh m;
        MeshNode* n = m.node(c.x, 10.0);
        mdDrawNode(n);
        EXPECT_EQ(n->screenX, c.cached) << c.x;
    }
}

TEST_F(Drawing, ExportedOutlinesAreClosedPolylines) {
    TestMesh m;
    Element* quad = m.element({m.node(0, 0), m.node(1, 0), m.node(1, 1), m.node(0, 1)});
    openExport();
    mdDrawElementEdges(quad);
    const std::string dxf = closeExport();
    const std::size_t header = dxf.find("POLYLINE");
    ASSERT_NE(header, std::string::npos);
    // A 3D polyline (flag 8) closed (flag 1).
    EXPECT_EQ(dxf.find(" 70\n9\n", header), dxf.find(" 70\n", header));
    // Four vertices, not five: closing is left to the flag, unlike the filled polygon, which
    // repeats its first point.
    EXPECT_EQ(occurrences(dxf, "\nVERTEX\n"), 4);
    const std::size_t seqend = dxf.find("SEQEND");
    ASSERT_NE(seqend, std::string::npos);
    EXPECT_LT(dxf.rfind("VERTEX"), seqend);
}

TEST_F(Drawing, TheWireframeChangesColourOnlyWhenTheMaterialDoes) {
    TestMesh m;
    // Three cells in a row have 12 + 8 + 8 = 28 distinct edges; drawing cell by cell would give 36
    // lines.
    meshtest::buildBlock(m, 3, 1, 1, CellSplit::hexahedra);
    // Newest first: the last two cells blue, the first red.
    Element* e = m.elements.first;
    e->material = &blue;
    e->next->material = &blue;
    e->next->next->material = &red;
    meClearMesh(&me3DMesh);
    me3DMesh.nodes = m.nodes;
    me3DMesh.elements = m.elements;
    // Marking the list stale makes the drawing rebuild it for this mesh, so mdEdgeCount is
    // meaningful only after the draw call.
    mdEdgeListStale = 1;
    mesh3DDisplay.displayElements = 1;
    view.recorder.clear();
    BYTE stop = 0;
    mdDraw3DMeshWireframe(&stop);
    EXPECT_EQ(stop, 0);
    EXPECT_EQ(mdEdgeListStale, 0);
    EXPECT_EQ(view.recorder.count("line"), mdEdgeCount) << "each shared edge once";
    const std::vector<DrawnCall> colours = view.recorder.only("color");
    // Two equal colours in a row would mean a call that changed nothing.
    for (std::size_t i = 1; i < colours.size(); ++i) EXPECT_NE(colours[i].n, colours[i - 1].n);
    EXPECT_LE(colours.size(), 3u);

    mesh3DDisplay.displayElements = 0;
    view.recorder.clear();
    mdDraw3DMeshWireframe(&stop);
    EXPECT_EQ(view.recorder.count("line"), 0);
    mdiFreeEdgeList();
    meClearMesh(&me3DMesh);
}

TEST_F(Drawing, TheElementDisplayMethodChoosesWhatTheSceneDraws) {
    meshConnect();
    TestMesh m;
    meshtest::buildBlock(m, 2, 2, 1, CellSplit::hexahedra);
    for (Element* e = m.elements.first; e; e = e->next) e->material = &red;
    me3DMesh.nodes = m.nodes;
    me3DMesh.elements = m.elements;
    std::uint8_t created = 0;
    mlNewMaterialzone(&me3DMesh.materialZones, &me3DMesh.zoneCount, &red, &created);
    // This comes after me3DMesh has received its nodes, since the call takes no argument and works
    // on shared state.
    vwProjectScreenPositions();
    mesh3DDisplay = Mesh3DDisplayOptions();
    mesh3DDisplay.nodes.display = 1;
    mesh3DDisplay.meshShell.display = 0;
    RdExtraDrawRecorder extra;
    // The pointer refers to a local object, so it must be null again before the test returns.
    rdExtraDrawRecorder = &extra;
    const DisplayStyle savedTriad = triadStyle;
    // The triad and the mesh shell are switched off so that their drawing cannot add to the
    // counted lines.
    triadStyle.display = 0;
    struct Case {
        int method;
        bool lines, markers;
    };
    for (const Case c : {Case{0, true, true}, Case{1, true, true}, Case{2, false, false}}) {
        SCOPED_TRACE(c.method);
        elementDisplayMethod = c.method;
        // Both derived lists are invalidated in each round, so no method draws from what an
        // earlier mesh or method left behind.
        bd3DMeshBoundaryValid = 0;
        mdEdgeListStale = 1;
        view.recorder.clear();
        EXPECT_EQ(dpDrawScene(), 0);
        EXPECT_EQ(view.recorder.count("line") > 0, c.lines);
        EXPECT_EQ(view.recorder.count("marker") > 0, c.markers);
    }
    // Boundary faces: only the nodes of drawn faces get markers; the
    // block's 18 nodes are all on its surface.
    elementDisplayMethod = 1;
    view.recorder.clear();
    dpDrawScene();
    // The 2 x 2 x 1 block has 3 x 3 x 2 = 18 nodes but 16 outer faces with 64 corners, so the
    // count also shows that a node shared by faces is marked once.
    EXPECT_EQ(view.recorder.count("marker"), 18);
    rdExtraDrawRecorder = nullptr;
    triadStyle = savedTriad;
    mdiFreeEdgeList();
    mlFreeMaterialzoneList(&me3DMesh.materialZones, &me3DMesh.zoneCount);
    meClearMesh(&me3DMesh);
}

// Escape during the 2D mesh's material fill or element edges, or the 3D
// mesh's boundary faces, ends the pass at that row: the nodes drawn after
// it are not, and the pass says it was stopped.
int escapePolls = 0;

TEST_F(Drawing, EscapeInAMeshRowEndsThePass) {
    meshConnect();
    struct Case {
        const char* name;
        bool threeD;
        BYTE materials, edges;
    };
    // The first case has the element edges on as well, so a poll count of one also shows that the
    // edges were not started after the fill stopped.
    const Case cases[] = {
        {"2D material fill", false, 1, 1},
        {"2D element edges", false, 0, 1},
        {"3D boundary faces", true, 0, 0},
    };
    RdExtraDrawRecorder extra;
    rdExtraDrawRecorder = &extra;
    const DisplayStyle savedTriad = triadStyle;
    triadStyle.display = 0;
    const auto savedAbort = rdHooks.gnCheckAbort;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMesh m;
        Mesh& mesh = c.threeD ? me3DMesh : me2DMesh;
        meClearMesh(&mesh);
        if (c.threeD) {
            meshtest::buildBlock(m, 2, 2, 1, CellSplit::hexahedra);
            for (Element* e = m.elements.first; e; e = e->next) e->material = &red;
        } else {
            for (int i = 0; i < 3; ++i) {
                const double x = 10.0 * i;
                Element* e = m.element({m.node(x, 0), m.node(x + 10, 0), m.node(x + 10, 10), m.node(x, 10)});
                e->material = &red;
                e->materialFlag = 1;
            }
        }
        mesh.nodes = m.nodes;
        mesh.elements = m.elements;
        std::uint8_t created = 0;
        if (c.threeD) mlNewMaterialzone(&me3DMesh.materialZones, &me3DMesh.zoneCount, &red, &created);
        mesh2DDisplay = Mesh2DDisplayOptions();
        mesh2DDisplay.displayElementMaterials = c.materials;
        mesh2DDisplay.elements.display = c.edges;
        mesh2DDisplay.nodes.display = c.threeD ? 0 : 1;
        mesh3DDisplay = Mesh3DDisplayOptions();
        mesh3DDisplay.meshShell.display = 0;
        mesh3DDisplay.nodes.display = c.threeD ? 1 : 0;
        elementDisplayMethod = 1;
        bd3DMeshBoundaryValid = 0;
        vwProjectScreenPositions();
        for (bool escape : {true, false}) {
            escapePolls = 0;
            // The unary plus turns both lambdas into the same function pointer type, which the
            // conditional needs. The first counts the poll and returns -1 for Escape; the second
            // returns 0 and lets the pass finish.
            rdHooks.gnCheckAbort = escape ? +[] { return ++escapePolls, -1; } : +[] { return 0; };
            view.recorder.clear();
            EXPECT_EQ(dpDrawScene(), escape ? 1 : 0) << escape;
            // The run without Escape proves that the markers do appear in this setup, so their
            // absence in the other run is due to the stop.
            EXPECT_EQ(view.recorder.count("marker") > 0, !escape) << "the nodes come after the row";
            if (escape) {
                EXPECT_EQ(escapePolls, 1) << "the row stops at the first poll";
            }
        }
        rdHooks.gnCheckAbort = savedAbort;
        if (c.threeD) mlFreeMaterialzoneList(&me3DMesh.materialZones, &me3DMesh.zoneCount);
        meClearMesh(&mesh);
    }
    rdExtraDrawRecorder = nullptr;
    triadStyle = savedTriad;
}

}  // namespace
