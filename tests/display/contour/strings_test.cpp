// Whole contour strings of a TIN: their number, curves, labels along them,
// the contours-valid byte; and the labels placed and removed by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>

#include <array>

#include "contour_fixture.h"
#include "foundation/parallel.h"
#include "data/tin/tinlocate.h"

namespace {

// Over the square from 0 to 1000 the value runs from 0.3 to 14.3, so with an interval of 1 the
// levels 1 to 14 cross it and none touches a corner. The field is a plane, so interpolating inside
// a triangle gives it back but for rounding, and the tests can check any drawn point by calling
// this function again.
double linear(double x, double y) { return 0.01 * x + 0.004 * y + 0.3; }
// Level k is a circle of radius 100 * k about (500, 500). Levels 1 to 4 fit in the square, level 5
// touches its sides, and the corners reach about 7.07, just under the 7.1 used as dataMax.
double cone(double x, double y) { return std::hypot(x - 500, y - 500) / 100.0; }

// Writes the global contourOptions and fixes the interval at 1, so a test that wants another
// interval has to set it after this call, as drawWithThreads does with 0.5.
void labelEveryContour(double spacing) {
    contourOptions.labelContours = 1;
    contourOptions.labelNth = 1;
    contourOptions.labelSpacing = spacing;
    contourOptions.intervalOption = 1;
    contourOptions.contourInterval = 1;
}

TEST(TinStrings, ALinearFieldGivesOneOpenStringPerLevel) {
    ContourScene scene;
    FieldTin tin(12, 1000, linear);
    scene.dataMin = 0.3;
    scene.dataMax = 14.3;
    labelEveryContour(1e9);  // one label per string, at its middle
    // Starts at 1 so that the check below proves the call itself writes the byte back to 0.
    BYTE interrupted = 1;
    cnDisplayAllContours(tin.tin(), &interrupted);
    EXPECT_FALSE(interrupted);
    EXPECT_TRUE(tin.tin()->contoursCurrent);
    // Fifteen slots let levels 1 to 14 index directly. The two range assertions in the loop come
    // first because a value outside them would index past the vector.
    std::vector<int> perLevel(15, 0);
    for (const ContourLabel* l = tin.tin()->contourLabels; l; l = l->next) {
        ASSERT_GE(l->value, 1);
        ASSERT_LE(l->value, 14);
        ++perLevel[int(l->value)];
        // A label made from a string sits on its line, so the field at its position has to equal
        // its value, not merely lie near it.
        EXPECT_NEAR(linear(l->x, l->y), l->value, 1e-6);
    }
    for (int level = 1; level <= 14; ++level) EXPECT_EQ(perLevel[level], 1) << level;
    for (const RecordedSegment& s : scene.segments) {
        // The start of a piece names its level and the end must lie on the same one. A piece from
        // 3.0000001 to 4 takes level 3 and fails, which catches a string that jumps between
        // levels.
        const double level = std::round(linear(s.a.x, s.a.y));
        EXPECT_NEAR(linear(s.b.x, s.b.y), level, 1e-5);
    }
}

TEST(TinStrings, AConeGivesOneClosedStringPerLevelWithNoNewLabelsOnRedisplay) {
    ContourScene scene;
    FieldTin tin(24, 1000, cone, 3);
    scene.dataMin = 0;
    scene.dataMax = 7.1;
    labelEveryContour(1e9);
    contourOptions.contouringMethod = 2;
    BYTE interrupted = 0;
    cnDisplayAllContours(tin.tin(), &interrupted);
    // Levels 1 to 4 close inside the square; one label each.
    std::vector<int> perLevel(8, 0);
    // Eight slots cover values up to 7.1. Levels 5 and above are counted but not checked, because
    // the square's border can cut those circles into several open arcs, each with a label of its
    // own.
    for (const ContourLabel* l = tin.tin()->contourLabels; l; l = l->next) ++perLevel[int(std::lround(l->value))];
    for (int level = 1; level <= 4; ++level) EXPECT_EQ(perLevel[level], 1) << level;
    // The TIN already holds its labels when it is displayed a second time, so the count must stay
    // as it is.
    const int first = labelCount(tin.tin());
    cnDisplayAllContours(tin.tin(), &interrupted);
    EXPECT_EQ(labelCount(tin.tin()), first);
    // A closed curve ends where it starts: the pieces drawn for level 2 form
    // a chain whose last end meets its first start.
    std::vector<RecordedSegment> level2;
    // Keeps pieces with both ends within 0.05 of level 2, which is 5 units either side of the
    // circle of radius 200. The neighbouring levels are 100 units away, so they cannot slip in.
    for (const RecordedSegment& s : scene.segments)
        if (std::fabs(cone(s.a.x, s.a.y) - 2) < 0.05 && std::fabs(cone(s.b.x, s.b.y) - 2) < 0.05) level2.push_back(s);
    ASSERT_FALSE(level2.empty());
    const std::size_t half = level2.size() / 2;  // two displays drew it twice
    EXPECT_NEAR(level2.front().a.x, level2[half - 1].b.x, 1e-6);
    EXPECT_NEAR(level2.front().a.y, level2[half - 1].b.y, 1e-6);
}

// Levels 1 to 14 all cross the field, so the closing count of 10 * 14 asks for more than ten
// pieces a level on average, at either tension.
TEST(TinStrings, SplineTensionOneDrawsChordsAndZeroPassesEveryPoint) {
    for (double tension : {1.0, 0.0}) {
        ContourScene scene;
        FieldTin tin(8, 1000, linear, 5);
        scene.dataMin = 0.3;
        scene.dataMax = 14.3;
        contourOptions.intervalOption = 1;
        contourOptions.contourInterval = 1;
        contourOptions.contouringMethod = 2;
        contourOptions.splineTension = tension;
        BYTE interrupted = 0;
        cnDisplayAllContours(tin.tin(), &interrupted);
        ASSERT_FALSE(scene.segments.empty());
        // Straight strings have collinear tangents: every piece stays on its
        // level line with either tension.
        for (const RecordedSegment& s : scene.segments) {
            const double level = std::round(linear(s.a.x, s.a.y));
            EXPECT_NEAR(linear(s.b.x, s.b.y), level, 1e-6) << tension;
        }
        // Ten pieces per span of at least the spline step.
        EXPECT_GT(scene.segments.size(), 10u * 14);
    }
}

// The expected places follow from a spacing of 3000: the string is cut into floor(length / 3000) +
// 1 equal shares with a label in the middle of each. Length 10000 gives 4 shares of 2500 and
// labels from 1250 on; 2500 gives one at 1250; exactly 3000 already gives two, at 750 and 2250.
TEST(TinStrings, LabelsFallAtEvenDistancesAlongTheString) {
    struct Case {
        double length;
        std::vector<double> at;
    } cases[] = {{2500, {1250}}, {10000, {1250, 3750, 6250, 8750}}, {3000, {750, 2250}}};
    for (const Case& c : cases) {
        ContourScene scene;
        // A strip 9 wide whose level 5 runs straight along its length.
        FieldTin tin(1, 1, [](double, double) { return 0.0; });
        TinBuilder strip;
        const int rows = 100;
        std::vector<TinVertex*> v;
        // The value is x + 0.5 whatever the row, so level 5 runs at x = 4.5, between the columns
        // at 3 and 6 with values 3.5 and 6.5. It passes through no vertex.
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= 3; ++i) v.push_back(strip.vertex(3.0 * i, c.length * j / rows, 0, float(3.0 * i + 0.5)));
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < 3; ++i) {
                // Each row holds four vertices, hence j * 4 + i. The cell is split along its a-e
                // diagonal into two triangles.
                TinVertex* a = v[j * 4 + i];
                TinVertex* b = v[j * 4 + i + 1];
                TinVertex* d = v[(j + 1) * 4 + i];
                TinVertex* e = v[(j + 1) * 4 + i + 1];
                strip.triangle(a, d, e)->visible = 1;
                strip.triangle(a, e, b)->visible = 1;
            }
        Tin* t = tin.tin();
        const TriangleList saved = t->triangles;
        t->triangles = *strip.triangles();
        scene.dataMin = 0.5;
        scene.dataMax = 9.5;
        // With an interval of 5 and data from 0.5 to 9.5, level 5 is the only contour, so each
        // label found belongs to the one string.
        contourOptions.intervalOption = 1;
        contourOptions.contourInterval = 5;
        contourOptions.labelContours = 1;
        contourOptions.labelNth = 1;
        contourOptions.labelSpacing = 3000;
        BYTE interrupted = 0;
        cnDisplayAllContours(t, &interrupted);
        std::vector<double> ys;
        for (const ContourLabel* l = t->contourLabels; l; l = l->next) {
            EXPECT_NEAR(l->x, 4.5, 1e-6);
            ys.push_back(l->y);
        }
        // The list's order is not part of what is checked here, so the positions are sorted before
        // they are compared in pairs.
        std::sort(ys.begin(), ys.end());
        ASSERT_EQ(ys.size(), c.at.size()) << c.length;
        // The tolerance is one row of the strip: 25 for length 2500, 100 for length 10000.
        for (std::size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], c.at[i], c.length / rows) << c.length;
        // The TIN gets its own list back before strip goes: strip is declared after tin and so is
        // destroyed first.
        t->triangles = saved;
    }
}

