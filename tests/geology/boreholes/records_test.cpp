// Borehole records: ids, deletion of holes and contacts with the sample data
// sets kept in step, copies, and the water table's plan position.
#include <cstdio>
#include <filesystem>

#include "boreholes_fixture.h"
#include "ui/geology/boreholes/borehole_commands.h"

namespace {

using bhtest::BoreholeTest;
using bhtest::dataSets;
using bhtest::ids;
using bhtest::told;
using bhtest::valuesOf;

using BoreholeRecords = BoreholeTest;

// A hole enters the list through its first contact. The list belongs to the caller, and the tests
// empty it with seClearSelectedBoreholes after the deletion has used it.
SelectionList selectionOf(std::initializer_list<Borehole*> holes) {
    SelectionList list{};
    for (Borehole* b : holes) seInsertBoreholeIntoSelectedBoreholes(&list, b->contacts, 0);
    return list;
}

// A new id is the largest one plus 10. With only 40 left the next is 50, although 50 had been
// given out before, so ids of deleted holes can come back.
TEST_F(BoreholeRecords, IdsCountOnFromTheLargestAsUnsignedNumbers) {
    for (int i = 0; i < 5; ++i) hole("h", {0, -1});
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{10, 20, 30, 40, 50}));
    // All but 40 go: the next is 50 again.
    for (Borehole* b = boreholeList; b;) {
        // The successor is read first because b may be gone after the deletion.
        Borehole* next = b->next;
        if (b->id != 40) {
            ASSERT_TRUE(bhDeleteBorehole(b, &boreholeList));
        }
        b = next;
    }
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{40}));
    hole("h", {0, -1});
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{40, 50}));
    // A negative id is the largest of all when compared unsigned.
    boreholeList->id = -5;
    // As an unsigned 32-bit number -5 is 4294967291, and adding 10 wraps round to 5.
    EXPECT_EQ(hole("h", {0, -1})->id, 5);
    // A duplicate is found; a fresh id cures it.
    Borehole* last = hole("h", {0});
    // The second hole already has 50, so this makes a duplicate on purpose.
    last->id = 50;
    EXPECT_FALSE(bhIsBoreholeIdUnique(last));
    // The largest id is still the one set to -5, so the first candidate is again 5. A hole has
    // that already, and another step of 10 gives 15.
    bhAssignNewBoreholeId(last);
    EXPECT_TRUE(bhIsBoreholeIdUnique(last));
    EXPECT_EQ(last->id, 15) << "5, after the wrap, is taken";
}

// Positions and contact indices count from zero, and an index outside the list, negative or too
// large, yields null. The locate call works both ways: with a null hole it looks up the position,
// with a hole set it reports where that hole is.
TEST_F(BoreholeRecords, LookupsByPositionAndIndex) {
    Borehole* a = hole("a", {10, 5, 0});
    Borehole* b = hole("b", {1});
    EXPECT_EQ(bhCountBoreholes(boreholeList), 2);
    EXPECT_EQ(bhCountContacts(a), 3);
    EXPECT_EQ(bhiGetContactByIndex(a, 2)->z, 0);
    EXPECT_EQ(bhiGetContactByIndex(a, 3), nullptr);
    EXPECT_EQ(bhiGetContactByIndex(a, -1), nullptr);
    Borehole* found = nullptr;
    int position = 1;
    bhiLocateBorehole(boreholeList, &found, &position);
    EXPECT_EQ(found, b);
    found = nullptr;
    // One past the last of two holes, so the pointer stays null.
    position = 2;
    bhiLocateBorehole(boreholeList, &found, &position);
    EXPECT_EQ(found, nullptr);
    found = b;
    // The position still holds 2 from the lookup before, so the 1 expected below has to be written
    // by this call.
    bhiLocateBorehole(boreholeList, &found, &position);
    EXPECT_EQ(position, 1);
}

