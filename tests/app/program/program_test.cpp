// The real program (its own main function, wiring and start-up) run
// headless on a fresh settings folder: which hook entries its start-up
// leaves empty, the settings it reads and writes, and the view tools'
// drags in its graphics window.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell.h"
#include "data/datasets/material.h"
#include "data/files/card_file.h"
#include "work/files/file_open.h"
#include "data/files/file_type.h"
#include "ui/files/new_project.h"
#include "data/grid/grid.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/mesh.h"
#include "support/scratch.h"
#include "foundation/settings_file.h"
#include "ui/common/shell_services.h"
#include "hook_entries.h"
#include "platform/backend/headless/headless.h"
#include "platform/gdi/png.h"
#include "platform/resource/resource.h"
#include "platform/system/profile.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "render/axes/plot_axes.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/forget_project.h"
#include "support/headless.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

// The entries that stay empty because the subsystem that fills them is not
// built yet. The list only shrinks: a subsystem that lands connects its
// entries and takes them off here.
const char* const kNotYetBuilt[] = {
    // daDeleteHooks
    "daDeleteHooks.gdFreeGridDisplayLists",
    // fnHooks
    // fnRefreshHooks
    // fnObjectHooks
    // mlHooks
    // gsSharedMenuHooks
};

using Steps = std::vector<std::function<bool()>>;

HWND frame() { return tkFrame; }

Steps operator+(Steps a, const Steps& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A fresh settings folder for the program, removed afterwards.
class Program : public testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zuv-program-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldXdg_ = old;
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
        // What an earlier test left goes before the start makes its lists.
        zuvtest::forgetProject();
    }
    void TearDown() override {
        // The run's project goes with the test.
        zuvtest::forgetProject();
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
        if (oldXdg_.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string settingsFile() const { return dir_ + "/zuv/ZUV.INI"; }

    // Starts the program and plays the steps once its window is up, then
    // File > Exit answered OK. True when every step ran and the program
    // came back from its main function.
    bool run(const Steps& steps) {
        zuvtest::useHeadless();
        const Steps all = Steps{[] { return tkIsWindowShown(1) && tkFrame && GetMenu(tkFrame) != nullptr; }} + steps +
                          zuvtest::menuPickSteps(frame, {"File", "Exit"}) +
                          Steps{[] {
                              HWND box = zuvtest::findWindow(nullptr, "Inquiry");
                              if (!box) return false;
                              platform::wmInputKey(VK_RETURN, true);
                              platform::wmInputKey(VK_RETURN, false);
                              return true;
                          }};
        zuvtest::IdleScript script(all);
        char line[] = "";
        WinMain(GetModuleHandleA(nullptr), nullptr, line, SW_SHOWDEFAULT);
        MSG leftover;
        while (PeekMessageA(&leftover, nullptr, 0, 0, PM_REMOVE)) {
        }
        return script.finished();
    }

private:
    std::string dir_;
    std::string oldXdg_;
};

}  // namespace

