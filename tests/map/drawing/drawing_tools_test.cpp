// The drawing tools and the attribute dialogs, played headless in the
// graphics window and the dialogs.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "ui/map/drawing/drawing_dialogs.h"
#include "ui/map/drawing/drawing_order.h"
#include "ui/map/drawing/drawing_plane.h"
#include "ui/map/drawing/drawing_tools.h"
#include "platform/gdi/gdi.h"
#include "platform/window/input.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

using namespace zuvtest;

namespace {

using Step = std::function<bool()>;

HWND graphics() { return tkGetWindowHandle(0); }

// The plan view with one world unit a pixel and y up; points at depth 5.
void planView(int width, int height) {
    // Angles, magnification and window are stored first, because the calls between and after them
    // derive the flags, the mapping and the matrix from these values.
    vwView.theta = 0;
    vwView.alpha = 90;
    vwView.zMagnification = 1;
    vwDeriveViewFlags();
    // As many units as the canvas has pixels. Pixel x equals world x, and pixel y becomes height -
    // y, since world y runs up.
    vwView.viewWindow = {0, double(width), 0, double(height)};
    vwSetUpViewMapping();
    vwBuildViewMatrix();
    // A fixed depth gives every point made by a tool z 5. With the automatic depth it would depend
    // on the objects present.
    mwDrawingDepth = 5;
}

// Runs the body in the toolkit with window 0 and the plan view.
void inGraphicsWindow(const std::function<void(int, int)>& body) {
    // Sets up the window, runs the body and puts the globals back. The order counts: the canvas is
    // selected and measured before the view is built from its size, and the view matrices exist
    // only while the body runs.
    useHeadless();
    ASSERT_TRUE(platform::gdiSetDisplayDepth(32));
    gnSetMessagePresenter([](int, const char*) {});
    runInToolkit([&body] {
        ASSERT_TRUE(vwAllocViewMatrices());
        drSelectCanvas(0, -1);
        int width = 0, height = 0;
        drGetWindowCanvasSize(&width, &height, 0, -1);
        planView(width, height);
        body(width, height);
        vwFreeViewMatrices();
    });
    gnSetMessagePresenter(nullptr);
    // planView fixed the depth at 5, and that would otherwise carry over into later tests.
    mwDrawingDepth = mwAutomaticDepth;
}

Step move(int x, int y) {
    // Making a step injects nothing. The input happens when IdleScript runs the step, by which
    // time the tool is in its own loop waiting for it.
    return [=] { return injectMove(graphics(), x, y); };
}
Step clickStep(int x, int y) {
    // The move comes first so that the pointer is already at the pixel when the button goes down.
    // A failed injection ends the step with false.
    return [=] { return injectMove(graphics(), x, y) && injectButton(graphics(), x, y, kLeft, true) &&
                        injectButton(graphics(), x, y, kLeft, false); };
}
Step doubleClickStep(int x, int y) {
    return [=] {
        injectMove(graphics(), x, y);
        // Two presses on one pixel with no pause between them, which makes them a double click.
        for (int i = 0; i < 2; ++i) {
            injectButton(graphics(), x, y, kLeft, true);
            injectButton(graphics(), x, y, kLeft, false);
        }
        return true;
    };
}
// Long enough that the next press is not the second half of a double click.
Step pause() {
    return [] {
        // Longer than the 500 milliseconds Windows allows by default between the presses of a
        // double click.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        return true;
    };
}
Step keyStep(UINT vk) {
    return [=] {
        // Down and up together, so the key isn't still held when the next step runs.
        platform::wmInputKey(vk, true);
        platform::wmInputKey(vk, false);
        return true;
    };
}
// Press and release are separate steps, so that moves can be placed between them while Shift is
// held.
Step shiftStep(bool down) {
    return [=] {
        platform::wmInputKey(VK_SHIFT, down);
        return true;
    };
}

struct Px {
    int x, y;
};

// The chain's points as pixels, chain order (last point entered first).
std::vector<std::pair<int, int>> chainPixels(const MapLine* l) {
    std::vector<std::pair<int, int>> out;
    for (const MapLineVertex* v = l->vertices; v; v = v->next) {
        double sx, sy;
        vwWorldToScreen(v->x, v->y, v->z, &sx, &sy);
        // Rounded and not truncated: a projection that comes out a hair below 200 still has to
        // count as pixel 200.
        out.emplace_back(int(std::lround(sx)), int(std::lround(sy)));
        // Checked along the way, so each test that compares pixels also proves that the points lie
        // on the drawing plane.
        EXPECT_EQ(v->z, 5);
    }
    return out;
}

struct LineCase {
    const char* name;
    std::vector<Step> steps;
    // Newest point first, so the starting point (100, 100) stands at the end.
    std::vector<std::pair<int, int>> chain;  // empty: no line added
};

TEST(DrawingTools, TheLineToolTakesClicksBackspaceShiftDragsAndEndsOrAborts) {
    inGraphicsWindow([](int, int) {
        // The tool starts with (100, 100). A second click on the same pixel adds no point, and
        // Backspace takes back the last one. A drag with Shift moves the whole line: from (200,
        // 100) to (230, 130) is 30 each way, so the start ends at (130, 130). Escape, or Backspace
        // with only the first point left, gives up the line.
        const LineCase cases[] = {
            {"clicks", {clickStep(200, 100), doubleClickStep(200, 200)}, {{200, 200}, {200, 100}, {100, 100}}},
            {"repeated pixel", {clickStep(200, 100), pause(), clickStep(200, 100), doubleClickStep(300, 100)},
             {{300, 100}, {200, 100}, {100, 100}}},
            {"backspace", {clickStep(200, 100), clickStep(300, 100), keyStep(VK_BACK), doubleClickStep(300, 300)},
             {{300, 300}, {200, 100}, {100, 100}}},
            {"shift drag",
             {clickStep(200, 100), shiftStep(true), move(210, 110), move(230, 130), shiftStep(false),
              doubleClickStep(230, 130)},
             {{230, 130}, {130, 130}}},
            {"double click at once", {doubleClickStep(100, 100)}, {{100, 100}}},
            {"escape", {clickStep(200, 100), keyStep(VK_ESCAPE)}, {}},
            {"backspace on the first point", {move(150, 150), keyStep(VK_BACK)}, {}},
        };
        for (const LineCase& c : cases) {
            mwFreeMapLines();
            {
                // The script must be in place before the tool starts, as mwAddMapLine runs its own
                // loop and returns when the last step ends or aborts the line.
                IdleScript script(c.steps);
                mwAddMapLine(100, 100);
            }
            if (c.chain.empty()) {
                // An aborted line must leave nothing in the list, not even an empty line.
                EXPECT_EQ(mwLineList, nullptr) << c.name;
                continue;
            }
            ASSERT_NE(mwLineList, nullptr) << c.name;
            EXPECT_EQ(mwLineList->vertexCount, int(c.chain.size())) << c.name;
            EXPECT_EQ(chainPixels(mwLineList), c.chain) << c.name;
        }
        mwFreeMapLines();
    });
}

TEST(DrawingTools, TheLastPointTheBufferHoldsClosesTheLine) {
    inGraphicsWindow([](int, int) {
        // 1000 points at most: the 999th click adds the copy of the first.
        std::vector<Step> steps;
        steps.push_back([] {
            for (int i = 1; i < 1000; ++i) {
                // Far enough apart that no two presses make a double click.
                const int x = 20 + i % 45 * 20, y = 20 + i / 45 * 30;
                injectMove(graphics(), x, y);
                injectButton(graphics(), x, y, kLeft, true);
                injectButton(graphics(), x, y, kLeft, false);
            }
            return true;
        });
        IdleScript script(steps);
        int count = 0;
        // Calls the inner function to look at the chain and its count directly. It adds nothing to
        // the line list; that is done by hand below.
        MapLineVertex* chain = mwiCreateMapLine(mwMaxLinePoints, &count, 20, 20);
        ASSERT_NE(chain, nullptr);
        EXPECT_EQ(count, 1000);
        // The new line takes over the chain. Once it's inserted, mwFreeMapLines at the end
        // releases both.
        MapLine* line = new MapLine;
        line->vertices = chain;
        line->vertexCount = count;
        mwInsertMapLine(line);
        const auto pixels = chainPixels(line);
        // The chain holds the newest point first, so the front is the closing copy and the back is
        // the starting point.
        EXPECT_EQ(pixels.front(), pixels.back());
        EXPECT_EQ(pixels.back(), std::make_pair(20, 20));
        mwFreeMapLines();
    });
}

TEST(DrawingTools, RectanglesAndOvalsComeFromTheDraggedFrameWhicheverWayItRuns) {
    inGraphicsWindow([](int, int) {
        // 999 is the pattern of a shape without fill.
        mwDefaultShape.fillPattern = 999;
        // The first two drags span the same frame in opposite directions and must give the same
        // corners. The third uses the other tool and makes an oval.
        const struct {
            Px from, to;
            int tool;
        } drags[] = {{{300, 250}, {100, 50}, 70}, {{100, 50}, {300, 250}, 70}, {{120, 60}, {220, 160}, 71}};
        std::vector<MapShape> made;
        for (const auto& d : drags) {
            // The press comes before the tool is called, because the tool follows a button that is
            // already held. The release in the script ends its loop.
            injectMove(graphics(), d.from.x, d.from.y);
            injectButton(graphics(), d.from.x, d.from.y, kLeft, true);
            std::vector<Step> steps;
            // Four moves, each a quarter of the way. From (300, 250) to (100, 50) they pass (250,
            // 200), (200, 150) and (150, 100).
            for (int i = 1; i <= 4; ++i)
                steps.push_back(move(d.from.x + (d.to.x - d.from.x) * i / 4, d.from.y + (d.to.y - d.from.y) * i / 4));
            steps.push_back([d] { return injectButton(graphics(), d.to.x, d.to.y, kLeft, false); });
            IdleScript script(steps);
            mwAddMapShape(d.from.x, d.from.y, d.tool);
            ASSERT_NE(mwShapeList, nullptr);
            // Copied by value, as the next drag puts another shape at the head of the list.
            made.push_back(*mwShapeList);
        }
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(made[0].corners[k].x, made[1].corners[k].x) << k;
            EXPECT_EQ(made[0].corners[k].y, made[1].corners[k].y) << k;
        }
        // Corner 1 is the top left, 3 the bottom right; all at the depth.
        EXPECT_EQ(made[0].corners[0].x, 100);
        EXPECT_EQ(made[0].corners[2].x, 300);
        // World y runs up, so the top corner has the larger value although its pixel row is
        // smaller.
        EXPECT_GT(made[0].corners[0].y, made[0].corners[2].y);
        EXPECT_EQ(made[0].corners[1].z, 5);
        EXPECT_EQ(made[0].line.kind, laRectangle);
        EXPECT_EQ(made[2].line.kind, laOval);
        // A shape keeps the view angles it was drawn in, here those of the plan view.
        EXPECT_EQ(mwShapeList->theta, 0);
        EXPECT_EQ(mwShapeList->alpha, 90);
        mwFreeMapShapes();
    });
}

