// The test programs' main function fails a test that ends the process: the
// program is run again on a test that calls exit(0), and must report it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Registered only in the child run below, so that the suite itself never
// holds a test that ends the process.
class EndsTheProcess : public testing::Test {
    void TestBody() override { std::exit(0); }
};
class ReturnsNormally : public testing::Test {
    void TestBody() override {}
};

const bool probeRegistered = [] {
    if (!std::getenv("ZUV_EXIT_PROBE")) return false;
    testing::RegisterTest("ExitProbe", "CallsExitZero", nullptr, nullptr, __FILE__, __LINE__,
                          []() -> testing::Test* { return new EndsTheProcess; });
    testing::RegisterTest("ExitProbe", "ReturnsNormally", nullptr, nullptr, __FILE__, __LINE__,
                          []() -> testing::Test* { return new ReturnsNormally; });
    return true;
}();

struct ChildRun {
    int status = -1;
    std::string output;
};

// This program on one filter, with the probe registered.
ChildRun runSelf(const std::string& filter) {
    ChildRun run;
    FILE* capture = std::tmpfile();
    if (!capture) return run;
    const int fd = fileno(capture);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "GTEST_", 6) != 0) env.emplace_back(*e);
    env.emplace_back("ZUV_EXIT_PROBE=1");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe", filterArg = "--gtest_filter=" + filter;
    char* argv[] = {self.data(), filterArg.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    posix_spawn_file_actions_adddup2(&actions, fd, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data()) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    lseek(fd, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) run.output.append(buffer, static_cast<std::size_t>(n));
    std::fclose(capture);
    return run;
}

TEST(ExitWatch, ATestThatCallsExitZeroFailsTheRun) {
    ASSERT_FALSE(probeRegistered);
    const ChildRun probe = runSelf("ExitProbe.CallsExitZero");
    EXPECT_EQ(probe.status, 1) << probe.output;
    EXPECT_NE(probe.output.find("[  FAILED  ] ExitProbe.CallsExitZero: the process ended in the middle of the test"),
              std::string::npos)
        << probe.output;

    // The same program on an ordinary test ends well: the watch only speaks
    // when a test is cut short.
    const ChildRun plain = runSelf("ExitProbe.ReturnsNormally");
    EXPECT_EQ(plain.status, 0) << plain.output;
}

}  // namespace
