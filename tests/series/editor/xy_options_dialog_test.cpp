// The editor's "XY Series Options" driven as the user would: a column
// filled from a beginning, an increment and a percent change, a column
// switched to deltas showing the same table, more slots for a free series,
// a stress-period list that always refills x, times typed as hours and
// minutes, Cancel that changes nothing, and Close after the options were
// taken.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/series/xy/xy_series.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"
#include "ui/series/editor/xy_editor.h"
#include "ui/series/editor/xy_editor_internal.h"

namespace xy_options_dialog_test {
namespace {

using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

// The options open from the editor's item 80 and sit on top of it, so the scripts below go back
// and forth between windows 57 and 66. The inquiry is the question asked when changes are about to
// be dropped.
constexpr int kEditor = 57, kOptions = 66, kInquiry = 17;

// Saves and restores, but resets nothing. A test that depends on a certain tool or number of
// places has to set it after constructing this.
struct Kept {
    int x = xyXDecimalPlaces, y = xyYDecimalPlaces, tool = xyEditTool;
    ~Kept() { xyXDecimalPlaces = x, xyYDecimalPlaces = y, xyEditTool = tool; }
};

// The caller's side of the editor. While the dialog is up it works on xyEditor.current, a series
// of its own; what e.current holds changes when the editor is left with OK. The tests use that
// difference to tell what is shown, what is held and what is handed back.
struct Editor {
    TimeSeriesList* list;
    TimeSeries* current = nullptr;
    // Kind 1 is a free series, whose number of slots may change; kind 2 is a stress-period list,
    // whose slots are fixed.
    explicit Editor(int kind = 1) : list(xyNewTimeSeriesList(kind, 500)) {}
    ~Editor() { xyFreeTimeSeriesList(list); }
    TimeSeries* add(std::vector<double> x, std::vector<double> y) {
        current = xyAddTimeSeries(list, x.data(), y.data(), static_cast<int>(x.size()), "s", 0, 0, 1, 0, 0, 0, 1, 0, 0,
                                  0, 0, 4, 4);
        return current;
    }
    // The hours flag makes the x column count as minutes written in the form h:mm. As the dialog
    // call blocks, the steps must end by closing the editor.
    int run(std::vector<std::function<bool()>> steps, int count = 500, bool valuesOnly = false, bool hours = false) {
        int result = -1;
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script(std::move(steps));
            result = xyXYSeriesEditorDialog(list, &current, count, valuesOnly, hours, "Time", "Flux", 0);
            EXPECT_TRUE(script.finished());
        });
        return result;
    }
    std::vector<double> xs() const { return std::vector<double>(current->x, current->x + current->count); }
};

std::string text(int n, int id) { return zuvtest::text(zuvtest::dialogItem(n, id)); }
bool enabled(int n, int id) { return zuvtest::enabled(zuvtest::dialogItem(n, id)); }
bool checked(int n, int id) { return zuvtest::checkState(zuvtest::dialogItem(n, id)) != 0; }

std::function<bool()> click(int n, int id) {
    return whenShown(n, [n, id] { clickItem(n, id); });
}
std::function<bool()> act(int n, std::function<void()> action) { return whenShown(n, std::move(action)); }
// Once the editor is back with the options taken.
std::function<bool()> afterOptions(std::function<void()> action) {
    // Two conditions, because the options may be closed without having been taken. A script that
    // cancels them cannot use this step: it would wait for optionsAccepted and never go on.
    return [action] {
        if (tkIsWindowShown(kOptions) || !xyEditor.optionsAccepted) return false;
        action();
        return true;
    };
}

// Reads the text of the controls, not the series behind them, so it works for rows that are on the
// screen.
std::vector<std::string> shownX(int rows) {
    std::vector<std::string> t;
    for (int r = 0; r < rows; ++r) t.push_back(text(kEditor, xyRowX(r)));
    return t;
}

