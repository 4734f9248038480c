#include "platform/help/help.h"

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/process.h"
#include "platform/system/scratch.h"

namespace {

// Records what the help engine did instead of starting a browser or showing
// a message box.
struct Seen {
    std::vector<std::string> opened;
    std::vector<std::string> told;
    // The answer recordOpen gives; false plays a system on which the page cannot be opened.
    bool openerWorks = true;
};
// The two recorders are free functions and reach their record through this global, so SetUp has to
// reset it or a test would see the calls of the one before.
Seen seen;

bool recordOpen(const std::string& page) {
    seen.opened.push_back(page);
    return seen.openerWorks;
}
void recordTold(HWND, const char* text) { seen.told.push_back(text); }

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        seen = Seen{};
        platformSetProgramDirectory(dir.path().c_str());
        // The trailing slash lets page names be appended directly, here and in the expected paths.
        help = dir / "help/zuv/";
        // mkdir makes one level at a time, so the parent comes first.
        ASSERT_EQ(::mkdir((dir / "help").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir(help.c_str(), 0700), 0);
        // Topic 21 gets no page, which the lookup table below needs for its fall back to
        // index.html.
        for (const char* page : {"index.html", "using_help.html", "ctx_20.html", "ctx_4294967295.html"})
            writeFile(help + page, "<html></html>\n");
        platform::helpSetOpener(recordOpen);
        platform::helpSetNotifier(recordTold);
    }
    void TearDown() override {
        // The opener, notifier and program directory outlive the fixture object, so they are put
        // back by hand.
        platform::helpSetOpener(nullptr);
        platform::helpSetNotifier(nullptr);
        platformSetProgramDirectory(nullptr);
    }

    ScratchDir dir;
    std::string help;
};

TEST_F(HelpTest, EachCommandFindsItsPageOrTheContents) {
    using Kind = platform::HelpPage::Kind;
    // A null page stands for an empty path in the result. Topic 0xFFFFFFFF has to be written as
    // the unsigned 4294967295, not as -1. Letter case, a folder in front, a missing extension and
    // a ">main" window suffix do not matter to the file name.
    struct Case {
        const char* file;
        UINT command;
        ULONG_PTR data;
        Kind kind;
        const char* page;
    } cases[] = {
        {"zuv.hlp", HELP_CONTENTS, 0, Kind::Page, "index.html"},
        {"zuv.hlp", HELP_FINDER, 0, Kind::Page, "index.html"},
        {"zuv.hlp", HELP_HELPONHELP, 0, Kind::Page, "using_help.html"},
        {"zuv.hlp", HELP_PARTIALKEY, reinterpret_cast<ULONG_PTR>(""), Kind::Page, "index.html"},
        {"zuv.hlp", HELP_CONTEXT, 20, Kind::Page, "ctx_20.html"},
        {"zuv.hlp", HELP_CONTEXT, 21, Kind::Page, "index.html"},
        {"zuv.hlp", HELP_CONTEXT, 0xFFFFFFFFu, Kind::Page, "ctx_4294967295.html"},
        {"ZUV.HLP", HELP_CONTEXT, 20, Kind::Page, "ctx_20.html"},
        {"C:\\Program Files\\ZUV\\zuv.hlp>main", HELP_CONTENTS, 0, Kind::Page, "index.html"},
        {"/opt/zuv/zuv.hlp", HELP_CONTENTS, 0, Kind::Page, "index.html"},
        {"zuv", HELP_CONTENTS, 0, Kind::Page, "index.html"},
        {"another.hlp", HELP_CONTENTS, 0, Kind::NotInstalled, nullptr},
        {"../zuv.hlp/..", HELP_CONTENTS, 0, Kind::NotInstalled, nullptr},
        {"zu v.hlp", HELP_CONTENTS, 0, Kind::NotInstalled, nullptr},
        {"", HELP_CONTENTS, 0, Kind::NotInstalled, nullptr},
        {nullptr, HELP_CONTENTS, 0, Kind::NotInstalled, nullptr},
        {"zuv.hlp", 0x0999, 0, Kind::Unknown, nullptr},
    };
    for (const Case& c : cases) {
        const platform::HelpPage page = platform::helpFindPage(c.file, c.command, c.data);
        // A std::string cannot be built from null, so the null case gets a printable name.
        const std::string what = std::string(c.file ? c.file : "(null)") + " / " + std::to_string(c.command);
        EXPECT_EQ(page.kind, c.kind) << what;
        EXPECT_EQ(page.path, c.page ? help + c.page : std::string()) << what;
    }
}