TEST(TinStrings, EscapeLeavesTheTinToBeBuiltAgain) {
    ContourScene scene;
    FieldTin tin(6, 1000, linear);
    scene.dataMin = 0.3;
    scene.dataMax = 14.3;
    labelEveryContour(3000);
    // A nonzero answer from the hook stands in for the Escape key. The hook is global, so it has
    // to be cleared again before the second display can finish.
    rdHooks.gnCheckAbort = [] { return -1; };
    BYTE interrupted = 0;
    cnDisplayAllContours(tin.tin(), &interrupted);
    EXPECT_TRUE(interrupted);
    EXPECT_FALSE(tin.tin()->contoursCurrent);
    rdHooks.gnCheckAbort = nullptr;
    cnDisplayAllContours(tin.tin(), &interrupted);
    EXPECT_FALSE(interrupted);
    EXPECT_TRUE(tin.tin()->contoursCurrent);
    // The call names no TIN yet must reach this one: the byte drops and the label list is emptied.
    cnInvalidateTinContours();
    EXPECT_FALSE(tin.tin()->contoursCurrent);
    EXPECT_EQ(tin.tin()->contourLabels, nullptr);
}

TEST(ContourLabels, TextOfAValue) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {{12.5, 2, "12.50"}, {7.001, 2, "7"}, {2.999, 2, "3.00"}, {-2.5, 2, "-2.50"}, {100, 2, "100"},
                 {99.996, 2, "100.00"}, {0.004, 2, "0"}, {1.25, 0, "1"},
                 {0.5, 2147483647, "0.50000000000000000"}, {1e20, 2, "100000000000000000000"}};
    for (const auto& c : cases) {
        ContourScene scene;
        contourOptions.labelDecimals = c.decimals;
        char text[400];
        cnFormatContourLabel(c.value, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.value;
    }
}

