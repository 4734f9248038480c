// The Shading Options dialog driven headless from the Display menu: the
// choices each display mode opens with, what OK makes of them, Cancel,
// the greyed controls, the mode kept in the settings file, and the ray
// tracer kept out of every picture until the dialog has run.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/settings/settings.h"
#include "app/shared_menus.h"
#include "app/shell.h"
#include "data/common/module_codes.h"
#include "platform/window/window.h"
#include "render/shading/lighting_options.h"
#include "render/shading/shaded_render.h"
#include "support/headless.h"
#include "support/scratch.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"
#include "ui/common/shell_services.h"
#include "ui/display/shading/shading_options.h"
#include "view_dialogs_fixture.h"
#include "ui/files/new_project.h"

namespace shading_options_test {
namespace {

// Drives the modal dialog from inside the call that opens it. Each test sets the shading globals,
// builds an IdleScript whose steps run while the program waits for input, and then calls
// openShadingOptions. The steps read and press the controls and close the dialog, and the test
// checks the globals once the call has returned. The script must therefore exist before the dialog
// opens, and its last step must close the dialog or the call would not come back. Modes puts the
// shared globals back, so that the tests do not depend on their order.
constexpr int kDialog = 22;
enum : int { kMethodGroup = 3, kHidden = 4, kFlat = 5, kSmooth = 6, kRaytrace = 7, kOptions = 12 };
// In the order of flat modes 1, 2 and 3, so button 21 belongs to mode 1 and button 23 to mode 3.
constexpr int kFlatButtons[] = {21, 22, 23};

// Sets the module and its menu together, because the menu picks that follow go to the menu loaded
// here. A failed ASSERT_TRUE returns from this helper only, and the calling test carries on.
void inModule(int code) {
    currentModule = code;
    currentMenuIndex = code - 3;
    ASSERT_TRUE(gsLoadModuleMenu(currentMenuIndex));
}

// Reads the state from the button itself, so it has to run in a script step while the dialog is
// open.
bool checked(int id) { return SendMessageA(zuvtest::dialogItem(kDialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
bool live(int id) { return zuvtest::enabled(zuvtest::dialogItem(kDialog, id)); }

// The checked button among ids, or -1.
int checkedOf(std::initializer_list<int> ids) {
    // If two buttons were checked at once, the later one in the list would be returned. The -1
    // stays when none is.
    int found = -1;
    for (int id : ids)
        if (checked(id)) found = id;
    return found;
}

// What the dialog showed when it opened.
struct Opened {
    // The -1 values match no button id and optionsLive starts true, so a look() that never ran
    // fails the tests' checks instead of passing by accident.
    int method = -1, flat = -1;
    bool flatLive[3] = {};
    bool raytraceLive = true, optionsLive = true;
};

// Takes everything in one go before a step presses a button, since a press changes both the checks
// and the greying.
Opened look() {
    Opened o;
    o.method = checkedOf({kHidden, kFlat, kSmooth, kRaytrace});
    o.flat = checkedOf({21, 22, 23});
    for (int i = 0; i < 3; ++i) o.flatLive[i] = live(kFlatButtons[i]);
    o.raytraceLive = live(kRaytrace);
    o.optionsLive = live(kOptions);
    return o;
}

// Display > Shading Options..., as the menu's pick runs it.
void openShadingOptions() {
    BYTE quit = 0;
    // Menu 2, item 8 is the same pair that the menu test asks gsMenuItemEnabled about. The quit
    // flag is needed for the call, but nothing here reads it.
    gsDoMenu(&quit, 2, 8);
}

// Copies the three shading globals when built and writes them back when destroyed. It must be
// declared before the first change to them; the restore then also happens when an ASSERT leaves
// the scope early.
struct Modes {
    Modes() : mode(shadingAlgorithm), method(sdShadingMethod), flat(sdFlatMethod) {}
    ~Modes() {
        shadingAlgorithm = mode;
        sdShadingMethod = method;
        sdFlatMethod = flat;
    }
    int mode, method, flat;
};

TEST(ShadingOptions, EachModeOpensWithItsChoicesAndOkMapsThemBack) {
    const struct Case {
        // For modes 0 and 4 the flat column is 22 although those buttons are greyed: the
        // sub-method set below is 1, scan line, and the dialog still shows it as checked.
        int mode;
        int method, flat;  // the buttons checked on opening (-1 none)
        bool flatLive;
    } cases[] = {
        {0, kHidden, 22, false}, {1, kFlat, 21, true}, {2, kFlat, 22, true},
        {3, kFlat, 23, true},    {4, kSmooth, 22, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each mode gets its own program run, so no dialog state carries over from the mode
        // before.
        runProgram([&] {
            Modes kept;
            inModule(MODULE_TIN);
            // The sub-method a fresh run holds: scan line.
            sdShadingMethod = INT_MAX;
            sdFlatMethod = 1;
            // Set after the two selections, so that for mode 3, say, the dialog has to derive Flat
            // and button 23 from the mode and not from the stored sub-method 1.
            shadingAlgorithm = c.mode;
            Opened seen;
            {
                zuvtest::IdleScript script({zuvtest::whenShown(kDialog, [&] {
                    seen = look();
                    // One picture is enough, so only the scan-line case saves it, and it does so
                    // before the click that closes the dialog.
                    if (c.mode == 2) zuvtest::savePng(tkGetWindowHandle(kDialog), "shading-options-dialog");
                    zuvtest::clickItem(kDialog, 1);
                })});
                openShadingOptions();
                // Fails if the dialog closed, or never opened, before the script had run all its
                // steps.
                EXPECT_TRUE(script.finished());
            }
            EXPECT_EQ(seen.method, c.method);
            EXPECT_EQ(seen.flat, c.flat);
            for (bool l : seen.flatLive) EXPECT_EQ(l, c.flatLive);
            EXPECT_TRUE(seen.raytraceLive);
            EXPECT_FALSE(seen.optionsLive) << "Options... belongs to Raytrace alone";
            EXPECT_EQ(shadingAlgorithm, c.mode) << "OK maps the choices back to the same mode";
            EXPECT_FALSE(tkIsWindowShown(kDialog));
        });
    }
}

TEST(ShadingOptions, ChoicesMadeMapToTheirModeAndCancelLeavesTheMode) {
    // From mode 2: the method and sub-method pressed, and the mode OK gives.
    const struct Case {
        // Pressed in this order, which matters. Hidden then Flat gives 2 because button 22,
        // checked since the opening in mode 2, is still the flat choice; Smooth, Flat, 21 gives 1.
        std::vector<int> presses;
        int okMode;
        bool flatLiveAfter;
        bool optionsLiveAfter = false;
    } cases[] = {
        {{kHidden}, 0, false},
        {{kSmooth}, 4, false},
        {{21}, 1, true},
        {{23}, 3, true},
        {{kSmooth, kFlat, 21}, 1, true},
        {{kHidden, kFlat}, 2, true},
        {{kRaytrace}, 5, false, true},
        {{kRaytrace, kSmooth}, 4, false, false},
    };
    // The same presses are closed once with OK (1) and once with Cancel (2). For Raytrace, OK must
    // give 5 while Cancel must leave 2.
    for (const Case& c : cases)
        for (int button : {1, 2}) {
            SCOPED_TRACE(std::to_string(c.okMode) + (button == 1 ? " OK" : " Cancel"));
            runProgram([&] {
                Modes kept;
                inModule(MODULE_2DGRID);
                shadingAlgorithm = 2;
                // raytraceLive starts false and is expected true, so the check fails if the
                // reading step never ran.
                bool flatLive = false, optionsLive = true, raytraceLive = false;
                std::vector<std::function<bool()>> steps;
                // Does nothing but hold the script back until the dialog is up; the press steps
                // after it do not wait for themselves.
                steps.push_back(zuvtest::whenShown(kDialog, [] {}));
                for (int id : c.presses)
                    steps.push_back([id] {
                        // The two radio groups have separate id ranges, 21 to 23 and 4 to 7, and
                        // the id tells which one a press belongs to. Button 23 is chosen within
                        // the first, Smooth (6) within the second.
                        if (id >= 21)
                            zuvtest::chooseRadio(kDialog, 21, 23, id);
                        else
                            zuvtest::chooseRadio(kDialog, kHidden, kRaytrace, id);
                        return true;
                    });
                steps.push_back([&, button] {
                    // Read before the click, because the controls are gone once the dialog closes.
                    // All three flat buttons must be live for flatLive to be true.
                    flatLive = live(21) && live(22) && live(23);
                    optionsLive = live(kOptions);
                    raytraceLive = live(kRaytrace);
                    zuvtest::clickItem(kDialog, button);
                    return true;
                });
                {
                    zuvtest::IdleScript script(steps);
                    openShadingOptions();
                    EXPECT_TRUE(script.finished());
                }
                // The greying follows the presses alone, so it is expected to be the same for both
                // closing buttons.
                EXPECT_EQ(flatLive, c.flatLiveAfter);
                EXPECT_EQ(optionsLive, c.optionsLiveAfter);
                EXPECT_TRUE(raytraceLive);
                EXPECT_EQ(shadingAlgorithm, button == 1 ? c.okMode : 2);
            });
        }
}

// Mode 5 opens on "Raytrace" with "Options..." live; "Options..." runs the
// Ray Tracing Options dialog and relabels the second button "Close", which
// still leaves the mode; the next opening reads "Cancel" again.
TEST(ShadingOptions, OptionsRunsTheRayTraceOptionsAndCancelBecomesClose) {
    // A constexpr constant can be used by value inside the lambda below, which captures nothing.
    constexpr int kRayTraceOptions = 205;
    runProgram([] {
        Modes kept;
        inModule(MODULE_3DGRID);
        shadingAlgorithm = 5;
        Opened seen;
        bool optionsRan = false;
        std::string before, after, reopened;
        // Reads the caption afresh at each call, since the same button 2 changes its text while
        // the dialog is open.
        auto label = [] { return zuvtest::text(zuvtest::dialogItem(kDialog, 2)); };
        {
            zuvtest::IdleScript script(
                {zuvtest::whenShown(kDialog,
                                    [&] {
                                        seen = look();
                                        before = label();
                                        zuvtest::clickItem(kDialog, kOptions);
                                    }),
                 zuvtest::whenShown(kRayTraceOptions,
                                    [&] {
                                        optionsRan = true;
                                        zuvtest::clickItem(kRayTraceOptions, 2);
                                    }),
                 [&] {
                     // Returning false makes the script try this step again later, so the presses
                     // wait until the nested dialog has closed.
                     if (tkIsWindowShown(kRayTraceOptions)) return false;
                     // Smooth would give mode 4 if Close took the choices over. The check for 5
                     // below can therefore tell Close from OK.
                     zuvtest::chooseRadio(kDialog, kHidden, kRaytrace, kSmooth);
                     after = label();
                     zuvtest::clickItem(kDialog, 2);
                     return true;
                 }});
            openShadingOptions();
            EXPECT_TRUE(script.finished());
        }
        EXPECT_EQ(seen.method, kRaytrace);
        EXPECT_TRUE(seen.optionsLive);
        EXPECT_TRUE(optionsRan);
        EXPECT_EQ(before, "Cancel");
        EXPECT_EQ(after, "Close");
        EXPECT_EQ(shadingAlgorithm, 5) << "Close leaves the mode";
        {
            // A second opening in the same program run shows that the caption is set anew each
            // time. OK with nothing pressed must keep mode 5.
            zuvtest::IdleScript script({zuvtest::whenShown(kDialog, [&] {
                reopened = label();
                zuvtest::clickItem(kDialog, 1);
            })});
            openShadingOptions();
            EXPECT_TRUE(script.finished());
        }
        EXPECT_EQ(reopened, "Cancel");
        EXPECT_EQ(shadingAlgorithm, 5);
    });
}

TEST(ShadingOptions, TheSelectionsMapBothWays) {
    // Every mode and back; a pair that names no mode leaves the mode as it was.
    for (int mode = 0; mode <= 5; ++mode) {
        int method = INT_MAX, flat = 1;
        sdiSelectionsOfMode(mode, &method, &flat);
        // The fallback -7 is not a mode, so a pair that was not recognised shows up as -7 instead
        // of passing as the right answer.
        EXPECT_EQ(sdiModeOfSelections(method, flat, -7), mode) << mode;
    }
    int method = INT_MAX, flat = 1;
    sdiSelectionsOfMode(9, &method, &flat);
    EXPECT_EQ(method, INT_MAX) << "a mode out of range changes no selection";
    // Flat sub-methods 5 and -1 and the method INT_MAX match no choice, so each call returns its
    // third argument: 3, 4 and 2.
    EXPECT_EQ(sdiModeOfSelections(1, 5, 3), 3);
    EXPECT_EQ(sdiModeOfSelections(1, -1, 4), 4);
    EXPECT_EQ(sdiModeOfSelections(INT_MAX, 1, 2), 2);
}

TEST(ShadingOptions, TheMenuItemIsLiveInEveryModule) {
    runProgram([] {
        for (int code = MODULE_TIN; code <= MODULE_MAP; ++code) {
            SCOPED_TRACE(code);
            inModule(code);
            // The menus are brought up to date after each module change, so that the check reads
            // the state for this module.
            gsUpdateViewMenus(1);
            EXPECT_TRUE(gsMenuItemEnabled(2, 8));
        }
    });
}

TEST(ShadingOptions, TheSettingsFileKeepsTheModeAndBadValuesStartInScanLine) {
    zuvtest::ScratchDir scratch;
    const std::string path = (scratch.path() / "shading.ini").string();
    Modes kept;
    const struct {
        // A null pointer stands for a file that has the section but no key. Value 5 also gives 2,
        // although the dialog can set mode 5: a ray-traced start is not taken from the file.
        const char* value;
        int mode;
    } cases[] = {{"5", 2}, {"7", 2}, {"-1", 2}, {"0", 0}, {"3", 3}, {"4", 4}, {nullptr, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "missing");
        {
            // The inner block closes the stream, which writes the text to disk before the settings
            // are read from it.
            std::ofstream f(path, std::ios::trunc);
            f << "[Lighting/Shading]\n";
            if (c.value) f << "Shading Algorithm=" << c.value << "\n";
        }
        // 99 is none of the expected results, so a read that left the variable alone would fail.
        shadingAlgorithm = 99;
        gsInitializeGlobalVariables(path.c_str());
        EXPECT_EQ(shadingAlgorithm, c.mode);
    }
    // Save Defaults writes the mode the dialog set.
    shadingAlgorithm = 1;
    std::string message;
    ASSERT_TRUE(gsSaveDefaults(path.c_str(), &message)) << message;
    // Changed between saving and reading, so that the 1 checked below can only have come from the
    // file.
    shadingAlgorithm = 4;
    gsInitializeGlobalVariables(path.c_str());
    EXPECT_EQ(shadingAlgorithm, 1);
}

TEST(ShadingOptions, NoPictureGoesToTheRayTracerBeforeTheDialogRuns) {
    // A ray tracer that counts its calls: whatever the mode, a fresh run's
    // method selection names no choice, and only the method 3 traces.
    Modes kept;
    // Static, so that the lambdas, which capture nothing, can still reach it.
    static int traced = 0;
    // Put back after runProgram returns. A failed ASSERT inside the body leaves only the body, so
    // the restore is still reached.
    const auto savedTrace = sdHooks.rayTrace;
    sdHooks.rayTrace = [](const char*, void (*)()) {
        ++traced;
        return 0;
    };
    runProgram([] {
        // No object an earlier test left behind is drawn: its materials
        // may be gone.
        daNewProject();
        inModule(MODULE_TIN);
        sdShadingMethod = INT_MAX;
        sdFlatMethod = 1;
        for (int mode = 0; mode <= 5; ++mode) {
            SCOPED_TRACE(mode);
            shadingAlgorithm = mode;
            // Reset for each mode, so that a failure is reported under the mode that caused it.
            traced = 0;
            drSelectCanvas(0, -1);
            sdRenderScene();
            // Mode 5 is in the loop as well: with the method still INT_MAX even that picture must
            // not reach the tracer.
            EXPECT_EQ(traced, 0);
        }
    });
    sdHooks.rayTrace = savedTrace;
}

}  // namespace
}  // namespace shading_options_test
