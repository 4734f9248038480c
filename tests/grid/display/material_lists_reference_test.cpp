// The 2D grid's material lists against a plain recomputation from the
// grid's own queries: every triangle, vertex, centre value, bound and
// normal index, on grids of several materials with hidden and inactive
// cells, flat and with node elevations, mesh- and cell-centred.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/shell.h"
#include "data/datasets/dataset.h"
#include "display_fixture.h"
#include "foundation/geom3d.h"
#include "support/normal_numbering.h"
#include "data/common/module_codes.h"

namespace material_lists_reference_test {
namespace {

// Rebuilds each material zone's triangle list from the global 2D grid's nodes and cells and
// compares it with the one the builder attached to the zone. The test sets elevations, cell flags,
// node values and an optional data set first, then creates the zones, runs the builder and hands
// each zone to expectZoneList. Vertex order, triangle order and normal numbering all depend on one
// another, so the helper recomputes them in that sequence.
Material kinds[3]{};

// Returns n + 1 positions with widths cycling through 4, 3 and 2; uneven(7, 3.0) gives 3, 7, 10,
// 12, 16, 19, 21, 25.
std::vector<double> uneven(int n, double start) {
    std::vector<double> v{start};
    for (int q = 1; q <= n; ++q) v.push_back(v.back() + 2.0 + (q * 5) % 3);
    return v;
}

// A zone with a material takes its active cells only, and the zone without one takes the inactive
// cells of every material, so no cell falls into two of the zones made here.
bool inZone(const GridCell* cell, const MaterialZone* zone) {
    if (zone->material) return cell->material == zone->material && cell->active;
    return !cell->active;
}

void expectSame(const Mpoint3& got, const Mpoint3& want, const char* what, int index) {
    EXPECT_EQ(got.x, want.x) << what << ' ' << index;
    EXPECT_EQ(got.y, want.y) << what << ' ' << index;
    EXPECT_EQ(got.z, want.z) << what << ' ' << index;
}

// The zone's list as the walk over nodes and cells gives it, and its
// normals numbered in order of first use: each vertex's corners last to
// first, then each face.
void expectZoneList(const MaterialZone* zone, const std::vector<float>& cellValues, bool scalars) {
    const GridHeader& g = gd2DGrid;
    const int cells = g.countX * g.countY, nodes = (g.countX + 1) * (g.countY + 1);
    // Maps node index to vertex index; -1 marks a node that is hidden or touches no cell of the
    // zone.
    std::vector<int> vertexOf(nodes, -1);
    std::vector<Mpoint3> verts;
    std::vector<double> values;
    for (int n = 0; n < nodes; ++n) {
        const GridNode* node = g.nodes[n];
        if (!node->shown) continue;
        int around[4];
        const int k = gdGet2DGridNodeCells(node->id, around);
        bool taken = false;
        // Whether the neighbouring cell is shown is not asked. A shown node whose only cells in
        // the zone are hidden still becomes a vertex, though no triangle uses it.
        for (int q = 0; q < k; ++q) taken |= inZone(g.cells[around[q] - 1], zone);
        if (!taken) continue;
        vertexOf[n] = static_cast<int>(verts.size());
        verts.push_back(gdGet2DGridNodeXYZ(node->id));
        values.push_back(node->value);
    }
    std::vector<std::array<int, 3>> tris;
    for (int c = 0; c < cells; ++c) {
        const GridCell* cell = g.cells[c];
        if (!cell->shown || !inZone(cell, zone)) continue;
        int ids[4];
        gdGet2DGridCellNodeIds(cell->id, ids);
        // Centres follow all node vertices, one for each shown cell of the zone, even if hidden
        // corners leave that cell without triangles.
        const int centre = static_cast<int>(verts.size());
        verts.push_back(gdGet2DGridCellCenter(cell->id));
        double mean = 0.0;
        for (const int id : ids) mean += g.nodes[id - 1]->value / 4.0;
        // Without cell values the centre takes the mean of its four corner nodes, hidden corners
        // included.
        values.push_back(cellValues.empty() ? mean : cellValues[c]);
        for (int q = 0; q < 4; ++q) {
            const int a = vertexOf[ids[q] - 1], b = vertexOf[ids[(q + 1) % 4] - 1];
            // Each side of the cell makes one triangle with the centre, provided both its nodes
            // are vertices. One hidden corner therefore removes two of the four triangles.
            if (a >= 0 && b >= 0) tris.push_back({a, b, centre});
        }
    }
    const TriList* l = zone->triangles;
    if (verts.empty()) {
        EXPECT_EQ(l, nullptr);
        return;
    }
    // A failed ASSERT leaves only this helper, so the caller goes on to the next zone. The size
    // checks must come before the loops that index the list.
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->nverts, static_cast<int>(verts.size()));
    ASSERT_EQ(l->ntris, static_cast<int>(tris.size()));
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (int v = 0; v < l->nverts; ++v) {
        expectSame(l->verts[v], verts[v], "vertex", v);
        const double p[3] = {verts[v].x, verts[v].y, verts[v].z};
        for (int a = 0; a < 3; ++a) lo[a] = std::fmin(lo[a], p[a]), hi[a] = std::fmax(hi[a], p[a]);
        if (scalars) {
            ASSERT_NE(l->vertScalars, nullptr);
            EXPECT_EQ(l->vertScalars[v], values[v]) << "value " << v;
        }
    }
    if (!scalars) {
        EXPECT_EQ(l->vertScalars, nullptr);
    }
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(l->bmin[a], lo[a]);
        EXPECT_EQ(l->bmax[a], hi[a]);
    }
    std::vector<Mpoint3> face(tris.size());
    // For each vertex, the triangles that use it, as triangle index and corner number, in
    // ascending triangle order.
    std::vector<std::vector<std::pair<int, int>>> corners(verts.size());
    for (std::size_t t = 0; t < tris.size(); ++t) {
        const TriListTriangle& tri = l->tris[t];
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(tri.vertex[k], tris[t][k]) << "triangle " << t;
            EXPECT_EQ(tri.neighbor[k], 0);
            corners[tris[t][k]].push_back({static_cast<int>(t), k});
        }
        EXPECT_EQ(tri.kind, 2);
        EXPECT_EQ(tri.backface, 1);
        const Mpoint3 &p0 = verts[tris[t][0]], &p1 = verts[tris[t][1]], &p2 = verts[tris[t][2]];
        Mpoint3 cross;
        gmComputeCrossProduct(p1.x - p0.x, p1.y - p0.y, p1.z - p0.z, p2.x - p0.x, p2.y - p0.y, p2.z - p0.z, &cross);
        face[t] = unitVector(cross.x, cross.y, cross.z);
    }
    NormalNumbering numbering;
    for (std::size_t v = 0; v < verts.size(); ++v)
        for (auto it = corners[v].rbegin(); it != corners[v].rend(); ++it) {
            const Mpoint3& m = face[it->first];
            double s[3] = {0, 0, 0};
            for (const auto& [other, k] : corners[v]) {
                const Mpoint3& f = face[other];
                // Only faces within 60 degrees of this one (cosine above 0.5 for unit normals) are
                // smoothed together, so sharper creases stay. The face itself always has cosine 1
                // and counts towards the sum.
                if (f.x * m.x + f.y * m.y + f.z * m.z <= 0.5) continue;
                s[0] += f.x, s[1] += f.y, s[2] += f.z;
            }
            const Mpoint3 smoothed = unitVector(s[0], s[1], s[2]);
            const int index = l->tris[it->first].vnormal[it->second];
            EXPECT_EQ(index, numbering.number(smoothed)) << "vertex " << v << " triangle " << it->first;
            ASSERT_GE(index, 0);
            ASSERT_LT(index, l->nnormals);
            EXPECT_TRUE(closeNormals(l->normals[index], smoothed));
        }
    // Faces continue the same numbering after all the corners. Running this loop earlier would
    // hand out different numbers.
    for (std::size_t t = 0; t < tris.size(); ++t) EXPECT_EQ(l->tris[t].fnormal, numbering.number(face[t])) << "triangle " << t;
    EXPECT_EQ(l->nnormals, numbering.count());
}

