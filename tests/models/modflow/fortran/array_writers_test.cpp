// Real fields, constant tests, print formats and the layer array writers:
// the documented cases, the forms that used to lose digits, signs or
// columns, a comparison with the printf form the fields follow, and a
// property test over a million values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "work/models/modflow/fortran/array_writers.h"
#include "support/scratch.h"

namespace {

// The buffer holds w characters and a terminator, and starts full of '#', so a byte the formatter
// skips shows up in the compared text. The string is taken up to the first zero byte, which means
// a field ended too early comes back shorter than w.
std::string field(double x, int w, int d) {
    std::vector<char> out(static_cast<std::size_t>(w) + 1, '#');
    mfFormatFortranReal(x, out.data(), w, d);
    return out.data();
}

// The printf form the fields follow, with the three-digit exponent that
// FORTRAN writes; the reference wherever it gives a sound field.
std::string printfForm(double x, int w, int d) {
    // An 'e' with a sign and two digits is four characters, so only two-digit exponents are
    // widened: 1.0e-07 becomes 1.0e-007, while 1.0e-310 stays as it is.
    auto exponent3 = [](std::string s) {
        const std::size_t e = s.find('e');
        if (e != std::string::npos && s.size() - e == 4) s.insert(e + 2, "0");
        return s;
    };
    // The width is only a minimum for snprintf, so a value with too many digits gives a longer
    // string, which the length check near the end turns into an empty result. The buffer has room
    // for the 309 digits of the largest double and the decimals asked for.
    auto fixed = [&](int width, int dec) {
        char b[512];
        std::snprintf(b, sizeof b, "%*.*f", width, dec, x);
        return std::string(b);
    };
    // Padding comes after the exponent is widened. If snprintf padded to the width itself, the
    // added zero would push the field one column past it.
    auto expo = [&](int width, int dec) {
        char b[512];
        std::snprintf(b, sizeof b, "%.*e", dec, x);
        std::string s = exponent3(b);
        if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
        return s;
    };
    // The value is measured on its text with fifteen decimals. This needs a finite x, because the
    // text of an infinity or a NaN has no point to find.
    char whole[512];
    std::snprintf(whole, sizeof whole, "%.15f", x);
    const std::string text = whole;
    const std::size_t point = text.find('.');
    // The count of characters before the point includes the minus sign: 123.25 gives 3 and -4.0
    // gives 2. The width sums below rely on the sign being counted here.
    const int n = static_cast<int>(point);
    std::size_t last = text.size();
    while (last > point + 1 && text[last - 1] == '0') --last;
    // Decimals left once trailing zeros are dropped: 0.5 gives 1, a whole number gives 0, and 1e-7
    // gives 7.
    const int f = static_cast<int>(last - point - 1);
    std::string s;
    // A negative d asks for as many digits as the width can hold, not for a fixed number of
    // decimals.
    if (d < 0) {
        // A negative value may have one digit fewer before the point, as the sign takes a column.
        // Both signs go to the exponent form below 1e-5 in size.
        const bool fits = x >= 0 ? (x >= 1e-5 && x < std::pow(10.0, w - 1)) : (x > -std::pow(10.0, w - 2) && x <= -1e-5);
        // The decimals fill whatever the whole part and the point leave: 123.25 in 10 columns has
        // n = 3, so it gets 6 decimals and reads 123.250000. With n = w - 1 no decimals are left
        // and snprintf writes no point, a case settled at the end of the function.
        if (fits) s = fixed(w, w - n - 1);
        else if (x == 0) s = fixed(w, 1);
        else s = expo(w, x > 0 ? w - 7 : w - 8);
    } else if (x == 0) {
        s = fixed(w, d);
    } else if (std::fabs(x) < 1e-14) {
        // The exponent form takes d + 7 characters, and a sign makes it d + 8. Holding d to w - 9
        // therefore leaves at least one leading blank even for a negative value: in 10 columns, 6
        // decimals shrink to 1 and 1e-20 reads 1.0e-020 behind two blanks.
        if (w - d < 9) d = w - 9;
        s = x < 0 ? " " + expo(w - 1, d) : expo(w, d);
    } else if (n + d + 1 >= w || (std::fabs(x) < 1 && f > d)) {
        // This branch takes values whose fixed form would leave no leading blank, and values below
        // one with more decimals than d can show. For instance 1e-7 with 6 decimals has f = 7, and
        // a fixed form would print only zeros.
        if (w - d < 9) d = w - 9;
        if (x < 0) s = " " + expo(w - 1, std::min(d, w - 8));
        else s = expo(w, std::min(d, w - 7));
    } else {
        // Here n + d + 1 is less than w, so the fixed form has a column to spare and a negative
        // value can be written one column narrower behind its own blank.
        s = x < 0 ? " " + fixed(w - 1, d) : fixed(w, d);
    }
    // Unsound: a field too wide, or digits without a blank for the point.
    if (static_cast<int>(s.size()) != w) return "";
    // Fixed text with no decimals has no point. The leading blank is traded for one at the end, so
    // 12345678 in 9 columns becomes "12345678." and the width stays the same. Without a blank to
    // give up, the form counts as unsound.
    if (s.find_first_of(".eE") == std::string::npos) {
        if (s[0] != ' ') return "";
        s = s.substr(1) + ".";
    }
    return s;
}

// The value of a field, and the unit of its last printed digit.
bool readBack(const std::string& f, double* value, double* unit) {
    // Returns false when no number can be read or when anything but blanks follows it. In the
    // second case the value is already set but the unit is not, so callers must check the result
    // before using either.
    char* end = nullptr;
    *value = std::strtod(f.c_str(), &end);
    if (end == f.c_str()) return false;
    while (*end == ' ') ++end;
    if (*end) return false;
    const std::size_t point = f.find('.');
    const std::size_t e = f.find_first_of("eE");
    const std::size_t digitsEnd = e == std::string::npos ? f.size() : e;
    // Decimals are counted only up to the exponent letter. For 1.0E-6 that is 1 decimal and an
    // exponent of -6, so the last printed digit is worth 10 to the power -7.
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(digitsEnd - point - 1);
    const int exponent = e == std::string::npos ? 0 : std::atoi(f.c_str() + e + 1);
    *unit = std::pow(10.0, exponent - decimals);
    return true;
}

}  // namespace

