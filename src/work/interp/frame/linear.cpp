// Planes of triangles: the elevation and the linear value at a point, the
// area-weighted vertex gradients of a triangulation, and the triangle under
// the cursor.
#include <cmath>

#include "data/tin/tinlocate.h"
#include "work/interp/frame/interpolate_internal.h"
#include "foundation/progress.h"


namespace {

// A triangle flat in plan has no plane over (x, y); its corners' mean is
// the only value that does not favour one of them.
double planeValue(double a, double b, double c, double d, double x, double y, double mean) {
    if (c == 0.0 || !std::isfinite(c)) return mean;
    return -(a / c) * x - (b / c) * y - d / c;
}

}  // namespace

double inComputeTriangleElevation(const TinTriangle* triangle, double x, double y) {
    double a, b, c, d;
    gmComputeTrianglePlane(triangle, &a, &b, &c, &d);
    const double mean = (triangle->corners[0]->z + triangle->corners[1]->z + triangle->corners[2]->z) / 3.0;
    return planeValue(a, b, c, d, x, y, mean);
}

double inComputeTriangleLinearValue(const TinTriangle* triangle, double x, double y) {
    double a, b, c, d;
    gmComputeTriangleValuePlane(triangle, &a, &b, &c, &d);
    const double mean = (static_cast<double>(triangle->corners[0]->value) + triangle->corners[1]->value +
                         triangle->corners[2]->value) /
                        3.0;
    return planeValue(a, b, c, d, x, y, mean);
}

void inComputeTinGradients(VertexList points, TriangleList triangles) {
    gnBusyCursor(1);
    inRing.stampCounter = 1;
    inRun().work.currentTriangle = nullptr;
    for (TinVertex* v = points.first; v; v = v->next) {
        inGradX(v) = 0.0;
        inGradY(v) = 0.0;
        inQuadXX(v) = 0.0;
        inVisitStamp(v) = 0;
    }
    for (TinTriangle* t = triangles.first; t; t = t->next) {
        double a, b, c, d;
        gmComputeTriangleValuePlane(t, &a, &b, &c, &d);
        for (TinVertex* v : t->corners) {
            inGradX(v) += a;
            inGradY(v) += b;
            inQuadXX(v) += c;
        }
    }
    for (TinVertex* v = points.first; v; v = v->next) {
        const double c = inQuadXX(v);
        if (v->triangles && c != 0.0) {
            inGradX(v) = -inGradX(v) / c;
            inGradY(v) = -inGradY(v) / c;
        } else {
            inGradX(v) = 0.0;
            inGradY(v) = 0.0;
        }
    }
    gnBusyCursor(0);
}
