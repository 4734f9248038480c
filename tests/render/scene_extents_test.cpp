/*
 * Builds small scenes out of global lists, hooks and display options, then checks the box the
 * scene walk finds and the window that framing makes from it. Each test first puts a RenderView in
 * place and links its objects. It then runs vwFrameImage or one of the extents walks and reads the
 * results from globals such as vwView, worldExtents and gmTolerance. An empty flag of 1 means the
 * walk found nothing. Because lists and options outlive a test, what a test adds has to be
 * unlinked, freed or switched off before the next one runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "foundation/geom2d.h"
#include "foundation/gridbuilder.h"
#include "foundation/tinbuilder.h"
#include "data/geology/borehole_options.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_commands.h"
#include "data/geology/cross_section_options.h"
#include "data/geology/sections/xsection.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/grid_frame.h"
#include "data/map/coverage/coverage.h"
#include "data/map/drawing/drawing_objects.h"
#include "data/geology/solids/solid.h"
#include "render/scene/scene_extents.h"
#include "foundation/trilist.h"
#include "data/tin/tin_options.h"
#include "toolkit/controls/controls.h"
#include "view_fixture.h"

namespace {

// One TIN in the TIN list, built from the given vertices.
class SceneTin {
public:
    // Links itself at the head of the global list, so a second SceneTin alive at the same time has
    // the first as its next and a walk meets both.
    SceneTin() {
        tin_ = {};
        tin_.visible = 1;
        tin_.next = tnFirstTin;
        tnFirstTin = &tin_;
    }
    // Empties the whole TIN list instead of relinking the next TIN, so SceneTins that are alive
    // together should also end together. The list passed for freeing is null when arrows() was not
    // called.
    ~SceneTin() {
        tnFirstTin = nullptr;
        soFreeTriList(&tin_.displayList);
    }
    // The global list holds the address of tin_, so a copy would not be the TIN that the walk
    // sees.
    SceneTin(const SceneTin&) = delete;
    SceneTin& operator=(const SceneTin&) = delete;
    void vertex(double x, double y, double z) {
        builder_.vertex(x, y, z);
        // The TIN holds its own copy of the builder's vertex list, so the copy is taken again
        // after each added vertex.
        tin_.vertices = *builder_.vertices();
    }
    // A vector-arrow list whose box runs between the two corners.
    void arrows(Mpoint3 lo, Mpoint3 hi) {
        // Only the box is filled in and no triangle is added. Call this once per TIN: a second
        // call would replace the pointer without freeing the first list.
        tin_.displayList = soInitTriList();
        tin_.displayList->bmin[0] = lo.x;
        tin_.displayList->bmin[1] = lo.y;
        tin_.displayList->bmin[2] = lo.z;
        tin_.displayList->bmax[0] = hi.x;
        tin_.displayList->bmax[1] = hi.y;
        tin_.displayList->bmax[2] = hi.z;
    }
    Tin& tin() { return tin_; }

private:
    TinBuilder builder_;
    Tin tin_;
};

void expectWindow(double xMin, double xMax, double yMin, double yMax) {
    EXPECT_NEAR(vwView.viewWindow.xMin, xMin, 1e-9);
    EXPECT_NEAR(vwView.viewWindow.xMax, xMax, 1e-9);
    EXPECT_NEAR(vwView.viewWindow.yMin, yMin, 1e-9);
    EXPECT_NEAR(vwView.viewWindow.yMax, yMax, 1e-9);
}

}  // namespace

TEST(Framing, AnEmptySceneLeavesTheView) {
    RenderView view(0, 90, 1, {0, 400, 0, 300});
    // A result of 1 means there was nothing to frame, and the window must still be the one given
    // above.
    EXPECT_EQ(vwFrameImage(), 1);
    expectWindow(0, 400, 0, 300);
    // Starts at the opposite of the expected value, so the check passes only if the walk writes
    // the flag.
    BYTE empty = 0;
    vwComputeSceneExtents(&empty, 0);
    EXPECT_EQ(empty, 1);
}

TEST(Framing, MarginAndAspect) {
    struct Case {
        int w, h;
        ViewWindow expected;
    };
    // A scene 100 wide and 50 high: 110 by 55 with the margins, then
    // widened to the canvas.
    const Case cases[] = {
        {1100, 550, {-5, 105, -2.5, 52.5}},
        {800, 600, {-5, 105, 25 - 41.25, 25 + 41.25}},
        {1000, 250, {50 - 110, 50 + 110, -2.5, 52.5}},
    };
    // At 800 by 600, the 110 units of width take 0.1375 units a pixel, so the height becomes 82.5,
    // or 41.25 each side of y = 25. At 1000 by 250 the height governs: 55 / 250 = 0.22 units a
    // pixel gives a width of 220, or 110 each side of x = 50.
    for (const Case& c : cases) {
        RenderView view(0, 90, 1, {0, 1, 0, 1}, c.w, c.h);
        SceneTin tin;
        tin.vertex(0, 0, 3);
        tin.vertex(100, 50, -7);
        tin.vertex(40, 20, 0);
        EXPECT_EQ(vwFrameImage(), 0);
        expectWindow(c.expected.xMin, c.expected.xMax, c.expected.yMin, c.expected.yMax);
        // The z range is compared exactly because the margin applies to the window only.
        EXPECT_EQ(vwView.zMin, -7);  // the view-space z range of the scene
        EXPECT_EQ(vwView.zMax, 3);
        // The centre is the middle of the box, not the mean of the vertices: x is (0 + 100) / 2 =
        // 50, where the mean would be about 46.7, and z is (-7 + 3) / 2 = -2.
        EXPECT_DOUBLE_EQ(sceneCentre[0], 50);
        EXPECT_DOUBLE_EQ(sceneCentre[2], -2);
    }
}

// A single point has no size to derive a scale from, so the window stays 400 by 300 and only
// moves: 30 - 200 = -170 to 230, and 40 - 150 = -110 to 190.
TEST(Framing, ASinglePointKeepsTheViewSizeAndCentresOnIt) {
    RenderView view(0, 90, 1, {0, 400, 0, 300});
    SceneTin tin;
    tin.vertex(30, 40, 5);
    EXPECT_EQ(vwFrameImage(), 0);
    expectWindow(-170, 230, -110, 190);
}

TEST(Framing, NoMarginWhenTheSceneIsTheRegisteredImage) {
    RenderView view(0, 90, 1, {0, 1, 0, 1}, 1000, 500);
    // This step is the whole scene: two opposite corners of a 200 by 100 image. Both calls share
    // the walk's first-point flag, so the second corner widens the box that the first one began.
    vwExtentsSteps[VW_STEP_IMAGE] = [](VwExtentsWalk* walk) {
        BYTE* f = &walk->viewFirst;
        vwExtendExtents(0, 0, 0, &viewExtents.xmin, &viewExtents.xmax, &viewExtents.ymin, &viewExtents.ymax,
                        &viewExtents.zmin, &viewExtents.zmax, f);
        vwExtendExtents(200, 100, 0, &viewExtents.xmin, &viewExtents.xmax, &viewExtents.ymin, &viewExtents.ymax,
                        &viewExtents.zmin, &viewExtents.zmax, f);
        return true;
    };
    // With the match reported, the window is exactly the image's box. The 1000 by 500 canvas has
    // the same 2:1 shape, so no widening hides a margin.
    rdHooks.tmSceneExtentsMatchImage = [] { return true; };
    EXPECT_EQ(vwFrameImage(), 0);
    expectWindow(0, 200, 0, 100);
    // Not in plan view, the image takes no part.
    view.set(30, 40, 1);
    // The image was the only content, so leaving it out gives the same result as an empty scene.
    EXPECT_EQ(vwFrameImage(), 1);
    // The step table and the hooks are global; left set, they would put this image into the scenes
    // of later tests.
    vwExtentsSteps[VW_STEP_IMAGE] = nullptr;
    rdHooks.tmSceneExtentsMatchImage = nullptr;
}

TEST(Framing, TakesThePointsOfTheShownCoverages) {
    RenderView view(0, 90, 1, {0, 1, 0, 1}, 1100, 550);
    feFreeAllCoverages();  // an earlier test may have left the start-up coverage
    feInitCoverages();
    const auto place = [](Coverage* c, char kind, double x, double y) {
        FeaturePoint* p = nullptr;
        feNewFeaturePoint(c, &p, kind);
        p->x = x, p->y = y;
    };
    // Nodes, vertices and plain points all count.
    place(currentCoverage, 'n', 0, 0);
    place(currentCoverage, 'v', 60, 10);
    place(currentCoverage, 'p', 100, 50);
    Coverage* hidden = nullptr;
    feNewFeatureCoverage(&hidden);
    // Far outside the other points, so the first frame would change visibly if a hidden coverage
    // were counted.
    place(hidden, 'n', -1000, 1000);
    hidden->shown = 0;
    EXPECT_EQ(vwFrameImage(), 0);
    expectWindow(-5, 105, -2.5, 52.5);
    // Shown, the second coverage widens the frame.
    hidden->shown = 1;
    // The height governs here: 1000 becomes 1100 with margins, and the 2:1 canvas then needs a
    // width of 2200, more than the 1210 that the x range asks for.
    EXPECT_EQ(vwFrameImage(), 0);
    // -1000..100 by 0..1000 with the margins, widened to the canvas.
    expectWindow(-450 - 1100, -450 + 1100, -50, 1050);
    feFreeAllCoverages();
}

TEST(SceneWalk, AHiddenTinAddsOnlyItsArrows) {
    RenderView view(0, 90, 1, {0, 400, 0, 300});
    SceneTin hidden;
    // A marker value: if the hidden TIN's vertices entered, the maxima below would be 1000 instead
    // of the arrows' 20 and 30.
    hidden.vertex(1000, 1000, 1000);
    hidden.arrows({-10, -20, -30}, {10, 20, 30});
    hidden.tin().visible = 0;
    tinDisplay.displayVectors = 1;
    BYTE empty = 0;
    vwComputeSceneExtents(&empty, 0);
    EXPECT_EQ(empty, 1);  // a hidden TIN is not found, though its arrows entered
    double lo[3], hi[3];
    vwGetSceneExtents(lo, hi);
    EXPECT_EQ(lo[0], -10);
    EXPECT_EQ(hi[1], 20);
    EXPECT_EQ(hi[2], 30);

    tinDisplay.displayVectors = 0;
    // A walk that enters nothing leaves the old box in place, so it is cleared first; otherwise
    // the arrows' box from the walk above would still be read.
    worldExtents = {};
    vwComputeSceneExtents(&empty, 0);
    EXPECT_EQ(empty, 1);
    vwGetSceneExtents(lo, hi);
    EXPECT_EQ(hi[0], 0);  // nothing entered: the extents kept their values
}

TEST(SceneWalk, ToleranceFollowsTheSceneSize) {
    // The view is tilted so that the large x and y distances also reach the view's z range. In
    // plan view the heights span only 30, and 30 / 1e9 would fall under the z floor of 1e-6.
    RenderView view(30, 40, 2, {0, 400, 0, 300});
    SceneTin tin;
    const double pts[3][3] = {{0, 0, 0}, {3e6, 4e6, 10}, {-5, 7, -20}};
    for (const auto& p : pts) tin.vertex(p[0], p[1], p[2]);
    BYTE empty = 1;
    vwComputeSceneExtents(&empty, 0);
    ASSERT_EQ(empty, 0);
    double zLo = 1e300, zHi = -1e300, xLo = 1e300, xHi = -1e300, yLo = 1e300, yHi = -1e300;
    for (const auto& p : pts) {
        // The transform overwrites its argument, so each point is copied first.
        double v[3] = {p[0], p[1], p[2]};
        vwTransformPoint(v);
        xLo = std::fmin(xLo, v[0]);
        xHi = std::fmax(xHi, v[0]);
        yLo = std::fmin(yLo, v[1]);
        yHi = std::fmax(yHi, v[1]);
        zLo = std::fmin(zLo, v[2]);
        zHi = std::fmax(zHi, v[2]);
    }
    EXPECT_EQ(vwView.zMin, zLo);
    EXPECT_EQ(vwView.zMax, zHi);
    // The tolerance is the diagonal of the scene's box in view coordinates, divided by 1e9; the z
    // tolerance uses the depth range in the same way.
    EXPECT_DOUBLE_EQ(gmTolerance, std::hypot(xHi - xLo, yHi - yLo) / 1e9);
    EXPECT_DOUBLE_EQ(gmZTolerance, (zHi - zLo) / 1e9);

    // A small scene: the floors.
    SceneTin small;
    // Cuts the large TIN, still alive, out of the list; with it the scene would stay millions of
    // units wide and the floors would not be reached.
    small.tin().next = nullptr;
    small.vertex(0, 0, 0);
    small.vertex(0.1, 0.1, 0);
    vwComputeSceneExtents(&empty, 0);
    EXPECT_EQ(gmTolerance, 1e-9);
    EXPECT_EQ(gmZTolerance, 1e-6);
}

TEST(SceneWalk, CellCentredGridsEnterTheCornersOfShownCells) {
    RenderView view(0, 90, 1, {0, 400, 0, 300});
    GridBuilder grid(false, 1, 2, 0, {0, 10, 20, 30}, {0, 5, 10}, {});
    // Type 1 makes the grid cell-centred, so activity is read from the cells; type 0 below reads
    // it from the nodes.
    grid.header().type = 1;
    grid2DDisplay.cells.display = 1;
    // Switch off every cell touching x = 30; the rest ends at x = 20.
    for (int j = 1; j <= 2; ++j) grid.cell(gdGet2DGridCellId(3, j, 1, 2))->active = 0;
    BYTE empty = 1;
    vwComputeSceneExtents(&empty, 0);
    EXPECT_EQ(empty, 0);
    EXPECT_EQ(worldExtents.xmax, 20);
    EXPECT_EQ(worldExtents.ymax, 10);
    // Inactive cells count once they are shown, which brings back the column from x = 20 to 30.
    grid2DDisplay.inactiveCells.display = 1;
    vwComputeSceneExtents(&empty, 0);
    EXPECT_EQ(worldExtents.xmax, 30);

    // Mesh-centred: every shown node that is active.
    grid2DDisplay.inactiveCells.display = 0;
    grid.header().type = 0;
    // Four x lines give a fourth column of nodes at x = 30, and three y lines give three nodes in
    // it, one more than there are cells.
    for (int j = 1; j <= 3; ++j) grid.node(grid.nodeId(4, j))->active = 0;
    vwComputeSceneExtents(&empty, 0);
    // The box shrinks from 30 back to 20, so each walk starts a new box instead of growing the
    // last one.
    EXPECT_EQ(worldExtents.xmax, 20);
    grid2DDisplay.cells.display = 0;
}

TEST(SceneWalk, GridFrameWalkMapsPointsIntoTheRotatedFrame) {
    RenderView view(0, 90, 1, {0, 400, 0, 300});
    GridBuilder grid(false, 1, 2, 0, {0, 10}, {0, 10}, {}, 100, 100, 5, 90);
    grid2DDisplay.nodes.display = 0;
    SceneTin tin;
    // Less the origin (100, 100, 5) this is (0, 10, 0), and turning back by 90 degrees gives (10,
    // 0, 0). The next vertex becomes (-10, 0, 20) and then (0, 10, 20).
    tin.vertex(100, 110, 5);  // 10 along the rotated x axis
    tin.vertex(90, 100, 25);  // 10 along the rotated y axis, 20 up
    BYTE empty = 1;
    vwComputeGridFrameExtents(&empty, 0);
    EXPECT_EQ(empty, 0);
    double lo[3], hi[3];
    vwGetGridFrameExtents(lo, hi);
    EXPECT_NEAR(lo[0], 0, 1e-6);
    EXPECT_NEAR(hi[0], 10, 1e-6);
    EXPECT_NEAR(hi[1], 10, 1e-6);
    EXPECT_NEAR(lo[1], 0, 1e-6);
    EXPECT_EQ(hi[2], 20);
}

TEST(SceneWalk, TheGridFrameEntersItsCornersAndHandle) {
    RenderView view(0, 90, 1, {0, 400, 0, 300});
    GridFrame frame;
    frame.originX = 10;
    frame.originY = 20;
    frame.originZ = 1;
    frame.lengthX = 100;
    frame.lengthY = 50;
    frame.height = 4;
    frame.angle = 90;
    // The global points at a local variable, so it must be cleared before the test returns.
    gridFrame = &frame;
    BYTE empty = 1;
    vwComputeSceneExtents(&empty, 0);
    EXPECT_EQ(empty, 0);
    // Turned by 90 degrees, the frame's x length of 100 runs along world y, from 20 to 120, and
    // its y length of 50 runs along negative x, from 10 to -40.
    EXPECT_NEAR(worldExtents.xmin, 10 - 50, 1e-6);
    EXPECT_NEAR(worldExtents.ymax, 20 + 100, 1e-6);
    EXPECT_EQ(worldExtents.zmax, 5);
    frame.handles = 1;  // the handle lies 1.2 lengths out along the frame's x
    vwComputeSceneExtents(&empty, 0);
    EXPECT_NEAR(worldExtents.ymax, 20 + 120, 1e-6);

    // In the grid-frame walk the frame counts as nothing found.
    vwComputeGridFrameExtents(&empty, 0);
    EXPECT_EQ(empty, 1);
    double lo[3], hi[3];
    vwGetGridFrameExtents(lo, hi);
    // The box is in the frame's own axes, without origin or angle. It ends at 100, not 120,
    // although the handle is still on.
    EXPECT_EQ(hi[0], 100);
    EXPECT_EQ(hi[2], 4);
    gridFrame = nullptr;
}

TEST(SceneWalk, DrawingObjectsCountWhenSkippedAndTextsLieInThePlaneOfTheView) {
    RenderView view(0, 90, 1, {0, 400, 0, 300});
    MapText* text = new MapText;
    text->x = 50;
    text->y = 60;
    text->z = 7;
    mwInsertMapText(text);
    int w = 0, a = 0, d = 0;
    // Measured in the text's own font, so the expected corners follow whatever font the machine
    // supplies.
    tkMeasureTextInFont(text->string, text->font.value, &w, &a, &d);
    mwShowTexts = 1;
    BYTE empty = 1;
    // Cleared so that a maximum of 0 shows the skipped text entered no point, although the flag
    // reports it as found.
    worldExtents = {};
    vwComputeSceneExtents(&empty, 1);  // skipped: found, nothing entered
    EXPECT_EQ(empty, 0);
    EXPECT_EQ(worldExtents.xmax, 0);
    vwComputeSceneExtents(&empty, 0);
    // 2 pixels a unit; the corners are those the text corner walk gives.
    EXPECT_EQ(worldExtents.xmin, 50);
    EXPECT_EQ(worldExtents.xmax, 50 + w / 2.0);
    EXPECT_EQ(worldExtents.ymin, 60 - a / 2.0);
    EXPECT_EQ(worldExtents.ymax, 60 + d / 2.0);
    EXPECT_EQ(worldExtents.zmax, 7);

    view.set(0, 0, 1);  // front view: the text stands in the x-z plane
    vwComputeSceneExtents(&empty, 0);
    // Seen from the front the text has no depth in y, and the offsets that were added to y in plan
    // view are now added to z.
    EXPECT_EQ(worldExtents.ymin, 60);
    EXPECT_EQ(worldExtents.ymax, 60);
    EXPECT_EQ(worldExtents.zmin, 7 - a / 2.0);
    EXPECT_EQ(worldExtents.zmax, 7 + d / 2.0);
    mwFreeMapTexts();
}

TEST(SceneWalk, BoreholesDecideWhatIsFound) {
    RenderView view(0, 90, 1, {0, 400, 0, 300});
    // A hole of one contact at (0, 0, 10) with "Max Width" 2: d = 5 each way.
    const BoreholeDisplayOptions saved = boreholeDisplay;
    boreholeDisplay.displayStratigraphy = 1;
    boreholeDisplay.maxWidth = 2.0;
    Borehole* hole = nullptr;
    ASSERT_TRUE(bhNewBorehole(&boreholeList, &hole));
    ASSERT_TRUE(bhNewInterface(&hole->contacts, hole));
    hole->contacts->z = 10;
    BYTE empty = 1;
    vwComputeSceneExtents(&empty, 0);
    EXPECT_EQ(empty, 0);
    EXPECT_EQ(worldExtents.xmin, -5);
    EXPECT_EQ(worldExtents.ymax, 5);
    // The width spreads the hole in x and y only; z stays at the contact's own 10.
    EXPECT_EQ(worldExtents.zmax, 10);
    // Deleting the holes also sets up the second check: with no hole left, the walk must report an
    // empty scene.
    bhDeleteAllBoreholes();
    vwComputeSceneExtents(&empty, 0);
    EXPECT_EQ(empty, 1);
    boreholeDisplay = saved;
}

TEST(SceneWalk, VisibleSolidsEnterByTheirListsBox) {
    RenderView view(0, 90, 1, {0, 400, 0, 300});
    Solid* solid = soNewSolid();
    // The list has no triangles, only a box, so the expected values can come only from bmin and
    // bmax as stored.
    solid->trilist = soInitTriList();
    const double lo[3] = {-3, 2, 1}, hi[3] = {4, 6, 9};
    for (int k = 0; k < 3; ++k) {
        solid->trilist->bmin[k] = lo[k];
        solid->trilist->bmax[k] = hi[k];
    }
    BYTE empty = 1;
    vwComputeSceneExtents(&empty, 0);
    EXPECT_EQ(empty, 0);
    EXPECT_EQ(worldExtents.xmin, -3);
    EXPECT_EQ(worldExtents.ymax, 6);
    // Hiding the solid must turn the flag back to 1, since the scene holds nothing else.
    solid->visible = 0;
    vwComputeSceneExtents(&empty, 0);
    EXPECT_EQ(empty, 1);
    soDeleteAllSolids();
}

namespace {

// Makes a list without triangles that carries only a box, which is what the walk reads. The caller
// takes over the list.
TriList* boxList(const double* lo, const double* hi) {
    TriList* list = soInitTriList();
    for (int k = 0; k < 3; ++k) {
        list->bmin[k] = lo[k];
        list->bmax[k] = hi[k];
    }
    return list;
}

}  // namespace

// Each piece of a visible section enters by its list's box; its arrows only
// while the sections show vectors.
TEST(SceneWalk, VisibleCrossSectionsEnterByTheirPiecesAndArrows) {
    RenderView view(0, 90, 1, {0, 400, 0, 300});
    const CrossSectionOptions saved = crossSectionOptions;
    crossSectionOptions.displayVectors = 0;
    XSection* section = xsNewXSection();
    ASSERT_NE(section, nullptr);
    const double a[3] = {0, 0, 0}, b[3] = {2, 3, 4}, c[3] = {-5, 1, 1}, d[3] = {1, 2, 8};
    const double e[3] = {20, 0, 0}, f[3] = {30, 1, 1};
    for (int piece = 0; piece < 2; ++piece) {
        XSectionLayer* layer = xsNewXLayer(section->layers);
        ASSERT_NE(layer, nullptr);
        // The new layer becomes the head of the section's list, with the first piece still reached
        // behind it. Both are needed below: xmin -5 comes from the second piece and xmax 2 from
        // the first.
        section->layers = layer;
        layer->trilist = piece ? boxList(c, d) : boxList(a, b);
    }
    section->layers->arrowList = boxList(e, f);

    BYTE empty = 1;
    vwComputeSceneExtents(&empty, 0);
    EXPECT_EQ(empty, 0);
    EXPECT_EQ(worldExtents.xmin, -5);
    EXPECT_EQ(worldExtents.xmax, 2);
    EXPECT_EQ(worldExtents.zmax, 8);

    crossSectionOptions.displayVectors = 1;
    vwComputeSceneExtents(&empty, 0);
    // Only the arrow list reaches x = 30, so this value shows that the option let it in.
    EXPECT_EQ(worldExtents.xmax, 30);

    // Vectors are still on here, so a hidden section is not found even when its arrows could be
    // shown.
    section->visible = 0;
    vwComputeSceneExtents(&empty, 0);
    EXPECT_EQ(empty, 1);

    xsDeleteAllXSections();
    crossSectionOptions = saved;
}

TEST(SceneWalk, BoxesEnterAsEightCornersInTheView) {
    // At 45 degrees the two stored corners, (0, 0) and (10, 10), lie along one view axis and would
    // give no extent on the other; (10, 0) and (0, 10) supply it.
    RenderView view(45, 90, 1, {0, 400, 0, 300});
    TriList* list = soInitTriList();
    const double lo[3] = {0, 0, 0}, hi[3] = {10, 10, 2};
    for (int i = 0; i < 3; ++i) {
        list->bmin[i] = lo[i];
        list->bmax[i] = hi[i];
    }
    // No walk runs here to start the boxes, so both first-point flags are set by hand; otherwise
    // the values of an earlier scene would be widened.
    worldExtentsFirst = 1;
    BYTE viewFirst = 1;
    vwExtendExtentsByBox(list, &viewFirst);
    EXPECT_EQ(viewFirst, 0);
    // Turned by 45 degrees the square's view x runs over its diagonal.
    EXPECT_NEAR(viewExtents.xmax - viewExtents.xmin, 10 * std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(viewExtents.ymax - viewExtents.ymin, 10 * std::sqrt(2.0), 1e-6);
    EXPECT_EQ(worldExtents.zmax, 2);
    soFreeTriList(&list);
}

// The world box alone: the same box as the full walk, and nothing of the
// view's extents, z range, tolerances or centre changed.
TEST(SceneWalk, TheWorldBoxAloneMatchesTheFullWalkAndChangesNothing) {
    // A tilted view makes the view box differ from the world box, so mixing up the two would show.
    RenderView view(30, 40, 2, {0, 400, 0, 300});
    const TinDisplayOptions saved = tinDisplay;
    tinDisplay.displayVertices = 1;
    SceneTin tin;
    tin.vertex(0, 0, 3);
    tin.vertex(100, 50, -7);
    tin.vertex(40, 80, 0);
    tin.vertex(-20, 10, 9);
    BYTE empty = 1;
    vwComputeSceneExtents(&empty, 0);
    // Copies, not references: the comparisons after the second walk need the values as the full
    // walk left them.
    const BoundingBox world = worldExtents, viewBox = viewExtents;
    const double zMin = vwView.zMin, tolerance = gmTolerance, centre = sceneCentre[0];
    worldExtents.xmax = 1234;  // a stale value the world walk must leave
    double lo[3], hi[3];
    ASSERT_TRUE(vwComputeWorldSceneExtents(lo, hi, 0));
    // Compared exactly, since both walks take these bounds from the same vertices.
    EXPECT_EQ(lo[0], world.xmin);
    EXPECT_EQ(hi[0], world.xmax);
    EXPECT_EQ(lo[1], world.ymin);
    EXPECT_EQ(hi[1], world.ymax);
    EXPECT_EQ(lo[2], world.zmin);
    EXPECT_EQ(hi[2], world.zmax);
    EXPECT_EQ(worldExtents.xmax, 1234);
    EXPECT_EQ(viewExtents.zmin, viewBox.zmin);
    EXPECT_EQ(vwView.zMin, zMin);
    EXPECT_EQ(gmTolerance, tolerance);
    EXPECT_EQ(sceneCentre[0], centre);
    tinDisplay = saved;
}
