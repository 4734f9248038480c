/*
 * Edits a layered array of the flow, transport or path model as a table showing one layer at a
 * time. The table is bound straight to the layer's matrix, while multipliers and print codes for
 * all layers wait in a LayerArrayState until OK. Changing layers goes through mfiUpdateLayer,
 * which makes a missing matrix from the cell data, binds it and then blanks inactive cells. OK
 * carries the matrices into the cell data and stores the waiting values; cancel frees the
 * matrices, so the cell data stay as they were.
 */
#include "ui/models/modflow/dialogs/layer_array_dialog.h"

#include <cmath>
#include <new>
#include <string>

#include "data/grid/grid.h"
#include "data/models/modflow/cell_data.h"
#include "ui/models/modflow/dialogs/format_dialogs.h"
#include "ui/models/modflow/dialogs/layer_transfers.h"
#include "work/models/modflow/fortran/array_writers.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modpath/modpath_layer_data.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kLayerArrayDialog = 116;
constexpr int kLayerField = 11;
constexpr int kPrevious = 12;
constexpr int kNext = 13;
constexpr int kSheet = 14;
constexpr int kMultiplier = 16;
constexpr int kFormat = 18;

void dimensions(int* ni, int* nj, int* nk) {
    *ni = *nj = *nk = 0;
    gdGet3DGridDimensions(ni, nj, nk);
}

// These codes get narrow columns and no decimals in the table.
bool isIntegerCode(int code) { return code == 10 || code == 30 || code == 50; }

// Codes whose table hides the cells that IBOUND makes inactive.
bool protectedByIbound(int code) { return (code >= 11 && code <= 19) || (code >= 50 && code <= 54); }
bool protectedByIcbund(int code) { return code >= 31 && code <= 36; }

const ModflowCellValues* flowOf(const GridCell* c) {
    return c && c->modelData ? c->modelData->modflowValues : nullptr;
}
const TransportCellData* transportOf(const GridCell* c) {
    return c && c->modelData ? c->modelData->transportValues : nullptr;
}

// The stored layer type of a layer of the flow package (0 without one).
int storedLayerType(int layer) {
    // Layers count from 1 and the vector from 0. The upper test matters because the package may
    // hold fewer layers than asked for.
    if (!mfBCF || layer < 1 || static_cast<std::size_t>(layer) > mfBCF->layers.size()) return 0;
    return mfBCF->layers[static_cast<std::size_t>(layer) - 1].laycon;
}

// A table cell without a value: unbound, so an edit can reach no matrix,
// and shown as a blank.
void blankCell(HWND sheet, int column, int row) {
    // The sheet is indexed by column first, then row, the reverse of the usual table order.
    SheetCell& cell = ssCells(sheet)[column][row];
    cell.variable = nullptr;
    cell.text.assign(1, ' ');
}

void blankTable(int ni, int nj) {
    HWND sheet = ssGetSpreadsheetWindow(kLayerArrayDialog, kSheet);
    if (!sheet || !ssCells(sheet)) return;
    for (int j = 0; j < nj && j < ssColumns(sheet); ++j)
        for (int i = 0; i < ni && i < ssRows(sheet); ++i) blankCell(sheet, j, i);
    ssRedrawSheet(sheet);
}

// Protects and blanks the table cells over inactive cells: those whose
// flow (or transport) values say so.
template <typename Inactive>
void protectCells(int layer, Inactive inactive) {
    int ni = 0, nj = 0, nk = 0;
    dimensions(&ni, &nj, &nk);
    HWND sheet = ssGetSpreadsheetWindow(kLayerArrayDialog, kSheet);
    if (!sheet || !ssCells(sheet) || ssColumns(sheet) < nj || ssRows(sheet) < ni) return;
    CellTable cells = ssCells(sheet);
    for (int j = 1; j <= nj; ++j)
        for (int i = 1; i <= ni; ++i)
            if (inactive(gdGet3DGridCell(i, j, layer))) {
                // The mark stops editing and blankCell cuts the link to the matrix, so the hidden
                // value stays there unchanged.
                cells[j - 1][i - 1].state |= CS_PROTECTED;
                blankCell(sheet, j - 1, i - 1);
            }
    ssRedrawSheet(sheet);
}

