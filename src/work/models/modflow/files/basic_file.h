// The basic package file: the simulation's size and time unit, the IUNIT
// array of the packages in use, the IBOUND and starting-head arrays of
// every layer, the no-flow head and the stress periods.
#pragma once

#include "data/models/modflow/fortran/unit_files.h"

struct BasicPackage;

// Reads the file into *basic (made when null; the cells take the arrays'
// values through the global record, so callers pass &mfBasic), the cells' flow values and
// the stress periods, building a unit 3D grid of the file's size when none
// fits (after the user agreed to delete the old one) or none exists.
// `unit` is the file's own unit number: stored in the BAS1 slot and used
// by the array readers for values that follow in the file. 1 on success;
// 0 after a failure, which has been reported (Escape in the progress
// display fails without a message); 2 when the user declined to delete the
// transport data or the grid. A failure after the cells were given their
// values frees the record and the cells' flow values.
// `checked`: mfCheckBasicFile has passed the file and the caller has
// deleted the old grid, so Escape in the progress display does not end the
// read (only memory running out can still fail it, reported).
int mfImportBasic(const char* path, BasicPackage** basic, int unit, bool checked = false);
// Reads the whole file as mfImportBasic reads it into an empty project (no
// grid, no transport data), building and changing nothing: every line and
// array it reads, with the same reports at the same lines; 0 after the
// report (Escape in the progress display: none), 1 when only memory can
// still fail the import. A caller that must delete the grid first asks
// this before. The external files the user chose for the arrays' units on
// the way go to *bindings (closed) for the import to use, so nobody is
// asked twice; the flow model's own bindings are left as they were. The
// file's layers, rows, columns and periods go to *sizes when given.
struct MfBasicSizes {
    int nlay = 0, nrow = 0, ncol = 0, nper = 0;
};
int mfCheckBasicFile(const char* path, int unit, UnitFileTable* bindings, MfBasicSizes* sizes = nullptr);
// Finds the records of the grid the basic file builds while the grid it
// replaces still stands (counting what that one gives back), so that the
// build cannot run out of them once the old grid has gone. False after the
// report that names the records that did not fit; nothing is changed then.
bool mfReserveBasicGrid(const MfBasicSizes& sizes);
// Writes the record and the cells' values; at most as many period lines as
// the flow model runs. 0 after the Stop message when the file cannot be
// made or written.
int mfExportBasic(const char* path, BasicPackage* basic);
