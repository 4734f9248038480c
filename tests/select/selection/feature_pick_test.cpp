// Picking the feature objects of the current coverage: points and nodes by
// their window, arcs by their segments, and the chain of same-type arcs
// through connected nodes toggled against the selection before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

#include "map/coverage/coverage.h"
#include "map/coverage/map_menus.h"
#include "map/feature_display_options.h"
#include "select/selection/feature_pick.h"
#include "selection_fixture.h"
#include "toolkit/input/interactive_input.h"

namespace {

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
        FeaturePoint* p = nullptr;
        feNewFeaturePoint(currentCoverage, &p, kind);
        p->x = x;
        p->y = y;
        p->shown = 1;
        return p;
    }
    static FeatureArc* arc(FeaturePoint* a, FeaturePoint* b, int kind,
                           std::initializer_list<std::pair<double, double>> vertices = {}) {
        FeatureArc* r = nullptr;
        feNewFeatureArc(currentCoverage, &r);
        r->beginNode = a;
        r->endNode = b;
        r->shown = 1;
        r->atts.kind = static_cast<BYTE>(kind);
        ArcVertex* last = nullptr;
        for (auto [x, y] : vertices) {
            auto* cell = static_cast<ArcVertex*>(std::calloc(1, sizeof(ArcVertex)));
            cell->vertex = point(x, y, 'v');
            cell->prev = last;
            (last ? last->next : r->vertices) = cell;
            last = cell;
        }
        feLinkArcToNodes(r);
        return r;
    }
    static std::vector<FeatureArc*> selectedArcs() {
        std::vector<FeatureArc*> out;
        for (FeatureArc* a = currentCoverage->arcs.head; a; a = a->next)
            if (a->selected) out.push_back(a);
        return out;
    }
    FeatureDisplayOptions savedOptions_;
};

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
