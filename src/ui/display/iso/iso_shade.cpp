#include "ui/display/iso/iso_shade.h"

#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "foundation/trilist.h"
#include "render/shading/shade_groups.h"
#include "render/shading/hidden_line_pass.h"
#include "render/shading/shade_pass.h"
#include "render/shading/shaded_render.h"
#include "work/display/iso/isosurface_data.h"

namespace {

// The lists that exist: the twelve surfaces, then the thirteen caps.
template <class F>
bool isiEachList(F f) {
    if (!isIsoSurfacesShown()) return true;
    for (IsoSurfaceValue* v : isoSurfaceData.surfaces)
        if (v && v->list && !f(v->list)) return false;
    for (IsoCapRange* c : isoSurfaceData.caps)
        if (c && c->list && !f(c->list)) return false;
    return true;
}

bool isiOwnerHasData() {
    if (isoSurfaceData.owner == ioMesh) return me3DMesh.nodes.scalarDataSets.active != nullptr;
    if (isoSurfaceData.owner == ioGrid) return gd3DGrid.scalarDataSets.active != nullptr;
    return false;
}

void isiCount(long long* count, bool* plain) {
    isiEachList([&](TriList* list) {
        *count += list->ntris;
        if (list->ntris > 0) *plain = false;
        return true;
    });
}

bool isiShade(SdShadePass* pass) {
    const double angle = isShadeFeatureAngle();
    const bool data = isiOwnerHasData();
    return isiEachList([&](TriList* list) {
        sdIsoSurfaceDrawn = true;
        return sdiShadeTriList(*pass, list, 0, false, 1, nullptr, angle, data);
    });
}

// Iso-surfaces and their caps are drawn black in both modes.
void isiLines(SdHiddenLinePass* pass) {
    const double angle = isShadeFeatureAngle();
    isiEachList([&](TriList* list) {
        sdiStoreHiddenLinePolygons(*pass, list, 1, angle);
        return !pass->failed;
    });
}

}  // namespace

bool isIsoSurfacesShown() {
    if (!isoSurfaceData.initialised) return false;
    if (isoSurfaceData.owner == ioMesh) return mesh3DDisplay.displayIsosurfaces != 0;
    if (isoSurfaceData.owner == ioGrid) return grid3DDisplay.displayIsosurfaces != 0;
    return false;
}

double isShadeFeatureAngle() { return isoSurfaceOptions.interiorEdgeRemoval ? isoSurfaceOptions.featureAngle : 0.0; }

void isConnectShading() {
    SdSceneGroupEntry& e = sdSceneGroups[SD_GROUP_ISO_SURFACES];
    e.count = isiCount;
    e.shade = isiShade;
    e.hiddenLines = isiLines;
}
