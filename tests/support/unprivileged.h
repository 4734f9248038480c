// Permission checks do not bind the superuser, and CI runs as root: a test of
// what happens when a folder or file cannot be written runs its case in a
// child process that has given up root, so that the case runs everywhere.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <initializer_list>

namespace zuvtest {

// The user and group the child takes ("nobody" on Debian).
constexpr uid_t kUnprivilegedId = 65534;

// Runs body in this process when it is not root. As root, hands the folders
// (with everything in them) to the unprivileged user, runs body in a child
// that has become that user, and fails the test when the child's case failed
// (its messages are printed by the child).
inline void runUnprivileged(std::initializer_list<std::filesystem::path> folders, const std::function<void()>& body) {
    if (geteuid() != 0) {
        body();
        return;
    }
    for (const std::filesystem::path& folder : folders) {
        std::error_code ec;
        if (lchown(folder.c_str(), kUnprivilegedId, kUnprivilegedId) != 0) ADD_FAILURE() << "cannot hand over " << folder;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (lchown(it->path().c_str(), kUnprivilegedId, kUnprivilegedId) != 0)
                ADD_FAILURE() << "cannot hand over " << it->path();
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
        if (setgid(kUnprivilegedId) != 0 || setuid(kUnprivilegedId) != 0) _exit(3);
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged child ended by a signal";
    ASSERT_NE(WEXITSTATUS(status), 3) << "the child could not give up root";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged case failed (its messages are above)";
}

}  // namespace zuvtest
