// The grids in the tracer's scene: the 3D grid as one volume (its points in
// the grid's own frame, turned by the node's transform, values by world
// order, cell states) and the 2D grid's boundary as tubes around the sides
// of the cells that show data.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "../grid/grid_fixture.h"
#include "data/common/module_codes.h"
#include "data/datasets/dataset.h"
#include "data/grid/grid_display_options.h"
#include "foundation/heap.h"
#include "foundation/transform.h"
#include "raytrace/rt_picture.h"
#include "support/dataset_scratch.h"
#include "support/message_log.h"
#include "render/raytrace/rt_convert.h"
#include "render/raytrace/volume_grid.h"
#include "render/raytrace/voxel_space.h"
#include "render/shading/raytrace_options.h"
#include "render/view/view.h"
#include "toolkit/drawing/draw.h"
#include "ui/grid/display/grid_shade.h"

namespace raytrace_grid_test {

class RtGrids : public GridsWithMaterials {
protected:
    void SetUp() override {
        GridsWithMaterials::SetUp();
        gdConnectShading();
        options3D_ = grid3DDisplay;
        options2D_ = grid2DDisplay;
        settings_ = rtSettings;
        background_ = backgroundColor;
    }
    void TearDown() override {
        vxFreeSpace();
        grid3DDisplay = options3D_;
        grid2DDisplay = options2D_;
        rtSettings = settings_;
        backgroundColor = background_;
        GridsWithMaterials::TearDown();
    }
    // An empty space whose bounds are the one point given.
    static void startSpace(double x, double y, double z) {
        const double p[3] = {x, y, z};
        vxReinitSpace(10);
        vxSetSpaceBounds(p, p);
    }

private:
    Grid3DDisplayOptions options3D_;
    Grid2DDisplayOptions options2D_;
    RtSettings settings_;
    std::int32_t background_ = 0;
    rtpicture::SavedTracerState tracer_;
};

// The value each node is given: unequal at every node of the fixtures.
double valueAt(double x, double y, double z) { return x + 7.0 * y + 49.0 * z; }

// The 3D grid is one volume only while volumes are traced and its cells
// are shown; its colour stands out against the background.
TEST_F(RtGrids, VolumeNodeByTheOptions) {
    BuiltGrid grid(true, 1, 2, 3, {0, 10}, {0, 10}, {0, 10});
    ASSERT_TRUE(grid.built());
    struct Case {
        const char* what;
        BYTE volumes, cells;
        int background;
        int nodes;
        int colorIndex;
    };
    const Case cases[] = {
        {"volumes traced, cells shown, black background", 1, 1, 0, 1, 9},
        {"on another background", 1, 1, 3, 1, 0},
        {"volumes not traced", 0, 1, 0, 0, 0},
        {"cells hidden", 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rtSettings.doVolumeRayTrace = c.volumes;
        grid3DDisplay.displayCells = c.cells;
        backgroundColor = c.background;
        startSpace(0, 0, 0);
        ASSERT_EQ(rtConvertGroups[RT_GROUP_GRID_3D_VOLUME](), 0);
        RtNode* nodes = nullptr;
        ASSERT_EQ(vxGetNodes(&nodes), c.nodes);
        if (c.nodes == 1) {
            EXPECT_STREQ(nodes[0].name, "Volume_grid");
            EXPECT_STREQ(nodes[0].material, "Volume_material");
            EXPECT_EQ(nodes[0].type, rtVolumeGridType);
            double rgb[3];
            drGetPaletteColor(c.colorIndex, &rgb[0], &rgb[1], &rgb[2]);
            for (int a = 0; a < 3; ++a) EXPECT_DOUBLE_EQ(nodes[0].color[a], rgb[a]);
            RtVolumeGrid* grids = nullptr;
            EXPECT_EQ(vxGetVolumeGrids(&grids), 1);
        }
        vxFreeSpace();
    }
}

// A turned grid whose i runs against x, with a magnified z and one cell
// inactive: every point, carried by the node's transform, is a node of the
// grid and holds that node's value; the state 0 sits at the inactive cell's
// lowest corner; the scene's box takes in every turned corner, and a ray
// down through a corner cell that lies outside the unturned box enters the
// volume.
TEST_F(RtGrids, TurnedVolumeLiesOnItsCells) {
    const double zMag = 2.0;
    vwView.zMagnification = zMag;
    // Mesh-centred: the values are the nodes' (a cell-centred grid traces its cells').
    BuiltGrid grid(true, -1, 2, 3, {0, 10, 30}, {0, 5}, {0, 2, 4}, 100.0, 200.0, 5.0, 40.0, 0);
    ASSERT_TRUE(grid.built());
    GridHeader& g = gd3DGrid;
    const int nodeCount = 3 * 2 * 3;
    std::vector<std::array<double, 3>> world(nodeCount);
    for (int id = 1; id <= nodeCount; ++id) {
        double xyz[3];
        gdGet3DGridNodeXYZ(xyz, id);
        world[id - 1] = {xyz[0], xyz[1], xyz[2]};
        g.nodes[id - 1]->value = static_cast<float>(valueAt(xyz[0] - 100.0, xyz[1] - 200.0, xyz[2]));
    }
    GridCell* off = grid.cell(1, 1, 2);
    off->active = 0;
    rtSettings.doVolumeRayTrace = 1;
    grid3DDisplay.displayCells = 1;
    startSpace(100.0, 200.0, 10.0);
    ASSERT_EQ(rtConvertGroups[RT_GROUP_GRID_3D_VOLUME](), 0);
    RtNode* nodes = nullptr;
    ASSERT_EQ(vxGetNodes(&nodes), 1);
    RtVolumeGrid* grids = nullptr;
    ASSERT_EQ(vxGetVolumeGrids(&grids), 1);
    const RtVolumeGrid& v = grids[0];
    const RtVolumeDescription* d = v.description;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->nodeCountX, 3);
    EXPECT_EQ(d->nodeCountY, 2);
    EXPECT_EQ(d->nodeCountZ, 3);

    double lowValue = 1e300, highValue = -1e300;
    for (const auto& w : world) {
        lowValue = std::fmin(lowValue, valueAt(w[0] - 100.0, w[1] - 200.0, w[2]));
        highValue = std::fmax(highValue, valueAt(w[0] - 100.0, w[1] - 200.0, w[2]));
    }
    double spaceLow[3], spaceHigh[3];
    vxGetSpaceBounds(spaceLow, spaceHigh);
    std::vector<bool> met(nodeCount, false);
    for (int p = 0; p < nodeCount; ++p) {
        SCOPED_TRACE(p);
        double q[3] = {v.points[p].x, v.points[p].y, v.points[p].z};
        utMtxTransformPoint(q, nodes[0].transform);
        q[2] /= zMag;
        int found = -1;
        for (int n = 0; n < nodeCount; ++n)
            if (std::fabs(world[n][0] - q[0]) < 1e-9 && std::fabs(world[n][1] - q[1]) < 1e-9 &&
                std::fabs(world[n][2] - q[2]) < 1e-9)
                found = n;
        ASSERT_GE(found, 0) << "the point is a node of the grid";
        met[found] = true;
        const double expected = (valueAt(q[0] - 100.0, q[1] - 200.0, q[2]) - lowValue) / (highValue - lowValue);
        EXPECT_NEAR(v.values[p], expected, 1e-6);
        const double magnified[3] = {q[0], q[1], q[2] * zMag};
        for (int a = 0; a < 3; ++a) {
            EXPECT_LE(spaceLow[a], magnified[a] + 1e-9);
            EXPECT_GE(spaceHigh[a], magnified[a] - 1e-9);
        }
    }
    for (bool m : met) EXPECT_TRUE(m);

    // The inactive cell's state at its lowest corner: the cell between that
    // point and the point one step further along every axis.
    int zero = -1, zeros = 0;
    for (int p = 0; p < nodeCount; ++p)
        if (d->states[p] == 0) zero = p, ++zeros;
    ASSERT_EQ(zeros, 1);
    const int far = zero + 1 + v.rowStride + v.layerStride;
    ASSERT_LT(far, nodeCount);
    double centre[3] = {(v.points[zero].x + v.points[far].x) / 2, (v.points[zero].y + v.points[far].y) / 2,
                        (v.points[zero].z + v.points[far].z) / 2};
    utMtxTransformPoint(centre, nodes[0].transform);
    const Mpoint3 cellCentre = gdGet3DGridCellCenter(off->id);
    EXPECT_NEAR(centre[0], cellCentre.x, 1e-9);
    EXPECT_NEAR(centre[1], cellCentre.y, 1e-9);
    EXPECT_NEAR(centre[2] / zMag, cellCentre.z, 1e-9);

    // Down through the middle of the cell at i = 1 (x largest before the
    // turn): outside the box of the unturned points, inside the volume.
    const Mpoint3 corner = gdGet3DGridCellCenter(grid.cell(1, 1, 1)->id);
    const double lo[3] = {v.points[v.lowNode].x, v.points[v.lowNode].y, v.points[v.lowNode].z};
    const double hi[3] = {v.points[v.highNode].x, v.points[v.highNode].y, v.points[v.highNode].z};
    EXPECT_FALSE(corner.x >= lo[0] && corner.x <= hi[0] && corner.y >= lo[1] && corner.y <= hi[1])
        << "the fixture's cell lies beside the unturned box";
    RtRayContext ray;
    const double origin[3] = {corner.x, corner.y, 100.0}, down[3] = {0, 0, -1};
    double distance = 0, entry[3];
    int hit = 0;
    rtiHitVolumeGrid(&ray, &v, nodes[0].inverse, origin, down, &distance, &hit, entry);
    EXPECT_EQ(hit, 1);
    EXPECT_NEAR(distance, 100.0 - 9.0 * zMag, 1e-9);
}

// A cell-centred grid whose data set gives its cells values traces those
// values: the volume's lattice runs through the cell centres (each holding
// its own cell's value, the node values playing no part) out to the grid's
// faces, and the lattice cells that take a value from an inactive cell are
// off.
TEST_F(RtGrids, CellCentredGridTracesItsCellValues) {
    zuvtest::DataSetScratch scratch;
    BuiltGrid grid(true, 1, 2, 3, {0, 10, 30}, {0, 6}, {0, 2, 4});
    ASSERT_TRUE(grid.built());
    GridHeader& g = gd3DGrid;
    ASSERT_EQ(g.type, 1);
    const int cells = 4;
    std::vector<float> values(cells);
    for (int id = 1; id <= cells; ++id) values[id - 1] = 10.0f * id;
    for (int id = 1; id <= 3 * 2 * 3; ++id) g.nodes[id - 1]->value = 1000.0f + id;
    fnNewFunctionToScalarList(&g.scalarDataSets, MODULE_3DGRID, "concentration", values.data(), cells, cells, 10.0f,
                              40.0f, nullptr);
    grid.cell(2, 1, 2)->active = 0;
    rtSettings.doVolumeRayTrace = 1;
    grid3DDisplay.displayCells = 1;
    startSpace(0, 0, 0);
    ASSERT_EQ(rtConvertGroups[RT_GROUP_GRID_3D_VOLUME](), 0);
    RtVolumeGrid* grids = nullptr;
    ASSERT_EQ(vxGetVolumeGrids(&grids), 1);
    const RtVolumeGrid& v = grids[0];
    const RtVolumeDescription* d = v.description;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->nodeCountX, 4);
    EXPECT_EQ(d->nodeCountY, 3);
    EXPECT_EQ(d->nodeCountZ, 4);
    const int points = 4 * 3 * 4;
    // The lattice fills the grid's box.
    EXPECT_DOUBLE_EQ(v.points[v.lowNode].x, 0.0);
    EXPECT_DOUBLE_EQ(v.points[v.lowNode].z, 0.0);
    EXPECT_DOUBLE_EQ(v.points[v.highNode].x, 30.0);
    EXPECT_DOUBLE_EQ(v.points[v.highNode].y, 6.0);
    EXPECT_DOUBLE_EQ(v.points[v.highNode].z, 4.0);
    // Every value is a cell's; each centre holds its own cell's.
    for (int p = 0; p < points; ++p) {
        const double raw = 10.0 + 30.0 * v.values[p];
        EXPECT_NEAR(raw, std::round(raw / 10.0) * 10.0, 1e-9) << "point " << p;
    }
    for (int id = 1; id <= cells; ++id) {
        SCOPED_TRACE(id);
        const Mpoint3 c = gdGet3DGridCellCenter(id);
        int found = -1;
        for (int p = 0; p < points; ++p)
            if (v.points[p].x == c.x && v.points[p].y == c.y && v.points[p].z == c.z) found = p;
        ASSERT_GE(found, 0);
        EXPECT_NEAR(v.values[found], (10.0 * id - 10.0) / 30.0, 1e-12);
    }
    // Lattice cells (3 x 2 x 3) reaching into the inactive cell, the upper
    // one along x and z: two planes along x, two along z, both along y.
    int off = 0;
    for (int c = 0; c < 3; ++c)
        for (int b = 0; b < 2; ++b)
            for (int a = 0; a < 3; ++a) {
                const int p = a + 4 * (b + 3 * c);
                const bool reaches = a >= 1 && c >= 1;
                EXPECT_EQ(d->states[p], reaches ? 0 : 2) << a << " " << b << " " << c;
                off += d->states[p] == 0;
            }
    EXPECT_EQ(off, 8);
}

