// The XY Series Editor driven headless from a caller: what Cancel and OK
// hand back, renaming, the greyed rows of values-only series, the refused
// x values, delta columns, keyboard scrolling, dragging a step, and series
// files written and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "../../files/file_dialog_step.h"
#include "data/files/xy_series_file.h"
#include "platform/controls/controls.h"
#include "platform/window/input.h"
#include "ui/series/editor/xy_editor.h"
#include "ui/series/editor/xy_editor_internal.h"
#include "data/series/xy/xy_series.h"
#include "ui/series/xyplot/xy_plot.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"

namespace {

using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

// The editor's window id. Steps name a control by this id plus an item id; 1 is OK and 2 is
// Cancel, and the dialog call returns that same number.
constexpr int kDialog = 57;

// The editor leaves its display precision and tool behind for the next
// opening and the card writer: each test puts them back.
struct EditorGlobals {
    // The values are read when the guard is constructed, so it has to be declared before a test
    // sets xyEditTool or opens the dialog. Declared first, it is also destroyed last, after the
    // Caller has freed its list.
    int x = xyXDecimalPlaces, y = xyYDecimalPlaces, tool = xyEditTool;
    ~EditorGlobals() { xyXDecimalPlaces = x, xyYDecimalPlaces = y, xyEditTool = tool; }
};

// Stands in for the code that opens the editor. It owns the list and frees it on destruction, so
// series pointers from add() are good only while the Caller lives. current is passed by address:
// the dialog may point it at another series or set it to null.
struct Caller {
    TimeSeriesList* list;
    TimeSeries* current = nullptr;
    explicit Caller(int kind = 1) : list(xyNewTimeSeriesList(kind, 500)) {}
    ~Caller() { xyFreeTimeSeriesList(list); }
    // The point count comes from x alone, so y must hold at least as many values. The list is
    // sorted after each addition, which is why names() can differ from the order of the calls:
    // "well" then "river" gives river, well. The returned pointer still refers to the same series
    // after the sort.
    TimeSeries* add(const std::string& name, std::vector<double> x, std::vector<double> y, int xDelta = 0) {
        TimeSeries* s = xyAddTimeSeries(list, x.data(), y.data(), static_cast<int>(x.size()), name.c_str(), xDelta,
                                        0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 4, 4);
        xySortTimeSeriesList(list);
        return s;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (TimeSeries* s = list->head; s; s = s->next) out.push_back(s->name);
        return out;
    }
    // Opens the dialog and blocks until a step closes it, so the last step has to click OK or
    // Cancel. A step returns false while the state it waits for has not come, and true once it has
    // done its work. The result stays -1 if the dialog call is not reached.
    int run(int count = 500, bool valuesOnly = false, bool step = false, std::vector<std::function<bool()>> steps = {},
            bool hoursAndMinutes = false) {
        int result = -1;
        zuvtest::runInToolkit([&] {
            // The script has to exist before the next call, which does not return until the dialog
            // closes; the steps are what press its buttons meanwhile.
            zuvtest::IdleScript script(std::move(steps));
            result = xyXYSeriesEditorDialog(list, &current, count, valuesOnly, hoursAndMinutes, "Time", "Stage", step);
            // Catches a dialog that closed early: with steps left over, the checks inside them
            // would not have run and the test could pass without them.
            EXPECT_TRUE(script.finished());
        });
        return result;
    }
};

// Copies the first count entries of one column. Inside the dialog a series can have more slots
// than points, so tests that look at open slots read xyEditor.current directly instead.
std::vector<double> values(const TimeSeries* s, bool x) {
    return std::vector<double>(x ? s->x : s->y, (x ? s->x : s->y) + s->count);
}

bool enabled(int id) { return zuvtest::enabled(zuvtest::dialogItem(kDialog, id)); }

// Makes a step that clicks without waiting and reports itself done. The id is captured by value
// because the step runs after this function has returned. Where a click depends on focus or on an
// earlier result, the tests write a step that checks for it first.
std::function<bool()> click(int id) {
    return [id] {
        clickItem(kDialog, id);
        return true;
    };
}

TEST(XyEditor, CancelWithoutAChangeAsksNothingAndChangesNothing) {
    EditorGlobals globals;
    Caller c;
    c.add("well", {0, 1, 2}, {5, 6, 7});
    c.current = c.add("river", {0, 10}, {1, 2});
    TimeSeries* const before = c.current;
    zuvtest::MessageLog log;
    EXPECT_EQ(c.run(500, false, false, {whenShown(kDialog, [] {}), click(2)}), 2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(c.current, before);
    EXPECT_EQ(c.names(), (std::vector<std::string>{"river", "well"}));
    EXPECT_EQ(values(c.list->head->next, false), (std::vector<double>{5, 6, 7}));
    // A delete mark left behind would make a later xyDeleteMarkedTimeSeries drop a series the user
    // kept by cancelling, and a copy pointer left behind would still refer to the closed session.
    for (TimeSeries* s = c.list->head; s; s = s->next) {
        EXPECT_EQ(s->copy, nullptr);
        EXPECT_EQ(s->deleteMark, 0);
    }
}

TEST(XyEditor, OkWithEverySeriesDeletedHandsBackNoneAndMarksAll) {
    EditorGlobals globals;
    Caller c;
    c.add("a", {0, 1}, {1, 1});
    c.current = c.add("b", {0, 1}, {2, 2});
    // Deleting asks for confirmation in dialog 17, so each click on 67 is paired with a step that
    // waits for that window and clicks its item 1. Two series need two such pairs.
    const auto answerOk = whenShown(17, [] { clickItem(17, 1); });
    EXPECT_EQ(c.run(500, false, false,
                    {whenShown(kDialog, [] { clickItem(kDialog, 67); }), answerOk, click(67),
                     whenShown(17, [] { clickItem(17, 1); }),
                     [] {
                         // Returning false here waits until the second deletion has gone through.
                         // Clicking OK sooner could close the dialog while one series is still
                         // there.
                         if (enabled(67)) return false;  // the empty state greys Delete
                         EXPECT_TRUE(enabled(66));
                         EXPECT_TRUE(enabled(68));
                         clickItem(kDialog, 1);
                         return true;
                     }}),
              1);
    EXPECT_EQ(c.current, nullptr);
    EXPECT_EQ(c.list->current, nullptr);
    // Both series are still in the list at this point: OK only sets their marks. Removing them is
    // the caller's part, done by xyDeleteMarkedTimeSeries, after which the head is null.
    for (TimeSeries* s = c.list->head; s; s = s->next) EXPECT_EQ(s->deleteMark, 1) << s->name;
    xyDeleteMarkedTimeSeries(c.list);
    EXPECT_EQ(c.list->head, nullptr);
}

TEST(XyEditor, ARenamedSeriesMovesToItsSortedPlaceAndStaysCurrent) {
    EditorGlobals globals;
    Caller c;
    c.add("b", {0, 1}, {1, 1});
    c.current = c.add("c", {0, 1}, {2, 2});
    std::vector<std::string> shown;
    int selection = -1;
    EXPECT_EQ(c.run(500, false, false,
                    {whenShown(kDialog, [] { typeInto(kDialog, 5, "a zone"); }), click(75),
                     [&] {
                         // Rows and selection are read before OK, so this checks that the open
                         // list box is reordered too, not just the list handed back. "c" stood at
                         // index 1 after "b"; as "a zone" it sorts first, and the selection has to
                         // follow it to 0.
                         shown = zuvtest::listRows(kDialog, 65);
                         tkGetSelection(kDialog, 65, &selection);
                         clickItem(kDialog, 1);
                         return true;
                     }}),
              1);
    EXPECT_EQ(shown, (std::vector<std::string>{"a zone", "b"}));
    EXPECT_EQ(selection, 0);
    ASSERT_NE(c.current, nullptr);
    EXPECT_STREQ(c.current->name, "a zone");
    EXPECT_EQ(c.list->head, c.current);
    EXPECT_EQ(c.names(), (std::vector<std::string>{"a zone", "b"}));
}

TEST(XyEditor, ValuesOnlyRowsPastTheCountAreGreyed) {
    for (bool step : {false, true}) {
        SCOPED_TRACE(step ? "with steps" : "without steps");
        EditorGlobals globals;
        Caller c(2);
        c.current = c.add("stage", {0, 1, 2, 3, 4}, {1, 2, 3, 4, 5});
        std::vector<bool> rows;
        c.run(5, true, step, {whenShown(kDialog, [&] {
                                  // All twelve rows of the table are sampled while the dialog is
                                  // up, since its controls are gone once Cancel has closed it.
                                  for (int r = 0; r < 12; ++r) rows.push_back(enabled(xyRowY(r)));
                                  EXPECT_FALSE(zuvtest::visible(zuvtest::dialogItem(kDialog, xyRowX(0))));
                                  EXPECT_FALSE(enabled(74));  // no Insert for fixed x
                              }),
                              click(2)});
        // With steps the last value gets no open row: a count of 5 opens rows 1 to 4, and without
        // steps rows 1 to 5.
        const int open = step ? 4 : 5;
        // Stops the test before the loop below indexes rows, which would be empty if the step had
        // not run.
        ASSERT_EQ(rows.size(), 12u);
        for (int r = 0; r < 12; ++r) EXPECT_EQ(rows[r], r < open) << "row " << r + 1;
    }
}

TEST(XyEditor, AnXBelowThePreviousRowIsRefusedWithTheLessThanText) {
    EditorGlobals globals;
    Caller c;
    c.current = c.add("s", {1, 4, 6}, {1, 2, 3});
    zuvtest::MessageLog log;
    std::vector<std::string> afterField, afterTable;
    EXPECT_EQ(c.run(500, false, false,
                    {whenShown(kDialog, [] { typeInto(kDialog, xyRowX(2), "3"); }), click(44),
                     [&] {
                         afterField = log.texts();
                         // Cleared so that afterTable holds only what the second attempt reports.
                         // The two refusals differ by one character: the field's message ends in a
                         // full stop, the table's does not.
                         log.clear();
                         // A refused entry is rolled back in both places: the field shows the old
                         // 6 again and the stored x is untouched. The 3 is refused because row 2
                         // holds 4.
                         EXPECT_EQ(zuvtest::text(zuvtest::dialogItem(kDialog, xyRowX(2))), "6.0000");
                         EXPECT_EQ(xyEditor.current->x[2], 6.0);
                         // Changed without the field's own commit: the whole table refuses it.
                         xyEditor.focused = -1;
                         SetWindowTextA(zuvtest::dialogItem(kDialog, xyRowX(2)), "3");
                         clickItem(kDialog, 44);
                         return true;
                     },
                     [&] {
                         afterTable = log.texts();
                         // 4 equals the x of the row above, and OK takes it: only a smaller x is
                         // refused, so {1, 4, 4} comes back.
                         SetWindowTextA(zuvtest::dialogItem(kDialog, xyRowX(2)), "4");
                         clickItem(kDialog, 1);
                         return true;
                     }}),
              1);
    EXPECT_EQ(afterField, std::vector<std::string>{"Error: X values must always increase (3.0000 is less than 4.0000)."});
    EXPECT_EQ(afterTable, std::vector<std::string>{"Error: X values must always increase (3.0000 is less than 4.0000)"});
    EXPECT_EQ(values(c.current, true), (std::vector<double>{1, 4, 4}));
}

TEST(XyEditor, ADeltaColumnIsEditedAsRunningSumsAndHandedBackAsDeltas) {
    EditorGlobals globals;
    Caller c;
    // The final 1 marks x as a delta column. The stored steps 1, 1, 1 stand for the positions 1,
    // 2, 3.
    c.current = c.add("d", {1, 1, 1}, {5, 5, 5}, 1);
    std::vector<double> inside;
    std::string shownThird;
    EXPECT_EQ(c.run(500, false, false,
                    {whenShown(kDialog, [] { typeInto(kDialog, xyRowX(0), "2"); }),
                     [] {
                         typeInto(kDialog, xyRowX(1), "2");
                         return true;
                     },
                     [] {
                         typeInto(kDialog, xyRowX(2), "2");
                         return true;
                     },
                     click(44),
                     [&] {
                         // The working series holds running sums while the fields show steps:
                         // three typed 2s become 2, 2 + 2 = 4 and 4 + 2 = 6, yet the third field
                         // still reads "2". OK turns them back into 2, 4 - 2 and 6 - 4.
                         inside.assign(xyEditor.current->x, xyEditor.current->x + 3);
                         shownThird = zuvtest::text(zuvtest::dialogItem(kDialog, xyRowX(2)));
                         clickItem(kDialog, 1);
                         return true;
                     }}),
              1);
    EXPECT_EQ(inside, (std::vector<double>{2, 4, 6}));
    EXPECT_EQ(shownThird, "2");
    EXPECT_EQ(values(c.current, true), (std::vector<double>{2, 2, 2}));
}

TEST(XyEditor, TabPastTheLastRowAppendsASlotAndShiftTabScrollsBack) {
    EditorGlobals globals;
    Caller c;
    std::vector<double> x, y;
    // Twelve points fill the twelve visible rows exactly, so there is nothing to scroll until one
    // more slot is added.
    for (int i = 0; i < 12; ++i) x.push_back(i), y.push_back(i * i);
    c.current = c.add("twelve", x, y);
    bool scrollBefore = true, scrollAfter = false;
    int capacity = 0, offset = -1;
    EXPECT_EQ(c.run(500, false, false,
                    {whenShown(kDialog,
                               [&] {
                                   scrollBefore = enabled(43);
                                   SetFocus(zuvtest::dialogItem(kDialog, 42));
                               }),
                     [] {
                         // The key is sent only once the editor itself has recorded the focus
                         // change, because Tab acts from the field the editor believes is current.
                         if (xyEditor.focused != 42) return false;
                         platform::wmInputKey(VK_TAB, true);
                         platform::wmInputKey(VK_TAB, false);
                         return true;
                     },
                     [&] {
                         // The table has scrolled and the focus is on x of row 12.
                         if (xyEditor.current->capacity != 13 || xyEditor.focused != 41) return false;
                         capacity = xyEditor.current->capacity;
                         offset = xyEditor.offset;
                         scrollAfter = enabled(43);
                         // The last visible row now shows slot 13: offset 1 plus row index 11,
                         // counted from 1. Row 12 of the table is therefore the new empty slot.
                         EXPECT_EQ(zuvtest::text(zuvtest::dialogItem(kDialog, xyRowLabel(11))), "13");
                         SetFocus(zuvtest::dialogItem(kDialog, xyRowX(0)));
                         return true;
                     },
                     [] {
                         if (xyEditor.focused != xyRowX(0)) return false;
                         // Shift is pressed before Tab and released after it within one step, so
                         // that later steps do not run with it held.
                         platform::wmInputKey(VK_SHIFT, true);
                         platform::wmInputKey(VK_TAB, true);
                         platform::wmInputKey(VK_TAB, false);
                         platform::wmInputKey(VK_SHIFT, false);
                         return true;
                     },
                     [&] {
                         // Shift-Tab before the first row scrolls back up.
                         if (xyEditor.offset != 0 || xyEditor.focused != xyRowY(0)) return false;
                         EXPECT_EQ(zuvtest::text(zuvtest::dialogItem(kDialog, xyRowLabel(0))), "1");
                         clickItem(kDialog, 1);
                         return true;
                     }}),
              1);
    EXPECT_FALSE(scrollBefore);
    EXPECT_TRUE(scrollAfter);
    EXPECT_EQ(capacity, 13);
    EXPECT_EQ(offset, 1);
    EXPECT_EQ(c.current->count, 12) << "the empty slot is compressed away on OK";
}

TEST(XyEditor, AStepPickedOnItsHeightAndDraggedFarChangesOnlyItsValue) {
    EditorGlobals globals;
    // Set after the guard has saved the old tool. Tool 0 picks and drags points; the new-point
    // test uses 1.
    xyEditTool = 0;
    Caller c(2);
    c.current = c.add("periods", {0, 10, 20, 30}, {1, 2, 3, 3});
    std::vector<double> x, y;
    POINT at{}, to{};
    HWND canvas = nullptr;
    EXPECT_EQ(c.run(4, true, true,
                    {whenShown(kDialog,
                               [&] {
                                   canvas = zuvtest::dialogItem(kDialog, 53);
                                   // Redrawn first so that the pixel positions converted below
                                   // belong to the plot as it is shown.
                                   xyiRedrawPlot();
                                   int x1, y1, x2, y2;
                                   xyiWorldToCanvas(xyEditor.current, 10, 2, &x1, &y1);
                                   xyiWorldToCanvas(xyEditor.current, 20, 2, &x2, &y2);
                                   // Three quarters along the step is nearer to the next point's x
                                   // than to this step's own start: with ends at pixels 100 and
                                   // 140 it is 130. The pick must still choose index 1, so the
                                   // whole height counts, not just the nearest point. The 2 pixels
                                   // test that a near miss is accepted.
                                   at = {x1 + (x2 - x1) * 3 / 4, y1 + 2};  // far from its left end
                                   // Canvas y grows downwards, so minus 30 raises the value. The 3
                                   // pixels sideways must have no effect, because x is fixed in a
                                   // values-only series.
                                   to = {at.x + 3, at.y - 30};
                                   zuvtest::injectMove(canvas, at.x, at.y);
                                   zuvtest::injectButton(canvas, at.x, at.y, 0, true);
                               }),
                     [&] {
                         // The move has to wait for the press to be handled; before that there is
                         // no picked point to drag.
                         if (xyEditor.selectedPoint != 1) return false;
                         zuvtest::injectMove(canvas, to.x, to.y);
                         return true;
                     },
                     [&] {
                         zuvtest::injectButton(canvas, to.x, to.y, 0, false);
                         return true;
                     },
                     [&] {
                         // The values are copied only after the release has ended the drag, so
                         // they are the final ones.
                         if (xyEditor.dragging) return false;
                         x.assign(xyEditor.current->x, xyEditor.current->x + 4);
                         y.assign(xyEditor.current->y, xyEditor.current->y + 4);
                         clickItem(kDialog, 1);
                         return true;
                     }}),
              1);
    EXPECT_EQ(x, (std::vector<double>{0, 10, 20, 30}));
    ASSERT_EQ(y.size(), 4u);
    EXPECT_EQ(y[0], 1.0);
    // The exact height depends on the plot's scale in pixels, so the check only asks for a clear
    // rise from 2. The neighbours are compared exactly, since they must not move.
    EXPECT_GT(y[1], 2.2);
    EXPECT_EQ(y[2], 3.0);
}

TEST(XyEditor, ExportedSeriesImportBackEqual) {
    EditorGlobals globals;
    zuvtest::ScratchDir dir;
    const std::string one = dir.file("one.xys"), all = dir.file("all.xys");
    Caller c;
    c.add("alpha", {0, 1.5, 3}, {2, 4, 8});
    c.current = c.add("beta", {0, 10}, {-1, 1});
    std::string proposed;
    EXPECT_EQ(c.run(500, false, false,
                    {whenShown(kDialog, [] { clickItem(kDialog, 69); }), filestest::answerFileDialog(one, nullptr, &proposed),
                     [] {
                         // With Shift held, 69 writes the whole list; without it, as in the first
                         // click, just the current series. Shift stays down until the file dialog
                         // has been answered and is let go in the next step, before the imports.
                         platform::wmInputKey(VK_SHIFT, true);
                         clickItem(kDialog, 69);
                         return true;
                     },
                     filestest::answerFileDialog(all),
                     [] {
                         platform::wmInputKey(VK_SHIFT, false);
                         return true;
                     }, click(68), filestest::answerFileDialog(all), click(68),
                     filestest::answerFileDialog(one), click(1)}),
              1);
    // The name offered for a single series is its own name plus the extension.
    EXPECT_EQ(proposed, "beta.xys");
    // The two series, each once more from the file of all and the current
    // one again from its own file.
    EXPECT_EQ(c.names(), (std::vector<std::string>{"alpha", "alpha", "beta", "beta", "beta"}));
    for (TimeSeries* s = c.list->head; s; s = s->next) {
        // Importing adds series even when the name is already taken, so names repeat and each copy
        // is checked by its name: two of alpha, three of beta.
        const bool alpha = std::strcmp(s->name, "alpha") == 0;
        const std::vector<double> x = alpha ? std::vector<double>{0, 1.5, 3} : std::vector<double>{0, 10};
        const std::vector<double> y = alpha ? std::vector<double>{2, 4, 8} : std::vector<double>{-1, 1};
        EXPECT_EQ(values(s, true), x);
        EXPECT_EQ(values(s, false), y);
    }
}

TEST(XyEditor, AValuesOnlyImportOfTheWrongLengthIsRefused) {
    EditorGlobals globals;
    zuvtest::ScratchDir dir;
    // Three data rows, where the editor is opened below for exactly five values.
    const std::string path = dir.write("three.xys", "XY2 1 3 0 0 0 0.0 three\n0 1\n1 2\n2 3\n");
    Caller c(2);
    c.current = c.add("five", {0, 1, 2, 3, 4}, {1, 1, 1, 1, 1});
    zuvtest::MessageLog log;
    EXPECT_EQ(c.run(5, true, false,
                    {whenShown(kDialog, [] { clickItem(kDialog, 68); }), filestest::answerFileDialog(path),
                     [] {
                         clickItem(kDialog, 1);
                         return true;
                     }}),
              1);
    // The 5 is the count passed to run() and the 3 is what the file holds. After the refusal the
    // dialog stays usable: OK still returns 1, and the list has gained nothing.
    EXPECT_EQ(log.texts(),
              std::vector<std::string>{"XY series not compatable. 5 data points required for series (This file contains 3)."});
    EXPECT_EQ(c.names(), std::vector<std::string>{"five"});
}

TEST(XyEditor, ThePictureOfTheDialog) {
    EditorGlobals globals;
    Caller c;
    c.add("inflow", {0, 2, 5, 9}, {3, 1, 4, 1});
    c.current = c.add("head", {0, 1, 2, 3, 4, 5, 6}, {10, 12, 11, 15, 14, 16, 13});
    std::string png;
    // The window must be captured from inside a step, while it exists. The test asks only that a
    // picture was produced; it does not compare its pixels.
    c.run(500, false, false, {whenShown(kDialog, [&] { png = zuvtest::savePng(tkGetWindowHandle(kDialog), "xy-series-editor"); }),
                              click(2)});
    EXPECT_FALSE(png.empty());
}

TEST(XyEditor, LongNamesAndLongNumbersAreShownWhole) {
    EditorGlobals globals;
    Caller c;
    const std::string name(255, 'n');
    c.current = c.add(name, {-1.2345678901234567e-300, 0}, {1, 2});
    c.current->xDecimals = 15;
    std::string row, xText;
    c.run(500, false, false, {whenShown(kDialog,
                                        [&] {
                                            HWND box = zuvtest::dialogItem(kDialog, 65);
                                            // LB_GETTEXT takes no buffer size, so the buffer has
                                            // to be large enough beforehand: 255 characters and
                                            // the terminator fit in 300.
                                            std::string text(300, '\0');
                                            SendMessageA(box, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text.data()));
                                            // Assigning through c_str() stops at the first null
                                            // character and drops the unused rest of the 300,
                                            // which would otherwise make the comparison with name
                                            // fail.
                                            row = text.c_str();
                                            xText = zuvtest::text(zuvtest::dialogItem(kDialog, xyRowX(0)));
                                        }),
                              click(2)});
    EXPECT_EQ(row, name);
    // The 15 works as significant digits here: 1.2345678901234567 is rounded to 1.23456789012346,
    // one digit before the point and fourteen after. With sign and exponent the field must hold 22
    // characters.
    EXPECT_EQ(xText, "-1.23456789012346e-300");
}

TEST(XyEditor, TypedTextBecomesValuesOrEmptySlots) {
    struct Case {
        const char* what;
        bool hoursAndMinutes;
        int field;
        std::string typed;
        double x1, y1;  // slot 1 after OK (NaN: the slot was emptied and compressed away)
    };
    const double gone = std::nan("");
    // Each entry edits slot 1 of x {0, 10, 200}. "1:30" is 1 x 60 + 30 = 90, which still lies
    // between 0 and 200, so the order rule does not get in the way. " 7" counts as blank because
    // of its leading space, although a digit follows.
    const Case cases[] = {
        {"a y that is no number empties the slot", false, xyRowY(1), "abc", gone, gone},
        {"a blank y empties the slot", false, xyRowY(1), " 7", gone, gone},
        {"hours and minutes", true, xyRowX(1), "1:30", 90, 2},
        {"a time without its colon empties the x", true, xyRowX(1), "130", gone, gone},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EditorGlobals globals;
        Caller c;
        c.current = c.add("s", {0, 10, 200}, {1, 2, 3});
        const int field = k.field;
        const std::string typed = k.typed;
        // There is no separate commit step: the click on OK has to take over the text still being
        // edited.
        EXPECT_EQ(c.run(500, false, false, {whenShown(kDialog, [=] { typeInto(kDialog, field, typed); }), click(1)},
                        k.hoursAndMinutes),
                  1);
        // NaN compares unequal even to itself, so the marker has to be tested with isnan.
        if (std::isnan(k.x1)) {
            EXPECT_EQ(c.current->count, 2);
            // With slot 1 removed the third point moves up, so 200 is found at index 1.
            EXPECT_EQ(c.current->x[1], 200.0);
        } else {
            ASSERT_EQ(c.current->count, 3);
            EXPECT_EQ(c.current->x[1], k.x1);
            EXPECT_EQ(c.current->y[1], k.y1);
        }
    }
}

TEST(XyEditor, AWholeTableCommitStoresTheValueAsShown) {
    EditorGlobals globals;
    Caller c;
    c.current = c.add("s", {0, 10}, {1, 2});
    std::string shown;
    EXPECT_EQ(c.run(500, false, false,
                    {whenShown(kDialog, [] { typeInto(kDialog, xyRowY(1), "2.123456789"); }), click(75),
                     [&] {
                         shown = zuvtest::text(zuvtest::dialogItem(kDialog, xyRowY(1)));
                         // Committing the single field keeps the full number typed, though the
                         // field then shows it rounded to "2.123".
                         EXPECT_EQ(xyEditor.current->y[1], 2.123456789);
                         // The table commit reads every field back from its text, so the digits
                         // that are not shown are lost: 2.123456789 becomes 2.123.
                         clickItem(kDialog, 44);
                         return true;
                     },
                     click(1)}),
              1);
    EXPECT_EQ(shown, "2.123");
    EXPECT_EQ(c.current->y[1], 2.123);
}

TEST(XyEditor, DeleteLeavesAnEmptyRowThatCompressRemovesAndInsertOpensOne) {
    EditorGlobals globals;
    Caller c;
    c.current = c.add("s", {0, 1, 2, 3}, {5, 6, 7, 8});
    std::vector<std::string> afterDelete, afterCompress, afterInsert;
    const auto rowTexts = [] {
        std::vector<std::string> t;
        // Five rows are read for four points, so that the row after the data is seen to stay blank
        // as well.
        for (int r = 0; r < 5; ++r) t.push_back(zuvtest::text(zuvtest::dialogItem(kDialog, xyRowX(r))));
        return t;
    };
    EXPECT_EQ(c.run(500, false, false,
                    {whenShown(kDialog, [] { SetFocus(zuvtest::dialogItem(kDialog, xyRowY(1))); }),
                     [&] {
                         // Delete and Insert act on the row that has the focus, so each waits
                         // until the editor has registered it. Clicking too early would hit
                         // another row.
                         if (xyEditor.focused != xyRowY(1)) return false;
                         clickItem(kDialog, 73);
                         return true;
                     },
                     [&] {
                         afterDelete = rowTexts();
                         clickItem(kDialog, 78);
                         return true;
                     },
                     [&] {
                         afterCompress = rowTexts();
                         SetFocus(zuvtest::dialogItem(kDialog, xyRowX(0)));
                         return true;
                     },
                     [&] {
                         if (xyEditor.focused != xyRowX(0)) return false;
                         clickItem(kDialog, 74);
                         return true;
                     },
                     [&] {
                         afterInsert = rowTexts();
                         clickItem(kDialog, 1);
                         return true;
                     }}),
              1);
    // Delete blanks row 2 in place and leaves the rows below where they are; compress is what
    // closes the gap. Insert then pushes everything from the focused first row down by one.
    EXPECT_EQ(afterDelete, (std::vector<std::string>{"0", "", "2", "3", ""}));
    EXPECT_EQ(afterCompress, (std::vector<std::string>{"0", "2", "3", "", ""}));
    EXPECT_EQ(afterInsert, (std::vector<std::string>{"", "0", "2", "3", ""}));
    // OK drops the empty slot as well, so the inserted blank does not reach the caller.
    EXPECT_EQ(values(c.current, true), (std::vector<double>{0, 2, 3}));
}

TEST(XyEditorValues, DeltasAndValuesOnlyCompletion) {
    TimeSeriesList* list = xyNewTimeSeriesList(2, 6);
    const double x[] = {0, 1, 2, 3, 4, 5};
    const double y[] = {1, 2, 3, 4, 5, 6};
    // Only four of the six values are used, and both columns are marked as deltas.
    TimeSeries* s = xyAddTimeSeries(list, x, y, 4, "d", 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 4, 4);
    ASSERT_NE(s, nullptr);
    xyiDeltasToAbsolute(s);
    // Running sums: x 0, 0 + 1, 1 + 2, 3 + 3 and y 1, 1 + 2, 3 + 3, 6 + 4. The reverse call below
    // has to give back the original steps, the first entry unchanged.
    EXPECT_EQ(std::vector<double>(s->x, s->x + 4), (std::vector<double>{0, 1, 3, 6}));
    EXPECT_EQ(std::vector<double>(s->y, s->y + 4), (std::vector<double>{1, 3, 6, 10}));
    xyiAbsoluteToDeltas(s);
    EXPECT_EQ(std::vector<double>(s->x, s->x + 4), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(std::vector<double>(s->y, s->y + 4), (std::vector<double>{1, 2, 3, 4}));

    // Values-only completion: leading gaps take the first value, inner
    // gaps are interpolated, and the tail takes the whole part of the last.
    const BYTE kept = xyValuesOnly;
    xyValuesOnly = 1;
    const double N = XY_NO_DATA;
    const double ys[] = {N, 2, N, 4.5, N, N};
    TimeSeries* f = xyAddTimeSeries(list, x, ys, 6, "f", 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 4, 4);
    ASSERT_NE(f, nullptr);
    f->capacity = 6;
    xyiCompleteFixedTimeSeries(f, 6);
    xyValuesOnly = kept;
    // Index 0 copies the 2 after it. Index 2 lies midway between x 1 and x 3, so it gets (2 + 4.5)
    // / 2 = 3.25. The last two take 4, the whole part of 4.5, not 4.5 itself.
    EXPECT_EQ(std::vector<double>(f->y, f->y + 6), (std::vector<double>{2, 2, 3.25, 4.5, 4, 4}));
    EXPECT_EQ(f->count, 6);
    xyFreeTimeSeriesList(list);
}

TEST(XyEditor, TheNewPointToolInsertsInXOrderUpToTheCount) {
    EditorGlobals globals;
    xyEditTool = 1;
    Caller c;
    // Two points with a limit of three leave room for exactly one new point.
    c.current = c.add("s", {0, 10}, {0, 10});
    int atX = 0, atY = 0;
    int countAfterFirst = 0;
    zuvtest::MessageLog log;
    EXPECT_EQ(c.run(3, false, false,
                    {whenShown(kDialog,
                               [&] {
                                   xyiRedrawPlot();
                                   xyiWorldToCanvas(xyEditor.current, 5, 7, &atX, &atY);
                                   zuvtest::clickAt(kDialog, 53, atX, atY);
                               }),
                     [&] {
                         // The second click has to wait until the first has changed the series, or
                         // it would be the one that adds the point.
                         if (!xyEditor.changed) return false;
                         countAfterFirst = 0;
                         // Counts over capacity, not count, because slots can be empty while the
                         // dialog is open; a point needs both its x and its y.
                         for (int i = 0; i < xyEditor.current->capacity; ++i)
                             if (xyIsValid(xyEditor.current->x[i]) && xyIsValid(xyEditor.current->y[i])) ++countAfterFirst;
                         // The count of three is reached: the next click only beeps.
                         zuvtest::clickAt(kDialog, 53, atX + 5, atY);
                         return true;
                     },
                     click(1)}),
              1);
    EXPECT_EQ(countAfterFirst, 3);
    ASSERT_EQ(c.current->count, 3);
    // A click lands on a whole pixel, so the value read back is near 5 and 7 but rarely equal. The
    // old second point, now at index 2, must be exactly 10: the new one went between the two.
    EXPECT_NEAR(c.current->x[1], 5.0, 0.2);
    EXPECT_NEAR(c.current->y[1], 7.0, 0.2);
    EXPECT_EQ(c.current->x[2], 10.0);
}

TEST(XyEditor, ABoxSelectsThePointsInsideAndDeleteEmptiesThem) {
    EditorGlobals globals;
    xyEditTool = 0;
    Caller c;
    c.current = c.add("s", {0, 1, 2, 3, 4}, {0, 4, 0, 4, 0});
    HWND canvas = nullptr;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::vector<int> box;
    EXPECT_EQ(c.run(500, false, false,
                    {whenShown(kDialog,
                               [&] {
                                   canvas = zuvtest::dialogItem(kDialog, 53);
                                   xyiRedrawPlot();
                                   // From above the first point's height, left of the second, to
                                   // below the third: the second and third points are inside.
                                   xyiWorldToCanvas(xyEditor.current, 0.5, 4.3, &x0, &y0);
                                   xyiWorldToCanvas(xyEditor.current, 2.5, -0.3, &x1, &y1);
                                   zuvtest::injectMove(canvas, x0, y0);
                                   zuvtest::injectButton(canvas, x0, y0, 0, true);
                               }),
                     [&] {
                         // The pointer goes by way of the middle, one step at a time, so the box
                         // is handled as a drag in progress before it reaches its far corner.
                         zuvtest::injectMove(canvas, (x0 + x1) / 2, (y0 + y1) / 2);
                         return true;
                     },
                     [&] {
                         zuvtest::injectMove(canvas, x1, y1);
                         return true;
                     },
                     [&] {
                         zuvtest::injectButton(canvas, x1, y1, 0, false);
                         return true;
                     },
                     [&] {
                         // Waits until the release has turned the box into a selection. The
                         // indices are copied before the click on 73 empties those points.
                         if (xyEditor.box.empty()) return false;
                         box = xyEditor.box;
                         clickItem(kDialog, 73);
                         return true;
                     },
                     click(1)}),
              1);
    EXPECT_EQ(box, (std::vector<int>{1, 2}));
    // Points 1 and 2 were emptied as slots, and OK then compressed them away, leaving x 0, 3 and
    // 4.
    EXPECT_EQ(values(c.current, true), (std::vector<double>{0, 3, 4}));
}

// The list's sort against the walk it replaces: the walk put each series
// after every earlier one whose name was not greater, comparing bytes as
// unsigned; the same order must come out.
TEST(XySeriesSort, MatchesTheStableWalkOnRandomNamesWithRepeats) {
    // A fixed seed makes every run use the same names, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        TimeSeriesList* list = xyNewTimeSeriesList(1, 500);
        std::vector<std::pair<std::string, TimeSeries*>> walk;
        const int n = 1 + static_cast<int>(random() % 60);
        for (int i = 0; i < n; ++i) {
            std::string name;
            // Lengths 0 to 3 over four characters allow 1 + 4 + 16 + 64 = 85 names, the empty one
            // among them, so lists of up to 60 series often contain repeats.
            const int length = static_cast<int>(random() % 4);
            // The byte 0xE9 is 233 unsigned and sorts after "b" (98). Compared as signed char it
            // would be negative and come first, so it shows up a wrong comparison.
            for (int k = 0; k < length; ++k) name.push_back(static_cast<char>("ab\xe9Z"[random() % 4]));
            const double v = i;
            TimeSeries* s = xyAddTimeSeries(list, &v, &v, 1, name.c_str(), 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 4, 4);
            ASSERT_NE(s, nullptr);
        }
        for (TimeSeries* s = list->head; s; s = s->next) {
            auto at = walk.begin();
            // Moves on while the new name is not less than the one already placed, so an equal
            // name ends up after the earlier one: b, a, a gives first a, second a, b.
            while (at != walk.end() &&
                   std::lexicographical_compare(s->name, s->name + std::strlen(s->name), at->first.begin(), at->first.end(),
                                                [](char a, char b) {
                                                    return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
                                                }) == false)
                ++at;
            walk.insert(at, {s->name, s});
        }
        xySortTimeSeriesList(list);
        int id = 0;
        auto expected = walk.begin();
        for (TimeSeries* s = list->head; s; s = s->next, ++expected, ++id) {
            ASSERT_NE(expected, walk.end());
            // Compares the series themselves, not their names, because two series with the same
            // name in swapped order would otherwise go unnoticed.
            EXPECT_EQ(s, expected->second);
            // Sorting also renumbers: ids run from 0 in the new order.
            EXPECT_EQ(s->id, id);
        }
        xyFreeTimeSeriesList(list);
    }
}

}  // namespace
