// The Lighting Options dialog's parts: the shaded sphere on which the user
// picks the light direction, and the grey ramp the sphere is shown in.
#pragma once

#include "foundation/types.h"

// A 15 x 15 grid of points on the visible half of the unit sphere (x
// right, y up, z towards the viewer), rows from the top pole down and
// columns from left to right, with the unit outward normal of each of the
// 14 x 14 facets and each point's pixel on the dialog's canvas.
struct LightingSphere {
    static constexpr int kRadius = 120;  // pixels
    int centreX, centreY;
    Mpoint3 points[15][15];   // [row - 1][column - 1]
    Mpoint3 normals[14][14];  // facet (row, column) from point (row, column)
    int pixelX[15][15], pixelY[15][15];
};

// The sphere centred in a canvas of the given size.
void dpiBuildLightingSphere(LightingSphere* sphere, int canvasWidth, int canvasHeight);
// False for a light vector that cannot light anything: all zero, or with a
// component that is not a finite number.
bool dpiLightIsUsable(const double* light);
// The brightness of a facet under the current light (the default light
// while the current one is not usable) and ambient light.
double dpiSphereFacetBrightness(const Mpoint3& normal);
// Fills each facet in the ramp colour of its brightness, then draws the
// grid lines in palette colour 1, on the current canvas.
void dpiDrawLightingSphere(const LightingSphere* sphere);
// The light direction picked at a pixel of the canvas: on the sphere, the
// direction into the screen through the point under the pixel; beyond it,
// a direction in the screen's plane.
void dpiPickLightDirection(const LightingSphere* sphere, int mx, int my, double* light);

// The ramp settings the dialog replaces while it shows the sphere in grey
// levels, and the render palette that was in use.
struct LightingRampState {
    int rampKind;
    int rampColor;
    double minHue, maxHue;  // degrees, exactly as they were
    int paletteType;
};
// Saves the ramp settings and loads a grey ramp over the full range.
void dpiEnterLightingRamp(LightingRampState* saved);
// Restores the ramp settings and reloads the ramp that was in use.
void dpiLeaveLightingRamp(const LightingRampState* saved);

// The Display menu's Lighting Options dialog (window 15): the ambient light
// on a bar and a field, the light's direction picked by a press or a drag
// on the sphere. Cancel puts both back; the ramp settings and the render
// palette are as before either way.
void dpLightingOptionsDialog();
