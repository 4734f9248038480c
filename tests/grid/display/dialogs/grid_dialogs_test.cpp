// The grids' display option dialogs driven headless as the user drives
// them: what Cancel restores, the sub-dialogs that turn Cancel into
// "Close", ortho mode's rules and what each OK marks out of date.
#include <gtest/gtest.h>

#include "data/display/contour_options.h"
#include "data/grid/display/grid_contours.h"
#include "ui/grid/display/grid_dialogs.h"
#include "ui/grid/display/grid_display.h"
#include "data/grid/grid_display_options.h"
#include "data/models/model_flags.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "support/headless.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"

namespace {

// An item that does not exist counts as disabled, so a check for "not enabled" also passes for a
// wrong id. The tests that look for a grey item mostly look for the same item live as well.
bool enabled(int n, int id) {
    HWND h = zuvtest::dialogItem(n, id);
    return h && IsWindowEnabled(h);
}

// on starts at 0, so the item counts as unchecked if tkGetCheck writes nothing.
bool isChecked(int n, int id) {
    std::int8_t on = 0;
    tkGetCheck(n, id, &on);
    return on != 0;
}

std::string label(int n, int id) { return zuvtest::text(zuvtest::dialogItem(n, id)); }

// The options and flags the dialogs change, put back afterwards.
struct Saved {
    // The copies are taken when the object is made, so Saved has to be the first thing in a test,
    // before any option is preset. Being declared before a BuiltGrid also means it is destroyed
    // after it, so its clean-up runs once the grid is gone.
    Grid2DDisplayOptions grid2D = grid2DDisplay;
    Grid3DDisplayOptions grid3D = grid3DDisplay;
    FringeOptions fringes = fringeOptions;
    std::int32_t ortho = orthoMode;
    ~Saved() {
        grid2DDisplay = grid2D;
        grid3DDisplay = grid3D;
        fringeOptions = fringes;
        orthoMode = ortho;
        // The model flags are not saved but simply cleared, so each test starts without a model
        // and sets the flags it needs.
        modflowPresent = mpModelDefined = mtModelExists = 0;
        // An OK in these dialogs can build display arrays and value buffers; they are freed so
        // that the next test does not start with them.
        gdFreeGridDisplayArrays(3);
        gdFreeGridValueBuffers();
    }
};

TEST(GridDialogs, CancelOf2DOptionsRestoresEveryControlAndTheVectorColour) {
    Saved saved;
    grid2DDisplay.nodes.display = 0;
    grid2DDisplay.gridBoundary.display = 1;
    grid2DDisplay.useMaterialOpacity = 1;
    grid2DDisplay.vectorColor = 3;
    grid2DDisplay.ijOrientation.color = 5;
    // This copy is taken after the presets and is what Cancel must bring back; saved holds the
    // state from before them.
    const Grid2DDisplayOptions before = grid2DDisplay;
    // 9 is neither of the two answers, so the check below also proves that the dialog wrote its
    // result.
    BYTE cancelled = 9;
    bool barWasGrey = false, barLive = false;
    zuvtest::runWithFrame([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(107,
                                                        [&] {
                                                            zuvtest::toggleCheck(107, 6);
                                                            zuvtest::toggleCheck(107, 9);
                                                            // While material opacity is in use the bar 252 is
                                                            // grey. Radio 251 turns that off and should bring
                                                            // the bar to life.
                                                            barWasGrey = !enabled(107, 252);
                                                            zuvtest::chooseRadio(107, 250, 251, 251);
                                                        }),
                                    zuvtest::whenShown(107, [&] {
                                        // The bar is read in a step of its own, after the dialog
                                        // has had time to act on the radio chosen in the step
                                        // before.
                                        barLive = enabled(107, 252);
                                        // What a colour pick leaves behind.
                                        grid2DDisplay.vectorColor = 9;
                                        // Both colours are written straight into the options, past
                                        // the dialog's check boxes and radios. Cancel therefore
                                        // has to restore the options themselves, not just undo
                                        // what those controls changed.
                                        grid2DDisplay.ijOrientation.color = 11;
                                        zuvtest::clickItem(107, 2);
                                    })});
        gd2DGridDisplayOptionsDialog(&cancelled);
    });
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(barWasGrey);
    EXPECT_TRUE(barLive);
    EXPECT_EQ(grid2DDisplay.nodes.display, before.nodes.display);
    EXPECT_EQ(grid2DDisplay.gridBoundary.display, before.gridBoundary.display);
    EXPECT_EQ(grid2DDisplay.useMaterialOpacity, 1);
    EXPECT_EQ(grid2DDisplay.vectorColor, 3);
    EXPECT_EQ(grid2DDisplay.ijOrientation.color, 5);
    // OK keeps them.
    zuvtest::runWithFrame([&] {
        // This round starts from the values Cancel restored: the toggle takes the node display
        // from 0 to 1, and radio 251 takes material opacity from 1 to 0.
        zuvtest::IdleScript script({zuvtest::whenShown(107, [&] {
            zuvtest::toggleCheck(107, 6);
            zuvtest::chooseRadio(107, 250, 251, 251);
            zuvtest::clickItem(107, 1);
        })});
        gd2DGridDisplayOptionsDialog(&cancelled);
    });
    // The first round left 1 here, so the 0 must come from this OK.
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(grid2DDisplay.nodes.display, 1);
    EXPECT_EQ(grid2DDisplay.useMaterialOpacity, 0);
}

