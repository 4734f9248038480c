// The basic transport package dialog: the states it opens in, New, the
// layer controls, unit names, the model-kind switch, the questions before
// the grid is renumbered or deleted, and a benchmark input imported,
// exported and read back.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../../files/file_dialog_step.h"
#include "work/models/mt3d/files/btn_file.h"
#include "work/models/mt3d/files/transport_arrays.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "toolkit/toolkit.h"
#include "dialogs_fixture.h"
#include "support/test_data.h"
#include "support/program_run.h"

namespace {

using mtdialogtest::enabledItem;
using mtdialogtest::kInquiry;
using zuvtest::clickItem;
using zuvtest::whenShown;

// The tests open the basic package dialog through run(), or by hand where the message log is
// needed inside a step, and compare the globals it leaves: the grid, mtBasic, the species and the
// stress periods. The dialog reports through an out flag, 0 when the caller has to redraw and 1
// when nothing changed. Import replaces the grid as well as the model, so much of the file checks
// that a refused, cancelled or broken import leaves both as they were. For those cases the message
// boxes and the progress hook are swapped for functions of the test and put back after the run.
constexpr int kBasic = 169, kNew = 3, kImport = 4, kExport = 5, kDown = 9, kUp = 10, kHtop = 13, kLayerField = 19,
              kTimeUnit = 20, kUnconfined = 38, kColumns = 44, kRows = 45, kLayers = 46, kDefineSpecies = 47,
              kSpeciesList = 53;

std::string shown(int id) { return zuvtest::text(zuvtest::dialogItem(kBasic, id)); }

// The ids among 3..53 that are enabled (the radio groups' own windows are
// no controls the user sees).
std::vector<int> enabledControls() {
    // The ids are collected in ascending order, so the expected lists are written that way too.
    std::vector<int> out;
    for (int id = 3; id <= 53; ++id)
        if (id == 36 || id == 48) continue;
        else if (HWND h = zuvtest::dialogItem(kBasic, id); h && zuvtest::enabled(h)) out.push_back(id);
    return out;
}

class BasicDialogTest : public mtdialogtest::DialogTest {
protected:
    // Runs the dialog with the steps; the out flag.
    BYTE run(std::vector<std::function<bool()>> steps) {
        // Neither 0 nor 1, so a dialog that left the flag alone would fail each comparison with
        // either.
        BYTE nothingChanged = 2;
        zuvtest::runInToolkit([&] {
            // The script has to exist before the dialog is called, since that call returns only
            // after a step has closed the dialog.
            zuvtest::IdleScript script(std::move(steps));
            mtMt3dBasicPackageDialog(&nothingChanged);
            EXPECT_TRUE(script.finished());
        });
        return nothingChanged;
    }
    // Takes rows, columns and layers, while makeGrid wants the column lines first.
    void grid(int ni, int nj, int nk) { makeGrid(lines(nj), lines(ni), lines(nk)); }
};

TEST_F(BasicDialogTest, WithoutACellCentredGridOnlyImportIsOffered) {
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        // The first pass builds no grid at all; the second builds one, and the dialog must treat
        // the two alike.
        if (kind == 1) built_ = std::make_unique<BuiltGrid>(true, -2, 1, -3, lines(2), lines(2), lines(1), 0, 0, 0, 0, 0);
        std::vector<int> on;
        EXPECT_EQ(run({whenShown(kBasic,
                                 [&] {
                                     on = enabledControls();
                                     clickItem(kBasic, 1);
                                 })}),
                  0);
        EXPECT_EQ(on, std::vector<int>{kImport});
        EXPECT_EQ(mtBasic, nullptr);
        EXPECT_EQ(mtModelExists, 0);
    }
}

TEST_F(BasicDialogTest, OkWithoutNewLeavesNoModelAndCancelFreesTheNewOne) {
    grid(2, 3, 2);
    std::vector<int> on;
    // OK without New gives flag 0 but makes nothing: no package, no output control and no
    // transport values on the cells.
    EXPECT_EQ(run({whenShown(kBasic,
                             [&] {
                                 on = enabledControls();
                                 clickItem(kBasic, 1);
                             })}),
              0);
    EXPECT_EQ(on, (std::vector<int>{kNew, kImport}));
    EXPECT_EQ(mtBasic, nullptr);
    EXPECT_EQ(mtOutput, nullptr);
    EXPECT_EQ(gd3DGrid.cells[0]->modelData->transportValues, nullptr);
    // New followed by Cancel frees the package it made, and the flag says that nothing changed.
    EXPECT_EQ(run({whenShown(kBasic, [] { clickItem(kBasic, kNew); }), whenShown(kBasic, [] { clickItem(kBasic, 2); })}),
              1);
    EXPECT_EQ(mtBasic, nullptr);
}

