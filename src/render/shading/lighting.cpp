#include "render/shading/lighting.h"

#include <cmath>
#include <cstdio>

#include "foundation/geom3d.h"
#include "render/style/color_ramp_options.h"
#include "render/style/colors.h"
#include "render/style/draw_calls.h"
#include "render/shading/lighting_options.h"

namespace {

constexpr double kPi = 3.141592654;
constexpr double kHalfPi = 1.570796327;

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
            s->pixelX[i - 1][j - 1] = static_cast<int>(s->centreX + LightingSphere::kRadius * p.x);
            s->pixelY[i - 1][j - 1] = static_cast<int>(s->centreY - LightingSphere::kRadius * p.y);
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

double dpiSphereFacetBrightness(const Mpoint3& n) {
    double c = n.x * lightVector[0] + n.y * lightVector[1] + n.z * lightVector[2];
    if (c > 0.0) c = 0.0;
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
    saved->minHue = std::trunc(r.minHue);
    saved->maxHue = std::trunc(r.maxHue);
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

void dpLightingOptionsDialog() {
    std::fprintf(stderr, "toolkit dialogs not built: dpLightingOptionsDialog\n");
}
