#include "foundation/predicates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "exact_reference.h"

namespace {

// n ulps away from v; a zero moves by ulps of one instead (the predicates
// promise nothing for products that underflow).
double ulpsFrom(double v, int n) {
    if (v == 0.0) return n * 0x1p-52;
    for (int i = 0; i < std::abs(n); ++i) v = std::nextafter(v, n > 0 ? INFINITY : -INFINITY);
    return v;
}

// The plain determinants, to show that the cases below are hard.
double naiveOrient2D(double ax, double ay, double bx, double by, double cx, double cy) {
    return (ax - cx) * (by - cy) - (ay - cy) * (bx - cx);
}

Mpoint3 P(double x, double y, double z) { return Mpoint3{x, y, z}; }

void arr(const Mpoint3& p, double out[3]) {
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

int refOrient3D(const Mpoint3& a, const Mpoint3& b, const Mpoint3& c, const Mpoint3& d) {
    double A[3], B[3], C[3], D[3];
    arr(a, A), arr(b, B), arr(c, C), arr(d, D);
    return exactref::orient3d(A, B, C, D);
}

int refInSphere(const Mpoint3& a, const Mpoint3& b, const Mpoint3& c, const Mpoint3& d, const Mpoint3& e) {
    double A[3], B[3], C[3], D[3], E[3];
    arr(a, A), arr(b, B), arr(c, C), arr(d, D), arr(e, E);
    return exactref::insphere(A, B, C, D, E);
}

// The orientation conventions, on cases any method gets right.
TEST(Predicates, SignConventions) {
    EXPECT_EQ(gmOrient2D(0, 0, 1, 0, 0, 1), 1);
    EXPECT_EQ(gmOrient2D(0, 0, 0, 1, 1, 0), -1);
    EXPECT_EQ(gmOrient2D(0, 0, 1, 1, 2, 2), 0);
    EXPECT_EQ(gmInCircle(0, 0, 1, 0, 0, 1, 0.4, 0.4), 1);
    EXPECT_EQ(gmInCircle(0, 0, 0, 1, 1, 0, 0.4, 0.4), -1);  // clockwise: reversed
    EXPECT_EQ(gmInCircle(0, 0, 1, 0, 0, 1, 1, 1), 0);
    EXPECT_EQ(gmInCircle(0, 0, 1, 0, 0, 1, 3, 3), -1);
    const Mpoint3 a = P(0, 0, 0), b = P(1, 0, 0), c = P(0, 1, 0);
    EXPECT_EQ(gmOrient3D(a, b, c, P(0.2, 0.2, -1)), 1);  // below the counter-clockwise face
    EXPECT_EQ(gmOrient3D(a, b, c, P(0.2, 0.2, 1)), -1);
    EXPECT_EQ(gmOrient3D(a, b, c, P(5, 7, 0)), 0);
    const Mpoint3 d = P(0, 0, -1);
    ASSERT_EQ(gmOrient3D(a, b, c, d), 1);
    EXPECT_EQ(gmInSphere(a, b, c, d, P(0.1, 0.1, -0.1)), 1);
    EXPECT_EQ(gmInSphere(b, a, c, d, P(0.1, 0.1, -0.1)), -1);
    EXPECT_EQ(gmInSphere(a, b, c, d, P(1, 1, -1)), 0);  // a corner of the unit cube
    EXPECT_EQ(gmInSphere(a, b, c, d, P(3, 3, 3)), -1);
}

// Points within a few ulps of a line through far-apart points, where the
// rounded determinant often has the wrong sign (the classic example: a
// 256 x 256 patch of ulps around (0.5, 0.5) against (12, 12) and (24, 24)),
// and the same at map coordinates with millimetre offsets.
TEST(Predicates, Orient2DMatchesExactReferenceNearLines) {
    struct Line {
        double x0, y0, bx, by, cx, cy;
    } lines[] = {
        {0.5, 0.5, 12.0, 12.0, 24.0, 24.0},
        {500000.001, 4500000.002, 500012.001, 4500012.002, 500024.001, 4500024.002},
        {500000.0, 4500000.0, 500000.003, 4500000.001, 500000.006, 4500000.002},
    };
    for (const Line& line : lines) {
        int wrongNaive = 0;
        for (int i = 0; i < 64; ++i) {
            for (int j = 0; j < 64; ++j) {
                const double ax = ulpsFrom(line.x0, i), ay = ulpsFrom(line.y0, j);
                const int expected = exactref::orient2d(ax, ay, line.bx, line.by, line.cx, line.cy);
                ASSERT_EQ(gmOrient2D(ax, ay, line.bx, line.by, line.cx, line.cy), expected)
                    << ax << " " << ay << " against line " << line.x0;
                ASSERT_EQ(gmOrient2D(line.bx, line.by, line.cx, line.cy, ax, ay), expected);
                ASSERT_EQ(gmOrient2D(line.bx, line.by, ax, ay, line.cx, line.cy), -expected);
                const double naive = naiveOrient2D(ax, ay, line.bx, line.by, line.cx, line.cy);
                if ((naive > 0) - (naive < 0) != expected) ++wrongNaive;
            }
        }
        if (line.x0 == 0.5) {
            EXPECT_GT(wrongNaive, 0) << "the case should defeat plain doubles";
        }
    }
}

// Cocircular and nearly cocircular points: exact circles through lattice
// points (3-4-5 triangles), moved to map coordinates, and each fourth
// point nudged by ulps.
TEST(Predicates, InCircleMatchesExactReference) {
    const double offsets[][2] = {{0.0, 0.0}, {500000.0, 4500000.0}, {-1e-3, 7.25}};
    const double scales[] = {1.0, 1e-3, 0x1p-20};
    const double circle[][2] = {{5, 0}, {3, 4}, {0, 5}, {-4, 3}, {-5, 0}, {-3, -4}, {4, -3}};
    for (const auto& o : offsets) {
        for (double s : scales) {
            auto at = [&](int k, double* x, double* y) {
                *x = o[0] + circle[k][0] * s;
                *y = o[1] + circle[k][1] * s;
            };
            for (int d = 3; d < 7; ++d) {
                double ax, ay, bx, by, cx, cy, dx, dy;
                at(0, &ax, &ay);
                at(1, &bx, &by);
                at(2, &cx, &cy);
                at(d, &dx, &dy);
                for (int nx = -3; nx <= 3; ++nx) {
                    for (int ny = -3; ny <= 3; ++ny) {
                        const double px = ulpsFrom(dx, nx), py = ulpsFrom(dy, ny);
                        const int expected = exactref::incircle(ax, ay, bx, by, cx, cy, px, py);
                        ASSERT_EQ(gmInCircle(ax, ay, bx, by, cx, cy, px, py), expected)
                            << "offset " << o[0] << " scale " << s << " point " << d << " nudge " << nx << "," << ny;
                        ASSERT_EQ(gmInCircle(bx, by, ax, ay, cx, cy, px, py), -expected);
                    }
                }
            }
        }
    }
}

// Whole-number differences, as on lattices of whole-unit spacing, on both
// sides of the sizes up to which the plain determinant is exact: circles
// through lattice points scaled to reach differences just below and just
// above 4096, lines through lattice points with differences around 2^26,
// at the origin and at map coordinates, each last point moved by whole
// units.
TEST(Predicates, WholeNumberLatticesMatchExactReference) {
    const double offsets[][2] = {{0.0, 0.0}, {500000.0, 4500000.0}, {-3.0, 0x1p40}};
    const double circle[][2] = {{5, 0}, {3, 4}, {0, 5}, {-4, 3}, {-5, 0}, {-3, -4}, {4, -3}};
    for (const auto& o : offsets) {
        for (double k : {1.0, 2.0, 409.0, 410.0, 820.0, 1e6}) {
            auto x = [&](int i) { return o[0] + circle[i][0] * k; };
            auto y = [&](int i) { return o[1] + circle[i][1] * k; };
            for (int d = 3; d < 7; ++d)
                for (double nx : {-1.0, 0.0, 1.0})
                    for (double ny : {-1.0, 0.0, 1.0}) {
                        const double px = x(d) + nx, py = y(d) + ny;
                        const int expected = exactref::incircle(x(0), y(0), x(1), y(1), x(2), y(2), px, py);
                        ASSERT_EQ(gmInCircle(x(0), y(0), x(1), y(1), x(2), y(2), px, py), expected)
                            << "offset " << o[0] << " scale " << k << " point " << d << " move " << nx << "," << ny;
                        ASSERT_EQ(gmInCircle(x(1), y(1), x(0), y(0), x(2), y(2), px, py), -expected);
                    }
        }
        for (double k : {1.0, 0x1p24, 0x1p25 - 1.0, 0x1p25, 0x1p26}) {
            for (double n : {-1.0, 0.0, 1.0}) {
                const double ax = o[0], ay = o[1], bx = o[0] + k, by = o[1] + 2 * k;
                const double cx = o[0] + 2 * k, cy = o[1] + 4 * k + n;
                const int expected = exactref::orient2d(ax, ay, bx, by, cx, cy);
                ASSERT_EQ(gmOrient2D(ax, ay, bx, by, cx, cy), expected) << "offset " << o[0] << " scale " << k;
                ASSERT_EQ(gmOrient2D(bx, by, ax, ay, cx, cy), -expected);
            }
        }
    }
}

// Points within ulps of a plane through far-apart points, and cospherical
// points (lattice corners of a box, and points of 1-2-2-3 spheres) at map
// offsets, each nudged by ulps.
TEST(Predicates, Orient3DAndInSphereMatchExactReference) {
    const Mpoint3 offsets[] = {P(0, 0, 0), P(500000.0, 4500000.0, 120.0), P(0.1, -0.3, 1e-3)};
    const double scales[] = {1.0, 1e-3};
    const double sphere[][3] = {{3, 0, 0}, {0, 3, 0}, {0, 0, 3}, {1, 2, 2}, {-2, 1, 2}, {2, -2, 1}, {-1, -2, -2}};
    for (const Mpoint3& o : offsets) {
        for (double s : scales) {
            auto at = [&](const double* p) { return P(o.x + p[0] * s, o.y + p[1] * s, o.z + p[2] * s); };
            const Mpoint3 a = at(sphere[0]), b = at(sphere[1]), c = at(sphere[2]), d = at(sphere[3]);
            for (int k = 4; k < 7; ++k) {
                const Mpoint3 e0 = at(sphere[k]);
                for (int n = -4; n <= 4; ++n) {
                    for (int axis = 0; axis < 3; ++axis) {
                        Mpoint3 e = e0;
                        double* c3 = axis == 0 ? &e.x : axis == 1 ? &e.y : &e.z;
                        *c3 = ulpsFrom(*c3, n);
                        ASSERT_EQ(gmInSphere(a, b, c, d, e), refInSphere(a, b, c, d, e))
                            << "sphere point " << k << " nudge " << n << " axis " << axis;
                        ASSERT_EQ(gmInSphere(b, a, c, d, e), -refInSphere(a, b, c, d, e));
                    }
                }
            }
            // A point near the plane of three far corners: nudged along z.
            const Mpoint3 p = at(sphere[0]), q = at(sphere[1]), r = at(sphere[2]);
            const Mpoint3 mid = P((p.x + q.x + r.x) / 3.0, (p.y + q.y + r.y) / 3.0, (p.z + q.z + r.z) / 3.0);
            for (int n = -8; n <= 8; ++n) {
                const Mpoint3 m = P(ulpsFrom(mid.x, n), mid.y, ulpsFrom(mid.z, -n));
                ASSERT_EQ(gmOrient3D(p, q, r, m), refOrient3D(p, q, r, m)) << "nudge " << n;
                ASSERT_EQ(gmOrient3D(q, p, r, m), -refOrient3D(p, q, r, m));
            }
        }
    }
    // The corners of an axis-parallel box at map coordinates are exactly
    // cospherical and any four corners of one face exactly coplanar.
    const double x0 = 500000.125, y0 = 4500000.5, z0 = 12.0;
    const Mpoint3 box[8] = {P(x0, y0, z0),           P(x0 + 2, y0, z0),           P(x0, y0 + 3, z0),
                            P(x0 + 2, y0 + 3, z0),   P(x0, y0, z0 + 1),           P(x0 + 2, y0, z0 + 1),
                            P(x0, y0 + 3, z0 + 1),   P(x0 + 2, y0 + 3, z0 + 1)};
    EXPECT_EQ(gmOrient3D(box[0], box[1], box[2], box[3]), 0);
    EXPECT_EQ(gmInSphere(box[0], box[1], box[2], box[4], box[7]), 0);
    EXPECT_EQ(gmInSphere(box[0], box[1], box[2], box[4], box[3]), 0);
}

// Random questions on a coarse integer lattice, where ties are common,
// and random doubles of mixed magnitude, all against the reference.
TEST(Predicates, RandomQuestionsMatchExactReference) {
    std::mt19937 random(54);
    std::uniform_int_distribution<int> small(-3, 3);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    auto coordinate = [&](int round) {
        if (round % 2 == 0) return static_cast<double>(small(random)) * 0.5 + 1e6;
        return unit(random) * std::pow(2.0, small(random) * 4);
    };
    int zeros = 0;
    for (int round = 0; round < 400; ++round) {
        double v[15];
        for (double& x : v) x = coordinate(round);
        const Mpoint3 a = P(v[0], v[1], v[2]), b = P(v[3], v[4], v[5]), c = P(v[6], v[7], v[8]),
                      d = P(v[9], v[10], v[11]), e = P(v[12], v[13], v[14]);
        const int o2 = exactref::orient2d(v[0], v[1], v[2], v[3], v[4], v[5]);
        ASSERT_EQ(gmOrient2D(v[0], v[1], v[2], v[3], v[4], v[5]), o2);
        ASSERT_EQ(gmInCircle(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]),
                  exactref::incircle(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]));
        ASSERT_EQ(gmOrient3D(a, b, c, d), refOrient3D(a, b, c, d));
        const int s = refInSphere(a, b, c, d, e);
        ASSERT_EQ(gmInSphere(a, b, c, d, e), s);
        if (s == 0) ++zeros;
    }
    EXPECT_GT(zeros, 0) << "the lattice rounds should meet exact ties";
}

