// The advection, dispersion, source/sink mixing and reaction files read
// back by a FORTRAN program with the transport model's own edit formats
// (and list-directed reads where the model reads so): every value lands in
// its field.
#ifdef ZUV_BTN_READER
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "work/models/mt3d/files/adv_dsp_files.h"
#include "work/models/mt3d/files/rct_files.h"
#include "work/models/mt3d/files/ssm_file.h"
#include "data/models/mt3d/source_sink_data.h"
#include "package_files_fixture.h"

using pkgtest::PackageFileTest;

namespace {

// The lines the program printed, keyed by their first word.
std::multimap<std::string, std::string> readBack(const std::string& kind, const std::string& file, int nper) {
    // The rows come back first and the columns second, but the command below passes layers, rows,
    // columns. The fixture's two-layer grid therefore gives "2 2 3".
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const std::string out = file + ".txt";
    const std::string command = std::string("\"") + ZUV_BTN_READER + "\" " + kind + " " + std::to_string(nk) + " " +
                                std::to_string(ni) + " " + std::to_string(nj) + " " + std::to_string(nper) + " " +
                                std::to_string(mtSpecies->count) + " " + std::to_string(mtCountMobileSpecies()) +
                                " < \"" + file + "\" > \"" + out + "\"";
    // A nonzero exit status fails the test but does not stop it: an ASSERT cannot be used in a
    // function that returns a value, so the output is still parsed.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::multimap<std::string, std::string> lines;
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        // The first space splits key from rest. A line without a space becomes a key with an empty
        // value. Lines sharing a key keep the order in which they were printed, and the
        // source/sink test relies on that when it indexes its points.
        const std::size_t space = line.find(' ');
        lines.emplace(line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1));
    }
    return lines;
}

// Stops at the first word that is not a number, so a line of T and F letters yields an empty
// vector. That is why the flags are compared as text.
std::vector<double> numbers(const std::string& text) {
    std::istringstream words(text);
    std::vector<double> out;
    double v = 0;
    while (words >> v) out.push_back(v);
    return out;
}

// A missing key gives an empty vector, so a comparison with the expected list fails instead of
// dereferencing the end iterator.
std::vector<double> first(const std::multimap<std::string, std::string>& lines, const std::string& key) {
    const auto at = lines.find(key);
    return at == lines.end() ? std::vector<double>{} : numbers(at->second);
}

// The allowance is an absolute part plus a part relative to the model's value, so a zero still has
// some room. For 0.75 it is 5e-7 + 7.5e-7 = 1.25e-6.
bool near(double read, double model) { return std::fabs(read - model) <= 5e-7 + 1e-6 * std::fabs(model); }

}  // namespace

