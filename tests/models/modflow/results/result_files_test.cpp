// Head, drawdown and cell-by-cell flow files read into data sets: files of
// an independent FORTRAN producer in every layout, published model output,
// and the edge cases of hand-built files.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "results_fixture.h"
#include "support/test_data.h"

namespace {

namespace fs = std::filesystem;

// Each label is exactly 16 characters, padding included, because FortranBytes::text copies 16
// bytes whatever the length. A shorter one would put its terminating zero, and perhaps bytes
// behind it, into the header.
const char* kHead = "            HEAD";
const char* kDrawdown = "        DRAWDOWN";
const char* kRight = "FLOW RIGHT FACE ";
const char* kFront = "FLOW FRONT FACE ";
const char* kStorage = "         STORAGE";

bool mentions(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

// The run first, first + step and so on, n values long: filled(6, 7) is 7 to 12. Layers with
// different runs make a swapped layer or a shifted cell show in a comparison.
std::vector<float> filled(int n, float first, float step = 1.0f) {
    std::vector<float> v;
    for (int q = 0; q < n; ++q) v.push_back(first + step * q);
    return v;
}

// ---- The independent producer -----------------------------------------------------------

#if defined(ZUV_RESULTS_WRITER) && defined(ZUV_RESULTS_WRITER_SPLIT)

// The producer's formulas (results_writer.f90).
float producerHead(int kper, int kstp, int ilay, int i, int j) {
    // Two cells carry marker heads in place of the formula, so that they can be seen flagged
    // inactive. The other values are multiples of 1/8 and exact in a float, which allows
    // EXPECT_EQ: period 1, step 1, cell (1, 1, 1) is 100 + 10 + 1 + 0.5 + 0.25 + 0.125 = 111.875.
    if (ilay == 2 && i == 3 && j == 4) return -999.0f;
    if (ilay == 3 && i == 7 && j == 10) return -888.0f;
    return 100.0f + 10.0f * kper + kstp + 0.5f * ilay + 0.25f * i + 0.125f * j;
}

class ProducerFiles : public ResultGrid {
protected:
    struct Variant {
        const char* label;
        const char* program;
        const char* access;
        bool bigEndian;
    };
    // Runs the producer into a folder of its own; the base path of its files.
    std::string produce(const Variant& v) {
        // Each variant has its own folder, but the files in it are called run in all of them. The
        // data set name comes from the file name and is part of the snapshot comparison, so
        // differing base names would make equal data compare unequal.
        const std::string dir = scratch_->file(v.label);
        fs::create_directories(dir);
        // Set in front of the command, the variable holds for this one run; the gfortran runtime
        // reads it and writes big-endian unformatted files. The quotes keep a path with spaces in
        // one argument.
        std::string command = std::string(v.bigEndian ? "GFORTRAN_CONVERT_UNIT=big_endian " : "") + "'" +
                              v.program + "' " + v.access + " '" + dir + "/run'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return dir + "/run";
    }
};

TEST_F(ProducerFiles, EveryLayoutGivesTheSameDataSets) {
    build(7, 10, 3);
    // Must come before the reads: without a simulation the head reader flags no cell, and the
    // heads of -999 and -888 would enter the minimum as ordinary values.
    withModel();
    const Variant variants[] = {
        {"sequential", ZUV_RESULTS_WRITER, "sequential", false},
        {"stream", ZUV_RESULTS_WRITER, "stream", false},
        {"sequential-big", ZUV_RESULTS_WRITER, "sequential", true},
        {"stream-big", ZUV_RESULTS_WRITER, "stream", true},
        {"split", ZUV_RESULTS_WRITER_SPLIT, "sequential", false},
    };
    std::vector<DataSetSnapshot> heads, drawdowns, vectors, magnitudes;
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.label);
        const std::string base = produce(v);
        EXPECT_TRUE(read(base + ".hed", false).empty());
        heads.push_back(activeScalar());
        EXPECT_TRUE(read(base + ".ddn", false).empty());
        drawdowns.push_back(activeScalar());
        // One flow file makes two data sets, the vectors and their magnitudes, so the active
        // scalar set is now the magnitudes and no longer the drawdowns.
        EXPECT_TRUE(read(base + ".ccf", true).empty());
        vectors.push_back(activeVector());
        magnitudes.push_back(activeScalar());
    }
    // The split build really splits: a 10 x 7 layer comes in six pieces,
    // each continued piece marked by a negative length.
    const std::string split = zuvtest::readWholeFile(scratch_->file("split") + "/run.hed");
    // The header record is 44 bytes between two 4-byte markers, 52 in all, so the opening marker
    // of the first value record is at bytes 52 to 55.
    ASSERT_GT(split.size(), 56u);
    std::int32_t second;
    std::memcpy(&second, split.data() + 52, 4);
    // 48 bytes are 12 floats. The 70 floats of a layer take 280 bytes: five pieces of 48 and a
    // last one of 40.
    EXPECT_EQ(second, -48);

