// Escape while an import builds arcs and polygons: the coverage must come
// back exactly as it was, ids, places, links and list order.
#include <functional>
#include <string>
#include <vector>

#include "gis_fixture.h"
#include "support/dialog_driver.h"
#include "data/map/gis/gis_import.h"
#include "data/map/topology/build_polygons.h"
#include "foundation/progress.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit.h"

namespace {

using namespace gistest;

// The pass at which Escape goes down, and what the import then returned.
std::string escapeAt;

void pressAtPass(const char* text) {
    if (escapeAt == text) platform::wmInputSyncKey(VK_ESCAPE, true);
}

class ImportEscape : public GisTest {
protected:
    void SetUp() override {
        GisTest::SetUp();
        giiPassStarted = pressAtPass;
    }
    void TearDown() override {
        giiPassStarted = nullptr;
        escapeAt.clear();
        GisTest::TearDown();
    }

    // Something there before: a node with a plain point, a closed arc with
    // a polygon inside it, all away from what the files hold.
    void existing() {
        FeaturePoint* p = node(-50, -50, 'p');
        (void)p;
        FeatureArc* ring = square(-40, -40, 10, true);
        if (!cov()->polys.head) feInitFeaturePolys(cov());
        FeaturePoly* polygon = nullptr;
        feNewFeaturePoly(cov(), &polygon);
        polygon->id = 7;
        feBuildPolygonFromArcs(cov(), polygon, &ring, 1);
    }
};

// The body with the status strip up: the bar, and its Escape test, show
// only then.
bool withStrip(const std::function<void()>& body) {
    bool shown = false;
    zuvtest::runInToolkit([&] {
        tkShowWindow(tkFindWindow(kStatusWindow, 1, 1));
        tkDrainMessages();
        shown = tkIsWindowShown(kStatusWindow);
        if (shown) body();
        platform::wmInputSyncKey(VK_ESCAPE, false);
        tkCheckEscape();  // a press the import did not take
    });
    return shown;
}

TEST_F(ImportEscape, EscapeInEveryBuildPassLeavesTheCoverageAsItWas) {
    struct Case {
        const char* pass;
        const char* file;
        bool squares;
        bool generate;
    };
    const Case cases[] = {
        {"Generating Arcs", "lines.shp", false, false},
        {"Generating Arcs for Polygons", "squares.shp", true, false},
        {"Reducing Arcs for Polygons", "squares.shp", true, false},
        {"Generating Polygons", "squares.shp", true, false},
        {"Generating Polygons", "squares.gen", true, true},
    };
    if (!withStrip([&] {
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.pass) + " " + k.file);
        feFreeAllCoverages();
        feFreeFeatureData();
        feInitCoverages();
        feInitFeatureData();
        existing();
        const std::string before = dump(cov());
        const std::int32_t lastId = lastNodeId;
        // Long enough for the bar: more than 30000 bytes and 30 rings.
        const std::string file = k.generate ? write(k.file, generateSquares(20))
                                            : write(k.file, shapefile(lattice(20, k.squares)));
        escapeAt = k.pass;
        const bool ok = k.generate ? giImportPolygons(file.c_str()) : giImportShapefile(file.c_str());
        platform::wmInputSyncKey(VK_ESCAPE, false);
        EXPECT_FALSE(ok);
        EXPECT_EQ(dump(cov()), before);
        EXPECT_EQ(lastNodeId, lastId);
        EXPECT_EQ(zuvtest::checkCoverages(), "");
        // Nothing of the cancelled run is in the way of the next one.
        escapeAt.clear();
        tkCheckEscape();
        EXPECT_TRUE(k.generate ? giImportPolygons(file.c_str()) : giImportShapefile(file.c_str()));
        EXPECT_EQ(countPolygons(cov()), k.squares ? 401 : 1);
    }
        }))
        GTEST_SKIP() << "no status strip";
}

// The pass in which the stop key is found down, through the foundation's
// progress hook: no window system needed.
std::string stopIn;
unsigned char stopInPass(double, const char* title, int mode) { return !(mode == 1 && stopIn == title); }

// What the dump leaves out: each node's chain of arc ends, each arc's
// sides and each polygon's boundary and holes, by ids.
std::string links(const Coverage* c) {
    std::string out;
    for (const FeaturePoint* p = c->nodes.head; p; p = p->next) {
        if (!p->nodeData) continue;
        out += "n" + std::to_string(p->nodeData->id) + ":";
        for (const ArcEnd* e = p->nodeData->arcEnds; e; e = e->next)
            out += " " + std::to_string(e->arc->id) + (e == &e->arc->ends[0] ? "b" : "e");
        out += "\n";
    }
    for (const FeatureArc* a = c->arcs.head; a; a = a->next) {
        out += "a" + std::to_string(a->id) + ":";
        for (const PolygonSide& side : a->sides)
            out += " " + (side.polygon ? std::to_string(side.polygon->id) : std::string("-"));
        out += "\n";
    }
    for (const FeaturePoly* p = c->polys.head; p; p = p->next) {
        out += "P" + std::to_string(p->id) + ":";
        for (const PolygonSide* side = p->outer; side; side = side->next) out += " " + std::to_string(side->arc->id);
        for (const PolygonHole* h = p->holes; h; h = h->next) {
            out += " |";
            for (const PolygonSide* side = h->first; side; side = side->next) out += " " + std::to_string(side->arc->id);
        }
        out += "\n";
    }
    return out;
}

