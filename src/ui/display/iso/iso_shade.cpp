/*
 * Hands the lists of iso-surfaces and caps to the shaded, hidden-line and ray-traced pictures.
 * isConnectShading enters the static functions in the tables of those renderers, which call them
 * later. Counting, shading and line drawing share one walk over the existing lists, while the ray
 * tracer gets each list as a node with its own colour and material. All of them read the global
 * isoSurfaceData and do nothing while the owning mesh or grid has its iso-surfaces switched off.
 */
#include "ui/display/iso/iso_shade.h"

#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include <string>

#include "foundation/transform.h"
#include "foundation/trilist.h"
#include "render/raytrace/rt_convert.h"
#include "render/raytrace/voxel_space.h"
#include "render/style/colors.h"
#include "toolkit/drawing/draw.h"
#include "render/shading/shade_groups.h"
#include "render/shading/hidden_line_pass.h"
#include "render/shading/shade_pass.h"
#include "render/shading/shaded_render.h"
#include "data/display/isosurface_data.h"

namespace {

// The lists that exist: the twelve surfaces, then the thirteen caps.
template <class F>
bool isiEachList(F f) {
    // Stops at the first list for which f returns false and passes that on. Having nothing to show
    // counts as success, so a picture without iso-surfaces isn't taken for a failed one.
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
    // The count is added to, and plain is only ever cleared, so what other groups have already put
    // in both stays valid.
    isiEachList([&](TriList* list) {
        *count += list->ntris;
        if (list->ntris > 0) *plain = false;
        return true;
    });
}

bool isiShade(SdShadePass* pass) {
    const double angle = isShadeFeatureAngle();
    // Worked out once for all lists: whether the owner has an active scalar data set.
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
        // A failure recorded in the pass ends the walk, and the remaining lists aren't stored.
        return !pass->failed;
    });
}

// The ramp colour of a data value: its position in the ramp's range.
void isiRampColour(double value, double rgb[3]) {
    double position[3];
    // The first component that comes back is used as the ramp position, from which the actual
    // colour is then looked up.
    dpGetValueShadeColor(1.0, 0, value, 0, position);
    drGetRampColor(position[0], &rgb[0], &rgb[1], &rgb[2]);
}

int isiStoreNode(const std::string& name, const std::string& material, const double rgb[3], const TriList* list) {
    Mtx4x4 identity;
    utMtxSetIdentity(identity);
    RtNodeAttributes attributes;
    // The attributes hold only a pointer to the text, so material has to outlive the vxStoreNode
    // call. It does, being the caller's string.
    attributes.name = material.c_str();
    attributes.opacity = isoSurfaceOptions.opacity;
    const int node = vxStoreNode(name.c_str(), 0, &attributes, rgb, identity, 0);
    // A negative node number means that none was stored, and the triangles have nothing to belong
    // to. Both failures are reported as 1.
    if (node < 0) return 1;
    return vxConvertTriangles(list, node, identity) != 0 ? 1 : 0;
}

// The twelve surfaces (i = 1 to 12) in the ramp colour of their values.
int isiConvertSurfaces() {
    if (!isIsoSurfacesShown()) return 0;
    for (int k = 0; k < kIsoSurfaceCount; ++k) {
        const IsoSurfaceValue* v = isoSurfaceData.surfaces[k];
        if (!v || !v->list) continue;
        double rgb[3];
        isiRampColour(v->value, rgb);
        const std::string i = std::to_string(k + 1);
        if (isiStoreNode("Isosurface_" + i, "Isosurface_material_" + i, rgb, v->list) != 0) return 1;
    }
    return 0;
}

// The first twelve caps (i = 13 to 24) in the colour of their bands' middles.
int isiConvertCaps() {
    if (!isIsoSurfacesShown()) return 0;
    for (int k = 0; k < kIsoSurfaceCount; ++k) {
        const IsoCapRange* c = isoSurfaceData.caps[k];
        if (!c || !c->list) continue;
        double rgb[3];
        // A cap fills a band between two values, so it takes the colour of the middle: a band from
        // 10 to 20 is coloured as 15.
        isiRampColour((c->lower + c->upper) / 2, rgb);
        const std::string i = std::to_string(k + 13);
        if (isiStoreNode("Isosurface_cap_" + i, "Isosurface_cap_material_" + i, rgb, c->list) != 0) return 1;
    }
    return 0;
}

}  // namespace

bool isIsoSurfacesShown() {
    if (!isoSurfaceData.initialised) return false;
    if (isoSurfaceData.owner == ioMesh) return mesh3DDisplay.displayIsosurfaces != 0;
    if (isoSurfaceData.owner == ioGrid) return grid3DDisplay.displayIsosurfaces != 0;
    return false;
}

double isShadeFeatureAngle() { return isoSurfaceOptions.interiorEdgeRemoval ? isoSurfaceOptions.featureAngle : 0.0; }

// Until this has run, the tables have no entries from here. The ray tracer has separate groups for
// surfaces and caps, whereas the other pictures treat them as one.
void isConnectShading() {
    rtConvertGroups[RT_GROUP_ISO_SURFACES] = isiConvertSurfaces;
    rtConvertGroups[RT_GROUP_ISO_CAPS] = isiConvertCaps;
    SdSceneGroupEntry& e = sdSceneGroups[SD_GROUP_ISO_SURFACES];
    e.count = isiCount;
    e.shade = isiShade;
    e.hiddenLines = isiLines;
}
