// The dispersion package dialog: the layer row and its arrows, the working
// copy against Cancel and Export, New and Import with their questions, the
// longitudinal dispersivity arrays, and a benchmark input through Import
// and Export.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../../files/file_dialog_step.h"
#include "ui/models/mt3d/dialogs/dispersion_dialog.h"
#include "work/models/mt3d/files/adv_dsp_files.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "toolkit/toolkit.h"
#include "dialogs_fixture.h"
#include "support/test_data.h"

namespace dispersion_dialog_test {
namespace {

using mtdialogtest::enabledItem;
using zuvtest::clickItem;
using zuvtest::whenShown;

// Opens the dispersion dialog (175) on small models, plays the user in it, and compares the text
// in its fields with the layer records left in mtDispersion. The dialog edits a working copy: OK
// and Export write it to the records, Cancel drops it. mtDispersionLayer is a global that outlives
// each opening and chooses the layer shown first, so tests set it before run() and TearDown resets
// it. Steps use control 1 for OK and 2 for Cancel, and run() returns the messages raised
// meanwhile, with questions answered Cancel.
constexpr int kDsp = 175, kLayer = 4, kPrevious = 6, kNext = 7, kTrpt = 8, kTrpv = 10, kDmcoef = 13,
              kDispersivity = 14, kNew = 16, kImport = 17, kExport = 18;
// Ends in a slash because file names are appended directly. The benchmark test at the end is its
// one user.
const std::string kP10 = zuvtest::testData("mt3d-data/P10/");

// Reads the live window, so it belongs inside a step while the dialog is open. The result is the
// formatted text, for example "0.200", not the number behind it.
std::string shown(int id) { return zuvtest::text(zuvtest::dialogItem(kDsp, id)); }

// Helpers for a model whose layers can be told apart and for reading a layer as text.
class DispersionDialogTest : public mtdialogtest::DialogTest {
protected:
    void TearDown() override {
        // The base class does not know this global; a test that leaves it at 3 would otherwise
        // open the next test's dialog on layer 3.
        mtDispersionLayer = 1;
        DialogTest::TearDown();
    }
    std::vector<std::string> run(std::vector<std::function<bool()>> steps) {
        // runLogged also checks that the script was played to its end, so a dialog that closes
        // early or never appears fails the test even where the returned messages are ignored.
        return mtdialogtest::runLogged(mtDispersionPackageDialog, std::move(steps));
    }
    // A step that notes the current layer's three fields.
    static std::function<bool()> note(std::vector<std::string>* out) {
        // Appends four strings per step, the layer number first, and never clears the vector, so
        // several notes in one run line up one after another. The step keeps the pointer, so the
        // vector must outlive run().
        return whenShown(kDsp, [out] {
            for (int id : {kLayer, kTrpt, kTrpv, kDmcoef}) out->push_back(shown(id));
        });
    }
    // A transport model with the dispersion package and distinct values on
    // every layer: TRPT 0.1 k, TRPV 0.2 k, DMCOEF 0.3 k on layer k.
    void dispersionModel(int nk) {
        model(0, 2, 2, nk);
        // The package is made for the model's layers, so the model comes first. A failed ASSERT
        // here leaves this helper only; the calling test carries on.
        ASSERT_TRUE(mtInitializeDispersion());
        for (int k = 0; k < nk; ++k) {
            DispersionLayer& l = mtDispersion->layers[static_cast<std::size_t>(k)];
            l.trpt = 0.1 * (k + 1), l.trpv = 0.2 * (k + 1), l.dmcoef = 0.3 * (k + 1);
        }
        // Marks the values as the user's own. A package still marked as default would be replaced
        // by New or Import without a question.
        mtDispersion->isDefault = 0;
    }
};

TEST_F(DispersionDialogTest, TheArrowsFollowTheLayerAndTheLayerCount) {
    // The case of 3 layers with 5 remembered shows that a layer beyond the model goes back to 1
    // and is not cut to 3. The others cover a single layer, where both arrows are off, and the
    // last and middle layers.
    const struct {
        int layers, remembered;
        const char* shownLayer;
        bool previous, next;
    } cases[] = {{1, 1, "1", false, false}, {3, 5, "1", false, true}, {3, 3, "3", true, false}, {3, 2, "2", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layers << " layers, remembered " << c.remembered);
        // TearDown runs once per test, not per case, so each round removes the previous model and
        // its periods before building the next.
        mtDeleteModel();
        mfDeleteAllSP(3);
        dispersionModel(c.layers);
        mtDispersionLayer = c.remembered;
        std::string layer;
        bool previous = true, next = true;
        run({whenShown(kDsp, [&] {
            layer = shown(kLayer);
            previous = enabledItem(kDsp, kPrevious);
            next = enabledItem(kDsp, kNext);
            clickItem(kDsp, 2);
        })});
        EXPECT_EQ(layer, c.shownLayer);
        EXPECT_EQ(previous, c.previous);
        EXPECT_EQ(next, c.next);
    }
}

// Typing the number is enough to switch layers; no button is pressed before the fields are noted.
// Next then counts from the typed 2 to 3, not from layer 1 on which the dialog opened.
TEST_F(DispersionDialogTest, ATypedLayerShowsItsValuesAtOnceAndTheArrowsStepFromIt) {
    dispersionModel(3);
    std::vector<std::string> typed, stepped;
    bool previous = false, next = false;
    run({whenShown(kDsp, [] { zuvtest::typeInto(kDsp, kLayer, "2"); }), note(&typed),
         whenShown(kDsp,
                   [&] {
                       previous = enabledItem(kDsp, kPrevious);
                       next = enabledItem(kDsp, kNext);
                       clickItem(kDsp, kNext);
                   }),
         note(&stepped), whenShown(kDsp, [] { clickItem(kDsp, 2); })});
    // Layer 2 holds 0.1 x 2, 0.2 x 2 and 0.3 x 2, shown with three decimals.
    EXPECT_EQ(typed, (std::vector<std::string>{"2", "0.200", "0.400", "0.600"}));
    EXPECT_TRUE(previous);
    EXPECT_TRUE(next);
    EXPECT_EQ(stepped, (std::vector<std::string>{"3", "0.300", "0.600", "0.900"}));
    EXPECT_EQ(mtDispersionLayer, 1) << "Cancel puts the layer back with the other bound values";
}

TEST_F(DispersionDialogTest, OutOfRangeEntriesAreRefusedAndOnlyOkWritesTheLayerRecords) {
    for (int button : {1, 2}) {
        SCOPED_TRACE(button);
        mtDeleteModel();
        mfDeleteAllSP(3);
        dispersionModel(2);
        std::string trpt;
        const std::vector<std::string> texts =
            run({whenShown(kDsp, [] { zuvtest::typeInto(kDsp, kTrpt, "-1"); }),
                 whenShown(kDsp, [] { zuvtest::typeInto(kDsp, kDmcoef, "2.5"); }),
                 whenShown(kDsp,
                           [&] {
                               trpt = shown(kTrpt);
                               clickItem(kDsp, button);
                           })});
        // The fields' limits hold: a negative ratio never reaches the record.
        EXPECT_EQ(trpt, "0.100");
        // Exactly one message, so the 2.5 typed afterwards was accepted silently.
        EXPECT_EQ(texts, std::vector<std::string>{"\"-1\" is outside the range 0 to 1e+37. The previous value is kept."});
        const DispersionLayer& l = mtDispersion->layers[0];
        EXPECT_DOUBLE_EQ(l.trpt, 0.1);
        EXPECT_DOUBLE_EQ(l.dmcoef, button == 1 ? 2.5 : 0.3);
        EXPECT_EQ(mtDispersion->isDefault, 0);
    }
}

// Export first writes the working copy to the records and then writes the file from them, so the
// typed 0.75 is already in the model when Cancel is pressed.
TEST_F(DispersionDialogTest, ExportWritesTheTypedValueAndCancelKeepsItInTheRecord) {
    dispersionModel(2);
    zuvtest::ScratchDir scratch;
    const std::string out = scratch.file("typed.dsp");
    std::string proposed;
    run({whenShown(kDsp, [] { zuvtest::typeInto(kDsp, kTrpv, "0.75"); }),
         whenShown(kDsp, [] { clickItem(kDsp, kExport); }), filestest::answerFileDialog(out, nullptr, &proposed),
         whenShown(kDsp, [] { clickItem(kDsp, 2); })});
    EXPECT_EQ(proposed, mtDispersion->fileName);
    EXPECT_DOUBLE_EQ(mtDispersion->layers[0].trpv, 0.75) << "Cancel does not undo what Export wrote back";
    const std::string direct = scratch.file("direct.dsp");
    // A second file written from the records after Cancel must equal the dialog's file byte for
    // byte; any difference would mean the dialog exported something other than what it left in the
    // model.
    ASSERT_TRUE(mtExportDispersion(direct.c_str()));
    EXPECT_EQ(zuvtest::readWholeFile(out), zuvtest::readWholeFile(direct));
}

#ifdef ZUV_BTN_READER
// The dialog's Export read by a FORTRAN program with the transport model's
// formats: every cell's dispersivity and each layer's ratios, the typed
// vertical ratio included.
TEST_F(DispersionDialogTest, ItsExportIsReadBackByAFortranProgram) {
    dispersionModel(2);
    for (int k = 1; k <= 2; ++k)
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 2; ++j) cellValues(i, j, k)->longitudinalDispersivity = k * 100 + i * 10 + j + 0.25;
    zuvtest::ScratchDir scratch;
    const std::string file = scratch.file("exported.dsp"), out = scratch.file("read.txt");
    run({whenShown(kDsp, [] { zuvtest::typeInto(kDsp, kTrpv, "0.75"); }),
         whenShown(kDsp, [] { clickItem(kDsp, kExport); }), filestest::answerFileDialog(file),
         whenShown(kDsp, [] { clickItem(kDsp, 2); })});
    // The reader takes the exported file as its standard input and its output goes to read.txt.
    // The program and both paths are quoted so that spaces in them survive the shell.
    const std::string command = std::string("\"") + ZUV_BTN_READER + "\" dsp 2 2 2 1 " +
                                std::to_string(mtSpecies->count) + " " + std::to_string(mtCountMobileSpecies()) +
                                " < \"" + file + "\" > \"" + out + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Allows for the digits lost in the text formats. At 212.25 the margin is about 0.0002, far
    // less than the step of 1 between neighbouring cells; at 0.75 it is about 0.00000125.
    auto near = [](double read, double model) { return std::fabs(read - model) <= 5e-7 + 1e-6 * std::fabs(model); };
    int cells = 0, ratios = 0;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        std::vector<double> v;
        // Takes numbers until the line ends or a word fails to parse, so v holds what follows the
        // name.
        for (double x = 0; words >> x;) v.push_back(x);
        if (name == "al") {
            ASSERT_GE(v.size(), 4u) << line;
            const std::size_t n = v.size();
            // Counts from the end of the line, where the last four numbers are layer, row, column
            // and value; anything before them is ignored. A line ending in 2 1 2 212.25 is looked
            // up as cellValues(1, 2, 2).
            const auto at = [&](std::size_t back) { return static_cast<int>(v[n - back]); };
            EXPECT_TRUE(near(v[n - 1], cellValues(at(3), at(2), at(4))->longitudinalDispersivity)) << line;
            ++cells;
        } else if (name == "trpt" || name == "trpv" || name == "dmcoef") {
            ASSERT_EQ(v.size(), 3u) << line;
            // The second number is the layer counted from 1, hence the minus one for the index.
            const DispersionLayer& l = mtDispersion->layers[static_cast<std::size_t>(v[1] - 1)];
            EXPECT_TRUE(near(v[2], name == "trpt" ? l.trpt : name == "trpv" ? l.trpv : l.dmcoef)) << line;
            ++ratios;
        }
    }
    // The loop judges just the lines it finds, so the totals are what catches a missing one: 2 x 2
    // x 2 cells, and three ratios on each of two layers.
    EXPECT_EQ(cells, 8);
    EXPECT_EQ(ratios, 6);
    EXPECT_DOUBLE_EQ(mtDispersion->layers[0].trpv, 0.75);
}
#endif

