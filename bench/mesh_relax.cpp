// The relaxation's hot paths, on one thread. The target size: a million
// queries over 3,000 polyline points, the flat arrays built within the
// timing (target: 0.5 s; counter vs_plain: its time over the plain double
// loop's, measured on a sample of the same queries in the same run). Relax:
// three passes over a jittered square of 200,000 triangles, about 1,300 of
// whose nodes are on the boundary (target: 3 s).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "foundation/heap.h"
#include "foundation/parallel.h"
#include "ui/mesh/polymesh/mesh_generation_ui.h"
#include "work/mesh/polymesh/polymesh.h"
#include "work/mesh/polymesh/relax.h"
#include "work/mesh/triangulate/mesh_triangulate.h"

namespace {

// Copies the points into an array from utMalloc and hands it to the new polystruct, which goes
// onto the given list. The counter that belongs to the list is left to the caller, so each call in
// buildPolylines is followed by its own increment.
void addPolyline(Polystruct** list, const std::vector<std::array<double, 2>>& points, double size) {
    Polystruct* p = myiNewPolystruct();
    p->points = static_cast<PolyPoint*>(utMalloc(sizeof(PolyPoint) * points.size()));
    p->count = static_cast<int>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) p->points[i] = PolyPoint{points[i][0], points[i][1], 0.0, size, 0.0};
    myiPushPolystruct(list, p);
}

// An outer boundary of 1,800 points, three holes of 300 and 20 refine
// hexagons: 3,000 points of sizes from 0.5 to 20.
void buildPolylines() {
    myiFreePolystructs();
    std::mt19937 rng(3000);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<std::array<double, 2>> outer;
    for (int k = 0; k <= 1800; ++k) {
        // k % 1800 gives the last point the angle of the first, so the loop closes on exactly
        // equal coordinates; an angle of 2 pi would leave a tiny gap from rounding. The holes and
        // the hexagons close the same way.
        const double a = 2 * M_PI * (k % 1800) / 1800;
        const double r = 1000 + 60 * std::sin(5 * a);
        outer.push_back({r * std::cos(a), r * std::sin(a)});
    }
    addPolyline(&myLoopList, outer, 0.0);
    ++myLoopCount;
    for (int h = 0; h < 3; ++h) {
        std::vector<std::array<double, 2>> hole;
        for (int k = 0; k <= 300; ++k) {
            // The minus sign runs the holes clockwise, against the counterclockwise outer loop.
            // Their centres are (-400, -100), (0, 0) and (400, 100) with radii 50, 80 and 110, so
            // they stay clear of each other and of the outer loop, whose radius does not fall
            // below 940.
            const double a = -2 * M_PI * (k % 300) / 300;
            hole.push_back({-400.0 + 400 * h + (50 + 30 * h) * std::cos(a), 100.0 * (h - 1) + (50 + 30 * h) * std::sin(a)});
        }
        addPolyline(&myLoopList, hole, 0.0);
        ++myLoopCount;
    }
    for (int r = 0; r < 20; ++r) {
        // Drawn in a fixed order from a fixed seed, so every run gets the same hexagons. A centre
        // is at most about 849 from the origin, which keeps even the largest hexagon inside the
        // outer loop.
        const double cx = -600 + u(rng) * 1200, cy = -600 + u(rng) * 1200, size = 0.5 + u(rng) * 19.5;
        std::vector<std::array<double, 2>> hexagon;
        for (int k = 0; k <= 6; ++k)
            hexagon.push_back({cx + size / 2 * std::cos(M_PI / 3 * (k % 6)), cy + size / 2 * std::sin(M_PI / 3 * (k % 6))});
        addPolyline(&myRefineList, hexagon, size);
        ++myRefineCount;
    }
    // The loops went in with size 0.0 and the hexagons with their own, so this waits until both
    // lists are complete.
    myiComputePointSizes();
}

