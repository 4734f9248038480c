// The model values a 3D grid cell can be contoured by, whether the cell has
// the chosen one, the cells that take part in the layer contours of a model
// array, and the array's range over them.
#include "data/grid/display/grid_contours.h"

#include <algorithm>
#include <cmath>

#include "data/grid/grid.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/modpath/modpath_options.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/mt3d_options.h"
#include "data/models/modpath/modpath_layer_data.h"

namespace {

// Null is the one answer for a missing cell array, an id out of range or an empty entry, so the
// helpers below only need to test the pointer.
const GridCell* cellOf(int id) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // Ids count from 1 while the array counts from 0. In a grid of 10 x 20 x 3 cells, ids 1 to 600
    // pass and id 600 reads entry 599.
    if (!gd3DGrid.cells || id < 1 || id > ni * nj * nk) return nullptr;
    return gd3DGrid.cells[id - 1];
}

// Null carries through from the cell and from its model data, so a non-null result also proves
// that the cell exists. The functions below rely on this when they read cell->k after testing only
// the record.
const ModflowCellValues* flowValues(const GridCell* cell) {
    return cell && cell->modelData ? cell->modelData->modflowValues : nullptr;
}
const TransportCellData* transportValues(const GridCell* cell) {
    return cell && cell->modelData ? cell->modelData->transportValues : nullptr;
}
const ModpathCellValues* particleValues(const GridCell* cell) {
    return cell && cell->modelData ? cell->modelData->particleValues : nullptr;
}

// The flow package's type of layer k; -1 when the package has none.
int layerType(int k) {
    // Layers count from 1: with three layers, k = 3 reads entry 2, and k = 0 or 4 gives -1. That
    // matches none of the types tested later, so arrays that depend on the type count as absent.
    if (!mfBCF || k < 1 || static_cast<std::size_t>(k) > mfBCF->layers.size()) return -1;
    return mfBCF->layers[static_cast<std::size_t>(k) - 1].laycon;
}

// The recharge package exists and its IUNIT slot holds a unit.
bool rechargeInUse() {
    const int slot = mfIunitSlots.rch1;
    // The slot's bounds are tested before it indexes iunit, so the order of these conditions
    // matters.
    return mfRecharge && mfBasic && slot >= 0 && slot < 25 && mfBasic->iunit[slot] != 0;
}

// The value of cell (i, j) in one species' array of a stress period.
bool speciesArrayValue(const std::vector<ArrayControl>& arrays, int i, int j, double* value) {
    const int s = mtDisplay.currentSpecies;
    if (s < 0 || static_cast<std::size_t>(s) >= arrays.size()) return false;
    return mfGetArrayValue(arrays[static_cast<std::size_t>(s)], i, j, value);
}

// The cell is dereferenced unchecked; callers must first have found its flow record.
bool rechargeValue(const GridCell* cell, double* value) {
    const StressPeriod* period = mfGetStressPeriod(mfDisplay.layerContourPeriod);
    return period && mfGetArrayValue(period->rech, cell->i, cell->j, value);
}

// The flag picks both the array set and the stress period, because recharge and evapotranspiration
// each have their own display period. The cell must not be null.
bool transportPeriodValue(const GridCell* cell, bool recharge, double* value) {
    const StressPeriod* period = mfGetStressPeriod(recharge ? mtDisplay.rechargeStressPeriod : mtDisplay.etStressPeriod);
    return period && speciesArrayValue(recharge ? period->crchArrays : period->cevtArrays, cell->i, cell->j, value);
}

bool startingConcentration(const TransportCellData* m, double* value) {
    const int s = mtDisplay.currentSpecies;
    // The species index counts from 0, so with two species only 0 and 1 pass. On failure the
    // output is left untouched.
    if (!m || !m->startingConcentrations || s < 0 || s >= mtCellSpeciesCount()) return false;
    *value = m->startingConcentrations[s];
    return true;
}