TEST_F(BasicDialogTest, NewMakesAnMT3DModelWithOneSpeciesAndCutsUnitNames) {
    grid(2, 3, 2);
    // Set to the other kind beforehand, so the 0 checked at the end must come from New.
    mtModelKind = 1;
    std::string unitShown;
    // Starts at the opposite of the expected value, so the check fails if the reading step never
    // ran.
    bool defineSpecies = true;
    EXPECT_EQ(run({whenShown(kBasic, [] { clickItem(kBasic, kNew); }),
                   whenShown(kBasic, [] { zuvtest::typeInto(kBasic, kTimeUnit, "hours"); }),
                   whenShown(kBasic, [] { zuvtest::typeInto(kBasic, 16, std::string(100, 'h')); }),
                   whenShown(kBasic,
                             [&] {
                                 unitShown = shown(kTimeUnit);
                                 defineSpecies = enabledItem(kBasic, kDefineSpecies);
                                 // The grid has 2 rows, 3 columns and 2 layers; unequal rows and
                                 // columns would show up a swap of the two fields.
                                 EXPECT_EQ(shown(kColumns), "3");
                                 EXPECT_EQ(shown(kRows), "2");
                                 EXPECT_EQ(shown(kLayers), "2");
                                 EXPECT_EQ(zuvtest::listRows(kBasic, kSpeciesList),
                                           std::vector<std::string>{"new species"});
                                 clickItem(kBasic, 1);
                             })}),
              0);
    EXPECT_EQ(unitShown, "hour");
    EXPECT_FALSE(defineSpecies) << "an MT3D model has no species of its own to define";
    ASSERT_NE(mtBasic, nullptr);
    EXPECT_EQ(mtBasic->tunit, "hour");
    EXPECT_EQ(mtBasic->heading1, std::string(80, 'h')) << "a heading holds 80 characters";
    EXPECT_EQ(mtBasic->isDefault, 0);
    EXPECT_EQ(mtModelKind, 0);
    EXPECT_EQ(speciesNames(), std::vector<std::string>{"new species"});
    EXPECT_EQ(mtDefaults.timeUnits, std::string("hour")) << "the units become the defaults";
    EXPECT_EQ(mfCountSP(), 1);
}

TEST_F(BasicDialogTest, LayerButtonsFollowTheLayer) {
    // Up means a higher layer number: at layer 1 of 3 only Up is enabled, at layer 3 only Down,
    // and with a single layer neither. The unconfined type and the top elevation field belong to
    // layer 1.
    const struct {
        int layers, layer;
        bool down, up, unconfined;
    } cases[] = {{1, 1, false, false, true}, {3, 1, false, true, true}, {3, 2, true, true, false},
                 {3, 3, true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layers << " layers, layer " << c.layer);
        // Each case needs its own number of layers, so model and periods are removed before the
        // next are built.
        mtDeleteModel();
        mfDeleteAllSP(3);
        model(0, 2, 2, c.layers);
        mtCurrentLayer = c.layer;
        std::vector<bool> state;
        run({whenShown(kBasic, [&] {
            // The order of these ids is the order of the expected states; the last two both follow
            // the layer being the first.
            for (int id : {kDown, kUp, kUnconfined, kHtop}) state.push_back(enabledItem(kBasic, id));
            clickItem(kBasic, 2);
        })});
        EXPECT_EQ(state, (std::vector<bool>{c.down, c.up, c.unconfined, c.unconfined}));
    }
}

