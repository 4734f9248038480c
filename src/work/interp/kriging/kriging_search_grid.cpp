// The kriging search grid: its blocks over the active points of the
// module's active scatter set.
#include "work/interp/kriging/kriging_search_grid.h"

#include <cmath>
#include <cstdint>

#include "data/interp/kriging/kriging.h"
#include "data/interp/scatter/scatter.h"
#include "data/tin/tin.h"

namespace {

constexpr int kMaxCount = 2147483647;

}  // namespace

void ikiScatterBounds(bool is2D, double b[6]) {
    b[0] = b[2] = b[4] = 1e15;
    b[1] = b[3] = b[5] = -1e15;
    // The 2D (module 8) or 3D (module 11) scatter sets.
    ScatterSet* set = scListOfModule(is2D ? 8 : 11)->active;
    for (TinVertex* v = set ? set->vertices.first : nullptr; v; v = v->next) {
        if (!v->active) continue;
        const double p[3] = {v->x, v->y, is2D ? 0.0 : v->z};
        for (int a = 0; a < 3; ++a) {
            // The bounds are kept in single precision.
            const double c = static_cast<float>(p[a]);
            b[2 * a] = std::fmin(b[2 * a], c);
            b[2 * a + 1] = std::fmax(b[2 * a + 1], c);
        }
    }
    if (is2D) b[4] = b[5] = 0.0;
}

double ikiScatterDiagonal(bool is2D) {
    double b[6];
    ikiScatterBounds(is2D, b);
    const double dx = b[1] - b[0], dy = b[3] - b[2], dz = b[5] - b[4];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void ikiSetSearchGrid(const int modes[3], double b[6]) {
    for (int a = 0; a < 3; ++a) {
        KrigingSearchAxis& g = krigingSettings.searchGrid[a];
        double& lo = b[2 * a];
        double& hi = b[2 * a + 1];
        const double extent = std::fabs(hi - lo);
        if (modes[a] == 1) {
            // A count below one has no blocks to size.
            if (g.blockCount < 1) continue;
            const double s = extent / g.blockCount;
            lo -= s / 2;
            hi += s / 2;
            g.blockSize = (extent + s) / g.blockCount;
            if (a == 2 && g.blockSize < 0.1) g.blockSize = 1.0;
        } else {
            // A block size of zero cannot divide the extent: the axis stays.
            if (!(g.blockSize > 0.0)) continue;
            const double count = std::ceil(extent / g.blockSize);
            g.blockCount = count < 1.0 ? 1 : (count > kMaxCount ? kMaxCount : static_cast<std::int32_t>(count));
            const double s = g.blockSize;
            lo -= s / 2;
            hi += s / 2;
        }
        g.origin = lo + g.blockSize / 2;
    }
}
