// The polylines of the polygon mesher: the loops that bound the region to
// mesh (outer boundaries and their holes), the breaklines the mesh must
// honour inside it and the hexagons that stand for refine points; the
// local element size at their points and the target element size anywhere
// derived from it; the point-in-loop test, the nesting check that orients
// outer boundaries and holes, and the boundaries of the 2D mesh as loops.
//
// The records and arrays are heap blocks (foundation/heap.h), so a test can
// walk the out-of-memory paths. The mesh generator's drawing and the point
// walk of the 2D mesh belong to the mesh interface, which fills myMeshHooks
// (myConnectMeshGeneration); an empty entry draws nothing and finds nothing,
// and says so once on standard error.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/datasets/material.h"
#include "data/mesh/mesh_size.h"

struct Element;
struct ElementList;
struct FeaturePoint;
struct FeaturePoly;
struct MeshNode;
struct SubTriangle;

// One point of a polyline.
struct PolyPoint {
    double x, y, z;
    double size;    // local element size here
    double weight;  // scratch of the target size; nothing reads it
};

// One polyline. A loop is closed: its last point repeats its first, so a
// loop of three distinct corners has a count of 4.
struct Polystruct {
    PolyPoint* points;  // owned, a block of utMalloc
    std::int32_t count;
    Polystruct* next;
    Polystruct* prev;
};

// The centre and element size of an accepted refine point.
struct RefinePoint {
    double x, y, z, size;
    double spare;
};

// ---- Module state ----------------------------------------------------------------------------

// New records go to the front of their list.
extern Polystruct* myLoopList;
extern std::int32_t myLoopCount;
extern Polystruct* myBreaklineList;
// Each refine polygon is a closed hexagon of 7 points; refine point i is the
// centre of the i-th accepted one.
extern Polystruct* myRefineList;
extern std::int32_t myRefineCount;
extern RefinePoint* myRefinePoints;  // a block of utMalloc, or null
// Map points that must become mesh nodes (null and 0 for none); the caller
// owns the array.
extern FeaturePoint** myFixedPoints;
extern std::int32_t myFixedPointCount;
// The smallest point size after myiComputePointSizes.
extern double mySmallestSize;
// The loop extents, set by myiComputePolygonExtents.
extern double myXmin, myYmin, myXmax, myYmax;

// ---- Records ----------------------------------------------------------------------------------

// One record with its fields unset; null when out of memory (the caller
// reports it with "myiNewPolystruct").
Polystruct* myiNewPolystruct();
// Puts a record first in a list (its links are set here).
void myiPushPolystruct(Polystruct** list, Polystruct* poly);
// Frees every record of the three lists with its points, the refine point
// array, and sets both counts to 0. The fixed point array stays.
void myiFreePolystructs();
// Every point that equals the point before it in x and y within the
// geometric tolerance leaves the polyline; a run of equal points keeps its
// first.
void myiRemoveDuplicatePoints(Polystruct* poly);

// ---- Sizes --------------------------------------------------------------------------------------

// The local size of every loop and breakline point from its neighbours;
// refine polygons keep theirs. Sets mySmallestSize.
void myiComputePointSizes();
// The target element size at (x, y): the mean of the point sizes weighted
// by the inverse square distance and by the size bias (the meshing
// setting), refine points five times over. 0 without points; the smallest
// size when no point weighs anything.
//
// Built on flat arrays of the points made at the first call after a change
// (far-off groups of points summed by series, within 1e-3 of the plain sum),
// so many calls cost little; calls may run on several threads at once, and
// their results do not depend on how many. Whatever changes a point, adds
// or removes one calls myiPointsChanged, on the main thread, while no call
// runs.
double myiGetTargetSize(double x, double y);
void myiPointsChanged();
// The same as the plain sum over every point on every call (what a call
// does when the flat arrays cannot be had).
double myiPlainTargetSize(double x, double y);
// Counts the calls of myiPointsChanged: what is built from the points is
// built again when it differs.
extern std::uint64_t myPointsGeneration;

// ---- Loops ----------------------------------------------------------------------------------------

// 0 outside, 1 inside, 2 on the boundary (within 0.001 across the loop's
// edges in x, or on a horizontal edge).
int myiPointInLoop(double x, double y, const Polystruct* loop);
// Twice the signed area, positive counter-clockwise.
double myiSignedArea2(const Polystruct* loop);
// Reverse the points when the loop turns the other way; a loop of zero
// area stays.
void myiOrientCounterclockwise(Polystruct* loop);
void myiOrientClockwise(Polystruct* loop);
// Outer boundaries counter-clockwise, holes clockwise; false after the Stop
// message when a loop lies inside two others.
bool myiCheckPolygonNesting();
// Each closed boundary of the 2D mesh becomes a loop (only while there are
// no loops), then the point sizes are computed.
void myGetPolygonFromBorder();
void myiComputePolygonExtents();

