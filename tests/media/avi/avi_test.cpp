// The AVI layer: files of Motion JPEG frames read back by the codec
// library's own tools, the playback window against the same tools' decoding,
// the edge cases of each operation, and each missing entry point.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "avi_fixture.h"
#include "platform/gdi/gdi.h"
#include "platform/system/files.h"
#include "platform/window/window.h"
#include "support/headless.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/drawing/filmloop.h"
#include "toolkit/toolkit.h"
#include "ui/media/avi/avi.h"
#include "ui/media/avi/vid_internal.h"
#include "ui/media/filmloop/alp.h"
#include "../filmloop/alp_builder.h"

namespace {

using namespace ::avitest;

// A film loop's usual size: the picture of a wire-frame scene.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// What writeFilm drew and whether it all reached the file. canvases[i] is the canvas as read back
// just before frame i was written; ok turns true only after each write and the final close
// succeeded, so after a failure the list may be shorter than the film asked for.
struct Written {
    std::vector<std::vector<std::uint8_t>> canvases;
    bool ok = false;
};

// Writes `frames` pictures of the graphics window to the file.
Written writeFilm(const std::string& path, int frames, int quality) {
    Written w;
    // The result is ignored because a library that is already bound gives 0 here. It stays bound
    // on return, and the calling test frees it.
    avLoadLibrary();
    drawWireFrame(kWidth, kHeight, 0);
    if (avCreateFile(path.c_str(), 0, frames, quality) != 0) return w;
    for (int i = 0; i < frames; ++i) {
        drawWireFrame(kWidth, kHeight, i);
        w.canvases.push_back(canvasRgb());
        // A successful write returns the number of the next frame, so frame 0 must give 1; a
        // failure gives -1.
        if (avWriteWindowFrame(0, i) != i + 1) return w;
    }
    w.ok = avCloseAll() == 0;
    return w;
}

// With -count_frames ffprobe decodes the stream to fill nb_read_frames, so the tests count frames
// that can really be read and not just a number in the header. The output is plain key=value
// lines, which the tests search as text.
std::string probe(const std::string& path) {
    return run("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
               "stream=codec_name,codec_tag_string,r_frame_rate,nb_read_frames,width,height -of default=nw=1 '" +
               path + "'");
}

// The playback window's picture as red, green, blue bytes.
std::vector<std::uint8_t> playbackRgb(HWND w, int width, int height) {
    const platform::Surface s = zuvtest::image(w);
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A window smaller than expected yields black here, so the comparison fails with a
            // byte position instead of reading outside the surface.
            const std::uint32_t c = s.contains(x, y) ? s.at(x, y) : 0xFF000000u;
            rgb.push_back(static_cast<std::uint8_t>(c >> 16));
            rgb.push_back(static_cast<std::uint8_t>(c >> 8));
            rgb.push_back(static_cast<std::uint8_t>(c));
        }
    return rgb;
}

TEST(AviWrite, ToolsSeeMotionJpegFramesOfTheCanvas) {
    runOnDisplay(32, [] {
        const std::string path = tempFile("film.avi");
        const Written w = writeFilm(path, 7, 10000);
        ASSERT_TRUE(w.ok) << (messages().empty() ? "" : messages().front());
        const std::string info = probe(path);
        EXPECT_NE(info.find("codec_name=mjpeg"), std::string::npos) << info;
        EXPECT_NE(info.find("codec_tag_string=MJPG"), std::string::npos) << info;
        EXPECT_NE(info.find("r_frame_rate=10/1"), std::string::npos) << info;
        EXPECT_NE(info.find("nb_read_frames=7"), std::string::npos) << info;
        EXPECT_NE(info.find("width=640"), std::string::npos) << info;
        EXPECT_NE(info.find("height=480"), std::string::npos) << info;
        EXPECT_NE(run("ffprobe -v error -show_entries stream_tags=title -of default=nw=1 '" + path + "'").find(
                      "ZUV Film Loop"),
                  std::string::npos);
        const std::vector<std::uint8_t> decoded = decodeRgb(path);
        const std::size_t frameBytes = static_cast<std::size_t>(kWidth) * kHeight * 3;
        // The loop below walks the decoded bytes by raw pointer, so the length has to be right
        // first: 640 x 480 x 3 = 921600 bytes a frame, seven times over. JPEG loses detail, hence
        // a lower bound in dB instead of equality. Each picture differs, and each is held against
        // its own canvas.
        ASSERT_EQ(decoded.size(), frameBytes * 7);
        for (int i = 0; i < 7; ++i)
            EXPECT_GE(psnr(w.canvases[static_cast<std::size_t>(i)].data(), decoded.data() + frameBytes * i, frameBytes), 36)
                << "frame " << i;
        EXPECT_TRUE(messages().empty());
        avFreeLibrary();
    });
}

