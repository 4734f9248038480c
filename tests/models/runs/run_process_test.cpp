// Model runs started as processes: the argument vector and working
// directory exact for hostile paths, no shell anywhere, the log, exit
// statuses and signals, Cancel with and without SIGTERM obeyed, no zombie,
// and where each program is found.
#include <gtest/gtest.h>

#include <signal.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/files.h"
#include "platform/system/process.h"
#include "runs_fixture.h"
#include "support/unprivileged.h"

namespace run_process_test {
namespace {

using runstest::RunsTest;
using runstest::waitForRun;

// The error_code overload does not throw: a path that cannot be resolved comes back empty, and the
// comparison using it fails. Resolving matters because a process reads its working directory with
// symbolic links followed, while dir_ may hold one.
std::string canonical(const std::string& path) {
    std::error_code ec;
    return std::filesystem::canonical(path, ec).string();
}

// Nothing is added to the fixture, whose SetUp empties gnModelRuns and the script, so the first
// run of a test has index 0. StartsNoShell spells out this class name in its --gtest_filter, so
// the two must change together.
class ModelRunProcess : public RunsTest {};

TEST_F(ModelRunProcess, HostilePathsReachTheProgramByteForByte) {
    // Each name serves as folder and as file, so the same bytes pass through the working
    // directory, the argument and the log name. The bytes \xff\xfe are not valid UTF-8 and would
    // not survive a conversion of encodings.
    const std::vector<std::string> names = {"with blanks", "double\"quote", "single'quote", "semi;colon",
                                            "$(id)", "back`tick`", "non-ascii \xc3\xa9\xff\xfe", "-dash"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string folder = dir_ + name;
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        const std::string super = writeFile(folder + "/" + name + ".mfs", "MODSUP\n");
        // Starts are recorded one after another in this file. With it removed, the single record
        // asserted below belongs to this name and not to an earlier one.
        std::remove(record_.c_str());
        // A value other than 0 to begin with, so that finding 0 afterwards proves the call wrote
        // it.
        std::uint32_t code = 99;
        const int index = gnStartModelRun(gmpModflow, runstest::standIn(), super, &code);
        ASSERT_EQ(code, 0u);
        ASSERT_GE(index, 0);
        ASSERT_TRUE(waitForRun(static_cast<std::size_t>(index)));
        const auto records = runstest::readRecords(record_);
        ASSERT_EQ(records.size(), 1u);
        // The vector is compared whole: a path split at a blank or stripped of a quote would
        // change the count or the bytes.
        EXPECT_EQ(records[0].argv, (std::vector<std::string>{runstest::standIn(), super}));
        EXPECT_EQ(records[0].cwd, canonical(folder));
        EXPECT_TRUE(records[0].stdinAtEnd);
        // The log takes the super file's name without .mfs, so "semi;colon.mfs" gives
        // "semi;colon.modflow.log" in the same folder.
        EXPECT_EQ(gnModelRuns[static_cast<std::size_t>(index)].logPath, folder + "/" + name + ".modflow.log");
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + name + ".modflow.log"));
    }
}

// Run under strace by the test below: one run of a hostile path.
TEST_F(ModelRunProcess, StraceSubject) {
    const char* folderName = std::getenv("ZUV_RUNS_STRACE_FOLDER");
    // An ordinary run of the suite has no such variable and skips here; StartsNoShell sets it
    // before it starts the traced copy.
    if (!folderName) GTEST_SKIP() << "run by StartsNoShell only";
    const std::string folder = folderName;
    const std::string super = writeFile(folder + "/a \"b\" $(id);c.mfs", "MODSUP\n");
    std::uint32_t code = 99;
    const int index = gnStartModelRun(gmpModflow, runstest::standIn(), super, &code);
    ASSERT_EQ(code, 0u);
    ASSERT_TRUE(waitForRun(static_cast<std::size_t>(index)));
}