// The whole field is compared, leading blanks included. A d of -1 asks for the shortest text, with
// a capital E and no zeros filling the exponent; with d given, the expected exponent form is the
// printf one with a small e and three digits, unless a closer spelling is wanted.
TEST(RealFields, TheDocumentedCases) {
    const struct {
        double x;
        int w, d;
        const char* text;
    } cases[] = {
        {1.0, 9, -1, "      1.0"},
        {0.0, 9, -1, "      0.0"},
        {1e-6, 9, -1, "   1.0E-6"},
        {-1e-6, 9, -1, "  -1.0E-6"},
        {0.5, 15, 6, "       0.500000"},
        {1e-7, 15, 6, "  1.000000e-007"},
        {-2.0, 15, 6, "      -2.000000"},
        {5.0, 9, 0, "       5."},
        {1e-20, 15, 6, "  1.000000e-020"},
        {-1e-20, 15, 6, " -1.000000e-020"},
        {123.25, 10, -1, "    123.25"},
        {-4.0, 9, -1, "     -4.0"},
        // Rounding that carries into a new digit.
        {99999999.7, 9, -1, "1.00000E8"},
        {-9999999.7, 9, -1, "-1.0000E7"},
        {9999999.96, 9, -1, "10000000."},
        // Seven decimals read back nearer than six and a leading blank.
        {-999999.9999999, 15, 6, "-999999.9999999"},
        // twri with its BCF constants and recharge given more digits: a
        // three-digit exponent and a blank once kept three of them.
        {2.34568e-8, 10, -1, "2.34568E-8"},
        {1.23457e-3, 10, -1, "0.00123457"},
        {3.12345e-8, 10, -1, "3.12345E-8"},
        {-2.34568e-8, 10, -1, "-2.3457E-8"},
        {0.123456789, 10, -1, ".123456789"},
        {1.23456789e12, 10, -1, "1.23457E12"},
        {1.5e30, 10, -1, "    1.5E30"},
        {-7.0e-30, 10, -1, "  -7.0E-30"},
        // Single-precision values (what the flow model holds) by their
        // shortest text.
        {static_cast<double>(999.99f), 10, -1, "    999.99"},
        {static_cast<double>(0.1f), 10, -1, "       0.1"},
    };
    // The trace names the value and format of a failing case, and the check does not stop the
    // loop, so one run shows every case that differs.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " w " << c.w << " d " << c.d);
        EXPECT_EQ(field(c.x, c.w, c.d), c.text);
    }
}

