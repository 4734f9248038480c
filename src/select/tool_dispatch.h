// The press dispatcher of the view tools (pan 52, zoom 53, rotate 54) in
// the graphics window. The main loop sends presses here while one of them
// is the current tool.
#pragma once

// zoomOut: Shift was held at the press with the zoom tool (the zoom-out
// cursor shows).
void ewDispatchToolDrag(int code, int shift, int capsLock, int control, int doubleClick, int spare1, int spare2,
                        int x, int y, int zoomOut);
