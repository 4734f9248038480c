#include "support/tool_run.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <set>

#include <gtest/gtest.h>

extern char** environ;

namespace zuvtest {

namespace {

// Both ends of a pipe, closed on destruction.
struct Pipe {
    int fd[2] = {-1, -1};
    bool open() { return ::pipe2(fd, O_CLOEXEC) == 0; }
    void close(int i) {
        if (fd[i] >= 0) ::close(fd[i]);
        fd[i] = -1;
    }
    ~Pipe() {
        close(0);
        close(1);
    }
};

}  // namespace

ToolRun runToolArgv(const std::vector<std::string>& argv, const std::string& directory, const std::string& input) {
    ToolRun run;
    if (argv.empty()) return run;
    Pipe in, out, err;
    if (!in.open() || !out.open() || !err.open()) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.fd[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err.fd[1], 2);
    if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    in.close(0);
    out.close(1);
    err.close(1);
    if (failed) return run;
    run.started = true;

    // Feeds the input while reading both outputs, so that no pipe fills:
    // the input is written only as far as the pipe takes it at once.
    std::size_t written = 0;
    if (input.empty()) in.close(1);
    else ::fcntl(in.fd[1], F_SETFL, ::fcntl(in.fd[1], F_GETFL) | O_NONBLOCK);
    // A program that stops reading early must not end the test program.
    const auto previousHandler = std::signal(SIGPIPE, SIG_IGN);
    while (out.fd[0] >= 0 || err.fd[0] >= 0) {
        pollfd fds[3];
        int n = 0;
        if (out.fd[0] >= 0) fds[n++] = {out.fd[0], POLLIN, 0};
        if (err.fd[0] >= 0) fds[n++] = {err.fd[0], POLLIN, 0};
        if (in.fd[1] >= 0) fds[n++] = {in.fd[1], POLLOUT, 0};
        if (::poll(fds, n, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < n; ++i) {
            if (!fds[i].revents) continue;
            if (fds[i].fd == in.fd[1]) {
                const ssize_t k = ::write(in.fd[1], input.data() + written, input.size() - written);
                if (k > 0) written += static_cast<std::size_t>(k);
                const bool full = k < 0 && (errno == EAGAIN || errno == EINTR);
                if ((k < 0 && !full) || written == input.size()) in.close(1);
                continue;
            }
            char buffer[65536];
            const ssize_t k = ::read(fds[i].fd, buffer, sizeof buffer);
            const bool isOut = fds[i].fd == out.fd[0];
            if (k <= 0) {
                (isOut ? out : err).close(0);
                continue;
            }
            (isOut ? run.output : run.errors).append(buffer, static_cast<std::size_t>(k));
        }
    }
    in.close(1);
    std::signal(SIGPIPE, previousHandler);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool requireTool(const std::string& path, const std::string& package) {
    if (::access(path.c_str(), X_OK) == 0) return true;
    ADD_FAILURE() << path << " is missing: install the Debian package " << package;
    return false;
}

bool requirePythonModule(const std::string& module, const std::string& package) {
    if (!requireTool(kPython, "python3")) return false;
    // A module that imported once stays importable for the rest of the
    // process; asking again would start Python again, and importing vtk or
    // ezdxf costs most of a second of processor time. A module that did not
    // import is asked for again at every call, so each test needing it fails.
    static std::set<std::string> imported;
    if (imported.count(module)) return true;
    const ToolRun run = runToolArgv({kPython, "-c", "import " + module}, "");
    if (run.started && run.status == 0) {
        imported.insert(module);
        return true;
    }
    ADD_FAILURE() << "Python cannot import " << module << ": install the Debian package " << package;
    return false;
}

}  // namespace zuvtest