// Lattice points in the neighbourhood of a cell, some nudged off by ulps:
// the in-sphere sign of every five, and when it is 0 the cofactors a tie
// is broken by, against the exact reference's orientations with the fifth
// point in place of each corner. The spacings take the whole-number path
// (whole units, halves at map coordinates, a tiny power of two, odd whole
// steps spanning just under 2^19) and the expansions (odd whole steps
// spanning over 2^21, which no one power of two makes small and whole; a
// tenth; a third).
TEST(Predicates, CosphericalTiesGiveTheOrientationsTheyAreBrokenBy) {
    struct Lattice {
        const char* name;
        double step;
        Mpoint3 origin;
        int reach;  // the lattice's span in steps
    };
    const Lattice lattices[] = {
        {"whole units", 1.0, P(0, 0, 0), 3},
        {"halves at map coordinates", 0.5, P(500000.0, 4500000.0, 120.0), 3},
        {"2^-30 steps", 0x1p-30, P(1.0, -2.0, 0.5), 3},
        {"odd whole steps spanning under 2^19", 0x1p17 + 1.0, P(0, 0, 0), 3},
        {"odd whole steps spanning over 2^21", 0x1p20 + 1.0, P(7.0, 0, 0), 3},
        {"tenths", 0.1, P(0, 0, 0), 3},
        {"thirds at map coordinates", 1.0 / 3.0, P(500000.0, 4500000.0, 0.0), 3},
    };
    std::mt19937 random(7);
    for (const Lattice& l : lattices) {
        SCOPED_TRACE(l.name);
        std::uniform_int_distribution<int> at(0, l.reach);
        std::uniform_int_distribution<int> nudge(-2, 2);
        int ties = 0, zeroCofactors = 0;
        for (int round = 0; round < 1200; ++round) {
            Mpoint3 q[5];
            for (int i = 0; i < 5; ++i) {
                q[i] = P(l.origin.x + at(random) * l.step, l.origin.y + at(random) * l.step,
                         l.origin.z + at(random) * l.step);
                if (round % 4 == 3 && i == 4) q[i].z = ulpsFrom(q[i].z, nudge(random));
            }
            if (refOrient3D(q[0], q[1], q[2], q[3]) == 0) continue;
            int cofactors[4] = {9, 9, 9, 9};
            const int side = gmInSphereOrCofactors(q[0], q[1], q[2], q[3], q[4], cofactors);
            ASSERT_EQ(side, refInSphere(q[0], q[1], q[2], q[3], q[4])) << "round " << round;
            ASSERT_EQ(gmInSphere(q[0], q[1], q[2], q[3], q[4]), side);
            if (side != 0) continue;
            ++ties;
            for (int k = 0; k < 4; ++k) {
                Mpoint3 r[4] = {q[0], q[1], q[2], q[3]};
                r[k] = q[4];
                ASSERT_EQ(cofactors[k], refOrient3D(r[0], r[1], r[2], r[3])) << "round " << round << " corner " << k;
                ASSERT_EQ(gmOrient3D(r[0], r[1], r[2], r[3]), cofactors[k]);
                zeroCofactors += cofactors[k] == 0;
            }
        }
        EXPECT_GT(ties, 20) << "lattice cells should meet ties on their spheres";
        EXPECT_GT(zeroCofactors, 0) << "and coplanar replacements among them";
    }
}

}  // namespace

