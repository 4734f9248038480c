// Build Mesh > Rectangular Patch in the real program, headless, in plan
// view: the boundary nodes selected, the element kind chosen in the
// "Element Creation" dialog, the two corners clicked, the elements drawn;
// Escape at a corner pick leaves everything as it was.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "app/shell.h"
#include "data/common/module_codes.h"
#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/mesh/mesh.h"
#include "platform/window/input.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"
#include "ui/select/selection/mesh_node_selection.h"

namespace patchtoolstest {
namespace {

using zuvtest::clickSteps;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

constexpr int kSelectOption = 92;

std::function<POINT()> pixelOf(double x, double y) {
    return [x, y] {
        return POINT{static_cast<LONG>(std::lround(vwWorldToScreenX(x))),
                     static_cast<LONG>(std::lround(vwWorldToScreenY(y)))};
    };
}

class PatchTools : public zuvtest::ProgramRunTest {
protected:
    // The eight boundary nodes of a square of side 100 selected in the 2D
    // mesh module, the view framed on them.
    Steps start() {
        return {step([this] {
                    const double ring[8][2] = {{0, 0},     {50, 0},   {100, 0}, {100, 50},
                                               {100, 100}, {50, 100}, {0, 100}, {0, 50}};
                    for (const auto& p : ring) {
                        MeshNode* n = nullptr;
                        noNewNode(&me2DMesh.nodes, &n);
                        n->x = p[0], n->y = p[1];
                    }
                    gsSwitchModule(MODULE_2DMESH);
                    vwView.planView = 1;
                    vwFrameImage();
                    gsRedrawGraphicsWindow(0);
                    seSelectAllNodesOf(&seSelected2DNodes, &me2DMesh.nodes);
                    graphics_ = tkGetWindowHandle(0);
                }),
                step([] { zuvtest::pumpUntilIdle(); })};
    }
    // Build Mesh > Rectangular Patch with quadrilaterals chosen.
    static Steps rectangularQuadrilaterals() {
        return zuvtest::menu({"Build Mesh", "Rectangular Patch"}) +
               Steps{zuvtest::whenShown(kSelectOption, [] { zuvtest::clickItem(kSelectOption, 5); }),
                     zuvtest::whenShown(kSelectOption, [] { zuvtest::clickItem(kSelectOption, 1); })};
    }
    // The mesh goes before the program ends: a test after this one may
    // start the 2D mesh's lists afresh without freeing them.
    static Steps finish() {
        return {step([] {
            seClearAllSelections(0);
            noClearNodeElementLinks(&me2DMesh.nodes);
            elFreeElementList(&me2DMesh.elements);
            noFreeNodeList(&me2DMesh.nodes);
            mlFreeMaterialzoneList(&me2DMesh.materialZones, &me2DMesh.zoneCount);
        })};
    }
    HWND graphics_ = nullptr;
};

}  // namespace

TEST_F(PatchTools, TwoCornerClicksBuildTheDrawnPatch) {
    int elements = -1, nodes = -1;
    bool centre = false;
    Steps steps = start() + rectangularQuadrilaterals() + clickSteps(&graphics_, pixelOf(0, 0)) +
                  clickSteps(&graphics_, pixelOf(100, 0));
    steps.push_back([] { return me2DMesh.elements.count == 4; });
    steps.push_back(step([&] {
        elements = me2DMesh.elements.count;
        nodes = me2DMesh.nodes.count;
        const MeshNode* n = me2DMesh.nodes.first;
        centre = n && std::fabs(n->x - 50) < 1e-9 && std::fabs(n->y - 50) < 1e-9;
    }));
    ASSERT_TRUE(run(steps + finish()));
    EXPECT_EQ(elements, 4);
    EXPECT_EQ(nodes, 9);
    EXPECT_TRUE(centre);
}

TEST_F(PatchTools, EscapeAtTheSecondCornerChangesNothing) {
    int elements = -1, nodes = -1;
    Steps steps = start() + rectangularQuadrilaterals() + clickSteps(&graphics_, pixelOf(0, 0)) +
                  Steps{step([] {
                      platform::wmInputKey(VK_ESCAPE, true);
                      platform::wmInputKey(VK_ESCAPE, false);
                  }),
                        step([] { zuvtest::pumpUntilIdle(); }), step([&] {
                            elements = me2DMesh.elements.count;
                            nodes = me2DMesh.nodes.count;
                        })};
    ASSERT_TRUE(run(steps + finish()));
    EXPECT_EQ(elements, 0);
    EXPECT_EQ(nodes, 8);
}

}  // namespace patchtoolstest
