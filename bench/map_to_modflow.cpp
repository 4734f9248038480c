// Map -> MODFLOW on a large model: a 500 x 500 x 5 grid with 12 stress
// periods, one recharge polygon over all of it, 200 river arcs of 50
// vertices and 1,000 wells.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

#include "data/common/pool.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "ui/map/coverage/map_menus.h"
#include "work/map/tomodel/map_to_model.h"
#include "work/map/tomodel/tomodel_convert.h"
#include "data/models/modflow/cell_data.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"

namespace {

// Length of the grid in x and in y; the 500 cells along each make a cell 10 units wide.
constexpr double kSide = 5000.0;

void buildGrid() {
    gd3DGrid = GridHeader{};
    gd3DGrid.type = 1;
    gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3;
    GridCreationParams p{};
    p.lengthX = kSide, p.lengthY = kSide, p.lengthZ = 50;
    p.biasX = p.biasY = p.biasZ = 1.0;
    p.numCellsX = 500, p.numCellsY = 500, p.numCellsZ = 5;
    fdiBuild3DGrid(&p, 1, nullptr, nullptr, nullptr, false);
}

// Needs the grid built first, since the cell data is sized from its cell count: 500 x 500 x 5 =
// 1,250,000 cells.
void buildModel() {
    mfInitializeBasic(&mfBasic);
    // The periods form a doubly linked list in time order. With no previous period the first one
    // becomes the list's head, and twelve of 30.0 make 360 in all.
    StressPeriod* prev = nullptr;
    for (int n = 0; n < 12; ++n) {
        StressPeriod* p = mfNewSP();
        p->perlen = 30.0;
        p->prev = prev;
        (prev ? prev->next : mfStressPeriods) = p;
        prev = p;
    }
    int cells = 0, nodes = 0;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    mfInitializeCellData(cells);
}

FeaturePoint* newPoint(Coverage* c, double x, double y, char kind) {
    FeaturePoint* p = nullptr;
    feNewFeaturePoint(c, &p, kind);
    p->x = x, p->y = y;
    return p;
}

// The points in `v` lie strictly between the two nodes and keep their order from `a` to `b`; the
// nodes themselves are not in the vertex list. `a` and `b` may be the same node, which closes the
// arc into a ring.
FeatureArc* newArc(Coverage* c, FeaturePoint* a, FeaturePoint* b, const std::vector<std::pair<double, double>>& v) {
    FeatureArc* r = nullptr;
    feNewFeatureArc(c, &r);
    r->beginNode = a, r->endNode = b;
    ArcVertex* last = nullptr;
    for (auto [x, y] : v) {
        // Zeroed memory leaves `next` null, so the last cell ends the list without further work.
        auto* cell = static_cast<ArcVertex*>(std::calloc(1, sizeof(ArcVertex)));
        cell->vertex = newPoint(c, x, y, 'v');
        cell->prev = last;
        (last ? last->next : r->vertices) = cell;
        last = cell;
    }
    // Both end nodes must be set by now, as the link is made from the arc alone.
    feLinkArcToNodes(r);
    return r;
}

void buildMap() {
    feInitCoverages();
    feInitFeatureData();
    Coverage* c = currentCoverage;
    c->type = ctMfLocal;
    // A fixed seed, so that repeated runs of one build convert the same rivers and wells.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> inside(1.0, kSide - 1.0);
    // The recharge polygon: a closed arc around the grid.
    FeaturePoint* corner = newPoint(c, -1.0, -1.0, 'n');
    // Its corners lie at -1 and 5001, one unit outside the grid, so every cell falls within it.
    // The ring runs clockwise: up, right, down and back.
    FeatureArc* ring = newArc(c, corner, corner, {{-1.0, kSide + 1}, {kSide + 1, kSide + 1}, {kSide + 1, -1.0}});
    FeaturePoly* polygon = nullptr;
    feNewFeaturePoly(c, &polygon);
    // The polygon is tied to its ring by hand. `outer` points into the arc itself, so the arc must
    // live as long as the polygon uses it.
    ring->sides[1] = {polygon, ring, 0, nullptr};
    polygon->outer = &ring->sides[1];
    feCreateFpolyAtts(&polygon->atts, ppRecharge);
    polygon->atts.recharge->rate = 0.001;
    polygon->atts.beginLayer = polygon->atts.endLayer = 1;
    // Rivers: wandering lines of 50 vertices, about 1,000 long.
    std::normal_distribution<double> step(0.0, 8.0);
    for (int n = 0; n < 200; ++n) {
        double x = inside(random), y = inside(random);
        FeaturePoint* a = newPoint(c, x, y, 'n');
        std::vector<std::pair<double, double>> v;
        for (int k = 0; k < 50; ++k) {
            // A step averages 20 in x and 0 in y, so 50 steps cover about 1,000. The clamp keeps
            // both within 1 to 4999: a river starting at x = 4500 meets the edge after about 25
            // steps and then stays near it.
            x = std::min(kSide - 1, std::max(1.0, x + 20.0 + step(random)));
            y = std::min(kSide - 1, std::max(1.0, y + step(random)));
            v.emplace_back(x, y);
        }
        FeaturePoint* b = newPoint(c, std::min(kSide - 1, x + 20.0), y, 'n');
        for (FeaturePoint* p : {a, b}) {
            feCreateFpointAtts(&p->nodeData->atts, apRiver);
            p->nodeData->atts.river->stage = 10.0;
            p->nodeData->atts.river->elevation = 5.0;
        }
        FeatureArc* r = newArc(c, a, b, v);
        feCreateArcAtts(&r->atts, apRiver);
        r->atts.river->conductance = 1.0;
        r->atts.beginLayer = r->atts.endLayer = 1;
    }
    for (int n = 0; n < 1000; ++n) {
        FeaturePoint* w = newPoint(c, inside(random), inside(random), 'p');
        feCreateFpointAtts(&w->nodeData->atts, apWell);
        w->nodeData->atts.well->flux = -100.0;
        w->nodeData->atts.beginLayer = 1, w->nodeData->atts.endLayer = 3;
    }
}

void clearPackages() {
    mfFreeRiver();
    mfFreeWell();
    mfFreeRecharge();
}

void BM_MapToModflow(benchmark::State& state) {
    buildGrid();
    buildModel();
    buildMap();
    for (auto _ : state) {
        feMapToMODFLOWCoverages(true, 1);
        // Emptying the packages is left out of the time, and each pass starts without the last
        // one's rivers, wells and recharge.
        state.PauseTiming();
        clearPackages();
        state.ResumeTiming();
    }
    clearPackages();
    feFreeAllCoverages();
    feFreeFeatureData();
    mfFreeCellData();
    mfFreeBasic(&mfBasic);
    mfDeleteAllSP(3);
    gdiReleaseGridStorage(true);
    gmFreeAllPools();
}
BENCHMARK(BM_MapToModflow)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
