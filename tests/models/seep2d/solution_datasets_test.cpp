// The SEEP2D solution blocks of data set files: ASCII and binary blocks,
// the lists they go to, clamping, pairing, the total flow rate and its
// recomputation, and what broken blocks leave behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/files/dataset_files.h"
#include "work/files/file_open.h"
#include "data/files/file_type.h"
#include "data/models/seep2d/seep2d_datasets.h"
#include "seep2d_fixture.h"
#include "toolkit/services/file_dialogs.h"

namespace solution_datasets_test {
namespace {

// The SEEP2D fixture with the 2D mesh reachable as the data set readers'
// current object.
struct Seep2D : seeptest::Seep2D {
    // Copied before the constructor body replaces the hooks. The destructor puts them back before
    // the base destructor empties the mesh.
    FnObjectHooks saved = fnObjectHooks;
    Seep2D() {
        // Other module numbers get null, so a reader that asks for the wrong module finds no mesh
        // at all.
        fnObjectHooks.meshNodeList = [](int module) { return module == 6 ? &me2DMesh.nodes : nullptr; };
        fnObjectHooks.meshElementList = [](int module) { return module == 6 ? &me2DMesh.elements : nullptr; };
    }
    ~Seep2D() { fnObjectHooks = saved; }
};

// Node ids 1..n, and one element on the first three.
void meshOf(Seep2D& f, int n) {
    std::vector<MeshNode*> nodes;
    // The y of i % 2 makes a zigzag, so the first three nodes (1,1), (2,0), (3,1) form a real
    // triangle and not a line. With fewer than three nodes there is no element.
    for (int i = 1; i <= n; ++i) nodes.push_back(f.node(i, i, i % 2));
    if (n >= 3) f.element(1, {nodes[0], nodes[1], nodes[2]});
}

// Reads one step back from disk through the data set's file name and the step's offset, so that
// file must still exist. The mesh's highest ids give the sizes, which ties the result to the mesh
// as it is now and not as it was when the file was read.
std::vector<float> valuesOf(const DataSet* d, const DataSetTimeStep* s) {
    std::vector<float> v;
    std::vector<std::uint8_t> flags;
    EXPECT_TRUE(fnGetScalarDataFromBinaryFile(d->fileName.c_str(), s->fileOffset, me2DMesh.nodes.maxId,
                                              me2DMesh.elements.maxId, v, flags));
    return v;
}

struct Snapshot {
    std::string name;
    std::vector<double> times;
    std::vector<std::vector<float>> values;
    double min, max;
    bool operator==(const Snapshot&) const = default;
};

// Follows the order of the lists, which for time steps can differ from the order in the file.
// Every value is read from disk here, so the result stays usable after the data sets are deleted.
std::vector<Snapshot> snapshot(const DataSetList& list) {
    std::vector<Snapshot> out;
    for (const DataSet* d = list.first; d; d = d->next) {
        Snapshot s{d->name, {}, {}, d->min, d->max};
        for (const DataSetTimeStep* t = d->timeSteps; t; t = t->next) {
            s.times.push_back(t->time);
            s.values.push_back(valuesOf(d, t));
        }
        out.push_back(s);
    }
    return out;
}

// The same solution the FORTRAN writer puts in its binary files.
const char* kAsciiSolution =
    "DATASET\n"
    "BEGSEEP\n"
    "ND 4\n"
    "NAME flowrate\n"
    "TS 0 1.0\n0.5\n0.25\n-1.0\n2.0\n"
    "TS 0 0.0\n1.5\n-2.0\n0.0\n3.0\n"
    "ENDDS\n"
    "BEGSEEP\n"
    "ND 4\n"
    "NAME \"flow function\"\n"
    "TS 0 0.0\n0\n1\n2\n3\n"
    "ENDDS\n";

// Shared by the ASCII and binary tests, so both forms are held to the same numbers. A failed
// ASSERT leaves only this function, so a caller that goes on to follow list pointers has to check
// for a fatal failure itself.
void expectTheSolution(const Seep2D& f) {
    const Seep2DModel& m = seep2dModel;
    ASSERT_EQ(m.flowrateDataSets.count, 1) << ::testing::PrintToString(f.log.texts());
    ASSERT_EQ(m.flowDataSets.count, 1);
    const std::vector<Snapshot> rate = snapshot(m.flowrateDataSets), flow = snapshot(m.flowDataSets);
    EXPECT_EQ(rate[0].name, "flowrate");
    EXPECT_EQ(rate[0].times, (std::vector<double>{0.0, 1.0}));  // sorted
    // These values come second in the file, under time 0.0, so this also shows that values move
    // together with their times when steps are sorted.
    EXPECT_EQ(rate[0].values[0], (std::vector<float>{1.5f, -2.0f, 0.0f, 3.0f}));
    EXPECT_EQ(rate[0].values[1], (std::vector<float>{0.5f, 0.25f, -1.0f, 2.0f}));
    // The range covers all steps of the data set. Here both ends come from time 0.0, as the step
    // at 1.0 only spans -1.0 to 2.0.
    EXPECT_DOUBLE_EQ(rate[0].min, -2.0);
    EXPECT_DOUBLE_EQ(rate[0].max, 3.0);
    EXPECT_EQ(flow[0].name, "flow function");
    EXPECT_EQ(flow[0].values[0], (std::vector<float>{0.0f, 1.0f, 2.0f, 3.0f}));
    // Positive flows of every step of the flow-rate block.
    EXPECT_DOUBLE_EQ(m.totalFlowrate, 1.5 + 3.0 + 0.5 + 0.25 + 2.0);
    EXPECT_EQ(m.flowrateDataSets.active, m.flowrateDataSets.first);
    // The active step is the first after sorting, time 0.0, and not the first one in the file.
    EXPECT_EQ(m.flowrateDataSets.first->activeTimeStep, m.flowrateDataSets.first->timeSteps);
    // The pairing runs both ways, so each data set leads to the other.
    EXPECT_EQ(m.flowrateDataSets.first->pairedDataSet, m.flowDataSets.first);
    EXPECT_EQ(m.flowDataSets.first->pairedDataSet, m.flowrateDataSets.first);
}

// Takes the route of opening a file by path: the kind is identified from the name and the open
// stream, and that code picks the reader. The tests ignore the result and judge by the lists and
// the messages.
int openByFileOpen(const std::string& path) {
    DaFile file(std::fopen(path.c_str(), "rb"));
    if (!file) return -1;
    const int code = daIdentifyFileOrBinary(path.c_str(), file);
    return daOpenFileByPath(code, file, path.c_str());
}

TEST(Seep2DSolutionDataSets, AnAsciiFileGivesThePairedSolutionByFileOpen) {
    Seep2D f;
    meshOf(f, 4);
    const std::string path = f.scratch.write("dam.sol", kAsciiSolution);
    openByFileOpen(path);
    expectTheSolution(f);
    // The 2D mesh's own lists are not touched.
    EXPECT_EQ(me2DMesh.nodes.scalarDataSets.count, 0);
}

TEST(Seep2DSolutionDataSets, BinaryFilesOfTheFortranWriterReadAsTheAsciiForm) {
#ifndef ZUV_SEEP2D_SOLUTION_WRITER
    GTEST_SKIP() << "no FORTRAN compiler";
#else
    for (const char* mode : {"little", "big", "stream"}) {
        SCOPED_TRACE(mode);
        // A new fixture for each form empties the lists, without which the check for exactly one
        // data set would fail from the second form on.
        Seep2D f;
        meshOf(f, 4);
        const std::string path = f.scratch.file(std::string("dam_") + mode + ".sol");
        // The quotes keep a path with spaces together as one argument for the shell.
        const std::string command = std::string(ZUV_SEEP2D_SOLUTION_WRITER) + " '" + path + "' " + mode;
        ASSERT_EQ(std::system(command.c_str()), 0);
        openByFileOpen(path);
        expectTheSolution(f);
        // An ASSERT in the helper does not end this test, and the lines below follow a pointer
        // that is null when no data set was read.
        if (HasFatalFailure()) return;
        // The binary data sets read their values from the file itself.
        EXPECT_EQ(seep2dModel.flowrateDataSets.first->fileName, path);
        EXPECT_EQ(seep2dModel.flowrateDataSets.first->deleteFile, 0);
    }
#endif
}

TEST(Seep2DSolutionDataSets, ReadSolutionReadsTheSolutionFile) {
    Seep2D f;
    meshOf(f, 4);
    const std::string path = f.scratch.write("dam.sol", kAsciiSolution);
    // Goes straight to the data set reader, without the step that identifies the kind of file.
    daReadDataSetFile(path.c_str());
    expectTheSolution(f);
}

// One ASCII block after "DATASET" on a mesh of `nodes` node ids.
struct AsciiCase {
    const char* what;
    int nodes;
    std::string blocks;
    int rateSets, flowSets;
    const char* said;  // a part of a message, or null for none
};

TEST(Seep2DSolutionDataSets, AsciiBlocksThatFailLeaveNothingAndSayWhy) {
    std::string hundred;
    // Makes 99 values, matching ND 99, so the block is consistent in itself and the only thing
    // wrong is that the mesh has 100 node ids.
    for (int i = 0; i < 99; ++i) hundred += "1\n";
    const AsciiCase cases[] = {
        {"ND 99 on ids 1..100", 100, "BEGSEEP\nND 99\nNAME flowrate\nTS 0 0\n" + hundred + "ENDDS\n", 0, 0,
         "dam.sol is not compatible with corresponding object.  Number of data values is not correct on line 3."},
        {"ND 0", 3, "BEGSEEP\nND 0\n", 0, 0, "Number of Data points (ND) not defined on line 3 of "},
        {"the file ends inside a step", 3, "BEGSEEP\nND 3\nNAME flowrate\nTS 0 0\n1\n2\n", 0, 0,
         "Error reading dataset file on line 8 (premature end of file)"},
        {"a value that is no number", 3, "BEGSEEP\nND 3\nNAME head\nTS 0 0\n1\nx\n3\nENDDS\n", 0, 0,
         "Error reading dataset file on line 7 (syntax error)"},
        {"TS before NAME", 3, "BEGSEEP\nND 3\nTS 0 0\n1\n2\n3\nENDDS\n", 0, 0,
         "line 4: a time step (TS) comes before the data set's NAME card."},
        {"an empty name", 3, "BEGSEEP\nND 3\nNAME \"\"\n", 0, 0, "No name given after NAME card on line 4 of "},
        {"\"Flowrate\" is no flow-rate name", 3, "BEGSEEP\nND 3\nNAME Flowrate\nTS 0 2.5\n1\n2\n3\nENDDS\n", 0, 1,
         nullptr},
        {"no time on TS", 3, "BEGSEEP\nND 3\nNAME f\nTS 0\n1\n2\n3\nENDDS\n", 0, 1,
         "Warning: No time defined for time step on line 5"},
        {"a block ended by the file after whole steps", 3, "BEGSEEP\nND 3\nNAME f\nTS 0 0\n1\n2\n3\n", 0, 1, nullptr},
    };
    for (const AsciiCase& c : cases) {
        SCOPED_TRACE(c.what);
        Seep2D f;
        meshOf(f, c.nodes);
        const std::string path = f.scratch.write("dam.sol", "DATASET\n" + c.blocks);
        daReadDataSetFile(path.c_str());
        // The name alone picks the list, and its case matters: "Flowrate" and "f" count as flow
        // data sets.
        EXPECT_EQ(seep2dModel.flowrateDataSets.count, c.rateSets);
        EXPECT_EQ(seep2dModel.flowDataSets.count, c.flowSets);
        if (c.said) {
            EXPECT_TRUE(f.hasText(c.said)) << ::testing::PrintToString(f.log.texts());
        } else {
            // A null message means that nothing at all may be logged, not just that the text is
            // unchecked.
            EXPECT_TRUE(f.log.empty()) << ::testing::PrintToString(f.log.texts());
        }
        // A data set that was kept must hold at least one step, so a failed block may not leave an
        // empty one behind.
        for (const DataSetList* l : {&seep2dModel.flowrateDataSets, &seep2dModel.flowDataSets})
            for (const DataSet* d = l->first; d; d = d->next) EXPECT_GT(d->numTimeSteps, 0);
    }
}

TEST(Seep2DSolutionDataSets, ValuesAreClampedAndStoredAsFloats) {
    Seep2D f;
    meshOf(f, 4);
    const std::string path =
        f.scratch.write("dam.sol", "DATASET\nBEGSEEP\nND 4\nNAME flowrate\nTS 0 0\n3e38\n1e-40\n-2e37\n7\nENDDS\n");
    daReadDataSetFile(path.c_str());
    ASSERT_EQ(seep2dModel.flowrateDataSets.count, 1);
    const DataSet* d = seep2dModel.flowrateDataSets.first;
    // Magnitudes above 1e37 are cut to 1e37 with their sign, so 3e38 and -2e37 become 1e37 and
    // -1e37, and the tiny 1e-40 becomes 0. An ordinary value such as 7 stays as it is.
    EXPECT_EQ(valuesOf(d, d->timeSteps), (std::vector<float>{1e37f, 0.0f, -1e37f, 7.0f}));
    // The sum is taken over the clamped floats, so the expected value widens 1e37f instead of
    // using the double 1e37, which is a slightly different number. The negative value is left out.
    EXPECT_DOUBLE_EQ(seep2dModel.totalFlowrate, static_cast<double>(1e37f) + 7.0);
}

TEST(Seep2DSolutionDataSets, AThirdBlockKeepsThePairAndALaterFlowBlockKeepsTheFlowRate) {
    Seep2D f;
    meshOf(f, 3);
    const std::string path = f.scratch.write(
        "dam.sol",
        "DATASET\n"
        "BEGSEEP\nND 3\nNAME flowrate\nTS 0 0\n1\n-1\n2\nTS 0 1\n4\n0\n0\nENDDS\n"
        "BEGSEEP\nND 3\nNAME flowlines\nTS 0 0\n1\n2\n3\nENDDS\n"
        "BEGSEEP\nND 3\nNAME second\nTS 0 0\n5\n6\n7\nENDDS\n");
    daReadDataSetFile(path.c_str());
    const Seep2DModel& m = seep2dModel;
    ASSERT_EQ(m.flowDataSets.count, 2);
    const DataSet* rate = m.flowrateDataSets.first;
    const DataSet* first = m.flowDataSets.first;
    const DataSet* third = first->next;
    // Only the first flow data set joins the pair. The third block is added after it and becomes
    // active, but leaves both pointers alone.
    EXPECT_EQ(rate->pairedDataSet, first);
    EXPECT_EQ(first->pairedDataSet, rate);
    EXPECT_EQ(third->pairedDataSet, nullptr);
    EXPECT_EQ(m.flowDataSets.active, third);
    // Both flow-rate steps count and only their positive values: 1 + 2 from the first and 4 from
    // the second. The values 5, 6 and 7 of the last block must not be added.
    EXPECT_DOUBLE_EQ(m.totalFlowrate, 7.0);
}

TEST(Seep2DSolutionDataSets, TheBlockReaderCountsEveryLineItReads) {
    Seep2D f;
    meshOf(f, 3);
    const std::string path =
        f.scratch.write("block", "ND 3\nNAME head\n\nTS 0 0\n1\n2\n3\nENDDS\nTHE REST\n");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // Starts at 10 to show that the reader adds to the caller's count. The block has eight lines,
    // the blank one and ENDDS included, which gives 18.
    int line = 10;
    // False is the result for a block that was read without error.
    EXPECT_FALSE(spReadSeep2DAsciiScalarFile(file, path.c_str(), false, &line));
    EXPECT_EQ(line, 18);
    // The next line must be the one after ENDDS, since a file may hold more blocks and the caller
    // reads on from there. The stream is also still open, and closing it is left to the caller.
    char rest[16] = {};
    EXPECT_NE(std::fgets(rest, sizeof rest, file), nullptr);
    EXPECT_STREQ(rest, "THE REST\n");
    std::fclose(file);
}

// ---- Binary blocks written byte by byte (stream form, little-endian) ---------------------------

struct Bytes {
    std::string b;
    // Shifts an unsigned copy, so negative values are well defined, and writes the low byte first
    // whatever the byte order of the machine. The value 145 becomes the bytes 145, 0, 0, 0.
    Bytes& i32(std::int32_t v) {
        for (int k = 0; k < 4; ++k) b.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF));
        return *this;
    }
    // Copies the bit pattern of the float and sends it through i32, so both kinds of number share
    // one byte order.
    Bytes& f32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return i32(static_cast<std::int32_t>(bits));
    }
    // Always adds 40 bytes: a shorter name is filled up with pad and a longer one is cut.
    Bytes& name(const std::string& n, char pad) {
        std::string s = n;
        s.resize(40, pad);
        b += s;
        return *this;
    }
    // Seven integers, 28 bytes. The card 145 that begins a block is not included, so callers add
    // it for each block.
    Bytes& header() { return i32(3000).i32(100).i32(3).i32(110).i32(4).i32(120).i32(1); }
    // Card 200, a single zero byte, the time and the values. With three values that is 4 + 1 + 4 +
    // 12 = 21 bytes, and the single byte means that what follows is not aligned to four.
    Bytes& step(float time, std::vector<float> v) {
        i32(200);
        b.push_back(0);
        f32(time);
        for (float x : v) f32(x);
        return *this;
    }
};

