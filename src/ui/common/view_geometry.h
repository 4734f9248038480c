// Boxes after the current view transform: of display triangle lists, mesh
// nodes and elements and 3D grid nodes and cells. An empty collection gives
// the empty box: minima +1e40, maxima -1e40.
#pragma once

#include "foundation/types.h"

struct TriList;
struct NodeList;
struct Element;
struct GridCell;

BoundingBox gmGetVertexArrayViewBox(const TriList* list);
BoundingBox gmGet3DMeshViewBox(const NodeList* nodes);
BoundingBox gmGet3DGridViewBox();
BoundingBox gmGet3DGridCellViewBox(const GridCell* cell);
BoundingBox gmGetElementViewBox(const Element* element);
