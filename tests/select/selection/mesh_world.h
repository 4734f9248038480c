// A 3D (or 2D) mesh made in the program's own mesh globals for the
// selection tests, with its boundary lists, wells and zones, and taken
// apart again.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "data/datasets/material.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/models/femwater/femwater_records.h"
#include "selection_fixture.h"

namespace seltest {

// Builds small meshes node by node and element by element in the global mesh records, so the
// selection code under test works on its usual data. The two whole-body builders go through the
// same node and element helpers and finish with the boundary lists; a test placing elements by
// hand has to call buildBoundary itself before reading faces. Nodes and elements belong to the
// mesh lists, while wells, materials and zones belong to the fixture's vectors and are only linked
// into the mesh.
class MeshWorld : public SelectionTest {
protected:
    void TearDown() override {
        seClearAllSelections(1);
        // Boundary faces refer to their elements and elements to their nodes, so the lists are
        // freed in that order.
        bdFreeMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
        for (Mesh* m : {&me2DMesh, &me3DMesh}) {
            noClearNodeElementLinks(&m->nodes);
            elFreeElementList(&m->elements);
            noFreeNodeList(&m->nodes);
            // The zones are only unlinked here; zones_ still owns them and deletes them with the
            // fixture.
            m->materialZones = nullptr;
            m->zoneCount = 0;
        }
        me3DMesh.wells = nullptr;
        fwReaches = nullptr;
        SelectionTest::TearDown();
    }

    static MeshNode* node(Mesh& m, double x, double y, double z = 0.0) {
        MeshNode* n = nullptr;
        noNewNode(&m.nodes, &n);
        n->x = x;
        n->y = y;
        n->z = z;
        return n;
    }
    static Element* element(Mesh& m, const std::vector<MeshNode*>& slots) {
        Element* e = nullptr;
        elNewElement(&m.elements, &e, nullptr, static_cast<int>(slots.size()));
        // The slots are filled first because the links and the centroid are worked out from the
        // element's nodes.
        for (std::size_t i = 0; i < slots.size(); ++i) e->nodes[i] = slots[i];
        noLinkElementToNodes(e);
        elComputeCentroid(e);
        return e;
    }
    static void buildBoundary() { bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0); }

    // nx x ny x 1 hexahedra of `size` units, bottom at z 0, in the 3D mesh.
    void hexSlab(int nx, int ny, double size) {
        std::vector<MeshNode*> at(static_cast<std::size_t>((nx + 1) * (ny + 1) * 2));
        auto idx = [&](int i, int j, int k) { return static_cast<std::size_t>((k * (ny + 1) + j) * (nx + 1) + i); };
        for (int k = 0; k <= 1; ++k)
            for (int j = 0; j <= ny; ++j)
                for (int i = 0; i <= nx; ++i) at[idx(i, j, k)] = node(me3DMesh, i * size, j * size, k * size);
        // Each hexahedron lists its bottom nodes counterclockwise seen from above, then the top
        // nodes in the same order.
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                element(me3DMesh, {at[idx(i, j, 0)], at[idx(i + 1, j, 0)], at[idx(i + 1, j + 1, 0)], at[idx(i, j + 1, 0)],
                                   at[idx(i, j, 1)], at[idx(i + 1, j, 1)], at[idx(i + 1, j + 1, 1)],
                                   at[idx(i, j + 1, 1)]});
        buildBoundary();
    }

    // An arch of n hexahedra about the y axis, each turned `step` degrees
    // from the last, from the top (+z) down toward +x: its outer faces are
    // a faceted mantle.
    void arch(int n, double stepDegrees, double inner = 100.0, double thickness = 10.0, double width = 50.0) {
        std::vector<MeshNode*> ring[2][2];  // [outer][y side]
        for (int i = 0; i <= n; ++i) {
            // The angle is measured from +z: 0 degrees puts a node at x = 0, z = r, and 90 degrees
            // at x = r, z near 0.
            const double a = i * stepDegrees * 3.141592654 / 180.0;
            for (int o = 0; o < 2; ++o)
                for (int s = 0; s < 2; ++s) {
                    const double r = inner + o * thickness;
                    ring[o][s].push_back(node(me3DMesh, r * std::sin(a), s * width, r * std::cos(a)));
                }
        }
        // Neighbours share a ring of four nodes, so n elements need n + 1 rings. The slot order
        // matches hexSlab, with the radius in place of z.
        for (int i = 0; i < n; ++i)
            element(me3DMesh, {ring[0][0][i], ring[0][0][i + 1], ring[0][1][i + 1], ring[0][1][i], ring[1][0][i],
                               ring[1][0][i + 1], ring[1][1][i + 1], ring[1][1][i]});
        buildBoundary();
    }

    static std::vector<const BoundaryFace*> selectedFaces() {
        std::vector<const BoundaryFace*> out;
        for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
            if (f->selected) out.push_back(f);
        return out;
    }
    static int selectedNodeCount() {
        int n = 0;
        // Summing the flags gives a count only while each is 0 or 1.
        for (const BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next) n += b->selected;
        return n;
    }
    // Faces with every node at the given z.
    static bool faceAtZ(const BoundaryFace* f, double z) {
        const int n = elGetFaceNodeCount(f->element, f->face);
        for (int k = 0; k < n; ++k)
            if (std::fabs(elGetFaceNode(f->element, f->face, k)->z - z) > 1e-9) return false;
        return true;
    }

    std::vector<std::unique_ptr<FemwaterWell>> wells_;
    std::vector<std::unique_ptr<Material>> materials_;
    std::vector<std::unique_ptr<MaterialZone>> zones_;

    FemwaterWell* addWell(MeshNode* n) {
        // Held by pointer, so a well keeps its address when the vector grows.
        wells_.push_back(std::make_unique<FemwaterWell>());
        FemwaterWell* w = wells_.back().get();
        w->node = n;
        w->next = me3DMesh.wells;
        me3DMesh.wells = w;
        return w;
    }
    // Appended at the end of the 3D mesh's zone list.
    MaterialZone* addZone(const char* name, double x, double y, double z) {
        materials_.push_back(std::make_unique<Material>());
        Material* m = materials_.back().get();
        std::snprintf(m->name, sizeof m->name, "%s", name);
        zones_.push_back(std::make_unique<MaterialZone>());
        MaterialZone* zone = zones_.back().get();
        zone->material = m;
        zone->labelX = x, zone->labelY = y, zone->labelZ = z;
        // Walking the links themselves lets an empty list take the same path as a filled one.
        MaterialZone** at = &me3DMesh.materialZones;
        while (*at) at = &(*at)->next;
        *at = zone;
        ++me3DMesh.zoneCount;
        return zone;
    }
};

}  // namespace seltest
