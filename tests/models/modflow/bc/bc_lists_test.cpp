// The boundary-condition cell lists: records added to every period at
// once, a cell's records told apart by position, the use-previous bytes,
// reading a cell's values, stream segments and flow barriers.
#include "data/models/modflow/bc/bc_lists.h"

#include "data/models/modflow/modflow_options.h"
#include "bc_fixture.h"

namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// Works for each record type that is linked through `next`. The order is that of the list, and a
// null head gives an empty vector, so sizes can be checked without a null test.
template <typename T>
std::vector<T*> items(T* head) {
    std::vector<T*> out;
    for (T* e = head; e; e = e->next) out.push_back(e);
    return out;
}

// Gives the numbers in list order, unsorted, so that a segment in the wrong place shows up.
std::vector<int> segmentNumbers(const StressPeriod* p) {
    std::vector<int> out;
    for (const StreamSegment* s = p->streamSegments; s; s = s->next) out.push_back(s->seg);
    return out;
}

}  // namespace

TEST(BcLists, AddingPutsADefaultRecordInEveryPeriod) {
    BcModel model(2, 3, 4, 3);
    ASSERT_TRUE(model.built());
    GridCell* a = model.cell(1, 1, 1);
    GridCell* b = model.cell(2, 3, 4);
    // The five functions share one signature, so one loop can drive them. Cell a goes in before b
    // everywhere, which lets the checks below tell adding at the head from adding at the tail.
    for (auto add : {mfiAddRiverCell, mfiAddWellCell, mfiAddDrainCell, mfiAddGeneralHeadCell, mfiAddSpecHeadCell}) {
        ASSERT_TRUE(add(a));
        ASSERT_TRUE(add(b));
    }
    for (StressPeriod* p : BcModel::periods()) {
        // Head of the list for the four, tail for the specified heads.
        ASSERT_EQ(items(p->wells).size(), 2u);
        EXPECT_EQ(p->wells->cell, b);
        EXPECT_EQ(p->wells->q, 0.0);
        // Wells start with face code 1, the other three lists checked here with 7.
        EXPECT_EQ(p->wells->iface, 1);
        EXPECT_EQ(p->rivers->cell, b);
        EXPECT_EQ(p->rivers->iface, 7);
        EXPECT_EQ(p->rivers->stage, 0.0);
        EXPECT_EQ(p->drains->iface, 7);
        EXPECT_EQ(p->generalHeads->iface, 7);
        EXPECT_EQ(p->specHeads->cell, a);
        EXPECT_EQ(p->specHeads->next->cell, b);
        // A new specified head starts at -1.0e37 at both ends, not at 0 as a river stage or a well
        // rate does.
        EXPECT_EQ(p->specHeads->shead, -1.0e37);
        EXPECT_EQ(p->specHeads->ehead, -1.0e37);
    }
}

TEST(BcLists, StreamSegmentsStaySortedAndANewNumberGoesBeforeAnEqualOne) {
    struct Case {
        std::vector<int> existing;
        std::vector<int> expected;
        int newAt;  // position of the new segment 3
    };
    // In the second case a 3 added to {1, 3} lands at index 1, in front of the 3 already there.
    const Case cases[] = {{{1, 2, 4}, {1, 2, 3, 4}, 2}, {{1, 3}, {1, 3, 3}, 1}, {{}, {3}, 0}, {{5}, {3, 5}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.existing.size());
        BcModel model(1, 2, 2, 2);
        // The existing segments go on another cell than the new one, so the cell of the reach
        // shows which of two equal numbers is new.
        for (int seg : c.existing) ASSERT_TRUE(mfiAddStreamCell(model.cell(1, 1, 1), seg));
        GridCell* d = model.cell(1, 2, 2);
        ASSERT_TRUE(mfiAddStreamCell(d, 3));
        for (StressPeriod* p : BcModel::periods()) {
            EXPECT_EQ(segmentNumbers(p), c.expected);
            // `at` throws when the list is too short, so a missing segment fails the test instead
            // of reading past the end.
            StreamSegment* s = items(p->streamSegments).at(std::size_t(c.newAt));
            ASSERT_EQ(s->reaches.size(), 1u);
            EXPECT_EQ(s->reaches[0].cell, d);
            EXPECT_EQ(s->reaches[0].iface, 7);
            // A segment's flow starts at -1, not at 0.
            EXPECT_EQ(s->flow, -1.0);
        }
    }
}

