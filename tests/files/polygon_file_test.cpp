// Polygon files written through the save dialog and read back into map
// coverages, each polygon built around its closed arc.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/files/polygon_file.h"
#include "foundation/geom2d.h"
#include "data/map/coverage/coverage.h"
#include "data/map/coverage/point_arrays.h"
#include "support/coverage_check.h"
#include "file_dialog_step.h"
#include "files_fixture.h"
#include "support/dialog_driver.h"
#include "support/headless.h"

namespace {

using filestest::Scratch;
using filestest::Told;
using filestest::told;

// What the reader made in the current coverage, taken apart into plain
// records; the polygon's boundary is its outer chain of arcs.
struct PointRec {
    // The tests expect 'n' for the node that closes an arc and 'v' for the points along it.
    char kind;
    double x = 0, y = 0, z = 0;
};
// The pointers lead into MapRecorder::points, so an ArcRec is usable only while its recorder
// lives.
struct ArcRec {
    PointRec* begin = nullptr;
    PointRec* end = nullptr;
    std::vector<PointRec*> vertices;
    // Positions in the arc's own ends array; an arc linked at both ends gives {0, 1}.
    std::vector<int> linkedEnds;  // ends linked to a node
    PointRec* linkedNode = nullptr;
};
struct PolyRec {
    std::vector<ArcRec*> boundary;
    // Stays 0 when the outer ring comes back with fewer than three points.
    double area = 0;  // of the outer ring, signed
};

// The records point at one another. Deques keep element addresses valid while they grow at the
// back, which vectors would not. A copied recorder would still point into the one it was copied
// from.
struct MapRecorder {
    std::deque<PointRec> points;
    std::deque<ArcRec> arcs;
    std::deque<PolyRec> polys;

