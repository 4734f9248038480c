/*
 * Defines the grids' shared display state; the validity flags start at 0, so nothing counts as
 * built.
 */
#include "data/grid/grid_display_options.h"

Grid2DDisplayOptions grid2DDisplay;
Grid3DDisplayOptions grid3DDisplay;
BYTE layerContoursValid = 0;
std::int32_t orthoMode = 0;
std::int32_t orthoDirection = 1;
std::int32_t orthoSlice = 1;
BYTE gd2DGridZoneListsValid = 0;
BYTE gd3DGridDisplayValid = 0;
std::uint8_t gdShellCurrent = 0;
BYTE gd3DGridContourListsValid = 0;
