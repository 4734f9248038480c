// What the edit strip tests in the running program share: the strip's
// fields read by id, and a run that puts the z step back and drops its
// project after it.
#pragma once

#include <string>

#include "platform/window/window.h"
#include "ui/select/editwin/edit_window.h"
#include "support/dialog_driver.h"
#include "support/program_run.h"

namespace striptest {

inline std::string stripText(int id) {
    char text[128] = {};
    GetWindowTextA(zuvtest::dialogItem(2, id), text, sizeof text);
    return text;
}

inline bool stripEnabled(int id) { return IsWindowEnabled(zuvtest::dialogItem(2, id)) != 0; }

// The z step outlives a program run: each test puts back its own.
class StripRunTest : public zuvtest::ProgramRunTest {
protected:
    void SetUp() override {
        zuvtest::ProgramRunTest::SetUp();
        savedStep_ = editWindow.zStep;
    }
    void TearDown() override {
        forgetProject();
        editWindow.zStep = savedStep_;
        zuvtest::ProgramRunTest::TearDown();
    }
    double savedStep_ = 1.0;
};

}  // namespace striptest
