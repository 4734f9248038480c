// Pictures copied by Edit > Copy To Clipboard in the real program, pasted by
// another program: the program runs on a private Xvfb server in a forked
// child, makes the picture and copies it, then sits in its own main loop
// answering pastes; xclip is the other program. What it pastes is the
// window's picture: the plot window's plots, and the shaded scene as a
// bitmap and as an object.
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../../datasets/scratch.h"
#include "../../series/observation/mesh_cleanup.h"
#include "app/shell.h"
#include "data/common/module_codes.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/datasets/material.h"
#include "data/series/observation/observation_upkeep.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "foundation/heap.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"
#include "platform/gdi/surface.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "support/program_run.h"
#include "support/test_data.h"
#include "support/xvfb_server.h"
#include "render/geometry/trilist_draw.h"
#include "render/view/view.h"
#include "toolkit/drawing/canvas.h"
#include "toolkit/toolkit.h"
#include "ui/series/observation/observation_plots.h"
#include "ui/series/plot_window.h"

namespace copied_pictures_paste_test {
namespace {

using Steps = std::vector<std::function<bool()>>;

constexpr int kCopyDialog = 279, kPlotWindow = 138;
constexpr UINT kCopyToClipboard = 10020, kShade = 10028, kOpenClosePlotWindow = 10031;

// A pick of the menu item: its popup opened (which tells the frame where
// the item is), then its command. False when the bar has no such item.
bool command(UINT id) {
    HMENU bar = GetMenu(tkFrame);
    const int popups = bar ? GetMenuItemCount(bar) : 0;
    for (int index = 0; index < popups; ++index) {
        HMENU popup = GetSubMenu(bar, index);
        for (int pos = 0; popup && pos < GetMenuItemCount(popup); ++pos) {
            if (GetMenuItemID(popup, pos) != id) continue;
            SendMessageA(tkFrame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(index, 0));
            PostMessageA(tkFrame, WM_COMMAND, id, 0);
            return true;
        }
    }
    return false;
}

// A press in a control of a dialog, as the control reports it; radio
// buttons of a group are checked first.
void press(int n, int id) {
    HWND dialog = tkGetWindowHandle(n);
    SendMessageA(dialog, TKM_PRESS, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    PostMessageA(dialog, WM_NULL, 0, 0);
}
void chooseRadio(int n, int first, int last, int chosen) {
    HWND dialog = tkGetWindowHandle(n);
    for (int id = first; id <= last; ++id)
        SendMessageA(GetDlgItem(dialog, id), BM_SETCHECK, id == chosen ? BST_CHECKED : BST_UNCHECKED, 0);
    press(n, chosen);
}

// What the window's own canvas shows.
platform::Surface windowPicture(int window) {
    const Canvas* own = tkGetCanvas(window, -1, 0x1000);
    platform::Surface s(own ? own->width : 1, own ? own->height : 1);
    for (int y = 0; own && y < own->height; ++y)
        for (int x = 0; x < own->width; ++x) {
            const COLORREF c = GetPixel(own->dc, x, y);
            s.at(x, y) = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    return s;
}

// A 4 x 4 mesh with one data set, an observation coverage of four observed
// points over it and two plots of them, both displayed.
void observationPlots() {
    gsSwitchModule(MODULE_MAP);
    obtest::build2DMeshGrid(4, 4, 10.0);
    std::vector<float> heads;
    for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next)
        heads.push_back(static_cast<float>(20.0 - 0.2 * n->x + 0.05 * n->y));
    DataSet* d = makeDataSet(&me2DMesh.nodes.scalarDataSets, "heads", {{0.0, heads, {}}}, 0, dok2DMesh);
    me2DMesh.nodes.scalarDataSets.active = d;
    Coverage* c = currentCoverage;
    c->type = ctObserve;
    c->observationSettings = utNew<ObservationSettings>();
    c->observationSettings->objectKind = 0;
    obiAddMeasurementType(c, "head", 0);
    c->observationSettings->dataSet = d;
    obiRefreshDataSetSelection(c);
    const double wells[][3] = {{5, 5, 19.6}, {15, 25, 18.9}, {25, 15, 15.9}, {35, 35, 15.2}};
    for (const auto& w : wells) {
        FeaturePoint* p = nullptr;
        feNewFeaturePoint(c, &p, 'p');
        p->x = w[0], p->y = w[1];
        feCreateFpointAtts(&p->nodeData->atts, apObservation);
        ObservationAtts* obs = p->nodeData->atts.observation;
        obResizeMeasurements(obs, 1);
        obs->colorIndex = 9;
        obs->measurements[0].observed = 1;
        obs->measurements[0].value = w[2];
        obs->measurements[0].interval = 0.5;
    }
    ObservationPlot** link = &obPlotList;
    for (int kind : {opkComputedVsObserved, opkResidualVsObserved}) {
        auto* plot = static_cast<ObservationPlot*>(std::calloc(1, sizeof(ObservationPlot)));
        obiInitPlot(plot, obPlotCount + 1);
        plot->kind = kind;
        plot->coverage = c;
        plot->displayed = 1;
        *link = plot;
        link = &plot->next;
        ++obPlotCount;
    }
}

// A TIN of two triangles over 0..100, rising along x, seen from above and
// framed, in a colour of its own.
void shadedScene() {
    tinDisplay.triangles.display = 1;
    tinDisplay.displayVertices = 0;
    tinDisplay.boundary.display = 0;
    Tin* t = tnNewTin();
    TinVertex* v[4] = {};
    const double corners[4][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    for (int k = 0; k < 4; ++k) {
        vrNewVertex(&t->vertices, &v[k]);
        v[k]->x = corners[k][0], v[k]->y = corners[k][1], v[k]->z = 0.3 * corners[k][0];
    }
    for (const auto& c : {std::array{0, 2, 1}, std::array{0, 3, 2}}) {
        TinTriangle* tr = nullptr;
        trNewTriangle(&t->triangles, &tr);
        for (int k = 0; k < 3; ++k) tr->corners[k] = v[c[k]];
        trAttachToVertices(tr);
    }
    static Material red{};
    red.color = 9;
    red.opacity = 1.0;
    t->material = &red;
    t->visible = 1;
    vwView.theta = 0.0;
    vwView.alpha = 90.0;
    vwView.zMagnification = 1.0;
    vwDeriveViewFlags();
    vwInitViewWindow();
    vwSetUpViewMapping();
    vwBuildViewMatrix();
    vwFrameImage();
    vwMarkAllOnScreen();
}

class CopiedPicturesPaste : public zuvtest::ProgramRunTest {
protected:
    void SetUp() override {
        ProgramRunTest::SetUp();
        xvfb_ = xvfbtest::findProgram("Xvfb");
        xclip_ = xvfbtest::findProgram("xclip");
        if (xvfb_.empty() || xclip_.empty()) {
            // The CI installs both (tools/install-deps): there a missing one is a fault.
            if (zuvtest::runByCi()) GTEST_FAIL() << "Xvfb or xclip is not installed; CI is set";
            GTEST_SKIP() << "Xvfb or xclip is not installed (tools/install-deps installs both)";
        }
        picturePath_ = (scratch_.path() / "window.png").string();
    }
    void TearDown() override {
        xvfbtest::endProcess(child_, false);
        ProgramRunTest::TearDown();
    }

    // Runs the program on the display in a forked child: once its frame is
    // up, `steps` in its idle time, then the picture of `window` saved and
    // "READY" reported; it then answers pastes until it is ended.
    void startProgram(const Steps& steps, int window) {
        // A server of its own: the last one ends with the program, its one
        // client.
        xvfbtest::endProcess(child_, false);
        child_ = -1;
        server_ = std::make_unique<xvfbtest::Xvfb>();
        std::string why;
        ASSERT_TRUE(server_->start(xvfb_, why)) << why;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        child_ = fork();
        ASSERT_GE(child_, 0);
        if (child_ == 0) {
            close(fds[0]);
            runProgram(steps, window, fds[1]);
        }
        close(fds[1]);
        xvfbtest::LineReader reader(fds[0]);
        std::string line;
        const bool got = reader.next(line, xvfbtest::Clock::now() + std::chrono::seconds(60));
        close(fds[0]);
        ASSERT_TRUE(got) << "the program did not copy its picture";
        ASSERT_EQ(line, "READY");
        std::ifstream in(picturePath_, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(platform::readPng(bytes.data(), bytes.size(), shown_));
    }

    // The formats offered, one a line, and the picture pasted as PNG.
    void paste(std::string& targets, platform::Surface& pasted) {
        ASSERT_TRUE(xvfbtest::pasteWithXclip(xclip_, server_->display(), "TARGETS", targets))
            << "no program offers the clipboard";
        std::string png;
        ASSERT_TRUE(xvfbtest::pasteWithXclip(xclip_, server_->display(), "image/png", png));
        ASSERT_TRUE(platform::readPng(png.data(), png.size(), pasted));
    }

    platform::Surface shown_;

private:
    [[noreturn]] void runProgram(const Steps& steps, int window, int reportFd) {
        alarm(120);  // never outlives a test that went away
        xvfbtest::startOnDisplay(server_->display(), reportFd);
        Steps all = Steps{[] { return tkIsWindowShown(1) && tkFrame && GetMenu(tkFrame) != nullptr; }};
        all.insert(all.end(), steps.begin(), steps.end());
        all.push_back([this, window] {
            if (!platform::writePng(windowPicture(window), picturePath_)) _exit(7);
            xvfbtest::report("READY");
            return true;
        });
        std::size_t next = 0;
        platform::setIdleHook([&all, &next] {
            if (next >= all.size()) return false;
            if (!all[next]()) {
                // Nothing on this display wakes the loop for a step that
                // waits: it is looked at again shortly.
                usleep(5000);
                PostMessageA(tkFrame, WM_NULL, 0, 0);  // before the frame: a message to no window
                return false;
            }
            ++next;
            return true;
        });
        char line[] = "";
        WinMain(GetModuleHandleA(nullptr), nullptr, line, SW_SHOWDEFAULT);
        _exit(0);
    }

    zuvtest::DataSetScratch datasets_;
    std::unique_ptr<xvfbtest::Xvfb> server_;
    std::string xvfb_, xclip_, picturePath_;
    pid_t child_ = -1;
};

// Pixels of the paste unlike the window's; where the window shows its
// background (its corner's colour) a metafile may leave white paper.
int differing(const platform::Surface& pasted, const platform::Surface& shown) {
    const std::uint32_t background = shown.pixels.empty() ? 0 : shown.pixels[0] & 0xFFFFFFu;
    int n = 0;
    for (std::size_t i = 0; i < pasted.pixels.size() && i < shown.pixels.size(); ++i) {
        const std::uint32_t p = pasted.pixels[i] & 0xFFFFFFu, w = shown.pixels[i] & 0xFFFFFFu;
        n += p != w && !(w == background && p == 0xFFFFFFu);
    }
    return n;
}

}  // namespace

// Each copy as the dialog makes it: the plot window (a metafile), and the
// shaded main window as a bitmap and as an object (a metafile). TARGETS
// offers a PNG, and the PNG pasted is the window's picture (a metafile's
// frame is whole hundredths of a millimetre: its scale may be a hair off at
// the far edges).
TEST_F(CopiedPicturesPaste, EachCopyPastesAsTheWindowsPicture) {
    struct Radio {
        int first, last, chosen;
    };
    struct Case {
        const char* what;
        Steps picture;  // makes the picture
        int window;
        std::vector<Radio> choices;
        int tolerance;  // differing pixels, per 1000
    };
    const Steps plots = {[] {
                             observationPlots();
                             return command(kOpenClosePlotWindow);
                         },
                         [] { return tkIsWindowShown(kPlotWindow) != 0; }};
    const Steps shaded = {[] {
        shadedScene();
        return command(kShade);
    }};
    const Case cases[] = {
        {"the plot window", plots, kPlotWindow, {{6, 7, 7}}, 10},
        {"a shaded bitmap", shaded, 0, {{6, 7, 6}, {9, 10, 10}, {12, 13, 13}}, 0},
        {"a shaded object", shaded, 0, {{6, 7, 6}, {9, 10, 10}, {12, 13, 12}}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Steps steps = c.picture;
        steps.push_back([] { return command(kCopyToClipboard); });
        for (const Radio& r : c.choices)
            steps.push_back([r] {
                if (!tkIsWindowShown(kCopyDialog)) return false;
                chooseRadio(kCopyDialog, r.first, r.last, r.chosen);
                return true;
            });
        steps.push_back([] {
            press(kCopyDialog, 1);
            return true;
        });
        steps.push_back([] { return !tkIsWindowShown(kCopyDialog); });
        ASSERT_NO_FATAL_FAILURE(startProgram(steps, c.window));
        int drawn = 0;
        for (std::uint32_t p : shown_.pixels) drawn += (p & 0xFFFFFFu) != (shown_.pixels[0] & 0xFFFFFFu);
        ASSERT_GT(drawn, shown_.width * shown_.height / 100) << "the window shows a picture";
        std::string targets;
        platform::Surface pasted;
        ASSERT_NO_FATAL_FAILURE(paste(targets, pasted));
        EXPECT_NE(targets.find("image/png"), std::string::npos) << targets;
        EXPECT_NEAR(pasted.width, shown_.width, 1);
        EXPECT_NEAR(pasted.height, shown_.height, 1);
        EXPECT_LE(differing(pasted, shown_), shown_.width * shown_.height * c.tolerance / 1000);
    }
}

}  // namespace copied_pictures_paste_test
