// The status strip: help texts of controls, prompts, the progress bar and
// its Escape; help text lookup; font records in their text form; the
// temporary and start directories.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/gdi/surface.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "services_fixture.h"
#include "support/headless.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/file_dialogs.h"
#include "foundation/font_record.h"
#include "toolkit/services/help_texts.h"
#include "foundation/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit.h"
#include "support/scoped_env.h"
#include "support/scratch.h"
#include "support/unprivileged.h"

namespace {

HWND strip() { return tkGetControlHandle(kStatusWindow, kStatusControl); }

// The edit strip along the frame, as the program shows it at start.
void openEditStrip() {
    // The strip has to be shown before its pixels are read. Draining handles the messages queued
    // by showing it, so they do not interfere with what a test draws afterwards.
    tkShowWindow(tkFindWindow(kStatusWindow, 1, 1));
    tkDrainMessages();
}

// Pixels of the strip that differ from its background (palette entry 2).
int inkIn(HWND h, int x0, int x1) {
    platform::Surface image = zuvtest::image(h);
    // An image without pixels has no corner to take the background from, so it counts as no ink.
    if (image.width == 0 || image.height == 0) return 0;
    const std::uint32_t background = image.at(0, 0);  // never drawn on: text and bar leave the corner alone
    // The column range is cut to the image, which lets callers pass 0 to 10000 for the whole
    // strip.
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x)
            if (image.at(x, y) != background) ++count;
    return count;
}

}  // namespace

TEST(HelpTexts, LookupByWindowAndControl) {
    runServices([] {
        ControlRecord r{};
        const struct {
            unsigned window;
            int control;
            const char* text;
        } cases[] = {
            {0, 77, "Main graphics window.  Zuvarin, Version 2.1"},
            {138, 3, "Calibration plots are displayed in this window.  Select a plot with the mouse to make it the "
                     "active plot."},
            {60, 6, "Display any duplicate points in red."},
            {22, 7, ""},   // its string id has no string
            {135, 1, ""},  // no block
            {283, 1, ""},
            {16, 99, ""},  // no entry
        };
        for (const auto& c : cases) {
            // The record starts with an old text, so the cases that expect an empty one prove that
            // a failed lookup clears it.
            std::snprintf(r.helpText, sizeof r.helpText, "old");
            // The control is identified by the id in the record, and the window is passed
            // separately.
            r.id = c.control;
            tkLoadHelpText(c.window, &r);
            EXPECT_STREQ(r.helpText, c.text) << c.window << "/" << c.control;
        }
        // A null record must be accepted; the test only needs the call to return.
        tkLoadHelpText(0, nullptr);
        // Controls made from a template get their texts.
        ASSERT_NE(tkFindWindowControl(17, 2, 1), nullptr);
        EXPECT_STREQ(tkFindWindowControl(17, 2, 0)->helpText, "Abort the impending action.");
        tkCloseWindow(17);
    });
}

TEST(StatusStrip, ShowsAControlsHelpTextAndDropsTextsDuringAPrompt) {
    runServices([] {
        openEditStrip();
        // The callback discards the result of gnShowStatusText, which the test therefore checks
        // through direct calls.
        tkSetStatusCallback([](int show, const char* text) { gnShowStatusText(show, text); });
        ASSERT_TRUE(tkIsWindowShown(kStatusWindow));
        ASSERT_NE(strip(), nullptr);
        // Clearing the strip first gives a known start: any ink found later comes from the help
        // text.
        EXPECT_EQ(gnShowStatusText(0, nullptr), 1);
        EXPECT_EQ(inkIn(strip(), 0, 10000), 0);
        // The control procedures hand the help text of the control under the
        // pointer to the status-line callback.
        ControlRecord* cancel = tkFindWindowControl(17, 2, 1);
        ASSERT_NE(cancel, nullptr);
        ASSERT_NE(tkStatusCallback, nullptr);
        // The callback is called directly with the text of the Cancel button, so no pointer has to
        // be moved over the control.
        tkStatusCallback(1, cancel->helpText);
        EXPECT_GT(inkIn(strip(), 0, 10000), 0);
        EXPECT_EQ(inkIn(strip(), 0, 14), 0);  // the left margin
        tkCloseWindow(17);

        gnShowPrompt("Click a point.");
        // A status text offered during a prompt is refused with 0. The empty strip after the
        // prompt is cleared shows that the text was not kept for later either.
        EXPECT_EQ(gnShowStatusText(1, "dropped"), 0);
        gnClearPrompt();
        EXPECT_EQ(inkIn(strip(), 0, 10000), 0);
    });
}

