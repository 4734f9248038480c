// Natural neighbour interpolation: the pieces both dimensions share (the
// bounding window, the jitter generator, the target extents by object kind,
// the weight smoothing, the nodal-function weight and the visit stamps) and
// the 2D method over the Delaunay triangulation of the scatter points.
//
// The options are nbOptions (interp/frame/interp_options.h); weightMode 0
// takes Watson's natural neighbour coordinates, 1 inserts the query point
// and weighs the Thiessen areas it steals.
#pragma once

#include <cstdint>

#include "data/mesh/tetra.h"
#include "data/tin/tin.h"

// ---- Shared by 2D and 3D -------------------------------------------------

// The bounding window of the last set-up.
struct NbWindow {
    double xmin, xmax, ymin, ymax, zmin, zmax;
};
extern NbWindow nbWindow;

// What the 3D set-up shows of its work, filled by the interface when it
// connects (nbConnectInterface); an empty entry shows nothing.
struct NbHooks {
    // The window insertion mode clips the cells at, its z divided by
    // zScale back into world units.
    void (*showInsertionWindow)(const NbWindow& window, double zScale) = nullptr;
};
extern NbHooks nbHooks;

// Jitter amplitudes of Watson mode (zero until a set-up makes corner
// pseudo-points, then kept from the last such set-up).
extern double nbJitterX, nbJitterY, nbJitterZ;

// The jitter generator: reseeded at every set-up, so the same interpolation
// gives the same values twice. Uniform in [0, 1].
void nbiSeedJitter();
double nbiJitterUniform();
// The jitter sequence's state; each draw advances it by one step, so the
// state k draws on is known without drawing them.
std::uint64_t nbiJitterState();
void nbiSetJitterState(std::uint64_t state);
std::uint64_t nbiJitterAdvanced(std::uint64_t state, std::uint64_t draws);
// Binds the calling thread's draws to a sequence of its own from `state`
// (a worker's share of a run); false draws from the program's sequence
// again.
void nbiBindJitter(bool bound, std::uint64_t state);

// The extents of the target object kind (a module code): 3 the current
// TIN's vertices, 6 and 9 the 2D and 3D mesh nodes, 7 the 2D grid nodes, 8
// and 11 the scatter points themselves (nothing to add), 10 the 3D grid (the
// box of its eight world corners). Starts at +1e37 / -1e37, so a kind with
// nothing to add leaves an empty box.
void nbiGetTargetExtents(int target, double* xmin, double* ymin, double* zmin, double* xmax, double* ymax,
                         double* zmax);

// A corner pseudo-point of Watson mode, moved into the points' list (whose
// data sets it must not disturb); null after the out-of-memory report
// naming the caller. The delete takes the corners out again.
TinVertex* nbiNewPseudoVertex(VertexList* points, double x, double y, double z, double value, const char* caller);
void nbiDeletePseudoVertices(VertexList* points, TinVertex** corners, int count);

// The box of the points and the target's extents (the target's z times
// targetZScale), and that box widened on every side by its size x percent.
NbWindow nbiUnionBox(const VertexList* points, int target, double targetZScale);
void nbiWidenWindow(NbWindow* w, double percent);

// The smoothing of a raw weight, h(w) = 3w^2 - 2w^3.
inline double nbSmoothWeight(double w) { return w * w * (3.0 - 2.0 * w); }

// The weight of a neighbour at distance d in the nodal-function fits with
// radius R: ((R - d) / (R d))^2.
inline double nbiNodalWeight(double radius, double distance) {
    const double t = (radius - distance) / (radius * distance);
    return t * t;
}

// The visit stamps: each advances its counter (from -2147483647) and
// returns it; at 2147483647 a Stop message and the counter unchanged. The
// second serves 3D interpolation.
int nbNextVertexFlag();
int nbiNextVertexVisitedFlag();
// Counter values, for tests that start near the limit.
extern std::int32_t nbVertexFlagCounter;
extern std::int32_t nbVertexVisitedFlagCounter;

// ---- 2D ------------------------------------------------------------------

bool nbSetUp2DNaturalNeighborInterpolation(VertexList* points, TriangleList* triangles, int target);
double nbNaturalNeighbor2D(double x, double y, VertexList* points, TriangleList* triangles);
// Watson-mode evaluations read the triangulation and change nothing that a
// later one reads: many of them may run on several workers at once (each
// thread has its own working state), and give what one thread gives when
// each chunk of targets starts its walk afresh (nbStartChunk2D) and each
// target takes its own draws of the run's jitter sequence: the draws
// nbJitterDraws2D counts for every target before it (nbiBindJitter). The
// insertion mode changes the order of the vertices' triangle chains, which
// later evaluations sum in: it stays on one thread.
bool nbParallelEvaluation2D();
int nbJitterDraws2D(double x, double y, const TriangleList* triangles);
void nbStartChunk2D();
// The tolerance the evaluations of the run work with: a run of many sets it
// once, before its workers start.
double nbRunTolerance2D();
void nbEnd2DNaturalNeighborInterpolation(VertexList* points);

// The nodal function of a vertex at (x, y) with the current nodalFunction.
double nbiEvaluateNodalFunction(const TinVertex* v, double x, double y);
// The Thiessen area of the vertex in the current triangulation, clipped by
// the window where its cell is open or leaves it.
double nbiComputeThiessenArea(TinVertex* v);

// For tests: the last point Watson mode evaluated at (after the jitter),
// and the raw weights of the last evaluation, per neighbour.
struct NbRawWeight {
    TinVertex* vertex;
    double weight;
};
void nbiLastQueryPoint(double* x, double* y);
int nbiLastRawWeights(const NbRawWeight** weights);

// ---- 3D ------------------------------------------------------------------

// The set-up tetrahedralises the points (a list holding no tetrahedra yet);
// repeated points stay in the list, outside the tetrahedralisation.
bool nbSetUp3DNaturalNeighborInterpolation(VertexList* points, TetraList* tetras, int target);
double nbNaturalNeighbor3D(double x, double y, double z, VertexList* points, TetraList* tetras);
// Whether the last evaluation lost a Voronoi volume to memory (its value is
// then not to be used).
bool nbiLast3DEvaluationFailed();
void nbEnd3DNaturalNeighborInterpolation(TetraList* tetras, VertexList* points);
// The nodal function fits of one vertex; false after their message.
bool nbiGradient3D(TinVertex* v, VertexList* points);
bool nbiQuadratic(TinVertex* v, VertexList* points);
double nbiEvaluateNodalFunction3D(TinVertex* v, double x, double y, double z);
// For tests, as in 2D: the point the last evaluation used and its raw weights.
void nbiLast3DQueryPoint(double* x, double* y, double* z);
int nbiLast3DRawWeights(const NbRawWeight** weights);

// The smoothed, renormalised mean of values: each raw weight (clamped to
// [0, 1]) becomes h(w) and the weights are divided by their sum.
double nbiSmoothedMean(const double* weights, const double* values, int n);
