// The output control file: the INCODE forms, the steady-state fan-out, the
// drawdown columns without starting heads, and a file that ends early.
#include <algorithm>
#include <string>

#include "work/models/modflow/files/output_control_file.h"
#include "package_files_fixture.h"

namespace output_control_file_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// Each value is right-aligned in a field of ten columns, so a row of values that fit is 40
// characters and a newline. The drawdown test counts on that length of 41.
std::string row(int a, int b, int c, int d) {
    char f[64];
    std::snprintf(f, sizeof f, "%10d%10d%10d%10d\n", a, b, c, d);
    return f;
}

// Flattens a step to its four own flags and then hdpr, ddpr, hdsv, ddsv for each layer in turn, so
// three layers give 4 + 3 * 4 = 16 numbers and two steps can be compared as plain vectors.
std::vector<int> flags(const TimeStepOutput& s) {
    std::vector<int> out = {s.incode, s.ihddfl, s.ibudfl, s.icbcfl};
    for (std::size_t l = 0; l < s.hdpr.size(); ++l)
        out.insert(out.end(), {s.hdpr[l], s.ddpr[l], s.hdsv[l], s.ddsv[l]});
    return out;
}

}  // namespace

using OutputControlFile = PackageFiles;

TEST_F(OutputControlFile, IncodeKeepsItsSignAndDecidesTheLayerLines) {
    makeModel(3, 2, 2, 1, 3);
    ASSERT_EQ(mfInitializeOutput(), 1);
    // One header, then three steps for three layers: INCODE 5 is followed by three layer lines,
    // INCODE -3 by none and INCODE 0 by one. That accounts for the eight rows, 1 + 4 + 1 + 2.
    const std::string text = row(4, 5, 31, 36) + row(5, 1, 0, 1) + row(1, 0, 1, 0) + row(0, 1, 0, 1) +
                             row(1, 1, 1, 1) + row(-3, 0, 1, 0) + row(0, 1, 1, 0) + row(0, 1, 0, 1);
    ASSERT_EQ(mfImportOutput(dir.write("a.oc", text).c_str(), mfOutput), 1);
    EXPECT_EQ(mfOutput->ihedfm, 4);
    EXPECT_EQ(mfOutput->iddnun, 36);
    EXPECT_EQ(mfOutput->ocFile, "a.oc");
    const auto& steps = mfStressPeriods->steps;
    // Of INCODE just the sign is kept: the 5 in the file is stored as 1, and the -3 of the next
    // step as -1.
    EXPECT_EQ(flags(steps[0]), (std::vector<int>{1, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1}));
    EXPECT_EQ(steps[1].incode, -1);
    // A step without layer lines still has an entry for every layer. The size alone is checked
    // here, not the values.
    EXPECT_EQ(flags(steps[1]).size(), 16u);
    // INCODE 0: one line for every layer.
    EXPECT_EQ(flags(steps[2]), (std::vector<int>{0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}));
}

// str: a steady model of three steps; each step keeps its own flags, as
// in a transient model (once only step 1 was written and read into all).
TEST_F(OutputControlFile, ASteadyModelKeepsEveryStepsFlags) {
    makeModel(2, 2, 2, 3, 2);
    ASSERT_EQ(mfInitializeOutput(), 1);
    ASSERT_EQ(mfInitializeBCF(), 1);
    mfBCF->iss = 1;
    // Without starting heads the drawdown columns are written as zero, and the ddpr flags set
    // below would not come back.
    mfBasic->istrt = 1;
    // The count runs on across the periods, and its remainders by 2 and 3 give each of the six
    // steps a different set of flags. A step read into the wrong place therefore shows.
    int n = 0;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next)
        for (TimeStepOutput& s : p->steps) {
            s.incode = 1;
            s.ihddfl = 1, s.ibudfl = static_cast<BYTE>(n % 2), s.icbcfl = static_cast<BYTE>(n % 3 == 0);
            s.hdpr = {static_cast<BYTE>(n % 2), 1};
            s.ddpr = {0, static_cast<BYTE>(n % 2)};
            s.hdsv = {1, static_cast<BYTE>(n % 3 == 1)};
            s.ddsv = {0, 0};
            ++n;
        }
    ASSERT_EQ(n, 6);
    std::vector<std::vector<int>> written;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next)
        for (const TimeStepOutput& s : p->steps) written.push_back(flags(s));
    const std::string path = dir.file("s.oc");
    ASSERT_EQ(mfExportOutput(path.c_str(), mfOutput), 1);
    // The header, then a step line and two layer lines for each of six steps.
    const std::string text = zuvtest::readWholeFile(path);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 6 * 3) << text;
    // The flags are overwritten between writing and reading, so they can match only if the import
    // restored them. One common set of defaults cannot equal six sets that all differ.
    for (StressPeriod* p = mfStressPeriods; p; p = p->next)
        for (TimeStepOutput& s : p->steps) mfiSetStepDefaults(&s, false, 2);
    ASSERT_EQ(mfImportOutput(path.c_str(), mfOutput), 1);
    std::vector<std::vector<int>> read;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next)
        for (const TimeStepOutput& s : p->steps) read.push_back(flags(s));
    EXPECT_EQ(read, written);
}

