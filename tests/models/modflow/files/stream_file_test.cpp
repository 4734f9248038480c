// The stream package file: the writer's columns in both forms, what the
// reader makes of a file's periods (flows, print flags, tributaries,
// diversions, reuse, a steady model), its refusals, and random packages
// written, read and written again.
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "data/models/modflow/bc/bc_lists.h"
#include "work/models/modflow/files/stream_file.h"
#include "data/models/modflow/modflow_options.h"
#include "package_reader_support.h"
#include "support/scratch.h"
#include "../bc/bc_fixture.h"

namespace stream_file_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// Newest log text, or an empty string if there is none. The fixture's read() does not clear the
// log, so after several reads this may still be the message of an earlier one.
std::string lastMessage() { return MessageLog::entries().empty() ? "" : MessageLog::entries().back().second; }

// An item-3 line in its columns; an empty flow leaves its 15 columns blank.
std::string reachLine(int layer, int row, int column, int seg, int reach, const char* flow, double stage, double cond,
                      double sbot, double stop, int iface = -99) {
    // Five integers of 5 columns, a flow of 15 and four reals of 10 fill 80 columns; the face,
    // when given, follows after a blank.
    char text[160];
    // The flow is passed as text so that an empty string can leave its columns blank, which no
    // number could do.
    std::snprintf(text, sizeof text, "%5d%5d%5d%5d%5d%15s%10g%10g%10g%10g", layer, row, column, seg, reach, flow, stage,
                  cond, sbot, stop);
    std::string out = text;
    // The value -99 stands for no face, so a real face of 0 can still be written.
    if (iface != -99) out += " " + std::to_string(iface);
    return out + "\n";
}

// Eight fields of 10 columns and a line end make 81 characters, the offset the tests use to step
// over this line. The constant is text so that its written form can be chosen.
std::string header(int mxstrm, int nss, int ntrib, int ndiv, int icalc, const char* constant, int istcb1, int istcb2) {
    char text[160];
    std::snprintf(text, sizeof text, "%10d%10d%10d%10d%10d%10s%10d%10d\n", mxstrm, nss, ntrib, ndiv, icalc, constant,
                  istcb1, istcb2);
    return text;
}

// The default gives both print flags as 0. An empty string ends the line after itmp, to test flags
// that are left blank.
std::string item2(int itmp, const char* flags = "         0         0") {
    char text[80];
    std::snprintf(text, sizeof text, "%10d%s\n", itmp, flags);
    return text;
}

// Finds a segment by its number, not by its place in the list. It returns null for a missing
// period as well as for a missing segment, so callers must check it before using its members.
const StreamSegment* segment(int period, int seg) {
    const StressPeriod* p = mfGetStressPeriod(period);
    for (const StreamSegment* s = p ? p->streamSegments : nullptr; s; s = s->next)
        if (s->seg == seg) return s;
    return nullptr;
}

// Unlike segment(), this needs a period that exists, since the pointer is used unchecked.
int segmentCount(int period) {
    int n = 0;
    for (const StreamSegment* s = mfGetStressPeriod(period)->streamSegments; s; s = s->next) ++n;
    return n;
}

// Everything a stream package holds, flattened in order.
std::vector<double> streamSnapshot() {
    std::vector<double> out;
    const StreamPackage& s = *mfStream;
    out.insert(out.end(), {double(s.icalc), s.constant, double(s.cbcOption), double(s.cbcUnit),
                           double(s.outOfReachOption), double(s.outOfReachUnit)});
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
        // The markers -1.0 before a period and -2.0 before a segment keep the blocks apart when
        // two snapshots differ in length.
        out.insert(out.end(), {-1.0, double(p->streamUsePrevious), double(p->irdflg), double(p->iptflg)});
        for (const StreamSegment* g = p->streamSegments; g; g = g->next) {
            // The number of tributaries is stored ahead of them, so a list of 1, 0 cannot pass for
            // a list of 1 followed by something else.
            out.insert(out.end(), {-2.0, double(g->seg), g->flow, double(g->iupseg), double(g->itrib.size())});
            out.insert(out.end(), g->itrib.begin(), g->itrib.end());
            for (const StreamReach& r : g->reaches)
                out.insert(out.end(), {double(r.cell->k), double(r.cell->i), double(r.cell->j), r.width, r.slope,
                                       r.rough, r.stage, r.cond, r.sbot, r.stop, double(r.iface)});
        }
    }
    return out;
}

