// The source/sink mixing package file: which point types each flag writes,
// the species values of a point line, the old single-species form after
// its question, the use-previous codes of the areal arrays, MXSS from the
// flow model, refusals freeing everything, Escape in the progress display,
// and the benchmark inputs.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/models/modflow/cell_data.h"
#include "work/models/mt3d/files/ssm_file.h"
#include "data/models/mt3d/source_sink_data.h"
#include "package_files_fixture.h"
#include "support/full_disk.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit.h"

using pkgtest::PackageFileTest;

namespace ssm_file_test {
namespace {

std::function<bool()> answer(bool ok) {
    return zuvtest::whenShown(17, [ok] { zuvtest::clickItem(17, ok ? 1 : 2); });
}

// One point of each type in cell (1 + type % 2, 1 + type / 2, 1), with
// concentrations period * 10 + species + type / 10 in every period (the
// same in every period when `same`).
void addPoints(int species, bool same = false) {
    int p = 0;
    for (StressPeriod* period = mfStressPeriods; period; period = period->next, ++p)
        for (int type = 0; type < 4; ++type) {
            std::vector<double> c;
            for (int s = 0; s < species; ++s) c.push_back((same ? 0 : p * 10) + s + type / 10.0);
            const double* row = c.data();
            ASSERT_TRUE(mtSetPointSourceSinkCell(period, 1 + type % 2, 1 + type / 2, 1, species, &row, type));
        }
}

struct Point {
    int i, j, k, type;
    std::vector<double> c;
    bool operator==(const Point&) const = default;
};

std::vector<Point> pointsOf(const StressPeriod* period, int species) {
    std::vector<Point> out;
    for (const PointSourceSinkCell* e = period->transportPoints; e; e = e->next)
        out.push_back({e->cell->i, e->cell->j, e->cell->k, e->type,
                       std::vector<double>(e->concentrations, e->concentrations + species)});
    return out;
}

}  // namespace

TEST_F(PackageFileTest, SourceSinkFilesRoundTripOverSpeciesAndPeriods) {
    const struct {
        int mobile, immobile, periods;
        bool same;  // every period's points as the one before
    } cases[] = {{1, 0, 1, false}, {2, 1, 1, false}, {3, 0, 12, false}, {2, 0, 12, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mobile * 100 + c.periods);
        mtDeleteModel();
        mfDeleteAllSP(3);
        mtRenewSpeciesList();
        model(2, c.mobile, c.immobile, c.periods);
        ASSERT_TRUE(mtInitializeSourceSink());
        SourceSinkMixingPackage& p = *mtSourceSink;
        p.fwel = p.frch = p.fevt = p.fghb = 1;
        p.friv = 0;
        p.mxss = 77;
        mtResetArealSourceSinkArrays(0);
        int n = 0;
        for (StressPeriod* period = mfStressPeriods; period; period = period->next, ++n) {
            period->incrch = n % 3 == 2;
            period->incevt = n % 2 == 1;
            for (int s = 0; s < c.mobile; ++s) {
                period->crchArrays[static_cast<std::size_t>(s)].values[0][1] = n + s + 0.5;
                period->cevtArrays[static_cast<std::size_t>(s)].values[2][1] = -s;
            }
        }
        addPoints(c.mobile, c.same);
        const std::string first = path("first.ssm");
        ASSERT_TRUE(mtExportSourceSink(first.c_str()));
        const std::string text = zuvtest::readWholeFile(first);
        // The river point is not written: its flag is off.
        EXPECT_EQ(text.substr(0, 24), " T F T T F T\n        77\n");
        EXPECT_NE(text.find("\n         3\n"), std::string::npos);
        const std::vector<Point> before = pointsOf(mfStressPeriods, c.mobile);
        mtFreeSourceSink();
        EXPECT_EQ(again(first, mtExportSourceSink, mtImportSourceSink), text);
        ASSERT_TRUE(mtSourceSink);
        EXPECT_EQ(mtSourceSink->mxss, 77);
        std::vector<Point> expected = before;
        expected.erase(expected.begin() + 2);
        EXPECT_EQ(pointsOf(mfStressPeriods, c.mobile), expected);
        n = 0;
        for (StressPeriod* period = mfStressPeriods; period; period = period->next, ++n) {
            EXPECT_EQ(period->incrch, n % 3 == 2);
            ASSERT_EQ(period->crchArrays.size(), static_cast<std::size_t>(c.mobile));
            if (n % 3 != 2) {
                const ArrayControl& last = period->crchArrays.back();
                EXPECT_DOUBLE_EQ(last.values[0][1] * last.cnstnt, n + c.mobile - 0.5);
            }
            EXPECT_EQ(period->transportPointsUsePrevious, c.same && n > 0);
        }
    }
}

TEST_F(PackageFileTest, PointLinesReadByTheirType) {
    model(1, 2, 0, 2);
    ASSERT_TRUE(mtInitializeSourceSink());
    // FWEL off, yet ITYPE 2 is a well; a drain is skipped; an unknown ITYPE
    // is a constant head after a warning; period 2 repeats period 1's
    // recharge (arrays of zeros).
    const std::string file = put("types.ssm",
                                 " F F T F F F\r\n        10\r\n"
                                 "         1\r\n         0       2.5\r\n         0       0.0\r\n"
                                 "         3\r\n"
                                 "         1         2         3      1.0         2 1.0 7.0\r\n"
                                 "         1         1         1      1.0         3 1.0 7.0\r\n"
                                 "         1         2         1      9.0         7 9.0 8.0\r\n"
                                 "        -1\r\n         3\r\n"
                                 "         1         2         3      1.0         2 1.5 7.5\r\n"
                                 "         1         1         1      1.0         3 1.0 7.0\r\n"
                                 "         1         2         1      9.0         7 9.0 8.0\r\n");
    const std::vector<std::string> texts = logged([&] { EXPECT_TRUE(mtImportSourceSink(file.c_str())); });
    EXPECT_EQ(texts, (std::vector<std::string>{"Unknown ITYPE of value 7 found on line 9",
                                               "Unknown ITYPE of value 7 found on line 14"}));
    EXPECT_EQ(pointsOf(mfStressPeriods, 2), (std::vector<Point>{{2, 3, 1, kPointWell, {1.0, 7.0}},
                                                                {2, 1, 1, kPointConstantHead, {9.0, 8.0}}}));
    EXPECT_EQ(pointsOf(mfStressPeriods->next, 2)[0].c, (std::vector<double>{1.5, 7.5}));
    EXPECT_EQ(mfStressPeriods->next->transportPointsUsePrevious, 0);
    const StressPeriod* second = mfStressPeriods->next;
    EXPECT_EQ(second->incrch, 1);
    ASSERT_EQ(second->crchArrays.size(), 2u);
    EXPECT_DOUBLE_EQ(second->crchArrays[0].values[0][0], 0.0);
    EXPECT_DOUBLE_EQ(mfStressPeriods->crchArrays[0].values[2][1], 2.5);
    EXPECT_EQ(second->cevtArrays.size(), 2u) << "ET arrays of zeros though FEVT is off";
}

// With one species the transport model reads nothing after ITYPE: CSS is
// its concentration, without a question (the benchmarks' single-species
// files were once refused unless the question was answered).
TEST_F(PackageFileTest, OneSpeciesTakesCssWithoutAQuestion) {
    model(1, 1, 0, 1);
    const std::string file = put("old.ssm", " T F F F F F\n        10\n         2\n"
                                            "         1         1         1      100.         2     /KSS,ISS\n"
                                            "         1         2         2       50.         2\n");
    zuvtest::runInToolkit([&] {
        zuvtest::MessageLog log;
        EXPECT_TRUE(mtImportSourceSink(file.c_str()));
        EXPECT_TRUE(log.empty()) << log.texts().front();
    });
    EXPECT_EQ(pointsOf(mfStressPeriods, 1), (std::vector<Point>{{1, 1, 1, kPointWell, {100.0}}, {2, 2, 1, kPointWell, {50.0}}}));
}

// A constant-concentration source (ITYPE -1) was once read as a constant
// head after a warning and written as ITYPE 1: the transport program then
// kept the source on after the period that sets it to 0.
TEST_F(PackageFileTest, ConstantConcentrationPointsKeepTheirTypeAndPeriods) {
    model(1, 2, 0, 2);
    const std::string file = put("cc.ssm", " F F F F F F\n        10\n"
                                           "         2\n"
                                           "         1         2         3      1.0        -1 1.0 0.5\n"
                                           "         1         1         1      4.0         1 4.0 3.0\n"
                                           "         2\n"
                                           "         1         2         3      0.0        -1 0.0 0.0\n"
                                           "         1         1         1      4.0         1 4.0 3.0\n");
    const std::vector<std::string> texts = logged([&] { EXPECT_TRUE(mtImportSourceSink(file.c_str())); });
    EXPECT_TRUE(texts.empty()) << texts.front();
    const std::vector<Point> first{{2, 3, 1, kPointConstantConcentration, {1.0, 0.5}}, {1, 1, 1, kPointConstantHead, {4.0, 3.0}}};
    EXPECT_EQ(pointsOf(mfStressPeriods, 2), first);
    EXPECT_EQ(pointsOf(mfStressPeriods->next, 2)[0], (Point{2, 3, 1, kPointConstantConcentration, {0.0, 0.0}}));

    // Written back with ITYPE -1 in each period, and read again the same.
    const std::string written = path("cc-out.ssm");
    ASSERT_TRUE(mtExportSourceSink(written.c_str()));
    const std::string text = zuvtest::readWholeFile(written);
    std::vector<std::string> itypes;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        const std::string line = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
        if (line.size() > 50) itypes.push_back(line.substr(40, 10));
    }
    EXPECT_EQ(itypes, (std::vector<std::string>{"        -1", "         1", "        -1", "         1"})) << text;
    mtFreeSourceSink();
    EXPECT_EQ(logged([&] { EXPECT_TRUE(mtImportSourceSink(written.c_str())); }), std::vector<std::string>{});
    EXPECT_EQ(pointsOf(mfStressPeriods, 2), first);
    EXPECT_EQ(pointsOf(mfStressPeriods->next, 2)[0].c, (std::vector<double>{0.0, 0.0}));

