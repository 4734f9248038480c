// TINs extrapolated from boreholes out to a coverage outline: 1,000 holes,
// 100 of them without a selected contact, inside and around an outline of
// 200 vertices; extrapolating only, and trimming to the holes with data.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "data/datasets/material.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_tins.h"
#include "render/view/view.h"
#include "ui/select/selection/selection_lists.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"

namespace {

// Scene places the holes, selects a contact in nine of ten and lays the outline, once for both
// benches, in the program's global lists. run then gives each iteration an empty active TIN, times
// the extrapolation with the option it was passed, and counts the resulting TINs and triangles
// with the clock stopped. The scene's minDistance, the outline's shortest edge, goes into every
// call.
constexpr int kHoles = 1000;
constexpr int kOutline = 200;

struct Scene {
    double minDistance = 0.0;
    Scene() {
        gnSetMessagePresenter([](int, const char*) {});
        // Forcing the breaklines draws what it changes, as it does in the
        // graphics window.
        vwAllocViewMatrices();
        vwBuildViewMatrix();
        if (!mlMaterialList) mlMaterialList = mlInitializeMaterialList();
        std::uint8_t created = 0;
        Material* sand = mlGetMaterialById(1, &created);
        // A fixed seed puts the holes in the same places in every run.
        std::mt19937 generator(1000);
        std::uniform_real_distribution<double> place(0.0, 1000.0);
        for (int h = 0; h < kHoles; ++h) {
            Borehole* b = nullptr;
            bhNewBorehole(&boreholeList, &b);
            std::snprintf(b->name, sizeof b->name, "hole %d", h);
            const double x = place(generator), y = place(generator);
            // A tilted plane with waves of up to 5 units on it, so the surface is neither flat nor
            // linear.
            const double z = 100.0 + 0.05 * x - 0.02 * y + 5.0 * std::sin(x / 90.0) * std::cos(y / 70.0);
            BoreholeContact* top = nullptr;
            BoreholeContact* surface = nullptr;
            bhNewInterface(&top, b);
            bhNewInterface(&surface, b);
            // Each hole has two contacts, the upper one 10 units above the surface; the lower one
            // is the one that may be selected.
            top->x = x, top->y = y, top->z = z + 10.0, top->material = sand, top->borehole = b, top->next = surface;
            surface->x = x, surface->y = y, surface->z = z, surface->material = sand, surface->borehole = b;
            surface->prev = top, surface->next = nullptr;
            b->contacts = top;
            b->topPoint = {x, y, z + 10.0};
            b->bottomPoint = {x, y, z};
            // Leaves out holes 9, 19 and so on to 999: these 100 exist but have no selected
            // contact.
            if (h % 10 != 9) seAppendToSelection(&seSelectedInterfaces, surface);
        }
        // A wobbly ring inside the holes' square, clockwise.
        extrapolationPolygon.points.clear();
        for (int i = 0; i < kOutline; ++i) {
            // The minus sign makes the ring run clockwise.
            const double a = -2.0 * M_PI * i / kOutline;
            // The radius swings between 380 and 460 about the centre (500, 500), so the ring keeps
            // to 40 to 960 in x and y, within the holes' 0 to 1000.
            const double r = 420.0 + 40.0 * std::sin(5.0 * a);
            extrapolationPolygon.points.push_back({500.0 + r * std::cos(a), 500.0 + r * std::sin(a), 0.0});
        }
        extrapolationPolygon.count = kOutline;
        minDistance = 1e300;
        for (int i = 0; i < kOutline; ++i) {
            const Mpoint3& p = extrapolationPolygon.points[static_cast<std::size_t>(i)];
            // The remainder closes the ring: the point after 199 is 0, so the closing edge is
            // measured too. The shortest edge comes out at about 12 units.
            const Mpoint3& q = extrapolationPolygon.points[static_cast<std::size_t>((i + 1) % kOutline)];
            minDistance = std::min(minDistance, std::hypot(q.x - p.x, q.y - p.y));
        }
    }
    static Scene& get() {
        static Scene s;
        return s;
    }
};

void run(benchmark::State& state, int option) {
    Scene& scene = Scene::get();
    long triangles = 0, tins = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The TINs of the last iteration go first, or they would be counted again below.
        tnDeleteAllTins();
        Tin* tin = tnNewTin();
        tnSetActiveTin(tin);
        state.ResumeTiming();
        bool failed = false;
        bhMakeTinWithAutoextrapolation(option, true, scene.minDistance, &failed);
        if (failed) state.SkipWithError("the run failed");
        state.PauseTiming();
        triangles = tins = 0;
        // The whole list is walked, so TINs beyond the one made above count as well. Both totals
        // start from zero each time, so the counters show the last iteration.
        for (const Tin* t = tnFirstTin; t; t = t->next, ++tins) triangles += t->triangles.count;
        state.ResumeTiming();
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["tins"] = static_cast<double>(tins);
}

void BM_ExtrapolateOnly(benchmark::State& state) { run(state, bhTinExtrapolate); }
void BM_ExtrapolateTrimmed(benchmark::State& state) { run(state, bhTinExtrapolateTrimmed); }

}  // namespace

BENCHMARK(BM_ExtrapolateOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExtrapolateTrimmed)->Unit(benchmark::kMillisecond)->Iterations(5);
