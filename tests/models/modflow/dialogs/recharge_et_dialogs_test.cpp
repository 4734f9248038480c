// The recharge and evapotranspiration package dialogs driven as the user
// drives them from the MODFLOW menu: the page of one period, the option and
// view rules, the transfers with their questions, New, Import, Export, OK
// and Cancel; the stress periods and defaults checked after each.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../../files/file_dialog_step.h"
#include "ui/models/modflow/dialogs/recharge_et_dialogs.h"
#include "work/models/modflow/files/recharge_et_files.h"
#include "ui/models/modflow/ui/modflow_menu.h"
#include "platform/controls/controls.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/scratch.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"
#include "sp_arrays_fixture.h"
#include "../files/package_reader_support.h"
#include "data/common/module_codes.h"

namespace recharge_et_dialogs_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

using zuvtest::clickItem;
using zuvtest::dialogItem;
using zuvtest::whenShown;
using Steps = std::vector<std::function<bool()>>;

// Both dialogs use the same item numbers for the same roles: 19 shows the period, 20 and 21 page
// back and forward, 22 is the flag for using the previous period's values, 27 to 29 are the
// constant and data set transfers, 30 is the sheet, 35 the multiplier and 36 the format.
constexpr int kRch = 121;
constexpr int kEvt = 125;

