// The line and token layer under every card reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/files/card_file.h"
#include "ui/common/path_text.h"
#include "files_fixture.h"
#include "toolkit/controls/controls.h"

namespace {

using filestest::Scratch;
using filestest::told;

// Checks how card files are turned into lines, words and numbers, and the path and byte order
// helpers used beside them. A line read into a DaLine is consumed from the front: each token call
// takes a word off it, so the text left over is checked as closely as the value returned. Two
// families of number readers are compared with their own rules: the plain ones take a leading
// number and zero the output on failure, while the checked ones refuse incomplete words and leave
// both output and line alone. The fixture serves the tests that need real files; the others work
// on text in memory.
class CardFile : public Scratch {
protected:
    // Every line daReadLine (or daReadNonEmptyLine) delivers from the bytes.
    std::vector<std::string> lines(const std::string& bytes, bool nonEmpty) {
        const std::string path = write("lines.txt", bytes);
        // Opened in binary mode so that the C library does not translate CR LF, which the cases
        // below need to see byte for byte.
        DaFile f(std::fopen(path.c_str(), "rb"));
        EXPECT_TRUE(f);
        std::vector<std::string> out;
        DaLine line;
        while (nonEmpty ? daReadNonEmptyLine(line, f.get()) : daReadLine(line, f.get())) out.emplace_back(line.text());
        return out;
    }
};

TEST_F(CardFile, LinesOfEveryShape) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> plain;     // daReadLine
        std::vector<std::string> nonEmpty;  // daReadNonEmptyLine
    };
    // A CR stays in the text and gains a blank after it, so "TIN\r\n" arrives as "TIN\r ". Empty
    // means no characters at all: a line holding one blank, or only a CR, is still delivered by
    // daReadNonEmptyLine.
    const std::vector<Case> cases = {
        {"LF", "TIN\nBEGT\n", {"TIN", "BEGT"}, {"TIN", "BEGT"}},
        {"CRLF keeps the CR and a blank", "TIN\r\nENDT\r\n", {"TIN\r ", "ENDT\r "}, {"TIN\r ", "ENDT\r "}},
        {"empty lines", "a\n\n\nb\n", {"a", "", "", "b"}, {"a", "b"}},
        {"a blank is not empty", "a\n \nb\n", {"a", " ", "b"}, {"a", " ", "b"}},
        {"last line without LF", "BEGT\nENDT", {"BEGT", "ENDT"}, {"BEGT", "ENDT"}},
        {"empty file", "", {}, {}},
        {"only empty lines", "\n\n\n", {"", "", ""}, {}},
        {"last line of a CR alone", "a\n\r", {"a", "\r "}, {"a", "\r "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lines(c.bytes, false), c.plain);
        EXPECT_EQ(lines(c.bytes, true), c.nonEmpty);
    }
}

TEST_F(CardFile, LongLinesGrowTheBufferByAFifth) {
    const std::string longLine(3000, 'x');
    const std::string path = write("long.txt", longLine + "\nshort\n");
    DaFile f(std::fopen(path.c_str(), "rb"));
    DaLine line;
    EXPECT_EQ(line.capacity, 1024);
    ASSERT_TRUE(daReadLine(line, f.get()));
    EXPECT_EQ(std::string(line.text()), longLine);
    EXPECT_EQ(line.length, 3000u);
    // 1024, 1228, 1473, 1767, 2120, 2544, 3052
    EXPECT_EQ(line.capacity, 3052);
    // The short line follows the long one in the same DaLine, so leftovers of the 3000 characters
    // would show up here.
    ASSERT_TRUE(daReadLine(line, f.get()));
    EXPECT_STREQ(line.text(), "short");
    EXPECT_FALSE(daReadLine(line, f.get()));
}

TEST_F(CardFile, HostileBytesAreReadSafely) {
    std::string bytes(10 * 1024 * 1024, 'a');
    bytes[5] = '\0';
    bytes[17] = '\xff';
    bytes += "\n\"unclosed quote";
    const std::string path = write("hostile.bin", bytes);
    DaFile f(std::fopen(path.c_str(), "rb"));
    DaLine line;
    ASSERT_TRUE(daReadLine(line, f.get()));
    // length counts the bytes read, including those behind the NUL at index 5, whereas the token
    // reader below sees only the five characters before it.
    EXPECT_EQ(line.length, 10u * 1024 * 1024);
    std::string token;
    EXPECT_EQ(daGetToken(line, token), 1);
    EXPECT_EQ(token, "aaaaa");  // a NUL ends the text of the line
    // Getting the second line shows that the whole first line was consumed, and not just the part
    // up to the NUL.
    ASSERT_TRUE(daReadLine(line, f.get()));
    EXPECT_EQ(daGetToken(line, token), 1);
    EXPECT_EQ(token, "unclosed quote");
    EXPECT_FALSE(daReadLine(line, f.get()));
    EXPECT_TRUE(told().empty());
}

