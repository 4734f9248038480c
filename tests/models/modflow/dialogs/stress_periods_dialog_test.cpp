// The stress periods dialog driven as the user drives it: the buttons, the
// arrows, typed values, clicks in the graph, the init dialog with its
// question, OK and Cancel; the working array seen while it is open and the
// period list after it closes. The graph is checked through the drawing
// recorders.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "data/models/modflow/bc/bc_lists.h"
#include "ui/models/modflow/dialogs/stress_periods_dialog.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"
#include "layer_fixture.h"

namespace stress_periods_dialog_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

using zuvtest::clickItem;
using zuvtest::whenShown;

// Window ids of the dialog and of the init dialog that its item 6 opens. Other items used below: 1
// OK, 2 Cancel, 3 and 4 insert left and right, 5 delete, 7 and 8 previous and next, 10 the index,
// 11 to 13 length, steps and multiplier, 26 and 27 the transport fields.
constexpr int kDialog = 114;
constexpr int kInit = 115;

// Short form of a period for the tables of the tests: makePeriods() turns it into a stored stress
// period, entries() of the graph fixture into an entry of the working array.
struct Period {
    double perlen;
    int nstp;
    double tsmult;
};

// Fixture for the tests that open the dialog itself. makePeriods() builds the stored list, run()
// plays the steps, and lengths() reads the list back as its simplest fingerprint. The current
// period index is global, so it is saved before each test and put back after it.
class StressPeriodsDialog : public LayerArrays {
protected:
    void SetUp() override {
        LayerArrays::SetUp();
        index_ = currentPeriodIndex;
        // The grid has two layers, which is why the output flags per layer have two elements in
        // the step count test.
        build(3, 3, 2);
    }
    void TearDown() override {
        currentPeriodIndex = index_;
        // A highlight remembered from this test could make a later drawing erase a rectangle that
        // is not on its canvas.
        mfSPHighlight = {};
        LayerArrays::TearDown();
    }
    static void makePeriods(const std::vector<Period>& periods) {
        mfDeleteAllSP(3);
        StressPeriod* previous = nullptr;
        for (const Period& p : periods) {
            // Each period goes in after the one made before it, and the null of the first round
            // starts the list. The 0.0 and 1000 become dt0 and mxstrn, which the transport test
            // expects unchanged in mode 2.
            previous = mfInsertSP(previous, p.perlen, p.nstp, p.tsmult, 0.0, 1000, 3);
            ASSERT_NE(previous, nullptr);
        }
    }
    static std::vector<double> lengths() {
        std::vector<double> out;
        for (StressPeriod* p = mfStressPeriods; p; p = p->next) out.push_back(p->perlen);
        return out;
    }
    // Runs the dialog in the given mode; its result.
    static bool run(std::vector<std::function<bool()>> steps, BYTE* cancelled, int mode = 2) {
        bool result = false;
        zuvtest::runInToolkit([&] {
            // The script has to exist before the call below, because that call does not return
            // until the dialog closes and the steps run meanwhile. A list of steps must therefore
            // end with one that closes the dialog.
            zuvtest::IdleScript script(std::move(steps));
            result = mfModflowStressPeriodsDialog(cancelled, mode);
            // Steps left over mean that the dialog returned before the test had done all it
            // describes.
            EXPECT_TRUE(script.finished());
        });
        return result;
    }
    // This makes a step and clicks nothing yet. The id is copied into it, as the step runs after
    // this call has ended.
    static std::function<bool()> click(int id) {
        return whenShown(kDialog, [id] { clickItem(kDialog, id); });
    }
    std::int32_t index_ = 1;
};

// One row of the button table: how many periods there are, where the dialog starts, the buttons
// clicked in order, and the state expected while the dialog is still open.
struct ButtonCase {
    const char* name;
    int periods;
    int start;
    std::vector<int> buttons;
    int count;      // entries afterwards
    int current;    // current index afterwards
    int newAt;      // 1-based position of the new entry, 0 for none
    bool deleteOn;  // Delete enabled afterwards
};

}  // namespace

