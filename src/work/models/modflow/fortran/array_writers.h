// Writing FORTRAN input: real numbers in fixed-width fields, whole layer
// arrays in the array-control form the array readers take back, and the
// FORTRAN format texts of MODFLOW's print codes.
#pragma once

#include <cstdio>
#include <string>

#include "foundation/matrix.h"
#include "data/models/modflow/modflow_values.h"

// Writes x into `out` as one field of exactly w characters (out holds at
// least w + 1 bytes), right-aligned, that a FORTRAN F, E or G read of
// width w gives back as near x as w columns allow. With d < 0 it is the
// shortest text that reads back as x ("2.5", "1.E-6"; for a value that
// is a single-precision number, as that single: "999.99"), and where that
// does not fit, the most significant digits that do, in fixed notation
// ("0.00123457", ".123456789") or as mantissa and exponent with the
// exponent as short as it can be ("2.34568E-8", "-1.2346E12"). With
// d >= 0 the field has d decimals (a negative number keeps a leading blank,
// a number that needs it goes to exponent notation with a three-digit
// exponent, "1.50e+003") unless another form of the width reads back
// nearer. Every field carries a point, so no reading format implies
// decimals; 0 is "0.0" (d < 0) or has d decimals.
void mfFormatFortranReal(double x, char* out, int w, int d);
// A field of a model file (w >= 2): as above with its first column always
// blank, the number in the other w - 1, so that a program reading the line
// word by word finds every number apart (the particle tracker reads the
// flow model's list files so). A field that had its blank is the same.
void mfFormatFortranField(double x, char* out, int w, int d);
// For checks: whether a field whose preferred form is sure to be the
// nearest skips making the others (on, the default); the fields are the
// same.
void mfiUseNearestShortcut(bool on);

// True when every value is within |values[0]| * 1e-6 of the first.
bool mfIs1DArrayConstant(const double* values, int count);
// True when every value of the matrix (rows 0..nj-1, columns 0..ni-1)
// equals values[0][0] exactly.
bool mfIs2DArrayConstant(const DoubleMatrix2D& values, int ni, int nj);

// Writes the control line of one layer and, unless it is constant, its
// values row by row (grid i), each row's columns (grid j) in lines of at
// most 10 values of (G15.6). A constant layer is one line with LOCAT 0 and
// the value times the multiplier. `unit` is the LOCAT of values that
// follow in the file. A record without a matrix is filled from the cells
// (variable `code`, layer k) for the write. False when it has no matrix
// and none can be made, or the file reports a write error.
bool mfWrite2DFloatArray(std::FILE* file, ArrayControl* ac, int code, int k, int unit);
// The same for integer arrays: values truncated toward zero, written as
// (nIw) in lines of at most 80 values, w the width the largest magnitude
// needs (at least 3), so no value overflows its field.
bool mfWrite2DIntArray(std::FILE* file, ArrayControl* ac, int code, int k, int unit);

// The FORTRAN format text of a print code ("10G11.4", "15F7.1", ...; empty
// for a real code outside the table). Kinds 3, 5 and 10 are integer arrays,
// every other kind real.
std::string mfGetPrintFormatString(int code, int kind);