// Fields of awkward values byte for byte: zeros of both signs, subnormals,
// the singles' limits, roundings that carry into a new digit or exponent,
// ties, the largest doubles and no numbers at all, in the widths the model
// files write (shortest text in 9, 10 and 15 columns; six decimals in 15)
// and the print formats' widths and decimals.
TEST(RealFields, AwkwardValuesKeepTheirBytes) {
    // Both tables end with NaN and the infinities, which are expected as right-aligned words. They
    // cannot go through the distance checks of the later tests, so their text is fixed here.
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double x;
        const char* text[4];  // w 9, 10 and 15 shortest; w 15 d 6
    } fileWidths[] = {
        {0.0, {"      0.0", "       0.0", "            0.0", "       0.000000"}},
        {-0.0, {"     -0.0", "      -0.0", "           -0.0", "      -0.000000"}},
        {5e-324, {" 5.0E-324", "  5.0E-324", "       5.0E-324", "  4.940656e-324"}},
        {-5e-324, {"-5.0E-324", " -5.0E-324", "      -5.0E-324", " -4.940656e-324"}},
        {1e-310, {" 1.0E-310", "  1.0E-310", "       1.0E-310", "  1.000000e-310"}},
        {2.2250738585072014e-308, {"2.23E-308", "2.225E-308", "2.22507386E-308", "2.22507386E-308"}},
        {1e-38, {"  1.0E-38", "   1.0E-38", "        1.0E-38", "  1.000000e-038"}},
        {-1e-38, {" -1.0E-38", "  -1.0E-38", "       -1.0E-38", " -1.000000e-038"}},
        {1.1754943508222875e-38, {"1.175E-38", "1.1755E-38", "  1.1754944E-38", "1.175494351E-38"}},
        {3.4028234663852886e38, {"3.4028E38", "3.40282E38", "   3.4028235E38", "3.4028234664E38"}},
        {9.99999e10, {"1.0000E11", "9.99999E10", "  99999900000.0", "  9.999990e+010"}},
        {9.999995e10, {"1.0000E11", "1.00000E11", "  99999950000.0", "  9.999995e+010"}},
        {-9.999995e10, {"-1.000E11", "-1.0000E11", " -99999950000.0", " -9.999995e+010"}},
        {99999999.7, {"1.00000E8", "99999999.7", "     99999999.7", "99999999.700000"}},
        {9999999.96, {"10000000.", "9999999.96", "     9999999.96", " 9999999.960000"}},
        {0.99999995, {".99999995", "0.99999995", "     0.99999995", "0.9999999500000"}},
        {0.5, {"      0.5", "       0.5", "            0.5", "       0.500000"}},
        {-0.5, {"     -0.5", "      -0.5", "           -0.5", "      -0.500000"}},
        {9.5, {"      9.5", "       9.5", "            9.5", "       9.500000"}},
        {99.5, {"     99.5", "      99.5", "           99.5", "      99.500000"}},
        {0.05, {"     0.05", "      0.05", "           0.05", "       0.050000"}},
        {1e-5, {"   1.0E-5", "    1.0E-5", "         1.0E-5", "       0.000010"}},
        {-2.5e-7, {"  -2.5E-7", "   -2.5E-7", "        -2.5E-7", " -2.500000e-007"}},
        {1.0 / 3, {".33333333", ".333333333", ".33333333333333", ".33333333333333"}},
        {-2.0 / 3, {"-.6666667", "-.66666667", "-.6666666666667", "-.6666666666667"}},
        {100.731, {"  100.731", "   100.731", "        100.731", "     100.731000"}},
        {123.456789, {"123.45679", "123.456789", "     123.456789", "     123.456789"}},
        {-123.456789, {"-123.4568", "-123.45679", "    -123.456789", "    -123.456789"}},
        {123456789012.0, {"1.2346E11", "1.23457E11", " 123456789012.0", "123456789012.00"}},
        {1e15, {"   1.0E15", "    1.0E15", "         1.0E15", "  1.000000e+015"}},
        {1e22, {"   1.0E22", "    1.0E22", "         1.0E22", "  1.000000e+022"}},
        {-1e100, {" -1.0E100", "  -1.0E100", "       -1.0E100", " -1.000000e+100"}},
        {1.7976931348623157e308, {"1.797E308", "1.7976E308", "1.797693134E308", "1.797693134E308"}},
        {-1.7976931348623157e308, {"-1.79E308", "-1.797E308", "-1.79769313E308", "-1.79769313E308"}},
        {std::nan(""), {"      NaN", "       NaN", "            NaN", "            NaN"}},
        {inf, {"      Inf", "       Inf", "            Inf", "            Inf"}},
        {-inf, {"     -Inf", "      -Inf", "           -Inf", "           -Inf"}},
    };
    // The pairs of width and decimals must stay in the same order as the four texts of each row
    // above, since both are picked by the same index.
    const int fileFormats[4][2] = {{9, -1}, {10, -1}, {15, -1}, {15, 6}};
    for (const auto& c : fileWidths)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(field(c.x, fileFormats[k][0], fileFormats[k][1]), c.text[k])
                << c.x << " w " << fileFormats[k][0] << " d " << fileFormats[k][1];
    // In the narrowest column a value with no form that fits is expected as stars: -1e100 would
    // need six characters as -1.E100 shortened to its least digits with a point, and only five are
    // there. Small values give way to zeros instead, so 5e-324 reads 0.000 and -5e-324 keeps its
    // sign as -0.00.
    const struct {
        double x;
        const char* text[5];  // G11.4, G10.3, G13.6, F7.1, F5.0
    } printWidths[] = {
        {0.0, {"     0.0000", "     0.000", "     0.000000", "    0.0", "   0."}},
        {-0.0, {"    -0.0000", "    -0.000", "    -0.000000", "   -0.0", "  -0."}},
        {5e-324, {"  4.94e-324", "  4.9e-324", "  4.9407e-324", " 5e-324", "0.000"}},
        {-5e-324, {" -4.94e-324", " -4.9e-324", " -4.9407e-324", "-5e-324", "-0.00"}},
        {1e-310, {"  1.00e-310", "  1.0e-310", "  1.0000e-310", " 1e-310", "0.000"}},
        {2.2250738585072014e-308, {"2.2251E-308", "2.225E-308", "2.225074E-308", " 2e-308", "0.000"}},
        {1e-38, {"  1.00e-038", "  1.0e-038", "  1.0000e-038", " 1e-038", "0.000"}},
        {-1e-38, {" -1.00e-038", " -1.0e-038", " -1.0000e-038", "-1e-038", "-0.00"}},
        {1.1754943508222875e-38, {"1.17549E-38", "1.1755E-38", "1.1754944E-38", "1.2E-38", "0.000"}},
        {3.4028234663852886e38, {"3.402823E38", "3.40282E38", "3.40282347E38", "3.40E38", "3.E38"}},
        {9.99999e10, {"9.999990E10", "9.99999E10", "99999900000.0", " 1e+011", "1.E11"}},
        {9.999995e10, {"9.999995E10", "  1.0e+011", "99999950000.0", " 1e+011", "1.E11"}},
        {-9.999995e10, {" -1.00e+011", " -1.0e+011", "-99999950000.", "-1e+011", "*****"}},
        {99999999.7, {"99999999.70", "99999999.7", "99999999.7000", " 1e+008", "1.0E8"}},
        {9999999.96, {"9999999.960", "9999999.96", "9999999.96000", " 1e+007", "1.0E7"}},
        {0.99999995, {"0.999999950", "0.99999995", "0.99999995000", " 1e+000", "1.000"}},
        {0.5, {"     0.5000", "     0.500", "     0.500000", "    0.5", "0.500"}},
        {-0.5, {"    -0.5000", "    -0.500", "    -0.500000", "   -0.5", "-0.50"}},
        {9.5, {"     9.5000", "     9.500", "     9.500000", "    9.5", "9.500"}},
        {99.5, {"    99.5000", "    99.500", "    99.500000", "   99.5", "99.50"}},
        {0.05, {"     0.0500", "     0.050", "     0.050000", " 5e-002", "0.050"}},
        {1e-5, {"  1.00e-005", "  1.0e-005", "     0.000010", " 1e-005", "1.E-5"}},
        {-2.5e-7, {" -2.50e-007", " -2.5e-007", " -2.5000e-007", "-2.5E-7", "-0.00"}},
        {1.0 / 3, {".3333333333", ".333333333", ".333333333333", ".333333", ".3333"}},
        {-2.0 / 3, {"-.666666667", "-.66666667", "-.66666666667", "-.66667", "-.667"}},
        {100.731, {"   100.7310", "   100.731", "   100.731000", "100.731", "100.7"}},
        {123.456789, {"123.4567890", "123.456789", "   123.456789", "123.457", "123.5"}},
        {-123.456789, {"-123.456789", "-123.45679", "  -123.456789", "-123.46", "-123."}},
        {123456789012.0, {"1.234568E11", "1.23457E11", "123456789012.", "1.23E11", "1.E11"}},
        {1e15, {"  1.00e+015", "  1.0e+015", "  1.0000e+015", " 1e+015", "1.E15"}},
        {1e22, {"  1.00e+022", "  1.0e+022", "  1.0000e+022", " 1e+022", "1.E22"}},
        {-1e100, {" -1.00e+100", " -1.0e+100", " -1.0000e+100", "-1e+100", "*****"}},
        {1.7976931348623157e308, {"1.79769E308", "1.7976E308", "1.7976931E308", "1.7E308", "*****"}},
        {-1.7976931348623157e308, {"-1.7976E308", "-1.797E308", "-1.797693E308", "-1e+308", "*****"}},
        {std::nan(""), {"        NaN", "       NaN", "          NaN", "    NaN", "  NaN"}},
        {inf, {"        Inf", "       Inf", "          Inf", "    Inf", "  Inf"}},
        {-inf, {"       -Inf", "      -Inf", "         -Inf", "   -Inf", " -Inf"}},
    };
    // Same order as the five texts of a row; the first number is the width and the second the
    // decimals of the format named beside the table.
    const int printFormats[5][2] = {{11, 4}, {10, 3}, {13, 6}, {7, 1}, {5, 0}};
    for (const auto& c : printWidths)
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(field(c.x, printFormats[k][0], printFormats[k][1]), c.text[k])
                << c.x << " w " << printFormats[k][0] << " d " << printFormats[k][1];
}

