// The 2D mesh extruded into layers of wedges and hexahedra between a top
// and a bottom surface, added to the 3D mesh.
#include <algorithm>
#include <cmath>
#include <utility>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/geology/boreholes/borehole.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_locate.h"
#include "data/tin/tin.h"
#include "data/tin/tinlocate.h"
#include "foundation/hash.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "work/interp/frame/interpolate.h"
#include "work/interp/natnb/natnb.h"
#include "data/interp/frame/interp_options.h"
#include "work/mesh/build/mesh_build.h"

namespace {

constexpr const char* kLayerTitle = "Building 3D mesh layer ...";
constexpr const char* kPinchOut = "The selected area cannot be meshed, a pinch out zone has been detected.";

// Returns 0 for an empty 2D mesh. The result sizes the per-layer tables, which are indexed
// directly by node id, so it has to be the highest id and not the number of nodes: ids 1, 2 and 7
// give 7.
int bmiLargest2DNodeId() {
    int largest = 0;
    for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) largest = std::max(largest, n->id);
    return largest;
}

// Every node of a run is made here, so that it stands both in the 3D mesh's list and in `made`.
// The second entry is what lets bmiRemoveRun find it again when a later step fails.
MeshNode* bmiNew3DNode(double x, double y, double z, std::vector<MeshNode*>* made) {
    MeshNode* n = nullptr;
    noNewNode(&me3DMesh.nodes, &n);
    if (!n) return nullptr;
    n->x = x;
    n->y = y;
    n->z = z;
    try {
        made->push_back(n);
    } catch (const std::bad_alloc&) {
        // The node is already in the mesh's list by now. Without an entry in `made` no rollback
        // would reach it, so it is taken out on the spot.
        noDeleteNode(&me3DMesh.nodes, &n);
        gnOutOfMemory("bmiGenerate3DMesh");
        return nullptr;
    }
    return n;
}

// Takes away the run's elements and then its nodes: what the 3D mesh held
// before the run stays as it was.
void bmiRemoveRun(std::vector<Element*>* elements, std::vector<MeshNode*>* nodes) {
    // Elements go before nodes because unlinking an element works through the nodes it refers to,
    // which must still exist. The loop variables are copies, so both vectors keep stale pointers
    // until they are cleared.
    for (Element* e : *elements) {
        noUnlinkElementFromNodes(e);
        elFreeElement(&me3DMesh.elements, &e);
    }
    elements->clear();
    for (MeshNode* n : *nodes) noDeleteNode(&me3DMesh.nodes, &n);
    nodes->clear();
    // The highest ids are worked out again only after both lists have shrunk, so the numbers of
    // the removed items don't linger as the maximum.
    elUpdateMaxElementId(&me3DMesh.elements);
    noUpdateMaxNodeId(&me3DMesh.nodes);
    mdiMeshListsChanged(&me3DMesh.nodes);
    // The new nodes took the mesh's data sets with them: the nodes it keeps
    // get their elevation data set back.
    if (me3DMesh.nodes.first && !me3DMesh.nodes.scalarDataSets.first)
        noBuildNodeElevationFunction(&me3DMesh.nodes, 9);
}

// z of a surface at (x, y): natural neighbour (mode 0) or the plane of the
// TIN triangle holding the point (mode 1), the search starting from the
// triangle found last. False when the point lies outside the TIN.
struct SurfaceSampler {
    VertexList* vertices;
    TriangleList* triangles;
    int mode;
    // Carried from one call to the next as the starting triangle. Points that follow each other
    // closely in the plane therefore need only a short walk.
    TinTriangle* last = nullptr;

    bool at(double x, double y, double* z) {
        // This branch needs a NaturalNeighborScope alive over the same vertices and triangles. It
        // never reports a point as outside; only the triangle branch can return false.
        if (mode == 0) {
            *z = nbNaturalNeighbor2D(x, y, vertices, triangles);
            return true;
        }
        std::uint8_t failed = 0;
        gmLocateTriangle2D(triangles, &last, x, y, &failed);
        if (failed || !last) {
            // A failed search may leave no usable triangle behind, so the next search starts
            // afresh instead of from there.
            last = nullptr;
            return false;
        }
        *z = inComputeTriangleElevation(last, x, y);
        return true;
    }
};