TEST(StatusStrip, PromptForClickEndsOnClickEnterOrEscape) {
    runServices([] {
        {
            // No dialog opens here, so the step is a plain function that returns true once it has
            // done its work. The press and the release both go to window 0, the main graphics
            // window.
            zuvtest::IdleScript s({[] { return zuvtest::injectButton(tkGetWindowHandle(0), 20, 20, 0, true) &&
                                               zuvtest::injectButton(tkGetWindowHandle(0), 20, 20, 0, false); }});
            EXPECT_EQ(gnPromptForClick("Click in the window."), 2);
        }
        {
            // typeKey returns nothing, so the comma expression supplies the true that marks the
            // step as done.
            zuvtest::IdleScript s({[] { return typeKey(VK_RETURN), true; }});
            EXPECT_EQ(gnPromptForClick("Click in the window."), 2);
        }
        {
            zuvtest::IdleScript s({[] { return typeKey(VK_ESCAPE), true; }});
            // Escape is the one ending of the three that gives 0; a click and Enter both give 2.
            EXPECT_EQ(gnPromptForClick("Click in the window."), 0);
        }
    });
}

TEST(Progress, EscapeCancelsMidLoopWithoutPumping) {
    runServices([] {
        openEditStrip();
        gnBusyCursor(1);
        // The last argument gives the phase of a run: 0 starts it, 1 updates it and 2 ends it.
        EXPECT_EQ(gnProgress(0, "Interpolating", 0), 1);
        // The value -1 would mean that the loop ran to its end without noticing Escape.
        int stoppedAt = -1;
        for (int i = 1; i <= 1000; ++i) {
            // The key is pressed just before the update for 600, so that same update is the first
            // that can see it. Setting the key state directly matters because the loop handles no
            // messages.
            if (i == 600) platform::wmInputSyncKey(VK_ESCAPE, true);  // held from now on; no message pumped
            if (!gnProgress(i / 1000.0, "Interpolating", 1)) {
                stoppedAt = i;
                break;
            }
            // Halfway through, the bar is certain to be on the strip, so the picture is taken and
            // the ink is checked here, well before the cancel clears it.
            if (i == 500) {
                const std::string path = zuvtest::savePng(tkGetWindowHandle(kStatusWindow), "progress-bar");
                EXPECT_FALSE(path.empty());
                if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"))
                    std::filesystem::copy_file(path, std::string(docs) + "/progress-bar.png",
                                               std::filesystem::copy_options::overwrite_existing);
                EXPECT_GT(inkIn(strip(), 0, 10000), 0);
            }
        }
        // The key is released again so that it does not count as held in whatever runs next.
        platform::wmInputSyncKey(VK_ESCAPE, false);
        // The 1 % filter: 0.600 passes (60 after 59), so Escape is seen there.
        EXPECT_EQ(stoppedAt, 600);
        EXPECT_EQ(inkIn(strip(), 0, 10000), 0);  // the run ended: the strip is clear
    });
}

