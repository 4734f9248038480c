// Particles moving over triangle lists: stopping at a boundary, crossing a
// shared edge where they are, standing still without flow, shorter steps
// where the flow turns, and never leaving a large wavy sheet in a swirl.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "../../render/trilist_builder.h"
#include "foundation/heap.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "support/message_log.h"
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

// The seeding of a surface's particles over the frame cycle.

// A flat sheet of 2 x cells x cells triangles, all in one flow.
TriList* sheet(int cells, Mpoint3 flow) {
    std::vector<Mpoint3> verts;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) verts.push_back({double(i), double(j), 0});
    std::vector<TriListTriangle> tris;
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const int a = j * (cells + 1) + i;
            tris.push_back(tri(a, a + 1, a + cells + 2));
            tris.push_back(tri(a, a + cells + 2, a + cells + 1));
        }
    TriList* l = makeList(verts, tris, true);
    flGetTrilistNeighbors(l);
    l->vertVectors = copyOf(std::vector<Mpoint3>(verts.size(), flow));
    return l;
}

class FlowTrace : public FlowParticles {
protected:
    void TearDown() override {
        flFreeParticleSets(nullptr);
        gnWorkHooks.progress = nullptr;
        FlowParticles::TearDown();
    }
};

TEST_F(FlowTrace, EachParticleCoversTheCycleFromItsBirth) {
    list = sheet(10, {0.00001, 0, 0});  // too slow to move: no boundary
    struct Case {
        int frameCount, frames, forward, backward;
    };
    const Case cases[] = {{12, 12, 6, 5}, {13, 13, 6, 6}, {1, 3, 1, 1}, {2, 3, 1, 1}, {3, 3, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameCount);
        flSetFlowFrameCount(c.frameCount);
        ASSERT_EQ(fliInitParticles(list), 0);
        const FlowParticleSet* set = flGetParticleSet(list);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->frameCount, c.frames);
        ASSERT_EQ(set->particleCount, 2 * 200);
        for (int i = 0; i < set->particleCount; ++i) {
            int held = 0, first = -1;
            for (int f = 0; f < c.frames; ++f) {
                const FlowParticle& p = set->frames[f][i];
                if (p.triangle != 0) ++held;
                if (p.triangle < 0) {
                    EXPECT_EQ(first, -1) << "one first frame";
                    first = f;
                }
                EXPECT_LE(p.w0 + p.w1, 255);
            }
            EXPECT_EQ(held, c.forward + c.backward + 1) << i;
            ASSERT_GE(first, 0);
            // The trace's first frame is backward+1 frames before the one
            // where its intensity is that of birth.
            const int birth = (first + c.backward) % c.frames;
            const int expected = c.frames % 2 == 0 ? static_cast<int>((1 - 2.0 / c.frames) * 255) : 255;
            EXPECT_EQ(set->frames[birth][i].intensity, expected) << i;
        }
    }
}

TEST_F(FlowTrace, TwoGenerationsGiveTheSameParticles) {
    list = sheet(8, {0.3, 0.2, 0});
    ASSERT_EQ(fliInitParticles(list), 0);
    const FlowParticleSet first = *flGetParticleSet(list);
    ASSERT_EQ(fliInitParticles(list), 0);
    const FlowParticleSet& second = *flGetParticleSet(list);
    ASSERT_EQ(first.frames.size(), second.frames.size());
    for (std::size_t f = 0; f < first.frames.size(); ++f)
        for (std::size_t i = 0; i < first.frames[f].size(); ++i) {
            const FlowParticle &a = first.frames[f][i], &b = second.frames[f][i];
            ASSERT_TRUE(a.triangle == b.triangle && a.w0 == b.w0 && a.w1 == b.w1 && a.intensity == b.intensity &&
                        a.step == b.step)
                << f << " " << i;
        }
}

