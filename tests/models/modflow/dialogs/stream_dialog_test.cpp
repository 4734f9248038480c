// The stream package dialog run headless: both tables per period, the
// compute-stages columns, use-previous carry-forward, New, Import, Export,
// OK and the refusals that keep the stored segments whole.
#include <gtest/gtest.h>

#include <array>

#include "../../../files/file_dialog_step.h"
#include "bc_list_fixture.h"
#include "data/models/modflow/bc/bc_lists.h"
#include "ui/models/modflow/dialogs/stream_dialog.h"
#include "work/models/modflow/files/stream_file.h"
#include "ui/models/modflow/ui/modflow_menu.h"

using namespace bclist;
using zuvtest::clickItem;
using zuvtest::whenShown;

namespace stream_dialog_test {
namespace {

// Window id of the dialog. The two ids after it are items inside that window: the sheet of reaches
// and the sheet of segments.
constexpr int kStream = 270;
constexpr int kReaches = 20;
constexpr int kSegments = 33;

// Every reach of a period as (segment, reach, i, j, k, stage, cond, sbot,
// stop, width, slope, rough) and every segment as (seg, flow, iupseg,
// tributaries...).
std::vector<std::vector<double>> reachesOf(int period) {
    // A row holds thirteen values, as iface follows rough at index 12. The tests address them by
    // position: 5 is the stage, 6 cond, 8 stop and 9 the width. The numbers are copies, so a
    // result taken before the dialog runs can be compared with one taken after it.
    std::vector<std::vector<double>> out;
    StressPeriod* p = mfGetStressPeriod(period);
    // A period that does not exist gives an empty list, the same as a period without segments.
    for (StreamSegment* s = p ? p->streamSegments : nullptr; s; s = s->next) {
        // Reach numbers are counted here by position, from 1 and anew for each segment, so a
        // changed order shows as other cells against the same numbers.
        int m = 0;
        for (const StreamReach& r : s->reaches)
            out.push_back({double(s->seg), double(++m), double(r.cell->i), double(r.cell->j), double(r.cell->k), r.stage,
                           r.cond, r.sbot, r.stop, r.width, r.slope, r.rough, double(r.iface)});
    }
    return out;
}
std::vector<std::vector<double>> segmentsOf(int period) {
    std::vector<std::vector<double>> out;
    StressPeriod* p = mfGetStressPeriod(period);
    for (StreamSegment* s = p ? p->streamSegments : nullptr; s; s = s->next) {
        // Rows differ in length: three fixed values, then one per tributary. Segment 2 with flow
        // 5, iupseg 0 and tributary 1 gives {2, 5, 0, 1}; without tributaries the row ends after
        // the 0.
        std::vector<double> row{double(s->seg), s->flow, double(s->iupseg)};
        for (int t : s->itrib) row.push_back(t);
        out.push_back(row);
    }
    return out;
}

}  // namespace

// Fixture that puts the stream package on top of the boundary condition fixture. A test calls
// model() first, then segment() for its data, drives the dialog through run() with a list of
// steps, and compares what reachesOf() and segmentsOf() read from the periods.
class StreamDialog : public BCLists {
protected:
    void SetUp() override {
        BCLists::SetUp();
        // MODFLOW takes a package as in use when its IUNIT entry is not zero, so the stream slot
        // gets a unit number before a test builds its model.
        mfBasic->iunit[mfIunitSlots.str1] = 18;
    }
    // Segment `seg` with reaches on the given cells (i, j, k) in every
    // period; period p (from 0) gives reach m stage 10 seg + m + 100 p.
    static void segment(int seg, const std::vector<std::array<int, 3>>& cells, double flow = 5.0) {
        int p = 0;
        for (StressPeriod* sp = mfStressPeriods; sp; sp = sp->next, ++p) {
            int m = 0;
            for (const auto& c : cells) {
                ++m;
                // The ASSERT macros need a function that returns void, and on failure they leave
                // just this function; the calling test runs on with the failure recorded.
                ASSERT_TRUE(mfSetStreamReach(sp, c[0], c[1], c[2], flow + p, 10.0 * seg + m + 100.0 * p, 2.0 + m, 1.0,
                                             3.0, seg, m, 7));
                // The width is 5 for reach 1 and 6 for reach 2, and the slope grows with m, so the
                // geometry of one reach cannot pass for that of another.
                ASSERT_TRUE(mfSetStreamReachGeometry(sp, 4.0 + m, 0.001 * m, 0.03, seg, m));
            }
        }
    }
    // The periods come first because segment() walks the period list: without periods it would add
    // nothing and report no failure.
    void model(int periodCount) {
        periods(periodCount);
        ASSERT_EQ(mfInitializeStream(), 1);
    }
};

TEST_F(StreamDialog, APackageWithoutSegmentsShowsAnInactivePageAndOKStillCloses) {
    model(2);
    // The start values differ from the expected ones, so the test fails if the step that reads the
    // sheets does not run.
    int reachColumns = 0, reachRows = 0, segmentColumns = 0, segmentRows = 0;
    bool anyOn = true;
    run(mfStreamPackageDialog, {whenShown(kStream,
                                          [&] {
                                              tkGetSheetSize(kStream, kReaches, &reachColumns, &reachRows);
                                              tkGetSheetSize(kStream, kSegments, &segmentColumns, &segmentRows);
                                              anyOn = false;
                                              // One enabled item in this list is enough to make
                                              // anyOn true. Item 1, OK, is not in it because it
                                              // must still work.
                                              for (int id : {20, 33, 18, 17, 15, 16, 22, 19, 30, 31, 32, 35, 36, 6})
                                                  anyOn = anyOn || on(kStream, id);
                                          }),
                                act([] { clickItem(kStream, 1); })});
    EXPECT_EQ(reachColumns, 12);
    EXPECT_EQ(reachRows, 1);
    EXPECT_EQ(segmentColumns, 12);
    EXPECT_EQ(segmentRows, 1);
    EXPECT_FALSE(anyOn);
    // After OK the package no longer counts as default, and the single blank row of each table
    // must not have turned into a segment.
    EXPECT_EQ(mfStream->isDefault, 0);
    EXPECT_EQ(mfStressPeriods->streamSegments, nullptr);
}

TEST_F(StreamDialog, ReachesKeepTheirOrderAndTheTablesShowThePeriod) {
    model(2);
    segment(1, {{1, 1, 1}, {1, 2, 1}, {2, 2, 2}});
    segment(2, {{3, 4, 1}});
    const std::vector<int> tribs{1};
    // Segment 1 becomes a tributary of segment 2 in both periods, which gives the expected row of
    // segment 2 its fourth value.
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) ASSERT_TRUE(mfSetStreamTributaries(p, tribs.data(), 1, 1));
    const auto reaches = reachesOf(1), reaches2 = reachesOf(2);
    std::vector<std::string> reachColumn, segColumn, stages, segmentRow;
    run(mfStreamPackageDialog, {whenShown(kStream,
                                          [&] {
                                              for (int r = 0; r < 4; ++r) {
                                                  // cellText() takes the column before the row, both
                                                  // from 0. Columns 3 and 4 hold the segment and the
                                                  // reach number, and the rows run on across segments:
                                                  // three reaches of segment 1, then the one of
                                                  // segment 2.
                                                  reachColumn.push_back(cellText(kStream, kReaches, 4, r));
                                                  segColumn.push_back(cellText(kStream, kReaches, 3, r));
                                                  stages.push_back(cellText(kStream, kReaches, 5, r));
                                              }
                                              for (int c = 0; c < 3; ++c)
                                                  segmentRow.push_back(cellText(kStream, kSegments, c, 1));
                                          }),
                                act([] { clickItem(kStream, 1); })});
    EXPECT_EQ(reachColumn, (std::vector<std::string>{"1", "2", "3", "1"}));
    EXPECT_EQ(segColumn, (std::vector<std::string>{"1", "1", "1", "2"}));
    EXPECT_EQ(stages, (std::vector<std::string>{"11.000", "12.000", "13.000", "21.000"}));
    EXPECT_EQ(segmentRow, (std::vector<std::string>{"5.000", "1", "0"}));
    EXPECT_EQ(reachesOf(1), reaches);
    EXPECT_EQ(reachesOf(2), reaches2);
    EXPECT_EQ(segmentsOf(1), (std::vector<std::vector<double>>{{1, 5, 0}, {2, 5, 0, 1}}));
}