// The repairs of a polygon import reach what was there: an arc ending on
// the lattice's corner, an arc with a vertex on one of its points (split
// there), an arc along one of its edges (taken into its polygons) and a
// polygon with a hole away from it. Stopped in a pass after the repairs,
// the import gives all of it back as it was; let run, it finishes.
TEST_F(ImportEscape, AStopAfterTheRepairsReachedExistingRecordsGivesThemBack) {
    const GnWorkHooks hooks = gnWorkHooks;
    gnWorkHooks.progress = stopInPass;
    for (const char* pass : {"Reducing Arcs for Polygons", "Generating Polygons"}) {
        SCOPED_TRACE(pass);
        feFreeAllCoverages();
        feFreeFeatureData();
        feInitCoverages();
        feInitFeatureData();
        arc(node(-5, 0), node(0, 0));
        arc(node(-3, -3), node(30, -3), {{5, 5}});
        arc(node(10, 0), node(11, 0));
        existing();
        const std::string before = dump(cov()), linksBefore = links(cov());
        const std::vector<std::string> pathsBefore = arcPaths(cov());
        const std::int32_t lastId = lastNodeId;
        const std::string file = write("squares.shp", shapefile(lattice(20, true)));
        stopIn = pass;
        EXPECT_FALSE(giImportShapefile(file.c_str()));
        EXPECT_EQ(dump(cov()), before);
        EXPECT_EQ(links(cov()), linksBefore);
        EXPECT_EQ(arcPaths(cov()), pathsBefore);
        EXPECT_EQ(lastNodeId, lastId);
        EXPECT_EQ(zuvtest::checkCoverages(), "");

        stopIn.clear();
        EXPECT_TRUE(giImportShapefile(file.c_str()));
        EXPECT_EQ(countPolygons(cov()), 401);
        EXPECT_EQ(zuvtest::checkCoverages(), "");
    }
    stopIn.clear();
    gnWorkHooks = hooks;
}

}  // namespace

namespace {

using gistest::GisTest;
using SplitIndex = GisTest;

// Arcs that run through nodes as vertices, some more than once, some
// through the same node as others, made alike from a seed.
void arcsThroughNodes(Coverage* c, unsigned seed) {
    unsigned state = seed * 2654435761u + 1;
    auto next = [&](unsigned n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    std::vector<FeaturePoint*> nodes;
    for (int k = 0; k < 12; ++k) {
        FeaturePoint* p = nullptr;
        feNewFeaturePoint(c, &p, 'n');
        p->x = k % 4, p->y = k / 4;
        nodes.push_back(p);
    }
    for (int a = 0; a < 8; ++a) {
        FeatureArc* arc = nullptr;
        feNewFeatureArc(c, &arc);
        arc->beginNode = nodes[next(12)];
        arc->endNode = nodes[next(12)];
        ArcVertex* last = nullptr;
        const FeaturePoint* previous = arc->beginNode;
        const int count = static_cast<int>(next(6));
        for (int k = 0; k < count; ++k) {
            FeaturePoint* p = nodes[next(12)];
            if (p == previous) continue;
            auto* cell = static_cast<ArcVertex*>(std::calloc(1, sizeof(ArcVertex)));
            cell->vertex = p;
            cell->prev = last;
            (last ? last->next : arc->vertices) = cell;
            last = cell;
            previous = p;
        }
        feLinkArcToNodes(arc);
    }
}

TEST_F(SplitIndex, TheRepairSplitsAsTheScanOfAllArcsDoes) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        // The scan over the whole list for each marked node.
        feFreeAllCoverages();
        feFreeFeatureData();
        feInitCoverages();
        feInitFeatureData();
        arcsThroughNodes(cov(), seed);
        giiMarkNodesUsedAsVertices(cov());
        std::vector<FeaturePoint*> marked;
        for (FeaturePoint* p = cov()->nodes.head; p; p = p->next)
            if (p->nodeData && p->work == 1) marked.push_back(p);
        for (FeaturePoint* p : marked) giiSplitArcsAtNode(cov(), p);
        for (FeaturePoint* p = cov()->nodes.head; p; p = p->next) p->work = 0;
        giDeleteDuplicateArcs(cov());
        const std::string scanned = dump(cov());
        ASSERT_EQ(zuvtest::checkCoverages(), "");

        feFreeAllCoverages();
        feFreeFeatureData();
        feInitCoverages();
        feInitFeatureData();
        arcsThroughNodes(cov(), seed);
        {
            GisImport build(cov(), "seeded");
            build.repairArcs();
        }
        for (FeaturePoint* p = cov()->nodes.head; p; p = p->next) p->work = 0;
        EXPECT_EQ(dump(cov()), scanned);
        EXPECT_EQ(zuvtest::checkCoverages(), "");
    }
}

}  // namespace