// Press at `from`, then the moves and the release as steps of the
// program's own drag loop.
void dragWith(Px from, std::vector<Px> moves, const std::function<void()>& run) {
    // The button goes down before the call under test, which expects to find the drag already
    // begun.
    injectMove(graphics(), from.x, from.y);
    injectButton(graphics(), from.x, from.y, kLeft, true);
    std::vector<Step> steps;
    for (Px m : moves) steps.push_back(move(m.x, m.y));
    // Released where the last move ended. Without moves it's released at the starting point, a
    // press without a drag.
    const Px last = moves.empty() ? from : moves.back();
    steps.push_back([last] { return injectButton(graphics(), last.x, last.y, kLeft, false); });
    IdleScript script(steps);
    run();
}

TEST(DrawingTools, HandlesReshapeAShapeAndAnEdgeDraggedPastItsOppositeFlipsOver) {
    inGraphicsWindow([](int, int height) {
        // Corners at pixels (100, 100), (100, 200), (300, 200), (300, 100).
        auto fresh = [height] {
            // Each drag starts from the same frame, so an earlier result can't influence the next
            // one. World y is height minus the pixel row, as y runs up.
            mwFreeMapShapes();
            return addShape(1, {100, double(height - 100), 5}, {100, double(height - 200), 5},
                            {300, double(height - 200), 5}, {300, double(height - 100), 5});
        };
        // Gives the corners in stored order, so the comparisons also catch corners that have
        // changed places and not only a wrong frame.
        auto pixels = [](const MapShape* s) {
            std::vector<std::pair<int, int>> out;
            for (const MapPoint3& c : s->corners) {
                double x, y;
                vwWorldToScreen(c.x, c.y, c.z, &x, &y);
                out.emplace_back(int(std::lround(x)), int(std::lround(y)));
            }
            return out;
        };
        using V = std::vector<std::pair<int, int>>;
        // The left edge dragged past the right edge: the frame runs from the
        // right edge to the released point.
        MapShape* s = fresh();
        // The right edge at 300 stays, and the left one is released at 400, so the frame becomes
        // 300 to 400. The corners are put in order again, with corner 1 at the top left. Moving
        // from row 150 to 170 changes nothing, since this edge moves only sideways.
        dragWith({100, 150}, {{200, 150}, {350, 160}, {400, 170}},
                 [s, height] { mwResizeShapeByEdge(100, height - 150, 5, s); });
        EXPECT_EQ(pixels(s), (V{{300, 100}, {300, 200}, {400, 200}, {400, 100}}));
        // The bottom edge moves down.
        s = fresh();
        // The bottom edge goes from row 200 to 260. The 10 pixels sideways are ignored.
        dragWith({200, 200}, {{200, 240}, {210, 260}}, [s, height] { mwResizeShapeByEdge(200, height - 200, 5, s); });
        EXPECT_EQ(pixels(s), (V{{100, 100}, {100, 260}, {300, 260}, {300, 100}}));
        // Corner 3 dragged with the square kept: the smaller side wins.
        s = fresh();
        // Corner 1 at (100, 100) stays. The release at (380, 230) gives sides of 280 and 130; the
        // square takes 130, so corner 3 lands on (230, 230) and not under the pointer.
        dragWith({300, 200}, {{350, 260}, {380, 230}},
                 [s, height] { mwResizeShapeByCorner(300, height - 200, 5, s, 1); });
        EXPECT_EQ(pixels(s), (V{{100, 100}, {100, 230}, {230, 230}, {230, 100}}));
        // Corner 1 dragged freely.
        s = fresh();
        // The opposite corner at (300, 200) stays, and the two neighbours follow so that the frame
        // remains a rectangle.
        dragWith({100, 100}, {{50, 60}}, [s, height] { mwResizeShapeByCorner(100, height - 100, 5, s, 0); });
        EXPECT_EQ(pixels(s), (V{{50, 60}, {50, 200}, {300, 200}, {300, 60}}));
        mwFreeMapShapes();
    });
}

