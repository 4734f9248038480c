// The X11 backend end to end, on a private Xvfb server: a frame window with a
// menu bar appears as an X window with its title and the window manager's
// image, and real pointer clicks and key presses come back as a menu command
// and key messages.
//
// The program under test runs in a forked child (the backend and the window
// manager are process globals, and the child starts them on the X display);
// it reports what it sees through a pipe, one line at a time. The test
// process watches the server through its own connection and types and
// clicks through XTest (loaded at run time; synthetic events sent with
// XSendEvent where the library is missing).
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"
#include "platform/resource/resource.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "support/xvfb_server.h"

// Xlib after the layer's headers (its macros clash with their names).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#if __has_include(<X11/extensions/Xfixes.h>)
#include <X11/extensions/Xfixes.h>
#define ZUV_TEST_XFIXES 1
#endif


namespace {

using Clock = std::chrono::steady_clock;
using xvfbtest::endProcess;
using xvfbtest::findProgram;
using xvfbtest::LineReader;
using xvfbtest::Xvfb;

constexpr const char* kTitle = "ZUV X11 test";
constexpr UINT kOpenId = 101;
constexpr UINT kExitId = 102;

// Pointer and keyboard input the way a user makes it (XTest), or as events
// sent straight to the window where the XTest library is missing.
class Injector {
public:
    explicit Injector(Display* dpy) : dpy_(dpy) {
        if (void* lib = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL)) {
            motion_ = reinterpret_cast<MotionFn>(dlsym(lib, "XTestFakeMotionEvent"));
            button_ = reinterpret_cast<ButtonFn>(dlsym(lib, "XTestFakeButtonEvent"));
            key_ = reinterpret_cast<KeyFn>(dlsym(lib, "XTestFakeKeyEvent"));
        }
        int opcode = 0, event = 0, error = 0;
        real_ = motion_ && button_ && key_ && XQueryExtension(dpy_, "XTEST", &opcode, &event, &error);
    }
    bool real() const { return real_; }

    void click(int x, int y) {
        if (real_) {
            motion_(dpy_, -1, x, y, 0);
            button_(dpy_, 1, True, 0);
            button_(dpy_, 1, False, 0);
        } else {
            sendButton(x, y, ButtonPress);
            sendButton(x, y, ButtonRelease);
        }
        XSync(dpy_, False);
    }

    void move(int x, int y) {
        if (real_) motion_(dpy_, -1, x, y, 0);
        XSync(dpy_, False);
    }

    // Holds a key down for `ms` (the server repeats it meanwhile); XTest only.
    void holdKey(KeySym sym, int ms) {
        const KeyCode code = XKeysymToKeycode(dpy_, sym);
        key_(dpy_, code, True, 0);
        XSync(dpy_, False);
        usleep(static_cast<useconds_t>(ms) * 1000);
        key_(dpy_, code, False, 0);
        XSync(dpy_, False);
    }

    void typeKey(KeySym sym, ::Window target) {
        const KeyCode code = XKeysymToKeycode(dpy_, sym);
        if (real_) {
            key_(dpy_, code, True, 0);
            key_(dpy_, code, False, 0);
        } else {
            for (int type : {KeyPress, KeyRelease}) {
                XEvent ev;
                std::memset(&ev, 0, sizeof ev);
                ev.xkey.type = type;
                ev.xkey.display = dpy_;
                ev.xkey.window = target;
                ev.xkey.root = DefaultRootWindow(dpy_);
                ev.xkey.keycode = code;
                ev.xkey.same_screen = True;
                XSendEvent(dpy_, target, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &ev);
            }
        }
        XSync(dpy_, False);
    }

private:
    using MotionFn = int (*)(Display*, int, int, int, unsigned long);
    using ButtonFn = int (*)(Display*, unsigned int, int, unsigned long);
    using KeyFn = int (*)(Display*, unsigned int, int, unsigned long);

    void sendButton(int x, int y, int type) {
        // The topmost viewable window under the point gets it.
        ::Window root = DefaultRootWindow(dpy_), target = 0;
        int tx = 0, ty = 0;
        ::Window child = 0;
        XTranslateCoordinates(dpy_, root, root, x, y, &tx, &ty, &child);
        target = child;
        if (!target) return;
        XWindowAttributes wa;
        XGetWindowAttributes(dpy_, target, &wa);
        XEvent ev;
        std::memset(&ev, 0, sizeof ev);
        ev.xbutton.type = type;
        ev.xbutton.display = dpy_;
        ev.xbutton.window = target;
        ev.xbutton.root = root;
        ev.xbutton.x = x - wa.x;
        ev.xbutton.y = y - wa.y;
        ev.xbutton.x_root = x;
        ev.xbutton.y_root = y;
        ev.xbutton.button = Button1;
        ev.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        ev.xbutton.same_screen = True;
        XSendEvent(dpy_, target, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &ev);
    }

