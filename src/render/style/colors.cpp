/*
 * Turns data values and palette indexes into colour triples. A lit value is placed in its range,
 * looked up on the ramp and dimmed by dpShadeColor with the factor from dpGetBrightness; a palette
 * entry needs no range. The lookup uses the ramp loaded at that moment, so dpSelectColorRamp has
 * to run before lit value colours are asked for.
 */
#include "render/style/colors.h"

#include <cmath>

#include "foundation/geom3d.h"
#include "render/style/color_ramp_options.h"
#include "render/style/draw_calls.h"
#include "render/shading/lighting_options.h"
#include "render/render_hooks.h"

namespace {

constexpr double kHalfPi = 1.570796327;

// The value range of the ramp, as the data sets' display answers it; min
// 1e37 and max -1e37 when there is none.
void dpiValueRange(int isVector, double* minimum, double* maximum) {
    *minimum = 1e37;
    *maximum = -1e37;
    // Without a range the limits stay at 1e37 and -1e37, and dpGetValueShadeColor then puts an
    // ordinary value at about -1e37 / -2e37 = 0.5, the middle of the ramp.
    if (rdObjectHooks.valueRange)
        rdObjectHooks.valueRange(isVector, minimum, maximum);
    else
        rdNoteEmptyHook("valueRange");
}

}  // namespace

void dpSelectColorRamp(int choice) {
    double tint[3] = {0.0, 0.0, 0.0};
    if (choice == 1) {
        const ColorRampOptions& r = colorRampOptions;
        if (r.rampKind == 0) {
            rdSetRenderPalette(0, tint, r.minHue, r.maxHue);
        } else if (r.rampKind == 1) {
            rdGetPaletteColor(r.rampColor, &tint[0], &tint[1], &tint[2]);
            // The tint ramp takes fractions, not degrees: the default 240 becomes 0.667.
            rdSetRenderPalette(1, tint, r.minHue / 360.0, r.maxHue / 360.0);
        }
    } else if (choice == 2) {
        rdSetRenderPalette(2, tint, 0.0, 0.0);
    }
}

void dpHsvToRgb(double hue, double saturation, double value, double* red, double* green, double* blue) {
    double rgb[3];
    gmConvertHsvToRgb(hue, saturation, value, rgb);
    *red = rgb[0];
    *green = rgb[1];
    *blue = rgb[2];
}

void dpRgbToHsv(double red, double green, double blue, double* hue, double* saturation, double* value) {
    gmConvertRgbToHsv(red, green, blue, hue, saturation, value);
    if (*saturation == 0.0) *hue = 360.0;
}

double dpGetBrightness(double c) {
    if (c > 0.0) c = 0.0;
    // Also keeps acos in its domain when rounding gives a cosine just below -1. Brightness grows
    // with the angle, not the cosine: c = -0.5 gives e = 1/3, so an ambient light of 0.4 yields
    // 0.6.
    if (c < -0.99999) c = -1.0;
    const double e = (std::acos(c) - kHalfPi) / kHalfPi;
    return ambientLight + (1.0 - ambientLight) * e;
}

void dpShadeColor(double k, double* rgb) {
    double h, s, v;
    dpRgbToHsv(rgb[0], rgb[1], rgb[2], &h, &s, &v);
    // Greys must keep saturation 0, or they would turn red. A pale red (1, 0.5, 0.5) has hue 0 but
    // saturation 0.5, so it is saturated, and k = 0.5 makes it (0.5, 0, 0).
    if ((h != 0.0 && h != 360.0) || s != 0.0) s = 1.0;
    dpHsvToRgb(h, s, v * k, &rgb[0], &rgb[1], &rgb[2]);
}

void dpGetValueShadeColor(double c, int shading, double x, int isVector, double* triple) {
    double minimum, maximum;
    dpiValueRange(isVector, &minimum, &maximum);
    // A range of no width would divide by zero, so it takes the middle. In a range of 10 to 30, 15
    // gives 0.25, and 40 gives 1.5, which is cut to 1.
    double t = std::fabs(maximum - minimum) >= 1e-20 ? (x - minimum) / (maximum - minimum) : 0.5;
    if (t < 0.0) t = 0.0;
    if (t > 1.0) t = 1.0;
    if (!shading) {
        triple[0] = t;
        triple[1] = triple[2] = 0.0;
        return;
    }
    rdGetRampColor(t, &triple[0], &triple[1], &triple[2]);
    dpShadeColor(dpGetBrightness(c), triple);
}

void dpGetPaletteShadeColor(double c, int index, int shading, double* triple) {
    if (!shading) {
        // Entry 4 becomes -104; such numbers lie far below the ramp positions 0..1, so the first
        // component tells the two unlit forms apart.
        triple[0] = -100.0 - index;
        triple[1] = triple[2] = 0.0;
        return;
    }
    rdGetPaletteColor(index, &triple[0], &triple[1], &triple[2]);
    dpShadeColor(dpGetBrightness(c), triple);
}

double dpColorDistance(const double* a, const double* b) {
    const double dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return std::sqrt(dr * dr + dg * dg + db * db);
}

int dpGetNearestPaletteColor(double red, double green, double blue) {
    const double rgb[3] = {red, green, blue};
    int best = 0;
    double bestDistance = 0.0;
    for (int n = 0; n < 20; ++n) {
        double entry[3];
        rdGetPaletteColor(n, &entry[0], &entry[1], &entry[2]);
        const double d = dpColorDistance(rgb, entry);
        // The first entry is taken whatever its distance, since bestDistance holds no real
        // distance yet.
        if (n == 0 || d < bestDistance) {
            best = n;
            bestDistance = d;
        }
    }
    return best;
}

void dpGetDeviceColorRgb(int deviceColor, double* rgb) {
    // Tested before the cast, which would turn a negative number into a huge unsigned one.
    if (deviceColor < 0 || deviceColor > 255) {
        rgb[0] = rgb[1] = rgb[2] = 0.0;
        return;
    }
    rdGetDeviceColorComponents(static_cast<std::uint32_t>(deviceColor), &rgb[0], &rgb[1], &rgb[2]);
}
