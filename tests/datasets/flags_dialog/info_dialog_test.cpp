// The Data Set Info dialog driven headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../scratch.h"
#include "data/datasets/dataset.h"
#include "ui/datasets/dataset_info.h"
#include "ui/datasets/histogram.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/dataset_scratch.h"
#include "platform/window/window.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"

namespace {

using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

// Each test fills a small data set list inside a scratch folder, queues the user's moves in an
// IdleScript and then opens the dialog within runInToolkit. The script has to exist before the
// dialog call, which comes back only once a queued click has closed the dialog. Item 1 ends it
// with true and item 2 with false. What the dialog did is then read from the data sets, from the
// captured warnings and from the shared histogram settings.
constexpr int kInfoDialog = 190;
// The presenter lambda below captures nothing, so the texts it gathers need a home at namespace
// scope.
std::vector<std::string> warnings;

TEST(InfoDialog, ReservedNamesAreKeptAndRefused) {
    // The scratch folder is forgotten as it goes, as the flags dialog's is.
    const zuvtest::DataSetScratch scratch;
    DataSetList list{};
    fnInitFunctionList(&list);
    // The two names differ only in case. "elevation" is the reserved spelling and "Elevation" is
    // an ordinary name, so the second data set can try to take the reserved one.
    DataSet* reserved = makeDataSet(&list, "elevation", {{0.0, {1, 2, 3}, {}}}, 0, dok2DMesh);
    DataSet* plain = makeDataSet(&list, "Elevation", {{0.0, {1, 2, 3}, {}}, {4.0, {2, 4, 6}, {}}}, 1, dok2DMesh);
    zuvtest::runInToolkit([&] {
        ModuleCode = 6;
        warnings.clear();
        const GnMessagePresenter previous =
            gnSetMessagePresenter([](int, const char* text) { warnings.push_back(text); });
        std::string picture;
        // The first step closes the dialog of the reserved data set. The other two both serve the
        // second dialog, because a refused name leaves it open for another try.
        zuvtest::IdleScript script({
            whenShown(kInfoDialog, [] { clickItem(kInfoDialog, 1); }),
            whenShown(kInfoDialog,
                      [&] {
                          picture = zuvtest::savePng(tkGetWindowHandle(kInfoDialog), "data-set-info-dialog");
                          typeInto(kInfoDialog, 80, "elevation");
                          clickItem(kInfoDialog, 1);
                      }),
            whenShown(kInfoDialog,
                      [] {
                          typeInto(kInfoDialog, 80, "heads");
                          clickItem(kInfoDialog, 1);
                      }),
        });
        EXPECT_TRUE(fniDataSetInfoDialog(reserved, 1000, 3, 3));
        EXPECT_TRUE(fniDataSetInfoDialog(plain, 1000, 3, 3));
        // The presenter is put back before the toolkit run ends, so later messages no longer land
        // in warnings.
        gnSetMessagePresenter(previous);
        EXPECT_FALSE(picture.empty());
    });
    EXPECT_EQ(reserved->name, "elevation");
    EXPECT_EQ(plain->name, "heads");
    // Exactly one warning is expected: pressing OK on the data set that already holds the reserved
    // name raises none.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "The name \"elevation\" is reserved by ZUV for internal use.  Please choose another name."}));
    // The scratch object was declared first and so is destroyed last, after the data sets and
    // their files have gone.
    fnDeleteAllFunctions(&list);
}

// A statistic that rounds to zero shows as zero, without a sign: a data set
// whose values are -0 and a hair below it.
TEST(InfoDialog, AStatisticThatRoundsToZeroHasNoSign) {
    const zuvtest::DataSetScratch scratch;
    DataSetList list{};
    fnInitFunctionList(&list);
    // Printed to five decimals, -1e-31 would come out as -0.00000, and so would the negative zero
    // that is the maximum.
    DataSet* d = makeDataSet(&list, "drawdown", {{0.0, {-0.0f, -0.0f, -1e-31f}, {}}}, 0, dok2DMesh);
    std::string minimum, maximum;
    zuvtest::runInToolkit([&] {
        ModuleCode = 6;
        // The two texts are copied before the click, since the items can be read only while the
        // dialog is up.
        zuvtest::IdleScript script({whenShown(kInfoDialog, [&] {
            minimum = zuvtest::text(zuvtest::dialogItem(kInfoDialog, 160));
            maximum = zuvtest::text(zuvtest::dialogItem(kInfoDialog, 170));
            clickItem(kInfoDialog, 2);
        })});
        fniDataSetInfoDialog(d, 1000, 3, 3);
    });
    EXPECT_EQ(minimum, "0.00000");
    EXPECT_EQ(maximum, "0.00000");
    fnDeleteAllFunctions(&list);
}

TEST(InfoDialog, HistogramControlsAndCancelGivesBackTheBarStyles) {
    zuvtest::DataSetScratch scratch;
    DataSetList list{};
    fnInitFunctionList(&list);
    DataSet* d = makeDataSet(&list, "conc", {{0.0, {1, 1, 1, 2, 4, 4, 3, 2.5f}, {}}}, 0, dok2DMesh);
    FnHistogramSettings& h = fnHistogramSettings;
    // The settings are one global record and h is a reference to it, so this assignment clears
    // whatever an earlier test left there.
    h = FnHistogramSettings();
    h.automaticCount = 6;
    std::vector<double> shownBreaks;
    zuvtest::runInToolkit([&] {
        ModuleCode = 6;
        std::string picture;
        zuvtest::IdleScript script({
            whenShown(kInfoDialog,
                      [&] {
                          picture = zuvtest::savePng(tkGetWindowHandle(kInfoDialog), "data-set-info-histogram");
                          // The breaks are copied while the dialog is open, because they are empty
                          // once it has closed.
                          shownBreaks = h.breaks;
                          clickItem(kInfoDialog, 65);  // Specify intervals
                      }),
            whenShown(kInfoDialog,
                      [&] {
                          // Intervals... serves the specified cut-offs; the count is the automatic one's.
                          EXPECT_TRUE(IsWindowEnabled(zuvtest::dialogItem(kInfoDialog, 5)));
                          EXPECT_FALSE(IsWindowEnabled(zuvtest::dialogItem(kInfoDialog, 221)));
                          clickItem(kInfoDialog, 64);  // back to automatic
                          h.fillColour = 3;        // as a pick in the colour picker leaves it
                          h.outline.color = 5;
                      }),
            whenShown(kInfoDialog, [] { clickItem(kInfoDialog, 2); }),
        });
        EXPECT_FALSE(fniDataSetInfoDialog(d, 1000, 8, 8));
        EXPECT_FALSE(picture.empty());
    });
    EXPECT_EQ(shownBreaks.size(), 7u) << "six automatic intervals drawn when the dialog opened";
    EXPECT_EQ(h.mode, 0);
    // Cancel does not undo everything: the cut-offs taken over by the switch to specified
    // intervals outlive it, while the two colours changed in the script return to 9 and 1.
    EXPECT_TRUE(h.specifiedSet);
    EXPECT_EQ(h.specified, shownBreaks) << "the cut-offs start as the intervals on show";
    EXPECT_EQ(h.fillColour, 9);
    EXPECT_EQ(h.outline.color, 1);
    EXPECT_TRUE(h.breaks.empty()) << "the breaks go with the dialog";
    fnDeleteAllFunctions(&list);
}

}  // namespace
