// Inside the interpolation frames: the shared work storage, the point
// searches, the weighted means and fits, the triangle patches and the
// exact-list point index behind the global searches.
#pragma once

#include <cmath>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "foundation/matrix.h"
#include "work/interp/frame/interpolate.h"

// ---- Work storage --------------------------------------------------------

// What one evaluation after another reuses. Each worker of a threaded run
// has its own (inside its InRunContext).
struct InWorkStorage {
    DoubleMatrix2D matrix;  // least-squares system, band layout, 1..5 or 1..9
    DoubleVector rhs;
    DoubleVector solution;
    int matrixOrder = 0;  // 5 (2D) or 9 (3D) while allocated, else 0
    std::vector<ClosestVertex> closest;  // the reusable closest-vertex buffer
    int closestCount = 0;                // the count it was made for; 0 when none
    TinTriangle* currentTriangle = nullptr;  // start of the local searches' location
};

// The ring searches of the triangulation mark the points they visit in the
// points themselves, so they are one run's alone: a threaded run takes
// inRingMutex around each (they serve only where the point index cannot).
struct InRingStorage {
    TinVertex** frontier = nullptr;
    TinVertex** nextFrontier = nullptr;
    int frontierCapacity = 300;  // doubles when a frontier fills, kept for later runs
    std::int32_t stampCounter = 1;
    std::int32_t searchStamp = 0;
};
extern InRingStorage inRing;
extern std::mutex inRingMutex;

constexpr double kInFarDistance = 1e15;
constexpr std::int32_t kInStampLimit = 2000000000;

inline double iniDistance2D(const TinVertex* v, double x, double y) {
    const double dx = v->x - x;
    const double dy = v->y - y;
    return dx * dx + dy * dy;
}
inline double iniDistance3D(const TinVertex* v, double x, double y, double z) {
    const double dx = v->x - x;
    const double dy = v->y - y;
    const double dz = v->z - z;
    return dx * dx + dy * dy + dz * dz;
}

// Frees and nulls both frontier arrays.
void iniFreeFrontiers();
// Allocates both frontiers at the current capacity. False (nothing held) on failure.
bool iniAllocateFrontiers();
// Every visitStamp of the list to 0 and the counter to 1.
void iniResetStamps(VertexList* points);
// The points in the order the fits take them: the point index's order
// when it serves the list (each fit is the vertex's own, so the order
// changes no result, and neighbouring fits share what the caches hold),
// else list order. False when out of memory.
bool iniFitOrder(VertexList* points, int dimension, std::vector<TinVertex*>* order);

// ---- 2D searches --------------------------------------------------------

bool iniInitializeClosestVertices(int n);
bool iniIsInQuadrant(int quadrant, const TinVertex* v, double x, double y);
bool iniInsertClosestVertex(double x, double y, TinVertex* vertex, ClosestVertex* list, int n);
// The sorted insertion of an entry whose squared distance is known: before
// the first strictly greater distance, the last entry dropping out; nothing
// unless strictly nearer than the last.
bool iniInsertSorted(double distanceSquared, TinVertex* vertex, ClosestVertex* list, int n);
void iniFindClosestVerticesGlobal(VertexList points, double x, double y, int n, ClosestVertex* list);
int iniFindClosestVerticesLocal(TriangleList triangles, VertexList points, double x, double y, int n,
                                ClosestVertex* heap, int quadrant, std::uint8_t* failed);
bool iniInsertNextLevelNeighbors(int n, std::int32_t level, int* frontierCount, ClosestVertex* heap, int* heapFill,
                                 double x, double y, int quadrant, std::uint8_t* failed);
void iniSiftDown(int position, ClosestVertex* heap, int n);
int iniFindClosestVerticesByQuadrantGlobal(VertexList points, double x, double y, int n, ClosestVertex* list);
int iniFindClosestVerticesByQuadrantLocal(TriangleList triangles, VertexList points, double x, double y, int n,
                                          ClosestVertex* list, std::uint8_t* failed);
int iniGetWeightVertices(double x, double y, VertexList points, TriangleList triangles, ClosestVertex** list,
                         std::uint8_t* failed, std::uint8_t useSubset, int quadrantOption, int local, int n);
void iniFindClosestVerticesToVertexGlobal(VertexList points, TinVertex* vertex, int n, ClosestVertex* list);
int iniFindClosestVerticesToVertexLocal(VertexList points, TinVertex* vertex, int n, ClosestVertex* list,
                                        std::uint8_t* failed);

// ---- 2D means and fits ---------------------------------------------------

