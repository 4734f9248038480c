#include "work/models/modflow/files/grid_lines.h"

#include <cstdlib>
#include <vector>

#include "data/grid/grid.h"

namespace {

int codeOf(int direction) {
    switch (direction) {
        case 0: return gd3DGrid.codeI;
        case 1: return gd3DGrid.codeJ;
        case 2: return gd3DGrid.codeK;
        default: return 0;
    }
}

// The grid-line array of the axis a direction runs along and its cell count.
double* linesOf(int direction, int* count) {
    switch (std::abs(codeOf(direction))) {
        case 1: *count = gd3DGrid.countX; return gd3DGrid.coordX;
        case 2: *count = gd3DGrid.countY; return gd3DGrid.coordY;
        case 3: *count = gd3DGrid.countZ; return gd3DGrid.coordZ;
        default: *count = 0; return nullptr;
    }
}

}  // namespace

int mfSetCellWidth(int direction, int n, double width) {
    int count = 0;
    double* lines = linesOf(direction, &count);
    if (!lines || n < 1 || n > count) return 0;
    lines[n] = lines[n - 1] + width;
    return n;
}

void mfFlipNegativeAxes(int countI, int countJ) {
    const int counts[2] = {countI, countJ};
    for (int d = 0; d < 2; ++d) {
        if (codeOf(d) >= 0) continue;
        int lineCount = 0;
        double* lines = linesOf(d, &lineCount);
        const int count = counts[d];
        if (!lines || count < 1 || count > lineCount) continue;
        const std::vector<double> old(lines, lines + count + 1);
        lines[0] = 0.0;
        for (int m = 1; m <= count; ++m)
            lines[m] = lines[m - 1] + old[static_cast<std::size_t>(count - m + 1)] - old[static_cast<std::size_t>(count - m)];
    }
}
