// The source/sink mixing package dialog driven as the user drives it: MXSS
// from the flow model, rows added and typed, the checks of OK, the point
// sources/sinks from the flow model and what Cancel undoes, Import and
// Export with the published example.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../../files/file_dialog_step.h"
#include "data/models/modflow/cell_data.h"
#include "ui/models/mt3d/dialogs/ssm_mixing_dialog.h"
#include "work/models/mt3d/files/ssm_file.h"
#include "ui/models/mt3d/mt3d_menu.h"
#include "platform/window/input.h"
#include "support/scratch.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"
#include "dialogs_fixture.h"
#include "support/test_data.h"

using namespace mtdialogtest;
using zuvtest::clickItem;
using zuvtest::dialogItem;
using zuvtest::whenShown;

namespace ssm_mixing_dialog_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// Dialog number handed to every item and sheet lookup below; the recharge test also drives dialogs
// 187 and 23, which that one opens in turn.
constexpr int kSsm = 176;
const std::string kP10 = zuvtest::testData("mt3d-data/P10/");
using Steps = std::vector<std::function<bool()>>;

// Turns a plain function into a step. It runs the function once when called and returns true at
// once, so it suits actions that need no waiting; whenShown is used where a dialog has to appear
// first.
std::function<bool()> act(std::function<void()> f) {
    return [f = std::move(f)] {
        f();
        return true;
    };
}
bool on(int id) { return zuvtest::enabled(dialogItem(kSsm, id)); }
bool visible(int id) { return zuvtest::visible(dialogItem(kSsm, id)); }
std::string textOf(int id) { return zuvtest::text(dialogItem(kSsm, id)); }
// Looked up anew at each use rather than kept in a variable, because the dialog is closed and
// opened again within some tests.
HWND sheet() { return ssGetSpreadsheetWindow(kSsm, 30); }
// Takes the row first, while ssGetCellRect and the ssCells arrays take the column first:
// clickCell(0, 3) hits the cell that is read back as ssCells(sheet())[3][0]. The click lands on
// the middle of the cell's rectangle, as a press followed by a release.
void clickCell(int row, int column) {
    HWND s = sheet();
    RECT r = ssGetCellRect(s, ssGetVisibleRange(s), column, row);
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    zuvtest::injectButton(s, x, y, zuvtest::kLeft, true);
    zuvtest::injectButton(s, x, y, zuvtest::kLeft, false);
}
// Sends both halves of the stroke, so that no key is left held down for the steps after it.
void pressKey(UINT vk) {
    platform::wmInputKey(vk, true);
    platform::wmInputKey(vk, false);
}
// Steps typing into table cell (row, column), both from 0.
Steps typeIntoCell(int row, int column, const std::string& text) {
    // Three steps whose order matters: the click brings the editor to the cell, the text then
    // replaces what the editor holds, and Return ends the entry. The lambdas capture by value
    // because they run after this function has returned, when references to its arguments would
    // dangle.
    return {act([=] { clickCell(row, column); }),
            act([=] {
                // Selecting from 0 to -1 marks the whole text, so the first character typed
                // replaces the old content; without it "2.5" would be inserted into the value
                // already there.
                SendMessageA(ssState(sheet())->editor, EM_SETSEL, 0, -1);
                // The cast keeps a character above 127 from being sign-extended into a wrong code.
                for (char ch : text) platform::wmInputChar(static_cast<unsigned char>(ch));
            }),
            act([] { pressKey(VK_RETURN); })};
}
// Joins step lists so that a script reads from left to right in the order it runs. Steps is a
// standard vector, so argument-dependent lookup would not find this operator; it has to be visible
// from the tests by ordinary scope.
Steps operator+(Steps a, const Steps& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Fixture that runs the dialog with a script of steps and puts back the process-wide state a run
// can change. The working directory belongs to that state, since a Windows file dialog may move it
// while Import or Export is answered.
class MixingDialog : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        cwd_ = std::filesystem::current_path();
    }
    // Undoes in the reverse order of SetUp, the base class last. The current period is a global
    // that outlives a test, so it returns to 1 for the next one, which expects to open on the
    // first period.
    void TearDown() override {
        std::filesystem::current_path(cwd_);
        mtiFreeSourceSinkMixingDialog();
        mtSourceSinkCurrentPeriod = 1;
        DialogTest::TearDown();
    }
    // The result of the dialog run with the steps, and the messages shown.
    int run(Steps steps, std::vector<std::string>* messages = nullptr) {
        // Starts at -1, a value no test expects, so a dialog that never returned is not taken for
        // a result. The tests expect 0 after item 1 is clicked and 1 after item 2.
        int result = -1;
        std::vector<std::string> texts = runLogged([&] { result = mtMt3dSourceSinkMixingPackageDialog(); }, std::move(steps));
        if (messages) *messages = texts;
        return result;
    }
    // The flow model's cell values over the grid, IBOUND 1.
    void flowModel() {
        // Cells are numbered from 0 to ni * nj * nk - 1. The assertion leaves only this helper
        // when it fails, and modflowPresent is set last, so the flow model is announced only once
        // its cell values exist.
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        ASSERT_EQ(mfInitializeCellData(ni * nj * nk), 1);
        for (int c = 0; c < ni * nj * nk; ++c) cellAt(c)->modelData->modflowValues->ibound = 1;
        modflowPresent = 1;
    }
    // Copies the list as pairs of cell id and type, in list order. The copy holds no pointers to
    // the records, so it can still be compared after they were freed or rebuilt, as the Cancel
    // test does. Concentrations are not part of the comparison.
    static std::vector<std::pair<int, int>> listOf(const StressPeriod* p) {
        std::vector<std::pair<int, int>> out;
        for (const PointSourceSinkCell* e = p->transportPoints; e; e = e->next) out.emplace_back(e->cell->id, e->type);
        return out;
    }
    std::filesystem::path cwd_;
};

}  // namespace

