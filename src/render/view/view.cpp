/*
 * Keeps the view state and carries points from world to screen and back. Theta, alpha and the z
 * magnification make the view matrix, the view window and canvas size make a linear scale and
 * offset, and a projected point passes through the first and then the second. The matrices must be
 * allocated first; vwBuildViewMatrix has to follow a change of angle or magnification, and
 * vwSetUpViewMapping a change of window or canvas. Everything shares vwView, including its scratch
 * matrices. Grid frames and cached screen positions are left to the hooks in rdObjectHooks.
 */
#include "render/view/view.h"

#include <cmath>

#include "foundation/geom3d.h"
#include "foundation/numeric.h"
#include "foundation/transform.h"
#include "render/style/draw_calls.h"
#include "render/scene/drawing_grid_options.h"
#include "render/render_hooks.h"
#include "foundation/trilist.h"

// Scales of 1 and -1 keep the screen-to-world divisions defined before vwSetUpViewMapping has run.
// The matrices are still empty here.
ViewState vwView = [] {
    ViewState v{};
    v.alpha = 90.0;
    v.zMagnification = 1.0;
    v.planView = 1;
    v.viewWindow = {0.0, 1000.0, 0.0, 1000.0};
    v.zMax = 1.0;
    v.xScale = 1.0;
    v.yScale = -1.0;
    v.previousView.alpha = 90.0;
    v.previousView.planView = 1;
    v.previousView.zMagnification = 1.0;
    return v;
}();

namespace {

constexpr double kPi = 3.141592654;

// (x, y, z, 1) times the 1-based matrix, divided by the fourth component.
// Reads the sixteen elements straight from the row blocks.
inline void vwiApplyMatrix(const DoubleMatrix2D& m, double x, double y, double z, double* out) {
    // The coordinates arrive by value, so out may be the array they were read from, as in
    // vwTransformPoint. Index 0 of a row block is column 1 of the matrix.
    vwApplyRows(m[1].block(), m[2].block(), m[3].block(), m[4].block(), x, y, z, out);
}

// The view matrix times the work matrix, copied back into the view matrix.
void vwiApplyWorkMatrix() {
    // The product needs a matrix of its own, since writing into viewMatrix during the
    // multiplication would destroy elements still to be read.
    mxMultiplyMatrices(vwView.viewMatrix, vwView.workMatrix, vwView.productMatrix, 4, 4, 4);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) vwView.viewMatrix[i][j] = vwView.productMatrix[i][j];
}

// A rotation in the plane of axes i and j: m(i,i) = m(j,j) = cos t,
// m(i,j) = -sin t, m(j,i) = sin t.
void vwiRotateViewMatrix(double degrees, int i, int j) {
    // Positive angles turn clockwise in the plane of the two axes: with axes 1 and 2 and 90
    // degrees, the row vector (0, 1) becomes (1, 0).
    const double t = degrees * kPi / 180.0;
    vwSetIdentity(vwView.workMatrix);
    vwView.workMatrix[i][i] = std::cos(t);
    vwView.workMatrix[i][j] = -std::sin(t);
    vwView.workMatrix[j][i] = std::sin(t);
    vwView.workMatrix[j][j] = std::cos(t);
    vwiApplyWorkMatrix();
}

// Screen position of a world point, always through the matrix.
inline void vwiProject(double x, double y, double z, double* sx, double* sy) {
    double p[3];
    vwiApplyMatrix(vwView.viewMatrix, x, y, z, p);
    *sx = p[0] * vwView.xScale + vwView.xOffset;
    *sy = p[1] * vwView.yScale + vwView.yOffset;
}

}  // namespace

// Adds one half and cuts toward zero, so 2.6 gives 3 while -2.6 gives -2, then holds the result to
// the 16-bit range.
int vwTruncToInt16(double v) {
    const double t = std::trunc(v + 0.5);
    // Written as a negated comparison so that NaN, for which every ordering test is false, also
    // ends here and never reaches the integer cast.
    if (!(t > -32768.0)) return -32768;
    if (t > 32767.0) return 32767;
    return static_cast<int>(t);
}

// ---- Set-up and matrix ----------------------------------------------------------------