// The traced copy of this program is started by its process's own exe
// link, which holds even when the file was replaced meanwhile, and says what
// went wrong into a log: a copy that never came to run (the tracer could not
// fork or start it on a loaded machine, status 256 within milliseconds) is
// tried again, and only a run that took place is judged.
TEST_F(ModelRunProcess, StartsNoShell) {
    // This call and the ones below go through a shell themselves. They are made by this process,
    // outside the trace, and so do not count against the run.
    if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    // A container may forbid tracing altogether.
    if (std::system("strace -f -qq -e trace=none true >/dev/null 2>&1") != 0) GTEST_SKIP() << "tracing is not permitted";
    // The process number is written out because /proc/self would mean whichever process opens it,
    // which under strace is no longer this one.
    const std::string self = "/proc/" + std::to_string(::getpid()) + "/exe";
    // The single quote would end the quoting of the command below, so this folder is handed over
    // in the environment and never appears in the command.
    const std::string folder = dir_ + "it's a \"folder\"";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::string trace = dir_ + "trace.txt", log = dir_ + "traced.log";
    zuvtest::ScopedEnv folderEnv("ZUV_RUNS_STRACE_FOLDER", folder);
    // The leak checker cannot run under a tracer: a sanitized build checks
    // leaks everywhere but in this traced copy. The copy runs the one test
    // whatever this process was told: a shard of a larger run would hand it
    // a share of the tests that need not hold it, and a report file named
    // in the environment is this process's own.
    const std::string command = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
                                "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX -u GTEST_SHARD_STATUS_FILE "
                                "-u GTEST_OUTPUT -u GTEST_FILTER -u GTEST_REPEAT "
                                "strace -f -qq -e trace=execve -o '" + trace + "' '" + self +
                                "' --gtest_filter=ModelRunProcess.StraceSubject > '" + log + "' 2>&1";
    // A file that cannot be opened reads as an empty string, so the failure messages can use this
    // even when no log was made.
    auto readAll = [](const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // Both are declared outside the loop because the assertions after it judge the last attempt
    // made.
    int status = -1;
    std::vector<std::string> execs;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Without this, an attempt in which strace never started would be judged by the trace of
        // the one before.
        std::remove(trace.c_str());
        status = std::system(command.c_str());
        std::ifstream in(trace);
        std::string line;
        execs.clear();
        // Lines of failed calls, ending in "= -1" and an error, are passed over: a program tried
        // in vain is not one that ran.
        while (std::getline(in, line))
            if (line.find("execve(") != std::string::npos && line.find("= 0") != std::string::npos) execs.push_back(line);
        // strace prints the path as it was passed, so the comparison is with the /proc link and
        // not with the file it leads to.
        const bool ran = !execs.empty() && execs[0].find("execve(\"" + self + "\"") != std::string::npos;
        if (ran) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // These three assertions stop the test in this order for a reason: execs.back() needs a line
    // to exist, and execs[1] needs two.
    ASSERT_FALSE(execs.empty()) << "the traced copy never started: " << readAll(log);
    ASSERT_EQ(status, 0) << readAll(log);
    // The test program itself, then the stand-in and nothing else.
    ASSERT_EQ(execs.size(), 2u) << execs.back();
    EXPECT_NE(execs[1].find("execve(\"" + runstest::standIn() + "\""), std::string::npos) << execs[1];
    for (const std::string& e : execs) EXPECT_EQ(e.find("/bin/sh"), std::string::npos) << e;
}

TEST_F(ModelRunProcess, ExitStatusesSignalsAndOutput) {
    struct Case {
        const char* script;
        int state;
        const char* ending;
    };
    const Case cases[] = {
        {"out\tfirst\nerr\tsecond\n", grsFinished, "finished, exit status 0"},
        {"exit\t3\n", grsFailed, "failed, exit status 3"},
        {"segv\n", grsSignalled, "ended by signal 11"},
    };
    const std::string super = writeFile(dir_ + "twri.mfs", "MODSUP\n");
    // Runs are added at the end of the list, so the first case stays at index 0, where its two
    // lines are read after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        setScript(c.script);
        std::uint32_t code = 99;
        const int index = gnStartModelRun(gmpModflow, runstest::standIn(), super, &code);
        ASSERT_GE(index, 0);
        ASSERT_TRUE(waitForRun(static_cast<std::size_t>(index)));
        const GnModelRun& run = gnModelRuns[static_cast<std::size_t>(index)];
        EXPECT_EQ(run.state, c.state);
        // The text holds the file name without its folder, parted by two blanks, as in "MODFLOW
        // twri.mfs  failed, exit status 3".
        EXPECT_EQ(gnModelRunText(run), std::string("MODFLOW  twri.mfs  ") + c.ending);
    }
    // Output and errors both in the log, in order.
    EXPECT_EQ(std::vector<std::string>(gnModelRuns[0].lines.begin(), gnModelRuns[0].lines.end()),
              (std::vector<std::string>{"first", "second"}));
    // zombieChildren returns -1 when /proc cannot be opened, so that case fails here and does not
    // pass for a clean count.
    EXPECT_EQ(runstest::zombieChildren(), 0);
}

