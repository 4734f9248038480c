// The starting locations and time data files: placing each line's particle
// by its location codes, the messages of dropped particles, failures that
// leave nothing half made, and byte-exact round trips.
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "../modpath_fixture.h"
#include "work/models/modpath/files/loc_tim_files.h"
#include "data/models/modpath/starting_particles.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "support/test_data.h"

namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

using Particle = std::tuple<int, int, int, double, double, double>;

// Flattens the particle list into tuples in list order, which is newest first: a particle read
// last comes out at index 0. Release times and the elevation flag are left out, so tests that care
// about them check them separately. Coordinates are compared exactly, so expected values must be
// what the reader's arithmetic yields to the last bit.
std::vector<Particle> positions() {
    std::vector<Particle> out;
    for (const StartingParticle* p = mpStartingParticles; p; p = p->next)
        out.emplace_back(p->i, p->j, p->k, p->localX, p->localY, p->localZ);
    return out;
}

// Matches kind and text together, so the right words logged at another severity do not count. The
// text may be any part of the message, which lets a test leave out a varying tail such as the path
// after "Error opening file: ".
bool mentions(const zuvtest::MessageLog& log, int kind, const std::string& text) {
    for (const auto& [k, t] : log.all())
        if (k == kind && t.find(text) != std::string::npos) return true;
    return false;
}

// Five columns and four rows 10 wide (x 0..50, y 0..40, row 1 at the top),
// three layers 10 thick (z 0..30), IBOUND 1 everywhere, a simulation.
class LocationsTest : public mptest::ModpathTest {
protected:
    // The tests' expected cells and local coordinates all follow from these sizes: x 27.5 is
    // column 3 at 0.75, y 2.5 is row 4 at 0.25. Changing the grid means working out the case
    // tables again. A fatal failure here keeps the test body from running.
    void SetUp() override {
        ModpathTest::SetUp();
        makeGrid(even(5, 10.0), even(4, 10.0), even(3, 10.0));
        addFlowValues();
        ASSERT_TRUE(mpInitializeModel());
    }
    // Returns the importer's result: the number of particles kept, or -1 when the whole file
    // fails. Dropped particles only lower the count. The name in.loc is part of the expected error
    // messages.
    int read(const std::string& text) { return mpiImportStartingLocationsFile(dir_.write("in.loc", text).c_str()); }
    // A rectangular layer set: layer 1 from 0 to 10 with a bed 4 thick
    // beneath it, layers 2 and 3 10 thick below the bed.
    static void rectangularLayers() {
        // Elevations that result, from the top: layer 1 from 10 to 0, its bed from 0 to -4, layer
        // 2 from -4 to -14, layer 3 from -14 to -24. bottomElevation is the bottom of layer 1, not
        // of the whole set, so the lower layers have negative elevations.
        ModpathLayerData& l = *mpLayerData;
        l.igrid = 1;
        l.bottomElevation = 0.0;
        l.aquiferThickness = {10.0, 10.0, 10.0};
        l.bedCodes = {1, 0, 0};
        l.confiningThickness = {4.0, 0.0, 0.0};
    }

    zuvtest::ScratchDir dir_;
};

// A line gives J before I, so "5 3 2" must come out as row 3, column 5, layer 2. Its last value,
// 10, is the release time when tracking forward; tracking backward replaces it with 0.
TEST_F(LocationsTest, ReleaseTimeByTrackingDirection) {
    for (int backward : {0, 1}) {
        mpDeleteAllStartingParticles();
        mpGeneralOptions->trackBackward = backward;
        ASSERT_EQ(read("5 3 2 0.5 0.5 0.5 0 0 0 10\n"), 1);
        const StartingParticle& p = *mpStartingParticles;
        EXPECT_EQ(positions(), (std::vector<Particle>{{3, 5, 2, 0.5, 0.5, 0.5}}));
        EXPECT_EQ(p.releaseTimes, std::vector<double>{backward ? 0.0 : 10.0});
        EXPECT_FALSE(p.zIsElevation);
    }
}

