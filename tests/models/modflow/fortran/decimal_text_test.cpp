// Fixed notation made with integer arithmetic, and plain decimals read by
// one division: each against the library's general conversions, which
// they stand in for.
#include "work/models/modflow/fortran/decimal_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Checks two quick conversions, mfiExactFixed for printing and mfiPlainDecimalValue for reading,
// by running the same inputs through std::to_chars and std::from_chars and demanding identical
// results. libraryFixed makes the expected strings of the first test and most of the input texts
// of the second. Either conversion may decline an input, which the loops skip, so each test counts
// what was taken and fails if the count is too small to prove much.
std::string libraryFixed(double x, int d) {
    char buffer[512];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, d);
    return std::string(buffer, r.ptr);
}

// Every value the fast form takes prints as the library prints it; the
// values it declines are those past its reach.
TEST(DecimalText, ExactFixedPrintsAsTheLibraryDoes) {
    // Signed zeros, ties and near-ties. At 0 decimals 2.5 prints as 2 and 3.5 as 4, ties going to
    // even; 1.005 lies just below its decimal text, so at 2 decimals it gives 1.00. Adding 0.5 to
    // 0.49999999999999994 rounds up to 1, yet it must print as 0.
    std::vector<double> values = {0.0, -0.0, 0.125, 0.375, 2.5, 3.5, -2.5, 0.5, 1.5, 0.49999999999999994,
                                  -1e-9, 1e-300, -5e-324, 0.1, 0.7, 1.005, 2.675, 99.995, 999999.5, 9.9999995,
                                  4503599627370495.5, 4503599627370497.0, 9007199254740991.0, 1e15, 123456.789};
    std::mt19937_64 random(23);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> power(-25, 17);
    for (int i = 0; i < 200000; ++i) {
        const double v = unit(random) * std::pow(10.0, power(random));
        values.push_back(i % 2 ? -v : v);
    }
    // Exact halves at each number of decimals, and their neighbours.
    for (int d = 0; d <= 6; ++d)
        for (int k = 0; k < 2000; ++k) {
            // The quotient is the double nearest to the tie: exact for 2.5 / 10 = 0.25, slightly
            // off for 0.5 / 10. The two neighbours fall to either side, where rounding must change
            // direction.
            const double half = (k + 0.5) / std::pow(10.0, d);
            values.insert(values.end(), {half, std::nextafter(half, 0.0), std::nextafter(half, 1e9)});
        }
    int taken = 0;
    for (double x : values)
        for (int d : {0, 1, 2, 3, 5, 6, 9, 15, 17, 22}) {
            char out[64];
            const std::size_t n = mfiExactFixed(x, d, out, sizeof out);
            if (n == 0) {
                // Declining is right only when the scaled value nears 2^53; the 0.1% slack absorbs
                // rounding in pow and the product. 1e15 must be taken at 0 decimals but may be
                // declined at 1.
                EXPECT_GE(std::fabs(x) * std::pow(10.0, d), 9.007199254740992e15 * 0.999) << x << " " << d;
                continue;
            }
            ++taken;
            ASSERT_EQ(std::string(out, n), libraryFixed(x, d)) << x << " with " << d << " decimals";
        }
    // About 2.4 million pairs are tried, so a form that declined nearly everything would fail
    // here.
    EXPECT_GT(taken, 1000000);
    char out[64];
    EXPECT_EQ(mfiExactFixed(std::numeric_limits<double>::infinity(), 2, out, sizeof out), 0u);
    EXPECT_EQ(mfiExactFixed(std::nan(""), 2, out, sizeof out), 0u);
    EXPECT_EQ(mfiExactFixed(1.0, 23, out, sizeof out), 0u);
    EXPECT_EQ(mfiExactFixed(-123.25, 2, out, 6), 0u);  // "-123.25" needs 7
}

TEST(DecimalText, PlainDecimalsReadAsTheLibraryReadsThem) {
    std::vector<std::string> texts = {"0",     "-0.0",      "4.",         ".5",          "00012.50",
                                      "+7.25", "0.0000001", "9007199254740991", "900719925474099.1",
                                      "1.00000000000000000000001", "0.1", "-123456.789012"};
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> power(-12, 15), decimals(0, 16);
    // Values below 1e15 with up to 16 decimals give texts from a single digit to about 31, on both
    // sides of what is accepted. Tiny negatives with few decimals become texts such as "-0.00".
    for (int i = 0; i < 200000; ++i) texts.push_back(libraryFixed((i % 2 ? -1 : 1) * unit(random) * std::pow(10.0, power(random)), decimals(random)));
    int taken = 0;
    for (const std::string& text : texts) {
        double fast = 0.0;
        if (!mfiPlainDecimalValue(text, &fast)) continue;
        ++taken;
        double library = 0.0;
        // from_chars does not accept a leading plus, so it is cut off for the library only.
        const std::string_view unsigned_ = text[0] == '+' ? std::string_view(text).substr(1) : std::string_view(text);
        std::from_chars(unsigned_.data(), unsigned_.data() + unsigned_.size(), library);
        // -0.0 == 0.0 holds, so the equality below would miss a lost sign.
        ASSERT_EQ(std::signbit(fast), std::signbit(library)) << text;
        ASSERT_EQ(fast, library) << text;
    }
    EXPECT_GT(taken, 100000);
    double v = 0.0;
    // Refused for form, such as an exponent or a blank at either end, or for digits:
    // 9007199254740993 is 2^53 + 1, which no double holds. A long run of decimals is refused even
    // when its value is simply 1.
    for (const char* refused : {"", "-", ".", "1.2.3", "1e5", " 1.5", "1.5 ", "12345678901234567", "0x10",
                                "9007199254740993", "1.00000000000000000000000"})
        EXPECT_FALSE(mfiPlainDecimalValue(refused, &v)) << refused;
}

}  // namespace
