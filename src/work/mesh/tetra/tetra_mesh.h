// The Tesselate command of the 3D mesh: its nodes tetrahedralised, the
// tetrahedra made its elements.
#pragma once

struct Material;
struct TetraList;
struct VertexList;

// Tetrahedralises every node of the 3D mesh but its midside nodes and puts
// the tetrahedra in place of its elements, numbered from 1 in tetra-list
// order, of the current material. The elements there were go only once
// every new one is made. False, with the elements as they were, when the
// nodes cannot be tetrahedralised (fewer than four, or all in one plane:
// the co-planar Warning) or memory runs out.
bool ttTesselateMeshNodes();
// 4-node elements of the material for the tetrahedra, whose vertex ids
// name 3D mesh nodes, numbered after the mesh's largest element id in list
// order, linked and with their centroids; the mesh's largest ids and its
// boundary lists are brought up to date even when there is no tetrahedron.
// False after an out-of-memory report, with none of the new elements left
// and the mesh as it was.
bool ttAddTetralistToMesh(TetraList* tetras, VertexList* vertices, Material* material, int maxNodeId);
