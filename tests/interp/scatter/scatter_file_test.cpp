// The scatter point files: every card, the failures with their line
// numbers, duplicates, data sets, and the written files read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell.h"
#include "data/datasets/dataset.h"
#include "data/files/card_file.h"
#include "data/interp/scatter/scatter.h"
#include "work/interp/scatter/scatter_file.h"
#include "support/scratch.h"
#include "foundation/heap.h"
#include "foundation/messages.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

// One message as the program raised it. The kind is compared with mkStop, mkWarning or
// mkInformation, and the text is copied into a string, so it does not depend on how long the
// caller's buffer lives.
struct Told {
    int kind;
    std::string text;
};

// The list lives in a function-local static because the presenter is a lambda that captures
// nothing and so cannot reach a fixture member. All tests share it: SetUp empties it, and a test
// that reads several files must empty it again before it counts messages.
std::vector<Told>& told() {
    static std::vector<Told> messages;
    return messages;
}

// The readers and writers work on the two global lists, sc2DScatterSets and sc3DScatterSets,
// rather than on a list passed in. A set left behind would change the next test's counts, names
// and ids, so TearDown deletes the sets of both lists whatever the test used.
class ScatterFile : public ::testing::Test {
protected:
    void SetUp() override {
        told().clear();
        // The presenter in force before the test is kept, so that TearDown can put it back and
        // later tests do not report into this list.
        previous_ = gnSetMessagePresenter([](int kind, const char* text) { told().push_back({kind, text}); });
        currentModule = MODULE_2DSCAT;
    }
    void TearDown() override {
        // The sets go while the test's presenter is still installed, so a message raised during
        // the deletion would land in told().
        scDeleteAllScatteredDataSets(&sc2DScatterSets);
        scDeleteAllScatteredDataSets(&sc3DScatterSets);
        gnSetMessagePresenter(previous_);
    }

    std::string write(const std::string& name, const std::string& text) {
        return dir_.write(name, text);
    }
    // Writes the text to a scratch file and reads it with the 2D or the 3D reader, returning the
    // reader's own result: 0 when the whole file was taken, 1 when it stopped. The file is opened
    // in binary mode, so its line ends reach the reader as written. The sets are added to the
    // global list, so repeated calls pile up unless the caller deletes them between reads.
    int read(const std::string& text, bool is3D = false) {
        const std::string path = write(is3D ? "in.xyz" : "in.xy", text);
        DaFile file(std::fopen(path.c_str(), "rb"));
        return is3D ? scRead3DScatterPointFile(file.get(), path.c_str())
                    : scRead2DScatterPointFile(file.get(), path.c_str());
    }
    // A file whose first set, "good", is sound, then body from line 4 on.
    int readAfterAGoodSet(const std::string& body, bool is3D) {
        // Callers loop over many bodies and then expect exactly one message, so the messages of
        // the round before must go first.
        told().clear();
        return read(std::string(is3D ? "SCAT3D\nXYZ 1 good\n1 2 3\n" : "SCAT2D\nXY 1 good\n1 2\n") + body, is3D);
    }
    static std::string slurp(const std::string& path) { return zuvtest::readWholeFile(path); }
    // The set's points in the order they were read.
    static std::vector<const TinVertex*> points(const ScatterSet* set) {
        std::vector<const TinVertex*> out;
        for (const TinVertex* v = set->vertices.first; v; v = v->next) out.insert(out.begin(), v);
        return out;
    }
    // Gives the names in list order, which is the last made set first, so expected vectors are
    // written in the reverse of the file's order.
    static std::vector<std::string> names(const ScatterSetList& list) {
        std::vector<std::string> out;
        for (const ScatterSet* s = list.first; s; s = s->next) out.push_back(s->name);
        return out;
    }

    // googletest builds a new fixture object for each test, so each test has its own directory,
    // while the reads within one test reuse the names in.xy and in.xyz.
    zuvtest::ScratchDir dir_;
    GnMessagePresenter previous_ = nullptr;
};

