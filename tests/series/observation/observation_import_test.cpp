// The observation imports: tabular files of one point a line, gage files
// of points with series, and the transport model's observation well files
// of the benchmark problems against numpy's reading of the same columns.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../map/coverage/map_fixture.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/series/observation/observation_upkeep.h"
#include "data/series/xy/xy_series.h"
#include "foundation/heap.h"
#include "foundation/progress.h"
#include "render/style/colors.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "support/test_data.h"
#include "support/test_source_dir.h"
#include "support/tool_run.h"
#include "ui/files/new_project.h"
#include "ui/series/observation/observation_import.h"

namespace observation_import_test {
namespace {

// The accessors go through `currentCoverage`, which an import can replace, so they must be asked
// again after each import or reset instead of being kept.
class ImportTest : public maptest::MapTest {
protected:
    // The coverage's plain points in the order they were read.
    std::vector<FeaturePoint*> points() const {
        std::vector<FeaturePoint*> v;
        // The list runs from the newest point to the oldest. Inserting at the front turns it
        // round, so index 0 is the first point read and the tests can index by file row.
        for (FeaturePoint* p = currentCoverage->points.head; p; p = p->next) v.insert(v.begin(), p);
        return v;
    }
    // Null while the current coverage has no observation settings, for example after a file was
    // refused before a type was added. Test the pointer first where that can happen.
    const ObservationSettings* settings() const { return currentCoverage->observationSettings; }
    static ObservationAtts* obs(FeaturePoint* p) { return p->nodeData->atts.observation; }
    zuvtest::ScratchDir dir;
};

// ---- Tabular files ------------------------------------------------------------------------------------

TEST_F(ImportTest, TabularRowsBecomePointsWithTheirMeasurements) {
    // One file mixes the accepted forms: commas or blanks between fields, CRLF line ends, an empty
    // line, and a quoted name that contains a blank. None of them may cause a message.
    zuvtest::MessageLog log;
    const std::string path = dir.write("wells.txt",
                                       "name,x,y,z,head,int,conf\r\n"
                                       "w1,10,20,5,12.5,0.5,0.95\r\n"
                                       "w2 11 21 6 13.5 1.0 0.65\r\n"
                                       "\r\n"
                                       "\"deep well\",12,22,7,-999,0.5,0.97\r\n");
    ASSERT_EQ(obImportTabularFile(path.c_str()), 1);
    EXPECT_TRUE(log.empty()) << log.texts()[0];
    EXPECT_STREQ(currentCoverage->name, "Observation Coverage");
    ASSERT_EQ(settings()->typeCount, 1);
    EXPECT_STREQ(settings()->typeNames[0], "head");
    EXPECT_EQ(settings()->typeFlags[0], 0);
    const std::vector<FeaturePoint*> p = points();
    ASSERT_EQ(p.size(), 3u);
    // `z95` is the factor for the row's own snapped confidence, not just for 95. The deviation is
    // the interval divided by it: w1 gives 0.5 / 1.96, about 0.255, and w2 gives 1.0 / 1.036,
    // about 0.965, because its 65 % became 70.
    struct Want {
        const char* name;
        double x, y, z;
        BYTE observed;
        double value, interval;
        int confidence;
        double z95;
    } want[] = {
        {"w1", 10, 20, 5, 1, 12.5, 0.5, 95, 1.96},
        {"w2", 11, 21, 6, 1, 13.5, 1.0, 70, 1.036},  // 0.65 is 65 %, which snaps to 70
        {"deep well", 12, 22, 7, 0, -999, 0.5, 98, 2.326},
    };
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Want& w = want[i];
        ObservationAtts* o = obs(p[i]);
        EXPECT_STREQ(o->name, w.name);
        EXPECT_EQ(p[i]->x, w.x);
        EXPECT_EQ(p[i]->z, w.z);
        // Without a layer column the point is placed by its z.
        EXPECT_EQ(o->useLayer, 0);
        ASSERT_EQ(o->measurementCount, 1);
        const ObservationMeasurement& m = o->measurements[0];
        // The value -999 marks the third row as unobserved, yet the number itself is stored, as
        // are the interval and the confidence beside it.
        EXPECT_EQ(m.observed, w.observed) << w.name;
        EXPECT_FLOAT_EQ(m.value, w.value);
        EXPECT_EQ(m.interval, w.interval);
        EXPECT_EQ(m.confidence, w.confidence) << w.name;
        EXPECT_DOUBLE_EQ(m.standardDeviation, w.interval / w.z95);
        EXPECT_EQ(m.intervalKind, 0);
    }
}

TEST_F(ImportTest, TabularHeadersAndTheirRefusals) {
    // An empty `message` means that the log must stay empty. `types` is checked for refused files
    // too: a type named before the bad column is already in the coverage when the import gives up,
    // so the header ending in a comma leaves "head" behind without points.
    struct Case {
        const char* text;
        BYTE result;
        std::vector<std::string> types;   // after the import
        int points;
        std::string message;              // the first message, if any
    } cases[] = {
        // A nodata line above the header; its value makes a row unobserved.
        {"nodata -1\nid,name,x,y,z,head,stdev,layer\n7,w1,1,2,3,-1,2.0,4\n", 1, {"head"}, 1, ""},
        // Types named after z, each with its own columns.
        {"x y z head int conf flow stdev\n1 2 3 4 0.5 0.9 5 1.5\n", 1, {"head", "flow"}, 1, ""},
        // A second z empties the measurement columns: the one named before
        // it is read past (the fuzzer's header once read past the types).
        {"name,x,y,z,Heae,x,y,z,Head\nw1,1,2,3,4,5,6,7,8\n", 1, {"heae", "head"}, 1, ""},
        {"name,x,y,z,head,\nw1,1,2,3,4\n", 0, {"head"}, 0, "Unrecognizable data field definition, import aborted"},
        {"name,x,y,depth\n", 0, {}, 0, "Unrecognizable data field definition, import aborted"},
        {"", 0, {}, 0, "Error reading observation tabular data file"},
        // Rows without a readable location are skipped and counted once.
        {"name,x,y,z,head\nw1,1,2,3,4\nw2,abc,2,3,4\nw3,1,2\nw4,5,6,7,8\n", 1, {"head"}, 2,
         "t.txt: 2 row(s) without a readable x, y and z were skipped, the first at line 3."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        // Types and points of the case before would otherwise be counted in this one. Freeing
        // comes first, then the initial coverages are made anew. The log is also new for each
        // case, so its first text belongs to this file.
        feFreeAllCoverages();
        feInitCoverages();
        zuvtest::MessageLog log;
        const std::string path = dir.write("t.txt", k.text);
        EXPECT_EQ(obImportTabularFile(path.c_str()), k.result);
        std::vector<std::string> types;
        // The null test matters for the files refused before a type was added, where the coverage
        // has no observation settings.
        for (int t = 0; settings() && t < settings()->typeCount; ++t) types.push_back(settings()->typeNames[t]);
        EXPECT_EQ(types, k.types);
        EXPECT_EQ(static_cast<int>(points().size()), k.points);
        if (k.message.empty()) {
            EXPECT_TRUE(log.empty());
        } else {
            ASSERT_FALSE(log.empty());
            EXPECT_EQ(log.texts()[0], k.message);
        }
    }
    // The last rows: the first case's row in detail.
    feFreeAllCoverages();
    feInitCoverages();
    // The nodata line sets the marker to -1, so the head of -1 is read as unobserved. The stdev
    // column makes the deviation the given number (kind 1); without a conf column the confidence
    // is 95, and the interval becomes 2.0 x 1.96 = 3.92. The layer column switches the point to
    // layer 4.
    const std::string path = dir.write("t.txt", "nodata -1\nid,name,x,y,z,head,stdev,layer\n7,w1,1,2,3,-1,2.0,4\n");
    ASSERT_EQ(obImportTabularFile(path.c_str()), 1);
    ObservationAtts* o = obs(points()[0]);
    EXPECT_EQ(obTabularNoData, -1);
    EXPECT_EQ(points()[0]->nodeData->id, 7);
    EXPECT_EQ(o->useLayer, 1);
    EXPECT_EQ(o->layer, 4);
    const ObservationMeasurement& m = o->measurements[0];
    EXPECT_EQ(m.observed, 0);
    EXPECT_EQ(m.intervalKind, 1);
    EXPECT_EQ(m.standardDeviation, 2.0);
    EXPECT_EQ(m.confidence, 95);
    EXPECT_DOUBLE_EQ(m.interval, 3.92);

    // The repeated z: the point stands at the second place, and only the
    // column named after it holds a value.
    feFreeAllCoverages();
    feInitCoverages();
    // The second x, y, z put the point at 5, 6, 7. The 4 and the 0.5 of "Heae" are passed over, so
    // its measurement exists but is unobserved, while the 8 goes to "Head" at index 1.
    ASSERT_EQ(obImportTabularFile(dir.write("t.txt", "name,x,y,z,Heae,int,x,y,z,Head\nw1,1,2,3,4,0.5,5,6,7,8\n").c_str()), 1);
    ASSERT_EQ(points().size(), 1u);
    EXPECT_EQ(points()[0]->x, 5.0);
    ASSERT_EQ(obs(points()[0])->measurementCount, 2);
    EXPECT_EQ(obs(points()[0])->measurements[0].observed, 0);
    EXPECT_EQ(obs(points()[0])->measurements[1].value, 8.0);
    EXPECT_EQ(obs(points()[0])->measurements[1].observed, 1);
}

TEST_F(ImportTest, TabularTypesAreLowerCasedAndDuplicatesRefused) {
    // The coverage already has "Head": the header's Head adds "head".
    const std::string first = dir.write("a.txt", "name,x,y,z,Head\nw1,1,2,3,4\n");
    ASSERT_EQ(obImportTabularFile(first.c_str()), 1);
    // The import stored the name in lower case, so the capital is written in by hand. This gives
    // an existing type that differs from the new one in case alone, and the two count as different
    // types.
    std::snprintf(currentCoverage->observationSettings->typeNames[0], 255, "Head");
    zuvtest::MessageLog log;
    // Of the three rows one becomes a point. w3 lies where w1 of the first file stands, and w4
    // where w2 of this same file was just placed, so duplicates are looked for among old and new
    // points alike, by location and not by name.
    const std::string second = dir.write("b.txt", "name,x,y,z,Head\nw2,5,6,7,8\nw3,1,2,3,9\nw4,5,6,7,1\n");
    ASSERT_EQ(obImportTabularFile(second.c_str()), 1);
    ASSERT_EQ(settings()->typeCount, 2);
    EXPECT_STREQ(settings()->typeNames[1], "head");
    ASSERT_EQ(points().size(), 2u);
    ASSERT_EQ(log.texts().size(), 2u);
    EXPECT_EQ(log.texts()[0],
              "The observation point (w3) being imported at the location x = 1.00, y = 2.00, z = 3.00 is a duplicate "
              "point.  It will be ignored.");
    EXPECT_EQ(log.all()[0].first, mkWarning);
    // Every point has a measurement of each type; the old one keeps its value.
    for (FeaturePoint* p : points()) ASSERT_EQ(obs(p)->measurementCount, 2);
    // Adding a type extends the points already there: w1 gets a second measurement and keeps its 4
    // in the first. The new point w2 has its 8 at index 1 and an unobserved entry for the older
    // type.
    EXPECT_EQ(obs(points()[0])->measurements[0].value, 4.0);
    EXPECT_EQ(obs(points()[1])->measurements[1].value, 8.0);
    EXPECT_EQ(obs(points()[1])->measurements[0].observed, 0);

    zuvtest::MessageLog missing;
    EXPECT_EQ(obImportTabularFile((dir.path() / "none.txt").c_str()), 0);
    // The system says why; nothing guesses at permissions.
    EXPECT_EQ(missing.texts(), std::vector<std::string>{"Cannot open file none.txt (No such file or directory)"});
}

TEST_F(ImportTest, TabularIdsStayUniqueOverTheMap) {
    FeaturePoint* other = node(0, 0, 'p');  // in the default coverage
    // The first row asks for the id of the point in the other coverage and is given a new one. The
    // second gets 40, which is free. The third asks for 40 again and is given a new one, which
    // makes the two ids the message counts.
    const std::string path = dir.write("ids.txt", "id,x,y,z,head\n" + std::to_string(other->nodeData->id) +
                                                      ",1,1,1,1\n40,2,2,2,2\n40,3,3,3,3\n");
    zuvtest::MessageLog log;
    ASSERT_EQ(obImportTabularFile(path.c_str()), 1);
    const std::vector<FeaturePoint*> p = points();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NE(p[0]->nodeData->id, other->nodeData->id);
    EXPECT_EQ(p[1]->nodeData->id, 40);
    EXPECT_NE(p[2]->nodeData->id, 40);
    EXPECT_EQ(log.texts(),
              std::vector<std::string>{"ids.txt: 2 point id(s) of the file were already taken; those points got new ids."});
    // A point made afterwards does not take a file's id either.
    FeaturePoint* later = node(9, 9, 'p');
    // Ids taken from a file also move the point where numbering goes on; otherwise a later point
    // could run into 40.
    EXPECT_GT(later->nodeData->id, 40);
}

// A file over a megabyte shows the progress bar; Escape ends the import
// with the points read so far kept, each with its measurements.
TEST_F(ImportTest, EscapeEndsALargeTabularImportKeepingWhatItRead) {
    std::string text = "name,x,y,z,head\n";
    const int rows = 60000;
    // The rows add up to about 1.4 million bytes, above the size at which the progress bar
    // appears. The x differs from row to row, so no point is dropped as a duplicate and the count
    // depends on the stop alone.
    for (int r = 0; r < rows; ++r) text += "well" + std::to_string(r) + "," + std::to_string(r) + ",2,3,4.5\n";
    ASSERT_GT(text.size(), 1u << 20);
    const std::string path = dir.write("large.csv", text);
    // The hook is a lambda without captures, so it can reach the counters only if they are static.
    // They are reset here because static values survive a repeated run of the test.
    static int calls;
    static std::vector<int> modes;
    calls = 0;
    modes.clear();
    const GnWorkHooks saved = gnWorkHooks;
    // Mode 0 opens the bar and mode 1 reports progress. The third report returns 0, which stands
    // for Escape. The mode is tested first, so calls of other modes do not advance the counter.
    gnWorkHooks.progress = [](double, const char*, int mode) -> unsigned char {
        modes.push_back(mode);
        return mode == 1 && ++calls == 3 ? 0 : 1;
    };
    // The result is 1 although the import was stopped, since the points read so far are kept.
    EXPECT_EQ(obImportTabularFile(path.c_str()), 1);
    // The hooks are global. They go back before the first ASSERT below, which could leave the test
    // early.
    gnWorkHooks = saved;
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.front(), 0);
    const int kept = currentCoverage->points.count;
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, rows);
    for (FeaturePoint* p : points()) ASSERT_EQ(obs(p)->measurementCount, 1);
}