    Display* dpy_;
    MotionFn motion_ = nullptr;
    ButtonFn button_ = nullptr;
    KeyFn key_ = nullptr;
    bool real_ = false;
};

std::uint64_t hashPixels(const std::vector<std::uint32_t>& pixels) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint32_t p : pixels) {
        h ^= p & 0xFFFFFFu;
        h *= 1099511628211ull;
    }
    return h;
}

// ---- The program under test (forked child) -----------------------------------

using xvfbtest::report;

std::string rectText(const RECT& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%ld %ld %ld %ld", static_cast<long>(r.left), static_cast<long>(r.top),
                  static_cast<long>(r.right), static_cast<long>(r.bottom));
    return buf;
}

LRESULT frameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND: report("COMMAND " + std::to_string(LOWORD(wParam))); return 0;
    case WM_KEYDOWN: report("KEYDOWN " + std::to_string(wParam)); return 0;
    case WM_KEYUP: report("KEYUP " + std::to_string(wParam)); return 0;
    case WM_MOVE:
    case WM_SIZE: {
        RECT r{};
        GetWindowRect(hwnd, &r);
        report("PLACED " + rectText(r));
        if (msg == WM_SIZE) report("SIZE " + std::to_string(wParam));
        return 0;
    }
    case WM_CHAR:
        report("CHAR " + std::to_string(wParam));
        if (wParam == 'm') {
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
            RECT r{};
            GetWindowRect(hwnd, &r);
            report("MAXIMIZED " + rectText(r));
        }
        return 0;
    case WM_DESTROY:
        report("DESTROYED");
        PostQuitMessage(0);
        return 0;
    case WM_TIMER:
        report("TIMEOUT");
        _exit(3);
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

[[noreturn]] void runProgram(const std::string& display, int reportFd) {
    xvfbtest::startOnDisplay(display, reportFd);

    WNDCLASSA wc{};
    wc.lpfnWndProc = frameProc;
    wc.lpszClassName = "ZuvX11TestFrame";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
    wc.hCursor = LoadCursorA(GetModuleHandleA(nullptr), "TARGET");
    if (!wc.hCursor) report("NOCURSOR");
    RegisterClassA(&wc);
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, kOpenId, "&Open");
    AppendMenuA(file, MF_STRING, kExitId, "E&xit");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    HWND frame = CreateWindowExA(0, wc.lpszClassName, kTitle, WS_OVERLAPPEDWINDOW, 100, 80, 480, 320, nullptr, bar,
                                 nullptr, nullptr);
    if (!frame) {
        report("NOFRAME");
        _exit(6);
    }
    ShowWindow(frame, SW_SHOW);
    UpdateWindow(frame);
    SetTimer(frame, 1, 20000, nullptr);

    RECT r{};
    GetWindowRect(frame, &r);
    report("FRAME " + rectText(r));
    // Where the caption's minimise button is, as the frame's hit test says.
    for (int x = r.right - 1; x > r.left; --x) {
        const int y = r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
        if (SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y))) ==
            HTMINBUTTON) {
            report("MINBUTTON " + std::to_string(x - 2) + " " + std::to_string(y));
            break;
        }
    }
    if (platform::wmMenuItemScreenRect(frame, bar, 0, r)) report("BAR " + rectText(r));

    // Whenever the program goes idle: what the frame shows now, and where the
    // first item of an open popup menu is.
    std::uint64_t lastHash = 0;
    bool popupReported = false;
    platform::setIdleHook([&]() {
        platform::Surface image;
        if (platform::wmComposeWindow(frame, image)) {
            const std::uint64_t h = hashPixels(image.pixels);
            if (h != lastHash) {
                lastHash = h;
                report("IMAGE " + std::to_string(image.width) + " " + std::to_string(image.height) + " " +
                       std::to_string(h));
            }
        }
        const auto open = platform::wmOpenPopupMenus();
        RECT item{};
        if (!open.empty() && !popupReported && platform::wmMenuItemScreenRect(frame, open.back(), 0, item)) {
            popupReported = true;
            report("POPUP " + rectText(item));
        }
        return false;
    });

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    _exit(0);
}

// ---- The test side -------------------------------------------------------------

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int cx() const { return (left + right) / 2; }
    int cy() const { return (top + bottom) / 2; }
};

