// What the DXF export offers to the plot axes: whether an export is being
// written, and the edges of a display list into it. An entry rather than a
// call, so the axes' tests can record what would be written. And the
// release of a material's texture maps when the material goes.
#include "data/datasets/material.h"
#include "toolkit/drawing/dxf_color.h"
#include "work/media/texture/texture.h"
#include "ui/media/dxf_export.h"
#include "render/axes/plot_axes.h"
#include "render/scene/scene_hooks.h"

void mediaConnect() {
    axHooks.dxfExporting = [] { return dxExporting != 0; };
    axHooks.dxWriteTriListEdges = [](TriList* list, int color) { dxWriteTriListEdges(list, color); };
    mlHooks.freeTexture = [](void* maps) {
        auto* head = static_cast<TexMap*>(maps);
        txUnassignAllTextures(&head);
    };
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
