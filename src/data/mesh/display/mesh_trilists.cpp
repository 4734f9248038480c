// Triangle lists of the meshes: the 3D boundary faces per material zone
// (display and ray tracer forms), the 3D shell of feature edges, and the 2D
// material zone lists. Every builder counts first and allocates each array
// once at its final size; node ids map to vertex indices through an array
// sized to the largest node id plus one.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "data/datasets/material.h"
#include "foundation/geom3d.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/mesh/mesh_internal.h"
#include "data/mesh/mesh_options.h"
#include "foundation/trilist.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

// Turns the global 2D and 3D meshes into indexed triangle lists and keeps the flags that tell
// whether those lists still match the meshes. The 3D boundary builders put a bit mask of chosen
// faces on the elements and a flag on the nodes of those faces, then share bdiFillZoneLists, which
// makes vertices and triangles per zone from them. The shell builders need the boundary faces of
// the 3D mesh to exist already, and run a counting and an emitting pass linked by the visited
// flags of the faces. The mark fields of nodes and elements are scratch space for both the ray
// tracer and the 2D builder, so these builds must not be nested or run at the same time.
std::uint8_t bd2DMeshListsValid = 0;
void (*bd2DMeshDrapeHook)(MaterialZone* zones) = nullptr;
std::uint8_t bd3DMeshBoundaryValid = 0;
std::uint8_t bd3DMeshShellValid = 0;

// The owner is found by comparing addresses with the node and element lists inside the two global
// meshes. A copy of a list, or a pointer to a single node, matches neither and clears nothing.
void mdiMeshListsChanged(const void* list) {
    const bool is2D = list == &me2DMesh.nodes || list == &me2DMesh.elements;
    const bool is3D = list == &me3DMesh.nodes || list == &me3DMesh.elements;
    if (!list || is2D) bd2DMeshListsValid = 0;
    if (!list || is3D) {
        bd3DMeshBoundaryValid = 0;
        bd3DMeshShellValid = 0;
        // The edge list depends on the same 3D data, so it goes stale together with the boundary
        // and the shell.
        mdEdgeListStale = 1;
    }
}

