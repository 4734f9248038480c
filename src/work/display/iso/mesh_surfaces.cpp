// Iso-surfaces of the 3D mesh: the values and region of a build, the edge
// table through which a crossing shared by several elements is computed
// once, the node gradients that give the surface normals, the crossing pass
// and the build driver.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>

#include "data/datasets/values.h"
#include "work/display/iso/iso.h"
#include "work/display/iso/iso_build.h"
#include "data/display/isosurface_data.h"
#include "foundation/hash.h"
#include "foundation/matrix.h"
#include "data/grid/grid.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "foundation/trilist.h"
#include "foundation/messages.h"

// The one working state of a build, shared by every routine here and by the polygon code. The
// order is fixed: isiPrepareMeshBuild, then isiHashElementEdges, then the gradients, then one
// isiIsoSurface for each value, and isiFreeWork at the end.
IsoWork isWork;

namespace {

// The element kinds by node count: their edges as node slot pairs, in the
// slot order the face tables of the polygon walk number them.
constexpr int kTetrahedronEdges[6][2] = {{1, 2}, {2, 3}, {3, 1}, {2, 0}, {0, 3}, {0, 1}};
// The row number is the edge number used by the face tables, so reordering rows here breaks the
// polygon walk. The values are slots into an element's node array, not node ids.
constexpr int kPyramidEdges[8][2] = {{0, 3}, {2, 3}, {1, 2}, {0, 1}, {1, 4}, {0, 4}, {2, 4}, {3, 4}};
constexpr int kWedgeEdges[9][2] = {{0, 2}, {2, 1}, {1, 0}, {3, 4}, {4, 5}, {5, 3}, {1, 4}, {2, 5}, {0, 3}};
constexpr int kHexahedronEdges[12][2] = {{0, 3}, {0, 1}, {1, 2}, {2, 3}, {4, 7}, {6, 7},
                                         {5, 6}, {4, 5}, {1, 5}, {0, 4}, {2, 6}, {3, 7}};

// The edges of an element of the node count, and how many; none for a
// kind that has no iso-surface.
const int (*isiElementEdges(int nodeCount, int* count))[2] {
    // The count returned selects the face tables later on, where 6, 8, 9 and 12 each stand for one
    // kind.
    switch (nodeCount) {
        case 4: *count = 6; return kTetrahedronEdges;
        case 5: *count = 8; return kPyramidEdges;
        case 6: *count = 9; return kWedgeEdges;
        case 8: *count = 12; return kHexahedronEdges;
        default: *count = 0; return nullptr;
    }
}

// Whether the element takes part in the surfaces of the material (none:
// all materials).
bool isiElementTakesPart(const Element* e, const Material* material) {
    if (!e->materialFlag) return false;
    // Hidden elements are left out only when the option limits surfaces to the visible region.
    if (!e->visible && isoSurfaceOptions.visibleRegionOnly) return false;
    return !material || e->material == material;
}

// Node ids index the value and node arrays directly, so an element with a missing node or an id
// outside 1 to n is kept out of the edge table. The later steps rely on this and do not check
// again.
bool isiElementNodesKnown(const Element* e) {
    if (!e->nodes) return false;
    const int n = static_cast<int>(isWork.meshNodes.size());
    for (int s = 0; s < e->nodeCount; ++s)
        if (!e->nodes[s] || e->nodes[s]->id < 1 || e->nodes[s]->id > n) return false;
    return true;
}

}  // namespace

// ---- Working state ------------------------------------------------------------------------

void isiFreeWork() {
    // The edge records come from malloc and need an explicit free; the containers are released by
    // assigning a fresh state, which also resets every counter and flag.
    std::free(isWork.edges);
    isWork = IsoWork{};
}

int isiNextPrime(int n) { return mdiNextPrime(n); }

