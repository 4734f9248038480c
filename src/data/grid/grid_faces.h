// The 3D grid's visible cell faces as geometry: one triangle list per
// material zone, all sharing one vertex array, built from the cells shown and
// kept current while gd3DGridDisplayValid is set
// (data/grid/grid_display_options.h); every edit of the grid clears it.
#pragma once

#include <cstdint>

struct GridCell;
struct GridHeader;

bool gdBuildAllGridBoundaryTrilists();
void gdFreeGridBoundaryTrilists(GridHeader* grid);
void gdClearCellFaceFlags(int cellCount);
int gdNextPrime(int n);
bool gdIsCellFaceDone(std::uint8_t flags, int direction);
void gdSetCellFaceDone(std::uint8_t* flags, int direction);
void gdMarkNeighborFaceDone(GridCell* cell, int direction);
// The face lists rebuilt when an edit left them out of date; zones the
// user hid stay hidden.
void gdRefreshGridBoundaryTrilists();
