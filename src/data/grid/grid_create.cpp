// Creation defaults, the empty state of a grid and the builders that fill
// a header with its grid lines, nodes and cells.
#include "data/grid/display/grid_contours.h"
#include "data/grid/grid_faces.h"
#include "data/grid/grid_create.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/settings_file.h"
#include "data/datasets/material.h"
#include "foundation/large_pages.h"
#include "data/common/pool.h"
#include "data/files/object_deleters.h"
#include "data/geology/sections/xsection.h"
#include "data/mesh/mesh.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/grid_internal.h"
#include "data/grid/ortho/ortho.h"
#include "data/common/view_hooks.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "foundation/trilist.h"

using namespace gdi;

// Filled by position, so the values follow the member order of GridCreationParams: origin,
// lengths, angle, biases, cell counts, bases, limits and the three use-base flags. They equal the
// values fdReadCreateGridDefaults falls back on for missing keys.
GridCreationParams fdCreateGridDefaults{0.0, 0.0, 0.0, 100.0, 100.0, 40.0, 0.0, 1.0, 1.0, 1.0, 10, 10, 4,
                                        10.0, 10.0, 4.0, 50.0, 50.0, 20.0, 0, 0, 0};

namespace {

constexpr const char* kSection = "Create Finite Difference Grid";

// A null name stands for the default settings file.
std::string settingsFile(const char* file) { return file ? std::string(file) : gsDefaultSettingsFileName(); }

// missing is used when the key gives no number, outside when it gives one beyond low to high.
// Passing low above high turns the range test off. The test is a negated "inside", so a NaN, which
// fails both comparisons, also ends up as outside.
void readReal(const char* key, double* value, double missing, double low, double high, double outside,
              const std::string& file) {
    *value = missing;
    if (stReadDouble(kSection, key, value, file.c_str()) && (low <= high) && !(*value >= low && *value <= high))
        *value = outside;
}

// A count of zero or less becomes 10, also for z, where a missing key gives 4.
void readCount(const char* key, std::int32_t* value, int missing, const std::string& file) {
    *value = missing;
    if (stReadInt(kSection, key, value, file.c_str()) && *value <= 0) *value = 10;
}

// Sets type and axis codes and then empties the rest. fdiResetGrid frees the pointer arrays but
// not the records they point to, so the grid should hold no nodes or cells when its defaults are
// read.
void readGridDefaults(GridHeader& g, bool is3D, const char* file) {
    const std::string path = settingsFile(file);
    const char* prefix = is3D ? "3D" : "2D";
    const std::string type = std::string(prefix) + " Grid Type";
    g.type = is3D ? 1 : 0;
    if (stReadInt(kSection, type.c_str(), &g.type, path.c_str()) && g.type != 0 && g.type != 1) g.type = 1;
    // Unless the file says otherwise, i runs against y and j along x, and in 3D k runs against z.
    // The codes are stored as read; codesValid judges them at the next build.
    g.codeI = -2;
    g.codeJ = 1;
    stReadInt(kSection, (std::string(prefix) + " I-Direction").c_str(), &g.codeI, path.c_str());
    stReadInt(kSection, (std::string(prefix) + " J-Direction").c_str(), &g.codeJ, path.c_str());
    if (is3D) {
        g.codeK = -3;
        stReadInt(kSection, "3D K-Direction", &g.codeK, path.c_str());
    }
    fdiResetGrid(&g, is3D);
}

Material* materialById(int id) {
    std::uint8_t created = 0;
    return mlGetMaterialById(id, &created);
}

void addZone(GridHeader& g, Material* material) {
    if (!material) return;
    std::uint8_t created = 0;
    mlNewMaterialzone(&g.materialZones, &g.materialZoneCount, material, &created);
}

void rebuildElevations(GridHeader& g, int kind) { noBuildGridNodeElevationFunction(&g, kind); }

// Gives every record of the grid back to the pool and empties it, so that
// a failed build leaves no half grid behind.
void abandon(GridHeader& g, bool is3D, std::size_t nodes, std::size_t cells) {
    // nodes and cells are the lengths of the pointer arrays, not the number of records made so
    // far; slots not reached yet are still null from calloc. Callers pass 0 for an array that does
    // not exist yet. The records go before fdiResetGrid, which frees the arrays that lead to them,
    // and the cursor call matches the one at the start of the build.
    if (g.nodes)
        for (std::size_t n = 0; n < nodes; ++n) noDeleteGridNode(&g, &g.nodes[n]);
    if (g.cells)
        for (std::size_t c = 0; c < cells; ++c) elDeleteCell(&g.cells[c]);
    fdiResetGrid(&g, is3D);
    gnBusyCursor(0);
}

char axisLetter(int axis) { return static_cast<char>('X' + axis - 1); }

// A zeroed array of a whole grid's records, freed with std::free. A fresh
// block from calloc is not yet touched: advised now, filling it costs a few
// large-page faults instead of one for every small page.
void* callocLargePages(std::size_t count, std::size_t size) {
    void* block = std::calloc(count, size);
    // calloc fails when the product overflows, so count * size is exact here.
    if (block) utAdviseLargePages(block, count * size);
    return block;
}

// The records of a grid, less those that the grid it replaces gives back.
bool reserveRecords(std::size_t cells, std::size_t nodes, std::size_t oldCells, std::size_t oldNodes) {
    // Ids are 32-bit in the records and the files: a grid with more could
    // not be numbered, and would need far more memory than a machine has.
    constexpr std::size_t kMostIds = 0x7fffffff;
    if (cells > kMostIds) {
        gmiReportPoolShortage(prGridCell, cells);
        return false;
    }
    if (nodes > kMostIds) {
        gmiReportPoolShortage(prGridNode, nodes);
        return false;
    }
    return gmReserve(prGridCell, cells, oldCells) && gmReserve(prGridNode, nodes, oldNodes);
}

// The grid-line array of one axis from the parameters; false on failure.
bool stepsFor(GridCreationParams* p, int axis, double** X) {
    // The members are laid out in x, y, z order, so that axis 1 to 3 picks its set by index.
    // counts holds pointers, because the base method writes its result back.
    const double lengths[3] = {p->lengthX, p->lengthY, p->lengthZ};
    const double biases[3] = {p->biasX, p->biasY, p->biasZ};
    const double bases[3] = {p->baseX, p->baseY, p->baseZ};
    const double limits[3] = {p->limitX, p->limitY, p->limitZ};
    std::int32_t* counts[3] = {&p->numCellsX, &p->numCellsY, &p->numCellsZ};
    const std::int32_t useBase[3] = {p->useBaseX, p->useBaseY, p->useBaseZ};
    const int a = axis - 1;
    // With a base step the number of cells is a result: fdiGetCellSteps returns the number of grid
    // lines, and 11 lines make 10 cells. That number goes into p, so the builders must read the
    // counts after this call.
    if (useBase[a]) {
        const int positions = fdiGetCellSteps(lengths[a], bases[a], biases[a], limits[a], X);
        if (positions == 0) return false;
        if (!fdiCheckCellCount(axisLetter(axis), positions - 1)) {
            // The lines exist already when their count is refused; clearing the pointer keeps a
            // later reset from freeing them twice.
            std::free(*X);
            *X = nullptr;
            return false;
        }
        *counts[a] = positions - 1;
        return *X != nullptr;
    }
    if (!fdiCheckCellCount(axisLetter(axis), *counts[a])) return false;
    return fdiGetCellStepsViaNumcells(lengths[a], biases[a], *counts[a], X);
}

bool codesValid(const GridHeader& g, bool is3D) {
    int ni, nj, nk;
    // dims is asked about a copy with zero counts, so the answer rests on the codes and not on the
    // size of a grid that may still be there. The copy shares its pointers with g and must not be
    // reset or freed.
    GridHeader probe = g;
    probe.countX = probe.countY = probe.countZ = 0;
    if (dims(probe, is3D, &ni, &nj, &nk)) return true;
    gnMessage(mkStop, "The grid's axis directions must name different axes.");
    return false;
}

void progress(bool show, double fraction, const char* title) {
    if (show) gnProgress(fraction, title, 1);
}

// A mesh-centred grid shows and uses a node while any of its cells does.
void nodeFlagsFromCells(GridHeader& g, bool is3D, std::size_t nodeCount, bool active, bool shown) {
    // Node and cell ids start at 1, hence the - 1 into the arrays. One active cell among four
    // around a node makes the node active; it is inactive when all four are. The cells are read
    // without a null check, so they must all exist by now. A flag for which the build got no array
    // is left as it is.
    for (std::size_t n = 0; n < nodeCount; ++n) {
        int ids[8];
        const int count = is3D ? gdGet3DGridNodeCells(g.nodes[n]->id, ids) : gdGet2DGridNodeCells(g.nodes[n]->id, ids);
        bool anyActive = false, anyShown = false;
        for (int c = 0; c < count; ++c) {
            anyActive = anyActive || g.cells[ids[c] - 1]->active;
            anyShown = anyShown || g.cells[ids[c] - 1]->shown;
        }
        if (active) g.nodes[n]->active = anyActive;
        if (shown) g.nodes[n]->shown = anyShown;
    }
}

}  // namespace

