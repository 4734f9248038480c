// Generate files: the exact lines written, the lenient reading of what
// other programs write, and topology rebuilt from arcs and rings.
#include <algorithm>
#include <filesystem>

#include "gis_fixture.h"
#include "data/map/topology/build_polygons.h"

namespace {

using namespace gistest;
using GenerateFiles = GisTest;

TEST_F(GenerateFiles, ArcsAreWrittenWithEachDelimiter) {
    FeatureArc* a = arc(node(0, 0), node(2, 0), {{1, 0.5}});
    a->id = 7;
    struct Case {
        int delimiter;
        const char* separator;
    };
    for (Case k : {Case{0, ", "}, Case{1, " "}, Case{2, "\t"}}) {
        ASSERT_TRUE(giExportArcs(path("a.gen").c_str(), k.delimiter));
        const std::string s = k.separator;
        EXPECT_EQ(read("a.gen"), "7\n0.000000000000000e+00" + s + "0.000000000000000e+00\n1.000000000000000e+00" + s +
                                     "5.000000000000000e-01\n2.000000000000000e+00" + s +
                                     "0.000000000000000e+00\nEND\nEND\n");
    }
}

TEST_F(GenerateFiles, PointsEndWithEndAndNothingToWriteIsRefused) {
    struct Case {
        const char* text;
        bool (*write)(const char*, int);
    };
    // Only the universal polygon, and then arcs that make no polygon: nothing
    // to export is said, and no file made.
    ASSERT_NE(cov()->polys.head, nullptr);
    for (bool withArcs : {false, true}) {
        if (withArcs) arc(node(0, 0), node(5, 5), {{0, 5}});
        for (Case k : {Case{"No fpoints exist in the active coverage!", giExportMapPoints},
                       Case{"No arcs exist in the active coverage!", giExportArcs},
                       Case{"No polygons exist in the active coverage!", giExportPolygons}}) {
            if (withArcs && k.write == giExportArcs) continue;
            log.clear();
            EXPECT_FALSE(k.write(path("x.gen").c_str(), 1));
            EXPECT_EQ(log.texts(), std::vector<std::string>{k.text});
            EXPECT_FALSE(std::filesystem::exists(path("x.gen")));
        }
    }
    FeaturePoint* p = node(1, 2, 'p');
    ASSERT_TRUE(giExportMapPoints(path("m.gen").c_str(), 0));
    EXPECT_EQ(read("m.gen"), gnFormatText("%d, 1.000000000000000e+00, 2.000000000000000e+00\nEND\n", p->nodeData->id));
}

TEST_F(GenerateFiles, PolygonsDoubleTheirInnerNodesAndOpenHolesWithMarkers) {
    // An outer ring of two arcs (nodes at (0,0) and (10,10)) with two holes.
    FeaturePoint* a = node(0, 0);
    FeaturePoint* b = node(10, 10);
    FeatureArc* left = arc(a, b, {{0, 10}});
    FeatureArc* right = arc(b, a, {{10, 0}});
    FeatureArc* h1 = square(2, 2, 2, false);
    FeatureArc* h2 = square(6, 6, 2, false);
    FeaturePoly* p = polygon();
    FeatureArc* outer[] = {left, right};
    feBuildPolygonFromArcs(cov(), p, outer, 2);
    feBuildInsidePolygonFromArcs(cov(), p, &h1, 1);
    feBuildInsidePolygonFromArcs(cov(), p, &h2, 1);
    ASSERT_TRUE(giExportPolygons(path("p.gen").c_str(), 1));
    const std::string text = read("p.gen");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 6 + 1 + 2 * (1 + 5 + 1) + 1);
    EXPECT_NE(text.find("1.000000000000000e+01 1.000000000000000e+01\n1.000000000000000e+01 1.000000000000000e+01\n"),
              std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 8), "END\nEND\n");
    std::size_t holes = 0;
    for (std::size_t at = text.find("-9999\n"); at != std::string::npos; at = text.find("-9999\n", at + 1)) ++holes;
    EXPECT_EQ(holes, 2u);

    // Read back: the same two outer arcs, the holes, and the area.
    const double area = feComputePolygonArea(p);
    Coverage* fresh = nullptr;
    feNewFeatureCoverage(&fresh);
    currentCoverage = fresh;
    ASSERT_TRUE(giImportPolygons(path("p.gen").c_str()));
    check();
    EXPECT_EQ(countArcs(fresh), 4);
    ASSERT_EQ(countPolygons(fresh), 1);
    EXPECT_NEAR(feComputePolygonArea(fresh->polys.head->next), area, 1e-9);
    EXPECT_EQ(fresh->polys.head->next->id, p->id);
}

