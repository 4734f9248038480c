// A film loop made through the menus of the real program, headless: a TIN
// whose data set rises over time, recorded as a transient film, probed by
// the codec library's tools, played back and forth, saved and closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../datasets/scratch.h"
#include "../../files/file_dialog_step.h"
#include "app/shell.h"
#include "data/common/module_codes.h"
#include "data/datasets/dataset.h"
#include "data/display/contour_options.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "foundation/palette.h"
#include "data/tin/triangulate.h"
#include "../../grid/grid_fixture.h"
#include "../../render/trilist_builder.h"
#include "data/datasets/material.h"
#include "data/geology/cross_section_options.h"
#include "render/geometry/trilist_draw.h"
#include "render/shading/shaded_render.h"
#include "render/style/color_ramp_options.h"
#include "work/media/flow/flow_generate.h"
#include "work/media/flow/flow_particles.h"
#include "data/grid/grid.h"
#include "data/files/object_deleters.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/mesh/mesh_options.h"
#include "data/mesh/display/mesh_display.h"
#include "ui/mesh/display/mesh_display_ui.h"
#include "render/scene/scene_hooks.h"
#include "data/grid/grid_display_options.h"
#include "data/display/isosurface_data.h"
#include "data/geology/sections/xsection.h"
#include "render/view/view.h"
#include "foundation/messages.h"
#include "platform/gdi/gdi.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "ui/media/avi/avi.h"
#include "ui/media/film/film_loop.h"
#include "work/media/film/film_frames.h"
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

// The playback window's picture as red, green, blue bytes.
std::vector<std::uint8_t> playbackRgb(int width, int height) {
    const platform::Surface s = zuvtest::image(avState.playbackWindow);
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = s.contains(x, y) ? s.at(x, y) : 0xFF000000u;
            rgb.push_back(static_cast<std::uint8_t>(c >> 16));
            rgb.push_back(static_cast<std::uint8_t>(c >> 8));
            rgb.push_back(static_cast<std::uint8_t>(c));
        }
    return rgb;
}

std::string editText(int n, int id) { return zuvtest::text(zuvtest::dialogItem(n, id)); }

std::vector<std::string> tempFilms(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.path().filename().string().rfind("zuv_film", 0) == 0) found.push_back(e.path().string());
    return found;
}

std::vector<std::string> shownMessages;

// Records the messages in place of their boxes.
// A TIN of 16 vertices, triangulated, made the active one.
Tin* makeTin() {
    Tin* t = tnNewTin();
    tnActiveTin = t;
    for (int j = 0; j <= 3; ++j)
        for (int i = 0; i <= 3; ++i) {
            TinVertex* v = nullptr;
            vrNewVertex(&t->vertices, &v);
            v->x = 100.0 * i + 7.0 * (j % 2);
            v->y = 100.0 * j + 5.0 * (i % 2);
        }
    tnTriangulate(&t->vertices, &t->triangles);
    return t;
}

// The TIN of makeTin with a data set "head" going from 0 at time 0 to 10 at
// time 10, in the TIN module; its scalar list.
DataSetList& risingTin() {
    Tin* t = makeTin();
    DataSetList& list = t->vertices.scalarDataSets;
    list.active = makeDataSet(&list, "head",
                              {{0.0, std::vector<float>(16, 0.0f), {}}, {10.0, std::vector<float>(16, 10.0f), {}}}, 0,
                              dokTin);
    gsSwitchModule(3);
    return list;
}

// Fresh options of a wire-frame transient film over 0..10 of the data set
// (with what `more` changes), its frames worked out for the graphics window
// as it is; false when they could not be.
bool transientFilm(DataSet* dataSet, const std::function<void(FilmLoopOptions&)>& more = {}) {
    FilmLoopOptions& o = flLoopOptions;
    o = FilmLoopOptions{};
    o.frameDrawMode = 0;
    o.beginTime = 0.0, o.endTime = 10.0;
    if (more) more(o);
    drGetWindowClientSize(&flPlayback.graphicsWidth, &flPlayback.graphicsHeight, 0, -1);
    return fliComputeFrameInfo(dataSet, nullptr);
}

