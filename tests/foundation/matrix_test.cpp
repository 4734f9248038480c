/*
 * Checks arrays whose indices run over a range chosen by the caller, and the linear solvers that
 * work on them. An array is made with inclusive bounds and freed with the same bounds. The general
 * solvers use matrices with indices from 1, while the 3 x 3 and 4 x 4 ones use plain C arrays from
 * 0. Known answers are checked first or by hand, and random band systems are compared with a dense
 * inverse. Failures are read from the results, and a recorder shows whether messages were raised.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "foundation/matrix.h"
#include "recorder.h"

namespace {

TEST(RangedArrays, VectorsAnswerOverTheirWholeRange) {
    const struct {
        // Both bounds count: {-5, 5} holds 11 elements and {7, 20} holds 14. {1, 0} is empty, but
        // it must still give a handle that tests as true and can be freed.
        int lo, hi;
    } ranges[] = {{1, 3}, {0, 0}, {-5, 5}, {7, 20}, {1, 0}};
    for (const auto& r : ranges) {
        DoubleVector d = mxDoubleVector(r.lo, r.hi);
        IntVector i = mxIntVector(r.lo, r.hi);
        FloatVector f = mxFloatVector(r.lo, r.hi);
        BooleanVector b = mxBooleanVector(r.lo, r.hi);
        MaterialtypeVector m = mxMaterialtypeVector(r.lo, r.hi);
        ASSERT_TRUE(d && i && f && b && m);
        for (int k = r.lo; k <= r.hi; ++k) {
            d[k] = k * 0.5;
            i[k] = k;
            f[k] = static_cast<float>(k);
            // In two's complement k & 1 is 1 for odd negative numbers too, so -5 stores 1, where k
            // % 2 would give -1.
            b[k] = static_cast<std::uint8_t>(k & 1);
            m[k] = -k;
        }
        for (int k = r.lo; k <= r.hi; ++k) {
            EXPECT_EQ(d[k], k * 0.5);
            EXPECT_EQ(i[k], k);
            EXPECT_EQ(f[k], k);
            EXPECT_EQ(b[k], k & 1);
            EXPECT_EQ(m[k], -k);
        }
        mxFreeDoubleVector(d, r.lo, r.hi);
        mxFreeIntVector(i, r.lo, r.hi);
        mxFreeFloatVector(f, r.lo, r.hi);
        mxFreeBooleanVector(b, r.lo, r.hi);
        mxFreeMaterialtypeVector(m, r.lo, r.hi);
    }
}

TEST(RangedArrays, MatricesHaveSeparateRowsOverAnyRanges) {
    DoubleMatrix2D single = mxDoubleMatrix2D(0, 0, 0, 0);
    single[0][0] = 42.0;
    EXPECT_EQ(single[0][0], 42.0);
    mxFreeDoubleMatrix2D(single, 0, 0, 0, 0);

    IntMatrix2D m = mxIntMatrix2D(-2, 3, 4, 9);
    // Each value tells its place: m[1][4] is 104 and m[-2][9] is -200 + 9 = -191.
    for (int r = -2; r <= 3; ++r)
        for (int c = 4; c <= 9; ++c) m[r][c] = 100 * r + c;
    // A row is a vector of its own.
    IntVector row = m[1];
    EXPECT_EQ(row[4], 104);
    EXPECT_EQ(row[9], 109);
    EXPECT_EQ(m[-2][9], -191);
    mxFreeIntMatrix2D(m, -2, 3, 4, 9);

    Mpoint3Matrix2D points = mxMpoint3Matrix2D(1, 2, 1, 2);
    WcpointfloatMatrix2D floats = mxWcpointfloatMatrix2D(1, 2, 1, 2);
    BooleanMatrix2D flags = mxBooleanMatrix2D(1, 2, 1, 2);
    FloatMatrix2D f = mxFloatMatrix2D(1, 2, 1, 2);
    MaterialtypeMatrix2D materials = mxMaterialtypeMatrix2D(1, 2, 1, 2);
    points[2][2] = {1, 2, 3};
    floats[2][1] = {4, 5, 6};
    flags[1][2] = 1;
    f[2][2] = 2.5f;
    materials[1][1] = 7;
    EXPECT_EQ(points[2][2].z, 3);
    EXPECT_EQ(floats[2][1].y, 5);
    EXPECT_EQ(flags[1][2], 1);
    EXPECT_EQ(f[2][2], 2.5f);
    EXPECT_EQ(materials[1][1], 7);
    mxFreeMpoint3Matrix2D(points, 1, 2, 1, 2);
    mxFreeWcpointfloatMatrix2D(floats, 1, 2, 1, 2);
    mxFreeBooleanMatrix2D(flags, 1, 2, 1, 2);
    mxFreeFloatMatrix2D(f, 1, 2, 1, 2);
    mxFreeMaterialtypeMatrix2D(materials, 1, 2, 1, 2);
}

TEST(RangedArrays, ThreeDimensionalArrays) {
    // The bounds come in pairs for plane, row and column, and each pair has its own start; here
    // the columns begin at -1.
    DoubleMatrix3D d = mxDoubleMatrix3D(1, 3, 0, 2, -1, 1);
    IntMatrix3D n = mxIntMatrix3D(0, 1, 0, 1, 0, 1);
    for (int p = 1; p <= 3; ++p)
        for (int r = 0; r <= 2; ++r)
            for (int c = -1; c <= 1; ++c) d[p][r][c] = p * 100 + r * 10 + c;
    EXPECT_EQ(d[3][2][1], 321);
    EXPECT_EQ(d[1][0][-1], 99);
    n[1][1][1] = 5;
    EXPECT_EQ(n[1][1][1], 5);
    mxFreeDoubleMatrix3D(d, 1, 3, 0, 2, -1, 1);
    mxFreeIntMatrix3D(n, 0, 1, 0, 1, 0, 1);
}

TEST(RangedArrays, AnImpossibleRangeIsReportedAsOutOfMemory) {
    // The recorder has to exist before the calls whose messages it collects.
    MessageRecorder recorder;
    // An upper bound that lies more than one below the lower one is refused, unlike the empty
    // range {1, 0} accepted above.
    EXPECT_FALSE(mxDoubleVector(5, 1));
    EXPECT_FALSE(mxIntMatrix2D(3, 1, 1, 2));
    // Two of the three ranges are fine here; one bad range is enough to refuse the whole array.
    EXPECT_FALSE(mxDoubleMatrix3D(1, 1, 1, 1, 4, 2));
    const std::vector<std::string> texts = recorder.texts();
    ASSERT_EQ(texts.size(), 3u);
    // The messages come in call order, and each names the function that the caller used.
    EXPECT_NE(texts[0].find("(mxDoubleVector)"), std::string::npos);
    EXPECT_NE(texts[1].find("(mxIntMatrix2D)"), std::string::npos);
    EXPECT_NE(texts[2].find("(mxDoubleMatrix3D)"), std::string::npos);
}

// Makes an n x n matrix with indices from 1 and fills it row by row. values must hold at least n *
// n numbers, since the iterator is not checked against the end. The caller frees the matrix with
// the bounds 1 and n.
DoubleMatrix2D matrixOf(int n, std::initializer_list<double> values) {
    DoubleMatrix2D m = mxDoubleMatrix2D(1, n, 1, n);
    auto it = values.begin();
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) m[i][j] = *it++;
    return m;
}

TEST(LinearSolvers, InverseOfKnownMatrices) {
    const struct {
        // For {4, 7, 2, 6} the determinant is 24 - 14 = 10, so the inverse is {6, -7, -2, 4}
        // divided by 10.
        int n;
        std::initializer_list<double> a, inverse;
    } cases[] = {
        {3, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {2, {4, 7, 2, 6}, {0.6, -0.7, -0.2, 0.4}},
        {3, {2, -1, 0, -1, 2, -1, 0, -1, 2}, {0.75, 0.5, 0.25, 0.5, 1, 0.5, 0.25, 0.5, 0.75}},
        {3, {0, 1, 0, 0, 0, 1, 1, 0, 0}, {0, 0, 1, 1, 0, 0, 0, 1, 0}},  // needs pivoting
    };
    for (const auto& c : cases) {
        DoubleMatrix2D a = matrixOf(c.n, c.a), expected = matrixOf(c.n, c.inverse);
        DoubleMatrix2D y = mxDoubleMatrix2D(1, c.n, 1, c.n);
        ASSERT_TRUE(mxInvertMatrix(a, y, c.n));
        for (int i = 1; i <= c.n; ++i)
            for (int j = 1; j <= c.n; ++j) EXPECT_NEAR(y[i][j], expected[i][j], 1e-12) << i << "," << j;
        mxFreeDoubleMatrix2D(a, 1, c.n, 1, c.n);
        mxFreeDoubleMatrix2D(expected, 1, c.n, 1, c.n);
        mxFreeDoubleMatrix2D(y, 1, c.n, 1, c.n);
    }
}

TEST(LinearSolvers, InvertingAMatrixWithAZeroRowReportsSingular) {
    MessageRecorder recorder;
    DoubleMatrix2D a = matrixOf(3, {1, 2, 3, 0, 0, 0, 4, 5, 6});
    // The nines make a write by the failed call visible.
    DoubleMatrix2D y = matrixOf(3, {9, 9, 9, 9, 9, 9, 9, 9, 9});
    EXPECT_FALSE(mxInvertMatrix(a, y, 3));
    // The inverse was not written and the matrix is as it was.
    EXPECT_EQ(y[2][2], 9);
    EXPECT_EQ(a[1][3], 3);
    EXPECT_EQ(a[3][1], 4);
    EXPECT_TRUE(recorder.silent());
    mxFreeDoubleMatrix2D(a, 1, 3, 1, 3);
    mxFreeDoubleMatrix2D(y, 1, 3, 1, 3);
}

TEST(LinearSolvers, MultiplyMatrices) {
    DoubleMatrix2D a = mxDoubleMatrix2D(1, 2, 1, 3), b = mxDoubleMatrix2D(1, 3, 1, 2), c = mxDoubleMatrix2D(1, 2, 1, 2);
    const double av[2][3] = {{1, 2, 3}, {4, 5, 6}}, bv[3][2] = {{7, 8}, {9, 10}, {11, 12}};
    for (int i = 1; i <= 2; ++i)
        for (int k = 1; k <= 3; ++k) {
            // a is 2 x 3 and b is 3 x 2, so the same pair of loops fills both with the indices
            // swapped.
            a[i][k] = av[i - 1][k - 1];
            b[k][i] = bv[k - 1][i - 1];
        }
    // The sizes are the rows of a, the shared length and the columns of b. The first element is 1
    // * 7 + 2 * 9 + 3 * 11 = 58.
    mxMultiplyMatrices(a, b, c, 2, 3, 2);
    EXPECT_EQ(c[1][1], 58);
    EXPECT_EQ(c[1][2], 64);
    EXPECT_EQ(c[2][1], 139);
    EXPECT_EQ(c[2][2], 154);
    mxFreeDoubleMatrix2D(a, 1, 2, 1, 3);
    mxFreeDoubleMatrix2D(b, 1, 3, 1, 2);
    mxFreeDoubleMatrix2D(c, 1, 2, 1, 2);
}

// A symmetric positive definite band matrix of half-bandwidth m - 1, solved
// by the band solver and by the dense inverse.
TEST(LinearSolvers, BandSystemAgreesWithADenseSolve) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    const struct {
        // m counts the diagonal together with the bands above it: 1 is a purely diagonal matrix,
        // and m = n a full one.
        int n, m;
        bool zeroRhs;
    } cases[] = {{12, 3, false}, {20, 5, false}, {6, 6, false}, {9, 2, true}, {5, 1, false}};
    for (const auto& c : cases) {
        DoubleMatrix2D dense = mxDoubleMatrix2D(1, c.n, 1, c.n);
        for (int i = 1; i <= c.n; ++i)
            for (int j = 1; j <= c.n; ++j) dense[i][j] = 0.0;
        // A row has at most 2 * (m - 1) entries beside the diagonal, each at most 1 in size. The
        // diagonal of 2 * m outweighs their sum, which makes the symmetric matrix positive
        // definite.
        for (int i = 1; i <= c.n; ++i)
            for (int j = i; j <= c.n && j - i < c.m; ++j) dense[i][j] = dense[j][i] = i == j ? 2.0 * c.m : value(random);
        DoubleMatrix2D band = mxDoubleMatrix2D(1, c.n, 1, c.m);
        // Only the diagonal and the upper bands are stored, shifted left so that column 1 is the
        // diagonal: band[3][2] is dense[3][4]. Places beyond the last column are filled with 0.
        for (int i = 1; i <= c.n; ++i)
            for (int j = 1; j <= c.m; ++j) band[i][j] = i + j - 1 <= c.n ? dense[i][i + j - 1] : 0.0;
        DoubleVector b = mxDoubleVector(1, c.n), x = mxDoubleVector(1, c.n), expected = mxDoubleVector(1, c.n);
        // With zeroRhs only every third value is set, so the right side begins with two zeros.
        for (int i = 1; i <= c.n; ++i) b[i] = c.zeroRhs && i % 3 != 0 ? 0.0 : value(random);
        DoubleMatrix2D inverse = mxDoubleMatrix2D(1, c.n, 1, c.n);
        for (int i = 1; i <= c.n; ++i) expected[i] = 0.0;
        DoubleMatrix2D copy = mxDoubleMatrix2D(1, c.n, 1, c.n);
        for (int i = 1; i <= c.n; ++i)
            for (int j = 1; j <= c.n; ++j) copy[i][j] = dense[i][j];
        ASSERT_TRUE(mxInvertMatrix(copy, inverse, c.n));
        // The expected solution is the inverse times b, worked out before b is handed to the band
        // solver.
        for (int i = 1; i <= c.n; ++i)
            for (int j = 1; j <= c.n; ++j) expected[i] += inverse[i][j] * b[j];
        ASSERT_TRUE(mxSolveBandSystem(band, x, b, c.n, c.m));
        for (int i = 1; i <= c.n; ++i) EXPECT_NEAR(x[i], expected[i], 1e-10) << c.n << " " << c.m << " " << i;
        mxFreeDoubleMatrix2D(dense, 1, c.n, 1, c.n);
        mxFreeDoubleMatrix2D(copy, 1, c.n, 1, c.n);
        mxFreeDoubleMatrix2D(inverse, 1, c.n, 1, c.n);
        mxFreeDoubleMatrix2D(band, 1, c.n, 1, c.m);
        mxFreeDoubleVector(b, 1, c.n);
        mxFreeDoubleVector(x, 1, c.n);
        mxFreeDoubleVector(expected, 1, c.n);
    }
}

TEST(LinearSolvers, BandSystemOfOrderOne) {
    // With one equation x is b / a, so 1 / -2e-20 gives -5e19. The size of a decides and not its
    // sign: 2e-20 is still solved, while 5e-21 is refused like zero and x reads 0 afterwards.
    const struct {
        double a, b, x;
        bool solved;
    } cases[] = {{4, 2, 0.5, true}, {-2e-20, 1, -5e19, true}, {5e-21, 1, 0, false}, {0, 1, 0, false}};
    for (const auto& c : cases) {
        DoubleMatrix2D a = mxDoubleMatrix2D(1, 1, 1, 1);
        DoubleVector b = mxDoubleVector(1, 1), x = mxDoubleVector(1, 1);
        a[1][1] = c.a;
        b[1] = c.b;
        EXPECT_EQ(mxSolveBandSystem(a, x, b, 1, 1), c.solved) << c.a;
        EXPECT_DOUBLE_EQ(x[1], c.x) << c.a;
        mxFreeDoubleMatrix2D(a, 1, 1, 1, 1);
        mxFreeDoubleVector(b, 1, 1);
        mxFreeDoubleVector(x, 1, 1);
    }
}

TEST(LinearSolvers, FixedSizeSolvesAndDeterminants) {
    {
        double a[4][4] = {{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 5}};
        EXPECT_DOUBLE_EQ(mxDeterminant4x4(a), 120.0);
    }
    {
        double a[4][4] = {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        EXPECT_DOUBLE_EQ(mxDeterminant4x4(a), -1.0);  // one row swap
    }
    {
        double a[3][3] = {{2, 1, -1}, {-3, -1, 2}, {-2, 1, 2}}, b[3] = {8, -11, -3}, x[3] = {};
        // The unknowns are the second argument and the right side the third. The first equation
        // checks as 2 * 2 + 3 + 1 = 8.
        ASSERT_TRUE(mxSolve3x3System(a, x, b));
        EXPECT_NEAR(x[0], 2, 1e-12);
        EXPECT_NEAR(x[1], 3, 1e-12);
        EXPECT_NEAR(x[2], -1, 1e-12);
    }
    {
        // Each right side is the sum of its row, such as 1 + 3 + 6 + 10 = 20, so all four unknowns
        // are 1.
        double a[4][4] = {{1, 1, 1, 1}, {1, 2, 3, 4}, {1, 3, 6, 10}, {1, 4, 10, 20}}, b[4] = {4, 10, 20, 35}, x[4] = {};
        ASSERT_TRUE(mxSolve4x4System(a, x, b));
        for (double v : x) EXPECT_NEAR(v, 1.0, 1e-10);
    }
}

// The fixed sizes run inside per-element loops: a singular matrix is told
// through the result and the caller's message, never a box of its own.
TEST(LinearSolvers, FixedSizeSingularMatricesAreToldToTheCaller) {
    MessageRecorder recorder;
    // x3 starts at 7 so that a write to its first element by the failed solve would show.
    double a3[3][3] = {{1, 2, 3}, {0, 0, 0}, {4, 5, 6}}, b3[3] = {1, 2, 3}, x3[3] = {7, 7, 7};
    EXPECT_FALSE(mxSolve3x3System(a3, x3, b3));
    EXPECT_EQ(x3[0], 7);
    EXPECT_EQ(a3[2][0], 4);  // unchanged
    double a4[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {0, 0, 0, 0}, {1, 1, 1, 1}};
    EXPECT_EQ(mxDeterminant4x4(a4), 0.0);
    // Working out the determinant must leave the caller's array as it was.
    EXPECT_EQ(a4[0][3], 4);
    EXPECT_TRUE(recorder.messages().empty());
}

TEST(LinearSolvers, GeneralDecompositionSolvesThroughItsPermutation) {
    // The zero in the top left corner cannot serve as a pivot, so rows have to be exchanged and
    // the permutation matters.
    DoubleMatrix2D a = matrixOf(3, {0, 2, 1, 1, 1, 1, 2, 1, 0});
    DoubleMatrix2D copy = matrixOf(3, {0, 2, 1, 1, 1, 1, 2, 1, 0});
    IntVector permutation = mxIntVector(1, 3);
    DoubleVector b = mxDoubleVector(1, 3), x = mxDoubleVector(1, 3);
    double d = 0;
    // The factors replace the matrix in a, which is why copy keeps the original values for the
    // improvement step.
    ASSERT_TRUE(mxiLuDecompose(a, 3, permutation, &d));
    b[1] = 5;  // x = (1, 2, 1)
    b[2] = 4;
    b[3] = 4;
    // Back substitution takes the right side in x and leaves the solution there. b is copied first
    // because the improvement step needs it unchanged.
    for (int i = 1; i <= 3; ++i) x[i] = b[i];
    mxiLuBackSubstitute(a, 3, permutation, x);
    // The improvement compares copy times x with b and uses the factors to correct x, so it needs
    // the matrix in both forms.
    ASSERT_TRUE(mxiLuImprove(copy, a, 3, permutation, b, x));
    EXPECT_NEAR(x[1], 1, 1e-14);
    EXPECT_NEAR(x[2], 2, 1e-14);
    EXPECT_NEAR(x[3], 1, 1e-14);
    mxFreeDoubleMatrix2D(a, 1, 3, 1, 3);
    mxFreeDoubleMatrix2D(copy, 1, 3, 1, 3);
    mxFreeIntVector(permutation, 1, 3);
    mxFreeDoubleVector(b, 1, 3);
    mxFreeDoubleVector(x, 1, 3);
}

}  // namespace
