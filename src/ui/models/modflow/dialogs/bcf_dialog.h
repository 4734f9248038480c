// The block-centred flow package dialog: the steady-state switch, the
// budget output, the wetting parameters and, layer by layer, the layer
// type, anisotropy and averaging (edited in a working copy committed on
// OK) and the eight layer arrays (through the layer array dialog, which
// commits its own edits).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

struct BCFDialogWorkingCopy {
    std::vector<std::int32_t> laycon;
    std::vector<double> trpy;
    std::vector<std::int32_t> layavg;  // only with the third form
    double hdry = 0.0;
    int lastLayer = 1;
    bool closeShown = false;
};

// The layer shown first, kept for the whole run of the program.
extern std::int32_t mfBCFCurrentLayer;

// The form of the flow package told by the basic package's IUNIT slots: 1
// when its slot holds a unit (tested first), else 2 or 3 by theirs, 0 when
// none does or there is no basic package.
int mfiBCFVersion();

// cancelled: 1 on entry and after Cancel, 0 after OK. Does not open
// without the basic package or a 3D grid with cells in every direction.
void mfBCFPackageDialog(BYTE* cancelled);
// Copies the record's layer settings into the working copy and binds and
// enables every control for it (also after New and Import).
void mfiSetUpBCFDialog(BCFDialogWorkingCopy* work, int nk);
// The arrows, the layer type buttons and the array buttons for a layer of
// type lt.
void mfiUpdateBCFLayerControls(int layer, int lt, int nk);
