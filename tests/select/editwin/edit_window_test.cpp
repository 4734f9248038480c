// The edit strip in the running program: the start state, and row 1 and the
// value field written for a point under the cursor, "?" written once when a
// coordinate goes away.
#include <gtest/gtest.h>

#include <string>

#include "platform/resource/resource.h"
#include "app/shell.h"
#include "platform/window/window.h"
#include "render/view/view.h"
#include "ui/select/editwin/edit_window.h"
#include "support/dialog_driver.h"
#include "support/program_run.h"
#include "toolkit/toolkit.h"
#include "strip_run.h"

namespace {

using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

using striptest::stripText;

using striptest::stripEnabled;

// The z step and the default z last shown outlive a program run: each test
// sets and puts back its own.
class EditWindowStrip : public zuvtest::ProgramRunTest {
protected:
    void SetUp() override {
        zuvtest::ProgramRunTest::SetUp();
        savedStep_ = editWindow.zStep;
        editWindow.zStep = 2.5;
    }
    void TearDown() override {
        editWindow.zStep = savedStep_;
        zuvtest::ProgramRunTest::TearDown();
    }
    double savedStep_ = 1.0;
};

}  // namespace

TEST_F(EditWindowStrip, StartStateAndCursorReadOut) {
    EditWindowState atStart;
    bool rowTwoGreyed = false;
    std::string x1, y1, z1, v1, z2, zAfterOther, v2, help18, help41, help51;
    bool valueEnabled = false, valueGreyed = false;
    const Steps steps = {step([&] {
        atStart = editWindow;
        auto help = [](int id) {
            const ControlRecord* c = tkFindWindowControl(2, id, 0);
            return std::string(c ? c->helpText : "");
        };
        help18 = help(18);
        help41 = help(41);
        help51 = help(51);
        rowTwoGreyed = !stripEnabled(18) && !stripEnabled(20) && !stripEnabled(22) && !stripEnabled(50) &&
                       !stripEnabled(51);
        gsSwitchModule(MODULE_TIN);
        const double value = 0.000123456;
        ewShowCoordinates(1.5, -2.25, 3.0, &value, true, true, true);
        x1 = stripText(6);
        y1 = stripText(9);
        z1 = stripText(12);
        v1 = stripText(24);
        valueEnabled = stripEnabled(24);
        ewShowCoordinates(1.5, -2.25, 3.0, nullptr, true, true, false);
        z2 = stripText(12);
        valueGreyed = !stripEnabled(24);
        v2 = stripText(24);
        // "?" is not written again while the coordinate stays away.
        SetWindowTextA(zuvtest::dialogItem(2, 12), "left alone");
        ewShowCoordinates(7.0, 8.0, 9.0, nullptr, true, true, false);
        zAfterOther = stripText(12);
    })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(atStart.currentVertex, nullptr);
    EXPECT_EQ(atStart.multiEdit, 0);
    EXPECT_EQ(atStart.zMin, -1.0);
    EXPECT_EQ(atStart.zMax, 1.0);
    EXPECT_EQ(atStart.zStep, 2.5);  // kept from before the start
    EXPECT_TRUE(rowTwoGreyed);
    EXPECT_EQ(help18,
              "This is the X value of the selected vertex. You can edit it here providing the new value does not result "
              "in the creation of an invalid triangle.");
    EXPECT_EQ(help41,
              "Help Window.  Displays helpful information when mouse is moved over an item.  Refer to the reference "
              "manual and tutorials for any additional questions on dialog items.");
    EXPECT_EQ(help51, "Fine tune the Z value.");
    EXPECT_EQ(x1, "1.50   ");
    EXPECT_EQ(y1, "-2.25   ");
    EXPECT_EQ(z1, "3.00   ");
    EXPECT_EQ(v1, "0.00012346   ");  // five significant digits
    EXPECT_TRUE(valueEnabled);
    EXPECT_EQ(z2, "?");
    EXPECT_EQ(v2, "?");
    EXPECT_TRUE(valueGreyed);
    EXPECT_EQ(zAfterOther, "left alone");
}

#include <optional>
#include <vector>

#include "../../app/selection/selection_steps.h"
#include "render/scene/scene_extents.h"
#include "ui/select/selection/tin_selection.h"
#include "support/message_log.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "data/tin/triangulate.h"

namespace {

using namespace selsteps;

// 5 x 4 vertices 100 apart, z = 3 i + j, triangulated and active.
Tin* gridTin() {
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
    return tin;
}

TinVertex* vertexAt(double x, double y) {
    for (TinVertex* v = tnActiveTin ? tnActiveTin->vertices.first : nullptr; v; v = v->next)
        if (v->x == x && v->y == y) return v;
    return nullptr;
}

class TypedEdits : public zuvtest::ProgramRunTest {
protected:
    void TearDown() override {
        forgetProject();
        zuvtest::ProgramRunTest::TearDown();
    }
    std::optional<zuvtest::MessageLog> log_;
    Steps logOn() {
        return {step([this] { log_.emplace(); })};
    }
    Steps logOff(std::vector<std::string>* into) {
        return {step([this, into] {
            if (log_) *into = log_->texts();
            log_.reset();
        })};
    }
};

Steps typeInStrip(int id, const char* text) {
    return {step([id, text] { zuvtest::typeInto(2, id, text); })};
}

}  // namespace

// A vertex taken up by a click; a new z alone moves it; a y past its
// neighbour would turn triangles over and is refused with the fields back;
// a second vertex enters multi-edit, where the raise button lifts both by
// the z step.
TEST_F(TypedEdits, TinVertexThroughTheStrip) {
    EditWindowState takenUp, afterRefusal, multi;
    double zAfterTyping = 0, yAfterRefusal = 0, stepAtMulti = 0;
    double zA = 0, zB = 0;
    TinVertex* picked = nullptr;
    std::string stripPng;
    std::vector<std::string> messages;
    auto at = [](double x, double y) { return [x, y] { return screenOf(x, y, vertexAt(x, y)->z); }; };
    Steps steps = Steps{step([] {
                      gridTin();
                      vwFrameImage();
                      gsRedrawGraphicsWindow(0);
                      gsSwitchModule(MODULE_TIN);
                      gsSelectTool(0);
                      tinOptions.defaultZ = 0.0;
                  })} +
                  settle() + clickAt(at(100, 100)) + settle() + Steps{step([&] {
                      takenUp = editWindow;
                      picked = vertexAt(100, 100);
                  })} +
                  settle() + Steps{step([&] { stripPng = zuvtest::savePng(tkGetWindowHandle(2), "edit-strip"); })};
    steps = steps + logOn() + typeInStrip(22, "42") + settle() + Steps{step([&] { zAfterTyping = picked->z; })};
    steps = steps + typeInStrip(20, "250") + settle() + Steps{step([&] {
                afterRefusal = editWindow;
                yAfterRefusal = picked->y;
            })} +
            logOff(&messages);
    steps = steps + keyHeld(VK_SHIFT, true) + clickAt(at(300, 200)) + keyHeld(VK_SHIFT, false) + settle() +
            Steps{step([&] {
                multi = editWindow;
                stepAtMulti = editWindow.zStep;
                zuvtest::clickItem(2, 50);
            })} +
            settle() + Steps{step([&] {
                zA = vertexAt(100, 100)->z;
                zB = vertexAt(300, 200)->z;
            })};
    ASSERT_TRUE(run(steps));
    ASSERT_NE(picked, nullptr);
    EXPECT_FALSE(stripPng.empty());
    EXPECT_EQ(takenUp.currentVertex, picked);
    EXPECT_EQ(takenUp.x, 100.0);
    EXPECT_EQ(takenUp.z, 4.0);
    EXPECT_EQ(takenUp.multiEdit, 0);
    // The neighbours' z run from 0 to 8: a range of 16, a step of 1.6.
    EXPECT_DOUBLE_EQ(takenUp.zStep, 1.6);
    EXPECT_EQ(zAfterTyping, 42.0);
    EXPECT_EQ(yAfterRefusal, 100.0);
    EXPECT_EQ(afterRefusal.y, 100.0);
    EXPECT_EQ(afterRefusal.z, 42.0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "You cannot move the vertex that far.  Triangles will become inverted.");
    EXPECT_EQ(multi.multiEdit, 1);
    EXPECT_EQ(multi.currentVertex, nullptr);
    EXPECT_EQ(multi.z, 0.0);
    EXPECT_EQ(multi.zMin, -1000000.0);
    EXPECT_EQ(multi.zMax, 1000000.0);
    EXPECT_EQ(zA, stepAtMulti);
    EXPECT_EQ(zB, stepAtMulti);
}

#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "ui/select/selection/mesh_node_selection.h"

namespace {

// One hexahedron of side 10 in the 3D mesh, its nodes in element order.
std::vector<MeshNode*> hexInMesh() {
    const double at[8][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0},
                             {0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}};
    std::vector<MeshNode*> nodes;
    for (const auto& p : at) {
        MeshNode* n = nullptr;
        noNewNode(&me3DMesh.nodes, &n);
        n->x = p[0];
        n->y = p[1];
        n->z = p[2];
        nodes.push_back(n);
    }
    Element* e = nullptr;
    elNewElement(&me3DMesh.elements, &e, nullptr, 8);
    for (int i = 0; i < 8; ++i) e->nodes[i] = nodes[static_cast<std::size_t>(i)];
    noLinkElementToNodes(e);
    elComputeCentroid(e);
    return nodes;
}

}  // namespace

