// Picking by click: the pixel windows and their inclusive bounds, the
// nearest candidate, the question about coincident icons (latest first,
// never with a single object), the vertex window and inactive points, and
// triangles by the point inside or on their edge.
#include "data/tin/tinlocate.h"
#include "data/interp/scatter_options.h"
#include "ui/select/marks/icons.h"
#include "ui/select/selection/pick.h"
#include "selection_fixture.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

using seltest::messages;
using seltest::screenX;
using seltest::screenY;
using seltest::SelectionTest;

namespace {

class SelectionPicking : public SelectionTest {};

}  // namespace

// An icon is picked within 20 pixels of the click along each axis (bounds
// included), a vertex within 8.
TEST_F(SelectionPicking, TheWindowIncludesItsBounds) {
    const struct {
        int dx, dy;
        bool icon, vertex;
    } cases[] = {{0, 0, true, true},     {20, 0, true, false},  {21, 0, false, false}, {0, -20, true, false},
                 {0, 21, false, false},  {20, 20, true, false}, {8, 8, true, true},    {-9, 0, true, false}};
    Tin* tin = tinAt("t", 100, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        const int x = screenX(100) + c.dx, y = screenY(100) + c.dy;
        Tin* picked = nullptr;
        BYTE found = 0;
        seiFindClosestTin(x, y, &picked, &found);
        EXPECT_EQ(found != 0, c.icon);
        EXPECT_EQ(picked, c.icon ? tin : nullptr);
        TinVertex* v = nullptr;
        gmPickNearestVertex(&tin->vertices, x, y, &v, &found);
        EXPECT_EQ(found != 0, c.vertex);
    }
}

// Of two icons in the window the nearer wins without a question; on equal
// distances the first in list order.
TEST_F(SelectionPicking, TheNearestWinsAndTiesGoToTheFirst) {
    Tin* far = tinAt("far", 110, 100);
    Tin* near = tinAt("near", 96, 100);
    Tin* picked = nullptr;
    BYTE found = 0;
    seiFindClosestTin(screenX(100), screenY(100), &picked, &found);
    EXPECT_EQ(picked, near);
    EXPECT_TRUE(messages().empty());
    (void)far;
    Solid* left = solidAt("left", 95, 100);
    Solid* right = solidAt("right", 105, 100);
    Solid* s = nullptr;
    seiFindClosestSolid(screenX(100), screenY(100), &s, &found);
    EXPECT_EQ(s, right) << "the newest solid comes first in the list";
    (void)left;
}

// Icons on one pixel: each is asked about, the last in the list first; No
// to all picks nothing and the click beeps. One object is never asked about,
// even on another kind's icon.
TEST_F(SelectionPicking, CoincidentIconsAreAskedLatestFirst) {
    Tin* older = tinAt("older", 100, 100);
    Tin* newer = tinAt("newer", 100.2, 100.1);
    (void)older;
    (void)newer;
    Tin* picked = nullptr;
    BYTE found = 1;
    seiFindClosestTin(screenX(100), screenY(100), &picked, &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Coincident TINs picked, do you want older?",
                                                    "Coincident TINs picked, do you want newer?"}));

    messages().clear();
    tnDeleteAllTins();
    tinAt("alone", 100, 100);
    solidAt("under", 100, 100);
    seiFindClosestTin(screenX(100), screenY(100), &picked, &found);
    EXPECT_TRUE(found);
    EXPECT_TRUE(messages().empty());

    // Cross sections must meet exactly, and every kind takes part in the
    // question though only the module's kind is picked.
    currentModule = MODULE_SOLID;
    xsectionAt(1, 100, 100);
    xsectionAt(0, 100, 100);
    xsectionAt(0, 100.3, 100);
    XSection* section = nullptr;
    seiFindClosestXSection(screenX(100), screenY(100), &section, &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(messages().size(), 2u);
    for (const std::string& m : messages()) EXPECT_EQ(m, "Coincident xsections picked, do you want ?");
    currentModule = MODULE_2DMESH;
    messages().clear();
    seiFindClosestXSection(screenX(100), screenY(100), &section, &found);
    EXPECT_FALSE(found) << "no cross sections belong to the 2D mesh";
    EXPECT_TRUE(messages().empty());
}

