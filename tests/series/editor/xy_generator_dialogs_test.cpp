// The curve generators driven from the editor as the user would: Append
// from the series' last point or Replace, the displacement that continues
// the series, the period turned into its angular frequency and back, the
// preview and its read-out, refused parameters, the question before an
// Append drops rows, and Cancel putting every value back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "data/series/xy/xy_generator_settings.h"
#include "data/series/xy/xy_series.h"
#include "platform/controls/controls.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"
#include "ui/series/editor/xy_editor.h"
#include "ui/series/editor/xy_editor_internal.h"
#include "work/series/xy_generators.h"

namespace xy_generator_dialogs_test {
namespace {

using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

// Window numbers, as tkIsWindowShown and zuvtest::dialogItem take them. Each scripted step names
// the window it acts in and waits until that window is up, so a step written for the wrong number
// stalls the script instead of clicking in another dialog.
constexpr int kEditor = 57, kHarmonic = 76, kGrowth = 77, kInquiry = 17;

// The settings and the editor's globals as each test found them.
struct Kept {
    // These initialisers run before the constructor's body, so they hold the globals as they were
    // before the reset. The decimal places and the tool are saved and put back but not reset.
    XyGrowthDecaySettings g = xyGrowthDecaySettings;
    XySimpleHarmonicSettings h = xySimpleHarmonicSettings;
    std::int32_t choice = xyPeriodOrAngularFrequency;
    int x = xyXDecimalPlaces, y = xyYDecimalPlaces, tool = xyEditTool;
    // Resets the parameters that a dialog opens with, so that a test starts from the defaults. A
    // test must therefore construct Kept before it sets a parameter of its own; set earlier, the
    // value would be wiped out here.
    Kept() {
        xyGrowthDecaySettings = {};
        xySimpleHarmonicSettings = {};
        xyPeriodOrAngularFrequency = 0;
    }
    // Being a destructor, this also runs when a failed ASSERT leaves the test early, so a failure
    // does not change what later tests start from.
    ~Kept() {
        xyGrowthDecaySettings = g;
        xySimpleHarmonicSettings = h;
        xyPeriodOrAngularFrequency = choice;
        xyXDecimalPlaces = x, xyYDecimalPlaces = y, xyEditTool = tool;
    }
};

// A list with the series under edit, as a caller of the editor would hold them. The dialog gets
// the address of current, so after run() the tests read the outcome through current and not
// through a pointer taken earlier.
struct Editor {
    TimeSeriesList* list = xyNewTimeSeriesList(1, 500);
    TimeSeries* current = nullptr;
    ~Editor() { xyFreeTimeSeriesList(list); }
    // The number of points comes from x alone, so y must have at least as many values. The series
    // added last becomes the one that run() opens.
    TimeSeries* add(std::vector<double> x, std::vector<double> y) {
        current = xyAddTimeSeries(list, x.data(), y.data(), static_cast<int>(x.size()), "s", 0, 0, 1, 0, 0, 0, 1, 0, 0,
                                  0, 0, 4, 4);
        return current;
    }
    // Opens the editor and plays the steps while it is up. The steps have to close every dialog
    // they open, the editor last, because the dialog call returns only then. The result is the
    // item that closed the editor: 1 for OK, 2 for Cancel or Close, and -1 if the dialog was never
    // reached.
    int run(std::vector<std::function<bool()>> steps, int count = 500, bool valuesOnly = false) {
        int result = -1;
        zuvtest::runInToolkit([&] {
            // The script has to exist before the dialog call, which blocks; its steps run from
            // inside that call.
            zuvtest::IdleScript script(std::move(steps));
            result = xyXYSeriesEditorDialog(list, &current, count, valuesOnly, 0, "Time", "Flux", 0);
            // Without this check a dialog that closed too early could still give the expected
            // result while the later steps, and the checks in them, never ran.
            EXPECT_TRUE(script.finished());
        });
        return result;
    }
    // Copies count values and not capacity, so empty slots behind the last point do not show up in
    // a comparison.
    std::vector<double> xs() const { return std::vector<double>(current->x, current->x + current->count); }
    std::vector<double> ys() const { return std::vector<double>(current->y, current->y + current->count); }
};

std::string text(int n, int id) { return zuvtest::text(zuvtest::dialogItem(n, id)); }
bool enabled(int n, int id) { return zuvtest::enabled(zuvtest::dialogItem(n, id)); }
bool checked(int n, int id) { return zuvtest::checkState(zuvtest::dialogItem(n, id)) != 0; }

// The ids are captured by value, since the step runs long after this function has returned.
std::function<bool()> click(int n, int id) {
    return whenShown(n, [n, id] { clickItem(n, id); });
}
// A step once dialog n is shown and the condition holds.
std::function<bool()> when(int n, std::function<bool()> ready, std::function<void()> action) {
    // Answers false without acting until both conditions hold, and the script then tries the step
    // again. The action runs once, after which true lets the script go on. Captures are copies,
    // but an action may itself refer to locals of the test, which live until run() returns.
    return [=] {
        if (!tkIsWindowShown(n) || !ready()) return false;
        action();
        return true;
    };
}

// What a dialog shows on opening: the mode, the fields it sets and which of
// them can be typed in.
struct Opening {
    // appendOffered differs from append: the box can be clear because the user cleared it, or
    // clear and greyed because there is no point to continue from.
    bool append, appendOffered, offsetEnabled;
    std::string offset, displacement;
};

Opening openingOf(int n) {
    // The order must follow the members of Opening, which is filled by position. Item 180 serves
    // twice, for its check and for whether it can be changed; items 15 and 17 hold the time offset
    // and the displacement.
    return {checked(n, 180), enabled(n, 180), enabled(n, 15), text(n, 15), text(n, 17)};
}

// Opens a generator on a series, notes what it shows and cancels. The values expected are those
// that make the curve's first point fall on the series' last one.
TEST(XyGeneratorDialogs, TheLastPointDecidesAppendOrReplaceAndTheDisplacement) {
    struct Case {
        const char* what;
        int button, dialog;
        std::vector<double> x, y;
        std::function<void()> set;
        Opening expected;
    };
    // A decay starts one asymptote distance above its displacement, so after (5, 2) with the
    // default distance of 1 the field shows 2 - 1 = 1. A growth starts at its displacement, which
    // is the 2 itself. A series that ends at (0, 0) counts as having nothing to continue: Append
    // is greyed, the offset can be typed in, and it opens at 0 even where the settings held 4.
    const std::vector<Case> cases = {
        {"a harmonic after (10, 3)", 46, kHarmonic, {0, 10}, {1, 3}, [] {}, {true, true, false, "10.000", "3.000"}},
        {"a harmonic of phase 0.5 and magnitude 2 after (10, 3)", 46, kHarmonic, {0, 10}, {1, 3},
         [] {
             // The phase counts in multiples of pi. The sine at the start is then sin(0.5 pi) = 1,
             // and the displacement that brings the curve to 3 is 3 - 2 * 1 = 1.
             xySimpleHarmonicSettings.phaseConstant = 0.5;
             xySimpleHarmonicSettings.magnitude = 2;
         },
         {true, true, false, "10.000", "1.000"}},
        {"a decay after (5, 2)", 47, kGrowth, {0, 5}, {0, 2}, [] {}, {true, true, false, "5.000", "1.000"}},
        {"a growth after (5, 2)", 47, kGrowth, {0, 5}, {0, 2}, [] { xyGrowthDecaySettings.decayOrGrowth = 1; },
         {true, true, false, "5.000", "2.000"}},
        {"a series ending at (0, 0)", 46, kHarmonic, {-2, 0}, {1, 0}, [] { xySimpleHarmonicSettings.timeOffset = 4; },
         {false, false, true, "0.000", "0.000"}},
        {"a decay on a series ending at (0, 0)", 47, kGrowth, {-2, 0}, {1, 0}, [] {},
         {false, false, true, "0.000", "0.000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kept kept;
        // After Kept, whose constructor would undo it, and before the editor opens the dialog that
        // reads it.
        c.set();
        Editor e;
        e.add(c.x, c.y);
        Opening seen{};
        const int n = c.dialog;
        EXPECT_EQ(e.run({click(kEditor, c.button), whenShown(n, [&] {
                             // The items have to be read before the click, since the dialog closes
                             // with it.
                             seen = openingOf(n);
                             clickItem(n, 2);
                         }),
                         click(kEditor, 2)}),
                  2);
        // Compared one by one, so that a failure names the field as well as the case.
        EXPECT_EQ(seen.append, c.expected.append);
        EXPECT_EQ(seen.appendOffered, c.expected.appendOffered);
        EXPECT_EQ(seen.offsetEnabled, c.expected.offsetEnabled);
        EXPECT_EQ(seen.offset, c.expected.offset);
        EXPECT_EQ(seen.displacement, c.expected.displacement);
    }
}

// Appends the default curve through the editor, then opens the generator a second time to see that
// it starts from the new last point and not from the old one.
TEST(XyGeneratorDialogs, AnAppendedHarmonicContinuesTheSeriesAndTheNextOpeningAppendsAgain) {
    Kept kept;
    Editor e;
    e.add({0, 10}, {1, 3});
    bool changed = false;
    Opening again{};
    // The first click on item 1 takes the generator's settings unchanged: one period of length 1
    // in 16 steps, which makes 17 points.
    EXPECT_EQ(e.run({click(kEditor, 46), click(kHarmonic, 1),
                     when(kEditor, [] { return xyEditor.changed; },
                          [&] {
                              // Reached once xyEditor.changed is set. Waiting for the editor
                              // window alone would not show that the append had been carried out
                              // before the generator is opened again.
                              changed = true;
                              clickItem(kEditor, 46);
                          }),
                     whenShown(kHarmonic,
                               [&] {
                                   again = openingOf(kHarmonic);
                                   clickItem(kHarmonic, 2);
                               }),
                     click(kEditor, 1)}),
              1);
    EXPECT_TRUE(changed);
    // Two points, then the 17 of the harmonic less the one that repeats (10, 3).
    // OK stores the shown rows as their four digits read.
    ASSERT_EQ(e.current->count, 18);
    EXPECT_EQ(e.xs()[1], 10.0);
    // The exact time is 10 + 1/16 = 10.0625. Read back from four digits it may be 10.06, which is
    // 0.0025 off, so the tolerance has to be wider than that.
    EXPECT_NEAR(e.xs()[2], 10.0625, 0.005);
    EXPECT_EQ(e.xs()[17], 11.0);
    // Slot 1 holds the old point (10, 3), which stands in for the curve's point 0. Slot 5 is
    // therefore point 4, at 10 + 4/16, where the sine is 1 and the value 3 + 1 = 4.
    EXPECT_NEAR(e.ys()[5], 4.0, 1e-9) << "a quarter period on: Xo + Xm";
    // The appended curve ended at 10 + 1, and the second opening takes its offset from there.
    EXPECT_EQ(again.offset, "11.000");
    EXPECT_TRUE(again.append);
}

// Switches the radio pair back and forth and notes field and unit at each stop. A period of 2
// becomes 2 pi / 2 = 3.1416 and returns to 2; a 0 has no counterpart, so it stays 0 and just its
// unit changes.
TEST(XyGeneratorDialogs, PeriodAndAngularFrequencyConvertOnlyANonZeroValue) {
    Kept kept;
    xySimpleHarmonicSettings.frequency = 2;
    Editor e;
    e.add({0, 1}, {0, 0});
    std::vector<std::string> shown;
    // The value and its unit are noted together, so that a number converted without its unit, or
    // the other way round, fails the comparison.
    const auto note = [&] {
        shown.push_back(text(kHarmonic, 8) + " " + text(kHarmonic, 9));
    };
    e.run({click(kEditor, 46), whenShown(kHarmonic,
                                         [&] {
                                             note();
                                             // Picks item 71 of the group 70 to 71. The steps
                                             // after it wait for the global choice to follow, so
                                             // the fields are read after the switch has been
                                             // handled and not during it.
                                             zuvtest::chooseRadio(kHarmonic, 70, 71, 71);
                                         }),
           when(kHarmonic, [] { return xyPeriodOrAngularFrequency == 1; },
                [&] {
                    note();
                    zuvtest::chooseRadio(kHarmonic, 70, 71, 70);
                }),
           when(kHarmonic, [] { return xyPeriodOrAngularFrequency == 0; },
                [&] {
                    note();
                    // The 0 is typed just before the switch, so the switch has to work on the
                    // typed value and not on the 2 shown before. Dividing 2 pi by it would give
                    // infinity.
                    typeInto(kHarmonic, 8, "0");
                    zuvtest::chooseRadio(kHarmonic, 70, 71, 71);
                }),
           when(kHarmonic, [] { return xyPeriodOrAngularFrequency == 1; },
                [&] {
                    note();
                    clickItem(kHarmonic, 2);
                }),
           click(kEditor, 2)});
    EXPECT_EQ(shown, (std::vector<std::string>{"2.0000 1/(t)", "3.1416 rad/(t)", "2.0000 1/(t)", "0.0000 rad/(t)"}));
    // The dialog is cancelled while it shows 0 as an angular frequency, so both the number and the
    // choice of unit have to be put back.
    EXPECT_EQ(xySimpleHarmonicSettings.frequency, 2.0) << "Cancel puts the period back";
    EXPECT_EQ(xyPeriodOrAngularFrequency, 0);
}

// Calls the dialog directly, twice in one toolkit run: the first is accepted, the second changed
// and cancelled. The second opens on the record the first one left, so it shows whether Cancel
// returns to that state and not to the defaults.
TEST(XyGeneratorDialogs, OkHandsTheAngularFrequencyAndCancelRestoresEveryValue) {
    Kept kept;
    xySimpleHarmonicSettings.frequency = 0.5;
    XySimpleHarmonicSettings out{};
    int accepted = -1, cancelled = -1;
    zuvtest::runInToolkit([&] {
        // One script serves both dialogs. Its first two steps belong to the accepted one, the last
        // two to the cancelled one.
        zuvtest::IdleScript script({whenShown(kHarmonic,
                                              [] {
                                                  typeInto(kHarmonic, 6, "5");
                                                  typeInto(kHarmonic, 12, "0");  // below 1: refused, 4 kept
                                                  // Text that holds no number has to leave the phase
                                                  // at the 0 it had.
                                                  typeInto(kHarmonic, 10, "abc");
                                                  zuvtest::toggleCheck(kHarmonic, 13);
                                              }),
                                    [] {
                                        // Needs no check that the dialog is shown: the step before
                                        // acted in it and left it open. The click comes in a step
                                        // of its own, after the typed fields and the toggled box.
                                        clickItem(kHarmonic, 1);
                                        return true;
                                    },
                                    whenShown(kHarmonic, [] {
                                        // Each of these four changes has a counterpart among the
                                        // checks on h below: magnitude, number of periods, damping
                                        // and the choice of unit.
                                        typeInto(kHarmonic, 6, "9");
                                        typeInto(kHarmonic, 16, "3");
                                        zuvtest::toggleCheck(kHarmonic, 23);
                                        zuvtest::chooseRadio(kHarmonic, 70, 71, 71);
                                    }),
                                    [] {
                                        clickItem(kHarmonic, 2);
                                        return true;
                                    }});
        zuvtest::MessageLog log;
        accepted = xyiXYSimpleHarmonicDialog(&out, 0, 0, 0, 0);
        cancelled = xyiXYSimpleHarmonicDialog(nullptr, 0, 0, 0, 0);
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(out.magnitude, 5.0);
    EXPECT_EQ(out.pointDensity, 4);
    EXPECT_EQ(out.phaseConstant, 0.0);
    EXPECT_EQ(out.repeatHarmonic, 1);
    // What is handed out is always angular here, 2 pi / 0.5, although the user worked with a
    // period. Code that takes these settings must not convert them a second time.
    EXPECT_DOUBLE_EQ(out.frequency, XY_TWO_PI / 0.5);
    EXPECT_EQ(out.appendOrReplace, 1);
    // Looks at the global record after both dialogs. A magnitude of 9 or 3 periods would mean that
    // the cancelled dialog had left something behind.
    const XySimpleHarmonicSettings& h = xySimpleHarmonicSettings;
    EXPECT_EQ(h.magnitude, 5.0) << "the record keeps what OK took";
    EXPECT_EQ(h.frequency, 0.5) << "as the period the user typed";
    EXPECT_EQ(h.numberOfPeriods, 1.0);
    EXPECT_EQ(h.dampHarmonic, 0);
    EXPECT_EQ(xyPeriodOrAngularFrequency, 0);
}

// Types one value that gives no curve, then presses Update and OK. Both have to report it and
// leave the dialog open, since the click on its item 2 that follows needs it there.
TEST(XyGeneratorDialogs, UpdateAndOkRefuseParametersWithoutACurve) {
    struct Case {
        const char* what;
        int button, dialog, field;
        const char* typed;
        std::function<void()> set;
        const char* message;
    };
    // The density is multiplied by 4 for the steps in a period, so 2147483647 asks for 8589934588
    // steps. That no longer fits in 32 bits, and the count has to be judged in a wider type to be
    // refused at all.
    const std::vector<Case> cases = {
        {"tau 0", 47, kGrowth, 6, "0", [] {}, "The time constant must not be 0."},
        {"L 0", 47, kGrowth, 16, "0", [] {}, "The curve length must be positive."},
        {"T 0", 46, kHarmonic, 8, "0", [] {}, "The period must not be 0."},
        {"w 0", 46, kHarmonic, 8, "0", [] { xyPeriodOrAngularFrequency = 1; }, "The angular frequency must not be 0."},
        {"-2 periods", 46, kHarmonic, 16, "-2", [] {}, "The number of periods must be positive."},
        {"a density of 2147483647", 46, kHarmonic, 12, "2147483647", [] {},
         "The curve would have more than 1000000 points."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kept kept;
        // For w 0 this switches the unit before the dialog opens, so the same field with the same
        // 0 is refused with the other message.
        c.set();
        Editor e;
        e.add({0, 1}, {0, 1});
        zuvtest::MessageLog log;
        const int n = c.dialog;
        EXPECT_EQ(e.run({click(kEditor, c.button), whenShown(n, [&] { typeInto(n, c.field, c.typed); }), click(n, 20),
                         click(n, 1), click(n, 2), click(kEditor, 2)}),
                  2);
        // The message appears twice, once for item 20 and once for item 1. A single one would mean
        // that one of the two buttons let the value through.
        EXPECT_EQ(log.texts(), (std::vector<std::string>{c.message, c.message}));
        EXPECT_EQ(e.current->count, 2);
    }
}

// The third row is empty, so the series can be continued only from row 2, although row 4 is
// complete. Appending there drops everything after row 2, which is why the editor asks. The test
// says no, then OK again and yes.
TEST(XyGeneratorDialogs, AnAppendOverIncompleteRowsAsksFirst) {
    Kept kept;
    Editor e;
    const double N = XY_NO_DATA;
    e.add({0, 1, N, 3}, {1, 2, N, 4});
    std::string asked;
    EXPECT_EQ(e.run({click(kEditor, 47), click(kGrowth, 1),
                     whenShown(kInquiry,
                               [&] {
                                   // The question is spread over three text items; joined by
                                   // blanks, it can be searched for a phrase wherever that stands.
                                   asked = text(kInquiry, 3) + " " + text(kInquiry, 4) + " " + text(kInquiry, 5);
                                   clickItem(kInquiry, 2);
                               }),
                     // Cancel returns to the generator, whose OK asks again.
                     click(kGrowth, 1), click(kInquiry, 1), when(kEditor, [] { return xyEditor.changed; }, [] {
                         clickItem(kEditor, 1);
                     })}),
              1);
    EXPECT_NE(asked.find("Rows after row 2"), std::string::npos) << asked;
    // (0, 1), (1, 2), then the decay from (1, 2) less its first point.
    ASSERT_EQ(e.current->count, 10);
    // The default decay has 8 steps over a length of 1, which makes 9 points. Its first repeats
    // (1, 2) and goes, so the series has 2 + 8 = 10 points and slot 2 lies at 1 + 1/8.
    EXPECT_EQ(e.xs()[2], 1.125);
    EXPECT_EQ(e.xs()[9], 2.0);
    // The decay starts at 2 and falls towards 1 over a length of five time constants. Its end is
    // 1.0067, or 1.007 when read from four digits, which the tolerance allows for.
    EXPECT_NEAR(e.ys()[9], 1.0 + std::exp(-5.0), 0.0005);
}

// Switches from decay to growth and checks what has to follow the choice: the picture, and the
// displacement, which goes from 2 - 1 to 2 because a growth starts at its displacement. Then it
// moves the mouse over the preview.
TEST(XyGeneratorDialogs, TheGrowthPictureAndDisplacementFollowTheChoiceAndThePreviewReadsOut) {
    Kept kept;
    Editor e;
    e.add({0, 5}, {0, 2});
    std::vector<int> pictures;
    std::vector<std::string> displacements;
    std::string readout;
    const auto picture = [] {
        ControlRecord* c = tkFindWindowControl(kGrowth, 4, 0);
        // A control that is not found gives -1, so the comparison of the pictures fails with a
        // readable value instead of the test crashing on a null pointer.
        return c ? c->bitmapNumber : -1;
    };
    e.run({click(kEditor, 47), whenShown(kGrowth,
                                         [&] {
                                             pictures.push_back(picture());
                                             displacements.push_back(text(kGrowth, 17));
                                             zuvtest::chooseRadio(kGrowth, 70, 71, 71);
                                         }),
           when(kGrowth, [] { return xyGrowthDecaySettings.decayOrGrowth == 1; },
                [&] {
                    pictures.push_back(picture());
                    displacements.push_back(text(kGrowth, 17));
                    HWND canvas = zuvtest::dialogItem(kGrowth, 19);
                    // The read-out is picked up in a later step, which waits until item 250 no
                    // longer holds its placeholder xvalue.
                    zuvtest::injectMove(canvas, 5, 5);
                }),
           when(kGrowth, [] { return text(kGrowth, 250) != "xvalue"; },
                [&] {
                    readout = text(kGrowth, 250);
                    clickItem(kGrowth, 2);
                }),
           click(kEditor, 2)});
    EXPECT_EQ(pictures, (std::vector<int>{66, 67}));
    EXPECT_EQ(displacements, (std::vector<std::string>{"1.000", "2.000"}));
    EXPECT_FALSE(readout.empty());
}

// Opened for values only, with a count equal to the 3 points given. A generator would change the
// number of rows and their x, so items 46 and 47 are greyed while 80, which opens the options,
// stays.
TEST(XyGeneratorDialogs, ValuesOnlySeriesOfferNoGenerators) {
    Kept kept;
    Editor e;
    e.add({0, 1, 2}, {1, 2, 3});
    std::vector<bool> shown;
    e.run({whenShown(kEditor,
                     [&] {
                         for (int id : {46, 47, 80}) shown.push_back(enabled(kEditor, id));
                         clickItem(kEditor, 2);
                     })},
          3, true);
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true}));
}

TEST(XyGeneratorDialogs, ThePictureOfTheHarmonicDialog) {
    Kept kept;
    xySimpleHarmonicSettings.dampHarmonic = 1;
    xySimpleHarmonicSettings.numberOfPeriods = 3;
    xySimpleHarmonicSettings.frequency = 2;
    Editor e;
    e.add({0, 10}, {1, 3});
    std::string png;
    e.run({click(kEditor, 46), whenShown(kHarmonic,
                                         [&] {
                                             // Taken while the dialog is still up, since the
                                             // window handle is gone after the click. The picture
                                             // is saved for a person to look at; the test itself
                                             // checks just that something was saved.
                                             png = zuvtest::savePng(tkGetWindowHandle(kHarmonic), "xy-generators");
                                             clickItem(kHarmonic, 2);
                                         }),
           click(kEditor, 2)});
    EXPECT_FALSE(png.empty());
}

}  // namespace
}  // namespace xy_generator_dialogs_test
