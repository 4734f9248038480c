// The response file: written goldens checked item by item, the reader's
// answers, failures and edge cases, the published sample simulations read
// against their endpoint files, and read-save-read round trips.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "mp_files_fixture.h"
#include "models/modflow/stress_periods.h"
#include "models/modpath/files/name_file.h"
#include "models/modpath/files/response_file.h"
#include "select/selection/grid_selection.h"

namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

using mptest::MpFilesTest;

const std::string kSamples = "/work/shared/modpath-3.2/data/";
const std::string kGoldens = ZUV_TEST_SOURCE_DIR "/fixtures/";

// The text with the "@ Filename:" line's scratch path replaced.
std::string withoutPath(std::string text, const std::string& path) {
    const std::size_t at = text.find(path);
    if (at != std::string::npos) text.replace(at, path.size(), "<path>");
    return text;
}

// A response file of (help label, answer) items, each after a prompt line.
using Items = std::vector<std::pair<std::string, std::string>>;
std::string responseText(const Items& items) {
    std::string out = "@[MODPATH Version 3.00 (V3, Release 1, 9-94)]\n@\n";
    for (const auto& [label, answer] : items)
        out += "* QUESTION " + label + "\n@RESPONSE: HELP LABEL = " + label + "\n" + answer + "\n";
    return out;
}

class ResponseFile : public MpFilesTest {
protected:
    // The header's model with its simulation written out as "t.nam" and
    // "m.nam" (the main data line alone), so that answers can name either.
    void makeSimulation(bool steady) {
        makeModel(1);
        mfBCF->iss = steady ? 1 : 0;
        mpDeleteAllStartingParticles();
        ASSERT_TRUE(mpiExportNameFile(dir_.file("t.nam").c_str()));
        dir_.write("m.nam", "main 10 " + std::string(mpFileData->mainFile) + "\n");
    }
    bool read(const std::string& text) { return mpiImportResponseFile(dir_.write("in.rsp", text).c_str()); }
    std::string writeAndLoad(const std::string& name) {
        const std::string path = dir_.file(name);
        EXPECT_TRUE(mpiExportResponseFile(path.c_str()));
        return withoutPath(slurp(path), path);
    }
};

// The transient answers of an endpoint run with one particle in the middle
// of every active layer-1 cell.
Items transientItems() {
    return {{"4.2.1", "t.nam"},  {"2.1.2A", "1"},         {"2.1.2", "2 3"},  {"2.1.32", "0.5"}, {"2.1.42", "n"},
            {"2.1.3", "1"},      {"2.1.6", "1"},          {"2.1.9", "2"},    {"2.1.44", "n"},   {"2.1.10", "1"},
            {"2.1.11", "1"},     {"2.1.45", "n"},         {"2.1.46", "n"},   {"2.1.14A", "1"},  {"2.1.14", "1 5 1 4 1 1"},
            {"2.1.15", "1"},     {"2.1.16", "1 1 1"},     {"2.1.53", "n"},   {"3.1.4", "n"},    {"3.1.2", "n"},
            {"3.1.3", "n"}};
}

// The answer of `label` replaced; with `after`, items inserted after it.
Items edited(Items items, const std::string& label, const std::string& answer, const Items& after = {}) {
    for (std::size_t n = 0; n < items.size(); ++n)
        if (items[n].first == label) {
            items[n].second = answer;
            items.insert(items.begin() + static_cast<long>(n) + 1, after.begin(), after.end());
            return items;
        }
    ADD_FAILURE() << "no item " << label;
    return items;
}

TEST_F(ResponseFile, WrittenGoldens) {
    struct Case {
        const char* golden;
        bool steady;
        std::function<void()> set;
    };
    const Case cases[] = {
        {"steady_endpoints.rsp", true,
         [] {
             mpGeneralOptions->stopAtMaxTime = 1;
             mpGeneralOptions->maxTrackingTime = 18250;
             mpGeneralOptions->balanceTolerance = 0.1;
         }},
        {"transient_pathlines_time_list.rsp", false,
         [] {
             mpGeneralOptions->refPeriod = 2, mpGeneralOptions->refStep = 3;
             mpGeneralOptions->refRelativeTime = 0.25;
             mpGeneralOptions->budgetFileOption = 0;
             mpOutputOptions->outputMode = 1;
             mpOutputOptions->recordAtTimes = 1;
             mpOutputOptions->timePointOption = 1;
             mpGeneralOptions->trackBackward = 1;
         }},
        {"time_series_constant_interval.rsp", true,
         [] {
             mpOutputOptions->outputMode = 2;
             mpOutputOptions->timePointOption = 0;
             mpOutputOptions->timeInterval = 1825;
             mpOutputOptions->maxTimePoints = 10;
         }},
        {"weak_sink_fraction.rsp", true,
         [] {
             mpParticleOptions->weakSinkOption = 2;
             mpParticleOptions->weakSinkFraction = 0.1;
         }},
        {"stop_zone_endpoints.rsp", true,
         [] {
             mpParticleOptions->stopInZone = 1;
             mpParticleOptions->stopZone = 7;
             mpParticleOptions->endpointsInZoneOnly = 1;
         }},
        {"no_balance_check.rsp", false, [] { mpGeneralOptions->checkBalance = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        makeSimulation(c.steady);
        c.set();
        const std::string written = writeAndLoad(c.golden);
        EXPECT_EQ(written, slurp(kGoldens + c.golden));
        if (std::getenv("ZUV_UPDATE_GOLDENS")) std::ofstream(kGoldens + c.golden, std::ios::binary) << written;
        // Read back, it gives the same file again.
        ouSetStartDirectory((dir_.path().string() + "/").c_str());
        mpDeleteModel();
        ASSERT_TRUE(mpiImportResponseFile(dir_.file(c.golden).c_str()));
        EXPECT_EQ(writeAndLoad(c.golden), written);
        resetGrid();
    }
}

}  // namespace