TEST_F(StressPeriodsDialog, ButtonsMoveTheCurrentPeriodAndEditOnlyTheWorkingArray) {
    // An insert left of 3 takes position 3 and moves the index to 4, so the same period stays
    // current; an insert on the right takes 4 and leaves the index at 3. Deleting the last entry
    // steps back by one, and a start index beyond the list falls back to 1.
    const std::vector<ButtonCase> cases = {
        {"insert left on 3 of 5", 5, 3, {3}, 6, 4, 3, true},
        {"insert right on 3 of 5", 5, 3, {4}, 6, 3, 4, true},
        {"delete the last of 3", 3, 3, {5}, 2, 2, 0, true},
        {"delete down to one", 2, 1, {5}, 1, 1, 0, false},
        {"index 7 of 5 opens on 1", 5, 7, {}, 5, 1, 0, true},
        {"next, next, previous", 4, 1, {8, 8, 7}, 4, 2, 0, true},
        {"next stops at the last", 2, 2, {8}, 2, 2, 0, true},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Period> periods;
        // The lengths 1, 2, 3 and so on make each period recognisable, so a lost or moved one
        // shows in lengths().
        for (int n = 1; n <= c.periods; ++n) periods.push_back({double(n), 1, 1.0});
        makePeriods(periods);
        const std::vector<double> before = lengths();
        currentPeriodIndex = c.start;
        int count = 0, current = 0, newAt = 0;
        bool deleteOn = false;
        std::vector<std::function<bool()>> steps;
        for (int b : c.buttons) steps.push_back(click(b));
        // The state is read before Cancel is clicked in the same step, because it is the working
        // array of the open dialog that counts here, not the stored list.
        steps.push_back(whenShown(kDialog, [&] {
            count = static_cast<int>(mfSPWork.entries.size());
            current = currentPeriodIndex;
            // An entry without a period pointer was inserted in this session and has no
            // counterpart in the stored list. No case inserts twice, so the position found is that
            // of the one new entry.
            for (int n = 0; n < count; ++n)
                if (!mfSPWork.entries[static_cast<std::size_t>(n)].period) newAt = n + 1;
            deleteOn = zuvtest::enabled(zuvtest::dialogItem(kDialog, 5));
            clickItem(kDialog, 2);
        }));
        // Starts as the opposite of the expected 1, so a dialog that leaves it alone is noticed.
        BYTE cancelled = 0;
        EXPECT_FALSE(run(steps, &cancelled));
        EXPECT_EQ(cancelled, 1);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(current, c.current);
        EXPECT_EQ(newAt, c.newAt);
        EXPECT_EQ(deleteOn, c.deleteOn);
        // Cancel leaves the list as it was.
        EXPECT_EQ(lengths(), before);
    }
}

TEST_F(StressPeriodsDialog, OkWritesInsertsDeletesAndChangedValuesInOrder) {
    makePeriods({{1, 1, 1.0}, {2, 1, 1.0}, {3, 1, 1.0}});
    // The addresses are kept because OK has to change stored periods in place: the boundary data
    // hangs on these objects, and a rebuilt list with the same lengths would not do.
    StressPeriod* second = mfGetStressPeriod(2);
    StressPeriod* third = mfGetStressPeriod(3);
    // An inserted period takes its values from these defaults. They occur nowhere in the list
    // above, so 7, 3 and 1.5 identify the new period.
    mfDefaults.stressPeriodLength = 7.0;
    mfDefaults.numberOfTimesteps = 3;
    mfDefaults.timestepMultiplier = 1.5;
    currentPeriodIndex = 1;
    BYTE cancelled = 1;
    // Delete period 1, insert one left of the old period 2, change period 3.
    std::string total;
    // The working lengths go from 1, 2, 3 to 2, 3 by the delete and to 7, 2, 3 by the insert. The
    // Next clicks bring up the third entry, and typing 4.5 there makes the total 7 + 2 + 4.5 =
    // 13.5.
    const bool ok = run({click(5), click(3), click(8), click(8), whenShown(kDialog, [] {
                             zuvtest::typeInto(kDialog, 11, "4.5");
                         }),
                         // The next event notices the edit and shows the new total.
                         click(13), whenShown(kDialog, [&] { total = zuvtest::text(zuvtest::dialogItem(kDialog, 17)); }),
                         click(1)},
                        &cancelled);
    EXPECT_EQ(total, " 13.50 ");
    EXPECT_TRUE(ok);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(lengths(), (std::vector<double>{7.0, 2.0, 4.5}));
    EXPECT_EQ(mfGetStressPeriod(2), second);
    EXPECT_EQ(mfGetStressPeriod(3), third);
    // The new period is now the head of the list, so it must have no predecessor, and it needs as
    // many step records as its step count says.
    const StressPeriod* made = mfGetStressPeriod(1);
    EXPECT_EQ(made->nstp, 3);
    EXPECT_DOUBLE_EQ(made->tsmult, 1.5);
    EXPECT_EQ(made->steps.size(), 3u);
    EXPECT_EQ(made->prev, nullptr);
}