TEST(GridDialogs, TheContourOptionsOfACellCentredGridTurnCancelIntoClose) {
    Saved saved;
    // Three by two cells, cell-centred through the last argument. The six gradients checked at the
    // end are one for each cell.
    BuiltGrid g(false, 1, 2, 0, {0, 10, 20, 30}, {0, 10, 20}, {}, 0, 0, 0, 0, 1);
    grid2DDisplay.displayContours = 0;
    // -1 stands for a choice not made yet. Picking Quality from this state is what has to make the
    // gradients.
    grid2DDisplay.contourOptimizeOption = -1;
    std::string cancelText;
    bool greyWhileOff = false, liveWhenOn = false;
    BYTE cancelled = 9;
    zuvtest::runWithFrame([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(107,
                                                        [&] {
                                                            // Item 3 opens the contour options and is live only
                                                            // while contours are switched on, so the script
                                                            // reads it before and after toggling check 11.
                                                            greyWhileOff = !enabled(107, 3);
                                                            zuvtest::toggleCheck(107, 11);
                                                        }),
                                    zuvtest::whenShown(107,
                                                        [&] {
                                                            liveWhenOn = enabled(107, 3);
                                                            zuvtest::clickItem(107, 3);
                                                        }),
                                    zuvtest::whenShown(94,
                                                        [] {
                                                            // Radio 25 is Quality. The OK that follows belongs
                                                            // to the sub-dialog, so the change is final whatever
                                                            // happens to the main dialog.
                                                            zuvtest::chooseRadio(94, 24, 25, 25);
                                                            zuvtest::clickItem(94, 1);
                                                        }),
                                    zuvtest::whenShown(107, [&] {
                                        // The main dialog may be shown again before it has caught
                                        // up with the closed sub-dialog, so pending work is run
                                        // before the button's text is read.
                                        zuvtest::pumpUntilIdle();
                                        cancelText = label(107, 2);
                                        zuvtest::clickItem(107, 2);
                                    })});
        gd2DGridDisplayOptionsDialog(&cancelled);
    });
    EXPECT_TRUE(greyWhileOff);
    EXPECT_TRUE(liveWhenOn);
    EXPECT_EQ(cancelText, "Close");
    // The button now reads "Close" but is still item 2, and leaving through it still reports a
    // cancel and undoes the main dialog's own changes.
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(grid2DDisplay.displayContours, 0) << "the main dialog's own changes are undone";
    EXPECT_EQ(grid2DDisplay.contourOptimizeOption, 1) << "the sub-dialog's change stays";
    // Quality chosen from the unset choice: the gradients were made anew.
    EXPECT_EQ(gdCellGradients.cellGradientU.size(), 6u);
}

TEST(GridDialogs, OrthoModeSwitchesGridContoursAndIsoSurfacesOff) {
    Saved saved;
    // Item 1 is OK and item 2 is Cancel. The options are set again in each round, because OK
    // leaves them at 0.
    for (int button : {1, 2}) {
        grid3DDisplay.displayGridContours = 1;
        grid3DDisplay.displayIsosurfaces = 1;
        orthoMode = 1;
        bool contoursGrey = false, isoGrey = false, contoursShownOff = false;
        BYTE cancelled = 9;
        zuvtest::runWithFrame([&] {
            zuvtest::IdleScript script({zuvtest::whenShown(106, [&] {
                contoursGrey = !enabled(106, 26) && !enabled(106, 4);
                isoGrey = !enabled(106, 28) && !enabled(106, 6);
                // Both options are 1 at this point, so the checks show what ortho mode allows and
                // not what is stored.
                contoursShownOff = !isChecked(106, 26) && !isChecked(106, 28);
                zuvtest::clickItem(106, button);
            })});
            gd3DGridDisplayOptionsDialog(&cancelled);
        });
        EXPECT_TRUE(contoursGrey);
        EXPECT_TRUE(isoGrey);
        EXPECT_TRUE(contoursShownOff);
        // OK stores what the dialog shows, so 1 becomes 0. Cancel leaves the stored 1 alone,
        // although the check was shown off.
        EXPECT_EQ(grid3DDisplay.displayGridContours, button == 1 ? 0 : 1) << button;
        EXPECT_EQ(grid3DDisplay.displayIsosurfaces, button == 1 ? 0 : 1) << button;
    }
}

