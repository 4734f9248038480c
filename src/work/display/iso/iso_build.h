// The working state of one iso-surface build and the steps that the mesh,
// grid, cap and plane-cut builders share. Everything here lives only while
// a build runs and is freed when it ends, whether it succeeded or not.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/large_pages.h"
#include "foundation/types.h"
#include "platform/types.h"

struct Element;
struct ElementList;
struct HashTable;
struct Material;
struct MeshNode;
struct NodeList;
struct TriList;

// One distinct edge of the hashed elements. Records sit in one pool handed
// out in order and are chained by pool index.
struct IsoEdge {
    std::int32_t next;          // the next record of its bucket; -1 at the end
    std::int32_t nodeA, nodeB;  // node ids, in the order of first insertion
    std::int32_t vertex;        // crossing point in the list's vertex array; -1 none
    std::int32_t normal;        // its normal in the list's normal array; -1 none
    std::int32_t owner;         // the element that inserted the edge first
    BYTE crossed;
};

// One directed edge of a boundary face, for the caps.
struct IsoFaceEdge {
    std::int32_t next;
    std::int32_t nodeA, nodeB;    // node ids in the face's order
    std::int32_t first, second;   // vertex indices of the ends of the part inside the band
    std::int32_t owner;           // element or cell id of the face
    std::int32_t normalA, normalB;  // grid: shell normal indices of the two ends
    BYTE crossing;
};

// A boundary face: up to four face edges (pool indices; the fourth -1 for
// a triangle).
struct IsoFace {
    std::int32_t edges[4];
};

enum IsoObject : int { iobMesh = 0, iobGrid = 1 };

// Arrays of millions of entries are filled once per build: they come in
// large pages.
struct IsoWork {
    int object = iobMesh;
    // One value per node id (index id - 1); the crossing pass may nudge them.
    UtLargeVector<double> values;
    double smallest = 0.0, largest = 0.0;
    // The region the point merging measures its tolerance against.
    double origin[3] = {0.0, 0.0, 0.0};
    double extent[3] = {0.0, 0.0, 0.0};
    // The mesh's nodes by id - 1.
    UtLargeVector<MeshNode*> meshNodes;
    // One gradient per node id - 1, or one for all (plane cuts).
    UtLargeVector<Mpoint3> gradients;
    bool uniform = false;
    Mpoint3 gradient{0.0, 0.0, 0.0};
    bool gradientReported = false;

    // The element edge table: per element id, where its edges start in
    // elementEdges and how many it has (0: left out).
    UtLargeVector<std::int32_t> elementStart;
    UtLargeVector<std::uint8_t> elementEdgeCount;
    UtLargeVector<std::int32_t> elementEdges;
    // The edge table: P buckets of pool records.
    int prime = 0;
    UtLargeVector<std::int32_t> buckets;
    IsoEdge* edges = nullptr;
    std::int32_t edgeCount = 0;
    std::int32_t edgeCapacity = 0;
    int elementSpread = 1;  // buckets per node id

    // Grid: the cells taken (by id - 1), the nodes of those cells, and the
    // crossings of the current value keyed by lower node id and direction.
    int ni = 0, nj = 0, nk = 0;
    // Where the grid's nodes lie: for i, j and k the frame axis each runs
    // along (-1 none) and whether backwards, and the frame's turn and origin.
    int gridAxis[3] = {-1, -1, -1};
    bool gridBackwards[3] = {false, false, false};
    double gridTurn[2][2] = {{1.0, 0.0}, {0.0, 1.0}};
    double gridOrigin[3] = {0.0, 0.0, 0.0};
    UtLargeVector<std::uint8_t> nodeActive;
    bool allNodesActive = true;
    UtLargeVector<std::uint8_t> cellTaken;
    UtLargeVector<std::uint8_t> nodeTaken;
    UtLargeVector<std::int32_t> crossingOfEdge;
    UtLargeVector<std::int32_t> touchedEdges;

    // Caps: the collected faces, their edge records and table.
    UtLargeVector<IsoFace> faces;
    int facePrime = 0;
    UtLargeVector<std::int32_t> faceBuckets;
    UtLargeVector<IsoFaceEdge> faceEdges;
    std::int32_t faceEdgeCapacity = 0;
    // The vertex of each node that a band's cap has reached (-1 none): the
    // ends of the edges wholly inside a band are nodes, each met by every
    // edge around it.
    UtLargeVector<std::int32_t> capNodeVertex;
    UtLargeVector<std::int32_t> capNodesReached;

    // The list being built: the room of its arrays.
    int triangleCapacity = 0;
    int vertexCapacity = 0;
};

extern IsoWork isWork;

// Frees every working structure.
void isiFreeWork();
// The smallest prime not below n; n itself when below 2.
int isiNextPrime(int n);
// The position of a node id of the object being built.
Mpoint3 isiNodePosition(int id);
// The gradient at a node id (zero where none was estimated).
Mpoint3 isiNodeGradient(int id);

// ---- Mesh (mesh_surfaces.cpp) -------------------------------------------------------------

