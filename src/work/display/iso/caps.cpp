// Iso-caps: the part of the object's boundary on which the value lies in a
// band. The boundary faces are collected (the 3D mesh's boundary faces, or
// the quadrilaterals of the 3D grid's shell lists), their directed edges
// hashed, and each face's part inside the band turned into triangles.
#include <cstdlib>
#include <cstring>
#include <new>

#include "data/datasets/material.h"
#include "work/display/iso/iso.h"
#include "work/display/iso/iso_build.h"
#include "data/display/isosurface_data.h"
#include "work/display/iso/triangle_normals.h"
#include "foundation/hash.h"
#include "data/grid/grid_faces.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "foundation/trilist.h"
#include "foundation/messages.h"

namespace {

// The bucket of an ordered node pair. Both ids are mixed in 64 bits: the
// bitwise and of two ids of a shell collapses so many pairs that chains
// run to hundreds of records, and a product of grid ids passes 32 bits.
std::size_t isiFaceBucket(int a, int b) {
    // The ids go through unsigned so that a sign bit cannot spread into the upper half. The order
    // counts: 3, 7 and 7, 3 make different keys.
    unsigned long long key = (static_cast<unsigned long long>(static_cast<unsigned>(a)) << 32) | static_cast<unsigned>(b);
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    // The table needs at least one bucket here, which isiInitFaceHashTable sees to.
    return static_cast<std::size_t>(key % isWork.faceBuckets.size());
}

// A new record from the pool for the directed edge a -> b; -1 when the
// pool is spent.
int isiNewFaceEdge(int a, int b, int owner, int normalA, int normalB) {
    // The new record belongs to no hash chain yet; isiFindOrAddFaceEdge links it in, while the
    // grid's variant leaves it out.
    const int e = isiTakeFaceEdgeRecord();
    if (e < 0) return -1;
    isWork.faceEdges[static_cast<std::size_t>(e)] = IsoFaceEdge{-1, a, b, -1, -1, owner, normalA, normalB, 0};
    return e;
}

// Ids count from 1 and the value of node id is at id - 1, so the id must lie between 1 and the
// number of values. A null node is refused as well.
bool isiNodeIdKnown(const MeshNode* n) {
    return n && n->id >= 1 && n->id <= static_cast<int>(isWork.values.size());
}

template <typename T>
void isiShrink(T** array, int count) {
    // A realloc to zero bytes may free the block, so an empty array is left alone.
    if (count <= 0) return;
    // When realloc fails the old block is still valid, so the pointer changes only on success and
    // the array merely stays larger.
    if (T* shrunk = static_cast<T*>(std::realloc(*array, sizeof(T) * static_cast<std::size_t>(count)))) *array = shrunk;
}

// The first of the grid's shell lists that has triangles.
const TriList* isiFirstShellList() {
    for (const MaterialZone* z = gd3DGrid.materialZones; z; z = z->next)
        if (z->triangles && z->triangles->ntris > 0) return z->triangles;
    return nullptr;
}

}  // namespace

bool isiInitFaceAvailStack(int faces) {
    try {
        // A face has at most four directed edges, so 100 faces get a pool of 404 records.
        // Reserving them at once, with the same limit in faceEdgeCapacity, means the vector does
        // not move while it fills.
        isWork.faceEdges.clear();
        isWork.faceEdges.reserve(4 * static_cast<std::size_t>(faces) + 4);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(isWork.object == iobGrid ? "isiInitCellFaceAvailStack" : "isiInitFaceAvailStack");
        return false;
    }
    isWork.faceEdgeCapacity = 4 * faces + 4;
    return true;
}