// Wraps an action as a step that is done after one run. It does not wait for a window, so it suits
// only a dialog that an earlier step has already found open; whenShown is for the others.
std::function<bool()> act(std::function<void()> f) {
    return [f = std::move(f)] {
        f();
        return true;
    };
}
bool on(int n, int id) { return zuvtest::enabled(dialogItem(n, id)); }
std::string textOf(int n, int id) { return zuvtest::text(dialogItem(n, id)); }
// Asks the button itself for its state, so radio buttons and check boxes are read the same way.
bool checked(int n, int id) { return SendMessageA(dialogItem(n, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
HWND sheetOf(int n) { return ssGetSpreadsheetWindow(n, 30); }
// Takes row i and column j counted from 1, while the sheet stores its cells column first and from
// 0: row 2, column 4 is [3][1]. The reference points into the live sheet, so read it within the
// step that needs it.
SheetCell& cellOf(int n, int i, int j) { return ssCells(sheetOf(n))[j - 1][i - 1]; }

// Sends a real press and release to the middle of the cell. The rectangle is worked out from the
// range now visible, so the cell has to be scrolled into view; the small grids here fit that.
void clickCell(int n, int i, int j) {
    HWND s = sheetOf(n);
    RECT r = ssGetCellRect(s, ssGetVisibleRange(s), j - 1, i - 1);
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    zuvtest::injectButton(s, x, y, zuvtest::kLeft, true);
    zuvtest::injectButton(s, x, y, zuvtest::kLeft, false);
}
void pressKey(UINT vk) {
    platform::wmInputKey(vk, true);
    platform::wmInputKey(vk, false);
}
// Split into three steps so that the toolkit can handle the click before the text arrives, and the
// text before Return ends the entry. The values are captured by copy because the steps run after
// this function has returned.
Steps typeIntoCell(int n, int i, int j, const std::string& text) {
    return {act([=] { clickCell(n, i, j); }),
            act([=] {
                // Selects the whole of the editor's text, so the first character typed replaces
                // the old value instead of adding to it.
                SendMessageA(ssState(sheetOf(n))->editor, EM_SETSEL, 0, -1);
                for (char ch : text) platform::wmInputChar(static_cast<unsigned char>(ch));
            }),
            act([] { pressKey(VK_RETURN); })};
}
// Joins step lists, so that the several steps of typeIntoCell can stand in the middle of a script.
// The left list is taken by value and extended; the right one is left as it was.
Steps operator+(Steps a, const Steps& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Answers the dialog that asks for one number: item 6 holds the prompt, item 3 the value and item
// 1 confirms. The prompt is copied out before the click closes the window. A string passed for it
// must outlive the script.
std::function<bool()> enterReal(const std::string& text, std::string* prompt = nullptr) {
    return whenShown(23, [text, prompt] {
        if (prompt) *prompt = zuvtest::text(dialogItem(23, 6));
        SetWindowTextA(dialogItem(23, 3), text.c_str());
        clickItem(23, 1);
    });
}
// Answers the question dialog with item 1 for yes or 2 for no. The question is spread over three
// text items, which are appended without a separator, so the string passed in should start empty.
std::function<bool()> answerInquiry(bool ok, std::string* question = nullptr) {
    return whenShown(17, [ok, question] {
        if (question)
            for (int id : {3, 4, 5}) *question += zuvtest::text(dialogItem(17, id));
        clickItem(17, ok ? 1 : 2);
    });
}
// Looks once and does not wait, which is what a test needs to show that no question came up. A
// window handle alone is not enough, since the window may exist but be hidden.
bool inquiryShown() {
    HWND w = tkGetWindowHandle(17);
    return w && zuvtest::visible(w);
}

// Isolates each test from the state the dialogs keep between openings. The remembered period and
// view are globals, so a test that leaves period 3 behind would otherwise change the page on which
// the next test opens.
class RechargeETDialogs : public SpArrays {
protected:
    void SetUp() override {
        SpArrays::SetUp();
        rechargeMemory_ = mfRechargeDialogMemory;
        etMemory_ = mfETDialogMemory;
        mfRechargeDialogMemory = {};
        mfETDialogMemory = {};
        // A file dialog can change the working directory of the process, so it is noted here and
        // put back in TearDown.
        cwd_ = std::filesystem::current_path();
    }
    void TearDown() override {
        std::filesystem::current_path(cwd_);
        mfRechargeDialogMemory = rechargeMemory_;
        mfETDialogMemory = etMemory_;
        SpArrays::TearDown();
    }
    // The model with the output control in use, as a new project has it.
    void model(int ni, int nj, int nk, std::initializer_list<double> lengths, bool with2D = true) {
        buildModel(ni, nj, nk, lengths, with2D);
        // A unit number other than zero marks a package as in use in the basic package's table.
        // The slots are looked up by name through mfIunitSlots and not by a fixed index.
        mfBasic->iunit[mfIunitSlots.out1] = 22;
        mfBasic->iunit[mfIunitSlots.rch1] = 18;
        mfBasic->iunit[mfIunitSlots.evt1] = 17;
    }
    // The script has to be in place before the menu call, because that call returns only once the
    // dialog has closed. The steps must therefore end by closing it, and finished() afterwards
    // shows that none was left waiting.
    static void menu(int item, Steps steps) {
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script(std::move(steps));
            gsiDoModflowMenu(item);
            EXPECT_TRUE(script.finished());
        });
    }
    // Gives the array saved in period p, not the page the dialog is showing. Kinds 0 to 3 are the
    // evapotranspiration arrays in the order of its view buttons 40 to 43; 4 is the recharge flux
    // and 5 its layer numbers. The period must exist, as the result is dereferenced at once.
    static ArrayControl& stored(int p, int kind) { return *mfiGetArealArray(mfGetStressPeriod(p), kind); }
    // Returns the plain stored number, without the array's multiplier. The indices are row and
    // column from 1, turned round for the column-first storage.
    static double storedAt(int p, int kind, int i, int j) { return stored(p, kind).values[j - 1][i - 1]; }

    zuvtest::ScratchDir dir_;
    AreaPackageDialogMemory rechargeMemory_, etMemory_;
    std::filesystem::path cwd_;
};

}  // namespace

TEST_F(RechargeETDialogs, RechargeFromTheMenuWithConstantDataSetAndUsePrevious) {
    // Three rows, five columns, two layers and three periods of length 10, which therefore start
    // at 0, 10 and 20. The data set below has its time steps at 0 and 20, so the middle period
    // falls between them.
    model(3, 5, 2, {10.0, 10.0, 10.0});
    DataSet* d = uniformDataSet("rate", {{0.0, 1.0f}, {20.0, 3.0f}}, 15);
    ASSERT_NE(d, nullptr);
    gd2DGrid.scalarDataSets.active = d;  // the one the chooser highlights
    log_.reset();  // the questions are answered in their dialogs
    std::string prompt;
    menu(21, Steps{whenShown(kRch,
                             [] {
                                 EXPECT_EQ(zuvtest::text(tkGetWindowHandle(kRch)), "MODFLOW Recharge Package");
                                 EXPECT_EQ(textOf(kRch, 19), "1");
                                 // The first period has nothing before it, so both the button back
                                 // and the flag for using previous values are grey.
                                 EXPECT_FALSE(on(kRch, 20));
                                 EXPECT_TRUE(on(kRch, 21));
                                 EXPECT_FALSE(on(kRch, 22));
                                 EXPECT_FALSE(on(kRch, 43)) << "top layer only";
                                 EXPECT_EQ(textOf(kRch, 36), "10G11.4");
                                 EXPECT_EQ(ssColumns(sheetOf(kRch)), 5);
                                 EXPECT_EQ(ssRows(sheetOf(kRch)), 3);
                                 clickItem(kRch, 27);
                             }),
                   enterReal("0.25", &prompt),
                   act([] {
                       EXPECT_EQ(cellOf(kRch, 2, 4).text, "0.2500");
                       clickItem(kRch, 21);
                   }),
                   act([] {
                       EXPECT_EQ(textOf(kRch, 19), "2");
                       EXPECT_TRUE(checked(kRch, 22)) << "later periods start on the previous one's";
                       EXPECT_EQ(cellOf(kRch, 1, 1).text, "0.2500") << "carried forward";
                       // While a page uses the previous period's values it is only a view of them:
                       // the transfer button is grey and the cells are protected. Clearing the
                       // flag lifts both, as the next step checks.
                       EXPECT_FALSE(on(kRch, 27));
                       EXPECT_TRUE(cellOf(kRch, 1, 1).state & CS_PROTECTED);
                       zuvtest::toggleCheck(kRch, 22);
                   }),
                   act([] {
                       EXPECT_TRUE(on(kRch, 27));
                       EXPECT_FALSE(cellOf(kRch, 1, 1).state & CS_PROTECTED);
                       // The transfer goes through two dialogs: the question about replacing the
                       // values, then window 97 with its own options. Each needs its own waiting
                       // step.
                       clickItem(kRch, 28);
                   }),
                   answerInquiry(true),
                   whenShown(97,
                             [] {
                                 zuvtest::toggleCheck(97, 11);
                                 clickItem(97, 1);
                             }),
                   act([] {
                       // Period 2 starts at 10, halfway between the steps.
                       EXPECT_EQ(cellOf(kRch, 3, 5).text, "2.0000");
                       EXPECT_EQ(ModuleCode, 10);
                       clickItem(kRch, 1);
                   })});
    EXPECT_EQ(prompt, "Constant recharge value:");
    // The transfer reached the three periods, though only the second was on show. Each takes the
    // data set at its own start time: 1 at time 0, 1 + (3 - 1) * 10 / 20 = 2 at time 10, and 3 at
    // time 20. The constant 0.25 entered first is gone.
    EXPECT_EQ(storedAt(1, 4, 1, 1), 1.0);
    EXPECT_EQ(storedAt(2, 4, 2, 3), 2.0);
    EXPECT_EQ(storedAt(3, 4, 3, 5), 3.0);
    // Zero means that a period has its own array. The third period was never visited, so its flag
    // was cleared by the transfer itself; left set, it would have repeated the value 2.
    EXPECT_EQ(mfStressPeriods->next->inrech, 0);
    EXPECT_EQ(mfStressPeriods->next->next->inrech, 0);
    EXPECT_EQ(mfRecharge->isDefault, 0);
    EXPECT_EQ(mfRechargeDialogMemory.period, 2) << "the period is remembered";
    EXPECT_EQ(mfDefaults.rechargeOption, 1);
}

// Later periods of a new package start on the first one's values without
// a copy of their own: a period that stops using them and is edited must
// leave the first alone, and the period after it follows the edit.
TEST_F(RechargeETDialogs, EditingAPeriodThatUsedThePreviousOnesLeavesThatOneAlone) {
    model(2, 2, 1, {1.0, 1.0, 1.0});
    std::string firstAfter;
    // Goes to period 2, clears its flag, types 4.5 into its first cell and pages back. Leaving the
    // page stores it, so a first period sharing the same storage would now show 4.5.
    menu(21, Steps{whenShown(kRch, [] { clickItem(kRch, 21); }), act([] { zuvtest::toggleCheck(kRch, 22); })} +
                 typeIntoCell(kRch, 1, 1, "4.5") +
                 Steps{act([] { clickItem(kRch, 20); }),
                       act([&] {
                           firstAfter = cellOf(kRch, 1, 1).text;
                           clickItem(kRch, 1);
                       })});
    EXPECT_EQ(firstAfter, "0.0000");
    // Each row is a period, a cell and the value expected there. Period 3 still uses the previous
    // values and so takes over the whole of period 2: the typed 4.5 as well as the zeros around
    // it.
    const struct {
        int period, i, j;
        double value;
    } cases[] = {{1, 1, 1, 0.0}, {2, 1, 1, 4.5}, {2, 2, 2, 0.0}, {3, 1, 1, 4.5}, {3, 2, 1, 0.0}};
    for (const auto& c : cases) EXPECT_EQ(storedAt(c.period, 4, c.i, c.j), c.value) << c.period << " " << c.i << "," << c.j;
    EXPECT_EQ(mfStressPeriods->next->inrech, 0);
    EXPECT_EQ(mfStressPeriods->next->next->inrech, 1);
}

TEST_F(RechargeETDialogs, OptionsDecideTheLayerViewAndItsClamp) {
    model(2, 2, 3, {1.0, 1.0});
    menu(21, Steps{whenShown(kRch, [] { zuvtest::chooseRadio(kRch, 6, 8, 7); }),
                   act([] {
                       // The layer view is open only under the option that reads layer numbers, so
                       // the option must be chosen one step before the view.
                       EXPECT_TRUE(on(kRch, 43));
                       zuvtest::chooseRadio(kRch, 42, 43, 43);
                   }),
                   act([] {
                       // Layer numbers are whole numbers, so this view has an integer format of
                       // its own in place of the flux format.
                       EXPECT_EQ(textOf(kRch, 36), "10I11");
                       EXPECT_FALSE(on(kRch, 28)) << "layer numbers take no data set";
                       EXPECT_EQ(cellOf(kRch, 1, 1).text, "1");
                   })} +
             typeIntoCell(kRch, 1, 2, "9") +
             Steps{act([] { clickItem(kRch, 21); }),
                   act([] {
                       // The grid has three layers, so the 9 that was typed is stored as 3. It is
                       // read here on the page of period 2, which shows the first period's values
                       // because its flag is set.
                       EXPECT_EQ(cellOf(kRch, 1, 2).text, "3") << "clamped to the grid's layers, carried forward";
                       EXPECT_TRUE(checked(kRch, 22));
                       // The flux and the layer numbers of a period each have their own flag. This
                       // clears the one for the layers only; the checks at the end find inirch 0
                       // and inrech still 1.
                       zuvtest::toggleCheck(kRch, 22);
                   }),
                   act([] {
                       EXPECT_FALSE(checked(kRch, 22));
                       // Changes the option while the layer view is on show. That view is not
                       // allowed under the new option, so the dialog has to move to the flux and
                       // reload the sheet, the format and the flag with it.
                       zuvtest::chooseRadio(kRch, 6, 8, 6);
                   }),
                   act([] {
                       EXPECT_FALSE(on(kRch, 43));
                       EXPECT_TRUE(checked(kRch, 42)) << "back on the flux";
                       EXPECT_EQ(textOf(kRch, 36), "10G11.4");
                       EXPECT_TRUE(checked(kRch, 22)) << "the flux's own flag";
                       clickItem(kRch, 1);
                   })});
    EXPECT_EQ(mfRecharge->nrchop, 1);
    // The layer numbers outlive the change of option: they stay stored although the option now in
    // force does not read them. Period 2 has its own copy, made when its flag was cleared.
    EXPECT_EQ(storedAt(1, 5, 1, 2), 3.0);
    EXPECT_EQ(storedAt(2, 5, 1, 2), 3.0);
    EXPECT_EQ(mfStressPeriods->next->inirch, 0);
    EXPECT_EQ(mfStressPeriods->next->inrech, 1);
}

TEST_F(RechargeETDialogs, OnePeriodPageAndShadingUnderTheOptions) {
    model(3, 4, 2, {1.0});
    // Row 2 is inactive in the top layer but active below, except in column 3, which is inactive
    // in both layers. That gives one column on which the two shading rules differ and one on which
    // they agree.
    for (int j = 1; j <= 4; ++j) setIbound(2, j, 1, 0);  // row 2 inactive on top
    setIbound(2, 3, 2, 0);                                // and (2, 3) below too
    // The multiplier is shown in its own field and not applied to the sheet: the cell below still
    // reads 5.0, not 5.0 * 0.005 = 0.025. Print code 3 selects the format 15F7.1 expected in item
    // 36.
    stored(1, 4).cnstnt = 0.005;
    stored(1, 4).iprn = 3;
    stored(1, 4).values[0][0] = 5.0;
    std::string png;
    menu(21, Steps{whenShown(kRch,
                             [&] {
                                 // With a single period there is nowhere to page to and no earlier
                                 // period to copy from, so these controls are grey.
                                 for (int id : {20, 21, 22, 38}) EXPECT_FALSE(on(kRch, id)) << id;
                                 EXPECT_EQ(textOf(kRch, 35), "5.000e-03");
                                 EXPECT_EQ(textOf(kRch, 36), "15F7.1");
                                 EXPECT_EQ(cellOf(kRch, 1, 1).text, "5.0");
                                 // An inactive cell shows one space, not an empty string or a
                                 // zero, and is protected against typing.
                                 EXPECT_EQ(cellOf(kRch, 2, 1).text, " ");
                                 EXPECT_TRUE(cellOf(kRch, 2, 1).state & CS_PROTECTED);
                                 EXPECT_FALSE(cellOf(kRch, 3, 1).state & CS_PROTECTED);
                                 png = zuvtest::savePng(tkGetWindowHandle(kRch), "recharge-package-dialog");
                                 zuvtest::chooseRadio(kRch, 6, 8, 8);
                             }),
                   act([] {
                       // Any active layer makes the column active.
                       EXPECT_EQ(cellOf(kRch, 2, 1).text, "0.0");
                       EXPECT_EQ(cellOf(kRch, 2, 3).text, " ");
                       zuvtest::typeInto(kRch, 35, "0.01");
                       clickItem(kRch, 27);
                   }),
                   enterReal("0.05"),
                   act([] {
                       EXPECT_EQ(textOf(kRch, 35), "0.010");
                       // One decimal place cannot show 0.05, so the cell falls back to exponent
                       // form although the format is still 15F7.1.
                       EXPECT_EQ(cellOf(kRch, 1, 1).text, "5.0e-02");
                       clickItem(kRch, 2);
                   })});
    EXPECT_FALSE(png.empty());
    // The multiplier and the constant were changed on the page only. Cancel drops them, and the
    // periods still hold what was set before the dialog opened.
    EXPECT_EQ(stored(1, 4).cnstnt, 0.005) << "Cancel keeps the periods";
    EXPECT_EQ(storedAt(1, 4, 1, 1), 5.0);
}

TEST_F(RechargeETDialogs, TopLayerInactiveShowsEveryCellBlank) {
    model(2, 3, 2, {1.0, 1.0});
    // Turns off the top layer alone. The second layer remains active, yet every cell must be
    // blank, because under the option in force only the top layer decides.
    forEachCell([](int i, int j, int k, ModflowCellValues*) {
        if (k == 1) setIbound(i, j, 1, 0);
    });
    menu(21, Steps{whenShown(kRch, [] {
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 3; ++j) {
                EXPECT_EQ(cellOf(kRch, i, j).text, " ");
                EXPECT_TRUE(cellOf(kRch, i, j).state & CS_PROTECTED);
            }
        clickItem(kRch, 2);
    })});
}

