// The arc tool played headless in the graphics window: presses, double
// presses, Enter, Backspace and Escape, chaining at a point, and what is
// left after a cancel.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "../coverage/map_fixture.h"
#include "arc_points.h"
#include "plan_view.h"
#include "data/map/featureedit/featureedit.h"
#include "ui/map/featureedit/featureedit_tools.h"
#include "platform/gdi/gdi.h"
#include "platform/window/input.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"

namespace {

using featureedittest::pointsOf;
using featureedittest::XY;
using maptest::MapTest;
using Step = std::function<bool()>;
using namespace zuvtest;

// These tests play the mouse and keyboard against the arc tool without a visible screen. Each
// input is wrapped in a deferred step, because the tool keeps control until it ends and the steps
// have to run while it is active. The fixture opens a plan view first, since the conversion from
// pixels to world coordinates depends on it. A test then compares the coverage's nodes and arcs
// with the places that were pressed.
HWND graphics() { return tkGetWindowHandle(0); }

Step move(int x, int y) {
    return [=] { return injectMove(graphics(), x, y); };
}
Step clickStep(int x, int y) {
    return [=] {
        return injectMove(graphics(), x, y) && injectButton(graphics(), x, y, kLeft, true) &&
               injectButton(graphics(), x, y, kLeft, false);
    };
}
// Both press and release pairs go out in a single step, with no delay between them, so they fall
// within the double press time. The results of the injections are ignored and the step reports
// success regardless.
Step doubleClickStep(int x, int y) {
    return [=] {
        injectMove(graphics(), x, y);
        for (int i = 0; i < 2; ++i) {
            injectButton(graphics(), x, y, kLeft, true);
            injectButton(graphics(), x, y, kLeft, false);
        }
        return true;
    };
}
// Long enough that the next press is not the second half of a double press.
Step pause() {
    return [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        return true;
    };
}
Step keyStep(UINT vk) {
    return [=] {
        platform::wmInputKey(vk, true);
        platform::wmInputKey(vk, false);
        return true;
    };
}

class ArcTool : public MapTest {
protected:
    // The plan view with one world unit a pixel and y up.
    template <class Body>
    void inGraphicsWindow(Body body) {
        useHeadless();
        ASSERT_TRUE(platform::gdiSetDisplayDepth(32));
        // A fatal assertion in the body returns from the body alone, so the view matrices are
        // still freed afterwards.
        runInToolkit([&] {
            ASSERT_TRUE(vwAllocViewMatrices());
            drSelectCanvas(0, -1);
            int width = 0, height = 0;
            drGetWindowCanvasSize(&width, &height, 0, -1);
            featureedittest::planView(width, height);
            body(height);
            vwFreeViewMatrices();
        });
    }
    // Runs the tool from the press with the steps played meanwhile.
    int runTool(int x, int y, std::vector<Step> steps, std::pair<int, int>* next = nullptr) {
        IdleScript script(std::move(steps));
        // The tool takes the start pixel by pointer and may change it, so copies are passed and
        // read back afterwards as the place for the next arc.
        int sx = x, sy = y;
        const int result = feCreateArcsTool(&sx, &sy);
        // Steps left over here mean that the tool ended earlier than the test expected.
        EXPECT_TRUE(script.finished());
        if (next) *next = {sx, sy};
        return result;
    }
    // The result depends on the view now set up, so call this only inside inGraphicsWindow. The z
    // value is dropped.
    XY world(int x, int y) {
        double w[3];
        vwScreenToWorld(x, y, w);
        return {w[0], w[1]};
    }
};

TEST_F(ArcTool, APressAndADoublePressMakeAnArcBetweenTwoNewNodes) {
    inGraphicsWindow([&](int) {
        // The move to (150, 150) must add no point, and the two presses at (200, 100) must count
        // as one end point, which leaves exactly two places.
        EXPECT_EQ(runTool(100, 100, {move(150, 150), doubleClickStep(200, 100)}), 0);
        check();
        ASSERT_EQ(cov()->arcs.count, 1);
        EXPECT_EQ(pointsOf(cov()->arcs.head), (std::vector<XY>{world(100, 100), world(200, 100)}));
        EXPECT_EQ(cov()->nodes.count, 2);
    });
}

// From a node, three presses on the empty map and a press on another node:
// an arc with three vertices, and the tool asks to start again there.
TEST_F(ArcTool, EndingOnANodeChainsTheNextArc) {
    inGraphicsWindow([&](int) {
        double a[3], b[3];
        // The nodes are placed from pixels so that the presses can miss them slightly: (101, 101)
        // is one pixel off in each direction and (402, 99) is two across and one up. Both must
        // still pick the existing node.
        vwScreenToWorld(100, 100, a);
        vwScreenToWorld(400, 100, b);
        FeaturePoint* first = node(a[0], a[1]);
        FeaturePoint* second = node(b[0], b[1]);
        std::pair<int, int> next;
        EXPECT_EQ(runTool(101, 101,
                          {clickStep(150, 150), pause(), clickStep(250, 150), pause(), clickStep(350, 150), pause(),
                           clickStep(402, 99)},
                          &next),
                  1);
        check();
        ASSERT_EQ(cov()->arcs.count, 1);
        const FeatureArc* made = cov()->arcs.head;
        EXPECT_EQ(made->beginNode, first);
        EXPECT_EQ(made->endNode, second);
        // Begin node, three vertices and end node make five.
        EXPECT_EQ(pointsOf(made).size(), 5u);
        // The tool hands back the pixel pressed, not the node's own (400, 100).
        EXPECT_EQ(next, std::make_pair(402, 99));
        // The next arc starts at the second node; Escape leaves nothing.
        const int nodes = cov()->nodes.count;
        EXPECT_EQ(runTool(next.first, next.second, {move(450, 200), keyStep(VK_ESCAPE)}), 0);
        check();
        EXPECT_EQ(cov()->nodes.count, nodes);
        EXPECT_EQ(cov()->arcs.count, 1);
    });
}

TEST_F(ArcTool, BackspaceAndEscapeLeaveNoStrayNode) {
    inGraphicsWindow([&](int) {
        // Taking back the only point ends the tool with 0, and the node begun there must go too.
        EXPECT_EQ(runTool(100, 100, {move(120, 120), keyStep(VK_BACK)}), 0);
        EXPECT_EQ(runTool(100, 100, {clickStep(200, 100), pause(), clickStep(200, 200), keyStep(VK_ESCAPE)}), 0);
        check();
        EXPECT_EQ(cov()->nodes.count, 0);
        EXPECT_EQ(cov()->arcs.count, 0);
        // Backspace takes back the last point only.
        EXPECT_EQ(runTool(100, 100,
                          {clickStep(200, 100), pause(), clickStep(300, 300), keyStep(VK_BACK), pause(),
                           doubleClickStep(300, 100)}),
                  0);
        check();
        ASSERT_EQ(cov()->arcs.count, 1);
        // The point at (300, 300) was taken back, so the vertex at (200, 100) is followed directly
        // by the double press at (300, 100).
        EXPECT_EQ(pointsOf(cov()->arcs.head), (std::vector<XY>{world(100, 100), world(200, 100), world(300, 100)}));
    });
}

TEST_F(ArcTool, AClosedArcNeedsTwoPointsBetween) {
    inGraphicsWindow([&](int) {
        double a[3];
        vwScreenToWorld(100, 100, a);
        FeaturePoint* start = node(a[0], a[1]);
        zuvtest::MessageLog log;
        // One vertex between leaving the start node and returning to it is refused with a message,
        // and no arc is made.
        runTool(100, 100, {clickStep(200, 100), pause(), clickStep(100, 100)});
        ASSERT_EQ(log.texts().size(), 1u);
        EXPECT_EQ(log.texts()[0], "Cannot create a closed arc with one vertex.");
        EXPECT_EQ(cov()->arcs.count, 0);
        runTool(100, 100, {clickStep(200, 100), pause(), clickStep(200, 200), pause(), clickStep(100, 100)});
        check();
        ASSERT_EQ(cov()->arcs.count, 1);
        EXPECT_EQ(cov()->arcs.head->beginNode, start);
        EXPECT_EQ(cov()->arcs.head->endNode, start);
        // The start node counts at both ends, so with two vertices there are four places.
        EXPECT_EQ(pointsOf(cov()->arcs.head).size(), 4u);
    });
}

}  // namespace