namespace {

constexpr const char* kUpdating = "Updating Mesh Display...";
constexpr const char* kUpdatingLate = "Updating Mesh Display ...";
constexpr int kProgressAbove = 1000;

// A request for zero items still allocates one, because malloc(0) may return null and the callers
// read null as out of memory. The memory is not initialised, so the list counts must cover only
// entries already written.
template <class T>
T* bdiAlloc(std::size_t n) {
    return static_cast<T*>(std::malloc(sizeof(T) * (n ? n : 1)));
}

// The node-id-to-vertex map, every entry -1; false when memory ran out.
bool bdiMakeMap(std::vector<int>* map, std::size_t size) {
    // The exception is turned into a result so that callers can test the map in the same condition
    // as their malloc results.
    try {
        map->assign(size, -1);
    } catch (...) {
        return false;
    }
    return true;
}

// Judges by node count alone. Counts 4, 6 and 8 also pass bdiTakes2D, so the answer has meaning
// only for elements of the 3D mesh.
bool bdiIs3DKind(const Element* e) {
    return e->nodes && (e->nodeCount == 4 || e->nodeCount == 5 || e->nodeCount == 6 || e->nodeCount == 8);
}

Mpoint3 bdiPoint(const MeshNode* n) { return Mpoint3{n->x, n->y, n->z}; }

struct BdiProgress {
    bool shown = false;
    double last = 0.0;
    void start(int elements) {
        shown = elements > kProgressAbove;
        if (shown) gnProgress(0.0, kUpdating, 0);
    }
    void at(double fraction, const char* title = kUpdating) {
        if (!shown || fraction - last <= 0.01) return;
        last = fraction;
        gnProgress(fraction, title, 1);
    }
    void end() {
        if (shown) gnProgress(1.0, kUpdating, 2);
    }
};

// All three corners and the face share one normal index, which gives flat shading when each
// triangle has its own normal. The kind tells where the triangle came from: 0 is a whole
// triangular face, 1 half of a quad, 2 a slice of a fan round an element centre, and 4 a shell
// edge.
void bdiSetTriangle(TriListTriangle* t, int a, int b, int c, int kind, int normal) {
    t->vertex[0] = a;
    t->vertex[1] = b;
    t->vertex[2] = c;
    t->vnormal[0] = t->vnormal[1] = t->vnormal[2] = normal;
    t->fnormal = normal;
    t->neighbor[0] = t->neighbor[1] = t->neighbor[2] = 0;
    t->kind = kind;
    t->backface = 0;
}

// Whether some element of the node has the material.
bool bdiNodeHasMaterial(const MeshNode* n, const Material* m) {
    for (const ElementLink* l = n->elementLinks; l; l = l->next)
        if (l->element && l->element->material == m) return true;
    return false;
}

MaterialZone* bdiZoneOf(MaterialZone* zones, const Material* m) {
    for (MaterialZone* z = zones; z; z = z->next)
        if (z->material == m) return z;
    return nullptr;
}

// A material without a zone counts as visible. In bdiFaceMask such a neighbour therefore hides the
// face it covers, although it gets no list itself.
bool bdiZoneVisible(MaterialZone* zones, const Material* m) {
    const MaterialZone* z = bdiZoneOf(zones, m);
    return !z || z->visible;
}

// Per zone: the counts, then the arrays being filled.
struct ZoneWork {
    MaterialZone* zone;
    int ntris = 0;
    int nverts = 0;
    bool allocated = false;
};

// Which faces of the element join the list; the display form takes outer
// faces of the visible region, the ray tracer form also each interface
// between two materials once (from the side facing the viewer).
std::uint8_t bdiFaceMask(const Element* e, Element* const* across, int faces, MaterialZone* zones, bool raytracer) {
    // Bit f stands for face f, so an element whose faces 0 and 2 are taken gets 1 + 4 = 5. Eight
    // bits are enough, as the callers provide room for six neighbours.
    std::uint8_t mask = 0;
    for (int f = 0; f < faces; ++f) {
        const Element* nb = across[f];
        bool take;
        if (!raytracer) {
            take = !nb || !nb->visible || !bdiZoneVisible(zones, nb->material);
        } else {
            // Two elements of different materials both see their common face. The upward test lets
            // one side claim it, so that the tracer does not meet two coinciding surfaces.
            take = !nb || !nb->visible ||
                   (nb->material != e->material && bdElementFaceIsUpward(e, f));
        }
        if (take) mask = static_cast<std::uint8_t>(mask | (1u << f));
    }
    return mask;
}

// Builds the lists of the zones from the masks already set on the elements
// (or in the mark bytes for the ray tracer). Returns false after an
// out-of-memory report; the failing zone's list is then freed.
bool bdiFillZoneLists(std::vector<ZoneWork>& work, bool raytracer, BdiProgress* progress) {
    // Without a zone there is nothing to count or fill: the walks over
    // millions of elements and nodes below would find no list to serve.
    if (work.empty()) return true;
    const ElementList& elements = me3DMesh.elements;
    const NodeList& nodes = me3DMesh.nodes;
    const int total = elements.count > 0 ? elements.count : 1;
    // The ray tracer keeps its choice in the mark fields, so its build leaves exteriorFaces and
    // onBoundary, which belong to the display, as they were.
    auto maskOf = [raytracer](const Element* e) { return raytracer ? e->mark : e->exteriorFaces; };
    // Triangle counts per zone.
    for (const Element* e = elements.first; e; e = e->next) {
        const std::uint8_t mask = maskOf(e);
        if (!mask) continue;
        // The first zone with the element's material takes its faces, and the filling loop below
        // searches in the same order. A triangular face adds one triangle and a four-node face
        // two, so a wedge with all five faces chosen adds 2 * 1 + 3 * 2 = 8.
        for (ZoneWork& w : work) {
            if (w.zone->material != e->material) continue;
            const int faces = elGetNumberOfFaces(e);
            for (int f = 0; f < faces; ++f)
                if (mask & (1u << f)) w.ntris += elGetFaceNodeCount(e, f) == 4 ? 2 : 1;
            break;
        }
    }
    // Vertex counts per zone.
    for (const MeshNode* n = nodes.first; n; n = n->next) {
        if (!(raytracer ? n->mark : n->onBoundary)) continue;
        // There is no break here, because a node where several materials meet needs a vertex in
        // the list of each. A node counts if it is flagged and touches the material at all, so
        // some vertices may end up in no triangle; the vertex loop below must use the same test to
        // stay within the allocation.
        for (ZoneWork& w : work)
            if (bdiNodeHasMaterial(n, w.zone->material)) ++w.nverts;
    }
    if (progress) progress->at(0.85, kUpdatingLate);
    // Ids serve directly as indices: a largest id of 120 needs 121 entries, 0 to 120. Gaps in the
    // numbering cost only unused entries that stay -1.
    const std::size_t mapSize = static_cast<std::size_t>(nodes.maxId > 0 ? nodes.maxId : 0) + 1;
    std::vector<std::vector<int>> maps(work.size());
    for (std::size_t i = 0; i < work.size(); ++i) {
        ZoneWork& w = work[i];
        // A zone with nothing to draw keeps its empty list and is skipped by both filling loops.
        if (!w.ntris || !w.nverts || !w.zone->triangles) continue;
        TriList* l = w.zone->triangles;
        l->tris = bdiAlloc<TriListTriangle>(static_cast<std::size_t>(w.ntris));
        l->normals = bdiAlloc<Mpoint3>(static_cast<std::size_t>(w.ntris));
        l->verts = bdiAlloc<Mpoint3>(static_cast<std::size_t>(w.nverts));
        if (!raytracer) l->vertScalars = bdiAlloc<double>(static_cast<std::size_t>(w.nverts));
        const bool ok = l->tris && l->normals && l->verts && (raytracer || l->vertScalars) && bdiMakeMap(&maps[i], mapSize);
        if (!ok) {
            gnOutOfMemory("bdBuildAllMeshboundaryTrilists");
            soFreeTriList(&w.zone->triangles);
            return false;
        }
        w.allocated = true;
    }
    if (progress) progress->at(0.87, kUpdatingLate);
    // Vertices: boundary nodes in node-list order, once per zone.
    int done = 0;
    for (MeshNode* n = nodes.first; n; n = n->next, ++done) {
        if (!(raytracer ? n->mark : n->onBoundary)) continue;
        for (std::size_t i = 0; i < work.size(); ++i) {
            ZoneWork& w = work[i];
            if (!w.allocated || !bdiNodeHasMaterial(n, w.zone->material)) continue;
            TriList* l = w.zone->triangles;
            const int v = l->nverts++;
            l->verts[v] = bdiPoint(n);
            if (l->vertScalars) l->vertScalars[v] = n->value;
            // Each zone has its own map, since the same node usually gets a different vertex index
            // in each list it joins.
            if (n->id >= 0 && static_cast<std::size_t>(n->id) < mapSize) maps[i][static_cast<std::size_t>(n->id)] = v;
        }
        if (progress) progress->at(0.87 + 0.03 * done / total);
    }
    // Triangles, one normal each.
    done = 0;
    for (const Element* e = elements.first; e; e = e->next, ++done) {
        const std::uint8_t mask = maskOf(e);
        if (!mask) continue;
        std::size_t zi = 0;
        while (zi < work.size() && work[zi].zone->material != e->material) ++zi;
        if (zi == work.size() || !work[zi].allocated) continue;
        TriList* l = work[zi].zone->triangles;
        const std::vector<int>& map = maps[zi];
        auto index = [&](const MeshNode* n) {
            return (n && n->id >= 0 && static_cast<std::size_t>(n->id) < mapSize) ? map[static_cast<std::size_t>(n->id)]
                                                                                    : -1;
        };
        // A triangle is dropped when a corner has no vertex in this zone's list. The test against
        // the counted total keeps writes inside the array. The triangle and its normal share index
        // t, so both arrays must grow together.
        auto add = [&](const MeshNode* a, const MeshNode* b, const MeshNode* c, int kind) {
            const int ia = index(a), ib = index(b), ic = index(c);
            if (ia < 0 || ib < 0 || ic < 0 || l->ntris >= work[zi].ntris) return;
            const int t = l->ntris++;
            bdiSetTriangle(&l->tris[t], ia, ib, ic, kind, t);
            l->normals[t] = gmVecTriangleNormal(bdiPoint(a), bdiPoint(b), bdiPoint(c));
        };
        const int faces = elGetNumberOfFaces(e);
        for (int f = 0; f < faces; ++f) {
            if (!(mask & (1u << f))) continue;
            MeshNode *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
            elGetFaceNodes(e, f, &a, &b, &c, &d);
            if (elGetFaceNodeCount(e, f) == 4) {
                // The quad is split along the diagonal from a to c. Both halves follow the order
                // a, b, c, d, so their normals point to the same side on a flat face.
                add(a, b, c, 1);
                add(c, d, a, 1);
            } else {
                add(a, b, c, 0);
            }
        }
        if (progress) progress->at(0.9 + 0.1 * done / total);
    }
    for (ZoneWork& w : work) {
        TriList* l = w.zone->triangles;
        if (!l) continue;
        l->nnormals = l->ntris;
        // A list without vertices has no extent to compute.
        if (l->nverts) soComputeTriListBounds(l);
    }
    return true;
}

}  // namespace

