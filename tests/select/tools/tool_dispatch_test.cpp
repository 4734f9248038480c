// The tool dispatcher in the running program, headless: real presses in
// the graphics window under the cross-section tools, the tools that belong
// to no button, the tools whose routine this build lacks, and each tool's
// cursor.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/resource/resource.h"
#include "../../app/selection/selection_steps.h"
#include "app/shell.h"
#include "data/map/coverage/coverage.h"
#include "work/geology/solids/builders.h"
#include "ui/geology/solids/builder_commands.h"
#include "data/geology/solids/solid.h"
#include "foundation/trilist.h"
#include "data/geology/sections/xsection.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "ui/select/tools/tool_dispatch.h"
#include "logged_run.h"
#include "support/message_log.h"
#include "support/program_run.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;
using namespace selsteps;
using tooltest::useTool;

class Dispatching : public tooltest::LoggedRunTest {};

// A unit cube of solid, seen from above, filling the middle of the window.
void cubeInView() {
    Solid* s = soNewSolid();
    const double o[3] = {0, 0, 10}, a[3] = {10, 0, 10}, b[3] = {0, 0, 0}, c[3] = {0, 10, 10};
    soFinishSolid(s, spMakeCubeTriList(o, a, b, c));
    vwFrameImage();
    gsRedrawGraphicsWindow(0);
}

HCURSOR graphicsCursor() {
    const WindowRecord* w = tkFindWindow(0, 0, 0);
    return w ? w->cursor : nullptr;
}

}  // namespace

