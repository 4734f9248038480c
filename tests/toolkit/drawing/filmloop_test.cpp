// The frame stream: frames written, reopened, indexed and shown back, the
// file's layout byte by byte, temporary streams, long streams, and damaged
// or hostile files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "drawing_fixture.h"
#include "platform/gdi/gdi.h"
#include "platform/system/files.h"
#include "platform/window/window.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/drawing/filmloop.h"
#include "toolkit/toolkit.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// An image of w x h RGB bytes that differs from frame to frame.
Bytes image(int w, int h, int seed) {
    // The width is widened before multiplying, so the product is formed in size_t and not in int.
    Bytes rgb(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
            // Values wrap at 256. The brighter blue on the diagonal makes shifted or flipped rows
            // show up: with seed 1 the pixel (3, 3) is (64, 36, 170), while (4, 3) is (72, 36,
            // 70).
            p[0] = static_cast<std::uint8_t>(x * 8 + seed * 40);
            p[1] = static_cast<std::uint8_t>(y * 12);
            p[2] = static_cast<std::uint8_t>(seed * 70 + (x == y ? 100 : 0));
        }
    return rgb;
}

std::uint32_t rgbAt(const Bytes& rgb, int w, int x, int y) {
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
    return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector, so callers notice it through their
    // checks on size.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads four bytes with the lowest first, whatever the byte order of the host. Nothing checks the
// range, so the caller must know that at + 3 lies inside the data.
std::uint32_t u32At(const Bytes& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

double f64At(const Bytes& b, std::size_t at) {
    std::uint64_t bits = 0;
    // Going from the last byte to the first puts the byte at the lowest offset into the lowest
    // bits. The pattern is then copied into a double, as a cast would convert its value instead.
    for (int i = 7; i >= 0; --i) bits = bits << 8 | b[at + static_cast<std::size_t>(i)];
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void putU32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The four header fields in file order: width, height, bytes per row and bytes of data. They are
// signed here so that tests can pass negative values; -16 is written as 0xFFFFFFF0.
void putHeader(Bytes& b, std::int32_t w, std::int32_t h, std::int32_t bpr, std::int32_t count) {
    for (std::int32_t v : {w, h, bpr, count}) putU32(b, static_cast<std::uint32_t>(v));
}

// A palette record of class 20 and a ramp of nothing.
void putPalette(Bytes& b) {
    putU32(b, 20);
    // Five doubles of zero bits. With the class before them the palette record takes 4 + 40 = 44
    // bytes.
    for (int i = 0; i < 5 * 8; ++i) b.push_back(0);
}

// The canvas control of 301 x 200 pixels, made current.
Canvas* bigCanvas() {
    // EXPECT rather than ASSERT, because an ASSERT can only be used in a function that returns
    // void.
    EXPECT_EQ(drSelectCanvas(6, 4), 0);
    return tkGetCanvas(6, 4, 0x1000);
}

// Writes frames of the given format and shows each back, centred on the
// 301 x 200 canvas.
void roundTrip(std::uint32_t format, int frames) {
    SCOPED_TRACE(format);
    tkFilmFrameFormat = format;
    const std::string path = tempPath("loop.alp");
    ASSERT_EQ(drCreateFrameStream(path.c_str()), 0);
    const int w = 30, h = 20;
    // The writer returns the index of the frame just written, counted from 0.
    for (int i = 0; i < frames; ++i) EXPECT_EQ(drWriteImageFrame(w, h, image(w, h, i).data()), i);
    drCloseFrameStream();
    // Opening the file again makes the reader find the frames from the file alone; it returns how
    // many it found.
    ASSERT_EQ(drOpenFrameStream(path.c_str()), frames);
    Canvas* canvas = bigCanvas();
    for (int i = 0; i < frames; ++i) {
        ASSERT_EQ(drShowFrame(i, 6, 4), 1);
        const Bytes rgb = image(w, h, i);
        // Differences are counted and checked once a frame, so a broken frame gives one failure
        // instead of up to 600.
        int wrong = 0;
        // The frame's corner is half the canvas less half the frame, each half cut to a whole
        // number: 301 / 2 - 30 / 2 = 135 across and 200 / 2 - 20 / 2 = 90 down.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) wrong += pixelAt(canvas, 135 + x, 90 + y) != rgbAt(rgb, w, x, y);
        EXPECT_EQ(wrong, 0) << "frame " << i;
    }
    drCloseFrameStream();
}

}  // namespace

TEST(FilmLoop, FramesOfEveryFormatComeBackPixelEqual) {
    runDrawing(32, [] {
        for (std::uint32_t format : {DR_FRAME_PALETTE, DR_FRAME_RUNS, DR_FRAME_BLOCK}) roundTrip(format, 4);
        EXPECT_TRUE(messages().empty());
    });
}

TEST(FilmLoop, FramesComeBackPixelEqualOnAPaletteDisplay) {
    runDrawing(8, [] {
        // Colours the cube holds exactly survive the trip unchanged.
        tkFilmFrameFormat = DR_FRAME_PALETTE;
        const std::string path = tempPath("palette.alp");
        ASSERT_EQ(drCreateFrameStream(path.c_str()), 0);
        Bytes rgb(8 * 4 * 3);
        // Each byte is one of the six levels 0, 51, ... 255. For i = 3 the sum is 21 + 1 = 22, its
        // remainder by 6 is 4, and the byte is 204.
        for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(51 * ((i * 7 + i / 3) % 6));
        EXPECT_EQ(drWriteImageFrame(8, 4, rgb.data()), 0);
        drCloseFrameStream();
        const Bytes file = readFile(path);
        EXPECT_EQ(u32At(file, 4), 2u) << "the writer's colour class";
        // The header starts at 48, after the tag (4 bytes) and the palette record (44). Bytes per
        // row is its third field, 8 bytes further on.
        EXPECT_EQ(u32At(file, 48 + 8), 8u) << "one byte a pixel";
        ASSERT_EQ(drOpenFrameStream(path.c_str()), 1);
        Canvas* canvas = bigCanvas();
        ASSERT_EQ(drShowFrame(0, 6, 4), 1);
        // An 8 x 4 frame has its corner at 150 - 4 = 146 across and 100 - 2 = 98 down.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) EXPECT_EQ(pixelAt(canvas, 146 + x, 98 + y), rgbAt(rgb, 8, x, y)) << x << "," << y;
    });
}

TEST(FilmLoop, TheFileLayoutFieldByField) {
    runDrawing(24, [] {
        tkFilmFrameFormat = DR_FRAME_PALETTE;
        const std::string path = tempPath("layout.alp");
        ASSERT_EQ(drCreateFrameStream(path.c_str()), 0);
        double tint[3] = {0.5, 0.25, 0};
        // This palette is stored with the frames. The doubles expected below equal the lower bound
        // 0.25, the span 0.75 - 0.25 = 0.5, and the tint divided by its largest part: 0.5, 0.25, 0
        // becomes 1, 0.5, 0.
        drSetRenderPalette(1, tint, 0.25, 0.75);
        const Bytes rgb = image(3, 2, 1);
        ASSERT_EQ(drWriteImageFrame(3, 2, rgb.data()), 0);
        ASSERT_EQ(drWriteImageFrame(3, 2, rgb.data()), 1);
        drCloseFrameStream();
        const Bytes f = readFile(path);
        const std::size_t bpr = 10;  // 3 pixels of 3 bytes, rows padded to 16 bits
        // Tag, palette record, header and two rows: 4 + 44 + 16 + 20 = 84 bytes. Two frames make
        // exactly 168, so there is no file header, no index at the end and no filler between
        // records.
        const std::size_t record = 4 + 44 + 16 + 2 * bpr;
        ASSERT_EQ(f.size(), 2 * record);
        EXPECT_EQ(u32At(f, 0), 0x08000000u);
        EXPECT_EQ(u32At(f, 4), 20u);
        EXPECT_DOUBLE_EQ(f64At(f, 8), 0.25);
        EXPECT_DOUBLE_EQ(f64At(f, 16), 0.5);
        EXPECT_DOUBLE_EQ(f64At(f, 24), 1.0);
        EXPECT_DOUBLE_EQ(f64At(f, 32), 0.5);
        EXPECT_DOUBLE_EQ(f64At(f, 40), 0.0);
        EXPECT_EQ(u32At(f, 48), 3u);
        EXPECT_EQ(u32At(f, 52), 2u);
        EXPECT_EQ(u32At(f, 56), bpr);
        // The data count covers all the rows with their padding, here 20 bytes, and not just the
        // 18 bytes of colour.
        EXPECT_EQ(u32At(f, 60), 2 * bpr);
        // The display's own rows: blue, green, red from the top-left pixel.
        EXPECT_EQ(f[64], rgb[2]);
        EXPECT_EQ(f[65], rgb[1]);
        EXPECT_EQ(f[66], rgb[0]);
        // The second record's tag stands directly behind the first record's rows, at byte 84.
        EXPECT_EQ(u32At(f, record), 0x08000000u);
    });
}

TEST(FilmLoop, RunsOfOneByteArePairsOfAtMost255) {
    runDrawing(32, [] {
        tkFilmFrameFormat = DR_FRAME_RUNS;
        const std::string path = tempPath("runs.alp");
        ASSERT_EQ(drCreateFrameStream(path.c_str()), 0);
        const Bytes black(150 * 3, 0);
        ASSERT_EQ(drWriteImageFrame(150, 1, black.data()), 0);  // 600 bytes of 0
        drCloseFrameStream();
        const Bytes f = readFile(path);
        // A record of runs has no palette record, so its header starts at byte 4, bytes per row is
        // at 12 and the data count at 16.
        ASSERT_EQ(f.size(), 4u + 16 + 6);
        EXPECT_EQ(u32At(f, 0), 0x30000000u);
        EXPECT_EQ(u32At(f, 12), 600u);
        // The data count is the packed size, not the 600 bytes the row unpacks to.
        EXPECT_EQ(u32At(f, 16), 6u);
        const Bytes pairs(f.begin() + 20, f.end());
        // Each pair is a value and then its length. 600 zero bytes split into 255 + 255 + 90,
        // which makes three pairs.
        EXPECT_EQ(pairs, (Bytes{0, 255, 0, 255, 0, 90}));
    });
}

TEST(FilmLoop, IndexingStopsAtAnUnknownTag) {
    runDrawing(32, [] {
        Bytes f;
        for (int i = 0; i < 2; ++i) {
            putU32(f, DR_FRAME_PALETTE);
            putPalette(f);
            // Two pixels of four bytes make 8 bytes a row, and two rows make the 16 bytes of data
            // added next.
            putHeader(f, 2, 2, 8, 16);
            f.insert(f.end(), 16, 0x40);
        }
        putU32(f, 0x12345678);
        // The header after the unknown tag is a sound one, so only the tag can be what ends the
        // indexing.
        putHeader(f, 2, 2, 8, 16);
        const std::string path = tempPath("tail.alp");
        writeFile(path, f);
        // The two frames before the unknown tag stay usable, and stopping there shows no message,
        // as the check on messages() further down holds it to.
        EXPECT_EQ(drOpenFrameStream(path.c_str()), 2);
        EXPECT_EQ(drGetFrameCount(), 2);
        bigCanvas();
        // Two frames have the indices 0 and 1, so 2 is the first one past the end.
        EXPECT_EQ(drShowFrame(2, 6, 4), -1);
        EXPECT_EQ(drShowFrame(-1, 6, 4), -1);
        EXPECT_EQ(drShowFrame(1, 6, 4), 1);
        EXPECT_TRUE(messages().empty());
        drCloseFrameStream();
        EXPECT_EQ(drShowFrame(0, 6, 4), -1) << "no stream";
        EXPECT_EQ(drDrawFramePart(0, 6, 4, 0, 0, 1, 1, 0, 0, 1, 1), 1);
        // The source bytes do not matter here: with no stream open the writer returns -1 instead
        // of a frame index.
        EXPECT_EQ(drWriteImageFrame(2, 2, f.data()), -1);
        EXPECT_EQ(drOpenFrameStream(tempPath("missing.alp").c_str()), -1);
    });
}

TEST(FilmLoop, FramesAreCentredOrStretched) {
    runDrawing(32, [] {
        const std::string path = tempPath("centre.alp");
        ASSERT_EQ(drCreateFrameStream(path.c_str()), 0);
        Bytes red(100 * 50 * 3, 0);
        for (std::size_t i = 0; i < red.size(); i += 3) red[i] = 255;
        ASSERT_EQ(drWriteImageFrame(100, 50, red.data()), 0);
        Canvas* canvas = bigCanvas();
        // The canvas is cleared to a known white first, so the pixels just outside the frame can
        // be told from its red.
        drSetWindowBackground(0, 6, 4);
        drClearCanvas();
        // The stream is still open for writing here; a frame can be shown without closing and
        // reopening the file.
        ASSERT_EQ(drShowFrame(0, 6, 4), 1);
        // The corner is at 150 - 50 = 100 and 100 - 25 = 75, so the frame covers columns 100 to
        // 199 and rows 75 to 124. Both corners are checked, then the pixels just left of and above
        // it.
        EXPECT_EQ(pixelAt(canvas, 100, 75), 0xFF0000u);
        EXPECT_EQ(pixelAt(canvas, 199, 124), 0xFF0000u);
        EXPECT_EQ(pixelAt(canvas, 99, 75), 0xFFFFFFu);
        EXPECT_EQ(pixelAt(canvas, 100, 74), 0xFFFFFFu);
        // Stretched, the same frame reaches the first and the last pixel of the 301 x 200 canvas.
        EXPECT_EQ(drSetFrameStretch(1), 0);
        ASSERT_EQ(drShowFrame(0, 6, 4), 1);
        EXPECT_EQ(pixelAt(canvas, 0, 0), 0xFF0000u);
        EXPECT_EQ(pixelAt(canvas, 300, 199), 0xFF0000u);
        // Turned off again before the stream closes, as the setting is not tied to this frame or
        // canvas.
        drSetFrameStretch(0);
        drCloseFrameStream();
    });
}

TEST(FilmLoop, ShownFramesReachBackingAndPrinter) {
    runDrawing(32, [] {
        // A null path asks for a temporary stream.
        ASSERT_EQ(drCreateFrameStream(nullptr), 0);
        const Bytes rgb = image(10, 10, 2);
        ASSERT_EQ(drWriteImageFrame(10, 10, rgb.data()), 0);
        ASSERT_NE(tkFindWindow(5, 0, 1), nullptr);
        // Canvas point (x, y) maps to (2x + 3, 2y + 4) on this page.
        MirrorPage page(5, 2, 3, 2, 4, 600, 600);
        ASSERT_EQ(drShowFrame(0, 5, -1), 1);
        RECT client{};
        GetClientRect(tkGetWindowHandle(5), &client);
        const int cx = client.right / 2 - 5, cy = client.bottom / 2 - 5;
        EXPECT_EQ(pixelAt(ownCanvas(5), cx + 4, cy + 6), rgbAt(rgb, 10, 4, 6));
        EXPECT_EQ(pixelAt(backingCanvas(5), cx + 4, cy + 6), rgbAt(rgb, 10, 4, 6));
        // Only the frame's corner goes through the mapping; its pixels are laid one to one on the
        // page. That is why 4 and 6 are added after the scaling and not doubled with it.
        EXPECT_EQ(pagePixel(page.page, 2 * cx + 3 + 4, 2 * cy + 4 + 6), rgbAt(rgb, 10, 4, 6));

        // A part of the frame, stretched twice on the canvases and on the page.
        ASSERT_EQ(drDrawFramePart(0, 5, -1, 2, 3, 4, 5, 20, 30, 8, 10), 1);
        // The 4 x 5 part at (2, 3) fills 8 x 10 pixels at (20, 30), so each source pixel covers 2
        // x 2.
        EXPECT_EQ(pixelAt(ownCanvas(5), 20, 30), rgbAt(rgb, 10, 2, 3));
        // The last pixel drawn, (27, 39), comes from column 2 + 7 / 2 = 5 and row 3 + 9 / 2 = 7 of
        // the frame.
        EXPECT_EQ(pixelAt(backingCanvas(5), 27, 39), rgbAt(rgb, 10, 5, 7));
        // Unlike the whole frame, the part is scaled by the mapping too: its corner is at 2 * 20 +
        // 3 = 43 and 2 * 30 + 4 = 64, and it takes 16 x 20 page pixels.
        EXPECT_EQ(pagePixel(page.page, 43, 64), rgbAt(rgb, 10, 2, 3)) << "the same part on the page";
        EXPECT_EQ(pagePixel(page.page, 43 + 15, 64 + 19), rgbAt(rgb, 10, 5, 7));
        drCloseFrameStream();
    });
}

TEST(FilmLoop, TemporaryStreamsAreMadeSafelyAndDeleted) {
    runDrawing(32, [] {
        const std::string dir = std::filesystem::path(tempPath("x")).parent_path().string();
        // The stream keeps the temporary folder it found first, and a
        // program started earlier in this process chose its own: both are
        // pointed at this test's folder, as at a start.
        struct PutBackTemp {
            std::string before = platformTempDirectory();
            // The destructor runs even when an ASSERT leaves the body early, so later tests get
            // the former folder back.
            ~PutBackTemp() {
                driShutdownFrameStream();
                platformSetTempDirectory(before.c_str());
            }
        } putBack;
        platformSetTempDirectory(dir.c_str());
        driShutdownFrameStream();
        ASSERT_EQ(drCreateFrameStream(nullptr), 0);
        std::vector<std::filesystem::path> made;
        // The folder is shared with the other tests of this process, so the stream's file is
        // picked out by the start of its name.
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().rfind("tmp", 0) == 0) made.push_back(e.path());
        // The file must be there while the stream is open: made[0] is used below to check its
        // permissions and its removal.
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(std::filesystem::status(made[0]).permissions() & std::filesystem::perms::others_read,
                  std::filesystem::perms::none);
        EXPECT_EQ(drWriteImageFrame(2, 2, image(2, 2, 0).data()), 0);
        EXPECT_EQ(drCloseFrameStream(), 0);
        // Closing the stream deletes a temporary file, in contrast to the named one that follows.
        EXPECT_FALSE(std::filesystem::exists(made[0]));

        const std::string named = tempPath("kept.alp");
        ASSERT_EQ(drCreateFrameStream(named.c_str()), 0);
        drWriteImageFrame(2, 2, image(2, 2, 0).data());
        drCloseFrameStream();
        EXPECT_TRUE(std::filesystem::exists(named));
        // A file that was opened for reading must outlive the close as well, not only one that was
        // just written.
        ASSERT_EQ(drOpenFrameStream(named.c_str()), 1);
        drCloseFrameStream();
        EXPECT_TRUE(std::filesystem::exists(named));
    });
}

TEST(FilmLoop, AnyNumberOfFrames) {
    runDrawing(32, [] {
        const std::string path = tempPath("long.alp");
        ASSERT_EQ(drCreateFrameStream(path.c_str()), 0);
        for (int i = 0; i < 300; ++i) {
            // All twelve bytes hold the frame's number cut to 8 bits, so frame 299 is filled with
            // 299 - 256 = 43.
            const Bytes rgb(4 * 3, static_cast<std::uint8_t>(i));
            ASSERT_EQ(drWriteImageFrame(2, 2, rgb.data()), i);
        }
        // The last frame is shown while the stream is still being written.
        EXPECT_EQ(drShowFrame(299, 6, 4), 1);
        drCloseFrameStream();
        ASSERT_EQ(drOpenFrameStream(path.c_str()), 300);
        Canvas* canvas = bigCanvas();
        // 255 and 256 stand on either side of the point where an 8-bit index would wrap. Their
        // pixels differ, 255 against 0, so a mix-up would be seen.
        for (int n : {0, 255, 256, 299}) {
            ASSERT_EQ(drShowFrame(n, 6, 4), 1);
            const std::uint32_t v = static_cast<std::uint32_t>(n & 0xFF);
            EXPECT_EQ(pixelAt(canvas, 149, 99), v << 16 | v << 8 | v) << n;
        }
        drCloseFrameStream();
    });
}

TEST(FilmLoop, FramesOfAnotherTrueColourDepthAreConverted) {
    runDrawing(24, [] {
        const std::string path = tempPath("deep.alp");
        ASSERT_EQ(drCreateFrameStream(path.c_str()), 0);
        const Bytes rgb = image(7, 5, 3);
        ASSERT_EQ(drWriteImageFrame(7, 5, rgb.data()), 0);
        drCloseFrameStream();
        // The file now holds rows of 7 * 3 = 21 bytes, padded to 22, while a 32-bit display has 28
        // bytes for the same row, so the rows cannot be passed on as they are.
        ASSERT_TRUE(platform::gdiSetDisplayDepth(32));
        ASSERT_EQ(drOpenFrameStream(path.c_str()), 1);
        Canvas* canvas = bigCanvas();
        ASSERT_EQ(drShowFrame(0, 6, 4), 1);
        // The halves are cut before they are subtracted: the top row is 200 / 2 - 5 / 2 = 100 - 2
        // = 98, where (200 - 5) / 2 would give 97.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) EXPECT_EQ(pixelAt(canvas, 147 + x, 98 + y), rgbAt(rgb, 7, x, y));
        drCloseFrameStream();
    });
}

TEST(FilmLoop, DamagedAndHostileRecords) {
    runDrawing(32, [] {
        bigCanvas();
        struct Case {
            const char* what;
            Bytes file;
            // The number of frames the open call must report, counting the sound frame in front of
            // the damaged record.
            int frames;
            // Whether frame 1, the damaged record, can be shown. It has no effect where only one
            // frame is counted.
            bool showable;
            bool told = true;  // a frame cut short by the end of the file shows what there is
        };
        std::vector<Case> cases;
        auto record = [](std::uint32_t tag, std::int32_t w, std::int32_t h, std::int32_t bpr, std::int32_t count,
                         const Bytes& data) {
            Bytes b;
            putU32(b, tag);
            if (tag == DR_FRAME_PALETTE) putPalette(b);
            putHeader(b, w, h, bpr, count);
            b.insert(b.end(), data.begin(), data.end());
            return b;
        };
        // Every case starts with this sound frame, so each one also checks that damage further on
        // leaves earlier frames readable.
        const Bytes good = record(DR_FRAME_BLOCK, 2, 2, 8, 16, Bytes(16, 7));
        auto after = [&](const Bytes& bad) {
            Bytes b = good;
            b.insert(b.end(), bad.begin(), bad.end());
            return b;
        };
        // The cases with one frame are refused while the file is indexed, from the header alone;
        // the damaged record never becomes a frame.
        cases.push_back({"negative data count", after(record(DR_FRAME_BLOCK, 2, 2, 8, -16, {})), 1, true});
        cases.push_back({"huge width", after(record(DR_FRAME_BLOCK, 0x7FFFFFFF, 2, 8, 16, Bytes(16))), 1, true});
        cases.push_back({"zero height", after(record(DR_FRAME_BLOCK, 2, 0, 8, 0, {})), 1, true});
        // Each side fits 16 bits and the row length matches four bytes a pixel, 65535 * 4 =
        // 262140, so it is the product of the sides that must be refused.
        cases.push_back({"too many pixels", after(record(DR_FRAME_BLOCK, 65535, 65535, 262140, 0, {})), 1, true});
        cases.push_back({"row length of no display", after(record(DR_FRAME_BLOCK, 2, 2, 5, 10, Bytes(10))), 1, true});
        cases.push_back({"block larger than its rows", after(record(DR_FRAME_BLOCK, 2, 2, 8, 1000, Bytes(1000))), 1, true});
        // Runs are pairs of bytes, so a data count of 3 cannot be right.
        cases.push_back({"odd run data", after(record(DR_FRAME_RUNS, 2, 2, 8, 3, Bytes{1, 2, 3})), 1, true});
        // This header is sound, so the record counts as a frame, and the fault appears only on
        // unpacking: the runs add up to 510 bytes where the frame has 2 * 8 = 16.
        cases.push_back({"runs past the frame", after(record(DR_FRAME_RUNS, 2, 2, 8, 4, Bytes{9, 255, 9, 255})), 2, false});
        cases.push_back({"run of length 0", after(record(DR_FRAME_RUNS, 2, 2, 8, 2, Bytes{9, 0})), 2, false});
        // The header promises 200 bytes and the file ends after 2. The one run that is there is
        // shown, and no message appears.
        cases.push_back({"runs cut short", after(record(DR_FRAME_RUNS, 2, 2, 8, 200, Bytes{9, 4})), 2, true, false});
        // The first four bytes are the palette tag 0x08000000, lowest byte first. The file ends
        // three bytes into the palette record, yet the record still counts as a frame, one that
        // cannot be shown.
        cases.push_back({"palette record cut short", after(Bytes{0, 0, 0, 8, 20, 0, 0}), 2, false});
        cases.push_back({"rows cut short", after(record(DR_FRAME_PALETTE, 2, 2, 8, 16, Bytes(5, 1))), 2, true, false});
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const std::string path = tempPath("bad.alp");
            writeFile(path, c.file);
            // The message list grows over all the cases, so its length is noted before each one.
            const std::size_t said = messages().size();
            EXPECT_EQ(drOpenFrameStream(path.c_str()), c.frames);
            // Only frame 1 may fail, with -1; frame 0 must be shown in every case.
            for (int n = 0; n < c.frames; ++n) EXPECT_EQ(drShowFrame(n, 6, 4), n == 1 && !c.showable ? -1 : 1) << n;
            // The span covers opening and showing, as some records are reported by the first and
            // others by the second.
            EXPECT_EQ(messages().size() > said, c.told);
            drCloseFrameStream();
        }
    });
}

