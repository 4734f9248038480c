// Saves on a disk that fills up: every kind of file the program writes over
// a user's file, with the disk full at once, halfway and at the very last
// byte. The old file must come through byte for byte, no half-written file
// may be left beside it, and the Stop message must name the file and say
// why. With room again the same save replaces the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "grid_import_fixture.h"
#include "app/settings/settings.h"
#include "data/datasets/dataset_export.h"
#include "data/datasets/material.h"
#include "data/files/card_file.h"
#include "data/files/dataset_files.h"
#include "data/files/xy_series_file.h"
#include "data/geology/sampledata/range_sets.h"
#include "data/series/xy/xy_series.h"
#include "data/files/file_type.h"
#include "work/files/file_open.h"
#include "data/map/gis/gis_export.h"
#include "data/files/material_file.h"
#include "ui/files/new_project.h"
#include "work/files/project_file.h"
#include "data/grid/grid.h"
#include "data/grid/grid_card_file.h"
#include "data/interp/kriging/kriging.h"
#include "work/interp/scatter/interp_object.h"
#include "ui/interp/scatter/interp_script.h"
#include "data/interp/scatter/scatter.h"
#include "work/interp/scatter/scatter_file.h"
#include "ui/media/dxf_export.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_file.h"
#include "render/view/view.h"
#include "support/full_disk.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/scratch.h"
#include "data/tin/tin.h"
#include "data/tin/tin_file.h"
#include "toolkit/services/messages.h"

