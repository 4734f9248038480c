// The 2D interpolation frame: work storage, the minimum-point check, the
// preparation of each method, the evaluation with its dispatch and
// truncation, and the release after a run.
#include <algorithm>
#include <cmath>
#include <new>

#include "data/datasets/dataset.h"
#include "data/tin/tinlocate.h"
#include "data/interp/kriging/kriging.h"
#include "work/interp/frame/interpolate_internal.h"
#include "data/interp/frame/interp_options.h"
#include "work/interp/natnb/natnb.h"
#include "data/tin/tin_options.h"
#include "data/tin/triangulate.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

Interpolation2DOptions inOptions2D;
InRingStorage inRing;
std::mutex inRingMutex;

namespace {

void freeMatrix() {
    if (inRun().work.matrixOrder > 0) {
        const int n = inRun().work.matrixOrder;
        if (inRun().work.matrix) mxFreeDoubleMatrix2D(inRun().work.matrix, 1, n, 1, n);
        if (inRun().work.rhs) mxFreeDoubleVector(inRun().work.rhs, 1, n);
        if (inRun().work.solution) mxFreeDoubleVector(inRun().work.solution, 1, n);
    }
    inRun().work.matrix = DoubleMatrix2D();
    inRun().work.rhs = DoubleVector();
    inRun().work.solution = DoubleVector();
    inRun().work.matrixOrder = 0;
}

}  // namespace

// Allocates the least-squares system of order n; false (nothing held) when
// any part cannot be made.
bool iniAllocateMatrix(int n) {
    freeMatrix();
    inRun().work.matrixOrder = n;
    inRun().work.matrix = mxDoubleMatrix2D(1, n, 1, n);
    inRun().work.rhs = mxDoubleVector(1, n);
    inRun().work.solution = mxDoubleVector(1, n);
    if (!inRun().work.matrix || !inRun().work.rhs || !inRun().work.solution) {
        freeMatrix();
        return false;
    }
    return true;
}

void iniFreeMatrix() { freeMatrix(); }

void iniFreeFrontiers() {
    delete[] inRing.frontier;
    delete[] inRing.nextFrontier;
    inRing.frontier = nullptr;
    inRing.nextFrontier = nullptr;
}

bool iniAllocateFrontiers() {
    iniFreeFrontiers();
    inRing.frontier = new (std::nothrow) TinVertex*[inRing.frontierCapacity];
    inRing.nextFrontier = new (std::nothrow) TinVertex*[inRing.frontierCapacity];
    if (!inRing.frontier || !inRing.nextFrontier) {
        iniFreeFrontiers();
        return false;
    }
    return true;
}

void iniResetStamps(VertexList* points) {
    for (TinVertex* v = points->first; v; v = v->next) inVisitStamp(v) = 0;
    inRing.stampCounter = 1;
}

bool inInitializeInterpolate2D() {
    ikBeginKrigingRun();
    iniForgetMergeReport();
    inMergeTolerance2D = 0.0;
    inRun().work.closest.clear();
    inRun().work.closest.shrink_to_fit();
    inRun().work.closestCount = 0;
    if (!iniAllocateMatrix(5) || !iniAllocateFrontiers()) {
        gnOutOfMemory("inInitializeInterpolate2D");
        iniFreeMatrix();
        iniFreeFrontiers();
        return false;
    }
    return true;
}

void inFreeInterpolate2D() {
    iniFreeMatrix();
    iniFreeFrontiers();
    inRun().work.closest.clear();
    inRun().work.closest.shrink_to_fit();
    inRun().work.closestCount = 0;
    inRun().index.clear();
    ikEndKrigingRun();
}

namespace {

void warn(bool beep, const char* text) {
    if (beep) tkBeep();
    gnMessage(mkWarning, text);
}

// The model of the step about to be interpolated.
const KrigingData* stepKrigingData(const VertexList& points) {
    const DataSet* data = points.scalarDataSets.active;
    return data && data->activeTimeStep ? data->activeTimeStep->variograms : nullptr;
}

bool needCount(int count, int minimum, const char* format) {
    if (count >= minimum) return true;
    warn(true, gnFormatText(format, count).c_str());
    return false;
}

}  // namespace

