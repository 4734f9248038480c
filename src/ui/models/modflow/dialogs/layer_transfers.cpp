/*
 * Moves values between the layer array dialog's working matrices and constants or grid data sets,
 * in both directions. mfiRunLayerTransfer asks the button's questions, calls one transfer and then
 * has the shown layer redrawn if the array was the target. Incoming values pass through
 * constantToLayer or takeValue, which hold the starting heads filter of code 11. Outgoing values
 * are multiplied by their layer's multiplier, flagged, and added to the grid's list by addDataSet.
 * Data set transfers and exports get their matrix from layerFromCells, which fills a missing one
 * from the cells, so even an export can create working matrices.
 */
#include "ui/models/modflow/dialogs/layer_transfers.h"

#include <cstdio>
#include <new>
#include <string>

#include "data/datasets/dataset.h"
#include "data/datasets/inactive_values.h"
#include "data/datasets/values.h"
#include "ui/datasets/browser/browser.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/cell_data.h"
#include "ui/models/modflow/dialogs/layer_array_dialog.h"
#include "data/models/mt3d/mt3d_options.h"
#include "foundation/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "data/common/module_codes.h"

namespace {

constexpr int kGrid3DModule = 10;
constexpr int kGrid2DModule = 7;

// Grid size, read afresh at each construction; the transfers loop over it with 1-based i, j and k.
struct Dimensions {
    int ni = 0, nj = 0, nk = 0;
    Dimensions() { gdGet3DGridDimensions(&ni, &nj, &nk); }
};

// The species or parameter a layer matrix of the code is filled for.
int fillIndex(int code, int index) { return code == 31 || code == 36 ? index : -1; }

// Reads the IBOUND stored in the cell, not the working matrix, so an uncommitted edit of code 10
// has no influence here. Zero and negative values fail the test, as do cells without flow values.
bool isVariableHead(const GridCell* c) {
    return c && c->modelData && c->modelData->modflowValues && c->modelData->modflowValues->ibound > 0;
}

// An IBOUND source sets the cells' activity at once unless the transport
// model's ICBUND decides it.
bool iboundSetsActivity() {
    // With the ICBUND option on, IBOUND still decides as long as neither a transport model nor
    // inactive flags exist.
    return !mtDisplay.activeInactiveUsingIcbund || (!mtModelExists && !fnInactiveFlagsExist);
}

// The layer's matrix, made from the cells when it has none; null when the
// layer has no record or no matrix can be made.
ArrayControl* layerFromCells(int code, int k, int index) {
    // The record belongs to the working copy, so a matrix filled here stays attached to it and
    // later calls find it there.
    ArrayControl* ac = mfiLayerArrayControl(code, k, index);
    if (!ac) return nullptr;
    // The fill reports success with 1. A matrix that already exists is never refilled, which keeps
    // the edits made in the dialog.
    if (!ac->values && mfFillArrayFromCellData(ac, code, k, fillIndex(code, index)) != 1) return nullptr;
    return ac->values ? ac : nullptr;
}

// Sets one layer to the constant; a fresh matrix gives the cells the
// starting heads filter leaves out 0.0.
bool constantToLayer(int code, int k, double value, int apply, int index) {
    const Dimensions d;
    ArrayControl* ac = mfiLayerArrayControl(code, k, index);
    if (!ac) return false;
    bool fresh = false;
    // A missing matrix starts at zero instead of being filled from the cells, unlike in
    // layerFromCells.
    if (!ac->values) {
        ac->values = mfNewLayerMatrix(0.0);
        if (!ac->values) return false;
        fresh = true;
    }
    for (int j = 1; j <= d.nj; ++j)
        for (int i = 1; i <= d.ni; ++i) {
            // Matrices are indexed row first and from zero: cell i = 3, j = 2 lives at
            // values[1][2].
            double& v = ac->values[j - 1][i - 1];
            // Only code 11 is filtered. In a matrix that existed before, cells the filter rejects
            // keep their value.
            if (code != 11 || apply == kApplyAllCells || isVariableHead(gdGet3DGridCell(i, j, k)))
                v = value;
            else if (fresh)
                v = 0.0;
        }
    return true;
}

// One value of a source into a layer matrix, with the starting heads
// filter and IBOUND's activity.
void takeValue(int code, int apply, GridCell* cell, double* slot, float value, bool setsActivity,
               bool* activityChanged) {
    // The return comes before the store, so a filtered cell keeps what its slot held.
    if (code == 11 && apply != kApplyAllCells && !isVariableHead(cell)) return;
    *slot = static_cast<double>(value);
    // Changes the grid cell itself, not the working copy. Any nonzero value activates, so -1 gives
    // an active cell and 0 an inactive one.
    if (code == 10 && setsActivity && cell) {
        cell->active = value != 0.0f ? 1 : 0;
        *activityChanged = true;
    }
}

// The range of the flagged values; 0..1 when none is flagged.
void flaggedRange(const std::vector<float>& values, const std::vector<std::uint8_t>& flags, float* lo, float* hi) {
    // The first flagged value seeds both ends, so lo and hi need no meaningful start. With values
    // 5, -2, 9 and flags 1, 0, 1 the 5 seeds the range, -2 is skipped and 9 raises hi, giving
    // 5..9.
    bool any = false;
    for (std::size_t p = 0; p < values.size(); ++p) {
        if (!flags[p]) continue;
        if (!any || values[p] < *lo) *lo = values[p];
        if (!any || values[p] > *hi) *hi = values[p];
        any = true;
    }
    if (!any) *lo = 0.0f, *hi = 1.0f;
}

// The 2D grid's values per data set (cells or nodes, as its type says) and
// its cell count.
void twoDCounts(int* values, int* cells) {
    // Grid type 1 holds its values at the cells; for other types the node count is the number of
    // values.
    int c = 0, n = 0;
    gdGet2DGridCellAndNodeCounts(&c, &n);
    *cells = c;
    *values = gd2DGrid.type == 1 ? c : n;
}

bool readStep(DataSet* dataSet, int valueCount, int cellCount, std::vector<float>& values) {
    // A data set without an active time step counts as unreadable, since the step supplies the
    // file offset.
    if (!dataSet || !dataSet->activeTimeStep || valueCount <= 0) return false;
    std::vector<std::uint8_t> flags;
    if (!fnGetScalarDataFromBinaryFile(dataSet->fileName.c_str(), dataSet->activeTimeStep->fileOffset, valueCount,
                                       cellCount, values, flags))
        return false;
    // Callers index up to valueCount - 1 after checking only the cell id, so a shorter result has
    // to be refused here.
    return values.size() >= static_cast<std::size_t>(valueCount);
}

// Marks the 3D grid's display as out of date after active flags were written. Callers run it once
// after their loops, not per cell.
void activityChanged() {
    gd3DGridDisplayValid = 0;
}

// Zeroed buffers of a new data set; false after the out-of-memory report
// that names the operation.
bool allocateDataSet(int n, std::vector<float>* values, std::vector<std::uint8_t>* flags, const char* operation) {
    // n must be positive, because a negative count would turn into a huge size in the cast; both
    // exporters return before this call when it is not.
    try {
        values->assign(static_cast<std::size_t>(n), 0.0f);
        flags->assign(static_cast<std::size_t>(n), 0);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(operation);
        return false;
    }
    return true;
}

// The data set joins the grid's scalar list as its active one.
void addDataSet(GridHeader& grid, int module, const char* name, const std::vector<float>& values,
                const std::vector<std::uint8_t>& flags, int cellCount) {
    float lo = 0.0f, hi = 1.0f;
    // The range covers flagged values only, so zeros left in unreached or inactive positions do
    // not widen it.
    flaggedRange(values, flags, &lo, &hi);
    fnNewFunctionToScalarList(&grid.scalarDataSets, module, name, values.data(), static_cast<int>(values.size()),
                              cellCount, lo, hi, flags.data());
    fnRefreshActiveFunction(false, module);
}

}  // namespace

