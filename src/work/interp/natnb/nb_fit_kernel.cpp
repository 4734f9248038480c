// The gradient fit over every point, four points a step. Each of the four
// lanes sums its own points, and the lanes are added in one fixed order at
// the end: with no product fused into its sum (this file is compiled
// without contraction) and every operation rounded on its own, the version
// for wide vectors and the plain one give the same bits.
#include "work/interp/natnb/nb_fit_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "work/interp/frame/interpolate_internal.h"
#include "work/interp/natnb/natnb.h"

bool NbFlatPoints::fill(const VertexList* points) {
    clear();
    try {
        for (const TinVertex* v = points->first; v; v = v->next) {
            x.push_back(v->x);
            y.push_back(v->y);
            f.push_back(v->value);
            valid.push_back(1.0);
        }
        count = x.size();
        while (!x.empty() && x.size() % 4 != 0) {
            x.push_back(x[0]);
            y.push_back(y[0]);
            f.push_back(f[0]);
            valid.push_back(0.0);
        }
    } catch (const std::bad_alloc&) {
        clear();
        return false;
    }
    first = points->first;
    return true;
}

bool NbFlatPoints::fits(const VertexList* points) const {
    return first && first == points->first && count == static_cast<std::size_t>(points->count);
}

void NbFlatPoints::clear() {
    x.clear();
    y.clear();
    f.clear();
    valid.clear();
    x.shrink_to_fit();
    y.shrink_to_fit();
    f.shrink_to_fit();
    valid.shrink_to_fit();
    count = 0;
    first = nullptr;
}

namespace {

// Read straight from the arrays, which hold doubles at any address.
typedef double Lanes __attribute__((vector_size(32), aligned(8), may_alias));
typedef long long LaneMask __attribute__((vector_size(32)));

// Wide vectors where the processor has them (GCC on x86-64; clang will not
// inline into a cloned function).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define NB_WIDEST_VECTORS __attribute__((target_clones("avx", "default")))
#else
#define NB_WIDEST_VECTORS
#endif

// Four values as lanes (by reference: a wide vector passed by value would
// depend on the processor the caller was compiled for).
inline const Lanes& lanesAt(const double* p) { return *reinterpret_cast<const Lanes*>(p); }

inline double addLanes(const Lanes& v) { return (v[0] + v[1]) + (v[2] + v[3]); }

struct FirstPass {
    double far;          // the largest squared distance
    double nearCount;    // points merged with the centre (itself among them)
    double nearSum;      // their values
    double nearest[16];  // per lane, its four smallest squared distances of the others
};

// The farthest point, the points merged with the centre and each lane's
// four nearest others.
NB_WIDEST_VECTORS
void firstPass(const double* xs, const double* ys, const double* fs, const double* valid, std::size_t blocks,
               double x0, double y0, double merge, FirstPass* out) {
    const double inf = std::numeric_limits<double>::infinity();
    const Lanes zero = {0.0, 0.0, 0.0, 0.0};
    const Lanes infinite = {inf, inf, inf, inf};
    Lanes far = zero, count = zero, sum = zero;
    Lanes m0 = infinite, m1 = infinite, m2 = infinite, m3 = infinite;
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::size_t at = 4 * b;
        const Lanes dx = lanesAt(xs + at) - x0, dy = lanesAt(ys + at) - y0;
        const Lanes d2 = dx * dx + dy * dy;
        far = d2 > far ? d2 : far;
        const Lanes ax = dx < zero ? -dx : dx, ay = dy < zero ? -dy : dy;
        const LaneMask real = lanesAt(valid + at) > 0.0;
        const LaneMask near = real & (ax < merge) & (ay < merge);
        count += near ? Lanes{1.0, 1.0, 1.0, 1.0} : zero;
        sum += near ? lanesAt(fs + at) : zero;
        // The four smallest so far, ascending: the new distance sinks
        // through them and the largest falls off.
        Lanes c = (real & ~near & (d2 > 0.0)) ? d2 : infinite;
        Lanes low = c < m0 ? c : m0;
        c = c < m0 ? m0 : c;
        m0 = low;
        low = c < m1 ? c : m1;
        c = c < m1 ? m1 : c;
        m1 = low;
        low = c < m2 ? c : m2;
        c = c < m2 ? m2 : c;
        m2 = low;
        m3 = c < m3 ? c : m3;
    }
    out->far = std::max(std::max(far[0], far[1]), std::max(far[2], far[3]));
    out->nearCount = addLanes(count);
    out->nearSum = addLanes(sum);
    for (int l = 0; l < 4; ++l) {
        out->nearest[4 * l] = m0[l];
        out->nearest[4 * l + 1] = m1[l];
        out->nearest[4 * l + 2] = m2[l];
        out->nearest[4 * l + 3] = m3[l];
    }
}

