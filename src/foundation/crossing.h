// The crossing count behind the point-in-polygon tests: a horizontal ray
// from P, counted to the left and to the right, with a tolerance for "on
// the horizontal" and "on the boundary". A vertex on the horizontal is
// counted by the edge that arrives from above and by the edge that leaves
// upward, so a boundary passing through it counts once and one only
// touching it counts zero or two times.
#pragma once

namespace crossing {

enum class Result { inside, boundary, outside, inconsistent };

// x(i) and y(i) give point i of n; abscissa(i, j) the x at which edge i-j
// meets the horizontal through P.
template <typename T, typename X, typename Y, typename Abscissa>
Result classify(int n, X x, Y y, T px, T py, T tolerance, Abscissa abscissa) {
    auto magnitude = [](T v) { return v < 0 ? -v : v; };
    int left = 0, right = 0;
    if (n <= 0) return Result::outside;
    T dy0 = magnitude(y(0) - py);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const T dy1 = magnitude(y(j) - py);
        if (dy0 > tolerance && dy1 > tolerance) {
            if ((y(i) < py && py < y(j)) || (y(j) < py && py < y(i))) {
                const T d = abscissa(i, j) - px;
                if (magnitude(d) <= tolerance) return Result::boundary;
                (d <= 0 ? left : right)++;
            }
        } else if (dy0 > tolerance) {
            const T d = x(j) - px;
            if (magnitude(d) <= tolerance) return Result::boundary;
            if (y(j) < y(i)) (d <= 0 ? left : right)++;
        } else if (dy1 > tolerance) {
            const T d = x(i) - px;
            if (magnitude(d) <= tolerance) return Result::boundary;
            if (y(i) < y(j)) (d <= 0 ? left : right)++;
        } else if ((x(i) <= px && px <= x(j)) || (x(j) <= px && px <= x(i))) {
            return Result::boundary;
        }
        dy0 = dy1;
    }
    if (left % 2 != right % 2) return Result::inconsistent;
    return left % 2 == 1 ? Result::inside : Result::outside;
}

}  // namespace crossing
