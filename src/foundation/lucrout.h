// Crout's LU decomposition with implicit partial pivoting and its
// substitution, shared by the matrix library and the 4x4 transforms. The
// matrix, permutation and scale are anything indexable over lo..hi.
#pragma once

#include <cmath>

namespace lucrout {

// False, with the matrix unchanged, when a row is all zero. With
// lastOnTie the pivot is the last row of the largest score, otherwise the
// first; a column whose scores are all 0 keeps its own row.
template <typename Matrix, typename Permutation, typename Scale>
bool decompose(Matrix& a, int lo, int hi, Permutation& permutation, Scale& scale, double* d, bool lastOnTie) {
    *d = 1.0;
    for (int i = lo; i <= hi; ++i) {
        double big = 0.0;
        for (int j = lo; j <= hi; ++j) big = std::fmax(big, std::fabs(a[i][j]));
        if (big == 0.0) return false;
        scale[i] = 1.0 / big;
    }
    for (int j = lo; j <= hi; ++j) {
        for (int i = lo; i < j; ++i) {
            double sum = a[i][j];
            for (int k = lo; k < i; ++k) sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
        }
        double best = 0.0;
        int pivot = j;
        for (int i = j; i <= hi; ++i) {
            double sum = a[i][j];
            for (int k = lo; k < j; ++k) sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
            const double score = scale[i] * std::fabs(sum);
            if (lastOnTie ? score >= best : score > best) {
                best = score;
                pivot = i;
            }
        }
        if (pivot != j) {
            for (int k = lo; k <= hi; ++k) {
                const double t = a[pivot][k];
                a[pivot][k] = a[j][k];
                a[j][k] = t;
            }
            *d = -*d;
            scale[pivot] = scale[j];
        }
        permutation[j] = pivot;
        if (a[j][j] == 0.0) a[j][j] = 1e-20;
        if (j != hi) {
            const double inverse = 1.0 / a[j][j];
            for (int i = j + 1; i <= hi; ++i) a[i][j] *= inverse;
        }
    }
    return true;
}

// Forward substitution through the permutation, skipping the leading zero
// sums, then back substitution.
template <typename Matrix, typename Permutation, typename Vector>
void backSubstitute(const Matrix& lu, int lo, int hi, const Permutation& permutation, Vector& b) {
    int first = lo - 1;
    for (int i = lo; i <= hi; ++i) {
        const int ip = permutation[i];
        double sum = b[ip];
        b[ip] = b[i];
        if (first >= lo) {
            for (int j = first; j < i; ++j) sum -= lu[i][j] * b[j];
        } else if (sum != 0.0) {
            first = i;
        }
        b[i] = sum;
    }
    for (int i = hi; i >= lo; --i) {
        double sum = b[i];
        for (int j = i + 1; j <= hi; ++j) sum -= lu[i][j] * b[j];
        b[i] = sum / lu[i][i];
    }
}

}  // namespace lucrout