#ifdef ZUV_PACKAGE_READER
// What the flow model reads of a written file, from the records.
std::vector<double> expectedFortran() {
    std::vector<double> out;
    const StreamPackage& s = *mfStream;
    // The header needs the largest counts over all periods, so a first pass finds them before
    // anything is listed. Periods that reuse the one before are counted too, by the lists they
    // hold.
    int mxstrm = 0, nss = 0, ntrib = 0, ndiv = 0, n = 0;
    for (StressPeriod* p = mfStressPeriods; p && n < mfGetNumSP(); p = p->next, ++n) {
        int total = 0, segments = 0, diverted = 0;
        for (const StreamSegment* g = p->streamSegments; g; g = g->next) {
            total += static_cast<int>(g->reaches.size());
            ++segments;
            ntrib = std::max(ntrib, static_cast<int>(g->itrib.size()));
            // The comparison adds 1 for each segment with an upstream segment to divert from, and
            // 0 for the others.
            diverted += g->iupseg != 0;
        }
        mxstrm = std::max(mxstrm, total);
        nss = std::max(nss, segments);
        ndiv = std::max(ndiv, diverted);
    }
    // Option 0 gives the unit, option 1 its negative and others 0: unit 40 under option 1 is
    // expected as -40. The second unit is given under option 0 alone.
    out.insert(out.end(), {double(mxstrm), double(nss), double(ntrib), double(ndiv), double(s.icalc), s.constant,
                           double(s.cbcOption == 0 ? s.cbcUnit : s.cbcOption == 1 ? -s.cbcUnit : 0),
                           double(s.outOfReachOption == 0 ? s.outOfReachUnit : 0)});
    n = 0;
    for (StressPeriod* p = mfStressPeriods; p && n < mfGetNumSP(); p = p->next, ++n) {
        // A period that reuses has just one line, -1 and its own two print flags, even though its
        // records may hold segments.
        if (p->streamUsePrevious) {
            out.insert(out.end(), {-1.0, double(p->irdflg), double(p->iptflg)});
            continue;
        }
        int total = 0;
        for (const StreamSegment* g = p->streamSegments; g; g = g->next) total += static_cast<int>(g->reaches.size());
        out.insert(out.end(), {double(total), double(p->irdflg), double(p->iptflg)});
        // With no reaches the period ends after its count line, so no geometry, tributaries or
        // diversions are expected.
        if (total == 0) continue;
        for (const StreamSegment* g = p->streamSegments; g; g = g->next)
            for (std::size_t r = 0; r < g->reaches.size(); ++r) {
                const StreamReach& x = g->reaches[r];
                // Reaches are numbered from 1 in the order they are held. The flow stands on the
                // first reach's line only; the blank columns of the others are expected to read as
                // 0.0.
                out.insert(out.end(), {double(x.cell->k), double(x.cell->i), double(x.cell->j), double(g->seg),
                                       double(r + 1), r == 0 ? g->flow : 0.0, x.stage, x.cond, x.sbot, x.stop});
            }
        // Geometry comes as a block after the last reach line, in the same order of segments and
        // reaches, and is left out when icalc is 0.
        if (s.icalc > 0)
            for (const StreamSegment* g = p->streamSegments; g; g = g->next)
                for (const StreamReach& x : g->reaches) out.insert(out.end(), {x.width, x.slope, x.rough});
        // The width of these lines is the largest count of any period, so shorter lists are filled
        // up with 0. For ntrib 3, a segment with 2 and 3 gives 2, 3, 0.
        if (ntrib > 0)
            for (const StreamSegment* g = p->streamSegments; g; g = g->next)
                for (int t = 0; t < ntrib; ++t)
                    out.push_back(t < static_cast<int>(g->itrib.size()) ? g->itrib[static_cast<std::size_t>(t)] : 0);
        // The diversions also depend on the whole file: if one period has any, each period that
        // lists its reaches gets a line for each of its segments, with 0 for none.
        if (ndiv > 0)
            for (const StreamSegment* g = p->streamSegments; g; g = g->next) out.push_back(g->iupseg);
    }
    return out;
}
#endif