TEST(DrawingTools, TheTextToolAddsTheTextAfterOkAndNothingAfterCancel) {
    inGraphicsWindow([](int, int) {
        // A known template string. The check at the end shows that neither OK nor Cancel wrote the
        // typed words into the template.
        mwSetTextString(&mwDefaultText, "text");
        {
            IdleScript script({whenShown(224, [] {
                // Item 7 is the edit field, item 1 is OK and item 2, used further down, is Cancel.
                typeInto(224, 7, "Well 12");
                clickItem(224, 1);
            })});
            mwAddMapText(150, 120);
        }
        ASSERT_NE(mwTextList, nullptr);
        EXPECT_STREQ(mwTextList->string, "Well 12");
        // The dialog works on the new text, but the text mustn't stay selected, or the next
        // command would act on it.
        EXPECT_EQ(mwTextList->selected, 0);
        EXPECT_EQ(mwTextList->z, 5);
        MapText* first = mwTextList;
        {
            IdleScript script({whenShown(224, [] {
                typeInto(224, 7, "gone");
                clickItem(224, 2);
            })});
            mwAddMapText(10, 10);
        }
        // After Cancel the head is the earlier text with nothing behind it, so the new one was
        // neither added in front nor appended.
        EXPECT_EQ(mwTextList, first);
        EXPECT_EQ(first->next, nullptr);
        EXPECT_STREQ(mwDefaultText.string, "text");
        mwFreeMapTexts();
    });
}

