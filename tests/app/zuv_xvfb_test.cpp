// The built zuv program on a private Xvfb server: it comes up with the
// menu bar, tool palette and edit strip of its module, and File > Exit,
// answered OK, ends it with status 0.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/png.h"
#include "platform/gdi/surface.h"
#include "support/xvfb_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>


namespace {

// The zuv binary sits in the build folder, one above the test programs.
std::string zuvBinary() {
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    for (std::filesystem::path dir = self.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
        if (std::filesystem::exists(dir / "zuv")) return (dir / "zuv").string();
    return {};
}

pid_t spawn(std::vector<std::string> args, const std::vector<std::string>& env, int stdoutFd = -1) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envCopy = env;
    std::vector<char*> envp;
    for (auto& e : envCopy) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for a child; -1 when it did not end in time (it is then killed).
int waitExit(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

class ZuvOnXvfb : public testing::Test {
protected:
    void SetUp() override {
        const std::string xvfb = xvfbtest::findProgram("Xvfb");
        zuv_ = zuvBinary();
        if (xvfb.empty() || zuv_.empty()) GTEST_SKIP() << "Xvfb or the zuv binary is not available";
        std::string why;
        ASSERT_TRUE(server_.start(xvfb, why, screenSize())) << why;
        display_ = server_.display();
        x_ = XOpenDisplay(display_.c_str());
        ASSERT_NE(x_, nullptr);
        if (void* lib = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL))
            key_ = reinterpret_cast<KeyFn>(dlsym(lib, "XTestFakeKeyEvent"));
        home_ = testing::TempDir() + "zuvhome" + std::to_string(getpid());
        std::filesystem::create_directories(home_);
    }

    void TearDown() override {
        if (x_) XCloseDisplay(x_);
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }

    pid_t startZuv(std::vector<std::string> words) {
        words.insert(words.begin(), zuv_);
        std::vector<std::string> env = {"DISPLAY=" + display_, "HOME=" + home_,
                                        "XDG_CONFIG_HOME=" + home_ + "/config", "PATH=/usr/bin:/bin"};
        // A sanitizer build's program keeps the sanitizer settings of the tests.
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
        return spawn(words, env);
    }

    // The viewable top-level windows: the program's frame (which tells the
    // desktop its smallest size) and the open menus (override-redirect).
    struct Shown {
        int frames = 0;
        int menus = 0;
    };
    Shown shownWindows() {
        Shown shown;
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count);
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            if (!XGetWindowAttributes(x_, children[i], &a) || a.map_state != IsViewable) continue;
            if (a.override_redirect) {
                ++shown.menus;
                continue;
            }
            XSizeHints hints;
            long supplied = 0;
            if (XGetWMNormalHints(x_, children[i], &hints, &supplied) && (hints.flags & PMinSize)) ++shown.frames;
        }
        if (children) XFree(children);
        return shown;
    }