bool isiInitFaceHashTable(int faces) {
    isWork.facePrime = isiNextPrime(faces);
    try {
        // At least one bucket, because the bucket number is a remainder by the table's size; -1
        // ends a chain. facePrime is also used later to size the point table and the first block
        // of triangles.
        isWork.faceBuckets.assign(static_cast<std::size_t>(isWork.facePrime > 0 ? isWork.facePrime : 1), -1);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(isWork.object == iobGrid ? "isiInitCellFaceHashTable" : "isiInitFaceHashTable");
        return false;
    }
    return true;
}

int isiTakeFaceEdgeRecord() {
    if (static_cast<std::int32_t>(isWork.faceEdges.size()) >= isWork.faceEdgeCapacity) return -1;
    isWork.faceEdges.emplace_back();
    return static_cast<int>(isWork.faceEdges.size()) - 1;
}

// Matches an edge only in the same direction: 7 to 9 and 9 to 7 are two records, so each keeps its
// start and end as its own face runs. A repeated edge returns the first record, with the owner it
// was given then.
int isiFindOrAddFaceEdge(int nodeA, int nodeB, int owner) {
    const std::size_t bucket = isiFaceBucket(nodeA, nodeB);
    for (int e = isWork.faceBuckets[bucket]; e >= 0; e = isWork.faceEdges[static_cast<std::size_t>(e)].next) {
        const IsoFaceEdge& r = isWork.faceEdges[static_cast<std::size_t>(e)];
        if (r.nodeA == nodeA && r.nodeB == nodeB) return e;
    }
    const int e = isiNewFaceEdge(nodeA, nodeB, owner, 0, 0);
    if (e < 0) return -1;
    // The record is linked at the front of its chain, by index rather than by pointer.
    isWork.faceEdges[static_cast<std::size_t>(e)].next = isWork.faceBuckets[bucket];
    isWork.faceBuckets[bucket] = e;
    return e;
}

int isiFindOrAddCellFaceEdge(int nodeA, int nodeB, int cellId, int normalA, int normalB) {
    // An edge of the grid belongs to one face of one cell, which the shell
    // holds once: it is never met again, and is taken straight from the
    // pool.
    return isiNewFaceEdge(nodeA, nodeB, cellId, normalA, normalB);
}

// The faces and edges serve all bands of one build, so this runs after the last cap or when a mesh
// yields no faces.
void isiFreeFaces() {
    isWork.capNodeVertex = {};
    isWork.capNodesReached = {};
    isWork.faces = {};
    isWork.faceBuckets = {};
    isWork.faceEdges = {};
    isWork.faceEdgeCapacity = 0;
    isWork.facePrime = 0;
}

// ---- Collecting the faces -----------------------------------------------------------------

bool isiHashElementFaceEdges() {
    // The faces are gathered before anything is hashed, because the edge pool and the bucket table
    // are sized from their number.
    struct Handle {
        const Element* element;
        int face;
    };
    std::vector<Handle> handles;
    try {
        if (!isoSurfaceOptions.visibleRegionOnly) {
            for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
                if (f->element) handles.push_back({f->element, f->face});
        } else {
            for (const Element* e = me3DMesh.elements.first; e; e = e->next) {
                if (!e->exteriorFaces) continue;
                const int faces = elGetNumberOfFaces(e);
                // Bit k of exteriorFaces stands for face k: a mask of 5 gives faces 0 and 2.
                for (int k = 0; k < faces && k < 8; ++k)
                    if (e->exteriorFaces & (1u << k)) handles.push_back({e, k});
            }
        }
        isWork.faces.clear();
        isWork.faces.reserve(handles.size());
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("isiHashElementFaceEdges");
        return false;
    }
    const int n = static_cast<int>(handles.size());
    if (n == 0) return false;
    if (!isiInitFaceAvailStack(n) || !isiInitFaceHashTable(n)) return false;
    for (const Handle& h : handles) {
        MeshNode* q[4] = {nullptr, nullptr, nullptr, nullptr};
        elGetFaceNodes(h.element, h.face, &q[0], &q[1], &q[2], &q[3]);
        // A fourth node left null makes the face a triangle.
        const int corners = q[3] ? 4 : 3;
        bool known = true;
        for (int c = 0; c < corners; ++c) known = known && isiNodeIdKnown(q[c]);
        // A face with a node that has no value is dropped whole, since the crossings read the
        // value of each end.
        if (!known) continue;
        // A triangle's fourth edge keeps the -1, which isiContourFace skips.
        IsoFace face{{-1, -1, -1, -1}};
        for (int c = 0; c < corners; ++c) {
            // The last corner joins back to the first. The element's id travels as the owner and
            // ends up as the id of the cap vertices made on this edge.
            face.edges[c] = isiFindOrAddFaceEdge(q[c]->id, q[(c + 1) % corners]->id, h.element->id);
            if (face.edges[c] < 0) {
                gnOutOfMemory("isiHashElementFaceEdges");
                return false;
            }
        }
        isWork.faces.push_back(face);
    }
    return !isWork.faces.empty();
}