// ---- 3D display boundary lists ----------------------------------------------------------------

int bdBuildAllMeshboundaryTrilists() { return bdiBuildAllMeshboundaryTrilists(nullptr); }

// Success shows in bd3DMeshBoundaryValid, which is cleared at the start and set only after every
// zone was filled; the return value is 0 either way. When openFaces is given, it receives one mask
// per element in list order, with a bit set for each face that has no neighbour. A reader must
// allow for fewer masks than elements, because collecting them stops when memory is short.
int bdiBuildAllMeshboundaryTrilists(std::vector<std::uint8_t>* openFaces) {
    BdiProgress progress;
    ElementList& elements = me3DMesh.elements;
    progress.start(elements.count);
    const int total = elements.count > 0 ? elements.count : 1;
    bd3DMeshBoundaryValid = 0;
    std::vector<ZoneWork> work;
    int zonesDone = 0;
    for (MaterialZone* z = me3DMesh.materialZones; z; z = z->next, ++zonesDone) {
        soFreeTriList(&z->triangles);
        z->triangles = soInitTriList();
        ZoneWork w;
        w.zone = z;
        work.push_back(w);
        progress.at(0.05 * zonesDone / total);
    }
    // Flags of an earlier build must go first, or nodes that are now inside would be counted and
    // copied as vertices.
    for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) n->onBoundary = 0;
    progress.at(0.075);
    if (openFaces) {
        openFaces->clear();
        try {
            openFaces->reserve(static_cast<std::size_t>(elements.count > 0 ? elements.count : 0));
        } catch (...) {
            // Without the masks the boundary list finds the neighbours itself.
            openFaces = nullptr;
        }
    }
    int done = 0;
    for (Element* e = elements.first; e; e = e->next, ++done) {
        e->exteriorFaces = 0;
        const bool listed = bdiIs3DKind(e) && e->visible && bdiZoneVisible(me3DMesh.materialZones, e->material) &&
                            bdiZoneOf(me3DMesh.materialZones, e->material);  // no zone, no list
        // An element that is not drawn still needs its entry in openFaces, otherwise the masks
        // after it would belong to the wrong elements.
        if (!listed && !openFaces) continue;
        // The neighbours are found once; the boundary list, built next,
        // takes the faces without one from the masks.
        Element* across[6];
        const int count = elGetFaceNeighbors(e, across);
        // Only as many masks as were reserved: the boundary list finds the
        // neighbours of any element after them itself.
        if (openFaces && openFaces->size() == openFaces->capacity()) openFaces = nullptr;
        if (openFaces) {
            std::uint8_t open = 0;
            for (int f = 0; f < count; ++f)
                if (!across[f]) open = static_cast<std::uint8_t>(open | (1u << f));
            openFaces->push_back(open);
        }
        if (!listed) continue;
        // The mask stays on the element after the build, unlike the ray tracer's marks, and
        // bdiFillZoneLists reads it back.
        e->exteriorFaces = bdiFaceMask(e, across, count, me3DMesh.materialZones, false);
        const int faces = elGetNumberOfFaces(e);
        for (int f = 0; f < faces; ++f) {
            if (!(e->exteriorFaces & (1u << f))) continue;
            const int count = elGetFaceNodeCount(e, f);
            for (int k = 0; k < count; ++k) elGetFaceNode(e, f, k)->onBoundary = 1;
        }
        progress.at(0.075 + 0.725 * done / total);
    }
    const bool ok = bdiFillZoneLists(work, false, &progress);
    progress.end();
    if (ok) bd3DMeshBoundaryValid = 1;
    return 0;
}

