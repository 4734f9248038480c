// The map image in the real program: a project whose IMAGE card names a
// registration file opens with the image sampled behind a TIN in plan
// view; Images > Resample samples the moved view, Fit Entire frames the
// image, Display Opts drapes it on the 2D grid, and Delete asks first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "../../files/file_dialog_step.h"
#include "app/shell.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/datasets/material.h"
#include "data/common/module_codes.h"
#include "foundation/trilist.h"
#include "platform/resource/resource.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/full_disk.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "ui/grid/display/grid_display.h"
#include "ui/media/image/map_image.h"
#include "work/media/image_options.h"
#include "work/media/tiff/tiff.h"

namespace {

using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

using MapImageMenus = zuvtest::ProgramRunTest;

// Dialog numbers. In the inquiry, item 1 goes ahead and item 2 keeps things as they are.
constexpr int kDisplayOptions = 206, kInquiry = 17;

// Bands of colour, 40 x 30 pixels unless asked otherwise.
void writeImage(const std::string& path, int width = 40, int height = 30) {
    // No height is given here: the image gets as many rows as are put before the stream is ended.
    // The gtest ASSERT macros need a function returning void, which is why this helper reports
    // nothing to its caller.
    ASSERT_EQ(tfBeginTiffStream(path.c_str(), width, 24, 1), 0);
    std::vector<double> row(3 * static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Three components per pixel, the first banded by column and the second by row. Pixel
            // (12, 25) gets 0.8 from 12 / 10 % 2 = 1, then 0.3 from 25 / 10 % 2 = 0, then the
            // constant 0.6.
            row[3 * x] = 0.2 + 0.6 * (x / 10 % 2), row[3 * x + 1] = 0.3 + 0.5 * (y / 10 % 2), row[3 * x + 2] = 0.6;
        }
        ASSERT_EQ(tfPutColorRow(0, row.data()), 0);
    }
    ASSERT_EQ(tfEndTiffStream(), 0);
}

// The share of the graphics window's pixels unlike its background.
double inked() {
    const platform::Surface s = zuvtest::image(tkGetWindowHandle(0));
    if (s.pixels.empty()) return 0;
    // The pixel in column 2 of row 2 stands for the background, just inside the corner. The
    // drawing must leave it uncovered: if the image reached it, the share would be counted against
    // an image colour instead.
    const std::uint32_t background = s.pixels[2 * s.width + 2];
    int n = 0;
    for (std::uint32_t p : s.pixels)
        if (p != background) ++n;
    return double(n) / s.pixels.size();
}

// The step returns false until the inquiry is up, and clicks only then, so it can directly follow
// the menu pick that raises the question. The button is captured by value because the step runs
// long after this call has returned.
std::function<bool()> answerInquiry(int button) {
    return [button] {
        if (!tkIsWindowShown(kInquiry)) return false;
        zuvtest::clickItem(kInquiry, button);
        return true;
    };
}