TEST(DrawingDialogs, TheLineDialogEditsTheTemplateOrEverySelectedLine) {
    inGraphicsWindow([](int, int) {
        // With nothing selected the dialog writes to the template, which is global, so it's
        // restored at the end.
        const MapLine savedTemplate = mwDefaultLine;
        // Nothing selected: the template.
        {
            IdleScript script({whenShown(213, [] {
                typeInto(213, 5, "3");
                // The radio group runs from item 13 to 16, in the order of the arrow types: item
                // 16 gives 16 - 13 = 3, a head at both ends.
                chooseRadio(213, 13, 16, 16);
                clickItem(213, 1);
            })});
            mwLineAttributesDialog();
        }
        EXPECT_EQ(mwDefaultLine.line.width, 3);
        EXPECT_EQ(mwDefaultLine.arrowType, 3);
        // Widths beyond the limits are held at them.
        {
            IdleScript script({whenShown(213, [] {
                typeInto(213, 5, "5000000");
                clickItem(213, 1);
            })});
            mwLineAttributesDialog();
        }
        // The typed 5000000 is neither refused nor ignored; the upper limit is stored instead.
        EXPECT_EQ(mwDefaultLine.line.width, 1000000);
        // Two selected lines take what the dialog set; Cancel changes nothing.
        MapLine* a = addLine({{0, 0, 0}, {1, 0, 0}});
        MapLine* b = addLine({{0, 0, 0}, {1, 0, 0}});
        a->selected = b->selected = 1;
        {
            IdleScript script({whenShown(213, [] {
                typeInto(213, 5, "7");
                clickSwatch(213, 3, 9);
                clickItem(213, 2);
            })});
            mwLineAttributesDialog();
        }
        // Still the values the lines were created with, although the dialog had already taken in
        // the new ones when Cancel was pressed.
        EXPECT_EQ(a->line.width, 1);
        EXPECT_EQ(b->line.colour, 1);
        {
            IdleScript script({whenShown(213, [] {
                typeInto(213, 5, "7");
                clickSwatch(213, 3, 9);
                clickItem(213, 1);
            })});
            mwLineAttributesDialog();
        }
        // Both lines must take the values; changing the first selected one alone would fail here.
        for (MapLine* l : {a, b}) {
            EXPECT_EQ(l->line.width, 7);
            EXPECT_EQ(l->line.colour, 9);
        }
        mwFreeMapLines();
        mwDefaultLine = savedTemplate;
    });
}