// Fills a separate zone list for the caller, holding only the visible zones, and leaves the
// display lists alone. It returns 1 on failure; zones made before that remain in the caller's
// list, to be released with bdFreeRaytracerZoneList.
int bdBuildMeshboundaryTrilistsForRaytracer(MaterialZone** zones, std::int32_t* count) {
    std::vector<ZoneWork> work;
    for (MaterialZone* z = me3DMesh.materialZones; z; z = z->next) {
        if (!z->visible) continue;
        std::uint8_t created = 0;
        MaterialZone* nz = mlNewMaterialzone(zones, count, z->material, &created);
        if (!nz) return 1;
        nz->visible = 1;
        soFreeTriList(&nz->triangles);
        nz->triangles = soInitTriList();
        ZoneWork w;
        w.zone = nz;
        work.push_back(w);
    }
    for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) n->mark = 0;
    for (Element* e = me3DMesh.elements.first; e; e = e->next) {
        e->mark = 0;
        // An element whose material has no zone passes this test and may be marked, but
        // bdiFillZoneLists finds no list for it and skips it.
        if (!bdiIs3DKind(e) || !e->visible || !bdiZoneVisible(me3DMesh.materialZones, e->material)) continue;
        Element* across[6];
        const int count = elGetFaceNeighbors(e, across);
        e->mark = bdiFaceMask(e, across, count, me3DMesh.materialZones, true);
        const int faces = elGetNumberOfFaces(e);
        for (int f = 0; f < faces; ++f) {
            if (!(e->mark & (1u << f))) continue;
            const int n = elGetFaceNodeCount(e, f);
            for (int k = 0; k < n; ++k) elGetFaceNode(e, f, k)->mark = 1;
        }
    }
    const bool ok = bdiFillZoneLists(work, true, nullptr);
    // The marks are cleared after a failure too, since other code uses the same fields as scratch
    // space.
    for (Element* e = me3DMesh.elements.first; e; e = e->next) e->mark = 0;
    for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) n->mark = 0;
    return ok ? 0 : 1;
}

