// Number text, the command-line split, menu names, heap texts, launch-error
// texts, window numbers and the placement rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/resource/resource.h"
#include "platform/resource/resource_header.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"

// Exponents as C writes them: two digits at least, three only when the
// exponent needs them.
TEST(FormatReal, FixedAndExponentForms) {
    // The sign of digits picks the form and its size gives the decimals: 3 turns 1.5 into "1.500",
    // -2 turns it into "1.50e+00". Zero means fixed form with no decimals, so 1.5 rounds to "2".
    struct Case {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {1.5, 3, "1.500"},        {1.5, -2, "1.50e+00"},    {1.5, 0, "2"},
        {-0.25, 2, "-0.25"},      {12345.678, -3, "1.235e+04"}, {1e-300, -1, "1.0e-300"},
        {0.0, 2, "0.00"},         {2e6, -2, "2.00e+06"},    {5e-4, -4, "5.0000e-04"},
        {-3e120, -1, "-3.0e+120"},
    };
    for (const Case& c : cases) EXPECT_EQ(tkFormatReal(c.value, c.digits), c.text) << c.value << " " << c.digits;
}

TEST(FormatReal, ManyDigitsAreNotCut) {
    // "0." and 60 decimals make 62 characters. Just the head is compared, since a double holds 1/3
    // to about 16 digits and the far ones need not be 3.
    std::string text = tkFormatReal(1.0 / 3.0, 60);
    EXPECT_EQ(text.size(), 62u);
    EXPECT_EQ(text.compare(0, 6, "0.3333"), 0);
}

// The result is a digits value ready for tkFormatReal: unchanged for fixed form, negated for
// exponent form.
TEST(ExponentSwitch, SmallAndLargeValuesTurnToExponentForm) {
    EXPECT_EQ(tkExponentDigits(0.005, 3), -3);   // below 0.01
    // Large values keep their digits while the fixed form shows at most 15
    // significant ones: a UTM northing with 6 decimals is 13.
    EXPECT_EQ(tkExponentDigits(4500000.0, 6), 6);
    EXPECT_EQ(tkExponentDigits(2e6, 2), 2);
    // Nine digits before the point and six after make exactly 15, the largest count that stays
    // fixed.
    EXPECT_EQ(tkExponentDigits(999999999.0, 6), 6);
    EXPECT_EQ(tkExponentDigits(1e9, 6), -6);     // 16 digits
    // The sign does not count: 2e13 has 14 digits, and two decimals bring it to 16, one too many.
    EXPECT_EQ(tkExponentDigits(-2e13, 2), -2);
    EXPECT_EQ(tkExponentDigits(2e6, 12), -12);   // never fixed above a million
    EXPECT_EQ(tkExponentDigits(0.0, 2), 2);
    EXPECT_EQ(tkExponentDigits(12.5, 3), 3);
    EXPECT_EQ(tkExponentDigits(5e6, 0), 0);      // none stays fixed
    EXPECT_EQ(tkExponentDigits(1e-40, 3), 3);    // below 1e-30 counts as zero
    EXPECT_EQ(tkExponentDigits(3.0, -2), -2);    // stays in exponent form
}

TEST(SplitCommandLine, BlanksCutWords) {
    using Words = std::vector<std::string>;
    // Empty, all-blank and null input give no words at all, not one empty word.
    EXPECT_EQ(tkSplitCommandLine(""), Words{});
    EXPECT_EQ(tkSplitCommandLine("    "), Words{});
    EXPECT_EQ(tkSplitCommandLine(nullptr), Words{});
    // Blanks at the ends are dropped, but inside the line each single blank cuts, so two in a row
    // leave an empty word between them. Quotes do not hold words together.
    EXPECT_EQ(tkSplitCommandLine("a  b"), (Words{"a", "", "b"}));
    EXPECT_EQ(tkSplitCommandLine("  -dm tin -f \"x y\"  "), (Words{"-dm", "tin", "-f", "\"x", "y\""}));
}

TEST(SplitCommandLine, LongWordsStayWhole) {
    std::string word(700, 'w');
    std::vector<std::string> words = tkSplitCommandLine(("-f " + word + " z").c_str());
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[1], word);
    EXPECT_EQ(words[2], "z");
}