Rect parseRect(const std::string& rest) {
    Rect r;
    std::istringstream in(rest);
    in >> r.left >> r.top >> r.right >> r.bottom;
    return r;
}

std::string windowName(Display* dpy, ::Window w) {
    Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(dpy, w, netName, 0, 256, False, utf8, &type, &format, &count, &after, &data) == Success &&
        data) {
        name.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return name;
}

// Viewable top-level windows of the server, bottom to top.
std::vector<::Window> viewableWindows(Display* dpy, bool overrideRedirect) {
    ::Window rootRet = 0, parentRet = 0;
    ::Window* children = nullptr;
    unsigned n = 0;
    std::vector<::Window> out;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &rootRet, &parentRet, &children, &n)) return out;
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes wa;
        if (XGetWindowAttributes(dpy, children[i], &wa) && wa.map_state == IsViewable &&
            (wa.override_redirect != 0) == overrideRedirect)
            out.push_back(children[i]);
    }
    if (children) XFree(children);
    return out;
}

// The viewable window of that name anywhere under `top` (a desktop window
// manager puts client windows inside frames of its own).
::Window namedWindow(Display* dpy, ::Window top, const char* name) {
    ::Window rootRet = 0, parentRet = 0;
    ::Window* children = nullptr;
    unsigned n = 0;
    ::Window found = 0;
    if (!XQueryTree(dpy, top, &rootRet, &parentRet, &children, &n)) return 0;
    for (unsigned i = 0; i < n && !found; ++i) {
        XWindowAttributes wa;
        if (XGetWindowAttributes(dpy, children[i], &wa) && wa.map_state == IsViewable &&
            windowName(dpy, children[i]) == name)
            found = children[i];
        else
            found = namedWindow(dpy, children[i], name);
    }
    if (children) XFree(children);
    return found;
}

// One channel of a pixel value, scaled to 8 bits.
std::uint32_t channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1ul)) ++shift;
    const unsigned long max = mask >> shift;
    return static_cast<std::uint32_t>((((pixel & mask) >> shift) * 255 + max / 2) / max);
}

// A window's pixels as 0x00RRGGBB, whatever the visual.
platform::Surface grab(Display* dpy, ::Window w) {
    platform::Surface s;
    XWindowAttributes wa;
    if (!XGetWindowAttributes(dpy, w, &wa)) return s;
    XImage* xi = XGetImage(dpy, w, 0, 0, static_cast<unsigned>(wa.width), static_cast<unsigned>(wa.height), AllPlanes,
                           ZPixmap);
    if (!xi) return s;
    const Visual* v = wa.visual;
    s.resize(wa.width, wa.height, 0);
    for (int y = 0; y < wa.height; ++y)
        for (int x = 0; x < wa.width; ++x) {
            const unsigned long p = XGetPixel(xi, x, y);
            s.at(x, y) = (channel(p, v->red_mask) << 16) | (channel(p, v->green_mask) << 8) | channel(p, v->blue_mask);
        }
    XDestroyImage(xi);
    return s;
}

// The whole screen as a PNG in $ZUV_TEST_OUTPUT (or the working folder).
void saveScreen(Display* dpy, const char* name) {
    const char* dir = std::getenv("ZUV_TEST_OUTPUT");
    const std::filesystem::path folder = dir && *dir ? dir : ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = (folder / name).string();
    EXPECT_TRUE(platform::writePng(grab(dpy, DefaultRootWindow(dpy)), path)) << path;
}

// The cursor the server shows now, through XFixes (loaded at run time).
struct ShownCursor {
    bool known = false;
    int width = 0, height = 0, hotX = 0, hotY = 0;
    std::vector<std::uint32_t> argb;
};

ShownCursor shownCursor(Display* dpy) {
    ShownCursor out;
#ifdef ZUV_TEST_XFIXES
    static void* lib = dlopen("libXfixes.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return out;
    auto query = reinterpret_cast<decltype(&XFixesQueryExtension)>(dlsym(lib, "XFixesQueryExtension"));
    auto version = reinterpret_cast<decltype(&XFixesQueryVersion)>(dlsym(lib, "XFixesQueryVersion"));
    auto get = reinterpret_cast<decltype(&XFixesGetCursorImage)>(dlsym(lib, "XFixesGetCursorImage"));
    int event = 0, error = 0, major = 0, minor = 0;
    if (!query || !version || !get || !query(dpy, &event, &error) || !version(dpy, &major, &minor)) return out;
    XFixesCursorImage* img = get(dpy);
    if (!img) return out;
    out.known = true;
    out.width = img->width;
    out.height = img->height;
    out.hotX = img->xhot;
    out.hotY = img->yhot;
    for (int i = 0; i < img->width * img->height; ++i) out.argb.push_back(static_cast<std::uint32_t>(img->pixels[i]));
    XFree(img);
#else
    (void)dpy;
#endif
    return out;
}

class ChildProcess {
public:
    ~ChildProcess() {
        endProcess(pid, false);
        if (fd >= 0) close(fd);
    }
    int exitCode(int timeoutMs) {
        int status = 0;
        for (int waited = 0; waited < timeoutMs; waited += 20) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(20000);
        }
        return -1;
    }
    pid_t pid = -1;
    int fd = -1;
};

