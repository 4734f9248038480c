/*
 * Starts model programs as child processes, follows their logs, cancels them and tells which
 * result files a run has written. A started run is appended to gnModelRuns and addressed by its
 * index; nothing here removes one. State moves on only in gnPollModelRuns, which has to be called
 * repeatedly: it reads new log text, collects ended processes and sends the SIGKILL that follows a
 * cancel's SIGTERM. Result names come from the model's own input files, read when asked for. The
 * run list has no lock, so all calls belong on one thread.
 */
#include "work/models/runs/model_runs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/system/files.h"
#include "platform/system/process.h"
#include "platform/system/profile.h"
#include "work/models/modflow/files/super_file.h"

std::string gnModelProgramPaths[gmpCount];
// Appending may move the runs in memory, so a reference to one must not be kept across
// gnStartModelRun; its index stays good.
std::vector<GnModelRun> gnModelRuns;

namespace {

// Indexed by program number, as gnModelProgramPaths is, so the rows must keep the order of the
// program codes.
const GnModelProgramNames kNames[gmpCount] = {
    {"MODFLOW", "MODFLOW", "modflow"}, {"MODPATH", "MODPATH", "modpath"},    {"MT3D", "MT3D", "mt3d"},
    {"RT3D", "RT3D", "rt3d"},          {"FEMWATER", "FEMWATER", "femwater"}, {"SEEP 2D", "SEEP2D", "seep2d"},
};

// Keeps the trailing slash, so folder + name is a path again: "/a/b.mfs" gives "/a/", and a bare
// name gives an empty string, meaning the current directory.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Creating a file in a directory takes search permission as well as write permission, hence both
// bits.
bool writableFolder(const std::string& folder) {
    return ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

// The words of a card line: blank-separated, a double-quoted word keeps
// its blanks (the quotes dropped).
std::vector<std::string> cardWords(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' || line[i] == '\n')) ++i;
        if (i >= line.size()) break;
        std::string word;
        // Only a quote at the start of a word opens a quoted one; later in a word it is an
        // ordinary character. HEAD "my run.hed" gives two words, a pair of quotes with nothing
        // between gives an empty word, and an unclosed quote takes the rest of the line.
        if (line[i] == '"') {
            const std::size_t end = line.find('"', i + 1);
            word = line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? line.size() : end + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n')
                word.push_back(line[i++]);
        }
        words.push_back(word);
    }
    return words;
}

// A name read from a model's file, as the program reads it: from the root
// when it starts there, else from its working directory (the super file's
// folder); backslashes are separators.
std::string resolveInRunFolder(const GnModelRun& run, const std::string& name) {
    const std::string normal = platformNormalizePath(name);
    if (!normal.empty() && normal[0] == '/') return normal;
    return folderOf(run.superFile) + normal;
}

// A directory or other non-regular file counts as not existing, with time 0.
std::int64_t modificationTime(const std::string& path, bool* exists) {
    struct stat st;
    *exists = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    return *exists ? static_cast<std::int64_t>(st.st_mtime) : 0;
}

// The file is listed even when it does not exist; written is then false, as it is for a file left
// from before the run's start.
void addResult(const GnModelRun& run, std::vector<GnResultFile>& out, const std::string& kind, const std::string& path) {
    GnResultFile f;
    f.kind = kind;
    f.path = path;
    bool exists = false;
    const std::int64_t t = modificationTime(path, &exists);
    // File times have whole seconds here: a file of the start's second
    // counts as written by the run.
    f.written = exists && t >= run.startedWallClock;
    out.push_back(f);
}

void modflowResults(const GnModelRun& run, std::vector<GnResultFile>& out) {
    std::ifstream in(run.superFile, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // The lookup works on a copy, and the words are split from what it leaves there, so w[1]
        // counts within that remainder and not within the original line.
        std::string rest = line;
        const int card = mfiLookupSuperCard(rest);
        const char* kind = card == mscHEAD ? "HEAD" : card == mscDRAW ? "DRAW" : card == mscCCF ? "CCF" : nullptr;
        if (!kind) continue;
        const std::vector<std::string> w = cardWords(rest);
        if (w.size() < 2) continue;
        addResult(run, out, kind, mfiResolvePackagePath(run.superFile, w[1]));
    }
}

// The name file is the response file's first answer; its endpoint,
// pathline and time-series lines name the results.
void modpathResults(const GnModelRun& run, std::vector<GnResultFile>& out) {
    std::ifstream in(run.superFile, std::ios::binary);
    std::string line, nameFile;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '@' || line[0] == '*') continue;
        const std::vector<std::string> w = cardWords(line);
        if (!w.empty()) nameFile = w[0];
        // Only the first line that is neither empty nor a comment is looked at. If it holds just
        // blanks, nameFile stays empty and no results are listed.
        break;
    }
    if (nameFile.empty()) return;
    std::ifstream names(resolveInRunFolder(run, nameFile), std::ios::binary);
    while (std::getline(names, line)) {
        const std::vector<std::string> w = cardWords(line);
        if (w.size() < 3) continue;
        std::string kind;
        // Upper-casing lets "Endpoint" match as well; the result carries the upper-case kind. The
        // file name is the third word, so shorter lines are skipped.
        for (char c : w[0]) kind.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c));
        if (kind == "ENDPOINT" || kind == "PATHLINE" || kind == "TIME-SERIES" || kind == "TIMESERIES")
            addResult(run, out, kind, resolveInRunFolder(run, w[2]));
    }
}

