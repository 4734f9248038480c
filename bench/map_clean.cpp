// Cleaning a coverage: 10,000 random segments (about 10,000 crossings)
// snapped, split at every crossing and rid of short dangles; and merging
// 200,000 nodes of which 50,000 repeat another's place.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "data/map/coverage/coverage.h"
#include "ui/map/coverage/map_menus.h"
#include "data/map/feature_display_options.h"
#include "ui/map/featuredisplay/feature_display.h"
#include "data/map/featureedit/featureedit.h"
#include "ui/map/featureedit/featureedit_ui.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"

namespace {

// Adds to whichever coverage is current, so feInitCoverages has to run first. The coordinates are
// set only after the point exists.
FeaturePoint* node(double x, double y) {
    FeaturePoint* p = nullptr;
    feNewFeaturePoint(currentCoverage, &p, 'n');
    p->x = x, p->y = y;
    return p;
}

// The fixed seed restarts the sequence on each call, so repeated passes clean the same kind of
// input. An end lies up to 9 x 2.6 = 23.4 from its start along each axis, so it may fall outside
// the 1000 x 1000 square.
void randomSegments(int count) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> place(0.0, 1000.0), step(-9.0, 9.0);
    for (int i = 0; i < count; ++i) {
        const double x = place(random), y = place(random);
        FeatureArc* a = nullptr;
        feNewFeatureArc(currentCoverage, &a);
        a->beginNode = node(x, y);
        a->endNode = node(x + step(random) * 2.6, y + step(random) * 2.6);
        feLinkArcToNodes(a);
    }
}

void Clean10000Segments(benchmark::State& state) {
    int splits = 0;
    for (auto _ : state) {
        // Cleaning alters the coverage, so each pass needs a newly built one, and the building and
        // freeing are kept off the clock.
        state.PauseTiming();
        feInitCoverages();
        feInitFeatureData();
        randomSegments(10000);
        state.ResumeTiming();
        // The order matters: snapping works on the ends as drawn, and the crossings are then
        // split. Only splitting cuts off the short tails past a crossing, so dangles under 0.1 are
        // looked for last.
        feCleanCoincidentNodeAndVertices(0.0001);
        splits = feIntersectAllArcs();
        feRemoveDanglingArcs(0.1);
        state.PauseTiming();
        feFreeAllCoverages();
        feFreeFeatureData();
        state.ResumeTiming();
    }
    state.counters["splits"] = splits;
}
BENCHMARK(Clean10000Segments)->Unit(benchmark::kMillisecond);

void Merge200000Nodes(benchmark::State& state) {
    int left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        feInitCoverages();
        feInitFeatureData();
        std::mt19937 random(5);
        std::uniform_real_distribution<double> place(0.0, 10000.0);
        std::vector<std::pair<double, double>> places;
        for (int i = 0; i < 150000; ++i) {
            places.emplace_back(place(random), place(random));
            node(places.back().first, places.back().second);
        }
        // Every third place gets a second node, up to index 49,999 x 3 = 149,997, inside the
        // 150,000 stored. The shift of 0.00001 is a tenth of the merging tolerance, so a pair is
        // close enough to merge without being equal. Merging all pairs would leave about 150,000
        // nodes.
        for (int i = 0; i < 50000; ++i) node(places[i * 3].first + 0.00001, places[i * 3].second);
        state.ResumeTiming();
        feCleanCoincidentNodeAndVertices(0.0001);
        state.PauseTiming();
        // Read before the coverages are freed, since the count belongs to the current one.
        left = currentCoverage->nodes.count;
        feFreeAllCoverages();
        feFreeFeatureData();
        state.ResumeTiming();
    }
    state.counters["nodes"] = left;
}
BENCHMARK(Merge200000Nodes)->Unit(benchmark::kMillisecond);

// At namespace scope so that the lineTo lambda can reach it without a capture.
long drawn = 0;

// 100,000 arcs of three vertices each, drawn into a recorder that only
// counts, in a plan view.
void Draw100000Arcs(benchmark::State& state) {
    feInitCoverages();
    feInitFeatureData();
    std::mt19937 random(3);
    std::uniform_real_distribution<double> place(0.0, 1000.0);
    for (int i = 0; i < 100000; ++i) {
        FeatureArc* a = nullptr;
        feNewFeatureArc(currentCoverage, &a);
        a->beginNode = node(place(random), place(random));
        a->endNode = node(place(random), place(random));
        feLinkArcToNodes(a);
    }
    RdDrawRecorder table;
    table.moveTo = [](double, double) {};
    table.lineTo = [](double, double) { ++drawn; };
    table.setColor = [](int) {};
    table.setLineStyle = [](int, int) {};
    table.setPointSize = [](int) {};
    table.pointMarker = [](double, double, int) {};
    table.canvasSize = [](int* w, int* h, int, int) { *w = *h = 1000; };
    // The global points at a local, so it is set back to null before this function returns.
    rdDrawRecorder = &table;
    vwAllocViewMatrices();
    vwView.theta = 0;
    vwView.alpha = 90;
    vwView.zMagnification = 1;
    vwDeriveViewFlags();
    // The window is 1000 units on each side and the canvas reports 1000 pixels each way, so both
    // have the same proportions.
    vwView.viewWindow = {0, 1000, 0, 1000};
    vwSetUpViewMapping();
    vwBuildViewMatrix();
    featureDisplayOptions.displayArc = 1;
    for (auto _ : state) {
        BYTE cancel = 0;
        dpDisplayFeatureArcs(&cancel);
    }
    state.counters["lines"] = static_cast<double>(drawn) / static_cast<double>(state.iterations());
    rdDrawRecorder = nullptr;
    vwFreeViewMatrices();
    feFreeAllCoverages();
    feFreeFeatureData();
}
BENCHMARK(Draw100000Arcs)->Unit(benchmark::kMillisecond);

}  // namespace
