// The elevation data sets of the meshes and grids: built from the
// geometry, edited elevations written back through a new copy, and a data
// set's active step mapped onto the 2D mesh's or 2D grid's elevations.
//
// The 2D grid keeps its node elevations relative to its origin along the
// axis normal to its plane; its "default" data set holds them absolute.
// Every conversion between the two goes through gdiAbsoluteElevation and
// gdiRelativeElevation, so a grid away from 0 keeps its place however often
// it is stored and mapped back.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>

#include "data/datasets/dataset.h"
#include "data/datasets/dataset_export.h"
#include "data/datasets/open_file.h"
#include "foundation/large_pages.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/mesh.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

void noiRecomputeMaxIds(NodeList* nodes, ElementList* elements) {
    int maxNode = 0;
    for (const MeshNode* n = nodes->first; n; n = n->next) maxNode = std::max(maxNode, static_cast<int>(n->id));
    nodes->maxId = maxNode;
    if (elements) {
        int maxElement = 0;
        for (const Element* e = elements->first; e; e = e->next) maxElement = std::max(maxElement, static_cast<int>(e->id));
        elements->maxId = maxElement;
    }
}

ElementList* noiElementsOf(int module) {
    return fnObjectHooks.meshElementList ? fnObjectHooks.meshElementList(module) : nullptr;
}

// The world axis (1 x, 2 y, 3 z) normal to the 2D grid's plane; 0 when its
// codes do not name a plane.
int gdiNormalAxis() {
    switch (std::abs(gd2DGrid.codeI) + std::abs(gd2DGrid.codeJ)) {
        case 3: return 3;
        case 4: return 2;
        case 5: return 1;
        default: return 0;
    }
}

double gdiOriginAlong(const GridHeader& grid, int axis) {
    return axis == 1 ? grid.originX : axis == 2 ? grid.originY : axis == 3 ? grid.originZ : 0.0;
}

double gdiAbsoluteElevation(double relative) { return relative + gdiOriginAlong(gd2DGrid, gdiNormalAxis()); }
double gdiRelativeElevation(double absolute) { return absolute - gdiOriginAlong(gd2DGrid, gdiNormalAxis()); }

// The 2D grid's node elevation of a node id (relative), 0 without the array.
double gdiNodeElevation(int id) { return gd2DGrid.nodeElevations ? gd2DGrid.nodeElevations[id - 1] : 0.0; }

struct Counts {
    int values = 0, cells = 0;
};

Counts gdi2DCounts() {
    Counts c;
    int cells = 0, nodes = 0;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    c.cells = cells;
    c.values = gd2DGrid.type == 1 ? cells : nodes;
    return c;
}

Counts gdi3DCounts(int* ni, int* nj, int* nk) {
    *ni = *nj = *nk = 0;
    gdGet3DGridDimensions(ni, nj, nk);
    Counts c;
    c.cells = *ni * *nj * *nk;
    c.values = gd3DGrid.type == 1 ? c.cells : (*ni + 1) * (*nj + 1) * (*nk + 1);
    return c;
}

// World z of every 3D grid cell centre (cell-centred) or node, by id.
void gdi3DElevations(std::vector<float>& values) {
    int ni, nj, nk;
    const Counts counts = gdi3DCounts(&ni, &nj, &nk);
    values.assign(static_cast<std::size_t>(counts.values), 0.0f);
    const bool cells = gd3DGrid.type == 1;
    const int ci = cells ? ni : ni + 1, cj = cells ? nj : nj + 1, ck = cells ? nk : nk + 1;
    std::size_t id = 0;
    for (int k = 1; k <= ck; ++k) {
        // z is the same for a whole layer: the grid turns about z only.
        double x, y, z0, z1;
        gdGet3DGridNodeXYZFromIJK(&x, &y, &z0, 1, 1, k);
        if (cells) gdGet3DGridNodeXYZFromIJK(&x, &y, &z1, 1, 1, k + 1);
        const float z = static_cast<float>(cells ? (z0 + z1) / 2.0 : z0);
        // Ids run j fastest, then i, then k.
        for (int n = 0; n < ci * cj; ++n) values[id++] = z;
    }
}