TEST(AviWrite, LowerQualityMakesSmallerFilesAndZeroIsBest) {
    runOnDisplay(32, [] {
        // Each slot matches the quality at the same index. The same three pictures are written
        // every time, so quality alone can change the size.
        std::uintmax_t sizes[4];
        const int qualities[] = {10000, 5000, 1, 0};
        for (int i = 0; i < 4; ++i) {
            const std::string path = tempFile("quality" + std::to_string(i) + ".avi");
            ASSERT_TRUE(writeFilm(path, 3, qualities[i]).ok);
            sizes[i] = std::filesystem::file_size(path);
        }
        EXPECT_GT(sizes[0], sizes[1]);
        EXPECT_GT(sizes[1], sizes[2]);
        EXPECT_EQ(sizes[3], sizes[0]) << "a quality of 0 is written as 10000";
        avFreeLibrary();
    });
}

TEST(AviWrite, EveryFrameDepthGivesThePicture) {
    // Indexed directly by depth, so 32 needs a 33rd slot. It lives outside the lambda because each
    // depth is a separate run of the program and the sizes are compared after the last one.
    std::uintmax_t sizes[33] = {};
    for (int depth : {8, 16, 24, 32}) {
        // Depth 8 is the palette display's; the others are forced on a
        // display of full colour.
        runOnDisplay(depth == 8 ? 8 : 32, [depth, &sizes] {
            aviForceFrameDepth(depth == 8 ? 0 : depth);
            const std::string path = tempFile("depth" + std::to_string(depth) + ".avi");
            Written w = writeFilm(path, 2, 10000);
            // Forcing is switched off before the first ASSERT, so a failed write can't leave the
            // forced depth in place for later tests.
            aviForceFrameDepth(0);
            ASSERT_TRUE(w.ok) << depth;
            sizes[depth] = std::filesystem::file_size(path);
            const std::vector<std::uint8_t> decoded = decodeRgb(path);
            const std::size_t frameBytes = static_cast<std::size_t>(kWidth) * kHeight * 3;
            ASSERT_EQ(decoded.size(), frameBytes * 2) << depth;
            // Sixteen bits keep five of each channel's eight.
            if (depth == 16)
                for (std::uint8_t& v : w.canvases[1]) v = static_cast<std::uint8_t>((v & 0xF8) | (v >> 5));
            // For depth 16 the expected canvas was first reduced to five bits a channel, with the
            // top three repeated below them: 153 becomes 152 | 4 = 156, while 0 and 255 stay as
            // they are. Only the second frame is compared.
            EXPECT_GE(psnr(w.canvases[1].data(), decoded.data() + frameBytes, frameBytes), 36) << depth;
            avFreeLibrary();
        });
    }
    EXPECT_EQ(sizes[24], sizes[32]) << "the same picture whatever the padding byte";
}

