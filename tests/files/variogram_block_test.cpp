/*
 * Checks how sample variogram blocks are read from text and from byte-swapped binary, and that
 * written text reads back. The text cases feed small blocks through a fixture that writes them to
 * a scratch file and starts the line count at 10, then compare the result and the logged messages.
 * The round trip builds a KrigingData by hand, writes it and reads it again, while the binary test
 * assembles its bytes one by one. Data returned by a reader belongs to the test, which frees it
 * with ikFreeKrigingData.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "data/files/dataset_files.h"
#include "files_fixture.h"
#include "data/interp/kriging/kriging.h"

namespace variogram_block_test {
namespace {

using filestest::Scratch;
using filestest::told;

// Adds to Scratch a way to run the text reader on a string and a search through the logged
// messages.
class VariogramBlocks : public Scratch {
protected:
    // Reads the text block (the BEGVAR line already taken); the lines counted.
    KrigingData* readText(const std::string& block, int* lines = nullptr) {
        const std::string p = write("block.txt", block);
        std::FILE* f = std::fopen(p.c_str(), "rb");
        int count = 10;
        KrigingData* data = daReadSamplevariogramData(f, "project.dat", &count);
        std::fclose(f);
        if (lines) *lines = count;
        return data;
    }
    // Looks for the exact text among the messages and ignores their kind, so others may stand
    // beside it.
    bool saidText(const std::string& text) {
        for (const auto& [kind, t] : told())
            if (t == text) return true;
        return false;
    }
};

TEST_F(VariogramBlocks, TextBlocksAreReadByTheirCards) {
    const struct {
        const char* what;
        std::string block;
        bool kept;
        const char* message;  // null: nothing said
    } cases[] = {
        {"keywords in any case", "BeGeXp\nexpnam \"a\"\nENDexp\nENDVAR\n", true, nullptr},
        {"AZANG inside a structure sets its azimuth", "BEGMOD\nAZANG 33.5\nENDMOD\nENDVAR\n", true, nullptr},
        {"AZTOL inside a structure", "BEGMOD\nAZTOL 3\nENDMOD\nENDVAR\n", false,
         "Error on line 12 of project.dat.  Invalid datatype for nestedstructure"},
        {"AZANG with nothing open is read on", "AZANG 3\nBEGEXP\nENDEXP\nENDVAR\n", true,
         "Error on line 11 of project.dat.  A datastructure has not been initialized for this datatype."},
        {"a structure card with nothing open", "NUGGET 3\nENDVAR\n", false,
         "Error on line 11 of project.dat.  Datatype invalid until nestedstructure is initialized."},
        {"BEGEXP inside a sample variogram", "BEGEXP\nBEGEXP\n", false,
         "Error on line 12 of project.dat.  The command ENDEXP must be found before beginning a new samplevariogram."},
        {"no record at all", "begvar\nENDVAR\n", false, nullptr},
        {"a file ending inside POINTS", "BEGEXP\nPOINTS 3\n1 2\n", false,
         "Error on line 14 of project.dat.  The data on this line is not valid for a variogram data point."},
        {"a point line of one number", "BEGEXP\nPOINTS 2\n1 2\n3\nENDEXP\nENDVAR\n", false,
         "Error on line 14 of project.dat.  The data on this line is not valid for a variogram data point."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        told().clear();
        KrigingData* data = readText(c.block);
        EXPECT_EQ(data != nullptr, c.kept);
        if (c.message) {
            EXPECT_TRUE(saidText(c.message)) << (told().empty() ? "nothing said" : told().front().second);
        } else {
            // The streamed part is evaluated only when the check fails, so front() is not called
            // on an empty log.
            EXPECT_TRUE(told().empty()) << told().front().second;
        }
        // The case is picked by the start of its description; rewording that text would drop this
        // check without a failure.
        if (data && std::string(c.what).rfind("AZANG inside", 0) == 0) {
            EXPECT_DOUBLE_EQ(data->nestedStructures->azimuth, 33.5);
        }
        ikFreeKrigingData(data);
    }
}

// What the writer puts down reads back whole, lists reversed, small
// numbers kept.
TEST_F(VariogramBlocks, WrittenBlocksReadBack) {
    KrigingData* k = ikNewKrigingDataType();
    for (const char* name : {"A", "B"}) {
        SampleVariogram* v = ikNewSamplevariogram(k);
        std::snprintf(v->name, sizeof v->name, "%s", name);
        v->count = 3;
        // The smallest value stands last and the largest in the middle, so valueMin and valueTop,
        // which the test does not set, cannot come right by taking the ends. The arrays are not
        // deleted here; the test's only release is ikFreeKrigingData(k).
        v->values = new double[3]{0.1, 0.4, 2e-9};
        v->distances = new double[3]{1e-9, 5, 10};
        v->lagTolerance = 1.5e-7;
    }
    ikNewNestedStructure(k)->nugget = 3e-9;
    // Text.
    const std::string p = root + "/written.txt";
    std::FILE* f = std::fopen(p.c_str(), "w");
    ASSERT_TRUE(daWriteSamplevariogramData(f, k));
    std::fclose(f);
    f = std::fopen(p.c_str(), "rb");
    DaLine line;
    // The block reader expects BEGVAR to be taken already, so it is read here and the count starts
    // at 1.
    ASSERT_TRUE(daReadLine(line, f));
    EXPECT_STREQ(line.text(), "BEGVAR");
    int count = 1;
    KrigingData* text = daReadSamplevariogramData(f, "written.txt", &count);
    std::fclose(f);
    ASSERT_NE(text, nullptr);
    // k holds B then A; read back in reverse: A then B.
    EXPECT_STREQ(k->samplevariograms->name, "B");
    EXPECT_STREQ(text->samplevariograms->name, "A");
    EXPECT_DOUBLE_EQ(text->samplevariograms->distances[0], 1e-9);
    EXPECT_DOUBLE_EQ(text->samplevariograms->valueMin, 2e-9);
    EXPECT_DOUBLE_EQ(text->samplevariograms->valueTop, 0.4);
    EXPECT_DOUBLE_EQ(text->samplevariograms->lagTolerance, 1.5e-7);
    EXPECT_DOUBLE_EQ(text->nestedStructures->nugget, 3e-9);
    ikFreeKrigingData(text);
    ikFreeKrigingData(k);
}

// Card 320 of a byte-swapped block: n then n pairs, each number swapped;
// names reversed end for end.
TEST_F(VariogramBlocks, SwappedBinaryBlock) {
    std::string bytes;
    // Puts out the most significant byte first: 305, which is 0x131, becomes 00 00 01 31. The cast
    // to unsigned comes before the shift so that the sign bit is not dragged along.
    auto i32 = [&](std::int32_t v) {
        for (int i = 3; i >= 0; --i) bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
    };
    auto f64 = [&](double v) {
        // The bits are copied with memcpy, since shifts work on integers only.
        std::uint64_t u;
        std::memcpy(&u, &v, 8);
        for (int i = 7; i >= 0; --i) bytes.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
    };
    i32(305);
    i32(310);
    char name[40] = {};
    std::snprintf(name, sizeof name, "north");
    // Written from the last byte to the first, padding included: 35 zero bytes, then "htron".
    for (int i = 39; i >= 0; --i) bytes.push_back(name[i]);
    i32(320);
    i32(3);
    // The value comes first in each pair and the distance second, so the last pair is 2.5 and 20,
    // as checked below.
    for (int i = 0; i < 3; ++i) {
        f64(i + 0.5);
        f64(i * 10.0);
    }
    i32(999);  // unknown cards carry nothing
    i32(370);
    i32(435);
    const std::string p = write("swapped.bin", bytes);
    std::FILE* f = std::fopen(p.c_str(), "rb");
    // Starts as true, so a good read has to clear it; the cut read below then starts from false
    // and has to set it.
    bool error = true;
    KrigingData* k = daReadBinarySamplevariogramData(f, true, &error);
    std::fclose(f);
    EXPECT_FALSE(error);
    ASSERT_NE(k, nullptr);
    EXPECT_STREQ(k->samplevariograms->name, "north");
    ASSERT_EQ(k->samplevariograms->count, 3);
    EXPECT_DOUBLE_EQ(k->samplevariograms->values[2], 2.5);
    EXPECT_DOUBLE_EQ(k->samplevariograms->distanceMax, 20.0);
    ikFreeKrigingData(k);

    // Cut inside the points: the block's error, nothing kept.
    const std::string cut = write("cut.bin", bytes.substr(0, 60));
    // The first two cards and the name take 4 + 4 + 40 = 48 bytes, card 320 and its count 8 more.
    // Sixty bytes therefore end halfway through the first double.
    f = std::fopen(cut.c_str(), "rb");
    told().clear();
    EXPECT_EQ(daReadBinarySamplevariogramData(f, true, &error), nullptr);
    std::fclose(f);
    EXPECT_TRUE(error);
    EXPECT_FALSE(told().empty());
}

}  // namespace
}  // namespace variogram_block_test