TEST_F(ScatterFile, ReadsEverySetCardOf2DFilesWithTheirState) {
    // The cards NAME, HIDDEN, ACTIVESET, ID and DELEV carry state for sets that follow, and each
    // is consumed by a different rule. The lower-case xy, the mixed-case Ixy and the blank line
    // must not disturb the read.
    ASSERT_EQ(read("SCAT2D\n"
                   "DELEV 12.5\n"
                   "xy 2 first\n"
                   "1 2\n"
                   "3 4\n"
                   "\n"
                   "NAME \"my set\"\n"
                   "HIDDEN\n"
                   "ACTIVESET\n"
                   "XY 1 second\n"
                   "5 6\n"
                   "ID 4321\n"
                   "Ixy 2\n"
                   "17 7 8\n"
                   "18 9 10\n"
                   "XY 1 fourth\n"
                   "0 0\n"),
              0);
    EXPECT_TRUE(told().empty());
    // The NAME card is followed by "XY 1 second", which brings a name of its own, so "my set"
    // waits for the IXY card, which has none.
    EXPECT_EQ(names(sc2DScatterSets), (std::vector<std::string>{"fourth", "my set", "second", "first"}));
    ASSERT_EQ(sc2DScatterSets.count, 4);
    // Following next from the head walks back through the file: the set read last comes first.
    const ScatterSet* fourth = sc2DScatterSets.first;
    const ScatterSet* ixy = fourth->next;
    const ScatterSet* second = ixy->next;
    const ScatterSet* first = second->next;
    // ACTIVESET waits for the IXY set; HIDDEN hides only the next set.
    EXPECT_EQ(sc2DScatterSets.active, ixy);
    EXPECT_EQ(second->visible, 0);
    EXPECT_EQ(ixy->visible, 1);
    EXPECT_EQ(fourth->visible, 1);
    // DELEV holds for every set after it.
    for (const ScatterSet* s : {first, second, ixy, fourth}) {
        // The 2D lines have no z, so each point takes the default elevation in force when its set
        // was read.
        EXPECT_DOUBLE_EQ(s->defaultElevation, 12.5);
        for (const TinVertex* v : points(s)) EXPECT_DOUBLE_EQ(v->z, 12.5);
    }
    // The ID card names the set after it; a second set after the same card
    // gets an id of its own.
    EXPECT_EQ(ixy->id, 4321u);
    EXPECT_NE(fourth->id, 4321u);
    EXPECT_NE(fourth->id, 0u);
    const auto p = points(ixy);
    ASSERT_EQ(p.size(), 2u);
    // id is the point's running number within its set, while labelId is the number in the file.
    // The IXY line "17 7 8" gives id 1 and label 17.
    EXPECT_EQ(p[0]->id, 1);
    EXPECT_EQ(p[0]->labelId, 17);
    EXPECT_EQ(p[1]->labelId, 18);
    EXPECT_DOUBLE_EQ(p[1]->x, 9);
    // XY lines carry no ids, so the labels count from 1 and the second point gets 2.
    EXPECT_EQ(points(first)[1]->labelId, 2);
    // The center of (1,2) and (3,4) is ((1+3)/2, (2+4)/2) = (2, 3). With two points the mean and
    // the middle of the extent are the same, so this does not tell which one is used.
    EXPECT_DOUBLE_EQ(first->center[0], 2.0);
    EXPECT_DOUBLE_EQ(first->center[1], 3.0);
}

TEST_F(ScatterFile, DataSetsHoldTheColumnsWithDuplicatesDroppedAndMissingValuesZero) {
    // The XYD card holds the point count, the set name, the value count and then one name for each
    // value; quotes let a name contain a space. The third point repeats the coordinates of the
    // first with other values, and the fourth has no values.
    ASSERT_EQ(read("SCAT2D\n"
                   "XYD 4 wells 2 head \"conc x\"\n"
                   "0 0 1.5 10\n"
                   "1 0 2.5 20\n"
                   "0 0 9 9\n"
                   "2 2\n"),
              0);
    ASSERT_EQ(told().size(), 1u);
    EXPECT_EQ(told()[0].kind, mkInformation);
    EXPECT_EQ(told()[0].text,
              "There were 1 duplicate data points found in the file.  Duplicate data points were removed.");
    const ScatterSet* set = sc2DScatterSets.first;
    // Four lines were read and one was a duplicate, so three points remain although the card
    // announced four.
    ASSERT_EQ(set->vertices.count, 3);
    const DataSetList& scalars = set->vertices.scalarDataSets;
    ASSERT_EQ(scalars.count, 2);
    EXPECT_EQ(scalars.first->name, "head");
    EXPECT_EQ(scalars.first->next->name, "conc x");
    // The data set read last becomes the active one, which decides the values the points carry
    // below.
    EXPECT_EQ(scalars.active, scalars.first->next);
    const DataSet* head = scalars.first;
    ASSERT_NE(head->activeTimeStep, nullptr);
    EXPECT_DOUBLE_EQ(head->activeTimeStep->time, 0.0);
    // The range covers what is stored, 1.5, 2.5 and the 0 that fills the missing value, so the
    // minimum is 0. The 9 of the dropped duplicate does not count, or the maximum would be 9.
    EXPECT_DOUBLE_EQ(head->min, 0.0);
    EXPECT_DOUBLE_EQ(head->max, 2.5);
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    // The values are checked in the binary file that the data set names, at the offset of its
    // active time step, so this covers what was stored and not just the copy on the points.
    ASSERT_TRUE(fnGetScalarDataFromBinaryFile(head->fileName.c_str(), head->activeTimeStep->fileOffset, 3, 3, values,
                                              flags));
    // The first of two equal points keeps its values; a missing value reads 0.
    EXPECT_EQ(values, (std::vector<float>{1.5f, 2.5f, 0.0f}));
    // The points carry the active data set's values.
    const auto p = points(set);
    // The active set is "conc x", so the first point carries 10 and not the 1.5 of "head".
    EXPECT_FLOAT_EQ(p[0]->value, 10.0f);
    EXPECT_FLOAT_EQ(p[1]->value, 20.0f);
}