// Codes 15 and 53 share a name, as do 18 and 54. The result is a literal the caller must not free,
// and an unknown code yields an empty string, never null.
const char* mfiLayerDataSetDefaultName(int code) {
    switch (code) {
        case 10: return "ibound";
        case 11: return "sthead";
        case 12: return "prmstor";
        case 13: return "transm";
        case 14: return "hydcond";
        case 15:
        case 53: return "botelev";
        case 16: return "leakance";
        case 17: return "secstor";
        case 18:
        case 54: return "topelev";
        case 19: return "wetdry";
        case 30: return "icbund";
        case 31: return "stconc";
        case 32: return "htop";
        case 33: return "thick";
        case 34: return "porosity";
        case 35: return "longdisp";
        case 36: return "reactparam";
        case 50: return "zone";
        case 51: return "aq_poros";
        case 52: return "cn_poros";
        default: return "";
    }
}

bool mfiConstantToGrid(int code, double value, int apply, int index) {
    const Dimensions d;
    // Layers are done from the top and the first failure ends the loop. Multipliers are not
    // touched: a constant 5 in a layer with multiplier 2 is exported as 10.
    for (int k = 1; k <= d.nk; ++k)
        if (!constantToLayer(code, k, value, apply, index)) return false;
    return true;
}

bool mfiConstantToLayer(int code, int layer, double value, int apply, int index) {
    return constantToLayer(code, layer, value, apply, index);
}