TEST_F(StressPeriodsDialog, StepCountChangesKeepOldStepsAndGiveNewOnesTheDefaults) {
    struct Case {
        int from, to;
    };
    for (const Case c : {Case{2, 4}, Case{4, 2}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        makePeriods({{10, c.from, 1.0}});
        StressPeriod* p = mfStressPeriods;
        for (std::size_t s = 0; s < p->steps.size(); ++s) {
            // Old steps get values unlike the defaults and a running incode, so a kept step, a
            // shifted one and a fresh one can be told apart.
            p->steps[s].incode = 5 + static_cast<int>(s);
            p->steps[s].ihddfl = 0;
            p->steps[s].hdpr.assign(2, 0);
        }
        currentPeriodIndex = 1;
        BYTE cancelled = 1;
        // The pointer p is used again after the run, which relies on OK editing the period in
        // place.
        ASSERT_TRUE(run({whenShown(kDialog, [c] { zuvtest::typeInto(kDialog, 12, std::to_string(c.to)); }), click(1)},
                        &cancelled));
        ASSERT_EQ(p->nstp, c.to);
        ASSERT_EQ(p->steps.size(), static_cast<std::size_t>(c.to));
        for (int s = 0; s < c.to; ++s) {
            const TimeStepOutput& t = p->steps[static_cast<std::size_t>(s)];
            // From 2 to 4, steps 0 and 1 keep incode 5 and 6 while steps 2 and 3 get the defaults.
            // From 4 to 2 the first two remain and the other branch is not entered.
            if (s < c.from) {
                EXPECT_EQ(t.incode, 5 + s);
                EXPECT_EQ(t.ihddfl, 0);
                EXPECT_EQ(t.hdpr, (std::vector<BYTE>{0, 0}));
            } else {
                EXPECT_EQ(t.incode, -1);
                EXPECT_EQ(t.ihddfl, 1);
                EXPECT_EQ(t.ibudfl, 1);
                EXPECT_EQ(t.icbcfl, 1);
                // Each of the four lists has one flag per layer, and a new step has them all on.
                for (const std::vector<BYTE>* f : {&t.hdpr, &t.ddpr, &t.hdsv, &t.ddsv})
                    EXPECT_EQ(*f, (std::vector<BYTE>{1, 1}));
            }
        }
    }
}

TEST_F(StressPeriodsDialog, NewPeriodsTakeTheFirstPeriodsDataAsItWasAtOpening) {
    makePeriods({{1, 1, 1.0}, {2, 1, 1.0}});
    ASSERT_EQ(mfInitializeWell(), 1);
    ASSERT_TRUE(mfiAddWellCell(cell(2, 2, 1)));
    // Two different rates show from which period an inserted one took its data.
    mfStressPeriods->wells->q = 100.0;
    mfStressPeriods->next->wells->q = 5.0;
    // The flag is set in the period that gets copied, so the 0 expected at the end proves that it
    // is cleared for the head of the list and not merely copied.
    mfStressPeriods->wellUsePrevious = 1;
    mfStressPeriods->next->wellUsePrevious = 1;
    currentPeriodIndex = 1;
    BYTE cancelled = 1;
    // The first period goes, a new one comes in its place and one after.
    ASSERT_TRUE(run({click(5), click(3), click(4), click(1)}, &cancelled));
    std::vector<double> q;
    // The -1 stands for a period without a well, so a missing copy shows up in the comparison and
    // is not read through a null pointer.
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) q.push_back(p->wells ? p->wells->q : -1.0);
    // The rate 100 belonged to the period deleted in this same session, yet both inserted periods
    // carry it. Its data must therefore be held from the opening on; taking it from the first
    // period left after the delete would give 5.
    EXPECT_EQ(q, (std::vector<double>{100.0, 100.0, 5.0}));
    // The first period has nothing before it to reuse.
    EXPECT_EQ(mfStressPeriods->wellUsePrevious, 0);
}

