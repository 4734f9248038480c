// The view: angles, z magnification, the view window, the 4x4 view matrix
// and the linear mapping from view space to the pixels of the main
// graphics window.
//
// The view matrix is a 1-based 4x4 matrix; points are row vectors
// multiplied on its left, with a homogeneous division. Grid frames use
// column vectors instead (the grid headers' matrices).
#pragma once

#include "foundation/matrix.h"

struct TinVertex;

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

// Allocates the four view matrices; false (all of them null) when one
// cannot be made, after the allocator's report.
bool vwAllocViewMatrices();
void vwFreeViewMatrices();

void vwSetIdentity(DoubleMatrix2D m);
// Multiply the view matrix on the right by a scale or a rotation.
void vwScaleViewMatrix(double sx, double sy, double sz);
void vwRotateViewMatrixZ(double degrees);
void vwRotateViewMatrixX(double degrees);
// The view matrix from zMagnification, theta and alpha: scale z, turn about
// z by theta, tilt about x by 90 - alpha.
void vwBuildViewMatrix();

// The point (three doubles) replaced by its view-space position.
void vwTransformPoint(double* point);
// The vertex's view-space position; the vertex is not changed.
void vwTransformVertex(const TinVertex* vertex, double* x, double* y, double* z);

double vwWorldToScreenX(double x);
double vwWorldToScreenY(double y);
// Screen position of a world point: through the view matrix unless the
// view is the plan view, then the 2D mapping.
void vwWorldToScreen(double x, double y, double z, double* sx, double* sy);

// A point of the grid frame of the 3D grid (flag set) or the 2D grid
// (clear) in world coordinates.
void vwGridFrameToWorld(double gx, double gy, double gz, double* x, double* y, double* z, int is3D);