void femwaterResults(const GnModelRun& run, std::vector<GnResultFile>& out) {
    std::ifstream in(run.superFile, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> w = cardWords(line);
        if (w.size() < 2) continue;
        // These cards are compared exactly, so a lower-case card is not recognised.
        if (w[0] == "PSOL" || w[0] == "MSOL" || w[0] == "VSOL" || w[0] == "CSOL")
            addResult(run, out, w[0], resolveInRunFolder(run, w[1]));
    }
}

// Takes up whatever was appended since logOffset. The file is opened anew at each call, and a log
// that cannot be opened just leaves the run as it was.
void readNewLog(GnModelRun& run) {
    const int fd = ::open(run.logPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
    // A log cut shorter (rewritten by someone) is read again from its start.
    if (::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) < run.logOffset) {
        run.logOffset = 0;
        run.partialLine.clear();
    }
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(run.logOffset));
        if (n <= 0) break;
        run.logOffset += static_cast<std::uint64_t>(n);
        for (ssize_t i = 0; i < n; ++i) {
            const char c = buffer[static_cast<std::size_t>(i)];
            if (c == '\n') {
                // partialLine lives in the run, so a line may arrive in pieces: "ab" at one poll
                // and "c" with a newline at the next give "abc". lineCount goes on counting after
                // old lines have been dropped from the front.
                if (!run.partialLine.empty() && run.partialLine.back() == '\r') run.partialLine.pop_back();
                run.lines.push_back(std::move(run.partialLine));
                run.partialLine.clear();
                ++run.lineCount;
                if (run.lines.size() > kGnRunLogLines) run.lines.pop_front();
            } else if (run.partialLine.size() < 4096) {
                // One endless line must not take all memory.
                run.partialLine.push_back(c);
            }
        }
    }
    ::close(fd);
}

// Minutes are not carried into hours: 125 seconds give "2:05" and 3725 give "62:05".
std::string minutesAndSeconds(std::chrono::steady_clock::duration d) {
    const long long s = std::chrono::duration_cast<std::chrono::seconds>(d).count();
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    return text;
}

}  // namespace

// A number out of range gives the first entry, so the returned reference is valid for any
// argument.
const GnModelProgramNames& gnModelProgramNames(int program) {
    return kNames[program >= 0 && program < gmpCount ? program : 0];
}

void gnReadModelProgramSettings(const char* file) {
    for (int p = 0; p < gmpCount; ++p) {
        // Paths may be long: the buffer grows until the value fits.
        std::vector<char> buffer(1024);
        for (;;) {
            const DWORD n = GetPrivateProfileStringA(kGnModelProgramsSection, kNames[p].key, "", buffer.data(),
                                                     static_cast<DWORD>(buffer.size()), file);
            // A value that was cut returns the buffer size less one. With 1024 bytes a result of
            // 1023 may be cut, so the read is repeated with 4096; a shorter result is complete.
            // Once the buffer has passed 1 MB the result is taken as it is, which ends the loop.
            if (n + 1 < buffer.size() || buffer.size() > (1u << 20)) {
                gnModelProgramPaths[p].assign(buffer.data(), n);
                break;
            }
            buffer.resize(buffer.size() * 4);
        }
    }
}

void gnWriteModelProgramSettings(const char* file) {
    for (int p = 0; p < gmpCount; ++p)
        WritePrivateProfileStringA(kGnModelProgramsSection, kNames[p].key, gnModelProgramPaths[p].c_str(), file);
}

std::string gnChosenModelProgram(int program) {
    std::string chosen = gnModelProgramPaths[program >= 0 && program < gmpCount ? program : 0];
    // A relative name (a settings file edited by hand) is taken from the
    // current directory, and started by that path, never looked up.
    if (!chosen.empty() && chosen[0] != '/') {
        std::vector<char> cwd(4096);
        if (::getcwd(cwd.data(), cwd.size())) chosen = std::string(cwd.data()) + "/" + chosen;
    }
    return chosen;
}

