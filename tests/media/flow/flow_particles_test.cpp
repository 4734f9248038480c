// Particles moving over triangle lists: stopping at a boundary, crossing a
// shared edge where they are, standing still without flow, shorter steps
// where the flow turns, and never leaving a large wavy sheet in a swirl.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "../../render/trilist_builder.h"
#include "work/media/flow/flow_particles.h"
#include "work/media/flow/trilist_neighbors.h"

namespace flow_particles_test {
namespace {

// The point of a particle.
Mpoint3 where(const TriList* l, const FlowParticle& p) {
    const TriListTriangle& t = l->tris[std::abs(p.triangle) - 1];
    const double a = p.w0 / 255.0, b = p.w1 / 255.0, c = 1 - a - b;
    const Mpoint3 &A = l->verts[t.vertex[0]], &B = l->verts[t.vertex[1]], &C = l->verts[t.vertex[2]];
    return {a * A.x + b * B.x + c * C.x, a * A.y + b * B.y + c * C.y, a * A.z + b * B.z + c * C.z};
}

// A particle at the weights given, with the velocity there.
FlowParticle particle(const TriList* l, int triangle, int w0, int w1) {
    FlowParticle p;
    p.triangle = triangle;
    p.w0 = static_cast<std::uint8_t>(w0), p.w1 = static_cast<std::uint8_t>(w1);
    fliParticleVelocity(l, &p, p.velocity);
    return p;
}

TriList* withVectors(TriList* l, const std::vector<Mpoint3>& vectors) {
    l->vertVectors = copyOf(vectors);
    return l;
}

class FlowParticles : public testing::Test {
protected:
    void SetUp() override {
        flOptions = FlowOptions{};
        flVelocityScale = 1.0;
    }
    void TearDown() override { soFreeTriList(&list); }
    TriList* list = nullptr;
};

TEST_F(FlowParticles, AParticleStopsOnTheEdgeOfASurfaceWithoutNeighbours) {
    // A(0, 0), B(1, 0), C(1, 1): the particle at (0.6, 0.3) flows down.
    list = withVectors(makeList({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {tri(0, 1, 2)}, true),
                       std::vector<Mpoint3>(3, Mpoint3{0, -1, 0}));
    const FlowParticle in = particle(list, 1, 102, 77);
    FlowParticle out;
    double step = 1.0;
    EXPECT_EQ(fliAdvectParticle(list, &in, &step, &out), 2);
    EXPECT_EQ(out.triangle, 1);
    EXPECT_NEAR(where(list, out).y, 0, 1.0 / 255);
    EXPECT_NEAR(where(list, out).x, where(list, in).x, 1.0 / 255);
    EXPECT_NEAR(step, where(list, in).y, 1.0 / 255) << "the part of the step done";

    // From the edge it goes no further and keeps its place.
    FlowParticle again;
    step = 1.0;
    EXPECT_EQ(fliAdvectParticle(list, &out, &step, &again), 2);
    EXPECT_EQ(again.triangle, out.triangle);
    EXPECT_EQ(again.w0, out.w0);
    EXPECT_EQ(again.w1, out.w1);

    // No flow: no motion, the step left as it was.
    soFreeTriList(&list);
    list = withVectors(makeList({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {tri(0, 1, 2)}, true),
                       std::vector<Mpoint3>(3, Mpoint3{0, 0, 0}));
    const FlowParticle still = particle(list, 1, 102, 77);
    step = -1.0;
    EXPECT_EQ(fliAdvectParticle(list, &still, &step, &out), 0);
    EXPECT_EQ(step, -1.0);
    EXPECT_EQ(out.w0, still.w0);
    EXPECT_EQ(out.w1, still.w1);
}

// Across the diagonal of a square of two triangles, forwards and back, and
// from a start on the shared edge itself: the particle ends where the flow
// takes it, in the other triangle.
TEST_F(FlowParticles, ASharedEdgeIsCrossedWithoutMovingThePoint) {
    const std::vector<Mpoint3> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    list = withVectors(makeList(square, {tri(0, 1, 2), tri(0, 2, 3)}, true),
                       std::vector<Mpoint3>(4, Mpoint3{-0.5, 0.5, 0}));
    flGetTrilistNeighbors(list);
    struct Case {
        const char* name;
        int triangle, w0, w1;
        double step;
        int endTriangle;
    };
    // In triangle 1 (A, B, C) = (0,0), (1,0), (1,1): x = b + c, y = c.
    const Case cases[] = {
        {"from (0.7, 0.2) into the upper triangle", 1, 77, 128, 1.0, 2},
        {"from the diagonal at (0.5, 0.5), w1 = 0", 1, 128, 0, 0.3, 2},
        {"backwards from (0.2, 0.7)", 2, 77, 128, -0.5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FlowParticle in = particle(list, c.triangle, c.w0, c.w1);
        const Mpoint3 start = where(list, in);
        FlowParticle out;
        double step = c.step;
        const int result = fliAdvectParticle(list, &in, &step, &out);
        EXPECT_NE(result, 2);
        EXPECT_EQ(out.triangle, c.endTriangle);
        EXPECT_NEAR(step, c.step, 1e-9);
        const Mpoint3 end = where(list, out);
        EXPECT_NEAR(end.x, start.x - 0.5 * c.step, 2.0 / 255);
        EXPECT_NEAR(end.y, start.y + 0.5 * c.step, 2.0 / 255);
    }
}

// A flow that turns by 40 degrees over a step has the step cut into
// shorter ones that follow the turn; one that turns by less is taken in one
// straight move. A(0,0), B(1,0), C(0,1): b = x, c = y.
TEST_F(FlowParticles, ATurningFlowShortensTheStep) {
    struct Case {
        double degrees;  // of B's vector
        bool followsTheTurn;
    };
    const Case cases[] = {{60, true}, {20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const double r = c.degrees * M_PI / 180;
        list = withVectors(makeList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {tri(0, 1, 2)}, true),
                           {{1, 0, 0}, {std::cos(r), std::sin(r), 0}, {1, 0, 0}});
        flVelocityScale = 0.6;
        const FlowParticle in = particle(list, 1, 166, 13);  // (0.05, 0.3)
        const Mpoint3 start = where(list, in);
        FlowParticle out;
        double step = 1.0;
        EXPECT_EQ(fliAdvectParticle(list, &in, &step, &out), 1);
        EXPECT_NEAR(step, 1.0, 1e-9) << "the whole step is done";
        const Mpoint3 end = where(list, out);
        const double straightY = start.y + in.velocity[1];
        if (c.followsTheTurn) {
            EXPECT_GT(end.y, straightY + 0.02) << "bent up with the flow";
        } else {
            EXPECT_NEAR(end.y, straightY, 1.0 / 255);
            EXPECT_NEAR(end.x, start.x + in.velocity[0], 1.0 / 255);
        }
        soFreeTriList(&list);
    }
}

// A wavy sheet of 2,048 triangles with jittered vertices in a swirl: no
// particle ever leaves it, forwards or backwards, however often it meets
// the boundary.
TEST_F(FlowParticles, ParticlesNeverLeaveASheetInASwirl) {
    const int n = 32;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3), unit(0, 1);
    std::vector<Mpoint3> verts, vectors;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const bool inside = i > 0 && j > 0 && i < n && j < n;
            const double x = i + (inside ? jitter(random) : 0), y = j + (inside ? jitter(random) : 0);
            verts.push_back({x, y, std::sin(x / 4) * std::cos(y / 5) * 3});
            vectors.push_back({-(y - n / 2.0) * 0.3, (x - n / 2.0) * 0.3, 0.5});
        }
    std::vector<TriListTriangle> tris;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int a = j * (n + 1) + i, b = a + 1, c = a + n + 2, d = a + n + 1;
            tris.push_back(tri(a, b, c));
            tris.push_back(tri(a, c, d));
        }
    list = withVectors(makeList(verts, tris, true), vectors);
    flGetTrilistNeighbors(list);
    int stops = 0;
    for (int k = 0; k < 400; ++k) {
        const double a = unit(random), b = unit(random) * (1 - a);
        FlowParticle p = particle(list, 1 + static_cast<int>(random() % tris.size()), static_cast<int>(a * 255),
                                  static_cast<int>(b * 255));
        for (int s = 0; s < 40; ++s) {
            FlowParticle out;
            double step = k % 2 ? 1.0 : -1.0;
            const int result = fliAdvectParticle(list, &p, &step, &out);
            ASSERT_GE(out.triangle, 1);
            ASSERT_LE(out.triangle, list->ntris);
            ASSERT_LE(out.w0 + out.w1, 255) << "particle " << k << " step " << s;
            ASSERT_TRUE(std::isfinite(out.velocity[0]) && std::isfinite(step));
            if (result == 2) ++stops;
            p = out;
            fliParticleVelocity(list, &p, p.velocity);
        }
    }
    EXPECT_GT(stops, 0) << "the swirl carries some particles to the boundary";
}

}  // namespace
}  // namespace flow_particles_test
