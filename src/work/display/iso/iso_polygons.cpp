// The steps shared by the mesh and grid builders: the list being built and
// its crossing tables, one edge crossing, the polygon walk through one
// element or cell with its triangulation, and the finishing of a list.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "work/display/iso/iso.h"
#include "work/display/iso/iso_build.h"
#include "work/display/iso/triangle_normals.h"
#include "foundation/hash.h"
#include "foundation/large_pages.h"
#include "work/media/flow/trilist_neighbors.h"
#include "foundation/trilist.h"
#include "foundation/messages.h"

namespace {

// The faces of each element kind: the edges of each face in walk order
// (-1 pads a triangular face), and the two faces of each edge.
struct IsoKind {
    // The edge count doubles as the lookup key in isiKindOf, which works because the four kinds
    // have different counts: 6, 8, 9 and 12.
    int edges;
    const int (*faceEdges)[4];
    const int* faceA;
    const int* faceB;
};

// The numbers are row indices into the edge tables of mesh_surfaces.cpp, so both must be changed
// together. Row 0 here names edges {3, 1}, {2, 3} and {1, 2}, which close the face on node slots
// 1, 2 and 3.
constexpr int kTetrahedronFaces[4][4] = {{2, 1, 0, -1}, {4, 3, 1, -1}, {4, 2, 5, -1}, {0, 3, 5, -1}};
// The A and B arrays are the inverse of the face table and must agree with it. Edge 3 stands in
// face rows 1 and 3, so A[3] is 1 and B[3] is 3; a mismatch would send the walk onto a face that
// lacks the edge.
constexpr int kTetrahedronA[6] = {0, 0, 0, 1, 1, 2};
constexpr int kTetrahedronB[6] = {3, 1, 2, 3, 2, 3};
constexpr int kPyramidFaces[5][4] = {{3, 2, 1, 0}, {3, 5, 4, -1}, {2, 4, 6, -1}, {1, 6, 7, -1}, {0, 7, 5, -1}};
constexpr int kPyramidA[8] = {0, 0, 0, 0, 1, 1, 2, 3};
constexpr int kPyramidB[8] = {4, 3, 2, 1, 2, 4, 3, 4};
constexpr int kWedgeFaces[5][4] = {{0, 2, 1, -1}, {3, 5, 4, -1}, {6, 2, 8, 3}, {7, 1, 6, 4}, {8, 0, 7, 5}};
constexpr int kWedgeA[9] = {0, 0, 0, 1, 1, 1, 2, 3, 2};
constexpr int kWedgeB[9] = {4, 3, 2, 2, 3, 4, 3, 4, 4};
constexpr int kHexahedronFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7},  {1, 9, 7, 8},
                                        {2, 8, 6, 10}, {3, 10, 5, 11}, {0, 11, 4, 9}};
constexpr int kHexahedronA[12] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 3, 4};
constexpr int kHexahedronB[12] = {5, 2, 3, 4, 5, 4, 3, 2, 3, 5, 4, 5};

const IsoKind* isiKindOf(int edgeCount) {
    static const IsoKind kinds[] = {{6, kTetrahedronFaces, kTetrahedronA, kTetrahedronB},
                                    {8, kPyramidFaces, kPyramidA, kPyramidB},
                                    {9, kWedgeFaces, kWedgeA, kWedgeB},
                                    {12, kHexahedronFaces, kHexahedronA, kHexahedronB}};
    for (const IsoKind& k : kinds)
        if (k.edges == edgeCount) return &k;
    return nullptr;
}

template <typename T>
bool isiGrowArray(T** array, int count) {
    // A failed realloc leaves the old block valid, so the pointer is replaced only on success and
    // the list can still be freed by its owner. A count of zero or less asks for one element.
    T* grown = static_cast<T*>(std::realloc(*array, sizeof(T) * static_cast<std::size_t>(count > 0 ? count : 1)));
    if (!grown) return false;
    *array = grown;
    return true;
}

template <typename T>
void isiShrinkArray(T** array, int count) {
    // A request for zero bytes could free the block and leave a stale pointer in the list, so an
    // empty array keeps its old room.
    if (count <= 0) return;
    if (T* shrunk = static_cast<T*>(std::realloc(*array, sizeof(T) * static_cast<std::size_t>(count)))) *array = shrunk;
}

// Half the edge table's size: the first room of a list's arrays.
int isiFirstRoom() {
    // A prime of 101 gives 50 entries. The prime has to be set before a list is started; with it
    // still zero the room is one entry and the arrays grow from there.
    const int half = isWork.prime / 2;
    return half > 0 ? half : 1;
}

}  // namespace

