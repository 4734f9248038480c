#include "render/shading/lighting.h"

#include <cmath>

#include "foundation/geom3d.h"
#include "render/style/color_ramp_options.h"
#include "render/style/colors.h"
#include "render/style/draw_calls.h"
#include "render/shading/lighting_options.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"

namespace {

constexpr double kPi = 3.141592654;
constexpr double kHalfPi = 1.570796327;

// The light of a fresh settings file.
constexpr double kDefaultLight[3] = {0.577350269, -0.577350269, -0.577350269};

Mpoint3 dpiPlaneNormal(const Mpoint3& a, const Mpoint3& b, const Mpoint3& c) {
    Mpoint3 cross, unit;
    gmComputeCrossProduct(b.x - a.x, b.y - a.y, b.z - a.z, c.x - a.x, c.y - a.y, c.z - a.z, &cross);
    gmNormalizeVector(cross.x, cross.y, cross.z, &unit);
    // The plane's normal is taken facing out of the sphere, towards the
    // viewer on the visible half.
    const double out = (a.x + b.x + c.x) * unit.x + (a.y + b.y + c.y) * unit.y + (a.z + b.z + c.z) * unit.z;
    if (out < 0.0) unit = {-unit.x, -unit.y, -unit.z};
    return unit;
}

}  // namespace

void dpiBuildLightingSphere(LightingSphere* s, int canvasWidth, int canvasHeight) {
    s->centreX = canvasWidth / 2;
    s->centreY = canvasHeight / 2;
    for (int i = 1; i <= 15; ++i) {
        for (int j = 1; j <= 15; ++j) {
            Mpoint3& p = s->points[i - 1][j - 1];
            if (i == 1) {
                p = {0.0, 1.0, 0.0};
            } else if (i == 15) {
                p = {0.0, -1.0, 0.0};
            } else {
                const double phi = (i - 1) * kPi / 14.0;
                const double theta = kPi - (j - 1) * kPi / 14.0;
                p.y = std::cos(phi);
                p.x = std::cos(theta) * std::sin(phi);
                const double zz = 1.0 - p.x * p.x - p.y * p.y;
                p.z = zz > 0.0 ? std::sqrt(zz) : 0.0;
            }
            // The offsets are truncated, not the pixels: the sphere stays
            // symmetric about its centre.
            s->pixelX[i - 1][j - 1] = s->centreX + static_cast<int>(LightingSphere::kRadius * p.x);
            s->pixelY[i - 1][j - 1] = s->centreY - static_cast<int>(LightingSphere::kRadius * p.y);
        }
    }
    for (int i = 1; i <= 14; ++i) {
        for (int j = 1; j <= 14; ++j) {
            const auto& pt = s->points;
            s->normals[i - 1][j - 1] = i == 1 ? dpiPlaneNormal(pt[0][j - 1], pt[1][j], pt[1][j - 1])
                                              : dpiPlaneNormal(pt[i - 1][j - 1], pt[i - 1][j], pt[i][j]);
        }
    }
}

bool dpiLightIsUsable(const double* light) {
    bool any = false;
    for (int a = 0; a < 3; ++a) {
        if (!std::isfinite(light[a])) return false;
        any = any || light[a] != 0.0;
    }
    return any;
}

double dpiSphereFacetBrightness(const Mpoint3& n) {
    // A vector that lights nothing (all zero, or not a number from a
    // damaged settings file) would turn every facet into a NaN ramp
    // position; the sphere shows the default light instead.
    const double* light = dpiLightIsUsable(lightVector) ? lightVector : kDefaultLight;
    double c = n.x * light[0] + n.y * light[1] + n.z * light[2];
    // Huge components can still overflow the sum into NaN: the facet then
    // counts as facing away.
    if (!(c <= 0.0)) c = 0.0;
    if (c < -0.99999999) c = -1.0;
    const double e = (std::acos(c) - kHalfPi) / kHalfPi;
    return ambientLight + (1.0 - ambientLight) * std::fabs(e);
}

void dpiDrawLightingSphere(const LightingSphere* s) {
    for (int i = 0; i < 14; ++i) {
        for (int j = 0; j < 14; ++j) {
            const Mpoint2 quad[4] = {
                {static_cast<double>(s->pixelX[i][j]), static_cast<double>(s->pixelY[i][j])},
                {static_cast<double>(s->pixelX[i][j + 1]), static_cast<double>(s->pixelY[i][j + 1])},
                {static_cast<double>(s->pixelX[i + 1][j + 1]), static_cast<double>(s->pixelY[i + 1][j + 1])},
                {static_cast<double>(s->pixelX[i + 1][j]), static_cast<double>(s->pixelY[i + 1][j])},
            };
            rdSetRampColor(dpiSphereFacetBrightness(s->normals[i][j]));
            rdDrawPolygon(4, quad);
        }
    }
    rdSetLineStyle(0, 1);
    rdSetColor(1);
    for (int i = 0; i < 14; ++i) {
        rdMoveTo(s->pixelX[i][0], s->pixelY[i][0]);
        for (int j = 1; j < 15; ++j) rdLineTo(s->pixelX[i][j], s->pixelY[i][j]);
    }
    for (int j = 0; j < 15; ++j) {
        rdMoveTo(s->pixelX[0][j], s->pixelY[0][j]);
        for (int i = 1; i < 15; ++i) rdLineTo(s->pixelX[i][j], s->pixelY[i][j]);
    }
}

