// Conversions of the 2D scatter set, the 2D grid and the 2D mesh into a new
// TIN.
//
// Every vertex remembers the place of its source value (point, cell or node)
// in the source's data sets. Once the inactive vertices are gone the rest
// are put in source order and numbered 1..m, and the data sets are copied
// value by value through those places, so each value lands on the vertex
// made from its own point, whatever the vertex chain's order or the holes
// the deletion left.
#include "work/tin/tin_convert.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <unordered_map>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/datasets/open_file.h"
#include "data/datasets/values.h"
#include "data/grid/grid.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/mesh.h"
#include "data/tin/tin.h"
#include "data/tin/triangulate.h"
#include "foundation/messages.h"

namespace {

// Where a vertex's values come from: its 0-based index in the source's data
// sets, and the key that orders the final numbering.
struct SourcePlace {
    int valueIndex;
    int order;
};

using PlaceMap = std::unordered_map<const TinVertex*, SourcePlace>;

// Puts the surviving vertices of the list in source order (first in the
// chain) and numbers them 1..m. Returns, per final id - 1, the source index.
std::vector<int> tniNumberInSourceOrder(VertexList* list, const PlaceMap& places) {
    std::vector<std::pair<SourcePlace, TinVertex*>> kept;
    kept.reserve(static_cast<std::size_t>(list->count));
    for (TinVertex* v = list->first; v; v = v->next) {
        const auto at = places.find(v);
        // Vertices a deletion made in a hole have no source; they go last.
        kept.push_back({at != places.end() ? at->second : SourcePlace{-1, 0x7fffffff}, v});
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a.first.order < b.first.order; });
    std::vector<int> sourceIndex;
    sourceIndex.reserve(kept.size());
    std::vector<TinVertex*> order;
    order.reserve(kept.size());
    int id = 0;
    for (auto& [place, v] : kept) {
        order.push_back(v);
        v->id = ++id;
        sourceIndex.push_back(place.valueIndex);
    }
    tnRelinkVertices(list, order);
    return sourceIndex;
}

bool tniReadStep(const DataSet* d, const DataSetTimeStep* s, int valueCount, int cellCount, bool vector,
                 std::vector<float>& values, std::vector<std::uint8_t>& flags) {
    return vector ? fnGetVectorDataFromBinaryFile(d->fileName.c_str(), s->fileOffset, valueCount, cellCount, values, flags)
                  : fnGetScalarDataFromBinaryFile(d->fileName.c_str(), s->fileOffset, valueCount, cellCount, values, flags);
}

