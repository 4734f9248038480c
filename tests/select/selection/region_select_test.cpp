// Polygon selection: strictly inside for points and icons, none of the
// corners outside for triangles, only ever adding to a selection, and the
// points taken over and freed on every path (the sanitizers watch them).
#include <new>

#include "ui/select/selection/region_select.h"
#include "selection_fixture.h"
#include "toolkit/input/interactive_input.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

using seltest::screenX;
using seltest::screenY;
using seltest::SelectionTest;

namespace {

// A polygon as polygon input hands it over: 1-based, closed back to its
// first point, in screen pixels of world corners.
struct Drawn {
    InputPoint* points;
    int count;
};

Drawn polygon(const std::vector<Mpoint2>& world) {
    auto* p = new InputPoint[world.size() + 2];
    p[0] = InputPoint{0, 0};
    for (std::size_t i = 0; i < world.size(); ++i)
        p[i + 1] = InputPoint{screenX(world[i].x), screenY(world[i].y)};
    p[world.size() + 1] = p[1];
    return Drawn{p, static_cast<int>(world.size()) + 1};
}

const std::vector<Mpoint2> kSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};

class RegionSelection : public SelectionTest {};

}  // namespace

// A vertex strictly inside is taken, one on the boundary is not; a
// triangle with a corner on the boundary and the others inside is taken,
// one with a corner outside is not.
TEST_F(RegionSelection, APolygonTakesWhatIsStrictlyInside) {
    std::vector<TinVertex*> v;
    makeTin("t",
            {{50, 50}, {10, 50}, {50, 90}, {90, 90}, {150, 50}, {100, 50}, {60, 60}},
            {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}, &v);
    // The square 10..100 x 10..100: (10, 50) and (100, 50) lie on its edges.
    const std::vector<Mpoint2> square = {{10, 10}, {100, 10}, {100, 100}, {10, 100}};
    Drawn d = polygon(square);
    sePolySelectVertices(&tnActiveTin->vertices, d.points, d.count);
    std::vector<void*> expected;
    for (int i : {6, 3, 2, 0}) expected.push_back(v[static_cast<std::size_t>(i)]);  // list order: newest first
    EXPECT_EQ(items(seSelectedVertexList), expected);

    d = polygon(square);
    sePolySelectTriangles(d.points, d.count);
    ASSERT_EQ(seSelectedTriangleList.count, 2) << "the third triangle reaches out to (150, 50)";
    for (const SelectionCell* c = seSelectedTriangleList.first; c; c = c->next)
        EXPECT_NE(static_cast<TinTriangle*>(c->item)->corners[2], v[4]);
}

// Icons in the polygon are added to what is selected; the selection is
// never reduced. Cross sections of other modules are left out.
TEST_F(RegionSelection, IconsAreAddedAndNeverTakenAway) {
    Tin* in = tinAt("in", 50, 50);
    Tin* out = tinAt("out", 150, 50);
    in->visible = 0;  // hidden objects are selected by their icons all the same
    seInsertTinIntoSelectedTins(out, 0);
    Drawn d = polygon(kSquare);
    sePolySelectTins(d.points, d.count);
    EXPECT_EQ(items(seSelectedTins), (std::vector<void*>{out, in}));
    d = polygon(kSquare);
    sePolySelectTins(d.points, d.count);
    EXPECT_EQ(seSelectedTins.count, 2);

    currentModule = MODULE_3DMESH;
    XSection* mesh = xsectionAt(1, 50, 50);
    xsectionAt(0, 50, 50);
    d = polygon(kSquare);
    sePolySelectXSections(d.points, d.count);
    EXPECT_EQ(items(seSelectedXSections), (std::vector<void*>{mesh}));

    ScatterSet* set = scatterSetAt(&sc3DScatterSets, "s", 40, 40);
    scatterSetAt(&sc3DScatterSets, "far", 400, 40);
    d = polygon(kSquare);
    sePolySelectScatterSets(&sc3DScatterSets, d.points, d.count);
    EXPECT_TRUE(set->selected);
    EXPECT_EQ(sc3DScatterSets.first->selected, 0);
}

// Without an owner or objects nothing is selected and the polygon is still
// freed; an empty scatter list beeps.
TEST_F(RegionSelection, NothingToSelectStillFreesThePolygon) {
    Drawn d = polygon(kSquare);
    sePolySelectVertices(nullptr, d.points, d.count);
    d = polygon(kSquare);
    sePolySelectTriangles(d.points, d.count);
    d = polygon(kSquare);
    sePolySelectSolids(d.points, d.count);
    d = polygon(kSquare);
    sePolySelectScatterSets(&sc2DScatterSets, d.points, d.count);
    sePolySelectTins(nullptr, 0);
    EXPECT_EQ(seSelectedVertexList.count + seSelectedTriangleList.count + seSelectedSolids.count, 0);
}
