// Index-ranged vectors, matrices and 3D arrays, and the linear solvers that
// work on them.
//
// Numerical code indexes where the mathematics starts, usually at 1. A
// handle over lo..hi answers h[lo] .. h[hi]; a 2D matrix is a range of row
// handles, each row a separate block that can be passed on as a vector; a
// 3D array is a range of 2D matrices. Handles are small values that refer
// to their blocks like pointers (copying one does not copy the elements),
// test false when an allocation failed, and are released only by the
// matching free routine. The handle keeps the block's own address and its
// low index, so no pointer ever points outside its block.
//
// The fixed-size solvers work on plain row-major arrays indexed from 0.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "foundation/types.h"

template <typename T>
class MxRange {
public:
    MxRange() = default;
    explicit operator bool() const { return block_ != nullptr; }
    T& operator[](int i) const {
        assert(block_ && i >= lo_ && i <= hi_);
        return block_[static_cast<std::ptrdiff_t>(i) - lo_];
    }
    int lo() const { return lo_; }
    int hi() const { return hi_; }
    T* block() const { return block_; }
    void reset(T* block, int lo, int hi) {
        block_ = block;
        lo_ = lo;
        hi_ = hi;
    }

private:
    T* block_ = nullptr;
    int lo_ = 0;
    int hi_ = -1;
};

using IntVector = MxRange<std::int32_t>;
using DoubleVector = MxRange<double>;
using FloatVector = MxRange<float>;
using BooleanVector = MxRange<std::uint8_t>;
using MaterialtypeVector = MxRange<Materialtype>;
using MaterialtypeMatrix2D = MxRange<MaterialtypeVector>;
using BooleanMatrix2D = MxRange<BooleanVector>;
using IntMatrix2D = MxRange<IntVector>;
using DoubleMatrix2D = MxRange<DoubleVector>;
using FloatMatrix2D = MxRange<FloatVector>;
using Mpoint3Matrix2D = MxRange<MxRange<Mpoint3>>;
using WcpointfloatMatrix2D = MxRange<MxRange<Wcpointfloat>>;
using IntMatrix3D = MxRange<IntMatrix2D>;
using DoubleMatrix3D = MxRange<DoubleMatrix2D>;

// Allocation: the handle, or a null handle after the out-of-memory report
// that names the function. Elements are not initialised. The releases take
// the same ranges (their highest indices are not needed).
IntVector mxIntVector(int lo, int hi);
DoubleVector mxDoubleVector(int lo, int hi);
FloatVector mxFloatVector(int lo, int hi);
BooleanVector mxBooleanVector(int lo, int hi);
MaterialtypeVector mxMaterialtypeVector(int lo, int hi);
void mxFreeIntVector(IntVector v, int lo, int hi);
void mxFreeDoubleVector(DoubleVector v, int lo, int hi);
void mxFreeFloatVector(FloatVector v, int lo, int hi);
void mxFreeBooleanVector(BooleanVector v, int lo, int hi);
void mxFreeMaterialtypeVector(MaterialtypeVector v, int lo, int hi);

MaterialtypeMatrix2D mxMaterialtypeMatrix2D(int rl, int rh, int cl, int ch);
BooleanMatrix2D mxBooleanMatrix2D(int rl, int rh, int cl, int ch);
IntMatrix2D mxIntMatrix2D(int rl, int rh, int cl, int ch);
DoubleMatrix2D mxDoubleMatrix2D(int rl, int rh, int cl, int ch);
FloatMatrix2D mxFloatMatrix2D(int rl, int rh, int cl, int ch);
Mpoint3Matrix2D mxMpoint3Matrix2D(int rl, int rh, int cl, int ch);
WcpointfloatMatrix2D mxWcpointfloatMatrix2D(int rl, int rh, int cl, int ch);
void mxFreeMaterialtypeMatrix2D(MaterialtypeMatrix2D m, int rl, int rh, int cl, int ch);
void mxFreeBooleanMatrix2D(BooleanMatrix2D m, int rl, int rh, int cl, int ch);
void mxFreeIntMatrix2D(IntMatrix2D m, int rl, int rh, int cl, int ch);
void mxFreeDoubleMatrix2D(DoubleMatrix2D m, int rl, int rh, int cl, int ch);
void mxFreeFloatMatrix2D(FloatMatrix2D m, int rl, int rh, int cl, int ch);
void mxFreeMpoint3Matrix2D(Mpoint3Matrix2D m, int rl, int rh, int cl, int ch);
void mxFreeWcpointfloatMatrix2D(WcpointfloatMatrix2D m, int rl, int rh, int cl, int ch);

IntMatrix3D mxIntMatrix3D(int pl, int ph, int rl, int rh, int cl, int ch);
DoubleMatrix3D mxDoubleMatrix3D(int pl, int ph, int rl, int rh, int cl, int ch);
void mxFreeIntMatrix3D(IntMatrix3D m, int pl, int ph, int rl, int rh, int cl, int ch);
void mxFreeDoubleMatrix3D(DoubleMatrix3D m, int pl, int ph, int rl, int rh, int cl, int ch);

// Solves S x = b for a symmetric matrix S of order n stored as its upper
// band: a[i][1] = S(i, i), a[i][j] = S(i, i + j - 1), j = 1..m. False at a
// diagonal entry below 1e-20 in magnitude. a and b are overwritten.
bool mxSolveBandSystem(DoubleMatrix2D a, DoubleVector x, DoubleVector b, int n, int m);

// y = inverse of a (1..n x 1..n); a is overwritten by its LU decomposition.
// False when a work array cannot be made, the matrix has an all-zero row,
// or the improvement step fails.
bool mxInvertMatrix(DoubleMatrix2D a, DoubleMatrix2D y, int n);

// Crout LU decomposition with implicit partial pivoting, in place over
// 1..n. False when a row is all zero (after a beep; the matrix is then
// unchanged) or the scale vector cannot be made.
bool mxiLuDecompose(DoubleMatrix2D a, int n, IntVector permutation, double* d);
void mxiLuBackSubstitute(DoubleMatrix2D lu, int n, IntVector permutation, DoubleVector b);
// One correction of x against the unfactored matrix.
bool mxiLuImprove(DoubleMatrix2D a, DoubleMatrix2D lu, int n, IntVector permutation, DoubleVector b,
                  DoubleVector x);

// c = a b; c must be neither a nor b.
void mxMultiplyMatrices(DoubleMatrix2D a, DoubleMatrix2D b, DoubleMatrix2D c, int rows, int inner, int cols);

// Fixed-size LU: false, without a message, for a matrix with an all-zero
// row, which is left unchanged; the caller reports it.
bool mxiLudcmp4x4(double a[4][4], int permutation[4], double* d);
bool mxiLudcmp3x3(double a[3][3], int permutation[3], double* d);
void mxiLubksb4x4(double lu[4][4], const int permutation[4], double b[4]);
void mxiLubksb3x3(double lu[3][3], const int permutation[3], double b[3]);

// The determinant; a is overwritten by its decomposition.
double mxDeterminant4x4(double a[4][4]);

// a x = b: true with the solution in x (and b); false when singular.
bool mxSolve4x4System(double a[4][4], double x[4], double b[4]);
bool mxSolve3x3System(double a[3][3], double x[3], double b[3]);
