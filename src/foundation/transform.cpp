/*
 * Does the matrix arithmetic for 4x4 transforms that act on column vectors, with the translation
 * in the last column. It covers products, point and vector transforms, inversion, conversion to
 * and from three rotation angles in degrees, and a polar split into a symmetric and an orthogonal
 * factor. The polar split iterates on the 3x3 block and hands singular blocks to helpers built on
 * reflections. The LU pair at the end works on matrices of any size through lucrout, decomposition
 * first and substitution after.
 */
#include "foundation/transform.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "foundation/geom3d.h"
#include "foundation/lucrout.h"
#include "foundation/messages.h"

namespace {

// The three values agree to the last digit (twice kHalfPi and four times kQuarterPi equal kPi), so
// the fixed angles used below convert to 90 and 45 degrees. Change them together.
constexpr double kPi = 3.141592654;
constexpr double kHalfPi = 1.570796327;
constexpr double kQuarterPi = 0.7853981635;

bool utiNear(double value, double target) { return std::fabs(value - target) <= 0.0001; }

// 3x3 block of result = s a + t b; other entries untouched.
void utiMtxCombine3x3(Mtx4x4 result, double s, const Mtx4x4 a, double t, const Mtx4x4 b) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) result[i][j] = s * a[i][j] + t * b[i][j];
}

// One-norm (largest column sum) or infinity-norm (largest row sum) of the block.
double utiMtxNorm3x3(const Mtx4x4 m, bool columns) {
    double best = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double sum = columns ? std::fabs(m[0][i]) + std::fabs(m[1][i]) + std::fabs(m[2][i])
                                   : std::fabs(m[i][0]) + std::fabs(m[i][1]) + std::fabs(m[i][2]);
        if (best < sum) best = sum;
    }
    return best;
}

Mpoint3 utiRow(const Mtx4x4 m, int r) { return {m[r][0], m[r][1], m[r][2]}; }

void utiSetRow(Mtx4x4 m, int r, const Mpoint3& v) {
    m[r][0] = v.x;
    m[r][1] = v.y;
    m[r][2] = v.z;
}

Mpoint3 utiCross(const Mpoint3& a, const Mpoint3& b) {
    Mpoint3 c;
    gmComputeCrossProduct(a.x, a.y, a.z, b.x, b.y, b.z, &c);
    return c;
}

double utiDot(const Mpoint3& a, const Mpoint3& b) { return gmComputeDotProduct(a.x, a.y, a.z, b.x, b.y, b.z); }

// Rows of the result: the cross products of the other two rows of k.
void utiMtxAdjointTranspose(const Mtx4x4 k, Mtx4x4 result) {
    // This is the cofactor matrix: divided by the determinant it is the inverse transpose of k.
    // result must not be k, whose rows are still read after the first one is written.
    utiSetRow(result, 0, utiCross(utiRow(k, 1), utiRow(k, 2)));
    utiSetRow(result, 1, utiCross(utiRow(k, 2), utiRow(k, 0)));
    utiSetRow(result, 2, utiCross(utiRow(k, 0), utiRow(k, 1)));
}

// The column of the largest magnitude entry, -1 when the block is zero.
int utiMtxFindMaxColumn(const Mtx4x4 m) {
    double best = 0.0;
    int column = -1;
    // The strict comparison keeps -1 for a zero block, which callers use to detect a lower rank. A
    // column returned here has a non-zero entry, as utiMtxMakeReflector needs.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(m[i][j]) > best) {
                best = std::fabs(m[i][j]);
                column = j;
            }
    return column;
}

// Householder vector that maps v onto the third axis.
Mpoint3 utiMtxMakeReflector(const Mpoint3& v) {
    // v must not be zero, or the scaling divides by zero. Adding the length with the sign of v.z
    // avoids cancellation. The result has squared length 2, so a reflection is x - u (u . x) with
    // no further factor. For v = (3, 0, 4) the unscaled u is (3, 0, 9), and v is mapped to (0, 0,
    // -5).
    const double length = std::sqrt(utiDot(v, v));
    Mpoint3 u = {v.x, v.y, v.z + (v.z < 0.0 ? -length : length)};
    const double s = std::sqrt(2.0 / utiDot(u, u));
    return {u.x * s, u.y * s, u.z * s};
}

