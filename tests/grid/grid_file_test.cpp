// The adaptive grid files read into an adaptive grid definition.
#include <gtest/gtest.h>

#include <string>

#include "files/files_fixture.h"
#include "data/grid/adaptive_grid.h"
#include "data/grid/grid.h"
#include "data/grid/grid_file.h"

namespace {

using filestest::Scratch;
using filestest::Told;
using filestest::told;

// The readers write to two places, the definition passed in and the global header of the matching
// grid. Each test therefore starts with an empty definition and both headers at known values, so
// it can tell what a file changed and what it left alone.
class AdaptiveGridFile : public Scratch {
protected:
    void SetUp() override {
        // The base class is set up first and torn down last, so the definition lives entirely
        // inside its scratch set-up.
        Scratch::SetUp();
        fdiInitAdaptiveGridDef(&def);
        // These codes and types differ from what the test files ask for, so a setting that was
        // never applied, or applied when it should not be, is visible.
        gd2DGrid.codeI = 1;
        gd2DGrid.codeJ = 2;
        gd2DGrid.type = 0;
        gd2DGrid.defaultThirdCoordinate = 0;
        gd3DGrid.codeI = 1;
        gd3DGrid.codeJ = 2;
        gd3DGrid.codeK = 3;
        gd3DGrid.type = 0;
    }
    void TearDown() override {
        // GoogleTest runs this even after a fatal assertion, so the definition is released when a
        // test stops early.
        fdiFreeAdaptiveGridDef(&def);
        Scratch::TearDown();
    }
    AdaptiveGridDef def{};
};

TEST_F(AdaptiveGridFile, TwoDimensionalFileWithEveryCard) {
    // Card names come in mixed case, lines end in CR LF, and one line is no card at all; the
    // reader has to accept all this without a message.
    const std::string path = write("site.ag2",
                                   "AGG2D\r\n"
                                   "CCX 5 1 1.2 3\r\n"  // before the bounds: relative to the origin then (0)
                                   "IJ -y +x\r\n"
                                   "BNDX 100 200\r\n"
                                   "bndy -50 50\r\n"
                                   "nrow 10\r\n"
                                   "ncol 20\r\n"
                                   "ccx 150 2 1.5\r\n"
                                   "cbx 120 1 1.1 8\r\n"
                                   "ccy 0 4 1.3\r\n"
                                   "cby -50 4 1.3 9\r\n"
                                   "type 1\r\n"
                                   "delev 12.5\r\n"
                                   "comment lines are skipped\r\n"
                                   "nlay 7\r\n");  // no layers in a 2D file
    ASSERT_EQ(daRead2DAdaptiveGridFile(&def, path.c_str()), 0);
    EXPECT_TRUE(told().empty());
    EXPECT_DOUBLE_EQ(def.originX, 100);
    EXPECT_DOUBLE_EQ(def.maxX, 200);
    EXPECT_DOUBLE_EQ(def.lengthX, 100);
    EXPECT_DOUBLE_EQ(def.originY, -50);
    EXPECT_DOUBLE_EQ(def.maxY, 50);
    EXPECT_DOUBLE_EQ(def.lengthY, 100);
    EXPECT_EQ(def.numCellsI, 10);
    EXPECT_EQ(def.numCellsJ, 20);
    EXPECT_EQ(def.numCellsK, 0);

    struct Expected {
        double position, base, bias, maximum;
        int kind;
    };
    // A fatal assertion inside a lambda leaves only the lambda. A wrong count thus skips the reads
    // past the end of that list, while the other lists are still checked.
    auto check = [](const RefinePoint* list, int count, std::initializer_list<Expected> want) {
        ASSERT_EQ(count, static_cast<int>(want.size()));
        int i = 0;
        for (const Expected& e : want) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(list[i].position, e.position);
            EXPECT_DOUBLE_EQ(list[i].baseSize, e.base);
            EXPECT_DOUBLE_EQ(list[i].bias, e.bias);
            EXPECT_DOUBLE_EQ(list[i].maxSize, e.maximum);
            EXPECT_EQ(list[i].kind, e.kind);
            ++i;
        }
    };
    // Positions are stored relative to the origin known when the card is read. The 5 came before
    // BNDX and stays 5, while 150 came after an origin of 100 and becomes 50. A size limit left
    // out is stored as 1e+37, and kind is 1 for centre points and 0 for boundary points.
    check(def.centerX, def.numCenterX, {{5, 1, 1.2, 3, 1}, {50, 2, 1.5, 1e+37, 1}});
    check(def.boundaryX, def.numBoundaryX, {{20, 1, 1.1, 8, 0}});
    check(def.centerY, def.numCenterY, {{50, 4, 1.3, 1e+37, 1}});
    check(def.boundaryY, def.numBoundaryY, {{0, 4, 1.3, 9, 0}});
    EXPECT_EQ(def.numCenterZ + def.numBoundaryZ, 0);