    // Whole snapshots are compared, with names, times, ranges and flags. Variant 0 is the
    // reference, so checking it against the formulas below covers the others too.
    for (std::size_t v = 1; v < heads.size(); ++v) {
        SCOPED_TRACE(variants[v].label);
        EXPECT_TRUE(heads[v] == heads[0]);
        EXPECT_TRUE(drawdowns[v] == drawdowns[0]);
        EXPECT_TRUE(vectors[v] == vectors[0]);
        EXPECT_TRUE(magnitudes[v] == magnitudes[0]);
    }

    const DataSetSnapshot& h = heads[0];
    EXPECT_EQ(h.name, "run_Heads");
    EXPECT_EQ(drawdowns[0].name, "run_DrawDown");
    EXPECT_EQ(vectors[0].name, "run_Vel");
    EXPECT_EQ(magnitudes[0].name, "run_Mag");
    ASSERT_EQ(h.steps.size(), 4u);
    const double times[] = {5, 10, 15, 20};
    int stepIndex = 0;
    for (int kper = 1; kper <= 2; ++kper)
        for (int kstp = 1; kstp <= 2; ++kstp, ++stepIndex) {
            const StepSnapshot& s = h.steps[stepIndex];
            EXPECT_EQ(s.time, times[stepIndex]);
            ASSERT_EQ(s.values.size(), 210u);
            ASSERT_EQ(s.flags.size(), 210u);
            for (int k = 1; k <= 3; ++k)
                for (int i = 1; i <= 7; ++i)
                    for (int j = 1; j <= 10; ++j) {
                        // Columns run fastest, then rows, then layers. Layer 2, row 3, column 4 is
                        // at (7 + 2) * 10 + 3 = 93.
                        const int at = ((k - 1) * 7 + (i - 1)) * 10 + (j - 1);
                        const float want = producerHead(kper, kstp, k, i, j);
                        EXPECT_EQ(s.values[at], want);
                        EXPECT_EQ(s.flags[at], want < 0 ? 0 : 1) << k << " " << i << " " << j;
                    }
            // Inactive cells stay out of the range: the minimum is not -999, and the maximum is in
            // column 9 because the last cell, in column 10, holds -888. For period 2, step 2 it is
            // 100 + 20 + 2 + 1.5 + 1.75 + 1.125 = 126.375.
            EXPECT_FLOAT_EQ(s.min, producerHead(kper, kstp, 1, 1, 1));
            EXPECT_FLOAT_EQ(s.max, producerHead(kper, kstp, 3, 7, 9));
        }
    EXPECT_FLOAT_EQ(h.min, producerHead(1, 1, 1, 1, 1));
    EXPECT_FLOAT_EQ(h.max, producerHead(2, 2, 3, 7, 9));

    ASSERT_EQ(vectors[0].steps.size(), 4u);
    // The time of a flow step is a code, period * 100000 + step, so 200001 is period 2, step 1.
    const double codes[] = {100001, 100002, 200001, 200002};
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(vectors[0].steps[s].time, codes[s]);
        EXPECT_EQ(magnitudes[0].steps[s].time, codes[s]);
    }
    // Cell (row 3, column 4, layer 2) of period 1, step 1, worked by hand:
    // flow = t 1000 + 110 + layer + row / 2 - column / 4 for term t (3
    // right, 4 front, 5 lower). Inside the grid each component is the mean
    // of the cell's two faces: along rows (-y) of front and front of row 2;
    // along columns (+x) of right and right of column 3; along layers (-z)
    // of lower and lower of layer 1.
    const int at = ((2 - 1) * 7 + (3 - 1)) * 10 + (4 - 1);
    const float* v = vectors[0].steps[0].values.data() + 3 * at;
    // Each "before" value differs from its partner in one index: column 3 gives 0.75 in place of
    // 1.0, row 2 gives 1.0 in place of 1.5, layer 1 gives 1 in place of 2. The means are 3112.625,
    // 4112.25 and 5112.
    const double right = 3000 + 110 + 2 + 1.5 - 1.0, rightBefore = 3000 + 110 + 2 + 1.5 - 0.75;
    const double front = 4000 + 110 + 2 + 1.5 - 1.0, frontBefore = 4000 + 110 + 2 + 1.0 - 1.0;
    const double lower = 5000 + 110 + 2 + 1.5 - 1.0, lowerBefore = 5000 + 110 + 1 + 1.5 - 1.0;
    EXPECT_FLOAT_EQ(v[0], (right + rightBefore) / 2);
    // Front and lower flows are positive towards higher rows and layers, which lie towards -y and
    // -z in this grid, hence the minus signs.
    EXPECT_FLOAT_EQ(v[1], -(front + frontBefore) / 2);
    EXPECT_FLOAT_EQ(v[2], -(lower + lowerBefore) / 2);
    EXPECT_FLOAT_EQ(magnitudes[0].steps[0].values[at],
                    static_cast<float>(std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2])));
}