// The exact paths as they were first written, on growing vectors: the
// fixed-length expansions that replaced them must give the same sign for
// every question, the inexact-difference paths included.
namespace {
namespace vectorexact {

using Expansion = std::vector<double>;

void twoSum(double a, double b, double& sum, double& error) {
    sum = a + b;
    const double bVirtual = sum - a;
    const double aVirtual = sum - bVirtual;
    error = (a - aVirtual) + (b - bVirtual);
}

void twoProduct(double a, double b, double& product, double& error) {
    auto split = [](double v, double& high, double& low) {
        const double c = (0x1p27 + 1.0) * v;
        const double big = c - v;
        high = c - big;
        low = v - high;
    };
    product = a * b;
    double aHigh, aLow, bHigh, bLow;
    split(a, aHigh, aLow);
    split(b, bHigh, bLow);
    const double e1 = product - aHigh * bHigh;
    const double e2 = e1 - aLow * bHigh;
    const double e3 = e2 - aHigh * bLow;
    error = aLow * bLow - e3;
}

Expansion difference(double a, double b) {
    const double d = a - b;
    const double bVirtual = a - d;
    const double aVirtual = d + bVirtual;
    const double e = (a - aVirtual) + (bVirtual - b);
    Expansion out;
    if (e != 0.0) out.push_back(e);
    if (d != 0.0) out.push_back(d);
    return out;
}

Expansion add(const Expansion& e, const Expansion& f) {
    if (e.empty()) return f;
    if (f.empty()) return e;
    Expansion merged;
    std::size_t i = 0, j = 0;
    while (i < e.size() && j < f.size()) merged.push_back(std::fabs(e[i]) < std::fabs(f[j]) ? e[i++] : f[j++]);
    while (i < e.size()) merged.push_back(e[i++]);
    while (j < f.size()) merged.push_back(f[j++]);
    Expansion out;
    double q = merged[0];
    for (std::size_t k = 1; k < merged.size(); ++k) {
        double sum, error;
        twoSum(q, merged[k], sum, error);
        if (error != 0.0) out.push_back(error);
        q = sum;
    }
    if (q != 0.0 || out.empty()) out.push_back(q);
    if (out.size() == 1 && out[0] == 0.0) out.clear();
    return out;
}

Expansion subtract(const Expansion& e, Expansion f) {
    for (double& v : f) v = -v;
    return add(e, f);
}

Expansion scale(const Expansion& e, double b) {
    Expansion out;
    if (e.empty() || b == 0.0) return out;
    double q, error;
    twoProduct(e[0], b, q, error);
    if (error != 0.0) out.push_back(error);
    for (std::size_t i = 1; i < e.size(); ++i) {
        double high, low, sum;
        twoProduct(e[i], b, high, low);
        twoSum(q, low, sum, error);
        if (error != 0.0) out.push_back(error);
        q = high + sum;
        error = sum - (q - high);
        if (error != 0.0) out.push_back(error);
    }
    if (q != 0.0 || out.empty()) out.push_back(q);
    if (out.size() == 1 && out[0] == 0.0) out.clear();
    return out;
}

Expansion multiply(const Expansion& e, const Expansion& f) {
    Expansion out;
    for (double term : f) out = add(out, scale(e, term));
    return out;
}

int sign(const Expansion& e) { return e.empty() ? 0 : (e.back() > 0.0 ? 1 : -1); }

Expansion cross(const Expansion& a, const Expansion& b, const Expansion& c, const Expansion& d) {
    return subtract(multiply(a, d), multiply(b, c));
}

Expansion lift2(const Expansion& x, const Expansion& y) { return add(multiply(x, x), multiply(y, y)); }

struct Offset {
    Expansion x, y, z;
};

Offset offset(const Mpoint3& p, const Mpoint3& from) {
    return {difference(p.x, from.x), difference(p.y, from.y), difference(p.z, from.z)};
}

Expansion determinant3(const Offset& a, const Offset& b, const Offset& c) {
    Expansion det = multiply(a.z, cross(b.x, c.x, b.y, c.y));
    det = add(det, multiply(b.z, cross(c.x, a.x, c.y, a.y)));
    return add(det, multiply(c.z, cross(a.x, b.x, a.y, b.y)));
}

int orient2D(double ax, double ay, double bx, double by, double cx, double cy) {
    return sign(cross(difference(ax, cx), difference(ay, cy), difference(bx, cx), difference(by, cy)));
}

int orient3D(const Mpoint3& a, const Mpoint3& b, const Mpoint3& c, const Mpoint3& d) {
    return sign(determinant3(offset(a, d), offset(b, d), offset(c, d)));
}

int inCircle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    const Expansion adx = difference(ax, dx), ady = difference(ay, dy);
    const Expansion bdx = difference(bx, dx), bdy = difference(by, dy);
    const Expansion cdx = difference(cx, dx), cdy = difference(cy, dy);
    Expansion det = multiply(lift2(adx, ady), cross(bdx, cdx, bdy, cdy));
    det = add(det, multiply(lift2(bdx, bdy), cross(cdx, adx, cdy, ady)));
    det = add(det, multiply(lift2(cdx, cdy), cross(adx, bdx, ady, bdy)));
    return sign(det);
}

int inSphere(const Mpoint3& a, const Mpoint3& b, const Mpoint3& c, const Mpoint3& d, const Mpoint3& e) {
    const Offset ae = offset(a, e), be = offset(b, e), ce = offset(c, e), de = offset(d, e);
    auto lift3 = [](const Offset& o) { return add(lift2(o.x, o.y), multiply(o.z, o.z)); };
    Expansion det = multiply(lift3(de), determinant3(ae, be, ce));
    det = subtract(det, multiply(lift3(ce), determinant3(de, ae, be)));
    det = add(det, multiply(lift3(be), determinant3(ce, de, ae)));
    det = subtract(det, multiply(lift3(ae), determinant3(be, ce, de)));
    return sign(det);
}

}  // namespace vectorexact
}  // namespace

