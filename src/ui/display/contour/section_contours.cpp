// Contours of cross-section layers: plain lines triangle by triangle, or
// the layer's triangles made into a mesh (one node per vertex, so strings
// run across triangles) for strings, curves, labels and colour fill. The
// fill of every layer of every section goes into one shared mesh, filled
// once after the last section so that it is painted in depth order.
#include <new>

#include "data/datasets/values.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "work/display/contour/section_mesh.h"
#include "data/display/contour_options.h"
#include "data/mesh/mesh.h"
#include "foundation/trilist.h"
#include "foundation/messages.h"

namespace {

CnSectionMesh& sharedFill() {
    static CnSectionMesh mesh;
    return mesh;
}

}  // namespace

void mcResetXsectionFillMesh() { sharedFill().clear(); }

void mcDrawXsectionFillMesh() {
    CnSectionMesh& mesh = sharedFill();
    if (mesh.list.first) {
        BYTE interrupted = 0;
        mcDisplayAllMeshContours(&mesh.list, &interrupted, 0);
    }
    mesh.clear();
}

void mcContourXsectionTriList(TriList* list, ContourLabel** labels, BYTE* interrupted) {
    *interrupted = 0;
    double maximum = -1e37, minimum = 1e37;
    fnGetActiveScalarRange(&maximum, &minimum, 0);
    mcInitContourIntervals(minimum, maximum);
    if (!cniUsableSectionLayer(list)) return;
    const ContourOptions& o = contourOptions;
    try {
        if (o.contouringMethod == 1) {
            cniAddSectionLayer(list, sharedFill());
            return;
        }
        if (o.contouringMethod == 0 && !o.labelContours) {
            for (int t = 0; t < list->ntris; ++t) {
                const TriListTriangle& tri = list->tris[t];
                if (!cniSectionVertexOk(list, tri.vertex[0]) || !cniSectionVertexOk(list, tri.vertex[1]) ||
                    !cniSectionVertexOk(list, tri.vertex[2]))
                    continue;
                const Mpoint3& a = list->verts[tri.vertex[0]];
                const Mpoint3& b = list->verts[tri.vertex[1]];
                const Mpoint3& c = list->verts[tri.vertex[2]];
                const double pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z}, pc[3] = {c.x, c.y, c.z};
                mcContourTriangleLines(pa, pb, pc, list->vertScalars[tri.vertex[0]], list->vertScalars[tri.vertex[1]],
                                       list->vertScalars[tri.vertex[2]], contourDrawColor);
            }
            return;
        }
        CnSectionMesh mesh;
        cniAddSectionLayer(list, mesh);
        mcDisplayAllMeshContours(&mesh.list, interrupted, 0);
        // The labels move to the layer; those already there stay single.
        ContourLabel* made = static_cast<ContourLabel*>(mesh.list.contourLabels);
        mesh.list.contourLabels = nullptr;
        while (made) {
            ContourLabel* next = made->next;
            made->next = nullptr;
            if (labels)
                mcInsertContourLabel(made, labels);
            else
                delete made;
            made = next;
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mcContourXsectionTriList");
        *interrupted = 1;
    }
}