void bdFreeRaytracerZoneList(MaterialZone** zones, std::int32_t* count) {
    // The triangle lists are released while the zones that point to them still exist.
    for (MaterialZone* z = zones ? *zones : nullptr; z; z = z->next) soFreeTriList(&z->triangles);
    mlFreeMaterialzoneList(zones, count);
}

// ---- Shell ------------------------------------------------------------------------------------

namespace {

// The feature angle in radians; a pair of faces at a larger angle meets at
// a feature edge. An edge no other boundary face shares is a feature edge:
// it is where a surface that does not close ends.
bool bdiIsFeatureEdge(const BoundaryFace* face, const BoundaryFace* other) {
    if (!other) return true;
    const double limit = mesh3DDisplay.meshShellFeatureAngle * 3.141592654 / 180.0;
    // An angle equal to the limit is not a feature. The negated comparison also makes an angle
    // that is not a number count as a feature edge, so the edge is drawn rather than lost.
    return !(limit >= bdGetFaceAngle(face, other));
}

int bdiFaceNodes(const BoundaryFace* f) { return elGetFaceNodeCount(f->element, f->face); }

// Counting pass: marks each face, counts each feature edge from the earlier
// face of its pair and shell-marks its nodes. Returns the edge count and
// the count of marked nodes.
int bdiCountFeatureEdges(int* markedNodes) {
    *markedNodes = 0;
    for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next) b->shellMark = 0;
    for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) f->visited = 0;
    int edges = 0;
    for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
        f->visited = 1;
        const int n = bdiFaceNodes(f);
        for (int j = 0; j < n; ++j) {
            const BoundaryFace* other = bdGetNeighborFace(f, j);
            if (other && other->visited) continue;
            if (!bdiIsFeatureEdge(f, other)) continue;
            ++edges;
            // Edge j runs from corner j to the next one, and the remainder closes the ring: in a
            // four-node face, edge 3 joins corners 3 and 0.
            for (int k : {j, (j + 1) % n}) {
                BoundaryNode* b = elGetFaceNode(f->element, f->face, k)->boundaryNode;
                if (b && !b->shellMark) {
                    b->shellMark = 1;
                    ++*markedNodes;
                }
            }
        }
    }
    return edges;
}

// Emitting pass: each feature edge once, from the later face of its pair
// (or from its only face).
template <class F>
void bdiEmitFeatureEdges(F emit) {
    for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
        if (!f->visited) continue;
        const int n = bdiFaceNodes(f);
        for (int j = 0; j < n; ++j) {
            const BoundaryFace* other = bdGetNeighborFace(f, j);
            if (other && other->visited) continue;
            if (!bdiIsFeatureEdge(f, other)) continue;
            emit(elGetFaceNode(f->element, f->face, j), elGetFaceNode(f->element, f->face, (j + 1) % n));
        }
        f->visited = 0;
    }
}

}  // namespace