// Deleting the middle one of three sampled holes: every data set loses its
// block, later blocks move up, the active data set stays by position.
TEST_F(BoreholeRecords, AMiddleSampledHoleLeavesEveryDataSet) {
    Borehole* a = hole("a", {0, -2});
    // Each inner list is one data set's values for this hole, in the order of the names. The three
    // holes fill indices 0 to 1, 2 to 4 and 5 to 8 of both sets.
    samples(a, {{1, 2}, {10, 20}}, {"depth", "cone"});
    Borehole* b = hole("b", {0, -3});
    samples(b, {{3, 4, 5}, {30, 40, 50}}, {"depth", "cone"});
    Borehole* c = hole("c", {0, -4});
    samples(c, {{6, 7, 8, 9}, {60, 70, 80, 90}}, {"depth", "cone"});
    EXPECT_EQ(c->firstSampleIndex, 5);
    // The second set is made active so that falling back to the first one after the rebuild would
    // be noticed.
    boreholeDataSets.active = dataSets()[1];
    ASSERT_TRUE(bhFillCurrentSampleDataScalarArrays(boreholeList));

    ASSERT_TRUE(bhDeleteBorehole(b, &boreholeList));
    EXPECT_EQ(bhCountBoreholes(boreholeList), 2);
    EXPECT_EQ(a->firstSampleIndex, 0);
    // Hole b had three samples, so the start of c moves from 5 to 2, while a lies before the gap
    // and stays at 0.
    EXPECT_EQ(c->firstSampleIndex, 2);
    // The sets are looked up again after the deletion, so the checks don't rest on pointers taken
    // before it.
    const std::vector<DataSet*> sets = dataSets();
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0]->name, "depth");
    EXPECT_EQ(sets[1]->name, "cone");
    EXPECT_EQ(boreholeDataSets.active, sets[1]);
    EXPECT_EQ(valuesOf(sets[0]), (std::vector<float>{1, 2, 6, 7, 8, 9}));
    EXPECT_EQ(valuesOf(sets[1]), (std::vector<float>{10, 20, 60, 70, 80, 90}));
    // The extremes 10 and 90 belong to a and c, outside b's 30 to 50, so the range must come
    // through the deletion unchanged.
    EXPECT_EQ(sets[1]->max, 90);
    EXPECT_EQ(sets[1]->min, 10);
    // The arrays are filled again from the active set, cone. Hole c gets its own four values only
    // if its new start index and the shortened set agree.
    ASSERT_TRUE(bhFillCurrentSampleDataScalarArrays(boreholeList));
    EXPECT_EQ(c->sampleValues, (std::vector<float>{60, 70, 80, 90}));
    EXPECT_TRUE(told().empty());

    // The last sampled holes going takes every data set with them.
    SelectionList both = selectionOf({a, c});
    ASSERT_TRUE(bhDeleteSelectedBoreholes(&both, &boreholeList));
    // The list is a local one, so the test empties it itself once the deletion no longer needs it.
    seClearSelectedBoreholes(&both, 0);
    EXPECT_EQ(boreholeList, nullptr);
    EXPECT_EQ(boreholeDataSets.first, nullptr);
    EXPECT_EQ(boreholeDataSets.count, 0);
}

// A selection of holes leaves in one rebuild, whatever order it was made in.
TEST_F(BoreholeRecords, ASelectionOfHolesLeavesTogether) {
    std::vector<Borehole*> holes;
    for (int i = 0; i < 5; ++i) {
        holes.push_back(hole("h", {0, -1}));
        // Hole i gets the values 10i and 10i + 1, so a value tells which hole it came from: 20 and
        // 21 belong to hole 2.
        samples(holes.back(), {{float(i * 10), float(i * 10 + 1)}}, {"v"});
    }
    // The order 3, 0, 1 is not the list order, and the holes are not all neighbours, so blocks
    // have to close up at more than one place.
    SelectionList list = selectionOf({holes[3], holes[0], holes[1]});
    ASSERT_TRUE(bhDeleteSelectedBoreholes(&list, &boreholeList));
    seClearSelectedBoreholes(&list, 0);
    EXPECT_EQ(bhCountBoreholes(boreholeList), 2);
    EXPECT_EQ(valuesOf(dataSets()[0]), (std::vector<float>{20, 21, 40, 41}));
    // Holes 2 and 4 are left with two samples each, so their blocks start at 0 and 2 instead of 4
    // and 8.
    EXPECT_EQ(holes[2]->firstSampleIndex, 0);
    EXPECT_EQ(holes[4]->firstSampleIndex, 2);
}

// A data set that cannot be read back keeps the hole and every data set as
// they were, and says so.
TEST_F(BoreholeRecords, ARewriteThatFailsKeepsTheHole) {
    Borehole* a = hole("a", {0, -1});
    samples(a, {{1, 2}}, {"v"});
    Borehole* b = hole("b", {0, -1});
    samples(b, {{3, 4}}, {"v"});
    // The pointer is kept so that the check after the failure can tell the same data set from an
    // equal copy.
    DataSet* only = dataSets()[0];
    const std::string file = only->fileName;
    // With its file renamed the data set can't be read, which makes the rewrite fail before
    // anything may be removed.
    std::filesystem::rename(file, file + ".away");
    EXPECT_FALSE(bhDeleteBorehole(a, &boreholeList));
    EXPECT_EQ(bhCountBoreholes(boreholeList), 2);
    EXPECT_EQ(bhCountContacts(a), 2);
    // A deletion of a would have moved this start to 0. It must stay at 2 because the data set
    // still holds the values of both holes.
    EXPECT_EQ(b->firstSampleIndex, 2);
    EXPECT_EQ(dataSets(), std::vector<DataSet*>{only});
    ASSERT_FALSE(told().empty());
    EXPECT_EQ(told().back().second, "The borehole \"a\" was not deleted: its sample data could not be rewritten.");
    // The file gets its name back so that its contents can be read and shown to be unchanged.
    std::filesystem::rename(file + ".away", file);
    EXPECT_EQ(valuesOf(only), (std::vector<float>{1, 2, 3, 4}));
}

