// Solid records: the list, deletion, names and the two measures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/datasets/material.h"
#include "data/geology/solids/solid.h"
#include "foundation/trilist.h"
#include "ui/select/selection/selection_lists.h"
#include "solid_fixture.h"
#include "ui/geology/solids/solid_commands.h"

namespace {

using solidtest::box;

// The tests work on one global solid list and its count, so the teardown empties it and each test
// can expect exact counts from zero. Records made by soNewSolid are left to the deletions under
// test or to the teardown. Triangle lists that were never given to a record are freed in the test
// that built them.
class Solids : public testing::Test {
  protected:
    void TearDown() override { soDeleteAllSolids(); }
};

// The list runs third, second, first. The deletions then take its head, its tail and its only
// entry, the three positions where relinking differs.
TEST_F(Solids, NewestFirstAndDeletionRelinks) {
    Solid* first = soNewSolid();
    Solid* second = soNewSolid();
    Solid* third = soNewSolid();
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(solidList, third);
    EXPECT_EQ(solidCount, 3);
    EXPECT_STREQ(third->name, "new solid");
    EXPECT_EQ(third->visible, 1);
    EXPECT_EQ(third->trilist, nullptr);
    EXPECT_EQ(third->material, mlCurrentMaterial);
    // soDeleteSolid takes the address of a pointer and sets that pointer to null, so a copy is
    // handed over.
    Solid* head = third;
    soDeleteSolid(&head);
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(solidList, second);
    Solid* last = first;
    soDeleteSolid(&last);
    EXPECT_EQ(solidList, second);
    EXPECT_EQ(second->next, nullptr);
    EXPECT_EQ(solidCount, 1);
    Solid* only = second;
    soDeleteSolid(&only);
    EXPECT_EQ(solidList, nullptr);
    EXPECT_EQ(solidCount, 0);
}

TEST_F(Solids, SelectedAndAllDeletions) {
    Solid* a = soNewSolid();
    Solid* b = soNewSolid();
    Solid* c = soNewSolid();
    // Only a gets triangles, so the deletion meets a record with a list and one without. As a and
    // c are the two ends of the list, b must be left alone.
    a->trilist = box(0, 0, 0, 1, 1, 1);
    seInsertSolidIntoSelectedSolids(a, 0);
    seInsertSolidIntoSelectedSolids(c, 0);
    soDeleteSelectedSolids();
    EXPECT_EQ(solidList, b);
    EXPECT_EQ(solidCount, 1);
    seClearAllSelections(1);
    // b is still selected when everything is deleted, and the selection must not keep an entry for
    // it.
    seInsertSolidIntoSelectedSolids(b, 0);
    soDeleteAllSolids();
    EXPECT_EQ(solidList, nullptr);
    EXPECT_EQ(solidCount, 0);
    EXPECT_EQ(seSelectedSolids.first, nullptr);
}

TEST_F(Solids, NamesAreCutTo29Characters) {
    Solid* s = soNewSolid();
    const std::string longName(40, 'x');
    soSetSolidName(s, longName.c_str());
    EXPECT_EQ(std::string(s->name), std::string(29, 'x'));
    // A shorter name after the 29 characters shows that the old tail is ended off and does not
    // show through.
    soSetSolidName(s, "stratum");
    EXPECT_STREQ(s->name, "stratum");
}

TEST_F(Solids, UnitCubeMeasures) {
    TriList* cube = box(0, 0, 0, 1, 1, 1);
    EXPECT_NEAR(soComputeVolume(cube), 1.0, 1e-15);
    EXPECT_NEAR(soComputeSurfaceArea(cube), 6.0, 1e-14);
    TriList* inward = box(std::array<double, 3>{0, 0, 0}.data(), std::array<double, 3>{1, 1, 1}.data(), {}, true);
    EXPECT_NEAR(soComputeVolume(inward), -1.0, 1e-15);
    EXPECT_EQ(soComputeVolume(nullptr), 0.0);
    // Far from the origin the plan areas stay exact.
    solidtest::Pose far;
    // With no turn the corners fall on whole numbers such as 4000001, which a double holds
    // exactly, so the wider tolerance is for the volume sum alone.
    far.shift[0] = 5e5;
    far.shift[1] = 4e6;
    TriList* moved = box(0, 0, 0, 1, 1, 1, far);
    EXPECT_NEAR(soComputeVolume(moved), 1.0, 1e-9);
    Solid* s = soNewSolid();
    soFinishSolid(s, cube);
    EXPECT_NEAR(s->volume, 1.0, 1e-15);
    EXPECT_NEAR(s->surfaceArea, 6.0, 1e-14);
    EXPECT_NEAR(s->centroid[0], 0.5, 1e-15);
    soFreeTriList(&inward);
    soFreeTriList(&moved);
}

TEST_F(Solids, DegenerateTrianglesHaveNoArea) {
    // The needle has base 1e8 and height 1e-9, so its true area is 0.05 and the limit below is
    // 0.1, not zero. Its two shorter sides both round to 5e7, so side lengths alone cannot tell it
    // from a straight line.
    const struct {
        const char* name;
        std::vector<Mpoint3> points;
    } cases[] = {
        {"collinear", {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}}},
        {"needle", {{0, 0, 0}, {1e8, 0, 0}, {0.5e8, 1e-9, 0}}},
        {"repeated point", {{2, 2, 2}, {2, 2, 2}, {5, 1, 0}}},
        {"not finite", {{0, 0, 0}, {NAN, 1, 0}, {0, 1, 0}}},
    };
    for (const auto& c : cases) {
        TriList* l = solidtest::makeList(c.points, {{0, 1, 2, 0}});
        const double area = soComputeTriangleArea(l, 0);
        EXPECT_FALSE(std::isnan(area)) << c.name;
        EXPECT_GE(area, 0.0) << c.name;
        EXPECT_LT(area, 0.1) << c.name;
        soFreeTriList(&l);
    }
}

}  // namespace
