// ARC/INFO and GRASS ASCII grids read into the 2D grid: a new grid with one
// data set, or one more data set on the grid there is.
//
// The whole file is read and checked before anything changes: a file that
// cannot be read leaves the grid and its data sets as they were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A grid file held whole in memory while it is read, with the position of
// the reader and the line it is on (for the messages).
struct GisGridText {
    std::string name;  // the file name without its folder
    std::string text;
    std::size_t at = 0;
    int line = 1;
};

// The header as read: the edges of the grid, its counts and cell size.
struct GisGridHeader {
    double north = 0, south = 0, east = 0, west = 0;
    double cellSize = 0;
    double noData = -9999.0;
    bool hasNoData = false;
    int rows = 0, cols = 0;
};

// Kind 1 ARC/INFO, 0 GRASS: a new 2D grid with one data set (the kind is
// remembered for kind 2). Kind 2: a new data set on the existing 2D grid in
// the layout of the last grid import (GRASS at first). True when the data
// was read and built; false after the message (or Cancel), nothing changed.
bool giReadGIS2DGrid(int kind, const char* path);
// The reading and building of giReadGIS2DGrid without its question about
// an existing grid (a new grid replaces it), its framing of the view and
// its redraw. askNoData is given the inactive value a GRASS grid offers
// (the header's null value, else -9999) and answers false to cancel.
bool giBuildGIS2DGrid(int kind, const char* path, const std::function<bool(double*)>& askNoData);

// Reads the header from the text; false after the Stop message naming the
// file. The ARC/INFO header ends after its nodata line, before the first
// line that starts with a number, or at the end of the file.
bool giiReadARCHeader(GisGridText& file, GisGridHeader* header);
// The code of the line's first word: 0 ncols, 1 nrows, 2 xllcorner,
// 3 xllcenter, 4 yllcorner, 5 yllcenter, 6 cellsize, 7 nodata_value or
// nodata, 8 anything else. Except for 8 the word and the blanks before it
// are taken off the line, leaving the value.
int giiGetARCHeaderKeyword(std::string_view& line);
// The items north, south, east, west, rows and cols (and null and type,
// which may follow), each a key with or without its colon and a number, in
// any order and spread over lines in any way, up to the first number where
// a key is due. False after the Stop naming the file, the line and the
// item missing, repeated or unknown.
bool giiReadGRASSHeader(GisGridText& file, GisGridHeader* header);
// rows x cols values from the read position, rows from the north, each from
// the west. activity is filled (1 active, 0 no-data) when a value equals
// the no-data value as read (or is a "*" where starIsNoData, as GRASS marks
// no data), else left empty. False after the Stop message.
bool giiReadArray(GisGridText& file, int rows, int cols, std::vector<std::uint8_t>& activity,
                  std::vector<float>& values, double noData, bool hasNoData = true, bool starIsNoData = false);

// The layout of the last grid import: 0 GRASS, 1 ARC/INFO.
extern int giLastGridKind;
