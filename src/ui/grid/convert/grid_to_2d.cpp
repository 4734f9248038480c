// The 3D grid and its scalar data sets carried down to the 2D grid.
#include "ui/grid/convert/grid_to_2d.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/open_file.h"
#include "data/datasets/values.h"
#include "ui/files/new_project.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "foundation/messages.h"
#include "toolkit/services/standard_dialogs.h"

std::int32_t fdColumnConversionMode = gcmMaximum;
std::int32_t fdColumnConversionLayer = 1;

namespace {

// The grid codes name a world axis as 1, 2 or 3 for X, Y or Z and may be negative. Only the axis
// matters here, so -2 gives 2.
int axisOf(int code) { return code < 0 ? -code : code; }

bool has3DGrid() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    return gd3DGrid.cells && ni > 0 && nj > 0 && nk > 0;
}

bool has2DGrid() {
    int ni = 0, nj = 0;
    // The order of the tests matters: ni is filled by the dimensions call and may be read only
    // after it.
    return gd2DGrid.cells && gdGet2DGridDimensions(&ni, &nj) > 0 && ni > 0;
}

// A copy of the 3D grid's grid-line array of one world axis; null when
// memory runs out.
double* copyLines(int axis) {
    const double* from[3] = {gd3DGrid.coordX, gd3DGrid.coordY, gd3DGrid.coordZ};
    const int counts[3] = {gd3DGrid.countX, gd3DGrid.countY, gd3DGrid.countZ};
    // A direction has one more grid line than cells: 4 cells need 5 coordinates. The copy comes
    // from malloc and belongs to the caller, to be released with free.
    const std::size_t n = static_cast<std::size_t>(counts[axis - 1]) + 1;
    auto* copy = static_cast<double*>(std::malloc(n * sizeof(double)));
    if (copy) std::memcpy(copy, from[axis - 1], n * sizeof(double));
    return copy;
}

// The mode is the index into the table, so the prefixes must stay in the order of the mode values.
// The single layer mode has no entry; its name is put together by the caller with the layer
// number.
const char* modePrefix(int mode) {
    static const char* const prefixes[] = {"max_", "min_", "avg_", "sum_", "top_"};
    return mode >= 0 && mode < 5 ? prefixes[mode] : "";
}

}  // namespace

// Reduces one column to one value. The entries must be the column's active ones in rising k, with
// layers[n] the k of values[n]. The values 4, 0, 8 give maximum 8, minimum 0, average 4, sum 12
// and highest active 4. An empty column gives 0 and false, which the caller stores as inactive.
bool fdiReduceColumn(int mode, int layer, const float* values, const int* layers, int count, float* result) {
    bool any = false;
    float value = 0.0f;
    for (int n = 0; n < count; ++n) {
        const float v = values[n];
        switch (mode) {
            case gcmMaximum:
                // The first entry is taken without comparing it to the initial 0; otherwise a
                // column of -5 and -3 would give 0 instead of -3.
                if (!any || v > value) value = v;
                break;
            case gcmMinimum:
                if (!any || v < value) value = v;
                break;
            case gcmAverage:
            case gcmSum: value += v; break;
            case gcmHighestActive:
                // Takes the first entry and ignores the rest, so it depends on the caller filling
                // the column from k = 1 upwards.
                if (!any) value = v;
                break;
            case gcmLayer:
                // This continue belongs to the for loop and skips the any = true below. If the
                // wanted layer is inactive in this column, the result is therefore false.
                if (layers[n] != layer) continue;
                value = v;
                break;
            default: break;
        }
        any = true;
    }
    // count is the number of active entries, so inactive layers do not pull the average down.
    if (mode == gcmAverage && any && value != 0.0f) value /= static_cast<float>(count);
    *result = value;
    return any;
}

