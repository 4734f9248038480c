// Element topology: faces of the 3D kinds (tetrahedron 4 nodes, pyramid 5,
// wedge 6, hexahedron 8) with their neighbours, the sub-triangles of 2D
// elements, 2D slot arithmetic and adjacency, the surface triangle list of
// a 3D element, and small 3D element geometry.
//
// 2D elements list their nodes counter-clockwise seen from above; quadratic
// ones (6 and 8 nodes) alternate corner and midside nodes, starting with a
// corner. Faces of 3D elements list their nodes counter-clockwise seen from
// outside.
#pragma once

#include "foundation/types.h"
#include "data/mesh/mesh.h"

struct TriList;
struct TriListTriangle;
struct GridCell;
struct GridHeader;

// A corner of a sub-triangle: position and scalar value.
struct SubTriangleCorner {
    double x, y, z, value;
};

// One face of a 3D element.
struct ElementFace {
    Element* element;
    int face;
};

// ---- 3D faces -----------------------------------------------------------------------------

int elGetNumberOfFaces(const Element* element);
int elGetFaceNodeCount(const Element* element, int face);
MeshNode* elGetFaceNode(const Element* element, int face, int k);
void elGetFaceNodes(const Element* element, int face, MeshNode** a, MeshNode** b, MeshNode** c, MeshNode** d);
Element* elGetFaceNeighbor(const Element* element, int face);
// The element across every face at once (null where none), as
// elGetFaceNeighbor gives it face by face, walking each node's element
// chain once for all the faces that start there. Returns the face count
// (0 for a 2D element, and nothing written).
int elGetFaceNeighbors(const Element* element, Element* neighbors[6]);

// Face neighbours that the code making a mesh knows from how it made it
// (the grid's cell next door, the tetrahedralisation's own neighbours),
// lent to the face searches above while the lists that follow are built,
// so that they need not find each one again in the nodes' element chains.
class ElKnownFaceNeighbors {
public:
    virtual ~ElKnownFaceNeighbors() = default;
    // The element its maker put across each of the element's `faces`
    // faces, null where it put none; false for an element it did not make.
    virtual bool across(const Element* element, int faces, Element* neighbors[6]) const = 0;
    // True when every element it names is known to lie across its face,
    // so that the face check below can be spared.
    virtual bool vouched() const { return false; }
};
// While lent, the searches answer an element its maker knows from it: an
// element named across a face is taken once the face check holds (else the
// chain is searched as always), or at once when the maker vouches for it;
// null is taken as no neighbour, so the
// maker names every neighbour there is. The lender keeps what it lends as
// it is until it takes it back (null), before any element changes or goes.
void elLendKnownFaceNeighbors(const ElKnownFaceNeighbors* known);
// Lends them for as long as it lives.
class ElLentFaceNeighbors {
public:
    explicit ElLentFaceNeighbors(const ElKnownFaceNeighbors* known) { elLendKnownFaceNeighbors(known); }
    ~ElLentFaceNeighbors() { elLendKnownFaceNeighbors(nullptr); }
    ElLentFaceNeighbors(const ElLentFaceNeighbors&) = delete;
    ElLentFaceNeighbors& operator=(const ElLentFaceNeighbors&) = delete;
};
bool elGetCornerEdgeNeighbors(const Element* element, const MeshNode* node, MeshNode** first, MeshNode** second,
                              MeshNode** third, MeshNode** fourth, int* count);
bool noAre3DNodesAdjacent(const MeshNode* a, const MeshNode* b);

// ---- Sub-triangles of 2D elements --------------------------------------------------------

