// Copies the active step of a mesh's or grid's active data set into its
// node records, where the display works on them. A grid keeps the step's
// cell flags beside its cells' own activity, which they never change: the
// flags decide only what the data set shows. Cell-centred grids get a value
// at every node from the cells around it that show the data set's values.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "data/grid/display/grid_contours.h"
#include "data/grid/grid.h"
#include "data/mesh/mesh.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_values.h"
#include "data/datasets/datum_active.h"

FnRefreshHooks fnRefreshHooks;

namespace {

// The active step of a list, read whole; false (nothing read) when the list
// has no active data set or step, or the read failed (it says why).
struct ActiveStep {
    DataSet* dataSet = nullptr;
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    double minimum = 0.0, maximum = 0.0;
};

bool noiHasActiveStep(const DataSetList& list) { return list.active && list.active->activeTimeStep; }

bool noiReadActive(const DataSetList& list, bool vector, int valueCount, int flagCount, ActiveStep* out) {
    DataSet* dataSet = list.active;
    if (!dataSet || !dataSet->activeTimeStep || valueCount <= 0) return false;
    const DataSetTimeStep* step = dataSet->activeTimeStep;
    if (list.stepValues) {
        // A film-loop frame's values, which hold every point as active.
        const std::size_t n = static_cast<std::size_t>(valueCount) * (vector ? 3 : 1);
        out->values.assign(list.stepValues, list.stepValues + n);
        out->flags.clear();
        out->dataSet = dataSet;
        out->minimum = 1e37, out->maximum = -1e37;
        for (float v : out->values) {
            out->minimum = std::min(out->minimum, static_cast<double>(v));
            out->maximum = std::max(out->maximum, static_cast<double>(v));
        }
        return true;
    }
    const bool ok = vector ? fnGetVectorDataFromBinaryFile(dataSet->fileName.c_str(), step->fileOffset, valueCount,
                                                           flagCount, out->values, out->flags)
                           : fnGetScalarDataFromBinaryFile(dataSet->fileName.c_str(), step->fileOffset, valueCount,
                                                           flagCount, out->values, out->flags);
    if (!ok) return false;
    out->dataSet = dataSet;
    out->minimum = step->min;
    out->maximum = step->max;
    return true;
}

struct Dims {
    int ni = 0, nj = 0, nk = 0;
    int cells = 0, nodes = 0;
};

Dims noi2DDims() {
    Dims d;
    if (gdGet2DGridDimensions(&d.ni, &d.nj) == 0 || d.ni <= 0 || d.nj <= 0) return {};
    d.nk = 1;
    d.cells = d.ni * d.nj;
    d.nodes = (d.ni + 1) * (d.nj + 1);
    return d;
}

Dims noi3DDims() {
    Dims d;
    gdGet3DGridDimensions(&d.ni, &d.nj, &d.nk);
    if (d.ni <= 0 || d.nj <= 0 || d.nk <= 0) return {};
    d.cells = d.ni * d.nj * d.nk;
    d.nodes = (d.ni + 1) * (d.nj + 1) * (d.nk + 1);
    return d;
}

bool noiGridUsable(const GridHeader& grid, const Dims& d) { return d.cells > 0 && grid.cells && grid.nodes; }

// The step's cell flags become what the data set shows of the cells.
void noiKeepCellFlags(GridHeader& grid, bool vector, const Dims& d, const std::vector<std::uint8_t>& flags) {
    std::vector<std::uint8_t>& kept = vector ? grid.vectorCellFlags : grid.scalarCellFlags;
    kept.clear();
    if (flags.empty()) return;
    kept.assign(static_cast<std::size_t>(d.cells), 1);
    for (int c = 0; c < d.cells && static_cast<std::size_t>(c) < flags.size(); ++c)
        kept[static_cast<std::size_t>(c)] = flags[static_cast<std::size_t>(c)] ? 1 : 0;
}

// Nodes are only switched on here: one with a cell around it that shows
// the data set's values.
void noiActivateNodesOfActiveCells(GridHeader& grid, const Dims& d, const std::vector<std::uint8_t>& flags,
                                   int module) {
    if (flags.empty()) return;
    std::vector<std::uint8_t> shown(static_cast<std::size_t>(d.cells), 0);
    for (int c = 0; c < d.cells; ++c) shown[static_cast<std::size_t>(c)] = gdCellShowsScalars(grid, grid.cells[c]);
    for (int n = 0; n < d.nodes; ++n)
        if (grid.nodes[n] && gnIsDatumActive(n, shown.data(), module)) grid.nodes[n]->active = 1;
}

// Leaves out of a node's cells those the data set flags off.
int noiDropFlaggedCells(const GridHeader& grid, bool vector, int count, int ids[8]) {
    int kept = 0;
    for (int c = 0; c < count; ++c)
        if (!gdCellFlaggedOff(grid, ids[c] - 1, vector)) ids[kept++] = ids[c];
    return kept;
}

float noiClamp(float v, double lo, double hi) {
    if (v > hi) return static_cast<float>(hi);
    if (v < lo) return static_cast<float>(lo);
    return v;
}

double noiDistance2(const double a[3], const Mpoint3& b) {
    const double dx = a[0] - b.x, dy = a[1] - b.y, dz = a[2] - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// In-plane squared distance on the 2D grid: the two world coordinates of
// the grid's plane.
double noiPlaneDistance2(const double a[3], const Mpoint3& b) {
    const double dx = a[0] - b.x, dy = a[1] - b.y, dz = a[2] - b.z;
    switch (std::abs(gd2DGrid.codeI) + std::abs(gd2DGrid.codeJ)) {
        case 4: return dx * dx + dz * dz;
        case 5: return dy * dy + dz * dz;
        default: return dx * dx + dy * dy;
    }
}

// Inverse-distance-squared weights of count cells around a node, d2(c) the
// squared distance to cell c; a node at a cell centre takes that cell alone.
template <typename Distance2>
int noiWeigh(int count, int ids[8], double weights[8], Distance2 d2Of) {
    if (count <= 1) {
        if (count == 1) weights[0] = 1.0;
        return count;
    }
    double sum = 0.0;
    for (int c = 0; c < count; ++c) {
        const double d2 = d2Of(c);
        if (d2 <= 0.0) {
            ids[0] = ids[c];
            weights[0] = 1.0;
            return 1;
        }
        weights[c] = 1.0 / d2;
        sum += weights[c];
    }
    for (int c = 0; c < count; ++c) weights[c] /= sum;
    return count;
}

// The weights of the cells around a node of the 2D grid that show the
// data set's values.
int noi2DNodeWeights(int nodeId, const double at[3], bool vector, int ids[8], double weights[8]) {
    const int count = noiDropFlaggedCells(gd2DGrid, vector, gdGet2DGridNodeActiveCells(nodeId, ids), ids);
    return noiWeigh(count, ids, weights, [&](int c) { return noiPlaneDistance2(at, gdGet2DGridCellCenter(ids[c])); });
}

// Squared distances along one index of the 3D grid from each node to the
// centre of the cell before it ([0]) and after it ([1]). The grid's frame is
// only turned about z and moved, so the distances along its three indices
// add up to the distance in space.
struct AxisDistances {
    std::vector<double> before, after;
};

AxisDistances noiAxisDistances(int axis, int cellCount) {
    std::vector<Mpoint3> p(static_cast<std::size_t>(cellCount) + 1);
    for (int n = 1; n <= cellCount + 1; ++n) {
        Mpoint3& q = p[static_cast<std::size_t>(n - 1)];
        gdGet3DGridNodeXYZFromIJK(&q.x, &q.y, &q.z, axis == 0 ? n : 1, axis == 1 ? n : 1, axis == 2 ? n : 1);
    }
    auto toMiddle = [&](std::size_t node, std::size_t cell) {
        const Mpoint3& a = p[cell];
        const Mpoint3& b = p[cell + 1];
        const double at[3] = {p[node].x, p[node].y, p[node].z};
        return noiDistance2(at, Mpoint3{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0});
    };
    AxisDistances d;
    d.before.assign(p.size(), 0.0);
    d.after.assign(p.size(), 0.0);
    for (std::size_t n = 0; n < p.size(); ++n) {
        if (n > 0) d.before[n] = toMiddle(n, n - 1);
        if (n + 1 < p.size()) d.after[n] = toMiddle(n, n);
    }
    return d;
}

// The weights of the cells around a node of the 3D grid that show the
// data set's values, from the distances along its indices.
int noi3DNodeWeights(const GridNode* node, const AxisDistances axes[3], bool vector, int ids[8], double weights[8]) {
    const int count = noiDropFlaggedCells(gd3DGrid, vector, gdGet3DGridNodeActiveCells(node->id, ids), ids);
    const int at[3] = {node->i - 1, node->j - 1, node->k - 1};
    return noiWeigh(count, ids, weights, [&](int c) {
        const GridCell* cell = gd3DGrid.cells[ids[c] - 1];
        const int index[3] = {cell->i, cell->j, cell->k};
        double d2 = 0.0;
        for (int a = 0; a < 3; ++a) {
            const std::size_t n = static_cast<std::size_t>(at[a]);
            d2 += index[a] == at[a] + 1 ? axes[a].after[n] : axes[a].before[n];
        }
        return d2;
    });
}

// What each cell of the 3D grid shows of the data set, read once by its
// place in the grid's list: every cell is around eight nodes, and the
// records of a large grid lie far beyond the caches. Empty, and the cells
// around each node are then asked of the grid, unless every cell is where
// its indices and number put it, and the grid answers its first node as
// the table does.
struct NoiCellTable {
    std::vector<std::uint8_t> shows;
    int ni = 0, nj = 0, nk = 0;
};

NoiCellTable noiCellsShowing(const GridHeader& grid, const Dims& d, bool vector) {
    NoiCellTable t;
    if (d.nodes <= 0 || !grid.nodes[0]) return t;
    t.ni = d.ni, t.nj = d.nj, t.nk = d.nk;
    t.shows.resize(static_cast<std::size_t>(d.cells));
    for (int c = 0; c < d.cells; ++c) {
        const GridCell* cell = grid.cells[c];
        if (!cell || cell->id != c + 1 || ((cell->k - 1) * d.ni + (cell->i - 1)) * d.nj + (cell->j - 1) != c)
            return {};
        t.shows[static_cast<std::size_t>(c)] = cell->active && !gdCellFlaggedOff(grid, c, vector) ? 1 : 0;
    }
    int asked[8];
    const int found = gdGet3DGridNodeCells(grid.nodes[0]->id, asked);
    const GridNode* first = grid.nodes[0];
    int own = 0;
    for (const int* o : gd3DGridNodeCellSteps) {
        const int i = first->i + o[0], j = first->j + o[1], k = first->k + o[2];
        own += i >= 1 && i <= d.ni && j >= 1 && j <= d.nj && k >= 1 && k <= d.nk ? 1 : 0;
    }
    if (found != own) return {};
    return t;
}

// The same weights as noi3DNodeWeights from the table: the cells in the
// grid's order, a cell after the node along an index where its step is 0.
int noi3DNodeWeightsFromTable(const GridNode* node, const AxisDistances axes[3], const NoiCellTable& t, int ids[8],
                              double weights[8]) {
    const int at[3] = {node->i - 1, node->j - 1, node->k - 1};
    int steps[8];
    int count = 0;
    for (int s = 0; s < 8; ++s) {
        const int* o = gd3DGridNodeCellSteps[s];
        const int i = node->i + o[0], j = node->j + o[1], k = node->k + o[2];
        if (i < 1 || i > t.ni || j < 1 || j > t.nj || k < 1 || k > t.nk) continue;
        const int c = ((k - 1) * t.ni + (i - 1)) * t.nj + (j - 1);
        if (!t.shows[static_cast<std::size_t>(c)]) continue;
        ids[count] = c + 1;
        steps[count++] = s;
    }
    return noiWeigh(count, ids, weights, [&](int c) {
        const int* o = gd3DGridNodeCellSteps[steps[c]];
        double d2 = 0.0;
        for (int a = 0; a < 3; ++a) {
            const std::size_t n = static_cast<std::size_t>(at[a]);
            d2 += o[a] == 0 ? axes[a].after[n] : axes[a].before[n];
        }
        return d2;
    });
}

template <int Width>
void noiLoadMeshNodes(NodeList* nodes, ElementList* elements, bool vector) {
    if (!nodes) return;
    const DataSetList& list = vector ? nodes->vectorDataSets : nodes->scalarDataSets;
    ActiveStep step;
    if (!noiReadActive(list, vector, nodes->maxId, elements ? elements->maxId : 0, &step)) return;
    for (MeshNode* n = nodes->first; n; n = n->next) {
        if (n->id < 1 || n->id > nodes->maxId) continue;
        const float* v = &step.values[static_cast<std::size_t>(n->id - 1) * Width];
        if (Width == 1) n->value = v[0];
        else std::copy(v, v + 3, n->vector);
    }
}

void noiLoadGridVectors(bool is3D) {
    GridHeader& grid = is3D ? gd3DGrid : gd2DGrid;
    const Dims d = is3D ? noi3DDims() : noi2DDims();
    if (!noiGridUsable(grid, d)) return;
    const bool cellCentred = grid.type == 1;
    ActiveStep step;
    if (!noiHasActiveStep(grid.vectorDataSets)) grid.vectorCellFlags.clear();
    if (!noiReadActive(grid.vectorDataSets, true, cellCentred ? d.cells : d.nodes, d.cells, &step)) return;
    noiKeepCellFlags(grid, true, d, step.flags);
    if (cellCentred) {
        std::vector<AxisDistances> axes;
        NoiCellTable table;
        if (is3D) {
            axes = {noiAxisDistances(0, d.ni), noiAxisDistances(1, d.nj), noiAxisDistances(2, d.nk)};
            table = noiCellsShowing(grid, d, true);
        }
        for (int n = 0; n < d.nodes; ++n) {
            GridNode* node = grid.nodes[n];
            if (!node) continue;
            int ids[8];
            double w[8];
            int count = 0;
            if (is3D) {
                if (node->i < 1 || node->i > d.ni + 1 || node->j < 1 || node->j > d.nj + 1 || node->k < 1 ||
                    node->k > d.nk + 1)
                    continue;
                count = table.shows.empty() ? noi3DNodeWeights(node, axes.data(), true, ids, w)
                                            : noi3DNodeWeightsFromTable(node, axes.data(), table, ids, w);
            } else {
                const Mpoint3 p = gdGet2DGridNodeXYZ(n + 1);
                const double at[3] = {p.x, p.y, p.z};
                count = noi2DNodeWeights(n + 1, at, true, ids, w);
            }
            float sum[3] = {0.0f, 0.0f, 0.0f};
            for (int c = 0; c < count; ++c)
                for (int a = 0; a < 3; ++a)
                    sum[a] += static_cast<float>(w[c] * step.values[static_cast<std::size_t>(ids[c] - 1) * 3 + a]);
            std::copy(sum, sum + 3, node->vector);
            node->active = count > 0 ? 1 : 0;
        }
    } else {
        for (int n = 0; n < d.nodes; ++n)
            if (grid.nodes[n]) std::copy(&step.values[3 * n], &step.values[3 * n] + 3, grid.nodes[n]->vector);
    }
    if (step.flags.empty()) fnUpdateGridVectorRange(cellCentred ? step.values.data() : nullptr, is3D ? 10 : 7);
}

// What an elevation step without flags shows of the 3D grid's cells: the
// activity their models give them; nothing to add without a model.
std::vector<std::uint8_t> noiCellActivityFromModels(const Dims& d) {
    std::vector<std::uint8_t> flags;
    for (int c = 0; c < d.cells; ++c) {
        const GridCell* cell = gd3DGrid.cells[c];
        const int active = cell ? fniModelCellActivity(cell) : -1;
        if (active < 0) continue;
        if (flags.empty()) flags.assign(static_cast<std::size_t>(d.cells), 1);
        flags[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(active);
    }
    return flags;
}

}  // namespace

int fniModelCellActivity(const GridCell* cell) {
    const FnRefreshHooks& h = fnRefreshHooks;
    const CellModelData* data = cell->modelData;
    const ModflowCellValues* flow = data ? data->modflowValues : nullptr;
    const TransportCellData* transport = data ? data->transportValues : nullptr;
    const bool modflow = modflowPresent != 0;
    const bool mt3d = mtModelExists != 0;
    // ICBUND decides with an MT3D model, unless its display option hands the
    // choice to IBOUND and a MODFLOW model is there.
    bool useIcbund = false, useIbound = false;
    if (mt3d) {
        const bool byIcbund = !h.mtActiveByIcbund || h.mtActiveByIcbund();
        if (!byIcbund && modflow) useIbound = true;
        else useIcbund = true;
    } else if (modflow) {
        useIbound = true;
    }
    // A cell without the model's values says nothing of its activity.
    if (useIcbund && transport) return transport->icbund != 0 ? 1 : 0;
    if (useIbound && flow) return flow->ibound != 0 ? 1 : 0;
    return -1;
}

void noLoadNodeScalarValues(NodeList* nodes, ElementList* elements) { noiLoadMeshNodes<1>(nodes, elements, false); }

void noLoadNodeVectorValues(NodeList* nodes, ElementList* elements) { noiLoadMeshNodes<3>(nodes, elements, true); }

void noLoad2DGridScalarValues() {
    GridHeader& grid = gd2DGrid;
    const Dims d = noi2DDims();
    if (!noiGridUsable(grid, d)) return;
    const bool cellCentred = grid.type == 1;
    ActiveStep step;
    if (!noiHasActiveStep(grid.scalarDataSets)) grid.scalarCellFlags.clear();
    if (!noiReadActive(grid.scalarDataSets, false, cellCentred ? d.cells : d.nodes, d.cells, &step)) return;
    noiKeepCellFlags(grid, false, d, step.flags);
    if (cellCentred) {
        // Node values of a cell-centred 2D grid come from the cell gradients.
        gdCalc2DGridCellAndNodeValues(step.values.data(), [&step](GridNode* node, int, float value) {
            node->value = noiClamp(value, step.minimum, step.maximum);
        });
    } else {
        noiActivateNodesOfActiveCells(grid, d, step.flags, 7);
        for (int n = 0; n < d.nodes; ++n)
            if (grid.nodes[n]) grid.nodes[n]->value = step.values[static_cast<std::size_t>(n)];
    }
}

void noLoad2DGridVectorValues() { noiLoadGridVectors(false); }

void noLoad3DGridScalarValues() {
    GridHeader& grid = gd3DGrid;
    const Dims d = noi3DDims();
    if (!noiGridUsable(grid, d)) return;
    const bool cellCentred = grid.type == 1;
    const DataSet* active = grid.scalarDataSets.active;
    ActiveStep step;
    if (!noiHasActiveStep(grid.scalarDataSets)) grid.scalarCellFlags.clear();
    if (!noiReadActive(grid.scalarDataSets, false, cellCentred ? d.cells : d.nodes, d.cells, &step)) return;
    const bool elevation = cellCentred && active == grid.scalarDataSets.mapped;
    bool tracked = false;
    double lowest = 1e37, highest = -1e37;
    noiKeepCellFlags(grid, false, d, step.flags);
    if (elevation) {
        if (step.flags.empty()) noiKeepCellFlags(grid, false, d, noiCellActivityFromModels(d));
        for (int n = 0; n < d.nodes; ++n) {
            if (!grid.nodes[n]) continue;
            double at[3];
            gdGet3DGridNodeXYZ(at, n + 1);
            grid.nodes[n]->value = static_cast<float>(at[2]);
        }
    } else if (cellCentred) {
        tracked = true;
        const AxisDistances axes[3] = {noiAxisDistances(0, d.ni), noiAxisDistances(1, d.nj),
                                       noiAxisDistances(2, d.nk)};
        const NoiCellTable table = noiCellsShowing(grid, d, false);
        for (int n = 0; n < d.nodes; ++n) {
            GridNode* node = grid.nodes[n];
            if (!node || node->i < 1 || node->i > d.ni + 1 || node->j < 1 || node->j > d.nj + 1 || node->k < 1 ||
                node->k > d.nk + 1)
                continue;
            int ids[8];
            double w[8];
            const int count = table.shows.empty() ? noi3DNodeWeights(node, axes, false, ids, w)
                                                  : noi3DNodeWeightsFromTable(node, axes, table, ids, w);
            double sum = 0.0;
            for (int c = 0; c < count; ++c) sum += w[c] * step.values[static_cast<std::size_t>(ids[c] - 1)];
            node->active = count > 0 ? 1 : 0;
            node->value = noiClamp(static_cast<float>(sum), step.minimum, step.maximum);
            lowest = std::min(lowest, static_cast<double>(node->value));
            highest = std::max(highest, static_cast<double>(node->value));
        }
    } else {
        noiActivateNodesOfActiveCells(grid, d, step.flags, 10);
        for (int n = 0; n < d.nodes; ++n)
            if (grid.nodes[n]) grid.nodes[n]->value = step.values[static_cast<std::size_t>(n)];
    }
    if (step.flags.empty()) {
        if (tracked) fnUpdateGridScalarRange(nullptr, 10, &lowest, &highest);
        else fnUpdateGridScalarRange(step.values.data(), 10, nullptr, nullptr);
    }
}

void noLoad3DGridVectorValues() { noiLoadGridVectors(true); }
