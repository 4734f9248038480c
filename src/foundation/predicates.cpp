#include "foundation/predicates.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

// The exact paths work on expansions: a value held as a sum of doubles
// ordered by increasing magnitude, no two of which overlap in their bits,
// zeros left out. The sign of such a sum is the sign of its last (largest)
// term. Every operation below is error-free under round-to-nearest-even,
// which is why this file is compiled without floating-point contraction.
//
// An expansion of doubles has a bounded length: a difference of two
// doubles has at most two terms, a product at most twice the product of
// its factors' lengths, a sum the sum of theirs. Each expansion is held in
// a fixed array of that bound (Terms<N>), so the exact paths allocate
// nothing per call: lattices and near-degenerate clouds ask for the exact
// sign at nearly every test. The largest (the in-sphere determinant of
// inexact differences) lives in storage of its own thread, made once.

namespace {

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

inline bool exactDifference(double a, double b, double& difference) {
    double error;
    twoDiff(a, b, difference, error);
    return error == 0.0;
}

// h = e + fSign f (fSign is 1 or -1, which changes no magnitude): the terms
// of both merged by magnitude, then summed from the smallest up, each
// rounding error kept as a term. h holds elen + flen terms and is neither.
int sumInto(const double* e, int elen, const double* f, int flen, double* h, double fSign = 1.0) {
    int i = 0, j = 0, n = 0;
    auto smaller = [&]() {
        return j >= flen || (i < elen && std::fabs(e[i]) < std::fabs(f[j])) ? e[i++] : fSign * f[j++];
    };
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

// h = e * b for one double b; h holds 2 elen terms.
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
    return sumInto(p, 2, q, 2, h, -1.0);
}

// The lifted term (x^2 + y^2) * cross of the in-circle determinant.
int liftedInto(const double* cross, int n, double x, double y, double* h) {
    double once[8], xx[16], yy[16];
    const int nx = scaleInto(once, scaleInto(cross, n, x, once), x, xx);
    const int ny = scaleInto(once, scaleInto(cross, n, y, once), y, yy);
    return sumInto(xx, nx, yy, ny, h);
}

inline int signOfTerms(const double* h, int n) { return n == 0 ? 0 : gmi::signOf(h[n - 1]); }

// An expansion of at most N terms (its storage is left unset past n).
template <int N>
struct Terms {
    int n = 0;
    double t[N];
};

template <int N>
int signOfExpansion(const Terms<N>& e) {
    return signOfTerms(e.t, e.n);
}

// a - b exactly.
Terms<2> difference(double a, double b) {
    double d, e;
    twoDiff(a, b, d, e);
    Terms<2> out;
    if (e != 0.0) out.t[out.n++] = e;
    if (d != 0.0) out.t[out.n++] = d;
    return out;
}

// h = e + fSign f.
template <int A, int B>
void sumTerms(const Terms<A>& e, const Terms<B>& f, Terms<A + B>& h, double fSign = 1.0) {
    h.n = sumInto(e.t, e.n, f.t, f.n, h.t, fSign);
}

// h = e f: e scaled by each term of f, the partial products summed in
// turn, alternating between h and spare so that the result ends in h.
template <int A, int B>
void productTerms(const Terms<A>& e, const Terms<B>& f, Terms<2 * A * B>& h, Terms<2 * A * B>& spare) {
    double* into = f.n % 2 == 1 ? h.t : spare.t;
    double* from = f.n % 2 == 1 ? spare.t : h.t;
    int n = 0;
    for (int k = 0; k < f.n; ++k) {
        double scaled[2 * A];
        const int m = scaleInto(e.t, e.n, f.t[k], scaled);
        n = sumInto(from, n, scaled, m, into);
        std::swap(from, into);
    }
    h.n = n;
}

// a d - b c.
template <int K>
void crossTerms(const Terms<K>& a, const Terms<K>& b, const Terms<K>& c, const Terms<K>& d, Terms<4 * K * K>& h) {
    Terms<2 * K * K> ad, bc, spare;
    productTerms(a, d, ad, spare);
    productTerms(b, c, bc, spare);
    sumTerms(ad, bc, h, -1.0);
}

// x-, y-, z-differences of a point from the reference point, exactly, each
// of at most K terms (K = 1 when every difference rounds to itself).
template <int K>
struct Offset {
    Terms<K> x, y, z;
};

Offset<2> offset(const Mpoint3& p, const Mpoint3& from) {
    return {difference(p.x, from.x), difference(p.y, from.y), difference(p.z, from.z)};
}

// det[a; b; c] of three offsets, expanded along z as the filter does.
template <int K>
void determinant3(const Offset<K>& a, const Offset<K>& b, const Offset<K>& c, Terms<24 * K * K * K>& det) {
    Terms<4 * K * K> cross;
    Terms<8 * K * K * K> first, second, third, spare;
    Terms<16 * K * K * K> two;
    crossTerms(b.x, c.x, b.y, c.y, cross);
    productTerms(a.z, cross, first, spare);
    crossTerms(c.x, a.x, c.y, a.y, cross);
    productTerms(b.z, cross, second, spare);
    crossTerms(a.x, b.x, a.y, b.y, cross);
    productTerms(c.z, cross, third, spare);
    sumTerms(first, second, two);
    sumTerms(two, third, det);
}

// x^2 + y^2 + z^2 of an offset.
template <int K>
void lift3(const Offset<K>& o, Terms<6 * K * K>& h) {
    Terms<2 * K * K> xx, yy, zz, spare;
    Terms<4 * K * K> xy;
    productTerms(o.x, o.x, xx, spare);
    productTerms(o.y, o.y, yy, spare);
    productTerms(o.z, o.z, zz, spare);
    sumTerms(xx, yy, xy);
    sumTerms(xy, zz, h);
}

template <int K>
int orient3DSign(const Offset<K>& a, const Offset<K>& b, const Offset<K>& c) {
    Terms<24 * K * K * K> det;
    determinant3(a, b, c, det);
    return signOfExpansion(det);
}

// Everything the in-sphere determinant of four offsets from the fifth
// point holds at once.
template <int K>
struct SphereWork {
    static constexpr int kCube = 24 * K * K * K;  // a 3 x 3 determinant
    static constexpr int kLift = 6 * K * K;
    static constexpr int kTerm = 2 * kLift * kCube;  // a lift times a determinant
    Terms<kCube> abc, bcd, cda, dab;
    Terms<kLift> lift;
    Terms<kTerm> p, q, spare;
    Terms<2 * kTerm> first, second;
    Terms<4 * kTerm> det;
};

// Expanded along the lifted column: each point's lift against the 3 x 3
// determinant of the other three.
// The signs of the orientations with e in place of corner a, b, c, d in
// turn are those of -bcd, cda, -dab and abc: the determinant's cofactors
// along the lifted column, which a tie on the sphere is broken by.
template <int K>
int inSphereSign(const Offset<K>& ae, const Offset<K>& be, const Offset<K>& ce, const Offset<K>& de,
                 SphereWork<K>& w, int* cofactors) {
    determinant3(ae, be, ce, w.abc);
    determinant3(be, ce, de, w.bcd);
    determinant3(ce, de, ae, w.cda);
    determinant3(de, ae, be, w.dab);
    lift3(de, w.lift);
    productTerms(w.lift, w.abc, w.p, w.spare);
    lift3(ce, w.lift);
    productTerms(w.lift, w.dab, w.q, w.spare);
    sumTerms(w.p, w.q, w.first, -1.0);
    lift3(be, w.lift);
    productTerms(w.lift, w.cda, w.p, w.spare);
    lift3(ae, w.lift);
    productTerms(w.lift, w.bcd, w.q, w.spare);
    sumTerms(w.p, w.q, w.second, -1.0);
    sumTerms(w.first, w.second, w.det);
    if (cofactors) {
        cofactors[0] = -signOfExpansion(w.bcd);
        cofactors[1] = signOfExpansion(w.cda);
        cofactors[2] = -signOfExpansion(w.dab);
        cofactors[3] = signOfExpansion(w.abc);
    }
    return signOfExpansion(w.det);
}

// Storage of the calling thread, made on its first use and kept.
template <typename T>
T& threadStorage() {
    thread_local std::unique_ptr<T> storage;
    if (!storage) storage = std::make_unique<T>();
    return *storage;
}

// Whole numbers of magnitude below 2^bits. Differences like that, from
// lattices with whole-unit spacing (also at map coordinates), make every
// product and sum of the plain determinant a whole number that a double
// holds exactly, so its sign is exact without expansions: the common case
// of cocircular lattice cells and of points on lattice lines.
inline bool smallWhole(double v, double limit) { return std::fabs(v) < limit && v == std::trunc(v); }

// Offsets that become whole numbers below 2^19 once scaled by one power of
// two (which changes no sign): lattices of any power-of-two spacing, whole
// units, halves, at map coordinates too. Their determinants are exact in
// integers (gmi::orient3DWhole, gmi::inSphereWhole) at the cost of the
// plain ones, where expansions cost fifty times that: cospherical lattice
// cells ask for the exact sign at nearly every conflict test.
bool scaledWhole(const double* v, int n, std::int64_t* out) {
    double largest = 0.0;
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(v[i])) return false;
        largest = std::max(largest, std::fabs(v[i]));
    }
    if (largest == 0.0) {
        for (int i = 0; i < n; ++i) out[i] = 0;
        return true;
    }
    int exponent;
    std::frexp(largest, &exponent);  // largest < 2^exponent
    const int shift = gmi::kWholeBits - exponent;
    if (shift > 1000 || shift < -1000) return false;
    const double scale = std::ldexp(1.0, shift);
    for (int i = 0; i < n; ++i) {
        const double s = v[i] * scale;  // below 2^19 in magnitude
        const std::int64_t w = static_cast<std::int64_t>(s);
        if (static_cast<double>(w) != s) return false;
        out[i] = w;
    }
    return true;
}


