// Grids from the map driven headless: the choice of refine points, the map
// form of the creation dialog (its start values, its fields, the refine
// points it refuses) and the refined grids it builds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "data/common/pool.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "ui/grid/grid_menus.h"
#include "data/grid/grid_frame.h"
#include "ui/grid/map/grid_from_map.h"
#include "ui/grid/map/grid_map_source.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"
#include "../grid_fixture.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

using zuvtest::clickItem;
using zuvtest::dialogItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

// The creation dialog, in its ordinary and its map form. Its fields are numbered by axis, 100 for
// x, 200 for y and 300 for z, plus 2 for the origin, 4 for the length and 10 for the number of
// cells; 41 is the angle. Item 1 accepts and item 2 cancels.
constexpr int kDialog = 55;
// The question about refine point usage. Items 4 and 5 are its two options, and accepting without
// a choice takes item 4.
constexpr int kOptions = 92;
// Comes up after the ordinary form has been accepted for a 2D grid, so scripts for that path need
// a step for it.
constexpr int kThirdCoordinate = 23;

// The map the tests build grids from: the active coverage's extents and
// the coverages of the refine attribute types.
struct TestMap {
    double lo[3] = {0, 0, 0};
    double hi[3] = {100, 50, 10};
    // When false, the extents hook returns false and leaves lo and hi untouched.
    bool hasExtents = true;
    std::vector<GridMapCoverage> coverages;  // of the grid's type
};

// Points at a local of the running test and owns nothing. The hooks reach the map through it, as
// their lambdas capture nothing, so the map has to live until finish() clears it.
TestMap* theMap = nullptr;

// Has to follow start(), which empties fdGridMapSource and would drop the hooks again. The map is
// kept by address, not copied, so later changes to it are seen by the hooks.
void useMap(TestMap& map) {
    theMap = &map;
    fdGridMapSource.activeCoverageExtents = [](double lo[3], double hi[3]) {
        if (!theMap->hasExtents) return false;
        for (int a = 0; a < 3; ++a) lo[a] = theMap->lo[a], hi[a] = theMap->hi[a];
        return true;
    };
    // The type asked for is ignored: the same list answers for 2D and 3D grids, so a test fills it
    // with coverages that suit the grid it creates.
    fdGridMapSource.coveragesOfType = [](int) { return theMap->coverages; };
}

// The base size is the width of the cell next to the point and the bias is the factor by which
// cells grow away from it: 5 and 2 give widths of 5, 10, 20.
GridMapRefineAxis refine(double base, double bias, int placement = kPlaceCellBoundary) {
    GridMapRefineAxis a;
    a.refine = true;
    a.baseSize = base;
    a.bias = bias;
    a.placement = placement;
    return a;
}

// An axis left at {} does not refine, so a call with one axis gives a point that shapes x alone,
// and a point with {} for both counts as no refine point.
GridMapRefinePoint pointAt(double x, double y, GridMapRefineAxis alongX, GridMapRefineAxis alongY = {}) {
    GridMapRefinePoint p;
    p.x = x, p.y = y;
    p.alongX = alongX, p.alongY = alongY;
    return p;
}

GridMapCoverage coverage(bool active, std::vector<GridMapRefinePoint> points) {
    GridMapCoverage c;
    c.active = active;
    c.points = std::move(points);
    return c;
}

// Puts the globals that the dialogs read and write into a known state. It runs first in the
// toolkit callback, before useMap() and before a grid frame is made, and is paired with finish()
// at the end.
void start() {
    // The program's wiring connects the map; each test brings its own.
    fdGridMapSource = GridMapSource{};
    ASSERT_TRUE(vwAllocViewMatrices());
    gdConnectGrids();
    // The path is meant not to exist, so the creation defaults do not depend on a settings file of
    // the machine running the tests.
    fdReadCreateGridDefaults("/nonexistent-zuv-folder/zuv.ini");
    // Fresh headers have no cells and zero counts, lengths and angle. The tests of cancelled
    // dialogs rely on this when they expect null cells or a zero length afterwards.
    gd2DGrid = GridHeader{};
    gd2DGrid.type = 1;
    gd2DGrid.codeI = 1, gd2DGrid.codeJ = 2;
    gd3DGrid = GridHeader{};
    gd3DGrid.type = 0;
    gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3;
    currentModule = MODULE_MAP;
}

