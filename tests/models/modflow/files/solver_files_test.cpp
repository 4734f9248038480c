// The solver package files: the writers' columns, what the readers take of
// a line (the SIP seed only when the file gives one), their messages, and
// random records written, read and written again.
#include <random>
#include <string>

#include "work/models/modflow/files/solver_files.h"
#include "data/models/modflow/modflow_packages.h"
#include "package_reader_support.h"
#include "support/scratch.h"
#include "../../../grid/grid_fixture.h"

namespace solver_files_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// Used for the text of a failing check. It gives an empty string for an empty log, where back()
// would have no element to return.
std::string lastMessage() { return MessageLog::entries().empty() ? "" : MessageLog::entries().back().second; }

class SolverFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The single & makes all three calls even if one fails. The tests write through the global
        // records set up here, and a failed ASSERT_EQ in SetUp keeps the test body from running.
        ASSERT_EQ(mfInitializeSIP() & mfInitializePCG2() & mfInitializeSSOP(), 1);
    }
    // The names do not match across the pair: the record made by mfInitializeSSOP is released by
    // mfFreeSSOR.
    void TearDown() override {
        mfFreeSIP();
        mfFreePCG2();
        mfFreeSSOR();
    }
    MessageLog log;
    zuvtest::ScratchDir dir;
};

}  // namespace

TEST_F(SolverFiles, DefaultRecordsAreWrittenInTheirColumns) {
    *mfSIP = SIPPackage{};
    *mfPCG2 = PCG2Package{};
    *mfSSOR = SSORPackage{};
    const std::string sip = dir.file("a.sip"), pcg = dir.file("a.pcg"), sor = dir.file("a.sor");
    ASSERT_TRUE(mfExportSIP(sip.c_str()));
    ASSERT_TRUE(mfExportPCG2(pcg.c_str()));
    ASSERT_TRUE(mfExportSSOP(sor.c_str()));
    // Integers and reals both end on a multiple of 10 columns. The second line holds accl, hclose,
    // ipcalc, wseed and iprsip, so a change to a default in SIPPackage changes this text too.
    EXPECT_EQ(zuvtest::readWholeFile(sip), "        50         5\n"
                                           "       1.0     0.001         1       0.0         0\n");
    EXPECT_EQ(zuvtest::readWholeFile(pcg), "        25        50         1\n"
                                           "      0.01      0.01       1.0         0         0         0         0\n");
    EXPECT_EQ(zuvtest::readWholeFile(sor), "        50\n"
                                           "       1.0     0.001         0\n");
    // The folder "none" is never created, so the file cannot be opened. The writer must return
    // false and log the whole path as a mkStop message.
    EXPECT_FALSE(mfExportSIP((dir.file("none") + "/x.sip").c_str()));
    EXPECT_TRUE(log.contains(mkStop, "Error opening file: " + dir.file("none") + "/x.sip"));
}

