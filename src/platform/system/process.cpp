/*
 * Finds a program's file, starts it with posix_spawn and tracks it until it has ended. Both kinds
 * of start go through startProcess, which collects finished children, resolves the program, the
 * working directory and the output file, and only then spawns. platformReapChildren takes ended
 * programs off the running list and records how the watched ones ended; the end and group queries
 * read those records. The lists are unlocked file-level state, so the calls must stay on one
 * thread, and an end becomes visible only after a collection.
 */
#include "platform/system/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <set>

#include "platform/system/files.h"
#include "platform/system/text.h"

using platform::sysdetail::withTrailingSlash;

extern char** environ;

namespace {

std::string programDirectoryOverride;
// Started programs not yet collected.
std::vector<pid_t> children;
// The watched programs: their ends once collected, and those that lead a
// process group of their own (kept while the group may have members).
std::set<pid_t> watched;
std::map<pid_t, PlatformProcessEnd> ends;
std::set<pid_t> groups;

std::string executablePath() {
    std::string buf(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return {};
        // readlink cuts a long path silently and adds no NUL, so a full buffer may hold only part
        // of it. A path of exactly 256 characters is therefore read again with 512.
        if (static_cast<std::size_t>(n) < buf.size()) {
            buf.resize(static_cast<std::size_t>(n));
            return buf;
        }
        if (buf.size() > (1u << 16)) return {};
        buf.resize(buf.size() * 2);
    }
}

// NotExecutable is kept apart from Missing so that a failed search can report a bad program
// instead of an absent one.
enum class Probe { Runnable, NotExecutable, Missing };

Probe probe(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a link to a program counts. A folder bearing the program's
    // name is Missing and does not stop the search.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Probe::Missing;
    return ::access(path.c_str(), X_OK) == 0 ? Probe::Runnable : Probe::NotExecutable;
}

// The names a program may have on disk: as written, and without ".exe".
std::vector<std::string> nameVariants(const std::string& name) {
    std::vector<std::string> v{name};
    // The length test keeps a bare ".exe" from yielding an empty name. "Tool.EXE" gives "Tool.EXE"
    // first, then "Tool".
    if (name.size() > 4 && platform::sysdetail::equalsIgnoringCase(std::string_view(name).substr(name.size() - 4), ".exe"))
        v.push_back(name.substr(0, name.size() - 4));
    return v;
}

// The new process may change directory before it runs the program, and a relative path would then
// be looked up from there. When the current directory cannot be read, the path comes back
// unchanged.
std::string absolute(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd)) return path;
    return withTrailingSlash(cwd) + path;
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Takes an error number from errno or straight from the posix_spawn family, which returns its
// errors instead of setting errno.
DWORD codeForErrno(int err) {
    switch (err) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case ETXTBSY: return ERROR_ACCESS_DENIED;
    case ENOMEM:
    case EAGAIN:
    case E2BIG: return ERROR_NOT_ENOUGH_MEMORY;
    case ENOEXEC: return ERROR_BAD_FORMAT;
    default: return ERROR_GEN_FAILURE;
    }
}

// Releases the spawn attributes and file actions on every path out.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    // Each flag is set only after its init call succeeded, because destroying an object that was
    // never initialised is undefined.
    bool haveActions = false;
    bool haveAttr = false;
    ~SpawnSetup() {
        if (haveActions) posix_spawn_file_actions_destroy(&actions);
        if (haveAttr) posix_spawnattr_destroy(&attr);
    }
};

}  // namespace

