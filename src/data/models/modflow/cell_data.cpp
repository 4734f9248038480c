/*
 * Moves layer variables between the cell records of the 3D grid and the packages' array controls,
 * with one variable code selecting both ends. mfFillArrayFromCellData reads a single layer through
 * cellValue into a new matrix. mfiLayerValuesToCellData goes the other way for all layers: it
 * finds each record with mfiLayerArrayControl, writes the cells through storeValue and frees the
 * matrix. Reading fails on a cell without the needed values and writing passes it over, so
 * mfInitializeCellData has to give the cells their flow values first.
 */
#include "data/models/modflow/cell_data.h"

#include <cstdlib>
#include <new>

#include "data/datasets/inactive_values.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modpath/modpath_layer_data.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/mt3d_options.h"
#include "data/models/mt3d/species.h"
#include "foundation/messages.h"

namespace {

// Zero without a cell array or with a dimension below 1, which leaves the callers' loops over the
// cells with nothing to do.
int gridCellCount() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (!gd3DGrid.cells || ni < 1 || nj < 1 || nk < 1) return 0;
    return static_cast<int>(static_cast<long long>(ni) * nj * nk);
}

// This and the next two lookups return null if the cell, its holder or the model's values are
// missing, so callers test one pointer.
ModflowCellValues* flowOf(const GridCell* c) { return c && c->modelData ? c->modelData->modflowValues : nullptr; }
TransportCellData* transportOf(const GridCell* c) {
    return c && c->modelData ? c->modelData->transportValues : nullptr;
}
ModpathCellValues* particleOf(const GridCell* c) {
    return c && c->modelData ? c->modelData->particleValues : nullptr;
}

// The flow value of codes 11-19, 53 and 54.
double* flowField(ModflowCellValues* m, int code) {
    // Callers check the code range first and dereference the result untested, so a code added to
    // their ranges needs a case here too.
    switch (code) {
        case 11: return &m->startingHead;
        case 12: return &m->sf1;
        case 13: return &m->tran;
        case 14: return &m->hy;
        case 15:
        case 53: return &m->bot;
        case 16: return &m->vcont;
        case 17: return &m->sf2;
        case 18:
        case 54: return &m->top;
        case 19: return &m->wetdry;
        default: return nullptr;
    }
}

bool speciesInRange(int species) { return species >= 0 && species < mtCellSpeciesCount(); }

// The value of a code in a cell; false when the cell lacks the values the
// code reads.
bool cellValue(const GridCell* cell, int code, int extra, double* out) {
    if (code == 10) {
        const ModflowCellValues* m = flowOf(cell);
        if (!m) return false;
        *out = m->ibound;
        return true;
    }
    if ((code >= 11 && code <= 19) || code == 53 || code == 54) {
        ModflowCellValues* m = flowOf(cell);
        if (!m) return false;
        *out = *flowField(m, code);
        return true;
    }
    if (code >= 30 && code <= 35) {
        const TransportCellData* t = transportOf(cell);
        if (!t) return false;
        switch (code) {
            case 30: *out = t->icbund; return true;
            case 31:
                // A missing concentration array or an unknown species counts as a failed read,
                // which makes mfFillArrayFromCellData give up the layer.
                if (!t->startingConcentrations || !speciesInRange(extra)) return false;
                *out = t->startingConcentrations[extra];
                return true;
            case 32: *out = t->htop; return true;
            case 33: *out = t->thickness; return true;
            case 34: *out = t->porosity; return true;
            default: *out = t->longitudinalDispersivity; return true;
        }
    }
    if (code >= 50 && code <= 52) {
        const ModpathCellValues* p = particleOf(cell);
        if (!p) return false;
        *out = code == 50 ? p->zoneCode : code == 51 ? p->aquiferPorosity : p->confiningPorosity;
        return true;
    }
    if (code == 36) {
        // The code carries the parameter's id; the cells keep the values by
        // list position, since ids may leave gaps.
        const TransportCellData* t = transportOf(cell);
        const int at = mtParameterPosition(extra);
        if (!t || !t->reactionParameterValues || at < 0) return false;
        *out = t->reactionParameterValues[at];
        return true;
    }
    return false;
}