double iniShepardWeight(double radiusSquared, double distanceSquared);
double iniIdw2D(TriangleList triangles, VertexList points, double x, double y, std::uint8_t* failed);
double iniIdwQuadratic2D(TriangleList triangles, VertexList points, double x, double y, std::uint8_t* failed);
void iniBuildQuadraticNormalEquations(double x0, double y0, double f0, const ClosestVertex* list, int n,
                                      DoubleMatrix2D matrix, DoubleVector rhs);
bool iniComputeQuadraticsUsingLeastSquares(VertexList points, int local);
bool iniComputePartialsUsingQuadratics(VertexList points, int local);
// The nodal fit of one vertex from its m nearest neighbours (ascending,
// farthest last) as the two above make it: the gradient, and with
// quadratics the three second-order coefficients. Needs the 2D work
// storage (inInitializeInterpolate2D).
void iniFitNodalFunction(TinVertex* v, const ClosestVertex* list, int m, bool quadratics);

// ---- Close points in the 2D nodal-function fits --------------------------
// A fit weighs a neighbour by about 1/d^2, so a neighbour much nearer than
// the rest decides the slope alone, from two values a hair apart, and the
// nodal function runs off to values far outside the data. Two rules keep
// the fits sound: points within the set's duplicate tolerance of the
// centre are the centre (left out of the sums, their values averaged into
// the centre's), and no neighbour weighs as if it were nearer than a tenth
// of the distance to the centre's fourth-nearest other neighbour.

// The duplicate tolerance of the run's points, set at the preparation; 0
// merges nothing.
extern double inMergeTolerance2D;
constexpr double kInCloseShare = 0.1;
constexpr int kInReferenceRank = 4;

inline bool iniMergedWithCentre(double dx, double dy) {
    return std::fabs(dx) < inMergeTolerance2D && std::fabs(dy) < inMergeTolerance2D;
}

// What the rules make of a centre (x0, y0, f0) and its neighbour list
// (null entries skipped): the centre's value with the merged neighbours',
// and the distance below which no neighbour's weight grows.
struct InCloseRule {
    double centreValue;
    double floor;
};
InCloseRule iniCloseRule(double x0, double y0, double f0, const ClosestVertex* list, int n);
// The floor from the squared distances of the centre's nearest others (at
// least kInReferenceRank of them when there are, ascending, +inf past the
// last): the fourth, or the farthest there is.
double iniCloseFloor(const double* nearestSquared, int count);
// At the preparation of a run whose method fits nodal functions: the
// tolerance from the points, and the user told once a run how many points
// lie within it of another (false after an out-of-memory report).
bool iniPrepareMerging2D(const VertexList* points);
// The start of a run: nothing told yet.
void iniForgetMergeReport();

// ---- Triangle patches ----------------------------------------------------

void iniSetBlendTriangle(const TinTriangle* triangle);
double iniBlendTriangleGradient(const TinTriangle* triangle, double x, double y);
double iniBlendTriangleQuadratic(const TinTriangle* triangle, double x, double y);
// The three blend weights at (x, y) of the triangle last set up.
void iniBlendWeights(double x, double y, double w[3]);
void iniSetCloughTocherTriangle(const TinTriangle* triangle);
double iniCloughTocher(double x, double y);
int iniCloughTocherSubTriangle(double u, double v);
// Whether the triangle's patch is the one set up (its corners' data
// unchanged since); iniForgetPatch drops it.
bool iniCloughTocherTriangleIsSet(const TinTriangle* triangle);
void iniForgetPatch();

// ---- 3D ------------------------------------------------------------------

int iniOctantOf(const TinVertex* v, double x, double y, double z);
int iniFindClosestVertices3D(VertexList points, double x, double y, double z, int n, ClosestVertex* list);
int iniFindClosestVerticesByOctant(VertexList points, double x, double y, double z, int n, ClosestVertex* list);
double iniIdw3D(VertexList points, double x, double y, double z, std::uint8_t* failed);
double iniIdwGradient3D(VertexList points, double x, double y, double z, std::uint8_t* failed);
double iniIdwQuadratic3D(VertexList points, double x, double y, double z, std::uint8_t* failed);
bool iniComputeGlobal3DGradientsAtVertices(VertexList points);
bool iniCompute3DQuadraticsUsingLeastSquares(VertexList points);
void iniBuild3DQuadraticNormalEquations(double x0, double y0, double z0, double f0, const ClosestVertex* list, int n,
                                        DoubleMatrix2D matrix, DoubleVector rhs);

// The nearest hull edge facing the point, as gmFindNearestBoundaryEdge
// finds it, from a list of the hull edges kept while the triangulation is
// unchanged. False when no hull edge faces the point.
bool iniNearestHullEdge(const TriangleList* triangles, double x, double y, TinTriangle** triangle, int* edge);
void iniForgetHull();