TEST(AviPlayback, WindowShowsWhatTheToolsDecode) {
    runOnDisplay(32, [] {
        const std::string path = tempFile("played.avi");
        ASSERT_TRUE(writeFilm(path, 5, 10000).ok);
        const std::vector<std::uint8_t> decoded = decodeRgb(path);
        // Opening returns the film's frame count, and 0 when it fails, so this also checks that
        // all five frames are seen.
        ASSERT_EQ(avOpenPlayback(path.c_str(), 0), 5);
        HWND w = avState.playbackWindow;
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(GetParent(w), tkFindWindow(0, 0, 0)->window);
        RECT r;
        GetClientRect(w, &r);
        EXPECT_EQ(r.right, kWidth);
        EXPECT_EQ(r.bottom, kHeight);
        const std::size_t frameBytes = static_cast<std::size_t>(kWidth) * kHeight * 3;
        // The order jumps forwards and backwards, so a window that could only step to the next
        // frame would fail. The 5 is one past the last index and still accepted; 6, tried after
        // the loop, is refused.
        for (int k : {0, 3, 1, 4, 2, 5}) {
            ASSERT_EQ(avSeekPlayback(k), 1);
            // The picture is read from the window's image, so pending messages, painting among
            // them, are handled first.
            zuvtest::pumpUntilIdle();
            const int shown = k == 5 ? 4 : k;  // a seek to the count shows the last frame
            const std::vector<std::uint8_t> rgb = playbackRgb(w, kWidth, kHeight);
            // Both sides decode the same file, so the bytes must match exactly, unlike the
            // comparisons with the canvas. The message reads through the two iterators, which is
            // valid because it is built only on a failure, when neither stands at the end.
            const auto diff = std::mismatch(rgb.begin(), rgb.end(), decoded.begin() + frameBytes * shown);
            EXPECT_TRUE(diff.first == rgb.end()) << "frame " << k << " differs at byte " << (diff.first - rgb.begin())
                                                 << ": " << int(*diff.first) << " for " << int(*diff.second);
        }
        EXPECT_EQ(avSeekPlayback(6), -1);
        EXPECT_EQ(avCloseAll(), 0);
        EXPECT_EQ(avState.playbackWindow, nullptr);
        // The handle was copied before closing, as avState.playbackWindow is null by now; it
        // serves to show that the window itself is gone and not just forgotten.
        EXPECT_FALSE(IsWindow(w));
        avFreeLibrary();
    });
}

TEST(AviPlayback, FilmsOfOtherCodecsPlay) {
    runOnDisplay(32, [] {
        drawWireFrame(kWidth, kHeight, 0);
        // Each case is an ffmpeg encoder setting. With -g 4 the mpeg4 film has key frames at most
        // four apart, and the frames between them build on earlier ones.
        struct Case {
            const char* name;
            const char* options;
        } cases[] = {
            {"msvideo1", "-c:v msvideo1"},
            {"bgr24", "-c:v rawvideo -pix_fmt bgr24"},
            {"pal8", "-c:v rawvideo -pix_fmt pal8"},
            {"mpeg4", "-c:v mpeg4 -g 4 -q:v 3"},
        };
        for (const Case& c : cases) {
            const std::string path = tempFile(std::string(c.name) + ".avi");
            // The film comes from ffmpeg's own test pattern, nine frames of 64 x 48, so nothing of
            // the writing side takes part in this test.
            run(std::string("ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=10 -frames:v 9 ") + c.options +
                " '" + path + "'");
            const std::vector<std::uint8_t> decoded = decodeRgb(path);
            const std::size_t frameBytes = 64u * 48 * 3;
            ASSERT_EQ(decoded.size(), frameBytes * 9) << c.name;
            avLoadLibrary();
            ASSERT_EQ(avOpenPlayback(path.c_str(), 0), 9) << c.name;
            // Going from 8 back to 2, or from 3 on to 7, can't be served by decoding just the
            // wanted frame of the mpeg4 film: playback has to start from an earlier key frame and
            // work forward.
            for (int k : {8, 2, 3, 7, 0, 5}) {
                ASSERT_EQ(avSeekPlayback(k), 1);
                zuvtest::pumpUntilIdle();
                const std::vector<std::uint8_t> rgb = playbackRgb(avState.playbackWindow, 64, 48);
                const auto diff = std::mismatch(rgb.begin(), rgb.end(), decoded.begin() + frameBytes * k);
                EXPECT_TRUE(diff.first == rgb.end()) << c.name << " frame " << k << " differs at byte "
                                                     << (diff.first - rgb.begin()) << ": " << int(*diff.first) << " for " << int(*diff.second);
            }
            avCloseAll();
            avFreeLibrary();
        }
    });
}

