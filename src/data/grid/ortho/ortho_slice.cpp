// The ortho slice of the 3D grid: its runs, material zones, lines and
// extents.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "data/datasets/material.h"
#include "data/datasets/values.h"
#include "data/display/display_hooks.h"
#include "data/display/vector_options.h"
#include "data/grid/grid_faces.h"
#include "data/grid/display/grid_contours.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/ortho/ortho.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

// Set when a slice is invalidated or built, and cleared only by a walk that reached its last run.
bool extentsStale = true;
// A minimum above the maximum marks an empty box; the first point measured replaces both.
double extentMin[3] = {1e37, 1e37, 1e37};
double extentMax[3] = {-1e37, -1e37, -1e37};

// Grows by doubling: 8, 16, 32 runs. When push fails the old block stays in runs, and since there
// is no destructor the user of the buffer must free it or hand it on.
struct RunBuffer {
    OrthoRun* runs = nullptr;
    int count = 0;
    int room = 0;
    bool push(const OrthoRun& r) {
        if (count == room) {
            const int grown = room ? 2 * room : 8;
            auto* more = static_cast<OrthoRun*>(std::realloc(runs, static_cast<std::size_t>(grown) * sizeof(OrthoRun)));
            if (!more) return false;
            runs = more;
            room = grown;
        }
        runs[count++] = r;
        return true;
    }
};

// In-plane directions of the slice (0 i, 1 j, 2 k) and the fixed one.
void sliceDirections(int axis, int* a, int* b, int* fixed) {
    switch (axis) {
        case 2: *a = 1, *b = 2, *fixed = 0; break;  // row: (j, k)
        case 3: *a = 0, *b = 2, *fixed = 1; break;  // column: (i, k)
        default: *a = 0, *b = 1, *fixed = 2; break;  // layer: (i, j)
    }
}

// Returns the number of cells; 0 tells the caller that there is no grid to slice.
int dimensions(int n[3]) {
    n[0] = n[1] = n[2] = 0;
    gdGet3DGridDimensions(&n[0], &n[1], &n[2]);
    return n[0] * n[1] * n[2];
}

// Indices count from 1 and are not checked, so they must lie within the grid's dimensions, and
// g.cells must exist.
const GridCell* cellAt(const int index[3]) {
    const GridHeader& g = gd3DGrid;
    return g.cells[gdGet3DGridCellId(index[0], index[1], index[2], g.codeI, g.codeJ, g.codeK) - 1];
}

// Active: the cell's own flag and the active data set's agree on it.
bool active(const GridCell* c) { return gdCellShowsScalars(gd3DGrid, c); }

bool visible(const GridCell* c) { return c && c->shown && (active(c) || grid3DDisplay.inactiveCells.display); }

// The colour key of a visible cell: its material when active, else the
// inactive key (a sentinel).
const void* keyOf(const GridCell* c) {
    // The address of this static differs from that of any material and from null, so inactive
    // cells never share a key with an active cell, even one without a material.
    static const char inactive = 0;
    return active(c) ? static_cast<const void*>(c->material) : &inactive;
}

}  // namespace

// The runs still belong to the grid; the pointer is good until the slice is built again or freed.
const OrthoRun* orOrthoRuns(int* count) {
    *count = gd3DGrid.orthoSliceBuffer ? gd3DGrid.orthoSliceWord : 0;
    return static_cast<const OrthoRun*>(gd3DGrid.orthoSliceBuffer);
}

void orFreeOrthoSliceBuffer() {
    std::free(gd3DGrid.orthoSliceBuffer);
    gd3DGrid.orthoSliceBuffer = nullptr;
    gd3DGrid.orthoSliceWord = 0;
}

// Frees nothing: the old runs stay until the next walk finds the display invalid and builds the
// slice again.
void orInvalidateOrthoSlice() {
    gd3DGridDisplayValid = 0;
    extentsStale = true;
}

void oriFreeMaterialList() {
    gdFreeGridBoundaryTrilists(&gd3DGrid);
    mlFreeMaterialzoneList(&gd3DGrid.materialZones, &gd3DGrid.materialZoneCount);
}