// Frees the arrays and zeroes sizes, origin and angle, while type and axis codes survive, apart
// from codeK of a 2D grid. Cell and node records, material zones and data sets are forgotten
// rather than freed, so gdiReleaseGridStorage deletes them first. Freed pointers become null, so a
// second call does no harm.
void fdiResetGrid(GridHeader* grid, bool is3D) {
    GridHeader& g = *grid;
    g.originX = g.originY = g.originZ = 0.0;
    g.lengthX = g.lengthY = g.lengthZ = 0.0;
    g.angle = 0.0;
    if (!is3D) {
        g.codeK = 0;
        g.defaultThirdCoordinate = 0.0;
    }
    g.countX = g.countY = g.countZ = 0;
    std::free(g.coordX);
    std::free(g.coordY);
    std::free(g.coordZ);
    g.coordX = g.coordY = g.coordZ = nullptr;
    std::free(g.cells);
    std::free(g.nodes);
    g.cells = nullptr;
    g.nodes = nullptr;
    std::free(g.nodeElevations);
    g.nodeElevations = nullptr;
    g.materialZones = nullptr;
    g.materialZoneCount = 0;
    g.elevationStale = g.elevationsEdited = g.hasDataSets = 0;
    g.scalarDataSets = DataSetList{};
    g.vectorDataSets = DataSetList{};
    std::free(g.orthoSliceBuffer);
    g.orthoSliceBuffer = nullptr;
    g.orthoSliceWord = 0;
}

