// The basic package file: the simulation's size and time unit, the IUNIT
// array of the packages in use, the IBOUND and starting-head arrays of
// every layer, the no-flow head and the stress periods.
#pragma once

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
int mfImportBasic(const char* path, BasicPackage** basic, int unit);
// Opens the file and checks its headings and size line as the import
// reads them, changing nothing: 1 when they hold, 0 after the import's own
// report. A caller that must delete the grid before the import asks this
// first, so a file that is no basic file at all costs nothing.
int mfCheckBasicStart(const char* path);
// Writes the record and the cells' values; at most as many period lines as
// the flow model runs. 0 after the Stop message when the file cannot be
// made or written.
int mfExportBasic(const char* path, BasicPackage* basic);
