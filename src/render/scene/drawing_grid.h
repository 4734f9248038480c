// The drawing grid over the graphics window: lines and dots spaced in view-
// space units of the current mapping (the options are in
// drawing_grid_options.h), and its options dialog.
#pragma once

// Working values of the last drawing: the step, the canvas size of window
// 0, the multiples of the step just outside the window (view space) and the
// numbers of multiples strictly between them.
struct SnapGridLines {
    double step = 0.0;
    int width = 0, height = 0;
    double xLow = 0.0, xHigh = 0.0, yLow = 0.0, yHigh = 0.0;
    int nx = 0, ny = 0;
};
extern SnapGridLines vwSnapGridLines;

// Draws the grid's lines and dots into the current canvas.
void vwDrawSnapGrid();
// The bounds and counts of vwSnapGridLines for its current step.
void vwComputeSnapGridLines();
// The "Drawing Grid Options" dialog (toolkit dialog 12).
void vwDrawingGridDialog();

// The colour picker (mode 1 colours) opened at a screen position with the
// current palette index; *chosen is the index picked, or the current one
// after Cancel. The toolkit's picker; a test may put its own in its place.
extern void (*vwColorPatternDialog)(int mode, int x, int y, int current, int* chosen);
// Runs the colour picker through the entry above at the cursor: the chosen
// index, or `current` when there is no picker.
int vwPickColor(int current);
