// The recharge and ET package files: the flag lines and arrays the writers
// write, what the readers make of the flags (reuse, options without a
// layer array, a steady model), the budget units, their messages, and
// random packages written, read and written again in both forms.
#include <functional>
#include <random>
#include <string>

#include "work/models/modflow/files/recharge_et_files.h"
#include "data/models/modflow/modflow_options.h"
#include "package_reader_support.h"
#include "support/scratch.h"
#include "../bc/bc_fixture.h"

namespace recharge_et_files_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// Text of the newest log entry, or an empty string when nothing was logged, so a check can print
// it without testing for an empty log.
std::string lastMessage() { return MessageLog::entries().empty() ? "" : MessageLog::entries().back().second; }

// Row i and column j count from 1. The outer index of values is the column and the inner one the
// row, each shifted by its own lo(), so the two must not be swapped on a grid that is not square.
void setValue(ArrayControl& ac, int i, int j, double v) {
    DoubleVector& row = ac.values[ac.values.lo() + j - 1];
    row[row.lo() + i - 1] = v;
}

double valueAt(const ArrayControl& ac, int i, int j) {
    double v = -12345.0;
    EXPECT_TRUE(mfGetArrayValue(ac, i, j, &v));
    return v;
}

// Every value of the arrays of every period, with the flags.
std::vector<double> arealSnapshot(bool recharge) {
    std::vector<double> out;
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
        std::vector<const ArrayControl*> arrays;
        if (recharge) {
            // The -1.0 opens each period's block, and the flags are stored as numbers so that two
            // snapshots compare with one vector equality.
            out.insert(out.end(), {-1.0, double(p->inrech), double(p->inirch)});
            arrays = {&p->rech, &p->irch};
        } else {
            out.insert(out.end(), {-1.0, double(p->insurf), double(p->inevtr), double(p->inexdp), double(p->inievt)});
            arrays = {&p->surf, &p->evtr, &p->exdp, &p->ievt};
        }
        // The column runs fastest. Reused periods are walked too, so a reuse that did not bring
        // the earlier values along shows up here.
        for (const ArrayControl* a : arrays)
            for (int i = 1; i <= ni; ++i)
                for (int j = 1; j <= nj; ++j) out.push_back(valueAt(*a, i, j));
    }
    return out;
}

#ifdef ZUV_PACKAGE_READER
// What the flow model reads of a written file, from the records.
std::vector<double> expectedFortran(bool recharge) {
    // The list follows the order of the file: option and signed unit, then for each period its
    // flags and after them the arrays that were written.
    std::vector<double> out;
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const int option = recharge ? mfRecharge->nrchop : mfET->nevtop;
    const bool save = recharge ? mfRecharge->saveCbc : mfET->saveCbc;
    const int unit = recharge ? mfRecharge->cbcUnit : mfET->cbcUnit;
    // The sign carries the save flag: unit 41 is expected as -41 with saveCbc 0 and as 41 with it
    // set.
    out.insert(out.end(), {double(option), double(save ? unit : -unit)});
    int n = 0;
    for (StressPeriod* p = mfStressPeriods; p && n < mfGetNumSP(); p = p->next, ++n) {
        // The layer array must stay last in these lists, because the loop below knows it by its
        // position.
        std::vector<std::pair<BYTE, const ArrayControl*>> arrays;
        if (recharge)
            arrays = {{p->inrech, &p->rech}, {p->inirch, &p->irch}};
        else
            arrays = {{p->insurf, &p->surf}, {p->inevtr, &p->evtr}, {p->inexdp, &p->exdp}, {p->inievt, &p->ievt}};
        // A set flag means reuse and counts as -1, a clear one as 1. The layer array's flag is
        // included under every option, as the writer puts it on the line even when no array
        // follows.
        for (const auto& a : arrays) out.push_back(a.first ? -1 : 1);
        for (std::size_t m = 0; m < arrays.size(); ++m) {
            const bool layer = m + 1 == arrays.size();
            // A reused array has no values in the file, and the layer array has them only under
            // option 2. With option 1 and both recharge flags clear the period gives 1, 1 and then
            // the rech values alone.
            if (arrays[m].first || (layer && option != 2)) continue;
            for (int i = 1; i <= ni; ++i)
                for (int j = 1; j <= nj; ++j) out.push_back(valueAt(*arrays[m].second, i, j));
        }
    }
    return out;
}
#endif

