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
#include "data/models/modflow/stress_periods.h"
#include "work/models/modpath/files/name_file.h"
#include "work/models/modpath/files/response_file.h"
#include "ui/select/selection/grid_selection.h"
#include "work/models/modpath/files/loc_tim_files.h"
#include "support/test_data.h"
#include "work/models/modpath/check/modpath_check.h"

namespace response_file_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

using mptest::MpFilesTest;

const std::string kSamples = zuvtest::testData("modpath-3.2/data/");
// Expected files are kept beside the test sources, and the trailing slash lets a golden's name be
// appended directly.
const std::string kGoldens = std::string(ZUV_TEST_SOURCE_DIR) + "/fixtures/";

// The text with the "@ Filename:" line's scratch path replaced.
std::string withoutPath(std::string text, const std::string& path) {
    // Only the first occurrence is replaced, and a text without the path comes back unchanged. The
    // replacement makes a written file comparable with a golden, which cannot know the scratch
    // folder of the run.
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

// The helpers are used in a fixed order: makeSimulation writes the name files, the test sets the
// start directory to the scratch folder so that "t.nam" or "m.nam" can be found, and read or
// writeAndLoad then runs the import or export. The Samples fixture below builds on this one.
class ResponseFile : public MpFilesTest {
protected:
    // The header's model with its simulation written out as "t.nam" and
    // "m.nam" (the main data line alone), so that answers can name either.
    void makeSimulation(bool steady) {
        // The steady flag and the removal of the particles come before the export, so that t.nam
        // and the files beside it describe the model in that state. The short m.nam needs the main
        // file's name, so it is written last.
        makeModel(1);
        mfBCF->iss = steady ? 1 : 0;
        mpDeleteAllStartingParticles();
        ASSERT_TRUE(mpiExportNameFile(dir_.file("t.nam").c_str()));
        dir_.write("m.nam", "main 10 " + std::string(mpFileData->mainFile) + "\n");
    }
    bool read(const std::string& text) { return mpiImportResponseFile(dir_.write("in.rsp", text).c_str()); }
    // An EXPECT is used because an ASSERT cannot stand in a function that returns a value. If the
    // export fails, the comparison in the caller fails as well.
    std::string writeAndLoad(const std::string& name) {
        const std::string path = dir_.file(name);
        EXPECT_TRUE(mpiExportResponseFile(path.c_str()));
        return withoutPath(slurp(path), path);
    }
};

// The transient answers of an endpoint run with one particle in the middle
// of every active layer-1 cell.
Items transientItems() {
    // The order is part of the data: the reader takes answers by position, not by label. A test
    // that changes one answer must therefore also add or remove the items which that answer makes
    // the reader ask for or skip.
    return {{"4.2.1", "t.nam"},  {"2.1.2A", "1"},         {"2.1.2", "2 3"},  {"2.1.32", "0.5"}, {"2.1.42", "n"},
            {"2.1.3", "1"},      {"2.1.6", "1"},          {"2.1.9", "2"},    {"2.1.44", "n"},   {"2.1.10", "1"},
            {"2.1.11", "1"},     {"2.1.45", "n"},         {"2.1.46", "n"},   {"2.1.14A", "1"},  {"2.1.14", "1 5 1 4 1 1"},
            {"2.1.15", "1"},     {"2.1.16", "1 1 1"},     {"2.1.53", "n"},   {"3.1.4", "n"},    {"3.1.2", "n"},
            {"3.1.3", "n"}};
}

// The answer of `label` replaced; with `after`, items inserted after it.
Items edited(Items items, const std::string& label, const std::string& answer, const Items& after = {}) {
    // The list is taken by value, so the caller's items stay as they were. Only the first item
    // with the label is changed. The added items go directly behind it, which also works at the
    // end of the list. A label that is not found fails the test, so a mistyped one cannot pass
    // unnoticed as the unchanged base.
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
    // The function in set runs after makeSimulation, so it overrides the defaults of a fresh
    // model. It must not run earlier, since the option structures it writes through belong to that
    // model.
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
        // With the variable set, the golden is rewritten after the comparison, so a run that
        // updates a golden still reports the difference, and the next run passes. Binary mode
        // keeps the line ends as they were written.
        if (std::getenv("ZUV_UPDATE_GOLDENS")) std::ofstream(kGoldens + c.golden, std::ios::binary) << written;
        // Read back, it gives the same file again.
        ouSetStartDirectory((dir_.path().string() + "/").c_str());
        // The model is deleted before the file is read back, so that settings made by set() cannot
        // survive in memory and hide an answer that was written wrongly or not read. The second
        // export then has to give the same text from the file alone.
        mpDeleteModel();
        ASSERT_TRUE(mpiImportResponseFile(dir_.file(c.golden).c_str()));
        EXPECT_EQ(writeAndLoad(c.golden), written);
        resetGrid();
    }
}


// ---- Answers, edge cases and failures ----------------------------------------------------

std::vector<double> releaseTimesOfAll() {
    // Gives the release times that all the particles share. When particles differ, or when there
    // are none, the result is the list {-1.0}, which matches none of the expected lists, so both
    // situations fail the comparison instead of passing by accident.
    std::set<std::vector<double>> seen;
    for (const StartingParticle* p = mpStartingParticles; p; p = p->next) seen.insert(p->releaseTimes);
    return seen.size() == 1 ? *seen.begin() : std::vector<double>{-1.0};
}