// No field reads back farther from its value than the printf form that
// the fields once followed, wherever that form was sound; with given
// decimals it is kept byte for byte unless another reads back nearer.
TEST(RealFields, NoFieldLosesDigitsThePrintfFormKept) {
    // A fixed seed makes a failure come back on the next run.
    std::mt19937_64 random(81);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int compared = 0;
    for (int n = 0; n < 200000; ++n) {
        // The exponent is drawn evenly, not the value, so each power of ten from -20 to 20 gets
        // about the same share. Drawing the value itself would leave hardly any small numbers.
        const double magnitude = std::pow(10.0, -20 + 40 * unit(random));
        const double x = unit(random) < 0.5 ? -magnitude : magnitude;
        for (int w : {9, 10, 14, 15})
            for (int d : {-1, 6}) {
                const std::string old = printfForm(x, w, d);
                // An empty reference means the printf form was unsound for this value and width,
                // so there is nothing to compare with.
                if (old.empty()) continue;
                ++compared;
                const std::string now = field(x, w, d);
                const double oldError = std::fabs(std::strtod(old.c_str(), nullptr) - x);
                const double nowError = std::fabs(std::strtod(now.c_str(), nullptr) - x);
                ASSERT_LE(nowError, oldError) << x << " w " << w << " d " << d << " '" << now << "' '" << old << "'";
                // Only fields with given decimals must match byte for byte. The shortest form
                // drops trailing zeros, so 123.25 is rightly written otherwise than 123.250000
                // although both read back the same.
                if (d >= 0 && nowError == oldError) {
                    ASSERT_EQ(now, old) << x << " w " << w;
                }
            }
    }
    // Up to 1.6 million comparisons are possible, 200000 values in 8 formats. The lower bound
    // keeps the test from passing because nearly every reference was skipped.
    EXPECT_GT(compared, 1000000);
}