void utiMtxReflectColumns(Mtx4x4 m, const Mpoint3& u) {
    for (int i = 0; i < 3; ++i) {
        const double s = u.x * m[0][i] + u.y * m[1][i] + u.z * m[2][i];
        m[0][i] -= u.x * s;
        m[1][i] -= u.y * s;
        m[2][i] -= u.z * s;
    }
}

void utiMtxReflectRows(Mtx4x4 m, const Mpoint3& u) {
    for (int i = 0; i < 3; ++i) {
        const double s = utiDot(u, utiRow(m, i));
        m[i][0] -= u.x * s;
        m[i][1] -= u.y * s;
        m[i][2] -= u.z * s;
    }
}

// Orthogonal factor of a block of rank 1 or 0.
void utiMtxPolarRank1(const Mtx4x4 k, Mtx4x4 q) {
    Mtx4x4 m;
    utMtxCopy4x4(m, k);
    utMtxSetIdentity(q);
    const int column = utiMtxFindMaxColumn(m);
    if (column < 0) return;
    // The first reflection moves the chosen column onto the third axis and the second does the
    // same for the remaining row, so a rank 1 block is left with m[2][2] alone. Its sign is all q
    // needs; repeating both reflections on q brings it back to the original axes.
    const Mpoint3 v1 = utiMtxMakeReflector({m[0][column], m[1][column], m[2][column]});
    utiMtxReflectColumns(m, v1);
    const Mpoint3 v2 = utiMtxMakeReflector(utiRow(m, 2));
    utiMtxReflectRows(m, v2);
    if (m[2][2] < 0.0) q[2][2] = -1.0;
    utiMtxReflectColumns(q, v1);
    utiMtxReflectRows(q, v2);
}

// Orthogonal factor of a block of rank 2 (or less), written into k.
void utiMtxPolarRank2(Mtx4x4 k, const Mtx4x4 adjoint) {
    const int column = utiMtxFindMaxColumn(adjoint);
    if (column < 0) {
        Mtx4x4 q;
        utiMtxPolarRank1(k, q);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) k[i][j] = q[i][j];
        return;
    }
    // With determinant zero, the columns of adjoint are perpendicular to the columns of k.
    // Reflecting such a column onto the third axis clears row 2 of k, and the second reflector
    // clears column 2, leaving a 2x2 problem.
    const Mpoint3 v1 = utiMtxMakeReflector({adjoint[0][column], adjoint[1][column], adjoint[2][column]});
    utiMtxReflectColumns(k, v1);
    const Mpoint3 v2 = utiMtxMakeReflector(utiCross(utiRow(k, 0), utiRow(k, 1)));
    utiMtxReflectRows(k, v2);
    const double w = k[0][0], x = k[0][1], y = k[1][0], z = k[1][1];
    // The rotation fits a leading block of positive determinant, the
    // reflection one of negative determinant.
    if (w * z > x * y) {
        // Closest rotation to the 2x2 block: for w = 2, z = 1 and x = y = 0, c is 3 / 3 and s is
        // 0, the identity. With z = -1 the other branch gives the diagonal 1, -1.
        double c = z + w, s = y - x;
        const double d = std::sqrt(c * c + s * s);
        c /= d;
        s /= d;
        k[0][0] = k[1][1] = c;
        k[0][1] = -s;
        k[1][0] = s;
    } else {
        double c = z - w, s = y + x;
        const double d = std::sqrt(c * c + s * s);
        c /= d;
        s /= d;
        k[0][0] = -c;
        k[1][1] = c;
        k[0][1] = k[1][0] = s;
    }
    // The direction the block flattened gets a unit entry, which makes the factor orthogonal. A
    // reflection is its own inverse, so applying v1 to the columns and v2 to the rows again undoes
    // both.
    k[0][2] = k[2][0] = k[1][2] = k[2][1] = 0.0;
    k[2][2] = 1.0;
    utiMtxReflectColumns(k, v1);
    utiMtxReflectRows(k, v2);
}

}  // namespace