void fdRead2DGridDefaults(const char* file) { readGridDefaults(gd2DGrid, false, file); }
void fdRead3DGridDefaults(const char* file) { readGridDefaults(gd3DGrid, true, file); }

void fdReadCreateGridDefaults(const char* file) {
    const std::string f = settingsFile(file);
    GridCreationParams& d = fdCreateGridDefaults;
    // Low 1.0 above high 0.0 switches the range test off: origins, dimensions and the angle are
    // taken as they stand in the file, zero and negative numbers included.
    readReal("X Origin", &d.originX, 0.0, 1.0, 0.0, 0.0, f);
    readReal("Y Origin", &d.originY, 0.0, 1.0, 0.0, 0.0, f);
    readReal("Z Origin", &d.originZ, 0.0, 1.0, 0.0, 0.0, f);
    readReal("X Dimension", &d.lengthX, 100.0, 1.0, 0.0, 0.0, f);
    readReal("Y Dimension", &d.lengthY, 100.0, 1.0, 0.0, 0.0, f);
    readReal("Z Dimension", &d.lengthZ, 40.0, 1.0, 0.0, 0.0, f);
    readReal("Angle of Rotation", &d.angle, 0.0, 1.0, 0.0, 0.0, f);
    // A bias must lie from 0.0001 to 1e37; 0 or a negative number becomes 1.0, the same as for a
    // missing key.
    readReal("Bias X", &d.biasX, 1.0, 0.0001, 1e37, 1.0, f);
    readReal("Bias Y", &d.biasY, 1.0, 0.0001, 1e37, 1.0, f);
    readReal("Bias Z", &d.biasZ, 1.0, 0.0001, 1e37, 1.0, f);
    readCount("Number Cells X", &d.numCellsX, 10, f);
    readCount("Number Cells Y", &d.numCellsY, 10, f);
    readCount("Number Cells Z", &d.numCellsZ, 4, f);
    readReal("Base X", &d.baseX, 10.0, 0.0001, 1e37, 10.0, f);
    readReal("Base Y", &d.baseY, 10.0, 0.0001, 1e37, 10.0, f);
    readReal("Base Z", &d.baseZ, 4.0, 0.0001, 1e37, 10.0, f);
    // Here the two fallbacks differ: a missing X limit gives 50, one out of range 10.
    readReal("Limit X", &d.limitX, 50.0, 1e-6, 1e37, 10.0, f);
    readReal("Limit Y", &d.limitY, 50.0, 1e-6, 1e37, 10.0, f);
    readReal("Limit Z", &d.limitZ, 20.0, 1e-6, 1e37, 10.0, f);
    // Zeroed beforehand, so that a key the file lacks leaves the base method switched off.
    d.useBaseX = d.useBaseY = d.useBaseZ = 0;
    stReadInt(kSection, "Use X Base", &d.useBaseX, f.c_str());
    stReadInt(kSection, "Use Y Base", &d.useBaseY, f.c_str());
    stReadInt(kSection, "Use Z Base", &d.useBaseZ, f.c_str());
}