// ---- Gage files ---------------------------------------------------------------------------------------

// Opens the file past its first word, as File > Open hands it over.
std::FILE* openPastIdentifier(const std::string& path) {
    // Returns null if the file cannot be opened or holds no word, and closes it in the second
    // case; otherwise the caller must close it. The width of 15 leaves room for the terminating
    // zero in 16 bytes. Reading stops right behind the word, with the rest of the first line still
    // unread.
    std::FILE* f = std::fopen(path.c_str(), "r");
    char word[16] = {};
    if (f && std::fscanf(f, "%15s", word) != 1) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

TEST_F(ImportTest, GagePointsTakeTheirNamesPlacesColoursAndSeries) {
    // The nam and loc ahead of BEGGAG belong to no gage and must make no point. Keywords count in
    // either case. The second block holds the odd input: a loc with two numbers, colours out of
    // range, a series of length 0, and one that announces more rows than it has.
    const std::string path = dir.write("g.gag",
                                       "gage\n"
                                       "nam before\n"
                                       "loc 9 9 9\n"
                                       "BEGGAG\n"
                                       "NAM well1\n"
                                       "Loc 1 2 3\n"
                                       "dir 0 0 1\n"
                                       "col 255 0 0\n"
                                       "sca 3 heads\n"
                                       "0 1\n1 2\n2 4\n"
                                       "endgag\n"
                                       "beggag\n"
                                       "nam well2\n"
                                       "loc 5 6\n"
                                       "col 300 -4 0\n"
                                       "vec 2 speed\n"
                                       "0 3 4 0\n1 0 0 2\n"
                                       "sca 0 none\n"
                                       "sca 3 short\n"
                                       "0 1\n"
                                       "endgag\n");
    zuvtest::MessageLog log;
    std::FILE* f = openPastIdentifier(path);
    ASSERT_NE(f, nullptr);
    obImportGageFile(f, path.c_str());
    std::fclose(f);
    ASSERT_EQ(settings()->typeCount, 1);
    EXPECT_STREQ(settings()->typeNames[0], "Gage file");
    // Flag 1 makes the type transient, which its series needs.
    EXPECT_EQ(settings()->typeFlags[0], 1);
    const std::vector<FeaturePoint*> p = points();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_STREQ(obs(p[0])->name, "well1");
    EXPECT_EQ(p[0]->x, 1.0);
    EXPECT_EQ(p[0]->y, 2.0);
    EXPECT_EQ(p[0]->z, 3.0);
    EXPECT_EQ(obs(p[0])->colorIndex, dpGetNearestPaletteColor(1, 0, 0));
    EXPECT_EQ(obs(p[1])->colorIndex, dpGetNearestPaletteColor(1, 0, 0)) << "clamped to 0..255";
    EXPECT_EQ(p[1]->x, 0.0) << "a loc without z keeps the place";
    const TimeSeries* heads = obs(p[0])->measurements[0].series;
    ASSERT_NE(heads, nullptr);
    EXPECT_STREQ(heads->name, "heads");
    ASSERT_EQ(heads->count, 3);
    EXPECT_EQ(heads->y[2], 4.0);
    // The limits come from the rows read: x runs from 0 to 2 and y from 1 to 4.
    EXPECT_EQ(heads->xMax, 2.0);
    EXPECT_EQ(heads->yMin, 1.0);
    EXPECT_EQ(obs(p[0])->measurements[0].observed, 0) << "imported, not observed";
    // The later series replaces the link; the earlier stays listed.
    const TimeSeries* last = obs(p[1])->measurements[0].series;
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->name, "short");
    EXPECT_EQ(last->count, 1);
    // The series are listed newest first, and the empty one named "none" is not among them.
    // "speed" is no longer linked to its point, so the list is the way to reach it.
    TimeSeriesList* list = feGetAttSeriesList(aslObservation);
    std::vector<std::string> names;
    for (const TimeSeries* s = list->head; s; s = s->next) names.push_back(s->name);
    EXPECT_EQ(names, (std::vector<std::string>{"short", "speed", "heads"}));
    const TimeSeries* speed = list->head->next;
    // A vector row is stored as its length: 3, 4, 0 gives 5, and 0, 0, 2 gives 2.
    EXPECT_EQ(speed->y[0], 5.0);
    EXPECT_EQ(speed->y[1], 2.0);
    ASSERT_EQ(log.texts().size(), 2u);
    // The line numbers count from the top of the file, including the first word's line that was
    // consumed before the import began. For the short series the line named is that of its
    // heading, not that of the missing rows.
    EXPECT_EQ(log.texts()[0], "g.gag, line 16: \"loc\" needs x, y and z; the point keeps its location.");
    EXPECT_EQ(log.texts()[1], "g.gag, line 22: the series \"short\" announces 3 values but 1 were read; it keeps those.");
}

