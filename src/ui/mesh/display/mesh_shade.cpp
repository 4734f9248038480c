/*
 * Connects the meshes to the rendered pictures by storing function pointers in two tables,
 * sdSceneGroups for the shaded and hidden-line pictures and rtConvertGroups for the ray tracer.
 * The functions take no mesh argument: they read the global meshes and display options when they
 * are called, so an option changed later needs no new registration. The prepare functions see to
 * the triangle lists that the count, shade and hidden-line functions then read. The tracer's 3D
 * elements and shell use temporary lists instead, built and freed within one call.
 */
#include "ui/mesh/display/mesh_shade.h"

#include "data/datasets/material.h"
#include "data/display/contour_options.h"
#include "data/display/vector_options.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include <string>

#include "foundation/transform.h"
#include "foundation/trilist.h"
#include "render/geometry/edge_quad.h"
#include "render/raytrace/rt_convert.h"
#include "render/raytrace/voxel_space.h"
#include "render/shading/shade_groups.h"
#include "render/shading/hidden_line_pass.h"
#include "render/shading/shade_pass.h"
#include "render/shading/shaded_render.h"
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"

namespace {

// Colour kind 1 when fringes are on and the material keeps no colour of
// its own (nor shows a draped image).
int mdiDataColours(const Material* m, const void* image) {
    // Decided for each material, so one mesh can mix both kinds: with fringes on, a zone whose
    // material sets overrideFringe gets 0 while its neighbour gets 1. A null material also gives
    // 0.
    return fringeOptions.displayFringes && m && !m->overrideFringe && !image ? 1 : 0;
}

// Hidden zones and zones without a triangle list add nothing: three zones of 10, 20 and 5
// triangles with the second hidden give 15.
long long mdiZoneTriangles(const MaterialZone* zones, bool materialOnly) {
    long long n = 0;
    for (const MaterialZone* z = zones; z; z = z->next)
        if (z->visible && z->triangles && (!materialOnly || z->material)) n += z->triangles->ntris;
    return n;
}

void mdiPrepare2D() {
    // meiJoin2DMesh clears bd2DMeshListsValid when an element is added, so the zones' lists are
    // rebuilt here before they are read. An empty mesh has nothing to build.
    if (!bd2DMeshListsValid && me2DMesh.elements.first) bdBuildAll2DMeshMaterialTrilists();
}

void mdiPrepare3D() {
    if (!me3DMesh.elements.first) return;
    if (!bd3DMeshBoundaryValid) bdBuildAllMeshboundaryTrilists();
    // The shell group registers no prepare function of its own, so its list is asked for here, and
    // only while it is displayed; mdiShell just reads me3DMesh.shellList.
    if (mesh3DDisplay.meshShell.display) mdCurrent3DShell();
}

void mdiCount2D(long long* count, bool* plain) {
    if (!mesh2DDisplay.elements.display) return;
    const long long n = mdiZoneTriangles(me2DMesh.materialZones, false);
    *count += n;
    // The flag is only ever cleared, so a mesh without triangles leaves the answer of the groups
    // counted before it.
    if (n > 0) *plain = false;
}

bool mdiShade2D(SdShadePass* pass) {
    // Hidden elements count as success. Only a failed sdiShadeTriList gives false, and it ends the
    // walk at that zone.
    if (!mesh2DDisplay.elements.display) return true;
    const bool data = me2DMesh.nodes.scalarDataSets.active != nullptr;
    // The hook is optional. Without it the image stays null and the fringe settings decide the
    // colours; with an image, mdiDataColours gives 0 for each zone.
    const void* image = sdHooks.drapedImage ? sdHooks.drapedImage(2, nullptr) : nullptr;
    for (MaterialZone* z = me2DMesh.materialZones; z; z = z->next) {
        if (!z->visible || !z->triangles || !z->material) continue;
        const int kind = mdiDataColours(z->material, image);
        if (!sdiShadeTriList(*pass, z->triangles, z->material->color, false, kind, image, 0.0, data)) return false;
    }
    return true;
}

void mdiCount3D(long long* count, bool* plain) {
    if (!mesh3DDisplay.displayElements) return;
    const long long n = mdiZoneTriangles(me3DMesh.materialZones, false);
    *count += n;
    if (n > 0) *plain = false;
}

bool mdiShade3D(SdShadePass* pass) {
    if (!mesh3DDisplay.displayElements) return true;
    // The element shrink factor is never set: the zones are drawn.
    const bool data = me3DMesh.nodes.scalarDataSets.active != nullptr;
    for (MaterialZone* z = me3DMesh.materialZones; z; z = z->next) {
        if (!z->visible || !z->triangles || !z->material) continue;
        // The 3D elements take no draped image, so the fringe switch and the material's override
        // alone decide the kind.
        const int kind = mdiDataColours(z->material, nullptr);
        if (!sdiShadeTriList(*pass, z->triangles, z->material->color, false, kind, nullptr, 0.0, data)) return false;
    }
    return true;
}

// Null stands both for a hidden shell and for a list that is not there, so callers need a single
// test.
TriList* mdiShell() { return mesh3DDisplay.meshShell.display ? me3DMesh.shellList : nullptr; }

// The second argument stays unnamed because the shell does not clear the plain flag, however many
// triangles its list holds.
void mdiCountShell(long long* count, bool*) {
    if (const TriList* shell = mdiShell()) *count += shell->ntris;
}

bool mdiShadeShell(SdShadePass* pass) {
    TriList* shell = mdiShell();
    if (!shell) return true;
    // Shell lines keep their colour: they are drawn unlit.
    const bool lit = sdSmoothLighting;
    sdSmoothLighting = false;
    // The result is held until the global lighting flag is back in place. Returning straight from
    // this call would leave the groups drawn afterwards unlit.
    const bool ok = sdiShadeTriListSegments(*pass, shell, mesh3DDisplay.meshShell.color, nullptr);
    sdSmoothLighting = lit;
    return ok;
}

// Null unless the arrows are switched on, the mesh has an active vector data set and the arrow
// list exists. Counting, shading, hidden lines and the tracer all ask here, so they agree on
// whether there are arrows to draw.
TriList* mdiVectors(bool is3D) {
    if (!(is3D ? mesh3DDisplay.displayVectors : mesh2DDisplay.displayVectors)) return nullptr;
    if (!hasActiveVectorDataSet(is3D ? 9 : 6)) return nullptr;
    return (is3D ? me3DMesh : me2DMesh).arrowList;
}

// The mesh is a template parameter because the group tables call their functions without saying
// which mesh is meant; each instance fills one slot.
template <bool Is3D>
void mdiCountVectors(long long* count, bool* plain) {
    if (const TriList* list = mdiVectors(Is3D)) {
        *count += list->ntris;
        if (list->ntris > 0) *plain = false;
    }
}

template <bool Is3D>
bool mdiShadeVectors(SdShadePass* pass) {
    TriList* list = mdiVectors(Is3D);
    if (!list) return true;
    const int color = Is3D ? mesh3DDisplay.vectorColor : mesh2DDisplay.vectorColor;
    return sdiShadeTriList(*pass, list, color, true, vectorOptions.varyColorWithMagnitude ? 1 : 0, nullptr, 0.0, true);
}

// Elements with a material, coloured by it (data coloured while fringes
// are on); the 3D element shrink factor is not applied.
void mdiZoneLines(SdHiddenLinePass* pass, MaterialZone* zones) {
    const bool fringes = fringeOptions.displayFringes != 0;
    // Failure is reported through pass->failed and not by a return value, so it is tested before
    // each zone and nothing more is stored once it is set.
    for (MaterialZone* z = zones; z && !pass->failed; z = z->next) {
        if (!z->visible || !z->triangles || !z->material) continue;
        sdiStoreHiddenLinePolygons(*pass, z->triangles, sdiHiddenLineColour(*pass, z->material->color, fringes), 0.0);
    }
}

void mdiLines2D(SdHiddenLinePass* pass) {
    if (mesh2DDisplay.elements.display) mdiZoneLines(pass, me2DMesh.materialZones);
}

void mdiLines3D(SdHiddenLinePass* pass) {
    if (mesh3DDisplay.displayElements) mdiZoneLines(pass, me3DMesh.materialZones);
}

void mdiShellLines(SdHiddenLinePass* pass) {
    if (TriList* shell = mdiShell()) sdiStoreHiddenLineSegments(*pass, shell, mesh3DDisplay.meshShell.color);
}

template <bool Is3D>
void mdiVectorLines(SdHiddenLinePass* pass) {
    TriList* list = mdiVectors(Is3D);
    if (!list) return;
    const int color = Is3D ? mesh3DDisplay.vectorColor : mesh2DDisplay.vectorColor;
    sdiStoreHiddenLinePolygons(*pass, list,
                               sdiHiddenLineVectorColour(*pass, color, vectorOptions.varyColorWithMagnitude != 0), 0.0);
}

// ---- The meshes in the tracer's scene ----

// Every zone of the 2D mesh; n counts every zone. The element colour with
// the default opacity, or the zone's own material.
int mdiConvert2DElements() {
    const Mesh2DDisplayOptions& o = mesh2DDisplay;
    if (!o.elements.display) return 0;
    // The map image draped on the mesh colours the element colour's zones.
    const void* image = sdHooks.drapedImage ? sdHooks.drapedImage(2, nullptr) : nullptr;
    int n = 0;
    for (const MaterialZone* z = me2DMesh.materialZones; z; z = z->next) {
        // The number is the zone's place in the list and keeps the node names distinct: the third
        // zone becomes 2DMesh_3 and, when it takes the element colour, uses 2DMesh_material_3.
        ++n;
        const std::string node = "2DMesh_" + std::to_string(n);
        int result;
        // A zone without a material falls to the element colour even when display method 1 is
        // chosen. Only that second branch passes the image on.
        if (o.elementDisplayMethod == 1 && z->material)
            result = rtStoreTriListNode(node, z->material->name, z->material->color, z->material->opacity, z->triangles);
        else
            result = rtStoreTriListNode(node, "2DMesh_material_" + std::to_string(n), o.elements.color, o.defaultOpacity,
                                        z->triangles, image);
        // Any nonzero code ends the conversion and is reported as 1.
        if (result != 0) return 1;
    }
    return 0;
}

// The 3D mesh's boundary faces by material, built for the picture and
// freed after it; n counts every zone.
int mdiConvert3DElements() {
    if (!mesh3DDisplay.displayElements || !me3DMesh.elements.first) return 0;
    MaterialZone* zones = nullptr;
    std::int32_t count = 0;
    bdBuildMeshboundaryTrilistsForRaytracer(&zones, &count);
    int n = 0, result = 0;
    for (const MaterialZone* z = zones; z && result == 0; z = z->next) {
        ++n;
        const Material* m = z->material;
        // A zone without a material is still stored, with an empty material name, colour 0 and
        // opacity 1.0.
        result = rtStoreTriListNode("3DMesh_" + std::to_string(n), m ? m->name : "", m ? m->color : 0, m ? m->opacity : 1.0,
                              z->triangles);
    }
    // A failed store ends the loop instead of returning from it, so the temporary zones are freed
    // on every path that built them.
    bdFreeRaytracerZoneList(&zones, &count);
    return result;
}

int mdiConvert3DShell() {
    if (!mesh3DDisplay.meshShell.display || !me3DMesh.elements.first) return 0;
    // The tracer gets a shell list of its own, built with rtBuildEdgeQuad; me3DMesh.shellList,
    // which the shaded picture uses, is not touched.
    TriList* shell = soInitTriList();
    if (!shell) return 1;
    bdBuildMeshshellTrilistForRaytracer(shell, rtBuildEdgeQuad);
    const int result = rtStoreTriListNode("3DMeshShell", "3DMeshShell", mesh3DDisplay.meshShell.color, 1.0, shell);
    soFreeTriList(&shell);
    return result;
}

template <bool Is3D>
int mdiConvertVectors() {
    const TriList* list = mdiVectors(Is3D);
    if (!list) return 0;
    const char* name = Is3D ? "3DMesh_Vectors" : "2DMesh_Vectors";
    return rtStoreTriListNode(name, std::string(name) + "_material",
                        Is3D ? mesh3DDisplay.vectorColor : mesh2DDisplay.vectorColor, 1.0, list);
}

}  // namespace

