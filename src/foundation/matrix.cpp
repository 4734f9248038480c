/*
 * Builds vectors and matrices whose handles carry their own index bounds, and solves linear
 * systems on them. A matrix is a range of row ranges, so rows are separate blocks, and a failed
 * build is unwound and reported once. The general solvers count from 1 and take handles; the 3x3
 * and 4x4 ones count from 0 and keep their work arrays on the stack. Both go through the same LU
 * templates: decomposition comes first and replaces the matrix with its factors, then substitution
 * replaces the right-hand side with the solution.
 */
#include "foundation/matrix.h"

#include <algorithm>
#include <new>

#include "foundation/lucrout.h"
#include "foundation/messages.h"

namespace {

// A block of hi - lo + 1 elements (one for an empty range, so that a
// handle of an empty range is still valid to free); a negative count
// cannot be allocated.
template <typename T>
MxRange<T> mxiAllocRange(int lo, int hi) {
    MxRange<T> range;
    // Widened before subtracting, so extreme bounds cannot overflow int. Bounds 1..0 give 0 and
    // still get one element; 1..-1 give -1 and return the unfilled range.
    const long long count = static_cast<long long>(hi) - lo + 1;
    if (count < 0) return range;
    // Numbers are left uninitialised, so callers must write an element before reading it. The
    // nothrow form turns a full memory into a null block, which the callers test for, instead of
    // an exception.
    T* block = new (std::nothrow) T[static_cast<std::size_t>(std::max(count, 1LL))];
    if (block) range.reset(block, lo, hi);
    return range;
}

template <typename T>
void mxiFreeRange(MxRange<T> range) {
    delete[] range.block();
}

template <typename T>
MxRange<T> mxiVector(int lo, int hi, const char* name) {
    MxRange<T> v = mxiAllocRange<T>(lo, hi);
    if (!v) gnOutOfMemory(name);
    return v;
}

template <typename T>
void mxiFreeMatrix2D(MxRange<MxRange<T>> m) {
    if (!m) return;
    // Rows are freed before the table, since the table holds the only handles to them.
    for (int i = m.hi(); i >= m.lo(); --i) mxiFreeRange(m[i]);
    mxiFreeRange(m);
}

// Rows are made one by one; on a failure the rows made so far and the row
// table are freed again. The caller reports.
template <typename T>
MxRange<MxRange<T>> mxiAllocMatrix2D(int rl, int rh, int cl, int ch) {
    MxRange<MxRange<T>> m = mxiAllocRange<MxRange<T>>(rl, rh);
    if (!m) return m;
    for (int i = rl; i <= rh; ++i) {
        m[i] = mxiAllocRange<T>(cl, ch);
        if (!m[i]) {
            for (int r = i - 1; r >= rl; --r) mxiFreeRange(m[r]);
            mxiFreeRange(m);
            return {};
        }
    }
    return m;
}

template <typename T>
MxRange<MxRange<T>> mxiMatrix2D(int rl, int rh, int cl, int ch, const char* name) {
    MxRange<MxRange<T>> m = mxiAllocMatrix2D<T>(rl, rh, cl, ch);
    if (!m) gnOutOfMemory(name);
    return m;
}

template <typename T>
void mxiFreeMatrix3D(MxRange<MxRange<MxRange<T>>> m) {
    if (!m) return;
    for (int p = m.hi(); p >= m.lo(); --p) mxiFreeMatrix2D(m[p]);
    mxiFreeRange(m);
}

// Planes are made with the silent 2D allocator, so a failure is reported once, here. That
// allocator has already freed the rows of the failing plane; only the complete planes before it
// and the plane table remain to be undone.
template <typename T>
MxRange<MxRange<MxRange<T>>> mxiMatrix3D(int pl, int ph, int rl, int rh, int cl, int ch, const char* name) {
    MxRange<MxRange<MxRange<T>>> m = mxiAllocRange<MxRange<MxRange<T>>>(pl, ph);
    if (!m) {
        gnOutOfMemory(name);
        return m;
    }
    for (int p = pl; p <= ph; ++p) {
        m[p] = mxiAllocMatrix2D<T>(rl, rh, cl, ch);
        if (!m[p]) {
            gnOutOfMemory(name);
            for (int q = p - 1; q >= pl; --q) mxiFreeMatrix2D(m[q]);
            mxiFreeRange(m);
            return {};
        }
    }
    return m;
}

}  // namespace