// A model of one layer with the two packages and their units.
class ArealModel {
public:
    ArealModel(int nrow, int ncol, int periods) : model_(1, nrow, ncol, periods) {
        // The unit slots filled next live in mfBasic, so it has to be set up before them.
        EXPECT_EQ(mfInitializeBasic(&mfBasic), 1);
        // The recharge writer refuses a unit of 0. Unit 18 comes back in the control lines of
        // arrays that are written value by value.
        mfBasic->iunit[mfIunitSlots.rch1] = 18;
        mfBasic->iunit[mfIunitSlots.evt1] = 15;
        // The single & calls both initialisers whatever the first returns, where && could skip the
        // one for ET.
        EXPECT_EQ(mfInitializeRecharge() & mfInitializeET(), 1);
    }
    // The body runs before model_ is destroyed, so the packages are freed while the model they
    // belong to still stands.
    ~ArealModel() {
        mfFreeRecharge();
        mfFreeET();
    }

private:
    BcModel model_;
};

// The helpers work on the global mfRecharge and mfET, so a test must have an ArealModel alive when
// it calls them.
class ArealFiles : public ::testing::Test {
protected:
    bool readRecharge(const std::string& text, bool face = false) {
        // Clearing the log first makes lastMessage() speak of this read alone.
        MessageLog::entries().clear();
        const std::string path = dir.write("in.rch", text);
        return mfImportRecharge(path.c_str(), mfRecharge, face);
    }
    bool readET(const std::string& text, bool face = false) {
        MessageLog::entries().clear();
        const std::string path = dir.write("in.evt", text);
        return mfImportET(path.c_str(), mfET, face);
    }
    std::string writeRecharge(bool face = false) {
        const std::string path = dir.file("out.rch");
        // A failed write is recorded and the test goes on, because ASSERT_TRUE cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(mfExportRecharge(path.c_str(), face)) << lastMessage();
        return zuvtest::readWholeFile(path);
    }
    std::string writeET(bool face = false) {
        const std::string path = dir.file("out.evt");
        EXPECT_TRUE(mfExportET(path.c_str(), face)) << lastMessage();
        return zuvtest::readWholeFile(path);
    }
    MessageLog log;
    zuvtest::ScratchDir dir;
};

}  // namespace

TEST_F(ArealFiles, WritersWriteFlagsAndArrays) {
    ArealModel model(2, 3, 3);
    StressPeriod* p1 = mfGetStressPeriod(1);
    StressPeriod* p3 = mfGetStressPeriod(3);
    mfRecharge->nrchop = 2;
    mfRecharge->saveCbc = 0;
    mfRecharge->cbcUnit = 41;
    mfRecharge->itop = 1;
    setValue(p1->rech, 1, 1, 0.001);
    setValue(p1->irch, 2, 3, 2.0);
    // A flag of 0 gives the period its own array and 1 makes it reuse the one before. Period 2 is
    // left as the model made it and comes out as -1 -1.
    p3->inrech = 0;
    p3->inirch = 1;
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j) setValue(p3->rech, i, j, 0.25);
    // Period 1's arrays vary, so each gets a control line with unit and format and then one line
    // per row. In period 3 rech is 0.25 everywhere and shrinks to a single line of 0 and the
    // value.
    EXPECT_EQ(writeRecharge(), "         2       -41\n"
                               "         1         1\n"
                               "        18       1.0            (3G15.6)         0\n"
                               "       0.001000       0.000000       0.000000\n"
                               "       0.000000       0.000000       0.000000\n"
                               "        18         1               (3I3)         0\n"
                               "  1  1  1\n"
                               "  1  1  2\n"
                               "        -1        -1\n"
                               "         1        -1\n"
                               "         0      0.25\n");
    // Option 1 and the particle form: both flags still written, no layer
    // array, ITOP on line 1.
    mfRecharge->nrchop = 1;
    mfRecharge->saveCbc = 1;
    mfRecharge->cbcUnit = 33;
    const std::string face = writeRecharge(true);
    EXPECT_EQ(face.substr(0, 52), "         1        33         1\n         1         1\n");
    EXPECT_EQ(face.find("(3I3)"), std::string::npos);
    // ET: four flags on one line, the layer array only under option 2.
    mfET->nevtop = 2;
    mfET->saveCbc = 1;
    mfET->cbcUnit = 42;
    const std::string et = writeET();
    EXPECT_EQ(et.substr(0, 62), "         2        42\n         1         1         1         1\n");
    EXPECT_EQ(et.substr(62, 20), "         0       0.0");
    EXPECT_NE(et.find("\n        -1        -1        -1        -1\n"), std::string::npos);
    // With the slot at 0 the writer has no unit for its control lines: it returns false and logs
    // the path with the reason.
    mfBasic->iunit[mfIunitSlots.rch1] = 0;
    EXPECT_FALSE(mfExportRecharge(dir.file("x.rch").c_str(), false));
    EXPECT_EQ(lastMessage(), "Error writing file: " + dir.file("x.rch") +
                                 ". The basic package names no unit for the recharge package.");
}

