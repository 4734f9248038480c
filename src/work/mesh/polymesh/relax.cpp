// Relaxation of the 2D mesh's interior nodes and the area-weighted smoothing.
#include "work/mesh/polymesh/relax.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "foundation/geom2d.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "work/mesh/polymesh/polymesh.h"
#include "work/mesh/triangulate/mesh_triangulate.h"

RelaxSettings mdRelaxSettings;
std::uint8_t mdBorderComputed = 0;

namespace {

// The 2D mesh's plane tolerance, which the smoothing's validity test takes
// ten times over as an area.
constexpr double kMeshTolerance = 0.001;
// Sweeps of the local swaps end long before this; it only bounds a mesh
// whose edges keep asking for a swap.
constexpr int kMaxSweeps = 1000;

int mdiSubTriangleCount(const Element* e) { return e->nodeCount == 3 ? 1 : e->nodeCount; }

// The signed area of a plain triangle in the very terms and order of
// elComputeSubTriangleArea, without its calls: the relaxation asks for it
// per element per node per pass.
double mdiTriangleArea(const Element* e) {
    const MeshNode* a = e->nodes[0];
    const MeshNode* b = e->nodes[1];
    const MeshNode* c = e->nodes[2];
    return (a->x * b->y - b->x * a->y + b->x * c->y - c->x * b->y + c->x * a->y - a->x * c->y) / 2.0;
}
double mdiSubTriangleArea(const Element* e, int i) {
    return e->nodeCount == 3 ? mdiTriangleArea(e) : elComputeSubTriangleArea(e, i);
}
// As elComputeElementArea sums it.
double mdiElementArea(Element* e) { return e->nodeCount == 3 ? 0.0 + mdiTriangleArea(e) : elComputeElementArea(e); }

// Every sub-triangle of the node's elements at least this large.
bool mdiAreasAtLeast(const MeshNode* node, double smallest) {
    for (const ElementLink* l = node->elementLinks; l; l = l->next) {
        const Element* e = l->element;
        for (int i = 0; i < mdiSubTriangleCount(e); ++i)
            if (!(mdiSubTriangleArea(e, i) >= smallest)) return false;
    }
    return true;
}

// A node being moved: where it was, the midside nodes of its edges (which
// return to the midpoints after each step) and its elements' centroids.
class NodeMove {
public:
    explicit NodeMove(MeshNode* node) : node_(node), old_{node->x, node->y, node->z} {
        for (const ElementLink* l = node->elementLinks; l; l = l->next)
            if (l->element->nodeCount == 6 || l->element->nodeCount == 8) quadratic_ = true;
        if (quadratic_) meGetNodeNeighbors(node, &neighbors_);
    }
    ~NodeMove() { meFreeNeighborList(&neighbors_); }
    NodeMove(const NodeMove&) = delete;
    NodeMove& operator=(const NodeMove&) = delete;

