// What every model checker shares: the record and line arrays, the message
// lines with their repeat limit, a layer's failing cells grouped, the
// wrap of the lines to the window's width and the saved report.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../grid/grid_fixture.h"
#include "data/grid/grid.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "toolkit/controls/dialog_steps.h"
#include "ui/models/checker/checker_window.h"
#include "work/models/checker/checker.h"

namespace checker_lines_test {
namespace {

using Records = std::vector<CheckerError>;

// The builder receives this function as its text callback, and build() calls it again to compare a
// line with its record. The text depends on the code alone, so two records of one run read the
// same.
std::string codeText(const CheckerError& r) { return "code " + std::to_string(r.code); }

// The lines of a build, the limit line as "L", and whether each line's
// record is the record it was written from.
struct Built {
    std::vector<std::string> lines;
    bool pointersMatch = true;
};

// Both arrays start with a stale entry. No expected list holds "left over", so a builder that
// appended instead of replacing would fail each case, the one without records included. The
// pointers refer into the caller's records, so they are checked here and just the verdict is
// returned.
Built build(const Records& records, bool limit, int maximum) {
    Built out;
    std::vector<std::string> lines{"left over"};
    std::vector<const CheckerError*> pointers{nullptr};
    const int n = gnBuildCheckerLines(records, static_cast<int>(records.size()), lines, pointers, limit, maximum,
                                      codeText, "test");
    // The returned count, the lines and the record pointers must agree, because a line's index is
    // also the index of its record.
    EXPECT_EQ(n, static_cast<int>(lines.size()));
    EXPECT_EQ(lines.size(), pointers.size());
    for (std::size_t q = 0; q < lines.size(); ++q) {
        if (lines[q] == kCheckerLimitLine) {
            out.lines.push_back("L");
            // A limit line stands for no single record, so its pointer has to be null.
            out.pointersMatch = out.pointersMatch && pointers[q] == nullptr;
        } else {
            out.lines.push_back(lines[q]);
            // The null test comes first so that codeText is not called on a null pointer. The two
            // range tests then require the pointer to lead into the caller's own array and not to
            // a copy, which equal text alone would not show.
            out.pointersMatch = out.pointersMatch && pointers[q] && codeText(*pointers[q]) == lines[q] &&
                                pointers[q] >= records.data() && pointers[q] < records.data() + records.size();
        }
    }
    return out;
}

// Ids count up from 1 in the order of the codes, and the second id stays at -1. codes({1, 1, 2})
// gives {1, 1, -1}, {1, 2, -1} and {2, 3, -1}.
Records codes(const std::vector<int>& cs) {
    Records r;
    int id = 1;
    for (int c : cs) r.push_back({c, id++, -1});
    return r;
}

// The limit line takes the place of record maximum + 1 of a run, and the rest of the run is
// dropped. For codes 1 1 1 2 with maximum 1, the first 1 is written, the second becomes "L", the
// third gives nothing, and the 2 starts a new count. With maximum 0 the first record of a run
// already becomes "L", even when the run is one record long.
TEST(CheckerLines, TheRepeatLimitCountsEachRunOfOneCode) {
    const std::string a = "code 1", b = "code 2";
    const struct {
        const char* name;
        std::vector<int> codes;
        bool limit;
        int maximum;
        std::vector<std::string> lines;
    } cases[] = {
        {"A A A B, maximum 1", {1, 1, 1, 2}, true, 1, {a, "L", b}},
        {"A A A B, maximum 2", {1, 1, 1, 2}, true, 2, {a, a, "L", b}},
        {"A A A B, everything shown", {1, 1, 1, 2}, false, 1, {a, a, a, b}},
        {"A A B A A, maximum 1: each run limited on its own", {1, 1, 2, 1, 1}, true, 1, {a, "L", b, a, "L"}},
        {"a run exactly at the maximum has no limit line", {1, 1, 2}, true, 2, {a, a, b}},
        {"maximum 0: one limit line for each run", {1, 1, 1, 2}, true, 0, {"L", "L"}},
        {"a negative maximum is never reached: every line", {1, 1, 1, 2}, true, -3, {a, a, a, b}},
        {"headings go by the same rule", {-3, -3, 1}, true, 1, {"code -3", "L", a}},
        {"no records", {}, true, 1, {}},
    };
    for (const auto& c : cases) {
        const Records records = codes(c.codes);
        const Built got = build(records, c.limit, c.maximum);
        EXPECT_EQ(got.lines, c.lines) << c.name;
        EXPECT_TRUE(got.pointersMatch) << c.name;
    }
}

TEST(CheckerLines, TheCountLimitsTheRecordsAndTheLimitLineReadsAsWritten) {
    const Records records = codes({1, 2, 3});
    std::vector<std::string> lines;
    std::vector<const CheckerError*> pointers;
    // A count below the array's size leaves the tail out, here record 3. The next call passes 99
    // for three records and gets 3, so the count is capped at what the array holds.
    EXPECT_EQ(gnBuildCheckerLines(records, 2, lines, pointers, false, 5, codeText, "test"), 2);
    EXPECT_EQ(gnBuildCheckerLines(records, 99, lines, pointers, false, 5, codeText, "test"), 3);
    // build() compares with the constant itself and would accept a changed wording, so the text is
    // pinned here.
    EXPECT_STREQ(kCheckerLimitLine, "Maximum messages of same type exceeded...");
}

TEST(CheckerLines, RecordsGrowByFiftyAndKeepNoneAsMinusOne) {
    Records records;
    records.reserve(20);
    // Twenty records fill the reserved room exactly, and the capacity check that follows shows
    // that no growth took place so far.
    for (int n = 0; n < 20; ++n) ASSERT_EQ(gnAddErrorData(records, 1, n), 1);
    EXPECT_EQ(records.capacity(), 20u);
    // Record 21 finds the array full, so the capacity goes from 20 to 20 + 50 = 70. Growth by
    // doubling would give 40. The call leaves both ids out, which has to store -1 in each.
    ASSERT_EQ(gnAddErrorData(records, 2), 1);
    EXPECT_EQ(records.capacity(), 70u);
    EXPECT_EQ(records.back().firstId, -1);
    EXPECT_EQ(records.back().secondId, -1);

    // A list appends its first n records, in order.
    const Records scratch = {{7, 1, -1}, {7, 2, -1}, {7, 3, -1}};
    // A record is already present, so the test can tell appending from overwriting: 1 + 2 = 3
    // records, with the copied ones at index 1 and 2. A count of 0 adds nothing and still reports
    // success with 1.
    Records into = {{-3, -1, -1}};
    ASSERT_EQ(gnAddErrorDataList(into, scratch, 2), 1);
    ASSERT_EQ(into.size(), 3u);
    EXPECT_EQ(into[1].firstId, 1);
    EXPECT_EQ(into[2].firstId, 2);
    ASSERT_EQ(gnAddErrorDataList(into, scratch, 0), 1);
    EXPECT_EQ(into.size(), 3u);
}

// ---- One layer's failing cells grouped ----

class LayerGrouping : public ::testing::Test {
protected:
    // 3 cells along i, 2 along j, 2 layers.
    void SetUp() override {
        // Cells lie between neighbouring lines, so four lines give 3 cells and three lines give 2,
        // which makes 3 * 2 * 2 = 12 cells in all.
        grid_ = std::make_unique<BuiltGrid>(true, 1, 2, 3, std::vector<double>{0, 1, 2, 3},
                                            std::vector<double>{0, 1, 2}, std::vector<double>{0, 1, 2});
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        // A fatal failure in SetUp keeps the test body from running, so the cases do not go on
        // with a grid of another size.
        ASSERT_EQ(ni * nj * nk, 12);
    }
    void TearDown() override { grid_.reset(); }
    static int idOf(int i, int j, int k) { return gdGet3DGridCell(i, j, k)->id; }
    std::unique_ptr<BuiltGrid> grid_;
};

// In these cases 8 is the code for one failing cell, stored with the cell's id, and 9 the code for
// a whole layer, stored with the layer number k. One passing active cell is enough to turn the
// single layer record into cell records.
TEST_F(LayerGrouping, ALayerWhoseCountedCellsAllFailIsOneRecord) {
    using Pos = std::array<int, 3>;
    struct Case {
        const char* name;
        int k;
        CheckerLayerWalk walk;
        std::set<Pos> failing, inactive;
        std::function<Records()> expected;
    };
    std::set<Pos> all2;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 2; ++j) all2.insert({i, j, 2});
    const std::vector<Case> cases = {
        {"every cell of layer 2 fails", 2, clwJOuter, all2, {}, [] { return Records{{9, 2, -1}}; }},
        {"every active cell fails, the inactive one passed over", 2, clwJOuter,
         {{1, 1, 2}, {2, 1, 2}, {3, 1, 2}, {1, 2, 2}, {2, 2, 2}}, {{3, 2, 2}}, [] { return Records{{9, 2, -1}}; }},
        {"one cell passes: a record per failing cell, j outer and i inner", 1, clwJOuter,
         {{3, 1, 1}, {1, 2, 1}, {2, 1, 1}}, {},
         [] { return Records{{8, idOf(2, 1, 1), -1}, {8, idOf(3, 1, 1), -1}, {8, idOf(1, 2, 1), -1}}; }},
        {"the same cells i outer", 1, clwIOuter, {{3, 1, 1}, {1, 2, 1}, {2, 1, 1}}, {},
         [] { return Records{{8, idOf(1, 2, 1), -1}, {8, idOf(2, 1, 1), -1}, {8, idOf(3, 1, 1), -1}}; }},
        {"an inactive cell that would fail gives nothing", 1, clwJOuter, {{1, 1, 1}}, {{1, 1, 1}},
         [] { return Records{}; }},
        {"a layer without active cells gives nothing", 2, clwJOuter, all2, all2, [] { return Records{}; }},
        {"a layer above the grid gives nothing", 3, clwJOuter, {}, {}, [] { return Records{}; }},
        {"layer 0 gives nothing", 0, clwJOuter, {}, {}, [] { return Records{}; }},
    };
    for (const Case& c : cases) {
        Records records, scratch;
        auto test = [&c](const GridCell& cell) {
            const Pos p{cell.i, cell.j, cell.k};
            // Inactive is tested before failing because two cases name the same cells in both
            // sets. Asked the other way round, those cells would count as failures and give
            // records.
            if (c.inactive.count(p)) return ccvInactive;
            return c.failing.count(p) ? ccvFails : ccvPasses;
        };
        // The result is 1 even when nothing was recorded, for layer 0 and for layer 3 of a
        // two-layer grid as well.
        ASSERT_EQ(gnGroupLayerFailures(records, scratch, c.k, 8, 9, c.walk, test), 1) << c.name;
        const Records expected = c.expected();
        ASSERT_EQ(records.size(), expected.size()) << c.name;
        for (std::size_t q = 0; q < records.size(); ++q) {
            EXPECT_EQ(records[q].code, expected[q].code) << c.name;
            EXPECT_EQ(records[q].firstId, expected[q].firstId) << c.name;
            EXPECT_EQ(records[q].secondId, -1) << c.name;
        }
    }
}

// ---- The lines wrapped to the window ----

TEST(CheckerWrap, EachPieceKeepsItsLinesRecordAndContinuationsAreIndented) {
    zuvtest::runInToolkit([] {
        const Records records = {{5, 1, -1}, {6, 2, -1}};
        const std::string longLine =
            " Error:  Zero or negative hydraulic conductivity and/or Van Genuchten parameters found in material "
            "#12345678.";
        std::vector<std::string> lines = {"HEADING:", longLine, " Warning:  short."};
        std::vector<const CheckerError*> pointers = {nullptr, &records[0], &records[1]};
        ASSERT_EQ(gnWrapCheckerMessages(lines, &pointers), 1);
        // Three lines went in, so four or more show that the long message was split.
        ASSERT_GE(lines.size(), 4u);
        ASSERT_EQ(lines.size(), pointers.size());
        EXPECT_EQ(lines.front(), "HEADING:");
        EXPECT_EQ(pointers.front(), nullptr);
        EXPECT_EQ(lines.back(), " Warning:  short.");
        EXPECT_EQ(pointers.back(), &records[1]);
        // The pieces are put together again. The first is taken as it is, and each later one gives
        // up its five-space indent for the one space lost at the break. Equality with longLine
        // then shows that wrapping dropped or doubled no word.
        std::string joined;
        for (std::size_t q = 1; q + 1 < lines.size(); ++q) {
            EXPECT_EQ(pointers[q], &records[0]) << q;
            // The measured width includes the indent of a continuation line.
            EXPECT_LE(gniMeasureText(lines[q].c_str()), 320) << lines[q];
            if (q > 1) {
                ASSERT_EQ(lines[q].rfind("     ", 0), 0u) << lines[q];
                joined += " " + lines[q].substr(5);
            } else {
                joined += lines[q];
            }
        }
        EXPECT_EQ(joined, longLine);

        // Nothing to wrap stays nothing; a line over 254 characters is cut
        // before it is wrapped.
        std::vector<std::string> none;
        EXPECT_EQ(gnWrapCheckerMessages(none, nullptr), 1);
        EXPECT_TRUE(none.empty());
        // A run of 300 letters has no space to break at. Summing the pieces without their indents
        // gives the number of letters kept, 254, however many rows they fill.
        std::vector<std::string> overlong = {std::string(300, 'x')};
        ASSERT_EQ(gnWrapCheckerMessages(overlong, nullptr), 1);
        std::size_t kept = 0;
        for (std::size_t q = 0; q < overlong.size(); ++q)
            kept += overlong[q].size() - (q > 0 ? overlong[q].find_first_not_of(' ') : 0);
        EXPECT_EQ(kept, 254u);
    });
}

// ---- The report ----

TEST(CheckerReport, HeadingEmptyLineThenTheLinesEachEndedByCrLf) {
    zuvtest::ScratchDir dir;
    const std::string path = dir.file("model.chk");
    // The last line is empty on purpose: it must still be written, as a bare CR LF.
    ASSERT_TRUE(gnWriteCheckerReport(path, {"MESH QUALITY:", "     continued", ""}));
    EXPECT_EQ(zuvtest::readWholeFile(path),
              "Errors and warnings generated by the ZUV Model Checker:\r\n\r\nMESH QUALITY:\r\n     continued\r\n\r\n");

    zuvtest::MessageLog log;
    // The missing folder is not created. The call returns false and puts out one message, which
    // the log catches.
    EXPECT_FALSE(gnWriteCheckerReport(dir.file("no-such-folder/model.chk"), {"x"}));
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Error: Could not open file for writing."});
}

}  // namespace
}  // namespace checker_lines_test