// ---- Observation well files of the transport benchmarks -------------------------------------------------------

struct WellFile {
    std::string path;  // under the shared model data
    std::string btn;
};

// NLAY, NROW, NCOL of a basic transport file (its third line).
bool gridOf(const std::string& btn, int* nlay, int* nrow, int* ncol) {
    std::ifstream in(btn);
    std::string line;
    // A file with fewer than three lines gives false. The numbers come in the order layers, rows,
    // columns, which is not the order the grid builder takes.
    for (int i = 0; i < 3; ++i)
        if (!std::getline(in, line)) return false;
    std::istringstream s(line);
    return static_cast<bool>(s >> *nlay >> *nrow >> *ncol);
}

// numpy's columns of the rows below the two title lines.
std::vector<std::vector<double>> numpyColumns(const std::string& path) {
    // `loadtxt` gives a flat array for a file with one row, and `atleast_2d` turns that back into
    // a row so that the transpose still yields columns. `repr` prints enough digits to read back
    // the same double, which allows the exact comparison in the test.
    const char* script =
        "import sys, numpy\n"
        "a = numpy.atleast_2d(numpy.loadtxt(sys.argv[1], skiprows=2))\n"
        "for c in a.T: print(' '.join(repr(float(v)) for v in c))\n";
    const zuvtest::ToolRun run = zuvtest::runToolArgv({zuvtest::kPython, "-c", script, path}, "");
    EXPECT_EQ(run.status, 0) << run.errors;
    std::vector<std::vector<double>> columns;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        columns.emplace_back();
        for (double d; in >> d;) columns.back().push_back(d);
    }
    return columns;
}