class StreamFile : public ::testing::Test {
protected:
    // The model and mfStream must be set up by the test first. The log keeps its earlier entries.
    bool read(const std::string& text, bool face = false) {
        const std::string path = dir.write("in.str", text);
        return mfImportStream(path.c_str(), mfStream, face);
    }
    // The file is read back as text so that tests can compare exact columns. Each call uses the
    // same out.str.
    std::string write(bool face = false) {
        const std::string path = dir.file("out.str");
        EXPECT_TRUE(mfExportStream(path.c_str(), face));
        return zuvtest::readWholeFile(path);
    }
    MessageLog log;
    zuvtest::ScratchDir dir;
};

}  // namespace

TEST_F(StreamFile, WriterWritesItsItemsInTheirColumns) {
    // Two layers of 3 by 3 cells and two periods.
    BcModel model(2, 3, 3, 2);
    ASSERT_EQ(mfInitializeStream(), 1);
    mfStream->icalc = 1;
    mfStream->constant = 1.486;
    mfStream->cbcOption = 1;
    mfStream->cbcUnit = 40;
    mfStream->outOfReachOption = 0;
    mfStream->outOfReachUnit = 50;
    for (StressPeriod* p : BcModel::periods()) {
        // The arguments run row, column, layer, but the file has the layer first: the 3, 3, 2
        // given for segment 2 is written as 2 3 3.
        ASSERT_TRUE(mfSetStreamReach(p, 1, 1, 1, 4.5, 10.0, 2.0, 8.0, 9.0, 1, 1, 7));
        ASSERT_TRUE(mfSetStreamReach(p, 2, 1, 1, 4.5, 9.0, 1.0, 7.0, 8.0, 1, 2, 3));
        ASSERT_TRUE(mfSetStreamReach(p, 3, 3, 2, -1.0, 8.0, 0.5, 6.0, 7.0, 2, 1, 7));
        // Geometry is set for segment 1, reach 2 alone, so the other two reaches show up as lines
        // of zeros.
        ASSERT_TRUE(mfSetStreamReachGeometry(p, 10.0, 0.007, 0.03, 1, 2));
        const std::int32_t trib[2] = {1, 0};
        // The last argument here and in the next call is the segment's place counted from 0, not
        // its number, so 1 means segment 2. The one tributary is segment 1.
        ASSERT_TRUE(mfSetStreamTributaries(p, trib, 1, 1));
        ASSERT_TRUE(mfSetStreamDiversion(p, 1, 1));
    }
    // Period 2 has the same reaches as period 1, yet none of them is to be written once it reuses:
    // the file ends with its -1 line.
    mfGetStressPeriod(2)->streamUsePrevious = 1;
    mfGetStressPeriod(2)->irdflg = 1;
    mfGetStressPeriod(2)->iptflg = 2;
    const std::string flow = write(false);
    // The 1.486 is followed by -40, because option 1 writes the unit with a minus, and by 50,
    // because option 0 writes it as it is. Reach 2 of segment 1 has blank flow columns, as the
    // flow belongs to the first reach's line.
    EXPECT_EQ(flow, "         3         2         1         1         1     1.486       -40        50\n"
                    "         3         0         0\n"
                    "    1    1    1    1    1            4.5      10.0       2.0       8.0       9.0\n"
                    "    1    2    1    1    2                      9.0       1.0       7.0       8.0\n"
                    "    2    3    3    2    1           -1.0       8.0       0.5       6.0       7.0\n"
                    "       0.0       0.0       0.0\n"
                    "      10.0     0.007      0.03\n"
                    "       0.0       0.0       0.0\n"
                    "    0\n"
                    "    1\n"
                    "         0\n"
                    "         1\n"
                    "        -1         1         2\n");
    const std::string face = write(true);
    // The particle form adds the face at the end of the reach line, one less than the record
    // holds: 7 becomes 6 and 3 becomes 2.
    EXPECT_NE(face.find("       9.0 6\n"), std::string::npos);
    EXPECT_NE(face.find("       8.0 2\n"), std::string::npos);
    EXPECT_EQ(MessageLog::entries().size(), 0u);
}

