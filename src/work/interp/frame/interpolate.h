// The 2D and 3D interpolation frames: settings, the shared work storage of
// the methods, the minimum-point checks, preparation before a run, the
// evaluation at one point with truncation, and the release after a run.
//
// Linear interpolation, inverse distance weighting with constant, gradient
// and quadratic nodal functions, Clough-Tocher and the enclosing-triangle
// blends are built here; kriging and natural neighbour join the dispatch
// when they exist (until then their codes are refused by the checks).
#pragma once

#include <cstdint>
#include <functional>

#include "data/tin/tin.h"

struct TetraList;

struct Interpolation2DOptions {
    std::int32_t method = 1;  // 0 linear, 1 IDW, 2 Clough-Tocher, 3 natural neighbour, 4 kriging
    double defaultExtrapolationValue = 0.0;
    std::uint8_t truncate = 0;
    std::int32_t truncateOption = 0;  // 0 data set range, 1 specified range
    double truncateMinSpecified = 0.0;
    double truncateMaxSpecified = 0.0;
    double truncateMin = -1e37;  // the effective range, shared with 3D
    double truncateMax = 1e37;
    std::int32_t idwNodalFunction = 1;  // 0 constant, 1 gradient plane, 2 quadratic
    std::int32_t nodalCoefficientsFromAll = 0;
    std::int32_t weightsComputation = 0;  // 0 subset, 1 all, 2 enclosing triangle
    std::int32_t nodalQuadrantOption = 0;
    std::int32_t nodalNumberOfPoints = 16;
    std::int32_t nodalSearchLocal = 1;
    std::int32_t weightsQuadrantOption = 0;
    std::int32_t weightsNumberOfPoints = 16;
    std::int32_t weightsSearchLocal = 1;
};

struct Interpolation3DOptions {
    std::int32_t method = 0;  // 0 IDW, 1 natural neighbour, 2 kriging
    double zScale = 1.0;
    double zScaleEffective = 1.0;
    std::uint8_t truncate = 0;
    std::int32_t truncateOption = 0;
    double truncateMinSpecified = 0.0;
    double truncateMaxSpecified = 0.0;
    std::int32_t idwNodalFunction = 1;
    std::int32_t nodalCoefficientsFromAll = 0;
    std::int32_t weightsComputation = 0;  // 0 subset, 1 (or 2) all points
    std::int32_t nodalQuadrantOption = 0;  // 1 nearest n per octant
    std::int32_t nodalNumberOfPoints = 32;
    std::int32_t weightsQuadrantOption = 0;
    std::int32_t weightsNumberOfPoints = 32;
};

extern Interpolation2DOptions inOptions2D;
extern Interpolation3DOptions inOptions3D;

// An entry of the nearest-point lists: the vertex (null when empty) and its
// squared distance.
struct ClosestVertex {
    TinVertex* vertex;
    double distanceSquared;
};

// The interpolation fields of a vertex live in its work words: the visit
// stamp in redrawMark, the nine nodal coefficients, the Thiessen area and
// the Watson weight in the eleven work doubles.
inline std::int32_t& inVisitStamp(TinVertex* v) { return v->redrawMark; }
inline double* inCoefficients(TinVertex* v) { return v->work.values; }
inline double& inGradX(TinVertex* v) { return v->work.values[0]; }
inline double& inGradY(TinVertex* v) { return v->work.values[1]; }
inline double& inQuadXX(TinVertex* v) { return v->work.values[2]; }
inline double& inQuadXY(TinVertex* v) { return v->work.values[3]; }
inline double& inQuadYY(TinVertex* v) { return v->work.values[4]; }
inline double& inThiessenArea(TinVertex* v) { return v->work.values[9]; }
inline double& inWatsonWeight(TinVertex* v) { return v->work.values[10]; }

// ---- 2D frame -----------------------------------------------------------

bool inInitializeInterpolate2D();
void inFreeInterpolate2D();
bool inCheckMinimumPoints2D(VertexList points);
bool inPrepareInterpolate2D(VertexList* points, TriangleList* triangles, int objectKind);
double inInterpolate2D(double x, double y, VertexList* points, TriangleList* triangles, std::uint8_t* failed);
void inEndInterpolate2D(TriangleList* triangles, VertexList* points);

// ---- Planes of triangles and TIN gradients ------------------------------

double inComputeTriangleElevation(const TinTriangle* triangle, double x, double y);
double inComputeTriangleLinearValue(const TinTriangle* triangle, double x, double y);
void inComputeTinGradients(VertexList points, TriangleList triangles);

// ---- Inverse distance weighting in 2D ----------------------------------

double inIdwGradient2D(TriangleList triangles, VertexList points, double x, double y, std::uint8_t* failed);

// ---- 3D frame -----------------------------------------------------------

bool inInitializeInterpolate3D();
void inFreeInterpolate3D();
bool inCheckMinimumPoints3D(VertexList points);
bool inPrepareInterpolate3D(VertexList* points, TetraList* tetrahedra, int objectKind);
double inInterpolate3D(double x, double y, double z, VertexList* points, TetraList* tetrahedra,
                       std::uint8_t* failed);
void inEndInterpolate3D(TetraList* tetrahedra, VertexList* points);

// ---- Runs on several threads ----------------------------------------------

struct InRunContext;

// Whether the evaluations of the method prepared may run on several threads
// at once, each with its own context. Natural neighbour inserts each target
// into the shared triangulation for a moment, so it runs on one.
bool inEvaluationThreadSafe(bool is2D);
// A worker's own context after a preparation on the calling thread: its own
// copy of the point index and of the kriging estimation, its own scratch.
// Null (after the out-of-memory message) when it cannot be made.
InRunContext* inNewWorkerContext(bool is2D);
// Frees a worker's context; what its kriging estimates met joins the run's
// report.
void inFreeWorkerContext(InRunContext* context);
// Binds a worker's context to the calling thread (null: the thread's own
// single-thread context again).
void inBindRunContext(InRunContext* context);
// Forgets what earlier evaluations left behind (the walk's start, the patch
// set up), so a chunk of targets gives the same bits whichever evaluations
// the context saw before it.
void inStartChunk();

struct InTarget {
    double x, y, z;  // z unused in 2D; in 3D already scaled
};
enum class GnParallelResult;
// Evaluates the prepared method at every target into values (one per
// target), on every core the method allows: the same bits on any number of
// threads. progress runs on the calling thread between chunks (false:
// stop). Stops at the first evaluation that fails. With extrapolated (not
// null, one per target) a target whose value is the default extrapolation
// value, because the method had none there, is marked 1.
GnParallelResult inInterpolateMany(bool is2D, const InTarget* targets, int count, double* values, VertexList* points,
                                   TriangleList* triangles, TetraList* tetrahedra,
                                   const std::function<bool(double share)>& progress,
                                   std::uint8_t* extrapolated = nullptr);

// The default extrapolation value, which the evaluation under way takes:
// the methods return this where they have no value of their own (outside
// the data's hull without extrapolation), so that the run can tell how
// many targets took it.
double inExtrapolationValue();
// Whether the last evaluation of this thread took it.
bool inTookExtrapolationValue();
