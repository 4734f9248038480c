// The basic transport package file (*.btn): grid size, stress periods and
// species, units, the package switches, the per-layer geometry, porosity,
// ICBUND and starting concentrations, output control and the time stepping
// of every stress period.
#pragma once

// Writes the file from the current transport model. False after the Stop
// "Error opening file: " or "Error writing file: " with the path.
bool mtExportBasic(const char* path);

// Reads the file into the current transport model: 1 read, 0 failed
// (already reported), 2 the user kept conflicting flow-model or grid data.
int mtImportBasic(const char* path);

// The grid-line operations the reader needs from the flow model's files:
// set edge n of the axis a direction runs along (0 rows, 1 columns, 2
// layers) to edge n - 1 plus a width, and rebuild the edges of a row or
// column direction that runs against its axis in reverse order. The flow
// model's basic package connects them; while they are not connected the
// reader stops with a message instead of leaving the spacing unset.
struct MtGridSpacingCalls {
    int (*setCellWidth)(int direction, int n, double width) = nullptr;
    void (*flipNegativeAxes)(int nrow, int ncol) = nullptr;
};
extern MtGridSpacingCalls mtGridSpacingCalls;
