// The closest pair of points of a kriging data set: the randomised
// incremental grid method, expected linear time, so that a run over a few
// hundred thousand points can still name the pair that made its systems
// singular.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "data/interp/kriging/kriging.h"

namespace {

struct CellKey {
    std::int64_t i, j, k;
    bool operator==(const CellKey&) const = default;
};

struct CellHash {
    std::size_t operator()(const CellKey& c) const {
        std::uint64_t h = static_cast<std::uint64_t>(c.i) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<std::uint64_t>(c.j) + 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= static_cast<std::uint64_t>(c.k) + 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h);
    }
};

}  // namespace

KrigingClosestPair ikiClosestPair(int n, const double* x, const double* y, const double* z) {
    KrigingClosestPair best;
    std::vector<int> order;
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (int p = 0; p < n; ++p) {
        const double c[3] = {x[p], y[p], z[p]};
        if (!std::isfinite(c[0]) || !std::isfinite(c[1]) || !std::isfinite(c[2])) continue;
        for (int a = 0; a < 3; ++a) {
            lo[a] = order.empty() ? c[a] : std::min(lo[a], c[a]);
            hi[a] = order.empty() ? c[a] : std::max(hi[a], c[a]);
        }
        order.push_back(p);
    }
    if (order.size() < 2) return best;
    // A fixed seed: the same data name the same pair however often it runs.
    std::mt19937 random(20240601u);
    std::shuffle(order.begin(), order.end(), random);
    auto distance = [&](int p, int q) { return std::hypot(x[p] - x[q], y[p] - y[q], z[p] - z[q]); };
    best = {order[0], order[1], distance(order[0], order[1])};
    const double extent = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});

    double size = 0.0;
    std::unordered_map<CellKey, std::vector<int>, CellHash> cells;
    auto keyOf = [&](int p) {
        return CellKey{static_cast<std::int64_t>(std::floor((x[p] - lo[0]) / size)),
                       static_cast<std::int64_t>(std::floor((y[p] - lo[1]) / size)),
                       static_cast<std::int64_t>(std::floor((z[p] - lo[2]) / size))};
    };
    // The grid of the first count points in cells of the current distance;
    // false when the distance is too small for cell numbers to be exact
    // (the pair is then as close as the coordinates can tell).
    auto rebuild = [&](std::size_t count) {
        if (!(best.distance > 0.0) || extent / best.distance > 1e15) return false;
        size = best.distance;
        cells.clear();
        for (std::size_t t = 0; t < count; ++t) cells[keyOf(order[t])].push_back(order[t]);
        return true;
    };
    if (!rebuild(2)) return best;
    for (std::size_t t = 2; t < order.size(); ++t) {
        const int p = order[t];
        const CellKey c = keyOf(p);
        double nearest = best.distance;
        int partner = -1;
        for (std::int64_t di = -1; di <= 1; ++di)
            for (std::int64_t dj = -1; dj <= 1; ++dj)
                for (std::int64_t dk = -1; dk <= 1; ++dk) {
                    const auto found = cells.find({c.i + di, c.j + dj, c.k + dk});
                    if (found == cells.end()) continue;
                    for (int q : found->second) {
                        const double d = distance(p, q);
                        if (d < nearest) nearest = d, partner = q;
                    }
                }
        if (partner < 0) {
            cells[c].push_back(p);
            continue;
        }
        best = {std::min(p, partner), std::max(p, partner), nearest};
        if (!rebuild(t + 1)) break;
    }
    if (best.first > best.second) std::swap(best.first, best.second);
    return best;
}
