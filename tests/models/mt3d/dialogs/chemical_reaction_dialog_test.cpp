// The MT3D chemical reaction package dialog: what the two flags enable, the
// layer row, the working arrays against Cancel and Export, New and Import
// with their questions, the defaults it leaves, and a benchmark input
// through Import and Export.
#include <gtest/gtest.h>

#include "../../../files/file_dialog_step.h"
#include "ui/models/mt3d/dialogs/chemical_reaction_dialog.h"
#include "work/models/mt3d/files/rct_files.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "toolkit/toolkit.h"
#include "dialogs_fixture.h"
#include "support/test_data.h"

namespace chemical_reaction_dialog_test {
namespace {

using mtdialogtest::enabledItem;
using zuvtest::clickItem;
using zuvtest::whenShown;

// Ids of the dialog window and of its controls. The tests also use bare numbers: 1 is OK, 2 is
// Cancel, and 10 to 12 are the three isotherm buttons, so an isotherm's stored type is its id less
// 10.
constexpr int kRct = 179, kSorption = 7, kLinear = 10, kFreundlich = 11, kReaction = 13, kLayer = 16,
              kPrevious = 17, kNext = 18, kRhob = 19, kSp1 = 20, kRc1 = 22, kRc2 = 27, kNew = 29, kImport = 30,
              kExport = 31;
const std::string kP10 = zuvtest::testData("mt3d-data/P10/");

std::string shown(int id) { return zuvtest::text(zuvtest::dialogItem(kRct, id)); }
bool checked(int id) { return SendMessageA(zuvtest::dialogItem(kRct, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The controls the flags and the layer decide, and those enabled.
constexpr int kControls[] = {10, 11, 12, 15, 16, 17, 18, 19, 20, 21, 22, 27};
// The ids come back in the order of kControls, which ascends, so the tests can compare with plain
// ascending lists. An id left out of kControls is never reported, even when its control is
// enabled.
std::vector<int> enabledControls() {
    std::vector<int> out;
    for (int id : kControls)
        if (enabledItem(kRct, id)) out.push_back(id);
    return out;
}

class ReactionDialogTest : public mtdialogtest::DialogTest {
protected:
    // The layer to show first is a global that outlives the dialog, so it goes back to 1 here.
    // Otherwise a test that sets or reaches another layer would decide where the next one opens.
    void TearDown() override {
        mtChemicalLayer = 1;
        DialogTest::TearDown();
    }
    // The steps run in order while the dialog is open, and the texts of the messages raised
    // meanwhile are returned. A step sees the effect of the one before it, which is why a click
    // and the reading of its result are separate steps.
    std::vector<std::string> run(std::vector<std::function<bool()>> steps) {
        return mtdialogtest::runLogged(mtMt3dChemicalReactionPackageDialog, std::move(steps));
    }
    // A package on nk layers with bulk density k and rate k/10 on layer k.
    void reactionModel(int nk, BYTE sorption, BYTE reaction) {
        model(0, 2, 2, nk);
        // A failed ASSERT leaves only this helper, not the calling test, which would go on with
        // whatever package there is.
        ASSERT_TRUE(mtInitializeChemical());
        mtChemical->sorption = sorption, mtChemical->reaction = reaction;
        for (int k = 0; k < nk; ++k) {
            // Two layers get bulk densities 1 and 2 and rates 0.1 and 0.2, so a value read back
            // tells which layer it came from.
            mtChemical->rhob[static_cast<std::size_t>(k)] = k + 1;
            mtChemical->rc1[static_cast<std::size_t>(k)] = 0.1 * (k + 1);
        }
        // Marks the package as accepted data. With this flag at 0 New asks before it deletes, and
        // with 1 it does not.
        mtChemical->isDefault = 0;
    }
};

TEST_F(ReactionDialogTest, TheFlagsAndTheLayerDecideWhatIsOffered) {
    // Sorption enables 10 to 12 and 19 to 21, reaction 22 and 27, and either one 15 and the layer
    // box 16. Previous (17) needs a layer above and Next (18) one below: layer 3 of 3 offers only
    // 17, a single layer neither. A remembered layer 5 on three layers falls back to 1.
    const struct {
        int layers, remembered;
        BYTE sorption, reaction;
        std::vector<int> on;
        const char* layer;
    } cases[] = {
        {3, 1, 0, 0, {}, "1"},
        {3, 1, 1, 0, {10, 11, 12, 15, 16, 18, 19, 20, 21}, "1"},
        {3, 3, 0, 1, {15, 16, 17, 22, 27}, "3"},
        {1, 1, 1, 1, {10, 11, 12, 15, 16, 19, 20, 21, 22, 27}, "1"},
        {3, 5, 1, 1, {10, 11, 12, 15, 16, 18, 19, 20, 21, 22, 27}, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layers << " layers, sorption " << int(c.sorption) << ", reaction "
                                        << int(c.reaction));
        // Every case builds its own model within one test, so the model of the previous pass has
        // to go first.
        mtDeleteModel();
        mfDeleteAllSP(3);
        reactionModel(c.layers, c.sorption, c.reaction);
        mtChemicalLayer = c.remembered;
        std::vector<int> on;
        std::string layer;
        // The controls are read while the window is still open, and the click on Cancel comes last
        // because it closes the window.
        run({whenShown(kRct, [&] {
            on = enabledControls();
            layer = shown(kLayer);
            clickItem(kRct, 2);
        })});
        EXPECT_EQ(on, c.on);
        EXPECT_EQ(layer, c.layer);
    }
}

TEST_F(ReactionDialogTest, TheBoxesSwitchTheirGroupsAndCancelPutsTheFlagsBack) {
    reactionModel(2, 0, 0);
    std::vector<int> afterSorption, afterReaction;
    // Each toggle has a step to itself and the next step reads the controls. The last button, 12,
    // is chosen so that a Cancel that let the choice through would leave an isotherm type other
    // than 0.
    run({whenShown(kRct, [] { zuvtest::toggleCheck(kRct, kSorption); }),
         whenShown(kRct,
                   [&] {
                       afterSorption = enabledControls();
                       zuvtest::toggleCheck(kRct, kReaction);
                   }),
         whenShown(kRct,
                   [&] {
                       afterReaction = enabledControls();
                       zuvtest::chooseRadio(kRct, 10, 12, 12);
                   }),
         whenShown(kRct, [] { clickItem(kRct, 2); })});
    EXPECT_EQ(afterSorption, (std::vector<int>{10, 11, 12, 15, 16, 18, 19, 20, 21}));
    EXPECT_EQ(afterReaction, (std::vector<int>{10, 11, 12, 15, 16, 18, 19, 20, 21, 22, 27}));
    EXPECT_EQ(mtChemical->sorption, 0);
    EXPECT_EQ(mtChemical->reaction, 0);
    EXPECT_EQ(mtChemical->sorptionType, 0);
}

TEST_F(ReactionDialogTest, OnlyOkAndExportWriteTheLayerValues) {
    for (int button : {1, 2}) {
        SCOPED_TRACE(button);
        mtDeleteModel();
        mfDeleteAllSP(3);
        reactionModel(2, 1, 1);
        mtChemicalLayer = 1;
        std::vector<std::string> second;
        // The density is typed on layer 1 and the dialog then moves to layer 2, so the test also
        // covers a value that is no longer on screen when the button is clicked.
        run({whenShown(kRct, [] { zuvtest::typeInto(kRct, kRhob, "1.5"); }),
             whenShown(kRct, [] { clickItem(kRct, kNext); }),
             whenShown(kRct,
                       [&] {
                           for (int id : {kLayer, kRhob, kRc1}) second.push_back(shown(id));
                           zuvtest::typeInto(kRct, kRc2, "0.25");
                       }),
             whenShown(kRct, [button] { clickItem(kRct, button); })});
        // Layer 2 shows the model's own values, 2 and 0.1 * 2, with three decimals. The 1.5 typed
        // on layer 1 has not spilled over.
        EXPECT_EQ(second, (std::vector<std::string>{"2", "2.000", "0.200"}));
        // Index 0 is layer 1 and index 1 is layer 2. OK stores both typed values, while Cancel
        // leaves the model's 1.0 and the initial 0.0.
        EXPECT_DOUBLE_EQ(mtChemical->rhob[0], button == 1 ? 1.5 : 1.0);
        EXPECT_DOUBLE_EQ(mtChemical->rc2[1], button == 1 ? 0.25 : 0.0);
    }

    // Export writes the typed value into the package, and Cancel keeps it.
    zuvtest::ScratchDir scratch;
    const std::string out = scratch.file("typed.rct");
    std::string proposed;
    // The runs above moved on to layer 2. Starting from layer 1 again makes the typed value belong
    // to index 0.
    mtChemicalLayer = 1;
    run({whenShown(kRct, [] { zuvtest::typeInto(kRct, kSp1, "0.125"); }),
         whenShown(kRct, [] { clickItem(kRct, kExport); }), filestest::answerFileDialog(out, nullptr, &proposed),
         whenShown(kRct, [] { clickItem(kRct, 2); })});
    EXPECT_EQ(proposed, mtChemical->fileName);
    EXPECT_DOUBLE_EQ(mtChemical->sp1[0], 0.125);
    // Writing the package directly after Cancel must give the same bytes, which shows that the
    // exported file and the package agree.
    const std::string direct = scratch.file("direct.rct");
    ASSERT_TRUE(mtExportChemical(direct.c_str()));
    EXPECT_EQ(zuvtest::readWholeFile(out), zuvtest::readWholeFile(direct));
}

TEST_F(ReactionDialogTest, AFailedImportLeavesADefaultPackageThatNewReplacesSilently) {
    reactionModel(2, 1, 0);
    zuvtest::ScratchDir scratch;
    const std::string bad = scratch.write("bad.rct", "not a reaction file\n");
    // Accepted data is asked about; Cancel keeps it.
    std::vector<std::string> texts =
        run({whenShown(kRct, [] { clickItem(kRct, kNew); }), whenShown(kRct, [] { clickItem(kRct, 2); })});
    EXPECT_EQ(texts, std::vector<std::string>{"This will delete current chemical reaction data"});
    // The second layer still has the 2.0 from reactionModel, so New deleted nothing.
    EXPECT_DOUBLE_EQ(mtChemical->rhob[1], 2.0);

    mtChemical->isDefault = 1;  // as if the user had answered OK
    std::vector<int> on;
    // The package now counts as default, so Import goes straight to the file dialog. The reader
    // fails on the file, and the New that follows must not ask either.
    texts = run({whenShown(kRct, [] { clickItem(kRct, kImport); }), filestest::answerFileDialog(bad),
                 whenShown(kRct, [] { clickItem(kRct, kNew); }),
                 whenShown(kRct,
                           [&] {
                               on = enabledControls();
                               clickItem(kRct, 2);
                           })});
    ASSERT_EQ(texts.size(), 1u) << "the reader's report, and no question after it";
    EXPECT_NE(texts[0].find("bad.rct"), std::string::npos) << texts[0];
    ASSERT_NE(mtChemical, nullptr);
    EXPECT_EQ(mtChemical->isDefault, 1);
    // The density is 0.0 and no longer 2.0: the failed import replaced the old values instead of
    // keeping them.
    EXPECT_DOUBLE_EQ(mtChemical->rhob[1], 0.0);
}

TEST_F(ReactionDialogTest, ClosingLeavesTheFlagsAndIsothermForTheNextPackage) {
    model(0, 2, 2, 2);
    ASSERT_TRUE(mtInitializeChemical());
    mtChemical->sorptionType = -1;  // what a file without sorption leaves
    bool linear = false;
    // The isotherm is read before sorption is switched on, so it is the state the dialog opened
    // with for type -1.
    run({whenShown(kRct,
                   [&] {
                       linear = checked(kLinear);
                       zuvtest::toggleCheck(kRct, kSorption);
                   }),
         whenShown(kRct, [] { zuvtest::chooseRadio(kRct, 10, 12, kFreundlich); }),
         whenShown(kRct, [] { clickItem(kRct, 1); })});
    EXPECT_TRUE(linear) << "an isotherm outside the three is shown as linear";
    // Freeing the package and making a new one shows that the choices live outside it: the new
    // package starts with sorption on and type 1, which is button 11 less 10.
    mtFreeChemical();
    ASSERT_TRUE(mtInitializeChemical());
    EXPECT_EQ(mtChemical->sorption, 1);
    EXPECT_EQ(mtChemical->sorptionType, 1);
    EXPECT_EQ(mtChemical->reaction, 0);
}

TEST_F(ReactionDialogTest, TheBenchmarkInputThroughImportAndExport) {
    ZUV_REQUIRE_TEST_DATA("mt3d-data/P10/p10.btn");
    std::vector<std::string> texts = mtdialogtest::importBasic(kP10 + "p10.btn");
    // The message is evaluated only when the assertion fails, so front() is never called on an
    // empty vector. The same holds for the check after the run.
    ASSERT_TRUE(texts.empty()) << texts.front();
    zuvtest::ScratchDir scratch;
    const std::string out = scratch.file("p10.rct");
    std::vector<std::string> layers;
    // The flags start at the opposite of what is expected, so a step that never ran would fail the
    // checks below.
    bool sorption = false, linear = false, reaction = true;
    std::vector<int> on;
    std::vector<std::function<bool()>> steps = {whenShown(kRct, [] { clickItem(kRct, kImport); }),
                                                filestest::answerFileDialog(kP10 + "p10.rct"),
                                                whenShown(kRct, [&] {
                                                    sorption = checked(kSorption);
                                                    linear = checked(kLinear);
                                                    reaction = checked(kReaction);
                                                    on = enabledControls();
                                                })};
    for (int k = 0; k < 4; ++k) {
        // Each round reads layer number, density and first sorption constant before it clicks
        // Next, so the texts pile up as three per layer, twelve in all.
        steps.push_back(whenShown(kRct, [&] {
            for (int id : {kLayer, kRhob, kSp1}) layers.push_back(shown(id));
            clickItem(kRct, kNext);
        }));
    }
    steps.push_back(whenShown(kRct, [] { clickItem(kRct, 1); }));
    texts = run(steps);
    EXPECT_TRUE(texts.empty()) << texts.front();
    EXPECT_TRUE(sorption);
    EXPECT_TRUE(linear);
    EXPECT_FALSE(reaction);
    // Only sorption is on, so 22 and 27 are missing, and 17 is missing because the dialog stands
    // on layer 1.
    EXPECT_EQ(on, (std::vector<int>{10, 11, 12, 15, 16, 18, 19, 20, 21}));
    EXPECT_EQ(layers, (std::vector<std::string>{"1", "1.700", "0.176", "2", "1.700", "0.176", "3", "1.700", "0.176",
                                                "4", "1.700", "0.176"}));
    ASSERT_NE(mtChemical, nullptr);
    EXPECT_EQ(mtChemical->isDefault, 0);
    // Export runs in a second opening of the dialog, so it writes what the first one accepted with
    // OK.
    run({whenShown(kRct, [] { clickItem(kRct, kExport); }), filestest::answerFileDialog(out),
         whenShown(kRct, [] { clickItem(kRct, 1); })});
    const std::string direct = scratch.file("direct.rct");
    ASSERT_TRUE(mtExportChemical(direct.c_str()));
    EXPECT_EQ(zuvtest::readWholeFile(out), zuvtest::readWholeFile(direct));
}

}  // namespace
}  // namespace chemical_reaction_dialog_test