TEST_F(StreamDialog, ComputeStagesDecidesWhetherTheGeometryColumnsAreBound) {
    model(2);
    segment(1, {{1, 1, 1}});
    mfStream->icalc = 0;
    bool boundOff = true, boundLater = false, constantOn = true;
    run(mfStreamPackageDialog, {whenShown(kStream,
                                          [&] {
                                              // A null variable means that the cell is not tied to
                                              // stored data. Columns 9 and 11 are the first and
                                              // last geometry columns, width and rough.
                                              boundOff = sheetCell(kStream, kReaches, 9, 0).variable != nullptr ||
                                                         sheetCell(kStream, kReaches, 11, 0).variable != nullptr;
                                              zuvtest::toggleCheck(kStream, 30);
                                          }),
                                act([] { clickItem(kStream, 18); }), act([&] {
                                    // This is checked after a move to period 2, so the binding has
                                    // to hold beyond the period in which the option was toggled.
                                    // The second toggle puts the option back, which is why icalc
                                    // is expected to be 0 at the end.
                                    boundLater = sheetCell(kStream, kReaches, 9, 0).variable != nullptr &&
                                                 sheetCell(kStream, kReaches, 11, 0).variable != nullptr;
                                    zuvtest::toggleCheck(kStream, 30);
                                }),
                                act([] { clickItem(kStream, 17); }),
                                act([&] { constantOn = on(kStream, 32); }), act([] { clickItem(kStream, 1); })});
    EXPECT_FALSE(boundOff);
    EXPECT_TRUE(boundLater);
    EXPECT_FALSE(constantOn);
    EXPECT_EQ(mfStream->icalc, 0);
    EXPECT_EQ(reachesOf(1)[0][9], 5.0) << "unbound geometry is kept";
}