void mdConnectShading() {
    rtConvertGroups[RT_GROUP_MESH_2D_ELEMENTS] = mdiConvert2DElements;
    rtConvertGroups[RT_GROUP_MESH_3D_ELEMENTS] = mdiConvert3DElements;
    rtConvertGroups[RT_GROUP_MESH_3D_SHELL] = mdiConvert3DShell;
    rtConvertGroups[RT_GROUP_MESH_2D_VECTORS] = mdiConvertVectors<false>;
    rtConvertGroups[RT_GROUP_MESH_3D_VECTORS] = mdiConvertVectors<true>;
    SdSceneGroupEntry* g = sdSceneGroups;
    g[SD_GROUP_MESH_2D].prepare = mdiPrepare2D;
    g[SD_GROUP_MESH_2D].count = mdiCount2D;
    g[SD_GROUP_MESH_2D].shade = mdiShade2D;
    g[SD_GROUP_MESH_3D].prepare = mdiPrepare3D;
    g[SD_GROUP_MESH_3D].count = mdiCount3D;
    g[SD_GROUP_MESH_3D].shade = mdiShade3D;
    g[SD_GROUP_MESH_SHELL].count = mdiCountShell;
    g[SD_GROUP_MESH_SHELL].shade = mdiShadeShell;
    g[SD_GROUP_MESH_2D_VECTORS].count = mdiCountVectors<false>;
    g[SD_GROUP_MESH_2D_VECTORS].shade = mdiShadeVectors<false>;
    g[SD_GROUP_MESH_3D_VECTORS].count = mdiCountVectors<true>;
    g[SD_GROUP_MESH_3D_VECTORS].shade = mdiShadeVectors<true>;
    // The hidden-line functions test the same display switches and read the same lists as the
    // shading functions, so both pictures show the same mesh parts.
    g[SD_GROUP_MESH_2D].hiddenLines = mdiLines2D;
    g[SD_GROUP_MESH_3D].hiddenLines = mdiLines3D;
    g[SD_GROUP_MESH_SHELL].hiddenLines = mdiShellLines;
    g[SD_GROUP_MESH_2D_VECTORS].hiddenLines = mdiVectorLines<false>;
    g[SD_GROUP_MESH_3D_VECTORS].hiddenLines = mdiVectorLines<true>;
}
