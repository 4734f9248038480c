// Published example simulations' stream, recharge and solver files, each
// read on a unit grid of its model's size: the values their listings
// print, and what we write of them reads back to the same records and
// writes again to the same bytes.
#include <filesystem>
#include <string>

#include "work/models/modflow/files/recharge_et_files.h"
#include "work/models/modflow/files/solver_files.h"
#include "work/models/modflow/files/stream_file.h"
#include "data/models/modflow/modflow_options.h"
#include "support/scratch.h"
#include "../bc/bc_fixture.h"
#include "support/test_data.h"

namespace published_packages_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

const std::string kData = zuvtest::testData("modflow-data/mf88/");

// Streamed into the import assertions so that a failed read shows the last logged text. An empty
// log gives an empty string.
std::string lastMessage() { return MessageLog::entries().empty() ? "" : MessageLog::entries().back().second; }

// Looks a segment up by its number, not its place in the list, and in the first stress period
// only. Returns null when there is no such segment.
const StreamSegment* segment(int seg) {
    for (const StreamSegment* s = mfStressPeriods->streamSegments; s; s = s->next)
        if (s->seg == seg) return s;
    return nullptr;
}

// Starts from -1.0, which no case expects as a rate, so a failed lookup also fails the caller's
// comparison. The EXPECT records the failure without stopping the test.
double rechargeAt(int period, int i, int j) {
    double v = -1.0;
    EXPECT_TRUE(mfGetArrayValue(mfGetStressPeriod(period)->rech, i, j, &v));
    return v;
}

}  // namespace

// The framework builds a new fixture for each test, so every test has its own message log and
// scratch folder.
class PublishedPackages : public ::testing::Test {
protected:
    MessageLog log;
    zuvtest::ScratchDir dir;
};

TEST_F(PublishedPackages, StreamRoutingExample) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/str.str");
    // Sizes go in as layers, rows, columns and periods. The model must outlive the checks, as the
    // reaches point at its cells.
    BcModel model(1, 6, 6, 1);
    ASSERT_EQ(mfInitializeStream(), 1);
    ASSERT_TRUE(mfImportStream((kData + "str.str").c_str(), mfStream, false)) << lastMessage();
    EXPECT_EQ(mfStream->mxstrm, 23);
    EXPECT_EQ(mfStream->icalc, 1);
    EXPECT_DOUBLE_EQ(mfStream->constant, 1.486);
    EXPECT_EQ(mfStream->cbcOption, 1);
    EXPECT_EQ(mfStream->cbcUnit, 1);
    EXPECT_EQ(mfStream->outOfReachOption, 1);
    int segments = 0, reaches = 0;
    // Counts segments and reaches in one walk. The lengths expected below add up to the same
    // total: 2+4+4+4+2+5+2 = 23, which is also mxstrm.
    for (const StreamSegment* s = mfStressPeriods->streamSegments; s; s = s->next, ++segments)
        reaches += static_cast<int>(s->reaches.size());
    EXPECT_EQ(segments, 7);
    EXPECT_EQ(reaches, 23);
    // As the listing prints them.
    const double flows[7] = {4.5, 1.5, -1.0, 0.8, -1.0, 1.2, -1.0};
    // Segments 3, 5 and 7 have a flow of -1, the stream package's mark for inflow summed from
    // tributaries. The tributaries of 5 and 7 are checked further down.
    const int lengths[7] = {2, 4, 4, 4, 2, 5, 2};
    for (int s = 1; s <= 7; ++s) {
        SCOPED_TRACE(s);
        // An ASSERT, since the next checks dereference the segment. It also covers the unguarded
        // segment(...) calls after the loop.
        ASSERT_NE(segment(s), nullptr);
        EXPECT_DOUBLE_EQ(segment(s)->flow, flows[s - 1]);
        EXPECT_EQ(segment(s)->reaches.size(), static_cast<std::size_t>(lengths[s - 1]));
    }
    const StreamReach& r = segment(3)->reaches[1];  // layer 1, row 3, column 4
    // Compares pointers: the reach must refer to the model's own cell, not merely to equal
    // indices. Here the layer comes first.
    EXPECT_EQ(r.cell, model.cell(1, 3, 4));
    EXPECT_DOUBLE_EQ(r.stage, 482.0);
    EXPECT_DOUBLE_EQ(r.cond, 1.2);
    EXPECT_DOUBLE_EQ(r.sbot, 477.0);
    EXPECT_DOUBLE_EQ(r.stop, 479.0);
    EXPECT_DOUBLE_EQ(r.width, 10.0);
    EXPECT_DOUBLE_EQ(r.slope, 0.005);
    EXPECT_DOUBLE_EQ(r.rough, 0.03);
    EXPECT_DOUBLE_EQ(segment(6)->reaches[1].slope, 0.008);
    // The list keeps a fixed length, with 0 filling unused places: segment 5 has two tributaries
    // and segment 7 has three.
    EXPECT_EQ(segment(5)->itrib, (std::vector<std::int32_t>{2, 4, 0}));
    EXPECT_EQ(segment(7)->itrib, (std::vector<std::int32_t>{3, 5, 6}));
    // Segment 2 is diverted from segment 1, while 0 means that a segment is not a diversion.
    EXPECT_EQ(segment(2)->iupseg, 1);
    EXPECT_EQ(segment(3)->iupseg, 0);

    const std::string first = dir.file("first.str"), second = dir.file("second.str");
    ASSERT_TRUE(mfExportStream(first.c_str(), false));
    // Drops the records of the first read, so the checks after the second import can pass only on
    // what our own file holds.
    mfFreeStream();
    ASSERT_EQ(mfInitializeStream(), 1);
    ASSERT_TRUE(mfImportStream(first.c_str(), mfStream, false)) << lastMessage();
    EXPECT_DOUBLE_EQ(segment(3)->reaches[1].slope, 0.005);
    EXPECT_EQ(segment(7)->itrib, (std::vector<std::int32_t>{3, 5, 6}));
    ASSERT_TRUE(mfExportStream(second.c_str(), false));
    EXPECT_EQ(zuvtest::readWholeFile(first), zuvtest::readWholeFile(second));
}

