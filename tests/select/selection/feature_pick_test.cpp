// Picking the feature objects of the current coverage: points and nodes by
// their window, arcs by their segments, and the chain of same-type arcs
// through connected nodes toggled against the selection before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "../feature_world.h"
#include "foundation/heap.h"

#include "data/map/coverage/coverage.h"
#include "ui/map/coverage/map_menus.h"
#include "data/map/feature_display_options.h"
#include "ui/select/selection/feature_pick.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/feature_selection.h"
#include "ui/select/tools/tool_dispatch.h"
#include "selection_fixture.h"
#include "toolkit/input/interactive_input.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

using seltest::figures;
using seltest::messages;
using seltest::SelectionTest;

class FeaturePicking : public SelectionTest {
protected:
    void SetUp() override {
        SelectionTest::SetUp();
        feInitCoverages();
        feInitFeatureData();
        savedOptions_ = featureDisplayOptions;
        featureDisplayOptions = FeatureDisplayOptions{};
        currentModule = MODULE_MAP;
    }
    void TearDown() override {
        featureDisplayOptions = savedOptions_;
        feFreeAllCoverages();
        feFreeFeatureData();
        SelectionTest::TearDown();
    }
    // World (x, y) shows at screen (x, 1000 - y) in the fixture's view.
    static FeaturePoint* point(double x, double y, char kind = 'n') {
        return featureworld::featurePoint(x, y, 0.0, kind);
    }
    static FeatureArc* arc(FeaturePoint* a, FeaturePoint* b, int kind,
                           std::initializer_list<std::pair<double, double>> vertices = {}) {
        std::vector<FeaturePoint*> through;
        for (auto [x, y] : vertices) through.push_back(point(x, y, 'v'));
        return featureworld::featureArc(a, b, through, kind);
    }
    static std::vector<FeatureArc*> selectedArcs() {
        std::vector<FeatureArc*> out;
        for (FeatureArc* a = currentCoverage->arcs.head; a; a = a->next)
            if (a->selected) out.push_back(a);
        return out;
    }
    FeatureDisplayOptions savedOptions_;
};

// The selected flags of every point, node, arc and polygon, in list order.
std::vector<int> selectionFlags() {
    std::vector<int> flags;
    for (const FeaturePoint* p = currentCoverage->points.head; p; p = p->next) flags.push_back(p->selected);
    for (const FeaturePoint* p = currentCoverage->nodes.head; p; p = p->next) flags.push_back(p->selected);
    for (const FeatureArc* a = currentCoverage->arcs.head; a; a = a->next) flags.push_back(a->selected);
    for (const FeaturePoly* p = currentCoverage->polys.head; p; p = p->next) flags.push_back(p->selected);
    return flags;
}

bool isOutOfMemoryReport(const std::string& text, const std::vector<std::string>& routines) {
    if (text.rfind("This machine does not have enough memory", 0) != 0) return false;
    for (const std::string& r : routines)
        if (text.find("(" + r) != std::string::npos) return true;
    return false;
}

}  // namespace

// An arc is picked by the first of its segments closer than 10 pixels to
// the click: 9 pixels away yes, 10 no; the segment's index comes back.
TEST_F(FeaturePicking, ArcsWithinNinePixelsOfASegment) {
    FeatureArc* a = arc(point(100, 100), point(300, 300), 1, {{300, 100}});
    struct Case {
        int px, py, segment;
    };
    const std::vector<Case> cases = {
        {200, 909, 0}, {200, 910, -1}, {200, 891, 0}, {309, 800, 1}, {310, 800, -1}, {91, 900, 0}, {90, 900, -1},
    };
    for (const Case& c : cases) {
        FeatureArc* hit = nullptr;
        std::uint8_t found = 0;
        EXPECT_EQ(seiFindFeatureArcAtPoint(c.px, c.py, &hit, &found), c.segment) << c.px << "," << c.py;
        EXPECT_EQ(found != 0, c.segment >= 0);
        EXPECT_EQ(hit, c.segment >= 0 ? a : nullptr);
    }
    seClickSelectFeatureArc(200, 905);
    EXPECT_EQ(selectedArcs(), std::vector<FeatureArc*>{a});
    seClickSelectFeatureArc(200, 905);
    EXPECT_TRUE(selectedArcs().empty());
}

