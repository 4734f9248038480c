#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "render/geometry/clip.h"

namespace {

// A triangle for the unit-square clip with its attributes: z = 10 x,
// normal (x, y, 1), texture (2 x, 3 y), vertex flags 7, 8, 9 and edge
// flags 4, 5, 6, so that interpolation and carried flags can be told apart.
struct Tri {
    ClipVertex v[cpMaxTriangleClip];
    Mpoint3 n[cpMaxTriangleClip];
    int vflag[cpMaxTriangleClip];
    double bc[cpMaxTriangleClip][6];
    int code[cpMaxTriangleClip];
    Mpoint2 tex[cpMaxTriangleClip];
    int eflag[cpMaxTriangleClip];

    Tri(Mpoint2 a, Mpoint2 b, Mpoint2 c) {
        const Mpoint2 p[3] = {a, b, c};
        for (int k = 0; k < 3; ++k) {
            v[k] = {p[k].x, p[k].y, 10 * p[k].x, 0.0};
            n[k] = {p[k].x, p[k].y, 1.0};
            vflag[k] = 7 + k;
            tex[k] = {2 * p[k].x, 3 * p[k].y};
            eflag[k] = 4 + k;
            cpiComputeBoundaryCodes(v[k].x, v[k].y, v[k].z, bc[k], &code[k]);
        }
    }
    int clip(bool textured = true) { return cpClipTriangleToUnitSquare(v, n, vflag, bc, code, textured ? tex : nullptr, eflag); }
};

double area(const std::vector<Mpoint2>& p) {
    double a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Mpoint2& s = p[i];
        const Mpoint2& e = p[(i + 1) % p.size()];
        a += s.x * e.y - e.x * s.y;
    }
    return std::fabs(a) / 2;
}

bool inSquare(double x, double y) { return x >= 0 && x <= 1 && y >= 0 && y <= 1; }

}  // namespace

TEST(ClipTriangle, BoundaryCodesAndOutcodes) {
    double bc[6];
    int code = -1;
    EXPECT_EQ(cpiComputeBoundaryCodes(-0.5, 1.5, 2.0, bc, &code), 1);
    EXPECT_EQ(code, cpLeft | cpAbove);
    const double expected[6] = {-0.5, 1.5, 1.5, -0.5, 2.0, -1.0};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(bc[i], expected[i]);
    cpiComputeBoundaryCodes(1.0, 0.0, -3.0, bc, &code);
    EXPECT_EQ(code, 0);  // on the sides, and depth never clips
    cpiComputeBoundaryCodes(1.5, -0.1, 0.5, bc, &code);
    EXPECT_EQ(code, cpRight | cpBelow);
}

TEST(ClipTriangle, InsideIsUntouchedAndOutsideIsGone) {
    Tri inside({0.1, 0.1}, {0.9, 0.2}, {0.5, 1.0});
    EXPECT_EQ(inside.clip(), 3);
    EXPECT_EQ(inside.vflag[2], 9);
    EXPECT_EQ(inside.eflag[0], 4);
    EXPECT_DOUBLE_EQ(inside.v[2].y, 1.0);

    Tri beyond({1.1, 0.1}, {1.9, 0.2}, {1.5, 0.9});
    EXPECT_EQ(beyond.clip(), 0);
    // Outside the square's corner region but sharing no side bit: clipped
    // away side by side.
    Tri corner({1.2, -0.5}, {1.6, 0.1}, {1.1, -0.05});
    EXPECT_EQ(corner.clip(), 0);
    Tri across({-0.5, 0.3}, {0.3, -0.5}, {-0.6, -0.6});
    EXPECT_EQ(across.clip(), 0);
}

TEST(ClipTriangle, OneCornerBeyondXOneMakesAQuadrilateral) {
    Tri t({0.2, 0.2}, {1.4, 0.5}, {0.2, 0.8});
    ASSERT_EQ(t.clip(), 4);
    std::vector<Mpoint2> poly;
    int onSide = 0;
    for (int k = 0; k < 4; ++k) {
        poly.push_back({t.v[k].x, t.v[k].y});
        EXPECT_TRUE(inSquare(t.v[k].x, t.v[k].y));
        EXPECT_EQ(t.code[k], 0);
        if (t.v[k].x == 1.0) {
            ++onSide;
            EXPECT_EQ(t.vflag[k], 0);
            // Attributes follow the position along the edge.
            EXPECT_NEAR(t.v[k].z, 10.0, 1e-12);
            EXPECT_NEAR(t.n[k].x, 1.0, 1e-12);
            EXPECT_NEAR(t.n[k].y, t.v[k].y, 1e-12);
            EXPECT_NEAR(t.tex[k].x, 2.0, 1e-12);
            EXPECT_NEAR(t.tex[k].y, 3 * t.v[k].y, 1e-12);
            // The edge along the side runs to the other new vertex.
            if (t.v[(k + 1) % 4].x == 1.0) {
                EXPECT_EQ(t.eflag[k], 1);
            }
        } else {
            EXPECT_GE(t.vflag[k], 7);
        }
    }
    EXPECT_EQ(onSide, 2);
    // Old corners keep their flags; pieces of old edges keep theirs.
    int sideEdges = 0, keptEdges = 0;
    for (int k = 0; k < 4; ++k) {
        if (t.eflag[k] == 1) ++sideEdges;
        if (t.eflag[k] >= 4) ++keptEdges;
    }
    EXPECT_EQ(sideEdges, 1);
    EXPECT_EQ(keptEdges, 3);
    // The cut-off part: a triangle of base 0.6 - 0.0 ... exact area check.
    const double cutHeight = 0.4;                         // from x = 1 to the tip at 1.4
    const double cutBase = 0.6 * cutHeight / 1.2;         // the triangle narrows towards its tip
    EXPECT_NEAR(area(poly), 0.5 * 0.6 * 1.2 - 0.5 * cutBase * cutHeight, 1e-12);
}