void TargetSizeMillionQueries(benchmark::State& state) {
    gnSetThreadCount(1);
    buildPolylines();
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> u(-1100.0, 1100.0);
    std::vector<double> xs(1000000), ys(1000000);
    for (std::size_t i = 0; i < xs.size(); ++i) xs[i] = u(rng), ys[i] = u(rng);
    double sink = 0.0, seconds = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // Within the clock, so that each iteration pays for building the flat arrays and does not
        // profit from the previous one.
        myiPointsChanged();
        for (std::size_t i = 0; i < xs.size(); ++i) sink += myiGetTargetSize(xs[i], ys[i]);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // The plain loop on every hundredth query, scaled up.
    const auto t0 = std::chrono::steady_clock::now();
    // 10,000 of the million queries run here, hence the factor of 100 below. If they take 0.05 s,
    // plain is 5 s, and a mean iteration of 0.4 s gives a vs_plain of 0.08.
    for (std::size_t i = 0; i < xs.size(); i += 100) sink += myiPlainTargetSize(xs[i], ys[i]);
    const double plain = 100.0 * std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(sink);
    state.counters["vs_plain"] = seconds / static_cast<double>(state.iterations()) / plain;
    myiFreePolystructs();
    gnSetThreadCount(0);
}
BENCHMARK(TargetSizeMillionQueries)->Unit(benchmark::kSecond)->Iterations(3);

void RelaxSquare200kTriangles(benchmark::State& state) {
    gnSetThreadCount(1);
    myConnectMeshGeneration();
    constexpr int n = 316;  // 2 n^2 = 199,712 triangles, 4 n = 1,264 boundary nodes
    for (auto _ : state) {
        state.PauseTiming();
        noInitNodeList(&me2DMesh.nodes);
        elInitElementList(&me2DMesh.elements);
        // Seeded anew in each iteration, so both relax the same jittered mesh.
        std::mt19937 rng(200000);
        std::uniform_real_distribution<double> u(-0.3, 0.3);
        std::vector<MeshNode*> at(static_cast<std::size_t>((n + 1) * (n + 1)));
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j) {
                // Border nodes keep whole coordinates and the square its straight sides. Inner
                // nodes move by at most 0.3 on each axis, so neighbours in a row stay at least 0.4
                // apart.
                const bool inner = i > 0 && j > 0 && i < n && j < n;
                MeshNode* node = nullptr;
                noNewNode(&me2DMesh.nodes, &node);
                node->x = i + (inner ? u(rng) : 0.0);
                node->y = j + (inner ? u(rng) : 0.0);
                at[static_cast<std::size_t>(i * (n + 1) + j)] = node;
            }
        auto corner = [&](int i, int j) { return at[static_cast<std::size_t>(i * (n + 1) + j)]; };
        auto triangle = [&](MeshNode* a, MeshNode* b, MeshNode* c) {
            Element* e = nullptr;
            elNewElement(&me2DMesh.elements, &e, nullptr, 3);
            e->nodes[0] = a, e->nodes[1] = b, e->nodes[2] = c;
            // The links and the centroid are derived from the element's nodes, so both calls must
            // follow the three assignments.
            noLinkElementToNodes(e);
            elComputeCentroid(e);
        };
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                triangle(corner(i, j), corner(i + 1, j), corner(i + 1, j + 1));
                triangle(corner(i, j), corner(i + 1, j + 1), corner(i, j + 1));
            }
        mdRelaxSettings = RelaxSettings{};
        state.ResumeTiming();
        mdiMarkMovableNodes(false, true);
        mdiRelaxNodes(0, 0);
        myiFreePolystructs();
        state.PauseTiming();
        // The links from nodes to elements go while both still exist, then the elements, then the
        // nodes they point to. This happens with the clock stopped, and the next iteration starts
        // on lists initialised again.
        noClearNodeElementLinks(&me2DMesh.nodes);
        elFreeElementList(&me2DMesh.elements);
        noFreeNodeList(&me2DMesh.nodes);
        state.ResumeTiming();
    }
    gnSetThreadCount(0);
}
BENCHMARK(RelaxSquare200kTriangles)->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace
