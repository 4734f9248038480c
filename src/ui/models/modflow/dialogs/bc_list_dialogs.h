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