// Items 38 and 39 share one job: without a flow model the edit field 38 shows, and with one the
// read-only text 39 takes its place and carries the computed count.
TEST_F(MixingDialog, MxssComesFromTheFlowModelOrIsEdited) {
    model(0, 3, 4, 1);
    addSpecies(1, 0);
    std::string shown;
    bool editVisible = true, textVisible = false;
    // Builds a fresh step for each run. It reads the three values while the dialog is still open,
    // then leaves through Cancel, because the items are gone once the dialog closes.
    auto look = [&] {
        return whenShown(kSsm, [&] {
            shown = textOf(39);
            editVisible = visible(38);
            textVisible = visible(39);
            clickItem(kSsm, 2);
        });
    };
    run({look()});
    EXPECT_TRUE(editVisible);
    EXPECT_FALSE(textVisible);

    flowModel();
    // Ten of the twelve cells of the 3 by 4 by 1 grid become constant heads. With the river on
    // cell 10 and the well on cell 11 that gives 10 + 1 + 1 = 12, the first expected count.
    for (int c = 0; c < 10; ++c) cellAt(c)->modelData->modflowValues->ibound = -1;
    mfStressPeriods->rivers = new RiverCell{nullptr, cellAt(10), 1, 1, 1, 7};
    mfStressPeriods->wells = new WellCell{nullptr, cellAt(11), -1, 1, {}, {}};
    auto* s1 = new StreamSegment;
    auto* s2 = new StreamSegment;
    s1->reaches.resize(3);
    s2->reaches.resize(3);
    for (auto* s : {s1, s2})
        for (StreamReach& r : s->reaches) r.cell = cellAt(11);
    // Two linked segments of three reaches each, so the expected six reaches are reached only by
    // following the list past its first segment.
    s1->next = s2;
    mfStressPeriods->streamSegments = s1;
    const struct {
        int streamFlag;
        bool drain;
        const char* text;
    } cases[] = {{0, false, " 12"}, {0, true, " 13"}, {1, true, " 18"}};  // streams: 10 + 6 reaches + 1 well + 1 drain
    // The order of the cases matters, since the drain made in the second stays for the third. With
    // the stream flag at 0 the six reaches are left out, giving 12 and then 13. With it at 1 the
    // reaches count and the river does not: 10 + 6 + 1 + 1 = 18, where including the river would
    // give 19.
    for (const auto& c : cases) {
        mtSourceSink->streamFlag = c.streamFlag;
        // The test for an existing list keeps the third case from replacing the drain of the
        // second.
        if (c.drain && !mfStressPeriods->drains) mfStressPeriods->drains = new DrainCell{nullptr, cellAt(11), 1, 1, 7};
        run({look()});
        EXPECT_EQ(shown, c.text);
        EXPECT_FALSE(editVisible);
        EXPECT_TRUE(textVisible);
    }
    EXPECT_EQ(mtSourceSink->mxss, 18) << "stored even after Cancel";
}

