// The stress-period list shared by the flow and transport models: making,
// inserting, updating and deleting periods, copying a period's boundary
// conditions, the time-step arithmetic and the time texts.
//
// Step lengths grow geometrically: the first step of a period lasts
// perlen / (1 + tsmult + ... + tsmult^(nstp-1)) and step s lasts
// tsmult^(s-1) times that. Every time below is computed through the same
// sums, so converting a time to (period, step, fraction) and back gives the
// time again.
#pragma once

#include <string>
#include <vector>

#include "data/models/modflow/modflow_values.h"

// A new period, not linked, with the creation values and, for each package
// that exists (recharge, evapotranspiration, transport source/sink), its
// areal matrices over the 3D grid's rows and columns. Null after the
// out-of-memory report ("mfNewSP"), with nothing left allocated.
StressPeriod* mfNewSP();
// Mode 3 makes a period after `neighbour` (at the head for none) as a copy
// of its boundary conditions; mode 2 updates `neighbour` from the flow
// model's side, mode 1 from the transport model's side. Returns the
// period, or null when it could not be made or its steps could not be
// allocated (after the out-of-memory report "mfInsertSP"; a period being
// updated keeps its old steps and count, a new one is released).
StressPeriod* mfInsertSP(StressPeriod* neighbour, double perlen, int nstp, double tsmult, double dt0, int mxstrn,
                         int mode);
// Unlinks the period and releases it with everything it owns.
void mfDeleteSP(StressPeriod* period);
// Deletes every period: always with code 3; code 2 keeps the list (false)
// while transport data exist, code 1 while the flow model exists.
bool mfDeleteAllSP(int code);

// The output control a new step gets: incode 0 for the first step of a
// period, -1 later; heads and budget printed; per-layer flags set.
void mfiSetStepDefaults(TimeStepOutput* step, bool first, int nlay);

// The target's six cell lists become copies of the source's (its own
// use-previous bytes stay), and the source's recharge and ET arrays with
// their use-previous bytes are copied into it.
void mfCopySPBoundaryConditions(const StressPeriod* source, StressPeriod* target);
// Copy the use-previous bytes and the value matrices of the recharge (ET)
// arrays; nothing for a null source or an absent package. A missing or
// differently shaped matrix gives the Stop message "Error in
// mfiCopyRecharge" ("Error in mfiCopyET") and copies no values.
void mfiCopyRecharge(const StressPeriod* source, StressPeriod* target);
void mfiCopyET(const StressPeriod* source, StressPeriod* target);

// The number of periods in the list.
int mfCountSP();
// The number of periods the flow model runs: the list's length, steady
// flow or not (a steady model solves each period's stresses in turn).
int mfGetNumSP();
// nstp of period p (1-based); 0 when there is no such period.
int mfGetNumTimeSteps(int p);

// The start time of step s of period p (1-based). Past the last step (s =
// 2 of a one-step period excepted, which gives the period's end), or for a
// period that does not exist, the Warning "Error getting time in
// mfiGetTimeFromIndices." and -999.0.
double mfiGetTimeFromIndices(int p, int s);
// That time with "%6.2lf" and the time unit word of the basic package.
void mfGetTimestepTimeText(int p, int s, std::string* text);
// The transport model's form: "%6.2lf", a blank and its time unit text;
// where there is no such time, a Warning and the text stays as it was.
void mfGetTimestepTime(int p, int s, std::string* text);
// The time at `fraction` (0 to 1) of step s of period p; -999.0 (no
// message) when there is no such step.
double mfGetTimeInTimestep(int p, int s, double fraction);
// The period, step and fraction of a time: |time| < 0.0001 is period 1,
// step 1, fraction 0; a time past the last period is its last step,
// fraction 1. A time on a period boundary belongs to the later period, one
// on a step boundary inside a period to the earlier step. All 0 for an
// empty list.
void mfGetTimestepFromTime(double time, int* p, int* s, double* fraction);

// Areal array codes of a period: 0 surf, 1 exdp, 2 evtr, 3 ievt, 4 rech,
// 5 irch. Null for another code.
ArrayControl* mfiGetArealArray(StressPeriod* period, int code);
// One copy per period that the flow model runs of areal array `code`, each
// with its own matrix; on a failed matrix the copies stop there. The caller
// frees the matrices (mfFreeArrayValues).
void mfGetSourceSinkArrayCopy(int code, std::vector<ArrayControl>* copies);
// The value of areal array `code` at matrix row `row` (grid j - 1) and
// column `column` (grid i - 1) of every period, in list order; 0.0 for a
// period without that matrix or cell.
void mfGetSourceSinkCellValues(std::vector<double>* values, int code, int row, int column);
