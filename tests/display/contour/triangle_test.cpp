// Contour lines and colour bands of single triangles, and of a random TIN
// under a linear field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <map>

#include "contour_fixture.h"
#include "ui/display/contour/contour_ui.h"

namespace triangle_test {
namespace {

// Contours one right triangle with legs of 100, then a random TIN, and checks what a ContourScene
// has recorded against geometry worked out separately. The order is the same throughout: create
// the scene, fill contourOptions, initialise the intervals, then draw. Lines arrive in
// scene.segments and bands in scene.polygons. The TIN tests use a linear field, which linear
// interpolation inside a triangle reproduces, so lines and bands over the whole square have known
// lengths and areas.
const double P1[3] = {0, 0, 0}, P2[3] = {0, 100, 0}, P3[3] = {100, 0, 0};

// The option and the interval are in place before the levels are initialised from them; note that
// max comes before min in the arguments.
void useInterval(double interval, double max, double min) {
    contourOptions.intervalOption = 1;
    contourOptions.contourInterval = interval;
    cnInitContourIntervals(max, min);
}

bool near(WorldPoint p, double x, double y) { return std::fabs(p.x - x) < 1e-6 && std::fabs(p.y - y) < 1e-6; }

TEST(TriangleLines, CutCases) {
    struct Case {
        const char* name;
        double v1, v2, v3;
        std::vector<std::array<double, 4>> segments;  // x0 y0 x1 y1, either direction
    };
    // With interval 5 over 0 to 10, the corner values 0, 10, 10 put level 5 at the midpoints (0,
    // 50) and (50, 0), and level 10 along the whole edge from P2 to P3. With 0, 5, 10, level 5
    // runs from P2 itself to (50, 0), while levels 0 and 10 merely touch a corner.
    const Case cases[] = {
        {"flat", 0, 0, 0, {}},
        {"two corners at the top value", 0, 10, 10, {{0, 50, 50, 0}, {0, 100, 100, 0}}},
        {"value at one corner between the others", 0, 5, 10, {{0, 100, 50, 0}}},
        {"plain crossing", 0, 0, 10, {{0, 0, 0, 100}, {50, 0, 50, 50}}},
    };
    for (const Case& c : cases) {
        ContourScene scene;
        useInterval(5, 10, 0);
        cnContourTriangleLines(P1, P2, P3, c.v1, c.v2, c.v3, 18, 10, 0);
        std::vector<RecordedSegment> drawn;
        // A level that touches just a corner may leave a segment of no length; such segments do
        // not count as drawn.
        for (const RecordedSegment& s : scene.segments)
            if (std::hypot(s.a.x - s.b.x, s.a.y - s.b.y) > 1e-9) drawn.push_back(s);
        // An assertion, because the loop below indexes the expected segments by the drawn count.
        // The order of the segments matters, their direction does not.
        ASSERT_EQ(drawn.size(), c.segments.size()) << c.name;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const auto& e = c.segments[i];
            const RecordedSegment& s = drawn[i];
            EXPECT_TRUE((near(s.a, e[0], e[1]) && near(s.b, e[2], e[3])) || (near(s.a, e[2], e[3]) && near(s.b, e[0], e[1])))
                << c.name << " #" << i << ": " << s.a.x << "," << s.a.y << " " << s.b.x << "," << s.b.y;
        }
    }
}

TEST(TriangleBands, TopCornerOnALevelTakesTheNextValuesColour) {
    ContourScene scene;
    contourOptions.contouringMethod = 1;
    useInterval(5, 10, 0);
    // Level 5 cuts P1-P3 at half its length and P2-P3 at (5 - 4) / 6 of it. The part above is 1/2
    // * 5/6 of 5000, about 2083, and the part below about 2917. Level 10 meets only the corner P3
    // and adds no third polygon.
    cnFillTriangleBands(P1, P2, P3, 0, 4, 10, 18, 10, 0);
    ASSERT_EQ(scene.polygons.size(), 2u);
    EXPECT_DOUBLE_EQ(scene.polygons[0].ramp, 0.5);  // below 5: the colour of 5
    EXPECT_DOUBLE_EQ(scene.polygons[1].ramp, 1.0);  // above: the colour of 15, clamped
    EXPECT_NEAR(scene.polygons[0].area() + scene.polygons[1].area(), 5000, 1e-6);
}

TEST(TriangleBands, CornersAllAtTheRangeTopTakeTheTopColour) {
    ContourScene scene;
    contourOptions.useSpecifiedRange = 1;
    contourOptions.specifiedMin = 2;
    contourOptions.specifiedMax = 8;
    contourOptions.contouringMethod = 1;
    useInterval(1, 10, 0);
    // The last two arguments are the specified range 8 and 2, while the intervals came from the
    // data's 10 and 0. A triangle lying exactly on the upper limit must still be filled.
    cnFillTriangleBands(P1, P2, P3, 8, 8, 8, 18, 8, 2);
    ASSERT_EQ(scene.polygons.size(), 1u);
    EXPECT_EQ(scene.polygons[0].ramp, 1.0);
}

TEST(TriangleBands, FlatOrDegenerateTrianglesDoNotDivideByZero) {
    ContourScene scene;
    useInterval(5, 10, 0);
    const double same[3] = {5, 5, 0};
    cnFillTriangleBands(P1, P2, P3, 3, 3, 3, 18, 10, 0);
    // All three corners coincide but their values differ, so levels fall between corners that are
    // no distance apart.
    cnFillTriangleBands(same, same, same, 0, 5, 10, 18, 10, 0);
    cnContourTriangleLines(same, same, same, 0, 5, 10, 18, 10, 0);
    for (const RecordedPolygon& p : scene.polygons)
        for (const WorldPoint& w : p.points) EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y));
    for (const RecordedSegment& s : scene.segments) EXPECT_TRUE(std::isfinite(s.a.x) && std::isfinite(s.b.y));
}

