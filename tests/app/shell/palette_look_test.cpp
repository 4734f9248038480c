// The tool palette's look after its first-pass set-up: slots the module does
// not use show nothing, and greyed buttons look greyed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/shell.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "shell_fixture.h"
#include "support/headless.h"
#include "support/program_body.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"

namespace {

// The palette as the program's loop shows it (through the event wait),
// then set up for the TIN module as on the loop's first pass.
HWND setUpPalette() {
    const int dialogs[] = {1, 2};
    const int windows[] = {0};
    zuvtest::IdleScript script({whenShown(1, [] { clickItem(1, 150); })});
    int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
    tkWaitEvent(1, dialogs, 2, windows, 1, &x, &y, &dialog, &window, modifiers);
    gsInitToolPalette();
    zuvtest::pumpUntilIdle();
    return tkGetWindowHandle(1);
}

// A control's rectangle in the pixels of the palette's composed image.
RECT inImage(HWND palette, HWND control) {
    RECT window{}, c{};
    GetWindowRect(palette, &window);
    GetWindowRect(control, &c);
    return RECT{c.left - window.left, c.top - window.top, c.right - window.left, c.bottom - window.top};
}

bool inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

// A slot's etched frame lies in the three pixels round it; where that band
// is clear of the shown controls (and of the frames they may draw), the
// palette's face must show through.
TEST(ToolPalette, SlotsTheModuleDoesNotUseShowNothing) {
    zuvtest::runAsProgram([] {
        HWND palette = setUpPalette();
        ASSERT_NE(palette, nullptr);
        ASSERT_EQ(currentModule, 3);
        const platform::Surface image = zuvtest::image(palette);
        std::vector<RECT> shown;
        for (int id = 3; id <= 67; ++id)
            if (HWND h = dialogItem(1, id); h && IsWindowVisible(h)) {
                const RECT r = inImage(palette, h);
                shown.push_back(RECT{r.left - 3, r.top - 3, r.right + 3, r.bottom + 3});
            }
        const std::uint32_t face = GetSysColor(COLOR_BTNFACE);
        const std::uint32_t faceRgb = (face & 0xFF) << 16 | (face & 0xFF00) | (face >> 16 & 0xFF);
        int checked = 0;
        for (int id = 20 + toolButtonCount; id <= 34; ++id) {
            HWND h = dialogItem(1, id);
            ASSERT_NE(h, nullptr) << id;
            EXPECT_FALSE(IsWindowVisible(h)) << id;
            const RECT r = inImage(palette, h);
            for (int y = r.top - 3; y < r.bottom + 2; ++y)
                for (int x = r.left - 3; x < r.right + 2; ++x) {
                    if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
                    bool covered = false;
                    for (const RECT& s : shown) covered = covered || inside(s, x, y);
                    if (covered) continue;
                    ++checked;
                    ASSERT_EQ(image.at(x, y), faceRgb) << "slot " << id << " at " << x << "," << y;
                }
        }
        EXPECT_GT(checked, 0);
    });
}

// A greyed picture keeps no dark stroke: every channel of every pixel is at
// least the shadow grey, while an enabled button keeps its dark ink.
TEST(ToolPalette, GreyedButtonsLookGreyed) {
    zuvtest::runAsProgram([] {
        HWND palette = setUpPalette();
        ASSERT_NE(palette, nullptr);
        for (int id : {40, 43, 44, 45, 46, 49}) tkDisableControl(1, id);
        zuvtest::pumpUntilIdle();
        auto darkPixels = [](HWND h) {
            const platform::Surface s = zuvtest::image(h);
            int n = 0;
            for (std::uint32_t p : s.pixels)
                n += ((p >> 16) & 0xFF) < 0x80 || ((p >> 8) & 0xFF) < 0x80 || (p & 0xFF) < 0x80;
            return n;
        };
        // Greyed by the enabling code and by the palette's own set-up (the
        // ortho slice buttons).
        for (int id : {40, 43, 44, 45, 46, 49, 64, 65}) EXPECT_EQ(darkPixels(dialogItem(1, id)), 0) << id;
        for (int id : {38, 39, 41, 42, 47, 48}) EXPECT_GT(darkPixels(dialogItem(1, id)), 10) << id;
    });
}