bool mfi3DGridDataSetToLayerValues(DataSet* dataSet, int code, std::vector<double>& multipliers, int apply,
                                   int index) {
    const Dimensions d;
    const int n = d.ni * d.nj * d.nk;
    std::vector<float> values;
    // Reading comes before any matrix is touched or made, so a failed read leaves the dialog as it
    // was.
    if (!readStep(dataSet, n, n, values)) return false;
    // Asked once before the loops, so one rule holds for the whole transfer.
    const bool setsActivity = iboundSetsActivity();
    bool changed = false;
    for (int k = 1; k <= d.nk; ++k) {
        ArrayControl* ac = layerFromCells(code, k, index);
        // A layer without a matrix is passed over and the others are still filled; the result
        // stays true.
        if (!ac) continue;
        for (int j = 1; j <= d.nj; ++j)
            for (int i = 1; i <= d.ni; ++i) {
                GridCell* cell = gdGet3DGridCell(i, j, k);
                // Cell ids are 1-based positions in the data set, so id 1 takes values[0]. Ids
                // outside 1..n would index past the buffer.
                if (!cell || cell->id < 1 || cell->id > n) continue;
                takeValue(code, apply, cell, &ac->values[j - 1][i - 1], values[static_cast<std::size_t>(cell->id) - 1],
                          setsActivity, &changed);
            }
    }
    // The data set holds final values, so an old multiplier would scale them again: 3 under a
    // multiplier of 2 would come back out as 6.
    for (double& m : multipliers) m = 1.0;
    if (changed) activityChanged();
    return true;
}

bool mfi2DGridDataSetToLayerValues(DataSet* dataSet, int code, std::vector<double>& multipliers, int layer,
                                   int apply, int index) {
    const Dimensions d;
    int valueCount = 0, cellCount = 0;
    twoDCounts(&valueCount, &cellCount);
    std::vector<float> values;
    if (!readStep(dataSet, valueCount, cellCount, values)) return false;
    // Fetched only after the read succeeded, as this call may create a matrix.
    ArrayControl* ac = layerFromCells(code, layer, index);
    if (!ac) return false;
    const bool setsActivity = iboundSetsActivity();
    bool changed = false;
    for (int j = 1; j <= d.nj; ++j)
        for (int i = 1; i <= d.ni; ++i) {
            // The grid's own codeI and codeJ determine which 2D cell lies at this row and column,
            // so the lookup goes through the id rather than the loop order.
            const int id = gdGet2DGridCellId(i, j, gd2DGrid.codeI, gd2DGrid.codeJ);
            // Positions without a usable id keep the layer's present value.
            if (id < 1 || id > valueCount) continue;
            takeValue(code, apply, gdGet3DGridCell(i, j, layer), &ac->values[j - 1][i - 1],
                      values[static_cast<std::size_t>(id) - 1], setsActivity, &changed);
        }
    // Only this layer's multiplier is reset. The vector is empty until the dialog has shown a
    // layer, hence the range check.
    if (layer >= 1 && static_cast<std::size_t>(layer) <= multipliers.size())
        multipliers[static_cast<std::size_t>(layer) - 1] = 1.0;
    if (changed) activityChanged();
    return true;
}

