// A head file and a flow file imported through the Data Browser of the 3D
// grid module, the way a user does it after a model run.
#include <string>
#include <vector>

#include "../../../files/file_dialog_step.h"
#include "ui/datasets/browser/browser.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/stress_periods.h"
#include "results_fixture.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "platform/window/input.h"
#include "foundation/progress.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"

namespace {

using zuvtest::clickItem;
using zuvtest::whenShown;

class BrowserImport : public ResultGrid {
protected:
    void SetUp() override {
        ResultGrid::SetUp();
        // The user answers the questions here: they are not recorded.
        log_.reset();
        // Both globals are saved before they are changed, so that TearDown can put them back for
        // the tests that follow.
        module_ = ModuleCode;
        present_ = modflowPresent;
        ModuleCode = 10;
        // With no flow model present the head import stops to ask the user, which is the question
        // the script answers in window 17.
        modflowPresent = 0;
        build(2, 3, 2);
    }
    void TearDown() override {
        // The test inserts a stress period of its own. It is removed and the globals are restored
        // before the base class takes its part down.
        mfDeleteAllSP(3);
        ModuleCode = module_;
        modflowPresent = present_;
        ResultGrid::TearDown();
    }
    int module_ = 0;
    BYTE present_ = 0;
};

TEST_F(BrowserImport, HeadAndFlowFilesBecomeDataSetsOfTheGrid) {
    FortranBytes heads(true, true);
    for (int kstp = 1; kstp <= 2; ++kstp)
        for (int layer = 1; layer <= 2; ++layer) {
            std::vector<float> v;
            // Gives each cell, layer and step its own value, so a mix-up in order shows. For step
            // 2, layer 2 and the last cell (q = 5) it is 20 + 2 + 2.5 = 24.5, the number checked
            // at the end.
            for (int q = 0; q < 6; ++q) v.push_back(10.0f * kstp + layer + 0.5f * q);
            heads.head(kstp, 1, 5.0f * kstp, "            HEAD", 3, 2, layer, v);
        }
    FortranBytes flows(false, false);
    for (int kstp = 1; kstp <= 2; ++kstp) {
        // Unlike a head record, a flow record is given no time here. The times of the flow data
        // sets therefore have to come from the stress period inserted below.
        flows.flow(kstp, 1, "FLOW RIGHT FACE ", 3, 2, 2, std::vector<float>(12, 1.0f * kstp));
        flows.flow(kstp, 1, "FLOW FRONT FACE ", 3, 2, 2, std::vector<float>(12, 0.5f));
    }
    const std::string headPath = write("model.hed", heads.bytes());
    const std::string flowPath = write("model.ccf", flows.bytes());
    // One period of two equal steps: the flow steps are at 5 and 10.
    mfInsertSP(nullptr, 10.0, 2, 1.0, 1.0, 50, 3);

    std::vector<std::string> scalarRows, vectorRows;
    std::string inquiry;
    zuvtest::runInToolkit([&] {
        // The script has to exist before the browser is opened, since its steps are played while
        // fnDataSetBrowserDialog runs. The steps go in order, each waiting for its window, so a
        // question added to or dropped from the import needs a change here.
        zuvtest::IdleScript script({
            whenShown(71, [] { clickItem(71, 70); }),
            whenShown(155, [] { zuvtest::chooseRadio(155, 5, 6, 6); }),
            whenShown(155, [] { clickItem(155, 1); }),
            filestest::answerFileDialog(headPath),
            // No simulation in memory: the reader is told so and goes on.
            whenShown(17, [] { clickItem(17, 1); }),
            whenShown(71, [] { clickItem(71, 140); }),
            whenShown(92, [] { clickItem(92, 5); }),
            whenShown(92, [] { clickItem(92, 1); }),
            filestest::answerFileDialog(flowPath),
            // The time source: the current stress periods.
            whenShown(92, [] { clickItem(92, 1); }),
            whenShown(71,
                      [&] {
                          // The rows must be read while the browser is still open, before the
                          // click on item 1 that ends the script.
                          scalarRows = zuvtest::listRows(71, 5);
                          vectorRows = zuvtest::listRows(71, 12);
                          zuvtest::savePng(tkGetWindowHandle(71), "modflow_results_browser");
                          clickItem(71, 1);
                      }),
        });
        fnDataSetBrowserDialog();
        // A window that never comes up leaves its step and those after it unplayed, and this check
        // fails.
        EXPECT_TRUE(script.finished());
    });
    // The flow file gives two data sets, the vectors and their magnitude, and both end up active.
    // The heads therefore stand second in the list, after the grid's elevation, and are reached
    // through first->next below.
    EXPECT_EQ(scalarRows, (std::vector<std::string>{"elevation", "model_Heads", "model_Mag (active)"}));
    EXPECT_EQ(vectorRows, (std::vector<std::string>{"model_Vel (active)"}));
    const DataSetSnapshot h = snapshotOf(gd3DGrid.scalarDataSets.first->next, false);
    ASSERT_EQ(h.steps.size(), 2u);
    EXPECT_EQ(h.steps[1].time, 10.0);
    EXPECT_EQ(h.steps[1].values[11], 24.5f);  // step 2, layer 2, last cell
    const DataSetSnapshot v = activeVector(), m = activeScalar();
    ASSERT_EQ(v.steps.size(), 2u);
    EXPECT_EQ(v.steps[0].time, 5.0);
    EXPECT_EQ(v.steps[1].time, 10.0);
    EXPECT_EQ(m.steps[1].time, 10.0);
}

TEST_F(ResultGrid, EscapeDuringALongReadLeavesNothing) {
    build(2, 3, 2);
    // Over 30000 bytes: the progress bar is shown and Escape is heard.
    FortranBytes heads(true, false), flows(false, true);
    for (int kstp = 1; kstp <= 200; ++kstp) {
        for (int layer = 1; layer <= 2; ++layer)
            heads.head(kstp, 1, float(kstp), "            HEAD", 3, 2, layer, std::vector<float>(6, 1.0f));
        flows.flow(kstp, 1, "FLOW RIGHT FACE ", 3, 2, 2, std::vector<float>(12, 1.0f));
        flows.flow(kstp, 1, "FLOW FRONT FACE ", 3, 2, 2, std::vector<float>(12, 1.0f));
    }
    const std::string headPath = write("long.hed", heads.bytes());
    const std::string flowPath = write("long.ccf", flows.bytes());
    const int scalars = scalarCount();
    // Counted after the two input files are written, so the difference at the end holds only what
    // the reads add.
    const std::size_t files = scratch_->fileCount();
    int stepsAfter[2] = {0, 0};
    int countsDuring[2] = {-1, -1};
    bool shown = true;
    zuvtest::runInToolkit([&] {
        tkShowWindow(tkFindWindow(kStatusWindow, 1, 1));
        tkDrainMessages();
        shown = tkIsWindowShown(kStatusWindow);
        // Leaves only the lambda, so the flag is carried out and the skip is done in the test
        // body.
        if (!shown) return;
        // The key is held down through both reads, so each one meets it. It must be released
        // before the second round, or those reads would stop too.
        platform::wmInputSyncKey(VK_ESCAPE, true);
        read(headPath, false);
        read(flowPath, true);
        countsDuring[0] = scalarCount();
        countsDuring[1] = vectorCount();
        platform::wmInputSyncKey(VK_ESCAPE, false);
        // The same files are read again to show that a stopped read does not hinder a later one.
        read(headPath, false);
        stepsAfter[0] = gd3DGrid.scalarDataSets.active->numTimeSteps;
        read(flowPath, true);
        stepsAfter[1] = gd3DGrid.vectorDataSets.active->numTimeSteps;
    });
    if (!shown) GTEST_SKIP() << "no status strip";
    EXPECT_EQ(countsDuring[0], scalars);
    EXPECT_EQ(countsDuring[1], 0);
    EXPECT_EQ(stepsAfter[0], 200);
    EXPECT_EQ(stepsAfter[1], 200);
    // One file for each data set of the completed reads: heads, vectors and magnitude. A file left
    // by a stopped read would make it more than 3.
    EXPECT_EQ(scratch_->fileCount(), files + 3);
}

}  // namespace
