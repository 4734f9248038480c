// Dragging with the selection tools in the running program, headless: real
// presses, moves and releases in the graphics window while the drag polls
// the mouse. TIN vertices, free vertices, 2D and 3D mesh nodes, grid
// nodes, borehole objects and feature points; and the polygon clicks of
// the map, whose nested case opens a list.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/resource/resource.h"
#include "../../app/selection/selection_steps.h"
#include "app/shell.h"
#include "data/datasets/material.h"
#include "foundation/heap.h"
#include "foundation/progress.h"
#include "data/geology/borehole_options.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_draw.h"
#include "data/grid/grid.h"
#include "data/map/coverage/coverage.h"
#include "ui/select/selection/feature_pick.h"
#include "grid/grid_fixture.h"
#include "render/scene/scene_extents.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "data/models/femwater/femwater_display_options.h"
#include "data/models/femwater/femwater_records.h"
#include "render/style/display_style.h"
#include "render/style/draw_calls.h"
#include "render/scene/drawing_grid_options.h"
#include "render/view/view.h"
#include "ui/select/selection/grid_selection.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "ui/select/selection/tin_selection.h"
#include "support/dialog_driver.h"
#include "../feature_world.h"
#include "logged_run.h"
#include "support/message_log.h"
#include "support/program_run.h"
#include "data/tin/tin.h"
#include "data/tin/triangulate.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "toolkit/drawing/draw.h"
#include "ui/common/module_state.h"

namespace {

using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;
using namespace featureworld;
using namespace selsteps;
using tooltest::frame;
using tooltest::once;
using tooltest::P3;
using tooltest::shifted;
using tooltest::useTool;
using tooltest::worldPixel;

class Dragging : public tooltest::LoggedRunTest {
protected:
    void SetUp() override {
        tooltest::LoggedRunTest::SetUp();
        drawingGrid.snapToGrid = 0;
    }
    void TearDown() override {
        rdDrawRecorder = nullptr;
        drawingGrid = DrawingGridOptions{};
        mesh2DOptions.lockNodes = 0;
        boreholesLocked = 0;
        tooltest::LoggedRunTest::TearDown();
    }
};

// A TIN of 5 x 4 vertices 100 apart, triangulated and active, framed in
// plan view.
void gridTin() {
    Tin* tin = tnNewTin();
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 5; ++i) {
            TinVertex* v = nullptr;
            vrNewVertex(&tin->vertices, &v);
            v->x = 100.0 * i;
            v->y = 100.0 * j;
            v->z = 3.0 * i + j;
        }
    tnTriangulate(&tin->vertices, &tin->triangles);
    vrBuildVertexElevationFunction(&tin->vertices);
    tnSetActiveTin(tin);
}

TinVertex* vertexNear(double x, double y) {
    TinVertex* best = nullptr;
    double d = 1e30;
    for (TinVertex* v = tnActiveTin->vertices.first; v; v = v->next) {
        const double e = std::hypot(v->x - x, v->y - y);
        if (e < d) d = e, best = v;
    }
    return best;
}

TinVertex* freeVertex(double x, double y, double z) {
    TinVertex* v = nullptr;
    vrNewVertex(&tnActiveTin->vertices, &v);
    v->x = x;
    v->y = y;
    v->z = z;
    return v;
}

std::function<POINT()> pixelOf(const TinVertex* const* v) {
    return [v] { return screenOf((*v)->x, (*v)->y, (*v)->z); };
}

Steps answerWith(const char* title, UINT key) {
    return {[title, key] {
        if (!zuvtest::findWindow(nullptr, title)) return false;
        platform::wmInputKey(key, true);
        platform::wmInputKey(key, false);
        return true;
    }};
}

MeshNode* meshNode(Mesh& m, double x, double y, double z) {
    MeshNode* n = nullptr;
    noNewNode(&m.nodes, &n);
    n->x = x;
    n->y = y;
    n->z = z;
    return n;
}

Element* meshElement(Mesh& m, const std::vector<MeshNode*>& slots) {
    Element* e = nullptr;
    elNewElement(&m.elements, &e, nullptr, static_cast<int>(slots.size()));
    for (std::size_t i = 0; i < slots.size(); ++i) e->nodes[i] = slots[i];
    noLinkElementToNodes(e);
    elComputeCentroid(e);
    return e;
}

std::function<POINT()> nodePixel(MeshNode* const* n) {
    return [n] { return screenOf((*n)->x, (*n)->y, (*n)->z); };
}

// A hexahedron of the 3D mesh with corners 0 and 100 on each axis; its
// nodes in x, then y, then z order.
std::vector<MeshNode*> unitHexahedron() {
    Mesh& m = me3DMesh;
    std::vector<MeshNode*> n;
    for (int k = 0; k <= 1; ++k)
        for (int j = 0; j <= 1; ++j)
            for (int i = 0; i <= 1; ++i) n.push_back(meshNode(m, 100.0 * i, 100.0 * j, 100.0 * k));
    meshElement(m, {n[0], n[1], n[3], n[2], n[4], n[5], n[7], n[6]});
    return n;
}

P3 at(const TinVertex* v) { return {v->x, v->y, v->z}; }
P3 at(const MeshNode* n) { return {n->x, n->y, n->z}; }

// No triangle of the TIN turned over or collapsed.
bool allTrianglesUpright() {
    for (const TinTriangle* t = tnActiveTin->triangles.first; t; t = t->next) {
        const TinVertex* a = t->corners[0];
        const TinVertex* b = t->corners[1];
        const TinVertex* c = t->corners[2];
        const double cross = (b->x - a->x) * (c->y - a->y) - (b->y - a->y) * (c->x - a->x);
        if (std::fabs(cross) < 1e-6) return false;
    }
    return true;
}

// What the scene draws through the render layer while a drag runs: its
// line segments and the colours it sets, neither reaching the window.
struct Recorded {
    std::vector<std::array<double, 4>> segments;
    std::vector<int> segmentColours;  // the colour each segment was drawn in
    std::vector<int> colours;
    double penX = 0.0, penY = 0.0;
    int colour = -1;
};
Recorded recorded;