// Turns on the filling of x, gives a rule and four fields, and expects the old x to be replaced by
// the rule and the fifth point to be dropped.
TEST(XyOptionsDialog, FillXFromABeginningAnIncrementAndAPercentChange) {
    Kept kept;
    Editor e;
    e.add({5, 6, 7, 8, 9}, {1, 2, 3, 4, 5});
    // Both flags start as the opposite of what is expected, so a step that never ran cannot pass
    // for a good result. The other tests here start their flags the same way.
    bool fieldsBefore = true, fieldsAfter = false;
    EXPECT_EQ(e.run({click(kEditor, 80), act(kOptions,
                                             [&] {
                                                 fieldsBefore = enabled(kOptions, 6);
                                                 // The fields for the rule are greyed until this box
                                                 // is checked. They are looked at again in the next
                                                 // step, after the check has been handled.
                                                 zuvtest::toggleCheck(kOptions, 5);
                                             }),
                     act(kOptions,
                         [&] {
                             fieldsAfter = enabled(kOptions, 6) && enabled(kOptions, 10);
                             typeInto(kOptions, 6, "0");
                             typeInto(kOptions, 8, "1");
                             typeInto(kOptions, 10, "0.5");
                             // Item 30 is the number of fields. With 4 on a series of 5 points,
                             // this shortens the series as well as refilling it.
                             typeInto(kOptions, 30, "4");
                             clickItem(kOptions, 1);
                         }),
                     afterOptions([] { clickItem(kEditor, 1); })}),
              1);
    EXPECT_FALSE(fieldsBefore);
    EXPECT_TRUE(fieldsAfter);
    // Each increment is the one before times 1 + 0.5: 1, then 1.5, then 2.25. Added up from 0 this
    // gives 0, 1, 2.5 and 4.75. The change of 0.5 is used and stored as a fraction, not divided by
    // 100.
    EXPECT_EQ(e.xs(), (std::vector<double>{0, 1, 2.5, 4.75}));
    EXPECT_EQ(e.current->xBegin, 0.0);
    EXPECT_EQ(e.current->xGrowth, 0.5);
}

