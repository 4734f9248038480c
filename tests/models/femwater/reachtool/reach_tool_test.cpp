// The canal reach creation tool in the real program, headless, in plan view
// over the top of a 4 x 4 x 2 hexahedral box: reaches drawn node by node,
// refused picks, splits at vertices, the one-node refusal, Backspace,
// Escape and the palette.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../bc_world.h"
#include "app/shell.h"
#include "platform/resource/resource.h"
#include "render/scene/scene_extents.h"
#include "data/datasets/material.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "ui/mesh/mesh_locate.h"
#include "data/mesh/mesh_options.h"
#include "data/models/femwater/canals/canal_network.h"
#include "ui/models/femwater/canals/reach_tool.h"
#include "data/models/femwater/conditions/conditions.h"
#include "data/models/femwater/femwater_display_options.h"
#include "data/mesh/element_topology.h"
#include "data/models/femwater/femwater_model.h"
#include "platform/window/input.h"
#include "render/view/view.h"
#include "ui/select/selection/canal_selection.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "support/program_run.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

using zuvtest::clickSteps;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

// The number that start() passes to gsSelectTool. The palette test later compares currentTool with
// it to see that another tool took over.
constexpr int kCreateReachTool = 59;

// A test first builds its whole list of steps and then hands it to run(), which carries them out
// inside the running program. Nothing exists yet while the list is built, so nodes, window and
// results are reached through this, pointers or captured references, and locals captured that way
// must outlive run().
class ReachTool : public zuvtest::ProgramRunTest {
protected:
    // The top nodes of the box by (i, j).
    MeshNode* top(int i, int j) const { return nodes_[static_cast<std::size_t>((2 * 5 + j) * 5 + i)]; }

    void makeBox() {
        // Four elements a side give five nodes a side, and two layers give three levels of 25
        // nodes. The top level starts at 2 * 25 = 50, so top(1, 2) is entry (10 + 2) * 5 + 1 = 61.
        // Nodes lie 10 units apart.
        nodes_ = fwtest::makeBox(4, 4, 2, 10.0, 0.0, mlMaterialList ? mlMaterialList->first : nullptr);
    }

    Steps start() {
        return {step([this] {
                    // The program's own presenter is in place by now.
                    messages_.emplace();
                    // The mesh has to exist before the module switch, the framing and the redraw
                    // that follow.
                    makeBox();
                    gsSwitchModule(MODULE_3DMESH);
                    gsSelectTool(kCreateReachTool);
                    // Scale and offsets are assigned after vwFrameImage so that these fixed
                    // numbers are the ones in force when the clicks are placed.
                    vwView.planView = 1;
                    vwFrameImage();
                    // Ten pixels a unit: neighbouring nodes lie well beyond
                    // the 8-pixel pick of each other.
                    vwView.xScale = 10.0, vwView.yScale = -10.0;
                    vwView.xOffset = 100.0, vwView.yOffset = 500.0;
                    gsRedrawGraphicsWindow(0);
                    // clickSteps received the address of this member, so the handle only has to be
                    // filled in before the first click is carried out.
                    graphics_ = tkGetWindowHandle(0);
                }),
                step([] { zuvtest::pumpUntilIdle(); })};
    }
    // A click on the top node (i, j), then the program settles.
    Steps clickNode(int i, int j) {
        // The position is passed as a function and worked out when the click is due, because
        // nodes_ and the view are still unset when the steps are put together.
        return clickSteps(&graphics_, [this, i, j] {
                   const MeshNode* n = top(i, j);
                   const double sx = vwWorldToScreenX(n->x), sy = vwWorldToScreenY(n->y);
                   return POINT{static_cast<LONG>(std::lround(sx)), static_cast<LONG>(std::lround(sy))};
               }) +
               Steps{step([] { zuvtest::pumpUntilIdle(); })};
    }
    // Two presses in quick succession: the second comes as a double click.
    Steps doubleClickNode(int i, int j) {
        const auto at = [this, i, j] {
            const MeshNode* n = top(i, j);
            return POINT{static_cast<LONG>(std::lround(vwWorldToScreenX(n->x))),
                         static_cast<LONG>(std::lround(vwWorldToScreenY(n->y)))};
        };
        // Nothing waits for the program to settle between the two clicks, unlike with two
        // clickNode calls, which pump until idle after each.
        return clickSteps(&graphics_, at) + clickSteps(&graphics_, at) +
               Steps{step([] { zuvtest::pumpUntilIdle(); })};
    }
    static Steps key(UINT vk) {
        return {step([vk] {
                    platform::wmInputKey(vk, true);
                    platform::wmInputKey(vk, false);
                }),
                step([] { zuvtest::pumpUntilIdle(); })};
    }
    // The mesh and its network go before the program ends.
    Steps finish() {
        // The order runs from the users to what they use: the unfinished string, selections,
        // conditions and reaches refer to mesh nodes, so freeMesh comes last. The model is
        // initialized again after its deletion, so a usable one remains.
        return {step([this] {
            messages_.reset();
            fwAbandonReachString();
            seClearAllSelections(1);
            fwFreeAllBCs();
            fwDeleteAllReaches();
            fwDeleteModel();
            fwInitializeModel();
            fwtest::freeMesh();
        })};
    }