bool vwAllocViewMatrices() {
    // Matrices made before are given back, so a second start-up leaks none.
    vwFreeViewMatrices();
    DoubleMatrix2D* matrices[4] = {&vwView.viewMatrix, &vwView.inverseViewMatrix, &vwView.workMatrix,
                                   &vwView.productMatrix};
    for (DoubleMatrix2D* m : matrices) {
        *m = mxDoubleMatrix2D(1, 4, 1, 4);
        if (!*m) {
            // Releases those already made, so a failure leaves no partial set behind.
            vwFreeViewMatrices();
            return false;
        }
    }
    // Until the first vwBuildViewMatrix, transforms leave points unchanged. The work and product
    // matrices need no start value because they are filled before they are read.
    vwSetIdentity(vwView.viewMatrix);
    vwSetIdentity(vwView.inverseViewMatrix);
    return true;
}

void vwFreeViewMatrices() {
    DoubleMatrix2D* matrices[4] = {&vwView.viewMatrix, &vwView.inverseViewMatrix, &vwView.workMatrix,
                                   &vwView.productMatrix};
    for (DoubleMatrix2D* m : matrices) {
        // The test and the reset to an empty handle let this run before any allocation, after a
        // partial one, or twice in a row.
        if (*m) mxFreeDoubleMatrix2D(*m, 1, 4, 1, 4);
        *m = DoubleMatrix2D();
    }
}

void vwInitViewWindow() {
    int w = 0, h = 0;
    rdGetWindowCanvasSize(&w, &h, 0, -1);
    // An 800 by 600 canvas gives 0.75 and a window 750 high; without a usable canvas size the
    // window is square.
    const double aspect = w > 0 && h > 0 ? static_cast<double>(h) / w : 1.0;
    vwView.viewWindow = {0.0, 1000.0, 0.0, 1000.0 * aspect};
    vwView.zMin = 0.0;
    vwView.zMax = 1.0;
}

void vwSetUpViewMapping() {
    int w = 0, h = 0;
    rdGetWindowCanvasSize(&w, &h, 0, -1);
    // Keeps the previous mapping while the canvas has no area, and protects the divisions by w and
    // screenAspect below.
    if (w <= 0 || h <= 0) return;
    ViewWindow& vw = vwView.viewWindow;
    double dx = vw.xMax - vw.xMin;
    const double cx = (vw.xMax + vw.xMin) / 2.0;
    double dy = vw.yMax - vw.yMin;
    const double cy = (vw.yMax + vw.yMin) / 2.0;
    if (std::fabs(dx) < 1e-6) dx = 1e-6;
    const double worldAspect = dy / dx;
    const double screenAspect = static_cast<double>(h) / w;
    // One side of the window grows about its centre until its shape matches the canvas, so nothing
    // already in view is cut off. A window of 1000 by 500 from the origin on an 800 by 600 canvas
    // has aspect 0.5 against 0.75, so dy becomes 750 and y runs from -125 to 625.
    if (screenAspect >= worldAspect) {
        dy = dx * screenAspect;
        vw.yMin = cy - dy / 2.0;
        vw.yMax = cy + dy / 2.0;
    } else {
        // Here the window is too tall for the canvas: 1000 by 1000 on 800 by 600 widens dx to
        // about 1333.
        dx = dy / screenAspect;
        vw.xMin = cx - dx / 2.0;
        vw.xMax = cx + dx / 2.0;
    }
    vwView.xScale = vw.xMin == vw.xMax ? w / 1e-6 : w / (vw.xMax - vw.xMin);
    vwView.xOffset = -(vw.xMin * vwView.xScale);
    vwView.yScale = vw.yMin == vw.yMax ? -h / 1e-6 : -h / (vw.yMax - vw.yMin);
    // Places yMin at the bottom edge and yMax at 0. In the example of -125 to 625 the scale is
    // -0.8 and the offset 500, so -125 maps to 600 and 625 to 0.
    vwView.yOffset = h - vw.yMin * vwView.yScale;
}

void vwSetIdentity(DoubleMatrix2D m) {
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) m[i][j] = i == j ? 1.0 : 0.0;
}

void vwScaleViewMatrix(double sx, double sy, double sz) {
    vwSetIdentity(vwView.workMatrix);
    vwView.workMatrix[1][1] = sx;
    vwView.workMatrix[2][2] = sy;
    vwView.workMatrix[3][3] = sz;
    vwiApplyWorkMatrix();
}

void vwRotateViewMatrixZ(double degrees) { vwiRotateViewMatrix(degrees, 1, 2); }

void vwRotateViewMatrixX(double degrees) { vwiRotateViewMatrix(degrees, 2, 3); }