TEST(ClipTriangle, CornerTipAndCoveringTriangles) {
    // The tip reaches over the top-right corner: two sides cut it.
    Tri tip({0.5, 0.9}, {1.3, 1.3}, {0.9, 0.5});
    const int n = tip.clip();
    EXPECT_EQ(n, 5);
    for (int k = 0; k < n; ++k) EXPECT_TRUE(inSquare(tip.v[k].x, tip.v[k].y));

    // Each edge cuts off one corner of the square: square minus three
    // corners, seven vertices.
    Tri cover({0.6, -0.3}, {1.8, 1.8}, {-0.3, 0.6});
    const int m = cover.clip();
    EXPECT_EQ(m, 7);
    std::vector<Mpoint2> poly;
    for (int k = 0; k < m; ++k) {
        EXPECT_TRUE(inSquare(cover.v[k].x, cover.v[k].y));
        poly.push_back({cover.v[k].x, cover.v[k].y});
    }
    // Corner (0, 0) loses 0.3^2 / 2; (1, 0) and (0, 1) each 0.229 x 0.4 / 2.
    const double cornerCut = 0.4 * (1 - (0.6 + 1.2 * 0.3 / 2.1)) / 2;
    EXPECT_NEAR(area(poly), 1 - 0.045 - 2 * cornerCut, 1e-9);

    // A triangle far larger than the square gives the square itself.
    Tri huge({-10, -10}, {30, -10}, {-10, 30});
    ASSERT_EQ(huge.clip(false), 4);
    std::vector<Mpoint2> square;
    for (int k = 0; k < 4; ++k) square.push_back({huge.v[k].x, huge.v[k].y});
    EXPECT_NEAR(area(square), 1.0, 1e-12);
}

TEST(ClipPolygon, EdgesAcrossASideGetInterpolatedPoints) {
    // A horizontal edge across x = 0 at y 0.4, with z from 0 to 1.
    ClipVertex p[cpMaxPolygonClip] = {{-0.5, 0.4, 0.0, 0.0}, {0.5, 0.4, 1.0, 2.0}, {0.5, 0.6, 1.0, 2.0},
                                      {-0.5, 0.6, 0.0, 0.0}};
    int n = 4;
    ASSERT_TRUE(cpClipPolygonToUnitSquare(&n, p));
    EXPECT_EQ(n, 4);
    bool found = false;
    for (int k = 0; k < n; ++k) {
        EXPECT_TRUE(inSquare(p[k].x, p[k].y));
        if (p[k].x == 0.0 && p[k].y == 0.4) {
            found = true;
            EXPECT_DOUBLE_EQ(p[k].z, 0.5);
            EXPECT_DOUBLE_EQ(p[k].w, 1.0);
        }
    }
    EXPECT_TRUE(found);
}

TEST(ClipPolygon, APointOnASideStaysAndMakesNoIntersection) {
    ClipVertex p[cpMaxPolygonClip] = {{0.2, 0.2, 0, 0}, {1.0, 0.5, 0, 0}, {0.2, 0.8, 0, 0}};
    int n = 3;
    ASSERT_TRUE(cpClipPolygonToUnitSquare(&n, p));
    ASSERT_EQ(n, 3);
    int onSide = 0;
    for (int k = 0; k < n; ++k) onSide += p[k].x == 1.0 && p[k].y == 0.5;
    EXPECT_EQ(onSide, 1);
}

TEST(ClipPolygon, AWideQuadrilateralOverACornerAndBadCounts) {
    // A quadrilateral overlapping the top-right corner: eight points at most.
    ClipVertex p[cpMaxPolygonClip] = {{0.5, 1.5, 0, 0}, {1.5, 0.5, 0, 0}, {1.2, 0.2, 0, 0}, {0.2, 1.2, 0, 0}};
    int n = 4;
    ASSERT_TRUE(cpClipPolygonToUnitSquare(&n, p));
    EXPECT_GE(n, 3);
    EXPECT_LE(n, 8);
    for (int k = 0; k < n; ++k) EXPECT_TRUE(inSquare(p[k].x, p[k].y));

    ClipVertex outside[cpMaxPolygonClip] = {{2, 2, 0, 0}, {3, 2, 0, 0}, {3, 3, 0, 0}};
    n = 3;
    ASSERT_TRUE(cpClipPolygonToUnitSquare(&n, outside));
    EXPECT_EQ(n, 0);

    ClipVertex many[cpMaxPolygonClip] = {};
    n = cpMaxPolygonInput + 1;
    EXPECT_FALSE(cpClipPolygonToUnitSquare(&n, many));
    EXPECT_EQ(n, cpMaxPolygonInput + 1);
    n = -1;
    EXPECT_FALSE(cpClipPolygonToUnitSquare(&n, many));
}