TEST_F(BasicDialogTest, ArrowsAndTheLayerFieldMoveTheLayerTypeBinding) {
    model(0, 2, 2, 3);
    // Starts as the other type, so the 0 checked at the end shows that the radio button was
    // stored.
    mtBasic->layers[0].laycon = 1;
    mtCurrentLayer = 1;
    std::string afterUp;
    // The type is chosen while layer 1 is shown, and the layer is then changed twice. The choice
    // has to be stored with layer 1 before the buttons are bound to another layer.
    run({whenShown(kBasic, [] { zuvtest::chooseRadio(kBasic, 37, 38, 37); }),
         whenShown(kBasic, [] { clickItem(kBasic, kUp); }),
         whenShown(kBasic,
                   [&] {
                       afterUp = shown(kLayerField);
                       EXPECT_FALSE(enabledItem(kBasic, kUnconfined));
                       zuvtest::typeInto(kBasic, kLayerField, "3");
                   }),
         whenShown(kBasic,
                   [] {
                       // Layer 3 is the last one, so there is nothing further up.
                       EXPECT_FALSE(enabledItem(kBasic, kUp));
                       clickItem(kBasic, 1);
                   })});
    EXPECT_EQ(afterUp, "2");
    EXPECT_EQ(mtCurrentLayer, 3);
    EXPECT_EQ(mtBasic->layers[0].laycon, 0) << "layer 1 made confined";
}

TEST_F(BasicDialogTest, TheModelKindSwitchDiscardsTheTransportData) {
    model(0);
    // A species, its arrays, a transport option, a heading and a point source are put in first, so
    // that there is something of each sort for the switch to discard.
    mtNewSpecies(mtSpecies)->name = "tracer";
    mtAllocateSpeciesArrays();
    mtTrnop.advection = 1;
    mtBasic->heading1 = "kept?";
    ASSERT_TRUE(mtiAddPointSourceSinkCell(gd3DGrid.cells[0], kPointWell));
    std::vector<std::string> rows;
    bool listEnabled = true;
    EXPECT_EQ(run({whenShown(kBasic, [] { zuvtest::chooseRadio(kBasic, 49, 50, 50); }),
                   whenShown(kBasic,
                             [&] {
                                 rows = zuvtest::listRows(kBasic, kSpeciesList);
                                 listEnabled = enabledItem(kBasic, kSpeciesList);
                                 EXPECT_FALSE(enabledItem(kBasic, kDefineSpecies));
                                 clickItem(kBasic, 1);
                             })}),
              0);
    EXPECT_EQ(mtModelKind, 1);
    EXPECT_TRUE(speciesNames().empty());
    // The emptied list still holds one row, a single blank.
    EXPECT_EQ(rows, std::vector<std::string>{" "});
    EXPECT_FALSE(listEnabled);
    EXPECT_EQ(mtTrnop.advection, 0);
    EXPECT_EQ(mtSourceSink, nullptr);
    EXPECT_EQ(mfStressPeriods->transportPoints, nullptr);
    ASSERT_NE(mtBasic, nullptr);
    // The package is there but its heading is gone: the switch leaves a new package, not the old
    // one edited.
    EXPECT_EQ(mtBasic->heading1, "");
}

TEST_F(BasicDialogTest, ReorientationRefusedStopsNewAndImport) {
    for (int button : {kNew, kImport}) {
        SCOPED_TRACE(button);
        built_ = std::make_unique<BuiltGrid>(true, 1, 2, 3, lines(2), lines(2), lines(1));
        // The address of the first cell is kept because a reoriented or rebuilt grid could have
        // the same size; the same pointer shows that the cells were not replaced.
        GridCell* const first = gd3DGrid.cells[0];
        std::vector<std::string> asked;
        // Written out instead of calling run(), because a step has to read the log while the
        // dialog is still open.
        zuvtest::runInToolkit([&] {
            zuvtest::MessageLog log;  // answers No
            zuvtest::IdleScript script({whenShown(kBasic, [&] { clickItem(kBasic, button); }),
                                        whenShown(kBasic, [&] {
                                            asked = log.texts();
                                            EXPECT_FALSE(enabledItem(kBasic, kExport)) << "still no package of the user's";
                                            clickItem(kBasic, 1);
                                        })});
            BYTE nothing = 2;
            mtMt3dBasicPackageDialog(&nothing);
            EXPECT_TRUE(script.finished());
        });
        EXPECT_EQ(asked, std::vector<std::string>{"Current orientation does not match mt3d format.  Reorient grid?"});
        EXPECT_EQ(gd3DGrid.codeI, 1) << "the grid keeps its orientation";
        EXPECT_EQ(gd3DGrid.cells[0], first) << "and its cells";
        EXPECT_EQ(mtBasic, nullptr);
        // The grid is dropped so that the second button starts from a newly built one.
        dropGrid();
    }
}