// ---- The foreground mesh and the quad-tree -----------------------------------------------------

// The first material of the material list (null without one).
Material* myiDefaultMaterial();
// Into the empty 2D mesh: two triangles of the default material over the
// loop extents, which grow by a tenth on every side (the quad-tree's
// extents). False when out of memory.
bool myiMakeForegroundGrid();
// The elements the run expects (its estimate), which bounds the count of
// the quad-tree's top cells; 0 for none known.
extern double myExpectedElements;
// Cuts the extents into a row or a column of square-ish cells (at most four
// for every element expected) and refines each; nodes go into the 2D mesh
// by Delaunay insertion. The bar under the title moves from one fraction to
// the other. False when the run must stop (memory ran out, or Escape).
bool myiFillByQuadtree(double progressFrom = 0.0, double progressTo = 0.0, const char* title = nullptr);
// kind 1: every quadrant is refined; kind 2: the quadrants the classifier
// does not put outside.
void myiRefineQuadtreeCell(int kind, double x0, double x1, double y0, double y1);
// 2 when a loop edge may cross the cell, else the first nonzero answer of
// myiPointInLoop at its centre over the outer boundaries (the loops turning
// counter-clockwise after the nesting check), else 0.
int myiClassifyCell(double x0, double x1, double y0, double y1);
// The corner of the element nearest to (x, y) in plan.
MeshNode* myiNearestCorner(const Element* e, double x, double y);
// A new node of the 2D mesh at the place, in no element; null when out of
// memory.
MeshNode* myiNewNodeAt(double x, double y, double z);
// 8 left of x0 (else 4 right of x1), plus 2 below y0 (else 1 above y1).
int myiOutcode(double x, double y, double x0, double x1, double y0, double y1);
// On the unbounded line through some polyline edge, within the mesh
// tolerance.
bool myiIsOnPolystructLine(double x, double y);
// The node at (x, y) when the nearest corner of the containing element (or
// outside the mesh the nearest node) is there; otherwise a new node of the
// list with its containing element (null outside).
MeshNode* myiFindOrCreateNode(double x, double y, double z, bool* existing, Element** containing);

// ---- Node strings and the steps after the quad-tree ---------------------------------------------

// Chains of mesh nodes, one a polyline in its point order (a loop's first
// and last node are the same); the string of the first polyline last.
using MyNodeStrings = std::vector<std::vector<MeshNode*>>;
// The run's temporary material tags: records in no list, compared by
// address only.
using MyTags = std::vector<std::unique_ptr<Material>>;

// Elements missing beside a string, counted over a run (only while the
// construction method is not 0) and told once when the mesh is finished.
struct MyStringFaults {
    int outerNull = 0, innerNull = 0, spreadOuterNull = 0, spreadInnerNull = 0;
};
extern MyStringFaults myStringFaults;

// Every point of every polyline of the list made a node of the mesh (an
// existing node at the place, else a new one put in by Delaunay insertion,
// or left apart outside the mesh). False, with no strings, when out of
// memory or stopped (Escape, polled every few hundred points).
bool myiForceVerticesIntoMesh(const Polystruct* list, MyNodeStrings* strings);
// The elements right of the strings, and all reachable from them without
// crossing a string, go; then the nodes left without elements that are on
// no string.
void myiRemoveOuterElements(const MyNodeStrings& strings);
// Inside the outer boundary of some real polygon of the current coverage
// and inside none of its holes.
bool myiPointInMapPolygons(double x, double y);
// The current coverage's polygon rings read once for a run (until the end
// call); outside a run every call reads them anew.
void myiBeginMapPolygons();
void myiEndMapPolygons();
void myiRemoveElementsOutsideMap();
void myiAssignMaterialsFromMap();
void myiResetElementMaterials();
// The elements right and left of each string segment take tags that differ
// from each other; Preserve Material Boundaries is set.
void myiMarkChainElements(const MyNodeStrings& strings, MyTags* tags);
// The i-th refine string's hexagon round refine point i filled with six
// triangles about a new centre node. False when out of memory.
bool myiFillRefinePoints(const MyNodeStrings& refineStrings);
void myiDeleteUnusedNodes();
// Nodes and elements numbered 1, 2, ... in list order.
void myiRenumberMesh();