TEST_F(ResponseFile, AnswersOfTheReader) {
    const Items base = transientItems();
    // Answer 2 to 2.1.14A asks for several releases, and each subregion then has a 2.1.53A line
    // after its particle counts.
    const Items releases = edited(base, "2.1.14A", "2");
    // The four numbers are start, final time, interval and factor. "0 10 5 1" releases at 0, 5 and
    // 10. "0 10 3 1" gives 0, 3 and 6 but not 9, since the last release stays a whole interval
    // short of a final time that the steps do not hit. "1 3 1 10" gives 1, 2 and 3 times 10. An
    // interval of 0 releases once, and a final time before the start releases at 0.
    const auto multiple = [&](const std::string& answer) {
        return edited(releases, "2.1.16", "1 1 1", {{"2.1.53A", answer}});
    };
    struct Case {
        const char* what;
        Items items;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"the base: one particle in each active cell of layer 1", base,
         [] {
             // Layer 1 has 5 columns by 4 rows, 20 cells in all. One of them is not active and
             // gets no particle, hence 19.
             EXPECT_EQ(mpGetStartingParticleCount(), 19);
             EXPECT_EQ(releaseTimesOfAll(), std::vector<double>{0.0});
             // The period form gives the reference time too.
             EXPECT_EQ(mpGeneralOptions->refPeriod, 2);
             EXPECT_EQ(mpGeneralOptions->refStep, 3);
             EXPECT_DOUBLE_EQ(mpGeneralOptions->refTime, mfGetTimeInTimestep(2, 3, 0.5));
         }},
        {"a time gives the period form",
         [&] {
             // Option 2 gives the reference time as a value and a factor, 5 times 2.5 = 12.5, on
             // one line of its own. After the insertion the items 2.1.2 and 2.1.32 of the period
             // form stand at places 3 and 4. They are erased because the reader would otherwise
             // take them as answers to the questions that follow.
             Items items = edited(base, "2.1.2A", "2", {{"2.1.31", "5 2.5"}});
             items.erase(items.begin() + 3, items.begin() + 5);
             return items;
         }(),
         [] {
             EXPECT_EQ(mpGeneralOptions->refTime, 12.5);
             // The expected period, step and fraction come from the flow model's own time lookup,
             // so the test holds for whatever period lengths the model has.
             int p = 0, st = 0;
             double f = 0.0;
             mfGetTimestepFromTime(12.5, &p, &st, &f);
             EXPECT_EQ(mpGeneralOptions->refPeriod, p);
             EXPECT_EQ(mpGeneralOptions->refStep, st);
             EXPECT_EQ(mpGeneralOptions->refRelativeTime, f);
         }},
        {"Yes is yes", edited(base, "3.1.4", "Yes", {{"3.1.1", "0.5"}}),
         [] {
             EXPECT_EQ(mpGeneralOptions->checkBalance, 1);
             EXPECT_EQ(mpGeneralOptions->balanceTolerance, 0.5);
         }},
        {"N is no", edited(base, "3.1.4", "N"), [] { EXPECT_EQ(mpGeneralOptions->checkBalance, 0); }},
        {"no is no", edited(base, "3.1.4", "no"), [] { EXPECT_EQ(mpGeneralOptions->checkBalance, 0); }},
        {"1 is no", edited(base, "3.1.4", "1"), [] { EXPECT_EQ(mpGeneralOptions->checkBalance, 0); }},
        {"time and factor multiply", edited(base, "2.1.42", "y", {{"2.1.33", "100 2.5"}}),
         [] {
             // The limit is the product of both numbers, 100 times 2.5 = 250, and the answer "y"
             // is what makes the reader look for them.
             EXPECT_EQ(mpGeneralOptions->stopAtMaxTime, 1);
             EXPECT_EQ(mpGeneralOptions->maxTrackingTime, 250.0);
         }},
        {"values on separate lines", edited(base, "2.1.2", "2\n3"),
         [] {
             // When a line runs out of values, the reader goes on to the next one, so a pair may
             // be split over two lines.
             EXPECT_EQ(mpGeneralOptions->refPeriod, 2);
             EXPECT_EQ(mpGeneralOptions->refStep, 3);
         }},
        {"zone 1000",
         edited(edited(base, "2.1.45", "y", {{"2.1.12", "1000"}, {"2.1.13", "2"}}), "2.1.53", "n", {{"2.1.54", "n"}}),
         [] {
             // The upper bound is included: 1000 is taken, while 1001 is refused in the test of
             // failures. With a stop zone in use, one more question, 2.1.54, follows the last
             // subregion and has to be answered.
             EXPECT_EQ(mpParticleOptions->stopZone, 1000);
             EXPECT_EQ(mpParticleOptions->endpointsInZoneOnly, 1);
         }},
        {"weak sink fraction 1", edited(base, "2.1.11", "3", {{"2.1.35", "1"}}),
         [] {
             // The answer 3 is stored as 2, and a fraction of exactly 1 is still within range; 1.5
             // is refused further down.
             EXPECT_EQ(mpParticleOptions->weakSinkOption, 2);
             EXPECT_EQ(mpParticleOptions->weakSinkFraction, 1.0);
         }},
        {"releases 0 10 5 reach the final time", multiple("0 10 5 1"),
         [] { EXPECT_EQ(releaseTimesOfAll(), (std::vector<double>{0.0, 5.0, 10.0})); }},
        {"releases short of the final time stop a whole interval before it", multiple("0 10 3 1"),
         [] { EXPECT_EQ(releaseTimesOfAll(), (std::vector<double>{0.0, 3.0, 6.0})); }},
        {"releases scaled by the factor", multiple("1 3 1 10"),
         [] { EXPECT_EQ(releaseTimesOfAll(), (std::vector<double>{10.0, 20.0, 30.0})); }},
        {"interval 0 releases once", multiple("0 10 0 1"),
         [] { EXPECT_EQ(releaseTimesOfAll(), std::vector<double>{0.0}); }},
        {"a final time before the start releases at 0", multiple("5 1 1 1"),
         [] { EXPECT_EQ(releaseTimesOfAll(), std::vector<double>{0.0}); }},
        {"backward tracking asks no release option",
         [&] {
             // The item 2.1.14A must go, because a backward run does not ask for it. Left in, its
             // "1" would be read as the next answer, the subregion's cells, and every later answer
             // would be one place off.
             Items items = edited(base, "2.1.10", "2");
             items.erase(std::find_if(items.begin(), items.end(), [](const auto& i) { return i.first == "2.1.14A"; }));
             return items;
         }(),
         [] { EXPECT_EQ(mpGeneralOptions->trackBackward, 1); }},
        {"maximum J 0 takes every column; minimum K 0 the uppermost active cell",
         edited(base, "2.1.14", "2 0 1 1 0 3"),
         [] {
             std::set<std::tuple<int, int, int>> cells;
             for (const StartingParticle* p = mpStartingParticles; p; p = p->next) cells.insert({p->i, p->j, p->k});
             const std::set<std::tuple<int, int, int>> want{{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}};
             EXPECT_EQ(cells, want);
         }},
        {"constant-head cells when allowed", edited(edited(base, "2.1.46", "y"), "2.1.14", "3 3 2 2 2 2"),
         [] { EXPECT_EQ(mpGetStartingParticleCount(), 1); }},
        {"constant-head cells left out", edited(base, "2.1.14", "3 3 2 2 2 2"),
         [] { EXPECT_EQ(mpGetStartingParticleCount(), 0); }},
        {"faces and their counts",
         [&] {
             // Starting on faces replaces the single count 2.1.16 by a list of faces and a count
             // for each face. Face 1 gets 1 by 2 particles and face 6 gets 2 by 2, so a cell has 2
             // + 4 = 6, and the 19 cells have 114.
             Items items = edited(base, "2.1.15", "2", {{"2.1.47", "6 1"}, {"2.1.17", "1 2"}, {"2.1.22", "2 2"}});
             items.erase(std::find_if(items.begin(), items.end(), [](const auto& i) { return i.first == "2.1.16"; }));
             return items;
         }(),
         [] { EXPECT_EQ(mpGetStartingParticleCount(), 19 * 6); }},
        {"two subregions",
         edited(edited(base, "2.1.14", "1 1 1 1 2 2"), "2.1.53", "y",
                {{"2.1.14", "5 5 4 4 3 3"}, {"2.1.15", "1"}, {"2.1.16", "2 1 1"}, {"2.1.53", "n"}}),
         [] { EXPECT_EQ(mpGetStartingParticleCount(), 3); }},
        {"zone codes by layer, cell and region",
         edited(edited(base, "2.1.45", "y", {{"2.1.12", "4"}, {"2.1.13", "1"}}), "2.1.53", "n",
                {{"2.1.54", "y"}, {"2.1.23", "1"}, {"2.1.24", "3"}, {"2.1.25", "7"},
                 {"2.1.55", "y"}, {"2.1.23", "2"}, {"2.1.26", "5 4 1"}, {"2.1.27", "8"}, {"2.1.55", "y"},
                 {"2.1.23", "3"}, {"2.1.28", "0 2 1 99 2 2"}, {"2.1.29", "9"}, {"2.1.55", "n"}}),
         [] {
             // Form 1 sets a whole layer, here layer 3 to 7. Form 2 sets one cell given as J I K,
             // so "5 4 1" is row 4, column 5, layer 1. Form 3 sets a region: in "0 2 1 99 2 2" the
             // bounds are cut to the grid, giving columns 1 to 2 and rows 1 to 4 of layer 2.
             // Column 3 of that layer must keep its code.
             EXPECT_EQ(particle(4, 5, 3)->zoneCode, 7);
             EXPECT_EQ(particle(1, 1, 3)->zoneCode, 7);
             EXPECT_EQ(particle(4, 5, 1)->zoneCode, 8);
             EXPECT_EQ(particle(1, 1, 2)->zoneCode, 9);
             EXPECT_EQ(particle(4, 2, 2)->zoneCode, 9);
             EXPECT_NE(particle(4, 3, 2)->zoneCode, 9);
         }},
        {"quoted name file", edited(base, "4.2.1", "  'm.nam'  "),
         [] {
             // The quotes and the blanks around them are not part of the stored name.
             EXPECT_STREQ(mpFileData->nameFile, "m.nam");
             // What the name file left unnamed follows the main data file.
             const std::string base = mpiCutExtension(mpFileData->mainFile);
             EXPECT_EQ(mpFileData->locationsFile, base + ".loc");
             EXPECT_EQ(mpFileData->timeFile, base + ".tim");
             EXPECT_EQ(mpFileData->compositeBudgetFile, base + ".cbd");
             EXPECT_EQ(mpFileData->endpointFile, base + ".ept");
             EXPECT_EQ(mpFileData->pathlineFile, base + ".pth");
             EXPECT_EQ(mpFileData->timeSeriesFile, base + ".ts");
             EXPECT_EQ(mpFileData->summaryFile, base + ".sum");
             EXPECT_EQ(mpFileData->budgetFile, base + ".ccf");
         }},
        {"a composite budget file named in the answers",
         edited(edited(base, "4.2.1", "\"m.nam\""), "2.1.3", "2", {{"2.1.36", "my budget.cbf"}}),
         [] {
             // The composite file is answer 2 to 2.1.3 and is stored as option 0. Its name follows
             // as an item of its own, and the blank in it shows that the whole line is taken,
             // without quotes.
             EXPECT_EQ(mpGeneralOptions->budgetFileOption, 0);
             EXPECT_STREQ(mpFileData->compositeBudgetFile, "my budget.cbf");
         }},
        {"a time data file named in the answers",
         edited(edited(base, "4.2.1", "m.nam"), "2.1.6", "3", {{"2.1.7", "2"}, {"2.1.38", "times.tim"}}),
         [] {
             // Answers count from 1 where these options count from 0: output mode 3 is stored as
             // 2, and time point option 2 as 1.
             EXPECT_EQ(mpOutputOptions->outputMode, 2);
             EXPECT_EQ(mpOutputOptions->timePointOption, 1);
             EXPECT_STREQ(mpFileData->timeFile, "times.tim");
         }},
        {"generated particles kept in a named file", edited(base, "2.1.44", "y", {{"2.1.40", "kept.loc"}}),
         [] { EXPECT_STREQ(mpFileData->locationsFile, "kept.loc"); }},
        {"s1's cell checks passed over",
         edited(base, "3.1.2", "y", {{"5.7.2", "1 1 1"}, {"5.7.3", "y"}, {"5.7.2", "2 2 2"}, {"5.7.3", "n"}}),
         [] { EXPECT_EQ(mpGetStartingParticleCount(), 19); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeSimulation(false);
        // One cell is selected before the import and must be the only one selected afterwards. It
        // is cell (2, 2, 2), outside layer 1, where the base answers place their particles, so a
        // selection left over from the reader could not look the same.
        seClearSelected3DGridCells(0);
        seSelect3DGridCellByIndex(gdGet3DGridCell(2, 2, 2)->id, 0);
        ouSetStartDirectory((dir_.path().string() + "/").c_str());
        zuvtest::MessageLog log;
        ASSERT_TRUE(read(responseText(c.items)));
        EXPECT_TRUE(log.empty()) << log.texts().front();
        // The log is checked before the case's own values, so a complaint by the reader is
        // reported ahead of the differences it may have caused.
        c.check();
        // The user's selection is not the reader's working storage.
        GridCell** cells = nullptr;
        GridNode** nodes = nullptr;
        const int count = seGetSelectedGridCells(&cells, &nodes);
        EXPECT_EQ(count, 1);
        if (count == 1) {
            EXPECT_EQ(cells[0], gdGet3DGridCell(2, 2, 2));
        }
        // The lookup hands over two arrays that the caller has to release. They start as null,
        // which free accepts.
        std::free(cells);
        std::free(nodes);
        // The selection is cleared while the grid whose cell it refers to still stands.
        seClearSelected3DGridCells(0);
        resetGrid();
    }
}

TEST_F(ResponseFile, CrlfLinesAndCommasReadAsTheirLfForm) {
    makeSimulation(false);
    ouSetStartDirectory((dir_.path().string() + "/").c_str());
    std::string text = responseText(edited(transientItems(), "2.1.14", "1,5, 1,4,\t1 1"));
    // A carriage return is put before each line feed. After the insertion the line feed has moved
    // to at + 1, so the search resumes at at + 2; from at + 1 it would find the same one again and
    // never end.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) text.insert(at, "\r");
    zuvtest::MessageLog log;
    ASSERT_TRUE(read(text));
    EXPECT_TRUE(log.empty()) << log.texts().front();
    EXPECT_EQ(mpGetStartingParticleCount(), 19);
    EXPECT_EQ(mpGeneralOptions->refRelativeTime, 0.5);
}

TEST_F(ResponseFile, SteadyModelsAskForTheStopTimeRightAfterTheNameFile) {
    makeSimulation(true);
    ouSetStartDirectory((dir_.path().string() + "/").c_str());
    Items items = transientItems();
    // The five items removed are the period form of the reference time, the stop time question and
    // the budget choice, none of which a steady model is asked for. Their place is taken by the
    // steady stop question with its time and factor, 7 times 2 = 14.
    items.erase(items.begin() + 1, items.begin() + 6);
    items.insert(items.begin() + 1, {{"2.1.41", "y"}, {"2.1.30", "7 2"}});
    ASSERT_TRUE(read(responseText(items)));
    EXPECT_EQ(mpGeneralOptions->maxTrackingTime, 14.0);
    // Transient answers there are read as the steady items until one fails.
    resetGrid();
    makeSimulation(true);
    ouSetStartDirectory((dir_.path().string() + "/").c_str());
    zuvtest::MessageLog log;
    // The answers are matched by position. "1" is not a yes, so there is no stop time. "2 3" is
    // read as output mode 2, which asks 2.1.43, and "0.5" counts as no to that. The "n" meant for
    // 2.1.42 then meets the starting location option, which needs a whole number. It is the fifth
    // item, so its line is 3 * 4 + 5 = 17.
    EXPECT_FALSE(read(responseText(transientItems())));
    EXPECT_EQ(log.texts(), std::vector<std::string>{
                               "Error reading in.rsp at line 17. Failed reading starting location option (2.1.9)"});
}

TEST_F(ResponseFile, FailuresNameTheItemAndLine) {
    const Items base = transientItems();
    // Item n (from 0) has its answer on line 3 n + 5.
    const auto at = [&](const std::string& label) {
        // The position is looked up in the unedited base list, so a case that inserts items adds
        // three lines for each inserted item that stands before the one that fails.
        for (std::size_t n = 0; n < base.size(); ++n)
            if (base[n].first == label) return static_cast<int>(3 * n + 5);
        return -1;
    };
    const auto line = [](int n, const std::string& text) {
        return "Error reading in.rsp at line " + std::to_string(n) + ". " + text;
    };
    // The stop zone adds two items before 2.1.53, and 2.1.54 comes after it. Counted from the base
    // line of 2.1.53, the second item of a change therefore stands 2 + 1 + 2 = 5 items further on,
    // which is the 15 lines added in the expected messages.
    const auto zoneChange = [&](const Items& change) {
        Items items = edited(edited(base, "2.1.45", "y", {{"2.1.12", "2"}, {"2.1.13", "1"}}), "2.1.53", "n", {{"2.1.54", "y"}});
        const auto at = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.first == "2.1.54"; });
        items.insert(at + 1, change.begin(), change.end());
        return items;
    };
    const auto end = [](const std::string& text) { return "Error reading in.rsp. Premature end of file. " + text; };
    // Removes the labelled item and everything behind it, so the text ends exactly where the
    // reader wants that answer. The message then has no line number, only the question that could
    // not be read.
    const auto cut = [&](const std::string& label) {
        Items items = base;
        items.erase(std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.first == label; }),
                    items.end());
        return responseText(items);
    };
    // Most offsets are whole items, but the missing release factor is reported at + 4. The answer
    // line, at + 3, holds only three numbers, so the reader goes on to the line below in search of
    // the fourth and fails on the text there.
    const struct {
        const char* what;
        // Three cases ask for too much instead of giving a malformed number: 1000 by 1000 by 1000
        // particles in a cell, an interval of 1e-12 over a time of 1, and 1,001 releases for each
        // of 1,000 particles in a cell. They are refused at the item itself, the array at its last
        // component and the releases at their final time.
        std::string text;
        std::string message;
    } cases[] = {
        {"2.1.2A out of range", responseText(edited(base, "2.1.2A", "3")),
         line(at("2.1.2A"), "Reference time option for releasing particles is out of range (2.1.2A)")},
        {"2.1.2 a word", responseText(edited(base, "2.1.2", "2 x")),
         line(at("2.1.2"), "Failed reading reference time time step (2.1.2)")},
        {"2.1.3 out of range", responseText(edited(base, "2.1.3", "0")),
         line(at("2.1.3"), "Option for reading head and flow rate data is out of range (2.1.3)")},
        {"2.1.6 out of range", responseText(edited(base, "2.1.6", "4")),
         line(at("2.1.6"), "Output mode is out of range (2.1.6)")},
        {"2.1.9 a real", responseText(edited(base, "2.1.9", "1.5")),
         line(at("2.1.9"), "Failed reading starting location option (2.1.9)")},
        {"2.1.10 out of range", responseText(edited(base, "2.1.10", "3")),
         line(at("2.1.10"), "Particle tracking direction is out of range (2.1.10)")},
        {"weak sink fraction 1.5", responseText(edited(base, "2.1.11", "3", {{"2.1.35", "1.5"}})),
         line(at("2.1.11") + 3, "Weak sink fraction is out of range (2.1.35)")},
        {"zone 0", responseText(edited(base, "2.1.45", "y", {{"2.1.12", "0"}})),
         line(at("2.1.45") + 3, "Zone number is out of range (2.1.12)")},
        {"zone 1001", responseText(edited(base, "2.1.45", "y", {{"2.1.12", "1001"}})),
         line(at("2.1.45") + 3, "Zone number is out of range (2.1.12)")},
        {"face 7", responseText(edited(base, "2.1.15", "2", {{"2.1.47", "1 7"}})),
         line(at("2.1.15") + 3, "Particle face number is out of range (2.1.47)")},
        {"a count below 0", responseText(edited(base, "2.1.16", "1 -1 1")),
         line(at("2.1.16"), "Failed reading 3-D particle array component: NY (2.1.16)")},
        {"a subregion too large", responseText(edited(base, "2.1.16", "1000 1000 1000")),
         line(at("2.1.16"), "Failed reading 3-D particle array component: NZ (2.1.16)")},
        {"a face count below 0", responseText(edited(base, "2.1.15", "2", {{"2.1.47", "4"}, {"2.1.20", "-2 1"}})),
         line(at("2.1.15") + 6, "Failed reading 2-D particle face 4 component: NX (2.1.20)")},
        {"release factor missing", responseText(edited(edited(base, "2.1.14A", "2"), "2.1.16", "1 1 1", {{"2.1.53A", "0 10 5"}})),
         line(at("2.1.16") + 4, "Failed reading particle release conversion factor (2.1.53A)")},
        {"too many release times",
         responseText(edited(edited(base, "2.1.14A", "2"), "2.1.16", "1 1 1", {{"2.1.53A", "0 1 1e-12 1"}})),
         line(at("2.1.16") + 3, "Failed reading particle release final time (2.1.53A)")},
        {"more release times than the subregion's particles can hold",
         responseText(edited(edited(base, "2.1.14A", "2"), "2.1.16", "10 10 10", {{"2.1.53A", "0 1000 1 1"}})),
         line(at("2.1.16") + 3, "Failed reading particle release final time (2.1.53A)")},
        {"zone layer 4", responseText(zoneChange({{"2.1.23", "1"}, {"2.1.24", "4"}})),
         line(at("2.1.53") + 15, "Layer number for zone code modification is out of range (2.1.24)")},
        {"zone cell I 5", responseText(zoneChange({{"2.1.23", "2"}, {"2.1.26", "1 5 1"}})),
         line(at("2.1.53") + 15, "Cell index component (I) out of range (2.1.26)")},
        {"the answers end at 3.1.3", cut("3.1.3"),
         end("Cannot read line containing summary option for particles (3.1.3)")},
        {"the answers end at 2.1.14", cut("2.1.14"),
         end("Cannot read line containing subregion J,I,K coordinates (2.1.14)")},
        {"the answers end at 2.1.43", responseText(Items(base.begin(), base.begin() + 6)) + "* Q\n@RESPONSE: HELP LABEL = 2.1.6\n2\n",
         end("Cannot read line containing option to compute locations at specified points in time (2.1.43)")},
        {"a name file that fails", responseText(edited(base, "4.2.1", "missing.nam")),
         "Error opening file: missing.nam"},
        {"an empty name", responseText(edited(base, "4.2.1", "''")), line(5, "Failed reading name filename (4.2.1)")},
        {"a name longer than its field", responseText(edited(base, "4.2.1", std::string(300, 'n'))),
         line(5, "Failed reading name filename (4.2.1)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeSimulation(false);
        ouSetStartDirectory((dir_.path().string() + "/").c_str());
        zuvtest::MessageLog log;
        EXPECT_FALSE(read(c.text));
        ASSERT_FALSE(log.empty());
        // The first message has to match in full, including the line number, since it is the one
        // that names the cause.
        EXPECT_EQ(log.texts().front(), c.message);
        // Whatever was read is gone with the simulation.
        EXPECT_FALSE(mpModelDefined);
        EXPECT_EQ(mpFileData, nullptr);
        EXPECT_EQ(mpGetStartingParticleCount(), 0);
        resetGrid();
    }
}

// The counterpart of the test above: if the reader stops before it has a name file answer, the
// simulation that was there stays in place. In the third case the label line is present but the
// answer below it is missing, which still counts as nothing read.
TEST_F(ResponseFile, TheDefaultStaysWhenNothingWasRead) {
    const struct {
        const char* what;
        const char* text;  // null: no file
        const char* message;
    } cases[] = {
        {"no file", nullptr, "Error opening file: "},
        {"an empty file", "",
         "Error reading in.rsp. Premature end of file. Cannot read first line of MODPATH response file."},
        {"no name file answer", "@[MODPATH]\n* ENTER THE NAME FILE:\n@RESPONSE: HELP LABEL = 4.2.1\n",
         "Error reading in.rsp. Premature end of file. Cannot read line containing name filename (4.2.1)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeSimulation(false);
        zuvtest::MessageLog log;
        const std::string path = c.text ? dir_.write("in.rsp", c.text) : dir_.file("none.rsp");
        EXPECT_FALSE(mpiImportResponseFile(path.c_str()));
        ASSERT_FALSE(log.empty());
        // A match found by rfind at position 0 means that the text begins with the message. Only
        // the beginning is compared because the "no file" message goes on with a scratch path.
        EXPECT_EQ(log.texts().front().rfind(c.message, 0), 0u) << log.texts().front();
        EXPECT_TRUE(mpModelDefined);
        ASSERT_NE(mpFileData, nullptr);
        EXPECT_EQ(mpGeneralOptions->trackBackward, 0);
        resetGrid();
    }
}

TEST_F(ResponseFile, FileNamesAndPrefixes) {
    EXPECT_EQ(mpiCutExtension("../data/demo-s.mp"), "../data/demo-s");
    EXPECT_EQ(mpiCutExtension("../data/demo-s1.mpn"), "../data/demo-s1");
    // The cut is made at the first dot of the last part of the path, so "a.b.c" becomes "a". Dots
    // in folder names do not count, and a backslash ends a folder just as a slash does: without
    // that, the dot in "x.y" would be taken for the start of an extension.
    EXPECT_EQ(mpiCutExtension("old.run/a.b.c"), "old.run/a");
    EXPECT_EQ(mpiCutExtension("C:\\x.y\\name"), "C:\\x.y\\name");
    EXPECT_EQ(mpiCutExtension("plain"), "plain");
    makeSimulation(false);
    dir_.write("ends.ept", "@ [ MODPATH Version 3.00 (V3, Release 2, 6-2000) ]\n");
    dir_.write("starts.loc", "1 1 1 0.5 0.5 0.5 0 0 0 0\n");
    dir_.write("empty.loc", "");
    ouSetStartDirectory((dir_.path().string() + "/").c_str());
    // A file that opens with the endpoint header is told apart from one that opens with numbers.
    // An empty file passes as a locations file with no particles, whereas one that cannot be
    // opened is refused with a message giving its full path in the start directory.
    EXPECT_FALSE(mpiIsStartingLocationsFile("ends.ept"));
    EXPECT_TRUE(mpiIsStartingLocationsFile("starts.loc"));
    EXPECT_TRUE(mpiIsStartingLocationsFile("empty.loc"));
    zuvtest::MessageLog log;
    EXPECT_FALSE(mpiIsStartingLocationsFile("none.loc"));
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Error opening file: " + dir_.file("none.loc")});
}

// A name file without a main line (or naming only some files) leaves the
// others to be completed: the save writes every file under a name the
// simulation gives, and none under the placeholder.
TEST_F(ResponseFile, SaveNamesTheFilesANameFileLeftUnnamed) {
    const struct {
        const char* what;
        const char* lines;  // the name file's lines after its main line, if any
        bool main;
    } cases[] = {
        {"no main line", "list 16 n.sum\n", false},
        {"no lines at all", "", false},
        {"a main line", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeSimulation(false);
        // The main data file makeSimulation wrote, or the name the name file gives.
        const std::string main = c.main ? mpFileData->mainFile : "n.mdf";
        dir_.write("n.nam", (c.main ? "main 10 " + main + "\n" : std::string()) + c.lines);
        ASSERT_TRUE(read(responseText(edited(transientItems(), "4.2.1", "n.nam"))));
        const std::filesystem::path out = dir_.path() / "out";
        // The output folder starts empty for each case; otherwise a file left by the case before
        // could satisfy the check for the main data file.
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        std::snprintf(mpDirectory, sizeof mpDirectory, "%s/", out.string().c_str());
        ASSERT_TRUE(mpiExportResponseFile((out / "run.rsp").string().c_str()));
        std::set<std::string> written;
        for (const auto& e : std::filesystem::directory_iterator(out)) written.insert(e.path().filename().string());
        for (const std::string& name : written) EXPECT_EQ(name.find("__NO_NAME_DEFINED__"), std::string::npos) << name;
        // The main data file must be in the folder and its line in the name file, so that the
        // simulation can be read again from that folder alone.
        EXPECT_EQ(written.count(main), 1u);
        const std::string names = slurp((out / "n.nam").string());
        EXPECT_EQ(names.find("__NO_NAME_DEFINED__"), std::string::npos) << names;
        EXPECT_NE(names.find("main 10 " + main + "\n"), std::string::npos) << names;
        // What was saved reads back whole from its own folder.
        mpDeleteModel();
        ouSetStartDirectory((out.string() + "/").c_str());
        zuvtest::MessageLog log;
        EXPECT_TRUE(mpiImportResponseFile((out / "run.rsp").string().c_str()));
        EXPECT_TRUE(log.empty()) << log.texts().front();
        // Both folders are set back to the scratch folder, because the next pass calls
        // makeSimulation, which writes its files there again.
        ouSetStartDirectory((dir_.path().string() + "/").c_str());
        std::snprintf(mpDirectory, sizeof mpDirectory, "%s/", dir_.path().string().c_str());
        resetGrid();
    }
}

// ---- The published samples ---------------------------------------------------------------

// DELR and DELC of the samples' main data file.
const std::vector<double> kWidths{400, 400, 400, 400, 400, 400, 400, 400, 300, 200, 150, 100, 60, 40,
                                  60,  100, 150, 200, 300, 400, 400, 400, 400, 400, 400, 400, 400};

// A starting position: cell, global x and y, local z, release time.
struct Start {
    // Row, column and layer count from 1. The z value is a fraction of the cell, unlike x and y,
    // which are distances over the whole grid.
    int i, j, k;
    double x, y, z, t;
};

class Samples : public ResponseFile {
protected:
    void SetUp() override {
        // The base set-up has to come first, since the copying below needs its scratch folder.
        ResponseFile::SetUp();
        ZUV_REQUIRE_TEST_DATA("modpath-3.2/data/path-s1.rsp");
        // The samples name their files "../data/...": they read from a
        // scratch copy of that folder.
        std::filesystem::create_directories(dir_.path() / "data");
        for (const auto& e : std::filesystem::directory_iterator(kSamples))
            std::filesystem::copy_file(e.path(), dir_.path() / "data" / e.path().filename());
        // With the copy in a folder called data, a name such as "../data/demo-s.mp" leads back
        // into the same copy when it is taken from there.
        data_ = (dir_.path() / "data").string() + "/";
        ouSetStartDirectory(data_.c_str());
    }
    bool readSample(const std::string& name) {
        ouSetStartDirectory(data_.c_str());
        // The sixth character of the name tells the kind of run: "path-s1.rsp" needs the steady
        // flow model and "path-t1.rsp" the transient one. A name of another shape would choose the
        // wrong model.
        sampleFlowModel(name[5] == 't');
        return mpiImportResponseFile((data_ + name).c_str());
    }

    // The distance to grid line n is the sum of the first n widths, so lineAt(0) is 0 and
    // lineAt(27) is the full 8060. The count n must not exceed 27. The same widths serve for rows
    // and columns.
    static double lineAt(int n) {
        double at = 0.0;
        for (int c = 0; c < n; ++c) at += kWidths[static_cast<std::size_t>(c)];
        return at;
    }
    // The starting particles as global positions, one per release time.
    static std::vector<Start> starts() {
        std::vector<Start> out;
        const double height = lineAt(27);
        for (const StartingParticle* p = mpStartingParticles; p; p = p->next)
            for (double t : p->releaseTimes) {
                // Columns run along x, so the column's left edge is the sum of the widths before
                // it. Rows count from the top while y grows upwards, so the row's lower edge is
                // the full height less all widths down to and including that row. For row 1 and a
                // local y of 0.5 this gives 8060 - 400 + 200 = 7860.
                const double x = lineAt(p->j - 1) + p->localX * kWidths[static_cast<std::size_t>(p->j - 1)];
                const double y = height - lineAt(p->i) + p->localY * kWidths[static_cast<std::size_t>(p->i - 1)];
                out.push_back({p->i, p->j, p->k, x, y, p->localZ, t});
            }
        return out;
    }
    // The starting columns of an endpoint file in its compact form.
    std::vector<Start> endpointStarts(const std::string& name) const {
        std::ifstream in(data_ + name);
        std::vector<Start> out;
        std::string line;
        // The first line is the header and is dropped. Lines with fewer than 14 fields are skipped
        // below, since the release time is read from the fourteenth.
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::vector<std::string> f;
            for (std::string t; fields >> t;) f.push_back(t);
            if (f.size() < 14) continue;
            // The cell is stored as one number that runs along columns, then rows, then layers,
            // with 27 by 27 = 729 cells in a layer. Number 1094 becomes 1093, which gives layer
            // 1093 / 729 + 1 = 2, row 364 / 27 + 1 = 14 and column 1093 % 27 + 1 = 14.
            const int node = std::stoi(f[9]) - 1;
            out.push_back({node % 729 / 27 + 1, node % 27 + 1, node / 729 + 1, std::stod(f[6]), std::stod(f[7]),
                           std::stod(f[8]), std::stod(f[13])});
        }
        return out;
    }
    // The starts a saved starting locations file gives, as starts() does.
    static std::vector<Start> savedStarts(const std::string& path) {
        std::ifstream in(path);
        std::vector<Start> out;
        const double height = lineAt(27);
        int j = 0, i = 0, k = 0, a = 0, b = 0, c = 0;
        double x = 0, y = 0, z = 0, t = 0;
        // A line begins with column, row and layer, in that order, while Start holds the row
        // first. The three whole numbers before the time are read only to get past them. Reading
        // stops at the end of the file or at the first value that does not parse.
        while (in >> j >> i >> k >> x >> y >> z >> a >> b >> c >> t)
            out.push_back({i, j, k, lineAt(j - 1) + x * kWidths[static_cast<std::size_t>(j - 1)],
                           height - lineAt(i) + y * kWidths[static_cast<std::size_t>(i - 1)], z, t});
        return out;
    }
    // Equal as sets: every start finds its own partner in the same cell.
    static void expectSameStarts(std::vector<Start> ours, const std::vector<Start>& theirs, bool times,
                                 double zTolerance = 2e-4) {
        // Equal sizes are required first. As a partner is erased once it is used, equal sizes and
        // no unmatched start together mean a one-to-one pairing, even where several particles
        // share a position.
        ASSERT_EQ(ours.size(), theirs.size());
        std::map<std::tuple<int, int, int>, std::vector<Start>> byCell;
        for (const Start& s : theirs) byCell[{s.i, s.j, s.k}].push_back(s);
        // The tolerance is relative for values above 1 and absolute below: about 0.08 at a
        // coordinate of 8000, but 0.00001 near 0. The z value is a fraction of a cell and has an
        // absolute tolerance of its own.
        const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-5 * std::max(std::fabs(b), 1.0); };
        int unmatched = 0;
        for (const Start& s : ours) {
            // A cell that has no start in the other list gets an empty vector here, so the search
            // fails in the ordinary way and the start is counted as unmatched.
            std::vector<Start>& in = byCell[{s.i, s.j, s.k}];
            const auto hit = std::find_if(in.begin(), in.end(), [&](const Start& e) {
                return near(s.x, e.x) && near(s.y, e.y) && std::fabs(s.z - e.z) <= zTolerance && (!times || near(s.t, e.t));
            });
            if (hit == in.end()) {
                // Only the first three misses are described, which keeps a broken run of thousands
                // of particles readable. The full number appears in the check at the end.
                if (++unmatched <= 3)
                    ADD_FAILURE() << "no endpoint start for cell " << s.i << " " << s.j << " " << s.k << " at " << s.x
                                  << " " << s.y << " " << s.z << " time " << s.t;
                continue;
            }
            in.erase(hit);
        }
        EXPECT_EQ(unmatched, 0);
    }

    std::string data_;
};

TEST_F(Samples, ReadWithTheirParticlesWhereTheEndpointFilesStartThem) {
    // The count is that of starting particles, not of releases: a particle released at several
    // times counts once here but gives one start for each time in the comparison. The third sample
    // has no endpoint file to compare with, so only its count is checked.
    const struct {
        const char* rsp;
        int particles;
        const char* endpoint;
    } samples[] = {{"path-s1.rsp", 2916, "endpoint.s1"}, {"path-s2.rsp", 200, "endpoint.s2"},
                   {"path-s3.rsp", 20, nullptr},         {"path-s4.rsp", 32, "endpoint.s4"},
                   {"path-t1.rsp", 2, "endpoint.t1"},    {"path-t2.rsp", 204, "endpoint.t2"},
                   {"path-t3.rsp", 2808, "endpoint.t3"}, {"path-t4.rsp", 200, "endpoint.t4"}};
    for (const auto& s : samples) {
        SCOPED_TRACE(s.rsp);
        zuvtest::MessageLog log;
        ASSERT_TRUE(readSample(s.rsp));
        EXPECT_TRUE(log.empty()) << log.texts().front();
        EXPECT_TRUE(mpModelDefined);
        EXPECT_EQ(mpGetStartingParticleCount(), s.particles);
        EXPECT_STREQ(mpResponseFileName, (data_ + s.rsp).c_str());
        if (s.endpoint) expectSameStarts(starts(), endpointStarts(s.endpoint), true);
        resetGrid();
    }
}

// The starting locations a save writes are where the tracker's own
// generator puts them: a particle on a face 0.0001 inside its cell (the
// endpoint files' 0.9999), not on the face, which the tracker would move
// ten times as far in (in s1, 128 of 2,916 travel times changed by more
// than 1 %).
TEST_F(Samples, SavedStartingLocationsAreWhereTheTrackerGeneratesThem) {
    // The first entry spells out std::pair, which fixes the type for the shorter entries behind
    // it. The sample path-s3 is left out, having no endpoint file in the table above.
    for (const auto& [rsp, endpoint] : {std::pair{"path-s1.rsp", "endpoint.s1"}, {"path-s2.rsp", "endpoint.s2"},
                                        {"path-s4.rsp", "endpoint.s4"}, {"path-t1.rsp", "endpoint.t1"},
                                        {"path-t2.rsp", "endpoint.t2"}, {"path-t3.rsp", "endpoint.t3"},
                                        {"path-t4.rsp", "endpoint.t4"}}) {
        SCOPED_TRACE(rsp);
        ASSERT_TRUE(readSample(rsp));
        const std::string saved = dir_.file("saved.loc");
        ASSERT_TRUE(mpiExportStartingLocationsFile(saved.c_str()));
        // The tolerance for z is tightened from 2e-4 to 1e-6. A particle on the face and one
        // 0.0001 inside it differ by less than the default tolerance, so only the tighter value
        // can tell them apart.
        expectSameStarts(savedStarts(saved), endpointStarts(endpoint), true, 1e-6);
        resetGrid();
    }
}

TEST_F(Samples, OptionsOfTheSamples) {
    ASSERT_TRUE(readSample("path-s4.rsp"));
    EXPECT_EQ(mpOutputOptions->outputMode, 2);
    EXPECT_EQ(mpOutputOptions->timePointOption, 0);
    EXPECT_EQ(mpOutputOptions->timeInterval, 1825.0);
    EXPECT_EQ(mpOutputOptions->maxTimePoints, 10);
    EXPECT_EQ(mpGeneralOptions->stopAtMaxTime, 1);
    EXPECT_EQ(mpGeneralOptions->maxTrackingTime, 18250.0);
    std::vector<double> times;
    // This gives 21 releases, from 0 to 182.5 * 20 = 3650, and every starting particle must carry
    // the whole list.
    for (int n = 0; n <= 20; ++n) times.push_back(182.5 * n);
    for (const StartingParticle* p = mpStartingParticles; p; p = p->next) EXPECT_EQ(p->releaseTimes, times);
    EXPECT_STREQ(mpFileData->timeSeriesFile, "timesers.s4");
    // Unnamed files follow the main data file, in its folder.
    EXPECT_STREQ(mpFileData->summaryFile, "../data/demo-s.sum");
    EXPECT_STREQ(mpFileData->locationsFile, "../data/demo-s.loc");
    EXPECT_STREQ(mpFileData->compositeBudgetFile, "../data/demo-s.cbd");
    resetGrid();

    ASSERT_TRUE(readSample("path-t1.rsp"));
    EXPECT_EQ(mpGeneralOptions->refTime, 182865.0);
    EXPECT_EQ(mpGeneralOptions->refPeriod, 2);
    // 365 days into the second period fall in its fourth step (steps of
    // 10950 / 255 days doubling).
    EXPECT_EQ(mpGeneralOptions->refStep, 4);
    // Turning period, step and fraction back into a time has to give the stored time again. The
    // small tolerance allows for rounding in the fraction.
    EXPECT_NEAR(mpGeneralOptions->refTime, mfGetTimeInTimestep(2, 4, mpGeneralOptions->refRelativeTime), 1e-6);
    EXPECT_EQ(mpGeneralOptions->trackBackward, 1);
    EXPECT_EQ(mpGeneralOptions->budgetFileOption, 1);
    EXPECT_EQ(mpOutputOptions->outputMode, 1);
    resetGrid();

    // s1 checks a cell after "3.1.2 y": its cell answers are passed over.
    ASSERT_TRUE(readSample("path-s1.rsp"));
    EXPECT_EQ(mpGeneralOptions->checkBalance, 1);
    EXPECT_EQ(mpGeneralOptions->balanceTolerance, 0.1);
    resetGrid();

    ASSERT_TRUE(readSample("path-s3.rsp"));
    // The starting particles of this sample come from a locations file of its own name, so the
    // name differs from the main data file's, and the endpoint option stays off.
    EXPECT_STREQ(mpFileData->locationsFile, "../data/demo-s3.loc");
    EXPECT_EQ(mpParticleOptions->useEndpointFile, 0);
}

// The checker on the first sample finds what its main data file holds: it
// is a rectangular grid (IGRID 1), so each layer whose thickness (items 7
// and 8) is exactly 0 is an error and all of them zero one error, the
// confining thickness asked only of layers with a confining bed (item 4:
// every other layer has none, and its 0 is no fault); its porosities (the
// "constant" arrays) are all positive and its options pass.
TEST_F(Samples, CheckerFindsTheZeroThicknessesOfTheFirstSample) {
    ASSERT_TRUE(readSample("path-s1.rsp"));
    // The expected findings are worked out from the text of the main data file, not from the
    // model, so that a reading error cannot shape both sides of the comparison.
    std::ifstream in(data_ + "demo-s.mp");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_GT(lines.size(), 4u);
    std::istringstream item1(lines[0]);
    int ncol = 0, nrow = 0, nk = 0, numcbl = 0, igrid = 0;
    item1 >> ncol >> nrow >> nk >> numcbl >> igrid;
    ASSERT_EQ(igrid, 1);
    // The real lists after each "internal" line: DELR, DELC, the aquifer
    // thicknesses, then the confining ones.
    std::vector<std::vector<double>> lists;
    std::vector<double> porosities;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (lines[n].rfind("internal", 0) == 0) {
            lists.emplace_back();
            // A list may run over several lines and ends at the first line holding a lowercase
            // letter, which is the control line of the next array.
            for (std::size_t m = n + 1; m < lines.size() && lines[m].find_first_of("abcdefghijklmnopqrstuvwxyz") ==
                                                                 std::string::npos;
                 ++m) {
                std::istringstream values(lines[m]);
                for (double v; values >> v;) lists.back().push_back(v);
            }
        }
        // The constants after the zone (IBOUND) arrays are the porosities.
        if (lines[n].rfind("constant", 0) == 0 && lines[n].find('.') != std::string::npos)
            porosities.push_back(std::stod(lines[n].substr(8)));
    }
    ASSERT_GE(lists.size(), 4u);
    const std::vector<double>& aquifer = lists[2];
    // This is a copy, because values in it are changed below, while the last check still needs the
    // list as it stands in the file. It is brought to the length of the aquifer list so that both
    // have one entry for each layer.
    std::vector<double> confining = lists[3];
    confining.resize(lists[2].size());
    // Items 3 and 4: the layer types, then the confining bed codes.
    std::istringstream beds(lines[3]);
    std::vector<int> bedCodes;
    for (int b; beds >> b;) bedCodes.push_back(b);
    ASSERT_EQ(static_cast<int>(bedCodes.size()), nk);
    for (int k = 0; k < nk; ++k)
        if (bedCodes[static_cast<std::size_t>(k)] != 1) confining[static_cast<std::size_t>(k)] = 1.0;
    ASSERT_EQ(static_cast<int>(aquifer.size()), nk);
    for (double p : porosities) ASSERT_GT(p, 0.0);

    // The expected records are built in the checker's order, since the lists are compared element
    // by element. The first is {-3, -1} and the findings follow it.
    std::vector<std::pair<int, int>> want{{-3, -1}};
    auto thickness = [&](const std::vector<double>& t, int layerCode, int allCode) {
        const auto zero = static_cast<int>(std::count(t.begin(), t.end(), 0.0));
        // If all layers are zero, one record with the second code and no layer number replaces the
        // single ones. Otherwise each zero layer gives a record with the first code and its number
        // from 1, in ascending order.
        if (zero == nk) {
            want.push_back({allCode, -1});
            return;
        }
        for (int k = 1; k <= nk; ++k)
            if (t[static_cast<std::size_t>(k - 1)] == 0.0) want.push_back({layerCode, k});
    };
    thickness(aquifer, 8, 9);
    // With a single layer the confining thickness is not asked for, so no record is expected
    // whatever the file holds.
    if (nk != 1) thickness(confining, 10, 11);
    want.push_back({-1, -1});
    // A size of 2 means that only the opening and closing records are there. The checker then adds
    // {-2, -1} behind them, so that record appears only when nothing was found.
    if (want.size() == 2) want.push_back({-2, -1});

    std::vector<CheckerError> records;
    const int count = mpRunModpathCheck(records);
    ASSERT_EQ(count, static_cast<int>(records.size()));
    std::vector<std::pair<int, int>> got;
    for (const CheckerError& e : records) got.push_back({e.code, e.firstId});
    EXPECT_EQ(got, want);
    // These two checks guard the premise of the test: the file does hold zero confining
    // thicknesses, one for each layer without a bed. If it did not, leaving those layers out would
    // prove nothing.
    EXPECT_EQ(std::count(bedCodes.begin(), bedCodes.end(), 0), nk - 1) << "layers without a confining bed";
    EXPECT_EQ(std::count(lists[3].begin(), lists[3].end(), 0.0), nk - 1) << "and of confining thickness 0";
}