TEST_F(BasicDialogTest, ImportOverAFlowModelAsksAndCancelKeepsEverything) {
    model(0);
    // With a default package the question cannot be about the user's transport data; the flow
    // model set on the next line is what causes it.
    mtBasic->isDefault = 1;
    modflowPresent = 1;
    GridCell* const first = gd3DGrid.cells[0];
    std::vector<std::string> asked;
    BYTE nothing = 2;
    zuvtest::runInToolkit([&] {
        zuvtest::MessageLog log;
        // The question is answered No, so no file dialog comes up and the script needs no step for
        // one.
        zuvtest::IdleScript script({whenShown(kBasic, [] { clickItem(kBasic, kImport); }),
                                    whenShown(kBasic, [&] {
                                        asked = log.texts();
                                        clickItem(kBasic, 2);
                                    })});
        mtMt3dBasicPackageDialog(&nothing);
    });
    EXPECT_EQ(asked, std::vector<std::string>{"This will delete all current Mt3d/Rt3d and 3D grid data "});
    EXPECT_EQ(gd3DGrid.cells[0], first) << "the grid is not deleted";
    EXPECT_NE(mtBasic, nullptr);
    EXPECT_EQ(nothing, 1);
}

TEST_F(BasicDialogTest, ABenchmarkInputImportsExportsAndReadsBackTheSame) {
    ZUV_REQUIRE_TEST_DATA("mt3d-data/P10/p10.btn");
    zuvtest::ScratchDir scratch;
    const std::string written = scratch.file("again.btn");
    std::string counts[3];
    // Import, a look at the sizes, and export all happen in one opening of the dialog, so the
    // export writes the package as just read.
    BYTE nothing = run({whenShown(kBasic, [] { clickItem(kBasic, kImport); }),
                        filestest::answerFileDialog(zuvtest::testData("mt3d-data/P10/p10.btn")),
                        whenShown(kBasic,
                                  [&] {
                                      counts[0] = shown(kColumns);
                                      counts[1] = shown(kRows);
                                      counts[2] = shown(kLayers);
                                      clickItem(kBasic, kExport);
                                  }),
                        filestest::answerFileDialog(written), whenShown(kBasic, [] { clickItem(kBasic, 1); })});
    EXPECT_EQ(nothing, 0);
    EXPECT_EQ(counts[0], "40");
    EXPECT_EQ(counts[1], "61");
    EXPECT_EQ(counts[2], "4");
    ASSERT_NE(mtBasic, nullptr);
    EXPECT_EQ(mtBasic->isDefault, 0);
    // A copy, not a reference: the model is deleted below, and the package with it.
    const TransportBasicPackage first = *mtBasic;
    const std::string firstFile = zuvtest::readWholeFile(written);
    ASSERT_FALSE(firstFile.empty());
    const std::string second = scratch.file("second.btn");
    zuvtest::runInToolkit([&] {
        mtDeleteModel();
        mfDeleteAllSP(3);
        dropGrid();
        // An ASSERT inside the lambda leaves only the lambda, so the package is checked for null
        // again after it.
        ASSERT_EQ(mtImportBasic(written.c_str()), 1);
        ASSERT_TRUE(mtExportBasic(second.c_str()));
    });
    ASSERT_NE(mtBasic, nullptr);
    EXPECT_EQ(mtBasic->heading1, first.heading1);
    EXPECT_EQ(mtBasic->tunit, first.tunit);
    EXPECT_EQ(mtBasic->cinact, first.cinact);
    EXPECT_EQ(mtBasic->nper, first.nper);
    // The sizes must agree before the loop uses the same index in both lists.
    ASSERT_EQ(mtBasic->layers.size(), first.layers.size());
    for (std::size_t k = 0; k < first.layers.size(); ++k) EXPECT_EQ(mtBasic->layers[k].laycon, first.layers[k].laycon);
    // Both files were written by the exporter, one from the benchmark and one from the first
    // export; equal bytes mean that writing and reading back loses nothing the exporter writes.
    EXPECT_EQ(zuvtest::readWholeFile(second), firstFile);
}

