// Range sets: the range file both ways, the sort, the copy, and their
// going with the boreholes.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_commands.h"
#include "data/geology/sampledata/range_sets.h"
#include "support/scratch.h"
#include "foundation/messages.h"
#include "support/own_materials.h"

namespace {

// Messages are held in a static because the presenter is a plain function and cannot carry the
// fixture with it. The list outlives a test, so SetUp empties it.
std::vector<std::string>& said() {
    static std::vector<std::string> s;
    return s;
}
// A null text is stored as an empty string, so the call still counts as one message.
void record(int, const char* text) { said().push_back(text ? text : ""); }

class RangeSetTest : public ::testing::Test {
protected:
    // Optional so that it can be made and ended at chosen points in SetUp and TearDown rather than
    // with the fixture object.
    std::optional<zuvtest::OwnMaterials> materials_;  // the test's own, the one found put back
    // The recorder goes in first, so that a message raised by the remaining steps is caught. The
    // name counter is saved by hand because clearing the sets is not relied on to restore it.
    void SetUp() override {
        said().clear();
        previous = gnSetMessagePresenter(record);
        materials_.emplace();
        bhiClearRangeSets();
        savedCounter = bhRangeSetNameCounter;
    }
    // The sets hold plain pointers to materials, so they are freed while the test's materials
    // still exist. The presenter goes back last.
    void TearDown() override {
        bhiClearRangeSets();
        bhRangeSetNameCounter = savedCounter;
        materials_.reset();
        gnSetMessagePresenter(previous);
    }
    // Binary mode keeps the line ends as the test typed them, which matters for the mix of CR LF
    // and LF below. The stream is a temporary and closes at the end of its statement, so the file
    // is complete when the path is returned.
    std::string write(const char* name, const std::string& text) {
        const std::string path = (dir.path() / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    Material* material(int id) {
        std::uint8_t created = 0;
        return mlGetMaterialById(id, &created);
    }
    // A set at the front of the module's list.
    RangeSet* add(const char* name, std::vector<double> values, std::vector<int> ids) {
        // The set is linked by hand, so the line count, the list head and the set count must all
        // be kept in step here. Of two sets added in turn, the later one comes first in the list.
        RangeSet* s = bhiNewRangeSet();
        std::snprintf(s->name, sizeof s->name, "%s", name);
        s->values = std::move(values);
        for (int id : ids) s->materials.push_back(material(id));
        s->lineCount = static_cast<std::int32_t>(s->values.size());
        s->next = bhRangeSetList;
        bhRangeSetList = s;
        ++bhRangeSetCount;
        return s;
    }
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const RangeSet* s = bhRangeSetList; s; s = s->next) out.push_back(s->name);
        return out;
    }
    // A null material shows as -1, so a missing one fails the comparison instead of crashing it.
    static std::vector<int> ids(const RangeSet* s) {
        std::vector<int> out;
        for (const Material* m : s->materials) out.push_back(m ? m->id : -1);
        return out;
    }
    zuvtest::ScratchDir dir;
    GnMessagePresenter previous = nullptr;
    int savedCounter = 0;
};

// "clay" is added last, so it heads the list and is written first. The reader puts each set it
// finishes at the front, which turns the order round. An empty set is still written, with a count
// of 0 and no value lines, and must come back empty.
TEST_F(RangeSetTest, WriterBytesAndReadBackInReverseOrder) {
    add("sand and gravel", {-1.5, 2.0, 1200.0}, {2, 1, 3});
    add("clay", {}, {});
    const std::string path = (dir.path() / "out.ran").string();
    ASSERT_TRUE(bhiExportRangeFile(path.c_str()));
    EXPECT_EQ(read(path),
              "RANGE\n"
              "BEGINSET\nNAME \"clay\"\nNUMVALS 0\nENDSET\n"
              "BEGINSET\nNAME \"sand and gravel\"\nNUMVALS 3\n"
              "-1.500000e+00 2\n2.000000e+00 1\n1.200000e+03 3\nENDSET\n");

    // Clearing first makes sure that what is checked below came from the file.
    bhiClearRangeSets();
    ASSERT_EQ(bhiImportRangeFile(path.c_str()), 1);
    EXPECT_EQ(bhRangeSetCount, 2);
    EXPECT_EQ(names(), (std::vector<std::string>{"sand and gravel", "clay"}));
    const RangeSet* sand = bhRangeSetList;
    EXPECT_EQ(sand->lineCount, 3);
    EXPECT_EQ(sand->values, (std::vector<double>{-1.5, 2.0, 1200.0}));
    EXPECT_EQ(ids(sand), (std::vector<int>{2, 1, 3}));
    const RangeSet* clay = sand->next;
    EXPECT_EQ(clay->lineCount, 0);
    EXPECT_TRUE(clay->values.empty());
    EXPECT_TRUE(clay->materials.empty());
    EXPECT_TRUE(said().empty());
}

// The text mixes what the reader has to accept: leading blanks and tabs, empty and unknown lines,
// names with or without quotes, and a space, comma or tab between value and id.
TEST_F(RangeSetTest, CardsInAnyCaseSortedLinesAndNewMaterials) {
    const std::string path = write("a.ran",
                                   "  Range\r\n"
                                   "\r\n"
                                   "a comment line\r\n"
                                   "\tbeginSet\r\n"
                                   "Name single\r\n"
                                   "NumVals 3\r\n"
                                   "5.0 1\r\n"
                                   "-2.0, 77\r\n"
                                   "1.0\t1\r\n"
                                   "EndSet\r\n"
                                   "BEGINSET\n"
                                   "NAME \"two words\"\n"
                                   "NUMVALS -4\n"
                                   "ENDSET\n");
    ASSERT_EQ(bhiImportRangeFile(path.c_str()), 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"two words", "single"}));
    EXPECT_EQ(bhRangeSetList->lineCount, 0);  // a negative count reads nothing
    const RangeSet* s = bhRangeSetList->next;
    // The lines stand in the file as 5, -2, 1 and are sorted on import. The ids move with their
    // values, so 77 comes to the front.
    EXPECT_EQ(s->values, (std::vector<double>{-2.0, 1.0, 5.0}));
    EXPECT_EQ(ids(s), (std::vector<int>{77, 1, 1}));
    ASSERT_NE(s->materials[0], nullptr);
    // Id 77 was not set up by the test, so the import has to make the material and name it after
    // the id.
    EXPECT_STREQ(s->materials[0]->name, "material_77");
}

