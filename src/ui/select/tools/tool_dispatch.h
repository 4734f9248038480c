// The press dispatchers of the graphics window: the view tools (pan 52,
// zoom 53, rotate 54) and every other tool. The main loop sends each press
// to one of them by the current tool.
#pragma once

// zoomOut: Shift was held at the press with the zoom tool (the zoom-out
// cursor shows).
void ewDispatchToolDrag(int code, int shift, int capsLock, int control, int doubleClick, int spare1, int spare2,
                        int x, int y, int zoomOut);
// One press for the current tool other than 52, 53 and 54. Tools this
// build does not carry yet do nothing.
void ewDispatchToolClick(int code, int shift, int capsLock, int control, int doubleClick, int spare1, int spare2,
                         int x, int y);

// The cursor type of the graphics window for a tool (a TK_CURSOR_ value, 0
// the arrow): a cross where the press places something, the knife for the
// cross-section tools, the view tools' own cursors (zoom in for 53; the
// loop shows zoom out while Shift is held).
int ewToolCursor(int tool);