void utMtxSetIdentity(Mtx4x4 m) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] = i == j ? 1.0 : 0.0;
}

void utMtxCopy4x4(Mtx4x4 destination, const Mtx4x4 source) {
    // memmove allows source and destination to be the same matrix. The size comes from the type
    // because an array parameter is only a pointer.
    std::memmove(destination, source, sizeof(Mtx4x4));
}

void utMtxTranspose4x4(Mtx4x4 m) {
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            const double t = m[i][j];
            m[i][j] = m[j][i];
            m[j][i] = t;
        }
}

void utMtxMultiply4x4(Mtx4x4 result, const Mtx4x4 a, const Mtx4x4 b) {
    // Working from copies lets result be a or b, as each entry needs a whole row and column of the
    // inputs.
    Mtx4x4 ca, cb;
    utMtxCopy4x4(ca, a);
    utMtxCopy4x4(cb, b);
    for (int i = 3; i >= 0; --i)
        for (int j = 3; j >= 0; --j) {
            result[i][j] = 0.0;
            for (int k = 3; k >= 0; --k) result[i][j] += ca[i][k] * cb[k][j];
        }
}

void utMtxTransformPoint(double point[3], const Mtx4x4 m) {
    // The old coordinates are saved because point is overwritten row by row. The bottom row of m
    // is not used, so there is no perspective division.
    const double x = point[0], y = point[1], z = point[2];
    for (int r = 0; r < 3; ++r) point[r] = m[r][0] * x + m[r][1] * y + m[r][2] * z + m[r][3];
}

void utMtxTransformVector4(double vector[4], const Mtx4x4 m) {
    const double v[4] = {vector[0], vector[1], vector[2], vector[3]};
    for (int r = 0; r < 4; ++r) vector[r] = m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2] + m[r][3] * v[3];
}

void utMtxRotateVector(double vector[3], const Mtx4x4 m) {
    const double v[3] = {vector[0], vector[1], vector[2]};
    for (int r = 0; r < 3; ++r) vector[r] = m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2];
}