// The absolute out-of-plane coordinate of every 2D grid cell centre
// (cell-centred) or node, by id.
void gdi2DElevations(std::vector<float>& values) {
    const Counts counts = gdi2DCounts();
    values.assign(static_cast<std::size_t>(counts.values), 0.0f);
    int ni = 0, nj = 0;
    gdGet2DGridDimensions(&ni, &nj);
    const int ci = gd2DGrid.codeI, cj = gd2DGrid.codeJ;
    if (gd2DGrid.type == 1) {
        for (int i = 1; i <= ni; ++i)
            for (int j = 1; j <= nj; ++j) {
                const double sum = gdiNodeElevation(gdGet2DGridNodeId(i, j, ci, cj)) +
                                   gdiNodeElevation(gdGet2DGridNodeId(i + 1, j, ci, cj)) +
                                   gdiNodeElevation(gdGet2DGridNodeId(i + 1, j + 1, ci, cj)) +
                                   gdiNodeElevation(gdGet2DGridNodeId(i, j + 1, ci, cj));
                values[static_cast<std::size_t>(gdGet2DGridCellId(i, j, ci, cj) - 1)] =
                    static_cast<float>(gdiAbsoluteElevation(sum / 4.0));
            }
    } else {
        for (std::size_t k = 0; k < values.size(); ++k)
            values[k] = static_cast<float>(gdiAbsoluteElevation(gdiNodeElevation(static_cast<int>(k) + 1)));
    }
}

void noiWiden(double* min, double* max, double v) {
    if (v < *min) *min = v;
    if (v > *max) *max = v;
}

// Replaces the list's mapped data set by a copy whose active step holds the
// present elevations (from `fill`), the other steps copied unchanged. On
// any failure the copy goes and the old data set is put back in its place.
bool noiStoreElevations(DataSetList* list, int objectKind, Counts counts,
                        const std::function<void(std::vector<float>&)>& fill) {
    DataSet* old = list->mapped;
    if (!old) return false;
    DataSet* fresh = fnNewFunction(list);
    if (!fresh) return false;
    // Take it off the end again and put it where the old one was.
    DataSet** link = &list->first;
    while (*link != fresh) link = &(*link)->next;
    *link = nullptr;
    --list->count;
    fresh->name = old->name;
    fresh->vecType = old->vecType;
    fresh->max = old->max;
    fresh->min = old->min;
    fresh->deleteFile = 1;
    DataSet** place = &list->first;
    while (*place && *place != old) place = &(*place)->next;
    if (!*place) {  // the mapped data set is not in its list: nothing to replace
        std::remove(fresh->fileName.c_str());
        delete fresh;
        return false;
    }
    fresh->next = old->next;
    *place = fresh;

    auto restore = [&] {
        *place = old;
        std::remove(fresh->fileName.c_str());
        fnFreeFunctionTimeSteps(fresh);
        delete fresh;
        return false;
    };
    FnOpenFile file;
    file.f = fnInitializeBinaryFile(3000, objectKind, fresh->fileName.c_str());
    if (!file.f) return restore();
    if (fnWriteScalarInfoToBinaryFile(counts.values, counts.cells, 0, old->name.c_str(), file.f) == 0) return restore();
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    try {
        for (const DataSetTimeStep* s = old->timeSteps; s; s = s->next) {
            if (!fnGetScalarDataFromBinaryFile(old->fileName.c_str(), s->fileOffset, counts.values, counts.cells, values,
                                               flags))
                return restore();
            DataSetTimeStep* t = fniNewFunctionTimeStep(fresh);
            if (!t) return restore();
            t->time = s->time;
            t->max = s->max;
            t->min = s->min;
            if (s == old->activeTimeStep) {
                fresh->activeTimeStep = t;
                fill(values);
                for (float v : values) {
                    noiWiden(&t->min, &t->max, v);
                    noiWiden(&fresh->min, &fresh->max, v);
                }
            }
            t->fileOffset = fnWriteScalarTimeStepToBinaryFile(counts.values, counts.cells,
                                                              flags.empty() ? nullptr : flags.data(), values.data(),
                                                              s->time, file.f);
            if (t->fileOffset == 0) return restore();
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("noStoreElevations");
        return restore();
    }
    if (list->active == old) list->active = fresh;
    if (list->mapped == old) list->mapped = fresh;
    for (DataSet* d = list->first; d; d = d->next)
        if (d->pairedDataSet == old) d->pairedDataSet = nullptr;
    if (fnHooks.obForgetDataSet) fnHooks.obForgetDataSet(old);
    // Data sets saved over the file they read share one scratch file: it
    // goes with the last of them.
    if (old->deleteFile == 1 && !fnFileUsedByOtherDataSet(old)) std::remove(old->fileName.c_str());
    fnFreeFunctionTimeSteps(old);
    delete old;
    fnSortFunctionTimeSteps(fresh);
    return true;
}

// Clears the mapped data set for a rebuild, or makes a new one named `name`
// and the mapped one of both lists. Null on failure (after the message).
DataSet* noiElevationDataSet(DataSetList* scalars, DataSetList* vectors, const char* name, bool* created) {
    *created = false;
    if (scalars->mapped) {
        if (!fnResetFunctionStorage(scalars->mapped)) return nullptr;
        return scalars->mapped;
    }
    DataSet* d = fnNewFunction(scalars);
    if (!d) return nullptr;
    d->name = name;
    *created = true;
    scalars->mapped = scalars->first;
    vectors->mapped = vectors->first;
    return d;
}

}  // namespace

