// Keeping a 2D mesh of 3- or 6-node triangles Delaunay in plan while nodes
// are added one at a time, the whole-mesh swap passes, the triangulation of
// a set of nodes, and the meshing settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/mesh/mesh.h"

// Nodes dropped as duplicates of a corner since the count was last reset.
extern int mdDuplicateNodeCount;
// When set, a duplicate moves to this list instead of being deleted, so
// that a caller whose run may still fail can put it back.
extern NodeList* mdDuplicatesAside;

// Inserts *node, which lies in or on triangle, into the triangulation.
// A duplicate of a corner is deleted from nodeList (and counted) and
// *node becomes null. When an element or midside node cannot be made the
// mesh is left as it was and the node stays out. Elements other than 3- and
// 6-node triangles are never split.
void mdInsertNodeIntoTriangulation(NodeList* nodeList, ElementList* elementList, MeshNode** node, Element* triangle,
                                   int draw);
// Swaps the shared edge when the far apex lies in the near triangle's
// circle, then the two outer edges that came from the far triangle, and so
// on as long as swaps happen.
void mdiSwapEdgeIfNeeded(Element* nearTriangle, Element* farTriangle, int* swapped, int draw);
// Exchanges the shared diagonal of two adjacent triangles of one kind
// without any test: t1 = (x, y, a) and t2 = (y, x, q) become (q, y, a) and
// (a, x, q); the diagonal's midside node moves to the midpoint of a and q.
// False when they share no edge.
bool mdExchangeDiagonal(Element* t1, Element* t2, const NodeList* nodes);
bool mdiNeedsSwap(const Element* nearTriangle, const Element* farTriangle);
// Passes over every element until one makes no swap; Escape stops them.
void mdSwapAllEdges(ElementList* elementList, int draw, int* aborted);

// Nodes of each triangle the whole-set triangulations make: 3, or 6 with
// midside nodes (Build Mesh > Triangulate takes it from the element tool).
extern int mdRunNodeCount;
// How a whole-set triangulation ended. Every end but `made` leaves `made`
// empty and the nodes in the list.
enum class MdRunEnd {
    made,
    stopped,   // Escape
    noMemory,  // at the first allocation that failed, after its message
    broken,    // the result failed the check below (a Stop message said why)
};
// Triangulates the nodes into `made` (from the convex hull below 20 nodes,
// else from an enclosing triangle).
MdRunEnd mdTriangulateChosenNodes(NodeList* chosen, ElementList* made);
// What is wrong with the 3- and 6-node triangles of the list as a
// triangulation of the nodes, or an empty string when they are sound:
// every triangle's corners distinct and turning counter-clockwise by the
// exact test, each node's element chain holding exactly its elements, no
// edge held twice on one side, the triangles round a node winding round it
// once (at most once on the boundary), and every corner node in some
// triangle except those set aside. Linear, with a sort per node fan.
std::string mdCheckTriangulation(const NodeList* nodes, const ElementList* elements,
                                 const std::vector<const MeshNode*>& setAside);
bool mdiTriangulateWithSuperTriangle(NodeList* nodeList, ElementList* elementList, int draw);
bool mdiTriangulateHullFirst(NodeList* nodeList, ElementList* elementList, int draw);

// ---- Meshing settings ---------------------------------------------------------------------

struct MeshingSettings {
    std::int32_t polygonInputMethod = 2;
    std::int32_t polygonConstructionMethod = 2;
    std::uint8_t displayMeshingProcess = 0;
    std::uint8_t triangleTypeMethod = 0;
    double gridElementSize = 50.0;
    std::uint8_t interpolateZFromExistingMesh = 1;
    double sizeBias = 0.5;
    std::uint8_t preserveMaterialBoundaries = 1;
    std::uint8_t mergeAfterMeshing = 0;
    double minInteriorAngle = 65.0;
};
extern MeshingSettings myMeshingSettings;

void myReadMeshingDefaults(const char* iniPath);
void myWriteMeshingDefaults(const char* iniPath);
