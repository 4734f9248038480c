// Meshes made from other objects: the active TIN, the 2D and 3D grids and
// the active scatter sets become the one 2D or 3D mesh, and the 2D mesh is
// extruded into layers of 3D elements between two surfaces.
//
// The conversions fill an empty mesh (the command deleted the old one
// first). A conversion that fails takes away everything it made, so the
// mesh is left empty, never half linked.
#pragma once

#include <cstdint>
#include <vector>

struct MeshNode;
struct TinTriangle;
struct TriangleList;
struct VertexList;

// ---- Conversions ------------------------------------------------------------------

// The active TIN to 2D triangles (the TIN's clockwise corners reversed).
// Nodes keep the vertex ids when no two vertices share one, else they are
// numbered 1..n in vertex order.
bool bmBuild2DMeshFromTIN();
// A cell-centred 2D grid: a node at every cell centre, a quadrilateral
// between every four neighbouring centres.
bool bmBuild2DMeshFromCellCenters();
// Whether the 2D grid's i and j directions turn clockwise in the plane of
// the grid (their cross product points down the remaining axis).
bool bmiIsGridLeftHanded();
// A node at every 2D grid node, a quadrilateral per cell; the grid's data
// sets are copied when asked, else the mesh gets its own elevation set.
bool bmBuild2DMeshFromMeshCenteredGrid(bool copyDataSets);
// The active scatter set's points as mesh nodes without elements.
bool bmBuild2DMeshNodesFromScatter();
bool bmBuild3DMeshNodesFromScatter();
// A hexahedron per 3D grid cell on the grid's nodes.
bool bmBuild3DMeshFromGrid();

// ---- Layered 3D mesh ---------------------------------------------------------------

// One lookup per node layer (layer 0 the top surface), each indexed by 2D
// mesh node id; midside nodes have no entry.
using BmNodeLayers = std::vector<std::vector<MeshNode*>>;

// The nodes and elements of a layered run between two surfaces (vertex
// lists with their triangles) into the 3D mesh, all of the current
// material. mode 1: the surfaces are TINs and each node takes the z of the
// triangle below it; mode 0: natural neighbour interpolation of the
// vertices' values. Into a 3D mesh with elements every layer's nodes join
// the mesh's where they coincide, and a fill whose element would lie over
// an element there is refused with a Stop naming it. On failure nothing
// the run made is left and the 3D mesh is as it was before. The warnings
// and Stops have been shown.
bool bmiGenerate3DMesh(VertexList* topVertices, TriangleList* topTriangles, VertexList* bottomVertices,
                       TriangleList* bottomTriangles, int layerCount, int mode);
// The nodes of the 3D mesh a run joins, found by place (layered_mesh.cpp).
struct BmSharedNodes;
// One layer of nodes from a surface, entered in `lookup` under the 2D node
// ids; nodes that coincide with 3D mesh nodes already there are shared.
// `made` receives the nodes the call created.
bool bmiCreateNodesFromVertexlist(VertexList* vertices, TriangleList* triangles, std::vector<MeshNode*>* lookup,
                                  int mode, BmSharedNodes* shared, std::vector<MeshNode*>* made);
// The nodes of intermediate layer p of n, shared with the 3D mesh's where
// they coincide; false, after the pinch-out warning, where the top is not
// above the bottom.
bool bmiInterpolateNodeLayer(BmNodeLayers* layers, int layerCount, int layer, BmSharedNodes* shared,
                             std::vector<MeshNode*>* made);