// The 2D grid stands over the 3D grid: as many rows and columns, the same
// kind of grid.
bool twoDGridMatches() {
    int ni = 0, nj = 0, nk = 0;
    dimensions(&ni, &nj, &nk);
    int ni2 = 0, nj2 = 0;
    if (!gd2DGrid.cells || gdGet2DGridDimensions(&ni2, &nj2) == 0) return false;
    // Equal counts are not enough: the grid types must agree as well before the transfers with the
    // 2D grid are offered.
    return ni2 == ni && nj2 == nj && gd2DGrid.type == gd3DGrid.type;
}

void setUpTable(int code, int ni, int nj) {
    // Grid direction j runs across the columns and i down the rows, so nj comes before ni here and
    // in the binding.
    tkSetSheetSize(kLayerArrayDialog, kSheet, nj, ni);
    const int width = isIntegerCode(code) ? 35 : 80;
    tkSetSheetColumnWidth(kLayerArrayDialog, kSheet, -1, 40);
    for (int j = 0; j < nj; ++j) {
        tkSetSheetColumnTitle(kLayerArrayDialog, kSheet, j, std::to_string(j + 1).c_str());
        tkSetSheetColumnWidth(kLayerArrayDialog, kSheet, j, width);
    }
    for (int i = 0; i < ni; ++i) {
        tkSetSheetRowTitle(kLayerArrayDialog, kSheet, i, std::to_string(i + 1).c_str());
        tkSetSheetRowHeight(kLayerArrayDialog, kSheet, i, 25);
    }
}

}  // namespace

int mfGetPrintCodeDigits(int printCode) {
    // Widened first: a code read from a file may be the most negative int.
    const long long code = printCode;
    // Only the size of the code counts, not its sign: -2 and 2 both give 6 digits. Codes not
    // listed, 0 among them, give 4.
    switch (code < 0 ? -code : code) {
        case 1:
        case 5:
        case 10: return 3;
        case 2: return 6;
        case 3:
        case 8: return 1;
        case 4:
        case 9: return 2;
        case 7: return 0;
        default: return 4;
    }
}

bool mfiLayerArrayApplies(int code, int layer, const std::int32_t* layerTypes) {
    int ni = 0, nj = 0, nk = 0;
    dimensions(&ni, &nj, &nk);
    // Layer types handed in by the caller take precedence over the stored ones, so a choice not
    // yet stored can already decide which tables are open.
    const int lt = layerTypes && layer >= 1 ? layerTypes[layer - 1] : storedLayerType(layer);
    const bool topOfConfinedFirstLayer = layer == 1 && storedLayerType(1) != 0;
    // Says whether an array has a meaning for this layer; where it does not, the table is
    // disabled. A layer of type 3, for example, refuses code 13 but accepts 14, 15, 17 and 19.
    switch (code) {
        case 13: return lt != 1 && lt != 3;
        case 14:
        case 15:
        case 19: return lt != 0 && lt != 2;
        // The bottom layer is refused because this array needs a layer beneath it.
        case 16: return layer < nk;
        case 17: return lt != 0 && lt != 1;
        case 18: return lt != 0 && lt != 1 && !topOfConfinedFirstLayer;
        case 54: return !topOfConfinedFirstLayer;
        case 32: return layer == 1;
        case 52:
            return mpLayerData && layer >= 1 && static_cast<std::size_t>(layer) <= mpLayerData->bedCodes.size() &&
                   mpLayerData->bedCodes[static_cast<std::size_t>(layer) - 1] != 0;
        default: return true;
    }
}