TEST_F(MapImageMenus, OpenedBehindATinThenResampledFittedDrapedAndDeleted) {
    writeImage(scratch_.file("site.tif"));
    // The points map pixels to the map: 32 columns (4 to 36) span 10 units and 24 rows (3 to 27)
    // span 10 units. The 4 columns and 3 rows left over on each side add 1.25 units, which puts
    // the image's edges at -1.25 and 11.25.
    scratch_.write("site.img", "IMAGE \nTIFF \"site.tif\"\nIMREGPTS\nPT1 4 27 0 10\nPT2 4 3 0 0\nPT3 36 3 10 0\n");
    scratch_.write("hill.tin", "TIN\nBEGT\nTNAM hill\nVERT 4\n0 0 0\n10 0 1\n10 10 2\n0 10 3\nTRI 2\n1 2 3\n1 3 4\nENDT\n");
    scratch_.write("g.2dg", "GRID2D\nTYPE 0\nIJ +x +y\nDIM 3 3\n0\n5\n10\n0\n5\n10\n");
    const std::string project =
        scratch_.write("site.sup", "SUPER\nTIN \"hill.tin\"\nGRID2D \"g.2dg\"\nIMAGE \"site.img\"\n");
    // Cleared so that only opening the project can turn it on. The result variables below likewise
    // start at values that fail their checks, should a step not run.
    imageDisplayFlag = 0;

    bool shown = false, sampled = false, resampled = false, fitted = false, draped = false;
    bool keptAfterNo = false, goneAfterYes = false;
    double withImage = 0, withoutImage = 1;
    std::string picture;
    ViewWindow moved{};
    const Steps steps =
        Steps{step([] { gsSwitchModule(MODULE_MAP); })} + menu({"File", "Open..."}) +
        Steps{filestest::answerFileDialog(project), [] { return tmGetCurrentImage() != nullptr; },
              step([&] {
                  shown = imageDisplayFlag == 1;
                  sampled = tmMapImage.bitmapId >= 0 && vwView.planView;
                  // Sampled before the view was framed on it; sampled again for
                  // the framed view, as Resample would.
                  tmSampleImage();
                  gsRedrawGraphicsWindow(0);
                  withImage = inked();
                  picture = zuvtest::savePng(tkGetWindowHandle(0), "map-image");
                  // The picture is copied out only when this environment variable is set; an
                  // ordinary run leaves it in the place savePng chose.
                  if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"))
                      std::filesystem::copy_file(picture, std::string(docs) + "/map-image.png",
                                                 std::filesystem::copy_options::overwrite_existing);
                  // The same view is drawn again with the image hidden, so the two shares differ
                  // by the image alone. The flag goes back on before the menu steps that follow.
                  imageDisplayFlag = 0;
                  gsRedrawGraphicsWindow(0);
                  withoutImage = inked();
                  imageDisplayFlag = 1;
                  // A pan to the right by a third of the view.
                  ViewWindow& vw = vwView.viewWindow;
                  // Worked out before either edge moves, since the width changes as soon as xMin
                  // does. A view from 0 to 30 gives 10 and becomes 10 to 40.
                  const double third = (vw.xMax - vw.xMin) / 3;
                  vw.xMin += third, vw.xMax += third;
                  moved = vw;
              })} +
        menu({"Images", "Resample"}) +
        Steps{step([&] {
            const MapImage& m = tmMapImage;
            // Compared exactly, as the sample is expected to carry the view's own edges. Only x is
            // checked because the pan left y alone.
            resampled = m.bitmapId >= 0 && m.clipWindow[0] == moved.xMin && m.clipWindow[1] == moved.xMax;
        })} +
        menu({"Images", "Fit Entire"}) +
        Steps{step([&] {
            // The corners' box (-1.25 .. 11.25 both ways) and 5 % of it on
            // each side, widened along one axis to the canvas's shape.
            const ViewWindow& vw = vwView.viewWindow;
            const double w = vw.xMax - vw.xMin, h = vw.yMax - vw.yMin;
            // The centre is (-1.25 + 11.25) / 2 = 5 on both axes. The side that was not widened
            // measures 12.5 + 2 * 0.625 = 13.75, and it is the smaller one whatever the shape of
            // the canvas.
            fitted = std::abs((vw.xMin + vw.xMax) / 2 - 5) < 1e-6 && std::abs((vw.yMin + vw.yMax) / 2 - 5) < 1e-6 &&
                     std::abs(std::min(w, h) - 13.75) < 1e-6;
        })} +
        menu({"Images", "Display Opts..."}) +
        Steps{[] { return tkIsWindowShown(kDisplayOptions); },
              step([] { zuvtest::chooseRadio(kDisplayOptions, 6, 9, 7); }),
              step([] { zuvtest::clickItem(kDisplayOptions, 1); }),
              [] { return !tkIsWindowShown(kDisplayOptions); },
              step([&] {
                  // The order matters: the lists must be found invalid after the dialog's OK,
                  // before the build is called to make them anew. If either earlier test fails,
                  // the build isn't run.
                  bool all = tmMapImage.drapeMode == 1 && !gd2DGridZoneListsValid && bdBuild2DGridMaterialTrilists();
                  for (MaterialZone* z = gd2DGrid.materialZones; z && all; z = z->next)
                      if (z->triangles) all = z->triangles->texCoords != nullptr;
                  // Without this test an empty zone list would pass, because the loop would have
                  // checked nothing. Zones without triangles are skipped there.
                  draped = all && gd2DGrid.materialZones;
                  // The drape mode lives in the global tmMapImage, so it is put back for whatever
                  // runs next.
                  tmMapImage.drapeMode = 0;
              })} +
        menu({"Images", "Delete"}) + Steps{answerInquiry(2), step([&] { keptAfterNo = tmGetCurrentImage() != nullptr; })} +
        menu({"Images", "Delete"}) +
        Steps{answerInquiry(1), step([&] {
                  goneAfterYes = tmGetCurrentImage() == nullptr;
                  forgetProject();
              })};
    ASSERT_TRUE(run(steps));
    EXPECT_TRUE(shown) << "opening the registration file shows the image";
    EXPECT_TRUE(sampled);
    EXPECT_FALSE(picture.empty());
    EXPECT_GT(withImage, 0.5) << "the image fills most of the framed view";
    EXPECT_LT(withoutImage, 0.2) << "the TIN's lines alone";
    EXPECT_TRUE(resampled);
    EXPECT_TRUE(fitted);
    EXPECT_TRUE(draped);
    EXPECT_TRUE(keptAfterNo);
    EXPECT_TRUE(goneAfterYes);
}