// Copies every data set of src onto the TIN's list, taking for vertex
// id n the source value sourceIndex[n - 1] (0 where a vertex has none).
// On failure the TIN's list is left empty.
bool tniCopyDataSets(DataSetList* dst, DataSetList* src, int valueCount, int cellCount,
                     const std::vector<int>& sourceIndex, int tinId, bool vector) {
    const int width = vector ? 3 : 1;
    const int m = static_cast<int>(sourceIndex.size());
    auto fail = [&] {
        fnDeleteAllFunctions(dst);
        return false;
    };
    try {
        std::vector<float> values;
        std::vector<std::uint8_t> flags;
        std::vector<float> out(static_cast<std::size_t>(m) * static_cast<std::size_t>(width));
        for (DataSet* d = src->first; d; d = d->next) {
            DataSet* c = fnNewFunction(dst);
            if (!c) return fail();
            FnOpenFile file;
            file.f = fnInitializeBinaryFile(3000, dokTin, c->fileName.c_str());
            if (!file.f) return fail();
            const std::int64_t info = vector ? fnWriteVectorInfoToBinaryFile(m, m, tinId, d->vecType, d->name.c_str(), file.f)
                                             : fnWriteScalarInfoToBinaryFile(m, m, tinId, d->name.c_str(), file.f);
            if (info == 0) return fail();
            c->name = d->name;
            c->min = d->min;
            c->max = d->max;
            if (vector) c->vecType = d->vecType;
            c->deleteFile = 1;
            if (src->active == d) dst->active = c;
            if (src->mapped == d) dst->mapped = c;
            for (DataSetTimeStep* s = d->timeSteps; s; s = s->next) {
                if (!tniReadStep(d, s, valueCount, cellCount, vector, values, flags)) return fail();
                const std::size_t available = values.size() / static_cast<std::size_t>(width);
                for (int n = 0; n < m; ++n) {
                    const int from = sourceIndex[static_cast<std::size_t>(n)];
                    for (int w = 0; w < width; ++w)
                        out[static_cast<std::size_t>(n * width + w)] =
                            from >= 0 && static_cast<std::size_t>(from) < available
                                ? values[static_cast<std::size_t>(from * width + w)]
                                : 0.0f;
                }
                DataSetTimeStep* t = fniNewFunctionTimeStep(c);
                if (!t) return fail();
                if (s == d->activeTimeStep) c->activeTimeStep = t;
                t->time = s->time;
                t->max = s->max;
                t->min = s->min;
                t->fileOffset = vector ? fnWriteVectorTimeStepToBinaryFile(m, 0, nullptr, out.data(), s->time, file.f)
                                       : fnWriteScalarTimeStepToBinaryFile(m, 0, nullptr, out.data(), s->time, file.f);
                if (t->fileOffset == 0) return fail();
            }
            fnSortFunctionTimeSteps(c);
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(vector ? "fnCopyVectorFunctionList" : "fnCopyScalarFunctionList");
        return fail();
    }
    return true;
}

// The common last step: the source's scalar and vector data sets onto the
// TIN, each kind only when the source has some.
void tniCopySourceDataSets(Tin* tin, DataSetList* scalars, DataSetList* vectors, int valueCount, int cellCount,
                           const std::vector<int>& sourceIndex) {
    if (scalars->first) {
        fnDeleteAllFunctions(&tin->vertices.scalarDataSets);
        if (!tniCopyDataSets(&tin->vertices.scalarDataSets, scalars, valueCount, cellCount, sourceIndex, tin->id,
                             false)) {
            tkBeep();
            gnMessage(mkWarning,
                      "Error copying scalar data set(s) to new TIN. (TIN created without scalar data sets)");
        }
        tin->vertices.elevationStale = 0;
        fnRefreshActiveFunction(false, 3);
    }
    if (vectors->first) {
        fnDeleteAllFunctions(&tin->vertices.vectorDataSets);
        if (!tniCopyDataSets(&tin->vertices.vectorDataSets, vectors, valueCount, cellCount, sourceIndex, tin->id,
                             true)) {
            tkBeep();
            gnMessage(mkWarning,
                      "Error copying vector data set(s) to new TIN. (TIN created without vector data sets)");
        }
        fnRefreshActiveFunction(true, 3);
    }
}

// Adds one vertex at p with the id, remembering where its values come from.
// False after the out-of-memory report.
bool tniAddVertex(Tin* tin, PlaceMap& places, double x, double y, double z, int id, SourcePlace place) {
    TinVertex* v = nullptr;
    vrNewVertex(&tin->vertices, &v);
    if (!v) return false;
    v->x = x;
    v->y = y;
    v->z = z;
    v->id = id;
    v->labelId = id;
    try {
        places.emplace(v, place);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("tnConvertToTin");
        return false;
    }
    return true;
}

// Triangulates the TIN and deletes the vertices whose source was inactive.
// True when the triangulation ran to its end.
bool tniTriangulateAndDropInactive(Tin* tin, const std::vector<TinVertex*>& inactive, const TnDropVertices& drop) {
    vrClearTriangleLinks(&tin->vertices);
    trFreeTriangleList(&tin->triangles);
    const bool stopped = tnTriangulate(&tin->vertices, &tin->triangles);
    tin->contoursCurrent = 0;
    if (!inactive.empty() && drop) drop(tin, inactive);
    return !stopped;
}

}  // namespace

bool tnFillTinFromGrid(Tin* tin, bool cells, const TnDropVertices& drop) {
    int ni = 0, nj = 0;
    gdGet2DGridDimensions(&ni, &nj);
    const int cellCount = ni * nj;
    const int count = cells ? cellCount : (ni + 1) * (nj + 1);
    PlaceMap places;
    std::vector<TinVertex*> inactive;
    for (int id = 1; id <= count; ++id) {
        Mpoint3 p;
        bool active = true;
        if (cells) {
            p = gdGet2DGridCellCenter(id);
            // Inactive as drawn: the cell's own flag or the active data set's.
            const GridCell* c = gd2DGrid.cells ? gd2DGrid.cells[id - 1] : nullptr;
            active = !c || gdCellShowsScalars(gd2DGrid, c);
        } else {
            p = gdGet2DGridNodeXYZ(id);
            const GridNode* n = gd2DGrid.nodes ? gd2DGrid.nodes[id - 1] : nullptr;
            active = !n || n->active;
        }
        if (!tniAddVertex(tin, places, p.x, p.y, p.z, id, SourcePlace{id - 1, id})) break;
        if (!active) inactive.push_back(tin->vertices.first);
    }
    const bool triangulated = tniTriangulateAndDropInactive(tin, inactive, drop);
    const std::vector<int> sourceIndex = tniNumberInSourceOrder(&tin->vertices, places);
    if (triangulated) {
        tniCopySourceDataSets(tin, &gd2DGrid.scalarDataSets, &gd2DGrid.vectorDataSets, count, cellCount,
                              sourceIndex);
    }
    // The elevation data set the triangulation made follows the numbering
    // it had then; build it again unless a copied one took its place.
    if (!gd2DGrid.scalarDataSets.first || !tin->vertices.scalarDataSets.mapped) {
        vrBuildVertexElevationFunction(&tin->vertices);
        tin->vertices.elevationStale = 0;
    }
    tin->vertices.dataSetsCurrent = 1;
    return true;
}