TEST(AviWrite, RgbFramesAreShownAndAppended) {
    runOnDisplay(32, [] {
        drawWireFrame(kWidth, kHeight, 0);
        avLoadLibrary();
        const std::string path = tempFile("rgb.avi");
        ASSERT_EQ(avCreateFile(path.c_str(), 0, 2, 10000), 0);
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
        // A grey ramp from left to right: i / 3 is the pixel, and its remainder by kWidth the
        // column. Column 320 gives 320 * 255 / 640 = 127 in all three channels, column 639 gives
        // 254.
        for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>((i / 3 % kWidth) * 255 / kWidth);
        EXPECT_EQ(avWriteRgbFrame(rgb.data(), 0, 0), 0) << "the frame count is left as it was";
        EXPECT_EQ(avWriteRgbFrame(rgb.data(), 0, 1), 0);
        // Equality is exact because the canvas is read before any compression; the film itself is
        // held only to the dB bound below.
        EXPECT_EQ(canvasRgb(), rgb) << "shown on the canvas";
        // Null pixels are refused and add no frame, as the decoded length of exactly two pictures
        // confirms.
        EXPECT_EQ(avWriteRgbFrame(nullptr, 0, 2), -1);
        avCloseAll();
        const std::vector<std::uint8_t> decoded = decodeRgb(path);
        ASSERT_EQ(decoded.size(), rgb.size() * 2);
        EXPECT_GE(psnr(rgb.data(), decoded.data() + rgb.size(), rgb.size()), 36);
        avFreeLibrary();
    });
}

TEST(AviWrite, WideTypeTwoFramesAreCountedAndAppended) {
    runOnDisplay(32, [] {
        drawWireFrame(kWidth, kHeight, 0);
        alptest::Bytes b;
        std::vector<std::vector<std::uint32_t>> pictures;
        for (int i = 0; i < 3; ++i) {
            alptest::Frame2 f;
            f.width = 64;
            f.height = 48;
            // Colours are packed as red << 16, green << 8, blue. Column 10 of frame 1 gets red 40,
            // green 215 and blue 60. Blue rises by 60 a frame, which tells the three pictures
            // apart.
            for (int c = 0; c < 64; ++c) f.colours.push_back(static_cast<std::uint32_t>(c * 4 << 16 | (255 - c * 4) << 8 | i * 60));
            std::vector<std::uint32_t> picture;
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x) {
                    // The index is the column itself, so each column shows its own palette entry
                    // and the expected picture can be built alongside without a lookup by the code
                    // under test.
                    f.indexes.push_back(static_cast<std::uint32_t>(x));
                    picture.push_back(f.colours[static_cast<std::size_t>(x)]);
                }
            alptest::frame2(b, f, true);
            pictures.push_back(picture);
        }
        const std::string alp = tempFile("wide.alp");
        std::FILE* out = std::fopen(alp.c_str(), "wb");
        std::fwrite(b.data.data(), 1, b.data.size(), out);
        // Closing flushes the buffered bytes, which must be on disk before the reader opens the
        // file by name.
        std::fclose(out);
        avLoadLibrary();
        ASSERT_EQ(avCountAlpFrames2(alp.c_str(), 3), 3);
        const std::string path = tempFile("wide.avi");
        ASSERT_EQ(avCreateFile(path.c_str(), 0, 3, 10000), 0);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(avWriteAlpFrame2Wide(i, 0, avState.compressedStream), 1) << i;
        // Three frames were built, so index 3 finds nothing to read. The code is -2, distinct from
        // the -1 of the other writers, and the film keeps three frames.
        EXPECT_EQ(avWriteAlpFrame2Wide(3, 0, avState.compressedStream), -2)
            << "no marker left: the wide reader writes nothing";
        avCloseAll();
        drCloseFrameStream();
        const std::vector<std::uint8_t> decoded = decodeRgb(path);
        const std::size_t frameBytes = 64u * 48 * 3;
        // The film has the size of the loop's frames, 64 x 48, and not that of the 640 x 480
        // canvas drawn at the start.
        ASSERT_EQ(decoded.size(), frameBytes * 3);
        for (int i = 0; i < 3; ++i) {
            std::vector<std::uint8_t> want;
            for (std::uint32_t c : pictures[static_cast<std::size_t>(i)])
                for (int s : {16, 8, 0}) want.push_back(static_cast<std::uint8_t>(c >> s));
            EXPECT_GE(psnr(want.data(), decoded.data() + frameBytes * i, frameBytes), 36) << i;
        }
        avFreeLibrary();
    });
}

