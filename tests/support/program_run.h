// The whole program run headless through a script of steps, for tests that
// drive it by its menus: steps and the menu picks and message answers they
// are made of, and a fixture that gives every run its own settings and
// scratch folder and leaves the environment as it found it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/settings_file.h"
#include "ui/files/new_project.h"
#include "ui/files/save_dialog.h"
#include "data/files/temp_directory.h"
#include "platform/resource/resource.h"
#include "platform/system/profile.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "render/view/view.h"
#include "ui/select/selection/selection_lists.h"
#include "support/forget_project.h"
#include "support/headless.h"
#include "support/scoped_env.h"
#include "support/scratch.h"
#include "data/tin/tin.h"
#include "toolkit/toolkit.h"

namespace zuvtest {

using Steps = std::vector<std::function<bool()>>;

inline Steps operator+(Steps a, const Steps& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The picks that open the frame's menus along the path and choose its last
// item.
inline Steps menu(const std::vector<std::string>& path) {
    return menuPickSteps([] { return tkFrame; }, path);
}

// Answers the message box of that title with Return.
inline std::function<bool()> answer(const char* title) {
    return [title] {
        if (!findWindow(nullptr, title)) return false;
        platform::wmInputKey(VK_RETURN, true);
        platform::wmInputKey(VK_RETURN, false);
        return true;
    };
}

// A press and a release in the window (asked for when each step runs), as
// two steps.
inline Steps clickSteps(const HWND* w, std::function<POINT()> at) {
    return {[w, at] {
                const POINT p = at();
                return injectMove(*w, p.x, p.y) && injectButton(*w, p.x, p.y, kLeft, true);
            },
            [w, at] {
                const POINT p = at();
                return injectButton(*w, p.x, p.y, kLeft, false);
            }};
}

// A step that always goes through.
inline std::function<bool()> step(std::function<void()> body) {
    return [body] {
        body();
        return true;
    };
}

class ProgramRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.path().empty());
        dir_ = scratch_.path().string();
        xdg_.emplace("XDG_CONFIG_HOME", dir_);
        tmp_.emplace("TMPDIR", dir_);
        // A start of its own process has no defaults prefix unless its -ini
        // gives one.
        gsSetIniPrefix(nullptr);
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
        // An earlier program run of this process leaves its project behind:
        // the program's start would forget it without freeing it.
        forgetProject();
    }
    void TearDown() override {
        // The run's project goes with the test, also when no other program
        // run follows in this process to forget it.
        forgetProject();
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
        tmp_.reset();
        xdg_.reset();
        // The run found its scratch folder in this test's, which goes with
        // the test: whatever runs next in the process looks again.
        daiForgetTempDirectory();
        daiForgetSaveDirectory();
    }

    // Frees the project a program run left behind: a later start would
    // forget it without freeing it.
    void forgetProject() { zuvtest::forgetProject(); }

    // Starts the program, plays the steps, then File > Exit answered OK.
    bool run(const Steps& steps) {
        useHeadless();
        const Steps all = Steps{[] { return tkIsWindowShown(1) && tkFrame && GetMenu(tkFrame) != nullptr; }} + steps +
                          menu({"File", "Exit"}) + Steps{answer("Inquiry")};
        IdleScript script(all);
        char line[] = "";
        WinMain(GetModuleHandleA(nullptr), nullptr, line, SW_SHOWDEFAULT);
        MSG leftover;
        while (PeekMessageA(&leftover, nullptr, 0, 0, PM_REMOVE)) {
        }
        return script.finished();
    }

    ScratchDir scratch_;
    std::string dir_;

private:
    std::optional<ScopedEnv> xdg_, tmp_;
};

}  // namespace zuvtest
