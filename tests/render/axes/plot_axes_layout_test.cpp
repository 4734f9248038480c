/*
 * Checks how the plot axes are laid out: tick spacing, candidate axes, ranges, end points, default
 * size, text directions and outward sides. The spacing and outward side tests call plain functions
 * on tables of numbers, while the Layout tests work on the scene fixture and the shared axPlotAxes
 * and axPlacement. There the box has to be set before the view, which is framed on it, and
 * layout() comes last because it depends on both. Some tests call single layout steps or fill in
 * the shared values themselves, to see one stage apart from the others.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "axes_fixture.h"
#include "render/axes/plot_axes_ticks.h"

using Layout = AxesScene;

// The shift n is the power of ten that brings a value's size to at least 10 and below 100: 1500 x
// 10^-2 is 15, 0.5 x 10^2 is 50. The sign is ignored, and zero and the tiny 1e-37 give 0.
TEST(PlotAxesTicks, PowerOfTenShiftAndRoundSpacing) {
    struct Shift {
        double v;
        int n;
    };
    const Shift shifts[] = {{58.11, 0}, {10, 0}, {99.9, 0}, {100, -1}, {1500, -2}, {0.5, 2}, {5, 1},
                            {-0.03, 3}, {0, 0},  {1e-37, 0}, {1e300, -299}, {1.2e-10, 11}};
    for (const Shift& s : shifts) EXPECT_EQ(plGetPowerOfTenShift(s.v), s.n) << s.v;

    struct Spacing {
        double range;
        int minCount, maxCount;
        double step;
        int count;
    };
    // The finest round step whose count stays within the limits is wanted. For 0.45 the shift of 2
    // gives 45; steps of 1 and 2 make 45 and 22, above 20, while 5 makes 9, and scaled back that
    // is 0.05. The count is of whole steps: 58.11 / 5 gives 11.
    const Spacing spacings[] = {
        {58.11, 1, 20, 5, 11},   // 1 and 2 give too many steps
        {60, 1, 20, 5, 12},
        {100, 1, 20, 10, 10},
        {50, 1, 5, 10, 5},
        {0.45, 1, 20, 0.05, 9},
        {7, 1, 1, 7, 1},         // only one step fits: tried down the list, then finer
        {3, 7, 7, 3.0 / 7.0, -1} // no step of the list fits seven exactly... see below
    };
    for (const Spacing& s : spacings) {
        // -1 can be no real result, so it shows whether the function wrote anything.
        double step = -1;
        int count = -1;
        plComputeAxisTickSpacing(plGetPowerOfTenShift(s.range), s.range, s.minCount, s.maxCount, &step, &count);
        // A negative count in the table marks a range for which no step is found.
        if (s.count < 0) {
            // Nothing fits: nothing written, and no endless search.
            EXPECT_EQ(step, -1) << s.range;
            continue;
        }
        EXPECT_NEAR(step, s.step, 1e-12) << s.range;
        EXPECT_EQ(count, s.count) << s.range;
    }
    // A range of zero has no spacing either, and the outputs stay untouched.
    double step = -1;
    int count = -1;
    plComputeAxisTickSpacing(0, 0.0, 1, 20, &step, &count);
    EXPECT_EQ(step, -1);
}

// The step is chosen for the range as given, then each bound moves out to a multiple of it. The
// first case spans 58.11, which takes step 5, so -3.505 goes to -5 and 54.605 to 55, and 60 / 5
// makes 12 steps. Negative bounds must also move outward: -47.9 becomes -50, not -45.
TEST(PlotAxesTicks, RoundingARangeMovesBothBoundsOutward) {
    struct Case {
        double min, max;
        double roundedMin, roundedMax, step;
        int count;
    };
    const Case cases[] = {
        {-3.505, 54.605, -5, 55, 5, 12},
        {0, 10, 0, 10, 1, 10},
        {3.2, 47.9, 0, 50, 5, 10},
        {-47.9, -3.2, -50, 0, 5, 10},
    };
    for (const Case& c : cases) {
        double lo = c.min, hi = c.max, step = 0;
        int count = 0;
        axiRoundRangeToTicks(&lo, &hi, &step, &count, 1, 20);
        EXPECT_NEAR(lo, c.roundedMin, 1e-12) << c.min;
        EXPECT_NEAR(hi, c.roundedMax, 1e-12) << c.max;
        EXPECT_NEAR(step, c.step, 1e-12) << c.min;
        EXPECT_EQ(count, c.count) << c.min;
    }
    // Equal bounds leave no range to divide, so bounds, step and count all keep their values.
    double lo = 4, hi = 4, step = 7;
    int count = 3;
    axiRoundRangeToTicks(&lo, &hi, &step, &count, 1, 20);
    EXPECT_EQ(lo, 4);
    EXPECT_EQ(step, 7);
    EXPECT_EQ(count, 3);
}

TEST_F(Layout, CandidateAxesPerView) {
    struct Case {
        const char* what;
        double theta, alpha;
        Mpoint3 hi;
        // Axes 1 to 4 run along x, 5 to 8 along y and 9 to 12 along z. The x, y and z flags say
        // whether that dimension offers axes at all.
        std::vector<int> axes;  // numbers 1 to 12
        BYTE x, y, z;
    };
    const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const Case cases[] = {
        {"flat TIN, oblique", 40, 20, {10, 8, 0}, {1, 2, 5, 6}, 1, 1, 0},
        {"cube, oblique", 40, 20, {10, 10, 10}, all, 1, 1, 1},
        {"plan, long in x", 0, 90, {10, 0.4, 3}, {1, 2}, 1, 0, 0},
        {"plan, long in y", 0, 90, {0.4, 10, 3}, {5, 6}, 0, 1, 0},
        {"plan, both", 0, 90, {10, 8, 3}, {1, 2, 5, 6}, 1, 1, 0},
        {"front", 0, 0, {10, 8, 3}, {1, 3, 9, 10}, 1, 0, 1},
        {"side", 90, 0, {10, 8, 3}, {5, 7, 9, 11}, 0, 1, 1},
        {"oblique, thin in x", 40, 20, {0.2, 8, 3}, {5, 7, 9, 11}, 0, 1, 1},
        {"oblique, thin in y", 40, 20, {10, 0.2, 3}, {1, 3, 9, 10}, 1, 0, 1},
        {"oblique, a line along z", 40, 20, {0.1, 0.1, 3}, {9, 11}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        box({0, 0, 0}, c.hi);
        view(c.theta, c.alpha, 1);
        layout();
        std::vector<int> expected;
        // The table counts axes from 1, the placement from 0.
        for (int n : c.axes) expected.push_back(n - 1);
        EXPECT_EQ(candidates(), expected) << c.what;
        EXPECT_EQ(axPlacement.available[0], c.x) << c.what;
        EXPECT_EQ(axPlacement.available[1], c.y) << c.what;
        EXPECT_EQ(axPlacement.available[2], c.z) << c.what;
    }
    // z magnification counts: a thin slab stretched tall offers z axes.
    box({0, 0, 0}, {10, 10, 0.2});
    view(40, 20, 1);
    layout();
    EXPECT_FALSE(axPlacement.available[2]);
    // The height of 0.2 now counts as 0.2 x 10 = 2 against a width of 10, enough for z axes.
    view(40, 20, 10);
    layout();
    EXPECT_TRUE(axPlacement.available[2]);
}

TEST_F(Layout, AutomaticRangesFitOrOffset) {
    box({3.2, 0, 0}, {47.9, 30, 0});
    view(0, 90, 1);
    // Placement 1 sets the axes off from the scene. Its steps are called one by one here because
    // the interval is checked both before and after axiComputeTickIntervals.
    axPlacement.placement = 1;
    axFreePlotAxes();  // the framing built lists; they are not part of the scene
    BYTE empty = 1;
    vwComputeSceneExtents(&empty, 1);
    axiFindCandidateAxes();
    axiComputeAutoScale();
    // Rounding 3.2 to 47.9 by itself would give 0 to 50, as the rounding test shows. Reaching -5
    // and 55 means that the range was widened before it was rounded.
    EXPECT_NEAR(axPlotAxes.rangeMin[0], -5, 1e-12);
    EXPECT_NEAR(axPlotAxes.rangeMax[0], 55, 1e-12);
    // A first value only, the range of 60 divided by ten; the next step replaces it with the round
    // 5.
    EXPECT_NEAR(axPlotAxes.tickInterval[0], 6, 1e-12);
    EXPECT_EQ(axPlotAxes.labelEvery[0], 1);
    axiComputeTickIntervals();
    EXPECT_NEAR(axPlotAxes.tickInterval[0], 5, 1e-12);  // x leads
    EXPECT_EQ(axPlotAxes.tickCount[0], 12);

    // Fit: the scene's own extent, ticks from its minimum.
    axPlacement.placement = 0;
    layout();
    EXPECT_EQ(axPlotAxes.rangeMin[0], 3.2);
    EXPECT_EQ(axPlotAxes.rangeMax[0], 47.9);
    EXPECT_EQ(axPlotAxes.axes[0].start[0], 3.2);
    EXPECT_EQ(axPlotAxes.axes[0].end[0], 47.9);
    EXPECT_EQ(axPlotAxes.axes[1].start[1], 30);  // axis 2 runs at y maximum

    // A manual dimension keeps what was entered.
    axPlotAxes.scaleMode[1] = 1;
    axPlotAxes.rangeMin[1] = -7;
    axPlotAxes.rangeMax[1] = 70;
    axPlotAxes.tickInterval[1] = 7;
    layout();
    EXPECT_EQ(axPlotAxes.rangeMin[1], -7);
    EXPECT_EQ(axPlotAxes.axes[4].start[1], -7);
    // From -7 to 70 is 77, and the entered interval of 7 divides it into 11.
    EXPECT_EQ(axPlotAxes.tickCount[1], 11);
}

TEST_F(Layout, RangesAreMeasuredFromAGridOrigin) {
    box({150, 0, 0}, {170, 10, 0});
    fakeGrid(gd3DGrid, 100, 200, 0, 0);
    axPlacement.origin = 1;
    view(0, 90, 1);
    layout();
    // Ranges are the box less the grid's origin: 150 - 100 = 50 in x and 0 - 200 = -200 in y. The
    // end points checked below stay in world coordinates.
    EXPECT_EQ(axPlotAxes.rangeMin[0], 50);
    EXPECT_EQ(axPlotAxes.rangeMax[0], 70);
    EXPECT_EQ(axPlotAxes.rangeMin[1], -200);
    EXPECT_EQ(axPlotAxes.axes[0].start[0], 150);
    EXPECT_EQ(axPlotAxes.axes[0].start[1], 0);

    // Without the grid the world origin stands in.
    gd3DGrid.cells = nullptr;
    // A null cells pointer is what marks a grid as absent; the origin choice itself remains 1.
    layout();
    EXPECT_EQ(axPlotAxes.rangeMin[0], 150);

    // Local coordinates of a grid turned 90 degrees about its origin at
    // (100, 0): the grid's x runs along world y.
    box({90, 0, 0}, {100, 20, 4});
    fakeGrid(gd2DGrid, 100, 0, 0, 90);
    axPlacement.origin = 2;
    axPlacement.coordinates = 1;
    view(0, 90, 1);
    layout();
    // (pi is taken as 3.141592654: a turn of 90 degrees is a hair off.)
    EXPECT_NEAR(axPlotAxes.rangeMin[0], 0, 1e-6);
    EXPECT_NEAR(axPlotAxes.rangeMax[0], 20, 1e-6);
    EXPECT_NEAR(axPlotAxes.rangeMin[1], 0, 1e-6);
    EXPECT_NEAR(axPlotAxes.rangeMax[1], 10, 1e-6);
    const PlotAxis& x = axPlotAxes.axes[0];
    EXPECT_NEAR(x.start[0], 100, 1e-6);
    EXPECT_NEAR(x.start[1], 0, 1e-6);
    EXPECT_NEAR(x.end[0], 100, 1e-6);
    EXPECT_NEAR(x.end[1], 20, 1e-6);
}

TEST_F(Layout, TickIntervalsFollowTheLeadingDimension) {
    struct Case {
        const char* what;
        double x, y, z;
        int xMode;
        double xInterval;
        int xCount, yCount;
        double yInterval;
    };
    const Case cases[] = {
        {"y half of x", 100, 50, 1, 0, 10, 10, 5, 10},
        {"y a tenth of x, x at 9", 45, 4.5, 1, 0, 5, 9, 1, 4.5},
        {"manual x below 1", 0.8, 0.5, 0.1, 1, 0.1, 0, 1, 0.5},
    };
    for (const Case& c : cases) {
        // The ranges are written directly, without layout(), so each row tests only the division
        // into ticks. With z unavailable, x leads and y follows it.
        axPlotAxes.scaleMode[0] = c.xMode;
        axPlotAxes.rangeMin[0] = axPlotAxes.rangeMin[1] = axPlotAxes.rangeMin[2] = 0;
        axPlotAxes.rangeMax[0] = c.x;
        axPlotAxes.rangeMax[1] = c.y;
        axPlotAxes.rangeMax[2] = c.z;
        axPlotAxes.tickInterval[0] = c.xInterval;
        axPlacement.available[0] = axPlacement.available[1] = 1;
        axPlacement.available[2] = 0;
        axiComputeTickIntervals();
        EXPECT_EQ(axPlotAxes.tickCount[0], c.xCount) << c.what;
        // Only an automatic x has its interval worked out from the count; a manual one is an
        // input.
        if (c.xMode == 0) {
            EXPECT_NEAR(axPlotAxes.tickInterval[0], c.x / c.xCount, 1e-12) << c.what;
        }
        // The count of y is held to an upper limit while its interval is exact: with x at 100 in
        // steps of 10, y's 50 also takes 10.
        EXPECT_LE(axPlotAxes.tickCount[1], c.yCount) << c.what;
        EXPECT_NEAR(axPlotAxes.tickInterval[1], c.yInterval, 1e-12) << c.what;
    }
    // All three ranges zero: nothing changes.
    axPlotAxes.rangeMax[0] = axPlotAxes.rangeMax[1] = axPlotAxes.rangeMax[2] = 0;
    // An arbitrary value that would show any write.
    axPlotAxes.tickInterval[1] = 123;
    axiComputeTickIntervals();
    EXPECT_EQ(axPlotAxes.tickInterval[1], 123);
}

TEST_F(Layout, DefaultSize) {
    view(40, 20, 5);
    axPlacement.available[0] = axPlacement.available[1] = axPlacement.available[2] = 1;
    axPlotAxes.tickInterval[0] = 10;
    axPlotAxes.tickInterval[1] = 4;
    axPlotAxes.tickInterval[2] = 2;
    double s = 0;
    axiComputeDefaultSize(&s);
    // The smallest interval on show decides: x has 10, y 4 and z 2 x 5 = 10, so y's half is taken.
    EXPECT_EQ(s, 2);  // half of y's 4; z counts as 2 x 5
    for (PlotAxis& a : axPlotAxes.axes) a.ticks.display = a.numbers.display = a.label.display = 0;
    axiComputeDefaultSize(&s);
    // With nothing displayed no interval limits the size, and a huge value results.
    EXPECT_EQ(s, 5e36);
    axPlotAxes.axes[9].label.display = 1;  // a z axis's title alone
    axiComputeDefaultSize(&s);
    // Only z counts now, with half of its magnified 10.
    EXPECT_EQ(s, 5);
}

// For a group of axes, d is the direction of the ticks and u the upward direction of the text.
// Where the sign depends on the view, only the size of the component is compared. The group letter
// is accepted in either case.
TEST_F(Layout, TextDirectionsFaceTheViewerAndReadUpward) {
    double d[3], u[3];
    view(0, 90, 1);  // plan
    axiComputeTextDirections('X', d, u);
    EXPECT_EQ(std::vector<double>(d, d + 3), (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(std::fabs(u[0]), 1);
    EXPECT_TRUE(axiPointsUpward(u));
    axiComputeTextDirections('y', d, u);
    EXPECT_EQ(std::fabs(d[0]), 1);
    EXPECT_EQ(std::vector<double>(u, u + 3), (std::vector<double>{0, 1, 0}));

    view(0, 0, 1);  // front
    axiComputeTextDirections('X', d, u);
    EXPECT_EQ(std::fabs(d[2]), 1);
    EXPECT_EQ(std::fabs(u[0]), 1);
    axiComputeTextDirections('Z', d, u);
    EXPECT_EQ(std::fabs(d[0]), 1);
    EXPECT_EQ(std::vector<double>(u, u + 3), (std::vector<double>{0, 0, 1}));

    // x and y turned symmetrically: the x-z and y-z squares show alike and
    // the z group's ticks run along y.
    view(45, 30, 1);
    axiComputeTextDirections('Z', d, u);
    EXPECT_EQ(std::fabs(d[1]), 1);
    EXPECT_EQ(u[2], 1);

    // Whatever the view, text reads upward, and the z group's numbers face
    // the viewer (in plan view they stand edge-on, and no z axis is shown).
    const double angles[][2] = {{40, 20}, {130, 35}, {220, 10}, {310, 60}, {0, 90}, {0, 0}, {90, 0}};
    for (const auto& a : angles) {
        view(a[0], a[1], 1);
        for (char g : {'X', 'Y', 'Z'}) {
            axiComputeTextDirections(g, d, u);
            EXPECT_TRUE(axiPointsUpward(u)) << a[0] << " " << a[1] << " " << g;
            // Plan view is left out for the z group, whose text would be seen edge-on there.
            if (g == 'Z' && !vwView.planView) {
                EXPECT_TRUE(axiFacesViewer(u, d)) << a[0] << " " << a[1];
            }
        }
    }
}

// The side depends on where the axis lies on the box along the tick direction d. Axis 0 runs at
// the y minimum and axis 1 at the maximum, so the same d gives 1 for the first and 0 for the
// second. One axis can give both answers: axis 1 has 0 along y but 1 along z.
TEST(PlotAxesLayout, OutwardSides) {
    const double alongX[3] = {1, 0, 0}, alongY[3] = {0, -1, 0}, alongZ[3] = {0, 0, 1};
    struct Case {
        int axis;
        const double* d;
        int side;
    };
    const Case cases[] = {
        {0, alongY, 1},  {4, alongX, 1},  {8, alongY, 1},  {3, alongY, 0},  {7, alongX, 0},
        {11, alongX, 0}, {1, alongY, 0},  {1, alongZ, 1},  {2, alongY, 1},  {2, alongZ, 0},
        {5, alongX, 0},  {5, alongZ, 1},  {9, alongX, 0},  {9, alongY, 1},  {6, alongX, 1},
        {6, alongZ, 0},  {10, alongX, 1}, {10, alongY, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(axiGetOutwardSide(c.axis, c.d), c.side) << c.axis;
}