TEST_F(BasicDialogTest, AStressPeriodEditTurnsCancelIntoCloseAndCancelRestoresTheFields) {
    model(0);
    addPeriods(1);
    mtResetArealSourceSinkArrays(0);
    // Set to 1 although the model now has two periods, so the final check shows that the dialog
    // takes the real count.
    mtBasic->nper = 1;
    mtBasic->cinact = -5.0;
    mtBasic->heading1 = "site";
    std::string label;
    // Two fields are changed before the periods dialog is opened with button 6, so the test also
    // covers typed values that are pending while another dialog is accepted.
    EXPECT_EQ(run({whenShown(kBasic, [] { zuvtest::typeInto(kBasic, 18, "7"); }),
                   whenShown(kBasic, [] { zuvtest::typeInto(kBasic, 16, "changed"); }),
                   whenShown(kBasic, [] { clickItem(kBasic, 6); }), whenShown(114, [] { clickItem(114, 1); }),
                   whenShown(kBasic,
                             [&] {
                                 label = shown(2);
                                 clickItem(kBasic, 2);
                             })}),
              1);
    EXPECT_EQ(label, "Close");
    // The periods were edited in their own dialog and are not undone, so the count follows them,
    // while the two typed fields return to their old values.
    EXPECT_EQ(mtBasic->nper, mfCountSP()) << "the count the periods dialog left";
    EXPECT_EQ(mtBasic->cinact, -5.0);
    EXPECT_EQ(mtBasic->heading1, "site");
}

TEST_F(BasicDialogTest, CancelAfterAnImportStillReframes) {
    ZUV_REQUIRE_TEST_DATA("mt3d-data/P10/p10.btn");
    BYTE nothing = run({whenShown(kBasic, [] { clickItem(kBasic, kImport); }),
                        filestest::answerFileDialog(zuvtest::testData("mt3d-data/P10/p10.btn")),
                        whenShown(kBasic, [] { clickItem(kBasic, 2); })});
    // Although Cancel was clicked, the flag is 0, because the import has replaced the grid and the
    // view has to follow.
    EXPECT_EQ(nothing, 0);
    EXPECT_EQ(mtBasic, nullptr) << "the package made in this opening goes with Cancel";
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    EXPECT_EQ(ni, 61) << "the imported grid stays";
}

// Every box of a run in a list, the questions answered in turn (OK once
// the answers run out): installed once the toolkit has its own boxes.
std::vector<std::string> boxTexts;
// The hooks below capture nothing, so they share the answers through this variable; each question
// takes one from the front.
std::vector<bool> boxAnswers;
// The whole set of hooks as it was before takeBoxes; a test has to assign it back to
// gnMessageDialogs after its run.
GnMessageDialogs savedBoxes;
// Call it from the first step, and only once per run: a second call before the hooks are put back
// would save the test's own hooks as the old ones.
void takeBoxes(std::vector<bool> answers) {
    savedBoxes = gnMessageDialogs;
    boxTexts.clear();
    boxAnswers = std::move(answers);
    gnMessageDialogs.ready = [] { return true; };
    gnMessageDialogs.message = [](int, const char* text) { boxTexts.emplace_back(text); };
    gnMessageDialogs.inquiry = [](int, const char* text, const char*, const char*) {
        boxTexts.emplace_back(text);
        // With {true, false} the first question gets yes, the second no and any later one yes;
        // with an empty list every question gets yes.
        if (boxAnswers.empty()) return true;
        const bool answer = boxAnswers.front();
        boxAnswers.erase(boxAnswers.begin());
        return answer;
    };
}
// Counts the boxes that contain the text, not how often it occurs, so two mentions in one box
// count once.
int boxesWith(const std::string& text) {
    return static_cast<int>(std::count_if(boxTexts.begin(), boxTexts.end(),
                                          [&](const std::string& t) { return t.find(text) != std::string::npos; }));
}

// The bar's hook that takes Escape at the first move.
unsigned char escapeAtOnce(double, const char*, int mode) { return mode == 1 ? 0 : 1; }

// A file of 1 layer, 2 rows and 4 columns with one species, `periods` of
// the `counts` line's periods given, the porosity layer as written.
std::string btnFile(const std::string& counts, const std::string& porosity, int periods) {
    // The parts are joined in the order the reader takes them, so a case can damage one place and
    // leave everything before it sound.
    std::string t = "one\ntwo\n" + counts + "\nhours   mg\n T F T F F F F F F F\n 1\n";
    t += mtiRealConstantLine(2.0) + mtiRealConstantLine(3.0) + mtiRealConstantLine(10.0) + mtiRealConstantLine(1.0);
    // The porosity comes in as text so that a case can replace this one array by a faulty one.
    t += porosity + mtiIntConstantLine(1.0) + mtiRealConstantLine(0.0);
    t += "    -999.0\n         5         0        -2         0         T\n         0\n         0\n         T\n";
    // Two lines for each period. Passing fewer periods than the counts line names makes the file
    // end while periods are still being read.
    for (int p = 0; p < periods; ++p) t += "      10.0         1       1.0\n       0.5       100\n";
    return t;
}