bool mfiLayerValuesTo3DGridDataSet(int code, const char* name, const std::vector<double>& multipliers, int index) {
    const Dimensions d;
    const int n = d.ni * d.nj * d.nk;
    if (n <= 0) return false;
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    if (!allocateDataSet(n, &values, &flags, "mfiLayerValuesTo3DGridDataSet")) return false;
    // For codes 10 and 30 the array itself tells which cells are active; for the others the cell's
    // active flag does.
    const bool flagsByValue = code == 10 || code == 30;
    for (int k = 1; k <= d.nk; ++k) {
        ArrayControl* ac = layerFromCells(code, k, index);
        // The cells of a skipped layer keep the zero value and zero flag of the fresh buffers.
        if (!ac) continue;
        // A layer beyond the end of the multipliers is exported unscaled.
        const double m = static_cast<std::size_t>(k) <= multipliers.size() ? multipliers[static_cast<std::size_t>(k) - 1] : 1.0;
        for (int j = 1; j <= d.nj; ++j)
            for (int i = 1; i <= d.ni; ++i) {
                const GridCell* cell = gdGet3DGridCell(i, j, k);
                if (!cell || cell->id < 1 || cell->id > n) continue;
                const double v = ac->values[j - 1][i - 1];
                const std::size_t c = static_cast<std::size_t>(cell->id) - 1;
                values[c] = static_cast<float>(v * m);
                // The test uses the value before scaling: with v = 1 and m = 0 the data set holds
                // 0 but the cell is still flagged active.
                flags[c] = flagsByValue ? (v != 0.0 ? 1 : 0) : (cell->active ? 1 : 0);
            }
    }
    addDataSet(gd3DGrid, kGrid3DModule, name, values, flags, n);
    return true;
}

bool mfiLayerValuesTo2DGridDataSet(int code, const char* name, const std::vector<double>& multipliers, int layer,
                                   int index) {
    const Dimensions d;
    int valueCount = 0, cellCount = 0;
    twoDCounts(&valueCount, &cellCount);
    if (valueCount <= 0) return false;
    // Checked before the buffers are allocated, so a layer without values adds no data set.
    ArrayControl* ac = layerFromCells(code, layer, index);
    if (!ac) return false;
    // Every value the data set holds is written: those the layer does not
    // reach stay 0 and inactive.
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    if (!allocateDataSet(valueCount, &values, &flags, "mfiLayerValuesTo2DGridDataSet")) return false;
    const bool flagsByValue = code == 10 || code == 30;
    const double m = layer >= 1 && static_cast<std::size_t>(layer) <= multipliers.size()
                         ? multipliers[static_cast<std::size_t>(layer) - 1]
                         : 1.0;
    for (int i = 1; i <= d.ni; ++i)
        for (int j = 1; j <= d.nj; ++j) {
            // j runs fastest: with nj = 10, i = 2 and j = 3 give position 1 * 10 + 2 = 12. The
            // product is formed in long long so that it cannot overflow before the bounds test.
            const long long p = static_cast<long long>(i - 1) * d.nj + (j - 1);
            // The 3D grid may have more rows times columns than the data set has values.
            if (p >= valueCount) continue;
            const double v = ac->values[j - 1][i - 1];
            const GridCell* cell = gdGet3DGridCell(i, j, layer);
            values[static_cast<std::size_t>(p)] = static_cast<float>(v * m);
            flags[static_cast<std::size_t>(p)] = flagsByValue ? (v != 0.0 ? 1 : 0) : (cell && cell->active ? 1 : 0);
        }
    addDataSet(gd2DGrid, kGrid2DModule, name, values, flags, cellCount);
    return true;
}

// The result is inverted compared with the transfers: true means stop. A null or zero-sized buffer
// counts as cancelled. A default name too long for the buffer is cut and still terminated.
bool mfiGetLayerDataSetName(int code, char* name, std::size_t size) {
    if (!name || size == 0) return true;
    std::snprintf(name, size, "%s", mfiLayerDataSetDefaultName(code));
    unsigned char cancelled = 0;
    gnInputName("Input new dataset name:", name, size, &cancelled);
    return cancelled != 0;
}