TEST(MenuName, NeedsRoomForTheDigitsAndTen) {
    char buffer[16];
    // "MainMenu0" and its terminator would fit in 10 bytes, yet the rule asks for 10 plus the
    // number of digits: 11 for menu 0, 12 for menu 12. A refusal returns 0, here with an empty
    // text.
    EXPECT_EQ(tkFormatMenuName(buffer, 10, 0), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(tkFormatMenuName(buffer, 11, 0), 1);
    EXPECT_STREQ(buffer, "MainMenu0");
    EXPECT_EQ(tkFormatMenuName(buffer, 11, 12), 0);
    EXPECT_EQ(tkFormatMenuName(buffer, 12, 12), 1);
    EXPECT_STREQ(buffer, "MainMenu12");
}

TEST(AppendString, GrowsAHeapText) {
    // The pointer goes in by address because the first call starts from null and growing may move
    // the block. The caller owns the result and releases it with free.
    char* text = nullptr;
    EXPECT_EQ(tkAppendString(&text, "abc"), 0);
    EXPECT_EQ(tkAppendString(&text, "def"), 0);
    EXPECT_STREQ(text, "abcdef");
    std::free(text);
}

TEST(LaunchErrors, EveryCodeHasItsText) {
    EXPECT_STREQ(tkLaunchErrorText(0), "Memory Error");
    EXPECT_STREQ(tkLaunchErrorText(5), "Memory Error");
    EXPECT_STREQ(tkLaunchErrorText(2), "File Not Found");
    EXPECT_STREQ(tkLaunchErrorText(3), "Path Not Found");
    EXPECT_STREQ(tkLaunchErrorText(11), "Invalid Executable File");
    EXPECT_STREQ(tkLaunchErrorText(21), "Error: Application Requires MS-Windows 32-bit Extensions");
    EXPECT_STREQ(tkLaunchErrorText(31), "Unable To Launch Project");
}

// The stored form is n % 1000 + 1000. C++ keeps the sign in the remainder, so -1 gives 999, and
// storing that 999 again gives 1999.
TEST(WindowNumbers, StoredFormTakesTheRemainderTowardZero) {
    EXPECT_EQ(tkStoredNumber(5), 1005);
    EXPECT_EQ(tkStoredNumber(1005), 1005);
    EXPECT_EQ(tkStoredNumber(2005), 1005);
    EXPECT_EQ(tkStoredNumber(-1), 999);
    EXPECT_EQ(tkStoredNumber(999), 1999);
    EXPECT_EQ(tkStoredNumber(0), 1000);
}

TEST(Placement, OneEdgeAgainstItsExtent) {
    // Values 0 to 9999 are plain pixels, and 10000 to 20000 are ten-thousandths of the extent:
    // 15000 in 600 gives 5000 * 600 / 10000 = 300. Above 20000 the excess counts back from the far
    // edge, so 20010 gives 590; negative values count back too.
    struct Case {
        int value, extent, edge;
    } cases[] = {
        {20000, 600, 600}, {20010, 600, 590}, {15000, 600, 300}, {-74, 500, 426}, {98, 500, 98},
        {0, 500, 0},       {9999, 500, 9999}, {10000, 500, 0},   {10001, 3, 0},   {32767, 500, 500 - 12767},
        {-32768, 500, 500 - 32768},
    };
    for (const Case& c : cases) EXPECT_EQ(tkPlaceValue(c.value, c.extent), c.edge) << c.value << " in " << c.extent;
}

TEST(Placement, EditStripOnAThousandBySevenHundredClient) {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(1002), "CUSTOMDIALOG");
    ASSERT_NE(found, nullptr);
    ResourceHeader head;
    ASSERT_TRUE(resReadHeader(LockResource(LoadResource(nullptr, found)), SizeofResource(nullptr, found), head));
    RECT r = tkPlaceRect(head, 0, 0, 1000, 700);
    EXPECT_EQ(r.top, 627);
    EXPECT_EQ(r.bottom, 700);
    EXPECT_EQ(r.left, 98);
    EXPECT_EQ(r.right, 1000);
}

TEST(Placement, DialogPlacementValues) {
    // (v, extent, size) -> position
    EXPECT_EQ(tkDialogPlacementValue(-10000, 700, 100), 300);  // centred
    // Both -10000 and -20000 centre the dialog. (700 - 101) / 2 is 299.5, cut to 299.
    EXPECT_EQ(tkDialogPlacementValue(-20000, 700, 101), 299);
    // Unlike centring, a fraction takes no account of the dialog's size: the position is the full
    // 1000, not 950.
    EXPECT_EQ(tkDialogPlacementValue(20000, 1000, 50), 1000);  // fraction 1
    EXPECT_EQ(tkDialogPlacementValue(15000, 1000, 50), 500);
    EXPECT_EQ(tkDialogPlacementValue(-50, 700, 100), 650);     // up from the far edge
    EXPECT_EQ(tkDialogPlacementValue(10, 700, 100), 10);
    EXPECT_EQ(tkDialogPlacementValue(9999, 700, 100), 9999);
}
