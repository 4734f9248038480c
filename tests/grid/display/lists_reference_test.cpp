// The display lists of both grids against plain recomputations from the
// grid's own queries, on grids of several materials with hidden and
// inactive cells: every triangle, vertex, normal index and the order of
// zones, vertices and triangles.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "display_fixture.h"

using griddisp::lines;

namespace {

Material materials[3]{};

std::vector<double> uneven(int n, double start) {
    std::vector<double> v{start};
    for (int q = 1; q <= n; ++q) v.push_back(v.back() + 3.0 + (q * 7) % 5);
    return v;
}

// One expected face: its cell, direction and corner nodes.
struct Face {
    int cell, direction, nodes[4];
};

// What the face lists must hold, from a walk over every cell and
// direction: the zones in order of their first face, each zone's faces,
// and the nodes in order of first use.
struct Expected {
    std::vector<Material*> zoneOrder;
    std::map<Material*, std::vector<Face>> faces;
    std::vector<int> nodeOrder;
};

Expected expectedFaces() {
    Expected e;
    const GridHeader& g = gd3DGrid;
    const int n = g.countX * g.countY * g.countZ;
    std::map<int, bool> seen;
    for (int c = 0; c < n; ++c) {
        GridCell* cell = g.cells[c];
        if (!cell->shown) continue;
        for (int d = 0; d < 6; ++d) {
            const GridCell* w = gdGet3DGridNeighborCell(cell, d);
            if (w && w->shown && w->material == cell->material && (w->active != 0) == (cell->active != 0)) continue;
            Material* m = cell->active ? cell->material : nullptr;
            if (!e.faces.count(m)) e.zoneOrder.push_back(m);
            Face f{cell->id, d, {}};
            gdGet3DGridCellFaceNodeIds(cell, d, f.nodes);
            e.faces[m].push_back(f);
            for (int id : f.nodes)
                if (!seen[id]) {
                    seen[id] = true;
                    e.nodeOrder.push_back(id);
                }
        }
    }
    return e;
}

struct Grid3D {
    const char* what;
    int codes[3];
    double angle;
    std::vector<double> xs, ys, zs;
};

void dressCells(int n) {
    for (int c = 0; c < n; ++c) {
        GridCell* cell = gd3DGrid.cells[c];
        cell->material = &materials[(c * 5 + c / 7) % 3];
        if (c % 11 == 3) cell->shown = 0;
        if (c % 13 == 5) cell->active = 0;
    }
}

TEST(FaceListsReference, EveryTriangleVertexAndZoneAsTheWalkOverTheCellsGivesThem) {
    const Grid3D cases[] = {
        {"straight", {1, 2, 3}, 0.0, uneven(4, 0.0), uneven(3, 10.0), uneven(3, -5.0)},
        {"reversed and rotated", {-2, 1, -3}, 30.0, uneven(3, 100.0), uneven(4, 0.0), uneven(3, 2.0)},
        {"a layer of no thickness", {1, 2, 3}, 0.0, uneven(3, 0.0), uneven(3, 0.0), {0.0, 4.0, 4.0, 9.0}},
    };
    for (const Grid3D& gc : cases) {
        SCOPED_TRACE(gc.what);
        BuiltGrid grid(true, gc.codes[0], gc.codes[1], gc.codes[2], gc.xs, gc.ys, gc.zs, 5.0, -3.0, 1.0, gc.angle);
        ASSERT_TRUE(grid.built());
        const GridHeader& g = gd3DGrid;
        const int n = g.countX * g.countY * g.countZ;
        dressCells(n);
        ASSERT_TRUE(gdBuildAllGridBoundaryTrilists());
        const Expected e = expectedFaces();
        const bool merged = gc.zs[1] == gc.zs[2];

        // The zone list holds the newest zone first.
        std::vector<MaterialZone*> zones;
        for (MaterialZone* z = g.materialZones; z; z = z->next) zones.insert(zones.begin(), z);
        ASSERT_EQ(zones.size(), e.zoneOrder.size());
        double faceNormals[6][3];
        gdGet3DGridFaceNormals(faceNormals);
        for (std::size_t zi = 0; zi < zones.size(); ++zi) {
            const MaterialZone* z = zones[zi];
            EXPECT_EQ(z->material, e.zoneOrder[zi]) << "zone " << zi;
            const TriList* l = z->triangles;
            ASSERT_NE(l, nullptr);
            const std::vector<Face>& faces = e.faces.at(z->material);
            ASSERT_EQ(l->ntris, 2 * static_cast<int>(faces.size()));
            ASSERT_EQ(l->nnormals, 6);
            for (int f = 0; f < 6; ++f) {
                EXPECT_EQ(l->normals[f].x, faceNormals[f][0]);
                EXPECT_EQ(l->normals[f].y, faceNormals[f][1]);
                EXPECT_EQ(l->normals[f].z, faceNormals[f][2]);
            }
            double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
            for (std::size_t f = 0; f < faces.size(); ++f) {
                const int corner[2][3] = {{0, 1, 2}, {2, 3, 0}};
                for (int t = 0; t < 2; ++t) {
                    const int index = static_cast<int>(2 * f) + t;
                    const TriListTriangle& tri = l->tris[index];
                    EXPECT_EQ(l->triTags[index], faces[f].cell);
                    EXPECT_EQ(tri.fnormal, faces[f].direction);
                    EXPECT_EQ(tri.kind, 1);
                    EXPECT_EQ(tri.backface, 1);
                    for (int k = 0; k < 3; ++k) {
                        const int node = faces[f].nodes[corner[t][k]];
                        double p[3];
                        gdGet3DGridNodeXYZ(p, node);
                        const Mpoint3& v = l->verts[tri.vertex[k]];
                        if (!merged) {
                            EXPECT_EQ(l->vertIds[tri.vertex[k]], node) << "triangle " << index;
                        }
                        EXPECT_EQ(v.x, p[0]);
                        EXPECT_EQ(v.y, p[1]);
                        EXPECT_EQ(v.z, p[2]);
                        EXPECT_EQ(tri.vnormal[k], faces[f].direction);
                        EXPECT_EQ(tri.neighbor[k], 0);
                        for (int a = 0; a < 3; ++a) {
                            lo[a] = std::fmin(lo[a], p[a]);
                            hi[a] = std::fmax(hi[a], p[a]);
                        }
                    }
                }
            }
            for (int a = 0; a < 3; ++a) {
                EXPECT_EQ(l->bmin[a], lo[a]);
                EXPECT_EQ(l->bmax[a], hi[a]);
            }
            EXPECT_EQ(z->labelX, (lo[0] + hi[0]) / 2.0);
            EXPECT_EQ(z->labelZ, (lo[2] + hi[2]) / 2.0);
        }
        const TriList* first = zones.front()->triangles;
        if (merged) {
            // Nodes at one place share one vertex, the first met.
            EXPECT_LT(first->nverts, static_cast<int>(e.nodeOrder.size()));
            continue;
        }
        ASSERT_EQ(first->nverts, static_cast<int>(e.nodeOrder.size()));
        for (int v = 0; v < first->nverts; ++v) EXPECT_EQ(first->vertIds[v], e.nodeOrder[v]) << "vertex " << v;
    }
}

}  // namespace
