// The built zuv program's command line, with no display at all: help and
// a usage error are answered before any X server is asked for.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Starts the zuv binary as a child process and checks its exit status and both output streams, for
// the help option and for two wrong command lines. runZuv builds the argument and environment
// arrays, sends the child's output to two files, waits for its end and hands back a Ran. A status
// left at -1 means that no child ran, and the test then skips.
struct Ran {
    int status = -1;
    std::string out, err;
};

// Runs the zuv binary of the build folder with the words and an
// environment without DISPLAY; what it printed and its exit status.
Ran runZuv(std::vector<std::string> words) {
    Ran ran;
    std::filesystem::path zuv;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    // The search climbs from the test program's own folder, so the nearest zuv wins; the root
    // folder itself is not looked into.
    for (std::filesystem::path dir = self.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
        if (std::filesystem::exists(dir / "zuv")) {
            zuv = dir / "zuv";
            break;
        }
    if (zuv.empty()) return ran;
    const std::string home = testing::TempDir();
    const std::string outPath = home + "zuv-out-" + std::to_string(getpid());
    const std::string errPath = home + "zuv-err-" + std::to_string(getpid());
    words.insert(words.begin(), zuv.string());
    // argv points into the strings of words, so the program's name has to be inserted before this
    // and words must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"HOME=" + home, "XDG_CONFIG_HOME=" + home, "PATH=/usr/bin:/bin"};
    // A sanitizer build's program keeps the sanitizer settings of the tests.
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With files instead of pipes the child can print any amount while the test sits in waitpid; a
    // full pipe that nobody reads would block both.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started) return ran;
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit with 2 gives 2 and a death by signal 11 gives 128 + 11 = 139, so a child that ran is
    // not mistaken for the -1 above.
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    auto slurp = [](const std::string& path) {
        std::string text;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            char buffer[4096];
            std::size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
            std::fclose(f);
        }
        std::remove(path.c_str());
        return text;
    };
    ran.out = slurp(outPath);
    ran.err = slurp(errPath);
    return ran;
}

TEST(ZuvCommandLine, HelpAndUsageErrorsNeedNoDisplay) {
    const Ran help = runZuv({"--help"});
    if (help.status == -1) GTEST_SKIP() << "the zuv binary is not built";
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("The following commands are available in ZUV"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");

    const struct {
        std::vector<std::string> words;
        const char* said;
    } cases[] = {
        {{"--bogus"}, "zuv: unknown option \"--bogus\"\nzuv -help lists the options\n"},
        {{"-dm"}, "zuv: the option \"-dm\" needs a value\nzuv -help lists the options\n"},
    };
    for (const auto& c : cases) {
        const Ran ran = runZuv(c.words);
        EXPECT_EQ(ran.status, 2) << c.words[0];
        EXPECT_EQ(ran.out, "") << c.words[0];
        EXPECT_EQ(ran.err, c.said) << c.words[0];
    }
}

}  // namespace