TEST(Progress, UpdatesWithinOnePercentDoNotRedraw) {
    runServices([] {
        openEditStrip();
        gnProgress(0, "Work", 0);
        gnProgress(0.505, "Work", 1);
        const platform::Surface before = zuvtest::image(strip());
        // Both 0.505 and 0.5 are 50 in whole percent, so this update is skipped. The changed title
        // makes a redraw visible in the pixels if one happened.
        gnProgress(0.5, "Other title", 1);
        const platform::Surface after = zuvtest::image(strip());
        EXPECT_EQ(before.pixels, after.pixels);
        gnProgress(1.3, "Work", 1);  // clipped, shows 100%
        // The closing call returns 1, as a run does that was not cancelled.
        EXPECT_EQ(gnProgress(1, "Work", 2), 1);
    });
}

// A run that follows another (ended or not) shows on a clean strip: what it
// shows is what it shows after a fresh start, with nothing of the earlier
// run's longer title left beside its own.
TEST(Progress, ANewRunShowsNothingOfThePreviousRunsText) {
    runServices([] {
        openEditStrip();
        const char* const earlier = "Reading 2D Scatter Point File (wells_with_a_long_name.xy)";
        // The same short run is drawn each time and stopped at 30 %, so two images can differ only
        // through what was on the strip before.
        auto second = [] {
            gnProgress(0, "Triangulating...", 0);
            gnProgress(0.3, "Triangulating...", 1);
            return zuvtest::image(strip()).pixels;
        };
        for (bool ended : {true, false}) {
            SCOPED_TRACE(ended ? "ended" : "left running");
            gnProgress(0, earlier, 0);
            gnProgress(0.6, earlier, 1);
            // In the second pass the earlier run is never ended, so the start of the new run alone
            // has to clear the long title.
            if (ended) gnProgress(1, earlier, 2);
            const auto after = second();
            // The run is ended before the reference image is drawn. The reference then follows a
            // run with the same title, which leaves no longer text that could show beside it.
            gnProgress(1, "Triangulating...", 2);
            const auto fresh = second();
            gnProgress(1, "Triangulating...", 2);
            EXPECT_TRUE(after == fresh);
        }
    });
}

TEST(FontRecords, RoundTripThroughTheirTextForm) {
    // The values are distinct where it matters: the checks below find 700 as the weight and 238 as
    // the character set, so a shifted position would be noticed.
    const int numbers[13] = {-13, 0, 0, 0, 700, 1, 0, 0, 238, 3, 2, 1, 34};
    FontRecord* f = ouNewFont(numbers, "DejaVu Sans");
    ASSERT_NE(f, nullptr);
    std::string text;
    ouFontToString(ouFontValueOf(f), text);
    EXPECT_EQ(text, "-13 0 0 0 700 1 0 0 238 3 2 1 34 \"DejaVu Sans\"");
    FontValue back = 0;
    // Reading the text makes a second record, separate from the first, and the test deletes both.
    ASSERT_TRUE(ouFontFromString(text.c_str(), &back));
    const FontRecord* g = ouFontRecordOf(back);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->charSet, 238);
    EXPECT_EQ(g->weight, 700);
    EXPECT_STREQ(g->faceName, "DejaVu Sans");
    // Writing the record again compares all 13 numbers and the name at once, beyond the three
    // fields checked singly.
    std::string again;
    ouFontToString(back, again);
    EXPECT_EQ(again, text);
    delete g;
    delete f;

    // Small stock values are not records and do not come back as they were: 0 and 1 are both
    // written as "1", 2 is written as "2", and each of these texts is read as 0.
    const struct {
        FontValue value;
        const char* text;
    } stock[] = {{0, "1"}, {1, "1"}, {2, "2"}};
    for (const auto& s : stock) {
        ouFontToString(s.value, text);
        EXPECT_EQ(text, s.text);
        // The start value 99 shows that the call really wrote the 0.
        FontValue v = 99;
        ASSERT_TRUE(ouFontFromString(text.c_str(), &v));
        EXPECT_EQ(v, 0);
    }
    FontValue noName = 0;
    // Thirteen numbers without a quoted name are still accepted, and the face name falls back to
    // Arial.
    ASSERT_TRUE(ouFontFromString("10 0 0 0 400 0 0 0 0 0 0 0 0", &noName));
    EXPECT_STREQ(ouFontRecordOf(noName)->faceName, "Arial");
    delete ouFontRecordOf(noName);
}

