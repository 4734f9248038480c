// Element patches: a structured block of new 2D mesh elements filling the
// region bounded by selected boundary nodes. The boundary is put in
// counter-clockwise order from a corner, cut into the sides of a four-sided
// or three-sided patch, new interior nodes are placed by transfinite
// interpolation of the sides, and the elements are made row by row, each
// checked against the mesh; a failed check takes the whole patch back.
//
// The state below is valid during one command. Side arrays and sorted node
// arrays are 1-based: entry 0 is unused.
#pragma once

#include <cstdint>
#include <vector>

struct MeshNode;
struct Element;

// 20: linear triangles; 22: 4-node quadrilaterals.
constexpr std::int32_t mpTriangles = 20;
constexpr std::int32_t mpQuadrilaterals = 22;

extern std::int32_t mpElementKind;
extern std::int32_t mpNodeCount;
extern std::int32_t mpSideCount;  // nodes along a row, corners included
extern std::int32_t mpRowCount;   // rows of a rectangular patch
extern std::vector<MeshNode*> mpSideA, mpSideB, mpSideC, mpSideD;
extern double mpCornerA1[3], mpCornerAc[3], mpCornerB1[3], mpCornerBc[3];
extern std::int32_t mpOldMaxNodeId;
extern std::int32_t mpOldMaxElementId;

// What the patch builder draws and asks of the interface.
struct MpPatchHooks {
    // The element's outline and nodes, as soon as it is made.
    void (*drawElement)(Element* element) = nullptr;
};
extern MpPatchHooks mpPatchHooks;

// Orders nodes[1..count] counter-clockwise about their centroid (angles in
// single precision, a selection sort) and rotates them so that the node at
// position `corner` comes first. False after the out-of-memory report.
bool mpSortNodes(std::vector<MeshNode*>& nodes, int count, int corner);
// True when the node is among nodes[1..count]; *index is its position.
bool mpiFindPatchNode(const std::vector<MeshNode*>& nodes, int count, const MeshNode* node, int* index);

// The sides of a rectangular patch from the sorted nodes with the second
// corner at position c: sets mpSideCount, mpRowCount and the corner
// coordinates. False (nothing set but the counts) when p = (N - 2c + 4) / 2
// leaves no row between A and B.
bool mpiSetRectangularSides(const std::vector<MeshNode*>& sorted, int count, int c);
// The sides of a triangular patch: c = N / 3 + 1 nodes a side.
void mpiSetTriangularSides(const std::vector<MeshNode*>& sorted, int count);
void mpiFreeSides();

// x, y, z of the side's node nearest to parameter t in 0..1.
void mpiSideNodeAt(const std::vector<MeshNode*>& side, double t, double point[3]);
// Row i of the patch (1-based entries); interior entries are new nodes of
// the 2D mesh. False, with the row's new nodes given back, when a node
// cannot be made.
bool mpiBuildRectPatchRow(std::vector<MeshNode*>& row, int i);
bool mpiBuildTriPatchRow(std::vector<MeshNode*>& row, int i);

enum class MpBuild { built, refused, outOfMemory };
// The rows and elements of the patch. Refused: a check failed, its message
// was shown and the patch removed. Out of memory: reported and removed.
MpBuild mpiBuildRectPatchElements();
MpBuild mpiBuildTriPatchElements();

// A whole patch after the corner picks (nodes[1..mpNodeCount] the boundary
// nodes, `first` the position of the first corner): the sort, the sides,
// the ids recorded, the rows built with the mesh's data sets set aside (they
// come back when no new node stays), the sides freed. The rectangular patch
// takes the second corner's node; sides leave no row: the Stop message
// "error: cannot process nodes as selected" and refused.
MpBuild mpiMakeRectangularPatch(std::vector<MeshNode*>& nodes, int first, const MeshNode* second);
MpBuild mpiMakeTriangularPatch(std::vector<MeshNode*>& nodes, int first);

// Deletes the elements and nodes numbered above mpOldMaxElementId and
// mpOldMaxNodeId, and gives the lists their former largest ids back.
void mpiRemovePatch();