const RdDrawRecorder recordingTable = [] {
    RdDrawRecorder t;
    t.moveTo = [](double x, double y) {
        recorded.penX = x;
        recorded.penY = y;
    };
    t.lineTo = [](double x, double y) {
        recorded.segments.push_back({recorded.penX, recorded.penY, x, y});
        recorded.segmentColours.push_back(recorded.colour);
        recorded.penX = x;
        recorded.penY = y;
    };
    t.setColor = [](int n) {
        recorded.colours.push_back(n);
        recorded.colour = n;
    };
    return t;
}();

// A drag whose steps are recorded from the press until just before the
// release (what the release itself draws is not).
Steps recordedDrag(std::function<POINT()> from, std::function<POINT()> to) {
    const Steps drag = dragFrom(from, to);
    Steps out{step([] {
        recorded = Recorded{};
        rdDrawRecorder = &recordingTable;
    })};
    out.insert(out.end(), drag.begin(), drag.end() - 1);
    out.push_back(step([] { rdDrawRecorder = nullptr; }));
    out.push_back(drag.back());
    return out;
}

}  // namespace

// In plan view a dragged vertex follows the cursor and keeps its z; pulled
// across the edge opposite it, it waits at its last valid place and no
// triangle turns over. The selection then holds it alone.
TEST_F(Dragging, TinVertexInPlanViewKeepsZAndWaitsAtItsLastValidPlace) {
    TinVertex* v = nullptr;
    P3 first{}, second{};
    std::vector<void*> selected;
    bool upright = false;
    Steps steps = Steps{step([&] {
                      gridTin();
                      frame(true);
                      v = vertexNear(200, 100);
                  })} +
                  useTool(MODULE_TIN, 0) + settle();
    steps = steps + dragFrom(pixelOf(&v), worldPixel(230, 140, 7)) + settle() + Steps{step([&] { first = at(v); })};
    steps = steps + dragFrom(pixelOf(&v), worldPixel(230, 300, 7)) + settle() + Steps{step([&] {
                second = at(v);
                upright = allTrianglesUpright();
                for (const SelectionCell* c = seSelectedVertexList.first; c; c = c->next) selected.push_back(c->item);
                // The picture of the documentation: the vertex where it
                // waits, selected, with the strip showing its place.
                gsRedrawGraphicsWindow(0);
                zuvtest::saveScreenPng("drag-tin-vertex");
            })};
    ASSERT_TRUE(run(steps));
    const double pixel = 1.0 / std::fabs(vwView.xScale) + 1e-9;
    EXPECT_NEAR(first.x, 230, 2 * pixel);
    EXPECT_NEAR(first.y, 140, 2 * pixel);
    EXPECT_EQ(first.z, 7.0);
    EXPECT_GT(second.y, first.y);
    EXPECT_LT(second.y, 200.0);
    EXPECT_EQ(second.z, 7.0);
    EXPECT_TRUE(upright);
    EXPECT_EQ(selected, std::vector<void*>{v});
}