inline int elNextTriangleIndex(int i) { return (i + 1) % 3; }
inline int elPreviousTriangleIndex(int i) { return (i + 2) % 3; }
SubTriangle elFirstSubTriangle(const ElementList* list);
SubTriangle elNextSubTriangle(Element* element, int index);
inline bool elIsEndOfSubTriangles(const Element* element, int) { return element == nullptr; }
bool elSameSubTriangle(const Element* a, int indexA, const Element* b, int indexB);
MeshNode* elGetSubTriangleNode(const Element* element, int index, int corner, int* isCentre);
int elGetSubTriangleCornerIndex(const Element* element, int index, const MeshNode* node, int* notFound);
SubTriangleCorner elGetSubTriangleCorner(const Element* element, int index, int corner);
void elGetSubTriangleCorners(const Element* element, int index, SubTriangleCorner corners[3]);
void elGetSubTriangleCoords(const Element* element, int index, Mpoint3 points[3]);
double elComputeSubTriangleArea(const Element* element, int index);
double elComputeCornerTriangleArea(const SubTriangleCorner& a, const SubTriangleCorner& b,
                                   const SubTriangleCorner& c);
SubTriangle elGetSubTriangleNeighbor(const Element* element, int index, int edge);
SubTriangle elGetEdgeNeighborSubTriangle(const Element* element, int i, int j);
void elGetSubTriangleNeighborAfterCorner(const Element* element, int index, int corner, SubTriangle* neighbor,
                                         int* cornerIndex);
void elGetSubTriangleNeighborBeforeCorner(const Element* element, int index, int corner, SubTriangle* neighbor,
                                          int* cornerIndex);
void elComputeCircumcircle(const Element* element, double* cx, double* cy, double* radiusSquared, int* degenerate);
void meFindElementWithNodeEdge(const MeshNode* q, const MeshNode* p, Element** element, int* qIndex, int* pIndex);

// ---- 2D slots, adjacency and boundary ----------------------------------------------------

int elNextNodeIndex(const Element* element, int i);
int elPreviousNodeIndex(const Element* element, int i);
bool elIsLinearElement(const Element* element);
bool elIsTriangle(const Element* element);
int elGetCornerCount(const Element* element);
int elNextCornerIndex(const Element* element, int i);
int elPreviousCornerIndex(const Element* element, int i);
Element* elFindElementById(const ElementList* list, int id);
Element* meFindElementWithEdge(const MeshNode* node, const MeshNode* p);
void meFindMidsideNodeOnEdge(const MeshNode* a, const MeshNode* b, MeshNode** midside, int* linear);
double elComputeElementArea(Element* element);
void noNotifyNodeMoved(MeshNode* node);
Element* elGetEdgeNeighbor(const Element* element, int i);
int elGetNeighborEdgeIndex(const Element* element, const Element* other);
Element* elGetNeighborBeforeNode(const Element* element, const MeshNode* node);
Element* elGetNeighborAfterNode(const Element* element, const MeshNode* node);
bool meAreNodesAdjacent(const MeshNode* n, const MeshNode* p);
bool meAreCornersAdjacent(const MeshNode* n, const MeshNode* p);
bool meIsBoundaryNode(const MeshNode* node);
MeshNode* meGetNextBoundaryNode(const MeshNode* node);
void meStepToPreviousBoundaryEdge(SubTriangle* subTriangle, int* edge);

// ---- Triangle lists and 3D element geometry ----------------------------------------------

TriList* elCreateElementMtriList(const Element* element);
void elSetTriListTriangle(TriListTriangle* triangle, int i, int j, int k, int kind);
void elSplitQuadFace(TriListTriangle* first, Mpoint3* vertices, int a, int b, int c, int d, int centre);
void elCopyNodeCoordinates(Mpoint3* vertices, MeshNode* const* nodes, int count);
// The hexahedron list of a 3D grid cell (no bounding box).
TriList* elCreateCellMtriList(const GridCell* cell);
bool elIsFaceFrontFacing(const Element* element, int face);
int elGetTopFace(const Element* element);
int elGetBottomFace(const Element* element);
int elGetOppositeFace(const Element* element, int face);
double elComputeElementVolume(const Element* element);
int elGetFaceTowardElement(const Element* a, const Element* b);
bool elGetFacesCommonEdge(const Element* element, int f, int g, MeshNode* edge[2]);
int elGetContinuingFace(const Element* a, const Element* b, int g);
int elGetFacesAtNode(const Element* element, const MeshNode* node);
int elGetNodePositionInFace(ElementFace face, const MeshNode* node);
