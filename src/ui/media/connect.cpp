// What the DXF export offers to the plot axes: whether an export is being
// written, and the edges of a display list into it. An entry rather than a
// call, so the axes' tests can record what would be written. And to the
// scene pass: the layer of each item, and the end of the file with the
// pass.
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "render/axes/plot_axes.h"
#include "render/scene/scene_hooks.h"

void mediaConnect() {
    axHooks.dxfExporting = [] { return dxExporting != 0; };
    axHooks.dxWriteTriListEdges = [](TriList* list, int color) { dxWriteTriListEdges(list, color); };
}

void dxConnectScene() {
    dpHooks.setLayerName = dxSetLayerName;
    dpHooks.endPass = [](bool stopped) {
        if (!dxExporting) return;
        if (stopped) {
            dxCancelExport();
            return;
        }
        dxEndFile();
        dxExporting = 0;
    };
}
