// Other objects' points turned into a new scatter set with their scalar
// data sets: the active TIN's vertices and the 2D or 3D grid's cells or
// nodes.
#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "data/grid/grid_display_options.h"
#include "platform/types.h"
#include "data/datasets/values.h"
#include "data/datasets/dataset.h"
#include "data/datasets/open_file.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/sampledata/sample_filters.h"
#include "data/grid/grid.h"
#include "data/mesh/mesh.h"
#include "data/interp/scatter/scatter.h"
#include "work/interp/scatter/scatter_convert.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

constexpr const char* kCopyFailedTin =
    "Error copying scalar data set(s) to new scatter point group. (Scatter point group created without data sets)";
constexpr const char* kCopyFailedGrid =
    "Error copying scalar data set(s) to new scatter point group. (Scatter point group created without scalar data "
    "sets)";

// Asks for the name and makes the set; null when cancelled or not made.
ScatterSet* newNamedSet(int module) {
    char name[80] = "scatter";
    unsigned char cancelled = 0;
    gnInputString("New scatter point set name:", name, &cancelled);
    if (cancelled) return nullptr;
    ScatterSet* set = scNewScatteredDataSet(scListOfModule(module));
    if (set) std::snprintf(set->name, sizeof set->name, "%s", name);
    return set;
}

TinVertex* addPoint(ScatterSet* set, double x, double y, double z, int labelId) {
    TinVertex* v = nullptr;
    vrNewVertex(&set->vertices, &v);
    if (!v) return nullptr;
    v->x = x;
    v->y = y;
    v->z = z;
    v->labelId = labelId;
    return v;
}

void copyDataSets(ScatterSet* set, DataSetList* source, int valueCount, int cellCount, int sourceKind, int module,
                  const char* failure) {
    if (!source || source->count == 0) return;
    DataSetList* scalars = &set->vertices.scalarDataSets;
    fnDeleteAllFunctions(scalars);
    const int targetKind = module == MODULE_2DSCAT ? dok2DScatter : dok3DScatter;
    if (!fnCopyScalarFunctionList(scalars, source, valueCount, cellCount, sourceKind, targetKind)) {
        tkBeep();
        gnMessage(mkWarning, failure);
    }
    scalars->mapped = nullptr;
    fnRefreshActiveFunction(false, module);
}

bool convertGrid(bool is3D) {
    const int module = is3D ? MODULE_3DSCAT : MODULE_2DSCAT;
    GridHeader& grid = is3D ? gd3DGrid : gd2DGrid;
    int cells = 0, nodes = 0;
    if (is3D)
        gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    else
        gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    ScatterSet* set = newNamedSet(module);
    if (!set) return false;
    const bool byCell = grid.type == 1;
    const int count = byCell ? cells : nodes;
    std::vector<TinVertex*> made;
    made.reserve(static_cast<std::size_t>(count));
    for (int id = 1; id <= count; ++id) {
        Mpoint3 p{};
        if (byCell) {
            p = is3D ? gdGet3DGridCellCenter(id) : gdGet2DGridCellCenter(id);
        } else if (is3D) {
            double xyz[3] = {0, 0, 0};
            gdGet3DGridNodeXYZ(xyz, id);
            p = {xyz[0], xyz[1], xyz[2]};
        } else {
            p = gdGet2DGridNodeXYZ(id);
        }
        made.push_back(addPoint(set, p.x, p.y, p.z, id));
    }
    copyDataSets(set, &grid.scalarDataSets, count, cells, is3D ? dok3DGrid : dok2DGrid, module, kCopyFailedGrid);
    // Inactive cells (their own flag or the active data set's) give inactive
    // points: interpolation leaves them out.
    if (is3D) {
        for (int id = 1; id <= count; ++id) {
            TinVertex* v = made[id - 1];
            if (!v) continue;
            if (byCell && grid.cells && grid.cells[id - 1])
                v->active = gdCellShowsScalars(grid, grid.cells[id - 1]) ? 1 : 0;
            else if (!byCell && grid.nodes && grid.nodes[id - 1])
                v->active = grid.nodes[id - 1]->active;
        }
    }
    scUpdateScatterSetExtents(set);
    return true;
}

