// MODFLOW > Save through the save dialog, and the popup's Read, Save and
// Delete, driven headless on a published simulation read from its super
// file.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../files/package_files_fixture.h"
#include "../files/super_file_globals.h"
#include "../../../files/file_dialog_step.h"
#include "app/shell.h"
#include "work/models/modflow/files/super_file.h"
#include "ui/models/modflow/ui/modflow_menu.h"
#include "data/models/modpath/modpath_data.h"
#include "data/models/mt3d/mt3d_data.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "render/view/view.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"
#include "support/test_data.h"

namespace fs = std::filesystem;
using zuvtest::clickItem;
using zuvtest::whenShown;

namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

const std::string kData = zuvtest::testData("modflow-data/mf88/");
constexpr int kSave = 142;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool enabled(int id) { return IsWindowEnabled(zuvtest::dialogItem(kSave, id)); }
std::string fieldText(int id) { return zuvtest::text(zuvtest::dialogItem(kSave, id)); }

}  // namespace

class SaveDialog : public PackageFiles {
protected:
    void SetUp() override {
        PackageFiles::SetUp();
        ASSERT_TRUE(vwAllocViewMatrices());
    }
    void TearDown() override {
        mpDeleteModel();
        vwFreeViewMatrices();
        PackageFiles::TearDown();
    }
    // The bcf2ss simulation copied to the scratch with a super file; its path.
    std::string example() {
        const fs::path to = dir.path() / "in";
        fs::create_directories(to);
        for (const char* n : {"bcf2ss.bas", "bcf2ss.bcf", "bcf2ss.oc", "bcf2ss.pcg", "bcf2ss.wel", "bcf2ss.riv",
                              "bcf2ss.rch"})
            fs::copy_file(kData + n, to / n, fs::copy_options::overwrite_existing);
        std::ofstream(to / "bcf2ss.mfs", std::ios::binary)
            << "MODSUP\nBAS1 5 bcf2ss.bas\nBCF3 11 bcf2ss.bcf\nWEL1 12 bcf2ss.wel\nRIV1 14 bcf2ss.riv\n"
               "RCH1 18 bcf2ss.rch\nPCG2 19 bcf2ss.pcg\nOUT1 20 bcf2ss.oc\n";
        return (to / "bcf2ss.mfs").string();
    }
    std::string folder(const std::string& name) {
        const fs::path p = dir.path() / name;
        fs::create_directories(p);
        return p.string() + "/";
    }
    // Reads run in the toolkit: their end frames the view in the graphics window.
    static bool read(const std::string& path) {
        bool ok = false;
        zuvtest::runInToolkit([&] { ok = mfReadModelWithFilename(path.c_str()); });
        return ok;
    }
    SuperFileGlobals globals_;
};

TEST_F(SaveDialog, UpdateAndSaveWritesTheSimulationThatReadsBackTheSame) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/bcf2ss.bas");
    ASSERT_TRUE(read(example()));
    const std::string out = folder("one");
    ASSERT_TRUE(mfiSetModflowDirectory(out));
    saveHff = 1;
    ASSERT_TRUE(mpInitializeModel());
    mpModelDefined = 1;
    std::string shownPrefix, shownBas;
    bool drawdownOn = true, budgetOn = false, hffOn = false;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kSave, [&] {
            shownPrefix = fieldText(7);
            shownBas = fieldText(10);
            drawdownOn = enabled(40);
            budgetOn = enabled(44);
            hffOn = enabled(69);
            const std::string png = zuvtest::savePng(tkGetWindowHandle(kSave), "modflow_save_dialog");
            (void)png;
            zuvtest::typeInto(kSave, 7, "run");
            clickItem(kSave, 8);
        }),
                                    whenShown(kSave, [] { clickItem(kSave, 1); })});
        mfWriteModel();
    });
    EXPECT_EQ(shownPrefix, "bcf2ss");
    EXPECT_EQ(shownBas, "bcf2ss.bas");
    EXPECT_FALSE(drawdownOn);  // no starting heads kept
    EXPECT_TRUE(budgetOn);
    EXPECT_TRUE(hffOn);
    for (const char* n : {"run.mfs", "run.bas", "run.bcf", "run.oc", "run.pcg", "run.wel", "run.riv", "run.rch"})
        EXPECT_TRUE(fs::exists(out + n)) << n;
    EXPECT_EQ(mfBasic->basFile, "run.bas");
    EXPECT_EQ(mfOutput->headFile, "run.hed");
    EXPECT_EQ(modflowSuperFileName, out + "run.mfs");
    EXPECT_STREQ(mpFileData->budgetFile, ("run" + std::to_string(mfBCF->cbcUnit) + ".ccf").c_str());
    mpDeleteModel();
    const std::string super = readAll(out + "run.mfs");
    EXPECT_NE(super.find("MT3D  -29 \"run.hff\"\n"), std::string::npos) << super;
    // A fresh read of what was saved saves the same bytes again, the
    // package lists in their order.
    resetModel();
    ASSERT_TRUE(read(out + "run.mfs"));
    const std::string again = folder("two");
    ASSERT_TRUE(mfiSetModflowDirectory(again));
    ASSERT_TRUE(mfiWriteSimulation("run.mfs"));
    for (const char* n : {"run.mfs", "run.bas", "run.bcf", "run.oc", "run.pcg", "run.rch", "run.wel", "run.riv"})
        EXPECT_EQ(readAll(out + n), readAll(again + n)) << n;
}

