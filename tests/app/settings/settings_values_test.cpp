// The typed functions: what one value in the file reads as, and the text
// each kind is written as.
#include <cmath>
#include <cstring>
#include <string>

#include "settings_fixture.h"

namespace {

// Each test works on one key in one file. holding() replaces the whole file, so no case sees text
// from the case before it, and written() looks at the stored text without going through the typed
// readers.
class SettingsValues : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        file_ = projectFile("values.ini");
    }
    // A file holding one key "K" in section "S" with the given value.
    void holding(const std::string& value) { writeText(file_, "[S]\nK=" + value + "\n"); }
    // Reading the raw text keeps a wrongly formatted value from being hidden by a reader that
    // accepts it. A missing key gives the same "" as an empty value.
    std::string written() {
        char buf[1024];
        GetPrivateProfileStringA("S", "K", "", buf, sizeof buf, file_.c_str());
        return buf;
    }
    // The pointer holds only while file_ is unchanged; SetUp() sets it once per test.
    const char* f() const { return file_.c_str(); }
    std::string file_;
};

// When found is 0, value is what the test put in the variable before the call, since a refused
// read must leave it alone.
struct IntCase {
    const char* text;
    int found;
    std::int32_t value;
};

// Leading blanks are skipped and reading stops at the first character that cannot belong to the
// integer, so "7.9" gives 7. A number outside 32 bits is refused, not clamped: 2147483647 is read,
// one more returns 0.
TEST_F(SettingsValues, IntegersParseOneLeadingNumber) {
    const IntCase cases[] = {
        {"12", 1, 12},          {" 12", 1, 12},         {"12 apples", 1, 12}, {"7.9", 1, 7},
        {"-40", 1, -40},        {"yes", 0, 99},         {"", 0, 99},          {"notfound", 0, 99},
        {"2147483647", 1, INT32_MAX}, {"2147483648", 0, 99}, {"-2147483649", 0, 99},
    };
    for (const IntCase& c : cases) {
        holding(c.text);
        // Set anew for each case; no accepted text gives 99, so an untouched variable can be told
        // from a read one.
        std::int32_t v = 99;
        EXPECT_EQ(stReadInt("S", "K", &v, f()), c.found) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    // A missing key and a missing section behave like unreadable text: the result is 0 and the
    // variable stays.
    std::int32_t v = 99;
    EXPECT_EQ(stReadInt("S", "missing", &v, f()), 0);
    EXPECT_EQ(stReadInt("Nowhere", "K", &v, f()), 0);
    EXPECT_EQ(v, 99);
}

// The text is read as an integer and cut to 8 bits: 257 is 0x101 and gives 1, 256 is 0x100 and
// gives 0, -1 gives 255. A nonzero number can therefore read as 0.
TEST_F(SettingsValues, BoolsKeepTheLowByte) {
    const IntCase cases[] = {{"1", 1, 1}, {"0", 1, 0}, {"257", 1, 1}, {"256", 1, 0}, {"-1", 1, 255}, {"yes", 0, 7}};
    for (const IntCase& c : cases) {
        holding(c.text);
        BYTE v = 7;
        EXPECT_EQ(stReadBool("S", "K", &v, f()), c.found) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

// Text after the number is ignored, as with integers. "1e999" is well formed but too large for a
// double, so it is refused along with "inf" and "nan".
TEST_F(SettingsValues, RealsRefuseWordsAndNonFiniteValues) {
    struct Case {
        const char* text;
        int found;
        double value;
    };
    const Case cases[] = {{"0.75", 1, 0.75}, {" 1e-5 units", 1, 1e-5}, {"-2", 1, -2.0}, {"nan", 0, 3.5},
                          {"inf", 0, 3.5},   {"1e999", 0, 3.5},       {"abc", 0, 3.5}, {"", 0, 3.5}};
    for (const Case& c : cases) {
        holding(c.text);
        // 3.5 is exact in both float and double, so the untouched value compares equal in either
        // type.
        double d = 3.5;
        EXPECT_EQ(stReadDouble("S", "K", &d, f()), c.found) << c.text;
        EXPECT_EQ(d, c.value) << c.text;
        float fl = 3.5f;
        EXPECT_EQ(stReadFloat("S", "K", &fl, f()), c.found) << c.text;
        // The expected value is narrowed first, because 1e-5 rounds differently in float and in
        // double.
        EXPECT_EQ(fl, static_cast<float>(c.value)) << c.text;
    }
}

// Reals have one digit before the point and a fixed count after it, 8 for a float and 15 for a
// double, with trailing zeros kept.
TEST_F(SettingsValues, NumbersAreWrittenInTheirFixedForms) {
    stWriteInt("S", "K", -17, f());
    EXPECT_EQ(written(), "-17");
    stWriteBool("S", "K", 1, f());
    EXPECT_EQ(written(), "1");
    stWriteFloat("S", "K", 5.0f, f());
    EXPECT_EQ(written(), "5.00000000e+00");
    stWriteDouble("S", "K", 0.1, f());
    EXPECT_EQ(written(), "1.000000000000000e-01");
    // A double keeps 16 significant digits, a float 9.
    stWriteDouble("S", "K", 1.0 / 3.0, f());
    double d = 0;
    ASSERT_EQ(stReadDouble("S", "K", &d, f()), 1);
    // 16 digits can miss the last bit of a double, hence the tolerance; 9 digits always bring back
    // the same float, so that check below is exact.
    EXPECT_NEAR(d, 1.0 / 3.0, 1e-15);
    stWriteFloat("S", "K", 1.0f / 3.0f, f());
    float fl = 0;
    ASSERT_EQ(stReadFloat("S", "K", &fl, f()), 1);
    EXPECT_EQ(fl, 1.0f / 3.0f);
}

// The size passed in counts the terminator, so a field of 8 takes 7 characters of the value.
TEST_F(SettingsValues, StringsStayWithinTheirField) {
    char field[8];
    // With no zero byte left in the field, the comparison holds only if the reader writes the
    // terminator itself.
    std::memset(field, 'x', sizeof field);
    holding("a rather long unit name");
    ASSERT_EQ(stReadString("S", "K", field, sizeof field, f()), 1);
    EXPECT_STREQ(field, "a rathe");

    std::string longValue(1500, 'q');
    holding(longValue);
    char big[2048];
    ASSERT_EQ(stReadString("S", "K", big, sizeof big, f()), 1);
    // The buffer has room for all 1500 characters, yet 1023 come back: the reader has a limit of
    // its own besides the caller's size.
    EXPECT_EQ(std::strlen(big), 1023u);

    holding("");
    std::strcpy(field, "keep");
    // An empty value counts as not found, so the caller's default text survives.
    EXPECT_EQ(stReadString("S", "K", field, sizeof field, f()), 0);
    EXPECT_STREQ(field, "keep");

    // A line break cannot stand inside a value: it is kept as a blank.
    stWriteString("S", "K", "two\nlines", f());
    EXPECT_EQ(written(), "two lines");
}

// A font is stored either as a lone stock number or as thirteen numbers with an optional quoted
// face name. Values of the second kind lead to a FontRecord through ouFontRecordOf().
TEST_F(SettingsValues, FontsReadBackFromTheirTextForm) {
    FontValue font = 2;
    // The stock fonts read back as the fonts they name, and the default
    // ("2") is written as it was read at every save after.
    const struct {
        const char* text;
        FontValue font;
        const char* writtenBack;
    } stock[] = {{"0", 0, "1"}, {"1", 1, "1"}, {"2", 2, "2"}, {" 2 ", 2, "2"}};
    for (const auto& c : stock) {
        // 7 is none of the expected fonts, so a read that sets nothing would show.
        font = 7;
        holding(c.text);
        ASSERT_EQ(stReadFont("S", "K", &font, f()), 1) << c.text;
        EXPECT_EQ(font, c.font) << c.text;
        stWriteFont("S", "K", font, f());
        EXPECT_EQ(written(), c.writtenBack) << c.text;
        // The second round catches a text that drifts from save to save: "0" becomes "1" once and
        // then stays "1".
        ASSERT_EQ(stReadFont("S", "K", &font, f()), 1) << c.text;
        stWriteFont("S", "K", font, f());
        EXPECT_EQ(written(), c.writtenBack) << c.text << ", saved again";
    }
    stWriteFont("S", "K", 2, f());
    EXPECT_EQ(written(), "2");

    // Height is the first number, weight the fifth, output precision the tenth and pitch and
    // family the last. With no face given, "Arial" is filled in.
    holding("-13 0 0 0 700 0 0 0 0 3 2 1 34");
    ASSERT_EQ(stReadFont("S", "K", &font, f()), 1);
    const FontRecord* rec = ouFontRecordOf(font);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->height, -13);
    EXPECT_EQ(rec->weight, 700);
    EXPECT_EQ(rec->outPrecision, 3);
    EXPECT_EQ(rec->pitchAndFamily, 34);
    EXPECT_STREQ(rec->faceName, "Arial");

    // The filled-in face is written out, so after one save the file names it.
    stWriteFont("S", "K", font, f());
    EXPECT_EQ(written(), "-13 0 0 0 700 0 0 0 0 3 2 1 34 \"Arial\"");

    holding("-13 0 0 0 700 0 0 0 0 3 2 1 34 \"DejaVu Sans Condensed\"");
    ASSERT_EQ(stReadFont("S", "K", &font, f()), 1);
    EXPECT_STREQ(ouFontRecordOf(font)->faceName, "DejaVu Sans Condensed");

    // Twelve numbers, or a word among them, is not a font; nor is a number
    // alone that names no stock font.
    for (const char* text : {"-13 0 0 0 700 0 0 0 0 3 2 1", "-13 0 0 0 bold 0 0 0 0 3 2 1 34", "", "3", "2 1"}) {
        font = 2;
        holding(text);
        // Unlike the numeric readers, a key with unusable text still returns 1 and sets the font
        // to 0. "2 1" fails although it starts with a stock number.
        EXPECT_EQ(stReadFont("S", "K", &font, f()), 1) << text;
        EXPECT_EQ(font, 0) << text;
    }
    // Only a missing key returns 0 and keeps the caller's font.
    font = 2;
    EXPECT_EQ(stReadFont("S", "missing", &font, f()), 0);
    EXPECT_EQ(font, 2);
}

TEST_F(SettingsValues, ALongFaceNameIsCutToItsField) {
    holding("10 0 0 0 400 1 1 1 0 0 0 0 0 \"" + std::string(60, 'F') + "\"");
    FontValue font = 0;
    ASSERT_EQ(stReadFont("S", "K", &font, f()), 1);
    const FontRecord* rec = ouFontRecordOf(font);
    ASSERT_NE(rec, nullptr);
    // Of the 60 letters 31 remain, followed by the terminator that strlen() needs.
    EXPECT_EQ(std::strlen(rec->faceName), 31u);
    EXPECT_EQ(rec->italic, 1);
}

// Records are matched by content, so equal descriptions give equal font values.
TEST_F(SettingsValues, ReadingTheSameFontAgainSharesItsRecord) {
    holding("-13 0 0 0 700 0 0 0 0 3 2 1 34 \"Arial\"");
    FontValue first = 0, again = 0, other = 0;
    ASSERT_EQ(stReadFont("S", "K", &first, f()), 1);
    ASSERT_EQ(stReadFont("S", "K", &again, f()), 1);
    // Without this check, two failed reads would both give 0 and pass as shared.
    EXPECT_FALSE(ouIsStockFont(first));
    EXPECT_EQ(again, first);
    // A font differing in one field or in its face is a record of its own.
    for (const char* text : {"-13 0 0 0 700 0 0 0 0 3 2 1 35 \"Arial\"", "-13 0 0 0 700 0 0 0 0 3 2 1 34 \"Sans\""}) {
        holding(text);
        ASSERT_EQ(stReadFont("S", "K", &other, f()), 1) << text;
        EXPECT_NE(other, first) << text;
        EXPECT_FALSE(ouIsStockFont(other)) << text;
    }
}

}  // namespace