TEST_F(ScatterFile, EveryFailureNamesItsLineKeepsEarlierSetsAndLeavesNoHalfSet) {
    struct Case {
        bool is3D;
        const char* body;  // after a first, good set
        const char* message;
    };
    const Case cases[] = {
        {false, "DELEV\n", "DELEV card on line 4 requires a value for the default elevation."},
        {false, "ID x\n", "ID card on line 4 requires a value for the id."},
        {false, "XY 3\n", "XY card on line 4 requires number of points and name"},
        {false, "XY -2 neg\n", "XY card on line 4 requires number of points and name"},
        {false, "XY 4 pts\n1 1\n2 2\n3 3\n",
         "Premature end of file on line 8. Current XY card requires 4 data points."},
        {false, "XY 2 pts\n1 1\n2\n",
         "Current XY card needs 2 data points. Line 6 requires both an x and a y value."},
        {false, "XYD 2 pts\n", "XYD card on line 4 requires number of points, a name, and number of data values for "
                               "each point."},
        {false, "XYD 2 pts 2 a\n",
         "XYD card on line 4 requires number of data set names to match number of data values."},
        {false, "XYD 3 pts 1 a\n1 1 1\n",
         "Premature end of file on line 6.  Current XYD card requires 3 data points."},
        {false, "XYD 1 pts 1 a\n1 x 1\n",
         "Current XYD card needs 1 data points. Line 5 requires an x, y, and d value."},
        {false, "IXY\n", "IXY card on line 4 requires number of points and name"},
        {false, "IXY 2\n1 1 1\n", "Premature end of file on line 6. Current XY card requires 2 data points."},
        {false, "IXY 1\n1 1\n", "Current IXY card needs 1 data points. Line 5 requires both an x and a y value."},
        {false, "XY 2147483647 huge\n1 1\n",
         "Premature end of file on line 6. Current XY card requires 2147483647 data points."},
        {true, "XYZ 2\n", "XYZ card on line 4 requires number of points and name"},
        {true, "XYZ 2 p\n1 1 1\n", "Premature end of file on line 6. Current XYZ file requires 2 data points."},
        {true, "XYZ 1 p\n1 1\n", "Current XYZ card requires 1 data points. Line 5 requires an x, y, and z value."},
        {true, "XYZD 1 p\n", "XYZD card on line 4 requires number of points, a name, and number of data values for "
                             "each point."},
        {true, "XYZD 1 p 2 a\n", "XYZD card on line 4 requires number of data set names to match number of data "
                                 "values for each point."},
        {true, "XYZD 2 p 1 a\n1 1 1 1\n",
         "Premature end of file on line 6. Current XYZD card requires 2 data points."},
        {true, "XYZD 1 p 1 a\n1 1\n",
         "Current XYZD card requires 1 data points. Line 5 requires an x, y, z and d value."},
        {true, "IXYZ\n", "IXYZ card on line 4 requires number of points and name"},
        {true, "IXYZ 2\n1 1 1 1\n", "Premature end of file on line 6. Current XYZ file requires 2 data points."},
        {true, "IXYZ 1\n1 1 1\n", "Current IXYZ card requires 1 data points. Line 5 requires an x, y, and z value."},
        {true, "\x01\xff\xfe garbage\nXYZ 1 p\n\x7f\n",
         "Current XYZ card requires 1 data points. Line 6 requires an x, y, and z value."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(readAfterAGoodSet(c.body, c.is3D), 1);
        ASSERT_EQ(told().size(), 1u);
        EXPECT_EQ(told()[0].text, c.message);
        ScatterSetList& list = c.is3D ? sc3DScatterSets : sc2DScatterSets;
        // The failed set must not be linked in, not even empty, while the set completed before it
        // stays and remains active.
        EXPECT_EQ(names(list), std::vector<std::string>{"good"});
        EXPECT_EQ(list.count, 1);
        EXPECT_EQ(list.active, list.first);
        // Without this the next round would find two sets named "good" and its checks of the list
        // would fail.
        scDeleteAllScatteredDataSets(&list);
    }
}

// A coordinate that is not finite, a number cut short and a count beyond
// an int stop the read at their line, naming the field: the set being read
// is dropped, the sets already in memory stay as they were.
TEST_F(ScatterFile, UnusableNumbersAreRefusedWithFileLineAndField) {
    struct Case {
        bool is3D;
        std::string body;  // lines 4 on, after a first, good set
        std::string tail;  // the message after "<path>, line N: "
        int line;
    };
    std::vector<Case> cases;
    // Every coordinate of every point card, each non-finite value.
    const struct {
        bool is3D;
        const char* card;
        int ids;     // 1: the card's lines start with an id
        int values;  // data values after the coordinates
    } cards[] = {{false, "XY 2 p", 0, 0}, {false, "IXY 2", 1, 0}, {false, "XYD 2 p 1 d", 0, 1},
                 {true, "XYZ 2 p", 0, 0}, {true, "IXYZ 2", 1, 0}, {true, "XYZD 2 p 1 d", 0, 1}};
    for (const auto& card : cards)
        for (int k = 0; k < (card.is3D ? 3 : 2); ++k)
            for (const char* bad : {"nan", "inf", "-inf", "1.5e"}) {
                // Builds the second point's line. For XYD with the bad word in y it is "5 nan 7";
                // for IXY the id 8 comes first, giving "8 5 nan ".
                std::string line = card.ids ? "8 " : "";
                for (int j = 0; j < (card.is3D ? 3 : 2); ++j) line += j == k ? std::string(bad) + " " : "5 ";
                if (card.values) line += "7";
                // Only "1.5e" begins with a 1, and it has its own wording. A parser such as strtod
                // would take 1.5 and leave the e, so the reader has to notice the rest to tell a
                // number cut short from a whole one.
                const bool cut = bad[0] == '1';
                cases.push_back({card.is3D, std::string(card.card) + "\n" + (card.ids ? "1 " : "") + "0 0 0 0\n" + line + "\n",
                                 std::string(1, "xyz"[k]) + " of point 2 is \"" + bad + "\", " +
                                     (cut ? "not a complete number." : "not a finite number."),
                                 6});
            }
    // 2147483648 is one more than the largest int. 4294967297 is 2 to the power 32 plus 1, which
    // would wrap to 1 in 32 bits and pass for a sensible count or id, so the range has to be
    // checked before the number is narrowed.
    for (const char* big : {"2147483648", "4294967297"}) {
        const std::string range = std::string(" is ") + big + ", outside -2147483648 to 2147483647.";
        cases.push_back({false, std::string("IXY ") + big + "\n1 0 0\n", "the point count of IXY" + range, 4});
        cases.push_back({false, std::string("XY ") + big + " p\n0 0\n", "the point count of XY" + range, 4});
        cases.push_back({false, std::string("XYD 1 p ") + big + " d\n0 0 1\n", "the value count of XYD" + range, 4});
        cases.push_back({true, std::string("XYZD ") + big + " p 1 d\n0 0 0 1\n", "the point count of XYZD" + range, 4});
        cases.push_back({true, std::string("IXYZ ") + big + "\n1 0 0 0\n", "the point count of IXYZ" + range, 4});
        cases.push_back({false, std::string("IXY 1\n") + big + " 0 0\n", "the id of point 1" + range, 5});
    }
    cases.push_back({false, "DELEV nan\nXY 1 p\n0 0\n", "the default elevation is \"nan\", not a finite number.", 4});
    // An id is held in 32 unsigned bits, so its upper bound is 4294967295 and not the int limit
    // that counts and point ids have. The negative lower bound is there for ids written as a
    // signed word, as tested at the end.
    cases.push_back({false, "ID 4294967296\nXY 1 p\n0 0\n", "the id is 4294967296, outside -2147483648 to 4294967295.", 4});
    cases.push_back({false, "XYD 1 p 1 d\n0 0 1.5e\n", "value 1 of point 1 is \"1.5e\", not a complete number.", 5});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(readAfterAGoodSet(c.body, c.is3D), 1);
        const std::string path = dir_.file(c.is3D ? "in.xyz" : "in.xy");
        ASSERT_EQ(told().size(), 1u);
        EXPECT_EQ(told()[0].text, path + ", line " + std::to_string(c.line) + ": " + c.tail);
        ScatterSetList& list = c.is3D ? sc3DScatterSets : sc2DScatterSets;
        EXPECT_EQ(names(list), std::vector<std::string>{"good"});
        // The good set must keep its one point and its value, not just its name.
        ASSERT_EQ(list.first->vertices.count, 1);
        EXPECT_EQ(list.first->vertices.first->x, 1.0);
        scDeleteAllScatteredDataSets(&list);
    }

    // A large id written as a negative word reads back as the same id, and
    // data values keep their own rules: beyond the limits clamped.
    told().clear();
    // -1294967296 + 4294967296 = 3000000000, the same 32 bits read as unsigned. The value 1e400 is
    // beyond a double, yet it raises no message and does not stop the read, as such a coordinate
    // would.
    ASSERT_EQ(read("SCAT2D\nID -1294967296\nXYD 1 p 1 d\n0 0 1e400\n"), 0);
    EXPECT_EQ(sc2DScatterSets.first->id, 3000000000u);
    EXPECT_TRUE(told().empty()) << told().front().text;
}

