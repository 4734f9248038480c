// The element edge list of the 3D mesh (each node pair once, for the
// wireframe) and the boundary faces and nodes of the 3D mesh surface.
#pragma once

#include <cstdint>

#include "data/mesh/mesh.h"

struct FemwaterBC;

struct MeshEdge {
    MeshEdge* next;   // free stack while building; then the list in array order
    MeshEdge* chain;  // next edge of the same hash bucket while building
    MeshNode* a;
    MeshNode* b;
    Material* material;  // of the first element, in list order, with the edge
};

// The edge store: mdEdgeCount records from mdEdgeStore, in array order.
extern MeshEdge* mdEdgeStore;
extern std::int32_t mdEdgeCount;
extern std::int32_t mdEdgeCapacity;
// Set by every change of the 3D mesh's elements, materials or visibility;
// cleared by the wireframe after it rebuilt the list.
extern std::uint8_t mdEdgeListStale;

bool mdiHashElementEdges(const ElementList* list);
bool mdiInitEdgeAvailStack(const ElementList* list);
bool mdiInitEdgeHashTable(const ElementList* list);
void mdiAddEdge(MeshNode* a, MeshNode* b, Material* material);
void mdiFreeEdgeList();
// The smallest prime not below n (n itself below 2).
int mdiNextPrime(int n);

// One link per face node: it chains the face into that node's face list.
struct BoundaryFaceLink {
    BoundaryFaceLink* next;
    BoundaryFace* face;
};

struct BoundaryFace {
    Element* element;
    std::int32_t face;
    std::uint8_t selected;
    std::uint8_t visited;  // scratch of the contiguous search
    std::uint8_t made;
    std::uint8_t shown;  // the element's visible flag when the list was built
    BoundaryFaceLink links[4];
    BoundaryFace* next;
    FemwaterBC* flowCondition;       // owned; none when absent
    FemwaterBC* transportCondition;  // owned; none when absent
};

struct BoundaryNode {
    std::uint8_t selected;
    std::uint8_t shellMark;
    std::uint8_t made;
    std::uint8_t shown;  // an element around the node was visible when the list was built
    BoundaryNode* next;
    BoundaryFaceLink* faces;
    MeshNode* node;
    FemwaterBC* headCondition;               // owned; none when absent
    FemwaterBC* headConcentrationCondition;  // owned; none when absent
    FemwaterBC* canal;  // the canal slot (types 4 and 5), owned; none when absent
};

// Rebuilds the boundary lists of the 3D mesh; the records' FEMWATER
// conditions follow their mesh node or (element, face), and those that find
// no record are freed and told in one Warning. removedBefore: conditions
// the caller already took off for records about to go, told in the same
// Warning. Out of memory: reported, and the mesh has no boundary
// lists (its conditions counted as removed).
void bdBuildMeshboundaryList(BoundaryNode** nodes, BoundaryFace** faces, int keepLinks);
void bdBuildMeshboundaryList(BoundaryNode** nodes, BoundaryFace** faces, int keepLinks, int removedBefore);
// The display lists of the zones (bdBuildAllMeshboundaryTrilists) and then
// the boundary lists (bdBuildMeshboundaryList), after the 3D mesh's elements
// changed: the same result, each element's neighbours found once for both.
void bdBuildMeshboundaryTrilistsAndList(BoundaryNode** nodes, BoundaryFace** faces, int keepLinks);
void bdFreeMeshboundaryList(BoundaryNode** nodes, BoundaryFace** faces, int keepLinks);
void bdUpdateMeshboundaryVisibility(BoundaryNode* nodes, BoundaryFace* faces);
BoundaryFace* bdGetNeighborFace(const BoundaryFace* face, int j);
BoundaryFace* bdGetNeighborFaceBefore(const BoundaryFace* face, const MeshNode* node);
BoundaryFace* bdGetNeighborFaceAfter(const BoundaryFace* face, const MeshNode* node);
double bdGetFaceAngle(const BoundaryFace* a, const BoundaryFace* b);
bool bdFaceIsUpward(const BoundaryFace* face);
bool bdElementFaceIsUpward(const Element* element, int face);
// True when the face's view-space normal has z at least -1e-6: the face is
// turned toward the viewer or seen edge-on.
bool elFaceFacesViewer(const Element* element, int face);
bool bdNodeHasUpwardFace(const BoundaryNode* node);
bool bdNodeIsOnUpwardFace(const MeshNode* node);