// Gives the position of a node by its id, counted from 1. Neither branch checks the range, so the
// id must belong to the object being built.
Mpoint3 isiNodePosition(int id) {
    if (isWork.object == iobGrid) {
        // As gdGet3DGridNodeXYZ places it, with the frame's turn taken once
        // for the build.
        const int c = id - 1;
        // The second index runs fastest, then the first, then the third. With ni = 2 and nj = 3,
        // id 18 gives c = 17, and so indices 1, 1 and 1, since 1 * 12 + 1 * 4 + 1 = 17.
        const int index[3] = {(c / (isWork.nj + 1)) % (isWork.ni + 1), c % (isWork.nj + 1),
                              c / ((isWork.nj + 1) * (isWork.ni + 1))};
        const int counts[3] = {isWork.ni, isWork.nj, isWork.nk};
        const double* coords[3] = {gd3DGrid.coordX, gd3DGrid.coordY, gd3DGrid.coordZ};
        double frame[3] = {0.0, 0.0, 0.0};
        for (int d = 0; d < 3; ++d) {
            const int axis = isWork.gridAxis[d];
            if (axis < 0 || !coords[axis]) continue;
            // A backwards axis is read from its far end: with 4 cells, index 1 reads coordinate 3.
            // An axis without coordinates stays at zero.
            frame[axis] = coords[axis][isWork.gridBackwards[d] ? counts[d] - index[d] : index[d]];
        }
        const auto& m = isWork.gridTurn;
        // The turn mixes only the first two coordinates; the third is merely shifted.
        return {m[0][0] * frame[0] + m[0][1] * frame[1] + isWork.gridOrigin[0],
                m[1][0] * frame[0] + m[1][1] * frame[1] + isWork.gridOrigin[1], frame[2] + isWork.gridOrigin[2]};
    }
    const MeshNode* n = isWork.meshNodes[static_cast<std::size_t>(id - 1)];
    return {n->x, n->y, n->z};
}

Mpoint3 isiNodeGradient(int id) {
    // A uniform field has one gradient for all nodes, so the array is not consulted at all.
    if (isWork.uniform) return isWork.gradient;
    const std::size_t at = static_cast<std::size_t>(id - 1);
    return at < isWork.gradients.size() ? isWork.gradients[at] : Mpoint3{0.0, 0.0, 0.0};
}

// Starts a build from a clean state and copies the node values into an array indexed by id - 1.
// The crossing pass nudges that copy, so the values held by the nodes stay as they are. It returns
// false when no node has a positive id or memory runs out.
bool isiPrepareMeshBuild(const char* routine) {
    isiFreeWork();
    isWork.object = iobMesh;
    const NodeList& nodes = me3DMesh.nodes;
    int largest = 0;
    for (const MeshNode* n = nodes.first; n; n = n->next)
        if (n->id > largest) largest = n->id;
    if (largest < 1) return false;
    try {
        // The arrays are sized by the largest id and not by the number of nodes. Ids missing from
        // the mesh keep value 0 and a null node.
        isWork.values.assign(static_cast<std::size_t>(largest), 0.0);
        isWork.meshNodes.assign(static_cast<std::size_t>(largest), nullptr);
    } catch (const std::bad_alloc&) {
        isiFreeWork();
        gnOutOfMemory(routine);
        return false;
    }
    bool first = true;
    for (MeshNode* n = nodes.first; n; n = n->next) {
        if (n->id < 1) continue;
        const double v = n->value;
        isWork.values[static_cast<std::size_t>(n->id - 1)] = v;
        isWork.meshNodes[static_cast<std::size_t>(n->id - 1)] = n;
        // The first node sets both limits, since the initial limits are not data and could lie
        // outside the real range.
        if (first || v < isWork.smallest) isWork.smallest = v;
        if (first || v > isWork.largest) isWork.largest = v;
        first = false;
    }
    double lo[3], hi[3];
    noGetNodeListExtents(&nodes, &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]);
    for (int a = 0; a < 3; ++a) {
        // The origin and extent of the node cloud are passed to the point table each time a
        // crossing is looked up.
        isWork.origin[a] = lo[a];
        isWork.extent[a] = hi[a] - lo[a];
    }
    return true;
}

// ---- Edge table ---------------------------------------------------------------------------