// Each text but the last three starts with one good set, which must survive whatever follows it. A
// set that never reaches ENDSET is dropped without a message and the import still returns 1. A
// second BEGINSET likewise drops the open set, so "lost" goes and "kept" stays. The huge count
// would need 16 GB for its values alone, yet it must end in the ordinary card message.
TEST_F(RangeSetTest, FailuresKeepTheSetsReadBefore) {
    struct Case {
        const char* what;
        std::string text;
        int result;
        int kept;
        const char* message;  // start of the message; null for none
    };
    const std::string good = "RANGE\nBEGINSET\nNAME first\nNUMVALS 1\n1.0 1\nENDSET\n";
    const std::vector<Case> cases = {
        {"short NUMVALS block", good + "BEGINSET\nNAME second\nNUMVALS 3\n1 1\n2 1\n", 0, 1,
         "Error reading NUMVALS card.  Import aborted."},
        {"bad line in NUMVALS block", good + "BEGINSET\nNUMVALS 2\n1 1\nx 1\nENDSET\n", 0, 1,
         "Error reading NUMVALS card.  Import aborted."},
        {"NUMVALS without a count", good + "BEGINSET\nNUMVALS\nENDSET\n", 0, 1,
         "Error reading NUMVALS card.  Import aborted."},
        {"NAME without a name", good + "BEGINSET\nNAME\nENDSET\n", 0, 1, "Error reading NAME card.  Import aborted."},
        {"a huge count on a short file", good + "BEGINSET\nNUMVALS 2000000000\n1 1\n", 0, 1,
         "Error reading NUMVALS card.  Import aborted."},
        {"a set never closed", good + "BEGINSET\nNAME open\n", 1, 1, nullptr},
        {"a set reopened", "RANGE\nBEGINSET\nNAME lost\nBEGINSET\nNAME kept\nENDSET\n", 1, 1, nullptr},
        {"not a range file", "MAP\nBEGINSET\nENDSET\n", 0, 0, "This is not a ZUV range file."},
        {"an empty file", "", 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bhiClearRangeSets();
        said().clear();
        const std::string path = write("f.ran", c.text);
        EXPECT_EQ(bhiImportRangeFile(path.c_str()), c.result);
        EXPECT_EQ(bhRangeSetCount, c.kept);
        // The list is walked as well because the count is a separate variable. A set dropped from
        // one but not the other would show here.
        int listed = 0;
        for (const RangeSet* s = bhRangeSetList; s; s = s->next) ++listed;
        EXPECT_EQ(listed, c.kept);
        if (c.message) {
            ASSERT_EQ(said().size(), 1u);
            // A match at position 0 means the message starts with the expected text; what comes
            // after it is free.
            EXPECT_EQ(said()[0].rfind(c.message, 0), 0u) << said()[0];
        } else {
            EXPECT_TRUE(said().empty());
        }
    }
    // A missing file stands apart from the table, where a file is written for each row. Unlike an
    // empty file, it does give a message.
    bhiClearRangeSets();
    said().clear();
    EXPECT_EQ(bhiImportRangeFile((dir.path() / "missing.ran").string().c_str()), 0);
    ASSERT_EQ(said().size(), 1u);
    EXPECT_EQ(said()[0], "The file does not exist or is not readable.");
}

// A name that is too long is shortened, not refused: the import still returns 1. The length of 254
// also shows that the cut name is properly terminated.
TEST_F(RangeSetTest, LongNamesAreCut) {
    const std::string name(400, 'n');
    const std::string path = write("long.ran", "RANGE\nBEGINSET\nNAME " + name + "\nENDSET\n");
    ASSERT_EQ(bhiImportRangeFile(path.c_str()), 1);
    EXPECT_EQ(std::strlen(bhRangeSetList->name), 254u);
}

TEST_F(RangeSetTest, SortCarriesMaterialsAndTheCurrentLine) {
    struct Case {
        std::vector<double> values;
        int current;
        std::vector<double> sorted;
        std::vector<int> ids;  // ids were 1, 2, 3, ... in the input order
        int currentAfter;
    };
    // In the first row the current line is the value 3, which moves from index 0 to 2, and the
    // mark goes with it. In the third row 0 moves to the front, the two equal 1s stay in the order
    // 1, 2, and the current line shifts from 0 to 1.
    const std::vector<Case> cases = {
        {{3, 1, 2}, 0, {1, 2, 3}, {2, 3, 1}, 2},
        {{3, 1, 2}, 1, {1, 2, 3}, {2, 3, 1}, 0},
        {{1, 1, 0}, 0, {0, 1, 1}, {3, 1, 2}, 1},  // equal values keep their order
        {{1, 2, 3}, 2, {1, 2, 3}, {1, 2, 3}, 2},
    };
    for (const Case& c : cases) {
        std::vector<int> in;
        for (std::size_t i = 0; i < c.values.size(); ++i) in.push_back(static_cast<int>(i) + 1);
        // The sets of earlier rows stay in the list, and TearDown frees them all.
        RangeSet* s = add("s", c.values, in);
        s->currentLine = c.current;
        bhiSortRangeSet(s);
        EXPECT_EQ(s->values, c.sorted);
        EXPECT_EQ(ids(s), c.ids);
        EXPECT_EQ(s->currentLine, c.currentAfter);
    }
}

TEST_F(RangeSetTest, CopyIsDeepAndFindsTheCurrentSet) {
    add("b", {2.0}, {2});
    RangeSet* a = add("a", {1.0, 3.0}, {1, 3});
    a->currentLine = 1;
    // The current set is the second one, so a copy that merely reported its own head would fail.
    bhCurrentRangeSet = a->next;
    RangeSet* copy = nullptr;
    RangeSet* current = nullptr;
    ASSERT_NE(bhiCopyRangeList(&copy, bhRangeSetList, &current), nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, a);
    EXPECT_STREQ(copy->name, "a");
    EXPECT_EQ(copy->currentLine, 1);
    // This compares pointers: the copied set refers to the same materials and does not own new
    // ones. The values are its own, as the change to a->values further down shows.
    EXPECT_EQ(copy->materials, a->materials);
    ASSERT_NE(copy->next, nullptr);
    EXPECT_EQ(current, copy->next);
    EXPECT_EQ(copy->next->next, nullptr);
    a->values[0] = 99.0;
    EXPECT_EQ(copy->values[0], 1.0);
    // The copy is not part of the module's list, so clearing that list would not free it. The head
    // is passed by address and comes back null.
    bhiFreeRangeList(&copy);
    EXPECT_EQ(copy, nullptr);
}

TEST_F(RangeSetTest, DeletingAllBoreholesFreesThemButKeepsTheNameCounter) {
    add("a", {1.0}, {1});
    // A current set is chosen so that the test can see the pointer being reset. Left alone, it
    // would point into freed memory.
    bhCurrentRangeSet = bhRangeSetList;
    bhRangeSetNameCounter = 7;
    bhDeleteAllBoreholes();
    EXPECT_EQ(bhRangeSetList, nullptr);
    EXPECT_EQ(bhRangeSetCount, 0);
    EXPECT_EQ(bhCurrentRangeSet, nullptr);
    EXPECT_EQ(bhRangeSetNameCounter, 7);
}

TEST_F(RangeSetTest, ExportToAnUnwritablePlaceSaysSo) {
    // The folders are never made, so opening fails because the path does not exist. The expected
    // text includes the system's wording for that cause.
    const std::string path = (dir.path() / "no" / "such" / "x.ran").string();
    EXPECT_FALSE(bhiExportRangeFile(path.c_str()));
    ASSERT_EQ(said().size(), 1u);
    EXPECT_EQ(said()[0], "Error: Could not write the file " + path + ": No such file or directory.  No file was made.");
}

}  // namespace
