// Pictures of the drawing objects in plan and in an oblique view, and of
// their dialogs, saved to look at (and, with ZUV_DOCS_PICTURES, for docs/).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "drawing_fixture.h"
#include "ui/map/drawing/drawing_dialogs.h"
#include "ui/map/drawing/drawing_order.h"
#include "ui/map/drawing/drawing_plane.h"
#include "platform/gdi/gdi.h"
#include "render/scene/scene.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

using namespace zuvtest;

namespace {

// An empty path means that the picture couldn't be saved, and the caller's check fails. Copying to
// the docs folder replaces an earlier picture of the same name; a copy that fails throws instead
// of returning false.
bool keep(HWND w, const char* name) {
    const std::string path = savePng(w, name);
    if (path.empty()) return false;
    if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"))
        std::filesystem::copy_file(path, std::string(docs) + "/" + name + ".png",
                                   std::filesystem::copy_options::overwrite_existing);
    return true;
}

// The rectangle and the text lie at z 0, the line at 10 and the oval at 20. In plan these heights
// don't show; in the oblique view they set the objects apart.
void sceneObjects() {
    MapShape* rect = addShape(1, {0, 100, 0}, {0, 40, 0}, {80, 40, 0}, {80, 100, 0});
    rect->fillPattern = 2;
    rect->fillColour = 6;
    rect->line.colour = 3;
    rect->line.width = 2;
    MapShape* oval = addShape(2, {110, 100, 20}, {110, 40, 20}, {200, 40, 20}, {200, 100, 20});
    oval->fillPattern = 0;
    oval->fillColour = 9;
    oval->line.colour = 4;
    MapLine* line = addLine({{200, 0, 10}, {120, -20, 10}, {0, 0, 10}}, 3);
    line->line.colour = 5;
    line->line.width = 2;
    MapText* text = addText("Observation well 12", {20, 120, 0});
    text->filled = 1;
    text->fillColour = 11;
    text->line.colour = 1;
}

TEST_F(DrawingObjects, PicturesOfTheFourKindsAndTheirDialogs) {
    useHeadless();
    ASSERT_TRUE(platform::gdiSetDisplayDepth(32));
    // Messages are swallowed so that none waits for an answer. The presenter is a global and is
    // reset after the toolkit run.
    gnSetMessagePresenter([](int, const char*) {});
    runInToolkit([] {
        // A failed assertion in here returns from the lambda only, so the presenter is still reset
        // below.
        ASSERT_TRUE(vwAllocViewMatrices());
        sceneObjects();
        const struct {
            double theta, alpha;
            const char* name;
        } views[] = {{0, 90, "drawing-objects-plan"}, {30, 35, "drawing-objects-oblique"}};
        for (const auto& v : views) {
            ASSERT_TRUE(frameSceneAt(v.theta, v.alpha));
            dpDrawScene();
            EXPECT_TRUE(keep(tkGetWindowHandle(0), v.name));
        }
        // Selected after the two scene pictures, so they show no markers, and before the dialogs,
        // so that the text dialog has an object to work on.
        mwTextList->selected = 1;
        const struct {
            int dialog;
            const char* name;
            void (*open)();
        } dialogs[] = {
            {213, "dialog-line-attributes", mwLineAttributesDialog},
            {214, "dialog-rectangle-oval-attributes", mwRectangleOvalAttributesDialog},
            {215, "dialog-drawing-depth", mwDrawingDepthDialog},
            {224, "dialog-map-text-attributes", [] {
                 BYTE cancelled = 0;
                 mwMapTextAttributesDialog(&cancelled);
             }},
            {251, "dialog-drawing-display-options", [] { mwDisplayOptionsDialog(); }},
        };
        for (const auto& d : dialogs) {
            const int n = d.dialog;
            const char* name = d.name;
            // The script must exist before the dialog opens, because the opening call doesn't
            // return until the dialog is closed. Its first step waits for the dialog, the second
            // lets pending painting finish before taking the picture, then presses item 2, Cancel,
            // which leaves the attributes unchanged.
            IdleScript script({whenShown(n, [] {}), [n, name] {
                                   pumpUntilIdle();
                                   EXPECT_TRUE(keep(tkGetWindowHandle(n), name));
                                   clickItem(n, 2);
                                   return true;
                               }});
            d.open();
        }
        vwFreeViewMatrices();
    });
    gnSetMessagePresenter(nullptr);
}

}  // namespace
