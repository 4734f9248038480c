// The starting particles in the scene: their world positions (also on a
// rotated, shifted grid), Select All with its markers, and deleting the
// selected ones with the question about the paths that start at them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../modpath_fixture.h"
#include "../particles/particle_fixture.h"
#include "app/delete_selection.h"
#include "app/shared_menus.h"
#include "app/shell.h"
#include "ui/common/shell_options.h"
#include "data/models/modpath/starting/starting_positions.h"
#include "ui/models/modpath/starting/starting_tool.h"
#include "ui/select/marks/markers.h"
#include "support/message_log.h"
#include "ui/common/module_state.h"

namespace {

using mptest::ModpathTest;

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

StartingParticle* add(int i, int j, int k, double x, double y, double z, bool elevation = false) {
    StartingParticle* p = nullptr;
    mpNewStartingParticle(&p);
    p->i = static_cast<std::uint16_t>(i);
    p->j = static_cast<std::uint16_t>(j);
    p->k = static_cast<std::uint16_t>(k);
    p->localX = x, p->localY = y, p->localZ = z;
    p->zIsElevation = elevation ? 1 : 0;
    return p;
}

class StartingPositions : public ModpathTest {
protected:
    // Columns 10 wide along x, ten rows 10 deep (row 1 at y 90..100), three
    // layers from z 30 down to 0 (layer 1 at z 20..30).
    void SetUp() override {
        ModpathTest::SetUp();
        makeGrid(even(2, 10.0), even(10, 10.0), even(3, 10.0));
    }
    void TearDown() override {
        mpDeleteAllStartingParticles();
        ptDeleteAllParticleSets();
        ModpathTest::TearDown();
    }
};

struct PositionCase {
    const char* name;
    int i, j, k;
    double lx, ly, lz;
    bool elevation;
    double x, y, z;
};

const PositionCase kPositions[] = {
    {"cell centre", 1, 1, 1, 0.5, 0.5, 0.5, false, 5.0, 95.0, 25.0},
    {"confining bed is the cell bottom", 1, 1, 1, 0.5, 0.5, -0.5, false, 5.0, 95.0, 20.0},
    {"local z 0 is the cell bottom", 1, 1, 1, 0.5, 0.5, 0.0, false, 5.0, 95.0, 20.0},
    {"stored elevation", 1, 1, 1, 0.5, 0.5, 27.3, true, 5.0, 95.0, 27.3},
    {"x from face 1, y from face 3", 3, 2, 2, 0.25, 0.75, 1.0, false, 12.5, 77.5, 20.0},
    {"bottom layer corner", 10, 2, 3, 1.0, 0.0, 0.5, false, 20.0, 0.0, 5.0},
};

TEST_F(StartingPositions, WorldPositionOfLocalPosition) {
    for (const PositionCase& c : kPositions) {
        StartingParticle* p = add(c.i, c.j, c.k, c.lx, c.ly, c.lz, c.elevation);
        double x = -1, y = -1, z = -1;
        ASSERT_TRUE(mpGetStartingPointCoords(p, &x, &y, &z)) << c.name;
        EXPECT_NEAR(x, c.x, 1e-9) << c.name;
        EXPECT_NEAR(y, c.y, 1e-9) << c.name;
        EXPECT_NEAR(z, c.z, 1e-9) << c.name;
    }
}

TEST_F(StartingPositions, RotatedShiftedGridMovesThePositionWithIt) {
    const double ox = 1000.0, oy = -250.0, oz = 5.0, angle = 30.0;
    grid_.reset();
    grid_ = std::make_unique<BuiltGrid>(true, -2, 1, -3, even(2, 10.0), even(10, 10.0), even(3, 10.0), ox, oy, oz,
                                        angle);
    ASSERT_TRUE(grid_->built());
    const double a = angle * std::acos(-1.0) / 180.0;
    for (const PositionCase& c : kPositions) {
        StartingParticle* p = add(c.i, c.j, c.k, c.lx, c.ly, c.lz, c.elevation);
        double x = 0, y = 0, z = 0;
        ASSERT_TRUE(mpGetStartingPointCoords(p, &x, &y, &z)) << c.name;
        EXPECT_NEAR(x, ox + c.x * std::cos(a) - c.y * std::sin(a), 1e-6) << c.name;
        EXPECT_NEAR(y, oy + c.x * std::sin(a) + c.y * std::cos(a), 1e-6) << c.name;
        // A stored elevation is not shifted with the grid.
        EXPECT_NEAR(z, c.elevation ? c.z : c.z + oz, 1e-6) << c.name;
    }
}

TEST_F(StartingPositions, CellOutsideAReshapedGridHasNoPosition) {
    const struct {
        int i, j, k;
    } outside[] = {{11, 1, 1}, {1, 3, 1}, {1, 1, 4}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
    for (const auto& c : outside) {
        StartingParticle* p = add(c.i, c.j, c.k, 0.5, 0.5, 0.5);
        double x = 7, y = 7, z = 7;
        EXPECT_FALSE(mpGetStartingPointCoords(p, &x, &y, &z)) << c.i << " " << c.j << " " << c.k;
        EXPECT_EQ(x, 7.0);
        // Its marker is skipped too, rather than read from outside the grid.
        seDrawStartingPointMarker(p);
    }
    grid_.reset();
    StartingParticle* p = add(1, 1, 1, 0.5, 0.5, 0.5);
    double x = 0, y = 0, z = 0;
    EXPECT_FALSE(mpGetStartingPointCoords(p, &x, &y, &z));
}

int markerFigures = 0;
void countFigure(const Mpoint2*, int) { ++markerFigures; }

TEST_F(StartingPositions, SelectAllMarksOnlyTheUnselected) {
    add(1, 1, 1, 0.5, 0.5, 0.5);
    StartingParticle* already = add(2, 1, 1, 0.5, 0.5, 0.5);
    add(3, 1, 1, 0.5, 0.5, 0.5);
    already->selected = 1;
    EXPECT_TRUE(mpAnyStartingParticleSelected());
    seMarkerRecorder = countFigure;
    markerFigures = 0;
    // Edit > Select All with the starting-particle tool current.
    const int savedTool = currentTool;
    currentTool = 77;
    gsiSelectAll();
    currentTool = savedTool;
    const int firstPass = markerFigures;
    markerFigures = 0;
    mpSelectAllStartingParticles();
    seMarkerRecorder = nullptr;
    for (const StartingParticle* p : particles()) EXPECT_TRUE(p->selected);
    EXPECT_GT(firstPass, 0);
    // One marker figure set per newly selected particle: two of the three.
    EXPECT_EQ(firstPass % 2, 0);
    EXPECT_EQ(markerFigures, 0);
}

// Deletion: which particles are left, in order, and the count.
struct DeleteCase {
    const char* name;
    std::vector<bool> selected;  // from the head
    std::vector<int> left;       // rows of the particles left, from the head
};

TEST_F(StartingPositions, DeleteSelectedKeepsTheOthersInOrder) {
    const BYTE savedConfirm = confirmDeletions;
    confirmDeletions = 0;
    const DeleteCase cases[] = {
        {"head", {true, false, false}, {2, 3}},
        {"middle", {false, true, false}, {1, 3}},
        {"tail", {false, false, true}, {1, 2}},
        {"every other", {true, false, true}, {2}},
        {"all", {true, true, true}, {}},
        {"none", {false, false, false}, {1, 2, 3}},
    };
    for (const DeleteCase& c : cases) {
        mpDeleteAllStartingParticles();
        for (int row = 3; row >= 1; --row) add(row, 1, 1, 0.5, 0.5, 0.5);
        int n = 0;
        for (StartingParticle* p = mpStartingParticles; p; p = p->next) p->selected = c.selected[n++] ? 1 : 0;
        zuvtest::MessageLog log;
        gsDeleteSelection();  // Edit > Delete, without the confirmation
        EXPECT_TRUE(log.empty()) << c.name << ": no paths, no question";
        std::vector<int> left;
        const StartingParticle* prev = nullptr;
        for (const StartingParticle* p = mpStartingParticles; p; prev = p, p = p->next) {
            EXPECT_EQ(p->prev, prev) << c.name;
            left.push_back(p->i);
        }
        EXPECT_EQ(left, c.left) << c.name;
        EXPECT_EQ(mpStartingParticleCount, static_cast<int>(c.left.size())) << c.name;
        EXPECT_EQ(mpStartingParticles == nullptr, c.left.empty()) << c.name;
        EXPECT_FALSE(mpAnyStartingParticleSelected()) << c.name;
    }
    confirmDeletions = savedConfirm;
}

TEST_F(StartingPositions, PathsFromASelectedParticleAreAskedAbout) {
    // Particle of cell (1, 1, 1) at (5, 95, 25); a path starts there and
    // another far away.
    StartingParticle* p = add(1, 1, 1, 0.5, 0.5, 0.5);
    StartingParticle* other = add(10, 2, 3, 0.5, 0.5, 0.5);
    ASSERT_NE(particletest::addSet("paths", {{1, {0.0, 1.0}, 5.0, 95.0, 25.0}, {2, {0.0, 1.0}, 500.0, 0.0, 0.0}}),
              nullptr);
    other->selected = 1;
    EXPECT_FALSE(mpiSelectedParticlesHavePaths());
    p->selected = 1;
    EXPECT_TRUE(mpiSelectedParticlesHavePaths());

    // Nobody answers the question here: that is Cancel, so the paths stay
    // and the particles go anyway.
    zuvtest::MessageLog log;
    mpDeleteSelectedStartingParticles();
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_EQ(log.texts()[0],
              "Do you want to delete the MODPATH solutions associated with the selected starting particles?");
    EXPECT_EQ(mpStartingParticles, nullptr);
    EXPECT_EQ(mpStartingParticleCount, 0);
    EXPECT_TRUE(ptHasPathStartingAt(5.0, 95.0, 25.0));

    // Deleting the paths of a selected particle removes only its own.
    p = add(1, 1, 1, 0.5, 0.5, 0.5);
    p->selected = 1;
    mpiDeletePathsOfSelectedParticles();
    EXPECT_FALSE(ptHasPathStartingAt(5.0, 95.0, 25.0));
    EXPECT_TRUE(ptHasPathStartingAt(500.0, 0.0, 0.0));
}

}  // namespace
