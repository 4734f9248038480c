// MODPATH result files: the forms and their detection, what each kind
// builds, placement with and without a flow model, and the records and
// files that are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "files/file_dialog_step.h"
#include "data/models/model_flags.h"
#include "data/models/modpath/particles/particle_set.h"
#include "ui/models/modpath/particles/particles_dialog.h"
#include "results_fixture.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/toolkit.h"

namespace modpath_results_test {
namespace {

::testing::Environment* const gridScratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

using resultstest::F;
using resultstest::I;
using resultstest::Order;

class ResultFiles : public resultstest::ResultsTest {};

struct Point {
    double x, y, z, t;
};

std::vector<Point> pointsOf(const ParticlePath& p) {
    std::vector<Point> out;
    for (int j = 0; j < p.pointCount; ++j) out.push_back({p.points[j].x, p.points[j].y, p.points[j].z, p.times[j]});
    return out;
}

void expectPoints(const ParticlePath& path, const std::vector<Point>& want) {
    const std::vector<Point> got = pointsOf(path);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t j = 0; j < want.size(); ++j) {
        SCOPED_TRACE(j);
        EXPECT_NEAR(got[j].x, want[j].x, 1e-9);
        EXPECT_NEAR(got[j].y, want[j].y, 1e-9);
        EXPECT_NEAR(got[j].z, want[j].z, 1e-9);
        EXPECT_EQ(got[j].t, want[j].t);
    }
}

// Endpoint records in every text form: the compact header with a comment
// line inside, the full form, and the full form with another final
// elevation, which the cell and fraction make up for.
TEST_F(ResultFiles, EndpointTextForms) {
    smallGrid();
    // Final: column 4, row 2, layer 3 (cell 49), at 13.5, 5.25, fraction 0.25,
    // time 812.5; start: column 1, row 1, layer 1 (cell 1), fraction 0.75,
    // release time 2.5; codes 3 (end), 2 (start), 11.
    const struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"compact", "@ [ header (COMPACT) ]\n"
                    "  3  49  13.5  5.25  0.25  812.5  1.5  7.5  0.75  1  2  1  11  2.5\n"
                    "@ a comment line\n"
                    "\n"
                    "  1  2  4.5  7.0  1.0  10.0  1.5  7.5  0.0  1  1  1  12  0.0\n"},
        {"compact, lower case", "@ compact\r\n3,49,13.5,5.25,0.25,812.5,1.5,7.5,0.75,1,2,1,11,2.5\r\n"
                                "1 2 4.5 7.0 1.0 10.0 1.5 7.5 0.0 1 1 1 12 0.0\r\n"},
        {"full", "@ [ header ]\n"
                 "3 4 2 3 13.5 5.25 999.0 0.25 812.5 1.5 7.5 0.75 1 1 1 2 1 11 2.5\n"
                 "1 2 1 1 4.5 7.0 -5 1.0 10.0 1.5 7.5 0.0 1 1 1 1 1 12 0.0\n"},
        {"full, another final elevation", "@ [ header ]\n"
                                          "3 4 2 3 13.5 5.25 -1e9 0.25 812.5 1.5 7.5 0.75 1 1 1 2 1 11 2.5\n"
                                          "1 2 1 1 4.5 7.0 abc 1.0 10.0 1.5 7.5 0.0 1 1 1 1 1 12 0.0\n"},
    };
    ASSERT_EQ(gd3DGrid.cells[48]->i, 2);
    ASSERT_EQ(gd3DGrid.cells[48]->j, 4);
    ASSERT_EQ(gd3DGrid.cells[48]->k, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratch.write("run.end", c.text);
        ASSERT_TRUE(ptiImportMODPATHEndpointFile(path.c_str()));
        EXPECT_TRUE(messages.empty()) << messages.texts().front();
        const ParticleData& d = last();
        EXPECT_STREQ(d.name, "run (endpoint)");
        EXPECT_EQ(ptCurrentSet->type, ptEndpointSet);
        ASSERT_EQ(d.pathCount, 2);
        const ParticlePath& p = d.paths[0];
        // Final point first, then the start.
        expectPoints(p, {{13.5, 5.25, smallElevation(3, 0.25), 812.5}, {1.5, 7.5, smallElevation(1, 0.75), 2.5}});
        EXPECT_EQ(p.endCode, 3);
        EXPECT_EQ(p.startCode, 2);
        EXPECT_EQ(p.terminateCode, 11);
        EXPECT_EQ(p.values, nullptr);
        EXPECT_EQ(p.filled, nullptr);
        expectPoints(d.paths[1], {{4.5, 7.0, smallElevation(1, 1.0), 10.0}, {1.5, 7.5, smallElevation(1, 0.0), 0.0}});
        EXPECT_EQ(d.paths[1].terminateCode, 12);
        EXPECT_EQ(ptCurrentSet->minTime, 0.0);
        EXPECT_EQ(ptCurrentSet->maxTime, 812.5);
        ptDeleteAllParticleSets();
    }
}

