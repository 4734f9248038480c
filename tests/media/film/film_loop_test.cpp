// A film loop made through the menus of the real program, headless: a TIN
// whose data set rises over time, recorded as a transient film, probed by
// the codec library's tools, played back and forth, saved and closed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../datasets/scratch.h"
#include "../../files/file_dialog_step.h"
#include "app/shell.h"
#include "data/datasets/dataset.h"
#include "data/display/contour_options.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "data/tin/triangulate.h"
#include "render/view/view.h"
#include "foundation/messages.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "ui/media/avi/avi.h"
#include "ui/media/film/film_loop.h"
#include "work/media/film/film_options.h"

namespace {

using zuvtest::operator+;
using zuvtest::Steps;
using zuvtest::step;

std::string shell(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
    return out;
}

// The frames of a video file as red, green, blue bytes, frame after frame.
std::vector<std::uint8_t> decode(const std::string& file) {
    const std::string raw = shell("ffmpeg -v error -i '" + file + "' -f rawvideo -pix_fmt rgb24 -");
    return std::vector<std::uint8_t>(raw.begin(), raw.end());
}

std::uint32_t pixel(const std::vector<std::uint8_t>& frames, int frame, int width, int height, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(frame) * width * height + static_cast<std::size_t>(y) * width + x) * 3;
    if (at + 2 >= frames.size()) return 0xFFFFFFFF;
    return std::uint32_t(frames[at]) << 16 | std::uint32_t(frames[at + 1]) << 8 | frames[at + 2];
}

bool near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 24) return false;
    return true;
}

std::string editText(int n, int id) { return zuvtest::text(zuvtest::dialogItem(n, id)); }

std::vector<std::string> tempFilms(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.path().filename().string().rfind("nixo_zuv", 0) == 0) found.push_back(e.path().string());
    return found;
}

std::vector<std::string> shownMessages;

// Records the messages in place of their boxes.
class FilmLoop : public zuvtest::ProgramRunTest {
protected:
    void SetUp() override {
        zuvtest::ProgramRunTest::SetUp();
        shownMessages.clear();
        kept_ = gnSetMessagePresenter([](int, const char* text) { shownMessages.push_back(text); });
    }
    void TearDown() override {
        gnSetMessagePresenter(kept_);
        zuvtest::ProgramRunTest::TearDown();
    }
    GnMessagePresenter kept_ = nullptr;
};

