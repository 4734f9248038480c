// The basic transport package file (*.btn): grid size, stress periods and
// species, units, the package switches, the per-layer geometry, porosity,
// ICBUND and starting concentrations, output control and the time stepping
// of every stress period.
#pragma once

#include "data/models/modflow/fortran/unit_files.h"

// Writes the file from the current transport model. False after the Stop
// "Error opening file: " or "Error writing file: " with the path.
bool mtExportBasic(const char* path);

// What the user answered while a file was checked: whether an old file
// (no species count) is read, -1 when not asked.
struct MtBasicAnswers {
    int oldFile = -1;
};

// Reads the file into the current transport model: 1 read, 0 failed
// (already reported), 2 the user kept conflicting flow-model or grid data.
// `checked`: mtCheckBasicFile passed the file with these answers and the
// caller has deleted the old grid; the questions are not asked again and
// Escape in the progress display does not end the read (only memory
// running out can still fail it, reported).
int mtImportBasic(const char* path, const MtBasicAnswers* checked = nullptr);

// Reads the whole file as mtImportBasic reads it into a project with no
// grid and no flow model, building and changing nothing: every line and
// array, the same reports at the same lines, the same question about an
// old file (its answer in *answers). 1 when only memory can still fail the
// import; 0 after the report (declined, or Escape in the progress display:
// none). Asked before the grid is deleted for an import. The external files
// chosen for the arrays' units on the way go to *bindings (closed) for the
// import; the transport model's own bindings are left as they were.
int mtCheckBasicFile(const char* path, MtBasicAnswers* answers, UnitFileTable* bindings);
