// The MODPATH checker's go-to: the cell or layer a finding is about
// selected in the 3D grid module.
#pragma once

struct CheckerError;

// A layer finding selects its layer with the Select k tool, every other
// finding but the layer thicknesses its cell with the Select Cells tool;
// a finding of no cell (first id -1) or a cell the grid no longer has
// switches module and tool and selects nothing. 1 for those; 0 for no
// record, a heading and the zero-thickness findings.
int gnGoToModpathError(const CheckerError* record);