// A data value that is not a number stops the read at its line and field:
// the set is not made, rather than holding a 0 the file never said. Words
// that are numbers, however written, still read, and an infinity is clamped
// like any value beyond the limits.
TEST_F(ScatterFile, ADataValueThatIsNotANumberStopsTheReadAtItsField) {
    // The field is the word's column on the line, counted from 1 with the coordinates included.
    // The message counts data values only, so two are taken off in 2D and three in 3D: "1 2 3 2x"
    // has its bad word in field 4, which is value 2.
    struct Case {
        bool is3D;
        const char* line;
        int field;  // 0: the line reads
        const char* word;
        const char* why = "not a number.";
    };
    // "2x" begins as a number and is called incomplete, while "abc", "-", "+-1" and a quoted word
    // are not numbers at all; the quotes are kept in the message. As a data value inf reads,
    // though a coordinate refuses it, but nan is refused in both. -1e-999 is too small for a
    // double and still reads.
    const Case cases[] = {
        {false, "1 2 abc 4", 3, "abc"}, {false, "1 2 3 2x", 4, "2x", "not a complete number."},   {false, "1 2 nan 1", 3, "nan"},
        {false, "1 2 4 inf", 0, ""}, {false, "1 2 \"x\" 1", 3, "\"x\""}, {true, "1 2 3 - 1", 4, "-"},
        {false, "1 2 +-1 1", 3, "+-1"}, {false, "1 2 -1.5e2 +3", 0, ""}, {false, "1 2 1e999 -1e-999", 0, ""},
        {true, "1 2 3 .5", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        told().clear();
        const std::string text = std::string(c.is3D ? "SCAT3D\nXYZD 1 wells 2 head conc\n"
                                                    : "SCAT2D\nXYD 1 wells 2 head conc\n") +
                                 c.line + "\n";
        const std::string path = write(c.is3D ? "in.xyz" : "in.xy", text);
        DaFile file(std::fopen(path.c_str(), "rb"));
        const int result = c.is3D ? scRead3DScatterPointFile(file.get(), path.c_str())
                                  : scRead2DScatterPointFile(file.get(), path.c_str());
        ScatterSetList& list = c.is3D ? sc3DScatterSets : sc2DScatterSets;
        if (c.field == 0) {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(told().empty());
            EXPECT_EQ(list.count, 1);
        } else {
            EXPECT_EQ(result, 1);
            ASSERT_EQ(told().size(), 1u);
            EXPECT_EQ(told()[0].kind, mkStop);
            const char* dataSet = (c.field - (c.is3D ? 4 : 3)) == 0 ? "head" : "conc";
            (void)dataSet;
            EXPECT_EQ(told()[0].text, path + ", line 3: value " + std::to_string(c.field - (c.is3D ? 3 : 2)) +
                                          " of point 1 is \"" + c.word + "\", " + c.why);
            // The bad point belongs to the file's only set, so the list must be as empty as before
            // the read.
            EXPECT_EQ(list.count, 0);
            EXPECT_EQ(list.first, nullptr);
        }
        scDeleteAllScatteredDataSets(&list);
    }
}

TEST_F(ScatterFile, NameWithoutAWordWarnsAndReadingGoesOn) {
    // A NAME card without a word only warns, and the IXY set after it is still made. DELEV and ID
    // without a usable value stop the read instead.
    const std::string path = write("in.xy", "SCAT2D\nNAME\nIXY 1\n1 1 1\n");
    DaFile file(std::fopen(path.c_str(), "rb"));
    EXPECT_EQ(scRead2DScatterPointFile(file.get(), path.c_str()), 0);
    ASSERT_EQ(told().size(), 1u);
    EXPECT_EQ(told()[0].kind, mkWarning);
    EXPECT_EQ(told()[0].text, "No name given on line 2 of " + path);
    EXPECT_EQ(sc2DScatterSets.count, 1);
}

TEST_F(ScatterFile, AnIdClashWithASetInMemoryAsksAndCancelStops) {
    // This set stands for one already in memory; the file's second set asks for the same id.
    ScatterSet* old = scNewScatteredDataSet(&sc2DScatterSets);
    old->id = 55;
    // Without anyone to answer, the inquiry is cancelled: nothing more is read.
    EXPECT_EQ(read("SCAT2D\nXY 1 a\n1 1\nID 55\nXY 1 b\n2 2\n"), 1);
    ASSERT_EQ(told().size(), 1u);
    EXPECT_EQ(told()[0].text,
              "Incoming scatter point file has the same id as a current scatter data set.  The id of the data set in "
              "memory will be changed to avoid such a collision.");
    // The cancelled inquiry leaves the old id alone, although the message announces a change.
    EXPECT_EQ(old->id, 55u);
    // Set "a" was complete before the ID card was met, so it stays, linked in front of the old
    // set; "b" is never made. "new data set" is the name a set has until it is given another.
    EXPECT_EQ(names(sc2DScatterSets), (std::vector<std::string>{"a", "new data set"}));
}

TEST_F(ScatterFile, WrittenFilesAreExactAndLeaveTheSetsAsTheyWere) {
    ScatterSet* empty = scNewScatteredDataSet(&sc2DScatterSets);
    std::snprintf(empty->name, sizeof empty->name, "%s", "no points");
    // An id of 0 is written as no ID line at all, unlike the 77 of the second set.
    empty->id = 0;
    empty->visible = 0;
    ScatterSet* set = scNewScatteredDataSet(&sc2DScatterSets);
    std::snprintf(set->name, sizeof set->name, "%s", "two words here");
    set->id = 77;
    set->defaultElevation = 2.5;
    for (int i = 0; i < 2; ++i) {
        TinVertex* v = nullptr;
        vrNewVertex(&set->vertices, &v);
        v->x = 1.0 / 3.0 + i;
        v->y = -2e10 * (i + 1);
        v->labelId = 40 + i;
    }
    // The last vertex made is the head of the list. Keeping its address shows below that the
    // writer, which puts the points out first made first, leaves the list in its own order.
    const TinVertex* head = set->vertices.first;
    const std::string path = (dir_.path() / "out.xy").string();
    ASSERT_TRUE(daWrite2DScatterPointFile(path.c_str()));
    // The sets in the order they were made, which a read makes them in again.
    EXPECT_EQ(slurp(path),
              "SCAT2D\n"
              "BEGSET\n"
              "HIDDEN\n"
              "NAME  \"no_points\"\n"
              "DELEV 0.000000000000000e+00\n"
              "IXY 0\n"
              "ENDSET\n"
              "BEGSET\n"
              "ACTIVESET\n"
              "NAME  \"two_words_here\"\n"
              "ID   77\n"
              "DELEV 2.500000000000000e+00\n"
              "IXY 2\n"
              "40 3.333333333333333e-01 -2.000000000000000e+10\n"
              "41 1.333333333333333e+00 -4.000000000000000e+10\n"
              "ENDSET\n");
    // The underscores are put into the set's own name in memory and not only into the file.
    EXPECT_STREQ(set->name, "two_words_here");
    EXPECT_EQ(set->vertices.first, head);
    EXPECT_EQ(head->labelId, 41);

    // The directory does not exist, so the file cannot be created; the message must carry the path
    // and the system's reason, and the writer must return false.
    const std::string missing = (dir_.path() / "missing" / "out.xy").string();
    EXPECT_FALSE(daWrite2DScatterPointFile(missing.c_str()));
    ASSERT_FALSE(told().empty());
    EXPECT_EQ(told().back().text, "Error: Could not write the file " + missing + ": No such file or directory.  No file was made.");
}

TEST_F(ScatterFile, WriteThenReadGivesTheSameSets) {
    for (bool is3D : {false, true}) {
        SCOPED_TRACE(is3D);
        ScatterSetList& list = is3D ? sc3DScatterSets : sc2DScatterSets;
        for (int k = 0; k < 3; ++k) {
            ScatterSet* s = scNewScatteredDataSet(&list);
            std::snprintf(s->name, sizeof s->name, "set%d", k);
            s->visible = k != 1;
            // The 2D file holds no z for each point, only the set's DELEV, so z must equal the
            // default elevation or it would not come back. In 3D each point has its own z and the
            // default plays no part.
            s->defaultElevation = is3D ? 0.0 : 4.0;
            for (int i = 0; i < 3; ++i) {
                TinVertex* v = nullptr;
                vrNewVertex(&s->vertices, &v);
                v->x = 0.1 * i + k;
                v->y = 7.0 / (i + 1);
                v->z = is3D ? -3.25 * i : 4.0;
                // Labels run downwards, 103, 102, 101 for the second set, so they differ from the
                // running numbers and must come from the file to match.
                v->labelId = 100 * k + 3 - i;
            }
        }
        // The list is set2, set1, set0, so the active set is set1, which is also the hidden one: a
        // single set has to carry both cards.
        list.active = list.first->next;
        // Holds copies and no pointers, because the sets are deleted before the two snapshots are
        // compared.
        struct Snapshot {
            std::string name;
            std::uint32_t id;
            int visible;
            bool active;
            std::vector<std::vector<double>> points;
        };
        auto snapshot = [&] {
            std::vector<Snapshot> out;
            for (const ScatterSet* s = list.first; s; s = s->next) {
                Snapshot shot{s->name, s->id, s->visible, s == list.active, {}};
                for (const TinVertex* v : points(s)) shot.points.push_back({double(v->labelId), v->x, v->y, v->z});
                out.push_back(shot);
            }
            return out;
        };
        const auto before = snapshot();
        const std::string path = (dir_.path() / (is3D ? "a.xyz" : "a.xy")).string();
        ASSERT_TRUE(is3D ? daWrite3DScatterPointFile(path.c_str()) : daWrite2DScatterPointFile(path.c_str()));
        // The file brings back the same ids, so sets still in memory would clash with it and the
        // read would stop at the inquiry.
        scDeleteAllScatteredDataSets(&list);
        DaFile file(std::fopen(path.c_str(), "rb"));
        ASSERT_EQ(is3D ? scRead3DScatterPointFile(file.get(), path.c_str())
                       : scRead2DScatterPointFile(file.get(), path.c_str()),
                  0);
        // Sets are linked in front as they are read, and written from the
        // last made: the order comes back as it was.
        const auto after = snapshot();
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(after[i].name, before[i].name);
            EXPECT_EQ(after[i].id, before[i].id);
            EXPECT_EQ(after[i].visible, before[i].visible);
            EXPECT_EQ(after[i].active, before[i].active);
            // Sixteen significant digits: equal to the last bit or two.
            ASSERT_EQ(after[i].points.size(), before[i].points.size());
            // The tolerance is relative, with 1 added so that a zero is still allowed 1e-14
            // instead of having to match exactly.
            for (std::size_t j = 0; j < before[i].points.size(); ++j)
                for (int k = 0; k < 4; ++k)
                    EXPECT_NEAR(after[i].points[j][k], before[i].points[j][k], 1e-14 * (1 + std::fabs(before[i].points[j][k])));
        }
    }
}