TEST_F(StressPeriodsDialog, InitializeReplacesTheListAtOnceAndCancelKeepsIt) {
    log_.reset();  // the question is answered in its dialog
    makePeriods({{1, 1, 1.0}, {2, 1, 1.0}, {3, 1, 1.0}, {4, 1, 1.0}});
    // This differs from the 3 typed later, so the check at the end can see the default change. The
    // index starts on 4, a position that the new list of three does not have.
    mfDefaults.numberOfStressPeriods = 10;
    currentPeriodIndex = 4;
    bool asked = false;
    int countInside = 0, currentInside = 0;
    BYTE cancelled = 0;
    const bool ok = run({click(6), whenShown(kInit, [] {
                             // Items 3, 4 and 5 of the init dialog are the number of periods,
                             // their length and their number of steps.
                             zuvtest::typeInto(kInit, 3, "3");
                             zuvtest::typeInto(kInit, 4, "2.5");
                             zuvtest::typeInto(kInit, 5, "2");
                             clickItem(kInit, 1);
                         }),
                         whenShown(17, [&] {
                             // Window 17 is the question. Its item 1 accepts and its item 2, used
                             // in the next test, declines.
                             asked = true;
                             clickItem(17, 1);
                         }),
                         whenShown(kDialog, [&] {
                             countInside = static_cast<int>(mfSPWork.entries.size());
                             currentInside = currentPeriodIndex;
                             clickItem(kDialog, 2);
                         })},
                        &cancelled);
    // The dialog still reports a Cancel, although the stored list is already the new one:
    // initializing bypasses the working array's rule that nothing is stored before OK.
    EXPECT_FALSE(ok);
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(asked);
    EXPECT_EQ(countInside, 3);
    EXPECT_EQ(currentInside, 1);
    EXPECT_EQ(lengths(), (std::vector<double>{2.5, 2.5, 2.5}));
    EXPECT_EQ(mfStressPeriods->nstp, 2);
    EXPECT_EQ(mfDefaults.numberOfStressPeriods, 3);
}