// Pathline points come in any order and are sorted by the size of their
// time; ids leave gaps as empty paths.
TEST_F(ResultFiles, PathlineOrderAndGaps) {
    smallGrid();
    addFlowValues();
    const std::string path = scratch.write("order.pth",
                                           "@ compact\n"
                                           "3  1.0 7.0 0.5 0 7.0 1 0\n"
                                           "1  2.0 7.0 0.5 0 5.0 1 0\n"
                                           "1  3.0 7.0 0.5 0 -1.0 1 0\n"
                                           "3  4.0 7.0 0.5 0 2.0 1 0\n"
                                           "1  4.0 7.0 0.5 0 3.0 1 0\n");
    ASSERT_TRUE(ptiImportMODPATHPathlineFile(path.c_str()));
    EXPECT_TRUE(messages.empty());
    const ParticleData& d = last();
    EXPECT_STREQ(d.name, "order (pathline)");
    EXPECT_EQ(ptCurrentSet->type, ptPathlineSet);
    ASSERT_EQ(d.pathCount, 3);
    EXPECT_EQ(times(d.paths[0]), (std::vector<double>{-1.0, 3.0, 5.0}));
    EXPECT_EQ(d.paths[0].points[0].x, 3.0);
    EXPECT_EQ(d.paths[0].points[2].x, 2.0);
    EXPECT_EQ(d.paths[1].pointCount, 0);
    EXPECT_EQ(d.paths[1].points, nullptr);
    EXPECT_EQ(times(d.paths[2]), (std::vector<double>{2.0, 7.0}));
    for (int i = 0; i < 3; ++i) {
        const ParticlePath& p = d.paths[i];
        for (int j = 0; j < p.pointCount; ++j) EXPECT_EQ(p.values[j], p.times[j]);
        EXPECT_EQ(p.startCode + p.endCode + p.terminateCode, 0);
        EXPECT_EQ(p.filled, nullptr);
    }
    EXPECT_EQ(d.pointCount, 5);
    EXPECT_EQ(ptCurrentSet->minTime, 1.0);
    EXPECT_EQ(ptCurrentSet->maxTime, 7.0);
}

