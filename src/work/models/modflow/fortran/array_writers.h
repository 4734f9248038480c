// Writing FORTRAN input: real numbers in fixed-width fields, whole layer
// arrays in the array-control form the array readers take back, and the
// FORTRAN format texts of MODFLOW's print codes.
#pragma once

#include <cstdio>
#include <string>

#include "foundation/matrix.h"
#include "data/models/modflow/modflow_values.h"

// Writes x into `out` as one field of exactly w characters (out holds at
// least w + 1 bytes) that a FORTRAN F or E edit of width w reads back as
// x to the digits printed: fixed notation where it fits, else exponent
// notation with a three-digit exponent ("1.50e+003"). d < 0 chooses the
// decimals from the width; d >= 0 asks for d decimals, and a negative
// number then keeps a leading blank. Every field carries a point, an "e"
// or an "E". A number whose rounding would widen the field or lose its
// point is written with fewer decimals or in exponent notation. A width
// below 7 is taken as 7.
void mfFormatFortranReal(double x, char* out, int w, int d);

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
