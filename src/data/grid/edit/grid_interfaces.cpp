// Inserting and merging grid interfaces.
//
// Records are addressed by their (i, j, k) indices; a grid's ids run j
// fastest, then i, then k, over its current counts, so after the counts
// change every record is simply given the id of its new indices. Both edits
// first take every array and pooled record they need, then change the grid
// in one pass that cannot fail.
#include "data/grid/edit/grid_interfaces.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/open_file.h"
#include "data/datasets/values.h"
#include "data/grid/display/grid_contours.h"
#include "data/grid/edit/grid_model_data.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/grid_internal.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

using namespace gdi;

namespace {

// Cells and nodes per direction i, j, k (the 2D grid has one of each in k).
struct Shape {
    int cells[3];
    int nodes[3];
    int cellCount() const { return cells[0] * cells[1] * cells[2]; }
    int nodeCount() const { return nodes[0] * nodes[1] * nodes[2]; }
};

// Fills s only on success. A grid without its record arrays, or with a count below 1, is refused,
// so callers may index g.cells and g.nodes at once. Each direction has one node more than cells,
// except k of the 2D grid, where both counts are 1 and an id reduces to (i - 1) * nj + j.
bool shapeOf(const GridHeader& g, bool is3D, Shape* s) {
    int ni = 0, nj = 0, nk = 1;
    if (!dims(g, is3D, &ni, &nj, &nk) || ni < 1 || nj < 1 || nk < 1 || !g.cells || !g.nodes) return false;
    *s = Shape{{ni, nj, nk}, {ni + 1, nj + 1, is3D ? nk + 1 : 1}};
    return true;
}

// Indices and ids start at 1, so a record sits in slot id - 1. With counts {3, 4, 2} the record
// (2, 3, 2) gets ((1 * 3) + 1) * 4 + 3 = 19, slot 18. The counts must match the array addressed:
// cell or node counts, of the old or the new shape.
int idOf(const int index[3], const int counts[3]) {
    return ((index[2] - 1) * counts[0] + (index[0] - 1)) * counts[1] + index[1];
}

// The sign of the code matters as well as the axis: above 0 the index rises with the coordinate,
// otherwise it runs against it. The coordinate arrays themselves ascend in both cases.
int codeOf(const GridHeader& g, int direction) {
    return direction == 0 ? g.codeI : direction == 1 ? g.codeJ : g.codeK;
}

void indicesOf(const GridCell* c, int index[3]) { index[0] = c->i, index[1] = c->j, index[2] = c->k; }
void indicesOf(const GridNode* n, int index[3]) { index[0] = n->i, index[1] = n->j, index[2] = n->k; }
template <typename R>
void setIndices(R* r, const int index[3]) {
    // Records keep 16-bit indices, so a direction must not grow beyond 32767 cells or nodes.
    r->i = static_cast<std::int16_t>(index[0]);
    r->j = static_cast<std::int16_t>(index[1]);
    r->k = static_cast<std::int16_t>(index[2]);
}

void setCount(GridHeader& g, int axis, int count) {
    (axis == 1 ? g.countX : axis == 2 ? g.countY : g.countZ) = count;
}

// Gives the header's own pointer by reference, so that install can free the array and put another
// in its place. Axes are numbered 1, 2, 3 for x, y, z.
double*& coordsRef(GridHeader& g, int axis) { return axis == 1 ? g.coordX : axis == 2 ? g.coordY : g.coordZ; }

// Every (a, b) position across the direction, as full index triples with
// the direction's index left at 0.
template <typename F>
void forEachAcross(const int counts[3], int direction, F f) {
    // a and b are the two directions other than the given one, the lower first. With counts {3, 4,
    // 2} and direction 0 the callback runs 4 * 2 = 8 times. It gets a fresh triple each time, so
    // it may set the missing index freely.
    const int a = direction == 0 ? 1 : 0, b = direction == 2 ? 1 : 2;
    for (int p = 1; p <= counts[a]; ++p)
        for (int q = 1; q <= counts[b]; ++q) {
            int index[3] = {0, 0, 0};
            index[a] = p;
            index[b] = q;
            f(index);
        }
}

// The grid's data sets go; the caller rebuilds the elevation data set.
void dropDataSets(GridHeader& g) {
    fnDeleteAllFunctions(&g.scalarDataSets);
    fnDeleteAllFunctions(&g.vectorDataSets);
    g.hasDataSets = 0;
}

// The new arrays an edit installs, freed unless taken.
struct NewArrays {
    double* coords = nullptr;
    GridCell** cells = nullptr;
    GridNode** nodes = nullptr;
    double* elevations = nullptr;
    // Covers the early returns of both edits, including an allocate that got only some of its
    // arrays. After install the pointers are null and nothing is freed here.
    ~NewArrays() {
        std::free(coords);
        std::free(cells);
        std::free(nodes);
        std::free(elevations);
    }
    bool allocate(std::size_t coordCount, std::size_t cellCount, std::size_t nodeCount, bool withElevations) {
        coords = static_cast<double*>(std::malloc(coordCount * sizeof(double)));
        // Zeroed, so a slot that receives no record stays null and the loops that test for null
        // can skip it. The coordinates need no clearing, since both edits write each entry.
        cells = static_cast<GridCell**>(std::calloc(cellCount, sizeof(GridCell*)));
        nodes = static_cast<GridNode**>(std::calloc(nodeCount, sizeof(GridNode*)));
        if (withElevations) elevations = static_cast<double*>(std::calloc(nodeCount, sizeof(double)));
        return coords && cells && nodes && (!withElevations || elevations);
    }
    // Replaces the grid's arrays by these.
    void install(GridHeader& g, int axis, bool is3D) {
        // Ownership passes to the header. Only the old pointer arrays are freed; the records they
        // pointed to live on in the new ones. Any pointer into the old coordinate array is dead
        // from here on.
        std::free(coordsRef(g, axis));
        coordsRef(g, axis) = coords;
        std::free(g.cells);
        g.cells = cells;
        std::free(g.nodes);
        g.nodes = nodes;
        if (!is3D) {
            std::free(g.nodeElevations);
            g.nodeElevations = elevations;
        }
        coords = nullptr, cells = nullptr, nodes = nullptr, elevations = nullptr;
    }
};

// Every old record put at the id of its present indices under the new shape.
void reslot(const GridHeader& g, const Shape& old, const Shape& now, NewArrays& out, bool is3D) {
    // Walks the old slots but places records by their indices, so the caller must have shifted the
    // indices first and removed records that no longer belong. Otherwise two records could claim
    // one id.
    for (int n = 0; n < old.cellCount(); ++n) {
        GridCell* c = g.cells[n];
        if (!c) continue;
        int index[3];
        indicesOf(c, index);
        c->id = idOf(index, now.cells);
        out.cells[c->id - 1] = c;
    }
    for (int n = 0; n < old.nodeCount(); ++n) {
        GridNode* node = g.nodes[n];
        if (!node) continue;
        int index[3];
        indicesOf(node, index);
        const int id = idOf(index, now.nodes);
        if (!is3D && out.elevations) {
            // node->id is still the old id here and is the key to the old elevation, so it must be
            // read before the new id is stored below.
            const double e = g.nodeElevations ? g.nodeElevations[node->id - 1] : 0.0;
            out.elevations[id - 1] = static_cast<float>(e);
        }
        node->id = id;
        out.nodes[id - 1] = node;
    }
}

// Absolute coordinate of a 2D node elevation (which is relative to the
// grid's origin along the plane's normal).
double absoluteElevation(double relative) {
    const int out = outOfPlaneAxis(gd2DGrid);
    const double origin = out == 1 ? gd2DGrid.originX : out == 2 ? gd2DGrid.originY : gd2DGrid.originZ;
    return relative + origin;
}

// Splits cell s in two: the old cell keeps index s, the new one takes s + 1, and whatever lay
// beyond moves up by one. The result is false when the split was not made.
bool insertInterface(bool is3D, int direction, int s, double coordinate) {
    GridHeader& g = is3D ? gd3DGrid : gd2DGrid;
    const char* const name = is3D ? (direction == 0   ? "geInsert3DGridRowInterface"
                                     : direction == 1 ? "geInsert3DGridColumnInterface"
                                                      : "geInsert3DGridLayerInterface")
                                  : (direction == 0 ? "geInsert2DGridRowInterface" : "geInsert2DGridColumnInterface");
    Shape old;
    if (!shapeOf(g, is3D, &old) || direction < 0 || direction > (is3D ? 2 : 1)) return false;
    if (s < 1 || s > old.cells[direction]) return false;
    const int code = codeOf(g, direction);
    const int axis = axisOf(code);
    const int count = old.cells[direction];
    const double* lines = coordsOnAxis(g, axis);
    if (!lines) return false;
    // The new line must lie strictly inside cell s.
    const double lo = lines[cellPosition(code, s, count)], hi = lines[cellPosition(code, s, count) + 1];
    // The negated form also refuses a NaN coordinate. A value equal to either bounding line is
    // refused too, as it would make a cell of zero width.
    if (!(coordinate > lo && coordinate < hi)) {
        tkBeep();
        return false;
    }
    static const char letters[3] = {'x', 'y', 'z'};
    if (!fdiCheckCellCount(letters[axis - 1], count + 1)) return false;

    Shape now = old;
    ++now.cells[direction];
    ++now.nodes[direction];
    NewArrays out;
    // The old cells are bounded by count + 1 lines, and the new line makes count + 2.
    if (!out.allocate(static_cast<std::size_t>(count) + 2, static_cast<std::size_t>(now.cellCount()),
                      static_cast<std::size_t>(now.nodeCount()), !is3D)) {
        gnOutOfMemory(name);
        return false;
    }
    // The new records, one per position across, made from the records at s.
    std::vector<GridCell*> newCells;
    std::vector<const GridCell*> splitCells;
    std::vector<GridNode*> newNodes;
    // Returns the new records to the pool. The vectors hold just what has been made so far, so
    // this works at any point before the records enter the grid. Boundary conditions go first,
    // while their cells still exist.
    auto giveBack = [&] {
        if (is3D) geiiDeleteBCsOfCells(newCells.data(), static_cast<int>(newCells.size()));
        for (GridCell*& c : newCells) {
            geiiFreeCellSpeciesArrays(c);
            elDeleteCell(&c);
        }
        for (GridNode*& n : newNodes) noDeleteGridNode(&g, &n);
    };
    try {
        // forEachAcross cannot be stopped from inside the callback, so this flag turns the
        // remaining calls, for cells and then for nodes, into no-ops.
        bool short_ = false;
        forEachAcross(old.cells, direction, [&](int index[3]) {
            if (short_) return;
            // The index is s to find the cell being split, then s + 1 for the new cell. The lookup
            // uses the old counts, because the grid has not been touched yet.
            index[direction] = s;
            const GridCell* from = g.cells[idOf(index, old.cells) - 1];
            GridCell* c = nullptr;
            elNewCell(&c, from ? from->material : nullptr);
            if (!c) {
                short_ = true;
                return;
            }
            newCells.push_back(c);
            // Filled in step with newCells: entry q of one belongs to entry q of the other, and
            // the model data are copied by that pairing. An entry is null where the slot at s was
            // empty.
            splitCells.push_back(from);
            index[direction] = s + 1;
            setIndices(c, index);
            if (from) c->active = from->active, c->shown = from->shown;
        });
        forEachAcross(old.nodes, direction, [&](int index[3]) {
            if (short_) return;
            GridNode* n = nullptr;
            noNewGridNode(&g, &n);
            if (!n) {
                short_ = true;
                return;
            }
            newNodes.push_back(n);
            // The node at s lends its flags to the new node at s + 1. The old node at s + 1 keeps
            // that index for now and moves to s + 2 in the shift below.
            index[direction] = s;
            const GridNode* from = g.nodes[idOf(index, old.nodes) - 1];
            index[direction] = s + 1;
            setIndices(n, index);
            if (from) n->active = from->active, n->shown = from->shown;
        });
        if (short_) {
            // The pool has said what ran out.
            giveBack();
            return false;
        }
    } catch (const std::bad_alloc&) {
        giveBack();
        gnOutOfMemory(name);
        return false;
    }
    // The model data of the split cells follow the new ones; the areal
    // arrays and layer records are made ready before the grid changes.
    ArealArrayEdit areal;
    if (is3D) {
        // The first refusal skips the remaining preparations, and the new records are handed back
        // before returning.
        bool ready = true;
        for (std::size_t q = 0; ready && q < newCells.size(); ++q)
            ready = geiCopyGridCellInfo(newCells[q], splitCells[q]);
        if (ready && direction < 2) ready = areal.prepareInsert(direction, s);
        // Last, as the layer records change in place.
        if (ready && direction == 2) ready = geiiGrowLayerPackageData(s, count + 1);
        if (!ready) {
            giveBack();
            return false;
        }
    }

    // Elevations of the new 2D nodes, between the old nodes s and s + 1.
    std::vector<double> newElevations(newNodes.size(), 0.0);
    if (!is3D) {
        // Coordinates of the old nodes s and s + 1. Going through nodePosition keeps c1 with node
        // s even when the index runs against the axis, where c1 is the larger of the two.
        const double c1 = lines[nodePosition(code, s, count)], c2 = lines[nodePosition(code, s + 1, count)];
        for (std::size_t q = 0; q < newNodes.size(); ++q) {
            int index[3];
            indicesOf(newNodes[q], index);
            // The new node supplies only its position across the direction; its own index is
            // replaced by s and s + 1 to reach the two old neighbours, whose ids still follow the
            // old counts.
            index[direction] = s;
            const int below = idOf(index, old.nodes);
            index[direction] = s + 1;
            const int above = idOf(index, old.nodes);
            const double e1 = g.nodeElevations ? g.nodeElevations[below - 1] : 0.0;
            const double e2 = g.nodeElevations ? g.nodeElevations[above - 1] : 0.0;
            newElevations[q] = static_cast<float>(geiInterpolateElevation(e1, e2, c1, coordinate, c2));
        }
    }

    // From here on nothing can fail.
    for (int n = 0; n < old.cellCount(); ++n)
        if (GridCell* c = g.cells[n]) {
            int index[3];
            indicesOf(c, index);
            // Opens the gap for the new records. With s = 2, old cells 3 and 4 become 4 and 5, and
            // the new cell takes 3; nodes move the same way. Ids stay old until reslot.
            if (index[direction] > s) ++index[direction];
            setIndices(c, index);
        }
    for (int n = 0; n < old.nodeCount(); ++n)
        if (GridNode* node = g.nodes[n]) {
            int index[3];
            indicesOf(node, index);
            if (index[direction] > s) ++index[direction];
            setIndices(node, index);
        }
    const double* end = lines + count + 1;
    const double* at = std::upper_bound(lines, end, coordinate);
    const std::size_t before = static_cast<std::size_t>(at - lines);
    std::copy(lines, at, out.coords);
    out.coords[before] = coordinate;
    std::copy(at, end, out.coords + before + 1);
    reslot(g, old, now, out, is3D);
    // reslot sees only records already in the grid's arrays, so the new ones get their ids here
    // and fill the slots it left null.
    for (GridCell* c : newCells) {
        int index[3];
        indicesOf(c, index);
        c->id = idOf(index, now.cells);
        out.cells[c->id - 1] = c;
    }
    for (std::size_t q = 0; q < newNodes.size(); ++q) {
        GridNode* n = newNodes[q];
        int index[3];
        indicesOf(n, index);
        n->id = idOf(index, now.nodes);
        out.nodes[n->id - 1] = n;
        if (!is3D) out.elevations[n->id - 1] = newElevations[q];
    }
    setCount(g, axis, count + 1);
    out.install(g, axis, is3D);
    // Must precede the elevation rebuild of the 2D branch, which adds a data set and sets
    // hasDataSets again.
    dropDataSets(g);
    if (is3D) {
        areal.commit();
        if (direction == 2) geiiSetLayerThickness(s);
        geiiSyncModelCounts();
        for (int n = 0; n < now.nodeCount(); ++n) {
            GridNode* node = g.nodes[n];
            double x, y, z;
            // The position is looked up from i, j, k in the grid itself, so the new counts and
            // coordinates have to be installed by now.
            gdGet3DGridNodeXYZFromIJK(&x, &y, &z, node->i, node->j, node->k);
            node->value = static_cast<float>(z);
        }
        gd3DGridDisplayValid = 0;
        gd3DGridContourListsValid = 0;
        g.elevationStale = 1;
        fnDataSetsChanged = 1;
    } else {
        // geBuild2DGridElevationFunction reads node->value and not nodeElevations, so the absolute
        // values must be in place before it is called.
        for (int n = 0; n < now.nodeCount(); ++n)
            g.nodes[n]->value = static_cast<float>(absoluteElevation(g.nodeElevations[n]));
        gd2DGridZoneListsValid = 0;
        geBuild2DGridElevationFunction();
        g.elevationStale = 0;
    }
    tkRequestRedraw(0);
    return true;
}

// The run of selected records through the first selected one (lowest id)
// along the direction: its first and last index. 0 when nothing is
// selected, -1 when the selection has a gap.
template <typename R>
int findRun(R** records, int total, const int counts[3], int direction, int* first, int* last, int start[3]) {
    const R* seed = nullptr;
    for (int n = 0; n < total && !seed; ++n)
        if (records[n] && records[n]->selected) seed = records[n];
    if (!seed) return 0;
    indicesOf(seed, start);
    // Looks only along the line through the seed; selected records elsewhere in the grid have no
    // influence on the result.
    auto selectedAt = [&](int t) {
        int index[3] = {start[0], start[1], start[2]};
        index[direction] = t;
        const R* r = records[idOf(index, counts) - 1];
        return r && r->selected;
    };
    *first = *last = start[direction];
    bool unselected = false;
    // An unselected record ends the run, and a selected one after it is a gap. With 2, 3 and 5
    // selected, last reaches 3, index 4 sets the flag, and 5 makes the result -1.
    for (int t = start[direction] + 1; t <= counts[direction]; ++t) {
        if (!selectedAt(t)) {
            unselected = true;
        } else {
            if (unselected) return -1;
            *last = t;
        }
    }
    unselected = false;
    for (int t = start[direction] - 1; t >= 1; --t) {
        if (!selectedAt(t)) {
            unselected = true;
        } else {
            if (unselected) return -1;
            *first = t;
        }
    }
    return 1;
}

// Merges the cells of index s..e along the direction into the one of index
// e; the lines between them go.
bool mergeCells(bool is3D, int direction, int s, int e) {
    GridHeader& g = is3D ? gd3DGrid : gd2DGrid;
    const char* const name = is3D ? "geiMergeCellCenteredGridInterfaces" : "geiMergeCellCentered2DGridInterfaces";
    Shape old;
    // At least two cells are needed. The direction is not checked here, so the caller must pass
    // one that is valid for the grid.
    if (!shapeOf(g, is3D, &old) || s >= e || s < 1 || e > old.cells[direction]) return false;
    const int code = codeOf(g, direction);
    const int axis = axisOf(code);
    const int count = old.cells[direction];
    // As many cells, nodes and lines go as there are steps from s to e: merging 2..4 removes two
    // of each along the direction.
    const int m = e - s;
    const double* lines = coordsOnAxis(g, axis);
    if (!lines) return false;
    Shape now = old;
    now.cells[direction] -= m;
    now.nodes[direction] -= m;
    NewArrays out;
    if (!out.allocate(static_cast<std::size_t>(count - m) + 1, static_cast<std::size_t>(now.cellCount()),
                      static_cast<std::size_t>(now.nodeCount()), !is3D)) {
        gnOutOfMemory(name);
        return false;
    }
    ArealArrayEdit areal;
    // The last step that can refuse, so it comes before any change. Rows and columns have areal
    // arrays to shrink; layers are handled by geiRemoveLayerPackageData further down.
    if (is3D && direction < 2 && !areal.prepareRemove(direction, s, e - 1)) return false;
    // From here on nothing can fail. The boundary conditions of the cells
    // that go are dropped while the cells still carry their indices.
    if (is3D) {
        // An inclusive box: s to e - 1 along the direction and the full extent across it. Cell e
        // is left out because it survives with its own data.
        int lo[3] = {1, 1, 1}, hi[3] = {old.cells[0], old.cells[1], old.cells[2]};
        lo[direction] = s, hi[direction] = e - 1;
        geiDeleteCellBCs(lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]);
        geiDeleteCellSpecHeadsAndStreams(lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]);
    }
    // First of the m lines to leave out. With count = 5, s = 1, e = 3, lines[1] and lines[2] go
    // when the code is positive. Otherwise the cells are counted from the far end, so drop is 5 -
    // 3 + 1 = 3 and lines[3] and lines[4] go.
    const int drop = code > 0 ? s : count - e + 1;
    std::copy(lines, lines + drop, out.coords);
    std::copy(lines + drop + m, lines + count + 1, out.coords + drop);
    for (int n = 0; n < old.cellCount(); ++n) {
        // A reference to the slot itself, so whatever elDeleteCell does to the pointer is seen by
        // reslot, which passes over null slots.
        GridCell*& c = g.cells[n];
        if (!c) continue;
        int index[3];
        indicesOf(c, index);
        if (index[direction] >= s && index[direction] < e) {
            geiiFreeCellSpeciesArrays(c);
            elDeleteCell(&c);
            continue;
        }
        // For s = 2, e = 4, cells 2 and 3 are deleted, cell 4 becomes 2 and cell 5 becomes 3.
        if (index[direction] >= e) index[direction] -= m;
        setIndices(c, index);
    }
    for (int n = 0; n < old.nodeCount(); ++n) {
        GridNode*& node = g.nodes[n];
        if (!node) continue;
        int index[3];
        indicesOf(node, index);
        // The range is shifted by one against that of the cells: for s = 2, e = 4, nodes 3 and 4
        // go, node 2 stays as the near side of the merged cell, and node 5 becomes 3 as its far
        // side.
        if (index[direction] > s && index[direction] <= e) {
            noDeleteGridNode(&g, &node);
            continue;
        }
        if (index[direction] > e) index[direction] -= m;
        setIndices(node, index);
    }
    reslot(g, old, now, out, is3D);
    setCount(g, axis, count - m);
    out.install(g, axis, is3D);
    dropDataSets(g);
    if (is3D) {
        if (direction < 2)
            areal.commit();
        else
            geiRemoveLayerPackageData(s, e - 1);
        geiiSyncModelCounts();
        gd3DGridDisplayValid = 0;
        gd3DGridContourListsValid = 0;
        g.elevationStale = 1;
        fnDataSetsChanged = 1;
    } else {
        // dropDataSets has already emptied the lists and cleared hasDataSets, so the elevation
        // data set is made anew here and the flag is set again below.
        fnNewElevationFunction(&g.scalarDataSets);
        if (DataSet* d = g.scalarDataSets.mapped) d->name = "default";
        if (g.type == 1) gdAllocGridValueBuffers(now.cellCount(), now.nodeCount());
        noBuildGridNodeElevationFunction(&g, 7);
        for (int n = 0; n < now.nodeCount(); ++n) g.nodes[n]->value = static_cast<float>(g.defaultThirdCoordinate);
        g.elevationStale = 0;
        g.hasDataSets = 1;
        fnRefreshActiveFunction(false, 7);
        gd2DGridZoneListsValid = 0;
    }
    tkRequestRedraw(0);
    return true;
}

