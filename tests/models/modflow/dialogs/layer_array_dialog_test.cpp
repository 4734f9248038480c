// The layer array dialog and its format dialogs driven as the user drives
// them: typing into the table, the arrows and a typed layer, the format
// button, each transfer with its questions answered, OK and Cancel; the
// cells, records, controls and data sets checked after each.
#include <filesystem>
#include <string>
#include <vector>

#include "ui/models/modflow/dialogs/format_dialogs.h"
#include "ui/models/modflow/dialogs/layer_array_dialog.h"
#include "ui/models/modflow/dialogs/layer_transfers.h"
#include "platform/controls/controls.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"
#include "layer_fixture.h"
#include "data/common/module_codes.h"

namespace layer_array_dialog_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

using zuvtest::clickItem;
using zuvtest::dialogItem;
using zuvtest::whenShown;

// Items of this dialog used below: 1 OK, 2 Cancel, 4 to 9 the transfer buttons, 11 the layer
// number, 12 and 13 the arrows to the layer above and below, 16 the layer's constant, 18 the
// format button with the format as its caption.
constexpr int kDialog = 116;
constexpr int kSheet = 14;

// Makes a plain action into a script step. Returning true reports the step as done, so it runs
// once, whereas a whenShown step waits for its dialog first.
std::function<bool()> act(std::function<void()> f) {
    return [f = std::move(f)] {
        f();
        return true;
    };
}

bool enabledItem(int n, int id) { return zuvtest::enabled(dialogItem(n, id)); }
std::string itemText(int n, int id) { return zuvtest::text(dialogItem(n, id)); }
// Looked up again on each call, because the table's window belongs to one opening of the dialog
// and a kept handle would be stale at the next.
HWND sheet() { return ssGetSpreadsheetWindow(kDialog, kSheet); }
// Table cell (row i, column j) of the shown layer.
SheetCell& tableCell(int i, int j) { return ssCells(sheet())[j - 1][i - 1]; }

// Presses and releases the left button in the middle of the cell. The sheet counts from 0 with the
// column first, so table cell (2, 3) is asked for as 2, 1. The rectangle is taken against the
// visible range, so the cell has to be in view.
void clickCell(int i, int j) {
    HWND s = sheet();
    RECT r = ssGetCellRect(s, ssGetVisibleRange(s), j - 1, i - 1);
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    zuvtest::injectButton(s, x, y, zuvtest::kLeft, true);
    zuvtest::injectButton(s, x, y, zuvtest::kLeft, false);
}
// No window is named here, so the key goes where the input focus is. A step that uses it depends
// on the click or dialog before it.
void pressKey(UINT vk) {
    platform::wmInputKey(vk, true);
    platform::wmInputKey(vk, false);
}
void typeOver(const std::string& text) {
    // Selects all the text in the cell's editor, so the typed characters replace it. Otherwise
    // 42.5 would be added to the 122.0000 already there.
    SendMessageA(ssState(sheet())->editor, EM_SETSEL, 0, -1);
    // The cast keeps characters above 127 from being widened to negative codes where char is
    // signed.
    for (char ch : text) platform::wmInputChar(static_cast<unsigned char>(ch));
}
// Steps that type a value into table cell (i, j) and commit it.
std::vector<std::function<bool()>> typeIntoCell(int i, int j, const std::string& text) {
    // Three separate steps: the click opens the cell, the text replaces its content and Return
    // commits it. The lambdas copy i, j and text because they run long after this function has
    // returned.
    return {act([=] { clickCell(i, j); }), act([=] { typeOver(text); }), act([] { pressKey(VK_RETURN); })};
}
// Joins step lists in running order. A braced list cannot be an operand, which is why the tests
// spell out the vector type around their steps.
std::vector<std::function<bool()>> operator+(std::vector<std::function<bool()>> a,
                                             const std::vector<std::function<bool()>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The standard dialogs' answers.
std::function<bool()> chooseOption(int option) {  // 0 or 1
    // Marks one of the two choices but leaves dialog 92 open, so okOption has to follow as the
    // next step.
    return whenShown(92, [option] {
        clickItem(92, option == 0 ? 4 : 5);
    });
}
std::function<bool()> okOption() { return whenShown(92, [] { clickItem(92, 1); }); }
// Sets the field's text directly, with no keystrokes, and accepts. The text is copied into the
// step, as the caller's string may be gone when it runs.
std::function<bool()> enterReal(const std::string& text) {
    return whenShown(23, [text] {
        SetWindowTextA(dialogItem(23, 3), text.c_str());
        clickItem(23, 1);
    });
}
std::function<bool()> answerInquiry(bool ok) { return whenShown(17, [ok] { clickItem(17, ok ? 1 : 2); }); }
std::function<bool()> enterName(const std::string& text) {
    return whenShown(49, [text] {
        SetWindowTextA(dialogItem(49, 3), text.c_str());
        clickItem(49, 1);
    });
}
// Accepts the chooser as it opens, so it takes the data set that is active at that moment.
std::function<bool()> chooseActiveDataSet() { return whenShown(97, [] { clickItem(97, 1); }); }

// Tests hand over their steps, check the controls from inside them while the dialog is open, and
// check cells, records and leftover matrices after run has returned.
class LayerDialog : public LayerArrays {
protected:
    // Runs the dialog with the steps; its result.
    bool run(int code, const char* title, int layer, std::vector<std::function<bool()>> steps,
             const std::int32_t* layerTypes = nullptr, int index = -1) {
        bool result = false;
        // The script must exist before the dialog is called, since the call returns only when a
        // step has closed it. The finished() check then fails if steps are left over.
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script(std::move(steps));
            // The dialog takes the layer types before the layer, the other way round from run,
            // whose last two parameters have defaults.
            result = mfLayerArrayDialog(code, title, layerTypes, layer, index);
            EXPECT_TRUE(script.finished());
        });
        return result;
    }
};

}  // namespace