#endif

// ---- Published model output ------------------------------------------------------------

const std::string kMf96 = zuvtest::testData("modflow-data/mf96/");

TEST_F(ResultGrid, PublishedHeadFileEndsWithTheListedHeads) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf96/fhb.hd");
    build(3, 10, 1);
    EXPECT_TRUE(read(kMf96 + "fhb.hd", false).empty());
    const DataSetSnapshot h = activeScalar();
    EXPECT_EQ(h.name, "fhb_Heads");
    ASSERT_EQ(h.steps.size(), 20u);
    EXPECT_EQ(h.steps.back().time, 1000.0);
    // The listing's table of the last step, to its two decimals.
    const double listed[3][10] = {{7.22, 6.78, 6.25, 5.70, 5.12, 4.54, 3.94, 3.31, 2.67, 2.00},
                                  {7.65, 6.87, 6.27, 5.70, 5.13, 4.54, 3.94, 3.31, 2.67, 2.00},
                                  {7.22, 6.78, 6.25, 5.70, 5.12, 4.54, 3.94, 3.31, 2.67, 2.00}};
    // A listing rounded to two decimals may be off by half its last digit, 0.005. With a single
    // layer the index is just row * 10 + column.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 10; ++j) EXPECT_NEAR(h.steps.back().values[i * 10 + j], listed[i][j], 0.005);
    // No simulation was set up and the grid's one layer is in the step, so no cell is inactive and
    // no flags are stored.
    EXPECT_TRUE(h.steps.back().flags.empty());
}

TEST_F(ResultGrid, PublishedDrawdownFileKeepsLayersAStepLacksOff) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf96/tlkp1.ddn");
    build(1, 13, 4);
    EXPECT_TRUE(read(kMf96 + "tlkp1.ddn", false).empty());
    const DataSetSnapshot d = activeScalar();
    EXPECT_EQ(d.name, "tlkp1_DrawDown");
    ASSERT_EQ(d.steps.size(), 40u);
    int layerTwoOnly = 0;
    for (const StepSnapshot& s : d.steps) {
        if (s.flags.empty()) continue;
        bool onlyTwo = true;
        // The 52 cells are four layers of 13, so at / 13 is the layer counted from 0, and cells 13
        // to 25 are layer 2. A layer the step lacks must have flag 0 and value 0, not values left
        // from another step.
        for (int at = 0; at < 52; ++at) {
            const bool inTwo = at / 13 == 1;
            if (s.flags[at] != (inTwo ? 1 : 0)) onlyTwo = false;
            if (!inTwo && s.values[at] != 0.0f) onlyTwo = false;
        }
        layerTwoOnly += onlyTwo;
    }
    EXPECT_EQ(layerTwoOnly, 39);
}

TEST_F(ResultGrid, PublishedBudgetFilesWithoutFaceFlowsAreRefused) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf96/tlkp1.bud");
    const struct {
        const char* file;
        int nrow, ncol, nlay;
    } cases[] = {{"fhb.cbc", 3, 10, 1}, {"tlkp1.bud", 1, 13, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        build(c.nrow, c.ncol, c.nlay);
        // Counted after build, so that whatever the grid brings along is part of the baseline. The
        // file count shows that a refusal leaves no extra file in the scratch folder.
        const int scalars = scalarCount();
        const std::size_t files = scratch_->fileCount();
        const std::vector<std::string> said = read(kMf96 + c.file, true);
        EXPECT_EQ(said, std::vector<std::string>{"Flow information not found in CCF file."});
        EXPECT_EQ(scalarCount(), scalars);
        EXPECT_EQ(vectorCount(), 0);
        EXPECT_EQ(scratch_->fileCount(), files);
        // TearDown runs once, after the loop, so each round clears up for itself: data sets first,
        // then the grid, in the order TearDown uses.
        fnDeleteAllFunctions(&gd3DGrid.scalarDataSets);
        grid_.reset();
    }
}

