// The active data sets' values carried onto the vertices of the cross
// sections cut from the 3D mesh or grid and of the 3D mesh iso-surfaces.
// Every vertex lies on a face of the element or cell whose id it records;
// the value is interpolated on that face from the values loaded on the
// nodes. The face found is remembered per vertex, so remapping another
// data set mostly tests one face.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "data/common/view_hooks.h"
#include "data/datasets/values.h"
#include "data/display/isosurface_data.h"
#include "foundation/geom3d.h"
#include "data/geology/sections/xsection.h"
#include "data/grid/grid.h"
#include "data/mesh/mesh.h"
#include "foundation/trilist.h"
#include "foundation/messages.h"

namespace {

double fnFaceTolerance = 1e-6;

// One value: a scalar or three vector components.
struct Value {
    double v[3] = {0.0, 0.0, 0.0};
};

void fniSetFaceTolerance() {
    // Before anything framed the view the extents say nothing: a unit scale.
    const double diagonal = daSceneDiagonal();
    fnFaceTolerance = diagonal > 0.0 ? 1e-6 * diagonal : 1e-6;
}

Mpoint3 fniSub(const Mpoint3& a, const Mpoint3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double fniDot(const Mpoint3& a, const Mpoint3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Mpoint3 fniCross(const Mpoint3& a, const Mpoint3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Linear interpolation on a triangle; false when P is not on it.
bool fniOnTriangle(const Mpoint3& p, const Mpoint3 corner[3], const Value values[3], int width, Value* out) {
    Mpoint3 n;
    if (width == 1) {
        Mpoint3 ab, cb;
        gmNormalizeVector(corner[1].x - corner[0].x, corner[1].y - corner[0].y, corner[1].z - corner[0].z, &ab);
        gmNormalizeVector(corner[1].x - corner[2].x, corner[1].y - corner[2].y, corner[1].z - corner[2].z, &cb);
        n = fniCross(ab, cb);
    } else {
        n = fniCross(fniSub(corner[1], corner[0]), fniSub(corner[2], corner[0]));
    }
    const double t = fnFaceTolerance;
    if (std::fabs(fniDot(n, p) - fniDot(n, corner[0])) > t) return false;
    Mpoint3 minimum;
    double c[6], w[3];
    int axis = 0;
    gmPrepareBarycentric(&corner[0], &corner[1], &corner[2], &n, &minimum, c, &axis);
    gmComputeBarycentric(&p, &minimum, c, axis, w);
    for (double wk : w)
        if (!(wk >= -t && wk <= 1.0 + t)) return false;
    for (int a = 0; a < width; ++a) {
        if (width == 1) {
            out->v[a] = w[0] * values[0].v[a] + w[1] * values[1].v[a] + w[2] * values[2].v[a];
        } else {
            const float f0 = static_cast<float>(w[0]), f1 = static_cast<float>(w[1]), f2 = static_cast<float>(w[2]);
            out->v[a] = f0 * values[0].v[a] + f1 * values[1].v[a] + f2 * values[2].v[a];
        }
    }
    return true;
}

// A quadrilateral as four triangles around its centre.
bool fniOnQuad(const Mpoint3& p, const Mpoint3 q[4], const Value values[4], int width, Value* out) {
    Mpoint3 m{(q[0].x + q[1].x + q[2].x + q[3].x) / 4.0, (q[0].y + q[1].y + q[2].y + q[3].y) / 4.0,
              (q[0].z + q[1].z + q[2].z + q[3].z) / 4.0};
    Value mv;
    for (int a = 0; a < width; ++a)
        mv.v[a] = (values[0].v[a] + values[1].v[a] + values[2].v[a] + values[3].v[a]) / 4.0;
    for (int k = 0; k < 4; ++k) {
        const Mpoint3 tri[3] = {q[k], q[(k + 1) % 4], m};
        const Value tv[3] = {values[k], values[(k + 1) % 4], mv};
        if (fniOnTriangle(p, tri, tv, width, out)) return true;
    }
    return false;
}

// Faces of the element kinds by node count, node indices per face (-1 ends
// a triangle). Pyramids: the base, then the four sides.
struct FaceTable {
    int count;
    int nodes[6][4];
};
const FaceTable* fniFaces(int nodeCount) {
    static const FaceTable tet{4, {{1, 2, 3, -1}, {2, 0, 3, -1}, {0, 1, 3, -1}, {0, 2, 1, -1}}};
    static const FaceTable pyramid{5, {{0, 3, 2, 1}, {0, 1, 4, -1}, {1, 2, 4, -1}, {2, 3, 4, -1}, {3, 0, 4, -1}}};
    static const FaceTable wedge{5, {{0, 2, 1, -1}, {3, 4, 5, -1}, {0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}}};
    static const FaceTable hex{
        6, {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}}};
    switch (nodeCount) {
        case 4: return &tet;
        case 5: return &pyramid;
        case 6: return &wedge;
        case 8: return &hex;
        default: return nullptr;
    }
}

// The node values of the 3D mesh by node id - 1, or of the 3D grid by id.
struct NodeValues {
    std::vector<float> values;
    int width = 1;
    Value at(int index) const {
        Value v;
        if (index < 0 || static_cast<std::size_t>(index + 1) * width > values.size()) return v;
        for (int a = 0; a < width; ++a) v.v[a] = values[static_cast<std::size_t>(index) * width + a];
        return v;
    }
};

bool fniMeshFace(const Element* e, const FaceTable& table, int face, const NodeValues& nv, const Mpoint3& p,
                 Value* out) {
    const int* f = table.nodes[face];
    const int corners = f[3] < 0 ? 3 : 4;
    Mpoint3 q[4];
    Value v[4];
    for (int c = 0; c < corners; ++c) {
        const MeshNode* n = f[c] < e->nodeCount ? e->nodes[f[c]] : nullptr;
        if (!n) return false;
        q[c] = {n->x, n->y, n->z};
        v[c] = nv.at(n->id - 1);
    }
    return corners == 3 ? fniOnTriangle(p, q, v, nv.width, out) : fniOnQuad(p, q, v, nv.width, out);
}

// The value at a vertex in a mesh element; false when no face holds it.
bool fniValueInElement(const Element* e, const NodeValues& nv, const Mpoint3& p, std::int32_t* hint, Value* out) {
    const FaceTable* table = fniFaces(e->nodeCount);
    if (!table || !e->nodes) return false;
    if (*hint >= 0 && *hint < table->count && fniMeshFace(e, *table, *hint, nv, p, out)) return true;
    for (int face = 0; face < table->count; ++face)
        if (fniMeshFace(e, *table, face, nv, p, out)) {
            *hint = face;
            return true;
        }
    return false;
}

void fniDumpCell(const GridCell* cell, const Mpoint3& p) {
    std::printf("node: (%f, %f, %f)\n", p.x, p.y, p.z);
    std::printf("cell: %d\n", cell->id);
    int bottom[4] = {0, 0, 0, 0}, top[4] = {0, 0, 0, 0};
    gdGet3DGridCellHexFaceNodeIds(cell, 0, bottom);
    gdGet3DGridCellHexFaceNodeIds(cell, 1, top);
    const int order[8] = {bottom[0], bottom[3], bottom[2], bottom[1], top[0], top[1], top[2], top[3]};
    for (int c = 0; c < 8; ++c) {
        double xyz[3];
        gdGet3DGridNodeXYZ(xyz, order[c]);
        std::printf("  (%d) %d: (%f, %f, %f)\n", c, order[c], xyz[0], xyz[1], xyz[2]);
    }
}

// The value at a vertex in a grid cell; false when no face holds it.
bool fniValueInCell(const GridCell* cell, const NodeValues& nv, const Mpoint3& p, std::int32_t* hint, bool remember,
                    Value* out) {
    const int first = *hint >= 0 && *hint <= 5 ? *hint : 0;
    for (int face = first; face <= 5; ++face) {
        int ids[4];
        gdGet3DGridCellFaceNodeIds(cell, face, ids);
        Mpoint3 q[4];
        for (int c = 0; c < 4; ++c) {
            double xyz[3];
            gdGet3DGridNodeXYZ(xyz, ids[c]);
            q[c] = {xyz[0], xyz[1], xyz[2]};
        }
        const Mpoint3 n = fniCross(fniSub(q[1], q[0]), fniSub(q[2], q[0]));
        if (!(std::fabs(fniDot(n, p) - fniDot(n, q[0])) < fnFaceTolerance)) continue;
        if (remember) *hint = face;
        *out = Value{};
        double w[4], sum = 0.0;
        for (int c = 0; c < 4; ++c) {
            const GridNode* node = gd3DGrid.nodes[ids[c] - 1];
            if (!node || !node->active) return true;  // any inactive corner: 0
            const Mpoint3 d = fniSub(p, q[c]);
            const double d2 = std::fmax(fniDot(d, d), 1e-20);
            w[c] = 1.0 / d2;
            sum += w[c];
        }
        for (int c = 0; c < 4; ++c) {
            const Value v = nv.at(ids[c] - 1);
            for (int a = 0; a < nv.width; ++a) out->v[a] += w[c] / sum * v.v[a];
        }
        return true;
    }
    return false;
}

// The per-vertex array of the list, made on first use.
template <typename T>
T* fniVertexArray(T** slot, int count, const char* routine) {
    if (!*slot) *slot = static_cast<T*>(std::calloc(static_cast<std::size_t>(count > 0 ? count : 1), sizeof(T)));
    if (!*slot) gnOutOfMemory(routine);
    return *slot;
}

// One pass (scalar or vector) over a triangle list: false when memory ran out.
template <typename Locate>
bool fniMapList(TriList* list, int width, const char* routine, Locate locate, bool* reported, const char* message) {
    if (!list || list->nverts <= 0 || !list->verts) return true;
    double* scalars = nullptr;
    Mpoint3* vectors = nullptr;
    if (width == 1 && !(scalars = fniVertexArray(&list->vertScalars, list->nverts, routine))) return false;
    if (width == 3 && !(vectors = fniVertexArray(&list->vertVectors, list->nverts, routine))) return false;
    if (!fniVertexArray(&list->vertHints, list->nverts, routine)) return false;
    for (int i = 0; i < list->nverts; ++i) {
        const int source = list->vertIds ? list->vertIds[i] : 0;
        Value v;
        const int found = locate(source, list->verts[i], &list->vertHints[i], &v);
        if (found < 0 && !*reported) {
            // One message for the mapping, not one per stray vertex.
            *reported = true;
            tkBeep();
            gnMessage(mkStop, message);
        }
        if (width == 1) scalars[i] = v.v[0];
        else vectors[i] = {v.v[0], v.v[1], v.v[2]};
    }
    return true;
}

NodeValues fniMeshNodeValues(int width) {
    NodeValues nv;
    nv.width = width;
    const NodeList& nodes = me3DMesh.nodes;
    nv.values.assign(static_cast<std::size_t>(nodes.maxId + 1) * width, 0.0f);
    for (const MeshNode* n = nodes.first; n; n = n->next) {
        if (n->id < 1 || n->id > nodes.maxId) continue;
        const std::size_t at = static_cast<std::size_t>(n->id - 1) * width;
        if (width == 1) nv.values[at] = n->value;
        else
            for (int a = 0; a < 3; ++a) nv.values[at + a] = n->vector[a];
    }
    return nv;
}

// The elements of the 3D mesh by id, found once per mapping.
std::vector<const Element*> fniElementIndex() {
    const ElementList& list = me3DMesh.elements;
    // One walk: sized by the list's largest id, grown for any id beyond it.
    std::vector<const Element*> byId(static_cast<std::size_t>(std::max(list.maxId, 0)) + 1, nullptr);
    // The first element of an id met from the list's head wins.
    for (const Element* e = list.first; e; e = e->next) {
        if (e->id < 0) continue;
        const std::size_t id = static_cast<std::size_t>(e->id);
        if (id >= byId.size()) byId.resize(id + 1, nullptr);
        if (!byId[id]) byId[id] = e;
    }
    return byId;
}

// Maps the node values onto the lists of the mesh; false when memory ran out.
bool fniMapMeshLists(const std::vector<TriList*>& lists, int width, const char* routine, bool* reported) {
    const NodeValues nv = fniMeshNodeValues(width);
    const std::vector<const Element*> byId = fniElementIndex();
    auto locate = [&](int source, const Mpoint3& p, std::int32_t* hint, Value* out) {
        const Element* e = source >= 0 && static_cast<std::size_t>(source) < byId.size() ? byId[source] : nullptr;
        if (!e) return 0;  // a section older than the mesh's edits: 0, nothing said
        return fniValueInElement(e, nv, p, hint, out) ? 1 : -1;
    };
    for (TriList* list : lists)
        if (!fniMapList(list, width, routine, locate, reported, "Error: Cross section vertex does not correspond to element"))
            return false;
    return true;
}

std::vector<TriList*> fniSectionLists(int kind) {
    std::vector<TriList*> lists;
    for (XSection* s = xsectionList; s; s = s->next)
        if (s->kind == kind)
            for (XSectionLayer* l = s->layers; l; l = l->next)
                if (l->trilist) lists.push_back(l->trilist);
    return lists;
}

}  // namespace

void fnMapFunctionToMeshXSections() {
    if (!xsectionList) return;
    const std::vector<TriList*> lists = fniSectionLists(1);
    if (lists.empty()) return;
    fniSetFaceTolerance();
    bool reported = false;
    try {
        if (me3DMesh.nodes.scalarDataSets.count > 0 &&
            !fniMapMeshLists(lists, 1, "fnMapFunctionToMeshXSections", &reported))
            return;
        if (me3DMesh.nodes.vectorDataSets.count > 0)
            fniMapMeshLists(lists, 3, "fnMapFunctionToMeshXSections", &reported);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("fnMapFunctionToMeshXSections");
    }
}

void fnMapVectorFunctionToMeshIsosurfaces() {
    if (me3DMesh.nodes.vectorDataSets.count <= 0 || isoSurfaceData.owner != 0) return;
    std::vector<TriList*> lists;
    for (IsoSurfaceValue* s : isoSurfaceData.surfaces)
        if (s && s->list) lists.push_back(s->list);
    if (lists.empty()) return;
    fniSetFaceTolerance();
    try {
        bool reported = false;
        fniMapMeshLists(lists, 3, "fnMapVectorFunctionToMeshIsosurfaces", &reported);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("fnMapVectorFunctionToMeshIsosurfaces");
    }
}

void fnMapFunctionToGridXSections() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (ni <= 0 || nj <= 0 || nk <= 0 || !gd3DGrid.cells || !gd3DGrid.nodes || !xsectionList) return;
    const std::vector<TriList*> lists = fniSectionLists(2);
    if (lists.empty()) return;
    fniSetFaceTolerance();
    const int cells = ni * nj * nk;
    const int nodes = (ni + 1) * (nj + 1) * (nk + 1);
    const char* routine = "fnMapFunctionToGridXSections";
    bool reported = false;
    try {
        for (int width : {1, 3}) {
            const DataSetList& list = width == 1 ? gd3DGrid.scalarDataSets : gd3DGrid.vectorDataSets;
            if (list.count <= 0) continue;
            NodeValues nv;
            nv.width = width;
            nv.values.assign(static_cast<std::size_t>(nodes) * width, 0.0f);
            for (int n = 0; n < nodes; ++n) {
                const GridNode* node = gd3DGrid.nodes[n];
                if (!node) continue;
                for (int a = 0; a < width; ++a)
                    nv.values[static_cast<std::size_t>(n) * width + a] = width == 1 ? node->value : node->vector[a];
            }
            auto locate = [&](int source, const Mpoint3& p, std::int32_t* hint, Value* out) {
                if (source < 1 || source > cells || !gd3DGrid.cells[source - 1]) return 0;
                const GridCell* cell = gd3DGrid.cells[source - 1];
                if (fniValueInCell(cell, nv, p, hint, width == 1, out)) return 1;
                if (width == 1) fniDumpCell(cell, p);
                return -1;
            };
            for (TriList* l : lists)
                if (!fniMapList(l, width, routine, locate, &reported,
                                "Error: Cross section vertex does not correspond to cell"))
                    return;
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(routine);
    }
}