// ---- Least-squares solution with fall-backs -------------------------------

// Solves the band system of order n (5 or 9) built in coordinates scaled by
// the neighbour radius. False when it is singular or ill-conditioned: the
// solution is then zero.
bool iniSolveNormalEquations(int n);

// ---- The exact-list point index ------------------------------------------

// A k-d tree over the points of one vertex list that answers the global
// searches with exactly the list a scan in list order would give: the
// smallest squared distances, ties by list position.
class InPointIndex {
public:
    // Builds over the list (dimension 2 or 3). False when out of memory.
    bool build(const VertexList* points, int dimension);
    void clear();
    bool serves(const VertexList* points, int dimension) const;
    // The n entries of (squared distance, list order) nearest to p that pass
    // the filter (octant 1..8, quadrant 0..3, or -1 for any), excluding the
    // vertex `exclude` and any point marked taken; written ascending into
    // out (null, 1e15 past the end of what was found). Returns the count.
    int nearest(const double* p, int n, int region, const TinVertex* exclude, ClosestVertex* out);
    // The blocks of the octant search in one pass: block o - 1 gets the
    // depth[o - 1] nearest points of octant o (ascending, ties in list
    // order; blocks are `stride` entries apart) and counts[o - 1] the number
    // found. An octant of depth 0 is not searched: its block and count stay.
    void nearestByOctant(const double* p, const int depth[8], ClosestVertex* blocks, int stride, int counts[8]);
    // Marks for the fill-up pass of the quadrant search.
    void setTaken(const TinVertex* v, bool taken);
    // Every point of the list had incident triangles when the index was
    // built, so the rings of a search can reach every one of them.
    bool allTriangulated() const { return allTriangulated_; }
    // The points in the tree's order, neighbours mostly next to each other.
    const std::vector<TinVertex*>& treeOrder() const { return vertex_; }

    // A found point: squared distance and position in the vertex list.
    struct Candidate {
        double d;
        int rank;
    };
    // What the octant search with n per octant takes, found in one ball
    // around p that grows until the rank merge's take is certain: octant
    // o + 1 gives take[o] points, the first take[o] entries of
    // octantTaken(o), in no particular order. False when the set has no
    // grid of cells; nearestByOctant serves it then.
    bool takeByOctant(const double* p, int n, int take[8]);
    Candidate* octantTaken(int o) { return ball_[o].data(); }
    TinVertex* vertexOfRank(int rank) const { return vertex_[slotOfRank_[rank]]; }

private:
    struct Node {
        double lo[3], hi[3];
        int begin, end;  // range of points
        int left, right; // child nodes, -1 for a leaf
    };
    int buildNode(int begin, int end, int depth);
    template <int D, bool Filtered>
    void search(const double* p, int region, int excludeRank);
    bool regionPossible(int node, const double* p, int region) const;
    void searchOctants(int node, const double* p);
    bool passes(int i, const double* p, int region) const;
    const VertexList* list_ = nullptr;
    const TinVertex* first_ = nullptr;
    int count_ = 0;
    int dim_ = 0;
    std::vector<double> coords_;      // per slot, dim_ values
    std::vector<int> rank_;           // per slot, position in the vertex list
    std::vector<TinVertex*> vertex_;  // per slot
    std::vector<int> slotOfRank_;
    std::vector<std::uint8_t> taken_;  // per slot
    int takenCount_ = 0;
    std::vector<int> seeds_;  // slots the last unfiltered search found
    int lastExcludeRank_ = -1;
    int lastExcludeSlot_ = -1;
    void seed(const double* p, int n);
    int slotOf(const TinVertex* v) const;
    std::vector<std::pair<const TinVertex*, int>> byAddress_;
    std::vector<Node> nodes_;
    bool allTriangulated_ = false;
    std::vector<Candidate> best_;  // sorted ascending, size k
    std::vector<Candidate> octantBest_;  // 8 lists, octant o's from octantBase_[o]
    int octantDepth_[8] = {};
    int octantBase_[8] = {};
    int octantFill_[8] = {};
    void offerToOctant(int o, double d, int rank);
    void offerRun(const double* c, const int* ranks, int count, const double* p);
    double octantWorst_[8] = {};  // the farthest kept once full, else 1e15; -1 when not searched
    int k_ = 0;
    // The octant search of a set without strong clusters reads a uniform
    // grid of cells instead of the tree: each octant gathers a ball that
    // grows until the rank merge's take is certain. Built on the first
    // octant search; the cells hold the points in cell order with each
    // cell's true bounding box.
    struct Cell {
        double lo[3], hi[3];
    };
    bool buildGrid();
    template <bool Level, typename Visit>
    void forCellsNear(const double* p, unsigned need, const double* hi2, Visit visit) const;
    void offerToBalls(const double* q, const int* ranks, int count, const double* p, const double* from,
                      const double* upto);
    void fillNearCache(const double* p, double radius);
    double findLevelPoints(const double* p);
    void offerLevelPoints(const double* p, double from, double upto);
    // Per axis, the points in cell order sorted by their coordinate there.
    struct Level {
        double v;
        int at;
    };
    std::vector<Level> levels_[3];
    std::vector<int> levelAt_;  // the points level with the target, in cell order
    // The points near the last target whose balls were of about one size,
    // for the neighbouring targets that follow.
    std::vector<double> nearCoords_;  // x y z; the first nearCount_ points
    std::vector<int> nearRanks_;
    int nearCount_ = 0;
    double nearCentre_[3] = {};
    double nearRadius_ = -1.0;  // -1 while nothing is kept
    // What the balls hold: found in any order, then per octant.
    struct Found {
        double d;
        int rank;
        int octant;
    };
    std::vector<Found> found_;
    std::size_t foundFill_ = 0;
    std::vector<Candidate> ball_[8];
    std::size_t ballFill_[8] = {};   // per octant, how many found
    double octantRadius2_[8] = {};   // per octant, the last take's farthest, to start the next ball
    double lastTarget_[3] = {};
    double gridHigh_[3] = {};        // the points' largest coordinates
    bool gridBuilt_ = false;
    bool gridFailed_ = false;
    int gridCount_[3] = {};
    double gridOrigin_[3] = {};
    double gridStep_ = 0.0;
    double gridMargin_ = 0.0;
    std::vector<int> cellStart_;        // per cell, first point; one past the last cell at the end
    std::vector<Cell> cellBox_;         // per cell
    std::vector<double> gridCoords_;    // per point in cell order, x y z
    std::vector<int> gridRank_;         // per point in cell order
};

