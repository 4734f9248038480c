// The recharge and evapotranspiration concentrations of the selected cells'
// columns: dialog 177 gives each mobile species of each half one constant
// or one value per stress period (an XY series), and OK writes them into
// every period's recharge and evapotranspiration concentration arrays.
#pragma once

#include <vector>

struct GridCell;
struct TimeSeriesList;

// Builds, for each of the N species slots (the mobile species, at least
// one), the recharge and evapotranspiration series of the first cell over
// every period, and the first enable states of dialog 177, which must be
// open. The slots of both arrays must hold N lists (null on entry). With
// the source/sink package off or without its record no list is built and
// every value control is greyed; that, like success, returns 1. 0 after
// the out-of-memory report, with no list left.
int mtiSetUpCellSourceSinkDialog(TimeSeriesList** rechargeLists, TimeSeriesList** etLists, GridCell** cells,
                                 int count, double* rechargeConstants, double* etConstants);
// Per species slot: 1 when every point of the list's current series equals
// its first, else 0 (0 for a slot without a list or series). `recharge`
// does not change the result. Empty after the out-of-memory report
// "mtiDetermineSpeciesArealOption".
std::vector<int> mtiDetermineSpeciesArealOption(int recharge, TimeSeriesList* const* lists);
// Draws the list's current series in canvas 3 or 4 of dialog 177.
void mtiDrawArealSeries(TimeSeriesList* list, int canvas);

// The selected cells of a cell-centred 3D grid; none on a mesh-centred
// grid, which selects nodes and holds no transport model. False after the
// out-of-memory report naming the caller.
bool mtiGetSelectedCells(std::vector<GridCell*>* cells, const char* caller);

// Menu MT3D/RT3D > Areal Sources/Sinks...
void mtiSetUpArealBCDialog();
