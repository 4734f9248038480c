// The RT3D chemical reaction package dialog: what the reaction type, the
// species and the sorption controls enable, "Spatially vary all", the
// parameter group, New, Import and Export with the package's default flag,
// layer arrays of a variable parameter, and files written from the dialog
// read back to the same bytes.
#include <gtest/gtest.h>

#include "../../../files/file_dialog_step.h"
#include "ui/models/mt3d/dialogs/define_parameters.h"
#include "ui/models/mt3d/dialogs/rt3d_reaction_dialog.h"
#include "work/models/mt3d/files/rct_files.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "toolkit/toolkit.h"
#include "dialogs_fixture.h"

namespace rt3d_reaction_dialog_test {
namespace {

using mtdialogtest::enabledItem;
using mtdialogtest::pickList;
using zuvtest::clickItem;
using zuvtest::listRows;
using zuvtest::whenShown;

// All but kRt are items of window kRt. kConstant and kVariable act on the parameter picked in
// kParameters; kAtol, kRtol, kFirst and kSecond act on the species picked in kSpecies, the last
// two also on the layer in kSorptionLayer.
constexpr int kRt = 281, kNew = 3, kImport = 4, kExport = 5, kBulkLayer = 8, kBulkNext = 10, kBulk = 12,
              kVaryAll = 14, kParameters = 15, kDefine = 16, kConstant = 18, kVariable = 19, kSpecies = 20,
              kAtol = 23, kRtol = 25, kSorption = 26, kLinear = 28, kFreundlich = 29, kSorptionLayer = 34,
              kSorptionNext = 36, kFirst = 38, kSecond = 40;
// Both are windows: kVariable opens the first, and item 4 of that opens the second. The 23 of
// kInput is unrelated to the item kAtol.
constexpr int kLayerArray = 116, kInput = 23;

std::string shown(int id) { return zuvtest::text(zuvtest::dialogItem(kRt, id)); }

// The result keeps the order of the ids asked for, so an expected list has to name its ids in that
// same order.
std::vector<int> enabledOf(std::initializer_list<int> ids) {
    std::vector<int> out;
    for (int id : ids)
        if (enabledItem(kRt, id)) out.push_back(id);
    return out;
}

// Builds a model for a reaction type and drives the dialog over it in two ways: run() collects the
// message texts, while runAnswering() lets the boxes come up so that the script can press their
// buttons.
class Rt3dDialogTest : public mtdialogtest::DialogTest {
protected:
    void TearDown() override {
        // These globals outlive the model, so a layer reached in one test would be handed to the
        // next unless both go back to the first.
        mtRtBulkLayer = mtRtSorptionLayer = 1;
        DialogTest::TearDown();
    }
    // An RT3D model of the reaction with its default species and
    // parameters on a 2 x 3 x nk grid, and the package.
    // Whatever an earlier case of the test made goes first.
    void rtModel(int type, int nk = 2) {
        // Some tests call this once per case, so the old model, its stress periods and both lists
        // go before new ones are made. The lists are filled before the arrays, which are laid out
        // for the species. With the default nk the grid has 2 * 3 * 2 = 12 cells, the number the
        // loops below count to.
        mtDeleteModel();
        mfDeleteAllSP(3);
        mtRenewSpeciesList();
        mtRenewParameterList();
        model(1, 2, 3, nk);
        mtRT3DReactionType = type;
        mtTrnop.reaction = 1;
        mtAddDefaultSpecies(type);
        mtAddDefaultParameters(type);
        mtCountMobileSpecies();
        mtAllocateSpeciesArrays();
        ASSERT_TRUE(mtrtInitializeChemical());
    }
    // Puts a parameter on the global list. The cells get no storage from this: a variable
    // parameter needs mtiRtChemHandleVariableParams(true) before reactionParameterValues can be
    // used.
    static ReactionParameter* addParameter(const char* name, BYTE variable, double value = 0.0) {
        ReactionParameter* p = mtNewParameter(mtParameters);
        p->name = name;
        p->spatiallyVariable = variable;
        p->constantValue = value;
        return p;
    }
    // A question that is only logged counts as not agreed to, so a test that has to say yes uses
    // runAnswering().
    std::vector<std::string> run(std::vector<std::function<bool()>> steps) {
        return mtdialogtest::runLogged(mtRt3dChemicalReactionPackageDialog, std::move(steps));
    }
    // The same with the program's own message boxes, to answer them.
    static void runAnswering(std::vector<std::function<bool()>> steps) {
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script(std::move(steps));
            mtRt3dChemicalReactionPackageDialog();
            EXPECT_TRUE(script.finished());
        });
    }
    // The cell must have its value array; the pointer is null while no parameter varies.
    static double cellValue(int cell, int at) {
        return gd3DGrid.cells[cell]->modelData->transportValues->reactionParameterValues[at];
    }
};

