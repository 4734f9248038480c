// An independent exact reference for the geometric predicates: every double
// is an integer times a power of two, so the coordinates of one question,
// brought to their smallest power, are integers, and the determinants are
// evaluated in plain arbitrary-length integers by their textbook cofactor
// expansions. Slow and simple on purpose.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace exactref {

// Sign and magnitude, magnitude in 32-bit limbs, least significant first.
struct Int {
    // An Int that is zero keeps this false: the operators below and Scale never give zero a minus
    // sign, and sign() does not look at it then.
    bool negative = false;
    std::vector<std::uint32_t> limbs;

    bool zero() const { return limbs.empty(); }
    int sign() const { return zero() ? 0 : (negative ? -1 : 1); }
};

// Strips zero limbs from the top, so zero is the empty vector and each value has one form.
// Int::zero() and compareMagnitude() rely on that.
inline void trim(std::vector<std::uint32_t>& v) {
    while (!v.empty() && v.back() == 0) v.pop_back();
}

// Both inputs must be trimmed, since a longer vector is taken as larger without reading its limbs:
// {0, 1} is 2^32 and beats {0xFFFFFFFF}.
inline int compareMagnitude(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

inline std::vector<std::uint32_t> addMagnitude(const std::vector<std::uint32_t>& a,
                                               const std::vector<std::uint32_t>& b) {
    // The extra limb takes the last carry: {0xFFFFFFFF} + {1} becomes {0, 1}. If it stays zero,
    // trim drops it.
    std::vector<std::uint32_t> r(std::max(a.size(), b.size()) + 1, 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        // Starting the sum with the 64-bit carry makes both additions 64 bits wide; with 32-bit
        // operands first, the overflow would be lost.
        const std::uint64_t s = carry + (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0);
        r[i] = static_cast<std::uint32_t>(s);
        carry = s >> 32;
    }
    trim(r);
    return r;
}

// a - b for |a| >= |b|.
inline std::vector<std::uint32_t> subMagnitude(const std::vector<std::uint32_t>& a,
                                               const std::vector<std::uint32_t>& b) {
    std::vector<std::uint32_t> r(a.size(), 0);
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Worked in signed 64 bits so a shortfall shows as a negative d, which then borrows 2^32
        // from the next limb. {0, 1} - {1} gives -1, stored as 0xFFFFFFFF, and the borrow clears
        // the upper limb.
        std::int64_t d = static_cast<std::int64_t>(a[i]) - (i < b.size() ? b[i] : 0) - borrow;
        borrow = d < 0 ? 1 : 0;
        if (d < 0) d += std::int64_t{1} << 32;
        r[i] = static_cast<std::uint32_t>(d);
    }
    trim(r);
    return r;
}

inline Int operator-(Int a) {
    if (!a.zero()) a.negative = !a.negative;
    return a;
}

inline Int operator+(const Int& a, const Int& b) {
    Int r;
    // Equal signs add the magnitudes. Otherwise the smaller magnitude is taken from the larger, as
    // subMagnitude requires, and the larger one gives the sign.
    if (a.negative == b.negative) {
        r.limbs = addMagnitude(a.limbs, b.limbs);
        r.negative = a.negative;
    } else if (compareMagnitude(a.limbs, b.limbs) >= 0) {
        r.limbs = subMagnitude(a.limbs, b.limbs);
        r.negative = a.negative;
    } else {
        r.limbs = subMagnitude(b.limbs, a.limbs);
        r.negative = b.negative;
    }
    // Equal magnitudes of opposite sign cancel to an empty vector, which must not keep the minus
    // sign of a.
    if (r.zero()) r.negative = false;
    return r;
}

inline Int operator-(const Int& a, const Int& b) { return a + (-b); }