// What a read-save-read must keep.
struct Record {
    std::vector<double> numbers;
    std::vector<std::string> names;
    std::multiset<std::tuple<int, int, int, double, double, double, double>> particles;
};

Record record() {
    Record r;
    const ModpathGeneralOptions& g = *mpGeneralOptions;
    const ModpathOutputOptions& o = *mpOutputOptions;
    const ModpathParticleOptions& p = *mpParticleOptions;
    // The order of this list gives the number shown as "field n" when a comparison fails, counted
    // from 0: field 0 is the tracking direction and field 4 the reference time.
    r.numbers = {double(g.trackBackward), double(g.refPeriod), double(g.refStep), g.refRelativeTime, g.refTime,
                 double(g.stopAtMaxTime), g.maxTrackingTime, double(g.budgetFileOption), double(g.checkBalance),
                 g.balanceTolerance, double(o.outputMode), double(o.recordAtTimes), double(o.timePointOption),
                 o.timeInterval, double(o.maxTimePoints), double(p.weakSinkOption), p.weakSinkFraction,
                 double(p.stopInZone), double(p.stopZone), double(p.endpointsInZoneOnly), double(p.useEndpointFile)};
    const ModpathFileData& d = *mpFileData;
    // Files are written into the simulation's folder: their own names count.
    for (const char* n : {d.nameFile, d.mainFile, d.locationsFile, d.timeFile, d.compositeBudgetFile, d.endpointFile,
                          d.pathlineFile, d.timeSeriesFile, d.summaryFile}) {
        const std::string s = n;
        // Without a slash the name is taken from position 0, that is, whole. With one, it is cut
        // behind the last slash, so "../data/demo-s.loc" and "demo-s.loc" count as the same.
        r.names.push_back(s.substr(s.find_last_of('/') == std::string::npos ? 0 : s.find_last_of('/') + 1));
    }
    for (const StartingParticle* sp = mpStartingParticles; sp; sp = sp->next)
        for (double t : sp->releaseTimes) r.particles.insert({sp->i, sp->j, sp->k, sp->localX, sp->localY, sp->localZ, t});
    return r;
}