// The chain grows through a node where three arcs of one type meet along
// both branches, stops at an arc of another type, and is toggled against
// the arcs selected before: one of the chain selected before ends
// unselected, one outside it stays selected.
TEST_F(FeaturePicking, ChainThroughAThreeArcNodeTogglesAgainstTheSelection) {
    FeaturePoint* n0 = point(0, 500);
    FeaturePoint* n1 = point(100, 500);
    FeaturePoint* n2 = point(200, 500);
    FeaturePoint* n3 = point(100, 600);
    FeaturePoint* n4 = point(300, 500);
    FeatureArc* a = arc(n0, n1, 1);
    FeatureArc* b = arc(n1, n2, 1);
    FeatureArc* c = arc(n3, n1, 1);
    FeatureArc* other = arc(n2, n4, 2);
    FeatureArc* apart = arc(point(0, 0), point(100, 0), 1);
    seSelectFeatureArcChain(a);
    EXPECT_EQ(selectedArcs(), (std::vector<FeatureArc*>{a, b, c}));
    (void)other;

    for (FeatureArc* x = currentCoverage->arcs.head; x; x = x->next) x->selected = 0;
    b->selected = 1;
    apart->selected = 1;
    seSelectFeatureArcChain(a);
    EXPECT_EQ(selectedArcs(), (std::vector<FeatureArc*>{a, c, apart}));
}

// Points: a plain point and a node at the same distance give the plain
// point; with "Display Point" off a click passes the plain point by, but a
// selection polygon around it still takes it; the vertex tool sees only
// vertices.
TEST_F(FeaturePicking, PointsNodesAndVertices) {
    FeaturePoint* plain = point(100, 100, 'p');
    FeaturePoint* node = point(104, 100);
    FeaturePoint* far = point(400, 400);
    arc(node, far, 1, {{250, 250}});
    FeaturePoint* hit = nullptr;
    std::uint8_t found = 0;
    EXPECT_EQ(seiFindClosestFeaturePoint(102, 900, &hit, &found, 0), 1);
    EXPECT_EQ(hit, plain);
    featureDisplayOptions.displayPoint = 0;
    EXPECT_EQ(seiFindClosestFeaturePoint(100, 900, &hit, &found, 0), 2);
    EXPECT_EQ(hit, node);
    EXPECT_EQ(seiFindClosestFeaturePoint(250, 750, &hit, &found, 0), -1);
    EXPECT_EQ(seiFindClosestFeaturePoint(250, 750, &hit, &found, 1), 3);
    EXPECT_EQ(hit->kind, 'v');
    auto* square = new InputPoint[5]{{0, 0}, {90, 890}, {101, 890}, {101, 910}, {90, 910}};
    sePolySelectFeaturePoints(0, square, 4);
    EXPECT_TRUE(plain->selected);
    EXPECT_FALSE(node->selected);
    seClearSelectedFeaturePoints();
    EXPECT_FALSE(plain->selected);
}

