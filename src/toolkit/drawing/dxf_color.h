// The DXF export's colour: the export's flag and the conversion of a drawing
// colour into a DXF colour number. The drawing layer's colour setters call
// the conversion while the export runs, so that every entity written takes
// the colour last set for drawing.
#pragma once

// Non-zero while the scene is being written as a DXF file; 0 at start. Set
// and cleared by the DXF export, read by the drawing layer.
extern int dxExporting;
inline int& dxExportRunning = dxExporting;

// The DXF colour number of an RGB colour (fractions 0 to 1), after snapping
// it to the nearest of the 20 fixed palette colours; it becomes the export's
// current colour.
int dxSetColorFromRGB(double red, double green, double blue);
inline int dxSetColorFromRgb(double red, double green, double blue) { return dxSetColorFromRGB(red, green, blue); }

// The export's current colour number: 0 at start, kept between exports.
extern int dxCurrentColor;

// The DXF colour number of a colour as it is, from its hue, saturation and
// value (no snapping).
int dxiColorNumber(double red, double green, double blue);
