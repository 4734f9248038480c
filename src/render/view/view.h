// The view: angles, z magnification, the view window, the 4x4 view matrix
// and the linear mapping from view space to the pixels of the main
// graphics window (window 0).
//
// Three coordinate systems meet here: world (the model's x, y, z), view
// space (z magnified, turned by the bearing, tilted by the dip; x to the
// right, y up) and screen (pixels of window 0's canvas, origin top left,
// y down).
//
// The view matrix is a 1-based 4x4 matrix; points are row vectors
// multiplied on its left, with a homogeneous division. Grid frames use
// column vectors instead (the grid headers' matrices). Angles are degrees,
// turned into radians with pi taken as 3.141592654.
#pragma once

#include <cstdint>

#include "foundation/matrix.h"

struct TriList;
struct RdGridFrame;

struct ViewWindow {
    double xMin, xMax, yMin, yMax;
};

struct PreviousView {
    double theta, alpha;
    ViewWindow viewWindow;
    double zMin, zMax;
    unsigned char planView;
    double zMagnification;
};

struct ViewState {
    double theta;           // bearing, degrees
    double alpha;           // dip, degrees: 90 looks straight down
    double zMagnification;  // never 0
    ViewWindow viewWindow;
    double zMin, zMax;  // view-space z range of the scene
    unsigned char planView;
    unsigned char frontView;
    unsigned char sideView;
    double xScale, xOffset;  // screen x = view x * xScale + xOffset
    double yScale, yOffset;  // yScale is negative: screen y grows downward
    DoubleMatrix2D viewMatrix;         // world to view space, [1..4][1..4]
    DoubleMatrix2D inverseViewMatrix;  // as of the last inversion
    DoubleMatrix2D workMatrix;
    DoubleMatrix2D productMatrix;
    PreviousView previousView;
    double lastObliqueTheta, lastObliqueAlpha;
};

extern ViewState vwView;

// ---- Set-up and matrix ----------------------------------------------------------------

// Allocates the four view matrices; false (all of them null) when one
// cannot be made, after the allocator's report.
bool vwAllocViewMatrices();
void vwFreeViewMatrices();

// The start-up window: 0..1000 in x, 0..1000 x (canvas height / width) in
// y, z 0..1.
void vwInitViewWindow();
// Widens the view window to the aspect of window 0's canvas (never
// narrows it) and computes the screen mapping. The matrix is not touched.
// Without a canvas (no size, or zero) the mapping stays as it was.
void vwSetUpViewMapping();

void vwSetIdentity(DoubleMatrix2D m);
// Multiply the view matrix on the right by a scale or a rotation.
void vwScaleViewMatrix(double sx, double sy, double sz);
void vwRotateViewMatrixZ(double degrees);
void vwRotateViewMatrixX(double degrees);
// The view matrix from zMagnification, theta and alpha: scale z, turn about
// z by theta, tilt about x by 90 - alpha.
void vwBuildViewMatrix();
// A world normal (three doubles, in place) turned into view space with z
// stretching taken into account; the view matrix is rebuilt afterwards.
void vwRotateNormal(double* normal);
// vwRotateNormal on each normal of an array, with the rotation built once.
void vwRotateNormals(Mpoint3* normals, int count);
// The inverse of the view matrix into inverseViewMatrix; false when memory
// runs out or the matrix is singular. Call before each use of the inverse.
bool vwInvertViewMatrix();

// ---- 2D mapping between view space and the screen -------------------------------------

double vwWorldToScreenX(double x);
double vwWorldToScreenY(double y);
double vwScreenToWorldX(double sx);
double vwScreenToWorldY(double sy);
double vwPixelToWorldX(int px);
double vwPixelToWorldY(int py);

// ---- Transforms and projections ---------------------------------------------------------
// "Projected": through the view matrix, then the 2D mapping. The calls
// taking x, y, z skip the matrix in plan view, where it is the z scale
// alone and the screen point is the same.