// Each loop oriented by how many loops hold it: inside none or an even
// number, an outer boundary (counter-clockwise); else a hole (clockwise).
// An island in an empty hole is thus a region of its own.
bool myiOrientLoopsByNesting();
// Relaxation rounds (area smoothing, relaxation, Delaunay swaps) with the
// strings', the boundary's and the fixed points' nodes held, then the merge
// into quadrilaterals when asked. False when Escape stopped a swap sweep
// (the rounds and merging end there).
bool myiRelaxAndMerge(const MyNodeStrings& breaklines, const MyNodeStrings& loops, int display);
// The loops, breaklines, refine polygons and fixed points made the 2D mesh
// (which must be empty), the elements taking the map polygons' materials.
// False when the mesh could not be finished: memory ran out (stopped at the
// first record that could not be made, after the one message), the
// breakline service failed, or Escape before the relaxation; what was made
// then stays, unfinished, for the caller to free.
bool myiTesselateAdaptively();
// The checks of a run: the pools' shortages from its start, and Escape.
void myiBeginRunChecks();
bool myiMemoryRanOut();
// True when the run must stop: memory ran out since it began, or Escape
// (asked only when poll is set; once seen it stays).
bool myiRunMustStop(bool poll);
void myiNoteUserStop();
bool myiRunStoppedByUser();

// ---- Map -> 2D Mesh -------------------------------------------------------------------------------

// The real polygon of the current coverage whose outline (less its holes)
// holds the point; null outside them all.
const FeaturePoly* myiMapPolygonAt(double x, double y);
// False, after a Stop message naming the polygon and the point, when the
// outline of a real polygon of the current coverage (its outer ring with
// its holes) crosses itself.
bool myiRefuseCrossingOutlines();
// Warnings about an accepted refine point of that id and size: a size far
// below that of the elements around it (the nearest polyline point's or
// refine point's), and the arcs round its polygon whose vertices lie far
// apart for it, which give huge triangles and slivers (told only when the
// size is not far below its neighbours' already).
void myiWarnAboutRefinePoint(const FeaturePoint* point, int id, double size);
// How large a mesh the loops, breaklines and refine polygons will make:
// the target size sampled over the region (rows cut by the loops), an
// element for every 0.34 times its square; the memory the mesh and the
// quad-tree's points take.
MeMeshSize myiEstimateMesh();

// The current coverage's polygons meshed (after the inquiry when a 2D mesh
// exists, which is deleted once the mesher's inputs are made: a Stop
// before that keeps it). True when the mesher ran.
bool myConvertMapToMesh();
// The 2D mesh deleted with what hangs on its nodes.
void myiDeleteMesh();

// ---- The mesh interface's part ------------------------------------------------------------------

struct MyMeshHooks {
    // The point walk of the 2D mesh and the z of a sub-triangle's plane.
    void (*walkToPoint)(const ElementList* list, SubTriangle* subTriangle, double x, double y, int* outside) = nullptr;
    // The walk from the last hit, then the scan of every sub-triangle.
    void (*findElementContainingPoint)(const ElementList* list, SubTriangle* subTriangle, double x, double y,
                                       int* notFound) = nullptr;
    double (*evaluateZInSubTriangle)(SubTriangle subTriangle, double x, double y) = nullptr;
    // The prompt line of the status bar ("" clears it) and a clear graphics
    // window for the meshing process to be drawn on.
    void (*showPrompt)(const char* text) = nullptr;
    void (*clearGraphicsWindow)() = nullptr;
    // Deletes the 2D mesh with its data sets, conditions and selections.
    void (*deleteMesh)() = nullptr;
    // A node's marker in the node display style, or in the background
    // colour (erase).
    void (*drawNode)(MeshNode* node, bool erase) = nullptr;
    // Each record of a list as a line in palette colour 9.
    void (*drawPolystructs)(const Polystruct* list) = nullptr;
    // Pairs of triangles of one material over the whole 2D mesh merged into
    // quadrilaterals whose smallest angle reaches the mesh editing's
    // minimum interior angle.
    void (*mergeAllTriangles)() = nullptr;
    // An element drawn in the mesh display style, or erased, while the
    // triangulation inserts nodes into the graphics window's mesh.
    void (*drawElement)(Element* element) = nullptr;
    void (*eraseElement)(const Element* element) = nullptr;
};
extern MyMeshHooks myMeshHooks;

void myiDrawPolystructs(const Polystruct* list);
void myiDrawElement(Element* element);
void myiEraseElement(const Element* element);
// The hooked calls; false (nothing found) without the walk.
bool myiWalkToPoint(const ElementList* list, SubTriangle* subTriangle, double x, double y);
bool myiFindElementContainingPoint(const ElementList* list, SubTriangle* subTriangle, double x, double y);
// The consecutive nodes of each string forced to be element edges (the 2D
// mesh's breaklines, work/mesh/edit/mesh_breaklines.h); the strings take
// the nodes put in on their segments. False when a step failed.
bool myiForceStringEdges(MyNodeStrings* strings, int draw);
void myiShowPrompt(const char* text);
void myiClearGraphicsWindow();
double myiEvaluateZInSubTriangle(SubTriangle subTriangle, double x, double y);
void myiDrawNode(MeshNode* node, bool erase);
// Nothing merged without the interface.
void myiMergeAllTriangles();
