// Merging two triangles of the 2D mesh into a quadrilateral, splitting a
// quadrilateral into two triangles and swapping the diagonal two triangles
// share. Each erases the elements it replaces and draws those it makes
// through meEditHooks, which the mesh interface fills (meEditConnect);
// without it nothing is drawn.
#pragma once

struct Element;
struct MeshNode;

struct MeEditHooks {
    void (*drawElement)(Element* element) = nullptr;
    void (*eraseElement)(const Element* element) = nullptr;
    // A new node in the node display style.
    void (*drawNode)(MeshNode* node) = nullptr;
};
extern MeEditHooks meEditHooks;

// The rows above, called when filled.
void meiDrawEditedElement(Element* element);
void meiEraseEditedElement(const Element* element);
void meiDrawEditedNode(MeshNode* node);

// The smallest interior angle, in degrees, of the quadrilateral the two
// triangles would form; 0 when they share no edge.
double meiMinQuadAngle(const Element* triangle, const Element* adjacent);
// Merges two adjacent triangles of the 2D mesh into one quadrilateral
// (4 or 8 nodes); the new element is put in *merged when not null.
void meiMergeTwoTriangles(Element* triangle, Element* adjacent, int* result, Element** merged = nullptr);
// Merges over the whole 2D mesh with the minimum interior angle; with
// onlyMarked, both triangles of a pair must carry the mark.
void meiMergeAllTriangles(bool onlyMarked = false);
// Splits a quadrilateral of the 2D mesh along its shorter diagonal (the
// other where that would fold); false when it could not be split.
bool meiSplitQuadrilateral(Element* quadrilateral);
// Swaps the diagonal two triangles share; *refused when they share none or
// the new diagonal would fold them.
void meiSwapTriangleDiagonal(Element* triangle, Element* adjacent, int* refused);
