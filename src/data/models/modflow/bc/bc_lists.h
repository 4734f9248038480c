// The boundary-condition cell lists of the stress periods: adding a cell
// to every period at once, setting and reading a cell's values, the
// use-previous bytes, the stream segments and the horizontal flow
// barriers.
//
// Package codes: 0 river, 1 drain, 2 general head, 3 well, 4 stream,
// 5 specified head, 8 every package (use-previous update only). Every
// period holds the same records in the same order; a cell's records are
// told apart by their position among the cell's records of the list.
#pragma once

#include <cstdint>
#include <vector>

#include "data/models/modflow/modflow_values.h"
#include "platform/types.h"

struct GridCell;

// A new record on the cell in every period: at the head of each list, the
// specified head at the tail, a stream segment with one reach on the cell
// before the first segment whose number is not smaller than `seg`. False
// after the out-of-memory report naming the operation; a period that
// already received the record keeps it.
bool mfiAddRiverCell(GridCell* cell);
bool mfiAddWellCell(GridCell* cell);
bool mfiAddDrainCell(GridCell* cell);
bool mfiAddGeneralHeadCell(GridCell* cell);
bool mfiAddSpecHeadCell(GridCell* cell);
bool mfiAddStreamCell(GridCell* cell, int seg);

// Value arguments: for one period a pointer to the value, for a null
// period (every period in list order) an array of one value per period; a
// null pointer leaves the value as it is. The values by code: river stage,
// cond, rbot; drain elevation, cond; general head bhead, cond; well q;
// specified head shead, ehead.

// The package readers' setter: the record of cell (i, j, k) whose position
// among the cell's records equals counts[id - 1] (the caller zeroes the
// counts before each period), added to every period when missing; the
// count goes up and `ifaceCode` is stored. A new record goes to the end of
// every list, so the lists keep the order of the file's lines. Specified heads take the cell's
// first record (or a new last one) and no count. The period's use-previous
// byte is recomputed. False when adding failed or the cell is not in the
// grid.
bool mfSetNextCellBC(StressPeriod* period, int i, int j, int k, int code, const double* firstValue,
                     const double* secondValue, const double* thirdValue, int* counts, int ifaceCode);
// The dialogs' setter: the n-th record (from 1) of the cell, records added
// to every period while the cell has fewer. False when adding failed.
bool mfSetCellBCValues(StressPeriod* period, GridCell* cell, int code, const double* firstValue,
                       const double* secondValue, const double* thirdValue, int n);
// Sets the record at `index` (from 0) among the cell's records where it
// exists; adds nothing. True when some period had it.
bool mfSetExistingCellBCValues(StressPeriod* period, GridCell* cell, int code, const double* firstValue,
                               const double* secondValue, const double* thirdValue, int index);
// Sets every record of the cell.
void mfSetAllCellBCValues(StressPeriod* period, GridCell* cell, int code, const double* firstValue,
                          const double* secondValue, const double* thirdValue);
// Removes and releases every record of the cell (null period: every
// period); the use-previous bytes stay as they are.
void mfRemoveCellBCs(StressPeriod* period, GridCell* cell, int code);
// "Use previous": the period's use-previous byte of the package becomes
// flags[0] and, when set, the predecessor's values (with the face codes)
// are copied pairwise onto the period's records. A null period treats
// every period with a predecessor so, flags holding one byte per period,
// and copies the values only.
void mfCopyBCValuesFromPreviousSP(StressPeriod* period, int code, const BYTE* flags);
// The period's use-previous byte of package `code` (every package for 8):
// 0 without a previous period, else 1 exactly when both lists hold equal
// values pairwise (cells and face codes are not compared). Returns period.
StressPeriod* mfiUpdateUsePreviousFlags(StressPeriod* previous, StressPeriod* period, int code);

// One period's values of a cell: per package the records' values, record
// after record (river three values a record, drain, general head and
// specified head two, well one), and the record count.
struct CellBCValues {
    int riverCount = 0, drainCount = 0, ghbCount = 0, wellCount = 0;
    std::vector<double> river, drain, ghb, well;
};
// A null period gives zero counts and no values.
void mfGetCellBCValues(const StressPeriod* period, const GridCell* cell, CellBCValues* values);
// The same for every period that the flow model runs (the list's length
// when that is 1 and the list is longer), only for the packages whose IUNIT
// entry is not 0; each count is the smallest over the periods.
struct CellBCValuesAllSP {
    int riverCount = 0, drainCount = 0, ghbCount = 0, wellCount = 0, chdCount = 0;
    std::vector<std::vector<double>> river, drain, ghb, well, chd;  // one per period
};
void mfGetCellBCValuesAllSP(const GridCell* cell, CellBCValuesAllSP* values);

// ---- Stream segments ----------------------------------------------------------------------

// Reach `reach` (from 1) of segment `seg`, the segment added to every
// period when missing and its reaches grown to `reach`: the cell, the four
// values and the face code; width, slope and roughness 0. The segment gets
// `flow`.
bool mfSetStreamReach(StressPeriod* period, int i, int j, int k, double flow, double stage, double cond,
                      double sbot, double stop, int seg, int reach, int ifaceCode);
bool mfSetStreamReachGeometry(StressPeriod* period, double width, double slope, double rough, int seg, int reach);
// Segment number index + 1 gets a copy of the ntrib tributary numbers.
bool mfSetStreamTributaries(StressPeriod* period, const std::int32_t* itrib, int ntrib, int index);
bool mfSetStreamDiversion(StressPeriod* period, int iupseg, int index);

// ---- Flow barriers ------------------------------------------------------------------------

// A barrier at the end of cell1's layer list; the layer's count and the
// package's nhfb go up. Null (after "mfAddNewBarrier" out of memory, or
// without a barrier package or layer node) with nothing changed.
FlowBarrier* mfAddNewBarrier(GridCell* cell1, GridCell* cell2, double hydchr);
// A barrier between (i1, j1, k) and (i2, j2, k) with hydchr (0 when null),
// appended at the real end of the layer's list whatever `count` says; no
// count changes (the caller keeps them). Null when a cell lies outside the
// grid, or after the out-of-memory report "mfAddBarrier".
FlowBarrier* mfAddBarrier(BarrierLayer* layer, int k, int* i1, int* j1, int* i2, int* j2, const double* hydchr,
                          int count);
// Unlinks the barrier from its layer's list, lowers the counts and
// releases it; nothing for a barrier that is in no list.
void mfDeleteBarrier(FlowBarrier* barrier);