TEST_F(StreamFile, ReaderTakesFlowsFlagsAndLinksOfEachPeriod) {
    BcModel model(1, 4, 4, 3);
    ASSERT_EQ(mfInitializeStream(), 1);
    // Units the file itself cannot supply: its header gives 0 and -7, and neither is taken as a
    // unit number.
    mfDefaults.stream.fileUnit = 61;
    mfDefaults.streamOutOfReachUnit = 62;
    const std::string text =
        header(5, 3, 3, 1, 1, "1.486", 0, -7) +
        // Period 1: each segment's reaches follow its first.
        item2(4, "") +  // print flags left blank
        reachLine(1, 1, 1, 1, 1, "4.5", 10, 2, 8, 9) + reachLine(1, 1, 2, 1, 2, "", 8, 1, 6, 7) +
        reachLine(1, 2, 1, 2, 1, "3.0", 9, 1, 7, 8) + reachLine(1, 2, 2, 2, 2, "", 7, 1, 5, 6) +
        "       10.     0.007     0.030\n        5.     0.002     0.022\n        1.        2.        3.\n"
        "        4.        5.        6.\n"
        "    2    3    0\n    0    0    0\n    0    0    0\n"  // ntrib 3: two tributaries and a 0
        "         0\n         1\n         0\n" +
        // Period 2 reuses the first with its own flags; period 3 names a new
        // segment.
        item2(-1, "         1         1") + item2(1, "         0         2") +
        reachLine(1, 4, 4, 3, 1, "-1.0", 1, 1, 1, 1) + "        7.        8.        9.\n" +
        "    0    0    0\n    0    0    0\n    1    2    0\n"
        "         0\n         1\n         0\n";
    ASSERT_TRUE(read(text)) << lastMessage();
    // A first unit of 0 selects option 2 and a negative second one option 1. Both then take their
    // unit from the defaults set above, 61 and 62.
    EXPECT_EQ(mfStream->cbcOption, 2);
    EXPECT_EQ(mfStream->cbcUnit, 61);
    EXPECT_EQ(mfStream->outOfReachOption, 1);
    EXPECT_EQ(mfStream->outOfReachUnit, 62);
    EXPECT_EQ(mfStream->mxstrm, 5);
    // The defaults are global, so they are put back here, as soon as the units have been checked.
    mfDefaults = MfDefaults{};
    const StreamSegment* s1 = segment(1, 1);
    const StreamSegment* s2 = segment(1, 2);
    ASSERT_TRUE(s1 && s2);
    EXPECT_DOUBLE_EQ(s1->flow, 4.5);
    EXPECT_DOUBLE_EQ(s2->flow, 3.0);
    // Segment 2 has two reaches because its lines follow those of segment 1; geometry lines are
    // matched in that same order. The fourth line therefore belongs to its second reach, with
    // width 4.0, and the second line to reach 2 of segment 1, with slope 0.002.
    ASSERT_EQ(s2->reaches.size(), 2u);
    EXPECT_DOUBLE_EQ(s2->reaches[1].width, 4.0);
    EXPECT_DOUBLE_EQ(s1->reaches[1].slope, 0.002);
    // All three columns of ntrib are kept, the closing 0 included.
    EXPECT_EQ(s1->itrib, (std::vector<std::int32_t>{2, 3, 0}));
    EXPECT_EQ(s2->iupseg, 1);
    // The flow model's form has no face, and the reader sets 7 for it.
    EXPECT_EQ(s1->reaches[0].iface, 7);
    // The segment first named in period 3 is in every period with one reach.
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        ASSERT_EQ(segmentCount(p), 3);
        const StreamSegment* s3 = segment(p, 3);
        ASSERT_EQ(s3->reaches.size(), 1u);
        // The cell named in period 3 holds for the segment in periods 1 and 2 as well, although
        // their own lines never mention it.
        EXPECT_EQ(s3->reaches[0].cell, model.cell(1, 4, 4));
        EXPECT_DOUBLE_EQ(s3->flow, -1.0);
    }
    // Only the place is shared between periods: the stage is 0.0 in period 1, and 1.0 in period 3,
    // where the line gave it.
    EXPECT_DOUBLE_EQ(segment(1, 3)->reaches[0].stage, 0.0);
    EXPECT_DOUBLE_EQ(segment(3, 3)->reaches[0].stage, 1.0);
    // The reused period took period 1's values; its flags are its own.
    EXPECT_EQ(mfGetStressPeriod(2)->streamUsePrevious, 1);
    // Period 2's flag is the 1 from its own -1 line; period 1 left its flags blank and holds 0.
    EXPECT_EQ(mfGetStressPeriod(2)->iptflg, 1);
    EXPECT_DOUBLE_EQ(segment(2, 2)->flow, 3.0);
    EXPECT_EQ(segment(2, 1)->itrib, (std::vector<std::int32_t>{2, 3, 0}));
    // The reuse goes down to the single reach: 7.0 is the stage of period 1's fourth reach line.
    EXPECT_DOUBLE_EQ(segment(2, 2)->reaches[1].stage, 7.0);
    EXPECT_EQ(mfGetStressPeriod(1)->irdflg, 0);
    EXPECT_EQ(mfGetStressPeriod(3)->iptflg, 2);
    // Written back: blank flags as 0, the reuse with its flags, period 3
    // with its full reach total (segments 1 and 2 have there the one reach
    // they were made with).
    const std::string out = write();
    // The first 5 is the largest total of a period: period 1 has its four reaches and the one of
    // segment 3. Both units go out as 0, since 61 and 62 came from the defaults and not from the
    // file.
    EXPECT_EQ(out.substr(0, 81), "         5         3         3         1         1     1.486         0         0\n");
    EXPECT_NE(out.find("\n         5         0         0\n"), std::string::npos);
    EXPECT_NE(out.find("\n        -1         1         1\n"), std::string::npos);
    EXPECT_NE(out.find("\n         3         0         2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n    2    3    0\n"), std::string::npos);
    // The segment period 3 made stands in period 1 too, with its values 0.
    EXPECT_NE(out.find("    1    4    4    3    1           -1.0       0.0       0.0"), std::string::npos);
    EXPECT_NE(out.find("    1    4    4    3    1           -1.0       1.0       1.0"), std::string::npos);
}

