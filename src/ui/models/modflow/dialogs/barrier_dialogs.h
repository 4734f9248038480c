// The horizontal flow barrier dialogs: the package dialog with every
// barrier in one table (New, Import, Export), and the cell dialog that
// switches the barrier between the two selected cells on or off.
#pragma once

#include <cstdint>
#include <vector>

struct GridCell;
struct FlowBarrier;

// The package dialog's table, one row per barrier: layer 1 first, then list
// order within a layer.
struct BarrierWork {
    std::vector<std::int32_t> k, i1, j1, i2, j2;
    std::vector<double> hc;
};
extern BarrierWork mfBarrierWork;

void mfBarrierPackageDialog();
// The menu's name for the package dialog.
void mfHFBPackageDialog();
// Fills the table from the stored barriers; false after the out-of-memory
// report.
bool mfInitializeBarrierDialog();
// Checks every row of the table and only then replaces the stored barriers
// with it; a rejected row is told (its offending cell made current) and
// leaves the package as it was. True when the table was stored.
bool mfiApplyBarrierTable();
void mfiUnbindBarrierSheet();
void mfiFreeBarrierDialog();

// The barrier between the first two selected cells; a selection that is
// not two side neighbours of one layer beeps and opens nothing.
void mfCellBarrierDialog();
// The menu's name for the cell dialog.
void mfBarrierDialog();