bool tnFillTinFromScatter(Tin* tin, ScatterSet* set, const TnDropVertices& drop) {
    PlaceMap places;
    std::vector<TinVertex*> inactive;
    int valueCount = 0;
    if (set) {
        valueCount = set->vertices.count;
        for (const TinVertex* p = set->vertices.first; p; p = p->next) {
            if (!tniAddVertex(tin, places, p->x, p->y, p->z, p->id, SourcePlace{p->id - 1, p->id})) break;
            tin->vertices.first->labelId = p->labelId;
            if (!p->active) inactive.push_back(tin->vertices.first);
        }
    }
    const bool triangulated = tniTriangulateAndDropInactive(tin, inactive, drop);
    const std::vector<int> sourceIndex = tniNumberInSourceOrder(&tin->vertices, places);
    if (triangulated && set) {
        const bool scalars = set->vertices.scalarDataSets.first != nullptr;
        tniCopySourceDataSets(tin, &set->vertices.scalarDataSets, &set->vertices.vectorDataSets, valueCount,
                              valueCount, sourceIndex);
        if (scalars) {
            vrBuildVertexElevationFunction(&tin->vertices);
            tin->vertices.dataSetsCurrent = 1;
        }
    }
    if (!tin->vertices.scalarDataSets.mapped) {
        vrBuildVertexElevationFunction(&tin->vertices);
        tin->vertices.elevationStale = 0;
    }
    return true;
}

bool tnFillTinFrom2DMesh(Tin* tin) {
    Mesh& mesh = me2DMesh;
    bool midside = false;
    for (const MeshNode* n = mesh.nodes.first; n; n = n->next)
        if (n->midside) midside = true;
    // Node to vertex, and each node's place in the list.
    std::unordered_map<const MeshNode*, TinVertex*> vertexOf;
    std::unordered_map<const MeshNode*, int> position;
    PlaceMap places;
    try {
        int at = 0;
        for (const MeshNode* n = mesh.nodes.first; n; n = n->next) position.emplace(n, ++at);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("tnConvert2DMeshtoTin");
        return false;
    }
    bool complete = true;
    for (const Element* e = mesh.elements.first; e && complete; e = e->next) {
        int slots[4] = {0, 1, 2, 3};
        int corners = 3;
        switch (e->nodeCount) {
            case 4: corners = 4; break;
            case 6: slots[1] = 2, slots[2] = 4, corners = 3; break;
            case 8: slots[1] = 2, slots[2] = 4, slots[3] = 6, corners = 4; break;
            default: break;
        }
        TinVertex* c[4] = {};
        for (int k = 0; k < corners; ++k) {
            const MeshNode* node = e->nodes[slots[k]];
            TinVertex*& v = vertexOf[node];
            if (!v) {
                const int place = position[node];
                const int id = midside ? place : node->id;
                if (!tniAddVertex(tin, places, node->x, node->y, node->z, id, SourcePlace{node->id - 1, place})) {
                    complete = false;
                    break;
                }
                v = tin->vertices.first;
            }
            c[k] = v;
        }
        if (!complete) break;
        auto addTriangle = [&](TinVertex* a, TinVertex* b, TinVertex* d) {
            TinTriangle* t = nullptr;
            trNewTriangle(&tin->triangles, &t);
            if (!t) return false;
            t->corners[0] = a;
            t->corners[1] = b;
            t->corners[2] = d;
            trAttachToVertices(t);
            return true;
        };
        if (corners == 3) {
            complete = addTriangle(c[2], c[1], c[0]);
        } else {
            const auto d2 = [](const TinVertex* a, const TinVertex* b) {
                return (a->x - b->x) * (a->x - b->x) + (a->y - b->y) * (a->y - b->y);
            };
            if (d2(c[0], c[2]) > d2(c[1], c[3]))
                complete = addTriangle(c[3], c[2], c[1]) && addTriangle(c[3], c[1], c[0]);
            else
                complete = addTriangle(c[2], c[1], c[0]) && addTriangle(c[3], c[2], c[0]);
        }
    }
    if (!complete) return false;
    tin->contoursCurrent = 0;
    const std::vector<int> sourceIndex = tniNumberInSourceOrder(&tin->vertices, places);
    // A mesh's flags run to its highest element id.
    tniCopySourceDataSets(tin, &mesh.nodes.scalarDataSets, &mesh.nodes.vectorDataSets, mesh.nodes.count,
                          mesh.elements.maxId, sourceIndex);
    return true;
}