TEST_F(StreamFile, PeriodWithoutReachLinesKeepsItsSegments) {
    BcModel model(1, 2, 2, 2);
    ASSERT_EQ(mfInitializeStream(), 1);
    // An itmp of 0 in period 2 means no reach lines, which is not the same as a reuse; that takes
    // a negative number.
    ASSERT_TRUE(read(header(2, 1, 0, 0, 0, "1.0", 0, 0) + item2(2) + reachLine(1, 1, 1, 1, 1, "2.0", 1, 2, 3, 4) +
                     reachLine(1, 1, 2, 1, 2, "", 5, 6, 7, 8) + item2(0)))
        << lastMessage();
    EXPECT_EQ(mfGetStressPeriod(2)->streamUsePrevious, 0);
    ASSERT_NE(segment(2, 1), nullptr);
    // Period 1's flow of 2.0 is not carried over, because nothing is reused; the segment stands
    // there with -1.0.
    EXPECT_DOUBLE_EQ(segment(2, 1)->flow, -1.0);
    // Written with its full reach total: the reach the segment was made with.
    const std::string out = write();
    // Period 1 had two reaches, but here the segment holds just one, so the count is 1 and not 0
    // as in the file that was read.
    EXPECT_NE(out.find("\n         1         0         0\n    1    1    1    1    1           -1.0       0.0"),
              std::string::npos)
        << out;
}