bool isiInitEdgeAvailStack(int edges) {
    std::free(isWork.edges);
    isWork.edgeCount = 0;
    isWork.edgeCapacity = 0;
    // Records are handed out in order and never one by one: only the part
    // used is ever touched.
    isWork.edges = static_cast<IsoEdge*>(std::malloc(sizeof(IsoEdge) * static_cast<std::size_t>(edges > 0 ? edges : 1)));
    if (!isWork.edges) {
        gnOutOfMemory("isiInitEdgeAvailStack");
        return false;
    }
    utAdviseLargePages(isWork.edges, sizeof(IsoEdge) * static_cast<std::size_t>(edges > 0 ? edges : 1));
    // The capacity is the count asked for, so a request for zero edges yields a valid block from
    // which no record can be taken.
    isWork.edgeCapacity = edges;
    return true;
}

bool isiInitEdgeHashTable(int largestElementId) {
    // The prime also sets the first room of each surface's arrays, so this has to run before any
    // list is started.
    isWork.prime = isiNextPrime(largestElementId);
    const int buckets = isWork.prime > 0 ? isWork.prime : 1;
    // Pairs are spread by their smaller node id: the elements of a mesh
    // come mostly in the order of their nodes, so that consecutive lookups
    // stay in the same part of the table.
    const int nodes = static_cast<int>(isWork.meshNodes.size());
    // With 5003 buckets and 1000 nodes the spread is 5, which gives each smaller node id a run of
    // five neighbouring buckets. With fewer than two buckets to a node it falls back to 1.
    isWork.elementSpread = nodes > 0 && buckets / nodes > 1 ? buckets / nodes : 1;
    try {
        isWork.buckets.assign(static_cast<std::size_t>(buckets), -1);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("isiInitEdgeHashTable");
        return false;
    }
    return true;
}

int isiTakeEdgeRecord() {
    if (isWork.edgeCount >= isWork.edgeCapacity) return -1;
    return isWork.edgeCount++;
}

// Returns the record of the edge between two nodes, whichever way round they are given, and
// creates it on first sight. A later element that shares the edge gets the same record, and the
// first one stays its owner. The result is -1 when the records are used up.
int isiFindOrAddEdge(int nodeA, int nodeB, int owner) {
    const unsigned long long lo = static_cast<unsigned>(nodeA < nodeB ? nodeA : nodeB);
    const unsigned long long hi = static_cast<unsigned>(nodeA < nodeB ? nodeB : nodeA);
    const unsigned long long spread = static_cast<unsigned>(isWork.elementSpread);
    // The smaller id picks the run and the larger one the place in it. With a spread of 5 and
    // enough buckets, nodes 7 and 13 fall in bucket 7 * 5 + 13 % 5 = 38, in either order.
    const std::size_t bucket = static_cast<std::size_t>((lo * spread + hi % spread) % isWork.buckets.size());
    for (int e = isWork.buckets[bucket]; e >= 0; e = isWork.edges[e].next) {
        const IsoEdge& r = isWork.edges[e];
        if ((r.nodeA == nodeA && r.nodeB == nodeB) || (r.nodeA == nodeB && r.nodeB == nodeA)) return e;
    }
    const int e = isiTakeEdgeRecord();
    if (e < 0) return -1;
    IsoEdge& r = isWork.edges[e];
    // The new record goes to the head of its chain, linked by index and ended by -1.
    r.next = isWork.buckets[bucket];
    r.nodeA = nodeA;
    r.nodeB = nodeB;
    r.vertex = -1;
    r.normal = -1;
    r.owner = owner;
    r.crossed = 0;
    isWork.buckets[bucket] = e;
    return e;
}