// A private server with the program's frame on it, shown and painted.
class X11Session : public ::testing::Test {
private:
    Xvfb server_;  // first: it goes last, after the program and our connection

protected:
    void SetUp() override {
        const std::string xvfb = findProgram("Xvfb");
        if (xvfb.empty()) GTEST_SKIP() << "no Xvfb on this machine";
        std::string why;
        ASSERT_TRUE(server_.start(xvfb, why)) << why;
        dpy = XOpenDisplay(server_.display().c_str());
        ASSERT_NE(dpy, nullptr) << "cannot connect to " << server_.display();
        prepareServer();
        if (IsSkipped() || HasFatalFailure()) return;
        input = std::make_unique<Injector>(dpy);
        if (!input->real()) std::fprintf(stderr, "XTest is not available; sending synthetic events instead\n");

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::fflush(nullptr);
        child.pid = fork();
        ASSERT_GE(child.pid, 0);
        if (child.pid == 0) {
            close(fds[0]);
            runProgram(server_.display(), fds[1]);
        }
        close(fds[1]);
        child.fd = fds[0];
        lines_ = std::make_unique<LineReader>(child.fd);

        ASSERT_TRUE(waitFor([&] { return latest.count("BAR") && latest.count("IMAGE"); }, 8000))
            << "the program did not show its frame; it said:\n" << history();
        frameRect = parseRect(latest["FRAME"]);
        bar = parseRect(latest["BAR"]);
        ASSERT_TRUE(waitFor(
            [&] {
                frameWin = namedWindow(dpy, DefaultRootWindow(dpy), kTitle);
                return frameWin != 0;
            },
            8000))
            << "no viewable X window titled \"" << kTitle << "\"";
    }

    void TearDown() override {
        input.reset();
        if (dpy) XCloseDisplay(dpy);
        endProcess(desktopPid, true);
    }

    // Before the program starts: a derived session may put a desktop window
    // manager or resources on the server.
    virtual void prepareServer() {}

    // Starts a desktop window manager (openbox) on the server and waits until
    // it manages the screen; the test is skipped where none is installed.
    void startDesktop() {
        const std::string openbox = findProgram("openbox");
        if (openbox.empty()) GTEST_SKIP() << "no openbox on this machine";
        const std::string display = "DISPLAY=" + server_.display();
        const std::string home = "HOME=" + testing::TempDir();
        std::vector<std::string> args = {openbox, "--sm-disable"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {display, home, "PATH=/usr/bin:/bin"};
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawn(&desktopPid, openbox.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(rc, 0) << "openbox could not be started";
        const Atom wmS0 = XInternAtom(dpy, "WM_S0", False);
        bool managed = false;
        for (int i = 0; i < 200 && !managed; ++i) {
            managed = XGetSelectionOwner(dpy, wmS0) != 0;
            if (!managed) usleep(25000);
        }
        ASSERT_TRUE(managed) << "openbox did not take the screen";
        // Owning the selection comes before managing windows, and a window
        // mapped in between is never managed: probe windows are mapped until
        // one gets its WM_STATE.
        const Atom wmState = XInternAtom(dpy, "WM_STATE", False);
        bool ready = false;
        for (int attempt = 0; attempt < 20 && !ready; ++attempt) {
            const ::Window probe = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 10, 10, 0, 0, 0);
            XMapWindow(dpy, probe);
            XSync(dpy, False);
            for (int i = 0; i < 20 && !ready; ++i) {
                Atom type = 0;
                int format = 0;
                unsigned long count = 0, after = 0;
                unsigned char* data = nullptr;
                if (XGetWindowProperty(dpy, probe, wmState, 0, 2, False, wmState, &type, &format, &count, &after,
                                       &data) == Success &&
                    data) {
                    ready = count > 0;
                    XFree(data);
                }
                if (!ready) usleep(25000);
            }
            XDestroyWindow(dpy, probe);
            XSync(dpy, False);
        }
        ASSERT_TRUE(ready) << "openbox did not manage a window";
    }

    pid_t desktopPid = -1;

    // Waits for `done`, taking in what the program reports meanwhile (the
    // latest line of each kind wins).
    bool waitFor(const std::function<bool()>& done, int ms) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (Clock::now() >= deadline) return false;
            std::string line;
            if (lines_->next(line, std::min(deadline, Clock::now() + std::chrono::milliseconds(50)))) {
                all_.push_back(line);
                const auto sp = line.find(' ');
                latest[line.substr(0, sp)] = sp == std::string::npos ? "" : line.substr(sp + 1);
            }
        }
        return true;
    }
    void settle(int ms) {
        waitFor([] { return false; }, ms);
    }
    int count(const std::string& line) const { return static_cast<int>(std::count(all_.begin(), all_.end(), line)); }
    std::string history() const {
        std::string s;
        for (const auto& l : all_) s += "  " + l + "\n";
        return s;
    }

    Display* dpy = nullptr;
    std::unique_ptr<Injector> input;
    ChildProcess child;
    std::map<std::string, std::string> latest;
    ::Window frameWin = 0;
    Rect frameRect, bar;

