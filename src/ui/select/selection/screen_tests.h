// What the box and polygon selections of every kind share: a world point
// as those tests see it on the screen, the rubber-band box from the press
// point, and the selection polygon that is erased and freed on every way
// out.
#pragma once

#include "foundation/trial_vector.h"
#include "platform/types.h"
#include "toolkit/input/interactive_input.h"

struct TinVertex;
struct Element;

namespace sesel {

struct Pixel {
    int x, y;
};

// Taken into the view plane (as it is in a plan view), mapped and
// truncated.
Pixel screenPixel(double x, double y, double z);
Pixel screenPixel(const TinVertex* v);
// Through the view matrix always (vwTransformPoint), mapped and truncated.
Pixel transformedPixel(double x, double y, double z);
// vwWorldToScreenX/Y of x and y in a plan view, else vwWorldToScreen;
// truncated.
Pixel projectedPixel(double x, double y, double z);

// The rubber band from the press point on the graphics window's canvas;
// false (after the beep) when the box is really a click.
bool dragBox(int px, int py, ScreenRect* r);
bool inBox(const ScreenRect& r, Pixel p);

// The polygon of Edit > Select With Poly (1-based points): the hourglass
// while it lives; on destruction the rubber band is erased, the points
// freed and the hourglass removed. Without memory for its corners it is
// empty after a report naming the caller.
class SelectionPolygon {
public:
    SelectionPolygon(InputPoint* points, int count, const char* caller);
    ~SelectionPolygon();
    SelectionPolygon(const SelectionPolygon&) = delete;
    SelectionPolygon& operator=(const SelectionPolygon&) = delete;
    bool empty() const { return corners_.empty(); }
    // 1 inside, 0 on the boundary, -1 outside.
    int where(Pixel p) const;
    bool inside(Pixel p) const { return where(p) == 1; }

private:
    InputPoint* points_;
    int count_;
    UtVector<POINT> corners_;
};

// Whether face `face` of the element, its corners transformed into the
// view, holds the view-plane point (edges included).
bool faceHoldsPoint(const Element* element, int face, double vx, double vy);

// The rubber line of the line selections: drawn in XOR from the press
// point while the left button is held, the cursor reported to the edit
// window; the release point.
InputPoint dragRubberLine(int px, int py);

}  // namespace sesel
