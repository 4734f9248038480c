// The 2D and 3D grid files, written from built grids and read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "data/files/card_file.h"
#include "data/grid/grid.h"
#include "data/grid/grid_card_file.h"
#include "data/grid/grid_create.h"
#include "grid_fixture.h"
#include "platform/system/process.h"
#include "support/scratch.h"


namespace {

// Each test hands text to read(), which sends it through a real file into the global gd2DGrid or
// gd3DGrid, and takes text back from write(), which puts the same global out to a file and returns
// its contents. The grids therefore outlive a single call: a second read in one test meets the
// grid the first one left.
class GridCardFile : public GridsWithMaterials {
protected:
    std::string path(const char* name) const { return (scratch_.path() / name).string(); }
    static std::string slurp(const std::string& p) { return zuvtest::readWholeFile(p); }
    // Gives the reader's status: the tests expect 0 for a grid taken over and 1 for a refused
    // file. The bare name passed beside the open file is the one the messages begin with, so
    // expected messages need no scratch path.
    int read(bool is3D, const std::string& text) {
        const std::string p = scratch_.write(is3D ? "in.3dg" : "in.2dg", text);
        DaFile file(std::fopen(p.c_str(), "r"));
        return is3D ? daiRead3DGridData(file.get(), "in.3dg") : daiRead2DGridData(file.get(), "in.2dg");
    }
    // EXPECT_TRUE and not ASSERT_TRUE, because the fatal macros return without a value and cannot
    // stand in a function that returns a string. After a failed write the call still goes on to
    // read the file.
    std::string write(bool is3D) {
        const std::string p = path(is3D ? "out.3dg" : "out.2dg");
        EXPECT_TRUE(is3D ? daiWrite3DGridData(p.c_str()) : daiWrite2DGridData(p.c_str()));
        return slurp(p);
    }
    static Material* material(int id) {
        std::uint8_t created = 0;
        return mlGetMaterialById(id, &created);
    }