TriList* isiInitIsoSurfaceTrilist() {
    TriList* list = soInitTriList();
    if (!list) return nullptr;
    const int capacity = isiFirstRoom();
    list->tris = static_cast<TriListTriangle*>(std::malloc(sizeof(TriListTriangle) * static_cast<std::size_t>(capacity)));
    if (!list->tris) {
        soFreeTriList(&list);
        gnOutOfMemory("isiInitIsoSurfaceTrilist");
        return nullptr;
    }
    utAdviseLargePages(list->tris, sizeof(TriListTriangle) * static_cast<std::size_t>(capacity));
    // The triangle capacity lives in the shared work state and not in the list, so only one list
    // can be under construction at a time.
    isWork.triangleCapacity = capacity;
    return list;
}

// Opens the two tables that merge equal points and equal normals, and gives the list arrays of
// matching size. On failure both table pointers come back null, while arrays already allocated
// stay on the list, which the caller must then free.
bool isiOpenCrossingTables(TriList* list, HashTable** points, HashTable** normals, const char* routine) {
    const int room = isiFirstRoom();
    *points = utHashTableInit(room);
    *normals = *points ? utHashTableInit(room) : nullptr;
    bool ok = *points && *normals;
    if (ok) {
        // The arrays take the capacity the table reports and not the room asked for, because an
        // index returned by the table is used directly as a subscript.
        const std::size_t v = static_cast<std::size_t>((*points)->capacity);
        list->verts = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * v));
        list->vertIds = static_cast<std::int32_t*>(std::malloc(sizeof(std::int32_t) * v));
        list->vertScalars = static_cast<double*>(std::malloc(sizeof(double) * v));
        list->normals = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * static_cast<std::size_t>((*normals)->capacity)));
        ok = list->verts && list->vertIds && list->vertScalars && list->normals;
        if (!ok) gnOutOfMemory(routine);
        if (ok) {
            utAdviseLargePages(list->verts, sizeof(Mpoint3) * v);
            utAdviseLargePages(list->vertIds, sizeof(std::int32_t) * v);
            utAdviseLargePages(list->vertScalars, sizeof(double) * v);
        }
    }
    if (!ok) {
        utFreeHashTable(*points);
        utFreeHashTable(*normals);
        *points = *normals = nullptr;
        return false;
    }
    isWork.vertexCapacity = (*points)->capacity;
    list->nverts = 0;
    list->nnormals = 0;
    return true;
}

void isiNudgeValue(double* v, double value, double epsilon) {
    if (std::fabs(*v - value) < epsilon) *v += *v >= value ? epsilon : -epsilon;
}

int isiEdgeCross(TriList* list, int a, int b, int owner, double value, const double* values, HashTable* points,
                 HashTable* normals, std::int32_t* vertex, std::int32_t* normal, const char* routine) {
    return isiEdgeCrossAt(list, a, b, isiNodePosition(a), isiNodePosition(b), owner, value, values, points, normals,
                          vertex, normal, routine);
}

int isiEdgeCrossAt(TriList* list, int a, int b, const Mpoint3& pa, const Mpoint3& pb, int owner, double value,
                   const double* values, HashTable* points, HashTable* normals, std::int32_t* vertex,
                   std::int32_t* normal, const char* routine) {
    const double va = values[a - 1], vb = values[b - 1];
    // The strict comparisons rule out a zero divisor. Values 2 and 6 with iso value 3 give t =
    // 0.25, a quarter of the way from a to b. A value equal to va gives 0, and what remains, such
    // as a value equal to vb, keeps 1 and lands on b.
    double t = 1.0;
    if ((va < value && value < vb) || (vb < value && value < va))
        t = (value - va) / (vb - va);
    else if (value == va)
        t = 0.0;
    const double x = pa.x + t * (pb.x - pa.x), y = pa.y + t * (pb.y - pa.y), z = pa.z + t * (pb.z - pa.z);
    int found = 0;
    const int index = utFindOrAddMpoint3(points, &list->verts, x, y, z, isWork.extent[0], isWork.extent[1],
                                         isWork.extent[2], isWork.origin[0], isWork.origin[1], isWork.origin[2], &found);
    if (index < 0) return 1;  // reported by the table
    // The point table is handed the address of the vertex array and may enlarge it. The ids and
    // scalars run parallel to it and must follow before the new index is written to them.
    if (points->capacity != isWork.vertexCapacity) {
        if (!isiGrowArray(&list->vertIds, points->capacity) || !isiGrowArray(&list->vertScalars, points->capacity)) {
            gnOutOfMemory(routine);
            return 1;
        }
        isWork.vertexCapacity = points->capacity;
    }
    // Edges that cross at the same point share one vertex, and it keeps the owner of the first
    // edge that produced it.
    if (!found) {
        list->vertIds[index] = owner;
        list->vertScalars[index] = value;
        list->nverts = points->count;
    }
    // The normal is the gradient interpolated along the edge, kept as a
    // unit vector as every list's normals are.
    const Mpoint3 ga = isiNodeGradient(a), gb = isiNodeGradient(b);
    double n[3] = {(1.0 - t) * ga.x + t * gb.x, (1.0 - t) * ga.y + t * gb.y, (1.0 - t) * ga.z + t * gb.z};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Where both gradients are zero or cancel out there is no direction, and the zero vector is
    // stored instead of dividing by zero.
    if (length > 1e-300)
        for (double& c : n) c /= length;
    const int ni = utFindOrAddNormal(normals, &list->normals, n[0], n[1], n[2], &found);
    if (ni < 0) return 1;
    list->nnormals = normals->count;
    *vertex = index;
    *normal = ni;
    return 0;
}