    static int reachCount() {
        int n = 0;
        for (const CanalReach* r = fwReaches; r; r = r->next) ++n;
        return n;
    }
    // Counts the nodes picked so far for the reach being drawn. It is 0 once the string has been
    // finished or abandoned.
    static int stringLength() {
        int n = 0;
        for (const ReachVertex* v = fwReachToolString.first; v; v = v->next) ++n;
        return n;
    }
    // The vertex list of a reach holds only the inner nodes, so both ends are added here. A reach
    // over (0,0), (1,0), (2,0) yields three entries, one of them from r->vertices.
    static std::vector<const MeshNode*> path(const CanalReach* r) {
        std::vector<const MeshNode*> out{r->startNode};
        for (const ReachVertex* v = r->vertices; v; v = v->next) out.push_back(v->node);
        out.push_back(r->endNode);
        return out;
    }
    // Looks at the start node only, so the answer depends on the direction in which a reach was
    // drawn. Null when none starts there.
    const CanalReach* reachFrom(int i, int j) const {
        for (const CanalReach* r = fwReaches; r; r = r->next)
            if (r->startNode == top(i, j)) return r;
        return nullptr;
    }

    // These pointers are valid only until finish() frees the mesh.
    std::vector<MeshNode*> nodes_;
    HWND graphics_ = nullptr;
    // Optional, because the log must begin after the program has installed its own presenter and
    // end before the program does.
    std::optional<zuvtest::MessageLog> messages_;
};

TEST_F(ReachTool, EdgesSplitsAndTheOneNodeRefusal) {
    // No step can produce -1, so a value still at -1 after the run shows that its step was not
    // reached.
    int afterFirst = -1, afterDiagonal = -1, afterEndOnVertex = -1, afterStartOnVertex = -1, afterSingle = -1;
    // The nodes behind these pointers are freed by the time the checks run, so only the sizes may
    // be used then.
    std::vector<const MeshNode*> first, split, joined;
    bool splitJoined = false;
    std::vector<std::string> texts;
    Steps steps = start();
    // (0,0) then the diagonal (1,1): no element edge joins them.
    steps = steps + clickNode(0, 0) + clickNode(1, 1) + Steps{step([&] { afterDiagonal = stringLength(); })};
    // On to (1,0) and (2,0); a click on the current node finishes.
    steps = steps + clickNode(1, 0) + clickNode(2, 0) + clickNode(2, 0) + Steps{step([&] {
                afterFirst = reachCount();
                if (fwReaches) first = path(fwReaches);
            })};
    // (1,2), (1,1), then (1,0), a vertex of the first reach: split there,
    // and the new reach ends at the new reach node.
    steps = steps + clickNode(1, 2) + clickNode(1, 1) + clickNode(1, 0) + Steps{step([&] {
                // No second click on (1,0) is needed: picking a vertex of a finished reach ends
                // the string by itself. The count goes from 1 to 3, two halves of the first reach
                // and the new one.
                afterEndOnVertex = reachCount();
                if (const CanalReach* r = reachFrom(0, 0)) split = path(r);
                if (const CanalReach* r = reachFrom(1, 2)) joined = path(r);
                const CanalReachNode* rn = fwReachNodeOf(top(1, 0));
                int uses = 0;
                // The three uses are the halves (0,0)-(1,0) and (1,0)-(2,0) plus the reach coming
                // from (1,2). If there is no reach node the loop does not run and the check fails
                // on 0.
                for (const ReachUse* u = rn ? rn->reaches : nullptr; u; u = u->next) ++uses;
                splitJoined = uses == 3;
            })};
    // Starting on (1,1), a vertex of the reach just made: it is split when
    // the new reach is finished.
    steps = steps + clickNode(1, 1) + clickNode(2, 1) + clickNode(2, 1) +
            Steps{step([&] { afterStartOnVertex = reachCount(); })};
    // A double click on the first node alone.
    steps = steps + doubleClickNode(3, 3) +
            Steps{[this] { return messages_ && !messages_->empty(); }, step([&] {
                afterSingle = reachCount();
                // Copied as strings here because finish() drops the log. The step before this one
                // holds the run until a message has arrived.
                texts = messages_->texts();
            })};
    ASSERT_TRUE(run(steps + finish()));
    // Only (0,0) is in the string, so the refused pick also leaves the earlier node in place.
    EXPECT_EQ(afterDiagonal, 1) << "the diagonal node is refused";
    EXPECT_EQ(afterFirst, 1);
    EXPECT_EQ(first.size(), 3u);
    EXPECT_EQ(afterEndOnVertex, 3);
    EXPECT_EQ(split.size(), 2u) << "the first reach now ends at the split";
    EXPECT_EQ(joined.size(), 3u);
    EXPECT_TRUE(splitJoined) << "three reaches meet at the new reach node";
    // Three reaches before, one more from splitting the reach at (1,1), and one for the new reach
    // itself.
    EXPECT_EQ(afterStartOnVertex, 5);
    EXPECT_EQ(afterSingle, 5);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "A canal must be defined by at least 2 mesh nodes.  No canal reach will be created.");
}

