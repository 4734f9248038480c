// The point sources and sinks of the selected cells: dialog 178 gives each
// of the four source types (constant head, well, river, general head) a
// check box, and each mobile species of a checked type a constant or a
// series over the stress periods; OK adds, removes and fills the records
// of every stress period.
#pragma once

struct TimeSeriesList;

// 1 when the list's current series has, at some point 1 .. count - 2 (the
// periods after the first), a value different from point 0; else 0.
int mtiIsSeriesVariable(const TimeSeriesList* list);
// Draws, for each type whose box is set and whose radio group reads
// Variable, "Multi" (plot state 2) or the current series of its list.
void mtiRedrawPointSourcePlots(const int plotStates[4], TimeSeriesList* const lists[4]);

// Menu MT3D/RT3D > Point Sources/Sinks...
void mtCellPointSourceSinkDialog();
