#include "ui/map/drawing/drawing_overlays.h"

#include "data/map/dxf/dxf.h"
#include "render/shading/shaded_render.h"
#include "ui/map/drawing/drawing_render.h"

namespace {

void mwiDrawOverlays() {
    for (int kind = 0; kind < 3; ++kind) {
        if (!mwMapObjectsShown(kind)) continue;
        // Each kind with a stop flag of its own: a stop ends only its loop.
        BYTE abort = 0;
        mwDrawMapObjects(kind, &abort);
    }
    if (dxDXFDrawingExists()) dxDisplayDXF();
}

}  // namespace

void mwConnectShading() { sdHooks.mapOverlays = mwiDrawOverlays; }
