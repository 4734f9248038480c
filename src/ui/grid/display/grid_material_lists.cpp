// The 2D grid as triangle lists for the shaded display: per material zone,
// each cell split into four triangles round a vertex at its centre, so that
// the centre can carry a value of its own.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ui/media/image/map_image.h"
#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "foundation/large_pages.h"
#include "foundation/parallel.h"
#include "data/grid/display/grid_contours_internal.h"
#include "ui/grid/display/grid_display.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "foundation/trilist.h"
#include "render/render_hooks.h"
#include "toolkit/services/messages.h"

namespace {

// Cells the active data set flags off go with the inactive ones.
bool belongs(const GridCell* cell, const MaterialZone* zone) {
    const bool active = gdCellShowsScalars(gd2DGrid, cell);
    if (zone->material) return cell->material == zone->material && active;
    return !active;
}

// The cell values of a cell-centred grid's active data set at its active
// step; empty when there are none or they cannot be read.
std::vector<float> cellValues(int cells) {
    std::vector<float> values;
    const DataSet* set = gd2DGrid.scalarDataSets.active;
    const DataSetTimeStep* step = set ? set->activeTimeStep : nullptr;
    if (!step || set->fileName.empty()) return values;
    std::vector<std::uint8_t> flags;
    if (!fnGetScalarDataFromBinaryFile(set->fileName.c_str(), step->fileOffset, cells, cells, values, flags) ||
        static_cast<int>(values.size()) < cells)
        values.clear();
    return values;
}

// Reads only the grid and the values given: zones are built side by side.
TriList* buildZoneList(const MaterialZone* zone, const Gd2DGridPlacement& place, const std::vector<float>& values) {
    int ni = 0, nj = 0;
    if (!zone || !gd2DGrid.cells || !gd2DGrid.nodes || !gdGet2DGridDimensions(&ni, &nj)) return nullptr;
    const int cells = ni * nj, nodes = (ni + 1) * (nj + 1);
    // Work marks of our own: the records' selection flags belong to the user.
    std::vector<std::uint8_t> cellTaken(static_cast<std::size_t>(cells), 0);
    std::vector<std::uint8_t> nodeTaken(static_cast<std::size_t>(nodes), 0);
    int cellCount = 0, nodeCount = 0;
    // A shown node is drawn when a cell of the zone, shown or not, has it
    // as a corner: one walk over the cells marks both.
    for (int c = 0; c < cells; ++c) {
        const GridCell* cell = gd2DGrid.cells[c];
        if (!cell || !belongs(cell, zone)) continue;
        if (cell->shown) {
            cellTaken[c] = 1;
            ++cellCount;
        }
        int ids[4];
        gdGet2DGridCellNodeIds(cell->id, ids);
        for (const int id : ids)
            if (id >= 1 && id <= nodes) nodeTaken[id - 1] = 1;
    }
    for (int n = 0; n < nodes; ++n) {
        if (!nodeTaken[n]) continue;
        const GridNode* node = gd2DGrid.nodes[n];
        if (node && node->shown)
            ++nodeCount;
        else
            nodeTaken[n] = 0;
    }
    if (nodeCount == 0) return nullptr;

    TriList* list = soInitTriList();
    if (!list) return nullptr;
    const bool scalars = gd2DGrid.scalarDataSets.active != nullptr;
    const bool vectors = gd2DGrid.vectorDataSets.active != nullptr;
    const int vertexCount = nodeCount + cellCount;
    list->tris = static_cast<TriListTriangle*>(std::calloc(static_cast<std::size_t>(cellCount) * 4 + 1,
                                                           sizeof(TriListTriangle)));
    list->verts = static_cast<Mpoint3*>(std::malloc(static_cast<std::size_t>(vertexCount) * sizeof(Mpoint3)));
    if (scalars) list->vertScalars = static_cast<double*>(std::malloc(static_cast<std::size_t>(vertexCount) * sizeof(double)));
    if (vectors)
        list->vertVectors = static_cast<Mpoint3*>(std::malloc(static_cast<std::size_t>(vertexCount) * sizeof(Mpoint3)));
    std::vector<int> vertexOf;
    bool tableMade = true;
    try {
        vertexOf.assign(static_cast<std::size_t>(nodes), -1);
    } catch (...) {
        tableMade = false;
    }
    // Large grids fill these once with millions of entries: large pages
    // spare most of the page faults.
    utAdviseLargePages(list->tris, (static_cast<std::size_t>(cellCount) * 4 + 1) * sizeof(TriListTriangle));
    utAdviseLargePages(list->verts, static_cast<std::size_t>(vertexCount) * sizeof(Mpoint3));
    utAdviseLargePages(list->vertScalars, static_cast<std::size_t>(vertexCount) * sizeof(double));
    utAdviseLargePages(list->vertVectors, static_cast<std::size_t>(vertexCount) * sizeof(Mpoint3));
    if (!list->tris || !list->verts || (scalars && !list->vertScalars) || (vectors && !list->vertVectors) ||
        !tableMade) {
        gnOutOfMemory("bdiBuild2DGridMaterialTrilist");
        soFreeTriList(&list);
        return nullptr;
    }
    int v = 0;
    for (int n = 0; n < nodes; ++n) {
        if (!nodeTaken[n]) continue;
        const GridNode* node = gd2DGrid.nodes[n];
        vertexOf[n] = v;
        list->verts[v] = place.node(node->id);
        if (scalars) list->vertScalars[v] = node->value;
        if (vectors) list->vertVectors[v] = Mpoint3{node->vector[0], node->vector[1], node->vector[2]};
        ++v;
    }
    int t = 0;
    for (int c = 0; c < cells; ++c) {
        if (!cellTaken[c]) continue;
        const GridCell* cell = gd2DGrid.cells[c];
        int ids[4];
        gdGet2DGridCellNodeIds(cell->id, ids);
        const int centre = v;
        list->verts[v] = place.cellCentre(cell->id);
        double mean = 0.0;
        Mpoint3 vector{0, 0, 0};
        for (int q = 0; q < 4; ++q) {
            const GridNode* node = gd2DGrid.nodes[ids[q] - 1];
            mean += node->value / 4.0;
            vector.x += node->vector[0] / 4.0;
            vector.y += node->vector[1] / 4.0;
            vector.z += node->vector[2] / 4.0;
        }
        if (scalars) list->vertScalars[v] = (gd2DGrid.type == 1 && !values.empty()) ? values[c] : mean;
        if (vectors) list->vertVectors[v] = vector;
        ++v;
        for (int q = 0; q < 4; ++q) {
            // A corner whose node is hidden has no vertex: the triangle
            // would reach outside the list.
            const int a = vertexOf[ids[q] - 1], b = vertexOf[ids[(q + 1) % 4] - 1];
            if (a < 0 || b < 0) continue;
            TriListTriangle& tri = list->tris[t++];
            tri.vertex[0] = a;
            tri.vertex[1] = b;
            tri.vertex[2] = centre;
            tri.kind = 2;
            tri.backface = 1;
        }
    }
    list->ntris = t;
    list->nverts = v;
    soComputeTriListBounds(list);
    int normalCount = 0;
    list->normals = soAveragePartNormals(list->tris, list->verts, list->ntris, list->nverts, &normalCount);
    list->nnormals = normalCount;
    return list;
}

}  // namespace

