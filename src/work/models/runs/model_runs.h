// The model programs and their runs: where each program is, how a run is
// started (an argument vector, never a command line), the runs since the
// program started with their state and the end of their output, and the
// result files a finished run's super file names.
//
// A run's program gets two arguments, its own path and the super file's;
// it works in the super file's folder, reads nothing (standard input is
// /dev/null) and writes its output and errors to a log beside the super
// file ("twri.mfs" gives "twri.modflow.log"; the temporary folder when that
// folder cannot be written). It leads a process group of its own, so that
// Cancel ends it with whatever it started. Nobody waits for it: its end is
// collected when the program idles, and gnPollModelRuns reads it.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// The programs a run can start.
enum GnModelProgram : int {
    gmpModflow = 0,
    gmpModpath,
    gmpMt3d,
    gmpRt3d,
    gmpFemwater,
    gmpSeep2d,
    gmpCount,
};

// The names of a program: as shown ("MODFLOW", "SEEP 2D"), its key in the
// "Model Programs" section, the name looked up when that key is empty, and
// the word of its log's name.
struct GnModelProgramNames {
    const char* shown;
    const char* key;
    const char* program;
};
const GnModelProgramNames& gnModelProgramNames(int program);

// The settings: the path chosen for each program (empty: looked up).
extern std::string gnModelProgramPaths[gmpCount];
inline constexpr const char* kGnModelProgramsSection = "Model Programs";
void gnReadModelProgramSettings(const char* file);
void gnWriteModelProgramSettings(const char* file);

// The program a run of the kind starts: the chosen path when set (empty
// when it is not a runnable program), else the program's name looked up in
// the program folder and on PATH. code (when not null) says why none was
// found, with the codes of platformStartProcess.
std::string gnModelProgramPath(int program, std::uint32_t* code = nullptr);
// The program chosen for the kind as a full path; empty when the kind's
// program is looked up.
std::string gnChosenModelProgram(int program);

// The log a run of the super file writes: beside it, its name's last
// extension replaced by ".<program>.log"; in the temporary folder when the
// super file's folder cannot be written.
std::string gnRunLogPath(const std::string& superFile, int program);

enum GnRunState : int {
    grsRunning = 0,
    grsFinished,   // ended with status 0
    grsFailed,     // ended with another status
    grsSignalled,  // ended by a signal
    grsCancelled,  // ended by Cancel Run (a signal or a status other than 0 after it)
};

struct GnModelRun {
    int program = 0;
    std::string programPath;
    std::string superFile;
    std::string logPath;
    long long pid = 0;
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point ended;
    // The super file's folder's clock at the start, to tell result files
    // the run wrote from older ones.
    std::int64_t startedWallClock = 0;
    int state = grsRunning;
    int status = 0;  // exit status or signal
    // Cancel Run: when SIGTERM went to the group (SIGKILL follows 5 s
    // later while anything of the group is left).
    bool cancelRequested = false;
    bool killed = false;
    std::chrono::steady_clock::time_point cancelAt;
    // The log: how far it was read, the last lines (at most 500) and the
    // piece of an unfinished last line.
    std::uint64_t logOffset = 0;
    std::deque<std::string> lines;
    std::string partialLine;
    std::uint64_t lineCount = 0;
};

// The runs since start-up, oldest first.
extern std::vector<GnModelRun> gnModelRuns;
inline constexpr std::size_t kGnRunLogLines = 500;
inline constexpr int kGnKillDelayMs = 5000;

// Starts the program on the super file and adds the run; the index of the
// run, or -1 with code set (the codes of platformStartProcess).
int gnStartModelRun(int program, const std::string& programPath, const std::string& superFile,
                    std::uint32_t* code);
// Collects ended runs, reads what the logs gained and sends SIGKILL where
// a cancelled run outlived its grace. The number of runs that ended in
// this call.
int gnPollModelRuns();
// Cancel Run: SIGTERM to the run's group. False when the run has ended
// (collected first, so that a run that ended meanwhile keeps its own end).
bool gnCancelModelRun(std::size_t index);
// Cancels every running run and waits up to the grace for them to end;
// the groups still alive then get SIGKILL. The number of runs cancelled.
int gnCancelAllModelRuns(std::chrono::milliseconds grace);
bool gnAnyModelRunRunning();
// The run's line in the list: "MODFLOW  twri.mfs  running 0:12",
// "... finished, exit status 0", "failed, exit status 2", "ended by
// signal 11" or "cancelled".
std::string gnModelRunText(const GnModelRun& run);

// A result file a super file names, and whether the run wrote it (its
// modification time is not before the run's start).
struct GnResultFile {
    std::string kind;  // "HEAD", "DRAW", "CCF", "ENDPOINT", "PSOL", ...
    std::string path;
    bool written = false;
};
// The result files the run's super file names (MODFLOW: HEAD, DRAW, CCF;
// MODPATH: the endpoint, pathline or time-series file its name file
// names; FEMWATER: PSOL, MSOL, VSOL, CSOL). Empty for the others.
std::vector<GnResultFile> gnModelRunResultFiles(const GnModelRun& run);
