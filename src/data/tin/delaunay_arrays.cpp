#include "data/tin/delaunay_arrays.h"

#include <utility>

#include "foundation/geom2d.h"
#include "foundation/predicates.h"

namespace {

inline std::size_t at(std::int32_t i) { return static_cast<std::size_t>(i); }

inline int turn(const DelaunayArrays::Point& a, const DelaunayArrays::Point& b, const DelaunayArrays::Point& c) {
    return gmOrient2D(a.x, a.y, b.x, b.y, c.x, c.y);
}

}  // namespace

DelaunayArrays::DelaunayArrays(UtLargeVector<Point> points) : points_(std::move(points)) {
    // Each insertion adds two triangles.
    triangles_.reserve(2 * points_.size() + 1);
    triangles_.push_back({{0, 1, 2}, {-1, -1, -1}});
    stack_.reserve(64);
}

std::int32_t DelaunayArrays::newTriangle() {
    triangles_.push_back({});
    return static_cast<std::int32_t>(triangles_.size() - 1);
}

void DelaunayArrays::link(std::int32_t neighbour, std::int32_t from, std::int32_t to) {
    if (neighbour < 0) return;
    std::int32_t* n = triangles_[at(neighbour)].neighbour;
    if (n[0] == from)
        n[0] = to;
    else if (n[1] == from)
        n[1] = to;
    else
        n[2] = to;
}

// A walk that crosses, from each triangle, an edge p lies beyond, trying
// the edges from a varying start so that cocircular runs cannot hold it in
// a cycle. The edge it came in by is never beyond: p lies strictly on its
// inner side (the exact turn is antisymmetric), so the side of p against
// every edge of the triangle it ends in is known without asking again.
std::int32_t DelaunayArrays::locate(const Point& p, int side[3]) {
    std::int32_t t = last_;
    std::int32_t from = -1;
    for (;;) {
        const Triangle& tr = triangles_[at(t)];
        walkSeed_ ^= walkSeed_ << 13;
        walkSeed_ ^= walkSeed_ >> 17;
        walkSeed_ ^= walkSeed_ << 5;
        const int start = static_cast<int>(walkSeed_ % 3u);
        std::int32_t next = -1;
        for (int j = 0; j < 3; ++j) {
            int k = start + j;
            if (k >= 3) k -= 3;
            const std::int32_t n = tr.neighbour[k];
            if (n == from && from >= 0) {
                side[k] = -1;
                continue;
            }
            const Point& a = points_[at(tr.corner[k])];
            const Point& b = points_[at(tr.corner[k == 2 ? 0 : k + 1])];
            side[k] = turn(a, b, p);
            if (side[k] > 0) {
                next = n;
                break;
            }
        }
        if (next < 0) return t;  // inside or on its boundary (never beyond the outer triangle)
        from = t;
        t = next;
    }
}

bool DelaunayArrays::wantsFlip(std::int32_t x, std::int32_t y, std::int32_t p, std::int32_t d) const {
    const Point& a = points_[at(x)];
    const Point& b = points_[at(y)];
    const Point& c = points_[at(p)];
    const Point& e = points_[at(d)];
    // x, y, p run clockwise: inside their circle is a negative sign.
    const int s = gmInCircle(a.x, a.y, b.x, b.y, c.x, c.y, e.x, e.y);
    if (s != 0) return s < 0;
    const std::int32_t across = lower(p, d) ? p : d;
    const std::int32_t along = lower(x, y) ? x : y;
    return lower(across, along);
}