TEST_F(RechargeETDialogs, NewAsksOnlyForAnEditedPackage) {
    model(2, 2, 1, {1.0, 1.0});
    log_.reset();  // the questions are answered in their dialogs
    bool askedOnNewPackage = true;
    // The second step runs straight after the click and only looks for the question window. The
    // flag starts as true, so a script that never got this far fails the check as well.
    menu(21, Steps{whenShown(kRch, [] { clickItem(kRch, 9); }), act([&] { askedOnNewPackage = inquiryShown(); }),
                   whenShown(kRch, [] { clickItem(kRch, 1); })});
    EXPECT_FALSE(askedOnNewPackage);
    // Now edited: New asks, and a refusal keeps the data.
    stored(1, 4).values[0][0] = 7.0;
    std::string question;
    // New is pressed twice in one opening: refused first, which must leave the 7 in the sheet,
    // then accepted, which must clear it.
    menu(21, Steps{whenShown(kRch, [] { clickItem(kRch, 9); }), answerInquiry(false, &question),
                   whenShown(kRch,
                             [] {
                                 EXPECT_EQ(cellOf(kRch, 1, 1).text, "7.0000");
                                 clickItem(kRch, 9);
                             }),
                   answerInquiry(true), act([] {
                       EXPECT_EQ(cellOf(kRch, 1, 1).text, "0.0000");
                       clickItem(kRch, 2);
                   })});
    EXPECT_EQ(question, "This will delete all current recharge data");
    // New replaces the stored package at once and not just the page. Cancel afterwards does not
    // bring the 7 back, and the package counts as unedited again.
    EXPECT_EQ(storedAt(1, 4, 1, 1), 0.0) << "New cannot be cancelled";
    EXPECT_EQ(mfRecharge->isDefault, 1);
}

