// The MT3D/RT3D menu of the 3D grid module in the program's own loop: its
// state, Delete Simulation, the Save Simulation dialog, and a model saved,
// read back through Read Simulation and File > Open..., and saved again.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "../../../files/file_dialog_step.h"
#include "../files/package_files_fixture.h"
#include "app/shell.h"
#include "ui/common/shell_services.h"
#include "data/datasets/material.h"
#include "work/models/check/check_options.h"
#include "ui/models/mt3d/dialogs/save_simulation.h"
#include "work/models/mt3d/files/super_file.h"
#include "ui/models/mt3d/mt3d_menu.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"
#include "support/own_materials.h"

namespace {

// Menu index and dialog numbers as the program uses them. In the save dialog the scripts below use
// item 1 for OK, 2 for Cancel, 3 for the picture button, 4 for applying the prefix and 5 for the
// prefix edit; items 6 to 14 are the file names.
constexpr int kMtMenu = 8, kSave = 168, kInquiry = 17;

// Calls the menu handler directly, as if the item had been chosen. The tests use item 0 to read, 1
// to save and 2 to delete a simulation. The quit flag is demanded by the handler and not looked at
// here.
void pick(int item) {
    BYTE quit = 0;
    gsiDo3DGridMenu(&quit, kMtMenu, item);
}

// Turns the array of switches into the ascending indices that are on, so that a test can compare
// the whole menu state with one short list.
std::vector<int> wished() {
    bool on[kMtMenuItemCount];
    mtiMenuWishes(on);
    std::vector<int> out;
    for (int i = 0; i < kMtMenuItemCount; ++i)
        if (on[i]) out.push_back(i);
    return out;
}

std::string slurp(const std::filesystem::path& p) { return zuvtest::readWholeFile(p.string()); }

// Besides the model, these tests overwrite the save folder and the flow file name, which are
// global character arrays. Both are copied at set-up and written back at tear-down, so one test's
// scratch folder does not leak into the next.
class Mt3dMenuTest : public pkgtest::PackageFileTest {
protected:
    std::optional<zuvtest::OwnMaterials> materials_;  // the test's own, the one found put back
    void SetUp() override {
        PackageFileTest::SetUp();
        materials_.emplace();
        savedDirectory_ = mtSaveDirectory;
        savedHff_ = hffFile;
    }
    void TearDown() override {
        std::snprintf(mtSaveDirectory, sizeof mtSaveDirectory, "%s", savedDirectory_.c_str());
        std::snprintf(hffFile, sizeof hffFile, "%s", savedHff_.c_str());
        mtSuperFileName.clear();
        // The wishes test sets the checker kind, which would otherwise carry over to later tests.
        modelCheckerKind = mckNone;
        PackageFileTest::TearDown();
        // Comes after the base tear-down for the sake of the material pointers held by the cells.
        materials_.reset();
    }
    // The frame with the 3D grid module's menus.
    template <typename Body>
    void inProgram(Body body) {
        // The body runs inside the frame with the module's menus loaded and the view matrices
        // allocated. An ASSERT that fails in the body returns from the body alone, so the matrices
        // are still freed.
        zuvtest::runWithFrame([&] {
            currentMenuIndex = 7;
            gsLoadModuleMenu(7);
            vwAllocViewMatrices();
            vwBuildViewMatrix();
            body();
            vwFreeViewMatrices();
        });
    }
    // An MT3D model with every package on, two species and one period.
    void fullModel() {
        model(2, 2, 0, 1);
        // The switches come first, because the next call creates the packages that they name.
        mtTrnop.advection = mtTrnop.dispersion = mtTrnop.sourceSink = mtTrnop.reaction = 1;
        mtInitializeTrnopPackages();
        mtBasic->fileName = "site.btn";
        std::snprintf(hffFile, sizeof hffFile, "%s", "site.hff");
        std::uint8_t created = 0;
        Material* two = mlGetMaterialById(2, &created);
        two->properties.porosity = 0.3;
        two->properties.usePorosity = 1;
        // Two layers of 3 x 2 make 12 cells. One shared material makes the super file carry a DMAT
        // card, which the save test looks for.
        for (int n = 0; n < 12; ++n) gd3DGrid.cells[n]->material = two;
    }
    std::string savedDirectory_, savedHff_;
};

TEST_F(Mt3dMenuTest, WishesFollowTheModelItsPackagesAndTheSelection) {
    // Without a model three items remain. A model with dispersion brings in more of them, among
    // them 1 and 2 for saving and deleting.
    EXPECT_EQ(wished(), (std::vector<int>{0, 4, 12}));
    model(2);
    mtTrnop.dispersion = 1;
    EXPECT_EQ(wished(), (std::vector<int>{0, 1, 2, 3, 4, 6, 10, 12, 14}));
    gd3DGrid.cells[0]->selected = 1;
    // Selecting a single cell adds item 9 and changes nothing else.
    EXPECT_EQ(wished(), (std::vector<int>{0, 1, 2, 3, 4, 6, 9, 10, 12, 14}));
    mtTrnop.sourceSink = mtTrnop.advection = mtTrnop.reaction = 1;
    modelCheckerKind = mckMt3d;
    // The further packages and the running checker add 7, 8, 13, 15 and 16. Item 3, which opens
    // the checker, drops out.
    EXPECT_EQ(wished(), (std::vector<int>{0, 1, 2, 4, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16}));
    gd3DGrid.cells[0]->selected = 0;
}

TEST_F(Mt3dMenuTest, TheMenuNamesTheRunItemAndGreysWhatIsNotBuilt) {
    inProgram([&] {
        mtUpdateMenu();
        EXPECT_EQ(gsMenuItemText(kMtMenu, 4), "R&un MT3D...");
        EXPECT_TRUE(gsMenuItemEnabled(kMtMenu, 0));
        EXPECT_FALSE(gsMenuItemEnabled(kMtMenu, 1));
        model(2);
        mtModelKind = 1;
        // The menu does not follow the globals by itself. It takes up the new model and the RT3D
        // name of the run item when it is updated again.
        mtUpdateMenu();
        EXPECT_EQ(gsMenuItemText(kMtMenu, 4), "R&un RT3D...");
        EXPECT_TRUE(gsMenuItemEnabled(kMtMenu, 1));
        EXPECT_TRUE(gsMenuItemEnabled(kMtMenu, 2));
        // Check Simulation opens the checker window; Run starts the program.
        EXPECT_TRUE(gsMenuItemEnabled(kMtMenu, 3));
        EXPECT_TRUE(gsMenuItemEnabled(kMtMenu, 4));
    });
}

TEST_F(Mt3dMenuTest, DeleteSimulationAsksFirst) {
    inProgram([&] {
        model(2);
        mtSuperFileName = "x.mts";
        {
            // While the log is in place the question is recorded and no dialog appears. It does
            // not count as a yes, so the model must survive.
            zuvtest::MessageLog log;
            pick(2);
            EXPECT_EQ(log.texts(), std::vector<std::string>{"Delete all current MT3D data?"});
        }
        EXPECT_NE(mtBasic, nullptr);
        // The script has to exist before the menu call, because that call does not return until
        // the question is answered.
        zuvtest::IdleScript confirm({zuvtest::whenShown(kInquiry, [] { zuvtest::clickItem(kInquiry, 1); })});
        // Without a presenter the question opens as a real dialog that the script can click. The
        // previous presenter is put back right after the call.
        const GnMessagePresenter recorder = gnSetMessagePresenter(nullptr);
        pick(2);
        gnSetMessagePresenter(recorder);
        EXPECT_TRUE(confirm.finished());
        EXPECT_EQ(mtBasic, nullptr);
        EXPECT_EQ(mtModelExists, 0);
        EXPECT_TRUE(mtSuperFileName.empty());
    });
}

TEST_F(Mt3dMenuTest, EachEmptyNameIsRefusedWithTheFocusOnItsEdit) {
    // Pairs the number of each file name edit with the message for leaving it empty. The same
    // number is expected to have the focus afterwards.
    const struct {
        int edit;
        const char* message;
    } cases[] = {
        {11, "Check flow solution file name."},      {6, "Check basic transport file name."},
        {7, "Check advection file name."},           {8, "Check dispersion file name."},
        {9, "Check source/sink mixing file name."},  {10, "Check chemical reaction file name."},
        {12, "Check standard output file name."},    {13, "Check output concentrations file name."},
        {14, "Check output mass balance file name."},
    };
    inProgram([&] {
        fullModel();
        std::snprintf(mtSaveDirectory, sizeof mtSaveDirectory, "%s", path("").c_str());
        for (const auto& c : cases) {
            int focus = -1;
            zuvtest::MessageLog log;
            // The first step empties one edit and presses OK. The refusal keeps the dialog open,
            // so the second step finds it again, notes the focus and cancels. Since Cancel
            // discards the emptied name, the next pass starts with the names filled in again.
            zuvtest::IdleScript script({zuvtest::whenShown(kSave,
                                                           [&] {
                                                               zuvtest::typeInto(kSave, c.edit, "");
                                                               zuvtest::clickItem(kSave, 1);
                                                           }),
                                        zuvtest::whenShown(kSave, [&] {
                                            focus = tkGetFocusControl(kSave);
                                            zuvtest::clickItem(kSave, 2);
                                        })});
            mtWriteModel();
            EXPECT_EQ(log.texts(), std::vector<std::string>{c.message});
            EXPECT_EQ(focus, c.edit) << c.message;
        }
        // None of the nine refusals may have written anything.
        EXPECT_FALSE(std::filesystem::exists(path("site.mts")));
    });
}

TEST_F(Mt3dMenuTest, CancelAfterUpdateKeepsEveryNameAndAPrefixNotAppliedIsAskedAbout) {
    inProgram([&] {
        fullModel();
        // Differs from the "site" of the other names, so the check below would notice if the
        // prefix edit had reached the model.
        mtOutput->concentrationPrefix = "conc";
        const std::string folder = path("");
        std::snprintf(mtSaveDirectory, sizeof mtSaveDirectory, "%s", folder.c_str());
        // Copied before the dialog opens, so that the names found afterwards can be compared with
        // them.
        const std::string adv = mtAdvection->fileName, out = mtOutput->outputFile, mas = mtOutput->massBalanceFile;
        // Item 4 spreads the new prefix over the edits of the dialog. The model takes the names
        // over on OK, so Cancel has to leave all of them as they were, the flow file name
        // included.
        zuvtest::IdleScript cancel({zuvtest::whenShown(kSave, [] {
            zuvtest::typeInto(kSave, 5, "renamed");
            zuvtest::clickItem(kSave, 4);
            zuvtest::clickItem(kSave, 2);
        })});
        mtWriteModel();
        EXPECT_TRUE(cancel.finished());
        EXPECT_EQ(mtBasic->fileName, "site.btn");
        EXPECT_EQ(mtAdvection->fileName, adv);
        EXPECT_EQ(mtOutput->outputFile, out);
        EXPECT_EQ(mtOutput->massBalanceFile, mas);
        EXPECT_EQ(mtOutput->concentrationPrefix, "conc");
        EXPECT_STREQ(hffFile, "site.hff");

        // A prefix typed but not applied: Cancel in the question goes back.
        {
            zuvtest::MessageLog log;
            // The log answers the question as Cancel, which returns to the dialog. The second step
            // is needed to close it, since mtWriteModel would otherwise go on waiting.
            zuvtest::IdleScript back({zuvtest::whenShown(kSave,
                                                         [] {
                                                             zuvtest::typeInto(kSave, 5, "other");
                                                             zuvtest::clickItem(kSave, 1);
                                                         }),
                                      zuvtest::whenShown(kSave, [] { zuvtest::clickItem(kSave, 2); })});
            mtWriteModel();
            ASSERT_EQ(log.texts().size(), 1u);
            // Searching backwards from position 0 can match at the start alone, so this tests how
            // the message begins.
            EXPECT_EQ(log.texts()[0].rfind("The filenames have not been updated", 0), 0u);
            EXPECT_FALSE(std::filesystem::exists(folder + "site.mts"));
        }
        // OK saves under the old names.
        zuvtest::IdleScript keep({zuvtest::whenShown(kSave, [] {
                                      zuvtest::typeInto(kSave, 5, "other");
                                      zuvtest::clickItem(kSave, 1);
                                  }),
                                  zuvtest::whenShown(kInquiry, [] { zuvtest::clickItem(kInquiry, 1); })});
        // This time the question must be a real dialog, so that the script can answer it with OK.
        const GnMessagePresenter recorder = gnSetMessagePresenter(nullptr);
        mtWriteModel();
        gnSetMessagePresenter(recorder);
        EXPECT_TRUE(std::filesystem::exists(folder + "site.mts"));
        EXPECT_TRUE(std::filesystem::exists(folder + "site.btn"));
        EXPECT_FALSE(std::filesystem::exists(folder + "other.btn"));
    });
}

TEST_F(Mt3dMenuTest, ThePictureButtonChoosesTheSuperFileFolderAndName) {
    inProgram([&] {
        fullModel();
        // A folder other than the current save folder, so that the files can only get there
        // through the file dialog.
        const std::filesystem::path elsewhere = dir_.path() / "elsewhere";
        std::filesystem::create_directories(elsewhere);
        std::snprintf(mtSaveDirectory, sizeof mtSaveDirectory, "%s", path("").c_str());
        std::string prefix;
        // Four steps in the order the program asks for them: the picture button, the file dialog,
        // reading the prefix and pressing OK, and the question raised because that prefix was not
        // applied.
        zuvtest::IdleScript script({zuvtest::whenShown(kSave, [] { zuvtest::clickItem(kSave, 3); }),
                                    filestest::answerFileDialog((elsewhere / "pick.v2.mts").string()),
                                    zuvtest::whenShown(kSave,
                                                       [&] {
                                                           char text[64] = {};
                                                           tkGetString(kSave, 5, text, sizeof text);
                                                           prefix = text;
                                                           zuvtest::clickItem(kSave, 1);
                                                       }),
                                    zuvtest::whenShown(kInquiry, [] { zuvtest::clickItem(kInquiry, 1); })});
        const GnMessagePresenter recorder = gnSetMessagePresenter(nullptr);
        mtWriteModel();
        gnSetMessagePresenter(recorder);
        EXPECT_TRUE(script.finished());
        // The prefix ends at the first dot of the chosen name, so "pick.v2.mts" gives "pick",
        // while the super file keeps its full name.
        EXPECT_EQ(prefix, "pick");
        // The prefix was not applied: the package files keep their names.
        EXPECT_TRUE(std::filesystem::exists(elsewhere / "pick.v2.mts"));
        EXPECT_TRUE(std::filesystem::exists(elsewhere / "site.btn"));
        // The chosen folder becomes the save folder, stored with a closing slash.
        EXPECT_EQ(std::string(mtSaveDirectory), elsewhere.string() + "/");
    });
}

TEST_F(Mt3dMenuTest, ASavedModelReadBackSavesTheSameFiles) {
    inProgram([&] {
        fullModel();
        // Switches two output options on, so that the comparison of the files also covers values
        // set by hand.
        mtOutput->savucn = 1;
        mtOutput->chkmas = 1;
        const std::filesystem::path a = dir_.path() / "A", b = dir_.path() / "B";
        std::filesystem::create_directories(a);
        std::filesystem::create_directories(b);
        std::snprintf(mtSaveDirectory, sizeof mtSaveDirectory, "%s/", a.c_str());
        // Stays in place for the whole test. The last check requires that none of the saves and
        // reads left a message.
        zuvtest::MessageLog log;
        // After item 4 the dialog stays open with the new names applied. OK in the second step
        // therefore saves without the question about a prefix.
        zuvtest::IdleScript save({zuvtest::whenShown(kSave,
                                                     [] {
                                                         zuvtest::typeInto(kSave, 5, "site");
                                                         zuvtest::clickItem(kSave, 4);
                                                     }),
                                  zuvtest::whenShown(kSave, [] {
                                      // The picture is of the whole dialog, reached as the parent
                                      // window of its OK button.
                                      zuvtest::savePng(GetParent(zuvtest::dialogItem(kSave, 1)), "mt3d-save-simulation");
                                      zuvtest::clickItem(kSave, 1);
                                  })});
        pick(1);
        ASSERT_TRUE(save.finished());
        ASSERT_TRUE(std::filesystem::exists(a / "site.mts")) << ::testing::PrintToString(log.texts());
        const std::string super = slurp(a / "site.mts");
        // Fixes the order of the package cards at the start of the file. The text stops after "CHK
        // " because its value is not part of this check.
        EXPECT_EQ(super.rfind("MT3DSUP\nBTN \"site.btn\"\nFLO \"site.hff\"\nADV \"site.adv\"\nDSP \"site.dsp\"\n"
                              "SSM \"site.ssm\"\nRCT \"site.rct\"\nCHK ",
                              0),
                  0u)
            << super;
        EXPECT_NE(super.find("DMAT 2\nMTE 2 0 0\nMTHK 2 0 0\nMPOR 2 1 0.3\nMLD 2 0 0\n"), std::string::npos);

        // Read Simulation... in a program without the model.
        mtDeleteModel();
        // Species, switches and the model flag are reset by hand as well, so that what is found
        // after the read comes from the files and is not left over.
        mtRenewSpeciesList();
        mtTrnop = TransportPackageFlags();
        mtModelExists = 0;
        std::string title;
        zuvtest::IdleScript open({filestest::answerFileDialog((a / "site.mts").string(), &title)});
        pick(0);
        EXPECT_TRUE(open.finished());
        EXPECT_EQ(title, "Enter a MT3D Super File");
        ASSERT_NE(mtBasic, nullptr) << ::testing::PrintToString(log.texts());
        EXPECT_EQ(mtSpecies->count, 2);
        EXPECT_NE(mtAdvection, nullptr);
        EXPECT_NE(mtChemical, nullptr);

        // Saves again by pressing OK at once, so the names have to come from the files just read.
        // Every file of folder A must then exist in the new folder with the same bytes. The
        // comparison starts from A, so an additional file in the target would not be noticed.
        auto saveInto = [&](const std::filesystem::path& folder) {
            std::snprintf(mtSaveDirectory, sizeof mtSaveDirectory, "%s/", folder.c_str());
            zuvtest::IdleScript again({zuvtest::whenShown(kSave, [] { zuvtest::clickItem(kSave, 1); })});
            pick(1);
            EXPECT_TRUE(again.finished());
            for (const auto& entry : std::filesystem::directory_iterator(a)) {
                const auto name = entry.path().filename();
                ASSERT_TRUE(std::filesystem::exists(folder / name)) << name;
                EXPECT_EQ(slurp(folder / name), slurp(entry.path())) << name;
            }
        };
        saveInto(b);

        // File > Open... knows the super file by its first card.
        mtDeleteModel();
        mtRenewSpeciesList();
        mtModelExists = 0;
        zuvtest::IdleScript fileOpen({filestest::answerFileDialog((a / "site.mts").string())});
        BYTE quit = 0;
        // Goes through the general open item in menu 0, which is not told what kind of file it
        // gets.
        gsiDo3DGridMenu(&quit, 0, 2);
        EXPECT_TRUE(fileOpen.finished());
        ASSERT_NE(mtBasic, nullptr) << ::testing::PrintToString(log.texts());
        const std::filesystem::path c = dir_.path() / "C";
        std::filesystem::create_directories(c);
        saveInto(c);

        // zuv -f with a name relative to another working directory: the
        // package files are found beside the super file.
        mtDeleteModel();
        mtRenewSpeciesList();
        mtModelExists = 0;
        const std::filesystem::path elsewhere = dir_.path() / "elsewhere", d = dir_.path() / "D";
        std::filesystem::create_directories(elsewhere);
        std::filesystem::create_directories(d);
        // The working directory belongs to the whole process, so it is kept here and restored
        // straight after the startup files are opened, before a check can leave the body.
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::current_path(elsewhere);
        // Relative to "elsewhere", where no package file lies. Opening "site.btn" from the working
        // directory would fail, so the read succeeds only if the names are looked up in folder A.
        startupFiles = {"../A/site.mts"};
        gsOpenStartupFiles();
        std::filesystem::current_path(before);
        ASSERT_NE(mtBasic, nullptr) << ::testing::PrintToString(log.texts());
        EXPECT_NE(mtSourceSink, nullptr);
        saveInto(d);
        EXPECT_TRUE(log.texts().empty()) << ::testing::PrintToString(log.texts());
    });
}

TEST_F(Mt3dMenuTest, AnRt3dModelReadBackSavesTheSameFiles) {
    inProgram([&] {
        mtModelKind = 1;
        // The species and parameters added next are those of reaction type 6, so the type is set
        // first.
        mtRT3DReactionType = 6;
        mtAddDefaultSpecies(6);
        mtAddDefaultParameters(6);
        // Both the common switch and the flag of each parameter are set, so the reaction file has
        // values by cell to carry.
        mtAllParametersVariable = 1;
        for (ReactionParameter* p = mtParameters->head; p; p = p->next) p->spatiallyVariable = 1;
        // Boundaries 0, 1 and 3 give thicknesses 1 and 2. They differ, which brings out the LAYER
        // 1 form in the super file.
        makeGrid(lines(3), lines(2), {0, 1, 3});
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        // The model is put together by hand in the order it needs: the grid, then room for its
        // cells, then the basic and output packages and one stress period, and last the packages
        // named by the switches.
        ASSERT_TRUE(mtInitializeCellData(ni * nj * nk));
        ASSERT_TRUE(mtInitializeBasic());
        ASSERT_TRUE(mtInitializeOutput());
        mfInsertSP(nullptr, 10.0, 1, 1.0, 0.0, 100, 3);
        mtTrnop.reaction = mtTrnop.dispersion = 1;
        mtInitializeTrnopPackages();
        ASSERT_NE(mtrtChemical, nullptr);
        mtBasic->fileName = "bio.btn";
        mtOutput->concentrationExtension = "ucn";
        std::snprintf(hffFile, sizeof hffFile, "%s", "bio.hff");
        std::uint8_t created = 0;
        Material* one = mlGetMaterialById(1, &created);
        Material* five = mlGetMaterialById(5, &created);
        // Alternating materials rule out the single DMAT card, so the writer has to list one id
        // per cell, beginning with 1 and 5.
        for (int n = 0; n < ni * nj * nk; ++n) gd3DGrid.cells[n]->material = n % 2 ? five : one;

        const std::filesystem::path a = dir_.path() / "A", b = dir_.path() / "B";
        std::filesystem::create_directories(a);
        std::filesystem::create_directories(b);
        zuvtest::MessageLog log;
        // Applies the prefix "bio" on both saves, so the names agree whatever the read left in the
        // dialog.
        auto saveInto = [&](const std::filesystem::path& folder) {
            std::snprintf(mtSaveDirectory, sizeof mtSaveDirectory, "%s/", folder.c_str());
            zuvtest::IdleScript save({zuvtest::whenShown(kSave,
                                                         [] {
                                                             zuvtest::typeInto(kSave, 5, "bio");
                                                             zuvtest::clickItem(kSave, 4);
                                                         }),
                                      zuvtest::whenShown(kSave, [] { zuvtest::clickItem(kSave, 1); })});
            pick(1);
            EXPECT_TRUE(save.finished());
        };
        saveInto(a);
        const std::string super = slurp(a / "bio.rts");
        // No ADV or SSM card, as those switches are off. RCT follows DSP directly.
        EXPECT_EQ(super.rfind("RT3DSUP\nBTN \"bio.btn\"\nFLO \"bio.hff\"\nDSP \"bio.dsp\"\nRCT \"bio.rct\"\n", 0), 0u)
            << super;
        EXPECT_NE(super.find("CON \"bio.ucn\"\nDSS \"bio.dss\"\n"), std::string::npos) << super;
        EXPECT_NE(super.find("LAYER   1\n      1.0000       2.0000 \nMAT\n 1\n 5\n"), std::string::npos) << super;

        // Noted before the model and both lists are cleared, to compare with what the read brings
        // back.
        const int species = mtSpecies->count, parameters = mtParameters->count;
        mtDeleteModel();
        mtRenewSpeciesList();
        mtRenewParameterList();
        mtTrnop = TransportPackageFlags();
        mtModelExists = 0;
        // Set again before the read; the check below requires it to be still 1 once the RT3DSUP
        // card has been handled.
        mtModelKind = 1;
        zuvtest::IdleScript open({filestest::answerFileDialog((a / "bio.rts").string())});
        pick(0);
        EXPECT_TRUE(open.finished());
        ASSERT_NE(mtBasic, nullptr) << ::testing::PrintToString(log.texts());
        EXPECT_EQ(mtModelKind, 1);
        EXPECT_EQ(mtRT3DReactionType, 6);
        EXPECT_EQ(mtSpecies->count, species);
        EXPECT_EQ(mtParameters->count, parameters);
        EXPECT_EQ(gd3DGrid.cells[1]->material->id, 5);
        saveInto(b);
        for (const auto& entry : std::filesystem::directory_iterator(a)) {
            const auto name = entry.path().filename();
            ASSERT_TRUE(std::filesystem::exists(b / name)) << name;
            // Byte equality covers what the few checks above leave out, such as the parameter
            // values held by the cells.
            EXPECT_EQ(slurp(b / name), slurp(entry.path())) << name;
        }
        EXPECT_TRUE(log.texts().empty()) << ::testing::PrintToString(log.texts());
    });
}

}  // namespace
