// The data set Import command: the open dialog, then the reader of the
// file's format, with the expectation of a scalar or a vector.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "file_dialog_step.h"
#include "data/files/dataset_files.h"
#include "ui/files/dataset_import.h"
#include "data/files/temp_directory.h"
#include "files_fixture.h"
#include "data/grid/grid.h"
#include "support/dialog_driver.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

namespace {

using filestest::Scratch;
using filestest::told;

// Runs the data set import from the file dialog to the data set stored on a small 2D grid. SetUp
// makes a 2 by 2 grid the current target, and each case answers the dialog, calls the import and
// looks at the grid's scalar list and the messages told to the user. A file of the wrong kind must
// leave the list empty and say so, while a cancelled dialog leaves it empty in silence.
class DataSetImport : public Scratch {
protected:
    void SetUp() override {
        Scratch::SetUp();
        candidates = {root};
        daiSetTempDirectoryCandidates(&candidates);
        daiForgetTempDirectory();
        gd2DGrid = GridHeader{};
        gd2DGrid.type = 1;
        gd2DGrid.codeI = 1;
        gd2DGrid.codeJ = 2;
        gd2DGrid.countX = gd2DGrid.countY = 2;
        // Four null cells match the 2 by 2 counts. The grid only points at this storage, so the
        // vector is a member and outlives the test body.
        cells.assign(4, nullptr);
        gd2DGrid.cells = cells.data();
        ModuleCode = 7;
    }
    void TearDown() override {
        // The data sets are freed before the header is reset, since the reset would drop the lists
        // that lead to them.
        fnDeleteAllFunctions(&gd2DGrid.scalarDataSets);
        fnDeleteAllFunctions(&gd2DGrid.vectorDataSets);
        gd2DGrid = GridHeader{};
        // The pointer to candidates is withdrawn because that vector is destroyed with the
        // fixture.
        daiSetTempDirectoryCandidates(nullptr);
        daiForgetTempDirectory();
        Scratch::TearDown();
    }
    std::vector<std::string> candidates;
    std::vector<GridCell*> cells;
};

TEST_F(DataSetImport, TheChosenFileIsReadIntoTheGrid) {
    const std::string dataset = write("grid.dat", "DATASET\nOBJTYPE \"grid2d\"\nBEGSCL\nND 4\nNC 4\nNAME \"heads\"\n"
                                                  "TS 0 0.0\n1\n2\n3\n4\nENDDS\n");
    const std::string scalar = write("conc.dat", "SCALAR\nND 4\nTS 0.0\n1\n2\n3\n4\n");
    zuvtest::runInToolkit([&] {
        const struct {
            const char* what;
            int argument;
            std::string answer;
            const char* name;     // the data set made, or null
            const char* message;  // null: nothing said
        } cases[] = {
            {"a DATASET file", 1000, dataset, "heads", nullptr},
            {"a scalar file where a vector is expected", 2000, scalar, nullptr,
             "The file conc.dat is not a ZUV vector file."},
            {"a scalar file", 24, scalar, "conc", nullptr},
            {"cancelled", 1000, "", nullptr, nullptr},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            told().clear();
            std::string title;
            {
                zuvtest::IdleScript script({filestest::answerFileDialog(c.answer, &title)});
                daImportDataSetFile(c.argument);
                EXPECT_TRUE(script.finished());
            }
            EXPECT_EQ(title, "Choose a file");
            DataSet* d = gd2DGrid.scalarDataSets.first;
            if (c.name) {
                ASSERT_NE(d, nullptr);
                EXPECT_EQ(d->name, c.name);
                EXPECT_EQ(gd2DGrid.scalarDataSets.active, d);
            } else {
                EXPECT_EQ(d, nullptr);
            }
            if (c.message) {
                ASSERT_FALSE(told().empty());
                EXPECT_EQ(told().front().second, c.message);
            } else {
                // The message is streamed only when the check fails, so front() is not called on
                // an empty list.
                EXPECT_TRUE(told().empty()) << told().front().second;
            }
            // Each case expects to find only its own data set, so the list is emptied before the
            // next one.
            fnDeleteAllFunctions(&gd2DGrid.scalarDataSets);
        }
    });
}

}  // namespace
