// File kinds from the first word of a card file and from the version word
// of a binary data set file.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <vector>
#include <cstdio>
#include <string>

#include "data/files/card_file.h"
#include "data/files/file_type.h"
#include "files_fixture.h"
#include "support/tool_run.h"

namespace {

using filestest::Scratch;
using filestest::Told;
using filestest::told;

// Puts given bytes into a scratch file and asks for its kind, by first word through identify or by
// binary version through probe. The base class records the messages shown and clears them before
// each test, so a test can also check what the user was told.
class FileType : public Scratch {
protected:
    // The open file goes in by reference and may come back closed, so the caller can see whether
    // it is still open and read on from where identification stopped.
    int identify(const std::string& bytes, DaFile& file) {
        const std::string path = write("probe", bytes);
        file.reset(std::fopen(path.c_str(), "rb"));
        return daIdentifyFileType(path.c_str(), file);
    }
    // For tests that need only the code; the file is closed on return.
    int identify(const std::string& bytes) {
        DaFile file;
        return identify(bytes, file);
    }
    // Binary files of 32-bit words made by python's struct, all in one run:
    // each spec is (file name, struct format, values).
    void pack(const std::vector<std::array<std::string, 3>>& specs) {
        std::string script = "import struct\n";
        for (const auto& s : specs)
            script += "open('" + root + "/" + s[0] + "','wb').write(struct.pack('" + s[1] + "'," + s[2] + "))\n";
        const std::string scriptPath = write("pack.py", script);
        // ASSERT compiles only in functions returning void, so pack has to stay void; probe
        // returns a value and uses EXPECT.
        ASSERT_EQ(std::system((std::string(zuvtest::kPython) + " " + scriptPath).c_str()), 0);
    }
    int probe(const std::string& path) {
        DaFile f(std::fopen(path.c_str(), "rb"));
        EXPECT_TRUE(f);
        return daProbeBinaryDataSetVersion(f.get());
    }
};

TEST_F(FileType, EveryFirstWordInBothCases) {
    // Codes are not unique: three of the words share 27. The codes 17 to 19 are absent because
    // they stand for binary data set versions, tested further down.
    const struct {
        const char* word;
        int code;
    } cases[] = {
        {"tin", 2},       {"bhole", 3},     {"solid", 4},    {"xsect", 5},     {"mesh2d", 6},    {"grid2d", 7},
        {"mesh3d", 8},    {"grid3d", 9},    {"super", 10},   {"poly", 11},     {"agg2d", 12},    {"agg3d", 13},
        {"scalar", 14},   {"vector", 15},   {"mat", 16},     {"scat2d", 20},   {"scat3d", 21},   {"gage", 22},
        {"mt3dgage", 23}, {"modsup", 24},   {"mt3dsup", 25}, {"@[modpath", 26}, {"3dfemwbc", 27}, {"femsup", 27},
        {"3dfemgeo", 27}, {"variogram", 29}, {"map", 30},     {"dataset", 31},  {"image", 32},    {"[viewing]", 33},
        {"seepsuper", 34},
    };
    for (const auto& c : cases) {
        std::string upper = c.word;
        // The cast matters because toupper is undefined for negative char values. Signs and digits
        // stay as they are, so "@[modpath" becomes "@[MODPATH".
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        for (const std::string& word : {std::string(c.word), upper}) {
            SCOPED_TRACE(word);
            // The line end after the word is needed: a file that ends within its first line gives
            // code 1 and a Stop.
            EXPECT_EQ(identify(word + "\nrest\n"), c.code);
        }
    }
    // Messages pile up over the whole loop, so one message for any word fails here.
    EXPECT_TRUE(told().empty());
}

TEST_F(FileType, WholeWordsOnlyAndTheMessages) {
    struct Case {
        const char* name;
        std::string bytes;
        int code;
        Told said;
    };
    const std::string warning =
        "File identifiers should be on the first line without any leading spaces.  Please modify your file to "
        "match the formats documented in the ZUV Reference Manual.";
    // Code 0 means no known word, 1 a file that ended before its first line did, and higher codes
    // an identified kind. Leading blanks are skipped, a leading tab is not. The binary row gives
    // its length because its first byte is NUL.
    const Case cases[] = {
        {"leading blanks warn", "  TIN\nBEGT\n", 2, {{mkWarning, warning}}},
        {"leading blanks before no identifier say nothing", "  0\nSECTION\n", 0, {}},
        {"tab ends the word", "TIN\tx\n", 2, {}},
        {"CRLF", "MESH2D\r\nND 1\r\n", 6, {}},
        {"longer word", "tins\n", 0, {}},
        {"comma is part of the word", "tin,\n", 0, {}},
        {"leading tab", "\tTIN\n", 0, {}},
        {"empty first line", "\nTIN\n", 0, {}},
        {"unknown word", "DSAA\n", 0, {}},
        {"binary bytes", std::string("\x00\x01\xff\xfe\n", 5), 0, {}},
        {"very long word", std::string(1000, 't') + "\n", 0, {}},
        {"no line end", "TIN", 1, {{mkStop, "Premature end of file."}}},
        {"blanks only", "    ", 1, {{mkStop, "Premature end of file."}}},
        {"empty file", "", 1, {{mkStop, "Premature end of file."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp clears the record once per test, so each case has to clear what the one before it
        // left.
        told().clear();
        DaFile file;
        EXPECT_EQ(identify(c.bytes, file), c.code);
        EXPECT_EQ(told(), c.said);
        EXPECT_EQ(static_cast<bool>(file), c.code > 1);  // closed unless identified
    }
}

TEST_F(FileType, TheReaderGoesOnAfterTheKeyword) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // Reading resumes right behind the keyword, not on the next line: a keyword alone leaves an
    // empty first line, and both blanks after SUPER are kept. A CR LF ending comes back as a CR
    // and a blank.
    const Case cases[] = {
        {"TIN\nBEGT\nENDT\n", {"", "BEGT", "ENDT"}},
        {"   SUPER  rest of line\nMAT \"a.mat\"\n", {"  rest of line", "MAT \"a.mat\""}},
        {"agg2d\r\nbndx 0 10\r\n", {"\r ", "bndx 0 10\r "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        DaFile file;
        ASSERT_GT(identify(c.bytes, file), 1);
        ASSERT_TRUE(file);
        std::vector<std::string> got;
        DaLine line;
        while (daReadLine(line, file.get())) got.emplace_back(line.text());
        EXPECT_EQ(got, c.lines);
    }
}

TEST_F(FileType, BinaryVersionsInBothByteOrders) {
    struct Case {
        const char* format;
        const char* values;
        int code;
    };
    // The version is either the first word or the second, after a first word of 20 or 28. So "20,
    // 1000" gives 17 just as "1000" does, while "20, 5" and "4000" give 0.
    const Case cases[] = {
        {"i", "1000", 17},     {"i", "2000", 18},     {"i", "3000", 19}, {"2i", "20, 1000", 17},
        {"2i", "28, 3000", 19}, {"i", "4000", 0},      {"2i", "20, 5", 0},
    };
    // Two files per case, little-endian first. Order, format and values together make each file
    // name distinct.
    std::vector<std::array<std::string, 3>> specs;
    for (const Case& c : cases)
        for (const char* order : {"<", ">"})
            specs.push_back({std::string(order == std::string("<") ? "le" : "be") + c.format + "-" + c.values,
                             order + std::string(c.format), c.values});
    pack(specs);
    // Runs through specs in the order they were filled, two per case; the fourth case, "20, 1000",
    // has entries 6 and 7.
    std::size_t k = 0;
    for (const Case& c : cases) {
        for (int order = 0; order < 2; ++order, ++k) {
            SCOPED_TRACE(specs[k][1] + " " + c.values);
            EXPECT_EQ(probe(root + "/" + specs[k][0]), c.code);
        }
    }
    // An unknown version is not an error to the user: it gives 0 without a message.
    EXPECT_TRUE(told().empty());
}

TEST_F(FileType, ShortBinaryFiles) {
    // Too short for a word: silent. A marker without its version: the Stop.
    EXPECT_EQ(probe(write("short", "\x01\x02")), 0);
    EXPECT_TRUE(told().empty());
    // Five bytes: the word 20 in little-endian order, then a single byte of the version. The
    // length is given because the bytes hold NULs. The result is 0 as for the two-byte file, so
    // only the message tells them apart.
    EXPECT_EQ(probe(write("marker", std::string("\x14\x00\x00\x00\xe8", 5))), 0);
    EXPECT_EQ(told(), (Told{{mkStop, "Premature end of file."}}));
}

}  // namespace
