// The 2D frame: the minimum-point check and its messages, truncation, the
// default value outside the triangulation, unknown methods, and values that
// do not depend on the order of the targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/recorder.h"
#include "frame_fixture.h"
#include "data/interp/frame/interp_options.h"
#include "data/tin/tin_options.h"

// Drives 2D interpolation from outside and checks the values, messages and lists it leaves behind.
// The calls read their settings from global option structs, so a test that interpolates first
// assigns a fresh Interpolation2DOptions and then sets the fields it is about. Some tests hand a
// PointSet and targets to run2D; others make the calls themselves, in the order initialize,
// prepare, evaluate, end, free, to look at the state between steps. The flat-triangle test does
// neither and evaluates a triangle built by hand.
TEST(InterpolationFrame, MinimumPointCheckSaysWhatIsMissing) {
    struct Case {
        int method, nodal, count;
        bool passes;
        const char* message;
    };
    // The limit can depend on the nodal function: method 1 needs 2, 4 or 6 points for nodal 0, 1
    // or 2. Counts 0 and 1 share one message, and method 9 fails even with 100 points because the
    // scheme is unknown.
    const Case cases[] = {
        {0, 1, 2, false,
         "Sorry: At least 3 active scattered data points are required to use linear interpolation.  You only have 2"},
        {0, 1, 3, true, nullptr},
        {1, 0, 1, false, "Error: can't interpolate. Only one active scattered data point "},
        {1, 0, 0, false, "Error: can't interpolate. Only one active scattered data point "},
        {1, 0, 2, true, nullptr},
        {1, 1, 3, false,
         "Sorry: At least 4 active scattered data points are required to use IDW interpolation with gradient nodal "
         "functions.  You only have 3"},
        {1, 1, 4, true, nullptr},
        {1, 2, 5, false,
         "Sorry: At least 6 active scattered data points are required to use IDW interpolation with quadratic nodal "
         "functions.  You only have 5"},
        {2, 1, 5, false,
         "Sorry: At least 6 active scattered data points are required to use clough toucher interpolation.  You "
         "only have 5"},
        {2, 1, 6, true, nullptr},
        {3, 1, 3, false,
         "Sorry: At least 4 active scattered data points are required to use natural neighbor interpolation.  You "
         "only have 3"},
        {3, 0, 4, true, nullptr},
        {3, 2, 5, false,
         "Sorry: At least 6 active scattered data points are required to use natural neighbor interpolation with "
         "quadratic nodal functions.  You only have 5"},
        {3, 2, 6, true, nullptr},
        {9, 1, 100, false, "Unrecognized interpolation scheme"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.method) + "/" + std::to_string(c.nodal) + "/" + std::to_string(c.count));
        // A new recorder for each row, so a message from an earlier row can neither satisfy nor
        // spoil this one.
        MessageRecorder recorder;
        inOptions2D = Interpolation2DOptions{};
        inOptions2D.method = c.method;
        inOptions2D.idwNodalFunction = c.nodal;
        nbOptions.nodalFunction = c.nodal;  // natural neighbour's own setting
        VertexList points;
        vrInitVertexList(&points);
        points.count = c.count;  // only the count is read
        EXPECT_EQ(inCheckMinimumPoints2D(points), c.passes);
        if (c.message) {
            EXPECT_TRUE(recorder.said(mkWarning, c.message)) << (recorder.silent() ? "" : recorder.texts()[0]);
        } else {
            EXPECT_TRUE(recorder.silent());
        }
    }
}