TEST_F(LayerDialog, ShowsALayerWithBlanksOverInactiveCellsAndCommitsTypedValues) {
    build(15, 15, 2);
    // Makes rows 3 to 6 of columns 2 to 4 inactive in layer 1 only, so the same cells can be seen
    // blank there and filled in layer 2.
    for (int i = 3; i <= 6; ++i)
        for (int j = 2; j <= 4; ++j) setIbound(i, j, 1, 0);
    setIbound(15, 15, 1, -1);
    for (int k = 1; k <= 2; ++k) {
        // Constants 1.5 and 3.0 and format codes 0 and 3 differ by layer, so the constant field
        // and the format caption show which record is on display.
        record(11, k)->cnstnt = 1.5 * k;
        record(11, k)->iprn = k == 1 ? 0 : 3;
    }
    const bool ok = run(
        11, "Starting Heads", 1,
        std::vector<std::function<bool()>>{whenShown(kDialog,
                                                     [] {
                                                         EXPECT_EQ(zuvtest::text(tkGetWindowHandle(kDialog)),
                                                                   "Starting Heads");
                                                         EXPECT_EQ(ssColumns(sheet()), 15);
                                                         EXPECT_EQ(ssRows(sheet()), 15);
                                                         const SheetState* s = ssState(sheet());
                                                         EXPECT_EQ(s->columnLabels[0].size, 40);
                                                         EXPECT_EQ(s->columnLabels[1].size, 80);
                                                         EXPECT_STREQ(s->columnLabels[15].title, "15");
                                                         EXPECT_EQ(s->rowLabels[1].size, 25);
                                                         EXPECT_STREQ(s->rowLabels[3].title, "3");
                                                         // An inactive cell holds one space, not an empty
                                                         // string, and is protected against typing.
                                                         EXPECT_EQ(tableCell(3, 2).text, " ");
                                                         EXPECT_TRUE(tableCell(3, 2).state & CS_PROTECTED);
                                                         // The fixture's heads are 100 k + 10 i + j, so cell
                                                         // (2, 2) of layer 1 holds 122 and cell (15, 15)
                                                         // holds 100 + 150 + 15 = 265.
                                                         EXPECT_EQ(tableCell(2, 2).text, "122.0000");
                                                         EXPECT_FALSE(tableCell(2, 2).state & CS_PROTECTED);
                                                         // Constant head is editable.
                                                         EXPECT_EQ(tableCell(15, 15).text, "265.0000");
                                                         EXPECT_EQ(itemText(kDialog, 11), "1");
                                                         EXPECT_EQ(itemText(kDialog, 16), "1.5000");
                                                         EXPECT_EQ(itemText(kDialog, 18), "10G11.4");
                                                         EXPECT_FALSE(enabledItem(kDialog, 12));
                                                         EXPECT_TRUE(enabledItem(kDialog, 13));
                                                         EXPECT_FALSE(enabledItem(kDialog, 7)) << "no 2D grid";
                                                         EXPECT_FALSE(enabledItem(kDialog, 9));
                                                         for (int id : {4, 5, 6, 8}) EXPECT_TRUE(enabledItem(kDialog, id));
                                                         const std::string png = zuvtest::savePng(
                                                             tkGetWindowHandle(kDialog), "modflow-layer-array-dialog");
                                                         EXPECT_FALSE(png.empty());
                                                     })} +
            typeIntoCell(2, 2, "42.5") +
            std::vector<std::function<bool()>>{
                act([] { zuvtest::typeInto(kDialog, 16, "3"); }),
                act([] { clickItem(kDialog, 13); }),
                act([] {
                    EXPECT_EQ(itemText(kDialog, 11), "2");
                    EXPECT_EQ(itemText(kDialog, 16), "3.0000");
                    EXPECT_EQ(itemText(kDialog, 18), "15F7.1");
                    // 200 + 30 + 2 = 232, with the one decimal of layer 2's format.
                    EXPECT_EQ(tableCell(3, 2).text, "232.0") << "layer 2 is active there";
                    EXPECT_TRUE(enabledItem(kDialog, 12));
                    EXPECT_FALSE(enabledItem(kDialog, 13));
                }),
                act([] { clickItem(kDialog, 1); })});
    EXPECT_TRUE(ok);
    EXPECT_EQ(flow(2, 2, 1)->startingHead, 42.5);
    // A blank cell must not be read back as a number, so the inactive cell keeps its own head of
    // 132.
    EXPECT_EQ(flow(3, 2, 1)->startingHead, head(3, 2, 1));
    EXPECT_EQ(flow(2, 2, 2)->startingHead, head(2, 2, 2));
    // The 3 typed into item 16 on layer 1 was stored when the arrow left that layer. Layer 2
    // already had 1.5 * 2 = 3.0.
    EXPECT_EQ(record(11, 1)->cnstnt, 3.0);
    EXPECT_EQ(record(11, 2)->cnstnt, 3.0);
    EXPECT_EQ(record(11, 2)->iprn, 3);
    EXPECT_TRUE(noMatrixLeft(11, 2));
}