TEST_F(StreamDialog, ASteadyModelReachesEveryPeriodAndStoresEachAsSetUp) {
    model(3);
    segment(3, {{2, 2, 1}, {2, 3, 1}});
    mfBCF->iss = 1;
    // The edit below is made in period 1 alone, so these two periods must come back number for
    // number; a steady model must not spread the edit to them.
    const auto second = reachesOf(2), third = reachesOf(3);
    bool nextOn = false;
    // From column 5 on, a sheet column has the same number as the index in a reachesOf() row, so
    // column 6 is cond. Sheet row 1 is the second reach.
    run(mfStreamPackageDialog, Steps{whenShown(kStream, [&] { nextOn = on(kStream, 18); })} +
                                   typeIntoCell(kStream, kReaches, 6, 1, "9.5") +
                                   Steps{act([] { clickItem(kStream, 1); })});
    EXPECT_TRUE(nextOn);
    EXPECT_EQ(reachesOf(1)[1][6], 9.5);
    EXPECT_EQ(reachesOf(2), second);
    EXPECT_EQ(reachesOf(3), third);
}

TEST_F(StreamDialog, AStageEditedInPeriodTwoShowsInTheUsePreviousPeriodThree) {
    model(3);
    segment(1, {{1, 1, 1}, {1, 2, 1}});
    // Before the run, period 3 holds its own stage for reach 2, 10 + 2 + 200 = 212. The 77
    // expected there later can therefore come only from period 2.
    mfGetStressPeriod(3)->streamUsePrevious = 1;
    std::string shown;
    bool locked = false;
    // typeIntoCell() yields a list of steps, hence the joining of lists with +.
    run(mfStreamPackageDialog, Steps{whenShown(kStream, [] { clickItem(kStream, 18); })} +
                                   typeIntoCell(kStream, kReaches, 5, 1, "77") +
                                   Steps{act([] { clickItem(kStream, 18); }), act([&] {
                                             shown = cellText(kStream, kReaches, 5, 1);
                                             // A period that uses the previous one is protected in
                                             // both sheets, since a value typed there would part
                                             // from the period it is taken from.
                                             locked = isProtected(kStream, kReaches, 5, 1) &&
                                                      isProtected(kStream, kSegments, 0, 0);
                                         }),
                                         act([] { clickItem(kStream, 1); })});
    EXPECT_EQ(shown, "77.000");
    EXPECT_TRUE(locked);
    EXPECT_EQ(reachesOf(2)[1][5], 77.0);
    // OK stores the carried values in period 3 itself and leaves its flag set.
    EXPECT_EQ(reachesOf(3)[1][5], 77.0);
    EXPECT_EQ(mfGetStressPeriod(3)->streamUsePrevious, 1);
}

