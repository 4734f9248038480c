// Boxes after the current view transform: of display triangle lists, mesh
// nodes and elements and 3D grid nodes and cells. An empty collection gives
// the empty box: minima +1e40, maxima -1e40.
#pragma once

#include <cstdint>

#include "foundation/types.h"

struct TriList;
struct NodeList;
struct Element;
struct GridCell;
struct TinVertex;

BoundingBox gmGetVertexArrayViewBox(const TriList* list);
BoundingBox gmGet3DMeshViewBox(const NodeList* nodes);
BoundingBox gmGet3DGridViewBox();
BoundingBox gmGet3DGridCellViewBox(const GridCell* cell);
BoundingBox gmGetElementViewBox(const Element* element);

// Segments V1V2 and V3V4, in view coordinates when project is set: crossed
// 1 with the crossing point and the height on each segment, else 0.
void gmIntersectVertexSegments(const TinVertex* v1, const TinVertex* v2, const TinVertex* v3, const TinVertex* v4,
                               double* x, double* y, double* z1, double* z2, int project, std::uint8_t* crossed);