namespace {

// What the comparison of the entries with the list finds wrong.
struct WiringFaults {
    std::vector<std::string> emptyButBuilt;  // a built subsystem left it empty
    std::vector<std::string> filledButListed;  // connected now: off the list with it
    std::vector<std::string> unknown;  // listed, but no table has it
};

WiringFaults compareWiring(const std::vector<zuvtest::HookEntry>& entries) {
    WiringFaults f;
    const std::set<std::string> listed(std::begin(kNotYetBuilt), std::end(kNotYetBuilt));
    std::set<std::string> known;
    for (const zuvtest::HookEntry& e : entries) {
        known.insert(e.name);
        const bool isListed = listed.count(e.name) > 0;
        if (!e.filled && !isListed) f.emptyButBuilt.push_back(e.name);
        if (e.filled && isListed) f.filledButListed.push_back(e.name);
    }
    for (const std::string& name : listed)
        if (!known.count(name)) f.unknown.push_back(name);
    return f;
}

using Names = std::vector<std::string>;

TEST_F(Program, StartUpFillsEveryEntryOfTheBuiltSubsystems) {
    std::vector<zuvtest::HookEntry> entries;
    ASSERT_TRUE(run({[&] {
        entries = zuvtest::hookEntries();
        return true;
    }}));
    const WiringFaults f = compareWiring(entries);
    EXPECT_EQ(f.emptyButBuilt, Names{}) << "entries of built subsystems left empty";
    EXPECT_EQ(f.filledButListed, Names{}) << "connected now: take them off kNotYetBuilt";
    EXPECT_EQ(f.unknown, Names{}) << "listed entries that no table has";

    // The check speaks when a built subsystem's entry is left empty.
    for (zuvtest::HookEntry& e : entries)
        if (e.name == "rdHooks.tkRequestRedraw") e.filled = false;
    EXPECT_EQ(compareWiring(entries).emptyButBuilt, Names{"rdHooks.tkRequestRedraw"});
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One section of a settings file, its heading included.
std::string section(const std::string& text, const std::string& name) {
    const std::size_t start = text.find("[" + name + "]");
    if (start == std::string::npos) return {};
    const std::size_t end = text.find("\n[", start + 1);
    return text.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

// The status strip's text pixels (the strip's own colour aside).
int stripInk() {
    const platform::Surface s = zuvtest::image(tkGetControlHandle(kStatusWindow, kStatusControl));
    if (s.pixels.empty()) return 0;
    const std::uint32_t ground = s.pixels.front() & 0xFFFFFF;
    int ink = 0;
    for (std::uint32_t p : s.pixels) ink += (p & 0xFFFFFF) != ground;
    return ink;
}

TEST_F(Program, AFreshStartIsQuietAndSaveDefaultsWritesThePlotAxesThatReadBack) {
    testing::internal::CaptureStderr();
    int inkBefore = -1, inkAfter = -1;
    const bool ran = run(Steps{[&] {
                             inkBefore = stripInk();
                             return true;
                         }} +
                         zuvtest::menuPickSteps(frame, {"File", "Save Defaults"}) + Steps{[&] {
                             // Where the settings went is said in the strip.
                             inkAfter = stripInk();
                             return true;
                         }});
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ran);
    EXPECT_EQ(said, "");
    EXPECT_EQ(inkBefore, 0);
    EXPECT_GT(inkAfter, 50);

    const std::string written = section(readText(settingsFile()), "Plot Axes Options");
    ASSERT_NE(written, "");
    EXPECT_NE(written.find("Display Axes=0"), std::string::npos) << written;
    EXPECT_NE(written.find("Axis Label 1="), std::string::npos) << written;

    // Read into a cleared record and written again: the same section.
    axPlotAxes = {};
    axReadPlotAxesOptions(settingsFile().c_str());
    const std::string again = settingsFile() + ".again";
    axWritePlotAxesOptions(again.c_str());
    EXPECT_EQ(section(readText(again), "Plot Axes Options"), written);
}

// A project of a TIN, both meshes, both grids and a scatter set, opened by
// the real program and drawn in each of their modules: every subsystem it reaches is connected, so nothing is
// said on the error stream.
TEST_F(Program, OpeningAProjectOfMeshesAndGridsIsQuiet) {
    zuvtest::ScratchDir files;
    files.write("hill.tin", "TIN\nBEGT\nTNAM hill\nVERT 4\n0 0 0\n10 0 1\n10 10 2\n0 10 3\nTRI 2\n1 2 3\n1 3 4\nENDT\n");
    files.write("m.2dm", "MESH2D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nND 4 1 1 0\nE3T 1 1 2 3 1\nE3T 2 2 4 3 1\n");
    files.write("m.3dm", "MESH3D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nND 4 0 0 1\nE4T 1 1 2 3 4 1\n");
    files.write("g.2dg", "GRID2D\nTYPE 0\nIJ +x +y\nDIM 3 3\n0\n1\n2\n0\n1\n2\n");
    files.write("g.3dg", "GRID3D\nTYPE 0\nIJK +x +y +z\nDIM 3 3 2\n0\n1\n2\n0\n1\n2\n0\n1\n");
    files.write("w.xy", "SCAT2D\nBEGSET\nNAME \"wells\"\nIXY 3\n1 0 0\n2 4 0\n3 0 4\nENDSET\n");
    const std::string project =
        files.write("site.sup", "SUPER\nTIN \"hill.tin\"\nMESH2D \"m.2dm\"\nMESH3D \"m.3dm\"\nGRID2D \"g.2dg\"\n"
                                "GRID3D \"g.3dg\"\nSCAT2D \"w.xy\"\n");
    int opened = -1;
    std::vector<int> counts;
    testing::internal::CaptureStderr();
    const bool ran = run({[&] {
                              DaFile file(std::fopen(project.c_str(), "rb"));
                              opened = daOpenFileByPath(daIdentifyFileOrBinary(project.c_str(), file), file,
                                                        project.c_str());
                              vwFrameImage();
                              gsRedrawGraphicsWindow(0);
                              return true;
                          },
                          [&] {
                              // A pass of the main loop after the files were read; then each
                              // module of the objects is visited and its scene drawn.
                              counts = {me2DMesh.elements.count, me3DMesh.elements.count, gd2DGrid.countX,
                                        gd3DGrid.countZ, sc2DScatterSets.count};
                              for (int module : {MODULE_TIN, MODULE_2DMESH, MODULE_3DMESH, MODULE_2DGRID,
                                                 MODULE_3DGRID, MODULE_2DSCAT}) {
                                  gsSwitchModule(module);
                                  gsRedrawGraphicsWindow(0);
                              }
                              // The objects go before the program does: the next start
                              // makes a new material list, which they would still name.
                              daNewProject();
                              mlMaterialList = mlInitializeMaterialList();
                              return true;
                          }});
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ran);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(counts, (std::vector<int>{2, 1, 2, 1, 1}));
    EXPECT_EQ(said, "");
}

// The view tools in the graphics window, by the user's drags: the palette
// button, a press, moves in steps and the release, which the tool's own
// loop takes as it polls the button.
struct DragCase {
    const char* tool;
    int button;  // palette control
    POINT from, to;  // offsets from the canvas's middle
};

TEST_F(Program, ViewToolsFollowRealDrags) {
    const DragCase cases[] = {
        {"pan", 16, {-40, -30}, {60, 20}},
        {"zoom box", 17, {-60, -40}, {50, 30}},
        {"rotate", 18, {-30, 10}, {50, -30}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.tool);
        HWND graphics = nullptr;
        int width = 0, height = 0;
        POINT from{}, to{};
        double panX = 0, panY = 0, boxX0 = 0, boxX1 = 0, boxY0 = 0, boxY1 = 0, theta = 0, alpha = 0;
        ViewState after{};
        double underX = 0, underY = 0;
        Steps steps = {
            [&] {
                zuvtest::clickItem(1, c.button);
                return true;
            },
            [&] {
                graphics = tkGetWindowHandle(0);
                drGetWindowCanvasSize(&width, &height, 0, -1);
                from = {width / 2 + c.from.x, height / 2 + c.from.y};
                to = {width / 2 + c.to.x, height / 2 + c.to.y};
                panX = vwScreenToWorldX(from.x);
                panY = vwScreenToWorldY(from.y);
                boxX0 = vwScreenToWorldX(std::min(from.x, to.x));
                boxX1 = vwScreenToWorldX(std::max(from.x, to.x));
                boxY0 = vwScreenToWorldY(std::max(from.y, to.y));
                boxY1 = vwScreenToWorldY(std::min(from.y, to.y));
                theta = vwView.theta;
                alpha = vwView.alpha;
                return zuvtest::injectMove(graphics, from.x, from.y) &&
                       zuvtest::injectButton(graphics, from.x, from.y, zuvtest::kLeft, true);
            },
        };
        for (int i = 1; i <= 4; ++i)
            steps.push_back([&, i] {
                return zuvtest::injectMove(graphics, from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4);
            });
        steps.push_back([&] { return zuvtest::injectButton(graphics, to.x, to.y, zuvtest::kLeft, false); });
        steps.push_back([&] {
            after = vwView;
            underX = vwScreenToWorldX(to.x);
            underY = vwScreenToWorldY(to.y);
            // Back where it was for the next case.
            vwView.theta = theta;
            vwView.alpha = alpha;
            return true;
        });
        ASSERT_TRUE(run(steps));
        ASSERT_GT(width, 0);
        const ViewWindow& w = after.viewWindow;
        if (c.button == 16) {
            // The point pressed on is under the release point.
            EXPECT_NEAR(underX, panX, 1e-6);
            EXPECT_NEAR(underY, panY, 1e-6);
        } else if (c.button == 17) {
            // The box becomes the view; the mapping keeps the canvas's
            // aspect, so the box's wider side fills it and the other is
            // centred.
            EXPECT_NEAR(w.xMin, boxX0, 1e-6);
            EXPECT_NEAR(w.xMax, boxX1, 1e-6);
            EXPECT_NEAR((w.yMin + w.yMax) / 2, (boxY0 + boxY1) / 2, 1e-6);
            EXPECT_LE(w.yMin, boxY0);
            EXPECT_GE(w.yMax, boxY1);
        } else {
            EXPECT_NEAR(after.theta, theta - (to.x - from.x) * 180.0 / width, 1e-9);
            EXPECT_NEAR(after.alpha, alpha + (to.y - from.y) * 180.0 / height, 1e-9);
        }
    }
}

// A module switch loads a fresh menu bar; View > Viewing Mode, the 3D
// grid's ortho switch, is set in it before the user can open it: enabled in
// the 3D grid module, greyed in every other.
TEST_F(Program, ViewingModeIsSetAfterEveryModuleSwitch) {
    std::vector<int> wrongAfter;
    int gridModuleSeen = 0;
    Steps steps;
    for (int button : {4, 5, 6, 7, 8, 9, 10, 11, 12, 3}) {
        steps.push_back([button] {
            zuvtest::clickItem(1, button);
            return true;
        });
        steps.push_back([&wrongAfter, &gridModuleSeen, button] {
            const bool inGrid = currentModule == MODULE_3DGRID;
            gridModuleSeen += inGrid;
            if (gsMenuItemEnabled(3, 8) != inGrid) wrongAfter.push_back(button);
            return true;
        });
    }
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(gridModuleSeen, 1);
    EXPECT_EQ(wrongAfter, std::vector<int>{}) << "palette buttons after which Viewing Mode was set wrongly";
}

// On a screen of 192 dpi (scale 2) the program keeps its layout and draws
// at the screen's resolution: the menu bar, a dialog and the status strip
// (drawn through its backing bitmap) show sharp text. The picture is saved
// as hidpi-2x.png (and copied to $ZUV_DOCS_PICTURES when that is set).
TEST_F(Program, AtScaleTwoTheMenuBarADialogAndTheStatusStripHaveSharpText) {
    const zuvtest::ScreenScale atTwo(2);
    platform::HeadlessBackend* headless = platform::headlessBackend();
    ASSERT_NE(headless, nullptr);
    platform::Surface screen;
    RECT bar{}, strip{}, dialog{}, frameRect{};
    HWND dialogWindow = nullptr;
    const bool ran = run(Steps{[] {
                             gnShowStatusText(1, "Triangulating scatter points: 12,480 of 50,000 done");
                             return true;
                         }} +
                         zuvtest::menuPickSteps(frame, {"Display", "Drawing Grid Opts..."}) +
                         Steps{[&] {
                                   // The topmost window with a caption other than the frame.
                                   for (HWND top : platform::wmTopLevelWindows()) {
                                       if (top == tkFrame || !IsWindowVisible(top) ||
                                           !(GetWindowLongA(top, GWL_STYLE) & WS_CAPTION))
                                           continue;
                                       dialogWindow = top;
                                       return true;
                                   }
                                   return false;
                               },
                               [&] {
                                   // Once the dialog has painted.
                                   platform::wmComposeScreen(screen);
                                   platform::wmMenuItemScreenRect(tkFrame, GetMenu(tkFrame), 0, bar);
                                   GetWindowRect(tkGetControlHandle(kStatusWindow, kStatusControl), &strip);
                                   GetWindowRect(dialogWindow, &dialog);
                                   GetWindowRect(tkFrame, &frameRect);
                                   // Closed with its Cancel button.
                                   for (HWND c = GetWindow(dialogWindow, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                                       if (zuvtest::text(c) != "Cancel") continue;
                                       RECT r{};
                                       GetClientRect(c, &r);
                                       zuvtest::injectButton(c, r.right / 2, r.bottom / 2, zuvtest::kLeft, true);
                                       zuvtest::injectButton(c, r.right / 2, r.bottom / 2, zuvtest::kLeft, false);
                                       return true;
                                   }
                                   ADD_FAILURE() << "no Cancel button";
                                   return true;
                               },
                               [&] { return !IsWindow(dialogWindow) || !IsWindowVisible(dialogWindow); }});
    ASSERT_TRUE(ran);
    ASSERT_EQ(screen.scale, 2);
    const SIZE logical = headless->screenSize();
    EXPECT_EQ(screen.width, 2 * logical.cx);
    EXPECT_EQ(screen.height, 2 * logical.cy);
    // Glyph edges at the screen's resolution: squares of four pixels that
    // do not share one colour. Text drawn at scale 1 and enlarged has none.
    EXPECT_GT(zuvtest::finerSquares(screen, &bar), 15) << "menu bar";
    EXPECT_GT(zuvtest::finerSquares(screen, &dialog), 200) << "dialog";
    EXPECT_GT(zuvtest::finerSquares(screen, &strip), 60) << "status strip";
    // The frame as the screen shows it.
    frameRect.left = std::max<LONG>(frameRect.left, 0);
    frameRect.top = std::max<LONG>(frameRect.top, 0);
    frameRect.right = std::min<LONG>(frameRect.right, logical.cx);
    frameRect.bottom = std::min<LONG>(frameRect.bottom, logical.cy);
    platform::Surface shown(2 * (frameRect.right - frameRect.left), 2 * (frameRect.bottom - frameRect.top), 0);
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) shown.at(x, y) = screen.at(2 * frameRect.left + x, 2 * frameRect.top + y);
    const char* dir = std::getenv("ZUV_TEST_OUTPUT");
    const std::string path = std::string(dir && *dir ? dir : ".") + "/hidpi-2x.png";
    ASSERT_TRUE(platform::writePng(shown, path));
    if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"))
        std::filesystem::copy_file(path, std::string(docs) + "/hidpi-2x.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

namespace {

// The frame asks no more height than a 768-pixel laptop screen leaves under
// a panel, and at 1366 x 700 every button of the tool palette lies inside
// the palette, where it can be pressed.
TEST_F(Program, TheFrameFitsALaptopScreenWithItsPaletteWhole) {
    MINMAXINFO least{};
    std::vector<std::string> cut;
    const bool ran = run(Steps{[&] {
        SendMessageA(tkFrame, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&least));
        ShowWindow(tkFrame, SW_RESTORE);
        MoveWindow(tkFrame, 0, 0, 1366, 700, TRUE);
        HWND palette = tkGetWindowHandle(1);
        RECT inside{};
        GetWindowRect(palette, &inside);
        RECT client{};
        GetClientRect(tkFrame, &client);
        POINT corner{client.right, client.bottom};
        ClientToScreen(tkFrame, &corner);
        inside.bottom = std::min(inside.bottom, corner.y);
        for (HWND b = GetWindow(palette, GW_CHILD); b; b = GetWindow(b, GW_HWNDNEXT)) {
            // The buttons; the picture below them may be cut.
            if (GetDlgCtrlID(b) == 150) continue;
            RECT r{};
            GetWindowRect(b, &r);
            if (r.bottom > inside.bottom) cut.push_back(std::to_string(GetDlgCtrlID(b)));
        }
        return true;
    }});
    ASSERT_TRUE(ran);
    EXPECT_LE(least.ptMinTrackSize.y, 700);
    EXPECT_LE(least.ptMinTrackSize.x, 1366);
    EXPECT_EQ(cut, std::vector<std::string>{});
}

}  // namespace