void oriUpdateMaterialList(int iBound, int jBound, int kBound, int axis) {
    oriFreeMaterialList();
    GridHeader& g = gd3DGrid;
    if (!mlMaterialList || !mlMaterialList->first) return;
    for (Material* m = mlMaterialList->first; m; m = m->next) {
        // The first material gets a zone even when it is unused. Zones are put at the head of the
        // list, so they end up in reverse order of the materials.
        if (m != mlMaterialList->first && !mlIsMaterialUsed(m, mkc3DGrid)) continue;
        auto* z = new (std::nothrow) MaterialZone{0, 1, 0.0, 0.0, 0.0, nullptr, m, g.materialZones};
        if (!z) {
            if (m == mlMaterialList->first) gnOutOfMemory("oriUpdateMaterialList:1");
            break;
        }
        g.materialZones = z;
        ++g.materialZoneCount;
    }
    // The cells of the slice: the fixed direction at its bound (the slice
    // number), the others over their counts.
    const int bounds[3] = {iBound, jBound, kBound};
    int a = 0, b = 1, fixed = 2;
    sliceDirections(axis, &a, &b, &fixed);
    // The label goes to the middle of the box around the centres of the material's cells in the
    // slice: centres from x = 10 to x = 30 give 20. A material without cells in the slice keeps
    // its label at 0, 0, 0.
    for (MaterialZone* z = g.materialZones; z; z = z->next) {
        double lo[3] = {1e37, 1e37, 1e37}, hi[3] = {-1e37, -1e37, -1e37};
        bool any = false;
        for (int p = 1; p <= bounds[a]; ++p)
            for (int q = 1; q <= bounds[b]; ++q) {
                int index[3];
                // The bound of the fixed direction is the slice number itself, so the two loops
                // stay within one slice.
                index[a] = p, index[b] = q, index[fixed] = bounds[fixed];
                const GridCell* c = cellAt(index);
                if (!c || c->material != z->material) continue;
                const Mpoint3 centre = gdGet3DGridCellCenter(c->id);
                const double xyz[3] = {centre.x, centre.y, centre.z};
                for (int d = 0; d < 3; ++d) lo[d] = std::min(lo[d], xyz[d]), hi[d] = std::max(hi[d], xyz[d]);
                any = true;
            }
        if (!any) continue;
        z->labelX = lo[0] + (hi[0] - lo[0]) / 2;
        z->labelY = lo[1] + (hi[1] - lo[1]) / 2;
        z->labelZ = lo[2] + (hi[2] - lo[2]) / 2;
    }
}

void orBuildOrthoSlice() {
    extentsStale = true;
    // Set before the checks below, so that an empty grid or a failed build is not tried again at
    // each walk, but only after the next invalidation.
    gd3DGridDisplayValid = 1;
    orFreeOrthoSliceBuffer();
    int n[3];
    if (!gd3DGrid.cells || dimensions(n) <= 0) return;
    const int axis = orthoDirection >= 1 && orthoDirection <= 3 ? orthoDirection : 1;
    int a = 0, b = 1, fixed = 2;
    sliceDirections(axis, &a, &b, &fixed);
    // A slice number left over from a larger grid is brought back into range. The test above has
    // made sure that the count is not 0, as clamp needs an upper bound of at least 1.
    const int slice = std::clamp(orthoSlice, 1, n[fixed]);
    int bounds[3] = {n[0], n[1], n[2]};
    bounds[fixed] = slice;
    oriUpdateMaterialList(bounds[0], bounds[1], bounds[2], axis);

    RunBuffer list;
    const int nA = n[a], nB = n[b];
    std::vector<const GridCell*> remembered;
    bool ok = true;
    // Pass 1 walks the lines of constant A along B, pass 2 those of
    // constant B along A.
    for (int pass = 0; pass < 2 && ok; ++pass) {
        const int across = pass == 0 ? a : b, along = pass == 0 ? b : a;
        const int lineCount = pass == 0 ? nA : nB, positions = pass == 0 ? nB : nA;
        remembered.assign(static_cast<std::size_t>(positions) + 1, nullptr);
        // There is one grid line more than there are cells across: 3 cells have 4 lines.
        for (int line = 1; line <= lineCount + 1 && ok; ++line) {
            bool open = false;
            const void* openKey = nullptr;
            OrthoRun run{};
            auto close = [&](int endPosition) {
                if (!open) return;
                if (pass == 0)
                    run.endA = line, run.endB = endPosition;
                else
                    run.endA = endPosition, run.endB = line;
                ok = ok && list.push(run);
                open = false;
            };
            for (int p = 1; p <= positions; ++p) {
                int index[3];
                index[fixed] = slice;
                // The last line has no cell beyond it, so it looks at the last cells once more;
                // this draws the closing border of those that are visible.
                index[across] = std::min(line, lineCount);
                index[along] = p;
                const GridCell* t = cellAt(index);
                // The cell on the near side of the line, kept from the line before. Only visible
                // cells are remembered, so a non-null u needs no further test.
                const GridCell* u = line == 1 ? nullptr : remembered[static_cast<std::size_t>(p)];
                const bool tVisible = visible(t);
                remembered[static_cast<std::size_t>(p)] = tVisible ? t : nullptr;
                if (!tVisible && !u) {
                    close(p);
                    continue;
                }
                // The cell beyond the line decides the colour, and the one before it only where
                // the first is not visible.
                const GridCell* giver = tVisible ? t : u;
                const void* key = keyOf(giver);
                // A run goes on while the key stays the same. Five positions with materials A, A,
                // B, B and nothing visible give the runs 1 to 3 and 3 to 5, counted in nodes.
                if (open && key == openKey) continue;
                close(p);
                open = true;
                openKey = key;
                // Holds the first cell of the run; the later ones share its material but may
                // differ in all else.
                run.cell = active(giver) ? const_cast<GridCell*>(giver) : nullptr;
                if (pass == 0)
                    run.startA = line, run.startB = p;
                else
                    run.startA = p, run.startB = line;
            }
            // Ends a run that reaches the border, at the node after the last cell.
            close(positions + 1);
        }
    }
    if (!ok) {
        gnOutOfMemory("orBuildOrthoSlice");
        // The grid's buffer was freed at the start, so after a failure the slice reads as empty.
        std::free(list.runs);
        return;
    }
    // The spare room is given back; if that fails the larger block is still good. A count of 0 is
    // kept away from realloc, which could free the block.
    if (list.count > 0 && list.count < list.room) {
        if (auto* shrunk = static_cast<OrthoRun*>(std::realloc(list.runs, static_cast<std::size_t>(list.count) * sizeof(OrthoRun))))
            list.runs = shrunk;
    }
    // The grid owns the runs from here on, and orFreeOrthoSliceBuffer releases them.
    gd3DGrid.orthoSliceBuffer = list.runs;
    gd3DGrid.orthoSliceWord = list.count;
    gdAllocGridDisplayArrays(n[0], n[1], n[2], 1);
    daCreateArrows(ak3DGrid);
}

