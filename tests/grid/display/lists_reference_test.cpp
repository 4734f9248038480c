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

// Checks the built display lists of the global 3D grid by working out the same data a slower,
// plainer way and comparing exactly, doubles included. Each test builds a BuiltGrid, reads it
// through gd3DGrid, lets dressCells mark the cells, and only then calls the builder, because
// materials, shown and active flags decide which faces and edges exist. The face test takes its
// expectation from expectedFaces, while the edge test recomputes its edges inline and also drives
// the global display options. The materials stay zeroed, since only their addresses tell them
// apart here.
Material materials[3]{};

// Returns n + 1 line positions for n cells, with widths between 3 and 7, so that a mixed-up axis
// or line index changes a coordinate. For example, uneven(4, 0.0) adds 5, 7, 4 and 6 and gives 0,
// 5, 12, 16, 22.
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
    // The null key gathers the faces of inactive cells, whatever material those cells carry; the
    // other keys hold active cells only.
    std::map<Material*, std::vector<Face>> faces;
    std::vector<int> nodeOrder;
};

// Walks cells in id order and directions 0 to 5 within each cell. That order is part of the
// expectation: it fixes the order of zones, of the faces in a zone and of the nodes, so changing
// either loop changes all three.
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
            // A face is left out only when the neighbour is shown and agrees in both material and
            // activity. Two shown cells that differ each add their own face, so the wall between
            // them appears twice, once from each side. Two inactive cells of different materials
            // also keep their wall, although both faces land in the null zone.
            if (w && w->shown && w->material == cell->material && (w->active != 0) == (cell->active != 0)) continue;
            Material* m = cell->active ? cell->material : nullptr;
            // The test for a new zone has to come before e.faces[m] below, which creates the entry
            // and would make the zone look already known.
            if (!e.faces.count(m)) e.zoneOrder.push_back(m);
            Face f{cell->id, d, {}};
            gdGet3DGridCellFaceNodeIds(cell, d, f.nodes);
            e.faces[m].push_back(f);
            // Nodes are recorded once over all zones, not once per zone; a node first met in one
            // zone is not listed again for the next.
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

// Sets materials and flags from the cell index alone, so each run gets the same mixture. The c / 7
// term shifts the cycle of three: cells 6 and 7 both get material 0 (30 % 3 and 36 % 3), where c *
// 5 alone would never give two successive cells the same one. Cells 3, 14, 25 and so on are
// hidden; cells 5, 18, 31 and so on are inactive.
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
        // True only for the case whose z lines are 0, 4, 4, 9, where the two node planes at 4
        // coincide. uneven never repeats a position.
        const bool merged = gc.zs[1] == gc.zs[2];

        // The zone list holds the newest zone first.
        std::vector<MaterialZone*> zones;
        // Inserting at the front turns the newest-first list into creation order, which is the
        // order of zoneOrder.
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
            // The bounds are gathered from the corners of this zone's faces alone, so they can be
            // smaller than the extent of the vertex table.
            double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
            for (std::size_t f = 0; f < faces.size(); ++f) {
                // Face f owns triangles 2f and 2f + 1, which split its four corners along the
                // diagonal from corner 0 to corner 2. Face 3, for instance, is triangles 6 and 7.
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
                        // With coincident nodes a vertex may carry the id of the other node at
                        // that place, so only its position can be compared.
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
        // The first zone's list must hold the nodes of every zone, because nodeOrder was collected
        // across all of them.
        ASSERT_EQ(first->nverts, static_cast<int>(e.nodeOrder.size()));
        for (int v = 0; v < first->nverts; ++v) EXPECT_EQ(first->vertIds[v], e.nodeOrder[v]) << "vertex " << v;
    }
}