// In an oblique view a plain drag moves the vertex only vertically; with
// Ctrl it moves parallel to the screen, keeping its view depth.
TEST_F(Dragging, TinVertexInAnObliqueViewMovesVerticallyOrWithCtrlAlongTheScreen) {
    TinVertex* v = nullptr;
    P3 start{}, vertical{}, parallel{};
    double depthBefore = 0.0, depthAfter = 0.0;
    auto depth = [&] {
        double p[3] = {v->x, v->y, v->z};
        vwTransformPoint(p);
        return p[2];
    };
    Steps steps = Steps{step([&] {
                      gridTin();
                      frame(false);
                      v = vertexNear(200, 100);
                      start = at(v);
                  })} +
                  useTool(MODULE_TIN, 0) + settle();
    steps = steps + dragFrom(pixelOf(&v), shifted(pixelOf(&v), 0, -30)) + settle() +
            Steps{step([&] {
                vertical = at(v);
                depthBefore = depth();
            })};
    steps = steps + keyHeld(VK_CONTROL, true) + dragFrom(pixelOf(&v), shifted(pixelOf(&v), 12, 10)) +
            keyHeld(VK_CONTROL, false) + settle() + Steps{step([&] {
                parallel = at(v);
                depthAfter = depth();
            })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(vertical.x, start.x);
    EXPECT_EQ(vertical.y, start.y);
    EXPECT_GT(vertical.z, start.z);
    EXPECT_NE(parallel.x, vertical.x);
    EXPECT_NEAR(depthAfter, depthBefore, 1e-6 * (1 + std::fabs(depthBefore)));
}

// A vertex drag draws only the triangles around the vertex at each step:
// every segment it draws lies in the box of the vertex's neighbours.
TEST_F(Dragging, TinVertexDragRedrawsOnlyAroundThePoint) {
    TinVertex* v = nullptr;
    std::vector<std::array<double, 4>> segments;
    POINT low{}, high{};
    Steps steps = Steps{step([&] {
                      gridTin();
                      frame(true);
                      v = vertexNear(200, 100);
                      // The neighbours span 100..300 by 0..200.
                      low = screenOf(100, 200, 0);
                      high = screenOf(300, 0, 0);
                  })} +
                  useTool(MODULE_TIN, 0) + settle();
    steps = steps + recordedDrag(once(pixelOf(&v)), worldPixel(230, 140, 7)) + settle() +
            Steps{step([&] { segments = recorded.segments; })};
    ASSERT_TRUE(run(steps));
    ASSERT_FALSE(segments.empty()) << "the triangles are drawn during the drag";
    for (const auto& s : segments) {
        for (int k = 0; k < 4; k += 2) {
            EXPECT_GE(s[k], low.x - 1.0);
            EXPECT_LE(s[k], high.x + 1.0);
            EXPECT_GE(s[k + 1], low.y - 1.0);
            EXPECT_LE(s[k + 1], high.y + 1.0);
        }
    }
}

// A free vertex dropped inside the triangulation asks: Cancel leaves it
// where it was, OK inserts it. One dropped (snapped) onto another vertex
// gets the Stop and stays; a locked vertex does not move at all.
TEST_F(Dragging, FreeVertexAsksBeforeInsertionAndStopsOnAnother) {
    TinVertex* loose = nullptr;
    TinVertex* other = nullptr;
    TinVertex* locked = nullptr;
    P3 afterCancel{}, afterOk{}, afterDuplicate{}, afterLocked{};
    bool insertedAfterCancel = true, insertedAfterOk = false;
    Steps steps = Steps{step([&] {
                      gridTin();
                      loose = freeVertex(600, 150, 5);
                      other = freeVertex(700, 20, 5);
                      locked = vertexNear(300, 200);
                      locked->locked = 1;
                      frame(true);
                  })} +
                  useTool(MODULE_TIN, 0) + settle();
    steps = steps + dragFrom(pixelOf(&loose), worldPixel(250, 150, 5)) + answerWith("Inquiry", VK_ESCAPE) + settle() +
            Steps{step([&] {
                afterCancel = at(loose);
                insertedAfterCancel = loose->triangles != nullptr;
            })};
    steps = steps + dragFrom(pixelOf(&loose), worldPixel(250, 150, 5)) + Steps{zuvtest::answer("Inquiry")} +
            settle() + Steps{step([&] {
                afterOk = at(loose);
                insertedAfterOk = loose->triangles != nullptr;
                drawingGrid.snapToGrid = 1;
                drawingGrid.spacing = 100.0;
            })};
    steps = steps + logOn() + dragFrom(pixelOf(&other), worldPixel(400, 0, 5)) + settle() +
            Steps{step([&] {
                afterDuplicate = at(other);
                drawingGrid.snapToGrid = 0;
            })};
    steps = steps + dragFrom(pixelOf(&locked), worldPixel(330, 230, 5)) + settle() +
            Steps{step([&] { afterLocked = at(locked); })} + logOff();
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(afterCancel.x, 600.0);
    EXPECT_EQ(afterCancel.y, 150.0);
    EXPECT_FALSE(insertedAfterCancel);
    EXPECT_NEAR(afterOk.x, 250, 3);
    EXPECT_NEAR(afterOk.y, 150, 3);
    EXPECT_TRUE(insertedAfterOk);
    EXPECT_EQ(afterDuplicate.x, 700.0);
    EXPECT_EQ(afterDuplicate.y, 20.0);
    EXPECT_EQ(afterLocked.x, 300.0);
    EXPECT_EQ(afterLocked.y, 200.0);
    EXPECT_EQ(seen_, (std::vector<std::string>{"error: vertex already exists at that location.",
                                               "Error: vertex must be unlocked before dragging it."}));
}

// 2D mesh: a node of two quadrilaterals stops before the quadrilateral to
// its right stops being convex. A quadrilateral's corner dropped (snapped)
// onto a node of a triangle gets the Stop and goes back where the drag began, its
// elements' centroids with it, so that no two nodes share a spot.
TEST_F(Dragging, MeshNodeKeepsQuadrilateralsConvexAndGoesBackFromAnotherNode) {
    MeshNode* middle = nullptr;
    MeshNode* corner = nullptr;
    Element* far = nullptr;
    P3 afterConvex{}, afterDuplicate{};
    double centroidX = 0.0;
    Steps steps = Steps{step([&] {
                      Mesh& m = me2DMesh;
                      MeshNode* a = meshNode(m, 0, 0, 0);
                      middle = meshNode(m, 100, 0, 0);
                      MeshNode* c = meshNode(m, 200, 0, 0);
                      MeshNode* d = meshNode(m, 0, 100, 0);
                      MeshNode* e = meshNode(m, 100, 100, 0);
                      MeshNode* f = meshNode(m, 200, 100, 0);
                      meshElement(m, {a, middle, e, d});
                      meshElement(m, {middle, c, f, e});
                      // A lone quadrilateral to the right, its corner at (400, 0).
                      MeshNode* g = meshNode(m, 300, 0, 0);
                      MeshNode* h = meshNode(m, 300, 100, 0);
                      MeshNode* i = meshNode(m, 400, 100, 0);
                      corner = meshNode(m, 400, 0, 0);
                      far = meshElement(m, {g, corner, i, h});
                      // A triangle whose corner (500, -100) the quadrilateral's
                      // corner can reach while it stays convex.
                      meshElement(m, {meshNode(m, 500, -100, 0), meshNode(m, 600, -100, 0), meshNode(m, 600, 0, 0)});
                      frame(true);
                  })} +
                  useTool(MODULE_2DMESH, 16) + settle();
    steps = steps + dragFrom(nodePixel(&middle), worldPixel(260, 0, 0)) + settle() +
            Steps{step([&] {
                afterConvex = at(middle);
                drawingGrid.snapToGrid = 1;
                drawingGrid.spacing = 100.0;
            })};
    steps = steps + logOn() + dragFrom(nodePixel(&corner), worldPixel(500, -100, 0)) + settle() + logOff() +
            Steps{step([&] {
                afterDuplicate = at(corner);
                centroidX = far->centroidX;
            })};
    ASSERT_TRUE(run(steps));
    EXPECT_GT(afterConvex.x, 100.0);
    EXPECT_LT(afterConvex.x, 200.0);
    EXPECT_EQ(afterDuplicate.x, 400.0);
    EXPECT_EQ(afterDuplicate.y, 0.0);
    EXPECT_DOUBLE_EQ(centroidX, 350.0);
    EXPECT_EQ(seen_, std::vector<std::string>{"Error: node already exists at that location."});
}

// 3D mesh: the top corner of a hexahedron cannot pass the plane through its
// three edge neighbours in that element; a node without elements ends at
// the release position.
TEST_F(Dragging, HexahedronCornerStopsAtItsPlaneAndAFreeNodeFollows) {
    MeshNode* top = nullptr;
    MeshNode* loose = nullptr;
    P3 afterPlane{}, afterFree{};
    Steps steps = Steps{step([&] {
                      const std::vector<MeshNode*> n = unitHexahedron();
                      top = n[4];
                      loose = meshNode(me3DMesh, 300, 300, 0);
                      frame(true);
                  })} +
                  useTool(MODULE_3DMESH, 39) + settle();
    steps = steps + dragFrom(nodePixel(&top), worldPixel(80, 80, 100)) + settle() +
            Steps{step([&] { afterPlane = at(top); })};
    steps = steps + dragFrom(nodePixel(&loose), worldPixel(250, 260, 0)) + settle() +
            Steps{step([&] { afterFree = at(loose); })};
    ASSERT_TRUE(run(steps));
    EXPECT_GT(afterPlane.x, 0.0);
    EXPECT_LE(afterPlane.x + afterPlane.y - afterPlane.z, 1e-6);
    EXPECT_EQ(afterPlane.z, 100.0);
    EXPECT_NEAR(afterFree.x, 250, 3);
    EXPECT_NEAR(afterFree.y, 260, 3);
}

// 3D mesh: the symbol of a well on a dragged node is taken from where the
// node was and drawn where it goes, at every step; a node without
// conditions draws no symbol.
TEST_F(Dragging, ThreeDNodeCarriesItsWellSymbolAtEveryStep) {
    MeshNode* top = nullptr;
    MeshNode* other = nullptr;
    FemwaterBC rate{};
    FemwaterWell well{};
    const DisplayStyle savedWell = fwWellStyle;
    constexpr int kWellColour = 13;
    std::vector<int> withWell, withoutWell;
    int background = -1;
    Steps steps = Steps{step([&] {
                      const std::vector<MeshNode*> n = unitHexahedron();
                      top = n[4];
                      other = n[7];
                      well.node = top;
                      well.flowRate = &rate;
                      me3DMesh.wells = &well;
                      fwWellStyle.display = 1;
                      fwWellStyle.color = kWellColour;
                      background = backgroundColor;
                      frame(true);
                  })} +
                  useTool(MODULE_3DMESH, 39) + settle();
    // A run of one colour counts once: a step erases the element edges
    // through the node in the background colour too.
    auto symbolColours = [&](std::vector<int>* out) {
        return Steps{step([&, out] {
            for (int c : recorded.colours)
                if ((c == kWellColour || c == background) && (out->empty() || out->back() != c)) out->push_back(c);
        })};
    };
    steps = steps + recordedDrag(once(nodePixel(&top)), worldPixel(60, 70, 100)) + settle() +
            symbolColours(&withWell);
    steps = steps + recordedDrag(once(nodePixel(&other)), worldPixel(90, 80, 100)) + settle() +
            symbolColours(&withoutWell) + Steps{step([&] { me3DMesh.wells = nullptr; })};
    ASSERT_TRUE(run(steps));
    fwWellStyle = savedWell;
    ASSERT_NE(background, kWellColour);
    ASSERT_GE(withWell.size(), 2u);
    for (std::size_t i = 0; i < withWell.size(); ++i)
        EXPECT_EQ(withWell[i], i % 2 == 0 ? background : kWellColour) << "erased, then drawn, step by step";
    EXPECT_EQ(withWell.size() % 2, 0u);
    EXPECT_EQ(std::count(withoutWell.begin(), withoutWell.end(), kWellColour), 0);
}

// 2D and 3D mesh: at every step the dragged node's elements are painted
// over in the background colour where it was and drawn again where it is,
// halfway included, not only at the release; an element apart from the
// node is not drawn during the drag.
TEST_F(Dragging, MeshNodeRedrawsItsElementsAtEveryStep) {
    constexpr int kNear = 14, kApart = 12;
    struct Case {
        const char* name;
        int module, tool;
        P3 to;
        // Makes the elements: the one at the dragged node and the one apart.
        std::function<std::pair<MeshNode*, Element*>(Material*, Material*)> build;
    };
    auto quadrilateral = [](double x0) {
        Mesh& m = me2DMesh;
        return meshElement(m, {meshNode(m, x0, 0, 0), meshNode(m, x0 + 100, 0, 0), meshNode(m, x0 + 100, 100, 0),
                               meshNode(m, x0, 100, 0)});
    };
    const Case cases[] = {
        {"2D mesh", MODULE_2DMESH, 16, {130, 140, 0},
         [&](Material* nearMaterial, Material* apartMaterial) {
             Element* near = quadrilateral(0);
             near->material = nearMaterial;
             Element* apart = quadrilateral(300);
             apart->material = apartMaterial;
             return std::pair{near->nodes[2], apart};
         }},
        {"3D mesh", MODULE_3DMESH, 39, {30, 40, 100},
         [&](Material* nearMaterial, Material* apartMaterial) {
             MeshNode* top = unitHexahedron()[4];
             top->elementLinks->element->material = nearMaterial;
             std::vector<MeshNode*> m;
             for (int k = 0; k <= 1; ++k)
                 for (int j = 0; j <= 1; ++j)
                     for (int i = 0; i <= 1; ++i)
                         m.push_back(meshNode(me3DMesh, 300.0 + 100.0 * i, 100.0 * j, 100.0 * k));
             Element* apart = meshElement(me3DMesh, {m[0], m[1], m[3], m[2], m[4], m[5], m[7], m[6]});
             apart->material = apartMaterial;
             return std::pair{top, apart};
         }},
    };
    const std::int32_t savedMethod = mesh2DDisplay.elementDisplayMethod;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Material nearMaterial{}, apartMaterial{};
        nearMaterial.color = kNear;
        apartMaterial.color = kApart;
        MeshNode* dragged = nullptr;
        Element* apart = nullptr;
        POINT start{}, halfway{}, end{};
        int background = -1;
        std::vector<std::array<double, 4>> nearSegments, erasing;
        int apartSegments = 0;
        Steps steps = Steps{step([&] {
                          // The 2D mesh's edges in their material's colour.
                          mesh2DDisplay.elementDisplayMethod = 1;
                          std::tie(dragged, apart) = k.build(&nearMaterial, &apartMaterial);
                          frame(true);
                          start = screenOf(dragged->x, dragged->y, dragged->z);
                          background = backgroundColor;
                          end = screenOf(k.to.x, k.to.y, k.to.z);
                          // The cursor's second of four moves.
                          halfway = POINT{start.x + (end.x - start.x) * 2 / 4, start.y + (end.y - start.y) * 2 / 4};
                      })} +
                      useTool(k.module, k.tool) + settle();
        steps = steps + recordedDrag(once(nodePixel(&dragged)), worldPixel(k.to.x, k.to.y, k.to.z)) + settle() +
                Steps{step([&] {
                    for (std::size_t i = 0; i < recorded.segments.size(); ++i) {
                        if (recorded.segmentColours[i] == kNear) nearSegments.push_back(recorded.segments[i]);
                        if (recorded.segmentColours[i] == background) erasing.push_back(recorded.segments[i]);
                        if (recorded.segmentColours[i] == kApart) ++apartSegments;
                    }
                    for (const ElementLink* l = dragged->elementLinks; l; l = l->next) l->element->material = nullptr;
                    apart->material = nullptr;
                    mesh2DDisplay.elementDisplayMethod = savedMethod;
                })};
        ASSERT_TRUE(run(steps));
        auto touches = [](const std::vector<std::array<double, 4>>& segments, POINT p) {
            return std::any_of(segments.begin(), segments.end(), [p](const std::array<double, 4>& s) {
                return (std::fabs(s[0] - p.x) <= 1.0 && std::fabs(s[1] - p.y) <= 1.0) ||
                       (std::fabs(s[2] - p.x) <= 1.0 && std::fabs(s[3] - p.y) <= 1.0);
            });
        };
        EXPECT_TRUE(touches(erasing, start)) << "painted over where the node began";
        EXPECT_TRUE(touches(nearSegments, halfway)) << "drawn where the node was halfway";
        EXPECT_TRUE(touches(nearSegments, end)) << "drawn where the node ends, before the release";
        EXPECT_EQ(apartSegments, 0);
        forgetProject();
    }
}

