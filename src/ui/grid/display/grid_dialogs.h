// The display option dialogs of the 2D and 3D grids.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Cancelled is set after Cancel.
void gd2DGridDisplayOptionsDialog(BYTE* cancelled);
void gd3DGridDisplayOptionsDialog(BYTE* cancelled);
// True when something changed that Cancel of the calling dialog cannot
// take back.
bool gd2DGridContourOptionsDialog();
bool gdGridLayerOptionsDialog();
void gdiPickSwatchColor(int window, int control, int sx, int sy, std::int32_t* color);
void gdiDraw2DGridDisplayOptionSamples();
void gdiDraw3DGridDisplayOptionSamples();
// Fills the Display menu's Display Opts... of the 2D (4) and 3D (7) grid
// modules.
void gdConnectGridDisplayDialogs();