// Follows one row through the whole path: added with its defaults, typed over in the sheet, viewed
// in the second period and stored by OK as a record in both periods.
TEST_F(MixingDialog, AddTypeAConcentrationAndOKFromTheMenu) {
    model(0, 2, 3, 2);
    addSpecies(1, 0);
    addPeriods(1);
    // The three flags begin at 0, and OK on a table with a well row is still expected to raise no
    // message.
    mtSourceSink->fwel = mtSourceSink->friv = mtSourceSink->fghb = 0;
    std::string png;
    // Opens the dialog through the menu command instead of run, so the menu's own path is covered;
    // the dialog's result is not available this way, and the stored records are checked instead.
    const std::vector<std::string> texts = runLogged(
        [] { gsiDoMt3dMenu(15); },
        Steps{whenShown(kSsm,
                        [] {
                            EXPECT_FALSE(on(47)) << "no row to delete";
                            EXPECT_FALSE(on(30));
                            clickItem(kSsm, 48);
                        }),
              act([] {
                  EXPECT_TRUE(on(47));
                  // Columns 0 to 2 hold row, column and layer, column 3 the type, and one
                  // concentration column follows for the single species, which makes five.
                  EXPECT_EQ(ssColumns(sheet()), 5);
                  EXPECT_EQ(ssCells(sheet())[3][0].text, "conhead");
                  EXPECT_EQ(ssCells(sheet())[0][0].text, "1");
              })} +
            typeIntoCell(0, 3, "w") + typeIntoCell(0, 4, "2.5") +
            Steps{act([&] {
                      EXPECT_EQ(ssCells(sheet())[3][0].text, "well");
                      EXPECT_EQ(ssCells(sheet())[4][0].text, "2.500");
                      // The picture has to be taken before the click on 27, which moves the sheet
                      // on to the second period.
                      png = zuvtest::savePng(tkGetWindowHandle(kSsm), "ssm-mixing-dialog");
                      clickItem(kSsm, 27);
                  }),
                  act([] {
                      EXPECT_EQ(ssCells(sheet())[3][0].text, "well") << "the typed letter named every period";
                      // Unlike the type, a concentration belongs to one period: the 2.5 typed in
                      // the first leaves the second at zero.
                      EXPECT_EQ(ssCells(sheet())[4][0].text, "0.000");
                      clickItem(kSsm, 1);
                  })});
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list. The same pattern recurs in the later tests.
    EXPECT_TRUE(texts.empty()) << texts.front();
    EXPECT_FALSE(png.empty());
    const StressPeriod* p1 = mfStressPeriods;
    // Asserted rather than expected, because the next lines follow the pointer.
    ASSERT_NE(p1->transportPoints, nullptr);
    EXPECT_EQ(p1->transportPoints->cell, gdGet3DGridCell(1, 1, 1));
    EXPECT_EQ(p1->transportPoints->type, kPointWell);
    EXPECT_EQ(p1->transportPoints->concentrations[0], 2.5);
    ASSERT_NE(p1->next->transportPoints, nullptr);
    EXPECT_EQ(p1->next->transportPoints->type, kPointWell);
    EXPECT_EQ(p1->next->transportPoints->concentrations[0], 0.0);
    EXPECT_EQ(mtSourceSink->isDefault, 0);
}

// A constant-concentration source read from a file shows as one, and the
// name typed makes one (a lone "c" stays a constant head).
TEST_F(MixingDialog, ConstantConcentrationSourcesAreShownAndTyped) {
    model(0, 2, 3, 2);
    addSpecies(1, 0);
    addPeriods(1);
    mtSourceSink->fwel = mtSourceSink->friv = mtSourceSink->fghb = 0;
    const double c1[] = {1.0, 0.0};
    const double* rows[] = {c1};
    // Set once before the dialog opens, the record is later found in both periods, with its 1.0 in
    // the first and zero in the second.
    ASSERT_TRUE(mtSetPointSourceSinkCell(nullptr, 1, 2, 1, 1, rows, kPointConstantConcentration));
    const std::vector<std::string> texts = runLogged(
        [] { gsiDoMt3dMenu(15); },
        Steps{whenShown(kSsm,
                        [] {
                            EXPECT_EQ(ssCells(sheet())[3][0].text, "constconc");
                            clickItem(kSsm, 48);
                        })} +
            typeIntoCell(1, 3, "constconc") +
            Steps{act([] {
                EXPECT_EQ(ssCells(sheet())[3][1].text, "constconc");
                // The third row starts at cell (1, 1, 1) like the second, so the script types 2
                // into its first column to move it to (2, 1, 1) before naming its type.
                clickItem(kSsm, 48);
            })} +
            typeIntoCell(2, 0, "2") + typeIntoCell(2, 3, "c") +
            Steps{act([] {
                EXPECT_EQ(ssCells(sheet())[3][2].text, "conhead");
                clickItem(kSsm, 1);
            })});
    EXPECT_TRUE(texts.empty()) << texts.front();
    // The stored list keeps the order of the table's rows: the record that was there first, then
    // the two added ones.
    EXPECT_EQ(listOf(mfStressPeriods),
              (std::vector<std::pair<int, int>>{{gdGet3DGridCell(1, 2, 1)->id, kPointConstantConcentration},
                                                {gdGet3DGridCell(1, 1, 1)->id, kPointConstantConcentration},
                                                {gdGet3DGridCell(2, 1, 1)->id, kPointConstantHead}}));
    EXPECT_EQ(mfStressPeriods->transportPoints->concentrations[0], 1.0);
    EXPECT_EQ(mfStressPeriods->next->transportPoints->concentrations[0], 0.0);
}

