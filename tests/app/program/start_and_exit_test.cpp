// The real program's start and end around the user's files: a settings
// file that is no plain file, and the project's scratch files at File >
// Exit.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "data/files/card_file.h"
#include "data/files/file_type.h"
#include "data/interp/scatter/scatter.h"
#include "foundation/messages.h"
#include "support/dataset_scratch.h"
#include "support/program_run.h"
#include "work/files/file_open.h"

namespace start_and_exit_test {
namespace {

using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

std::vector<std::pair<int, std::string>> said;
void record(int kind, const char* text) { said.emplace_back(kind, text ? text : ""); }

std::set<std::string> entriesOf(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

class StartAndExit : public zuvtest::ProgramRunTest {
protected:
    // The program run with its start-up's messages recorded (no box can be
    // answered before the window is up); from the first step on they show.
    bool runRecordingStart(const Steps& steps) {
        said.clear();
        previous_ = gnSetMessagePresenter(record);
        const bool ran = run(Steps{step([this] { gnSetMessagePresenter(previous_); })} + steps);
        gnSetMessagePresenter(previous_);
        return ran;
    }
    GnMessagePresenter previous_ = nullptr;
};

// A pipe named ZUV.INI (or any file that is no plain file) is not opened:
// the program starts with its default settings and says so once. The start
// runs in a child process that an alarm ends should it wait on the pipe.
TEST_F(StartAndExit, ASettingsFileThatIsNoPlainFileIsSaidOnceAndTheDefaultsAreUsed) {
    const std::string folder = dir_ + "/zuv";
    std::filesystem::create_directories(folder);
    const std::string ini = folder + "/ZUV.INI";
    ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(60);
        const bool ran = runRecordingStart(Steps{});
        const std::vector<std::pair<int, std::string>> expected = {
            {mkWarning, "The settings file " + ini +
                            " is not a regular file and was not read: the default settings are used."}};
        if (said != expected)
            for (const auto& [kind, text] : said) std::fprintf(stderr, "said %d: %s\n", kind, text.c_str());
        std::fflush(stderr);
        ::_exit(ran && said == expected ? 0 : 1);
    }
    int status = 0;
    const pid_t waited = ::waitpid(child, &status, 0);
    // Nothing after the child reads the pipe.
    ::unlink(ini.c_str());
    ASSERT_EQ(waited, child);
    EXPECT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) << "the start waited on the pipe";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the start said other than one warning (above)";
}

// File > Exit removes the scratch files of the project's data sets, as
// File > New does.
TEST_F(StartAndExit, ExitRemovesTheProjectsScratchFiles) {
    // The data sets' scratch files go to a folder of this test's own, not
    // to the one a program of many tests keeps for all of them.
    const zuvtest::DataSetScratch scratch;
    const std::string folder = scratch.path().string();
    zuvtest::ScratchDir files;
    const std::string path = files.write("wells.xy", "SCAT2D\nXYD 3 wells 2 head conc\n0 0 1 2\n4 0 3 4\n0 4 5 6\n");
    const std::set<std::string> before = entriesOf(folder);
    std::set<std::string> during;
    const bool ran = run(Steps{step([&] {
        DaFile file(std::fopen(path.c_str(), "rb"));
        ASSERT_EQ(daOpenFileByPath(daIdentifyFileOrBinary(path.c_str(), file), file, path.c_str()), 0);
        ASSERT_NE(sc2DScatterSets.first, nullptr);
        during = entriesOf(folder);
    })});
    ASSERT_TRUE(ran);
    // The two data sets' values were in scratch files of the run's own.
    EXPECT_GE(during.size(), before.size() + 2);
    EXPECT_EQ(entriesOf(folder), before);
}

}  // namespace
}  // namespace start_and_exit_test