// The layer boundary list: for each orientation, the sides of every shown
// cell, plane by plane, where the neighbour across them differs, drawn
// through the cell's centre, recomputed from the grid's point queries.
TEST(LayerBoundaryReference, EveryEdgeInOrderForEachOrientation) {
    const Grid3DDisplayOptions saved = grid3DDisplay;
    // Per orientation (rows, columns, layers): the plane's index, the
    // sides as direction and two cell corners, and the axis code that is
    // flattened to the centre.
    struct Family {
        int orientation;
        // Each entry is a neighbour direction followed by two positions, 0 to 7, in the array
        // gdGet3DGridCellNodeIds fills.
        int sides[4][3];
    };
    // Each family uses four of the six directions and leaves out the pair that crosses its own
    // plane: 0 and 1 for orientation 0, 2 and 3 for orientation 1, 4 and 5 for orientation 2. The
    // order of the four sides is the expected order of edges within a cell.
    const Family families[] = {
        {0, {{4, 7, 4}, {5, 0, 3}, {2, 3, 7}, {3, 0, 4}}},
        {1, {{0, 5, 1}, {1, 0, 4}, {4, 4, 5}, {5, 0, 1}}},
        {2, {{0, 2, 1}, {1, 0, 3}, {2, 3, 2}, {3, 0, 1}}},
    };
    BuiltGrid grid(true, -2, 1, 3, uneven(3, 100.0), uneven(4, 0.0), uneven(3, 2.0), 5.0, -3.0, 1.0, 30.0);
    ASSERT_TRUE(grid.built());
    const GridHeader& g = gd3DGrid;
    const int n = g.countX * g.countY * g.countZ;
    dressCells(n);
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    for (const BYTE inactiveShown : {BYTE{0}, BYTE{1}})
        for (const Family& f : families) {
            SCOPED_TRACE(testing::Message() << "orientation " << f.orientation << " inactive " << int(inactiveShown));
            grid3DDisplay.layerBoundary.display = 1;
            grid3DDisplay.layerDisplayOption = f.orientation;
            grid3DDisplay.inactiveCells.display = inactiveShown;
            gdInvalidate3DGridLayerBoundaryList();
            gdBuild3DGridLayerBoundaryList();
            std::vector<LayerBoundaryEdge> expected;
            const int dims[3] = {ni, nj, nk};
            // These are positions in (i, j, k), not coordinate axes. Orientation 2 walks k, then
            // i, then j; orientation 1 walks j, i, k; orientation 0 walks i, j, k.
            const int planeAxis = f.orientation == 2 ? 2 : f.orientation == 1 ? 1 : 0;
            const int outerAxis = f.orientation == 0 ? 1 : 0;
            const int innerAxis = f.orientation == 2 ? 1 : 2;
            const int code = f.orientation == 2 ? g.codeK : f.orientation == 1 ? g.codeJ : g.codeI;
            for (int p = 1; p <= dims[planeAxis]; ++p)
                for (int a = 1; a <= dims[outerAxis]; ++a)
                    for (int b = 1; b <= dims[innerAxis]; ++b) {
                        int idx[3];
                        idx[planeAxis] = p, idx[outerAxis] = a, idx[innerAxis] = b;
                        const GridCell* cell = g.cells[gdGet3DGridCellId(idx[0], idx[1], idx[2], g.codeI, g.codeJ, g.codeK) - 1];
                        if (!cell->shown) continue;
                        int ids[8];
                        gdGet3DGridCellNodeIds(cell->id, ids);
                        double c[8][3];
                        for (int q = 0; q < 8; ++q) gdGet3DGridNodeXYZ(c[q], ids[q]);
                        const Mpoint3 centre = gdGet3DGridCellCenter(cell->id);
                        const double mid[3] = {centre.x, centre.y, centre.z};
                        // The sign of a code gives only the sense of the index, so it is dropped:
                        // a code of -2 flattens coordinate 1, which is y.
                        const int axis = std::abs(code) - 1;
                        for (auto& corner : c) corner[axis] = mid[axis];
                        for (const auto& side : f.sides) {
                            const GridCell* w = gdGet3DGridNeighborCell(cell, side[0]);
                            if (w && w->shown && w->material == cell->material && (w->active != 0) == (cell->active != 0))
                                continue;
                            // This hides only the inactive cell's own edge. An active cell beside
                            // it still adds its edge for the same side, with kind 1.
                            if (!cell->active && !inactiveShown) continue;
                            LayerBoundaryEdge e{};
                            for (int q = 0; q < 3; ++q) {
                                e.start[q] = c[side[1]][q];
                                e.end[q] = c[side[2]][q];
                            }
                            e.kind = cell->active ? 1 : 2;
                            expected.push_back(e);
                        }
                    }
            ASSERT_EQ(gdLayerBoundaryCount, static_cast<int>(expected.size()));
            for (int e = 0; e < gdLayerBoundaryCount; ++e) {
                const LayerBoundaryEdge& got = gdLayerBoundaryEdges[e];
                EXPECT_EQ(got.kind, expected[e].kind) << "edge " << e;
                for (int q = 0; q < 3; ++q) {
                    EXPECT_EQ(got.start[q], expected[e].start[q]) << "edge " << e;
                    EXPECT_EQ(got.end[q], expected[e].end[q]) << "edge " << e;
                }
            }
        }
    // The list, its rebuild flag and the display options are globals, so they are reset here for
    // tests that run later in the same process.
    gdInvalidate3DGridLayerBoundaryList();
    gdLayerBoundaryRebuild = 0;
    grid3DDisplay = saved;
}

}  // namespace
