// The areal concentration arrays dialog driven as the user drives it from
// the source/sink mixing dialog's Recharge... and Evapotrans... buttons:
// the page of one period, constants, use previous, OK and Cancel, and the
// arrays made first when a new package has none.
#include <string>
#include <vector>

#include "ui/models/mt3d/dialogs/areal_concentration_dialog.h"
#include "platform/window/input.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"
#include "dialogs_fixture.h"

using namespace mtdialogtest;
using zuvtest::clickItem;
using zuvtest::dialogItem;
using zuvtest::whenShown;

namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// Each test fills the model's stress periods, runs the dialog through a script of steps and then
// looks at the stored arrays. The dialog works on one kind of source and one species at a time,
// and edits reach the periods with OK, not before. The period it shows is the global
// mtArealCurrentPeriod, which the fixture sets to 1 and puts back afterwards. Sheet and stored
// arrays are both indexed column first, while the helpers take row and column counted from 1.
constexpr int kAreal = 187;
using Steps = std::vector<std::function<bool()>>;

// Returning true ends the step at its first call, without waiting for a dialog. It suits steps
// that follow one after which dialog 187 is known to be open.
std::function<bool()> act(std::function<void()> f) {
    return [f = std::move(f)] {
        f();
        return true;
    };
}
bool on(int id) { return zuvtest::enabled(dialogItem(kAreal, id)); }
std::string textOf(int id) { return zuvtest::text(dialogItem(kAreal, id)); }
// Row i and column j count from 1 and the sheet is stored by columns, so cellOf(2, 3) is
// ssCells(...)[2][1].
SheetCell& cellOf(int i, int j) { return ssCells(ssGetSpreadsheetWindow(kAreal, 30))[j - 1][i - 1]; }
// The text is captured by value because the step runs long after this call returns; `prompt`, if
// given, must live until the script has ended. The prompt is read before the click that closes
// dialog 23.
std::function<bool()> enterReal(const std::string& text, std::string* prompt = nullptr) {
    return whenShown(23, [text, prompt] {
        if (prompt) *prompt = zuvtest::text(dialogItem(23, 6));
        SetWindowTextA(dialogItem(23, 3), text.c_str());
        clickItem(23, 1);
    });
}

class ArealDialog : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The current period is a global that outlives the dialog, so it is saved here and
        // restored in TearDown; otherwise one test would choose the starting period of the next.
        period_ = mtArealCurrentPeriod;
        mtArealCurrentPeriod = 1;
    }
    void TearDown() override {
        mtArealCurrentPeriod = period_;
        DialogTest::TearDown();
    }
    // Returns the dialog's own result, true for OK and false for Cancel. The script is set up
    // before the call because the call does not return until a step closes the dialog, and the
    // check on finished() catches a dialog that closed too early.
    bool run(int kind, int species, Steps steps) {
        bool ok = false;
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script(std::move(steps));
            ok = mtArealSourceSinkDialog(kind, species);
            EXPECT_TRUE(script.finished());
        });
        return ok;
    }
    // Periods count from 1 and species from 0. For p = 2 the loop moves on once, for p = 1 not at
    // all; p must not exceed the number of periods, as the list end is not checked.
    static ArrayControl& stored(int p, int kind, int s = 0) {
        StressPeriod* period = mfStressPeriods;
        while (--p > 0) period = period->next;
        return (kind == 0 ? period->crchArrays : period->cevtArrays)[static_cast<std::size_t>(s)];
    }
    static void setIcbund(int i, int j, int k, int v) {
        gdGet3DGridCell(i, j, k)->modelData->transportValues->icbund = v;
    }
    std::int32_t period_ = 1;
};

}  // namespace

TEST_F(ArealDialog, RechargeRightAfterANewPackageOpensOnZeroArraysAndOKStores) {
    model(0, 2, 3, 2);
    addSpecies(2, 0);
    // One period on top of the model's own, so there are two to move between.
    addPeriods(1);
    mtiFreeArealSourceSink();  // a new package holds no areal arrays
    std::string prompt;
    const bool ok = run(0, 1,
                        Steps{whenShown(kAreal,
                                        [] {
                                            EXPECT_EQ(zuvtest::text(tkGetWindowHandle(kAreal)), "Areal Source/Sink");
                                            EXPECT_EQ(cellOf(2, 3).text, "0.0000");
                                            // At the first of two periods the way back (20) is
                                            // disabled and the way forward (21) enabled.
                                            EXPECT_FALSE(on(20));
                                            EXPECT_TRUE(on(21));
                                            clickItem(kAreal, 27);
                                        }),
                              enterReal("5.5", &prompt), act([] { clickItem(kAreal, 21); }),
                              act([] {
                                  // The constant went to period 1 alone; period 2 still shows
                                  // zeros until use previous is checked.
                                  EXPECT_EQ(cellOf(1, 1).text, "0.0000");
                                  zuvtest::toggleCheck(kAreal, 22);
                              }),
                              act([] {
                                  EXPECT_EQ(cellOf(1, 1).text, "5.5000") << "the previous period's values";
                                  EXPECT_TRUE(cellOf(1, 1).state & CS_PROTECTED);
                                  // With use previous on, the buttons that fill the sheet are
                                  // disabled and the cells protected, but multiplier and format
                                  // stay open.
                                  for (int id : {27, 28, 29}) EXPECT_FALSE(on(id)) << id;
                                  EXPECT_TRUE(on(41));
                                  EXPECT_TRUE(on(42));
                                  clickItem(kAreal, 1);
                              })});
    EXPECT_TRUE(ok);
    EXPECT_EQ(prompt, "Constant concentration value:");
    // Row 2, column 3 of the second species, the same cell whose text was checked in the sheet.
    EXPECT_EQ(stored(1, 0, 1).values[2][1], 5.5);
    EXPECT_EQ(stored(2, 0, 1).values[2][1], 5.5);
    EXPECT_EQ(mfStressPeriods->next->incrch, 1);
    EXPECT_EQ(stored(1, 1, 1).values[2][1], 0.0) << "the other kind is untouched";
    EXPECT_EQ(mtSourceSink->isDefault, 0);
    EXPECT_EQ(mtArealCurrentPeriod, 2);
}