void dpiPickLightDirection(const LightingSphere* s, int mx, int my, double* light) {
    const int dx = mx - s->centreX;
    const int dy = my - s->centreY;
    const int d = static_cast<int>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    if (d < LightingSphere::kRadius) {
        light[0] = -dx / static_cast<double>(LightingSphere::kRadius);
        light[1] = dy / static_cast<double>(LightingSphere::kRadius);
        const double zz = 1.0 - light[0] * light[0] - light[1] * light[1];
        light[2] = zz > 0.0 ? -std::sqrt(zz) : 0.0;
        return;
    }
    Mpoint3 v{static_cast<double>(-dx), static_cast<double>(dy), 0.0};
    gmVecNormalize(&v);
    light[0] = v.x;
    light[1] = v.y;
    light[2] = v.z;
}

void dpiEnterLightingRamp(LightingRampState* saved) {
    ColorRampOptions& r = colorRampOptions;
    saved->rampKind = r.rampKind;
    saved->rampColor = r.rampColor;
    // The hues go back exactly as they were: a range of 10.7 to 300.2
    // must not come back as 10 to 300 and recolour every contour.
    saved->minHue = r.minHue;
    saved->maxHue = r.maxHue;
    saved->paletteType = rdGetRenderPaletteType();
    r.rampKind = 1;
    r.rampColor = 0;
    r.minHue = 0.0;
    r.maxHue = 360.0;
    dpSelectColorRamp(1);
}

void dpiLeaveLightingRamp(const LightingRampState* saved) {
    ColorRampOptions& r = colorRampOptions;
    r.rampKind = saved->rampKind;
    r.rampColor = saved->rampColor;
    r.minHue = saved->minHue;
    r.maxHue = saved->maxHue;
    dpSelectColorRamp(saved->paletteType == 2 ? 2 : 1);
}

namespace {

constexpr int kLightingDialog = 15;
enum : int { kSphereCanvas = 4, kAmbientBar = 5, kAmbientField = 6 };

// The sphere on the dialog's canvas, under the light and ambient light of
// now; the canvas current before is current again afterwards.
void dpiShowLightingSphere(const LightingSphere* sphere) {
    int window = 0, control = -1;
    rdGetCurrentCanvas(&window, &control);
    rdSelectCanvas(kLightingDialog, kSphereCanvas);
    dpiDrawLightingSphere(sphere);
    drFlush();
    rdSelectCanvas(window, control);
}

}  // namespace

void dpLightingOptionsDialog() {
    constexpr int n = kLightingDialog;
    LightingRampState ramp{};
    dpiEnterLightingRamp(&ramp);
    tkFindWindow(n, 1, 1);
    // The bar and the field show one value; either shows what the other set.
    for (int id : {kAmbientBar, kAmbientField}) {
        tkBindReal(n, id, &ambientLight, 3);
        tkSetRealLimits(n, id, 0.0, 1.0);
    }
    tkLinkScrollEdit(n, kAmbientBar, kAmbientField);
    tkLinkScrollEdit(n, kAmbientField, kAmbientBar);
    tkSetScrollNotify(n, kAmbientBar, 1);
    int width = 0, height = 0;
    rdGetWindowCanvasSize(&width, &height, n, kSphereCanvas);
    LightingSphere sphere{};
    dpiBuildLightingSphere(&sphere, width, height);
    const double kept[3] = {lightVector[0], lightVector[1], lightVector[2]};
    dpiShowLightingSphere(&sphere);
    const bool ok = tkRunDialog(n, [&](int code) {
        const EventRecord& e = tkCurrentEvent;
        if (code == EV_DIALOG_REDRAW || code == kAmbientBar) {
            dpiShowLightingSphere(&sphere);
        } else if (code == kAmbientField) {
            tkRequestRedraw(n);
        } else if (code == kSphereCanvas || (code == EV_DRAG && e.control == kSphereCanvas)) {
            dpiPickLightDirection(&sphere, e.x, e.y, lightVector);
            dpiShowLightingSphere(&sphere);
        }
    });
    if (!ok) {
        for (int a = 0; a < 3; ++a) lightVector[a] = kept[a];
        tkRestoreBoundValues(n);
    }
    tkCloseWindow(n);
    dpiLeaveLightingRamp(&ramp);
}