// The linear field used over the random TIN.
double field(double x, double y) { return 0.01 * x + 0.004 * y + 0.3; }

// Length of the level line field = c inside the square [0, 1000]^2.
double levelLength(double c) {
    // x = (c - 0.3 - 0.004 y) / 0.01 for y in [0, 1000], clipped to x in [0, 1000].
    const int n = 20000;
    double length = 0;
    // The field solved for x. For c = 5 the line runs from x = 470 at y = 0 to x = 70 at y = 1000,
    // a length of about 1077.
    auto at = [&](double y) { return (c - 0.3 - 0.004 * y) / 0.01; };
    for (int i = 0; i < n; ++i) {
        const double y0 = 1000.0 * i / n, y1 = 1000.0 * (i + 1) / n;
        const double x0 = at(y0), x1 = at(y1);
        // A piece that leaves the square is dropped whole. A piece is about 0.054 long, so the
        // error stays far below the 0.5 the test allows.
        if (x0 < 0 || x0 > 1000 || x1 < 0 || x1 > 1000) continue;
        length += std::hypot(x1 - x0, y1 - y0);
    }
    return length;
}

// Area of the square where the field lies between a and b.
double bandArea(double a, double b) {
    const int n = 4000;
    double area = 0;
    for (int i = 0; i < n; ++i) {
        const double y = 1000.0 * (i + 0.5) / n;
        // Clamping both limits makes a strip that lies wholly outside the band count as zero,
        // since both end on the same side of the square.
        const double xa = std::clamp((a - 0.3 - 0.004 * y) / 0.01, 0.0, 1000.0);
        const double xb = std::clamp((b - 0.3 - 0.004 * y) / 0.01, 0.0, 1000.0);
        area += (xb - xa) * 1000.0 / n;
    }
    return area;
}