// All three ways of taking back a string are tried in one run. The single finished reach stays as
// a mark that abandoning touches nothing else.
TEST_F(ReachTool, BackspaceWalksBackEscapeAndPaletteAbandon) {
    int afterBack = -1, reaches = -1, afterEscape = -1, afterPalette = -1, toolAfter = -1;
    // Copied out: the mesh is gone by the time the run ends.
    std::vector<std::pair<double, double>> made;
    Steps steps = start();
    // Two nodes taken back: (0,0) is the current node again, so (0,1),
    // joined to it but not to (2,0), is accepted.
    steps = steps + clickNode(0, 0) + clickNode(1, 0) + clickNode(2, 0) + key(VK_BACK) + key(VK_BACK) +
            Steps{step([&] { afterBack = stringLength(); })} + clickNode(0, 1) + clickNode(0, 1) +
            Steps{step([&] {
                // The reach was drawn as (0,0), (0,1), with a repeated click on (0,1) to finish.
                // If Backspace had left (1,0) or (2,0) behind, more than two points would be
                // copied.
                reaches = reachCount();
                if (fwReaches)
                    for (const MeshNode* n : path(fwReaches)) made.emplace_back(n->x, n->y);
            })};
    // Escape abandons a string.
    steps = steps + clickNode(3, 0) + clickNode(4, 0) + key(VK_ESCAPE) +
            Steps{step([&] { afterEscape = stringLength() + 10 * reachCount(); })};
    // So does a palette button that picks another tool.
    steps = steps + clickNode(3, 0) + clickNode(4, 0) + Steps{step([] { zuvtest::clickItem(1, 20); }),
                                                             step([] { zuvtest::pumpUntilIdle(); }),
                                                             step([&] {
                                                                 afterPalette = stringLength() + 10 * reachCount();
                                                                 toolAfter = currentTool;
                                                             })};
    ASSERT_TRUE(run(steps + finish()));
    EXPECT_EQ(afterBack, 1);
    EXPECT_EQ(reaches, 1);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0], std::make_pair(0.0, 0.0));
    EXPECT_EQ(made[1], std::make_pair(0.0, 10.0));
    // The string length and ten times the reach count share one number: 10 means an empty string
    // and the one earlier reach. Two nodes still in the string would give 12, and a reach made
    // from them 20.
    EXPECT_EQ(afterEscape, 10);
    EXPECT_EQ(afterPalette, 10);
    EXPECT_NE(toolAfter, kCreateReachTool);
}

}  // namespace

// Gives the free function reachThrough access to top(), which is protected in the base class.
class ReachPicture : public ReachTool {
public:
    MeshNode* topNode(int i, int j) const { return top(i, j); }
};