// Used only when cells are selected. The direction indexes the table directly, so it must have
// been checked before.
const char* gapMessage(bool is3D, int direction) {
    if (is3D) {
        static const char* const texts[3] = {"Selected I regions must be consectutive to merge.",
                                             "Selected J regions must be consectutive to merge.",
                                             "Selected K regions must be consectutive to merge."};
        return texts[direction];
    }
    return direction == 0 ? "Selected rows must be consectutive to merge."
                          : "Selected columns must be consectutive to merge.";
}

void mergeInterfaces(bool is3D, int direction) {
    GridHeader& g = is3D ? gd3DGrid : gd2DGrid;
    Shape shape;
    if (!shapeOf(g, is3D, &shape) || direction < 0 || direction > (is3D ? 2 : 1)) return;
    int first = 0, last = 0, start[3] = {};
    // A grid of type 1 is edited through selected cells, other grids through selected nodes.
    // Nothing selected ends the call silently in both cases.
    if (g.type == 1) {
        const int found = findRun(g.cells, shape.cellCount(), shape.cells, direction, &first, &last, start);
        if (found == 0) return;
        if (found < 0) {
            gnMessage(mkWarning, gapMessage(is3D, direction));
            return;
        }
        if (first == last) {
            gnMessage(mkWarning, "More than one interface must be selected.");
            return;
        }
        mergeCells(is3D, direction, first, last);
        return;
    }
    const int found = findRun(g.nodes, shape.nodeCount(), shape.nodes, direction, &first, &last, start);
    if (found == 0) return;
    if (found < 0) {
        gnMessage(mkWarning, "Selected interfaces must be consectutive to merge.");
        return;
    }
    // An outer line has a cell on one side only. Letting it through would ask for cell 0 or for a
    // cell past the last one.
    if (first == 1 || last == shape.nodes[direction]) {
        gnMessage(mkWarning, "Selected interfaces must be on interior to merge.");
        return;
    }
    // The cells on both sides of the selected lines become one; the
    // selected nodes go with their lines.
    if (!mergeCells(is3D, direction, first - 1, last)) return;
    Shape after;
    // The shape is read again because the merge has changed the counts and replaced the cell
    // array.
    if (shapeOf(g, is3D, &after))
        for (int n = 0; n < after.cellCount(); ++n)
            if (g.cells[n]) g.cells[n]->selected = 0;
}

}  // namespace