bool isiHashCellFaceEdges() {
    GridHeader& g = gd3DGrid;
    // The cast widens the first factor, so the whole product is formed in 64 bits.
    const long long cells = static_cast<long long>(isWork.ni) * isWork.nj * isWork.nk;
    std::vector<std::uint8_t> shown;
    bool changed = false;
    if (!isoSurfaceOptions.visibleRegionOnly) {
        // The shell must enclose the whole grid: every cell shown while the
        // faces are collected.
        try {
            shown.resize(static_cast<std::size_t>(cells), 1);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("isiHashCellFaceEdges");
            return false;
        }
        for (long long c = 0; c < cells; ++c) {
            GridCell* cell = g.cells[c];
            if (!cell) continue;
            // The flag is saved before it is overwritten. From here on the routine must reach its
            // end without an early return, or the cells would stay shown; later failures therefore
            // only clear ok.
            shown[static_cast<std::size_t>(c)] = cell->shown;
            if (!cell->shown) changed = true;
            cell->shown = 1;
        }
    }
    // The shell lists must match the flags just set, so they are rebuilt if a flag changed or if
    // they were out of date anyway.
    if (changed || !gd3DGridDisplayValid) gdBuildAllGridBoundaryTrilists();
    long long count = 0;
    for (const MaterialZone* z = g.materialZones; z; z = z->next)
        if (z->triangles) count += z->triangles->ntris / 2;
    // The limit keeps 4 * count + 4 within an int: the largest count let through, 0x1FFFFFFE,
    // gives 0x7FFFFFFC. The shell has two triangles per face, hence the halved counts above.
    bool ok = count < 0x1FFFFFFF && isiInitFaceAvailStack(static_cast<int>(count)) &&
              isiInitFaceHashTable(static_cast<int>(count));
    if (ok) {
        try {
            isWork.faces.clear();
            isWork.faces.reserve(static_cast<std::size_t>(count));
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("isiHashCellFaceEdges");
            ok = false;
        }
    }
    // The shell holds a face between two materials twice, once for each
    // cell: an edge of it runs the same way as an edge of a face of the
    // other cell, and must keep its own face's normals. So every edge is
    // that of one cell's face.
    for (const MaterialZone* z = g.materialZones; z && ok; z = z->next) {
        const TriList* l = z->triangles;
        if (!l || !l->tris || !l->triTags || !l->vertIds) continue;
        // Triangles i and i + 1 are the two halves of one quadrilateral, so the walk goes in twos
        // and a single last triangle is left out.
        for (int i = 0; i + 1 < l->ntris && ok; i += 2) {
            const int cell = l->triTags[i];
            if (cell <= 0) continue;
            const TriListTriangle& t0 = l->tris[i];
            const TriListTriangle& t1 = l->tris[i + 1];
            // The first two corners of each half go once round the face: halves A B C and C D A
            // give A, B, C, D.
            const int corner[4] = {t0.vertex[0], t0.vertex[1], t1.vertex[0], t1.vertex[1]};
            const int normal[4] = {t0.vnormal[0], t0.vnormal[1], t1.vnormal[0], t1.vnormal[1]};
            int node[4];
            bool known = true;
            for (int c = 0; c < 4; ++c) {
                // Once a corner fails, known stays false and the remaining array reads are
                // skipped, so no index out of range is used.
                known = known && corner[c] >= 0 && corner[c] < l->nverts;
                node[c] = known ? l->vertIds[corner[c]] : 0;
                known = known && node[c] >= 1 && node[c] <= static_cast<int>(isWork.values.size());
            }
            if (!known) continue;
            IsoFace face{};
            for (int c = 0; c < 4 && ok; ++c) {
                const int d = (c + 1) % 4;
                face.edges[c] = isiFindOrAddCellFaceEdge(node[c], node[d], cell, normal[c], normal[d]);
                if (face.edges[c] < 0) {
                    gnOutOfMemory("isiHashCellFaceEdges");
                    ok = false;
                }
            }
            if (ok) isWork.faces.push_back(face);
        }
    }
    if (changed) {
        // The cells get their saved flags back first; the rebuild after the loop then makes the
        // shell lists follow them. This also runs when collecting failed.
        for (long long c = 0; c < cells; ++c)
            if (GridCell* cell = g.cells[c]) cell->shown = shown[static_cast<std::size_t>(c)];
        gdBuildAllGridBoundaryTrilists();
    }
    return ok && !isWork.faces.empty();
}