// With a plane, the existing 2D grid is deleted first and the plane becomes the default third
// coordinate. With null, the deletion, the reservation and that default are skipped. A false
// return after the lines are handed over leaves them with the 2D grid.
bool fdiBuild2DGridFrom3DGrid(const double* plane) {
    const GridHeader& g3 = gd3DGrid;
    GridHeader& g2 = gd2DGrid;
    // Copied before anything is deleted, so running out of memory here leaves the old 2D grid
    // untouched. Until the hand-over below, each early return must free both copies.
    double* lines[2] = {copyLines(axisOf(g3.codeI)), copyLines(axisOf(g3.codeJ))};
    if (!lines[0] || !lines[1]) {
        gnOutOfMemory("fdiBuild2DGridFrom3DGrid");
        for (double* l : lines) std::free(l);
        return false;
    }
    if (plane) {
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        // Room for the new records is secured before the old grid goes. 3 by 4 cells need 12 cell
        // records and 20 node records.
        if (!fdiReserveGridRecords(false, static_cast<std::size_t>(ni) * nj,
                                   static_cast<std::size_t>(ni + 1) * (nj + 1))) {
            for (double* l : lines) std::free(l);
            return false;
        }
        daDelete2DGrid();  // a delete refused says so itself
        // Cells or nodes still present mean that the deletion did not take place, so the build
        // stops without touching the grid's settings.
        if (g2.cells || g2.nodes) {
            for (double* l : lines) std::free(l);
            return false;
        }
        g2.defaultThirdCoordinate = *plane;
    }
    GridCreationParams p{};
    p.originX = g3.originX;
    p.originY = g3.originY;
    p.originZ = g3.originZ;
    p.lengthX = g3.lengthX;
    p.lengthY = g3.lengthY;
    p.lengthZ = g3.lengthZ;
    p.angle = g3.angle;
    p.numCellsX = g3.countX;
    p.numCellsY = g3.countY;
    p.numCellsZ = g3.countZ;
    p.biasX = p.biasY = p.biasZ = 1.0;
    // Type and axis codes are set before the build call. The 2D grid has no third grid direction,
    // hence code 0 for K.
    g2.type = g3.type;
    g2.codeI = g3.codeI;
    g2.codeJ = g3.codeJ;
    g2.codeK = 0;
    double** coords[3] = {&g2.coordX, &g2.coordY, &g2.coordZ};
    for (int d = 0; d < 2; ++d) {
        double*& to = *coords[axisOf(d == 0 ? g3.codeI : g3.codeJ) - 1];
        std::free(to);
        to = lines[d];
    }
    if (!fdiBuild2DGrid(&p, 1, nullptr, nullptr, nullptr, true)) return false;

    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const int ci = g3.codeI, cj = g3.codeJ, ck = g3.codeK;
    // Type 1 carries its state on the cells, other types on the nodes, so only one of the two
    // passes runs.
    if (g3.type == 1) {
        for (int i = 1; i <= ni; ++i)
            for (int j = 1; j <= nj; ++j) {
                // One active layer is enough to keep the 2D cell active, and likewise for shown;
                // the flags are gathered separately, so a column can be active yet hidden. A null
                // cell counts as neither. Ids start at 1, hence the - 1 for the array index.
                bool active = false, shown = false;
                for (int k = 1; k <= nk; ++k) {
                    const GridCell* c = g3.cells[gdGet3DGridCellId(i, j, k, ci, cj, ck) - 1];
                    active = active || (c && c->active);
                    shown = shown || (c && c->shown);
                }
                GridCell* c2 = g2.cells[gdGet2DGridCellId(i, j, ci, cj) - 1];
                if (!c2) continue;
                // Flags are only ever cleared here. Where the column has an active or shown cell,
                // the 2D cell keeps what the build gave it.
                if (!active) c2->active = 0;
                if (!shown) c2->shown = 0;
            }
        return true;
    }
    for (int i = 1; i <= ni + 1; ++i)
        for (int j = 1; j <= nj + 1; ++j) {
            bool active = false, shown = false;
            // There is one more layer of nodes than of cells, so the loop runs to nk + 1.
            for (int k = 1; k <= nk + 1; ++k) {
                const GridNode* n = g3.nodes[gdGet3DGridNodeId(i, j, k, ci, cj, ck) - 1];
                active = active || (n && n->active);
                shown = shown || (n && n->shown);
            }
            const int id = gdGet2DGridNodeId(i, j, ci, cj);
            GridNode* n2 = g2.nodes[id - 1];
            if (!n2) continue;
            if (!active) {
                // The node's own flag is cleared first, then its cells are dealt with, and the
                // orphan nodes last.
                n2->active = 0;
                gdInactivate2DGridNodeCells(id);
                gdInactivate2DGridOrphanNodes(id);
            }
            if (!shown) {
                n2->shown = 0;
                gdHide2DGridNodeCells(id);
                gdHide2DGridOrphanNodes(id);
            }
        }
    return true;
}

