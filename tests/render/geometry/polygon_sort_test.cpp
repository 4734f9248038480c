/*
 * Checks the list of filled polygons by drawing it into a CanvasRecorder and reading back the
 * calls that arrive. Each test creates the recorder, sizes the list with pfInitPolyFill, adds
 * polygons or wide lines, and then lets pfDrawPolygons paint and empty it. Records have to be
 * inspected through pfGetPolygon before that draw, because nothing is left afterwards. A colour's
 * first component either picks a palette entry, as -100 minus its number, or is a position on the
 * colour ramp.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "canvas_recorder.h"
#include "render/geometry/clip.h"
#include "render/geometry/polygon_sort.h"

namespace {

const double kRed[3] = {0.0, 0, 0};        // ramp position 0
const double kPalette1[3] = {-101, 0, 0};  // palette entry 1
const double kPalette5[3] = {-105, 0, 0};

// The outline lines drawn after each fill, in drawing order.
std::vector<int> outlineCounts(const CanvasRecorder& r) {
    // A fill opens a new counter and the unit lines after it count towards it, so a polygon
    // without an outline shows up as 0. Lines ahead of the first fill are dropped, as there is no
    // counter to raise.
    std::vector<int> counts;
    for (const CanvasCall& c : r.calls) {
        if (c.op == "fill") counts.push_back(0);
        if (c.op == "lineUnit" && !counts.empty()) ++counts.back();
    }
    return counts;
}

}  // namespace

TEST(PolygonList, TrianglesAreOutlinedButForTheirSkippedEdges) {
    CanvasRecorder r;
    ASSERT_EQ(pfInitPolyFill(3), 0);
    const ClipVertex tri[3] = {{0.1, 0.1, 0.5, 0}, {0.5, 0.1, 0.5, 0}, {0.3, 0.5, 0.5, 0}};
    // The depths 3, 2, 1 fall in the order of adding, so the sorted drawing keeps that order and
    // the counts below can be matched to the last argument: 0 gives three lines, 1 leaves one out,
    // -1 gives three again.
    ASSERT_TRUE(pfAddPolygon(3, tri, 3.0, kPalette5, 0));
    ASSERT_TRUE(pfAddPolygon(3, tri, 2.0, kPalette5, 1));
    ASSERT_TRUE(pfAddPolygon(3, tri, 1.0, kPalette5, -1));  // a facet: every edge
    const FillPolygon* f = pfGetPolygon(0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->points[3].x, 0.1);  // closed by point 0 again
    pfDrawPolygons();
    EXPECT_EQ(outlineCounts(r), (std::vector<int>{3, 2, 3}));
    // The closing line of the full outline returns to point 0.
    const auto lines = r.only("lineUnit");
    // Index 2 is the third line of the first polygon drawn, the one added with 0 as its last
    // argument.
    EXPECT_EQ(lines[2].a, 0.1);
    EXPECT_EQ(lines[2].b, 0.1);
    EXPECT_EQ(pfGetPolygonCount(), 0);  // drawn and freed
}

TEST(PolygonList, EntriesAreDrawnFromTheFarthestToTheNearest) {
    CanvasRecorder r;
    ASSERT_EQ(pfInitPolyFill(4), 0);
    const ClipVertex tri[3] = {{0.1, 0.1, 0, 0}, {0.5, 0.1, 0, 0}, {0.3, 0.5, 0, 0}};
    const double depths[4] = {0.3, 0.9, 0.1, 0.5};
    for (int i = 0; i < 4; ++i) {
        // The colour serves as a name tag: entry i is filled with -100 - i, so the first number of
        // a recorded fill tells which entry was drawn. Entry 1, the deepest at 0.9, therefore
        // appears first as -101.
        const double color[3] = {-100.0 - i, 0, 0};
        pfAddPolygon(3, tri, depths[i], color, 0);
    }
    pfDrawPolygons();
    std::vector<double> order;
    for (const CanvasCall& c : r.only("fill")) order.push_back(c.a);
    // Depths 0.9, 0.5, 0.3, 0.1: the smallest depth last, over the others.
    EXPECT_EQ(order, (std::vector<double>{-101, -103, -100, -102}));
}

TEST(PolygonList, FillAndOutlineColours) {
    struct Case {
        const char* what;
        double color[3];
        double ramp[3];
        bool white;
        double fillFirst;
    };
    // The outline is black except on dark fills. Palette 1 and the ramp colour 0.0005 get a white
    // one, yet a ramp colour of exactly 0, 0, 0 keeps black.
    const Case cases[] = {
        {"palette 1", {-101, 0, 0}, {1, 0, 0}, true, -101},
        {"palette 5", {-105, 0, 0}, {1, 0, 0}, false, -105},
        {"ramp pure red", {0.0, 0, 0}, {1, 0, 0}, false, 1.0},
        {"ramp exactly black", {0.5, 0, 0}, {0, 0, 0}, false, 0.0},
        {"ramp nearly black", {0.5, 0, 0}, {0.0005, 0, 0}, true, 0.0005},
    };
    for (const Case& c : cases) {
        CanvasRecorder r;
        // The recorder answers a ramp lookup with these three numbers, so they must be in place
        // before the drawing asks for them.
        std::copy(c.ramp, c.ramp + 3, r.ramp);
        ASSERT_EQ(pfInitPolyFill(1), 0);
        const ClipVertex tri[3] = {{0.1, 0.1, 0, 0}, {0.5, 0.1, 0, 0}, {0.3, 0.5, 0, 0}};
        pfAddPolygon(3, tri, 1.0, c.color, 0);
        pfDrawPolygons();
        const auto fills = r.only("fill");
        ASSERT_EQ(fills.size(), 1u) << c.what;
        EXPECT_EQ(fills[0].a, c.fillFirst) << c.what;
        // Only ramp colours are looked up; the recorded call carries the position asked for, not
        // the colour returned.
        if (c.color[0] > -99) {
            EXPECT_EQ(r.only("ramp").at(0).a, c.color[0]) << c.what;
        }
        const auto rgb = r.only("rgb");
        ASSERT_EQ(rgb.size(), 1u) << c.what;
        EXPECT_EQ(rgb[0].a, c.white ? 1.0 : 0.0) << c.what;
        EXPECT_EQ(rgb[0].c, c.white ? 1.0 : 0.0) << c.what;
    }
}

TEST(PolygonList, WideLinesAreUnoutlinedQuadrilateralsOfTheirWidth) {
    CanvasRecorder r(400, 300);
    ASSERT_EQ(pfInitPolyFill(4), 0);
    EXPECT_EQ(r.only("size").at(0).a, 0);   // window 0
    EXPECT_EQ(r.only("size").at(0).b, -1);  // its own canvas
    // The last point lies 0.00005 pixel from the first, inside the 1e-4 limit, so the third line
    // below adds no record and the count stays at 2.
    const ClipVertex a{100, 100, 0.2, 0}, b{200, 100, 0.6, 0}, c{200, 200, 0.6, 0}, same{100.00005, 100, 0, 0};
    pfAddWideLine(&a, &b, kRed, 4);
    pfAddWideLine(&a, &c, kRed, 4);
    pfAddWideLine(&a, &same, kRed, 4);  // ends within 1e-4 pixel: nothing
    ASSERT_EQ(pfGetPolygonCount(), 2);

    const FillPolygon* h = pfGetPolygon(0);
    EXPECT_EQ(h->count, 4);
    double lo = 1e9, hi = -1e9;
    // Stored points are fractions of the canvas, while wide lines are given in pixels. Multiplying
    // by the height of 300 brings the band back to pixels.
    for (int k = 0; k < 4; ++k) {
        lo = std::min(lo, h->points[k].y * 300);
        hi = std::max(hi, h->points[k].y * 300);
    }
    EXPECT_NEAR(hi - lo, 4.0, 1e-9);
    // A wide line has one depth, the mean of its ends: (0.2 + 0.6) / 2 = 0.4.
    EXPECT_NEAR(h->depth, 0.4, 1e-12);

    // 45 degrees: the offset is width / 2 along each axis, so the band is
    // 4 / sqrt(2) wide across.
    const FillPolygon* d = pfGetPolygon(1);
    const double px = d->points[0].x * 400 - 100, py = d->points[0].y * 300 - 100;
    // |px - py| / sqrt(2) is the distance of this corner from the centre line x = y, and doubling
    // it covers both sides. A width of 2.8284 means px and py differ by 2.
    EXPECT_NEAR(2 * std::fabs(px - py) / std::sqrt(2.0), 2.8284, 1e-4);

    pfDrawPolygons();
    EXPECT_EQ(outlineCounts(r), (std::vector<int>{0, 0}));
}

TEST(PolygonList, WideLinesOffTheCanvasAreClippedAndStillUnoutlined) {
    CanvasRecorder r(100, 100);
    ASSERT_EQ(pfInitPolyFill(2), 0);
    // Across the top-right corner: the clip makes more than four points.
    const ClipVertex a{85, 10, 1, 0}, b{160, -40, 3, 0};
    pfAddWideLine(&a, &b, kPalette5, 30);
    ASSERT_EQ(pfGetPolygonCount(), 1);
    const FillPolygon* f = pfGetPolygon(0);
    EXPECT_GT(f->count, 4);
    EXPECT_LE(f->count, pfMaxPoints);
    for (int k = 0; k < f->count; ++k) {
        EXPECT_TRUE(f->points[k].x >= 0 && f->points[k].x <= 1);
        EXPECT_TRUE(f->points[k].y >= 0 && f->points[k].y <= 1);
    }
    // The closing copy of point 0 sits behind the last clipped point, so the array needs room for
    // count + 1 points.
    EXPECT_EQ(f->points[f->count].x, f->points[0].x);
    // Entirely off the canvas: nothing.
    const ClipVertex c{300, 300, 0, 0}, d{400, 310, 0, 0};
    pfAddWideLine(&c, &d, kPalette5, 4);
    EXPECT_EQ(pfGetPolygonCount(), 1);
    pfDrawPolygons();
    EXPECT_EQ(outlineCounts(r), (std::vector<int>{0}));
}

TEST(PolygonList, LimitsOfTheList) {
    CanvasRecorder r;
    // A list for no polygons is refused with 1, before any canvas size is asked for.
    EXPECT_EQ(pfInitPolyFill(0), 1);
    EXPECT_EQ(r.count("size"), 0);
    ASSERT_EQ(pfInitPolyFill(1), 0);
    ClipVertex eight[9];
    // The array holds nine points so that the refused call with a count of 9 still has real points
    // behind it.
    for (int k = 0; k < 9; ++k) eight[k] = {0.1 * k, 0.5, 0, 0};
    // No points counts as success but makes no record, whereas too many points is a failure.
    EXPECT_TRUE(pfAddPolygon(0, eight, 0, kPalette1, 0));
    EXPECT_EQ(pfGetPolygonCount(), 0);
    EXPECT_FALSE(pfAddPolygon(9, eight, 0, kPalette1, 0));
    ASSERT_TRUE(pfAddPolygon(8, eight, 0, kPalette1, 0));
    EXPECT_EQ(pfGetPolygon(0)->points[8].x, 0.0);
    // n + 1 records were made: one more fits, then the list is full.
    EXPECT_TRUE(pfAddPolygon(3, eight, 0, kPalette1, 0));
    EXPECT_FALSE(pfAddPolygon(3, eight, 0, kPalette1, 0));
    pfDrawPolygons();
    EXPECT_EQ(r.count("fill"), 2);
    pfDrawPolygons();  // nothing left
    EXPECT_EQ(r.count("fill"), 2);
}