int mfiLayerTableDigits(int code, int layer, int printCode, const ArrayControl& ac) {
    if (isIntegerCode(code)) return 0;
    const int d = mfGetPrintCodeDigits(printCode);
    int ni = 0, nj = 0, nk = 0;
    dimensions(&ni, &nj, &nk);
    int rows = 0, columns = 0;
    if (!mfArrayShape(ac, &rows, &columns) || rows < nj || columns < ni) return d;
    // The first active cell settles the form for the whole table, scanning i within j. Inactive
    // cells are passed over since they are blanked and may hold values of quite another size.
    for (int j = 1; j <= nj; ++j)
        for (int i = 1; i <= ni; ++i) {
            const GridCell* cell = gdGet3DGridCell(i, j, layer);
            bool active = false;
            if (code == 36) {
                active = true;
            } else if (code >= 31 && code <= 35) {
                const TransportCellData* t = transportOf(cell);
                active = t && t->icbund != 0;
            } else {
                const ModflowCellValues* m = flowOf(cell);
                active = m && m->ibound != 0;
            }
            if (!active) continue;
            const double v = std::fabs(ac.values[j - 1][i - 1]);
            // With d = 4 the lower limit is 0.001: a first active value of 0.0002 gives -4, the
            // exponent form, and 0.02 gives 4. An exact zero keeps the plain form.
            const bool exponent = v > 1e6 || (v > 1e-30 && v < std::pow(0.1, d - 1));
            return exponent ? -d : d;
        }
    return code >= 31 && code <= 35 ? 3 : d;
}

void mfiProtectInactiveCells(int layer) {
    // A cell without flow values stays open; only a cell that states an ibound of 0 is closed.
    // Negative values count as active.
    protectCells(layer, [](const GridCell* c) {
        const ModflowCellValues* m = flowOf(c);
        return m && m->ibound == 0;
    });
}

void mfiProtectInactiveTransportCells(int layer) {
    // The same rule taken from the transport values: a cell without them is not closed.
    protectCells(layer, [](const GridCell* c) {
        const TransportCellData* t = transportOf(c);
        return t && t->icbund == 0;
    });
}

bool mfiUpdateLayer(int code, int layer, const std::int32_t* layerTypes, LayerArrayState* state, int index) {
    int ni = 0, nj = 0, nk = 0;
    dimensions(&ni, &nj, &nk);
    // Checked first because the layer indexes the per-layer vectors further down.
    if (layer < 1 || layer > nk) return false;
    if (nk == 1) {
        tkDisableControl(kLayerArrayDialog, kPrevious);
        tkDisableControl(kLayerArrayDialog, kNext);
    } else {
        tkSetControlEnabled(kLayerArrayDialog, kPrevious, layer != 1);
        tkSetControlEnabled(kLayerArrayDialog, kNext, layer != nk);
    }

    // Filled on the first call only, for all layers at once. Later calls find them filled and so
    // keep the edits made while moving between layers.
    if (state->multipliers.empty() && state->printCodes.empty()) {
        try {
            state->multipliers.assign(static_cast<std::size_t>(nk), 1.0);
            state->printCodes.assign(static_cast<std::size_t>(nk), 0);
        } catch (const std::bad_alloc&) {
            state->multipliers = {};
            state->printCodes = {};
            gnOutOfMemory("mfiUpdateLayer");
            return false;
        }
        // A layer without a record keeps the multiplier 1 and print code 0 set above.
        for (int k = 1; k <= nk; ++k)
            if (const ArrayControl* ac = mfiLayerArrayControl(code, k, index)) {
                state->multipliers[static_cast<std::size_t>(k) - 1] = ac->cnstnt;
                state->printCodes[static_cast<std::size_t>(k) - 1] = ac->iprn;
            }
    }
    const std::size_t at = static_cast<std::size_t>(layer) - 1;

    // A resize unbinds the cells and clears their protection marks only
    // through a new binding: start every layer from a clean table.
    tkProtectSheetCells(kLayerArrayDialog, kSheet, -1, -1, 0);
    if (!mfiLayerArrayApplies(code, layer, layerTypes)) {
        tkDisableControl(kLayerArrayDialog, kSheet);
        state->tableDisabled = true;
    } else {
        tkEnableControl(kLayerArrayDialog, kSheet);
        state->tableDisabled = false;
        ArrayControl* ac = mfiLayerArrayControl(code, layer, index);
        // An existing matrix is not filled again, so edits made to a layer survive leaving it and
        // coming back. The index is passed on only for codes 31 and 36.
        if (ac && !ac->values) mfFillArrayFromCellData(ac, code, layer, code == 31 || code == 36 ? index : -1);
        int rows = 0, columns = 0;
        // The shape must match exactly, since the sheet is bound to whole columns of ni values
        // each.
        if (ac && mfArrayShape(*ac, &rows, &columns) && rows == nj && columns == ni) {
            std::vector<double*> columnsOf(static_cast<std::size_t>(nj));
            // Each entry is the start of one column's own storage, so an edit in the sheet goes
            // directly into the matrix.
            for (int j = 0; j < nj; ++j) columnsOf[static_cast<std::size_t>(j)] = ac->values[j].block();
            const int digits = mfiLayerTableDigits(code, layer, state->printCodes[at], *ac);
            tkBindSheetReals(kLayerArrayDialog, kSheet, nj, ni, 0, 0, columnsOf.data(), digits);
            // Has to follow the binding, which would otherwise link the blanked cells to the
            // matrix again.
            if (protectedByIbound(code))
                mfiProtectInactiveCells(layer);
            else if (protectedByIcbund(code))
                mfiProtectInactiveTransportCells(layer);
        } else {
            // No matrix could be made: nothing to show, nothing to commit.
            blankTable(ni, nj);
        }
    }

    const double m = std::fabs(state->multipliers[at]);
    // The field is bound to an element inside the vector, so the vector must not be resized or
    // emptied while the window is open. A multiplier of 0.0005 is shown in exponent form, as it
    // lies below 0.001.
    tkBindReal(kLayerArrayDialog, kMultiplier, &state->multipliers[at], m > 1e6 || (m > 1e-30 && m < 0.001) ? -4 : 4);
    tkSetText(kLayerArrayDialog, kFormat, mfGetPrintFormatString(state->printCodes[at], code).c_str());
    return true;
}