std::string platformProgramDirectory() {
    if (!programDirectoryOverride.empty()) return withTrailingSlash(programDirectoryOverride);
    const std::string exe = executablePath();
    const std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

void platformSetProgramDirectory(const char* dir) {
    programDirectoryOverride = dir ? platformNormalizePath(dir) : std::string();
}

DWORD GetModuleFileNameA(HMODULE, LPSTR buffer, DWORD size) {
    const std::string path = executablePath();
    if (path.empty() || !buffer || size == 0) return 0;
    // A path as long as the buffer counts as cut, since the NUL needs a place: "/a/bcd" with size
    // 5 leaves "/a/b" and returns 5.
    if (path.size() < size) {
        std::memcpy(buffer, path.c_str(), path.size() + 1);
        return static_cast<DWORD>(path.size());
    }
    std::memcpy(buffer, path.data(), size - 1);
    buffer[size - 1] = '\0';
    return size;
}

std::string platformFindProgram(const std::string& name, DWORD* code) {
    DWORD dummy;
    DWORD& result = code ? *code : dummy;
    // This preset is not cleared on success, so the returned path, not the code, tells whether a
    // program was found.
    result = ERROR_FILE_NOT_FOUND;
    if (name.empty()) return {};
    // Remembered across all candidates: a file without execute permission does not end the search,
    // but decides the code if nothing runnable turns up.
    bool notExecutable = false;
    auto runnable = [&](const std::string& path) {
        const Probe p = probe(path);
        if (p == Probe::NotExecutable) notExecutable = true;
        return p == Probe::Runnable;
    };

    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) {
        // A path names one place: as written, with '\' read as '/', and
        // with its letter case as found on disk.
        const std::string normal = platformNormalizePath(name);
        // The name as written goes first because a backslash is an ordinary character in a file
        // name here; only then is it read as a separator.
        for (const std::string& form : {name, normal}) {
            for (const std::string& v : nameVariants(form)) {
                if (runnable(v)) return absolute(v);
                const std::string found = platformFindFileCaseInsensitive(v);
                if (!found.empty() && runnable(found)) return absolute(found);
            }
        }
        // Keeps the trailing slash, so "bin/tool" gives "bin/" and "/tool" gives "/". A missing
        // folder is reported as 3, a missing file in an existing folder as 2.
        const std::string folder = normal.substr(0, normal.rfind('/') + 1);
        if (notExecutable)
            result = ERROR_BAD_FORMAT;
        else if (!folder.empty() && platformFindFileCaseInsensitive(folder).empty())
            result = ERROR_PATH_NOT_FOUND;
        return {};
    }

    const std::string programDir = platformProgramDirectory();
    // The program directory is searched without regard to letter case; the PATH search below takes
    // exact names only.
    for (const std::string& v : nameVariants(name)) {
        if (runnable(programDir + v)) return absolute(programDir + v);
        const std::string found = platformFindFileCaseInsensitive(programDir + v);
        if (!found.empty() && runnable(found)) return absolute(found);
    }
    // The usual search; an empty PATH entry (the current directory) is not
    // searched, so a file dropped into a project folder cannot stand in for a
    // program.
    const char* pathVar = std::getenv("PATH");
    const std::string path = pathVar ? pathVar : "";
    std::size_t pos = 0;
    // The last entry ends at path.size() and moves pos one past it, which stops the loop:
    // "/usr/bin:/bin" has 13 characters and leaves pos at 14.
    while (pos <= path.size()) {
        std::size_t end = path.find(':', pos);
        if (end == std::string::npos) end = path.size();
        const std::string dir = path.substr(pos, end - pos);
        pos = end + 1;
        if (dir.empty()) continue;
        // Both spellings are tried in one directory before the next, so the order of PATH
        // outweighs the ".exe" ending.
        for (const std::string& v : nameVariants(name))
            if (runnable(withTrailingSlash(dir) + v)) return absolute(withTrailingSlash(dir) + v);
    }
    if (notExecutable) result = ERROR_BAD_FORMAT;
    return {};
}