bool fdConvert3DGridTo2DGrid() {
    if (!has3DGrid()) {
        gnMessage(mkWarning, "A 3D grid has not yet been defined.");
        return false;
    }
    if (has2DGrid()) {
        unsigned char answer = 0;
        gnInquiry(mkInquiry, "Delete existing 2D grid data?", &answer);
        if (!answer) return false;
    }
    const GridHeader& g3 = gd3DGrid;
    double value = 0.0;
    const char* prompt = nullptr;
    // The sum of the two axes tells which one is left over: X and Y give 3 and leave Z, X and Z
    // give 4 and leave Y, Y and Z give 5 and leave X. The suggested value is half the grid's
    // length along that axis, so a lengthZ of 50 suggests 25.
    switch (axisOf(g3.codeI) + axisOf(g3.codeJ)) {
        case 3:
            prompt = "Input default Z value for 2D grid :";
            value = g3.lengthZ / 2.0;
            break;
        case 4:
            prompt = "Input default Y value for 2D grid :";
            value = g3.lengthY / 2.0;
            break;
        default:
            prompt = "Input default X value for 2D grid :";
            value = g3.lengthX / 2.0;
            break;
    }
    if (!gnInputReal(&value, 3, -1e37, 1e37, prompt, "Grid -> 2D Grid")) return false;
    // The old 2D grid goes only once the new one can be built: Cancel at
    // the prompt, or too little memory, keeps it.
    return fdiBuild2DGridFrom3DGrid(&value);
}

