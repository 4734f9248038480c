// The displayed scene turned into the tracer's: the object groups in their
// fixed order (each object kind's interface fills its own entry when it is
// connected), the camera of the current view, the one scene light, the
// voxel resolution and the palette; and the whole picture as the shaded
// renderer asks for it.
#pragma once

#include <string>

struct TriList;

// The groups in the order the conversion walks them: 1 to 18 are surfaces
// (converted only when surfaces are traced), 19 to 23 always.
enum RtConvertGroup {
    RT_GROUP_TINS,
    RT_GROUP_GRID_2D_CELLS,
    RT_GROUP_GRID_2D_BOUNDARY,
    RT_GROUP_MESH_2D_ELEMENTS,
    RT_GROUP_SCATTER_2D,
    RT_GROUP_SCATTER_3D,
    RT_GROUP_SOLIDS,
    RT_GROUP_DXF,
    RT_GROUP_BOREHOLES,
    RT_GROUP_ISO_SURFACES,
    RT_GROUP_ISO_CAPS,
    RT_GROUP_CROSS_SECTIONS,
    RT_GROUP_MESH_2D_VECTORS,
    RT_GROUP_MESH_3D_VECTORS,
    RT_GROUP_GRID_2D_VECTORS,
    RT_GROUP_GRID_3D_VECTORS,
    RT_GROUP_TIN_VECTORS,
    RT_GROUP_SECTION_VECTORS,
    RT_GROUP_GRID_3D_VOLUME,
    RT_GROUP_GRID_3D_CELLS,
    RT_GROUP_GRID_3D_SHELL,
    RT_GROUP_MESH_3D_ELEMENTS,
    RT_GROUP_MESH_3D_SHELL,
    RT_GROUP_COUNT
};
constexpr int rtFirstAlwaysGroup = RT_GROUP_GRID_3D_VOLUME;

// Converts the group's shown objects into nodes and primitives of the
// voxel space: 0, or 1 when the voxel space or memory failed (the
// conversion then stops).
using RtGroupConvert = int (*)();
extern RtGroupConvert rtConvertGroups[RT_GROUP_COUNT];
// "TINs", "2D grid cells", ... for messages and the wiring test.
const char* rtConvertGroupName(int group);

// What the conversion asks of the interface: the volume transfer table
// (from the opacity curve and the ramp; 0, or 1 after the out-of-memory
// report).
struct RtConvertHooks {
    int (*buildTransferTable)(int method) = nullptr;
};
extern RtConvertHooks rtConvertHooks;

// Prepares one picture. 0 converted, 1 nothing to trace or a step failed
// (the caller releases the partial scene as usual).
// One tracer node at the identity transform, named `name`, with a material
// of the given name, palette colour and opacity, holding the list's
// triangles when there is a list. texture (the map image draped on the
// object, as sdHooks.drapedImage gives it) textures the node when the list
// carries texture coordinates. 0 stored, 1 refused.
int rtStoreTriListNode(const std::string& name, const std::string& material, int color, double opacity,
                       const TriList* list, const void* texture = nullptr);

int rtConvertSceneForRayTracer();
// The camera fields of the ray-trace options from the current view and
// the graphics window's canvas.
void rtiSetUpRayTraceCamera();
// Converts the scene; when that succeeded calls beforeTracing, traces into
// the graphics window (and the TIFF file when tiffPath is not null) and
// releases the traced scene. -1 when the conversion failed, else the
// tracer's result.
int rtTraceScene(const char* tiffPath, void (*beforeTracing)());
