// The MODPATH menu of the 3D grid module in the program's own loop: when
// its items are enabled, New, Delete, Save and Read Simulation, the save
// dialog's prefixes, checks and unit dialogs, and File > Open of a
// response file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#include "../../../files/file_dialog_step.h"
#include "program_fixture.h"
#include "app/shell.h"
#include "ui/common/shell_services.h"
#include "work/models/check/check_options.h"
#include "data/models/modflow/modflow_values.h"
#include "ui/models/modpath/dialogs/save_dialog.h"
#include "work/models/modpath/files/response_file.h"
#include "ui/models/modpath/modpath_menu.h"
#include "data/models/modpath/starting_particles.h"
#include "render/view/view.h"
#include "ui/select/selection/grid_selection.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "toolkit/toolkit.h"
#include "support/test_data.h"

namespace modpath_menu_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// The scripts address a control by dialog number and control id together, so a renumbered dialog
// or control breaks the steps here without any compile error.
constexpr int kSave = 230, kInquiry = 17, kModpathUnits = 185, kModflowUnits = 242;

// Runs a menu item through the program's own dispatcher, which returns after the dialog it opened
// is closed. The IdleScript that answers that dialog must therefore be built before this call, and
// its finished() is checked after it. The quit flag is required by the dispatcher and ignored
// here.
void pick(int item) {
    BYTE quit = 0;
    gsiDo3DGridMenu(&quit, kMpMenuPopup, item);
}

// Turns the flags from mpiMenuWishes into the set of enabled item numbers, so a failed comparison
// prints the items themselves. The array has no initial values, so the result relies on
// mpiMenuWishes writing every entry up to kMpMenuItemCount.
std::set<int> wished() {
    bool on[kMpMenuItemCount];
    mpiMenuWishes(on);
    std::set<int> out;
    for (int i = 0; i < kMpMenuItemCount; ++i)
        if (on[i]) out.insert(i);
    return out;
}

// Reads the edit while its dialog is open. The buffer starts zeroed, so a control that yields
// nothing gives an empty string.
std::string editText(int dialog, int id) {
    char text[256] = {};
    tkGetString(dialog, id, text, sizeof text);
    return text;
}

class ModpathMenuTest : public mptest::ModpathProgramTest {
protected:
    // The header's model with output control, cell-by-cell unit 50 and a
    // well package holding one well in cell (2, 2, 1).
    void flowModel() {
        // The base model comes first because the lines below write through mfBasic and mfBCF.
        makeModel(1);
        mfBasic->iunit[mfIunitSlots.out1] = 22;
        mfBasic->iunit[mfIunitSlots.wel1] = 12;
        // This unit number reappears in the save test: the prefix run1 and unit 50 give the budget
        // file name run150.ccf and the name file entry "budget 50 run150.ccf".
        mfBCF->cbcUnit = 50;
        // A fatal assertion here leaves flowModel only; the calling test goes on with a half-built
        // model.
        ASSERT_TRUE(mfInitializeWell());
        mfWell->welFile = "site.wel";
        WellCell* w = new WellCell{};
        w->cell = gdGet3DGridCell(2, 2, 1);
        w->q = -10.0;
        // The new well takes over the current head as its successor before it becomes the head
        // itself, so wells already in the list stay linked.
        w->next = mfStressPeriods->wells;
        mfStressPeriods->wells = w;
        // Leaves the one particle added below as the whole list, which is why the save and read
        // steps can expect a count of exactly 1.
        mpDeleteAllStartingParticles();
        const double zero = 0.0;
        mpiAddStartingParticle(2, 3, 1, 0.5, 0.5, 0.5, 1, &zero);
    }
};