// Layers, rows, columns and periods, each ten characters wide. Without the two species numbers the
// line has the form of an old MT3D file, which the reader asks about.
std::string countsLine(int nper, bool withSpecies = true) {
    char line[80];
    std::snprintf(line, sizeof line, "%10d%10d%10d%10d", 1, 2, 4, nper);
    return std::string(line) + (withSpecies ? "         1         1" : "");
}

TEST_F(BasicDialogTest, AnImportOfNoBasicFileOrCancelledKeepsTheGridAndTheModel) {
    zuvtest::ScratchDir scratch;
    struct Case {
        const char* name;
        std::string content;
        bool cancel;
        // How many boxes name the file; a text shown exactly once.
        int named;
        const char* once;
        bool escape;
    };
    char deep[64];
    // A control line that announces an array written out in rows of four values, in place of a
    // constant.
    std::snprintf(deep, sizeof deep, "%10d%10.1f%-20s%10d\n", 100, 1.0, "(4F10.0)", 0);
    const std::string porosity = mtiRealConstantLine(0.3);
    const std::string big = btnFile(countsLine(600), porosity, 600);
    // Each period takes 31 + 21 = 52 characters, so 600 of them alone come to 31,200.
    ASSERT_GT(big.size(), 30000u);  // the bar shows
    const Case cases[] = {
        {"cancel.btn", "", true, 0, nullptr, false},
        {"empty.btn", "", false, 1, nullptr, false},
        {"heading.btn", "heading\n", false, 1, nullptr, false},
        {"letters.btn", "one\ntwo\n         2         x         2         1\n", false, 1, nullptr, false},
        {"periods.btn", "one\ntwo\n         2         3         2    999999\n", false, 1, nullptr, false},
        // Failures in the body, found before anything goes.
        {"cutunits.btn", "one\ntwo\n         1         2         4         1         1         1\n", false, 1, nullptr,
         false},
        {"deepvalue.btn",
         btnFile(countsLine(1), deep + std::string("       0.3       0.3       0.3       0.3\n       0.3      oops"
                                                   "       0.3       0.3\n"),
                 1),
         false, 1, "deepvalue.btn at line 13. \"      oops\" is not a number in 2D float array.", false},
        {"inperiod.btn", btnFile(countsLine(3), porosity, 2), false, 1,
         "Premature end of file. Cannot read line containing perlen, nstp, tsmult.", false},
        {"declined.btn", btnFile(countsLine(1, false), porosity, 1), false, 1, "Reading an old MT3D file.", false},
        {"escape.btn", big, false, 0, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sizes differ from the 2 rows, 4 columns and 1 layer of the files, so a grid taken
        // from a file would be noticed.
        model(0, 3, 4, 2);
        // With no flow model and a default package, the dialog goes straight to the file dialog.
        modflowPresent = 0;
        mtBasic->isDefault = 1;  // no question before the file dialog
        TransportBasicPackage* const kept = mtBasic;
        GridCell* const first = gd3DGrid.cells[0];
        // A mark in the last cell: if the transport values were freed and made again, -7 would be
        // lost even though the cell itself stayed.
        gdGet3DGridCell(3, 4, 2)->modelData->transportValues->icbund = -7;
        const std::string path = scratch.write(c.name, c.content);
        // Saved because one case swaps the hook; it is put back after each pass, whether it was
        // changed or not.
        const auto progress = gnWorkHooks.progress;
        // The delete question is answered yes, the old file's no.
        const BYTE nothing = run({whenShown(kBasic,
                                            [&] {
                                                // The boxes are taken over inside the first step,
                                                // when the toolkit is already running, and before
                                                // the click that can bring up a question.
                                                takeBoxes({true, false});
                                                if (c.escape) gnWorkHooks.progress = escapeAtOnce;
                                                clickItem(kBasic, kImport);
                                            }),
                                  filestest::answerFileDialog(c.cancel ? "" : path),
                                  whenShown(kBasic, [] { clickItem(kBasic, 2); })});
        // The hooks are put back before the checks, so the next case and the later tests get the
        // usual ones.
        gnMessageDialogs = savedBoxes;
        gnWorkHooks.progress = progress;
        EXPECT_EQ(nothing, 1);
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        EXPECT_EQ(ni, 3);
        EXPECT_EQ(nj, 4);
        EXPECT_EQ(nk, 2);
        EXPECT_EQ(gd3DGrid.cells[0], first);
        EXPECT_EQ(mtBasic, kept);
        EXPECT_EQ(mtBasic->layers.size(), 2u);
        EXPECT_EQ(gdGet3DGridCell(3, 4, 2)->modelData->transportValues->icbund, -7);
        // A broken or declined file is named in one box; a cancelled file dialog and an import
        // stopped with Escape name it in none.
        EXPECT_EQ(boxesWith(c.name), c.named);
        if (c.once) {
            EXPECT_EQ(boxesWith(c.once), 1) << c.once;
        }
        // Everything is removed so that the next case builds its model from nothing.
        mtDeleteModel();
        mfDeleteAllSP(3);
        dropGrid();
    }
}

TEST_F(BasicDialogTest, AnOldFileIsAskedAboutOnceAndRead) {
    zuvtest::ScratchDir scratch;
    const std::string path = scratch.write("old.btn", btnFile(countsLine(2, false), mtiRealConstantLine(0.3), 2));
    model(0, 3, 4, 2);
    modflowPresent = 0;
    mtBasic->isDefault = 1;
    const BYTE nothing = run({whenShown(kBasic,
                                        [] {
                                            // No prepared answers, so each question is answered
                                            // yes, the one about the old file included.
                                            takeBoxes({});
                                            clickItem(kBasic, kImport);
                                        }),
                              filestest::answerFileDialog(path), whenShown(kBasic, [] { clickItem(kBasic, 1); })});
    gnMessageDialogs = savedBoxes;
    EXPECT_EQ(nothing, 0);
    EXPECT_EQ(boxesWith("Reading an old MT3D file."), 1);
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // The grid now has the file's 2 rows, 4 columns and 1 layer in place of the model's 3, 4 and
    // 2.
    EXPECT_EQ(std::vector<int>({ni, nj, nk}), std::vector<int>({2, 4, 1}));
    ASSERT_NE(mtBasic, nullptr);
    EXPECT_EQ(mtBasic->nper, 2);
    ASSERT_NE(mtSpecies, nullptr);
    // The counts line names no species, and the old form is read as having one.
    EXPECT_EQ(mtSpecies->count, 1);
    EXPECT_EQ(mfCountSP(), 2);
}

TEST_F(BasicDialogTest, AnImportCutShortInTheBodyKeepsTheGridAndAsksForNoRedraw) {
    // A grid without a transport model, unlike the table of cases above: here the import must also
    // leave no half-made package behind.
    grid(2, 3, 2);
    zuvtest::ScratchDir scratch;
    // Sound headings and sizes; the file ends before the units.
    const std::string bad =
        scratch.write("bad.btn", "one\ntwo\n         1         2         4         1         1         1\n");
    std::vector<int> on;
    BYTE nothing = 2;
    zuvtest::runInToolkit([&] {
        // The log takes the report so that no box waits for an answer; it is read inside the
        // lambda because it ends with it.
        zuvtest::MessageLog log;  // the reader's report
        zuvtest::IdleScript script({whenShown(kBasic, [] { clickItem(kBasic, kImport); }),
                                    filestest::answerFileDialog(bad), whenShown(kBasic, [&] {
                                        on = enabledControls();
                                        clickItem(kBasic, 2);
                                    })});
        mtMt3dBasicPackageDialog(&nothing);
        EXPECT_FALSE(log.empty());
    });
    // The check found the end before the old grid went.
    EXPECT_EQ(nothing, 1);
    // The same two buttons as before any package existed.
    EXPECT_EQ(on, (std::vector<int>{kNew, kImport}));
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // The file gives 2 rows, 4 columns and 1 layer, so 2, 3, 2 can only be the old grid.
    EXPECT_EQ(std::vector<int>({ni, nj, nk}), std::vector<int>({2, 3, 2}));
    EXPECT_EQ(mtBasic, nullptr);
}

}  // namespace