void bdBuildMeshshellTrilist() {
    if (!me3DMesh.boundaryFaces) return;
    soFreeTriList(&me3DMesh.shellList);
    me3DMesh.shellList = soInitTriList();
    TriList* l = me3DMesh.shellList;
    if (!l) return;
    int marked = 0;
    const int edges = bdiCountFeatureEdges(&marked);
    const std::size_t mapSize = static_cast<std::size_t>(me3DMesh.nodes.maxId > 0 ? me3DMesh.nodes.maxId : 0) + 1;
    l->tris = bdiAlloc<TriListTriangle>(static_cast<std::size_t>(edges));
    l->verts = bdiAlloc<Mpoint3>(static_cast<std::size_t>(marked));
    // One normal serves the whole shell, because its triangles are collapsed edges with no facing
    // of their own.
    l->normals = bdiAlloc<Mpoint3>(1);
    std::vector<int> map;
    const bool ok = l->tris && l->verts && l->normals && bdiMakeMap(&map, mapSize);
    if (!ok) {
        if (edges) gnOutOfMemory("bdBuildMeshshellTrilist");
        soFreeTriList(&me3DMesh.shellList);
        // The emitting pass, which normally resets these flags, does not run on this path.
        for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) f->visited = 0;
        return;
    }
    l->normals[0] = Mpoint3{0.0, 0.0, 1.0};
    l->nnormals = 1;
    // The vertices must all exist before the emitting pass, which looks up both ends of an edge in
    // the map.
    for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next) {
        if (!b->shellMark || !b->node) continue;
        const int v = l->nverts++;
        l->verts[v] = bdiPoint(b->node);
        if (b->node->id >= 0 && static_cast<std::size_t>(b->node->id) < mapSize)
            map[static_cast<std::size_t>(b->node->id)] = v;
    }
    auto index = [&](const MeshNode* n) {
        return (n->id >= 0 && static_cast<std::size_t>(n->id) < mapSize) ? map[static_cast<std::size_t>(n->id)] : -1;
    };
    bdiEmitFeatureEdges([&](const MeshNode* a, const MeshNode* b) {
        const int ia = index(a), ib = index(b);
        // The passes measure each pair of faces from opposite sides. If the two angles ever fell
        // on different sides of the limit, this test would keep the writes inside the counted
        // array.
        if (ia < 0 || ib < 0 || l->ntris >= edges) return;
        // An edge is stored as a triangle whose third corner repeats the first: vertices 5 and 9
        // give 5, 9, 5.
        bdiSetTriangle(&l->tris[l->ntris++], ia, ib, ia, 4, 0);
    });
    soComputeTriListBounds(l);
    bd3DMeshShellValid = 1;
}

void bdBuildMeshshellTrilistForRaytracer(TriList* list, BdEdgeQuad edgeQuad) {
    if (!list || !edgeQuad || !me3DMesh.boundaryFaces) return;
    int marked = 0;
    const int edges = bdiCountFeatureEdges(&marked);
    const std::size_t n = static_cast<std::size_t>(edges);
    // Each edge takes two triangles, four vertices and two normals. Ten feature edges need 20, 40
    // and 20 entries, as quads do not share vertices even where edges meet.
    list->tris = bdiAlloc<TriListTriangle>(2 * n);
    list->verts = bdiAlloc<Mpoint3>(4 * n);
    list->normals = bdiAlloc<Mpoint3>(2 * n);
    if (!list->tris || !list->verts || !list->normals) {
        gnOutOfMemory("bdBuildMeshshellTrilistForRaytracer");
        std::free(list->tris);
        std::free(list->verts);
        std::free(list->normals);
        list->tris = nullptr;
        list->verts = list->normals = nullptr;
        list->ntris = list->nverts = list->nnormals = 0;
        for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) f->visited = 0;
        return;
    }
    list->ntris = list->nverts = list->nnormals = 0;
    // Each feature edge is a thin quad standing in the screen plane, as two
    // triangles; each triangle takes its own normal, so that the tracer
    // shades each quad by its own facing.
    bdiEmitFeatureEdges([&](const MeshNode* a, const MeshNode* b) {
        // Both triangles of a quad must fit, so the test asks for two free places before anything
        // is written.
        if (list->ntris + 2 > 2 * edges) return;
        const double p1[3] = {a->x, a->y, a->z};
        const double p2[3] = {b->x, b->y, b->z};
        double quad[12];
        edgeQuad(p1, p2, quad);
        const int g = list->nverts;
        for (int k = 0; k < 4; ++k) list->verts[g + k] = Mpoint3{quad[3 * k], quad[3 * k + 1], quad[3 * k + 2]};
        list->nverts += 4;
        // The triangles share the diagonal from P1 to Q2. For the second edge g is 4, which gives
        // 4, 5, 6 and 4, 7, 6.
        const int corners[2][3] = {{g, g + 1, g + 2}, {g, g + 3, g + 2}};
        for (const auto& c : corners) {
            const int t = list->ntris++;
            bdiSetTriangle(&list->tris[t], c[0], c[1], c[2], 1, t);
            list->normals[t] = gmVecTriangleNormal(list->verts[c[0]], list->verts[c[1]], list->verts[c[2]]);
        }
    });
    list->nnormals = list->ntris;
    soComputeTriListBounds(list);
}

