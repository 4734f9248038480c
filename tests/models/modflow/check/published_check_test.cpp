// Published example simulations checked: each boundary finding names the
// cell, period and value that the simulation's own listing prints in its
// tables (parsed here), and no such finding is missing.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "../files/package_files_fixture.h"
#include "support/test_data.h"
#include "work/models/modflow/check/modflow_check.h"
#include "work/models/modflow/files/basic_file.h"
#include "work/models/modflow/files/bcf_file.h"
#include "work/models/modflow/files/point_bc_files.h"

namespace published_check_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

std::string dataDir() { return zuvtest::testData("modflow-data/mf88/"); }

// One row of a listing's boundary table: layer, row, column and the values
// after them.
struct Row {
    int layer, row, column;
    std::vector<double> values;
};

// The tables of one package in period order: a period that reuses the
// previous one's list has none (nullopt as an empty flag).
struct PeriodTable {
    bool reused = false;
    std::vector<Row> rows;
};

// The tables that follow each "<n> <title>" line of the listing, and the
// periods that say "REUSING <reuse>".
std::vector<PeriodTable> tables(const std::string& listing, const std::string& title, const std::string& reuse) {
    std::ifstream in(listing);
    std::vector<PeriodTable> out;
    std::string line;
    const std::regex count("^0?\\s*(\\d+) " + title + "\\s*$");
    while (std::getline(in, line)) {
        std::smatch m;
        if (line.find("REUSING " + reuse) != std::string::npos) {
            out.push_back({true, {}});
            continue;
        }
        if (!std::regex_match(line, m, count)) continue;
        const int n = std::stoi(m[1]);
        PeriodTable t;
        if (n > 0) {
            std::getline(in, line);  // the heading
            std::getline(in, line);  // the dashes
        }
        for (int r = 0; r < n && std::getline(in, line); ++r) {
            std::istringstream fields(line);
            Row row{};
            fields >> row.layer >> row.row >> row.column;
            double v = 0.0;
            while (fields >> v) row.values.push_back(v);
            t.rows.push_back(row);
        }
        out.push_back(t);
    }
    return out;
}

using Finding = std::tuple<int, int, int>;  // code, first id, second id

std::multiset<Finding> findingsOf(const std::vector<CheckerError>& records, std::initializer_list<int> codes) {
    std::multiset<Finding> out;
    for (const CheckerError& r : records)
        for (int c : codes)
            if (r.code == c) out.insert({r.code, r.firstId, r.secondId});
    return out;
}

bool isZero(double v) { return v >= 0.0 && v <= 1e-15; }

class PublishedCheck : public PackageFiles {
protected:
    void SetUp() override {
        PackageFiles::SetUp();
        setCodes(-2, 1, -3);
    }
    bool readModel(const std::string& stem) {
        const std::string d = dataDir();
        if (mfImportBasic((d + stem + ".bas").c_str(), &mfBasic, 5) != 1) return false;
        return mfInitializeBCF() == 1 && mfImportBCF((d + stem + ".bcf").c_str(), mfBCF, 1) == 1;
    }
    static int cellId(const Row& r) {
        const GridCell* c = gdGet3DGridCell(r.row, r.column, r.layer);
        return c ? c->id : -1;
    }
    // The periods a boundary check examines: those not reused, in a steady
    // model too (it solves every period's stresses in turn).
    static bool examined(const std::vector<PeriodTable>& t, std::size_t p) { return !t[p].reused; }
};