// Whether a layer write set the cells' activity.
struct ActivityChange {
    // Stays false when no cell's activity was written; the grid display then remains valid.
    bool set = false;
};

// Tested on the value as read, before IBOUND or ICBUND truncate it.
void setActive(GridCell* cell, double value, ActivityChange* change) {
    change->set = true;
    // Negative values count as active too, and 0.4 gives an active cell although the integer kept
    // from it is 0.
    cell->active = value != 0.0 ? 1 : 0;
}

// Stores one value of a code into a cell; cells without the values the
// code writes are passed over.
void storeValue(GridCell* cell, int code, int index, double value, ActivityChange* change) {
    const bool icbundDecides = mtDisplay.activeInactiveUsingIcbund != 0;
    if (code == 10) {
        ModflowCellValues* m = flowOf(cell);
        if (!m) return;
        m->ibound = mfTruncateToInt(value);
        // IBOUND decides activity unless the display option hands that to ICBUND and a transport
        // model exists. Code 30 holds the counterpart: ICBUND decides when the option is on or no
        // flow model is present. With both models present exactly one of them decides, so the
        // order of the two writes does not matter.
        if (!icbundDecides || !mtModelExists) setActive(cell, value, change);
        return;
    }
    if ((code >= 11 && code <= 19) || code == 53 || code == 54) {
        if (ModflowCellValues* m = flowOf(cell)) *flowField(m, code) = value;
        return;
    }
    if (code >= 30 && code <= 35) {
        TransportCellData* t = transportOf(cell);
        switch (code) {
            case 30:
                if (!t) return;
                t->icbund = mfTruncateToInt(value);
                if (icbundDecides || !modflowPresent) setActive(cell, value, change);
                return;
            case 31:
                if (t && t->startingConcentrations && speciesInRange(index)) t->startingConcentrations[index] = value;
                return;
            case 32:
                if (t) t->htop = value;
                return;
            case 33:
                if (t) t->thickness = value;
                return;
            case 34:
                if (t) t->porosity = value;
                // Porosity is kept by both the transport and the particle model, so a write to one
                // is mirrored to the other. Each side is tested separately, since a cell may hold
                // only one of them.
                if (mpModelDefined)
                    if (ModpathCellValues* p = particleOf(cell)) p->aquiferPorosity = value;
                return;
            default:
                if (t) t->longitudinalDispersivity = value;
                return;
        }
    }
    if (code == 36) {
        TransportCellData* t = transportOf(cell);
        const int at = mtParameterPosition(index);
        if (!t || at < 0) return;
        // The array is created on the first write with a zeroed slot for each parameter, so
        // parameters not yet written read as 0. If the allocation fails the pointer stays null and
        // the value is passed over.
        if (!t->reactionParameterValues)
            t->reactionParameterValues =
                static_cast<double*>(std::calloc(static_cast<std::size_t>(mtParameters->count), sizeof(double)));
        if (t->reactionParameterValues) t->reactionParameterValues[at] = value;
        return;
    }
    if (code >= 50 && code <= 52) {
        ModpathCellValues* p = particleOf(cell);
        // The mirror of code 34. It must come before the null test below, or a cell without
        // particle values would not pass the porosity on to transport.
        if (code == 51 && mtModelExists)
            if (TransportCellData* t = transportOf(cell)) t->porosity = value;
        if (!p) return;
        if (code == 50)
            p->zoneCode = mfTruncateToInt(value);
        else if (code == 51)
            p->aquiferPorosity = value;
        else
            p->confiningPorosity = value;
    }
}