// ---- Hand-built head files -------------------------------------------------------------

// A 2-row, 3-column, 2-layer grid: six cells a layer.
class HandHeads : public ResultGrid {
protected:
    void SetUp() override {
        ResultGrid::SetUp();
        build(2, 3, 2);
    }
};

TEST_F(HandHeads, ByteOrderAndMarkersDoNotChangeTheDataSet) {
    std::vector<DataSetSnapshot> seen;
    for (bool markers : {true, false})
        for (bool big : {false, true}) {
            // The same two steps in four encodings. The file name stays h.hed, so the names in the
            // snapshots are equal as well.
            FortranBytes b(markers, big);
            b.head(1, 1, 2.5f, kHead, 3, 2, 1, filled(6, 1)).head(1, 1, 2.5f, kHead, 3, 2, 2, filled(6, 7));
            b.head(2, 1, 5.0f, kHead, 3, 2, 1, filled(6, 11)).head(2, 1, 5.0f, kHead, 3, 2, 2, filled(6, 17));
            const std::string path = write("h.hed", b.bytes());
            EXPECT_TRUE(read(path, false).empty());
            seen.push_back(activeScalar());
        }
    for (const DataSetSnapshot& s : seen) EXPECT_TRUE(s == seen[0]);
    ASSERT_EQ(seen[0].steps.size(), 2u);
    EXPECT_EQ(seen[0].steps[1].time, 5.0);
    // Layer 2 follows layer 1 in the values of a step: the runs 11 to 16 and 17 to 22 join to 11
    // to 22. The range of the set spans both steps, from 1 in the first to 22 in the second.
    EXPECT_EQ(seen[0].steps[1].values, filled(12, 11));
    EXPECT_EQ(seen[0].min, 1.0);
    EXPECT_EQ(seen[0].max, 22.0);
}

TEST_F(HandHeads, NamesFollowTheLabel) {
    const struct {
        const char* text;
        const char* name;
    } cases[] = {{kHead, "h_Heads"}, {kDrawdown, "h_DrawDown"}, {"      SUBSIDENCE", "h"}};
    for (const auto& c : cases) {
        FortranBytes b(true, false);
        b.head(1, 1, 1.0f, c.text, 3, 2, 1, filled(6, 1)).head(1, 1, 1.0f, c.text, 3, 2, 2, filled(6, 1));
        // The name is cut at the first dot, so h.x.hed gives h. The head and drawdown labels add a
        // suffix; the third label leaves the bare name.
        read(write("h.x.hed", b.bytes()), false);
        EXPECT_EQ(gd3DGrid.scalarDataSets.active->name, c.name);
    }
}

TEST_F(HandHeads, NoFlowAndDryHeadsAreInactiveOnlyWithASimulation) {
    FortranBytes b(true, false);
    // -999.0005 is near enough to the no-flow head to be flagged and -998.9 is not, so the match
    // has a tolerance, here between 0.0005 and 0.1. The file is read twice, and the flags appear
    // once the simulation exists.
    b.head(1, 1, 1.0f, kHead, 3, 2, 1, {1, -999.0005f, 3, 4, 5, 6}).head(1, 1, 1.0f, kHead, 3, 2, 2,
                                                                        {7, 8, -888.0f, 10, 11, -998.9f});
    const std::string path = write("h.hed", b.bytes());
    read(path, false);
    EXPECT_TRUE(activeScalar().steps[0].flags.empty());
    EXPECT_EQ(activeScalar().min, -999.0005f);
    withModel();
    read(path, false);
    const DataSetSnapshot s = activeScalar();
    EXPECT_EQ(s.steps[0].flags, (std::vector<std::uint8_t>{1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1}));
    EXPECT_FLOAT_EQ(s.min, -998.9f);
    EXPECT_EQ(s.max, 11.0);
}