// Follows one column through its three forms. The table goes on showing 1, 2, 3, now read as
// deltas; the editor holds their running sums 1, 3, 6; and OK turns these back into 1, 2, 3 with
// the flag set. Code that reads x has to look at xDeltaDisplay to know which form it has.
TEST(XyOptionsDialog, ADeltaColumnShowsTheSameTableAndIsHandedBackAsDeltas) {
    Kept kept;
    Editor e;
    e.add({1, 2, 3}, {5, 5, 5});
    std::vector<std::string> shown;
    std::vector<double> held;
    EXPECT_EQ(e.run({click(kEditor, 80), act(kOptions,
                                             [] {
                                                 zuvtest::chooseRadio(kOptions, 120, 121, 121);
                                                 clickItem(kOptions, 1);
                                             }),
                     afterOptions([&] {
                         shown = shownX(3);
                         // Copied while the editor is open, because this is the editor's own
                         // series and the sums are no longer visible in the one handed back.
                         held.assign(xyEditor.current->x, xyEditor.current->x + 3);
                         clickItem(kEditor, 1);
                     })}),
              1);
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(held, (std::vector<double>{1, 3, 6}));
    EXPECT_EQ(e.xs(), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(e.current->xDeltaDisplay, 1);
}

// Twelve points just fill the rows, so the scroll bar starts greyed. Raising the number of fields
// to 20 must add slots without adding points: the bar comes alive and the capacity grows, but the
// count after OK is still 12.
TEST(XyOptionsDialog, TwentyFieldsOnTwelveSlotsAddEmptyRowsAndTheScrollBar) {
    Kept kept;
    Editor e;
    std::vector<double> x, y;
    for (int i = 0; i < 12; ++i) x.push_back(i), y.push_back(2 * i);
    e.add(x, y);
    bool scrollBefore = true, scrollAfter = false;
    int capacity = 0;
    std::string row13;
    e.run({act(kEditor,
               [&] {
                   scrollBefore = enabled(kEditor, 43);
                   clickItem(kEditor, 80);
               }),
           act(kOptions,
               [] {
                   typeInto(kOptions, 30, "20");
                   clickItem(kOptions, 1);
               }),
           afterOptions([&] {
               scrollAfter = enabled(kEditor, 43);
               capacity = xyEditor.current->capacity;
               // Slots count from 0, so 12 is the thirteenth row and the first of the new ones.
               // Asking for the slot's text needs no scrolling to bring it into view.
               row13 = xyiSlotText(xyEditor.current, 12, true);
               clickItem(kEditor, 1);
           })});
    EXPECT_FALSE(scrollBefore);
    EXPECT_TRUE(scrollAfter);
    EXPECT_EQ(capacity, 20);
    EXPECT_EQ(row13, "");
    EXPECT_EQ(e.current->count, 12) << "the empty rows are compressed away on OK";
}

// In a stress-period list x follows from the beginning and the increment, so the box for filling x
// is checked on opening and a click cannot clear it. OK alone, with nothing typed, is enough to
// refill the column.
TEST(XyOptionsDialog, AStressPeriodListKeepsFillXAndRefillsX) {
    Kept kept;
    Editor e(2);
    TimeSeries* s = e.add({0, 1, 2, 3}, {1, 2, 3, 4});
    // Set so that the rule and the x given above disagree. The 0, 1, 2, 3 must give way to 10, 15,
    // 20, 25, which shows that the column was refilled and not kept.
    s->xBegin = 10;
    s->xIncrement = 5;
    bool boxOnOpening = false, boxAfterClick = false, fieldsGreyed = false, fieldsOfSlots = true;
    std::vector<double> x;
    EXPECT_EQ(e.run({click(kEditor, 80), act(kOptions,
                                             [&] {
                                                 boxOnOpening = checked(kOptions, 5);
                                                 fieldsOfSlots = enabled(kOptions, 30);
                                                 // The click is expected to have no lasting effect;
                                                 // the next step reads the box again once it has been
                                                 // handled.
                                                 zuvtest::toggleCheck(kOptions, 5);
                                             }),
                     act(kOptions,
                         [&] {
                             boxAfterClick = checked(kOptions, 5);
                             fieldsGreyed = !enabled(kOptions, 6);
                             clickItem(kOptions, 1);
                         }),
                     afterOptions([&] {
                         x.assign(xyEditor.current->x, xyEditor.current->x + 4);
                         clickItem(kEditor, 1);
                     })},
                    4, true),
              1);
    EXPECT_TRUE(boxOnOpening);
    EXPECT_TRUE(boxAfterClick);
    EXPECT_TRUE(fieldsGreyed);
    EXPECT_FALSE(fieldsOfSlots) << "only free series change their slots";
    EXPECT_EQ(x, (std::vector<double>{10, 15, 20, 25}));
}

// Types a beginning as a time and follows it to the field, to xBegin and to the first x. Inside,
// times are minutes.
TEST(XyOptionsDialog, TimesAreTypedAsHoursAndMinutes) {
    struct Case {
        const char* typed;
        double begin;
        const char* shownAfter;
    };
    // 1:30 is 1 * 60 + 30 = 90 minutes. 2:5 is 125, and the field rewrites it with two digits for
    // the minutes. Text that is no time leaves the 60 in place and shows it again as 1:00.
    const Case cases[] = {
        {"1:30", 90, "1:30"},
        {"2:5", 125, "2:05"},
        {"130", 60, "1:00"},  // no colon: the old value stays
        {"abc", 60, "1:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Kept kept;
        Editor e;
        TimeSeries* s = e.add({0, 60, 120}, {1, 2, 3});
        // Gives the field a known value of 1:00 to open with, to which refused text can fall back.
        s->xBegin = 60;
        std::string opened, after;
        const std::string typed = c.typed;
        EXPECT_EQ(e.run({click(kEditor, 80), act(kOptions,
                                                 [&] {
                                                     opened = text(kOptions, 6);
                                                     zuvtest::toggleCheck(kOptions, 5);
                                                 }),
                         act(kOptions, [&] { typeInto(kOptions, 6, typed); }),
                         [&] {
                             // The field is taken as the focus moves on.
                             if (!tkIsWindowShown(kOptions)) return false;
                             // The 0 matters less than the move: typing here takes the focus from
                             // item 6, which makes the dialog read it and write it back. Reading
                             // item 6 sooner would give the typed text.
                             typeInto(kOptions, 10, "0");
                             return true;
                         },
                         act(kOptions,
                             [&] {
                                 // Read before OK, so this is the field as rewritten when the
                                 // focus left it and not as part of closing.
                                 after = text(kOptions, 6);
                                 clickItem(kOptions, 1);
                             }),
                         afterOptions([] { clickItem(kEditor, 1); })},
                        500, false, true),
                  1);
        EXPECT_EQ(opened, "1:00");
        EXPECT_EQ(after, c.shownAfter);
        EXPECT_EQ(e.current->xBegin, c.begin);
        // The filling of x is on, so the first point has to move along with the beginning, also
        // when the old beginning was kept.
        EXPECT_EQ(e.current->x[0], c.begin);
    }
}

// Changes something in each group of the options and cancels, then leaves the editor with OK.
// Ending with OK is the point: had the editor's own series taken a change, OK would carry it into
// the caller's.
TEST(XyOptionsDialog, CancelChangesNothingRepeatIncluded) {
    Kept kept;
    Editor e;
    TimeSeries* s = e.add({1, 2, 3}, {4, 5, 6});
    s->repeat = 1;
    // Gives the repeat a cycle start, so that item 33 is in use when the options open and there is
    // a value that could get lost.
    s->cycleStart = 2;
    bool repeatShown = false, cycleEnabled = false;
    std::string closeLabel;
    EXPECT_EQ(e.run({click(kEditor, 80), act(kOptions,
                                             [&] {
                                                 repeatShown = checked(kOptions, 29);
                                                 cycleEnabled = enabled(kOptions, 33);
                                                 zuvtest::toggleCheck(kOptions, 29);
                                                 zuvtest::toggleCheck(kOptions, 5);
                                             }),
                     act(kOptions,
                         [] {
                             // Each entry has its check at the end: the beginning of 100 against
                             // 0, 9 places against 4, 40 fields against 3 points, and y as deltas
                             // against yDeltaDisplay 0.
                             typeInto(kOptions, 6, "100");
                             typeInto(kOptions, 14, "9");
                             typeInto(kOptions, 30, "40");
                             zuvtest::chooseRadio(kOptions, 250, 251, 251);
                             clickItem(kOptions, 2);
                         }),
                     [&] {
                         // Waits only for the options to close, since Cancel does not mark them as
                         // taken. The label still reads Cancel at this point because nothing has
                         // changed that could be dropped.
                         if (tkIsWindowShown(kOptions)) return false;
                         closeLabel = text(kEditor, 2);
                         clickItem(kEditor, 1);
                         return true;
                     }}),
              1);
    EXPECT_TRUE(repeatShown);
    EXPECT_TRUE(cycleEnabled);
    EXPECT_EQ(closeLabel, "Cancel");
    EXPECT_EQ(e.current->repeat, 1);
    EXPECT_EQ(e.current->cycleStart, 2.0);
    EXPECT_EQ(e.current->xBegin, 0.0);
    EXPECT_EQ(e.current->xDecimals, 4);
    EXPECT_EQ(e.current->yDeltaDisplay, 0);
    EXPECT_EQ(e.current->count, 3);
    EXPECT_EQ(e.xs(), (std::vector<double>{1, 2, 3}));
}

// Accepted options are already in the editor's series, so the second button becomes Close and
// leaving by it asks first. Answering with item 1 drops them, and the caller's series keeps its 4
// places and its absolute x.
TEST(XyOptionsDialog, CloseAfterTheOptionsAsksBeforeItDropsThem) {
    Kept kept;
    Editor e;
    e.add({1, 2, 3}, {4, 5, 6});
    std::string label;
    int asked = 0;
    EXPECT_EQ(e.run({click(kEditor, 80), act(kOptions,
                                             [] {
                                                 typeInto(kOptions, 14, "2");
                                                 zuvtest::chooseRadio(kOptions, 120, 121, 121);
                                                 clickItem(kOptions, 1);
                                             }),
                     afterOptions([&] {
                         // Read before the click, which may take the window away.
                         label = text(kEditor, 2);
                         clickItem(kEditor, 2);
                     }),
                     whenShown(kInquiry,
                               [&] {
                                   // Counted instead of flagged, so that the test can insist on
                                   // exactly one question.
                                   ++asked;
                                   clickItem(kInquiry, 1);
                               })}),
              2);
    // These checks run after the editor has gone; label and asked were filled by the steps.
    EXPECT_EQ(label, "Close");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(e.current->xDeltaDisplay, 0) << "the caller's series is untouched";
    EXPECT_EQ(e.current->xDecimals, 4);
}

}  // namespace
}  // namespace xy_options_dialog_test