// One contact of a three-contact hole and both contacts of a two-contact hole are selected. The
// first may go, leaving two; the other hole is already at the minimum, so both its contacts are
// refused.
TEST_F(BoreholeRecords, ContactsGoOnlyWhileThreeRemain) {
    Borehole* three = hole("three", {100, 90, 80});
    Borehole* two = hole("two", {5, 0});
    seInsertBoreholeIntoSelectedBoreholes(&seSelectedInterfaces, three->contacts, 0);
    seInsertBoreholeIntoSelectedBoreholes(&seSelectedInterfaces, two->contacts, 0);
    seInsertBoreholeIntoSelectedBoreholes(&seSelectedInterfaces, two->contacts->next, 0);
    bhDeleteSelectedContacts(&seSelectedInterfaces);
    EXPECT_EQ(bhCountContacts(three), 2);
    // The hole stores its top apart from the contact list, so deleting the first contact has to
    // move that point from 100 to 90 as well.
    EXPECT_EQ(three->topPoint.z, 90) << "the top moved to the old second contact";
    EXPECT_EQ(three->contacts->prev, nullptr);
    EXPECT_EQ(bhCountContacts(two), 2);
    ASSERT_EQ(told().size(), 1u) << "one warning for the whole selection";
    EXPECT_EQ(told()[0].first, mkWarning);
    EXPECT_EQ(told()[0].second, "One or more of the selections could not be deleted.  A borehole must have at least 3 "
                                "contacts (2 regions) to delete a contact or region.");
    // The selection is emptied even though the two refused contacts still exist.
    EXPECT_EQ(seSelectedInterfaces.first, nullptr);
    // The bottom contact going moves the bottom up.
    Borehole* four = hole("four", {3, 2, 1, 0});
    // This calls the single-contact deletion directly, without a selection. Removing the contact
    // at 0 leaves 1 as the lowest.
    bhiDeleteContact(four->contacts->next->next->next);
    EXPECT_EQ(four->bottomPoint.z, 1);
}

// A copy moved down by 5: contacts and samples move, the water table stays,
// and the copy's samples are a block of their own in every data set.
TEST_F(BoreholeRecords, ACopyWithAZOffsetMovesAllButTheWaterTable) {
    Borehole* source = hole("well", {100, 90}, 3, 4);
    source->hasWaterTable = 1;
    source->waterTableElevation = 95;
    samples(source, {{0, 1, 2}, {7, 8, 9}}, {"depth", "cone"});
    Borehole* other = hole("other", {50, 40});
    samples(other, {{5}, {6}}, {"depth", "cone"});

    Borehole* copy = nullptr;
    ASSERT_TRUE(bhNewBorehole(&boreholeList, &copy));
    // The last three arguments are the place of the copy's top. The source's top is at 100, so 95
    // shifts by -5 and takes the bottom from 90 to 85.
    ASSERT_TRUE(bhiCopyBorehole(copy, source, 3, 4, 95));
    // Copying the record comes first; this step then appends the copy's samples to the data sets
    // and gives it its own start index.
    ASSERT_TRUE(bhCopySelectedBoreholes(copy));
    EXPECT_STREQ(copy->name, "well (copy)");
    EXPECT_EQ(copy->topPoint.z, 95);
    EXPECT_EQ(copy->bottomPoint.z, 85);
    EXPECT_EQ(copy->contacts->next->z, 85);
    EXPECT_EQ(copy->contacts->material, source->contacts->material);
    EXPECT_EQ(copy->waterTableElevation, 95);
    EXPECT_EQ(copy->hasWaterTable, 1);
    ASSERT_EQ(copy->sampleCount, 3);
    // The third sample lies 2 below the top, at 98 in the source, and the shift of -5 brings it to
    // 93.
    EXPECT_EQ(copy->samplePoints[2].z, 93);
    EXPECT_EQ(copy->samplePoints[2].x, 3);
    // The source has three samples and the other hole one, so the first free index is 4.
    EXPECT_EQ(copy->firstSampleIndex, 4);
    EXPECT_EQ(valuesOf(dataSets()[1]), (std::vector<float>{7, 8, 9, 6, 7, 8, 9}));
    EXPECT_EQ(boreholeDataSets.active, dataSets()[0]);
    EXPECT_EQ(source->firstSampleIndex, 0) << "the source keeps its block";
}

