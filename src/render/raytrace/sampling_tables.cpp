/*
 * Fills three tables from a private generator and reads jittered pixel positions out of them, and
 * draws random directions about an axis straight from the same generator. Seeding must come before
 * the first lookup and must not overlap one: the mutex guards the generator, while the table reads
 * take no lock.
 */
#include "render/raytrace/sampling_tables.h"

#include <cmath>
#include <ctime>
#include <mutex>
#include <random>

#include "foundation/geom3d.h"

namespace {

constexpr int kTableSize = 1024;
// Works as a remainder because the size is a power of two, and it keeps negative sums in range
// too: -1 gives 1023.
constexpr int kTableMask = 1023;
constexpr double kGeneratorModulus = 2147483647.0;

double rtiJitterU[kTableSize];
double rtiJitterV[kTableSize];
int rtiPermutation[kTableSize];
std::minstd_rand rtiGenerator;
std::mutex rtiGeneratorMutex;

// Values 1 .. 2^31 - 2.
double rtiNextFraction() { return static_cast<double>(rtiGenerator()) / kGeneratorModulus; }

}  // namespace

int rtSeedJitterTables(unsigned long seed) {
    std::lock_guard<std::mutex> lock(rtiGeneratorMutex);
    rtiGenerator.seed(static_cast<std::minstd_rand::result_type>(seed == 0 ? 1 : seed));
    for (double& u : rtiJitterU) u = rtiNextFraction();
    for (double& v : rtiJitterV) v = rtiNextFraction();
    // Entries are drawn independently, so values may repeat and others be missing. The fill order
    // of the three tables is part of what a seed stands for.
    for (int& p : rtiPermutation) p = static_cast<int>(rtiGenerator() % kTableSize);
    return 0;
}

int rtInitJitterTables() {
    return rtSeedJitterTables(static_cast<unsigned long>(std::time(nullptr)) >> 1);
}

// A plain lookup, so the same x, y and s give the same pair until the tables are seeded again. For
// x = 2, y = 3, s = 1, u is read at permutation[3] + 14 and v at permutation[4] + 11, both masked.
void rtiJitterPair(int x, int y, int s, double* u, double* v) {
    *u = rtiJitterU[(rtiPermutation[(x + s) & kTableMask] + 4 * y + x) & kTableMask];
    *v = rtiJitterV[(rtiPermutation[(y + s) & kTableMask] + 4 * x + y) & kTableMask];
}

void rtiJitterSample(int x, int y, int s, int n, double* px, double* py) {
    // Fewer than one sample a pixel is one sample spread over the pixel.
    const double r = n >= 1 ? std::sqrt(static_cast<double>(n)) : 1.0;
    const int k = static_cast<int>(r);
    const double d = 1.0 / r;
    // The second remainder keeps c in 0..k-1 even for s below 1. With n = 4, k is 2 and d is 0.5,
    // so s = 2 gives c = 1 and an x from x + 0.5 up to x + 1.
    const int c = ((s - 1) % k + k) % k;
    double u = 0.0, v = 0.0;
    rtiJitterPair(x, y, s, &u, &v);
    *px = x + c * d + d * u;
    *py = y + c * d + d * v;
}

void rtiRandomDirectionInCone(const double n[3], double spread, double out[3]) {
    spread = std::fabs(spread);
    if (spread > 1.0) spread = 1.0;
    const double ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
    double e[3] = {0.0, 0.0, 0.0};
    // Takes the axis along which n is shortest, so the cross product cannot vanish for a unit n:
    // (0, 0, 1) picks y and gives u = (1, 0, 0), w = (0, 1, 0).
    if (ax < ay)
        e[az <= ax ? 2 : 0] = 1.0;
    else
        e[ay < az ? 1 : 2] = 1.0;
    Mpoint3 cross, u, w;
    gmComputeCrossProduct(e[0], e[1], e[2], n[0], n[1], n[2], &cross);
    gmNormalizeVector(cross.x, cross.y, cross.z, &u);
    gmComputeCrossProduct(n[0], n[1], n[2], u.x, u.y, u.z, &cross);
    gmNormalizeVector(cross.x, cross.y, cross.z, &w);
    double theta, rho;
    {
        // Both draws are made under one lock, so another thread cannot come between them.
        std::lock_guard<std::mutex> lock(rtiGeneratorMutex);
        theta = 6.283185308 * rtiNextFraction();
        rho = spread * rtiNextFraction();
    }
    const double c = std::cos(theta), s = std::sin(theta);
    // rho is the offset across a unit n, thus the tangent of the angle: a spread of 1 reaches 45
    // degrees. Being uniform in radius, it favours directions near n.
    const double x = n[0] + rho * (c * u.x + s * w.x);
    const double y = n[1] + rho * (c * u.y + s * w.y);
    const double z = n[2] + rho * (c * u.z + s * w.z);
    Mpoint3 unit;
    gmNormalizeVector(x, y, z, &unit);
    out[0] = unit.x;
    out[1] = unit.y;
    out[2] = unit.z;
}
