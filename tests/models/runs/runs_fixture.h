// What the tests of model runs share: the stand-in program, its script and
// record, a wait for runs to end, and the zombies of this process.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/scoped_env.h"
#include "support/scratch.h"
#include "work/models/runs/model_runs.h"

namespace runstest {

inline std::string standIn() { return ZUV_STAND_IN_MODEL; }

// How the stand-in was started, one record per start.
struct StandInRecord {
    std::vector<std::string> argv;
    std::string cwd;
    bool stdinAtEnd = false;
};

inline std::vector<StandInRecord> readRecords(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    std::vector<std::string> fields;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t nul = text.find('\0', at);
        if (nul == std::string::npos) break;
        fields.push_back(text.substr(at, nul - at));
        at = nul + 1;
    }
    std::vector<StandInRecord> records;
    for (std::size_t i = 0; i < fields.size();) {
        const std::size_t argc = static_cast<std::size_t>(std::stoul(fields[i++]));
        if (i + argc + 2 > fields.size()) break;
        StandInRecord r;
        r.argv.assign(fields.begin() + static_cast<std::ptrdiff_t>(i), fields.begin() + static_cast<std::ptrdiff_t>(i + argc));
        i += argc;
        r.cwd = fields[i++];
        r.stdinAtEnd = fields[i++] == "1";
        records.push_back(r);
    }
    return records;
}

// The processes of this one that ended and were not collected.
inline int zombieChildren() {
    int zombies = 0;
    DIR* proc = opendir("/proc");
    if (!proc) return -1;
    const std::string self = std::to_string(getpid());
    while (dirent* e = readdir(proc)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        std::string state, ppid;
        rest >> state >> ppid;
        if (ppid == self && state == "Z") ++zombies;
    }
    closedir(proc);
    return zombies;
}

// Whether the process runs: an ended one that its new parent has not
// collected yet (orphans go to whatever reaps them here) counts as gone.
inline bool processExists(long long pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// Polls the runs until the one given has ended (or the time is up).
inline bool waitForRun(std::size_t index, std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        gnPollModelRuns();
        if (index < gnModelRuns.size() && gnModelRuns[index].state != grsRunning) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// A scratch folder, the stand-in's script and record in it, and the runs
// list emptied before and after.
class RunsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.path().empty());
        dir_ = scratch_.path().string() + "/";
        record_ = dir_ + "record.bin";
        script_ = dir_ + "script.txt";
        recordEnv_.emplace("ZUV_STAND_IN_RECORD", record_);
        scriptEnv_.emplace("ZUV_STAND_IN_SCRIPT", script_);
        setScript("");
        gnModelRuns.clear();
        for (std::string& p : gnModelProgramPaths) p.clear();
    }
    void TearDown() override {
        // No run outlives its test.
        for (std::size_t i = 0; i < gnModelRuns.size(); ++i)
            if (gnModelRuns[i].state == grsRunning) {
                ::kill(-static_cast<pid_t>(gnModelRuns[i].pid), SIGKILL);
                waitForRun(i);
            }
        gnModelRuns.clear();
        for (std::string& p : gnModelProgramPaths) p.clear();
    }
    void setScript(const std::string& text) {
        std::ofstream out(script_, std::ios::binary | std::ios::trunc);
        out << text;
    }
    std::string writeFile(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        return path;
    }

    zuvtest::ScratchDir scratch_;
    std::string dir_, record_, script_;
    std::optional<zuvtest::ScopedEnv> recordEnv_, scriptEnv_;
};

}  // namespace runstest