// The natural neighbour set-up over a surface for the length of one call,
// with the interpolation settings it needs put back afterwards.
class NaturalNeighborScope {
public:
    NaturalNeighborScope(VertexList* vertices, TriangleList* triangles)
        : vertices_(vertices), triangles_(triangles), method_(inOptions2D.method),
          nodalFunction_(nbOptions.nodalFunction) {
        // The settings are global. The initialiser list has already copied the old values, so
        // these writes must stay in the body, after it.
        inOptions2D.method = 3;
        nbOptions.nodalFunction = 0;
        // The preparation runs only if the initialisation succeeded. The caller has to check
        // ready() before it samples anything.
        ready_ = inInitializeInterpolate2D() && inPrepareInterpolate2D(vertices, triangles, 6);
    }
    ~NaturalNeighborScope() {
        inEndInterpolate2D(triangles_, vertices_);
        inFreeInterpolate2D();
        inOptions2D.method = method_;
        nbOptions.nodalFunction = nodalFunction_;
    }
    // A copy would run the tear-down twice and put the settings back a second time, so copying is
    // ruled out.
    NaturalNeighborScope(const NaturalNeighborScope&) = delete;
    NaturalNeighborScope& operator=(const NaturalNeighborScope&) = delete;
    bool ready() const { return ready_; }

private:
    VertexList* vertices_;
    TriangleList* triangles_;
    std::int32_t method_;
    std::int32_t nodalFunction_;
    bool ready_ = false;
};

void bmiOutsideTin() { gnMessage(mkStop, "Error in bmiCreateNodesFromTin. There shouldn't be nodes outside the TIN."); }

// The corner slots of a 2D element, in its node order.
int bmiCornerSlots(const Element* e, int slots[4]) {
    switch (e->nodeCount) {
        case 3: slots[0] = 0, slots[1] = 1, slots[2] = 2; return 3;
        case 4: slots[0] = 0, slots[1] = 1, slots[2] = 2, slots[3] = 3; return 4;
        case 6: slots[0] = 0, slots[1] = 2, slots[2] = 4; return 3;
        case 8: slots[0] = 0, slots[1] = 2, slots[2] = 4, slots[3] = 6; return 4;
        default: return 0;
    }
}

// The elements of the 3D mesh as a run begins, listed by the plan cells
// their boxes cover, for the question whether a point lies in one.
class BmiElementsByPlace {
public:
    BmiElementsByPlace() {
        try {
            build();
            ready_ = true;
        } catch (const std::bad_alloc&) {
            // The exception stops here and becomes a flag, since the caller has to undo its run
            // and report the shortage itself.
            ready_ = false;
        }
    }
    bool ready() const { return ready_; }