// Frees both grids whether or not the test built them, and the frame a test stored in gridFrame,
// so tests that allocate one do not delete it themselves. The hooks and theMap are cleared because
// the TestMap goes out of scope right after.
void finish() {
    gdiReleaseGridStorage(false);
    gdiReleaseGridStorage(true);
    gdDeleteGridFrame();
    fdGridMapSource = GridMapSource{};
    theMap = nullptr;
    gmFreeAllPools();
    vwFreeViewMatrices();
}

// One step for whichever of two dialogs comes first.
std::function<bool()> whenEitherShown(int n1, std::function<void()> a1, int n2, std::function<void()> a2) {
    // The actions are captured by value because the step is run later, when the parameters of this
    // function are gone. Returning false means that neither window is up yet; true means that the
    // step is done. If both were shown, n1 would win.
    return [=] {
        if (tkIsWindowShown(n1)) {
            a1();
            return true;
        }
        if (tkIsWindowShown(n2)) {
            a2();
            return true;
        }
        return false;
    };
}

// Reads what the user would see, so a value is checked after formatting. std::stod throws when the
// text does not start with a number, for example in an empty field.
double field(int id) { return std::stod(zuvtest::text(dialogItem(kDialog, id))); }

// An axis with n cells has n + 1 grid lines. A missing array gives an empty vector, so a
// comparison fails on its size instead of reading through null.
std::vector<double> coordinates(const double* c, int cells) {
    return c ? std::vector<double>(c, c + cells + 1) : std::vector<double>{};
}

void expectNear(const std::vector<double>& got, const std::vector<double>& want, double tolerance = 1e-9) {
    // The sizes must agree before the loop indexes got by want's length; ASSERT leaves the
    // function here, while the checks below report each differing line with its index.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], tolerance) << i;
}

}  // namespace

TEST(GridFromMap, WithoutAMapNothingIsBuilt) {
    zuvtest::runInToolkit([] {
        start();
        MessageLog log;
        // start() left the hooks unset and no useMap() follows, which is how a program without a
        // map looks to this call.
        EXPECT_FALSE(fdGridFromMap(true));
        EXPECT_TRUE(log.contains(mkWarning, "There is no map to create the grid from."));
        EXPECT_EQ(gd2DGrid.cells, nullptr);
        finish();
    });
}

TEST(GridFromMap, WithoutRefinePointsTheOrdinaryDialogStartsFromTheCoverage) {
    zuvtest::runInToolkit([] {
        start();
        TestMap map;
        map.lo[0] = 10, map.lo[1] = 20, map.hi[0] = 110, map.hi[1] = 70;
        // Points without refine attributes do not count.
        map.coverages = {coverage(true, {pointAt(10, 20, {}), pointAt(110, 70, {})})};
        useMap(map);
        bool asked = false;
        double values[4] = {};
        // The script is set up before the call because fdGridFromMap() returns only once its
        // dialogs are closed; the steps run in order while it waits. The step for kOptions is
        // there so that an unexpected question is cancelled and recorded in asked.
        zuvtest::IdleScript script({
            whenEitherShown(
                kOptions,
                [&] {
                    asked = true;
                    clickItem(kOptions, 2);
                },
                kDialog,
                [&] {
                    values[0] = field(102), values[1] = field(104);
                    values[2] = field(202), values[3] = field(204);
                    clickItem(kDialog, 1);
                }),
            whenShown(kThirdCoordinate,
                      [] {
                          typeInto(kThirdCoordinate, 3, "3");
                          clickItem(kThirdCoordinate, 1);
                      }),
        });
        ASSERT_TRUE(fdGridFromMap(true));
        EXPECT_FALSE(asked);
        // The lengths come from the extents: 110 - 10 = 100 along x and 70 - 20 = 50 along y.
        EXPECT_EQ(values[0], 10);
        EXPECT_EQ(values[1], 100);
        EXPECT_EQ(values[2], 20);
        EXPECT_EQ(values[3], 50);
        EXPECT_EQ(gd2DGrid.originX, 10);
        EXPECT_EQ(gd2DGrid.lengthY, 50);
        // The coverage gives only position and size; the number of cells still comes from the
        // creation defaults.
        EXPECT_EQ(gd2DGrid.countX, fdCreateGridDefaults.numCellsX);
        finish();
    });
}