void mfiEnableTransferButtons(const LayerArrayState& state) {
    const bool table = !state.tableDisabled;
    // These two buttons also need a matching 2D grid; the other four need only an open table.
    for (int id : {7, 9}) tkSetControlEnabled(kLayerArrayDialog, id, state.twoDMatch && table);
    for (int id : {5, 4, 8, 6}) tkSetControlEnabled(kLayerArrayDialog, id, table);
}

void mfiStoreLayerArrayControls(int code, LayerArrayState* state, int index) {
    // Writes the waiting values of every layer, not just the one shown. With an empty state
    // nothing is written.
    for (std::size_t k = 0; k < state->multipliers.size() && k < state->printCodes.size(); ++k)
        if (ArrayControl* ac = mfiLayerArrayControl(code, static_cast<int>(k) + 1, index)) {
            ac->cnstnt = state->multipliers[k];
            ac->iprn = state->printCodes[k];
        }
    state->multipliers = {};
    state->printCodes = {};
}

void mfiDiscardLayerArrays(int code, LayerArrayState* state, int index) {
    int ni = 0, nj = 0, nk = 0;
    dimensions(&ni, &nj, &nk);
    // Frees the matrices of all layers, so the next opening builds them afresh from the cell data.
    for (int k = 1; k <= nk; ++k)
        if (ArrayControl* ac = mfiLayerArrayControl(code, k, index)) mfFreeArrayValues(ac);
    state->multipliers = {};
    state->printCodes = {};
}