// The key names must match those of the readers, or a saved value is not found again and its
// default is used.
void fdSaveCreateGridDefaults(const char* file) {
    const std::string path = settingsFile(file);
    const char* f = path.c_str();
    const GridCreationParams& d = fdCreateGridDefaults;
    stWriteDouble(kSection, "X Origin", d.originX, f);
    stWriteDouble(kSection, "Y Origin", d.originY, f);
    stWriteDouble(kSection, "Z Origin", d.originZ, f);
    stWriteDouble(kSection, "X Dimension", d.lengthX, f);
    stWriteDouble(kSection, "Y Dimension", d.lengthY, f);
    stWriteDouble(kSection, "Z Dimension", d.lengthZ, f);
    stWriteDouble(kSection, "Angle of Rotation", d.angle, f);
    stWriteDouble(kSection, "Bias X", d.biasX, f);
    stWriteDouble(kSection, "Bias Y", d.biasY, f);
    stWriteDouble(kSection, "Bias Z", d.biasZ, f);
    stWriteInt(kSection, "Number Cells X", d.numCellsX, f);
    stWriteInt(kSection, "Number Cells Y", d.numCellsY, f);
    stWriteInt(kSection, "Number Cells Z", d.numCellsZ, f);
    stWriteDouble(kSection, "Base X", d.baseX, f);
    stWriteDouble(kSection, "Base Y", d.baseY, f);
    stWriteDouble(kSection, "Base Z", d.baseZ, f);
    stWriteDouble(kSection, "Limit X", d.limitX, f);
    stWriteDouble(kSection, "Limit Y", d.limitY, f);
    stWriteDouble(kSection, "Limit Z", d.limitZ, f);
    stWriteInt(kSection, "Use X Base", d.useBaseX, f);
    stWriteInt(kSection, "Use Y Base", d.useBaseY, f);
    stWriteInt(kSection, "Use Z Base", d.useBaseZ, f);
    // Type and directions come from the two grid headers, not from the creation parameters;
    // fdRead2DGridDefaults and fdRead3DGridDefaults read them back.
    stWriteInt(kSection, "2D Grid Type", gd2DGrid.type, f);
    stWriteInt(kSection, "2D I-Direction", gd2DGrid.codeI, f);
    stWriteInt(kSection, "2D J-Direction", gd2DGrid.codeJ, f);
    stWriteInt(kSection, "3D Grid Type", gd3DGrid.type, f);
    stWriteInt(kSection, "3D I-Direction", gd3DGrid.codeI, f);
    stWriteInt(kSection, "3D J-Direction", gd3DGrid.codeJ, f);
    stWriteInt(kSection, "3D K-Direction", gd3DGrid.codeK, f);
}

int fdiCurrentMaterialId() { return mlCurrentMaterial ? mlCurrentMaterial->id : 1; }

// Asks for the records of a new grid while the old one still stands, counting the old records as
// room to come. An old 3D grid of 10 by 10 by 4 cells is credited with 400 cells and 11 * 11 * 5 =
// 605 nodes, an empty one with none.
bool fdiReserveGridRecords(bool is3D, std::size_t cells, std::size_t nodes) {
    const GridHeader& g = header(is3D);
    std::size_t oldCells = 0, oldNodes = 0;
    int ni = 0, nj = 0, nk = 1;
    if (dims(g, is3D, &ni, &nj, &nk) && ni > 0 && nj > 0 && nk > 0) {
        if (g.cells) oldCells = static_cast<std::size_t>(ni) * nj * nk;
        if (g.nodes) oldNodes = static_cast<std::size_t>(ni + 1) * (nj + 1) * (is3D ? nk + 1 : 1);
    }
    return reserveRecords(cells, nodes, oldCells, oldNodes);
}