TEST_F(PackageFileTest, AFortranProgramReadsTheAdvectionAndDispersionFiles) {
    model(2);
    ASSERT_TRUE(mtInitializeAdvection());
    AdvectionPackage& a = *mtAdvection;
    // Nearly all the values differ from one another, so a number landing in a neighbouring field
    // shows up in the comparisons below.
    a.percel = 0.75, a.mxpart = 5000, a.trackingOption = 2, a.wd = 0.25, a.dceps = 1e-5, a.initialPlacement = 1;
    a.nplane = 2, a.npl = 3, a.nph = 16, a.npmin = 4, a.npmax = 32, a.srmult = 1.5, a.nlsink = 7, a.npsink = 12;
    a.dchmoc = 0.01;
    const std::string file = path("f.adv");
    // The same file is rewritten for each mixelm, because the records present depend on it: 0 has
    // just adv1, 1 adds adv2 and adv3, 2 has adv2 and adv4, and 3 has all five.
    for (int mixelm = 0; mixelm <= 3; ++mixelm) {
        SCOPED_TRACE(mixelm);
        a.mixelm = mixelm;
        ASSERT_TRUE(mtExportAdvection(file.c_str()));
        const auto lines = readBack("adv", file, 1);
        const std::vector<double> r1 = first(lines, "adv1");
        ASSERT_EQ(r1.size(), 3u);
        EXPECT_EQ(r1[0], mixelm);
        EXPECT_TRUE(near(r1[1], 0.75));
        if (mixelm == 0) continue;
        EXPECT_EQ(r1[2], 5000);
        // A trackingOption of 2 in the model is expected as 3 in the file; wd goes through
        // unchanged.
        EXPECT_EQ(first(lines, "adv2"), (std::vector<double>{3, 0.25}));
        if (mixelm != 2) {
            EXPECT_EQ(first(lines, "adv3"), (std::vector<double>{1e-5, 2, 3, 16, 4, 32, 1.5}));
        }
        if (mixelm >= 2) {
            // The 7 set in nlsink is not expected here: with initialPlacement at 1 the middle
            // field is 0, while npsink keeps its 12.
            EXPECT_EQ(first(lines, "adv4"), (std::vector<double>{1, 0, 12}));
        }
        if (mixelm == 3) {
            EXPECT_EQ(first(lines, "adv5"), std::vector<double>{0.01});
        }
    }

    ASSERT_TRUE(mtInitializeDispersion());
    // Each cell gets a value built from its own indices, so swapped axes cannot pass unnoticed:
    // layer 2, row 1, column 3 holds 213.25.
    for (int k = 1; k <= 2; ++k)
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 3; ++j) cellValues(i, j, k)->longitudinalDispersivity = k * 100 + i * 10 + j + 0.25;
    mtDispersion->layers[1].trpt = 0.2;
    mtDispersion->layers[0].dmcoef = 1e-9;
    const std::string dsp = path("f.dsp");
    ASSERT_TRUE(mtExportDispersion(dsp.c_str()));
    const auto lines = readBack("dsp", dsp, 1);
    int checked = 0;
    for (auto [at, end] = lines.equal_range("al"); at != end; ++at, ++checked) {
        const std::vector<double> v = numbers(at->second);  // layer, row, column, value
        // The reader prints the layer first, whereas cellValues takes row, column, layer, hence
        // the order 1, 2, 0.
        EXPECT_TRUE(near(v[3], cellValues(static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[0]))
                                   ->longitudinalDispersivity))
            << at->second;
    }
    // Two layers of two rows and three columns. Without this count, output with no "al" line would
    // skip the loop and pass.
    EXPECT_EQ(checked, 12);
    // The first line is for layer 1, which keeps 1.0; the 0.2 was put in layers[1], the second
    // layer.
    EXPECT_EQ(first(lines, "trpt"), (std::vector<double>{0, 1, 1.0}));
    EXPECT_EQ(lines.count("dmcoef"), 2u);
    EXPECT_TRUE(near(first(lines, "dmcoef")[2], 1e-9));
}

TEST_F(PackageFileTest, AFortranProgramReadsTheSourceSinkFile) {
    model(1, 2, 1, 2);
    ASSERT_TRUE(mtInitializeSourceSink());
    SourceSinkMixingPackage& p = *mtSourceSink;
    p.fwel = p.frch = 1;
    p.fevt = p.friv = p.fghb = p.fdrn = 0;
    p.mxss = 9;
    mtResetArealSourceSinkArrays(0);
    // The indices are zero-based with the column before the row: this is species 2, row 2, column
    // 3, the cell looked up in the crch lines below.
    mfStressPeriods->crchArrays[1].values[2][1] = 4.5;
    // The second period is expected to carry no crch array, so the total is 2 species x 6 cells =
    // 12 lines rather than 24.
    mfStressPeriods->next->incrch = 1;
    const double c1[] = {1.25, 2.5}, c2[] = {-3.0, 1e-7};
    const double* rows[] = {c1, c2};
    ASSERT_TRUE(mtSetPointSourceSinkCell(mfStressPeriods, 2, 3, 1, 2, &rows[0], kPointWell));
    ASSERT_TRUE(mtSetPointSourceSinkCell(mfStressPeriods->next, 1, 1, 1, 2, &rows[1], kPointConstantHead));
    const std::string file = path("f.ssm");
    ASSERT_TRUE(mtExportSourceSink(file.c_str()));
    const auto lines = readBack("ssm", file, 2);
    // Just fwel and frch are on, and they are the first and third letters.
    EXPECT_EQ(lines.find("flags")->second, "T F T F F F");
    EXPECT_EQ(first(lines, "mxss"), std::vector<double>{9});
    EXPECT_EQ(lines.count("incrch"), 2u);
    EXPECT_EQ(lines.count("crch"), 12u) << "two species' arrays in period 1 only";
    bool found = false;
    for (auto [at, end] = lines.equal_range("crch"); at != end; ++at) {
        const std::vector<double> v = numbers(at->second);  // species, period, row, column, value
        if (v[0] == 2 && v[2] == 2 && v[3] == 3) found = near(v[4], 4.5);
    }
    EXPECT_TRUE(found);
    std::vector<std::vector<double>> points;
    for (auto [at, end] = lines.equal_range("point"); at != end; ++at) points.push_back(numbers(at->second));
    // period, n, k, i, j, CSS, ITYPE, the species values
    ASSERT_EQ(points.size(), 4u);
    // The well at row 2, column 3, layer 1 has type 2, and its first species value, 1.25, appears
    // twice: once as CSS and again in the species list.
    EXPECT_EQ(points[0], (std::vector<double>{1, 1, 1, 2, 3, 1.25, 2, 1.25, 2.5}));
    EXPECT_EQ(points[3][6], 1);
    EXPECT_EQ(points[3][5], -3.0);
    EXPECT_TRUE(near(points[3][8], 1e-7));
}