TEST_F(SolverFiles, SipTakesTheSeedOnlyWhenTheFileGivesIt) {
    // Each case gives the second line of the file and what the record should hold after it.
    struct Case {
        const char* second;
        int ipcalc;
        double wseed;
        int iprsip;
    };
    // The seed stands in columns 31 to 40 and iprsip in 41 to 50. With ipcalc 1 the 0.25 is
    // ignored and the record keeps 7.0, with ipcalc 0 it is taken, and a blank seed does no harm
    // when it is not wanted. Text after the last field is passed over.
    const Case cases[] = {
        {"        1.      .001         1      0.25         3", 1, 7.0, 3},  // seed columns passed over
        {"        1.      .001         0      0.25         3", 0, 0.25, 3},
        {"        1.      .001         1                   2 extra text", 1, 7.0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        SIPPackage sip;
        // A value that none of the files contains, so a seed left alone can be told from one that
        // was read.
        sip.wseed = 7.0;
        const std::string path = dir.write("in.sip", std::string("        50         5 MXITER,NPARM\n") + c.second);
        ASSERT_TRUE(mfImportSIP(path.c_str(), &sip));  // the last line needs no line end
        EXPECT_EQ(sip.sipFile, "in.sip");
        EXPECT_EQ(sip.ipcalc, c.ipcalc);
        EXPECT_DOUBLE_EQ(sip.wseed, c.wseed);
        EXPECT_EQ(sip.iprsip, c.iprsip);
        EXPECT_EQ(sip.mxiter, 50);
        EXPECT_DOUBLE_EQ(sip.hclose, 0.001);
    }
}

TEST_F(SolverFiles, BrokenFilesFailWithTheFieldsName) {
    // The message is the full text expected in the log, including the line number and the name of
    // the first field that failed.
    struct Case {
        int kind;  // 0 SIP, 1 PCG2, 2 SSOR
        const char* text;
        const char* message;
    };
    // A line that is absent gives the end-of-file message with all its fields, while a line that
    // is there but blank or short fails on one field. So an empty text lacks mxiter and nparm
    // together, and a single line end fails on mxiter alone. The bad seed abc matters only because
    // ipcalc is 0 there.
    const Case cases[] = {
        {0, "", "Error reading x.txt. Premature end of file. Cannot read line containing mxiter, nparm."},
        {0, "        50\n", "Error reading x.txt at line 1. Failed reading nparm."},
        {0, "        50         5\n",
         "Error reading x.txt. Premature end of file. Cannot read line containing accl, hclose, ipcalc, wseed, iprsip."},
        {0, "        50         5\n        1.      .001         0       abc         1\n",
         "Error reading x.txt at line 2. Failed reading wseed."},
        {0, "        50         5\n        1.      .001         1      .001\n",
         "Error reading x.txt at line 2. Failed reading iprsip."},
        {1, "        40         x\n", "Error reading x.txt at line 1. Failed reading iteri."},
        {1, "        40        20         1\n",
         "Error reading x.txt. Premature end of file. Cannot read line containing hclose, rclose, relax, nbpol, "
         "iprpcg, mutpcg, ipcgcd."},
        {1, "        40        20         1\n     .0010    1000.0       1.0\n",
         "Error reading x.txt at line 2. Failed reading nbpol."},
        {2, "\n", "Error reading x.txt at line 1. Failed reading mxiter."},
        {2, "        50\n        1.\n", "Error reading x.txt at line 2. Failed reading hclose."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The check below searches the log, so entries of earlier cases are removed before each
        // read.
        MessageLog::entries().clear();
        const std::string path = dir.write("x.txt", c.text);
        // The readers fill the record they are given, so local ones serve here and the global
        // records stay as they were.
        SIPPackage sip;
        PCG2Package pcg;
        SSORPackage sor;
        const bool ok = c.kind == 0   ? mfImportSIP(path.c_str(), &sip)
                        : c.kind == 1 ? mfImportPCG2(path.c_str(), &pcg)
                                      : mfImportSSOP(path.c_str(), &sor);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(log.contains(mkStop, c.message)) << lastMessage();
    }
    // A file that does not exist is reported as an opening error, without a line number or field
    // names.
    SIPPackage sip;
    EXPECT_FALSE(mfImportSIP(dir.file("missing.sip").c_str(), &sip));
    EXPECT_TRUE(log.contains(mkStop, "Error opening file: " + dir.file("missing.sip")));
}

TEST_F(SolverFiles, RandomRecordsComeBackAndWriteTheSameBytes) {
    std::mt19937 rng(83);
    auto anyInt = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Reals that a 9-column field carries exactly.
    auto anyReal = [&]() { return anyInt(-9999, 99999) / 1000.0; };
    // The reals drawn run from -9.999 to 99.999 in steps of 0.001, at most six characters, so
    // writing them loses no digits.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        *mfSIP = SIPPackage{};
        mfSIP->mxiter = anyInt(0, 9999);
        mfSIP->nparm = anyInt(0, 99);
        mfSIP->accl = anyReal();
        mfSIP->hclose = anyReal();
        mfSIP->ipcalc = anyInt(0, 2);
        mfSIP->wseed = mfSIP->ipcalc == 0 ? anyReal() : 0.0;  // not carried otherwise: the default
        mfSIP->iprsip = anyInt(-5, 999);
        *mfPCG2 = PCG2Package{};
        mfPCG2->mxiter = anyInt(0, 999);
        mfPCG2->iteri = anyInt(0, 999);
        mfPCG2->npcond = anyInt(1, 2);
        mfPCG2->hclose = anyReal();
        mfPCG2->rclose = anyReal();
        mfPCG2->relax = anyReal();
        mfPCG2->nbpol = anyInt(0, 2);
        mfPCG2->iprpcg = anyInt(0, 99);
        mfPCG2->mutpcg = anyInt(0, 3);
        mfPCG2->ipcgcd = anyInt(0, 1);
        *mfSSOR = SSORPackage{};
        mfSSOR->mxiter = anyInt(0, 9999);
        mfSSOR->accl = anyReal();
        mfSSOR->hclose = anyReal();
        mfSSOR->iprsor = anyInt(0, 99);
        // Copies are kept because the global records are the writers' source and are reset before
        // the readers fill them again.
        const SIPPackage sip = *mfSIP;
        const PCG2Package pcg = *mfPCG2;
        const SSORPackage sor = *mfSSOR;
        const std::string a[3] = {dir.file("a.sip"), dir.file("a.pcg"), dir.file("a.sor")};
        const std::string b[3] = {dir.file("b.sip"), dir.file("b.pcg"), dir.file("b.sor")};
        // The first set of files holds the drawn values; the b files are written later from what
        // was read back.
        ASSERT_TRUE(mfExportSIP(a[0].c_str()) && mfExportPCG2(a[1].c_str()) && mfExportSSOP(a[2].c_str()));
        *mfSIP = SIPPackage{};
        *mfPCG2 = PCG2Package{};
        *mfSSOR = SSORPackage{};
        // The records are back at their defaults at this point, so drawn values found in them
        // afterwards came from the files.
        ASSERT_TRUE(mfImportSIP(a[0].c_str(), mfSIP) && mfImportPCG2(a[1].c_str(), mfPCG2) &&
                    mfImportSSOP(a[2].c_str(), mfSSOR));
        // Pointers to members let one loop compare all fields of a type. A field added to a record
        // has to be added to the list for its type, or it goes unchecked.
        for (double SIPPackage::*f : {&SIPPackage::accl, &SIPPackage::hclose, &SIPPackage::wseed})
            EXPECT_DOUBLE_EQ(mfSIP->*f, sip.*f);
        for (std::int32_t SIPPackage::*f : {&SIPPackage::mxiter, &SIPPackage::nparm, &SIPPackage::ipcalc,
                                            &SIPPackage::iprsip})
            EXPECT_EQ(mfSIP->*f, sip.*f);
        for (double PCG2Package::*f : {&PCG2Package::hclose, &PCG2Package::rclose, &PCG2Package::relax})
            EXPECT_DOUBLE_EQ(mfPCG2->*f, pcg.*f);
        for (std::int32_t PCG2Package::*f : {&PCG2Package::mxiter, &PCG2Package::iteri, &PCG2Package::npcond,
                                             &PCG2Package::nbpol, &PCG2Package::iprpcg, &PCG2Package::mutpcg,
                                             &PCG2Package::ipcgcd})
            EXPECT_EQ(mfPCG2->*f, pcg.*f);
        EXPECT_EQ(mfSSOR->mxiter, sor.mxiter);
        EXPECT_DOUBLE_EQ(mfSSOR->accl, sor.accl);
        EXPECT_DOUBLE_EQ(mfSSOR->hclose, sor.hclose);
        EXPECT_EQ(mfSSOR->iprsor, sor.iprsor);
        ASSERT_TRUE(mfExportSIP(b[0].c_str()) && mfExportPCG2(b[1].c_str()) && mfExportSSOP(b[2].c_str()));
        // Equal bytes show that a file which has been read once is reproduced exactly, spacing and
        // number forms included.
        for (int n = 0; n < 3; ++n) EXPECT_EQ(zuvtest::readWholeFile(a[n]), zuvtest::readWholeFile(b[n]));
#ifdef ZUV_PACKAGE_READER
        const std::string out = dir.file("printed.txt");
        // The expected values stand in the order of the file's fields. For SIP the seed is 0.0
        // unless ipcalc is 0, as set above.
        expectNear(fortranRead("SIP", a[0], out),
                   {double(sip.mxiter), double(sip.nparm), sip.accl, sip.hclose, double(sip.ipcalc), sip.wseed,
                    double(sip.iprsip)},
                   a[0]);
        expectNear(fortranRead("PCG", a[1], out),
                   {double(pcg.mxiter), double(pcg.iteri), double(pcg.npcond), pcg.hclose, pcg.rclose, pcg.relax,
                    double(pcg.nbpol), double(pcg.iprpcg), double(pcg.mutpcg), double(pcg.ipcgcd)},
                   a[1]);
        expectNear(fortranRead("SOR", a[2], out), {double(sor.mxiter), sor.accl, sor.hclose, double(sor.iprsor)}, a[2]);
#endif
    }
}
}  // namespace solver_files_test
