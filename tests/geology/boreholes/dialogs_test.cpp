// The Borehole Display Options dialog and the Import Sample Data dialog:
// binding, greying, the width check on OK, Cancel putting everything back,
// and pictures of both.
#include <string>

#include "boreholes_fixture.h"
#include "ui/geology/boreholes/borehole_display_dialog.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"
#include "ui/geology/boreholes/sample_import.h"

namespace {

using bhtest::BoreholeTest;
using bhtest::told;

// Each test builds an IdleScript whose steps click, type and read inside an open dialog, then
// makes the call that opens it. The steps capture locals by reference, so the script and those
// locals must outlive the dialog call. Results are checked after the call returns, from those
// locals and, for the display dialog, from the global boreholeDisplay. The display tests run on
// BoreholeTest, whose TearDown puts boreholeDisplay back; the import test needs no fixture, since
// its dialog writes to variables passed by the caller.
constexpr int kDialog = 34;

using BoreholeDisplayDialog = BoreholeTest;

bool isEnabled(int id) { return zuvtest::enabled(zuvtest::dialogItem(kDialog, id)); }

TEST_F(BoreholeDisplayDialog, OkChecksTheWidthsAndKeepsTheEdits) {
    // The greying checks depend on these starting values: stratigraphy on, type 0, and the sample
    // plot off, which is why items 23 and 210 are expected grey in the first step.
    boreholeDisplay.minWidth = 1;
    boreholeDisplay.maxWidth = 3;
    boreholeDisplay.displayStratigraphy = 1;
    boreholeDisplay.displayType = 0;
    boreholeDisplay.samplePlotCurve.display = 0;
    // Starts at 9, neither of the two results, so the check for 0 at the end proves that the
    // dialog wrote it.
    BYTE cancelled = 9;
    bool greyedWhileOff = false, polylineWidthLive = false, plotGreyed = false;
    std::string picture;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(kDialog,
                                                       [&] {
                                                           picture = zuvtest::savePng(tkGetWindowHandle(kDialog),
                                                                                      "borehole-display-options");
                                                           plotGreyed = !isEnabled(23) && !isEnabled(210);
                                                           // The arguments are the first and last button of the
                                                           // group and the one to choose. The effect of the
                                                           // choice is read in the next step.
                                                           zuvtest::chooseRadio(kDialog, 101, 102, 102);
                                                       }),
                                    zuvtest::whenShown(kDialog,
                                                       [&] {
                                                           polylineWidthLive = isEnabled(22) && !isEnabled(20);
                                                           // Switches stratigraphy off; both width items must
                                                           // then be grey, whichever type is chosen.
                                                           zuvtest::toggleCheck(kDialog, 30);
                                                       }),
                                    zuvtest::whenShown(kDialog,
                                                       [&] {
                                                           greyedWhileOff = !isEnabled(22) && !isEnabled(20);
                                                           // Item 20 is grey while stratigraphy is off or 102
                                                           // is chosen, so both are put back before anything is
                                                           // typed into it.
                                                           zuvtest::toggleCheck(kDialog, 30);
                                                           zuvtest::chooseRadio(kDialog, 101, 102, 101);
                                                           // A minimum of 5 against a maximum of 2 breaks the
                                                           // width rule, so this OK must warn and leave the
                                                           // dialog open for the next step.
                                                           zuvtest::typeInto(kDialog, 20, "5");
                                                           zuvtest::typeInto(kDialog, 21, "2");
                                                           zuvtest::clickItem(kDialog, 1);
                                                       }),
                                    zuvtest::whenShown(kDialog,
                                                       [&] {
                                                           // The 5 typed earlier is still in its field, so
                                                           // correcting the maximum alone gives 5 < 7 and the
                                                           // second OK is accepted.
                                                           zuvtest::typeInto(kDialog, 21, "7");
                                                           zuvtest::clickItem(kDialog, 1);
                                                       })});
        bhDisplayOptionsDialog(&cancelled);
    });
    EXPECT_FALSE(picture.empty());
    EXPECT_TRUE(plotGreyed);
    EXPECT_TRUE(polylineWidthLive);
    EXPECT_TRUE(greyedWhileOff);
    EXPECT_EQ(cancelled, 0);
    // Stops the test here if nothing was recorded, since told()[0] on an empty vector is
    // undefined.
    ASSERT_FALSE(told().empty());
    EXPECT_EQ(told()[0], (std::pair<int, std::string>{mkWarning, "Minimum width should be less than maximum width."}));
    EXPECT_DOUBLE_EQ(boreholeDisplay.minWidth, 5);
    EXPECT_DOUBLE_EQ(boreholeDisplay.maxWidth, 7);
    // Type 102 was chosen on the way, but 101 came last, so the type ends at 0. Stratigraphy was
    // toggled twice and ends on.
    EXPECT_EQ(boreholeDisplay.displayType, 0);
    EXPECT_EQ(boreholeDisplay.displayStratigraphy, 1);
}