TEST_F(ModpathMenuTest, ItemsFollowTheModelsTheGridAndTheSelection) {
    // No flow model: only Run.
    EXPECT_EQ(wished(), std::set<int>{5});
    flowModel();
    // Only the MODPATH simulation goes; the flow model stays, and that is enough for New (0) and
    // Read (1) besides Run (5).
    mpDeleteModel();
    EXPECT_EQ(wished(), (std::set<int>{0, 1, 5}));
    // A grid not numbered as the flow model numbers it, or mesh-centred.
    gd3DGrid.codeI = 2;
    EXPECT_EQ(wished(), std::set<int>{5});
    // The numbering goes back to its accepted value before the grid type changes, so each
    // condition is seen to grey the items on its own.
    gd3DGrid.codeI = -2;
    gd3DGrid.type = 0;
    EXPECT_EQ(wished(), std::set<int>{5});
    gd3DGrid.type = 1;

    ASSERT_TRUE(mpInitializeModel());
    // These items need a simulation but no selection. The checks below edit one copy of this set
    // step by step, so each expectation builds on the state left by the previous step and the
    // steps can't be reordered freely.
    const std::set<int> always{0, 1, 2, 3, 4, 5, 7, 10, 11, 12, 17};
    EXPECT_EQ(wished(), always);
    // The well's cell enables Cell Attributes, IFACE and Generate Particles.
    seSelect3DGridCellByIndex(gdGet3DGridCell(2, 2, 1)->id, 0);
    std::set<int> want = always;
    want.insert({8, 14, 18});
    EXPECT_EQ(wished(), want);
    // A constant-head cell alone: no IFACE.
    seClearSelected3DGridCells(0);
    seSelect3DGridCellByIndex(gdGet3DGridCell(2, 3, 2)->id, 0);
    // Only item 14 leaves the set: 8 and 18 depend on having a cell selected, not on its holding a
    // well.
    want.erase(14);
    EXPECT_EQ(wished(), want);
    // Starting locations from an endpoint file: nothing to generate.
    mpParticleOptions->useEndpointFile = 1;
    // Item 18 goes although the cell is still selected, so the particle source overrides the
    // selection.
    want.erase(18);
    EXPECT_EQ(wished(), want);
    // A recharge package enables ITOP.
    mfBasic->iunit[mfIunitSlots.rch1] = 13;
    want.insert(15);
    EXPECT_EQ(wished(), want);
    // A selected starting particle enables Release Times, unless particles
    // are tracked backward.
    const double zero = 0.0;
    mpiAddStartingParticle(1, 2, 1, 0.5, 0.5, 0.5, 1, &zero);
    // Adding a particle changes nothing by itself; the set is compared again before the selected
    // flag is raised to show that the flag, not the particle, opens item 19.
    EXPECT_EQ(wished(), want);
    mpStartingParticles->selected = 1;
    want.insert(19);
    EXPECT_EQ(wished(), want);
    // The particle stays selected here, so the tracking direction alone takes item 19 away.
    mpGeneralOptions->trackBackward = 1;
    want.erase(19);
    EXPECT_EQ(wished(), want);
}

TEST_F(ModpathMenuTest, TheMenuGreysWhatIsNotBuilt) {
    inProgram([&] {
        flowModel();
        // The previous test checks the wishes; this one checks that mpUpdateMenu carries them to
        // the real menu, with the same items as in the set without a selection.
        mpUpdateMenu();
        for (int item : {0, 1, 2, 3, 4, 5, 7, 10, 11, 12, 17}) EXPECT_TRUE(gsMenuItemEnabled(kMpMenuPopup, item)) << item;
        // Check Simulation is greyed while any checker is open.
        modelCheckerKind = mckMt3d;
        // Setting the checker kind doesn't touch the menu. Each change of state in this test needs
        // its own mpUpdateMenu before the items are read.
        mpUpdateMenu();
        EXPECT_FALSE(gsMenuItemEnabled(kMpMenuPopup, 4));
        // The checker is cleared so that the last check depends on the missing models alone.
        modelCheckerKind = mckNone;
        mpUpdateMenu();
        mpDeleteModel();
        mfDeleteModel();
        modflowPresent = 0;
        mpUpdateMenu();
        // New and Read go grey for want of a flow model, Save and Delete for want of a simulation.
        for (int item : {0, 1, 2, 3}) EXPECT_FALSE(gsMenuItemEnabled(kMpMenuPopup, item)) << item;
    });
}

