// The 2D mesh globals for the editing tests, built from small grids and
// emptied afterwards, with a recorder of the messages shown.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/datasets/material.h"
#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/element_topology.h"
#include "render/view/view.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "ui/select/selection/selection_lists.h"
#include "foundation/messages.h"

namespace edittest {

inline std::vector<std::string>& told() {
    static std::vector<std::string> messages;
    return messages;
}
inline void record(int, const char* text) { told().push_back(text ? text : ""); }

struct Mesh2D {
    GnMessagePresenter saved = gnSetMessagePresenter(record);
    Mesh2D() {
        told().clear();
        // Cells a test before left in the node selection would name nodes of
        // no mesh of this one, and go with its deletion: the lists start
        // empty (their cells only are freed, never what they point at).
        seFreeSelectionCells(&seSelected2DNodes);
        noInitNodeList(&me2DMesh.nodes);
        elInitElementList(&me2DMesh.elements);
        meLastHitSubTriangle = SubTriangle{nullptr, 0};
        // The edits draw what they change: the view must exist.
        vwAllocViewMatrices();
        vwBuildViewMatrix();
    }
    ~Mesh2D() {
        noClearNodeElementLinks(&me2DMesh.nodes);
        elFreeElementList(&me2DMesh.elements);
        noFreeNodeList(&me2DMesh.nodes);
        mlFreeMaterialzoneList(&me2DMesh.materialZones, &me2DMesh.zoneCount);
        seClearAllSelections(1);
        vwFreeViewMatrices();
        gnSetMessagePresenter(saved);
    }
    Mesh2D(const Mesh2D&) = delete;
    Mesh2D& operator=(const Mesh2D&) = delete;

    MeshNode* node(double x, double y, double z = 0.0) {
        MeshNode* n = nullptr;
        noNewNode(&me2DMesh.nodes, &n);
        n->x = x, n->y = y, n->z = z;
        return n;
    }
    // Corner nodes in counter-clockwise order; quadratic elements get
    // their midside nodes shared with their neighbours.
    Element* element(const std::vector<MeshNode*>& corners, bool quadratic = false, Material* material = nullptr) {
        const int n = static_cast<int>(corners.size());
        Element* e = nullptr;
        elNewElement(&me2DMesh.elements, &e, material, quadratic ? 2 * n : n);
        for (int i = 0; i < n; ++i) e->nodes[quadratic ? 2 * i : i] = corners[i];
        if (quadratic) {
            int failed = 0;
            elCreateMidsideNodes(&me2DMesh.nodes, e, &failed);
        }
        noLinkElementToNodes(e);
        elComputeCentroid(e);
        return e;
    }
    // nx x ny unit cells: quadrilaterals, or two triangles each.
    std::vector<std::vector<MeshNode*>> grid(int nx, int ny, bool triangles, bool quadratic = false) {
        std::vector<std::vector<MeshNode*>> at(nx + 1, std::vector<MeshNode*>(ny + 1));
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) at[i][j] = node(i, j, i + j);
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                MeshNode *a = at[i][j], *b = at[i + 1][j], *c = at[i + 1][j + 1], *d = at[i][j + 1];
                if (triangles) {
                    element({a, b, c}, quadratic);
                    element({a, c, d}, quadratic);
                } else {
                    element({a, b, c, d}, quadratic);
                }
            }
        return at;
    }
};

inline int count(int nodeCount) {
    int n = 0;
    for (const Element* e = me2DMesh.elements.first; e; e = e->next) n += e->nodeCount == nodeCount;
    return n;
}

inline int midsides() {
    int n = 0;
    for (const MeshNode* p = me2DMesh.nodes.first; p; p = p->next) n += p->midside;
    return n;
}

// Every element counter-clockwise (all sub-triangles positive), every
// midside node at its edge's midpoint, every link in place.
inline bool valid() {
    for (const Element* e = me2DMesh.elements.first; e; e = e->next) {
        const int corners = elGetCornerCount(e);
        double area = 0;
        for (int c = 0, k = 0; c < corners; ++c, k = elNextCornerIndex(e, k)) {
            const MeshNode* a = e->nodes[k];
            const MeshNode* b = e->nodes[elNextCornerIndex(e, k)];
            if (!a || !b) return false;
            area += a->x * b->y - b->x * a->y;
            if (!elIsLinearElement(e)) {
                const MeshNode* m = e->nodes[k + 1];
                if (!m || !m->midside || m->x != (a->x + b->x) / 2 || m->y != (a->y + b->y) / 2) return false;
            }
        }
        if (area <= 0) return false;
        for (int i = 0; i < e->nodeCount; ++i) {
            bool linked = false;
            for (const ElementLink* l = e->nodes[i]->elementLinks; l; l = l->next) linked = linked || l->element == e;
            if (!linked) return false;
        }
    }
    return true;
}

// Ids 1..n in list order, for nodes and elements alike, with the largest
// ids and the backward links matching.
inline void expectConsecutive(const Mesh& mesh) {
    int id = 0;
    for (const MeshNode* n = mesh.nodes.first; n; n = n->next) {
        EXPECT_EQ(n->id, ++id);
        EXPECT_EQ(n->prev ? n->prev->next : mesh.nodes.first, n);
    }
    EXPECT_EQ(id, mesh.nodes.count);
    EXPECT_EQ(mesh.nodes.maxId, id);
    id = 0;
    for (const Element* e = mesh.elements.first; e; e = e->next) {
        EXPECT_EQ(e->id, ++id);
        EXPECT_EQ(e->prev ? e->prev->next : mesh.elements.first, e);
    }
    EXPECT_EQ(id, mesh.elements.count);
    EXPECT_EQ(mesh.elements.maxId, id);
}

}  // namespace edittest
