#include "ui/map/drawing/drawing_overlays.h"

#include <string>

#include "data/map/dxf/dxf.h"
#include "ui/map/dxf/dxf_ui.h"
#include "ui/map/dxf/dxf_trilists.h"
#include "data/map/dxf_options.h"
#include "foundation/transform.h"
#include "foundation/trilist.h"
#include "render/raytrace/rt_convert.h"
#include "render/raytrace/voxel_space.h"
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

// The DXF drawing's faces by colour group: a node for each group that has
// triangles, in the group's palette colour and the DXF opacity. A drawing
// with nothing to trace leaves the rest of the picture to be traced.
int mwiConvertDxfForRayTracer() {
    if (!dxfDrawing) return 0;
    TriList* surfaces[20];
    TriList* segments[20];
    if (dxCreateTrilists(surfaces, segments) < 0) return 1;
    Mtx4x4 identity;
    utMtxSetIdentity(identity);
    int result = 0;
    for (int i = 0; i < 20 && result == 0; ++i) {
        if (!surfaces[i] || surfaces[i]->ntris < 1) continue;
        const std::string material = "DXF_material_" + std::to_string(i);
        const std::string name = "DXF_poly" + std::to_string(i);
        RtNodeAttributes attributes;
        attributes.name = material.c_str();
        attributes.colorIndex = i;
        attributes.opacity = dxfOpacity;
        const int node = vxStoreNode(name.c_str(), 0, &attributes, nullptr, identity, 0);
        result = node < 0 || vxConvertTriangles(surfaces[i], node, identity) != 0 ? 1 : 0;
    }
    dxFreeTrilists(surfaces, segments);
    return result;
}

}  // namespace

void mwConnectShading() {
    sdHooks.mapOverlays = mwiDrawOverlays;
    rtConvertGroups[RT_GROUP_DXF] = mwiConvertDxfForRayTracer;
}