TEST_F(ModpathMenuTest, NewDeleteSaveAndReadInTheProgram) {
    inProgram([&] {
        flowModel();
        // New Simulation asks before replacing the simulation; Cancel keeps it.
        {
            // Control 2 of the inquiry cancels and control 1 confirms. A particle count still at 1
            // after the first answer shows that the old simulation was kept.
            zuvtest::IdleScript no({zuvtest::whenShown(kInquiry, [] { zuvtest::clickItem(kInquiry, 2); })});
            pick(0);
            EXPECT_TRUE(no.finished());
            EXPECT_EQ(mpGetStartingParticleCount(), 1);
            zuvtest::IdleScript yes({zuvtest::whenShown(kInquiry, [] { zuvtest::clickItem(kInquiry, 1); })});
            pick(0);
            EXPECT_TRUE(yes.finished());
            EXPECT_TRUE(mpModelDefined);
            // The replacement starts without particles, so one is added again; the saved file then
            // holds one, and both later reads expect it.
            EXPECT_EQ(mpGetStartingParticleCount(), 0);
            const double zero = 0.0;
            mpiAddStartingParticle(2, 3, 1, 0.5, 0.5, 0.5, 1, &zero);
        }

        // A name with a blank is refused with the focus on its edit; Cancel
        // gives every name back.
        const std::string mainBefore = mpFileData->mainFile;
        {
            zuvtest::MessageLog log;
            int focus = -1;
            // Both steps wait for the same dialog. The refused OK leaves it open, so the second
            // step can read the focus and then cancel.
            zuvtest::IdleScript script({zuvtest::whenShown(kSave,
                                                           [] {
                                                               zuvtest::typeInto(kSave, 12, "my main.mdf");
                                                               zuvtest::clickItem(kSave, 1);
                                                           }),
                                        zuvtest::whenShown(kSave, [&] {
                                            // The focus has to be read inside the step, since the
                                            // dialog is gone once pick returns.
                                            focus = tkGetFocusControl(kSave);
                                            zuvtest::clickItem(kSave, 2);
                                        })});
            pick(2);
            EXPECT_TRUE(script.finished());
            EXPECT_EQ(log.texts(), std::vector<std::string>{
                                       "Check main file name. File names may not contain blanks, commas or quotes."});
            EXPECT_EQ(focus, 12);
            EXPECT_EQ(mpFileData->mainFile, mainBefore);
        }

        // Both prefixes applied, the files saved.
        std::string budget, name, pathShown;
        // Held by pointer so that reset() can end this log before the later steps open their own
        // dialogs and a second log.
        auto log = std::make_unique<zuvtest::MessageLog>();
        zuvtest::IdleScript save({zuvtest::whenShown(kSave,
                                                     [&] {
                                                         // Each prefix is typed first and then applied by its
                                                         // own button, 7 with 8 and 73 with 72. The next step
                                                         // reads the names that result.
                                                         zuvtest::typeInto(kSave, 7, "run1");
                                                         zuvtest::clickItem(kSave, 8);
                                                         zuvtest::typeInto(kSave, 73, "run1");
                                                         zuvtest::clickItem(kSave, 72);
                                                     }),
                                  zuvtest::whenShown(kSave, [&] {
                                      budget = editText(kSave, 44);
                                      name = editText(kSave, 10);
                                      pathShown = zuvtest::text(zuvtest::dialogItem(kSave, 5));
                                      zuvtest::savePng(GetParent(zuvtest::dialogItem(kSave, 1)),
                                                       "modpath-save-simulation");
                                      zuvtest::clickItem(kSave, 1);
                                  })});
        pick(2);
        ASSERT_TRUE(save.finished());
        // The streamed front() is evaluated only when the expectation fails, that is when there is
        // at least one message, so it never runs on an empty list.
        EXPECT_TRUE(log->texts().empty()) << log->texts().front();
        log.reset();
        EXPECT_EQ(budget, "run150.ccf");
        EXPECT_EQ(name, "run1.nam");
        EXPECT_NE(pathShown.find("run1.rsp"), std::string::npos) << pathShown;
        EXPECT_STREQ(mpFileData->budgetFile, "run150.ccf");
        // flowModel had named this file site.wel, so the prefix replaces the stem and keeps the
        // extension, in the flow model's data as well as in the dialog.
        EXPECT_EQ(mfWell->welFile, "run1.wel");
        EXPECT_EQ(mfOutput->headFile, "run1.hed");
        for (const char* file : {"run1.rsp", "run1.nam", "run1.mdf", "run1.loc", "run1.wel"})
            EXPECT_TRUE(std::filesystem::exists(dir_.file(file))) << file;
        const std::string nameFile = slurp(dir_.file("run1.nam"));
        EXPECT_NE(nameFile.find("budget 50 run150.ccf\n"), std::string::npos) << nameFile;
        EXPECT_NE(slurp(dir_.file("run1.rsp")).find("@ MODPATH response file built by ZUV 2.1\n"), std::string::npos);

        // Delete Simulation asks first.
        zuvtest::IdleScript remove({zuvtest::whenShown(kInquiry, [] { zuvtest::clickItem(kInquiry, 1); })});
        pick(3);
        EXPECT_TRUE(remove.finished());
        EXPECT_FALSE(mpModelDefined);
        // Deleting also clears the remembered response file name, so the name compared after the
        // read must come from that read.
        EXPECT_STREQ(mpResponseFileName, "");

        // Read Simulation... of the saved response file.
        std::string title;
        zuvtest::IdleScript open({filestest::answerFileDialog(dir_.file("run1.rsp"), &title)});
        pick(1);
        EXPECT_TRUE(open.finished());
        EXPECT_EQ(title, "Enter a MODPATH Response File");
        ASSERT_TRUE(mpModelDefined);
        EXPECT_EQ(mpGetStartingParticleCount(), 1);
        EXPECT_STREQ(mpFileData->nameFile, "run1.nam");
        EXPECT_STREQ(mpResponseFileName, dir_.file("run1.rsp").c_str());

        // File > Open... knows a response file by its first word.
        mpDeleteModel();
        zuvtest::MessageLog quiet;
        zuvtest::IdleScript fileOpen({filestest::answerFileDialog(dir_.file("run1.rsp"))});
        BYTE quit = 0;
        // Popup 0 is the File menu here, not the MODPATH one. The simulation was deleted just
        // before, so a defined model afterwards can only come from this open.
        gsiDo3DGridMenu(&quit, 0, 2);
        EXPECT_TRUE(fileOpen.finished());
        ASSERT_TRUE(mpModelDefined) << ::testing::PrintToString(quiet.texts());
        EXPECT_EQ(mpGetStartingParticleCount(), 1);
        EXPECT_TRUE(quiet.texts().empty()) << ::testing::PrintToString(quiet.texts());
    });
}

