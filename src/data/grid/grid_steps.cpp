// Turning a length into grid-line positions: by a number of cells, or by a
// base cell that grows by the bias up to a limit size.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "foundation/messages.h"

// The count is a double so that a value too large for an int can still be compared. A NaN fails
// the comparison and is refused as well.
bool fdiCheckCellCount(char axis, double count) {
    if (count <= kGridMaxCellsPerDirection) return true;
    char text[160];
    std::snprintf(text, sizeof text, "The %c-dimension would have more than %d cells; a grid direction holds at most %d.",
                  axis, kGridMaxCellsPerDirection, kGridMaxCellsPerDirection);
    gnMessage(mkWarning, text);
    return false;
}

// Each cell is bias times the one before, scaled so that they add up to length: length 7, bias 2
// and 3 cells give a first size of 1 and positions 0, 1, 3, 7. The caller frees the array of
// numCells + 1 positions.
bool fdiGetCellStepsViaNumcells(double length, double bias, int numCells, double** coordinates) {
    *coordinates = nullptr;
    if (numCells < 1) return false;
    double* X = static_cast<double*>(std::malloc((static_cast<std::size_t>(numCells) + 1) * sizeof(double)));
    if (!X) {
        gnOutOfMemory("fdiGetCellStepsViaNumcells");
        return false;
    }
    double sum = 0.0, power = 1.0;
    for (int m = 0; m < numCells; ++m, power *= bias) sum += power;
    const double first = length / sum;
    X[0] = 0.0;
    double size = first;
    for (int m = 1; m <= numCells; ++m, size *= bias) X[m] = X[m - 1] + size;
    *coordinates = X;
    return true;
}

// Returns the number of positions, one more than the cells, in an array the caller frees. With a
// null array it returns 0 for refused sizes or a lack of memory, and kGridMaxCellsPerDirection + 2
// for too many cells.
int fdiGetCellSteps(double length, double base, double bias, double limit, double** coordinates) {
    *coordinates = nullptr;
    // A base or bias of 0 or less, or a limit of 0 or less, never ends the
    // growth: such sizes are refused where they are entered.
    if (!(base > 0.0) || !(bias > 0.0) || !(limit > 0.0) || !(length >= 0.0)) return 0;
    const double L = length, b = base, r = bias, m = limit;
    // The limit is a largest size for a growing bias and a smallest for a shrinking one; a bias of
    // 1 never passes it.
    auto beyond = [&](double d) { return (r > 1.0 && d > m) || (r < 1.0 && d < m); };
    if (b > L) {
        double* X = static_cast<double*>(std::malloc(2 * sizeof(double)));
        if (!X) {
            gnOutOfMemory("fdiGetCellSteps");
            return 0;
        }
        X[0] = 0.0;
        X[1] = L;
        *coordinates = X;
        return 2;
    }
    int n = 1;
    double T = b, p = 0.0;
    while (n <= kGridMaxCellsPerDirection) {
        const double d = b * std::pow(r, n);
        if (beyond(d) || T + d > L) break;
        ++n;
        T += d;
        p = d;
    }
    double R = L - T;
    double first = b, q = m, N = n;
    // p is still 0 when no second cell fitted after the base cell.
    bool allEqual = false;
    if (std::fabs(R) < 0.001) {
        q = m;
        N = n;
    } else if (p == 0.0) {
        first = q = L / 2.0;
        N = n + 1;
    } else {
        double k = std::ceil(R / m);
        q = R / k;
        if ((r < 1.0 && q < p) || (r >= 1.0 && q > p)) {
            N = n + k;
        } else {
            // The rest must not be cut finer than the grown cells before it, so grown cells are
            // given back one by one. Length 20, base 1, bias 2, limit 4: cells 1, 2, 4 leave 13,
            // or 4 cells of 3.25, less than 4. Giving back the 4 leaves 17, or 5 cells of 3.4,
            // more than 2, so N = 7.
            bool accepted = false;
            for (int j = n - 2; j >= 0; --j) {
                R += b * std::pow(r, j + 1);
                k += 1.0;
                q = R / k;
                const double bj = b * std::pow(r, j);
                if ((r < 1.0 && q < bj) || (r >= 1.0 && q > bj)) {
                    N = j + 1 + k;
                    accepted = true;
                    break;
                }
            }
            if (!accepted) {
                // Here R covers all but the base cell, so k + 1 equal cells replace the whole
                // division.
                N = k + 1.0;
                first = q = L / N;
                allEqual = true;
            }
        }
    }
    if (N > kGridMaxCellsPerDirection) return kGridMaxCellsPerDirection + 2;
    const int cells = static_cast<int>(N);
    double* X = static_cast<double*>(std::malloc((static_cast<std::size_t>(cells) + 1) * sizeof(double)));
    if (!X) {
        gnOutOfMemory("fdiGetCellSteps");
        return 0;
    }
    X[0] = 0.0;
    X[1] = first;
    for (int i = 1; i < cells; ++i) {
        const double d = b * std::pow(r, i);
        const bool grown = !allEqual && ((r < 1.0 && d > q) || (r >= 1.0 && d < q));
        X[i + 1] = X[i] + (grown ? d : q);
    }
    *coordinates = X;
    return cells + 1;
}
