// Events made from real input: pointer moves that pile up while the program
// is busy, drags that leave the window under capture, and the launching of
// other programs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "harness.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "toolkit/toolkit.h"

namespace {

HWND window0() { return tkGetWindowHandle(0); }

int waitWindow0(int* x = nullptr, int* y = nullptr) {
    const int list[] = {0};
    return tkWaitEvent(1, nullptr, 0, list, 1, x, y, nullptr, nullptr, nullptr);
}

// Waits until an event that is not a redraw or resize arrives.
int nextInput(int* x = nullptr, int* y = nullptr) {
    int code;
    do code = waitWindow0(x, y);
    while (code == EV_WINDOW_REDRAW || code == EV_RESIZE);
    return code;
}

}  // namespace

TEST(Events, PointerMovesWhileTheProgramIsBusyCollapseIntoTheLast) {
    runProgram("", [&](int, char**) {
        zuvtest::IdleScript first({act([] { clickAt(window0(), 5, 5); })});
        while (nextInput() != 0) {
        }
        // Between two waits, three moves arrive; the window's procedure
        // queues each (forced) and only the last is kept.
        zuvtest::injectMove(window0(), 20, 21);
        zuvtest::injectMove(window0(), 30, 31);
        zuvtest::injectMove(window0(), 40, 41);
        zuvtest::pumpUntilIdle();
        int moves = 0, x = 0, y = 0, code;
        zuvtest::IdleScript last({act([] { clickAt(window0(), 7, 7); })});
        do {
            code = waitWindow0(&x, &y);
            if (code == EV_MOVE) {
                ++moves;
                EXPECT_EQ(x, 40);
                EXPECT_EQ(y, 41);
            }
        } while (code != 0);
        EXPECT_EQ(moves, 1);
    });
}

TEST(Events, ADragLeftOfTheWindowHasNegativeCoordinates) {
    runProgram("", [&](int, char**) {
        zuvtest::IdleScript script({act([] { zuvtest::injectButton(window0(), 10, 10, zuvtest::kLeft, true); }),
                                    act([] {
                                        zuvtest::injectMove(window0(), -25, -4);
                                        zuvtest::injectButton(window0(), -25, -4, zuvtest::kLeft, false);
                                    })});
        int x = 0, y = 0;
        EXPECT_EQ(nextInput(&x, &y), 0);
        // A dragging tool holds the pointer while the button is down.
        SetCapture(window0());
        EXPECT_EQ(nextInput(&x, &y), EV_DRAG);
        EXPECT_EQ(x, -25);
        EXPECT_EQ(y, -4);
        EXPECT_EQ(nextInput(&x, &y), EV_BUTTON_UP);
        EXPECT_EQ(x, -25);
        EXPECT_EQ(y, -4);
        ReleaseCapture();
    });
}

TEST(Events, ADoubleClickIsAPressWithTheDoubleFlag) {
    runProgram("", [&](int, char**) {
        zuvtest::IdleScript script({act([] {
            clickAt(window0(), 12, 12);
            clickAt(window0(), 12, 12);
        })});
        const int list[] = {0};
        int mods[6] = {}, code, doubles = 0, presses = 0;
        while (presses < 2) {
            code = tkWaitEvent(1, nullptr, 0, list, 1, nullptr, nullptr, nullptr, nullptr, mods);
            if (code == 0) {
                ++presses;
                doubles += mods[3];
            }
        }
        EXPECT_EQ(doubles, 1);
    });
}

TEST(Launch, AProgramIsStartedWithoutAShell) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("tklaunch" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path marker = dir / "marker";
    fs::path script = dir / "record.sh";
    {
        std::ofstream out(script);
        out << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" << (dir / "args").string() << "\"\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    // A file name with a blank and shell syntax stays one argument of the
    // vector form; the command-line form cuts at blanks but never runs the
    // shell syntax.
    const std::string tricky = "my file;touch " + marker.string();
    EXPECT_EQ(tkRunProgramArgv({script.string(), tricky}, 0), 0u);
    EXPECT_EQ(tkRunProgram((script.string() + " a;touch " + marker.string() + " $(id)").c_str(), 0, 0), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(fs::exists(marker));
    std::ifstream in(dir / "args");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("$(id)"), std::string::npos);
    EXPECT_NE(tkRunProgram("no-such-program-here.exe file.sup", 0, 0), 0u);
    fs::remove_all(dir);
}