TEST(RealFields, EveryFieldIsWholeAndReadsBackItsValue) {
    std::mt19937_64 random(1814);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> values;
    // Powers of ten with small steps to either side are where rounding can carry into a new digit
    // or move the exponent, for example 9.9999995 turning into 10. Random values would seldom land
    // there.
    for (int k = -30; k <= 30; ++k)
        for (double nudge : {0.0, 0.5, -0.5, 0.05, -0.05, 0.005, -0.005, 5e-7, -5e-7, 5e-8, -5e-8}) {
            const double p = std::pow(10.0, k);
            values.push_back(p * (1 + nudge));
            values.push_back(-p * (1 + nudge));
            // A value just under the power of ten, nearer to it by a factor of a thousand than the
            // nudges above.
            values.push_back(p - std::fabs(nudge) * p * 1e-3);
        }
    for (double v : {0.0, -0.0, 1e-300, -1e-300, 1e300, -1e300, 5e-324, 1.7976931348623157e308})
        values.push_back(v);
    // The hand-picked values come first and count towards the million; random ones of either sign
    // fill the rest.
    while (values.size() < 1000000) {
        const double magnitude = std::pow(10.0, -40 + 80 * unit(random));
        values.push_back(unit(random) < 0.5 ? -magnitude : magnitude);
    }
    for (double x : values)
        for (int w : {9, 10, 14, 15})
            for (int d : {-1, 6}) {
                const std::string f = field(x, w, d);
                ASSERT_EQ(static_cast<int>(f.size()), w) << x << " '" << f << "'";
                // A FORTRAN w.d format puts an implied point into a field of plain digits: 12345
                // read with six decimals would become 0.012345. A point or an exponent letter must
                // therefore be present.
                ASSERT_NE(f.find_first_of(".eE"), std::string::npos) << x << " '" << f << "'";
                double back = 0, step = 0;
                ASSERT_TRUE(readBack(f, &back, &step)) << "'" << f << "'";
                // Next to the largest double the last digit is cut, not rounded up
                // past it.
                const double half = std::fabs(x) > 1.7e308 ? 1.0 : 0.5;
                // A correctly rounded field lies within half a unit of its last printed digit. The
                // factor 1 + 1e-9 and the term in 1e-15 only cover the rounding of the check's own
                // arithmetic, which matters for exact ties and for fields with nearly all the
                // digits of a double.
                ASSERT_LE(std::fabs(back - x), half * step * (1 + 1e-9) + std::fabs(x) * 1e-15)
                    << x << " w " << w << " d " << d << " '" << f << "'";
                // A negative value must read back negative, unless its printed digits are all
                // zero.
                if (x < 0 && back != 0) {
                    ASSERT_LT(back, 0) << f;
                }
            }
}