// Builds into the global gd2DGrid, whose type, axis codes and defaultThirdCoordinate must be set
// before. Its node and cell pointers are overwritten, so an earlier grid has to be deleted first.
// With stepsGiven the header must already hold the grid lines; otherwise stepsFor makes them from
// p. materials, active and shown are indexed by cell id - 1 and may each be null. Invalid codes
// change nothing; a later failure leaves the grid empty.
bool fdiBuild2DGrid(GridCreationParams* p, int materialId, const std::int32_t* materials, const BYTE* active,
                    const BYTE* shown, bool stepsGiven) {
    GridHeader& g = gd2DGrid;
    if (!codesValid(g, false)) return false;
    gnBusyCursor(1);
    // The axis numbers sum to 6, so codes -2 and 1 leave 6 - 2 - 1 = 3: the grid lies in x-y and
    // out is z.
    const int ai = axisOf(g.codeI), aj = axisOf(g.codeJ), out = 6 - ai - aj;
    const double origins[3] = {p->originX, p->originY, p->originZ};
    const double lengths[3] = {p->lengthX, p->lengthY, p->lengthZ};
    double* origin[3] = {&g.originX, &g.originY, &g.originZ};
    double* length[3] = {&g.lengthX, &g.lengthY, &g.lengthZ};
    double** coords[3] = {&g.coordX, &g.coordY, &g.coordZ};
    // The axis across the plane gets length 0 and takes its origin from the header; the origin p
    // gives for it is ignored.
    for (int a = 1; a <= 3; ++a) {
        const bool used = a != out;
        *origin[a - 1] = used ? origins[a - 1] : g.defaultThirdCoordinate;
        *length[a - 1] = used ? lengths[a - 1] : 0.0;
    }
    g.angle = p->angle;
    if (!stepsGiven)
        for (int a : {ai, aj})
            if (!stepsFor(p, a, coords[a - 1])) {
                abandon(g, false, 0, 0);
                return false;
            }
    // Read after stepsFor, which may have written new counts into p.
    const std::int32_t counts[3] = {p->numCellsX, p->numCellsY, p->numCellsZ};
    // Needed for lines the caller supplied, which did not pass through stepsFor and its count
    // check.
    if (!*coords[ai - 1] || !*coords[aj - 1] || !fdiCheckCellCount(axisLetter(ai), counts[ai - 1]) ||
        !fdiCheckCellCount(axisLetter(aj), counts[aj - 1])) {
        abandon(g, false, 0, 0);
        return false;
    }
    int* countOf[3] = {&g.countX, &g.countY, &g.countZ};
    for (int a = 1; a <= 3; ++a) *countOf[a - 1] = a == out ? 0 : counts[a - 1];
    int ni = 0, nj = 0, nk = 1;
    dims(g, false, &ni, &nj, &nk);
    // One more node than cells each way: 10 by 6 cells have 11 * 7 = 77 nodes. The cast makes the
    // product a size_t, so it cannot overflow an int.
    const std::size_t nodeCount = static_cast<std::size_t>(ni + 1) * (nj + 1);
    const std::size_t cellCount = static_cast<std::size_t>(ni) * nj;
    // Every record at once, so that the build cannot run short half way.
    if (!reserveRecords(cellCount, nodeCount, 0, 0)) {
        abandon(g, false, 0, 0);
        return false;
    }

    noInitGridNodeData(&g);
    if (DataSet* elevation = g.scalarDataSets.mapped) elevation->name = "default";
    elInitGridContourLabels(&g);
    if (g.type == 1) {
        gdAllocGridValueBuffers(static_cast<int>(cellCount), static_cast<int>(nodeCount));
    }
    g.nodes = static_cast<GridNode**>(callocLargePages(nodeCount, sizeof(GridNode*)));
    if (!g.nodes) {
        gnOutOfMemory("fdiBuild2DGrid");
        abandon(g, false, 0, 0);
        return false;
    }
    for (int i = 1; i <= ni + 1; ++i)
        for (int j = 1; j <= nj + 1; ++j) {
            GridNode* node;
            noNewGridNode(&g, &node);
            if (!node) {
                abandon(g, false, nodeCount, 0);
                return false;
            }
            node->i = static_cast<std::int16_t>(i);
            node->j = static_cast<std::int16_t>(j);
            node->k = 1;
            // The id depends on the axis codes, so a node's place in g.nodes comes from its id and
            // not from the order of the loops.
            node->id = gdGet2DGridNodeId(i, j, g.codeI, g.codeJ);
            if (out == 3) {
                // The rotation is about z: a grid in the x-y plane puts every
                // node at its elevation above the origin, as the placement does.
                const double elevation = g.nodeElevations ? g.nodeElevations[node->id - 1] : 0.0;
                node->value = static_cast<float>(elevation + g.originZ);
            } else {
                // For a grid outside the x-y plane the value is the world coordinate across it,
                // which can differ from node to node under a rotation about z.
                double world[3];
                gdGet2DGridNodeXYZFromIJ(&world[0], &world[1], &world[2], i, j);
                node->value = static_cast<float>(world[out - 1]);
            }
            g.nodes[node->id - 1] = node;
        }
    // The current material gets a zone even when no cell uses it.
    addZone(g, mlCurrentMaterial);
    Material* given = materials ? nullptr : materialById(materialId);
    if (!materials) addZone(g, given);
    // calloc may answer a request for 0 items with null, which would pass for a lack of memory;
    // hence at least 1.
    g.cells = static_cast<GridCell**>(callocLargePages(cellCount ? cellCount : 1, sizeof(GridCell*)));
    if (!g.cells) {
        gnOutOfMemory("fdiBuild2DGrid");
        abandon(g, false, nodeCount, 0);
        return false;
    }
    for (int i = 1; i <= ni; ++i)
        for (int j = 1; j <= nj; ++j) {
            // The same id picks the cell's slot and its entry in the input arrays, so those must
            // be in id order, not in loop order.
            const int id = gdGet2DGridCellId(i, j, g.codeI, g.codeJ);
            Material* material = given;
            if (materials) {
                material = materialById(materials[id - 1]);
                addZone(g, material);
            }
            GridCell* cell;
            elNewCell(&cell, material);
            if (!cell) {
                abandon(g, false, nodeCount, cellCount);
                return false;
            }
            cell->id = id;
            cell->i = static_cast<std::int16_t>(i);
            cell->j = static_cast<std::int16_t>(j);
            cell->k = 1;
            // Without an array the value that elNewCell left stays.
            if (active) cell->active = active[id - 1];
            if (shown) cell->shown = shown[id - 1];
            g.cells[id - 1] = cell;
        }
    // Has to follow the cell loops, because a node looks at all the cells around it. Other grid
    // types keep the node flags as they were made.
    if (g.type == 0 && (active || shown)) nodeFlagsFromCells(g, false, nodeCount, active != nullptr, shown != nullptr);
    gd2DGridZoneListsValid = 0;
    rebuildElevations(g, 7);
    g.elevationStale = 0;
    g.hasDataSets = 1;
    gnBusyCursor(0);
    return true;
}

