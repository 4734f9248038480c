// The layer, cell, IFACE and ITOP dialogs on the published steady-state
// sample read from its response file, with its wells, river and recharge.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cell_dialogs_fixture.h"
#include "ui/models/modpath/dialogs/cell_attributes_dialog.h"
#include "ui/models/modpath/dialogs/iface_itop_dialogs.h"
#include "ui/models/modpath/dialogs/layer_data_dialog.h"
#include "work/models/modpath/files/response_file.h"
#include "toolkit/services/file_dialogs.h"
#include "support/test_data.h"

namespace cell_dialogs_sample_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

using mptest::enabled;
using mptest::isProtected;
using mptest::shown;
using zuvtest::clickItem;
using zuvtest::whenShown;

// Built at program start, before any test has asked whether the data is there; the folder is read
// only in readSample().
const std::string kSamples = zuvtest::testData("modpath-3.2/data/");

// Strips blanks at both ends and returns "" for a text of blanks alone. For "  50.0 " the first
// non-blank is at 2 and the last at 5, so four characters from 2 on give "50.0". Tabs are kept.
std::string trimmed(std::string s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}
// Trimmed so that the padding of a sheet cell does not matter to the comparisons.
std::string cellText(int n, int id, int column, int row) {
    return trimmed(mptest::sheetCell(n, id, column, row).text);
}
bool checked(int n, int id) { return SendMessageA(zuvtest::dialogItem(n, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// readSample() loads the model once; run() then opens one dialog after another on it and cancels
// each, so every look starts from the data as imported.
class SampleDialogs : public mptest::CellDialogsTest {
protected:
    // The sample's response file read from a scratch copy of its folder
    // (its files are named "../data/...").
    void readSample() {
        // The folder has to be called "data": a name such as "../data/x" taken from here goes up
        // to the scratch folder and back down into the copy.
        const std::filesystem::path data = dir_.path() / "data";
        std::filesystem::create_directories(data);
        // copy_file without options fails if the target exists, so this relies on a scratch folder
        // that holds no copy yet.
        for (const auto& e : std::filesystem::directory_iterator(kSamples))
            std::filesystem::copy_file(e.path(), data / e.path().filename());
        // Start directory and flow model are both set before the import, which reads files by
        // relative names and adds the particle tracking to an existing flow model.
        ouSetStartDirectory((data.string() + "/").c_str());
        sampleFlowModel(false);
        // Collects the messages of the import so that a failure can print them.
        zuvtest::MessageLog log;
        ASSERT_TRUE(mpiImportResponseFile((data / "path-s2.rsp").c_str())) << ::testing::PrintToString(log.texts());
        ASSERT_TRUE(mpModelDefined);
    }
    // Takes any callable without arguments. Item 2 cancels, so look() can inspect the dialog
    // without changing the model. The references held by the step stay valid because the dialog
    // closes before this function returns.
    template <typename Dialog>
    static void run(Dialog dialog, std::function<void()> look, int n) {
        zuvtest::IdleScript script({whenShown(n, [&] {
            look();
            clickItem(n, 2);
        })});
        dialog();
        EXPECT_TRUE(script.finished());
    }
};

TEST_F(SampleDialogs, TheSteadySampleInEachDialog) {
    ZUV_REQUIRE_TEST_DATA("modpath-3.2/data/path-s2.rsp");
    inProgram([&] {
        readSample();
        run(mpLayerDataDialog,
            [] {
                const int d = 163;
                // Sheet rows count from 0 while layers count from 1, so k == 0 is layer 1.
                for (int k = 0; k < 5; ++k) EXPECT_EQ(cellText(d, 3, 0, k), k == 0 ? "1" : "0") << k;
                EXPECT_TRUE(checked(d, 13)) << "True rectangular 3D grid";
                EXPECT_EQ(shown(d, 17), "220.0");
                const char* aquifer[5] = {"100.0", "50.0", "50.0", "50.0", "50.0"};
                const char* confining[5] = {"20.0", "0.0", "0.0", "0.0", "0.0"};
                for (int k = 0; k < 5; ++k) {
                    EXPECT_EQ(cellText(d, 18, 0, k), aquifer[k]) << k;
                    EXPECT_EQ(cellText(d, 18, 1, k), confining[k]) << k;
                    // The confining column is locked in the rows where 0.0 is expected, all but
                    // the first; the next check finds the other sheet locked in its last row
                    // alone.
                    EXPECT_EQ(isProtected(d, 18, 1, k), k > 0) << k;
                    EXPECT_EQ(isProtected(d, 3, 0, k), k == 4) << k;
                }
                EXPECT_TRUE(isProtected(d, 18, 0, 0));
                for (int id : {7, 14, 15}) EXPECT_FALSE(enabled(d, id)) << id;
                EXPECT_TRUE(enabled(d, 17));
            },
            163);

        // Adapts the dialog to run(), which calls without arguments. The flag is dropped because
        // run() cancels in every case.
        const auto attributes = [] {
            BYTE cancelled = 0;
            mpCellAttributesDialog(&cancelled);
        };
        select(14, 14, 1);
        run(attributes,
            [] {
                EXPECT_EQ(shown(162, 41), "3");
                EXPECT_EQ(shown(162, 71), "0.3000");
                EXPECT_EQ(shown(162, 81), "0.3000");
                // The elevations are greyed here, in keeping with the rectangular 3D grid box
                // found checked above.
                EXPECT_FALSE(enabled(162, 51));
                EXPECT_FALSE(enabled(162, 61));
            },
            162);
        // Without this the cell in layer 1 would stay selected too, and the dialog would be
        // looking at two cells with zones 3 and 2.
        seClearSelected3DGridCells(0);
        select(14, 14, 4);
        run(attributes, [] { EXPECT_EQ(shown(162, 41), "2"); }, 162);

        // Uses the selection left by the step before, cell (14, 14, 4), which has the well but no
        // river.
        run(mpIfaceDialog,
            [] {
                EXPECT_TRUE(checked(217, 10)) << "the well's \"0\"";
                EXPECT_FALSE(enabled(217, 40)) << "no river here";
            },
            217);
        seClearSelected3DGridCells(0);
        // The opposite case: a cell with river and no well, so the enabled group changes sides.
        select(1, 27, 1);
        run(mpIfaceDialog,
            [] {
                EXPECT_TRUE(checked(217, 47)) << "the river's \"6\"";
                EXPECT_FALSE(enabled(217, 9)) << "no well here";
            },
            217);

        // Opened on the same river cell, still selected.
        run(mpItopDialog,
            [] {
                EXPECT_TRUE(checked(219, 6)) << "Recharge (1)";
                EXPECT_FALSE(enabled(219, 8));
                EXPECT_FALSE(enabled(219, 10));
            },
            219);
    });
}

}  // namespace
}  // namespace cell_dialogs_sample_test