// Builds the edge table and, for each element, the list of its edge records in slot order. Two
// tetrahedra sharing a face reserve room for 12 edges and store 12 entries, but create only 9
// records. The slot order has to be kept because the polygon walk identifies edges by their place.
bool isiHashElementEdges(const ElementList* list, const Material* material) {
    // The room: every edge of every element that takes part, at most.
    long long room = 0;
    int largestId = 0;
    for (const Element* e = list->first; e; e = e->next) {
        if (e->id > largestId) largestId = e->id;
        int count = 0;
        if (isiElementTakesPart(e, material) && isiElementEdges(e->nodeCount, &count)) room += count;
    }
    // Edge numbers and list positions are stored as 32-bit integers, so a larger total is refused
    // before the casts below.
    if (room > 0x7FFFFFFF) {
        gnOutOfMemory("isiHashElementEdges");
        return false;
    }
    try {
        // Both arrays are indexed by element id, hence one more entry than the largest id.
        isWork.elementStart.assign(static_cast<std::size_t>(largestId) + 1, 0);
        isWork.elementEdgeCount.assign(static_cast<std::size_t>(largestId) + 1, 0);
        isWork.elementEdges.clear();
        isWork.elementEdges.reserve(static_cast<std::size_t>(room));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("isiHashElementEdges");
        return false;
    }
    if (!isiInitEdgeAvailStack(static_cast<int>(room)) || !isiInitEdgeHashTable(largestId)) return false;
    bool told = false;
    for (const Element* e = list->first; e; e = e->next) {
        if (!isiElementTakesPart(e, material) || e->id < 0) continue;
        int count = 0;
        const int (*slots)[2] = isiElementEdges(e->nodeCount, &count);
        if (!slots) {
            // Told once; the other elements still give their surfaces.
            if (!told) {
                tkBeep();
                gnMessage(mkStop, gnFormatText("Unsupported element encountered (%d nodes). Can't generate isosurface",
                                               e->nodeCount)
                                      .c_str());
                told = true;
            }
            continue;
        }
        if (!isiElementNodesKnown(e)) continue;
        const std::size_t id = static_cast<std::size_t>(e->id);
        isWork.elementStart[id] = static_cast<std::int32_t>(isWork.elementEdges.size());
        for (int s = 0; s < count; ++s) {
            const int edge = isiFindOrAddEdge(e->nodes[slots[s][0]]->id, e->nodes[slots[s][1]]->id, e->id);
            if (edge < 0) {
                gnOutOfMemory("isiHashElementEdges");
                return false;
            }
            isWork.elementEdges.push_back(edge);
        }
        // The count is written last. Elements that were skipped keep zero, and isiIsoSurface
        // passes over them.
        isWork.elementEdgeCount[id] = static_cast<std::uint8_t>(count);
    }
    return true;
}

// ---- Gradients ----------------------------------------------------------------------------

int isiEstimateGradientsAtNode(MeshNode* node, int stamp, const double* values) {
    constexpr int kMostNeighbors = 256;
    double dx[kMostNeighbors], dy[kMostNeighbors], dz[kMostNeighbors], dv[kMostNeighbors], d2[kMostNeighbors];
    int count = 0;
    bool tooMany = false;
    // The stamp marks nodes already met, so a neighbour shared by several elements counts once and
    // the node is not its own neighbour.
    node->mark = stamp;
    const double v0 = values[node->id - 1];
    double largest = 0.0;
    for (const ElementLink* link = node->elementLinks; link && !tooMany; link = link->next) {
        const Element* e = link->element;
        if (!e || !e->nodes) continue;
        for (int s = 0; s < e->nodeCount; ++s) {
            MeshNode* n = e->nodes[s];
            if (!n || n->mark == stamp) continue;
            n->mark = stamp;
            if (n->id < 1 || n->id > static_cast<int>(isWork.meshNodes.size())) continue;
            if (count == kMostNeighbors) {
                tooMany = true;
                break;
            }
            dx[count] = n->x - node->x;
            dy[count] = n->y - node->y;
            dz[count] = n->z - node->z;
            dv[count] = values[n->id - 1] - v0;
            d2[count] = dx[count] * dx[count] + dy[count] * dy[count] + dz[count] * dz[count];
            if (d2[count] > largest) largest = d2[count];
            ++count;
        }
    }
    Mpoint3 g{0.0, 0.0, 0.0};
    const bool failed = tooMany || count < 3;
    if (failed) {
        // One message for the build, however many nodes fail; those nodes
        // have no gradient to give and take zero.
        if (!isWork.gradientReported) {
            tkBeep();
            gnMessage(mkStop, "Error in isiEstimateGradientsAtNode.");
            isWork.gradientReported = true;
        }
    } else {
        const double r = std::sqrt(largest);
        double a[3][3] = {}, b[3] = {};
        for (int i = 0; i < count; ++i) {
            const double d = std::sqrt(d2[i]);
            // A neighbour at the same place has no direction and would divide by zero in the
            // weight.
            if (!(d > 1e-20)) continue;
            // The weight falls with distance and reaches zero at the farthest neighbour. With r =
            // 2, a neighbour at 0.5 weighs 2.25, one at 1 weighs 0.25 and one at 2 nothing.
            const double q = (r - d) / (r * d);
            const double w = q * q;
            a[0][0] += w * dx[i] * dx[i];
            a[0][1] += w * dx[i] * dy[i];
            a[0][2] += w * dx[i] * dz[i];
            a[1][1] += w * dy[i] * dy[i];
            a[1][2] += w * dy[i] * dz[i];
            a[2][2] += w * dz[i] * dz[i];
            b[0] += w * dv[i] * dx[i];
            b[1] += w * dv[i] * dy[i];
            b[2] += w * dv[i] * dz[i];
        }
        // Only the upper half was summed; the solver and the determinant need the full matrix.
        a[1][0] = a[0][1];
        a[2][0] = a[0][2];
        a[2][1] = a[1][2];
        // Neighbours in one plane through the node (or all at the largest
        // distance, which weighs nothing) give no estimate: zero. The
        // weighted matrix is symmetric and not negative, so its determinant
        // is at most the product of its diagonal.
        const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
        const double bound = a[0][0] * a[1][1] * a[2][2];
        double x[3];
        // The determinant is compared with a bound of the same scale, so the test does not depend
        // on the size of the mesh.
        if (bound > 0.0 && det > 1e-12 * bound && mxSolve3x3System(a, x, b)) g = {x[0], x[1], x[2]};
    }
    if (!isWork.uniform) isWork.gradients[static_cast<std::size_t>(node->id - 1)] = g;
    else isWork.gradient = g;
    return failed ? 1 : 0;
}