TEST_F(RechargeETDialogs, ExportThenCancelKeepsTheExportedArrays) {
    model(2, 2, 1, {1.0, 1.0});
    const std::string out = dir_.file("out.rch");
    std::string closeText;
    // Export has to write what the page shows, so the constant 4 is stored in the periods first.
    // From then on there is nothing for Cancel to undo, which the button shows by changing its
    // caption to Close.
    menu(21, Steps{whenShown(kRch, [] { clickItem(kRch, 27); }), enterReal("4"),
                   act([] { clickItem(kRch, 11); }), filestest::answerFileDialog(out),
                   whenShown(kRch,
                             [&] {
                                 closeText = textOf(kRch, 2);
                                 clickItem(kRch, 2);
                             })});
    EXPECT_EQ(closeText, "Close");
    EXPECT_EQ(storedAt(1, 4, 2, 2), 4.0);
    // Period 2 was never opened. It receives the 4 because it still uses the previous period's
    // values.
    EXPECT_EQ(storedAt(2, 4, 2, 2), 4.0);
    EXPECT_TRUE(std::filesystem::exists(out));
}

#ifdef ZUV_PACKAGE_READER
// The recharge dialog's Export read by a FORTRAN program with the flow
// model's formats: the option, the budget unit, each period's flags and
// every array value it reads, a period using the previous one included.
TEST_F(RechargeETDialogs, ItsExportIsReadBackByAFortranProgram) {
    model(2, 3, 2, {10.0, 10.0});
    mfRecharge->nrchop = 2;
    mfRecharge->saveCbc = 0;
    mfRecharge->cbcUnit = 41;
    StressPeriod* p1 = mfGetStressPeriod(1);
    StressPeriod* p2 = mfGetStressPeriod(2);
    // Storage is column first, so [2][1] is row 2, column 3. The value 1.5e-7 is there to show
    // that very small numbers survive the text format of the file.
    p1->rech.values[0][0] = 0.001;
    p1->rech.values[2][1] = 1.5e-7;
    p1->irch.values[2][1] = 2.0;
    p2->inrech = 0;
    p2->inirch = 1;
    mfSetArrayValuesToConstant(&p2->rech, 0.25);
    const std::string out = dir_.file("exported.rch");
    menu(21, Steps{whenShown(kRch, [] { clickItem(kRch, 11); }), filestest::answerFileDialog(out),
                   whenShown(kRch, [] { clickItem(kRch, 2); })});
    ASSERT_TRUE(std::filesystem::exists(out));
    // The list follows the order of the file: the option, then the budget unit, which is expected
    // as -41 here because saveCbc is 0.
    std::vector<double> expected{2.0, -41.0};
    for (StressPeriod* p : {p1, p2}) {
        // A flag that is set is expected as -1, and no array follows it; a clear one gives 1 and
        // then the values row by row. Period 2 therefore adds 1 and -1, then six values of 0.25
        // and no layer numbers.
        expected.push_back(p->inrech ? -1 : 1);
        expected.push_back(p->inirch ? -1 : 1);
        for (const auto& [used, array] : {std::pair{p->inrech, &p->rech}, std::pair{p->inirch, &p->irch}}) {
            if (used) continue;
            for (int i = 1; i <= 2; ++i)
                for (int j = 1; j <= 3; ++j) {
                    // An impossible starting value: if the call left v untouched, the comparison
                    // with the file would show it.
                    double v = -12345.0;
                    EXPECT_TRUE(mfGetArrayValue(*array, i, j, &v));
                    expected.push_back(v);
                }
        }
    }
    expectNear(fortranRead("RCH 2 3 2", out, dir_.file("printed.txt")), expected, out);
}
#endif

