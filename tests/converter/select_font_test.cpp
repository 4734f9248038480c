// The converter's frame answers Window > Select Font as the main program's
// does: the platform's font dialog, and its choice as the toolkit font.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/controls/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/controls/font_list.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/toolkit.h"

namespace {

// Posts the Window menu's Select Font command to the frame and answers the
// font dialog with the step; true when the dialog was answered.
bool selectFont(const std::function<bool()>& answer) {
    zuvtest::IdleScript script({answer});
    PostMessageA(tkFrame, WM_COMMAND, 20014, 0);
    zuvtest::pumpUntilIdle();
    return script.finished();
}

}  // namespace

TEST(ConverterSelectFont, OkTakesTheChoiceAndCancelKeepsIt) {
    const auto families = platform::ctl::listScalableFamilies();
    ASSERT_FALSE(families.empty());
    const std::string face = families.front().name;
    zuvtest::runInToolkit([&] {
        ASSERT_NE(tkFrame, nullptr);
        ASSERT_TRUE(selectFont([&] { return zuvtest::answerFontDialog(face, 2, "14"); }));
        const auto* f = static_cast<const LOGFONTA*>(tkGetToolkitFont());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(std::string(f->lfFaceName), face);
        EXPECT_EQ(f->lfHeight, -19);
        EXPECT_EQ(f->lfWeight, FW_BOLD);

        const LOGFONTA kept = *f;
        ASSERT_TRUE(selectFont([] {
            HWND d = zuvtest::fontDialog();
            if (d) PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
            return d != nullptr;
        }));
        zuvtest::pumpUntilIdle();
        ASSERT_NE(tkGetToolkitFont(), nullptr);
        EXPECT_EQ(std::memcmp(tkGetToolkitFont(), &kept, sizeof kept), 0);
    });
}