inline Int operator*(const Int& a, const Int& b) {
    Int r;
    if (a.zero() || b.zero()) return r;
    r.limbs.assign(a.limbs.size() + b.limbs.size(), 0);
    for (std::size_t i = 0; i < a.limbs.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.limbs.size(); ++j) {
            // Cannot overflow: (2^32 - 1)^2 plus two further 32-bit values is at most 2^64 - 1.
            const std::uint64_t t = static_cast<std::uint64_t>(a.limbs[i]) * b.limbs[j] + r.limbs[i + j] + carry;
            r.limbs[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        // Plain assignment is enough, because the earlier rows reach only up to limb i - 1 +
        // b.limbs.size().
        r.limbs[i + b.limbs.size()] = static_cast<std::uint32_t>(carry);
    }
    trim(r.limbs);
    r.negative = a.negative != b.negative;
    return r;
}

// The coordinates of one question as integers over their smallest power of
// two: value = mantissa * 2^exponent, exponent taken to the common minimum.
class Scale {
public:
    // Finds the lowest exponent among the values, which must be finite. frexp gives v = m * 2^e
    // with m in [0.5, 1), so v is a 53-bit integer times 2^(e - 53). Zero is skipped, as it has no
    // exponent of its own and would only lower the minimum.
    explicit Scale(const std::vector<double>& values) {
        for (double v : values) {
            if (v == 0.0) continue;
            int e;
            std::frexp(v, &e);
            lowest_ = std::min(lowest_, e - 53);
        }
    }
    // Returns v / 2^lowest_ exactly. v must be one of the values given to the constructor, or the
    // shift could be negative. With the values 1 and 3, lowest_ is -52: 1 becomes 2^52 with no
    // shift, and 3 becomes 3 * 2^51 shifted by one, so the ratio stays 1 to 3.
    Int operator()(double v) const {
        Int r;
        if (v == 0.0) return r;
        int e;
        const double m = std::frexp(std::fabs(v), &e);
        auto mantissa = static_cast<std::uint64_t>(std::ldexp(m, 53));
        const int shift = e - 53 - lowest_;
        r.limbs = {static_cast<std::uint32_t>(mantissa), static_cast<std::uint32_t>(mantissa >> 32)};
        std::vector<std::uint32_t> shifted(r.limbs.size() + static_cast<std::size_t>(shift / 32) + 1, 0);
        const int words = shift / 32, bits = shift % 32;
        for (std::size_t i = 0; i < r.limbs.size(); ++i) {
            // A limb shifted by at most 31 bits fits in 64. Its upper half lands in the next limb,
            // where the or joins it with the following limb's lower half.
            const std::uint64_t w = static_cast<std::uint64_t>(r.limbs[i]) << bits;
            shifted[i + static_cast<std::size_t>(words)] |= static_cast<std::uint32_t>(w);
            shifted[i + static_cast<std::size_t>(words) + 1] |= static_cast<std::uint32_t>(w >> 32);
        }
        trim(shifted);
        r.limbs = shifted;
        r.negative = v < 0.0;
        return r;
    }

private:
    // Above the exponent of any double. It stays so only when all values are zero, and then
    // operator() returns before using it.
    int lowest_ = 1 << 20;
};

inline Int det2(const Int& a, const Int& b, const Int& c, const Int& d) { return a * d - b * c; }

inline Int det3(const Int m[3][3]) {
    return m[0][0] * det2(m[1][1], m[1][2], m[2][1], m[2][2]) - m[0][1] * det2(m[1][0], m[1][2], m[2][0], m[2][2]) +
           m[0][2] * det2(m[1][0], m[1][1], m[2][0], m[2][1]);
}

// Sign of det[[ax ay 1] [bx by 1] [cx cy 1]].
inline int orient2d(double ax, double ay, double bx, double by, double cx, double cy) {
    // One Scale has to serve all coordinates of a question: it multiplies them by the same
    // positive factor, which leaves the determinant's sign alone. (0,0), (1,0), (0,1) gives +1, so
    // counter-clockwise is positive.
    const Scale s({ax, ay, bx, by, cx, cy});
    return det2(s(ax) - s(cx), s(ay) - s(cy), s(bx) - s(cx), s(by) - s(cy)).sign();
}

// Sign of det[[a-d, |a-d|^2] ...] for the 2D in-circle question.
inline int incircle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    const Scale s({ax, ay, bx, by, cx, cy, dx, dy});
    const double p[3][2] = {{ax, ay}, {bx, by}, {cx, cy}};
    Int m[3][3];
    for (int i = 0; i < 3; ++i) {
        const Int x = s(p[i][0]) - s(dx), y = s(p[i][1]) - s(dy);
        m[i][0] = x;
        m[i][1] = y;
        // The lift carries the scale squared, but it enters each product of the determinant once,
        // so the sign still holds. For (1,0), (0,1), (-1,0) and d at the origin the determinant is
        // 2: positive for d inside a counter-clockwise triangle.
        m[i][2] = x * x + y * y;
    }
    return det3(m).sign();
}

// Sign of det[a - d; b - d; c - d].
inline int orient3d(const double a[3], const double b[3], const double c[3], const double d[3]) {
    const Scale s({a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2], d[0], d[1], d[2]});
    const double* p[3] = {a, b, c};
    Int m[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = s(p[i][j]) - s(d[j]);
    return det3(m).sign();
}

// Sign of det[[a-e, |a-e|^2] ... [d-e, |d-e|^2]], expanded along the lift.
inline int insphere(const double a[3], const double b[3], const double c[3], const double d[3], const double e[3]) {
    std::vector<double> all;
    for (const double* p : {a, b, c, d, e}) all.insert(all.end(), p, p + 3);
    const Scale s(all);
    const double* p[4] = {a, b, c, d};
    Int rows[4][4];
    for (int i = 0; i < 4; ++i) {
        Int lift;
        for (int j = 0; j < 3; ++j) {
            rows[i][j] = s(p[i][j]) - s(e[j]);
            lift = lift + rows[i][j] * rows[i][j];
        }
        rows[i][3] = lift;
    }
    Int det;
    for (int i = 0; i < 4; ++i) {
        Int minor[3][3];
        // k counts the rows kept, so the minor stays dense when row i is left out.
        for (int r = 0, k = 0; r < 4; ++r) {
            if (r == i) continue;
            for (int j = 0; j < 3; ++j) minor[k][j] = rows[r][j];
            ++k;
        }
        // Cofactor of column 3 in row i: (-1)^(i + 3).
        const Int term = rows[i][3] * det3(minor);
        det = (i % 2 == 1) ? det + term : det - term;
    }
    // With a, b, c the unit points of the axes, d = (-1,-1,-1) and e the origin, the sum is 1 + 1
    // + 1 + 3 = 6: positive for e inside the sphere when orient3d(a, b, c, d) is positive.
    return det.sign();
}

}  // namespace exactref