TEST(InterpolationFrame, TruncationClampsMinimumFirstThenMaximum) {
    PointSet set;
    fillLattice2D(set, 30, 1, linearField);  // values 1 .. 51
    inOptions2D = Interpolation2DOptions{};
    inOptions2D.method = 0;
    inOptions2D.truncate = 1;
    struct Case {
        double lo, hi;
        double x, y;
        double expected;
    };
    // The unclamped value at (5, 5) is 26. With limits 30 and 20 it goes from 26 to 30 to 20;
    // taking the maximum first would go from 26 to 20 to 30, so that row fixes the order. The last
    // two rows show the default 0 clamped as well, up to 5 and down to -5.
    const Case cases[] = {
        {20, 30, 5, 5, 26},      // inside the range: unchanged
        {30, 40, 5, 5, 30},      // raised to the minimum
        {10, 20, 5, 5, 20},      // lowered to the maximum
        {30, 20, 5, 5, 20},      // min above max: min first, then max wins
        {5, 10, 50, 50, 5},      // outside the hull: the default 0, clamped
        {-10, -5, 50, 50, -5},
    };
    for (const Case& c : cases) {
        inOptions2D.truncateMin = c.lo;
        inOptions2D.truncateMax = c.hi;
        const auto got = run2D(set, {{c.x, c.y}});
        ASSERT_EQ(got.size(), 1u);
        EXPECT_DOUBLE_EQ(got[0], c.expected) << c.lo << ".." << c.hi;
    }
}

TEST(InterpolationFrame, OutsideTheHullTriangleMethodsGiveTheDefaultValue) {
    for (int method : {0, 2}) {
        for (int blend = 0; blend <= 1; ++blend) {
            // The two loops make three runs: method 0, method 1 with weightsComputation 2, and
            // method 2. The skipped pair would only repeat the second, since blend replaces the
            // method.
            if (method == 2 && blend) continue;
            PointSet set;
            fillLattice2D(set, 30, 4, quadraticField);
            inOptions2D = Interpolation2DOptions{};
            inOptions2D.method = blend ? 1 : method;
            inOptions2D.weightsComputation = blend ? 2 : 0;
            inOptions2D.defaultExtrapolationValue = -77.5;
            const auto got = run2D(set, {{-1, 5}, {20, 20}, {5, 11}});
            ASSERT_EQ(got.size(), 3u);
            for (double v : got) EXPECT_EQ(v, -77.5);
        }
    }
}

TEST(InterpolationFrame, UnknownMethodGivesTheDefaultEverywhere) {
    PointSet set;
    fillLattice2D(set, 10, 4, linearField);
    inOptions2D = Interpolation2DOptions{};
    inOptions2D.method = 7;
    inOptions2D.defaultExtrapolationValue = 3.25;
    ASSERT_TRUE(inInitializeInterpolate2D());
    // Preparation refuses the method, yet the evaluation below must still answer, and end and free
    // still close the run.
    EXPECT_FALSE(inPrepareInterpolate2D(&set.list, &set.triangles, 0));
    // Starts at 1 so that the 0 expected below shows the call cleared it: the default for an
    // unknown method does not count as a failure.
    std::uint8_t failed = 1;
    EXPECT_EQ(inInterpolate2D(4, 4, &set.list, &set.triangles, &failed), 3.25);
    EXPECT_EQ(failed, 0);
    inEndInterpolate2D(&set.triangles, &set.list);
    inFreeInterpolate2D();
}

TEST(InterpolationFrame, ValuesDoNotDependOnTheOrderOfTargets) {
    struct Case {
        int method, nodal, weights, local;
    };
    const Case cases[] = {{0, 1, 0, 1}, {1, 1, 0, 1}, {1, 2, 0, 0}, {1, 2, 2, 1}, {2, 1, 0, 1}, {1, 0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.method) + "/" + std::to_string(c.nodal) + "/" + std::to_string(c.weights));
        PointSet set;
        fillUniform2D(set, 300, 99, [](double x, double y) { return std::sin(x) * y; });
        inOptions2D = Interpolation2DOptions{};
        inOptions2D.method = c.method;
        inOptions2D.idwNodalFunction = c.nodal;
        inOptions2D.weightsComputation = c.weights;
        inOptions2D.nodalSearchLocal = c.local;
        inOptions2D.weightsSearchLocal = c.local;
        auto targets = interiorTargets(300, 5, -1.0, 11.0);
        const auto forward = run2D(set, targets);
        // Reversing changes which target precedes which, so a result that leaned on something kept
        // from the previous target would come out different.
        std::reverse(targets.begin(), targets.end());
        const auto backward = run2D(set, targets);
        ASSERT_EQ(forward.size(), backward.size());
        const std::size_t n = forward.size();
        // Target i of the first run is target n - 1 - i of the second: with n = 300, forward[0]
        // pairs with backward[299]. The tolerance leaves room for rounding.
        for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(forward[i], backward[n - 1 - i], 1e-12);
    }
}

