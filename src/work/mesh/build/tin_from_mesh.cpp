// The TIN through the 2D mesh: its corner nodes and split elements, with
// elevations from data points by natural neighbour interpolation.
#include "work/mesh/build/tin_from_mesh.h"

#include <new>
#include <utility>

#include "data/common/module_codes.h"
#include "data/interp/frame/interp_options.h"
#include "data/mesh/mesh.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "data/tin/triangulate.h"
#include "data/tin/vertex_geometry.h"
#include "foundation/messages.h"
#include "work/interp/frame/interpolate.h"
#include "work/interp/natnb/natnb.h"

namespace {

// Corner slots (from 0) of the triangles of an element of n nodes; -1 ends.
const int* bmiTriangleSlots(int n) {
    // Slots are listed three per triangle. In 6 and 8 node elements the corners sit at the even
    // slots with midside nodes between, so an 8 node element gives 0, 2, 4 and 0, 4, 6, which
    // share the diagonal from slot 0 to slot 4.
    static const int three[] = {0, 1, 2, -1};
    static const int six[] = {0, 2, 4, -1};
    static const int four[] = {0, 1, 2, 0, 2, 3, -1};
    static const int eight[] = {0, 2, 4, 0, 4, 6, -1};
    switch (n) {
        case 3: return three;
        case 6: return six;
        case 4: return four;
        case 8: return eight;
        default: return nullptr;
    }
}

// The settings a run changes, put back however it ends.
struct BmiSettingsScope {
    // The initialisers take the snapshot, so the object must be constructed before any of the
    // three settings is changed.
    std::int32_t method = inOptions2D.method;
    std::int32_t nodalFunction = nbOptions.nodalFunction;
    std::int32_t triangulation = tinOptions.triangulationMethod;
    ~BmiSettingsScope() {
        inOptions2D.method = method;
        nbOptions.nodalFunction = nodalFunction;
        tinOptions.triangulationMethod = triangulation;
    }
};

}  // namespace

// Builds vertices first, then triangles through an id lookup, then the links from vertices back to
// triangles. New vertices join those already in the list, while the old triangles are dropped. A
// false return leaves whatever was made so far in the TIN.
bool bmiFillTinFromMesh(Tin* tin, const Mesh& mesh) {
    std::vector<TinVertex*> lookup;
    try {
        // Indexed directly by node id, so a maxId of 7 needs 8 slots. The loop below widens the
        // table for a node whose id lies above maxId.
        lookup.assign(static_cast<std::size_t>(std::max(mesh.nodes.maxId, 0)) + 1, nullptr);
        for (const MeshNode* n = mesh.nodes.first; n; n = n->next)
            if (n->id >= static_cast<int>(lookup.size())) lookup.resize(static_cast<std::size_t>(n->id) + 1, nullptr);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("bmMakeTinFrom2DMesh");
        return false;
    }
    for (const MeshNode* n = mesh.nodes.first; n; n = n->next) {
        // A skipped node keeps a null slot, so an element that uses it as a corner makes the fill
        // fail further down.
        if (n->midside || n->id < 0) continue;
        TinVertex* v = nullptr;
        vrNewVertex(&tin->vertices, &v);
        if (!v) return false;
        v->x = n->x;
        v->y = n->y;
        v->z = n->z;
        // Unlocked vertices are the ones bmiInterpolateTinFromPoints overwrites; until then they
        // carry the mesh node's z.
        v->locked = 0;
        lookup[static_cast<std::size_t>(n->id)] = v;
    }
    trFreeTriangleList(&tin->triangles);
    trInitTriangleList(&tin->triangles);
    auto vertexOf = [&](const MeshNode* n) -> TinVertex* {
        if (!n || n->id < 0 || n->id >= static_cast<int>(lookup.size())) return nullptr;
        return lookup[static_cast<std::size_t>(n->id)];
    };
    for (const Element* e = mesh.elements.first; e; e = e->next) {
        const int* slots = bmiTriangleSlots(e->nodeCount);
        if (!slots || !e->nodes) return false;
        // One pass per triangle until the -1: a 4 node element makes two, from slots 0, 1, 2 and
        // then 0, 2, 3.
        for (; *slots >= 0; slots += 3) {
            TinVertex* corners[3] = {vertexOf(e->nodes[slots[0]]), vertexOf(e->nodes[slots[1]]),
                                     vertexOf(e->nodes[slots[2]])};
            if (!corners[0] || !corners[1] || !corners[2]) return false;
            TinTriangle* t = nullptr;
            trNewTriangle(&tin->triangles, &t);
            if (!t) return false;
            for (int k = 0; k < 3; ++k) t->corners[k] = corners[k];
        }
    }
    // One mesh has one orientation: the newest triangle tells it.
    if (tin->triangles.first && gmComputeTriangleArea2D(tin->triangles.first) < 0.0)
        for (TinTriangle* t = tin->triangles.first; t; t = t->next) std::swap(t->corners[1], t->corners[2]);
    // Runs after the orientation swap because each link is given the corner index k, and swapping
    // corners 1 and 2 later would leave those indices wrong.
    for (TinTriangle* t = tin->triangles.first; t; t = t->next)
        for (int k = 0; k < 3; ++k) vrAddTriangleToVertex(t->corners[k], t, k);
    tin->vertices.elevationStale = 1;
    tniRaiseDataSetsChanged();
    return true;
}

bool bmiInterpolateTinFromPoints(Tin* tin, const std::vector<Mpoint3>& points) {
    BmiSettingsScope settings;
    VertexList data{};
    TriangleList triangles{};
    vrInitVertexListWithElevation(&data);
    trInitTriangleList(&triangles);
    // Serves the exits after triangulation. The exit inside the point loop frees only the
    // vertices, since no triangles have been made and no interpolation started by then.
    auto release = [&] {
        inEndInterpolate2D(&triangles, &data);
        inFreeInterpolate2D();
        vrFreeVertexList(&data);
    };
    for (const Mpoint3& p : points) {
        TinVertex* v = nullptr;
        vrNewVertex(&data, &v);
        if (!v) {
            vrFreeVertexList(&data);
            return false;
        }
        v->x = p.x;
        v->y = p.y;
        // The point's elevation travels in value, as the quantity to interpolate, and z stays flat
        // at 0.
        v->z = 0.0;
        v->value = static_cast<float>(p.z);
        v->locked = 1;
    }
    // These options are globals that the calls below are not passed, so each is set before the
    // work starts; the scope object restores them on return.
    tinOptions.triangulationMethod = 0;
    tnTriangulate(&data, &triangles);
    inOptions2D.method = 3;
    nbOptions.nodalFunction = 0;
    if (!inInitializeInterpolate2D()) {
        release();
        return false;
    }
    if (!inPrepareInterpolate2D(&data, &triangles, MODULE_2DMESH)) {
        release();
        return false;
    }
    // Locked vertices keep their z. The queries read both local lists, so release has to wait
    // until the loop is done.
    for (TinVertex* v = tin->vertices.first; v; v = v->next)
        if (!v->locked) v->z = nbNaturalNeighbor2D(v->x, v->y, &data, &triangles);
    release();
    return true;
}
