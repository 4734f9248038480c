/*
 * Small stateless helpers on numbers; those that turn coordinates into whole numbers also give a
 * defined result for NaN and for values too large for an int.
 */
#include "foundation/numeric.h"

#include <charconv>
#include <climits>
#include <cmath>

int gnRound(double x) {
    // Converting NaN to int is undefined, so it must be caught before the casts below.
    if (x == 0.0 || std::isnan(x)) return 0;
    // Beyond the int range the nearest representable end is the answer.
    if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (x <= static_cast<double>(INT_MIN)) return INT_MIN;
    // The cast cuts towards zero, so the half is added away from it: 2.5 becomes 3.0 and gives 3,
    // -2.5 becomes -3.0 and gives -3.
    return x > 0.0 ? static_cast<int>(x + 0.5) : static_cast<int>(x - 0.5);
}

double gnHoldToPixelRange(double v) {
    constexpr double kLimit = 1.0e8;
    // Written as a negation so that NaN, which fails every comparison, ends here too.
    if (!(v > -kLimit)) return -kLimit;
    return v > kLimit ? kLimit : v;
}

bool gnIsEven(int n) { return n % 2 == 0; }
// Compares with 0, not 1, because the remainder of a negative odd number is -1.
bool gnIsOdd(int n) { return n % 2 != 0; }

double gnDistance2D(Mpoint3 a, Mpoint3 b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

double gnDistance3D(double x1, double y1, double z1, double x2, double y2, double z2) {
    const double dx = x1 - x2, dy = y1 - y2, dz = z1 - z2;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void gnSwapDoubles(double* a, double* b) {
    const double t = *a;
    *a = *b;
    *b = t;
}

int gnMaxInt(int a, int b) { return a > b ? a : b; }
int gnMinInt(int a, int b) { return a < b ? a : b; }
// When either argument is NaN the comparison fails and b is returned, so the order of the
// arguments matters then.
float gnMaxFloat(float a, float b) { return a > b ? a : b; }
float gnMinFloat(float a, float b) { return a < b ? a : b; }
float gnMax3Float(float a, float b, float c) { return gnMaxFloat(gnMaxFloat(a, b), c); }
float gnMin3Float(float a, float b, float c) { return gnMinFloat(gnMinFloat(a, b), c); }
double gnMaxDouble(double a, double b) { return a > b ? a : b; }
double gnMinDouble(double a, double b) { return a < b ? a : b; }
double gnLargerDouble(double a, double b) { return gnMaxDouble(a, b); }
double gnSmallerDouble(double a, double b) { return gnMinDouble(a, b); }
double gnMax3Double(double a, double b, double c) { return gnMaxDouble(gnMaxDouble(a, b), c); }
double gnMin3Double(double a, double b, double c) { return gnMinDouble(gnMinDouble(a, b), c); }

std::string gnShortestText(double x) {
    char text[64];
    // to_chars writes no terminator; the end pointer alone bounds the text. 64 bytes are ample, as
    // the shortest form of a double needs at most 24.
    const auto end = std::to_chars(text, text + sizeof text, x).ptr;
    return std::string(text, end);
}
