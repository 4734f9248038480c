// The toolkit windows of the shell, and the view tools and cursors its
// event loop knows, by name. A window's resource is its number + 1000.
#pragma once

#include <vector>

#include "toolkit/controls/controls.h"

enum : int {
    gsGraphicsWindow = 0,  // the MDI child the scene is drawn in
    gsToolPalette = 1,     // the strip of module and tool buttons on the left
    gsEditStrip = 2,       // the strip of edit fields along the bottom
    gsPlotWindow = 138,    // the observation plots
    gsModelChecker = 165,  // the model checker, waited on while it is open
};

// The view tools shared by every module's palette.
enum : int {
    gsPanTool = 52,
    gsZoomTool = 53,
    gsRotateTool = 54,
};

// The modeless windows of subsystems beside the shell's own: while one is
// shown the shell waits on it too and hands it its events (code, and the
// Shift key at the event). Each registers when its subsystem connects.
struct GsModelessWindow {
    int window;
    void (*handleEvent)(int code, int shift);
};
void gsRegisterModelessWindow(int window, void (*handleEvent)(int code, int shift));
const std::vector<GsModelessWindow>& gsModelessWindows();