TEST_F(StreamFile, CasesOfOnePeriod) {
    // The texts are built from the line helpers above, and the check looks at the records and the
    // log after the read.
    struct Case {
        const char* what;
        std::string text;
        bool ok;
        std::function<void()> check;
    };
    // In the last case ntrib is two billion while the line holds two numbers. The reader must take
    // those two and not make a list of the stated length.
    const Case cases[] = {
        {"a reach line before any reach-1 line keeps the segment's flow",
         header(2, 1, 0, 0, 0, "1.0", 3, 4) + item2(2) + reachLine(1, 1, 2, 1, 2, "", 1, 1, 1, 1) +
             reachLine(1, 1, 1, 1, 1, "2.5", 1, 1, 1, 1),
         true,
         [] {
             // The reach-2 line comes first with a blank flow, and the 2.5 of the reach-1 line
             // after it is what stays.
             EXPECT_DOUBLE_EQ(segment(1, 1)->flow, 2.5);
             // Positive units select option 0 for both outputs, and the number is taken as it
             // stands, here 4 for the second.
             EXPECT_EQ(mfStream->cbcOption, 0);
             EXPECT_EQ(mfStream->outOfReachOption, 0);
             EXPECT_EQ(mfStream->outOfReachUnit, 4);
         }},
        {"a reach line after another segment's first line takes that segment's flow",
         header(3, 2, 0, 0, 0, "1.0", 0, 0) + item2(3) + reachLine(1, 1, 1, 1, 1, "4.5", 1, 1, 1, 1) +
             reachLine(1, 2, 1, 2, 1, "3.0", 1, 1, 1, 1) + reachLine(1, 1, 2, 1, 2, "", 1, 1, 1, 1),
         true,
         [] {
             // The last flow read is carried on to lines of later reaches, whatever their segment.
             // Segment 1 starts with 4.5, segment 2 sets 3.0, and the closing line for reach 2 of
             // segment 1 then puts 3.0 there too.
             EXPECT_DOUBLE_EQ(segment(1, 1)->flow, 3.0);
             EXPECT_DOUBLE_EQ(segment(1, 2)->flow, 3.0);
         }},
        {"icalc 0 reads no geometry", header(1, 1, 0, 0, 0, "1.0", 0, 0) + item2(1) + reachLine(1, 1, 1, 1, 1, "1.0", 1, 1, 1, 1),
         true, [] { EXPECT_DOUBLE_EQ(segment(1, 1)->reaches[0].width, 0.0); }},
        {"itmp 0 keeps the segments", header(0, 0, 0, 0, 1, "1.0", 0, 0) + item2(0), true,
         [] { EXPECT_EQ(segmentCount(1), 0); }},
        {"a reach outside the grid", header(1, 1, 0, 0, 0, "1.0", 0, 0) + item2(1) + reachLine(1, 9, 1, 1, 1, "1.0", 1, 1, 1, 1),
         false,
         [] {
             EXPECT_EQ(lastMessage(), "Error reading in.str at line 3. The reach's layer, row or column lies outside the grid.");
             EXPECT_EQ(segmentCount(1), 0);
         }},
        {"a skipped reach", header(2, 1, 0, 0, 0, "1.0", 0, 0) + item2(2) + reachLine(1, 1, 1, 1, 1, "1.0", 1, 1, 1, 1) +
             reachLine(1, 1, 2, 1, 3, "", 1, 1, 1, 1),
         false,
         [] {
             // The segment has lines for reaches 1 and 3, and the message names the number that is
             // lacking.
             EXPECT_EQ(lastMessage(), "Error reading in.str at line 4. Segment 1 has no line for reach 2.");
             // The valid reach before the bad one leaves nothing behind either: the period has no
             // segments after the refusal.
             EXPECT_EQ(segmentCount(1), 0);
         }},
        {"a blank flow on a reach-1 line", header(1, 1, 0, 0, 0, "1.0", 0, 0) + item2(1) + reachLine(1, 1, 1, 1, 1, "", 1, 1, 1, 1),
         false, [] { EXPECT_EQ(lastMessage(), "Error reading in.str at line 3. Failed reading flow."); }},
        {"a missing reach line", header(1, 1, 0, 0, 0, "1.0", 0, 0) + item2(1), false,
         [] {
             EXPECT_EQ(lastMessage(), "Error reading in.str. Premature end of file. Cannot read line containing layer, "
                                      "row, column, seg, reach, flow, stage, cond, sbot, stop.");
         }},
        {"a missing geometry line", header(1, 1, 0, 0, 1, "1.0", 0, 0) + item2(1) + reachLine(1, 1, 1, 1, 1, "1.0", 1, 1, 1, 1),
         false,
         [] { EXPECT_EQ(lastMessage(), "Error reading in.str. Premature end of file. Cannot read line containing width, slope, rough."); }},
        {"a bad diversion", header(1, 1, 0, 1, 0, "1.0", 0, 0) + item2(1) + reachLine(1, 1, 1, 1, 1, "1.0", 1, 1, 1, 1) + "  x\n",
         false, [] { EXPECT_EQ(lastMessage(), "Error reading in.str at line 4. Failed reading iupseg."); }},
        {"a bad const", "         1         1         0         0         0       abc\n", false,
         [] { EXPECT_EQ(lastMessage(), "Error reading in.str at line 1. Failed reading CONST."); }},
        {"no periods", header(0, 0, 0, 0, 0, "1.0", 0, 0), false,
         [] { EXPECT_EQ(lastMessage(), "Error reading in.str. Premature end of file. Cannot read line containing itmp."); }},
        {"a huge ntrib reads what the line holds",
         header(1, 1, 2000000000, 0, 0, "1.0", 0, 0) + item2(1) + reachLine(1, 1, 1, 1, 1, "1.0", 1, 1, 1, 1) + "    4    5\n",
         true, [] { EXPECT_EQ(segment(1, 1)->itrib, (std::vector<std::int32_t>{4, 5})); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a model without segments, since several checks count them or look for
        // one by number.
        BcModel model(1, 2, 2, 1);
        ASSERT_EQ(mfInitializeStream(), 1);
        // read() leaves the log alone, so it is emptied here for the message checks.
        MessageLog::entries().clear();
        // EXPECT_EQ and not ASSERT_EQ, so that the case's check and the remaining cases still run
        // after a mismatch.
        EXPECT_EQ(read(c.text), c.ok) << lastMessage();
        c.check();
    }
}

TEST_F(StreamFile, ParticleFormCarriesTheFace) {
    BcModel model(1, 2, 2, 1);
    ASSERT_EQ(mfInitializeStream(), 1);
    const std::string text = header(1, 1, 0, 0, 0, "1.0", 0, 0) + item2(1) + reachLine(1, 1, 1, 1, 1, "1.0", 1, 1, 1, 1, 2);
    ASSERT_TRUE(read(text, true)) << lastMessage();
    // The file counts faces from 0 and the record from 1, so the 2 in the text is held as 3.
    EXPECT_EQ(segment(1, 1)->reaches[0].iface, 3);
    // The flow model's form passes the face over: every reach on the top.
    ASSERT_TRUE(read(text, false)) << lastMessage();
    EXPECT_EQ(segment(1, 1)->reaches[0].iface, 7);
    // The same line without a face is refused in the particle form; there is no fallback to the
    // top.
    EXPECT_FALSE(read(header(1, 1, 0, 0, 0, "1.0", 0, 0) + item2(1) + reachLine(1, 1, 1, 1, 1, "1.0", 1, 1, 1, 1), true));
    EXPECT_EQ(lastMessage(), "Error reading in.str at line 3. Failed reading iface.");
}

// A steady model reads every period as a transient one does: here the
// first period's lines, then the later periods reusing them.
TEST_F(StreamFile, SteadyModelReadsEveryPeriod) {
    BcModel model(1, 2, 2, 3);
    ASSERT_EQ(mfInitializeStream(), 1);
    ASSERT_EQ(mfInitializeBCF(), 1);
    // A nonzero iss marks the steady model. It is set before the read, so a reader that stopped
    // after the first period would be caught below.
    mfBCF->iss = 1;
    ASSERT_TRUE(read(header(1, 1, 0, 0, 1, "1.0", 0, 0) + item2(1) + reachLine(1, 2, 2, 1, 1, "6.0", 1, 2, 3, 4) +
                     "        5.        6.        7.\n" + item2(-1) + item2(-1)))
        << lastMessage();
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        // Period 1 has its own lines, the other two come from the -1 lines.
        EXPECT_EQ(mfGetStressPeriod(p)->streamUsePrevious, p > 1 ? 1 : 0);
        // The values must be present in the reusing periods themselves and not just in the first:
        // flow, the third of the four reals, and the last geometry number.
        EXPECT_DOUBLE_EQ(segment(p, 1)->flow, 6.0);
        EXPECT_DOUBLE_EQ(segment(p, 1)->reaches[0].sbot, 3.0);
        EXPECT_DOUBLE_EQ(segment(p, 1)->reaches[0].rough, 7.0);
    }
    // Every period is written.
    const std::string out = write();
    // The two reuse lines have to follow the geometry directly, which shows that nothing of period
    // 1 is written a second time.
    EXPECT_NE(out.find("    1    2    2    1    1            6.0       1.0       2.0       3.0       4.0\n"
                       "       5.0       6.0       7.0\n"
                       "        -1         0         0\n"
                       "        -1         0         0\n"),
              std::string::npos)
        << out;
}

TEST_F(StreamFile, EmptyPackageIsItsHeaderAndZeroCounts) {
    BcModel model(1, 2, 2, 2);
    ASSERT_EQ(mfInitializeStream(), 1);
    // These two options write 0 for both units, and a read turns the zeros back into the same
    // options, so the text can come round unchanged.
    mfStream->cbcOption = 2;
    mfStream->outOfReachOption = 1;
    const std::string text = write();
    EXPECT_EQ(text.substr(0, 40), "         0         0         0         0");
    // The header ends at offset 81. After it each period has a count of 0, not the -1 of a reuse.
    EXPECT_EQ(text.substr(81), "         0         0         0\n         0         0         0\n");
    ASSERT_TRUE(read(text)) << lastMessage();
    EXPECT_EQ(write(), text);
}

TEST_F(StreamFile, RandomPackagesComeBackInBothForms) {
    std::mt19937 rng(1983);
    auto anyInt = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto anyReal = [&]() { return anyInt(-99999, 999999) / 1000.0; };
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // Odd rounds use the particle form and even ones the flow model's.
        const bool face = round % 2 == 1;
        BcModel model(anyInt(1, 3), anyInt(1, 5), anyInt(1, 5), anyInt(1, 4));
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        ASSERT_EQ(mfInitializeStream(), 1);
        mfStream->icalc = anyInt(0, 1);
        mfStream->constant = anyReal();
        mfStream->cbcOption = anyInt(0, 2);
        // Option 2 writes no unit, and the reader then fills in the default one. The record is
        // given that same default, so it agrees with what a read returns. The second unit is
        // treated alike under its option 1.
        mfStream->cbcUnit = mfStream->cbcOption == 2 ? mfDefaults.stream.fileUnit : anyInt(1, 99);
        mfStream->outOfReachOption = anyInt(0, 1);
        mfStream->outOfReachUnit = mfStream->outOfReachOption == 1 ? mfDefaults.streamOutOfReachUnit : anyInt(1, 99);
        const int segments = anyInt(0, 4);
        const int ntrib = anyInt(0, 3);
        const bool divert = anyInt(0, 1) == 1;
        const std::vector<StressPeriod*> periods = BcModel::periods();
        for (std::size_t p = 0; p < periods.size(); ++p) {
            StressPeriod* period = periods[p];
            period->irdflg = anyInt(0, 1);
            period->iptflg = anyInt(0, 1);
            // The first period never reuses, as nothing stands before it; each later one does so
            // about one time in three.
            if (p > 0 && anyInt(0, 2) == 0) {
                period->streamUsePrevious = 1;
                // No lists are set for a reusing period, since its line in the file carries only
                // the flags.
                continue;
            }
            for (int s = 1; s <= segments; ++s) {
                // The count depends on segment and round but not on the period, so a segment has
                // equally many reaches wherever it is given. In round 0 segment 2 gets 1 + 14 % 3
                // = 3.
                const int reaches = s == 1 ? 2 : 1 + (s * 7 + round) % 3;
                const double flow = anyReal();
                for (int r = 1; r <= reaches; ++r) {
                    // All reaches of a segment pass the same flow, since the file has room for one
                    // per segment. In the flow model's form the face is fixed at 7, the value its
                    // reader sets.
                    ASSERT_TRUE(mfSetStreamReach(period, anyInt(1, ni), anyInt(1, nj), anyInt(1, nk), flow, anyReal(),
                                                 anyReal(), anyReal(), anyReal(), s, r, face ? anyInt(0, 7) : 7));
                    if (mfStream->icalc) mfSetStreamReachGeometry(period, anyReal(), anyReal(), anyReal(), s, r);
                }
                std::vector<std::int32_t> trib;
                // Entries run from 0 to the number of segments, so they name a segment of this
                // round or none.
                for (int t = 0; t < ntrib; ++t) trib.push_back(anyInt(0, segments));
                // The segment is given by its place from 0 here, while the reach calls above take
                // its number from 1.
                mfSetStreamTributaries(period, trib.data(), ntrib, s - 1);
                mfSetStreamDiversion(period, divert ? anyInt(0, segments) : 0, s - 1);
            }
        }
        // What a read makes of the lists: a reused period holds the one
        // before it; segments the first period never named are not there.
        const std::string first = write(face);
        ASSERT_TRUE(read(first, face)) << lastMessage();
        // Taken after the first read, since the lists built above lack the values that a reuse
        // brings in.
        const std::vector<double> once = streamSnapshot();
        // The package is made anew, so the second read starts without segments. An equal snapshot
        // shows that the result comes from the file and not from what the first read found in the
        // records.
        mfFreeStream();
        ASSERT_EQ(mfInitializeStream(), 1);
        ASSERT_TRUE(read(first, face)) << lastMessage();
        EXPECT_EQ(streamSnapshot(), once);
        // The records now come from the file alone, and writing them must give the same bytes.
        EXPECT_EQ(write(face), first);
#ifdef ZUV_PACKAGE_READER
        if (!face) {
            const std::string path = dir.write("fortran.str", first);
            // The number of periods is passed along, because the header does not give it.
            expectNear(fortranRead("STR " + std::to_string(mfGetNumSP()), path, dir.file("printed.txt")),
                       expectedFortran(), path);
        }
#endif
    }
}
}  // namespace stream_file_test