    // Until the frame is on the screen and has stopped changing (drawn), or
    // the time is up.
    void waitForWindows() {
        for (int i = 0; i < 300 && shownWindows().frames == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_GT(shownWindows().frames, 0) << "the frame did not come up";
        std::vector<unsigned long> previous;
        for (int i = 0; i < 100; ++i) {
            std::vector<unsigned long> now = rootPixels();
            if (!now.empty() && now == previous) return;
            previous = std::move(now);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }

    // A coarse sample of the screen's pixels.
    std::vector<unsigned long> rootPixels() {
        Window root = DefaultRootWindow(x_);
        XWindowAttributes a;
        XGetWindowAttributes(x_, root, &a);
        XImage* image = XGetImage(x_, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        std::vector<unsigned long> pixels;
        if (!image) return pixels;
        for (int y = 0; y < a.height; y += 7)
            for (int x = 0; x < a.width; x += 7) pixels.push_back(XGetPixel(image, x, y));
        XDestroyImage(image);
        return pixels;
    }

    // Alt and the letter of a menu of the bar: true when a menu opened (it is
    // closed again). A module is known by the menus its bar has.
    bool barHasMenu(KeySym letter) {
        const int before = shownWindows().menus;
        press(letter, true);
        bool opened = false;
        for (int i = 0; i < 30 && !opened; ++i) {
            opened = shownWindows().menus > before;
            if (!opened) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        press(XK_Escape);
        press(XK_Escape);
        return opened;
    }

    void screenshot(const std::string& name) {
        Window root = DefaultRootWindow(x_);
        XWindowAttributes a;
        XGetWindowAttributes(x_, root, &a);
        XImage* image = XGetImage(x_, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        platform::Surface s(a.width, a.height);
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                s.pixels[static_cast<std::size_t>(y) * a.width + x] = static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
        XDestroyImage(image);
        const char* out = std::getenv("ZUV_TEST_OUTPUT");
        const std::string dir = out && *out ? out : testing::TempDir();
        EXPECT_TRUE(platform::writePng(s, dir + "/" + name));
    }

    void press(KeySym sym, bool withAlt = false) {
        ASSERT_NE(key_, nullptr) << "XTest is not available";
        const unsigned alt = XKeysymToKeycode(x_, XK_Alt_L);
        const unsigned code = XKeysymToKeycode(x_, sym);
        if (withAlt) key_(x_, alt, True, 0);
        key_(x_, code, True, 0);
        key_(x_, code, False, 0);
        if (withAlt) key_(x_, alt, False, 0);
        XSync(x_, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }

    // File > Exit, answered OK; tried again while the program (slow under
    // a sanitizer on a busy machine) was not yet listening.
    int exitThroughFileMenu(pid_t pid) {
        for (int attempt = 0; attempt < 6; ++attempt) {
            press(XK_Escape);
            press(XK_Escape);
            press(XK_f, true);  // the File menu
            press(XK_x);        // E&xit
            press(XK_Return);   // OK to the question
            int status = 0;
            for (int i = 0; i < 60; ++i) {
                if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        return waitExit(pid, 5);
    }

    virtual std::string screenSize() const { return "1024x768x24"; }

    using KeyFn = int (*)(Display*, unsigned, Bool, unsigned long);
    KeyFn key_ = nullptr;
    xvfbtest::Xvfb server_;
    Display* x_ = nullptr;
    std::string display_, zuv_, home_;
};

TEST_F(ZuvOnXvfb, StartsInTheNamedModuleAndFileExitEndsWithZero) {
    pid_t pid = startZuv({"-dm", "2dmesh"});
    ASSERT_GT(pid, 0);
    waitForWindows();
    screenshot("zuv_2dmesh.png");
    // The 2D mesh module's bar: SEEP2D is there, the TINs' menus are not.
    EXPECT_TRUE(barHasMenu(XK_s)) << "no SEEP2D menu";
    EXPECT_FALSE(barHasMenu(XK_t)) << "a menu of another module";
    EXPECT_EQ(exitThroughFileMenu(pid), 0);
}

TEST_F(ZuvOnXvfb, StartsInTheTinModuleByDefault) {
    pid_t pid = startZuv({});
    ASSERT_GT(pid, 0);
    waitForWindows();
    screenshot("zuv_tin.png");
    // The TIN module's bar: Build TIN and Modify TIN, but no SEEP2D.
    EXPECT_TRUE(barHasMenu(XK_b)) << "no Build TIN menu";
    EXPECT_TRUE(barHasMenu(XK_m)) << "no Modify TIN menu";
    EXPECT_FALSE(barHasMenu(XK_s)) << "a menu of another module";
    // The frame tells the desktop how small it may be: the palette's last
    // row of buttons and the edit strip stay whole. (A busy machine may
    // show the palette late: asked again for a while.)
    int minWidth = 0, minHeight = 0;
    for (int attempt = 0; attempt < 50 && minHeight < 460; ++attempt) {
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count);
        for (unsigned i = 0; i < count; ++i) {
            XSizeHints hints;
            long supplied = 0;
            XWindowAttributes a;
            if (!XGetWindowAttributes(x_, children[i], &a) || a.override_redirect || a.map_state != IsViewable) continue;
            if (!XGetWMNormalHints(x_, children[i], &hints, &supplied) || !(hints.flags & PMinSize)) continue;
            minWidth = hints.min_width;
            minHeight = hints.min_height;
        }
        if (children) XFree(children);
        if (minHeight < 460) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_GE(minHeight, 460) << "the palette would be cut";
    EXPECT_LE(minHeight, 768);
    EXPECT_GE(minWidth, 300);
    EXPECT_EQ(exitThroughFileMenu(pid), 0);
}

TEST_F(ZuvOnXvfb, ExitAnsweredCancelKeepsRunning) {
    pid_t pid = startZuv({"-dm", "map"});
    ASSERT_GT(pid, 0);
    waitForWindows();
    press(XK_f, true);
    press(XK_x);
    press(XK_Escape);  // Cancel to the question
    EXPECT_EQ(waitExit(pid, 2), -1);  // still running: killed after the wait
}

// A screen of 2048x1536 pixels at 192 dpi: a 1024x768 desktop at twice the size.
class ZuvOnHiDpiXvfb : public ZuvOnXvfb {
protected:
    std::string screenSize() const override { return "2048x1536x24"; }
};

TEST_F(ZuvOnHiDpiXvfb, IsTwiceAsLargeWithTextAtTheScreensResolution) {
    // The desktop says 192 dpi the way desktops do, through Xft.dpi.
    const char text[] = "Xft.dpi:\t192\n";
    XChangeProperty(x_, DefaultRootWindow(x_), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text), static_cast<int>(sizeof text - 1));
    XSync(x_, False);
    pid_t pid = startZuv({});
    ASSERT_GT(pid, 0);
    waitForWindows();
    // The maximised frame: its caption, menus and palette at twice their
    // size, the caption's and the menu bar's text drawn at the screen's
    // resolution (glyph edges inside the 2x2 squares of a program pixel).
    // The frame may still be presenting its first pictures (slowly under
    // the sanitizers): look again until a whole picture has arrived.
    Window root = DefaultRootWindow(x_);
    int broken = 0, dark = 0;
    for (int attempt = 0; attempt < 25; ++attempt) {
        if (attempt) usleep(200 * 1000);
        XImage* image = XGetImage(x_, root, 0, 0, 200, 200, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        broken = 0;
        dark = 0;
        for (int y = 0; y < 200; y += 2)
            for (int x = 0; x < 200; x += 2) {
                const unsigned long p = XGetPixel(image, x, y);
                if (XGetPixel(image, x + 1, y) != p || XGetPixel(image, x, y + 1) != p ||
                    XGetPixel(image, x + 1, y + 1) != p)
                    ++broken;
                if ((p & 0xFFFFFF) < 0x404040) ++dark;
            }
        XDestroyImage(image);
        if (broken > 20 && dark > 10) break;
    }
    EXPECT_GT(broken, 20) << "the text is drawn in squares of four pixels";
    EXPECT_GT(dark, 10) << "no text or lines in the top left corner";
    // The picture once the graphics window in the middle has painted too.
    XWindowAttributes a;
    XGetWindowAttributes(x_, root, &a);
    for (int attempt = 0; attempt < 50; ++attempt) {
        XImage* middle = XGetImage(x_, root, a.width / 2, a.height / 2, 1, 1, AllPlanes, ZPixmap);
        const unsigned long p = middle ? XGetPixel(middle, 0, 0) & 0xFFFFFF : 0;
        if (middle) XDestroyImage(middle);
        if (p != 0xC0C0C0) break;
        usleep(100 * 1000);
    }
    usleep(300 * 1000);
    screenshot("zuv_192dpi.png");
    EXPECT_EQ(exitThroughFileMenu(pid), 0);
}

}  // namespace