namespace {

// The 3D build; a grid from an adaptive definition or a map shows its
// progress from 2000 cells on and leaves its elevation data set to the
// next display.
bool build3D(GridCreationParams* p, int materialId, const std::int32_t* materials, const BYTE* active,
             const BYTE* shown, bool stepsGiven, bool fromMap) {
    // Both 3D entry points end here. As in 2D, the header needs its type and valid codes
    // beforehand, and an earlier grid has to be deleted. No axis is left out, so all three origins
    // and lengths come from p.
    GridHeader& g = gd3DGrid;
    if (!codesValid(g, true)) return false;
    gnBusyCursor(1);
    g.originX = p->originX;
    g.originY = p->originY;
    g.originZ = p->originZ;
    g.lengthX = p->lengthX;
    g.lengthY = p->lengthY;
    g.lengthZ = p->lengthZ;
    g.angle = p->angle;
    double** coords[3] = {&g.coordX, &g.coordY, &g.coordZ};
    if (!stepsGiven)
        for (int a = 1; a <= 3; ++a)
            if (!stepsFor(p, a, coords[a - 1])) {
                abandon(g, true, 0, 0);
                return false;
            }
    const std::int32_t counts[3] = {p->numCellsX, p->numCellsY, p->numCellsZ};
    // Each axis needs its lines and at least one cell, so cellCount is not 0 and the cell array
    // needs no minimum size as in 2D.
    for (int a = 1; a <= 3; ++a)
        if (!*coords[a - 1] || counts[a - 1] < 1 || !fdiCheckCellCount(axisLetter(a), counts[a - 1])) {
            abandon(g, true, 0, 0);
            return false;
        }
    g.countX = counts[0];
    g.countY = counts[1];
    g.countZ = counts[2];
    int ni = 0, nj = 0, nk = 0;
    dims(g, true, &ni, &nj, &nk);
    const std::size_t nodeCount = static_cast<std::size_t>(ni + 1) * (nj + 1) * (nk + 1);
    const std::size_t cellCount = static_cast<std::size_t>(ni) * nj * nk;
    // Every record at once, so that the build cannot run short half way.
    if (!reserveRecords(cellCount, nodeCount, 0, 0)) {
        abandon(g, true, 0, 0);
        return false;
    }
    noInitGridNodeData(&g);
    g.nodes = static_cast<GridNode**>(callocLargePages(nodeCount, sizeof(GridNode*)));
    if (!g.nodes) {
        gnOutOfMemory("fdiBuild3DGrid");
        abandon(g, true, 0, 0);
        return false;
    }
    // A plain grid weighs nodes and cells separately: 21 by 21 by 21 cells are 9261, below the
    // limit, but have 22 * 22 * 22 = 10648 nodes, so just the node bar appears. For a map both
    // bars go by the cells.
    const bool nodeBar = fromMap ? cellCount > 2000 : nodeCount > 10000;
    const bool cellBar = fromMap ? cellCount > 2000 : cellCount > 10000;
    const char* nodeTitle = fromMap ? "Building grid node structure from map data." : "Building grid node structure";
    const char* cellTitle = fromMap ? "Building grid cell structure from map data." : "Building grid cell structure";
    // Calls with 0 open the bar, with 1 move it and with 2 close it, so each way out of the loops,
    // failures included, has to make the call with 2.
    if (nodeBar) gnProgress(0.0, nodeTitle, 0);
    // A node's value is its world z, which the rotation about z leaves alone:
    // one value per node layer (indexed by k).
    std::vector<float> layerZ(static_cast<std::size_t>(nk) + 2, 0.0f);
    // k runs from 1 to nk + 1, so the vector has nk + 2 entries and entry 0 stays unused. Any node
    // of the layer would do; i = j = 1 is taken.
    for (int k = 1; k <= nk + 1; ++k) {
        double x, y, z;
        gdGet3DGridNodeXYZFromIJK(&x, &y, &z, 1, 1, k);
        layerZ[static_cast<std::size_t>(k)] = static_cast<float>(z);
    }
    // k is the outer loop, so the bar moves once per finished layer.
    for (int k = 1; k <= nk + 1; ++k) {
        for (int i = 1; i <= ni + 1; ++i)
            for (int j = 1; j <= nj + 1; ++j) {
                GridNode* node;
                noNewGridNode(&g, &node);
                if (!node) {
                    if (nodeBar) gnProgress(1.0, "", 2);
                    abandon(g, true, nodeCount, 0);
                    return false;
                }
                node->i = static_cast<std::int16_t>(i);
                node->j = static_cast<std::int16_t>(j);
                node->k = static_cast<std::int16_t>(k);
                node->id = gdGet3DGridNodeId(i, j, k, g.codeI, g.codeJ, g.codeK);
                node->value = layerZ[static_cast<std::size_t>(k)];
                g.nodes[node->id - 1] = node;
            }
        progress(nodeBar, static_cast<double>(k) / (nk + 1), nodeTitle);
    }
    if (nodeBar) gnProgress(1.0, "", 2);
    g.cells = static_cast<GridCell**>(callocLargePages(cellCount, sizeof(GridCell*)));
    if (!g.cells) {
        gnOutOfMemory("fdiBuild3DGrid");
        abandon(g, true, nodeCount, 0);
        return false;
    }
    // One lookup serves the whole grid when there is no array of materials. Unlike the 2D build,
    // this one adds no material zones.
    Material* given = materials ? nullptr : materialById(materialId);
    if (cellBar) gnProgress(0.0, cellTitle, 0);
    for (int k = 1; k <= nk; ++k) {
        for (int i = 1; i <= ni; ++i)
            for (int j = 1; j <= nj; ++j) {
                const int id = gdGet3DGridCellId(i, j, k, g.codeI, g.codeJ, g.codeK);
                GridCell* cell;
                elNewCell(&cell, materials ? materialById(materials[id - 1]) : given);
                if (!cell) {
                    if (cellBar) gnProgress(1.0, "", 2);
                    abandon(g, true, nodeCount, cellCount);
                    return false;
                }
                cell->id = id;
                cell->i = static_cast<std::int16_t>(i);
                cell->j = static_cast<std::int16_t>(j);
                cell->k = static_cast<std::int16_t>(k);
                if (active) cell->active = active[id - 1];
                if (shown) cell->shown = shown[id - 1];
                g.cells[id - 1] = cell;
            }
        progress(cellBar, static_cast<double>(k) / nk, cellTitle);
    }
    if (cellBar) gnProgress(1.0, "", 2);
    if (g.type == 0 && (active || shown)) nodeFlagsFromCells(g, true, nodeCount, active != nullptr, shown != nullptr);
    if (fromMap) {
        g.elevationStale = 1;
    } else {
        rebuildElevations(g, 10);
        g.elevationStale = 0;
    }
    // What was prepared for displaying an earlier grid does not fit this one, so it is marked
    // invalid before the display arrays are made for the new size.
    gd3DGridDisplayValid = 0;
    gd3DGridContourListsValid = 0;
    gdAllocGridDisplayArrays(ni, nj, nk, 1);
    gnBusyCursor(0);
    return true;
}

}  // namespace

