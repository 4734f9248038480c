// The edit strip in the running program: the start state, and row 1 and the
// value field written for a point under the cursor, "?" written once when a
// coordinate goes away.
#include <gtest/gtest.h>

#include <string>

#include "platform/resource/resource.h"
#include "app/shell.h"
#include "platform/window/window.h"
#include "render/view/view.h"
#include "select/editwin/edit_window.h"
#include "support/dialog_driver.h"
#include "support/program_run.h"
#include "toolkit/toolkit.h"

namespace {

using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

std::string stripText(int id) {
    char text[128] = {};
    GetWindowTextA(zuvtest::dialogItem(2, id), text, sizeof text);
    return text;
}

bool stripEnabled(int id) { return IsWindowEnabled(zuvtest::dialogItem(2, id)) != 0; }

class EditStrip : public zuvtest::ProgramRunTest {};

}  // namespace

TEST_F(EditStrip, StartStateAndCursorReadOut) {
    EditWindowState atStart;
    bool rowTwoGreyed = false;
    std::string x1, y1, z1, v1, z2, zAfterOther, v2;
    bool valueEnabled = false, valueGreyed = false;
    const Steps steps = {step([&] {
        atStart = editWindow;
        rowTwoGreyed = !stripEnabled(18) && !stripEnabled(20) && !stripEnabled(22) && !stripEnabled(50) &&
                       !stripEnabled(51);
        gsSwitchModule(MODULE_TIN);
        const double value = 0.000123456;
        ewShowCoordinates(1.5, -2.25, 3.0, &value, true, true, true);
        x1 = stripText(6);
        y1 = stripText(9);
        z1 = stripText(12);
        v1 = stripText(24);
        valueEnabled = stripEnabled(24);
        ewShowCoordinates(1.5, -2.25, 3.0, nullptr, true, true, false);
        z2 = stripText(12);
        valueGreyed = !stripEnabled(24);
        v2 = stripText(24);
        // "?" is not written again while the coordinate stays away.
        SetWindowTextA(zuvtest::dialogItem(2, 12), "left alone");
        ewShowCoordinates(7.0, 8.0, 9.0, nullptr, true, true, false);
        zAfterOther = stripText(12);
    })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(atStart.currentVertex, nullptr);
    EXPECT_EQ(atStart.multiEdit, 0);
    EXPECT_EQ(atStart.zMin, -1.0);
    EXPECT_EQ(atStart.zMax, 1.0);
    EXPECT_EQ(atStart.zStep, 1.0);
    EXPECT_TRUE(rowTwoGreyed);
    EXPECT_EQ(x1, "1.50   ");
    EXPECT_EQ(y1, "-2.25   ");
    EXPECT_EQ(z1, "3.00   ");
    EXPECT_EQ(v1, "0.00012346   ");  // five significant digits
    EXPECT_TRUE(valueEnabled);
    EXPECT_EQ(z2, "?");
    EXPECT_EQ(v2, "?");
    EXPECT_TRUE(valueGreyed);
    EXPECT_EQ(zAfterOther, "left alone");
}
