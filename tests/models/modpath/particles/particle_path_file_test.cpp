// Reading particle path files: cards, sections, the point order, the value
// file and every way a file is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/models/modpath/particles/particle_set.h"
#include "particle_fixture.h"

namespace {

using particletest::ParticleFilesTest;

// Copying into a vector lets EXPECT_EQ compare length and elements; two raw pointers would only
// compare addresses. n is trusted as given, so callers assert pointCount first.
std::vector<double> arrayOf(const double* values, int n) { return std::vector<double>(values, values + n); }

// Binary mode keeps the bytes as stored, with no line-end translation. A file that cannot be
// opened gives an empty string, which then fails the comparison with the wanted bytes.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Builds the bytes by shifting, lowest first, so the expectation does not depend on the byte order
// of the machine running the test: 44 gives 2C 00 00 00. The cast to unsigned makes the shift well
// defined in its result for negative input too.
std::string le32(std::int32_t v) {
    std::string out(4, '\0');
    for (int k = 0; k < 4; ++k) out[k] = static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * k));
    return out;
}

// The bits are copied out with memcpy because a double cannot be shifted, and reading it through
// an integer pointer would break the aliasing rules.
std::string le64(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    std::string out(8, '\0');
    for (int k = 0; k < 8; ++k) out[k] = static_cast<char>(bits >> (8 * k));
    return out;
}

using ParticlePathFile = ParticleFilesTest;

TEST_F(ParticlePathFile, TwoDataSetsGiveSortedPathsCodesAndTheValueFile) {
    // Asserted rather than expected: after a refused read there is no current set, and the lines
    // below would follow a null pointer.
    ASSERT_EQ(ptiReadParticlePathFile(fixture("two_datasets.pth").c_str()), 1);
    // The streamed text is evaluated only when the check fails, that is, when there is at least
    // one message for front() to return.
    EXPECT_TRUE(messages.empty()) << messages.texts().front();
    ASSERT_EQ(ptSetCount, 1);
    const ParticleSet* set = ptCurrentSet;
    ASSERT_EQ(set, ptSets[0]);
    EXPECT_STREQ(set->name, "two sets");
    EXPECT_EQ(set->type, ptPathFileSet);
    EXPECT_EQ(set->minTime, 0.0);
    // The set's range is taken over absolute times: 3.0 comes from the second path's time of -3.0.
    EXPECT_EQ(set->maxTime, 3.0);
    const ParticleData* data = set->data;
    ASSERT_EQ(data->pathCount, 2);
    EXPECT_EQ(data->pointCount, 5);
    ASSERT_EQ(data->dataSetCount, 2);
    EXPECT_EQ(data->currentDataSet, 0);
    EXPECT_STREQ(data->dataSets[0].name, "conc");
    EXPECT_STREQ(data->dataSets[1].name, "head level");

    const ParticlePath& first = data->paths[0];  // id 10 came first
    EXPECT_EQ(first.id, 10);
    ASSERT_EQ(first.pointCount, 3);
    EXPECT_EQ(arrayOf(first.times, 3), (std::vector<double>{0.0, 1.0, 2.0}));
    EXPECT_EQ(arrayOf(first.values, 3), (std::vector<double>{0.0, 0.1, 0.2}));
    EXPECT_EQ(first.points[0].x, 1.0);
    EXPECT_EQ(first.points[2].x, 0.0);
    // After reading, the values are found in the path's values array and in the value file, no
    // longer at the individual points.
    for (int j = 0; j < 3; ++j) EXPECT_EQ(first.points[j].pointValues, nullptr);
    EXPECT_EQ(first.startCode, 1);
    EXPECT_EQ(first.endCode, 2);
    EXPECT_EQ(first.terminateCode, 13);

    const ParticlePath& second = data->paths[1];
    EXPECT_EQ(second.id, 20);
    ASSERT_EQ(second.pointCount, 2);
    EXPECT_EQ(arrayOf(second.times, 2), (std::vector<double>{-1.0, -3.0}));  // by absolute time
    EXPECT_EQ(second.points[0].x, 6.0);
    EXPECT_EQ(second.terminateCode, 6);

    // Two blocks of 4 + 40 bytes, at offsets 0 and 44, little-endian.
    EXPECT_EQ(data->dataSets[0].fileOffset, 0);
    // 44 is one block: a 4-byte integer and five 8-byte values, one for each point of the set.
    EXPECT_EQ(data->dataSets[1].fileOffset, 44);
    // Each block opens with its own offset, 0 and then 44. The values follow path by path in
    // sorted order, so the first three equal first.values and the last two belong to the second
    // path. Both data sets must follow the same point order, or reloading the second would give
    // values to the wrong points.
    std::string want = le32(0);
    for (double v : {0.0, 0.1, 0.2, 1.1, 1.3}) want += le64(v);
    want += le32(44);
    for (double v : {2.0, 2.1, 2.2, 3.1, 3.3}) want += le64(v);
    EXPECT_EQ(bytesOf(data->valueFileName), want);

    // A copy, because deleting the sets also releases the data that holds the name.
    const std::string valueFile = data->valueFileName;
    ptDeleteAllParticleSets();
    EXPECT_FALSE(std::filesystem::exists(valueFile));
}