// Copies of the mesh's scalar data sets holding the values of the converted
// nodes only, in point order (values are stored by node id). Steps keep
// their times; the mesh's activity flags belong to its elements and do not
// carry over to points.
bool copyNodeDataSets(ScatterSet* set, DataSetList* source, const std::vector<const MeshNode*>& kept, int valueCount,
                      int module) {
    DataSetList* scalars = &set->vertices.scalarDataSets;
    fnDeleteAllFunctions(scalars);
    const int kind = module == MODULE_2DSCAT ? dok2DScatter : dok3DScatter;
    const int n = static_cast<int>(kept.size());
    std::vector<float> values, reduced(kept.size());
    std::vector<std::uint8_t> flags;
    for (DataSet* d = source->first; d; d = d->next) {
        DataSet* copy = fnNewFunction(scalars);
        if (!copy) return false;
        copy->name = d->name;
        FnOpenFile file(fnInitializeBinaryFile(3000, kind, copy->fileName.c_str()));
        if (!file.f || fnWriteScalarInfoToBinaryFile(n, n, static_cast<int>(set->id), copy->name.c_str(), file.f) == 0)
            return false;
        std::vector<DataSetTimeStep*> steps;
        for (DataSetTimeStep* t = d->timeSteps; t; t = t->next) steps.push_back(t);
        // New steps go in front: the source's last step first keeps the order.
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
            const DataSetTimeStep* t = *it;
            if (!fnGetScalarDataFromBinaryFile(d->fileName.c_str(), t->fileOffset, valueCount, 0, values, flags))
                return false;
            float lo = 1e37f, hi = -1e37f;
            for (int i = 0; i < n; ++i) {
                const int id = kept[i]->id;
                reduced[i] = id >= 1 && id <= static_cast<int>(values.size()) ? values[id - 1] : 0.0f;
                lo = std::min(lo, reduced[i]);
                hi = std::max(hi, reduced[i]);
            }
            DataSetTimeStep* step = fniNewFunctionTimeStep(copy);
            if (!step) return false;
            step->time = t->time;
            step->min = lo;
            step->max = hi;
            if (lo < copy->min) copy->min = lo;
            if (hi > copy->max) copy->max = hi;
            step->fileOffset = fnWriteScalarTimeStepToBinaryFile(n, 0, nullptr, reduced.data(), t->time, file.f);
            if (step->fileOffset == 0) return false;
            if (t == d->activeTimeStep) copy->activeTimeStep = step;
        }
        if (!copy->activeTimeStep) copy->activeTimeStep = copy->timeSteps;
        if (d == source->active) scalars->active = copy;
    }
    if (!scalars->active) scalars->active = scalars->first;
    return true;
}

}  // namespace

bool scConvertNodeListToData() {
    const bool is3D = currentModule == MODULE_3DMESH;
    if (!is3D && currentModule != MODULE_2DMESH) {
        gnMessage(mkStop, "Error in scConvertNodeListToData");
        return false;
    }
    NodeList& nodes = (is3D ? me3DMesh : me2DMesh).nodes;
    const int module = is3D ? MODULE_3DSCAT : MODULE_2DSCAT;
    ScatterSet* set = newNamedSet(module);
    if (!set) return false;
    // Midside nodes of quadratic elements are not points of their own. The
    // rest are numbered 1, 2, ... in id order, which is also the order of
    // the reduced data sets' values; the node's id is kept as the point's
    // label while the ids need no renumbering.
    std::vector<const MeshNode*> kept;
    bool midsides = false;
    for (const MeshNode* node = nodes.first; node; node = node->next) {
        if (node->midside)
            midsides = true;
        else
            kept.push_back(node);
    }
    std::sort(kept.begin(), kept.end(), [](const MeshNode* a, const MeshNode* b) { return a->id < b->id; });
    bool contiguous = !midsides;
    for (std::size_t i = 0; i < kept.size() && contiguous; ++i) contiguous = kept[i]->id == static_cast<int>(i) + 1;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const MeshNode* node = kept[i];
        addPoint(set, node->x, node->y, is3D ? node->z : 0.0, contiguous ? node->id : static_cast<int>(i) + 1);
    }
    if (nodes.scalarDataSets.count > 0) {
        if (!copyNodeDataSets(set, &nodes.scalarDataSets, kept, nodes.maxId, module)) {
            fnDeleteAllFunctions(&set->vertices.scalarDataSets);
            tkBeep();
            gnMessage(mkWarning, kCopyFailedTin);
        }
        set->vertices.scalarDataSets.mapped = nullptr;
        fnRefreshActiveFunction(false, module);
    }
    scUpdateScatterSetExtents(set);
    return true;
}

