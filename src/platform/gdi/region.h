// Regions as y-x banded rectangle lists: rectangles sorted by top then left,
// rectangles of one band share top and bottom, and none overlap. Boolean
// operations sweep the bands of both operands.
#pragma once

#include <vector>

#include "platform/types.h"

namespace gdi {

struct Region {
    std::vector<RECT> rects;

    bool empty() const { return rects.empty(); }
    RECT box() const;
    void setRect(const RECT& r);  // an empty or inverted rectangle gives an empty region
    void offset(int dx, int dy);
    bool contains(int x, int y) const;
    bool intersects(const RECT& r) const;
    int complexity() const;  // NULLREGION, SIMPLEREGION or COMPLEXREGION
};

enum class RegionOp { And, Or, Xor, Diff };
Region combine(const Region& a, const Region& b, RegionOp op);
Region intersectRect(const Region& a, const RECT& r);

}  // namespace gdi
