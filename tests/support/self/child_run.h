// This test program run again on one filter, in a child with an environment
// of the test's choosing, for tests of what the program's main function and
// the test helpers do with a whole test: its status and its output.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace zuvtest {

struct ChildRun {
    int status = -1;
    std::string output;
};

// The child inherits this process's environment but GoogleTest's own
// variables and those `env` sets ("NAME=value"); "NAME" alone leaves NAME
// unset in the child.
inline ChildRun runSelf(const std::string& filter, const std::vector<std::string>& env) {
    ChildRun run;
    FILE* capture = std::tmpfile();
    if (!capture) return run;
    const int fd = fileno(capture);
    const auto nameOf = [](const std::string& e) { return e.substr(0, e.find('=')); };
    std::vector<std::string> childEnv;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = entry.rfind("GTEST_", 0) == 0;
        for (const std::string& set : env) replaced = replaced || nameOf(set) == nameOf(entry);
        if (!replaced) childEnv.push_back(entry);
    }
    for (const std::string& set : env)
        if (set.find('=') != std::string::npos) childEnv.push_back(set);
    std::vector<char*> envp;
    for (std::string& e : childEnv) envp.push_back(e.data());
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

}  // namespace zuvtest