// An unknown source code counts as an absent model, so a walk over the cells with it visits
// nothing.
bool modelPresent(int source) {
    switch (source) {
        case 1: return modflowPresent != 0;
        case 2: return mpModelDefined != 0;
        case 3: return mtModelExists != 0;
        default: return false;
    }
}

}  // namespace

// A result of 0.0 can be a real value or mean that there is none. Ask gdHasCellMODFLOWContourValue
// first where the difference matters.
double gdGetCellMODFLOWContourValue(int id) {
    const GridCell* cell = cellOf(id);
    const ModflowCellValues* m = flowValues(cell);
    if (!m) return 0.0;
    double value = 0.0;
    switch (mfDisplay.layerContourArray) {
        case 0: return m->tran;
        case 1: return m->hy;
        case 2: return m->vcont;
        case 3: return m->sf1;
        case 4: return m->sf2;
        case 5: return m->top;
        case 6: return m->bot;
        case 7: return m->startingHead;
        case 8: return rechargeValue(cell, &value) ? value : 0.0;
        default: return 0.0;
    }
}

// The layer type decides which arrays apply: type 0 has tran, type 1 hy and bot, type 2 tran and
// top, type 3 hy, top and bot. In a transient run every cell with a flow record also has sf1, and
// types 2 and 3 have sf2.
bool gdHasCellMODFLOWContourValue(int id, int nk) {
    const GridCell* cell = cellOf(id);
    if (!flowValues(cell)) return false;
    const int type = layerType(cell->k);
    const bool transient = mfBCF && !mfBCF->iss;
    double value = 0.0;
    switch (mfDisplay.layerContourArray) {
        case 0: return type == 0 || type == 2;
        case 1: return type == 1 || type == 3;
        // vcont links a layer to the one below, so the bottom layer has none: with nk = 3, only
        // layers 1 and 2 qualify.
        case 2: return cell->k != nk;
        case 3: return transient;
        case 4: return transient && (type == 2 || type == 3);
        case 5: return type == 2 || type == 3;
        case 6: return type == 1 || type == 3;
        case 7: return true;
        case 8:
            // The recharge array is indexed by i and j alone, so only the top layer reports it;
            // otherwise each layer would repeat the same values.
            return cell->k == 1 && rechargeInUse() && rechargeValue(cell, &value);
        default: return false;
    }
}

// Top and bottom elevations come from the flow record, not the particle record, so each case tests
// the record it reads.
double gdGetCellMODPATHContourValue(int id) {
    const GridCell* cell = cellOf(id);
    const ModpathCellValues* p = particleValues(cell);
    const ModflowCellValues* m = flowValues(cell);
    switch (mpDisplay.layerContourValue) {
        case 0: return p ? p->aquiferPorosity : 0.0;
        case 1: return p ? p->confiningPorosity : 0.0;
        case 2: return m ? m->top : 0.0;
        case 3: return m ? m->bot : 0.0;
        default: return 0.0;
    }
}

bool gdHasCellMODPATHContourValue(int id) {
    const GridCell* cell = cellOf(id);
    if (!cell) return false;
    switch (mpDisplay.layerContourValue) {
        case 0: return particleValues(cell) != nullptr;
        case 1: {
            const std::size_t k = static_cast<std::size_t>(cell->k);
            // The range test must come before the lookup. A negative k turns into a huge unsigned
            // number and fails the upper bound, and zero fails the lower one.
            return particleValues(cell) && mpLayerData && k >= 1 && k <= mpLayerData->bedCodes.size() &&
                   mpLayerData->bedCodes[k - 1] != 0;
        }
        case 2:
        case 3: return flowValues(cell) != nullptr;
        default: return false;
    }
}

