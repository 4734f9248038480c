/*
 * Checks the TIN text format in both directions: TINs built in memory are written and compared
 * with exact text, and card text is read and judged by the return value, the TINs then in memory
 * and the messages shown. Reader and writer both work on the global list behind tnFirstTin,
 * tnTinCount and tnActiveTin, so a test that loops over cases empties that list after each one.
 * The fixture diverts messages into a vector during a test and restores the earlier presenter
 * afterwards. A read returns 0 for an accepted file and 1 for a refused one, and a refusal must
 * leave TINs loaded earlier untouched.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "data/files/card_file.h"
#include "data/files/temp_directory.h"
#include "support/dataset_scratch.h"
#include "data/tin/tin.h"
#include "data/tin/tin_file.h"
#include "foundation/messages.h"
#include "support/own_materials.h"

namespace tin_file_test {
namespace {

// Sits at namespace scope because the presenter lambda captures nothing and so cannot reach a
// fixture member. It outlives a single test, which is why SetUp empties it.
std::vector<std::string> messages;

class TinFile : public ::testing::Test {
protected:
    std::optional<zuvtest::OwnMaterials> materials_;  // the test's own, the one found put back
    void SetUp() override {
        materials_.emplace();
        messages.clear();
        previous_ = gnSetMessagePresenter([](int, const char* text) { messages.push_back(text); });
    }
    void TearDown() override {
        gnSetMessagePresenter(previous_);
        // The TINs go before the materials, since each TIN can hold a pointer to one.
        tnDeleteAllTins();
        materials_.reset();
    }
    std::string path(const char* name) const { return (scratch_.path() / name).string(); }
    std::string writeFile(const char* name, const std::string& text) const { return scratch_.write(name, text); }
    static std::string slurp(const std::string& p) { return zuvtest::readWholeFile(p); }
    // Opens the file by its full path but hands the reader only the bare name, so expected
    // messages can start with "site.tin" wherever the scratch directory lies. The reader's result
    // is passed on unchanged.
    int readText(const std::string& text, const char* name = "site.tin") {
        const std::string p = writeFile(name, text);
        DaFile file(std::fopen(p.c_str(), "r"));
        return daiReadTriangleData(file.get(), name);
    }
    // Gives null when no TIN in the list has the id, so callers assert the result before using it.
    static Tin* tinById(int id) {
        for (Tin* t = tnFirstTin; t; t = t->next)
            if (t->id == id) return t;
        return nullptr;
    }

    zuvtest::DataSetScratch scratch_;
    GnMessagePresenter previous_ = nullptr;
};

// Builds a TIN first in the list with vertices in list order and triangles
// given by zero-based vertex positions, corners as stored.
Tin* makeTin(const std::vector<std::array<double, 4>>& points, const std::vector<std::array<int, 3>>& triangles) {
    Tin* tin = tnNewTin();
    std::vector<TinVertex*> made;
    // A new vertex goes to the head of its list, so creating them from last to first leaves the
    // list in the order of points. The triangle loop below runs backwards for the same reason.
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        TinVertex* v = nullptr;
        vrNewVertex(&tin->vertices, &v);
        v->x = (*it)[0];
        v->y = (*it)[1];
        v->z = (*it)[2];
        // The fourth number of a point is the locked flag, carried as a double only to share the
        // array with the coordinates.
        v->locked = static_cast<std::uint8_t>((*it)[3]);
        // Inserting at the front undoes the backward creation: made[i] is the vertex for
        // points[i], which the triangle positions below rely on. Those positions must be less than
        // points.size().
        made.insert(made.begin(), v);
    }
    for (auto it = triangles.rbegin(); it != triangles.rend(); ++it) {
        TinTriangle* t = nullptr;
        trNewTriangle(&tin->triangles, &t);
        for (int k = 0; k < 3; ++k) t->corners[k] = made[static_cast<std::size_t>((*it)[static_cast<std::size_t>(k)])];
        // Has to follow the corner loop, because the links are made for the vertices the corners
        // point to.
        trAttachToVertices(t);
    }
    return tin;
}

// Twice the signed area of the triangle: negative for clockwise corners with y pointing up,
// positive for counter-clockwise, 0 when they lie on a line. For (0,0) (0,10) (10,10) it is 0 * 10
// - 10 * 10 = -100, so clockwise.
double cross(const TinTriangle* t) {
    const TinVertex* a = t->corners[0];
    const TinVertex* b = t->corners[1];
    const TinVertex* c = t->corners[2];
    return (b->x - a->x) * (c->y - a->y) - (c->x - a->x) * (b->y - a->y);
}

// Shared by the writer test and the round trip, so a change of layout has to be made here once.
// Seventeen significant digits let each double come back bit for bit, as with 10/3. Vertex numbers
// count from 1 and triangles are listed counter-clockwise, the reverse of memory: corners 0, 2, 1
// become the row "1 2 3", and 0, 3, 2 become "1 3 4".
const char* const kExpected =
    "TIN\n"
    "BEGT\n"
    "HIDDEN\n"
    "ID  77\n"
    "TNAM \"lower_pit\"\n"
    "MAT 2\n"
    "VERT 0\n"
    "TRI 0\n"
    "ENDT\n"
    "BEGT\n"
    "ACTIVETIN\n"
    "ID  -5\n"
    "TNAM \"upper_surface_a\"\n"
    "MAT 4\n"
    "VERT 4\n"
    "0.0000000000000000e+00\t0.0000000000000000e+00\t1.5000000000000000e+00\t               0\n"
    "1.0000000000000000e+01\t0.0000000000000000e+00\t2.0000000000000000e+00\t               1\n"
    "1.0000000000000000e+01\t1.0000000000000000e+01\t3.3333333333333335e+00\t               0\n"
    "0.0000000000000000e+00\t1.0000000000000000e+01\t-4.0000000000000000e+00\t               0\n"
    "TRI 2\n"
    "       1\t       2\t       3\n"
    "       1\t       3\t       4\n"
    "ENDT\n";

TEST_F(TinFile, WriterLayoutIsExactAndNamesKeepTheirUnderscores) {
    std::uint8_t created = 0;
    // Written in the order the TINs and triangles were made, the order a
    // read of the file makes them in again.
    Tin* lower = makeTin({}, {});
    lower->id = 77;
    lower->visible = 0;
    std::snprintf(lower->name, sizeof lower->name, "%s", "lower pit");
    lower->material = mlGetMaterialById(2, &created);
    // Clockwise in memory: (0,0) (0,10) (10,10) and (0,0) (10,10) (10,0).
    Tin* upper = makeTin({{0, 0, 1.5, 0}, {10, 0, 2, 1}, {10, 10, 10.0 / 3.0, 0}, {0, 10, -4, 0}}, {{0, 3, 2}, {0, 2, 1}});
    upper->id = -5;
    std::snprintf(upper->name, sizeof upper->name, "%s", "upper surface a");
    upper->material = mlGetMaterialById(4, &created);
    tnActiveTin = upper;

    int error = 0;
    const std::string p = path("out.tin");
    daiWriteTriangleData(&error, p.c_str());
    EXPECT_EQ(error, 0);
    EXPECT_EQ(slurp(p), kExpected);
    // The underscores also end up in memory: writing changes the name of the TIN itself, not just
    // the text in the file.
    EXPECT_STREQ(upper->name, "upper_surface_a");
}

TEST_F(TinFile, ReadWriteReadGivesTheSameTinsInReversedOrder) {
    ASSERT_EQ(readText(kExpected), 0);
    ASSERT_EQ(tnTinCount, 2);
    Tin* upper = tinById(-5);
    Tin* lower = tinById(77);
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(tnFirstTin, upper);  // read last, put first
    EXPECT_EQ(tnActiveTin, upper);
    EXPECT_STREQ(upper->name, "upper_surface_a");
    EXPECT_EQ(upper->visible, 1);
    EXPECT_EQ(lower->visible, 0);
    ASSERT_TRUE(upper->material && lower->material);
    EXPECT_EQ(upper->material->id, 4);
    EXPECT_EQ(lower->material->id, 2);
    ASSERT_EQ(upper->vertices.count, 4);
    const double z[] = {1.5, 2, 10.0 / 3.0, -4};
    const int locked[] = {0, 1, 0, 0};
    int i = 0;
    for (const TinVertex* v = upper->vertices.first; v; v = v->next, ++i) {
        // Vertices, unlike TINs and triangles, keep the file order, and their ids count up from 1.
        EXPECT_EQ(v->id, i + 1);
        // Exact comparison is intended, as the digits in the file identify each double uniquely.
        EXPECT_EQ(v->z, z[i]);
        EXPECT_EQ(v->locked, locked[i]);
    }
    ASSERT_EQ(upper->triangles.count, 2);
    // The rows in the file run counter-clockwise, so a negative value shows that the reader turned
    // them.
    for (const TinTriangle* t = upper->triangles.first; t; t = t->next) EXPECT_LT(cross(t), 0.0);
    // Triangles come back in the opposite order: the last line read is first.
    EXPECT_EQ(upper->triangles.first->corners[0]->id, 1);
    // The last row is "1 3 4"; turned clockwise it keeps corner 1 in front and swaps the other
    // two, giving 1, 4, 3.
    EXPECT_EQ(upper->triangles.first->corners[1]->id, 4);
    // Each vertex knows its triangles again.
    int links = 0;
    for (const TriangleCornerLink* l = upper->vertices.first->triangles; l; l = l->next) ++links;
    // Vertex 1 is a corner of both triangles, hence two links.
    EXPECT_EQ(links, 2);
    // The elevation data set is built from the vertex z values.
    ASSERT_NE(upper->vertices.scalarDataSets.mapped, nullptr);
    EXPECT_EQ(upper->vertices.scalarDataSets.mapped->name, "elevation");
    // Both sides are narrowed to float, so the check does not depend on more precision than that
    // in the stored maximum.
    EXPECT_FLOAT_EQ(static_cast<float>(upper->vertices.scalarDataSets.mapped->max), static_cast<float>(10.0 / 3.0));
    EXPECT_EQ(lower->vertices.count, 0);
    EXPECT_EQ(lower->triangles.count, 0);
    // A TIN without vertices still gets its elevation data set.
    EXPECT_NE(lower->vertices.scalarDataSets.mapped, nullptr);
    // The icon point is the mean of the vertices.
    EXPECT_DOUBLE_EQ(upper->iconPoint[0], 5.0);
    EXPECT_DOUBLE_EQ(upper->iconPoint[1], 5.0);

    int error = 0;
    const std::string p = path("again.tin");
    daiWriteTriangleData(&error, p.c_str());
    // Saved once, the file is what was read.
    EXPECT_EQ(slurp(p), kExpected);
    // Without this the second read would add its TINs to the two in memory, and the third file
    // would hold four.
    tnDeleteAllTins();
    DaFile file(std::fopen(p.c_str(), "r"));
    ASSERT_EQ(daiReadTriangleData(file.get(), "again.tin"), 0);
    // And saved twice.
    const std::string p2 = path("third.tin");
    daiWriteTriangleData(&error, p2.c_str());
    EXPECT_EQ(error, 0);
    EXPECT_EQ(slurp(p2), kExpected);
    EXPECT_TRUE(messages.empty());
}

TEST_F(TinFile, EachTriangleIsTurnedClockwiseByItsOwnCorners) {
    // The first triangle is counter-clockwise, the second (read last)
    // clockwise: judging by one triangle would leave the first one wrong.
    ASSERT_EQ(readText("TIN\nBEGT\nVERT 4\n0 0 0\n10 0 0\n10 10 0\n0 10 0\nTRI 2\n1 2 3\n1 3 4\nENDT\n"), 0);
    // Asserted first because the loop below would pass on an empty list.
    ASSERT_EQ(tnFirstTin->triangles.count, 2);
    for (const TinTriangle* t = tnFirstTin->triangles.first; t; t = t->next) EXPECT_LT(cross(t), 0.0);
}

TEST_F(TinFile, SmallCasesOfTheCardsAreReadAsAUserExpects) {
    // Cards in any case, a missing locked flag, a long name cut to 29
    // characters, no ACTIVETIN: the last TIN read is the active one.
    ASSERT_EQ(readText("tin\nbegt\ntnam \"a name that is much longer than twenty-nine\"\n"
                       "Vert 1\n1.0, 2.0, 3.0\ntri 0\nEndT\nBEGT\nTNAM second\nENDT\n"),
              0);
    ASSERT_EQ(tnTinCount, 2);
    Tin* second = tnFirstTin;
    // The TIN read last heads the list, so the first one in the file is found behind it.
    Tin* first = second->next;
    EXPECT_EQ(tnActiveTin, second);
    EXPECT_STREQ(first->name, "a name that is much longer th");
    ASSERT_EQ(first->vertices.count, 1);
    EXPECT_EQ(first->vertices.first->locked, 0);
    EXPECT_EQ(first->vertices.first->y, 2.0);
    EXPECT_STREQ(second->name, "second");
    // Cutting the name and filling in the missing flag happen without a warning.
    EXPECT_TRUE(messages.empty());
}

// The TIN in memory and the one in the file both claim id 42. The file's TIN keeps it, and the
// older one has to get another id that is not 0.
TEST_F(TinFile, AnIdFromTheFileWinsAndTheOlderTinIsRenumbered) {
    Tin* old = tnNewTin();
    old->id = 42;
    ASSERT_EQ(readText("TIN\nBEGT\nID 42\nENDT\n"), 0);
    Tin* read = tnFirstTin;
    EXPECT_EQ(read->id, 42);
    EXPECT_NE(old->id, 42);
    EXPECT_NE(old->id, 0);
}

TEST_F(TinFile, CardsOutsideATinAreWarnedAndSkipped) {
    // These three cards outside a block cost a warning each, in file order, and the read still
    // succeeds. VERT and ENDT outside a block refuse the whole file, as the next test shows.
    ASSERT_EQ(readText("TIN\nTNAM x\nMAT 3\nID 4\nBEGT\nENDT\n"), 0);
    const std::vector<std::string> expected = {"TNAM cards must be inside a BEGT/ENDT TIN definition.",
                                               "MAT cards must be inside a BEGT/ENDT TIN definition.",
                                               "ID cards must be inside a BEGT/ENDT TIN definition."};
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(tnTinCount, 1);
}

TEST_F(TinFile, BadFilesDropTheTinBeingReadAndKeepEarlierOnes) {
    const std::string good = "TIN\nBEGT\nTNAM good\nVERT 3\n0 0 0\n0 1 0\n1 0 0\nTRI 1\n1 2 3\nENDT\n";
    struct Case {
        const char* tail;
        // Only the beginning of the first message shown; the rest of its wording is left open.
        const char* message;
    } cases[] = {
        {"BEGT\nVERT 3\n0 0 0\n0 1 0\n1 0 0\nTRI 1\n1 2 4\nENDT\n", "site.tin, line 17: Vertex number 4"},
        {"BEGT\nVERT 3\n0 0 0\n0 1 0\n1 0 0\nTRI 1\n0 2 3\nENDT\n", "site.tin, line 17: Vertex number 0"},
        {"BEGT\nVERT 3\n0 0 0\n", "site.tin, line 13: The file ends after 1 of the 3 vertices."},
        {"BEGT\nVERT 3\n0 0 0\n0 1 0\n1 0 0\nTRI 2\n1 2 3\n", "site.tin, line 17: The file ends after 1 of the 2 triangles."},
        {"BEGT\nTRI 1\n1 2 3\nENDT\n", "site.tin, line 12: TRI comes before the VERT card"},
        {"VERT 1\n0 0 0\n", "site.tin, line 11: VERT is outside"},
        {"ENDT\n", "site.tin, line 11: ENDT is outside"},
        {"BEGT\nVERT 1\n0 0 0\n", "site.tin, line 13: The file ends inside a BEGT/ENDT"},
        {"BEGT\nVERT -2\n", "site.tin, line 12: VERT needs a vertex count"},
        {"BEGT\nID\nENDT\n", "ID card requires a value for the id."},
        {"BEGT\nBEGT\nENDT\n", "site.tin, line 12: BEGT comes before the ENDT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        // SetUp runs once for the whole loop, so messages of the case before must be cleared here.
        messages.clear();
        EXPECT_EQ(readText(good + c.tail), 1);
        ASSERT_EQ(tnTinCount, 1);
        EXPECT_STREQ(tnFirstTin->name, "good");
        EXPECT_EQ(tnFirstTin->vertices.count, 3);
        ASSERT_FALSE(messages.empty());
        // rfind with position 0 can match only at the very start, which makes this a prefix test.
        EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];
        tnDeleteAllTins();
    }
}

// A refused file keeps nothing of the TIN it was reading, and the TINs in
// memory before it keep their ids, their vertices and which one is active.
TEST_F(TinFile, RefusedNumbersAndTopologyNameTheLineAndTouchNothingLoaded) {
    const std::string square = "0 0 0\n10 0 0\n10 10 0\n0 10 0\n";
    struct Case {
        std::string tail;  // after "TIN\nBEGT\nID 42\n" (lines 1 to 3)
        std::string message;
    };
    std::vector<Case> cases;
    // Every coordinate of a vertex, each non-finite value.
    for (int k = 0; k < 3; ++k)
        for (const char* bad : {"nan", "inf", "-inf", "1.5e"}) {
            std::string coordinates[3] = {"1", "2", "3"};
            coordinates[k] = bad;
            // "1.5e" has an exponent without digits and gets its own wording; the other three are
            // whole tokens that stand for non-finite values.
            const bool cut = std::string(bad) == "1.5e";
            cases.push_back({"VERT 2\n0 0 0\n" + coordinates[0] + " " + coordinates[1] + " " + coordinates[2] + " 0\n",
                             std::string("site.tin, line 6: ") + "xyz"[k] + " of vertex 2 is \"" + bad + "\", " +
                                 (cut ? "not a complete number." : "not a finite number.")});
        }
    // The first is one above the largest 32-bit int; the second is 2^32 + 1, which would pass as a
    // harmless 1 if it were cut to 32 bits before the range check.
    for (const char* count : {"2147483648", "4294967297"}) {
        cases.push_back({std::string("VERT ") + count + "\n",
                         std::string("site.tin, line 4: VERT needs a vertex count of 0 or more; the count is ") + count +
                             ", outside 0 to 2147483647."});
        cases.push_back({"VERT 4\n" + square + "TRI " + count + "\n",
                         std::string("site.tin, line 9: TRI needs a triangle count of 0 or more; the count is ") + count +
                             ", outside 0 to 2147483647."});
    }
    const std::string tri = "VERT 4\n" + square;  // lines 4 to 8; TRI on 9, triangles from 10
    cases.push_back({tri + "TRI 1\n1 2 4294967297\n", "site.tin, line 10: Vertex number 4294967297 of a triangle is outside 1 to 4."});
    cases.push_back({tri + "TRI 1\n1 2\n", "site.tin, line 10: corner 3 of triangle 1 is missing."});
    // The value is whole, but a corner must also be written without a decimal point.
    cases.push_back({tri + "TRI 1\n1 2 3.0\n", "site.tin, line 10: corner 3 of triangle 1 is \"3.0\", not a whole number."});
    cases.push_back({tri + "TRI 2\n1 2 3\n3 4 3\n", "site.tin, line 11: Triangle 2 uses vertex 3 twice."});
    cases.push_back({tri + "TRI 2\n1 2 3\n4 4 4\n", "site.tin, line 11: Triangle 2 uses vertex 4 twice."});
    // "3 1 2" is "1 2 3" rotated, so a repeat is recognised by its set of vertices, not by their
    // order.
    cases.push_back({tri + "TRI 2\n1 2 3\n3 1 2\n",
                     "site.tin, line 11: Triangle 2 repeats triangle 1 (vertices 3, 1 and 2)."});
    // The third row both repeats triangle 1 and is the third on edge 3-1. The edge message is
    // expected, so that check has to speak first.
    cases.push_back({tri + "TRI 3\n1 2 3\n1 3 4\n3 1 2\n",
                     "site.tin, line 12: Triangle 3 is the third triangle on the edge from vertex 3 to vertex 1; an "
                     "edge borders at most two."});
    // Here the fifth vertex makes the three triangles distinct, leaving only the shared edge to
    // object to. Its direction does not matter: the rows run along it as 1-3 and as 3-1.
    cases.push_back({"VERT 5\n" + square + "5 5 0\nTRI 3\n1 3 2\n1 3 4\n3 1 5\n",
                     "site.tin, line 13: Triangle 3 is the third triangle on the edge from vertex 3 to vertex 1; an "
                     "edge borders at most two."});
    cases.push_back({"MAT 2147483648\n", "site.tin, line 4: the material id is 2147483648, outside -2147483648 to 2147483647."});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        Tin* old = makeTin({{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}}, {{0, 1, 2}});
        // The same id as in the file's ID card: a reader that renumbered the loaded TIN on meeting
        // the card, then refused the file, would be caught by the id check below.
        old->id = 42;
        Tin* other = makeTin({}, {});
        other->id = 7;
        // The active TIN is deliberately not the head of the list, so resetting it to the head
        // after a refusal would show up.
        tnActiveTin = old;
        messages.clear();
        EXPECT_EQ(readText("TIN\nBEGT\nID 42\n" + c.tail + "ENDT\n"), 1);
        // Compares the whole list: exactly one message, word for word, with no follow-up errors
        // after the first.
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
        ASSERT_EQ(tnTinCount, 2);
        EXPECT_EQ(tnFirstTin, other);
        EXPECT_EQ(old->id, 42);
        EXPECT_EQ(old->vertices.count, 3);
        EXPECT_EQ(old->triangles.count, 1);
        EXPECT_EQ(tnActiveTin, old);
        tnDeleteAllTins();
    }
}

// What a reader has always taken stays taken: commas, a missing locked
// flag, a z left off (0), a fan whose inner edges each border two
// triangles.
TEST_F(TinFile, SoundTopologyAndLenientLayoutsAreStillRead) {
    // Vertex 5 is the hub of the fan. Edge 2-5, for example, borders triangles 1 and 2, which is
    // the limit of two, while each outer edge borders one.
    ASSERT_EQ(readText("TIN\nBEGT\nVERT 5\n0,0,0\n10 0 0 1\n10 10 0\n0 10\n5 5 1e-3\n"
                       "TRI 4\n1 2 5\n2 3 5\n3 4 5\n4 1 5\nENDT\n"),
              0);
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(tnTinCount, 1);
    EXPECT_EQ(tnFirstTin->triangles.count, 4);
    for (const TinTriangle* t = tnFirstTin->triangles.first; t; t = t->next) EXPECT_LT(cross(t), 0.0);
}

TEST_F(TinFile, AFileThatCannotBeCreatedSetsTheErrorFlag) {
    makeTin({}, {});
    int error = 0;
    // The parent directories do not exist, so creating the file fails and the writer reports
    // through the error argument and one message.
    const std::string p = path("no/such/dir/out.tin");
    daiWriteTriangleData(&error, p.c_str());
    EXPECT_EQ(error, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Error: Could not write the file " + p + ": No such file or directory.  No file was made.");
}

}  // namespace
}  // namespace tin_file_test