TEST_F(StressPeriodsDialog, InitCancelAndADeclinedQuestionChangeNothing) {
    log_.reset();
    makePeriods({{1, 1, 1.0}, {2, 1, 1.0}});
    // Neither this 10 nor the two periods above match the 6 typed below, so a trace of the
    // declined number would show in one of the checks.
    mfDefaults.numberOfStressPeriods = 10;
    BYTE cancelled = 0;
    // The question's Cancel leaves the init dialog open; its Cancel ends it.
    run({click(6), whenShown(kInit, [] {
             zuvtest::typeInto(kInit, 3, "6");
             clickItem(kInit, 1);
         }),
         whenShown(17, [] { clickItem(17, 2); }), whenShown(kInit, [] { clickItem(kInit, 2); }), click(2)},
        &cancelled);
    EXPECT_EQ(lengths(), (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(mfDefaults.numberOfStressPeriods, 10);
}

TEST_F(StressPeriodsDialog, TypedIndexMovesTheFieldsAndLimitsHoldTheValues) {
    makePeriods({{1, 1, 1.0}, {2, 3, 1.2}, {3, 1, 1.0}});
    currentPeriodIndex = 1;
    std::string length, begin, total, count;
    BYTE cancelled = 1;
    run({whenShown(kDialog, [] { zuvtest::typeInto(kDialog, 10, "2"); }), whenShown(kDialog, [&] {
             // These are read one step after the index was typed. Period 2 begins at 1.00, the
             // length of period 1, and the total is 1 + 2 + 3 = 6.00.
             length = zuvtest::text(zuvtest::dialogItem(kDialog, 11));
             begin = zuvtest::text(zuvtest::dialogItem(kDialog, 25));
             total = zuvtest::text(zuvtest::dialogItem(kDialog, 17));
             count = zuvtest::text(zuvtest::dialogItem(kDialog, 15));
             zuvtest::typeInto(kDialog, 13, "0");
         }),
         click(1)},
        &cancelled);
    EXPECT_EQ(length, "2.000");
    EXPECT_EQ(begin, "  1.00 ");
    EXPECT_EQ(total, "  6.00 ");
    EXPECT_EQ(count, "3 ");
    // A zero multiplier is refused: the graph and the times divide by it.
    EXPECT_GT(mfGetStressPeriod(2)->tsmult, 0.0);
}

TEST_F(StressPeriodsDialog, TransportFieldsOnlyInTransportMode) {
    // Mode 1 is the transport mode. In mode 2 the fields are disabled and nothing is typed, so OK
    // must leave dt0 and mxstrn at the 0.0 and 1000 from makePeriods().
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        makePeriods({{1, 1, 1.0}, {2, 1, 1.0}});
        // Starting on the second period checks that the typed values go to the current period and
        // not simply to the first.
        currentPeriodIndex = 2;
        bool stepOn = false, countOn = false;
        BYTE cancelled = 1;
        run({whenShown(kDialog,
                       [&] {
                           stepOn = zuvtest::enabled(zuvtest::dialogItem(kDialog, 26));
                           countOn = zuvtest::enabled(zuvtest::dialogItem(kDialog, 27));
                           if (mode == 1) {
                               zuvtest::typeInto(kDialog, 26, "2.5");
                               zuvtest::typeInto(kDialog, 27, "40");
                           }
                       }),
             click(1)},
            &cancelled, mode);
        EXPECT_EQ(stepOn, mode == 1);
        EXPECT_EQ(countOn, mode == 1);
        const StressPeriod* p = mfGetStressPeriod(2);
        EXPECT_EQ(p->dt0, mode == 1 ? 2.5 : 0.0);
        EXPECT_EQ(p->mxstrn, mode == 1 ? 40 : 1000);
    }
}

TEST_F(StressPeriodsDialog, ClicksInTheGraphPickThePeriodUnderThem) {
    makePeriods({{1, 2, 1.0}, {2, 3, 1.5}, {4, 4, 1.0}, {1, 1, 1.0}, {2, 5, 0.8}});
    currentPeriodIndex = 3;
    int width = 0, height = 0;
    std::vector<int> picked;
    std::string png;
    BYTE cancelled = 0;
    // The width and height are taken by reference because they are still 0 when the steps are
    // built; the first step fills them in. The fraction is copied, as the parameter is gone when
    // the step runs.
    auto clickGraph = [&](double fraction) {
        return whenShown(kDialog, [&, fraction] {
            zuvtest::clickAt(kDialog, 9, static_cast<int>(fraction * width), height / 2);
        });
    };
    // The index is read in a step of its own, after the click has been handled.
    auto note = [&] { return whenShown(kDialog, [&] { picked.push_back(currentPeriodIndex); }); };
    run({whenShown(kDialog, [&] {
             tkGetClientSize(kDialog, 9, &width, &height);
             png = zuvtest::savePng(tkGetWindowHandle(kDialog), "modflow-stress-periods-dialog");
         }),
         clickGraph(0.01), note(), clickGraph(0.99), note(), clickGraph(0.45), note(), click(2)},
        &cancelled);
    EXPECT_FALSE(png.empty());
    // Left of the axis, right of it, and inside the third period (3 to 7 of 10).
    EXPECT_EQ(picked, (std::vector<int>{1, 5, 3}));
}

// ---- The graph -------------------------------------------------------------------------------

namespace {

// One drawn line with the colour it was drawn in. Colour 1 marks the axis and the dividers, colour
// 3 the ticks of the time steps.
struct Line {
    int color;
    double x0, y0, x1, y1;
};
// What the graph drew during one test, together with the state needed to make sense of the calls:
// pen position, colour and draw mode.
struct Recorded {
    int color = 1;
    double x = 0, y = 0;
    std::vector<Line> lines;
    std::vector<std::vector<int>> fills;  // x, y, w, h, mode
    int mode = 0;
};
// The recorder callbacks capture nothing, so they reach the record of the running test through
// this pointer. SetUp() sets it and TearDown() clears it; a callback in between those times would
// have no record to write to.
Recorded* rec = nullptr;

RdDrawRecorder drawRecorder() {
    RdDrawRecorder r;
    r.setColor = [](int n) { rec->color = n; };
    r.moveTo = [](double x, double y) {
        rec->x = x;
        rec->y = y;
    };
    // A line starts where the last move or line ended, so the pen position has to advance here
    // too; otherwise a chain of lines would be recorded with one common start.
    r.lineTo = [](double x, double y) {
        rec->lines.push_back({rec->color, rec->x, rec->y, x, y});
        rec->x = x;
        rec->y = y;
    };
    // A fixed canvas size lets the tests work out pixel positions without a window.
    r.canvasSize = [](int* w, int* h, int, int) {
        *w = 200;
        *h = 60;
    };
    r.selectCanvas = [](int, int) { return 0; };
    return r;
}
RdExtraDrawRecorder extraRecorder() {
    RdExtraDrawRecorder r;
    r.setDrawMode = [](int m) { rec->mode = m; };
    r.clearCanvas = [] {};
    // The draw mode is stored with each fill, because it may have been switched back by the time a
    // test looks at it.
    r.filledRectangle = [](int x, int y, int w, int h) { rec->fills.push_back({x, y, w, h, rec->mode}); };
    return r;
}

// Fixture for the graph without a dialog: entries() fills the working array directly, the drawing
// functions are called by the test, and the recorders catch what they draw.
class SPGraph : public ::testing::Test {
protected:
    void SetUp() override {
        rec = &recorded;
        draw = drawRecorder();
        extra = extraRecorder();
        rdDrawRecorder = &draw;
        rdExtraDrawRecorder = &extra;
        index_ = currentPeriodIndex;
        mfSPHighlight = {};
    }
    void TearDown() override {
        // The global hooks point to members of this fixture, so they are removed before it is
        // destroyed.
        rdDrawRecorder = nullptr;
        rdExtraDrawRecorder = nullptr;
        rec = nullptr;
        mfiFreeSPArrays();
        currentPeriodIndex = index_;
        mfSPHighlight = {};
    }
    static void entries(const std::vector<Period>& periods) {
        // Clearing first lets a test call this a second time with other periods. Each entry then
        // goes in at the position equal to the current size, which is the end.
        mfiFreeSPArrays();
        for (const Period& p : periods)
            ASSERT_TRUE(mfiInsertSPArray(static_cast<int>(mfSPWork.entries.size()), p.perlen, p.nstp, p.tsmult, 0, 1));
    }
    std::vector<Line> ofColor(int c) const {
        std::vector<Line> out;
        for (const Line& l : recorded.lines)
            if (l.color == c) out.push_back(l);
        return out;
    }
    Recorded recorded;
    RdDrawRecorder draw;
    RdExtraDrawRecorder extra;
    std::int32_t index_ = 1;
};

}  // namespace

TEST_F(SPGraph, FiveUnequalPeriodsGiveDividersTicksAndOneHighlight) {
    // 200 x 60: left 10.5, right 189.5, span 179, top 20.5, bottom 39.5.
    entries({{1, 1, 1.0}, {2, 2, 1.0}, {3, 3, 2.0}, {2, 1, 1.0}, {2, 4, 1.0}});
    currentPeriodIndex = 3;
    mfiDrawSPGraph();
    // The frame is computed for the size that the recorder reports; any other size would give
    // positions that do not match the drawing.
    const SpGraphFrame f = mfiSPGraphFrame(200, 60);
    const std::vector<Line> axis = ofColor(1);
    // The axis, the first divider and one divider per period.
    ASSERT_EQ(axis.size(), 7u);
    EXPECT_DOUBLE_EQ(axis[0].y0, f.middle);
    // Running sums of the lengths 1, 2, 3, 2 and 2. The divider for n = 2 lies at 3/10 of the
    // span: 53.7 + 10.5 + 0.5 = 64.7. The dividers are found at n + 1 because the axis was drawn
    // first.
    const double ends[] = {0, 1, 3, 6, 8, 10};
    for (int n = 0; n <= 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_NEAR(axis[static_cast<std::size_t>(n) + 1].x0, ends[n] / 10.0 * f.span + f.left + 0.5, 1e-9);
        EXPECT_DOUBLE_EQ(axis[static_cast<std::size_t>(n) + 1].y0, f.bottom);
        EXPECT_DOUBLE_EQ(axis[static_cast<std::size_t>(n) + 1].y1, f.top);
    }
    // One tick for a one-step period (on its divider), n - 1 for n steps.
    const std::vector<Line> ticks = ofColor(3);
    // Steps of 1, 2, 3, 1 and 4 give 1, 1, 2, 1 and 3 ticks, eight in all. The two of period 3 are
    // therefore ticks[2] and ticks[3].
    EXPECT_EQ(ticks.size(), 1u + 1u + 2u + 1u + 3u);
    // Period 3 (3 steps, multiplier 2) splits 1 : 2 : 4.
    const double x0 = axis[3].x0, x1 = axis[4].x0;
    EXPECT_NEAR(ticks[2].x0, x0 + (x1 - x0) / 7.0, 1e-9);
    EXPECT_NEAR(ticks[3].x0, x0 + 3.0 * (x1 - x0) / 7.0, 1e-9);
    // The highlight over period 3, in XOR, then the copy mode again.
    ASSERT_EQ(recorded.fills.size(), 1u);
    const std::vector<int> h = recorded.fills[0];
    // This is the position of the divider cut to a whole pixel: 64.7 becomes 64.
    EXPECT_EQ(h[0], static_cast<int>(3.0 / 10.0 * f.span + f.left + 0.5));
    EXPECT_EQ(h[1], static_cast<int>(f.top));
    EXPECT_EQ(h[4], 1);
    EXPECT_EQ(recorded.mode, 0);
    // The size drawn is remembered, since erasing the highlight later needs the same rectangle.
    EXPECT_EQ(mfSPHighlight.width, h[2]);
    // Moving the highlight erases the old one first.
    recorded.fills.clear();
    currentPeriodIndex = 5;
    mfiHighlightCurrentSP(true);
    // Filling the same rectangle twice in XOR restores what was under it. The first fill must
    // therefore repeat h exactly, or part of the old highlight would stay; the second one marks
    // period 5.
    ASSERT_EQ(recorded.fills.size(), 2u);
    EXPECT_EQ(recorded.fills[0], h);
}

TEST_F(SPGraph, EqualTicksForMultiplierOne) {
    // A multiplier of 1 is a case of its own because the closed formula for a geometric series
    // becomes 0 / 0 there. Four equal steps put the ticks at 1/4, 2/4 and 3/4.
    entries({{8, 4, 1.0}});
    mfiDrawSPGraph();
    const std::vector<Line> dividers = ofColor(1), ticks = ofColor(3);
    ASSERT_EQ(ticks.size(), 3u);
    const double x0 = dividers[1].x0, x1 = dividers[2].x0;
    for (int n = 0; n < 3; ++n) EXPECT_NEAR(ticks[static_cast<std::size_t>(n)].x0, x0 + (n + 1) * (x1 - x0) / 4.0, 1e-9);
}

TEST_F(SPGraph, ClicksPickWithStrictBounds) {
    entries({{1, 1, 1.0}, {1, 1, 1.0}, {2, 1, 1.0}});
    const SpGraphFrame f = mfiSPGraphFrame(200, 60);
    struct Case {
        double x;
        int period;
    };
    // The lengths 1, 1 and 2 add up to 4, so this boundary is a quarter along: 10.5 + 179 * 0.25 =
    // 55.25.
    const double divider = f.left + f.span * 0.25;  // between periods 1 and 2
    // Positions on or outside the ends of the axis count as the first or the last period. A
    // position exactly on an inner divider belongs to neither neighbour and gives 0. At 0.4 of the
    // span the hit lies between 0.25 and 0.5, which is period 2.
    for (const Case c : {Case{0, 1}, Case{f.left, 1}, Case{199, 3}, Case{f.right, 3}, Case{f.left + 1, 1},
                         Case{f.left + f.span * 0.4, 2}, Case{f.left + f.span * 0.9, 3}, Case{divider, 0}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(mfiSPAtGraphX(mfSPWork.entries, c.x, f), c.period);
    }
    // Two equal periods put their divider on pixel 100: a click there
    // keeps the current period, one pixel either side picks.
    entries({{1, 1, 1.0}, {1, 1, 1.0}});
    struct Pick {
        int x, start, expected;
    };
    // The divider is at 10.5 + 179 / 2 = 100, a whole pixel that a click can hit. Both start
    // values are tried there, so keeping the index cannot be confused with picking one particular
    // side.
    for (const Pick p : {Pick{100, 1, 1}, Pick{100, 2, 2}, Pick{99, 2, 1}, Pick{101, 1, 2}}) {
        currentPeriodIndex = p.start;
        mfiPickSPFromGraph(p.x);
        EXPECT_EQ(currentPeriodIndex, p.expected) << p.x << " from " << p.start;
    }
}
}  // namespace stress_periods_dialog_test