    // The transport program counts them among its sources: MXSS does too.
    ASSERT_TRUE(mfInitializeCellData(6));
    modflowPresent = 1;
    gdGet3DGridCell(1, 1, 1)->modelData->modflowValues->ibound = -1;
    ASSERT_TRUE(mtExportSourceSink(written.c_str()));
    EXPECT_EQ(mtSourceSink->mxss, 2);
}

// The published benchmark of a constant-concentration source switched off
// in its second period.
TEST_F(PackageFileTest, TheConstantConcentrationBenchmarkReadsAndWritesItsSources) {
    ZUV_REQUIRE_TEST_DATA("mt3d-data/P08/p8.ssm");
    mtDeleteModel();
    mfDeleteAllSP(3);
    dropGrid();
    const std::string original = pkgtest::dataFolder() + "P08/p8.ssm";
    const std::string written = path("p8.ssm");
    const std::vector<std::string> texts = logged([&] {
        ASSERT_EQ(mtImportBasic((pkgtest::dataFolder() + "P08/p8.btn").c_str()), 1);
        EXPECT_TRUE(mtImportSourceSink(original.c_str()));
        EXPECT_TRUE(mtExportSourceSink(written.c_str()));
    });
    EXPECT_TRUE(texts.empty()) << texts.front();
    // Each point line's KSS, ISS, JSS, CSS and ITYPE as the transport
    // program reads them (3I10, F10, I10).
    auto pointLines = [](const std::string& file) {
        std::vector<std::vector<double>> out;
        std::istringstream in(zuvtest::readWholeFile(file));
        for (std::string line; std::getline(in, line);) {
            std::vector<double> fields;
            for (std::size_t f = 0; f < 5 && line.size() >= 50; ++f) {
                const std::string field = line.substr(f * 10, 10);
                char* end = nullptr;
                const double v = std::strtod(field.c_str(), &end);
                if (end == field.c_str()) break;
                fields.push_back(v);
            }
            if (fields.size() == 5) out.push_back(fields);
        }
        return out;
    };
    const std::vector<std::vector<double>> published = pointLines(original);
    ASSERT_EQ(published.size(), 16u);
    for (const std::vector<double>& p : published) ASSERT_EQ(p[4], -1.0);
    EXPECT_EQ(pointLines(written), published) << zuvtest::readWholeFile(written);
}