// Each exact predicate called directly (the filter would answer most of
// these itself) on five kinds of point: whole-number lattices, where every
// difference is exact and short; jittered lattices at map coordinates,
// whose differences round and whose determinants lie near zero; exactly
// cospherical points nudged by ulps; points of mixed magnitude from 2^-60
// to 2^60, whose expansions grow longest; and coincident points. The signs
// must agree with the vector code throughout.
TEST(Predicates, ExactPathsMatchTheVectorExpansions) {
    std::mt19937 random(2718);
    std::uniform_int_distribution<int> whole(-4, 4), exponent(-60, 60);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const Mpoint3 sphere[] = {P(3, 0, 0), P(0, 3, 0), P(0, 0, 3), P(1, 2, 2), P(-2, 1, 2), P(2, -2, 1), P(-1, -2, -2)};
    struct Source {
        const char* name;
        std::function<Mpoint3(int)> point;
    };
    const Source sources[] = {
        {"whole lattice", [&](int) { return P(whole(random), whole(random), whole(random)); }},
        {"jittered lattice at map coordinates",
         [&](int) {
             auto near = [&](double base) { return base + whole(random) * 0.1 + unit(random) * 1e-9; };
             return P(near(500000.0), near(4500000.0), near(120.0));
         }},
        {"cospherical, nudged",
         [&](int k) {
             Mpoint3 p = sphere[k % 7];
             p = P(500000.25 + p.x * 0.1, 4500000.5 + p.y * 0.1, 12.0 + p.z * 0.1);
             if (k % 5 == 4) p.z = ulpsFrom(p.z, whole(random));
             return p;
         }},
        {"mixed magnitudes",
         [&](int) {
             auto any = [&] { return std::ldexp(unit(random), exponent(random)); };
             return P(any(), any(), any());
         }},
        {"coincident and collinear",
         [&](int k) { return k % 3 == 0 ? P(0.1, 0.2, 0.3) : P(0.1 * (k % 4), 0.2 * (k % 4), 0.3 * (k % 4)); }},
    };
    int seen[3] = {0, 0, 0};
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        for (int round = 0; round < 150; ++round) {
            Mpoint3 p[5];
            for (int k = 0; k < 5; ++k) p[k] = source.point(round + k);
            const int o2 = gmi::orient2DExact(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
            ASSERT_EQ(o2, vectorexact::orient2D(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y)) << "round " << round;
            ASSERT_EQ(gmi::inCircleExact(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y),
                      vectorexact::inCircle(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y))
                << "round " << round;
            ASSERT_EQ(gmi::orient3DExact(p[0], p[1], p[2], p[3]), vectorexact::orient3D(p[0], p[1], p[2], p[3]))
                << "round " << round;
            const int s = gmi::inSphereExact(p[0], p[1], p[2], p[3], p[4]);
            ASSERT_EQ(s, vectorexact::inSphere(p[0], p[1], p[2], p[3], p[4])) << "round " << round;
            ++seen[s + 1];
        }
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0) << "no exact tie";
    EXPECT_GT(seen[2], 0);
}