TEST_F(RechargeETDialogs, ImportOKExportGivesTheWritersBytes) {
    model(2, 3, 2, {10.0, 10.0});
    mfRecharge->nrchop = 2;
    mfRecharge->saveCbc = 0;
    mfRecharge->cbcUnit = 41;
    StressPeriod* p1 = mfGetStressPeriod(1);
    StressPeriod* p2 = mfGetStressPeriod(2);
    p1->rech.values[0][0] = 0.001;
    p1->irch.values[2][1] = 2.0;
    p2->inrech = 0;
    mfSetArrayValuesToConstant(&p2->rech, 0.25);
    const std::string in = dir_.file("in.rch"), out = dir_.file("out.rch");
    ASSERT_TRUE(mfExportRecharge(in.c_str(), false));
    // The package is thrown away and made anew, so what the dialog shows afterwards can only come
    // from the file. Marking it as unedited lets Import go to the file dialog without a question.
    mfFreeRecharge();
    ASSERT_EQ(mfInitializeRecharge(), 1);
    mfRecharge->isDefault = 1;
    menu(21, Steps{whenShown(kRch, [] { clickItem(kRch, 10); }), filestest::answerFileDialog(in),
                   whenShown(kRch,
                             [] {
                                 EXPECT_TRUE(checked(kRch, 7));
                                 EXPECT_TRUE(on(kRch, 43));
                                 EXPECT_EQ(textOf(kRch, 15), "41");
                                 clickItem(kRch, 1);
                             })});
    EXPECT_EQ(mfRecharge->isDefault, 0);
    // A second opening, so the data passes through OK and the stored periods before it is
    // exported. Export in the first opening would not show that OK had kept it.
    menu(21, Steps{whenShown(kRch, [] { clickItem(kRch, 11); }), filestest::answerFileDialog(out),
                   whenShown(kRch, [] { clickItem(kRch, 1); })});
    EXPECT_EQ(zuvtest::readWholeFile(out), zuvtest::readWholeFile(in));
}

