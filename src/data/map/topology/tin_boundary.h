// Build TIN > TIN Boundary -> Polygon: the active TIN's outline as arcs and
// a polygon of a map coverage.
#pragma once

// Every boundary edge of the active TIN becomes an arc between nodes at its
// corners (existing nodes or points within 1e-6 in plan are reused), in a
// coverage named "<TIN> TIN Boundary": the current one when it holds no
// point, node or vertex, else a new one made current. The polygons are
// then built from the new arcs. Without a TIN an Information message says
// so and nothing changes.
void feTinBoundaryToArcs();