double geiInterpolateElevation(double e1, double e2, double c1, double c, double c2) {
    // Linear between (c1, e1) and (c2, e2), in either order of the coordinates. With e1 = 10, e2 =
    // 20, c1 = 0, c2 = 100 and c = 25 the factor is -25 / -100 = 0.25 and the result 12.5. c1 and
    // c2 must differ.
    return e1 + (e2 - e1) * ((c1 - c) / (c1 - c2));
}

bool geiInsert2DGridInterface(int direction, int s, double coordinate) {
    return insertInterface(false, direction, s, coordinate);
}

bool geiInsert3DGridInterface(int direction, int s, double coordinate) {
    return insertInterface(true, direction, s, coordinate);
}

// Writes the 2D elevations to a binary data set file and makes that set both active and mapped. It
// reads node->value, which must be up to date. Failure is not returned to the caller; if the set
// cannot be made, its file opened or its header written, hasDataSets keeps the value it had.
void geBuild2DGridElevationFunction() {
    GridHeader& g = gd2DGrid;
    int cells = 0, nodes = 0;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    // One value per cell for type 1, otherwise one per node; the file header, the buffer and the
    // loop below all use this count.
    const int count = g.type == 1 ? cells : nodes;
    DataSet* d = fnNewFunction(&g.scalarDataSets);
    if (!d) return;
    d->name = "default";
    FnOpenFile file;
    file.f = fnInitializeBinaryFile(3000, dok2DGrid, d->fileName.c_str());
    if (!file.f) {
        gnMessage(mkStop, "Error in fnInitializeBinaryFile called from noBuildGridNodeElevationFunction.");
        fnDeleteFunction(&g.scalarDataSets, &d);
        return;
    }
    std::vector<float> values;
    try {
        values.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("noBuildGridNodeElevationFunction");
        file.close();
        fnDeleteFunction(&g.scalarDataSets, &d);
        return;
    }
    if (fnWriteScalarInfoToBinaryFile(count, cells, 0, d->name.c_str(), file.f) == 0) {
        file.close();
        fnDeleteFunction(&g.scalarDataSets, &d);
        return;
    }
    d->deleteFile = 1;
    DataSetTimeStep* step = fniNewFunctionTimeStep(d);
    if (!step) return;
    step->time = 0.0;
    // The limits start reversed, so that the first value replaces both of them.
    step->max = -1e37;
    step->min = 1e37;
    for (int id = 1; id <= count; ++id) {
        float v;
        if (g.type == 1) {
            int corners[4];
            gdGet2DGridCellNodeIds(id, corners);
            double sum = 0.0;
            for (int c : corners) sum += g.nodes[c - 1]->value;
            // A cell takes the mean of its four corner nodes: 1, 2, 3 and 6 give 3.
            v = static_cast<float>(sum / 4.0);
        } else {
            v = g.nodes[id - 1]->value;
        }
        values[static_cast<std::size_t>(id - 1)] = v;
        step->max = std::max(step->max, static_cast<double>(v));
        step->min = std::min(step->min, static_cast<double>(v));
    }
    // The values are written in id order. The returned offset is stored in the time step.
    step->fileOffset = fnWriteScalarTimeStepToBinaryFile(count, 0, nullptr, values.data(), 0.0, file.f);
    d->activeTimeStep = step;
    d->min = step->min;
    d->max = step->max;
    g.hasDataSets = 1;
    g.scalarDataSets.active = d;
    g.scalarDataSets.mapped = d;
}

void geiMerge2DGridInterfaces(int direction) { mergeInterfaces(false, direction); }
void geiMerge3DGridInterfaces(int direction) { mergeInterfaces(true, direction); }
