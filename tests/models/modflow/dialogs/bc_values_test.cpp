// The working copy of a list package: loading it from the stored lists,
// carrying values forward, rebuilding every period's list from it (all or
// nothing), and the warnings about entries in inactive or constant-head
// cells.
#include <gtest/gtest.h>

#include "bc_list_fixture.h"
#include "data/models/modflow/bc/bc_lists.h"

namespace {

// Expected to follow the third inactive-cell warning directly, with no space or line break between
// the two texts, which is how the expected string in the cell check test is joined.
constexpr const char* kNote = "This message will not be repeated for additional source/sinks located in inactive cells.";

// Filters the shared message log by kind and keeps log order, so a test can compare the whole
// vector at once. Entries from earlier calls are included unless the test clears the log first.
std::vector<std::string> warnings() {
    std::vector<std::string> out;
    for (const auto& [kind, text] : MessageLog::entries())
        if (kind == mkWarning) out.push_back(text);
    return out;
}

}  // namespace

using BCValues = BCLists;

// addEntry() gives period p, counted from 0, the value base + 10 p + v. The first column of entry
// 2 is therefore stored as 200, 210, 220, and with period 3 flagged it must load as 200, 210, 210.
TEST_F(BCValues, LoadTakesPositionsOncePerEntryAndUsePreviousPeriodsFromTheirPredecessor) {
    periods(3);
    ASSERT_TRUE(create(0));
    addEntry(0, 1, 2, 1, 100.0);
    addEntry(0, 3, 4, 2, 200.0);
    // Only the flag is set. Period 3's own list still holds 220 and face code 5, so a loader that
    // ignored the flag would fail the comparisons below.
    mfGetStressPeriod(3)->riverUsePrevious = 1;
    ASSERT_TRUE(mfiLoadBCWork(0, "test"));
    const BCWorkArrays& w = mfBCWork;
    ASSERT_EQ(w.n, 2);
    ASSERT_EQ(w.p, 3);
    EXPECT_EQ(w.rows, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(w.columns, (std::vector<std::int32_t>{2, 4}));
    EXPECT_EQ(w.layers, (std::vector<std::int32_t>{1, 2}));
    // Indexed as value column, entry, period, all from 0. Positions have no period index, since
    // each entry has one cell for the whole simulation.
    EXPECT_EQ(w.values[0][1], (std::vector<double>{200.0, 210.0, 210.0})) << "period 3 takes period 2's values";
    EXPECT_EQ(w.values[2][0], (std::vector<double>{102.0, 112.0, 112.0}));
    EXPECT_EQ(w.iface[0], (std::vector<std::int32_t>{3, 4, 4}));
    EXPECT_EQ(w.usePrevious, (std::vector<BYTE>{0, 0, 1}));
}

// A flagged period copies from the one just before it, which may itself have been filled by
// copying. Flags 0, 1, 1, 1 therefore spread the value 1 through to period 4, which works only if
// periods are handled in ascending order.
TEST_F(BCValues, CarryForwardFillsRunsOfUsePreviousPeriodsInOrder) {
    struct Case {
        const char* name;
        std::vector<BYTE> flags;
        // Passed separately from the width of the arrays, which is four in every case. With a
        // count of 1 the flags on periods 2 to 4 have no effect.
        int periodCount;
        std::vector<double> expected;  // entry 0, column 0
    };
    const Case cases[] = {
        {"2 to 4 follow period 1", {0, 1, 1, 1}, 4, {1, 1, 1, 1}},
        {"only period 3 follows", {0, 0, 1, 0}, 4, {1, 2, 2, 4}},
        {"the run stops at a period of its own", {0, 1, 0, 1}, 4, {1, 1, 3, 3}},
        {"a steady model copies nothing", {0, 1, 1, 1}, 1, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BCWorkArrays& w = mfBCWork;
        w = BCWorkArrays{};
        w.n = 1;
        w.p = 4;
        w.usePrevious = c.flags;
        w.values[0] = {{1, 2, 3, 4}};
        w.values[1] = {{10, 20, 30, 40}};
        // Each code is the period's value plus 4, so the code expected after copying follows from
        // the expected value: a period that took value 2 must hold code 6.
        w.iface = {{5, 6, 7, 8}};
        for (int f = 0; f < 6; ++f) {
            // Only period 1 has a set flag and a nonzero fraction, so these turn up in exactly the
            // periods whose expected value is 1.
            w.wellFlags[f] = {{1, 0, 0, 0}};
            w.wellValues[f] = {{0.5, 0.0, 0.0, 0.0}};
        }
        // The call covers one value column, so values[1] must stay unchanged even where the flags
        // make values[0] copy.
        mfiCopyForwardBCValues(c.periodCount, 1, 1, &w.values[0], nullptr, nullptr, &w.iface, w.wellFlags,
                               w.wellValues);
        EXPECT_EQ(w.values[0][0], c.expected);
        EXPECT_EQ(w.values[1][0], (std::vector<double>{10, 20, 30, 40})) << "variant 1 has one column";
        for (std::size_t p = 0; p < 4; ++p) {
            // Codes and well values travel with the value they belong to.
            EXPECT_EQ(w.iface[0][p], 4 + c.expected[p]);
            EXPECT_EQ(w.wellFlags[5][0][p], c.expected[p] == 1 ? 1 : 0);
            EXPECT_EQ(w.wellValues[0][0][p], c.expected[p] == 1 ? 0.5 : 0.0);
        }
    }
}

// Kind 4, the stream, is absent because it has its own working copy and its own test below. Each
// pass needs a fresh model, which the end of the loop prepares.
TEST_F(BCValues, ReplaceStoresEveryKindAtItsEditedCellInEveryPeriod) {
    for (int kind : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE(kind);
        periods(3);
        ASSERT_TRUE(create(kind));
        addEntry(kind, 1, 1, 1, 100.0);
        addEntry(kind, 2, 3, 1, 200.0);
        addEntry(kind, 3, 4, 2, 300.0);
        const auto before = storedAll(kind);
        ASSERT_TRUE(mfiLoadBCWork(kind, "test"));
        mfBCWork.rows[1] = 3;  // entry 2 moved to row 3, layer 2
        mfBCWork.layers[1] = 2;
        // First value column, third entry, second period: the stored 310 becomes -7.25. Unlike the
        // move of entry 2, this edit must show in one period only.
        mfBCWork.values[0][2][1] = -7.25;
        ASSERT_EQ(mfiReplaceBCValues(kind), 1);
        auto expected = before;
        // A stored record starts with i, j, k, so index 0 is the row, index 2 the layer and index
        // 3 the first value. The move applies to all periods because the working copy keeps one
        // position per entry.
        for (auto& period : expected) {
            period[1][0] = 3;
            period[1][2] = 2;
        }
        expected[1][2][3] = -7.25;
        EXPECT_EQ(storedAll(kind), expected) << "entry order, face codes and well values kept";
        // periods() assigns the head of the stress period list without looking at what is there,
        // so the old periods have to be deleted before the next kind builds its own. The basic and
        // BCF packages are then set up again for the next pass.
        mfiFreeBCWork();
        mfDeleteModel();
        mfDeleteAllSP(3);
        ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
        ASSERT_EQ(mfInitializeBCF(), 1);
    }
}

TEST_F(BCValues, AFailedRebuildLeavesEveryStoredListAsItWas) {
    periods(4);
    ASSERT_TRUE(create(3));
    addEntry(3, 1, 1, 1, 1.0);
    addEntry(3, 2, 2, 2, 2.0);
    // The list heads are kept as well as the values, because a list replaced by an equal copy
    // would pass a comparison of values alone.
    std::vector<WellCell*> heads;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) heads.push_back(p->wells);
    const auto before = storedAll(3);
    ASSERT_TRUE(mfiLoadBCWork(3, "test"));
    // Every first-column value now differs from the stored one, so even a single period replaced
    // too early would show in the comparison with the earlier state.
    for (auto& row : mfBCWork.values[0]) row.assign(row.size(), 99.0);
    // Every period but the last can be built.
    for (long limit : {0L, 1L, 7L}) {
        SCOPED_TRACE(limit);
        // Cleared for each limit, so that the stop message found below must come from this call
        // and not from the previous one.
        MessageLog::entries().clear();
        mfiBCAllocationLimit = limit;
        EXPECT_EQ(mfiReplaceBCValues(3), 0);
        EXPECT_TRUE(log_->contains(mkStop, "(mfiReplaceBCValues)"));
        EXPECT_EQ(storedAll(3), before);
        std::size_t n = 0;
        for (StressPeriod* p = mfStressPeriods; p; p = p->next, ++n) EXPECT_EQ(p->wells, heads[n]);
    }
    // Two wells in four periods make eight records, so this is the smallest limit that succeeds.
    // The working copy is not loaded again, which also shows that the failed calls left its edits
    // in place.
    mfiBCAllocationLimit = 8;
    EXPECT_EQ(mfiReplaceBCValues(3), 1) << "eight records are enough";
    EXPECT_EQ(stored(3, 4)[1][3], 99.0);
}

TEST_F(BCValues, AnEmptyPackageStaysEmptyAndWarnsOfNothing) {
    periods(2);
    ASSERT_TRUE(create(0));
    ASSERT_TRUE(mfiLoadBCWork(0, "test"));
    EXPECT_EQ(mfBCWork.n, 0);
    EXPECT_EQ(mfiReplaceBCValues(0), 1);
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) EXPECT_EQ(p->rivers, nullptr);
    // Drops whatever loading and replacing may have logged, so the final check concerns
    // mfiCheckBCCells() alone.
    MessageLog::entries().clear();
    mfiCheckBCCells(0);
    EXPECT_TRUE(warnings().empty());
}

