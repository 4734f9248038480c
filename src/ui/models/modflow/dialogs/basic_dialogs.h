// The set-up of a flow simulation on the 3D grid: the basic package dialog
// (new, import, export, headings, time unit, options, no-flow head) and
// the dialogs it opens for the packages in use, their unit numbers and
// their slots in the IUNIT array.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Dialog 111. cancelled: 0 after OK; after Cancel 1, or 0 when an import
// replaced the 3D grid (the caller frames and redraws all the same).
void mfBasicPackageDialog(BYTE* cancelled);
// Dialog 113 on an IUNIT array. True after OK, and after Cancel when the
// IUNIT set-up was confirmed meanwhile; cancelled 0 after OK, 1 after
// Cancel.
bool mfPackagesDialog(std::int32_t iunit[25], BYTE* cancelled);
// Dialog 147 on the program's IUNIT slots. True after OK.
bool mfIUNITSetUpDialog();

// The position of a value among the data sets' inactive values: values
// within 0.0001 count as the same, the last match wins; -1 when absent.
int mfiFindInactiveValue(double value);
