// What the DXF export offers to the plot axes: whether an export is being
// written, and the edges of a display list into it. An entry rather than a
// call, so the axes' tests can record what would be written.
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "render/axes/plot_axes.h"

void mediaConnect() {
    axHooks.dxfExporting = [] { return dxExporting != 0; };
    axHooks.dxWriteTriListEdges = [](TriList* list, int color) { dxWriteTriListEdges(list, color); };
}