// Values from the nodes' current scalars, their range, the region and the
// node index; false when out of memory (reported) or without nodes.
bool isiPrepareMeshBuild(const char* routine);
bool isiHashElementEdges(const ElementList* list, const Material* material);
bool isiInitEdgeAvailStack(int edges);
bool isiInitEdgeHashTable(int largestElementId);
int isiFindOrAddEdge(int nodeA, int nodeB, int owner);
int isiTakeEdgeRecord();
// 1 on failure (out of memory).
int isiEstimateGradientsAtNodes(const NodeList* nodes, const double* values);
// 1 when the node's neighbours give no estimate (the caller decides).
int isiEstimateGradientsAtNode(MeshNode* node, int stamp, const double* values);
TriList* isiIsoSurface(const ElementList* list, double value, double* values);
int isiComputeEdgeCrossings(TriList* list, double value, double* values);
TriList* isiMeshIsoSurfaces(double value);

// ---- Shared steps (iso_polygons.cpp) -----------------------------------------------------

TriList* isiInitIsoSurfaceTrilist();
// The point and normal tables of a crossing pass, with the list's vertex,
// owner-id, scalar and normal arrays given their room.
bool isiOpenCrossingTables(TriList* list, HashTable** points, HashTable** normals, const char* routine);
// Adds the crossing of one edge (nodes a and b) of an iso value: the point
// and the interpolated normal, merged with those already added. 1 on failure.
int isiEdgeCross(TriList* list, int a, int b, int owner, double value, const double* values, HashTable* points,
                 HashTable* normals, std::int32_t* vertex, std::int32_t* normal, const char* routine);
// The same with the two nodes' positions given.
int isiEdgeCrossAt(TriList* list, int a, int b, const Mpoint3& pa, const Mpoint3& pb, int owner, double value,
                   const double* values, HashTable* points, HashTable* normals, std::int32_t* vertex,
                   std::int32_t* normal, const char* routine);
// The nudge of a node value lying within epsilon of the iso value.
void isiNudgeValue(double* v, double value, double epsilon);
// Traces and triangulates the crossing polygons of one element or cell from
// its edges' vertex and normal indices (edge count 6, 8, 9 or 12); false
// when out of memory.
bool isiContourElement(TriList* list, const std::int32_t* vertex, const std::int32_t* normal, int edgeCount);
int isiFindFirstUnusedEdge(const std::int32_t* vertex, int edgeCount);
int isiWalkToNextEdge(int edge, int* face, const std::int32_t* vertex, const std::int32_t* original,
                      const std::int32_t* normal, const TriList* list, int edgeCount);
// Shrinks the arrays, computes bounds, face normals and neighbours; false
// (the list freed) when it holds no vertex or no triangle.
bool isiFinishIsoSurfaceTrilist(TriList** list);
// One int per vertex, all -1; false after the report with routine's name.
bool isiGiveColorCache(TriList* list, const char* routine);
// Appends a triangle, growing the array as the kind of polygon asks.
bool isiAddTriangle(TriList* list, int a, int b, int c, int na, int nb, int nc, int kind);
bool isiMakeTriangleRoom(TriList* list, int needed, int extra);

// ---- Grid (grid_surfaces.cpp) -------------------------------------------------------------

bool isiPrepareGridBuild(const char* routine);
bool isiHashGridCellEdges(const Material* material);
bool isiEstimateGradientsAtIsosurfaceCellNodes(const double* values);
Mpoint3 isiEstimateGradientsAtCellNode(const double* values, int id);
double isiThreePointDerivative(double xa, double xb, double xc, double fa, double fb, double fc);
TriList* isiIsoSurfaceFromGrid(double value, double* values);
// The union of the boxes of the grid's shell lists (the grid's own box when
// it has none).
void isiGridRegion(double origin[3], double extent[3]);

// ---- Caps (caps.cpp) ----------------------------------------------------------------------

bool isiHashElementFaceEdges();
bool isiInitFaceAvailStack(int faces);
bool isiInitFaceHashTable(int faces);
int isiFindOrAddFaceEdge(int nodeA, int nodeB, int owner);
int isiTakeFaceEdgeRecord();
TriList* isiIsoCap(double lower, double upper, const double* values);
bool isiComputeFaceEdgeCrossings(TriList* list, double lower, double upper, const double* values);
bool isiFaceEdgeCross(TriList* list, IsoFaceEdge& edge, double lower, double upper, const double* values,
                      HashTable* points);
bool isiContourFace(TriList* list, const IsoFace& face, bool grid);
bool isiHashCellFaceEdges();
int isiFindOrAddCellFaceEdge(int nodeA, int nodeB, int cellId, int normalA, int normalB);
TriList* isiGridIsoCap(double lower, double upper, const double* values);
// The cap step of a build driver, after the surfaces.
void isiBuildCaps();
// Builds the caps of the bands (cap 0 from -1e37) into lists[band]; the
// face structures must be hashed.
TriList* isiCapOfBand(double lower, double upper);
void isiFreeFaces();