// Images > Import: the open dialog, then the Register Image dialog on the
// new image; its OK frames the view on the image, samples it and draws it.
// Register reopens the dialog on it, and its Cancel changes nothing; a
// second Import asks before it would replace the image.
TEST_F(MapImageMenus, ImportedThroughTheMenuRegisteredAndDrawn) {
    constexpr int kRegister = 184;
    writeImage(scratch_.file("import.tif"));
    // Set beforehand, so this test measures the drawing of the image and says nothing about
    // whether an import turns the display on.
    imageDisplayFlag = 1;
    std::string title;
    double before = 1, after = 0;
    bool registered = false, unchanged = false, keptAfterCancel = false;
    double corners[4][2] = {};
    const TexMap* kept = nullptr;
    const Steps steps =
        Steps{step([&] {
            gsSwitchModule(MODULE_MAP);
            before = inked();
        })} +
        menu({"Images", "Import..."}) +
        Steps{filestest::answerFileDialog(scratch_.file("import.tif"), &title),
              [] { return tkIsWindowShown(kRegister); }, step([] { zuvtest::clickItem(kRegister, 1); }),
              [] { return !tkIsWindowShown(kRegister); },
              step([&] {
                  registered = tmGetCurrentImage() != nullptr && tmMapImage.bitmapId >= 0;
                  // A copy of all eight corner values, held against the live ones after Cancel.
                  // The comparison there is byte for byte, so even a recomputation that changed
                  // the last digit would show.
                  std::memcpy(corners, tmMapImage.corners, sizeof corners);
                  gsRedrawGraphicsWindow(0);
                  after = inked();
              })} +
        menu({"Images", "Register..."}) +
        Steps{[] { return tkIsWindowShown(kRegister); }, step([] { zuvtest::clickItem(kRegister, 2); }),
              [] { return !tkIsWindowShown(kRegister); },
              step([&] {
                  unchanged = std::memcmp(corners, tmMapImage.corners, sizeof corners) == 0;
                  kept = tmGetCurrentImage();
              })} +
        // Importing over the image asks first; Cancel keeps it.
        menu({"Images", "Import..."}) +
        Steps{answerInquiry(2), step([&] {
                  // The pointer must be non-null, or two missing images would count as the same
                  // one. The absence of a file dialog shows that Cancel at the question ended the
                  // import there.
                  keptAfterCancel = kept && tmGetCurrentImage() == kept && !filestest::fileDialog();
                  tmDeleteImage();
                  forgetProject();
              })};
    ASSERT_TRUE(run(steps));
    EXPECT_NE(title.find("Enter the name of the image file:"), std::string::npos) << title;
    EXPECT_TRUE(registered);
    EXPECT_LT(before, 0.05) << "an empty map";
    EXPECT_GT(after, 0.5) << "the image fills most of the framed view";
    EXPECT_TRUE(unchanged);
    EXPECT_TRUE(keptAfterCancel);
}