void DelaunayArrays::legalize(std::int32_t p) {
    while (!stack_.empty()) {
        const std::int32_t t = stack_.back();
        stack_.pop_back();
        Triangle& T = triangles_[at(t)];
        const std::int32_t n = T.neighbour[0];
        if (n < 0) continue;
        const std::int32_t x = T.corner[0], y = T.corner[1];
        Triangle& N = triangles_[at(n)];
        // N holds the edge as y -> x from its corner j.
        int j = 0;
        while (N.corner[j] != y) ++j;
        const int j1 = j == 2 ? 0 : j + 1;
        const int j2 = j1 == 2 ? 0 : j1 + 1;
        const std::int32_t d = N.corner[j2];
        if (!wantsFlip(x, y, p, d)) continue;
        const std::int32_t a = T.neighbour[1];   // across y -> p
        const std::int32_t b = T.neighbour[2];   // across p -> x
        const std::int32_t c = N.neighbour[j1];  // across x -> d
        const std::int32_t e = N.neighbour[j2];  // across d -> y
        // t becomes (x, d, p), n becomes (d, y, p).
        T = {{x, d, p}, {c, n, b}};
        N = {{d, y, p}, {e, a, t}};
        link(c, n, t);
        link(a, t, n);
        stack_.push_back(t);
        stack_.push_back(n);
    }
}

std::int32_t DelaunayArrays::insert(std::int32_t i) {
    const Point p = points_[at(i)];
    int side[3];
    const std::int32_t t = locate(p, side);
    const Triangle T = triangles_[at(t)];
    for (std::int32_t c : T.corner) {
        const Point& q = points_[at(c)];
        if (gmPointsEqual2D(q.x, q.y, p.x, p.y)) {
            last_ = t;
            return c;
        }
    }
    int on = -1;
    for (int k = 0; k < 3; ++k)
        if (side[k] == 0) on = k;
    stack_.clear();
    if (on < 0) {
        // Three triangles round p, p last in each: (a, b, p), (b, c, p), (c, a, p).
        const std::int32_t a = T.corner[0], b = T.corner[1], c = T.corner[2];
        const std::int32_t t1 = newTriangle(), t2 = newTriangle();
        triangles_[at(t)] = {{a, b, i}, {T.neighbour[0], t1, t2}};
        triangles_[at(t1)] = {{b, c, i}, {T.neighbour[1], t2, t}};
        triangles_[at(t2)] = {{c, a, i}, {T.neighbour[2], t, t1}};
        link(T.neighbour[1], t, t1);
        link(T.neighbour[2], t, t2);
        stack_.push_back(t);
        stack_.push_back(t1);
        stack_.push_back(t2);
    } else {
        // p on the edge a -> b of (a, b, c); across it n = (b, a, e).
        const std::int32_t a = T.corner[on], b = T.corner[(on + 1) % 3], c = T.corner[(on + 2) % 3];
        const std::int32_t ab = T.neighbour[on], bc = T.neighbour[(on + 1) % 3], ca = T.neighbour[(on + 2) % 3];
        const std::int32_t t2 = newTriangle();
        if (ab < 0) {
            triangles_[at(t)] = {{c, a, i}, {ca, -1, t2}};
            triangles_[at(t2)] = {{b, c, i}, {bc, t, -1}};
            link(bc, t, t2);
            stack_.push_back(t);
            stack_.push_back(t2);
        } else {
            const Triangle N = triangles_[at(ab)];
            int j = 0;
            while (N.corner[j] != b) ++j;
            const std::int32_t e = N.corner[(j + 2) % 3];
            const std::int32_t ae = N.neighbour[(j + 1) % 3], eb = N.neighbour[(j + 2) % 3];
            const std::int32_t n = ab, t4 = newTriangle();
            triangles_[at(t)] = {{c, a, i}, {ca, t4, t2}};
            triangles_[at(t2)] = {{b, c, i}, {bc, t, n}};
            triangles_[at(n)] = {{e, b, i}, {eb, t2, t4}};
            triangles_[at(t4)] = {{a, e, i}, {ae, n, t}};
            link(bc, t, t2);
            link(ae, n, t4);
            stack_.push_back(t);
            stack_.push_back(t2);
            stack_.push_back(n);
            stack_.push_back(t4);
        }
    }
    legalize(i);
    last_ = t;
    return -1;
}