TEST(Directories, TempProbeNeverTouchesAUsersFile) {
    const zuvtest::ScratchDir scratch;
    const std::filesystem::path dir = scratch.path() / "temp-probe";
    std::filesystem::create_directories(dir);
    // A file of the name an older probe wrote over stays as it was.
    std::ofstream(dir / "kqdkqd.kqd") << "keep";
    // The temporary directory is taken from this variable, which is set only for the duration of
    // the test.
    const zuvtest::ScopedEnv temp("TEMP", dir.string());
    std::string out;
    ouGetTempDirectory(out);
    EXPECT_EQ(out, dir.string() + "/");
    std::ifstream in(dir / "kqdkqd.kqd");
    std::string content;
    in >> content;
    EXPECT_EQ(content, "keep");
    // The single entry left is the file made above, so the probe has removed whatever it created.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
    std::filesystem::remove_all(dir);

    std::string a, b;
    // The start directory is not known beforehand, so only its closing slash is checked.
    ouGetStartDirectory(a);
    ouSetStartDirectory("/data/projects/");
    ouGetStartDirectory(b);
    EXPECT_EQ(a.back(), '/');
    EXPECT_EQ(b, "/data/projects/");
    // A path given without a slash gets one, while the path above that already had it did not get
    // a second.
    ouSetStartDirectory("/data/projects");
    ouGetStartDirectory(b);
    EXPECT_EQ(b, "/data/projects/");
}

TEST(Directories, AnUnwritableTempDirectoryAsksForAnother) {
    const zuvtest::ScratchDir scratch;
    // The body runs without privileges because a superuser may write to a directory whatever its
    // mode, and the question would then never appear.
    zuvtest::runUnprivileged({scratch.path()}, [&] { runServices([&] {
        const std::filesystem::path locked = scratch.path() / "locked";
        const std::filesystem::path open = scratch.path() / "open";
        std::filesystem::create_directories(locked);
        std::filesystem::create_directories(open);
        // Mode 0500 lets the owner list and enter the directory but not create a file in it.
        chmod(locked.c_str(), 0500);
        const zuvtest::ScopedEnv temp("TEMP", locked.string());
        std::string prompt;
        // The step reads the question from control 6 and answers in the entry field, control 3,
        // with a directory that can be written to.
        zuvtest::IdleScript s({whenShown(49, [&] {
            prompt = itemText(49, 6);
            SetWindowTextA(dialogItem(49, 3), open.c_str());
            clickItem(49, 1);
        })});
        std::string out;
        ouGetTempDirectory(out);
        EXPECT_EQ(prompt, "Cannot write to " + locked.string() + "/. Enter a directory for temp files.");
        EXPECT_EQ(out, open.string() + "/");
        // Write permission is given back before the removal, since deleting anything inside the
        // directory would need it.
        chmod(locked.c_str(), 0700);
        std::filesystem::remove_all(locked);
        std::filesystem::remove_all(open);
    }); });
}

TEST(SmallServices, CutAtPeriodAndRandomNonZero) {
    // The names are arrays and not literals because the function writes into them. It ends the
    // text at the first period, at index 5 after "model", and returns the place of the cut; the
    // later period plays no part.
    char name[] = "model.2dm.bak";
    EXPECT_EQ(gnCutAtPeriod(name), name + 5);
    EXPECT_STREQ(name, "model");
    char plain[] = "model";
    // Without a period there is nothing to cut, so the result is null and the name stays whole.
    EXPECT_EQ(gnCutAtPeriod(plain), nullptr);
    EXPECT_STREQ(plain, "model");
    // A thousand draws make a zero likely to show up if it were common, but they do not prove that
    // it cannot occur.
    for (int i = 0; i < 1000; ++i) EXPECT_NE(gnRandomNonZero(), 0);
}
