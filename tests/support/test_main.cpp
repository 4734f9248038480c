// The main function of every test program: GoogleTest, with a watch that
// turns an end of the process in the middle of a test into a failure. A
// stray quit that reaches the toolkit's event loop calls exit(0); without the
// watch the test, and every test after it in the same process, would count
// as passed without having run to the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
        std::error_code ec;
        startFolder_ = std::filesystem::current_path(ec);
    }
    void OnTestEnd(const testing::TestInfo&) override {
        runningTest().clear();
        // The file dialogs move the process into the folder they chose, which
        // is often a scratch folder the test has removed: the next test of
        // the same process starts where this one did.
        std::error_code ec;
        if (!startFolder_.empty()) std::filesystem::current_path(startFolder_, ec);
    }
    std::filesystem::path startFolder_;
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