int utMtxInvert4x4(const Mtx4x4 m, Mtx4x4 result) {
    Mtx4x4 work;
    utMtxCopy4x4(work, m);

    // A rigid transform inverts by transposing its rotation. The product of
    // the squared column lengths alone would also let through a scale of 2
    // and 0.5, a shear of unit columns or a perspective row, whose inverse
    // is no transpose: each column must be a unit vector, at right angles
    // to the others, over the row (0, 0, 0, 1).
    double product = 1.0;
    bool rigid = m[3][0] == 0.0 && m[3][1] == 0.0 && m[3][2] == 0.0 && m[3][3] == 1.0;
    for (int c = 0; c < 3; ++c) {
        const double length = m[0][c] * m[0][c] + m[1][c] * m[1][c] + m[2][c] * m[2][c];
        product *= length;
        rigid = rigid && length > 0.999 && length < 1.001;
        for (int d = c + 1; d < 3; ++d)
            rigid = rigid && std::fabs(m[0][c] * m[0][d] + m[1][c] * m[1][d] + m[2][c] * m[2][d]) < 0.001;
    }
    // A mirrored matrix passes too, since its transpose is still its inverse. result must not be m
    // on this path, because m is read while result is written. The new translation is the old one
    // turned back and negated: an unrotated shift of (5, 0, 0) gives (-5, 0, 0).
    if (rigid && product > 0.999 && product < 1.001) {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) result[i][j] = m[j][i];
            result[i][3] = -(m[0][i] * m[0][3] + m[1][i] * m[1][3] + m[2][i] * m[2][3]);
        }
        result[3][0] = result[3][1] = result[3][2] = 0.0;
        result[3][3] = 1.0;
        return 0;
    }

    // A singular matrix is the caller's to handle (1 back, result untouched).
    auto singular = []() { return 1; };
    // Pivot candidates are weighed against the largest entry of their row, so a row in large units
    // does not win by size alone.
    double scale[4];
    for (int i = 0; i < 4; ++i) {
        double big = 0.0;
        for (int j = 0; j < 4; ++j) big = std::fmax(big, std::fabs(work[i][j]));
        if (big == 0.0) return singular();
        scale[i] = 1.0 / big;
    }
    int used[4] = {0, 0, 0, 0};
    int pivotRow[4], pivotColumn[4];
    for (int pass = 0; pass < 4; ++pass) {
        double best = 0.0;
        int row = -1, column = -1;
        for (int j = 0; j < 4; ++j) {
            if (used[j] == 1) continue;
            for (int k = 0; k < 4; ++k) {
                if (used[k] == 0) {
                    const double score = std::fabs(work[j][k]) * scale[j];
                    // Accepting equality with 0 means a pivot is still picked when the remaining
                    // entries are all zero; the test for a zero pivot below then reports the
                    // matrix as singular.
                    if (score >= best) {
                        best = score;
                        row = j;
                        column = k;
                    }
                } else if (used[k] > 1) {
                    return singular();
                }
            }
        }
        if (column < 0) return singular();
        ++used[column];
        if (row != column) {
            for (int l = 0; l < 4; ++l) {
                const double t = work[row][l];
                work[row][l] = work[column][l];
                work[column][l] = t;
            }
            const double t = scale[row];
            scale[row] = scale[column];
            scale[column] = t;
        }
        pivotRow[pass] = row;
        pivotColumn[pass] = column;
        if (work[column][column] == 0.0) return singular();
        const double inverse = 1.0 / work[column][column];
        // The inverse is built in place. Setting the pivot to 1 before scaling leaves 1 / pivot in
        // its slot, and clearing work[r][column] before the subtraction does the same job for the
        // other rows.
        work[column][column] = 1.0;
        for (int l = 0; l < 4; ++l) work[column][l] *= inverse;
        for (int r = 0; r < 4; ++r) {
            if (r == column) continue;
            const double factor = work[r][column];
            work[r][column] = 0.0;
            for (int l = 0; l < 4; ++l) work[r][l] -= work[column][l] * factor;
        }
    }
    // Row swaps of the matrix become column swaps of its inverse, and must be undone last one
    // first.
    for (int pass = 3; pass >= 0; --pass) {
        if (pivotRow[pass] == pivotColumn[pass]) continue;
        for (int r = 0; r < 4; ++r) {
            const double t = work[r][pivotRow[pass]];
            work[r][pivotRow[pass]] = work[r][pivotColumn[pass]];
            work[r][pivotColumn[pass]] = t;
        }
    }
    utMtxCopy4x4(result, work);
    return 0;
}

// The tolerance is absolute and per entry, so equality does not chain: 0 matches 0.00008 and that
// matches 0.00016, but 0 does not match 0.00016.
bool utMtxEqual4x4(const Mtx4x4 a, const Mtx4x4 b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (std::fabs(a[i][j] - b[i][j]) > 0.0001) return false;
    return true;
}

// The product is a turn by a about x, times b about y, times c about z, so a point is turned by c
// first. With c = 90 alone, (1, 0, 0) goes to (0, 1, 0). Any translation in m is cleared.
void utMtxSetRotationAngles(double a, double b, double c, Mtx4x4 m) {
    const double ra = a * kPi / 180.0, rb = b * kPi / 180.0, rc = c * kPi / 180.0;
    const double ca = std::cos(ra), sa = std::sin(ra);
    const double cb = std::cos(rb), sb = std::sin(rb);
    const double cc = std::cos(rc), sc = std::sin(rc);
    utMtxSetIdentity(m);
    m[0][0] = cc * cb;
    m[0][1] = -cb * sc;
    m[0][2] = sb;
    m[1][0] = cc * sa * sb + sc * ca;
    m[1][1] = cc * ca - sb * sa * sc;
    m[1][2] = -cb * sa;
    m[2][0] = sa * sc - ca * cc * sb;
    m[2][1] = ca * sb * sc + cc * sa;
    m[2][2] = cb * ca;
}

