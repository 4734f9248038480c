// The code colours: ten entries by the code's non-negative remainder.
#include <gtest/gtest.h>

#include <climits>

#include "data/series/code_colors.h"

namespace {

TEST(CodeColors, TenEntriesRepeatingForEveryInteger) {
    const int entries[10] = {15, 9, 18, 13, 7, 6, 8, 17, 12, 14};
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(obGetCodeColor(n), entries[n]) << n;
        EXPECT_EQ(obGetCodeColor(n + 30), entries[n]) << n;
        // n - 10 covers -10 to -1, where C++ % gives zero or a negative result; -10 must still
        // reach entry 0 and -1 entry 9.
        EXPECT_EQ(obGetCodeColor(n - 10), entries[n]) << n;
    }
    EXPECT_EQ(obGetCodeColor(-1), 14);
    // -7 = -1 x 10 + 3, so entry 3, which is 13.
    EXPECT_EQ(obGetCodeColor(-7), 13);
    EXPECT_EQ(obGetCodeColor(INT_MIN), entries[2]);  // -2147483648 = -214748365 x 10 + 2
    EXPECT_EQ(obGetCodeColor(INT_MAX), entries[7]);
}

}  // namespace
