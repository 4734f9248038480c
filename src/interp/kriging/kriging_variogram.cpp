// Sample (experimental) variograms: the pairs of points along a direction,
// sorted into lag classes, with one of eight measures per class.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "foundation/parallel.h"

#include "interp/kriging/kriging.h"
#include "tin/tin.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/status.h"

namespace {

// Computes experimental variograms from the active vertices of a point list.
// ikiCalculateSamplevariogram filters the points by the cutoffs in krigingSettings, checks the
// variogram's parameters, and hands zeroed work arrays to ikiVariogramPairs. That function finds
// the pairs within reach through a grid of cells, sums them into lag classes in parallel and turns
// the sums into means and the chosen measure. The caller then copies the filled classes into new
// arrays owned by the variogram. Class 1 holds coincident pairs, and class r + 2 holds pairs about
// r lags apart.
constexpr double kPi = 3.141592654;

}  // namespace

// The seven output arrays need lagCount + 5 entries and must arrive zeroed, because the sums are
// added to what they hold. lagSeparation must be above zero, as it is divided by. A false return
// means the run was stopped or memory ran out; when that happens the outputs are still untouched.
bool ikiVariogramPairs(bool is2D, int n, const double* x, const double* y, const double* z, const double* values,
                       double tmin, double tmax, int lagCount, double lagSeparation, double lagTolerance,
                       double azimuth, double azimuthTolerance, double azimuthBandwidth, double dip,
                       double dipTolerance, double dipBandwidth, int measureCode, double* pairs, double* distance,
                       double* measure, double* headMean, double* tailMean, double* headSquares,
                       double* tailSquares) {
    // Azimuth is turned from clockwise off the y axis into the mathematical angle off the x axis:
    // azimuth 0 gives the direction (0, 1) and azimuth 90 gives (1, 0).
    const double a = (90.0 - azimuth) * kPi / 180.0;
    const double ux = std::cos(a), uy = std::sin(a);
    // Directions are compared by cosine, so a pair passes when its absolute cosine is at least
    // this. A tolerance of 90 gives a cosine of practically zero, which lets every direction
    // through; zero or less falls back to 45 degrees.
    const double ca = azimuthTolerance > 0.0 ? std::cos(azimuthTolerance * kPi / 180.0) : std::cos(0.7853981635);
    const double d = (90.0 - dip) * kPi / 180.0;
    // Dip 0 gives uz = 0 and uh = 1, a horizontal direction; dip 90 gives a direction along z.
    const double uz = std::cos(d), uh = std::sin(d);
    const double cd = dipTolerance > 0.0 ? std::cos(dipTolerance * kPi / 180.0) : std::cos(0.7853981635);
    const bool omnidirectional = azimuthTolerance >= 90.0;
    const double perLag = 1.0 / lagSeparation;
    // Just under half a lag is added so that the last class gets its upper half too: 10 lags of 10
    // reach 104.9999, which still rounds to lag 10.
    const double reach = (lagCount + 0.49999) * lagSeparation;
    const double maxDistance2 = reach * reach;
    constexpr const char* kTitle = "Calculating Experimental Variogram...";
    gnProgress(0.0, kTitle, 0);
    const int classes = lagCount + 5;  // the arrays' length, as the caller made them

    // One pair (a, b) = (tail, head) into class k of the bins `out` (seven
    // arrays of `classes` entries). An omnidirectional pair also counts
    // reversed, and every measure is symmetric in the two values, so only
    // the head and tail sums differ.
    auto accumulate = [&](double* out, int k, double h, double tail, double head, bool both) {
        // The order of these seven blocks must match the targets table that adds the chunks
        // together at the end.
        double* outPairs = out;
        double* outDistance = out + classes;
        double* outMeasure = out + 2 * classes;
        double* outTail = out + 3 * classes;
        double* outHead = out + 4 * classes;
        double* outHeadSquares = out + 5 * classes;
        double* outTailSquares = out + 6 * classes;
        double m = 0.0;
        switch (measureCode) {
        case 1:
        case 5: m = (head - tail) * (head - tail); break;
        case 3:
        case 4: m = tail * head; break;
        case 6: {
            // Returning here leaves the pair out of the count and the distance as well, so the
            // means cover just the pairs whose measure exists. For tail 3 and head 1, r is 2 * 2 /
            // 4 = 1.
            if (!(std::fabs(tail + head) > 0.00001)) return;
            const double r = 2.0 * (tail - head) / (tail + head);
            m = r * r;
            break;
        }
        case 7: {
            // Both values must be positive for the logarithms; other pairs are dropped before
            // anything is counted.
            if (!(tail > 0.00001 && head > 0.00001)) return;
            const double r = std::log(tail) - std::log(head);
            m = r * r;
            break;
        }
        case 8: m = std::sqrt(std::fabs(head - tail)); break;
        case 9: m = std::fabs(head - tail); break;
        default: break;
        }
        if (both) {
            outPairs[k] += 2.0;
            outDistance[k] += 2.0 * h;
            outMeasure[k] += 2.0 * m;
            outTail[k] += tail + head;
            outHead[k] += head + tail;
            // The squares are needed just for the standard deviations of code 4; for the other
            // codes these bins stay zero.
            if (measureCode == 4) {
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
        if (measureCode == 4) {
            outHeadSquares[k] += head * head;
            outTailSquares[k] += tail * tail;
        }
    };

    // Pairs beyond the largest lag count in no class: a grid of cells at
    // least that wide finds each point's partners in the cells around its
    // own, so the classes get the same pairs as from all n^2 / 2.
    const int dims = is2D ? 2 : 3;
    const double* axis[3] = {x, y, z};
    double lo[3] = {0.0, 0.0, 0.0}, hi[3] = {0.0, 0.0, 0.0};
    bool any = false;
    // Points with a NaN or infinite coordinate are left out of the bounds, the cells and the pair
    // loop alike. All of these passes must use the same test, or the counts and the filled cells
    // would disagree.
    auto finite = [&](int i) {
        return std::isfinite(x[i]) && std::isfinite(y[i]) && (is2D || std::isfinite(z[i]));
    };
    for (int i = 0; i < n; ++i) {
        if (!finite(i)) continue;
        for (int a = 0; a < dims; ++a) {
            const double c = axis[a][i];
            // The first finite point sets both bounds, so the zeros they start with never widen
            // the box.
            if (!any || c < lo[a]) lo[a] = c;
            if (!any || c > hi[a]) hi[a] = c;
        }
        any = true;
    }
    // Cells no narrower than the reach, and no more of them than about
    // twice the points.
    double side = reach > 0.0 && std::isfinite(reach) ? reach : 0.0;
    long long cellCount[3] = {1, 1, 1};
    const double room = 2.0 * std::max(1, n) + 1.0;
    // Doubling the side keeps it at least as wide as the reach while the cell count falls. With
    // 100 points the limit is 201 cells: an extent of 1000 by 1000 at side 50 gives 21 * 21 = 441,
    // and at side 100 it gives 11 * 11 = 121, which is accepted.
    for (int pass = 0; pass < 64; ++pass) {
        double cells = 1.0;
        for (int a = 0; a < dims; ++a) {
            const double extent = hi[a] - lo[a];
            // A side of zero, from a reach that is not positive and finite, puts everything into
            // one cell.
            const double c = side > 0.0 ? std::floor(extent / side) + 1.0 : 1.0;
            cellCount[a] = c < 1.0 || !std::isfinite(c) ? 1 : static_cast<long long>(std::min(c, 2e9));
            cells *= static_cast<double>(cellCount[a]);
        }
        if (cells <= room || side <= 0.0) break;
        side *= 2.0;
    }
    const long long totalCells = cellCount[0] * cellCount[1] * cellCount[2];
    auto cellOf = [&](int i, long long at[3]) {
        for (int a = 0; a < 3; ++a) {
            at[a] = 0;
            if (a < dims && side > 0.0) {
                const double c = std::floor((axis[a][i] - lo[a]) / side);
                // The clamp keeps a point on the edge of the box inside the grid whatever the
                // rounding of the division. In 2D the third index stays 0.
                at[a] = std::min(cellCount[a] - 1, std::max(0LL, static_cast<long long>(c)));
            }
        }
    };
    std::vector<int> cellStart, cellPoints;
    try {
        cellStart.assign(static_cast<std::size_t>(totalCells) + 1, 0);
        cellPoints.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("ikiVariogramPairs");
        gnProgress(1.0, kTitle, 2);
        return false;
    }
    auto flat = [&](const long long at[3]) { return (at[2] * cellCount[1] + at[1]) * cellCount[0] + at[0]; };
    for (int i = 0; i < n; ++i) {
        if (!finite(i)) continue;
        long long at[3];
        cellOf(i, at);
        // Counts go one slot further on, so that the running sum below turns them into start
        // offsets. Counts of 2, 0 and 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5; cell c
        // then owns the entries from cellStart[c] up to, but not including, cellStart[c + 1].
        ++cellStart[static_cast<std::size_t>(flat(at)) + 1];
    }
    for (long long c = 0; c < totalCells; ++c)
        cellStart[static_cast<std::size_t>(c) + 1] += cellStart[static_cast<std::size_t>(c)];
    {
        // A copy of the starts serves as the write positions, since cellStart itself is still
        // needed to look the cells up.
        std::vector<int> fillAt(cellStart.begin(), cellStart.end() - 1);
        // In index order, so each cell lists its points ascending.
        for (int i = 0; i < n; ++i) {
            if (!finite(i)) continue;
            long long at[3];
            cellOf(i, at);
            cellPoints[static_cast<std::size_t>(fillAt[static_cast<std::size_t>(flat(at))]++)] = i;
        }
    }

    // Rows in chunks whose bounds depend on n alone; each chunk sums into
    // bins of its own, added up in chunk order: the same bits on any
    // number of threads.
    // Small sets take a row a chunk, so the progress (and Escape) is asked
    // as often as before; at most about 2048 chunks, and their bins within
    // 16 M values.
    const std::size_t binSize = 7 * static_cast<std::size_t>(classes);
    // The largest of three limits wins. For 10000 points and 10 lags, the binSize is 7 * 15 = 105,
    // the row limit gives 5 and the memory limit 1, so chunks of 5 rows make 2000 chunks.
    const int chunk = std::max({1, n / 2048 + 1, static_cast<int>(static_cast<double>(n) * binSize / 16e6) + 1});
    const int chunks = n > 0 ? (n - 1) / chunk + 1 : 0;
    std::vector<double> chunkBins;
    try {
        chunkBins.assign(binSize * static_cast<std::size_t>(chunks), 0.0);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("ikiVariogramPairs");
        gnProgress(1.0, kTitle, 2);
        return false;
    }
    // A few million pair tests are over before a second thread would start.
    const int workers = static_cast<double>(n) * n < 4e6 ? 1 : gnThreadCount();
    std::vector<std::vector<int>> partnerLists;
    try {
        // Each worker has its own list, long enough for all n points, because the cells around a
        // point may hold the whole set.
        partnerLists.assign(static_cast<std::size_t>(workers), std::vector<int>(static_cast<std::size_t>(n)));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("ikiVariogramPairs");
        gnProgress(1.0, kTitle, 2);
        return false;
    }
    const GnParallelResult run = gnRunParallel(
        n, chunk, workers,
        [&](int worker, int begin, int end) {
            // Bins belong to the chunk, not to the worker, so which thread runs a chunk does not
            // change the order of the additions. The index relies on begin and end lying within a
            // single chunk.
            double* bins = chunkBins.data() + binSize * static_cast<std::size_t>(begin / chunk);
            std::vector<int>& partners = partnerLists[static_cast<std::size_t>(worker)];
            for (int i = begin; i < end; ++i) {
                if (!finite(i)) continue;
                const double xi = x[i], yi = y[i], zi = is2D ? 0.0 : z[i];
                long long at[3];
                cellOf(i, at);
                long long from[3], to[3];
                for (int a = 0; a < 3; ++a) {
                    // Cells are at least as wide as the reach, so one neighbour on each side is
                    // enough; the limits stop at the grid's edge.
                    from[a] = std::max(0LL, at[a] - 1);
                    to[a] = std::min(cellCount[a] - 1, at[a] + 1);
                }
                // The distance test runs over each cell's points from i on
                // (a cell lists them ascending) without branches, and leaves
                // the partners within reach in a fixed order: cell by cell.
                int within = 0;
                long long c[3];
                for (c[2] = from[2]; c[2] <= to[2]; ++c[2])
                    for (c[1] = from[1]; c[1] <= to[1]; ++c[1])
                        for (c[0] = from[0]; c[0] <= to[0]; ++c[0]) {
                            const long long cell = flat(c);
                            const int* pEnd = cellPoints.data() + cellStart[static_cast<std::size_t>(cell) + 1];
                            const int* cellBegin = cellPoints.data() + cellStart[static_cast<std::size_t>(cell)];
                            // Starting at i takes each unordered pair once, from its lower index.
                            // The point itself is included, so every row also offers a pair at
                            // distance zero.
                            const int* p = std::lower_bound(cellBegin, pEnd, i);
                            for (; p != pEnd; ++p) {
                                const int j = *p;
                                const double dx = x[j] - xi, dy = y[j] - yi, dz = is2D ? 0.0 : z[j] - zi;
                                // The index is written every time, but the position advances just
                                // for a partner within reach; a rejected one is overwritten by the
                                // next.
                                partners[static_cast<std::size_t>(within)] = j;
                                within += dx * dx + dy * dy + dz * dz <= maxDistance2 ? 1 : 0;
                            }
                        }
                for (int w = 0; w < within; ++w) {
                    const int j = partners[static_cast<std::size_t>(w)];
                    const double dx = x[j] - x[i], dy = y[j] - y[i], dz = is2D ? 0.0 : z[j] - z[i];
                    const double h2 = dx * dx + dy * dy + dz * dz;
                    const double h = std::sqrt(h2);
                    // Pairs closer than 0.00001, self pairs included, stay in class 1 and skip the
                    // lag test.
                    int k = 1;
                    if (h > 0.00001) {
                        // The distance is rounded to the nearest lag. With lags of 10, h = 23
                        // gives r = 2, lies 3 from the lag's centre and goes into class 4 if the
                        // tolerance is at least 3. A tolerance above half a lag adds nothing,
                        // since a pair is tried against its nearest lag alone.
                        const int r = static_cast<int>(h * perLag + 0.5);
                        if (r > lagCount || std::fabs(h - r * lagSeparation) > lagTolerance) continue;
                        k = r + 2;
                    }
                    double c1 = 0.0;
                    double hxy = 0.0;
                    if (is2D) {
                        // A coincident pair has no direction, so it passes the angle test; c1
                        // stays 0, which also avoids dividing by a distance of zero.
                        if (k != 1) {
                            c1 = (uy * dy + ux * dx) / h;
                            if (std::fabs(c1) < ca) continue;
                        }
                    } else {
                        hxy = std::sqrt(dx * dx + dy * dy);
                        // A vertical pair has no azimuth and counts as fully aligned, which leaves
                        // the decision to the dip tests.
                        c1 = hxy < 0.00001 ? 1.0 : (dx * ux + dy * uy) / hxy;
                        if (std::fabs(c1) < ca) continue;
                    }
                    // The cross product with the unit direction is the sideways offset from the
                    // direction line. For direction (0, 1) and an offset of (3, 40) it is 3.
                    if (std::fabs(ux * dy - uy * dx) > azimuthBandwidth) continue;
                    if (!is2D) {
                        // The horizontal distance takes the sign of its direction. Swapping the
                        // two points then flips both hxy and dz, and the absolute values tested
                        // below stay the same whichever point comes first.
                        if (c1 < 0.0) hxy = -hxy;
                        if (k != 1 && std::fabs((uh * hxy + uz * dz) / h) < cd) continue;
                        if (std::fabs(uh * dz - uz * hxy) > dipBandwidth) continue;
                    }
                    // The point further along the direction gives the tail value, so the roles do
                    // not depend on the order of the points in the list.
                    const double tail = c1 >= 0.0 ? values[j] : values[i];
                    const double head = c1 >= 0.0 ? values[i] : values[j];
                    // Both values must lie in the half-open range from tmin to tmax. Written as a
                    // negated test, it rejects NaN values as well.
                    if (!(tmin <= tail && tail < tmax && tmin <= head && head < tmax)) continue;
                    accumulate(bins, k, h, tail, head, omnidirectional);
                }
            }
            return true;
        },
        [&](double share) { return gnProgress(share, kTitle, 1) != 0; });
    // A stop ends the bar itself; the work arrays are the caller's to throw
    // away.
    if (run != GnParallelResult::done) return false;
    // Tail comes before head here, as in accumulate, although the parameters list the head mean
    // first.
    double* const targets[7] = {pairs, distance, measure, tailMean, headMean, headSquares, tailSquares};
    for (int c = 0; c < chunks; ++c) {
        const double* bins = chunkBins.data() + binSize * static_cast<std::size_t>(c);
        for (int a = 0; a < 7; ++a)
            for (int k = 0; k < classes; ++k) targets[a][k] += bins[static_cast<std::size_t>(a) * classes + k];
    }

    for (int k = 1; k <= lagCount + 4; ++k) {
        const double count = pairs[k];
        // Empty classes keep their zeros and are not divided by a count of zero.
        if (!(count > 0.0)) continue;
        distance[k] /= count;
        measure[k] /= count;
        headMean[k] /= count;
        tailMean[k] /= count;
        headSquares[k] /= count;
        tailSquares[k] /= count;
        switch (measureCode) {
        case 1: measure[k] *= 0.5; break;
        // Mean product less the product of the means: the covariance, which is not halved.
        case 3: measure[k] -= headMean[k] * tailMean[k]; break;
        case 4: {
            // Rounding can make the variance of nearly equal values slightly negative; fmax keeps
            // the square root from giving NaN.
            const double sh = std::sqrt(std::fmax(0.0, headSquares[k] - headMean[k] * headMean[k]));
            const double st = std::sqrt(std::fmax(0.0, tailSquares[k] - tailMean[k] * tailMean[k]));
            // A class with almost no spread has no usable correlation and gets 0 in place of a
            // division by nearly zero.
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
        // Codes 6 to 9 are halved like the plain semivariogram.
        default: measure[k] *= 0.5; break;
        }
    }
    gnProgress(1.0, kTitle, 2);
    return true;
}

// Returns true also when a warning has left the variogram empty, or when v is null; false comes
// just from a pair pass that was stopped or ran out of memory. In both cases the old arrays stay
// allocated and owned by v.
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
        // The negated test also drops vertices whose value is NaN.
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
    // Types 0 to 7 become codes 1 and 3 to 9: type 0 gives 1, type 1 gives 3 and type 7 gives 9.
    // Code 2 is not used.
    const int measureCode = v->type == 0 ? 1 : v->type + 2;
    // Must equal the number of classes ikiVariogramPairs works out from the same lagCount, as it
    // writes that many entries.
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
    // Class 1 is passed over here because its self pairs are present in any case and say nothing
    // about whether the lags found pairs.
    for (int c = 2; c <= v->lagCount + 4; ++c) {
        if (!(distance[static_cast<std::size_t>(c)] > 0.0001)) continue;
        // The class before the first filled one is kept too, so the curve starts at a distance of
        // about zero. If classes 4 and 5 are the first and last filled, 3, 4 and 5 are selected;
        // if class 2 is filled, the start is class 1 with the coincident pairs.
        if (selected.empty()) selected.push_back(c - 1);
        selected.push_back(c);
    }
    if (selected.empty()) {
        gnMessage(mkWarning, "There were no points calculated; bad lag parameters!");
        return empty();
    }
    const int count = static_cast<int>(selected.size());
    // Both arrays are allocated before the old ones are freed, so a failure leaves v with valid
    // pointers. Deleting the one that may be null does nothing.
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
    // The limits start out reversed so that the first class replaces them; at least two classes
    // are selected by now.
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
