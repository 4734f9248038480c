// Map -> MODFLOW, Map -> MODPATH and Map -> MT3D: the commands and their
// dialog, over the conversions of work/map/tomodel.
#pragma once

// Map -> MODFLOW (true) or Map -> MODPATH (false). False when refused or
// cancelled.
bool feMapToMODFLOW(bool modflow);
// Map -> MT3D. False when refused or cancelled.
bool feMapToMT3D();
// The "Map -> Model" dialog: *choice 1 all applicable coverages, 0 the
// active one only; code 2 MODFLOW, 4 MODPATH, 1 MT3D. On OK the package
// data the conversion rebuilds are cleared; true on OK, false on Cancel.
bool feMapToModelDialog(int* choice, int code);
