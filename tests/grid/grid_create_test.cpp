// Grid-line steps, creation defaults from the settings file, and builds.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "grid_fixture.h"
#include "support/scratch.h"

namespace {

// Copies the grid lines that fdiGetCellSteps allocates into a vector and frees the array, so the
// tests own no raw memory. The count covers lines, one more than the cells, and it is handed out
// even when the array stays null and the vector is empty.
std::vector<double> steps(double length, double base, double bias, double limit, int* positions) {
    double* X = nullptr;
    *positions = fdiGetCellSteps(length, base, bias, limit, &X);
    std::vector<double> out;
    if (X) out.assign(X, X + *positions);
    std::free(X);
    return out;
}

TEST(GridSteps, BaseBiasAndLimit) {
    // In the first case the cells grow 10, 15, 22.5 up to position 47.5, and the remaining 52.5
    // becomes two cells of 26.25. In the last case the cell after 15 would be 7.5, below the limit
    // of 10, so a bias under 1 makes the limit a lower bound that ends the shrinking.
    const struct {
        double length, base, bias, limit;
        std::vector<double> positions;
    } cases[] = {
        {100, 10, 1.5, 50, {0, 10, 25, 47.5, 73.75, 100}},  // the back-off gives back one grown cell
        {100, 40, 2, 100, {0, 50, 100}},                    // no cell could grow: two halves
        {100, 10, 1, 50, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        {5, 10, 1.2, 50, {0, 5}},  // a base longer than the length: one cell
        // Shrinking cells: 30, 15, then the rest in six equal cells of 55 / 6.
        {100, 30, 0.5, 10, {0, 30, 45, 45 + 55 / 6.0, 45 + 110 / 6.0, 72.5, 45 + 220 / 6.0, 45 + 275 / 6.0, 100}},
    };
    for (const auto& c : cases) {
        int n = 0;
        const std::vector<double> got = steps(c.length, c.base, c.bias, c.limit, &n);
        // Fatal on a mismatch, because the loop below indexes the expected list by the size of the
        // result.
        ASSERT_EQ(got.size(), c.positions.size()) << c.base << " " << c.bias;
        for (std::size_t q = 0; q < got.size(); ++q) EXPECT_NEAR(got[q], c.positions[q], 1e-9) << q;
        EXPECT_NEAR(got.back(), c.length, 0.001);
    }
}

TEST(GridSteps, SizesThatCannotDivideTheLengthEndAtOnce) {
    // Each of these would grow for ever or divide by the limit.
    const double cases[][4] = {{100, 0, 1.5, 50}, {100, -1, 1.5, 50}, {100, 10, 0, 50},
                               {100, 10, -2, 50}, {100, 10, 0.5, 0},  {100, 10, 0.5, -3}};
    for (const auto& c : cases) {
        // Starts at -1 so that the 0 checked below can come only from the call.
        int n = -1;
        EXPECT_TRUE(steps(c[0], c[1], c[2], c[3], &n).empty());
        EXPECT_EQ(n, 0);
    }
    // Too many cells for 16-bit indices: counted, nothing allocated.
    int n = 0;
    // Unit cells over this length give about 1e9 lines, which still fits an int. The count comes
    // back without an array, so a caller can tell "too many cells" from sizes that give 0.
    EXPECT_TRUE(steps(1e9, 1, 1, 50, &n).empty());
    EXPECT_GT(n - 1, kGridMaxCellsPerDirection);
}

TEST(GridSteps, ByNumberOfCells) {
    double* X = nullptr;
    // A bias of 1 is the case where the closed form of a geometric sum would divide by zero, so
    // equal cells need their own check.
    ASSERT_TRUE(fdiGetCellStepsViaNumcells(70, 1.0, 7, &X));
    for (int q = 0; q <= 7; ++q) EXPECT_NEAR(X[q], 10.0 * q, 1e-9);
    std::free(X);
    // The first cell a follows from a * (1 + 2 + 4) = 70, so a is 10 and the lines fall at 10, 30
    // and 70. The earlier array has to be freed first, since this call overwrites X.
    ASSERT_TRUE(fdiGetCellStepsViaNumcells(70, 2.0, 3, &X));  // 10, 20, 40
    EXPECT_NEAR(X[1], 10, 1e-9);
    EXPECT_NEAR(X[2], 30, 1e-9);
    EXPECT_NEAR(X[3], 70, 1e-9);
    std::free(X);
}

TEST(GridCreation, AMissingSettingsFileGivesTheDefaultGrid) {
    zuvtest::ScratchDir dir;
    // Only the name is made and no file is written, so all three readers have to supply their own
    // defaults.
    const std::string ini = dir.file("none.ini");
    fdReadCreateGridDefaults(ini.c_str());
    fdRead3DGridDefaults(ini.c_str());
    fdRead2DGridDefaults(ini.c_str());
    EXPECT_EQ(gd2DGrid.type, 0);
    EXPECT_EQ(gd3DGrid.type, 1);
    // The build gets a copy, so the stored defaults do not depend on what it does with its
    // parameters.
    GridCreationParams p = fdCreateGridDefaults;
    ASSERT_TRUE(fdiBuild3DGrid(&p, 1, nullptr, nullptr, nullptr, false));
    const GridHeader& g = gd3DGrid;
    // A code names a world axis, 1 to 3 for x to z, and its sign gives the direction: i runs down
    // y, j up x and k down z. Cells here are 10 long each way, which puts the centre of cell 1 at
    // x 5, y 95 and z 35.
    EXPECT_EQ(g.codeI, -2);
    EXPECT_EQ(g.codeJ, 1);
    EXPECT_EQ(g.codeK, -3);
    EXPECT_EQ(g.countX, 10);
    EXPECT_EQ(g.countY, 10);
    EXPECT_EQ(g.countZ, 4);
    EXPECT_EQ(g.lengthX, 100);
    EXPECT_EQ(g.lengthZ, 40);
    EXPECT_EQ(g.angle, 0);
    EXPECT_EQ(g.originX, 0);
    // Cell 1 is at the top, the largest y and the smallest x.
    const Mpoint3 c = gdGet3DGridCellCenter(1);
    EXPECT_NEAR(c.x, 5, 1e-9);
    EXPECT_NEAR(c.y, 95, 1e-9);
    EXPECT_NEAR(c.z, 35, 1e-9);
    EXPECT_EQ(g.nodes[0]->value, 40.0f);  // a node's value is its z
    // This grid was built by a direct call with no BuiltGrid object to own it, so the test
    // releases it; true selects the 3D grid and false the 2D one.
    BuiltGrid::release(true);
}

TEST(GridCreation, SettingsValuesOutOfRange) {
    zuvtest::ScratchDir dir;
    // A missing key and an unusable value fall back differently: without Number Cells Z the count
    // is 4, but 0 or -3 gives 10; without Limit X the limit is 50, but 0 or 1e-7 gives 10. A 2D
    // type of 5 becomes 1, and usable values such as 7 or 0.5 pass through.
    const struct {
        std::string text;
        int numZ;
        double baseZ, limitX, biasY;
        int type2D;
    } cases[] = {
        {"", 4, 4.0, 50.0, 1.0, 0},
        {"Number Cells Z=0\nBase Z=0\n2D Grid Type=5\n", 10, 10.0, 50.0, 1.0, 1},
        {"Number Cells Z=-3\nBase Z=2e38\nLimit X=0\nBias Y=0\n2D Grid Type=1\n", 10, 10.0, 10.0, 1.0, 1},
        {"Number Cells Z=7\nBase Z=0.5\nLimit X=1e-7\nBias Y=0.5\n", 7, 0.5, 10.0, 0.5, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own file, so a key left out here cannot be answered by an earlier
        // case.
        const std::string ini =
            dir.write("case" + std::to_string(n++) + ".ini", "[Create Finite Difference Grid]\n" + c.text + "\n");
        fdReadCreateGridDefaults(ini.c_str());
        fdRead2DGridDefaults(ini.c_str());
        EXPECT_EQ(fdCreateGridDefaults.numCellsZ, c.numZ) << c.text;
        EXPECT_EQ(fdCreateGridDefaults.baseZ, c.baseZ) << c.text;
        EXPECT_EQ(fdCreateGridDefaults.limitX, c.limitX) << c.text;
        EXPECT_EQ(fdCreateGridDefaults.biasY, c.biasY) << c.text;
        EXPECT_EQ(gd2DGrid.type, c.type2D) << c.text;
    }
}

TEST(GridCreation, DefaultsWrittenAndReadBackAreEqual) {
    zuvtest::ScratchDir dir;
    const std::string ini = dir.file("round.ini");
    // Filled by position, so the order of the fields matters. The x and y values of each group
    // differ, so a mix-up of the two axes on saving or reading shows.
    GridCreationParams written{1.5, -2.25, 3, 120, 80, 33, 12.5, 1.2, 0.8, 1.1, 7, 9, 3, 2.5, 3.5, 1.5, 40, 30, 0.5, 1, 0, 1};
    fdCreateGridDefaults = written;
    gd2DGrid.type = 1, gd2DGrid.codeI = 3, gd2DGrid.codeJ = -1;
    gd3DGrid.type = 0, gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3;
    fdSaveCreateGridDefaults(ini.c_str());
    // Without this clearing the comparison would pass on values still in memory, even if nothing
    // had been read back.
    fdCreateGridDefaults = GridCreationParams{};
    gd2DGrid = GridHeader{};
    gd3DGrid = GridHeader{};
    fdReadCreateGridDefaults(ini.c_str());
    fdRead2DGridDefaults(ini.c_str());
    fdRead3DGridDefaults(ini.c_str());
    const GridCreationParams& r = fdCreateGridDefaults;
    const double a[] = {written.originX, written.originY, written.originZ, written.lengthX, written.lengthY,
                        written.lengthZ, written.angle,   written.biasX,   written.biasY,   written.biasZ,
                        written.baseX,   written.baseY,   written.baseZ,   written.limitX,  written.limitY,
                        written.limitZ};
    const double b[] = {r.originX, r.originY, r.originZ, r.lengthX, r.lengthY, r.lengthZ, r.angle,  r.biasX,
                        r.biasY,   r.biasZ,   r.baseX,   r.baseY,   r.baseZ,   r.limitX,  r.limitY, r.limitZ};
    // Compared without tolerance: a double has to survive the trip through the text file exactly.
    for (std::size_t q = 0; q < std::size(a); ++q) EXPECT_EQ(a[q], b[q]) << q;
    EXPECT_EQ(r.numCellsX, 7);
    EXPECT_EQ(r.numCellsY, 9);
    EXPECT_EQ(r.numCellsZ, 3);
    EXPECT_EQ(r.useBaseX, 1);
    EXPECT_EQ(r.useBaseY, 0);
    EXPECT_EQ(r.useBaseZ, 1);
    EXPECT_EQ(gd2DGrid.type, 1);
    EXPECT_EQ(gd2DGrid.codeI, 3);
    EXPECT_EQ(gd2DGrid.codeJ, -1);
    EXPECT_EQ(gd3DGrid.type, 0);
    EXPECT_EQ(gd3DGrid.codeK, 3);
}

TEST(GridCreation, ADirectionBeyondSixteenBitIndicesIsRefused) {
    MessageLog log;
    gd3DGrid = GridHeader{};
    // Resetting the header drops the axis codes, so they are set again before each build.
    gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
    // 40000 cells along y exceed 32767, the largest signed 16-bit index, while x and z are small,
    // so the warning has to name y alone.
    GridCreationParams p{0, 0, 0, 100, 100, 10, 0, 1, 1, 1, 2, 40000, 1, 10, 10, 10, 50, 50, 50, 0, 0, 0};
    EXPECT_FALSE(fdiBuild3DGrid(&p, 1, nullptr, nullptr, nullptr, false));
    EXPECT_TRUE(log.contains(mkWarning, "Y-dimension"));
    // The refusal leaves no arrays behind in the header, so there is nothing to release.
    EXPECT_EQ(gd3DGrid.cells, nullptr);
    EXPECT_EQ(gd3DGrid.coordX, nullptr);
    // The counts are given in the order i, j, k; with k on axis 3, the 33000 lands on z.
    EXPECT_FALSE(fdBuildUnitGrid(2, 2, 33000));
    EXPECT_TRUE(log.contains(mkWarning, "Z-dimension"));
}

TEST(GridCreation, UnitGridAndPerCellArrays) {
    gd3DGrid = GridHeader{};
    gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
    // With i on y and j on x, the counts 3, 4, 2 become 3 along y, 4 along x and 2 along z.
    ASSERT_TRUE(fdBuildUnitGrid(3, 4, 2));
    EXPECT_EQ(gd3DGrid.countY, 3);
    EXPECT_EQ(gd3DGrid.countX, 4);
    EXPECT_EQ(gd3DGrid.countZ, 2);
    EXPECT_EQ(gd3DGrid.coordY[3], 3);
    BuiltGrid::release(true);

    // A mesh-centred 2D grid given cell activity: a node is active while
    // any of its cells is.
    gd2DGrid = GridHeader{};
    gd2DGrid.type = 0, gd2DGrid.codeI = -2, gd2DGrid.codeJ = 1;
    // This value wins over the z origin of 0 in the parameters: both the grid's origin and its
    // node values become 7.
    gd2DGrid.defaultThirdCoordinate = 7;
    GridCreationParams p{0, 0, 0, 2, 2, 0, 0, 1, 1, 1, 2, 2, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0};
    const BYTE active[4] = {0, 1, 1, 1};
    ASSERT_TRUE(fdiBuild2DGrid(&p, 1, nullptr, active, nullptr, false));
    EXPECT_EQ(gd2DGrid.countZ, 0);
    EXPECT_EQ(gd2DGrid.originZ, 7);
    EXPECT_EQ(gd2DGrid.nodes[0]->value, 7.0f);
    EXPECT_EQ(gd2DGrid.cells[0]->active, 0);
    EXPECT_EQ(gd2DGrid.nodes[0]->active, 0);  // node (1, 1) touches only cell 1
    // Node 2 lies on an edge between cell 1 and an active cell, and one active cell is enough.
    EXPECT_EQ(gd2DGrid.nodes[1]->active, 1);
    EXPECT_EQ(gd2DGrid.hasDataSets, 1);
    BuiltGrid::release(false);
}

// A 2D grid's node value is the world coordinate across its plane; a grid
// in the x-y plane takes it without placing each node, so rotated, raised
// and standing grids must all agree with the node's own placement.
TEST(GridCreation, ANodeValueIsItsWorldCoordinateAcrossThePlane) {
    struct Case {
        int codeI, codeJ;
        double ox, oy, oz, angle;
        int across;  // world axis across the plane: 0 x, 1 y, 2 z
    };
    // The axis across the plane is the one neither code names: codes 1 and -3 leave y, codes -3
    // and 2 leave x.
    const Case cases[] = {
        {-2, 1, 500000.5, 4100000.25, 0, 0, 2},
        {1, 2, -30, 12, 817.125, 33.5, 2},
        {2, -1, 3, 4, -0.1, 300, 2},
        {1, -3, 40, 7.75, -12, 25, 1},
        {-3, 2, 5.5, -60, 2, 70, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.codeI << "," << c.codeJ << " at " << c.angle);
        const std::vector<double> a = {0, 1.5, 4, 4.5}, b = {0, 2, 3};
        std::vector<double> lines[3];
        // The absolute code selects the axis that gets the lines; the third list stays empty
        // because the grid is a single plane.
        lines[std::abs(c.codeI) - 1] = a;
        lines[std::abs(c.codeJ) - 1] = b;
        BuiltGrid g(false, c.codeI, c.codeJ, 0, lines[0], lines[1], lines[2], c.ox, c.oy, c.oz, c.angle, 1);
        ASSERT_TRUE(g.built());
        for (int n = 1; n <= 4 * 3; ++n) {
            const Mpoint3 p = gdGet2DGridNodeXYZ(n);
            const double world[3] = {p.x, p.y, p.z};
            // The placement is rounded to float as the stored value is, which allows an exact
            // comparison. A coordinate such as -0.1 differs between float and double and would
            // fail unrounded.
            EXPECT_EQ(gd2DGrid.nodes[n - 1]->value, static_cast<float>(world[c.across])) << "node " << n;
        }
    }
}

}  // namespace