void utMtxGetRotationAngles(double angles[3], const Mtx4x4 m) {
    const double toDegrees = 180.0 / kPi;
    double a = 0.0, c = 0.0;
    bool found = true;
    // Rounding can push the entry just past 1, where asin gives NaN, hence the clamp. b lies in
    // -90 to 90, so the angles (0, 120, 0) come back as an equal turn with b = 60 and a and c at
    // 180 or -180.
    const double b = std::asin(std::fmax(-1.0, std::fmin(1.0, m[0][2])));
    // The limit of 0.0001 corresponds to b within about 0.8 degrees of +-90, where the cosine of b
    // is too small to divide out of the other entries.
    if (std::fabs(1.0 - std::fabs(m[0][2])) >= 0.0001) {
        a = std::atan2(-m[1][2], m[2][2]);
        c = std::atan2(-m[0][1], m[0][0]);
    } else {
        // b at +-90 degrees: only a combination of a and c is determined.
        const double d = m[0][2] * m[1][1] + m[2][0];
        const double e = m[2][1] - m[0][2] * m[1][0];
        // For a true rotation d is sin a sin c cos² b and e is cos c sin a cos² b, at most about
        // 0.0002 this close to +-90, so it goes on to the cases below.
        if (std::fabs(d) > 0.001 || std::fabs(e) > 0.001) {
            c = std::atan2(d, e);
            a = std::atan2(m[2][0] * m[2][0] + m[2][1] * m[2][1] + m[0][2] * m[1][1] * m[2][0] -
                               m[0][2] * m[2][1] * m[1][0],
                           -(m[2][1] * m[1][1] + m[2][0] * m[1][0]) * m[0][2]);
        } else {
            // At b = 90, m[1][0] is sin(a + c) and m[1][1] is cos(a + c), so only the sum is
            // known; at -90 only c - a is. With b = 90 and both m[1][0] and m[2][1] at 1 the sum
            // is 90, and a = 90, c = 0 is chosen.
            const bool m10zero = utiNear(m[1][0], 0.0), m21zero = utiNear(m[2][1], 0.0);
            if ((!m10zero || !m21zero) && (!utiNear(m[2][0], 0.0) || !utiNear(m[1][1], 0.0))) {
                a = 0.0;
                c = std::asin(std::fmax(-1.0, std::fmin(1.0, m[1][0])));
            } else if (utiNear(m[1][0], -1.0) && utiNear(m[2][1], -1.0)) {
                a = -kHalfPi;
                c = 0.0;
            } else if (utiNear(m[1][0], 1.0) && utiNear(m[2][1], 1.0)) {
                a = kHalfPi;
                c = 0.0;
            } else if (utiNear(m[1][0], 1.0) && utiNear(m[2][1], -1.0)) {
                a = -kQuarterPi;
                c = kQuarterPi;
            } else if (utiNear(m[1][0], -1.0) && utiNear(m[2][1], 1.0) && utiNear(m[0][2], -1.0)) {
                a = kHalfPi;
                c = 0.0;
            } else if (!m10zero || !m21zero) {
                a = kQuarterPi;
                c = kQuarterPi;
            } else if (utiNear(m[1][1], 1.0)) {
                a = 0.0;
                c = 0.0;
            } else if (utiNear(m[1][1], -1.0) && utiNear(m[0][2], -1.0)) {
                a = kHalfPi;
                c = -kHalfPi;
            } else if (utiNear(m[1][1], -1.0) && utiNear(m[0][2], 1.0)) {
                a = kHalfPi;
                c = kHalfPi;
            } else {
                found = false;  // a and c keep what the caller had in the output
            }
        }
    }
    // b is known in every case and is written regardless, but a and c may be left alone, so the
    // caller should fill angles beforehand.
    if (found) {
        angles[0] = a * toDegrees;
        angles[2] = c * toDegrees;
    }
    angles[1] = b * toDegrees;
}