TEST(BcLists, NextCellTakesTheCellsRecordsInTurnAndSpecifiedHeadsByCellAlone) {
    BcModel model(1, 3, 3, 2);
    // One counter for each of the 3 x 3 cells, found by the cell's id less 1. It holds how many of
    // the cell's records the period's lines have used so far, so the caller must zero it before
    // each new period.
    std::vector<int> counts(9, 0);
    StressPeriod* first = mfStressPeriods;
    const double v1 = 1.0, v2 = 2.0, v3 = 3.0, w1 = 4.0;
    // Two lines for one cell: two records in every period, in the order of
    // the lines (a new record goes to the end of the list).
    ASSERT_TRUE(mfSetNextCellBC(first, 2, 2, 1, 0, &v1, &v2, &v3, counts.data(), 3));
    // The cell's counter is 1 by now, so this line does not reuse the first record but gets a
    // second one.
    ASSERT_TRUE(mfSetNextCellBC(first, 2, 2, 1, 0, &w1, nullptr, nullptr, counts.data(), 5));
    EXPECT_EQ(counts[model.cell(1, 2, 2)->id - 1], 2);
    for (StressPeriod* p : BcModel::periods()) ASSERT_EQ(items(p->rivers).size(), 2u);
    std::vector<RiverCell*> r = items(first->rivers);
    EXPECT_EQ(r[0]->stage, 1.0);
    EXPECT_EQ(r[0]->iface, 3);
    EXPECT_EQ(r[1]->stage, 4.0);
    EXPECT_EQ(r[1]->cond, 0.0);  // a null value leaves it
    EXPECT_EQ(r[1]->iface, 5);
    // A third period line for the cell after zeroing the counts takes the
    // first record again, adding nothing.
    std::fill(counts.begin(), counts.end(), 0);
    ASSERT_TRUE(mfSetNextCellBC(first->next, 2, 2, 1, 0, &v3, nullptr, nullptr, counts.data(), 7));
    EXPECT_EQ(items(first->next->rivers).size(), 2u);
    EXPECT_EQ(first->next->rivers->stage, 3.0);

    // Code 5, the specified heads, needs no counters. The second call finds the same record by its
    // cell, sets the start head to 3 and, with a null end head, leaves the 2 from the first call.
    ASSERT_TRUE(mfSetNextCellBC(first, 1, 1, 1, 5, &v1, &v2, nullptr, nullptr, 0));
    ASSERT_TRUE(mfSetNextCellBC(first, 1, 1, 1, 5, &v3, nullptr, nullptr, nullptr, 0));
    ASSERT_EQ(items(first->specHeads).size(), 1u);
    EXPECT_EQ(first->specHeads->shead, 3.0);
    EXPECT_EQ(first->specHeads->ehead, 2.0);

    // Index 4 is outside the three cells, so the call fails before it adds a record to the wells.
    EXPECT_FALSE(mfSetNextCellBC(first, 4, 1, 1, 3, &v1, nullptr, nullptr, counts.data(), 1));
    EXPECT_EQ(first->wells, nullptr);
}