    // "-y +x" turns into codes -2 and 1: the letter gives the axis and the sign the direction.
    EXPECT_EQ(gd2DGrid.codeI, -2);
    EXPECT_EQ(gd2DGrid.codeJ, 1);
    EXPECT_EQ(gd2DGrid.type, 1);
    EXPECT_DOUBLE_EQ(gd2DGrid.defaultThirdCoordinate, 12.5);
    EXPECT_EQ(gd3DGrid.codeI, 1);  // the other grid is left alone
}

TEST_F(AdaptiveGridFile, ThreeDimensionalFile) {
    // Unlike the 2D file, this one has plain LF line ends, and its last line has none.
    const std::string path = write("site.ag3",
                                   "agg3d\n"
                                   "ijk +y -x +z\n"
                                   "bndx 0 10\nbndy 0 20\nbndz -5 5\n"
                                   "nrow 2\nncol 3\nnlay 4\n"
                                   "ccz 0 1 2\ncbz 5 1 2 3\n"
                                   "type 1\n"
                                   "delev 9");  // no plane in a 3D file; last line without LF
    ASSERT_EQ(daRead3DAdaptiveGridFile(&def, path.c_str()), 0);
    // Rows count along i, columns along j and layers along k, whatever world axes these run on.
    EXPECT_EQ(def.numCellsI, 2);
    EXPECT_EQ(def.numCellsJ, 3);
    EXPECT_EQ(def.numCellsK, 4);
    ASSERT_EQ(def.numCenterZ, 1);
    // The z bounds start at -5, so the card values 0 and 5 are stored as 5 and 10.
    EXPECT_DOUBLE_EQ(def.centerZ[0].position, 5);
    EXPECT_DOUBLE_EQ(def.centerZ[0].maxSize, 1e+37);
    ASSERT_EQ(def.numBoundaryZ, 1);
    EXPECT_DOUBLE_EQ(def.boundaryZ[0].position, 10);
    EXPECT_DOUBLE_EQ(def.boundaryZ[0].maxSize, 3);
    EXPECT_EQ(gd3DGrid.codeI, 2);
    EXPECT_EQ(gd3DGrid.codeJ, -1);
    EXPECT_EQ(gd3DGrid.codeK, 3);
    EXPECT_EQ(gd3DGrid.type, 1);
    EXPECT_DOUBLE_EQ(gd2DGrid.defaultThirdCoordinate, 0);
}