TEST_F(HandHeads, StepsBeginWithANewStepOrLayerOne) {
    // The first record is of layer 2; then a step that holds only layer 2,
    // then a record of a layer the grid lacks, then a full step.
    FortranBytes b(true, false);
    b.head(1, 1, 1.0f, kHead, 3, 2, 2, filled(6, 1));
    b.head(2, 1, 2.0f, kHead, 3, 2, 2, filled(6, 11));
    b.head(2, 1, 2.0f, kHead, 3, 2, 5, filled(6, 99));
    b.head(3, 1, 3.0f, kHead, 3, 2, 1, filled(6, 21)).head(3, 1, 3.0f, kHead, 3, 2, 2, filled(6, 31));
    const std::vector<std::string> said = read(write("h.hed", b.bytes()), false);
    // The record of layer 5 adds no step and none of its values from 99 up, and reading goes on to
    // step 3 behind it.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("h.hed"), std::string::npos);
    const DataSetSnapshot s = activeScalar();
    ASSERT_EQ(s.steps.size(), 3u);
    // Neither step has a layer 1, so the changed step number is what separates them. The absent
    // layer is zeros with flag 0 even without a simulation, and those zeros stay out of the range:
    // the first minimum is 1, not 0.
    for (int n = 0; n < 2; ++n) {
        const std::vector<float>& v = s.steps[n].values;
        EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 6), std::vector<float>(6, 0.0f));
        EXPECT_EQ(std::vector<float>(v.begin() + 6, v.end()), filled(6, n == 0 ? 1.0f : 11.0f));
        EXPECT_EQ(s.steps[n].flags, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1}));
        EXPECT_EQ(s.steps[n].min, n == 0 ? 1.0 : 11.0);
    }
    EXPECT_TRUE(s.steps[2].flags.empty());
    EXPECT_EQ(s.steps[2].values, (std::vector<float>{21, 22, 23, 24, 25, 26, 31, 32, 33, 34, 35, 36}));
}

TEST_F(HandHeads, BrokenEndsKeepTheCompleteSteps) {
    FortranBytes b(true, false);
    b.head(1, 1, 1.0f, kHead, 3, 2, 1, filled(6, 1)).head(1, 1, 1.0f, kHead, 3, 2, 2, filled(6, 7));
    b.head(2, 1, 2.0f, kHead, 3, 2, 1, filled(6, 11)).head(2, 1, 2.0f, kHead, 3, 2, 2, filled(6, 17));
    const std::string whole = b.bytes();
    // A layer takes 84 bytes: 52 for the header record, 32 for 24 value bytes and their markers.
    // Cutting 10 removes the closing marker and 6 value bytes; cutting 60 removes the value record
    // and 28 bytes of the header record. The last case puts 16 where the closing marker must
    // repeat 24, with an explicit length because the string holds zero bytes.
    const struct {
        const char* label;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"values cut", whole.substr(0, whole.size() - 10), "ends inside a record"},
        {"header cut", whole.substr(0, whole.size() - 60), "ends inside a record"},
        {"marker damaged", whole.substr(0, whole.size() - 4) + std::string("\x10\0\0\0", 4), "damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<std::string> said = read(write("cut.hed", c.bytes), false);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_TRUE(mentions(said, "cut.hed"));
        EXPECT_TRUE(mentions(said, c.says));
        const DataSetSnapshot s = activeScalar();
        // Layer 1 of step 2 is whole in all three files, yet the step is dropped because its layer
        // 2 is not. Its values 11 to 16 must not reach the range either, so the maximum stays 12.
        ASSERT_EQ(s.steps.size(), 1u);
        EXPECT_EQ(s.steps[0].values, filled(12, 1));
        EXPECT_EQ(s.max, 12.0);
    }
}