TEST(BcLists, SettingTheNthRecordAddsWhatIsMissingAndSetsTheCellsOwnRecord) {
    BcModel model(1, 2, 2, 3);
    GridCell* c = model.cell(1, 1, 2);
    StressPeriod* p2 = mfGetStressPeriod(2);
    const double one = 1.0, two = 2.0;
    ASSERT_TRUE(mfiAddRiverCell(c));
    // The last argument counts from 1. Asking for record 2 while the cell has one adds a record in
    // every period, so that the periods keep the same number, but the values go to the given
    // period only.
    ASSERT_TRUE(mfSetCellBCValues(p2, c, 0, &one, &two, nullptr, 2));
    for (StressPeriod* p : BcModel::periods()) ASSERT_EQ(items(p->rivers).size(), 2u);
    EXPECT_EQ(p2->rivers->stage, 1.0);  // the new record, at the head
    EXPECT_EQ(p2->rivers->cond, 2.0);
    EXPECT_EQ(p2->rivers->next->stage, 0.0);

    // Specified heads append, so the n-th is found again after adding.
    ASSERT_TRUE(mfiAddSpecHeadCell(model.cell(1, 2, 2)));
    // The list already holds another cell's record. The search goes by cell, so a new record is
    // appended for c and the first one keeps its default.
    ASSERT_TRUE(mfSetCellBCValues(p2, c, 5, &one, &two, nullptr, 1));
    EXPECT_EQ(p2->specHeads->shead, -1.0e37);
    EXPECT_EQ(p2->specHeads->next->shead, 1.0);

    // Every period at once, one value each.
    const double q[3] = {-1.0, -2.0, -3.0};
    // With a null period the arrays need one value for each period, and period n takes element n -
    // 1: here -1, -2 and -3.
    ASSERT_TRUE(mfSetCellBCValues(nullptr, c, 3, q, nullptr, nullptr, 1));
    int at = 0;
    for (StressPeriod* p : BcModel::periods()) {
        ASSERT_EQ(items(p->wells).size(), 1u);
        EXPECT_EQ(p->wells->q, q[at++]);
    }

    // Existing records only; an index past the cell's records adds nothing.
    const double five = 5.0;
    // Here the index counts from 0, unlike in `mfSetCellBCValues`. So 1 is the second record from
    // the head, the one whose stage was still 0, and 2 is already past the cell's two records.
    EXPECT_TRUE(mfSetExistingCellBCValues(p2, c, 0, &five, nullptr, nullptr, 1));
    EXPECT_EQ(p2->rivers->next->stage, 5.0);
    EXPECT_FALSE(mfSetExistingCellBCValues(nullptr, c, 0, q, nullptr, nullptr, 2));
    EXPECT_EQ(items(p2->rivers).size(), 2u);

    const double all[3] = {7.0, 8.0, 9.0};
    // No record index is passed: every river of the cell takes its period's value, here 7, 8 and
    // 9. The null arrays leave the other values as they are.
    mfSetAllCellBCValues(nullptr, c, 0, nullptr, all, nullptr);
    at = 0;
    for (StressPeriod* p : BcModel::periods()) {
        for (RiverCell* r : items(p->rivers)) EXPECT_EQ(r->cond, all[at]);
        ++at;
    }
}

TEST(BcLists, RemovingACellsRecordsKeepsTheUsePreviousBytes) {
    BcModel model(1, 2, 2, 2);
    GridCell* a = model.cell(1, 1, 1);
    GridCell* b = model.cell(1, 2, 1);
    ASSERT_TRUE(mfiAddDrainCell(a));
    ASSERT_TRUE(mfiAddDrainCell(b));
    // A second record for a, so that b's lies between two others and its removal has to relink the
    // middle of the list.
    ASSERT_TRUE(mfiAddDrainCell(a));
    const double e[2] = {1.0, 2.0};
    // Gives b a different value in each of the two periods, so the drain lists differ at first.
    mfSetAllCellBCValues(nullptr, b, 1, e, nullptr, nullptr);
    StressPeriod* second = mfStressPeriods->next;
    EXPECT_EQ(second->drainUsePrevious, 0);
    mfRemoveCellBCs(nullptr, b, 1);
    EXPECT_EQ(second->drainUsePrevious, 0);  // the lists are equal now, but the byte stays
    for (StressPeriod* p : BcModel::periods()) {
        ASSERT_EQ(items(p->drains).size(), 2u);
        for (DrainCell* d : items(p->drains)) EXPECT_EQ(d->cell, a);
    }
    // With a period given, only that period loses its records and the next one keeps both.
    mfRemoveCellBCs(mfStressPeriods, a, 1);
    EXPECT_EQ(mfStressPeriods->drains, nullptr);
    EXPECT_EQ(items(second->drains).size(), 2u);
}

