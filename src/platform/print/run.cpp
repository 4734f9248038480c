/*
 * Runs one program directly from an argument vector and reports whether it started, ended by
 * itself and with what status. runProgram sets up the pipe and spawn settings, starts the child,
 * then hands over to collect for the output and to await for the exit. Both work against one
 * deadline, so reading and waiting share the time allowed. Descriptors and spawn objects are held
 * by small owners, which lets each early return release what was set up so far.
 */
#include "platform/print/run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/system/process.h"

extern char** environ;

namespace platform::print {

namespace {

using Clock = std::chrono::steady_clock;

// Checked before a chunk is appended, so the text can pass this by less than one 4096-byte read.
// Output beyond it is still read and dropped, or the child would block on a full pipe.
constexpr std::size_t kMaxOutput = 1u << 20;

struct Fd {
    int fd = -1;
    ~Fd() { reset(); }
    void reset() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// Each flag is set only after its init succeeded, as destroying an uninitialised object is
// undefined.
struct Spawn {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    bool haveActions = false, haveAttr = false;
    ~Spawn() {
        if (haveActions) posix_spawn_file_actions_destroy(&actions);
        if (haveAttr) posix_spawnattr_destroy(&attr);
    }
};

// Rounds down: with 0.9 ms left it gives 0, which callers take as time up.
int msLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Reads the pipe until the program closes it or time is up.
void collect(int fd, std::string& out, Clock::time_point deadline) {
    char buf[4096];
    for (;;) {
        const int left = msLeft(deadline);
        if (left == 0) return;
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, left);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        if (out.size() < kMaxOutput) out.append(buf, static_cast<std::size_t>(n));
    }
}

// Waits for pid until the deadline; kills it after that. True when it ended
// by itself, with its status.
bool await(pid_t pid, Clock::time_point deadline, int& status) {
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return true;
        if (r < 0 && errno != EINTR) return false;
        // Tested after waitpid, so a child that has already ended counts as finished even when
        // collect used up the time.
        if (msLeft(deadline) == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid, SIGKILL);
    // Reaps the killed child, which would otherwise stay a zombie.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return false;
}

}  // namespace

RunResult runProgram(const std::vector<std::string>& argv, std::string* out, int timeoutMs) {
    RunResult result;
    if (out) out->clear();
    if (argv.empty()) return result;
    const std::string program = platformFindProgram(argv[0]);
    if (program.empty()) return result;

    Fd readEnd, writeEnd;
    if (out) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return result;
        readEnd.fd = fds[0];
        writeEnd.fd = fds[1];
    }
    Spawn sp;
    if (posix_spawn_file_actions_init(&sp.actions) != 0) return result;
    sp.haveActions = true;
    if (posix_spawnattr_init(&sp.attr) != 0) return result;
    sp.haveAttr = true;
    int rc = posix_spawn_file_actions_addopen(&sp.actions, 0, "/dev/null", O_RDONLY, 0);
    if (rc == 0)
        rc = out ? posix_spawn_file_actions_adddup2(&sp.actions, writeEnd.fd, 1)
                 : posix_spawn_file_actions_addopen(&sp.actions, 1, "/dev/null", O_WRONLY, 0);
    // File actions run in the order added: closing from 3 up before the dup2 would lose the pipe's
    // write end.
    if (rc == 0) rc = posix_spawn_file_actions_addclosefrom_np(&sp.actions, 3);
    // The program starts with default signal handling whatever this process
    // blocks or ignores.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    if (rc == 0) rc = posix_spawnattr_setsigmask(&sp.attr, &none);
    if (rc == 0) rc = posix_spawnattr_setsigdefault(&sp.attr, &all);
    if (rc == 0) rc = posix_spawnattr_setflags(&sp.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (rc != 0) return result;

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &sp.actions, &sp.attr, args.data(), environ) != 0) return result;
    result.started = true;
    // While this process holds a write end, collect would never see end of file and would wait out
    // the deadline.
    writeEnd.reset();

    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    if (out) collect(readEnd.fd, *out, deadline);
    int status = 0;
    result.finished = await(pid, deadline, status);
    // A child ended by a signal counts as finished but keeps exitCode -1, so ok() is false.
    if (result.finished && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace platform::print
