// The boundary-condition cell lists of one stress period: copying a
// period's list for a new period and releasing it.
#pragma once

#include "data/models/modflow/modflow_values.h"

// A new list with copies of the period's records in the same order (stream
// segments with their own tributary and reach arrays); empty for a null
// period or an absent package, and after the out-of-memory report naming
// the function.
RiverCell* mfiCopyRiverCells(const StressPeriod* period);
WellCell* mfiCopyWellCells(const StressPeriod* period);
DrainCell* mfiCopyDrainCells(const StressPeriod* period);
GeneralHeadCell* mfiCopyGeneralHeadCells(const StressPeriod* period);
SpecHeadCell* mfiCopySpecHeadCells(const StressPeriod* period);
StreamSegment* mfiCopyStreamCells(const StressPeriod* period);

// Release a period's cell list of one kind and leave it empty.
void mfiFreeRiverCells(StressPeriod* period);
void mfiFreeWellCells(StressPeriod* period);
void mfiFreeDrainCells(StressPeriod* period);
void mfiFreeGeneralHeadCells(StressPeriod* period);
void mfiFreeSpecHeadCells(StressPeriod* period);
void mfiFreeStreamSegments(StressPeriod* period);
