// Connects the contouring to the scene drawing where the scene still
// reaches it through its table: the mesh contours, which the scene asks
// for by mesh (0 the 2D mesh, 1 the 3D mesh's temporary lists) and pass
// (1 the flow lines of a flow net), and the one-triangle contours of the
// 3D grid's boundary.
#include "display/contour/contour.h"
#include "render/render_hooks.h"
#include "render/scene_hooks.h"

namespace {

void meshContours(int is3D, BYTE* interrupt, int pass) {
    ElementList* list = rdHooks.meshElementList ? rdHooks.meshElementList(is3D) : nullptr;
    mcDisplayAllMeshContours(list, interrupt, pass == 1);
}

}  // namespace

void cnConnectContours() {
    dpHooks.mcDisplayAllMeshContours = meshContours;
    dpHooks.cnDrawTriangleContourLines = cnContourTriangleLines;
    dpHooks.cnFillTriangleContourBands = cnFillTriangleBands;
}
