// Imports that cannot have a record part way through their build, and the
// ids of what they make: a failed import leaves the coverage exactly as it
// was and says so once; the arcs a repair splits off never take an id the
// file gave another arc.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "foundation/heap.h"
#include "gis_fixture.h"

namespace {

using namespace gistest;
using ImportFailure = GisTest;

// Arcs that meet at one another's vertices, so that the repair splits them,
// in descending id order.
const char* const kCrossingLines =
    "13\n2 0\n2 2\nEND\n"
    "12\n0 2\n1 2\n2 2\nEND\n"
    "11\n1 0\n1 1\n1 2\nEND\n"
    "10\n0 0\n1 0\n2 0\nEND\n"
    "END\n";

std::vector<Shape> crossingShapes() {
    return {{3, {{{0, 0}, {1, 0}, {2, 0}}}},
            {3, {{{1, 0}, {1, 1}, {1, 2}}}},
            {3, {{{0, 2}, {1, 2}, {2, 2}}}},
            {3, {{{2, 0}, {2, 2}}}}};
}

bool isOutOfMemory(const std::string& text) { return text.find("not have enough memory") != std::string::npos; }

TEST_F(ImportFailure, NoMemoryAtAnyPointOfTheBuildLeavesTheCoverageAsItWasAndSaysSoOnce) {
    struct Case {
        const char* name;
        std::string file;
        std::function<bool(const char*)> import;
    };
    const Case cases[] = {
        {"generate arcs", write("lines.gen", kCrossingLines), giImportArcs},
        {"shapefile lines", write("lines.shp", shapefile(crossingShapes())), giImportShapefile},
        {"shapefile squares", write("squares.shp", shapefile(lattice(2, true))), giImportShapefile},
        {"generate polygons", write("squares.gen", generateSquares(2)), giImportPolygons},
    };
    for (const Case& k : cases) {
        int failed = 0;
        bool passedTheEnd = false;
        // Each allocation of the import in turn is the one that fails, until
        // the import has made all it makes.
        for (long succeed = 0; succeed < 400 && !passedTheEnd; ++succeed) {
            SCOPED_TRACE(testing::Message() << k.name << ", failing after " << succeed);
            feFreeAllCoverages();
            feFreeFeatureData();
            feInitCoverages();
            feInitFeatureData();
            // Something there before, away from the files' points: a plain
            // point, and arcs 1 and 3 of a list with a gap.
            node(-50, -50, 'p');
            FeaturePoint* a = node(-40, -40);
            FeaturePoint* b = node(-30, -40);
            arc(a, b);
            FeatureArc* gone = arc(b, a, {{-35, -30}});
            arc(a, b, {{-35, -50}});
            feDeleteFeatureArc(cov(), &gone, 0);
            const std::string before = dump(cov());
            const std::int32_t lastId = lastNodeId;
            log.clear();

            utFailAllocationAfter(succeed);
            const bool ok = k.import(k.file.c_str());
            utFailAllocationAfter(-1);

            ASSERT_EQ(zuvtest::checkCoverages(), "");
            const std::vector<std::string> texts = log.texts();
            const auto reports = std::count_if(texts.begin(), texts.end(), isOutOfMemory);
            if (!ok) {
                ++failed;
                EXPECT_EQ(dump(cov()), before);
                EXPECT_EQ(lastNodeId, lastId);
                ASSERT_EQ(texts.size(), 1u);
                EXPECT_TRUE(isOutOfMemory(texts[0])) << texts[0];
            } else {
                // Past the build: each derived array that could not be had
                // is reported by its routine (a polygon's after its arc's)
                // and the import goes on.
                passedTheEnd = reports == 0;
            }
        }
        EXPECT_GT(failed, 0) << k.name;
        EXPECT_TRUE(passedTheEnd) << k.name;
    }
}

std::vector<int> arcIds(const Coverage* c) {
    std::vector<int> ids;
    for (const FeatureArc* a = c->arcs.head; a; a = a->next) ids.push_back(a->id);
    return ids;
}

TEST_F(ImportFailure, ArcsSplitOffByTheRepairTakeIdsAfterEveryIdThereIs) {
    // The file's arcs in descending order, into an empty coverage, into one
    // whose arc list has a gap (arcs 1 and 3) and into one without (1 to 3).
    // Two splits (arcs 10 and 12 at the ends of arc 11) add two arcs after
    // the largest id, 13. The sort at the end works the flag out, and the
    // next new arc follows it.
    struct Case {
        const char* name;
        int existing;  // arcs made first, 1, 2, 3 ...
        bool deleteSecond;
        std::vector<int> ids;
        BYTE gaps;
        int nextId;
    };
    const Case cases[] = {
        {"empty", 0, false, {10, 11, 12, 13, 14, 15}, 0, 16},
        {"with a gap", 3, true, {1, 3, 10, 11, 12, 13, 14, 15}, 1, 2},
        {"without a gap", 3, false, {1, 2, 3, 10, 11, 12, 13, 14, 15}, 1, 4},
    };
    const std::string file = write("lines.gen", kCrossingLines);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        feFreeAllCoverages();
        feFreeFeatureData();
        feInitCoverages();
        feInitFeatureData();
        std::vector<FeatureArc*> made;
        for (int i = 0; i < k.existing; ++i) made.push_back(arc(node(-10, i), node(-20, i)));
        if (k.deleteSecond) feDeleteFeatureArc(cov(), &made[1], 1);
        ASSERT_TRUE(giImportArcs(file.c_str()));
        ASSERT_EQ(zuvtest::checkCoverages(), "");
        EXPECT_EQ(arcIds(cov()), k.ids);
        EXPECT_EQ(cov()->arcs.idGaps, k.gaps);
        EXPECT_EQ(arc(node(-30, 0), node(-40, 0))->id, k.nextId);
    }
}

}  // namespace
