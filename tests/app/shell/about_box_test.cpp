// The about box (dialog 161) driven headless: what it shows, and the ways it
// is closed.
#include <gtest/gtest.h>

#include <functional>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "app/shell.h"
#include "platform/window/input.h"
#include "shell_fixture.h"
#include "support/headless.h"
#include "support/program_body.h"
#include "toolkit/toolkit.h"

TEST(AboutBox, ShowsTitleVersionDateNameAndPicture) {
    zuvtest::runAsProgram([] {
        std::string title, version, date, name, caption;
        int pictureInk = 0;
        zuvtest::IdleScript script({whenShown(161, [&] {
            title = zuvtest::text(tkGetWindowHandle(161));
            version = zuvtest::text(dialogItem(161, 33));
            date = zuvtest::text(dialogItem(161, 34));
            name = zuvtest::text(dialogItem(161, 6));
            caption = zuvtest::text(dialogItem(161, 1));
            // The picture's blue grid lines are there.
            const platform::Surface s = zuvtest::image(dialogItem(161, 100));
            for (std::uint32_t p : s.pixels) pictureInk += (p & 0xFFFFFF) == 0x0000A0;
            const std::string path = zuvtest::savePng(tkGetWindowHandle(161), "about-box");
            if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"))
                std::filesystem::copy_file(path, std::string(docs) + "/about-box.png",
                                           std::filesystem::copy_options::overwrite_existing);
            clickItem(161, 1);
        })});
        gsAboutBox();
        EXPECT_EQ(title, "Zuvarin");
        EXPECT_EQ(version, "ZUV v2.1");
        // The library's build date, in the compiler's form ("Dec 15 2026"):
        // the library may have been built on another day than this test.
        EXPECT_TRUE(std::regex_match(date, std::regex("[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}"))) << date;
        EXPECT_NE(name.find("ZUV"), std::string::npos);
        EXPECT_EQ(caption, "Continue");
        EXPECT_GT(pictureInk, 20);
        EXPECT_FALSE(tkIsWindowShown(161));
    });
}

// Continue, Enter, Escape and Alt+F4 close it. Opened again, it fills in
// its texts afresh.
TEST(AboutBox, ContinueEnterEscapeOrAltF4ClosesIt) {
    zuvtest::runAsProgram([] {
        const struct {
            const char* how;
            std::function<void()> act;
        } cases[] = {
            {"Enter", [] { typeKey(VK_RETURN); }},
            {"Continue", [] { clickItem(161, 1); }},
            {"Escape", [] { typeKey(VK_ESCAPE); }},
            {"Alt+F4",
             [] {
                 platform::wmInputKey(VK_MENU, true);
                 typeKey(VK_F4);
                 platform::wmInputKey(VK_MENU, false);
             }},
        };
        for (const auto& c : cases) {
            bool acted = false;
            zuvtest::IdleScript script({whenShown(161, [&] {
                acted = true;
                c.act();
            })});
            gsAboutBox();
            EXPECT_TRUE(acted) << c.how;
            EXPECT_TRUE(script.finished()) << c.how;
            EXPECT_FALSE(tkIsWindowShown(161)) << c.how;
        }
        // Shown again, the version is filled in once, not twice.
        std::string again;
        zuvtest::IdleScript script({whenShown(161, [&] {
            again = zuvtest::text(dialogItem(161, 33));
            clickItem(161, 1);
        })});
        gsAboutBox();
        EXPECT_EQ(again, "ZUV v2.1");
    });
}