// Calls the check behind OK directly on hand-built tables, without opening the dialog, so that
// each refusal can be matched to its exact messages.
TEST_F(MixingDialog, OKChecksTypesCellsAndDuplicates) {
    model(0, 2, 3, 2);
    addSpecies(1, 0);
    addPeriods(1);
    // These two cells serve the refusal cases: the negative icbund makes (2, 3, 2) a
    // constant-concentration cell, and (1, 3, 1) is switched off.
    gdGet3DGridCell(2, 3, 2)->modelData->transportValues->icbund = -2;
    gdGet3DGridCell(1, 3, 1)->active = 0;
    struct Row {
        int i, j, k;
        const char* names[2];
    };
    // Type errors are listed in full, three in one case. Cell errors are not: the
    // constant-concentration table also has a well in the inactive cell (1, 3, 1) as its third
    // row, yet only row 2 is reported. In the duplicates table rows 2 and 3 repeat a type in one
    // cell too, but the only message expected names 1 and 4. A well and a river may share a cell,
    // and "river" is valid only while streams is false.
    const struct {
        const char* what;
        std::vector<Row> rows;
        bool streams;
        std::vector<std::string> messages;
    } cases[] = {
        {"valid", {{1, 1, 1, {"well", "well"}}, {1, 1, 1, {"river", "river"}}}, false, {}},
        {"capital letters",
         {{1, 1, 1, {"Well", "well"}}, {1, 2, 1, {"Stream", "stream"}}},
         true,
         {}},
        {"river under streams",
         {{1, 1, 1, {"x", "well"}}, {1, 2, 1, {"river", "river"}}},
         true,
         {"Point Source Sink type is invalid for BC #1, stress period 1.",
          "Point Source Sink type is invalid for BC #2, stress period 1.",
          "Point Source Sink type is invalid for BC #2, stress period 2."}},
        {"constant concentration",
         {{1, 1, 1, {"well", "well"}}, {2, 3, 2, {"well", "well"}}, {1, 3, 1, {"well", "well"}}},
         false,
         {"BC number 2 refers to a cell which is constant concentration.  This is not allowed."}},
        {"inactive",
         {{1, 3, 1, {"well", "well"}}},
         false,
         {"BC number 1 refers to a cell which is inactive.  This is not allowed."}},
        {"duplicates",
         {{1, 1, 1, {"well", "well"}},
          {1, 2, 1, {"genhead", "genhead"}},
          {1, 2, 1, {"g", "g"}},
          {1, 1, 1, {"w", "w"}}},
         false,
         {"BC numbers 1 and 4 define two instances of the same type of point source sink BC for the same cell.  "
          "This is not allowed."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The arrays run by period and then row, with the species as an extra first index for
        // concentrations. All of them must be sized to the same row count before the check. The
        // codes start at -1, so the later look at typeCodes[0][0] shows that the check itself
        // wrote them from the names.
        PointSourceSinkTable t;
        t.periods = 2;
        t.rows = static_cast<int>(c.rows.size());
        t.flags = {0, 0};
        t.typeCodes.assign(2, std::vector<std::int32_t>(c.rows.size(), -1));
        t.typeNames.assign(2, std::vector<std::array<char, 255>>(c.rows.size()));
        t.concentrations.assign(1, std::vector<std::vector<double>>(2, std::vector<double>(c.rows.size(), 0.0)));
        for (std::size_t r = 0; r < c.rows.size(); ++r) {
            t.i.push_back(c.rows[r].i);
            t.j.push_back(c.rows[r].j);
            t.k.push_back(c.rows[r].k);
            for (int p = 0; p < 2; ++p)
                std::snprintf(t.typeNames[static_cast<std::size_t>(p)][r].data(), 255, "%s", c.rows[r].names[p]);
        }
        std::vector<std::string> told;
        // The log lives only inside the lambda, so its texts are copied to told before it goes.
        zuvtest::runInToolkit([&] {
            zuvtest::MessageLog log;
            EXPECT_EQ(mtiValidatePointSourceSinkTable(&t, c.streams), c.messages.empty());
            told = log.texts();
        });
        EXPECT_EQ(told, c.messages);
        if (c.messages.empty()) {
            // The first row of both accepted tables is a well, once spelled with a capital, so one
            // comparison serves both.
            EXPECT_EQ(t.typeCodes[0][0], kPointWell);
        }
    }
}

TEST_F(MixingDialog, CancelUndoesTheFlowModelButtonsButNotAnImport) {
    model(0, 2, 3, 1);
    addSpecies(1, 0);
    addPeriods(1);
    flowModel();
    mfStressPeriods->wells = new WellCell{nullptr, cellAt(4), -1, 1, {}, {}};
    ASSERT_TRUE(mtiAddPointSourceSinkCell(cellAt(1), kPointGeneralHead));
    mtSourceSink->fwel = 1;
    // Taken after the general head and the flag are set but before the dialog opens: this is the
    // state Cancel has to bring back.
    const auto before = listOf(mfStressPeriods);
    int rows = 0;
    EXPECT_EQ(run({whenShown(kSsm,
                             [] {
                                 EXPECT_TRUE(on(41));
                                 EXPECT_FALSE(on(43)) << "no river records";
                                 clickItem(kSsm, 41);
                             }),
                   act([&] {
                       rows = ssRows(sheet());
                       EXPECT_FALSE(on(41)) << "nothing left to take";
                       zuvtest::toggleCheck(kSsm, 5);
                       clickItem(kSsm, 2);
                   })}),
              1);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(listOf(mfStressPeriods), before);
    EXPECT_EQ(listOf(mfStressPeriods->next), before);
    EXPECT_EQ(mtSourceSink->fwel, 1) << "the flags' snapshot is put back";

    // Import, then Cancel: what was imported stays.
    zuvtest::ScratchDir dir;
    const std::string file = dir.file("two.ssm");
    ASSERT_TRUE(mtiAddPointSourceSinkCell(cellAt(3), kPointWell));
    mtSourceSink->fwel = mtSourceSink->fghb = 1;
    ASSERT_TRUE(mtExportSourceSink(file.c_str()));
    const auto exported = listOf(mfStressPeriods);
    // The records and the flag are cleared after the export, so whatever is found at the end can
    // only have come from the file.
    mtFreeAllPointSourceSinkCells();
    mtSourceSink->fwel = 0;
    // Marks the package as default so that Import goes straight to the file dialog; the script has
    // no step to answer a question in between.
    mtSourceSink->isDefault = 1;
    EXPECT_EQ(run({whenShown(kSsm, [] { clickItem(kSsm, 33); }), filestest::answerFileDialog(file),
                   whenShown(kSsm, [] { clickItem(kSsm, 2); })}),
              1);
    EXPECT_EQ(listOf(mfStressPeriods), exported);
    EXPECT_EQ(mtSourceSink->fwel, 1);
    EXPECT_EQ(mtSourceSink->isDefault, 0);
}

TEST_F(MixingDialog, ThePublishedExampleImportsAndExportsUnchanged) {
    ZUV_REQUIRE_TEST_DATA("mt3d-data/P10/p10.btn");
    std::vector<std::string> texts = importBasic(kP10 + "p10.btn");
    ASSERT_TRUE(texts.empty()) << texts.front();
    // The package must be switched on and initialized first, because the dialog works on
    // mtSourceSink.
    mtTrnop.sourceSink = 1;
    ASSERT_TRUE(mtInitializeSourceSink());
    bool sheetOn = true;
    std::string mxss;
    std::vector<int> checks;
    EXPECT_EQ(run({whenShown(kSsm, [] { clickItem(kSsm, 33); }), filestest::answerFileDialog(kP10 + "p10.ssm"),
                   whenShown(kSsm,
                             [&] {
                                 // The states are gathered in this fixed order and compared as one
                                 // list, so a failure shows all six together: only items 5 and 13
                                 // are checked.
                                 for (int id : {5, 6, 7, 8, 13, 14})
                                     checks.push_back(zuvtest::checkState(dialogItem(kSsm, id)));
                                 // The edit field is read here, not the text 39, since no flow
                                 // model is present in this test.
                                 mxss = textOf(38);
                                 sheetOn = on(30);
                                 clickItem(kSsm, 1);
                             })},
                  &texts),
              0);
    EXPECT_TRUE(texts.empty()) << texts.front();
    EXPECT_EQ(checks, (std::vector<int>{1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(mxss, "2000");
    EXPECT_FALSE(sheetOn) << "no point sources/sinks";
    EXPECT_EQ(mfStressPeriods->transportPoints, nullptr);

    zuvtest::ScratchDir dir;
    // Two files for one comparison: out is written through the dialog's button, direct by calling
    // the export function, and they must match byte for byte.
    const std::string out = dir.file("out.ssm"), direct = dir.file("direct.ssm");
    EXPECT_EQ(run({whenShown(kSsm, [] { clickItem(kSsm, 34); }), filestest::answerFileDialog(out),
                   whenShown(kSsm, [] { clickItem(kSsm, 1); })}),
              0);
    ASSERT_TRUE(mtExportSourceSink(direct.c_str()));
    EXPECT_EQ(zuvtest::readWholeFile(out), zuvtest::readWholeFile(direct));
    mtSourceSink->isDefault = 1;  // no question before the import
    EXPECT_EQ(run({whenShown(kSsm, [] { clickItem(kSsm, 33); }), filestest::answerFileDialog(out),
                   whenShown(kSsm, [] { clickItem(kSsm, 1); })}),
              0) << "imported again";
    // Writes direct again from the model just read back out of the dialog's own export. Equal text
    // means that reading and writing once more loses nothing.
    ASSERT_TRUE(mtExportSourceSink(direct.c_str()));
    EXPECT_EQ(zuvtest::readWholeFile(out), zuvtest::readWholeFile(direct));
}

TEST_F(MixingDialog, PeriodsUsePreviousAndTheLastRowDeleted) {
    model(0, 2, 3, 1);
    addSpecies(1, 0);
    addPeriods(2);
    // One call puts the well in each of the three periods, which is why the next lines can follow
    // the lists of the second and third.
    ASSERT_TRUE(mtiAddPointSourceSinkCell(cellAt(2), kPointWell));
    StressPeriod* p2 = mfStressPeriods->next;
    // Different values in periods 2 and 3 let the sheet's text tell which period's data is shown:
    // 9.000 for the third's own, 7.000 once it uses the previous one.
    p2->transportPoints->concentrations[0] = 7.0;
    p2->next->transportPoints->concentrations[0] = 9.0;
    std::vector<std::string> seen;
    EXPECT_EQ(run({whenShown(kSsm,
                             [] {
                                 // On the first period there is nothing to go back to and no
                                 // previous period to use, so both items are off.
                                 EXPECT_FALSE(on(26));
                                 EXPECT_FALSE(on(28));
                                 zuvtest::typeInto(kSsm, 31, "3");
                                 clickItem(kSsm, 48);  // Add, after the typed period is shown
                             }),
                   act([&] {
                       seen.push_back(textOf(31));
                       seen.push_back(ssCells(sheet())[4][0].text);
                       EXPECT_FALSE(on(27));
                       // Switching on the use of the previous period replaces the third's 9.000
                       // with 7.000 and protects the cells, including those of the row just added.
                       zuvtest::toggleCheck(kSsm, 28);
                   }),
                   act([&] {
                       seen.push_back(ssCells(sheet())[4][0].text);
                       EXPECT_TRUE(ssCells(sheet())[4][0].state & CS_PROTECTED);
                       EXPECT_TRUE(ssCells(sheet())[0][1].state & CS_PROTECTED);
                       clickItem(kSsm, 26);
                   }),
                   act([&] {
                       seen.push_back(textOf(31));
                       // The protection belongs to the period that uses the previous one, so going
                       // back to period 2 makes the cell editable again.
                       EXPECT_FALSE(ssCells(sheet())[4][0].state & CS_PROTECTED);
                       // Puts the selection on a row before deleting. The second delete follows
                       // without another click, so the remaining row must be taken by the
                       // selection as it stands.
                       clickCell(0, 0);
                   }),
                   act([] { clickItem(kSsm, 47); }), act([] { clickItem(kSsm, 47); }),
                   act([] {
                       EXPECT_FALSE(on(47)) << "the last row is gone";
                       EXPECT_FALSE(on(30));
                       clickItem(kSsm, 1);
                   })}),
              0);
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "9.000", "7.000", "2"}));
    // Deleting a row removes it from every period, not only from the one on view.
    for (const StressPeriod* p = mfStressPeriods; p; p = p->next) EXPECT_EQ(p->transportPoints, nullptr);
}

TEST_F(MixingDialog, NoMobileSpeciesLeavesOnlyThePackageButtons) {
    model(0, 2, 3, 1);
    addSpecies(0, 1);
    std::vector<int> off, onButtons;
    run({whenShown(kSsm, [&] {
        // Collects the offending items instead of asserting on each, so a failure can name the
        // first one found. Everything that edits sources needs a mobile species and has to be off.
        for (int id : {5, 6, 7, 8, 13, 14, 20, 21, 26, 27, 28, 30, 31, 35, 41, 43, 44, 45, 47, 48, 62})
            if (on(id)) onButtons.push_back(id);
        // OK, Cancel, New, Import and Export act on the package as a whole and stay on.
        for (int id : {1, 2, 32, 33, 34})
            if (!on(id)) off.push_back(id);
        clickItem(kSsm, 2);
    })});
    EXPECT_TRUE(onButtons.empty()) << onButtons.front();
    EXPECT_TRUE(off.empty()) << off.front();
}

TEST_F(MixingDialog, RechargeArraysAfterNewOpenOnZerosAndCannotBeCancelled) {
    model(0, 2, 3, 1);
    addSpecies(1, 0);
    mtSourceSink->frch = 1;
    mtSourceSink->isDefault = 1;
    std::string label;
    // Starts at a value the sheet should not show, so the later 0.0 proves that the cell was
    // really read.
    double shown = -1.0;
    EXPECT_EQ(run({whenShown(kSsm, [] { clickItem(kSsm, 32); }),  // New: the periods lose their areal arrays
                   whenShown(kSsm,
                             [] {
                                 // The flag set before the dialog opened does not survive New, so
                                 // it is checked again here before item 20 is clicked to open the
                                 // array dialog.
                                 zuvtest::toggleCheck(kSsm, 13);
                             }),
                   act([] { clickItem(kSsm, 20); }),
                   whenShown(187,
                             [&] {
                                 // Compared as a number, so the check does not depend on how many
                                 // decimals the sheet prints.
                                 shown = std::stod(ssCells(ssGetSpreadsheetWindow(187, 30))[0][0].text);
                                 clickItem(187, 27);
                             }),
                   whenShown(23,
                             [] {
                                 SetWindowTextA(dialogItem(23, 3), "0.75");
                                 clickItem(23, 1);
                             }),
                   act([] { clickItem(187, 1); }),
                   whenShown(kSsm,
                             [&] {
                                 // Once the array edit has been accepted, item 2 reads "Close":
                                 // leaving through it still returns 1, but the 0.75 stays in the
                                 // model.
                                 label = textOf(2);
                                 clickItem(kSsm, 2);
                             })}),
              1);
    EXPECT_EQ(shown, 0.0);
    EXPECT_EQ(label, "Close");
    // New had taken the arrays away, so their presence is asserted before the first one is
    // indexed.
    ASSERT_FALSE(mfStressPeriods->crchArrays.empty());
    EXPECT_EQ(mfStressPeriods->crchArrays[0].values[0][0], 0.75);
}

TEST_F(MixingDialog, TypedCellsStayInsideTheGrid) {
    model(0, 2, 3, 2);
    addSpecies(1, 0);
    ASSERT_TRUE(mtiAddPointSourceSinkCell(gdGet3DGridCell(1, 1, 1), kPointWell));
    std::vector<int> limits;
    EXPECT_EQ(run(Steps{whenShown(kSsm,
                                  [&] {
                                      // The three cell columns carry their limits in the sheet
                                      // itself: for this grid 1 to 2, 1 to 3 and 1 to 2.
                                      for (int c = 0; c < 3; ++c) {
                                          limits.push_back(ssCells(sheet())[c][0].minimum.i);
                                          limits.push_back(ssCells(sheet())[c][0].maximum.i);
                                      }
                                  })} +
                      typeIntoCell(0, 0, "9") + typeIntoCell(0, 2, "0") + Steps{act([] { clickItem(kSsm, 1); })}),
              0);
    EXPECT_EQ(limits, (std::vector<int>{1, 2, 1, 3, 1, 2}));
    ASSERT_NE(mfStressPeriods->transportPoints, nullptr);
    // The 9 typed as the row becomes 2 and the 0 typed as the layer becomes 1, while the column
    // keeps its 1.
    EXPECT_EQ(mfStressPeriods->transportPoints->cell, gdGet3DGridCell(2, 1, 1)) << "taken to the grid's edge";
}

#ifdef ZUV_BTN_READER
// What the dialog's Export writes, read by a FORTRAN program with the
// transport model's own edit formats: the flags, MXSS, both species'
// recharge arrays and every point source/sink of every period with its
// concentrations.
TEST_F(MixingDialog, ItsExportIsReadBackByAFortranProgram) {
    model(0, 2, 3, 2);
    addSpecies(2, 0);
    addPeriods(1);
    mtResetArealSourceSinkArrays(0);
    SourceSinkMixingPackage& pkg = *mtSourceSink;
    pkg.fwel = pkg.frch = 1;
    pkg.fevt = pkg.friv = pkg.fghb = pkg.fdrn = 0;
    pkg.mxss = 12;
    pkg.isDefault = 0;
    // Indices run species, column, row, each from 0, so this is species 2 at row 2, column 3, the
    // single non-zero value looked for in the reader's output. A mix-up of rows and columns would
    // move it.
    mfStressPeriods->crchArrays[1].values[2][1] = 4.5;
    // With this at 1 the second period is expected to add no arrays, which leaves two species
    // times six cells, or 12 values.
    mfStressPeriods->next->incrch = 1;
    // A negative and a very small value are included because the fixed edit formats have to carry
    // both without changing them; the comparison at the end is exact.
    const double c1[] = {1.25, 2.5}, c2[] = {-3.0, 1e-7};
    const double* rows[] = {c1, c2};
    // Each call names one period, but the record also appears in the other one, so two calls give
    // four records in the file.
    ASSERT_TRUE(mtSetPointSourceSinkCell(mfStressPeriods, 2, 3, 1, 2, &rows[0], kPointWell));
    ASSERT_TRUE(mtSetPointSourceSinkCell(mfStressPeriods->next, 1, 1, 2, 2, &rows[1], kPointConstantHead));
    zuvtest::ScratchDir dir;
    const std::string file = dir.file("exported.ssm"), out = dir.file("read.txt");
    EXPECT_EQ(run({whenShown(kSsm, [] { clickItem(kSsm, 34); }), filestest::answerFileDialog(file),
                   whenShown(kSsm, [] { clickItem(kSsm, 2); })}),
              1)
        << "cancelled after the export";
    ASSERT_FALSE(zuvtest::readWholeFile(file).empty());
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // The reader gets the sizes as arguments, layers before rows and columns, then the two periods
    // and the total and mobile species counts. The exported file goes in through standard input.
    const std::string command = std::string("\"") + ZUV_BTN_READER + "\" ssm " + std::to_string(nk) + " " +
                                std::to_string(ni) + " " + std::to_string(nj) + " 2 " +
                                std::to_string(mtSpecies->count) + " " + std::to_string(mtCountMobileSpecies()) +
                                " < \"" + file + "\" > \"" + out + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::vector<double>> points, crch;
    std::string flags, mxss;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        std::vector<double> v;
        // Stops at the first word that is not a number. The letters of the flags line give no
        // values, so that line is kept whole as text instead.
        for (double x = 0; words >> x;) v.push_back(x);
        if (name == "flags") flags = line;
        else if (name == "mxss") mxss = line;
        else if (name == "point") points.push_back(v);
        else if (name == "crch") crch.push_back(v);
    }
    EXPECT_EQ(flags, "flags T F T F F F");
    EXPECT_EQ(mxss, "mxss 12");
    // Species, period, row, column and value: two species' arrays of the first period.
    ASSERT_EQ(crch.size(), 12u);
    for (const std::vector<double>& v : crch)
        EXPECT_EQ(v[4], v[0] == 2 && v[2] == 2 && v[3] == 3 ? 4.5 : 0.0);
    // Period, n, k, i, j, CSS, ITYPE, the species' values: the records as the model holds them.
    std::vector<std::vector<double>> held;
    int p = 1;
    for (const StressPeriod* period = mfStressPeriods; period; period = period->next, ++p) {
        int n = 1;
        for (const PointSourceSinkCell* e = period->transportPoints; e; e = e->next, ++n) {
            int i = 0, j = 0, k = 0;
            // A record holds only a pointer to its cell, so its row, column and layer are found by
            // comparing that pointer with every cell of the grid.
            for (int kk = 1; kk <= nk; ++kk)
                for (int ii = 1; ii <= ni; ++ii)
                    for (int jj = 1; jj <= nj; ++jj)
                        if (gdGet3DGridCell(ii, jj, kk) == e->cell) i = ii, j = jj, k = kk;
            // Two types are enough here, because the test stores only wells and constant heads.
            const int itype = e->type == kPointWell ? 2 : 1;
            // The first species' concentration appears twice, once as the record's leading value
            // and once at the head of the list of species.
            held.push_back({double(p), double(n), double(k), double(i), double(j), e->concentrations[0], double(itype),
                            e->concentrations[0], e->concentrations[1]});
        }
    }
    ASSERT_EQ(points.size(), 4u) << "two records in each of the two periods";
    // The order is compared as well: both lists run by period and then by position in the period's
    // list.
    EXPECT_EQ(points, held);
}
#endif

}  // namespace ssm_mixing_dialog_test