// A line is data only if its first value is a whole integer. The line that starts with 1.5 is
// therefore passed over without a message rather than failing the file, although its other nine
// values are good. Commas separate values as well as blanks do, and both line endings are
// accepted.
TEST_F(LocationsTest, LinesWithoutALeadingIntegerAreSkipped) {
    zuvtest::MessageLog log;
    EXPECT_EQ(read("# starting locations\r\n\r\n   \nparticles, two\n5 3 2 0.5 0.5 0.5 0 0 0 10\r\n"
                   "1.5 1 1 0.5 0.5 0.5 0 0 0 0\n1,1,1,0.25,0.5,0.5,0,0,0,2\n"),
              2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(positions(), (std::vector<Particle>{{1, 1, 1, 0.25, 0.5, 0.5}, {3, 5, 2, 0.5, 0.5, 0.5}}));
}

// Once a line begins with an integer it must be readable to the end. One bad value gives -1 and
// also removes the particles already made from earlier lines, unlike a readable line with a bad
// location, which costs only its own particle.
TEST_F(LocationsTest, AnUnreadableValueFailsTheWholeFile) {
    const char* bad[] = {
        "5 3 2 0.5 0.5 0.5 0 0 0",       // nine values
        "5 3 2 0.5 x 0.5 0 0 0 10",      // not a number
        "5 3 2 0.5 nan 0.5 0 0 0 10",    // not finite
        "5 3 2 0.5 0.5 1e999 0 0 0 10",  // overflows
        "5 3 2 0.5 0.5 0.5 0 0.5 0 10",  // a code that is no integer
        "5 3 2 0.5 0.5 0.5 0 3 0 10",    // a code that means nothing
        "5 99999999999 2 0.5 0.5 0.5 0 0 0 10",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        mpDeleteAllStartingParticles();
        zuvtest::MessageLog log;
        EXPECT_EQ(read(std::string("1 1 1 0.5 0.5 0.5 0 0 0 0\n\n") + line + "\n2 2 2 0.5 0.5 0.5 0 0 0 0\n"), -1);
        EXPECT_EQ(mpStartingParticles, nullptr);
        EXPECT_EQ(mpGetStartingParticleCount(), 0);
        EXPECT_TRUE(mentions(log, mkStop,
                             "Error reading in.loc at line 3. Failed reading component of particle starting location."));
    }
    zuvtest::MessageLog log;
    EXPECT_EQ(mpiImportStartingLocationsFile(dir_.file("missing.loc").c_str()), -1);
    EXPECT_TRUE(mentions(log, mkStop, "Error opening file: "));
}

// The seventh and eighth values are the codes for x and y: 0 takes the value as a local
// coordinate, 1 as a global one in the named cell, 2 as a global one whose column or row is
// searched. Rows count down from the top while local y counts up from the row's lower edge, so y
// 17.5 is row 3 (10 to 20) at 0.75.
TEST_F(LocationsTest, GlobalXAndYPlaceTheParticleInItsColumnAndRow) {
    struct Case {
        const char* line;
        Particle want;  // i, j, k, x, y, z
    } cases[] = {
        // Code 2: searched; a shared grid line goes to the lower column.
        {"1 1 1 20 0.5 0.5 2 0 0 0", {1, 2, 1, 1.0, 0.5, 0.5}},
        {"1 1 1 0 0.5 0.5 2 0 0 0", {1, 1, 1, 0.0, 0.5, 0.5}},
        {"1 1 1 50 0.5 0.5 2 0 0 0", {1, 5, 1, 1.0, 0.5, 0.5}},
        {"1 1 1 0.5 35 0.5 0 2 0 0", {1, 1, 1, 0.5, 0.5, 0.5}},
        {"1 1 1 0.5 2.5 0.5 0 2 0 0", {4, 1, 1, 0.5, 0.25, 0.5}},
        // Code 1: within the named column or row.
        {"3 1 1 27.5 0.5 0.5 1 0 0 0", {1, 3, 1, 0.75, 0.5, 0.5}},
        {"1 2 1 0.5 25 0.5 0 1 0 0", {2, 1, 1, 0.5, 0.5, 0.5}},
        // The stated cell J, I is ignored where the code searches.
        {"99 99 1 12.5 17.5 0.5 2 2 0 0", {3, 2, 1, 0.25, 0.75, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        mpDeleteAllStartingParticles();
        zuvtest::MessageLog log;
        ASSERT_EQ(read(std::string(c.line) + "\n"), 1);
        // The exact comparison also covers the shared grid line: x 20 must be column 2 at 1.0, not
        // column 3 at 0.0, though both name the same point.
        EXPECT_EQ(positions(), std::vector<Particle>{c.want});
        EXPECT_TRUE(log.empty());
    }
}

// The cell indices are checked before the coordinates. With J=6 and x code 1 the message is about
// the grid, not about column 6, which has no edges to compare with. An index that the code
// searches is not checked. The messages name J, I, K in the order of the file, with K=0 shown as
// written.
TEST_F(LocationsTest, ParticlesOutsideTheirCellOrTheGridAreDroppedOneByOne) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"3 1 1 31 0.5 0.5 1 0 0 0",
         "The X location of particle on line 2 lies outside column J=3, particle will be discarded."},
        {"1 2 1 0.5 31 0.5 0 1 0 0", "The Y location of particle on line 2 lies outside row I=2, particle will be discarded."},
        {"1 1 1 50.5 0.5 0.5 2 0 0 0",
         "The X location of particle on line 2 lies outside grid domain, particle will be discarded."},
        {"1 1 1 0.5 -1 0.5 0 2 0 0",
         "The Y location of particle on line 2 lies outside grid domain, particle will be discarded."},
        {"6 1 1 0.5 0.5 0.5 0 0 0 0",
         "The particle on line 2 lies outside the grid (J=6, I=1, K=1), particle will be discarded."},
        {"0 1 1 0.5 0.5 0.5 0 0 0 0",
         "The particle on line 2 lies outside the grid (J=0, I=1, K=1), particle will be discarded."},
        {"6 1 1 5 0.5 0.5 1 0 0 0",
         "The particle on line 2 lies outside the grid (J=6, I=1, K=1), particle will be discarded."},
        {"1 5 0 0.5 0.5 0.5 0 0 0 0",
         "The particle on line 2 lies outside the grid (J=1, I=5, K=0), particle will be discarded."},
        {"1 -3 1 0.5 0.5 0.5 0 1 0 0",
         "The particle on line 2 lies outside the grid (J=1, I=-3, K=1), particle will be discarded."},
        {"1 1 4 0.5 0.5 0.5 0 0 0 0",
         "The particle on line 2 lies outside the grid (J=1, I=1, K=4), particle will be discarded."},
        {"1 1 -1 0.5 0.5 0.5 0 0 0 0",
         "The particle on line 2 lies outside the grid (J=1, I=1, K=-1), particle will be discarded."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        mpDeleteAllStartingParticles();
        zuvtest::MessageLog log;
        // The good lines around the dropped one stay.
        EXPECT_EQ(read(std::string("1 1 1 0.5 0.5 0.5 0 0 0 0\n") + c.line + "\n2 2 2 0.5 0.5 0.5 0 0 0 0\n"), 2);
        // Exactly one message is allowed per dropped particle, and it is information, not the stop
        // that an unreadable line gives.
        ASSERT_EQ(log.all().size(), 1u);
        EXPECT_EQ(log.all()[0], (std::pair<int, std::string>{mkInformation, c.message}));
    }
}

// K=0 asks for the first layer from the top whose IBOUND is not zero. A negative IBOUND counts as
// active: in row 2, column 3, layer 1 is 0 and layer 2 is -1, so the particle lands in layer 2.
TEST_F(LocationsTest, LayerZeroTakesTheUppermostActiveCell) {
    flow(2, 3, 1)->ibound = 0;
    flow(2, 3, 2)->ibound = -1;
    for (int k = 1; k <= 3; ++k) flow(4, 4, k)->ibound = 0;
    zuvtest::MessageLog log;
    EXPECT_EQ(read("3 2 0 0.5 0.5 0.5 0 0 0 0\n4 4 0 0.5 0.5 0.5 0 0 0 0\n"), 1);
    EXPECT_EQ(positions(), (std::vector<Particle>{{2, 3, 2, 0.5, 0.5, 0.5}}));
    // The inactive column drops its particle without a word.
    EXPECT_TRUE(log.empty());
}

// Within a layer the local z runs from 0 at the bottom to 1 at the top; in the bed beneath, from 0
// down to -1 at the bed's bottom. Elevation -9 in layer 2 gives (-9 + 14) / 10 = 0.5, and -3 in
// the bed gives -3 / 4 = -0.75. With laycon 1 an elevation above layer 1's top, such as 12, is
// stored unconverted and flagged, while one in the bed is still converted. The codes differ on a
// miss: code 1 reports it, code 2 expects no message.
TEST_F(LocationsTest, ElevationsOnARectangularLayerSet) {
    rectangularLayers();
    struct Case {
        const char* line;
        int laycon1;
        bool kept;
        int k;
        double localZ;
        bool elevation;
        const char* message;
    } cases[] = {
        // Code 1: in the named layer, or in the bed beneath it (negative).
        {"1 1 2 0.5 0.5 -9 0 0 1 0", 0, true, 2, 0.5, false, nullptr},
        {"1 1 1 0.5 0.5 7.5 0 0 1 0", 0, true, 1, 0.75, false, nullptr},
        {"1 1 1 0.5 0.5 -1 0 0 1 0", 0, true, 1, -0.25, false, nullptr},
        {"1 1 1 0.5 0.5 -4 0 0 1 0", 0, true, 1, -1.0, false, nullptr},
        {"1 1 2 0.5 0.5 5 0 0 1 0", 0, false, 0, 0, false,
         "The Z location of particle on line 1 lies outside layer K=2, particle will be discarded."},
        {"1 1 1 0.5 0.5 12 0 0 1 0", 0, false, 0, 0, false,
         "The Z location of particle on line 1 lies outside layer K=1, particle will be discarded."},
        // An unconfined top layer keeps the elevation itself.
        {"1 1 1 0.5 0.5 12 0 0 1 0", 1, true, 1, 12.0, true, nullptr},
        {"1 1 1 0.5 0.5 -2 0 0 1 0", 1, true, 1, -0.5, false, nullptr},
        // Code 2: the layer is searched from the top; K is not used.
        {"1 1 3 0.5 0.5 -20 0 0 2 0", 0, true, 3, 0.4, false, nullptr},
        {"1 1 3 0.5 0.5 -3 0 0 2 0", 0, true, 1, -0.75, false, nullptr},
        {"1 1 1 0.5 0.5 -30 0 0 2 0", 0, false, 0, 0, false, nullptr},
        {"1 1 1 0.5 0.5 15 0 0 2 0", 1, true, 1, 15.0, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SCOPED_TRACE(c.laycon1);
        mpDeleteAllStartingParticles();
        // The flow package is built anew for every case, so that the laycon set for one case
        // cannot reach the next.
        mfFreeBCF(&mfBCF);
        ASSERT_TRUE(mfInitializeBCF());
        ASSERT_TRUE(mfInitializeBCFLayer(&mfBCF->layers, 3));
        mfBCF->layers[0].laycon = c.laycon1;
        zuvtest::MessageLog log;
        EXPECT_EQ(read(std::string(c.line) + "\n"), c.kept ? 1 : 0);
        if (c.kept) {
            ASSERT_NE(mpStartingParticles, nullptr);
            EXPECT_EQ(mpStartingParticles->k, c.k);
            EXPECT_DOUBLE_EQ(mpStartingParticles->localZ, c.localZ);
            EXPECT_EQ(mpStartingParticles->zIsElevation != 0, c.elevation);
        }
        if (c.message) {
            ASSERT_EQ(log.all().size(), 1u);
            EXPECT_EQ(log.all()[0].second, c.message);
        } else {
            EXPECT_TRUE(log.empty());
        }
    }
}

// Elevation 25 lies within layer 1 of the fixture's grid (20 to 30), so it is igrid alone that
// causes the drop. The result is 0, not -1: the line was readable and only its particle is lost.
TEST_F(LocationsTest, ElevationCodesNeedATrueRectangularGrid) {
    mpLayerData->igrid = 0;
    for (const char* line : {"1 1 1 0.5 0.5 25 0 0 1 0", "1 1 1 0.5 0.5 25 0 0 2 0"}) {
        zuvtest::MessageLog log;
        EXPECT_EQ(read(std::string(line) + "\n"), 0);
        EXPECT_TRUE(mentions(log, mkInformation,
                             "The particle on line 1 is defined using KCODE of 2 which is only supported for true "
                             "rectangular grids (IGRID = 1), particle will be discarded."));
    }
}

// The writer follows the list, newest first, and the reader puts each new particle at the head, so
// one round reverses the lines and two rounds restore them. A particle with three release times
// takes three lines and comes back as three particles with one time each, hence five from the
// original three. Numbers are written with just enough digits to read back as the same double:
// 1e-07 stays short, while a third needs sixteen digits.
TEST_F(LocationsTest, WriteReadWriteReversesTheLinesAndASecondRoundRestoresThem) {
    const double one = 0.0, three[] = {0.0, 10.0, 20.0}, odd = 123456.0;
    mpiAddStartingParticle(1, 2, 3, 0.5, 0.25, 1.0 / 3.0, 1, &one);
    mpiAddStartingParticle(4, 5, 1, 0.1, 1e-7, -0.5, 3, three);
    mpiAddStartingParticle(2, 1, 2, 0.123456789, 0.999999, 0.0, 1, &odd);
    const std::string first = dir_.file("first.loc"), second = dir_.file("second.loc"), third = dir_.file("third.loc");
    ASSERT_TRUE(mpiExportStartingLocationsFile(first.c_str()));
    const std::string bytes = zuvtest::readWholeFile(first);
    EXPECT_EQ(bytes,
              "1 2 2 0.123456789 0.999999 0 0 0 0 123456\n"
              "5 4 1 0.1 1e-07 -0.5 0 0 0 0\n"
              "5 4 1 0.1 1e-07 -0.5 0 0 0 10\n"
              "5 4 1 0.1 1e-07 -0.5 0 0 0 20\n"
              "2 1 3 0.5 0.25 0.3333333333333333 0 0 0 0\n");
    mpDeleteAllStartingParticles();
    ASSERT_EQ(mpiImportStartingLocationsFile(first.c_str()), 5);
    ASSERT_TRUE(mpiExportStartingLocationsFile(second.c_str()));
    EXPECT_EQ(zuvtest::readWholeFile(second),
              "2 1 3 0.5 0.25 0.3333333333333333 0 0 0 0\n"
              "5 4 1 0.1 1e-07 -0.5 0 0 0 20\n"
              "5 4 1 0.1 1e-07 -0.5 0 0 0 10\n"
              "5 4 1 0.1 1e-07 -0.5 0 0 0 0\n"
              "1 2 2 0.123456789 0.999999 0 0 0 0 123456\n");
    mpDeleteAllStartingParticles();
    ASSERT_EQ(mpiImportStartingLocationsFile(second.c_str()), 5);
    ASSERT_TRUE(mpiExportStartingLocationsFile(third.c_str()));
    EXPECT_EQ(zuvtest::readWholeFile(third), bytes);
}

// Generating merges a particle into an existing one only if their positions are equal; the release
// time is then added to that particle. If the file had altered a coordinate's last digit, the
// second run would add new particles and the count would go above 27.
TEST_F(LocationsTest, RegeneratedParticlesMergeWithThoseReadBack) {
    // Positions written with few digits would no longer equal the
    // generated ones after a reload.
    GridCell* cell = grid_->cell(1, 1, 1);
    const double t0 = 0.0;
    mpiGenerateParticlesInCells(false, kDistributeInCell, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, &t0, 1, &cell);
    ASSERT_EQ(mpGetStartingParticleCount(), 27);
    const std::string path = dir_.file("gen.loc");
    ASSERT_TRUE(mpiExportStartingLocationsFile(path.c_str()));
    mpDeleteAllStartingParticles();
    ASSERT_EQ(mpiImportStartingLocationsFile(path.c_str()), 27);
    // A time different from the first makes the merge visible: each particle must end with both 0
    // and 5, not just stay in the list.
    const double t5 = 5.0;
    mpiGenerateParticlesInCells(false, kDistributeInCell, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, &t5, 1, &cell);
    EXPECT_EQ(mpGetStartingParticleCount(), 27);
    for (const StartingParticle* p = mpStartingParticles; p; p = p->next)
        EXPECT_EQ(p->releaseTimes, (std::vector<double>{0.0, 5.0}));
}

// A flagged particle's localZ holds an elevation, so it must go out with z code 1. Written with
// code 0, the 12 would be taken for a local coordinate when read back.
TEST_F(LocationsTest, ElevationParticlesAreWrittenWithTheThirdCode) {
    const double t = 0.0;
    mpiAddStartingParticle(1, 1, 1, 0.5, 0.5, 12.0, 1, &t);
    mpStartingParticles->zIsElevation = 1;
    const std::string path = dir_.file("z.loc");
    ASSERT_TRUE(mpiExportStartingLocationsFile(path.c_str()));
    EXPECT_EQ(zuvtest::readWholeFile(path), "1 1 1 0.5 0.5 12 0 0 1 0\n");
}

// The published example: twenty particles along row 14 of a 27 x 27 x 5
// grid, x given globally and the column searched.
using PublishedLocationsTest = mptest::ModpathTest;

TEST_F(PublishedLocationsTest, TwentyParticlesFindTheirColumns) {
    ZUV_REQUIRE_TEST_DATA("modpath-3.2/data/demo-s3.loc");
    // DELR and DELC of the example's main data file.
    const std::vector<double> widths{400, 400, 400, 400, 400, 400, 400, 400, 300, 200, 150, 100, 60, 40,
                                     60,  100, 150, 200, 300, 400, 400, 400, 400, 400, 400, 400, 400};
    makeGrid(lines(widths), lines(widths), even(5, 10.0));
    addFlowValues();
    ASSERT_TRUE(mpInitializeModel());
    zuvtest::MessageLog log;
    ASSERT_EQ(mpiImportStartingLocationsFile(zuvtest::testData("modpath-3.2/data/demo-s3.loc").c_str()), 20);
    EXPECT_TRUE(log.empty());
    // Line n (from 1) holds X = 383 n; the list runs from the last line.
    const std::vector<const StartingParticle*> list = particles();
    ASSERT_EQ(list.size(), 20u);
    std::vector<std::pair<int, double>> columns;
    for (int n = 1; n <= 20; ++n) {
        const StartingParticle& p = *list[static_cast<std::size_t>(20 - n)];
        EXPECT_EQ(p.i, 14);
        EXPECT_EQ(p.k, 1);
        EXPECT_EQ(p.localY, 0.5);
        EXPECT_EQ(p.localZ, 1.0);
        EXPECT_EQ(p.releaseTimes, std::vector<double>{0.0});
        columns.emplace_back(p.j, p.localX);
    }
    // Columns 10, 12 to 16 and 18 get no particle, as steps of 383 jump over the narrow ones in
    // the middle. The last line has x = 7660, exactly the edge between columns 26 and 27, and goes
    // to the lower one at 1.0.
    const std::pair<int, double> want[] = {
        {1, 383.0 / 400},          {2, 366.0 / 400},          {3, 349.0 / 400},         {4, 332.0 / 400},
        {5, 315.0 / 400},          {6, 298.0 / 400},          {7, 281.0 / 400},         {8, 264.0 / 400},
        {9, 247.0 / 300},          {11, 130.0 / 150},         {17, 3.0 / 150},          {19, 36.0 / 300},
        {20, 119.0 / 400},         {21, 102.0 / 400},         {22, 85.0 / 400},         {23, 68.0 / 400},
        {24, 51.0 / 400},          {25, 34.0 / 400},          {26, 17.0 / 400},         {26, 1.0},
    };
    for (int n = 0; n < 20; ++n) {
        EXPECT_EQ(columns[static_cast<std::size_t>(n)].first, want[n].first) << "line " << n + 1;
        // A tolerance is needed because the local x comes from subtracting and dividing grid line
        // coordinates, which can round differently from the fractions in the table.
        EXPECT_NEAR(columns[static_cast<std::size_t>(n)].second, want[n].second, 1e-12) << "line " << n + 1;
    }
}

// Damages a good file at random and checks what must hold for any input: the result is either -1
// with an empty list, or the exact number of listed particles, each inside the grid with finite
// coordinates and one release time. Which edits lead to which result is not checked.
TEST_F(LocationsTest, AnyBytesLeaveWholeParticlesInsideTheGridOrNone) {
    rectangularLayers();
    const std::string seed =
        "5 3 2 0.5 0.5 0.5 0 0 0 10\n1 1 0 12.5 17.5 0.25 2 2 2 0\n2 4 1 0.5 0.5 -2 1 1 1 3\n"
        "3 2 3 27.5 25 -20 1 1 2 1e3\n";
    // The fixed seed makes every run try the same 400 files, so a failure can be repeated; the
    // failing bytes are printed with the index check.
    std::mt19937 random(20261215);
    zuvtest::MessageLog log;
    for (int round = 0; round < 400; ++round) {
        std::string bytes = seed;
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits; ++e) {
            // The size must not be zero here, as the remainder would be undefined. That is why an
            // edit that empties the text puts a single newline back.
            const std::size_t at = random() % bytes.size();
            switch (random() % 3) {
                case 0: bytes[at] = static_cast<char>(random() % 256); break;
                case 1: bytes.erase(at, 1 + random() % 8); break;
                // The 17 is the number of characters in the literal without its terminating null,
                // so it has to change along with the literal.
                default: bytes.insert(at, 1, "0123456789 -.,e\n\t"[random() % 17]); break;
            }
            if (bytes.empty()) bytes = "\n";
        }
        mpDeleteAllStartingParticles();
        const int count = read(bytes);
        int listed = 0;
        for (const StartingParticle* p = mpStartingParticles; p; p = p->next, ++listed) {
            EXPECT_TRUE(p->i >= 1 && p->i <= 4 && p->j >= 1 && p->j <= 5 && p->k >= 1 && p->k <= 3) << bytes;
            EXPECT_EQ(p->releaseTimeCount, 1);
            EXPECT_EQ(p->releaseTimes.size(), 1u);
            EXPECT_TRUE(std::isfinite(p->localX) && std::isfinite(p->localY) && std::isfinite(p->localZ));
        }
        // A failed file returns -1 and must leave nothing behind, so it is compared as 0.
        EXPECT_EQ(listed, std::max(count, 0));
        EXPECT_EQ(mpGetStartingParticleCount(), std::max(count, 0));
        log.clear();
    }
}

// Time data does not depend on the grid, so only the simulation is made; the tests need its output
// options.
class TimeDataTest : public mptest::ModpathTest {
protected:
    void SetUp() override {
        ModpathTest::SetUp();
        ASSERT_TRUE(mpInitializeModel());
    }
    // True means that the points were accepted, which includes a file that ended early with a
    // warning.
    bool read(const std::string& text) { return mpiImportTimeDataFile(dir_.write("in.tim", text).c_str()); }
    zuvtest::ScratchDir dir_;
};

// The first line holds the count and the factor: "3 2" followed by 1, 2, 3 stores 2, 4, 6. A
// second import replaces the earlier points rather than adding to them, and only the first value
// on a line is used, so "7 8" gives 7.
TEST_F(TimeDataTest, ValuesAreScaledByTheFactor) {
    ASSERT_TRUE(read("3 2\r\n1\r\n2\r\n3\r\n"));
    EXPECT_EQ(mpOutputOptions->timePoints, (std::vector<double>{2.0, 4.0, 6.0}));
    EXPECT_EQ(mpOutputOptions->timePointCount, 3);
    // Lines beyond the count are not read.
    ASSERT_TRUE(read("1 1\n7 8\nnot read\n"));
    EXPECT_EQ(mpOutputOptions->timePoints, std::vector<double>{7.0});
}

// The stored points are already scaled, so the writer gives a factor of 1; any other would scale
// them again on reading. The options are emptied before the import, so the second file can only
// come from what was read.
TEST_F(TimeDataTest, WriteReadWriteGivesTheSameBytes) {
    mpOutputOptions->timePoints = {0.1, 123456.0, 1.0 / 3.0, 1e300};
    mpOutputOptions->timePointCount = 4;
    const std::string a = dir_.file("a.tim"), b = dir_.file("b.tim");
    ASSERT_TRUE(mpiExportTimeDataFile(a.c_str()));
    EXPECT_EQ(zuvtest::readWholeFile(a), "4 1\n0.1\n123456\n0.3333333333333333\n1e+300\n");
    mpOutputOptions->timePoints.clear();
    mpOutputOptions->timePointCount = 0;
    ASSERT_TRUE(mpiImportTimeDataFile(a.c_str()));
    ASSERT_TRUE(mpiExportTimeDataFile(b.c_str()));
    EXPECT_EQ(zuvtest::readWholeFile(b), zuvtest::readWholeFile(a));
}

// Running out of lines is only a warning, and timePointCount becomes the number of points read,
// not the number announced. The count of two billion shows that memory must not be set aside on
// the header's word: as doubles that would be 16 GB.
TEST_F(TimeDataTest, AFileThatEndsEarlyKeepsThePointsRead) {
    for (const char* text : {"3 1\n5\n6\n", "2000000000 1\n5\n6\n"}) {
        SCOPED_TRACE(text);
        zuvtest::MessageLog log;
        ASSERT_TRUE(read(text));
        EXPECT_EQ(mpOutputOptions->timePoints, (std::vector<double>{5.0, 6.0}));
        EXPECT_EQ(mpOutputOptions->timePointCount, 2);
        ASSERT_EQ(log.all().size(), 1u);
        EXPECT_EQ(log.all()[0].first, mkWarning);
        EXPECT_NE(log.all()[0].second.find("ends after 2 of its"), std::string::npos);
        EXPECT_NE(log.all()[0].second.find("the time points read are kept."), std::string::npos);
    }
}

// Old points survive only if the count itself could not be read. Any later failure leaves the list
// empty, dropping the new points read so far as well. An empty line among the values is an error
// here, while the locations reader skips it. In the last case 1e300 is readable, but times the
// factor 1e300 it overflows, so the scaled value is checked too.
TEST_F(TimeDataTest, FailuresReportTheLine) {
    struct Case {
        const char* text;
        const char* message;
        bool keepsOld;  // failed before the count was read
    } cases[] = {
        {"", "Error reading in.tim. Premature end of file. Cannot read line containing Nvalues, TCfactor.", true},
        {"x 1\n", "Error reading in.tim at line 1. Failed reading Nvalues.", true},
        {"-1 1\n", "Error reading in.tim at line 1. Failed reading Nvalues.", true},
        {"2\n1\n2\n", "Error reading in.tim at line 1. Failed reading TCfactor.", false},
        {"2 inf\n1\n2\n", "Error reading in.tim at line 1. Failed reading TCfactor.", false},
        {"2 1\n1\nabc\n", "Error reading in.tim at line 3. Failed reading time data value.", false},
        {"2 1\n1\n\n2\n", "Error reading in.tim at line 3. Failed reading time data value.", false},
        {"2 1e300\n1\n1e300\n", "Error reading in.tim at line 3. Failed reading time data value.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A known old point is set before each case, which tells a list left alone (9) from one
        // that was cleared.
        mpOutputOptions->timePoints = {9.0};
        mpOutputOptions->timePointCount = 1;
        zuvtest::MessageLog log;
        EXPECT_FALSE(read(c.text));
        ASSERT_EQ(log.all().size(), 1u);
        EXPECT_EQ(log.all()[0], (std::pair<int, std::string>{mkStop, c.message}));
        EXPECT_EQ(mpOutputOptions->timePoints, c.keepsOld ? std::vector<double>{9.0} : std::vector<double>{});
        EXPECT_EQ(mpOutputOptions->timePointCount, c.keepsOld ? 1 : 0);
    }
}

}  // namespace