// ---- One band -----------------------------------------------------------------------------

bool isiFaceEdgeCross(TriList* list, IsoFaceEdge& edge, double lower, double upper, const double* values,
                      HashTable* points) {
    const double a = values[edge.nodeA - 1], b = values[edge.nodeB - 1];
    // Class 0 is below the band, 1 inside and 2 above; a value equal to either bound counts as
    // inside.
    auto classOf = [&](double v) { return v < lower ? 0 : v > upper ? 2 : 1; };
    const int ca = classOf(a), cb = classOf(b);
    // The edge records are used again for each band, so the mark of the previous band is cleared
    // before the early return. Returning true there means no crossing, not a failure.
    edge.crossing = 0;
    if (ca == cb && ca != 1) return true;
    // Called only when the two ends are in different classes, so a and b differ and the division
    // is defined. With values 2 and 10 and a band from 4 to 6, the part inside runs from 0.25 to
    // 0.5.
    auto t = [&](double x) { return (x - a) / (b - a); };
    double t1 = 0.0, t2 = 1.0;
    if (ca == 0) t1 = t(lower);
    if (ca == 2) t1 = t(upper);
    if (cb == 0) t2 = t(lower);
    if (cb == 2) t2 = t(upper);
    std::int32_t* ends[2] = {&edge.first, &edge.second};
    const double ts[2] = {t1, t2};
    Mpoint3 pa{}, pb{};
    bool placed = false;
    for (int k = 0; k < 2; ++k) {
        const double s = ts[k];
        // An end at a node: the vertex that node was given before, as the
        // point table would find it.
        const int node = s == 0.0 ? edge.nodeA : s == 1.0 ? edge.nodeB : 0;
        // Node ids start at 1, so 0 can mean a point strictly between the ends. Points at a node
        // are remembered per node, which spares a table search for each further edge that meets
        // there.
        std::int32_t* known = node ? &isWork.capNodeVertex[static_cast<std::size_t>(node)] : nullptr;
        if (known && *known >= 0) {
            *ends[k] = *known;
            continue;
        }
        if (!placed) {
            pa = isiNodePosition(edge.nodeA);
            pb = isiNodePosition(edge.nodeB);
            placed = true;
        }
        int found = 0;
        const int index = utFindOrAddMpoint3(points, &list->verts, pa.x + s * (pb.x - pa.x), pa.y + s * (pb.y - pa.y),
                                             pa.z + s * (pb.z - pa.z), isWork.extent[0], isWork.extent[1],
                                             isWork.extent[2], isWork.origin[0], isWork.origin[1], isWork.origin[2],
                                             &found);
        if (index < 0) return false;
        // The point table can grow during the call above. The ids and scalars run parallel to the
        // points and must have the new size before index is written to.
        if (points->capacity != isWork.vertexCapacity) {
            const std::size_t room = static_cast<std::size_t>(points->capacity);
            auto* ids = static_cast<std::int32_t*>(std::realloc(list->vertIds, sizeof(std::int32_t) * room));
            // Each new pointer is stored at once, even if the other realloc fails, because the old
            // block is gone by then.
            if (ids) list->vertIds = ids;
            auto* scalars = static_cast<double*>(std::realloc(list->vertScalars, sizeof(double) * room));
            if (scalars) list->vertScalars = scalars;
            if (!ids || !scalars) {
                gnOutOfMemory(isWork.object == iobGrid ? "isiCellFaceEdgeCross" : "isiFaceEdgeCross");
                return false;
            }
            isWork.vertexCapacity = points->capacity;
        }
        if (!found) {
            // Only a new point gets an owner and a value; one found again keeps those of the edge
            // that made it. With values 2 and 10, s = 0.25 gives 4, the bound itself.
            list->vertIds[index] = edge.owner;
            list->vertScalars[index] = a + s * (b - a);
            list->nverts = points->count;
        }
        if (known) {
            *known = index;
            // Listed so that the entry can be put back to -1 after the band, as vertex numbers
            // hold for one list only.
            isWork.capNodesReached.push_back(node);
        }
        *ends[k] = index;
    }
    edge.crossing = 1;
    return true;
}