bool scConvertTinToData(VertexList* vertices) {
    if (!vertices) return false;
    ScatterSet* set = newNamedSet(MODULE_2DSCAT);
    if (!set) return false;
    // The set is built in the TIN's list order; new points go in front, so
    // walk the TIN from its end to keep that order.
    std::vector<const TinVertex*> order;
    for (const TinVertex* v = vertices->first; v; v = v->next) order.push_back(v);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        TinVertex* p = addPoint(set, (*it)->x, (*it)->y, 0.0, (*it)->id);
        if (p) p->value = (*it)->value;
    }
    copyDataSets(set, &vertices->scalarDataSets, vertices->count, vertices->count, dokTin, MODULE_2DSCAT,
                 kCopyFailedTin);
    scUpdateScatterSetExtents(set);
    return true;
}

bool scConvert2DGridToData() { return convertGrid(false); }

bool scConvert3DGridToData() { return convertGrid(true); }

bool scConvertSampleDataToScatterPoints(const FilterOptions& options, int choice, const DataSet* selected) {
    ScatterSet* set = newNamedSet(MODULE_3DSCAT);
    if (!set) return false;
    struct Point {
        double x, y, z;
    };
    std::vector<Point> points;
    std::vector<double> elevations, values, kept, keptElevations;
    // Each data set is read once for all holes, not once per hole.
    std::vector<float> all;
    const DataSet* shown = selected ? selected : boreholeDataSets.active;
    if (shown && !bhiReadAllBoreholeValues(shown, all)) return false;
    try {
        for (const Borehole* b = boreholeList; b; b = b->next) {
            if (b->sampleCount <= 0) continue;
            elevations.clear();
            for (int i = 0; i < b->sampleCount && i < static_cast<int>(b->samplePoints.size()); ++i)
                elevations.push_back(b->samplePoints[static_cast<std::size_t>(i)].z);
            const int n = static_cast<int>(elevations.size());
            bhiSliceBoreholeValues(b, all, values);
            values.resize(static_cast<std::size_t>(n), 0.0);
            int m = 0;
            if (!bhNewFilter(values.data(), elevations.data(), n, kept, keptElevations, &m, options, 1)) return false;
            for (int i = 0; i < m; ++i) points.push_back({b->topPoint.x, b->topPoint.y, keptElevations[i]});
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("scConvertSampleDataToScatterPoints");
        return false;
    }
    // Ids count with the order of adding, as in the data sets' values.
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        TinVertex* v = addPoint(set, points[i].x, points[i].y, points[i].z, i + 1);
        if (v) {
            v->id = i + 1;
            v->value = 1.0f;
        }
    }
    if (boreholeDataSets.count > 0) {
        DataSetList* scalars = &set->vertices.scalarDataSets;
        fnDeleteAllFunctions(scalars);
        if (!bhFilterDatasetList(scalars, &boreholeDataSets, options, choice == 0, shown)) {
            tkBeep();
            gnMessage(mkWarning, kCopyFailedTin);
        }
        scalars->mapped = nullptr;
        fnRefreshActiveFunction(false, MODULE_3DSCAT);
    }
    scUpdateScatterSetExtents(set);
    return true;
}
