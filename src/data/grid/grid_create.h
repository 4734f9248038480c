// Creating the 2D and 3D grids: the creation defaults of the settings file,
// the cell-step rules and the builders. The creation dialog is the
// interface's (ui/grid/grid_create_dialog.h).
#pragma once

#include <cstddef>

#include <cstdint>

#include "platform/types.h"

struct GridHeader;

// The parameters of a uniform or biased grid, per world axis x, y, z.
struct GridCreationParams {
    double originX, originY, originZ;
    double lengthX, lengthY, lengthZ;
    double angle;  // degrees about z
    double biasX, biasY, biasZ;
    std::int32_t numCellsX, numCellsY, numCellsZ;
    double baseX, baseY, baseZ;
    double limitX, limitY, limitZ;
    std::int32_t useBaseX, useBaseY, useBaseZ;  // 0 number of cells, 1 base and limit cell size
};

// The creation defaults, bound to the dialog's fields.
extern GridCreationParams fdCreateGridDefaults;

void fdReadCreateGridDefaults(const char* file);
void fdSaveCreateGridDefaults(const char* file);
// Read one grid's type and axis codes (null: the default settings file) and
// empty that grid.
void fdRead2DGridDefaults(const char* file);
void fdRead3DGridDefaults(const char* file);
// Empties the grid, keeping its type and codes: frees the grid-line arrays
// and the record tables (the records themselves must be released first).
void fdiResetGrid(GridHeader* grid, bool is3D);

// Grid-line coordinates of n cells growing by the bias over the length.
// false when out of memory (after the report).
bool fdiGetCellStepsViaNumcells(double length, double bias, int numCells, double** coordinates);
// Grid-line coordinates from a base cell growing by the bias up to the
// limit size. Returns the number of positions (cells + 1); 0 when out of
// memory or when the sizes cannot divide the length (base, bias or limit
// not above 0). More positions than a grid direction holds are counted but
// not allocated (coordinates stay null).
int fdiGetCellSteps(double length, double base, double bias, double limit, double** coordinates);

// Builders. Optional per-cell arrays by cell id - 1: material ids, active
// and shown flags. With stepsGiven the grid-line arrays are already in the
// header and the counts in the parameters stand.
bool fdiBuild2DGrid(GridCreationParams* params, int materialId, const std::int32_t* materials, const BYTE* active,
                    const BYTE* shown, bool stepsGiven);
bool fdiBuild3DGrid(GridCreationParams* params, int materialId, const std::int32_t* materials, const BYTE* active,
                    const BYTE* shown, bool stepsGiven);
// The 3D build from grid lines already in the header, for adaptive grids
// and maps: its elevation data set is left stale for the next display.
bool fdiBuild3DGridFromMap(GridCreationParams* params, int materialId);
bool fdBuildGrid(GridCreationParams* params, int materialId, const std::int32_t* materials, const BYTE* active,
                 const BYTE* shown, bool is2D);
// A 3D grid of unit cells, ni x nj x nk.
bool fdBuildUnitGrid(int ni, int nj, int nk);
// Cross sections cut through the 3D grid, deleted after its geometry changed.
void fdDelete3DGridXSections();
// Frees the arrow list of the 2D (0) or 3D (1) grid (each grid's own when
// it goes).
void arFreeGridArrows(int is3D);

// Makes room in the record pools for a grid of the given cells and nodes
// in place of the present grid of that dimension, whose records come back
// when it is deleted. Callers that replace a grid call it before they
// delete anything, so that a grid too large for memory is refused (with
// the message that names what ran out) and the old grid stays whole.
bool fdiReserveGridRecords(bool is3D, std::size_t cells, std::size_t nodes);

// The id of the current material (1 while the material list is not built).
int fdiCurrentMaterialId();
// Warns that a direction along the axis (letter) would hold too many cells;
// false then.
bool fdiCheckCellCount(char axis, double count);
// A new cell-centred 3D grid is shown one slice at a time from its first
// slice; the ortho controls follow.
void fdiEnterOrthoMode();
void fdiUpdateOrthoControls();
// Give the grid's cells (with their model values) or nodes back to the pool
// and free their table.
void gdiFreeGridCells(bool is3D);
void gdiFreeGridNodes(bool is3D);
// Gives every record of the grid back to the pool, drops its data sets and
// empties it, keeping its type and codes.
void gdiReleaseGridStorage(bool is3D);