TEST_F(PackageFileTest, MxssComesFromTheFlowModelWhenThereIsOne) {
    model(1, 1, 0, 1);
    ASSERT_TRUE(mtInitializeSourceSink());
    mtSourceSink->mxss = 40;
    const std::string file = path("mxss.ssm");
    ASSERT_TRUE(mtExportSourceSink(file.c_str()));
    EXPECT_EQ(zuvtest::readWholeFile(file).substr(13, 11), "        40\n");
    ASSERT_TRUE(mfInitializeCellData(6));
    modflowPresent = 1;
    gdGet3DGridCell(1, 1, 1)->modelData->modflowValues->ibound = -1;
    gdGet3DGridCell(2, 3, 1)->modelData->modflowValues->ibound = -2;
    ASSERT_TRUE(mtExportSourceSink(file.c_str()));
    EXPECT_EQ(zuvtest::readWholeFile(file).substr(13, 11), "         2\n");
    EXPECT_EQ(mtSourceSink->mxss, 2);
}

TEST_F(PackageFileTest, RefusedSourceSinkLinesFreeEverything) {
    model(2, 1, 0, 1);
    const std::string head = " F F F F F F\n        10\n         1\n";
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {head + "         3         1         1        1.         1 1.0\n", "Error reading bad.ssm at line 4. Failed reading kss."},
        {head + "         1         3         1        1.         1 1.0\n", "Error reading bad.ssm at line 4. Failed reading iss."},
        {head + "         1         1         0        1.         1 1.0\n", "Error reading bad.ssm at line 4. Failed reading jss."},
        {head + "         1         1         1       abc         1 1.0\n", "Error reading bad.ssm at line 4. Failed reading css."},
        {" F F F F F F\n        10\n        -1\n",
         "Error reading bad.ssm at line 3. Failed reading nss: the first stress period has no previous one to reuse."},
        {" F F F\n", "Error reading bad.ssm at line 1. Failed reading fevt."},
        {" F F T F F F\n        10\n", "Error reading bad.ssm. Premature end of file. Cannot read line containing incrch."},
        {head, "Error reading bad.ssm. Premature end of file. Cannot read line containing kss, iss, jss, css, itype."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ASSERT_TRUE(mtInitializeSourceSink());
        addPoints(1);
        const std::string file = put("bad.ssm", c.text);
        EXPECT_EQ(logged([&] { EXPECT_FALSE(mtImportSourceSink(file.c_str())); }), std::vector<std::string>{c.message});
        EXPECT_FALSE(mtSourceSink);
        EXPECT_FALSE(mfStressPeriods->transportPoints);
        EXPECT_TRUE(mfStressPeriods->crchArrays.empty());
    }
}