// Cancel puts back the bound settings and the styles changed through the
// sample canvases; switching the specified range on takes the active data
// set's range.
TEST_F(BoreholeDisplayDialog, CancelPutsEverythingBack) {
    Borehole* b = hole("h", {0, -2});
    // One data set with the values -4 and 6 at elevations 0 and -1; they are the range the dialog
    // is expected to take over.
    samples(b, {{-4, 6}}, {"v"});
    boreholeDisplay.minWidth = 1;
    boreholeDisplay.maxWidth = 3;
    boreholeDisplay.samplePoints.color = 2;
    boreholeDisplay.waterTable.color = 15;
    // The range starts off with a maximum of 0, so a 6 read later can only have come from
    // switching it on.
    boreholeDisplay.useSpecifiedRange = 0;
    boreholeDisplay.colorRangeMax = 0;
    BYTE cancelled = 9;
    double rangeMax = 0, rangeMin = 0;
    bool colorsShown = false;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script(
            {zuvtest::whenShown(kDialog,
                                [&] {
                                    zuvtest::typeInto(kDialog, 20, "2");
                                    zuvtest::typeInto(kDialog, 21, "9");
                                    zuvtest::toggleCheck(kDialog, 44);
                                    // The point colour as its picker would change it.
                                    boreholeDisplay.samplePoints.color = 11;
                                }),
             zuvtest::whenShown(kDialog,
                                [&] {
                                    // Read while the dialog is still open, because Cancel sets the
                                    // maximum back to 0.
                                    rangeMax = boreholeDisplay.colorRangeMax;
                                    rangeMin = boreholeDisplay.colorRangeMin;
                                    // This opens the colour picker on top of the dialog, so the
                                    // next step waits for AP_COLOR_DIALOG instead of kDialog.
                                    zuvtest::clickItem(kDialog, 15);
                                }),
             zuvtest::whenShown(AP_COLOR_DIALOG,
                                [&] {
                                    colorsShown = true;
                                    // Leaves the picker without taking a colour; the last step
                                    // then cancels the options dialog itself.
                                    zuvtest::clickItem(AP_COLOR_DIALOG, 2);
                                }),
             zuvtest::whenShown(kDialog, [] { zuvtest::clickItem(kDialog, 2); })});
        bhDisplayOptionsDialog(&cancelled);
    });
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(colorsShown) << "the water table's sample opens the colour picker";
    EXPECT_EQ(rangeMax, 6);
    EXPECT_EQ(rangeMin, -4);
    EXPECT_DOUBLE_EQ(boreholeDisplay.minWidth, 1);
    EXPECT_DOUBLE_EQ(boreholeDisplay.maxWidth, 3);
    // The 11 was written straight into the global, not typed into an item, so getting 2 back takes
    // a copy saved before the edits.
    EXPECT_EQ(boreholeDisplay.samplePoints.color, 2);
    EXPECT_EQ(boreholeDisplay.waterTable.color, 15);
    EXPECT_EQ(boreholeDisplay.useSpecifiedRange, 0);
    EXPECT_EQ(boreholeDisplay.colorRangeMax, 0);
}

TEST(ImportDialog, NameTopAndDepthColumn) {
    std::string name = "hole";
    double x = 0, y = 0, z = 0;
    int column = 0;
    bool ok = false, greyed = false;
    std::string picture;
    zuvtest::runInToolkit([&] {
        // One script serves two calls: its first step answers the dialog opened with false as the
        // last argument, its second the one opened with true.
        zuvtest::IdleScript script({zuvtest::whenShown(186, [&] {
            picture = zuvtest::savePng(tkGetWindowHandle(186), "import-sample-data");
            zuvtest::typeInto(186, 10, "CPT 9");
            zuvtest::typeInto(186, 11, "12.5");
            zuvtest::typeInto(186, 13, "-3");
            // The second button of the pair comes back as column 1, while the variable started at
            // 0.
            zuvtest::chooseRadio(186, 41, 42, 42);
            zuvtest::clickItem(186, 1);
        }),
                                    zuvtest::whenShown(186, [&] {
                                        greyed = !zuvtest::enabled(zuvtest::dialogItem(186, 41)) &&
                                                 !zuvtest::enabled(zuvtest::dialogItem(186, 25));
                                        zuvtest::clickItem(186, 2);
                                    })});
        ok = bhiImportSampleDataDialog(name, &x, &y, &z, &column, false);
        std::string other = "other";
        // Distinct starting values, so that a cancelled dialog writing to its outputs would show.
        double a = 1, b = 2, c = 3;
        int d = 0;
        EXPECT_FALSE(bhiImportSampleDataDialog(other, &a, &b, &c, &d, true));
        EXPECT_EQ(other, "other");
        EXPECT_EQ(a, 1);
    });
    EXPECT_FALSE(picture.empty());
    EXPECT_TRUE(ok);
    EXPECT_TRUE(greyed);
    EXPECT_EQ(name, "CPT 9");
    EXPECT_EQ(x, 12.5);
    EXPECT_EQ(z, -3);
    EXPECT_EQ(column, 1);
}

}  // namespace