std::vector<std::string> platformSplitCommandLine(const char* commandLine) {
    std::vector<std::string> words;
    if (!commandLine) return words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (const char* p = commandLine; *p; ++p) {
        const char c = *p;
        if (c == '"') {
            // Quotes may open or close inside a word: "my file".txt becomes the one word my
            // file.txt. Setting inWord even when nothing follows is what lets an empty pair of
            // quotes count as a word.
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord) words.push_back(std::move(word));
            // A moved-from string has no specified content, so it is emptied before the next word.
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // Ends the last word, which has no blank after it; an unclosed quote simply runs to the end of
    // the line.
    if (inWord) words.push_back(std::move(word));
    return words;
}

void platformReapChildren() {
    // Runs from the back because erasing shifts only the later entries, which have already been
    // visited.
    for (std::size_t i = children.size(); i-- > 0;) {
        int status = 0;
        // Asks for each child by its own id; waiting for -1 would also collect children that other
        // code is waiting for. With WNOHANG the result is 0 while the child runs, and its entry
        // stays.
        const pid_t r = ::waitpid(children[i], &status, WNOHANG);
        // ECHILD: someone else's wait collected it already.
        if (r == children[i] || (r < 0 && errno == ECHILD)) {
            if (watched.count(children[i])) {
                PlatformProcessEnd end;
                if (r == children[i] && WIFSIGNALED(status)) {
                    end.signalled = true;
                    end.status = WTERMSIG(status);
                } else if (r == children[i]) {
                    // Without WUNTRACED or WCONTINUED, waitpid reports only children that have
                    // ended, so one not killed by a signal has exited and has an exit status.
                    end.status = WEXITSTATUS(status);
                } else {
                    // Collected by another wait: its end cannot be known.
                    end.status = -1;
                }
                ends[children[i]] = end;
            }
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

std::size_t platformChildCount() { return children.size(); }

namespace {

// An open descriptor closed on every path out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

DWORD startProcess(const std::vector<std::string>& argv, const std::string& workingDir,
                   const PlatformProcessSetup* how, pid_t* started) {
    platformReapChildren();
    if (argv.empty() || argv[0].empty()) return ERROR_FILE_NOT_FOUND;
    DWORD code = 0;
    const std::string program = platformFindProgram(argv[0], &code);
    if (program.empty()) return code;

    std::string dir;
    // Checked before the spawn so that a bad working directory gets its own code instead of
    // whatever error the spawn would return.
    if (!workingDir.empty()) {
        dir = platformFindFileCaseInsensitive(workingDir);
        if (dir.empty() || !isDirectory(dir)) return ERROR_PATH_NOT_FOUND;
    }

    // The output file is made here, not in the new process, so that a
    // file that cannot be made is reported as such before anything runs. A
    // symbolic link in its place is refused: in a shared folder such as the
    // temporary one it could point the truncation at someone else's file.
    Descriptor output;
    if (how && !how->outputPath.empty()) {
        output.fd = ::open(how->outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW,
                           0644);
        // The open creates the file, so ENOENT points to a missing folder and becomes 3, where
        // codeForErrno would say 2. A refused symbolic link gives ELOOP, which also becomes 3.
        if (output.fd < 0) return errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : codeForErrno(errno);
    }

    SpawnSetup setup;
    if (posix_spawn_file_actions_init(&setup.actions) != 0) return ERROR_NOT_ENOUGH_MEMORY;
    setup.haveActions = true;
    if (posix_spawnattr_init(&setup.attr) != 0) return ERROR_NOT_ENOUGH_MEMORY;
    setup.haveAttr = true;

    // Holds the first error of the steps below; each later step is skipped once it is non-zero,
    // and a single test afterwards reports it.
    int rc = 0;
    if (how && !how->inputPath.empty())
        rc = posix_spawn_file_actions_addopen(&setup.actions, 0, how->inputPath.c_str(), O_RDONLY, 0);
    // The copies on 1 and 2 do not inherit close-on-exec. They must be made before the descriptors
    // from 3 up are closed, as output.fd is normally one of those.
    if (rc == 0 && output.fd >= 0) rc = posix_spawn_file_actions_adddup2(&setup.actions, output.fd, 1);
    if (rc == 0 && output.fd >= 0) rc = posix_spawn_file_actions_adddup2(&setup.actions, output.fd, 2);
    // Only standard input, output and error pass to the program, whatever
    // this process has open without close-on-exec.
    if (rc == 0) rc = posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
    // File actions run in the order they were added. With the directory changed last, a relative
    // inputPath is still resolved from this process's current directory, as outputPath was.
    if (rc == 0 && !dir.empty()) rc = posix_spawn_file_actions_addchdir_np(&setup.actions, dir.c_str());
    // Signals blocked or ignored here must not stay so in the program.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // The handling of SIGKILL and SIGSTOP cannot be changed, so they are left out of the set to be
    // reset.
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (how && how->ownGroup) {
        flags |= POSIX_SPAWN_SETPGROUP;
        // Group 0 means a new group numbered with the child's own process id, which is why the
        // group calls can use that id as the group's number.
        if (rc == 0) rc = posix_spawnattr_setpgroup(&setup.attr, 0);
    }
    if (rc == 0) rc = posix_spawnattr_setsigmask(&setup.attr, &none);
    if (rc == 0) rc = posix_spawnattr_setsigdefault(&setup.attr, &all);
    if (rc == 0) rc = posix_spawnattr_setflags(&setup.attr, flags);
    if (rc != 0) return codeForErrno(rc);

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers refer to argv's own strings, which must outlive the spawn. The program sees
    // argv[0] as the caller wrote it, not the path that was found.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    rc = posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attr, args.data(), environ);
    if (rc != 0) return codeForErrno(rc);
    // Recorded as soon as the child exists; a child not on this list would never be collected
    // here.
    children.push_back(pid);
    if (started) *started = pid;
    return 0;
}

}  // namespace

DWORD platformStartProcess(const std::vector<std::string>& argv, const std::string& workingDir) {
    return startProcess(argv, workingDir, nullptr, nullptr);
}

DWORD platformStartWatchedProcess(const std::vector<std::string>& argv, const std::string& workingDir,
                                  const PlatformProcessSetup& setup, long long* pid) {
    pid_t started = 0;
    const DWORD code = startProcess(argv, workingDir, &setup, &started);
    if (code != 0) return code;
    // Nothing collects between the spawn and this line, so even a program that ends at once is
    // marked as watched before its status is read.
    watched.insert(started);
    if (setup.ownGroup) groups.insert(started);
    if (pid) *pid = started;
    return 0;
}

bool platformProcessEnd(long long pid, PlatformProcessEnd* end) {
    const auto it = ends.find(static_cast<pid_t>(pid));
    if (it == ends.end()) return false;
    if (end) *end = it->second;
    return true;
}

bool platformProcessGroupAlive(long long pid) {
    const pid_t group = static_cast<pid_t>(pid);
    if (!groups.count(group)) return false;
    // Signal 0 sends nothing and only tests for members; EPERM means that some exist but may not
    // be signalled.
    if (::kill(-group, 0) == 0 || errno == EPERM) return true;
    // Gone for good once its leader is collected: the number may be given
    // to an unrelated group later.
    if (ends.count(group)) groups.erase(group);
    return false;
}

bool platformSignalProcessGroup(long long pid, int signal) {
    // Only groups started here get past this test. Negated, an id of 1 would address every process
    // this one may signal, and 0 its own group.
    if (!platformProcessGroupAlive(pid)) return false;
    return ::kill(-static_cast<pid_t>(pid), signal) == 0;
}

DWORD platformStartCommandLine(const char* commandLine, const char* workingDir) {
    const std::vector<std::string> argv = platformSplitCommandLine(commandLine);
    // A null command line, or one of blanks alone, also gives no words.
    if (argv.empty()) return ERROR_FILE_NOT_FOUND;
    return platformStartProcess(argv, workingDir ? std::string(workingDir) : std::string());
}

namespace {

long long availableMemoryLimit = -1;

}  // namespace

long long platformAvailableMemory() {
    // Zero is a valid limit, meaning no memory left, so only a negative value stands for no limit.
    if (availableMemoryLimit >= 0) return availableMemoryLimit;
    std::FILE* info = std::fopen("/proc/meminfo", "r");
    if (!info) return -1;
    long long kib = -1;
    char line[256];
    while (std::fgets(line, sizeof line, info))
        if (std::sscanf(line, "MemAvailable: %lld kB", &kib) == 1) break;
    std::fclose(info);
    // The kB of this file are units of 1024 bytes: 2000 becomes 2048000. If no line matched, kib
    // is still -1 and the amount is unknown.
    return kib < 0 ? -1 : kib * 1024;
}

void platformLimitAvailableMemory(long long bytes) { availableMemoryLimit = bytes; }
