// The closed surface of one 3D element or 3D grid cell as a triangle list:
// triangular faces whole, quadrilateral faces split into four about the
// mean of their corners.
#include <cstdlib>

#include "data/grid/grid.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh_internal.h"
#include "foundation/trilist.h"
#include "foundation/messages.h"

namespace {

// Arrays for the list, or false after the report naming the caller (the
// list is then freed).
bool eliAllocate(TriList** list, int ntris, int nverts, const char* name) {
    // The list comes in by address, so a failed allocation can free it through the caller's own
    // pointer. The counts are set only after all three arrays exist.
    TriList* l = *list;
    l->tris = static_cast<TriListTriangle*>(std::malloc(sizeof(TriListTriangle) * static_cast<std::size_t>(ntris)));
    l->verts = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * static_cast<std::size_t>(nverts)));
    l->normals = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3)));
    if (!l->tris || !l->verts || !l->normals) {
        gnOutOfMemory(name);
        soFreeTriList(list);
        return false;
    }
    l->ntris = ntris;
    l->nverts = nverts;
    l->nnormals = 1;
    // One normal serves the whole list, since elSetTriListTriangle points every normal index at
    // entry 0.
    l->normals[0] = Mpoint3{0.0, 0.0, 1.0};
    return true;
}

// The hexahedron's 24 triangles over its 8 corners, already in verts 0..7.
void eliFillHexahedron(TriList* list) {
    // Neighbouring faces run their shared edge in opposite directions, which keeps the winding
    // consistent: the first face goes 0 to 3, the last 3 to 0. Reordering one face's corners would
    // break this.
    static constexpr int kFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                         {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    // Face f fills triangles 4f to 4f + 3 and centre vertex 8 + f. The last, f = 5, takes
    // triangles 20 to 23 and vertex 13, which exactly ends the 24 and 14 allocated.
    for (int f = 0; f < 6; ++f)
        elSplitQuadFace(&list->tris[4 * f], list->verts, kFaces[f][0], kFaces[f][1], kFaces[f][2], kFaces[f][3],
                        8 + f);
}

}  // namespace

// The triangle array comes from malloc with undefined contents, so the fields with no real value
// yet are zeroed here too.
void elSetTriListTriangle(TriListTriangle* triangle, int i, int j, int k, int kind) {
    triangle->vertex[0] = i;
    triangle->vertex[1] = j;
    triangle->vertex[2] = k;
    triangle->vnormal[0] = triangle->vnormal[1] = triangle->vnormal[2] = 0;
    triangle->fnormal = 0;
    triangle->neighbor[0] = triangle->neighbor[1] = triangle->neighbor[2] = 0;
    triangle->kind = kind;
    triangle->backface = 0;
}

// The four corners must already be in vertices, because the mean is written to slot centre from
// them. That slot must not be one of the corners.
void elSplitQuadFace(TriListTriangle* first, Mpoint3* vertices, int a, int b, int c, int d, int centre) {
    Mpoint3& m = vertices[centre];
    m.x = (vertices[a].x + vertices[b].x + vertices[c].x + vertices[d].x) / 4.0;
    m.y = (vertices[a].y + vertices[b].y + vertices[c].y + vertices[d].y) / 4.0;
    m.z = (vertices[a].z + vertices[b].z + vertices[c].z + vertices[d].z) / 4.0;
    // Each triangle keeps one side of the quad in its given direction and closes on the centre, so
    // all four inherit the winding a, b, c, d. Kind 2 marks pieces of a split face; whole
    // triangular faces pass 0.
    elSetTriListTriangle(&first[0], a, b, centre, 2);
    elSetTriListTriangle(&first[1], b, c, centre, 2);
    elSetTriListTriangle(&first[2], c, d, centre, 2);
    elSetTriListTriangle(&first[3], d, a, centre, 2);
}

// The node pointers are followed unchecked, so the first count slots must all be filled.
void elCopyNodeCoordinates(Mpoint3* vertices, MeshNode* const* nodes, int count) {
    for (int i = 0; i < count; ++i) vertices[i] = Mpoint3{nodes[i]->x, nodes[i]->y, nodes[i]->z};
}

TriList* elCreateElementMtriList(const Element* element) {
    TriList* list = soInitTriList();
    if (!list) return nullptr;
    int ntris = 0, nverts = 0;
    switch (element->nodeCount) {
        // A triangular face adds one triangle, a quadrilateral four triangles and one centre
        // vertex. Five nodes: 4 + 4 = 8 triangles, 5 + 1 = 6 vertices; six nodes: 2 + 3 * 4 = 14
        // and 6 + 3 = 9.
        case 4: ntris = 4, nverts = 4; break;
        case 5: ntris = 8, nverts = 6; break;
        case 6: ntris = 14, nverts = 9; break;
        case 8: ntris = 24, nverts = 14; break;
        // Any other node count gets a list without triangles, not null.
        default: return soComputeTriListBounds(list);
    }
    if (!eliAllocate(&list, ntris, nverts, "elCreateElementMtriList")) return nullptr;
    TriListTriangle* t = list->tris;
    Mpoint3* v = list->verts;
    elCopyNodeCoordinates(v, element->nodes, element->nodeCount);
    switch (element->nodeCount) {
        case 4:
            elSetTriListTriangle(&t[0], 1, 2, 3, 0);
            elSetTriListTriangle(&t[1], 2, 0, 3, 0);
            elSetTriListTriangle(&t[2], 0, 1, 3, 0);
            elSetTriListTriangle(&t[3], 0, 2, 1, 0);
            break;
        case 5:
            elSetTriListTriangle(&t[0], 0, 1, 4, 0);
            elSetTriListTriangle(&t[1], 1, 2, 4, 0);
            elSplitQuadFace(&t[2], v, 0, 3, 2, 1, 5);
            elSetTriListTriangle(&t[6], 2, 3, 4, 0);
            elSetTriListTriangle(&t[7], 3, 0, 4, 0);
            break;
        case 6:
            elSetTriListTriangle(&t[0], 0, 2, 1, 0);
            elSetTriListTriangle(&t[1], 3, 4, 5, 0);
            elSplitQuadFace(&t[2], v, 0, 1, 4, 3, 6);
            elSplitQuadFace(&t[6], v, 1, 2, 5, 4, 7);
            elSplitQuadFace(&t[10], v, 2, 0, 3, 5, 8);
            break;
        // Only eight nodes reach this, as the first switch has returned for other counts.
        default: eliFillHexahedron(list); break;
    }
    return soComputeTriListBounds(list);
}

TriList* elCreateCellMtriList(const GridCell* cell) {
    int ids[8];
    gdGet3DGridCellHexNodeIds(cell->id, ids);
    TriList* list = soInitTriList();
    if (!list) return nullptr;
    if (!eliAllocate(&list, 24, 14, "elCreateCellMtriList")) return nullptr;
    // The corners go in first, in hexahedron node order, because the face centres are computed
    // from them.
    for (int i = 0; i < 8; ++i) {
        double xyz[3];
        gdGet3DGridNodeXYZ(xyz, ids[i]);
        list->verts[i] = Mpoint3{xyz[0], xyz[1], xyz[2]};
    }
    eliFillHexahedron(list);
    return list;
}
