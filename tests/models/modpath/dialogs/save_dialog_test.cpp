// The save dialog: the names it checks and in which order, the rows it
// greys and the names Cancel gives back, the question about a prefix not applied, the folder warning and
// the picture button's choice of the response file.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../../files/file_dialog_step.h"
#include "program_fixture.h"
#include "app/shell.h"
#include "ui/models/modpath/dialogs/save_dialog.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "toolkit/toolkit.h"

namespace save_dialog_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// The save dialog, the message window and the question window. The last two appear only while no
// message presenter is set.
constexpr int kSave = 230, kMessage = 16, kInquiry = 17;

class SaveDialogTest : public mptest::ModpathProgramTest {
protected:
    // The header's model with output control and a well package.
    void flowModel(bool steady) {
        // Builds the flow model whose files the dialog offers. Call it inside inProgram before
        // mpWriteModel; the steady flag decides which rows are live.
        makeModel(1);
        mfBCF->iss = steady ? 1 : 0;
        // In MODFLOW a package is in use when its unit number is above zero, so these two entries
        // switch on output control and wells.
        mfBasic->iunit[mfIunitSlots.out1] = 22;
        mfBasic->iunit[mfIunitSlots.wel1] = 12;
        // The well data must exist before its file name can be set on the next line.
        ASSERT_TRUE(mfInitializeWell());
        mfWell->welFile = "site.wel";
        mfOutput->headFile = "site.hed";
    }
};

TEST_F(SaveDialogTest, EmptyNamesAreRefusedInOrderWithTheFocusOnTheirEdit) {
    // The rows stand in the order in which the dialog checks the names, which is not the order of
    // the edit numbers: 42 comes before 26.
    const struct {
        int edit;
        const char* message;
    } cases[] = {
        {10, "Check name file name."},       {12, "Check main file name."},
        {14, "Check starting location file name."}, {18, "Check composite budget file name."},
        {20, "Check endpoint file name."},   {42, "Check summary file name."},
        {26, "Check well file name."},       {38, "Check head output file name."},
        {44, "Check cell-by-cell flow file name."},
    };
    inProgram([&] {
        // The model is transient because a steady one greys edit 18, whose message is among the
        // cases.
        flowModel(false);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.message);
            // No edit has the number -1, so a second step that never runs fails the focus check.
            int focus = -1;
            zuvtest::MessageLog log;
            zuvtest::IdleScript script({zuvtest::whenShown(kSave,
                                                           [&] {
                                                               // Every later name is emptied too: the first
                                                               // check that fails must be this one.
                                                               zuvtest::typeInto(kSave, c.edit, "");
                                                               // Edit 44 is the last one checked. With 10 and 44
                                                               // both empty the name file's message must win; in
                                                               // the last case both calls empty the same edit.
                                                               zuvtest::typeInto(kSave, 44, "");
                                                               // The refused OK leaves the dialog open, which lets
                                                               // the second step wait for the same window.
                                                               zuvtest::clickItem(kSave, 1);
                                                           }),
                                        zuvtest::whenShown(kSave, [&] {
                                            // The focus has to be read before Cancel closes the
                                            // dialog.
                                            focus = tkGetFocusControl(kSave);
                                            zuvtest::clickItem(kSave, 2);
                                        })});
            mpWriteModel();
            // Exactly one message is wanted: the check stops at the first bad name, and Cancel
            // adds nothing.
            EXPECT_EQ(log.texts(), std::vector<std::string>{c.message});
            EXPECT_EQ(focus, c.edit);
        }
        // None of the refused and cancelled rounds may have written a response file.
        EXPECT_FALSE(std::filesystem::exists(dir_.file("filename.rsp")));
        // The fault text is the caller's sentence followed by the rule that was broken; an empty
        // string means the name is accepted.
        EXPECT_EQ(mpiFileNameFault("a,b", "Check x name."),
                  "Check x name. File names may not contain blanks, commas or quotes.");
        EXPECT_EQ(mpiFileNameFault("it's", "Check x name.").empty(), false);
        EXPECT_EQ(mpiFileNameFault("\"q\"", "Check x name.").empty(), false);
        // Slashes, dots and hyphens pass, so a relative path is a valid name.
        EXPECT_EQ(mpiFileNameFault("../data/run-1.rsp", "Check x name."), "");
    });
}

TEST_F(SaveDialogTest, EndpointModeOfASteadyModelGreysWhatItDoesNotWrite) {
    inProgram([&] {
        flowModel(true);
        // Kept as strings of their own, because Update rewrites the names held in mpFileData.
        const std::string timeFile = mpFileData->timeFile, nameFile = mpFileData->nameFile;
        std::vector<int> greyed;
        zuvtest::IdleScript script({zuvtest::whenShown(kSave, [&] {
            // Update renames the greyed names too; Cancel gives them back.
            zuvtest::typeInto(kSave, 7, "x");
            zuvtest::clickItem(kSave, 8);
            // The numbers are walked in rising order, so the result can be compared directly with
            // the sorted list below.
            for (int id : {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                           32, 33, 34, 37, 38, 39, 40, 41, 42, 43, 44, 81, 82})
                if (!IsWindowEnabled(zuvtest::dialogItem(kSave, id))) greyed.push_back(id);
            zuvtest::clickItem(kSave, 2);
        })});
        mpWriteModel();
        // Of the edits in the empty-name test only 18, the composite budget file, is greyed; the
        // name, main, starting location, endpoint, summary, well, head and cell-by-cell edits stay
        // live.
        EXPECT_EQ(greyed, (std::vector<int>{15, 16, 17, 18, 21, 22, 23, 24, 27, 28, 29, 30, 31, 32, 33, 34, 39, 40,
                                            81, 82}));
        EXPECT_EQ(mpFileData->timeFile, timeFile);
        EXPECT_EQ(mpFileData->nameFile, nameFile);
    });
}

