// Reading FORTRAN arrays of package files: the array-control line in its
// keyword and fixed-column forms, constants, blocks, zones, list-directed,
// free and formatted values from the package file, an external unit or a
// named file, and the parser of FORTRAN edit formats.
//
// Values are read as the FORTRAN programs read them: each row of a layer
// (each 1D array) starts a new line, a line shorter than its format reads
// blanks, so zeros, and a field that is no number fails at its line.
// Binary records (LOCAT < 0) are read in the programs' unformatted layout,
// a header and the values, in either byte order. OPEN/CLOSE names are
// taken from the folder of the file that names them.
//
// Every failure is shown once through mfReportReadError (file and line)
// and gives 0; nothing is stored outside the array.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "data/models/modflow/fortran/unit_files.h"
#include "data/models/modflow/modflow_values.h"

// One item of a parsed format: a value field of `width` characters with
// `decimals` implied decimals (the d of Fw.d, Ew.d, Gw.d), a skip of
// `width` characters, or a move to the next line (width -1).
enum FormatItemKind : int { fiValue = 0, fiSkip = 1, fiNextLine = 2 };
struct FormatItem {
    int kind;
    int width;
    int decimals = 0;
};

// Parses "(10G15.6)", "(5X,10F7.1)", "(1X,15I3)", "(6x,20i3)",
// "(2(I5,F10.3))", "(10F7.2/)" ...: the items in order, nested groups
// repeated; letters in either case. An unsupported format sets *error,
// prints the refusal on standard output and gives the items read so far.
// Returns the number of items.
int mfParseFortranFormat(const std::string& format, std::vector<FormatItem>* items, int* error);

// The row (grid i - 1) and column (grid j - 1) of the m-th value of a
// layer of nj columns.
void mfiSplitCellIndex(int nj, int m, int* row, int* column);

// Reads `count` doubles; formatted values are multiplied by CNSTNT unless
// it is 0. `line` counts the lines of the package file read so far; `unit`
// is the package file's own unit; `lookup` binds other units in `table`.
int mfRead1DFloatArray(const char* path, std::FILE* file, double* values, int count, int* line, int unit,
                       UnitFileTable& table, UnitLookup lookup);
// Reads one layer into the record's matrix, made from the cells (variable
// `code`, layer k, species `species` or -1) and stored back into them when
// the record had none. Values are kept as read; CNSTNT stays in `cnstnt`
// (1.0 after a constant layer).
int mfRead2DFloatArray(const char* path, std::FILE* file, ArrayControl* ac, int code, int k, int species, int* line,
                       int unit, UnitFileTable& table, UnitLookup lookup);
// The same for integer arrays (held as doubles).
int mfRead2DIntArray(const char* path, std::FILE* file, ArrayControl* ac, int code, int k, int* line, int unit,
                     UnitFileTable& table, UnitLookup lookup);
// Reads one layer of nrow rows of ncol values as the two above would and
// keeps nothing: the same lines taken, the same failures reported at the
// same lines. What a caller checks a file with before anything is built.
int mfCheck2DArray(const char* path, std::FILE* file, bool integers, int nrow, int ncol, int* line, int unit,
                   UnitFileTable& table, UnitLookup lookup);
