// Tests of what other programs paste from ours: a private Xvfb server, a
// forked child that fills its clipboard there and then answers pastes, and
// xclip as the other program.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/gdi/png.h"
#include "platform/gdi/surface.h"
#include "support/xvfb_server.h"

namespace xvfbtest {

class PasteFixture : public testing::Test {
protected:
    void SetUp() override {
        const std::string xvfb = findProgram("Xvfb");
        xclip_ = findProgram("xclip");
        if (xvfb.empty() || xclip_.empty())
            GTEST_SKIP() << "Xvfb or xclip is not installed (tools/install-deps installs both)";
        std::string why;
        ASSERT_TRUE(server_.start(xvfb, why)) << why;
    }

    void TearDown() override { endProcess(child_, false); }

    // Forks the child, which runs `run` with the descriptor to report to (it
    // starts on the display with startOnDisplay and never returns), and
    // waits for its first report, "READY".
    void startChild(const std::function<void(int reportFd)>& run) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        child_ = fork();
        ASSERT_GE(child_, 0);
        if (child_ == 0) {
            close(fds[0]);
            run(fds[1]);
            _exit(0);
        }
        close(fds[1]);
        LineReader reader(fds[0]);
        std::string line;
        const bool got = reader.next(line, Clock::now() + std::chrono::seconds(20));
        close(fds[0]);
        ASSERT_TRUE(got) << "the program did not come up";
        ASSERT_EQ(line, "READY");
    }

    bool paste(const std::string& target, std::string& out) {
        return pasteWithXclip(xclip_, server_.display(), target, out);
    }

    bool pastePng(platform::Surface& image) {
        std::string png;
        return paste("image/png", png) && platform::readPng(png.data(), png.size(), image);
    }

    const std::string& display() const { return server_.display(); }

private:
    Xvfb server_;
    std::string xclip_;
    pid_t child_ = -1;
};

}  // namespace xvfbtest