bool inCheckMinimumPoints2D(VertexList points) {
    const int count = points.count;
    switch (inOptions2D.method) {
    case 0:
        if (count >= 3) return true;
        warn(false, gnFormatText("Sorry: At least 3 active scattered data points are required to use linear "
                                 "interpolation.  You only have %d",
                                 count)
                        .c_str());
        return false;
    case 1:
        switch (inOptions2D.idwNodalFunction) {
        case 0:
            if (count >= 2) return true;
            warn(true, "Error: can't interpolate. Only one active scattered data point ");
            return false;
        case 1:
            return needCount(count, 4,
                             "Sorry: At least 4 active scattered data points are required to use IDW "
                             "interpolation with gradient nodal functions.  You only have %d");
        case 2:
            return needCount(count, 6,
                             "Sorry: At least 6 active scattered data points are required to use IDW "
                             "interpolation with quadratic nodal functions.  You only have %d");
        default:
            break;
        }
        break;
    case 2:
        return needCount(count, 6,
                         "Sorry: At least 6 active scattered data points are required to use clough toucher "
                         "interpolation.  You only have %d");
    case 3:
        if (nbOptions.nodalFunction == 2)
            return needCount(count, 6,
                             "Sorry: At least 6 active scattered data points are required to use natural neighbor "
                             "interpolation with quadratic nodal functions.  You only have %d");
        return needCount(count, 4,
                         "Sorry: At least 4 active scattered data points are required to use natural neighbor "
                         "interpolation.  You only have %d");
    case 4: {
        std::uint8_t ok = 1;
        ikCheckKrigingInput(&ok, true, stepKrigingData(points));
        if (!ok) tkBeep();
        return ok != 0;
    }
    default:
        break;
    }
    warn(true, "Unrecognized interpolation scheme");
    return false;
}

namespace {

bool usesTriangulation(const Interpolation2DOptions& o, int count) {
    if (o.method == 0 || o.method == 2) return true;
    if (o.method != 1) return false;
    // Gradient IDW on fewer than five points takes its gradients from the
    // triangles, so it needs them whatever the searches are.
    if (o.idwNodalFunction == 1 && count < 5) return true;
    return o.nodalSearchLocal != 0 || o.weightsSearchLocal != 0 || o.weightsComputation == 2;
}

// Searches the point index can answer: the global ones, and the ring
// searches wherever their result is the unique nearest set.
bool usesNearestSearch(const Interpolation2DOptions& o, int count) {
    if (o.method == 2) return true;
    if (o.method == 1) {
        if (o.weightsComputation == 0) return true;
        return o.idwNodalFunction == 2 || (o.idwNodalFunction == 1 && count >= 5);
    }
    return false;
}

// Methods whose preparation fits a gradient or quadratic at every point.
bool fitsNodalFunctions(const Interpolation2DOptions& o, int count) {
    switch (o.method) {
    case 1: return o.idwNodalFunction == 2 || (o.idwNodalFunction == 1 && count >= 5);
    case 2: return true;
    case 3: return nbOptions.nodalFunction == 1 || nbOptions.nodalFunction == 2;
    default: return false;
    }
}

}  // namespace

bool inPrepareInterpolate2D(VertexList* points, TriangleList* triangles, int objectKind) {
    const Interpolation2DOptions& o = inOptions2D;
    iniForgetPatch();
    inRun().index.clear();
    if (usesTriangulation(o, points->count)) {
        const int saved = tinOptions.triangulationMethod;
        tinOptions.triangulationMethod = points->count <= 200 ? 0 : 2;
        const bool stopped = tnTriangulate(points, triangles);
        tinOptions.triangulationMethod = saved;
        gmLastTriangle = nullptr;
        // Linear and Clough-Tocher values come from the triangles alone:
        // without them (refused, cancelled, failed) the run stops, where
        // every target would otherwise get the default value. The
        // triangulation has said why.
        if (stopped && (o.method == 0 || o.method == 2)) return false;
    }
    inRun().lastTriangle = nullptr;
    inRun().work.currentTriangle = nullptr;
    // The index only speeds the global searches up; without it they scan.
    iniForgetHull();
    if (usesNearestSearch(o, points->count) && points->count > 32) inRun().index.build(points, 2);
    if (fitsNodalFunctions(o, points->count) && !iniPrepareMerging2D(points)) return false;
    switch (o.method) {
    case 0:
        return true;
    case 1:
        if (o.idwNodalFunction == 1) {
            if (points->count < 5) {
                inComputeTinGradients(*points, *triangles);
                return true;
            }
            return iniComputePartialsUsingQuadratics(*points, o.nodalSearchLocal);
        }
        if (o.idwNodalFunction == 2) return iniComputeQuadraticsUsingLeastSquares(*points, o.nodalSearchLocal);
        return true;
    case 2:
        return iniComputePartialsUsingQuadratics(*points, 1);
    case 3:
        return nbSetUp2DNaturalNeighborInterpolation(points, triangles, objectKind);
    case 4:
        return ikKrigingPreparation(true, points);
    default:
        return false;
    }
}

