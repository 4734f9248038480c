// The layer array dialog: one layered model array of the 3D grid edited a
// layer at a time in a table, with a multiplier and a print format per
// layer. The array is chosen by its variable code (10 IBOUND, 11 starting
// heads, 12-19 the flow package's arrays, 30-36 the transport arrays, 50-54
// the particle tracker's; see cell_data.h). The dialog edits a working
// copy: the layers' value matrices in their array records and the
// per-layer multipliers and print codes below; OK writes them into the
// cells and records, Cancel throws them away.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ArrayControl;

// The working state of one open dialog.
struct LayerArrayState {
    // Per layer (nk entries), taken from the layer records when the first
    // layer is shown; empty before.
    std::vector<double> multipliers;
    std::vector<std::int32_t> printCodes;
    std::int32_t shownLayer = 1;  // bound to the layer field
    int lastShownLayer = 0;       // the layer the table shows
    bool tableDisabled = false;   // the array does not apply to the shown layer
    bool twoDMatch = false;       // the 2D grid matches the 3D grid's rows, columns and type
    // The transfers' constant, kept between presses, and their name buffer.
    double constantValue = 1.0;
    std::string dataSetName;
};

// Edits the array of `code` with the caption `title`. layerTypes holds the
// caller's working LAYCON per layer (the flow package dialog) or is null;
// `layer` is the first layer shown (1 when past the bottom); `index` is
// the species position for code 31, the reaction parameter id for code
// 36, else -1. True after OK, false after Cancel or when it did not start.
bool mfLayerArrayDialog(int code, const char* title, const std::int32_t* layerTypes, int layer, int index);

// The decimals a table or field shows for values of a print code.
int mfGetPrintCodeDigits(int printCode);

// Shows layer `layer` of the array in the open dialog: arrows, working
// arrays (made on the first call), the table or its disabling, the
// multiplier field and the format caption. False only when the working
// arrays could not be made.
bool mfiUpdateLayer(int code, int layer, const std::int32_t* layerTypes, LayerArrayState* state, int index);
// Whether the array of `code` applies to the layer (the layer types of the
// flow package, the bottom layer for leakance, ...).
bool mfiLayerArrayApplies(int code, int layer, const std::int32_t* layerTypes);
// The table decimals of a layer: 0 for the integer arrays, else those of
// the print code, negative (exponent form) when the first active cell's
// value asks for it.
int mfiLayerTableDigits(int code, int layer, int printCode, const ArrayControl& ac);
// Blanks and protects the table cells over cells inactive by their
// committed IBOUND (ICBUND for the transport variant).
void mfiProtectInactiveCells(int layer);
void mfiProtectInactiveTransportCells(int layer);
// OK: every layer record takes its multiplier and print code; the working
// arrays are released.
void mfiStoreLayerArrayControls(int code, LayerArrayState* state, int index);
// Cancel: every layer matrix of the array is freed with the working arrays.
void mfiDiscardLayerArrays(int code, LayerArrayState* state, int index);
// Enables the transfer buttons for the shown layer.
void mfiEnableTransferButtons(const LayerArrayState& state);