void vwTransformXYZ(double* x, double* y, double* z);
// (x, y, z, 1) times the matrix of rows r1..r4, divided by the fourth
// component: the view transform's arithmetic.
inline void vwApplyRows(const double* r1, const double* r2, const double* r3, const double* r4, double x, double y,
                        double z, double* out) {
    const double w = x * r1[3] + y * r2[3] + z * r3[3] + r4[3];
    out[0] = (x * r1[0] + y * r2[0] + z * r3[0] + r4[0]) / w;
    out[1] = (x * r1[1] + y * r2[1] + z * r3[1] + r4[1]) / w;
    out[2] = (x * r1[2] + y * r2[2] + z * r3[2] + r4[2]) / w;
}
// The view matrix's rows held apart for a walk over millions of points,
// each then transformed as vwTransformXYZ does it, without a call or the
// rows looked up again. Taken once the matrix is built; stale when it
// changes.
struct VwPointTransform {
    double rows[4][4];
    VwPointTransform();
    void apply(double x, double y, double z, double* out) const {
        vwApplyRows(rows[0], rows[1], rows[2], rows[3], x, y, z, out);
    }
};
// The point (three doubles) replaced by its view-space position.
void vwTransformPoint(double* point);
// As vwTransformPoint, then made unit length.
void vwTransformDirection(double* point);
void vwTransformPointTo(const double* point, double* x, double* y, double* z);
// Screen position of a world point.
void vwWorldToScreen(double x, double y, double z, double* sx, double* sy);
void vwProjectPoint(const double* point, double* sx, double* sy);
// The view-space or screen position of any record with x, y and z (a TIN
// vertex, a mesh node); the record is not changed.
template <class Point>
void vwTransformVertex(const Point* p, double* x, double* y, double* z) {
    const double q[3] = {p->x, p->y, p->z};
    vwTransformPointTo(q, x, y, z);
}
template <class Point>
void vwTransformMeshNode(const Point* p, double* x, double* y, double* z) {
    vwTransformVertex(p, x, y, z);
}
template <class Point>
void vwProjectVertex(const Point* p, double* sx, double* sy) {
    const double q[3] = {p->x, p->y, p->z};
    vwProjectPoint(q, sx, sy);
}
template <class Point>
void vwProjectMeshNode(const Point* p, double* sx, double* sy) {
    vwProjectVertex(p, sx, sy);
}
// Pen moves, lines and square point markers at projected world points on
// the current canvas.
void vwMoveTo3D(double x, double y, double z);
void vwLineTo3D(double x, double y, double z);
void vwPointMarker3D(double x, double y, double z);

// ---- Inverse mapping and picking ------------------------------------------------------

// View space to world, in place, through inverseViewMatrix.
void vwUntransformPoint(double* point);
// The world point where the view ray through the pixel meets the plane
// a x + b y + c z + d = 0; false (point not written) when the ray runs
// parallel to it. Refreshes the inverse itself.
bool vwPickPointOnPlane(int px, int py, double a, double b, double c, double d, double* point);
// The world z at which (x, y, z) lands at view-space y = vy; failed is 1
// (z not written) when there is none.
void vwSolveZForViewY(double x, double y, double vy, double* z, unsigned char* failed);
// Diagonal of the view window and z range: a length scale that follows the view.
double vwGetViewDiagonal();

// ---- Plane views ------------------------------------------------------------------------

// The world point under a pixel read as the front (x-z), side (y-z) or
// otherwise plan plane, snapped to the drawing grid while snapping is on.
void vwScreenToWorld(int sx, int sy, double* point);
// vwScreenToWorld of the pixel into point, and the pixel moved onto that
// (snapped) point. pixel holds x and y.
void vwSnapScreenPoint(int* pixel, double* point);

// ---- On-screen flags and cached screen positions --------------------------------------

// Whether the projected point, truncated to whole pixels, lies inside a
// canvas of width x height (edges included).
std::uint8_t vwPointOnScreen(double width, double height, double x, double y, double z);
// The cached screen positions of every kind that keeps them (the meshes'
// nodes, as 16-bit positions held at the ends of that range), through the
// kinds' steps in rdObjectHooks.
void vwProjectScreenPositions();
// A 16-bit screen coordinate: rounded, held at the ends of the range.
int vwTruncToInt16(double v);

// ---- Grid frames ------------------------------------------------------------------------
// The rotated frame of the 3D grid (flag set) or the 2D grid (clear), as
// the grids connect it (rdObjectHooks). Without the grids connected no grid
// exists and the frame is the world's.

// False when the grid has no cells.
bool vwGetGridFrame(int is3D, RdGridFrame* frame);
void vwWorldToGridFrame(double x, double y, double z, double* gx, double* gy, double* gz, int is3D);
void vwGridFrameToWorld(double gx, double gy, double gz, double* x, double* y, double* z, int is3D);
// Every vertex of the list and then its two box corners, in place (the
// box is not recomputed).
void vwTriListGridFrameToWorld(TriList* list, int is3D);

// ---- Standard views and the previous view -------------------------------------------

// The angles and flags of the standard views, with the matrix rebuilt:
// plan (theta 0, alpha 90), front (0, 0), side (90, 0), and oblique (the
// last oblique angles, with the flags derived from them).
void vwSetPlanView();
void vwSetFrontView();
void vwSetSideView();
void vwSetObliqueView();
// planView, frontView and sideView from theta and alpha, compared exactly.
void vwDeriveViewFlags();

// Keeps the current view as the previous view.
void vwSavePreviousView();
// Exchanges the current and the previous view and requests a redraw;
// nothing when a view mode of a subsystem takes View Previous itself
// (rdObjectHooks.takePreviousView: the 3D grid's ortho mode returns to its
// previous plane).
void vwSwapPreviousView();

// The settings passes' view entries: the current view kept in the stored
// view record, the stored view made current, and the global tolerances.
struct StoredView;
void vwiLoadView(StoredView* s);
void vwiApplyView(const StoredView* s);
void vwiSetGeometricTolerances(double tolerance, double zTolerance);