TEST_F(PackageFileTest, EscapeEndsABigSourceSinkRead) {
    model(1, 1, 0, 1);
    std::string text = " F F F F F F\n        10\n      1000\n";
    for (int n = 0; n < 1000; ++n) text += "         1         1         1      1.0         1 " + std::to_string(n) + ".0\n";
    ASSERT_GT(text.size(), 40000u);
    const std::string file = put("big.ssm", text);
    bool read[2] = {false, true};
    std::size_t messages = 99;
    zuvtest::runInToolkit([&] {
        tkShowWindow(tkFindWindow(kStatusWindow, 1, 1));
        tkDrainMessages();
        if (!tkIsWindowShown(kStatusWindow)) return;
        zuvtest::MessageLog log;
        read[0] = mtImportSourceSink(file.c_str());
        platform::wmInputSyncKey(VK_ESCAPE, true);
        read[1] = mtImportSourceSink(file.c_str());
        platform::wmInputSyncKey(VK_ESCAPE, false);
        messages = log.texts().size();
    });
    if (messages == 99) GTEST_SKIP() << "no status strip";
    EXPECT_TRUE(read[0]);
    EXPECT_FALSE(read[1]);
    EXPECT_EQ(messages, 0u);
    EXPECT_FALSE(mtSourceSink);
    EXPECT_FALSE(mfStressPeriods->transportPoints);
}

