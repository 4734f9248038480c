// The hidden-line removal on a recorded canvas of 100 x 100 pixels: points
// that merge, segments within a pixel, shared edges, vectors along one
// line, an edge against its own polygon, points on an outline, polygons
// with no drawn edge, lines cut where a nearer edge crosses them, the
// intersection line of two polygons, the line style left behind, memory
// that runs out, and input that is not sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "foundation/heap.h"
#include "render/backends/hidden_line.h"
#include "render/draw_recorder.h"
#include "support/message_log.h"

namespace hidden_line_test {

namespace {

constexpr int kSize = 100;

// A point given in canvas pixels with a depth 0..1.
ClipVertex px(double x, double y, double depth) { return ClipVertex{x / kSize, y / kSize, depth, 1.0}; }

class HiddenLine : public testing::Test {
protected:
    void SetUp() override {
        rec_.ownCanvas();
        ASSERT_EQ(hlInitHiddenLine(20, 16), 0);
        for (int c = 0; c < 20; ++c) ASSERT_EQ(hlStoreCol(c / 19.0, 0.5, 1.0 - c / 19.0), c + 1);
    }
    void TearDown() override { hliFreeHiddenLine(); }

    int poly(std::vector<ClipVertex> points, std::vector<int> flags, int colour = 2) {
        return hlStorePoly(static_cast<int>(points.size()), points.data(), nullptr, 0, nullptr, nullptr, flags.data(),
                           colour);
    }
    int vect(ClipVertex a, ClipVertex b, int colour = 2) {
        const ClipVertex ends[2] = {a, b};
        return hlStoreVect(ends, nullptr, -1, -1, colour, nullptr);
    }
    void counts(int* polygons, int* vectors) { hliPassCounts(polygons, vectors, nullptr); }
    // The total length drawn.
    double inked() const {
        double sum = 0.0;
        for (const DrawnSegment& s : rec_.segments) sum += std::hypot(s.x1 - s.x0, s.y1 - s.y0);
        return sum;
    }
    // The length drawn level along row y between x0 and x1.
    double inkedAlong(double y, double x0, double x1) const {
        double sum = 0.0;
        for (const DrawnSegment& s : rec_.segments)
            if (std::fabs(s.y0 - y) < 1e-9 && std::fabs(s.y1 - y) < 1e-9)
                sum += std::max(0.0, std::min(x1, std::max(s.x0, s.x1)) - std::max(x0, std::min(s.x0, s.x1)));
        return sum;
    }
    // The length drawn in pieces whose midpoints lie within the box.
    double inkedIn(double x0, double y0, double x1, double y1) const {
        double sum = 0.0;
        for (const DrawnSegment& s : rec_.segments) {
            const double mx = (s.x0 + s.x1) / 2.0, my = (s.y0 + s.y1) / 2.0;
            if (mx >= x0 && mx <= x1 && my >= y0 && my <= y1) sum += std::hypot(s.x1 - s.x0, s.y1 - s.y0);
        }
        return sum;
    }

