// FEMWATER Save Simulation and Delete Simulation driven headless on a box
// mesh: the prefix and Update, Cancel, the refusal of an input a run would
// overwrite, the replace question answered No and then Replace.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "models/femwater/canals/canal_world.h"
#include "ui/models/femwater/femwater_menu.h"
#include "support/scratch.h"
#include "work/models/femwater/files/super_file.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"

namespace {

using zuvtest::clickItem;
using zuvtest::whenShown;

// These are resource numbers of the dialogs, passed to `whenShown` and `clickItem` to say which
// window a script step is about.
constexpr int kSave = 47, kMessage = 16, kInquiry = 17, kReplace = 11;
// The replace question: Replace is item 2, Cancel item 1.
constexpr int kReplaceButton = 2, kReplaceCancel = 1;
// The file name edits are numbered in the order of the file name indices, so the edit for name n
// is item kFirstEdit + n. That is why `enabled` and `editText` can work from the same index as
// `fwFileNames`.
constexpr int kPrefix = 5, kUpdate = 4, kFirstEdit = 10;

std::string slurp(const std::string& path) { return zuvtest::readWholeFile(path); }

// Takes the file name index, not the item number. The buffer starts zeroed, so a call that writes
// nothing gives an empty string.
std::string editText(int row) {
    char text[256] = {};
    tkGetString(kSave, kFirstEdit + row, text, sizeof text);
    return text;
}

bool enabled(int id) { return IsWindowEnabled(zuvtest::dialogItem(kSave, id)) != 0; }

class FemwaterSaveDialog : public CanalWorld {
protected:
    // The names, the super file path and the directory are globals, so each test starts by
    // resetting them. The folder must exist before it is set, and its trailing slash lets the
    // tests append a file name directly.
    void SetUp() override {
        CanalWorld::SetUp();
        fwResetFileNames();
        fwSuperFilePath.clear();
        folder_ = scratch_.file("save") + "/";
        std::filesystem::create_directories(folder_);
        ASSERT_TRUE(fwSetFemwaterDirectory(folder_));
    }
    // Puts globals back before the base class takes its world down, so that a transport run or a
    // hot start set by one test does not reach the next.
    void TearDown() override {
        FemwaterModel.simulationType = 0;
        FemwaterModel.hotStart = 0;
        fwResetFileNames();
        fwFemwaterDirectory[0] = '\0';
        fwSuperFilePath.clear();
        CanalWorld::TearDown();
    }
    std::string folder_;
};

TEST_F(FemwaterSaveDialog, PrefixUpdateAndSaveThenTheReplaceQuestion) {
    zuvtest::runWithFrame([&] {
        box(2, 2, 1);
        FemwaterModel.simulationType = 1;  // transport only, cold start
        FemwaterModel.hotStart = 0;
        // Without a presenter the replace question comes up as a real dialog, which a script can
        // answer. The old presenter is kept and put back at the end.
        const GnMessagePresenter log = gnSetMessagePresenter(nullptr);
        // The script must exist before the save is called, because that call does not return until
        // the dialog closes. The steps run while it waits, and `finished` afterwards proves that
        // none was left over.
        zuvtest::IdleScript first({whenShown(kSave, [] {
            EXPECT_FALSE(enabled(kFirstEdit + fwCanalName)) << "no canals";
            EXPECT_TRUE(enabled(kFirstEdit + fwFlowPressureHeadName));
            EXPECT_FALSE(enabled(kFirstEdit + fwPressureHeadSolutionName));
            zuvtest::typeInto(kSave, kPrefix, "run");
            clickItem(kSave, kUpdate);
        }),
                                   whenShown(kSave, [] {
            // Checked in a step of its own, after Update was clicked. Update gives the prefix to
            // the files this run writes, while the two pressure head names stay as they were,
            // since a transport run reads its heads instead of computing them.
            EXPECT_EQ(editText(fwGeometryName), "run.3dm");
            EXPECT_EQ(editText(fwConcentrationSolutionName), "run.con");
            EXPECT_EQ(editText(fwICPressureHeadName), "femwater.phd");
            EXPECT_EQ(editText(fwFlowPressureHeadName), "femwater.phd");
            zuvtest::savePng(tkGetWindowHandle(kSave), "femwater-save-simulation");
            clickItem(kSave, 1);
        })});
        fwWriteFemwaterSimulation();
        EXPECT_TRUE(first.finished());
        EXPECT_EQ(fwSuperFilePath, folder_ + "run.fws");
        const std::string super = slurp(folder_ + "run.fws");
        // Only files that belong to this run are listed: there is no line for canals or for a
        // pressure head solution, and FLPH keeps the name without the prefix.
        EXPECT_EQ(super, "FEMSUP\nGEOM\t\"run.3dm\"\nBCFT\t\"run.3bc\"\nPRTF\t\"run.out\"\nFLPH\t\"femwater.phd\"\n"
                         "CSOL\t\"run.con\"\n");
        EXPECT_TRUE(std::filesystem::exists(folder_ + "run.3dm"));

        // Again: the replace question answered No keeps the dialog open;
        // Replace then saves.
        std::filesystem::remove(folder_ + "run.fws");
        // This leaves a file for the save to ask about, and its known content shows later whether
        // it was replaced. Since run.fws was just removed, finding it again proves that the second
        // save wrote it.
        std::ofstream(folder_ + "run.3dm") << "old\n";
        int asked = 0;
        // The third step returns false until the question is gone, which holds the script back.
        // Without it the next step could click Save while the question was still up.
        zuvtest::IdleScript second({whenShown(kSave, [] { clickItem(kSave, 1); }),
                                    whenShown(kReplace, [&] { ++asked, clickItem(kReplace, kReplaceCancel); }),
                                    [] { return !tkIsWindowShown(kReplace); },
                                    whenShown(kSave, [] { clickItem(kSave, 1); }),
                                    whenShown(kReplace, [&] { ++asked, clickItem(kReplace, kReplaceButton); })});
        fwWriteFemwaterSimulation();
        EXPECT_TRUE(second.finished());
        // The answer is not remembered: each click on Save asks anew.
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(slurp(folder_ + "run.fws"), super);
        // The first nine characters are the eight of the header card and its newline, which "old"
        // could not match.
        EXPECT_EQ(slurp(folder_ + "run.3dm").substr(0, 9), "3DFEMGEO\n");
        gnSetMessagePresenter(log);
    });
}

TEST_F(FemwaterSaveDialog, RunOverwritingItsInputIsRefusedAndCancelRestoresNames) {
    zuvtest::runWithFrame([&] {
        box(1, 1, 1);
        // Flow only, hot start, pressure heads saved: ICHD and PSOL are both
        // femwater.phd by default.
        FemwaterModel.simulationType = 0;
        FemwaterModel.hotStart = 1;
        FemwaterModel.savePressureHead = 1;
        // The log takes the messages, so the refusal opens no window and the script can click
        // Cancel right after Save in the same step.
        zuvtest::MessageLog log;
        zuvtest::IdleScript script({whenShown(kSave, [] {
            // This edit is there to be thrown away: after Cancel the stored name must be the
            // default again, even though Save was tried in between.
            zuvtest::typeInto(kSave, kFirstEdit + fwGeometryName, "changed.3dm");
            clickItem(kSave, 1);
            clickItem(kSave, 2);
        })});
        fwWriteFemwaterSimulation();
        EXPECT_TRUE(script.finished());
        // One clash gives one message, and its text names both of the rows that share the file.
        ASSERT_EQ(log.all().size(), 1u);
        EXPECT_EQ(log.all()[0].first, mkStop);
        EXPECT_NE(log.all()[0].second.find("I.C. Pressure Head"), std::string::npos);
        EXPECT_NE(log.all()[0].second.find("Pressure Head solution"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(folder_ + "femwater.fws"));
        EXPECT_STREQ(fwFileNames[fwGeometryName], "femwater.3dm");
        EXPECT_STREQ(fwFileNames[fwICPressureHeadName], "femwater.phd");
    });
}

TEST_F(FemwaterSaveDialog, DeleteSimulationAnsweredCancelThenOk) {
    zuvtest::runWithFrame([&] {
        box(2, 2, 1);
        ASSERT_TRUE(reach({{0, 0, 1}, {1, 0, 1}}));
        boundaryOf(at(0, 0, 0))->headCondition = constant(1.0);
        // Nothing reads this path; it only has to be non-empty, so that the delete can be seen to
        // clear it.
        fwSuperFilePath = "/somewhere/run.fws";
        const GnMessagePresenter log = gnSetMessagePresenter(nullptr);
        // In this question item 2 is Cancel and item 1 is OK. The first pass must leave the reach
        // and the head condition alone, so that the second pass still has something to delete.
        zuvtest::IdleScript cancel({whenShown(kInquiry, [] { clickItem(kInquiry, 2); })});
        gsiDoFemwaterMenu(2);
        EXPECT_TRUE(cancel.finished());
        EXPECT_EQ(reachCount(), 1);
        EXPECT_NE(boundaryOf(at(0, 0, 0))->headCondition, nullptr);

        zuvtest::IdleScript ok({whenShown(kInquiry, [] { clickItem(kInquiry, 1); })});
        gsiDoFemwaterMenu(2);
        EXPECT_TRUE(ok.finished());
        gnSetMessagePresenter(log);
        EXPECT_EQ(reachCount(), 0);
        EXPECT_EQ(boundaryOf(at(0, 0, 0))->headCondition, nullptr);
        EXPECT_TRUE(fwSuperFilePath.empty());
        // Deleting the simulation keeps the mesh: a box of 2 x 2 x 1 elements has 3 x 3 x 2 = 18
        // nodes.
        EXPECT_EQ(me3DMesh.nodes.count, 18);
        EXPECT_STREQ(fwFileNames[fwGeometryName], "femwater.3dm");
    });
}

}  // namespace
