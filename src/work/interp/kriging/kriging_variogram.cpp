// Sample (experimental) variograms: the pairs of points along a direction,
// sorted into lag classes, with one of eight measures per class.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "foundation/parallel.h"

#include "data/interp/kriging/kriging.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

constexpr double kPi = 3.141592654;

// What every pair is tested and measured with, copied once so that the pair
// loop keeps it in registers.
struct PairRules {
    double ux, uy, ca, uz, uh, cd;
    double azimuthBandwidth, dipBandwidth;
    double perLag, lagSeparation, lagTolerance;
    double tmin, tmax, maxDistance2;
    int lagCount, classes, measureCode;
    bool omnidirectional;
};

// The points sorted by the cell they fall in (cells listed row by row), so
// that the partners of a point lie in a few runs of consecutive entries.
struct CellSortedPoints {
    std::vector<double> x, y, z, value;
    std::vector<int> index;  // the point's place in the caller's arrays
    std::vector<int> cellStart;
    long long cellCount[3] = {1, 1, 1};
    double lo[3] = {0.0, 0.0, 0.0};
    double side = 0.0;
    double pad = 0.0;  // the reach and a margin for the rounding of coordinates
    double slack = 0.0;  // what the rounding may move a point across a cell's border
};

// How far, at least, the points of cell row c lie from a point at pc in
// cell row own along the axis.
double rowGap(const CellSortedPoints& s, int axis, long long c, long long own, double pc) {
    if (c == own) return 0.0;
    const double g = c > own ? s.lo[axis] + static_cast<double>(c) * s.side - pc
                             : pc - (s.lo[axis] + static_cast<double>(c + 1) * s.side);
    return g - s.slack > 0.0 ? g - s.slack : 0.0;
}

long long cellAlong(const CellSortedPoints& s, int axis, double c) {
    if (!(s.side > 0.0)) return 0;
    const double f = std::floor((c - s.lo[axis]) / s.side);
    if (!(f > 0.0)) return 0;
    const double last = static_cast<double>(s.cellCount[axis] - 1);
    return f >= last ? s.cellCount[axis] - 1 : static_cast<long long>(f);
}

// One pair (a, b) = (tail, head) into class k of the bins `out` (seven
// arrays of `classes` entries). An omnidirectional pair also counts
// reversed, and every measure is symmetric in the two values, so only the
// head and tail sums differ.
inline void accumulate(const PairRules& r, double* out, int k, double h, double tail, double head) {
    const int classes = r.classes;
    double m = 0.0;
    switch (r.measureCode) {
    case 1:
    case 5: m = (head - tail) * (head - tail); break;
    case 3:
    case 4: m = tail * head; break;
    case 6: {
        if (!(std::fabs(tail + head) > 0.00001)) return;
        const double q = 2.0 * (tail - head) / (tail + head);
        m = q * q;
        break;
    }
    case 7: {
        if (!(tail > 0.00001 && head > 0.00001)) return;
        const double q = std::log(tail) - std::log(head);
        m = q * q;
        break;
    }
    case 8: m = std::sqrt(std::fabs(head - tail)); break;
    case 9: m = std::fabs(head - tail); break;
    default: break;
    }
    double* const outPairs = out;
    double* const outDistance = out + classes;
    double* const outMeasure = out + 2 * classes;
    double* const outTail = out + 3 * classes;
    double* const outHead = out + 4 * classes;
    double* const outHeadSquares = out + 5 * classes;
    double* const outTailSquares = out + 6 * classes;
    if (r.omnidirectional) {
        outPairs[k] += 2.0;
        outDistance[k] += 2.0 * h;
        outMeasure[k] += 2.0 * m;
        outTail[k] += tail + head;
        outHead[k] += head + tail;
        if (r.measureCode == 4) {
            outHeadSquares[k] += head * head + tail * tail;
            outTailSquares[k] += tail * tail + head * head;
        }
        return;
    }
    outPairs[k] += 1.0;
    outDistance[k] += h;
    outMeasure[k] += m;
    outTail[k] += tail;
    outHead[k] += head;
    if (r.measureCode == 4) {
        outHeadSquares[k] += head * head;
        outTailSquares[k] += tail * tail;
    }
}