// The working copy is filled by hand with a count and positions only; no package or stress period
// is created. Five inactive rivers yield three warnings, the third carrying the note, and the
// fourth and fifth yield none.
TEST_F(BCValues, CellChecksWarnOfInactiveAndConstantHeadCells) {
    struct Case {
        const char* name;
        int kind;
        int ibound;  // of every entry's cell
        int entries;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"five rivers in inactive cells",
         0,
         0,
         5,
         {"Warning- River number 1 refers to a cell which is inactive.",
          "Warning- River number 2 refers to a cell which is inactive.",
          std::string("Warning- River number 3 refers to a cell which is inactive.") + kNote}},
        {"a specified head in a constant-head cell", 5, -1, 1, {}},
        {"a specified head in an inactive cell", 5, 0, 1,
         {"Warning- Spec. Head number 1 refers to a cell which is inactive."}},
        {"IBOUND -2 is a constant head", 1, -2, 1, {"Warning- Drain number 1 refers to a cell which is constant head"}},
        {"a well in a constant-head cell", 3, -1, 2,
         {"Warning- Well number 1 refers to a cell which is constant head",
          "Warning- Well number 2 refers to a cell which is constant head"}},
        {"a general head in an active cell", 2, 1, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mfBCWork = BCWorkArrays{};
        mfBCWork.n = c.entries;
        for (int e = 0; e < c.entries; ++e) {
            // Walks down the three rows before moving to the next column, giving each entry its
            // own cell: entries 0 to 4 land on (1,1), (2,1), (3,1), (1,2) and (2,2).
            const int i = e % 3 + 1, j = e / 3 + 1;
            mfBCWork.rows.push_back(i);
            mfBCWork.columns.push_back(j);
            mfBCWork.layers.push_back(1);
            setIbound(i, j, 1, c.ibound);
        }
        MessageLog::entries().clear();
        mfiCheckBCCells(c.kind);
        EXPECT_EQ(warnings(), c.expected);
        // Makes the whole grid active again, since a case sets only the cells of its own entries
        // and would otherwise pass its IBOUND on to the next.
        forEachCell([](int i, int j, int k, ModflowCellValues*) { setIbound(i, j, k, 1); });
    }
}