// Which refine points the user is asked about, by where they are; Cancel
// of the question or of the map dialog builds nothing.
TEST(GridFromMap, TheRefinePointUsageQuestionFollowsTheCoverages) {
    struct Case {
        // Whether the active coverage, and the inactive one, holds a point that refines.
        bool activeHas, otherHas;
        const char* option1;  // null: not asked
        const char* help1;
    };
    const Case cases[] = {
        {true, false, nullptr, nullptr},
        {true, true, "Use refine points in active coverage only",
         "Only refine points from the active coverage will be used in creating the grid"},
        {false, true, "Use no refine points", "No refine points will be used in creating the grid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option1 ? c.option1 : "not asked");
        zuvtest::runInToolkit([&] {
            start();
            TestMap map;
            // Both coverages get the same point, so only the coverage it belongs to can change the
            // outcome.
            const GridMapRefinePoint p = pointAt(50, 25, refine(5, 2));
            map.coverages = {coverage(true, c.activeHas ? std::vector{p} : std::vector<GridMapRefinePoint>{}),
                             coverage(false, c.otherHas ? std::vector{p} : std::vector<GridMapRefinePoint>{})};
            useMap(map);
            std::string title, option1, option2, help1, help2;
            bool mapDialog = false;
            // Either window is cancelled as soon as it appears. The texts have to be copied inside
            // the step, since the controls belong to a window that closes with the click.
            zuvtest::IdleScript script({whenEitherShown(
                kOptions,
                [&] {
                    title = zuvtest::text(tkGetWindowHandle(kOptions));
                    option1 = zuvtest::text(dialogItem(kOptions, 4));
                    option2 = zuvtest::text(dialogItem(kOptions, 5));
                    help1 = tkFindWindowControl(kOptions, 4, 0)->helpText;
                    help2 = tkFindWindowControl(kOptions, 5, 0)->helpText;
                    clickItem(kOptions, 2);
                },
                kDialog,
                [&] {
                    mapDialog = true;
                    clickItem(kDialog, 2);
                })});
            // A copy to compare with after the cancel: the dialog may not leave codes or origins
            // behind in the header.
            const GridHeader before = gd2DGrid;
            EXPECT_FALSE(fdGridFromMap(true));
            if (c.option1) {
                EXPECT_EQ(title, "Refine Point Usage");
                EXPECT_EQ(option1, c.option1);
                EXPECT_EQ(help1, c.help1);
                EXPECT_EQ(option2, "Use all refine points");
                EXPECT_EQ(help2, "Refine points from all applicable coverages will be used in creating the grid");
                EXPECT_FALSE(mapDialog);
            } else {
                // An empty title shows that the step for the question never ran.
                EXPECT_TRUE(title.empty());
                EXPECT_TRUE(mapDialog);
            }
            EXPECT_EQ(gd2DGrid.cells, nullptr);
            EXPECT_EQ(gd2DGrid.codeI, before.codeI);
            EXPECT_EQ(gd2DGrid.originX, before.originX);
            finish();
        });
    }
}

TEST(GridFromMap, UsingNoRefinePointsBuildsAnOrdinaryGrid) {
    zuvtest::runInToolkit([] {
        start();
        TestMap map;
        map.coverages = {coverage(true, {}), coverage(false, {pointAt(50, 25, refine(1, 1.2), refine(1, 1.2))})};
        useMap(map);
        bool ordinaryForm = false;
        // The first step accepts the question as it stands. With refine points in the inactive
        // coverage only, its first option is to use none, so the ordinary form follows, and after
        // it the third coordinate window.
        zuvtest::IdleScript script({
            whenShown(kOptions, [] { clickItem(kOptions, 1); }),
            whenShown(kDialog,
                      [&] {
                          // The ordinary form: the bias is there to be set.
                          ordinaryForm = zuvtest::enabled(dialogItem(kDialog, 106));
                          typeInto(kDialog, 110, "4");
                          typeInto(kDialog, 210, "5");
                          clickItem(kDialog, 1);
                      }),
            whenShown(kThirdCoordinate, [] { clickItem(kThirdCoordinate, 1); }),
        });
        ASSERT_TRUE(fdGridFromMap(true));
        EXPECT_TRUE(ordinaryForm);
        // Four cells over 100 and five over 50 give even steps of 25 and 10. Had the point at (50,
        // 25) been used, its base size of 1 would show as narrow cells around it.
        expectNear(coordinates(gd2DGrid.coordX, gd2DGrid.countX), {0, 25, 50, 75, 100});
        expectNear(coordinates(gd2DGrid.coordY, gd2DGrid.countY), {0, 10, 20, 30, 40, 50});
        finish();
    });
}

// Over a map drawn at one elevation, both forms of the dialog open again
// with the Z origin and length typed for the 3D grid they made last, not
// the defaults; with no grid there the defaults stand.
TEST(GridFromMap, AFlatMapsDialogKeepsTheZTypedForTheGridItMade) {
    for (const bool refined : {false, true}) {
        SCOPED_TRACE(refined ? "map form" : "ordinary form");
        zuvtest::runInToolkit([&] {
            start();
            TestMap map;
            // With lo[2] also 0 the map has no height, so the extents offer no length for Z.
            map.hi[2] = 0.0;
            map.coverages = {coverage(true, refined ? std::vector<GridMapRefinePoint>{pointAt(50, 25, refine(1, 1.2))}
                                                    : std::vector<GridMapRefinePoint>{})};
            useMap(map);
            double first[2] = {}, again[2] = {};
            // One script serves both calls: accepting closes the first dialog, and the second step
            // waits for the one opened by the next call. That one is cancelled, because only its
            // start values matter.
            zuvtest::IdleScript script({
                whenShown(kDialog,
                          [&] {
                              first[0] = field(302), first[1] = field(304);
                              typeInto(kDialog, 302, "50");
                              typeInto(kDialog, 304, "50");
                              clickItem(kDialog, 1);
                          }),
                whenShown(kDialog,
                          [&] {
                              again[0] = field(302), again[1] = field(304);
                              clickItem(kDialog, 2);
                          }),
            });
            ASSERT_TRUE(fdGridFromMap(false));
            EXPECT_DOUBLE_EQ(gd3DGrid.originZ, 50.0);
            EXPECT_DOUBLE_EQ(gd3DGrid.lengthZ, 50.0);
            EXPECT_FALSE(fdGridFromMap(false));
            // The first dialog takes its Z origin from the map's elevation, 0, and its Z length
            // from the creation defaults.
            EXPECT_EQ(first[0], 0.0);
            EXPECT_EQ(first[1], fdCreateGridDefaults.lengthZ);
            EXPECT_EQ(again[0], 50.0);
            EXPECT_EQ(again[1], 50.0);
            finish();
        });
    }
}

// The map form starts from the grid frame while it is shown, else from the
// coverage's extents with no rotation.
TEST(GridFromMap, TheMapDialogStartsFromTheShownFrame) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        zuvtest::runInToolkit([&] {
            start();
            TestMap map;
            map.lo[0] = -5, map.lo[1] = 7, map.hi[0] = 45, map.hi[1] = 27;
            map.coverages = {coverage(true, {pointAt(10, 10, refine(1, 1.5))})};
            useMap(map);
            gridFrame = new GridFrame;
            // The frame exists in both rounds and only this flag differs, so the test shows that a
            // hidden frame is ignored and not merely a missing one.
            gridFrame->shown = shown ? 1 : 0;
            gridFrame->originX = 3, gridFrame->originY = 4, gridFrame->originZ = 1;
            gridFrame->lengthX = 60, gridFrame->lengthY = 30, gridFrame->height = 8;
            gridFrame->angle = 15;
            double values[5] = {};
            zuvtest::IdleScript script({whenShown(kDialog, [&] {
                values[0] = field(102), values[1] = field(104);
                values[2] = field(202), values[3] = field(204);
                values[4] = field(41);
                clickItem(kDialog, 2);
            })});
            EXPECT_FALSE(fdGridFromMap(true));
            // Each pair holds the frame's value and the one from the extents, where the lengths
            // are 45 - (-5) = 50 and 27 - 7 = 20.
            const double want[5] = {shown ? 3.0 : -5.0, shown ? 60.0 : 50.0, shown ? 4.0 : 7.0, shown ? 30.0 : 20.0,
                                    shown ? 15.0 : 0.0};
            for (int i = 0; i < 5; ++i) EXPECT_EQ(values[i], want[i]) << i;
            finish();
        });
    }
}