class FilmLoopSession : public zuvtest::ProgramRunTest {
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

TEST_F(FilmLoopSession, TransientTinFilmRecordedPlayedAndSaved) {
    const ContourOptions keptContours = contourOptions;
    const TinDisplayOptions keptDisplay = tinDisplay;
    std::string temp, probe, saved = dir_ + "/saved.avi";
    std::vector<std::uint8_t> frames;
    int graphicsWidth = 0, graphicsHeight = 0, probeX = 0, probeY = 0;
    std::vector<int> shown, lineSteps;
    std::vector<std::vector<std::uint8_t>> played;
    double filmZ = 0.0, doneZ = 0.0;
    std::string saveTitle, proposed;
    const Steps steps =
        Steps{step([] {
            Tin* t = makeTin();
            const int n = t->vertices.count;
            auto all = [n](float v) { return std::vector<float>(static_cast<std::size_t>(n), v); };
            DataSetList& list = t->vertices.scalarDataSets;
            list.mapped = makeDataSet(&list, "elevation", {{0.0, all(7), {}}}, 0, dokTin);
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
                                     // No edit has the focus (the frame edit would take keys).
                                     EXPECT_EQ(tkGetFocusControl(kFilmLoopDialog), 0);
                                     EXPECT_NE(GetFocus(), zuvtest::dialogItem(kFilmLoopDialog, 25));
                                     zuvtest::clickItem(kFilmLoopDialog, 19);
                                 }),
              zuvtest::whenShown(kFilmOptionsDialog,
                                 [] {
                                     zuvtest::chooseRadio(kFilmOptionsDialog, 80, 81, 81);
                                     zuvtest::chooseRadio(kFilmOptionsDialog, 97, 98, 97);
                                     zuvtest::chooseRadio(kFilmOptionsDialog, 94, 95, 94);
                                     zuvtest::toggleCheck(kFilmOptionsDialog, 99);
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
                  // The surface stands at the last frame's values until Done.
                  filmZ = tnActiveTin->vertices.first->z;
                  temp = flPlayback.tempAviPath;
                  drGetWindowClientSize(&graphicsWidth, &graphicsHeight, 0, -1);
                  probe = shell("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                "stream=r_frame_rate,nb_read_frames,width,height -of default=nw=1 '" +
                                temp + "'");
                  frames = decode(temp);
                  // An arrow of the frame bar moves one frame of the four.
                  const HWND bar = zuvtest::dialogItem(kFilmLoopDialog, 24);
                  const HWND dialog = tkGetWindowHandle(kFilmLoopDialog);
                  SendMessageA(dialog, WM_HSCROLL, static_cast<WPARAM>(SB_LINEDOWN), reinterpret_cast<LPARAM>(bar));
                  lineSteps.push_back(flPlayback.currentFrame);
                  SendMessageA(dialog, WM_HSCROLL, static_cast<WPARAM>(SB_LINEDOWN), reinterpret_cast<LPARAM>(bar));
                  lineSteps.push_back(flPlayback.currentFrame);
                  for (int back = 0; back < 2; ++back) {
                      SendMessageA(dialog, WM_HSCROLL, static_cast<WPARAM>(SB_LINEUP), reinterpret_cast<LPARAM>(bar));
                      lineSteps.push_back(std::atoi(editText(kFilmLoopDialog, 25).c_str()));
                  }
                  // Where the TIN's middle (150, 150) lies in the frames: the
                  // film widens the user's world window to the frame's shape
                  // and fits it to the frame with one scale.
                  ViewWindow world = vwView.viewWindow;
                  const int fw = graphicsWidth * 50 / 100, fh = graphicsHeight * 50 / 100;
                  const double dx = world.xMax - world.xMin, dy = world.yMax - world.yMin;
                  const double aspect = static_cast<double>(fh) / fw;
                  if (aspect >= dy / dx) {
                      const double cy = (world.yMax + world.yMin) / 2.0;
                      world.yMin = cy - dx * aspect / 2.0;
                  } else {
                      const double cx = (world.xMax + world.xMin) / 2.0;
                      world.xMin = cx - dy / aspect / 2.0;
                      world.xMax = cx + dy / aspect / 2.0;
                  }
                  const double scale = fw / (world.xMax - world.xMin);
                  probeX = static_cast<int>(scale * (150.0 - world.xMin));
                  probeY = static_cast<int>(fh - scale * (150.0 - world.yMin));
                  // Back and forth, five frames a second: slow enough that
                  // each frame is decoded and painted before the next is due
                  // even in a sanitized build, so the script finds the
                  // program idle between frames.
                  zuvtest::chooseRadio(kFilmLoopDialog, 4, 5, 5);
                  flPlayback.speed = 5;
                  zuvtest::clickItem(kFilmLoopDialog, 10);
              }),
              step([&] {
                  // Each frame the playback shows, in order, until a round trip:
                  // the timer is pumped a millisecond at a time, and a frame is
                  // due only every 200.
                  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                  while (shown.size() < 7 && std::chrono::steady_clock::now() < end) {
                      const int k = std::atoi(editText(kFilmLoopDialog, 25).c_str());
                      if (shown.empty() || shown.back() != k) shown.push_back(k);
                      zuvtest::pumpFor(1);
                  }
              }),
              step([] { zuvtest::clickItem(kFilmLoopDialog, 9); }),
              // Start again at frame 1 and step through the film: the playback
              // window shows each frame as the codec library decodes it.
              step([] {
                  zuvtest::chooseRadio(kFilmLoopDialog, 4, 5, 4);
                  flPlayback.currentFrame = 1;
              }),
              step([] { zuvtest::clickItem(kFilmLoopDialog, 11); }),
              step([&] { played.push_back(playbackRgb(graphicsWidth / 2, graphicsHeight / 2)); }),
              step([] { zuvtest::clickItem(kFilmLoopDialog, 11); }),
              step([&] { played.push_back(playbackRgb(graphicsWidth / 2, graphicsHeight / 2)); }),
              step([] { zuvtest::clickItem(kFilmLoopDialog, 11); }),
              step([&] { played.push_back(playbackRgb(graphicsWidth / 2, graphicsHeight / 2)); }),
              step([] { zuvtest::clickItem(kFilmLoopDialog, 11); }),
              step([&] { played.push_back(playbackRgb(graphicsWidth / 2, graphicsHeight / 2)); }),
              step([] { zuvtest::clickItem(kFilmLoopDialog, 26); }),
              filestest::answerFileDialog(saved, &saveTitle, &proposed),
              [] { return !zuvtest::enabled(zuvtest::dialogItem(kFilmLoopDialog, 26)); },
              step([&] {
                  EXPECT_TRUE(std::filesystem::exists(saved));
                  EXPECT_FALSE(std::filesystem::exists(temp)) << temp;
                  // The saved film runs, and Escape stops it.
                  zuvtest::clickItem(kFilmLoopDialog, 10);
              }),
              step([] {
                  EXPECT_FALSE(zuvtest::enabled(zuvtest::dialogItem(kFilmLoopDialog, 1)));
                  // What the toolkit makes of Escape in a dialog: its cancel.
                  tkQueueMessage(tkGetWindowHandle(kFilmLoopDialog), WM_COMMAND, IDCANCEL, 0, 1);
              }),
              [] { return zuvtest::enabled(zuvtest::dialogItem(kFilmLoopDialog, 1)); },
              step([] {
                  EXPECT_FALSE(zuvtest::enabled(zuvtest::dialogItem(kFilmLoopDialog, 10)));
                  EXPECT_FALSE(zuvtest::enabled(zuvtest::dialogItem(kFilmLoopDialog, 9)));
                  EXPECT_TRUE(zuvtest::enabled(zuvtest::dialogItem(kFilmLoopDialog, 19)));
                  EXPECT_EQ(tkGetFocusControl(kFilmLoopDialog), 0);
                  zuvtest::clickItem(kFilmLoopDialog, 1);
              }),
              [] { return !tkIsWindowShown(kFilmLoopDialog); },
              step([&] { doneZ = tnActiveTin->vertices.first->z; })};
    EXPECT_TRUE(run(steps));
    EXPECT_EQ(shownMessages, std::vector<std::string>{});
    EXPECT_EQ(filmZ, 20.0);
    EXPECT_EQ(doneZ, 7.0);
    // The film was recorded into a scratch file named as the program's own.
    EXPECT_EQ(std::filesystem::path(temp).filename().string().rfind("zuv_", 0), 0u) << temp;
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
    // Back and forth without a frame left out. Where the round trip starts
    // follows the wall clock: on a loaded machine the script may first look
    // a few frames after Play.
    const std::vector<int> bounce{1, 2, 3, 4, 3, 2};
    bool inStep = false;
    for (std::size_t start = 0; start < bounce.size() && !inStep; ++start) {
        inStep = shown.size() == 7;
        for (std::size_t i = 0; inStep && i < shown.size(); ++i)
            inStep = shown[i] == bounce[(start + i) % bounce.size()];
    }
    EXPECT_TRUE(inStep) << ::testing::PrintToString(shown);
    EXPECT_EQ(lineSteps, (std::vector<int>{2, 3, 2, 1}));
    ASSERT_EQ(played.size(), 4u);
    const std::size_t frameBytes = static_cast<std::size_t>(w) * h * 3;
    for (std::size_t k = 0; k < played.size(); ++k)
        EXPECT_TRUE(std::equal(played[k].begin(), played[k].end(), frames.begin() + frameBytes * k)) << "frame " << k + 1;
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

// What the dialog says and refuses: Setup without the module's object,
// Save without a film, and a TIN whose data set has one step, which gets a
// steady film that records nothing.
TEST_F(FilmLoopSession, NothingToAnimateLeavesNoFilm) {
    bool runEnabled = true, stepEnabled = true;
    std::vector<std::string> beforeTin;
    const Steps steps =
        Steps{step([] { gsSwitchModule(10); })} + zuvtest::menu({"Data", "Film Loop..."}) +
        Steps{zuvtest::whenShown(kFilmLoopDialog, [] { zuvtest::clickItem(kFilmLoopDialog, 19); }),
              // Each module's own words for a missing object.
              step([] {
                  ModuleCode = 3;
                  zuvtest::clickItem(kFilmLoopDialog, 19);
              }),
              step([] {
                  ModuleCode = 6;
                  zuvtest::clickItem(kFilmLoopDialog, 19);
              }),
              step([] {
                  ModuleCode = 7;
                  zuvtest::clickItem(kFilmLoopDialog, 19);
              }),
              step([] {
                  ModuleCode = 9;
                  zuvtest::clickItem(kFilmLoopDialog, 19);
              }),
              step([] {
                  ModuleCode = 10;
                  zuvtest::clickItem(kFilmLoopDialog, 26);
              }),
              step([&] {
                  std::ofstream(dir_ + "/old.alp") << "not a video";
                  zuvtest::clickItem(kFilmLoopDialog, 20);
              }),
              filestest::answerFileDialog(dir_ + "/old.alp"),
              step([&] {
                  beforeTin = shownMessages;
                  EXPECT_FALSE(tkIsWindowShown(kFilmOptionsDialog));
                  zuvtest::clickItem(kFilmLoopDialog, 1);
              }),
              [] { return !tkIsWindowShown(kFilmLoopDialog); },
              step([] {
                  Tin* t = makeTin();
                  DataSetList& list = t->vertices.scalarDataSets;
                  list.active = makeDataSet(&list, "head", {{0.0, std::vector<float>(16, 3.0f), {}}}, 0, dokTin);
                  gsSwitchModule(3);
              })} +
        zuvtest::menu({"Data", "Film Loop..."}) +
        Steps{zuvtest::whenShown(kFilmLoopDialog, [] { zuvtest::clickItem(kFilmLoopDialog, 19); }),
              zuvtest::whenShown(kFilmOptionsDialog,
                                 [] {
                                     // One step: no transient film, and the 2D objects have no steady one.
                                     EXPECT_FALSE(zuvtest::enabled(zuvtest::dialogItem(kFilmOptionsDialog, 81)));
                                     EXPECT_FALSE(zuvtest::enabled(zuvtest::dialogItem(kFilmOptionsDialog, 80)));
                                     EXPECT_EQ(flLoopOptions.transient, 0);
                                     zuvtest::clickItem(kFilmOptionsDialog, 1);
                                 }),
              [] { return !tkIsWindowShown(kFilmOptionsDialog); },
              step([&] {
                  runEnabled = zuvtest::enabled(zuvtest::dialogItem(kFilmLoopDialog, 10));
                  stepEnabled = zuvtest::enabled(zuvtest::dialogItem(kFilmLoopDialog, 11));
                  zuvtest::clickItem(kFilmLoopDialog, 1);
              }),
              [] { return !tkIsWindowShown(kFilmLoopDialog); }};
    EXPECT_TRUE(run(steps));
    EXPECT_EQ(beforeTin, (std::vector<std::string>{
                             "No 3D grid defined to animate", "No TIN currently defined to animate",
                             "No 2D mesh defined to animate.", "No 2D grid defined to animate",
                             "No 3D mesh defined to animate", "No animation file defined",
                             "No images were read from the file.  Check the file permissions, or the amount of free "
                             "memory.  If the selected file was in the .ALP format, it must be converted using "
                             "reelwright."}));
    EXPECT_FALSE(runEnabled);
    EXPECT_FALSE(stepEnabled);
    EXPECT_EQ(tempFilms(dir_), std::vector<std::string>{});
    flLoopOptions = FilmLoopOptions{};
    flPlayback = FilmLoopPlayback{};
    tnDeleteAllTins();
}

// A steady film of the 3D grid sweeping an iso value and an X cutting
// plane: five frames, and afterwards no section is left and the
// iso-surfaces and their display are as they were.
TEST_F(FilmLoopSession, SteadyGridFilmSweepsAndPutsBack) {
    std::unique_ptr<BuiltGrid> grid;
    std::string probe;
    int result = -1, sectionsAfter = -1;
    double isoAfter = 0.0;
    BYTE showAfter = 9;
    DataSetList& list = gd3DGrid.scalarDataSets;
    const Steps steps = Steps{
        step([&] {
            const std::vector<double> lines = {0, 10, 20};
            grid = std::make_unique<BuiltGrid>(true, 1, 2, 3, lines, lines, lines);
            ASSERT_TRUE(grid->built());
            list.active = makeDataSet(&list, "conc", {{0.0, {0, 0.1f, 0.2f, 0.3f, 0.6f, 0.7f, 0.8f, 1}, {}}}, 0,
                                      dok3DGrid);
            gsSwitchModule(10);
            ASSERT_TRUE(isoSurfaceData.initialised || isInitIsoSurface());
            isoSurfaceData.surfaces[3]->value = 0.4;
            grid3DDisplay.displayIsosurfaces = 0;
            FilmLoopOptions& o = flLoopOptions;
            o = FilmLoopOptions{};
            o.transient = 0;
            o.frameCount = 5;
            o.frameDrawMode = 0;
            o.animateIso = 1, o.isoBegin = 0.0, o.isoEnd = 1.0;
            o.animatePlanes = 1, o.animateX = 1, o.planeBegin[0] = 1.0, o.planeEnd[0] = 19.0;
            drGetWindowClientSize(&flPlayback.graphicsWidth, &flPlayback.graphicsHeight, 0, -1);
            ASSERT_TRUE(fliComputeFrameInfo(list.active, nullptr));
            avLoadLibrary();
            result = flCreateFilmLoop();
            probe = shell("ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames "
                          "-of default=nw=1 '" + flPlayback.tempAviPath + "'");
            std::remove(flPlayback.tempAviPath.c_str());
            avFreeLibrary();
            sectionsAfter = xsectionCount;
            isoAfter = isoSurfaceData.surfaces[3]->value;
            showAfter = grid3DDisplay.displayIsosurfaces;
        })};
    EXPECT_TRUE(run(steps));
    EXPECT_EQ(result, 0);
    EXPECT_NE(probe.find("nb_read_frames=5"), std::string::npos) << probe;
    EXPECT_EQ(sectionsAfter, 0);
    EXPECT_EQ(isoAfter, 0.4);
    EXPECT_EQ(showAfter, 0);
    EXPECT_EQ(shownMessages, std::vector<std::string>{});
    flLoopOptions = FilmLoopOptions{};
    flPlayback = FilmLoopPlayback{};
    fnDeleteAllFunctions(&list);
    grid.reset();
}

// The area of the sections in the list at each drawing of the cross
// sections' slot: what each frame of a film shows of its cutting planes.
std::vector<double> sectionAreas;
DpSceneDrawer sectionDrawer;

bool measureSections(DpScenePass* pass) {
    double area = 0.0;
    for (const XSection* x = xsectionList; x; x = x->next)
        for (const XSectionLayer* l = x->layers; l; l = l->next) {
            const TriList* t = l->trilist;
            for (int k = 0; t && k < t->ntris; ++k) {
                const Mpoint3& a = t->verts[t->tris[k].vertex[0]];
                const Mpoint3& b = t->verts[t->tris[k].vertex[1]];
                const Mpoint3& c = t->verts[t->tris[k].vertex[2]];
                const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, v[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
                const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
                area += std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2.0;
            }
        }
    sectionAreas.push_back(area);
    return sectionDrawer.draw ? sectionDrawer.draw(pass) : true;
}

// A steady film sweeping a cutting plane through a 3D mesh of three
// hexahedra, and a 3D grid of three cells, with the middle one hidden: every
// frame's section is as large as over the object with nothing hidden, and
// afterwards the object's hide state is the user's again.
TEST_F(FilmLoopSession, SteadyPlanesCutHiddenPartsAndGiveTheHideStateBack) {
    struct Run {
        bool hidden;
        std::vector<double> areas;
        std::vector<int> visibleAfter;
        int result = -1;
    };
    std::vector<Run> runs[2];  // mesh, grid
    std::unique_ptr<BuiltGrid> grid;
    sectionDrawer = dpSceneDrawers[DP_SLOT_CROSS_SECTIONS];
    const Steps steps = Steps{step([&] {
        dpSceneDrawers[DP_SLOT_CROSS_SECTIONS].draw = measureSections;
        avLoadLibrary();
        for (int kind = 0; kind < 2; ++kind)
            for (bool hidden : {false, true}) {
                Run r{hidden, {}, {}};
                DataSetList* list = nullptr;
                std::vector<Element*> elements;
                if (kind == 0) {
                    gsSwitchModule(MODULE_3DMESH);
                    MeshNode* at[4][2][2];
                    for (int i = 0; i < 4; ++i)
                        for (int j = 0; j < 2; ++j)
                            for (int k = 0; k < 2; ++k) {
                                noNewNode(&me3DMesh.nodes, &at[i][j][k]);
                                at[i][j][k]->x = i, at[i][j][k]->y = j, at[i][j][k]->z = k;
                            }
                    for (int i = 0; i < 3; ++i) {
                        Element* e = nullptr;
                        elNewElement(&me3DMesh.elements, &e, mlMaterialList->first, 8);
                        MeshNode* c[8] = {at[i][0][0], at[i + 1][0][0], at[i + 1][1][0], at[i][1][0],
                                          at[i][0][1], at[i + 1][0][1], at[i + 1][1][1], at[i][1][1]};
                        for (int q = 0; q < 8; ++q) e->nodes[q] = c[q];
                        noLinkElementToNodes(e);
                        elComputeCentroid(e);
                        elements.push_back(e);
                    }
                    elements[1]->visible = hidden ? 0 : 1;
                    mdUpdate3DMeshVisibilityFromElements(1);
                    mdiMeshListsChanged(&me3DMesh.elements);
                    list = &me3DMesh.nodes.scalarDataSets;
                    list->active = makeDataSet(list, "conc", {{0.0, std::vector<float>(16, 1.0f), {}}}, 0, dok3DMesh);
                } else {
                    grid = std::make_unique<BuiltGrid>(true, 1, 2, 3, std::vector<double>{0, 1, 2, 3},
                                                       std::vector<double>{0, 1}, std::vector<double>{0, 1});
                    ASSERT_TRUE(grid->built());
                    gd3DGrid.cells[1]->shown = hidden ? 0 : 1;
                    gsSwitchModule(MODULE_3DGRID);
                    list = &gd3DGrid.scalarDataSets;
                    list->active = makeDataSet(list, "conc", {{0.0, std::vector<float>(3, 1.0f), {}}}, 0, dok3DGrid);
                }
                FilmLoopOptions& o = flLoopOptions;
                o = FilmLoopOptions{};
                o.transient = 0;
                o.frameCount = 3;
                o.frameDrawMode = 0;
                o.animatePlanes = 1, o.animateZ = 1, o.planeBegin[2] = 0.2, o.planeEnd[2] = 0.8;
                drGetWindowClientSize(&flPlayback.graphicsWidth, &flPlayback.graphicsHeight, 0, -1);
                ASSERT_TRUE(fliComputeFrameInfo(list->active, nullptr));
                sectionAreas.clear();
                r.result = flCreateFilmLoop();
                r.areas = sectionAreas;
                std::remove(flPlayback.tempAviPath.c_str());
                if (kind == 0) {
                    for (Element* e : elements) r.visibleAfter.push_back(e->visible);
                    for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) r.visibleAfter.push_back(n->visible);
                    fnDeleteAllFunctions(list);
                    daDelete3DMesh();
                } else {
                    for (int c = 0; c < 3; ++c) r.visibleAfter.push_back(gd3DGrid.cells[c]->shown);
                    fnDeleteAllFunctions(list);
                    grid.reset();
                }
                runs[kind].push_back(r);
            }
        avFreeLibrary();
        dpSceneDrawers[DP_SLOT_CROSS_SECTIONS] = sectionDrawer;
    })};
    EXPECT_TRUE(run(steps));
    dpSceneDrawers[DP_SLOT_CROSS_SECTIONS] = sectionDrawer;
    EXPECT_EQ(shownMessages, std::vector<std::string>{});
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "3D mesh" : "3D grid");
        ASSERT_EQ(runs[kind].size(), 2u);
        const Run &whole = runs[kind][0], &hidden = runs[kind][1];
        EXPECT_EQ(whole.result, 0);
        EXPECT_EQ(hidden.result, 0);
        ASSERT_EQ(whole.areas.size(), 3u);
        for (double a : whole.areas) EXPECT_NEAR(a, 3.0, 1e-9) << "the plane cuts all three";
        ASSERT_EQ(hidden.areas.size(), whole.areas.size());
        for (std::size_t f = 0; f < whole.areas.size(); ++f)
            EXPECT_NEAR(hidden.areas[f], whole.areas[f], 1e-9) << "frame " << f;
        // The middle one is hidden again, nothing else.
        std::vector<int> expected = whole.visibleAfter;
        ASSERT_GE(expected.size(), 3u);
        expected[1] = 0;
        if (kind == 0) {
            // Its nodes stay shown: the outer elements use them all.
            EXPECT_EQ(std::count(whole.visibleAfter.begin(), whole.visibleAfter.end(), 1),
                      static_cast<long>(whole.visibleAfter.size()));
        }
        EXPECT_EQ(hidden.visibleAfter, expected);
    }
    flLoopOptions = FilmLoopOptions{};
    flPlayback = FilmLoopPlayback{};
}