namespace {

// The grids of these tests, built in the running program and released
// after it.
class GridDragging : public Dragging {
protected:
    void TearDown() override {
        Dragging::TearDown();
        grid_.reset();
    }
    std::optional<BuiltGrid> grid_;
};

}  // namespace

// 2D grid, plan view: the middle node's grid line follows the cursor but
// stays short of the next line; the grid line moves at the release.
TEST_F(GridDragging, TwoDGridNodeStaysBetweenItsNeighbours) {
    double lineX = 0.0, lineY = 0.0;
    Steps steps = Steps{step([&] {
                      grid_.emplace(false, 1, 2, 0, std::vector<double>{0, 100, 200},
                                    std::vector<double>{0, 100, 200}, std::vector<double>{});
                      frame(true);
                  })} +
                  useTool(MODULE_2DGRID, 31) + settle();
    steps = steps + dragFrom(worldPixel(100, 100, 0), worldPixel(260, 100, 0)) + settle() + Steps{step([&] {
                lineX = gd2DGrid.coordX[1];
                lineY = gd2DGrid.coordY[1];
            })};
    ASSERT_TRUE(run(steps));
    EXPECT_GT(lineX, 150.0);
    EXPECT_LT(lineX, 200.0);
    EXPECT_NEAR(lineY, 100.0, 1.0);
}

