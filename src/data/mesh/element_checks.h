// Checks on elements before they join a mesh (ill-formed, incompatible,
// overlapping, non-convex, bad tetrahedra), the triangle shape measure, and
// the Find Duplicate Nodes command.
#pragma once

#include "data/mesh/mesh.h"

// Signed areas below this count as degenerate or inverted.
constexpr double elAreaThreshold = 1e-6;

void elCheckAndOrientElement(Element* element, int* illFormed);
bool elIsStarShapedAboutPoint(const Element* element, double x, double y, int count);
bool elHasBadSubTriangle(const Element* element);
void elTouchesQuadraticNeighbor(const Element* element, int* incompatible);
bool elOverlapsNeighbors(const Element* element);
bool elElementsOverlap(Element* a, Element* b);
bool meSegmentsCross(const MeshNode* a1, const MeshNode* a2, const MeshNode* b1, const MeshNode* b2);
bool elIsQuadNotConvex(const Element* element);
double elComputeTriangleShape(const Element* element);
void elCheck3DElement(const Element* element, int* illFormed);
bool elIsTetraInverted(const Element* element);
// Whether a 2D element's corners turn clockwise or enclose (almost) no
// area: below a ten-billionth of the square of its longest side.
bool elIs2DElementClockwiseOrFlat(const Element* element);
