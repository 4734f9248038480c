#include "foundation/bbox.h"

#include "foundation/geom2d.h"
#include "data/grid/grid.h"
#include "data/mesh/mesh.h"
#include "foundation/trilist.h"
#include "render/view/view.h"

namespace {

// Collects points one by one, transformed into view space on request; the
// callers' coordinates are copied, never touched.
class gmiBoxBuilder {
public:
    explicit gmiBoxBuilder(bool view) : view_(view) {}
    void add(double x, double y, double z) {
        double p[3] = {x, y, z};
        if (view_) vwTransformPoint(p);
        gmExtendBox(&first_, p[0], p[1], p[2], &box_);
    }
    BoundingBox box() const { return box_; }

private:
    bool view_;
    std::uint8_t first_ = 1;
    BoundingBox box_ = {1e40, -1e40, 1e40, -1e40, 1e40, -1e40};
};

BoundingBox gmiTriListBox(const TriList* list, bool view) {
    gmiBoxBuilder builder(view);
    for (int i = 0; i < list->nverts; ++i) builder.add(list->verts[i].x, list->verts[i].y, list->verts[i].z);
    return builder.box();
}

}  // namespace

bool gmBoxesOverlap(BoundingBox a, BoundingBox b) {
    const double t = gmTolerance;
    return a.xmax - b.xmin > -t && b.xmax - a.xmin > -t && a.ymax - b.ymin > -t && b.ymax - a.ymin > -t &&
           a.zmax - b.zmin > -t && b.zmax - a.zmin > -t;
}

BoundingBox gmMergeBoxes(BoundingBox a, BoundingBox b) {
    return {a.xmin < b.xmin ? a.xmin : b.xmin, a.xmax > b.xmax ? a.xmax : b.xmax,
            a.ymin < b.ymin ? a.ymin : b.ymin, a.ymax > b.ymax ? a.ymax : b.ymax,
            a.zmin < b.zmin ? a.zmin : b.zmin, a.zmax > b.zmax ? a.zmax : b.zmax};
}

void gmExtendBox(std::uint8_t* firstPoint, double x, double y, double z, BoundingBox* box) {
    if (*firstPoint) {
        *box = {x, x, y, y, z, z};
        *firstPoint = 0;
        return;
    }
    if (x < box->xmin)
        box->xmin = x;
    else if (x > box->xmax)
        box->xmax = x;
    if (y < box->ymin)
        box->ymin = y;
    else if (y > box->ymax)
        box->ymax = y;
    if (z < box->zmin)
        box->zmin = z;
    else if (z > box->zmax)
        box->zmax = z;
}

bool gmPointInBox2D(double x, double y, BoundingBox box) {
    const double t = gmTolerance;
    return x - box.xmax < t && box.xmin - x < t && y - box.ymax < t && box.ymin - y < t;
}

bool gmPointInBox3D(double x, double y, double z, BoundingBox box) {
    return gmPointInBox2D(x, y, box) && z - box.zmax < gmTolerance && box.zmin - z < gmTolerance;
}

BoundingBox gmGetVertexArrayBox(const TriList* list) { return gmiTriListBox(list, false); }

BoundingBox gmGetVertexArrayViewBox(const TriList* list) { return gmiTriListBox(list, true); }

BoundingBox gmGet3DMeshViewBox(const NodeList* nodes) {
    gmiBoxBuilder builder(true);
    for (const MeshNode* node = nodes->first; node; node = node->next) builder.add(node->x, node->y, node->z);
    return builder.box();
}

BoundingBox gmGet3DGridViewBox() {
    gmiBoxBuilder builder(true);
    if (!gd3DGrid.nodes) return builder.box();  // no 3D grid
    const long long count = static_cast<long long>(gd3DGrid.countX + 1) * (gd3DGrid.countY + 1) * (gd3DGrid.countZ + 1);
    for (long long id = 1; id <= count; ++id) {
        double p[3];
        gdGet3DGridNodeXYZ(p, static_cast<int>(id));
        builder.add(p[0], p[1], p[2]);
    }
    return builder.box();
}

BoundingBox gmGet3DGridCellViewBox(const GridCell* cell) {
    gmiBoxBuilder builder(true);
    int ids[8];
    gdGet3DGridCellNodeIds(cell->id, ids);
    for (int id : ids) {
        double p[3];
        gdGet3DGridNodeXYZ(p, id);
        builder.add(p[0], p[1], p[2]);
    }
    return builder.box();
}

BoundingBox gmGetElementViewBox(const Element* element) {
    gmiBoxBuilder builder(true);
    for (int i = 0; i < element->nodeCount; ++i) {
        const MeshNode* node = element->nodes[i];
        builder.add(node->x, node->y, node->z);
    }
    return builder.box();
}