TEST(ClipToRectangle, LiangBarskyCases) {
    // The rectangle is x 2..5, y 1..3, passed maximum before minimum.
    const double xMax = 5, xMin = 2, yMax = 3, yMin = 1;
    struct Case {
        const char* what;
        std::vector<Mpoint3> polygon;
        double area;
    };
    const std::vector<Case> cases = {
        {"inside", {{3, 1.5, 7}, {4, 1.5, 7}, {4, 2.5, 7}}, 0.5},
        {"enclosing square", {{0, -1, 0}, {8, -1, 0}, {8, 5, 0}, {0, 5, 0}}, 6.0},
        {"half across x = 2", {{1, 1.5, 0}, {3, 1.5, 0}, {3, 2.5, 0}, {1, 2.5, 0}}, 1.0},
        {"triangle over a corner", {{4, 2, 0}, {6, 2, 0}, {4, 4, 0}}, 1.0},
        {"triangle across a side", {{3, 0, 0}, {5, 2, 0}, {3, 2, 0}}, 1.5},
    };
    for (const Case& c : cases) {
        Mpoint3* out = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * 3));  // freed by the clip
        int count = 0;
        ASSERT_TRUE(cpClipMpoint3PolyToRect(c.polygon.data(), static_cast<int>(c.polygon.size()), &out, &count, xMax,
                                            xMin, yMax, yMin))
            << c.what;
        ASSERT_NE(out, nullptr) << c.what;
        std::vector<Mpoint2> poly;
        for (int k = 0; k < count; ++k) {
            EXPECT_TRUE(out[k].x >= xMin - 1e-12 && out[k].x <= xMax + 1e-12) << c.what;
            EXPECT_TRUE(out[k].y >= yMin - 1e-12 && out[k].y <= yMax + 1e-12) << c.what;
            EXPECT_EQ(out[k].z, 0.0) << c.what;
            poly.push_back({out[k].x, out[k].y});
        }
        EXPECT_NEAR(area(poly), c.area, 1e-12) << c.what;
        if (std::string(c.what) == "enclosing square") {
            ASSERT_EQ(count, 4);
            for (int k = 0; k < 4; ++k)
                EXPECT_TRUE((out[k].x == xMin || out[k].x == xMax) && (out[k].y == yMin || out[k].y == yMax));
        }
        std::free(out);
    }
}

TEST(ClipToRectangle, OutsidePolygonsGiveNothingOrTheCornerTheyWindAbout) {
    const double xMax = 1, xMin = 0, yMax = 1, yMin = 0;
    Mpoint3* out = nullptr;
    int count = -1;
    const Mpoint3 away[3] = {{5, 5, 0}, {6, 5, 0}, {6, 6, 0}};
    ASSERT_TRUE(cpClipMpoint3PolyToRect(away, 3, &out, &count, xMax, xMin, yMax, yMin));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(out, nullptr);

    // An L-shaped ring around the corner (1, 1) that never covers the
    // rectangle: the corner comes out as a degenerate point.
    const Mpoint3 around[4] = {{2, 0.5, 0}, {2, 2, 0}, {0.5, 2, 0}, {1.5, 1.5, 0}};
    ASSERT_TRUE(cpClipMpoint3PolyToRect(around, 4, &out, &count, xMax, xMin, yMax, yMin));
    ASSERT_GT(count, 0);
    for (int k = 0; k < count; ++k) {
        EXPECT_EQ(out[k].x, 1.0);
        EXPECT_EQ(out[k].y, 1.0);
    }
    std::free(out);
}

TEST(ClipToRectangle, TheOutputGrowsInStepsOf25) {
    Mpoint3* points = nullptr;
    int count = 0, capacity = 0;
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(cpiOutputVert(&points, &count, &capacity, i, -i));
    EXPECT_EQ(count, 60);
    EXPECT_EQ(capacity, 75);
    EXPECT_EQ(points[59].x, 59.0);
    EXPECT_EQ(points[59].y, -59.0);
    EXPECT_EQ(points[59].z, 0.0);
    std::free(points);

    // A many-sided polygon inside the rectangle comes out whole.
    std::vector<Mpoint3> circle;
    for (int i = 0; i < 100; ++i)
        circle.push_back({0.5 + 0.4 * std::cos(i * 0.0628318530718), 0.5 + 0.4 * std::sin(i * 0.0628318530718), 0});
    Mpoint3* out = nullptr;
    int n = 0;
    ASSERT_TRUE(cpClipMpoint3PolyToRect(circle.data(), 100, &out, &n, 1, 0, 1, 0));
    EXPECT_EQ(n, 100);
    std::free(out);
}