void vwBuildViewMatrix() {
    vwSetIdentity(vwView.viewMatrix);
    vwScaleViewMatrix(1.0, 1.0, vwView.zMagnification);
    vwRotateViewMatrixZ(vwView.theta);
    // At alpha 90 the tilt is 0 and view y is the turned world y. At alpha 0 the tilt is 90
    // degrees, so view y becomes the magnified world z and view z the negated turned y.
    vwRotateViewMatrixX(90.0 - vwView.alpha);
}

void vwRotateNormals(Mpoint3* normals, int count) {
    // The rotation depends on the two view angles alone, and callers turn
    // one face normal at a time over whole meshes: it is worked out (in the
    // view matrix, which is then rebuilt) only when the angles change.
    thread_local bool known = false;
    // The cache belongs to the thread, but refilling it borrows the shared view matrix, so a
    // refill must not overlap another use of that matrix.
    thread_local double theta = 0.0, alpha = 0.0;
    thread_local double r[4][4];
    if (!known || vwView.theta != theta || vwView.alpha != alpha) {
        // The magnification is left out on purpose: normals do not scale like points and get their
        // own correction in the loop below.
        vwSetIdentity(vwView.viewMatrix);
        vwRotateViewMatrixZ(vwView.theta);
        vwRotateViewMatrixX(90.0 - vwView.alpha);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) r[i][j] = vwView.viewMatrix[i + 1][j + 1];
        theta = vwView.theta;
        alpha = vwView.alpha;
        known = true;
        // Rebuilds the matrix from the angles and magnification, so anything else multiplied onto
        // it before is lost.
        vwBuildViewMatrix();
    }
    const double m = vwView.zMagnification;
    for (int i = 0; i < count; ++i) {
        Mpoint3& n = normals[i];
        // Stretching z by m turns a normal (nx, ny, nz) into one parallel
        // to (m nx, m ny, nz).
        if (m != 0.0) {
            // With m 2 the normal (0.6, 0, 0.8) becomes (1.2, 0, 0.8), about (0.83, 0, 0.55) once
            // normalized: stretched slopes are steeper, so their normals lean further over. With m
            // 0 the normal is only rotated.
            n.x *= m;
            n.y *= m;
            gmVecNormalize(&n);
        }
        const double x = n.x, y = n.y, z = n.z;
        const double w = x * r[0][3] + y * r[1][3] + z * r[2][3] + r[3][3];
        n = {(x * r[0][0] + y * r[1][0] + z * r[2][0] + r[3][0]) / w,
             (x * r[0][1] + y * r[1][1] + z * r[2][1] + r[3][1]) / w,
             (x * r[0][2] + y * r[1][2] + z * r[2][2] + r[3][2]) / w};
    }
}

void vwRotateNormal(double* normal) {
    Mpoint3 n{normal[0], normal[1], normal[2]};
    vwRotateNormals(&n, 1);
    normal[0] = n.x;
    normal[1] = n.y;
    normal[2] = n.z;
}

// Inverts a copy, so the view matrix stays intact whatever the inversion does to its input. The
// inverse does not follow later changes of the view matrix, and the work matrix loses its
// contents.
bool vwInvertViewMatrix() {
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) vwView.workMatrix[i][j] = vwView.viewMatrix[i][j];
    return mxInvertMatrix(vwView.workMatrix, vwView.inverseViewMatrix, 4);
}

// ---- 2D mapping -------------------------------------------------------------------------

double vwWorldToScreenX(double x) { return x * vwView.xScale + vwView.xOffset; }
double vwWorldToScreenY(double y) { return y * vwView.yScale + vwView.yOffset; }
// The inverse mappings divide by the scales, which must therefore not be 0.
double vwScreenToWorldX(double sx) { return (sx - vwView.xOffset) / vwView.xScale; }
double vwScreenToWorldY(double sy) { return (sy - vwView.yOffset) / vwView.yScale; }
// The pixel number is used as it is, with no half-pixel shift toward the pixel's centre.
double vwPixelToWorldX(int px) { return vwScreenToWorldX(px); }
double vwPixelToWorldY(int py) { return vwScreenToWorldY(py); }

// ---- Transforms and projections ---------------------------------------------------------

void vwTransformXYZ(double* x, double* y, double* z) {
    double p[3];
    vwiApplyMatrix(vwView.viewMatrix, *x, *y, *z, p);
    *x = p[0];
    *y = p[1];
    *z = p[2];
}

// Takes a snapshot of the view matrix: an existing object does not see later changes, so make a
// new one after each rebuild.
VwPointTransform::VwPointTransform() {
    for (int i = 0; i < 4; ++i) {
        const double* row = vwView.viewMatrix[i + 1].block();
        for (int j = 0; j < 4; ++j) rows[i][j] = row[j];
    }
}

