// The array layer the transport package files share: the writers of 1D
// real, 2D real and 2D integer layer arrays in the fixed-column form the
// transport models read, the internal unit code of each package file and
// the variable codes that tie a layer array to a cell value, and the test
// of the grid orientation the files are written in.
//
// Every array starts with one 50-column control line: IREAD (I10), the
// constant or multiplier (10 columns), FMTIN (A20) and IPRN (I10). IREAD 0
// is a constant array, 100 values that follow in the same file.
#pragma once

#include <cstdio>
#include <string>

#include "data/models/modflow/fortran/unit_files.h"
#include "data/models/modflow/modflow_values.h"

// The code that, besides 100, means "the values follow in this file".
enum TransportInternalUnit : int {
    mtuBasic = 1,
    mtuDispersion = 3,
    mtuSourceSink = 4,
    mtuReaction = 9,           // MT3D reactions, RT3D bulk density and sorption
    mtuRt3dParameters = -1,    // RT3D spatially variable parameters: only 100
};

// Which cell value of the transport model a layer array mirrors.
enum TransportVariableCode : int {
    mtvIcbund = 30,
    mtvStartingConcentration = 31,  // index: the species' list position from 0
    mtvTop = 32,
    mtvThickness = 33,
    mtvPorosity = 34,
    mtvDispersivity = 35,
    mtvReactionParameter = 36,  // index: the parameter id
};

// True when rows run along -y, columns along +x and layers down along -z
// (axis codes i -2, j 1, k -3), the layout the transport files assume.
bool mtIsMt3dGridOrientation();

// The control line of each form, 50 columns and a newline.
std::string mtiRealConstantLine(double value);
std::string mtiRealValuesLine(double multiplier, int perLine, int iprn);
std::string mtiIntConstantLine(double value);
std::string mtiIntValuesLine(double multiplier, int perLine, int width, int iprn);

// Each writer returns false when the file reports a write error, or when
// a layer without its own matrix cannot be filled from the cells.
//
// n doubles as one array: a constant when every value lies within 1e-6 of
// the first (relative), else 10 values a line.
bool mtiWrite1DRealArray(std::FILE* file, const double* values, int n);
// One layer, from the record's own matrix or, when it has none, from the
// cells by variable code (layer from 1, index as the code says).
bool mtiWrite2DRealArray(std::FILE* file, ArrayControl* ac, int code, int layer, int index);
// One ICBUND-like layer: values truncated toward zero, 30 a line in three
// columns while every value fits, else in the narrowest width that holds
// them all, so no value runs into its neighbour.
bool mtiWrite2DIntArray(std::FILE* file, ArrayControl* ac, int code, int layer);

// How the transport readers find the file of another unit: mtiGetUnitFile
// unless a caller that cannot ask the user (a batch check) puts its own.
extern UnitLookup mtiTransportUnitLookup;

// The array readers bound to the transport unit-file table: `unit` is the
// package file's internal unit; `line` counts the file's lines read.
int mtiRead1DRealArray(const char* path, std::FILE* file, double* values, int n, int* line, int unit);
int mtiRead2DRealArray(const char* path, std::FILE* file, ArrayControl* ac, int code, int layer, int index, int* line,
                       int unit);
int mtiRead2DIntArray(const char* path, std::FILE* file, ArrayControl* ac, int code, int layer, int* line, int unit);
// One layer of the grid's size read and kept nowhere (mfCheck2DArray).
int mtiCheck2DArray(const char* path, std::FILE* file, bool integers, int nrow, int ncol, int* line, int unit);