int isiEstimateGradientsAtNodes(const NodeList* nodes, const double* values) {
    try {
        // The array has to exist before the loop, because each estimate is written straight to its
        // node's place.
        isWork.gradients.assign(isWork.meshNodes.size(), Mpoint3{0.0, 0.0, 0.0});
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("isiEstimateGradientsAtNodes");
        return 1;
    }
    isWork.uniform = false;
    // Marks left from earlier use could equal a new stamp and hide neighbours, so all are reset.
    // The stamp is raised before each use, so the first one already differs from the reset value,
    // and no clearing is needed between nodes.
    for (MeshNode* n = nodes->first; n; n = n->next) n->mark = INT_MIN;
    int stamp = INT_MIN;
    for (MeshNode* n = nodes->first; n; n = n->next) {
        if (!n->elementLinks || n->id < 1 || n->id > static_cast<int>(isWork.meshNodes.size())) continue;
        ++stamp;
        // A node that fails keeps a zero gradient and does not stop the build; only a lack of
        // memory makes this routine return 1.
        isiEstimateGradientsAtNode(n, stamp, values);
    }
    return 0;
}

// ---- One iso value ------------------------------------------------------------------------

int isiComputeEdgeCrossings(TriList* list, double value, double* values) {
    HashTable* points = nullptr;
    HashTable* normals = nullptr;
    if (!isiOpenCrossingTables(list, &points, &normals, "isiComputeEdgeCrossings")) {
        soFreeTriList(&list);
        return 1;
    }
    // A millionth of the value range: values from 0 to 200 give 0.0002. When all values are equal
    // it is zero and nothing is nudged.
    const double epsilon = (isWork.largest - isWork.smallest) * 1e-6;
    int failed = 0;
    for (int e = 0; e < isWork.edgeCount && !failed; ++e) {
        IsoEdge& r = isWork.edges[e];
        double& a = values[r.nodeA - 1];
        double& b = values[r.nodeB - 1];
        isiNudgeValue(&a, value, epsilon);
        isiNudgeValue(&b, value, epsilon);
        // Both ends are nudged before they are compared. Since each end keeps its side, the
        // elements around a node agree on which edges are crossed.
        if ((a < value && b < value) || (a > value && b > value)) {
            r.crossed = 0;
            // The records serve every iso value in turn, so the crossing of the previous surface
            // has to be cleared.
            r.vertex = r.normal = -1;
            continue;
        }
        r.crossed = 1;
        failed = isiEdgeCross(list, r.nodeA, r.nodeB, r.owner, value, values, points, normals, &r.vertex, &r.normal,
                              "isiEdgeCross");
    }
    // The tables only serve to find duplicates; the points and normals themselves stay in the
    // list.
    utFreeHashTable(points);
    utFreeHashTable(normals);
    if (failed) soFreeTriList(&list);
    return failed;
}