TEST(GridFromMap, ARefinePointOutsideTheRotatedFrameKeepsTheDialogOpen) {
    zuvtest::runInToolkit([] {
        start();
        TestMap map;
        // Inside the frame unrotated, outside once it is turned by 90
        // degrees; the second point lies inside the turned frame.
        map.coverages = {coverage(true, {pointAt(50, 10, refine(2, 1.5), refine(2, 1.5)),
                                         pointAt(-10, 20, refine(2, 1.5), refine(2, 1.5))})};
        useMap(map);
        // Turned by 90 degrees about (0, 0), the frame covers world x from -50 to 0 and y from 0
        // to 100. The point (50, 10) becomes (10, -50) in the grid's axes, below the allowed 0 to
        // 50 along y; (-10, 20) becomes (20, 10) and fits.
        gridFrame = new GridFrame;
        gridFrame->lengthX = 100, gridFrame->lengthY = 50, gridFrame->height = 10;
        gridFrame->angle = 90;
        MessageLog log;
        bool stillOpen = false;
        // Both steps name the same window. The first accepts it, which is refused, so the second
        // finds it still open and cancels; without that cancel fdGridFromMap() would not return.
        zuvtest::IdleScript script({
            whenShown(kDialog, [] { clickItem(kDialog, 1); }),
            whenShown(kDialog,
                      [&] {
                          stillOpen = true;
                          clickItem(kDialog, 2);
                      }),
        });
        EXPECT_FALSE(fdGridFromMap(true));
        EXPECT_TRUE(stillOpen);
        // One message for two points: the point that fits is not reported.
        ASSERT_EQ(MessageLog::entries().size(), 1u);
        EXPECT_EQ(MessageLog::entries()[0].second,
                  "The refine point at (50, 10) is outside the grid boundaries. Adjust grid or map boundaries or move "
                  "point.");
        // Cancel leaves the header as it was.
        EXPECT_EQ(gd2DGrid.angle, 0);
        EXPECT_EQ(gd2DGrid.lengthX, 0);
        EXPECT_EQ(gd2DGrid.cells, nullptr);
        finish();
    });
}

