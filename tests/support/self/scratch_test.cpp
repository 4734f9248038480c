// A scratch folder outlives a forked child that destroys its copy: a death
// test's child ends with exit(), which runs the destructors of what it
// inherited, and must not remove a folder the parent still works in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "support/scratch.h"

namespace scratch_test {
namespace {

TEST(ScratchDirDeathTest, AForkedChildLeavesTheParentsFolder) {
    std::optional<zuvtest::ScratchDir> dir;
    dir.emplace();
    ASSERT_FALSE(dir->path().empty());
    const std::filesystem::path path = dir->path();
    EXPECT_EXIT(
        {
            dir.reset();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // The parent's own end still removes it.
    dir.reset();
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace scratch_test