// Builds the finished list for one value, or returns null when nothing is crossed or a step fails.
// The elements are taken in order of id from the table that isiHashElementEdges filled, and the
// values may be nudged on the way.
TriList* isiIsoSurface(const ElementList* /*list*/, double value, double* values) {
    TriList* list = isiInitIsoSurfaceTrilist();
    if (!list) return nullptr;
    if (isiComputeEdgeCrossings(list, value, values)) return nullptr;
    std::int32_t vertex[12], normal[12];
    const std::size_t ids = isWork.elementEdgeCount.size();
    for (std::size_t id = 0; id < ids; ++id) {
        const int count = isWork.elementEdgeCount[id];
        if (!count) continue;
        const std::int32_t* edges = &isWork.elementEdges[static_cast<std::size_t>(isWork.elementStart[id])];
        bool crossed = false;
        for (int s = 0; s < count; ++s) {
            const IsoEdge& r = isWork.edges[edges[s]];
            vertex[s] = r.vertex;
            normal[s] = r.normal;
            // An element without any crossed edge is skipped before the polygon walk.
            crossed = crossed || r.vertex >= 0;
        }
        if (crossed && !isiContourElement(list, vertex, normal, count)) {
            soFreeTriList(&list);
            return nullptr;
        }
    }
    if (!isiFinishIsoSurfaceTrilist(&list)) return nullptr;
    return list;
}

// ---- Build driver -------------------------------------------------------------------------

void isCreateIsoSurfaces() {
    IsoSurfaceData& d = isoSurfaceData;
    // The early returns up to the preparation leave the rebuild flags set, so a later call tries
    // again.
    if (!d.initialised || !me3DMesh.nodes.first) return;
    bool anySurface = false, anyCap = false;
    for (const IsoSurfaceValue* s : d.surfaces) anySurface = anySurface || (s && s->rebuild);
    for (const IsoCapRange* c : d.caps) anyCap = anyCap || (c && c->rebuild);
    if (!anySurface && !anyCap) return;
    const DataSetList& sets = me3DMesh.nodes.scalarDataSets;
    if (sets.count <= 0 || !sets.active) return;
    if (!isiPrepareMeshBuild("isCreateIsoSurfaces")) return;
    if (anySurface) {
        // The edge table and gradients do not depend on the iso value, so they are made once for
        // all surfaces. The gradients come before the first surface and therefore use values that
        // have not been nudged.
        const bool ready = isiHashElementEdges(&me3DMesh.elements, nullptr) &&
                           isiEstimateGradientsAtNodes(&me3DMesh.nodes, isWork.values.data()) == 0;
        for (IsoSurfaceValue* s : d.surfaces) {
            if (!s || !s->rebuild) continue;
            // The flag is cleared and the old list freed before anything can fail, so a surface
            // that cannot be built ends up empty and does not show outdated triangles.
            s->rebuild = 0;
            soFreeTriList(&s->list);
            if (!ready || !isIsoValueSet(s->value)) continue;
            s->list = isiIsoSurface(&me3DMesh.elements, s->value, isWork.values.data());
            if (s->list && !isiGiveColorCache(s->list, "isCreateIsoSurfaces")) soFreeTriList(&s->list);
        }
        std::free(isWork.edges);
        // The pointer is cleared because isiFreeWork frees it again at the end. The node values
        // and positions stay in place while the caps are built.
        isWork.edges = nullptr;
        isWork.edgeCount = isWork.edgeCapacity = 0;
        isWork.buckets = {};
        isWork.elementStart = {};
        isWork.elementEdgeCount = {};
        isWork.elementEdges = {};
        isWork.gradients = {};
    }
    if (anyCap) isiBuildCaps();
    isiFreeWork();
    d.owner = ioMesh;
    // The mapping runs after all surfaces and caps have been rebuilt and the working state is
    // gone.
    fnMapVectorFunctionToMeshIsosurfaces();
}