TEST_F(PublishedPackages, RechargeOfTwoExamples) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/str.str");
    // One row per example. rates and reuse need an entry for every period, since the checks index
    // them with p - 1.
    struct Case {
        const char* file;
        int nlay, nrow, ncol, periods;
        int nrchop;
        std::vector<double> rates;  // per period, the one value everywhere
        std::vector<int> reuse;
    };
    const Case cases[] = {
        {"twri.rch", 3, 15, 15, 1, 1, {3.0e-8}, {0}},
        {"bcf2ss.rch", 2, 10, 15, 2, 3, {0.004, 0.004}, {0, 1}},
    };
    // In bcf2ss period 2 has inrech 1, reusing the rate of period 1. rechargeAt must still find
    // 0.004 in period 2's own array, so reuse has to leave a filled array behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        BcModel model(c.nlay, c.nrow, c.ncol, c.periods);
        ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
        mfBasic->iunit[mfIunitSlots.rch1] = 18;
        ASSERT_EQ(mfInitializeRecharge(), 1);
        ASSERT_TRUE(mfImportRecharge((kData + c.file).c_str(), mfRecharge, false)) << lastMessage();
        EXPECT_EQ(mfRecharge->nrchop, c.nrchop);
        for (int p = 1; p <= c.periods; ++p) {
            EXPECT_EQ(mfGetStressPeriod(p)->inrech, c.reuse[static_cast<std::size_t>(p - 1)]);
            // The rate is uniform, so two opposite corners are enough to show that the array was
            // filled over the whole grid.
            EXPECT_DOUBLE_EQ(rechargeAt(p, 1, 1), c.rates[static_cast<std::size_t>(p - 1)]);
            EXPECT_DOUBLE_EQ(rechargeAt(p, c.nrow, c.ncol), c.rates[static_cast<std::size_t>(p - 1)]);
        }
        const std::string first = dir.file("first.rch"), second = dir.file("second.rch");
        ASSERT_TRUE(mfExportRecharge(first.c_str(), false));
        // Unlike the stream test, this reads over the package and arrays already in place, without
        // freeing them first. The rates must come out the same again.
        ASSERT_TRUE(mfImportRecharge(first.c_str(), mfRecharge, false)) << lastMessage();
        for (int p = 1; p <= c.periods; ++p) EXPECT_DOUBLE_EQ(rechargeAt(p, 2, 2), c.rates[static_cast<std::size_t>(p - 1)]);
        ASSERT_TRUE(mfExportRecharge(second.c_str(), false));
        EXPECT_EQ(zuvtest::readWholeFile(first), zuvtest::readWholeFile(second));
        // Released while this case's model still exists. The next pass builds a grid of another
        // size and initializes the package anew.
        mfFreeRecharge();
    }
    // twri's budget unit is 0: no budget output, and a save writes its 0
    // back (once it became -41).
    {
        BcModel model(3, 15, 15, 1);
        ASSERT_EQ(mfInitializeRecharge(), 1);
        ASSERT_TRUE(mfImportRecharge((kData + "twri.rch").c_str(), mfRecharge, false));
        EXPECT_EQ(mfRecharge->saveCbc, 0);
        EXPECT_EQ(mfRecharge->cbcUnit, 0);
        mfFreeRecharge();
    }
}

