// Picking the map's drawing objects: a line by its 10-pixel band, a vertex
// within 8 pixels, rectangles by their widened outline and their handles,
// and Select With Poly over whole lines.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "data/map/drawing/drawing_objects.h"
#include "ui/select/selection/drawing_selection.h"
#include "selection_fixture.h"
#include "toolkit/input/interactive_input.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

using seltest::SelectionTest;

// World (x, y) shows at screen (x, 1000 - y) in the fixture's view.
class DrawingPicking : public SelectionTest {
protected:
    void SetUp() override {
        SelectionTest::SetUp();
        currentModule = MODULE_MAP;
        currentTool = 73;
    }
    void TearDown() override {
        mwDeleteAllMapObjects();
        SelectionTest::TearDown();
    }
    // Vertices in drawing order; the chain runs from the last entered.
    static MapLine* line(std::initializer_list<std::pair<double, double>> points) {
        auto* l = new MapLine{};
        for (auto [x, y] : points) {
            auto* v = new MapLineVertex{};
            v->x = x;
            v->y = y;
            v->next = l->vertices;
            if (l->vertices) l->vertices->prev = v;
            l->vertices = v;
            ++l->vertexCount;
        }
        mwInsertMapLine(l);
        return l;
    }
    // Corners 1 (left, top), 2 (left, bottom), 3 (right, bottom), 4 (right,
    // top) of the world box.
    static MapShape* rectangle(double left, double bottom, double right, double top) {
        auto* s = new MapShape{};
        s->corners[0] = {left, top, 0};
        s->corners[1] = {left, bottom, 0};
        s->corners[2] = {right, bottom, 0};
        s->corners[3] = {right, top, 0};
        mwInsertMapShape(s);
        return s;
    }
};

}  // namespace

TEST_F(DrawingPicking, LineBandAndVertices) {
    MapLine* l = line({{100, 100}, {300, 100}});  // screen y 900
    const struct {
        int px, py;
        bool found;
    } cases[] = {
        {200, 900, true}, {200, 891, true}, {200, 909, true},
        {200, 890, false},  // on the band's edge
        {200, 910, false}, {350, 900, false},
    };
    for (const auto& c : cases) {
        MapLine* hit = nullptr;
        BYTE found = 0;
        seiFindMapLineAtPoint(c.px, c.py, &hit, &found);
        EXPECT_EQ(found != 0, c.found) << c.px << "," << c.py;
        EXPECT_EQ(hit, c.found ? l : nullptr);
    }
    // A vertex click takes the vertex alone: the line and a rectangle go.
    MapShape* s = rectangle(500, 500, 600, 600);
    l->selected = 1;
    s->selected = 1;
    BYTE notFound = 0;
    seClickSelectMapLineVertex(307, 905, &notFound);
    EXPECT_EQ(notFound, 0);
    MapLineVertex* end = l->vertices;  // (300, 100), entered last
    EXPECT_EQ(end->x, 300.0);
    EXPECT_EQ(end->selected, 1);
    EXPECT_EQ(l->selected, 0);
    EXPECT_EQ(s->selected, 0);
    seClickSelectMapLineVertex(309, 900, &notFound);
    EXPECT_EQ(notFound, 1);
    // A line click empties the vertices and toggles the line.
    seClickSelectMapLine(200, 900, &notFound);
    EXPECT_EQ(notFound, 0);
    EXPECT_EQ(end->selected, 0);
    EXPECT_EQ(l->selected, 1);
}

TEST_F(DrawingPicking, OverlappingRectanglesAndHandles) {
    MapShape* first = rectangle(100, 100, 300, 300);
    MapShape* second = rectangle(200, 200, 400, 400);  // inserted at the head
    ASSERT_EQ(mwShapeList, second);
    first->selected = 1;
    BYTE notFound = 1;
    // In the overlap the selected one is taken, and toggled off.
    seClickSelectMapShape(250, 750, &notFound);
    EXPECT_EQ(notFound, 0);
    EXPECT_EQ(first->selected, 0);
    EXPECT_EQ(second->selected, 0);
    // Nothing selected: the last hit in list order.
    seClickSelectMapShape(250, 750, &notFound);
    EXPECT_EQ(first->selected, 1);
    // Within 3 pixels outside the outline still hits; 4 does not.
    MapShape* hit = nullptr;
    BYTE found = 0;
    seiFindMapShapeAtPoint(98, 750, &hit, &found);
    EXPECT_EQ(hit, first);
    seiFindMapShapeAtPoint(96, 750, &hit, &found);
    EXPECT_EQ(found, 0);

    const struct {
        int px, py;
        BYTE corner;
        double x, y;
    } handles[] = {
        {402, 598, 1, 400, 400},  // corner 4 of the second (right, top)
        {100, 800, 0, 100, 200},  // midpoint of the first's left side
        {303, 795, 0, 300, 200},  // near the midpoint of the first's right side
    };
    for (const auto& h : handles) {
        double point[3] = {};
        BYTE corner = 9;
        seiFindClosestMapShapeHandle(h.px, h.py, &hit, point, &found, &corner);
        ASSERT_EQ(found, 1) << h.px << "," << h.py;
        EXPECT_EQ(corner, h.corner);
        EXPECT_EQ(point[0], h.x);
        EXPECT_EQ(point[1], h.y);
    }
    double far[3];
    BYTE corner = 0;
    seiFindClosestMapShapeHandle(200, 500, &hit, far, &found, &corner);
    EXPECT_EQ(found, 0);
}

TEST_F(DrawingPicking, PolygonTakesWholeLinesOnly) {
    MapLine* inside = line({{100, 100}, {150, 150}});
    MapLine* across = line({{100, 100}, {400, 100}});
    MapShape* box = rectangle(110, 110, 140, 140);
    across->vertices->selected = 1;
    // Screen square 50..250 by 750..950: world 50..250 by 50..250.
    auto* square = new InputPoint[5]{{0, 0}, {50, 750}, {250, 750}, {250, 950}, {50, 950}};
    sePolySelectDrawingObjects(square, 4);
    EXPECT_EQ(inside->selected, 1);
    EXPECT_EQ(across->selected, 0);
    EXPECT_EQ(box->selected, 1);
    EXPECT_EQ(across->vertices->selected, 0);
}