TEST(AviLayer, EdgeCases) {
    runOnDisplay(32, [] {
        drawWireFrame(kWidth, kHeight, 0);
        // These first calls depend on the library not being bound yet, so they must stay ahead of
        // avLoadLibrary. Without a library avCloseAll gives 1; once bound, with nothing open, it
        // gives 0.
        EXPECT_EQ(avCloseAll(), 1) << "no library";
        EXPECT_EQ(avCreateFile(tempFile("x.avi").c_str(), 0, 1, 0), 1);
        ASSERT_EQ(messages().back(), "Unable to load the library");
        EXPECT_EQ(avLoadLibrary(), 1);
        EXPECT_EQ(avLoadLibrary(), 0) << "already bound";
        EXPECT_EQ(avCloseAll(), 0) << "nothing open";
        EXPECT_EQ(avWriteWindowFrame(0, 0), -1) << "no file";
        EXPECT_EQ(avSeekPlayback(0), -1) << "no playback";
        EXPECT_EQ(avOpenPlayback(tempFile("missing.avi").c_str(), 0), 0);
        EXPECT_EQ(avState.playbackWindow, nullptr);
        const std::string text = tempFile("text.avi");
        std::FILE* f = std::fopen(text.c_str(), "w");
        std::fputs("not a video\n", f);
        std::fclose(f);
        // The file exists but holds no video, so the failure comes from its content, where the
        // case before fails for lack of a file. Both give a count of 0.
        EXPECT_EQ(avOpenPlayback(text.c_str(), 0), 0);
        EXPECT_EQ(avOpenPlayback(tempFile("y.avi").c_str(), 77), 0) << "no such window";
        // Emptied so that the count of two covers only the messages of the failed create that
        // follows.
        clearMessages();
        EXPECT_EQ(avCreateFile("/nonexistent-folder/z.avi", 0, 1, 10000), 1);
        ASSERT_EQ(messages().size(), 2u);
        EXPECT_EQ(messages()[0], "File didn't Open.(2)");
        // rfind with position 0 can match only at the start, so this asks whether the text begins
        // with "HR = ".
        EXPECT_EQ(messages()[1].rfind("HR = ", 0), 0u);
        EXPECT_NE(messages()[1].find("filename = /nonexistent-folder/z.avi"), std::string::npos);
        EXPECT_EQ(avState.aviFile, nullptr);
        // Freeing gives 1 when a library was bound and 0 when there was none left to free.
        EXPECT_EQ(avFreeLibrary(), 1);
        EXPECT_EQ(avFreeLibrary(), 0);
    });
}