TEST_F(ImportTest, TransportWellFilesOfTheBenchmarksOnTheirGrids) {
    if (!zuvtest::requirePythonModule("numpy", "python3-numpy")) return;
    ZUV_REQUIRE_TEST_DATA("mt3d-data/P01/case1a/MT3D001.OBS");
    const std::string data = zuvtest::testData("mt3d-data/");
    // Each well file is paired with the basic transport file of the same problem, from which the
    // size of its grid is read.
    const WellFile files[] = {
        {"P01/case1a/MT3D001.OBS", "P01/case1a/p1.btn"}, {"P01/case1b/MT3D001.OBS", "P01/case1b/p1.btn"},
        {"P01/case1c/MT3D001.OBS", "P01/case1c/p1.btn"}, {"P01/case1d/MT3D001.OBS", "P01/case1d/p1.btn"},
        {"P02/nonequilibrium/MT3D001.OBS", "P02/nonequilibrium/p2.btn"},
        {"P02/nonlinear/MT3D001.OBS", "P02/nonlinear/p2.btn"}, {"P03/MT3D001.OBS", "P03/p3.btn"},
        {"P04/MT3D001.OBS", "P04/p4.btn"}, {"P05/MT3D001.OBS", "P05/p5.btn"}, {"P06/MT3D001.OBS", "P06/p6.btn"},
        {"P07/MT3D001.OBS", "P07/p7.btn"}, {"P09/MT3D001.OBS", "P09/p9.btn"}, {"P10/MT3D001.OBS", "P10/p10.btn"},
    };
    for (const WellFile& w : files) {
        SCOPED_TRACE(w.path);
        int nlay = 0, nrow = 0, ncol = 0;
        ASSERT_TRUE(gridOf(data + w.btn, &nlay, &nrow, &ncol));
        const std::string original = zuvtest::readWholeFile(data + w.path);
        ASSERT_FALSE(original.empty());
        // The benchmark files do not begin with the identifying word, so a copy gets it on a line
        // of its own, and `openPastIdentifier` takes it off again. numpy reads the untouched file,
        // where the two title lines are the first two.
        const std::string copy = dir.write("well.obs", "mt3dgage\n" + original);

        feFreeAllCoverages();
        feInitCoverages();
        gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
        ASSERT_TRUE(fdBuildUnitGrid(nrow, ncol, nlay));
        zuvtest::MessageLog log;
        std::FILE* f = openPastIdentifier(copy);
        ASSERT_NE(f, nullptr);
        const BYTE result = obImportMT3DWellFile(f, copy.c_str());
        std::fclose(f);

        // The locations of the file's second line.
        std::istringstream head(original);
        std::string line;
        std::getline(head, line);
        std::getline(head, line);
        std::istringstream in(line);
        std::vector<std::array<int, 3>> wells;
        // The wells are triples of layer, row and column, counted from 1. The loop ends at the
        // first triple that cannot be read in full.
        for (int k, i, j; in >> k >> i >> j;) wells.push_back({k, i, j});
        bool inside = true;
        // One well outside the grid is enough to refuse the whole file. Which branch below applies
        // is worked out from the file itself, so the table needs no expected result.
        for (auto [k, i, j] : wells) inside &= k >= 1 && k <= nlay && i >= 1 && i <= nrow && j >= 1 && j <= ncol;

        if (!inside) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(log.texts(),
                      std::vector<std::string>{"Error reading MT3D gage file--Gage locations do not match current grid!"});
            // The locations are checked before the coverage is touched: it is still a general one
            // without points.
            EXPECT_EQ(currentCoverage->type, ctGeneral) << "nothing added";
            EXPECT_EQ(currentCoverage->points.count, 0);
        } else {
            ASSERT_EQ(result, 1) << (log.empty() ? "" : log.texts()[0]);
            EXPECT_TRUE(log.empty());
            EXPECT_STREQ(settings()->typeNames[settings()->typeCount - 1], "MT3D Observation Wells");
            const std::vector<std::vector<double>> columns = numpyColumns(data + w.path);
            // The first two columns are the step number and the time, followed by one column per
            // well. So well n is compared with column n + 2, and its x values with column 1.
            ASSERT_EQ(columns.size(), wells.size() + 2);
            const std::vector<FeaturePoint*> p = points();
            ASSERT_EQ(p.size(), wells.size());
            for (std::size_t n = 0; n < wells.size(); ++n) {
                auto [k, i, j] = wells[n];
                double x0, x1, y0, y1, z0, z1;
                // The cell is asked for as row, column, layer, while the file lists the layer
                // first. The point must stand in the middle of the cell in all three directions.
                gdGet3DGridCellBounds(i, j, k, &x0, &x1, &y0, &y1, &z0, &z1);
                EXPECT_NEAR(p[n]->x, (x0 + x1) / 2, 1e-12);
                EXPECT_NEAR(p[n]->y, (y0 + y1) / 2, 1e-12);
                EXPECT_NEAR(p[n]->z, (z0 + z1) / 2, 1e-12);
                const TimeSeries* s = obs(p[n])->measurements[settings()->typeCount - 1].series;
                ASSERT_NE(s, nullptr);
                ASSERT_EQ(static_cast<std::size_t>(s->count), columns[0].size());
                for (int r = 0; r < s->count; ++r) {
                    ASSERT_EQ(s->x[r], columns[1][r]) << r;
                    ASSERT_EQ(s->y[r], columns[n + 2][r]) << r;
                }
            }
        }
        // The next file has its own grid size, so this grid goes before another is built.
        daDelete3DGrid();
    }
}