namespace {

// Builds a reach straight from a list of (i, j) pairs, without clicks. Neighbouring pairs should
// be joined by an element edge, as the callers keep to. The result can be null, which the caller
// checks.
CanalReach* reachThrough(const ReachPicture& t, std::initializer_list<std::pair<int, int>> path) {
    ReachNodeString s;
    // Points at the link to be filled next, so the first node and all later ones are appended by
    // the same code and the order of the list is kept.
    ReachVertex** tail = &s.first;
    for (const auto& p : path) {
        *tail = new ReachVertex{nullptr, t.topNode(p.first, p.second)};
        tail = &(*tail)->next;
    }
    return fwNewReach1(&s, &fwReaches, -1);
}

// Makes a new condition on each call, so no two nodes or faces in the picture share one.
FemwaterBC* condition(int type) {
    FemwaterBC* bc = fwNewBC("picture");
    bc->type = type;
    return bc;
}

}  // namespace

// The picture of the display: conditions and wells, canals with gates, a
// pumping link, flow arrows, ids and the legend.
TEST_F(ReachPicture, ConditionsCanalsAndLegend) {
    std::string png;
    int savedMethod = 0;
    Steps steps = start() + Steps{step([&] {
                      fwShowBCLegend = 1;
                      fwReachNodeIdStyle.display = 1;
                      // Kept in a local of the test, so that the later step can put the display
                      // method back after the picture.
                      savedMethod = elementDisplayMethod;
                      elementDisplayMethod = 0;
                      mdEdgeListStale = 1;
                      // At 15 pixels a unit the 40-unit box is 600 pixels wide, half as large
                      // again as in the click tests.
                      vwView.xScale = 15.0, vwView.yScale = -15.0;
                      vwView.xOffset = 250.0, vwView.yOffset = 750.0;
                      // The upper reach ends at (2,3), where the lower one starts, so the gate set
                      // there sits on a node that both share.
                      CanalReach* upper = reachThrough(*this, {{0, 4}, {1, 4}, {2, 4}, {2, 3}});
                      CanalReach* lower = reachThrough(*this, {{2, 3}, {3, 3}, {3, 2}, {3, 1}});
                      CanalReach* side = reachThrough(*this, {{0, 1}, {1, 1}, {1, 0}});
                      // A failure here leaves only this lambda. The remaining steps, the cleanup
                      // among them, still run.
                      ASSERT_TRUE(upper && lower && side);
                      // Gates and pumps belong to reach nodes, which lie at the ends of reaches.
                      // The three places used, (2,3), (1,0) and (0,4), are all ends of the reaches
                      // made above, so those must come first.
                      CanalReachNode* gate = fwReachNodeOf(topNode(2, 3));
                      gate->controlStructure = 1;
                      gate->gateType = fwGateWeir;
                      CanalReachNode* pump = fwReachNodeOf(topNode(1, 0));
                      pump->pumpingStation = 1;
                      pump->pumpTargetKind = 0;
                      // The target is named by the id of the lower reach, not by a pointer.
                      pump->pumpTargetId = lower->id;
                      fwReachNodeOf(topNode(0, 4))->controlStructure = 1;
                      fwReachNodeOf(topNode(0, 4))->gateType = fwGateFluxBoundary;
                      for (int j = 0; j <= 4; ++j) topNode(4, j)->boundaryNode->headCondition = condition(0);
                      topNode(4, 4)->boundaryNode->headConcentrationCondition = condition(0);
                      // Finds the top faces of the first column by the mean of their corner
                      // coordinates. A top face has a mean z of exactly 20, while a side face of
                      // the upper layer has 15. The mean x is 5 in the first column and 15 in the
                      // next, so four faces get a flux.
                      for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
                          double z = 0, x = 0;
                          const int count = elGetFaceNodeCount(f->element, f->face);
                          for (int k = 0; k < count; ++k) {
                              z += elGetFaceNode(f->element, f->face, k)->z;
                              x += elGetFaceNode(f->element, f->face, k)->x;
                          }
                          if (z / count == 20.0 && x / count < 10.0) f->flowCondition = condition(fwFaceFlux);
                      }
                      FemwaterWell* well = fwNewWell();
                      well->node = topNode(2, 1);
                      well->flowRate = condition(0);
                      gsRedrawGraphicsWindow(0);
                  }),
                                  step([] { zuvtest::pumpUntilIdle(); }), step([&] {
                                      // Taken in a step of its own, after the redraw has been
                                      // pumped through, so the window shows the finished drawing.
                                      // The display settings are put back right after it.
                                      png = zuvtest::savePng(graphics_, "femwater-bcs");
                                      fwShowBCLegend = 0;
                                      fwReachNodeIdStyle.display = 0;
                                      elementDisplayMethod = savedMethod;
                                  })};
    ASSERT_TRUE(run(steps + finish()));
    // Only checks that a picture was produced. Its content is not compared with anything.
    EXPECT_FALSE(png.empty());
}
