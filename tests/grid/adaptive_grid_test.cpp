// Grid lines around refine points, the checks of a definition and the
// adaptive builds.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/grid/adaptive_grid_build.h"
#include "grid_fixture.h"
#include "support/scratch.h"

namespace {

// The default maximum size of 1e37 is so large that it sets no practical limit on how far cells
// may grow.
RefinePoint point(double position, double base, double bias, double maxSize = 1e37) {
    RefinePoint p;
    p.position = position;
    p.baseSize = base;
    p.bias = bias;
    p.maxSize = maxSize;
    return p;
}

// Runs the step computation for one axis and returns its grid lines as a vector. The function
// allocates the array itself, so it is copied and freed here; if none was made, the result is
// empty.
std::vector<double> define(double length, std::vector<RefinePoint> centers, std::vector<RefinePoint> boundaries) {
    double* X = nullptr;
    const int cells = fdiDefineStepsAndNumCells(0, length, static_cast<int>(centers.size()), centers.data(),
                                                static_cast<int>(boundaries.size()), boundaries.data(), &X);
    std::vector<double> out;
    // A row of n cells has n + 1 lines, both ends included.
    if (X) out.assign(X, X + cells + 1);
    std::free(X);
    return out;
}

// A malloc'd array, as the definition holds them.
RefinePoint* array(std::vector<RefinePoint> points) {
    auto* a = static_cast<RefinePoint*>(std::malloc(points.size() * sizeof(RefinePoint)));
    std::copy(points.begin(), points.end(), a);
    return a;
}

TEST(AdaptiveSteps, LinesAroundRefinePoints) {
    // In the first case the cells beside 40 are 5 wide and double outwards: 45, 55, 75, then 25 is
    // left up to 100. On the other side 35 and 25 follow, and the remaining 25 is halved at 12.5.
    // In the second case a cell of 10 centred on 2 would run from -3 to 7, so it starts at 0, and
    // the 13 left over is split into two of 6.5.
    const struct {
        const char* what;
        double length;
        std::vector<RefinePoint> centers, boundaries;
        std::vector<double> expected;
    } cases[] = {
        {"one boundary point: cells shrink toward it and grow away", 100, {}, {point(40, 5, 2)},
         {0, 12.5, 25, 35, 40, 45, 55, 75, 100}},
        {"a centre point nearer the origin than half its cell", 20, {point(2, 10, 1)}, {}, {0, 7, 13.5, 20}},
        {"a crowded later point is dropped", 100, {}, {point(40, 5, 2), point(43, 5, 2)},
         {0, 12.5, 25, 35, 40, 45, 55, 75, 100}},
        {"the gap splits by the biases at 10", 40, {}, {point(0, 10, 1), point(40, 10, 3)}, {0, 10, 25, 40}},
        {"points on both ends are in range", 10, {}, {point(0, 5, 1), point(10, 5, 1)}, {0, 5, 10}},
    };
    for (const auto& c : cases) {
        const std::vector<double> got = define(c.length, c.centers, c.boundaries);
        // A wrong count has to stop the test here, because the loop below indexes both vectors
        // together.
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        for (std::size_t q = 0; q < got.size(); ++q) EXPECT_NEAR(got[q], c.expected[q], 1e-9) << c.what << " " << q;
    }
}

TEST(AdaptiveSteps, CellsAroundACentrePointAreCentredOnIt) {
    const std::vector<double> got = define(100, {point(50, 4, 1.5)}, {});
    ASSERT_GE(got.size(), 4u);
    bool found = false;
    for (std::size_t q = 0; q + 1 < got.size(); ++q) {
        EXPECT_LT(got[q], got[q + 1]);
        // A cell of size 4 centred on 50 runs from 48 to 52. The point lies in the middle of a
        // cell, so no line is expected at 50 itself.
        if (std::abs(got[q] - 48) < 1e-9 && std::abs(got[q + 1] - 52) < 1e-9) found = true;
    }
    EXPECT_TRUE(found);
    EXPECT_NEAR(got.back(), 100, 1e-6);
}

TEST(AdaptiveChecks, OutOfRangeAndUnusableRefinePointsAreDropped) {
    MessageLog log;
    int centers = 3, boundaries = 2;
    // Only the second point survives: -1 lies before the axis, 0 is on its end and still counts as
    // inside, and 20 has a base size of zero.
    RefinePoint* c = array({point(-1, 5, 2), point(0, 5, 2), point(20, 0, 2)});
    // Both go: 100.5 is past the length of 100, and 50 has a negative maximum size.
    RefinePoint* b = array({point(100.5, 5, 2), point(50, 5, 2, -1)});
    // Dropping points is not a failure, so the result is still true. The counts and arrays are
    // passed by address because they are changed: an array left without points becomes null, while
    // the other still has to be freed by the test. The final 2 selects the Y-axis named in the
    // messages.
    EXPECT_TRUE(fdiCheckRefinePointsRange(100, &centers, &c, &boundaries, &b, 2));
    ASSERT_EQ(centers, 1);
    EXPECT_EQ(c[0].position, 0);
    EXPECT_EQ(boundaries, 0);
    EXPECT_EQ(b, nullptr);
    EXPECT_TRUE(log.contains(mkWarning, "Out of range cell center refine point detected."));
    EXPECT_TRUE(log.contains(mkWarning, "Out of range cell boundary refine point detected."));
    EXPECT_TRUE(log.contains(mkWarning, "at 20 along the Y-axis"));
    EXPECT_TRUE(log.contains(mkWarning, "at 50 along the Y-axis"));
    std::free(c);
}

TEST(AdaptiveChecks, AnAxisWithoutPointsOrCountIsInsufficient) {
    MessageLog log;
    gd3DGrid = GridHeader{};
    gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
    AdaptiveGridDef def;
    fdiInitAdaptiveGridDef(&def);
    def.numCellsI = 4;
    def.numCellsJ = 4;
    def.numCellsK = 0;
    EXPECT_FALSE(fdiCheck3DRefineInfo(&def));
    EXPECT_TRUE(log.contains(
        mkStop, "Error in grid poly file.  Information to define cell size in the Z-dimension is not sufficient."));
    def.numCellsK = 2;
    EXPECT_TRUE(fdiCheck3DRefineInfo(&def));
    // A 2D grid in plane xz checks x and z, not y.
    gd2DGrid = GridHeader{};
    gd2DGrid.codeI = 3, gd2DGrid.codeJ = 1;
    def.numCellsI = 0;
    def.numCellsJ = 0;
    EXPECT_FALSE(fdiCheck2DRefineInfo(&def));
    EXPECT_TRUE(log.contains(mkStop, "X-dimension"));
    // One refine point is enough for z without any cell count, while x, which is J here, gets by
    // with a count alone.
    def.boundaryZ = array({point(5, 1, 1)});
    def.numBoundaryZ = 1;
    def.numCellsJ = 3;
    EXPECT_TRUE(fdiCheck2DRefineInfo(&def));
    fdiFreeAdaptiveGridDef(&def);
}

TEST(AdaptiveBuild, ThreeDimensionalGridFromADefinition) {
    gd3DGrid = GridHeader{};
    gd3DGrid.type = 0;
    gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
    AdaptiveGridDef def;
    fdiInitAdaptiveGridDef(&def);
    def.originX = 10, def.originY = 20, def.originZ = -5;
    def.lengthX = 100, def.lengthY = 50, def.lengthZ = 10;
    def.numCellsI = 5;  // y: five cells of 10
    def.numCellsK = 2;
    def.boundaryX = array({point(40, 5, 2)});
    def.numBoundaryX = 1;
    ASSERT_TRUE(fdiBuild3DAdaptiveGrid(&def));
    EXPECT_EQ(gd3DGrid.countX, 8);
    EXPECT_EQ(gd3DGrid.countY, 5);
    EXPECT_EQ(gd3DGrid.countZ, 2);
    EXPECT_EQ(gd3DGrid.coordX[4], 40);
    EXPECT_EQ(gd3DGrid.elevationStale, 1);  // built at the next display
    EXPECT_EQ(gd3DGrid.originX, 10);
    const Mpoint3 c = gdGet3DGridCellCenter(1);
    EXPECT_NEAR(c.x, 16.25, 1e-9);
    EXPECT_NEAR(c.y, 65, 1e-9);
    fdiFreeAdaptiveGridDef(&def);
    BuiltGrid::release(true);

    MessageLog log;
    fdiInitAdaptiveGridDef(&def);
    def.lengthX = def.lengthY = def.lengthZ = 10;
    def.numCellsI = def.numCellsJ = 2;  // nothing along z
    EXPECT_FALSE(fdiBuild3DAdaptiveGrid(&def));
    EXPECT_TRUE(log.contains(mkStop, "Error computing 3D grid: fdiBuild3DAdaptiveGrid"));
    // A refused definition leaves no coordinate array behind.
    EXPECT_EQ(gd3DGrid.coordX, nullptr);
}

TEST(AdaptiveBuild, TwoDimensionalGridInItsPlane) {
    gd2DGrid = GridHeader{};
    gd2DGrid.codeI = -2, gd2DGrid.codeJ = 1;
    gd2DGrid.defaultThirdCoordinate = 12;
    AdaptiveGridDef def;
    fdiInitAdaptiveGridDef(&def);
    def.lengthX = 100, def.lengthY = 30;
    def.numCellsI = 3;
    def.centerX = array({point(2, 10, 1)});
    def.numCenterX = 1;
    ASSERT_TRUE(fdiBuild2DAdaptiveGrid(&def));
    EXPECT_EQ(gd2DGrid.countY, 3);
    EXPECT_EQ(gd2DGrid.countZ, 0);
    EXPECT_EQ(gd2DGrid.coordX[1], 7);
    // The 2D grid lies in the xy plane, and its default third coordinate supplies both the z
    // origin and the node values.
    EXPECT_EQ(gd2DGrid.originZ, 12);
    EXPECT_EQ(gd2DGrid.nodes[0]->value, 12.0f);
    fdiFreeAdaptiveGridDef(&def);
    BuiltGrid::release(false);
}

// An adaptive grid file in a scratch folder, removed afterwards.
class AdaptiveFile {
public:
    explicit AdaptiveFile(const std::string& text) : path_(dir_.write("site.agg", text)) {}
    const char* path() const { return path_.c_str(); }

private:
    // Must stay declared before path_: members are initialised in this order, and path_ comes from
    // writing into the folder.
    zuvtest::ScratchDir dir_;
    std::string path_;
};

TEST(AdaptiveOpen, AGridInPlaneXzChecksTheRefinePointsOfBothItsAxes) {
    MessageLog log;
    gd2DGrid = GridHeader{};
    AdaptiveFile file("AGG2D\nIJ -z +x\nBNDX 0 100\nBNDZ 0 40\nNROW 4\nNCOL 10\nCBZ 55 2 1.5\nCBZ 20 2 1.5\n");
    ASSERT_TRUE(fdOpen2DAdaptiveGridFile(file.path()));
    EXPECT_TRUE(log.contains(mkWarning, "Out of range cell boundary refine point detected."));
    EXPECT_EQ(gd2DGrid.codeI, -3);
    EXPECT_EQ(gd2DGrid.countY, 0);
    EXPECT_EQ(gd2DGrid.countX, 10);
    // The z lines gather round the one point left, at 20.
    bool atPoint = false;
    // The loop includes countZ itself because there is one more line than there are cells.
    for (int q = 0; q <= gd2DGrid.countZ; ++q) atPoint = atPoint || gd2DGrid.coordZ[q] == 20;
    EXPECT_TRUE(atPoint);
    EXPECT_EQ(gd2DGrid.coordZ[gd2DGrid.countZ], 40);
    BuiltGrid::release(false);
}

// A grid in memory stays, axes and plane included, when the file that would
// replace it is refused; a sound file replaces it.
TEST(AdaptiveOpen, ARefusedFileKeepsTheGridInMemory) {
    struct Case {
        const char* what;
        // The first text has no NCOL and no refine point for x, so that axis cannot be divided;
        // the second differs only by adding NCOL.
        const char* text;
        bool replaced;
    } cases[] = {
        {"an axis it cannot divide", "AGG2D\nIJ -z +x\nBNDX 0 100\nBNDZ 0 40\nNROW 4\n", false},
        {"sound", "AGG2D\nIJ -z +x\nBNDX 0 100\nBNDZ 0 40\nNROW 4\nNCOL 10\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageLog log;
        BuiltGrid grid(false, 1, 2, 0, {0, 1, 2}, {0, 1, 2, 3}, {}, 0, 0, 0, 0, 1);
        ASSERT_TRUE(grid.built());
        gd2DGrid.defaultThirdCoordinate = 7.0;
        // Comparing this pointer later shows that the very same cells were kept, not an equal grid
        // built anew.
        GridCell** cells = gd2DGrid.cells;
        AdaptiveFile file(c.text);
        EXPECT_EQ(fdOpen2DAdaptiveGridFile(file.path()), c.replaced);
        if (c.replaced) {
            EXPECT_EQ(gd2DGrid.codeI, -3);
            EXPECT_EQ(gd2DGrid.countX, 10);
        } else {
            EXPECT_EQ(gd2DGrid.cells, cells);
            EXPECT_EQ(gd2DGrid.codeI, 1);
            EXPECT_EQ(gd2DGrid.codeJ, 2);
            EXPECT_EQ(gd2DGrid.countX, 2);
            EXPECT_DOUBLE_EQ(gd2DGrid.defaultThirdCoordinate, 7.0);
        }
    }
}

TEST(AdaptiveOpen, AThreeDimensionalFileThatCannotDivideAnAxisBuildsNothing) {
    MessageLog log;
    gd3DGrid = GridHeader{};
    // NROW serves y and NCOL serves x, but nothing gives a count or a refine point for z.
    AdaptiveFile file("AGG3D\nIJK -y +x -z\nBNDX 0 100\nBNDY 0 50\nBNDZ 0 10\nNROW 5\nNCOL 10\n");
    EXPECT_FALSE(fdOpen3DAdaptiveGridFile(file.path()));
    EXPECT_TRUE(log.contains(
        mkStop, "Error in grid poly file.  Information to define cell size in the Z-dimension is not sufficient."));
    EXPECT_EQ(gd3DGrid.cells, nullptr);
}

}  // namespace