private:
    std::unique_ptr<LineReader> lines_;
    std::vector<std::string> all_;
};

TEST_F(X11Session, MenuBarFrameShowsItsImageAndAnswersAMenuPick) {
    // The frame's X window has the frame's place...
    XWindowAttributes wa;
    ASSERT_TRUE(XGetWindowAttributes(dpy, frameWin, &wa));
    EXPECT_EQ(wa.x, frameRect.left);
    EXPECT_EQ(wa.y, frameRect.top);
    EXPECT_EQ(wa.width, frameRect.right - frameRect.left);
    EXPECT_EQ(wa.height, frameRect.bottom - frameRect.top);

    // ... and shows exactly what the window manager composed.
    platform::Surface shown;
    const bool same = waitFor(
        [&] {
            shown = grab(dpy, frameWin);
            std::istringstream in(latest["IMAGE"]);
            int w = 0, h = 0;
            std::uint64_t hash = 0;
            in >> w >> h >> hash;
            return shown.width == w && shown.height == h && hashPixels(shown.pixels) == hash;
        },
        5000);
    EXPECT_TRUE(same) << "the X window does not show the composed image";

    // The menu bar strip holds text on its background.
    ASSERT_GT(bar.bottom, bar.top);
    std::map<std::uint32_t, int> colours;
    for (int y = bar.top - frameRect.top; y < bar.bottom - frameRect.top; ++y)
        for (int x = bar.left - frameRect.left; x < bar.right - frameRect.left; ++x)
            if (shown.contains(x, y)) ++colours[shown.at(x, y)];
    int background = 0, total = 0;
    for (auto& [c, n] : colours) {
        background = std::max(background, n);
        total += n;
    }
    EXPECT_GT(total - background, 10) << "the menu bar item shows no text";
    saveScreen(dpy, "x11_frame.png");

    // A click on the menu bar item opens its popup as an override-redirect window.
    input->click(bar.cx(), bar.cy());
    ::Window popupWin = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            const auto pops = viewableWindows(dpy, true);
            if (!pops.empty()) popupWin = pops.back();
            return popupWin != 0 && latest.count("POPUP");
        },
        5000))
        << "no popup menu appeared; the program said:\n" << history();
    const Rect item = parseRect(latest["POPUP"]);
    ASSERT_TRUE(XGetWindowAttributes(dpy, popupWin, &wa));
    EXPECT_GE(item.left, wa.x);
    EXPECT_GE(item.top, wa.y);
    EXPECT_LE(item.right, wa.x + wa.width);
    EXPECT_LE(item.bottom, wa.y + wa.height);
    settle(300);  // let it paint before the picture
    saveScreen(dpy, "x11_menu_open.png");

    // A click on its first item is the menu command.
    input->click(item.cx(), item.cy());
    ASSERT_TRUE(waitFor([&] { return latest.count("COMMAND"); }, 5000))
        << "no WM_COMMAND; the program said:\n" << history();
    EXPECT_EQ(latest["COMMAND"], std::to_string(kOpenId));
    EXPECT_TRUE(waitFor([&] { return viewableWindows(dpy, true).empty(); }, 3000)) << "the popup stayed open";
}