TEST_F(ModpathMenuTest, ThePublishedSampleReadsThroughTheMenu) {
    ZUV_REQUIRE_TEST_DATA("modpath-3.2/data/path-t1.rsp");
    inProgram([&] {
        const std::vector<std::string> messages = readPublishedSample();
        // Stops before the options are read through their pointer when the read has failed, and
        // prints the messages that explain why.
        ASSERT_TRUE(mpModelDefined) << ::testing::PrintToString(messages);
        EXPECT_EQ(mpGetStartingParticleCount(), 2);
        EXPECT_EQ(mpGeneralOptions->refTime, 182865.0);
        EXPECT_EQ(std::string(mpDirectory), (dir_.path() / "data").string() + "/");
    });
}

TEST_F(ModpathMenuTest, UnitDialogsEditTheUnitsAndCancelRestoresThem) {
    inProgram([&] {
        flowModel();
        // Endpoint mode of a transient model: time data, pathline and time
        // series rows are greyed.
        bool timeRow = true, budgetRow = false, pathRow = true;
        // The three flags start at the opposite of what is expected, so a script that never
        // reaches this step can't pass the checks by chance.
        zuvtest::IdleScript edit({zuvtest::whenShown(kModpathUnits, [&] {
            timeRow = IsWindowEnabled(zuvtest::dialogItem(kModpathUnits, 16));
            budgetRow = IsWindowEnabled(zuvtest::dialogItem(kModpathUnits, 18));
            pathRow = IsWindowEnabled(zuvtest::dialogItem(kModpathUnits, 22));
            zuvtest::savePng(GetParent(zuvtest::dialogItem(kModpathUnits, 1)), "modpath-file-units");
            zuvtest::typeInto(kModpathUnits, 12, "33");
            zuvtest::clickItem(kModpathUnits, 1);
        })});
        mpiModpathUnitsDialog();
        EXPECT_TRUE(edit.finished());
        EXPECT_FALSE(timeRow);
        EXPECT_TRUE(budgetRow);
        EXPECT_FALSE(pathRow);
        EXPECT_EQ(mpFileData->mainUnit, 33);

        bool riverRow = true;
        zuvtest::IdleScript cancel({zuvtest::whenShown(kModflowUnits, [&] {
            riverRow = IsWindowEnabled(zuvtest::dialogItem(kModflowUnits, 14));
            zuvtest::savePng(GetParent(zuvtest::dialogItem(kModflowUnits, 1)), "modflow-file-units");
            // OK isn't pressed this time: 44 and 55 are typed, and the stored units 12 and 50 must
            // survive the Cancel.
            zuvtest::typeInto(kModflowUnits, 12, "44");
            zuvtest::typeInto(kModflowUnits, 26, "55");
            zuvtest::clickItem(kModflowUnits, 2);
        })});
        mpiModflowUnitsDialog();
        EXPECT_TRUE(cancel.finished());
        // flowModel gives units to output control and the well package and sets none for rivers,
        // so this row is greyed.
        EXPECT_FALSE(riverRow);
        EXPECT_EQ(mfBasic->iunit[mfIunitSlots.wel1], 12);
        EXPECT_EQ(mfBCF->cbcUnit, 50);
    });
}

}  // namespace
}  // namespace modpath_menu_test
