// The flow values held on the selected 3D grid cells (dialog 145): IBOUND,
// the starting head and the eight block-centred-flow values, with only the
// fields that the cells' layer types use enabled.
#pragma once

#include "platform/types.h"

// Runs the dialog on the selected cells. cancelled becomes 0 after OK and 1
// after Cancel; with no cell selected it is left as it was.
void mfCellAttributesDialog(BYTE* cancelled);

// Enables the fields of dialog 145 by the layer types present among the
// selected cells (confined, unconfined and the two convertible types) and
// whether any of them lies above the bottom layer. IBOUND and the starting
// head are always enabled.
void mfiEnableCellAttributeFields(const BYTE layerTypes[4], BYTE notBottom);

// The digits a real field of the dialog is shown with: exponent form with
// four decimals (-4) for |v| > 1e6 or 1e-30 < |v| < 0.001, else fixed (4).
int mfiCellAttributeDigits(double value);