TEST_F(ModelRunProcess, ManyLinesAllLoggedLastFiveHundredKept) {
    setScript("lines\t200000\n");
    const std::string super = writeFile(dir_ + "big.mfs", "MODSUP\n");
    std::uint32_t code = 99;
    const int index = gnStartModelRun(gmpModflow, runstest::standIn(), super, &code);
    ASSERT_GE(index, 0);
    // Thirty seconds in place of the usual ten, for the amount of output.
    ASSERT_TRUE(waitForRun(static_cast<std::size_t>(index), std::chrono::milliseconds(30000)));
    const GnModelRun& run = gnModelRuns[static_cast<std::size_t>(index)];
    // lineCount goes on counting while lines keeps the tail alone: of 200000 lines the last 500
    // start at 200000 - 500 + 1 = 199501.
    EXPECT_EQ(run.lineCount, 200000u);
    ASSERT_EQ(run.lines.size(), kGnRunLogLines);
    EXPECT_EQ(run.lines.front(), "line 199501");
    EXPECT_EQ(run.lines.back(), "line 200000");
    // Counting in the file itself shows that lines dropped from memory are still on disk.
    std::ifstream log(run.logPath);
    std::size_t count = 0;
    std::string line;
    while (std::getline(log, line)) ++count;
    EXPECT_EQ(count, 200000u);
}