// A field whose preferred form is sure to be the nearest is written
// without weighing the others: the same field either way, for sums a unit
// in the last place off their decimals (the case it is for), for decimals
// themselves, for values a hair either side of the bounds it rests on, and
// for random values of every size, over the widths and decimals used.
TEST(RealFields, TheNearestFormShortcutWritesTheSameFields) {
    std::mt19937_64 random(2718);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> values;
    for (int k = 0; k < 1000; ++k) {
        // Steps such as 0.01 have no exact binary form, so these sums often end a unit in the last
        // place away from the decimal they stand for.
        values.push_back(1.0 + k * 0.01);
        values.push_back(0.2 + k * 0.001);
        values.push_back(100.0 - k * 1e-4);
        values.push_back(-(3.0 + k * 0.1));
        values.push_back(k * 1e-7 + 1e-6);
        values.push_back(999.0 + k * 1e-3);
        // Rounded to six decimals, then joined by its two neighbouring doubles, so the set holds
        // the decimal and the closest values on both sides of it.
        const double decimal = std::round(unit(random) * 1e6) / 1e6;
        values.push_back(decimal);
        values.push_back(std::nextafter(decimal, 2.0));
        values.push_back(std::nextafter(decimal, -2.0));
    }
    for (int k = -20; k <= 20; ++k)
        for (double nudge : {0.0, 4e-15, -4e-15, 4e-14, -4e-14, 5e-7, -5e-7}) values.push_back(std::pow(10.0, k) * (1 + nudge));
    while (values.size() < 50000) {
        const double magnitude = std::pow(10.0, -30 + 60 * unit(random));
        values.push_back(unit(random) < 0.5 ? -magnitude : magnitude);
    }
    for (double x : values)
        for (int w : {8, 10, 12, 15, 20})
            for (int d : {0, 2, 4, 6}) {
                // The switch stays as it was last set and governs later calls. The reference is
                // written with the shortcut off, and it is turned on again before the assertion,
                // so even a failure here leaves it on for the tests that follow.
                mfiUseNearestShortcut(false);
                const std::string weighed = field(x, w, d);
                mfiUseNearestShortcut(true);
                ASSERT_EQ(field(x, w, d), weighed) << x << " w " << w << " d " << d;
            }
}

