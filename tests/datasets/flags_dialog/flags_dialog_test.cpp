// The Active/Inactive Flags dialog driven headless on a 3D scatter set.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../scratch.h"
#include "data/datasets/dataset.h"
#include "data/datasets/inactive_values.h"
#include "ui/datasets/inactive_flags_dialog.h"
#include "support/dataset_scratch.h"
#include "data/interp/scatter/scatter.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "toolkit/sheet/spreadsheet.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"

namespace {

using zuvtest::clickItem;
using zuvtest::whenShown;

constexpr int kDialog = 189;
// Kept at file scope because the message presenter below captures nothing and could not reach a
// local.
std::vector<std::string> said;

ScatterSet* activeSet = nullptr;

// Fills one column of the dialog's sheet from the top, one string per row.
void typeRows(const std::vector<const char*>& rows) {
    const char* const* columns[1] = {rows.data()};
    tkSetSheetStrings(kDialog, 11, 1, static_cast<int>(rows.size()), 0, 0, columns);
}

TEST(FlagsDialog, BadRowsAreRefusedAndGoodOnesFlagThePoints) {
    // The scratch folder is forgotten as it goes: one remembered after its
    // removal had the next scratch file report its permission lost.
    const zuvtest::DataSetScratch scratch;
    ScatterSet set{};
    activeSet = &set;
    std::vector<std::unique_ptr<TinVertex>> points;
    // Each point is put at the head, so counting down from 3 leaves the list in id order 1, 2, 3.
    for (int id = 3; id >= 1; --id) {
        points.push_back(std::make_unique<TinVertex>());
        TinVertex* p = points.back().get();
        *p = TinVertex{};
        p->id = id;
        p->next = set.vertices.first;
        set.vertices.first = p;
    }
    set.vertices.count = 3;
    DataSetList& list = set.vertices.scalarDataSets;
    // The step starts without flags, and its data set is made active by hand because creating one
    // does not do so.
    list.active = makeDataSet(&list, "conc", {{0.0, {-999, 1, 0}, {}}}, 0, dok3DScatter);
    ModuleCode = 11;
    zuvtest::runInToolkit([&] {
        // The set is the 3D scatter module's active one.
        sc3DScatterSets = ScatterSetList{activeSet, activeSet, 1};
        ModuleCode = 11;
        said.clear();
        const GnMessagePresenter previous = gnSetMessagePresenter(
            [](int kind, const char* text) { said.push_back(std::to_string(kind) + " " + text); });
        // The script must exist before the dialog is opened, since it does the typing while the
        // dialog call is still running. Both steps wait for the same dialog: the first entry is
        // refused for its leading blank, so the dialog is there again for the second.
        zuvtest::IdleScript script({
            whenShown(kDialog,
                      [] {
                          typeRows({" 5", "", "", "", ""});
                          clickItem(kDialog, 1);
                      }),
            whenShown(kDialog,
                      [] {
                          typeRows({"-999", "0", "", "", ""});
                          clickItem(kDialog, 1);
                      }),
        });
        fniEditInactiveFlagsDialog();
        gnSetMessagePresenter(previous);
        // Exactly one message is expected, so the second entry passes and its blank rows are no
        // error.
        EXPECT_EQ(said, (std::vector<std::string>{
                            "313 All values must be valid. No preceeding blanks or alpha characters."}));
    });
    EXPECT_EQ(fnInactiveValues, (std::vector<double>{-999, 0}));
    EXPECT_EQ(fnInactiveFlagsExist, 1);
    DataSet* d = list.active;
    ASSERT_NE(d, nullptr);
    std::vector<std::uint8_t> flags;
    stepValues(d, d->activeTimeStep, 3, 3, &flags);
    // The values -999, 1 and 0 are compared with the list {-999, 0}: a match gives flag 0, so only
    // the middle point stays active.
    EXPECT_EQ(flags, (std::vector<std::uint8_t>{0, 1, 0}));
    fnDeleteAllFunctions(&list);
    fnObjectHooks = FnObjectHooks{};
    // The global list points at the local set, so it is emptied before the set goes out of scope.
    sc3DScatterSets = ScatterSetList{};
    // The inactive values are global as well and would carry over into later tests.
    fnClearInactiveValues();
}

}  // namespace
