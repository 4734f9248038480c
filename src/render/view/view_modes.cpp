// The standard views, the previous view and the settings file's view.
#include "foundation/geom2d.h"
#include "render/render_hooks.h"
#include "render/view/view.h"
#include "render/view/view_options.h"

namespace {

void vwiSetAngles(double theta, double alpha) {
    vwView.theta = theta;
    vwView.alpha = alpha;
    vwDeriveViewFlags();
    if (vwView.viewMatrix) vwBuildViewMatrix();
}

template <typename T>
void vwiExchange(T& a, T& b) {
    const T t = a;
    a = b;
    b = t;
}

}  // namespace

void vwiLoadView(StoredView* s) {
    const ViewState& v = vwView;
    s->theta = v.theta;
    s->alpha = v.alpha;
    s->xMin = v.viewWindow.xMin;
    s->xMax = v.viewWindow.xMax;
    s->yMin = v.viewWindow.yMin;
    s->yMax = v.viewWindow.yMax;
    s->zMin = v.zMin;
    s->zMax = v.zMax;
    s->zMagnification = v.zMagnification;
    s->lastObliqueTheta = v.lastObliqueTheta;
    s->lastObliqueAlpha = v.lastObliqueAlpha;
    s->previousZMagnification = v.previousView.zMagnification;
    s->planView = v.planView;
    s->frontView = v.frontView;
    s->sideView = v.sideView;
}

// Before the view is set up at start-up only the values are taken; later
// (File New, a project's settings) the matrix, the mapping and the mesh
// nodes' screen positions follow them.
void vwiApplyView(const StoredView* s) {
    ViewState& v = vwView;
    v.theta = s->theta;
    v.alpha = s->alpha;
    v.viewWindow = {s->xMin, s->xMax, s->yMin, s->yMax};
    v.zMin = s->zMin;
    v.zMax = s->zMax;
    v.zMagnification = s->zMagnification;
    v.lastObliqueTheta = s->lastObliqueTheta;
    v.lastObliqueAlpha = s->lastObliqueAlpha;
    v.previousView.zMagnification = s->previousZMagnification;
    v.planView = s->planView;
    v.frontView = s->frontView;
    v.sideView = s->sideView;
    if (!v.viewMatrix) return;
    vwBuildViewMatrix();
    vwSetUpViewMapping();
    vwProjectScreenPositions();
}

void vwiSetGeometricTolerances(double tolerance, double zTolerance) {
    gmTolerance = tolerance;
    gmZTolerance = zTolerance;
}

void vwDeriveViewFlags() {
    const ViewState& v = vwView;
    vwView.planView = v.theta == 0.0 && v.alpha == 90.0;
    vwView.frontView = v.theta == 0.0 && v.alpha == 0.0;
    vwView.sideView = v.theta == 90.0 && v.alpha == 0.0;
}

void vwSetPlanView() { vwiSetAngles(0.0, 90.0); }
void vwSetFrontView() { vwiSetAngles(0.0, 0.0); }
void vwSetSideView() { vwiSetAngles(90.0, 0.0); }
void vwSetObliqueView() { vwiSetAngles(vwView.lastObliqueTheta, vwView.lastObliqueAlpha); }

void vwSavePreviousView() {
    PreviousView& p = vwView.previousView;
    p.planView = vwView.planView;
    p.theta = vwView.theta;
    p.alpha = vwView.alpha;
    p.viewWindow = vwView.viewWindow;
    p.zMin = vwView.zMin;
    p.zMax = vwView.zMax;
    p.zMagnification = vwView.zMagnification;
}

void vwSwapPreviousView() {
    if (rdObjectHooks.takePreviousView && rdObjectHooks.takePreviousView()) return;
    ViewState& v = vwView;
    PreviousView& p = v.previousView;
    vwiExchange(v.theta, p.theta);
    vwiExchange(v.alpha, p.alpha);
    vwiExchange(v.viewWindow.xMin, p.viewWindow.xMin);
    vwiExchange(v.viewWindow.xMax, p.viewWindow.xMax);
    vwiExchange(v.viewWindow.yMin, p.viewWindow.yMin);
    vwiExchange(v.viewWindow.yMax, p.viewWindow.yMax);
    vwiExchange(v.zMin, p.zMin);
    vwiExchange(v.zMax, p.zMax);
    vwiExchange(v.planView, p.planView);
    vwiExchange(v.zMagnification, p.zMagnification);
    // The previous view keeps no front and side flags; left as they were
    // they would read pixels of the restored view as the wrong plane.
    v.frontView = v.theta == 0.0 && v.alpha == 0.0;
    v.sideView = v.theta == 90.0 && v.alpha == 0.0;
    vwSetUpViewMapping();
    vwBuildViewMatrix();
    vwProjectScreenPositions();
    rdRequestRedraw(0);
}