// A 3D mesh node alone is taken up; a z through the far face of its
// element is refused as concave with the fields back, outwards it moves; a
// node its element has lost gets no planes and is never moved; two nodes
// enter multi-edit at their mean z, within 20 of it.
TEST_F(TypedEdits, ThreeDMeshNodeAgainstItsCheckPlanes) {
    std::vector<MeshNode*> hex;
    EditWindowState takenUp, refused, multi;
    double zRefused = 0, zMoved = 0, zLost = 0;
    std::vector<std::string> messages;
    Steps steps = Steps{step([&] {
                      hex = hexInMesh();
                      gsSwitchModule(MODULE_3DMESH);
                      gsSelectTool(39);
                      seInsertNodeIntoSelected(&seSelected3DNodes, hex[0], 0);
                  })} +
                  settle() + Steps{step([&] { takenUp = editWindow; })};
    steps = steps + logOn() + typeInStrip(22, "20") + settle() + Steps{step([&] {
                refused = editWindow;
                zRefused = hex[0]->z;
            })};
    steps = steps + typeInStrip(22, "-5") + settle() + Steps{step([&] { zMoved = hex[0]->z; })};
    // The element forgets its first node, which still lists the element.
    steps = steps + Steps{step([&] { me3DMesh.elements.first->nodes[0] = hex[1]; })} + typeInStrip(22, "-6") +
            settle() + Steps{step([&] {
                zLost = hex[0]->z;
                me3DMesh.elements.first->nodes[0] = hex[0];
            })} +
            logOff(&messages);
    steps = steps + Steps{step([&] { seInsertNodeIntoSelected(&seSelected3DNodes, hex[1], 0); })} + settle() +
            Steps{step([&] { multi = editWindow; })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(takenUp.currentMeshNode, hex[0]);
    EXPECT_EQ(takenUp.z, 0.0);
    EXPECT_EQ(takenUp.zMax, 1e37);
    EXPECT_EQ(zRefused, 0.0);
    EXPECT_EQ(refused.z, 0.0);
    EXPECT_EQ(zMoved, -5.0);
    EXPECT_EQ(zLost, -5.0);
    const std::string concave = "You cannot move the node that far.  Elements will become concave.";
    EXPECT_EQ(messages, (std::vector<std::string>{concave, concave}));
    EXPECT_EQ(multi.multiEdit, 1);
    EXPECT_EQ(multi.z, -2.5);
    EXPECT_EQ(multi.zMin, -22.5);
    EXPECT_EQ(multi.zMax, 17.5);
}

namespace {

MeshNode* node2D(double x, double y, bool midside = false) {
    MeshNode* n = nullptr;
    noNewNode(&me2DMesh.nodes, &n);
    n->x = x;
    n->y = y;
    n->midside = midside ? 1 : 0;
    return n;
}

Element* element2D(const std::vector<MeshNode*>& slots) {
    Element* e = nullptr;
    elNewElement(&me2DMesh.elements, &e, nullptr, static_cast<int>(slots.size()));
    for (std::size_t i = 0; i < slots.size(); ++i) e->nodes[i] = slots[i];
    noLinkElementToNodes(e);
    elComputeCentroid(e);
    return e;
}

void select2D(std::initializer_list<MeshNode*> nodes) {
    seClearNodeSelectionList(&seSelected2DNodes);
    for (MeshNode* n : nodes) seInsertNodeIntoSelected(&seSelected2DNodes, n, 0);
}

}  // namespace

// A quadrilateral corner typed across the far diagonal is refused with the
// fields back, a new z alone moves it; midside nodes alone only warn, and a
// lone midside node leaves row 2 blank.
TEST_F(TypedEdits, TwoDMeshNodesCornersAndMidsides) {
    MeshNode *c = nullptr, *m1 = nullptr, *m2 = nullptr;
    EditWindowState refused, midsideAlone;
    double xAfterRefusal = 0, zAfter = 0, m1zAfterWarning = 0;
    bool rowTwoGreyed = false;
    std::vector<std::string> messages;
    Steps steps = Steps{step([&] {
                      MeshNode* a = node2D(0, 0);
                      MeshNode* b = node2D(10, 0);
                      c = node2D(10, 10);
                      MeshNode* d = node2D(0, 10);
                      element2D({a, b, c, d});
                      MeshNode* p = node2D(30, 0);
                      MeshNode* q = node2D(40, 0);
                      MeshNode* r = node2D(30, 10);
                      m1 = node2D(35, 0, true);
                      m2 = node2D(35, 5, true);
                      MeshNode* m3 = node2D(30, 5, true);
                      element2D({p, m1, q, m2, r, m3});
                      mesh2DOptions.lockNodes = 0;
                      gsSwitchModule(MODULE_2DMESH);
                      gsSelectTool(16);
                      select2D({c});
                  })} +
                  settle() + logOn() + typeInStrip(18, "-5") + settle() + Steps{step([&] {
                      refused = editWindow;
                      xAfterRefusal = c->x;
                  })};
    steps = steps + typeInStrip(22, "7") + settle() + Steps{step([&] { zAfter = c->z; })};
    // In multi-edit a typed z waits for Enter.
    steps = steps + Steps{step([&] { select2D({m1, m2}); })} + settle() + typeInStrip(22, "3") +
            Steps{step([] { SetFocus(zuvtest::dialogItem(2, 22)); })} + keyPress(VK_RETURN) + settle() + Steps{step([&] { m1zAfterWarning = m1->z; })} + logOff(&messages);
    steps = steps + Steps{step([&] { select2D({m1}); })} + settle() + Steps{step([&] {
                midsideAlone = editWindow;
                rowTwoGreyed = !stripEnabled(18) && !stripEnabled(22);
            })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(xAfterRefusal, 10.0);
    EXPECT_EQ(refused.x, 10.0);
    EXPECT_EQ(zAfter, 7.0);
    EXPECT_EQ(m1zAfterWarning, 0.0);
    EXPECT_EQ(messages, (std::vector<std::string>{"You cannot move the node that far.  Elements will become inverted.",
                                                  "Only corner nodes can be edited."}));
    EXPECT_EQ(midsideAlone.currentMeshNode, m1);
    EXPECT_EQ(midsideAlone.multiEdit, 0);
    EXPECT_TRUE(rowTwoGreyed);
}

#include "ui/select/editwin/cursor_readout.h"

// The read-out over a TIN in plan view: z and the value inside the hull
// only; a pixel and back shows the first values again. Over a 2D mesh seen
// obliquely with nothing selected, the id is "###", greyed.
TEST_F(TypedEdits, CursorReadOut) {
    std::string zInside, zOutside, zBack, xInside, idOblique;
    bool idGreyed = false;
    auto moveTo = [](std::function<POINT()> at) {
        return Steps{[at] {
            const POINT p = at();
            return zuvtest::injectMove(graphics(), p.x, p.y);
        }} + Steps{step([] { zuvtest::pumpUntilIdle(); })};
    };
    Steps steps = Steps{step([] {
        gridTin();
        vwFrameImage();
        gsRedrawGraphicsWindow(0);
        gsSwitchModule(MODULE_TIN);
        ewForgetCursorPixel();
    })};
    steps = steps + moveTo([] { return screenOf(150, 150); }) + Steps{step([&] {
                zInside = stripText(12);
                xInside = stripText(6);
            })};
    steps = steps + moveTo([] { return screenOf(-20, 150); }) + Steps{step([&] { zOutside = stripText(12); })};
    steps = steps + moveTo([] { return screenOf(150, 150); }) + Steps{step([&] { zBack = stripText(12); })};
    steps = steps + Steps{step([] {
                gsSwitchModule(MODULE_2DMESH);
                vwView.planView = 0;
                ewForgetCursorPixel();
            })} +
            moveTo([] { return POINT{40, 40}; }) + Steps{step([&] {
                idOblique = stripText(40);
                idGreyed = !stripEnabled(40);
                vwView.planView = 1;
            })};
    ASSERT_TRUE(run(steps));
    // z = 3 i + j on a 100-unit lattice: 0.03 x + 0.01 y.
    EXPECT_EQ(zInside, "6.00   ");
    EXPECT_NEAR(std::stod(xInside), 150.0, 1.0);  // within a pixel
    EXPECT_EQ(zOutside, "?");
    EXPECT_EQ(zBack, "6.00   ");
    EXPECT_EQ(idOblique, "###");
    EXPECT_TRUE(idGreyed);
}

#include "data/interp/scatter/scatter.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

// A 2D scatter point alone offers x and y but no z; a typed x moves it.
TEST_F(TypedEdits, TwoDScatterPointHasNoZ) {
    TinVertex* point = nullptr;
    bool zGreyed = false, xEnabled = false;
    double xAfter = 0;
    Steps steps = Steps{step([&] {
                      ScatterSet* set = scNewScatteredDataSet(&sc2DScatterSets);
                      vrNewVertex(&set->vertices, &point);
                      point->x = 5;
                      point->y = 6;
                      sc2DScatterSets.active = set;
                      gsSwitchModule(MODULE_2DSCAT);
                      seInsertVertexIntoSelectedVertices(point, 0);
                  })} +
                  settle() + Steps{step([&] {
                      zGreyed = !stripEnabled(22) && !stripEnabled(50) && !stripEnabled(51);
                      xEnabled = stripEnabled(18);
                  })} +
                  typeInStrip(18, "12.5") + settle() + Steps{step([&] { xAfter = point->x; })};
    ASSERT_TRUE(run(steps));
    EXPECT_TRUE(zGreyed);
    EXPECT_TRUE(xEnabled);
    EXPECT_EQ(xAfter, 12.5);
}

namespace {

// gridTin with the cells of [100, 300] x [100, 200] left out: a hole with
// TIN all round it.
void tinWithHole() {
    Tin* tin = gridTin();
    for (TinTriangle* t = tin->triangles.first; t;) {
        TinTriangle* next = t->next;
        double cx = 0, cy = 0;
        for (const TinVertex* c : t->corners) cx += c->x / 3, cy += c->y / 3;
        if (cx > 100 && cx < 300 && cy > 100 && cy < 200) trDeleteTriangleAndLinks(&tin->triangles, &t);
        t = next;
    }
}

}  // namespace

// The read-out over a TIN with a hole: the cursor on the far side of the
// hole from the last triangle found still reads the TIN there; beyond the
// TIN or in the hole it reads x and y only, and while it rests there the
// program waits for the next event, which ends the wait.
TEST_F(TypedEdits, CursorReadOutAcrossAHoleAndBeyond) {
    struct Seen {
        std::string x, z;
    };
    std::vector<Seen> seen;
    auto read = [&seen] { return Steps{step([&seen] { seen.push_back({stripText(6), stripText(12)}); })}; };
    auto moveTo = [](double x, double y) {
        return Steps{[x, y] {
                   const POINT p = screenOf(x, y);
                   return zuvtest::injectMove(graphics(), p.x, p.y);
               }} +
               Steps{step([] { zuvtest::pumpUntilIdle(); })};
    };
    Steps steps = Steps{step([] {
        tinWithHole();
        gsSwitchModule(MODULE_TIN);
        vwSetPlanView();
        vwFrameImage();
        gsRedrawGraphicsWindow(0);
        ewForgetCursorPixel();
    })};
    // West of the hole, then east of it: the walk from the west stops at
    // the hole's rim.
    steps = steps + moveTo(50, 150) + read() + moveTo(360, 140) + read();
    // Beyond the TIN, and in the hole: the read-out waits there; the move back is the
    // event that ends the wait, and the TIN is read again.
    steps = steps + moveTo(-15, 150) + read() + moveTo(360, 140) + read();
    // Inside the hole: nothing under the cursor.
    steps = steps + moveTo(200, 150) + read() + moveTo(50, 150) + read();
    ASSERT_TRUE(run(steps));
    ASSERT_EQ(seen.size(), 6u);
    const std::vector<std::string> z = {"3.00   ", "12.20   ", "?", "12.20   ", "?", "3.00   "};
    const std::vector<double> x = {50, 360, -15, 360, 200, 50};
    for (std::size_t n = 0; n < seen.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(seen[n].z, z[n]);
        EXPECT_NEAR(std::stod(seen[n].x), x[n], 2.0);  // within a pixel or two
    }
}

// The same over a 2D mesh bent round a notch: a walk from one arm towards
// the other stops at the notch, yet each arm reads its z (and the right
// arm its element); in the notch only x and y.
TEST_F(TypedEdits, CursorReadOutAcrossAMeshNotch) {
    std::vector<std::string> z, id;
    int rightArm = 0;
    auto moveTo = [](double x, double y) {
        return Steps{[x, y] {
                   const POINT p = screenOf(x, y);
                   return zuvtest::injectMove(graphics(), p.x, p.y);
               }} +
               Steps{step([] { zuvtest::pumpUntilIdle(); })};
    };
    auto read = [&] { return Steps{step([&] { z.push_back(stripText(12)), id.push_back(stripText(40)); })}; };
    Steps steps = Steps{step([&] {
        // Nodes 10 apart on a 4 x 3 lattice, z = x / 10; the cell of
        // [10, 20] x [10, 20] is left out.
        MeshNode* at[4][3] = {};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 3; ++j) {
                at[i][j] = node2D(10.0 * i, 10.0 * j);
                at[i][j]->z = i;
            }
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j) {
                if (i == 1 && j == 1) continue;
                Element* e = element2D({at[i][j], at[i + 1][j], at[i + 1][j + 1], at[i][j + 1]});
                if (i == 2 && j == 1) rightArm = e->id;
            }
        gsSwitchModule(MODULE_2DMESH);
        vwSetPlanView();
        vwFrameImage();
        gsRedrawGraphicsWindow(0);
        ewForgetCursorPixel();
    })};
    steps = steps + moveTo(5, 15) + read() + moveTo(26, 14) + read() + moveTo(15, 15) + read() + moveTo(26, 14) +
            read();
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(z, (std::vector<std::string>{"0.50   ", "2.60   ", "?", "2.60   "}));
    const std::string right = std::to_string(rightArm) + "   ";
    ASSERT_EQ(id.size(), 4u);
    EXPECT_EQ(id[1], right);
    EXPECT_EQ(id[3], right);
}
