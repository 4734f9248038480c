/*
 * Checks the 4x4 matrix routines, the rotation-angle conversions, the polar decomposition and the
 * LU solver against hand-worked values or by multiplying results back together. Matrices are
 * indexed row first, with the translation in column 3, and points are treated as columns to the
 * right of the matrix. The tests share no state, so they can run in any order. Exact comparisons
 * appear where doubles hold the values without rounding, and tolerances where trigonometry or
 * elimination rounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/transform.h"

namespace {

// Fills row by row, so values[4] lands in m[1][0]. The iterator is not checked against the end, so
// a list must hold at least 16 numbers. The array parameter is a pointer, so the caller's matrix
// is written.
void setMatrix(Mtx4x4 m, std::initializer_list<double> values) {
    auto it = values.begin();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] = *it++;
}

void expectIdentity(const Mtx4x4 m, double tolerance, const std::string& what) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(m[i][j], i == j ? 1.0 : 0.0, tolerance) << what << " " << i << j;
}

TEST(Transforms, MultiplyingIntoAnOperandGivesTheSameProduct) {
    Mtx4x4 a, b, product, intoA, intoB;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // Small integers keep each sum exact, which is why EXPECT_EQ works below. Row 0 of a
            // is 1, 2, 3, 4 and column 0 of b is 2, -1, -2, -3, giving -18. Were that stored into
            // intoA at once, the next element would come out as -25 instead of -6.
            a[i][j] = i * 4 + j + 1;
            b[i][j] = (i == j ? 2.0 : 0.0) + j - i;
        }
    utMtxMultiply4x4(product, a, b);
    utMtxCopy4x4(intoA, a);
    utMtxMultiply4x4(intoA, intoA, b);
    utMtxCopy4x4(intoB, b);
    utMtxMultiply4x4(intoB, a, intoB);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double expected = 0.0;
            for (int k = 0; k < 4; ++k) expected += a[i][k] * b[k][j];
            EXPECT_EQ(product[i][j], expected);
            EXPECT_EQ(intoA[i][j], expected);
            EXPECT_EQ(intoB[i][j], expected);
        }
}

TEST(Transforms, InverseOfRigidAndGeneralMatrices) {
    const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
    // Aggregate initialization keeps the arrays behind the initializer_list members alive as long
    // as cases. Giving the struct a constructor would leave them dangling.
    const struct {
        const char* name;
        std::initializer_list<double> m;
    } cases[] = {
        {"rotation about z by 30 with a translation", {c30, -s30, 0, 5, s30, c30, 0, -2, 0, 0, 1, 7, 0, 0, 0, 1}},
        {"uniform scale by 2", {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1}},
        {"unit first column, second of length 2", {1, 0, 0, 3, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"shear with a perspective row", {1, 2, 0, 1, 0, 1, 3, 0, 4, 0, 1, 2, 0.5, 0, 0, 1}},
        {"needs pivoting", {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
        // Column lengths whose product is 1 without being a rotation.
        {"scale by 2 and 0.5", {2, 0, 0, 1, 0, 0.5, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1}},
        {"shear of unit columns", {1, 0.6, 0, 0, 0, 0.8, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"rotation over a perspective row", {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0.5, 1}},
    };
    for (const auto& c : cases) {
        Mtx4x4 m, inverse, product;
        setMatrix(m, c.m);
        // The source comes first and the result second, the reverse of utMtxMultiply4x4. A failure
        // must stop the test, because inverse would hold nothing usable to multiply.
        ASSERT_EQ(utMtxInvert4x4(m, inverse), 0) << c.name;
        utMtxMultiply4x4(product, m, inverse);
        expectIdentity(product, 1e-12, c.name);
        utMtxMultiply4x4(product, inverse, m);
        expectIdentity(product, 1e-12, c.name);
    }
    Mtx4x4 scale, inverse;
    setMatrix(scale, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1});
    utMtxInvert4x4(scale, inverse);
    EXPECT_EQ(inverse[1][1], 0.5);
}

// The caller hears of a singular matrix through the answer alone: nothing
// is printed from inside the elimination.
TEST(Transforms, SingularMatricesAnswerOneSilentlyAndLeaveTheResult) {
    const std::initializer_list<double> singular[] = {
        {1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 0, 0, 0, 1},  // an all-zero row
        {1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1},  // two dependent rows
    };
    for (const auto& values : singular) {
        Mtx4x4 m, result;
        setMatrix(m, values);
        // The nines are a marker: result[2][3] still being 9 afterwards shows that a failed
        // inversion did not write there.
        setMatrix(result, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
        // Capturing has to start before the call and be ended by GetCapturedStderr in the same
        // pass, since gtest does not allow two stderr captures at once.
        testing::internal::CaptureStderr();
        EXPECT_EQ(utMtxInvert4x4(m, result), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(result[2][3], 9);
    }
}

TEST(Transforms, PointsIgnoreRowThreeVectorsUseAllFour) {
    Mtx4x4 m;
    // With p = (1, 1, 1) the last row would give w = 0.5 * 3 + 2 = 3.5. The point comes out as 11,
    // 22, 33, so it is not divided by w, while the four-element vector does receive 3.5. Rotation
    // also drops the translation, leaving 1 and 3.
    setMatrix(m, {1, 0, 0, 10, 0, 2, 0, 20, 0, 0, 3, 30, 0.5, 0.5, 0.5, 2});
    double p[3] = {1, 1, 1};
    utMtxTransformPoint(p, m);
    EXPECT_EQ(p[0], 11);
    EXPECT_EQ(p[1], 22);
    EXPECT_EQ(p[2], 33);
    double v[4] = {1, 1, 1, 1};
    utMtxTransformVector4(v, m);
    EXPECT_EQ(v[3], 3.5);
    double r[3] = {1, 1, 1};
    utMtxRotateVector(r, m);
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ(r[2], 3);
}

TEST(Transforms, EqualityAllowsDifferencesUpToTheMargin) {
    Mtx4x4 a, b;
    utMtxSetIdentity(a);
    utMtxSetIdentity(b);
    b[2][3] = 0.0001;
    EXPECT_TRUE(utMtxEqual4x4(a, b));
    b[2][3] = 0.00011;
    EXPECT_FALSE(utMtxEqual4x4(a, b));
    // The transpose works in place and moves the element unchanged from [2][3] to [3][2].
    utMtxTranspose4x4(b);
    EXPECT_EQ(b[3][2], 0.00011);
}

// Angles in degrees; the matrix built from the angles read back is the
// matrix they were read from.
TEST(Transforms, RotationAnglesReadBackReproduceTheRotation) {
    const struct {
        const char* name;
        double a, b, c;
        // With b at 90 only a + c is fixed, so 10 and 20 read back as 0 and 30. These fields
        // therefore hold the pair expected back, which can differ from the pair put in.
        double expectA, expectC;  // NAN: not checked
    } cases[] = {
        {"general", 20, 35, -50, 20, -50},
        {"general negative b", -120, -10, 170, -120, 170},
        {"b at 90, a and c zero", 0, 90, 0, 0, 0},
        {"b at 90, a + c = 30", 10, 90, 20, 0, 30},
        {"b at 90, a = -90", -90, 90, 0, -90, 0},
        {"b at 90, a = 90", 90, 90, 0, 90, 0},
        {"b at -90, a - c = -90", -45, -90, 45, -45, 45},
        {"b at -90, a = 90", 90, -90, 0, 90, 0},
        {"b at -90, cos(a - c) = -1", 90, -90, -90, 90, -90},
        {"b at 90, cos(a + c) = -1", 90, 90, 90, 90, 90},
    };
    for (const auto& c : cases) {
        Mtx4x4 m, again;
        utMtxSetRotationAngles(c.a, c.b, c.c, m);
        // Starting values far outside the range of angles make an element that is never written
        // fail the checks.
        double angles[3] = {1234, 1234, 1234};
        utMtxGetRotationAngles(angles, m);
        EXPECT_NEAR(angles[0], c.expectA, 1e-3) << c.name;
        EXPECT_NEAR(angles[1], c.b, 1e-3) << c.name;
        EXPECT_NEAR(angles[2], c.expectC, 1e-3) << c.name;
        utMtxSetRotationAngles(angles[0], angles[1], angles[2], again);
        EXPECT_TRUE(utMtxEqual4x4(m, again)) << c.name;
    }
}

TEST(Transforms, RotationAnglesNearTheGimbalTakeTheCombinedForm) {
    // At b = 90 a true rotation leaves only a combination of a and c; a
    // skewed block carries more and takes the combined form.
    Mtx4x4 m;
    double angles[3] = {0, 0, 0};
    setMatrix(m, {0, 0, 1, 0, 0.2, 0.5, 0, 0, 0.1, 0.3, 0, 0, 0, 0, 0, 1});
    utMtxGetRotationAngles(angles, m);
    // The shortened pi matters: a fuller one would shift the first angle, about 152 degrees, by
    // some 2e-8, well past the 1e-9 tolerance.
    const double toDegrees = 180.0 / 3.141592654;
    EXPECT_NEAR(angles[1], 90.0, 1e-6);
    EXPECT_NEAR(angles[2], std::atan2(1 * 0.5 + 0.1, 0.3 - 1 * 0.2) * toDegrees, 1e-9);
    EXPECT_NEAR(angles[0],
                std::atan2(0.1 * 0.1 + 0.3 * 0.3 + 1 * 0.5 * 0.1 - 1 * 0.3 * 0.2, -(0.3 * 0.5 + 0.1 * 0.2) * 1) *
                    toDegrees,
                1e-9);
}

// Compares the dot products of the rows of the upper 3x3 block with the identity. The
// determinant's sign is not examined, so reflections pass as well as rotations.
bool orthogonal(const Mtx4x4 q) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double dot = 0.0;
            for (int k = 0; k < 3; ++k) dot += q[i][k] * q[j][k];
            if (std::fabs(dot - (i == j ? 1.0 : 0.0)) > 1e-9) return false;
        }
    return true;
}

TEST(Transforms, PolarDecompositionGivesAnOrthogonalAndASymmetricFactor) {
    const struct {
        const char* name;
        std::initializer_list<double> m;
    } cases[] = {
        {"general", {2, -1, 0.5, 7, 0.3, 1.5, -2, 8, 1, 0.2, 3, 9, 0, 0, 0, 1}},
        {"rotation and scale", {0, -3, 0, 0, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"reflection", {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"rank two", {1, 2, 0, 0, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"rank one", {1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"zero", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        Mtx4x4 m, s, q, product;
        setMatrix(m, c.m);
        // Rank-deficient and even zero input must succeed, with q still orthogonal; s then carries
        // the loss of rank.
        EXPECT_EQ(utMtxPolarDecompose(m, s, q), 0);
        EXPECT_TRUE(orthogonal(q)) << c.name;
        // The symmetric factor stands on the left, m = s * q; swapping the operands would
        // generally give another matrix. Only the 3x3 block is compared, so the translation 7, 8,
        // 9 in the first case plays no part.
        utMtxMultiply4x4(product, s, q);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                EXPECT_NEAR(s[i][j], s[j][i], 1e-12) << c.name;
                EXPECT_NEAR(product[i][j], m[i][j], 1e-9) << c.name << " " << i << j;
            }
    }
}

TEST(Transforms, LUDecompositionOfARowTable) {
    // The leading 0 forces a row exchange. The solution is (1, 2, 1): 2*2 + 1 = 5, 1 + 2 + 1 = 4
    // and 2*1 + 2 = 4.
    double rows[3][3] = {{0, 2, 1}, {1, 1, 1}, {2, 1, 0}};
    double* table[3] = {rows[0], rows[1], rows[2]};
    int permutation[3];
    double d = 0, b[3] = {5, 4, 4};
    ASSERT_EQ(utMtxLUDecomp(table, 3, permutation, &d), 0);
    // Relies on the table and permutation left by utMtxLUDecomp, and replaces the right-hand side
    // in b with the solution.
    utMtxLUBackSubst(table, 3, permutation, b);
    EXPECT_NEAR(b[0], 1, 1e-14);
    EXPECT_NEAR(b[1], 2, 1e-14);
    EXPECT_NEAR(b[2], 1, 1e-14);
    double zero[2][2] = {{1, 2}, {0, 0}};
    double* zeroTable[2] = {zero[0], zero[1]};
    EXPECT_EQ(utMtxLUDecomp(zeroTable, 2, permutation, &d), 1);
}

}  // namespace