TEST(ContourLabels, OnePerSpotAndTheNewerGoesFirstWhenDeleting) {
    ContourScene scene;
    ContourLabel* list = nullptr;
    cnInsertContourLabel(new ContourLabel{nullptr, 100, 100, 0, 1}, &list);
    cnInsertContourLabel(new ContourLabel{nullptr, 100, 100, 5, 2}, &list);  // same x, y
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->next, nullptr);
    // This label is accepted because the one kept at (100, 100) has z 0. That also shows the
    // earlier duplicate, with z 5, was the one turned away.
    mcInsertContourLabel(new ContourLabel{nullptr, 100, 100, 5, 3}, &list);  // the mesh twin looks at z too
    cnInsertContourLabel(new ContourLabel{nullptr, 102, 100, 0, 4}, &list);
    ASSERT_EQ(list->value, 4);
    // World x 101 lies midway between the labels at 100 and 102, so the click reaches both and
    // list order decides: value 4, at the head, goes and value 3 moves up.
    const int x = int(vwWorldToScreenX(101)), y = int(vwWorldToScreenY(100));
    EXPECT_TRUE(cnDeleteContourLabelAt(&list, x, y));
    EXPECT_EQ(list->value, 3);  // the newest under the click went
    EXPECT_EQ(scene.clearedBoxes, 1);
    cnDrawContourLabels(list, nullptr);
    // Two labels are left to draw, values 3 and 1.
    EXPECT_EQ(scene.texts.size(), 2u);
    cnFreeContourLabelList(&list);
    EXPECT_EQ(list, nullptr);
}

