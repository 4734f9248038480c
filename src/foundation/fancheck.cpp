#include "foundation/fancheck.h"

#include <algorithm>

namespace {

// The fan's test on its `after` corners (out) and `before` corners (in),
// each sorted.
GmFanFault checkSorted(const void* const* out, const void* const* in, std::size_t n, int winding, bool* interior,
                       std::vector<const void*>* leaving) {
    if (std::adjacent_find(out, out + n) != out + n || std::adjacent_find(in, in + n) != in + n)
        return GmFanFault::repeatedEdge;
    std::size_t onlyOut = 0, onlyIn = 0;
    for (std::size_t i = 0, j = 0; i < n || j < n;) {
        if (j == n || (i < n && out[i] < in[j])) {
            if (leaving) leaving->push_back(out[i]);
            ++onlyOut;
            ++i;
        } else if (i == n || in[j] < out[i]) {
            ++onlyIn;
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    if (onlyOut != onlyIn) return GmFanFault::openBoundary;
    *interior = onlyOut == 0;
    if ((*interior && winding != 1) || winding > 1) return GmFanFault::overlap;
    return GmFanFault::none;
}

// Insertion sort: a fan has a handful of triangles.
void sortSmall(const void** a, std::size_t n) {
    for (std::size_t i = 1; i < n; ++i) {
        const void* v = a[i];
        std::size_t j = i;
        for (; j > 0 && v < a[j - 1]; --j) a[j] = a[j - 1];
        a[j] = v;
    }
}

}  // namespace

GmFanFault gmCheckFan(std::vector<GmFanTriangle>& fan, bool* interior, std::vector<const void*>* leaving) {
    *interior = false;
    // The triangles that cover +x count how often the fan winds round.
    int winding = 0;
    for (const GmFanTriangle& t : fan)
        if (t.coversEast) ++winding;
    // Round v the `after` of one triangle is the `before` of its neighbour
    // across the edge to it: an `after` that is nobody's `before` ends a
    // boundary edge, and so does a `before` that is nobody's `after`.
    const std::size_t n = fan.size();
    constexpr std::size_t kSmall = 32;
    if (n <= kSmall) {
        // The common fan, on the stack: a check runs this once per vertex.
        const void* out[kSmall];
        const void* in[kSmall];
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = fan[i].after;
            in[i] = fan[i].before;
        }
        sortSmall(out, n);
        sortSmall(in, n);
        return checkSorted(out, in, n, winding, interior, leaving);
    }
    std::vector<const void*> out, in;
    out.reserve(n);
    in.reserve(n);
    for (const GmFanTriangle& t : fan) {
        out.push_back(t.after);
        in.push_back(t.before);
    }
    std::sort(out.begin(), out.end());
    std::sort(in.begin(), in.end());
    return checkSorted(out.data(), in.data(), n, winding, interior, leaving);
}