bool isiComputeFaceEdgeCrossings(TriList* list, double lower, double upper, const double* values) {
    const bool grid = isWork.object == iobGrid;
    const int room = isWork.facePrime / 2 > 0 ? isWork.facePrime / 2 : 1;
    HashTable* points = utHashTableInit(room);
    if (!points) return false;
    // Sized from the capacity the table reports, not from the number asked for, since later growth
    // is noticed by comparing with it.
    const std::size_t v = static_cast<std::size_t>(points->capacity);
    list->verts = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * v));
    list->vertIds = static_cast<std::int32_t*>(std::malloc(sizeof(std::int32_t) * v));
    list->vertScalars = static_cast<double*>(std::malloc(sizeof(double) * v));
    bool ok = list->verts && list->vertIds && list->vertScalars;
    if (!ok) gnOutOfMemory(grid ? "isiComputeCellFaceEdgeCrossings" : "isiComputeFaceEdgeCrossings");
    isWork.vertexCapacity = points->capacity;
    list->nverts = 0;
    try {
        // One entry more than there are values, as the ids count from 1 and index directly. It is
        // filled only when the size changes; between bands the reset below does the work.
        if (isWork.capNodeVertex.size() != isWork.values.size() + 1) isWork.capNodeVertex.assign(isWork.values.size() + 1, -1);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(grid ? "isiComputeCellFaceEdgeCrossings" : "isiComputeFaceEdgeCrossings");
        ok = false;
    }
    try {
        // Walks the edge pool and not the faces, so an edge shared by several faces is cut once.
        for (IsoFaceEdge& e : isWork.faceEdges) {
            if (!ok) break;
            ok = isiFaceEdgeCross(list, e, lower, upper, values, points);
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(grid ? "isiComputeCellFaceEdgeCrossings" : "isiComputeFaceEdgeCrossings");
        ok = false;
    }
    // Resets just the nodes this band reached, so a narrow band does not pay for the whole mesh.
    // It runs after a failure too.
    for (std::int32_t node : isWork.capNodesReached) isWork.capNodeVertex[static_cast<std::size_t>(node)] = -1;
    isWork.capNodesReached.clear();
    utFreeHashTable(points);
    return ok;
}

