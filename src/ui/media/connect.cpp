// What the media offer to the render core: to the plot axes whether a DXF
// export is being written and the edges of a display list into it (an
// entry rather than a call, so the axes' tests can record what would be
// written), to the rendered pictures the registered image behind the
// scene, to the materials the release of their texture maps, and to the
// ray tracer the colour of a texture at a hit and the TIFF stream of its
// pictures.
#include "data/datasets/material.h"
#include "toolkit/drawing/dxf_color.h"
#include "work/media/flow/flow_generate.h"
#include "work/media/flow/flow_particles.h"
#include "work/media/texture/texture.h"
#include "work/media/tiff/tiff.h"
#include "ui/media/canvas_tiff.h"
#include "ui/media/dxf_export.h"
#include "ui/media/image/map_image.h"
#include "render/axes/plot_axes.h"
#include "render/raytrace/ray_cast.h"
#include "render/raytrace/rt_image.h"
#include "render/scene/scene_hooks.h"
#include "render/shading/shaded_render.h"
#include "render/view/view.h"

namespace {

// The image is drawn behind a picture when it is shown and draped on
// nothing.
// The scene's image slot says when that is.
void mdiImageBehindScene() {
    const DpSceneDrawer& image = dpSceneDrawers[DP_SLOT_IMAGE_VIEWPORT];
    if (!image.draw || (image.shown && !image.shown())) return;
    DpScenePass pass;
    image.draw(&pass);
}

}  // namespace

void mediaConnect() {
    axHooks.dxfExporting = [] { return dxExporting != 0; };
    axHooks.dxWriteTriListEdges = [](TriList* list, int color) { dxWriteTriListEdges(list, color); };
    sdHooks.imageBehindScene = mdiImageBehindScene;
    sdHooks.writeCanvasToTiff = tfWriteCanvasToTiff;
    sdHooks.releaseFlowTraces = [] {
        if (!flGetFlowTraceFilm()) flSetFlowFrame(-999);
    };
    mlHooks.freeTexture = [](void* maps) {
        auto* head = static_cast<TexMap*>(maps);
        txUnassignAllTextures(&head);
    };
    flViewHooks.transform = vwTransformXYZ;
    flViewHooks.screenMapping = [](double* xScale, double* xOffset, double* yScale, double* yOffset) {
        *xScale = vwView.xScale, *xOffset = vwView.xOffset;
        *yScale = vwView.yScale, *yOffset = vwView.yOffset;
    };
    tmConnect();
    rtSetTextureLookup([](const TexMap* maps, double u, double v, double du, double dv, double color[3]) {
        // The look-up reads the maps; the tracer's nodes only refer to them.
        return txGetTextureColor(const_cast<TexMap*>(maps), u, v, du, dv, color);
    });
    rtTiffHooks.begin = tfBeginTiffStream;
    rtTiffHooks.putRow = tfPutColorRow;
    rtTiffHooks.putRows = tfPutColorRows;
    rtTiffHooks.end = tfEndTiffStream;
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