TEST_F(LayerDialog, ArrowsAndATypedLayerChooseWhatIsShownAndActedOn) {
    build(3, 3, 3);
    // A constant-head cell in layer 1. The transfer below is answered with option 1, which writes
    // over such cells, so (1, 1) shows 9.0000 just as (3, 3) does.
    setIbound(1, 1, 1, -1);
    const bool ok = run(
        11, "Starting Heads", 5,  // past the bottom: layer 1
        std::vector<std::function<bool()>>{
            whenShown(kDialog,
                      [] {
                          EXPECT_EQ(itemText(kDialog, 11), "1");
                          EXPECT_FALSE(enabledItem(kDialog, 12));
                          EXPECT_TRUE(enabledItem(kDialog, 13));
                          clickItem(kDialog, 13);
                      }),
            act([] {
                EXPECT_EQ(itemText(kDialog, 11), "2");
                EXPECT_TRUE(enabledItem(kDialog, 12));
                EXPECT_TRUE(enabledItem(kDialog, 13));
                // Layer 2's own value, 200 + 10 + 1. The -7 typed over it next gives Cancel an
                // edit to discard in a layer that is no longer shown.
                EXPECT_EQ(tableCell(1, 1).text, "211.0000");
            })} +
            typeIntoCell(1, 1, "-7") +
            std::vector<std::function<bool()>>{
                act([] { clickItem(kDialog, 13); }),
                act([] {
                    EXPECT_EQ(itemText(kDialog, 11), "3");
                    EXPECT_FALSE(enabledItem(kDialog, 13));
                    // A typed layer is shown before the button acts on it.
                    zuvtest::typeInto(kDialog, 11, "1");
                }),
                act([] { clickItem(kDialog, 5); }),
                chooseOption(1),
                okOption(),
                enterReal("9"),
                act([] {
                    EXPECT_EQ(itemText(kDialog, 11), "1");
                    EXPECT_FALSE(enabledItem(kDialog, 12));
                    EXPECT_EQ(tableCell(1, 1).text, "9.0000");
                    EXPECT_EQ(tableCell(3, 3).text, "9.0000");
                    clickItem(kDialog, 12);  // greyed on layer 1: nothing happens
                }),
                act([] { clickItem(kDialog, 2); })});
    // By now layer 2 holds a typed -7 and layer 1 is filled with 9, so the checks below show that
    // both edits lived in the dialog's working copy and not in the cells.
    EXPECT_FALSE(ok);
    // Cancel: every cell and record as before, no matrix left.
    forEachCell([](int i, int j, int k, ModflowCellValues* m) { EXPECT_EQ(m->startingHead, head(i, j, k)); });
    EXPECT_TRUE(noMatrixLeft(11, 3));
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(record(11, k)->cnstnt, 1.0);
}

TEST_F(LayerDialog, ASingleLayerHasNoArrowsAndNoEditableLeakance) {
    // The last argument adds the matching 2D grid, so buttons 7 and 9 are greyed here because of
    // the layer and not because a grid is absent.
    build(2, 2, 1, true);
    const bool ok = run(16, "Leakance", 1,
                        {whenShown(kDialog, [] {
                            EXPECT_FALSE(enabledItem(kDialog, 12));
                            EXPECT_FALSE(enabledItem(kDialog, 13));
                            EXPECT_FALSE(enabledItem(kDialog, kSheet));
                            for (int id : {4, 5, 6, 7, 8, 9}) EXPECT_FALSE(enabledItem(kDialog, id)) << id;
                            clickItem(kDialog, 1);
                        })});
    // OK still succeeds with the table greyed, and it has no matrix to leave behind.
    EXPECT_TRUE(ok);
    EXPECT_TRUE(noMatrixLeft(16, 1));
}