void mfiRunLayerTransfer(int button, int code, const std::int32_t* layerTypes, LayerArrayState* state, int index) {
    const int layer = state->shownLayer;
    // A layer of 0 wraps to the largest size_t, which fails the size test below and gives the
    // 4-digit fallback.
    const std::size_t at = static_cast<std::size_t>(layer) - 1;
    int apply = kApplyVariableHeadOnly;
    // The starting heads ask which cells the source reaches.
    auto askApply = [&](const char* title, const char* help1, const char* help2) {
        // Other codes have no filter and go on without a question. A false result means the user
        // cancelled, and the transfer must end.
        if (code != 11) return true;
        int selection = 0;
        if (gnSelectOption(title, "Apply to variable head cells only", "Apply to all cells", help1, help2,
                           &selection))
            return false;
        apply = selection == 0 ? kApplyVariableHeadOnly : kApplyAllCells;
        return true;
    };
    auto inquire = [](const char* text) {
        unsigned char answer = 0;
        gnInquiry(mkInquiry, text, &answer);
        return answer != 0;
    };
    // Runs after the transfer so that the table picks up the changed matrix and multiplier.
    auto reshow = [&] { mfiUpdateLayer(code, layer, layerTypes, state, index); };
    const int digits = at < state->printCodes.size() ? mfGetPrintCodeDigits(state->printCodes[at]) : 4;

    switch (button) {
        case 4:
            if (!askApply("Constant to Grid", "Apply the constant value to variable head cells only.",
                          "Apply the constant value to all cells."))
                return;
            if (!gnInputReal(&state->constantValue, digits, -1e37, 1e37, "Constant value for grid:", "")) return;
            // The result is not needed: layers filled before a failure keep the constant, so the
            // shown layer is redrawn either way.
            mfiConstantToGrid(code, state->constantValue, apply, index);
            reshow();
            return;
        case 5:
            if (!askApply("Constant to Layer", "Apply the constant value to variable head cells only in this layer.",
                          "Apply the constant value to all cells in this layer."))
                return;
            if (!gnInputReal(&state->constantValue, digits, -1e37, 1e37, "Constant value for layer:", "")) return;
            mfiConstantToLayer(code, layer, state->constantValue, apply, index);
            reshow();
            return;
        case 6: {
            // Asked first, so a refusal ends the transfer before the other dialogs open.
            if (!inquire("This will overwrite current grid data.")) return;
            if (!askApply("Data Set to Grid", "Apply the data set to variable head cells only.",
                          "Apply the data set to all cells."))
                return;
            std::uint8_t all = 0;
            DataSet* chosen = fnSelectDataSetDialog(&gd3DGrid.scalarDataSets, 0, &all, 0, 1);
            if (!chosen) return;
            mfi3DGridDataSetToLayerValues(chosen, code, state->multipliers, apply, index);
            reshow();
            return;
        }
        case 7: {
            if (!inquire("This will overwrite current layer data.")) return;
            if (!askApply("Data Set to Layer", "Apply the data set to variable head cells only in this layer.",
                          "Apply the data set to all cells in this layer."))
                return;
            std::uint8_t all = 0;
            // The module is switched only while the 2D data sets are being chosen. It is set back
            // before the null check, so a cancelled choice restores it too.
            ModuleCode = kGrid2DModule;
            DataSet* chosen = fnSelectDataSetDialog(&gd2DGrid.scalarDataSets, 0, &all, 0, 1);
            ModuleCode = kGrid3DModule;
            if (!chosen) return;
            mfi2DGridDataSetToLayerValues(chosen, code, state->multipliers, layer, apply, index);
            reshow();
            return;
        }
        case 8:
        case 9: {
            char name[255] = {};
            // True is the cancelled case; nothing has been exported or stored in the state yet.
            if (mfiGetLayerDataSetName(code, name, sizeof name)) return;
            state->dataSetName = name;
            if (button == 8)
                mfiLayerValuesTo3DGridDataSet(code, name, state->multipliers, index);
            else
                mfiLayerValuesTo2DGridDataSet(code, name, state->multipliers, layer, index);
            // No redraw, since an export changes neither the shown values nor the multipliers.
            return;
        }
        default: return;
    }
}
