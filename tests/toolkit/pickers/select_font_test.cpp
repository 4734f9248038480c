// Window > Select Font: the platform's font dialog over the frame, its
// choice as the toolkit font, and a dialog opened afterwards laying out its
// text in that font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "pickers_fixture.h"
#include "platform/controls/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/controls/font_list.h"
#include "platform/window/window.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"

namespace select_font_test {
namespace {

HWND frame() { return tkFrame; }

// The program's own loop, waiting with menus accepted until the script's
// last step picks File > Exit.
void runUntilExit(std::vector<std::function<bool()>> steps) {
    for (auto& s : zuvtest::menuPickSteps(frame, {"File", "Exit"})) steps.push_back(std::move(s));
    zuvtest::IdleScript script(std::move(steps));
    int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
    while (tkWaitEvent(1, nullptr, 0, nullptr, 0, &x, &y, &dialog, &window, modifiers) != EV_MENU) {
    }
    int popup = 0, item = 0;
    tkGetMenuPick(&popup, &item);
    EXPECT_TRUE(script.finished());
}

std::vector<std::function<bool()>> selectFont() { return zuvtest::menuPickSteps(frame, {"Window", "Select Font..."}); }

// How wide the Text Attributes dialog draws its sample in the toolkit
// font: the columns of its sample canvas that hold more than background.
int sampleWidth() {
    DisplayStyle style;
    style.kind = dsText;
    style.color = 1;
    style.u.text.font = 1;
    style.u.text.fill = 0;
    int width = 0;
    zuvtest::IdleScript script({whenShown(AP_TEXT_DIALOG, [&] {
        int w = 0, h = 0;
        drGetWindowCanvasSize(&w, &h, AP_TEXT_DIALOG, 4);
        const std::uint32_t background = canvasPixel(AP_TEXT_DIALOG, 4, 0, 0);
        int left = w, right = -1;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (canvasPixel(AP_TEXT_DIALOG, 4, x, y) != background) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        width = right >= left ? right - left + 1 : 0;
        clickItem(AP_TEXT_DIALOG, 2);
    })});
    apTextAttributesDialog(0, 0, &style);
    return width;
}

std::string chosenFace() {
    const auto* f = static_cast<const LOGFONTA*>(tkGetToolkitFont());
    return f ? f->lfFaceName : "";
}

}  // namespace

TEST(SelectFont, OkMakesTheChoiceTheToolkitFontAndCancelKeepsIt) {
    const auto families = platform::ctl::listScalableFamilies();
    ASSERT_FALSE(families.empty());
    const std::string face = families.back().name;
    runPickers([&] {
        ASSERT_EQ(tkGetToolkitFont(), nullptr);  // the 10-pixel fallback
        const int before = sampleWidth();
        ASSERT_GT(before, 0);

        std::vector<std::function<bool()>> steps = selectFont();
        steps.push_back([&] { return zuvtest::answerFontDialog(face, 2, "14"); });
        runUntilExit(steps);
        const auto* f = static_cast<const LOGFONTA*>(tkGetToolkitFont());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(std::string(f->lfFaceName), face);
        EXPECT_EQ(f->lfHeight, -19);  // 14 points at 96 dpi
        EXPECT_EQ(f->lfWeight, FW_BOLD);
        EXPECT_EQ(f->lfItalic, 0);
        EXPECT_GT(sampleWidth(), before);

        // Cancel, and a face that is not installed (refused by the dialog
        // itself, which stays open), leave the font as it is.
        const LOGFONTA kept = *f;
        steps = selectFont();
        steps.push_back([] {
            HWND d = zuvtest::fontDialog();
            if (!d) return false;
            SetWindowTextA(GetDlgItem(d, kFontDlgFace), "nosuchface");
            zuvtest::injectButton(GetDlgItem(d, IDOK), 2, 2, zuvtest::kLeft, true);
            zuvtest::injectButton(GetDlgItem(d, IDOK), 2, 2, zuvtest::kLeft, false);
            return true;
        });
        std::string warning;
        steps.push_back([&] {
            // The dialog's warning box: its text is control 0xFFFF.
            for (HWND w : zuvtest::allWindows()) {
                if (!zuvtest::visible(w) || !GetDlgItem(w, 0xFFFF)) continue;
                warning = zuvtest::text(GetDlgItem(w, 0xFFFF));
                PostMessageA(w, WM_COMMAND, IDOK, 0);
                return true;
            }
            return false;
        });
        steps.push_back([] {
            HWND d = zuvtest::fontDialog();
            if (!d) return false;
            PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
            return true;
        });
        runUntilExit(steps);
        EXPECT_NE(warning.find("There is no font with that name."), std::string::npos) << warning;
        ASSERT_NE(tkGetToolkitFont(), nullptr);
        EXPECT_EQ(std::memcmp(tkGetToolkitFont(), &kept, sizeof kept), 0);
        EXPECT_EQ(chosenFace(), face);
    });
}

}  // namespace select_font_test
