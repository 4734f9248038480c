#include "foundation/fancheck.h"

#include <algorithm>

GmFanFault gmCheckFan(std::vector<GmFanTriangle>& fan, bool* interior, std::vector<const void*>* leaving) {
    *interior = false;
    // The triangles that cover +x count how often the fan winds round.
    int winding = 0;
    for (const GmFanTriangle& t : fan)
        if (t.coversEast) ++winding;
    // Round v the `after` of one triangle is the `before` of its neighbour
    // across the edge to it: an `after` that is nobody's `before` ends a
    // boundary edge, and so does a `before` that is nobody's `after`.
    // Kept between calls: a check runs this once per vertex.
    static thread_local std::vector<const void*> out, in;
    out.clear();
    in.clear();
    for (const GmFanTriangle& t : fan) {
        out.push_back(t.after);
        in.push_back(t.before);
    }
    std::sort(out.begin(), out.end());
    std::sort(in.begin(), in.end());
    if (std::adjacent_find(out.begin(), out.end()) != out.end() ||
        std::adjacent_find(in.begin(), in.end()) != in.end())
        return GmFanFault::repeatedEdge;
    std::size_t onlyOut = 0, onlyIn = 0;
    for (std::size_t i = 0, j = 0; i < out.size() || j < in.size();) {
        if (j == in.size() || (i < out.size() && out[i] < in[j])) {
            if (leaving) leaving->push_back(out[i]);
            ++onlyOut;
            ++i;
        } else if (i == out.size() || in[j] < out[i]) {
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
