// Kriging records: the colour cycle of new sample variograms, copies,
// sorting by name and deletion.
#include <cstring>

#include "interp/kriging/kriging_fixture.h"

namespace {

// The colour counter is a global that outlives a test, so the fixture saves it after the base
// set-up and puts it back before the base teardown. The tests then work on the lists of data_,
// where a new record goes in at the head.
class RecordsTest : public KrigingTest {
protected:
    void SetUp() override {
        KrigingTest::SetUp();
        savedColour_ = samplevariogramColour;
    }
    void TearDown() override {
        samplevariogramColour = savedColour_;
        KrigingTest::TearDown();
    }
    int savedColour_ = 0;
};

TEST_F(RecordsTest, LineColoursCycleAroundTheBackground) {
    struct Case {
        int counter, background, expected;
    };
    // The new colour is counter + 1, wrapping from 20 to 0, and one step further if that is the
    // background. With counter 19 on background 0, 20 wraps to 0, which is taken, so 1 is
    // expected; with 18 on 19, 19 is taken and the next step wraps to 0.
    const Case cases[] = {{0, 0, 1}, {0, 1, 2}, {18, 0, 19}, {19, 0, 1}, {19, 5, 0}, {18, 19, 0}, {4, 7, 5}};
    for (const Case& c : cases) {
        samplevariogramColour = c.counter;
        krigingSettings.plotBackground = c.background;
        SampleVariogram* v = ikNewSamplevariogram(data_);
        EXPECT_EQ(v->lineStyle.color, c.expected) << c.counter << " on " << c.background;
    }
}

TEST_F(RecordsTest, NewRecordsTakeTheirDefaults) {
    krigingSettings.searchRadius = 250;
    krigingSettings.searchGrid[0].blockSize = 40;
    krigingSettings.searchGrid[1].blockSize = 30;
    SampleVariogram* v = ikNewSamplevariogram(data_);
    EXPECT_EQ(v->id, 0);
    EXPECT_EQ(v->lagCount, 10);
    // The bandwidth comes from the search radius set above, and the lag separation of 30 from the
    // search grid's block sizes; the lag tolerance is half the separation, 15.
    EXPECT_EQ(v->azimuthBandwidth, 250);
    EXPECT_EQ(v->lagSeparation, 30);
    EXPECT_EQ(v->lagTolerance, 15);
    EXPECT_EQ(v->azimuthTolerance, 90);
    EXPECT_EQ(v->dipBandwidth, 50);
    NestedStructure* s = ikNewNestedStructure(data_);
    NestedStructure* t = ikNewNestedStructure(data_);
    // Numbering in names starts at 0, so the second structure ends in 1. It stands at the head,
    // and the first one made is the last in the list.
    EXPECT_STREQ(t->name, "nestedstructure_1");
    EXPECT_EQ(data_->nestedStructures, t);
    EXPECT_EQ(t->next, s);
    EXPECT_EQ(ikiLastNestedStructure(data_), s);
    EXPECT_EQ(s->lineStyle.color, 9);
    EXPECT_EQ(s->anisotropy1, 1.0);
}

TEST_F(RecordsTest, SortingIsByBytesAndRenumbers) {
    // Insertion at the head leaves the lists as a, a, B, b before the sort.
    for (const char* name : {"b", "B", "a", "a"}) {
        SampleVariogram* v = ikNewSamplevariogram(data_);
        std::snprintf(v->name, sizeof v->name, "%s", name);
        NestedStructure* s = ikNewNestedStructure(data_);
        std::snprintf(s->name, sizeof s->name, "%s", name);
    }
    // The two "a" keep their order: the later one (made last) is first.
    SampleVariogram* lastA = data_->samplevariograms;
    ikiSortSamplevariograms(data_);
    ikiSortNestedStructures(data_);
    std::string order;
    int id = 0;
    for (SampleVariogram* v = data_->samplevariograms; v; v = v->next) {
        order += v->name;
        // Ids are dealt out afresh from the head, 0 to 3, whatever they were at creation.
        EXPECT_EQ(v->id, id++);
    }
    // Upper case sorts before lower case because bytes are compared: B is 66, a is 97.
    EXPECT_EQ(order, "Baab");
    EXPECT_EQ(data_->samplevariograms->next, lastA);
    order.clear();
    for (NestedStructure* s = data_->nestedStructures; s; s = s->next) order += s->name;
    EXPECT_EQ(order, "Baab");
    // The nugget structure found is the one that the sort put first.
    EXPECT_STREQ(ikiFindNuggetStructure(data_)->name, "B");
}

TEST_F(RecordsTest, CopiesKeepTheSourceIdAndOwnTheirArrays) {
    KrigingData* source = ikNewKrigingDataType();
    for (int i = 0; i < 3; ++i) {
        SampleVariogram* v = ikNewSamplevariogram(source);
        std::snprintf(v->name, sizeof v->name, "v%d", i);
        v->count = 2;
        v->values = new double[2]{1.0 * i, 2.0};
        v->distances = new double[2]{3.0, 4.0};
        v->lagTolerance = 0.5 + i;
    }
    // An id that numbering would not give here, so a copy with 7 can only have taken it from its
    // source.
    source->samplevariograms->id = 7;
    // The walk starts at v2, the head of the source, and each copy goes in at the head of data_,
    // so the order is reversed and v2 ends up last.
    for (SampleVariogram* v = source->samplevariograms; v; v = v->next) ikiAddSamplevariogramToList(data_, v);
    EXPECT_EQ(data_->samplevariogramCount, 3);
    const SampleVariogram* copy = ikiLastSamplevariogram(data_);  // the copy of the first source record
    EXPECT_EQ(copy->id, 7);
    EXPECT_STREQ(copy->name, "v2");
    // A different address with the same contents shows that the array itself was copied. The
    // expected numbers are those of i = 2: 1.0 * 2 and 0.5 + 2.
    EXPECT_NE(copy->values, source->samplevariograms->values);
    EXPECT_EQ(copy->values[0], 2.0);
    EXPECT_EQ(copy->lagTolerance, 2.5);
    NestedStructure* s = ikNewNestedStructure(source);
    s->range = 5;
    std::snprintf(s->name, sizeof s->name, "kept");
    // This structure takes id 0 in data_, so the copy added next gets 1: unlike a sample
    // variogram, a copied nested structure is numbered by the list it joins.
    ikNewNestedStructure(data_);
    NestedStructure* c = ikiAddNestedStructureToList(data_, s);
    EXPECT_EQ(c->id, 1);
    EXPECT_STREQ(c->name, "kept");
    EXPECT_EQ(c->range, 5);
    ikFreeKrigingData(source);
}

TEST_F(RecordsTest, DeletingARecordOutsideTheListChangesNothing) {
    KrigingData* other = ikNewKrigingDataType();
    SampleVariogram* stranger = ikNewSamplevariogram(other);
    NestedStructure* foreign = ikNewNestedStructure(other);
    SampleVariogram* mine = ikNewSamplevariogram(data_);
    // The delete calls take the address of the caller's pointer and null it only when the record
    // was found in the given list, so a pointer that is still set means nothing was deleted.
    ikDeleteSamplevariogram(data_, &stranger);
    ikDeleteNestedStructure(data_, &foreign);
    EXPECT_NE(stranger, nullptr);
    EXPECT_NE(foreign, nullptr);
    EXPECT_EQ(data_->samplevariogramCount, 1);
    ikDeleteSamplevariogram(data_, &mine);
    EXPECT_EQ(mine, nullptr);
    EXPECT_EQ(data_->samplevariogramCount, 0);
    ikNewNestedStructure(data_);
    // The sample variogram list is already empty here, yet the call still clears the nested
    // structures.
    ikiDeleteAllSamplevariograms(data_);
    EXPECT_EQ(data_->nestedStructures, nullptr);
    EXPECT_EQ(data_->nestedStructureCount, 0);
    // Freeing the current model leaves no dangling current model.
    currentKrigingData = other;
    ikFreeKrigingData(other);
    EXPECT_EQ(currentKrigingData, nullptr);
}

}  // namespace