namespace {

std::vector<float> zoneValues() {
    int ni = 0, nj = 0;
    if (gd2DGrid.type != 1 || !gdGet2DGridDimensions(&ni, &nj)) return {};
    return cellValues(ni * nj);
}

}  // namespace

TriList* bdiBuild2DGridMaterialTrilist(MaterialZone* zone) {
    Gd2DGridPlacement place;
    place.build();
    return buildZoneList(zone, place, zoneValues());
}

bool bdBuild2DGridMaterialTrilists() {
    // Every zone places its points from the same grid lines and takes the
    // cell values read here, on the thread that may show a message.
    Gd2DGridPlacement place;
    place.build();
    const std::vector<float> values = zoneValues();
    std::vector<MaterialZone*> zones;
    for (MaterialZone* z = gd2DGrid.materialZones; z; z = z->next) zones.push_back(z);
    const int count = static_cast<int>(zones.size());
    std::vector<TriList*> made(zones.size(), nullptr);
    const int workers = std::max(1, std::min(gnThreadCount(), count));
    // What a worker would say (out of memory) waits for this thread.
    std::vector<std::vector<GnHeldMessage>> held(static_cast<std::size_t>(workers));
    const GnParallelResult result = gnRunParallel(
        count, 1, workers,
        [&](int worker, int begin, int end) {
            if (workers > 1) gnHoldMessages(&held[static_cast<std::size_t>(worker)]);
            for (int i = begin; i < end; ++i)
                made[static_cast<std::size_t>(i)] = buildZoneList(zones[static_cast<std::size_t>(i)], place, values);
            return true;
        },
        [](double) { return rdCheckAbort() == 0; });
    gnHoldMessages(nullptr);
    std::vector<GnHeldMessage> all;
    for (const std::vector<GnHeldMessage>& h : held) all.insert(all.end(), h.begin(), h.end());
    gnShowHeldMessages(all);
    // Escape while building, or before the lists are swapped in (a short
    // run may finish before it is asked): the lists stay as they were.
    if (result != GnParallelResult::done || rdCheckAbort()) {
        for (TriList* list : made) soFreeTriList(&list);
        return false;
    }
    for (std::size_t i = 0; i < zones.size(); ++i) {
        soFreeTriList(&zones[i]->triangles);
        zones[i]->triangles = made[i];
    }
    tmDrapeTriLists(1, gd2DGrid.materialZones);
    gd2DGridZoneListsValid = 1;
    return true;
}