TEST(CardTokens, TextTokens) {
    struct Case {
        const char* line;
        int result;
        std::string token;
        std::string rest;
    };
    // Blanks, tabs, commas and CR separate words, and those following a word are taken with it, so
    // "word,next" leaves "next". Inside quotes they are ordinary text, and a missing closing quote
    // runs to the end of the line. An empty quoted word counts as a token (result 1), while a line
    // of separators alone gives 0 and is left untouched.
    const Case cases[] = {
        {"  \"a b, c\" 12", 1, "a b, c", "12"},
        {"\"never closed, at all", 1, "never closed, at all", ""},
        {",,,", 0, "", ",,,"},
        {"", 0, "", ""},
        {"\"\" next", 1, "", "next"},
        {"word,next", 1, "word", "next"},
        {"TIN\r ", 1, "TIN", ""},
        {"\tname\t\tvalue", 1, "name", "value"},
        {"\"ab\"cd", 1, "ab", "cd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const char* p = c.line;
        // The token starts with old text to show that a failed read clears it instead of leaving
        // the previous word in place.
        std::string token = "stale";
        EXPECT_EQ(daGetToken(p, token), c.result);
        EXPECT_EQ(token, c.token);
        EXPECT_EQ(std::string(p), c.rest);
    }
}

TEST(CardTokens, LongTokensAreWhole) {
    const std::string word(300, 'w');
    DaLine line;
    // The same 300 characters are given once in quotes and once bare, and the 7 behind them shows
    // that both reads stopped at the right place.
    line.assign("\"" + word + "\" " + word + " 7");
    std::string token;
    ASSERT_EQ(daGetToken(line, token), 1);
    EXPECT_EQ(token, word);
    ASSERT_EQ(daGetToken(line, token), 1);
    EXPECT_EQ(token, word);
    int n = 0;
    ASSERT_EQ(daGetIntToken(line, &n), 1);
    EXPECT_EQ(n, 7);
}

TEST(CardTokens, NumbersTakeTheLeadingNumberOfAWord) {
    struct Case {
        const char* line;
        int intResult;
        int intValue;
        double doubleValue;  // NAN: the double reader takes nothing either
        std::string restAfterInt;
    };
    // The number ends where its syntax ends, but the whole word is consumed: "2.7 x" as an int
    // gives 2 and leaves "x", not ".7 x". "1e3" is 1 to the int reader and 1000 to the double
    // reader, and ".5" is a number only to the latter. An int too large is held at 2147483647.
    const Case cases[] = {
        {"5abc next", 1, 5, 5.0, "next"},
        {"2.7 x", 1, 2, 2.7, "x"},
        {"abc 5", 0, 0, NAN, "abc 5"},
        {"  -12,4", 1, -12, -12.0, "4"},
        {"+3", 1, 3, 3.0, ""},
        {"1e3", 1, 1, 1000.0, ""},
        {"-", 0, 0, NAN, "-"},
        {"", 0, 0, NAN, ""},
        {",,", 0, 0, NAN, ",,"},
        {".5", 0, 0, 0.5, ".5"},
        {"99999999999999999999", 1, 2147483647, 1e20, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const char* p = c.line;
        // The 99 is no expected value in the table, so a failing reader that leaves its output
        // alone would be noticed: failure has to store 0.
        int i = 99;
        EXPECT_EQ(daGetIntToken(p, &i), c.intResult);
        EXPECT_EQ(i, c.intValue);
        EXPECT_EQ(std::string(p), c.restAfterInt);

        const char* q = c.line;
        double d = 99;
        const int took = daGetDoubleToken(q, &d);
        if (std::isnan(c.doubleValue)) {
            EXPECT_EQ(took, 0);
            EXPECT_EQ(d, 0.0);
            // This compares the pointers themselves, so a refused word must not move the position
            // even past leading separators.
            EXPECT_EQ(q, c.line);
        } else {
            EXPECT_EQ(took, 1);
            EXPECT_DOUBLE_EQ(d, c.doubleValue);
        }
    }
}

TEST(CardTokens, ValuesInARow) {
    DaLine line;
    line.assign("3,-4,5\r ");
    int a = 0, b = 0, c = 0, d = 7;
    EXPECT_EQ(daGetIntToken(line, &a), 1);
    EXPECT_EQ(daGetIntToken(line, &b), 1);
    EXPECT_EQ(daGetIntToken(line, &c), 1);
    // Only "\r " is left by now, which holds no word, so the read fails and d goes from 7 to 0.
    EXPECT_EQ(daGetIntToken(line, &d), 0);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, -4);
    EXPECT_EQ(c, 5);
    EXPECT_EQ(d, 0);

    // Four readers share one line, each starting where the one before stopped. 123456789012 does
    // not fit in 32 bits, so the long reader cannot be going through an int.
    line.assign("1.5e2 2.25 -7 123456789012 x");
    float f = 0;
    double g = 0;
    long h = 0, l = 0;
    EXPECT_EQ(daGetFloatToken(line, &f), 1);
    EXPECT_EQ(daGetDoubleToken(line, &g), 1);
    EXPECT_EQ(daGetLongToken(line, &h), 1);
    EXPECT_EQ(daGetLongToken(line, &l), 1);
    EXPECT_FLOAT_EQ(f, 150.0f);
    EXPECT_DOUBLE_EQ(g, 2.25);
    EXPECT_EQ(h, -7);
    EXPECT_EQ(l, 123456789012L);
    EXPECT_STREQ(line.text(), "x");
}

// The checked reads take a word only when all of it is the number asked
// for; a refusal says why and leaves the line as it was.
TEST(CardTokens, CheckedNumbersTakeWholeWordsOnly) {
    // Held as long long so that -kIntMax - 1 and the comparison with wholeValue are not limited to
    // the range of an int.
    constexpr long long kIntMax = 2147483647;
    struct Case {
        const char* line;
        DaNumberStatus whole;     // as an int
        long long wholeValue;
        DaNumberStatus real;      // as a finite double
        double realValue;
        const char* wholeText;    // the int refusal's message tail for field "n"
    };
    // The status depends on how far the wanted type can read. "1e400" is partial as an int, which
    // stops after the 1, but out of range as a double. "nan" is no number at all to the int reader
    // and not finite to the double reader. A real too small for a double is accepted as 0. A null
    // wholeText means the message is not compared for that line.
    const Case cases[] = {
        {"12 rest", daNumberOk, 12, daNumberOk, 12.0, ""},
        {"+12,rest", daNumberOk, 12, daNumberOk, 12.0, ""},
        {"-2147483648", daNumberOk, -kIntMax - 1, daNumberOk, -2147483648.0, ""},
        {"2147483648", daNumberOutOfRange, 0, daNumberOk, 2147483648.0, "n is 2147483648, outside -2147483648 to 2147483647."},
        {"4294967297", daNumberOutOfRange, 0, daNumberOk, 4294967297.0, "n is 4294967297, outside -2147483648 to 2147483647."},
        {"99999999999999999999", daNumberOutOfRange, 0, daNumberOk, 1e20, nullptr},
        {"2.7", daNumberPartial, 0, daNumberOk, 2.7, "n is \"2.7\", not a whole number."},
        {"5abc", daNumberPartial, 0, daNumberPartial, 0, nullptr},
        {"1.5e", daNumberPartial, 0, daNumberPartial, 0, nullptr},
        {"1.5e+", daNumberPartial, 0, daNumberPartial, 0, nullptr},
        {"1.5e-07", daNumberPartial, 0, daNumberOk, 1.5e-7, nullptr},
        {"1.5D+03", daNumberPartial, 0, daNumberPartial, 0, nullptr},
        {"1e400", daNumberPartial, 0, daNumberOutOfRange, 0, nullptr},
        {"-1e400", daNumberPartial, 0, daNumberOutOfRange, 0, nullptr},
        {"1e-400", daNumberPartial, 0, daNumberOk, 0.0, nullptr},
        {"nan", daNumberNotNumber, 0, daNumberNotFinite, 0, "n is \"nan\", not a number."},
        {"NaN", daNumberNotNumber, 0, daNumberNotFinite, 0, nullptr},
        {"inf", daNumberNotNumber, 0, daNumberNotFinite, 0, nullptr},
        {"-inf", daNumberNotNumber, 0, daNumberNotFinite, 0, nullptr},
        {"+Infinity", daNumberNotNumber, 0, daNumberNotFinite, 0, nullptr},
        {"abc 5", daNumberNotNumber, 0, daNumberNotNumber, 0, nullptr},
        {"+-1", daNumberNotNumber, 0, daNumberNotNumber, 0, nullptr},
        {"-", daNumberNotNumber, 0, daNumberNotNumber, 0, nullptr},
        {" ,, ", daNumberMissing, 0, daNumberMissing, 0, "n is missing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const char* p = c.line;
        // 77 must survive a refusal, so a caller's earlier value is kept; daGetIntToken would have
        // stored 0 instead.
        int i = 77;
        DaNumberFault fault;
        EXPECT_EQ(daTakeCheckedInt(p, &i, &fault), c.whole == daNumberOk);
        if (c.whole == daNumberOk) {
            EXPECT_EQ(i, c.wholeValue);
            EXPECT_NE(p, c.line);
        } else {
            EXPECT_EQ(fault.status, c.whole);
            EXPECT_EQ(i, 77);
            EXPECT_EQ(p, c.line);
            if (c.wholeText) {
                EXPECT_EQ(daNumberFaultText(fault, "n"), c.wholeText);
            }
        }
        const char* q = c.line;
        double d = 77;
        EXPECT_EQ(daTakeCheckedDouble(q, &d, &fault), c.real == daNumberOk);
        if (c.real == daNumberOk) {
            EXPECT_DOUBLE_EQ(d, c.realValue);
        } else {
            EXPECT_EQ(fault.status, c.real);
            EXPECT_EQ(d, 77);
            EXPECT_EQ(q, c.line);
        }
    }

    // Data set values take what their own rules clamp: the infinities, nan,
    // and a real beyond a double as an infinity of its sign.
    DaLine line;
    line.assign("nan -inf 1e400 -1e400 1.5e");
    DaNumberFault fault;
    double v[4] = {};
    // The final false lifts the demand for a finite value. The four reads use up the first four
    // words and leave "1.5e" for the refusal below: an incomplete number is turned down in either
    // mode.
    for (double& x : v) ASSERT_TRUE(daTakeCheckedDouble(line, &x, &fault, false));
    EXPECT_TRUE(std::isnan(v[0]));
    EXPECT_EQ(v[1], -INFINITY);
    EXPECT_EQ(v[2], INFINITY);
    EXPECT_EQ(v[3], -INFINITY);
    EXPECT_FALSE(daTakeCheckedDouble(line, &v[0], &fault, false));
    EXPECT_EQ(daNumberFaultText(fault, "the value"), "the value is \"1.5e\", not a complete number.");

    // Counts start at 0; a float must fit a float.
    line.assign("-1 7 3e38 4e38");
    int n = 0;
    EXPECT_FALSE(daTakeCheckedCount(line, &n, &fault));
    EXPECT_EQ(daNumberFaultText(fault, "the count"), "the count is -1, outside 0 to 2147483647.");
    std::string skipped;
    // The refused "-1" is still on the line, so it has to be taken off as plain text before the
    // count 7 can be read.
    daGetToken(line, skipped);
    EXPECT_TRUE(daTakeCheckedCount(line, &n, &fault));
    EXPECT_EQ(n, 7);
    float f = 0;
    EXPECT_TRUE(daTakeCheckedFloat(line, &f, &fault));
    EXPECT_FLOAT_EQ(f, 3e38f);
    // The largest float is about 3.4e38, so 3e38 fits and 4e38 does not, though both are ordinary
    // doubles.
    EXPECT_FALSE(daTakeCheckedFloat(line, &f, &fault));
    EXPECT_EQ(std::string(line.text()), "4e38");
    EXPECT_EQ(daNumberFaultText(fault, "z"), "z is \"4e38\", beyond the range of a single-precision number.");
    long long w = 0;
    line.assign("0 1 2");
    // Both limits belong to the allowed range, so with 1 to 2 the leading 0 is refused.
    EXPECT_FALSE(daTakeWholeNumber(line, 1, 2, &w, &fault));
    EXPECT_EQ(daNumberFaultText(fault, "vertex"), "vertex is 0, outside 1 to 2.");
}

TEST(CardTokens, RemoveChars) {
    struct Case {
        const char* text;
        int position, count, result;
        const char* after;
    };
    // Positions count from 0. A count reaching past the end is cut to what is there: from position
    // 4 of "abcdef" a count of 10 removes "ef". A position at or past the end removes nothing and
    // returns -1, which also covers the empty text.
    const Case cases[] = {
        {"abcdef", 1, 2, 0, "adef"},
        {"abcdef", 4, 10, 0, "abcd"},
        {"abcdef", 6, 1, -1, "abcdef"},
        {"abcdef", 0, 6, 0, ""},
        {"", 0, 1, -1, ""},
    };
    for (const Case& c : cases) {
        // The function edits the text in place, so each literal is first copied into a writable
        // array.
        char text[16];
        std::snprintf(text, sizeof text, "%s", c.text);
        EXPECT_EQ(daRemoveChars(text, c.position, c.count), c.result) << c.text;
        EXPECT_STREQ(text, c.after) << c.text;
    }
}

TEST(CardLookups, KeywordsAndWhatStaysOnTheLine) {
    using Lookup = int (*)(DaLine&);
    struct Case {
        const char* name;
        Lookup lookup;
        const char* line;
        int code;
        const char* rest;
    };
    // A match takes the leading blanks and the card's word but leaves the separator behind it, as
    // in " 1 2 3 4". Without a match the line stays whole and a code of the table's own comes
    // back: 17 for project cards, 10 for 2D meshes, 8 for 3D meshes and 15 for both adaptive
    // grids. Only the 3D mesh lookup distinguishes case, with "GE4" matching in capitals and
    // "hidden" in small letters.
    const Case cases[] = {
        {"project card keeps the blank", daiLookupSuperCard, "  TIN \"a b.tin\"", 2, " \"a b.tin\""},
        {"a word that only begins with a card", daiLookupSuperCard, "tins x", 17, "tins x"},
        {"a comma is part of the word", daiLookupSuperCard, "tin,x", 17, "tin,x"},
        {"femwater geometry is a 3D mesh", daiLookupSuperCard, "3DFEMGEO \"m\"", 9, " \"m\""},
        {"settings", daiLookupSuperCard, "STNGS\r ", 16, "\r "},
        {"empty line", daiLookupSuperCard, "  \r ", 17, "  \r "},
        {"2D mesh folds case", daiLookup2DMeshCard, "E3T 1 2 3 4", 0, " 1 2 3 4"},
        {"2D mesh node", daiLookup2DMeshCard, "nd\t1", 4, "\t1"},
        {"2D mesh other", daiLookup2DMeshCard, "mesh2d", 10, "mesh2d"},
        {"3D mesh compares exactly", daiLookup3DMeshCard, "ge4 1", 8, "ge4 1"},
        {"3D mesh upper case", daiLookup3DMeshCard, "GE4 1", 3, " 1"},
        {"3D mesh hidden in lower case", daiLookup3DMeshCard, "hidden 2", 15, " 2"},
        {"3D mesh node", daiLookup3DMeshCard, "ND 5", 7, " 5"},
        {"2D adaptive", daiLookup2DAdaptiveGridCard, "DELEV 2.5", 14, " 2.5"},
        {"2D adaptive ijk", daiLookup2DAdaptiveGridCard, "IJK +x +y", 1, " +x +y"},
        {"2D adaptive has no layers", daiLookup2DAdaptiveGridCard, "nlay 3", 15, "nlay 3"},
        {"3D adaptive layers", daiLookup3DAdaptiveGridCard, "NLAY 3", 7, " 3"},
        {"3D adaptive type", daiLookup3DAdaptiveGridCard, "type 1", 14, " 1"},
        {"3D adaptive has no plane", daiLookup3DAdaptiveGridCard, "delev 1", 15, "delev 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DaLine line;
        line.assign(c.line);
        EXPECT_EQ(c.lookup(line), c.code);
        EXPECT_STREQ(line.text(), c.rest);
    }
    // A first word far longer than any card.
    DaLine line;
    line.assign(std::string(5000, 't'));
    EXPECT_EQ(daiLookupSuperCard(line), 17);
}

TEST_F(CardFile, SizeAndFraction) {
    const std::string path = write("sized.txt", std::string(1000, 'z'));
    DaFile f(std::fopen(path.c_str(), "rb"));
    // Moving to byte 250 first shows that asking for the size puts the position back, and the
    // fraction is then 250 / 1000 = 0.25.
    ASSERT_EQ(std::fseek(f.get(), 250, SEEK_SET), 0);
    EXPECT_EQ(daGetFileSize(f.get()), 1000);
    EXPECT_EQ(std::ftell(f.get()), 250);
    double fraction = -1;
    daGetFileFraction(f.get(), 1000, &fraction);
    EXPECT_DOUBLE_EQ(fraction, 0.25);
    std::rewind(f.get());
    fraction = -1;
    daGetFileFraction(f.get(), 1000, &fraction);
    EXPECT_EQ(fraction, -1);  // at the start nothing is said
}

TEST(CardPaths, NamesAndDirectories) {
    struct Case {
        const char* path;
        const char* name;
        const char* directory;
    };
    // The last separator of either kind splits the path, and it stays with the directory, so
    // directory and name joined give the path again. Without a separator the directory is empty
    // and the returned length is 0.
    const Case cases[] = {
        {"/home/u/site.tin", "site.tin", "/home/u/"},
        {"C:\\data\\site.tin", "site.tin", "C:\\data\\"},
        {"mixed/dir\\site.tin", "site.tin", "mixed/dir\\"},
        {"site.tin", "site.tin", ""},
        {"dir/", "", "dir/"},
    };
    for (const Case& c : cases) {
        std::string name = c.path;
        EXPECT_EQ(daExtractFileName(name), c.name) << c.path;
        std::string dir = "stale";
        EXPECT_EQ(daExtractDirectory(c.path, dir), static_cast<int>(std::strlen(c.directory))) << c.path;
        EXPECT_EQ(dir, c.directory) << c.path;
    }
    char text[] = "a name with blanks";
    daBlanksToUnderscores(text);
    EXPECT_STREQ(text, "a_name_with_blanks");
}

// Limits are measured from sample text instead of written as pixel counts, so the cases do not
// depend on exact character widths. This works only while the font passed here is the one
// daAbbreviatePath measures with.
int widthOf(const std::string& s) {
    int w = 0;
    tkMeasureText(s.c_str(), reinterpret_cast<const void*>(std::intptr_t{2}), &w, nullptr, nullptr);
    return w;
}

TEST(CardPaths, AbbreviationDropsLeadingDirectories) {
    struct Case {
        const char* path;
        std::string fitting;  // the text that must just fit
        std::string expected;
    };
    // Leading directories go one at a time until the rest fits behind "...", so the longest
    // fitting form wins, and the path's own kind of separator is kept. The result is nonzero only
    // when the text changed.
    const Case cases[] = {
        {"/home/user/projects/site.sup", "/home/user/projects/site.sup", "/home/user/projects/site.sup"},
        {"/home/user/projects/site.sup", ".../projects/site.sup", ".../projects/site.sup"},
        {"/home/user/projects/site.sup", ".../user/projects/site.sup", ".../user/projects/site.sup"},
        {"C:\\data\\models\\site.sup", "...\\models\\site.sup", "...\\models\\site.sup"},
        {"/home/user/projects/site.sup", "x", "/home/user/projects/site.sup"},  // even the name does not fit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fitting);
        std::string out;
        const int changed = daAbbreviatePath(c.path, out, widthOf(c.fitting));
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(changed != 0, c.expected != c.path);
    }
}

TEST(CardBytes, Swappers) {
    EXPECT_EQ(daSwapInt32(0x01020304), 0x04030201);
    // 1000 is 0x000003E8, so its bytes reversed are E8 03 00 00. That is a negative number as a
    // signed int, hence the cast from an unsigned literal.
    EXPECT_EQ(daSwapInt32(1000), static_cast<std::int32_t>(0xE8030000u));
    EXPECT_EQ(daSwapInt16(0x0102), 0x0201);
    EXPECT_EQ(daSwapInt16(static_cast<std::int16_t>(0x80FF)), static_cast<std::int16_t>(0xFF80));
    const float f = 1.5f;
    std::uint32_t fb = 0, sb = 0;
    const float sf = daSwapFloat32(f);
    // The bits are copied out and compared as integers, because a byte-swapped float is not a
    // meaningful number: 1.5f is 0x3FC00000 and becomes 0x0000C03F.
    std::memcpy(&fb, &f, 4);
    std::memcpy(&sb, &sf, 4);
    EXPECT_EQ(sb, static_cast<std::uint32_t>(daSwapInt32(static_cast<std::int32_t>(fb))));
    EXPECT_EQ(daSwapFloat32(sf), f);
    const double d = -1234.5678;
    const double sd = daSwapFloat64(d);
    unsigned char a[8], b[8];
    std::memcpy(a, &d, 8);
    std::memcpy(b, &sd, 8);
    // Byte i must equal byte 7 - i, a check that holds whatever the byte order of the machine.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(a[i], b[7 - i]);
    EXPECT_EQ(daSwapFloat64(sd), d);
}

}  // namespace