TEST_F(RechargeETDialogs, AFailedImportLeavesANewEmptyPackage) {
    model(2, 2, 1, {1.0});
    // This value shows which outcome is reached: it would still be there if a failed import put
    // the old package back. Zero is expected, so the package is a new one.
    stored(1, 4).values[0][0] = 3.0;
    mfRecharge->isDefault = 1;
    // The first line can be read and the second cannot, so the reader fails after it has begun and
    // not on opening the file.
    const std::string bad = dir_.write("bad.rch", "         1        40\n  oops\n");
    menu(21, Steps{whenShown(kRch, [] { clickItem(kRch, 10); }), filestest::answerFileDialog(bad),
                   whenShown(kRch,
                             [] {
                                 EXPECT_EQ(cellOf(kRch, 1, 1).text, "0.0000");
                                 clickItem(kRch, 1);
                             })});
    EXPECT_EQ(storedAt(1, 4, 1, 1), 0.0);
    ASSERT_FALSE(log_->entries().empty());
    EXPECT_NE(log_->entries()[0].second.find("bad.rch"), std::string::npos) << "the reader names the file";
}

TEST_F(RechargeETDialogs, AMismatchedTwoDGridIsRefused) {
    build(3, 5, 1, false);
    // The 2D grid is built here by hand with a size that does not fit the 3 by 5 model grid. For
    // that reason the test does not use model() and adds its own stress period and package.
    grid2_.emplace(false, -2, 1, 0, layerLines(4), layerLines(3), std::vector<double>{});
    ASSERT_TRUE(grid2_->built());
    ASSERT_NE(mfInsertSP(nullptr, 1.0, 1, 1.0, 0.0, 1000, 3), nullptr);
    ASSERT_EQ(mfInitializeRecharge(), 1);
    const int dataSets = gd2DGrid.scalarDataSets.count;
    menu(21, Steps{whenShown(kRch,
                             [] {
                                 // The size is checked when a transfer is pressed and does not
                                 // grey the button. Both directions are tried, from a data set and
                                 // to one, so two messages are expected and no new data set.
                                 EXPECT_TRUE(on(kRch, 28));
                                 clickItem(kRch, 28);
                             }),
                   act([] { clickItem(kRch, 29); }), act([] { clickItem(kRch, 1); })});
    int stops = 0;
    for (const auto& e : log_->entries())
        if (e.first == mkStop && e.second == "The 2D grid must have as many rows and columns as the 3D grid.") ++stops;
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(gd2DGrid.scalarDataSets.count, dataSets);
}

