/*
 * Builds small 3D meshes out of unit cells and cross-checks the boundary data of the global 3D
 * mesh. buildBlock creates the lattice nodes first, then passes the eight corners of each cell to
 * addCell, which appends the elements to the same TestMesh. Neighbouring cells receive the same
 * node pointers, so their elements are joined through shared nodes and not merely by equal
 * coordinates. The boundary check takes no mesh argument: it reads me3DMesh, which the caller must
 * have filled beforehand.
 */
#include "mesh_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "data/mesh/mesh_boundary.h"

namespace meshtest {

namespace {

// The triple product (b-a) x (c-a) . (d-a) over 6, positive when a, b, c run counter-clockwise
// seen from d. With a at the origin and b, c, d one unit along x, y and z it gives 1/6.
double signedVolume(const MeshNode* a, const MeshNode* b, const MeshNode* c, const MeshNode* d) {
    const double bx = b->x - a->x, by = b->y - a->y, bz = b->z - a->z;
    const double cx = c->x - a->x, cy = c->y - a->y, cz = c->z - a->z;
    const double dx = d->x - a->x, dy = d->y - a->y, dz = d->z - a->z;
    return ((by * cz - bz * cy) * dx + (bz * cx - bx * cz) * dy + (bx * cy - by * cx) * dz) / 6.0;
}

}  // namespace

void addCell(TestMesh& mesh, MeshNode* const c[8], CellSplit split) {
    switch (split) {
        case CellSplit::hexahedra:
            mesh.element({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]});
            break;
        case CellSplit::wedges:
            // Split by the vertical plane through corners 0, 2.
            mesh.element({c[0], c[1], c[2], c[4], c[5], c[6]});
            // Both wedges hold corners 0, 2, 4 and 6, so the cut is one shared quadrilateral.
            mesh.element({c[0], c[2], c[3], c[4], c[6], c[7]});
            break;
        case CellSplit::pyramids: {
            double centre[3] = {0, 0, 0};
            for (int q = 0; q < 8; ++q) centre[0] += c[q]->x / 8, centre[1] += c[q]->y / 8, centre[2] += c[q]->z / 8;
            MeshNode* middle = mesh.node(centre[0], centre[1], centre[2]);
            // Each cell face as a base, counter-clockwise seen from the centre.
            const int faces[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1},
                                     {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};
            for (const auto& f : faces) mesh.element({c[f[0]], c[f[1]], c[f[2]], c[f[3]], middle});
            break;
        }
        case CellSplit::tetrahedra: {
            // The six tetrahedra about the diagonal from corner 0 to
            // corner 6, one per order of the three axes: the same
            // split in every cell keeps the faces shared.
            const int axisBit[3] = {1, 2, 4};
            // Cell corner index by its x, y, z bits.
            const int byBits[8] = {0, 1, 3, 2, 4, 5, 7, 6};
            // Must start sorted: next_permutation ends after the last order, so a later start
            // would skip tetrahedra.
            std::array<int, 3> order = {0, 1, 2};
            do {
                int bits = 0;
                MeshNode* t[4];
                t[0] = c[byBits[0]];
                // Each step sets one more axis bit, walking along cell edges. Order x, y, z gives
                // bits 1, 3, 7 and so corners 0, 1, 2, 6.
                for (int s = 0; s < 3; ++s) {
                    bits |= axisBit[order[static_cast<std::size_t>(s)]];
                    t[s + 1] = c[byBits[bits]];
                }
                // Odd axis orders come out mirrored: y, x, z gives corners 0, 3, 2, 6 with volume
                // -1/6, and the swap makes them 0, 2, 3, 6.
                if (signedVolume(t[0], t[1], t[2], t[3]) < 0.0) std::swap(t[1], t[2]);
                mesh.element({t[0], t[1], t[2], t[3]});
            } while (std::next_permutation(order.begin(), order.end()));
            break;
        }
    }
}

void buildBlock(TestMesh& mesh, int nx, int ny, int nz, CellSplit split) {
    std::vector<MeshNode*> lattice(static_cast<std::size_t>((nx + 1) * (ny + 1) * (nz + 1)));
    // Returns a reference so the node loop can store through it. With nx = 2 and ny = 1, (1, 1, 1)
    // is slot (1 * 2 + 1) * 3 + 1 = 10.
    auto at = [&](int i, int j, int k) -> MeshNode*& {
        return lattice[static_cast<std::size_t>((k * (ny + 1) + j) * (nx + 1) + i)];
    };
    for (int k = 0; k <= nz; ++k)
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) at(i, j, k) = mesh.node(i, j, k);
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                // Bottom counter-clockwise seen from above, top above it.
                MeshNode* c[8] = {at(i, j, k),         at(i + 1, j, k),         at(i + 1, j + 1, k),
                                  at(i, j + 1, k),     at(i, j, k + 1),         at(i + 1, j, k + 1),
                                  at(i + 1, j + 1, k + 1), at(i, j + 1, k + 1)};
                addCell(mesh, c, split);
            }
}

int expect3DBoundaryListsMatchTheFaceSearch() {
    std::set<std::pair<const Element*, int>> searched, listed;
    for (const Element* e = me3DMesh.elements.first; e; e = e->next) {
        Element* across[6];
        const int faces = elGetFaceNeighbors(e, across);
        unsigned mask = 0;
        for (int f = 0; f < faces; ++f)
            if (!across[f]) {
                searched.insert({e, f});
                // Bit f stands for face f: open faces 0 and 3 give 1 + 8 = 9.
                mask |= 1u << f;
            }
        EXPECT_EQ(e->exteriorFaces, mask) << "element " << e->id;
    }
    // The set alone would hide a face listed twice, so each insertion is checked.
    for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
        EXPECT_TRUE(listed.insert({f->element, f->face}).second) << "element " << f->element->id << " twice";
    EXPECT_EQ(listed, searched);
    return static_cast<int>(listed.size());
}

}  // namespace meshtest