namespace {

// Two segments in every period: segment 1 with two reaches, segment 2 with
// one and tributary 1.
void twoSegments() {
    int p = 0;
    for (StressPeriod* sp = mfStressPeriods; sp; sp = sp->next, ++p) {
        // A failed ASSERT here leaves only this helper, not the test that called it. The values
        // starting at 10, 11 and 20 rise by one per period, so a reach's data differ from period
        // to period.
        ASSERT_TRUE(mfSetStreamReach(sp, 1, 1, 1, 5.0, 10.0 + p, 1.0, 0.5, 2.0, 1, 1, 7));
        ASSERT_TRUE(mfSetStreamReach(sp, 1, 2, 1, 5.0, 11.0 + p, 1.0, 0.5, 2.0, 1, 2, 7));
        ASSERT_TRUE(mfSetStreamReach(sp, 2, 2, 2, 6.0, 20.0 + p, 1.0, 0.5, 2.0, 2, 1, 4));
        const std::int32_t trib = 1;
        ASSERT_TRUE(mfSetStreamTributaries(sp, &trib, 1, 1));
    }
}

// The stream working copy of the stored segments, as the dialog builds it.
void loadStreamWork() {
    StreamWorkArrays& w = mfStreamWork;
    w = StreamWorkArrays{};
    // These sizes and the positions below are written out to match twoSegments(). The filling loop
    // does not check bounds, so a change to the segments there needs the same change here.
    w.s = 2;
    w.r = 3;
    w.t = 1;
    w.p = mfCountSP();
    auto table = [&](int rows) { return std::vector<std::vector<std::int32_t>>(rows, std::vector<std::int32_t>(w.p)); };
    auto reals = [&](int rows) { return std::vector<std::vector<double>>(rows, std::vector<double>(w.p)); };
    w.rows = {1, 1, 2};
    w.columns = {1, 2, 2};
    w.layers = {1, 1, 2};
    // The width, slope, roughness, reach segment and reach number tables keep their zeros, as the
    // loop below does not fill them; streamValues() does not compare them either.
    w.reachSeg = w.reachNumber = w.iface = table(3);
    w.stage = w.cond = w.sbot = w.stop = w.width = w.slope = w.rough = reals(3);
    w.seg = w.ntrib = w.iupseg = w.nreach = table(2);
    w.flow = reals(2);
    w.trib = {table(2)};
    w.usePrevious.assign(static_cast<std::size_t>(w.p), 0);
    int p = 0;
    for (StressPeriod* sp = mfStressPeriods; sp; sp = sp->next, ++p) {
        // The reach index runs on across the segments of a period, so segment 2's only reach is
        // index 2. Both indices start again with each period.
        int s = 0, r = 0;
        for (StreamSegment* g = sp->streamSegments; g; g = g->next, ++s) {
            w.seg[s][p] = g->seg;
            w.flow[s][p] = g->flow;
            w.ntrib[s][p] = static_cast<std::int32_t>(g->itrib.size());
            w.trib[0][s][p] = g->itrib.empty() ? 0 : g->itrib[0];
            w.iupseg[s][p] = g->iupseg;
            w.nreach[s][p] = static_cast<std::int32_t>(g->reaches.size());
            for (const StreamReach& b : g->reaches) {
                w.stage[r][p] = b.stage;
                w.cond[r][p] = b.cond;
                w.sbot[r][p] = b.sbot;
                w.stop[r][p] = b.stop;
                w.iface[r][p] = b.iface;
                ++r;
            }
        }
    }
}

// Flattens one period into a single vector: four header values per segment, then its tributaries,
// then eight values per reach. Tests index into this layout, so a value added here shifts their
// positions.
std::vector<double> streamValues(int period) {
    std::vector<double> out;
    for (StreamSegment* g = mfGetStressPeriod(period)->streamSegments; g; g = g->next) {
        out.insert(out.end(), {double(g->seg), g->flow, double(g->iupseg), double(g->itrib.size())});
        for (int t : g->itrib) out.push_back(t);
        for (const StreamReach& b : g->reaches)
            out.insert(out.end(), {double(b.cell->i), double(b.cell->j), double(b.cell->k), b.stage, b.cond, b.sbot,
                                   b.stop, double(b.iface)});
    }
    return out;
}

}  // namespace