// Images > Import and Screen Capture over a sampled image: Cancel at the
// question, in the file dialog or in the Register Image dialog, a file that
// is no image and a capture that cannot be written keep the old image with
// its file and registration, sampled again for the view; OK replaces it.
TEST_F(MapImageMenus, ImportAndCaptureKeepTheOldImageUntilTheNewOneIsMade) {
    constexpr int kRegister = 184, kMessage = 16;
    const std::string oldTiff = scratch_.file("old.tif"), newTiff = scratch_.file("new.tif");
    const std::string notTiff = scratch_.write("not.tif", "no image in here\n");
    writeImage(oldTiff);
    // 24 x 16 differs from the old image's 40 x 30, so the width alone tells which of the two is
    // loaded.
    writeImage(newTiff, 24, 16);
    // The image record, its size, file and registration.
    auto imageState = [] {
        // Everything goes into one vector so that a single comparison covers it: element 0 is the
        // record's address, 1 and 2 the size, 3 to 8 registerXY, 9 to 14 registerUV and 15 to 22
        // the corners. The checks at the end use elements 0 and 1 by position.
        std::vector<double> state{static_cast<double>(reinterpret_cast<std::uintptr_t>(tmGetCurrentImage()))};
        int width = 0, height = 0;
        tmImageSize(&width, &height);
        state.insert(state.end(), {double(width), double(height)});
        state.insert(state.end(), &tmMapImage.registerXY[0][0], &tmMapImage.registerXY[0][0] + 6);
        state.insert(state.end(), &tmMapImage.registerUV[0][0], &tmMapImage.registerUV[0][0] + 6);
        state.insert(state.end(), &tmMapImage.corners[0][0], &tmMapImage.corners[0][0] + 8);
        // The bar keeps the two names apart: an image read from a file, with no capture, gives its
        // path followed by a bare "|".
        return std::make_pair(state, tmMapImage.fileName + "|" + tmMapImage.captureFile);
    };
    auto clickIn = [](int dialog, int button) {
        return zuvtest::whenShown(dialog, [dialog, button] { zuvtest::clickItem(dialog, button); });
    };
    std::optional<zuvtest::FullDisk> full;
    // The disk is filled when this step runs, after the old image has been loaded and sampled, and
    // not when the table is built. The optional holds it until the case's last step resets it.
    const Steps fullDisk{step([&full] { full.emplace(100); })};
    const std::vector<std::string> import{"Images", "Import..."}, capture{"Images", "Screen Capture"};
    struct Case {
        const char* what;
        Steps before;  // before the menu pick
        std::vector<std::string> path;
        Steps answers;
        bool replaced;
    };
    // The order is relied on below: index 4 must stay the successful import and index 7 the
    // successful capture. Add new cases at the end, or change those indices too.
    const std::vector<Case> cases = {
        {"Import, Cancel at the question", {}, import, {answerInquiry(2)}, false},
        {"Import, Cancel in the file dialog", {}, import, {answerInquiry(1), filestest::answerFileDialog("")}, false},
        {"Import, Cancel in the Register Image dialog", {}, import,
         {answerInquiry(1), filestest::answerFileDialog(newTiff), clickIn(kRegister, 2)}, false},
        {"Import of a file that is no image", {}, import,
         {answerInquiry(1), filestest::answerFileDialog(notTiff), clickIn(kMessage, 1)}, false},
        {"Import, OK", {}, import, {answerInquiry(1), filestest::answerFileDialog(newTiff), clickIn(kRegister, 1)},
         true},
        {"Screen Capture, No", {}, capture, {answerInquiry(2)}, false},
        {"Screen Capture on a full disk", fullDisk, capture, {answerInquiry(1), clickIn(kMessage, 1)}, false},
        {"Screen Capture, Yes", {}, capture, {answerInquiry(1)}, true},
    };
    using State = std::pair<std::vector<double>, std::string>;
    // Sized up front, because the steps store their results by index while the run is going on.
    std::vector<State> before(cases.size()), after(cases.size());
    std::vector<char> sampled(cases.size(), 0);
    Steps steps{step([] { gsSwitchModule(MODULE_MAP); })};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The index is captured by value, since these steps run after the loop has ended.
        // Reloading the old image for each case keeps a replacement made by one case from reaching
        // the next.
        steps = steps + Steps{step([&, i] {
                                  tmDeleteImage();
                                  ASSERT_EQ(tmReadTiffImageFile(oldTiff.c_str()), 1);
                                  tmSampleImage();
                                  before[i] = imageState();
                              })} +
                cases[i].before + menu(cases[i].path) + cases[i].answers +
                Steps{step([] { zuvtest::pumpUntilIdle(); }), step([&, i] {
                          // Ends the full disk before the state is read and the next case begins.
                          // For cases that never filled it, resetting an empty optional does
                          // nothing.
                          full.reset();
                          after[i] = imageState();
                          sampled[i] = tmMapImage.bitmapId >= 0;
                      })};
    }
    steps = steps + Steps{step([&] {
                tmDeleteImage();
                forgetProject();
            })};
    ASSERT_TRUE(run(steps));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        // Checks the starting point too: a case that began without the old image could otherwise
        // compare two equal but wrong states.
        EXPECT_EQ(before[i].second, oldTiff + "|");
        EXPECT_TRUE(sampled[i]);
        if (!cases[i].replaced) {
            EXPECT_EQ(after[i].first, before[i].first);
            EXPECT_EQ(after[i].second, before[i].second);
        } else {
            // Only the record's address is compared here, as the size and file names expected
            // after a replacement differ between import and capture and are checked after the
            // loop.
            EXPECT_NE(after[i].first[0], before[i].first[0]);
        }
    }
    EXPECT_EQ(after[4].first[1], 24) << "the imported image";
    EXPECT_EQ(after[4].second, newTiff + "|");
    EXPECT_NE(after[7].second, before[7].second) << "the capture's scratch file";
}

}  // namespace