// The model has no dispersion package yet, so opening the dialog makes one. While it is a default,
// New and Import go ahead unasked; once isDefault is 0, both ask first.
TEST_F(DispersionDialogTest, NewAndImportAskOnlyAboutDataTheUserGave) {
    model(0, 2, 2, 2);
    zuvtest::ScratchDir scratch;
    const std::string bad = scratch.write("bad.dsp", "not a dispersion file\n");
    // A package made by this opening is replaced without a question; a file
    // that cannot be read leaves a default package that still counts as new.
    std::vector<std::string> layer;
    std::vector<std::string> texts = run({whenShown(kDsp, [] { clickItem(kDsp, kNew); }),
                                          whenShown(kDsp, [] { clickItem(kDsp, kImport); }),
                                          filestest::answerFileDialog(bad), note(&layer),
                                          whenShown(kDsp, [] { clickItem(kDsp, kNew); }),
                                          whenShown(kDsp, [] { clickItem(kDsp, 2); })});
    // A question from either press of New or from Import would have been recorded too, so a single
    // text proves that none was raised.
    ASSERT_EQ(texts.size(), 1u) << "only the reader's report";
    EXPECT_NE(texts[0].find("bad.dsp"), std::string::npos) << texts[0];
    EXPECT_EQ(layer, (std::vector<std::string>{"1", "1.000", "1.000", "0.000"}));
    ASSERT_NE(mtDispersion, nullptr);
    EXPECT_EQ(mtDispersion->isDefault, 1);

    // Data the user accepted is asked about, and Cancel keeps it.
    mtDispersion->isDefault = 0;
    // Differs from the default 1.0, so a package replaced in spite of the answer would be noticed.
    mtDispersion->layers[0].trpt = 0.25;
    for (int button : {kNew, kImport}) {
        // The recorder declines the question, so Import opens no file dialog and no step waits for
        // one. OK then closes the dialog with the old data still in it.
        texts = run({whenShown(kDsp, [button] { clickItem(kDsp, button); }), whenShown(kDsp, [] { clickItem(kDsp, 1); })});
        EXPECT_EQ(texts, std::vector<std::string>{"This will delete current dispersion data"});
        EXPECT_DOUBLE_EQ(mtDispersion->layers[0].trpt, 0.25);
    }
}