bool mfLayerArrayDialog(int code, const char* title, const std::int32_t* layerTypes, int layer, int index) {
    int ni = 0, nj = 0, nk = 0;
    dimensions(&ni, &nj, &nk);
    if (!gd3DGrid.cells || ni < 1 || nj < 1 || nk < 1 || !mfIsLayerVariableCode(code)) return false;
    gnBusyCursor(1);
    bool busy = true;
    // May be called from several places; the flag makes sure the busy cursor is taken back just
    // once.
    auto busyOff = [&busy] {
        if (busy) gnBusyCursor(0);
        busy = false;
    };

    LayerArrayState state;
    tkSetWindowTitle(kLayerArrayDialog, title ? title : "", 7);
    for (int id : {5, 4, 8, 6}) tkEnableControl(kLayerArrayDialog, id);
    state.twoDMatch = twoDGridMatches();
    for (int id : {7, 9}) tkSetControlEnabled(kLayerArrayDialog, id, state.twoDMatch);
    // A starting layer outside the grid becomes layer 1 rather than an error.
    if (layer > nk || layer < 1) layer = 1;
    // The field is bound to this member, so a typed number appears here without a call.
    // lastShownLayer holds what the table really shows, and a difference between them means the
    // user changed the layer.
    state.shownLayer = layer;
    tkBindLong(kLayerArrayDialog, kLayerField, &state.shownLayer);
    tkSetLongLimits(kLayerArrayDialog, kLayerField, 1, nk);
    tkSetIconBitmap(kLayerArrayDialog, kPrevious, 98, 0, 0, 0);
    tkSetIconBitmap(kLayerArrayDialog, kNext, 99, 0, 0, 0);
    setUpTable(code, ni, nj);

    if (!mfiUpdateLayer(code, layer, layerTypes, &state, index)) {
        tkCloseWindow(kLayerArrayDialog);
        busyOff();
        return false;
    }
    state.lastShownLayer = layer;
    mfiEnableTransferButtons(state);

    // Each change of layer ends here, so that the table, the remembered layer and the transfer
    // buttons stay in step.
    auto show = [&](int k) {
        mfiUpdateLayer(code, k, layerTypes, &state, index);
        state.lastShownLayer = k;
        mfiEnableTransferButtons(state);
    };
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kLayerArrayDialog;
        const int event = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (event == EV_DIALOG_REDRAW) {
            // The busy cursor lasts until the dialog first asks to be drawn.
            busyOff();
            continue;
        }
        // Settled before the event itself is handled, so a button works from the layer just typed.
        // With layer 2 shown, typing 4 and pressing the next button shows 4 and then 5.
        if (event > 0 && state.shownLayer != state.lastShownLayer) {
            // A number outside 1 .. nk falls back to the layer in the table.
            if (state.shownLayer < 1 || state.shownLayer > nk) state.shownLayer = state.lastShownLayer;
            show(state.shownLayer);
        }
        if (event == EV_ENTER) {
            // The window closes before the vectors are emptied, because its multiplier field is
            // bound into them.
            tkCloseWindow(kLayerArrayDialog);
            busyOff();
            mfiLayerValuesToCellData(code, index);
            mfiStoreLayerArrayControls(code, &state, index);
            return true;
        }
        if (event == EV_CANCEL || event == EV_CLOSE) {
            // Closed first here too, since both the matrices behind the table and the multiplier
            // behind its field are about to go.
            tkCloseWindow(kLayerArrayDialog);
            busyOff();
            mfiDiscardLayerArrays(code, &state, index);
            return false;
        }
        switch (event) {
            case kPrevious:
                if (state.shownLayer != 1) --state.shownLayer;
                // The member was changed in code, so the field has to be told the new number.
                tkSetLong(kLayerArrayDialog, kLayerField, state.shownLayer);
                show(state.shownLayer);
                break;
            case kNext:
                if (state.shownLayer < nk) ++state.shownLayer;
                tkSetLong(kLayerArrayDialog, kLayerField, state.shownLayer);
                show(state.shownLayer);
                break;
            case kFormat: {
                // A reference into the waiting values: the chosen code reaches the array's record
                // only on OK.
                std::int32_t& printCode = state.printCodes[static_cast<std::size_t>(state.shownLayer) - 1];
                printCode = code == 10 ? mfIntegerOutputFormatDialog(printCode) : mfRealOutputFormatDialog(printCode, 1);
                // Shown again because the print code decides the digits of the table and the
                // format text.
                show(state.shownLayer);
                break;
            }
            case 4:
            case 5:
            case 6:
            case 7:
            case 8:
            case 9: mfiRunLayerTransfer(event, code, layerTypes, &state, index); break;
            default: break;
        }
    }
}