TEST_F(FilmLoop, TransientTinFilmRecordedPlayedAndSaved) {
    const ContourOptions keptContours = contourOptions;
    const TinDisplayOptions keptDisplay = tinDisplay;
    std::string temp, probe, saved = dir_ + "/saved.avi";
    std::vector<std::uint8_t> frames;
    int graphicsWidth = 0, graphicsHeight = 0, probeX = 0, probeY = 0;
    std::vector<int> shown;
    std::string saveTitle, proposed;
    const Steps steps =
        Steps{step([] {
            Tin* t = tnNewTin();
            tnActiveTin = t;
            for (int j = 0; j <= 3; ++j)
                for (int i = 0; i <= 3; ++i) {
                    TinVertex* v = nullptr;
                    vrNewVertex(&t->vertices, &v);
                    v->x = 100.0 * i + 7.0 * (j % 2);
                    v->y = 100.0 * j + 5.0 * (i % 2);
                    v->z = 0.0;
                }
            tnTriangulate(&t->vertices, &t->triangles);
            const int n = t->vertices.count;
            auto all = [n](float v) { return std::vector<float>(static_cast<std::size_t>(n), v); };
            DataSetList& list = t->vertices.scalarDataSets;
            list.active = makeDataSet(&list, "head", {{0.0, all(0), {}}, {10.0, all(10), {}}, {20.0, all(20), {}}}, 0,
                                      dokTin);
            tinDisplay.displayContours = 1;
            contourOptions.contouringMethod = 1;
            contourOptions.useSpecifiedRange = 0;
            gsSwitchModule(3);
        })} +
        zuvtest::menu({"Data", "Film Loop..."}) +
        Steps{zuvtest::whenShown(kFilmLoopDialog,
                                 [] {
                                     EXPECT_FALSE(zuvtest::enabled(zuvtest::dialogItem(kFilmLoopDialog, 10)));
                                     zuvtest::clickItem(kFilmLoopDialog, 19);
                                 }),
              zuvtest::whenShown(kFilmOptionsDialog,
                                 [] {
                                     zuvtest::chooseRadio(kFilmOptionsDialog, 80, 81, 81);
                                     zuvtest::chooseRadio(kFilmOptionsDialog, 97, 98, 97);
                                     zuvtest::chooseRadio(kFilmOptionsDialog, 94, 95, 94);
                                     // Steady state is for the 3D objects.
                                     EXPECT_FALSE(zuvtest::enabled(zuvtest::dialogItem(kFilmOptionsDialog, 80)));
                                 }),
              step([] {
                  zuvtest::typeInto(kFilmOptionsDialog, 39, "1");
                  zuvtest::typeInto(kFilmOptionsDialog, 35, "5");
                  zuvtest::typeInto(kFilmOptionsDialog, 37, "20");
              }),
              step([] { zuvtest::clickItem(kFilmOptionsDialog, 1); }),
              [] { return zuvtest::enabled(zuvtest::dialogItem(kFilmLoopDialog, 10)); },
              step([&] {
                  temp = flPlayback.tempAviPath;
                  drGetWindowClientSize(&graphicsWidth, &graphicsHeight, 0, -1);
                  probe = shell("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                "stream=r_frame_rate,nb_read_frames,width,height -of default=nw=1 '" +
                                temp + "'");
                  frames = decode(temp);
                  // Where the TIN's middle (150, 150) lies in the frames: the
                  // film fits the world window to the frame with one scale.
                  const ViewWindow& world = vwView.viewWindow;
                  const double scale = (graphicsWidth / 2) / (world.xMax - world.xMin);
                  probeX = static_cast<int>(scale * (150.0 - world.xMin));
                  probeY = static_cast<int>(graphicsHeight / 2 - scale * (150.0 - world.yMin));
                  // Back and forth, as fast as it goes.
                  zuvtest::chooseRadio(kFilmLoopDialog, 4, 5, 5);
                  flPlayback.speed = 60;
                  zuvtest::clickItem(kFilmLoopDialog, 10);
              }),
              [&] {
                  // Each frame the playback shows, in order, until a round trip.
                  const int k = std::atoi(editText(kFilmLoopDialog, 25).c_str());
                  if (shown.empty() || shown.back() != k) shown.push_back(k);
                  return shown.size() >= 7;
              },
              step([] { zuvtest::clickItem(kFilmLoopDialog, 9); }),
              step([] { zuvtest::clickItem(kFilmLoopDialog, 26); }),
              filestest::answerFileDialog(saved, &saveTitle, &proposed),
              [] { return !zuvtest::enabled(zuvtest::dialogItem(kFilmLoopDialog, 26)); },
              step([&] {
                  EXPECT_TRUE(std::filesystem::exists(saved));
                  EXPECT_FALSE(std::filesystem::exists(temp)) << temp;
                  zuvtest::clickItem(kFilmLoopDialog, 1);
              }),
              [] { return !tkIsWindowShown(kFilmLoopDialog); }};
    EXPECT_TRUE(run(steps));
    EXPECT_EQ(shownMessages, std::vector<std::string>{});

    EXPECT_NE(probe.find("nb_read_frames=4"), std::string::npos) << probe;
    EXPECT_NE(probe.find("r_frame_rate=10/1"), std::string::npos) << probe;
    EXPECT_NE(probe.find("width=" + std::to_string(graphicsWidth * 50 / 100)), std::string::npos) << probe;
    EXPECT_NE(probe.find("height=" + std::to_string(graphicsHeight * 50 / 100)), std::string::npos) << probe;
    // Frames 2 to 4 show 10, 15 and 20 over the film's range 10..20: the
    // colour fill moves along the ramp, and the saved file holds them.
    const int w = graphicsWidth / 2, h = graphicsHeight / 2;
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(4) * w * h * 3);
    EXPECT_EQ(decode(saved), frames);
    const int x = probeX, y = probeY;
    const std::uint32_t f2 = pixel(frames, 1, w, h, x, y), f3 = pixel(frames, 2, w, h, x, y),
                        f4 = pixel(frames, 3, w, h, x, y);
    EXPECT_FALSE(near(f2, f3)) << std::hex << f2 << " " << f3;
    EXPECT_FALSE(near(f3, f4)) << std::hex << f3 << " " << f4;
    EXPECT_FALSE(near(f2, f4)) << std::hex << f2 << " " << f4;
    // The ramp runs from blue at the film's smallest value to red at its largest.
    EXPECT_GT(f2 & 0xFF, (f2 >> 16) & 0xFF) << std::hex << f2;
    EXPECT_GT((f4 >> 16) & 0xFF, f4 & 0xFF) << std::hex << f4;
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 3, 2, 1}));
    EXPECT_EQ(saveTitle, "Save Animation File");
    EXPECT_EQ(proposed, "film.avi");
    EXPECT_EQ(tempFilms(dir_), std::vector<std::string>{});

    // The options of the film outlive it in the settings.
    EXPECT_EQ(flLoopOptions.framesBetween, 1);
    EXPECT_EQ(flLoopOptions.frameDrawMode, 0);
    const FilmLoopOptions recorded = flLoopOptions;
    const std::string ini = dir_ + "/film.ini";
    flWriteFilmLoopSettings(ini.c_str());
    flLoopOptions = FilmLoopOptions{};
    flReadFilmLoopSettings(ini.c_str());
    EXPECT_EQ(flLoopOptions.framesBetween, recorded.framesBetween);
    EXPECT_EQ(flLoopOptions.frameDrawMode, recorded.frameDrawMode);
    EXPECT_EQ(flLoopOptions.transient, recorded.transient);
    EXPECT_EQ(flLoopOptions.useInterval, recorded.useInterval);
    EXPECT_EQ(flLoopOptions.sizePercent, recorded.sizePercent);

    flLoopOptions = FilmLoopOptions{};
    flPlayback = FilmLoopPlayback{};
    contourOptions = keptContours;
    tinDisplay = keptDisplay;
    tnDeleteAllTins();
}

}  // namespace