void expectSameRecord(const Record& a, const Record& b) {
    ASSERT_EQ(a.numbers.size(), b.numbers.size());
    // Numbers may differ by a billionth, relative to values above 1, since they pass through text.
    // The particles, in contrast, are compared exactly, including their local coordinates and
    // release times.
    for (std::size_t n = 0; n < a.numbers.size(); ++n)
        EXPECT_NEAR(a.numbers[n], b.numbers[n], 1e-9 * std::max(1.0, std::fabs(a.numbers[n]))) << "field " << n;
    EXPECT_EQ(a.names, b.names);
    EXPECT_TRUE(a.particles == b.particles);
}

TEST_F(Samples, ReadSaveReadKeepsTheSimulation) {
    for (const char* name : {"path-s1.rsp", "path-s2.rsp", "path-s3.rsp", "path-s4.rsp", "path-t1.rsp",
                             "path-t2.rsp", "path-t3.rsp", "path-t4.rsp"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(readSample(name));
        // The record is taken straight after the first reading, before a save has a chance to
        // change the model.
        const Record before = record();
        const std::filesystem::path out = dir_.path() / "out";
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        std::snprintf(mpDirectory, sizeof mpDirectory, "%s/", out.string().c_str());
        const std::string saved = (out / "run.rsp").string();
        ASSERT_TRUE(mpiExportResponseFile(saved.c_str()));
        std::map<std::string, std::string> files;
        // The text of every file is kept in memory, because the second save overwrites the files
        // on disk.
        for (const auto& e : std::filesystem::directory_iterator(out)) files[e.path().filename()] = slurp(e.path());
        // Saving again gives the same bytes in every file.
        ASSERT_TRUE(mpiExportResponseFile(saved.c_str()));
        for (const auto& [file, text] : files) EXPECT_TRUE(slurp(out / file) == text) << file;
        // The saved simulation read back from its folder.
        mpDeleteModel();
        // The start directory is moved to the output folder, so the names in the saved files are
        // looked up there and not in the copy of the samples.
        ouSetStartDirectory((out.string() + "/").c_str());
        zuvtest::MessageLog log;
        ASSERT_TRUE(mpiImportResponseFile(saved.c_str()));
        EXPECT_TRUE(log.empty()) << log.texts().front();
        expectSameRecord(before, record());
        ASSERT_TRUE(mpiExportResponseFile(saved.c_str()));
        // The response file is written to the same path as before, so the path it contains is the
        // same too, and the texts can be compared without replacing it.
        EXPECT_EQ(slurp(saved), files["run.rsp"]);
        resetGrid();
    }
}

}  // namespace
}  // namespace response_file_test
