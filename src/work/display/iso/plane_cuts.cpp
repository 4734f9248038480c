// Plane cuts for cross sections: the zero iso-surface of the plane function
// a x + b y + c z + d over the elements or cells of one material.
#include <climits>
#include <new>

#include "work/display/iso/iso.h"
#include "work/display/iso/iso_build.h"
#include "data/grid/grid.h"
#include "data/mesh/mesh.h"
#include "foundation/trilist.h"
#include "foundation/messages.h"

namespace {

// The plane function at every node, its range taken from 0 so that it
// always holds the cut's value.
void isiFillPlaneValues(double a, double b, double c, double d) {
    isWork.smallest = isWork.largest = 0.0;
    for (std::size_t i = 0; i < isWork.values.size(); ++i) {
        if (isWork.object == iobMesh && !isWork.meshNodes[i]) continue;
        const Mpoint3 p = isiNodePosition(static_cast<int>(i) + 1);
        const double f = a * p.x + b * p.y + c * p.z + d;
        isWork.values[i] = f;
        if (f < isWork.smallest) isWork.smallest = f;
        if (f > isWork.largest) isWork.largest = f;
    }
}

// The mesh's gradient: one node's estimate serves all, f being linear.
int isiEstimateGradientsAtXsectionNodes(const NodeList* nodes, const double* values) {
    for (MeshNode* n = nodes->first; n; n = n->next) n->mark = INT_MIN;
    MeshNode* first = nullptr;
    for (MeshNode* n = nodes->first; n && !first; n = n->next)
        if (n->elementLinks && n->id >= 1 && n->id <= static_cast<int>(isWork.meshNodes.size())) first = n;
    if (!first) {
        tkBeep();
        gnMessage(mkStop, "Cannot cut cross section without any elements.");
        return 1;
    }
    isWork.uniform = true;
    return isiEstimateGradientsAtNode(first, INT_MAX, values);
}

bool isiEstimateGradientsAtXsectionCellNodes(const double* values) {
    for (std::size_t id = 1; id <= isWork.values.size(); ++id) {
        const GridNode* n = gd3DGrid.nodes[id - 1];
        if (!n || !n->active) continue;
        isWork.uniform = true;
        isWork.gradient = isiEstimateGradientsAtCellNode(values, static_cast<int>(id));
        return true;
    }
    return false;
}

}  // namespace

TriList* isDefineGridCrossSection(double a, double b, double c, double d, const Material* material) {
    TriList* list = nullptr;
    if (isiPrepareGridBuild("isDefineGridCrossSection")) {
        isiFillPlaneValues(a, b, c, d);
        if (isiHashGridCellEdges(material) && isiEstimateGradientsAtXsectionCellNodes(isWork.values.data()))
            list = isiIsoSurfaceFromGrid(0.0, isWork.values.data());
    }
    isiFreeWork();
    return list;
}

TriList* isDefineMeshCrossSection(double a, double b, double c, double d, const Material* material) {
    TriList* list = nullptr;
    if (isiPrepareMeshBuild("isDefineMeshCrossSection")) {
        isiFillPlaneValues(a, b, c, d);
        if (isiHashElementEdges(&me3DMesh.elements, material) &&
            isiEstimateGradientsAtXsectionNodes(&me3DMesh.nodes, isWork.values.data()) == 0)
            list = isiIsoSurface(&me3DMesh.elements, 0.0, isWork.values.data());
    }
    isiFreeWork();
    return list;
}