TEST_F(HelpTest, TheBrowserGetsThePageOrTheUserIsToldWhyNot) {
    HWND frame = reinterpret_cast<HWND>(0x1000);
    EXPECT_TRUE(WinHelpA(frame, "zuv.hlp", HELP_CONTEXT, 20));
    ASSERT_EQ(seen.opened, std::vector<std::string>{help + "ctx_20.html"});
    EXPECT_TRUE(seen.told.empty());

    // The browser window is the user's to close; nothing to quit here.
    EXPECT_TRUE(WinHelpA(frame, "zuv.hlp", HELP_QUIT, 0));
    // An unknown command fails quietly: no page is opened and no message shown.
    EXPECT_FALSE(WinHelpA(frame, "zuv.hlp", 0x0999, 0));
    EXPECT_EQ(seen.opened.size(), 1u);
    EXPECT_TRUE(seen.told.empty());

    seen.openerWorks = false;
    EXPECT_FALSE(WinHelpA(frame, "zuv.hlp", HELP_CONTENTS, 0));
    EXPECT_EQ(seen.told, std::vector<std::string>{platform::kHelpNoBrowser});

    // Replacing the whole record also sets openerWorks back to true, so the next failure comes
    // from the missing file alone.
    seen = Seen{};
    ASSERT_EQ(std::remove((help + "index.html").c_str()), 0);
    // The page for topic 20 still exists, yet without index.html the help counts as not installed
    // and that page is not opened.
    EXPECT_FALSE(WinHelpA(frame, "zuv.hlp", HELP_CONTEXT, 20));
    EXPECT_TRUE(seen.opened.empty());
    EXPECT_EQ(seen.told, std::vector<std::string>{"Help is not installed."});
}

TEST_F(HelpTest, XdgOpenIsStartedWithThePageAndIsNeededToShowIt) {
    platform::helpSetOpener(nullptr);
    const std::string bin = dir / "bin";
    ASSERT_EQ(::mkdir(bin.c_str(), 0700), 0);
    // PATH holds only the empty bin folder, so xdg-open cannot be found.
    EnvVar path("PATH", bin);
    EXPECT_FALSE(WinHelpA(nullptr, "zuv.hlp", HELP_CONTENTS, 0));
    EXPECT_EQ(seen.told, std::vector<std::string>{platform::kHelpNoBrowser});

    // The arguments go to a .part file that is renamed at the end, so args.out appears only when
    // it is complete and the wait below cannot catch half of it.
    writeFile(bin + "/xdg-open",
              "#!/bin/sh\n"
              "out=\"$(dirname \"$0\")/args.out\"\n"
              ": > \"$out.part\"\n"
              "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.part\"; done\n"
              "mv \"$out.part\" \"$out\"\n");
    ASSERT_EQ(::chmod((bin + "/xdg-open").c_str(), 0755), 0);
    // The script needs dirname and mv from the system folders; bin stays in front so that this
    // xdg-open wins over an installed one.
    EnvVar withShell("PATH", bin + ":/usr/bin:/bin");
    EXPECT_TRUE(WinHelpA(nullptr, "zuv.hlp", HELP_HELPONHELP, 0));
    // The script may still be running when WinHelpA returns.
    ASSERT_TRUE(waitForFile(bin + "/args.out"));
    EXPECT_EQ(readFile(bin + "/args.out"), help + "using_help.html\n");
    platformReapChildren();
}

}  // namespace
