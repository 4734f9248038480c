// Files for GIS programs written from the 2D scatter sets and the 2D grid:
// point generate files and ARC/INFO or GRASS ASCII grids.
#pragma once

class PlatformAtomicFile;

// Starts the replacement of the file at path (written beside it, renamed
// over it when committed); false after the Stop message naming the file.
bool giiCreateFile(PlatformAtomicFile& out, const char* path);

// Every 2D scatter set's points, set after set in list order, each set's
// points oldest first: "id x y" lines with the delimiter 0 comma, 1 blank,
// 2 tab. False after the message when there is nothing to write or the
// file cannot be made.
bool giExportPoints(const char* path, int delimiter);
// The name File > Export knows it by.
inline bool giExportScatterPoints(const char* path, int delimiter) { return giExportPoints(path, delimiter); }

// The active step of the 2D grid's active data set as an ASCII grid: header
// kind 1 ARC/INFO, 0 GRASS (both ask for the inactive value), any other
// none (inactive cells -9999). Rows from the north, each from the west;
// delimiter codes as above, any other writes the header only. False after
// the message when nothing was written (an empty file after Cancel).
bool giExportGrid(const char* path, int headerKind, int delimiter);
