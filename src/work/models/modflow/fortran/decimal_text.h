// Decimal texts of doubles, made and read without the general-purpose
// conversions where plain integer arithmetic gives the same answer: a
// layer of a model file is millions of fields, each formed, and read back
// to check it, in fixed notation with a few decimals.
#pragma once

#include <cstddef>
#include <string_view>

// x in fixed notation with `decimals` decimals, exactly as "%.*f" prints
// it (the binary value rounded to the nearest, a tie to the even digit;
// "-" for any negative x, "-0.00" too), into out; its length, or 0 when
// the fast form does not apply (more than 22 decimals, not finite, or
// |x| x 10^decimals of 2^53 or more) or the text would not fit `room`
// characters, for the caller to print as it did.
std::size_t mfiExactFixed(double x, int decimals, char* out, std::size_t room);

// The value of a plain decimal text ("-12.375", "4.", ".5": a sign, digits
// with one point at most, no blanks, no exponent) correctly rounded, as
// strtod reads it, when its digits without the point form an integer
// below 2^53 and it has at most 22 decimals: then one division of two
// exact doubles rounds it. false for any other text, for the caller to
// read as it did.
bool mfiPlainDecimalValue(std::string_view text, double* value);

// 10^k as the nearest double: from tables for |k| <= 22 (exact for k >= 0),
// else from pow.
double mfiPowerOfTen(int k);