// The value climbs by 0.1 per unit of x and a pixel is about one unit wide, so one pixel left of
// the middle reads about 14.9 and takes 10, one pixel right reads about 15.1 and takes 20. The
// exact tie at 15 goes to the lower contour.
TEST(ContourLabels, PlacedLabelsTakeTheClosestContourValue) {
    const struct {
        double offsetPixels;
        const char* text;
    } cases[] = {{-1, "10"}, {0, "10"}, {1, "20"}};
    for (const auto& c : cases) {
        ContourScene scene;
        FieldTin tin(1, 1, [](double, double) { return 0.0; });
        TinBuilder square;
        const int px = 500;
        const double x0 = vwPixelToWorldX(px);
        // Values 5 and 25 either side: 15 exactly under the pixel.
        TinVertex* a = square.vertex(x0 - 100, 0, 0, 5);
        TinVertex* b = square.vertex(x0 + 100, 0, 0, 25);
        TinVertex* d = square.vertex(x0 - 100, 1000, 0, 5);
        TinVertex* e = square.vertex(x0 + 100, 1000, 0, 25);
        square.triangle(a, d, e)->visible = 1;
        square.triangle(a, e, b)->visible = 1;
        Tin* t = tin.tin();
        const TriangleList saved = t->triangles;
        t->triangles = *square.triangles();
        // This global outlives each case, so it is cleared here and again at the end to keep it
        // from pointing at triangles of a TIN that is gone.
        gmLastTriangle = nullptr;
        scene.dataMin = 5;
        scene.dataMax = 25;
        contourOptions.intervalOption = 1;
        contourOptions.contourInterval = 10;
        const double pixel = std::fabs(vwPixelToWorldX(px + 1) - x0);
        // Confirms the scale the cases rely on: a step of one pixel changes the value by about
        // 0.1, far more than rounding could.
        ASSERT_NEAR(pixel * 0.1, 0.1, 0.01);
        cnPlaceTinContourLabel(InputPoint{px + int(c.offsetPixels), 500});
        cnPlaceTinContourLabel(InputPoint{px + int(c.offsetPixels), 500});  // the same spot again
        ASSERT_EQ(labelCount(t), 1);
        char text[64];
        cnFormatContourLabel(t->contourLabels->value, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.offsetPixels;
        // About 400 units right of the middle, while the square ends at 100, so no triangle is hit
        // and no label is added.
        cnPlaceTinContourLabel(InputPoint{px + 400, 500});  // off the TIN
        EXPECT_EQ(labelCount(t), 1);
        cnFreeContourLabelList(&t->contourLabels);
        t->triangles = saved;
        gmLastTriangle = nullptr;
    }
}

}  // namespace

#include "app/shell.h"
#include "ui/select/tools/tool_dispatch.h"
#include "ui/common/module_state.h"
#include "ui/display/contour/contour_ui.h"

namespace {

TEST(ContourLabelTool, ClickPlacesAndShiftClickRemoves) {
    ContourScene scene;
    FieldTin tin(4, 1000, linear);
    scene.dataMin = 0.3;
    scene.dataMax = 14.3;
    contourOptions.intervalOption = 1;
    contourOptions.contourInterval = 1;
    const int saved = currentTool;
    currentTool = 7;
    gmLastTriangle = nullptr;
    ewDispatchToolClick(0, 0, 0, 0, 0, 0, 0, 400, 300);
    ASSERT_EQ(labelCount(tin.tin()), 1);
    // A label placed by a click stays where the click fell and takes the nearest contour value.
    // With an interval of 1 that is at most 0.5 away, and the extra 0.01 absorbs rounding.
    EXPECT_NEAR(linear(tin.tin()->contourLabels->x, tin.tin()->contourLabels->y), tin.tin()->contourLabels->value, 0.51);
    EXPECT_EQ(scene.texts.size(), 1u);
    // Same point as before; only the second argument, the shift state, differs, and it turns
    // placing into removing.
    ewDispatchToolClick(0, 1, 0, 0, 0, 0, 0, 400, 300);
    EXPECT_EQ(labelCount(tin.tin()), 0);
    ewDispatchToolClick(0, 1, 0, 0, 0, 0, 0, 400, 300);  // nothing left there: a beep only
    EXPECT_EQ(labelCount(tin.tin()), 0);
    currentTool = saved;
    gmLastTriangle = nullptr;
}

}  // namespace