TEST_F(PackageFileTest, AFortranProgramReadsBothReactionForms) {
    model(2, 2, 1);
    ASSERT_TRUE(mtInitializeChemical());
    ChemicalReactionPackage& c = *mtChemical;
    c.sorption = 1, c.sorptionType = 1, c.reaction = 1;
    c.rhob = {1.6, 1.7}, c.sp1 = {0.25, 0.25}, c.sp2 = {1e-4, 2e-4}, c.rc1 = {2e-3, 3e-3}, c.rc2 = {4e-3, 4e-3};
    const std::string file = path("f.rct");
    ASSERT_TRUE(mtExportChemical(file.c_str()));
    auto lines = readBack("rct", file, 1);
    // With sorption and sorptionType both 1, the first number is expected to be 2; the second is
    // the reaction setting.
    EXPECT_EQ(first(lines, "rct"), (std::vector<double>{2, 1}));
    EXPECT_EQ(lines.count("rc2"), 2u);
    for (auto [at, end] = lines.equal_range("sp2"); at != end; ++at) {
        const std::vector<double> v = numbers(at->second);
        // The printed layer counts from 1 and the vector from 0, so layer 2 is compared with
        // c.sp2[1], 2e-4.
        EXPECT_TRUE(near(v[2], c.sp2[static_cast<std::size_t>(v[1] - 1)])) << at->second;
    }

    mtTrnop.reaction = 1;
    mtRT3DReactionType = 10;
    ASSERT_TRUE(mtrtInitializeChemical());
    mtrtChemical->sorption = 1;
    mtrtChemical->sorption1 = {{0.1, 0.2}, {0.3, 0.4}};
    mtrtChemical->sorption2 = {{0.5, 0.6}, {0.7, 0.8}};
    // The middle parameter varies by cell and the outer two are constants, so the file must
    // separate the two kinds. Its constantValue of 1.5 should not appear among the constants.
    for (int n = 0; n < 3; ++n) {
        ReactionParameter* p = mtNewParameter(mtParameters);
        p->spatiallyVariable = n == 1;
        p->constantValue = 0.5 + n;
    }
    for (int k = 1; k <= 2; ++k)
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 3; ++j) {
                TransportCellData* t = cellValues(i, j, k);
                // The cell owns this array, so the old one is released before a zeroed one with a
                // slot for each of the three parameters takes its place. Slot 1 belongs to the
                // spatially variable parameter.
                std::free(t->reactionParameterValues);
                t->reactionParameterValues = static_cast<double*>(std::calloc(3, sizeof(double)));
                t->reactionParameterValues[1] = k * 100 + i * 10 + j;
            }
    ASSERT_TRUE(mtExportRT3DChemical(file.c_str()));
    lines = readBack("rt3d", file, 1);
    EXPECT_EQ(first(lines, "rt3d"), (std::vector<double>{1, 10, 2, 1, 1}));
    // Two mobile species times two layers.
    EXPECT_EQ(lines.count("sp1"), 4u);
    EXPECT_EQ(lines.count("tolerance"), 3u);
    std::vector<double> constants;
    for (auto [at, end] = lines.equal_range("constant"); at != end; ++at) constants.push_back(numbers(at->second)[1]);
    EXPECT_EQ(constants, (std::vector<double>{0.5, 2.5}));
    int checked = 0;
    for (auto [at, end] = lines.equal_range("variable"); at != end; ++at, ++checked) {
        const std::vector<double> v = numbers(at->second);  // parameter, layer, row, column, value
        // The expected value is rebuilt from the printed indices: layer 2, row 1, column 3 must
        // read 213.
        EXPECT_TRUE(near(v[4], v[1] * 100 + v[2] * 10 + v[3])) << at->second;
    }
    EXPECT_EQ(checked, 12);
}
#endif
