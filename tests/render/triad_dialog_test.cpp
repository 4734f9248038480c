// The Triad Options dialog driven by clicks: OK stores the length, the
// shown flag and the colour; Cancel puts everything back; the length field
// is greyed while the triad is off. (A click on the check box greys it at
// once only when check boxes report their clicks, which their styling
// brings.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/window/input.h"
#include "platform/window/window.h"
#include "render/legend_options.h"
#include "render/legends.h"
#include "render/render_hooks.h"
#include "render/scene_hooks.h"
#include "scene_window.h"
#include "support/headless.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kDialog = 221;

HWND item(int id) { return tkGetControlHandle(kDialog, id); }

void click(int id) {
    HWND h = item(id);
    ASSERT_NE(h, nullptr) << id;
    RECT r{};
    GetClientRect(h, &r);
    zuvtest::injectButton(h, r.right / 2, r.bottom / 2, zuvtest::kLeft, true);
    zuvtest::injectButton(h, r.right / 2, r.bottom / 2, zuvtest::kLeft, false);
}

std::function<bool()> whenShown(std::function<void()> action) {
    return [action = std::move(action)] {
        if (!tkIsWindowShown(kDialog)) return false;
        action();
        return true;
    };
}

std::function<bool()> step(std::function<void()> action) {
    return [action = std::move(action)] {
        action();
        return true;
    };
}

// Runs the dialog with the triad shown, colour 5 and length 40.
struct TriadDialog {
    explicit TriadDialog(std::vector<std::function<bool()>> steps) {
        triadStyle.display = 1;
        triadStyle.color = 5;
        triadLength = 40;
        zuvtest::IdleScript script(std::move(steps));
        result = dpTriadOptionsDialog();
        finished = script.finished();
    }
    int result = -1;
    bool finished = false;
};

}  // namespace

TEST(TriadDialog, OkStoresTheLengthAndTheShownFlag) {
    runSceneWindow([](int, int) {
        int redraws = 0;
        static int* counter = &redraws;
        rdHooks.tkRequestRedraw = [](int) {
            ++*counter;
            return 0;
        };
        TriadDialog d({whenShown([] {
                           EXPECT_EQ(zuvtest::text(item(5)), "40");
                           EXPECT_TRUE(IsWindowEnabled(item(5)));
                           const std::string path = zuvtest::savePng(tkGetWindowHandle(kDialog), "triad-options");
                           EXPECT_FALSE(path.empty());
                           SetWindowTextA(item(5), "120");
                           click(1);
                       })});
        EXPECT_TRUE(d.finished);
        EXPECT_EQ(d.result, 0);
        EXPECT_EQ(triadLength, 120);
        EXPECT_EQ(triadStyle.display, 1);
        EXPECT_EQ(triadStyle.color, 5);
        EXPECT_EQ(redraws, 1) << "OK asks for a redraw of the graphics window";
        EXPECT_FALSE(tkIsWindowShown(kDialog));
        rdHooks = RenderHooks();
    });
}

TEST(TriadDialog, CancelRestoresEverythingTheUserChanged) {
    runSceneWindow([](int, int) {
        TriadDialog d({whenShown([] { click(3); }), step([] {
                           SetWindowTextA(item(5), "300");
                           click(2);
                       })});
        EXPECT_TRUE(d.finished);
        EXPECT_EQ(d.result, 1);
        EXPECT_EQ(triadStyle.display, 1);
        EXPECT_EQ(triadLength, 40);
        EXPECT_EQ(triadStyle.color, 5);
    });
}

TEST(TriadDialog, TheTriadTurnedOffAndALengthBeyondTheLimitIsHeldAtIt) {
    runSceneWindow([](int, int) {
        TriadDialog d({whenShown([] { click(3); }), step([] {
                           click(3);  // on again: the length comes back
                       }),
                       step([] {
                           EXPECT_TRUE(IsWindowEnabled(item(5)));
                           click(3);
                           SetWindowTextA(item(5), "5000");
                           click(1);
                       })});
        EXPECT_EQ(d.result, 0);
        EXPECT_EQ(triadStyle.display, 0);
        EXPECT_EQ(triadLength, 1000);
    });
}

TEST(TriadDialog, TheSwatchOpensTheColourPickerAndOkKeepsItsColour) {
    runSceneWindow([](int, int) {
        dpHooks.apColorPatternDialog = [](int x, int y, int* color) {
            EXPECT_EQ(x, 300);
            EXPECT_EQ(y, 300);
            EXPECT_EQ(*color, 5);
            *color = 12;
            return true;
        };
        for (int button : {2, 1}) {
            TriadDialog d({whenShown([] { click(4); }), step([button] { click(button); })});
            EXPECT_EQ(triadStyle.color, button == 1 ? 12 : 5) << button;
        }
        dpHooks = DpSceneHooks();
    });
}

TEST(TriadDialog, TheLengthIsGreyedWhileTheTriadIsOff) {
    runSceneWindow([](int, int) {
        for (BYTE shown : {0, 1}) {
            triadStyle.display = shown;
            zuvtest::IdleScript script({whenShown([shown] {
                EXPECT_EQ(IsWindowEnabled(item(5)) != 0, shown != 0);
                EXPECT_EQ(IsWindowEnabled(item(6)) != 0, shown != 0);
                EXPECT_TRUE(IsWindowEnabled(item(4)));
                click(2);
            })});
            EXPECT_EQ(dpTriadOptionsDialog(), 1);
            EXPECT_TRUE(script.finished());
        }
    });
}
