// The Tesselate command of the 3D mesh: its nodes tetrahedralised, the
// tetrahedra made its elements.
#pragma once

struct Material;
struct TetraList;
struct VertexList;

// Tetrahedralises every node of the 3D mesh but its midside nodes and puts
// the tetrahedra in place of its elements (which the command has deleted),
// numbered from 1 in tetra-list order, of the current material. Fewer than
// four nodes, or nodes all in one plane, end with the co-planar Warning and
// no elements. False only when a vertex could not be made.
bool ttTesselateMeshNodes();
// 4-node elements of the material for the tetrahedra, whose vertex ids
// name 3D mesh nodes, numbered after the mesh's largest element id in list
// order, linked and with their centroids; the mesh's largest ids and its
// boundary lists are brought up to date even when there is no tetrahedron.
// False after an out-of-memory report, with none of the new elements left.
bool ttAddTetralistToMesh(TetraList* tetras, VertexList* vertices, Material* material, int maxNodeId);
