// The edges the shading pass gives the z-buffer (mode 3): the real edges of
// each kind, and with a feature angle the edges between nearly coplanar
// faces left out and silhouettes drawn again. Pictures of small triangle
// lists in plan and oblique views, looked at where edges would fall.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/trilist.h"
#include "render/backends/zbuffer.h"
#include "render/shading/shade_pass.h"
#include "render/shading/shaded_render.h"
#include "toolkit/drawing/draw.h"
#include "trilist_builder.h"
#include "view_fixture.h"

namespace zbuffer_edges_test {

namespace {

constexpr int kSize = 300;

struct Picture {
    std::vector<std::uint32_t> codes;
    std::uint32_t at(int x, int y) const {
        return codes[static_cast<std::size_t>(y) * (kSize + 1) + static_cast<std::size_t>(x)];
    }
};
Picture* gPicture = nullptr;
void sink(int y, const std::uint32_t* row) {
    std::copy(row, row + kSize + 1, gPicture->codes.begin() + static_cast<std::ptrdiff_t>(y) * (kSize + 1));
}

// The list shaded in mode 3, palette colour 5, with the angle given; every
// depth put at the middle of the range.
struct Shaded {
    Picture picture;
    SdShadePass pass;
    // A world point's pixel in the buffer (y up).
    void pixelOf(const Mpoint3& p, int* x, int* y) const {
        const ShadeVertex v = sdiScreenPoint(pass, p.x, p.y, p.z);
        *x = static_cast<int>(v.x);
        *y = static_cast<int>(kSize - v.y);
    }
    // Pixels unlike the face's colour within a pixel of the point.
    int edgeInkNear(const Mpoint3& p, std::uint32_t face) const {
        int x, y, n = 0;
        pixelOf(p, &x, &y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) n += picture.at(x + dx, y + dy) != face;
        return n;
    }
};

Shaded shade(TriList* list, double angle, double zMin, double zMax) {
    Shaded s;
    s.picture.codes.assign(static_cast<std::size_t>(kSize + 1) * (kSize + 1), 0);
    gPicture = &s.picture;
    const ZbOutput out{kSize, kSize, sink};
    zbSetOutput(&out);
    double tint[3] = {0, 0, 0};
    drSetRenderPalette(2, tint, 0, 0);
    sdSmoothLighting = false;
    sdiSetUpPass(&s.pass, 3, kSize, kSize);
    // View depths of the scene spread over the middle of the depth range.
    s.pass.zMin = zMin;
    s.pass.zDivisor = zMax - zMin;
    EXPECT_EQ(zbInitBuffer(), 0);
    zbSetFillStyle(2);
    EXPECT_TRUE(sdiShadeTriList(s.pass, list, 5, false, 0, nullptr, angle, false));
    EXPECT_EQ(zbFlushBuffer(), 0);
    zbSetOutput(nullptr);
    sdSmoothLighting = true;
    gPicture = nullptr;
    return s;
}

std::uint32_t faceColour() {
    const double code[3] = {-105.0, 0.0, 0.0};
    return drGetNearestColorCode(code);
}

Mpoint3 mid(const Mpoint3& a, const Mpoint3& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}; }
Mpoint3 centre(const Mpoint3& a, const Mpoint3& b, const Mpoint3& c) {
    return {(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
}

}  // namespace

TEST(ZBufferEdges, CoplanarTrianglesShowTheirSharedEdgeOnlyWithoutAnAngle) {
    RenderView view(0, 90, 1, {-1, 2, -1, 2}, kSize, kSize);
    // A square of two kind-0 triangles in plan view.
    TriList* l = makeList({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {tri(0, 1, 2, 0), tri(0, 2, 3, 0)}, true);
    const Mpoint3* v = l->verts;
    const std::uint32_t face = faceColour();
    double z[3];
    SdShadePass probe;
    sdiSetUpPass(&probe, 3, kSize, kSize);
    sdiViewPoint(probe, 0, 0, 0, z);
    struct Case {
        double angle;
        bool shared;
    };
    for (const Case& c : {Case{0.0, true}, Case{30.0, false}}) {
        SCOPED_TRACE(c.angle);
        const Shaded s = shade(l, c.angle, z[2] - 1.0, z[2] + 1.0);
        int x, y;
        s.pixelOf(centre(v[0], v[1], v[2]), &x, &y);
        ASSERT_EQ(s.picture.at(x, y), face);
        EXPECT_EQ(s.edgeInkNear(mid(v[0], v[2]), face) > 0, c.shared) << "the shared diagonal";
        for (int e = 0; e < 4; ++e) EXPECT_GT(s.edgeInkNear(mid(v[e], v[(e + 1) % 4]), face), 0) << "outline " << e;
    }
    soFreeTriList(&l);
}

TEST(ZBufferEdges, AKindTwoTriangleFlagsItsOuterEdgeOnly) {
    RenderView view(0, 90, 1, {-1, 2, -1, 2}, kSize, kSize);
    // A quad split about its centre into four kind-2 triangles, outer edge first.
    TriList* l = makeList({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 0}},
                          {tri(0, 1, 4, 2), tri(1, 2, 4, 2), tri(2, 3, 4, 2), tri(3, 0, 4, 2)}, true);
    const Mpoint3* v = l->verts;
    double z[3];
    SdShadePass probe;
    sdiSetUpPass(&probe, 3, kSize, kSize);
    sdiViewPoint(probe, 0, 0, 0, z);
    const Shaded s = shade(l, 0.0, z[2] - 1.0, z[2] + 1.0);
    const std::uint32_t face = faceColour();
    for (int e = 0; e < 4; ++e) {
        EXPECT_GT(s.edgeInkNear(mid(v[e], v[(e + 1) % 4]), face), 0) << "outer edge " << e;
        EXPECT_EQ(s.edgeInkNear(mid(v[e], v[4]), face), 0) << "spoke " << e;
    }
    soFreeTriList(&l);
}

TEST(ZBufferEdges, ASilhouetteBetweenAFrontAndABackFaceIsDrawn) {
    // Two faces folded 10 degrees about the x axis. Seen from above both
    // face the viewer and the 30-degree angle takes their shared edge away;
    // seen along the hinge from just above, the second turns away and the
    // shared edge is a silhouette, drawn as with no angle at all.
    const double a = 10 * 3.141592654 / 180;
    RenderView view(0, 90, 1, {-1, 2, -1, 2}, kSize, kSize);
    TriList* l = makeList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -std::cos(a), std::sin(a)}},
                          {tri(0, 1, 2, 0), tri(1, 0, 3, 0)}, true);
    // The pixels in the face colour: an edge drawn takes some of them.
    const std::uint32_t face = faceColour();
    auto faces = [&](double angle) {
        SdShadePass probe;
        sdiSetUpPass(&probe, 3, kSize, kSize);
        double lo = 1e300, hi = -1e300;
        for (int i = 0; i < l->nverts; ++i) {
            double p[3];
            sdiViewPoint(probe, l->verts[i].x, l->verts[i].y, l->verts[i].z, p);
            lo = std::min(lo, p[2]);
            hi = std::max(hi, p[2]);
        }
        const Shaded s = shade(l, angle, lo - 1.0, hi + 1.0);
        int n = 0;
        for (std::uint32_t c : s.picture.codes) n += c == face;
        return n;
    };
    const int aboveAll = faces(0.0), aboveAngle = faces(30.0);
    EXPECT_EQ(l->tris[0].backface, l->tris[1].backface);
    EXPECT_GT(aboveAngle, aboveAll) << "the shared edge goes between faces turned alike";
    view.set(0, 5, 1);
    const int alongAll = faces(0.0), alongAngle = faces(30.0);
    ASSERT_NE(l->tris[0].backface, l->tris[1].backface);
    EXPECT_GT(alongAll, 0);
    EXPECT_EQ(alongAngle, alongAll) << "the silhouette stays";
    soFreeTriList(&l);
}

}  // namespace zbuffer_edges_test
