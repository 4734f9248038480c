// Picking in the 2D mesh at a screen point or under the cursor; the location
// tests it builds on are in data/mesh/mesh_locate.h.
#pragma once

#include "data/mesh/mesh_locate.h"

SubTriangle elIsScreenPointInQuad(Element* element, double sx, double sy);
void meFindNodeNearScreenPoint(double sx, double sy, MeshNode** node, const NodeList* list, int* found);
void meFindElementUnderCursor(const ElementList* list, const NodeList* nodes, SubTriangle* subTriangle, double* x,
                              double* y, int* notFound);