    DrawRecorder rec_{kSize, kSize};
};

// A square in the plane z = depth, corners (x0, y0) to (x1, y1).
std::vector<ClipVertex> square(double x0, double y0, double x1, double y1, double depth) {
    return {px(x0, y0, depth), px(x1, y0, depth), px(x1, y1, depth), px(x0, y1, depth)};
}

TEST_F(HiddenLine, StoringKeepsWhatADrawingNeeds) {
    struct Case {
        const char* what;
        std::vector<ClipVertex> points;
        std::vector<int> flags;
        int polygons, vectors, freeVectors;
    };
    const double tiny = 0.00001;
    const Case cases[] = {
        {"a triangle, every edge drawn", {px(10, 10, 0.5), px(60, 10, 0.5), px(10, 60, 0.5)}, {1, 1, 1}, 1, 3, 0},
        {"a triangle with one drawn edge", {px(10, 10, 0.5), px(60, 10, 0.5), px(10, 60, 0.5)}, {0, 1, 0}, 1, 1, 0},
        {"merging to two points, the remaining edge drawn",
         {px(10, 10, 0.5), px(10 + tiny, 10, 0.5), px(50, 50, 0.5)}, {0, 1, 0}, 0, 1, 1},
        {"merging to two points, no remaining edge drawn",
         {px(10, 10, 0.5), px(10 + tiny, 10, 0.5), px(50, 50, 0.5)}, {1, 0, 0}, 0, 0, 0},
        {"merging to one point", {px(10, 10, 0.5), px(10 + tiny, 10, 0.5), px(10, 10 + tiny, 0.5)}, {1, 1, 1}, 0, 0, 0},
        {"an edge within one pixel is no vector", {px(10.2, 10.2, 0.5), px(10.7, 10.6, 0.5), px(40, 40, 0.5)},
         {1, 1, 1}, 1, 2, 0},
        {"twelve points", {px(50, 10, .5), px(70, 15, .5), px(85, 30, .5), px(90, 50, .5), px(85, 70, .5),
                           px(70, 85, .5), px(50, 90, .5), px(30, 85, .5), px(15, 70, .5), px(10, 50, .5),
                           px(15, 30, .5), px(30, 15, .5)},
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hliFreeHiddenLine();
        ASSERT_EQ(hlInitHiddenLine(20, 4), 0);
        ASSERT_EQ(hlStoreCol(0, 0, 0), 1);
        ASSERT_EQ(hlStoreCol(1, 1, 1), 2);
        EXPECT_EQ(poly(c.points, c.flags), 0);
        int polygons = 0, vectors = 0;
        counts(&polygons, &vectors);
        EXPECT_EQ(polygons, c.polygons);
        EXPECT_EQ(vectors, c.vectors);
        int free = 0;
        for (int i = 0; i < vectors; ++i) {
            HlVect v{};
            ASSERT_TRUE(hliVectorAt(i, nullptr, nullptr, &v));
            if (v.poly0 == -1 && v.poly1 == -1) ++free;
        }
        EXPECT_EQ(free, c.freeVectors);
    }
}

TEST_F(HiddenLine, SegmentsWithinOnePixelAreNotStored) {
    struct Case {
        ClipVertex a, b;
        int vectors;
    };
    const Case cases[] = {
        {px(10.2, 10.2, 0.1), px(10.8, 10.9, 0.9), 0},
        {px(10.9, 10.5, 0.1), px(11.1, 10.5, 0.1), 1},
        {px(40, 40, 0.1), px(40, 40, 0.9), 0},
    };
    for (const Case& c : cases) {
        hliFreeHiddenLine();
        ASSERT_EQ(hlInitHiddenLine(20, 4), 0);
        ASSERT_EQ(hlStoreCol(0, 0, 0), 1);
        EXPECT_EQ(vect(c.a, c.b, 1), 0);
        int vectors = 0;
        counts(nullptr, &vectors);
        EXPECT_EQ(vectors, c.vectors);
    }
}

TEST_F(HiddenLine, ASharedEdgeIsOneVectorThatNeitherPolygonHides) {
    // A fold: the two triangles meet along x = 50 at different slopes in
    // depth, so they would cut each other along the shared edge.
    ASSERT_EQ(poly({px(20, 20, 0.2), px(50, 20, 0.5), px(50, 80, 0.5)}, {1, 1, 1}), 0);
    ASSERT_EQ(poly({px(50, 20, 0.5), px(80, 50, 0.9), px(50, 80, 0.5)}, {1, 1, 1}), 0);
    int polygons = 0, vectors = 0;
    counts(&polygons, &vectors);
    EXPECT_EQ(polygons, 2);
    EXPECT_EQ(vectors, 5);
    bool shared = false;
    for (int i = 0; i < vectors; ++i) {
        HlVect v{};
        ASSERT_TRUE(hliVectorAt(i, nullptr, nullptr, &v));
        if (v.poly0 != v.poly1) {
            shared = true;
            EXPECT_EQ(v.poly0, 0);
            EXPECT_EQ(v.poly1, 1);
        }
    }
    EXPECT_TRUE(shared);
    hlHidlin();
    // Every edge drawn whole, the shared one once, and no intersection line.
    const double perimeters = 30 + std::hypot(30, 60) + 60 + std::hypot(30, 30) * 2;
    EXPECT_NEAR(inked(), perimeters, 1e-6);
    EXPECT_NEAR(inkedIn(49.5, 20, 50.5, 80), 60.0, 1e-6);
}

TEST_F(HiddenLine, AVectorAlongAnothersLineIsNotSplit) {
    ASSERT_EQ(vect(px(10, 50, 0.5), px(60, 50, 0.5)), 0);
    ASSERT_EQ(vect(px(30, 50, 0.1), px(90, 50, 0.1)), 0);
    ASSERT_EQ(vect(px(20, 20, 0.9), px(20, 80, 0.9)), 0);
    hlHidlin();
    // The level vectors each in one piece; the upright one, behind, split
    // where the first crosses it (at y 50), so in two.
    EXPECT_EQ(rec_.count("line"), 4);
    EXPECT_NEAR(inked(), 50 + 60 + 60, 1e-6);
}

TEST_F(HiddenLine, WhatHidesAPieceAndWhatDoesNot) {
    struct Case {
        const char* what;
        double lineDepth;
        std::vector<int> squareFlags;
        double ink;      // the line's length drawn
        double inkOver;  // of which over the square (x 30..70)
    };
    const Case cases[] = {
        // Split where the square's upright edges cross it, its middle hidden.
        {"behind a square with its edges", 0.9, {1, 1, 1, 1}, 40, 0},
        // Nothing splits it; its midpoint behind the square hides it all.
        {"behind a square without edges", 0.9, {0, 0, 0, 0}, 0, 0},
        {"in front of the square", 0.05, {1, 1, 1, 1}, 80, 40},
        {"in front of a square without edges", 0.05, {0, 0, 0, 0}, 80, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec_.clear();
        rec_.segments.clear();
        hliFreeHiddenLine();
        ASSERT_EQ(hlInitHiddenLine(20, 4), 0);
        ASSERT_EQ(hlStoreCol(0, 0, 0), 1);
        ASSERT_EQ(hlStoreCol(1, 0, 0), 2);
        ASSERT_EQ(poly(square(30, 20, 70, 80, 0.1), c.squareFlags, 1), 0);
        ASSERT_EQ(vect(px(10, 50, c.lineDepth), px(90, 50, c.lineDepth), 2), 0);
        hlHidlin();
        EXPECT_NEAR(inkedAlong(50, 0, 100), c.ink, 1e-6);
        EXPECT_NEAR(inkedAlong(50, 30, 70), c.inkOver, 1e-6);
    }
}

TEST_F(HiddenLine, AnEdgeIsNeverHiddenByItsOwnPolygon) {
    // Steep in depth: the plane test would put points of its own edges
    // behind it.
    ASSERT_EQ(poly({px(10, 10, 0.0), px(90, 20, 1.0), px(30, 90, 0.3)}, {1, 1, 1}), 0);
    hlHidlin();
    EXPECT_NEAR(inked(), std::hypot(80, 10) + std::hypot(60, 70) + std::hypot(20, 80), 1e-6);
}

TEST_F(HiddenLine, APointOnAnOutlineCountsAsInside) {
    const double xs[] = {10, 50, 50, 10, 10};
    const double ys[] = {10, 10, 40, 40, 10};
    struct Case {
        double x, y;
        int expected;
    };
    const Case cases[] = {
        {30, 25, 1}, {60, 25, -1}, {30, 5, -1}, {30, 10, 0}, {50, 25, 0}, {50, 40, 0}, {10, 10, 0}, {50.0005, 25, 0},
        {5, 10, -1}, {5, 40, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hliClassifyPt2D(xs, ys, 4, c.x, c.y), c.expected) << c.x << ", " << c.y;
    // A triangle's vertex on the probing line counts once.
    const double tx[] = {10, 50, 30, 10};
    const double ty[] = {40, 40, 10, 40};
    EXPECT_EQ(hliClassifyPt2D(tx, ty, 3, 30, 25), 1);
    EXPECT_EQ(hliClassifyPt2D(tx, ty, 3, 45, 10), -1);
    // A line behind a square, along the square's top side: its midpoint
    // lies on the outline and counts as inside, so the square hides it.
    ASSERT_EQ(poly(square(30, 20, 70, 80, 0.1), {0, 0, 0, 0}, 1), 0);
    ASSERT_EQ(vect(px(30, 20, 0.8), px(70, 20, 0.8)), 0);
    hlHidlin();
    EXPECT_EQ(rec_.count("line"), 0);
}

TEST_F(HiddenLine, PolygonsWithoutADrawnEdgeDrawNothing) {
    // Two squares that pass through each other: without a drawn edge there
    // is no vector, and so no intersection line either.
    ASSERT_EQ(poly(square(20, 20, 70, 70, 0.2), {0, 0, 0, 0}), 0);
    ASSERT_EQ(poly({px(30, 30, 0.0), px(80, 30, 0.0), px(80, 80, 0.9), px(30, 80, 0.9)}, {0, 0, 0, 0}), 0);
    hlHidlin();
    EXPECT_EQ(rec_.count("line"), 0);
    EXPECT_EQ(rec_.count("move"), 0);
}

TEST_F(HiddenLine, PolygonsThatPassThroughEachOtherDrawTheirCut) {
    // A level square at depth 0.5 and a tilted one whose depth runs from
    // 0 at y 20 to 1 at y 80: they cut along y 50 over x 30..70.
    ASSERT_EQ(poly(square(20, 20, 70, 80, 0.5), {1, 1, 1, 1}, 1), 0);
    ASSERT_EQ(poly({px(30, 20, 0.0), px(80, 20, 0.0), px(80, 80, 1.0), px(30, 80, 1.0)}, {1, 1, 1, 1}, 2), 0);
    hlHidlin();
    EXPECT_NEAR(inkedIn(30.5, 49.5, 69.5, 50.5), 40.0, 1e-6);
    // Below the cut the tilted square lies behind: the level one's right
    // edge (x 70) shows there and the tilted one's left edge (x 30) not.
    EXPECT_NEAR(inkedIn(69.5, 51, 70.5, 79), 30.0, 1e-6);
    EXPECT_NEAR(inkedIn(29.5, 51, 30.5, 79), 0.0, 1e-6);
    EXPECT_NEAR(inkedIn(29.5, 21, 30.5, 49), 30.0, 1e-6);
}

TEST_F(HiddenLine, TheLineStyleIsSolidWidthOneAfterwards) {
    for (int withVector = 0; withVector < 2; ++withVector) {
        rec_.clear();
        hliFreeHiddenLine();
        ASSERT_EQ(hlInitHiddenLine(20, 4), 0);
        ASSERT_EQ(hlStoreCol(0, 0, 0), 1);
        if (withVector) {
            ASSERT_EQ(vect(px(10, 10, 0.5), px(60, 60, 0.5), 1), 0);
        }
        hlHidlin();
        const std::vector<DrawnCall> styles = rec_.only("lineStyle");
        ASSERT_FALSE(styles.empty());
        EXPECT_EQ(styles.back().a, 0.0);
        EXPECT_EQ(styles.back().n, 1);
        EXPECT_EQ(rec_.calls.back().op, "lineStyle");
    }
}

TEST_F(HiddenLine, InputThatIsNotSoundIsLeftOutOrRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(poly({px(10, 10, 0.5), ClipVertex{nan, 0.5, 0.5, 1}, px(10, 60, 0.5)}, {1, 1, 1}), 0);
    EXPECT_EQ(vect(px(10, 10, 0.5), ClipVertex{0.5, inf, 0.5, 1}), 0);
    EXPECT_EQ(vect(px(10, 10, nan), px(50, 50, 0.5)), 0);
    int polygons = 0, vectors = 0, points = 0;
    hliPassCounts(&polygons, &vectors, &points);
    EXPECT_EQ(polygons + vectors + points, 0);
    // Colours the table does not hold, and too few points.
    EXPECT_EQ(poly(square(10, 10, 20, 20, 0.5), {1, 1, 1, 1}, 0), 1);
    EXPECT_EQ(poly(square(10, 10, 20, 20, 0.5), {1, 1, 1, 1}, 21), 1);
    EXPECT_EQ(vect(px(10, 10, 0.5), px(50, 50, 0.5), 99), 1);
    EXPECT_EQ(hlStorePoly(1, std::vector<ClipVertex>{px(1, 1, 0)}.data(), nullptr, 0, nullptr, nullptr, nullptr, 1), 1);
    // A segment running far off the canvas is cut at its edges.
    EXPECT_EQ(vect(ClipVertex{-5.0, 0.5, 0.5, 1}, ClipVertex{7.0, 0.5, 0.5, 1}), 0);
    EXPECT_EQ(vect(ClipVertex{-5.0, -1.0, 0.5, 1}, ClipVertex{-1.0, 3.0, 0.5, 1}), 0);
    hlHidlin();
    ASSERT_EQ(rec_.segments.size(), 1u);
    for (const DrawnSegment& s : rec_.segments)
        for (double v : {s.x0, s.y0, s.x1, s.y1}) {
            EXPECT_GE(v, 0.0);
            EXPECT_LE(v, kSize);
        }
    EXPECT_NEAR(inked(), kSize, 1e-9);
}

TEST_F(HiddenLine, MemoryThatRunsOutIsReportedByName) {
    zuvtest::MessageLog log;
    bool completed = false, sawDrawingStop = false;
    for (long fail = 0; fail < 400 && !completed; ++fail) {
        hliFreeHiddenLine();
        rec_.clear();
        log.clear();
        utFailAllocationAfter(fail);
        bool ok = hlInitHiddenLine(20, 2) == 0;
        if (ok) ok = hlStoreCol(0, 0, 0) == 1;
        for (int i = 0; ok && i < 40; ++i) {
            const double x = 5 + (i * 7) % 60, y = 5 + (i * 11) % 60;
            ok = poly({px(x, y, 0.1 + 0.02 * i), px(x + 30, y + 5, 0.9 - 0.02 * i), px(x + 10, y + 30, 0.5)}, {1, 1, 1},
                      1) == 0;
        }
        if (ok) hlHidlin();
        utFailAllocationAfter(-1);
        if (log.empty()) {
            completed = ok;
            continue;
        }
        const std::string& text = log.all()[0].second;
        // Out of memory while drawing stops the drawing, and the warning
        // that the picture is not whole follows the report.
        if (text.find("hliIntersectVectors") != std::string::npos) {
            sawDrawingStop = true;
            ASSERT_EQ(log.all().size(), 2u) << fail;
            EXPECT_NE(log.all()[1].second.find("Unknown error. (uiError)"), std::string::npos) << log.all()[1].second;
            continue;
        }
        ASSERT_EQ(log.all().size(), 1u) << fail;
        bool named = false;
        for (const char* name :
             {"hlInitHiddenLine", "hlStorePoly", "hlStoreVect", "hliPrePoly", "hliPreVect", "hlHidlin"})
            named = named || text.find(name) != std::string::npos;
        EXPECT_TRUE(named) << text;
    }
    EXPECT_TRUE(completed);
    EXPECT_TRUE(sawDrawingStop);
    hliFreeHiddenLine();
}

}  // namespace

}  // namespace hidden_line_test