TEST_F(StreamDialog, ExportStoresWritesTheWritersBytesAndCloseKeepsThem) {
    model(2);
    segment(1, {{1, 1, 1}, {1, 2, 1}});
    segment(2, {{2, 4, 2}});
    const std::string path = dir.file("out.str");
    std::string cancel;
    run(mfStreamPackageDialog,
        Steps{whenShown(kStream, [] {})} + typeIntoCell(kStream, kReaches, 8, 2, "-1.5") +
            Steps{act([] { clickItem(kStream, 6); }), filestest::answerFileDialog(path),
                  whenShown(kStream, [&] { cancel = textOf(kStream, 2); }), act([] { clickItem(kStream, 2); })});
    // Export has already stored the edits, so leaving can no longer undo them, and item 2 reads
    // Close.
    EXPECT_EQ(cancel, "Close");
    // Rows 0 and 1 belong to segment 1, so row 2 is the single reach of segment 2.
    EXPECT_EQ(reachesOf(1)[2][8], -1.5);
    const std::string direct = dir.file("direct.str");
    // Writing the stored model without the dialog gives the reference: equal bytes mean that the
    // dialog exported what it had stored, the edit included.
    ASSERT_TRUE(mfExportStream(direct.c_str(), false));
    EXPECT_EQ(readAll(path), readAll(direct));

    // Import of that file, OK and Export give the same bytes again.
    mfStream->isDefault = 1;
    const std::string again = dir.file("again.str");
    run(mfStreamPackageDialog, {whenShown(kStream, [] { clickItem(kStream, 5); }), filestest::answerFileDialog(path),
                                whenShown(kStream, [] { clickItem(kStream, 1); })});
    // Another run opens the dialog afresh, so this export shows what OK stored and not what Import
    // left in an open window.
    run(mfStreamPackageDialog, {whenShown(kStream, [] { clickItem(kStream, 6); }), filestest::answerFileDialog(again),
                                whenShown(kStream, [] { clickItem(kStream, 2); })});
    EXPECT_EQ(readAll(again), readAll(path));
}

TEST_F(StreamDialog, PeriodsWithOtherSegmentsAreRefusedBeforeAnythingChanges) {
    model(3);
    segment(1, {{1, 1, 1}, {1, 2, 1}});
    // Period 3 loses its second reach.
    mfGetStressPeriod(3)->streamSegments->reaches.pop_back();
    const auto before = reachesOf(3);
    bool opened = true;
    // The dialog is called directly and not through run(), as there are no steps to play: it has
    // to return by itself with no window on screen.
    zuvtest::runInToolkit([&] {
        mfStreamPackageDialog();
        opened = tkGetWindowHandle(kStream) != nullptr && zuvtest::visible(tkGetWindowHandle(kStream));
    });
    EXPECT_FALSE(opened);
    EXPECT_TRUE(log_->contains(mkStop,
                               "The stream segments of stress period 3 differ from those of the first stress period."));
    EXPECT_EQ(reachesOf(3), before);
    EXPECT_EQ(reachesOf(1).size(), 2u);
}

TEST_F(StreamDialog, SegmentsWithoutReachesAreKeptByOK) {
    model(2);
    segment(1, {{1, 1, 1}});
    // The segments stay in the list but lose their reaches. They have no rows in the reach table
    // then, so OK must not rebuild the segments from the reaches alone.
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) p->streamSegments->reaches.clear();
    run(mfStreamPackageDialog, {whenShown(kStream, [] { clickItem(kStream, 1); })});
    EXPECT_EQ(segmentsOf(1), (std::vector<std::vector<double>>{{1, 5, 0}}));
    EXPECT_EQ(segmentsOf(2), (std::vector<std::vector<double>>{{1, 6, 0}}));
}