void vwTransformPoint(double* point) { vwiApplyMatrix(vwView.viewMatrix, point[0], point[1], point[2], point); }

// Transforming a direction as if it were a point works because the built matrix has no
// translation. The z magnification does act on it, hence the normalization.
void vwTransformDirection(double* point) {
    vwTransformPoint(point);
    Mpoint3 v{point[0], point[1], point[2]};
    gmVecNormalize(&v);
    point[0] = v.x;
    point[1] = v.y;
    point[2] = v.z;
}

void vwTransformPointTo(const double* point, double* x, double* y, double* z) {
    double p[3];
    vwiApplyMatrix(vwView.viewMatrix, point[0], point[1], point[2], p);
    *x = p[0];
    *y = p[1];
    *z = p[2];
}

void vwWorldToScreen(double x, double y, double z, double* sx, double* sy) {
    if (vwView.planView) {
        *sx = x * vwView.xScale + vwView.xOffset;
        *sy = y * vwView.yScale + vwView.yOffset;
        return;
    }
    vwiProject(x, y, z, sx, sy);
}

// Has no plan-view shortcut, unlike vwWorldToScreen; in plan view the two agree when theta is 0
// and alpha 90, where x and y pass the matrix unchanged.
void vwProjectPoint(const double* point, double* sx, double* sy) { vwiProject(point[0], point[1], point[2], sx, sy); }

void vwMoveTo3D(double x, double y, double z) {
    double sx, sy;
    vwWorldToScreen(x, y, z, &sx, &sy);
    rdMoveTo(sx, sy);
}

void vwLineTo3D(double x, double y, double z) {
    double sx, sy;
    vwWorldToScreen(x, y, z, &sx, &sy);
    rdLineTo(sx, sy);
}

void vwPointMarker3D(double x, double y, double z) {
    double sx, sy;
    vwWorldToScreen(x, y, z, &sx, &sy);
    rdDrawPointMarker(sx, sy, 0);
}

// ---- Inverse mapping and picking ------------------------------------------------------

void vwUntransformPoint(double* point) {
    // Uses the inverse from the last vwInvertViewMatrix, which must have run since the view matrix
    // last changed.
    vwiApplyMatrix(vwView.inverseViewMatrix, point[0], point[1], point[2], point);
}

bool vwPickPointOnPlane(int px, int py, double a, double b, double c, double d, double* point) {
    // The line of sight starts at depth 0 in view space and runs along negative view z; both are
    // then taken back to world space.
    double p[3] = {vwPixelToWorldX(px), vwPixelToWorldY(py), 0.0};
    double dir[3] = {0.0, 0.0, -1.0};
    // A singular inverse is the caller's to avoid (a zero z magnification);
    // the pick goes on with what the inverse holds.
    vwInvertViewMatrix();
    vwUntransformPoint(dir);
    vwUntransformPoint(p);
    const double denominator = a * dir[0] + b * dir[1] + c * dir[2];
    // The line of sight is nearly parallel to the plane, and point is left untouched.
    if (std::fabs(denominator) < 1e-6) return false;
    // In plan view with the plane z = 10 (c 1, d -10) the denominator is -1 and t is -10, which
    // gives z = 10. A negative t counts as a hit because the starting depth is arbitrary.
    const double t = -(a * p[0] + b * p[1] + c * p[2] + d) / denominator;
    for (int i = 0; i < 3; ++i) point[i] = p[i] + t * dir[i];
    return true;
}

void vwSolveZForViewY(double x, double y, double vy, double* z, unsigned char* failed) {
    const DoubleMatrix2D& m = vwView.viewMatrix;
    // Comes from setting the transformed y divided by w equal to vy and gathering the terms in z.
    // At alpha 0 with magnification 2, a vy of 10 gives -10 / -2, so z is 5.
    const double den = vy * m[3][4] - m[3][2];
    // Looking straight down, view y does not depend on z and there is no solution; *z then keeps
    // its old value.
    if (std::fabs(den) < 1e-6) {
        *failed = 1;
        return;
    }
    *failed = 0;
    *z = ((x * m[1][2] + y * m[2][2] + m[4][2]) - vy * (x * m[1][4] + y * m[2][4] + m[4][4])) / den;
}