// 3D grid, oblique view, no Ctrl: a node picked on the top face moves in
// that horizontal plane only.
TEST_F(GridDragging, ThreeDGridNodeOnTheTopFaceStaysInItsPlane) {
    double top = 0.0, lineX = 0.0, lineY = 0.0;
    Steps steps = Steps{step([&] {
                      grid_.emplace(true, 1, 2, 3, std::vector<double>{0, 100, 200},
                                    std::vector<double>{0, 100, 200}, std::vector<double>{0, 50, 100});
                      frame(false);
                  })} +
                  useTool(MODULE_3DGRID, 50) + settle();
    steps = steps + dragFrom(worldPixel(100, 100, 100), worldPixel(140, 130, 100)) + settle() + Steps{step([&] {
                top = gd3DGrid.coordZ[2];
                lineX = gd3DGrid.coordX[1];
                lineY = gd3DGrid.coordY[1];
            })};
    ASSERT_TRUE(run(steps));
    EXPECT_NEAR(top, 100.0, 1e-9);
    EXPECT_NEAR(lineX, 140.0, 3.0);
    EXPECT_NEAR(lineY, 130.0, 3.0);
}

namespace {

int gridRedraws = 0;
GnWorkHooks programWorkHooks;

}  // namespace

// Move Boundary drags of a 2D and a 3D grid node (3 x 3 lines 100 apart;
// the 3D grid's picked on its top face in an oblique view): the outline
// of the cells around the node follows the cursor, a position past a
// neighbouring line is refused (the node waits at its last valid place),
// the lines move at the release, which asks for a redraw, and the node is
// then the only one selected. A drag whose every step lies past the next
// line (the first already at x = 220) draws no outline and leaves the
// lines where they were.
TEST_F(GridDragging, AGridNodeMovesItsLinesAtTheReleaseAndRedraws) {
    struct Case {
        const char* name;
        bool threeD;
        P3 to;
        std::function<void(double x, double y)> lines;
    };
    const Case cases[] = {
        {"2D, within its cells", false, {150, 160, 0},
         [](double x, double y) {
             EXPECT_NEAR(x, 150.0, 1.5);
             EXPECT_NEAR(y, 160.0, 1.5);
         }},
        {"2D, past the next line", false, {260, 100, 0},
         [](double x, double y) {
             EXPECT_GT(x, 150.0);
             EXPECT_LT(x, 200.0);
             EXPECT_NEAR(y, 100.0, 1.5);
         }},
        {"2D, every position refused", false, {580, 100, 0},
         [](double x, double y) {
             EXPECT_DOUBLE_EQ(x, 100.0);
             EXPECT_DOUBLE_EQ(y, 100.0);
         }},
        {"3D, within its cells", true, {140, 130, 100},
         [](double x, double y) {
             EXPECT_NEAR(x, 140.0, 3.0);
             EXPECT_NEAR(y, 130.0, 3.0);
         }},
        {"3D, past the next line", true, {260, 130, 100},
         [](double x, double) {
             EXPECT_GT(x, 150.0);
             EXPECT_LT(x, 200.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const P3 from{100, 100, c.threeD ? 100.0 : 0.0};
        double lineX = 0.0, lineY = 0.0, top = 0.0;
        int redrawsAtRelease = -1, outline = 0;
        bool onlyTheNode = false, edited = false;
        GridNode* node = nullptr;
        Steps steps = Steps{step([&] {
                          if (c.threeD)
                              grid_.emplace(true, 1, 2, 3, std::vector<double>{0, 100, 200}, std::vector<double>{0, 100, 200},
                                            std::vector<double>{0, 50, 100});
                          else
                              grid_.emplace(false, 1, 2, 0, std::vector<double>{0, 100, 200},
                                            std::vector<double>{0, 100, 200}, std::vector<double>{});
                          node = c.threeD ? grid_->node(2, 2, 3) : grid_->node(2, 2);
                          frame(!c.threeD);
                      })} +
                      useTool(c.threeD ? MODULE_3DGRID : MODULE_2DGRID, c.threeD ? 50 : 31) + settle();
        Steps drag = recordedDrag(worldPixel(from.x, from.y, from.z), worldPixel(c.to.x, c.to.y, c.to.z));
        // The redraws asked for from the release on.
        drag.insert(drag.end() - 1, step([&] {
            outline = static_cast<int>(recorded.segments.size());
            programWorkHooks = gnWorkHooks;
            gridRedraws = 0;
            gnWorkHooks.requestRedraw = [](int window) {
                if (window == 0) ++gridRedraws;
                return programWorkHooks.requestRedraw ? programWorkHooks.requestRedraw(window) : 0;
            };
        }));
        steps = steps + drag + Steps{step([&] {
                    redrawsAtRelease = gridRedraws;
                    gnWorkHooks.requestRedraw = programWorkHooks.requestRedraw;
                    const GridHeader& g = c.threeD ? gd3DGrid : gd2DGrid;
                    lineX = g.coordX[1];
                    lineY = g.coordY[1];
                    if (c.threeD) top = g.coordZ[2];
                    edited = g.elevationsEdited != 0;
                    const SelectionList& picked = c.threeD ? se3DGridNodeSelection : se2DGridNodeSelection;
                    onlyTheNode = picked.count == 1 && picked.first && picked.first->item == node;
                })} +
                settle();
        ASSERT_TRUE(run(steps));
        c.lines(lineX, lineY);
        if (c.threeD) {
            EXPECT_NEAR(top, 100.0, 1e-9) << "in the plane of the top face";
        }
        EXPECT_GT(redrawsAtRelease, 0);
        EXPECT_TRUE(onlyTheNode);
        // Only a drag outside the plan view edits elevations.
        EXPECT_EQ(edited, c.threeD);
        EXPECT_EQ(outline > 0, c.to.x < 500.0) << "the outline follows the accepted positions";
        grid_.reset();
        forgetProject();
    }
}

namespace {

// A hole at (x, 50) with contacts at the depths given, top first, and
// sample points beside them.
Borehole* boreholeAt(double x, const std::vector<double>& depths, const std::vector<double>& samples) {
    Borehole* b = nullptr;
    if (!bhNewBorehole(&boreholeList, &b)) return nullptr;
    BoreholeContact* above = nullptr;
    for (double z : depths) {
        BoreholeContact* c = nullptr;
        if (!bhNewInterface(&c, b)) return b;
        c->x = x;
        c->y = 50;
        c->z = z;
        c->material = mlCurrentMaterial;
        c->prev = above;
        (above ? above->next : b->contacts) = c;
        above = c;
    }
    b->topPoint = Mpoint3{x, 50, depths.front()};
    b->bottomPoint = Mpoint3{x, 50, depths.back()};
    for (double z : samples) b->samplePoints.push_back(Mpoint3{x, 50, z});
    b->sampleCount = static_cast<std::int32_t>(samples.size());
    return b;
}

void frameFront() {
    vwSetFrontView();
    vwBuildViewMatrix();
    bhComputeDefaultWidths();
    vwFrameImage();
    gsRedrawGraphicsWindow(0);
}

}  // namespace

// In a front view a contact follows the cursor up but never reaches the
// depth of the contact above; a dragged borehole carries its contacts and
// samples; while the boreholes are locked nothing moves.
TEST_F(Dragging, ContactsStopShortOfTheirNeighboursAndBoreholesCarryTheirSamples) {
    Borehole* a = nullptr;
    Borehole* b = nullptr;
    double middle = 0.0, lockedMiddle = 0.0;
    std::vector<double> holeZ, sampleZ;
    auto contactPixel = [&](int index) {
        return [&, index] {
            BoreholeContact* c = a->contacts;
            for (int i = 0; i < index; ++i) c = c->next;
            return screenOf(c->x, c->y, c->z);
        };
    };
    Steps steps = Steps{step([&] {
                      a = boreholeAt(50, {100, 60, 20}, {90, 40});
                      b = boreholeAt(150, {100, 50}, {});
                      frameFront();
                  })} +
                  useTool(MODULE_BOREHOLE, 10) + settle();
    steps = steps + dragFrom(once(contactPixel(1)), worldPixel(50, 50, 130)) + settle() + Steps{step([&] {
                middle = a->contacts->next->z;
                boreholesLocked = 1;
            })};
    steps = steps + logOn() + dragFrom(once(contactPixel(1)), worldPixel(50, 50, 0)) + settle() + logOff() +
            Steps{step([&] {
                lockedMiddle = a->contacts->next->z;
                boreholesLocked = 0;
            })};
    steps = steps + useTool(MODULE_BOREHOLE, 12) + settle() +
            dragFrom(worldPixel(150, 50, 75), worldPixel(150, 50, 105)) + settle() + Steps{step([&] {
                for (BoreholeContact* c = b->contacts; c; c = c->next) holeZ.push_back(c->z);
            })};
    steps = steps + dragFrom(worldPixel(50, 50, 40), worldPixel(50, 50, 60)) + settle() + Steps{step([&] {
                for (const Mpoint3& s : a->samplePoints) sampleZ.push_back(s.z - a->topPoint.z);
            })};
    ASSERT_TRUE(run(steps));
    EXPECT_GT(middle, 80.0);
    EXPECT_LT(middle, 100.0);
    ASSERT_EQ(holeZ.size(), 2u);
    EXPECT_NEAR(holeZ[0] - holeZ[1], 50.0, 1e-9);
    EXPECT_NEAR(holeZ[0], 130.0, 2.0);
    ASSERT_EQ(sampleZ.size(), 2u);
    EXPECT_NEAR(sampleZ[0], -10.0, 1e-9);
    EXPECT_NEAR(sampleZ[1], -60.0, 1e-9);
    EXPECT_EQ(lockedMiddle, middle);
    EXPECT_EQ(seen_, std::vector<std::string>{"Boreholes are locked.  Unlock boreholes to drag."});
}

// Boreholes > Lock Boreholes holds every borehole drag: the contact, the
// region and the whole-hole tools each get the Stop and move nothing; once
// unlocked from the menu the contact follows again.
TEST_F(Dragging, LockedFromTheMenuNoBoreholeToolDrags) {
    Borehole* hole = nullptr;
    struct Case {
        int tool;
        P3 from, to;
    };
    const std::vector<Case> cases = {
        {10, {50, 50, 60}, {50, 50, 80}},  // the middle contact
        {11, {50, 50, 40}, {50, 50, 50}},  // the lower region
        {12, {50, 50, 90}, {50, 50, 120}},  // the whole hole
    };
    std::vector<std::vector<double>> depths;
    std::vector<std::vector<std::string>> messages;
    auto note = [&] {
        return Steps{step([&] {
            std::vector<double> z;
            for (const BoreholeContact* c = hole->contacts; c; c = c->next) z.push_back(c->z);
            depths.push_back(z);
            messages.push_back(seen_);
            seen_.clear();
        })};
    };
    Steps steps = Steps{step([&] {
                      hole = boreholeAt(50, {100, 60, 20}, {});
                      gsSwitchModule(MODULE_BOREHOLE);
                      frameFront();
                  })} +
                  settle() + zuvtest::menu({"Boreholes", "Lock Boreholes"});
    for (const Case& c : cases)
        steps = steps + useTool(MODULE_BOREHOLE, c.tool) + settle() + logOn() +
                dragFrom(worldPixel(c.from.x, c.from.y, c.from.z), worldPixel(c.to.x, c.to.y, c.to.z)) + settle() +
                logOff() + note();
    steps = steps + zuvtest::menu({"Boreholes", "Unlock Boreholes"}) + useTool(MODULE_BOREHOLE, 10) + settle() +
            logOn() + dragFrom(worldPixel(50, 50, 60), worldPixel(50, 50, 80)) + settle() + logOff() + note();
    ASSERT_TRUE(run(steps));
    ASSERT_EQ(depths.size(), cases.size() + 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(depths[i], (std::vector<double>{100, 60, 20})) << "tool " << cases[i].tool;
        EXPECT_EQ(messages[i], std::vector<std::string>{"Boreholes are locked.  Unlock boreholes to drag."})
            << "tool " << cases[i].tool;
    }
    EXPECT_NEAR(depths.back()[1], 80.0, 2.0);
    EXPECT_TRUE(messages.back().empty());
}

// Map, plan view, Select Point/Node: a node dragged away carries its arc's
// end; dropped (snapped) onto a plain point it is warned about and goes
// back to where that drag began.
TEST_F(Dragging, FeatureNodeFollowsAndGoesBackFromAnotherPoint) {
    FeaturePoint* plain = nullptr;
    FeaturePoint* node = nullptr;
    P3 moved{}, back{};
    Steps steps = Steps{step([&] {
                      plain = featurePoint(100, 100, 0, 'p');
                      node = featurePoint(300, 100);
                      featureArc(node, featurePoint(300, 300));
                      frame(true);
                  })} +
                  useTool(MODULE_MAP, 64) + settle();
    auto nodePixel = [&] { return screenOf(node->x, node->y, node->z); };
    steps = steps + dragFrom(once(nodePixel), worldPixel(220, 180, 0)) + settle() + Steps{step([&] {
                moved = P3{node->x, node->y, node->z};
                drawingGrid.snapToGrid = 1;
                drawingGrid.spacing = 100.0;
            })};
    steps = steps + logOn() + dragFrom(once(nodePixel), worldPixel(100, 100, 0)) + settle() + logOff() +
            Steps{step([&] { back = P3{node->x, node->y, node->z}; })};
    ASSERT_TRUE(run(steps));
    EXPECT_NEAR(moved.x, 220, 3);
    EXPECT_NEAR(moved.y, 180, 3);
    EXPECT_EQ(back.x, moved.x);
    EXPECT_EQ(back.y, moved.y);
    EXPECT_EQ(seen_, std::vector<std::string>{"Feature point already exists at that location."});
}


// Select Polygon in the running program: a click in a hole takes the
// polygon that fills it, not the one around; a click inside two nested
// polygons opens the list of both, and Cancel there changes nothing. The
// picture shows selected arcs and the list.
TEST_F(Dragging, PolygonClicksSkipHolesAndOfferNestedOnes) {
    FeaturePoly* outerWithHole = nullptr;
    FeaturePoly* filling = nullptr;
    FeaturePoly* big = nullptr;
    FeaturePoly* inner = nullptr;
    int bigId = 0, innerId = 0;
    std::vector<std::string> rows;
    std::vector<std::vector<FeaturePoly*>> after;
    auto note = [&] {
        return Steps{step([&] {
            std::vector<FeaturePoly*> s;
            for (FeaturePoly* p = currentCoverage->polys.head; p; p = p->next)
                if (p->selected) s.push_back(p);
            after.push_back(s);
        })};
    };
    Steps steps = Steps{step([&] {
                      ensureUniversalPolygon();
                      FeatureArc* a = squareArc(0, 0, 400, 400);
                      FeatureArc* b = squareArc(100, 100, 300, 300);
                      outerWithHole = polygonOf(a, 1, {{b, 0}});
                      filling = polygonOf(b, 1);
                      FeatureArc* c = squareArc(500, 0, 900, 400);
                      FeatureArc* d = squareArc(600, 100, 800, 300);
                      big = polygonOf(c, 1);
                      inner = polygonOf(d, 1);
                      bigId = big->id;
                      innerId = inner->id;
                      frame(true);
                  })} +
                  useTool(MODULE_MAP, 67) + settle();
    steps = steps + clickAt(worldPixel(200, 200, 0)) + settle() + note();
    steps = steps + keyHeld(VK_SHIFT, true) + clickAt(worldPixel(50, 50, 0)) + settle() + note();
    // The arcs of the right-hand squares selected, for the picture taken
    // while the list is open.
    steps = steps + Steps{step([&] {
                for (FeatureArc* a = currentCoverage->arcs.head; a; a = a->next)
                    if (a->vertices && a->vertices->vertex->x >= 500) seInsertFeatureArcIntoSelected(a, 0);
            })};
    steps = steps + clickAt(worldPixel(700, 200, 0)) + Steps{[&] {
                if (!tkIsWindowShown(30)) return false;
                rows = zuvtest::listRows(30, 3);
                zuvtest::saveScreenPng("selection-map");
                platform::wmInputKey(VK_ESCAPE, true);
                platform::wmInputKey(VK_ESCAPE, false);
                return true;
            }} +
            settle() + note();
    // Again (elsewhere in both, so that it is no double click), taking the
    // list's choice, the smaller polygon, with Enter.
    steps = steps + clickAt(worldPixel(650, 150, 0)) + Steps{[&] {
                if (!tkIsWindowShown(30)) return false;
                platform::wmInputKey(VK_RETURN, true);
                platform::wmInputKey(VK_RETURN, false);
                return true;
            }} +
            keyHeld(VK_SHIFT, false) + settle() + note();
    ASSERT_TRUE(run(steps));
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0], std::vector<FeaturePoly*>{filling});
    EXPECT_EQ(after[1], (std::vector<FeaturePoly*>{outerWithHole, filling}));
    EXPECT_EQ(after[2], after[1]) << "Escape chooses nothing";
    ASSERT_EQ(after[3].size(), 3u);
    EXPECT_NE(std::find(after[3].begin(), after[3].end(), inner), after[3].end()) << "the smaller is offered first";
    EXPECT_EQ(rows, (std::vector<std::string>{"Polygon #" + std::to_string(bigId),
                                              "Polygon #" + std::to_string(innerId)}));
    (void)inner;
}

// Select Arc with Ctrl and Shift, dragged: the chains from the arcs in the
// box toggle against the selection. When memory runs out at any point of
// it, one report names the routine and the selection is the one before the
// box, whichever chain it was in; each allocation in turn is the one that
// fails until the box goes through.
TEST_F(Dragging, ChainBoxWithoutMemoryLeavesTheSelectionAsItWas) {
    constexpr int kTries = 40;
    FeatureArc *a1 = nullptr, *a2 = nullptr, *b1 = nullptr, *b2 = nullptr, *kept = nullptr;
    struct Try {
        std::vector<int> flags;
        std::vector<std::string> messages;
    };
    std::vector<Try> tries;
    auto flags = [&] { return std::vector<int>{a1->selected, a2->selected, b1->selected, b2->selected, kept->selected}; };
    Steps steps = Steps{step([&] {
                      FeaturePoint* n = featurePoint(100, 0);
                      a1 = featureArc(featurePoint(0, 0), n, {}, 1);
                      a2 = featureArc(n, featurePoint(200, 100), {}, 1);
                      FeaturePoint* m = featurePoint(100, 300);
                      b1 = featureArc(featurePoint(0, 300), m, {}, 1);
                      b2 = featureArc(m, featurePoint(200, 400), {}, 1);
                      kept = featureArc(featurePoint(400, 0), featurePoint(500, 0), {}, 2);
                      frame(true);
                  })} +
                  useTool(MODULE_MAP, 66) + settle();
    for (int k = 0; k < kTries; ++k) {
        steps = steps + Steps{step([&, k] {
                    // The selection before: b2 of the second chain and an
                    // arc of another type.
                    for (FeatureArc* a : {a1, a2, b1, b2, kept}) a->selected = 0;
                    b2->selected = 1;
                    kept->selected = 1;
                    log_.emplace();
                    utFailAllocationAfter(k);
                })} +
                keyHeld(VK_SHIFT, true) + keyHeld(VK_CONTROL, true) +
                dragFrom(worldPixel(-20, 330, 0), worldPixel(120, -20, 0)) + keyHeld(VK_CONTROL, false) +
                keyHeld(VK_SHIFT, false) + settle() + Steps{step([&] {
                    utFailAllocationAfter(-1);
                    tries.push_back({flags(), log_->texts()});
                    log_.reset();
                })};
    }
    ASSERT_TRUE(run(steps));
    const std::vector<int> before{0, 0, 0, 1, 1}, after{1, 1, 1, 0, 1};
    const std::vector<std::string> routines = {"seBoxSelectConnectedFeatureArcs", "seSelectFeatureArcChain",
                                               "seiGrowFeatureArcChain", "feGetOtherArcsAtNode"};
    int failed = 0;
    bool through = false;
    for (std::size_t k = 0; k < tries.size() && !through; ++k) {
        SCOPED_TRACE(testing::Message() << "failing after " << k);
        const Try& t = tries[k];
        if (t.messages.empty()) {
            through = true;
            EXPECT_EQ(t.flags, after);
            continue;
        }
        ++failed;
        EXPECT_EQ(t.flags, before);
        ASSERT_EQ(t.messages.size(), 1u);
        EXPECT_TRUE(std::any_of(routines.begin(), routines.end(), [&](const std::string& r) {
            return t.messages[0].find("(" + r + ")") != std::string::npos;
        })) << t.messages[0];
    }
    EXPECT_GT(failed, 1);
    EXPECT_TRUE(through);
}
