// reelwright's File > Convert driven headless with the converter's own
// resources: film-loop files built record by record become AVI files whose
// frames, decoded by the codec library's tools, are the films' pictures.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "../files/file_dialog_step.h"
#include "../media/filmloop/alp_builder.h"
#include "converter/converter.h"
#include "foundation/messages.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/drawing/draw.h"
#include "platform/resource/resource.h"
#include "platform/window/input.h"
#include "toolkit/toolkit.h"

namespace convertertest {
namespace {

using alptest::Bytes;

// Builds film loops in memory, converts them through cvConvert with scripted dialog answers, and
// compares what ffmpeg and ffprobe read from the AVI with the pictures the builders kept. type1
// and type2 return a Film with the file's bytes and the expected pictures, convert plays the user,
// and expectFilm compares. run gives a test body the toolkit and collects messages in gTold, which
// a body empties itself between conversions. gTold, aviQuality and frameNumber outlive a test, so
// tests that depend on them set them first. The remaining tests cover the type probe, the quality
// dialog, the menus, Escape, damaged films, file replacement and DIB colour tables.
std::vector<std::pair<int, std::string>> gTold;
// A null text is kept as an empty string, because a std::string must not be built from a null
// pointer.
void tell(int kind, const char* text) { gTold.emplace_back(kind, text ? text : ""); }

std::string folder() {
    // The initialiser runs once, on the first call, so the folder is made then and later calls get
    // the same path. The process id keeps two test programs running at once out of each other's
    // files.
    static const std::string f = [] {
        auto dir = std::filesystem::temp_directory_path() / ("zuv-reelwright-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return dir.string() + "/";
    }();
    return f;
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Gives back the command's standard output and nothing about its success: a command that fails
// without printing, or a pipe that could not be opened, yields an empty string. Callers therefore
// have to check the text or the file they expected.
std::string shell(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::array<char, 4096> b;
    std::size_t n;
    while (pipe && (n = std::fread(b.data(), 1, b.size(), pipe.get())) > 0) out.append(b.data(), n);
    return out;
}

std::vector<std::uint8_t> decode(const std::string& avi) {
    const std::string raw = avi + ".rgb";
    // The raw file holds the frames end to end, three bytes to a pixel in the order red, green,
    // blue, with no header or row padding. If ffmpeg writes nothing the result is empty, which the
    // size check in expectFilm reports.
    shell("ffmpeg -v error -y -i '" + avi + "' -f rawvideo -pix_fmt rgb24 '" + raw + "'");
    std::ifstream in(raw, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(raw.c_str());
    return bytes;
}

// Peak signal to noise ratio in decibels over the three channels of all pixels; higher is closer.
// When every channel is off by 4 the mean square is 16 and the result 10 * log10(65025 / 16),
// about 36.1; off by 5 it is about 34.2. got must hold three bytes for each entry of want.
double psnr(const std::vector<std::uint32_t>& want, const std::uint8_t* got) {
    double sum = 0;
    for (std::size_t i = 0; i < want.size(); ++i)
        for (int c = 0; c < 3; ++c) {
            // The shift is 16, 8 and 0 for c of 0, 1 and 2, which takes red, green and blue out of
            // 0xRRGGBB in the byte order of got.
            const double d = double((want[i] >> (16 - 8 * c)) & 255) - double(got[3 * i + static_cast<std::size_t>(c)]);
            sum += d * d;
        }
    // Equal pictures would divide by zero below, so they get a fixed value far above the limit the
    // tests ask for.
    if (sum == 0) return 99;
    return 10 * std::log10(255.0 * 255.0 / (sum / (3.0 * static_cast<double>(want.size()))));
}

// A smooth picture with blocks of colour: what a shaded film loop shows.
std::vector<std::uint32_t> picture(int w, int h, int frame, bool blocks = true) {
    std::vector<std::uint32_t> p(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The ramps reach 255 exactly at the last column and row: for w of 64, 255 * 63 / 63.
            // Both w and h must be at least 2, or the division is by zero. Blue tells frames apart
            // and wraps, so frame 7 has 280 % 256 = 24.
            std::uint32_t r = static_cast<std::uint32_t>(255 * x / (w - 1)), g = static_cast<std::uint32_t>(255 * y / (h - 1)),
                          b = static_cast<std::uint32_t>((frame * 40) % 256);
            // The frame number moves the light blocks from picture to picture, so a frame that is
            // dropped, repeated or out of order compares badly.
            if (blocks && (x / 16 + y / 16 + frame) % 5 == 0) r = 250, g = 250, b = 250;
            p[static_cast<std::size_t>(y) * w + x] = r << 16 | g << 8 | b;
        }
    return p;
}

// The converter's conversion with the user's answers: the film loop to
// open and the AVI file to save ("" cancels).
void convert(const std::string& source, const std::string& target, std::string* openTitle = nullptr,
             std::string* proposed = nullptr) {
    zuvtest::IdleScript script({filestest::answerFileDialog(source, openTitle),
                                filestest::answerFileDialog(target, nullptr, proposed)});
    cvConvert();
    if (!script.finished()) script.step();
}

// A film loop together with what its conversion must show. pictures has one entry for each frame,
// its pixels row by row from the top as 0xRRGGBB.
struct Film {
    std::string name;
    std::vector<std::uint8_t> bytes;
    int width, height, frames;
    // The pictures the frames must show; for palette frames filled in after
    // the conversion, when the render palette is the records'.
    std::vector<std::vector<std::uint32_t>> pictures;
    std::vector<std::uint32_t> indexes;  // 8-bit frames: the palette indexes
};

// Builds a film of type 1, one record with its own palette head for each frame. The expected
// picture follows what the depth can carry: the full colours for 24 and 32 bits, the reduced ones
// for 16, and for 8 bits palette indexes that the test turns into colours later.
Film type1(const char* name, std::uint32_t tag, int bpp, int frames, int w = 64, int h = 48, bool blocks = true) {
    Film f{name, {}, w, h, frames, {}, {}};
    Bytes b;
    alptest::Palette p;
    p.type = 0;
    p.first = 0;
    p.second = 300;
    for (int i = 0; i < frames; ++i) {
        std::vector<std::uint32_t> pic = picture(w, h, i, blocks);
        if (bpp == 8) {
            // Fixed colours 0 to 19 in blocks, the render palette's 20 to 255
            // as a ramp.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    pic[static_cast<std::size_t>(y) * w + x] =
                        (x / 16 + y / 16) % 3 == 0 ? static_cast<std::uint32_t>((x / 16 + i) % 20)
                                                   : static_cast<std::uint32_t>(20 + (x * 235) / (w - 1));
            // Each frame overwrites the one before, so the last frame's indexes remain. The
            // conversion test asks just whether this is empty, to know that pictures still holds
            // indexes.
            f.indexes = pic;
        }
        // The record is built before the loop below reduces pic, so rows is given the full colours
        // and the reduced ones serve as the expectation alone.
        alptest::record1(b, tag, p, w, h, bpp, alptest::rows(pic, w, h, bpp));
        if (bpp == 16)
            // What 5-6-5 keeps of each colour.
            for (std::uint32_t& c : pic) {
                // The kept bits are widened again by repeating their top bits at the bottom, so
                // that full intensity comes back as 255. The light block 250, 250, 250 keeps 31,
                // 62 and 31 and becomes 255, 251, 255.
                const std::uint32_t r = (c >> 19) & 31, g = (c >> 10) & 63, bl = (c >> 3) & 31;
                c = (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (bl << 3 | bl >> 2);
            }
        f.pictures.push_back(pic);
    }
    f.bytes = b.data;
    return f;
}

// Builds a film of type 2, whose frames carry a table of 300 colours and an index for each pixel.
// The flags choose the byte order, a first frame without its palette, and the zeroOffset form of
// frame2; the expected pictures come from looking the indexes up in the same table.
Film type2(const char* name, bool reversed, bool firstWithoutPalette, bool zeroOffset, int frames) {
    Film f{name, {}, 64, 48, frames, {}, {}};
    Bytes b;
    b.reversed = reversed;
    for (int i = 0; i < frames; ++i) {
        alptest::Frame2 fr;
        // The colours are filled in below whether or not the palette is there, so the picture
        // expected of frame 0 is the same in both cases.
        fr.withPalette = !(firstWithoutPalette && i == 0);
        fr.palette.type = 0;
        fr.palette.first = 0;
        fr.palette.second = 300;
        fr.width = 64;
        fr.height = 48;
        for (int c = 0; c < 300; ++c)
            fr.colours.push_back(static_cast<std::uint32_t>((c % 256) << 16 | ((c * 3) % 256) << 8 | ((255 - c) % 256)));
        // In a third frame the indexes reach 7 * 37 + 7 + 2 = 268 at the bottom right, more than
        // one byte can hold, which is why the table needs more than 256 colours.
        std::vector<std::uint32_t> pic;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                // Runs of one index across each row's blocks, single pixels
                // of 4, 8 and 32-bit indexes between them.
                std::uint32_t idx = static_cast<std::uint32_t>((x / 8) * 37 + y / 6 + i) % 300;
                // The first six pixels of the top row become the indexes 1 to 6, no two neighbours
                // alike, so this stretch offers no run to repeat.
                if (zeroOffset && y == 0 && x < 6) idx = static_cast<std::uint32_t>(x + 1);
                fr.indexes.push_back(idx);
                pic.push_back(fr.colours[idx]);
            }
        alptest::frame2(b, fr, false, zeroOffset);
        f.pictures.push_back(pic);
    }
    f.bytes = b.data;
    return f;
}

void expectFilm(const Film& film, const std::string& avi) {
    const std::string info = shell("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                   "stream=codec_name,nb_read_frames,width,height -of default=nw=1 '" + avi + "'");
    EXPECT_NE(info.find("codec_name=mjpeg"), std::string::npos) << film.name << info;
    // The line end belongs to the searched text: without it an expected count of 3 would also
    // match 30 or 300.
    EXPECT_NE(info.find("nb_read_frames=" + std::to_string(film.frames) + "\n"), std::string::npos) << film.name << info;
    const std::vector<std::uint8_t> rgb = decode(avi);
    const std::size_t frameBytes = static_cast<std::size_t>(film.width) * film.height * 3;
    // This has to be an ASSERT, since the loop below reads rgb by offset and would run past the
    // end of a short decode.
    ASSERT_EQ(rgb.size(), frameBytes * static_cast<std::size_t>(film.frames)) << film.name;
    // Long films are sampled to save time: of 300 frames it compares 0, 37, 74 and so on up to
    // 296, nine in all. The codec is lossy, so the limit of 36 dB allows an error of about four
    // levels a channel instead of asking for equality.
    for (int i = 0; i < film.frames; i += film.frames > 10 ? 37 : 1)
        EXPECT_GE(psnr(film.pictures[static_cast<std::size_t>(i)], rgb.data() + frameBytes * i), 36)
            << film.name << " frame " << i;
}

void run(const std::function<void()>& body) {
    zuvtest::runInToolkit([&] {
        gTold.clear();
        // The quality another test left set would change the pictures.
        aviQuality = 10000;
        GnMessagePresenter previous = gnSetMessagePresenter(tell);
        // A failed ASSERT in the body returns from the body alone, so the line after this still
        // puts the former presenter back.
        body();
        gnSetMessagePresenter(previous);
    });
}

TEST(ReelwrightConvert, FilmLoopsOfEveryKindBecomeTheirPictures) {
    run([] {
        std::vector<Film> films;
        films.push_back(type1("type 1 raw 24", 0xA0000000u, 24, 3));
        films.push_back(type1("type 1 runs 16", 0x30000000u, 16, 3));
        films.push_back(type1("type 1 palette 8", 0x08000000u, 8, 2));
        films.push_back(type1("type 1 palette 32", 0x08000000u, 32, 2));
        films.push_back(type1("type 1 of 300 records", 0x30000000u, 16, 300, 32, 24));
        // Colour up to the right edge of an odd width: its last chroma
        // sample is its own.
        films.push_back(type1("type 1 of odd sizes", 0xA0000000u, 24, 2, 63, 47, false));
        films.push_back(type2("type 2 native", false, false, false, 3));
        films.push_back(type2("type 2 reversed", true, false, false, 3));
        films.push_back(type2("type 2 without a first palette", false, true, false, 2));
        films.push_back(type2("type 2 32-bit field at offset 0", true, false, true, 2));
        films.push_back(type1("type 1 of the window's size", 0xA0000000u, 24, 1, 480, 360));
        for (Film& film : films) {
            const std::string source = folder() + "film.alp";
            const std::string target = folder() + "out.avi";
            writeFile(source, film.bytes);
            // All films share the same two paths. With the last AVI gone, the file found after the
            // conversion must come from this film.
            std::remove(target.c_str());
            std::string title, proposed;
            gTold.clear();
            convert(source, target, &title, &proposed);
            EXPECT_EQ(title, "Save Animation File");
            EXPECT_EQ(proposed, "film.avi") << film.name;
            // Reading front() is valid here because the streamed text is evaluated only when the
            // check fails, and then gTold has an entry.
            EXPECT_TRUE(gTold.empty()) << film.name << ": " << gTold.front().second;
            ASSERT_TRUE(std::filesystem::exists(target)) << film.name;
            // This must come after the conversion, which loads the palette, and before expectFilm,
            // which needs colours. It replaces each index by its colour in place, so it can be
            // done just once for a film.
            if (!film.indexes.empty()) {
                // The records' render palette is loaded now.
                for (auto& pic : film.pictures)
                    for (std::size_t i = 0; i < pic.size(); ++i) {
                        double r, g, b;
                        // The components come back as fractions from 0 to 1. Rounding instead of
                        // cutting keeps a value that lies slightly under a whole level, such as
                        // 199.9999, from turning into 199.
                        drGetPaletteColor(static_cast<int>(pic[i]), &r, &g, &b);
                        pic[i] = static_cast<std::uint32_t>(std::lround(r * 255)) << 16 |
                                 static_cast<std::uint32_t>(std::lround(g * 255)) << 8 |
                                 static_cast<std::uint32_t>(std::lround(b * 255));
                    }
            }
            expectFilm(film, target);
            // The window after a conversion, for the documentation.
            if (film.width == 480) zuvtest::savePng(tkFrame, "reelwright");
        }
    });
}

TEST(ReelwrightConvert, TextCancelAndReplace) {
    run([] {
        const std::string text = folder() + "notes.alp";
        std::ofstream(text) << "These are notes, not a film loop.\n";
        const std::string target = folder() + "saved.avi";
        std::remove(target.c_str());
        // One answer is enough: a file that is no film loop has to be refused before the save
        // dialog is reached.
        zuvtest::IdleScript script({filestest::answerFileDialog(text)});
        cvConvert();
        // An ASSERT, because the next lines read gTold[0].
        ASSERT_EQ(gTold.size(), 1u);
        EXPECT_EQ(gTold[0].first, mkStop);
        EXPECT_EQ(gTold[0].second, "Invalid file or improper permissions.");
        EXPECT_FALSE(std::filesystem::exists(target));

        const Film film = type1("raw", 0xA0000000u, 24, 2);
        const std::string source = folder() + "cancel.alp";
        writeFile(source, film.bytes);
        gTold.clear();
        convert(source, "");
        EXPECT_TRUE(gTold.empty());
        EXPECT_FALSE(std::filesystem::exists(folder() + "film.avi")) << "Cancel of Save leaves no AVI";

        std::ofstream(target) << "an older file";
        // The save dialog asks before it names a file that exists: Yes.
        const auto replaceYes = [] {
            // The question is recognised as a visible window that has a Yes button but no file
            // list, which keeps the save dialog beneath it from being taken for it.
            for (HWND w : zuvtest::allWindows())
                if (IsWindowVisible(w) && GetDlgItem(w, IDYES) && !GetDlgItem(w, kFileDlgFiles)) {
                    // Posting returns at once and leaves the click to the box's own message loop;
                    // the script's step does not run inside the box's answer.
                    PostMessageA(w, WM_COMMAND, IDYES, 0);
                    return true;
                }
            return false;
        };
        zuvtest::IdleScript replace(
            {filestest::answerFileDialog(source), filestest::answerFileDialog(target), replaceYes});
        cvConvert();
        // An unfinished script would mean that the question about replacing never appeared.
        EXPECT_TRUE(replace.finished());
        EXPECT_TRUE(gTold.empty());
        expectFilm(film, target);
    });
}

TEST(ReelwrightConvert, ProbeTellsTheTypesInEitherByteOrder) {
    // The probe needs four bytes: 0x2C followed by three zeros is type 2, while 0x2C and a single
    // zero is 0, like text and an empty file.
    const struct {
        std::vector<std::uint8_t> start;
        int type;
    } cases[] = {
        {{0x00, 0x00, 0x00, 0x08}, 1}, {{0x08, 0x00, 0x00, 0x00}, 1}, {{0x00, 0x00, 0x00, 0x30}, 1},
        {{0x30, 0x00, 0x00, 0x00}, 1}, {{0x00, 0x00, 0x00, 0xA0}, 1}, {{0x2C, 0, 0, 0}, 2},
        {{0, 0, 0, 0x2C}, 2},          {{0x2B, 0, 0, 0}, 2},          {{0, 0, 0, 0x2B}, 2},
        {{'T', 'h', 'i', 's'}, 0},     {{0x2C, 0}, 0},                {{}, 0},
    };
    for (const auto& c : cases) {
        const std::string path = folder() + "probe.alp";
        writeFile(path, c.start);
        EXPECT_EQ(cvProbeFilmLoopType(path.c_str()), c.type);
    }
    // A file that cannot be opened gives the same 0 as an unknown one, so the result alone does
    // not tell the two apart.
    EXPECT_EQ(cvProbeFilmLoopType((folder() + "missing.alp").c_str()), 0);
}

TEST(ReelwrightConvert, QualityDialogSetsHundredths) {
    // This test works outside run, so it sets its own start value, and the 3700 it ends with stays
    // behind for whatever runs next.
    aviQuality = 10000;
    EXPECT_TRUE(zuvtest::runDialogScript(
        [] {
            cvQualityDialog();
            return true;
        },
        {zuvtest::whenShown(3, [] {
            // In dialog 3, item 4 is the entry field, item 1 accepts and item 2 cancels. The field
            // takes whole percents and aviQuality holds hundredths of them: 37 becomes 3700.
            zuvtest::typeInto(3, 4, "37");
            zuvtest::clickItem(3, 1);
        })}));
    EXPECT_EQ(aviQuality, 3700);
    EXPECT_TRUE(zuvtest::runDialogScript(
        [] {
            cvQualityDialog();
            return true;
        },
        {zuvtest::whenShown(3, [] {
            zuvtest::typeInto(3, 4, "80");
            zuvtest::clickItem(3, 2);
        })}));
    EXPECT_EQ(aviQuality, 3700) << "Cancel keeps it";
}

TEST(ReelwrightMain, MenusReachTheQualityDialogAndQuitEnds) {
    run([] {
        std::vector<std::function<bool()>> steps = zuvtest::menuPickSteps([] { return tkFrame; }, {"Options", "Quality"});
        std::string help;
        steps.push_back(zuvtest::whenShown(3, [&help] {
            // The help text has to be read while the dialog is up, before the click below closes
            // it. help is captured by reference and lives until after cvMain returns.
            ControlRecord* c = tkFindWindowControl(3, 4, 0);
            if (c) help = c->helpText;
            zuvtest::typeInto(3, 4, "25");
            zuvtest::clickItem(3, 1);
        }));
        // Quit comes last in the script because cvMain returns only when the program is ended.
        for (auto& step : zuvtest::menuPickSteps([] { return tkFrame; }, {"File", "Quit"})) steps.push_back(step);
        zuvtest::IdleScript script(steps);
        EXPECT_EQ(cvMain(0, nullptr), 0);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(aviQuality, 2500);
        char expected[256] = {};
        LoadStringA(tkInstance, 3, expected, sizeof expected);
        EXPECT_EQ(help, expected) << "the dialog's help texts are the converter's";
        // Had the string failed to load and the control no help text, two empty strings would have
        // passed the comparison above.
        EXPECT_FALSE(help.empty());
    });
}

// The user's Escape once twenty frames are written, in the window the film
// plays in: a timer of the test's own, since the frame timer may keep the
// program from ever being idle while the frames are written.
int gEscapedAt = 0;
// Runs on each tick of the test's timer and acts once: ticks before frame 20 do nothing, and a
// gEscapedAt other than 0 marks the key as sent. The count noted there is the least number of
// frames the AVI must hold.
void escapeAfterTwentyFrames(HWND, UINT, UINT_PTR id, DWORD) {
    if (frameNumber < 20 || gEscapedAt) return;
    gEscapedAt = frameNumber;
    KillTimer(nullptr, id);
    // The key goes to the window that has the focus, so the playing window is given it first.
    SetFocus(tkGetWindowHandle(0));
    platform::wmInputKey(VK_ESCAPE, true);
    platform::wmInputKey(VK_ESCAPE, false);
}

TEST(ReelwrightConvert, EscapeKeepsTheFramesWritten) {
    run([] {
        const Film film = type1("long", 0x30000000u, 24, 300, 32, 24);
        const std::string source = folder() + "long.alp";
        const std::string target = folder() + "escaped.avi";
        writeFile(source, film.bytes);
        std::remove(target.c_str());
        gEscapedAt = 0;
        frameNumber = 0;  // a conversion before this one left its count
        // The timer already ticks while the file dialogs are open; with frameNumber at 0 those
        // ticks do nothing.
        const UINT_PTR timer = SetTimer(nullptr, 0, 2, escapeAfterTwentyFrames);
        ASSERT_NE(timer, 0u);
        zuvtest::IdleScript script({filestest::answerFileDialog(source), filestest::answerFileDialog(target)});
        cvConvert();
        // The callback stops the timer only after twenty frames; a conversion that ended sooner
        // would leave it running into later tests.
        KillTimer(nullptr, timer);
        EXPECT_TRUE(script.finished());
        ASSERT_TRUE(std::filesystem::exists(target));
        const std::string info = shell("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                       "stream=nb_read_frames -of default=nw=1:nk=1 '" + target + "'");
        const int frames = std::atoi(info.c_str());
        // The frame in progress may still be written after the key, so the count can exceed
        // gEscapedAt. If the key was never sent gEscapedAt is 0 and this check says nothing; the
        // next one catches a film converted to its end.
        EXPECT_GE(frames, gEscapedAt);
        EXPECT_LT(frames, 300) << "stopped at " << gEscapedAt;
        EXPECT_TRUE(gTold.empty());
    });
}

// The Stop boxes of a conversion answered as a user would, each one's text
// kept, and the save dialog answered with the target. Each step answers one
// window: a box that follows another is a second message, and the one after
// it holds Escape down, which stops a conversion that would ask without end.
struct ConversionAnswers {
    std::vector<std::string> told;
    bool saveAsked = false;
    // The steps hold a pointer to this object, so it must outlive the script that plays them.
    std::vector<std::function<bool()>> steps(const std::string& source, const std::string& target) {
        std::vector<std::function<bool()>> s{filestest::answerFileDialog(source)};
        for (int k = 0; k < 5; ++k)
            s.push_back([this, target] {
                // Once the save dialog is answered, the steps left over succeed at once, so that
                // the script can run out.
                if (saveAsked) return true;
                if (HWND box = zuvtest::findWindow(nullptr, "Stop")) {
                    std::string text;
                    EnumChildWindows(
                        box,
                        [](HWND child, LPARAM into) -> BOOL {
                            char line[1024] = {};
                            // The box wraps its text at spaces, a line to a child.
                            std::string& text = *reinterpret_cast<std::string*>(into);
                            // Lines are joined by one space to undo the wrapping, and the OK
                            // button's caption is left out, which makes the text comparable with
                            // the whole message.
                            if (GetWindowTextA(child, line, sizeof line) > 0 && std::string(line) != "OK")
                                text += (text.empty() ? "" : " ") + std::string(line);
                            return TRUE;
                        },
                        reinterpret_cast<LPARAM>(&text));
                    told.push_back(text);
                    if (told.size() >= 2) platform::wmInputKey(VK_ESCAPE, true);
                    platform::wmInputKey(VK_RETURN, true);
                    platform::wmInputKey(VK_RETURN, false);
                    return true;
                }
                // Neither window is up yet, so the step reports that it is not done.
                if (!filestest::fileDialog()) return false;
                saveAsked = true;
                return filestest::answerFileDialog(target)();
            });
        return s;
    }
};

// Damaged film loops kept beside this test: each gives one Stop naming the
// file and what is wrong, the conversion stops there, and the frames before
// the damaged one are offered as the AVI file.
TEST(ReelwrightConvert, ADamagedFilmLoopIsToldOnceAndKeepsTheFramesBefore) {
    struct Case {
        const char* file;
        const char* what;  // in the message
        int framesKept;    // 0: no AVI is offered
    };
    // The frames kept are those before the damaged one: damage in frame 2 leaves 1, damage in
    // frame 1 leaves 0. The %s takes the path of the copied file.
    const Case cases[] = {
        {"runs-past-frame-2.alp", "Frame 2 of the film loop file %s is damaged: its runs of pixels run past the end of "
                                  "its 32 x 24 picture.", 1},
        {"index-repeated-frame-2.alp", "Frame 2 of the film loop file %s is damaged: a run repeats a colour before any "
                                       "colour was named.", 1},
        {"huge-frame.alp", "Frame 1 of the film loop file %s is damaged: its size of 100000 x 100000 pixels is larger "
                           "than any frame.", 0},
    };
    zuvtest::runInToolkit([&] {
        aviQuality = 10000;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.file);
            const std::string source = folder() + c.file;
            std::filesystem::copy_file(std::string(ZUV_TEST_SOURCE_DIR) + "/damaged/" + c.file, source,
                                       std::filesystem::copy_options::overwrite_existing);
            const std::string target = folder() + "damaged.avi";
            std::remove(target.c_str());
            ConversionAnswers answers;
            {
                // The script ends with this block, before the answers are examined and before the
                // object its steps point to is gone.
                zuvtest::IdleScript script(answers.steps(source, target));
                cvConvert();
            }
            // A second message leaves Escape held down; releasing it here keeps it from stopping
            // the next case's conversion.
            platform::wmInputKey(VK_ESCAPE, false);
            ASSERT_EQ(answers.told.size(), 1u) << (answers.told.empty() ? "" : answers.told.back());
            EXPECT_EQ(answers.told[0], gnFormatText(c.what, source.c_str()));
            EXPECT_EQ(answers.saveAsked, c.framesKept > 0);
            if (c.framesKept == 0) {
                EXPECT_FALSE(std::filesystem::exists(target));
                continue;
            }
            ASSERT_TRUE(std::filesystem::exists(target));
            const std::string info = shell("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                           "stream=nb_read_frames -of default=nw=1:nk=1 '" + target + "'");
            EXPECT_EQ(std::atoi(info.c_str()), c.framesKept);
        }
    });
}

TEST(ReelwrightConvert, ReplacingAcrossFileSystemsKeepsTheTargetWhole) {
    // /dev/shm is a memory file system wherever it exists; elsewhere the
    // rename path alone runs.
    const std::string from = std::filesystem::exists("/dev/shm") ? "/dev/shm/zuv-reelwright-" + std::to_string(getpid())
                                                                  : folder() + "from.avi";
    const std::string to = folder() + "replaced.avi";
    // The two files differ in length, so a size of 4 shows that the target has the new content,
    // and later that the failed call left it alone.
    writeFile(from, {1, 2, 3, 4});
    writeFile(to, {9});
    ASSERT_TRUE(cvReplaceFile(from, to));
    EXPECT_FALSE(std::filesystem::exists(from));
    EXPECT_EQ(std::filesystem::file_size(to), 4u);
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
        EXPECT_EQ(entry.path().filename().string().rfind(".reelwright", 0), std::string::npos) << "no copy left over";
    // A missing source has to make the call fail without touching the target that is already
    // there.
    EXPECT_FALSE(cvReplaceFile(folder() + "missing.avi", to));
    EXPECT_EQ(std::filesystem::file_size(to), 4u);
}

TEST(ReelwrightConvert, DibColourCounts) {
    // A core header of 12 bytes with 4 bits a pixel at offset 10: 2 to the power 4 gives 16
    // colours, and at 3 bytes each the table takes 48.
    std::uint8_t core[12] = {12, 0, 0, 0, 0, 0, 0, 0, 1, 0, 4, 0};
    EXPECT_EQ(cvDibColorCount(core), 16);
    EXPECT_EQ(cvDibColorTableSize(core), 48);
    std::uint8_t info[40] = {40};
    info[14] = 8;
    EXPECT_EQ(cvDibColorCount(info), 256);
    // Offset 32 is the number of colours used. When set it replaces the 256 that 8 bits would
    // give, and 10 colours of 4 bytes take 40.
    info[32] = 10;
    EXPECT_EQ(cvDibColorCount(info), 10);
    EXPECT_EQ(cvDibColorTableSize(info), 40);
    // Compression 3 is BI_BITFIELDS, which puts three masks of 4 bytes before the colours: 40 + 12
    // = 52.
    info[16] = 3;
    EXPECT_EQ(cvDibColorTableSize(info), 52);
    // At 24 bits the pixels hold their colours themselves, so the count is 0 although the field
    // for colours used still says 10.
    info[14] = 24;
    EXPECT_EQ(cvDibColorCount(info), 0);
}

}  // namespace
}  // namespace convertertest