// Inactive scatter points are picked only while the module shows them.
TEST_F(SelectionPicking, InactivePointsArePickedOnlyWhenShown) {
    currentModule = MODULE_2DSCAT;
    ScatterSet* set = scatterSetAt(&sc2DScatterSets, "points", 0, 0);
    TinVertex* p = nullptr;
    vrNewVertex(&set->vertices, &p);
    p->x = 100;
    p->y = 100;
    p->active = 0;
    const BYTE saved = scatter2DDisplay.inactivePoints.display;
    for (BYTE shown : {BYTE{0}, BYTE{1}}) {
        scatter2DDisplay.inactivePoints.display = shown;
        TinVertex* v = nullptr;
        BYTE found = 0;
        gmPickNearestVertex(&set->vertices, screenX(100), screenY(100), &v, &found);
        EXPECT_EQ(found, shown);
        seClearSelectedVertices(1);
        seClickSelectVertex(screenX(100), screenY(100));
        EXPECT_EQ(seSelectedVertexList.count, shown);
    }
    scatter2DDisplay.inactivePoints.display = saved;
}

// A triangle holds the click inside or on its edge; the one clicked becomes
// the start of the next point search and a second click unselects it.
TEST_F(SelectionPicking, TrianglesArePickedByTheirInsideAndEdges) {
    makeTin("t", {{0, 0}, {0, 100}, {100, 0}, {100, 100}}, {{0, 1, 2}, {1, 3, 2}});
    const TinTriangle* lower = tnActiveTin->triangles.first->next;  // (0,0) (0,100) (100,0)
    const struct {
        double x, y;
        bool found;
    } cases[] = {{10, 10, true}, {0, 50, true}, {-1, 50, false}, {50, 50, true}, {101, 50, false}};
    for (const auto& c : cases) {
        TinTriangle* t = nullptr;
        EXPECT_EQ(!seiFindTriangle(&tnActiveTin->triangles, c.x, c.y, &t), c.found) << c.x << "," << c.y;
    }
    seClickSelectTriangle(screenX(10), screenY(10));
    EXPECT_EQ(items(seSelectedTriangleList), (std::vector<void*>{const_cast<TinTriangle*>(lower)}));
    EXPECT_EQ(gmLastTriangle, lower);
    seClickSelectTriangle(screenX(10), screenY(10));
    EXPECT_EQ(seSelectedTriangleList.count, 0);
}

// A double click on another TIN's icon makes it active and empties the
// selection; the vertex tools work on the active TIN only while it is
// shown.
TEST_F(SelectionPicking, ADoubleClickActivatesTheTinPicked) {
    Tin* first = tinAt("first", 100, 100);
    Tin* second = tinAt("second", 300, 300);
    tnActiveTin = first;
    seClickSelectTin(screenX(300), screenY(300), 1);
    EXPECT_EQ(tnActiveTin, second);
    EXPECT_EQ(seSelectedTins.count, 0);

    second->visible = 0;
    EXPECT_EQ(seiGetPickVertexList(), nullptr);
    second->visible = 1;
    EXPECT_EQ(seiGetPickVertexList(), &second->vertices);
}

// A TIN's icon point is the mean of its vertices; a TIN without vertices
// has its icon at the world origin.
TEST_F(SelectionPicking, IconPointsAreTheMeanOfTheVertices) {
    Tin* some = makeTin("some", {{0, 0}, {30, 0}, {30, 60}}, {});
    Tin* none = makeTin("none", {}, {});
    none->iconPoint[0] = none->iconPoint[1] = 7.0;
    seComputeTinIconPoints();
    EXPECT_DOUBLE_EQ(some->iconPoint[0], 20.0);
    EXPECT_DOUBLE_EQ(some->iconPoint[1], 20.0);
    EXPECT_DOUBLE_EQ(none->iconPoint[0], 0.0);
    EXPECT_DOUBLE_EQ(none->iconPoint[1], 0.0);
}
