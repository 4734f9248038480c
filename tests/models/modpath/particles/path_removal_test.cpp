// Removing paths: by starting point, with the value file kept in line, and
// the MODPATH result sets when the 3D grid goes.
#include <gtest/gtest.h>

#include <vector>

#include "ui/files/new_project.h"
#include "data/models/modpath/particles/particle_set.h"
#include "particle_fixture.h"
#include "render/view/view.h"

namespace {

using particletest::addSet;
using particletest::ParticleFilesTest;
using particletest::ParticleSetsTest;
using particletest::setNames;

using PathRemoval = ParticleSetsTest;

// A path counts as starting at a place when its first point differs by less than 1 in x and in y
// and by less than 2 in z, with all three limits exclusive.
TEST_F(PathRemoval, StartIsWithinOneSidewaysAndTwoVertically) {
    struct Case {
        double x, y, z;
        bool starts;
    };
    // A spec gives the id, the times and then the first point; later points follow one unit apart
    // in x. The second point here is therefore (11.5, 0, 1.5), which the last case asks for
    // exactly and must not find: only the first point counts.
    addSet("one", {{1, {0.0, 1.0}, 10.5, 0.0, 1.5}});
    const Case cases[] = {
        {10.0, 0.0, 0.0, true},    // dx 0.5, dz 1.5
        {11.5, 0.0, 0.0, false},   // dx exactly 1
        {10.5, -1.0, 1.5, false},  // dy exactly 1
        {10.5, 0.0, 3.5, false},   // dz exactly 2
        {10.5, 0.0, 3.4, true},
        {11.4, 0.9, -0.4, true},
        {11.5, 0.0, 1.5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ptHasPathStartingAt(c.x, c.y, c.z), c.starts) << c.x << " " << c.y << " " << c.z;
    // A path without points has no start, so even the origin, where specs without coordinates are
    // placed, must not match.
    addSet("empty paths", {{1, {}}, {2, {}}});
    EXPECT_FALSE(ptHasPathStartingAt(0.0, 0.0, 0.0));
    EXPECT_TRUE(ptHasPathStartingAt(10.0, 0.0, 0.0));  // found in an earlier set
}

// The match is on position alone. Paths 2 and 3 start at different times but both lie within the
// limits around the origin, so both go.
TEST_F(PathRemoval, PathsFromOneStartGoAndTheRestMoveDown) {
    ParticleSet* set = addSet("released twice", {
                                                    {1, {0.0, 1.0}, 50.0, 0.0, 0.0},
                                                    {2, {0.0, 1.0, 2.0}, 0.0, 0.0, 0.0},  // same start,
                                                    {3, {5.0, 6.0}, 0.2, 0.3, 0.4},       // later release
                                                    {4, {0.0}, 70.0, 0.0, 0.0},
                                                },
                              ptPathlineSet);
    // The path filter ends at the old last path. It has to shrink to 2 along with the count, or it
    // would reach past the remaining paths.
    set->lastPath = 4;
    // The set added last is the current one. Nothing in it matches, so the deletion in the earlier
    // set must leave the current pointer alone.
    addSet("untouched", {{9, {1.0}, 500.0, 0.0, 0.0}});
    const ParticleSet* other = ptCurrentSet;
    ptDeletePathsStartingAt(0.0, 0.0, 0.0);
    ASSERT_EQ(ptSetCount, 2);
    const ParticleData* data = set->data;
    ASSERT_EQ(data->pathCount, 2);
    EXPECT_EQ(set->pathCount, 2);
    EXPECT_EQ(set->lastPath, 2);
    // Path 1 keeps two points and path 4 one, so the point total is recounted to 3.
    EXPECT_EQ(data->pointCount, 3);
    EXPECT_EQ(data->paths[0].id, 1);
    EXPECT_EQ(data->paths[1].id, 4);
    EXPECT_EQ(data->paths[1].points[0].x, 70.0);
    EXPECT_EQ(data->paths[1].times[0], 0.0);
    // Bit 1 asks for the pathline geometry to be rebuilt; without it the removed paths would stay
    // in the segment list.
    EXPECT_EQ(set->dirtyFlags & 1, 1);
    EXPECT_EQ(ptCurrentSet, other);
    EXPECT_EQ(other->data->pathCount, 1);
}

TEST_F(PathRemoval, ASetLeftWithoutPathsGoesAndTheFirstBecomesCurrent) {
    addSet("first", {{1, {0.0}, 40.0, 0.0, 0.0}});
    addSet("all from here", {{1, {0.0}}, {2, {3.0}, 0.5, 0.5, 0.5}});
    addSet("last", {{1, {0.0}, 90.0, 0.0, 0.0}});
    // The set about to vanish is made current, so the pointer has to be moved off it.
    ptCurrentSet = ptSets[1];
    ptDeletePathsStartingAt(0.0, 0.0, 0.0);
    EXPECT_EQ(setNames(), (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(ptCurrentSet, ptSets[0]);
    ptDeletePathsStartingAt(40.0, 0.0, 0.0);
    ptDeletePathsStartingAt(90.0, 0.0, 0.0);
    EXPECT_EQ(ptSetCount, 0);
    EXPECT_EQ(ptCurrentSet, nullptr);
    ptDeletePathsStartingAt(0.0, 0.0, 0.0);  // nothing left to look at
}

TEST_F(PathRemoval, DeletingTheGridKeepsOnlyParticlePathFileSets) {
    addSet("endpoint", {{1, {0.0, 1.0}}}, ptEndpointSet);
    addSet("file", {{1, {0.0}}}, ptPathFileSet);
    addSet("time series", {{1, {0.0}}}, ptTimeSeriesSet);
    addSet("pathline", {{1, {0.0}}}, ptPathlineSet);
    ASSERT_EQ(ptCurrentSet->type, ptPathlineSet);
    // The current set is itself among those deleted here, so the current pointer must end on the
    // survivor.
    ptDeleteModpathParticleSets();
    EXPECT_EQ(setNames(), (std::vector<std::string>{"file"}));
    EXPECT_EQ(ptCurrentSet, ptSets[0]);
    ptDeleteModpathParticleSets();
    EXPECT_EQ(ptSetCount, 1);
}

TEST(PathCopy, CopiesAndResizes) {
    ParticlePoint points[3] = {{1, 2, 3, nullptr}, {4, 5, 6, nullptr}, {7, 8, 9, nullptr}};
    const double values[3] = {0.5, 0.6, 0.7};
    const double times[3] = {1.0, 2.0, 3.0};
    // Value initialisation leaves the array pointers null, so the first copy starts from a target
    // that holds nothing.
    ParticlePath target{};
    ptiCopyPath(&target, 12, 3, points, values, times, 4, 5, 16);
    ASSERT_EQ(target.pointCount, 3);
    EXPECT_EQ(target.id, 12);
    EXPECT_EQ(target.points[2].y, 8.0);
    EXPECT_EQ(target.values[1], 0.6);
    EXPECT_EQ(target.times[2], 3.0);
    EXPECT_EQ(target.startCode, 4);
    EXPECT_EQ(target.endCode, 5);
    EXPECT_EQ(target.terminateCode, 16);
    // The same target shrinks from three points to one, and the source pointers are advanced by
    // two, so the new first point is the old third.
    ptiCopyPath(&target, 13, 1, points + 2, values + 2, times + 2, 0, 0, 1);
    ASSERT_EQ(target.pointCount, 1);
    EXPECT_EQ(target.points[0].x, 7.0);
    EXPECT_EQ(target.values[0], 0.7);
    EXPECT_EQ(target.id, 13);
    ptiFreePathArrays(&target);
}

using PathRemovalWithValues = ParticleFilesTest;

// The value file follows the paths: after the middle path goes, each data
// set reloaded hands every remaining point its own values.
TEST_F(PathRemovalWithValues, ReloadedDataSetsStillLineUp) {
    ASSERT_EQ(ptiReadParticlePathFile(fixture("three_paths.pth").c_str()), 1);
    ParticleSet* set = ptCurrentSet;
    // Values are numbered in the order of the file's records, where the paths alternate: 10, 11
    // and 12 belong to the first points of the three paths. Each path must pick out its own.
    EXPECT_EQ(reload(set, 0), (std::vector<std::vector<double>>{{10, 13}, {11, 14, 16}, {12, 15, 17}}));
    // The name is copied because the deletion may give the set another value file.
    const std::string before = set->data->valueFileName;

    ASSERT_TRUE(ptHasPathStartingAt(100.0, 100.5, 99.0));
    ptDeletePathsStartingAt(100.0, 100.5, 99.0);
    ASSERT_EQ(ptSetCount, 1);
    ASSERT_EQ(set->data->pathCount, 2);
    EXPECT_EQ(set->data->pointCount, 5);
    EXPECT_EQ(reload(set, 0), (std::vector<std::vector<double>>{{10, 13}, {12, 15, 17}}));
    EXPECT_EQ(reload(set, 1), (std::vector<std::vector<double>>{{20, 23}, {22, 25, 27}}));
    // Each block takes four bytes plus eight per value. With five points left, the second block
    // starts at byte 44.
    EXPECT_EQ(set->data->dataSets[1].fileOffset, 4 + 5 * 8);
    EXPECT_EQ(scratchFiles(), 1);  // the old file went
    // This passes if the name was reused; if it changed, the old file must be gone.
    EXPECT_FALSE(std::filesystem::exists(before) && before != set->data->valueFileName);
    EXPECT_TRUE(messages.empty());

    // Removing the two remaining paths removes the set, and its value file has to go with it.
    ptDeletePathsStartingAt(0.0, 0.0, 0.0);
    ptDeletePathsStartingAt(200.0, 0.0, 0.0);
    EXPECT_EQ(ptSetCount, 0);
    EXPECT_EQ(scratchFiles(), 0);
}

// Deleting the 3D grid takes the MODPATH result sets with it; a new project
// takes every set.
TEST_F(PathRemoval, GridDeletionAndNewProjectDeleteTheirSets) {
    addSet("file", {{1, {0.0}}}, ptPathFileSet);
    addSet("pathline", {{1, {0.0}}}, ptPathlineSet);
    daDelete3DGrid();
    EXPECT_EQ(setNames(), (std::vector<std::string>{"file"}));
    EXPECT_EQ(ptCurrentSet, ptSets[0]);
    addSet("endpoint", {{1, {0.0, 1.0}}}, ptEndpointSet);
    // This test has no view fixture, so the view matrices are allocated by hand before the new
    // project is started.
    ASSERT_TRUE(vwAllocViewMatrices());
    daNewProject();
    EXPECT_EQ(ptSetCount, 0);
    EXPECT_EQ(ptCurrentSet, nullptr);
}

}  // namespace