TEST_F(HandHeads, BadFilesAreRefusedWithNothingMade) {
    FortranBytes good(true, false);
    good.head(1, 1, 1.0f, kHead, 3, 2, 1, filled(6, 1));
    FortranBytes huge(false, false);
    // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits. Without markers the empty value list
    // adds no bytes, so this file is a bare header.
    huge.head(1, 1, 1.0f, kHead, 65536, 65536, 1, {});
    FortranBytes otherGrid(true, false);
    // Two columns by three rows are six cells, as many as a layer of the grid has, so comparing
    // cell counts alone would accept this file.
    otherGrid.head(1, 1, 1.0f, kHead, 2, 3, 1, filled(6, 1));
    const struct {
        const char* label;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "bad.hed is not a MODFLOW head"},
        {"shorter than a header", good.bytes().substr(0, 30), "bad.hed is not a MODFLOW head"},
        {"first word 0", std::string(200, '\0'), "bad.hed is not a MODFLOW head"},
        {"layer size overflows", huge.bytes(), "bad.hed gives a layer size"},
        {"other grid", otherGrid.bytes(), "Rows and columns of head file do not match the current grid."},
    };
    const int scalars = scalarCount();
    DataSet* active = gd3DGrid.scalarDataSets.active;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<std::string> said = read(write("bad.hed", c.bytes), false);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_TRUE(mentions(said, c.says)) << said[0];
        EXPECT_EQ(scalarCount(), scalars);
        // The same object must still be active: a refused file does not change the selection.
        EXPECT_EQ(gd3DGrid.scalarDataSets.active, active);
    }
}

// This uses ResultGrid itself because HandHeads and HandFlows build a grid in SetUp. The flow
// reader is given a head file and still reports the missing grid, so that check comes before any
// judgement of the contents.
TEST_F(ResultGrid, WithoutGridCellsNothingIsRead) {
    FortranBytes b(true, false);
    b.head(1, 1, 1.0f, kHead, 3, 2, 1, filled(6, 1));
    const std::string path = write("h.hed", b.bytes());
    EXPECT_EQ(read(path, false), std::vector<std::string>{"Cannot read scalar function without first reading grid"});
    EXPECT_EQ(read(path, true), std::vector<std::string>{"Cannot read CCF file without first reading grid"});
    EXPECT_EQ(scalarCount(), 0);
    EXPECT_EQ(vectorCount(), 0);
}

// ---- Hand-built flow files -------------------------------------------------------------

// A 2-row, 3-column, 2-layer grid: twelve cells.
class HandFlows : public ResultGrid {
protected:
    void SetUp() override {
        ResultGrid::SetUp();
        build(2, 3, 2);
    }
    // Storage is written even when faces is false, so a step without face flows is still present
    // in the file. The right flow is the period and the front flow the step, so a component tells
    // which step it came from.
    static void step(FortranBytes& b, int kstp, int kper, bool faces = true) {
        b.flow(kstp, kper, kStorage, 3, 2, 2, filled(12, 500));
        if (!faces) return;
        b.flow(kstp, kper, kRight, 3, 2, 2, std::vector<float>(12, kper));
        b.flow(kstp, kper, kFront, 3, 2, 2, std::vector<float>(12, kstp));
    }
};

TEST_F(HandFlows, StepsAreCodedByPeriodAndStep) {
    FortranBytes b(true, true);
    for (int kper = 1; kper <= 3; ++kper)
        for (int kstp = 1; kstp <= 2; ++kstp) step(b, kstp, kper);
    EXPECT_TRUE(read(write("run.ccf", b.bytes()), true).empty());
    const DataSetSnapshot v = activeVector(), m = activeScalar();
    EXPECT_EQ(v.name, "run_Vel");
    EXPECT_EQ(m.name, "run_Mag");
    ASSERT_EQ(v.steps.size(), 6u);
    EXPECT_EQ(v.steps[2].time, 2.0 * 100000 + 1);
    EXPECT_EQ(m.steps[2].time, 200001.0);
    // Period 2, step 1, cell (row 1, column 1, layer 1): the first cell
    // along every direction takes its own face flows; no lower-face term
    // leaves the vertical component 0.
    EXPECT_EQ(v.steps[2].values[0], 2.0f);
    // The front flow 1 points towards -y. Averaging this edge cell with a missing neighbour taken
    // as 0 would give 1 and -0.5 for the first two components.
    EXPECT_EQ(v.steps[2].values[1], -1.0f);
    EXPECT_EQ(v.steps[2].values[2], 0.0f);
    // Both ranges are those of the magnitudes; no step carries flags.
    EXPECT_EQ(m.steps[2].min, std::sqrt(5.0f));
    // The face flows are uniform within a step, so each cell of this one has the vector (2, -1, 0)
    // and the magnitude sqrt(5). Storage, from 500 up, does not enter it.
    EXPECT_EQ(v.steps[2].max, m.steps[2].max);
    EXPECT_TRUE(m.steps[2].flags.empty());
    EXPECT_TRUE(v.steps[2].flags.empty());
}