// Memory running out at each allocation of the volume in turn: each is
// told once, with the name of what ran out, and the group stops with 1;
// what was stored goes with the space (the sanitizer sees no leak and no
// second free). Past the last allocation the volume is stored.
TEST_F(RtGrids, VolumeAllocationFailuresAreToldAndStop) {
    BuiltGrid grid(true, 1, 2, 3, {0, 10}, {0, 10}, {0, 10});
    ASSERT_TRUE(grid.built());
    rtSettings.doVolumeRayTrace = 1;
    grid3DDisplay.displayCells = 1;
    std::set<std::string> named;
    int failures = 0, result = 1;
    for (long succeed = 0; succeed < 20 && result != 0; ++succeed) {
        SCOPED_TRACE(succeed);
        startSpace(0, 0, 0);
        zuvtest::MessageLog log;
        utFailAllocationAfter(succeed);
        result = rtConvertGroups[RT_GROUP_GRID_3D_VOLUME]();
        utFailAllocationAfter(-1);
        if (result != 0) {
            ++failures;
            ASSERT_EQ(log.texts().size(), 1u);
            const std::string text = log.texts()[0];
            EXPECT_NE(text.find("not have enough memory"), std::string::npos) << text;
            named.insert(text.substr(text.rfind('(') + 1));
        } else {
            EXPECT_TRUE(log.empty());
            RtVolumeGrid* grids = nullptr;
            EXPECT_EQ(vxGetVolumeGrids(&grids), 1);
        }
        vxFreeSpace();
    }
    EXPECT_EQ(result, 0);
    EXPECT_GE(failures, 5) << "the node, the description and its three arrays at least";
    EXPECT_EQ(named.count("rtConvertSceneForRayTracer)"), 1u);
    EXPECT_EQ(named.count("vxStoreVolumeGrid)"), 1u);
}

