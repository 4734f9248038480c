/*
 * Builds the 4x4 view matrix from the angles and the z magnification and carries world points
 * through it to screen positions. Each scale or rotation is written into the work matrix and
 * multiplied onto the view matrix. The matrices must be allocated before anything that builds or
 * applies them, and vwBuildViewMatrix has to run again after an angle or the magnification
 * changes.
 */
#include "render/view.h"

#include <cmath>

#include "foundation/transform.h"
#include "grid/grid.h"
#include "tin/tin.h"

// The remaining members start at zero, the screen scales among them, so points map to 0 until a
// mapping is set.
ViewState vwView = [] {
    ViewState v{};
    v.alpha = 90.0;
    v.zMagnification = 1.0;
    v.planView = 1;
    return v;
}();

namespace {

constexpr double kPi = 3.141592654;

// The view matrix times the work matrix, copied back into the view matrix.
void vwiApplyWorkMatrix() {
    mxMultiplyMatrices(vwView.viewMatrix, vwView.workMatrix, vwView.productMatrix, 4, 4, 4);
    // Elements are copied one by one because copying a DoubleMatrix2D shares its storage, as the
    // by-value parameter of vwSetIdentity shows.
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) vwView.viewMatrix[i][j] = vwView.productMatrix[i][j];
}

// A rotation in the plane of axes i and j: m(i,i) = m(j,j) = cos t,
// m(i,j) = -sin t, m(j,i) = sin t.
void vwiRotateViewMatrix(double degrees, int i, int j) {
    // kPi is rounded at the ninth decimal, so the cosine of 90 degrees comes out near -2e-10
    // instead of 0.
    const double t = degrees * kPi / 180.0;
    vwSetIdentity(vwView.workMatrix);
    vwView.workMatrix[i][i] = std::cos(t);
    vwView.workMatrix[i][j] = -std::sin(t);
    vwView.workMatrix[j][i] = std::sin(t);
    vwView.workMatrix[j][j] = std::cos(t);
    vwiApplyWorkMatrix();
}

}  // namespace

bool vwAllocViewMatrices() {
    DoubleMatrix2D* matrices[4] = {&vwView.viewMatrix, &vwView.inverseViewMatrix, &vwView.workMatrix,
                                   &vwView.productMatrix};
    for (DoubleMatrix2D* m : matrices) {
        *m = mxDoubleMatrix2D(1, 4, 1, 4);
        if (!*m) {
            vwFreeViewMatrices();
            return false;
        }
    }
    return true;
}

void vwFreeViewMatrices() {
    DoubleMatrix2D* matrices[4] = {&vwView.viewMatrix, &vwView.inverseViewMatrix, &vwView.workMatrix,
                                   &vwView.productMatrix};
    for (DoubleMatrix2D* m : matrices) {
        mxFreeDoubleMatrix2D(*m, 1, 4, 1, 4);
        *m = DoubleMatrix2D();
    }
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
    // Points are row vectors, so the first factor acts first. Scaling after the tilt would stretch
    // depth in the view instead of elevation.
    vwScaleViewMatrix(1.0, 1.0, vwView.zMagnification);
    vwRotateViewMatrixZ(vwView.theta);
    vwRotateViewMatrixX(90.0 - vwView.alpha);
}

void vwTransformPoint(double* point) {
    const DoubleMatrix2D& v = vwView.viewMatrix;
    const double x = point[0], y = point[1], z = point[2];
    // The old coordinates were saved above because point is overwritten below. Scales and
    // rotations leave the fourth column at 0, 0, 0, 1, which makes w 1.
    const double w = x * v[1][4] + y * v[2][4] + z * v[3][4] + v[4][4];
    point[0] = (x * v[1][1] + y * v[2][1] + z * v[3][1] + v[4][1]) / w;
    point[1] = (x * v[1][2] + y * v[2][2] + z * v[3][2] + v[4][2]) / w;
    point[2] = (x * v[1][3] + y * v[2][3] + z * v[3][3] + v[4][3]) / w;
}

void vwTransformVertex(const TinVertex* vertex, double* x, double* y, double* z) {
    double p[3] = {vertex->x, vertex->y, vertex->z};
    vwTransformPoint(p);
    *x = p[0];
    *y = p[1];
    *z = p[2];
}

double vwWorldToScreenX(double x) { return x * vwView.xScale + vwView.xOffset; }

double vwWorldToScreenY(double y) { return y * vwView.yScale + vwView.yOffset; }

void vwWorldToScreen(double x, double y, double z, double* sx, double* sy) {
    double p[3] = {x, y, z};
    if (!vwView.planView) vwTransformPoint(p);
    *sx = vwWorldToScreenX(p[0]);
    *sy = vwWorldToScreenY(p[1]);
}

void vwGridFrameToWorld(double gx, double gy, double gz, double* x, double* y, double* z, int is3D) {
    GridHeader& grid = is3D ? gd3DGrid : gd2DGrid;
    fdComputeGridToWorldMatrix(&grid);
    // With a fourth component of 0 a translation in the matrix has no effect, and the origin is
    // added by hand. Height bypasses the matrix: gz 5 with originZ 100 gives 105.
    double v[4] = {gx, gy, 0.0, 0.0};
    utMtxTransformVector4(v, grid.gridToWorld);
    *x = v[0] + grid.originX;
    *y = v[1] + grid.originY;
    *z = gz + grid.originZ;
}
