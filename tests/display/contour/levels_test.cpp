// The interval set-up and the walk over contour values.
#include <gtest/gtest.h>

#include <vector>

#include "contour_fixture.h"
#include "ui/display/contour/contour_ui.h"
#include "ui/display/contour/contour_ui_internal.h"

namespace {

// Every value the TIN walk gives for a piece from pieceMin up to pieceMax
// (the limits being the band limits of the pass).
std::vector<double> walk(double pieceMin, double pieceMax, double upper, double lower) {
    std::vector<double> values;
    double v;
    BYTE done;
    cnFirstContourValue(&v, pieceMin, 18, &done, upper, lower);
    // The tolerance lets a value equal to pieceMax count, such as 100 for a piece from 0 to 100.
    // The limit of 1000 values stops a walk that never reports done.
    while (!done && v < pieceMax + cnLevels.tolerance && values.size() < 1000) {
        values.push_back(v);
        cnNextContourValue(&v, 18, &done, upper, lower);
    }
    return values;
}

struct WalkCase {
    const char* name;
    // Option 0 uses number, 1 uses interval and 2 uses specified; the fields the option does not
    // use are left at 0 or empty.
    int option;
    int number;
    double interval;
    std::vector<float> specified;
    // The data limits set up the intervals, and the piece limits say which part of them is walked.
    double dataMin, dataMax, pieceMin, pieceMax;
    std::vector<double> expected;
};

// Fifteen contours over 0 to 100 means 16 steps of 6.25, and with both ends 17 values. With
// interval 10 a piece from -7 starts at the next multiple, 0. A piece starting 5e-7 above 20 is
// within the tolerance, so it starts at its own minimum and later values keep that offset. A
// specified value equal to the piece's minimum is passed over: from 10, the list 5 10 15 gives
// just 15.
TEST(ContourWalk, ValuesOfAPieceFollowTheIntervalOption) {
    const std::vector<float> ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const WalkCase cases[] = {
        {"15 contours over 0..100", 0, 15, 0, {}, 0, 100, 0, 100,
         {0, 6.25, 12.5, 18.75, 25, 31.25, 37.5, 43.75, 50, 56.25, 62.5, 68.75, 75, 81.25, 87.5, 93.75, 100}},
        {"interval 10, piece -7..13", 1, 0, 10, {}, -100, 100, -7, 13, {0, 10}},
        {"interval 10, piece just above 20", 1, 0, 10, {}, 0, 100, 20 + 5e-7, 35, {20 + 5e-7, 30 + 5e-7}},
        {"values 5 10 15, piece from 10", 2, 0, 0, {5, 10, 15}, 0, 100, 10, 100, {15}},
        {"values 5 10 15, piece from 0", 2, 0, 0, {5, 10, 15}, 0, 100, 0, 100, {5, 10, 15}},
        {"no specified values", 2, 0, 0, {}, 0, 100, 0, 100, {}},
        {"ten specified values", 2, 0, 0, ten, 0, 100, 0, 100, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"flat data", 0, 15, 0, {}, 5, 5, 5, 5, {}},
    };
    for (const WalkCase& c : cases) {
        ContourScene scene;
        contourOptions.intervalOption = c.option;
        contourOptions.numberOfContours = c.number;
        contourOptions.contourInterval = c.interval;
        contourOptions.specifiedCount = int(c.specified.size());
        for (std::size_t i = 0; i < c.specified.size(); ++i) contourOptions.specified[i].value = c.specified[i];
        // The maximum comes first here, while mcInitContourIntervals takes the minimum first. The
        // options must be set before this call, which also sets the colour limits passed to the
        // walk.
        cnInitContourIntervals(c.dataMax, c.dataMin);
        const std::vector<double> got = walk(c.pieceMin, c.pieceMax, cnColorMax, cnColorMin);
        // A size mismatch stops the test here, before the loop could index past the end of
        // expected.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-9) << c.name << " #" << i;
    }
}

// With interval 2 and every third contour bold, the bold values are multiples of 6, with zero
// included: 12 is the sixth step, 8 the fourth. The value 6 + 5e-7 must still be recognised as 6.
TEST(ContourWalk, EveryThirdValueIsBoldWithinTheTolerance) {
    ContourScene scene;
    contourOptions.intervalOption = 1;
    contourOptions.contourInterval = 2;
    contourOptions.boldContours = 1;
    contourOptions.boldNth = 3;
    cnInitContourIntervals(100, 0);
    struct {
        double value;
        bool bold;
    } cases[] = {{0, true}, {2, false}, {4, false}, {6, true}, {6 + 5e-7, true}, {12, true}, {8, false}};
    for (const auto& c : cases) {
        double v;
        BYTE done;
        // The call also sets currentBold for the value it finds, which is what this test reads.
        cnFirstContourValue(&v, c.value, 18, &done, 100, 0);
        EXPECT_EQ(contourOptions.currentBold != 0, c.bold) << c.value;
    }
}

// Near 5e5 neighbouring doubles lie about 6e-11 apart, so adding 1e-16 gives the same number
// again. The walk has to notice this and set done, or callers that loop until then would never
// finish.
TEST(ContourWalk, AWalkThatCannotMoveEnds) {
    ContourScene scene;
    contourOptions.intervalOption = 1;
    contourOptions.contourInterval = 1e-16;
    cnInitContourIntervals(1e6, 1e5);
    double v;
    BYTE done;
    cnFirstContourValue(&v, 5e5, 18, &done, 1e6, 1e5);
    int steps = 0;
    while (!done && steps < 10) {
        cnNextContourValue(&v, 18, &done, 1e6, 1e5);
        ++steps;
    }
    EXPECT_TRUE(done);
    EXPECT_LT(steps, 10);
}

TEST(ContourWalk, PastTheLastSpecifiedValueIsAboveEveryValue) {
    ContourScene scene;
    contourOptions.intervalOption = 2;
    contourOptions.specifiedCount = 2;
    contourOptions.specified[0].value = 1;
    contourOptions.specified[1].value = 2;
    contourOptions.specified[2].value = 1.5;  // stale entry past the count
    cnInitContourIntervals(10, 0);
    double v;
    BYTE done;
    cnFirstContourValue(&v, 5, 18, &done, 10, 0);
    EXPECT_TRUE(done);
    // The huge value also ends a loop that merely compares v with the piece's maximum.
    EXPECT_GT(v, 1e300);
}

// With one specified value the two set-ups take opposite sides of it. For 7 in data from 0 to 10,
// cnInitContourIntervals gives 0 to 7 and mcInitContourIntervals gives 7 to 10.
TEST(ContourWalk, ColourRangesOfASingleSpecifiedValue) {
    ContourScene scene;
    contourOptions.intervalOption = 2;
    contourOptions.specifiedCount = 1;
    contourOptions.specified[0].value = 7;
    cnInitContourIntervals(10, 0);
    EXPECT_EQ(cnColorMin, 0);
    EXPECT_EQ(cnColorMax, 7);
    mcInitContourIntervals(0, 10);
    EXPECT_EQ(cnColorMin, 7);
    EXPECT_EQ(cnColorMax, 10);
    contourOptions.specifiedCount = 0;  // nothing specified: the data's range
    cnInitContourIntervals(10, 0);
    EXPECT_EQ(cnColorMin, 0);
    EXPECT_EQ(cnColorMax, 10);
}

// Flat data would give an interval of 0, so 1 is expected in its place, along with a small
// tolerance that is not zero.
TEST(ContourWalk, ZeroRangeGivesUnitIntervalAndSmallestTolerance) {
    ContourScene scene;
    contourOptions.intervalOption = 0;
    cnInitContourIntervals(3, 3);
    EXPECT_EQ(contourOptions.contourInterval, 1.0);
    EXPECT_EQ(cnLevels.tolerance, 1e-8);
}

// The last digit decides the ending, but 11 and 12 take "th" where 21 and 22 do not.
TEST(ContourWalk, OrdinalEndings) {
    const struct {
        int n;
        const char* text;
    } cases[] = {{1, "st contour."}, {2, "nd contour."}, {3, "rd contour."}, {4, "th contour."}, {0, "th contour."},
                 {11, "th contour."}, {12, "th contour."}, {20, "th contour."}, {21, "st contour."},
                 {22, "nd contour."}, {23, "rd contour."}};
    for (const auto& c : cases) EXPECT_STREQ(cnOrdinalSuffix(c.n), c.text) << c.n;
}

}  // namespace