// The view after a film is the one before it, exactly, however many films
// are recorded: the world window the film fitted to its smaller frame is
// not fitted back to the window.
TEST_F(FilmLoopSession, TheViewIsTheUsersAgainAfterEachFilm) {
    struct Mapping {
        ViewWindow window;
        double xScale, xOffset, yScale, yOffset;
        bool operator==(const Mapping& o) const {
            return window.xMin == o.window.xMin && window.xMax == o.window.xMax && window.yMin == o.window.yMin &&
                   window.yMax == o.window.yMax && xScale == o.xScale && xOffset == o.xOffset &&
                   yScale == o.yScale && yOffset == o.yOffset;
        }
    };
    auto now = [] {
        const ViewState& v = vwView;
        return Mapping{v.viewWindow, v.xScale, v.xOffset, v.yScale, v.yOffset};
    };
    Mapping before{};
    std::vector<Mapping> after;
    std::vector<int> results;
    const Steps steps = Steps{step([&] {
        DataSetList& list = risingTin();
        vwFrameImage();
        before = now();
        avLoadLibrary();
        for (int film = 0; film < 3; ++film) {
            // A frame of another shape than the window's.
            ASSERT_TRUE(transientFilm(list.active, [](FilmLoopOptions& o) { o.sizePercent = 37; }));
            results.push_back(flCreateFilmLoop());
            std::remove(flPlayback.tempAviPath.c_str());
            after.push_back(now());
        }
        avFreeLibrary();
    })};
    EXPECT_TRUE(run(steps));
    EXPECT_EQ(results, (std::vector<int>{0, 0, 0}));
    ASSERT_EQ(after.size(), 3u);
    for (std::size_t k = 0; k < after.size(); ++k) {
        const Mapping& a = after[k];
        EXPECT_TRUE(a == before) << "after film " << k + 1 << ": window " << a.window.xMin << " " << a.window.xMax
                                 << " " << a.window.yMin << " " << a.window.yMax << " scales " << a.xScale << " "
                                 << a.yScale << "; before " << before.window.xMin << " " << before.window.xMax << " "
                                 << before.window.yMin << " " << before.window.yMax << " scales " << before.xScale
                                 << " " << before.yScale;
    }
    flLoopOptions = FilmLoopOptions{};
    flPlayback = FilmLoopPlayback{};
    tnDeleteAllTins();
}