TEST_F(HandFlows, StepsWithoutFaceFlowsAreRefused) {
    const int scalars = scalarCount();
    const struct {
        const char* label;
        bool first, last;
    } cases[] = {{"first step", false, true}, {"last step", true, false}, {"only step", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FortranBytes b(false, false);
        step(b, 1, 1, c.first);
        // With both flags false a single step is written, otherwise two. One step without face
        // flows refuses the whole file, and no data set remains from the good step, whether it
        // came before or after.
        if (c.first || c.last) step(b, 2, 1, c.last);
        const std::vector<std::string> said = read(write("run.ccf", b.bytes()), true);
        EXPECT_EQ(said, std::vector<std::string>{"Flow information not found in CCF file."});
        EXPECT_EQ(scalarCount(), scalars);
        EXPECT_EQ(vectorCount(), 0);
    }
}

TEST_F(HandFlows, BadFilesAreRefusedWithNothingMade) {
    FortranBytes huge(true, false);
    // 2048 * 2048 * 2048 is 2^33, too large for 32 bits though not for 64.
    huge.flow(1, 1, kRight, 2048, 2048, 2048, {});
    // 2^30 columns, rows and layers: their product overflows 64 bits.
    FortranBytes vast(true, false);
    vast.flow(1, 1, kRight, 1 << 30, 1 << 30, 1 << 30, {});
    // The compact budget form marks its records by a negative NLAY.
    FortranBytes compact(true, false);
    compact.flow(1, 1, kRight, 3, 2, -3, {});
    // Rows and columns match and just the layers differ, 3 against 2, so the layer count has to be
    // compared too.
    FortranBytes otherGrid(true, false);
    otherGrid.flow(1, 1, kRight, 3, 2, 3, filled(18, 1));
    FortranBytes good(true, false);
    // Cut by 7 bytes below, this file loses its last marker and 3 bytes of the front flows of step
    // 2. Step 1 is whole and is kept.
    step(good, 1, 1);
    step(good, 2, 1);
    const struct {
        const char* label;
        std::string bytes;
        const char* says;
        bool kept;
    } cases[] = {
        {"first word 0", std::string(100, '\0'), "bad.ccf is not a MODFLOW cell-by-cell flow file.", false},
        {"array overflows", huge.bytes(), "bad.ccf gives an array size", false},
        {"counts of 2^30", vast.bytes(), "bad.ccf gives an array size", false},
        {"a compact budget file", compact.bytes(), "bad.ccf is a compact budget file", false},
        {"other grid", otherGrid.bytes(), "Rows, columns, and layers of CCF file do not match the current grid.",
         false},
        {"cut in the second step", good.bytes().substr(0, good.bytes().size() - 7), "bad.ccf ends inside a record",
         true},
    };
    const int scalars = scalarCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<std::string> said = read(write("bad.ccf", c.bytes), true);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_TRUE(mentions(said, c.says)) << said[0];
        EXPECT_EQ(vectorCount(), c.kept ? 1 : 0);
        // The kept step makes a vector set and a scalar set of magnitudes. Both are deleted before
        // the scalar count is compared, which also shows that exactly one scalar set was added.
        if (c.kept) {
            EXPECT_EQ(activeVector().steps.size(), 1u);
            fnDeleteAllFunctions(&gd3DGrid.vectorDataSets);
            DataSet* mag = gd3DGrid.scalarDataSets.active;
            fnDeleteFunction(&gd3DGrid.scalarDataSets, &mag);
        }
        EXPECT_EQ(scalarCount(), scalars);
    }
}

TEST(ResultWords, SwapsReverseTheFourBytes) {
    // 44 is the length of a head header record; its marker looks like 0x2C000000 when read in the
    // wrong byte order.
    EXPECT_EQ(mfiSwapInt(0x2C000000), 44);
    EXPECT_EQ(mfiSwapInt(-1), -1);
    EXPECT_EQ(mfiSwapInt(mfiSwapInt(0x12345678)), 0x12345678);
    EXPECT_EQ(mfiSwapFloat(mfiSwapFloat(1.5f)), 1.5f);
    // 1.0f is 0x3F800000, so its reversed bytes are 0x0000803F. They are compared as bits, copied
    // with memcpy to avoid a numeric conversion.
    const float swapped = mfiSwapFloat(1.0f);
    std::uint32_t bits;
    std::memcpy(&bits, &swapped, 4);
    EXPECT_EQ(bits, 0x0000803Fu);
}

}  // namespace
