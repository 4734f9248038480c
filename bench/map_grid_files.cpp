// ASCII grids between the 2D grid and files (a 2000 x 2000 ARC/INFO grid
// read and built as File > Import does, its values written), and feature
// polygons and arcs cut by the columns of a 1000 x 1000 3D grid. Where the
// bench is built with an independent GIS library, the grid import also
// times that library's read of the same file in the same run: "vs_gdal" is
// our processor time (of every thread) over its, "wall_vs_gdal" the same on
// the clock.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "ui/files/new_project.h"
#include "data/files/temp_directory.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "ui/grid/grid_menus.h"
#include "data/map/coverage/coverage.h"
#include "ui/map/coverage/map_menus.h"
#include "data/map/gis/gis_export.h"
#include "data/map/gis/gis_grid.h"
#include "work/map/togrid/grid_intersect.h"
#include "platform/controls/controls.h"
#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "render/view/view.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

#ifdef ZUV_BENCH_GDAL
#include <gdal.h>
#endif

namespace {

constexpr int kGridSide = 2000;
constexpr int kColumns = 1000;

struct Scratch {
    std::string dir;
    std::vector<std::string> candidates;
    Scratch() {
        char pattern[] = "/tmp/zuv-bench-XXXXXX";
        dir = mkdtemp(pattern) ? pattern : "/tmp";
        candidates = {dir};
        daiSetTempDirectoryCandidates(&candidates);
        gnSetMessagePresenter([](int, const char* text) { std::fprintf(stderr, "%s\n", text); });
        mlMaterialList = mlInitializeMaterialList();
        vwAllocViewMatrices();
        gdConnectGrids();
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::string path(const char* name) const { return dir + "/" + name; }
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

// A 2000 x 2000 ARC/INFO grid of a smooth surface with a corner of no data.
std::string arcGridFile() {
    static std::string path;
    if (!path.empty()) return path;
    path = scratch().path("dem.asc");
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fprintf(f, "ncols %d\nnrows %d\nxllcorner 500000\nyllcorner 4100000\ncellsize 30\nNODATA_value -9999\n",
                 kGridSide, kGridSide);
    for (int r = 0; r < kGridSide; ++r) {
        for (int c = 0; c < kGridSide; ++c) {
            if (r < 100 && c < 100)
                std::fputs("-9999", f);
            else
                std::fprintf(f, "%.3f", 1200 + 80 * std::sin(r * 0.01) * std::cos(c * 0.013));
            std::fputc(c + 1 < kGridSide ? ' ' : '\n', f);
        }
    }
    std::fclose(f);
    return path;
}

benchmark::State* gState = nullptr;

double processSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

struct Seconds {
    double wall = 1e300, cpu = 1e300;
};

// The independent library's read of the same file: opened, every value
// into a single precision array, closed. The best of three on the clock
// and in processor time; none where the bench was built without it.
bool gdalReadSeconds(const std::string& path, Seconds* best) {
#ifdef ZUV_BENCH_GDAL
    GDALAllRegister();
    std::vector<float> values(static_cast<std::size_t>(kGridSide) * kGridSide);
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const double cpu = processSeconds();
        GDALDatasetH dataset = GDALOpen(path.c_str(), GA_ReadOnly);
        if (!dataset) return false;
        GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
        const CPLErr error = GDALRasterIO(band, GF_Read, 0, 0, kGridSide, kGridSide, values.data(), kGridSide,
                                          kGridSide, GDT_Float32, 0, 0);
        GDALClose(dataset);
        if (error != CE_None) return false;
        best->cpu = std::min(best->cpu, processSeconds() - cpu);
        best->wall = std::min(best->wall, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return true;
#else
    (void)path;
    (void)best;
    return false;
#endif
}

// The object deleters connected, as the program has them: without them
// daDelete2DGrid only says so, and the next import meets the grid still
// there.
void readLoop() {
    daConnectObjectDeleters();
    const std::string path = arcGridFile();
    Seconds ours;
    for (auto _ : *gState) {
        const auto start = std::chrono::steady_clock::now();
        const double cpu = processSeconds();
        if (!giReadGIS2DGrid(1, path.c_str())) {
            gState->SkipWithError("the import failed");
            break;
        }
        ours.cpu = std::min(ours.cpu, processSeconds() - cpu);
        ours.wall = std::min(ours.wall, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        gState->PauseTiming();
        daDelete2DGrid();
        gState->ResumeTiming();
    }
    // After the timed loop: the library's reads are not counted in ours.
    Seconds anchor;
    if (gdalReadSeconds(path, &anchor)) {
        gState->counters["cpu_s"] = ours.cpu;
        gState->counters["gdal_cpu_s"] = anchor.cpu;
        gState->counters["vs_gdal"] = ours.cpu / anchor.cpu;
        gState->counters["wall_vs_gdal"] = ours.wall / anchor.wall;
    }
}

// As File > Import reads it, which frames the graphics window's view: the
// toolkit runs once and the loop runs inside its main function.
void BM_ReadArcGrid(benchmark::State& state) {
    setenv("ZUV_DISPLAY", "headless", 1);
    gState = &state;
    char line[] = "";
    WinMain(GetModuleHandleA(nullptr), nullptr, line, SW_SHOWDEFAULT);
    gState = nullptr;
}
BENCHMARK(BM_ReadArcGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

// The values of the grid just read, without a header (the header's
// question needs a user).
void BM_WriteGridValues(benchmark::State& state) {
    daConnectObjectDeleters();
    if (!gd2DGrid.cells && !giReadGIS2DGrid(1, arcGridFile().c_str())) return state.SkipWithError("no grid");
    const std::string out = scratch().path("out.txt");
    for (auto _ : state)
        if (!giExportGrid(out.c_str(), 9, 1)) {
            state.SkipWithError("the export failed");
            break;
        }
    daDelete2DGrid();
}
BENCHMARK(BM_WriteGridValues)->Unit(benchmark::kMillisecond)->Iterations(3);

struct Columns {
    Columns() {
        gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3;
        gd3DGrid.type = 1;
        built = fdBuildUnitGrid(kColumns, kColumns, 1);
        feInitCoverages();
        feInitFeatureData();
    }
    bool built = false;
};

Columns& columns() {
    static Columns c;
    return c;
}

FeaturePoint* point(double x, double y, char kind) {
    FeaturePoint* p = nullptr;
    feNewFeaturePoint(currentCoverage, &p, kind);
    p->x = x, p->y = y;
    return p;
}

// An arc from the first point through the rest to the last, or back to the
// first (closed).
FeatureArc* arcThrough(const std::vector<std::pair<double, double>>& pts, bool closed) {
    FeatureArc* a = nullptr;
    feNewFeatureArc(currentCoverage, &a);
    a->beginNode = point(pts.front().first, pts.front().second, 'n');
    a->endNode = closed ? a->beginNode : point(pts.back().first, pts.back().second, 'n');
    ArcVertex* last = nullptr;
    for (std::size_t k = 1; k < (closed ? pts.size() : pts.size() - 1); ++k) {
        auto* cell = static_cast<ArcVertex*>(std::calloc(1, sizeof(ArcVertex)));
        cell->vertex = point(pts[k].first, pts[k].second, 'v');
        cell->prev = last;
        (last ? last->next : a->vertices) = cell;
        last = cell;
    }
    feLinkArcToNodes(a);
    return a;
}

// A star-shaped polygon of n vertices over the middle of the columns.
FeaturePoly* starPolygon(int n) {
    std::mt19937 random(n);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<std::pair<double, double>> pts;
    for (int k = n - 1; k >= 0; --k) {  // clockwise
        // A lobed outline with a little noise, as a digitised boundary is.
        const double a = k * 2 * M_PI / n, r = 350 + 80 * std::sin(5 * a) + 2 * unit(random);
        pts.emplace_back(500 + r * std::cos(a), 500 + r * std::sin(a));
    }
    FeatureArc* a = arcThrough(pts, true);
    FeaturePoly* p = nullptr;
    feNewFeaturePoly(currentCoverage, &p);
    a->sides[1] = {p, a, 0, nullptr};
    p->outer = &a->sides[1];
    return p;
}

void BM_PolygonColumns(benchmark::State& state) {
    if (!columns().built) return state.SkipWithError("no grid");
    FeaturePoly* p = starPolygon(static_cast<int>(state.range(0)));
    std::size_t listed = 0;
    for (auto _ : state) listed = feiIntersectFpolyWithGrid(p).size();
    state.counters["columns"] = static_cast<double>(listed);
}
BENCHMARK(BM_PolygonColumns)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ArcColumns(benchmark::State& state) {
    if (!columns().built) return state.SkipWithError("no grid");
    std::mt19937 random(7);
    std::normal_distribution<double> step(0, 3);
    std::vector<std::pair<double, double>> pts{{500, 500}};
    for (int k = 1; k < 100000; ++k) {
        const double x = std::clamp(pts.back().first + step(random), 1.0, 999.0);
        const double y = std::clamp(pts.back().second + step(random), 1.0, 999.0);
        pts.emplace_back(x, y);
    }
    FeatureArc* a = arcThrough(pts, false);
    std::size_t listed = 0;
    for (auto _ : state) listed = feiIntersectFarcWithGrid(a).size();
    state.counters["pieces"] = static_cast<double>(listed);
}
BENCHMARK(BM_ArcColumns)->Unit(benchmark::kMillisecond);

}  // namespace

int zuvMain(int, char**) {
    if (gState) readLoop();
    return 0;
}