// A steady flow-trace film of the 3D grid, end to end: a sheet in the
// grid's section list carries a uniform flow along x, the frames are shaded
// with the particles moving over it, the AVI is read back by the program's
// own playback. The same film without the flow trace shows one picture.
TEST_F(FilmLoopSession, FlowTraceFilmMovesItsParticlesFrameByFrame) {
    std::unique_ptr<BuiltGrid> grid;
    int result[2] = {-1, -1}, frameCount[2] = {0, 0}, width = 0, height = 0;
    std::vector<std::vector<std::uint8_t>> films[2];
    bool renderer = false, materialBack = false;
    std::vector<std::string> tracesLeft;
    DataSetList& scalars = gd3DGrid.scalarDataSets;
    DataSetList& vectors = gd3DGrid.vectorDataSets;
    const CrossSectionOptions keptSections = crossSectionOptions;
    const FlowOptions keptFlow = flOptions;
    const ViewState keptView = vwView;
    const ColorRampOptions keptRamp = colorRampOptions;
    const Steps steps = Steps{step([&] {
        renderer = sdShadedRendererBuilt();
        if (!renderer) return;
        const std::vector<double> lines = {0, 10, 20};
        grid = std::make_unique<BuiltGrid>(true, 1, 2, 3, lines, lines, lines);
        ASSERT_TRUE(grid->built());
        scalars.active = makeDataSet(&scalars, "conc", {{0.0, std::vector<float>(8, 0.5f), {}}}, 0, dok3DGrid);
        std::vector<float> along(24, 0.0f);
        for (int c = 0; c < 8; ++c) along[static_cast<std::size_t>(3 * c)] = 1.0f;
        vectors.active = makeDataSet(&vectors, "flow", {{0.0, along, {}}}, 0, dok3DGrid, true);
        gsSwitchModule(10);

        // A sheet of 8 x 8 squares over the grid, its flow along x.
        Material* own = mlNewMaterial(mlMaterialList);
        ASSERT_NE(own, nullptr);
        own->color = 2;
        XSectionLayer layer{};
        layer.trilist = makeFlowSheet(8, 2.5, 30.0, Mpoint3{0.25, 0, 0});
        layer.material = own;
        XSection section{};
        section.layers = &layer;
        section.visible = 1;
        section.kind = 2;
        section.next = xsectionList;
        xsectionList = &section;
        crossSectionOptions.displayFringes = 0;
        crossSectionOptions.displayVectors = 0;
        crossSectionOptions.flowTraceMode = 1;
        flOptions = FlowOptions{};
        // Under a tinted ramp the trace's texture shows as it is (a hue
        // ramp takes no textures).
        colorRampOptions.rampKind = 1;
        vwView.theta = 0, vwView.alpha = 90, vwView.zMagnification = 1;
        vwDeriveViewFlags();
        vwView.viewWindow = ViewWindow{-2, 22, -2, 22};
        vwSetUpViewMapping();
        vwBuildViewMatrix();
        vwMarkAllOnScreen();

        avLoadLibrary();
        for (int k = 0; k < 2; ++k) {
            FilmLoopOptions& o = flLoopOptions;
            o = FilmLoopOptions{};
            o.transient = 0;
            o.frameCount = 3;
            o.frameDrawMode = 1;
            o.flowTrace = static_cast<char>(k == 0);
            drGetWindowClientSize(&flPlayback.graphicsWidth, &flPlayback.graphicsHeight, 0, -1);
            ASSERT_TRUE(fliComputeFrameInfo(scalars.active, vectors.active));
            flPlayback.creating = 1;
            result[k] = flCreateFilmLoop();
            flPlayback.creating = 0;
            width = flPlayback.recordWidth, height = flPlayback.recordHeight;
            // Read back by the program's playback, frame after frame.
            frameCount[k] = avOpenPlayback(flPlayback.tempAviPath.c_str(), 0);
            for (int f = 0; f < frameCount[k]; ++f) {
                avSeekPlayback(f);
                UpdateWindow(avState.playbackWindow);
                films[k].push_back(playbackRgb(width, height));
            }
            avCloseAll();
            std::remove(flPlayback.tempAviPath.c_str());
        }
        avFreeLibrary();
        materialBack = layer.material == own;
        tracesLeft = flGetTraceTextureFiles();
        xsectionList = section.next;
        soFreeTriList(&layer.trilist);
        mlDeleteMaterial(mlMaterialList, &own);
    })};
    EXPECT_TRUE(run(steps));
    crossSectionOptions = keptSections;
    flOptions = keptFlow;
    vwView = keptView;
    colorRampOptions = keptRamp;
    if (!renderer) GTEST_SKIP() << "the shaded renderer is not built";
    EXPECT_EQ(shownMessages, std::vector<std::string>{});
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(result[k], 0) << k;
        EXPECT_EQ(frameCount[k], 3) << k;
        ASSERT_EQ(films[k].size(), 3u) << k;
    }
    // The particles move: each frame differs from the others.
    const auto differing = [&](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        int n = 0;
        for (std::size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3)
            if (std::abs(int(a[i]) - int(b[i])) + std::abs(int(a[i + 1]) - int(b[i + 1])) +
                    std::abs(int(a[i + 2]) - int(b[i + 2])) > 24)
                ++n;
        return n;
    };
    EXPECT_GT(differing(films[0][0], films[0][1]), 20);
    EXPECT_GT(differing(films[0][1], films[0][2]), 20);
    // Each frame is its own place in the particles' cycle, so that the loop
    // runs on without showing one place twice.
    EXPECT_GT(differing(films[0][0], films[0][2]), 20);
    // Without the trace the three frames are one picture, and not the
    // traced one.
    EXPECT_EQ(differing(films[1][0], films[1][1]), 0);
    EXPECT_EQ(differing(films[1][1], films[1][2]), 0);
    EXPECT_GT(differing(films[0][0], films[1][0]), 20);
    // The film's end gave the sheet its material back and removed the
    // traces' files.
    EXPECT_TRUE(materialBack);
    EXPECT_EQ(tracesLeft, std::vector<std::string>{});
    flLoopOptions = FilmLoopOptions{};
    flPlayback = FilmLoopPlayback{};
    fnDeleteAllFunctions(&scalars);
    fnDeleteAllFunctions(&vectors);
    grid.reset();
}