// The number of cells of an axis is given only while no refine point
// refines along it; bias and sizes are never given in the map form.
TEST(GridFromMap, NumberOfCellsFieldsFollowTheRefinedAxes) {
    struct Case {
        bool is2D, alongX, alongY;
        bool x, y, z;  // number of cells field enabled
    };
    // Z is off in the 2D rows and on in the 3D row, where a refine point along x leaves both y and
    // z to their number of cells.
    const Case cases[] = {
        {true, true, false, false, true, false},
        {true, false, true, true, false, false},
        {true, true, true, false, false, false},
        {false, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.is2D << c.alongX << c.alongY);
        zuvtest::runInToolkit([&] {
            start();
            TestMap map;
            map.coverages = {coverage(true, {pointAt(50, 25, c.alongX ? refine(5, 2) : GridMapRefineAxis{},
                                                     c.alongY ? refine(5, 2) : GridMapRefineAxis{})})};
            useMap(map);
            // sizes starts as true so that the check for false also fails if the dialog never came
            // up and the step did not run.
            bool on[3] = {}, sizes = true, zOrigin = false;
            zuvtest::IdleScript script({whenShown(kDialog, [&] {
                // The number of cells fields are 110, 210 and 310.
                for (int a = 0; a < 3; ++a) on[a] = zuvtest::enabled(dialogItem(kDialog, 100 * (a + 1) + 10));
                sizes = zuvtest::enabled(dialogItem(kDialog, 106)) || zuvtest::enabled(dialogItem(kDialog, 109)) ||
                        zuvtest::enabled(dialogItem(kDialog, 211)) || zuvtest::enabled(dialogItem(kDialog, 213));
                zOrigin = zuvtest::enabled(dialogItem(kDialog, 302));
                clickItem(kDialog, 2);
            })});
            EXPECT_FALSE(fdGridFromMap(c.is2D));
            EXPECT_EQ(on[0], c.x);
            EXPECT_EQ(on[1], c.y);
            EXPECT_EQ(on[2], c.z);
            EXPECT_EQ(zOrigin, !c.is2D);
            EXPECT_FALSE(sizes);
            finish();
        });
    }
}

