// A hue, saturation and value as red, green and blue, inline: colour
// ramps convert a value a pixel, and the call itself cost as much as the
// conversion.
#pragma once

#include <cmath>

// v held to 0..1, a NaN taken as 0: std::fmin(1, std::fmax(0, v)) without
// the two library calls, which cost more than the conversion's arithmetic.
inline double gmClampUnit(double v) { return v > 0.0 ? (v < 1.0 ? v : 1.0) : 0.0; }

inline void gmHsvToRgb(double hue, double saturation, double value, double rgb[3]) {
    // A hue within the circle already is its own remainder; the division
    // of fmod costs more than the rest.
    double h = hue >= 0.0 && hue < 360.0 ? hue : std::isfinite(hue) ? std::fmod(hue, 360.0) : 0.0;
    if (h < 0.0) h += 360.0;
    if (h >= 360.0) h -= 360.0;
    const double s = gmClampUnit(saturation);
    const double v = gmClampUnit(value);
    if (s == 0.0) {
        rgb[0] = rgb[1] = rgb[2] = v;
        return;
    }
    int i = static_cast<int>(h / 60.0);
    if (i > 5) i = 5;
    const double f = h / 60.0 - i;
    const double p = (1.0 - s) * v, q = (1.0 - s * f) * v, t = (1.0 - s * (1.0 - f)) * v;
    const double table[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    for (int c = 0; c < 3; ++c) rgb[c] = table[i][c];
}
