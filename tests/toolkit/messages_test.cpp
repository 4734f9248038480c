/*
 * Checks the path of a message from gnMessage to whichever presenter is installed, and the
 * wrapping of text into lines and message box slots. MessageRecorder takes the presenter's place
 * while it is in scope, so a test can read back what was said. The wrap tests pass tenPixelsEach
 * as the measure, which makes every expected break a matter of counting characters. The last test
 * measures real text instead and therefore runs inside the toolkit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/recorder.h"
#include "toolkit/services/messages.h"
#include "toolkit/controls/dialog_steps.h"
#include "support/dialog_driver.h"

namespace {

// Every character is ten pixels wide.
int tenPixelsEach(const char* text, void*) { return 10 * static_cast<int>(std::strlen(text)); }

// A null text must reach the presenter as an empty string, so the second call records "" and not a
// missing message.
TEST(Messages, ThePresenterReceivesKindAndText) {
    MessageRecorder recorder;
    gnMessage(mkWarning, "Careful");
    gnMessage(mkInformation, nullptr);
    ASSERT_EQ(recorder.messages().size(), 2u);
    EXPECT_EQ(recorder.messages()[0].kind, mkWarning);
    EXPECT_EQ(recorder.messages()[0].text, "Careful");
    EXPECT_EQ(recorder.messages()[1].text, "");
}

// No recorder is set up here, so the default presenter must be in place: a test that left its own
// installed would make this one fail. Kind 7 has no title and is written by number.
TEST(Messages, TheDefaultPresenterWritesKindAndTextToTheErrorStream) {
    const struct {
        int kind;
        const char* expected;
    } cases[] = {{mkStop, "Stop: halt\n"}, {mkInformation, "Information: halt\n"}, {mkInquiry, "Inquiry: halt\n"},
                 {mkWarning, "Warning: halt\n"}, {7, "Message 7: halt\n"}};
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        gnMessage(c.kind, "halt");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected);
    }
    EXPECT_EQ(gnMessageKindTitle(312), std::string("Inquiry"));
    EXPECT_EQ(gnMessageKindTitle(0), nullptr);
}

// The beeps go to the error stream while the recorder takes the message, so the captured text is
// the two bell characters alone.
TEST(Messages, OutOfMemoryBeepsTwiceAndNamesTheFunction) {
    MessageRecorder recorder;
    testing::internal::CaptureStderr();
    gnOutOfMemory("gmGalloc");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\a\a");
    EXPECT_TRUE(recorder.said(mkStop, "This machine does not have enough memory for this operation.  Save your data "
                                      "and exit ZUV. (gmGalloc)"));
    // A name of 400 characters makes the message too long for its limit: it is cut to 259
    // characters.
    gnOutOfMemory(std::string(400, 'x').c_str());
    EXPECT_EQ(recorder.messages().back().text.size(), 259u);
}

TEST(Messages, FormattedTexts) {
    EXPECT_EQ(gnFormatText("Error reading file %s, (sizefloat is %d)", "a.dat", 12),
              "Error reading file a.dat, (sizefloat is 12)");
    EXPECT_EQ(gnFormatText("%s", std::string(1000, 'y').c_str()).size(), 1000u);
}

// Seven characters take 70 pixels, so "aaa bbb" just fits a width of 70 and no longer fits 69. In
// the last row "     bb" is 70 pixels against 60: it overflows on its last character and starts a
// line. That line holds five blanks, the text's own blank and then "c", again 70 pixels, so it
// breaks at the blank and leaves a line of indent only.
TEST(WordWrap, LinesBreakAtTheBlankBeforeTheOverflow) {
    const struct {
        const char* text;
        int width;
        bool indent;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 100, false, {""}},
        {"short", 100, false, {"short"}},
        {"aaa bbb ccc ddd", 70, false, {"aaa bbb", "ccc ddd"}},
        {"aaa bbb ccc ddd", 69, false, {"aaa", "bbb", "ccc", "ddd"}},
        // A word wider than the width keeps the overflowing character; an
        // overflow starts a new line even at the end of the text.
        {"abcdefghij", 40, false, {"abcde", "fghij", ""}},
        {"abcdefghijklm", 40, false, {"abcde", "fghij", "klm"}},
        // Continuation lines begin with five blanks that are never a break point.
        {"aaaa bbbbbbbbb", 100, true, {"aaaa", "     bbbbbb", "     bbb"}},
        {"aaaa bb cc", 60, true, {"aaaa", "     bb", "     ", "     cc", "     "}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gniWrapLines(c.text, c.width, c.indent, tenPixelsEach, nullptr), c.lines) << c.text << " " << c.width;
}

// At ten pixels each, 600 characters need 6000 pixels, far below the width given, so only the slot
// limit breaks the text: 254, 254 and 92 characters.
TEST(WordWrap, NoLineIsLongerThanASlot) {
    const std::string long_(600, 'z');
    const std::vector<std::string> lines = gniWrapLines(long_.c_str(), 1000000, false, tenPixelsEach, nullptr);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 254u);
    EXPECT_EQ(lines[2].size(), 600u - 2 * 254u);
}

// A text shorter than the width goes to the middle slot alone. One of exactly 380 pixels already
// takes the top slot and leaves the middle empty but shown. Of four words of 300 pixels each, the
// first three fill the slots and the fourth is dropped.
TEST(WordWrap, MessageBoxLayoutOfUpToThreeLines) {
    const std::string exactly(38, 'w');  // 380 pixels
    const struct {
        std::string text;
        std::string top, middle, bottom;
        bool topShown, bottomShown;
    } cases[] = {
        {"A short message", "", "A short message", "", false, false},
        {exactly, exactly, "", "", true, false},
        {std::string(30, 'a') + " " + std::string(30, 'b'), std::string(30, 'a'), std::string(30, 'b'), "", true, false},
        {std::string(30, 'a') + " " + std::string(30, 'b') + " " + std::string(30, 'c') + " " + std::string(30, 'd'),
         std::string(30, 'a'), std::string(30, 'b'), std::string(30, 'c'), true, true},
    };
    for (const auto& c : cases) {
        const GnMessageLayout layout = gniLayoutMessage(c.text.c_str(), 380, tenPixelsEach, nullptr);
        EXPECT_EQ(layout.shown[0], c.topShown) << c.text;
        EXPECT_TRUE(layout.shown[1]);
        EXPECT_EQ(layout.shown[2], c.bottomShown) << c.text;
        EXPECT_EQ(layout.lines[0], c.top);
        EXPECT_EQ(layout.lines[1], c.middle);
        EXPECT_EQ(layout.lines[2], c.bottom);
    }
}

TEST(Messages, PresentersCanBeStackedAndRestored) {
    // Setting null returns the presenter found at the start. The final comparison holds only if
    // the recorder puts back what it replaced, and if null stands for that same starting
    // presenter.
    GnMessagePresenter original = gnSetMessagePresenter(nullptr);
    {
        MessageRecorder outer;
        gnMessage(mkStop, "one");
        EXPECT_EQ(outer.messages().size(), 1u);
    }
    EXPECT_EQ(gnSetMessagePresenter(original), original);
}

}  // namespace

// The wrapper of many texts measures through a context of its own: its
// lines are those of the wrap that opens a context for every measure,
// whatever the characters.
TEST(WordWrap, TheLongRunWrapperGivesTheLinesOfTheOneByOneWrap) {
    zuvtest::runInToolkit([] {
        const GnTextWrapper wrapper;
        const char* const texts[] = {
            "",
            "short",
            " Error:  Zero or negative hydraulic conductivity and/or Van Genuchten parameters found in material #7.",
            " Warning:  x-permeability values between elements 12 and 13 differ by more than 3 orders of magnitude.",
            "Caf\xC3\xA9 na\xC3\xAFve \xC3\xA9l\xC3\xA9ment, \xE2\x82\xAC 12 and more words to wrap beyond the width",
            "Latin-1 bytes \xE9\xE8\xE0 and a tab\there, then words enough to reach the end of a line",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
        };
        // Seven texts, two widths and both indent settings give 28 comparisons, among them bytes
        // outside ASCII, a tab and a run without a blank to break at.
        for (const char* t : texts)
            for (int width : {320, 90})
                for (bool indent : {true, false})
                    EXPECT_EQ(wrapper.wrap(t, width, indent), gniWrapLines(t, width, indent, gniMeasureTextCallback, nullptr))
                        << t << " " << width;
    });
}