// The weighted sums, the weight ((R - d) / (R d))^2 with d no less than
// the floor.
NB_WIDEST_VECTORS
void secondPass(const double* xs, const double* ys, const double* fs, const double* valid, std::size_t blocks,
                double x0, double y0, double f0, double merge, double skip, double radius, double floor,
                double sums[5]) {
    const Lanes zero = {0.0, 0.0, 0.0, 0.0};
    const Lanes least = {floor, floor, floor, floor};
    Lanes sxx = zero, sxy = zero, syy = zero, sxz = zero, syz = zero;
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::size_t at = 4 * b;
        const Lanes dx = lanesAt(xs + at) - x0, dy = lanesAt(ys + at) - y0;
        const Lanes d2 = dx * dx + dy * dy;
        const Lanes ax = dx < zero ? -dx : dx, ay = dy < zero ? -dy : dy;
        const LaneMask near = (ax < merge) & (ay < merge);
        const LaneMask taken = (lanesAt(valid + at) > 0.0) & ~near & (d2 > skip);
        Lanes d;
        d[0] = std::sqrt(d2[0]);
        d[1] = std::sqrt(d2[1]);
        d[2] = std::sqrt(d2[2]);
        d[3] = std::sqrt(d2[3]);
        d = d < least ? least : d;
        const Lanes t = (radius - d) / (radius * d);
        // A point left out may have divided by zero: its weight is chosen
        // away, never multiplied away.
        const Lanes w = taken ? t * t : zero;
        const Lanes df = lanesAt(fs + at) - f0;
        sxx += w * dx * dx;
        sxy += w * dx * dy;
        syy += w * dy * dy;
        sxz += w * dx * df;
        syz += w * dy * df;
    }
    sums[0] = addLanes(sxx);
    sums[1] = addLanes(sxy);
    sums[2] = addLanes(syy);
    sums[3] = addLanes(sxz);
    sums[4] = addLanes(syz);
}

}  // namespace

void nbiGradientSumsOverAll(const NbFlatPoints& points, double x0, double y0, double f0, double mergeTolerance,
                            double skipTolerance, double sums[5]) {
    for (int i = 0; i < 5; ++i) sums[i] = 0.0;
    const std::size_t blocks = points.x.size() / 4;
    if (blocks == 0) return;
    const double* xs = points.x.data();
    const double* ys = points.y.data();
    const double* fs = points.f.data();
    const double* valid = points.valid.data();
    FirstPass first{};
    firstPass(xs, ys, fs, valid, blocks, x0, y0, mergeTolerance, &first);
    std::sort(first.nearest, first.nearest + 16);
    const double floor = iniCloseFloor(first.nearest, 16);
    const double centre = first.nearCount > 0.0 ? first.nearSum / first.nearCount : f0;
    const double radius = 1.1 * std::sqrt(first.far);
    secondPass(xs, ys, fs, valid, blocks, x0, y0, centre, mergeTolerance, skipTolerance, radius, floor, sums);
}