TEST_F(BCValues, TheStreamIsRebuiltSegmentBySegmentOrNotAtAll) {
    periods(3);
    ASSERT_EQ(mfInitializeStream(), 1);
    twoSegments();
    loadStreamWork();
    const std::vector<double> before[3] = {streamValues(1), streamValues(2), streamValues(3)};
    std::vector<StreamSegment*> heads;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) heads.push_back(p->streamSegments);
    mfStreamWork.stage[1][2] = -4.0;
    // Reach positions are kept once for all periods, so this moves the reach in each of them,
    // whereas the stage edit above touches period 3 only.
    mfStreamWork.rows[2] = 3;  // the reach of segment 2 moved
    // Three periods of two segments make six segments, so even the largest of these limits is
    // below that number.
    for (long limit : {0L, 3L, 5L}) {
        SCOPED_TRACE(limit);
        MessageLog::entries().clear();
        mfiBCAllocationLimit = limit;
        EXPECT_EQ(mfiReplaceBCValues(4), 0);
        EXPECT_TRUE(log_->contains(mkStop, "(mfiReplaceBCValues)"));
        std::size_t n = 0;
        for (StressPeriod* p = mfStressPeriods; p; p = p->next, ++n) {
            EXPECT_EQ(p->streamSegments, heads[n]);
            EXPECT_EQ(streamValues(static_cast<int>(n) + 1), before[n]);
        }
    }
    mfiBCAllocationLimit = -1;
    ASSERT_EQ(mfiReplaceBCValues(4), 1);
    auto expected = before[2];
    // Segment 1: four header values, two reaches of eight; then segment 2
    // with its header, its tributary and its reach.
    expected[12 + 3] = -4.0;  // stage of reach 2
    // Segment 1 takes 4 + 2 x 8 = 20 values, segment 2's header fills 20 to 23 and its tributary
    // 24, which puts the row at 25.
    expected[25] = 3;         // row of segment 2's reach
    EXPECT_EQ(streamValues(3), expected);
    EXPECT_EQ(streamValues(1)[0], 1.0);
    EXPECT_EQ(streamValues(1)[20], 2.0) << "segment 2 follows segment 1";
}

// The stream check takes its count from r of the stream working copy. Reach 2 lies in the inactive
// cell and reach 4 in the constant-head one; numbering counts all reaches, including those that
// give no warning.
TEST_F(BCValues, StreamReachesAreCheckedByReachNumber) {
    mfStreamWork = StreamWorkArrays{};
    mfStreamWork.r = 4;
    mfStreamWork.rows = {1, 2, 3, 1};
    mfStreamWork.columns = {1, 1, 1, 2};
    mfStreamWork.layers = {1, 1, 1, 1};
    setIbound(2, 1, 1, 0);
    setIbound(1, 2, 1, -1);
    MessageLog::entries().clear();
    mfiCheckBCCells(4);
    EXPECT_EQ(warnings(), (std::vector<std::string>{
                              "Warning- Stream reach number 2 refers to a cell which is inactive.",
                              "Warning- Stream reach number 4 refers to a cell which is constant head"}));
}