TEST_F(PublishedCheck, RiversAndWellsOfTheTwoLayerValley) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/bcf2ss.riv");
    ASSERT_TRUE(readModel("bcf2ss"));
    ASSERT_EQ(mfInitializeRiver(), 1);
    ASSERT_EQ(mfInitializeWell(), 1);
    ASSERT_TRUE(mfImportRiver((dataDir() + "bcf2ss.riv").c_str(), mfRiver, false));
    ASSERT_TRUE(mfImportWell((dataDir() + "bcf2ss.wel").c_str(), mfWell, false));
    std::vector<CheckerError> records;
    ModflowCheckScope scope;
    mfCheckModflowModel(records, scope);

    const std::string listing = dataDir() + "bcf2ss.lst";
    const std::vector<PeriodTable> rivers = tables(listing, "RIVER REACHES", "RIVER REACHES");
    const std::vector<PeriodTable> wells = tables(listing, "WELLS", "WELLS");
    ASSERT_EQ(rivers.size(), 2u);
    ASSERT_EQ(wells.size(), 2u);

    // Rivers: stage, conductance, bed (the listing's columns).
    std::multiset<Finding> expected;
    for (std::size_t p = 0; p < rivers.size(); ++p) {
        const int period = static_cast<int>(p) + 1;
        const std::vector<Row>& rows = rivers[p].rows;
        bool stages = !rows.empty(), conds = !rows.empty(), beds = !rows.empty();
        for (const Row& r : rows) {
            stages = stages && isZero(r.values[0]);
            conds = conds && isZero(r.values[1]);
            beds = beds && isZero(r.values[2]);
        }
        if (!rivers[p].reused && stages) expected.insert({43, -1, period});
        if (!examined(rivers, p)) continue;
        if (conds) expected.insert({45, -1, period});
        if (beds) expected.insert({46, -1, period});
        for (const Row& r : rows) {
            if (r.values[1] > 1e8) expected.insert({58, cellId(r), period});
            if (r.values[2] > r.values[0]) expected.insert({42, cellId(r), period});
            if (r.values[1] < 0.0) expected.insert({44, cellId(r), period});
        }
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(findingsOf(records, {42, 43, 44, 45, 46, 58}), expected);

    // Wells: every period holds every well of the simulation, a well a
    // period's table leaves out at rate 0 (the first period lists none).
    std::vector<std::tuple<int, int, int>> positions;  // layer, row, column
    for (const PeriodTable& t : wells)
        for (const Row& r : t.rows)
            if (std::find(positions.begin(), positions.end(), std::make_tuple(r.layer, r.row, r.column)) ==
                positions.end())
                positions.emplace_back(r.layer, r.row, r.column);
    ASSERT_EQ(positions.size(), 2u);
    auto rate = [&](std::size_t p, const std::tuple<int, int, int>& at) {
        for (const Row& r : wells[p].rows)
            if (std::make_tuple(r.layer, r.row, r.column) == at) return r.values[0];
        return 0.0;
    };
    std::multiset<Finding> wellFindings;
    for (std::size_t p = 0; p < wells.size(); ++p)
        if (examined(wells, p))
            for (const auto& at : positions)
                if (rate(p, at) > 0.0)
                    wellFindings.insert({53, cellId({std::get<0>(at), std::get<1>(at), std::get<2>(at), {}}),
                                         static_cast<int>(p) + 1});
    for (const auto& at : positions) {
        bool flowing = false;
        for (std::size_t p = 0; p < wells.size(); ++p) flowing = flowing || (examined(wells, p) && !isZero(rate(p, at)));
        if (!flowing) wellFindings.insert({54, cellId({std::get<0>(at), std::get<1>(at), std::get<2>(at), {}}), -1});
    }
    EXPECT_EQ(findingsOf(records, {53, 54, 59}), wellFindings);
}

TEST_F(PublishedCheck, GeneralHeadsOfTheReservoirTest) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/restest.ghb");
    ASSERT_TRUE(readModel("restest"));
    ASSERT_EQ(mfInitializeGeneralHead(), 1);
    ASSERT_TRUE(mfImportGeneralHead((dataDir() + "restest.ghb").c_str(), mfGeneralHead, false));
    std::vector<CheckerError> records;
    mfCheckModflowModel(records, ModflowCheckScope());

    const std::vector<PeriodTable> heads =
        tables(dataDir() + "restest.lst", "HEAD-DEPENDENT BOUNDARY NODES", "HEAD-DEPENDENT BOUNDS");
    ASSERT_EQ(heads.size(), 3u);
    // Head (the listing's elevation) and conductance.
    std::multiset<Finding> expected;
    for (std::size_t p = 0; p < heads.size(); ++p) {
        if (!examined(heads, p)) continue;
        const int period = static_cast<int>(p) + 1;
        const std::vector<Row>& rows = heads[p].rows;
        bool allHeads = !rows.empty(), allConds = !rows.empty();
        for (const Row& r : rows) {
            allHeads = allHeads && isZero(r.values[0]);
            allConds = allConds && isZero(r.values[1]);
            if (r.values[1] > 1e8) expected.insert({58, cellId(r), period});
            if (r.values[1] < 0.0) expected.insert({50, cellId(r), period});
        }
        if (allConds) expected.insert({51, -1, period});
        if (allHeads) expected.insert({52, -1, period});
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(findingsOf(records, {50, 51, 52, 58}), expected);
    // A confined single layer: no head is compared with a cell bottom.
    EXPECT_TRUE(findingsOf(records, {34}).empty());
}

}  // namespace
}  // namespace published_check_test
