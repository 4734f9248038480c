#include "foundation/predicates.h"

#include <cmath>
#include <vector>

// The exact paths work on expansions: a value held as a sum of doubles
// ordered by increasing magnitude, no two of which overlap in their bits,
// zeros left out. The sign of such a sum is the sign of its last (largest)
// term. Every operation below is error-free under round-to-nearest-even,
// which is why this file is compiled without floating-point contraction.
// The exact paths only run when the rounded determinant cannot be trusted
// (near-degenerate input), so they favour plainness over speed.

namespace {

using Expansion = std::vector<double>;

constexpr double kSplitter = 0x1p27 + 1.0;  // splits a double into two 26-bit halves

inline void twoSum(double a, double b, double& sum, double& error) {
    sum = a + b;
    const double bVirtual = sum - a;
    const double aVirtual = sum - bVirtual;
    error = (a - aVirtual) + (b - bVirtual);
}

inline void twoDiff(double a, double b, double& diff, double& error) {
    diff = a - b;
    const double bVirtual = a - diff;
    const double aVirtual = diff + bVirtual;
    error = (a - aVirtual) + (bVirtual - b);
}

inline void fastTwoSum(double a, double b, double& sum, double& error) {
    sum = a + b;
    error = b - (sum - a);
}

inline void split(double a, double& high, double& low) {
    const double c = kSplitter * a;
    const double big = c - a;
    high = c - big;
    low = a - high;
}

inline void twoProduct(double a, double b, double& product, double& error) {
    product = a * b;
    double aHigh, aLow, bHigh, bLow;
    split(a, aHigh, aLow);
    split(b, bHigh, bLow);
    const double e1 = product - aHigh * bHigh;
    const double e2 = e1 - aLow * bHigh;
    const double e3 = e2 - aHigh * bLow;
    error = aLow * bLow - e3;
}

// a - b exactly, as an expansion of at most two terms.
Expansion difference(double a, double b) {
    double d, e;
    twoDiff(a, b, d, e);
    Expansion out;
    if (e != 0.0) out.push_back(e);
    if (d != 0.0) out.push_back(d);
    return out;
}

// e + f: the terms of both merged by magnitude, then summed from the
// smallest up, each rounding error kept as a term of the result.
Expansion add(const Expansion& e, const Expansion& f) {
    if (e.empty()) return f;
    if (f.empty()) return e;
    Expansion merged;
    merged.reserve(e.size() + f.size());
    std::size_t i = 0, j = 0;
    while (i < e.size() && j < f.size()) {
        if (std::fabs(e[i]) < std::fabs(f[j]))
            merged.push_back(e[i++]);
        else
            merged.push_back(f[j++]);
    }
    while (i < e.size()) merged.push_back(e[i++]);
    while (j < f.size()) merged.push_back(f[j++]);
    Expansion out;
    out.reserve(merged.size());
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

Expansion negate(Expansion e) {
    for (double& v : e) v = -v;
    return e;
}

Expansion subtract(const Expansion& e, const Expansion& f) { return add(e, negate(f)); }

// e * b for one double b.
Expansion scale(const Expansion& e, double b) {
    Expansion out;
    if (e.empty() || b == 0.0) return out;
    out.reserve(2 * e.size());
    double q, error;
    twoProduct(e[0], b, q, error);
    if (error != 0.0) out.push_back(error);
    for (std::size_t i = 1; i < e.size(); ++i) {
        double high, low, sum;
        twoProduct(e[i], b, high, low);
        twoSum(q, low, sum, error);
        if (error != 0.0) out.push_back(error);
        fastTwoSum(high, sum, q, error);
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

int sign(const Expansion& e) {
    // Overlap-free terms: the largest decides, and the largest is last.
    return e.empty() ? 0 : gmi::signOf(e.back());
}

// The 2 x 2 determinant a d - b c.
Expansion cross(const Expansion& a, const Expansion& b, const Expansion& c, const Expansion& d) {
    return subtract(multiply(a, d), multiply(b, c));
}

Expansion lift2(const Expansion& x, const Expansion& y) { return add(multiply(x, x), multiply(y, y)); }

Expansion lift3(const Expansion& x, const Expansion& y, const Expansion& z) {
    return add(lift2(x, y), multiply(z, z));
}

// x-, y-, z-differences of a point from the reference point, exactly.
struct Offset {
    Expansion x, y, z;
};

Offset offset(const Mpoint3& p, const Mpoint3& from) {
    return {difference(p.x, from.x), difference(p.y, from.y), difference(p.z, from.z)};
}

// det[a; b; c] of three offsets, expanded along z as the filter does.
Expansion determinant3(const Offset& a, const Offset& b, const Offset& c) {
    Expansion det = multiply(a.z, cross(b.x, c.x, b.y, c.y));
    det = add(det, multiply(b.z, cross(c.x, a.x, c.y, a.y)));
    return add(det, multiply(c.z, cross(a.x, b.x, a.y, b.y)));
}

// The common exact case without the heap: when every coordinate
// difference is exact (near points, lattices, points at map coordinates
// whose differences are small), the determinants need only products and
// sums of short expansions, which fit fixed arrays on the stack. Lattices
// and cocircular data ask for the exact sign at nearly every test.

inline bool exactDifference(double a, double b, double& difference) {
    double error;
    twoDiff(a, b, difference, error);
    return error == 0.0;
}

// h = e + f, as add() does it; h holds elen + flen terms and is neither.
int sumInto(const double* e, int elen, const double* f, int flen, double* h) {
    int i = 0, j = 0, n = 0;
    auto smaller = [&]() { return j >= flen || (i < elen && std::fabs(e[i]) < std::fabs(f[j])) ? e[i++] : f[j++]; };
    if (elen + flen == 0) return 0;
    double q = smaller();
    while (i < elen || j < flen) {
        double sum, error;
        twoSum(q, smaller(), sum, error);
        if (error != 0.0) h[n++] = error;
        q = sum;
    }
    if (q != 0.0) h[n++] = q;
    return n;
}

// h = e * b, as scale() does it; h holds 2 elen terms.
int scaleInto(const double* e, int elen, double b, double* h) {
    if (elen == 0 || b == 0.0) return 0;
    int n = 0;
    double q, error;
    twoProduct(e[0], b, q, error);
    if (error != 0.0) h[n++] = error;
    for (int i = 1; i < elen; ++i) {
        double high, low, sum;
        twoProduct(e[i], b, high, low);
        twoSum(q, low, sum, error);
        if (error != 0.0) h[n++] = error;
        fastTwoSum(high, sum, q, error);
        if (error != 0.0) h[n++] = error;
    }
    if (q != 0.0) h[n++] = q;
    return n;
}

// a d - b c of doubles into at most four terms.
int crossInto(double a, double d, double b, double c, double* h) {
    double p[2], q[2];
    twoProduct(a, d, p[1], p[0]);
    twoProduct(b, c, q[1], q[0]);
    q[0] = -q[0];
    q[1] = -q[1];
    return sumInto(p, 2, q, 2, h);
}

// The lifted term (x^2 + y^2) * cross of the in-circle determinant.
int liftedInto(const double* cross, int n, double x, double y, double* h) {
    double once[8], xx[16], yy[16];
    const int nx = scaleInto(once, scaleInto(cross, n, x, once), x, xx);
    const int ny = scaleInto(once, scaleInto(cross, n, y, once), y, yy);
    return sumInto(xx, nx, yy, ny, h);
}

inline int signOfTerms(const double* h, int n) { return n == 0 ? 0 : gmi::signOf(h[n - 1]); }

// Whole numbers of magnitude below 2^bits. Differences like that, from
// lattices with whole-unit spacing (also at map coordinates), make every
// product and sum of the plain determinant a whole number that a double
// holds exactly, so its sign is exact without expansions: the common case
// of cocircular lattice cells and of points on lattice lines.
inline bool smallWhole(double v, double limit) { return std::fabs(v) < limit && v == std::trunc(v); }

}  // namespace

namespace gmi {

int orient2DExact(double ax, double ay, double bx, double by, double cx, double cy) {
    double acx0, acy0, bcx0, bcy0;
    if (exactDifference(ax, cx, acx0) && exactDifference(ay, cy, acy0) && exactDifference(bx, cx, bcx0) &&
        exactDifference(by, cy, bcy0)) {
        // Products below 2^52, their difference below 2^53.
        constexpr double kLimit = 0x1p26;
        if (smallWhole(acx0, kLimit) && smallWhole(acy0, kLimit) && smallWhole(bcx0, kLimit) &&
            smallWhole(bcy0, kLimit))
            return gmi::signOf(acx0 * bcy0 - acy0 * bcx0);
        double h[4];
        return signOfTerms(h, crossInto(acx0, bcy0, acy0, bcx0, h));
    }
    const Expansion acx = difference(ax, cx), acy = difference(ay, cy);
    const Expansion bcx = difference(bx, cx), bcy = difference(by, cy);
    return sign(subtract(multiply(acx, bcy), multiply(acy, bcx)));
}

int orient3DExact(const Mpoint3& a, const Mpoint3& b, const Mpoint3& c, const Mpoint3& d) {
    return sign(determinant3(offset(a, d), offset(b, d), offset(c, d)));
}

int inCircleExact(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    double ax0, ay0, bx0, by0, cx0, cy0;
    if (exactDifference(ax, dx, ax0) && exactDifference(ay, dy, ay0) && exactDifference(bx, dx, bx0) &&
        exactDifference(by, dy, by0) && exactDifference(cx, dx, cx0) && exactDifference(cy, dy, cy0)) {
        // Products of two below 2^24, crosses and lifts below 2^25, each
        // term below 2^50 and their sum below 2^52.
        constexpr double kLimit = 0x1p12;
        if (smallWhole(ax0, kLimit) && smallWhole(ay0, kLimit) && smallWhole(bx0, kLimit) && smallWhole(by0, kLimit) &&
            smallWhole(cx0, kLimit) && smallWhole(cy0, kLimit)) {
            const double alift = ax0 * ax0 + ay0 * ay0;
            const double blift = bx0 * bx0 + by0 * by0;
            const double clift = cx0 * cx0 + cy0 * cy0;
            return gmi::signOf(alift * (bx0 * cy0 - cx0 * by0) + blift * (cx0 * ay0 - ax0 * cy0) +
                               clift * (ax0 * by0 - bx0 * ay0));
        }
        double bc[4], ca[4], ab[4], a[32], b[32], c[32], sum[64], det[96];
        const int na = liftedInto(bc, crossInto(bx0, cy0, cx0, by0, bc), ax0, ay0, a);
        const int nb = liftedInto(ca, crossInto(cx0, ay0, ax0, cy0, ca), bx0, by0, b);
        const int nc = liftedInto(ab, crossInto(ax0, by0, bx0, ay0, ab), cx0, cy0, c);
        return signOfTerms(det, sumInto(sum, sumInto(a, na, b, nb, sum), c, nc, det));
    }
    const Expansion adx = difference(ax, dx), ady = difference(ay, dy);
    const Expansion bdx = difference(bx, dx), bdy = difference(by, dy);
    const Expansion cdx = difference(cx, dx), cdy = difference(cy, dy);
    Expansion det = multiply(lift2(adx, ady), cross(bdx, cdx, bdy, cdy));
    det = add(det, multiply(lift2(bdx, bdy), cross(cdx, adx, cdy, ady)));
    det = add(det, multiply(lift2(cdx, cdy), cross(adx, bdx, ady, bdy)));
    return sign(det);
}

int inSphereExact(const Mpoint3& a, const Mpoint3& b, const Mpoint3& c, const Mpoint3& d, const Mpoint3& e) {
    const Offset ae = offset(a, e), be = offset(b, e), ce = offset(c, e), de = offset(d, e);
    // Expanded along the lifted column: each point's lift against the 3 x 3
    // determinant of the other three.
    const Expansion abc = determinant3(ae, be, ce);
    const Expansion bcd = determinant3(be, ce, de);
    const Expansion cda = determinant3(ce, de, ae);
    const Expansion dab = determinant3(de, ae, be);
    Expansion det = multiply(lift3(de.x, de.y, de.z), abc);
    det = subtract(det, multiply(lift3(ce.x, ce.y, ce.z), dab));
    det = add(det, multiply(lift3(be.x, be.y, be.z), cda));
    det = subtract(det, multiply(lift3(ae.x, ae.y, ae.z), bcd));
    return sign(det);
}

}  // namespace gmi

int gmInSphere(const Mpoint3& a, const Mpoint3& b, const Mpoint3& c, const Mpoint3& d, const Mpoint3& e) {
    const double aex = a.x - e.x, bex = b.x - e.x, cex = c.x - e.x, dex = d.x - e.x;
    const double aey = a.y - e.y, bey = b.y - e.y, cey = c.y - e.y, dey = d.y - e.y;
    const double aez = a.z - e.z, bez = b.z - e.z, cez = c.z - e.z, dez = d.z - e.z;

    const double aexbey = aex * bey, bexaey = bex * aey;
    const double bexcey = bex * cey, cexbey = cex * bey;
    const double cexdey = cex * dey, dexcey = dex * cey;
    const double dexaey = dex * aey, aexdey = aex * dey;
    const double aexcey = aex * cey, cexaey = cex * aey;
    const double bexdey = bex * dey, dexbey = dex * bey;
    const double ab = aexbey - bexaey, bc = bexcey - cexbey, cd = cexdey - dexcey;
    const double da = dexaey - aexdey, ac = aexcey - cexaey, bd = bexdey - dexbey;

    const double abc = aez * bc - bez * ac + cez * ab;
    const double bcd = bez * cd - cez * bd + dez * bc;
    const double cda = cez * da + dez * ac + aez * cd;
    const double dab = dez * ab + aez * bd + bez * da;

    const double alift = aex * aex + aey * aey + aez * aez;
    const double blift = bex * bex + bey * bey + bez * bez;
    const double clift = cex * cex + cey * cey + cez * cez;
    const double dlift = dex * dex + dey * dey + dez * dez;
    const double det = (dlift * abc - clift * dab) + (blift * cda - alift * bcd);

    const double az = std::fabs(aez), bz = std::fabs(bez), cz = std::fabs(cez), dz = std::fabs(dez);
    const double abp = std::fabs(aexbey) + std::fabs(bexaey), bcp = std::fabs(bexcey) + std::fabs(cexbey);
    const double cdp = std::fabs(cexdey) + std::fabs(dexcey), dap = std::fabs(dexaey) + std::fabs(aexdey);
    const double acp = std::fabs(aexcey) + std::fabs(cexaey), bdp = std::fabs(bexdey) + std::fabs(dexbey);
    const double permanent = (cdp * bz + bdp * cz + bcp * dz) * alift + (dap * cz + acp * dz + cdp * az) * blift +
                             (abp * dz + bdp * az + dap * bz) * clift + (bcp * az + acp * bz + abp * cz) * dlift;
    const double bound = gmi::kInSphereBound * permanent;
    if (det > bound || -det > bound) return gmi::signOf(det);
    return gmi::inSphereExact(a, b, c, d, e);
}