    const Element* holding(const double point[3]) const {
        // The empty test comes first because start_ has no entries when there were no elements,
        // and cell() would then index into nothing.
        if (cells_.empty() || point[0] < x0_ || point[0] > x1_ || point[1] < y0_ || point[1] > y1_) return nullptr;
        const std::size_t at = cell(point[0], point[1]);
        for (std::size_t i = start_[at]; i < start_[at + 1]; ++i) {
            const Element* e = cells_[i];
            // A cell only narrows the choice: boxes overlap in plan and elements lie above each
            // other, so each candidate gets the exact test in three dimensions.
            if (elIsPointIn3DElement(point, e)) return e;
        }
        return nullptr;
    }

private:
    void build() {
        int count = 0;
        bool any = false;
        for (const Element* e = me3DMesh.elements.first; e; e = e->next, ++count)
            for (int k = 0; k < e->nodeCount; ++k) {
                const MeshNode* n = e->nodes[k];
                if (!n) continue;
                // The first node found sets all four extents, so the initial zeros never widen the
                // box of a mesh that lies far from the origin.
                if (!any) x0_ = x1_ = n->x, y0_ = y1_ = n->y, any = true;
                x0_ = std::min(x0_, n->x), x1_ = std::max(x1_, n->x);
                y0_ = std::min(y0_, n->y), y1_ = std::max(y1_, n->y);
            }
        if (!any) return;
        // The side is the root of the element count, which gives about as many cells as elements:
        // 100 elements make a grid of 10 by 10.
        side_ = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(count))));
        std::vector<std::pair<std::size_t, const Element*>> entries;
        for (const Element* e = me3DMesh.elements.first; e; e = e->next) {
            double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
            for (int k = 0; k < e->nodeCount; ++k) {
                if (!e->nodes[k]) continue;
                lo[0] = std::min(lo[0], e->nodes[k]->x), hi[0] = std::max(hi[0], e->nodes[k]->x);
                lo[1] = std::min(lo[1], e->nodes[k]->y), hi[1] = std::max(hi[1], e->nodes[k]->y);
            }
            // The box stays inverted when an element has no nodes at all, and such an element is
            // left out.
            if (lo[0] > hi[0]) continue;
            // An element is entered in every cell its box touches. A point inside the box falls in
            // one of those cells, because the same column() and row() place both, so holding()
            // needs to look at one cell only.
            const std::size_t a = column(lo[0]), b = column(hi[0]), c = row(lo[1]), d = row(hi[1]);
            for (std::size_t j = c; j <= d; ++j)
                for (std::size_t i = a; i <= b; ++i) entries.emplace_back(j * side_ + i, e);
        }
        std::sort(entries.begin(), entries.end(),
                  [](const auto& p, const auto& q) { return p.first < q.first; });
        start_.assign(static_cast<std::size_t>(side_) * side_ + 1, 0);
        // Counts are written one place further on, so that the running sum turns them into start
        // positions. With four cells and entries in cells 0, 0 and 2 the counts are 0, 2, 0, 1, 0
        // and the sums 0, 2, 2, 3, 3: cell 1 is empty and cell 2 holds entry 2.
        for (const auto& entry : entries) ++start_[entry.first + 1];
        for (std::size_t k = 1; k < start_.size(); ++k) start_[k] += start_[k - 1];
        cells_.reserve(entries.size());
        for (const auto& entry : entries) cells_.push_back(entry.second);
    }
    std::size_t column(double x) const {
        const double w = x1_ - x0_;
        // The clamp brings the far edge into the last column: with extents 0 to 50 and 10 columns,
        // x = 12 gives 2, while x = 50 gives 10 and is cut to 9. Extents without width put
        // everything in column 0, which avoids a division by zero.
        return w > 0.0 ? static_cast<std::size_t>(std::clamp((x - x0_) / w * side_, 0.0, side_ - 1.0)) : 0;
    }
    std::size_t row(double y) const {
        const double h = y1_ - y0_;
        return h > 0.0 ? static_cast<std::size_t>(std::clamp((y - y0_) / h * side_, 0.0, side_ - 1.0)) : 0;
    }
    std::size_t cell(double x, double y) const { return row(y) * static_cast<std::size_t>(side_) + column(x); }

    bool ready_ = false;
    int side_ = 1;
    double x0_ = 0.0, x1_ = 0.0, y0_ = 0.0, y1_ = 0.0;
    std::vector<std::size_t> start_;
    std::vector<const Element*> cells_;
};

}  // namespace