// The offsets of the points from `from`, x, y, z each, into v; false when
// one of them is not exact.
bool exactOffsets(const Mpoint3* const* points, int n, const Mpoint3& from, double* v) {
    bool exact = true;
    for (int i = 0; i < n; ++i) {
        exact &= exactDifference(points[i]->x, from.x, v[3 * i]);
        exact &= exactDifference(points[i]->y, from.y, v[3 * i + 1]);
        exact &= exactDifference(points[i]->z, from.z, v[3 * i + 2]);
    }
    return exact;
}

// An offset of exact differences.
Offset<1> offsetOfTerms(const double* v) {
    Offset<1> o;
    Terms<1>* axes[3] = {&o.x, &o.y, &o.z};
    for (int k = 0; k < 3; ++k) {
        axes[k]->n = v[k] != 0.0 ? 1 : 0;
        axes[k]->t[0] = v[k];
    }
    return o;
}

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
    Terms<16> det;
    crossTerms(difference(ax, cx), difference(ay, cy), difference(bx, cx), difference(by, cy), det);
    return signOfExpansion(det);
}

int orient3DExact(const Mpoint3& a, const Mpoint3& b, const Mpoint3& c, const Mpoint3& d) {
    const Mpoint3* corners[3] = {&a, &b, &c};
    double v[9];
    if (exactOffsets(corners, 3, d, v)) {
        std::int64_t w[9];
        if (scaledWhole(v, 9, w)) return orient3DWhole(w);
        return orient3DSign(offsetOfTerms(v), offsetOfTerms(v + 3), offsetOfTerms(v + 6));
    }
    return orient3DSign(offset(a, d), offset(b, d), offset(c, d));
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
    // Each lift times its cross, the three summed.
    struct Work {
        Terms<16> cross, lift;
        Terms<8> xx, yy, spare8;
        Terms<512> a, b, c, spare;
        Terms<1024> ab;
        Terms<1536> det;
    };
    Work& w = threadStorage<Work>();
    const Terms<2> adx = difference(ax, dx), ady = difference(ay, dy);
    const Terms<2> bdx = difference(bx, dx), bdy = difference(by, dy);
    const Terms<2> cdx = difference(cx, dx), cdy = difference(cy, dy);
    auto lifted = [&](const Terms<2>& x, const Terms<2>& y, Terms<512>& into) {
        productTerms(x, x, w.xx, w.spare8);
        productTerms(y, y, w.yy, w.spare8);
        sumTerms(w.xx, w.yy, w.lift);
        productTerms(w.lift, w.cross, into, w.spare);
    };
    crossTerms(bdx, cdx, bdy, cdy, w.cross);
    lifted(adx, ady, w.a);
    crossTerms(cdx, adx, cdy, ady, w.cross);
    lifted(bdx, bdy, w.b);
    crossTerms(adx, bdx, ady, bdy, w.cross);
    lifted(cdx, cdy, w.c);
    sumTerms(w.a, w.b, w.ab);
    sumTerms(w.ab, w.c, w.det);
    return signOfExpansion(w.det);
}