TEST_F(X11Session, KeysAndTheClassCursorReachTheFrame) {
    // A key typed with the pointer over the frame comes as key and character.
    input->move(frameRect.cx(), frameRect.cy());
    input->typeKey(XK_a, frameWin);
    ASSERT_TRUE(waitFor([&] { return latest.count("CHAR"); }, 5000))
        << "no WM_CHAR; the program said:\n" << history();
    EXPECT_EQ(latest["KEYDOWN"], std::to_string('A'));
    EXPECT_EQ(latest["CHAR"], std::to_string('a'));

    // A key held down repeats as presses alone, with one release at the end.
    if (input->real()) {
        XKeyboardControl repeat;
        repeat.auto_repeat_mode = AutoRepeatModeOn;
        XChangeKeyboardControl(dpy, KBAutoRepeatMode, &repeat);
        input->holdKey(XK_b, 1200);
        const std::string down = "KEYDOWN " + std::to_string('B'), up = "KEYUP " + std::to_string('B');
        EXPECT_TRUE(waitFor([&] { return count(up) == 1; }, 3000)) << history();
        settle(200);
        EXPECT_GE(count(down), 3) << history();
        EXPECT_EQ(count(up), 1) << history();
    }

    // Over the client area the pointer shows the class's image cursor, alpha
    // and hot spot as drawn.
    EXPECT_FALSE(latest.count("NOCURSOR"));
    ShownCursor cursor;
    const bool shows = waitFor(
        [&] {
            cursor = shownCursor(dpy);
            return !cursor.known || (cursor.width == 16 && cursor.height == 16);
        },
        3000);
    if (!cursor.known) {
        std::fprintf(stderr, "XFixes is not available; the cursor image is not checked\n");
        return;
    }
    ASSERT_TRUE(shows) << "cursor is " << cursor.width << "x" << cursor.height;
    EXPECT_EQ(cursor.hotX, 3);
    EXPECT_EQ(cursor.hotY, 5);
    EXPECT_EQ(cursor.argb[8 * 16 + 8], 0xFFFF0000u);  // the red square
    EXPECT_EQ(cursor.argb[1 * 16 + 1], 0xFF000000u);  // the black diagonal
    EXPECT_EQ(cursor.argb[0 * 16 + 15] >> 24, 0u);    // transparent
}

TEST_F(X11Session, DesktopMovesMaximiseAndCloseReachTheWindowManager) {
    // The desktop moves and sizes the frame: the window manager follows.
    XMoveResizeWindow(dpy, frameWin, 200, 150, 500, 350);
    XSync(dpy, False);
    EXPECT_TRUE(waitFor([&] { return latest["PLACED"] == "200 150 700 500"; }, 3000))
        << "the window manager has the frame at " << latest["PLACED"];

    // The program maximises its frame (on the key M): the X window covers the screen.
    input->move(220, 300);
    input->typeKey(XK_m, frameWin);
    ASSERT_TRUE(waitFor([&] { return latest.count("MAXIMIZED"); }, 5000)) << history();
    const int sw = DisplayWidth(dpy, DefaultScreen(dpy)), sh = DisplayHeight(dpy, DefaultScreen(dpy));
    XWindowAttributes wa;
    EXPECT_TRUE(waitFor(
        [&] {
            return XGetWindowAttributes(dpy, frameWin, &wa) && wa.x <= 0 && wa.y <= 0 && wa.x + wa.width >= sw &&
                   wa.y + wa.height >= sh;
        },
        3000))
        << "maximised frame at " << wa.x << "," << wa.y << " " << wa.width << "x" << wa.height << "; the program has "
        << latest["MAXIMIZED"];
    settle(300);
    saveScreen(dpy, "x11_maximized.png");

    // The desktop's close request closes the frame.
    XEvent close;
    std::memset(&close, 0, sizeof close);
    close.xclient.type = ClientMessage;
    close.xclient.window = frameWin;
    close.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, frameWin, False, NoEventMask, &close);
    XSync(dpy, False);
    EXPECT_TRUE(waitFor([&] { return latest.count("DESTROYED"); }, 5000)) << history();
    EXPECT_EQ(child.exitCode(3000), 0) << history();
}

// The atoms of a window's _NET_WM_STATE.
std::vector<Atom> netWmState(Display* dpy, ::Window w) {
    std::vector<Atom> out;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, w, XInternAtom(dpy, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        if (format == 32)
            for (unsigned long i = 0; i < count; ++i) out.push_back(reinterpret_cast<Atom*>(data)[i]);
        XFree(data);
    }
    return out;
}