// The result may be null, when the mesh has no boundary faces or memory ran out. The mesh owns the
// list and the next rebuild frees it, so callers should not keep the pointer across edits.
TriList* mdCurrent3DShell() {
    if (!me3DMesh.shellList || !bd3DMeshShellValid) bdBuildMeshshellTrilist();
    return me3DMesh.shellList;
}

// ---- 2D material lists ------------------------------------------------------------------------

namespace {

bool bdiTakes2D(const Element* e, const Material* m) {
    return e->material == m && e->materialFlag && e->nodes &&
           (e->nodeCount == 3 || e->nodeCount == 4 || e->nodeCount == 6 || e->nodeCount == 8);
}

}  // namespace

// Three-node elements become one triangle; others become a fan round an added centre vertex, with
// one triangle per node. Two four-node elements sharing an edge give 8 triangles and 6 + 2 = 8
// vertices. The caller owns the returned list; null means no zone, no material or no memory.
TriList* bdiBuild2DMeshMaterialTrilist(MaterialZone* zone) {
    if (!zone || !zone->material) return nullptr;
    const Material* m = zone->material;
    int ntris = 0, centres = 0, nodesMarked = 0;
    for (Element* e = me2DMesh.elements.first; e; e = e->next) {
        e->mark = 0;
        if (!e->visible || !bdiTakes2D(e, m)) continue;
        e->mark = 1;
        ntris += e->nodeCount == 3 ? 1 : e->nodeCount;
        if (e->nodeCount != 3) ++centres;
    }
    for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
        n->mark = 0;
        if (!n->visible) continue;
        for (const ElementLink* l = n->elementLinks; l; l = l->next)
            if (l->element && bdiTakes2D(l->element, m)) {
                n->mark = 1;
                ++nodesMarked;
                break;
            }
    }
    const DataSet* scalar = me2DMesh.nodes.scalarDataSets.active;
    const DataSet* vector = me2DMesh.nodes.vectorDataSets.active;
    const int nverts = nodesMarked + centres;
    TriList* l = soInitTriList();
    if (!l) return nullptr;
    const std::size_t mapSize = static_cast<std::size_t>(me2DMesh.nodes.maxId > 0 ? me2DMesh.nodes.maxId : 0) + 1;
    l->tris = bdiAlloc<TriListTriangle>(static_cast<std::size_t>(ntris));
    l->verts = bdiAlloc<Mpoint3>(static_cast<std::size_t>(nverts));
    // Scalars and vectors are allocated only while a data set of that sort is active; the filling
    // code below tests the array pointers instead of the data sets.
    if (scalar) l->vertScalars = bdiAlloc<double>(static_cast<std::size_t>(nverts));
    if (vector) l->vertVectors = bdiAlloc<Mpoint3>(static_cast<std::size_t>(nverts));
    std::vector<int> map;
    const bool ok = l->tris && l->verts && (!scalar || l->vertScalars) && (!vector || l->vertVectors) &&
                    bdiMakeMap(&map, mapSize);
    if (!ok) {
        gnOutOfMemory("bdiBuild2DMeshMaterialTrilist");
        soFreeTriList(&l);
        return nullptr;
    }
    for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
        if (!n->mark) continue;
        const int v = l->nverts++;
        l->verts[v] = bdiPoint(n);
        if (l->vertScalars) l->vertScalars[v] = n->value;
        if (l->vertVectors) l->vertVectors[v] = Mpoint3{n->vector[0], n->vector[1], n->vector[2]};
        if (n->id >= 0 && static_cast<std::size_t>(n->id) < mapSize) map[static_cast<std::size_t>(n->id)] = v;
        n->mark = 0;
    }
    auto index = [&](const MeshNode* n) {
        return (n->id >= 0 && static_cast<std::size_t>(n->id) < mapSize) ? map[static_cast<std::size_t>(n->id)] : -1;
    };
    for (Element* e = me2DMesh.elements.first; e; e = e->next) {
        if (!e->mark) continue;
        e->mark = 0;
        const int n = e->nodeCount;
        if (n == 3) {
            const int a = index(e->nodes[0]), b = index(e->nodes[1]), c = index(e->nodes[2]);
            // A hidden node has no vertex, so its index is -1 and the triangles that would use it
            // are left out.
            if (a >= 0 && b >= 0 && c >= 0) bdiSetTriangle(&l->tris[l->ntris++], a, b, c, 0, 0);
            continue;
        }
        // All node vertices are in place by now, so centres follow them. Space for this one was
        // counted when the element was marked.
        const int centre = l->nverts++;
        l->verts[centre] = Mpoint3{e->centroidX, e->centroidY, e->centroidZ};
        double value = 0.0;
        Mpoint3 vec{0.0, 0.0, 0.0};
        // The centre gets the plain mean of the node values: 1, 2, 3 and 6 give 12 / 4 = 3.
        for (int k = 0; k < n; ++k) {
            value += e->nodes[k]->value;
            vec.x += e->nodes[k]->vector[0];
            vec.y += e->nodes[k]->vector[1];
            vec.z += e->nodes[k]->vector[2];
        }
        if (l->vertScalars) l->vertScalars[centre] = value / n;
        if (l->vertVectors) l->vertVectors[centre] = Mpoint3{vec.x / n, vec.y / n, vec.z / n};
        for (int k = 0; k < n; ++k) {
            // Consecutive nodes form the rim of the fan, so the element must list them in order
            // round its outline, mid-side nodes included. The last slice of an eight-node element
            // joins nodes 7 and 0.
            const int a = index(e->nodes[k]), b = index(e->nodes[(k + 1) % n]);
            if (a >= 0 && b >= 0) bdiSetTriangle(&l->tris[l->ntris++], a, b, centre, 2, 0);
        }
    }
    soComputeTriListBounds(l);
    int nnormals = 0;
    Mpoint3* normals = soAveragePartNormals(l->tris, l->verts, l->ntris, l->nverts, &nnormals);
    l->normals = normals;
    l->nnormals = nnormals;
    return l;
}