// The 2D grid's boundary: one node of square tubes, twelve triangles a
// side, around the sides of the cells that show data; an inactive corner
// cell takes its outer corner out of the boundary; hidden, no node.
TEST_F(RtGrids, BoundaryTubesFollowTheActiveCells) {
    BuiltGrid grid(false, 1, 2, 0, {0, 10, 20, 30}, {0, 10, 20}, {}, 0, 0, 4.0);
    ASSERT_TRUE(grid.built());
    grid.cell(3, 2)->active = 0;
    grid2DDisplay.gridBoundary.color = 6;
    grid2DDisplay.gridBoundary.u.line.width = 2;
    struct Case {
        const char* what;
        BYTE shown;
        int nodes, prims;
    };
    // Ten sides of ten units bound the five active cells.
    const Case cases[] = {{"shown", 1, 1, 10 * 12}, {"hidden", 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid2DDisplay.gridBoundary.display = c.shown;
        startSpace(0, 0, 0);
        ASSERT_EQ(rtConvertGroups[RT_GROUP_GRID_2D_BOUNDARY](), 0);
        RtNode* nodes = nullptr;
        RtPrim* prims = nullptr;
        ASSERT_EQ(vxGetNodes(&nodes), c.nodes);
        EXPECT_EQ(vxGetPrims(&prims), c.prims);
        if (c.nodes == 1) {
            EXPECT_STREQ(nodes[0].name, "2DGridBoundary");
            EXPECT_STREQ(nodes[0].material, "2DGridBoundary");
            EXPECT_EQ(nodes[0].transparency, 0.0);
            double rgb[3];
            drGetPaletteColor(6, &rgb[0], &rgb[1], &rgb[2]);
            EXPECT_DOUBLE_EQ(nodes[0].color[0], rgb[0]);
            Mpoint3* vertices = nullptr;
            const int count = vxGetVertices(&vertices);
            ASSERT_GT(count, 0);
            double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
            bool nearOuterCorner = false;
            for (int i = 0; i < count; ++i) {
                const double p[3] = {vertices[i].x, vertices[i].y, vertices[i].z};
                for (int a = 0; a < 3; ++a) lo[a] = std::fmin(lo[a], p[a]), hi[a] = std::fmax(hi[a], p[a]);
                if (std::hypot(p[0] - 30.0, p[1] - 20.0) < 3.0) nearOuterCorner = true;
            }
            // Half a width around the grid's outline each way, the grid's
            // plane in the middle.
            const double half = 0.0 - lo[0];
            EXPECT_GT(half, 0.0);
            EXPECT_LT(half, 3.0);
            EXPECT_NEAR(lo[1], -half, 1e-9);
            EXPECT_NEAR(hi[0], 30.0 + half, 1e-9);
            EXPECT_NEAR(hi[1], 20.0 + half, 1e-9);
            EXPECT_NEAR((lo[2] + hi[2]) / 2, 4.0, 1e-9);
            EXPECT_FALSE(nearOuterCorner) << "the inactive corner cell is outside the boundary";
        }
        vxFreeSpace();
    }
}

}  // namespace raytrace_grid_test