bool netMaximized(Display* dpy, ::Window w) {
    const auto atoms = netWmState(dpy, w);
    const Atom v = XInternAtom(dpy, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    const Atom h = XInternAtom(dpy, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    return std::count(atoms.begin(), atoms.end(), v) && std::count(atoms.begin(), atoms.end(), h);
}

long wmState(Display* dpy, ::Window w) {
    const Atom a = XInternAtom(dpy, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long state = -1;
    if (XGetWindowProperty(dpy, w, a, 0, 2, False, a, &type, &format, &count, &after, &data) == Success && data) {
        if (format == 32 && count >= 1) state = reinterpret_cast<long*>(data)[0];
        XFree(data);
    }
    return state;
}

// A request to the desktop about a client window, as a taskbar sends it.
void askDesktop(Display* dpy, ::Window w, const char* message, long a0, long a1 = 0, long a2 = 0) {
    XEvent ev;
    std::memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(dpy, message, False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = a0;
    ev.xclient.data.l[1] = a1;
    ev.xclient.data.l[2] = a2;
    ev.xclient.data.l[3] = 2;  // a pager or taskbar asks
    XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XSync(dpy, False);
}

// Activates the window by title with wmctrl where it is installed, else by the
// same _NET_ACTIVE_WINDOW request.
void activate(Display* dpy, ::Window w, const std::string& display) {
    const std::string wmctrl = findProgram("wmctrl");
    if (wmctrl.empty()) {
        askDesktop(dpy, w, "_NET_ACTIVE_WINDOW", 2, CurrentTime);
        return;
    }
    std::vector<std::string> args = {wmctrl, "-a", kTitle};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string var = "DISPLAY=" + display;
    char* envp[] = {var.data(), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, wmctrl.c_str(), nullptr, nullptr, argv.data(), envp), 0);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wmctrl -a failed";
}

// The same frame under a desktop window manager.
class X11DesktopSession : public X11Session {
protected:
    void prepareServer() override { startDesktop(); }
    std::string display() const {
        return DisplayString(dpy);
    }
};

TEST_F(X11DesktopSession, MinimiseButtonIconifiesAndActivationRestoresTheWholeFrame) {
    ASSERT_TRUE(waitFor([&] { return latest.count("MINBUTTON"); }, 3000)) << history();
    const Rect before = frameRect;
    std::istringstream at(latest["MINBUTTON"]);
    int bx = 0, by = 0;
    at >> bx >> by;
    XWindowAttributes wa;
    ASSERT_TRUE(waitFor([&] { return XGetWindowAttributes(dpy, frameWin, &wa) && wa.map_state == IsViewable; }, 3000));
    settle(300);

    // The frame's own button: the desktop holds the window as an icon.
    input->click(bx, by);
    ASSERT_TRUE(waitFor([&] { return wmState(dpy, frameWin) == IconicState && latest["SIZE"] == "1"; }, 5000))
        << "not iconified; the program said:\n" << history();

    // Restored from the taskbar: the whole window, where it was.
    activate(dpy, frameWin, display());
    ASSERT_TRUE(waitFor([&] { return wmState(dpy, frameWin) == NormalState && latest["SIZE"] == "0"; }, 5000))
        << "not restored; the program said:\n" << history();
    settle(300);
    ::Window child = 0;
    int x = 0, y = 0;
    ASSERT_TRUE(XGetWindowAttributes(dpy, frameWin, &wa));
    XTranslateCoordinates(dpy, frameWin, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    EXPECT_EQ(wa.width, before.right - before.left);
    EXPECT_EQ(wa.height, before.bottom - before.top);
    EXPECT_EQ(x, before.left);
    EXPECT_EQ(y, before.top);
    EXPECT_EQ(latest["PLACED"], rectText(RECT{before.left, before.top, before.right, before.bottom}));
    saveScreen(dpy, "x11_desktop_restored.png");
}

TEST_F(X11DesktopSession, MaximisedStateIsSharedWithTheDesktopBothWays) {
    XWindowAttributes wa;
    ASSERT_TRUE(waitFor([&] { return XGetWindowAttributes(dpy, frameWin, &wa) && wa.map_state == IsViewable; }, 3000));
    settle(300);
    EXPECT_FALSE(netMaximized(dpy, frameWin));

    // The program maximises: the desktop's state says so.
    input->move(frameRect.cx(), frameRect.cy());
    input->typeKey(XK_m, frameWin);
    ASSERT_TRUE(waitFor([&] { return latest.count("MAXIMIZED"); }, 5000)) << history();
    EXPECT_TRUE(waitFor([&] { return netMaximized(dpy, frameWin); }, 3000)) << "no _NET_WM_STATE maximised";

    // The desktop restores it (a taskbar, a key binding): the frame follows.
    const long v = static_cast<long>(XInternAtom(dpy, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    const long h = static_cast<long>(XInternAtom(dpy, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    askDesktop(dpy, frameWin, "_NET_WM_STATE", 0, v, h);
    EXPECT_TRUE(waitFor([&] { return latest["SIZE"] == std::to_string(SIZE_RESTORED) && !netMaximized(dpy, frameWin); },
                        5000))
        << history();

    // And maximises it again: the frame is maximised too, its caption
    // buttons with it.
    askDesktop(dpy, frameWin, "_NET_WM_STATE", 1, v, h);
    EXPECT_TRUE(waitFor([&] { return latest["SIZE"] == std::to_string(SIZE_MAXIMIZED); }, 5000)) << history();
}

TEST_F(X11Session, MaximisedFrameLeavesTheDesktopsPanelsFree) {
    // A panel of 40 pixels along the bottom, as a desktop announces it.
    const int sw = DisplayWidth(dpy, DefaultScreen(dpy)), sh = DisplayHeight(dpy, DefaultScreen(dpy));
    long area[4] = {0, 0, sw, sh - 40};
    XChangeProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, "_NET_WORKAREA", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(area), 4);
    XSync(dpy, False);
    input->move(frameRect.cx(), frameRect.cy());
    input->typeKey(XK_m, frameWin);
    ASSERT_TRUE(waitFor([&] { return latest.count("MAXIMIZED"); }, 5000)) << history();
    const Rect r = parseRect(latest["MAXIMIZED"]);
    // The sizing border lies outside the area; the client and caption inside.
    const int f = r.top < 0 ? -r.top : 0;
    EXPECT_EQ(r.bottom - f, sh - 40) << latest["MAXIMIZED"];
    EXPECT_EQ(r.right - f, sw) << latest["MAXIMIZED"];
}

// The same frame on a screen of 192 dpi (Xft.dpi, as desktops set it).
class X11HiDpiSession : public X11Session {
protected:
    void prepareServer() override {
        const char text[] = "Xft.dpi:\t192\n";
        XChangeProperty(dpy, DefaultRootWindow(dpy), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text), static_cast<int>(sizeof text - 1));
        XSync(dpy, False);
    }
};

TEST_F(X11HiDpiSession, DrawnAtTheScreensResolutionAndClicksLandWhereTheyAreShown) {
    // The program keeps its layout; the screen shows it at twice the size,
    // drawn at the screen's own resolution.
    XWindowAttributes wa;
    ASSERT_TRUE(XGetWindowAttributes(dpy, frameWin, &wa));
    EXPECT_EQ(wa.x, 2 * frameRect.left);
    EXPECT_EQ(wa.y, 2 * frameRect.top);
    EXPECT_EQ(wa.width, 2 * (frameRect.right - frameRect.left));
    EXPECT_EQ(wa.height, 2 * (frameRect.bottom - frameRect.top));
    settle(300);
    const platform::Surface shown = grab(dpy, frameWin);
    ASSERT_EQ(shown.width, wa.width);
    int blocksBroken = 0;
    std::map<std::uint32_t, int> colours;
    for (int y = 0; y + 1 < shown.height; y += 2)
        for (int x = 0; x + 1 < shown.width; x += 2) {
            const std::uint32_t p = shown.at(x, y);
            ++colours[p];
            if (shown.at(x + 1, y) != p || shown.at(x, y + 1) != p || shown.at(x + 1, y + 1) != p) ++blocksBroken;
        }
    // The caption's and the menu bar's text are sharp: their glyphs have
    // edges inside the squares of four screen pixels that make one program
    // pixel. The plain faces around them are whole squares.
    const int squares = (shown.width / 2) * (shown.height / 2);
    EXPECT_GT(blocksBroken, 40) << "text drawn in squares of four pixels";
    EXPECT_LT(blocksBroken, squares / 10) << "more than the text is broken up";
    EXPECT_GT(colours.size(), 3u) << "the frame shows nothing";
    saveScreen(dpy, "x11_hidpi.png");

    // A click on the menu bar item where the screen shows it opens the menu,
    // and a click on its first item is the command.
    input->click(2 * bar.cx(), 2 * bar.cy());
    ASSERT_TRUE(waitFor([&] { return latest.count("POPUP"); }, 5000)) << history();
    const Rect item = parseRect(latest["POPUP"]);
    settle(200);
    input->click(2 * item.cx(), 2 * item.cy());
    ASSERT_TRUE(waitFor([&] { return latest.count("COMMAND"); }, 5000)) << history();
    EXPECT_EQ(latest["COMMAND"], std::to_string(kOpenId));
}

}  // namespace