// Splits the block so that m = s q, with any mirroring left in q. k holds the transpose of the
// block and becomes the transpose of q. m is read again after q is written, so q must not be m.
// The return value is always 0.
int utMtxPolarDecompose(const Mtx4x4 m, Mtx4x4 s, Mtx4x4 q) {
    // Only the 3x3 block is factored: k, and so q and s, are the identity
    // outside it.
    Mtx4x4 k, adjoint, next;
    utMtxSetIdentity(k);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) k[i][j] = m[j][i];
    double normOne = utiMtxNorm3x3(k, true);
    double normInf = utiMtxNorm3x3(k, false);
    // utiMtxCombine3x3 fills only the 3x3 block, so this copy supplies the border entries that
    // later go back into k.
    utMtxCopy4x4(next, k);
    // Scaled Newton iteration towards the orthogonal factor, until the step
    // is below 1e-6 of the iterate; it converges quadratically, the bound
    // only guards against a non-finite input.
    for (int iteration = 0; iteration < 100; ++iteration) {
        utiMtxAdjointTranspose(k, adjoint);
        const double det = utiDot(utiRow(k, 0), utiRow(adjoint, 0));
        // This exit also keeps a zero block, whose norms are zero, from reaching the division
        // below. The helper leaves its factor in k, where the code after the loop expects it.
        if (det == 0.0) {
            utiMtxPolarRank2(k, adjoint);
            break;
        }
        const double gamma = std::sqrt(
            std::sqrt(utiMtxNorm3x3(adjoint, true) * utiMtxNorm3x3(adjoint, false) / (normOne * normInf)) /
            std::fabs(det));
        utiMtxCombine3x3(next, gamma * 0.5, k, 0.5 / (gamma * det), adjoint);
        Mtx4x4 change;
        utMtxCopy4x4(change, k);
        utiMtxCombine3x3(change, 1.0, k, -1.0, next);
        const double error = utiMtxNorm3x3(change, true);
        // Both norms follow the iterate: with stale ones the scaling factor
        // does not tend to 1 and the iteration settles on a multiple of the
        // orthogonal factor.
        normOne = utiMtxNorm3x3(next, true);
        normInf = utiMtxNorm3x3(next, false);
        utMtxCopy4x4(k, next);
        if (!(error > normOne * 1.0e-6)) break;
    }
    utMtxCopy4x4(q, k);
    utMtxTranspose4x4(q);
    Mtx4x4 block;
    utMtxSetIdentity(block);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) block[i][j] = m[i][j];
    utMtxMultiply4x4(s, block, k);
    // s is symmetric in exact arithmetic; averaging mirrored entries removes the rounding
    // difference.
    for (int i = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j) s[i][j] = s[j][i] = 0.5 * (s[i][j] + s[j][i]);
    return 0;
}

int utMtxLUDecomp(double** a, int n, int* permutation, double* d) {
    std::vector<double> scale;
    try {
        scale.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("utMtxLUDecomp");
        return 1;
    }
    double* scaleData = scale.data();
    // The bounds are inclusive, 0 to n - 1. Success is turned into 0 here, while a failed
    // decomposition and a failed allocation both give 1.
    return lucrout::decompose(a, 0, n - 1, permutation, scaleData, d, false) ? 0 : 1;
}

// lu and permutation must come from a utMtxLUDecomp call with the same n that returned 0; one
// decomposition can serve several right-hand sides.
void utMtxLUBackSubst(double** lu, int n, const int* permutation, double* b) {
    lucrout::backSubstitute(lu, 0, n - 1, permutation, b);
}
