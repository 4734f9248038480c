// The coverage display options dialogs driven as the user would: the
// dialog and title by coverage type, the toggles, the stream arrow length
// greyed with its toggle, Cancel putting everything back.
#include <gtest/gtest.h>

#include <string>

#include "../coverage/map_fixture.h"
#include "data/map/feature_display_options.h"
#include "ui/map/featuredisplay/feature_display.h"
#include "ui/map/legend/map_legend.h"
#include "data/grid/grid_frame.h"
#include "ui/grid/frame/grid_frame_edit.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/controls/controls.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"

namespace {

using maptest::MapTest;

// The dialogs edit the global featureDisplayOptions directly, so the fixture keeps a copy and puts
// it back, and each test starts from the default values with the stream arrows on.
class DisplayDialogs : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        saved = featureDisplayOptions;
        featureDisplayOptions = FeatureDisplayOptions{};
        // With the arrows on at the start, a single toggle turns them off and greys the length
        // field.
        featureDisplayOptions.streamDisplayArrows = 1;
    }
    void TearDown() override {
        featureDisplayOptions = saved;
        MapTest::TearDown();
    }
    // The buffer starts zeroed, so a window without a title gives an empty string.
    static std::string title(int n) {
        char text[200] = {};
        GetWindowTextA(tkGetWindowHandle(n), text, sizeof text);
        return text;
    }
    FeatureDisplayOptions saved;
};

// Five coverage types share three dialogs: the layer coverage uses the general one and the grid
// coverage the mesh one, each under its own title. A null picture saves no image.
TEST_F(DisplayDialogs, TheDialogAndTitleFollowTheCoverageType) {
    struct Case {
        int type, dialog;
        const char* title;
        const char* picture;
    } cases[] = {
        {ctMfLocal, 248, "Display Options (MODFLOW/MT3D Local Sources/Sinks Coverage)", "display_options_local"},
        {ctGeneral, 249, "Display Options (General Coverage)", "display_options_general"},
        {ctMfLayer, 249, "Display Options (MODFLOW/MT3D Layer Coverage)", nullptr},
        {ct2DMesh, 250, "Display Options (2D Mesh Coverage)", "display_options_mesh"},
        {ct2DGrid, 250, "Display Options (2D Grid Coverage)", nullptr},
    };
    zuvtest::runInToolkit([&] {
        for (const Case& c : cases) {
            cov()->type = c.type;
            std::string shown;
            // Starts at the opposite of the expected value, so the check can't pass unless the
            // step has run and read the control.
            bool frameEnabled = true;
            // The script has to be in place before the dialog call, which returns only once a step
            // has closed the dialog. The title and the state of item 49 must be read before that
            // click.
            zuvtest::IdleScript script({zuvtest::whenShown(c.dialog, [&] {
                shown = title(c.dialog);
                frameEnabled = IsWindowEnabled(zuvtest::dialogItem(c.dialog, 49));
                if (c.picture) zuvtest::savePng(tkGetWindowHandle(c.dialog), c.picture);
                zuvtest::clickItem(c.dialog, 2);
            })});
            EXPECT_FALSE(feDisplayOptionsDialog());
            // Shows that the step really ran, and that the dialog didn't return without it.
            EXPECT_TRUE(script.finished());
            EXPECT_EQ(shown, c.title);
            EXPECT_FALSE(frameEnabled) << "no grid frame";
        }
    });
}