// The nodes of the 3D mesh a layered run joins, found by place through a
// tolerance hash over the extents of the boreholes, the 2D mesh and the 3D
// mesh; the nodes the run makes join it too, so that every layer, not only
// the surfaces, shares the nodes of a block filled before.
struct BmSharedNodes {
    // Stays null when there is nothing to join; at() then makes a new node on each call without
    // looking for an existing one.
    HashTable* table = nullptr;
    std::vector<Mpoint3> stored;
    // Runs parallel to `stored`: the slot number that find() returns indexes both.
    std::vector<MeshNode*> nodeAt;
    // Starts inverted, so the first point sets both ends, and lo still above hi means that no
    // point was seen.
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};

    BmSharedNodes() = default;
    BmSharedNodes(const BmSharedNodes&) = delete;
    BmSharedNodes& operator=(const BmSharedNodes&) = delete;
    ~BmSharedNodes() {
        if (table) utFreeHashTable(table);
    }

    // Nothing to join in a 3D mesh without elements. False when memory ran
    // out (reported).
    bool build(int layerCount) {
        if (!me3DMesh.elements.first) return true;
        auto grow = [&](double x, double y, double z) {
            const double p[3] = {x, y, z};
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], p[k]);
                hi[k] = std::max(hi[k], p[k]);
            }
        };
        for (const Borehole* b = boreholeList; b; b = b->next) {
            grow(b->topPoint.x, b->topPoint.y, b->topPoint.z);
            grow(b->bottomPoint.x, b->bottomPoint.y, b->bottomPoint.z);
        }
        // Midside nodes are passed over because the run makes no 3D nodes at them.
        for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next)
            if (!n->midside) grow(n->x, n->y, n->z);
        for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next) grow(n->x, n->y, n->z);
        if (lo[0] > hi[0]) return true;
        // Room for each node already there plus one per 2D node on each of the layerCount + 1
        // levels. With 100 nodes in the 3D mesh, 50 in the 2D mesh and 3 layers that is 100 + 4 *
        // 50 + 1 = 301.
        const int room = me3DMesh.nodes.count + (layerCount + 1) * me2DMesh.nodes.count + 1;
        table = utHashTableInitWithRoom(std::max(me2DMesh.nodes.count, 1), room);
        if (!table) return false;
        try {
            // The table may have rounded its capacity up, so the arrays follow whichever is
            // larger.
            stored.resize(static_cast<std::size_t>(std::max(room, table->capacity)));
            nodeAt.resize(stored.size(), nullptr);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("bmiGenerate3DMesh");
            return false;
        }
        int duplicates = 0;
        for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) {
            int found = 0;
            const int at = find(n->x, n->y, n->z, &found);
            if (at < 0) return false;
            // When several nodes share a place the first one keeps the slot, and new elements join
            // that one. The rest are counted and reported, but the run goes on.
            if (found)
                ++duplicates;
            else
                nodeAt[static_cast<std::size_t>(at)] = n;
        }
        if (duplicates > 0)
            gnMessage(mkStop, gnFormatText("Error in bmiCreateNodesFromTin. There should be no duplicate elements. "
                                           "(%d duplicate nodes)",
                                           duplicates)
                                  .c_str());
        return true;
    }

    // A lookup also adds: a place not yet known gets a slot, and `found` tells the two cases
    // apart. A negative result means failure. The extents passed must be the same on every call,
    // so lo and hi may not change once the first point is in.
    int find(double x, double y, double z, int* found) {
        Mpoint3* values = stored.data();
        return utFindOrAddMpoint3(table, &values, x, y, z, hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2], lo[0], lo[1],
                                  lo[2], found);
    }

    // The node at the place: the mesh's own there, else a new one (which
    // later layers find in its turn). Null when memory ran out.
    MeshNode* at(double x, double y, double z, std::vector<MeshNode*>* made) {
        if (!table) return bmiNew3DNode(x, y, z, made);
        int found = 0;
        const int slot = find(x, y, z, &found);
        if (slot < 0) return nullptr;
        // A reference, so that a new node is written back into the table's array and the next
        // layer to reach this place gets the same node.
        MeshNode*& node = nodeAt[static_cast<std::size_t>(slot)];
        if (!found || !node) node = bmiNew3DNode(x, y, z, made);
        return node;
    }
};

// Fills one level of the lookup, indexed by 2D node id, with the surface's nodes. Midside nodes
// keep a null entry. On false the nodes made so far remain in `made` for the caller to remove.
bool bmiCreateNodesFromVertexlist(VertexList* vertices, TriangleList* triangles, std::vector<MeshNode*>* lookup,
                                  int mode, BmSharedNodes* shared, std::vector<MeshNode*>* made) {
    // Lives until the function returns, so the set-up for the top surface has been torn down
    // before the one for the bottom begins.
    std::unique_ptr<NaturalNeighborScope> natural;
    if (mode == 0) {
        natural = std::make_unique<NaturalNeighborScope>(vertices, triangles);
        if (!natural->ready()) return false;
    }
    SurfaceSampler surface{vertices, triangles, mode};
    const int largest = static_cast<int>(lookup->size()) - 1;
    for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
        if (n->midside || n->id < 1 || n->id > largest) continue;
        double z = 0.0;
        if (!surface.at(n->x, n->y, &z)) {
            bmiOutsideTin();
            return false;
        }
        MeshNode* node = shared->at(n->x, n->y, z, made);
        if (!node) return false;
        (*lookup)[static_cast<std::size_t>(n->id)] = node;
    }
    return true;
}