TEST_F(LayerDialog, TheTwoDMatchEnablesTheTwoDTransfers) {
    build(2, 3, 2, true);
    // One entry per model layer. With both at 0 the transmissivity of layer 1 can be edited, and
    // with the 2D grid present all six transfer buttons are enabled.
    const std::int32_t confined[2] = {0, 0};
    EXPECT_FALSE(run(
        13, "Transmissivity", 1,
        {whenShown(kDialog, [] {
            for (int id : {4, 5, 6, 7, 8, 9}) EXPECT_TRUE(enabledItem(kDialog, id)) << id;
            clickItem(kDialog, 2);
        })},
        confined));
}

TEST_F(LayerDialog, OkRightAfterOpeningWritesTheShownLayerAndEveryRecordBack) {
    build(2, 2, 3);
    for (int k = 1; k <= 3; ++k) {
        // Each record gets its own pair, for example constant 2 and format 3 for layer 2. If OK
        // copied the shown layer's fields into other records, the loop at the end would find layer
        // 3's values there.
        record(11, k)->cnstnt = k;
        record(11, k)->iprn = k + 1;
    }
    EXPECT_TRUE(run(11, "Starting Heads", 3, {whenShown(kDialog, [] {
                        EXPECT_EQ(itemText(kDialog, 11), "3");
                        clickItem(kDialog, 1);
                    })}));
    forEachCell([](int i, int j, int k, ModflowCellValues* m) { EXPECT_EQ(m->startingHead, head(i, j, k)); });
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(record(11, k)->cnstnt, k);
        EXPECT_EQ(record(11, k)->iprn, k + 1);
    }
    EXPECT_TRUE(noMatrixLeft(11, 3));
}

TEST_F(LayerDialog, IboundCommitsTruncatedValuesAndTheShownLayersActivity) {
    build(2, 2, 2);
    // At 0, a cell's active flag is driven by IBOUND, which the checks on active below depend on.
    mtDisplay.activeInactiveUsingIcbund = 0;
    cell(2, 2, 1)->active = 0;  // out of step with its IBOUND of 1
    cell(2, 2, 2)->active = 0;
    const bool ok = run(10, "Ibound Array", 1,
                        std::vector<std::function<bool()>>{whenShown(kDialog, [] {
                            // Whole-number arrays get narrow columns, 35 against the 80 of the
                            // real-valued heads.
                            EXPECT_EQ(ssState(sheet())->columnLabels[1].size, 35);
                            EXPECT_EQ(tableCell(1, 1).text, "1");
                        })} +
                            typeIntoCell(1, 2, "0.4") +
                            std::vector<std::function<bool()>>{act([] { clickItem(kDialog, 1); })});
    EXPECT_TRUE(ok);
    // Truncation applies to the stored IBOUND, so 0.4 becomes 0. The active flag is decided from
    // the value before truncation, so this cell ends with IBOUND 0 and active 1.
    EXPECT_EQ(flow(1, 2, 1)->ibound, 0);
    EXPECT_EQ(cell(1, 2, 1)->active, 1) << "0.4 is not 0";
    EXPECT_EQ(cell(2, 2, 1)->active, 1) << "the shown layer's activity follows IBOUND";
    EXPECT_EQ(cell(2, 2, 2)->active, 0) << "a layer never shown is not written";
}

TEST_F(LayerDialog, TheFormatButtonChangesTheLayersDecimalsAndCaption) {
    build(2, 2, 2);
    EXPECT_TRUE(run(11, "Starting Heads", 1,
                    {whenShown(kDialog,
                               [] {
                                   EXPECT_EQ(tableCell(1, 1).text, "111.0000");
                                   clickItem(kDialog, 18);
                               }),
                     whenShown(118,
                               [] {
                                   // Items 20 and 21 choose between wrap and strip. The layer
                                   // dialog opens the format dialog with that choice locked.
                                   EXPECT_FALSE(enabledItem(118, 20));
                                   EXPECT_FALSE(enabledItem(118, 21));
                                   // The radio buttons run from 5, so button 12 stands for code 12
                                   // - 5 = 7, which is 20F5.0. It has no decimals, and the table's
                                   // 111.0000 becomes 111.
                                   zuvtest::chooseRadio(118, 5, 17, 12);
                                   clickItem(118, 1);
                               }),
                     act([] {
                         EXPECT_EQ(itemText(kDialog, 18), "20F5.0");
                         EXPECT_EQ(tableCell(1, 1).text, "111");
                         clickItem(kDialog, 1);
                     })}));
    // The new format goes to the shown layer's record and to the default, while layer 2 keeps code
    // 0.
    EXPECT_EQ(record(11, 1)->iprn, 7);
    EXPECT_EQ(record(11, 2)->iprn, 0);
    EXPECT_EQ(mfDefaults.floatOutputFormat, 7);
}

