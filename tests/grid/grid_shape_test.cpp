// Corner orders, faces, normals, sizes and world-order indices of cells.
#include <cmath>

#include "grid_fixture.h"

namespace {

// The basic corner c (0..7) of cell (1, 1, 1) of the current 3D grid.
int corner(int c) {
    static const int o[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const GridHeader& g = gd3DGrid;
    return gdGet3DGridNodeId(1 + o[c][0], 1 + o[c][1], 1 + o[c][2], g.codeI, g.codeJ, g.codeK);
}

TEST(GridShape, HexahedronOrderFollowsTheWorldWhateverTheCodes) {
    const struct {
        int ci, cj, ck;
        int order[8];
    } cases[] = {
        {2, -1, 3, {0, 1, 2, 3, 4, 5, 6, 7}},
        {-2, 1, -3, {6, 7, 4, 5, 2, 3, 0, 1}},
        {-2, -1, -3, {5, 4, 7, 6, 1, 0, 3, 2}},
    };
    for (const auto& c : cases) {
        BuiltGrid grid(true, c.ci, c.cj, c.ck, {0, 1, 2}, {0, 1, 2}, {0, 1, 2});
        ASSERT_TRUE(grid.built());
        int ids[8];
        gdGet3DGridCellHexNodeIds(grid.cell(1, 1, 1)->id, ids);
        for (int h = 0; h < 8; ++h) EXPECT_EQ(ids[h], corner(c.order[h])) << c.ci << c.cj << c.ck << " h" << h;
        // Whatever the codes, h0 is the corner at max x, min y, min z.
        double xyz[3], lo[3], hi[3];
        gdGet3DGridNodeXYZ(xyz, ids[0]);
        gdGet3DGridCellBounds(1, 1, 1, &lo[0], &hi[0], &lo[1], &hi[1], &lo[2], &hi[2]);
        EXPECT_EQ(xyz[0], hi[0]);
        EXPECT_EQ(xyz[1], lo[1]);
        EXPECT_EQ(xyz[2], lo[2]);
        // The hexahedron's top face is h4..h7; face 6 leaves the output alone.
        int face[4] = {-9, -9, -9, -9};
        gdGet3DGridCellHexFaceNodeIds(grid.cell(1, 1, 1), 1, face);
        for (int q = 0; q < 4; ++q) EXPECT_EQ(face[q], ids[4 + q]);
        int untouched[4] = {-9, -9, -9, -9};
        gdGet3DGridCellHexFaceNodeIds(grid.cell(1, 1, 1), 6, untouched);
        EXPECT_EQ(untouched[0], -9);
    }
}

TEST(GridShape, GridFaceNodesTurnWithTheSignOfTheCodeProduct) {
    // Face 0 (+i) in table order: offsets (1,0,0), (1,1,0), (1,1,1), (1,0,1).
    const struct {
        int ci, cj, ck;
        bool reversed;
    } cases[] = {{-2, 1, 3, false}, {1, 2, -3, false}, {1, 2, 3, true}, {-2, 1, -3, true}};
    for (const auto& c : cases) {
        BuiltGrid grid(true, c.ci, c.cj, c.ck, {0, 1, 2}, {0, 1, 2}, {0, 1, 2});
        int ids[4];
        gdGet3DGridCellFaceNodeIds(grid.cell(1, 1, 1), 0, ids);
        const int table[4] = {corner(1), corner(2), corner(6), corner(5)};
        for (int q = 0; q < 4; ++q) EXPECT_EQ(ids[q], table[c.reversed ? 3 - q : q]) << c.ci << c.cj << c.ck;
    }
}

TEST(GridShape, NormalsSizesAndAreas) {
    BuiltGrid grid(true, -2, 1, -3, {0, 10, 30}, {0, 5, 20}, {0, 2, 6}, 100, 200, 50, 90);
    double normals[6][3];
    gdGet3DGridFaceNormals(normals);
    // +i runs toward -y; turned by 90 degrees it points toward +x.
    EXPECT_NEAR(normals[0][0], 1, 1e-9);
    EXPECT_NEAR(normals[0][1], 0, 1e-9);
    EXPECT_EQ(normals[4][2], -1);  // +k points down, never turned
    double sx, sy, sz;
    // Cell (1, 1, 1): largest y, smallest x, top layer: widths 10, 15, 4.
    gdGet3DGridCellSize(1, 1, 1, &sx, &sy, &sz);
    EXPECT_EQ(sx, 10);
    EXPECT_EQ(sy, 15);
    EXPECT_EQ(sz, 4);
    double ax, ay, az;
    gdGet3DGridCellFaceAreas(grid.cell(1, 1, 1)->id - 1, &ax, &ay, &az);
    EXPECT_EQ(ax, 60);
    EXPECT_EQ(ay, 40);
    EXPECT_EQ(az, 150);
    EXPECT_EQ(gdGet3DGridCellElevationAtFraction(1, 1, 1, 0.0), 52);
    EXPECT_EQ(gdGet3DGridCellElevationAtFraction(1, 1, 1, 0.5), 54);
    EXPECT_EQ(gdGet3DGridCellElevationAtFraction(1, 1, 1, 1.5), 58);
    // Local coordinates clamp their indices.
    double x, y, z;
    gdGet3DGridNodeLocalXYZ(&x, &y, &z, 0, -4, 99);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(z, 0);
    // World order: the cell at the smallest x, y and z is index 0.
    EXPECT_EQ(gdGet3DGridWorldOrderIndex(2, 1, 2, 0), 0);
    EXPECT_EQ(gdGet3DGridWorldOrderIndex(3, 1, 3, 1), 0);
    EXPECT_EQ(gdGet3DGridWorldOrderIndex(1, 3, 1, 1), 3 * (2 + 2 * 3) + 2);
}

TEST(GridShape, FaceCornersLieOnTheSideOfTheFaceDirection) {
    // Face 0 (+i) with code i = -1 lies on the side of the smallest x.
    BuiltGrid grid(true, -1, 2, 3, {0, 10, 20}, {0, 5}, {0, 2});
    const struct {
        int face, axis;
        double side;
    } cases[] = {{0, 0, 10}, {1, 0, 20}, {2, 1, 5}, {3, 1, 0}, {4, 2, 2}, {5, 2, 0}};
    for (const auto& c : cases) {
        double corners[4][3];
        gdGet3DGridCellFaceCorners(grid.cell(1, 1, 1), c.face, corners);
        for (int q = 0; q < 4; ++q) EXPECT_EQ(corners[q][c.axis], c.side) << "face " << c.face;
        // The four corners span the other two axes of the cell.
        EXPECT_NE(corners[0][(c.axis + 1) % 3], corners[2][(c.axis + 1) % 3]);
        EXPECT_NE(corners[0][(c.axis + 2) % 3], corners[2][(c.axis + 2) % 3]);
    }
}

TEST(GridShape, TwoDimensionalCornersCounterClockwise) {
    // (codes, whether c0..c3 already turn counter-clockwise seen from +z)
    const struct {
        int ci, cj;
        bool forward;
    } cases[] = {{-2, 1, true}, {1, 2, true}, {2, 1, false}, {-1, -2, true}, {1, -2, false}};
    int basic[4], ccw[4];
    for (const auto& c : cases) {
        BuiltGrid grid(false, c.ci, c.cj, 0, {0, 1}, {0, 1}, {});
        gdGet2DGridCellNodeIds(1, basic);
        gdGet2DGridCellNodeIdsCCW(1, ccw);
        const int expected[4] = {basic[0], basic[c.forward ? 1 : 3], basic[2], basic[c.forward ? 3 : 1]};
        for (int q = 0; q < 4; ++q) EXPECT_EQ(ccw[q], expected[q]) << c.ci << " " << c.cj;
        // Check the turn itself: the signed area of the corners is positive.
        double area = 0;
        for (int q = 0; q < 4; ++q) {
            const Mpoint3 a = gdGet2DGridNodeXYZ(ccw[q]), b = gdGet2DGridNodeXYZ(ccw[(q + 1) % 4]);
            area += a.x * b.y - b.x * a.y;
        }
        EXPECT_GT(area, 0) << c.ci << " " << c.cj;
    }
    BuiltGrid turned(false, 1, 2, 0, {0, 1}, {0, 1}, {});
    double dirs[4][3];
    gdGet2DGridSideDirections(dirs);
    EXPECT_EQ(dirs[0][0], 1);
    EXPECT_EQ(dirs[1][0], -1);
    EXPECT_EQ(dirs[2][1], 1);
    EXPECT_EQ(dirs[3][1], -1);
}

}  // namespace