TEST_F(GenerateFiles, ArcsReadBackWithTheirIdsAndSharedNodes) {
    FeaturePoint* shared = node(5, 5);
    arc(node(0, 0), shared, {{2, 3}})->id = 4;
    arc(shared, node(9, 1))->id = 9;
    const std::vector<std::string> before = arcPaths(cov());
    ASSERT_TRUE(giExportArcs(path("a.gen").c_str(), 2));
    Coverage* fresh = nullptr;
    feNewFeatureCoverage(&fresh);
    currentCoverage = fresh;
    ASSERT_TRUE(giImportArcs(path("a.gen").c_str()));
    check();
    EXPECT_EQ(arcPaths(fresh), before);
    EXPECT_EQ(fresh->arcs.head->id, 4);
    EXPECT_EQ(fresh->arcs.head->next->id, 9);
    EXPECT_EQ(fresh->arcs.head->endNode, fresh->arcs.head->next->beginNode);
}

TEST_F(GenerateFiles, ReadersTakeWhatOtherProgramsWrite) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> arcs;
    };
    for (const Case& k : {
             Case{"comma, blank and tab", "1\n0,0\n1 1\n2\t0\nEND\nEND\n", {"0,0 1,1 2,0"}},
             Case{"Fortran exponents", "1\n1.5D+03, 2.0D+02\n0 0\nEND\nEND\n", {"1500,200 0,0"}},
             Case{"third coordinate and CRLF", "1\r\n0 0 5\r\n3 4 6\r\nEND\r\nEND\r\n", {"0,0 3,4"}},
             Case{"END inside a line", "1\n0 0\n3 3\n12 END\nEND\n5 5\n", {"0,0 3,3"}},
             Case{"blank line is a point at the origin", "1\n4 4\n\n4 0\nEND\nEND\n", {"4,4 0,0 4,0"}},
             Case{"repeated last point", "1\n0 0\n2 2\n2 2\nEND\nEND\n", {"0,0 2,2"}},
             Case{"repeated interior point", "1\n0 0\n1 1\n1 1\n2 0\nEND\nEND\n", {"0,0 1,1 2,0"}},
         }) {
        SCOPED_TRACE(k.name);
        feResetCoverages();
        log.clear();
        ASSERT_TRUE(giImportArcs(write("in.gen", k.text).c_str()));
        check();
        EXPECT_EQ(arcPaths(cov()), k.arcs);
        EXPECT_TRUE(log.empty()) << (log.empty() ? "" : log.texts()[0]);
    }
}

TEST_F(GenerateFiles, ExponentsAreLeftAloneOnceThreePointsExist) {
    node(0, 0), node(1, 0), node(2, 0);
    ASSERT_TRUE(giImportArcs(write("d.gen", "1\n1.5D+03 1\n7 7\nEND\nEND\n").c_str()));
    ASSERT_NE(cov()->arcs.head, nullptr);
    // Without the conversion only the leading "1.5" of "1.5D+03" is read.
    EXPECT_EQ(arcPaths(cov()), std::vector<std::string>{"1.5,1 7,7"});
}

TEST_F(GenerateFiles, ArcEndingOnAVertexSplitsTheExistingArc) {
    arc(node(0, 0), node(10, 0), {{5, 0}});
    ASSERT_TRUE(giImportArcs(write("s.gen", "1\n5 5\n5 0\nEND\nEND\n").c_str()));
    check();
    EXPECT_EQ(countArcs(cov()), 3);
    for (const FeatureArc* a = cov()->arcs.head; a; a = a->next) EXPECT_EQ(a->vertices, nullptr);
    // Arc 1 was taken: the imported arc was renumbered and said so.
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_EQ(log.all()[0].first, mkInformation);
}

TEST_F(GenerateFiles, AdjacentRingsFromElsewhereShareOneArc) {
    ASSERT_TRUE(giImportPolygons(write("r.gen", "1\n0 0\n0 10\n10 10\n10 0\n0 0\nEND\n"
                                                "2 15 5\n10 0\n10 10\n20 10\n20 0\n10 0\nEND\nEND\n")
                                     .c_str()));
    check();
    // Each ring keeps its first point as a node: the first ring is cut
    // there, the shared side is one arc.
    EXPECT_EQ(countArcs(cov()), 4);
    ASSERT_EQ(countPolygons(cov()), 2);
    int sharedSides = 0;
    for (const FeatureArc* a = cov()->arcs.head; a; a = a->next)
        sharedSides += a->sides[0].polygon && a->sides[1].polygon && a->sides[0].polygon->id && a->sides[1].polygon->id;
    EXPECT_EQ(sharedSides, 1);
    const FeaturePoly* second = cov()->polys.head->next->next;
    EXPECT_EQ(second->id, 2);
    EXPECT_EQ(second->labelPoint.x, 15);
    EXPECT_NEAR(feComputePolygonArea(second), 100, 1e-9);
}

