// Scatter sets from the selected contacts and from the water tables: the
// points, their holes' ids, the elevation data set, duplicates of one top
// position, and the refusals.
#include <string>
#include <vector>

#include "boreholes_fixture.h"
#include "data/datasets/dataset.h"
#include "ui/geology/boreholes/borehole_scatter.h"
#include "data/interp/scatter/scatter.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "data/tin/tin.h"
#include "toolkit/toolkit.h"
#include "ui/geology/boreholes/borehole_commands.h"

namespace {

using bhtest::BoreholeTest;
using bhtest::told;

constexpr int kName = 49;

class BoreholeScatter : public BoreholeTest {
protected:
    // The scatter sets live in a global list that the base class is not relied on to empty. They
    // go first, then the holes are left to the base.
    void TearDown() override {
        scDeleteAllScatteredDataSets(&sc2DScatterSets);
        BoreholeTest::TearDown();
    }
};

// The values of the set's active data set, by vertex id.
std::vector<float> valuesOf(ScatterSet* set) {
    std::vector<float> values;
    DataSet* d = set->vertices.scalarDataSets.active;
    // Without an active data set the result stays empty, so a missing set shows up as a mismatch
    // in the comparison.
    if (d) bhiReadSampleValues(d, set->vertices.count, values);
    return values;
}

// Points by id: x, y, z and the hole id.
std::vector<std::vector<double>> pointsOf(const ScatterSet* set) {
    // Vertex ids are taken to run from 1 to the count, so id - 1 is the place in the result. The
    // order of the vertex list doesn't matter, but an id outside that range would write past the
    // vector.
    std::vector<std::vector<double>> out(static_cast<std::size_t>(set->vertices.count));
    for (const TinVertex* v = set->vertices.first; v; v = v->next)
        out[static_cast<std::size_t>(v->id - 1)] = {v->x, v->y, v->z, static_cast<double>(v->labelId)};
    return out;
}

// Accepts the name dialog without typing anything, so the set gets the name already offered there,
// "scatter".
void answerName() {
    zuvtest::clickItem(kName, 1);
}

TEST_F(BoreholeScatter, SelectedContactsBecomePointsInSelectionOrder) {
    Borehole* a = hole("A", {10, 4}, 1, 2);
    Borehole* b = hole("B", {9, 3}, 5, 6);
    Borehole* c = hole("C", {8, 2}, 7, 8);
    // C, A, B differs from the order in which the holes were made, so points that came out by hole
    // order would fail the comparison.
    for (BoreholeContact* k : {c->contacts->next, a->contacts, b->contacts->next})
        ASSERT_TRUE(seAppendToSelection(&seSelectedInterfaces, k));
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(kName, answerName)});
        bhMakeDataSetFromInterfaces();
    });
    ScatterSet* set = sc2DScatterSets.first;
    ASSERT_NE(set, nullptr);
    EXPECT_STREQ(set->name, "scatter");
    EXPECT_EQ(pointsOf(set), (std::vector<std::vector<double>>{{7, 8, 2, static_cast<double>(c->id)},
                                                               {1, 2, 10, static_cast<double>(a->id)},
                                                               {5, 6, 3, static_cast<double>(b->id)}}));
    ASSERT_NE(set->vertices.scalarDataSets.active, nullptr);
    EXPECT_EQ(set->vertices.scalarDataSets.active->name, "borehole_contacts");
    // The data set repeats the elevations of the points in id order, 2, 10 and 3.
    EXPECT_EQ(valuesOf(set), (std::vector<float>{2, 10, 3}));
    // The command uses up the selection and leaves it empty.
    EXPECT_EQ(seSelectedInterfaces.first, nullptr);
}

// A and twin share (1, 2). The first in the list wins, so 6 is kept and twin's 7 is dropped. C has
// the same y but another x, so it is no duplicate.
TEST_F(BoreholeScatter, WaterTablesAtOneTopPositionGiveOnePointAndAWarning) {
    Borehole* a = hole("A", {10, 0}, 1, 2);
    Borehole* twin = hole("twin", {12, 0}, 1, 2);
    hole("dry", {10, 0}, 40, 40);
    Borehole* c = hole("C", {10, 0}, 30, 2);
    // The hole "dry" is left out here and must give no point.
    for (Borehole* b : {a, twin, c}) b->hasWaterTable = 1;
    a->waterTableElevation = 6;
    twin->waterTableElevation = 7;
    c->waterTableElevation = 5;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(kName, answerName)});
        bhMakeDataSetFromWatertable();
    });
    ScatterSet* set = sc2DScatterSets.first;
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(pointsOf(set), (std::vector<std::vector<double>>{{1, 2, 6, static_cast<double>(a->id)},
                                                               {30, 2, 5, static_cast<double>(c->id)}}));
    EXPECT_EQ(set->vertices.scalarDataSets.active->name, "watertable_elevation");
    EXPECT_EQ(valuesOf(set), (std::vector<float>{6, 5}));
    ASSERT_EQ(told().size(), 1u);
    // The 1 counts the points dropped, not the holes involved. The command warns and still makes
    // the set.
    EXPECT_EQ(told().front().second, "1 duplicate watertable location(s) found.  Duplicates will be deleted.");
}

// No script is prepared, so each refusal has to come before the name dialog would open.
TEST_F(BoreholeScatter, Refusals) {
    struct Case {
        bool contacts;  // the contact command, else the water-table one
        bool holes;
        const char* message;
    };
    for (const Case k : {Case{true, true, "You must select some contacts first."},
                         Case{false, false, "No boreholes exist."},
                         Case{false, true, "No watertable has been defined for any borehole."}}) {
        told().clear();
        if (k.holes) hole("A", {10, 0});
        if (k.contacts)
            bhMakeDataSetFromInterfaces();
        else
            bhMakeDataSetFromWatertable();
        ASSERT_EQ(told().size(), 1u) << k.message;
        EXPECT_EQ(told().front().second, k.message);
        EXPECT_EQ(sc2DScatterSets.first, nullptr);
        // The first case makes a hole, and the second needs there to be none for its message.
        bhDeleteAllBoreholes();
    }
}

}  // namespace