TEST(BcLists, UsePreviousMeansEqualValuesPairwise) {
    struct Case {
        const char* what;
        // The code is also the index into the `flags` and `after` arrays below: 0 rivers, 1
        // drains, 2 general heads, 3 wells, 5 specified heads. Slot 4 is the streams, which have a
        // test of their own.
        int code;        // package changed in the second period
        int change;      // 0 nothing, 1 a face code / face fractions, 2 a value, 3 an extra record
        BYTE expected;
    };
    const Case cases[] = {
        {"equal rivers, other faces", 0, 1, 1}, {"river stage differs", 0, 2, 0},
        {"one river more", 0, 3, 0},           {"equal wells, other face fractions", 3, 1, 1},
        {"well rate differs", 3, 2, 0},        {"equal drains", 1, 0, 1},
        {"general head differs", 2, 2, 0},     {"end head differs", 5, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BcModel model(1, 2, 2, 2);
        GridCell* cell = model.cell(1, 1, 1);
        GridCell* other = model.cell(1, 2, 2);
        StressPeriod* first = mfStressPeriods;
        StressPeriod* second = first->next;
        const double a[2] = {1.5, 1.5}, b[2] = {2.5, 2.5}, d[2] = {3.5, 3.5};
        // Both periods start with the same record and the same values, so a difference found later
        // comes from the change made below.
        ASSERT_TRUE(mfSetCellBCValues(nullptr, cell, c.code, a, b, d, 1));
        // Face data is written straight into the records. It differs between the periods, yet the
        // lists must still count as equal.
        if (c.change == 1) {
            if (c.code == 3) {
                second->wells->faceFraction[2] = 0.5;
                second->wells->iface = 2;
            } else {
                second->rivers->iface = 3;
            }
        }
        if (c.change == 2) {
            const double changed = 9.0;
            // For specified heads only the end head is changed and the start head stays equal, so
            // the comparison has to look at both.
            ASSERT_TRUE(mfSetCellBCValues(second, cell, c.code, c.code == 5 ? nullptr : &changed,
                                          c.code == 5 ? &changed : nullptr, nullptr, 1));
        }
        if (c.change == 3) {
            // Adding the record gives the first period one for that cell too, with the default
            // stage 0. The lists thus have two records each and differ by 0 against 1.5.
            ASSERT_TRUE(mfSetCellBCValues(second, other, c.code, a, nullptr, nullptr, 1));
        }
        // Code 8 updates the bytes of all the lists in one call, while the codes 0 to 5 pick one
        // list.
        mfiUpdateUsePreviousFlags(first, second, 8);
        const BYTE flags[] = {second->riverUsePrevious, second->drainUsePrevious, second->ghbUsePrevious,
                              second->wellUsePrevious, 0, second->chdUsePrevious};
        EXPECT_EQ(flags[c.code], c.expected);
        // Without a predecessor there is nothing to repeat, so the byte must go to 0 even where
        // the call before had set it to 1. The function returns the period it updated.
        EXPECT_EQ(mfiUpdateUsePreviousFlags(nullptr, second, c.code), second);
        const BYTE after[] = {second->riverUsePrevious, second->drainUsePrevious, second->ghbUsePrevious,
                              second->wellUsePrevious, 0, second->chdUsePrevious};
        EXPECT_EQ(after[c.code], 0);
    }
}

TEST(BcLists, StreamsAreEqualOnlyWithEqualFlagsSegmentsAndReaches) {
    BcModel model(1, 2, 2, 2);
    StressPeriod* first = mfStressPeriods;
    StressPeriod* second = first->next;
    ASSERT_TRUE(mfSetStreamReach(first, 1, 1, 1, 10.0, 1.0, 2.0, 3.0, 4.0, 1, 2, 7));
    // The last argument is the face code. It is 3 here and 7 in the first period, and streams
    // ignore that difference as the other lists do.
    ASSERT_TRUE(mfSetStreamReach(second, 1, 1, 1, 10.0, 1.0, 2.0, 3.0, 4.0, 1, 2, 3));
    mfiUpdateUsePreviousFlags(first, second, 4);
    EXPECT_EQ(second->streamUsePrevious, 1);
    // Each difference is made in one period and then taken back or made in the other as well, so
    // the byte falls to 0 for one reason at a time.
    second->iptflg = 1;
    EXPECT_EQ(mfiUpdateUsePreviousFlags(first, second, 4)->streamUsePrevious, 0);
    second->iptflg = 0;
    ASSERT_TRUE(mfSetStreamReachGeometry(second, 0.0, 0.0, 0.5, 1, 1));
    EXPECT_EQ(mfiUpdateUsePreviousFlags(first, second, 8)->streamUsePrevious, 0);
    ASSERT_TRUE(mfSetStreamReachGeometry(first, 0.0, 0.0, 0.5, 1, 1));
    const std::int32_t trib[] = {3, 4};
    ASSERT_TRUE(mfSetStreamTributaries(second, trib, 2, 0));
    EXPECT_EQ(mfiUpdateUsePreviousFlags(first, second, 4)->streamUsePrevious, 0);
    ASSERT_TRUE(mfSetStreamTributaries(first, trib, 2, 0));
    // Back to 1 once geometry and tributaries match in both periods, which shows that the zeros
    // before came from those differences and not from something left over.
    EXPECT_EQ(mfiUpdateUsePreviousFlags(first, second, 4)->streamUsePrevious, 1);
    ASSERT_TRUE(mfSetStreamDiversion(first, 2, 0));
    EXPECT_EQ(mfiUpdateUsePreviousFlags(first, second, 4)->streamUsePrevious, 0);

    // Segment 1 has two reaches, so there is no reach 3. The tributary and diversion calls name a
    // segment by its position from 0, and with one segment the positions 4 and 1 do not exist.
    EXPECT_FALSE(mfSetStreamReachGeometry(first, 1, 1, 1, 1, 3));
    EXPECT_FALSE(mfSetStreamTributaries(first, trib, 2, 4));
    EXPECT_FALSE(mfSetStreamDiversion(first, 1, 1));
    EXPECT_FALSE(mfSetStreamReach(first, 3, 1, 1, 0, 0, 0, 0, 0, 2, 1, 7));
    // The refused calls must not leave half a change behind: the segment still has its two reaches
    // and the second one keeps its stage and cell.
    ASSERT_EQ(first->streamSegments->reaches.size(), 2u);
    EXPECT_EQ(first->streamSegments->reaches[1].stage, 1.0);
    EXPECT_EQ(first->streamSegments->reaches[1].cell, model.cell(1, 1, 1));
}

TEST(BcLists, CopyFromPreviousTakesFaceCodesOnlyForOnePeriod) {
    BcModel model(1, 2, 2, 3);
    GridCell* c = model.cell(1, 1, 1);
    const double stage[3] = {1.0, 2.0, 3.0};
    ASSERT_TRUE(mfSetCellBCValues(nullptr, c, 0, stage, stage, stage, 1));
    std::vector<StressPeriod*> p = BcModel::periods();
    // The two periods get different face codes, so it shows whether a copy took the code along
    // with the values.
    p[0]->rivers->iface = 2;
    p[1]->rivers->iface = 4;
    const BYTE on = 1;
    mfCopyBCValuesFromPreviousSP(p[1], 0, &on);
    EXPECT_EQ(p[1]->riverUsePrevious, 1);
    EXPECT_EQ(p[1]->rivers->stage, 1.0);
    EXPECT_EQ(p[1]->rivers->iface, 2);
    mfCopyBCValuesFromPreviousSP(p[0], 0, &on);  // no predecessor: nothing
    EXPECT_EQ(p[0]->riverUsePrevious, 0);

    p[1]->rivers->iface = 5;
    // One byte for each period. The first period asks for a copy but has no predecessor, so its
    // byte stays 0, and the second period's byte goes from 1 back to 0.
    const BYTE flags[3] = {1, 0, 1};
    mfCopyBCValuesFromPreviousSP(nullptr, 0, flags);
    EXPECT_EQ(p[0]->riverUsePrevious, 0);
    EXPECT_EQ(p[1]->riverUsePrevious, 0);
    EXPECT_EQ(p[2]->riverUsePrevious, 1);
    // The stage was 3. It is now 1, because the second period had itself taken 1 from the first in
    // the earlier copy.
    EXPECT_EQ(p[2]->rivers->stage, 1.0);
    EXPECT_EQ(p[2]->rivers->iface, 7);  // values only with every period
    // Without flags the call changes nothing, and the third period keeps its byte.
    mfCopyBCValuesFromPreviousSP(nullptr, 0, nullptr);
    EXPECT_EQ(p[2]->riverUsePrevious, 1);

    // Streams: flags, segments and reaches; a reach keeps its own cell.
    ASSERT_TRUE(mfSetStreamReach(p[0], 2, 2, 1, 5.0, 1.0, 2.0, 3.0, 4.0, 1, 3, 2));
    p[0]->irdflg = 1;
    const std::int32_t trib[] = {7};
    ASSERT_TRUE(mfSetStreamTributaries(p[0], trib, 1, 0));
    // The first period's reach was set on another cell. With c put here, the copy can be seen to
    // leave the cell alone while it takes over stage, flags and tributaries.
    p[1]->streamSegments->reaches[0].cell = c;
    mfCopyBCValuesFromPreviousSP(p[1], 4, &on);
    EXPECT_EQ(p[1]->streamUsePrevious, 1);
    EXPECT_EQ(p[1]->irdflg, 1);
    // Reach 3 was asked for on a new segment, so the two before it were made as well. The copy
    // brings the second period to the same number.
    ASSERT_EQ(p[1]->streamSegments->reaches.size(), 3u);
    EXPECT_EQ(p[1]->streamSegments->reaches[0].cell, c);
    EXPECT_EQ(p[1]->streamSegments->reaches[2].stage, 1.0);
    EXPECT_EQ(p[1]->streamSegments->itrib, std::vector<std::int32_t>{7});
    EXPECT_EQ(p[1]->streamSegments->flow, 5.0);
}

TEST(BcLists, CellValuesOfOnePeriodAndOfEveryPeriodWithAPackageOff) {
    BcModel model(1, 2, 2, 3);
    GridCell* c = model.cell(1, 2, 1);
    // The unit numbers set further down are in this record, so it must exist before they are
    // written.
    ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
    const double a[3] = {1.0, 2.0, 3.0}, b[3] = {4.0, 5.0, 6.0};
    ASSERT_TRUE(mfSetCellBCValues(nullptr, c, 0, a, b, a, 1));
    ASSERT_TRUE(mfSetCellBCValues(nullptr, c, 0, b, a, b, 2));
    ASSERT_TRUE(mfSetCellBCValues(nullptr, c, 3, a, nullptr, nullptr, 1));
    ASSERT_TRUE(mfSetCellBCValues(nullptr, c, 5, a, b, nullptr, 1));
    ASSERT_TRUE(mfSetCellBCValues(nullptr, c, 1, a, b, nullptr, 1));
    CellBCValues one;
    mfGetCellBCValues(mfGetStressPeriod(2), c, &one);
    // Each river gives three numbers in a row, starting at the head of the list. In period 2 the
    // newer record holds 5, 2, 5 and the older one 2, 5, 2.
    EXPECT_EQ(one.riverCount, 2);
    // With every period at once the new record is set in each of them.
    EXPECT_EQ(one.river, (std::vector<double>{5.0, 2.0, 5.0, 2.0, 5.0, 2.0}));
    EXPECT_EQ(one.wellCount, 1);
    EXPECT_EQ(one.drain, (std::vector<double>{2.0, 5.0}));
    EXPECT_EQ(one.ghbCount, 0);
    // A null period has no values to give, and the call empties what the structure held from the
    // call before.
    mfGetCellBCValues(nullptr, c, &one);
    EXPECT_EQ(one.riverCount, 0);
    EXPECT_TRUE(one.river.empty());

    // The third period loses its rivers and gets one back, which adds a
    // third record to the others: the smallest count is 1.
    mfRemoveCellBCs(mfGetStressPeriod(3), c, 0);
    ASSERT_TRUE(mfSetCellBCValues(mfGetStressPeriod(3), c, 0, a, b, a, 1));

    // A package with unit number 0 counts as off. Which number is given does not matter here, only
    // that it is not 0.
    mfBasic->iunit[mfIunitSlots.riv1] = 14;
    mfBasic->iunit[mfIunitSlots.wel1] = 12;
    mfBasic->iunit[mfIunitSlots.chd1] = 0;  // specified heads off
    CellBCValuesAllSP all;
    mfGetCellBCValuesAllSP(c, &all);
    // The count is the smallest over the periods, but each period's vector keeps all its values:
    // nine numbers for the three rivers of period 1 against three for period 3.
    EXPECT_EQ(all.riverCount, 1);
    ASSERT_EQ(all.river.size(), 3u);
    // Period 3 was set alone, so it took the first element of each array, 1, 4, 1, and not the
    // third.
    EXPECT_EQ(all.river[2], (std::vector<double>{1.0, 4.0, 1.0}));
    EXPECT_EQ(all.river[0].size(), 9u);
    EXPECT_EQ(all.wellCount, 1);
    EXPECT_EQ(all.well[1], std::vector<double>{2.0});
    // The cell has specified heads in every period, but with the package off they are neither
    // counted nor copied. The drains have records too, and no unit was given to them either.
    EXPECT_EQ(all.chdCount, 0);
    EXPECT_TRUE(all.chd.empty());
    EXPECT_EQ(all.drainCount, 0);

    // A steady-state model with three periods still reads all three.
    ASSERT_EQ(mfInitializeBCF(), 1);
    mfBCF->iss = 1;
    mfGetCellBCValuesAllSP(c, &all);
    EXPECT_EQ(all.well.size(), 3u);
}

TEST(BcLists, BarriersAreAppendedCountedAndDeleted) {
    BcModel model(2, 3, 3, 1);
    ASSERT_EQ(mfInitializeBarrier(), 1);
    // There is one entry for each grid layer, so with two layers this is the last one.
    BarrierLayer* second = mfBarrier->layers->next;
    ASSERT_NE(second, nullptr);
    // The layer comes from the cells: both are in layer 2, so that layer's count goes up together
    // with the total for the package.
    FlowBarrier* only = mfAddNewBarrier(model.cell(2, 1, 1), model.cell(2, 1, 2), 0.25);
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(second->count, 1);
    EXPECT_EQ(mfBarrier->nhfb, 1);
    // Deleting undoes both counts and leaves the layer's list empty.
    mfDeleteBarrier(only);
    EXPECT_EQ(second->count, 0);
    EXPECT_EQ(second->first, nullptr);
    EXPECT_EQ(mfBarrier->nhfb, 0);

    // The reader's append goes to the real end whatever count it passes,
    // and leaves the counts to the caller.
    BarrierLayer* top = mfBarrier->layers;
    int i1 = 1, j1 = 1, i2 = 2, j2 = 1;
    const double h = 3.0;
    // The last argument is the count the caller believes in. It is 0, 0 and 7 in these three
    // calls, and the barriers must still come out in the order they were added.
    FlowBarrier* b1 = mfAddBarrier(top, 1, &i1, &j1, &i2, &j2, &h, 0);
    FlowBarrier* b2 = mfAddBarrier(top, 1, &i1, &j1, &i2, &j2, nullptr, 0);
    FlowBarrier* b3 = mfAddBarrier(top, 1, &i1, &j1, &i2, &j2, &h, 7);
    ASSERT_TRUE(b1 && b2 && b3);
    EXPECT_EQ(items(top->first), (std::vector<FlowBarrier*>{b1, b2, b3}));
    EXPECT_EQ(b1->hydchr, 3.0);
    // A null value pointer gives a barrier with 0.
    EXPECT_EQ(b2->hydchr, 0.0);
    EXPECT_EQ(top->count, 0);
    EXPECT_EQ(mfBarrier->nhfb, 0);
    // There are three rows, so row 4 has no cell: the call returns null and links nothing, and the
    // list stays at three.
    int outside = 4;
    EXPECT_EQ(mfAddBarrier(top, 1, &outside, &j1, &i2, &j2, &h, 3), nullptr);
    EXPECT_EQ(items(top->first).size(), 3u);
}