TEST(DrawingDialogs, NoFillThenFillBringsBackThePatternChosenLast) {
    inGraphicsWindow([](int, int) {
        MapShape* s = addShape(1, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0});
        s->selected = 1;
        s->fillPattern = 4;
        {
            IdleScript script({whenShown(214, [] {
                // Item 18 is fill and item 19 is no fill. Going to no fill and back must return
                // pattern 4, so the dialog has to remember it while 999 is in effect.
                chooseRadio(214, 18, 19, 19);
                chooseRadio(214, 18, 19, 18);
                clickItem(214, 1);
            })});
            mwRectangleOvalAttributesDialog();
        }
        EXPECT_EQ(s->fillPattern, 4);
        {
            IdleScript script({whenShown(214, [] {
                chooseRadio(214, 18, 19, 19);
                clickItem(214, 1);
            })});
            mwRectangleOvalAttributesDialog();
        }
        // OK with no fill chosen stores 999 in the shape itself, replacing the 4.
        EXPECT_EQ(s->fillPattern, 999);
        {
            IdleScript script({whenShown(214, [] {
                // Choosing fill and then cancelling must not reach the shape, which stays without
                // fill.
                chooseRadio(214, 18, 19, 18);
                clickItem(214, 2);
            })});
            mwRectangleOvalAttributesDialog();
        }
        EXPECT_EQ(s->fillPattern, 999);
        mwFreeMapShapes();
    });
}

