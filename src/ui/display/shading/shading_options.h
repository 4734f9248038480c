// The Shading Options dialog: how a rendered picture is drawn (the display
// mode of render/shading/lighting_options.h).
#pragma once

// Runs the dialog; on OK sets the display mode from the chosen method and
// flat sub-method. Draws nothing: the next Shade shows the choice. 0 when
// OK was pressed, 1 when the dialog was cancelled or could not be opened.
int sdShadingOptionsDialog();

// The method and flat sub-method that show a display mode (0 hidden lines,
// 1-3 flat through polygon fill, scan line, z-buffer, 4 smooth, 5 ray
// tracing), and the mode a pair maps back to (the mode given when the pair
// names none).
void sdiSelectionsOfMode(int mode, int* method, int* flatMethod);
int sdiModeOfSelections(int method, int flatMethod, int mode);