TEST_F(ScatterFile, CardNamesAreMatchedInAnyCase) {
    // The file's first line is in lower case as well, so the header is matched in the same way as
    // the cards.
    for (const char* card : {"xyd", "XYD", "Xyd"}) {
        SCOPED_TRACE(card);
        EXPECT_EQ(read(std::string("scat2d\n") + card + " 1 p 1 d\n1 2 3\n"), 0);
        ASSERT_EQ(sc2DScatterSets.count, 1);
        EXPECT_EQ(sc2DScatterSets.first->vertices.scalarDataSets.count, 1);
        scDeleteAllScatteredDataSets(&sc2DScatterSets);
    }
}

// A written file cut short inside a set, wherever the cut falls (inside a
// name's quotes, inside the last number, before the set's ENDSET), is
// refused whole with its file, line and reason: no set of it is added.
// Cut after a set's ENDSET, the sets before the cut are whole and read.
TEST_F(ScatterFile, AFileCutInsideASetIsRefusedAndAddsNothing) {
    const std::string whole =
        "SCAT2D\n"
        "BEGSET\n"
        "NAME  \"wells\"\n"
        "IXY 2\n"
        "1 1.000000000000000e+00 2.000000000000000e+00\n"
        "2 3.000000000000000e+00 4.000000000000000e+00\n"
        "ENDSET\n"
        "BEGSET\n"
        "NAME  \"springs north\"\n"
        "IXY 2\n"
        "1 5.000000000000000e+00 6.000000000000000e+00\n"
        "2 7.000000000000000e+00 4.000586400000000e+06\n"
        "ENDSET\n";
    struct Case {
        const char* where;
        std::string cutAfter;  // the file ends right after this text
        int line;              // the line the file ends on
        const char* set;
    };
    // Some cuts leave text that still parses. "4.000586400000000e+0" is a whole number, a million
    // times too small, and after the last point nothing is lost but ENDSET, so only the missing
    // ENDSET gives the cut away. When the cut comes right after a line end, the line reported is
    // still the last one with text, 12 and not 13.
    const Case cases[] = {
        {"inside the name's quotes", "NAME  \"spri", 9, "spri"},
        {"inside the last number", "4.000586400000000e+0", 12, "springs north"},
        {"after the last point", "4.000586400000000e+06\n", 12, "springs north"},
        {"inside ENDSET", "4.000586400000000e+06\nEND", 13, "springs north"},
        {"inside the first set", "2 3.000000000000000e+00 4.0", 6, "wells"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // A set already in memory shows that a refused file changes neither the list nor which set
        // is active.
        ScatterSet* kept = scNewScatteredDataSet(&sc2DScatterSets);
        std::snprintf(kept->name, sizeof kept->name, "%s", "in memory");
        told().clear();
        // find returns the first match, so each text must occur first at the place meant; the
        // added length makes the file end right after it.
        const std::size_t at = whole.find(c.cutAfter);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(read(whole.substr(0, at + c.cutAfter.size())), 1);
        const std::string path = (dir_.path() / "in.xy").string();
        ASSERT_EQ(told().size(), 1u);
        EXPECT_EQ(told()[0].kind, mkStop);
        const int begun = std::string(c.set) == "wells" ? 2 : 8;
        EXPECT_EQ(told()[0].text, path + ", line " + std::to_string(c.line) + ": the file ends inside the set \"" +
                                      c.set + "\" begun on line " + std::to_string(begun) +
                                      ", before its ENDSET: nothing of the file was read.");
        // When the cut is in "springs north", the set "wells" before it is whole, yet it is not
        // added either. This differs from files without BEGSET, where the sets before a failure
        // stay.
        EXPECT_EQ(names(sc2DScatterSets), std::vector<std::string>{"in memory"});
        EXPECT_EQ(sc2DScatterSets.active, kept);
        scDeleteAllScatteredDataSets(&sc2DScatterSets);
    }
    // Cut right after the first set's ENDSET: that set is whole.
    told().clear();
    // The first BEGSET starts at offset 7, right behind "SCAT2D" and its line end, so a search
    // from 10 finds the second one and the text stops after the first ENDSET.
    EXPECT_EQ(read(whole.substr(0, whole.find("BEGSET", 10))), 0);
    EXPECT_TRUE(told().empty());
    EXPECT_EQ(names(sc2DScatterSets), std::vector<std::string>{"wells"});
}

// Without memory for the points of a set the read says so and adds
// nothing, wherever the shortage comes; with room again it reads whole.
TEST_F(ScatterFile, WithoutMemoryForItsPointsASetIsReportedAndNotAdded) {
    for (bool is3D : {false, true}) {
        SCOPED_TRACE(is3D ? "3D" : "2D");
        std::string text = is3D ? "SCAT3D\nXYZD 300 many 1 level\n" : "SCAT2D\nXYD 300 many 1 level\n";
        // i % 17 and i / 17 give each point its own place on a grid. A repeated point would raise
        // the duplicates message, and the loop below takes an empty list of messages for success.
        for (int i = 0; i < 300; ++i)
            text += std::to_string(i % 17) + " " + std::to_string(i / 17) + (is3D ? " 1 " : " ") + std::to_string(i) + "\n";
        const char* owner = is3D ? "scRead3DScatterPointFile" : "scRead2DScatterPointFile";
        ScatterSetList& list = is3D ? sc3DScatterSets : sc2DScatterSets;
        bool through = false;
        int reported = 0;
        // Each round lets one more allocation succeed than the round before, so the shortage moves
        // step by step through the whole read. The loop ends with the first read that raises no
        // message; 400 only bounds it should that never happen.
        for (long succeed = 0; succeed < 400 && !through; ++succeed) {
            SCOPED_TRACE(succeed);
            told().clear();
            utFailAllocationAfter(succeed);
            const int result = read(text, is3D);
            // Failing is switched off right after the read, so the checks and the deletion run
            // with memory again.
            utFailAllocationAfter(-1);
            // Silence alone is not trusted: the result and the full count of 300 points are
            // checked too, so a shortage that went unreported would fail here.
            if (told().empty()) {
                through = true;
                EXPECT_EQ(result, 0);
                ASSERT_EQ(list.count, 1);
                EXPECT_EQ(list.first->vertices.count, 300);
                continue;
            }
            ++reported;
            EXPECT_EQ(result, 1);
            for (const Told& t : told()) EXPECT_NE(t.text.find("enough memory"), std::string::npos) << t.text;
            EXPECT_EQ(told().back().text.find(std::string("(") + owner + ")") != std::string::npos ||
                          told().back().text.find("(vrNewVertex)") != std::string::npos ||
                          told().back().text.find("(utHashTableInit)") != std::string::npos,
                      true)
                << told().back().text;
            // Each failed round must leave the list empty, which is also why the loop needs no
            // deletion between rounds.
            EXPECT_EQ(list.count, 0);
        }
        EXPECT_TRUE(through);
        // The points' arrays grow many times for 300 points: each growth
        // is one of the shortages met.
        EXPECT_GT(reported, 10);
        scDeleteAllScatteredDataSets(&list);
    }
}

// Without memory the writer keeps the old file and says so; the save that
// asked for it fails instead of ending the program.
TEST_F(ScatterFile, WithoutMemoryTheWriterKeepsTheOldFile) {
    ScatterSet* set = scNewScatteredDataSet(&sc2DScatterSets);
    for (int i = 0; i < 3; ++i) {
        TinVertex* v = nullptr;
        vrNewVertex(&set->vertices, &v);
        v->x = i;
        v->labelId = i + 1;
    }
    const std::string path = write("old.xy", "the user's scatter points\n");
    told().clear();
    // With 0 the very first allocation fails, so the writer is stopped at its earliest request for
    // memory.
    utFailAllocationAfter(0);
    const bool saved = daWrite2DScatterPointFile(path.c_str());
    utFailAllocationAfter(-1);
    EXPECT_FALSE(saved);
    // The old content must still be there byte for byte, so the writer may not empty the target
    // before it has what it needs.
    EXPECT_EQ(slurp(path), "the user's scatter points\n");
    ASSERT_EQ(told().size(), 1u);
    EXPECT_NE(told()[0].text.find("enough memory"), std::string::npos);
    EXPECT_NE(told()[0].text.find("(daWrite2DScatterPointFile)"), std::string::npos);
    // The same call succeeds once memory is back, which shows that the refusal came from the
    // shortage and left nothing behind that blocks a later save.
    EXPECT_TRUE(daWrite2DScatterPointFile(path.c_str()));
}

}  // namespace