// The default case serves code 19; mfiLayerArrayControl admits only 12 to 19, 53 and 54 here.
ArrayControl* bcfArray(BCFLayer& l, int code) {
    switch (code) {
        case 12: return &l.sf1;
        case 13: return &l.tran;
        case 14: return &l.hy;
        case 15:
        case 53: return &l.bot;
        case 16: return &l.vcont;
        case 17: return &l.sf2;
        case 18:
        case 54: return &l.top;
        default: return &l.wetdry;
    }
}

// Turns a 1-based number into an element: 1 gives v[0], while 0 or a number past the end gives
// null. The pointer leads into the vector and is lost when that is resized or swapped.
template <typename T>
T* layerOf(std::vector<T>& v, int k) {
    return k >= 1 && static_cast<std::size_t>(k) <= v.size() ? &v[static_cast<std::size_t>(k) - 1] : nullptr;
}

}  // namespace

int mfInitializeCellData(int count) {
    const int cells = gridCellCount();
    // A count beyond the grid is cut to its cell total, and a negative one makes the loop do
    // nothing.
    if (count > cells) count = cells;
    for (int n = 0; n < count; ++n) {
        GridCell* c = gd3DGrid.cells[n];
        if (!c) continue;
        if (!c->modelData) {
            // Zeroed memory leaves the pointers to the other models' values null, which the
            // lookups above rely on.
            c->modelData = static_cast<CellModelData*>(std::calloc(1, sizeof(CellModelData)));
            if (!c->modelData) {
                gnOutOfMemory("mfInitializeCellData");
                return 0;
            }
        }
        // A reference to the holder's own pointer, so the allocation below is stored in the cell
        // directly.
        ModflowCellValues*& m = c->modelData->modflowValues;
        if (!m) {
            m = static_cast<ModflowCellValues*>(std::calloc(1, sizeof(ModflowCellValues)));
            if (!m) {
                gnOutOfMemory("mfInitializeCellData");
                return 0;
            }
        }
        *m = ModflowCellValues{};
        // Has to follow the reset, which would otherwise wipe it.
        m->ibound = c->active ? 1 : 0;
    }
    return 1;
}

// The values come from calloc and so go back through free. Nulling the pointer makes a repeated
// call harmless.
void mfiFreeCellValues(CellModelData* data) {
    if (!data) return;
    std::free(data->modflowValues);
    data->modflowValues = nullptr;
}

void mfFreeCellData() {
    const int cells = gridCellCount();
    for (int n = 0; n < cells; ++n)
        if (GridCell* c = gd3DGrid.cells[n]) mfiFreeCellValues(c->modelData);
    // Runs even when there is no grid, since the barrier package does not depend on the cell
    // count.
    if (mfBarrier) mfFreeBarrier();
}

int mfInitializeArrayControl(std::vector<ArrayControl>* array, int n, int kind) {
    try {
        // The new records are built aside and swapped in only when complete, so a failed
        // allocation leaves the old array as it was. A negative n counts as 0.
        std::vector<ArrayControl> made(static_cast<std::size_t>(n < 0 ? 0 : n));
        for (ArrayControl& a : made) mfSetArrayControlDefaults(&a, kind);
        array->swap(made);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mfInitializeArrayControl");
        return 0;
    }
    return 1;
}

void mfCopyArrayControls(ArrayControl* destination, const ArrayControl* source, int n) {
    for (int i = 0; i < n; ++i) destination[i] = source[i];
}

bool mfIsLayerVariableCode(int code) {
    return (code >= 10 && code <= 19) || (code >= 30 && code <= 36) || (code >= 50 && code <= 54);
}