// Two paths are declared but only one id appears in the points. The unused slot keeps id 0, no
// points and a null array, so code walking the paths has to check pointCount before touching
// points.
TEST_F(ParticlePathFile, PointsAreOrderedAndAFreePathStaysEmpty) {
    ASSERT_EQ(ptiReadParticlePathFile(fixture("one_of_two_paths.pth").c_str()), 1);
    const ParticleData* data = ptCurrentSet->data;
    EXPECT_STREQ(data->name, "one_of_two_paths");  // no NAME card: the base name
    EXPECT_EQ(data->dataSetCount, 0);
    EXPECT_EQ(data->currentDataSet, -1);  // NUMDS 0 chooses none
    EXPECT_TRUE(data->valueFileName.empty());
    ASSERT_EQ(data->pathCount, 2);
    ASSERT_EQ(data->paths[0].pointCount, 3);
    EXPECT_EQ(arrayOf(data->paths[0].times, 3), (std::vector<double>{1.0, 2.0, 3.0}));
    // With no data sets there is nothing to read values from, and the values array repeats the
    // times.
    EXPECT_EQ(arrayOf(data->paths[0].values, 3), (std::vector<double>{1.0, 2.0, 3.0}));
    EXPECT_EQ(data->paths[0].points[0].x, 1.0);
    EXPECT_EQ(data->paths[1].pointCount, 0);
    EXPECT_EQ(data->paths[1].points, nullptr);
    EXPECT_EQ(data->paths[1].id, 0);
    EXPECT_EQ(scratchFiles(), 0);  // no value file without data sets
}

// The reader has to act on the line that ends a section instead of dropping it, or the card or
// section it opens would be lost. Points and codes for a path meet in one slot, found by id.
TEST_F(ParticlePathFile, SectionsHandOverToEachOther) {
    ASSERT_EQ(ptiReadParticlePathFile(fixture("paths_codes_paths.pth").c_str()), 1);
    const ParticleData* data = ptCurrentSet->data;
    EXPECT_STREQ(data->name, "after");  // the card after the code section is read
    ASSERT_EQ(data->pathCount, 2);
    const ParticlePath& one = data->paths[0];
    ASSERT_EQ(one.pointCount, 2);
    EXPECT_EQ(arrayOf(one.times, 2), (std::vector<double>{4.0, 5.0}));
    EXPECT_EQ(one.startCode, 7);
    EXPECT_EQ(one.endCode, 8);
    EXPECT_EQ(one.terminateCode, 9);
    const ParticlePath& two = data->paths[1];
    EXPECT_EQ(two.id, 2);
    ASSERT_EQ(two.pointCount, 1);
    EXPECT_EQ(two.points[0].z, 1.0);
    EXPECT_EQ(two.startCode, 1);
    EXPECT_EQ(two.terminateCode, 3);
}

// Quotes, CR LF line ends, blank and comma-only lines, long tokens, equal
// times (kept in file order) and growth beyond twenty points per path.
TEST_F(ParticlePathFile, TextDetails) {
    // The header is accepted in capitals here and in small letters further down, and the name card
    // works in small letters too.
    std::string text = "PATHLINE extra words\r\n\r\n ,, \r\nname \"a name with blanks\"\r\nNUMPATHS 1\r\nNUMDS 1\r\n"
                       "DSNAMES " + std::string(80, 'd') + "\r\nPATHS\r\n";
    // Points are written in falling order, so the reader must sort them. Integer division gives
    // neighbours one time: j = 1 and j = 0 both have time 0, with 1 written first. After sorting,
    // slots 0 and 1 therefore hold the values 1 and 0.
    for (int j = 45; j >= 0; --j) text += "+1, " + std::to_string(j) + ", 0, 0, " + std::to_string(j / 2) + ", " +
                                          std::to_string(j) + "\r\n";
    const std::string path = scratch.write("details.pth", text);
    ASSERT_EQ(ptiReadParticlePathFile(path.c_str()), 1);
    EXPECT_TRUE(messages.empty()) << messages.texts().front();
    const ParticleData* data = ptCurrentSet->data;
    EXPECT_STREQ(data->name, "a name with blanks");
    // The 80 characters are cut to 49 rather than refused.
    EXPECT_EQ(std::string(data->dataSets[0].name), std::string(49, 'd'));
    ASSERT_EQ(data->paths[0].pointCount, 46);
    for (int j = 0; j < 46; ++j) {
        EXPECT_EQ(data->paths[0].times[j], j / 2);
        // Of two points with one time, the one written first comes first.
        EXPECT_EQ(data->paths[0].values[j], j % 2 == 0 ? j + 1 : j - 1) << j;
    }

    // A names line shorter than NUMDS leaves the missing names empty.
    const std::string shortNames = scratch.write("short.pth", "pathline\nNUMPATHS 1\nNUMDS 2\nDSNAMES conc\nPATHS\n"
                                                              "1 0 0 0 0 0.5 0.25\n");
    ASSERT_EQ(ptiReadParticlePathFile(shortNames.c_str()), 1);
    EXPECT_STREQ(ptCurrentSet->data->dataSets[0].name, "conc");
    EXPECT_STREQ(ptCurrentSet->data->dataSets[1].name, "");

    // The base name ends at the first dot, so ".v2" goes as well, and the 60 letters left are cut
    // to 49. Zero paths is a valid count and still makes a set.
    const std::string longName = scratch.write(std::string(60, 'n') + ".v2.pth", "pathline\nNUMPATHS 0\n");
    ASSERT_EQ(ptiReadParticlePathFile(longName.c_str()), 1);
    EXPECT_EQ(std::string(ptCurrentSet->name), std::string(49, 'n'));
    EXPECT_EQ(ptCurrentSet->data->pathCount, 0);
    EXPECT_EQ(ptiFileBaseName("C:\\runs\\model.one.pth"), "model");
}

