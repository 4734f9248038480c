// Sample (experimental) variograms: the pairs of points along a direction,
// sorted into lag classes, with one of eight measures per class.
#include <cmath>
#include <new>
#include <vector>

#include "interp/kriging/kriging.h"
#include "tin/tin.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/status.h"

namespace {

constexpr double kPi = 3.141592654;

}  // namespace

bool ikiVariogramPairs(bool is2D, int n, const double* x, const double* y, const double* z, const double* values,
                       double tmin, double tmax, int lagCount, double lagSeparation, double lagTolerance,
                       double azimuth, double azimuthTolerance, double azimuthBandwidth, double dip,
                       double dipTolerance, double dipBandwidth, int measureCode, double* pairs, double* distance,
                       double* measure, double* headMean, double* tailMean, double* headSquares,
                       double* tailSquares) {
    const double a = (90.0 - azimuth) * kPi / 180.0;
    const double ux = std::cos(a), uy = std::sin(a);
    const double ca = azimuthTolerance > 0.0 ? std::cos(azimuthTolerance * kPi / 180.0) : std::cos(0.7853981635);
    const double d = (90.0 - dip) * kPi / 180.0;
    const double uz = std::cos(d), uh = std::sin(d);
    const double cd = dipTolerance > 0.0 ? std::cos(dipTolerance * kPi / 180.0) : std::cos(0.7853981635);
    const bool omnidirectional = azimuthTolerance >= 90.0;
    const double perLag = 1.0 / lagSeparation;
    const double reach = (lagCount + 0.49999) * lagSeparation;
    const double maxDistance2 = reach * reach;
    constexpr const char* kTitle = "Calculating Experimental Variogram...";
    gnProgress(0.0, kTitle, 0);
    // The pairs of many points take minutes: the bar moves and Escape is
    // looked at every thousandth of them.
    const long long total = static_cast<long long>(n) * (n - 1) / 2;
    const long long every = total / 1000 + 1;
    long long counted = 0;
    long long untilProgress = every;

    // One pair (a, b) = (tail, head) into class k, counted `times` times: an
    // omnidirectional pair also counts reversed, and every measure is
    // symmetric in the two values, so only the head and tail sums differ.
    auto accumulate = [&](int k, double h, double tail, double head, bool both) {
        double m = 0.0;
        switch (measureCode) {
        case 1:
        case 5: m = (head - tail) * (head - tail); break;
        case 3:
        case 4: m = tail * head; break;
        case 6: {
            if (!(std::fabs(tail + head) > 0.00001)) return;
            const double r = 2.0 * (tail - head) / (tail + head);
            m = r * r;
            break;
        }
        case 7: {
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
            pairs[k] += 2.0;
            distance[k] += 2.0 * h;
            measure[k] += 2.0 * m;
            tailMean[k] += tail + head;
            headMean[k] += head + tail;
            if (measureCode == 4) {
                headSquares[k] += head * head + tail * tail;
                tailSquares[k] += tail * tail + head * head;
            }
            return;
        }
        pairs[k] += 1.0;
        distance[k] += h;
        measure[k] += m;
        tailMean[k] += tail;
        headMean[k] += head;
        if (measureCode == 4) {
            headSquares[k] += head * head;
            tailSquares[k] += tail * tail;
        }
    };

    // The distance test runs first over a whole row, without branches, and
    // leaves the list of partners within reach.
    std::vector<int> partners(static_cast<std::size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) {
        const double xi = x[i], yi = y[i], zi = is2D ? 0.0 : z[i];
        int within = 0;
        for (int j = i; j < n; ++j) {
            const double dx = x[j] - xi, dy = y[j] - yi, dz = is2D ? 0.0 : z[j] - zi;
            partners[static_cast<std::size_t>(within)] = j;
            within += dx * dx + dy * dy + dz * dz <= maxDistance2 ? 1 : 0;
        }
        counted += n - i;
        untilProgress -= n - i;
        if (untilProgress <= 0) {
            untilProgress = every;
            // A stop ends the bar itself; the work arrays are the caller's
            // to throw away.
            if (total > 0 && !gnProgress(static_cast<double>(counted) / static_cast<double>(total), kTitle, 1))
                return false;
        }
        for (int w = 0; w < within; ++w) {
            const int j = partners[static_cast<std::size_t>(w)];
            const double dx = x[j] - x[i], dy = y[j] - y[i], dz = is2D ? 0.0 : z[j] - z[i];
            const double h2 = dx * dx + dy * dy + dz * dz;
            const double h = std::sqrt(h2);
            int k = 1;
            if (h > 0.00001) {
                const int r = static_cast<int>(h * perLag + 0.5);
                if (r > lagCount || std::fabs(h - r * lagSeparation) > lagTolerance) continue;
                k = r + 2;
            }
            double c1 = 0.0;
            double hxy = 0.0;
            if (is2D) {
                if (k != 1) {
                    c1 = (uy * dy + ux * dx) / h;
                    if (std::fabs(c1) < ca) continue;
                }
            } else {
                hxy = std::sqrt(dx * dx + dy * dy);
                c1 = hxy < 0.00001 ? 1.0 : (dx * ux + dy * uy) / hxy;
                if (std::fabs(c1) < ca) continue;
            }
            if (std::fabs(ux * dy - uy * dx) > azimuthBandwidth) continue;
            if (!is2D) {
                if (c1 < 0.0) hxy = -hxy;
                if (k != 1 && std::fabs((uh * hxy + uz * dz) / h) < cd) continue;
                if (std::fabs(uh * dz - uz * hxy) > dipBandwidth) continue;
            }
            const double tail = c1 >= 0.0 ? values[j] : values[i];
            const double head = c1 >= 0.0 ? values[i] : values[j];
            if (!(tmin <= tail && tail < tmax && tmin <= head && head < tmax)) continue;
            accumulate(k, h, tail, head, omnidirectional);
        }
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