TEST_F(OutputControlFile, DrawdownColumnsAreZeroWithoutStartingHeads) {
    makeModel(1, 2, 2, 1, 1);
    ASSERT_EQ(mfInitializeOutput(), 1);
    // The flags are set once for both cases. The second case expects the drawdown ones in the
    // file, so the first export must have left the records as they were and zeroed only what it
    // wrote.
    TimeStepOutput& s = mfStressPeriods->steps[0];
    s.incode = 0;
    s.hdpr = {1};
    s.ddpr = {1};
    s.hdsv = {1};
    s.ddsv = {1};
    const struct {
        int istrt;
        std::string layerLine;
    } cases[] = {{0, row(1, 0, 1, 0)}, {1, row(1, 1, 1, 1)}};
    for (const auto& c : cases) {
        mfBasic->istrt = static_cast<BYTE>(c.istrt);
        const std::string path = dir.file("d.oc");
        ASSERT_EQ(mfExportOutput(path.c_str(), mfOutput), 1);
        // The last 41 characters are the single layer line that INCODE 0 calls for. A shorter file
        // would make the start position wrap round and substr throw.
        const std::string text = zuvtest::readWholeFile(path);
        EXPECT_EQ(text.substr(text.size() - 41), c.layerLine) << c.istrt;
    }
}

TEST_F(OutputControlFile, BrokenFilesNameTheirLineAndKeepWhatWasRead) {
    makeModel(2, 2, 2, 2, 2);
    ASSERT_EQ(mfInitializeOutput(), 1);
    // The model has two periods of two steps, and every valid step line below ends in icbcfl 1,
    // which serves as the mark of a step that was read. In "layer lines missing" the step counts
    // as read, because its own line was stored before its second layer line was found to be
    // absent.
    const std::string head = row(0, 0, 30, 35);
    const struct {
        const char* what;
        std::string text;
        std::string message;
        int stepsRead;
    } cases[] = {
        {"empty", "", "Cannot read line containing ihedfm, iddnfm, ihedun, iddnun.", 0},
        {"bad header", "         0      zero", "Failed reading iddnfm.", 0},
        {"ends mid-period", head + row(-1, 0, 0, 1) + row(-1, 1, 1, 1) + row(-1, 0, 0, 1),
         "Cannot read line containing incode, ihddfl, ibudfl, icbcfl.", 3},
        {"bad step field", head + row(-1, 0, 0, 1) + "        -1         x", "Failed reading ihddfl.", 1},
        {"layer lines missing", head + row(1, 0, 0, 1) + row(1, 1, 1, 1), "Cannot read line containing hdpr, ddpr, "
                                                                          "hdsv, ddsv.", 1},
        {"bad layer field", head + row(0, 0, 0, 1) + "         1         1         z",
         "Failed reading hdsv.", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the mark keeps a 1 left by an earlier case from being counted as read in this
        // one.
        for (StressPeriod* p = mfStressPeriods; p; p = p->next)
            for (TimeStepOutput& s : p->steps) s.icbcfl = 0;
        MessageLog::entries().clear();
        EXPECT_EQ(mfImportOutput(dir.write("bad.oc", c.text).c_str(), mfOutput), 0);
        EXPECT_TRUE(log.contains(mkStop, c.message)) << (log.entries().empty() ? "" : log.entries().back().second);
        int n = 0;
        // Steps are counted across the periods: with three read, steps 1 to 3 must hold 1 and the
        // fourth 0. The number printed on failure is already incremented, so it counts from one.
        for (StressPeriod* p = mfStressPeriods; p; p = p->next)
            for (const TimeStepOutput& s : p->steps) EXPECT_EQ(s.icbcfl, n++ < c.stepsRead ? 1 : 0) << n;
    }
}
}  // namespace output_control_file_test