// Point n of a time-series path is time point n; a point no record
// reached is marked and has no say in the set's times.
TEST_F(ResultFiles, TimeSeriesPointsByIndex) {
    smallGrid();
    addFlowValues();
    const std::string path = scratch.write("series.ts",
                                           "@ compact\n"
                                           "2  1  1  1.0 7.0 0 0.5 30.0 1\n"
                                           "0  1  1  2.0 7.0 0 0.5 10.0 1\n"
                                           "3  2  1  3.0 7.0 0 0.5 40.0 1\n"
                                           "2  1  1  4.0 7.0 0 0.5 31.0 1\n");
    ASSERT_TRUE(ptiImportMODPATHTimeSeriesFile(path.c_str()));
    EXPECT_TRUE(messages.empty());
    const ParticleData& d = last();
    EXPECT_STREQ(d.name, "series (time series)");
    ASSERT_EQ(d.pathCount, 2);
    const ParticlePath& p = d.paths[0];
    ASSERT_EQ(p.pointCount, 3);
    ASSERT_NE(p.filled, nullptr);
    EXPECT_EQ(std::vector<int>(p.filled, p.filled + 3), (std::vector<int>{1, 0, 1}));
    // The later record of time point 2 holds it.
    EXPECT_EQ(times(p), (std::vector<double>{10.0, 0.0, 31.0}));
    EXPECT_EQ(p.points[2].x, 4.0);
    EXPECT_EQ(p.points[1].x, 0.0);
    // Released at time point 3: the three before it are unfilled.
    const ParticlePath& q = d.paths[1];
    ASSERT_EQ(q.pointCount, 4);
    EXPECT_EQ(std::vector<int>(q.filled, q.filled + 4), (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(ptCurrentSet->minTime, 10.0);
    EXPECT_EQ(ptCurrentSet->maxTime, 40.0);
    EXPECT_TRUE(ptPointFilled(p, 0));
    EXPECT_FALSE(ptPointFilled(p, 1));

    // A path whose points are all filled carries no flags.
    const std::string whole = scratch.write("whole.ts", "@ compact\n0 1 1 1 7 0 0.5 1 1\n1 1 1 2 7 0 0.5 2 1\n");
    ASSERT_TRUE(ptiImportMODPATHTimeSeriesFile(whole.c_str()));
    EXPECT_EQ(last().paths[0].filled, nullptr);

    // Removing paths by their start looks at the first point reached.
    ASSERT_TRUE(ptHasPathStartingAt(3.0, 7.0, smallElevation(1, 0.5)));
    EXPECT_FALSE(ptHasPathStartingAt(0.0, 0.0, 0.0));
}

// With a flow model a path point is placed by its cell and fraction and
// turned into the world; without one it is taken as it stands.
TEST_F(ResultFiles, PlacementWithAndWithoutFlowModel) {
    smallGrid(100.0, 200.0, 5.0, 30.0);
    const double c = std::cos(30.0 * M_PI / 180.0), s = std::sin(30.0 * M_PI / 180.0);
    const double gx = 13.5, gy = 5.25;
    const Point world{100.0 + c * gx - s * gy, 200.0 + s * gx + c * gy, 5.0 + smallElevation(3, 0.25), 4.0};
    const Point asRead{gx, gy, 77.0, 4.0};
    const std::string pathline = scratch.write("p.txt", "@\n1 13.5 5.25 0.25 77.0 4.0 4 2 3 1\n");
    const std::string series = scratch.write("s.txt", "@\n0 1 4 2 3 13.5 5.25 77.0 0.25 4.0 1\n");
    const std::string endpoint =
        scratch.write("e.txt", "@\n1 4 2 3 13.5 5.25 77.0 0.25 4.0 13.5 5.25 0.25 4 2 3 1 1 1 4.0\n");
    for (const bool model : {false, true}) {
        SCOPED_TRACE(model);
        modflowPresent = model ? 1 : 0;
        ASSERT_TRUE(ptiImportMODPATHPathlineFile(pathline.c_str()));
        expectPoints(last().paths[0], {model ? world : asRead});
        ASSERT_TRUE(ptiImportMODPATHTimeSeriesFile(series.c_str()));
        expectPoints(last().paths[0], {model ? world : asRead});
        // Endpoints are always placed.
        ASSERT_TRUE(ptiImportMODPATHEndpointFile(endpoint.c_str()));
        expectPoints(last().paths[0], {world, world});
        EXPECT_TRUE(messages.empty());
        ptDeleteAllParticleSets();
    }
}

// A token that is missing or no number reads as 0, without a message.
TEST_F(ResultFiles, MissingAndBadTokensReadAsZero) {
    smallGrid();
    const std::string path = scratch.write("short.txt",
                                           "@ compact\n"
                                           "1 2.5 7.0\n"
                                           "1 x 7.0 0.5 3.0 4.0 1 0\n"
                                           "2 1e999 nan 0.5 -inf 2.0abc\n");
    ASSERT_TRUE(ptiImportMODPATHPathlineFile(path.c_str()));
    EXPECT_TRUE(messages.empty());
    const ParticleData& d = last();
    ASSERT_EQ(d.pathCount, 2);
    expectPoints(d.paths[0], {{2.5, 7.0, 0.0, 0.0}, {0.0, 7.0, 3.0, 4.0}});
    // Values beyond a double, NaN and infinities are no numbers either; a
    // number followed by letters keeps its number.
    expectPoints(d.paths[1], {{0.0, 0.0, 0.0, 2.0}});
}

// The first word of a binary file tells its byte order and whether its
// records are framed; every form of the same records gives the same set.
TEST_F(ResultFiles, BinaryFormsAndTheirDetection) {
    smallGrid();
    addFlowValues();
    const std::vector<std::vector<resultstest::Field>> records = {
        {I(2), F(13.5f), F(5.25f), F(0.25f), F(0.0f), F(3.0f), I(49), I(0)},
        {I(2), F(1.5f), F(7.5f), F(0.75f), F(0.0f), F(-1.0f), I(1), I(0)},
        {I(1), F(4.5f), F(7.0f), F(1.0f), F(0.0f), F(8.0f), I(2), I(0)},
    };
    const struct Case {
        const char* name;
        bool markers;
        Order order;
        unsigned char firstByte;
    } cases[] = {
        {"markers, little-endian", true, Order::little, 84},
        {"markers, big-endian", true, Order::big, 0},
        {"no markers, little-endian", false, Order::little, 'P'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = resultstest::binaryFile(records, c.markers, c.order);
        ASSERT_EQ(static_cast<unsigned char>(bytes[0]), c.firstByte);
        if (c.order == Order::big) {
            ASSERT_EQ(bytes[3], 84);
        }
        const std::string path = scratch.write("run.bin", bytes);
        ASSERT_TRUE(ptiImportMODPATHPathlineFile(path.c_str()));
        EXPECT_TRUE(messages.empty()) << messages.texts().front();
        const ParticleData& d = last();
        ASSERT_EQ(d.pathCount, 2);
        expectPoints(d.paths[0], {{4.5, 7.0, smallElevation(1, 1.0), 8.0}});
        expectPoints(d.paths[1], {{1.5, 7.5, smallElevation(1, 0.75), -1.0}, {13.5, 5.25, smallElevation(3, 0.25), 3.0}});
        ptDeleteAllParticleSets();
    }
}

// A binary file that ends inside its header or a record is refused whole.
TEST_F(ResultFiles, TruncatedBinaryFilesAddNothing) {
    smallGrid();
    addFlowValues();
    using R = std::vector<std::vector<resultstest::Field>>;
    const R endpoint = {{I(1), I(2), F(1), F(2), F(0.5f), F(3), F(1), F(2), F(0.5f), I(2), I(1), I(0), I(11), F(0)}};
    const R series = {{I(0), I(1), I(2), F(1), F(2), F(3), F(0.5f), F(4), I(0)}};
    const R pathline = {{I(1), F(1), F(2), F(0.5f), F(3), F(4), I(2), I(0)}};
    const struct Case {
        const char* name;
        const R* records;
        bool (*open)(const char*);
        const char* message;
    } cases[] = {
        {"endpoint", &endpoint, ptiImportMODPATHEndpointFile, "Error: Unable to read MODPATH endpoint file."},
        {"pathline", &pathline, ptiImportMODPATHPathlineFile, "Error: Unable to read MODPATH pathline file."},
        {"time series", &series, ptiImportMODPATHTimeSeriesFile, "Error: Unable to read MODPATH time series file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool markers : {true, false}) {
            const std::string whole = resultstest::binaryFile(*c.records, markers, Order::little);
            const std::size_t header = markers ? 92 : 84;
            ASSERT_TRUE(c.open(scratch.write("whole.bin", whole).c_str()));
            EXPECT_TRUE(messages.empty());
            ptDeleteAllParticleSets();
            // Cut inside the record, inside the header, and an empty file.
            for (const std::size_t keep : {whole.size() - 1, whole.size() - 9, header - 1, std::size_t{3}, std::size_t{0}}) {
                SCOPED_TRACE(keep);
                messages.clear();
                EXPECT_FALSE(c.open(scratch.write("cut.bin", whole.substr(0, keep)).c_str()));
                EXPECT_EQ(messages.texts(), std::vector<std::string>{c.message});
                EXPECT_EQ(ptSetCount, 0);
            }
            messages.clear();
        }
    }
}

// Records that cannot be placed are skipped and counted, and the rest of
// the file is read.
TEST_F(ResultFiles, RecordsOutsideTheTablesAreSkipped) {
    smallGrid();
    addFlowValues();
    const struct Case {
        const char* name;
        bool (*open)(const char*);
        const char* text;
        int paths;
        int skipped;
    } cases[] = {
        {"endpoint cells", ptiImportMODPATHEndpointFile,
         "@ compact\n"
         "1 0 1 7 0.5 1 1 7 0.5 1 1 1 1 0\n"
         "1 61 1 7 0.5 1 1 7 0.5 1 1 1 1 0\n"
         "1 1 1 7 0.5 1 1 7 0.5 -4 1 1 1 0\n"
         "1 1 1 7 0.5 1 1 7 0.5 1 1 1 1 0\n",
         1, 3},
        {"endpoint columns, rows, layers", ptiImportMODPATHEndpointFile,
         "@\n"
         "1 6 1 1 1 7 0 0.5 1 1 7 0.5 1 1 1 1 1 1 0\n"
         "1 1 5 1 1 7 0 0.5 1 1 7 0.5 1 1 1 1 1 1 0\n"
         "1 1 1 1 1 7 0 0.5 1 1 7 0.5 1 1 4 1 1 1 0\n"
         "1 1 1 1 1 7 0 0.5 1 1 7 0.5 1 1 0 1 1 1 0\n"
         "1 1 1 1 1 7 0 0.5 1 1 7 0.5 1 1 99999999999 1 1 1 0\n"
         "1 5 4 3 1 7 0 0.5 1 1 7 0.5 1 1 1 1 1 1 0\n",
         1, 5},
        {"pathline ids and cells", ptiImportMODPATHPathlineFile,
         "@ compact\n"
         "0 1 7 0.5 0 1 1 0\n"
         "-3 1 7 0.5 0 1 1 0\n"
         "10000001 1 7 0.5 0 1 1 0\n"
         "2 1 7 0.5 0 1 61 0\n"
         "2 1 7 0.5 0 1 60 0\n",
         2, 4},
        {"time series ids, indices and cells", ptiImportMODPATHTimeSeriesFile,
         "@ compact\n"
         "-1 1 1 1 7 0 0.5 1 0\n"
         "0 0 1 1 7 0 0.5 1 0\n"
         "10000000 1 1 1 7 0 0.5 1 0\n"
         "0 1 0 1 7 0 0.5 1 0\n"
         "1 1 1 1 7 0 0.5 1 0\n",
         1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const std::string path = scratch.write("odd records.txt", c.text);
        ASSERT_TRUE(c.open(path.c_str()));
        EXPECT_EQ(last().pathCount, c.paths);
        EXPECT_EQ(messages.all(),
                  (std::vector<std::pair<int, std::string>>{
                      {mkWarning, std::to_string(c.skipped) +
                                      " records of odd records.txt lie outside the grid or have no valid particle id "
                                      "or time point; they were skipped."}}));
        ptDeleteAllParticleSets();
    }

    // Without a flow model a path point's cell is not looked at.
    modflowPresent = 0;
    messages.clear();
    ASSERT_TRUE(ptiImportMODPATHPathlineFile(scratch.write("free.txt", "@ compact\n1 1 7 0.5 0 1 999 0\n").c_str()));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(last().pathCount, 1);
}

// A few records naming ids or time points in the millions would have a
// small damaged file take gigabytes: such a file is refused whole, while
// one record per id or time point, however far they reach, is read.
TEST_F(ResultFiles, IdsAndTimePointsFarBeyondTheRecordsAreRefused) {
    smallGrid();
    addFlowValues();
    const struct Case {
        const char* name;
        bool (*open)(const char*);
        const char* text;
    } cases[] = {
        {"pathline id", ptiImportMODPATHPathlineFile, "@ compact\n1 1 7 0.5 0 1 1 0\n9999999 1 7 0.5 0 1 1 0\n"},
        {"time point", ptiImportMODPATHTimeSeriesFile, "@ compact\n1 1 1 1 7 0 0.5 1 0\n9999999 1 1 1 7 0 0.5 1 0\n"},
        {"time points of several ids", ptiImportMODPATHTimeSeriesFile,
         "@ compact\n600000 1 1 1 7 0 0.5 1 0\n600000 2 1 1 7 0 0.5 1 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const std::string path = scratch.write("sparse.txt", c.text);
        EXPECT_FALSE(c.open(path.c_str()));
        EXPECT_EQ(messages.all(), (std::vector<std::pair<int, std::string>>{
                                      {mkStop, "The particle ids or time points of sparse.txt lie far beyond its 2 "
                                               "records; the file is taken as damaged and was not read."}}));
        EXPECT_EQ(ptCurrentSet, nullptr);
    }
    // Half a million time points of one particle stay within what a file of
    // two records may name.
    messages.clear();
    ASSERT_TRUE(ptiImportMODPATHTimeSeriesFile(
        scratch.write("far.txt", "@ compact\n1 1 1 1 7 0 0.5 1 0\n500000 1 1 1 7 0 0.5 2 0\n").c_str()));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(last().paths[0].pointCount, 500001);
}

TEST_F(ResultFiles, NamesAndFilesThatCannotBeOpened) {
    smallGrid();
    addFlowValues();
    // The base name gives way to the whole suffix.
    const std::string longName(60, 'n');
    ASSERT_TRUE(ptiImportMODPATHTimeSeriesFile(scratch.write(longName + ".ts", "@\n0 1 1 1 1 1 7 0 0.5 1 0\n").c_str()));
    EXPECT_EQ(std::string(last().name), std::string(35, 'n') + " (time series)");
    EXPECT_EQ(std::string(ptCurrentSet->name), last().name);

    const struct Case {
        bool (*open)(const char*);
        const char* message;
    } cases[] = {
        {ptiImportMODPATHEndpointFile, "Error:  Unable to open MODPATH endpoint file."},
        {ptiImportMODPATHPathlineFile, "Error:  Unable to open MODPATH pathline file."},
        {ptiImportMODPATHTimeSeriesFile, "Error:  Unable to open MODPATH time series file."},
    };
    for (const Case& c : cases) {
        messages.clear();
        EXPECT_FALSE(c.open(scratch.file("missing.txt").c_str()));
        EXPECT_EQ(messages.texts(), std::vector<std::string>{c.message});
    }
    EXPECT_EQ(ptSetCount, 1);
}

// The Import command reaches the readers while a flow model exists.
TEST_F(ResultFiles, ImportCommandReadsAResultFile) {
    smallGrid();
    addFlowValues();
    const std::string path = scratch.write("flow.pth", "@ compact\n1 1 7 0.5 0 1 1 0\n1 2 7 0.5 0 2 1 0\n");
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({
            zuvtest::whenShown(252,
                               [] {
                                   zuvtest::clickItem(252, 13);
                                   zuvtest::clickItem(252, 1);
                               }),
            filestest::answerFileDialog(path),
        });
        EXPECT_NE(ptImportParticles(), 0);
        EXPECT_TRUE(script.finished());
    });
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(ptSetCount, 1);
    EXPECT_STREQ(ptCurrentSet->name, "flow (pathline)");
    EXPECT_EQ(ptCurrentSet->data->paths[0].pointCount, 2);
}

}  // namespace
}  // namespace modpath_results_test
