// Kriging, one thread: 10,000 uniform random points in [0, 1000]^d, a
// search radius that holds about 100 of them, a search grid of 50 blocks per
// axis. 2D ordinary kriging of at most 32 points onto 500 x 500 targets; 3D
// onto 64^3 targets; the sample variogram of 20,000 points (one thread and
// every core) and of 200,000 (every core, target 20 s). And the run an
// interpolation to a grid makes, on one thread and on every core: 10,000
// points onto 250,000 cells with the 16 nearest (target 1 s on 8 cores).
//
// Ordinary kriging of 2,000 points onto a 100 x 100 grid of targets with
// the 16 (or 64) nearest within 150 (or 300), through the interpolation
// run, on one worker and on every worker, against gstat's krige() of the same points, targets,
// model and neighbourhood in R on one thread (when Rscript and gstat are
// installed): "vs_gstat" is our time over its time, "threads" and
// "ref_threads" the threads each side used, "sum" and "gstat_sum" the sums
// of the estimates (the same computation gives the same sum).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "foundation/parallel.h"
#include "data/interp/frame/interp_options.h"
#include "work/interp/frame/interpolate.h"
#include "data/interp/kriging/kriging.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"

namespace {

void quiet(int, const char*) {}

void fill(VertexList* list, int n, bool threeD) {
    vrInitVertexList(list);
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> u(0.0, 1000.0);
    for (int i = 0; i < n; ++i) {
        TinVertex* v = nullptr;
        vrNewVertex(list, &v);
        v->x = u(random);
        v->y = u(random);
        v->z = threeD ? u(random) : 0.0;
        v->value = static_cast<float>(v->x * 0.01 + v->y * v->y * 1e-5 + v->z * 0.002);
    }
}

KrigingData* model() {
    KrigingData* d = ikNewKrigingDataType();
    NestedStructure* s = ikNewNestedStructure(d);
    s->modelType = 0;
    s->nugget = 0.1;
    s->contribution = 5.0;
    s->range = 300.0;
    NestedStructure* e = ikNewNestedStructure(d);
    e->modelType = 1;
    e->contribution = 3.0;
    e->range = 600.0;
    return d;
}

void setUp(bool threeD, double radius) {
    KrigingSettings& k = krigingSettings;
    k = KrigingSettings{};
    for (int a = 0; a < 3; ++a) k.searchGrid[a] = {1, 50, 0.0, 20.0};
    k.searchRadius = radius;
    k.maxPoints = 32;
    k.minPoints = 1;
    (void)threeD;
}

void Kriging2D(benchmark::State& state) {
    gnSetMessagePresenter(quiet);
    VertexList points;
    fill(&points, 10000, false);
    KrigingData* d = model();
    currentKrigingData = d;
    setUp(false, 56.5);
    for (auto _ : state) {
        ikKrigingPreparation(true, &points);
        double sum = 0.0;
        std::uint8_t skip = 0;
        for (int j = 0; j < 500; ++j)
            for (int i = 0; i < 500; ++i) sum += ikKrigeAtPoint(true, &skip, i * 2.0 + 1.0, j * 2.0 + 1.0, 0.0);
        benchmark::DoNotOptimize(sum);
        ikEndKriging();
    }
    currentKrigingData = nullptr;
    ikFreeKrigingData(d);
    vrFreeVertexList(&points);
}

void Kriging3D(benchmark::State& state) {
    gnSetMessagePresenter(quiet);
    VertexList points;
    fill(&points, 10000, true);
    KrigingData* d = model();
    currentKrigingData = d;
    setUp(true, 133.6);
    const double step = 1000.0 / 64.0;
    for (auto _ : state) {
        ikKrigingPreparation(false, &points);
        double sum = 0.0;
        std::uint8_t skip = 0;
        for (int k = 0; k < 64; ++k)
            for (int j = 0; j < 64; ++j)
                for (int i = 0; i < 64; ++i)
                    sum += ikKrigeAtPoint(false, &skip, (i + 0.5) * step, (j + 0.5) * step, (k + 0.5) * step);
        benchmark::DoNotOptimize(sum);
        ikEndKriging();
    }
    currentKrigingData = nullptr;
    ikFreeKrigingData(d);
    vrFreeVertexList(&points);
}

// Points, then threads: 1, or 0 for every core.
void SampleVariogramPairs(benchmark::State& state) {
    gnSetMessagePresenter(quiet);
    VertexList points;
    fill(&points, static_cast<int>(state.range(0)), false);
    gnSetThreadCount(static_cast<int>(state.range(1)));
    krigingSettings = KrigingSettings{};
    KrigingData* d = ikNewKrigingDataType();
    SampleVariogram* v = ikNewSamplevariogram(d);
    v->lagCount = 10;
    v->lagSeparation = 40.0;
    v->lagTolerance = 20.0;
    v->azimuthBandwidth = 1e9;
    for (auto _ : state) {
        ikiCalculateSamplevariogram(true, v, &points);
        benchmark::DoNotOptimize(v->count);
    }
    state.counters["threads"] = gnThreadCount();
    gnSetThreadCount(0);
    ikFreeKrigingData(d);
    vrFreeVertexList(&points);
}

// What the interpolation runs start from: `count` points, the model, a
// search within `radius` taking the `nearest`, kriging the 2D method.
KrigingData* startGridRun(VertexList* points, TriangleList* triangles, int count, double radius, int nearest) {
    gnSetMessagePresenter(quiet);
    trInitTriangleList(triangles);
    fill(points, count, false);
    KrigingData* d = model();
    currentKrigingData = d;
    setUp(false, radius);
    krigingSettings.maxPoints = nearest;
    inOptions2D = Interpolation2DOptions{};
    inOptions2D.method = 4;
    return d;
}

// gstat's krige() of the points onto the targets, the model of model()
// (its exponential range is a third of ours: ours is the practical range),
// the nmax nearest within maxdist, one thread: its seconds and the sum of
// its estimates, or 0 seconds when R or gstat is not there.
double gstatSeconds(const VertexList* points, const std::vector<InTarget>& targets, int nmax, double maxdist,
                    double* sum) {
    *sum = 0.0;
    if (std::system("Rscript -e 'suppressMessages(library(gstat))' >/dev/null 2>&1") != 0) return 0.0;
    std::string pattern = (std::filesystem::temp_directory_path() / "zuv-gstat-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 0.0;
    const std::filesystem::path folder(pattern);
    {
        std::ofstream data(folder / "points.csv");
        data << "x,y,v\n";
        data.precision(17);
        for (const TinVertex* v = points->first; v; v = v->next)
            data << v->x << ',' << v->y << ',' << static_cast<double>(v->value) << '\n';
        std::ofstream at(folder / "targets.csv");
        at << "x,y\n";
        at.precision(17);
        for (const InTarget& t : targets) at << t.x << ',' << t.y << '\n';
        std::ofstream script(folder / "krige.R");
        script << "suppressMessages(library(gstat))\n"
                  "a <- commandArgs(TRUE)\n"
                  "p <- read.csv(a[1]); t <- read.csv(a[2])\n"
                  "m <- vgm(5, 'Sph', 300, 0.1, add.to = vgm(3, 'Exp', 200))\n"
                  "s <- system.time(k <- krige(v ~ 1, ~x+y, p, t, model = m, nmax = as.integer(a[3]), "
                  "maxdist = as.numeric(a[4]), debug.level = 0))\n"
                  "cat(sprintf('%.6f %.17g\\n', s[['elapsed']], sum(k$var1.pred)))\n";
    }
    const std::string command = "OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 Rscript " + (folder / "krige.R").string() +
                                " " + (folder / "points.csv").string() + " " + (folder / "targets.csv").string() +
                                " " + std::to_string(nmax) + " " + std::to_string(maxdist) + " > " +
                                (folder / "out.txt").string() + " 2>/dev/null";
    double seconds = 0.0;
    if (std::system(command.c_str()) == 0) {
        std::ifstream out(folder / "out.txt");
        if (!(out >> seconds >> *sum)) seconds = 0.0;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return seconds;
}

}  // namespace

// Workers (1, or 0 for every CPU the process may run on), then the most
// points a target takes (16 within 150, or 64 within 300).
void OrdinaryKriging2kTo10k(benchmark::State& state) {
    const int nearest = static_cast<int>(state.range(1));
    const double radius = nearest > 16 ? 300.0 : 150.0;
    VertexList points;
    TriangleList triangles;
    KrigingData* d = startGridRun(&points, &triangles, 2000, radius, nearest);
    std::vector<InTarget> targets;
    for (int j = 0; j < 100; ++j)
        for (int i = 0; i < 100; ++i) targets.push_back(InTarget{i * 10.0 + 5.0, j * 10.0 + 5.0, 0.0});
    std::vector<double> values(targets.size());
    double anchorSum = 0.0;
    const double anchor = gstatSeconds(&points, targets, nearest, radius, &anchorSum);
    gnSetThreadCount(static_cast<int>(state.range(0)));
    double ours = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        inInitializeInterpolate2D();
        if (!inPrepareInterpolate2D(&points, &triangles, 7)) state.SkipWithError("preparation failed");
        inInterpolateMany(true, targets.data(), static_cast<int>(targets.size()), values.data(), &points, &triangles,
                          nullptr, nullptr);
        ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(values.data());
        inEndInterpolate2D(&triangles, &points);
        inFreeInterpolate2D();
    }
    double sum = 0.0;
    for (double v : values) sum += v;
    state.counters["sum"] = sum;
    state.counters["threads"] = gnThreadCount();
    gnSetThreadCount(0);
    if (anchor > 0.0) {
        state.counters["vs_gstat"] = ours / anchor;
        state.counters["ref_threads"] = 1;
        state.counters["gstat_sum"] = anchorSum;
    }
    currentKrigingData = nullptr;
    ikFreeKrigingData(d);
    vrFreeVertexList(&points);
}

// Threads: 1, or 0 for every core.
void Kriging2DGridThreads(benchmark::State& state) {
    VertexList points;
    TriangleList triangles;
    KrigingData* d = startGridRun(&points, &triangles, 10000, 80.0, 16);
    std::vector<InTarget> targets;
    for (int j = 0; j < 500; ++j)
        for (int i = 0; i < 500; ++i) targets.push_back(InTarget{i * 2.0 + 1.0, j * 2.0 + 1.0, 0.0});
    std::vector<double> values(targets.size());
    gnSetThreadCount(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        inInitializeInterpolate2D();
        if (!inPrepareInterpolate2D(&points, &triangles, 7)) state.SkipWithError("preparation failed");
        inInterpolateMany(true, targets.data(), static_cast<int>(targets.size()), values.data(), &points, &triangles,
                          nullptr, nullptr);
        benchmark::DoNotOptimize(values.data());
        inEndInterpolate2D(&triangles, &points);
        inFreeInterpolate2D();
    }
    state.counters["threads"] = gnThreadCount();
    gnSetThreadCount(0);
    currentKrigingData = nullptr;
    ikFreeKrigingData(d);
    vrFreeVertexList(&points);
}

BENCHMARK(Kriging2DGridThreads)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(OrdinaryKriging2kTo10k)
    ->Args({1, 16})
    ->Args({0, 16})
    ->Args({1, 64})
    ->Args({0, 64})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(Kriging2D)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Kriging3D)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SampleVariogramPairs)
    ->Args({20000, 1})
    ->Args({20000, 0})
    ->Args({200000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
