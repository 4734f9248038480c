#include "render/axes/plot_axes_ticks.h"

#include <cmath>

namespace {

bool pliIsZero(double v) { return std::fabs(v - 1e-37) <= 1e-35; }

}  // namespace

int plGetPowerOfTenShift(double v) {
    double a = std::fabs(v);
    if (pliIsZero(a) || !std::isfinite(a)) return 0;
    int n = 0;
    // Whole steps of ten: at most about 700 for any finite double.
    while (std::floor(a) >= 100.0) {
        a /= 10.0;
        --n;
    }
    while (std::floor(a) < 10.0) {
        a *= 10.0;
        ++n;
    }
    return n;
}

void plComputeAxisTickSpacing(int shift, double range, int minCount, int maxCount, double* step, int* count) {
    const double scaled = range * std::pow(10.0, shift);
    if (pliIsZero(scaled) || !std::isfinite(scaled)) return;
    static const double kEntries[] = {1, 2, 5, 10, 25, 50, 75, 15, 20, 30, 40, 60, 70, 80, 90, 100, 4, 3, 6, 7, 8};
    // A scaled range lies in 10 to 99, so a fit comes at once; the bound
    // only guards counts that no power of ten can meet.
    for (int p = 0; p < 40; ++p) {
        const double unit = std::pow(10.0, p);
        for (double e : kEntries) {
            const double g = scaled / (e / unit);
            if (g >= minCount && g <= maxCount) {
                *count = static_cast<int>(g);
                *step = (e / unit) / std::pow(10.0, shift);
                return;
            }
        }
    }
}