TEST_F(GenerateFiles, MapPointsSkipAHeaderAndKeepFreeIds) {
    ASSERT_TRUE(giImportMapPoints(write("p.gen", "\"ID\",\"X\",\"Y\"\n5, 1, 1\n\n7 2D2 3\nEND\n9 9 9\n").c_str()));
    check();
    std::vector<int> ids;
    for (const FeaturePoint* p = cov()->points.head; p; p = p->next) ids.push_back(p->nodeData->id);
    ASSERT_EQ(ids.size(), 3u);
    // The blank line is a point at the origin with id 0, which is given a fresh id.
    EXPECT_EQ(ids[0], 5);
    EXPECT_EQ(ids[1], 7);
    EXPECT_GT(ids[2], 7);
    EXPECT_EQ(cov()->points.head->next->x, 200);
}

// A bad file, or one that runs out before its closing END (cut short),
// changes nothing; the cut one is named with its last line.
TEST_F(GenerateFiles, BadInputChangesNothing) {
    arc(node(0, 0), node(1, 1));
    const std::string before = dump(cov());
    struct Case {
        const char* name;
        bool (*read)(const char*);
        std::string text;
        int cutAt;  // the last line of a file cut short; 0 for the others
    };
    const Case cases[] = {
        {"NaN in an arc", giImportArcs, "1\n0 0\nnan 1\nEND\nEND\n", 0},
        {"inf in a ring", giImportPolygons, "1\n0 0\n0 inf\n1 1\nEND\nEND\n", 0},
        {"missing file", giImportArcs, "", 0},
        {"arcs cut inside an arc", giImportArcs, "1\n0 0\n5 5\nEND\n2\n5 5\n9 9\n", 7},
        {"arcs cut after an arc's END", giImportArcs, "1\n0 0\n5 5\nEND\n", 4},
        {"arcs cut after an id line", giImportArcs, "1\n0 0\n5 5\nEND\n2\n", 5},
        {"polygons cut inside a ring", giImportPolygons, "1\n0 0\n0 10\n10 10\n10 0\n", 5},
        {"polygons cut after a hole", giImportPolygons,
         "1\n0 0\n0 10\n10 10\n10 0\n0 0\nEND\n-9999\n2 2\n4 2\n4 4\n2 2\nEND\n", 13},
        {"points without their END", giImportMapPoints, "1 0 0\n2 5 5\n", 2},
        {"points of a header only", giImportMapPoints, "ID X Y\n", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        log.clear();
        const std::string p = k.text.empty() ? path("missing.gen") : write("bad.gen", k.text);
        EXPECT_FALSE(k.read(p.c_str()));
        ASSERT_EQ(log.all().size(), 1u);
        EXPECT_EQ(log.all()[0].first, mkStop);
        if (k.cutAt) {
            EXPECT_EQ(log.texts()[0], gnFormatText("bad.gen, line %d: the file ends before its closing END: it was "
                                                   "cut short. Nothing was imported.",
                                                   k.cutAt));
        }
        EXPECT_EQ(dump(cov()), before);
        check();
    }
    // A file of no points at all, closed, is read as nothing.
    log.clear();
    EXPECT_TRUE(giImportMapPoints(write("none.gen", "END\n").c_str()));
    EXPECT_EQ(dump(cov()), before);
}

// Ids at the int limit are not kept: the points get fresh ids, and a point
// made afterwards still gets the next one.
TEST_F(GenerateFiles, IdsAtTheIntLimitAreRenumbered) {
    ASSERT_TRUE(giImportMapPoints(write("big.gen", "2147483647 1 1\n2000000000 2 2\nEND\n").c_str()));
    std::vector<int> ids;
    for (const FeaturePoint* p = cov()->points.head; p; p = p->next) ids.push_back(p->nodeData ? p->nodeData->id : -1);
    ASSERT_EQ(ids.size(), 2u);
    for (int id : ids) EXPECT_TRUE(id > 0 && id < 1000000) << id;
    FeaturePoint* later = nullptr;
    feNewFeaturePoint(cov(), &later, 'p');
    ASSERT_NE(later, nullptr);
    EXPECT_GT(later->nodeData->id, *std::max_element(ids.begin(), ids.end()));
}

}  // namespace