TEST_F(ArealDialog, OnePeriodFormatsAndShading) {
    model(0, 2, 3, 2);
    addSpecies(1, 0);
    // The arrays have to exist before the test can write values into them.
    mtResetArealSourceSinkArrays(0);
    for (int k = 1; k <= 2; ++k) setIcbund(2, 3, k, 0);  // column (2, 3) out of transport
    // One active layer below is enough to keep the cell editable; (2, 3) is inactive in both
    // layers and comes out blank and protected.
    setIcbund(1, 1, 1, 0);                                // (1, 1) active below only
    stored(1, 1).cnstnt = 0.005;
    stored(1, 1).values[1][0] = 0.0001;  // the first active cell of layer 1: (1, 2)
    mtArealCurrentPeriod = 4;             // more than the model has
    const bool ok = run(1, 0, Steps{whenShown(kAreal, [] {
                                        // Period 4 does not exist, so the dialog falls back to
                                        // period 1, and with a single period nothing that moves
                                        // between periods is enabled.
                                        EXPECT_EQ(textOf(19), "1");
                                        for (int id : {20, 21, 22, 88}) EXPECT_FALSE(on(id)) << id;
                                        EXPECT_EQ(textOf(41), "5.000e-03");
                                        EXPECT_EQ(textOf(42), "10G11.4");
                                        EXPECT_EQ(cellOf(1, 2).text, "1.0000e-04");
                                        EXPECT_EQ(cellOf(2, 3).text, " ");
                                        EXPECT_TRUE(cellOf(2, 3).state & CS_PROTECTED);
                                        EXPECT_FALSE(cellOf(1, 1).state & CS_PROTECTED);
                                        zuvtest::savePng(tkGetWindowHandle(kAreal), "areal-concentration-dialog");
                                        // A new multiplier and a constant of 2 are both entered
                                        // before Cancel, so the checks at the end cover the two
                                        // kinds of edit.
                                        zuvtest::typeInto(kAreal, 41, "0.01");
                                        clickItem(kAreal, 27);
                                    }),
                                    enterReal("2"), act([] {
                                        EXPECT_EQ(textOf(41), "0.010");
                                        clickItem(kAreal, 2);
                                    })});
    EXPECT_FALSE(ok);
    EXPECT_EQ(stored(1, 1).cnstnt, 0.005) << "Cancel leaves the periods";
    EXPECT_EQ(stored(1, 1).values[0][0], 0.0);
}

TEST_F(ArealDialog, ATypedConcentrationIsNotALayerNumber) {
    // Three layers, so that 5.5 could not pass as a layer number if the sheet checked it as one.
    model(0, 2, 3, 3);
    addSpecies(1, 0);
    mtResetArealSourceSinkArrays(0);
    auto clickCell = [](int i, int j) {
        HWND s = ssGetSpreadsheetWindow(kAreal, 30);
        // The cell's rectangle depends on the part of the sheet in view, and it is asked for by
        // column and then row, counted from 0.
        RECT r = ssGetCellRect(s, ssGetVisibleRange(s), j - 1, i - 1);
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        zuvtest::injectButton(s, x, y, zuvtest::kLeft, true);
        zuvtest::injectButton(s, x, y, zuvtest::kLeft, false);
    };
    const bool ok = run(1, 0,
                        Steps{whenShown(kAreal, [&] { clickCell(2, 2); }),
                              act([] {
                                  HWND s = ssGetSpreadsheetWindow(kAreal, 30);
                                  // Selecting the whole text makes the typed characters replace
                                  // the old value instead of joining it.
                                  SendMessageA(ssState(s)->editor, EM_SETSEL, 0, -1);
                                  for (char ch : std::string("5.5")) platform::wmInputChar(static_cast<unsigned char>(ch));
                              }),
                              act([] {
                                  // Return ends the edit in a step of its own, before OK stores
                                  // the sheet.
                                  platform::wmInputKey(VK_RETURN, true);
                                  platform::wmInputKey(VK_RETURN, false);
                              }),
                              act([] { clickItem(kAreal, 1); })});
    EXPECT_TRUE(ok);
    EXPECT_EQ(stored(1, 1).values[1][1], 5.5);
}