    zuvtest::ScratchDir scratch_;
    MessageLog log_;
};

// DIM counts grid lines, not cells: 3 by 2 lines make 2 by 1 cells, so each block holds two
// values. The five numbers after DIM are the three x lines and then the two y lines, as distances
// from ORIGIN. In HIDDEN a 0 marks the hidden cell and a 1 a shown one.
const char* const k2DExpected =
    "GRID2D\n"
    "TYPE 0\n"
    "IJ -y +x\n"
    "ORIGIN 1.000000000000000e+01 2.000000000000000e+01 5.500000000000000e+00\n"
    "ROTZ 30.5\n"
    "DIM 3 2\n"
    "0.000000000000000e+00\n"
    "1.000000000000000e+00\n"
    "3.500000000000000e+00\n"
    "0.000000000000000e+00\n"
    "2.000000000000000e+00\n"
    "MAT\n"
    " 2 1\n"
    "ACTIVE\n"
    " 1 0\n"
    "HIDDEN\n"
    " 0 1\n";

TEST_F(GridCardFile, TwoDGridWritesEveryCardAndReadsBackTheSame) {
    {
        // The codes -2 and 1 are the "-y +x" of the IJ card; the third code is 0 and the third
        // list empty, as a 2D grid has only two axes. The scope ends the built grid before the
        // same text is read into the global one.
        BuiltGrid grid(false, -2, 1, 0, {0, 1, 3.5}, {0, 2}, {}, 10, 20, 5.5, 30.5, 0);
        ASSERT_TRUE(grid.built());
        GridHeader& g = grid.header();
        ASSERT_EQ(g.countX * g.countY, 2);
        // Different materials call for a MAT block instead of a single DMAT. The inactive cell and
        // the hidden cell are different ones, so a mix-up of the two flags or of the cell order
        // changes the text.
        g.cells[0]->material = material(2);
        g.cells[1]->material = material(1);
        g.cells[1]->active = 0;
        g.cells[0]->shown = 0;
        EXPECT_EQ(write(false), k2DExpected);
        mlFreeMaterialzoneList(&g.materialZones, &g.materialZoneCount);  // the fixture's release keeps them
    }
    ASSERT_EQ(read(false, k2DExpected), 0);
    const GridHeader& g = gd2DGrid;
    EXPECT_EQ(g.codeI, -2);
    EXPECT_EQ(g.codeJ, 1);
    EXPECT_EQ(g.type, 0);
    EXPECT_DOUBLE_EQ(g.originX, 10);
    EXPECT_DOUBLE_EQ(g.originY, 20);
    EXPECT_DOUBLE_EQ(g.originZ, 5.5);
    // The text has no DELEV card, so this value can only come from the z of ORIGIN.
    EXPECT_DOUBLE_EQ(g.defaultThirdCoordinate, 5.5);
    EXPECT_DOUBLE_EQ(g.angle, 30.5);
    ASSERT_EQ(g.countX, 2);
    ASSERT_EQ(g.countY, 1);
    EXPECT_DOUBLE_EQ(g.coordX[2], 3.5);
    EXPECT_EQ(g.cells[1]->active, 0);
    EXPECT_EQ(g.cells[0]->shown, 0);
    // Writing the grid just read must give the same text again, which also covers what the checks
    // above leave out, such as the cells' materials.
    EXPECT_EQ(write(false), k2DExpected);
}

// The rotation comes back to the last bit, on both grids.
TEST_F(GridCardFile, TheRotationReadsBackExactly) {
    for (const bool is3D : {false, true}) {
        // 1/3 has no finite binary or decimal form, and -179.99999999999997 is the double next to
        // -180: a writer that rounds to fewer digits than a double needs would lose both.
        for (const double angle : {30.5, 12.345678901234567, 1.0 / 3.0, -179.99999999999997}) {
            // std::to_string keeps six decimals, so the last angle is shown here as -180.000000.
            // The checks below add the written text to tell the two apart.
            SCOPED_TRACE(std::to_string(is3D) + " " + std::to_string(angle));
            std::string written;
            {
                BuiltGrid grid(is3D, -2, 1, is3D ? -3 : 0, {0, 1}, {0, 1}, is3D ? std::vector<double>{0, 1} : std::vector<double>{},
                               0, 0, 0, angle, 0);
                ASSERT_TRUE(grid.built());
                written = write(is3D);
                GridHeader& g = grid.header();
                mlFreeMaterialzoneList(&g.materialZones, &g.materialZoneCount);
            }
            ASSERT_EQ(read(is3D, written), 0) << written;
            // EXPECT_EQ, since EXPECT_DOUBLE_EQ would accept a value a few units off in the last
            // place.
            EXPECT_EQ((is3D ? gd3DGrid : gd2DGrid).angle, angle) << written;
            // The grid read goes back before the next one is read over it.
            GridHeader& g = is3D ? gd3DGrid : gd2DGrid;
            mlFreeMaterialzoneList(&g.materialZones, &g.materialZoneCount);
            gdiReleaseGridStorage(is3D);
        }
    }
}

TEST_F(GridCardFile, MaterialBlocksAndFlagsRoundTrip) {
    // Two materials, one inactive cell and elsewhere one hidden cell: every
    // block is written, and they read back cell by cell.
    std::string text = "GRID2D\nTYPE 1\nIJ +x +y\nDIM 3 3\n0\n1\n2\n0\n1\n2\nMAT\n 1 2 1 2\nACTIVE\n 1 1 1 0\nHIDDEN\n 1 0 1 1\n";
    ASSERT_EQ(read(false, text), 0);
    const GridHeader& g = gd2DGrid;
    ASSERT_EQ(g.countX * g.countY, 4);
    const int mats[] = {1, 2, 1, 2};
    for (int c = 0; c < 4; ++c) {
        ASSERT_NE(g.cells[c]->material, nullptr);
        EXPECT_EQ(g.cells[c]->material->id, mats[c]);
    }
    const std::string written = write(false);
    EXPECT_NE(written.find("MAT\n 1 2 1 2\n"), std::string::npos);
    EXPECT_NE(written.find("ACTIVE\n 1 1 1 0\n"), std::string::npos);
    EXPECT_NE(written.find("HIDDEN\n 1 0 1 1\n"), std::string::npos);

    // All active and shown, one material: DMAT only.
    ASSERT_EQ(read(false, "GRID2D\nIJ +x +y\nDIM 2 2\n0\n1\n0\n1\nDMAT 3\n"), 0);
    // No cell differs from the others here, so the one material goes into DMAT and neither flag
    // block is written.
    const std::string plain = write(false);
    EXPECT_NE(plain.find("DMAT 3\n"), std::string::npos);
    EXPECT_EQ(plain.find("ACTIVE"), std::string::npos);
    EXPECT_EQ(plain.find("HIDDEN"), std::string::npos);
}

TEST_F(GridCardFile, BlocksBreakAfterEvery110Values) {
    std::string text = "GRID3D\nTYPE 0\nIJK +x +y +z\nDIM 24 2 2\n";
    for (int q = 0; q < 24; ++q) text += std::to_string(q) + "\n";
    text += "0\n1\n0\n1\nACTIVE\n";
    // The values stand one to a line here and all on one line for HIDDEN below: the reader counts
    // values, not lines. 24 by 2 by 2 grid lines make 23 cells.
    for (int c = 0; c < 23; ++c) text += c == 5 ? "0\n" : "1\n";
    text += "HIDDEN\n";
    for (int c = 0; c < 23; ++c) text += " 1";
    text += " 9 9 9\n";  // values beyond the block are ignored
    ASSERT_EQ(read(true, text), 0);
    ASSERT_EQ(gd3DGrid.countX, 23);
    std::string block = "ACTIVE\n";
    for (int c = 0; c < 23; ++c) block += c == 5 ? " 0" : " 1";
    block += "\n";
    EXPECT_NE(write(true).find(block), std::string::npos);

    // 230 cells: two lines of 110 values and one of 10.
    std::string big = "GRID2D\nIJ +x +y\nDIM 231 2\n";
    for (int q = 0; q < 231; ++q) big += std::to_string(q) + "\n";
    big += "0\n1\nHIDDEN\n";
    for (int c = 0; c < 230; ++c) big += c == 229 ? " 0" : " 1";
    big += "\n";
    ASSERT_EQ(read(false, big), 0);
    const std::string written = write(false);
    // 7 is the length of "HIDDEN\n". HIDDEN is the last block, so the rest of the text is its
    // values alone; anything written after it would show as an extra length.
    const std::string hidden = written.substr(written.find("HIDDEN\n") + 7);
    std::vector<std::size_t> lengths;
    std::istringstream lines(hidden);
    // Each value is a space and one digit, so half the length of a line is its number of values:
    // 220 characters are 110 values.
    for (std::string line; std::getline(lines, line);) lengths.push_back(line.size() / 2);
    EXPECT_EQ(lengths, (std::vector<std::size_t>{110, 110, 10}));
}

TEST_F(GridCardFile, GridLinesOriginsAndAxisTokens) {
    // Descending grid lines are sorted; a 3D file without ORIGIN starts at
    // its first grid lines; a token without a sign is negative, and a letter
    // other than x or y means z.
    ASSERT_EQ(read(true, "GRID3D\nIJK +X -y x\nDIM 3 2 2\n30\n10\n20\nnot a number\n5\n7\n-1\n1\n"), 0);
    const GridHeader& g = gd3DGrid;
    EXPECT_EQ(g.codeI, 1);
    EXPECT_EQ(g.codeJ, -2);
    EXPECT_EQ(g.codeK, -3);
    EXPECT_DOUBLE_EQ(g.originX, 10);
    EXPECT_DOUBLE_EQ(g.originY, 5);
    EXPECT_DOUBLE_EQ(g.originZ, -1);
    ASSERT_EQ(g.countX, 2);
    EXPECT_DOUBLE_EQ(g.coordX[0], 0);
    EXPECT_DOUBLE_EQ(g.coordX[1], 10);
    EXPECT_DOUBLE_EQ(g.coordX[2], 20);
    EXPECT_DOUBLE_EQ(g.coordY[1], 2);

    // An ORIGIN card after DIM overrides the first grid lines.
    ASSERT_EQ(read(true, "GRID3D\nIJK +x +y +z\nDIM 2 2 2\n30\n31\n5\n7\n-1\n1\nORIGIN 1 2 3\n"), 0);
    EXPECT_DOUBLE_EQ(g.originX, 1);
    EXPECT_DOUBLE_EQ(g.originZ, 3);

    // A second DIM card makes a new grid: blocks read before it are dropped.
    ASSERT_EQ(read(false, "GRID2D\nIJ +x +y\nDIM 2 2\n0\n1\n0\n1\nACTIVE\n0\nDIM 3 2\n0\n1\n2\n0\n1\n"), 0);
    ASSERT_EQ(gd2DGrid.countX, 2);
    EXPECT_EQ(gd2DGrid.cells[0]->active, 1);
    EXPECT_EQ(gd2DGrid.cells[1]->active, 1);

    // A 2D file without ORIGIN sits at 0, 0, 0; DELEV sets its plane.
    ASSERT_EQ(read(false, "GRID2D\nIJ +x +z\nDIM 2 2\n100\n101\n5\n7\nDELEV 4.5\n"), 0);
    EXPECT_DOUBLE_EQ(gd2DGrid.originX, 0);
    EXPECT_DOUBLE_EQ(gd2DGrid.originY, 4.5);
    EXPECT_DOUBLE_EQ(gd2DGrid.originZ, 0);
    EXPECT_DOUBLE_EQ(gd2DGrid.coordZ[1], 2);
    // The log is not cleared within this test, so this holds for all four reads, the one with the
    // skipped line included.
    EXPECT_TRUE(MessageLog::entries().empty());
}

TEST_F(GridCardFile, BadFilesKeepTheOldGrid) {
    struct Case {
        bool is3D;
        const char* text;
        const char* message;
    } cases[] = {
        {false, "GRID2D\nIJ +x +y\nMAT\n1\nDIM 2 2\n0\n1\n0\n1\n", "in.2dg, line 3: MAT comes before the DIM card."},
        {false, "GRID2D\nIJ +x +y\nDIM 3 2\n0\n1\n", "in.2dg, line 5: The file ends after 2 of the 3 grid lines along x."},
        {false, "GRID2D\nIJ +x +y\nDIM 3 2\n0\n1\n2\n0\n1\nACTIVE\n1\n",
         "in.2dg, line 10: The file ends after 1 of the 2 values of ACTIVE."},
        {true, "GRID3D\nIJK +x +y +z\nDIM 3 2 2\n0\n1\n2\n0\n1\n0\n1\nHIDDEN\n1\n",
         "in.3dg, line 12: The file ends after 1 of the 2 values of HIDDEN."},
        {false, "GRID2D\nIJ +x +y\n", "in.2dg, line 2: The file has no DIM card."},
        {false, "GRID2D\nIJ +x +x\nDIM 2 2\n", "in.2dg, line 3: The axis directions of the grid must name different axes."},
        {true, "GRID3D\nDIM 2 1 2\n", "in.3dg, line 2: DIM needs 3 numbers of grid lines"},
        {true, "GRID3D\nDIM 2 2 40000\n", "in.3dg, line 2: DIM needs 3 numbers of grid lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3;
        // A good grid of one cell is read first, to be the old grid that must survive. The log is
        // cleared after it, so entry 0 belongs to the bad file.
        ASSERT_EQ(read(c.is3D, c.is3D ? "GRID3D\nIJK +x +y +z\nDIM 2 2 2\n0\n1\n0\n1\n0\n1\n"
                                      : "GRID2D\nIJ +x +y\nDIM 2 2\n0\n1\n0\n1\n"),
                  0);
        MessageLog::entries().clear();
        EXPECT_EQ(read(c.is3D, c.text), 1);
        const GridHeader& g = c.is3D ? gd3DGrid : gd2DGrid;
        EXPECT_EQ(g.countX, 1);
        EXPECT_NE(g.cells, nullptr);
        ASSERT_FALSE(MessageLog::entries().empty());
        // rfind from position 0 finds the text only at the very start, so this compares a prefix;
        // the two DIM cases give just the beginning of their message.
        EXPECT_EQ(MessageLog::entries()[0].second.rfind(c.message, 0), 0u) << MessageLog::entries()[0].second;
    }
}

// A hundred lines announcing a grid beyond the memory free are refused
// at the DIM line, naming both sizes, before any record is taken; the grid
// in memory stays.
TEST_F(GridCardFile, AGridBeyondTheMemoryFreeIsRefusedAtItsDimLine) {
    ASSERT_EQ(read(true, "GRID3D\nIJK +x +y +z\nDIM 2 2 2\n0\n1\n0\n1\n0\n1\n"), 0);
    std::string text = "GRID3D\nIJK +x +y +z\nDIM 51 51 11\n";
    for (int n : {51, 51, 11})
        for (int k = 0; k < n; ++k) text += std::to_string(k) + "\n";
    // 1024 * 1024 bytes are the "1 MB" the message must name. The file asks for 50 by 50 by 10
    // cells, 25000 in all.
    platformLimitAvailableMemory(1024LL * 1024);
    MessageLog::entries().clear();
    EXPECT_EQ(read(true, text), 1);
    // The limit is lifted before the first ASSERT below, which would otherwise leave the test with
    // the limit still set for the tests after it.
    platformLimitAvailableMemory(-1);
    ASSERT_EQ(MessageLog::entries().size(), 1u);
    const std::string said = MessageLog::entries()[0].second;
    // Only the text around the requested size is checked, so the test does not depend on how large
    // a cell's record is.
    EXPECT_EQ(said.rfind("in.3dg, line 3: The grid asks for about ", 0), 0u) << said;
    EXPECT_NE(said.find(" MB of memory and 1 MB are free."), std::string::npos) << said;
    EXPECT_EQ(gd3DGrid.countX, 1);
    EXPECT_NE(gd3DGrid.cells, nullptr);
    // With the memory there, the same file is read.
    EXPECT_EQ(read(true, text), 0);
    EXPECT_EQ(gd3DGrid.countX, 50);
}

// A grid line, origin or count that cannot be used stops the read at its
// line, naming the field; the grid in memory stays.
TEST_F(GridCardFile, UnusableNumbersAreRefusedAndKeepTheOldGrid) {
    struct Case {
        bool is3D;
        std::string text;
        std::string message;
    };
    std::vector<Case> cases;
    for (bool is3D : {false, true}) {
        const int axes = is3D ? 3 : 2;
        const std::string head = is3D ? "GRID3D\nIJK +x +y +z\n" : "GRID2D\nIJ +x +y\n";  // lines 1 and 2
        const std::string dim = is3D ? "DIM 2 2 2\n" : "DIM 2 2\n";                        // line 3
        const char* file = is3D ? "in.3dg" : "in.2dg";
        for (int a = 0; a < axes; ++a)
            for (const char* bad : {"nan", "inf", "-inf", "1.5e", "1.5e+"}) {
                // Two lines per axis; the second of axis a is bad.
                std::string lines;
                for (int b = 0; b < axes; ++b) lines += b == a ? std::string("0\n") + bad + "\n" : "0\n1\n";
                // The two texts starting with 1 break off in the exponent and get their own
                // wording; the others are complete but not finite.
                const bool cut = bad[0] == '1';
                cases.push_back({is3D, head + dim + lines,
                                 std::string(file) + ", line " + std::to_string(5 + 2 * a) + ": grid line 2 along " +
                                     "xyz"[a] + " is \"" + bad + "\", " +
                                     (cut ? "not a complete number." : "not a finite number.")});
            }
        for (int k = 0; k < 3; ++k) {
            std::string origin[3] = {"1", "2", "3"};
            origin[k] = "nan";
            // These files have no DIM card either. The read must stop at ORIGIN, or the missing
            // DIM would be reported instead.
            cases.push_back({is3D, head + "ORIGIN " + origin[0] + " " + origin[1] + " " + origin[2] + "\n",
                             std::string(file) + ", line 3: " + "xyz"[k] + " of ORIGIN is \"nan\", not a finite number."});
        }
        // 2147483648 is one more than a 32-bit int holds, and 4294967297 is 2^32 + 1, which cut to
        // 32 bits would be 1. The message must still show the number as it stands in the file.
        for (const char* big : {"2147483648", "4294967297"})
            cases.push_back({is3D, head + (is3D ? "DIM 2 " : "DIM ") + big + " 2\n",
                             std::string(file) + ", line 3: DIM needs " + std::to_string(axes) +
                                 " numbers of grid lines, each from 2 to 32767; the number along " + (is3D ? "y" : "x") +
                                 " is " + big + ", outside 2 to 32767."});
    }
    cases.push_back({false, "GRID2D\nIJ +x +y\nROTZ inf\n", "in.2dg, line 3: the rotation of ROTZ is \"inf\", not a finite number."});
    cases.push_back({false, "GRID2D\nIJ +x +y\nDELEV -inf\n",
                     "in.2dg, line 3: the elevation of DELEV is \"-inf\", not a finite number."});
    cases.push_back({false, "GRID2D\nIJ +x +y\nDIM 3 2\n0\n1\n2\n0\n1\nACTIVE\n1 x\n",
                     "in.2dg, line 10: the ACTIVE value of cell 2 is \"x\", not a number."});
    // Cut to 32 bits this number would be 1, an ordinary material id, and the cell would quietly
    // get the wrong material.
    cases.push_back({false, "GRID2D\nIJ +x +y\nDIM 3 2\n0\n1\n2\n0\n1\nMAT\n1 4294967297\n",
                     "in.2dg, line 10: the MAT value of cell 2 is 4294967297, outside -2147483648 to 2147483647."});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(read(c.is3D, c.is3D ? "GRID3D\nIJK +x +y +z\nDIM 2 2 2\n0\n1\n0\n1\n0\n1\n"
                                      : "GRID2D\nIJ +x +y\nDIM 2 2\n0\n1\n0\n1\n"),
                  0);
        const GridHeader& g = c.is3D ? gd3DGrid : gd2DGrid;
        MessageLog::entries().clear();
        EXPECT_EQ(read(c.is3D, c.text), 1);
        EXPECT_EQ(g.countX, 1);
        EXPECT_EQ(g.countY, 1);
        EXPECT_DOUBLE_EQ(g.coordX[1], 1.0);
        // An ORIGIN card with a good x of 1 and a bad y or z must not leave that 1 behind in the
        // old grid.
        EXPECT_DOUBLE_EQ(g.originX, 0.0);
        // One message exactly: the read stops at the first bad number and adds no second
        // complaint. The whole text is compared here, not just its beginning.
        ASSERT_EQ(MessageLog::entries().size(), 1u);
        EXPECT_EQ(MessageLog::entries()[0].second, c.message);
    }
}

TEST_F(GridCardFile, AFileThatCannotBeCreatedIsReported) {
    // The writer is called directly because write() expects success. The folder in the path does
    // not exist, so the file cannot be created, and the message names the full path, the only name
    // the writer is given.
    EXPECT_FALSE(daiWrite2DGridData(path("no/dir/out.2dg").c_str()));
    EXPECT_TRUE(log_.contains(mkStop, "Error: Could not write the file " + path("no/dir/out.2dg") + ": No such file or directory.  No file was made."));
}

}  // namespace