bool fdiBuild3DGrid(GridCreationParams* p, int materialId, const std::int32_t* materials, const BYTE* active,
                    const BYTE* shown, bool stepsGiven) {
    return build3D(p, materialId, materials, active, shown, stepsGiven, false);
}

// The caller must have put the grid lines into gd3DGrid and their counts into params. One material
// serves all cells, and no active or shown values are given.
bool fdiBuild3DGridFromMap(GridCreationParams* params, int materialId) {
    return build3D(params, materialId, nullptr, nullptr, nullptr, true, true);
}

// Both calls pass stepsGiven as true, so the grid lines must already be in the header and match
// the counts in params. The last argument is true for 2D, the opposite of the is3D flags used
// elsewhere.
bool fdBuildGrid(GridCreationParams* params, int materialId, const std::int32_t* materials, const BYTE* active,
                 const BYTE* shown, bool is2D) {
    return is2D ? fdiBuild2DGrid(params, materialId, materials, active, shown, true)
                : fdiBuild3DGrid(params, materialId, materials, active, shown, true);
}

// Builds a 3D grid of cells 1 long each way, at origin 0 and without rotation, in the current
// material. ni, nj and nk count along i, j and k, while header and parameters go by x, y and z, so
// each count is moved to its axis on the way.
bool fdBuildUnitGrid(int ni, int nj, int nk) {
    GridHeader& g = gd3DGrid;
    // Everything that can refuse the grid is asked (each refusal says why)
    // before a 3D grid in its place goes: a grid that cannot be built
    // leaves the one there whole.
    if (!codesValid(g, true)) return false;
    const int codes[3] = {g.codeI, g.codeJ, g.codeK};
    const int given[3] = {ni, nj, nk};
    // The test for less than 1 comes first, so fdiCheckCellCount is not asked about such a count
    // and the message comes from here.
    for (int d = 0; d < 3; ++d)
        if (given[d] < 1 || !fdiCheckCellCount(axisLetter(axisOf(codes[d])), given[d])) {
            if (given[d] < 1) gnMessage(mkWarning, "A grid needs at least one cell in every direction.");
            return false;
        }
    // The grid lines of i, j and k: 0, 1, 2, ... n.
    double* lines[3] = {nullptr, nullptr, nullptr};
    // Frees what the local array still owns; std::free takes the null entries without harm.
    auto freeLines = [&lines] {
        for (double*& x : lines) {
            std::free(x);
            x = nullptr;
        }
    };
    for (int d = 0; d < 3; ++d) {
        // n cells need n + 1 lines: 3 cells give 0, 1, 2, 3. They are filled while the old grid
        // still stands, so a lack of memory costs nothing.
        lines[d] = static_cast<double*>(std::malloc((static_cast<std::size_t>(given[d]) + 1) * sizeof(double)));
        if (!lines[d]) {
            gnOutOfMemory("fdBuildUnitGrid");
            freeLines();
            return false;
        }
        for (int q = 0; q <= given[d]; ++q) lines[d][q] = q;
    }
    const std::size_t cells = static_cast<std::size_t>(ni) * nj * nk;
    const std::size_t nodes = static_cast<std::size_t>(ni + 1) * (nj + 1) * (nk + 1);
    if (!fdiReserveGridRecords(true, cells, nodes)) {
        freeLines();
        return false;
    }
    if (g.cells || g.nodes) {
        // A delete refused says so itself. The codes are then those the
        // deleted grid's settings left.
        daDelete3DGrid();
        // Records still there mean that the delete did not take place. The codes are checked
        // again, since they may differ from those tested above.
        if (g.cells || g.nodes || !codesValid(g, true)) {
            freeLines();
            return false;
        }
    }
    double** coords[3] = {&g.coordX, &g.coordY, &g.coordZ};
    int counts[3] = {0, 0, 0};
    // With codes -2, 1, -3 and 5, 3, 2 cells, the lines of i go to y, those of j to x and those of
    // k to z, so counts becomes 3, 5, 2. The header owns the arrays from here on, so freeLines
    // must not be called any more.
    for (int d = 0; d < 3; ++d) {
        const int a = axisOf(d == 0 ? g.codeI : d == 1 ? g.codeJ : g.codeK) - 1;
        std::free(*coords[a]);
        *coords[a] = lines[d];
        counts[a] = given[d];
    }
    GridCreationParams p{};
    // Cells are 1 long, so each length equals its count; origin and angle stay 0 from the empty
    // braces.
    p.lengthX = counts[0];
    p.lengthY = counts[1];
    p.lengthZ = counts[2];
    p.numCellsX = counts[0];
    p.numCellsY = counts[1];
    p.numCellsZ = counts[2];
    p.biasX = p.biasY = p.biasZ = 1.0;
    return fdBuildGrid(&p, fdiCurrentMaterialId(), nullptr, nullptr, nullptr, false);
}

