// A new TIN filled from the 2D scatter set, the 2D grid or the 2D mesh. The
// vertices of inactive points, cells or nodes are left out, the rest
// numbered 1..m in the source's order, and the source's data sets copied
// onto them. The TIN is given, made and named by the caller.
#pragma once

#include <functional>
#include <vector>

struct ScatterSet;
struct Tin;
struct TinVertex;

// Deletes the inactive sources' vertices from the triangulated TIN, filling
// the holes they leave (the interface deletes them as the user's Delete
// would).
using TnDropVertices = std::function<void(Tin* tin, const std::vector<TinVertex*>& vertices)>;

// The points of the set (none for null), triangulated. True.
bool tnFillTinFromScatter(Tin* tin, ScatterSet* set, const TnDropVertices& drop);
// Cell centres (cells, for cell-centred grids) or nodes of the 2D grid,
// triangulated. True.
bool tnFillTinFromGrid(Tin* tin, bool cells, const TnDropVertices& drop);
// Corner nodes and elements of the 2D mesh, taken as they are; false when
// memory ran out.
bool tnFillTinFrom2DMesh(Tin* tin);
