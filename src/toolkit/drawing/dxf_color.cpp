// The DXF colour number of a drawing colour.
#include "toolkit/drawing/dxf_color.h"

#include <cmath>

#include "foundation/geom3d.h"
#include "toolkit/drawing/draw.h"

int dxExporting = 0;
int dxCurrentColor = 0;

namespace {

// The first of the 20 fixed palette colours at the smallest distance.
int nearestFixedColor(double red, double green, double blue) {
    int best = 0;
    double bestDistance = INFINITY;
    for (int i = 0; i < 20; ++i) {
        double r, g, b;
        drGetPaletteColor(i, &r, &g, &b);
        const double d = (r - red) * (r - red) + (g - green) * (g - green) + (b - blue) * (b - blue);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

}  // namespace

int dxiColorNumber(double red, double green, double blue) {
    double hue, saturation, value;
    gmConvertRgbToHsv(red, green, blue, &hue, &saturation, &value);
    if (hue < 0) {
        const int g = value < 0.245 ? 0 : value < 0.415 ? 1 : value < 0.585 ? 2 : value < 0.755 ? 3 : value < 0.92 ? 4 : 5;
        return 250 + g;
    }
    const int s = saturation < 0.66 ? 1 : 0;
    const int v = value >= 0.88 ? 0 : value >= 0.7 ? 2 : value >= 0.5 ? 4 : value >= 0.3 ? 6 : 8;
    // The 24 hue sectors of 15 degrees are centred on multiples of 15: the
    // one round 0 takes the hues from 352.5 up as well, which would
    // otherwise run past 240 into the greys.
    const int sector = static_cast<int>((hue + 7.5) / 15) % 24;
    return 10 * (sector + 1) + s + v;
}

int dxSetColorFromRGB(double red, double green, double blue) {
    double rgb[3];
    drGetPaletteColor(nearestFixedColor(red, green, blue), &rgb[0], &rgb[1], &rgb[2]);
    dxCurrentColor = dxiColorNumber(rgb[0], rgb[1], rgb[2]);
    return dxCurrentColor;
}