// A steady wire-frame film of the 3D mesh: its edges are drawn from the
// nodes' kept screen positions, which the film projects again for its
// smaller frame and gives back afterwards.
TEST_F(FilmLoopSession, MeshFilmDrawsItsEdgesInTheFilmsFrame) {
    std::vector<std::uint8_t> frames;
    int result = -1, w = 0, h = 0;
    std::vector<std::pair<int, int>> cornersInFilm;
    std::vector<std::pair<int, int>> before, after;
    std::int32_t keptMethod = 0;
    DataSetList& list = me3DMesh.nodes.scalarDataSets;
    const Steps steps = Steps{step([&] {
        gsSwitchModule(MODULE_3DMESH);
        const double corners[4][3] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {0, 0, 100}};
        MeshNode* nodes[4] = {};
        for (int k = 0; k < 4; ++k) {
            noNewNode(&me3DMesh.nodes, &nodes[k]);
            nodes[k]->x = corners[k][0], nodes[k]->y = corners[k][1], nodes[k]->z = corners[k][2];
        }
        Element* e = nullptr;
        elNewElement(&me3DMesh.elements, &e, nullptr, 4);
        for (int k = 0; k < 4; ++k) e->nodes[k] = nodes[k];
        noLinkElementToNodes(e);
        elComputeCentroid(e);
        list.active = makeDataSet(&list, "conc", {{0.0, {0, 1, 2, 3}, {}}}, 0, dok3DMesh);
        keptMethod = elementDisplayMethod;
        elementDisplayMethod = 0;  // the wire frame
        mdEdgeListStale = 1;
        vwView.theta = 0, vwView.alpha = 90, vwView.zMagnification = 1;
        vwDeriveViewFlags();
        vwView.viewWindow = ViewWindow{-10, 110, -10, 110};
        vwSetUpViewMapping();
        vwBuildViewMatrix();
        vwMarkAllOnScreen();
        vwProjectScreenPositions();
        for (int k = 0; k < 4; ++k) before.emplace_back(nodes[k]->screenX, nodes[k]->screenY);
        FilmLoopOptions& o = flLoopOptions;
        o = FilmLoopOptions{};
        o.transient = 0;
        o.frameCount = 2;
        o.frameDrawMode = 0;
        drGetWindowClientSize(&flPlayback.graphicsWidth, &flPlayback.graphicsHeight, 0, -1);
        ASSERT_TRUE(fliComputeFrameInfo(list.active, nullptr));
        avLoadLibrary();
        result = flCreateFilmLoop();
        w = flPlayback.recordWidth, h = flPlayback.recordHeight;
        frames = decode(flPlayback.tempAviPath);
        std::remove(flPlayback.tempAviPath.c_str());
        avFreeLibrary();
        for (int k = 0; k < 4; ++k) after.emplace_back(nodes[k]->screenX, nodes[k]->screenY);
        // Where the film's one-scale fit puts the corners seen from above.
        const ViewWindow& world = vwView.viewWindow;
        const double scale = w / (world.xMax - world.xMin);
        for (int k : {1, 2})
            cornersInFilm.emplace_back(static_cast<int>(scale * (corners[k][0] - world.xMin)),
                                       static_cast<int>(h - scale * (corners[k][1] - world.yMin)));
        daDelete3DMesh();
        elementDisplayMethod = keptMethod;
    })};
    EXPECT_TRUE(run(steps));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(shownMessages, std::vector<std::string>{});
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(2) * w * h * 3);
    // The edge from (100, 0) to (0, 100) runs through its middle in the
    // film's frame: a dark line pixel near there on the light background.
    const int mx = (cornersInFilm[0].first + cornersInFilm[1].first) / 2;
    const int my = (cornersInFilm[0].second + cornersInFilm[1].second) / 2;
    const std::uint32_t background = pixel(frames, 0, w, h, 1, 1);
    bool line = false;
    for (int dy = -2; dy <= 2 && !line; ++dy)
        for (int dx = -2; dx <= 2 && !line; ++dx) line = !near(pixel(frames, 0, w, h, mx + dx, my + dy), background);
    EXPECT_TRUE(line) << mx << "," << my;
    EXPECT_EQ(after, before) << "the nodes' screen positions are the window's again";
    flLoopOptions = FilmLoopOptions{};
    flPlayback = FilmLoopPlayback{};
}