TEST_F(RechargeETDialogs, ReopeningWithFewerPeriodsStartsAtTheFirst) {
    model(2, 2, 1, {1.0, 1.0, 1.0});
    mfRechargeDialogMemory.period = 3;
    menu(21, Steps{whenShown(kRch, [] {
        EXPECT_EQ(textOf(kRch, 19), "3");
        clickItem(kRch, 1);
    })});
    // Removes the third of three periods while the dialog still remembers period 3. The next
    // opening goes to period 1, not to the last one left.
    mfDeleteSP(mfStressPeriods->next->next);
    menu(21, Steps{whenShown(kRch, [] {
        EXPECT_EQ(textOf(kRch, 19), "1");
        clickItem(kRch, 1);
    })});
}

TEST_F(RechargeETDialogs, MissingPackagesDoNotOpen) {
    model(2, 2, 1, {1.0});
    mfFreeRecharge();
    mfFreeET();
    // An empty script: the menu call has to return by itself, since no step would close a dialog.
    // Of the two items only the recharge one leaves a message, hence the single entry checked
    // below.
    menu(21, {});
    menu(19, {});
    ASSERT_EQ(log_->entries().size(), 1u);
    EXPECT_EQ(log_->entries()[0].second,
              "Recharge package has not been initialized (Select the packages button in the Basic package dialog)");
}