TEST_F(SaveDialog, ChecksStopWithFocusAndCancelRestoresTheNames) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/bcf2ss.bas");
    ASSERT_TRUE(read(example()));
    const std::string out = folder("none");
    ASSERT_TRUE(mfiSetModflowDirectory(out));
    int focusAfterWell = -1;
    bool hffAfterUncheck = true;
    std::vector<std::string> messages;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({
            // An empty well name stops at its check with the focus there.
            whenShown(kSave, [&] {
                zuvtest::typeInto(kSave, 28, "");
                clickItem(kSave, 1);
            }),
            // A prefix typed but not applied asks; the log answers Cancel.
            whenShown(kSave, [&] {
                focusAfterWell = tkGetFocusControl(kSave);
                zuvtest::typeInto(kSave, 28, "w.wel");
                zuvtest::typeInto(kSave, 7, "other");
                clickItem(kSave, 1);
            }),
            whenShown(kSave, [&] { zuvtest::toggleCheck(kSave, 70); }),
            whenShown(kSave, [&] {
                hffAfterUncheck = enabled(69);
                zuvtest::typeInto(kSave, 10, "changed.bas");
                clickItem(kSave, 2);
            }),
        });
        mfWriteModel();
    });
    for (const auto& [k, t] : MessageLog::entries()) messages.push_back(t);
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Check well file name.");
    EXPECT_EQ(focusAfterWell, 28);
    EXPECT_EQ(messages[1].rfind("The filenames have not been updated", 0), 0u) << messages[1];
    EXPECT_FALSE(hffAfterUncheck);
    EXPECT_TRUE(fs::is_empty(out));
    // Cancel leaves the names as they were, and the budget prefix at the prefix.
    EXPECT_EQ(mfBasic->basFile, "bcf2ss.bas");
    EXPECT_EQ(mfWell->welFile, "bcf2ss.wel");
    EXPECT_EQ(mfOutput->cbcPrefix, "bcf2ss");
}

TEST_F(SaveDialog, PopupReadsDeletesAndSaves) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/bcf2ss.bas");
    const std::string super = example();
    const std::string out = folder("menu");
    ASSERT_TRUE(mfiSetModflowDirectory(out));
    modflowPresent = 0;
    zuvtest::runInToolkit([&] {
        {
            zuvtest::IdleScript script({filestest::answerFileDialog(super)});
            gsiDoModflowMenu(0);
        }
        ASSERT_NE(mfBasic, nullptr);
        EXPECT_EQ(mfBasic->isDefault, 0);
        // With a simulation the read asks first; the log answers Cancel.
        MessageLog::entries().clear();
        gsiDoModflowMenu(0);
        ASSERT_FALSE(MessageLog::entries().empty());
        EXPECT_EQ(MessageLog::entries().back().second, "This will delete all current MODFLOW data.");
        EXPECT_NE(mfBasic, nullptr);
        // Save through the dialog, into the simulation's folder (the one
        // the read came from).
        ASSERT_TRUE(mfiSetModflowDirectory(out));
        {
            zuvtest::IdleScript script({whenShown(kSave, [] { clickItem(kSave, 1); })});
            gsiDoModflowMenu(1);
        }
        EXPECT_TRUE(fs::exists(out + "bcf2ss.mfs"));
        // Delete asks; Cancel keeps, OK (in the program's own dialog) deletes.
        gsiDoModflowMenu(2);
        EXPECT_EQ(MessageLog::entries().back().second, "Delete all current MODFLOW data?");
        EXPECT_NE(mfBasic, nullptr);
        const GnMessagePresenter saved = gnSetMessagePresenter(nullptr);
        {
            zuvtest::IdleScript script({whenShown(17, [] { clickItem(17, 1); })});
            gsiDoModflowMenu(2);
        }
        gnSetMessagePresenter(saved);
        EXPECT_EQ(mfBasic, nullptr);
        EXPECT_EQ(modflowPresent, 0);
        EXPECT_TRUE(modflowSuperFileName.empty());
    });
    for (int item = 0; item < 28; ++item)
        EXPECT_EQ(gsCommandBuilt(7, 6, item),
                  item <= 4 || (item >= 6 && item <= 8) || item == 10 || item == 11 || (item >= 13 && item <= 15) ||
                      (item >= 16 && item <= 27) || item == 9)
            << item;
}