    const Mpoint3& old() const { return old_; }
    void place(double x, double y, double z) {
        node_->x = x;
        node_->y = y;
        node_->z = z;
        if (quadratic_) mePlaceMidsideNodes(node_, neighbors_);
        meUpdateNodeElementCentroids(node_);
    }
    void restore() { place(old_.x, old_.y, old_.z); }
    double distance2FromOld() const {
        const double dx = node_->x - old_.x, dy = node_->y - old_.y;
        return dx * dx + dy * dy;
    }

private:
    MeshNode* node_;
    Mpoint3 old_;
    bool quadratic_ = false;
    NodeNeighbor* neighbors_ = nullptr;
};

// The element across the edge from corner `slot`: the first element round
// the edge's far end that runs that end, then the near one, which is what
// elGetEdgeNeighbor answers. Plain triangles, nearly every element the
// relaxation meets, are read here without its calls.
Element* mdiNeighborAcross(const Element* e, int slot) {
    if (e->nodeCount != 3) return elGetEdgeNeighbor(e, slot);
    const MeshNode* a = e->nodes[slot];
    const MeshNode* b = e->nodes[slot == 2 ? 0 : slot + 1];
    for (const ElementLink* l = b->elementLinks; l; l = l->next) {
        Element* f = l->element;
        if (f->nodeCount != 3) {
            const int at = elGetNodeIndex(f, b);
            if (at < f->nodeCount && f->nodes[(at + 1) % f->nodeCount] == a) return f;
            continue;
        }
        MeshNode* const* n = f->nodes;
        const int at = n[0] == b ? 0 : n[1] == b ? 1 : n[2] == b ? 2 : 3;
        if (at < 3 && n[at == 2 ? 0 : at + 1] == a) return f;
    }
    return nullptr;
}

// One node of one pass; true when its z changed.
bool mdiRelaxNode(MeshNode* node, int interpolate, int display) {
    Mpoint3 p{};
    if (!mdiRelocatePoint(node, &p)) return false;
    p.z = node->z;
    if (interpolate && !mdiLocateAndInterpolateZ(node, &p)) return false;
    NodeMove move(node);
    if (display) myiDrawNode(node, true);
    move.place(p.x, p.y, p.z);
    const double smallest = 10.0 * gmTolerance;
    bool halved = false;
    while (!mdiAreasAtLeast(node, smallest) && move.distance2FromOld() > gmTolerance) {
        move.place((node->x + move.old().x) / 2.0, (node->y + move.old().y) / 2.0, node->z);
        halved = true;
    }
    if (!mdiAreasAtLeast(node, smallest)) {
        // Even a step too short to tell from the old place turns an element
        // over: the node stays where it was.
        move.restore();
    } else if (halved && interpolate) {
        // The surface's z where the node ended, read from the mesh as it
        // was before the move.
        Mpoint3 q{node->x, node->y, move.old().z};
        move.restore();
        if (mdiLocateAndInterpolateZ(node, &q)) move.place(q.x, q.y, q.z);
    }
    const bool zChanged = node->z != move.old().z;
    mdiUpdateLocalTriangleTopology(node, display);
    if (display) myiDrawNode(node, false);
    return zChanged;
}

}  // namespace

int mdiMarkMovableNodes(bool selectedOnly, bool preserveMaterial) {
    for (Element* e = me2DMesh.elements.first; e; e = e->next) e->mark = !selectedOnly || e->selected ? 1 : 0;
    int movable = 0;
    for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
        bool ok = !mesh2DOptions.lockNodes && !n->midside && n->elementLinks && !meIsBoundaryNode(n);
        const Material* material = n->elementLinks ? n->elementLinks->element->material : nullptr;
        for (const ElementLink* l = n->elementLinks; l && ok; l = l->next) {
            if (!l->element->mark) ok = false;
            if (preserveMaterial && l->element->material != material) ok = false;
        }
        n->relax = ok ? 1 : 0;
        if (ok) ++movable;
    }
    return movable;
}

bool mdiRelaxCoordinatesFinite() {
    for (const Element* e = me2DMesh.elements.first; e; e = e->next) {
        if (!e->mark) continue;
        for (int i = 0; i < e->nodeCount; ++i) {
            const MeshNode* n = e->nodes[i];
            if (std::isfinite(n->x) && std::isfinite(n->y) && std::isfinite(n->z)) continue;
            const std::string text =
                gnFormatText("Node %d has a coordinate that is not a number.  The mesh was not relaxed.", n->id);
            gnMessage(mkStop, text.c_str());
            return false;
        }
    }
    return true;
}

