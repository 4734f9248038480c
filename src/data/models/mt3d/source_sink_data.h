// The transport sources and sinks of the stress periods: the point
// source/sink records that every period holds for the same (cell, type)
// pairs in the same order, and the per-species recharge and
// evapotranspiration concentration arrays. The hooks the stress-period code
// calls (copy, free) are declared in mt3d_data.h.
#pragma once

#include <vector>

#include "data/models/mt3d/mt3d_data.h"

// Point source/sink types.
constexpr int kPointConstantHead = 0;
constexpr int kPointWell = 1;
constexpr int kPointRiver = 2;  // a stream cell under the package's stream flag
constexpr int kPointGeneralHead = 3;
// A cell the transport program holds at the point's concentration for the
// period (ITYPE -1): no flow model record makes it, only the file or the
// table.
constexpr int kPointConstantConcentration = 4;

// The target gets a copy of the source's point records and areal arrays.
void mtCopySPSourceSink(const StressPeriod* source, StressPeriod* target);
void mtFreeAllPointSourceSinkCells();
// Frees every period's recharge and ET concentration arrays.
void mtiFreeArealSourceSink();

// Appends a record for the cell and type, with zero concentrations, to
// every period. Every period's record is made before any is linked, so a
// failure (reported as "mtiAddPointSourceSinkCell") changes nothing.
bool mtiAddPointSourceSinkCell(GridCell* cell, int type);
// Sets the concentrations of the (cell, type) record of cell (i, j, k),
// adding the record to every period when it has none. With a period, the
// first `count` values of values[0]; with none, period n (from 0) takes
// values[s][n] for species s. The periods' point use-previous flags follow.
// False, with nothing changed, for a cell outside the grid or a failure.
bool mtSetPointSourceSinkCell(StressPeriod* period, int i, int j, int k, int count, const double* const* values,
                              int type);
// Removes the (cell, type) record from every period.
void mtDeletePointSourceSinkCell(const GridCell* cell, int type);
// The period's flag: true when every pair of its records and its
// predecessor's (in list order) agrees in type and concentrations.
void mtiUpdatePointUsePrevious(const StressPeriod* previous, StressPeriod* period);
// Sets the use-previous flag of one period (flags[0]) or of every period
// (flags[n] for period n); a true flag copies the predecessor's records.
void mtSetPointUsePrevious(StressPeriod* period, const BYTE* flags);
// Every edit of the point lists made outside this module calls this.
void mtiInvalidatePointIndex();

// One array control per period holding a copy of the period's recharge
// (kind 0) or ET (kind 1) control of a species and of its values. False
// after the report "mtGetSourceSinkArrayCopy".
bool mtGetSourceSinkArrayCopy(int kind, std::vector<ArrayControl>* result, int species);
// The value at a column and row (from 0) of each period's recharge (kind 0)
// or ET (kind 1) array of a species, one per period in `result` (0.0 where
// a period has no such value).
void mtGetArealCellValues(double* result, int kind, int column, int row, int species);
// Gives every period max(1, mobile species) new recharge and ET arrays of
// zeros at the transport defaults. A previous count of 0 or -1 means the
// count the last call made.
void mtResetArealSourceSinkArrays(int previousCount);
// The count the last mtResetArealSourceSinkArrays made.
int mtiArealArrayCount();
// After the mobile-species count changed: every point source/sink record,
// which holds `held` concentrations (the array count before the change),
// gets one per mobile species now (at least one), keeping the values of
// the leading species and zeros for new ones. All records change or none:
// without memory the report names "mtResizePointSourceSinkCells", every
// point record is dropped (none is left shorter than its readers expect)
// and false is returned.
bool mtResizePointSourceSinkCells(int held);
