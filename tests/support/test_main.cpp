// The main function of every test program: GoogleTest, with a watch that
// turns an end of the process in the middle of a test into a failure. A
// stray quit that reaches the toolkit's event loop calls exit(0); without the
// watch the test, and every test after it in the same process, would count
// as passed without having run to the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

std::string& runningTest() {
    static std::string* name = new std::string;  // never destroyed: read at exit
    return *name;
}

class ExitWatch : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override {
        runningTest() = std::string(test.test_suite_name()) + "." + test.name();
    }
    void OnTestEnd(const testing::TestInfo&) override { runningTest().clear(); }
};

void failAnEarlyExit() {
    // A death test's child is meant to end there; its parent judges how.
    if (runningTest().empty() || testing::internal::InDeathTestChild()) return;
    std::fflush(stdout);
    std::fprintf(stderr, "[  FAILED  ] %s: the process ended in the middle of the test\n",
                 runningTest().c_str());
    std::fflush(stderr);
    _exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ExitWatch);
    std::atexit(failAnEarlyExit);
    return RUN_ALL_TESTS();
}