TEST_F(LayerDialog, TransfersRunThroughTheirQuestionsAndCancelKeepsWhatTheyMade) {
    build(2, 2, 2, true);
    log_.reset();  // the questions are answered in their dialogs
    // Constant head at (1, 1) in both layers, to show which transfers spare such a cell. Option 0
    // keeps it and option 1 writes over it.
    setIbound(1, 1, 1, -1);
    setIbound(1, 1, 2, -1);
    // The value for cell id n is n itself, so after the transfer a cell of the table shows its own
    // id.
    std::vector<float> values{1, 2, 3, 4, 5, 6, 7, 8};
    dataSet(gd3DGrid, 10, "source", values);
    // Negative values cannot be confused with heads, ids or the typed 6, so a -1.0000 in the table
    // can have come only from the 2D data set.
    dataSet(gd2DGrid, 7, "flat", std::vector<float>{-1, -2, -3, -4});
    // Counted after "source" is added, so the difference at the end covers only what the dialog
    // made.
    const int before3D = gd3DGrid.scalarDataSets.count;
    // ModuleCode is a global that the 2D transfer switches while its chooser is open. It is
    // recorded inside that step, because it is back at 10 by the time the next step runs.
    int moduleInChooser = 0;
    // Runs in this order: constant to grid, 3D data set to grid, grid to 3D data set, 2D data set
    // to layer, layer to 2D data set, and a 3D transfer that is refused. Every step builds on the
    // table left by the one before, so they cannot be reordered without changing the expected
    // values.
    const bool ok = run(
        11, "Starting Heads", 1,
        {whenShown(kDialog, [] { clickItem(kDialog, 4); }),
         chooseOption(0),
         okOption(),
         enterReal("6"),
         act([] {
             EXPECT_EQ(tableCell(1, 1).text, "111.0000") << "constant head kept";
             EXPECT_EQ(tableCell(2, 2).text, "6.0000");
             clickItem(kDialog, 6);
         }),
         answerInquiry(true),
         okOption(),
         chooseActiveDataSet(),
         act([] {
             EXPECT_EQ(tableCell(1, 1).text, "111.0000");
             EXPECT_EQ(tableCell(2, 2).text, std::to_string(cell(2, 2, 1)->id) + ".0000");
             // The first name, "elevation", brings up message 16, and closing it asks for the name
             // again. That is why two enterName steps lead to a single data set.
             clickItem(kDialog, 8);
         }),
         enterName("elevation"),
         whenShown(16, [] { pressKey(VK_RETURN); }),
         enterName("mine"),
         act([] { clickItem(kDialog, 7); }),
         answerInquiry(true),
         chooseOption(1),
         okOption(),
         whenShown(97, [&] {
             moduleInChooser = ModuleCode;
             clickItem(97, 1);
         }),
         act([] {
             EXPECT_EQ(ModuleCode, 10);
             EXPECT_EQ(tableCell(1, 1).text, "-1.0000");
             clickItem(kDialog, 9);
         }),
         whenShown(49, [] {
             // The name field already proposes "sthead" for this array, and the step accepts it as
             // it stands.
             EXPECT_EQ(itemText(49, 3), "sthead");
             clickItem(49, 1);
         }),
         act([] { clickItem(kDialog, 6); }),
         answerInquiry(false),
         act([] {
             EXPECT_EQ(tableCell(1, 1).text, "-1.0000") << "a refused inquiry changes nothing";
             clickItem(kDialog, 2);
         })});
    EXPECT_FALSE(ok);
    EXPECT_EQ(moduleInChooser, 7);
    forEachCell([](int i, int j, int k, ModflowCellValues* m) { EXPECT_EQ(m->startingHead, head(i, j, k)); });
    EXPECT_TRUE(noMatrixLeft(11, 2));
    // The data sets made stay.
    EXPECT_EQ(gd3DGrid.scalarDataSets.count, before3D + 1);
    ASSERT_NE(gd3DGrid.scalarDataSets.active, nullptr);
    EXPECT_EQ(gd3DGrid.scalarDataSets.active->name, "mine");
    std::vector<float> made;
    std::vector<std::uint8_t> flags;
    read(gd3DGrid.scalarDataSets.active, 8, &made, &flags);
    // Layer 2 was never shown: Constant -> Grid gave its constant-head cell
    // 0.0, which the data set source then kept.
    EXPECT_EQ(made[static_cast<std::size_t>(cell(1, 1, 2)->id) - 1], 0.0f);
    // Values are stored by cell id minus 1. This ordinary cell of layer 2 took its id from
    // "source", which shows that the 3D transfers reach layers that were never displayed.
    EXPECT_EQ(made[static_cast<std::size_t>(cell(2, 1, 2)->id) - 1], cell(2, 1, 2)->id);
    ASSERT_NE(gd2DGrid.scalarDataSets.active, nullptr);
    EXPECT_EQ(gd2DGrid.scalarDataSets.active->name, "sthead");
    read(gd2DGrid.scalarDataSets.active, 4, &made, &flags);
    // The values of "flat" went into layer 1 and out again unchanged, including the constant-head
    // cell, because the 2D transfer was answered with option 1.
    EXPECT_EQ(made, (std::vector<float>{-1, -2, -3, -4}));
}