// Empty when there is no usable program; code then receives the reason, and 0 otherwise. Only an
// empty setting leads to the search by program name.
std::string gnModelProgramPath(int program, std::uint32_t* code) {
    DWORD why = 0;
    const std::string chosen = gnChosenModelProgram(program);
    std::string found;
    if (!chosen.empty()) {
        // A chosen program is that file and no other: no lookup on PATH.
        struct stat st;
        // The regular-file test is needed because a directory can pass the X_OK test too.
        if (::stat(chosen.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            why = ERROR_FILE_NOT_FOUND;
        else if (::access(chosen.c_str(), X_OK) != 0)
            why = ERROR_ACCESS_DENIED;
        else
            found = chosen;
    } else {
        found = platformFindProgram(gnModelProgramNames(program).program, &why);
    }
    if (code) *code = found.empty() ? why : 0;
    return found;
}

std::string gnRunLogPath(const std::string& superFile, int program) {
    std::string base = nameOf(superFile);
    const std::size_t dot = base.rfind('.');
    // Only the last extension goes: "site.v2.mfs" keeps "site.v2". A leading dot is not taken for
    // an extension, so ".mfs" stays whole and the base is never empty because of it.
    if (dot != std::string::npos && dot > 0) base.erase(dot);
    const std::string name = base + "." + gnModelProgramNames(program).program + ".log";
    const std::string folder = folderOf(superFile);
    if (writableFolder(folder)) return folder + name;
    // Joined without a separator, so the temporary directory must come with its trailing slash.
    return platformTempDirectory() + name;
}

int gnStartModelRun(int program, const std::string& programPath, const std::string& superFile, std::uint32_t* code) {
    GnModelRun run;
    run.program = program;
    run.programPath = programPath;
    run.superFile = superFile;
    run.logPath = gnRunLogPath(superFile, program);
    // Two clocks: the steady one measures running time and is untouched by clock changes, the wall
    // clock is compared with file times. Both are taken before the start, so a file the program
    // writes at once is not older than its run.
    run.started = std::chrono::steady_clock::now();
    run.startedWallClock = static_cast<std::int64_t>(::time(nullptr));
    PlatformProcessSetup setup;
    // A program that asks for input gets end of file and does not wait for an answer nobody can
    // type.
    setup.inputPath = "/dev/null";
    setup.outputPath = run.logPath;
    // The cancel signals go to a whole process group; with its own group the run and what it
    // starts are reached, and this program is not.
    setup.ownGroup = true;
    std::string folder = folderOf(superFile);
    // The trailing slash is dropped except for the root directory, where it is the whole path.
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const DWORD result = platformStartWatchedProcess({programPath, superFile}, folder, setup, &run.pid);
    if (code) *code = result;
    if (result != 0) return -1;
    // Only a run that really started enters the list; a failed start returns -1 and leaves its
    // reason in code.
    gnModelRuns.push_back(std::move(run));
    return static_cast<int>(gnModelRuns.size()) - 1;
}

// Returns how many runs ended during this call. Each run is reported once, since an ended one
// leaves grsRunning and takes the short branch from then on.
int gnPollModelRuns() {
    platformReapChildren();
    int ended = 0;
    const auto now = std::chrono::steady_clock::now();
    for (GnModelRun& run : gnModelRuns) {
        if (run.state != grsRunning) {
            // What a cancelled run started may outlive it: SIGKILL still
            // reaches the group after the grace.
            if (run.cancelRequested && !run.killed && now - run.cancelAt >= std::chrono::milliseconds(kGnKillDelayMs)) {
                run.killed = true;
                platformSignalProcessGroup(run.pid, SIGKILL);
            }
            continue;
        }
        readNewLog(run);
        PlatformProcessEnd end;
        if (platformProcessEnd(run.pid, &end)) {
            // The program may have written between the read above and its end. Ended runs are not
            // read again, so without this second read the last lines would be lost.
            readNewLog(run);
            // A last line without a newline is still waiting here and is stored as a line of its
            // own.
            if (!run.partialLine.empty()) {
                run.lines.push_back(std::move(run.partialLine));
                run.partialLine.clear();
                ++run.lineCount;
                if (run.lines.size() > kGnRunLogLines) run.lines.pop_front();
            }
            run.ended = now;
            // An exit status or, for a run ended by a signal, the signal number; gnModelRunText
            // words it by state. After a cancel, exit status 0 still gives grsFinished, while
            // status 1 or a signal gives grsCancelled.
            run.status = end.status;
            // A run that had ended with status 0 when Cancel reached it
            // finished: it is labelled as it ended, its results readable.
            if (run.cancelRequested && (end.signalled || end.status != 0))
                run.state = grsCancelled;
            else if (end.signalled)
                run.state = grsSignalled;
            else
                run.state = end.status == 0 ? grsFinished : grsFailed;
            // Whatever the program started goes with it when cancelled.
            if (run.cancelRequested && platformProcessGroupAlive(run.pid) && !run.killed &&
                now - run.cancelAt >= std::chrono::milliseconds(kGnKillDelayMs)) {
                run.killed = true;
                platformSignalProcessGroup(run.pid, SIGKILL);
            }
            ++ended;
            continue;
        }
        // SIGKILL does not change the state: the run stays grsRunning until a later poll collects
        // its end. The killed flag keeps the signal from being sent at every poll.
        if (run.cancelRequested && !run.killed && now - run.cancelAt >= std::chrono::milliseconds(kGnKillDelayMs)) {
            run.killed = true;
            platformSignalProcessGroup(run.pid, SIGKILL);
        }
    }
    return ended;
}

// True only when this call sent the SIGTERM; false for a bad index, a run that has ended or one
// already being cancelled. The run still counts as running until a poll sees its end.
bool gnCancelModelRun(std::size_t index) {
    if (index >= gnModelRuns.size()) return false;
    // A run that ended while the user was asked is collected as it ended,
    // not labelled cancelled.
    gnPollModelRuns();
    GnModelRun& run = gnModelRuns[index];
    if (run.state != grsRunning || run.cancelRequested) return false;
    run.cancelRequested = true;
    run.cancelAt = std::chrono::steady_clock::now();
    platformSignalProcessGroup(run.pid, SIGTERM);
    return true;
}

// Blocks for up to the grace plus about a second. The count leaves out runs whose cancel was
// requested earlier. With a grace of 0 the waiting loop is skipped and SIGKILL follows at once.
int gnCancelAllModelRuns(std::chrono::milliseconds grace) {
    int cancelled = 0;
    for (std::size_t i = 0; i < gnModelRuns.size(); ++i)
        if (gnCancelModelRun(i)) ++cancelled;
    // A program may end while processes it started live on in its group, so the groups are watched
    // as well as the run states.
    const auto groupsLeft = [] {
        for (const GnModelRun& run : gnModelRuns)
            if (run.cancelRequested && !run.killed && platformProcessGroupAlive(run.pid)) return true;
        return false;
    };
    const auto until = std::chrono::steady_clock::now() + grace;
    while (std::chrono::steady_clock::now() < until) {
        gnPollModelRuns();
        if (!gnAnyModelRunRunning() && !groupsLeft()) return cancelled;
        ::usleep(10000);
    }
    // Nothing of a cancelled run may outlive the program: what did not end
    // at SIGTERM within the grace ends now.
    for (GnModelRun& run : gnModelRuns)
        if (run.cancelRequested && !run.killed && platformProcessGroupAlive(run.pid)) {
            run.killed = true;
            platformSignalProcessGroup(run.pid, SIGKILL);
        }
    // Killed runs still have to be collected to reach their final state. The wait is bounded,
    // because a process held in the kernel may not go at once.
    const auto reaped = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
    while (gnAnyModelRunRunning() && std::chrono::steady_clock::now() < reaped) {
        gnPollModelRuns();
        ::usleep(5000);
    }
    return cancelled;
}

bool gnAnyModelRunRunning() {
    for (const GnModelRun& run : gnModelRuns)
        if (run.state == grsRunning) return true;
    return false;
}

std::string gnModelRunText(const GnModelRun& run) {
    std::string text = std::string(gnModelProgramNames(run.program).shown) + "  " + nameOf(run.superFile) + "  ";
    switch (run.state) {
        case grsRunning:
            // A run being cancelled keeps its clock going, as its state is still grsRunning; ended
            // runs show their outcome without a time.
            text += run.cancelRequested ? "cancelling " : "running ";
            text += minutesAndSeconds(std::chrono::steady_clock::now() - run.started);
            break;
        case grsFinished: text += "finished, exit status 0"; break;
        case grsFailed: text += "failed, exit status " + std::to_string(run.status); break;
        case grsSignalled: text += "ended by signal " + std::to_string(run.status); break;
        default: text += "cancelled"; break;
    }
    return text;
}

// The input files are read at the time of the call, so a super file changed since the start gives
// the names it holds now. Programs without a case here give an empty list.
std::vector<GnResultFile> gnModelRunResultFiles(const GnModelRun& run) {
    std::vector<GnResultFile> out;
    switch (run.program) {
        case gmpModflow: modflowResults(run, out); break;
        case gmpModpath: modpathResults(run, out); break;
        case gmpFemwater: femwaterResults(run, out); break;
        default: break;
    }
    return out;
}
