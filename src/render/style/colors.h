// Colour on the scene's side: which ramp the drawing layer loads, HSV and
// RGB conversions, the colour triples that the shaded renderer and the ray
// tracer consume, diffuse lighting from one light direction with an
// ambient term, and the nearest of the 20 fixed palette colours.
//
// A colour triple is three doubles in one of three forms: a lit RGB colour
// (0..1 each), an unlit ramp colour (ramp position 0..1, 0, 0) or an unlit
// palette colour (-100 - palette index, 0, 0).
#pragma once

#include <cstdint>

// 1 loads the user's ramp ("Ramp Hues/Intensity": 0 a hue ramp between the
// two hues, 1 a tint ramp of "Ramp Color" between the hues / 360), 2 the
// colour cube; any other choice loads nothing.
void dpSelectColorRamp(int choice);

// The hexcone model; hue in degrees (360 is taken as 0).
void dpHsvToRgb(double hue, double saturation, double value, double* red, double* green, double* blue);
// Greys (saturation 0) get the hue 360.
void dpRgbToHsv(double red, double green, double blue, double* hue, double* saturation, double* value);

// The brightness of a surface whose normal has the dot product c with the
// light vector: "Ambient Light" for a surface edge-on to the light or
// turned away, 1 for one facing it.
double dpGetBrightness(double c);
// A colour at brightness k: chromatic colours at full saturation, greys
// stay grey; the value is multiplied by k.
void dpShadeColor(double k, double* rgb);

// The colour triple of a data value x (a vector magnitude when isVector is
// set): its position in the value range on the current ramp, lit by the
// cosine c while shading is on, else the unlit ramp form.
void dpGetValueShadeColor(double c, int shading, double x, int isVector, double* triple);
// The colour triple of a palette entry: lit RGB while shading is on, else
// the unlit palette form.
void dpGetPaletteShadeColor(double c, int index, int shading, double* triple);

// The nearest of palette entries 0..19 (ties to the lower index).
int dpGetNearestPaletteColor(double red, double green, double blue);
double dpColorDistance(const double* a, const double* b);
// A device colour 0..255 as RGB fractions; zeros outside that range.
void dpGetDeviceColorRgb(int deviceColor, double* rgb);