// The first half records the question as text. The second half shows real windows and saves.
TEST_F(SaveDialogTest, APrefixNotAppliedIsAskedAboutAndAnotherFolderWarned) {
    inProgram([&] {
        flowModel(false);
        const std::string old = mpFileData->nameFile;
        {
            // The block ends the recording and its script before the second half sets up its own.
            zuvtest::MessageLog log;
            zuvtest::IdleScript back({zuvtest::whenShown(kSave,
                                                         [] {
                                                             // Typing a prefix without pressing Update, item 8,
                                                             // is what raises the question.
                                                             zuvtest::typeInto(kSave, 7, "other");
                                                             zuvtest::clickItem(kSave, 1);
                                                         }),
                                      zuvtest::whenShown(kSave, [] { zuvtest::clickItem(kSave, 2); })});
            mpWriteModel();
            // Checked before the first entry is read. Both folders are still the same here, so no
            // folder warning may join the question.
            ASSERT_EQ(log.texts().size(), 1u);
            EXPECT_EQ(log.texts()[0],
                      "The filenames have not been updated to match the 'Prefix for MODPATH files' edit field.  Select "
                      "OK to continue without updating, or select CANCEL to go back and update.");
        }
        // OK in the question saves under the old names; a MODFLOW folder
        // elsewhere is only a warning.
        std::snprintf(mfSaveDirectory, sizeof mfSaveDirectory, "%s", "/elsewhere/");
        std::string warning;
        zuvtest::IdleScript keep({zuvtest::whenShown(kSave,
                                                     [] {
                                                         // Edit 73 is left unapplied in the same way:
                                                         // site.wel is written at the end and flow.wel is
                                                         // not.
                                                         zuvtest::typeInto(kSave, 73, "flow");
                                                         zuvtest::clickItem(kSave, 1);
                                                     }),
                                  zuvtest::whenShown(kMessage,
                                                     [&] {
                                                         // The text must be read before the click closes the
                                                         // window. The script also fixes the order: the
                                                         // folder warning comes first, then the question.
                                                         warning = zuvtest::text(zuvtest::dialogItem(kMessage, 3));
                                                         zuvtest::clickItem(kMessage, 1);
                                                     }),
                                  zuvtest::whenShown(kInquiry, [] { zuvtest::clickItem(kInquiry, 1); })});
        // With no presenter, messages open as windows the script can press. The old presenter is
        // put back right after the call so that later messages go to it again.
        const GnMessagePresenter recorder = gnSetMessagePresenter(nullptr);
        mpWriteModel();
        gnSetMessagePresenter(recorder);
        EXPECT_TRUE(keep.finished());
        // rfind from position 0 tests only how the text begins; the rest is left open.
        EXPECT_EQ(warning.rfind("The Modpath directory is not the same as the Modflow directory.", 0), 0u) << warning;
        EXPECT_STREQ(mpFileData->nameFile, old.c_str());
        // The response file takes its name from the name file: its base with .rsp added.
        EXPECT_TRUE(std::filesystem::exists(dir_.file(mpiFileNameBase(old.c_str()) + ".rsp")));
        // The well file lands in the scratch folder although mfSaveDirectory names another one.
        EXPECT_TRUE(std::filesystem::exists(dir_.file("site.wel")));
        EXPECT_FALSE(std::filesystem::exists(dir_.file("flow.wel")));
    });
}

TEST_F(SaveDialogTest, ThePictureButtonChoosesTheResponseFileFolderAndName) {
    inProgram([&] {
        flowModel(false);
        const std::filesystem::path elsewhere = dir_.path() / "elsewhere";
        std::filesystem::create_directories(elsewhere);
        // The flow model's folder is the one about to be chosen, so no folder warning interrupts
        // the script, which has no step for it.
        std::snprintf(mfSaveDirectory, sizeof mfSaveDirectory, "%s/", elsewhere.string().c_str());
        std::string prefix;
        // Four steps in order: the picture button, the file dialog's answer, OK in the save dialog
        // once the prefix is read, and OK in the question.
        zuvtest::IdleScript script({zuvtest::whenShown(kSave, [] { zuvtest::clickItem(kSave, 4); }),
                                    filestest::answerFileDialog((elsewhere / "pick.v2.rsp").string()),
                                    zuvtest::whenShown(kSave, [&] {
                                        char text[64] = {};
                                        tkGetString(kSave, 7, text, sizeof text);
                                        prefix = text;
                                        zuvtest::clickItem(kSave, 1);
                                    }),
                                    zuvtest::whenShown(kInquiry, [] { zuvtest::clickItem(kInquiry, 1); })});
        const GnMessagePresenter recorder = gnSetMessagePresenter(nullptr);
        mpWriteModel();
        gnSetMessagePresenter(recorder);
        EXPECT_TRUE(script.finished());
        // The prefix ends at the first dot: "pick.v2.rsp" gives "pick", while the response file
        // itself keeps its full name.
        EXPECT_EQ(prefix, "pick");
        // The choice moves the MODPATH folder itself, stored with a slash at the end.
        EXPECT_EQ(std::string(mpDirectory), elsewhere.string() + "/");
        // The prefix was not applied: the other files keep their names.
        EXPECT_TRUE(std::filesystem::exists(elsewhere / "pick.v2.rsp"));
        // The name file goes to the new folder under its old name.
        EXPECT_TRUE(std::filesystem::exists(elsewhere / mpFileData->nameFile));
    });
}

}  // namespace
}  // namespace save_dialog_test