TEST_F(ModelRunProcess, CancelEndsTheRunAndWhatItStarted) {
    const std::string super = writeFile(dir_ + "cancel.mfs", "MODSUP\n");
    // Obeys SIGTERM: gone within a second, its sleeping child too.
    setScript("child\nsleep\t60000\n");
    int index = gnStartModelRun(gmpModflow, runstest::standIn(), super, nullptr);
    ASSERT_GE(index, 0);
    long long child = 0;
    // Waits up to about two seconds for the line naming the child's process number: "child 4711"
    // gives 4711, the 6 skipping "child ". Cancelling before that line came could end the run with
    // no child yet to check. The loop polls itself because waitForRun would return only at the end
    // of the run.
    for (int i = 0; i < 400 && child == 0; ++i) {
        gnPollModelRuns();
        for (const std::string& l : gnModelRuns[0].lines)
            if (l.rfind("child ", 0) == 0) child = std::atoll(l.c_str() + 6);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GT(child, 0);
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(gnCancelModelRun(0));
    // One second is well under the kill delay, so ending in time shows that SIGTERM did it and not
    // the later kill.
    ASSERT_TRUE(waitForRun(0, std::chrono::milliseconds(1000)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_EQ(gnModelRuns[0].state, grsCancelled);
    EXPECT_EQ(gnModelRunText(gnModelRuns[0]), "MODFLOW  cancel.mfs  cancelled");
    // The child is not this process's own, so its end cannot be waited for. /proc is looked at for
    // up to about a second, and a child ended but not yet collected counts as gone.
    for (int i = 0; i < 200 && runstest::processExists(child); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(runstest::processExists(child));
    // A run that has already ended cannot be cancelled again, and the call says so.
    EXPECT_FALSE(gnCancelModelRun(0));

    // Ignores SIGTERM, with a child that ignores it too: both killed after
    // the grace of five seconds, not before.
    setScript("ignore-term\nchild\nsleep\t60000\n");
    index = gnStartModelRun(gmpModflow, runstest::standIn(), super, nullptr);
    // The cancelled run stays in the list, so the new one comes second and the checks below read
    // index 1.
    ASSERT_EQ(index, 1);
    child = 0;
    for (int i = 0; i < 400 && child == 0; ++i) {
        gnPollModelRuns();
        for (const std::string& l : gnModelRuns[1].lines)
            if (l.rfind("child ", 0) == 0) child = std::atoll(l.c_str() + 6);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GT(child, 0);
    start = std::chrono::steady_clock::now();
    ASSERT_TRUE(gnCancelModelRun(1));
    // The run must outlast these four seconds and then end within three more. The elapsed time
    // checked afterwards narrows the lower bound to kGnKillDelayMs.
    EXPECT_FALSE(waitForRun(1, std::chrono::milliseconds(4000)));
    ASSERT_TRUE(waitForRun(1, std::chrono::milliseconds(3000)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kGnKillDelayMs));
    // Ended by a kill this time, yet the state is still cancelled and not grsSignalled.
    EXPECT_EQ(gnModelRuns[1].state, grsCancelled);
    for (int i = 0; i < 200 && runstest::processExists(child); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(runstest::processExists(child));
}

TEST_F(ModelRunProcess, TwentyRunsLeaveNoZombie) {
    const std::string super = writeFile(dir_ + "many.mfs", "MODSUP\n");
    setScript("exit\t1\n");
    // All twenty are started before the first is waited for, so their ends can fall together or
    // out of order.
    for (int i = 0; i < 20; ++i) ASSERT_GE(gnStartModelRun(gmpModflow, runstest::standIn(), super, nullptr), 0);
    for (std::size_t i = 0; i < 20; ++i) ASSERT_TRUE(waitForRun(i));
    EXPECT_EQ(runstest::zombieChildren(), 0);
    EXPECT_EQ(platformChildCount(), 0u);
}

TEST_F(ModelRunProcess, LogGoesToTheTemporaryFolderWhenTheSuperFilesIsReadOnly) {
    const std::string folder = dir_ + "readonly";
    const std::string temp = dir_ + "temp";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    ASSERT_TRUE(std::filesystem::create_directory(temp));
    const std::string super = writeFile(folder + "/twri.mfs", "MODSUP\n");
    EXPECT_EQ(gnRunLogPath(super, gmpSeep2d), folder + "/twri.seep2d.log");
    // Root may write into a folder whatever its mode, so the 0555 below would have no effect with
    // root's rights.
    zuvtest::runUnprivileged({folder, temp}, [&] {
        ::chmod(folder.c_str(), 0555);
        platformSetTempDirectory(temp.c_str());
        EXPECT_EQ(gnRunLogPath(super, gmpSeep2d), temp + "/twri.seep2d.log");
        platformSetTempDirectory(nullptr);
        ::chmod(folder.c_str(), 0755);
    });
}

TEST_F(ModelRunProcess, ALogThatIsASymbolicLinkIsRefused) {
    const std::string victim = writeFile(dir_ + "victim.txt", "keep me\n");
    const std::string super = writeFile(dir_ + "twri.mfs", "MODSUP\n");
    // The link sits at the very name the log of twri.mfs would get. Opening it for writing in the
    // usual way would follow it and empty victim.txt.
    std::filesystem::create_symlink(victim, dir_ + "twri.modflow.log");
    // Here the value begins at 0, since this time a code other than 0 must be seen to be written.
    std::uint32_t code = 0;
    EXPECT_EQ(gnStartModelRun(gmpModflow, runstest::standIn(), super, &code), -1);
    EXPECT_NE(code, 0u);
    EXPECT_TRUE(gnModelRuns.empty());
    std::ifstream in(victim);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "keep me");
    EXPECT_FALSE(std::filesystem::exists(record_));
}

TEST_F(ModelRunProcess, ResultFilesNamedBySuperFiles) {
    const std::string folder = dir_ + "results/";
    std::filesystem::create_directory(folder);
    GnModelRun run;
    // No program is started in this test: the start time, the program and the super file are set
    // by hand, being what the lookup is given to work from.
    run.startedWallClock = static_cast<std::int64_t>(::time(nullptr));
    // Written before the run: not the run's.
    writeFile(folder + "old.phd", "old\n");
    // A hundred seconds back leaves no doubt about the order, where a file made within the same
    // second as the start could count either way.
    const timespec past[2] = {{run.startedWallClock - 100, 0}, {run.startedWallClock - 100, 0}};
    ::utimensat(AT_FDCWD, (folder + "old.phd").c_str(), past, 0);
    writeFile(folder + "new head.hed", "h\n");
    writeFile(folder + "flow40.ccf", "c\n");
    struct Case {
        int program;
        const char* file;
        const char* text;
        // kinds, names and written run in parallel: entry i of each describes the i-th expected
        // file.
        std::vector<std::string> kinds, names;
        std::vector<bool> written;
    };
    // LIST and GEOM lines give no result file, and names come with or without quotes. written is
    // false for two reasons: m.ddn and f.vel do not exist, while old.phd exists but is older than
    // the run.
    const Case cases[] = {
        {gmpModflow, "m.mfs", "MODSUP\nLIST  -6 \"m.out\"\nHEAD  -30 \"new head.hed\"\nDRAW  -31 \"m.ddn\"\nCCF   -40 \"flow40.ccf\"\n",
         {"HEAD", "DRAW", "CCF"}, {"new head.hed", "m.ddn", "flow40.ccf"}, {true, false, true}},
        {gmpFemwater, "f.3sp", "FEMSUP\nGEOM f.3dm\nPSOL old.phd\nVSOL \"f.vel\"\nCSOL flow40.ccf\n",
         {"PSOL", "VSOL", "CSOL"}, {"old.phd", "f.vel", "flow40.ccf"}, {false, false, true}},
        {gmpMt3d, "t.mts", "MT3DSUP\n", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        run.program = c.program;
        run.superFile = writeFile(folder + c.file, c.text);
        const std::vector<GnResultFile> files = gnModelRunResultFiles(run);
        // Must stop the case on a mismatch, as the loop below indexes the expected vectors by the
        // number of files found.
        ASSERT_EQ(files.size(), c.kinds.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(files[i].kind, c.kinds[i]);
            EXPECT_EQ(files[i].path, folder + c.names[i]);
            EXPECT_EQ(files[i].written, c.written[i]) << files[i].path;
        }
    }
}

TEST_F(ModelRunProcess, ProgramLookup) {
    // The key set: that file, executable or not.
    gnModelProgramPaths[gmpModflow] = runstest::standIn();
    std::uint32_t code = 99;
    EXPECT_EQ(gnModelProgramPath(gmpModflow, &code), runstest::standIn());
    EXPECT_EQ(code, 0u);
    // A file made by a stream has no execute permission, which is what turns the lookup into
    // ERROR_ACCESS_DENIED.
    const std::string plain = writeFile(dir_ + "not-a-program", "text\n");
    gnModelProgramPaths[gmpModflow] = plain;
    EXPECT_EQ(gnModelProgramPath(gmpModflow, &code), "");
    EXPECT_EQ(code, static_cast<std::uint32_t>(ERROR_ACCESS_DENIED));
    gnModelProgramPaths[gmpModflow] = dir_ + "gone";
    EXPECT_EQ(gnModelProgramPath(gmpModflow, &code), "");
    EXPECT_EQ(code, static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
    gnModelProgramPaths[gmpModflow].clear();

    // An empty key: the program folder (-r), then PATH, else none.
    const std::string programDir = dir_ + "programs";
    const std::string pathDir = dir_ + "on path";
    std::filesystem::create_directory(programDir);
    std::filesystem::create_directory(pathDir);
    platformSetProgramDirectory(programDir.c_str());
    // PATH is replaced and not extended, so a modflow installed on the machine cannot be found by
    // accident.
    zuvtest::ScopedEnv path("PATH", pathDir);
    EXPECT_EQ(gnModelProgramPath(gmpModflow, &code), "");
    EXPECT_EQ(code, static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
    std::filesystem::copy_file(runstest::standIn(), pathDir + "/modflow");
    EXPECT_EQ(gnModelProgramPath(gmpModflow, &code), pathDir + "/modflow");
    // Copied second, with the one on PATH still in place, so the changed answer shows that the
    // program folder comes first.
    std::filesystem::copy_file(runstest::standIn(), programDir + "/modflow");
    EXPECT_EQ(gnModelProgramPath(gmpModflow, &code), programDir + "/modflow");
    // Neither folder has a program for this one, and the modflow found before is not given in its
    // stead.
    EXPECT_EQ(gnModelProgramPath(gmpRt3d, &code), "");
    platformSetProgramDirectory(nullptr);
}

TEST_F(ModelRunProcess, SettingsKeysReadAndWritten) {
    const std::string ini = dir_ + "zuv.ini";
    gnModelProgramPaths[gmpModflow] = "/opt/models/modflow 2000";
    gnModelProgramPaths[gmpRt3d] = "/opt/rt3d";
    gnWriteModelProgramSettings(ini.c_str());
    // Marks each entry so that reading has to replace it: SEEP2D was written empty and must come
    // back empty, not stay "stale".
    for (std::string& p : gnModelProgramPaths) p = "stale";
    gnReadModelProgramSettings(ini.c_str());
    EXPECT_EQ(gnModelProgramPaths[gmpModflow], "/opt/models/modflow 2000");
    EXPECT_EQ(gnModelProgramPaths[gmpRt3d], "/opt/rt3d");
    EXPECT_EQ(gnModelProgramPaths[gmpSeep2d], "");
    std::ifstream in(ini);
    std::stringstream text;
    text << in.rdbuf();
    // Four of these keys had no path set, yet they must stand in the file too.
    for (const char* key : {"[Model Programs]", "MODFLOW=", "MODPATH=", "MT3D=", "RT3D=", "FEMWATER=", "SEEP2D="})
        EXPECT_NE(text.str().find(key), std::string::npos) << key;
}

}  // namespace
}  // namespace run_process_test