TEST_F(PublishedPackages, SolversOfThreeExamples) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/str.str");
    // The readers fill whichever record they are given, so local ones will do here. The writers
    // take no record and work from the globals, hence the copies into mfSIP and mfPCG2 below.
    SIPPackage twri, str;
    ASSERT_TRUE(mfImportSIP((kData + "twri.sip").c_str(), &twri)) << lastMessage();
    EXPECT_EQ(twri.mxiter, 50);
    EXPECT_EQ(twri.nparm, 5);
    EXPECT_DOUBLE_EQ(twri.accl, 1.0);
    EXPECT_DOUBLE_EQ(twri.hclose, 0.001);
    EXPECT_EQ(twri.ipcalc, 0);
    EXPECT_DOUBLE_EQ(twri.wseed, 0.001);
    EXPECT_EQ(twri.iprsip, 1);
    // With ipcalc 1 the reader leaves wseed alone, so the 0.5 set here must survive the import. In
    // twri ipcalc is 0 and the seed comes from the file as 0.001.
    str.wseed = 0.5;
    ASSERT_TRUE(mfImportSIP((kData + "str.sip").c_str(), &str)) << lastMessage();
    EXPECT_EQ(str.mxiter, 150);
    EXPECT_DOUBLE_EQ(str.hclose, 0.0001);
    EXPECT_EQ(str.ipcalc, 1);
    EXPECT_DOUBLE_EQ(str.wseed, 0.5);
    EXPECT_EQ(str.iprsip, 0);  // the listing's 999 is the flow model's stand-in for 0
    PCG2Package pcg;
    ASSERT_TRUE(mfImportPCG2((kData + "bcf2ss.pcg").c_str(), &pcg)) << lastMessage();
    EXPECT_EQ(pcg.mxiter, 40);
    EXPECT_EQ(pcg.iteri, 20);
    EXPECT_EQ(pcg.npcond, 1);
    EXPECT_DOUBLE_EQ(pcg.hclose, 0.001);
    EXPECT_DOUBLE_EQ(pcg.rclose, 1000.0);
    EXPECT_DOUBLE_EQ(pcg.relax, 1.0);
    EXPECT_EQ(pcg.nbpol, 2);
    EXPECT_EQ(pcg.iprpcg, 1);
    EXPECT_EQ(pcg.mutpcg, 1);
    EXPECT_EQ(pcg.ipcgcd, 0);

    // Written and read back: the same records.
    ASSERT_EQ(mfInitializeSIP() & mfInitializePCG2(), 1);
    // The pair covers both seed cases, ipcalc 0 and 1. Both are written to the same scratch file,
    // the second replacing the first.
    for (const SIPPackage* s : {&twri, &str}) {
        *mfSIP = *s;
        const std::string path = dir.file("x.sip");
        ASSERT_TRUE(mfExportSIP(path.c_str()));
        SIPPackage back;
        // Set beforehand for the ipcalc 1 record, whose seed the import does not supply. Without
        // it, the wseed comparison for str would test the record's default against 0.5.
        back.wseed = s->wseed;
        ASSERT_TRUE(mfImportSIP(path.c_str(), &back));
        EXPECT_EQ(back.mxiter, s->mxiter);
        EXPECT_DOUBLE_EQ(back.hclose, s->hclose);
        EXPECT_DOUBLE_EQ(back.wseed, s->wseed);
        // For str this must come back as 0, the value read from its file, and not as the 999 its
        // listing shows.
        EXPECT_EQ(back.iprsip, s->iprsip);
    }
    *mfPCG2 = pcg;
    const std::string path = dir.file("x.pcg");
    ASSERT_TRUE(mfExportPCG2(path.c_str()));
    // A new record, so these values come from the written file and not from the pcg read earlier.
    PCG2Package back;
    ASSERT_TRUE(mfImportPCG2(path.c_str(), &back));
    EXPECT_DOUBLE_EQ(back.rclose, 1000.0);
    EXPECT_EQ(back.nbpol, 2);
    EXPECT_EQ(back.mutpcg, 1);
    // Releases the global packages set up for the writers. The local records need no such call.
    mfFreeSIP();
    mfFreePCG2();
}
}  // namespace published_packages_test