// A boundary refine point 40 along x from the coverage's corner: cells
// shrink toward it and grow away from it; the x-only point leaves y to its
// number of cells.
TEST(GridFromMap, ARefinedGridHasFineCellsAroundThePoint) {
    zuvtest::runInToolkit([] {
        start();
        TestMap map;
        map.lo[0] = 1000, map.lo[1] = 2000, map.hi[0] = 1100, map.hi[1] = 2050;
        map.coverages = {coverage(true, {pointAt(1040, 2025, refine(5, 2))})};
        useMap(map);
        std::int32_t defaultCellsY = fdCreateGridDefaults.numCellsY;
        // No step for kOptions is needed, as only the active coverage has refine points, and none
        // for the third coordinate, which the map form does not ask for here.
        zuvtest::IdleScript script({whenShown(kDialog, [] {
            typeInto(kDialog, 210, "5");
            clickItem(kDialog, 1);
        })});
        ASSERT_TRUE(fdGridFromMap(true));
        EXPECT_EQ(gd2DGrid.originX, 1000);
        EXPECT_EQ(gd2DGrid.originY, 2000);
        // The point is at 1040 - 1000 = 40. To its right the widths are 5, 10 and 20, and the
        // next, 40, is cut to the 25 that remain up to 100. To its left they are 5 and 10, and the
        // remaining 25 is shared by two cells of 12.5 instead of one of 20 and a sliver of 5.
        expectNear(coordinates(gd2DGrid.coordX, gd2DGrid.countX), {0, 12.5, 25, 35, 40, 45, 55, 75, 100});
        expectNear(coordinates(gd2DGrid.coordY, gd2DGrid.countY), {0, 10, 20, 30, 40, 50});
        // The field was a copy.
        EXPECT_EQ(fdCreateGridDefaults.numCellsY, defaultCellsY);
        finish();
    });
}

// The 3D grid takes the rotated frame: the refine point is placed along
// the grid's own x axis, which runs along world y.
TEST(GridFromMap, ARefined3DGridUsesTheRotatedFrame) {
    zuvtest::runInToolkit([] {
        start();
        TestMap map;
        map.coverages = {coverage(true, {pointAt(75, 240, refine(5, 2))})};
        useMap(map);
        // shown keeps its default, which has to be on: with a hidden frame the dialog would start
        // from the coverage's extents and angle 0. The point (75, 240) is (-25, 40) from the
        // origin, and turning it back by 90 degrees gives (40, 25) in the grid's axes.
        gridFrame = new GridFrame;
        gridFrame->originX = 100, gridFrame->originY = 200, gridFrame->originZ = -10;
        gridFrame->lengthX = 100, gridFrame->lengthY = 50, gridFrame->height = 10;
        gridFrame->angle = 90;
        zuvtest::IdleScript script({whenShown(kDialog, [] {
            typeInto(kDialog, 210, "2");
            typeInto(kDialog, 310, "4");
            clickItem(kDialog, 1);
        })});
        ASSERT_TRUE(fdGridFromMap(false));
        EXPECT_EQ(gd3DGrid.angle, 90);
        EXPECT_EQ(gd3DGrid.originZ, -10);
        // The turn takes pi to ten digits, which shows in the ninth.
        expectNear(coordinates(gd3DGrid.coordX, gd3DGrid.countX), {0, 12.5, 25, 35, 40, 45, 55, 75, 100}, 1e-6);
        expectNear(coordinates(gd3DGrid.coordY, gd3DGrid.countY), {0, 25, 50});
        // Coordinates are measured from the grid's origin, so Z starts at 0 although originZ is
        // -10; four cells over the height of 10 are 2.5 each.
        expectNear(coordinates(gd3DGrid.coordZ, gd3DGrid.countZ), {0, 2.5, 5, 7.5, 10});
        finish();
    });
}

