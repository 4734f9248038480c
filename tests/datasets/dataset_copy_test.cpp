/*
 * Copies data sets one at a time and as whole lists, makes one from plain values, and checks the
 * outcome both in the list and in the files behind it. Sources are built in scratch files, and
 * copied values and flags are read back from the copy's own file, so a copy that only looks right
 * in memory fails. Two tests break a source on purpose to see that a failed copy leaves no data
 * set and no file. The lists are local variables, so each test empties its lists with
 * fnDeleteAllFunctions before they go out of scope.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../foundation/recorder.h"
#include "data/datasets/dataset.h"
#include "data/grid/grid.h"
#include "support/kept.h"
#include "scratch.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

namespace {

using DataSetCopies = ScratchTest;

TEST_F(DataSetCopies, ACopyHasEveryStepTheActiveOneAndTheRange) {
    for (bool vector : {false, true}) {
        DataSetList list;
        fnInitFunctionList(&list);
        const int w = vector ? 3 : 1;
        // Makes w numbers for each of two points, counting up from base: values(10) is 10, 11 for
        // a scalar and 10 to 15 for a vector. The bases lie 10 apart, so no two steps share a
        // value.
        auto values = [&](float base) {
            std::vector<float> v;
            for (int i = 0; i < 2 * w; ++i) v.push_back(base + static_cast<float>(i));
            return v;
        };
        // Written out of order; the second in time is active.
        DataSet* source = makeDataSet(&list, "heads", {{3.0, values(30), {1, 0}}, {1.0, values(10), {0, 1}},
                                                        {2.0, values(20), {1, 1}}},
                                      2, dok2DScatter, vector);
        ASSERT_NE(source, nullptr);
        source->vecType = vector ? 2 : 0;
        ModuleCode = 8;
        DataSet* copy = fnCopyFunction(&list, source, 2, 2, vector ? dskVector : dskScalar);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(list.count, 2);
        // The copy needs a file of its own. With a shared one, deleting either data set would take
        // the data from the other.
        EXPECT_NE(copy->fileName, source->fileName);
        EXPECT_EQ(copy->deleteFile, 1);
        EXPECT_EQ(copy->name, "heads");
        EXPECT_EQ(copy->vecType, source->vecType);
        EXPECT_EQ(copy->min, source->min);
        EXPECT_EQ(copy->max, source->max);
        EXPECT_EQ(stepTimes(copy), (std::vector<double>{1.0, 2.0, 3.0}));
        ASSERT_NE(copy->activeTimeStep, nullptr);
        // The active step must be the copy's own step with the same time, not a pointer into the
        // source's list.
        EXPECT_EQ(copy->activeTimeStep->time, 2.0);
        // The loop stops at the end of the shorter list, so it would not notice a missing step;
        // the comparison of step times above does that.
        for (const DataSetTimeStep *s = source->timeSteps, *t = copy->timeSteps; s && t; s = s->next, t = t->next) {
            std::vector<std::uint8_t> sf, tf;
            EXPECT_EQ(stepValues(copy, t, 2, 2, &tf, vector), stepValues(source, s, 2, 2, &sf, vector));
            EXPECT_EQ(tf, sf);
            EXPECT_EQ(t->min, s->min);
            EXPECT_EQ(t->max, s->max);
        }
        fnDeleteAllFunctions(&list);
        // Source and copy are both gone, and their files with them. This also gives the vector
        // round an empty directory to start from.
        EXPECT_EQ(fileCount(), 0u);
    }
}

// The first step is still readable, so the copy fails after it has begun and has something to
// clean up.
TEST_F(DataSetCopies, ACopyWhoseSourceCannotBeReadLeavesNothing) {
    DataSetList list;
    fnInitFunctionList(&list);
    DataSet* source = makeDataSet(&list, "gone", {{0.0, {1, 2}, {}}, {1.0, {3, 4}, {}}});
    ASSERT_NE(source, nullptr);
    // The second step's offset points past the end of the file.
    source->timeSteps->next->fileOffset = 1 << 20;
    MessageRecorder recorder;
    // The failure is expected, so what it writes to stderr is captured and dropped to keep it out
    // of the test output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(fnCopyFunction(&list, source, 2, 2, dskScalar), nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(fileCount(), 1u);  // the copy's file went with it
    fnDeleteAllFunctions(&list);
}

TEST_F(DataSetCopies, ListCopiesAreAllOrNothing) {
    DataSetList src, dst;
    fnInitFunctionList(&src);
    fnInitFunctionList(&dst);
    DataSet* a = makeDataSet(&src, "a", {{0.0, {1, 2, 3}, {}}});
    DataSet* b = makeDataSet(&src, "a name of well over forty characters, kept whole", {{0.0, {4, 5, 6}, {}}});
    // active and mapped point to different data sets, so a copy that mixed them up or set both to
    // the same one would show.
    src.active = b;
    src.mapped = a;
    ASSERT_TRUE(fnCopyScalarFunctionList(&dst, &src, 3, 3, dok2DScatter, dokTin));
    ASSERT_EQ(dst.count, 2);
    EXPECT_EQ(dst.first->name, "a");
    EXPECT_EQ(dst.first->next->name, "a name of well over forty characters, kept whole");
    // The destination's pointers must lead to its own data sets. Pointers into src would dangle
    // once src is emptied.
    EXPECT_EQ(dst.active, dst.first->next);
    EXPECT_EQ(dst.mapped, dst.first);
    EXPECT_EQ(stepValues(dst.first->next, dst.first->next->timeSteps, 3, 3), (std::vector<float>{4, 5, 6}));
    // The destination has to be empty again, because the failing copy below is expected to leave
    // nothing in it.
    fnDeleteAllFunctions(&dst);

    // The second source file is missing: the destination ends empty.
    std::remove(b->fileName.c_str());
    // The file of "a" is still there, so the failure comes at the second data set, and the copy of
    // the first has to be taken back.
    MessageRecorder recorder;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(fnCopyScalarFunctionList(&dst, &src, 3, 3, dok2DScatter, dokTin));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(dst.first, nullptr);
    EXPECT_EQ(dst.count, 0);
    EXPECT_EQ(dst.active, nullptr);
    EXPECT_FALSE(recorder.silent());
    fnDeleteAllFunctions(&src);
    EXPECT_EQ(fileCount(), 0u);
}

// Which flags a list copy carries, by source and destination kind.
TEST_F(DataSetCopies, ListCopyFlagsFollowTheKinds) {
    // A mesh-centred 2D grid of 2 x 1 cells: three nodes in i, two in j.
    // Its shape goes with the test: a later one would take it for a grid of
    // the program's.
    const zuvtest::Kept<GridHeader> kept(gd2DGrid);
    gd2DGrid.codeI = 1;
    gd2DGrid.codeJ = 2;
    gd2DGrid.countX = 2;
    gd2DGrid.countY = 1;
    gd2DGrid.type = 0;
    // One value for each of the 3 x 2 nodes, while the data sets below carry one flag for each of
    // the two cells.
    const std::vector<float> nodes = {1, 2, 3, 4, 5, 6};
    // Nodes run fastest in j, so the first cell has nodes 0 to 3 and the second has nodes 2 to 5.
    // With cell flags {1, 0}, a node is active if at least one cell touching it is: 2 and 3 count
    // through the first cell, and 4 and 5 touch only the inactive one. An empty vector means that
    // the copy carries no flags.
    const struct {
        const char* what;
        int srcKind, dstKind;
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {"grid to scatter: per node", dok2DGrid, dok2DScatter, {1, 1, 1, 1, 0, 0}},
        {"grid to mesh: none", dok2DGrid, dok2DMesh, {}},
        {"grid to TIN: none", dok2DGrid, dokTin, {}},
        {"grid to grid: cell flags as they are", dok2DGrid, dok2DGrid, {1, 0}},
    };
    for (const auto& c : cases) {
        DataSetList src, dst;
        fnInitFunctionList(&src);
        fnInitFunctionList(&dst);
        makeDataSet(&src, "g", {{0.0, nodes, {1, 0}}});
        ASSERT_TRUE(fnCopyScalarFunctionList(&dst, &src, 6, 2, c.srcKind, c.dstKind)) << c.what;
        std::vector<std::uint8_t> flags;
        std::vector<float> values;
        // The number of flags asked for follows the row: six for nodes, two for cells. Where none
        // are expected, two are asked for and the vector must still come back empty.
        ASSERT_TRUE(fnGetScalarDataFromBinaryFile(dst.first->fileName.c_str(), dst.first->timeSteps->fileOffset, 6,
                                                  static_cast<int>(c.expected.empty() ? 2 : c.expected.size()), values,
                                                  flags));
        EXPECT_EQ(values, nodes) << c.what;
        EXPECT_EQ(flags, c.expected) << c.what;
        fnDeleteAllFunctions(&src);
        fnDeleteAllFunctions(&dst);
    }
}

TEST_F(DataSetCopies, OneStepDataSetFromValues) {
    DataSetList list;
    fnInitFunctionList(&list);
    makeDataSet(&list, "before", {{0.0, {9, 9, 9}, {}}});
    // Another data set is active beforehand, so the check below shows that the new one takes its
    // place.
    list.active = list.first;
    const float values[3] = {1, 2, 3};
    fnNewFunctionToScalarList(&list, 8, "made", values, 3, 3, 1.0f, 3.0f, nullptr);
    ASSERT_EQ(list.count, 2);
    DataSet* d = list.first->next;
    EXPECT_EQ(list.active, d);
    EXPECT_EQ(d->name, "made");
    EXPECT_EQ(d->numTimeSteps, 1);
    EXPECT_EQ(d->activeTimeStep, d->timeSteps);
    EXPECT_EQ(d->timeSteps->time, 0.0);
    EXPECT_EQ(d->min, 1.0);
    EXPECT_EQ(d->max, 3.0);
    EXPECT_EQ(stepValues(d, d->timeSteps, 3, 3), (std::vector<float>{1, 2, 3}));
    // The file names a 2D scatter set.
    std::FILE* f = std::fopen(d->fileName.c_str(), "rb");
    DaBinaryHeader header;
    ASSERT_TRUE(daReadBinaryHeader(f, "", &header));
    std::fclose(f);
    // The kind is read from the header in the file, as the list entry alone would not show what
    // was written there.
    EXPECT_EQ(header.objectKind, dok2DScatter);
    fnDeleteAllFunctions(&list);
}

}  // namespace
