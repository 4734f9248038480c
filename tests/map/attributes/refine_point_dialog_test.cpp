// The Refine Point dialog driven as the user would: the blocks greyed with
// their toggles, the differs marks as mixed check boxes, the lower limit of
// the sizes and Cancel giving the record back as it came.
#include <gtest/gtest.h>

#include "../coverage/map_fixture.h"
#include "data/map/attributes/feature_attributes.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"
#include "ui/map/attributes/attribute_dialogs.h"

namespace {

constexpr int kDialog = 203;

bool enabled(int id) { return IsWindowEnabled(zuvtest::dialogItem(kDialog, id)); }

TEST(RefinePointDialog, TogglesGreyTheirBlocksAndOkKeepsTheEdits) {
    RefinePointAtts r;
    r.refineY = 1;
    BYTE xDiffers = 0, yDiffers = 0;
    bool xBefore = true, yBefore = false, xAfter = false;
    zuvtest::MessageLog log;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(kDialog, [&] {
                                        zuvtest::savePng(tkGetWindowHandle(kDialog), "refine_point_dialog");
                                        xBefore = enabled(4) || enabled(11) || enabled(12);
                                        yBefore = enabled(14) && enabled(21) && enabled(22);
                                        zuvtest::toggleCheck(kDialog, 3);
                                    }),
                                    zuvtest::whenShown(kDialog, [&] {
                                        xAfter = enabled(4) && enabled(8) && enabled(11);
                                        zuvtest::typeInto(kDialog, 4, "0");  // below 0.001: refused
                                        zuvtest::typeInto(kDialog, 16, "1.5");
                                        zuvtest::chooseRadio(kDialog, 11, 12, 11);
                                        zuvtest::clickItem(kDialog, 1);
                                    })});
        EXPECT_TRUE(feDialogRefinePoint(&r, &xDiffers, &yDiffers));
        EXPECT_TRUE(script.finished());
    });
    EXPECT_FALSE(xBefore);
    EXPECT_TRUE(yBefore);
    EXPECT_TRUE(xAfter);
    EXPECT_EQ(r.refineX, 1);
    EXPECT_EQ(r.refineY, 1);
    // A size below the limit is refused with a message and the old one kept.
    EXPECT_DOUBLE_EQ(r.xBaseSize, 10.0);
    EXPECT_EQ(log.texts().size(), 1u);
    EXPECT_DOUBLE_EQ(r.yBias, 1.5);
    EXPECT_EQ(r.xCellCentre, 0);
    EXPECT_EQ(r.yCellCentre, 1);
    EXPECT_EQ(xDiffers, 0);
    EXPECT_EQ(yDiffers, 0);
}

// A differs mark shows as the mixed state and comes back set when OK is
// pressed without touching the box, so each point keeps its own toggle.
TEST(RefinePointDialog, DiffersMarkSurvivesOkUntouched) {
    RefinePointAtts r;
    BYTE xDiffers = 1, yDiffers = 0;
    int mixedX = 0, mixedY = 1;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(kDialog, [&] {
            tkIsMixedState(kDialog, 3, &mixedX);
            tkIsMixedState(kDialog, 13, &mixedY);
            zuvtest::clickItem(kDialog, 1);
        })});
        EXPECT_TRUE(feDialogRefinePoint(&r, &xDiffers, &yDiffers));
    });
    EXPECT_EQ(mixedX, 1);
    EXPECT_EQ(mixedY, 0);
    EXPECT_EQ(xDiffers, 1);
    EXPECT_EQ(yDiffers, 0);
}

TEST(RefinePointDialog, CancelGivesTheRecordBackAndLeavesTheMarks) {
    RefinePointAtts r;
    r.refineX = 1;
    r.xBaseSize = 4.0;
    const RefinePointAtts before = r;
    BYTE xDiffers = 1, yDiffers = 1;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(kDialog, [&] {
            zuvtest::typeInto(kDialog, 4, "7.5");
            zuvtest::toggleCheck(kDialog, 13);
            zuvtest::chooseRadio(kDialog, 11, 12, 11);
            zuvtest::clickItem(kDialog, 2);
        })});
        EXPECT_FALSE(feDialogRefinePoint(&r, &xDiffers, &yDiffers));
    });
    EXPECT_EQ(r.refineX, before.refineX);
    EXPECT_EQ(r.refineY, before.refineY);
    EXPECT_DOUBLE_EQ(r.xBaseSize, before.xBaseSize);
    EXPECT_EQ(r.xCellCentre, before.xCellCentre);
    EXPECT_EQ(xDiffers, 1);
    EXPECT_EQ(yDiffers, 1);
}

// Two selected points, one refined in x and one without a part: both boxes
// open mixed, OK untouched leaves both as they were; clearing the last
// toggle of a point frees its part.
class GridRefinePoints : public maptest::MapTest {};

TEST_F(GridRefinePoints, MixedTogglesKeepEachPointAndClearedTogglesFreeTheParts) {
    FeaturePoint* a = node(0, 0, 'p');
    FeaturePoint* b = node(5, 0, 'p');
    FeaturePoint* other = node(9, 9, 'p');
    ASSERT_TRUE(feCreateFpointAtts(&a->nodeData->atts, apRefine));
    a->nodeData->atts.refine->refineX = 1;
    a->nodeData->atts.refine->xBaseSize = 3.0;
    ASSERT_TRUE(feCreateFpointAtts(&other->nodeData->atts, apRefine));
    other->nodeData->atts.refine->refineY = 1;
    a->selected = b->selected = 1;
    int mixedX = 0;
    zuvtest::runInToolkit([&] {
        {
            zuvtest::IdleScript script({zuvtest::whenShown(kDialog, [&] {
                tkIsMixedState(kDialog, 3, &mixedX);
                zuvtest::clickItem(kDialog, 1);
            })});
            EXPECT_TRUE(feGridRefinePointDialog());
        }
        ASSERT_NE(a->nodeData->atts.refine, nullptr);
        EXPECT_EQ(a->nodeData->atts.refine->refineX, 1);
        EXPECT_DOUBLE_EQ(a->nodeData->atts.refine->xBaseSize, 3.0);
        EXPECT_EQ(b->nodeData->atts.refine, nullptr);
        {
            // One point alone: its x toggle cleared leaves no toggle on, and
            // the part goes.
            b->selected = 0;
            zuvtest::IdleScript script({zuvtest::whenShown(kDialog, [&] {
                zuvtest::toggleCheck(kDialog, 3);
                zuvtest::clickItem(kDialog, 1);
            })});
            EXPECT_TRUE(feGridRefinePointDialog());
        }
    });
    // The points are compared in list order; the one without a part makes
    // at least x differ whichever comes first.
    EXPECT_EQ(mixedX, 1);
    EXPECT_EQ(a->nodeData->atts.refine, nullptr);
    EXPECT_EQ(b->nodeData->atts.refine, nullptr);
    // An unselected point keeps its part.
    ASSERT_NE(other->nodeData->atts.refine, nullptr);
    EXPECT_EQ(other->nodeData->atts.refine->refineY, 1);
    a->selected = b->selected = 0;
    // Nothing selected: no dialog.
    EXPECT_FALSE(feGridRefinePointDialog());
}

}  // namespace
