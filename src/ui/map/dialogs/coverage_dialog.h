// Feature Objects > Coverages...: the Coverages dialog (window 54).
#pragma once

// Creates, deletes, copies, renames, shows and hides coverages, sets their
// type, elevation and layers and the current coverage; true after OK.
// Cancel, or memory running out while rows are made, leaves every coverage
// as it was.
bool feDialogCoverage();