double vwGetViewDiagonal() {
    const ViewWindow& w = vwView.viewWindow;
    const double dx = w.xMax - w.xMin, dy = w.yMax - w.yMin, dz = vwView.zMax - vwView.zMin;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// ---- Plane views ------------------------------------------------------------------------

void vwScreenToWorld(int sx, int sy, double* point) {
    const ViewState& v = vwView;
    const double across = (sx - v.xOffset) / v.xScale;
    const double up = (sy - v.yOffset) / v.yScale;
    // The front view is tested before the side view, and any other view is treated as plan. The
    // coordinate along the line of sight is unknown and set to 0.
    if (v.frontView) {
        point[0] = across;
        point[1] = 0.0;
        // The screen shows magnified heights, so the division brings back the world z.
        point[2] = up / v.zMagnification;
    } else if (v.sideView) {
        point[0] = 0.0;
        point[1] = across;
        point[2] = up / v.zMagnification;
    } else {
        point[0] = across;
        point[1] = up;
        point[2] = 0.0;
    }
    if (drawingGrid.snapToGrid) {
        // With spacing 25 a coordinate of 38 is 1.52 steps, rounds to 2 and becomes 50. The
        // spacing must not be 0 while snapping is on.
        const double s = drawingGrid.spacing;
        for (int i = 0; i < 3; ++i)
            if (point[i] != 0.0) point[i] = gnRound(point[i] / s) * s;
    }
}

void vwSnapScreenPoint(int* pixel, double* point) {
    vwScreenToWorld(pixel[0], pixel[1], point);
    const ViewState& v = vwView;
    // These branches must match those of vwScreenToWorld, or the pixel would be computed from a
    // coordinate that was set to 0.
    if (v.frontView) {
        pixel[0] = drPixel(point[0] * v.xScale + v.xOffset + 0.5);
        // Height is multiplied by the magnification again because vwScreenToWorld divided it out.
        pixel[1] = drPixel(point[2] * v.zMagnification * v.yScale + v.yOffset + 0.5);
    } else if (v.sideView) {
        pixel[0] = drPixel(point[1] * v.xScale + v.xOffset + 0.5);
        pixel[1] = drPixel(point[2] * v.zMagnification * v.yScale + v.yOffset + 0.5);
    } else {
        pixel[0] = drPixel(point[0] * v.xScale + v.xOffset + 0.5);
        pixel[1] = drPixel(point[1] * v.yScale + v.yOffset + 0.5);
    }
}

// ---- Cached screen positions ----------------------------------------------------------

void vwProjectScreenPositions() {
    for (const RdViewSteps& k : rdObjectHooks.kinds)
        if (k.projectScreenPositions) k.projectScreenPositions();
}

// ---- Grid frames ------------------------------------------------------------------------

bool vwGetGridFrame(int is3D, RdGridFrame* frame) {
    *frame = RdGridFrame{{0.0, 0.0, 0.0}, 0.0};
    // Without a hook the caller gets false and the zeroed frame.
    return rdObjectHooks.gridFrame && rdObjectHooks.gridFrame(is3D, frame);
}

void vwWorldToGridFrame(double x, double y, double z, double* gx, double* gy, double* gz, int is3D) {
    if (rdObjectHooks.worldToGridFrame) {
        rdObjectHooks.worldToGridFrame(x, y, z, gx, gy, gz, is3D);
        return;
    }
    // With no hook the lack is noted and the point passes through unchanged, so the outputs are
    // set either way.
    rdNoteEmptyHook("worldToGridFrame");
    *gx = x;
    *gy = y;
    *gz = z;
}

void vwGridFrameToWorld(double gx, double gy, double gz, double* x, double* y, double* z, int is3D) {
    if (rdObjectHooks.gridFrameToWorld) {
        rdObjectHooks.gridFrameToWorld(gx, gy, gz, x, y, z, is3D);
        return;
    }
    rdNoteEmptyHook("gridFrameToWorld");
    *x = gx;
    *y = gy;
    *z = gz;
}

void vwTriListGridFrameToWorld(TriList* list, int is3D) {
    if (!list) return;
    for (int i = 0; i < list->nverts; ++i) {
        Mpoint3& p = list->verts[i];
        // The coordinates are passed by value, so the results can be written over them. The list
        // is converted in place, and a second call would convert it again.
        vwGridFrameToWorld(p.x, p.y, p.z, &p.x, &p.y, &p.z, is3D);
    }
    vwGridFrameToWorld(list->bmin[0], list->bmin[1], list->bmin[2], &list->bmin[0], &list->bmin[1], &list->bmin[2],
                       is3D);
    vwGridFrameToWorld(list->bmax[0], list->bmax[1], list->bmax[2], &list->bmax[0], &list->bmax[1], &list->bmax[2],
                       is3D);
}