// A hole copied before any values were filled still gets a block of its
// own, so the blocks keep tiling the data sets.
TEST_F(BoreholeRecords, ACopyWithoutFilledValuesStillGetsItsOwnBlock) {
    Borehole* source = hole("s", {0, -2});
    samples(source, {{1, 2}}, {"v"});
    // Emptying the array puts the hole in the state before any fill. The copy's values must then
    // come from the data set and not from this array.
    source->sampleValues.clear();
    Borehole* copy = nullptr;
    ASSERT_TRUE(bhNewBorehole(&boreholeList, &copy));
    ASSERT_TRUE(bhiCopyBorehole(copy, source, 10, 0, 0));
    ASSERT_TRUE(bhCopySelectedBoreholes(copy));
    // The source fills indices 0 and 1, so the copy's block starts at 2.
    EXPECT_EQ(copy->firstSampleIndex, 2);
    EXPECT_EQ(valuesOf(dataSets()[0]), (std::vector<float>{1, 2, 1, 2}));
}

// Unlike the copy of a single hole, a list copy adds nothing to the name and assigns no new id.
// The data sets go into a separate list, so the holes in it start again at index 0.
TEST_F(BoreholeRecords, AListCopyKeepsNamesIdsAndDataSets) {
    Borehole* a = hole("a", {0, -2});
    samples(a, {{1, 2}}, {"v"});
    // An id that numbering in tens would not give, so finding it in the backup shows that it was
    // carried over.
    a->id = 77;
    Borehole* backup = nullptr;
    DataSetList backupSets;
    // The list is a plain local, so it is set up as empty before the copy adds to it.
    fnInitFunctionList(&backupSets);
    ASSERT_TRUE(bhCopyBoreholeList(&backup, boreholeList, &backupSets, &boreholeDataSets));
    ASSERT_NE(backup, nullptr);
    EXPECT_STREQ(backup->name, "a");
    EXPECT_EQ(backup->id, 77);
    EXPECT_EQ(backup->sampleCount, 2);
    EXPECT_EQ(backup->firstSampleIndex, 0);
    ASSERT_EQ(backupSets.count, 1);
    std::vector<float> copied;
    std::vector<std::uint8_t> flags;
    // The active time step is used if there is one, otherwise the first; its offset says where in
    // the file the values begin.
    const DataSetTimeStep* step = backupSets.first->activeTimeStep ? backupSets.first->activeTimeStep
                                                                   : backupSets.first->timeSteps;
    // The values are read from the file that the copied set names, which shows that the backup has
    // readable data behind it and not just a record.
    ASSERT_TRUE(fnGetScalarDataFromBinaryFile(backupSets.first->fileName.c_str(), step->fileOffset, 2, 2, copied, flags));
    EXPECT_EQ(copied, (std::vector<float>{1, 2}));
    // Frees the holes together with their data sets and leaves both list heads null.
    bhFreeBoreholeList(&backup, &backupSets);
    EXPECT_EQ(backup, nullptr);
    EXPECT_EQ(backupSets.first, nullptr);
}

// Between contacts the position is interpolated along the segment at that height: 5 is halfway
// down the first, giving (5, 0). Beyond the ends it follows the straight line from top to bottom,
// which moves x by 0.5 and y by 1 per unit of height, so 20 gives (-5, -10) and -20 gives (15,
// 30).
TEST_F(BoreholeRecords, TheWaterTableSitsOnTheHoleWhereverItIs) {
    // A slanted hole: top (0, 0, 10), middle (10, 0, 0), bottom (10, 20, -10).
    Borehole* b = hole("slant", {10, 0, -10});
    b->contacts->next->x = 10;
    b->contacts->next->next->x = 10;
    b->contacts->next->next->y = 20;
    // The contacts were moved by writing to them directly, so the separately stored bottom point
    // has to be brought into line by hand.
    b->bottomPoint = {10, 20, -10};
    struct Case {
        double w, x, y;
    };
    for (const Case c : {Case{5, 5, 0}, Case{-5, 10, 10}, Case{20, -5, -10}, Case{-20, 15, 30}, Case{10, 0, 0}}) {
        SCOPED_TRACE(c.w);
        b->waterTableElevation = c.w;
        double x = 0, y = 0;
        bhGetWaterTableXY(b, &x, &y);
        EXPECT_DOUBLE_EQ(x, c.x);
        EXPECT_DOUBLE_EQ(y, c.y);
    }
}

}  // namespace