// What each reaction and list state offers when the dialog opens: the
// solver and its tolerances, the parameter group and the vary-all box.
TEST_F(Rt3dDialogTest, TheReactionAndItsListsDecideWhatIsOffered) {
    const struct {
        const char* name;
        int type;
        bool varyAll;
        std::vector<int> on;
    } cases[] = {
        {"instantaneous BTEX: no solver, no own parameters", 1, false, {kParameters, kConstant, kSpecies}},
        {"sequential decay, constants", 6, false, {kAtol, kRtol, kVaryAll, kParameters, kConstant, kSpecies}},
        {"sequential decay, all variable", 6, true, {kAtol, kRtol, kVaryAll, kParameters, kVariable, kSpecies}},
        {"user-defined, no parameters, no species", 10, false, {kDefine}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rtModel(c.type);
        // Only the global flag is set here, not the flag of each parameter, and the dialog still
        // has to offer layer arrays for all of them.
        mtAllParametersVariable = c.varyAll ? 1 : 0;
        std::vector<int> on;
        std::vector<std::vector<int>> perParameter;
        run({whenShown(kRt, [&] {
            on = enabledOf({kAtol, kRtol, kVaryAll, kParameters, kDefine, kConstant, kVariable, kSpecies});
            // Each parameter of an all-variable list offers its layer arrays.
            const int rows = static_cast<int>(listRows(kRt, kParameters).size());
            // Row 0 is picked at opening and its state is already in on, so the walk starts at 1.
            for (int r = 1; c.varyAll && r < rows; ++r) {
                pickList(kRt, kParameters, r);
                perParameter.push_back(enabledOf({kConstant, kVariable}));
            }
            clickItem(kRt, 2);
        })});
        EXPECT_EQ(on, c.on);
        for (const auto& p : perParameter) EXPECT_EQ(p, std::vector<int>{kVariable});
        // On for types 6 and 10, off for 1. Type 10 has the solver although its tolerances are
        // grey above: they belong to a species, and it starts with none.
        EXPECT_EQ(mtrtChemical->solverOn, c.type > 2 ? 1 : 0);
    }
}

TEST_F(Rt3dDialogTest, UncheckingVaryAllMakesEveryParameterConstantAndFreesItsArrays) {
    rtModel(6);
    std::vector<int> checkedState, uncheckedState;
    std::size_t layersWhileVariable = 0;
    run({whenShown(kRt, [] { zuvtest::toggleCheck(kRt, kVaryAll); }),
         whenShown(kRt,
                   [&] {
                       checkedState = enabledOf({kConstant, kVariable});
                       // The box acts when clicked, not on OK, so the arrays are there while the
                       // dialog is still open, one for each of the two grid layers. The second
                       // parameter is looked at because the first is the one picked and would not
                       // show that the whole list changed.
                       layersWhileVariable = mtParameters->head->next->layers.size();
                       zuvtest::toggleCheck(kRt, kVaryAll);
                   }),
         whenShown(kRt,
                   [&] {
                       uncheckedState = enabledOf({kConstant, kVariable});
                       clickItem(kRt, 1);
                   })});
    EXPECT_EQ(checkedState, std::vector<int>{kVariable});
    EXPECT_EQ(layersWhileVariable, 2u);
    EXPECT_EQ(uncheckedState, std::vector<int>{kConstant});
    for (const ReactionParameter* p = mtParameters->head; p; p = p->next) {
        EXPECT_EQ(p->spatiallyVariable, 0) << p->name;
        EXPECT_TRUE(p->layers.empty()) << p->name;
    }
    EXPECT_EQ(gd3DGrid.cells[0]->modelData->transportValues->reactionParameterValues, nullptr);
    EXPECT_EQ(mtAllParametersVariable, 0);
    EXPECT_DOUBLE_EQ(mtParameters->head->constantValue, 0.002) << "constants come back as they were";
}

TEST_F(Rt3dDialogTest, SorptionFollowsTheSpeciesTheBoxAndTheIsotherm) {
    rtModel(4);  // an aqueous (mobile) and a solid (immobile) species
    const std::initializer_list<int> group = {kSorption, kLinear, kFreundlich, 30, 32, 33, kSorptionLayer, 35,
                                              kSorptionNext, 37, kFirst, 39, kSecond, 41, 42};
    std::vector<int> off, linear, freundlich, immobile, mobileAgain;
    run({whenShown(kRt,
                   [&] {
                       off = enabledOf(group);
                       zuvtest::toggleCheck(kRt, kSorption);
                   }),
         whenShown(kRt,
                   [&] {
                       linear = enabledOf(group);
                       zuvtest::chooseRadio(kRt, kLinear, 30, kFreundlich);
                   }),
         whenShown(kRt,
                   [&] {
                       freundlich = enabledOf(group);
                       // Next has to store 0.5 and 0.75 for layer 1, and picking the other species
                       // has to store the 2.5 for layer 2; otherwise the typed values would be
                       // lost when the fields are filled again.
                       zuvtest::typeInto(kRt, kFirst, "0.5");
                       zuvtest::typeInto(kRt, kSecond, "0.75");
                       clickItem(kRt, kSorptionNext);
                   }),
         whenShown(kRt,
                   [&] {
                       EXPECT_EQ(shown(kSorptionLayer), "2");
                       zuvtest::typeInto(kRt, kFirst, "2.5");
                       pickList(kRt, kSpecies, 1);
                   }),
         whenShown(kRt,
                   [&] {
                       immobile = enabledOf(group);
                       pickList(kRt, kSpecies, 0);
                   }),
         whenShown(kRt,
                   [&] {
                       mobileAgain = enabledOf(group);
                       clickItem(kRt, 1);
                   })});
    EXPECT_EQ(off, std::vector<int>{kSorption});
    // On layer 1 of 2 item 35 is grey and kSorptionNext is on; on layer 2 it is the other way
    // round. mobileAgain has the second pattern, so picking another species and returning keeps
    // the layer. Items 33, 41 and 42 stay grey throughout.
    const std::vector<int> linearOn = {kSorption, kLinear, kFreundlich, 30, 32, kSorptionLayer, kSorptionNext, 37,
                                       kFirst};
    EXPECT_EQ(linear, linearOn);
    std::vector<int> withSecond = linearOn;
    withSecond.insert(withSecond.end(), {39, kSecond});
    EXPECT_EQ(freundlich, withSecond);
    EXPECT_TRUE(immobile.empty()) << "the box itself greys for an immobile species";
    EXPECT_EQ(mobileAgain, (std::vector<int>{kSorption, kLinear, kFreundlich, 30, 32, kSorptionLayer, 35, 37,
                                             kFirst, 39, kSecond}));
    ASSERT_EQ(mtrtChemical->sorption1.size(), 2u);
    EXPECT_EQ(mtrtChemical->sorption, 1);
    EXPECT_EQ(mtrtChemical->sorptionType, 1);
    // The first index is the layer, counted from 0 here and from 1 on the screen; the second is
    // the species.
    EXPECT_DOUBLE_EQ(mtrtChemical->sorption1[0][0], 0.5);
    EXPECT_DOUBLE_EQ(mtrtChemical->sorption2[0][0], 0.75);
    EXPECT_DOUBLE_EQ(mtrtChemical->sorption1[1][0], 2.5);
}

// The edits leave their fields in different ways: picking parameter row 2 stores the 0.25 of the
// first parameter, Next stores the density 1.5 of layer 1, and OK stores what the fields still
// hold. Row 2 is the third parameter, head->next->next.
TEST_F(Rt3dDialogTest, OkStoresTheEditsAndTheNextNewAsksAndGivesTheNewPackagesValues) {
    rtModel(6);
    run({whenShown(kRt,
                   [] {
                       zuvtest::typeInto(kRt, kBulk, "1.5");
                       zuvtest::typeInto(kRt, kConstant, "0.25");
                       zuvtest::typeInto(kRt, kAtol, "0.001");
                       pickList(kRt, kParameters, 2);
                   }),
         whenShown(kRt,
                   [] {
                       zuvtest::typeInto(kRt, kConstant, "0.125");
                       clickItem(kRt, kBulkNext);
                   }),
         whenShown(kRt,
                   [] {
                       zuvtest::typeInto(kRt, kBulk, "2.5");
                       zuvtest::typeInto(kRt, kRtol, "0.002");
                       clickItem(kRt, 1);
                   })});
    EXPECT_EQ(mtrtChemical->bulkDensity, (std::vector<double>{1.5, 2.5}));
    EXPECT_DOUBLE_EQ(mtParameters->head->constantValue, 0.25);
    EXPECT_DOUBLE_EQ(mtParameters->head->next->next->constantValue, 0.125);
    EXPECT_DOUBLE_EQ(mtSpecies->head->atol, 0.001);
    EXPECT_DOUBLE_EQ(mtSpecies->head->rtol, 0.002);
    EXPECT_EQ(mtrtChemical->isDefault, 0) << "the package holds the user's data now";

    // New asks about those edits; Cancel keeps them, OK shows the new
    // package's own densities and stores them.
    std::vector<std::string> texts =
        run({whenShown(kRt, [] { clickItem(kRt, kNew); }), whenShown(kRt, [] { clickItem(kRt, 2); })});
    EXPECT_EQ(texts, std::vector<std::string>{"This will delete current chemical reaction data"});
    // The question was only logged, so New did nothing. The next script answers the real box with
    // item 1, and only then are the edits replaced.
    EXPECT_DOUBLE_EQ(mtrtChemical->bulkDensity[0], 1.5);
    std::string density, layer;
    std::vector<std::string> rows;
    runAnswering({whenShown(kRt, [] { clickItem(kRt, kNew); }),
         whenShown(mtdialogtest::kInquiry, [] { clickItem(mtdialogtest::kInquiry, 1); }),
         whenShown(kRt,
                   [&] {
                       density = shown(kBulk);
                       layer = shown(kBulkLayer);
                       rows = listRows(kRt, kParameters);
                       clickItem(kRt, 1);
                   })});
    EXPECT_EQ(layer, "1");
    // Compared as a number, so that the way the field formats it does not matter.
    EXPECT_EQ(std::stod(density), 1.6e6) << density;
    EXPECT_EQ(mtrtChemical->bulkDensity, (std::vector<double>{1.6e6, 1.6e6}));
    EXPECT_EQ(rows.size(), 7u);
    EXPECT_DOUBLE_EQ(mtParameters->head->constantValue, 0.002) << "the reaction's default parameters";
    EXPECT_DOUBLE_EQ(mtSpecies->head->atol, 0.001) << "the species keep their tolerances";
}

TEST_F(Rt3dDialogTest, ImportOfAnotherReactionsFileLeavesTheDefaultPackage) {
    rtModel(1);
    zuvtest::ScratchDir scratch;
    const std::string other = scratch.file("other.rct");
    // The type is changed just for the export, so the file belongs to reaction 6 while the model
    // keeps the lists of reaction 1.
    mtRT3DReactionType = 6;
    ASSERT_TRUE(mtExportRT3DChemical(other.c_str()));
    mtRT3DReactionType = 1;
    // Writing the densities directly leaves the default flag set, so Import asks nothing. The 7.0
    // differs from a new package's 1.6e6, which shows below that the refused import replaced the
    // package.
    mtrtChemical->bulkDensity = {7.0, 7.0};
    std::vector<std::string> texts = run({whenShown(kRt, [] { clickItem(kRt, kImport); }),
                                          filestest::answerFileDialog(other),
                                          whenShown(kRt, [] { clickItem(kRt, 2); })});
    ASSERT_EQ(texts.size(), 1u) << "the reader's report; a default package asks nothing";
    EXPECT_NE(texts[0].find("other.rct"), std::string::npos) << texts[0];
    ASSERT_NE(mtrtChemical, nullptr);
    EXPECT_EQ(mtrtChemical->isDefault, 1);
    EXPECT_DOUBLE_EQ(mtrtChemical->bulkDensity[0], 1.6e6);
}

TEST_F(Rt3dDialogTest, LayerArraysAppliedThroughVariableStayAfterCancel) {
    rtModel(10);
    // Type 10 brings no parameters of its own, so these two are the whole list: rate at position 0
    // of the cell values and yield at 1.
    addParameter("rate", 1);
    addParameter("yield", 0, 0.5);
    mtiRtChemHandleVariableParams(true);
    std::string caption;
    run({whenShown(kRt, [] { clickItem(kRt, kVariable); }),
         whenShown(kLayerArray, [] { clickItem(kLayerArray, 4); }),
         whenShown(kInput,
                   [] {
                       SetWindowTextA(zuvtest::dialogItem(kInput, 3), "7");
                       clickItem(kInput, 1);
                   }),
         whenShown(kLayerArray, [] { clickItem(kLayerArray, 1); }),
         whenShown(kRt,
                   [&] {
                       caption = shown(2);
                       clickItem(kRt, 2);
                   })});
    EXPECT_EQ(caption, "Close");
    // The one number typed in the input window fills both layers, all 12 cells. The layer array
    // window was accepted on its own, so item 2 of the main dialog reads Close and takes nothing
    // back.
    for (int c = 0; c < 12; ++c) EXPECT_DOUBLE_EQ(cellValue(c, 0), 7.0) << c;
    // The 0.5 of a constant parameter is held in constantValue; its place in the cell stays 0.
    EXPECT_DOUBLE_EQ(cellValue(0, 1), 0.0);
}

// Files written from the dialog read back through it and write the same
// bytes again.
TEST_F(Rt3dDialogTest, ExportImportExportGivesTheSameBytes) {
    const struct {
        const char* name;
        int type;
        bool allVariable;
    } cases[] = {{"sequential decay, constants", 6, false},
                 {"sequential decay, all variable", 6, true},
                 {"user-defined, two constants and one variable", 10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rtModel(c.type);
        // The user-defined reaction starts with empty lists. It needs a species, or the sorption
        // box would be grey; the arrays made in rtModel() are then allocated again to match, and
        // the parameters are numbered before the cells get their values.
        if (c.type == 10) {
            addSpecies(2, 0);
            mtAllocateSpeciesArrays();
            addParameter("k1", 0, 0.5);
            addParameter("k2", 0, 1.25);
            addParameter("map", 1);
            mtiRenumberParameters(mtParameters);
            mtiRtChemHandleVariableParams(true);
            for (int n = 0; n < 12; ++n) gd3DGrid.cells[n]->modelData->transportValues->reactionParameterValues[0] = n;
        }
        mtAllParametersVariable = c.allVariable ? 1 : 0;
        if (c.allVariable) {
            for (ReactionParameter* p = mtParameters->head; p; p = p->next) p->spatiallyVariable = 1;
            mtiRtChemHandleVariableParams(true);
            // Neighbouring cells differ by 0.5 and neighbouring parameters by 1, so a shift while
            // reading would show in the second file. Cell 3, parameter 2 holds 0.5 * 3 + 2 = 3.5.
            for (int n = 0; n < 12; ++n)
                for (int q = 0; q < mtParameters->count; ++q)
                    gd3DGrid.cells[n]->modelData->transportValues->reactionParameterValues[q] = 0.5 * n + q;
        }
        zuvtest::ScratchDir scratch;
        const std::string first = scratch.file("first.rct"), second = scratch.file("second.rct");
        std::string proposed;
        std::vector<std::string> texts =
            run({whenShown(kRt,
                           [] {
                               zuvtest::typeInto(kRt, kBulk, "1.7");
                               zuvtest::toggleCheck(kRt, kSorption);
                           }),
                 whenShown(kRt,
                           [] {
                               // kFirst is enabled only once the sorption box is on, hence the
                               // separate step. Export is pressed before OK and has to take the
                               // 1.7 and the 0.176 from the fields itself.
                               zuvtest::typeInto(kRt, kFirst, "0.176");
                               clickItem(kRt, kExport);
                           }),
                 filestest::answerFileDialog(first, nullptr, &proposed), whenShown(kRt, [] { clickItem(kRt, 1); })});
        // front() is not valid on an empty list, but what follows << is evaluated only when the
        // check fails.
        EXPECT_TRUE(texts.empty()) << texts.front();
        EXPECT_EQ(proposed, "untitled.rct");
        EXPECT_EQ(mtrtChemical->isDefault, 0) << "Export stored the dialog's values";
        // Export has cleared the default flag, so Import asks first and the box needs a real
        // answer. What was read in goes straight out again under the second name.
        runAnswering({whenShown(kRt, [] { clickItem(kRt, kImport); }),
                      whenShown(mtdialogtest::kInquiry, [] { clickItem(mtdialogtest::kInquiry, 1); }),
                      filestest::answerFileDialog(first), whenShown(kRt, [] { clickItem(kRt, kExport); }),
                      filestest::answerFileDialog(second), whenShown(kRt, [] { clickItem(kRt, 1); })});
        const std::string bytes = zuvtest::readWholeFile(first);
        // Without this, two files with nothing in them would count as equal.
        EXPECT_FALSE(bytes.empty());
        EXPECT_EQ(zuvtest::readWholeFile(second), bytes);
    }
}

}  // namespace
}  // namespace rt3d_reaction_dialog_test