TEST(InterpolationFrame, PreparationRestoresTheTriangulationMethodAndEndFreesTriangles) {
    for (int count : {150, 250}) {
        PointSet set;
        fillUniform2D(set, count, 6, linearField);
        inOptions2D = Interpolation2DOptions{};
        inOptions2D.method = 0;
        // A global apart from inOptions2D, so the reset above does not touch it. Whatever
        // preparation does with it, the value must be 1 again afterwards.
        tinOptions.triangulationMethod = 1;
        ASSERT_TRUE(inInitializeInterpolate2D());
        ASSERT_TRUE(inPrepareInterpolate2D(&set.list, &set.triangles, 0));
        EXPECT_EQ(tinOptions.triangulationMethod, 1);
        EXPECT_GT(set.triangles.count, 0);
        inEndInterpolate2D(&set.triangles, &set.list);
        EXPECT_EQ(set.triangles.count, 0);
        EXPECT_EQ(set.triangles.first, nullptr);
        // The vertices outlive the triangles, so a link left here would point at a triangle that
        // is gone.
        for (TinVertex* v : set.inOrder) EXPECT_EQ(v->triangles, nullptr);
        inFreeInterpolate2D();
    }
}

TEST(InterpolationFrame, LinearValuesAgreeOnSharedEdgesAndCorners) {
    PointSet set;
    // This field is not linear, so neighbouring triangles generally lie in different planes and
    // their agreement on the common edge means something.
    fillUniform2D(set, 50, 13, [](double x, double y) { return x * y; });
    inOptions2D = Interpolation2DOptions{};
    inOptions2D.method = 0;
    ASSERT_TRUE(inInitializeInterpolate2D());
    ASSERT_TRUE(inPrepareInterpolate2D(&set.list, &set.triangles, 0));
    for (TinTriangle* t = set.triangles.first; t; t = t->next) {
        for (int k = 0; k < 3; ++k) {
            // Side k runs from corner k to corner (k + 1) % 3. On the hull there is no neighbour
            // to compare with, and the side is passed over.
            TinTriangle* n = trGetAdjacentTriangle(t, k);
            if (!n) continue;
            const TinVertex* a = t->corners[k];
            const TinVertex* b = t->corners[(k + 1) % 3];
            for (double s : {0.0, 0.3, 0.5, 1.0}) {
                const double x = a->x + s * (b->x - a->x), y = a->y + s * (b->y - a->y);
                EXPECT_NEAR(inComputeTriangleLinearValue(t, x, y), inComputeTriangleLinearValue(n, x, y), 1e-9);
            }
        }
    }
    inEndInterpolate2D(&set.triangles, &set.list);
    inFreeInterpolate2D();
}

TEST(InterpolationFrame, FlatTrianglesGiveTheirCornersMean) {
    PointSet set;
    TinVertex* a = set.add(0, 0, 1, 10);
    TinVertex* b = set.add(1, 1, 2, 20);
    TinVertex* c = set.add(2, 2, 6, 30);
    TriangleList list;
    trInitTriangleList(&list);
    TinTriangle* t = nullptr;
    trNewTriangle(&list, &t);
    ASSERT_NE(t, nullptr);
    t->corners[0] = a;
    t->corners[1] = b;
    t->corners[2] = c;
    // The point is corner b, whose own value is 2, so the expected 3 is the mean, (1 + 2 + 6) / 3,
    // and not b's value. The elevation is (10 + 20 + 30) / 3 = 20. Three corners on one line do
    // not determine a plane.
    EXPECT_DOUBLE_EQ(inComputeTriangleLinearValue(t, 1, 1), 3.0);
    EXPECT_DOUBLE_EQ(inComputeTriangleElevation(t, 1, 1), 20.0);
    trFreeTriangleList(&list);
}

