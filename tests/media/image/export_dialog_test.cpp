// The Export Region dialog itself: each check box enables its file button
// and path, the file buttons take the names chosen (shown shortened), and
// OK writes what is checked at the resolution chosen and nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../files/file_dialog_step.h"
#include "image_fixture.h"
#include "support/dialog_driver.h"
#include "work/media/texture/texture.h"

namespace export_dialog_test {
namespace {

using imagetest::ImageState;
using Step = std::function<bool()>;

// Drives the dialog with a script of steps that run while tmExportRegionDialog is open, and checks
// the files left behind once it has returned. The steps record the enabled states and the shown
// path in locals of the test, which are compared after the window is done with. Their order
// matters: a click on a file button must be followed directly by the step that answers its file
// dialog.
constexpr int kDialog = 246;

// Turns a plain action into a Step that reports true as soon as the action has run, so it never
// waits for a condition as whenShown does.
Step act(std::function<void()> f) {
    return [f = std::move(f)] {
        f();
        return true;
    };
}

bool isEnabled(int id) { return zuvtest::enabled(zuvtest::dialogItem(kDialog, id)); }

class ExportDialog : public ImageState {};

TEST_F(ExportDialog, TheChecksEnableTheirRowsAndOkWritesWhatIsChecked) {
    struct Enabled {
        bool tiffButton, resolution, regButton, regText, worldButton;
    };
    Enabled opened{}, afterUnchecking{};
    std::string shownTiff;
    const std::string tif = scratch.file("out.tif"), tfw = scratch.file("out.tfw");
    inWindow([&](int, int) {
        drSetCanvasSize(600, 400, 0, -1);
        vwView.viewWindow = ViewWindow{0, 60, 0, 40};
        ASSERT_EQ(tmReadTiffImageFile(imagetest::plainTiff(scratch.file("a.tif"), 40, 30).c_str()), 1);
        MapImage& m = tmMapImage;
        // The image over more than the whole view.
        const double uv[3][2] = {{0, 1}, {0, 0}, {1, 0}};
        // The corners span x from -5 to 70 and y from -5 to 50, beyond the view's 0 to 60 by 0 to
        // 40 on each side, so the exported region is cut to the view and fills the canvas.
        const double xy[3][2] = {{-5, 50}, {-5, -5}, {70, -5}};
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 2; ++i) m.registerUV[k][i] = uv[k][i], m.registerXY[k][i] = xy[k][i];
        ASSERT_EQ(tmComputeImageCorners(), 0);
        ASSERT_EQ(tmSampleImage(), 0);
        auto enabledNow = [] { return Enabled{isEnabled(22), isEnabled(59), isEnabled(23), isEnabled(17), isEnabled(62)}; };
        zuvtest::IdleScript script({zuvtest::whenShown(kDialog,
                                                       [&] {
                                                           opened = enabledNow();
                                                           // Item 65 starts checked, as the registration button
                                                           // and path are enabled on opening. Unchecking it
                                                           // must disable those two alone.
                                                           zuvtest::toggleCheck(kDialog, 65);
                                                       }),
                                    act([&] {
                                        afterUnchecking = enabledNow();
                                        zuvtest::clickItem(kDialog, 22);
                                    }),
                                    filestest::answerFileDialog(tif), act([&] {
                                        shownTiff = zuvtest::text(zuvtest::dialogItem(kDialog, 16));
                                        zuvtest::chooseRadio(kDialog, 59, 60, 59);
                                        zuvtest::clickItem(kDialog, 62);
                                    }),
                                    filestest::answerFileDialog(tfw), act([] { zuvtest::clickItem(kDialog, 1); })});
        // The script has to exist before this call, which returns only after the last step has
        // clicked item 1.
        EXPECT_EQ(tmExportRegionDialog(), 0);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(m.exportRegistration, 0) << "the choice is kept for the next export";
    });
    EXPECT_TRUE(opened.tiffButton && opened.resolution && opened.regButton && opened.regText && opened.worldButton);
    EXPECT_TRUE(afterUnchecking.tiffButton && afterUnchecking.worldButton);
    EXPECT_FALSE(afterUnchecking.regButton || afterUnchecking.regText);
    // Looks for the file name alone, since the folders before it may be shortened.
    EXPECT_NE(shownTiff.find("out.tif"), std::string::npos) << shownTiff;
    // "Screen": the view's 600 x 400 pixels.
    Texture read;
    ASSERT_EQ(tfReadTiffTexture(tif.c_str(), &read), 0);
    EXPECT_EQ(read.image.width, 600);
    EXPECT_EQ(read.image.height, 400);
    txiReleaseTexImage(&read, 2);
    EXPECT_TRUE(std::filesystem::exists(tfw));
    // No name was ever chosen for a registration file, so the whole folder is searched by
    // extension.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.file("")))
        EXPECT_NE(entry.path().extension(), ".img") << "no registration file was asked for";
}

}  // namespace
}  // namespace export_dialog_test