TEST_F(DisplayDialogs, OkKeepsTheTogglesAndCancelRestoresThem) {
    cov()->type = ctMfLocal;
    zuvtest::runInToolkit([&] {
        bool lengthEnabled = true;
        {
            // Two steps on one opening: the first leaves the dialog up after its changes, and the
            // second reads whether the length field is greyed before it cancels with item 2.
            zuvtest::IdleScript script({zuvtest::whenShown(248,
                                                           [&] {
                                                               zuvtest::toggleCheck(248, 6);   // points off
                                                               zuvtest::toggleCheck(248, 56);  // arrows off
                                                               zuvtest::typeInto(248, 63, "30");
                                                           }),
                                        zuvtest::whenShown(248, [&] {
                                            lengthEnabled = IsWindowEnabled(zuvtest::dialogItem(248, 63));
                                            zuvtest::clickItem(248, 2);
                                        })});
            EXPECT_FALSE(feLocalDisplayOptionsDialog());
            EXPECT_TRUE(script.finished());
        }
        EXPECT_FALSE(lengthEnabled);
        // Cancel must undo all three changes, including the 30 typed into the length field: the
        // values are back at 1, 1 and 15.
        EXPECT_EQ(featureDisplayOptions.displayPoint, 1);
        EXPECT_EQ(featureDisplayOptions.streamDisplayArrows, 1);
        EXPECT_EQ(featureDisplayOptions.streamArrowSize, 15);
        {
            // The arrows stay on this time, so the length field is enabled when 30 is typed. Item
            // 1 accepts, and both changes must then be in the global options.
            zuvtest::IdleScript script({zuvtest::whenShown(248, [&] {
                zuvtest::toggleCheck(248, 6);
                zuvtest::typeInto(248, 63, "30");
                zuvtest::clickItem(248, 1);
            })});
            EXPECT_TRUE(feLocalDisplayOptionsDialog());
            EXPECT_TRUE(script.finished());
        }
        EXPECT_EQ(featureDisplayOptions.displayPoint, 0);
        EXPECT_EQ(featureDisplayOptions.streamArrowSize, 30);
    });
}

// The lookup returns a pointer to the entry in the global options, not a copy, and brings that
// entry's display flag in line with displayArc. A caller must therefore look the style up again
// after displayArc changes.
TEST_F(DisplayDialogs, TheArcKindStyleFollowsDisplayArc) {
    featureDisplayOptions.displayArc = 0;
    EXPECT_EQ(feGetArcKindDisplayStyle(akRiver), &featureDisplayOptions.arcs[fsRiver]);
    EXPECT_EQ(featureDisplayOptions.arcs[fsRiver].display, 0);
    featureDisplayOptions.displayArc = 1;
    // Kind 0, observation arcs and an out-of-range kind such as 99 all fall back to the plain
    // style.
    for (int kind : {0, static_cast<int>(akObservation), 99}) {
        EXPECT_EQ(feGetArcKindDisplayStyle(kind), &featureDisplayOptions.arcs[fsPlain]) << kind;
        EXPECT_EQ(featureDisplayOptions.arcs[fsPlain].display, 1);
    }
}

// The grid frame's sample is painted only while a frame exists; without one
// the canvas keeps what it showed.
TEST_F(DisplayDialogs, TheGridFrameSampleIsPaintedOnlyWhileAFrameExists) {
    cov()->type = ctMfLocal;
    // Checked before the dialog opens, because the first drawing below has to run without a frame.
    ASSERT_EQ(gridFrame, nullptr);
    std::uint32_t before = 0, without = 0, with = 0;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(248, [&] {
            HWND sample = zuvtest::dialogItem(248, 48);
            RECT r{};
            GetClientRect(sample, &r);
            const int x = r.right / 2, y = r.bottom / 2;
            // Fills the sample with a known colour, so that any painting by the next call would
            // show at the centre pixel.
            gnFillCanvas(248, 48, 5);
            before = zuvtest::canvasPixel(248, 48, x, y);
            feDrawLocalDisplaySamples();
            without = zuvtest::canvasPixel(248, 48, x, y);
            GridFrame frame = gdiNewGridFrameValues();
            // The global points at a local of this step, so it must be null again before the step
            // ends; later drawing would otherwise follow a dangling pointer.
            gridFrame = &frame;
            feDrawLocalDisplaySamples();
            with = zuvtest::canvasPixel(248, 48, x, y);
            gridFrame = nullptr;
            zuvtest::clickItem(248, 2);
        })});
        feDisplayOptionsDialog();
        EXPECT_TRUE(script.finished());
    });
    // The three pixels are compared after the dialog has closed: the one drawn without a frame
    // must equal the fill, and the one drawn with a frame must differ from it.
    EXPECT_EQ(without, before);
    EXPECT_NE(with, before);
}

}  // namespace
