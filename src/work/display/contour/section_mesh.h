// A cross-section layer's triangles made into a mesh for the contour string
// tracer: one node per vertex, so that strings run across triangles, and
// 3-node elements linked as an element list. The records are the mesh's
// own, by value; clear() frees the labels the tracer left on the list.
#pragma once

#include <array>
#include <deque>

#include "data/mesh/mesh.h"
#include "foundation/types.h"

struct TriList;

// Nodes and 3-node elements owned by value, linked as an element list.
struct CnSectionMesh {
    std::deque<MeshNode> nodes;
    std::deque<std::array<MeshNode*, 3>> corners;
    std::deque<Element> elements;
    ElementList list{};

    MeshNode* node(const Mpoint3& p, double value);
    // A visible 3-node element at the front of the list.
    void element(MeshNode* a, MeshNode* b, MeshNode* c);
    void clear();
};

// The list has triangles, vertices and their values.
bool cniUsableSectionLayer(const TriList* list);
bool cniSectionVertexOk(const TriList* list, int v);
// The layer's triangles into the mesh, one node per vertex; a triangle with
// a vertex out of the list's range is left out.
void cniAddSectionLayer(const TriList* list, CnSectionMesh& mesh);