// A transient film of the 2D grid with the clock: its hand points up in the
// first and last frame and down halfway; the dialog over the film's second
// frame is the documents' picture.
TEST_F(FilmLoopSession, GridFilmWithTheClock) {
    std::unique_ptr<BuiltGrid> grid;
    std::vector<std::uint8_t> frames;
    int graphicsWidth = 0, graphicsHeight = 0;
    std::string picture;
    DataSetList& list = gd2DGrid.scalarDataSets;
    const ContourOptions keptContours = contourOptions;
    const Grid2DDisplayOptions keptGrid = grid2DDisplay;
    const Steps steps =
        Steps{step([&] {
            grid = std::make_unique<BuiltGrid>(false, 1, 2, 0, std::vector<double>{0, 100, 200, 300, 400},
                                               std::vector<double>{0, 100, 200, 300}, std::vector<double>{}, 0, 0, 0,
                                               0, 1);
            ASSERT_TRUE(grid->built());
            std::vector<float> rising(12), falling(12), flat(12, 5.0f);
            for (int c = 0; c < 12; ++c) rising[c] = static_cast<float>(c), falling[c] = static_cast<float>(11 - c);
            list.active = makeDataSet(&list, "head", {{0.0, rising, {}}, {1.0, flat, {}}, {2.0, falling, {}}}, 0,
                                      dok2DGrid);
            grid2DDisplay.displayContours = 1;
            contourOptions.contouringMethod = 1;
            gsSwitchModule(7);
        })} +
        zuvtest::menu({"Data", "Film Loop..."}) +
        Steps{zuvtest::whenShown(kFilmLoopDialog, [] { zuvtest::clickItem(kFilmLoopDialog, 19); }),
              zuvtest::whenShown(kFilmOptionsDialog,
                                 [] {
                                     // The 2D grid never records a steady film.
                                     EXPECT_FALSE(zuvtest::enabled(zuvtest::dialogItem(kFilmOptionsDialog, 80)));
                                     zuvtest::chooseRadio(kFilmOptionsDialog, 97, 98, 97);
                                     zuvtest::chooseRadio(kFilmOptionsDialog, 94, 95, 94);
                                     zuvtest::typeInto(kFilmOptionsDialog, 39, "0");
                                     zuvtest::toggleCheck(kFilmOptionsDialog, 50);
                                 }),
              step([] { zuvtest::clickItem(kFilmOptionsDialog, 1); }),
              [] { return zuvtest::enabled(zuvtest::dialogItem(kFilmLoopDialog, 10)); },
              step([&] {
                  drGetWindowClientSize(&graphicsWidth, &graphicsHeight, 0, -1);
                  frames = decode(flPlayback.tempAviPath);
                  zuvtest::clickItem(kFilmLoopDialog, 11);
              }),
              step([] { zuvtest::clickItem(kFilmLoopDialog, 11); }),
              step([&] { picture = zuvtest::saveScreenPng("film-loop"); }),
              step([] { zuvtest::clickItem(kFilmLoopDialog, 1); }),
              [] { return !tkIsWindowShown(kFilmLoopDialog); }};
    EXPECT_TRUE(run(steps));
    EXPECT_EQ(shownMessages, std::vector<std::string>{});
    EXPECT_FALSE(picture.empty());
    const int w = graphicsWidth / 2, h = graphicsHeight / 2;
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(3) * w * h * 3);
    // Halfway along the hand, above and below the clock's centre: the hand
    // is there when the pixel is not the disc's colour beside the centre.
    const int cx = static_cast<int>(w - 0.06 * w), cy = static_cast<int>(0.06 * w);
    const int reach = static_cast<int>(0.0175 * w);
    auto hand = [&](int frame, int y) {
        return !near(pixel(frames, frame, w, h, cx, y), pixel(frames, frame, w, h, cx + reach, cy));
    };
    for (int frame : {0, 2}) {
        EXPECT_TRUE(hand(frame, cy - reach)) << frame;
        EXPECT_FALSE(hand(frame, cy + reach)) << frame;
    }
    EXPECT_FALSE(hand(1, cy - reach));
    EXPECT_TRUE(hand(1, cy + reach));
    // Rising values in the first frame and falling ones in the last: the
    // grid's colours differ away from the clock.
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 3 / 4; ++x)
            if (!near(pixel(frames, 0, w, h, x, y), pixel(frames, 2, w, h, x, y))) ++differing;
    EXPECT_GT(differing, 100);
    flLoopOptions = FilmLoopOptions{};
    flPlayback = FilmLoopPlayback{};
    contourOptions = keptContours;
    grid2DDisplay = keptGrid;
    fnDeleteAllFunctions(&list);
    grid.reset();
}