bool orWalkOrthoSlice(const std::function<void(const OrthoRun& run, const double (&ends)[2][3])>& draw) {
    if (!gd3DGridDisplayValid) orBuildOrthoSlice();
    // Extents measured anew start empty, also when the slice has nothing to
    // draw: otherwise the box of an earlier slice, or of an earlier grid,
    // would still be reported as this one's.
    if (extentsStale) {
        std::fill(extentMin, extentMin + 3, 1e37);
        std::fill(extentMax, extentMax + 3, -1e37);
    }
    int count = 0;
    const OrthoRun* runs = orOrthoRuns(&count);
    if (!runs || count == 0) return true;
    // The extents stay empty and out of date on these early returns, so they are measured once
    // cells are displayed.
    if (!grid3DDisplay.displayCells) return true;
    const GridHeader& g = gd3DGrid;
    int n[3];
    dimensions(n);
    const int axis = orthoDirection >= 1 && orthoDirection <= 3 ? orthoDirection : 1;
    int a = 0, b = 1, fixed = 2;
    sliceDirections(axis, &a, &b, &fixed);
    const int slice = std::clamp(orthoSlice, 1, n[fixed]);
    const int code = fixed == 0 ? g.codeI : fixed == 1 ? g.codeJ : g.codeK;
    const int world = code < 0 ? -code : code;
    const double* lines = world == 1 ? g.coordX : world == 2 ? g.coordY : g.coordZ;
    const int total = n[fixed];
    // A negative code numbers the slices against the world axis. With 10 slices, slice 3 lies
    // between lines[2] and lines[3] for a positive code, and between lines[7] and lines[8] for a
    // negative one.
    const double lower = lines ? lines[code < 0 ? total - slice : slice - 1] : 0.0;
    const double upper = lines ? lines[code < 0 ? total - slice + 1 : slice] : 0.0;
    const double origin = world == 1 ? g.originX : world == 2 ? g.originY : g.originZ;
    const bool widen = extentsStale;
    if (widen) {
        std::fill(extentMin, extentMin + 3, 1e37);
        std::fill(extentMax, extentMax + 3, -1e37);
    }
    for (int r = 0; r < count; ++r) {
        const OrthoRun& run = runs[r];
        double p[2][3];
        const int ends[2][2] = {{run.startA, run.startB}, {run.endA, run.endB}};
        for (int e = 0; e < 2; ++e) {
            int index[3];
            index[a] = ends[e][0], index[b] = ends[e][1], index[fixed] = slice;
            gdGet3DGridNodeXYZFromIJK(&p[e][0], &p[e][1], &p[e][2], index[0], index[1], index[2]);
            // The slab of the slice: its lower face at the start, its upper
            // face at the end (only an unturned axis lies in the frame).
            if (world == 3 || g.angle == 0.0) p[e][world - 1] = origin + (e == 0 ? lower : upper);
        }
        if (draw) draw(run, p);
        if (widen)
            for (int e = 0; e < 2; ++e)
                for (int d = 0; d < 3; ++d)
                    extentMin[d] = std::min(extentMin[d], p[e][d]), extentMax[d] = std::max(extentMax[d], p[e][d]);
        // Leaves extentsStale set, so a box measured over part of the runs is started afresh by
        // the next walk.
        if (gnCheckAbort()) return false;
    }
    extentsStale = false;
    return true;
}

bool orGetOrthoSliceExtents(double* xmin, double* ymin, double* zmin, double* xmax, double* ymax, double* zmax) {
    // A walk without a draw function only measures. The result is true for an empty slice too, so
    // a caller has to recognise the empty box by its minimum above its maximum.
    if (extentsStale) orWalkOrthoSlice(nullptr);
    *xmin = extentMin[0], *ymin = extentMin[1], *zmin = extentMin[2];
    *xmax = extentMax[0], *ymax = extentMax[1], *zmax = extentMax[2];
    return true;
}
