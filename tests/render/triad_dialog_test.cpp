// The Triad Options dialog driven by clicks: OK stores the length, the
// shown flag and the colour chosen in the colour picker; Cancel puts
// everything back; the length field is greyed while the triad is off.
#include <gtest/gtest.h>

#include <functional>

#include "render/scene/legend_options.h"
#include "render/scene/legends.h"
#include "render/render_hooks.h"
#include "scene_window.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"

namespace {

// The steps below address this dialog's items by number: 1 is OK, 2 is Cancel, 3 the check box for
// showing the triad, 4 the colour swatch and 5 the length field.
constexpr int kDialog = 221;

using zuvtest::clickItem;
using zuvtest::dialogItem;
using zuvtest::toggleCheck;
using zuvtest::typeInto;
using zuvtest::whenShown;

// Runs the dialog with the triad shown, colour 5 and length 40; the triad
// goes back as it was when it goes.
struct TriadDialog {
    // The script has to exist before the dialog is called, because the call returns only after one
    // of the steps has closed the dialog. Both outcomes are then kept as members, so a test checks
    // them once the constructor is done.
    explicit TriadDialog(std::vector<std::function<bool()>> steps) {
        triadStyle.display = 1;
        triadStyle.color = 5;
        triadLength = 40;
        zuvtest::IdleScript script(std::move(steps));
        result = dpTriadOptionsDialog();
        finished = script.finished();
    }
    // The globals go back here, so a test must check triadStyle and triadLength while its
    // TriadDialog is still alive.
    ~TriadDialog() {
        triadStyle = keptStyle;
        triadLength = keptLength;
    }
    TriadDialog(const TriadDialog&) = delete;
    TriadDialog& operator=(const TriadDialog&) = delete;
    // Stays -1 until the dialog returns; the tests expect 0 after OK and 1 after Cancel.
    int result = -1;
    bool finished = false;

private:
    // Taken before the constructor's body sets the dialog's starting values.
    DisplayStyle keptStyle = triadStyle;
    decltype(triadLength) keptLength = triadLength;
};

}  // namespace

TEST(TriadDialog, OkStoresTheLengthAndTheShownFlag) {
    runSceneWindow([](int, int) {
        // The hooks the program connected come back, also when an
        // assertion ends the body: later tests draw through them.
        struct HooksBack {
            // Copied when hooksBack is declared, which therefore has to come before the counting
            // hook is installed.
            RenderHooks kept = rdHooks;
            ~HooksBack() { rdHooks = kept; }
        } hooksBack;
        int redraws = 0;
        // A static can be used in a lambda without being captured, so the hook can count into the
        // local variable and still be a captureless lambda.
        static int* counter = &redraws;
        rdHooks.tkRequestRedraw = [](int) {
            ++*counter;
            return 0;
        };
        TriadDialog d({whenShown(kDialog, [] {
            EXPECT_EQ(zuvtest::text(dialogItem(kDialog, 5)), "40");
            EXPECT_TRUE(IsWindowEnabled(dialogItem(kDialog, 5)));
            const std::string path = zuvtest::savePng(tkGetWindowHandle(kDialog), "triad-options");
            EXPECT_FALSE(path.empty());
            typeInto(kDialog, 5, "120");
            clickItem(kDialog, 1);
        })});
        EXPECT_TRUE(d.finished);
        EXPECT_EQ(d.result, 0);
        EXPECT_EQ(triadLength, 120);
        EXPECT_EQ(triadStyle.display, 1);
        EXPECT_EQ(triadStyle.color, 5);
        EXPECT_EQ(redraws, 1) << "OK asks for a redraw of the graphics window";
        EXPECT_FALSE(tkIsWindowShown(kDialog));
    });
}

TEST(TriadDialog, TheLengthIsGreyedWhileTheTriadIsOffAndCancelRestores) {
    runSceneWindow([](int, int) {
        // Each toggle's effect is checked in the step after it. The check box goes from on to off
        // (length greyed), to on (300 typed) and to off again, so at Cancel both the flag and the
        // length differ from the starting 1 and 40.
        TriadDialog d({whenShown(kDialog, [] { toggleCheck(kDialog, 3); }),
                       whenShown(kDialog,
                                 [] {
                                     EXPECT_FALSE(IsWindowEnabled(dialogItem(kDialog, 5)));
                                     EXPECT_FALSE(IsWindowEnabled(dialogItem(kDialog, 6)));
                                     toggleCheck(kDialog, 3);
                                 }),
                       whenShown(kDialog,
                                 [] {
                                     EXPECT_TRUE(IsWindowEnabled(dialogItem(kDialog, 5)));
                                     typeInto(kDialog, 5, "300");
                                     toggleCheck(kDialog, 3);
                                 }),
                       whenShown(kDialog, [] { clickItem(kDialog, 2); })});
        EXPECT_TRUE(d.finished);
        EXPECT_EQ(d.result, 1);
        EXPECT_EQ(triadStyle.display, 1);
        EXPECT_EQ(triadLength, 40);
        EXPECT_EQ(triadStyle.color, 5);
    });
}

TEST(TriadDialog, TheTriadTurnedOffAndALengthBeyondTheLimitIsRefused) {
    runSceneWindow([](int, int) {
        // The length is typed after the triad is turned off. OK still closes the dialog with 0 and
        // stores the flag, while the length keeps its starting 40.
        TriadDialog d({whenShown(kDialog, [] { toggleCheck(kDialog, 3); }), whenShown(kDialog, [] {
                           typeInto(kDialog, 5, "5000");
                           clickItem(kDialog, 1);
                       })});
        EXPECT_EQ(d.result, 0);
        EXPECT_EQ(triadStyle.display, 0);
        EXPECT_EQ(triadLength, 40);
    });
}

TEST(TriadDialog, TheSwatchOpensTheColourPickerAndOkKeepsItsColour) {
    runSceneWindow([](int, int) {
        // Cancel runs first, then OK, each with a new TriadDialog that starts from colour 5. The
        // picker is confirmed with its own OK both times, so only the last click in the triad
        // dialog decides: button 2 leaves 5, button 1 stores 12.
        for (int button : {2, 1}) {
            TriadDialog d({whenShown(kDialog, [] { clickItem(kDialog, 4); }),
                           whenShown(AP_COLOR_DIALOG, [] { zuvtest::clickSwatch(AP_COLOR_DIALOG, 3, 12); }),
                           whenShown(AP_COLOR_DIALOG, [] { clickItem(AP_COLOR_DIALOG, 1); }),
                           whenShown(kDialog, [button] { clickItem(kDialog, button); })});
            EXPECT_TRUE(d.finished);
            EXPECT_EQ(triadStyle.color, button == 1 ? 12 : 5) << button;
        }
    });
}