// Needs level 0 (top) and level layerCount (bottom) filled beforehand. The nodes are spaced evenly
// down each vertical: with 4 layers, a top at 100 and a bottom at 60, layer 1 has t = 0.25 and z =
// 100 - 0.25 * 40 = 90.
bool bmiInterpolateNodeLayer(BmNodeLayers* layers, int layerCount, int layer, BmSharedNodes* shared,
                             std::vector<MeshNode*>* made) {
    const std::vector<MeshNode*>& top = (*layers)[0];
    const std::vector<MeshNode*>& bottom = (*layers)[static_cast<std::size_t>(layerCount)];
    std::vector<MeshNode*>& here = (*layers)[static_cast<std::size_t>(layer)];
    const double t = static_cast<double>(layer) / layerCount;
    for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
        if (n->midside || n->id < 1 || n->id >= static_cast<int>(top.size())) continue;
        const MeshNode* a = top[static_cast<std::size_t>(n->id)];
        const MeshNode* b = bottom[static_cast<std::size_t>(n->id)];
        if (!a || !b) continue;
        const double d = a->z - b->z;
        // Written as a negation so that a thickness that is not a number is refused along with
        // zero and negative ones.
        if (!(d > 0.0)) {
            gnMessage(mkWarning, kPinchOut);
            return false;
        }
        MeshNode* node = shared->at(n->x, n->y, a->z - t * d, made);
        if (!node) return false;
        here[static_cast<std::size_t>(n->id)] = node;
    }
    return true;
}