int inSphereExact(const Mpoint3& a, const Mpoint3& b, const Mpoint3& c, const Mpoint3& d, const Mpoint3& e,
                  int* cofactors) {
    const Mpoint3* corners[4] = {&a, &b, &c, &d};
    double v[12];
    if (exactOffsets(corners, 4, e, v)) {
        std::int64_t w[12];
        if (scaledWhole(v, 12, w)) return inSphereWhole(w, cofactors);
        SphereWork<1> w1;  // about 26 KB
        return inSphereSign(offsetOfTerms(v), offsetOfTerms(v + 3), offsetOfTerms(v + 6), offsetOfTerms(v + 9), w1,
                            cofactors);
    }
    return inSphereSign(offset(a, e), offset(b, e), offset(c, e), offset(d, e), threadStorage<SphereWork<2>>(),
                        cofactors);
}

}  // namespace gmi

int gmInSphere(const Mpoint3& a, const Mpoint3& b, const Mpoint3& c, const Mpoint3& d, const Mpoint3& e) {
    return gmInSphereOrCofactors(a, b, c, d, e, nullptr);
}

int gmInSphereOrCofactors(const Mpoint3& a, const Mpoint3& b, const Mpoint3& c, const Mpoint3& d, const Mpoint3& e,
                          int* cofactors) {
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
    return gmi::inSphereExact(a, b, c, d, e, cofactors);
}