// In a strong flow particles reach the boundary, stop there with the part
// of the step they did, and are gone in the frames beyond.
TEST_F(FlowTrace, AParticleAtTheBoundaryDisappearsAfterIt) {
    list = sheet(4, {1.5, 0, 0});
    ASSERT_EQ(fliInitParticles(list), 0);
    const FlowParticleSet* set = flGetParticleSet(list);
    const int n = set->frameCount;
    int stopped = 0;
    for (int i = 0; i < set->particleCount; ++i) {
        int empty = 0, short_ = 0, first = 0;
        for (int f = 0; f < n; ++f) {
            const FlowParticle& p = set->frames[f][i];
            if (p.triangle == 0) {
                ++empty;
                EXPECT_EQ(p.intensity, 255);
            } else if (p.step < 1.0 - 1e-9) {
                ++short_;
            }
            if (p.triangle < 0) ++first;
        }
        EXPECT_EQ(first, 1) << "every trace has its first frame";
        // Frames without the particle only beyond a step cut short by the
        // boundary (forwards) or before one (backwards).
        if (empty > 0) {
            EXPECT_GT(short_, 0) << i;
            ++stopped;
        }
    }
    EXPECT_GT(stopped, 0);
}

TEST_F(FlowTrace, EscapeOrAFullMemoryLeaveNoParticles) {
    list = sheet(4, {0.1, 0, 0});
    static int calls;
    calls = 0;
    gnWorkHooks.progress = [](double, const char*, int mode) -> unsigned char { return mode == 1 && ++calls == 5 ? 0 : 1; };
    zuvtest::MessageLog log;
    EXPECT_EQ(fliInitParticles(list), 1);
    EXPECT_EQ(flGetParticleSet(list), nullptr);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.all().back(), (std::pair<int, std::string>{mkWarning, "You Escaped..."}));
    gnWorkHooks.progress = nullptr;
    log.clear();
    for (long fail : {0L, 5L}) {
        utFailAllocationAfter(fail);
        EXPECT_EQ(fliInitParticles(list), 1);
        utFailAllocationAfter(-1);
        EXPECT_EQ(flGetParticleSet(list), nullptr);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.all().back().second.find("fliInitParticles") != std::string::npos, true) << log.all().back().second;
    }
    EXPECT_EQ(fliInitParticles(list), 0);
}

TEST_F(FlowTrace, OptionsRefuseValuesThatBreakAGeneration) {
    struct Case {
        int (*set)(double);
        double (*get)();
        double value;
        int result;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {flSetParticleDensity, flGetParticleDensity, 0, 0},     {flSetParticleDensity, flGetParticleDensity, 100, 0},
        {flSetParticleDensity, flGetParticleDensity, -1, 1},    {flSetParticleDensity, flGetParticleDensity, 101, 1},
        {flSetDecayRatio, flGetDecayRatio, 0, 1},               {flSetDecayRatio, flGetDecayRatio, 0.25, 0},
        {flSetMagnitudeLimit, flGetMagnitudeLimit, -2, 1},      {flSetMagnitudeLimit, flGetMagnitudeLimit, 3, 0},
        {flSetDirectionLimit, flGetDirectionLimit, -1, 0},      {flSetDirectionLimit, flGetDirectionLimit, 1.5, 1},
        {flSetDirectionLimit, flGetDirectionLimit, nan, 1},     {flSetDecayRatio, flGetDecayRatio, nan, 1},
    };
    for (const Case& c : cases) {
        const double before = c.get();
        EXPECT_EQ(c.set(c.value), c.result) << c.value;
        if (c.result == 0) {
            EXPECT_EQ(c.get(), c.value);
        } else {
            EXPECT_EQ(c.get(), before);
        }
    }
    flSetFlowTraceFilm(1);
    EXPECT_EQ(flGetFlowTraceFilm(), 1);
    flSetFlowTraceFilm(0);
}

}  // namespace
}  // namespace flow_particles_test