// A click of Select Arc without Shift starts a new selection: the arcs
// selected before lose their flags and their markers (each flipped as many
// times as it was drawn); with Shift they stay. Clearing for a redraw that
// follows keeps the markers as they are.
TEST_F(FeaturePicking, AnArcSelectionClearedTakesItsMarkersAlong) {
    static std::vector<double> drawnAt;  // each figure's first point, x
    seMarkerRecorder = [](const Mpoint2* points, int count) {
        if (count > 0) drawnAt.push_back(points[0].x);
    };
    auto figuresAt = [](double x) { return std::count(drawnAt.begin(), drawnAt.end(), x); };
    const int savedTool = currentTool;
    currentTool = 66;
    const struct {
        const char* what;
        int shift;
        bool clearsA;
    } cases[] = {{"click", 0, true}, {"click with Shift", 1, false}};
    for (const auto& c : cases) {
        FeatureArc* a = arc(point(100, 100), point(100, 300), 1);
        FeatureArc* b = arc(point(300, 100), point(300, 300), 1);
        drawnAt.clear();
        seInsertFeatureArcIntoSelected(a, 0);
        ewDispatchToolClick(0, c.shift, 0, 0, 0, 0, 0, 300, 800);
        EXPECT_EQ(selectedArcs(), (c.clearsA ? std::vector<FeatureArc*>{b} : std::vector<FeatureArc*>{a, b}))
            << c.what;
        EXPECT_EQ(figuresAt(100), c.clearsA ? 2 : 1) << c.what << ": the first arc's marker";
        EXPECT_EQ(figuresAt(300), 1) << c.what << ": the arc clicked";
        drawnAt.clear();
        seClearSelectedFeatureArcs(1);
        EXPECT_TRUE(selectedArcs().empty()) << c.what;
        EXPECT_TRUE(drawnAt.empty()) << c.what << ": markers kept for the redraw";
        for (FeatureArc* x : {a, b}) feDeleteFeatureArc(currentCoverage, &x, 1);
    }
    currentTool = savedTool;
}

// Unselect All reaches the map's features: every flag of every coverage
// goes, the current coverage's markers are flipped off (the same figures as
// drew them) unless they are kept, and another coverage's flags draw nothing.
TEST_F(FeaturePicking, ClearingAllSelectionsReachesEveryCoverage) {
    using namespace featureworld;
    for (int keep : {0, 1}) {
        SCOPED_TRACE(keep);
        Coverage* first = currentCoverage;
        Coverage* other = nullptr;
        feNewFeatureCoverage(&other);
        currentCoverage = other;
        FeaturePoint* elsewhere = point(600, 600, 'p');
        FeatureArc* otherArc = arc(point(700, 700), point(800, 800), 1);
        elsewhere->selected = 1;
        otherArc->selected = 1;
        currentCoverage = first;
        FeaturePoint* plain = point(100, 100, 'p');
        FeatureArc* side = squareArc(200, 200, 300, 300);
        ensureUniversalPolygon();
        FeaturePoly* inside = polygonOf(side, 0);
        figures() = 0;
        seInsertFeaturePointIntoSelected(plain, 0);
        seInsertFeatureArcIntoSelected(side, 0);
        seInsertFeaturePolyIntoSelected(inside, 0);
        const int drawn = figures();
        ASSERT_GT(drawn, 0);
        figures() = 0;
        seClearAllSelections(keep);
        EXPECT_EQ(figures(), keep ? 0 : drawn);
        for (Coverage* c : {first, other}) {
            currentCoverage = c;
            for (int flag : selectionFlags()) EXPECT_EQ(flag, 0);
        }
        currentCoverage = first;
        feDeleteCoverage(&other);
        currentCoverage = first;
    }
}