TEST(GridDialogs, GridLayerOptionsFallBackToTheDataSetWithoutTheModel) {
    Saved saved;
    grid3DDisplay.layerContouringOption = 3;  // MT3D, but no MT3D model
    // With only this model present, item 5 must be live while 6 and 7 are grey, which shows that
    // each source depends on its own model.
    modflowPresent = 1;
    bool mt3dGrey = false, modflowLive = false;
    // -5 is no valid choice, so a selection that was never read cannot pass for the expected 0.
    std::int32_t shown = -5;
    zuvtest::runWithFrame([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(144, [&] {
            mt3dGrey = !enabled(144, 7) && !enabled(144, 6);
            modflowLive = enabled(144, 5);
            tkGetSelection(144, 3, &shown);
            zuvtest::clickItem(144, 1);
        })});
        gdGridLayerOptionsDialog();
    });
    EXPECT_TRUE(mt3dGrey);
    EXPECT_TRUE(modflowLive);
    // The selection is read before OK: the dialog has already fallen back from 3 to 0 when it
    // opens, and OK then stores that 0.
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(grid3DDisplay.layerContouringOption, 0);
}

TEST(GridDialogs, EachOkMarksWhatItChangedOutOfDate) {
    Saved saved;
    // Two by one by two cells, cell-centred. A layer has 2 * 2 cell sides in one direction and 3 *
    // 1 in the other, 7 in all, so both layers together need the 14 side values checked after
    // Quality is chosen.
    BuiltGrid g(true, 1, 2, 3, {0, 10, 20}, {0, 10}, {0, 10, 20}, 0, 0, 0, 0, 1);
    modflowPresent = 1;
    // These presets differ from what the script picks, so each pick is a real change and has
    // something to mark out of date.
    grid3DDisplay.layerOptimizeOption = 0;
    grid3DDisplay.layerContouringOption = 0;
    grid3DDisplay.layerBoundary.display = 0;
    grid3DDisplay.inactiveCells.display = 0;
    gdAllocGridDisplayArrays(2, 1, 2, 1);
    // Grid Layer Options: another source, boundaries on, Quality.
    gdLayerContourInfo.isCurrent = 1;
    // Every mark starts as the opposite of what OK must leave. Three go from 1 to 0, while
    // gdLayerBoundaryRebuild goes from 0 to 1 because it asks for work instead of vouching for a
    // result.
    layerContoursValid = 1;
    gdLayerBoundaryRebuild = 0;
    gd3DGridDisplayValid = 1;
    std::string cancelText;
    BYTE cancelled = 9;
    zuvtest::runWithFrame([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(106,
                                                        [] {
                                                            // Between them these two checks switch the inactive
                                                            // cells' style and the layer contours. They belong
                                                            // to the main dialog, so they take effect only with
                                                            // its own OK.
                                                            zuvtest::toggleCheck(106, 23);
                                                            zuvtest::toggleCheck(106, 33);
                                                        }),
                                    zuvtest::whenShown(106, [] { zuvtest::clickItem(106, 34); }),
                                    zuvtest::whenShown(144,
                                                        [] {
                                                            // The stored source is the radio's place in its
                                                            // group: 5 in the group from 4 to 7 gives 5 - 4 = 1.
                                                            zuvtest::chooseRadio(144, 4, 7, 5);
                                                            zuvtest::toggleCheck(144, 21);
                                                            zuvtest::chooseRadio(144, 24, 25, 25);
                                                            zuvtest::clickItem(144, 1);
                                                        }),
                                    zuvtest::whenShown(106, [&] {
                                        zuvtest::pumpUntilIdle();
                                        cancelText = label(106, 2);
                                        // OK still counts as OK after the sub-dialog has turned
                                        // Cancel into "Close", hence the 0 in cancelled.
                                        zuvtest::clickItem(106, 1);
                                    })});
        gd3DGridDisplayOptionsDialog(&cancelled);
    });
    EXPECT_EQ(cancelText, "Close");
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(grid3DDisplay.layerContouringOption, 1);
    // Another source makes the computed layer values useless, so they and the contours drawn from
    // them both lose their mark.
    EXPECT_EQ(gdLayerContourInfo.isCurrent, 0);
    EXPECT_EQ(layerContoursValid, 0);
    EXPECT_EQ(gdLayerBoundaryRebuild, 1);
    EXPECT_EQ(gd3DGridDisplayValid, 0) << "the inactive cells' style was switched";
    EXPECT_EQ(grid3DDisplay.displayLayerContours, 1);
    // Quality: the side values have arrays of their own now.
    EXPECT_EQ(gdLayerContourInfo.midsideValues.size(), 2u * (2 * 2 + 3 * 1));

    // Cancel of Grid Layer Options marks nothing.
    gdLayerContourInfo.isCurrent = 1;
    layerContoursValid = 1;
    zuvtest::runWithFrame([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(144, [] {
            // The first part left source 1 and Quality. Radios 4 and 24 would turn both into 0, so
            // the values below show that Cancel dropped real changes.
            zuvtest::chooseRadio(144, 4, 7, 4);
            zuvtest::chooseRadio(144, 24, 25, 24);
            zuvtest::clickItem(144, 2);
        })});
        gdGridLayerOptionsDialog();
    });
    EXPECT_EQ(grid3DDisplay.layerContouringOption, 1);
    EXPECT_EQ(grid3DDisplay.layerOptimizeOption, 1);
    // The marks were set back to 1 before this round, so a Cancel that cleared them would show
    // here.
    EXPECT_EQ(gdLayerContourInfo.isCurrent, 1);
    EXPECT_EQ(layerContoursValid, 1);
}

}  // namespace
