// The test programs' main function fails a test that ends the process: the
// program is run again on a test that calls exit(0), and must report it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "child_run.h"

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

TEST(ExitWatch, ATestThatCallsExitZeroFailsTheRun) {
    ASSERT_FALSE(probeRegistered);
    const zuvtest::ChildRun probe = zuvtest::runSelf("ExitProbe.CallsExitZero", {"ZUV_EXIT_PROBE=1"});
    EXPECT_EQ(probe.status, 1) << probe.output;
    EXPECT_NE(probe.output.find("[  FAILED  ] ExitProbe.CallsExitZero: the process ended in the middle of the test"),
              std::string::npos)
        << probe.output;

    // The same program on an ordinary test ends well: the watch only speaks
    // when a test is cut short.
    const zuvtest::ChildRun plain = zuvtest::runSelf("ExitProbe.ReturnsNormally", {"ZUV_EXIT_PROBE=1"});
    EXPECT_EQ(plain.status, 0) << plain.output;
}

}  // namespace
