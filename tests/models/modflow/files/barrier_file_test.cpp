// The flow barrier package file: its blocks written from the layers' lists
// with the real total, read back into the layers (replacing what they
// held), its refusals, and random packages written, read and written again.
#include <functional>
#include <random>
#include <string>

#include "data/models/modflow/bc/bc_lists.h"
#include "work/models/modflow/files/barrier_file.h"
#include "package_reader_support.h"
#include "support/scratch.h"
#include "../bc/bc_fixture.h"

namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// The text of the newest message without its kind, or an empty string when nothing was reported.
std::string lastMessage() { return MessageLog::entries().empty() ? "" : MessageLog::entries().back().second; }

// Per layer: count, then i1 j1 i2 j2 hc of each barrier.
std::vector<std::vector<double>> layersOf() {
    // The lists are walked in their stored order, so comparing two results also compares the order
    // of the barriers. The first number is the layer's own count and not the number of barriers
    // walked, which lets a count that disagrees with its list show up. One barrier of 0.5 between
    // row 1, column 1 and row 1, column 2 gives {1, 1, 1, 1, 2, 0.5}.
    std::vector<std::vector<double>> out;
    for (const BarrierLayer* l = mfBarrier->layers; l; l = l->next) {
        out.push_back({double(l->count)});
        for (const FlowBarrier* b = l->first; b; b = b->next)
            out.back().insert(out.back().end(),
                              {double(b->cell1->i), double(b->cell1->j), double(b->cell2->i), double(b->cell2->j),
                               b->hydchr});
    }
    return out;
}

class BarrierFile : public ::testing::Test {
protected:
    bool read(const std::string& text) {
        // Cleared first, so that lastMessage() speaks of this read and not of an earlier one.
        MessageLog::entries().clear();
        // The fixed name matters: the expected messages and hfbFile both contain in.hfb.
        const std::string path = dir.write("in.hfb", text);
        // Reads into the global package, so the grid and mfInitializeBarrier() have to come first.
        return mfImportBarrier(path.c_str(), mfBarrier, false);
    }
    std::string write() {
        const std::string path = dir.file("out.hfb");
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_TRUE(mfExportBarrier(path.c_str(), false));
        return zuvtest::readWholeFile(path);
    }
    MessageLog log;
    zuvtest::ScratchDir dir;
};

}  // namespace

TEST_F(BarrierFile, WriterWritesTheListsWithTheirRealTotal) {
    BcModel model(3, 3, 3, 1);
    ASSERT_EQ(mfInitializeBarrier(), 1);
    // Empty: the total, then a 0 for every layer.
    EXPECT_EQ(write(), "         0\n         0\n         0\n         0\n");
    // model.cell takes the layer first, then row and column, while gdGet3DGridCell takes the layer
    // last. The next line's cell(3, 2, 2) and cell(3, 3, 2) are therefore rows 2 and 3 of column 2
    // in layer 3, and the file shows them as 2 2 3 2 in its third block.
    ASSERT_TRUE(mfAddNewBarrier(model.cell(1, 1, 1), model.cell(1, 1, 2), 0.5));
    ASSERT_TRUE(mfAddNewBarrier(model.cell(3, 2, 2), model.cell(3, 3, 2), 1.0e-6));
    ASSERT_TRUE(mfAddNewBarrier(model.cell(3, 1, 3), model.cell(3, 2, 3), 2.0));
    mfBarrier->nhfb = 1;  // a stale total is not written
    // One block for each layer, its count first and then its barriers in the order they were
    // added; layer 2 has none and still writes its 0. Numbers are set right in fields of ten.
    EXPECT_EQ(write(), "         3\n"
                       "         1\n"
                       "         1         1         1         2       0.5\n"
                       "         0\n"
                       "         2\n"
                       "         2         2         3         2    1.0E-6\n"
                       "         1         3         2         3       2.0\n");
    // The folder does not exist, so the file cannot be opened. This message gives the full path,
    // where the reader's messages give the file name alone.
    EXPECT_FALSE(mfExportBarrier((dir.file("none") + "/x.hfb").c_str(), false));
    EXPECT_TRUE(log.contains(mkStop, "Error opening file: " + dir.file("none") + "/x.hfb"));
}

