// Mesh records: nodes and node lists, elements and element lists, and the
// element links through which a node knows the elements that use it; the
// two mesh records (one 2D, one 3D) that embed them.
//
// Nodes (kind -2) and elements (kind -1) are pooled records: the pool never
// initialises them, so each constructor sets every field its users rely on.
#pragma once

#include <cstdint>
#include <vector>

#include "data/datasets/dataset.h"

struct Element;
struct Material;
struct MaterialZone;
struct FemwaterWell;
struct TriList;
struct BoundaryFace;
struct BoundaryNode;
struct Seep2DNodeBC;

// Item i of an element's link array sits in the element-link chain of the
// element's node i.
struct ElementLink {
    Element* element;  // always the owning element
    ElementLink* next;
};

// Fields are grouped by width so that the record, made by the million,
// carries no padding.
struct MeshNode {
    std::int32_t id;
    float value;       // active scalar value
    float vector[3];   // active vector value
    std::int32_t mark;
    std::int32_t workIndex;
    std::int32_t relax;      // non-zero: the relaxation may move the node
    std::int16_t screenX, screenY;  // cached projection
    std::uint8_t midside;
    std::uint8_t visible;
    std::uint8_t onBoundary;
    std::uint8_t onScreen;
    double x, y, z;
    ElementLink* elementLinks;      // head of the chain of the elements using it
    Seep2DNodeBC* seep2dBC;  // owned by the SEEP2D code; null for none
    MeshNode* prev;
    MeshNode* next;
    BoundaryNode* boundaryNode;   // owned by the boundary list builder
};

struct NodeList {
    std::uint8_t elevationStale;
    std::uint8_t dataSetsCurrent;
    std::uint8_t elevationsEdited;
    DataSetList scalarDataSets;
    DataSetList vectorDataSets;
    std::int32_t count;
    std::int32_t maxId;
    MeshNode* first;  // newest first
};

// Grouped by width, as the node record is.
struct Element {
    std::int32_t id;
    std::int32_t nodeCount;  // 3, 4, 5, 6 or 8
    Material* material;
    double centroidX, centroidY, centroidZ;
    Element* prev;
    Element* next;
    std::uint8_t mark;
    std::uint8_t materialFlag;
    std::uint8_t visible;
    std::uint8_t exteriorFaces;
    std::uint8_t selected;
    std::uint8_t onScreen;
    std::uint8_t refinementMark;
    std::uint8_t contourMark;
    ElementLink* links;  // nodeCount items, owned by the element (see elNewElement)
    MeshNode** nodes;    // nodeCount node pointers, in the same small array as links
};

struct ElementList {
    std::int32_t count;
    std::int32_t maxId;
    Element* first;  // newest first
    void* contourLabels;
    std::uint8_t labelsExist;
};

// One triangle of a 2D element: a 3-node element is its own single
// sub-triangle (any index names it); an element of n = 4, 6 or 8 nodes has
// n of them, sub-triangle i running node i, node i + 1, element centre.
struct SubTriangle {
    Element* element;  // null: the end of a walk, or no neighbour
    std::int32_t index;
};

struct Mesh {
    NodeList nodes;
    ElementList elements;
    BoundaryFace* boundaryFaces;  // 3D mesh only
    BoundaryNode* boundaryNodes;  // 3D mesh only
    TriList* shellList;           // 3D mesh only
    TriList* arrowList;
    std::int32_t zoneCount;
    MaterialZone* materialZones;
    FemwaterWell* wells;  // 3D mesh only
};

extern Mesh me2DMesh;
extern Mesh me3DMesh;

// Chains the records (nodes or elements) in the order given, each one's
// prev and next set; the first, which heads the list again.
template <class T>
T* meChainInOrder(const std::vector<T*>& order) {
    T* previous = nullptr;
    for (T* record : order) {
        record->prev = previous;
        if (previous) previous->next = record;
        previous = record;
    }
    if (previous) previous->next = nullptr;
    return order.empty() ? nullptr : order.front();
}

// The sub-triangle of the last successful point search in the 2D mesh;
// never names a freed element.
extern SubTriangle meLastHitSubTriangle;


// ---- Mesh records -------------------------------------------------------------------

// Empties the record's headers without freeing anything: start-up, and the
// last step of deleting a mesh.
void meClearMesh(Mesh* mesh);
void meClear2DMesh();
void meClear3DMesh();
// Fills the hooks of the data sets and materials that the meshes serve and
// clears both meshes.
void meshConnect();

struct GridHeader;
// Returns the first nodeCount grid nodes to the pool with their array, and
// empties the grid's data sets (and the 2D grid's node elevations).
void noFreeGridNodes(GridHeader* grid, int nodeCount);
void elInitGridContourLabels(GridHeader* grid);
// The volume of the 3D grid cell with the id (from 1); 0 for no such cell.
double elGet3DGridCellVolume(int cellId);

// ---- Node lists -----------------------------------------------------------------------

NodeList* noInitNodeList(NodeList* list);
NodeList* noInitNodeListWithElevation(NodeList* list);
void noFreeNodeList(NodeList* list);
void noNewNode(NodeList* list, MeshNode** node);
void noDeleteNode(NodeList* list, MeshNode** node);
void noDeleteMidsideNodes(NodeList* list);
void noUpdateMaxNodeId(NodeList* list);
void noRenumberNodes(NodeList* list);
MeshNode* noFindNodeById(const NodeList* list, int id);
void noFindNearestNode(const NodeList* list, const double point[3], MeshNode** node);
void noGetNodeListExtents(const NodeList* list, double* xmin, double* ymin, double* zmin, double* xmax,
                          double* ymax, double* zmax);
void noAppendNodeList(NodeList* dest, NodeList* src);
void noMoveNodeToList(MeshNode* node, NodeList* from, NodeList* to);
void noLinkElementToNode(MeshNode* node, Element* element, int i);
void noLinkElementToNodes(Element* element);
void noUnlinkElementFromNode(MeshNode* node, Element* element);
void noUnlinkElementFromNodes(Element* element);
void noClearNodeElementLinks(NodeList* list);
// The largest and smallest node z (1e37 / -1e37 start values for none).
void noGetNodeZRange(const NodeList* list, double* zmax, double* zmin);

// ---- Element lists --------------------------------------------------------------------

void elInitElementList(ElementList* list);
void elFreeElementList(ElementList* list);
void elUpdateMaxElementId(ElementList* list);
void elAppendElementList(ElementList* dest, ElementList* src);
void elNewElement(ElementList* list, Element** element, Material* material, int nodeCount);
// The element's links and nodes are one small array of the pools' slab
// (data/common/pool.h), so making an element costs no heap call; they are
// freed only through elFreeElement and the delete functions, or with the
// pools.
//
// Changes the number of node slots (new ones empty). A shrink always
// succeeds, keeping the larger arrays; a failed growth reports, leaves the
// element without arrays and returns 1. A growth may move both arrays: an
// element is unlinked from its nodes before it changes size.
int elResizeElement(Element* element, int newCount);
void elFreeElement(ElementList* list, Element** element);
void elDeleteElement(NodeList* nodes, ElementList* list, Element** element);
void elDeleteElementWithOrphans(NodeList* nodes, ElementList* list, Element** element);
void elDeleteSelectedElements(ElementList* list);
void elDeleteAllElements(ElementList* list);
int elGetNodeIndex(const Element* element, const MeshNode* node);
Element* elComputeCentroid(Element* element);
void elComputeAllCentroids(ElementList* list);