TEST_F(PackageFileTest, TheBenchmarkSourceSinkInputs) {
    ZUV_REQUIRE_TEST_DATA("mt3d-data/P10/p10.btn");
    const struct {
        const char* basic;
        const char* file;
        bool question;
        std::size_t points;
    } cases[] = {
        {"P01/case1a/p1.btn", "P01/case1a/p1.ssm", false, 0}, {"P01/case1b/p1.btn", "P01/case1b/p1.ssm", false, 0},
        {"P01/case1c/p1.btn", "P01/case1c/p1.ssm", false, 0}, {"P01/case1d/p1.btn", "P01/case1d/p1.ssm", false, 0},
        {"P10/p10.btn", "P10/p10.ssm", false, 0},            {"P07/p7.btn", "P07/p7.ssm", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        mtDeleteModel();
        mfDeleteAllSP(3);
        dropGrid();
        zuvtest::runInToolkit([&] {
            {
                zuvtest::MessageLog log;
                ASSERT_EQ(mtImportBasic((pkgtest::dataFolder() + c.basic).c_str()), 1);
                if (!c.question) {
                    EXPECT_TRUE(mtImportSourceSink((pkgtest::dataFolder() + c.file).c_str()));
                    EXPECT_TRUE(log.empty()) << log.texts().front();
                }
                return;
            }
            zuvtest::IdleScript script({answer(true)});
            EXPECT_TRUE(mtImportSourceSink((pkgtest::dataFolder() + c.file).c_str()));
            EXPECT_TRUE(script.finished());
        });
        ASSERT_TRUE(mfStressPeriods);
        const std::vector<Point> points = pointsOf(mfStressPeriods, 1);
        ASSERT_EQ(points.size(), c.points);
        if (c.points) {
            EXPECT_EQ(points[0], (Point{8, 3, 7, kPointWell, {100.0}}));
        }
    }
}

TEST_F(PackageFileTest, AFullDiskKeepsTheOldFile) {
    model(1, 1, 0, 2);
    ASSERT_TRUE(mtInitializeSourceSink());
    addPoints(1);
    const std::string file = put("kept.ssm", "old\n");
    const std::vector<std::string> texts = logged([&] {
        zuvtest::FullDisk disk(40);
        EXPECT_FALSE(mtExportSourceSink(file.c_str()));
    });
    EXPECT_EQ(texts, std::vector<std::string>{"Error writing file: " + file + ": No space left on device."});
    EXPECT_EQ(zuvtest::readWholeFile(file), "old\n");
}
}  // namespace ssm_file_test
