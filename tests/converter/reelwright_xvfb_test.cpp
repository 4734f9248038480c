// The built reelwright on a private Xvfb server with a desktop (openbox): a
// second start ends at once with status 0 and brings the first to the front.
#include <fcntl.h>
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

#include "support/xvfb_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Climbs from the test's own executable towards the root and takes the first directory holding an
// entry of that name. For /b/tests/t it tries /b/tests/reelwright, then /b/reelwright. The root
// itself is not tried. An empty result means not found, and the test below turns that into a skip.
std::string builtProgram(const char* name) {
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    for (std::filesystem::path dir = self.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
        if (std::filesystem::exists(dir / name)) return (dir / name).string();
    return {};
}

// The child gets exactly env plus the sanitizer options, not this process's environment, so it
// cannot reach the user's own display or runtime folder. args[0] has to be a path, because
// posix_spawn does not search PATH.
pid_t spawnOn(std::vector<std::string> args, const std::vector<std::string>& env) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envCopy = env;
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = std::getenv(name)) envCopy.push_back(std::string(name) + "=" + value);
    std::vector<char*> envp;
    // The pointers are taken after the last push_back into envCopy; a later one could move the
    // strings and leave envp dangling.
    for (auto& e : envCopy) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn reports failure through its return value and may leave pid unspecified, hence
    // the reset to -1.
    if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Polls every 50 ms, so 10 seconds make 200 tries. Gives the exit status, 128 plus the signal
// number for a killed child (SIGSEGV, 11, gives 139), or -1 when time ran out.
int waitExit(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    // Blocks until the killed child is reaped, so that no zombie stays behind.
    waitpid(pid, nullptr, 0);
    return -1;
}

// A window property of 32-bit items on the root window.
std::vector<Window> rootWindows(Display* x, const char* property) {
    std::vector<Window> out;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads up to 1024 items. A property that is absent or not of type WINDOW leaves the list
    // empty, which lets callers poll before the window manager has set it.
    if (XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, property, False), 0, 1024, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
        // Xlib hands 32-bit items over as an array of long, whatever the width of long, so the
        // cast to Window fits.
        const auto* w = reinterpret_cast<const Window*>(data);
        out.assign(w, w + count);
        XFree(data);
    }
    return out;
}

Window converterWindow(Display* x) {
    for (Window w : rootWindows(x, "_NET_CLIENT_LIST")) {
        XClassHint cls{};
        bool match = false;
        // The two strings belong to the caller, so the comparison comes before XFree.
        if (XGetClassHint(x, w, &cls)) {
            match = cls.res_class && std::string(cls.res_class) == "reelwright";
            if (cls.res_name) XFree(cls.res_name);
            if (cls.res_class) XFree(cls.res_class);
        }
        if (match) return w;
    }
    return 0;
}

Window activeWindow(Display* x) {
    const std::vector<Window> a = rootWindows(x, "_NET_ACTIVE_WINDOW");
    return a.empty() ? 0 : a.front();
}

// Tests once more after the last sleep, so a condition met during it still counts; with 0 seconds
// ready runs once. It must bear repeated calls.
template <class Ready>
bool waitFor(Ready ready, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ready();
}

TEST(ReelwrightOnXvfb, ASecondStartRaisesTheFirstAndEnds) {
    const std::string xvfb = xvfbtest::findProgram("Xvfb"), openbox = xvfbtest::findProgram("openbox"),
                      wmctrl = xvfbtest::findProgram("wmctrl"), program = builtProgram("reelwright");
    if (xvfb.empty() || openbox.empty() || wmctrl.empty() || program.empty())
        GTEST_SKIP() << "Xvfb, openbox, wmctrl or the reelwright binary is not available";
    xvfbtest::Xvfb server;
    std::string why;
    ASSERT_TRUE(server.start(xvfb, why)) << why;
    const std::string display = server.display();
    Display* x = XOpenDisplay(display.c_str());
    ASSERT_NE(x, nullptr);
    // The lock of this test's own: a runtime folder of its own.
    const std::string runtime = testing::TempDir() + "reelwright-run-" + std::to_string(getpid());
    std::filesystem::create_directories(runtime);
    const std::vector<std::string> env = {"DISPLAY=" + display, "XDG_RUNTIME_DIR=" + runtime, "HOME=" + runtime,
                                          "PATH=/usr/bin:/bin"};
    const pid_t desktop = spawnOn({openbox}, env);
    // The window manager sets this property when it takes over the display. The client list and
    // active window used below depend on it.
    ASSERT_TRUE(waitFor([&] { return !rootWindows(x, "_NET_SUPPORTING_WM_CHECK").empty(); }, 20));

    const pid_t first = spawnOn({program}, env);
    Window frame = 0;
    ASSERT_TRUE(waitFor([&] { return (frame = converterWindow(x)) != 0; }, 30)) << "the first copy came up";
    // Minimised, so that it is no longer the active window.
    const pid_t hide = spawnOn({wmctrl, "-i", "-r", std::to_string(frame), "-b", "add,hidden"}, env);
    EXPECT_EQ(waitExit(hide, 10), 0);
    // Without this wait the frame could still be active from its own start, and the later check
    // would pass with nothing raised.
    ASSERT_TRUE(waitFor([&] { return activeWindow(x) != frame; }, 10));

    const pid_t second = spawnOn({program}, env);
    EXPECT_EQ(waitExit(second, 20), 0) << "the second copy ends at once";
    EXPECT_TRUE(waitFor([&] { return activeWindow(x) == frame; }, 10)) << "the first copy is the active window";
    EXPECT_EQ(converterWindow(x), frame) << "no second window";

    xvfbtest::endProcess(first, true);
    xvfbtest::endProcess(desktop, true);
    XCloseDisplay(x);
    std::error_code ec;
    // The error_code form does not throw, so a failed clean-up does not fail the test.
    std::filesystem::remove_all(runtime, ec);
}

}  // namespace
