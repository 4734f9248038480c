// The working copy that an open boundary-condition package dialog edits
// in place of the stored cell lists, and the three operations that hand it
// back: rebuilding every stress period's list from it, carrying values
// forward into the periods that use their predecessor's, and warning about
// entries placed in inactive or constant-head cells.
//
// Boundary-condition kinds: 0 river, 1 drain, 2 general head, 3 well,
// 4 stream, 5 specified head. Only one package dialog is open at a time,
// so the working copy is module state.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

// Entry e, period p (both from 0) of a per-entry table is [e][p].
using BCEntryReals = std::vector<std::vector<double>>;
using BCEntryLongs = std::vector<std::vector<std::int32_t>>;
using BCEntryBytes = std::vector<std::vector<BYTE>>;

struct BCWorkArrays {
    int n = 0;  // entries: the records of each period's list
    int p = 0;  // stress periods in the list
    // Grid row (i), column (j) and layer (k) of each entry, the same in
    // every period.
    std::vector<std::int32_t> rows, columns, layers;
    // Up to three value columns, by the package's record order (river
    // stage, conductance, bottom; drain elevation, conductance; general
    // head head, conductance; well rate; specified head start, end).
    BCEntryReals values[3];
    BCEntryLongs iface;  // never shown; travels with the values
    // The well's six face bytes and six face fractions, carried unchanged.
    BCEntryBytes wellFlags[6];
    BCEntryReals wellValues[6];
    std::vector<BYTE> usePrevious;  // one per period
};

extern BCWorkArrays mfBCWork;

// The stream dialog's working tables: R reaches and S segments (from the
// first stress period, T the largest tributary count), each entry per
// period. Reach rows follow the segments in list order and, within one,
// its reaches in order.
struct StreamWorkArrays {
    int s = 0;  // segments
    int r = 0;  // reaches over all segments
    int t = 0;  // tributary columns
    int p = 0;  // stress periods in the tables; 0: no working copy
    std::vector<std::int32_t> rows, columns, layers;  // one per reach
    BCEntryLongs reachSeg, reachNumber;
    BCEntryReals stage, cond, sbot, stop, width, slope, rough;
    BCEntryLongs iface;
    // Per segment and period.
    BCEntryLongs seg, ntrib, iupseg, nreach;
    BCEntryReals flow;
    std::vector<BCEntryLongs> trib;  // [t][segment][period], 0 past the segment's count
    std::vector<BYTE> usePrevious;
};

extern StreamWorkArrays mfStreamWork;

// Fills mfBCWork from the stored lists of kind `kind` (not the stream):
// positions from the first period, each period's values from its own
// records or, where it uses the previous period's values, from the
// previous period's working values. False after the out-of-memory report
// naming `caller`; the working copy is then empty.
bool mfiLoadBCWork(int kind, const char* caller);
void mfiFreeBCWork();

// Rebuilds every period's stored list of kind `kind` from the working
// copy (positions as edited). Every new list is built before any old one
// goes, so that a failed allocation ("mfiReplaceBCValues" out of memory)
// leaves every stored list as it was. 1 on success, 0 after the failure.
int mfiReplaceBCValues(int kind);

// For periods 1 .. periodCount - 1 (from 0) in order, where the working
// use-previous flag is set, copies every entry's values of the period
// before: variant 1 the rate with the well's face bytes and fractions,
// 2 two value columns, 3 three. `iface`, `wellFlags` and `wellValues` may be
// null (the specified head carries no face codes).
void mfiCopyForwardBCValues(int periodCount, int n, int variant, BCEntryReals* a, BCEntryReals* b, BCEntryReals* c,
                            BCEntryLongs* iface, BCEntryBytes* wellFlags, BCEntryReals* wellValues);

// Warns about the open dialog's entries that lie in constant-head (any
// negative IBOUND) or inactive cells: the first three warnings are shown,
// the third with a note that no more follow.
void mfiCheckBCCells(int kind);

// Records the next rebuild may still allocate before it runs out of memory;
// negative is no limit. A test sets it to see a rebuild fail part way.
extern long mfiBCAllocationLimit;