bool isiContourFace(TriList* list, const IsoFace& face, bool grid) {
    // Four edges with two ends each give at most eight points.
    int index[8], normal[8];
    int n = 0;
    for (int slot = 0; slot < 4; ++slot) {
        if (face.edges[slot] < 0) continue;
        const IsoFaceEdge& e = isWork.faceEdges[static_cast<std::size_t>(face.edges[slot])];
        if (!e.crossing) continue;
        // Neighbouring edges usually meet in the same vertex, which is then taken once. Where the
        // boundary leaves the band and enters again, the two vertices differ and both are kept.
        if (n == 0 || index[n - 1] != e.first) {
            index[n] = e.first;
            normal[n++] = e.normalA;
        }
        index[n] = e.second;
        normal[n++] = e.normalB;
    }
    // The round may close on its starting vertex. With corner values 5, 10, 10, 10 and a band from
    // 4 to 6, the edges give A, P, Q, A, which becomes the triangle A, P, Q.
    if (n > 2 && index[n - 1] == index[0]) --n;
    // A band that only touches a corner or an edge leaves no area, which is not an error.
    if (n < 3) return true;
    if (!grid)
        for (int& c : normal) c = 0;
    // Room for the polygon's n - 2 triangles.
    if (!isiMakeTriangleRoom(list, n - 3, 6)) {
        gnOutOfMemory(grid ? "isiContourCellFace" : "isiContourFace");
        return false;
    }
    bool ok = true;
    if (n == 3) {
        ok = isiAddTriangle(list, index[0], index[1], index[2], normal[0], normal[1], normal[2], 0);
    } else if (n == 4) {
        ok = isiAddTriangle(list, index[0], index[1], index[2], normal[0], normal[1], normal[2], 1) &&
             isiAddTriangle(list, index[2], index[3], index[0], normal[2], normal[3], normal[0], 1);
    } else {
        // A fan around point 0. Six points give 0 1 2, then 2 3 0 and 3 4 0 in the loop, and 4 5 0
        // last. The final argument equals the number of edges a triangle shares with others of the
        // same polygon: one at both ends of the fan, two between.
        const int last = n - 1;
        ok = isiAddTriangle(list, index[0], index[1], index[2], normal[0], normal[1], normal[2], 1);
        for (int j = 2; ok && j <= last - 2; ++j)
            ok = isiAddTriangle(list, index[j], index[j + 1], index[0], normal[j], normal[j + 1], normal[0], 2);
        ok = ok && isiAddTriangle(list, index[last - 1], index[last], index[0], normal[last - 1], normal[last],
                                  normal[0], 1);
    }
    if (!ok) gnOutOfMemory(grid ? "isiContourCellFace" : "isiContourFace");
    return ok;
}