namespace save_failure_test {
namespace {

using gridimport::record;
using gridimport::told;

// Four vertices and two triangles that share the edge from 1 to 3. loadSite gives the TIN's data
// set one value for each vertex, so a change in the vertex count needs the same change there.
const char* const kTin = "TIN\nBEGT\nTNAM hill\nVERT 4\n0 0 0\n10 0 1\n10 10 2\n0 10 3\nTRI 2\n1 2 3\n1 3 4\nENDT\n";
const char* const kMesh = "MESH2D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nND 4 1 1 0\nE3T 1 1 2 3 1\nE3T 2 2 4 3 1\n";
// Three coordinates each way make nine nodes, and each step of the data set "head" carries nine
// values to match.
const char* const kGrid = "GRID2D\nTYPE 0\nIJ +x +y\nDIM 3 3\n0\n1\n2\n0\n1\n2\n";
// Three points, matched by the three values of the data set "level".
const char* const kScatter = "SCAT2D\nBEGSET\nNAME \"wells\"\nIXY 3\n1 0 0\n2 4 0\n3 0 4\nENDSET\n";
const char* const kVariograms = "BEGEXP\nEXPNAM \"east\"\nENDEXP\nENDVAR\n";

// Reads in binary mode so that line ends are compared as they are stored. A file that can't be
// opened gives an empty string, so a save that lost the old file shows up as a difference from its
// bytes.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Looks at one folder only, not below it. The set sorts the names, so the comparison doesn't
// depend on the order in which the directory is listed.
std::set<std::string> entries(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// What the user had: unlike anything a writer makes, and longer than most.
std::string oldBytes(const std::string& kind) {
    // The kind is in each line, so the length differs from writer to writer. For "TIN" it is 4890
    // bytes: 10 lines of 23, 90 of 24 and 100 of 25.
    std::string s;
    for (int i = 0; i < 200; ++i) s += "the user's " + kind + ", line " + std::to_string(i) + "\n";
    return s;
}

// One way of saving. The kind labels the trace and goes into the old bytes; the name serves as the
// file's name and as the name of its folder under "out", so two writers must not share one. The
// main test calls write five times for each entry, so it has to set up again whatever it uses up
// or changes.
struct Writer {
    const char* kind;
    const char* name;
    // Writes the file; true when the writer says it was saved.
    std::function<bool(const std::string& path)> write;
};

class SaveFailure : public gridimport::GridImportTest {
protected:
    void SetUp() override {
        GridImportTest::SetUp();
        daResetFileNames();
    }
    // Makes the folder first; one that is already there is no error, so several files can be put
    // into the same folder. The result is the path that the tests hand to the writers and look for
    // in the messages.
    std::string putIn(const std::string& folder, const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(files_.path() / folder);
        return put(folder + "/" + name, bytes);
    }
    // A TIN, a 2D mesh, a 2D grid and a scatter set, data sets on the TIN
    // and the grid (with sample variograms on a step of the grid's), two
    // materials.
    void loadSite() {
        // The four parts go into the same folder as site.sup, which names them without a path, and
        // they must be there before it is opened. The ASSERT macros return from the function they
        // stand in, which is why this one returns void.
        putIn("in", "hill.tin", kTin);
        putIn("in", "g.2dg", kGrid);
        putIn("in", "m.2dm", kMesh);
        putIn("in", "w.xy", kScatter);
        ASSERT_EQ(open(putIn("in", "site.sup", "SUPER\nTIN hill.tin\nMESH2D m.2dm\nGRID2D g.2dg\nSCAT2D w.xy\n")), 0);
        ASSERT_TRUE(told.empty()) << told.front().second;
        makeDataSet(&tnFirstTin->vertices.scalarDataSets, "thickness", {{0.0, {1, 2, 3, 4}, {}}}, 0, dokTin);
        // Two steps, at times 0 and 1. The sample variograms are hung on the first one below, so
        // the writers of the grid's data sets have them to save as well.
        DataSet* head = makeDataSet(&gd2DGrid.scalarDataSets, "head",
                                    {{0.0, {5, 6, 7, 8, 9, 10, 11, 12, 13}, {}}, {1.0, std::vector<float>(9, 1.0f), {}}},
                                    0, dok2DGrid);
        ASSERT_NE(head, nullptr);
        // The writers of one data set take whatever is active on the grid, so this has to be set
        // before they run.
        gd2DGrid.scalarDataSets.active = head;
        makeDataSet(&sc2DScatterSets.active->vertices.scalarDataSets, "level", {{0.0, {1, 2, 3}, {}}}, 0,
                    dok2DScatter);
        const std::string block = putIn("in", "variograms.txt", kVariograms);
        DaFile f(std::fopen(block.c_str(), "rb"));
        int lines = 0;
        // Joined to the step directly, not through a data set file. The check for null matters
        // because without variograms the grid writers would still succeed, but would test less
        // than their names say.
        head->timeSteps->variograms = daReadSamplevariogramData(f.get(), "variograms.txt", &lines);
        ASSERT_NE(head->timeSteps->variograms, nullptr);
        std::uint8_t made = 0;
        // Called for its effect on the material list; the material it returns isn't needed here.
        mlGetMaterialById(2, &made);
        ASSERT_TRUE(told.empty()) << told.front().second;
    }
};

// The interpolation script of the scatter set's data set, made anew (1) or
// appended to (0); true when nothing was said.
std::function<bool(const std::string&)> scriptWriter(int createReplace) {
    // The mode is captured by value because the lambda outlives this call. The script's settings
    // are globals shared by both script entries, so they are set again on each call; otherwise the
    // appending entry would run with the mode the other one left.
    return [createReplace](const std::string& p) {
        scriptFileName = p;
        scriptCreateReplace = createReplace;
        interpolatedDataSetName = "level_interp";
        // The outcome is read from the messages: one more in the list than before means the save
        // failed. Comparing counts works whether or not the list was cleared first.
        const std::size_t before = told.size();
        scWriteInterpolationScript(1, 0, 0.0, 7);
        return told.size() == before;
    };
}

std::vector<Writer> writers() {
    // Static, because the project entry's lambda uses both arrays after this function has
    // returned, and needs no capture to reach them. They start all false, so only the parts
    // switched on below go into the project file.
    static bool components[pcComponentCount] = {};
    static bool dataSets[pdDataSetFileCount] = {};
    components[pcTins] = components[pcMesh2D] = components[pcGrid2D] = true;
    dataSets[pdTins] = true;
    // The program's writers report in different ways: an error number that stays 0, true for
    // saved, true for failed as with the project file, or only a message. Each lambda turns its
    // own into true for saved, so the test can treat them alike.
    return {
        {"TIN", "site.tin",
         [](const std::string& p) {
             int error = 0;
             daiWriteTriangleData(&error, p.c_str());
             return error == 0;
         }},
        {"2D mesh", "site.2dm", [](const std::string& p) { return daWrite2DMeshData(p.c_str()); }},
        {"2D grid", "site.2dg", [](const std::string& p) { return daiWrite2DGridData(p.c_str()); }},
        {"2D scatter points", "site.xy", [](const std::string& p) { return daWrite2DScatterPointFile(p.c_str()); }},
        {"materials", "site.mat",
         [](const std::string& p) {
             int error = 0;
             daiWriteMaterialData(&error, p.c_str());
             return error == 0;
         }},
        {"project", "site.sup", [](const std::string& p) { return !daiWriteSuperFile(p.c_str(), components, dataSets); }},
        {"settings", "site.ini",
         [](const std::string& p) {
             // This save hands its reason back as text instead of showing it. Recording the text
             // as a Stop message lets the test look for it in the same list as the others.
             std::string failure;
             if (gsSaveDefaults(p.c_str(), &failure)) return true;
             record(mkStop, failure.c_str());
             return false;
         }},
        {"TIN data sets, binary", "sitetn.dat",
         [](const std::string& p) { return fnWriteAllObjectsFunctionsToBinaryFile(p.c_str(), dokTin, 3000); }},
        {"grid data sets with variograms, binary", "site2g.dat",
         [](const std::string& p) { return fnWriteObjectFunctionsToBinaryFile(p.c_str(), dok2DGrid, 3000); }},
        {"grid data sets with variograms, ASCII", "site2g.txt",
         [](const std::string& p) { return fnWriteObjectFunctionsToAsciiFile(p.c_str(), dok2DGrid, 3000); }},
        {"scatter data sets, ASCII", "site2s.txt",
         [](const std::string& p) { return fnWriteAllObjectsFunctionsToAsciiFile(p.c_str(), dok2DScatter, 3000); }},
        {"one data set, binary", "head.dat",
         [](const std::string& p) {
             return fnWriteFunctionToBinaryFile(p.c_str(), gd2DGrid.scalarDataSets.active, dok2DGrid, 1000, true);
         }},
        {"one data set, ASCII", "head.txt",
         [](const std::string& p) {
             return fnWriteFunctionToAsciiFile(p.c_str(), gd2DGrid.scalarDataSets.active, dok2DGrid, 1000, true);
         }},
        {"interpolation script", "run.isc", scriptWriter(1)},
        {"interpolation script, appended", "more.isc", scriptWriter(0)},
        {"GIS points", "points.txt", [](const std::string& p) { return giExportPoints(p.c_str(), 1); }},
        {"XY series, all from the first", "flows.xys",
         [](const std::string& p) {
             TimeSeriesList* list = xyNewTimeSeriesList(1, 0);
             const double x[3] = {0, 1.5, 3}, y[3] = {2, 4, 8};
             for (const char* name : {"inflow", "outflow"})
                 xyAddTimeSeries(list, x, y, 3, name, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, -1, 4, 4);
             // The answer is kept in a variable because the list must be freed after the write and
             // before the return, on success and failure alike.
             const bool saved = daWriteXYseriesFile(p.c_str(), list->head, true, 1);
             xyFreeTimeSeriesList(list);
             return saved;
         }},
        {"range sets", "site.ran",
         [](const std::string& p) {
             // The range sets hang on a global list, so it is emptied before the set is built and
             // again after the export. Each call thus writes the same single set, and nothing is
             // left for the next writer.
             bhiClearRangeSets();
             RangeSet* set = bhiNewRangeSet();
             std::snprintf(set->name, sizeof set->name, "%s", "clay");
             std::uint8_t made = 0;
             for (int i = 1; i <= 40; ++i) {
                 set->values.push_back(i * 0.25);
                 set->materials.push_back(mlGetMaterialById(i % 2 + 1, &made));
             }
             // The count is held apart from the two vectors, so it must be set once they are
             // filled.
             set->lineCount = static_cast<std::int32_t>(set->values.size());
             bhRangeSetList = set;
             bhRangeSetCount = 1;
             const bool saved = bhiExportRangeFile(p.c_str());
             bhiClearRangeSets();
             return saved;
         }},
        {"DXF", "scene.dxf",
         [](const std::string& p) {
             // A failure can show at two points: as a result other than 1 on opening, or as a
             // message when the export is ended.
             if (dxiOpenExport(p.c_str()) != 1) return false;
             dxWriteLine(0, 0, 0, 10, 10, 0);
             const std::size_t before = told.size();
             dxEndExport();
             return told.size() == before;
         }},
    };
}

TEST_F(SaveFailure, AFullDiskLeavesEveryKindOfOldFileWholeAndSaysWhichAndWhy) {
    zuvtest::runInToolkit([&] {
        loadSite();
        for (const Writer& w : writers()) {
            SCOPED_TRACE(w.kind);
            // The file the save makes over the old one where there is room
            // (a script appended to, the settings merged into it): how long
            // it is.
            const std::string old = oldBytes(w.kind);
            // The probe starts from the same old bytes as the real file, since what an appending
            // or merging save produces depends on them. Its result is the yardstick for both the
            // length and the final content.
            const std::string probePath = putIn("probe", w.name, old);
            told.clear();
            ASSERT_TRUE(w.write(probePath));
            ASSERT_TRUE(told.empty()) << told.front().second;
            const std::string whole = slurp(probePath);
            // If the save left the bytes as they were, the checks below could not tell a kept file
            // from a replaced one.
            ASSERT_NE(whole, old);

            // A folder for each writer, such as out/site.tin/site.tin, so that any other name
            // found in it must come from this save.
            const std::filesystem::path folder = files_.path() / "out" / w.name;
            const std::string path = putIn("out/" + std::string(w.name), w.name, old);
            const long long full = static_cast<long long>(whole.size());
            // For a result of 1000 bytes the room is 0, 500 and 999. With a single byte missing,
            // the shortage may not show until the last buffered bytes are written out, so a writer
            // that ignores errors at the end is caught here.
            for (long long room : {0LL, full / 2, full - 1}) {
                SCOPED_TRACE("room for " + std::to_string(room) + " of " + std::to_string(full) + " bytes");
                told.clear();
                bool saved = true;
                {
                    // The inner block ends the shortage before the files are looked at.
                    zuvtest::FullDisk disk(room);
                    saved = w.write(path);
                }
                EXPECT_FALSE(saved);
                EXPECT_EQ(slurp(path), old);
                EXPECT_EQ(entries(folder), std::set<std::string>{w.name});
                // One and the same Stop message must hold both the full path and the system's
                // reason. The whole list is searched, so other messages may stand beside it.
                bool named = false;
                for (const auto& [kind, text] : told)
                    named = named || (kind == mkStop && text.find(path) != std::string::npos &&
                                      text.find("No space left on device") != std::string::npos);
                EXPECT_TRUE(named) << (told.empty() ? std::string("nothing said") : told.back().second);
            }
            // With room again the same save replaces the file.
            told.clear();
            // The path still holds the old bytes after three failed saves, so the result must
            // equal the probe's. Leftovers of those failures would change it or add a name to the
            // folder.
            EXPECT_TRUE(w.write(path));
            EXPECT_TRUE(told.empty()) << told.front().second;
            EXPECT_EQ(slurp(path), whole);
            EXPECT_EQ(entries(folder), std::set<std::string>{w.name});
        }
    });
}

// A data set file that data sets in memory read their values from: the
// save that fails leaves both the file and the data sets reading it whole.
TEST_F(SaveFailure, AFileDataSetsReadInPlaceSurvivesAFailedSave) {
    zuvtest::runInToolkit([&] {
        loadSite();
        // The empty file only makes the folder and the path; the save on the next line fills it.
        const std::string path = putIn("out", "grid.dat", "");
        ASSERT_TRUE(fnWriteObjectFunctionsToBinaryFile(path.c_str(), dok2DGrid, 3000));
        // The data sets in memory are dropped and read back, so that the ones tested take their
        // values from this file.
        fnDeleteAllFunctions(&gd2DGrid.scalarDataSets);
        told.clear();
        daReadDataSetFile(path.c_str());
        ASSERT_TRUE(told.empty()) << told.front().second;
        DataSet* head = gd2DGrid.scalarDataSets.first;
        ASSERT_NE(head, nullptr);
        // These two checks make sure of the starting point: the data set reads from the user's own
        // path, and the file isn't marked for deletion along with it.
        ASSERT_EQ(head->fileName, path);
        ASSERT_EQ(head->deleteFile, 0);
        const std::string before = slurp(path);
        // Read before the failed save, to be compared with what the same step gives afterwards.
        const std::vector<float> values = stepValues(head, head->timeSteps, 9, 9);
        {
            // Some room, but too little for the whole file, so the save gets under way before it
            // fails.
            zuvtest::FullDisk disk(40);
            EXPECT_FALSE(fnWriteObjectFunctionsToBinaryFile(path.c_str(), dok2DGrid, 3000));
        }
        EXPECT_EQ(slurp(path), before);
        // The data set reads its own name for the file now, the same values.
        EXPECT_NE(head->fileName, path);
        EXPECT_EQ(stepValues(head, head->timeSteps, 9, 9), values);
        // The second entry is the file the data set reads from now. Here it belongs in the folder,
        // unlike in the test above; a half-written file would make a third.
        EXPECT_EQ(entries(files_.path() / "out").size(), 2u);
    });
}

}  // namespace
}  // namespace save_failure_test
