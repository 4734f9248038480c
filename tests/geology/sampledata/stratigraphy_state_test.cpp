// The stratigraphy tools' state and edits: each mode's filters, range sets
// and contact lines, OK over every hole, and Cancel putting all back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "geology/boreholes/boreholes_fixture.h"
#include "data/geology/sampledata/range_sets.h"
#include "data/geology/sampledata/stratigraphy_state.h"

namespace {

class StateTest : public bhtest::BoreholeTest {
protected:
    void SetUp() override {
        bhtest::BoreholeTest::SetUp();
        saved = bhStratigraphy;
        bhStratigraphy = BhStratigraphyState{};
        counter = bhRangeSetNameCounter;
        bhRangeSetNameCounter = 1;
    }
    void TearDown() override {
        bhStratigraphy = saved;
        bhiClearRangeSets();
        bhRangeSetNameCounter = counter;
        bhtest::BoreholeTest::TearDown();
    }
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const RangeSet* s = bhRangeSetList; s; s = s->next) out.push_back(s->name);
        return out;
    }
    static std::vector<double> contactZ(const Borehole* b) {
        std::vector<double> z;
        for (const BoreholeContact* c = b->contacts; c; c = c->next) z.push_back(c->z);
        return z;
    }
    BhStratigraphyState saved;
    int counter = 0;
};

TEST_F(StateTest, EachModeKeepsItsOwnFilters) {
    bhStratigraphy.current.averageCount = 4;
    bhiSwitchClassificationMode(bhc2D);
    EXPECT_EQ(bhStratigraphy.current.averageCount, 1);
    bhStratigraphy.current.method = bhfSkip;
    bhStratigraphy.current.skipCount = 2;
    bhiSwitchClassificationMode(bhc1D);
    EXPECT_EQ(bhStratigraphy.current.method, bhfAverage);
    EXPECT_EQ(bhStratigraphy.current.averageCount, 4);
    bhiSwitchClassificationMode(bhc2D);
    EXPECT_EQ(bhStratigraphy.current.skipCount, 2);

    FilterOptions d{}, s = bhStratigraphy.current;
    bhiCopyFilterOptions(&d, &s, 1);
    EXPECT_EQ(d.method, bhfAverage);
    EXPECT_EQ(s.skipCount, 0);
}

TEST_F(StateTest, RangeSetsAddAndDelete) {
    Borehole* a = hole("A", {100, 90});
    samples(a, {{1, 2}}, {"v"});
    Borehole* bare = hole("bare", {50, 40});
    RangeSet* first = bhiAddRangeSet();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(bhCurrentRangeSet, first);
    EXPECT_EQ(a->rangeSet, first);
    EXPECT_EQ(bare->rangeSet, nullptr);
    RangeSet* second = bhiAddRangeSet();
    RangeSet* third = bhiAddRangeSet();
    EXPECT_EQ(names(), (std::vector<std::string>{"Range Set 3", "Range Set 2", "Range Set 1"}));
    EXPECT_EQ(bhCurrentRangeSet, first);
    EXPECT_EQ(bhRangeSetCount, 3);

    // The first of the list: the one after it takes over.
    bhCurrentRangeSet = third;
    a->rangeSet = third;
    bhiDeleteCurrentRangeSet();
    EXPECT_EQ(bhCurrentRangeSet, second);
    EXPECT_EQ(a->rangeSet, second);
    // Another: the one before it.
    bhCurrentRangeSet = first;
    bhiDeleteCurrentRangeSet();
    EXPECT_EQ(bhCurrentRangeSet, second);
    bhiDeleteCurrentRangeSet();
    EXPECT_EQ(bhCurrentRangeSet, nullptr);
    EXPECT_EQ(a->rangeSet, nullptr);
    EXPECT_EQ(bhRangeSetCount, 0);
    EXPECT_EQ(bhiAddRangeSet()->name, std::string("Range Set 4"));
}

TEST_F(StateTest, ContactLinesTakeFreshMaterialsAndStaySorted) {
    RangeSet* s = bhiAddRangeSet();
    ASSERT_TRUE(bhiAddContactLine(s, 5.0));
    ASSERT_TRUE(bhiAddContactLine(s, 2.0));
    EXPECT_EQ(s->values, (std::vector<double>{2.0, 5.0}));
    EXPECT_EQ(s->currentLine, 0);  // the new line, sorted to the front
    // Default material 1: the first line takes 2, the next 3.
    EXPECT_EQ(s->materials[1]->id, 2);
    EXPECT_EQ(s->materials[0]->id, 3);
    EXPECT_STREQ(s->materials[0]->name, "material_3");
    bhiDeleteContactLine(s);
    EXPECT_EQ(s->values, (std::vector<double>{5.0}));
    EXPECT_EQ(s->currentLine, 0);
    bhiDeleteContactLine(s);
    EXPECT_EQ(s->lineCount, 0);
    EXPECT_TRUE(s->values.empty());
    bhiDeleteContactLine(s);  // nothing left: nothing happens
    EXPECT_EQ(s->lineCount, 0);
}

TEST_F(StateTest, OkClassifiesEveryHoleAndCancelRestoresEverything) {
    Borehole* a = hole("A", {100, 95, 90});
    samples(a, {{1, 2, 8, 9}}, {"v"});
    Borehole* c = hole("C", {80, 70});
    samples(c, {{9, 9, 1}}, {"v"});
    RangeSet* kept = bhiAddRangeSet();
    ASSERT_TRUE(bhiAddContactLine(kept, 5.0));
    bhiAddRangeSet();
    bhCurrentRangeSet = kept;
    const int nextName = bhRangeSetNameCounter;

    BhStratigraphyBackup backup;
    ASSERT_TRUE(bhiTakeStratigraphyBackup(&backup));
    ASSERT_TRUE(bhiApplyStratigraphy(bhc1D, bhDefaultFilterOptions(), boreholeDataSets.first, nullptr, nullptr));
    // A: samples at 100..97 cross 5 halfway from 99 to 98; C: from 79 to 78.
    ASSERT_EQ(contactZ(a).size(), 3u);
    EXPECT_DOUBLE_EQ(contactZ(a)[1], 98.5);
    EXPECT_DOUBLE_EQ(contactZ(c)[1], 78.5);

    bhiAddRangeSet();
    bhiDeleteContactLine(kept);
    bhiRestoreStratigraphyBackup(&backup);
    ASSERT_NE(boreholeList, nullptr);
    EXPECT_EQ(contactZ(boreholeList), (std::vector<double>{100, 95, 90}));
    EXPECT_EQ(boreholeList->rangeSet, nullptr);
    EXPECT_EQ(bhtest::valuesOf(boreholeDataSets.first), (std::vector<float>{1, 2, 8, 9, 9, 9, 1}));
    EXPECT_EQ(boreholeDataSets.active, boreholeDataSets.first);
    EXPECT_EQ(names(), (std::vector<std::string>{"Range Set 2", "Range Set 1"}));
    ASSERT_NE(bhCurrentRangeSet, nullptr);
    EXPECT_STREQ(bhCurrentRangeSet->name, "Range Set 1");
    EXPECT_EQ(bhCurrentRangeSet->values, (std::vector<double>{5.0}));
    EXPECT_EQ(bhRangeSetCount, 2);
    EXPECT_EQ(bhRangeSetNameCounter, nextName);
}

}  // namespace