TEST(InterpolationFrame, TriangleMethodsUseEachRunsOwnData) {
    // Two runs over the same points with different values: the second run's
    // triangles may sit where the first one's were, and nothing of the
    // first run's planes or patches may answer for them.
    PointSet set;
    fillUniform2D(set, 300, 17, linearField);
    auto other = [](double x, double y) { return -4 * x + 0.5 * y + 7; };
    const auto targets = interiorTargets(200, 19);
    for (int method : {0, 2}) {
        SCOPED_TRACE("method " + std::to_string(method));
        inOptions2D = Interpolation2DOptions{};
        inOptions2D.method = method;
        // The previous method's pass left the other field in the vertices, so the first one has to
        // be written again.
        for (TinVertex* v : set.inOrder) v->value = static_cast<float>(linearField(v->x, v->y));
        const auto first = run2D(set, targets);
        for (TinVertex* v : set.inOrder) v->value = static_cast<float>(other(v->x, v->y));
        const auto second = run2D(set, targets);
        ASSERT_EQ(first.size(), targets.size());
        ASSERT_EQ(second.size(), targets.size());
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const auto [x, y] = targets[i];
            // At (5, 5) the fields are 26 and -10.5, with allowed errors of 0.027 and 0.0115; a
            // plane left from the other run would miss by 36.5. The margin also covers vertex
            // values stored as float.
            EXPECT_NEAR(first[i], linearField(x, y), 1e-3 * (1 + std::fabs(linearField(x, y))));
            EXPECT_NEAR(second[i], other(x, y), 1e-3 * (1 + std::fabs(other(x, y))));
        }
    }
}

namespace {

// Linear and Clough-Tocher values come from the triangles alone: when the
// triangulation is refused the run stops (with the triangulation's own
// message) instead of giving every target the default value.
TEST(InterpolationFrame, TriangleMethodsStopWhenTheTriangulationFails) {
    struct Case {
        const char* name;
        std::vector<std::array<double, 2>> points;
        const char* says;
    };
    // The rows hold six or seven points, enough for both methods by the minimum check, so a
    // refusal is not for want of points.
    const Case cases[] = {
        {"a repeated point", {{0, 0}, {10, 0}, {0, 10}, {10, 10}, {5, 5}, {5, 5}, {2, 7}},
         "Please remove duplicate vertices."},
        {"a point that is not a number", {{0, 0}, {10, 0}, {0, 10}, {10, 10}, {5, NAN}, {2, 7}},
         "that is not a number"},
        {"all on one line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}},
         "all the vertices lie on one line"},
    };
    for (const Case& c : cases)
        for (int method : {0, 2}) {
            SCOPED_TRACE(std::string(c.name) + ", method " + std::to_string(method));
            PointSet set;
            for (const auto& p : c.points) set.add(p[0], p[1], p[0] + p[1]);
            inOptions2D = Interpolation2DOptions{};
            inOptions2D.method = method;
            MessageRecorder messages;
            // Starts true so that the false expected below has to come from run2D.
            bool prepared = true;
            const auto got = run2D(set, {{3, 3}}, &prepared);
            EXPECT_FALSE(prepared);
            // Nothing comes back, not even one default per target, so a stopped run cannot be
            // mistaken for targets outside the hull.
            EXPECT_TRUE(got.empty());
            ASSERT_FALSE(messages.texts().empty());
            EXPECT_NE(messages.texts().front().find(c.says), std::string::npos) << messages.texts().front();
        }
    // The options are global, and the last row's method would otherwise carry over into whatever
    // runs next.
    inOptions2D = Interpolation2DOptions{};
}

}  // namespace
