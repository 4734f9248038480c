// The range of a grid's active step taken over its active part only: after
// cells or nodes were switched on or off, and after values were loaded
// without activity flags.
#include <cmath>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "data/grid/grid.h"

namespace {

// Recomputes the minimum and maximum of the active step of a 2D (module 7) or 3D (module 10) grid
// from its active part, and widens the data set's overall range to hold them. Each update finds
// the active data set and step, takes the counts from gdiShape, feeds the values that count to a
// small collector and hands the result to fniStoreRange. Node values are read from the grid, so
// they must be loaded first; file-backed cell values come from the caller's array or, when it is
// null, from the binary file. With no active step or a failed read the ranges stay as they were.
struct GridShape {
    int ni = 0, nj = 0, nk = 0;
    int cells = 0, nodes = 0;
};

// A 2D grid that cannot give its dimensions returns all zeros, because going on would count (0 +
// 1) * (0 + 1) = 1 node; the 3D branch gets there with its cells > 0 test. 2 by 3 by 4 cells give
// 24 cells and 60 nodes.
GridShape gdiShape(int module) {
    GridShape s;
    if (module == 7) {
        if (gdGet2DGridDimensions(&s.ni, &s.nj) == 0) return {};
        s.nk = 1;
        s.cells = s.ni * s.nj;
        s.nodes = (s.ni + 1) * (s.nj + 1);
    } else {
        gdGet3DGridDimensions(&s.ni, &s.nj, &s.nk);
        s.cells = s.ni * s.nj * s.nk;
        s.nodes = s.cells > 0 ? (s.ni + 1) * (s.nj + 1) * (s.nk + 1) : 0;
    }
    return s;
}

// The step's range is replaced, while the data set's only grows: 0 to 10 with a step of 2 to 12
// becomes 0 to 12. If nothing was counted the step receives the start values, 1e37 and -1e37,
// which widen no ordinary range.
void fniStoreRange(DataSet* dataSet, double minimum, double maximum) {
    DataSetTimeStep* step = dataSet->activeTimeStep;
    step->min = minimum;
    step->max = maximum;
    if (dataSet->min > minimum) dataSet->min = minimum;
    if (dataSet->max < maximum) dataSet->max = maximum;
}

// Counted in the active data set's range: the cell is active and the data
// set does not flag it off.
bool fniCellActive(const GridHeader& grid, int index, bool vector = false) {
    const GridCell* cell = grid.cells ? grid.cells[index] : nullptr;
    return vector ? gdCellShowsVectors(grid, cell) : gdCellShowsScalars(grid, cell);
}

}  // namespace

float fnVectorMagnitude(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }

void fnUpdateGridScalarRange(const float* values, int module, const double* minimum, const double* maximum) {
    GridHeader& grid = module == 7 ? gd2DGrid : gd3DGrid;
    if (module != 7 && module != 10) return;
    DataSet* dataSet = grid.scalarDataSets.active;
    if (!dataSet || !dataSet->activeTimeStep) return;
    const GridShape shape = gdiShape(module);
    double lo = 1e37, hi = -1e37;
    // A NaN fails both comparisons and leaves the range alone.
    auto take = [&](double v) {
        if (v < lo) lo = v;
        if (v > hi) hi = v;
    };
    const bool cellCentred = grid.type == 1;
    // Limits the caller already has are taken unchecked, but only as a pair and only for
    // cell-centred grids.
    if (cellCentred && minimum && maximum) {
        lo = *minimum;
        hi = *maximum;
    } else if (module == 7 || !cellCentred) {
        // Cell-centred 2D grids range over the nodes that are shown as well.
        for (int n = 0; n < shape.nodes && grid.nodes; ++n) {
            const GridNode* node = grid.nodes[n];
            if (!node || !node->active) continue;
            if (module == 7 && cellCentred && !node->shown) continue;
            take(node->value);
        }
    } else if (dataSet == grid.scalarDataSets.mapped) {
        // The elevation data set: the centre heights of the active cells.
        for (int c = 0; c < shape.cells; ++c)
            if (fniCellActive(grid, c)) take(gdGet3DGridCellCenter(c + 1).z);
    } else {
        std::vector<float> read;
        std::vector<std::uint8_t> flags;
        // The buffer is declared outside this block because values points into it during the loop
        // below.
        if (!values) {
            if (!fnGetScalarDataFromBinaryFile(dataSet->fileName.c_str(), dataSet->activeTimeStep->fileOffset,
                                               shape.cells, shape.cells, read, flags))
                return;
            values = read.data();
        }
        for (int c = 0; c < shape.cells; ++c)
            if (fniCellActive(grid, c)) take(values[c]);
    }
    fniStoreRange(dataSet, lo, hi);
}

void fnUpdateGridVectorRange(const float* vectors, int module) {
    if (module != 7 && module != 10) return;
    GridHeader& grid = module == 7 ? gd2DGrid : gd3DGrid;
    DataSet* dataSet = grid.vectorDataSets.active;
    if (!dataSet || !dataSet->activeTimeStep) return;
    const GridShape shape = gdiShape(module);
    float lo = 1e37f, hi = -1e37f;
    auto take = [&](float x, float y, float z) {
        const float m = fnVectorMagnitude(x, y, z);
        if (m < lo) lo = m;
        if (m > hi) hi = m;
    };
    // Unlike the scalar range, a cell-centred 2D grid goes through its cells here too. Components
    // lie side by side: index 2 uses floats 6 to 8.
    if (grid.type == 1) {
        std::vector<float> read;
        std::vector<std::uint8_t> flags;
        if (!vectors) {
            if (!fnGetVectorDataFromBinaryFile(dataSet->fileName.c_str(), dataSet->activeTimeStep->fileOffset,
                                               shape.cells, shape.cells, read, flags))
                return;
            vectors = read.data();
        }
        for (int c = 0; c < shape.cells; ++c)
            if (fniCellActive(grid, c, true)) take(vectors[3 * c], vectors[3 * c + 1], vectors[3 * c + 2]);
    } else {
        for (int n = 0; n < shape.nodes && grid.nodes; ++n) {
            const GridNode* node = grid.nodes[n];
            if (node && node->active) take(node->vector[0], node->vector[1], node->vector[2]);
        }
    }
    fniStoreRange(dataSet, lo, hi);
}