bool noBuildNodeElevationFunction(NodeList* nodes, int module) {
    ElementList* elements = noiElementsOf(module);
    noiRecomputeMaxIds(nodes, elements);
    bool created = false;
    DataSet* d = noiElevationDataSet(&nodes->scalarDataSets, &nodes->vectorDataSets, "elevation", &created);
    if (!d) return true;
    FnOpenFile file;
    file.f = fnInitializeBinaryFile(3000, module == 9 ? dok3DMesh : dok2DMesh, d->fileName.c_str());
    if (!file.f) {
        tkBeep();
        gnMessage(mkStop, "Error in fnInitializeBinaryFile called from noBuildNodeElevationFunction.");
        return true;
    }
    std::vector<float> values;
    try {
        values.assign(static_cast<std::size_t>(std::max(0, static_cast<int>(nodes->maxId))), 0.0f);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("noBuildNodeElevationFunction");
        return true;
    }
    const int cells = elements ? elements->maxId : 0;
    if (fnWriteScalarInfoToBinaryFile(nodes->maxId, cells, 0, d->name.c_str(), file.f) == 0) return true;
    d->deleteFile = 1;
    DataSetTimeStep* step = fniNewFunctionTimeStep(d);
    if (!step) return true;
    step->time = 0.0;
    for (MeshNode* n = nodes->first; n; n = n->next) {
        const float z = static_cast<float>(n->z);
        n->value = z;
        if (n->id >= 1) values[static_cast<std::size_t>(n->id - 1)] = z;
        noiWiden(&step->min, &step->max, z);
    }
    noiWiden(&d->min, &d->max, step->min);
    noiWiden(&d->min, &d->max, step->max);
    step->fileOffset = fnWriteScalarTimeStepToBinaryFile(nodes->maxId, cells, nullptr, values.data(), 0.0, file.f);
    if (step->fileOffset == 0) return true;
    nodes->dataSetsCurrent = 1;
    nodes->scalarDataSets.active = d;
    nodes->scalarDataSets.mapped = d;
    d->activeTimeStep = d->timeSteps;
    return false;
}