double gdGetCellMT3DContourValue(int id) {
    const GridCell* cell = cellOf(id);
    const TransportCellData* m = transportValues(cell);
    if (!m) return 0.0;
    double value = 0.0;
    switch (mtDisplay.layerContourValue) {
        case 0: return startingConcentration(m, &value) ? value : 0.0;
        case 1: return m->htop;
        case 2: return m->thickness;
        case 3: return m->porosity;
        case 4: return m->longitudinalDispersivity;
        case 5: return transportPeriodValue(cell, true, &value) ? value : 0.0;
        case 6: return transportPeriodValue(cell, false, &value) ? value : 0.0;
        default: return 0.0;
    }
}

bool gdHasCellMT3DContourValue(int id) {
    const GridCell* cell = cellOf(id);
    const TransportCellData* m = transportValues(cell);
    if (!m) return false;
    // This also proves that mtSourceSink is not null, which cases 5 and 6 need before they read
    // its flags.
    const bool mixing = mtSourceSink && mtTrnop.sourceSink;
    double value = 0.0;
    switch (mtDisplay.layerContourValue) {
        // Only success matters here; the value fetched is dropped and read again by
        // gdGetCellMT3DContourValue.
        case 0: return startingConcentration(m, &value);
        case 1: return cell->k == 1;
        case 2:
        case 3: return true;
        case 4: return mtDispersion && mtTrnop.dispersion;
        case 5:
            return cell->k == 1 && mixing && mtSourceSink->frch && transportPeriodValue(cell, true, &value);
        case 6:
            return cell->k == 1 && mixing && mtSourceSink->fevt && transportPeriodValue(cell, false, &value);
        default: return false;
    }
}

// Visits run in ascending id order, and the visitor receives only finite values.
void gdForEachLayerContourCell(int source, const std::function<void(GridCell*, double)>& visit) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (!gd3DGrid.cells || !modelPresent(source)) return;
    for (int id = 1; id <= ni * nj * nk; ++id) {
        GridCell* cell = gd3DGrid.cells[id - 1];
        if (!gdCellShowsScalars(gd3DGrid, cell)) continue;
        double value = 0.0;
        // The presence test must come before the getter, whose 0.0 for a missing value would
        // otherwise be contoured as data.
        if (source == 1 && gdHasCellMODFLOWContourValue(id, nk)) value = gdGetCellMODFLOWContourValue(id);
        else if (source == 2 && gdHasCellMODPATHContourValue(id)) value = gdGetCellMODPATHContourValue(id);
        else if (source == 3 && gdHasCellMT3DContourValue(id)) value = gdGetCellMT3DContourValue(id);
        else continue;
        // A value that is no number (a damaged package file) is left out,
        // so that it neither spans a range nor is contoured.
        if (!std::isfinite(value)) continue;
        visit(cell, value);
    }
}

// Returns 0 on success. It returns 1 when no cell takes part, and then leaves both outputs as the
// caller set them.
int gdGetLayerContourRange(int source, double* maximum, double* minimum) {
    // The limits start inverted so that the first ordinary value replaces both: 3, 7 and 5 give lo
    // = 3 and hi = 7.
    double hi = -1e37, lo = 1e37;
    bool found = false;
    gdForEachLayerContourCell(source, [&](GridCell*, double value) {
        hi = std::max(hi, value);
        lo = std::min(lo, value);
        found = true;
    });
    if (!found) return 1;
    *maximum = hi;
    *minimum = lo;
    return 0;
}

// The codes 1, 2 and 3 passed by these wrappers must match the cases in modelPresent and
// gdForEachLayerContourCell.
int gdGetMODFLOWLayerContourRange(double* maximum, double* minimum) { return gdGetLayerContourRange(1, maximum, minimum); }
int gdGetMODPATHLayerContourRange(double* maximum, double* minimum) { return gdGetLayerContourRange(2, maximum, minimum); }
int gdGetMT3DLayerContourRange(double* maximum, double* minimum) { return gdGetLayerContourRange(3, maximum, minimum); }