int mfFillArrayFromCellData(ArrayControl* ac, int code, int k, int extra) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // Cleared ahead of the checks so that every early return leaves the record without a matrix.
    ac->values = DoubleMatrix2D();
    if (!mfIsLayerVariableCode(code) || !gd3DGrid.cells || k < 1 || k > nk || ni < 1 || nj < 1)
        return 0;
    // The first index is j and the second i, both from 0: cell i = 2, j = 5 goes to m[4][1].
    DoubleMatrix2D m = mxDoubleMatrix2D(0, nj - 1, 0, ni - 1);
    if (!m) return 0;
    ac->values = m;
    // Along j the grid's cells lie side by side: the layer's records are
    // read in the order they are kept, not a row of them apart each time.
    for (int i = 1; i <= ni; ++i)
        for (int j = 1; j <= nj; ++j)
            if (!cellValue(gdGet3DGridCell(i, j, k), code, extra, &m[j - 1][i - 1])) {
                // One unreadable cell discards the whole layer, so a caller does not see a
                // half-filled matrix.
                mfFreeArrayValues(ac);
                return 0;
            }
    return 1;
}

ArrayControl* mfiLayerArrayControl(int code, int k, int index) {
    if (code == 10 || code == 11) {
        if (!mfBasic) return nullptr;
        return layerOf(code == 10 ? mfBasic->iboundArrays : mfBasic->startingHeadArrays, k);
    }
    if ((code >= 12 && code <= 19) || code == 53 || code == 54) {
        BCFLayer* l = mfBCF ? layerOf(mfBCF->layers, k) : nullptr;
        return l ? bcfArray(*l, code) : nullptr;
    }
    if (code >= 30 && code <= 34) {
        TransportBasicLayer* l = mtBasic ? layerOf(mtBasic->layers, k) : nullptr;
        if (!l) return nullptr;
        switch (code) {
            case 30: return &l->icbund;
            // Species count from 0 but layerOf counts from 1, so species 0 is asked for as 1 and
            // lands on element 0.
            case 31: return index >= 0 ? layerOf(l->sconc, index + 1) : nullptr;
            case 32: return &l->htop;
            case 33: return &l->dz;
            default: return &l->prsity;
        }
    }
    if (code == 35) {
        DispersionLayer* l = mtDispersion ? layerOf(mtDispersion->layers, k) : nullptr;
        return l ? &l->al : nullptr;
    }
    if (code == 36) {
        // Here index is a parameter id, matched along the list and not used as a position.
        for (ReactionParameter* p = mtParameters ? mtParameters->head : nullptr; p; p = p->next)
            if (p->id == index) return layerOf(p->layers, k);
        return nullptr;
    }
    if (code >= 50 && code <= 52) {
        if (!mpLayerData || k < 1) return nullptr;
        // The arrays lie layer by layer in groups of three, ordered by code: layer 2 with code 51
        // gives 1 * 3 + 1 = 4.
        const std::size_t at = static_cast<std::size_t>(k - 1) * 3 + static_cast<std::size_t>(code - 50);
        return at < mpLayerData->arrays.size() ? &mpLayerData->arrays[at] : nullptr;
    }
    return nullptr;
}

void mfiLayerValuesToCellData(int code, int index) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (!mfIsLayerVariableCode(code)) return;
    ActivityChange change;
    for (int k = 1; k <= nk; ++k) {
        ArrayControl* ac = mfiLayerArrayControl(code, k, index);
        // A layer without a record or a matrix keeps the values its cells already have.
        if (!ac || !ac->values) continue;
        // The cells in the order they are kept, as mfFillArrayFromCellData
        // reads them.
        for (int i = 1; i <= ni; ++i)
            for (int j = 1; j <= nj; ++j) {
                double value = 0.0;
                GridCell* cell = gdGet3DGridCell(i, j, k);
                // A cell is left unchanged when the array yields no value for it.
                if (cell && mfGetArrayValue(*ac, i, j, &value)) storeValue(cell, code, index, value, &change);
            }
        // The matrix is handed over once; after this the values live in the cells alone.
        mfFreeArrayValues(ac);
    }
    // Done once after all layers, since flagging the inactive cells depends on the final activity
    // of the whole grid.
    if (change.set) {
        gd3DGridDisplayValid = 0;
        if (fnInactiveFlagsExist && !fnInactiveValues.empty()) fnFlagInactiveGridCells();
    }
}