// Expects a 2D grid that matches the 3D one, which the dialog checks beforehand. Mode and layer
// come from the shared settings, so those must be set before the call.
void fdiBuild2DGridDataSetFrom3DGridDataSet(DataSet* source, bool allSteps) {
    if (!source || !source->timeSteps) return;
    const int mode = fdColumnConversionMode;
    const int layer = fdColumnConversionLayer;
    char name[256];
    // Named after the data set converted, which need not be the active one.
    if (mode == gcmLayer)
        std::snprintf(name, sizeof name, "lay%d_%s", layer, source->name.c_str());
    else
        std::snprintf(name, sizeof name, "%s%s", modePrefix(mode), source->name.c_str());
    unsigned char cancelled = 0;
    gnInputName("New 2D grid data set name :", name, &cancelled);
    if (cancelled) return;

    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const bool cells = gd3DGrid.type == 1;
    // Values sit on cells for type 1 and on nodes otherwise. A node grid of 3 by 4 by 2 cells has
    // 4 by 5 by 3 nodes: count2D is 20, count3D 60, cells2D 12 and cells3D 24.
    const int li = cells ? ni : ni + 1, lj = cells ? nj : nj + 1, lk = cells ? nk : nk + 1;
    const int count2D = li * lj;
    const int count3D = li * lj * lk;
    const int cells2D = ni * nj, cells3D = ni * nj * nk;
    const int ci = gd3DGrid.codeI, cj = gd3DGrid.codeJ, ck = gd3DGrid.codeK;

    std::vector<float> values2D, result;
    std::vector<std::uint8_t> activity;
    std::vector<std::vector<float>> columnValues;
    std::vector<std::vector<int>> columnLayers;
    // The working arrays are allocated before the new data set exists, so a failure here has
    // nothing to undo.
    try {
        values2D.resize(static_cast<std::size_t>(count2D));
        result.resize(static_cast<std::size_t>(count2D));
        activity.resize(static_cast<std::size_t>(count2D));
        columnValues.resize(static_cast<std::size_t>(count2D));
        columnLayers.resize(static_cast<std::size_t>(count2D));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("fdiBuild2DGridDataSetFrom3DGridDataSet");
        return;
    }

    DataSetList* list = &gd2DGrid.scalarDataSets;
    DataSet* made = fnNewFunction(list);
    if (!made) return;
    made->name = name;
    made->deleteFile = 1;
    FnOpenFile file;
    file.f = fnInitializeBinaryFile(3000, dok2DGrid, made->fileName.c_str());
    if (!file.f || fnWriteScalarInfoToBinaryFile(count2D, cells2D, 0, made->name.c_str(), file.f) == 0) {
        gnMessage(mkStop, "Error in fnInitializeBinaryFile called from convert data set");
        // The file is closed before the data set that names it is deleted.
        file.close();
        fnDeleteFunction(list, &made);
        return;
    }
    double setMin = 0.0, setMax = 0.0;
    bool setRange = false;
    std::vector<float> read;
    std::vector<std::uint8_t> flags;
    // Walks the whole list, or makes a single pass over the active step, for which the advance
    // yields null.
    for (DataSetTimeStep* s = allSteps ? source->timeSteps : source->activeTimeStep; s; s = allSteps ? s->next : nullptr) {
        // A step that cannot be read ends the conversion, but the steps already written stay in
        // the new data set.
        if (!fnGetScalarDataFromBinaryFile(source->fileName.c_str(), s->fileOffset, count3D, cells3D, read, flags)) break;
        // The columns are reused from step to step and must be emptied, or values of the previous
        // step would enter this one.
        for (auto& c : columnValues) c.clear();
        for (auto& c : columnLayers) c.clear();
        try {
            // k is the outer loop so that each column fills in rising layer order. The highest
            // active mode takes a column's first entry and would give wrong values if k ran
            // downwards.
            for (int k = 1; k <= lk; ++k)
                for (int i = 1; i <= li; ++i)
                    for (int j = 1; j <= lj; ++j) {
                        const int id3 = cells ? gdGet3DGridCellId(i, j, k, ci, cj, ck) : gdGet3DGridNodeId(i, j, k, ci, cj, ck);
                        // A cell counts when it is active and this step does not flag it off.
                        const std::size_t at = static_cast<std::size_t>(id3 - 1);
                        // The step's flags apply to cell grids only, and a cell beyond the end of
                        // the flags counts as on. Nodes go by their own active state.
                        const bool on = cells ? gd3DGrid.cells[at] && gd3DGrid.cells[at]->active &&
                                                    (flags.size() <= at || flags[at])
                                              : gd3DGrid.nodes[at] && gd3DGrid.nodes[at]->active;
                        // An id past the end of the values read is passed over as if it were
                        // inactive.
                        if (!on || static_cast<std::size_t>(id3) > read.size()) continue;
                        const int id2 = cells ? gdGet2DGridCellId(i, j, ci, cj) : gdGet2DGridNodeId(i, j, ci, cj);
                        columnValues[static_cast<std::size_t>(id2 - 1)].push_back(read[static_cast<std::size_t>(id3 - 1)]);
                        columnLayers[static_cast<std::size_t>(id2 - 1)].push_back(k);
                    }
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("fdiBuild2DGridDataSetFrom3DGridDataSet");
            // Leaves the loop over the time steps, so this partly gathered step is not written.
            break;
        }
        double stepMin = 0.0, stepMax = 0.0;
        bool stepRange = false;
        for (int n = 0; n < count2D; ++n) {
            const auto& column = columnValues[static_cast<std::size_t>(n)];
            float v = 0.0f;
            // A column with no usable entry still gets a value, 0, and is marked inactive.
            const bool any = fdiReduceColumn(mode, layer, column.data(), columnLayers[static_cast<std::size_t>(n)].data(),
                                             static_cast<int>(column.size()), &v);
            result[static_cast<std::size_t>(n)] = v;
            activity[static_cast<std::size_t>(n)] = any ? 1 : 0;
            // Values of exactly 0 stay out of the range.
            if (v != 0.0f) {
                if (!stepRange || v < stepMin) stepMin = v;
                if (!stepRange || v > stepMax) stepMax = v;
                stepRange = true;
            }
        }
        DataSetTimeStep* t = fniNewFunctionTimeStep(made);
        if (!t) break;
        t->time = s->time;
        t->min = stepMin;
        t->max = stepMax;
        // Cell grids write one activity flag for each 2D cell; node grids pass null for the flags
        // and give the cell count instead. A returned offset of 0 is taken as a failed write and
        // ends the loop.
        t->fileOffset = fnWriteScalarTimeStepToBinaryFile(count2D, cells ? count2D : cells2D,
                                                          cells ? activity.data() : nullptr, result.data(), s->time, file.f);
        if (t->fileOffset == 0) break;
        if (!setRange || stepMin < setMin) setMin = stepMin;
        if (!setRange || stepMax > setMax) setMax = stepMax;
        setRange = true;
        // Both data sets move on together, so they finish on the same time, that of the last step
        // written. For the source this replaces the step that was active before.
        source->activeTimeStep = s;
        made->activeTimeStep = t;
    }
    made->min = setMin;
    made->max = setMax;
    fnSortFunctionTimeSteps(made);
    // Closed before the data set is made active and refreshed, so that writing is finished by
    // then.
    file.close();
    list->active = made;
    fnRefreshActiveFunction(false, 7);
}