namespace {

// The cap of one band over the hashed faces, mesh or grid.
TriList* isiBandCap(double lower, double upper, const double* values) {
    const bool grid = isWork.object == iobGrid;
    const char* routine = grid ? "isiGridIsoCap" : "isiIsoCap";
    if (isWork.faces.empty()) return nullptr;
    TriList* list = soInitTriList();
    if (!list) return nullptr;
    // The vertices come first, since the triangles built below refer to the indices stored in the
    // edges. On failure the partly filled list is freed here, not in the called routine.
    if (!isiComputeFaceEdgeCrossings(list, lower, upper, values)) {
        soFreeTriList(&list);
        return nullptr;
    }
    const int capacity = isWork.facePrime > 0 ? isWork.facePrime : 1;
    list->tris = static_cast<TriListTriangle*>(std::malloc(sizeof(TriListTriangle) * static_cast<std::size_t>(capacity)));
    if (!list->tris) {
        gnOutOfMemory(routine);
        soFreeTriList(&list);
        return nullptr;
    }
    isWork.triangleCapacity = capacity;
    list->ntris = 0;
    for (const IsoFace& f : isWork.faces) {
        if (f.edges[0] < 0) continue;
        if (!isiContourFace(list, f, grid)) {
            soFreeTriList(&list);
            return nullptr;
        }
    }
    // A band that misses the boundary gives a null pointer rather than an empty list.
    if (list->nverts <= 0 || list->ntris <= 0) {
        soFreeTriList(&list);
        return nullptr;
    }
    // The arrays were allocated with room to spare; from here on the counts of vertices and
    // triangles are final.
    isiShrink(&list->verts, list->nverts);
    isiShrink(&list->vertIds, list->nverts);
    isiShrink(&list->vertScalars, list->nverts);
    isiShrink(&list->tris, list->ntris);
    if (grid) {
        // The corners carry the shell's normal indices: its normal array
        // comes with them (one array serves all the shell's lists).
        const TriList* shell = isiFirstShellList();
        const int count = shell ? shell->nnormals : 0;
        // Asks for at least one entry, because malloc may return null for zero bytes and that
        // would be taken for lack of memory.
        list->normals = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * static_cast<std::size_t>(count > 0 ? count : 1)));
        if (!list->normals) {
            gnOutOfMemory(routine);
            soFreeTriList(&list);
            return nullptr;
        }
        if (count > 0) std::memcpy(list->normals, shell->normals, sizeof(Mpoint3) * static_cast<std::size_t>(count));
        list->nnormals = count;
    } else {
        int count = 0;
        // Mesh edges were stored with normal index 0, so the normals are worked out from the
        // finished triangles and vertices.
        list->normals = soAveragePartNormals(list->tris, list->verts, list->ntris, list->nverts, &count);
        list->nnormals = count;
        if (!list->normals) {
            soFreeTriList(&list);
            return nullptr;
        }
    }
    soComputeTriListBounds(list);
    if (!isComputeTriangleNormals(list)) {
        soFreeTriList(&list);
        return nullptr;
    }
    isGetTrilistNeighbors(list);
    return list;
}

}  // namespace

// Both entries lead to the same routine, which tells grid from mesh by isWork.object, not by which
// of them was called.
TriList* isiIsoCap(double lower, double upper, const double* values) { return isiBandCap(lower, upper, values); }
TriList* isiGridIsoCap(double lower, double upper, const double* values) { return isiBandCap(lower, upper, values); }

TriList* isiCapOfBand(double lower, double upper) {
    return isWork.object == iobGrid ? isiGridIsoCap(lower, upper, isWork.values.data())
                                    : isiIsoCap(lower, upper, isWork.values.data());
}

void isiBuildCaps() {
    // The faces are collected and hashed once, then cut by each band in turn.
    const bool collected = isWork.object == iobGrid ? isiHashCellFaceEdges() : isiHashElementFaceEdges();
    // For a mesh this return comes before any rebuild flag is cleared. A grid goes on to the loop
    // in either case.
    if (!collected && isWork.object == iobMesh) {
        // Nothing to cap: the caps stay marked for the next build.
        isiFreeFaces();
        return;
    }
    for (int k = 0; k < kIsoCapCount; ++k) {
        IsoCapRange* c = isoSurfaceData.caps[k];
        if (!c || !c->rebuild) continue;
        // Cleared before the cap is built, so a cap that comes out empty or fails is not tried
        // again until it is marked anew.
        c->rebuild = 0;
        soFreeTriList(&c->list);
        // A hidden cap, or one with neither bound set, has its old list freed and gets no new one.
        if (!c->shown || !(isIsoValueSet(c->lower) || isIsoValueSet(c->upper))) continue;
        // The first cap does not use its own lower value: it passes -kIsoUnset and is bounded by
        // its upper value.
        c->list = isiCapOfBand(k == 0 ? -kIsoUnset : c->lower, c->upper);
    }
    isiFreeFaces();
}