// The pair 0 and 1e-300 is expected to differ while 1 and 1 + 5e-7 count as equal, so the
// tolerance has to scale with the values; a fixed one of that size would take both pairs as
// constant.
TEST(ArrayConstants, OneAndTwoDimensions) {
    const struct {
        std::vector<double> values;
        bool constant;
    } cases[] = {
        {{-4, -4, -4}, true},
        {{1.0, 1.0 + 5e-7}, true},
        {{1.0, 1.0 + 2e-6}, false},
        {{0.0, 0.0}, true},
        {{0.0, 1e-300}, false},
        {{7}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mfIs1DArrayConstant(c.values.data(), static_cast<int>(c.values.size())), c.constant);
    // The bounds are inclusive, giving 2 matrix rows of 3 values. The constant test takes the
    // counts the other way round, 3 and then 2.
    DoubleMatrix2D m = mxDoubleMatrix2D(0, 1, 0, 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) m[r][c] = 2.5;
    EXPECT_TRUE(mfIs2DArrayConstant(m, 3, 2));
    // A relative change of 4e-8 already makes the matrix vary, although the one-dimensional test
    // above accepts 5e-7. The two functions are held to different tolerances.
    m[1][2] = 2.5000001;
    EXPECT_FALSE(mfIs2DArrayConstant(m, 3, 2));
    mxFreeDoubleMatrix2D(m, 0, 1, 0, 2);
}

// Kinds 2 and -1 give real columns, kinds 3, 5 and 10 integer ones. Code 12 is the last real one
// expected to name a format and 13 gives an empty string, while integer codes without a format of
// their own fall back on 10I11.
TEST(PrintFormats, RealAndIntegerColumns) {
    const struct {
        int code, kind;
        const char* text;
    } cases[] = {
        {0, 2, "10G11.4"}, {1, 2, "11G10.3"}, {-1, 2, "11G10.3"}, {-3, 2, "15F7.1"}, {7, -1, "20F5.0"},
        {12, 2, "10G11.4"}, {13, 2, ""},      {-13, 2, ""},       {0, 10, "10I11"},  {1, 3, "60I1"},
        {2, 5, "40I2"},    {5, 10, "20I5"},   {-3, 10, "10I11"},  {6, 10, "10I11"},  {-1, 5, "10I11"},
    };
    for (const auto& c : cases) EXPECT_EQ(mfGetPrintFormatString(c.code, c.kind), c.text) << c.code << " " << c.kind;
}

namespace {

// A layer of ni x nj values (matrix rows by j) written to a scratch file
// and read back as text.
std::string written(bool integer, ArrayControl* ac, int unit) {
    zuvtest::ScratchDir dir;
    const std::string path = dir.file("layer.txt");
    std::FILE* f = std::fopen(path.c_str(), "w");
    // The fatal assertions of googletest work only in functions returning void, so this helper has
    // to use the kind that carries on.
    EXPECT_NE(f, nullptr);
    const bool ok = integer ? mfWrite2DIntArray(f, ac, 10, 1, unit) : mfWrite2DFloatArray(f, ac, 14, 1, unit);
    // Closing flushes the buffered output; reading the file before that could miss its end.
    std::fclose(f);
    EXPECT_TRUE(ok);
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The newline that ends the text adds no empty entry, so the size is the number of lines written.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

}  // namespace

TEST(LayerWriters, ConstantLayersAreOneLine) {
    ArrayControl ac;
    ac.values = mxDoubleMatrix2D(0, 1, 0, 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) ac.values[r][c] = 2.0;
    ac.cnstnt = 1.5;
    // A constant layer is written as a zero unit and the value already multiplied: 2.0 times 1.5
    // is 3.0. The integer form below also gives 3, so the product is taken before anything is cut
    // to a whole number.
    EXPECT_EQ(written(false, &ac, 11), "         0       3.0\n");
    EXPECT_EQ(written(true, &ac, 11), "         0         3\n");
    // One differing value is enough to switch to a control line followed by the rows.
    ac.values[1][2] = 7.0;
    ac.iprn = 3;
    const std::vector<std::string> real = lines(written(false, &ac, 11));
    ASSERT_EQ(real.size(), 4u);
    // The values now stay unscaled in the rows and the multiplier goes into the control line,
    // followed by the format for 2 values a row and the print code.
    EXPECT_EQ(real[0], "        11       1.5            (2G15.6)         3");
    // Row i = 1 holds columns j = 1, 2: matrix [0][0] and [1][0].
    EXPECT_EQ(real[1], "       2.000000       2.000000");
    // The last row, i = 3, takes matrix [0][2] and the changed [1][2].
    EXPECT_EQ(real[3], "       2.000000       7.000000");
    const std::vector<std::string> ints = lines(written(true, &ac, 11));
    ASSERT_EQ(ints.size(), 4u);
    // The integer control line carries the multiplier cut to a whole number, 1.5 becoming 1,
    // unlike the constant case where the product came first.
    EXPECT_EQ(ints[0], "        11         1               (2I3)         3");
    EXPECT_EQ(ints[3], "  2  7");
    mfFreeArrayValues(&ac);
}

TEST(LayerWriters, LongRowsWrapAndWideIntegersWidenTheField) {
    struct Case {
        bool integer;
        int ni, nj;
        double big;
        std::size_t perRow;     // lines per row
        const char* control;
    };
    // Twelve reals at 10 a line and 85 integers at 80 a line both need two lines per row. For the
    // width, -123456 has 7 characters and a blank makes 8, and 999 needs 4. With -9 in the corner
    // the widest values have two characters, hence 3.
    const Case cases[] = {
        {false, 2, 12, 1.0, 2, "(10G15.6)"},
        {true, 2, 85, 1.0, 2, "(80I3)"},
        // The widest value and a blank before it.
        {true, 3, 4, -123456.0, 1, "(4I8)"},
        {true, 3, 4, 999.0, 1, "(4I4)"},
        {true, 3, 4, -9.0, 1, "(4I3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        ArrayControl ac;
        ac.values = mxDoubleMatrix2D(0, c.nj - 1, 0, c.ni - 1);
        // The tens come from i and the units from j, so a layer written with rows and columns
        // swapped does not read back equal.
        for (int j = 0; j < c.nj; ++j)
            for (int i = 0; i < c.ni; ++i) ac.values[j][i] = i * 10 + j;
        ac.values[c.nj - 1][c.ni - 1] = c.big;
        const std::vector<std::string> out = lines(written(c.integer, &ac, 40));
        ASSERT_EQ(out.size(), 1 + c.perRow * c.ni);
        EXPECT_NE(out[0].find(c.control), std::string::npos) << out[0];
        // The control line has columns of 10, 10, 20 and 10 characters, whatever the format text
        // in it.
        EXPECT_EQ(out[0].size(), 50u);
        // Read back row by row: every value in its field.
        const std::string& fmt = c.control;
        // The integer width is the number after the 'I', 8 for (4I8); conversion stops at the
        // bracket.
        const int width = c.integer ? std::atoi(fmt.c_str() + fmt.find('I') + 1) : 15;
        // Starts past the control line and runs on across the rows, since a wrapped row uses up
        // more than one line.
        std::size_t line = 1;
        for (int i = 0; i < c.ni; ++i) {
            std::vector<double> row;
            for (std::size_t l = 0; l < c.perRow; ++l, ++line) {
                const std::string& text = out[line];
                // A wrapped row may end in a short line, such as 2 of 12 reals in 30 characters,
                // but it must still consist of whole fields.
                ASSERT_EQ(text.size() % static_cast<std::size_t>(width), 0u);
                for (std::size_t at = 0; at < text.size(); at += static_cast<std::size_t>(width))
                    row.push_back(std::strtod(text.substr(at, static_cast<std::size_t>(width)).c_str(), nullptr));
            }
            // Stops the test on a wrong count, because the loop below indexes the row up to nj.
            ASSERT_EQ(row.size(), static_cast<std::size_t>(c.nj));
            for (int j = 0; j < c.nj; ++j) EXPECT_EQ(row[static_cast<std::size_t>(j)], ac.values[j][i]);
        }
        mfFreeArrayValues(&ac);
    }
}

// ---- Read back by a FORTRAN program ---------------------------------------------------------

#ifdef ZUV_FORTRAN_READER
namespace {

// Runs the reader on `input`; its output.
std::string fortranRead(const std::string& input) {
    // A pipe opened for writing carries data one way only, so the reader's output is sent to a
    // file. The quotes keep paths with blanks in one piece for the shell.
    zuvtest::ScratchDir dir;
    const std::string out = dir.file("out.txt");
    const std::string command = std::string("\"") + ZUV_FORTRAN_READER + "\" > \"" + out + "\"";
    std::FILE* pipe = popen(command.c_str(), "w");
    EXPECT_NE(pipe, nullptr);
    if (!pipe) return "";
    std::fwrite(input.data(), 1, input.size(), pipe);
    // pclose waits for the reader to finish, so the output file is complete before it is opened,
    // and a reader that ends with an error fails the test.
    EXPECT_EQ(pclose(pipe), 0);
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(FortranReadsBack, EveryFieldWithinItsPrintedDigits) {
    std::mt19937_64 random(90210);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> values;
    for (int k = -30; k <= 30; ++k)
        for (double nudge : {0.0, 0.5, -0.5, 5e-7, -5e-7}) {
            values.push_back(std::pow(10.0, k) * (1 + nudge));
            values.push_back(-std::pow(10.0, k) * (1 + nudge));
        }
    for (double v : {0.0, 99999999.7, -9999999.7, 9999999.96, -999999.9999999, 1e300, -1e-300})
        values.push_back(v);
    // A quarter of the property test's values: two million fields, read
    // one by one by the FORTRAN runtime.
    while (values.size() < 250000) {
        const double magnitude = std::pow(10.0, -40 + 80 * unit(random));
        values.push_back(unit(random) < 0.5 ? -magnitude : magnitude);
    }
    std::string input = "FIELDS\n";
    // Room for about 70 characters a record, 8 records a value, so the text does not grow by
    // repeated copying.
    input.reserve(values.size() * 8 * 70);
    char record[160];
    for (double x : values)
        for (int w : {9, 10, 14, 15})
            for (int d : {-1, 6}) {
                const std::string f = field(x, w, d);
                double back = 0, step = 0;
                ASSERT_TRUE(readBack(f, &back, &step));
                // The bound of the property test, without its wider case near the largest double,
                // since no value here goes much beyond 1e300.
                const double tolerance = 0.5 * step * (1 + 1e-9) + std::fabs(x) * 1e-15;
                // Seventeen significant digits carry a double through text unchanged, so the
                // reader compares with the very value that was formatted. The field gets a line of
                // its own, which keeps its leading blanks and its columns intact.
                std::snprintf(record, sizeof record, "%d %.17g %.17g\n%s\n", w, x, tolerance, f.c_str());
                input += record;
            }
    const std::string result = fortranRead(input);
    // 250000 values in 8 formats make 2000000 fields. Asking for the count as well as for no bad
    // ones catches a reader that stopped early.
    EXPECT_NE(result.find("checked 2000000 bad 0"), std::string::npos) << result;
}

TEST(FortranReadsBack, WrittenLayersAsTheFlowModelReadsThem) {
    std::mt19937_64 random(4711);
    // Sizes up to 120 pass the 10 reals and 80 integers that fit on a line, so wrapped rows are
    // read back as well as short ones.
    std::uniform_int_distribution<int> size(1, 120);
    std::uniform_int_distribution<long long> milli(-100000000, 100000000);
    for (int round = 0; round < 12; ++round) {
        const int ni = size(random), nj = size(random);
        // Odd rounds write integers, and every second odd round, 3, 7 and 11, a constant layer.
        const bool integer = round % 2 == 1, constant = round % 4 == 3;
        SCOPED_TRACE(testing::Message() << ni << " x " << nj << (integer ? " int" : " real") << (constant ? " constant" : ""));
        ArrayControl ac;
        ac.values = mxDoubleMatrix2D(0, nj - 1, 0, ni - 1);
        ac.cnstnt = integer ? 3.0 : 0.5;
        for (int j = 0; j < nj; ++j)
            for (int i = 0; i < ni; ++i) {
                const long long v = constant ? 4321 : milli(random);
                // Reals get three decimals and at most 100000 in size, which a field of 15 columns
                // with 6 decimals holds in full; integers reach a million. For the constant rounds
                // 4321 / 100 is 43 in every cell.
                ac.values[j][i] = integer ? static_cast<double>(v / 100) : static_cast<double>(v) / 1000.0;
            }
        const std::string text = written(integer, &ac, 11);
        std::ostringstream header;
        // The reader is told the kind and size of the layer first, then gets the file's text
        // exactly as written.
        header << (integer ? "INT " : "REAL ") << ni << ' ' << nj << '\n';
        std::istringstream out(fortranRead(header.str() + text));
        for (int i = 0; i < ni; ++i)
            for (int j = 0; j < nj; ++j) {
                double v = 0;
                ASSERT_TRUE(out >> v) << "row " << i << " column " << j;
                // Exact equality can be asked for because the printed decimals lead back to the
                // same double, and multiplying by 0.5 or by 3 for these whole numbers adds no
                // rounding.
                ASSERT_EQ(v, ac.values[j][i] * ac.cnstnt) << "row " << i << " column " << j;
            }
        mfFreeArrayValues(&ac);
    }
}
#endif