// Each tool's cursor shows in the graphics window after an event there: a
// cross where the press places something, the knife for the cuts, the
// view tools' own, else the arrow.
TEST_F(Dispatching, EachToolShowsItsCursor) {
    struct Case {
        int module, tool, cursor;
    };
    const std::vector<Case> cases = {
        {MODULE_TIN, 4, TK_CURSOR_CROSS},    {MODULE_TIN, 0, 0},           {MODULE_2DMESH, 19, TK_CURSOR_CROSS},
        {MODULE_MAP, 63, TK_CURSOR_CROSS},   {MODULE_MAP, 76, TK_CURSOR_CROSS}, {MODULE_MAP, 64, 0},
        {MODULE_SOLID, 15, TK_CURSOR_KNIFE}, {MODULE_3DMESH, 41, TK_CURSOR_KNIFE},
        {MODULE_3DGRID, 43, TK_CURSOR_KNIFE}, {MODULE_TIN, 52, TK_CURSOR_PAN}, {MODULE_TIN, 54, TK_CURSOR_ROTATE},
    };
    std::vector<HCURSOR> shown;
    Steps steps;
    for (const Case& c : cases)
        steps = steps + useTool(c.module, c.tool) + settle() + Steps{step([&] { shown.push_back(graphicsCursor()); })};
    ASSERT_TRUE(run(steps));
    ASSERT_EQ(shown.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(shown[i], tkCursorOfType(cases[i].cursor)) << "tool " << cases[i].tool;
}

// With nothing to cut, each cross-section tool warns and starts no input;
// over a shown solid a single point is refused with a warning, and a
// two-point line through the cube makes a section.
TEST_F(Dispatching, CrossSectionToolsWarnOrCut) {
    int sectionsAfterOnePoint = -1, sectionsAfterLine = -1;
    auto middle = [] { return screenOf(5, 5, 10); };
    auto left = [] { return screenOf(1, 5, 10); };
    auto right = [] { return screenOf(9, 5, 10); };
    Steps steps = logOn();
    steps = steps + useTool(MODULE_SOLID, 15) + clickAt(middle) + settle();
    steps = steps + useTool(MODULE_3DMESH, 41) + clickAt(middle) + settle();
    steps = steps + useTool(MODULE_3DGRID, 43) + clickAt(middle) + settle();
    steps = steps + Steps{step(cubeInView)} + useTool(MODULE_SOLID, 15);
    // The press starts the polyline; a second press on the same spot is a
    // double click and ends it with that one point.
    steps = steps + clickAt(middle) + clickAt(middle) + settle() +
            Steps{step([&] { sectionsAfterOnePoint = xsectionCount; })};
    steps = steps + clickAt(left) + clickAt(right) + clickAt(right) + settle() +
            Steps{step([&] { sectionsAfterLine = xsectionCount; })};
    steps = steps + logOff();
    ASSERT_TRUE(run(steps));
    const std::vector<std::string> expected = {"no solids for cross section.", "no mesh for cross section.",
                                               "no grid for cross section.", "you must input at least two points."};
    ASSERT_GE(seen_.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(seen_[i], expected[i]);
    EXPECT_EQ(sectionsAfterOnePoint, 0);
    EXPECT_EQ(sectionsAfterLine, 1);
}

// The solid module's section tool along a line through two solids side by
// side cuts each: one section, a piece per solid, whose box spans both.
TEST_F(Dispatching, TheSectionToolCutsTwoSolidsAlongItsLine) {
    int sections = -1, pieces = 0;
    double low = 0, high = 0;
    auto left = [] { return screenOf(1, 5, 10); };
    auto right = [] { return screenOf(29, 5, 10); };
    Steps steps = Steps{step([] {
        Solid* second = soNewSolid();
        const double o[3] = {20, 0, 10}, a[3] = {30, 0, 10}, b[3] = {20, 0, 0}, c[3] = {20, 10, 10};
        soFinishSolid(second, spMakeCubeTriList(o, a, b, c));
        cubeInView();
    })} + useTool(MODULE_SOLID, 15);
    steps = steps + clickAt(left) + clickAt(right) + clickAt(right) + settle() + Steps{step([&] {
                sections = xsectionCount;
                bool first = true;
                for (const XSectionLayer* l = xsectionList ? xsectionList->layers : nullptr; l; l = l->next) {
                    ++pieces;
                    if (!l->trilist) continue;
                    low = first || l->trilist->bmin[0] < low ? l->trilist->bmin[0] : low;
                    high = first || l->trilist->bmax[0] > high ? l->trilist->bmax[0] : high;
                    first = false;
                }
            })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(sections, 1);
    EXPECT_EQ(pieces, 2);
    EXPECT_LT(low, 1);
    EXPECT_GT(high, 29);
}

// Codes 68 and 74 belong to no button and a press under them does
// nothing; a tool whose routine this build lacks says so after its own
// availability test, which beeps when it fails.
TEST_F(Dispatching, ToolsWithoutButtonOrRoutine) {
    int bellsBefore = 0, bellsAfterEmpty = 0, bellsAfterBorehole = 0, bellsAfterMap = 0;
    std::vector<std::string> afterEmpty;
    auto somewhere = [] { return POINT{200, 200}; };
    Steps steps = logOn() + Steps{step([&] { bellsBefore = bells(); })};
    for (int code : {68, 74, 99})
        steps = steps + Steps{step([code] { currentTool = code; })} + clickAt(somewhere) + settle();
    steps = steps + Steps{step([&] {
                bellsAfterEmpty = bells();
                afterEmpty = log_->texts();
            })};
    // No boreholes: the borehole tool beeps and says nothing more.
    steps = steps + useTool(MODULE_BOREHOLE, 12) + clickAt(somewhere) + settle() +
            Steps{step([&] { bellsAfterBorehole = bells(); })};
    // Select Drawing Objects needs nothing first: a click on empty space
    // picks nothing, quietly.
    steps = steps + Steps{step([] { vwView.planView = 1; })} + useTool(MODULE_MAP, 73) + clickAt(somewhere) + settle() +
            Steps{step([&] { bellsAfterMap = bells(); })} + logOff();
    // Create Point in plan view makes a point of the current coverage.
    int pointsBefore = -1, pointsAfter = -1;
    steps = steps + Steps{step([&] { pointsBefore = currentCoverage ? currentCoverage->points.count : -1; })} +
            useTool(MODULE_MAP, 63) + clickAt(somewhere) + settle() +
            Steps{step([&] { pointsAfter = currentCoverage ? currentCoverage->points.count : -1; })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(bellsAfterEmpty, bellsBefore);
    EXPECT_TRUE(afterEmpty.empty());
    EXPECT_EQ(bellsAfterBorehole, bellsAfterEmpty + 1);
    EXPECT_EQ(bellsAfterMap, bellsAfterBorehole);
    EXPECT_TRUE(seen_.empty());
    ASSERT_GE(pointsBefore, 0) << "the map has a current coverage";
    EXPECT_EQ(pointsAfter, pointsBefore + 1);
}
