// A private Xvfb server for the tests of the X11 backend, and the small
// process helpers they share: finding a program on the PATH, reading a
// child's report lines with a deadline, ending a child, pasting the X
// clipboard with xclip, and starting a forked child on the display.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/backend.h"

extern char** environ;

namespace xvfbtest {

using Clock = std::chrono::steady_clock;

inline std::string findProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::stringstream ss(dirs);
    std::string dir;
    while (std::getline(ss, dir, ':')) {
        if (dir.empty()) continue;
        const std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Reads lines from a pipe with a deadline.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}
    // False when the deadline passed or the writer went away.
    bool next(std::string& line, Clock::time_point deadline) {
        for (;;) {
            if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
                line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left < 0) return false;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) return false;
            char chunk[512];
            const ssize_t n = read(fd_, chunk, sizeof chunk);
            if (n <= 0) return false;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

private:
    int fd_;
    std::string buffer_;
};

// Ends a child process and reaps it: asked to stop first when `gently`
// (for up to 2 s), killed otherwise or after that.
inline void endProcess(pid_t pid, bool gently) {
    if (pid <= 0) return;
    int status = 0;
    if (gently) {
        kill(pid, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid, &status, WNOHANG) != 0) return;
            usleep(20000);
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}

// A private X server for this test, on a display number it picks itself.
class Xvfb {
public:
    ~Xvfb() { endProcess(pid_, true); }

    bool start(const std::string& program, std::string& why, const std::string& screen = "1280x1024x24") {
        int fds[2];
        if (pipe(fds) != 0) return why = "pipe failed", false;
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        const std::string fdText = std::to_string(fds[1]);
        // -terminate: should this process die before it can stop the
        // server, the server ends with its last client instead of lingering.
        std::vector<std::string> args = {program, "-displayfd", fdText, "-screen", "0", screen,
                                         "-nolisten", "tcp", "-terminate"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The server's start-up chatter (keymap warnings) is not test output.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            pid_ = -1;
            return why = "Xvfb could not be started", false;
        }
        // The server writes its display number once it accepts connections.
        LineReader reader(fds[0]);
        std::string number;
        const bool got = reader.next(number, Clock::now() + std::chrono::seconds(10));
        close(fds[0]);
        if (!got || number.empty()) return why = "Xvfb did not come up within 10 s", false;
        display_ = ":" + number;
        return true;
    }

    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// What `xclip -selection clipboard -t target -o` prints on the display;
// false when it fails or takes longer than 15 s.
inline bool pasteWithXclip(const std::string& xclip, const std::string& display, const std::string& target,
                           std::string& out) {
    out.clear();
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::vector<std::string> args = {xclip, "-selection", "clipboard", "-t", target, "-o"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string displayVar = "DISPLAY=" + display;
    char* envp[] = {displayVar.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, xclip.c_str(), &actions, nullptr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    bool open = true;
    while (open && Clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        char chunk[65536];
        const ssize_t n = read(fds[0], chunk, sizeof chunk);
        if (n <= 0)
            open = false;
        else
            out.append(chunk, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (open) {
        xvfbtest::endProcess(pid, false);
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// ---- In the forked child that runs the program under test ----

inline int& reportFd() {
    static int fd = -1;
    return fd;
}

// One line to the test, through the pipe given to startOnDisplay.
inline void report(const std::string& line) {
    const std::string text = line + "\n";
    if (write(reportFd(), text.data(), text.size()) < 0) _exit(5);
}

// Starts the platform on the X display, as the program starts it, reporting
// to fd; a child that gets another backend says so and ends with status 4.
// The child is a copy of a test process whose earlier tests may have set
// the headless backend: the display is chosen afresh.
inline void startOnDisplay(const std::string& display, int fd) {
    reportFd() = fd;
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("ZUV_DISPLAY");
    if (!platform::platformStartDisplay("zuv-test") || std::strcmp(platform::backend().name(), "x11") != 0) {
        report(std::string("BACKEND ") + platform::backend().name());
        _exit(4);
    }
}

}  // namespace xvfbtest
