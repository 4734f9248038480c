#include "work/models/modflow/fortran/decimal_text.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The powers of ten a double holds exactly, and the nearest doubles of
// their inverses.
constexpr double kExactPowers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr double kInversePowers[23] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                       1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                       1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};

constexpr double kTwo53 = 9007199254740992.0;

// The decimal digits of v, most significant first, at out (room for 20);
// how many. Two digits a step, from the back.
std::size_t writeDigits(std::uint64_t v, char* out) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char reversed[24];
    char* end = reversed + sizeof reversed;
    char* at = end;
    while (v >= 100) {
        const std::size_t pair = static_cast<std::size_t>(v % 100) * 2;
        v /= 100;
        at -= 2;
        at[0] = kPairs[pair];
        at[1] = kPairs[pair + 1];
    }
    if (v >= 10) {
        at -= 2;
        at[0] = kPairs[v * 2];
        at[1] = kPairs[v * 2 + 1];
    } else {
        *--at = static_cast<char>('0' + v);
    }
    const std::size_t n = static_cast<std::size_t>(end - at);
    std::memcpy(out, at, n);
    return n;
}

}  // namespace

double mfiPowerOfTen(int k) {
    if (k >= 0 && k <= 22) return kExactPowers[k];
    if (k < 0 && k >= -22) return kInversePowers[-k];
    return std::pow(10.0, k);
}

std::size_t mfiExactFixed(double x, int decimals, char* out, std::size_t room) {
    if (decimals < 0 || decimals > 22 || !std::isfinite(x)) return 0;
    const double magnitude = std::fabs(x);
    const double scale = kExactPowers[decimals];
    const double p = magnitude * scale;
    if (!(p < kTwo53)) return 0;
    // The exact product is p + e; rounded to an integer it is p rounded,
    // except where p lies exactly half way and e decides the side.
    std::uint64_t n = 0;
    if (p >= 0.25) {
        const double e = std::fma(magnitude, scale, -p);
        // Below 2^52 adding 2^52 rounds to an integer, half way to the even
        // one, as the default rounding does; from 2^52 up p is one.
        constexpr double kTwo52 = 4503599627370496.0;
        const double whole = p < kTwo52 ? (p + kTwo52) - kTwo52 : p;
        const double r = p - whole;  // exact: a multiple of p's unit, at most a half
        n = static_cast<std::uint64_t>(whole);
        if (r == 0.5 && e > 0.0) ++n;
        if (r == -0.5 && e < 0.0) --n;
    }
    // Digits of the whole part, the point and the decimals.
    char digits[24];
    std::size_t count = writeDigits(n, digits);
    const std::size_t places = static_cast<std::size_t>(decimals);
    const std::size_t wholeDigits = count > places ? count - places : 1;
    const std::size_t length = (std::signbit(x) ? 1 : 0) + wholeDigits + (places > 0 ? 1 + places : 0);
    if (length > room) return 0;
    char* at = out;
    if (std::signbit(x)) *at++ = '-';
    if (count > places) {
        std::memcpy(at, digits, wholeDigits);
        at += wholeDigits;
    } else {
        *at++ = '0';
    }
    if (places > 0) {
        *at++ = '.';
        const std::size_t zeros = count < places ? places - count : 0;
        std::memset(at, '0', zeros);
        at += zeros;
        const std::size_t fraction = places - zeros;
        std::memcpy(at, digits + (count - fraction), fraction);
        at += fraction;
    }
    return static_cast<std::size_t>(at - out);
}

bool mfiPlainDecimalValue(std::string_view text, double* value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::uint64_t m = 0;
    int digits = 0, decimals = 0;
    bool point = false, any = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            if (point) return false;
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return false;
        any = true;
        // Leading zeros add nothing to the integer.
        if (m == 0 && c == '0') {
            if (point) ++decimals;
            continue;
        }
        if (++digits > 16) return false;
        m = m * 10 + static_cast<std::uint64_t>(c - '0');
        if (point) ++decimals;
    }
    if (!any || decimals > 22 || m >= (std::uint64_t(1) << 53)) return false;
    const double v = static_cast<double>(m) / kExactPowers[decimals];
    *value = negative ? -v : v;
    return true;
}