IntVector mxIntVector(int lo, int hi) { return mxiVector<std::int32_t>(lo, hi, "mxIntVector"); }
DoubleVector mxDoubleVector(int lo, int hi) { return mxiVector<double>(lo, hi, "mxDoubleVector"); }
FloatVector mxFloatVector(int lo, int hi) { return mxiVector<float>(lo, hi, "mxFloatVector"); }
BooleanVector mxBooleanVector(int lo, int hi) { return mxiVector<std::uint8_t>(lo, hi, "mxBooleanVector"); }
MaterialtypeVector mxMaterialtypeVector(int lo, int hi) {
    return mxiVector<Materialtype>(lo, hi, "mxMaterialtypeVector");
}
// The bounds arguments of the free functions are ignored, because each handle knows its own lo and
// hi.
void mxFreeIntVector(IntVector v, int, int) { mxiFreeRange(v); }
void mxFreeDoubleVector(DoubleVector v, int, int) { mxiFreeRange(v); }
void mxFreeFloatVector(FloatVector v, int, int) { mxiFreeRange(v); }
void mxFreeBooleanVector(BooleanVector v, int, int) { mxiFreeRange(v); }
void mxFreeMaterialtypeVector(MaterialtypeVector v, int, int) { mxiFreeRange(v); }

MaterialtypeMatrix2D mxMaterialtypeMatrix2D(int rl, int rh, int cl, int ch) {
    return mxiMatrix2D<Materialtype>(rl, rh, cl, ch, "mxMaterialtypeMatrix2D");
}
BooleanMatrix2D mxBooleanMatrix2D(int rl, int rh, int cl, int ch) {
    return mxiMatrix2D<std::uint8_t>(rl, rh, cl, ch, "mxBooleanMatrix2D");
}
IntMatrix2D mxIntMatrix2D(int rl, int rh, int cl, int ch) {
    return mxiMatrix2D<std::int32_t>(rl, rh, cl, ch, "mxIntMatrix2D");
}
DoubleMatrix2D mxDoubleMatrix2D(int rl, int rh, int cl, int ch) {
    return mxiMatrix2D<double>(rl, rh, cl, ch, "mxDoubleMatrix2D");
}
FloatMatrix2D mxFloatMatrix2D(int rl, int rh, int cl, int ch) {
    return mxiMatrix2D<float>(rl, rh, cl, ch, "mxFloatMatrix2D");
}
Mpoint3Matrix2D mxMpoint3Matrix2D(int rl, int rh, int cl, int ch) {
    return mxiMatrix2D<Mpoint3>(rl, rh, cl, ch, "mxMpoint3Matrix2D");
}
WcpointfloatMatrix2D mxWcpointfloatMatrix2D(int rl, int rh, int cl, int ch) {
    return mxiMatrix2D<Wcpointfloat>(rl, rh, cl, ch, "mxWcpointfloatMatrix2D");
}
void mxFreeMaterialtypeMatrix2D(MaterialtypeMatrix2D m, int, int, int, int) { mxiFreeMatrix2D(m); }
void mxFreeBooleanMatrix2D(BooleanMatrix2D m, int, int, int, int) { mxiFreeMatrix2D(m); }
void mxFreeIntMatrix2D(IntMatrix2D m, int, int, int, int) { mxiFreeMatrix2D(m); }
void mxFreeDoubleMatrix2D(DoubleMatrix2D m, int, int, int, int) { mxiFreeMatrix2D(m); }
void mxFreeFloatMatrix2D(FloatMatrix2D m, int, int, int, int) { mxiFreeMatrix2D(m); }
void mxFreeMpoint3Matrix2D(Mpoint3Matrix2D m, int, int, int, int) { mxiFreeMatrix2D(m); }
void mxFreeWcpointfloatMatrix2D(WcpointfloatMatrix2D m, int, int, int, int) { mxiFreeMatrix2D(m); }

IntMatrix3D mxIntMatrix3D(int pl, int ph, int rl, int rh, int cl, int ch) {
    return mxiMatrix3D<std::int32_t>(pl, ph, rl, rh, cl, ch, "mxIntMatrix3D");
}
DoubleMatrix3D mxDoubleMatrix3D(int pl, int ph, int rl, int rh, int cl, int ch) {
    return mxiMatrix3D<double>(pl, ph, rl, rh, cl, ch, "mxDoubleMatrix3D");
}
void mxFreeIntMatrix3D(IntMatrix3D m, int, int, int, int, int, int) { mxiFreeMatrix3D(m); }
void mxFreeDoubleMatrix3D(DoubleMatrix3D m, int, int, int, int, int, int) { mxiFreeMatrix3D(m); }