TEST_F(StreamDialog, NewThenCancelKeepsThePackageEmptyWithItsOpeningOptions) {
    model(1);
    segment(1, {{1, 1, 1}});
    mfStream->cbcOption = 1;
    mfStream->cbcUnit = 61;
    mfStream->outOfReachOption = 0;
    mfStream->outOfReachUnit = 62;
    mfStream->isDefault = 0;
    run(mfStreamPackageDialog, {whenShown(kStream, [] { clickItem(kStream, 4); }), act([] { clickItem(kStream, 2); })});
    EXPECT_TRUE(log_->contains(mkInquiry, "This will delete all current stream data")) << "asked once it is the user's";
    // The question did not lead to a deletion, so the reach is still there for the second half,
    // which runs with the flag at 1.
    EXPECT_EQ(reachesOf(1).size(), 1u);
    mfStream->isDefault = 1;
    run(mfStreamPackageDialog, {whenShown(kStream, [] { clickItem(kStream, 4); }), act([] { clickItem(kStream, 2); })});
    // Cancel does not bring back what New deleted, while the output options still have their
    // values from before the dialog opened.
    EXPECT_TRUE(reachesOf(1).empty());
    EXPECT_EQ(mfStream->cbcOption, 1);
    EXPECT_EQ(mfStream->cbcUnit, 61);
    EXPECT_EQ(mfStream->outOfReachOption, 0);
    EXPECT_EQ(mfStream->outOfReachUnit, 62);
    // The two unit numbers are expected in the defaults as well.
    EXPECT_EQ(mfDefaults.stream.fileUnit, 61);
    EXPECT_EQ(mfDefaults.streamOutOfReachUnit, 62);
}

TEST_F(StreamDialog, TheMenuOpensTheDialogWithTwoSegments) {
    model(2);
    mfBasic->iunit[mfIunitSlots.out1] = 22;
    segment(1, {{1, 1, 1}, {1, 2, 1}, {2, 2, 1}});
    segment(2, {{3, 3, 2}, {3, 4, 2}});
    // Segment 2 becomes a diversion from segment 1, which is the iupseg of 1 in its expected row.
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) ASSERT_TRUE(mfSetStreamDiversion(p, 1, 1));
    std::string png;
    run([] { gsiDoModflowMenu(26); },
        {whenShown(kStream, [] {}), act([] {
             // Both sheets are redrawn in a step of their own before the next step saves the
             // picture of the window.
             ssRedrawSheet(ssGetSpreadsheetWindow(kStream, kReaches));
             ssRedrawSheet(ssGetSpreadsheetWindow(kStream, kSegments));
         }),
         act([&] { png = zuvtest::savePng(tkGetWindowHandle(kStream), "stream_package_dialog"); }),
         act([] { clickItem(kStream, 1); })});
    EXPECT_FALSE(png.empty());
    // These rows are from period 2, so the flow is 5 + 1 = 6.
    EXPECT_EQ(segmentsOf(2), (std::vector<std::vector<double>>{{1, 6, 0}, {2, 6, 1}}));
}

TEST_F(StreamDialog, APeriodTypedIntoTheFieldIsShown) {
    model(3);
    segment(2, {{1, 1, 1}});
    std::string stage, flow;
    // The sheets are read one step after the typing, so the dialog has had its turn to take the
    // number and fill both tables for period 3.
    run(mfStreamPackageDialog, {whenShown(kStream, [] { zuvtest::typeInto(kStream, 16, "3"); }), act([&] {
                                    stage = cellText(kStream, kReaches, 5, 0);
                                    flow = cellText(kStream, kSegments, 0, 0);
                                }),
                                act([] { clickItem(kStream, 2); })});
    EXPECT_EQ(stage, "221.000");
    EXPECT_EQ(flow, "7.000");
}
}  // namespace stream_dialog_test