// ---- The per-run context ---------------------------------------------------

// The patch over one triangle last set up: the blend of the corners' nodal
// functions, and the Clough-Tocher macro-element.
struct InBlendPatch {
    double x[3], y[3], f[3];
    double area;  // signed; half the doubled area A2
    double l01, l12, l20;
};
struct InCloughTocherPatch {
    // Reference map (u, v) = (ux x + uy y + uc, vx x + vy y + vc).
    double ux, uy, uc, vx, vy, vc;
    bool degenerate;
    double x[3], y[3], f[3];
    double cx, cy;
    // Ordinates of sub-triangle k = (centroid, Vi, Vj) with (i, j) =
    // (1, 2), (0, 1), (2, 0): indexed [k][a][b] with a the power of the
    // centroid's coordinate and b that of Vi's (Vj's is 3 - a - b).
    double b[3][4][4];
    const TinTriangle* triangle;  // the triangle set up, until forgotten
};

// The octant search's rank merge: distance, then rank * 8 + octant, the
// order taken.
struct InMergeEntry {
    double d;
    long long key;
    int at;  // in octantBlocks
};

struct KrigingWorker;

// A point of a scan without the index: its place in the list keeps equal
// distances in list order when sorted.
struct InScanEntry {
    double distanceSquared;
    int order;
    TinVertex* vertex;
};

// Everything an evaluation changes as it goes: the searches' scratch and
// caches, the located triangle, the patch set up. The settings it reads
// stay in inOptions2D / inOptions3D, and what a preparation computes (nodal
// functions, the triangulation) stays with the points; so a threaded run
// gives each worker a context of its own (inNewWorkerContext) and the
// evaluations share nothing they write.
struct InRunContext {
    InWorkStorage work;
    InPointIndex index;
    TinTriangle* lastTriangle = nullptr;  // the walk's start for the triangle methods
    InBlendPatch blend{};
    InCloughTocherPatch ct{};
    std::vector<ClosestVertex> weightList;  // 3D
    std::vector<ClosestVertex> octantBlocks;
    std::vector<InScanEntry> octantScan;  // every point by octant, when the index does not serve
    std::vector<InMergeEntry> mergeRuns;  // two halves of 8n entries
    KrigingWorker* kriging = nullptr;     // a worker's own kriging estimation
    bool worker = false;                  // made by inNewWorkerContext
    bool tookExtrapolationValue = false;  // by the evaluation under way
};

// The context of the calling thread: a worker's own while it is bound, else
// the one of the single-thread path.
InRunContext& inRun();