    // The coverage's records as plain ones, arcs and polygons in id order.
    void take() {
        // These maps turn coverage addresses into record addresses. Points are taken first, then
        // arcs, then polygons, because each loop looks up what the one before it stored. Looking
        // up an address that was not stored yields a null pointer, not an error.
        std::map<const FeaturePoint*, PointRec*> point;
        std::map<const FeatureArc*, ArcRec*> arc;
        for (const FeaturePoint* p = currentCoverage->nodes.head; p; p = p->next) {
            points.push_back(PointRec{p->kind, p->x, p->y, p->z});
            point[p] = &points.back();
        }
        for (const FeatureArc* a = currentCoverage->arcs.head; a; a = a->next) {
            ArcRec& r = arcs.emplace_back();
            arc[a] = &r;
            r.begin = point[a->beginNode];
            r.end = point[a->endNode];
            for (const ArcVertex* v = a->vertices; v; v = v->next) r.vertices.push_back(point[v->vertex]);
            for (const FeaturePoint* node : {a->beginNode, a->endNode}) {
                // A closed arc names the same node twice. Once the first pass has found its links
                // the second is skipped; otherwise linkedEnds would come out as {0, 1, 0, 1}.
                if (node == a->endNode && node == a->beginNode && !r.linkedEnds.empty()) break;
                for (const ArcEnd* e = node->nodeData->arcEnds; e; e = e->next) {
                    if (e->arc != a) continue;
                    // Inserting at the front reverses the node's list: end 1 followed by end 0 is
                    // recorded as {0, 1}.
                    r.linkedEnds.insert(r.linkedEnds.begin(), static_cast<int>(e - a->ends));
                    r.linkedNode = point[node];
                }
            }
        }
        for (const FeaturePoly* p = currentCoverage->polys.head; p; p = p->next) {
            // The polygon with id 0 is left out, so polys can be counted against the polygons in
            // the file.
            if (p->id == 0) continue;
            PolyRec& r = polys.emplace_back();
            for (const PolygonSide* s = p->outer; s; s = s->next) r.boundary.push_back(arc[s->arc]);
            PolygonPointArrays* rings = nullptr;
            feGetPolygonMpointArrays(p, &rings);
            if (rings && rings->outerCount > 2) r.area = gmComputeSignedArea2D(rings->outer, rings->outerCount);
            feFreePolygonPointArrays(&rings);
        }
    }
};

// A fresh map.
void installRecorder(MapRecorder&) { feResetCoverages(); }

// Reads the file into the recorder's map.
void readInto(MapRecorder& map, const std::string& path) {
    daReadPolygonFile(path.c_str());
    // An empty string means the check had nothing to report. A failure here does not stop the
    // test, so the records are still taken.
    EXPECT_EQ(zuvtest::checkCoverages(), "");
    map.take();
}

class PolygonFile : public Scratch {
protected:
    void TearDown() override {
        feFreeAllCoverages();
        Scratch::TearDown();
    }
};

TEST_F(PolygonFile, WrittenPolygonReadsBackAsClosedArcs) {
    const std::string path = root + "/outline.ply";
    // The z values all differ, so a swapped or lost point shows up. The coordinates are exact in
    // binary, which keeps the expected text and area exact.
    const std::vector<Mpoint3> points = {{0, 0, 1}, {10.5, 0, 2}, {10.5, 7.25, 3}, {0, 7.25, 4}};
    zuvtest::runInToolkit([&] {
        std::string proposed;
        // daWritePolygonFile returns true when it wrote nothing. Starting from true makes the
        // later check fail if the call is never reached.
        bool nothingWritten = true;
        {
            // The script must exist before the save call, because the dialog it answers opens
            // inside that call.
            zuvtest::IdleScript script({filestest::answerFileDialog(path, nullptr, &proposed)});
            nothingWritten = daWritePolygonFile(points.data(), static_cast<int>(points.size()));
            EXPECT_TRUE(script.finished());
        }
        EXPECT_FALSE(nothingWritten);
        EXPECT_EQ(proposed, "points.ply");
    });
    EXPECT_EQ(read(path),
              "POLY 4\n"
              "0.000000000000000e+00 0.000000000000000e+00 1.000000000000000e+00\n"
              "1.050000000000000e+01 0.000000000000000e+00 2.000000000000000e+00\n"
              "1.050000000000000e+01 7.250000000000000e+00 3.000000000000000e+00\n"
              "0.000000000000000e+00 7.250000000000000e+00 4.000000000000000e+00\n");

    // Read back twice over, as two blocks of one file.
    const std::string twice = write("twice.ply", read(path) + "junk line\n" + read(path));
    MapRecorder map;
    installRecorder(map);
    readInto(map, twice);
    EXPECT_TRUE(told().empty());
    // One arc for each block: the junk line between them is passed over without a message.
    ASSERT_EQ(map.arcs.size(), 2u);
    ASSERT_EQ(map.polys.size(), 2u);
    for (std::size_t b = 0; b < 2; ++b) {
        SCOPED_TRACE(b);
        const ArcRec& arc = map.arcs[b];
        ASSERT_NE(arc.begin, nullptr);
        EXPECT_EQ(arc.begin, arc.end);  // one node closes the arc
        EXPECT_EQ(arc.begin->kind, 'n');
        EXPECT_EQ(arc.linkedNode, arc.begin);
        EXPECT_EQ(arc.linkedEnds, (std::vector<int>{0, 1}));
        EXPECT_DOUBLE_EQ(arc.begin->x, 0);
        EXPECT_DOUBLE_EQ(arc.begin->z, 1);
        // The first of the four points became the node, so three vertices remain and vertex v is
        // compared with points[v + 1].
        ASSERT_EQ(arc.vertices.size(), 3u);
        for (std::size_t v = 0; v < 3; ++v) {
            EXPECT_EQ(arc.vertices[v]->kind, 'v');
            EXPECT_DOUBLE_EQ(arc.vertices[v]->x, points[v + 1].x);
            EXPECT_DOUBLE_EQ(arc.vertices[v]->y, points[v + 1].y);
            EXPECT_DOUBLE_EQ(arc.vertices[v]->z, points[v + 1].z);
        }
        ASSERT_EQ(map.polys[b].boundary.size(), 1u);
        EXPECT_EQ(map.polys[b].boundary[0], &map.arcs[b]);
        // Drawn counter-clockwise, the ring is walked the other way round.
        EXPECT_DOUBLE_EQ(map.polys[b].area, -10.5 * 7.25);
    }
    // Two blocks of one node and three vertices each. Equal coordinates in the two blocks are not
    // merged into shared points.
    EXPECT_EQ(map.points.size(), 8u);
}

TEST_F(PolygonFile, ReadingEdgeCases) {
    struct Case {
        const char* name;
        std::string bytes;
        // Also the expected number of polygons. The vertices and nodes lists need one entry per
        // arc, since the loop below indexes them by arc.
        std::size_t arcs;
        std::vector<std::size_t> vertices;
        std::vector<Mpoint3> nodes;
        bool stop;  // a Stop message and nothing built
    };
    // A count of 3 gives one node and two vertices. Counts of 0 and -4 build nothing, while a
    // count of 1 still builds an arc, with a node and no vertices.
    const Case cases[] = {
        {"triangle, CRLF, missing numbers", "POLY 3\r\n1 2 3\r\n4 5\r\n7,8,9\r\n", 1, {2}, {{1, 2, 3}}, false},
        {"lower-case header is skipped", "poly 3\n1 2 3\n4 5 6\n7 8 9\n", 0, {}, {}, false},
        {"ends inside a polygon", "POLY 3\n1 2 3\n4 5 6\n", 0, {}, {}, true},
        {"huge count, few lines", "POLY 2000000000\n1 2 3\n", 0, {}, {}, true},
        {"no points", "POLY 0\nPOLY -4\nPOLY 1\n5 5 5", 1, {0}, {{5, 5, 5}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages are shared between cases; a Stop left from one case would be taken for the next
        // one's.
        told().clear();
        MapRecorder map;
        installRecorder(map);
        readInto(map, write("case.ply", c.bytes));
        // Must be an ASSERT, because the loop below indexes map.arcs up to c.arcs.
        ASSERT_EQ(map.arcs.size(), c.arcs);
        EXPECT_EQ(map.polys.size(), c.arcs);
        for (std::size_t a = 0; a < c.arcs; ++a) {
            EXPECT_EQ(map.arcs[a].vertices.size(), c.vertices[a]);
            EXPECT_DOUBLE_EQ(map.arcs[a].begin->x, c.nodes[a].x);
            EXPECT_DOUBLE_EQ(map.arcs[a].begin->y, c.nodes[a].y);
            EXPECT_DOUBLE_EQ(map.arcs[a].begin->z, c.nodes[a].z);
        }
        EXPECT_EQ(!told().empty() && told()[0].first == mkStop, c.stop);
    }
    // The missing third number of the second point reads as 0.
    MapRecorder map;
    installRecorder(map);
    readInto(map, write("case.ply", "POLY 3\n1 2 3\n4 5\n7 8 9\n"));
    ASSERT_EQ(map.arcs.size(), 1u);
    // vertices[0] is the second point of the file, as the first one is the node.
    EXPECT_DOUBLE_EQ(map.arcs[0].vertices[0]->y, 5);
    EXPECT_DOUBLE_EQ(map.arcs[0].vertices[0]->z, 0);
}

// A point that is not finite, a number cut short or a count beyond an int
// refuses the whole file at its line, naming the field.
TEST_F(PolygonFile, UnusableNumbersRefuseTheFile) {
    // In the first case a complete polygon precedes the bad line, and it must not be built either.
    // Lines count from 1 through the file, points from 1 within each block. 4294967297 is 2^32 +
    // 1, which cut to 32 bits would be 1 and would match the single point line after it.
    const struct {
        std::string bytes;
        std::string said;  // after the path
    } cases[] = {
        {"POLY 1\n0 0 0\nPOLY 2\n1 nan 3\n4 5 6\n", ", line 4: y of point 1 is \"nan\", not a finite number."},
        {"POLY 2\n1 2 3\n4 5 -inf\n", ", line 3: z of point 2 is \"-inf\", not a finite number."},
        {"POLY 2\n1 2 3\ninf 5 6\n", ", line 3: x of point 2 is \"inf\", not a finite number."},
        {"POLY 1\n1.5e 2 3\n", ", line 2: x of point 1 is \"1.5e\", not a complete number."},
        {"POLY 4294967297\n1 2 3\n", ", line 1: the point count of POLY is 4294967297, outside -2147483648 to 2147483647."},
        {"POLY 2147483648\n1 2 3\n", ", line 1: the point count of POLY is 2147483648, outside -2147483648 to 2147483647."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        told().clear();
        MapRecorder map;
        installRecorder(map);
        const std::string path = write("case.ply", c.bytes);
        readInto(map, path);
        EXPECT_TRUE(map.arcs.empty());
        // Comparing the whole list also proves that exactly one message was given.
        EXPECT_EQ(told(), (Told{{mkStop, path + c.said + "  Nothing was read."}}));
    }
}

TEST_F(PolygonFile, AMissingFileIsNamed) {
    feResetCoverages();
    daReadPolygonFile((root + "/missing.ply").c_str());
    EXPECT_EQ(told(), (Told{{mkStop, "Cannot open file " + root + "/missing.ply (No such file or directory)"}}));
}

TEST_F(PolygonFile, NothingToSaveOrCancelWritesNothing) {
    // No dialog script runs here: with no points the call must return before it asks for a file
    // name.
    EXPECT_TRUE(daWritePolygonFile(nullptr, 0));
    EXPECT_EQ(told(), (Told{{mkWarning, "no polygon to save."}}));
    const Mpoint3 point{1, 2, 3};
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({filestest::answerFileDialog("")});
        EXPECT_TRUE(daWritePolygonFile(&point, 1));
        EXPECT_TRUE(script.finished());
    });
    // points.ply is the name the save dialog proposes, so this is where an unwanted file would be
    // expected.
    EXPECT_FALSE(std::filesystem::exists(root + "/points.ply"));
}

}  // namespace