TEST_F(BarrierFile, ReaderReplacesEachLayersBarriers) {
    struct Case {
        const char* what;
        std::string text;
        bool ok;
        // Run after the read while the case's model still exists, so it can look at both the
        // messages and the layers.
        std::function<void()> check;
    };
    // Five fields of ten make 50 characters before the line end. That is why substr(0, 50) in the
    // first case drops the line end and nothing else.
    const std::string line12 = "         1         1         1         2       0.5\n";
    const std::string line21 = "         2         1         2         2      0.25\n";
    const Case cases[] = {
        {"blocks replace, an empty block empties, the last block ends the file without a line end",
         "        99\n         2\n" + line12 + line21 + "         0\n         1\n" + line21.substr(0, 50), true,
         [] {
             // The three blocks hold 2, 0 and 1 barriers. The old 9.0 barrier is gone from each
             // layer, also from the second, whose block is empty.
             EXPECT_EQ(layersOf(), (std::vector<std::vector<double>>{
                                       {2, 1, 1, 1, 2, 0.5, 2, 1, 2, 2, 0.25}, {0}, {1, 2, 1, 2, 2, 0.25}}));
             EXPECT_EQ(mfBarrier->nhfb, 3);  // the blocks' sum, not the file's 99
             // The name is kept without its folder.
             EXPECT_EQ(mfBarrier->hfbFile, "in.hfb");
         }},
        {"more blocks than layers", "0\n         0\n         0\n         0\n         1\n" + line12, true,
         [] { EXPECT_EQ(mfBarrier->nhfb, 0); }},
        {"missing NHFB", "", false,
         [] { EXPECT_EQ(lastMessage(), "Error reading in.hfb. Premature end of file. Cannot read line containing NHFB."); }},
        {"bad NHFB", "  x\n", false, [] { EXPECT_EQ(lastMessage(), "Error reading in.hfb at line 1. Failed reading NHFB."); }},
        {"no first block", "         0\n", false,
         [] { EXPECT_EQ(lastMessage(), "Error reading in.hfb. Premature end of file. Cannot read line containing NBRLAY."); }},
        {"a block missing", "         0\n         0\n         0\n", false,
         [] { EXPECT_EQ(lastMessage(), "Error reading in.hfb. Premature end of file. Failed reading NBRLAY."); }},
        {"a barrier line missing", "         1\n         1\n", false,
         [] {
             // The count promises one barrier and the file ends there.
             EXPECT_EQ(lastMessage(),
                       "Error reading in.hfb. Premature end of file. Cannot read line containing I1, J1, I2, J2, HC.");
         }},
        {"a blank HC", "         1\n         1\n         1         1         1         2\n", false,
         [] { EXPECT_EQ(lastMessage(), "Error reading in.hfb at line 3. Failed reading HC."); }},
        {"a cell outside the grid", "         1\n         1\n         3         1         4         1       1.0\n", false,
         [] {
             EXPECT_EQ(lastMessage(), "Error reading in.hfb at line 3. The barrier's cells lie outside the grid.");
             // The refused file has still cost the layer its old barrier: a block empties its
             // layer before the barrier lines are accepted.
             EXPECT_EQ(mfBarrier->layers->count, 0);
         }},
        {"cells that are not neighbours", "         1\n         1\n         1         1         2         2       1.0\n",
         false,
         [] {
             // Row 1, column 1 and row 2, column 2 touch only at a corner; a barrier needs two
             // cells that share a side within the layer.
             EXPECT_EQ(lastMessage(), "Error reading in.hfb at line 3. The barrier's cells are not horizontal neighbours.");
             EXPECT_EQ(mfBarrier->layers->first, nullptr);
         }},
        {"a negative count", "         0\n        -2\n", false,
         [] { EXPECT_EQ(lastMessage(), "Error reading in.hfb at line 2. Failed reading NBRLAY."); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new model for each case, since even a refused read changes the layers.
        BcModel model(3, 3, 3, 1);
        ASSERT_EQ(mfInitializeBarrier(), 1);
        // Every layer holds a barrier before the read.
        for (int k = 1; k <= 3; ++k) ASSERT_TRUE(mfAddNewBarrier(model.cell(k, 3, 1), model.cell(k, 3, 2), 9.0));
        EXPECT_EQ(read(c.text), c.ok) << lastMessage();
        c.check();
    }
}

TEST_F(BarrierFile, RandomPackagesComeBackInTheirOrder) {
    // A fixed seed, so a failing round comes back with the same package on the next run.
    std::mt19937 rng(8300);
    auto anyInt = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 15; ++round) {
        SCOPED_TRACE(round);
        BcModel model(anyInt(1, 4), anyInt(1, 6), anyInt(1, 6), 1);
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        ASSERT_EQ(mfInitializeBarrier(), 1);
        for (int n = anyInt(0, 20); n > 0; --n) {
            const int k = anyInt(1, nk);
            const bool alongJ = anyInt(0, 1) == 1;
            // A grid one column wide has no neighbours along j, and one row none along i. Such a
            // draw is dropped, so a package may hold fewer barriers than were drawn, and a
            // single-cell grid holds none.
            if ((alongJ && nj < 2) || (!alongJ && ni < 2)) continue;
            // The range is one shorter in the direction of the neighbour, which keeps the second
            // cell inside the grid. With six columns j runs from 1 to 5 and its partner from 2 to
            // 6.
            const int i = anyInt(1, alongJ ? ni : ni - 1), j = anyInt(1, alongJ ? nj - 1 : nj);
            // Values from 0.001 to 99.999 have at most five digits, which fit a field of ten, so
            // the exact comparison after the read is fair.
            ASSERT_TRUE(mfAddNewBarrier(gdGet3DGridCell(i, j, k), gdGet3DGridCell(alongJ ? i : i + 1, alongJ ? j + 1 : j, k),
                                        anyInt(1, 99999) / 1000.0));
        }
        const std::vector<std::vector<double>> before = layersOf();
        const int nhfb = mfBarrier->nhfb;
        const std::string first = write();
        // Freed and made anew, so that whatever the layers hold after the read came from the file.
        mfFreeBarrier();
        ASSERT_EQ(mfInitializeBarrier(), 1);
        ASSERT_TRUE(read(first)) << lastMessage();
        EXPECT_EQ(layersOf(), before);
        EXPECT_EQ(mfBarrier->nhfb, nhfb);
        // Writing what was read must give the same text, which also covers the format of the
        // numbers.
        EXPECT_EQ(write(), first);
#ifdef ZUV_PACKAGE_READER
        // The total and then, layer by layer, the count followed by the barriers' numbers: the
        // order in which the file holds them.
        std::vector<double> expected{double(mfBarrier->nhfb)};
        for (const std::vector<double>& l : layersOf()) {
            expected.push_back(l[0]);
            expected.insert(expected.end(), l.begin() + 1, l.end());
        }
        const std::string path = dir.write("fortran.hfb", first);
        // The number of layers goes along in the command because the file does not state it; it
        // has the total and then one block after another.
        expectNear(fortranRead("HFB " + std::to_string(nk), path, dir.file("printed.txt")), expected, path);
#endif
    }
}
