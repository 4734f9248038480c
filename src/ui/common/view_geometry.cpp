/*
 * Each function walks one kind of geometry, feeds its points to a builder that applies the current
 * view transform, and returns the box that results. The boxes hold for the view at the time of the
 * call, so they must be asked for again after the view changes. All functions start from the same
 * inverted box, which comes back unchanged when no point was added.
 */
#include "ui/common/view_geometry.h"

#include <cmath>

#include "data/grid/grid.h"
#include "data/tin/tin.h"
#include "data/tin/vertex_geometry.h"
#include "foundation/geom2d.h"
#include "data/mesh/mesh.h"
#include "foundation/bbox.h"
#include "foundation/trilist.h"
#include "render/view/view.h"

namespace {

// Collects points one by one, transformed into view space; the callers'
// coordinates are copied, never touched.
class gmiViewBoxBuilder {
public:
    void add(double x, double y, double z) {
        // vwTransformPoint works in place, hence the local copy.
        double p[3] = {x, y, z};
        vwTransformPoint(p);
        gmExtendBox(&first_, p[0], p[1], p[2], &box_);
    }
    BoundingBox box() const { return box_; }

private:
    std::uint8_t first_ = 1;
    BoundingBox box_ = {1e40, -1e40, 1e40, -1e40, 1e40, -1e40};
};

}  // namespace

BoundingBox gmGetVertexArrayViewBox(const TriList* list) {
    gmiViewBoxBuilder builder;
    for (int i = 0; i < list->nverts; ++i) builder.add(list->verts[i].x, list->verts[i].y, list->verts[i].z);
    return builder.box(); }

BoundingBox gmGet3DMeshViewBox(const NodeList* nodes) {
    gmiViewBoxBuilder builder;
    for (const MeshNode* node = nodes->first; node; node = node->next) builder.add(node->x, node->y, node->z);
    return builder.box();
}

BoundingBox gmGet3DGridViewBox() {
    gmiViewBoxBuilder builder;
    if (!gd3DGrid.nodes) return builder.box();  // no 3D grid
    // There is one more node than cells along each axis: 2 x 3 x 4 cells have 3 x 4 x 5 = 60
    // nodes, with ids 1 to 60. The product is formed in 64 bits so that it cannot overflow an int
    // on the way.
    const long long count = static_cast<long long>(gd3DGrid.countX + 1) * (gd3DGrid.countY + 1) * (gd3DGrid.countZ + 1);
    for (long long id = 1; id <= count; ++id) {
        double p[3];
        gdGet3DGridNodeXYZ(p, static_cast<int>(id));
        builder.add(p[0], p[1], p[2]);
    }
    return builder.box();
}

BoundingBox gmGet3DGridCellViewBox(const GridCell* cell) {
    gmiViewBoxBuilder builder;
    int ids[8];
    // The cell is measured by its eight corner nodes, looked up by id.
    gdGet3DGridCellNodeIds(cell->id, ids);
    for (int id : ids) {
        double p[3];
        gdGet3DGridNodeXYZ(p, id);
        builder.add(p[0], p[1], p[2]);
    }
    return builder.box();
}

BoundingBox gmGetElementViewBox(const Element* element) {
    gmiViewBoxBuilder builder;
    // Elements differ in their number of nodes, so just the first nodeCount entries are read.
    for (int i = 0; i < element->nodeCount; ++i) {
        const MeshNode* node = element->nodes[i];
        builder.add(node->x, node->y, node->z);
    }
    return builder.box();
}