TEST(TinContours, LinesOfALinearFieldLieOnTheirLevelsWithTheirFullLength) {
    ContourScene scene;
    FieldTin tin(12, 1000, field);
    // The field's values at the corners (0, 0) and (1000, 1000) of the square.
    scene.dataMin = 0.3;
    scene.dataMax = 14.3;
    contourOptions.intervalOption = 1;
    contourOptions.contourInterval = 1;
    contourOptions.boldContours = 1;
    contourOptions.boldNth = 5;
    cnInitContourIntervals(scene.dataMax, scene.dataMin);
    for (const TinTriangle* t = tin.tin()->triangles.first; t; t = t->next) cnContourTriangle(t, 18);
    std::map<long, double> lengths;
    for (const RecordedSegment& s : scene.segments) {
        // The level is recovered from the position, as the nearest whole value; this works because
        // the interval is 1.
        const double level = std::round(field(s.a.x, s.a.y));
        EXPECT_NEAR(field(s.a.x, s.a.y), level, 1e-7 * 100);
        EXPECT_NEAR(field(s.b.x, s.b.y), level, 1e-7 * 100);
        EXPECT_EQ(s.width, long(level) % 5 == 0 ? 3 : 1) << level;
        lengths[long(level)] += std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
    }
    // Whole values between 0.3 and 14.3 are 1 to 14.
    ASSERT_EQ(lengths.size(), 14u);
    for (const auto& [level, length] : lengths) EXPECT_NEAR(length, levelLength(level), 0.5) << level;
}

TEST(TinContours, BandsOfALinearFieldCoverTheirAreasInTheUpperValuesColour) {
    struct Case {
        bool ranged;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        ContourScene scene;
        FieldTin tin(12, 1000, field, 11);
        scene.dataMin = 0.3;
        scene.dataMax = 14.3;
        contourOptions.intervalOption = 1;
        contourOptions.contourInterval = 1;
        contourOptions.contouringMethod = 1;
        contourOptions.useSpecifiedRange = c.ranged;
        contourOptions.specifiedMin = 2;
        contourOptions.specifiedMax = 8;
        cnInitContourIntervals(scene.dataMax, scene.dataMin);
        double upper, lower;
        cnGetBandLimits(&upper, &lower);
        std::map<int, double> areas;  // by band top
        for (const TinTriangle* t = tin.tin()->triangles.first; t; t = t->next) {
            // Marks where this triangle's polygons begin, as the scene keeps collecting over the
            // whole TIN.
            const std::size_t before = scene.polygons.size();
            cnContourTriangle(t, 18);
            double sum = 0;
            for (std::size_t i = before; i < scene.polygons.size(); ++i) {
                const RecordedPolygon& p = scene.polygons[i];
                sum += p.area();
                // The band's top value from its colour.
                // (the top band of the data takes the ramp's end)
                const int top = p.ramp >= 1.0 && !c.ranged ? 15 : int(std::lround(lower + p.ramp * (upper - lower)));
                areas[top] += p.area();
                double cx = 0, cy = 0;
                // Averages the points without the last one. For a convex piece the mean of its
                // corners lies inside, so the field there must lie within the band.
                for (std::size_t k = 0; k + 1 < p.points.size(); ++k) {
                    cx += p.points[k].x / (p.points.size() - 1);
                    cy += p.points[k].y / (p.points.size() - 1);
                }
                EXPECT_LE(field(cx, cy), top + 1e-6);
                EXPECT_GE(field(cx, cy), top - 1 - 1e-6) << t->corners[0]->value << " " << t->corners[1]->value << " " << t->corners[2]->value << " ramp " << p.ramp;
            }
            double x[3], y[3];
            for (int k = 0; k < 3; ++k) x[k] = t->corners[k]->x, y[k] = t->corners[k]->y;
            const double area = std::fabs((x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0])) / 2;
            // Without a range the bands fill the whole triangle; with one, the parts below 2 and
            // above 8 stay unfilled.
            if (!c.ranged) {
                EXPECT_NEAR(sum, area, 1e-6 * area);
            }
        }
        if (!c.ranged) {
            // The top band, 14 to 15, holds data only up to 14.3; the clamping in bandArea reduces
            // it to a corner of 75 * 30 / 2 = 1125.
            for (int top = 1; top <= 15; ++top)
                if (areas.count(top)) {
                    EXPECT_NEAR(areas[top], bandArea(top - 1, top), 1.0) << top;
                }
        } else {
            double total = 0;
            for (const auto& [top, area] : areas) {
                EXPECT_GE(top, 3);
                EXPECT_LE(top, 8);
                total += area;
            }
            // The strip between the levels 2 and 8 covers 533875 of the square's 1000000.
            EXPECT_NEAR(total, bandArea(2, 8), 1.0);
        }
    }
}

}  // namespace
}  // namespace triangle_test