void bdBuildAll2DMeshMaterialTrilists() {
    for (MaterialZone* z = me2DMesh.materialZones; z; z = z->next) {
        soFreeTriList(&z->triangles);
        if (z->material) z->triangles = bdiBuild2DMeshMaterialTrilist(z);
    }
    // The hook runs after every zone has been handled, so it sees the complete set of new lists.
    if (bd2DMeshDrapeHook) bd2DMeshDrapeHook(me2DMesh.materialZones);
    bd2DMeshListsValid = 1;
}

// Zones are copied one by one, so a node on the border of two zones becomes two separate nodes,
// and the resulting surface is not joined across zones.
bool bdBuild3DMeshContourLists(ElementList* elements, NodeList* nodes) {
    if (!bd3DMeshBoundaryValid) bdBuildAllMeshboundaryTrilists();
    // The new node of each vertex of the zone being copied.
    std::vector<MeshNode*> nodeOf;
    for (const MaterialZone* z = me3DMesh.materialZones; z; z = z->next) {
        const TriList* l = z->triangles;
        if (!l || l->nverts <= 0 || !l->verts || (l->ntris > 0 && !l->tris)) continue;
        const std::size_t count = static_cast<std::size_t>(l->nverts);
        // The table only grows and is reused. Entries left from a larger zone cannot be reached,
        // because corners are checked against the current zone's vertex count.
        if (count > nodeOf.size()) {
            try {
                nodeOf.resize(count);
            } catch (const std::bad_alloc&) {
                gnOutOfMemory("bdBuild3DMeshContourLists");
                return false;
            }
        }
        for (std::size_t v = 0; v < count; ++v) {
            MeshNode* n = nullptr;
            noNewNode(nodes, &n);
            if (!n) return false;
            n->x = l->verts[v].x;
            n->y = l->verts[v].y;
            n->z = l->verts[v].z;
            n->value = l->vertScalars ? static_cast<float>(l->vertScalars[v]) : 0.0f;
            nodeOf[v] = n;
        }
        for (int t = 0; t < l->ntris; ++t) {
            const std::int32_t* corner = l->tris[t].vertex;
            bool inside = true;
            for (int k = 0; k < 3; ++k) inside = inside && corner[k] >= 0 && corner[k] < l->nverts;
            if (!inside) continue;
            Element* e = nullptr;
            elNewElement(elements, &e, mlDefaultListMaterial, 3);
            if (!e) return false;
            e->visible = 1;
            // The corners must be set before the centroid is computed and the element is linked,
            // as both work from its nodes.
            for (int k = 0; k < 3; ++k) e->nodes[k] = nodeOf[static_cast<std::size_t>(corner[k])];
            elComputeCentroid(e);
            noLinkElementToNodes(e);
        }
    }
    return true;
}