// Per worker: the partners a point finds, as offsets from it, and what the
// classing makes of them.
struct PartnerBuffers {
    struct Run {
        int from, to;
    };
    std::vector<Run> runs;  // the entries a point tests, row by row
    std::vector<int> partner;
    std::vector<double> dx, dy, dz, h2, h, c1;
    std::vector<int> klass;
    // Room for at least `size` partners; they grow with the largest
    // neighbourhood met rather than with the point count.
    bool fit(std::size_t size) {
        if (size <= partner.size()) return true;
        const std::size_t room = std::max(size, 2 * partner.size());
        try {
            partner.resize(room);
            klass.resize(room);
            for (auto* v : {&dx, &dy, &dz, &h2, &h, &c1}) v->resize(room);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
};

// The pairs of the sorted points [begin, end) with their partners, each
// unordered pair once: a point takes the rows after its own and, in its own
// row, the entries from itself on. A pair is measured from the point that
// comes first in the caller's arrays to the other, as a scan of all pairs
// in that order would.
template <bool Is2D>
bool scanPoints(const PairRules& rules, const CellSortedPoints& s, int begin, int end, double* bins,
                PartnerBuffers& buffers) {
    const PairRules r = rules;
    const double* const sx = s.x.data();
    const double* const sy = s.y.data();
    const double* const sz = s.z.data();
    const double* const sv = s.value.data();
    const int* const sIndex = s.index.data();
    const int* const cellStart = s.cellStart.data();
    const long long nx = s.cellCount[0], ny = s.cellCount[1];
    for (int p = begin; p < end; ++p) {
        const double px = sx[p], py = sy[p], pz = Is2D ? 0.0 : sz[p];
        const int pIndex = sIndex[p];
        const long long ownY = cellAlong(s, 1, py), ownZ = Is2D ? 0 : cellAlong(s, 2, pz);
        const long long y0 = cellAlong(s, 1, py - s.pad), y1 = cellAlong(s, 1, py + s.pad);
        const long long z0 = Is2D ? 0 : cellAlong(s, 2, pz - s.pad), z1 = Is2D ? 0 : cellAlong(s, 2, pz + s.pad);
        buffers.runs.clear();
        std::size_t tested = 0;
        for (long long cz = std::max(z0, ownZ); cz <= z1; ++cz)
            for (long long cy = cz == ownZ ? std::max(y0, ownY) : y0; cy <= y1; ++cy) {
                // The row's cells as far along x as the reach goes past
                // the row's nearest edge; the margin under the root holds
                // the rounding of a difference near zero.
                const double gy = rowGap(s, 1, cy, ownY, py);
                const double gz = Is2D ? 0.0 : rowGap(s, 2, cz, ownZ, pz);
                const double left = s.pad * s.pad - gy * gy - gz * gz;
                if (left < 0.0) continue;
                const double wx = std::sqrt(left + 1e-15 * s.pad * s.pad);
                const long long x0 = cellAlong(s, 0, px - wx), x1 = cellAlong(s, 0, px + wx);
                const long long row = (cz * ny + cy) * nx;
                int q = cellStart[static_cast<std::size_t>(row + x0)];
                const int qEnd = cellStart[static_cast<std::size_t>(row + x1 + 1)];
                if (cz == ownZ && cy == ownY) q = std::max(q, p);
                if (q >= qEnd) continue;
                try {
                    buffers.runs.push_back({q, qEnd});
                } catch (const std::bad_alloc&) {
                    return false;
                }
                tested += static_cast<std::size_t>(qEnd - q);
            }
        if (!buffers.fit(tested)) return false;
        int* const partner = buffers.partner.data();
        double* const offX = buffers.dx.data();
        double* const offY = buffers.dy.data();
        double* const offZ = buffers.dz.data();
        double* const offH2 = buffers.h2.data();
        double* const offH = buffers.h.data();
        double* const offC1 = buffers.c1.data();
        int* const klass = buffers.klass.data();
        // The distance test runs branch-free over consecutive entries and
        // keeps the partners within reach in a fixed order, each with its
        // offset turned to run from the earlier point of the pair to the
        // later (a difference turned round is exactly its negation).
        int within = 0;
        for (const PartnerBuffers::Run& run : buffers.runs)
            for (int q = run.from; q < run.to; ++q) {
                const double sign = sIndex[q] >= pIndex ? 1.0 : -1.0;
                const double dx = sx[q] - px, dy = sy[q] - py, dz = Is2D ? 0.0 : sz[q] - pz;
                const double h2 = dx * dx + dy * dy + dz * dz;
                partner[within] = q;
                offX[within] = sign * dx;
                offY[within] = sign * dy;
                if (!Is2D) offZ[within] = sign * dz;
                offH2[within] = h2;
                within += h2 <= r.maxDistance2 ? 1 : 0;
            }
        // The class of each pair, 0 where a test turns it away; the tests
        // are combined without branches, so a divisor is kept from zero
        // where its quotient is not used.
        const double lastLag = static_cast<double>(r.lagCount);
        for (int w = 0; w < within; ++w) {
            const double dx = offX[w], dy = offY[w], dz = Is2D ? 0.0 : offZ[w];
            const double h = std::sqrt(offH2[w]);
            const bool apart = h > 0.00001;
            const double lag = static_cast<double>(static_cast<int>(std::min(h * r.perLag + 0.5, lastLag + 1.0)));
            bool keep = (!apart) | ((lag <= lastLag) & !(std::fabs(h - lag * r.lagSeparation) > r.lagTolerance));
            const double divisor = apart ? h : 1.0;
            double c1 = 0.0;
            if (Is2D) {
                const double along = (r.uy * dy + r.ux * dx) / divisor;
                c1 = apart ? along : 0.0;
                keep = keep & !(apart & (std::fabs(c1) < r.ca));
            } else {
                double hxy = std::sqrt(dx * dx + dy * dy);
                const bool flat = hxy < 0.00001;
                const double along = (dx * r.ux + dy * r.uy) / (flat ? 1.0 : hxy);
                c1 = flat ? 1.0 : along;
                keep = keep & !(std::fabs(c1) < r.ca);
                hxy = c1 < 0.0 ? -hxy : hxy;
                keep = keep & !(apart & (std::fabs((r.uh * hxy + r.uz * dz) / divisor) < r.cd));
                keep = keep & !(std::fabs(r.uh * dz - r.uz * hxy) > r.dipBandwidth);
            }
            keep = keep & !(std::fabs(r.ux * dy - r.uy * dx) > r.azimuthBandwidth);
            offH[w] = h;
            offC1[w] = c1;
            klass[w] = static_cast<int>(keep ? (apart ? lag + 2.0 : 1.0) : 0.0);
        }
        for (int w = 0; w < within; ++w) {
            const int k = klass[w];
            if (k == 0) continue;
            const int q = partner[w];
            const bool forward = sIndex[q] >= pIndex;
            const double vi = forward ? sv[p] : sv[q], vj = forward ? sv[q] : sv[p];
            const bool up = offC1[w] >= 0.0;
            const double tail = up ? vj : vi;
            const double head = up ? vi : vj;
            if (!(r.tmin <= tail && tail < r.tmax && r.tmin <= head && head < r.tmax)) continue;
            accumulate(r, bins, k, offH[w], tail, head);
        }
    }
    return true;
}

}  // namespace

bool ikiVariogramPairs(bool is2D, int n, const double* x, const double* y, const double* z, const double* values,
                       double tmin, double tmax, int lagCount, double lagSeparation, double lagTolerance,
                       double azimuth, double azimuthTolerance, double azimuthBandwidth, double dip,
                       double dipTolerance, double dipBandwidth, int measureCode, double* pairs, double* distance,
                       double* measure, double* headMean, double* tailMean, double* headSquares,
                       double* tailSquares) {
    PairRules r{};
    const double a = (90.0 - azimuth) * kPi / 180.0;
    r.ux = std::cos(a);
    r.uy = std::sin(a);
    r.ca = azimuthTolerance > 0.0 ? std::cos(azimuthTolerance * kPi / 180.0) : std::cos(0.7853981635);
    const double d = (90.0 - dip) * kPi / 180.0;
    r.uz = std::cos(d);
    r.uh = std::sin(d);
    r.cd = dipTolerance > 0.0 ? std::cos(dipTolerance * kPi / 180.0) : std::cos(0.7853981635);
    r.azimuthBandwidth = azimuthBandwidth;
    r.dipBandwidth = dipBandwidth;
    r.omnidirectional = azimuthTolerance >= 90.0;
    r.perLag = 1.0 / lagSeparation;
    r.lagSeparation = lagSeparation;
    r.lagTolerance = lagTolerance;
    r.lagCount = lagCount;
    r.tmin = tmin;
    r.tmax = tmax;
    r.measureCode = measureCode;
    const double reach = (lagCount + 0.49999) * lagSeparation;
    r.maxDistance2 = reach * reach;
    constexpr const char* kTitle = "Calculating Experimental Variogram...";
    gnProgress(0.0, kTitle, 0);
    r.classes = lagCount + 5;  // the arrays' length, as the caller made them
    auto outOfMemory = [&] {
        gnOutOfMemory("ikiVariogramPairs");
        gnProgress(1.0, kTitle, 2);
        return false;
    };

    // Pairs beyond the largest lag count in no class: a grid of cells a
    // quarter of the reach wide finds each point's partners in the cells
    // around its own, row by row as far as the reach goes, so the classes
    // get the same pairs as from all n^2 / 2.
    const int dims = is2D ? 2 : 3;
    const double* axis[3] = {x, y, z};
    auto finite = [&](int i) {
        return std::isfinite(x[i]) && std::isfinite(y[i]) && (is2D || std::isfinite(z[i]));
    };
    CellSortedPoints s;
    double hi[3] = {0.0, 0.0, 0.0};
    double largest = 0.0;
    int m = 0;
    for (int i = 0; i < n; ++i) {
        if (!finite(i)) continue;
        for (int a = 0; a < dims; ++a) {
            const double c = axis[a][i];
            if (m == 0 || c < s.lo[a]) s.lo[a] = c;
            if (m == 0 || c > hi[a]) hi[a] = c;
            largest = std::fmax(largest, std::fabs(c));
        }
        ++m;
    }
    // No more cells than about twice the points.
    const bool reachable = reach > 0.0 && std::isfinite(reach);
    s.side = reachable ? reach / 4.0 : 0.0;
    const double room = 2.0 * std::max(1, m) + 1.0;
    for (int pass = 0; pass < 64; ++pass) {
        double cells = 1.0;
        for (int a = 0; a < dims; ++a) {
            const double extent = hi[a] - s.lo[a];
            const double c = s.side > 0.0 ? std::floor(extent / s.side) + 1.0 : 1.0;
            s.cellCount[a] = c < 1.0 || !std::isfinite(c) ? 1 : static_cast<long long>(std::min(c, 2e9));
            cells *= static_cast<double>(s.cellCount[a]);
        }
        if (cells <= room || s.side <= 0.0) break;
        s.side *= 2.0;
    }
    // A partner within reach may be found a rounding beyond it, in
    // coordinates as large as the largest.
    s.pad = reachable ? reach * (1.0 + 1e-9) + largest * 1e-13 : 0.0;
    s.slack = reachable ? (reach + s.side) * 1e-9 + largest * 1e-13 : 0.0;
    const long long totalCells = s.cellCount[0] * s.cellCount[1] * s.cellCount[2];
    std::vector<long long> cellOfPoint;
    try {
        s.cellStart.assign(static_cast<std::size_t>(totalCells) + 1, 0);
        cellOfPoint.assign(static_cast<std::size_t>(n > 0 ? n : 0), -1);
        for (auto* v : {&s.x, &s.y, &s.z, &s.value}) v->resize(static_cast<std::size_t>(m));
        s.index.resize(static_cast<std::size_t>(m));
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
    for (int i = 0; i < n; ++i) {
        if (!finite(i)) continue;
        const long long at[3] = {cellAlong(s, 0, x[i]), cellAlong(s, 1, y[i]), is2D ? 0 : cellAlong(s, 2, z[i])};
        const long long cell = (at[2] * s.cellCount[1] + at[1]) * s.cellCount[0] + at[0];
        cellOfPoint[static_cast<std::size_t>(i)] = cell;
        ++s.cellStart[static_cast<std::size_t>(cell) + 1];
    }
    for (long long c = 0; c < totalCells; ++c)
        s.cellStart[static_cast<std::size_t>(c) + 1] += s.cellStart[static_cast<std::size_t>(c)];
    {
        std::vector<int> fillAt;
        try {
            fillAt.assign(s.cellStart.begin(), s.cellStart.end() - 1);
        } catch (const std::bad_alloc&) {
            return outOfMemory();
        }
        // In index order, so each cell lists its points ascending.
        for (int i = 0; i < n; ++i) {
            const long long cell = cellOfPoint[static_cast<std::size_t>(i)];
            if (cell < 0) continue;
            const std::size_t to = static_cast<std::size_t>(fillAt[static_cast<std::size_t>(cell)]++);
            s.x[to] = x[i];
            s.y[to] = y[i];
            s.z[to] = is2D ? 0.0 : z[i];
            s.value[to] = values[i];
            s.index[to] = i;
        }
    }

    // Sorted points in chunks whose bounds depend on the count alone; each
    // chunk sums into bins of its own, added up in chunk order: the same
    // bits on any number of threads.
    // Small sets take a point a chunk, so the progress (and Escape) is
    // asked as often as before; at most about 2048 chunks, and their bins
    // within 16 M values.
    const std::size_t binSize = 7 * static_cast<std::size_t>(r.classes);
    const int chunk = std::max({1, m / 2048 + 1, static_cast<int>(static_cast<double>(m) * binSize / 16e6) + 1});
    const int chunks = m > 0 ? (m - 1) / chunk + 1 : 0;
    std::vector<double> chunkBins;
    try {
        chunkBins.assign(binSize * static_cast<std::size_t>(chunks), 0.0);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
    // A few million pair tests are over before a second thread would start.
    const int workers = static_cast<double>(m) * m < 4e6 ? 1 : gnThreadCount();
    std::vector<PartnerBuffers> buffers;
    try {
        buffers.resize(static_cast<std::size_t>(workers));
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
    const GnParallelResult run = gnRunParallel(
        m, chunk, workers,
        [&](int worker, int begin, int end) {
            double* bins = chunkBins.data() + binSize * static_cast<std::size_t>(begin / chunk);
            PartnerBuffers& partners = buffers[static_cast<std::size_t>(worker)];
            return is2D ? scanPoints<true>(r, s, begin, end, bins, partners)
                        : scanPoints<false>(r, s, begin, end, bins, partners);
        },
        [&](double share) { return gnProgress(share, kTitle, 1) != 0; });
    // A worker fails only for want of memory, said here once. A stop ends
    // the bar itself; the work arrays are the caller's to throw away.
    if (run == GnParallelResult::failed) return outOfMemory();
    if (run != GnParallelResult::done) return false;
    const int classes = r.classes;
    double* const targets[7] = {pairs, distance, measure, tailMean, headMean, headSquares, tailSquares};
    for (int c = 0; c < chunks; ++c) {
        const double* bins = chunkBins.data() + binSize * static_cast<std::size_t>(c);
        for (int a = 0; a < 7; ++a)
            for (int k = 0; k < classes; ++k) targets[a][k] += bins[static_cast<std::size_t>(a) * classes + k];
    }

    for (int k = 1; k <= lagCount + 4; ++k) {
        const double count = pairs[k];
        if (!(count > 0.0)) continue;
        distance[k] /= count;
        measure[k] /= count;
        headMean[k] /= count;
        tailMean[k] /= count;
        headSquares[k] /= count;
        tailSquares[k] /= count;
        switch (measureCode) {
        case 1: measure[k] *= 0.5; break;
        case 3: measure[k] -= headMean[k] * tailMean[k]; break;
        case 4: {
            const double sh = std::sqrt(std::fmax(0.0, headSquares[k] - headMean[k] * headMean[k]));
            const double st = std::sqrt(std::fmax(0.0, tailSquares[k] - tailMean[k] * tailMean[k]));
            measure[k] = sh * st >= 0.00001 ? (measure[k] - headMean[k] * tailMean[k]) / (sh * st) : 0.0;
            break;
        }
        case 5: {
            // Half the squared difference, as the plain semivariogram.
            const double m = (headMean[k] + tailMean[k]) * 0.5;
            const double p = m * m;
            measure[k] = p >= 0.00001 ? measure[k] * 0.5 / p : 0.0;
            break;
        }
        default: measure[k] *= 0.5; break;
        }
    }
    gnProgress(1.0, kTitle, 2);
    return true;
}

bool ikiCalculateSamplevariogram(bool is2D, SampleVariogram* v, const VertexList* points) {
    if (!v) return true;
    const KrigingSettings& k = krigingSettings;
    // What cannot be computed leaves the variogram empty (count 0).
    auto empty = [v] {
        v->count = 0;
        return true;
    };
    std::vector<double> x, y, z, values;
    for (const TinVertex* p = points ? points->first : nullptr; p; p = p->next) {
        if (!p->active) continue;
        const double value = p->value;
        if (!(k.effectiveMin <= value && value <= k.effectiveMax)) continue;
        x.push_back(p->x);
        y.push_back(p->y);
        z.push_back(is2D ? 0.0 : p->z);
        values.push_back(value);
    }
    if (x.size() < 2) {
        gnMessage(mkWarning, "There are no points; bad cutoff parameters!");
        return empty();
    }
    if (v->lagCount <= 0) {
        gnMessage(mkWarning, "There are no lags defined!");
        return empty();
    }
    if (!(v->lagSeparation > 0.0)) {
        gnMessage(mkWarning, "The lag distance is defined as zero or less!");
        return empty();
    }
    if (!(v->lagTolerance > 0.0)) {
        gnMessage(mkWarning, "The lag tolerance is defined as zero or less!");
        return empty();
    }
    // A measure is defined only for the eight known types.
    if (v->type < 0 || v->type > 7) {
        gnMessage(mkWarning, "The variogram type is not known!");
        return empty();
    }
    const int measureCode = v->type == 0 ? 1 : v->type + 2;
    const std::size_t size = static_cast<std::size_t>(v->lagCount) + 5;
    std::vector<double> pairs, distance, measure, head, tail, headSq, tailSq;
    try {
        for (auto* w : {&pairs, &distance, &measure, &head, &tail, &headSq, &tailSq}) w->assign(size, 0.0);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("ikiCalculateSamplevariogram");
        return empty();
    }
    // Stopped with Escape: the variogram keeps what it had.
    if (!ikiVariogramPairs(is2D, static_cast<int>(x.size()), x.data(), y.data(), z.data(), values.data(), k.effectiveMin,
                      k.effectiveMax, v->lagCount, v->lagSeparation, v->lagTolerance, v->azimuth, v->azimuthTolerance,
                      v->azimuthBandwidth, v->dip, v->dipTolerance, v->dipBandwidth, measureCode, pairs.data(),
                      distance.data(), measure.data(), head.data(), tail.data(), headSq.data(), tailSq.data()))
        return false;
    std::vector<int> selected;
    for (int c = 2; c <= v->lagCount + 4; ++c) {
        if (!(distance[static_cast<std::size_t>(c)] > 0.0001)) continue;
        if (selected.empty()) selected.push_back(c - 1);
        selected.push_back(c);
    }
    if (selected.empty()) {
        gnMessage(mkWarning, "There were no points calculated; bad lag parameters!");
        return empty();
    }
    const int count = static_cast<int>(selected.size());
    double* newValues = new (std::nothrow) double[static_cast<std::size_t>(count)];
    double* newDistances = new (std::nothrow) double[static_cast<std::size_t>(count)];
    if (!newValues || !newDistances) {
        delete[] newValues;
        delete[] newDistances;
        gnOutOfMemory("ikiCalculateSamplevariogram");
        return empty();
    }
    delete[] v->values;
    delete[] v->distances;
    v->values = newValues;
    v->distances = newDistances;
    v->valueMin = v->distanceMin = 1e15;
    v->valueMax = v->distanceMax = -1e15;
    for (int i = 0; i < count; ++i) {
        const std::size_t c = static_cast<std::size_t>(selected[static_cast<std::size_t>(i)]);
        v->values[i] = measure[c];
        v->distances[i] = distance[c];
        v->valueMin = std::fmin(v->valueMin, measure[c]);
        v->valueMax = std::fmax(v->valueMax, measure[c]);
        v->distanceMin = std::fmin(v->distanceMin, distance[c]);
        v->distanceMax = std::fmax(v->distanceMax, distance[c]);
    }
    v->count = count;
    return true;
}