TEST_F(RechargeETDialogs, EvapotranspirationViewsSwitchAndFallBack) {
    model(2, 2, 2, {1.0, 1.0});
    // A different value in each array, so the first cell alone tells which view the sheet has
    // loaded.
    stored(1, 0).values[0][0] = 11.0;
    stored(1, 1).values[0][0] = 22.0;
    stored(1, 2).values[0][0] = 33.0;
    // Indexed by view number. Only places 2 and 3 are filled, by the two views in which a constant
    // is entered.
    std::vector<std::string> prompts(4);
    menu(19, Steps{whenShown(kEvt,
                             [] {
                                 EXPECT_EQ(zuvtest::text(tkGetWindowHandle(kEvt)),
                                           "MODFLOW Evapotranspiration Package");
                                 EXPECT_EQ(cellOf(kEvt, 1, 1).text, "11.0000");
                                 EXPECT_FALSE(on(kEvt, 43));
                                 zuvtest::chooseRadio(kEvt, 40, 43, 41);
                             }),
                   act([] {
                       EXPECT_EQ(cellOf(kEvt, 1, 1).text, "22.0000");
                       zuvtest::chooseRadio(kEvt, 40, 43, 42);
                   }),
                   act([] {
                       EXPECT_EQ(cellOf(kEvt, 1, 1).text, "33.0000");
                       // The constant goes to the view on show, here the maximum rate. The surface
                       // must still read 11 when the script returns to it.
                       clickItem(kEvt, 27);
                   }),
                   enterReal("5", &prompts[2]),
                   act([] { zuvtest::chooseRadio(kEvt, 6, 7, 7); }),
                   act([] {
                       EXPECT_TRUE(on(kEvt, 43));
                       zuvtest::chooseRadio(kEvt, 40, 43, 43);
                   }),
                   act([] {
                       EXPECT_EQ(textOf(kEvt, 36), "10I11");
                       clickItem(kEvt, 27);
                   }),
                   enterReal("2", &prompts[3]),
                   act([] { zuvtest::chooseRadio(kEvt, 6, 7, 6); }),
                   act([] {
                       EXPECT_TRUE(checked(kEvt, 40)) << "the layer view falls back to the surface";
                       EXPECT_EQ(cellOf(kEvt, 1, 1).text, "11.0000");
                       clickItem(kEvt, 1);
                   })});
    EXPECT_EQ(prompts[2], "Constant maximum ET rate:");
    EXPECT_EQ(prompts[3], "Constant ET layer number:");
    EXPECT_EQ(storedAt(1, 2, 2, 2), 5.0);
    // The layer numbers entered under the other option are kept after it is switched back, and
    // they have also reached period 2, which uses the previous values.
    EXPECT_EQ(storedAt(1, 3, 2, 2), 2.0);
    EXPECT_EQ(storedAt(2, 3, 2, 2), 2.0) << "carried into the flagged period";
    EXPECT_EQ(mfET->nevtop, 1);
    // The remembered view is the surface to which the dialog fell back, not the layer view chosen
    // last. The next opening therefore starts on a view that its option allows.
    EXPECT_EQ(mfETDialogMemory.view, 0);
}

TEST_F(RechargeETDialogs, FormatAndArrayToDataSetActOnTheShownPeriod) {
    model(3, 5, 1, {1.0, 1.0});
    stored(2, 4).cnstnt = 2.0;
    stored(2, 4).values[4][2] = 1.25;  // column (3, 5)
    // Gives period 2 its own array. With the flag set it would show the values of period 1, and
    // the 1.25 would be lost.
    mfStressPeriods->next->inrech = 0;
    log_.reset();  // the name is asked in its dialog
    const int dataSets = gd2DGrid.scalarDataSets.count;
    std::string proposed;
    menu(21, Steps{whenShown(kRch, [] { clickItem(kRch, 21); }),
                   act([] { clickItem(kRch, 36); }),
                   whenShown(118, [] {
                       zuvtest::chooseRadio(118, 5, 17, 9);  // 15F7.2
                       clickItem(118, 1);
                   }),
                   act([] {
                       EXPECT_EQ(textOf(kRch, 36), "15F7.2");
                       // The sheet shows the stored 1.25 and not the product with the multiplier
                       // 2. The data set made in the next step holds the product.
                       EXPECT_EQ(cellOf(kRch, 3, 5).text, "1.25");
                       clickItem(kRch, 29);
                   }),
                   whenShown(49, [&] {
                       proposed = zuvtest::text(dialogItem(49, 3));
                       SetWindowTextA(dialogItem(49, 3), "rch2");
                       clickItem(49, 1);
                   }),
                   act([] { clickItem(kRch, 1); })});
    EXPECT_EQ(proposed, "recharge");
    EXPECT_EQ(stored(2, 4).iprn, 4);
    EXPECT_EQ(stored(1, 4).iprn, 0) << "only the shown period's format";
    ASSERT_EQ(gd2DGrid.scalarDataSets.count, dataSets + 1);
    DataSet* made = gd2DGrid.scalarDataSets.active;
    EXPECT_EQ(made->name, "rch2");
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    read(made, 15, &values, &flags);
    // The data set runs row by row, so row 3, column 5 is at (3 - 1) * 5 + 5 - 1 = 14, the last of
    // 15 values. It holds 1.25 * 2.0 = 2.5.
    EXPECT_EQ(values[(3 - 1) * 5 + 5 - 1], 2.5f) << "value times the period's multiplier";
}
}  // namespace recharge_et_dialogs_test