TEST(AviLayer, EachMissingEntryPointFailsItsOperation) {
    runOnDisplay(32, [] {
        drawWireFrame(kWidth, kHeight, 0);
        const std::string path = tempFile("hidden.avi");
        // Creating a file needs all of these, the release and exit functions included: hiding any
        // one must stop it with the same single message and leave no file open. The library is
        // bound anew for each name.
        for (const char* name : {"VIDFileInit", "VIDFileOpen", "VIDFileCreateStream", "VIDMakeCompressedStream",
                                 "VIDStreamRelease", "VIDFileRelease", "VIDFileExit"}) {
            avLoadLibrary();
            vidHideEntryPoint(name);
            clearMessages();
            EXPECT_EQ(avCreateFile(path.c_str(), 0, 1, 10000), 1) << name;
            EXPECT_EQ(messages(), std::vector<std::string>{"Didn't find AVI Init component."}) << name;
            EXPECT_EQ(avState.aviFile, nullptr) << name;
            vidHideEntryPoint(nullptr);
            avFreeLibrary();
        }
        for (const char* name : {"VIDStreamSetFormat", "VIDStreamWrite"}) {
            avLoadLibrary();
            // The file is created before the name is hidden, because these two are missed only
            // when a frame is written. Creation has to succeed for the write to be what fails.
            ASSERT_EQ(avCreateFile(path.c_str(), 0, 1, 10000), 0);
            vidHideEntryPoint(name);
            clearMessages();
            EXPECT_EQ(avWriteWindowFrame(0, 0), -1) << name;
            EXPECT_EQ(messages(), std::vector<std::string>{"Didn't find AVI frame creation component."}) << name;
            // Restored before closing, so the clean-up runs with every entry point available.
            vidHideEntryPoint(nullptr);
            avCloseAll();
            avFreeLibrary();
        }
        // The film must be whole before any name is hidden. writeFilm also binds the library,
        // which then stays bound through the playback and clearing checks to the end of the test.
        ASSERT_TRUE(writeFilm(path, 2, 10000).ok);
        for (const char* name :
             {"VIDWndCreate", "VIDWndOpen", "VIDWndGetError", "VIDWndUseFrames", "VIDWndGetEnd", "VIDWndDestroy"}) {
            vidHideEntryPoint(name);
            EXPECT_EQ(avOpenPlayback(path.c_str(), 0), 0) << name;
            EXPECT_EQ(avState.playbackWindow, nullptr) << name;
            vidHideEntryPoint(nullptr);
        }
        vidHideEntryPoint("VIDClearLib");
        clearMessages();
        EXPECT_EQ(avClearLibrary(), 1);
        EXPECT_EQ(messages(), std::vector<std::string>{"Didn't find AVI Clear Library function. Old DLL's."});
        vidHideEntryPoint(nullptr);
        EXPECT_EQ(avClearLibrary(), 0);
        avFreeLibrary();
    });
}

// A saved film (reelwright's AVI, the film loop's Save) is made in a
// temporary file of its owner's alone: once in its place it has the
// permissions any new file of the user gets, or those of the file it
// replaced, on one file system or across two.
TEST(AviLayer, ASavedFilmHasTheUmasksPermissionsOrThoseOfTheFileItReplaces) {
    // One replacement to try. A new file should get 0666 less the umask, so 027 gives 0640; a
    // replaced file hands on its own mode, here 0604, which no umask in the table would produce.
    struct Case {
        const char* what;
        mode_t mask;
        mode_t existing;  // 0: no file there
        bool acrossFileSystems;
        mode_t expected;
    };
    const Case cases[] = {
        {"new, umask 022", 022, 0, false, 0644},
        {"new, umask 027", 027, 0, false, 0640},
        {"replacing a file of 0604", 022, 0604, false, 0604},
        {"new across file systems", 022, 0, true, 0644},
    };
    // The process's umask comes back whatever happens to the cases.
    struct KeptMask {
        // umask can be read only by setting it, so the old value is caught here. The destructor
        // puts it back even when an ASSERT leaves the test early.
        mode_t mask = ::umask(022);
        ~KeptMask() { ::umask(mask); }
    } kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // /dev/shm stands in for a second file system; where it is absent the case is passed over.
        if (c.acrossFileSystems && !std::filesystem::exists("/dev/shm")) continue;
        ::umask(c.mask);
        std::string from;
        int fd = -1;
        ASSERT_TRUE(platformCreateTempFile(c.acrossFileSystems ? "/dev/shm/" : platformTempDirectory(), "film", from, &fd));
        ASSERT_EQ(::write(fd, "film", 4), 4);
        ::close(fd);
        const std::string to = tempFile("saved.avi");
        // tempFile has already removed any leftover, so the new cases really start without a file.
        // chmod sets the mode outright, since creation alone would give 0666 less the umask.
        if (c.existing) {
            std::ofstream(to) << "older";
            ::chmod(to.c_str(), c.existing);
        }
        ASSERT_TRUE(avReplaceFile(from, to));
        struct stat st {};
        ASSERT_EQ(::stat(to.c_str(), &st), 0);
        // st_mode also carries the file type, so only the nine permission bits are compared;
        // std::oct prints them in the notation of the table.
        EXPECT_EQ(st.st_mode & 0777, c.expected) << std::oct << (st.st_mode & 0777);
        std::remove(to.c_str());
    }
}

}  // namespace