// Memory running out anywhere in a chain selection, a polygon click (in a
// plan view and in an oblique one) or a selection polygon around a point:
// a report naming the routine, the
// selection as it was before and every marker flipped back (an even number
// of figures). Each allocation in turn is the one that fails, until the
// pick goes through and selects what it should.
TEST_F(FeaturePicking, WithoutMemoryAPickReportsOnceAndSelectsNothing) {
    using namespace featureworld;
    const std::vector<std::string> chainRoutines = {"seSelectFeatureArcChain", "seiGrowFeatureArcChain",
                                                    "feGetOtherArcsAtNode"};
    const std::vector<std::string> polygonRoutines = {"seiFindFeaturePolysAtPoint", "feGetPolygonMpointArrays",
                                                      "feGetArcMpoints"};
    FeatureArc *a = nullptr, *b = nullptr, *c = nullptr, *apart = nullptr;
    FeaturePoly *outer = nullptr, *filling = nullptr;
    FeaturePoint* plain = nullptr;
    const std::vector<std::string> polySelectRoutines = {"sePolySelectFeaturePoints"};
    // Arcs a, b, c of one type meet at a node; b and apart are selected.
    auto arcs = [&] {
        FeaturePoint* n1 = point(100, 500);
        a = arc(point(0, 500), n1, 1);
        b = arc(n1, point(200, 500), 1);
        c = arc(point(100, 600), n1, 1);
        apart = arc(point(0, 0), point(100, 0), 1);
        b->selected = 1;
        apart->selected = 1;
    };
    // A square with a hole filled by another polygon, which is selected.
    auto polygons = [&] {
        ensureUniversalPolygon();
        FeatureArc* around = squareArc(0, 0, 400, 400);
        FeatureArc* hole = squareArc(100, 100, 300, 300);
        outer = polygonOf(around, 1, {{hole, 0}});
        filling = polygonOf(hole, 1);
        filling->selected = 1;
    };
    struct Case {
        const char* name;
        bool planView;
        std::function<void()> build;
        std::function<void()> pick;
        const std::vector<std::string>* routines;
        // The polygon's rings name the arc that failed and then themselves.
        std::size_t reports;
        std::function<bool()> pickedRight;
    };
    const Case cases[] = {
        {"chain", true, arcs, [&] { seSelectFeatureArcChain(a); }, &chainRoutines, 1,
         [&] { return a->selected && !b->selected && c->selected && apart->selected; }},
        {"polygon, plan view", true, polygons, [&] { seClickSelectFeaturePoly(50, 950); }, &polygonRoutines, 2,
         [&] { return outer->selected && filling->selected; }},
        {"polygon, oblique view", false, polygons, [&] { seClickSelectFeaturePoly(50, 950); }, &polygonRoutines, 2,
         [&] { return outer->selected && filling->selected; }},
        {"points in a selection polygon", true,
         [&] {
             plain = point(100, 100, 'p');
             point(400, 400)->selected = 1;
         },
         [&] {
             auto* square = new InputPoint[5]{{0, 0}, {90, 890}, {110, 890}, {110, 910}, {90, 910}};
             sePolySelectFeaturePoints(0, square, 4);
         },
         &polySelectRoutines, 1, [&] { return plain->selected != 0; }},
    };
    for (const Case& k : cases) {
        int failed = 0;
        bool through = false;
        for (long succeed = 0; succeed < 200 && !through; ++succeed) {
            SCOPED_TRACE(testing::Message() << k.name << ", failing after " << succeed);
            feFreeAllCoverages();
            feFreeFeatureData();
            feInitCoverages();
            feInitFeatureData();
            vwView.planView = k.planView ? 1 : 0;
            k.build();
            const std::vector<int> before = selectionFlags();
            messages().clear();
            figures() = 0;

            utFailAllocationAfter(succeed);
            k.pick();
            utFailAllocationAfter(-1);

            if (messages().empty()) {
                through = true;
                EXPECT_TRUE(k.pickedRight());
                continue;
            }
            ++failed;
            ASSERT_LE(messages().size(), k.reports);
            for (const std::string& m : messages()) EXPECT_TRUE(isOutOfMemoryReport(m, *k.routines)) << m;
            EXPECT_EQ(selectionFlags(), before);
            EXPECT_EQ(figures() % 2, 0) << "a marker left flipped";
        }
        EXPECT_GT(failed, 0) << k.name;
        EXPECT_TRUE(through) << k.name;
    }
    vwView.planView = 1;
}

// Without room for the list's lines the chooser of nested polygons says so
// and leaves the selection alone.
TEST_F(FeaturePicking, WithoutMemoryTheNestedPolygonListIsNotOpened) {
    using namespace featureworld;
    ensureUniversalPolygon();
    FeaturePoly* big = polygonOf(squareArc(0, 0, 400, 400), 1);
    FeaturePoly* inner = polygonOf(squareArc(100, 100, 300, 300), 1);
    UtVector<FeaturePoly*> both;
    both.push_back(big);
    both.push_back(inner);
    utFailAllocationAfter(0);
    seiChooseFeaturePoly(both);
    utFailAllocationAfter(-1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(isOutOfMemoryReport(messages()[0], {"seiChooseFeaturePoly"})) << messages()[0];
    EXPECT_FALSE(big->selected || inner->selected);
}
