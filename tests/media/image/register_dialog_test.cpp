// The Register Image dialog driven headless: a marker dragged to a pixel,
// typed points moving their markers, points on one line refused at OK,
// Cancel keeping the registration; zooming, the band too small to zoom,
// panning and the whole image; a world file taken for all three points and
// OK sampling the image (docs/register-image.png); the preview's snapshot
// reused on reopening; a Cancel after an Escape that stopped the preview;
// and Images > Import with its Cancel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../files/file_dialog_step.h"
#include "image_fixture.h"
#include "platform/window/input.h"
#include "support/dialog_driver.h"
#include "ui/select/info/latlon_utm.h"
#include "work/media/texture/texture.h"

namespace register_dialog_test {
namespace {

using imagetest::ImageState;
using Step = std::function<bool()>;

constexpr int kDialog = 184, kPreview = 3;

Step act(std::function<void()> f) {
    return [f = std::move(f)] {
        f();
        return true;
    };
}

HWND preview() { return zuvtest::dialogItem(kDialog, kPreview); }

struct PreviewSize {
    int pw = 0, ph = 0;
    void read() { drGetWindowCanvasSize(&pw, &ph, kDialog, kPreview); }
    // Where the dialog shows image position (u, v).
    void at(double u, double v, int* x, int* y) const {
        const double* w = tmMapImage.previewWindow;
        *x = static_cast<int>((u - w[0]) * pw / (w[1] - w[0]));
        *y = static_cast<int>(ph - (v - w[2]) * ph / (w[3] - w[2]));
    }
};

// A press, a move halfway, a move to the end and a release in the preview,
// one step each, so that a loop polling the button takes them one at a
// time. The points are asked for when the press is made.
std::vector<Step> dragSteps(std::function<POINT()> from, std::function<POINT()> to) {
    auto a = std::make_shared<POINT>(), b = std::make_shared<POINT>();
    return {act([=] {
                *a = from();
                *b = to();
                zuvtest::injectMove(preview(), a->x, a->y);
                zuvtest::injectButton(preview(), a->x, a->y, zuvtest::kLeft, true);
            }),
            act([=] { zuvtest::injectMove(preview(), (a->x + b->x) / 2, (a->y + b->y) / 2); }),
            act([=] { zuvtest::injectMove(preview(), b->x, b->y); }),
            act([=] { zuvtest::injectButton(preview(), b->x, b->y, zuvtest::kLeft, false); })};
}

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::uint32_t paletteColour(int entry) {
    double r, g, b;
    drGetPaletteColor(entry, &r, &g, &b);
    auto byte = [](double c) { return static_cast<std::uint32_t>(std::lround(255 * c)); };
    return byte(r) << 16 | byte(g) << 8 | byte(b);
}

std::string field(int id) { return zuvtest::text(zuvtest::dialogItem(kDialog, id)); }

class RegisterImage : public ImageState {
protected:
    // Reads the image, then runs the dialog with the steps playing; the
    // check runs before the image goes.
    void run(const std::string& tiff, std::vector<Step> steps, const std::function<void(int result)>& check) {
        inWindow([&](int, int) {
            // OK frames the view on the scene, which the image joins.
            tmConnect();
            vwAllocViewMatrices();
            vwBuildViewMatrix();
            // A small graphics canvas keeps OK's sampling short.
            drSetCanvasSize(240, 160, 0, -1);
            ASSERT_EQ(tmReadTiffImageFile(tiff.c_str()), 1);
            zuvtest::IdleScript script(std::move(steps));
            const int result = tmRegisterImage();
            EXPECT_TRUE(script.finished());
            check(result);
            vwFreeViewMatrices();
        });
    }
    static void keep(double out[3][2], const double in[3][2]) { std::memcpy(out, in, sizeof(double) * 6); }
};

TEST_F(RegisterImage, MarkersFollowTheDragAndTheTypedPointsAndCancelKeepsTheRegistration) {
    const std::string tiff = imagetest::plainTiff(scratch.file("a.tif"), 200, 100);
    PreviewSize p;
    double keptUV[3][2], keptXY[3][2], keptCorners[4][2];
    std::string draggedU, draggedV;
    double draggedUV[2] = {}, typedUV[2] = {};
    std::uint32_t markerPixel = 0, marker = 1;
    bool openAfterOk = false;
    POINT to{};
    std::vector<Step> steps{act([&] {
        p.read();
        keep(keptUV, tmMapImage.registerUV);
        keep(keptXY, tmMapImage.registerXY);
        std::memcpy(keptCorners, tmMapImage.corners, sizeof keptCorners);
    })};
    // Point 1's marker dragged to three tenths across, a quarter down.
    steps = steps + dragSteps(
                        [&] {
                            int x, y;
                            p.at(tmMapImage.registerUV[0][0], tmMapImage.registerUV[0][1], &x, &y);
                            return POINT{x, y};
                        },
                        [&] { return to = POINT{3 * p.pw / 10, p.ph / 4}; });
    steps = steps + std::vector<Step>{
                        act([&] {
                            draggedU = field(10), draggedV = field(11);
                            draggedUV[0] = tmMapImage.registerUV[0][0], draggedUV[1] = tmMapImage.registerUV[0][1];
                            zuvtest::typeInto(kDialog, 20, "150");
                            zuvtest::typeInto(kDialog, 21, "30");
                        }),
                        // Any event takes the typed fields: the current tool's button.
                        act([] { zuvtest::clickItem(kDialog, 5); }),
                        act([&] {
                            typedUV[0] = tmMapImage.registerUV[1][0], typedUV[1] = tmMapImage.registerUV[1][1];
                            int x, y;
                            p.at(0.75, 0.3, &x, &y);
                            markerPixel = zuvtest::canvasPixel(kDialog, kPreview, x, y + 4);
                            marker = paletteColour(9);
                            // Three points on one line, and a world x typed.
                            for (int k = 0; k < 3; ++k) {
                                const std::string at = std::to_string(10 * (k + 1));
                                zuvtest::typeInto(kDialog, 10 * (k + 1), at);
                                zuvtest::typeInto(kDialog, 10 * (k + 1) + 1, at);
                            }
                            zuvtest::typeInto(kDialog, 12, "55");
                            zuvtest::clickItem(kDialog, 1);
                        }),
                        act([&] {
                            openAfterOk = tkIsWindowShown(kDialog);
                            zuvtest::clickItem(kDialog, 2);
                        })};
    run(tiff, steps, [&](int result) {
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(openAfterOk) << "points on one line keep the dialog open";
        EXPECT_NE(messages.texts(), std::vector<std::string>{});
        if (!messages.empty()) {
            EXPECT_EQ(messages.texts().back(), "The three register points lie on one line. The registration was not changed.");
        }
        for (int k = 0; k < 3; ++k)
            for (int c = 0; c < 2; ++c) {
                EXPECT_EQ(tmMapImage.registerUV[k][c], keptUV[k][c]) << k << c;
                EXPECT_EQ(tmMapImage.registerXY[k][c], keptXY[k][c]) << k << c;
            }
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 2; ++c) EXPECT_EQ(tmMapImage.corners[k][c], keptCorners[k][c]);
    });
    // The dragged point: the pixel under the pointer, and u = U / width.
    const double u = 0.0 + to.x * (1.0 - 0.0) / p.pw, v = 0.0 + (p.ph - to.y) * (1.0 - 0.0) / p.ph;
    const int U = static_cast<int>(u * 200), V = static_cast<int>(v * 100);
    EXPECT_EQ(draggedU, std::to_string(U));
    EXPECT_EQ(draggedV, std::to_string(V));
    EXPECT_DOUBLE_EQ(draggedUV[0], U / 200.0);
    EXPECT_DOUBLE_EQ(draggedUV[1], V / 100.0);
    EXPECT_DOUBLE_EQ(typedUV[0], 0.75);
    EXPECT_DOUBLE_EQ(typedUV[1], 0.3);
    EXPECT_EQ(markerPixel, marker) << "the typed point's marker moved there";
}

// The zoom tool: Shift doubles the window about the click, a band of two
// pixels does nothing, a band zooms to itself; the pan tool moves the
// window against the arrow; button 8 shows the whole image again once the
// window lies inside it.
TEST_F(RegisterImage, ZoomPanAndTheWholeImage) {
    const std::string tiff = imagetest::plainTiff(scratch.file("a.tif"), 120, 80);
    PreviewSize p;
    struct Seen {
        const char* what;
        double window[4];
    };
    std::vector<Seen> seen;
    auto note = [&](const char* what) {
        return act([&seen, what] {
            const double* w = tmMapImage.previewWindow;
            seen.push_back(Seen{what, {w[0], w[1], w[2], w[3]}});
        });
    };
    auto shiftClick = [&](bool down) {
        return act([&p, down] {
            if (down) platform::wmInputKey(VK_SHIFT, true);
            zuvtest::clickAt(kDialog, kPreview, p.pw / 2, p.ph - p.ph / 2);
        });
    };
    std::vector<Step> steps{act([&] {
                                p.read();
                                zuvtest::clickItem(kDialog, 6);
                            }),
                            shiftClick(true), shiftClick(false),
                            act([] { platform::wmInputKey(VK_SHIFT, false); }), note("shift twice")};
    steps = steps + dragSteps([] { return POINT{50, 50}; }, [] { return POINT{52, 52}; }) +
            std::vector<Step>{note("band of two pixels")} +
            dragSteps([&] { return POINT{p.pw / 4, p.ph / 4}; }, [&] { return POINT{3 * p.pw / 4, 3 * p.ph / 4}; }) +
            std::vector<Step>{note("band"), act([] { zuvtest::clickItem(kDialog, 7); })} +
            dragSteps([] { return POINT{100, 100}; }, [] { return POINT{130, 90}; }) +
            std::vector<Step>{note("pan"), act([] { zuvtest::clickItem(kDialog, 6); })} +
            dragSteps([&] { return POINT{p.pw / 2, p.ph / 2}; }, [&] { return POINT{p.pw / 2 + 40, p.ph / 2 + 30}; }) +
            std::vector<Step>{note("inside the image"), act([] { zuvtest::clickItem(kDialog, 8); }), note("whole"),
                              act([] { zuvtest::clickItem(kDialog, 2); })};
    run(tiff, steps, [&](int result) { EXPECT_EQ(result, 0); });
    ASSERT_EQ(seen.size(), 6u);
    auto expect = [](const Seen& s, double l, double r, double b, double t) {
        SCOPED_TRACE(s.what);
        EXPECT_NEAR(s.window[0], l, 1e-9);
        EXPECT_NEAR(s.window[1], r, 1e-9);
        EXPECT_NEAR(s.window[2], b, 1e-9);
        EXPECT_NEAR(s.window[3], t, 1e-9);
    };
    expect(seen[0], -1.5, 2.5, -1.5, 2.5);
    expect(seen[1], -1.5, 2.5, -1.5, 2.5);
    // The band from a quarter to three quarters of the canvas, bottom up.
    const double du = 4.0 / p.pw, dv = 4.0 / p.ph;
    const double l = -1.5 + (p.pw / 4) * du, r = -1.5 + (3 * p.pw / 4) * du;
    const double b = -1.5 + (p.ph - 3 * p.ph / 4) * dv, t = -1.5 + (p.ph - p.ph / 4) * dv;
    expect(seen[2], l, r, b, t);
    // The arrow 30 pixels right and 10 up: the window 30 pixels left and
    // 10 down, so that the image follows the pointer.
    const double pu = 30 * (r - l) / p.pw, pv = 10 * (t - b) / p.ph;
    expect(seen[3], l - pu, r - pu, b - pv, t - pv);
    // Button 8 leaves a window that shows the whole image, and shows the
    // whole image again from one inside it.
    EXPECT_GT(seen[4].window[0], 0.01);
    EXPECT_LT(seen[4].window[1], 0.99);
    expect(seen[5], 0, 1, 0, 1);
}

// The conversion buttons: OK of the latitude and longitude dialog gives the
// point its UTM X and Y, shown with six digits; its Cancel changes nothing.
TEST_F(RegisterImage, LatitudeAndLongitudeGiveAPointItsUtmCoordinates) {
    constexpr int kLatLon = 272;
    const std::string tiff = imagetest::plainTiff(scratch.file("a.tif"), 50, 40);
    double point2[2] = {}, point3[2] = {};
    std::string shownX, shownY;
    const std::vector<Step> steps{
        act([] { zuvtest::clickItem(kDialog, 91); }),
        zuvtest::whenShown(kLatLon,
                           [] {
                               zuvtest::typeInto(kLatLon, 17, "45");
                               zuvtest::typeInto(kLatLon, 20, "93");
                               zuvtest::clickItem(kLatLon, 1);
                           }),
        act([&] {
            point2[0] = tmMapImage.registerXY[1][0], point2[1] = tmMapImage.registerXY[1][1];
            shownX = field(22), shownY = field(23);
            zuvtest::clickItem(kDialog, 92);
        }),
        zuvtest::whenShown(kLatLon,
                           [] {
                               zuvtest::typeInto(kLatLon, 17, "10");
                               zuvtest::clickItem(kLatLon, 2);
                           }),
        act([&] {
            point3[0] = tmMapImage.registerXY[2][0], point3[1] = tmMapImage.registerXY[2][1];
            zuvtest::clickItem(kDialog, 2);
        })};
    run(tiff, steps, [](int result) { EXPECT_EQ(result, 0); });
    double x = 0, y = 0;
    gnLatLonToUTM(93 * 3600.0, 45 * 3600.0, 93 * 3600.0, &x, &y);
    EXPECT_NEAR(point2[0], x, 1e-6);
    EXPECT_NEAR(point2[1], y, 1e-6);
    char six[64];
    std::snprintf(six, sizeof six, "%.6f", x);
    EXPECT_EQ(shownX, six);
    // A northing of millions is shown in exponent form, to six digits.
    EXPECT_NEAR(std::stod(shownY), y, 1.0) << shownY;
    // Point 3 as the image's default registration put it.
    EXPECT_EQ(point3[0], 100.0 * 50 / 40);
    EXPECT_EQ(point3[1], 0.0);
}

// A world file gives all three points at once; OK computes the corners,
// frames the view on the image and samples it. The dialog's picture is
// docs/register-image.png.
TEST_F(RegisterImage, AWorldFileRegistersTheImageAndOkSamplesIt) {
    const std::string tiff = imagetest::writeTiff(scratch.file("site.tif"), 1000, 500, [](int x, int y, std::uint8_t rgb[3]) {
        const bool road = std::abs(x - 2 * y) < 12 || std::abs(y - 320) < 8;
        rgb[0] = road ? 230 : static_cast<std::uint8_t>(60 + (x / 100) * 12);
        rgb[1] = road ? 210 : static_cast<std::uint8_t>(120 + (y / 100) * 20);
        rgb[2] = road ? 160 : 70;
    });
    const std::string bad = scratch.write("bad.tfw", "2\n0\nzero\n-2\n1\n999\n");
    const std::string good = scratch.write("site.tfw", "2\n0\n0\n-2\n1\n999\n");
    std::vector<std::string> afterBad, afterGood;
    double xy[3][2] = {};
    std::string picture;
    auto fields = [] {
        std::vector<std::string> out;
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 4; ++i) out.push_back(field(10 * (k + 1) + i));
        return out;
    };
    std::vector<Step> steps{act([] { zuvtest::clickItem(kDialog, 99); }), filestest::answerFileDialog(bad),
                            act([&] {
                                afterBad = fields();
                                zuvtest::clickItem(kDialog, 99);
                            }),
                            filestest::answerFileDialog(good),
                            act([&] {
                                afterGood = fields();
                                std::memcpy(xy, tmMapImage.registerXY, sizeof xy);
                                picture = zuvtest::savePng(tkGetWindowHandle(kDialog), "register-image");
                                zuvtest::clickItem(kDialog, 1);
                            })};
    run(tiff, steps, [&](int result) {
        EXPECT_EQ(result, 1);
        const MapImage& m = tmMapImage;
        EXPECT_GE(m.bitmapId, 0) << "OK samples the image";
        const double corners[4][2] = {{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}};
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 2; ++c) EXPECT_NEAR(m.corners[k][c], corners[k][c], 1e-6) << k << c;
        EXPECT_LE(vwView.viewWindow.xMin, 0.0);
        EXPECT_GE(vwView.viewWindow.xMax, 2000.0);
    });
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Error reading file"});
    ASSERT_EQ(afterBad.size(), 12u);
    EXPECT_EQ(afterBad[0], "100");
    EXPECT_EQ(afterBad[1], "450");
    const double expected[3][2] = {{200, 900}, {200, 100}, {1800, 100}};
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 2; ++c) EXPECT_NEAR(xy[k][c], expected[k][c], 1e-9) << k << c;
    const std::vector<std::string> pixels{"100", "450", "100", "50", "900", "50"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(afterGood[4 * k], pixels[2 * k]);
        EXPECT_EQ(afterGood[4 * k + 1], pixels[2 * k + 1]);
        EXPECT_EQ(std::stod(afterGood[4 * k + 2]), expected[k][0]);
        EXPECT_EQ(std::stod(afterGood[4 * k + 3]), expected[k][1]);
    }
    ASSERT_FALSE(picture.empty());
    if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"))
        std::filesystem::copy_file(picture, std::string(docs) + "/register-image.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

// The preview drawn once is kept: reopened at the same size and window the
// dialog shows the snapshot, not a new rendering (the texels changed in
// between show only after a zoom renders again).
TEST_F(RegisterImage, ReopeningShowsTheSnapshotUntilTheWindowChanges) {
    const std::string tiff = imagetest::plainTiff(scratch.file("a.tif"), 100, 100);
    PreviewSize p;
    std::uint32_t first = 0, reopened = 0, zoomed = 0;
    auto spot = [&] { return zuvtest::canvasPixel(kDialog, kPreview, p.pw / 2, p.ph / 2); };
    inWindow([&](int, int) {
        ASSERT_EQ(tmReadTiffImageFile(tiff.c_str()), 1);
        {
            zuvtest::IdleScript script({act([&] {
                p.read();
                first = spot();
                zuvtest::clickItem(kDialog, 2);
            })});
            EXPECT_EQ(tmRegisterImage(), 0);
            EXPECT_TRUE(script.finished());
        }
        Texture* t = tmMapImage.image->texture;
        EXPECT_EQ(t->cacheId, 0);
        EXPECT_EQ(t->cacheWidth, p.pw);
        for (long i = 0; i < long(t->image.width) * t->image.height; ++i)
            t->image.texels[4 * i] = t->image.texels[4 * i + 1] = t->image.texels[4 * i + 2] = 0;
        {
            zuvtest::IdleScript script({act([&] {
                                            reopened = spot();
                                            zuvtest::clickItem(kDialog, 6);
                                        }),
                                        act([&] {
                                            platform::wmInputKey(VK_SHIFT, true);
                                            zuvtest::clickAt(kDialog, kPreview, p.pw / 2, p.ph / 2);
                                        }),
                                        act([&] {
                                            platform::wmInputKey(VK_SHIFT, false);
                                            zoomed = spot();
                                            zuvtest::clickItem(kDialog, 2);
                                        })});
            EXPECT_EQ(tmRegisterImage(), 0);
            EXPECT_TRUE(script.finished());
        }
        // Deleting the image frees the snapshot.
        tmDeleteImage();
        EXPECT_EQ(tmMapImage.previewStale, 1);
    });
    EXPECT_NE(first, 0u);
    EXPECT_EQ(reopened, first);
    EXPECT_EQ(zoomed, 0u);
}

// An Escape that stopped the preview's rendering: the next Cancel only
// clears that mark, the one after closes the dialog.
TEST_F(RegisterImage, ACancelAfterAnEscapedPreviewOnlyClearsTheMark) {
    const std::string tiff = imagetest::plainTiff(scratch.file("a.tif"), 100, 100);
    bool openAfterFirst = false;
    inWindow([&](int, int) {
        ASSERT_EQ(tmReadTiffImageFile(tiff.c_str()), 1);
        zuvtest::IdleScript script({zuvtest::whenShown(kDialog, [] { zuvtest::clickItem(kDialog, 2); }), act([&] {
                                        openAfterFirst = tkIsWindowShown(kDialog);
                                        zuvtest::clickItem(kDialog, 2);
                                    })});
        // Pressed before the preview is drawn, so that its rendering stops.
        platform::wmInputKey(VK_ESCAPE, true);
        platform::wmInputKey(VK_ESCAPE, false);
        EXPECT_EQ(tmRegisterImage(), 0);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(tmMapImage.previewStale, 1) << "no snapshot of a stopped rendering";
    });
    EXPECT_TRUE(openAfterFirst);
}

// Images > Import: the chosen file read and registered; a Cancel of the
// registration deletes it, OK keeps it with its path. Without an image the
// registration only says so.
TEST_F(RegisterImage, ImportRegistersTheNewImageOrDeletesItOnCancel) {
    const std::string tiff = imagetest::plainTiff(scratch.file("in.tif"), 60, 40);
    std::string title;
    inWindow([&](int, int) {
        tmConnect();
        vwAllocViewMatrices();
        vwBuildViewMatrix();
        drSetCanvasSize(240, 160, 0, -1);
        EXPECT_EQ(tmRegisterImage(), 1);
        EXPECT_EQ(messages.texts(), std::vector<std::string>{"You must import an image before you can register it!"});
        struct Case {
            const char* name;
            int button;
            int result;
        };
        for (const Case& c : {Case{"Cancel", 2, 0}, Case{"OK", 1, 1}}) {
            SCOPED_TRACE(c.name);
            tmDeleteImage();
            zuvtest::IdleScript script({filestest::answerFileDialog(tiff, &title),
                                        zuvtest::whenShown(kDialog, [&] { zuvtest::clickItem(kDialog, c.button); })});
            EXPECT_EQ(tmImportImage(), c.result);
            EXPECT_TRUE(script.finished());
            EXPECT_EQ(tmGetCurrentImage() != nullptr, c.result == 1);
            EXPECT_EQ(tmMapImage.importing, 0);
        }
        EXPECT_EQ(tmMapImage.fileName, tiff);
        EXPECT_EQ(tmMapImage.importFileName, "in.tif");
        vwFreeViewMatrices();
    });
    EXPECT_NE(title.find("Enter the name of the image file:"), std::string::npos) << title;
}

}  // namespace
}  // namespace register_dialog_test
