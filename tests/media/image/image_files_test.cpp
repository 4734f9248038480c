// The registration files: the register point card as written and as read
// (letter case, range, short and malformed cards, points on one line), the
// image registration file written, read into an empty program and written
// again, the TIFF found beside a moved file, and the world file as GDAL
// reads it and as Import World File takes it back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "image_fixture.h"
#include "support/scratch.h"
#include "support/tool_run.h"

namespace image_files_test {
namespace {

using imagetest::ImageState;

// The tests load a small TIFF through the fixture, change the global tmMapImage directly or
// through a card, and compare the files written or the state read back with exact values. The
// scratch folder holds the files a test makes, and the messages log collects what the program
// would show, so a refusal is checked by its return value and its text. The fixture resets image,
// display flag and view around each test, and some tests call reset() again midway so that what
// they check can only come from the file just read.
class RegistrationFiles : public ImageState {
protected:
    // The reader returns 1 on success, while the register point and world file calls return 0. A
    // failed ASSERT leaves only this helper, and the calling test goes on.
    void readImage(int width, int height, const std::string& name = "img.tif") {
        ASSERT_EQ(tmReadTiffImageFile(imagetest::plainTiff(scratch.file(name), width, height).c_str()), 1);
    }
    void roundTrip();
    // The file is closed before it is read back, because the text may still sit in the stream's
    // buffer until then.
    std::string registerPoints() {
        const std::string path = scratch.file("points.rpt");
        std::FILE* f = std::fopen(path.c_str(), "w");
        EXPECT_EQ(tmWriteRegisterPoints(f), 0);
        std::fclose(f);
        return zuvtest::readWholeFile(path);
    }
};

// The points sit at a tenth and nine tenths of the image: on 1000 x 500 pixels PT1 is 0.1 * 1000 =
// 100 across and 0.9 * 500 = 450 up.
TEST_F(RegistrationFiles, DefaultPointsAreWrittenAsPixelsCountedFromTheBottom) {
    readImage(1000, 500);
    EXPECT_EQ(registerPoints(),
              "IMREGPTS\n"
              "PT1 100 450 0.000000 100.000000\n"
              "PT2 100 50 0.000000 0.000000\n"
              "PT3 900 50 200.000000 0.000000\n");
    // No image: nothing is written.
    tmDeleteImage();
    std::FILE* f = std::fopen(scratch.file("none.rpt").c_str(), "w");
    EXPECT_EQ(tmWriteRegisterPoints(f), 1);
    EXPECT_EQ(tmWriteClipPoint(f), 1);
    std::fclose(f);
    EXPECT_EQ(zuvtest::readWholeFile(scratch.file("none.rpt")), "");
}

TEST_F(RegistrationFiles, CardsAreAppliedOrRefusedWhole) {
    readImage(1000, 500);
    struct Case {
        const char* name;
        const char* card;
        bool applied;
        const char* message;  // a part of the one message shown, or ""
    };
    const char* const kRange = "out of range for the current image";
    const Case cases[] = {
        {"mixed case", "IMREGPTS\npt1 0 0 5 6\nother line\nPt2 999 0 7 8\nPT3 0 499 9 10\n", true, ""},
        {"V equal to the height", "PT1 0 0 5 6\nPT2 999 0 7 8\nPT3 0 500 9 10\n", false, kRange},
        {"U below zero", "PT1 -1 0 5 6\nPT2 999 0 7 8\nPT3 0 10 9 10\n", false, kRange},
        {"two points only", "PT1 0 0 5 6\nPT2 999 0 7 8\n", false, kRange},
        {"a repeated PT1 counts", "PT1 0 0 5 6\nPT1 999 0 7 8\nPT3 0 10 9 10\n", false, kRange},
        {"on one line", "PT1 0 0 5 6\nPT2 500 250 7 8\nPT3 998 499 9 10\n", false, "lie on one line"},
        {"non-numeric x", "PT1 0 0 5 6\nPT2 999 0 seven 8\nPT3 0 10 9 10\n", false, "on line 2"},
        {"missing y", "\nPT1 0 0 5 6\nPT2 999 0 7 8\nPT3 0 10 9\n", false, "on line 4"},
    };
    for (const Case& c : cases) {
        // A copy of the whole state serves two ends: a refused card must leave every point equal
        // to it, and an applied card is undone from it.
        MapImage before = tmMapImage;
        const std::string path = scratch.write("card.rpt", c.card);
        messages.clear();
        const int result = tmReadRegisterPoints(path.c_str(), 1, nullptr);
        EXPECT_EQ(result == 0, c.applied) << c.name;
        if (c.applied) {
            EXPECT_TRUE(messages.empty()) << c.name;
            // A pixel is stored as a fraction of the image size: 999 / 1000 here, and 499 / 500
            // for the third point's V.
            EXPECT_DOUBLE_EQ(tmMapImage.registerUV[1][0], 0.999) << c.name;
            EXPECT_DOUBLE_EQ(tmMapImage.registerUV[2][1], 499.0 / 500) << c.name;
            EXPECT_DOUBLE_EQ(tmMapImage.registerXY[2][1], 10) << c.name;
            // Later cases start from the default points again, whatever this card set.
            tmMapImage = before;
            continue;
        }
        // This has to stop the test on failure, since the next lines index the first message.
        ASSERT_EQ(messages.all().size(), 1u) << c.name;
        EXPECT_NE(messages.all()[0].second.find(c.message), std::string::npos) << c.name << ": "
                                                                                << messages.all()[0].second;
        // Messages that give a line number must also name the file. The text "lie on one line"
        // does not contain "on line", so that case skips this check.
        if (std::string(c.message).find("on line") != std::string::npos) {
            EXPECT_NE(messages.all()[0].second.find(path), std::string::npos) << c.name;
        }
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(tmMapImage.registerUV[k][i], before.registerUV[k][i]) << c.name;
                EXPECT_EQ(tmMapImage.registerXY[k][i], before.registerXY[k][i]) << c.name;
            }
    }
    // Without an image, or without the file.
    messages.clear();
    EXPECT_EQ(tmReadRegisterPoints(scratch.file("missing.rpt").c_str(), 1, nullptr), 1);
    EXPECT_NE(messages.texts().at(0).find("Unable to open file: "), std::string::npos);
    tmDeleteImage();
    messages.clear();
    // The card is the one accepted above, so the absent image is the only reason left to refuse
    // it.
    EXPECT_EQ(tmReadRegisterPoints(scratch.write("ok.rpt", cases[0].card).c_str(), 1, nullptr), 1);
    EXPECT_NE(messages.texts().at(0).find("no image has been imported"), std::string::npos);
}

TEST_F(RegistrationFiles, WrittenReadIntoAnEmptyProgramAndWrittenAgainIsTheSame) {
    // A failed ASSERT inside roundTrip returns only from it, and inWindow still deletes the image
    // afterwards.
    inWindow([&](int, int) { roundTrip(); });
}

void RegistrationFiles::roundTrip() {
    readImage(120, 80);
    // The reference stays good across reset(), which assigns a new value to the same global
    // object.
    MapImage& m = tmMapImage;
    const double xy[3][2] = {{1000.5, 2080.25}, {1000.5, 2000}, {1200.75, 2010}};
    for (int k = 0; k < 3; ++k) m.registerXY[k][0] = xy[k][0], m.registerXY[k][1] = xy[k][1];
    // The file holds whole pixels, so the fractions must fall on them to survive the trip: 0.2 *
    // 80 = 16 here, and 0.1 * 120 = 12 for the first point's U.
    m.registerUV[2][1] = 0.2;
    ASSERT_EQ(tmComputeImageCorners(), 0);
    // As after a sampling of this window.
    m.clipWindow[0] = 990.125, m.clipWindow[1] = 1210.5, m.clipWindow[2] = 1995, m.clipWindow[3] = 2090;
    const std::string first = scratch.file("first.img");
    ASSERT_TRUE(tmWriteRegistrationFile(first.c_str()));
    const std::string bytes = zuvtest::readWholeFile(first);
    EXPECT_EQ(bytes.substr(0, 24), "IMAGE \nTIFF \"img.tif\"\nIM") << "a TIFF beside the file is named bare";
    EXPECT_NE(bytes.find("CLIPPOINT\n990.125000 1210.500000\n1995.000000 2090.000000\n"), std::string::npos);

    reset();
    // This must follow reset(), which sets the flag to 1; otherwise the check below would pass
    // without the file being opened.
    imageDisplayFlag = 0;
    tmOpenRegistrationFile(first.c_str());
    EXPECT_EQ(imageDisplayFlag, 1) << "opening a registration file shows the image";
    ASSERT_NE(tmGetCurrentImage(), nullptr);
    EXPECT_EQ(m.fileName, scratch.file("img.tif")) << "the whole path is kept";
    // After reset() the view was 0 to 100 both ways, so these limits come from the CLIPPOINT card.
    EXPECT_EQ(vwView.viewWindow.xMin, 990.125);
    EXPECT_EQ(vwView.viewWindow.yMax, 2090);
    const std::string second = scratch.file("second.img");
    ASSERT_TRUE(tmWriteRegistrationFile(second.c_str()));
    EXPECT_EQ(zuvtest::readWholeFile(second), bytes);

    // Written elsewhere, the TIFF is named by its whole path.
    std::filesystem::create_directory(scratch.file("other"));
    const std::string away = scratch.file("other/away.img");
    ASSERT_TRUE(tmWriteRegistrationFile(away.c_str()));
    EXPECT_NE(zuvtest::readWholeFile(away).find("TIFF \"" + scratch.file("img.tif") + "\"\n"), std::string::npos);
}

TEST_F(RegistrationFiles, TheTiffIsFoundBesideAMovedFile) {
    // The first copy stays in the scratch folder, so the file name checked below shows that the
    // copy beside the registration file was taken.
    readImage(64, 32, "moved.tif");
    const std::string card = "IMREGPTS\nPT1 6 28 0 100\nPT2 6 3 0 0\nPT3 57 3 200 0\n";
    std::filesystem::create_directory(scratch.file("new"));
    imagetest::plainTiff(scratch.file("new/moved.tif"), 64, 32);
    struct Case {
        const char* name;
        std::string tiffLine;
    };
    // On Linux a backslash is an ordinary character in a file name, so the drive path is matched
    // only if the name is also cut at backslashes.
    const Case cases[] = {
        {"bare name", "TIFF \"moved.tif\"\n"},
        {"another machine's drive", "TIFF \"C:\\maps\\old\\moved.tif\"\n"},
        {"a folder that is gone", "TIFF \"/nowhere/at/all/moved.tif\"\n"},
    };
    for (const Case& c : cases) {
        reset();
        const std::string path = scratch.write("new/moved.img", "IMAGE \n" + c.tiffLine + card);
        daReadImageRegistrationFile(path.c_str());
        ASSERT_NE(tmGetCurrentImage(), nullptr) << c.name;
        EXPECT_EQ(tmMapImage.fileName, scratch.file("new/moved.tif")) << c.name;
        EXPECT_DOUBLE_EQ(tmMapImage.registerXY[2][0], 200) << c.name;
    }
}

TEST_F(RegistrationFiles, CardWordsAreReadInCapitalsOnly) {
    imagetest::plainTiff(scratch.file("img.tif"), 100, 50);
    // The third x is 300, not the default 200, which tells whether the points were read.
    const std::string points = "PT1 10 45 0 100\nPT2 10 5 0 0\nPT3 90 5 300 0\n";
    struct Case {
        const char* name;
        std::string text;
        bool image;
        double x3;  // the third point's x, 200 by default
        double viewXMin;
    };
    // A small identifier rejects the whole file, while a small card word loses only its own card.
    // A refused window leaves xMin at the 0 from reset(), and the TIFF line after it is still
    // read.
    const Case cases[] = {
        {"as written", "IMAGE \nTIFF \"img.tif\"\nIMREGPTS\n" + points, true, 300, 0},
        {"small identifier", "image \nTIFF \"img.tif\"\nIMREGPTS\n" + points, false, 0, 0},
        {"small card word", "IMAGE \nTIFF \"img.tif\"\nimregpts\n" + points, true, 200, 0},
        {"window first", "IMAGE \nCLIPPOINT\n-5 50\n-6 60\nTIFF \"img.tif\"\nIMREGPTS\n" + points, true, 300, -5},
        {"empty window refused", "IMAGE \nCLIPPOINT\n5 5\n-6 60\nTIFF \"img.tif\"\n", true, 200, 0},
        {"text in the window refused", "IMAGE \nCLIPPOINT\n-5 fifty\n-6 60\nTIFF \"img.tif\"\n", true, 200, 0},
    };
    for (const Case& c : cases) {
        reset();
        daReadImageRegistrationFile(scratch.write("card.img", c.text).c_str());
        EXPECT_EQ(tmGetCurrentImage() != nullptr, c.image) << c.name;
        if (c.image) {
            EXPECT_DOUBLE_EQ(tmMapImage.registerXY[2][0], c.x3) << c.name;
        }
        EXPECT_DOUBLE_EQ(vwView.viewWindow.xMin, c.viewXMin) << c.name;
    }
    messages.clear();
    daReadImageRegistrationFile(scratch.file("absent.img").c_str());
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Could not open the Image Registration file"});
}

TEST_F(RegistrationFiles, WorldFileHoldsTheTopLeftPixelsCentreAsGdalReadsIt) {
    readImage(1000, 500, "north.tif");
    MapImage& m = tmMapImage;
    // These points make a pixel 2 units wide: 1600 units span 0.8 of 1000 pixels. The image then
    // covers x 0 to 2000 and y 0 to 1000, and its top left pixel has its centre at (1, 999).
    const double xy[3][2] = {{200, 900}, {200, 100}, {1800, 100}};
    for (int k = 0; k < 3; ++k) m.registerXY[k][0] = xy[k][0], m.registerXY[k][1] = xy[k][1];
    const std::string tfw = scratch.file("north.tfw");
    ASSERT_EQ(tmWriteWorldFile(tfw.c_str()), 0);
    EXPECT_EQ(zuvtest::readWholeFile(tfw), "2.000000\n0.000000\n0.000000\n-2.000000\n1.000000\n999.000000\n");
    EXPECT_EQ(m.cornersChanged, 1);

    ASSERT_TRUE(zuvtest::requireTool("/usr/bin/gdalinfo", "gdal-bin"));
    // Only the TIFF is passed. GDAL finds the world file by the shared base name, so both must be
    // called north. It reports the outer corner, half a pixel from the centre: 1 - 1 = 0 and 999 +
    // 1 = 1000.
    const zuvtest::ToolRun run = zuvtest::runToolArgv({"/usr/bin/gdalinfo", scratch.file("north.tif")}, scratch.path().string());
    ASSERT_TRUE(run.started && run.status == 0) << run.errors;
    EXPECT_NE(run.output.find("Origin = (0.000000000000000,1000.000000000000000)"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Pixel Size = (2.000000000000000,-2.000000000000000)"), std::string::npos) << run.output;

    messages.clear();
    EXPECT_EQ(tmWriteWorldFile(scratch.file("no/such/folder/x.tfw").c_str()), 1);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"World file could not be opened for writing."});
}


TEST_F(RegistrationFiles, AWorldFileGivesThreePointsOrIsRefused) {
    readImage(1000, 500, "north.tif");
    struct Case {
        const char* name;
        const char* text;
        bool read;
        const char* message;
    };
    // In the last case both factors for y are 0, so all three points get y 999 and cannot fix a
    // registration.
    const Case cases[] = {
        {"as written here", "2.000000\n0.000000\n0.000000\n-2.000000\n1.000000\n999.000000\n", true, ""},
        {"five lines", "2\n0\n0\n-2\n1\n", false, "Error reading file"},
        {"text for a number", "2\n0\nzero\n-2\n1\n999\n", false, "Error reading file"},
        {"no step down", "2\n0\n0\n0\n1\n999\n", false, "The three register points lie on one line. The registration was not changed."},
    };
    for (const Case& c : cases) {
        messages.clear();
        int pixels[6] = {};
        double world[6] = {};
        const int result = tmReadWorldFilePoints(scratch.write("w.tfw", c.text).c_str(), pixels, world);
        EXPECT_EQ(result == 0, c.read) << c.name;
        if (!c.read) {
            EXPECT_EQ(messages.texts(), std::vector<std::string>{c.message}) << c.name;
            continue;
        }
        // Pixels count from the bottom left, where the world is (0, 0): pixel (100, 450) times 2
        // gives (200, 900). These are the points the world file was written from in the test
        // above.
        const double expected[6] = {200, 900, 200, 100, 1800, 100};
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(world[i], expected[i], 1e-9) << c.name << " " << i;
        const int uv[6] = {100, 450, 100, 50, 900, 50};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(pixels[i], uv[i]) << c.name << " " << i;
    }
}

}  // namespace
}  // namespace image_files_test