void fdDelete3DGridXSections() { xsDeleteXSectionsOfKind(2); }

// dims takes the counts from the header, so this has to run before fdiResetGrid sets them to 0.
// The records must go before the array, which holds the pointers to them.
void gdiFreeGridCells(bool is3D) {
    GridHeader& g = is3D ? gd3DGrid : gd2DGrid;
    int ni = 0, nj = 0, nk = 1;
    if (g.cells && dims(g, is3D, &ni, &nj, &nk))
        for (std::size_t c = 0; c < static_cast<std::size_t>(ni) * nj * nk; ++c) elDeleteCell(&g.cells[c]);
    std::free(g.cells);
    g.cells = nullptr;
}

void gdiFreeGridNodes(bool is3D) {
    GridHeader& g = is3D ? gd3DGrid : gd2DGrid;
    int ni = 0, nj = 0, nk = 1;
    g.hasDataSets = 0;  // the data sets go with the grid, not one node at a time
    // A 3D grid has nk + 1 layers of nodes, a 2D grid a single one whatever nk is.
    if (g.nodes && dims(g, is3D, &ni, &nj, &nk))
        for (std::size_t n = 0; n < static_cast<std::size_t>(ni + 1) * (nj + 1) * (is3D ? nk + 1 : 1); ++n)
            noDeleteGridNode(&g, &g.nodes[n]);
    std::free(g.nodes);
    g.nodes = nullptr;
}

// soFreeTriList needs the address of a typed pointer, so vectorDisplay goes through a local one,
// and what the call leaves in it is stored back.
void arFreeGridArrows(int is3D) {
    GridHeader& g = is3D ? gd3DGrid : gd2DGrid;
    TriList* arrows = static_cast<TriList*>(g.vectorDisplay);
    soFreeTriList(&arrows);
    g.vectorDisplay = arrows;
}

// The order matters. Cells and nodes are deleted while the header still has their counts, and the
// face lists go before the zones that hold them. fdiResetGrid comes last, because it clears the
// counts and forgets the zones and data sets without freeing them.
void gdiReleaseGridStorage(bool is3D) {
    GridHeader& g = is3D ? gd3DGrid : gd2DGrid;
    gdiFreeGridCells(is3D);
    fnDeleteAllFunctions(&g.scalarDataSets);
    fnDeleteAllFunctions(&g.vectorDataSets);
    gdiFreeGridNodes(is3D);
    // The zones hold the face lists the display built; the 3D ones share
    // their vertex arrays, which the display frees once.
    if (is3D) gdFreeGridBoundaryTrilists(&g);
    arFreeGridArrows(is3D ? 1 : 0);
    mlFreeMaterialzoneList(&g.materialZones, &g.materialZoneCount);
    fdiResetGrid(&g, is3D);
    if (is3D)
        gd3DGridDisplayValid = 0;
    else
        gd2DGridZoneListsValid = 0;
}

// Direction and slice are set before the mode is entered, so it starts from slice 1, which exists
// in a grid of any size since cells are numbered from 1.
void fdiEnterOrthoMode() {
    orthoDirection = 1;
    orthoSlice = 1;
    daEnterOrthoMode();
}

void fdiUpdateOrthoControls() {
    daUpdateOrthoControls(1);
}
