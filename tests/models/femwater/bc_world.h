// A FEMWATER model on a small hexahedral box mesh in the program's 3D mesh
// globals, with its boundary lists and the material list, taken apart
// again (conditions, wells and series with the model).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "femwater_fixture.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/models/femwater/conditions/conditions.h"
#include "data/models/femwater/femwater_records.h"

namespace fwtest {

// nx x ny x nz cubes of `size` in the 3D mesh globals, the lowest corner at
// z0, with the boundary lists built; the nodes by (k * (ny + 1) + j) *
// (nx + 1) + i. z as the files carry it: nine significant digits.
inline std::vector<MeshNode*> makeBox(int nx, int ny, int nz, double size, double z0, Material* material) {
    std::vector<MeshNode*> nodes(static_cast<std::size_t>((nx + 1) * (ny + 1) * (nz + 1)), nullptr);
    auto idx = [nx, ny](int i, int j, int k) { return static_cast<std::size_t>((k * (ny + 1) + j) * (nx + 1) + i); };
    for (int k = 0; k <= nz; ++k)
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) {
                MeshNode* n = nullptr;
                noNewNode(&me3DMesh.nodes, &n);
                n->x = i * size, n->y = j * size;
                char text[32];
                std::snprintf(text, sizeof text, "%1.8e", z0 + k * size);
                n->z = std::strtod(text, nullptr);
                nodes[idx(i, j, k)] = n;
            }
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                Element* e = nullptr;
                elNewElement(&me3DMesh.elements, &e, material, 8);
                const std::size_t slots[8] = {idx(i, j, k),         idx(i + 1, j, k),     idx(i + 1, j + 1, k),
                                              idx(i, j + 1, k),     idx(i, j, k + 1),     idx(i + 1, j, k + 1),
                                              idx(i + 1, j + 1, k + 1), idx(i, j + 1, k + 1)};
                for (int s = 0; s < 8; ++s) e->nodes[s] = nodes[slots[s]];
                noLinkElementToNodes(e);
                elComputeCentroid(e);
            }
    bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
    return nodes;
}

// The 3D mesh, its boundary lists and the well list head, emptied.
inline void freeMesh() {
    bdFreeMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
    noClearNodeElementLinks(&me3DMesh.nodes);
    elFreeElementList(&me3DMesh.elements);
    noFreeNodeList(&me3DMesh.nodes);
    me3DMesh.nodes.maxId = 0;
    me3DMesh.elements.maxId = 0;
    me3DMesh.wells = nullptr;
}

}  // namespace fwtest

class FemwaterBCWorld : public FemwaterTest {
protected:
    void SetUp() override {
        FemwaterTest::SetUp();
        mlDeleteMaterialList();
        mlMaterialList = mlInitializeMaterialList();
    }
    void TearDown() override {
        fwDeleteModel();
        fwtest::freeMesh();
        mlDeleteMaterialList();
        FemwaterTest::TearDown();
    }

    // nx x ny x nz cubes of `size`, the lowest corner at z0; node and
    // element ids from 1. z of node (i, j, k) is z0 + k * size.
    void box(int nx, int ny, int nz, double size = 10.0, double z0 = 0.0, Material* material = nullptr) {
        nodes_ = fwtest::makeBox(nx, ny, nz, size, z0, material ? material : mlMaterialList->first);
        nx_ = nx, ny_ = ny;
    }
    MeshNode* at(int i, int j, int k) const { return nodes_[idx(i, j, k)]; }
    static BoundaryNode* boundaryOf(const MeshNode* n) { return n ? n->boundaryNode : nullptr; }
    static std::vector<BoundaryNode*> boundaryNodes() {
        std::vector<BoundaryNode*> out;
        for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next) out.push_back(b);
        return out;
    }
    static std::vector<BoundaryFace*> boundaryFaces() {
        std::vector<BoundaryFace*> out;
        for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) out.push_back(f);
        return out;
    }
    static BoundaryFace* faceOf(int elementId, int faceNumber) {
        for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
            if (f->element->id == elementId && f->face + 1 == faceNumber) return f;
        return nullptr;
    }
    static FemwaterBC* constant(double v, std::int32_t type = 0) {
        FemwaterBC* bc = fwNewBC("test");
        bc->type = type;
        bc->valueKind = fwBCConstant;
        bc->value = v;
        return bc;
    }
    static FemwaterBC* transient(TimeSeries* s, std::int32_t type = 0) {
        FemwaterBC* bc = fwNewBC("test");
        bc->type = type;
        bc->valueKind = fwBCTransient;
        bc->series = s;
        return bc;
    }

private:
    std::size_t idx(int i, int j, int k) const {
        return static_cast<std::size_t>((k * (ny_ + 1) + j) * (nx_ + 1) + i);
    }
    std::vector<MeshNode*> nodes_;
    int nx_ = 0, ny_ = 0;
};
