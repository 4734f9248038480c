// Placing starting particles in bulk: the patterns of the three methods,
// the quasi-3D bed positions and the merging of particles that land on a
// position already taken.
#include <array>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "modpath_fixture.h"
#include "data/models/modpath/starting_particles.h"
#include "work/models/modpath/files/loc_tim_files.h"

namespace starting_particles_test {
namespace {

using mptest::ModpathTest;

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

using Position = std::tuple<int, int, int, double, double, double>;

// Arguments of one generation. The defaults put a single particle in the middle of a cell,
// released at time 0, so a test sets just what it varies.
struct Settings {
    bool quasi3D = false;
    GenerationMethod method = kDistributeInCell;
    int nx = 1, ny = 1, nz = 1;
    // Two counts for each of the six faces, in face order: face n has indices 2n - 2 and 2n - 1,
    // so index 10 is the first count of face 6.
    std::array<int, 12> faces{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::vector<double> times{0.0};
};

// The cells are taken by value so that a braced list can be passed and data() gives a pointer to
// elements that are not const.
void generate(const Settings& s, std::vector<GridCell*> cells) {
    const auto& f = s.faces;
    mpiGenerateParticlesInCells(s.quasi3D, s.method, s.nx, s.ny, s.nz, f[0], f[1], f[2], f[3], f[4], f[5], f[6],
                                f[7], f[8], f[9], f[10], f[11], static_cast<int>(s.times.size()), s.times.data(),
                                static_cast<int>(cells.size()), cells.data());
}

// The list from the head as (i, j, k, x, y, z).
std::vector<Position> positions() {
    // The doubles in these tuples are compared exactly, so expected positions must be written as
    // the values the generator computes, not as rounded ones.
    std::vector<Position> out;
    for (const StartingParticle* p = mpStartingParticles; p; p = p->next)
        out.emplace_back(p->i, p->j, p->k, p->localX, p->localY, p->localZ);
    return out;
}

class PlacementTest : public ModpathTest {
protected:
    // The base class is set up first, then the grid is made. Each test gets a fresh grid, so cells
    // made inactive in one do not affect another.
    void SetUp() override {
        ModpathTest::SetUp();
        // Two rows, two columns, three layers.
        makeGrid(even(2), even(2), even(3));
    }
};

// One generation: its settings and the selected cells as (i, j, k).
struct Generation {
    Settings settings;
    std::vector<std::array<int, 3>> cells;
};

// Each case starts from an empty list and carries out its runs on top of one another, then the
// whole list is compared from its head. New particles go in at the head, so the expected lists
// read backwards from the order of creation.
TEST_F(PlacementTest, TheEightPlacementCases) {
    const double sixth = 1.0 / 6.0, half = 0.5, fiveSixths = 5.0 / 6.0;
    Settings single;
    Settings spread;
    // Particles sit at the middles of equal parts: two along x give 0.25 and 0.75, three along z
    // give 1/6, 1/2 and 5/6.
    spread.nx = 2, spread.ny = 1, spread.nz = 3;
    Settings later = single;
    later.times = {10.0};
    Settings faces;
    faces.method = kDistributeOnFaces;
    Settings bedFaces = faces;
    bedFaces.quasi3D = true;
    Settings waterTable;
    waterTable.method = kDistributeOnWaterTable;
    waterTable.quasi3D = true;  // not used on the water table
    waterTable.faces[10] = 2;   // face 6 NX
    Settings noFaces = faces;
    noFaces.faces.fill(0);
    // A particle on a face lies just inside it, where the particle
    // tracker's own generator puts it.
    const double kLo = kMpFaceInset, kHi = 1.0 - kMpFaceInset;
    struct Case {
        const char* name;
        std::vector<Generation> runs;
        std::vector<Position> headFirst;  // the whole list from its head
        std::vector<double> times;        // of every particle
    };
    // In the bed, local z runs from -1 at the bottom to 0 at the top. The top face, made last and
    // so at the head, is therefore at -kLo, and the bottom face at -kHi.
    const Case cases[] = {
        {"one in the middle", {{single, {{1, 2, 1}}}}, {{1, 2, 1, 0.5, 0.5, 0.5}}, {0.0}},
        {"2 x 1 x 3, x innermost, the last one made at the head",
         {{spread, {{1, 2, 1}}}},
         {{1, 2, 1, 0.75, half, fiveSixths},
          {1, 2, 1, 0.25, half, fiveSixths},
          {1, 2, 1, 0.75, half, half},
          {1, 2, 1, 0.25, half, half},
          {1, 2, 1, 0.75, half, sixth},
          {1, 2, 1, 0.25, half, sixth}},
         {0.0}},
        {"the same run with time 10, then again: times merge, no new particles",
         {{single, {{1, 2, 1}, {2, 2, 3}}}, {later, {{1, 2, 1}, {2, 2, 3}}}, {later, {{1, 2, 1}, {2, 2, 3}}}},
         {{2, 2, 3, 0.5, 0.5, 0.5}, {1, 2, 1, 0.5, 0.5, 0.5}},
         {0.0, 10.0}},
        {"face centres, faces 1 to 6",
         {{faces, {{1, 2, 1}}}},
         {{1, 2, 1, 0.5, 0.5, kHi},
          {1, 2, 1, 0.5, 0.5, kLo},
          {1, 2, 1, 0.5, kHi, 0.5},
          {1, 2, 1, 0.5, kLo, 0.5},
          {1, 2, 1, kHi, 0.5, 0.5},
          {1, 2, 1, kLo, 0.5, 0.5}},
         {0.0}},
        {"face centres with the bed beneath",
         {{bedFaces, {{1, 2, 1}}}},
         {{1, 2, 1, 0.5, 0.5, -kLo},
          {1, 2, 1, 0.5, 0.5, -kHi},
          {1, 2, 1, 0.5, kHi, -0.5},
          {1, 2, 1, 0.5, kLo, -0.5},
          {1, 2, 1, kHi, 0.5, -0.5},
          {1, 2, 1, kLo, 0.5, -0.5}},
         {0.0}},
        {"water table: the top of layer 3 under two inactive layers; an inactive column adds none",
         {{waterTable, {{1, 1, 1}, {2, 2, 2}}}},
         {{1, 1, 3, 0.75, 0.5, kHi}, {1, 1, 3, 0.25, 0.5, kHi}},
         {0.0}},
        {"water table from two cells of one column: the second merges",
         {{waterTable, {{1, 1, 2}, {1, 1, 3}}}},
         {{1, 1, 3, 0.75, 0.5, kHi}, {1, 1, 3, 0.25, 0.5, kHi}},
         {0.0}},
        {"all face counts 0", {{noFaces, {{1, 2, 1}}}}, {}, {}},
    };
    // Column (1, 1) keeps just layer 3 active and column (2, 2) has no active layer. This matters
    // to the water table method alone: the merging case places a particle in the inactive cell (2,
    // 2, 3) all the same.
    grid_->cell(1, 1, 1)->active = 0;
    grid_->cell(1, 1, 2)->active = 0;
    for (int k = 1; k <= 3; ++k) grid_->cell(2, 2, k)->active = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must stay outside the loop over the runs, since the merging cases need the particles of
        // the earlier runs.
        mpDeleteAllStartingParticles();
        for (const Generation& run : c.runs) {
            std::vector<GridCell*> cells;
            // The order of the cells is kept because it decides the order of the particles in the
            // list.
            for (const auto& [i, j, k] : run.cells) cells.push_back(grid_->cell(i, j, k));
            generate(run.settings, cells);
        }
        EXPECT_EQ(positions(), c.headFirst);
        EXPECT_EQ(mpGetStartingParticleCount(), static_cast<int>(c.headFirst.size()));
        for (const StartingParticle* p = mpStartingParticles; p; p = p->next) {
            // The merging case ends with 0 and 10 on both particles although time 10 was generated
            // twice, so a time already present is not added again.
            EXPECT_EQ(p->releaseTimes, c.times);
            EXPECT_EQ(p->releaseTimeCount, static_cast<int>(c.times.size()));
        }
    }
}

// In a cell the bed position is the plain negative, unlike on the faces. The part at 0.25 is made
// first and becomes -0.25; the one at 0.75 follows as -0.75 and is at the head. Subtracting 1
// instead would give the same two values in the opposite order.
TEST_F(PlacementTest, InCellPatternInTheBedIsNegated) {
    Settings s;
    s.quasi3D = true;
    s.nz = 2;
    generate(s, {grid_->cell(2, 2, 3)});
    EXPECT_EQ(positions(), (std::vector<Position>{{2, 2, 3, 0.5, 0.5, -0.75}, {2, 2, 3, 0.5, 0.5, -0.25}}));
}

TEST_F(PlacementTest, RepeatedGenerationOverManyCellsMergesEveryParticle) {
    Settings s;
    s.nx = 2, s.nz = 3;
    const std::vector<GridCell*> cells{grid_->cell(1, 1, 1), grid_->cell(2, 1, 2)};
    generate(s, cells);
    // Two cells with 2 x 1 x 3 particles each.
    ASSERT_EQ(mpGetStartingParticleCount(), 12);
    s.times = {10.0};
    generate(s, cells);
    EXPECT_EQ(mpGetStartingParticleCount(), 12);
    for (const StartingParticle* p = mpStartingParticles; p; p = p->next) {
        EXPECT_EQ(p->releaseTimes, (std::vector<double>{0.0, 10.0}));
        EXPECT_EQ(p->releaseTimeCount, 2);
    }
    // Third pass with time 10, which every particle now has: the times must stay as they are.
    generate(s, cells);
    for (const StartingParticle* p = mpStartingParticles; p; p = p->next)
        EXPECT_EQ(p->releaseTimes, (std::vector<double>{0.0, 10.0}));
    // A position taken in another cell is a different particle.
    generate(s, {grid_->cell(2, 2, 2)});
    // The local positions are the same as before, but the cell is new, so six particles join the
    // twelve.
    EXPECT_EQ(mpGetStartingParticleCount(), 18);
}

// Works on a particle that is in no list, so no grid or fixture is needed. New times may come
// unsorted: 20 and -1 go to opposite ends of 0 and 10.
TEST(ReleaseTimes, MergeKeepsTheListAscending) {
    struct Case {
        std::vector<double> own, add, want;
    } cases[] = {
        {{0.0, 10.0}, {5.0}, {0.0, 5.0, 10.0}},
        {{0.0, 10.0}, {20.0, -1.0}, {-1.0, 0.0, 10.0, 20.0}},
        {{0.0, 10.0}, {10.0, 0.0}, {0.0, 10.0}},
        // Equal new times are not reduced to one.
        {{0.0}, {3.0, 3.0}, {0.0, 3.0, 3.0}},
        {{}, {2.0, 1.0}, {1.0, 2.0}},
        {{4.0}, {}, {4.0}},
    };
    for (const Case& c : cases) {
        StartingParticle p{};
        // The particle's own times are set through the same interface so that its count agrees
        // with its list before the merge. For an empty vector data() may be null, and the count
        // passed is 0.
        mpSetReleaseTimes(&p, c.own.data(), static_cast<int>(c.own.size()));
        mpiMergeReleaseTimes(&p, c.add.data(), static_cast<int>(c.add.size()));
        EXPECT_EQ(p.releaseTimes, c.want);
        EXPECT_EQ(p.releaseTimeCount, static_cast<int>(c.want.size()));
    }
}

// True means the position is still free, false that a particle was found there and took over the
// times.
TEST_F(ModpathTest, MergeDuplicateOutsideAGenerationSearchesTheList) {
    const double t0 = 0.0, t5 = 5.0;
    mpiAddStartingParticle(1, 2, 3, 0.5, 0.5, 0.5, 1, &t0);
    // Differs from the existing particle in local z alone, which is enough to make it another
    // position.
    EXPECT_TRUE(mpiMergeDuplicateParticle(1, 2, 3, 0.5, 0.5, 0.25, 1, &t5));
    EXPECT_FALSE(mpiMergeDuplicateParticle(1, 2, 3, 0.5, 0.5, 0.5, 1, &t5));
    // Also shows that the first call added nothing: a new particle would be at the head, with time
    // 5 alone.
    EXPECT_EQ(mpStartingParticles->releaseTimes, (std::vector<double>{0.0, 5.0}));
}

}  // namespace
}  // namespace starting_particles_test