TEST(DrawingDialogs, TwoTextsWithDifferentStringsKeepThemWhenTheEditIsLeftAlone) {
    inGraphicsWindow([](int, int) {
        MapText* a = addText("north", {0, 0, 0});
        MapText* b = addText("south", {10, 0, 0});
        a->selected = b->selected = 1;
        {
            IdleScript script({whenShown(224, [] {
                // Changes the colour and the filled box but doesn't touch the edit field. One
                // field can't show two different strings, so an untouched one must not be written
                // back to either text.
                clickSwatch(224, 3, 6);
                toggleCheck(224, 10);
                clickItem(224, 1);
            })});
            // Starts as 1, so the check after the call proves that OK clears it.
            BYTE cancelled = 1;
            mwMapTextAttributesDialog(&cancelled);
            EXPECT_EQ(cancelled, 0);
        }
        EXPECT_STREQ(a->string, "north");
        EXPECT_STREQ(b->string, "south");
        for (MapText* t : {a, b}) {
            EXPECT_EQ(t->line.colour, 6);
            EXPECT_EQ(t->filled, 1);
        }
        // The chosen attributes also go into the template, so the next new text would have them.
        // The two fields are therefore set back by hand below.
        EXPECT_EQ(mwDefaultText.line.colour, 6);
        mwDefaultText.line.colour = 1;
        mwDefaultText.filled = 0;
        mwFreeMapTexts();
    });
}

TEST(DrawingDialogs, DepthAndDisplayOptionDialogs) {
    inGraphicsWindow([](int, int) {
        // The automatic depth makes the dialog open with its number field, item 7, disabled.
        // Choosing item 6 enables it.
        mwDrawingDepth = mwAutomaticDepth;
        {
            IdleScript script({whenShown(215,
                                         [] {
                                             EXPECT_FALSE(enabled(dialogItem(215, 7)));
                                             chooseRadio(215, 5, 6, 6);
                                         }),
                               whenShown(215, [] {
                                   EXPECT_TRUE(enabled(dialogItem(215, 7)));
                                   typeInto(215, 7, "12.5");
                                   clickItem(215, 1);
                               })});
            mwDrawingDepthDialog();
        }
        EXPECT_EQ(mwDrawingDepth, 12.5);
        {
            IdleScript script({whenShown(215, [] {
                // The dialog now opens with 12.5 set, so the field can be typed into at once. The
                // number -999 stands for the automatic depth and is stored as such, not as a plane
                // at that height.
                typeInto(215, 7, "-999");
                clickItem(215, 1);
            })});
            mwDrawingDepthDialog();
        }
        EXPECT_EQ(mwDrawingDepth, mwAutomaticDepth);

        mwShowLines = 1;
        {
            IdleScript script({whenShown(251, [] {
                // Item 4 switches the display of lines. With Cancel the function returns false and
                // the flag keeps its value.
                toggleCheck(251, 4);
                clickItem(251, 2);
            })});
            EXPECT_FALSE(mwDisplayOptionsDialog());
        }
        EXPECT_EQ(mwShowLines, 1);
        {
            IdleScript script({whenShown(251, [] {
                toggleCheck(251, 4);
                clickItem(251, 1);
            })});
            EXPECT_TRUE(mwDisplayOptionsDialog());
        }
        EXPECT_EQ(mwShowLines, 0);
        // The flag is global; left at 0 it would hide the lines in every later test.
        mwShowLines = 1;
    });
}

}  // namespace