TEST_F(AdaptiveGridFile, WrongFilesChangeNothing) {
    struct Case {
        const char* name;
        bool is3D;
        std::string bytes;  // empty: no file at all
        Told said;
    };
    // The expected messages quote the full path, so these names have to match the paths handed to
    // the readers below.
    const std::string missing = root + "/none.ag2";
    const std::string wrong = root + "/wrong";
    const Case cases[] = {
        {"missing file", false, "", {{mkStop, "Error: the file " + missing + " does not exist"}}},
        {"3D file to the 2D reader", false, "agg3d\nijk -x -y -z\n",
         {{mkStop, "Error: the file " + wrong + " is not an adaptive twoD grid generation polygon file."}}},
        {"2D file to the 3D reader", true, "AGG2D\nij -x -y\n",
         {{mkStop, "Error: the file " + wrong + " is not an adaptive threeD grid generation polygon file."}}},
        {"unreadable identifier", false, "AGG2D", {{mkStop, "Premature end of file."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages pile up over the cases, so the list is emptied before each one.
        told().clear();
        const std::string path = c.bytes.empty() ? missing : write("wrong", c.bytes);
        const int result =
            c.is3D ? daRead3DAdaptiveGridFile(&def, path.c_str()) : daRead2DAdaptiveGridFile(&def, path.c_str());
        EXPECT_EQ(result, 1);
        EXPECT_EQ(told(), c.said);
        // The two files of the wrong kind also carry axis cards, so the identifier has to be
        // checked before any card takes effect.
        EXPECT_EQ(gd2DGrid.codeI, 1);
        EXPECT_EQ(gd3DGrid.codeI, 1);
        EXPECT_EQ(def.numCellsI, 0);
    }
}

TEST_F(AdaptiveGridFile, HostileContentIsReadSafely) {
    std::string bytes = "agg2d\n";
    // Neither token names an axis, and both codes end up as -3.
    bytes += std::string("ij \"\" x\n");             // an empty and a one-letter token
    // The card still adds a point: its position is 0 and its largest size the default 1e+37.
    bytes += std::string("ccx\n");                    // no numbers at all
    bytes += std::string(100000, 'q') + "\n";         // a long unknown line
    bytes += std::string("nrow many\n");              // a word that is no number: 0
    // Here cbx follows three unprintable bytes instead of opening the line, and no boundary point
    // comes of it. The length of 12 counts every byte up to the line end.
    bytes += std::string("\x01\x02\xff cbx 1 2\n", 12);
    ASSERT_EQ(daRead2DAdaptiveGridFile(&def, write("odd.ag2", bytes).c_str()), 0);
    EXPECT_EQ(gd2DGrid.codeI, -3);
    EXPECT_EQ(gd2DGrid.codeJ, -3);
    ASSERT_EQ(def.numCenterX, 1);
    EXPECT_DOUBLE_EQ(def.centerX[0].position, 0);
    EXPECT_DOUBLE_EQ(def.centerX[0].maxSize, 1e+37);
    EXPECT_EQ(def.numBoundaryX, 0);
    EXPECT_EQ(def.numCellsI, 0);
    EXPECT_TRUE(told().empty());
}

// A number beyond its type, cut short or not finite is refused at its line,
// and the grids' settings stay as they were.
TEST_F(AdaptiveGridFile, UnusableNumbersAreRefusedNamingTheLine) {
    // The word "many" counts as 0 in the test above, but a number that is begun and cannot be used
    // stops the reading. 4294967297 is 2^32 + 1 and would wrap to a believable 1 in 32 bits;
    // 2147483648 is the first value past the int range. When both numbers of a card are bad, the
    // first is reported.
    const struct {
        std::string line;
        std::string said;
    } cases[] = {
        {"bndx 1e400 -1e400", "the low end of BNDX is \"1e400\", beyond the range of a number."},
        {"bndy 0 nan", "the high end of BNDY is \"nan\", not a finite number."},
        {"nrow 99999999999", "the count of NROW is 99999999999, outside 0 to 2147483647."},
        {"ncol 4294967297", "the count of NCOL is 4294967297, outside 0 to 2147483647."},
        {"ncol 2147483648", "the count of NCOL is 2147483648, outside 0 to 2147483647."},
        {"ccx 5 1 1.5e", "the bias of CCX is \"1.5e\", not a complete number."},
        {"cby 5 1 1.2 inf", "the largest size of CBY is \"inf\", not a finite number."},
        {"delev -inf", "the elevation of DELEV is \"-inf\", not a finite number."},
        {"type 2.5", "the grid type of TYPE is \"2.5\", not a whole number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        told().clear();
        const std::string path = write("bad.ag2", "AGG2D\nIJ -y +x\nTYPE 1\n" + c.line + "\nNROW 5\n");
        EXPECT_EQ(daRead2DAdaptiveGridFile(&def, path.c_str()), 1);
        EXPECT_EQ(told(), (Told{{mkStop, path + ", line 4: " + c.said}}));
        EXPECT_EQ(gd2DGrid.codeI, 1);
        EXPECT_EQ(gd2DGrid.type, 0);
    }
}

}  // namespace