namespace {

// Whether (x, y) lies inside the triangle by a margin far beyond any
// rounding of the walk's side tests, which would then all pass: the walk
// would stay where it starts. Consecutive targets mostly fall in the same
// triangle, and this test is cheaper than the walk's.
bool clearlyInside(const TinTriangle* t, double x, double y) {
    double scale = std::max(std::fabs(x), std::fabs(y));
    for (const TinVertex* v : t->corners) scale = std::max({scale, std::fabs(v->x), std::fabs(v->y)});
    const double m = 1e-9 * (scale + 1.0);
    for (int k = 0; k < 3; ++k) {
        const TinVertex* a = t->corners[k];
        const TinVertex* b = t->corners[(k + 1) % 3];
        const TinVertex* c = t->corners[(k + 2) % 3];
        const double ex = b->x - a->x, ey = b->y - a->y;
        const double op = ex * (y - a->y) - ey * (x - a->x);
        const double oc = ex * (c->y - a->y) - ey * (c->x - a->x);
        const double limit = m * m * (ex * ex + ey * ey);
        if (!(op * oc > 0.0) || !(op * op > limit) || !(oc * oc > limit)) return false;
    }
    return true;
}

// Locates the triangle of a triangle-based method from the walk cache; null
// when the point lies outside the triangulation.
TinTriangle* locate(TriangleList* triangles, double x, double y) {
    TinTriangle*& last = inRun().lastTriangle;
    if (last && triangles->first && clearlyInside(last, x, y)) return last;
    TinTriangle* t = last;
    std::uint8_t outside = 1;
    gmWalkToTriangleContainingPoint(triangles, &t, x, y, &outside);
    last = t;
    return outside ? nullptr : t;
}

}  // namespace

double inInterpolate2D(double x, double y, VertexList* points, TriangleList* triangles, std::uint8_t* failed) {
    const Interpolation2DOptions& o = inOptions2D;
    *failed = 0;
    inRun().tookExtrapolationValue = false;
    std::uint8_t skipTruncation = 0;
    double result = o.defaultExtrapolationValue;
    switch (o.method) {
    case 0:
        if (TinTriangle* t = locate(triangles, x, y))
            result = inComputeTriangleLinearValue(t, x, y);
        else
            result = inExtrapolationValue();
        break;
    case 1:
        if (o.idwNodalFunction == 0) {
            result = iniIdw2D(*triangles, *points, x, y, failed);
        } else if (o.weightsComputation == 2) {
            if (TinTriangle* t = locate(triangles, x, y)) {
                iniSetBlendTriangle(t);
                result = o.idwNodalFunction == 1 ? iniBlendTriangleGradient(t, x, y)
                                                 : iniBlendTriangleQuadratic(t, x, y);
            } else {
                result = inExtrapolationValue();
            }
        } else if (o.idwNodalFunction == 1) {
            result = inIdwGradient2D(*triangles, *points, x, y, failed);
        } else {
            result = iniIdwQuadratic2D(*triangles, *points, x, y, failed);
        }
        break;
    case 2:
        if (TinTriangle* t = locate(triangles, x, y)) {
            // Consecutive targets mostly fall in the same triangle, whose
            // patch holds until the next preparation changes the nodal data.
            if (!iniCloughTocherTriangleIsSet(t)) iniSetCloughTocherTriangle(t);
            result = iniCloughTocher(x, y);
        } else {
            result = inExtrapolationValue();
        }
        break;
    case 3:
        result = nbNaturalNeighbor2D(x, y, points, triangles);
        break;
    case 4:
        result = ikKrigeAtPoint(true, &skipTruncation, x, y, 0.0);
        break;
    default:
        tkBeep();
        break;
    }
    // A kriging variance is no value of the data set's range.
    if (o.truncate && !*failed && !skipTruncation) {
        if (o.truncateMin > result) result = o.truncateMin;
        if (o.truncateMax < result) result = o.truncateMax;
    }
    return result;
}

void inEndInterpolate2D(TriangleList* triangles, VertexList* points) {
    vrClearTriangleLinks(points);
    trFreeTriangleList(triangles);
    gmLastTriangle = nullptr;
    inRun().lastTriangle = nullptr;
    inRun().work.currentTriangle = nullptr;
    inRun().index.clear();
    iniForgetHull();
    iniForgetPatch();
    if (inOptions2D.method == 3) nbEnd2DNaturalNeighborInterpolation(points);
    ikEndKriging();
}