TEST_F(ImportTest, TransportWellFilesCutShortImportNothing) {
    gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
    ASSERT_TRUE(fdBuildUnitGrid(3, 3, 2));
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"mt3dgage\n titles\n 1 1 1  2 3 3\n 1 0.5 1.0 2.0\n 2 1.0 3.0\n",
         "Error reading MT3D gage file--w.obs, line 5 holds fewer than the 2 concentrations of its wells; nothing "
         "was imported."},
        {"mt3dgage\n titles\n 1 1 1  2 3 3\n", "Error reading MT3D gage file--no time rows found."},
        {"mt3dgage\n titles\n 1 4 1\n 1 0.5 1.0\n", "Error reading MT3D gage file--Gage locations do not match current grid!"},
    };
    // The coverages are not reset between cases, since a refused file must leave nothing behind.
    // Something left over from one case would show in the checks of that case.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        const std::string path = dir.write("w.obs", k.text);
        zuvtest::MessageLog log;
        std::FILE* f = openPastIdentifier(path);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(obImportMT3DWellFile(f, path.c_str()), 0);
        std::fclose(f);
        EXPECT_EQ(log.texts(), std::vector<std::string>{k.message});
        EXPECT_EQ(currentCoverage->type, ctGeneral);
        EXPECT_EQ(feGetAttSeriesList(aslObservation)->count, 0);
    }
    daDelete3DGrid();
}

}  // namespace
}  // namespace observation_import_test
