// The volume a closed triangle list encloses.
#pragma once

struct TriList;

// The signed volume: for every triangle, its plan-view area taken with the
// turn of its corners (positive counter-clockwise seen from above) times
// the mean z of its corners, summed. A closed surface whose triangles run
// counter-clockwise seen from outside gives the positive volume, turned
// the other way the negative one. 0 for a null list.
double soComputeVolume(const TriList* list);
