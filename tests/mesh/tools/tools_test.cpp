// The 2D mesh's creation tools in the real program, headless, in plan
// view: nodes made by clicks with Create Nodes, a triangle picked corner by
// corner with a wrong pick taken back by Backspace, and Escape cancelling.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "app/shell.h"
#include "data/datasets/dataset.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "platform/resource/resource.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

using zuvtest::clickSteps;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

Steps keySteps(UINT vk) {
    return {step([vk] {
        platform::wmInputKey(vk, true);
        platform::wmInputKey(vk, false);
    })};
}

std::function<POINT()> pixelOf(double x, double y) {
    return [x, y] {
        return POINT{static_cast<LONG>(std::lround(vwWorldToScreenX(x))),
                     static_cast<LONG>(std::lround(vwWorldToScreenY(y)))};
    };
}

class MeshTools : public zuvtest::ProgramRunTest {
protected:
    // Nodes at the points in the 2D mesh, the 2D mesh module on with the
    // tool, the view framed on them.
    Steps start(std::vector<std::array<double, 2>> points, int tool) {
        return {step([this, points, tool] {
                    for (const auto& p : points) {
                        MeshNode* n = nullptr;
                        noNewNode(&me2DMesh.nodes, &n);
                        n->x = p[0], n->y = p[1];
                    }
                    gsSwitchModule(MODULE_2DMESH);
                    gsSelectTool(tool);
                    vwView.planView = 1;
                    vwFrameImage();
                    gsRedrawGraphicsWindow(0);
                    graphics_ = tkGetWindowHandle(0);
                }),
                step([] { zuvtest::pumpUntilIdle(); })};
    }
    // The mesh's data sets go before the program ends: its exit leaves
    // the 2D mesh's lists to File New.
    static Steps finish() {
        return {step([] {
            fnDeleteAllFunctions(&me2DMesh.nodes.scalarDataSets);
            fnDeleteAllFunctions(&me2DMesh.nodes.vectorDataSets);
        })};
    }
    HWND graphics_ = nullptr;
};

}  // namespace

TEST_F(MeshTools, CreateNodesByClicks) {
    int made = -1;
    Steps steps = start({{0, 0}, {100, 100}}, 19) + Steps{step([] { mesh2DOptions.promptForZ = 0; })};
    bool elevations = false;
    steps = steps + clickSteps(&graphics_, pixelOf(60, 20)) + Steps{step([] { zuvtest::pumpUntilIdle(); })} +
            clickSteps(&graphics_, pixelOf(30, 70)) + Steps{step([] { zuvtest::pumpUntilIdle(); })} +
            Steps{step([&] {
                made = me2DMesh.nodes.count;
                // The elevation data set follows the new nodes.
                elevations = me2DMesh.nodes.scalarDataSets.count == 1 && !me2DMesh.nodes.elevationStale;
            })};
    ASSERT_TRUE(run(steps + finish()));
    EXPECT_EQ(made, 4);
    EXPECT_TRUE(elevations);
    mesh2DOptions = Mesh2DEditOptions{};
}

TEST_F(MeshTools, LinearTriangleByClicksWithBackspace) {
    const double p[4][2] = {{0, 0}, {100, 0}, {0, 100}, {100, 100}};
    int elements = -1;
    bool corners = false;
    Steps steps = start({{0, 0}, {100, 0}, {0, 100}, {100, 100}}, 20);
    // (0,0), the wrong (100,100) taken back, then (100,0) and (0,100).
    for (int i : {0, 3}) steps = steps + clickSteps(&graphics_, pixelOf(p[i][0], p[i][1]));
    steps = steps + keySteps(VK_BACK);
    for (int i : {1, 2}) steps = steps + clickSteps(&graphics_, pixelOf(p[i][0], p[i][1]));
    steps.push_back([] { return me2DMesh.elements.count == 1; });
    steps.push_back(step([&] {
        elements = me2DMesh.elements.count;
        const Element* e = me2DMesh.elements.first;
        double area = 0;
        for (int k = 0; k < 3; ++k) {
            const MeshNode* a = e->nodes[k];
            const MeshNode* b = e->nodes[(k + 1) % 3];
            area += a->x * b->y - b->x * a->y;
            if (a->x == 100 && a->y == 100) area = -1e9;
        }
        corners = area > 0;
    }));
    // Escape cancels a second sequence: nothing more is made.
    steps = steps + clickSteps(&graphics_, pixelOf(100, 100)) + clickSteps(&graphics_, pixelOf(100, 0)) +
            keySteps(VK_ESCAPE) + Steps{step([&] { elements = me2DMesh.elements.count; })};
    ASSERT_TRUE(run(steps + finish()));
    EXPECT_EQ(elements, 1);
    EXPECT_TRUE(corners);
}