TEST(Seep2DSolutionDataSets, BinaryBlocksThatFailLeaveNothingAndSayWhy) {
    struct Case {
        const char* what;
        Bytes bytes;
        int sets;
        const char* said;
    };
    // The adding functions change the object they are called on, so each case below starts from a
    // copy. Without the copy, the cards of one case would run on into the next.
    Bytes base;
    base.header().i32(145);
    // The name cut at 60 bytes keeps 24 of its 40, since header, card 145 and card 190 take 36. In
    // the last case the codes 999 and 7 are skipped as four bytes each, and the explicit length 9
    // is needed to keep the NUL and the text after it in the string.
    const Case cases[] = {
        {"a count that is not the mesh's", Bytes(base).i32(170).i32(9), 0,
         "does not match the number of nodes required for current object (3)."},
        {"a cell count that is not the mesh's", Bytes(base).i32(170).i32(3).i32(180).i32(2), 0,
         "(2) does not match the number of nodes required for current object (1)."},
        {"a step before the name", Bytes(base).i32(170).i32(3).step(0, {1, 2, 3}).i32(210), 0,
         "a time step (card 200) comes before the data set's name (card 190)."},
        {"a name cut short", Bytes{Bytes(base).i32(190).name("flowrate", ' ').b.substr(0, 60)}, 0,
         "Error reading from binary file (functionname)"},
        {"a step cut short", [] {
             Bytes b;
             b.header().i32(145).i32(190).name("flowrate", ' ').step(0, {1, 2, 3});
             // Two bytes less leaves the third float half written, so the step fails although its
             // card, time and first two values are whole.
             b.b.resize(b.b.size() - 2);
             return b;
         }(),
          0, "a time step of data set \"flowrate\" could not be read."},
        {"unknown codes are passed over alone, names end at a NUL",
         Bytes(base).i32(999).i32(190).name(std::string("flow\0junk", 9), ' ').i32(7).step(0, {1, 2, 3}).i32(210), 1,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seep2D f;
        meshOf(f, 3);
        const std::string path = f.scratch.write("dam.sol", c.bytes.b);
        openByFileOpen(path);
        // Both lists are added up, so a failing case may not leave a data set in either.
        EXPECT_EQ(seep2dModel.flowrateDataSets.count + seep2dModel.flowDataSets.count, c.sets);
        if (c.said) {
            EXPECT_TRUE(f.hasText(c.said)) << ::testing::PrintToString(f.log.texts());
        }
        if (c.sets && seep2dModel.flowDataSets.first) {
            EXPECT_EQ(seep2dModel.flowDataSets.first->name, "flow");
        }
    }
}

TEST(Seep2DSolutionDataSets, ARelativeBinaryPathIsTakenInTheDialogFolderAndAnAbsoluteOneAsItIs) {
    Seep2D f;
    meshOf(f, 3);
    Bytes b;
    b.header().i32(145).i32(190).name("flowrate", ' ').step(0, {1, -2, 3}).i32(210);
    const std::string path = f.scratch.write("dam.sol", b.b);
    // A folder that does not hold the file, so the read can only work if the absolute path is used
    // unchanged.
    ouSetStartDirectory("/nowhere/else");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    DaBinaryHeader header{};
    ASSERT_TRUE(daReadBinaryHeader(file, path.c_str(), &header));
    // The block reader expects the stream just after the block's opening card, so the test reads
    // the header and then those four bytes itself.
    std::int32_t card = 0;
    ASSERT_EQ(std::fread(&card, 4, 1, file), 1u);
    EXPECT_FALSE(spReadSeep2DBinaryScalarFile(file, path.c_str(), header, false));
    std::fclose(file);
    ASSERT_EQ(seep2dModel.flowrateDataSets.count, 1);
    const DataSet* d = seep2dModel.flowrateDataSets.first;
    EXPECT_EQ(d->fileName, path);
    // The stream is closed by now, so the values come from opening the stored path again. A
    // wrongly resolved name would show here.
    EXPECT_EQ(valuesOf(d, d->timeSteps), (std::vector<float>{1, -2, 3}));
    EXPECT_DOUBLE_EQ(seep2dModel.totalFlowrate, 4.0);

    // Now the folder is the one that holds the file, and the reader is given the bare name. The
    // stored name must come out as the full path, because later reads open the file by that name.
    ouSetStartDirectory(f.scratch.path().c_str());
    file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(daReadBinaryHeader(file, path.c_str(), &header));
    ASSERT_EQ(std::fread(&card, 4, 1, file), 1u);
    EXPECT_FALSE(spReadSeep2DBinaryScalarFile(file, "dam.sol", header, false));
    std::fclose(file);
    // A second read adds a data set of the same name and does not replace the first.
    ASSERT_EQ(seep2dModel.flowrateDataSets.count, 2);
    EXPECT_EQ(seep2dModel.flowrateDataSets.first->next->fileName, f.scratch.file("dam.sol"));
    // The start folder is not part of the fixture, so the test has to set it again itself.
    ouSetStartDirectory("");
}

TEST(Seep2DSolutionDataSets, BinaryFilesCutAnywhereLeaveOnlyWholeDataSets) {
    Bytes b;
    b.header().i32(145).i32(170).i32(3).i32(180).i32(1).i32(190).name("flowrate", ' ').step(1, {1, 2, 3}).step(
        0, {4, 5, 6}).i32(210);
    b.i32(145).i32(190).name("flow", ' ').step(0, {7, 8, 9}).i32(210);
    Seep2D f;
    // The bytes add up to 211, and the upper limit is included, so the last round reads the uncut
    // file. One fixture serves all rounds, which is why each must end with empty lists and an
    // empty mesh.
    for (std::size_t n = 0; n <= b.b.size(); ++n) {
        meshOf(f, 3);
        const std::string path = f.scratch.write("cut.sol", b.b.substr(0, n));
        openByFileOpen(path);
        for (const DataSetList* l : {&seep2dModel.flowrateDataSets, &seep2dModel.flowDataSets})
            for (const DataSet* d = l->first; d; d = d->next) {
                ASSERT_GT(d->numTimeSteps, 0) << n;
                // Every step that was kept must still give a value for each of the three nodes, so
                // a step that lost its tail may not be listed.
                for (const DataSetTimeStep* s = d->timeSteps; s; s = s->next) EXPECT_EQ(valuesOf(d, s).size(), 3u);
            }
        // Must come before the next round writes the same path again, as the data sets read their
        // values from that file.
        spDeleteSolutionDataSets();
        f.clearMesh();
        f.log.clear();
    }
}

TEST(Seep2DSolutionDataSets, AsciiFilesCutAnywhereLeaveOnlyWholeDataSets) {
    const std::string whole = kAsciiSolution;
    Seep2D f;
    for (std::size_t n = 0; n <= whole.size(); ++n) {
        // Rebuilt in each round because the mesh is cleared at the end of it, and without nodes
        // the ND card would have nothing to match.
        meshOf(f, 4);
        const std::string path = f.scratch.write("cut.sol", whole.substr(0, n));
        daReadDataSetFile(path.c_str());
        for (const DataSetList* l : {&seep2dModel.flowrateDataSets, &seep2dModel.flowDataSets})
            for (const DataSet* d = l->first; d; d = d->next) {
                ASSERT_GT(d->numTimeSteps, 0) << n;
                for (const DataSetTimeStep* s = d->timeSteps; s; s = s->next) EXPECT_EQ(valuesOf(d, s).size(), 4u);
            }
        spDeleteSolutionDataSets();
        f.clearMesh();
        // Messages are expected from cut files, and clearing them keeps one round's text out of
        // the next.
        f.log.clear();
    }
}

TEST(Seep2DSolutionDataSets, TheFlowRateFollowsTheMeshDataSetPairedWithIt) {
    Seep2D f;
    meshOf(f, 3);
    const std::string path = f.scratch.write(
        "dam.sol",
        "DATASET\nOBJTYPE \"mesh2d\"\nBEGSCL\nND 3\nNC 1\nNAME head\nTS 0 0\n9\n8\n7\nENDDS\n"
        "BEGSEEP\nND 3\nNAME flowrate\nTS 0 0\n1\n-1\n2\nTS 0 1\n4\n5\n-6\nENDDS\n"
        "BEGSEEP\nND 3\nNAME flowlines\nTS 0 0\n1\n2\n3\nENDDS\n");
    daReadDataSetFile(path.c_str());
    Seep2DModel& m = seep2dModel;
    ASSERT_EQ(me2DMesh.nodes.scalarDataSets.count, 1) << ::testing::PrintToString(f.log.texts());
    DataSet* head = me2DMesh.nodes.scalarDataSets.first;
    DataSet* rate = m.flowrateDataSets.first;
    // The head data set belongs to the mesh and not to the model's own lists, yet reading the
    // solution pairs it with the flow rate. The recomputation below depends on this link.
    EXPECT_EQ(head->pairedDataSet, rate);
    // Reading sums the positive values of both steps, 1 + 2 + 4 + 5 = 12. The recomputation
    // further down takes the active step alone and gives 4 + 5 = 9.
    EXPECT_DOUBLE_EQ(m.totalFlowrate, 12.0);

    // The flow-rate data set's later step: only its positive values.
    rate->activeTimeStep = rate->timeSteps->next;
    spComputeSeep2DFlowrate();
    EXPECT_DOUBLE_EQ(m.totalFlowrate, 9.0);

    // Without a pairing nothing changes.
    head->pairedDataSet = nullptr;
    // A sum of positive values can never be negative, so -1.0 shows whether the total was written.
    m.totalFlowrate = -1.0;
    spComputeSeep2DFlowrate();
    EXPECT_DOUBLE_EQ(m.totalFlowrate, -1.0);

    // Values that cannot be read are a warning.
    head->pairedDataSet = rate;
    // The values are not kept in memory, so pointing the data set at a file that does not exist is
    // enough to make the read fail. The total must then stay at -1.0 and not drop to zero.
    rate->fileName = f.scratch.file("gone");
    spComputeSeep2DFlowrate();
    EXPECT_TRUE(f.hasText("Flowrate could not be calculated for current Seep2D data sets."));
    EXPECT_DOUBLE_EQ(m.totalFlowrate, -1.0);

    // Deleting the solution clears the mesh data set's pairing.
    spDeleteSolutionDataSets();
    // The head data set outlives the solution, so a pointer left in place would lead to a deleted
    // data set.
    EXPECT_EQ(head->pairedDataSet, nullptr);
}

}  // namespace
}  // namespace solution_datasets_test