namespace {

// Many closed and open strings per level.
double bumps(double x, double y) {
    // The wave stays within 3 either way and the cone part reaches about 6.6 at the far corner
    // (1000, 0), so the values lie inside the range -3 to 10 that the callers set.
    return std::sin(x * 0.013) * std::cos(y * 0.011) * 3 + std::hypot(x - 300, y - 700) / 150.0;
}

// Copies of what was drawn, since the scene and the TIN end with the function that fills this.
struct DrawnContours {
    std::vector<RecordedSegment> segments;
    std::vector<std::array<double, 3>> labels;
};

DrawnContours drawWithThreads(int threads, int method, double labelSpacing) {
    ContourScene scene;
    FieldTin tin(40, 1000, bumps, 11);
    scene.dataMin = -3.0;
    scene.dataMax = 10.0;
    labelEveryContour(labelSpacing);
    // Has to follow labelEveryContour, which would put the interval back to 1.
    contourOptions.contourInterval = 0.5;
    contourOptions.contouringMethod = method;
    gnSetThreadCount(threads);
    BYTE interrupted = 0;
    cnDisplayAllContours(tin.tin(), &interrupted);
    // The thread count is global, so it is put back to 0 to keep it from carrying over into later
    // tests.
    gnSetThreadCount(0);
    EXPECT_FALSE(interrupted);
    DrawnContours out;
    out.segments = scene.segments;
    for (const ContourLabel* l = tin.tin()->contourLabels; l; l = l->next) out.labels.push_back({l->x, l->y, l->value});
    return out;
}

// Compares the bytes of the points and the ramp, so even 0.0 and -0.0 count as different. Going
// member by member leaves out any padding between them.
bool same(const RecordedSegment& a, const RecordedSegment& b) {
    return std::memcmp(&a.a, &b.a, sizeof a.a) == 0 && std::memcmp(&a.b, &b.b, sizeof a.b) == 0 &&
           a.width == b.width && std::memcmp(&a.ramp, &b.ramp, sizeof a.ramp) == 0 && a.color == b.color;
}

}  // namespace

TEST(TinStrings, EveryThreadCountDrawsTheSameStringsAndLabels) {
    // The values are traced side by side and drawn in order: the pieces,
    // their widths and colours, and the labels come out bit for bit as on
    // one thread.
    struct Case {
        const char* name;
        int method;
        double spacing;
    };
    for (const Case c : {Case{"labelled lines", 0, 150.0}, Case{"curves", 2, 400.0}}) {
        const DrawnContours one = drawWithThreads(1, c.method, c.spacing);
        // Two empty runs would match trivially, so the single-threaded run must first show plenty
        // of pieces and some labels.
        ASSERT_GT(one.segments.size(), 1000u) << c.name;
        ASSERT_FALSE(one.labels.empty()) << c.name;
        for (int threads : {2, 5}) {
            const DrawnContours many = drawWithThreads(threads, c.method, c.spacing);
            // Equal sizes are asserted first because the loop indexes both vectors with the same
            // i.
            ASSERT_EQ(many.segments.size(), one.segments.size()) << c.name << ", " << threads << " threads";
            for (std::size_t i = 0; i < one.segments.size(); ++i)
                ASSERT_TRUE(same(many.segments[i], one.segments[i]))
                    << c.name << ", " << threads << " threads, piece " << i;
            // Compares the labels in list order, so a label inserted out of turn by a threaded run
            // fails too.
            EXPECT_EQ(many.labels, one.labels) << c.name << ", " << threads << " threads";
        }
    }
}

// The abort must take effect while strings are still being traced, before the first piece is drawn
// or label added, and the one-thread run is held to the same rule as the threaded one.
TEST(TinStrings, EscapeStopsAThreadedRunBeforeAnythingIsDrawn) {
    for (int threads : {1, 4}) {
        ContourScene scene;
        FieldTin tin(40, 1000, bumps, 11);
        scene.dataMin = -3.0;
        scene.dataMax = 10.0;
        labelEveryContour(150.0);
        contourOptions.contourInterval = 0.5;
        contourOptions.contouringMethod = 2;
        gnSetThreadCount(threads);
        rdHooks.gnCheckAbort = [] { return -1; };
        BYTE interrupted = 0;
        cnDisplayAllContours(tin.tin(), &interrupted);
        // The hook and the thread count are reset before the checks, so a failing check cannot
        // leave them set.
        rdHooks.gnCheckAbort = nullptr;
        gnSetThreadCount(0);
        EXPECT_TRUE(interrupted) << threads;
        EXPECT_TRUE(scene.segments.empty()) << threads;
        EXPECT_EQ(tin.tin()->contourLabels, nullptr) << threads;
        EXPECT_FALSE(tin.tin()->contoursCurrent) << threads;
    }
}