TEST(FilmLoop, TheReaderSurvivesRandomAndMutatedBytes) {
    runDrawing(32, [] {
        // A valid stream of each record kind to start from.
        const std::string base = tempPath("base.alp");
        ASSERT_EQ(drCreateFrameStream(base.c_str()), 0);
        for (std::uint32_t format : {DR_FRAME_PALETTE, DR_FRAME_RUNS, DR_FRAME_BLOCK}) {
            tkFilmFrameFormat = format;
            drWriteImageFrame(6, 4, image(6, 4, static_cast<int>(format >> 28)).data());
        }
        drCloseFrameStream();
        const Bytes valid = readFile(base);
        bigCanvas();
        // A fixed seed gives the same mutants on each run. The standard fixes this generator's
        // output but not that of its distributions, so pick takes a plain remainder.
        std::mt19937 random(20240607);
        // Gives 0 to n - 1; n must not be 0.
        auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
        const std::string path = tempPath("mutant.alp");
        int frames = 0;
        for (int round = 0; round < 3000; ++round) {
            Bytes b = valid;
            switch (round % 5) {
                case 0:  // flipped bytes
                    // One to four bytes are hit. XOR with a value from 1 to 255 changes the byte
                    // it is applied to.
                    for (int k = 0, n = 1 + static_cast<int>(pick(4)); k < n; ++k) b[pick(b.size())] ^= static_cast<std::uint8_t>(1 + pick(255));
                    break;
                case 1: {  // a field set to an extreme value
                    static const std::uint32_t extremes[] = {0, 1, 0xFF, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
                    // Taking 4 off the size keeps all four bytes inside the file, and rounding
                    // down to a multiple of 4 aims at whole fields.
                    const std::size_t at = pick(b.size() - 4) & ~std::size_t(3);
                    const std::uint32_t v = extremes[pick(8)];
                    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
                    break;
                }
                case 2:  // cut short
                    // The new size runs from 0 to one less than the full size, so an empty file
                    // can occur too.
                    b.resize(pick(b.size()));
                    break;
                case 3: {  // a piece repeated
                    // The length is at least 1 and at most what is left after from, so the piece
                    // never runs past the end.
                    const std::size_t from = pick(b.size()), length = pick(b.size() - from) + 1;
                    const Bytes piece(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(from + length));
                    b.insert(b.begin() + static_cast<std::ptrdiff_t>(pick(b.size())), piece.begin(), piece.end());
                    break;
                }
                default:  // noise after a valid tag
                    // The first four bytes, the tag of the first valid record, are kept; the rest,
                    // up to 199 bytes, is overwritten with noise.
                    b.resize(4 + pick(200));
                    for (std::size_t i = 4; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(random());
                    break;
            }
            writeFile(path, b);
            const int count = drOpenFrameStream(path.c_str());
            // A damaged file that exists may hold no frames but must not give -1, which is the
            // answer for a missing one.
            ASSERT_GE(count, 0);
            for (int n = 0; n < count && n < 8; ++n) {
                DrFrame frame;
                if (driReadFrame(n, frame)) {
                    // The rule for whoever uses a frame: once it is read, its buffer holds exactly
                    // the rows its header describes, however short the data in the file was.
                    ASSERT_EQ(frame.bits.size(),
                              static_cast<std::size_t>(frame.header.bytesPerRow) * static_cast<std::size_t>(frame.header.height));
                    ++frames;
                }
                // Showing is done in one round of 16. As 16 and 5 share no factor, each of the
                // five kinds of damage gets its turn within 80 rounds.
                if (round % 16 == 0) drShowFrame(n, 6, 4);
            }
            drCloseFrameStream();
        }
        // Keeps the test from passing emptily, as it would if the reader turned nearly everything
        // away.
        EXPECT_GT(frames, 1000) << "most mutants still hold readable frames";
    });
}
