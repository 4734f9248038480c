// The SEEP2D display over the 2D mesh: the styles of the condition symbols,
// the condition values, the title, the total flow rate and the flow lines,
// their settings, the drawing the scene calls, and the dialog that edits
// them.
#pragma once

#include "platform/types.h"
#include "foundation/display_style.h"

struct StBlock;

struct Seep2DDisplayOptions {
    DisplayStyle head;
    DisplayStyle exitFace;
    DisplayStyle flowRate;
    DisplayStyle flux;
    DisplayStyle velocityVectors;
    DisplayStyle flowLines;
    DisplayStyle projectTitle;
    DisplayStyle totalFlowrate;
    DisplayStyle bcValues;
    DisplayStyle nodalFlows;
    BYTE displaySymbolLegend = 0;
    char problemTitle[256] = "Seep 2D Analysis in ZUV";
};

extern Seep2DDisplayOptions spDisplay;

// "Seep2D BC Display Options" of the settings file (null: the default
// settings file); the base material becomes the default material.
void spReadBCDisplayOptions(const char* file);
// The keys in the writer's order.
const StBlock& spDisplayDefaultsBlock();

// Any of the eight SEEP2D styles shown.
bool spDisplayOn();
// Symbols, title, total flow rate and condition values on the current
// scene canvas (and the DXF export while one runs).
void spDrawSeep2D();

// The flow lines, drawn by the scene with the 2D mesh contours: shown and
// a flow-function data set to draw.
bool spShowFlowLines();
// The base material's k1 and k2 and the total flow rate; false when there
// is no flow-function data set.
bool spFlowNet(double* k1, double* k2, double* totalFlow);
// 1: the flow-function data set becomes the 2D mesh's active scalar data
// set, drawn in the flow-line style; 0: the mesh's own one comes back.
void spUseFlowLineDataSet(int on);

// Dialog 255; *cancelled is set on Cancel and cleared on OK.
void spBCDisplayOptionsDialog(BYTE* cancelled);
