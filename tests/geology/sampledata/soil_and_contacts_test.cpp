// Soil polygons from a map file, and the contacts both classifiers build.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "foundation/geom2d.h"
#include "geology/boreholes/boreholes_fixture.h"
#include "data/geology/sampledata/range_sets.h"
#include "data/geology/sampledata/soil_polygons.h"
#include "data/geology/sampledata/stratigraphy.h"

namespace {

class SoilTest : public bhtest::BoreholeTest {
protected:
    void SetUp() override {
        bhtest::BoreholeTest::SetUp();
        // Tests such as the one without a soil file depend on no polygons being loaded at the
        // start.
        bhiFreeSoilPolygons();
    }
    void TearDown() override {
        bhiFreeSoilPolygons();
        bhiClearRangeSets();
        bhtest::BoreholeTest::TearDown();
    }
    // Each call overwrites the same file, so a test can load several texts in turn. The stream is
    // a temporary and closes at the end of its statement, so the text is on disk before the path
    // is returned.
    std::string write(const std::string& text) {
        const std::string path = (scratch.path() / "soil.map").string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string node(int id, double x, double y) {
        return "NODE\nXY " + std::to_string(x) + " " + std::to_string(y) + " 0.0\nID " + std::to_string(id) + "\nEND\n";
    }
    // The vertices are only the points between the two nodes; the nodes' own coordinates are not
    // repeated. Equal from and to make a closed arc.
    static std::string arc(int id, int from, int to, const std::vector<std::pair<double, double>>& vertices = {}) {
        std::string s = "ARC\nID " + std::to_string(id) + "\nNODES " + std::to_string(from) + " " + std::to_string(to) + "\n";
        if (!vertices.empty()) {
            s += "ARCVERTICES " + std::to_string(vertices.size()) + "\n";
            for (const auto& v : vertices) s += std::to_string(v.first) + " " + std::to_string(v.second) + "\n";
        }
        return s + "END\n";
    }
    // ARCS lists the outer boundary and HARCS the holes, each as a count followed by one arc id
    // per line. The HARCS block is left out when there are no holes.
    static std::string polygon(int id, int material, const std::vector<int>& arcs, const std::vector<int>& holes = {}) {
        std::string s = "POLYGON\nARCS " + std::to_string(arcs.size()) + "\n";
        for (int a : arcs) s += std::to_string(a) + "\n";
        if (!holes.empty()) {
            s += "HARCS " + std::to_string(holes.size()) + "\n";
            for (int a : holes) s += std::to_string(a) + "\n";
        }
        return s + "ID " + std::to_string(id) + "\nMATID " + std::to_string(material) + "\nEND\n";
    }
    // Drops z, so that a ring can be compared with plain x, y pairs.
    static std::vector<std::pair<double, double>> ring(const SoilPolygon& p) {
        std::vector<std::pair<double, double>> out;
        for (const Mpoint3& q : p.points) out.emplace_back(q.x, q.y);
        return out;
    }
    // True means that the file was read, not that each polygon in it was built: polygons whose
    // arcs do not join are left out and the load still succeeds.
    bool load(const std::string& text) { return bhiLoadSoilClassificationFile(write(text).c_str()) == 1; }
};

using Ring = std::vector<std::pair<double, double>>;

TEST_F(SoilTest, OneClosedArcGivesAClockwiseRing) {
    // Drawn counterclockwise; the universal polygon (id 0) is no soil.
    ASSERT_TRUE(load("MAP\nBEGCOV\nCOVNAME \"soils\"\n" + node(1, 0, 0) +
                     arc(1, 1, 1, {{10, 0}, {10, 10}, {0, 10}}) + polygon(0, 9, {1}) + polygon(5, 3, {1}) +
                     "ENDCOV\n"));
    ASSERT_EQ(bhSoilPolygons.size(), 1u);
    const SoilPolygon& p = bhSoilPolygons[0];
    EXPECT_EQ(p.materialId, 3);
    EXPECT_EQ(p.pointCount, 4);
    // The arc runs (0,0), (10,0), (10,10), (0,10) and is turned round, so its node comes last. The
    // first point is not repeated at the end, which is why there are four points.
    EXPECT_EQ(ring(p), (Ring{{0, 10}, {10, 10}, {10, 0}, {0, 0}}));
    EXPECT_LT(gmComputeSignedArea2D(p.points.data(), p.pointCount), 0.0);
}

// The three cases describe one outline and must give the same ring. Arc 10 is entered at the end
// it does not share with arc 11, node 1, whichever way it was drawn. Unlike the single closed arc,
// this ring is expected counterclockwise, in the order of its arcs.
TEST_F(SoilTest, ArcsInAnyDirectionJoinIntoOneRing) {
    const std::string nodes = node(1, 0, 0) + node(2, 10, 0) + node(3, 0, 10);
    struct Case {
        const char* what;
        std::string arcs;
        Ring expected;
    };
    const std::vector<Case> cases = {
        {"all forward", arc(10, 1, 2) + arc(11, 2, 3, {{6, 6}}) + arc(12, 3, 1), {{0, 0}, {10, 0}, {6, 6}, {0, 10}}},
        {"middle backward", arc(10, 1, 2) + arc(11, 3, 2, {{6, 6}}) + arc(12, 3, 1), {{0, 0}, {10, 0}, {6, 6}, {0, 10}}},
        {"first and last backward", arc(10, 2, 1) + arc(11, 2, 3, {{6, 6}}) + arc(12, 1, 3),
         {{0, 0}, {10, 0}, {6, 6}, {0, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(load("MAP\n" + nodes + c.arcs + polygon(4, 2, {10, 11, 12})));
        // Still one polygon on the second and third pass, so a load has to replace what the load
        // before it left.
        ASSERT_EQ(bhSoilPolygons.size(), 1u);
        EXPECT_EQ(ring(bhSoilPolygons[0]), c.expected);
    }
}

// Both arcs run from node 1 to node 2, so the second is walked backward: after (10,0) comes (5,5),
// and the ring closes at node 1. With two arcs both nodes are shared, so the first arc keeps its
// drawn direction.
TEST_F(SoilTest, TwoArcsFollowTheJoint) {
    const std::string nodes = node(1, 0, 0) + node(2, 10, 0);
    ASSERT_TRUE(load("MAP\n" + nodes + arc(1, 1, 2, {{5, -5}}) + arc(2, 1, 2, {{5, 5}}) + polygon(3, 1, {1, 2})));
    ASSERT_EQ(bhSoilPolygons.size(), 1u);
    EXPECT_EQ(ring(bhSoilPolygons[0]), (Ring{{0, 0}, {5, -5}, {10, 0}, {5, 5}}));
}

TEST_F(SoilTest, ArcsThatDoNotJoinLeaveThePolygonOut) {
    const std::string nodes = node(1, 0, 0) + node(2, 10, 0) + node(3, 0, 10) + node(4, 20, 20) + node(5, 30, 20);
    struct Case {
        const char* what;
        std::string arcs;
        const char* message;
    };
    // In the first case arc 11 has both its nodes on arc 10, which leaves no free end to go on
    // from, even though arc 12 starts at node 2. In the second, nodes 4 and 5 are not on arc 10 at
    // all.
    const std::vector<Case> cases = {
        {"both ends on the arc before", arc(10, 1, 2) + arc(11, 1, 2, {{5, 5}}) + arc(12, 2, 3),
         "Arc 10 and arc 11 in polygon 7 do not connect. Polygon was not created."},
        {"a gap", arc(10, 1, 2) + arc(11, 4, 5) + arc(12, 3, 1),
         "Arc 10 and arc 11 in polygon 7 do not connect. Polygon was not created."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages pile up over the loop; without this the count of one below would fail on the
        // second case.
        bhtest::told().clear();
        // The good polygon after the bad one is still built.
        ASSERT_TRUE(load("MAP\n" + nodes + c.arcs + arc(20, 1, 1, {{1, 0}, {1, 1}}) + polygon(7, 2, {10, 11, 12}) +
                         polygon(8, 4, {20})));
        ASSERT_EQ(bhSoilPolygons.size(), 1u);
        EXPECT_EQ(bhSoilPolygons[0].materialId, 4);
        ASSERT_EQ(bhtest::told().size(), 1u);
        EXPECT_EQ(bhtest::told()[0].second, c.message);
    }
}

TEST_F(SoilTest, ClassificationIgnoresHolesAndGivesZeroOutside) {
    ASSERT_TRUE(load("MAP\n" + node(1, 0, 0) + arc(1, 1, 1, {{10, 0}, {10, 10}, {0, 10}}) + node(2, 4, 4) +
                     arc(2, 2, 2, {{6, 4}, {6, 6}, {4, 6}}) + polygon(1, 5, {1}, {2}) + polygon(2, 6, {2}) +
                     // Undefined arcs and nodes are left out.
                     "ARC\nID 3\nNODES 1 99\nEND\n" + polygon(3, 7, {3, 42})));
    // Polygon 3 adds nothing: its arc 3 needs node 99 and its arc 42 does not exist. Polygons 1
    // and 2 are unaffected.
    ASSERT_EQ(bhSoilPolygons.size(), 2u);
    EXPECT_EQ(bhiClassifySoilPoint(5, 5), 5);   // in the hole: the outer polygon, first in the list
    EXPECT_EQ(bhiClassifySoilPoint(1, 1), 5);
    EXPECT_EQ(bhiClassifySoilPoint(10, 5), 5);  // on the boundary
    EXPECT_EQ(bhiClassifySoilPoint(20, 5), 0);
}

TEST_F(SoilTest, ReaderFailures) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // A wrong first line is reported to the user, while an empty file fails without a message; the
    // null message marks that case.
    const std::vector<Case> cases = {
        {"not a map file", "RANGE\n", "This is not a ZUV map file."},
        {"empty", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bhtest::told().clear();
        EXPECT_EQ(bhiReadMapFile(write(c.text).c_str()), 0);
        if (c.message) {
            ASSERT_EQ(bhtest::told().size(), 1u);
            EXPECT_EQ(bhtest::told()[0].second, c.message);
        } else {
            EXPECT_TRUE(bhtest::told().empty());
        }
    }
    // A failed read must not count as a soil file having been read.
    EXPECT_FALSE(bhSoilPolygonsRead);
    // Counts that promise more lines than there are end with the file.
    ASSERT_TRUE(load("MAP\n" + node(1, 0, 0) + "ARC\nID 1\nNODES 1 1\nARCVERTICES 2000000000\n1 1\n"));
    // The flag tells that a file was read, not that it held polygons: here it is set although the
    // list is empty.
    EXPECT_TRUE(bhSoilPolygonsRead);
    EXPECT_TRUE(bhSoilPolygons.empty());
}

// ---- Contacts ---------------------------------------------------------------------------------

struct Contact {
    double z;
    int material;
    // Compares z exactly, which suits expected values such as 98.25 that a double holds exactly.
    // Computed crossings such as 98 - 2/17 are compared with a tolerance instead.
    bool operator==(const Contact&) const = default;
};

// Lets a failed comparison print the contacts as readable pairs.
std::ostream& operator<<(std::ostream& o, const Contact& c) { return o << "(" << c.z << ", " << c.material << ")"; }

// Copies the list from top to bottom and checks on the way that each back link names the contact
// before it, so tests using it also cover the links. A contact without a material is given as -1.
std::vector<Contact> contactsOf(const Borehole* b) {
    std::vector<Contact> out;
    const BoreholeContact* prev = nullptr;
    for (const BoreholeContact* c = b->contacts; c; c = c->next) {
        EXPECT_EQ(c->prev, prev);
        out.push_back({c->z, c->material ? c->material->id : -1});
        prev = c;
    }
    return out;
}

class ContactTest : public SoilTest {
protected:
    // A hole from 100 down to 90 with the samples at the elevations given.
    Borehole* sampled(const std::vector<double>& elev) {
        // The contacts at 95 and 93 are there to be replaced: a classification that runs must
        // remove them, and one that leaves the hole alone must keep all four.
        Borehole* b = hole("H", {100, 95, 93, 90});
        for (double z : elev) b->samplePoints.push_back({0, 0, z});
        // The count is stored apart from the vector and has to be kept equal to its size by hand.
        b->sampleCount = static_cast<std::int32_t>(elev.size());
        return b;
    }
    // Values and materials go in pairs: ids[i] is the material up to line i. The set is linked
    // into the global list, so bhiClearRangeSets in TearDown disposes of it and the caller must
    // not.
    RangeSet* lines(std::vector<double> values, std::vector<int> ids) {
        RangeSet* s = bhiNewRangeSet();
        s->values = std::move(values);
        for (int id : ids) {
            std::uint8_t created = 0;
            s->materials.push_back(mlGetMaterialById(id, &created));
        }
        s->lineCount = static_cast<std::int32_t>(s->values.size());
        s->next = bhRangeSetList;
        bhRangeSetList = s;
        // The list and its count have to change together.
        ++bhRangeSetCount;
        return s;
    }
};

TEST_F(ContactTest, RangeSetClassification) {
    // Lines 10 (material 2) and 20 (material 3); above 20 the default (1).
    struct Case {
        const char* what;
        std::vector<double> values;
        std::vector<Contact> expected;
    };
    const std::vector<double> elev{99, 98, 97};
    const std::vector<Case> cases = {
        {"all at or below the first line", {5, 10, -3}, {{100, 2}, {90, 2}}},
        {"climbing over both lines: the lower line's crossing", {5, 8, 25},
         {{100, 2}, {98 - 2.0 / 17.0, 1}, {90, 2}}},
        {"a value on a line", {5, 10, 15}, {{100, 2}, {98, 3}, {90, 2}}},
        {"falling across a line", {15, 15, 5}, {{100, 3}, {97.5, 2}, {90, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Borehole* b = sampled(elev);
        b->rangeSet = lines({10, 20}, {2, 3});
        ASSERT_EQ(bhiCreateStratigraphyFromBreaklines(&b, c.values.data(), elev.data(), 3), 1);
        const std::vector<Contact> got = contactsOf(b);
        // Has to stop the test on a mismatch, since the loop indexes both vectors by the same i.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].z, c.expected[i].z, 1e-9) << i;
            EXPECT_EQ(got[i].material, c.expected[i].material) << i;
        }
    }
}

TEST_F(ContactTest, WithoutLinesOnlyTopAndBottomStay) {
    const std::vector<double> elev{99, 98}, values{1, 2};
    Borehole* none = sampled(elev);
    Borehole* empty = sampled(elev);
    empty->rangeSet = lines({}, {});
    // A hole with no range set and one with a set of no lines must behave alike: the contacts at
    // 95 and 93 go, while top and bottom keep their own materials, 1 and 4.
    for (Borehole* b : {none, empty}) {
        ASSERT_EQ(bhiCreateStratigraphyFromBreaklines(&b, values.data(), elev.data(), 2), 1);
        EXPECT_EQ(contactsOf(b), (std::vector<Contact>{{100, 1}, {90, 4}}));
    }
    // A hole without samples is left alone.
    Borehole* bare = hole("bare", {50, 40, 30});
    // The hole does have a line, so it is the lack of samples alone that keeps its three contacts.
    bare->rangeSet = lines({1}, {2});
    ASSERT_EQ(bhiCreateStratigraphyFromBreaklines(&bare, values.data(), elev.data(), 2), 1);
    EXPECT_EQ(contactsOf(bare).size(), 3u);
}

TEST_F(ContactTest, ChartClassificationWithAveragedWindows) {
    // Material 4 left of x = 10, material 5 right of it up to 20.
    ASSERT_TRUE(load("MAP\n" + node(1, 0, 0) + node(2, 10, 0) + node(3, 20, 0) +
                     arc(1, 1, 1, {{10, 0}, {10, 10}, {0, 10}}) + arc(2, 2, 2, {{20, 0}, {20, 10}, {10, 10}}) +
                     polygon(1, 4, {1}) + polygon(2, 5, {2})));
    // Nine samples, so that windows of three give exactly the three points passed in x and y.
    Borehole* b = sampled({99.5, 99, 98.5, 98, 97.5, 97, 96.5, 96, 95.5});
    // The caller averaged the X and Y values by 3: three points.
    const std::vector<double> x{5, 15, 30}, y{5, 5, 5};
    FilterOptions o = bhDefaultFilterOptions();
    // Has to match the averaging already done on x and y, because the hole's own elevations are
    // reduced with it. The first window is (99.5 + 99 + 98.5) / 3 = 99.
    o.averageCount = 3;
    ASSERT_EQ(bhiCreateStratigraphyFrom2DChart(&b, x.data(), y.data(), 3, o), 1);
    // Averaged elevations 99, 97.5, 96: contacts halfway between them; the
    // point outside every polygon takes material 0.
    EXPECT_EQ(contactsOf(b), (std::vector<Contact>{{100, 4}, {98.25, 5}, {96.75, 0}, {90, 4}}));
    // Material 0 must be in the material list afterwards, so that the contact outside the polygons
    // points to a real entry.
    ASSERT_NE(mlFindMaterialById(mlMaterialList, 0), nullptr);
}

TEST_F(ContactTest, ChartLeavesTheHoleAloneWithoutASoilFile) {
    Borehole* b = sampled({99, 98});
    const std::vector<double> x{1, 2}, y{1, 2};
    // Having no polygons is not an error: the call still returns 1 and the four contacts stay.
    ASSERT_EQ(bhiCreateStratigraphyFrom2DChart(&b, x.data(), y.data(), 2, bhDefaultFilterOptions()), 1);
    EXPECT_EQ(contactsOf(b).size(), 4u);
}

}  // namespace

namespace {

// Every cut of a good file, and a few hostile lines, through both readers:
// no crash, no leak, the module left consistent.
TEST_F(SoilTest, EveryTruncationOfBothFilesReadsSafely) {
    // The part up to the polygon is well formed; the lines after it bring non-finite coordinates,
    // a negative id, a negative count and a count too large for 32 bits.
    const std::string soil = "MAP\n" + node(1, 0, 0) + node(2, 10, 0) + arc(1, 1, 2, {{5, -5}}) +
                             arc(2, 2, 1, {{5, 5}}) + polygon(1, 4, {1, 2}, {1}) +
                             "NODE\nXY nan inf\nID -7\nEND\nARCS -3\nARCVERTICES 99999999999\n";
    // The numbers sit at the limits: -1e400 is beyond the range of a double, and 2147483647 is the
    // largest 32-bit signed integer.
    const std::string range = "RANGE\nBEGINSET\nNAME \"a b\"\nNUMVALS 2\n1e308 -1\n-1e400 2147483647\nENDSET\n";
    // The bound is inclusive, so the loop covers both the empty file and the whole text.
    for (std::size_t cut = 0; cut <= soil.size(); ++cut) {
        // The result is ignored because some cuts fail rightly; what counts is that each polygon's
        // point count agrees with its points.
        bhiLoadSoilClassificationFile(write(soil.substr(0, cut)).c_str());
        for (const SoilPolygon& p : bhSoilPolygons) EXPECT_EQ(p.pointCount, static_cast<int>(p.points.size()));
        // Makes the classifier walk whatever polygons the cut has left; the answer itself does not
        // matter.
        bhiClassifySoilPoint(5, 0);
    }
    for (std::size_t cut = 0; cut <= range.size(); ++cut) {
        bhiImportRangeFile(write(range.substr(0, cut)).c_str());
        int listed = 0;
        // Nothing clears the sets between cuts, so list and count are compared in whatever state
        // the imports so far have left them.
        for (const RangeSet* s = bhRangeSetList; s; s = s->next, ++listed)
            EXPECT_EQ(s->lineCount, static_cast<int>(s->values.size()));
        EXPECT_EQ(listed, bhRangeSetCount);
    }
}

}  // namespace
