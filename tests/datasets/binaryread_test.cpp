/*
 * Writes small binary data set files byte by byte, reads single values back through
 * fnGetScalarDatumFromBinaryFile, and checks the value, the activity flag and the messages. The
 * step offset handed to the reader is noted while the file is being written, so a test must build
 * its bytes, save them and then read. The layout tests repeat their checks over byte order, record
 * wrapping and real size. The remaining tests cover the older 1000 format, refused or missing
 * files, and a step cut short.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "foundation/datasetfile.h"
#include "foundation/recorder.h"

namespace {

class BinaryDatum : public ::testing::Test {
protected:
    ~BinaryDatum() override { std::remove(path_.c_str()); }
    // The order differs from the function under test: count comes before active here and after it
    // there. Swapping the two integers index and count would still compile.
    float read(long offset, int index, int count, std::uint8_t* active) {
        return fnGetScalarDatumFromBinaryFile(path_.c_str(), offset, index, active, count);
    }
    std::string path_ = scratchPath("datum.bin");
};

// The same two steps written every way the readers accept.
struct Layout {
    const char* name;
    bool bigEndian;
    bool records;
    int sizefloat;
};

// A writer of the layout: records wrap what they hold when the layout has
// them, reals are 4 or 8 bytes.
struct LayoutWriter {
    const Layout& layout;
    // Its initialiser reads layout, so layout has to stay declared above it. The reference also
    // means the Layout must outlive the writer.
    DataSetFileWriter w{layout.bigEndian};
    template <class Body>
    void record(int length, Body body) {
        // The length is written as passed, before and after the body, and is not compared with
        // what the body writes. With records off, the body's bytes stand alone.
        if (layout.records) w.int32(length);
        body();
        if (layout.records) w.int32(length);
    }
    void real(float v) {
        if (layout.sizefloat == 8)
            w.float64(v);
        else
            w.float32(v);
    }
};

class BinaryDatumLayouts : public BinaryDatum, public ::testing::WithParamInterface<Layout> {};

TEST_P(BinaryDatumLayouts, ReadsEachValueAndItsActivityFlag) {
    const Layout& layout = GetParam();
    LayoutWriter out{layout};
    DataSetFileWriter& w = out.w;
    auto record = [&](int length, auto body) { out.record(length, body); };
    auto real = [&](float v) { out.real(v); };
    record(28, [&] { w.header3000(4, layout.sizefloat, 1); });
    record(4, [&] { w.int32(130); });
    record(8, [&] { w.int32(170), w.int32(3); });
    const std::vector<float> first = {1.5f, -2.0f, 3.25f}, second = {10, 20, 30};
    const std::vector<std::uint8_t> flags = {1, 0, 1};
    long offsets[2];
    for (int s = 0; s < 2; ++s) {
        const std::vector<float>& values = s == 0 ? first : second;
        // This record is written out by hand because the step's offset has to be noted in its
        // middle. Its length covers the code, the flag byte and one real: 4 + 1 + 4 = 9 bytes, or
        // 13 with 8-byte reals.
        if (layout.records) w.int32(4 + 1 + layout.sizefloat);
        w.int32(200);
        // The offset a reader gets points just past the 200 code, at the byte that tells whether
        // activity flags follow.
        offsets[s] = w.position();
        w.byte(s == 0 ? 1 : 0);
        real(static_cast<float>(s));
        if (layout.records) w.int32(4 + 1 + layout.sizefloat);
        if (s == 0) record(3, [&] {
                for (std::uint8_t f : flags) w.byte(f);
            });
        record(3 * layout.sizefloat, [&] {
            for (float v : values) real(v);
        });
    }
    ASSERT_TRUE(w.save(path_));
    MessageRecorder recorder;
    for (int i = 1; i <= 3; ++i) {
        // 9 is neither flag value, so a read that leaves active untouched fails the checks below.
        std::uint8_t active = 9;
        // Indices count from 1. An inactive item still gives its stored value: item 2 of the first
        // step reads -2.0 with flag 0. The second step has no flags, so its items read as active.
        EXPECT_EQ(read(offsets[0], i, 3, &active), first[i - 1]) << layout.name << " " << i;
        EXPECT_EQ(active, flags[i - 1]);
        EXPECT_EQ(read(offsets[1], i, 3, &active), second[i - 1]) << layout.name << " " << i;
        EXPECT_EQ(active, 1);
    }
    EXPECT_TRUE(recorder.silent());
}

INSTANTIATE_TEST_SUITE_P(Files, BinaryDatumLayouts,
                         ::testing::Values(Layout{"native", false, false, 4}, Layout{"swapped", true, false, 4},
                                           Layout{"records", false, true, 4}, Layout{"swapped records", true, true, 4},
                                           Layout{"doubles", false, false, 8}));

// A mesh's data set carries a flag per element and a value per node: the
// values of a flagged step start after the elements' flags, whichever count
// is the larger, in every form of file, past a kriged step's variogram
// block and steps of other sizes.
TEST_P(BinaryDatumLayouts, MeshStepsPlaceValuesAfterTheElementFlags) {
    const Layout& layout = GetParam();
    // One count lies below the 4 nodes and one above. A reader that skipped one flag per node
    // would land 2 bytes too far with 2 elements and 3 bytes short with 7.
    for (const int elements : {2, 7}) {
        constexpr int nodes = 4;
        LayoutWriter out{layout};
        DataSetFileWriter& w = out.w;
        auto record = [&](int length, auto body) { out.record(length, body); };
        auto real = [&](float v) { out.real(v); };
        record(28, [&] { w.header3000(dok2DMesh, layout.sizefloat, 1); });
        record(4, [&] { w.int32(130); });
        record(8, [&] { w.int32(170), w.int32(nodes); });
        record(8, [&] { w.int32(180), w.int32(elements); });
        record(44, [&] {
            w.int32(190);
            // The name field is a fixed 40 bytes: five letters, then zeros. With its code that
            // makes the record's 44.
            for (int c = 0; c < 40; ++c) w.byte(c < 5 ? "heads"[c] : 0);
        });
        long offsets[3];
        for (int s = 0; s < 3; ++s) {
            // Steps 0 and 2 carry flags and step 1 does not, so the steps differ in size and a
            // reader cannot assume a fixed stride.
            const bool flagged = s != 1;
            if (layout.records) w.int32(4 + 1 + layout.sizefloat);
            w.int32(200);
            offsets[s] = w.position();
            w.byte(flagged ? 1 : 0);
            real(static_cast<float>(s));
            if (layout.records) w.int32(4 + 1 + layout.sizefloat);
            if (flagged) record(elements, [&] {
                    for (int e = 0; e < elements; ++e) w.byte(e == 1 ? 0 : 1);
                });
            record(nodes * layout.sizefloat, [&] {
                // The value names its place: step s, node n counted from 1, holds 100 * s + n, so
                // step 2, node 3 holds 203. A misplaced read then shows where it landed.
                for (int n = 0; n < nodes; ++n) real(100.0f * s + n + 1);
            });
            // A kriged step is followed by its variogram block.
            if (s == 0) record(4 + 4 + 4 + 44 + 8 + 8 + 16 + 4 + 4, [&] {
                    w.int32(300);
                    w.int32(305);
                    w.int32(310);
                    for (int c = 0; c < 40; ++c) w.byte(c < 3 ? "var"[c] : 0);
                    w.int32(315), w.int32(1);
                    // These two reals stay 8 bytes wide even when the layout's own reals are 4, so
                    // they bypass real().
                    w.int32(320), w.int32(1), w.float64(0.5), w.float64(10.0);
                    w.int32(370);
                    w.int32(435);
                });
        }
        ASSERT_TRUE(w.save(path_));
        MessageRecorder recorder;
        for (int s = 0; s < 3; ++s)
            for (int n = 1; n <= nodes; ++n) {
                std::uint8_t active = 9;
                EXPECT_EQ(read(offsets[s], n, nodes, &active), 100.0f * s + n)
                    << layout.name << ", " << elements << " elements, step " << s << ", node " << n;
                // Only the second element's flag is 0, so node 2 reads inactive in the flagged
                // steps. With 2 elements, nodes 3 and 4 have no flag at their index and are
                // expected active.
                EXPECT_EQ(active, s != 1 && n == 2 ? 0 : 1) << layout.name << ", step " << s << ", node " << n;
            }
        EXPECT_TRUE(recorder.silent()) << layout.name << ": " << (recorder.silent() ? "" : recorder.texts()[0]);
    }
}

TEST_F(BinaryDatum, OldScalarFilesWithAndWithoutFlags) {
    // The message gives the bare file name. If the path held no slash, npos + 1 wraps to 0 and the
    // whole path is kept.
    const std::string name = path_.substr(path_.find_last_of('/') + 1);
    for (bool withFlags : {true, false}) {
        DataSetFileWriter file;
        file.int32(1000);
        file.int32(2);
        file.int32(withFlags ? 1 : 0);
        file.int32(4);
        file.int32(withFlags ? 1 : 3);  // the flag size only counts with flags
        // Here the offset points at the step's leading real, with no flag byte before it. After
        // five 4-byte integers that is 20, so the values start at 24, or at 26 when two flags come
        // between.
        const long step = file.position();
        file.float32(0.5f);
        if (withFlags) {
            file.byte(0);
            file.byte(1);
        }
        file.float32(5.0f);
        file.float32(6.0f);
        ASSERT_TRUE(file.save(path_));
        std::uint8_t active = 9;
        EXPECT_EQ(read(step, 1, 2, &active), 5.0f);
        EXPECT_EQ(active, withFlags ? 0 : 1);
        EXPECT_EQ(read(step, 2, 2, &active), 6.0f);
        EXPECT_EQ(active, 1);
        MessageRecorder recorder;
        // Item 3 does not exist in a file of 2 scalars, even though the caller claims 3. The
        // message reports the index counted from 0, hence 2.
        EXPECT_EQ(read(step, 3, 3, &active), 0.0f);
        EXPECT_TRUE(recorder.said(mkStop, "Error reading from scalar file " + name +
                                              ". The number of scalars in the file (2) is not compatible with index "
                                              "size (2)."));
    }
}

TEST_F(BinaryDatum, FailuresAreToldAndGiveZero) {
    const std::string name = path_.substr(path_.find_last_of('/') + 1);
    auto header = [](DataSetFileWriter& w, int version, int sizefloat) {
        if (version == 3000) {
            w.header3000(4, sizefloat, 1);
            return;
        }
        w.int32(version);
        w.int32(1);
        w.int32(0);
        w.int32(sizefloat);
        w.int32(1);
        w.int32(0);  // padding to the same step offset
        w.int32(0);
    };
    const struct {
        const char* what;
        // A negative truncateTo leaves the file whole; otherwise it is the number of bytes kept.
        int version, sizefloat, truncateTo;
        int kind;
        std::string message;
    } cases[] = {
        {"vector file", 2000, 4, -1, mkStop,
         "Error reading binary scalar file " + name + ". (It does not appear to be the correct format)"},
        {"no format of ours", 77, 4, -1, mkStop, "Error reading binary file. (It does not appear to be a recognizable format)"},
        {"odd float size", 3000, 12, -1, mkStop,
         "Error reading binary file " + name + ", (sizefloat is 12, should be 4, 8 or 16)"},
        {"16-byte floats", 3000, 16, -1, mkWarning,
         "File contains 16 byte floating point numbers. No t supported on this machine"},
        {"header cut short", 3000, 4, 10, mkStop, "Error reading from binary file (objecttype)"},
    };
    for (const auto& c : cases) {
        DataSetFileWriter w;
        header(w, c.version, c.sizefloat);
        w.int32(200);
        w.byte(0);
        w.float32(0);
        // A non-zero value sits where a successful read would find it, so the 0 expected below can
        // only come from the refusal.
        w.float32(42);
        if (c.truncateTo >= 0) w.bytes().resize(static_cast<std::size_t>(c.truncateTo));
        ASSERT_TRUE(w.save(path_));
        MessageRecorder recorder;
        testing::internal::CaptureStderr();
        std::uint8_t active = 9;
        // The offset is 32 in all cases: seven header integers take 28 bytes and the 200 code 4
        // more. A refused read writes one bell to stderr and leaves active alone.
        EXPECT_EQ(read(32, 1, 1, &active), 0.0f) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "\a") << c.what;
        EXPECT_TRUE(recorder.said(c.kind, c.message)) << c.what << ": " << (recorder.silent() ? "" : recorder.texts()[0]);
        EXPECT_EQ(active, 9);
    }
    MessageRecorder recorder;
    std::uint8_t active;
    EXPECT_EQ(fnGetScalarDatumFromBinaryFile("/nonexistent/dir/lost.bin", 32, 1, &active, 1), 0.0f);
    EXPECT_TRUE(recorder.said(mkStop, "Couldn't open binary scalar file, lost.bin"));
}

TEST_F(BinaryDatum, AStepCutShortGivesZeroQuietly) {
    DataSetFileWriter w;
    w.header3000(4);
    const long offset = w.step3000(0.0f, {1, 2, 3}, {});
    // Four bytes are the last value, so items 1 and 2 stay readable and item 3 runs into the end
    // of the file.
    w.bytes().resize(w.bytes().size() - 4);
    ASSERT_TRUE(w.save(path_));
    MessageRecorder recorder;
    std::uint8_t active = 9;
    EXPECT_EQ(read(offset, 2, 3, &active), 2.0f);
    EXPECT_EQ(read(offset, 3, 3, &active), 0.0f);
    EXPECT_TRUE(recorder.silent());
    // Unlike the missing bytes above, an index below 1 is reported. That is why the silence is
    // checked before this read.
    EXPECT_EQ(read(offset, 0, 3, &active), 0.0f);  // item ids count from 1
    EXPECT_FALSE(recorder.silent());
}

}  // namespace
