/*
 * Maps world points to canvas pixels, tests those pixels against a dragged box or a drawn polygon,
 * and tests view-plane points against a mesh face. The pixel functions differ in how a point
 * reaches the view plane, but each ends in drPixel, so box and polygon tests compare whole pixels,
 * while faceHoldsPoint works on untruncated coordinates. The rubber shapes are XOR drawings:
 * drawing the same points again erases them, so their coordinates must be kept until then.
 */
#include "ui/select/selection/screen_tests.h"

#include <new>

#include "foundation/geom2d.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "render/style/display_style.h"
#include "render/view/view.h"
#include "ui/select/marks/markers.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"
#include "data/tin/tin.h"

namespace sesel {

Pixel screenPixel(double x, double y, double z) {
    if (!vwView.planView) vwTransformXYZ(&x, &y, &z);
    return Pixel{drPixel(vwWorldToScreenX(x)), drPixel(vwWorldToScreenY(y))};
}

Pixel screenPixel(const TinVertex* v) {
    double x = v->x, y = v->y, z = v->z;
    if (!vwView.planView) vwTransformVertex(v, &x, &y, &z);
    return Pixel{drPixel(vwWorldToScreenX(x)), drPixel(vwWorldToScreenY(y))};
}

Pixel transformedPixel(double x, double y, double z) {
    double p[3] = {x, y, z};
    vwTransformPoint(p);
    return Pixel{drPixel(vwWorldToScreenX(p[0])), drPixel(vwWorldToScreenY(p[1]))};
}

Pixel projectedPixel(double x, double y, double z) {
    if (vwView.planView) return Pixel{drPixel(vwWorldToScreenX(x)), drPixel(vwWorldToScreenY(y))};
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(x, y, z, &sx, &sy);
    return Pixel{drPixel(sx), drPixel(sy)};
}

bool dragBox(int px, int py, ScreenRect* r) {
    drSelectCanvas(0, -1);
    iaGetRectangle(px, py, r);
    if (iaPointsAreNear(r->top, r->left, r->bottom, r->right)) {
        tkBeep();
        return false;
    }
    return true;
}

bool inBox(const ScreenRect& r, Pixel p) { return gmPointInScreenRect(p.x, p.y, r.top, r.left, r.bottom, r.right); }

SelectionPolygon::SelectionPolygon(InputPoint* points, int count, const char* caller) : points_(points), count_(count) {
    gnBusyCursor(1);
    // Leaves corners_ empty, but points_ is already stored, so the destructor still erases and
    // frees what it was given.
    if (!points || count <= 0) return;
    try {
        // The input is 1-based and corners_ is not: a count of 4 reads points[1] to points[4] into
        // corners_[0] to corners_[3].
        for (int i = 1; i <= count; ++i) corners_.push_back(POINT{points[i].x, points[i].y});
    } catch (const std::bad_alloc&) {
        corners_.clear();
        gnOutOfMemory(caller);
    }
}

SelectionPolygon::~SelectionPolygon() {
    // The polyline reads the points, so it has to be erased before they are freed.
    if (points_) iaDrawXorPolyline(points_, count_);
    iaFreePoints(&points_);
    gnBusyCursor(0);
}

int SelectionPolygon::where(Pixel p) const {
    return gmPointInScreenPolygon(corners_.data(), static_cast<int>(corners_.size()), p.x, p.y);
}

bool faceHoldsPoint(const Element* element, int face, double vx, double vy) {
    const int n = elGetFaceNodeCount(element, face);
    // The outline array has room for four corners, and fewer than three enclose nothing.
    if (n < 3 || n > 4) return false;
    Mpoint3 outline[4];
    for (int k = 0; k < n; ++k) {
        const MeshNode* node = elGetFaceNode(element, face, k);
        if (!node) return false;
        double p[3] = {node->x, node->y, node->z};
        vwTransformPoint(p);
        outline[k] = Mpoint3{p[0], p[1], p[2]};
    }
    return gmPointInPolygon2D(outline, n, vx, vy) >= 0;
}

namespace {

// While the cursor sits on the press point there is no line (a line of no
// length would leave its pixel).
void rubberLine(int x, int y, int px, int py) {
    if (x == px && y == py) return;
    drMoveTo(x, y);
    drLineTo(px, py);
}

}  // namespace

InputPoint dragRubberLine(int px, int py) {
    drSelectCanvas(0, -1);
    drSetLineStyle(0, 1);
    dpApplyDisplayStyle(&seMarkerStyle);
    drSetDrawMode(1);
    int ex = px, ey = py;
    do {
        int fx = 0, fy = 0, x = ex, y = ey;
        // A failed read leaves ex and ey at the line last drawn, so the erase after the loop still
        // matches the screen.
        if (tkGetCursorPosition(0, -1, &fx, &fy, &x, &y) != 0) break;
        if (x != ex || y != ey) {
            rubberLine(ex, ey, px, py);
            rubberLine(x, y, px, py);
            drFlush();
            ex = x;
            ey = y;
        }
    } while (tkIsLeftButtonDown());
    // Erases the last line, which must happen before the draw mode is set back.
    rubberLine(ex, ey, px, py);
    drFlush();
    drSetDrawMode(0);
    return InputPoint{ex, ey};
}

}  // namespace sesel
