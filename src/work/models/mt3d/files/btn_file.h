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

// Opens the file and checks its headings and size line as the import reads
// them, asking nothing and changing nothing: 1 when they hold, 0 after the
// import's own report. Asked before the grid is deleted for an import.
int mtCheckBasicStart(const char* path);