// Each refusal must give exactly one stop message and leave neither a set nor a current set. The
// texts are compared whole, down to the two blanks after the colon.
TEST_F(ParticlePathFile, BadFilesAreRefusedWithTheirLine) {
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"missing.pth", "Error:  Unable to open particle path file."},
        {"capital_p.pth", "Error:  File is not a particle path file."},
        {"few_values.pth", "Error on line 5:  Expecting floating point value."},
        {"word_for_a_number.pth", "Error on line 3:  Expecting floating point value."},
        {"nan_time.pth", "Error on line 3:  Expecting floating point value."},
        {"third_id.pth", "Error on line 5:  Invalid path id or more unique path ids than defined."},
        {"codes_in_mixed_case.pth", "Error on line 4:  Invalid path id or more unique path ids than defined."},
        {"point_before_numpaths.pth", "Error on line 2:  Invalid path id or more unique path ids than defined."},
        // The CODES line is counted by the section and again as a card.
        {"short_code_line.pth", "Error on line 6:  Expecting integer value."},
        {"dsnames_first.pth", "Error line 2:  Cannot read in dataset names before NUMDS card."},
        {"second_numpaths.pth", "Error on line 2:  NUMPATHS and NUMDS may each appear once, before the first point."},
        {"second_numds.pth", "Error on line 3:  NUMPATHS and NUMDS may each appear once, before the first point."},
        // NUMDS met as a card after the code section that followed the points.
        {"numds_after_point.pth", "Error on line 8:  NUMPATHS and NUMDS may each appear once, before the first point."},
        {"negative_numpaths.pth", "Error on line 1:  Invalid NUMPATHS or NUMDS value."},
        {"numds_above_lines.pth", "Error on line 2:  Invalid NUMPATHS or NUMDS value."},
        {"numpaths_without_value.pth", "Error on line 1:  Invalid NUMPATHS or NUMDS value."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Without this, messages from the previous case would spoil the count of one.
        messages.clear();
        EXPECT_EQ(ptiReadParticlePathFile(fixture(c.file).c_str()), 0);
        ASSERT_EQ(messages.all().size(), 1u);
        EXPECT_EQ(messages.all()[0].first, mkStop);
        EXPECT_EQ(messages.all()[0].second, c.message);
        EXPECT_EQ(ptSetCount, 0);
        EXPECT_EQ(ptCurrentSet, nullptr);
    }
    // The fixtures are read from the source folder, so anything counted in the scratch folder was
    // left there by a refused read.
    EXPECT_EQ(scratchFiles(), 0);  // no value file left behind
}

// Empty, binary, unterminated and out-of-range input: a clear refusal or a
// set, never a crash, and nothing left over.
TEST_F(ParticlePathFile, EmptyFileAndHostileBytes) {
    // The three zero bytes need an explicit length, since a plain literal would end at the first
    // of them. The long NUMPATHS value exceeds 64 bits, while the path id exceeds only 32 bits.
    for (const std::string& bytes : {std::string(), std::string("\0\0\0", 3), std::string("pathline\n\"unclosed"),
                                     std::string("pathline\nNUMPATHS 99999999999999999999\n"),
                                     std::string("pathline\nNUMPATHS 1\nPATHS\n99999999999 0 0 0 1\n")}) {
        messages.clear();
        const std::string path = scratch.write("hostile.pth", bytes);
        const int result = ptiReadParticlePathFile(path.c_str());
        // Either outcome passes, but it must be consistent: a set without messages, or a refusal
        // with exactly one. Deleting after a success lets the final count show that no refused
        // read added a set.
        if (result) {
            EXPECT_TRUE(messages.empty());
            ptDeleteAllParticleSets();
        } else {
            EXPECT_EQ(messages.all().size(), 1u);
        }
    }
    EXPECT_EQ(ptSetCount, 0);
}

}  // namespace
