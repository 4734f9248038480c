// Interpolating the active scatter set's active scalar data set onto the
// active TIN, the meshes and the grids, the jackknife, and the settings of
// the Interpolate -> Object dialog and interpolation scripts.
#pragma once

#include <cstdint>
#include <string>

#include "data/tin/tin.h"

struct ScatterSet;

// The name every interpolation and the jackknife give the data set they
// make (at most 254 characters).
extern std::string interpolatedDataSetName;
extern int saveSettingsToScript;  // 0 interpolate now, 1 record in the script file
extern int scriptCreateReplace;   // 0 append, 1 create or replace
extern std::string scriptFileName;
// Whether the dialog offers "Map elevations" (set by the caller).
extern std::uint8_t scMapElevationsOffered;

// The drivers; fromScript skips the dialog and keeps the name a script set.
// target: 6 the 2D mesh, 9 the 3D mesh; 7 the 2D grid, 10 the 3D grid.
void scInterpolateFromScatteredDataToActiveTin(bool fromScript);
void scInterpolateFromScatteredDataToNodelist(bool fromScript, int target);
void scInterpolateFromScatteredDataToGrid(bool fromScript, int target);
void scJackknife(bool fromScript);

// The Interpolate -> Object dialog and the script it may write instead of
// running, which belong to the interface (ui/interp/scatter): it fills
// scInterpHooks when it connects. Unfilled, a run that would ask is not
// started (the sci... calls say so on the standard error).
struct ScInterpHooks {
    void (*scInterpolateToObjectDialog)(const char* title, std::uint8_t* cancelled) = nullptr;
    void (*scWriteInterpolationScript)(std::uint8_t is2D, std::uint8_t allTimeSteps, double time,
                                       int target) = nullptr;
};
extern ScInterpHooks scInterpHooks;
void sciInterpolateToObjectDialog(const char* title, std::uint8_t* cancelled);
void sciWriteInterpolationScript(std::uint8_t is2D, std::uint8_t allTimeSteps, double time, int target);

// ---- Shared by the drivers and the jackknife ----------------------------

// The active set of the module (8 or 11) and its id; null / 0 when none.
ScatterSet* sciActiveScatterSet(int module);
int sciScatterSetId(const ScatterSet* set);

// A temporary list of the set's active points (labelId = secondMark: the id
// of the point each copies) with a copy of the set's active scalar data set
// restricted to those points; false after the message, copy left empty.
bool sciMakeActivePointCopy(ScatterSet* set, VertexList* copy, int module);

// Lends kriging data to the copy's steps that lack it while others have
// some; the reset takes it back.
struct SciKrigingLoan;
SciKrigingLoan* sciSetTemporaryKrigingPointers(DataSet* dataSet);
void sciResetTemporaryKrigingPointers(DataSet* dataSet, SciKrigingLoan** loan);

// The default name of a new data set from the source data set: name_interp,
// name_all or name_T_interp with the active step's time T.
std::string sciDefaultInterpolatedName(const DataSet* source, bool allSteps, double* rememberedTime);