// A film read from a file shows its first frame: each Step goes on to the
// next one, the first Step too, and the frame counter says which is shown.
TEST_F(FilmLoopSession, StepAfterReadShowsTheNextFrame) {
    const std::string file = dir_ + "/read.avi";
    std::vector<std::uint8_t> frames;
    int w = 0, h = 0;
    std::vector<std::string> counters;
    std::vector<std::vector<std::uint8_t>> shown;
    const TinDisplayOptions keptDisplay = tinDisplay;
    const ContourOptions keptContours = contourOptions;
    const Steps steps =
        Steps{step([&] {
            Tin* t = makeTin();
            DataSetList& list = t->vertices.scalarDataSets;
            list.active = makeDataSet(
                &list, "head",
                {{0.0, std::vector<float>(16, 0.0f), {}}, {10.0, std::vector<float>(16, 10.0f), {}},
                 {20.0, std::vector<float>(16, 20.0f), {}}},
                0, dokTin);
            tinDisplay.displayContours = 1;
            contourOptions.contouringMethod = 1;
            gsSwitchModule(3);
            FilmLoopOptions& o = flLoopOptions;
            o = FilmLoopOptions{};
            o.frameDrawMode = 0;
            o.beginTime = 0.0, o.endTime = 20.0;
            drGetWindowClientSize(&flPlayback.graphicsWidth, &flPlayback.graphicsHeight, 0, -1);
            ASSERT_TRUE(fliComputeFrameInfo(list.active, nullptr));
            avLoadLibrary();
            ASSERT_EQ(flCreateFilmLoop(), 0);
            avFreeLibrary();
            w = flPlayback.recordWidth, h = flPlayback.recordHeight;
            std::filesystem::rename(flPlayback.tempAviPath, file);
            flPlayback.tempAviPath.clear();
            frames = decode(file);
        })} +
        zuvtest::menu({"Data", "Film Loop..."}) +
        Steps{zuvtest::whenShown(kFilmLoopDialog, [] { zuvtest::clickItem(kFilmLoopDialog, 20); }),
              filestest::answerFileDialog(file),
              [] { return zuvtest::enabled(zuvtest::dialogItem(kFilmLoopDialog, 11)); },
              step([&] {
                  counters.push_back(editText(kFilmLoopDialog, 25));
                  shown.push_back(playbackRgb(w, h));
                  zuvtest::clickItem(kFilmLoopDialog, 11);
              }),
              step([&] {
                  counters.push_back(editText(kFilmLoopDialog, 25));
                  shown.push_back(playbackRgb(w, h));
                  zuvtest::clickItem(kFilmLoopDialog, 11);
              }),
              step([&] {
                  counters.push_back(editText(kFilmLoopDialog, 25));
                  shown.push_back(playbackRgb(w, h));
                  zuvtest::clickItem(kFilmLoopDialog, 1);
              }),
              [] { return !tkIsWindowShown(kFilmLoopDialog); }};
    EXPECT_TRUE(run(steps));
    EXPECT_EQ(shownMessages, std::vector<std::string>{});
    EXPECT_EQ(counters, (std::vector<std::string>{"1", "2", "3"}));
    const std::size_t frameBytes = static_cast<std::size_t>(w) * h * 3;
    ASSERT_GE(frames.size(), 3 * frameBytes);
    ASSERT_EQ(shown.size(), 3u);
    for (std::size_t k = 0; k < shown.size(); ++k)
        EXPECT_TRUE(std::equal(shown[k].begin(), shown[k].end(), frames.begin() + frameBytes * k))
            << "frame " << k + 1 << " on the screen";
    EXPECT_FALSE(std::equal(frames.begin(), frames.begin() + frameBytes, frames.begin() + frameBytes))
        << "the frames differ";
    tinDisplay = keptDisplay;
    contourOptions = keptContours;
    flLoopOptions = FilmLoopOptions{};
    flPlayback = FilmLoopPlayback{};
    tnDeleteAllTins();
}

