// The per-stress-period areal arrays of the recharge, evapotranspiration
// and transport areal-source dialogs. Each dialog edits a working copy: one
// ArrayControl per stress period that the flow model runs (entry p - 1 for
// period p, a value matrix of nj rows by ni columns, cell (i, j) at
// [j-1][i-1]) and one use-previous byte per period. The operations here
// fill, save and carry those copies forward and show one period on the
// dialog page (controls 19-38 of the dialog).
//
// A copy made by mfiMakeArrayCopy does not copy what it would only carry
// forward: a period that uses the previous one's array shares that period's
// matrix (the same handle) until it is written. Whoever writes an entry's
// values directly makes it its own first (mfiOwnArrayEntry); the operations
// here that take the whole copy do so themselves, and a shared matrix is
// freed once.
//
// Array kinds (SourceSinkArrayKind): 0 ET surface, 1 extinction depth, 2
// maximum ET rate, 3 ET layer, 4 recharge flux, 5 recharge layer. Kinds 3
// and 5 hold layer numbers and take no data set transfers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/types.h"

struct ArrayControl;
struct DataSet;
struct DataSetTimeStep;
struct StressPeriod;

// The page's control ids.
constexpr int kSpPeriodField = 19;
constexpr int kSpPrevious = 20;
constexpr int kSpNext = 21;
constexpr int kSpUsePrevious = 22;
constexpr int kSpConstant = 27;
constexpr int kSpDataSetToArray = 28;
constexpr int kSpArrayToDataSet = 29;
constexpr int kSpSheet = 30;
constexpr int kSpMultiplier = 35;
constexpr int kSpFormat = 36;
constexpr int kSpTime = 38;

// True for the layer-indicator kinds (3, 5).
bool mfIsLayerIndicatorKind(int kind);

// Every one of the ni x nj values becomes v; multiplier and print code stay.
// The single-entry writers here write the matrix they are given: an entry
// of a copy is made its own first (mfiOwnArrayEntry).
void mfSetArrayValuesToConstant(ArrayControl* array, double value);
// One step of a 2D grid data set into the array (2D cell (i, j) into
// [j-1][i-1]) with the multiplier 1.0. False, with the array untouched,
// when the step's values cannot be read (the reader has said why) or the
// array has no matrix of the grid's size.
bool mf2DGridDataSetToArrayValues(ArrayControl* array, DataSet* dataSet, DataSetTimeStep* step);
// A new steady data set of the 2D grid named `name` holding the values
// times the multiplier; it becomes the list's active one.
void mfArrayValuesTo2DGridDataSet(ArrayControl* array, const char* name);
// Periods whose flag is set take the values (only) of the period before,
// in increasing order, so a run of flagged periods holds the values of the
// last unflagged one before it. A flagged period whose matrix others still
// hold takes the previous period's matrix instead of writing into it.
void mfCopyForwardArrayValues(std::vector<ArrayControl>& arrays, const std::vector<BYTE>& flags);
// Every period that starts on a step (within 1e-5) or between two steps of
// a transient 2D grid data set takes its values at its start time, with
// the multiplier 1.0 and its flag cleared; the others keep what they have.
// True when it stopped after a warning, false when it ran to the end.
bool mfInterpolateDataSetToSPArrays(std::vector<ArrayControl>& arrays, DataSet* dataSet, std::vector<BYTE>& flags);

// Shows period *period (1-based; bound to the period field) of the copy on
// dialog `dialog`: navigation, time, multiplier, format caption, button
// states, the sheet with its decimals and the shading by the package
// option (0 top layer, 1 and 2 any layer; any other value shades nothing).
// An editable period is made its own before the sheet is bound to it.
void mfiShowArrayValues(std::vector<ArrayControl>& arrays, std::int32_t* period, int dialog, int kind, int option,
                        BYTE usePrevious);
// The sheet's decimals for a period's array: 0 for the layer kinds, else
// those of the print code, negative (exponent form) when the first active
// cell of layer 1 asks for it.
int mfiArrayPageDigits(const ArrayControl& array, int kind);
// The multiplier field's decimals: 3, or -3 for exponent form.
int mfiMultiplierDigits(double multiplier);

// True when the 2D grid has the 3D grid's rows and columns; otherwise the
// Stop message that says so (transfers pair the two cell by cell).
bool mfiCheck2DGridMatches();
// The 2D grid's rows and columns are the 3D grid's (no message).
bool mfi2DGridMatches3DGrid();

// The period's use-previous byte of an array kind; null for another kind.
BYTE* mfiArrayUsePrevious(StressPeriod* period, int kind);
// A working entry back into its stored record: print code, multiplier and
// every value (the record's other fields stay; a matrix of another shape
// takes no values).
void mfiStoreArrayEntry(const ArrayControl& from, ArrayControl* to);
// The page's sheet: nj columns titled 1..nj (80 wide), ni rows titled
// 1..ni (25 high), the row-title column 40 wide.
void mfiLayOutArraySheet(int dialog, int sheet);
// Binds the sheet to the array with the decimals and shades it: every cell
// protected while `usePrevious` is set; columns for which `active` is false
// protected, unbound and blank.
void mfiBindArraySheet(int dialog, int sheet, ArrayControl& array, int digits, bool usePrevious,
                       bool (*active)(int i, int j, int option), int option);

// A working copy of one kind with its flags (period 1's cleared) carried
// forward: unflagged periods copy their stored values, flagged ones share
// the matrix of the period before. False, with both left empty, when a
// period's record holds no whole array or memory ran out (reported).
bool mfiMakeArrayCopy(int kind, std::vector<ArrayControl>* arrays, std::vector<BYTE>* flags, const char* name);
// Gives entry p a matrix of its own, holding the values it shows, when
// another entry holds the same one. False when p is outside the copy or
// memory ran out (reported); the entry then stays as it was.
bool mfiOwnArrayEntry(std::vector<ArrayControl>& arrays, std::size_t p);
// Frees every matrix of a copy (a shared one once) and empties it.
void mfiFreeArrayCopy(std::vector<ArrayControl>* arrays);
