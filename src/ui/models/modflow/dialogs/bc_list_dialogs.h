// The package dialogs of the five boundary conditions kept as cell lists
// per stress period (river, well, drain, general head, time-variant
// specified head): one design, told apart by a member table. Each shows
// the package's entries one stress period at a time, carries values into
// the periods that use their predecessor's, starts the package afresh,
// reads and writes its file, and (all but the specified head) sets how the
// flow model handles its cell-by-cell flow.
#pragma once

// The dialogs; a package without its record beeps and opens nothing.
void mfRiverPackageDialog();
void mfWellPackageDialog();
void mfDrainPackageDialog();
void mfGeneralHeadPackageDialog();
void mfSpecHeadPackageDialog();
// The name the menu uses for the specified-head dialog.
void mfCHDPackageDialog();

// Set-up of the open dialog: working copy, table and period controls.
// False when the working copy could not be allocated.
bool mfiInitializeRiverDialog();
bool mfiInitializeWellDialog();
bool mfiInitializeDrainDialog();
bool mfiInitializeGeneralHeadDialog();
bool mfiInitializeSpecHeadDialog();

// Binds and shows period `period` (from 1) of the n entries.
bool mfiShowRiverValues(int n, int period);
bool mfiShowWellValues(int n, int period);
bool mfiShowDrainValues(int n, int period);
bool mfiShowGeneralHeadValues(int n, int period);
bool mfiShowSpecHeadValues(int n, int period);

// Unbinds the table and frees the working copy.
void mfiFreeRiverDialog();
void mfiFreeWellDialog();
void mfiFreeDrainDialog();
void mfiFreeGeneralHeadDialog();
void mfiFreeSpecHeadDialog();

// Removes the binding of the use-previous box and of every table cell.
void mfiUnbindRiverSheet();
void mfiUnbindWellSheet();
void mfiUnbindDrainSheet();
void mfiUnbindGeneralHeadSheet();
void mfiUnbindSpecHeadSheet();