bool noBuildGridNodeElevationFunction(GridHeader* grid, int module) {
    const bool twoD = module == 7;
    bool created = false;
    DataSet* d = noiElevationDataSet(&grid->scalarDataSets, &grid->vectorDataSets, twoD ? "default" : "elevation",
                                     &created);
    if (!d) return true;
    Counts counts;
    int nodeCount = 0;
    if (twoD) {
        int cells = 0;
        gdGet2DGridCellAndNodeCounts(&cells, &nodeCount);
        counts = gdi2DCounts();
        std::free(grid->nodeElevations);
        grid->nodeElevations = nullptr;
    } else {
        int ni, nj, nk;
        counts = gdi3DCounts(&ni, &nj, &nk);
    }
    FnOpenFile file;
    file.f = fnInitializeBinaryFile(3000, twoD ? dok2DGrid : dok3DGrid, d->fileName.c_str());
    if (!file.f) {
        tkBeep();
        gnMessage(mkStop, "Error in fnInitializeBinaryFile called from noBuildGridNodeElevationFunction.");
        fnDeleteFunction(&grid->scalarDataSets, &d);
        return true;
    }
    std::vector<float> values;
    try {
        if (twoD) {
            // Arrays of a whole grid, untouched until here: on large pages
            // the first writes and reads fault once every 2 MB.
            values.reserve(static_cast<std::size_t>(counts.values));
            utAdviseLargePages(values.data(), values.capacity() * sizeof(float));
            values.assign(static_cast<std::size_t>(counts.values), static_cast<float>(grid->defaultThirdCoordinate));
            // Every node lies in the plane: relative elevation 0.
            // The grid's arrays are malloc'd: the grid code frees them.
            const std::size_t elevations = static_cast<std::size_t>(std::max(nodeCount, 1));
            grid->nodeElevations = static_cast<double*>(std::calloc(elevations, sizeof(double)));
            if (!grid->nodeElevations) throw std::bad_alloc();
            utAdviseLargePages(grid->nodeElevations, elevations * sizeof(double));
        } else {
            gnBusyCursor(1);
            gdi3DElevations(values);
            gnBusyCursor(0);
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("noBuildGridNodeElevationFunction");
        return true;
    }
    if (fnWriteScalarInfoToBinaryFile(counts.values, counts.cells, 0, d->name.c_str(), file.f) == 0) return true;
    d->deleteFile = 1;
    DataSetTimeStep* step = fniNewFunctionTimeStep(d);
    if (!step) return true;
    step->time = 0.0;
    if (twoD) {
        step->min = step->max = grid->defaultThirdCoordinate;
    } else {
        // The range comes from the geometry, not from the values.
        step->min = grid->originZ;
        step->max = grid->originZ + grid->lengthZ;
    }
    noiWiden(&d->min, &d->max, step->min);
    noiWiden(&d->min, &d->max, step->max);
    step->fileOffset = fnWriteScalarTimeStepToBinaryFile(counts.values, counts.cells, nullptr, values.data(), 0.0, file.f);
    if (step->fileOffset == 0) return true;
    d->activeTimeStep = step;
    grid->hasDataSets = 1;
    grid->scalarDataSets.mapped = d;
    if (!grid->scalarDataSets.active) grid->scalarDataSets.active = d;
    return false;
}

bool noStoreMeshElevationsInFunction(NodeList* nodes, int module) {
    ElementList* elements = noiElementsOf(module);
    const Counts counts{nodes->maxId, elements ? elements->maxId : 0};
    return noiStoreElevations(&nodes->scalarDataSets, module == 9 ? dok3DMesh : dok2DMesh, counts,
                              [nodes](std::vector<float>& values) {
                                  for (const MeshNode* n = nodes->first; n; n = n->next)
                                      if (n->id >= 1 && static_cast<std::size_t>(n->id) <= values.size())
                                          values[static_cast<std::size_t>(n->id - 1)] = static_cast<float>(n->z);
                              });
}

bool noStoreGridElevationsInFunction() {
    return noiStoreElevations(&gd2DGrid.scalarDataSets, dok2DGrid, gdi2DCounts(),
                              [](std::vector<float>& values) { gdi2DElevations(values); });
}

bool noStore3DGridElevationsInFunction() {
    int ni, nj, nk;
    return noiStoreElevations(&gd3DGrid.scalarDataSets, dok3DGrid, gdi3DCounts(&ni, &nj, &nk),
                              [](std::vector<float>& values) { gdi3DElevations(values); });
}

void noMapFunctionToMeshElevations(DataSet* dataSet) {
    NodeList* nodes = fnObjectHooks.meshNodeList ? fnObjectHooks.meshNodeList(6) : nullptr;
    ElementList* elements = noiElementsOf(6);
    if (!nodes || !dataSet || !dataSet->activeTimeStep) return;
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    if (!fnGetScalarDataFromBinaryFile(dataSet->fileName.c_str(), dataSet->activeTimeStep->fileOffset, nodes->maxId,
                                       elements ? elements->maxId : 0, values, flags))
        return;
    for (MeshNode* n = nodes->first; n; n = n->next)
        if (n->id >= 1 && static_cast<std::size_t>(n->id) <= values.size())
            n->z = values[static_cast<std::size_t>(n->id - 1)];
    if (elements)
        for (Element* e = elements->first; e; e = e->next) {
            double x = 0.0, y = 0.0, z = 0.0;
            int count = 0;
            for (int i = 0; i < e->nodeCount; ++i)
                if (e->nodes && e->nodes[i]) {
                    x += e->nodes[i]->x;
                    y += e->nodes[i]->y;
                    z += e->nodes[i]->z;
                    ++count;
                }
            if (count) {
                e->centroidX = x / count;
                e->centroidY = y / count;
                e->centroidZ = z / count;
            }
        }
    fnMeshDisplayChanged(6);
}

void noMapFunctionToGridElevations(DataSet* dataSet) {
    int ni = 0, nj = 0, cells = 0, nodes = 0;
    gdGet2DGridDimensions(&ni, &nj);
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    if (cells <= 0 || ni <= 0 || nj <= 0 || !dataSet || !dataSet->activeTimeStep) return;
    if (gd2DGrid.type == 1) {
        // The cell-centred case interpolates at the nodes through the grid
        // display's cell contour information, which is not part of the
        // program yet: say so rather than move the grid.
        tkBeep();
        gnMessage(mkStop, "Mapping a cell-centred data set onto the 2D grid elevations is not available.");
        return;
    }
    const Counts counts = gdi2DCounts();
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    if (!fnGetScalarDataFromBinaryFile(dataSet->fileName.c_str(), dataSet->activeTimeStep->fileOffset, counts.values,
                                       counts.cells, values, flags))
        return;
    if (!gd2DGrid.nodeElevations) {
        gd2DGrid.nodeElevations = static_cast<double*>(std::calloc(static_cast<std::size_t>(nodes), sizeof(double)));
        if (!gd2DGrid.nodeElevations) {
            gnOutOfMemory("noMapFunctionToGridElevations");
            return;
        }
    }
    for (int k = 0; k < nodes && k < static_cast<int>(values.size()); ++k)
        gd2DGrid.nodeElevations[k] = gdiRelativeElevation(values[static_cast<std::size_t>(k)]);
    fnGridDisplayChanged(7);
}

void noRefreshStaleGridElevations(GridHeader* grid, int module) {
    if (!grid->elevationStale) return;
    noBuildGridNodeElevationFunction(grid, module);
    grid->elevationStale = 0;
}

void gnRefreshStaleDataSets() {
    struct Stale {
        NodeList* nodes;
        GridHeader* grid;
        int module;
    };
    for (const Stale s : {Stale{&me2DMesh.nodes, nullptr, 6}, Stale{nullptr, &gd2DGrid, 7},
                          Stale{&me3DMesh.nodes, nullptr, 9}, Stale{nullptr, &gd3DGrid, 10}}) {
        if (s.nodes && s.nodes->elevationStale && s.nodes->first) {
            noBuildNodeElevationFunction(s.nodes, s.module);
            s.nodes->elevationStale = 0;
        } else if (s.grid && s.grid->cells) {
            noRefreshStaleGridElevations(s.grid, s.module);
        }
    }
}

void fnMeshDisplayChanged(int module) { mdiMeshListsChanged(module == 9 ? &me3DMesh.nodes : &me2DMesh.nodes); }

void fnGridDisplayChanged(int module) {
    if (module == 10)
        gd3DGridDisplayValid = 0;
    else
        gd2DGridZoneListsValid = 0;
}
