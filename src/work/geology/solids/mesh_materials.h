// The 3D mesh's elements take the materials of the solids around them.
#pragma once

struct Solid;

// Every element whose centroid lies inside a solid takes that solid's
// material; the newest solid containing it wins, hidden solids count.
void sgAssignMaterialsToMesh();
// True when the point lies beyond the solid's box by at least the plan
// tolerance on some side.
bool sgiPointOutsideSolidBox(const double point[3], const Solid* solid);