// Solves a symmetric band system by elimination without row exchanges. Only the diagonal and the m
// - 1 places right of it are stored: a[i][c] is the element in row i, column i + c - 1, so a[i][1]
// is the diagonal. Both a and b are overwritten, and n must be at least 1. With n = m = 2, rows
// {4, 2} and {3, unused} and b = {8, 7}, the second diagonal becomes 3 - 2 * 2 / 4 = 2, b[2]
// becomes 7 - 2 / 4 * 8 = 3, and x is {1.25, 1.5}.
bool mxSolveBandSystem(DoubleMatrix2D a, DoubleVector x, DoubleVector b, int n, int m) {
    // Every division by a diagonal entry is guarded.
    auto pivotOk = [&](int r) { return std::fabs(a[r][1]) >= 1e-20; };
    for (int i = 1; i <= n; ++i) x[i] = 0.0;
    // Rows go top to bottom because row i subtracts multiples of rows above it in their final,
    // reduced form. The limit on j stays within column n, the one on k keeps k + j within the
    // stored width m.
    for (int i = 2; i <= n; ++i) {
        for (int j = 1; j <= std::min(m - 1, n - i + 1); ++j) {
            for (int k = 1; k <= std::min(i - 1, m - j); ++k) {
                if (!pivotOk(i - k)) return false;
                // By symmetry a[i - k][k + 1] also stands for the element left of the diagonal, in
                // row i and column i - k, which is not stored.
                a[i][j] -= a[i - k][k + j] * a[i - k][k + 1] / a[i - k][1];
            }
        }
    }
    for (int i = 2; i <= n; ++i) {
        for (int k = 1; k <= std::min(m - 1, i - 1); ++k) {
            if (!pivotOk(i - k)) return false;
            b[i] -= a[i - k][k + 1] / a[i - k][1] * b[i - k];
        }
    }
    // The last diagonal divides nothing during the elimination, so it is first tested here.
    if (!pivotOk(n)) return false;
    x[n] = b[n] / a[n][1];
    for (int i = n - 1; i >= 1; --i) {
        double sum = b[i];
        // The sum stops at column m + i - 1, the last one stored for row i.
        for (int c = i + 1; c <= std::min(n, m + i - 1); ++c) sum -= a[i][c - i + 1] * x[c];
        if (!pivotOk(i)) return false;
        x[i] = sum / a[i][1];
    }
    return true;
}

bool mxiLuDecompose(DoubleMatrix2D a, int n, IntVector permutation, double* d) {
    DoubleVector scale = mxDoubleVector(1, n);
    if (!scale) return false;
    // The final true picks the last row on a tie: rows {2, 1} and {4, 1} both score 1 in the first
    // column, so the second becomes the pivot. Success does not prove the matrix regular: rows {1,
    // 1} and {1, 1} leave a zero pivot, which decompose replaces with 1e-20 before returning true.
    const bool ok = lucrout::decompose(a, 1, n, permutation, scale, d, true);
    // An all-zero row leaves no pivot to scale by: the matrix is singular.
    if (!ok) tkBeep();
    mxFreeDoubleVector(scale, 1, n);
    return ok;
}

void mxiLuBackSubstitute(DoubleMatrix2D lu, int n, IntVector permutation, DoubleVector b) {
    lucrout::backSubstitute(lu, 1, n, permutation, b);
}

// One step of iterative refinement: the residual a * x - b is solved through the factors and the
// result subtracted from x. Here a must be the matrix before decomposition. With a = 3, b = 1 and
// x = 0.33 the residual is -0.01, the correction about -0.00333, and x becomes about 0.33333. If
// the residual vector cannot be had, x is unchanged.
bool mxiLuImprove(DoubleMatrix2D a, DoubleMatrix2D lu, int n, IntVector permutation, DoubleVector b,
                  DoubleVector x) {
    DoubleVector r = mxDoubleVector(1, n);
    if (!r) return false;
    for (int i = 1; i <= n; ++i) {
        double sum = -b[i];
        for (int j = 1; j <= n; ++j) sum += a[i][j] * x[j];
        r[i] = sum;
    }
    mxiLuBackSubstitute(lu, n, permutation, r);
    for (int i = 1; i <= n; ++i) x[i] -= r[i];
    mxFreeDoubleVector(r, 1, n);
    return true;
}