TEST(MaterialListsReference, EveryTriangleVertexValueAndNormalAsTheWalkOverTheGridGivesThem) {
    struct Case {
        const char* what;
        int codes[2];
        double angle;
        int type;          // 0 mesh-centred, 1 cell-centred
        bool elevations;   // node elevations out of the plane
        bool dataSet;      // an active scalar data set
    };
    const Case cases[] = {
        {"flat, straight", {1, 2}, 0.0, 0, false, false},
        {"flat, reversed and rotated, values at nodes", {-2, 1}, 30.0, 0, false, true},
        {"elevations, cell values", {1, 2}, 15.0, 1, true, true},
        {"elevations, reversed, corner means", {2, -1}, 0.0, 0, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        BuiltGrid grid(false, k.codes[0], k.codes[1], 0, uneven(7, 3.0), uneven(5, -4.0), {}, 5.0, -3.0, 1.0, k.angle,
                       k.type);
        ASSERT_TRUE(grid.built());
        GridHeader& g = gd2DGrid;
        const int cells = g.countX * g.countY, nodes = (g.countX + 1) * (g.countY + 1);
        if (k.elevations) {
            // The built grid may hold flat elevations already.
            std::free(g.nodeElevations);
            // Elevations run from 0 to 3 in steps of 0.75: nodes 0, 1 and 2 get 0, 1.5 and 3. This
            // bends the surface, so that neighbouring faces differ in normal and the smoothing has
            // something to do.
            g.nodeElevations = static_cast<double*>(std::malloc(sizeof(double) * nodes));
            for (int n = 0; n < nodes; ++n) g.nodeElevations[n] = (n * 7) % 5 * 0.75;
        }
        for (int c = 0; c < cells; ++c) {
            GridCell* cell = g.cells[c];
            // The c / 4 term breaks the plain cycle of three, so cells 3 and 4 share a material.
            // Among the 35 cells, cell 11 is both hidden and inactive, which covers the two flags
            // together.
            cell->material = &kinds[(c * 5 + c / 4) % 3];
            if (c % 9 == 2) cell->shown = 0;
            if (c % 7 == 4) cell->active = 0;
        }
        for (int n = 0; n < nodes; ++n) {
            // Multiples of one half are exact in float, and so are their quarters, so a mean of
            // four can be compared without tolerance.
            g.nodes[n]->value = static_cast<float>((n * 13) % 17) * 0.5f;
            if (n % 11 == 6) g.nodes[n]->shown = 0;
        }
        std::vector<float> cellValues;
        if (k.dataSet) {
            // The grid has 7 by 5 cells, so a cell-centred set holds 35 values and a mesh-centred
            // one 48.
            const int count = k.type == 1 ? cells : nodes;
            std::vector<float> values(count);
            for (int q = 0; q < count; ++q) values[q] = static_cast<float>((q * 3) % 10) + 0.25f;
            fnNewFunctionToScalarList(&g.scalarDataSets, MODULE_2DGRID, "values", values.data(), count, cells, 0, 10,
                                      nullptr);
            ASSERT_NE(g.scalarDataSets.active, nullptr);
            // For mesh-centred data cellValues stays empty, which tells expectZoneList to expect
            // corner means at the centres.
            if (k.type == 1) cellValues = values;
        }
        // Starts from an empty list, then adds one zone without a material and one for each kind,
        // so that every cell has a zone before the builder runs.
        mlFreeMaterialzoneList(&g.materialZones, &g.materialZoneCount);
        std::uint8_t created = 0;
        mlNewMaterialzone(&g.materialZones, &g.materialZoneCount, nullptr, &created);
        for (Material& m : kinds) mlNewMaterialzone(&g.materialZones, &g.materialZoneCount, &m, &created);
        bdBuild2DGridMaterialTrilists();
        for (const MaterialZone* z = g.materialZones; z; z = z->next) expectZoneList(z, cellValues, g.scalarDataSets.active != nullptr);
        mlFreeMaterialzoneList(&g.materialZones, &g.materialZoneCount);
    }
}

}  // namespace
}  // namespace material_lists_reference_test
