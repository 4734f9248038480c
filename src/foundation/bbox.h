// Axis-aligned bounding boxes: overlap and containment tests that allow the
// global tolerance, union, growth by points, and the boxes of display
// triangle lists, mesh nodes and elements and 3D grid nodes and cells, in
// world coordinates or after the current view transform.
#pragma once

#include <cstdint>

#include "foundation/types.h"

struct TriList;

// A and B overlap on all three axes, or are apart by less than gmTolerance.
bool gmBoxesOverlap(BoundingBox a, BoundingBox b);
BoundingBox gmMergeBoxes(BoundingBox a, BoundingBox b);
// With the flag set the box becomes the point and the flag is cleared;
// otherwise the box grows to hold the point.
void gmExtendBox(std::uint8_t* firstPoint, double x, double y, double z, BoundingBox* box);
// Inside, or less than gmTolerance outside, on every axis concerned (the
// plan test reads xmin, xmax, ymin, ymax only).
bool gmPointInBox2D(double x, double y, BoundingBox box);
bool gmPointInBox3D(double x, double y, double z, BoundingBox box);

// Boxes of collections. An empty collection gives the empty box: minima
// +1e40, maxima -1e40.
BoundingBox gmGetVertexArrayBox(const TriList* list);
