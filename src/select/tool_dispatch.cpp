#include "select/tool_dispatch.h"

#include "app/shell.h"
#include "render/trilist_draw.h"
#include "render/view.h"
#include "render/view_tools.h"
#include "select/interactive_input.h"
#include "toolkit/toolkit.h"

void ewDispatchToolDrag(int, int, int, int control, int, int, int, int x, int y, int zoomOut) {
    const BYTE live = control ? 1 : 0;
    switch (currentTool) {
        case 52: vwPanTool(x, y, live); break;
        case 53: {
            BYTE redraw = 1;
            if (zoomOut)
                vwZoomOut(x, y);
            else if (iaIsDrag(0, -1, x, y))
                vwZoomBox(x, y, &redraw);
            else
                vwZoomIn(x, y);
            if (redraw) {
                vwRefreshProjectionCache();
                tkRequestRedraw(0);
            }
            vwProjectAllMeshNodes();
            break;
        }
        case 54: vwRotateTool(x, y, live); break;
        default: break;
    }
}