void mdiRelaxNodes(int interpolate, int display, bool progress) {
    mdBorderComputed = 0;
    NodeList* nodes = &me2DMesh.nodes;
    const int passes = mdRelaxSettings.iterations;
    long total = 0;
    for (const MeshNode* n = nodes->first; n; n = n->next)
        if (n->relax) ++total;
    total *= passes > 0 ? passes : 0;
    const bool bar = progress && total > 0;
    if (bar) gnProgress(0.0, "Relaxing...", 0);
    long done = 0;
    int shownPercent = 0;
    bool stopped = false, zChanged = false;
    for (int pass = 0; pass < passes && !stopped; ++pass) {
        MeshNode* next = nullptr;
        for (MeshNode* node = nodes->first; node && !stopped; node = next) {
            next = node->next;
            if (!node->relax) continue;
            if (mdiRelaxNode(node, interpolate, display)) zChanged = true;
            ++done;
            const int percent = static_cast<int>(100.0 * static_cast<double>(done) / static_cast<double>(total));
            if (bar && percent > shownPercent) {
                shownPercent = percent;
                if (!gnProgress(static_cast<double>(done) / static_cast<double>(total), "Relaxing...", 1)) stopped = true;
            }
        }
    }
    if (bar && !stopped) gnProgress(1.0, "Relaxing...", 2);
    elComputeAllCentroids(&me2DMesh.elements);
    if (zChanged) {
        nodes->elevationStale = 1;
        fnDataSetsChanged = 1;
    }
}

bool mdiRelocatePoint(MeshNode* node, Mpoint3* position) {
    double sw = 0.0, sx = 0.0, sy = 0.0;
    for (const ElementLink* l = node->elementLinks; l; l = l->next) {
        Element* e = l->element;
        const double area = mdiElementArea(e);
        const double size = mdiGetElementSizeWeight(e->centroidX, e->centroidY);
        const double w = area / (mdiSubTriangleCount(e) * size);
        sw += w;
        sx += w * e->centroidX;
        sy += w * e->centroidY;
    }
    if (!(sw > 0.0) || !std::isfinite(sw)) return false;
    const double x = sx / sw, y = sy / sw;
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    position->x = x;
    position->y = y;
    return true;
}

double mdiGetElementSizeWeight(double x, double y) {
    if (!mdBorderComputed) {
        mdBorderComputed = 1;
        myGetPolygonFromBorder();
    }
    return myiGetTargetSize(x, y);
}

bool mdiLocateAndInterpolateZ(MeshNode* node, Mpoint3* position) {
    for (const ElementLink* l = node->elementLinks; l; l = l->next) {
        SubTriangle s{l->element, 0};
        if (!myiWalkToPoint(&me2DMesh.elements, &s, position->x, position->y)) continue;
        position->z = myiEvaluateZInSubTriangle(s, position->x, position->y);
        return true;
    }
    return false;
}

void mdiUpdateLocalTriangleTopology(MeshNode* node, int display) {
    std::vector<Element*> elements;
    for (const ElementLink* l = node->elementLinks; l; l = l->next) elements.push_back(l->element);
    for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
        bool swappedAny = false;
        for (Element* e : elements) {
            const int corners = elGetCornerCount(e);
            int slot = 0;
            for (int k = 0; k < corners; ++k, slot = elNextCornerIndex(e, slot)) {
                int swapped = 0;
                mdiSwapEdgeIfNeeded(e, mdiNeighborAcross(e, slot), &swapped, display);
                if (swapped) swappedAny = true;
            }
        }
        if (!swappedAny) return;
    }
}

void mdiSmoothNodesByArea(int iterations, int interpolate) {
    const double smallest = 10.0 * kMeshTolerance;
    for (int pass = 0; pass < iterations; ++pass) {
        for (MeshNode* node = me2DMesh.nodes.first; node; node = node->next) {
            if (!node->relax) continue;
            double sa = 0.0, sx = 0.0, sy = 0.0;
            for (const ElementLink* l = node->elementLinks; l; l = l->next) {
                Element* e = l->element;
                const double a = mdiElementArea(e);
                sa += a;
                sx += a * e->centroidX;
                sy += a * e->centroidY;
            }
            if (!(sa > 0.0) || !std::isfinite(sa)) continue;
            Mpoint3 p{sx / sa, sy / sa, node->z};
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
            if (interpolate && !mdiLocateAndInterpolateZ(node, &p)) continue;
            NodeMove move(node);
            move.place(p.x, p.y, p.z);
            if (!mdiAreasAtLeast(node, smallest)) move.restore();
        }
    }
    elComputeAllCentroids(&me2DMesh.elements);
}
