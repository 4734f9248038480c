/*
 * Region arithmetic on half-open rectangles, whose right and bottom edges lie outside. combine
 * cuts the plane at the top and bottom edges of both operands, reduces each band to x intervals,
 * merges those by the operator, and writes them back as rectangles, joining a band to the one
 * above when they match. This keeps the top-then-left order that contains and the band scan rely
 * on to stop early. intersectRect clips a one-rectangle region directly and leaves other cases to
 * combine.
 */
#include "platform/gdi/region.h"

#include <algorithm>

#include "platform/gdi/gdi.h"

namespace gdi {

RECT Region::box() const {
    RECT b{0, 0, 0, 0};
    if (rects.empty()) return b;
    // Starting from the first rectangle keeps the origin out of the result: a lone {5, 5, 9, 9}
    // must give left 5, not 0.
    b = rects.front();
    for (const RECT& r : rects) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

void Region::setRect(const RECT& r) {
    rects.clear();
    if (r.right > r.left && r.bottom > r.top) rects.push_back(r);
}

void Region::offset(int dx, int dy) {
    auto add = [](LONG v, int d) {
        // The sum is made in 64 bits and clamped, so 0x7FFFFFF0 moved by 0x20 stops at 0x7FFFFFFF
        // instead of wrapping negative.
        const long long s = static_cast<long long>(v) + d;
        return static_cast<LONG>(s > 0x7FFFFFFFLL ? 0x7FFFFFFF : (s < -0x7FFFFFFFLL ? -0x7FFFFFFF : s));
    };
    for (RECT& r : rects) {
        r.left = add(r.left, dx);
        r.right = add(r.right, dx);
        r.top = add(r.top, dy);
        r.bottom = add(r.bottom, dy);
    }
}

bool Region::contains(int x, int y) const {
    for (const RECT& r : rects) {
        // Rectangles are sorted by top, so once one starts below y no later one can hold the
        // point.
        if (r.top > y) break;
        if (y < r.bottom && x >= r.left && x < r.right) return true;
    }
    return false;
}

bool Region::intersects(const RECT& q) const {
    for (const RECT& r : rects)
        if (r.left < q.right && q.left < r.right && r.top < q.bottom && q.top < r.bottom) return true;
    return false;
}

int Region::complexity() const {
    if (rects.empty()) return NULLREGION;
    return rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

namespace {

struct Interval {
    LONG a, b;
};

// The x intervals of a region within the band [y0, y1), which lies wholly
// inside or outside each of its bands.
void bandIntervals(const Region& r, LONG y0, std::vector<Interval>& out) {
    out.clear();
    for (const RECT& q : r.rects) {
        if (q.top > y0) break;
        // Band edges come from the rectangles' own edges, so a rectangle covering row y0 covers
        // the band to its end.
        if (q.bottom > y0) out.push_back({q.left, q.right});
    }
}

bool inside(RegionOp op, bool a, bool b) {
    switch (op) {
        case RegionOp::And: return a && b;
        case RegionOp::Or: return a || b;
        case RegionOp::Xor: return a != b;
        case RegionOp::Diff: return a && !b;
    }
    return false;
}

void combineIntervals(const std::vector<Interval>& A, const std::vector<Interval>& B, RegionOp op,
                      std::vector<Interval>& out) {
    out.clear();
    std::vector<LONG> xs;
    xs.reserve((A.size() + B.size()) * 2);
    for (const Interval& i : A) {
        xs.push_back(i.a);
        xs.push_back(i.b);
    }
    for (const Interval& i : B) {
        xs.push_back(i.a);
        xs.push_back(i.b);
    }
    // Between neighbouring edges neither operand changes, so testing the left end decides the
    // whole piece. With A = [0, 10) and B = [5, 15) the edges are 0, 5, 10, 15: Xor keeps [0, 5)
    // and [10, 15), while Or keeps three touching pieces that join into [0, 15).
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    // These indexes move forward with x and are not reset, which needs both lists sorted and free
    // of overlap.
    std::size_t ia = 0, ib = 0;
    for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
        const LONG x = xs[k];
        while (ia < A.size() && A[ia].b <= x) ++ia;
        while (ib < B.size() && B[ib].b <= x) ++ib;
        const bool inA = ia < A.size() && A[ia].a <= x;
        const bool inB = ib < B.size() && B[ib].a <= x;
        if (!inside(op, inA, inB)) continue;
        if (!out.empty() && out.back().b == x)
            out.back().b = xs[k + 1];
        else
            out.push_back({x, xs[k + 1]});
    }
}

}  // namespace

Region combine(const Region& a, const Region& b, RegionOp op) {
    std::vector<LONG> ys;
    ys.reserve((a.rects.size() + b.rects.size()) * 2);
    for (const RECT& r : a.rects) {
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    for (const RECT& r : b.rects) {
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    Region out;
    std::vector<Interval> ia, ib, res, prev;
    std::size_t prevStart = 0;
    bool havePrev = false;
    for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
        const LONG y0 = ys[k], y1 = ys[k + 1];
        bandIntervals(a, y0, ia);
        bandIntervals(b, y0, ib);
        combineIntervals(ia, ib, op, res);
        if (res.empty()) {
            havePrev = false;
            continue;
        }
        // A band equal to the one just above it (and touching it) extends it.
        bool same = havePrev && out.rects[prevStart].bottom == y0 && prev.size() == res.size();
        for (std::size_t i = 0; same && i < res.size(); ++i)
            same = prev[i].a == res[i].a && prev[i].b == res[i].b;
        if (same) {
            for (std::size_t i = prevStart; i < out.rects.size(); ++i) out.rects[i].bottom = y1;
            continue;
        }
        // prevStart marks where the latest band begins in out; extending that band means lowering
        // the bottoms from there to the end.
        prevStart = out.rects.size();
        for (const Interval& i : res) out.rects.push_back({i.a, y0, i.b, y1});
        prev = res;
        havePrev = true;
    }
    return out;
}

Region intersectRect(const Region& a, const RECT& r) {
    Region rr;
    rr.setRect(r);
    // One rectangle against one needs no sweep; setRect turns the inverted result of two disjoint
    // rectangles into an empty region.
    if (a.rects.size() == 1 && !rr.empty()) {
        RECT q = a.rects[0];
        q.left = std::max(q.left, r.left);
        q.top = std::max(q.top, r.top);
        q.right = std::min(q.right, r.right);
        q.bottom = std::min(q.bottom, r.bottom);
        rr.setRect(q);
        return rr;
    }
    return combine(a, rr, RegionOp::And);
}

}  // namespace gdi
