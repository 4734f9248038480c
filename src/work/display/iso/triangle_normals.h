// Face normals of a display triangle list, shared by iso-surfaces, arrows,
// cross sections and the shading mode.
#pragma once

struct TriList;

// Gives every triangle a unit face normal, appended (distinct ones once) to
// the list's normal array after the normals already there, and turns over
// a triangle whose three corner normals all point away from its face.
// False for no list, no triangles, or when memory runs out (after the
// report; the face normal indices are then -1).
bool isComputeTriangleNormals(TriList* list);