TEST(FormatDialogs, ReturnTheChosenCodeAndKeepItAsTheDefault) {
    // The dialogs write their result into these global defaults, so they are put back at the end
    // for the tests that follow.
    const MfDefaults saved = mfDefaults;
    struct Case {
        int code;
        bool integer, lockWrap;
        std::vector<int> clicks;  // radio buttons pressed
        bool ok;
        int result;
    };
    // A code is the button's id minus the first id of its group: 11 - 6 = 5 for integers, 13 - 5 =
    // 8 for reals. The sign carries the form, negative for strip and positive for wrap, so button
    // 13 opened with -5 gives -8. Code 0 has no negative, so strip leaves it at 0, while 12 can be
    // turned into -12 and back.
    const Case cases[] = {
        {3, true, false, {11}, false, 3},    // Cancel gives back the code
        {3, true, false, {11}, true, 5},     // "20I5"
        {-5, false, true, {}, true, -5},     // the strip form stays
        {-5, false, true, {13}, true, -8},   // "20F5.1"
        {0, false, false, {21}, true, 0},    // strip needs 12 for 10G11.4
        {-12, false, false, {20}, true, 12}, // wrap chosen
        {4, false, false, {16, 21}, false, 4},
    };
    for (const Case& c : cases) {
        int result = -99;
        zuvtest::runInToolkit([&] {
            const int n = c.integer ? 117 : 118;
            zuvtest::IdleScript script({whenShown(n, [&] {
                if (!c.integer) {
                    EXPECT_EQ(enabledItem(n, 21), !c.lockWrap);
                }
                // Buttons 20 and 21 form a group apart from 5 to 17, so a real format and its wrap
                // or strip form are chosen independently.
                for (int id : c.clicks) {
                    if (c.integer)
                        zuvtest::chooseRadio(n, 6, 11, id);
                    else if (id >= 20)
                        zuvtest::chooseRadio(n, 20, 21, id);
                    else
                        zuvtest::chooseRadio(n, 5, 17, id);
                }
            }),
                                        act([&] { clickItem(n, c.ok ? 1 : 2); })});
            result = c.integer ? mfIntegerOutputFormatDialog(c.code) : mfRealOutputFormatDialog(c.code, c.lockWrap);
        });
        EXPECT_EQ(result, c.result) << c.code;
        // Cancel sets the default too, to the code the dialog was opened with. In the last case
        // the default was 12 from the case before and must become 4.
        EXPECT_EQ(c.integer ? mfDefaults.integerOutputFormat : mfDefaults.floatOutputFormat, c.result) << c.code;
    }
    mfDefaults = saved;
}

namespace {

// The transport model's records over the fixture's grid: two species, the
// values tagged by field and cell (1000 field + 100 k + 10 i + j).
class TransportLayerDialog : public LayerDialog {
protected:
    void buildTransport(int ni, int nj, int nk) {
        build(ni, nj, nk);
        // Releases a species list that may still be there before the global pointer is replaced.
        mtFreeSpeciesList();
        mtSpecies = new SpeciesList;
        // This count has to agree with the two sconc entries per layer and the two concentrations
        // allocated per cell below.
        mtSpecies->count = 2;
        mtBasic = new TransportBasicPackage;
        mtBasic->layers.resize(static_cast<std::size_t>(nk));
        for (TransportBasicLayer& l : mtBasic->layers) l.sconc.resize(2);
        forEachCell([](int i, int j, int k, ModflowCellValues*) {
            // Zeroed C allocations, so fields not set here are 0 or null. They have to stay calloc
            // blocks, since a later test releases one with std::free.
            auto* t = static_cast<TransportCellData*>(std::calloc(1, sizeof(TransportCellData)));
            const double tag = 100.0 * k + 10.0 * i + j;
            t->icbund = 1;
            t->startingConcentrations = static_cast<double*>(std::calloc(2, sizeof(double)));
            t->startingConcentrations[0] = 30000 + tag;
            t->startingConcentrations[1] = 31000 + tag;
            t->porosity = 0.25;
            cell(i, j, k)->modelData->transportValues = t;
        });
        mtModelExists = 1;
    }
    void TearDown() override {
        mtFreeBasic();
        delete mtSpecies;
        // The pointer is global, and the next buildTransport starts by freeing the list, so it
        // must not be left dangling.
        mtSpecies = nullptr;
        LayerDialog::TearDown();
    }
    static TransportCellData* transport(int i, int j, int k) { return cell(i, j, k)->modelData->transportValues; }
};

}  // namespace