// The clock's outlines stand out from the picture's background, light or
// dark: black on white and on the grey, white on black. The left edges of
// the clock square and of the time box are where they meet it.
TEST_F(FilmLoopSession, TheClockStandsOutFromTheBackground) {
    struct Case {
        const char* what;
        int background;
        std::uint32_t outline;
    };
    const Case cases[] = {{"white", 0, 0x000000}, {"grey", 3, 0x000000}, {"black", 1, 0xFFFFFF}};
    std::vector<std::vector<std::uint8_t>> films;
    int w = 0, h = 0;
    const std::int32_t keptBackground = backgroundColor;
    const Steps steps = Steps{step([&] {
        DataSetList& list = risingTin();
        vwFrameImage();
        avLoadLibrary();
        for (const Case& c : cases) {
            backgroundColor = c.background;
            drSetWindowBackground(backgroundColor, 0, -1);
            ASSERT_TRUE(transientFilm(list.active, [](FilmLoopOptions& o) { o.displayClock = 1; }));
            EXPECT_EQ(flCreateFilmLoop(), 0) << c.what;
            w = flPlayback.recordWidth, h = flPlayback.recordHeight;
            films.push_back(decode(flPlayback.tempAviPath));
            std::remove(flPlayback.tempAviPath.c_str());
        }
        avFreeLibrary();
        backgroundColor = keptBackground;
        drSetWindowBackground(backgroundColor, 0, -1);
    })};
    EXPECT_TRUE(run(steps));
    backgroundColor = keptBackground;
    EXPECT_EQ(shownMessages, std::vector<std::string>{});
    ASSERT_EQ(films.size(), std::size(cases));
    const int left = static_cast<int>(w - 0.12 * w), r = static_cast<int>(0.12 * w);
    for (std::size_t k = 0; k < films.size(); ++k) {
        const Case& c = cases[k];
        const std::uint32_t background = pixel(films[k], 0, w, h, left - 6, r / 2);
        for (const int y : {r / 2, r + 10}) {
            const std::uint32_t edge = pixel(films[k], 0, w, h, left, y);
            EXPECT_FALSE(near(edge, background)) << c.what << " at y " << y << ": " << std::hex << edge;
            EXPECT_TRUE(near(edge, c.outline)) << c.what << " at y " << y << ": " << std::hex << edge;
        }
    }
    flLoopOptions = FilmLoopOptions{};
    flPlayback = FilmLoopPlayback{};
    tnDeleteAllTins();
}

// A data set whose file cannot be read any more ends the recording with its
// message; the frame's values and the film's colour range are gone again.
// A film whose AVI file cannot be made (here the video library is not
// there to make it) records nothing: the user is told, the result is a
// failure, no frame is written, no frame's values are left in place of the
// data set's and the graphics window's canvas is its own size again.
TEST_F(FilmLoopSession, AnAviThatCannotBeCreatedStopsTheRecording) {
    int result = -1;
    int widthAfter = -1, heightAfter = -1;
    std::uintmax_t bytesRecorded = 1;
    bool dataStepsLeft = true;
    const Steps steps = Steps{step([&] {
        DataSetList& list = risingTin();
        ASSERT_TRUE(transientFilm(list.active));
        ASSERT_GT(flLoopOptions.frameCount, 0);
        avFreeLibrary();
        ASSERT_EQ(avState.library, nullptr);
        result = flCreateFilmLoop();
        drGetWindowClientSize(&widthAfter, &heightAfter, 0, -1);
        dataStepsLeft = list.stepValues != nullptr || flGetFrameScalars() != nullptr;
        std::error_code error;
        bytesRecorded = flPlayback.tempAviPath.empty() ? 0 : std::filesystem::file_size(flPlayback.tempAviPath, error);
        if (error) bytesRecorded = 0;
        if (!flPlayback.tempAviPath.empty()) std::remove(flPlayback.tempAviPath.c_str());
    })};
    EXPECT_TRUE(run(steps));
    EXPECT_EQ(result, 1);
    EXPECT_NE(std::find(shownMessages.begin(), shownMessages.end(), "There was a problem initializing the AVI file."),
              shownMessages.end());
    EXPECT_EQ(bytesRecorded, 0u) << "nothing was recorded";
    EXPECT_FALSE(dataStepsLeft);
    EXPECT_EQ(widthAfter, flPlayback.graphicsWidth);
    EXPECT_EQ(heightAfter, flPlayback.graphicsHeight);
    flLoopOptions = FilmLoopOptions{};
    flPlayback = FilmLoopPlayback{};
    tnDeleteAllTins();
}

TEST_F(FilmLoopSession, UnreadableValuesEndTheRecording) {
    int result = -1;
    bool overridesLeft = true;
    BYTE rangeAfter = 9;
    const ContourOptions keptContours = contourOptions;
    const Steps steps = Steps{step([&] {
        DataSetList& list = risingTin();
        contourOptions.useSpecifiedRange = 0;
        // The values are lost: only the file's first bytes are left.
        std::filesystem::resize_file(list.active->fileName, 40);
        ASSERT_TRUE(transientFilm(list.active));
        avLoadLibrary();
        result = flCreateFilmLoop();
        overridesLeft = list.stepValues != nullptr || flGetFrameScalars() != nullptr;
        rangeAfter = contourOptions.useSpecifiedRange;
        std::remove(flPlayback.tempAviPath.c_str());
        avFreeLibrary();
    })};
    EXPECT_TRUE(run(steps));
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(overridesLeft);
    EXPECT_EQ(rangeAfter, 0);
    // The reader says why, once: the display reading the same file back
    // does not say it again.
    ASSERT_EQ(shownMessages.size(), 1u) << testing::PrintToString(shownMessages);
    EXPECT_NE(shownMessages.front().find("Error reading from binary scalar file"), std::string::npos);
    flLoopOptions = FilmLoopOptions{};
    flPlayback = FilmLoopPlayback{};
    contourOptions = keptContours;
    tnDeleteAllTins();
}

}  // namespace