TEST_F(ArealFiles, ReaderCases) {
    // The check runs after the read, whether that succeeded or not, and looks at the global
    // records and the log.
    struct Case {
        const char* what;
        bool et;
        std::string text;
        bool ok;
        std::function<void()> check;
    };
    // A control line of 0 and a value stands for a whole array, here 0.004 in every cell.
    const std::string rate = "         0     0.004\n";
    const Case cases[] = {
        {"irchcb 0", false, "         1         0 NRCHOP,IRCHBD\n         1\n" + rate + "        -1\n        -1\n", true,
         [&] {
             EXPECT_EQ(mfRecharge->saveCbc, 0);
             // The file's 0 is kept and written back.
             EXPECT_EQ(mfRecharge->cbcUnit, 0);
             EXPECT_EQ(mfRecharge->rchFile, "in.rch");
             EXPECT_EQ(writeRecharge().substr(0, 21), "         1         0\n");
             // Reused twice: all three periods hold the first's values.
             for (int p = 1; p <= 3; ++p) EXPECT_DOUBLE_EQ(valueAt(mfGetStressPeriod(p)->rech, 2, 3), 0.004);
             EXPECT_EQ(mfGetStressPeriod(3)->inrech, 1);
         }},
        {"irchcb -50, option 3, a first period reusing", false,
         "         3       -50\n        -1\n         0\n         0       1.0\n         0\n" + rate, true,
         [&] {
             // The -50 is split into a cleared save flag and unit 50, and the writer joins them
             // again.
             EXPECT_EQ(mfRecharge->saveCbc, 0);
             EXPECT_EQ(mfRecharge->cbcUnit, 50);
             EXPECT_EQ(mfRecharge->nrchop, 3);
             // The blank inirch is accepted because option 3 reads no layer array. It is written
             // as 1, so the flag line is not a copy of the file's.
             EXPECT_EQ(writeRecharge().substr(0, 42), "         3       -50\n        -1         1\n");
             EXPECT_EQ(mfGetStressPeriod(1)->inrech, 1);
             // With no period before it, a reuse leaves the array at 0.
             EXPECT_DOUBLE_EQ(valueAt(mfGetStressPeriod(1)->rech, 1, 1), 0.0);
             // A flag of 0 counts as read, not as reuse, so period 2 takes the 1.0 that follows
             // it.
             EXPECT_DOUBLE_EQ(valueAt(mfGetStressPeriod(2)->rech, 1, 1), 1.0);
             EXPECT_DOUBLE_EQ(valueAt(mfGetStressPeriod(3)->rech, 1, 1), 0.004);
         }},
        {"irchcb 33, option 2 with layer arrays", false,
         "         2        33\n         1         1\n" + rate + "         0         3\n        -1         1\n" +
             "         0         2\n         1        -1\n" + rate,
         true,
         [&] {
             EXPECT_EQ(mfRecharge->saveCbc, 1);
             EXPECT_EQ(mfRecharge->cbcUnit, 33);
             EXPECT_EQ(writeRecharge().substr(0, 21), "         2        33\n");
             // The two arrays follow their own flags: layers are 3, then 2, then reused, while
             // recharge is read, reused and read again.
             EXPECT_DOUBLE_EQ(valueAt(mfGetStressPeriod(1)->irch, 1, 1), 3.0);
             EXPECT_DOUBLE_EQ(valueAt(mfGetStressPeriod(2)->irch, 1, 1), 2.0);
             EXPECT_DOUBLE_EQ(valueAt(mfGetStressPeriod(2)->rech, 1, 1), 0.004);
             EXPECT_DOUBLE_EQ(valueAt(mfGetStressPeriod(3)->irch, 1, 1), 2.0);
         }},
        {"ievtcb 0", true,
         "         1         0\n         1         1         1\n" + rate + rate + rate +
             "        -1        -1        -1\n        -1         1        -1\n" + rate,
         true,
         [&] {
             EXPECT_EQ(mfET->saveCbc, 0);
             EXPECT_EQ(mfET->cbcUnit, 0);
             EXPECT_EQ(writeET().substr(0, 21), "         1         0\n");
             EXPECT_EQ(mfGetStressPeriod(3)->inevtr, 0);
             // Period 3 reads evtr alone. Its exdp comes from period 1 by way of period 2, which
             // is itself a reuse.
             EXPECT_DOUBLE_EQ(valueAt(mfGetStressPeriod(3)->exdp, 1, 1), 0.004);
         }},
        {"a missing line 1", false, "", false,
         [] {
             // No line was read, so the message lists the wanted fields and gives no line number.
             EXPECT_EQ(lastMessage(), "Error reading in.rch. Premature end of file. Cannot read line containing nrchop, irchcb.");
         }},
        {"a missing ET line 1", true, "", false,
         [] {
             EXPECT_EQ(lastMessage(), "Error reading in.evt. Premature end of file. Cannot read line containing nevtop, ievtcb.");
         }},
        {"a bad ievtcb", true, "         1       abc\n", false,
         [] { EXPECT_EQ(lastMessage(), "Error reading in.evt at line 1. Failed reading ievtcb."); }},
        {"a missing period line", true, "         1         1\n", false,
         [] {
             EXPECT_EQ(lastMessage(), "Error reading in.evt. Premature end of file. Cannot read line containing insurf, "
                                      "inevtr, inexdp, inievt.");
         }},
        {"a blank inirch under option 2", false, "         2         1\n         1\n", false,
         [] { EXPECT_EQ(lastMessage(), "Error reading in.rch at line 2. Failed reading inirch."); }},
        {"a bad inexdp", true, "         1         1\n         1         1         x\n", false,
         [] { EXPECT_EQ(lastMessage(), "Error reading in.evt at line 2. Failed reading inexdp."); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new model for each case keeps the flags and arrays of the case before from carrying
        // over.
        ArealModel model(2, 3, 3);
        EXPECT_EQ(c.et ? readET(c.text) : readRecharge(c.text), c.ok) << lastMessage();
        c.check();
    }
}

TEST_F(ArealFiles, ParticleFormReadsItop) {
    ArealModel model(2, 2, 1);
    ASSERT_TRUE(readRecharge("         1        40         0\n         1\n         0       1.0\n", true)) << lastMessage();
    EXPECT_EQ(mfRecharge->itop, 0);
    EXPECT_FALSE(readRecharge("         1        40\n         1\n         0       1.0\n", true));
    EXPECT_EQ(lastMessage(), "Error reading in.rch at line 1. Failed reading itop.");
    EXPECT_FALSE(readET("", true));
    EXPECT_EQ(lastMessage(), "Error reading in.evt. Premature end of file. Cannot read line containing nevtop, ievtcb, itop.");
}

// A steady model reads and writes the recharge of every period.
TEST_F(ArealFiles, SteadyModelReadsEveryPeriod) {
    ArealModel model(2, 2, 3);
    ASSERT_EQ(mfInitializeBCF(), 1);
    mfBCF->iss = 1;
    const std::string text = "         1        40\n"
                             "         1         1\n         0       2.0\n"
                             "         1        -1\n         0       7.0\n"
                             "        -1        -1\n";
    ASSERT_TRUE(readRecharge(text)) << lastMessage();
    EXPECT_DOUBLE_EQ(valueAt(mfGetStressPeriod(1)->rech, 1, 1), 2.0);
    EXPECT_DOUBLE_EQ(valueAt(mfGetStressPeriod(2)->rech, 1, 1), 7.0);
    EXPECT_DOUBLE_EQ(valueAt(mfGetStressPeriod(3)->rech, 1, 1), 7.0);
    // The text comes back byte for byte because it is already in the writer's form: constant
    // arrays on one line, no layer array under option 1, and -1 for a reuse.
    EXPECT_EQ(writeRecharge(), text);
}

TEST_F(ArealFiles, RandomPackagesComeBackInBothForms) {
    std::mt19937 rng(1832);
    auto anyInt = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const bool face = round % 2 == 1;
        ArealModel model(anyInt(1, 12), anyInt(1, 14), anyInt(1, 4));
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        mfRecharge->nrchop = anyInt(1, 3);
        mfRecharge->saveCbc = static_cast<BYTE>(anyInt(0, 1));
        // The unit starts at 1, since a 0 would read back as not saved whatever saveCbc was.
        mfRecharge->cbcUnit = anyInt(1, 99);
        mfRecharge->itop = anyInt(0, 1);
        mfET->nevtop = anyInt(1, 3);
        mfET->saveCbc = static_cast<BYTE>(anyInt(0, 1));
        mfET->cbcUnit = anyInt(1, 99);
        mfET->itop = anyInt(0, 1);
        bool first = true;
        for (StressPeriod* p : BcModel::periods()) {
            // The first period has nothing to reuse, so its flags are all 0. Later periods draw
            // each flag separately.
            for (BYTE* flag : {&p->inrech, &p->inirch, &p->insurf, &p->inevtr, &p->inexdp, &p->inievt})
                *flag = first ? 0 : static_cast<BYTE>(anyInt(0, 1));
            first = false;
            for (ArrayControl* a : {&p->rech, &p->surf, &p->evtr, &p->exdp}) {
                // About one array in four is constant, so the one-line form is met as well as the
                // form with rows.
                const bool constant = anyInt(0, 3) == 0;
                const double c = anyInt(-9999, 9999) / 100.0;
                for (int i = 1; i <= ni; ++i)
                    for (int j = 1; j <= nj; ++j) setValue(*a, i, j, constant ? c : anyInt(-99999, 99999) / 1000.0);
            }
            for (ArrayControl* a : {&p->irch, &p->ievt})
                for (int i = 1; i <= ni; ++i)
                    for (int j = 1; j <= nj; ++j) setValue(*a, i, j, anyInt(1, 3));
        }
        const std::string rch = writeRecharge(face), evt = writeET(face);
        ASSERT_TRUE(readRecharge(rch, face)) << lastMessage();
        ASSERT_TRUE(readET(evt, face)) << lastMessage();
        // The snapshot is taken after a read and not before the write, since the file leaves out
        // the random values set for a reused array, and those of the layer arrays under options 1
        // and 3.
        const std::vector<double> once[2] = {arealSnapshot(true), arealSnapshot(false)};
        EXPECT_EQ(writeRecharge(face), rch);
        EXPECT_EQ(writeET(face), evt);
        // This read goes over records that are already filled and must leave the same values. The
        // comparison can be exact, as both reads parse the same text.
        ASSERT_TRUE(readRecharge(rch, face)) << lastMessage();
        ASSERT_TRUE(readET(evt, face)) << lastMessage();
        EXPECT_EQ(arealSnapshot(true), once[0]);
        EXPECT_EQ(arealSnapshot(false), once[1]);
#ifdef ZUV_PACKAGE_READER
        if (!face) {
            // The grid size is passed along because the package file does not state it; the order
            // is rows, columns, periods.
            const std::string sizes = std::to_string(ni) + " " + std::to_string(nj) + " " + std::to_string(mfGetNumSP());
            const std::string r = dir.write("fortran.rch", rch), e = dir.write("fortran.evt", evt);
            expectNear(fortranRead("RCH " + sizes, r, dir.file("printed.txt")), expectedFortran(true), r);
            expectNear(fortranRead("EVT " + sizes, e, dir.file("printed.txt")), expectedFortran(false), e);
        }
#endif
    }
}
}  // namespace recharge_et_files_test