// Solves for one column of the identity at a time, each giving a column of y. On success a holds
// its LU factors, and y must be a separate matrix because those factors are read until the last
// column.
bool mxInvertMatrix(DoubleMatrix2D a, DoubleMatrix2D y, int n) {
    IntVector permutation = mxIntVector(1, n);
    // Each allocation is tried only if the one before it succeeded, so a full memory is reported
    // once.
    DoubleVector column = permutation ? mxDoubleVector(1, n) : DoubleVector();
    DoubleMatrix2D copy = column ? mxDoubleMatrix2D(1, n, 1, n) : DoubleMatrix2D();
    // Without the saved right-hand side the inverse is still computed, only
    // not improved.
    DoubleVector saved = copy ? mxDoubleVector(1, n) : DoubleVector();
    auto release = [&]() {
        mxFreeDoubleVector(saved, 1, n);
        mxFreeDoubleMatrix2D(copy, 1, n, 1, n);
        mxFreeDoubleVector(column, 1, n);
        mxFreeIntVector(permutation, 1, n);
    };
    if (!copy) {
        release();
        return false;
    }
    // The copy must be taken before the decomposition overwrites a; it serves only the refinement,
    // which needs saved.
    if (saved)
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) copy[i][j] = a[i][j];
    double d = 1.0;
    if (!mxiLuDecompose(a, n, permutation, &d)) {
        release();
        return false;
    }
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i <= n; ++i) column[i] = i == j ? 1.0 : 0.0;
        // Substitution turns column into the solution, so the refinement needs its own record of
        // the right-hand side.
        if (saved)
            for (int i = 1; i <= n; ++i) saved[i] = column[i];
        mxiLuBackSubstitute(a, n, permutation, column);
        // Failing here leaves the earlier columns of y already written.
        if (saved && !mxiLuImprove(copy, a, n, permutation, saved, column)) {
            release();
            return false;
        }
        for (int i = 1; i <= n; ++i) y[i][j] = column[i];
    }
    release();
    return true;
}

// c must not share storage with a or b, since its elements are written while later sums still read
// both.
void mxMultiplyMatrices(DoubleMatrix2D a, DoubleMatrix2D b, DoubleMatrix2D c, int rows, int inner, int cols) {
    for (int i = 1; i <= rows; ++i) {
        for (int j = 1; j <= cols; ++j) {
            double sum = 0.0;
            for (int k = 1; k <= inner; ++k) sum += a[i][k] * b[k][j];
            c[i][j] = sum;
        }
    }
}

namespace {

template <int N>
bool mxiLudcmpFixed(double (*a)[N], int* permutation, double* d) {
    double scale[N];
    // Called from inner loops: a singular matrix is the caller's to report.
    return lucrout::decompose(a, 0, N - 1, permutation, scale, d, false);
}

// On success a holds the factors and b the solution as well as x; when a row is all zero, a, b and
// x are unchanged.
template <int N>
bool mxiSolveFixed(double (*a)[N], double* x, double* b) {
    int permutation[N];
    double d = 1.0;
    if (!mxiLudcmpFixed<N>(a, permutation, &d)) return false;
    lucrout::backSubstitute(a, 0, N - 1, permutation, b);
    for (int i = 0; i < N; ++i) x[i] = b[i];
    return true;
}

}  // namespace

bool mxiLudcmp4x4(double a[4][4], int permutation[4], double* d) { return mxiLudcmpFixed<4>(a, permutation, d); }
bool mxiLudcmp3x3(double a[3][3], int permutation[3], double* d) { return mxiLudcmpFixed<3>(a, permutation, d); }
void mxiLubksb4x4(double lu[4][4], const int permutation[4], double b[4]) {
    lucrout::backSubstitute(lu, 0, 3, permutation, b);
}
void mxiLubksb3x3(double lu[3][3], const int permutation[3], double b[3]) {
    lucrout::backSubstitute(lu, 0, 2, permutation, b);
}

// The lower factor has a unit diagonal, so the determinant is the product of the upper factor's
// diagonal times d, the sign of the row exchanges. The identity with its first two rows swapped
// needs one exchange: d is -1, the diagonal all ones, the result -1. The caller's matrix is
// replaced by its factors.
double mxDeterminant4x4(double a[4][4]) {
    int permutation[4];
    double d = 1.0;
    // A matrix with an all-zero row stays as it was, and its diagonal holds
    // that zero: the product below is then 0.
    mxiLudcmp4x4(a, permutation, &d);
    return d * a[0][0] * a[1][1] * a[2][2] * a[3][3];
}

bool mxSolve4x4System(double a[4][4], double x[4], double b[4]) { return mxiSolveFixed<4>(a, x, b); }
bool mxSolve3x3System(double a[3][3], double x[3], double b[3]) { return mxiSolveFixed<3>(a, x, b); }
