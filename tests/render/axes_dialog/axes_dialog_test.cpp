// The plot axes options dialog and its item attribute dialog, driven
// headless: OK keeps what was changed, Cancel puts everything back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/resource/resource.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "data/geology/solids/solid.h"
#include "foundation/trilist.h"
#include "render/axes/plot_axes.h"
#include "render/axes/plot_axes_dialog.h"
#include "render/render_hooks.h"
#include "render/scene/scene_extents.h"
#include "render/geometry/stroke_font.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"

namespace {

using zuvtest::chooseRadio;
using zuvtest::clickItem;
using zuvtest::clickSwatch;
using zuvtest::toggleCheck;
using zuvtest::typeInto;
using zuvtest::whenShown;

// Made anew by makeScene for each run and deleted with all solids at its end, so it is valid only
// inside a body given to runAxes.
Solid* gScene = nullptr;  // a box of 10 x 5 x 2

// The messages caught during a run, in order; runAxes empties the list before it starts.
std::vector<std::string>& told() {
    static std::vector<std::string> said;
    return said;
}

// A box of 10 x 5 x 2 stands for the shown objects, seen from above.
void makeScene() {
    // The matrices must exist before vwBuildViewMatrix fills them further down.
    vwAllocViewMatrices();
    rdHooks = RenderHooks();
    gScene = soNewSolid();
    // The list has bounds but no triangles: the box's extents are all that the axes are laid out
    // from.
    gScene->trilist = soInitTriList();
    const double hi[3] = {10, 5, 2};
    for (int k = 0; k < 3; ++k) {
        gScene->trilist->bmin[k] = 0.0;
        gScene->trilist->bmax[k] = hi[k];
    }
    axPlotAxes = {};
    axPlacement = {};
    // The path leads to no file, so the read gives the defaults, whatever an earlier test has
    // left.
    axReadPlotAxesOptions("/nonexistent-zuv-folder/axes.ini");
    // The defaults have the axes switched off.
    axPlotAxes.displayAxes = 1;
    vwView.theta = 0;
    vwView.alpha = 90;
    vwView.zMagnification = 1;
    // The order counts: angles, flags, matrix, then a first window of 0 to 100 with its mapping,
    // and at last the framing, which fits the view to the box.
    vwDeriveViewFlags();
    vwBuildViewMatrix();
    vwView.viewWindow = {0, 100, 0, 100};
    vwSetUpViewMapping();
    vwFrameImage();
}

void runAxes(const std::function<void()>& body) {
    told().clear();
    zuvtest::runInToolkit([&body] {
        // Messages go to told() instead of a box on the screen; the previous presenter is put back
        // at the end.
        const GnMessagePresenter previous =
            gnSetMessagePresenter([](int, const char* text) { told().push_back(text ? text : ""); });
        // The axes shown and their fixed ranges widen every later framing.
        const auto savedAxes = axPlotAxes;
        const auto savedPlacement = axPlacement;
        makeScene();
        body();
        axiClearSelectedAxes();
        // Frees the lists built during this run, while axPlotAxes still points to them; the
        // assignment below overwrites those pointers.
        axFreePlotAxes();
        ftFreeFont();
        vwFreeViewMatrices();
        soDeleteAllSolids();
        // The copy was taken before makeScene cleared the record, so it brings back the earlier
        // list pointers along with the options.
        axPlotAxes = savedAxes;
        axPlacement = savedPlacement;
        gnSetMessagePresenter(previous);
    });
}

HWND item(int n, int id) { return zuvtest::dialogItem(n, id); }

// A click on the middle of an axis in the preview (the preview's mapping
// is the view's while the dialog runs).
void clickAxis(int axis) {
    // Both ends are mapped to the screen and the click goes halfway: ends at x = 40 and x = 240
    // give 140. The preview must already be shown, as its mapping is used.
    const PlotAxis& a = axPlotAxes.axes[axis];
    double sx, sy, ex, ey;
    vwWorldToScreen(a.start[0], a.start[1], a.start[2], &sx, &sy);
    vwWorldToScreen(a.end[0], a.end[1], a.end[2], &ex, &ey);
    zuvtest::clickAt(axPreviewWindow, axPreviewCanvas, static_cast<int>(std::lround((sx + ex) / 2)),
                     static_cast<int>(std::lround((sy + ey) / 2)));
}

// Falls back to axis 0 if there is no candidate. The candidates depend on the view, so the tests
// ask for this while the dialog is up.
int firstCandidate() { return axPlacement.candidateCount > 0 ? axPlacement.candidates[0] : 0; }

TEST(PlotAxesDialog, AnEmptySceneOnlyTellsSo) {
    runAxes([] {
        // Hiding the box leaves nothing to lay axes around. The dialog then returns after its
        // message, so this test needs no script to close it.
        gScene->visible = 0;
        axPlotAxes.axes[2].line.color = 13;
        axPlotAxesOptionsDialog();
        gScene->visible = 1;
        EXPECT_EQ(told(), std::vector<std::string>{
                              "No object is defined in ZUV.  Define an object before specifying the plot axes."});
        EXPECT_FALSE(tkIsWindowShown(axPreviewWindow));
        // The colour set before the call is still there, so the early return resets nothing.
        EXPECT_EQ(axPlotAxes.axes[2].line.color, 13);
    });
}

TEST(PlotAxesDialog, OkKeepsTheChangedOptionsAndItemAttributes) {
    runAxes([] {
        int axis = -1;
        std::string itemTitle;
        bool zNoteShown = false, zControlsShown = true;
        // The script must stand before the dialog opens, because the call below returns only when
        // the dialog closes. A step that gives false is tried again later, and whenShown makes a
        // step wait for its window.
        zuvtest::IdleScript script({
            whenShown(axPreviewWindow,
                      [&] {
                          // Item 329 is the note that replaces the z controls, of which 304 is
                          // one. Both flags start with the opposite of the expected value, so a
                          // step that never ran fails the test.
                          zNoteShown = zuvtest::visible(item(axPreviewWindow, 329));
                          zControlsShown = zuvtest::visible(item(axPreviewWindow, 304));
                          chooseRadio(axPreviewWindow, 111, 112, 112);
                      }),
            whenShown(axPreviewWindow, [] { typeInto(axPreviewWindow, 104, "-5"); }),
            whenShown(axPreviewWindow, [] { toggleCheck(axPreviewWindow, 335); }),
            whenShown(axPreviewWindow,
                      [&] {
                          // Remembered for the checks after the dialog, when the selection is
                          // gone.
                          axis = firstCandidate();
                          clickAxis(axis);
                      }),
            whenShown(axPreviewWindow, [] { clickItem(axPreviewWindow, 6); }),
            whenShown(axAttributesWindow,
                      [&] {
                          // Item 6 opened the attributes of the ticks; the same window serves the
                          // other items, so its title tells which one came up.
                          itemTitle = zuvtest::text(tkGetWindowHandle(axAttributesWindow));
                          clickSwatch(axAttributesWindow, 3, 9);
                      }),
            whenShown(axAttributesWindow, [] { typeInto(axAttributesWindow, 10, "5"); }),
            whenShown(axAttributesWindow, [] { chooseRadio(axAttributesWindow, 13, 15, 15); }),
            whenShown(axAttributesWindow, [] { clickItem(axAttributesWindow, 1); }),
            [] {
                // Waits until the attributes window has closed and the preview is in front again.
                // Clicking OK earlier would reach the preview while the inner dialog still runs.
                if (!tkIsWindowShown(axPreviewWindow) || tkIsWindowShown(axAttributesWindow)) return false;
                zuvtest::savePng(tkGetWindowHandle(axPreviewWindow), "plot-axes-dialog");
                clickItem(axPreviewWindow, 1);
                return true;
            },
        });
        axPlotAxesOptionsDialog();
        EXPECT_TRUE(zNoteShown);  // plan view: no z axes
        EXPECT_FALSE(zControlsShown);
        EXPECT_EQ(itemTitle, "Tick Attributes");
        // Radio 112, the second of 111 and 112, set the manual scale; field 104 gave the minimum
        // and box 335 the exponents.
        EXPECT_EQ(axPlotAxes.scaleMode[0], 1);
        EXPECT_EQ(axPlotAxes.rangeMin[0], -5.0);
        EXPECT_EQ(axPlotAxes.useExponential, 1);
        ASSERT_GE(axis, 0);
        EXPECT_EQ(axPlotAxes.axes[axis].ticks.color, 9);
        EXPECT_EQ(axPlotAxes.axes[axis].ticks.u.line.width, 5);
        // Buttons 13 to 15 stand for styles 0 to 2, so 15 gives 2.
        EXPECT_EQ(axPlotAxes.axes[axis].tickStyle, 2);
        EXPECT_EQ(axPlacement.selectedAxes, nullptr);
        EXPECT_FALSE(tkIsWindowShown(axPreviewWindow));
    });
}

TEST(PlotAxesDialog, CancelPutsEverythingBack) {
    runAxes([] {
        // x on a manual range; y automatic.
        axPlotAxes.scaleMode[0] = 1;
        axPlotAxes.rangeMin[0] = 0;
        axPlotAxes.rangeMax[0] = 20;
        axPlotAxes.tickInterval[0] = 5;
        // A copy from before the dialog to compare with. Its list pointers may be out of date
        // afterwards, so only plain values are read from it.
        const PlotAxes before = axPlotAxes;
        int axis = -1;
        BYTE ticksShownInside = 9;
        zuvtest::IdleScript script({
            whenShown(axPreviewWindow, [] { chooseRadio(axPreviewWindow, 211, 212, 212); }),
            whenShown(axPreviewWindow, [] { typeInto(axPreviewWindow, 105, "77"); }),
            whenShown(axPreviewWindow, [] { toggleCheck(axPreviewWindow, 335); }),
            whenShown(axPreviewWindow,
                      [&] {
                          axis = firstCandidate();
                          clickAxis(axis);
                      }),
            whenShown(axPreviewWindow, [] { toggleCheck(axPreviewWindow, 10); }),
            whenShown(axPreviewWindow, [] { clickItem(axPreviewWindow, 4); }),
            whenShown(axAttributesWindow, [] { clickSwatch(axAttributesWindow, 3, 14); }),
            whenShown(axAttributesWindow, [] { clickItem(axAttributesWindow, 1); }),
            [&] {
                if (!tkIsWindowShown(axPreviewWindow) || tkIsWindowShown(axAttributesWindow)) return false;
                // Read just before Cancel, to show that box 10 really switched the ticks;
                // otherwise an unchanged flag at the end would prove nothing.
                ticksShownInside = axPlotAxes.axes[axis].ticks.display;
                clickItem(axPreviewWindow, 2);
                return true;
            },
        });
        axPlotAxesOptionsDialog();
        ASSERT_GE(axis, 0);
        EXPECT_NE(ticksShownInside, before.axes[axis].ticks.display);  // the box did act
        EXPECT_EQ(axPlotAxes.scaleMode[0], 1);
        // Radio 212 had put y on manual scale, so 0 shows that the mode was put back as well.
        EXPECT_EQ(axPlotAxes.scaleMode[1], 0);
        // Field 105 had received 77.
        EXPECT_EQ(axPlotAxes.rangeMax[0], 20.0);
        EXPECT_EQ(axPlotAxes.useExponential, before.useExponential);
        EXPECT_EQ(axPlotAxes.axes[axis].ticks.display, before.axes[axis].ticks.display);
        // The swatch was confirmed with OK in the inner dialog, yet Cancel in the outer one undoes
        // that too.
        EXPECT_EQ(axPlotAxes.axes[axis].line.color, before.axes[axis].line.color);
        EXPECT_EQ(axPlacement.selectedAxes, nullptr);
    });
}

TEST(PlotAxesDialog, TwoAxesWithDifferentTickColoursShowTheTicksMixed) {
    runAxes([] {
        // The results start with the opposite of what is expected, so a query that sets nothing
        // cannot pass.
        int first = -1, second = -1, ticksMixed = 0, lineMixed = 1;
        bool tickCanvasEnabled = true, lineCanvasEnabled = false;
        zuvtest::IdleScript script({
            whenShown(axPreviewWindow,
                      [&] {
                          ASSERT_GE(axPlacement.candidateCount, 2);
                          first = axPlacement.candidates[0];
                          second = axPlacement.candidates[1];
                          // The two axes now differ in tick colour, while the copied line record
                          // makes their lines equal; one item must show as mixed and the other
                          // not.
                          axPlotAxes.axes[first].ticks.color = 9;
                          axPlotAxes.axes[second].ticks.color = 15;
                          axPlotAxes.axes[second].line = axPlotAxes.axes[first].line;
                          clickAxis(first);
                      }),
            whenShown(axPreviewWindow,
                      [&] {
                          // Shift adds the second axis to the selection instead of replacing the
                          // first. It is held through this step and released in the next, once the
                          // click has been made.
                          platform::wmInputKey(VK_SHIFT, true);
                          clickAxis(second);
                      }),
            whenShown(axPreviewWindow,
                      [&] {
                          platform::wmInputKey(VK_SHIFT, false);
                          // Boxes 10 and 8 show ticks and line; items 6 and 4 open their
                          // attributes. For a mixed item the way to its attributes is disabled, as
                          // there is no single value to show.
                          tkIsMixedState(axPreviewWindow, 10, &ticksMixed);
                          tkIsMixedState(axPreviewWindow, 8, &lineMixed);
                          tickCanvasEnabled = zuvtest::enabled(item(axPreviewWindow, 6));
                          lineCanvasEnabled = zuvtest::enabled(item(axPreviewWindow, 4));
                          clickItem(axPreviewWindow, 1);
                      }),
        });
        axPlotAxesOptionsDialog();
        EXPECT_EQ(ticksMixed, 1);
        EXPECT_EQ(lineMixed, 0);
        EXPECT_FALSE(tickCanvasEnabled);
        EXPECT_TRUE(lineCanvasEnabled);
    });
}

// A drag on the preview: the band from the press to the release picks the
// axes that lie wholly inside it; a band that shrinks back to a couple of
// pixels is a click after all, and picks nothing.
TEST(PlotAxesDialog, DraggingABandPicksTheAxesInsideIt) {
    struct Case {
        const char* what;
        std::vector<POINT> path;  // from the canvas's top left, press first
        bool all;
    };
    const Case cases[] = {
        {"around the whole canvas", {{1, 1}, {100, 80}, {200, 160}, {-2, -2}}, true},
        {"back to the press point", {{100, 100}, {110, 100}, {101, 101}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runAxes([&c] {
            int selected = -1, candidates = 0;
            RECT client{};
            HWND canvas = nullptr;
            // A negative coordinate counts from the far edge.
            auto at = [&](POINT p) {
                // On a canvas 300 wide, x = -2 becomes 298. The size is known only once the first
                // step has read it, so points are converted when their step runs.
                return POINT{p.x < 0 ? client.right + p.x : p.x, p.y < 0 ? client.bottom + p.y : p.y};
            };
            // The first step also finds the canvas and its size, which later steps use by
            // reference; it must therefore run before them.
            std::vector<std::function<bool()>> steps = {whenShown(axPreviewWindow, [&] {
                canvas = item(axPreviewWindow, axPreviewCanvas);
                GetClientRect(canvas, &client);
                const POINT p = at(c.path[0]);
                // The pointer is brought to the press point before the button goes down.
                zuvtest::injectMove(canvas, p.x, p.y);
                zuvtest::injectButton(canvas, p.x, p.y, zuvtest::kLeft, true);
            })};
            // Starts at 1, since point 0 was the press. The index is captured by value, because
            // the loop is over by the time the step runs.
            for (std::size_t i = 1; i < c.path.size(); ++i)
                steps.push_back([&, i] {
                    const POINT p = at(c.path[i]);
                    return zuvtest::injectMove(canvas, p.x, p.y);
                });
            steps.push_back([&] {
                // Released at the last point of the path, which decides the band: near the far
                // corner in the first case, one pixel from the press in the second.
                const POINT p = at(c.path.back());
                return zuvtest::injectButton(canvas, p.x, p.y, zuvtest::kLeft, false);
            });
            steps.push_back(whenShown(axPreviewWindow, [&] {
                // Counted before OK, because closing the dialog empties the selection.
                selected = axiSelectedAxisCount();
                candidates = axPlacement.candidateCount;
                clickItem(axPreviewWindow, 1);
            }));
            zuvtest::IdleScript script(steps);
            axPlotAxesOptionsDialog();
            // Proves that every step ran; a script that got stuck could otherwise leave the
            // starting values to be compared.
            EXPECT_TRUE(script.finished());
            ASSERT_GT(candidates, 0);
            // All candidates lie inside a band round the whole canvas. In the second case the band
            // grew to 10 pixels and shrank to 1, so it counts as a click, on a place without an
            // axis.
            EXPECT_EQ(selected, c.all ? candidates : 0);
        });
    }
}

TEST(PlotAxesDialog, AMinimumTypedAboveTheMaximumIsRefused) {
    runAxes([] {
        axPlotAxes.scaleMode[0] = 1;
        axPlotAxes.rangeMin[0] = 0;
        axPlotAxes.rangeMax[0] = 10;
        axPlotAxes.tickInterval[0] = 2;
        std::string shown;
        zuvtest::IdleScript script({
            whenShown(axPreviewWindow, [] { typeInto(axPreviewWindow, 104, "50"); }),
            whenShown(axPreviewWindow,
                      [&] {
                          // Read in a step after the typing, when the field has been handled. 50
                          // is above the maximum of 10, so the field shows the old minimum again,
                          // with four decimals.
                          shown = zuvtest::text(item(axPreviewWindow, 104));
                          clickItem(axPreviewWindow, 1);
                      }),
        });
        axPlotAxesOptionsDialog();
        EXPECT_EQ(axPlotAxes.rangeMin[0], 0.0);
        EXPECT_EQ(shown, "0.0000");
    });
}

TEST(AxisItemDialog, CancelGivesZeroAndLeavesEveryValue) {
    runAxes([] {
        std::int32_t color = 4, manual = 0, orientation = 0;
        double size = 1.5;
        char text[axLabelTextSize] = "Easting";
        // Starts true, so the false expected after Cancel must have been set by the dialog.
        bool changed = true;
        bool sizeEnabledAfterManual = false;
        zuvtest::IdleScript script({
            whenShown(axAttributesWindow, [] { clickSwatch(axAttributesWindow, 3, 12); }),
            whenShown(axAttributesWindow, [] { chooseRadio(axAttributesWindow, 6, 7, 7); }),
            whenShown(axAttributesWindow,
                      [&] {
                          // The size field opens up once the manual button, 7 of 6 and 7, is
                          // chosen; it has to be enabled before a size can be typed.
                          sizeEnabledAfterManual = zuvtest::enabled(item(axAttributesWindow, 9));
                          typeInto(axAttributesWindow, 9, "3.25");
                      }),
            whenShown(axAttributesWindow, [] { typeInto(axAttributesWindow, 10, "Northing"); }),
            whenShown(axAttributesWindow, [] { chooseRadio(axAttributesWindow, 13, 15, 14); }),
            whenShown(axAttributesWindow, [] {
                zuvtest::savePng(tkGetWindowHandle(axAttributesWindow), "axis-label-attributes");
                clickItem(axAttributesWindow, 2);
            }),
        });
        // Returns 0 for Cancel. The dialog is given the caller's own variables, and after edits to
        // colour, mode, size, title and orientation all five must hold their old values.
        EXPECT_EQ(axiAxisLabelAttributesDialog(&color, &manual, &size, text, &orientation, &changed), 0);
        EXPECT_TRUE(sizeEnabledAfterManual);
        EXPECT_FALSE(changed);
        EXPECT_EQ(color, 4);
        EXPECT_EQ(manual, 0);
        EXPECT_EQ(size, 1.5);
        EXPECT_STREQ(text, "Easting");
        EXPECT_EQ(orientation, 0);
    });
}

TEST(AxisItemDialog, OkTellsWhetherAnythingChanged) {
    runAxes([] {
        std::int32_t color = 4, width = 2;
        bool changed = true;
        bool sizeHidden = false;
        zuvtest::IdleScript same({whenShown(axAttributesWindow, [&] {
            // An axis line has no size, so field 9 of the shared window is hidden here.
            sizeHidden = !zuvtest::visible(item(axAttributesWindow, 9));
            clickItem(axAttributesWindow, 1);
        })});
        // The result and the flag tell different things: 1 means OK was pressed, while changed
        // stays false because nothing was edited.
        EXPECT_EQ(axiAxisAttributesDialog(&color, &width, &changed), 1);
        EXPECT_FALSE(changed);
        EXPECT_TRUE(sizeHidden);

        // The second script is made after the first dialog has closed, so its steps act on the
        // second call alone.
        zuvtest::IdleScript wider({
            whenShown(axAttributesWindow, [] { typeInto(axAttributesWindow, 10, "40"); }),
            whenShown(axAttributesWindow, [] { clickItem(axAttributesWindow, 1); }),
        });
        EXPECT_EQ(axiAxisAttributesDialog(&color, &width, &changed), 1);
        EXPECT_TRUE(changed);
        // In this form field 10 takes the line width, where the title's form has the text. The
        // colour was not touched and comes back as 4.
        EXPECT_EQ(width, 40);
        EXPECT_EQ(color, 4);
    });
}

}  // namespace
