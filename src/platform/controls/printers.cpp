/*
 * Finds the print queues by running lpstat and reading its text, and tells from the locale
 * variables whether Letter paper is usual. listPrinters gets the raw output from runForOutput,
 * hands it to parsePrintQueues, and puts the file printer in when no queue comes out. Its result
 * thus has at least one entry, with exactly one marked as default. Parsing is kept apart from
 * running, so it works on plain text and holds no state.
 */
#include "platform/controls/printers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "platform/system/process.h"

extern char** environ;

namespace platform::ctl {

namespace {

std::string_view trimLine(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Runs a program found on PATH with its arguments (never through a shell)
// and collects its standard output. Gives up, and ends the program, after a
// few seconds: a print system that does not answer must not hang the dialog.
bool runForOutput(const std::vector<std::string>& argv, std::string& out) {
    out.clear();
    const std::string program = platformFindProgram(argv[0]);
    if (program.empty()) return false;
    int fds[2];
    // O_CLOEXEC keeps the pipe's own ends out of the child; the dup2 action gives it the write end
    // as its standard output.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must let go of its write end, or read would never report the end of the output
    // once the child is done.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    bool timedOut = false;
    char buf[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int r = poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (r == 0) continue;
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Past 1 MiB the output is still read but dropped, so that the child does not block on a
        // full pipe.
        if (out.size() < (1u << 20)) out.append(buf, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    // The child is killed before the wait, which would otherwise last as long as a hung child
    // does.
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::vector<PrinterQueue> parsePrintQueues(std::string_view queues, std::string_view defaultLine) {
    std::vector<PrinterQueue> out;
    while (!queues.empty()) {
        const std::size_t nl = queues.find('\n');
        const std::string_view line = trimLine(queues.substr(0, nl));
        // A queue name is one word; anything else is a message, not a queue.
        if (!line.empty() && line.find_first_of(" \t") == std::string_view::npos) {
            bool known = false;
            for (const auto& q : out) known = known || q.name == line;
            if (!known) out.push_back(PrinterQueue{std::string(line), false, false});
        }
        if (nl == std::string_view::npos) break;
        queues.remove_prefix(nl + 1);
    }
    // Only what follows the first colon counts: "system default destination: office" gives office.
    // A line without a colon, or an empty one, gives no name, and the first queue becomes the
    // default.
    std::string_view def = trimLine(defaultLine.substr(0, defaultLine.find('\n')));
    const std::size_t colon = def.find(':');
    def = colon == std::string_view::npos ? std::string_view{} : trimLine(def.substr(colon + 1));
    bool marked = false;
    for (auto& q : out)
        if (!marked && !def.empty() && q.name == def) q.isDefault = marked = true;
    if (!marked && !out.empty()) out.front().isDefault = true;
    return out;
}

std::vector<PrinterQueue> listPrinters() {
    std::string queues, def;
    std::vector<PrinterQueue> out;
    if (runForOutput({"lpstat", "-e"}, queues)) {
        // A failure here is not fatal: with def left empty, parsePrintQueues marks the first
        // queue.
        runForOutput({"lpstat", "-d"}, def);
        out = parsePrintQueues(queues, def);
    }
    if (out.empty()) out.push_back(PrinterQueue{kFilePrinterName, true, true});
    return out;
}

bool localeUsesLetter() {
    // The first variable that is set and not empty decides alone. With LC_ALL as en_GB.UTF-8 and
    // LANG as en_US.UTF-8 the answer is false, since LANG is not looked at.
    const char* names[] = {"LC_ALL", "LC_PAPER", "LANG"};
    for (const char* n : names) {
        const char* v = std::getenv(n);
        if (!v || !*v) continue;
        const std::string_view s(v);
        for (const char* region : {"_US", "_CA", "_MX", "_CL", "_CO", "_VE", "_PH"})
            if (s.find(region) != std::string_view::npos) return true;
        return false;
    }
    return false;
}

}  // namespace platform::ctl
