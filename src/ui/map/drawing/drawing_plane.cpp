#include "ui/map/drawing/drawing_plane.h"

#include <cstdint>

#include "foundation/geom3d.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"

double mwDrawingDepth = mwAutomaticDepth;

void mwGetViewingDirection(double* n) {
    double d[3] = {0.0, 0.0, -1.0};
    vwInvertViewMatrix();
    vwUntransformPoint(d);
    Mpoint3 u{};
    gmNormalizeVector(d[0], d[1], d[2], &u);
    n[0] = u.x;
    n[1] = u.y;
    n[2] = u.z;
}

void mwComputeAutomaticDepth(double* depth) {
    // Only the world box is needed, and the view's own extents and framing
    // must stay as they are: this runs at every mouse move of a polyline.
    double lo[3] = {0.0, 0.0, 0.0}, hi[3] = {0.0, 0.0, 0.0};
    if (!vwComputeWorldSceneExtents(lo, hi, 0)) vwGetSceneExtents(lo, hi);
    if (vwView.sideView) {
        *depth = (lo[0] + hi[0]) / 2.0;
    } else if (vwView.frontView) {
        *depth = (lo[1] + hi[1]) / 2.0;
    } else if (vwView.planView) {
        *depth = (lo[2] + hi[2]) / 2.0;
    } else {
        double n[3];
        mwGetViewingDirection(n);
        const double c[3] = {(lo[0] + hi[0]) / 2.0, (lo[1] + hi[1]) / 2.0, (lo[2] + hi[2]) / 2.0};
        *depth = -(n[0] * c[0] + n[1] * c[1] + n[2] * c[2]);
    }
}

namespace {

// The pixel on the plane that faces the viewer: in a plane view the
// pixel's two view coordinates and the given third one (kept), else the
// view ray's crossing with n . p + d = 0.
void mwiPointOnFacingPlane(int sx, int sy, double kept, double d, double* point) {
    const ViewState& v = vwView;
    const double vx = (sx - v.xOffset) / v.xScale;
    const double vy = (sy - v.yOffset) / v.yScale;
    if (v.frontView) {
        point[0] = vx;
        point[1] = kept;
        point[2] = vy / v.zMagnification;
    } else if (v.sideView) {
        point[0] = kept;
        point[1] = vx;
        point[2] = vy / v.zMagnification;
    } else if (v.planView) {
        point[0] = vx;
        point[1] = vy;
        point[2] = kept;
    } else {
        double n[3];
        mwGetViewingDirection(n);
        // The ray runs along n itself, so it always meets the plane.
        vwPickPointOnPlane(sx, sy, n[0], n[1], n[2], d, point);
    }
}

}  // namespace

void mwGetWorldPointAtDepth(int sx, int sy, double* point, double* depth) {
    double d = mwDrawingDepth;
    if (d == mwAutomaticDepth) mwComputeAutomaticDepth(&d);
    mwiPointOnFacingPlane(sx, sy, d, d, point);
    if (depth) *depth = d;
}

void mwGetWorldPointOnPlaneThrough(int sx, int sy, const double* through, double* point) {
    const ViewState& v = vwView;
    double kept = through[2];
    double d = 0.0;
    if (v.frontView) {
        kept = through[1];
    } else if (v.sideView) {
        kept = through[0];
    } else if (!v.planView) {
        double n[3];
        mwGetViewingDirection(n);
        d = -(n[0] * through[0] + n[1] * through[1] + n[2] * through[2]);
    }
    mwiPointOnFacingPlane(sx, sy, kept, d, point);
}

void mwDrawingDepthDialog() {
    constexpr int n = 215;
    constexpr int kChoice = 4, kAverage = 5, kSpecified = 6, kValue = 7, kLabel = 8;
    std::int32_t choice = mwDrawingDepth != mwAutomaticDepth ? 1 : 0;
    double value = choice ? mwDrawingDepth : 0.0;
    tkBindSelection(n, kChoice, &choice);
    tkBindReal(n, kValue, &value, 2);
    tkSetControlsEnabled(n, kValue, kLabel, choice == 1);
    const bool ok = tkRunDialog(n, [&](int code) {
        std::int32_t now = choice;
        tkGetSelection(n, kChoice, &now);
        if (code == kAverage) now = 0;
        if (code == kSpecified) now = 1;
        choice = now;
        tkSetControlsEnabled(n, kValue, kLabel, now == 1);
    });
    if (ok) {
        tkGetSelection(n, kChoice, &choice);
        tkGetReal(n, kValue, &value);
    }
    if (ok) mwDrawingDepth = choice == 1 ? value : mwAutomaticDepth;
    tkCloseWindow(n);
}