TEST_F(TransportLayerDialog, ASpeciesArrayHidesCellsInactiveByIcbund) {
    buildTransport(2, 2, 2);
    transport(1, 2, 1)->icbund = 0;
    flow(2, 1, 1)->ibound = 0;  // IBOUND does not hide transport cells
    // The index 1 at the end of the call picks the second species, whose values start at 31000, so
    // cell (1, 1) of layer 1 shows 31000 + 111 = 31111.
    const bool ok =
        run(31, "Starting Concentrations", 1,
            std::vector<std::function<bool()>>{whenShown(kDialog, [] {
                EXPECT_EQ(tableCell(1, 1).text, "31111.0000");
                EXPECT_EQ(tableCell(1, 2).text, " ");
                EXPECT_TRUE(tableCell(1, 2).state & CS_PROTECTED);
                EXPECT_EQ(tableCell(2, 1).text, "31121.0000");
            })} + typeIntoCell(2, 2, "0.5") +
                std::vector<std::function<bool()>>{act([] { clickItem(kDialog, 1); })},
            nullptr, 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(transport(2, 2, 1)->startingConcentrations[1], 0.5);
    // The first species shares the cell's array and must keep its 30122 when the second is edited.
    EXPECT_EQ(transport(2, 2, 1)->startingConcentrations[0], 30000 + 122);
    EXPECT_FALSE(mtBasic->layers[0].sconc[1].values);
}

TEST_F(TransportLayerDialog, HtopAppliesToTheFirstLayerOnlyAndIcbundTablesAreNarrow) {
    buildTransport(2, 2, 2);
    // Opens on layer 2, where this array does not apply, so the table and the transfers are greyed
    // until arrow 12 goes up to layer 1. Buttons 7 and 9 are left out of the checks, as this model
    // is built without a 2D grid.
    EXPECT_FALSE(run(32, "HTOP Array", 2, {whenShown(kDialog, [] {
                         EXPECT_FALSE(enabledItem(kDialog, kSheet));
                         for (int id : {4, 5, 6, 8}) EXPECT_FALSE(enabledItem(kDialog, id)) << id;
                         clickItem(kDialog, 12);
                     }),
                                                           act([] {
                                                               EXPECT_TRUE(enabledItem(kDialog, kSheet));
                                                               for (int id : {4, 5, 6, 8})
                                                                   EXPECT_TRUE(enabledItem(kDialog, id)) << id;
                                                               clickItem(kDialog, 2);
                                                           })}));
    // ICBUND holds whole numbers like IBOUND and gets the same 35 wide columns.
    EXPECT_FALSE(run(30, "ICBUND Array", 1, {whenShown(kDialog, [] {
                         EXPECT_EQ(ssState(sheet())->columnLabels[1].size, 35);
                         EXPECT_EQ(tableCell(1, 1).text, "1");
                         clickItem(kDialog, 2);
                     })}));
}

TEST_F(LayerDialog, ConfiningBedPorosityFollowsTheBedCodes) {
    build(2, 2, 2);
    mpModelDefined = 1;
    mpLayerData = new ModpathLayerData;
    // One code per layer. The 0 greys the table for layer 1 and the 1 opens it for layer 2.
    mpLayerData->bedCodes = {0, 1};
    mpLayerData->arrays.resize(6);
    forEachCell([](int i, int j, int k, ModflowCellValues*) {
        auto* p = static_cast<ModpathCellValues*>(std::calloc(1, sizeof(ModpathCellValues)));
        p->zoneCode = k;
        // Gives 0.1 and 0.2 for the two layers, so the 0.2000 in the table proves that layer 2 is
        // shown.
        p->confiningPorosity = 0.1 * k;
        cell(i, j, k)->modelData->particleValues = p;
    });
    EXPECT_TRUE(run(52, "Confining Layer Porosity", 1,
                    std::vector<std::function<bool()>>{whenShown(kDialog,
                                                                 [] {
                                                                     EXPECT_FALSE(enabledItem(kDialog, kSheet));
                                                                     clickItem(kDialog, 13);
                                                                 }),
                                                       act([] {
                                                           EXPECT_TRUE(enabledItem(kDialog, kSheet));
                                                           EXPECT_EQ(tableCell(1, 1).text, "0.2000");
                                                       })} +
                        typeIntoCell(1, 1, "0.35") +
                        std::vector<std::function<bool()>>{act([] { clickItem(kDialog, 1); })}));
    EXPECT_EQ(cell(1, 1, 2)->modelData->particleValues->confiningPorosity, 0.35);
    // Layer 1 was on display but greyed, and OK must leave its value as it was.
    EXPECT_EQ(cell(1, 1, 1)->modelData->particleValues->confiningPorosity, 0.1);
}

TEST_F(TransportLayerDialog, ALayerWhoseMatrixCannotBeMadeShowsNothingAndStaysOut) {
    buildTransport(2, 2, 2);
    // A cell without transport values: layer 1's matrix cannot be made.
    TransportCellData* t = transport(1, 1, 1);
    // The inner array goes first, while the struct still points to it. The cell's pointer is then
    // cleared so that nothing reaches the freed block later.
    std::free(t->startingConcentrations);
    std::free(t);
    cell(1, 1, 1)->modelData->transportValues = nullptr;
    transport(2, 2, 2)->porosity = 0.3;
    EXPECT_TRUE(run(34, "Porosity", 1,
                    {whenShown(kDialog,
                               [] {
                                   EXPECT_EQ(tableCell(2, 2).text, " ");
                                   // Looked at while the dialog is open, when a layer that could
                                   // be shown would have its matrix here. The table falls back to
                                   // blanks.
                                   EXPECT_FALSE(mtBasic->layers[0].prsity.values);
                                   clickItem(kDialog, 13);
                               }),
                     act([] {
                         EXPECT_EQ(tableCell(2, 2).text, "0.3000");
                         clickItem(kDialog, 1);
                     })}));
    // The blanks shown for layer 1 are not written on OK, so its other cells keep 0.25.
    EXPECT_EQ(transport(2, 2, 1)->porosity, 0.25);
    EXPECT_EQ(transport(2, 2, 2)->porosity, 0.3);
    EXPECT_FALSE(mtBasic->layers[1].prsity.values);
}

TEST_F(LayerDialog, ModpathTopElevationOpensOnLayerTwoOverAConfinedFirstLayer) {
    build(2, 2, 2);
    // A code of 1 here is what greys the table and button 4 for this array on layer 1, while layer
    // 2 stays open to editing.
    mfBCF->layers[0].laycon = 1;
    // Layer 1 gets 10 * (3 - 1) = 20 and layer 2 gets 10, so the 10.0000 below belongs to layer 2.
    forEachCell([](int, int, int k, ModflowCellValues* m) { m->top = 10.0 * (3 - k); });
    bool first = false, second = true;
    // Calls the toolkit directly and not through run, because two dialogs have to open one after
    // the other within one session. The inner braces end the first script before the second is set
    // up.
    zuvtest::runInToolkit([&] {
        {
            zuvtest::IdleScript script({whenShown(kDialog,
                                                  [] {
                                                      EXPECT_EQ(itemText(kDialog, 11), "2");
                                                      EXPECT_TRUE(enabledItem(kDialog, kSheet));
                                                      EXPECT_EQ(tableCell(1, 1).text, "10.0000");
                                                      clickItem(kDialog, 12);
                                                  }),
                                        act([] {
                                            EXPECT_FALSE(enabledItem(kDialog, kSheet));
                                            EXPECT_FALSE(enabledItem(kDialog, 4));
                                            clickItem(kDialog, 1);
                                        })});
            first = mfLayerArrayDialog(54, "Top Elevation", nullptr, 2, -1);
            EXPECT_TRUE(script.finished());
        }
        // Opened again in the same session: a fresh table, nothing kept.
        zuvtest::IdleScript script({whenShown(kDialog, [] {
            // The first dialog closed with its table greyed, so an enabled table with unprotected
            // cells and the starting heads shows that no state was carried over.
            EXPECT_EQ(ssColumns(sheet()), 2);
            EXPECT_TRUE(enabledItem(kDialog, kSheet));
            EXPECT_FALSE(tableCell(1, 1).state & CS_PROTECTED);
            EXPECT_EQ(tableCell(1, 1).text, "111.0000");
            clickItem(kDialog, 2);
        })});
        second = mfLayerArrayDialog(11, "Starting Heads", nullptr, 1, -1);
        EXPECT_TRUE(script.finished());
    });
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(flow(1, 1, 2)->top, 10.0);
    EXPECT_TRUE(noMatrixLeft(54, 2));
}

TEST_F(LayerDialog, IboundActivityFromADataSetStaysAfterCancel) {
    build(2, 2, 1);
    log_.reset();
    mtDisplay.activeInactiveUsingIcbund = 0;
    // Values are in order of cell id, so ids 2 and 3 become active and ids 1 and 4 inactive.
    dataSet(gd3DGrid, 10, "ib", std::vector<float>{0, 1, 1, 0});
    EXPECT_FALSE(run(10, "Ibound Array", 1,
                     {whenShown(kDialog, [] { clickItem(kDialog, 6); }), answerInquiry(true), chooseActiveDataSet(),
                      act([] { clickItem(kDialog, 2); })}));
    // The transfer sets the active flags in the cells at once, while IBOUND waits in the working
    // matrix that Cancel drops. Cell 1 therefore ends with active 0 and IBOUND still 1.
    forEachCell([](int i, int j, int k, ModflowCellValues* m) {
        const int id = cell(i, j, k)->id;
        EXPECT_EQ(cell(i, j, k)->active, id == 2 || id == 3 ? 1 : 0) << id;
        EXPECT_EQ(m->ibound, 1);
    });
}
}  // namespace layer_array_dialog_test
