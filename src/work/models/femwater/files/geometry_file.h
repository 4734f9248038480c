// The FEMWATER geometry file ("3DFEMGEO", default femwater.3dm): the 3D
// mesh's elements and nodes under three titles of its own. The 3D mesh
// reader reads it back (daRead3DMeshData).
#pragma once

#include <cstdio>

#include "data/models/femwater/femwater_model.h"

struct Element;

// Writes the 3D mesh to path, nodes and elements in ascending id order,
// replacing the file only when the whole file was written. False after a
// Stop when nothing was written: the file cannot be created, the disk
// fails, or an element has a node count the file cannot carry.
bool fwWriteFemwaterGeometry(const char* path);
// Writes the three title cards; false when a write failed.
bool fwWriteGeometryTitles(std::FILE* file);

// The first element of the 3D mesh whose node count is none of 4, 5, 6 and
// 8 (or that lacks its nodes); null when every element can be written.
const Element* fwiFindUnwritableElement();