// The user's answer decides whether another coverage's refine point shapes
// the grid: a boundary point at 80 puts a grid line there only when all
// points are used.
TEST(GridFromMap, TheChosenCoveragesRefineTheGrid) {
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all);
        zuvtest::runInToolkit([&] {
            start();
            TestMap map;
            map.coverages = {coverage(true, {pointAt(40, 25, refine(5, 2))}),
                             coverage(false, {pointAt(80, 25, refine(5, 2))})};
            useMap(map);
            // Accepting the question directly keeps its first option, the active coverage only;
            // clicking item 5 first selects all points.
            zuvtest::IdleScript script({
                whenShown(kOptions,
                          [&] {
                              if (all) clickItem(kOptions, 5);
                              clickItem(kOptions, 1);
                          }),
                whenShown(kDialog, [] { clickItem(kDialog, 1); }),
            });
            ASSERT_TRUE(fdGridFromMap(true));
            const std::vector<double> x = coordinates(gd2DGrid.coordX, gd2DGrid.countX);
            auto hasLine = [&](double at) {
                for (double v : x)
                    if (std::abs(v - at) < 1e-9) return true;
                return false;
            };
            // The line at 40 belongs to the active coverage and is there in both rounds. Refined
            // by that point alone, x has lines at 75 and 100 but none at 80, so a line at 80 can
            // only come from the second point.
            EXPECT_TRUE(hasLine(40));
            EXPECT_EQ(hasLine(80), all);
            finish();
        });
    }
}

// The placement decides whether a grid line or a cell centre lies at the
// point, along each axis on its own.
TEST(GridFromMap, PlacementPutsALineOrACellCentreAtThePoint) {
    zuvtest::runInToolkit([] {
        start();
        TestMap map;
        map.coverages = {coverage(
            true, {pointAt(40, 20, refine(5, 2, kPlaceCellCenter), refine(4, 2, kPlaceCellBoundary))})};
        useMap(map);
        zuvtest::IdleScript script({whenShown(kDialog, [] { clickItem(kDialog, 1); })});
        ASSERT_TRUE(fdGridFromMap(true));
        // The bound is inclusive because the array holds one more line than there are cells.
        auto hasLine = [](const double* c, int cells, double at) {
            for (int i = 0; i <= cells; ++i)
                if (std::abs(c[i] - at) < 1e-9) return true;
            return false;
        };
        // The cell of width 5 centred on 40 reaches from 37.5 to 42.5, so there is no line at 40
        // itself. Along y the boundary placement puts a line exactly at 20.
        EXPECT_TRUE(hasLine(gd2DGrid.coordX, gd2DGrid.countX, 37.5));
        EXPECT_TRUE(hasLine(gd2DGrid.coordX, gd2DGrid.countX, 42.5));
        EXPECT_FALSE(hasLine(gd2DGrid.coordX, gd2DGrid.countX, 40));
        EXPECT_TRUE(hasLine(gd2DGrid.coordY, gd2DGrid.countY, 20));
        finish();
    });
}

// Cancel in the ordinary form leaves no grid and the defaults as they were.
TEST(GridFromMap, CancellingTheOrdinaryDialogLeavesNoGrid) {
    for (const bool is2D : {true, false}) {
        SCOPED_TRACE(is2D);
        zuvtest::runInToolkit([&] {
            start();
            TestMap map;
            // The dialog starts from an origin of 10 and a length of 20 along x, values it must
            // not leave in the creation defaults after a cancel. The point below does not refine,
            // which is what selects the ordinary form.
            map.lo[0] = 10, map.hi[0] = 30;
            map.coverages = {coverage(true, {pointAt(10, 0, {})})};
            useMap(map);
            // A full copy taken before the dialog opens, since the ordinary form works with the
            // same parameters.
            const GridCreationParams defaults = fdCreateGridDefaults;
            zuvtest::IdleScript script({whenShown(kDialog, [] { clickItem(kDialog, 2); })});
            EXPECT_FALSE(fdGridFromMap(is2D));
            const GridHeader& g = is2D ? gd2DGrid : gd3DGrid;
            EXPECT_EQ(g.cells, nullptr);
            EXPECT_EQ(g.countX, 0);
            EXPECT_EQ(fdCreateGridDefaults.originX, defaults.originX);
            EXPECT_EQ(fdCreateGridDefaults.lengthX, defaults.lengthX);
            finish();
        });
    }
}