// ---- Polygons -----------------------------------------------------------------------------

int isiFindFirstUnusedEdge(const std::int32_t* vertex, int edgeCount) {
    // An entry of -1 means either that the edge is not crossed or that a polygon has already used
    // it, so repeated calls work through the separate polygons of one element.
    for (int k = 0; k < edgeCount; ++k)
        if (vertex[k] >= 0) return k;
    return -1;
}

// Steps across the edge to its other face and picks an unused crossed edge there. It returns -1
// when that face has none left, which is how a polygon closes.
int isiWalkToNextEdge(int edge, int* face, const std::int32_t* vertex, const std::int32_t* original,
                      const std::int32_t* normal, const TriList* list, int edgeCount) {
    const IsoKind* kind = isiKindOf(edgeCount);
    if (!kind) return -1;
    *face = kind->faceA[edge] == *face ? kind->faceB[edge] : kind->faceA[edge];
    int best = -1;
    double bestDistance = 0.0;
    int candidates = 0;
    // The walk has already set the current edge to -1 in its working copy, so its point has to
    // come from the untouched original.
    const Mpoint3& from = list->verts[original[edge]];
    for (int s = 0; s < 4; ++s) {
        const int c = kind->faceEdges[*face][s];
        if (c < 0 || c == edge || vertex[c] < 0) continue;
        ++candidates;
        // Several crossings on the face: the one nearest the tangent plane
        // of the candidate; the earlier one on a tie.
        const Mpoint3& p = list->verts[vertex[c]];
        const Mpoint3& n = list->normals[normal[c]];
        const double distance = std::fabs((p.x - from.x) * n.x + (p.y - from.y) * n.y + (p.z - from.z) * n.z);
        if (best < 0 || distance < bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    return candidates ? best : -1;
}

bool isiMakeTriangleRoom(TriList* list, int slack, int extra) {
    // True means at least slack + 1 free places: slack 0 guarantees one triangle and slack 1
    // guarantees two.
    if (isWork.triangleCapacity - slack > list->ntris) return true;
    // The extra keeps small lists growing where a fifth rounds away: capacity 2 with extra 1
    // becomes 3.
    const int capacity = static_cast<int>(isWork.triangleCapacity * 1.2 + extra);
    if (!isiGrowArray(&list->tris, capacity)) return false;
    isWork.triangleCapacity = capacity;
    return true;
}

bool isiAddTriangle(TriList* list, int a, int b, int c, int na, int nb, int nc, int kind) {
    if (list->ntris >= isWork.triangleCapacity && !isiMakeTriangleRoom(list, 0, 1)) return false;
    TriListTriangle& t = list->tris[list->ntris++];
    std::memset(&t, 0, sizeof t);
    t.vertex[0] = a;
    t.vertex[1] = b;
    t.vertex[2] = c;
    t.vnormal[0] = na;
    t.vnormal[1] = nb;
    t.vnormal[2] = nc;
    t.fnormal = -1;
    // The kind counts the sides that run inside the polygon: 0 for a whole triangle, 1 when only
    // the side from the third to the first vertex is inside, and 2 when only the side from the
    // first to the second lies on the outline.
    t.kind = kind;
    return true;
}

// Turns the crossings of one element into closed polygons and fans each into triangles. In a
// tetrahedron with edges 3, 4 and 5 crossed, the walk starts at 3, finds 5 on face 3, then 4 on
// face 2, and stops on face 1, giving one triangle.
bool isiContourElement(TriList* list, const std::int32_t* vertex, const std::int32_t* normal, int edgeCount) {
    const IsoKind* kind = isiKindOf(edgeCount);
    if (!kind) return true;
    std::int32_t w[12], original[12];
    std::memcpy(w, vertex, sizeof(std::int32_t) * static_cast<std::size_t>(edgeCount));
    std::memcpy(original, vertex, sizeof(std::int32_t) * static_cast<std::size_t>(edgeCount));
    for (;;) {
        int k = isiFindFirstUnusedEdge(w, edgeCount);
        if (k < 0) return true;
        int face = kind->faceA[k];
        // Each edge is used once, so a polygon has at most 12 points.
        int pv[13], pn[13];
        int m = 0;
        pv[m] = w[k];
        pn[m++] = normal[k];
        w[k] = -1;
        for (int next; (next = isiWalkToNextEdge(k, &face, w, original, normal, list, edgeCount)) >= 0; k = next) {
            // Neighbouring edges that meet the surface at a shared node carry the same vertex.
            // Repeats are dropped here and at the closing point below, so no triangle gets a
            // zero-length side; fewer than three points left give no triangle.
            if (w[next] != pv[m - 1]) {
                pv[m] = w[next];
                pn[m++] = normal[next];
            }
            w[next] = -1;
        }
        if (m > 1 && pv[m - 1] == pv[0]) --m;
        bool ok = true;
        if (m == 3) {
            ok = isiMakeTriangleRoom(list, 0, 1) && isiAddTriangle(list, pv[0], pv[1], pv[2], pn[0], pn[1], pn[2], 0);
        } else if (m == 4) {
            ok = isiMakeTriangleRoom(list, 1, 2) && isiAddTriangle(list, pv[0], pv[1], pv[2], pn[0], pn[1], pn[2], 1) &&
                 isiAddTriangle(list, pv[2], pv[3], pv[0], pn[2], pn[3], pn[0], 1);
        } else if (m >= 5) {
            const int last = m - 1;
            // A polygon of m points needs m - 2 triangles, so this reserves more than enough.
            ok = isiMakeTriangleRoom(list, last, last) &&
                 isiAddTriangle(list, pv[0], pv[1], pv[2], pn[0], pn[1], pn[2], 1);
            // For six points the fan is 0-1-2, then 2-3-0 and 3-4-0 from this loop, then 4-5-0.
            // Five points leave one pass of the loop.
            for (int j = 2; ok && j <= last - 2; ++j)
                ok = isiAddTriangle(list, pv[j], pv[j + 1], pv[0], pn[j], pn[j + 1], pn[0], 2);
            ok = ok && isiAddTriangle(list, pv[last - 1], pv[last], pv[0], pn[last - 1], pn[last], pn[0], 1);
        }
        if (!ok) {
            gnOutOfMemory("isiContourElement");
            return false;
        }
    }
}

// ---- Finishing ----------------------------------------------------------------------------

void isGetTrilistNeighbors(TriList* list) { flGetTrilistNeighbors(list); }

// A false result means the list has been freed, either because it came out empty or because its
// normals failed, and the caller must not use it again.
bool isiFinishIsoSurfaceTrilist(TriList** list) {
    TriList* l = *list;
    if (l->nverts <= 0 || l->ntris <= 0) {
        soFreeTriList(list);
        return false;
    }
    // The arrays are trimmed to their used counts before the closing passes, so nothing may be
    // added to the list afterwards.
    isiShrinkArray(&l->verts, l->nverts);
    isiShrinkArray(&l->vertIds, l->nverts);
    isiShrinkArray(&l->vertScalars, l->nverts);
    isiShrinkArray(&l->normals, l->nnormals);
    isiShrinkArray(&l->tris, l->ntris);
    soComputeTriListBounds(l);
    if (!isComputeTriangleNormals(l)) {
        soFreeTriList(list);
        return false;
    }
    isGetTrilistNeighbors(l);
    return true;
}

bool isiGiveColorCache(TriList* list, const char* routine) {
    std::free(list->vertHints);
    list->vertHints = static_cast<std::int32_t*>(std::malloc(sizeof(std::int32_t) * static_cast<std::size_t>(list->nverts > 0 ? list->nverts : 1)));
    if (!list->vertHints) {
        gnOutOfMemory(routine);
        return false;
    }
    // Every vertex starts at -1, and the array is sized by the final vertex count, so this has to
    // run after the list is finished.
    for (int v = 0; v < list->nverts; ++v) list->vertHints[v] = -1;
    return true;
}