TEST_F(DispersionDialogTest, LongitudinalDispersivityTurnsCancelIntoClose) {
    dispersionModel(2);
    mtDispersionLayer = 2;
    std::string arrayTitle, label;
    run({whenShown(kDsp, [] { clickItem(kDsp, kDispersivity); }),
         whenShown(116,
                   [&] {
                       // Found through the parent of the array dialog's OK button, which is the
                       // dialog window that carries the title.
                       arrayTitle = zuvtest::text(GetParent(zuvtest::dialogItem(116, 1)));
                       clickItem(116, 1);
                   }),
         whenShown(kDsp,
                   [&] {
                       label = shown(2);
                       clickItem(kDsp, 2);
                   })});
    EXPECT_EQ(arrayTitle, "Longitudinal Dispersivity");
    EXPECT_EQ(label, "Close");
    // A second opening that leaves the arrays alone must say Cancel again; a label kept from the
    // first opening would still read Close.
    run({whenShown(kDsp, [&] {
        label = shown(2);
        clickItem(kDsp, 2);
    })});
    EXPECT_EQ(label, "Cancel") << "the label is put back on closing";
}

TEST_F(DispersionDialogTest, TheBenchmarkInputThroughImportAndExport) {
    ZUV_REQUIRE_TEST_DATA("mt3d-data/P10/p10.btn");
    std::vector<std::string> texts = mtdialogtest::importBasic(kP10 + "p10.btn");
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty vector.
    ASSERT_TRUE(texts.empty()) << texts.front();
    zuvtest::ScratchDir scratch;
    const std::string out = scratch.file("p10.dsp");
    std::vector<std::string> layers;
    std::vector<std::function<bool()>> steps = {whenShown(kDsp, [] { clickItem(kDsp, kImport); }),
                                                filestest::answerFileDialog(kP10 + "p10.dsp")};
    // Each round notes the layer before pressing Next, which gives layers 1 to 4 in turn. The
    // press after the fourth note is not checked; OK follows it.
    for (int k = 0; k < 4; ++k) {
        steps.push_back(note(&layers));
        steps.push_back(whenShown(kDsp, [] { clickItem(kDsp, kNext); }));
    }
    steps.push_back(whenShown(kDsp, [] { clickItem(kDsp, 1); }));
    texts = run(steps);
    EXPECT_TRUE(texts.empty()) << texts.front();
    EXPECT_EQ(layers, (std::vector<std::string>{"1", "0.200", "0.200", "0.000", "2", "0.200", "0.200", "0.000", "3",
                                                "0.200", "0.200", "0.000", "4", "0.200", "0.200", "0.000"}));
    ASSERT_NE(mtDispersion, nullptr);
    // A package read successfully from a file counts as the user's data, unlike the default left
    // behind by an unreadable file.
    EXPECT_EQ(mtDispersion->isDefault, 0);
    // Opened again after OK, so this export starts from the accepted records and not from the
    // state of the import.
    run({whenShown(kDsp, [] { clickItem(kDsp, kExport); }), filestest::answerFileDialog(out),
         whenShown(kDsp, [] { clickItem(kDsp, 1); })});
    const std::string direct = scratch.file("direct.dsp");
    ASSERT_TRUE(mtExportDispersion(direct.c_str()));
    EXPECT_EQ(zuvtest::readWholeFile(out), zuvtest::readWholeFile(direct));
}

}  // namespace
}  // namespace dispersion_dialog_test
