// The recharge (dialog 121) and evapotranspiration (dialog 125) package
// dialogs: the package option, the cell-by-cell output and, per stress
// period, the package's areal arrays edited on working copies (see
// sp_array_page.h). New, Import and Export act on the package at once; OK
// stores the working copies into the stress periods, Cancel drops them.
#pragma once

#include <cstdint>
#include <vector>

#include "data/models/modflow/modflow_values.h"

// What each dialog keeps while the program runs: the option index (option
// - 1), the period shown and the view (which array the page shows).
struct AreaPackageDialogMemory {
    std::int32_t optionIndex = 0;
    std::int32_t period = 1;
    std::int32_t view = 0;
};
extern AreaPackageDialogMemory mfRechargeDialogMemory;
extern AreaPackageDialogMemory mfETDialogMemory;

// The working state of one opening: per view the copy of its array and its
// use-previous flags (recharge: 0 flux, 1 layer; ET: 0 surface, 1
// extinction depth, 2 maximum rate, 3 layer), the sheet-edited flag and
// the view the page shows.
struct AreaPackageWork {
    std::vector<ArrayControl> arrays[4];
    std::vector<BYTE> flags[4];
    bool sheetEdited = false;
    int shownView = 0;
};

void mfRechargePackageDialog();
void mfETPackageDialog();

// Set-up of an opening (or after New and Import): bindings, the sheet's
// layout, the working copies carried forward, the first page. False, with
// nothing left allocated, when a copy could not be made whole.
bool mfiSetUpRechargePackageDialog(AreaPackageWork* work);
bool mfiSetUpETPackageDialog(AreaPackageWork* work);
// Frees every copy and flag vector (the page benches set up and tear down
// the dialog's working state without showing it).
void mfiFreeETDialog(AreaPackageWork* work);
// The working state into the first N stress periods: use-previous bytes,
// print codes, multipliers and every value; the records' other fields stay.
void mfiStoreETArrays(const AreaPackageWork& work);