// Either the whole fill is added or the 3D mesh gets back the elements and nodes it had. The order
// is fixed: record what exists, make the top and bottom nodes, check their distance, interpolate
// the levels between, then build the elements.
bool bmiGenerate3DMesh(VertexList* topVertices, TriangleList* topTriangles, VertexList* bottomVertices,
                       TriangleList* bottomTriangles, int layerCount, int mode) {
    if (layerCount < 1) return false;
    const int largest = bmiLargest2DNodeId();
    BmNodeLayers layers;
    std::vector<MeshNode*> madeNodes;
    std::vector<Element*> madeElements;
    try {
        // layerCount layers have layerCount + 1 levels of nodes, level 0 being the top. Slot 0 of
        // each level stays unused, as ids below 1 are skipped.
        layers.assign(static_cast<std::size_t>(layerCount) + 1,
                      std::vector<MeshNode*>(static_cast<std::size_t>(largest) + 1, nullptr));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("bmiGenerate3DMesh");
        return false;
    }
    // Every exit after this point that is not a success has to go through here, since it removes
    // what was made and closes the progress display opened below.
    auto fail = [&] {
        bmiRemoveRun(&madeElements, &madeNodes);
        gnProgress(1.0, kLayerTitle, 2);
        return false;
    };
    gnProgress(0.0, kLayerTitle, 0);
    BmSharedNodes shared;
    if (!shared.build(layerCount)) return fail();
    // The elements there before: a fill may join them but not lie over them.
    const BmiElementsByPlace existing;
    if (!existing.ready()) {
        gnOutOfMemory("bmiGenerate3DMesh");
        return fail();
    }
    if (!bmiCreateNodesFromVertexlist(topVertices, topTriangles, &layers[0], mode, &shared, &madeNodes)) return fail();
    if (!bmiCreateNodesFromVertexlist(bottomVertices, bottomTriangles, &layers[static_cast<std::size_t>(layerCount)],
                                      mode, &shared, &madeNodes))
        return fail();
    // Surfaces that cross would turn elements inside out: touching is
    // allowed only where one layer joins them directly.
    for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
        if (n->midside || n->id < 1 || n->id > largest) continue;
        const MeshNode* a = layers[0][static_cast<std::size_t>(n->id)];
        const MeshNode* b = layers[static_cast<std::size_t>(layerCount)][static_cast<std::size_t>(n->id)];
        if (!a || !b) continue;
        const double d = a->z - b->z;
        // With both surfaces at z = 10 the distance is 0, which passes for one layer but fails for
        // two, because the level between would fall on the same place.
        if (d < 0.0 || (layerCount > 1 && !(d > 0.0))) {
            gnMessage(mkWarning, kPinchOut);
            return fail();
        }
    }
    for (int p = 1; p < layerCount; ++p)
        if (!bmiInterpolateNodeLayer(&layers, layerCount, p, &shared, &madeNodes)) return fail();

    try {
        // At most one element per 2D element and layer is recorded, so with the room set aside
        // here the push_back below has no need to allocate in the middle of building.
        madeElements.reserve(static_cast<std::size_t>(me2DMesh.elements.count) * layerCount);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("bmiGenerate3DMesh");
        return fail();
    }
    for (int p = 1; p <= layerCount; ++p) {
        gnProgress(static_cast<double>(p - 1) / layerCount, kLayerTitle, 1);
        const std::vector<MeshNode*>& lower = layers[static_cast<std::size_t>(p)];
        const std::vector<MeshNode*>& upper = layers[static_cast<std::size_t>(p - 1)];
        for (const Element* e2 = me2DMesh.elements.first; e2; e2 = e2->next) {
            int slots[4];
            const int corners = bmiCornerSlots(e2, slots);
            if (corners == 0) continue;
            // Lower corners come first and upper ones after, in the same order round the element:
            // a triangle fills slots 0 to 2 and 3 to 5 of a wedge, a quadrilateral 0 to 3 and 4 to
            // 7 of a hexahedron.
            MeshNode* column[8];
            bool complete = true;
            for (int k = 0; k < corners; ++k) {
                const MeshNode* n2 = e2->nodes[slots[k]];
                if (!n2 || n2->id < 1 || n2->id > largest) {
                    complete = false;
                    break;
                }
                column[k] = lower[static_cast<std::size_t>(n2->id)];
                column[corners + k] = upper[static_cast<std::size_t>(n2->id)];
                if (!column[k] || !column[corners + k]) complete = false;
            }
            // An element with a corner that has no node on either level is left out without a
            // message, and the run carries on.
            if (!complete) continue;
            // The mean of the corners stands for the element in the overlap test. It lies away
            // from the faces, so sharing a face with an existing element doesn't count as lying
            // over it.
            double centre[3] = {0.0, 0.0, 0.0};
            for (int k = 0; k < 2 * corners; ++k) {
                centre[0] += column[k]->x / (2 * corners);
                centre[1] += column[k]->y / (2 * corners);
                centre[2] += column[k]->z / (2 * corners);
            }
            if (const Element* under = existing.holding(centre)) {
                gnMessage(mkStop, gnFormatText("The fill would lie over element %d of the 3D mesh: a fill may join "
                                               "the elements there, not overlap them.  Nothing was added.",
                                               under->id)
                                      .c_str());
                return fail();
            }
            Element* e = nullptr;
            elNewElement(&me3DMesh.elements, &e, mlCurrentMaterial, 2 * corners);
            if (!e) return fail();
            // Recorded before anything else is done with it, so that a failure on a later element
            // removes this one too.
            madeElements.push_back(e);
            // The node slots must be filled before the next two calls, which both work from them.
            for (int k = 0; k < 2 * corners; ++k) e->nodes[k] = column[k];
            noLinkElementToNodes(e);
            elComputeCentroid(e);
        }
    }
    noUpdateMaxNodeId(&me3DMesh.nodes);
    elUpdateMaxElementId(&me3DMesh.elements);
    mdiMeshListsChanged(&me3DMesh.nodes);
    gnProgress(1.0, kLayerTitle, 2);
    return true;
}
