// The map's GIS imports and exports at full size: a million points, the
// 1,001,112 unit lines of a 707 x 707 lattice, the million squares of a
// 1000 x 1000 lattice as shapefiles, the same lines and a 500 x 500 lattice
// of squares as generate files. The inputs are written here, by hand, once.
// Each import also prints its ratio to the time an independent GIS toolkit
// takes to copy the same shapefile on the reference machine. A million
// separate octagons (200 MB) and the million squares are also read where
// the bench is built with an independent GIS library, whose read of every
// feature of the same file is timed in the same run: "vs_gdal" is our
// processor time over its, "memory_to_file" the import's peak memory over
// the file's size.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "data/map/coverage/coverage.h"
#include "ui/map/coverage/map_menus.h"
#include "data/map/gis/gis_files.h"
#include "toolkit/services/messages.h"

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#ifdef ZUV_BENCH_GDAL
#include <ogr_api.h>
#endif

namespace {

const std::string& folder() {
    static const std::string dir = [] {
        std::string p = (std::filesystem::temp_directory_path() / "zuv-bench-gis-XXXXXX").string();
        if (!mkdtemp(p.data())) return std::string("/tmp");
        gnSetMessagePresenter([](int, const char*) {});
        // The inputs and outputs come to about a gigabyte: gone at exit.
        // (A copy that outlives the static strings, which go before it runs.)
        static const std::string* const made = new std::string(p);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*made, ignored);
        });
        return p;
    }();
    return dir;
}

void be(std::string& s, std::int32_t v) {
    for (int k = 3; k >= 0; --k) s.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF));
}
void le(std::string& s, std::int32_t v) {
    for (int k = 0; k < 4; ++k) s.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF));
}
void dbl(std::string& s, double d) {
    std::uint64_t v;
    std::memcpy(&v, &d, 8);
    for (int k = 0; k < 8; ++k) s.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

using Ring = std::vector<std::pair<double, double>>;

// The index of the shapefile's records, which the independent toolkit reads
// them by.
void writeIndex(const std::string& shp, const std::string& s) {
    std::string x = s.substr(0, 100);
    std::size_t at = 100;
    while (at + 8 <= s.size()) {
        const std::int32_t words = static_cast<std::int32_t>(
            (static_cast<unsigned char>(s[at + 4]) << 24) | (static_cast<unsigned char>(s[at + 5]) << 16) |
            (static_cast<unsigned char>(s[at + 6]) << 8) | static_cast<unsigned char>(s[at + 7]));
        be(x, static_cast<std::int32_t>(at / 2));
        be(x, words);
        at += 8 + 2 * static_cast<std::size_t>(words);
    }
    const std::int32_t length = static_cast<std::int32_t>(x.size() / 2);
    for (int k = 0; k < 4; ++k) x[24 + k] = static_cast<char>((static_cast<std::uint32_t>(length) >> (8 * (3 - k))) & 0xFF);
    const std::string path = shp.substr(0, shp.size() - 4) + ".shx";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(x.data(), 1, x.size(), f);
    std::fclose(f);
}

// A shapefile of records of one shape type; each record one part or ring.
std::string writeShapefile(const char* name, int type, const std::vector<Ring>& records) {
    std::string s;
    be(s, 9994);
    for (int k = 0; k < 6; ++k) be(s, 0);
    le(s, 1000);
    le(s, type);
    for (int k = 0; k < 4; ++k) dbl(s, 0);
    for (int k = 0; k < 8; ++k) le(s, 0);
    int number = 0;
    for (const Ring& r : records) {
        be(s, ++number);
        if (type == 1) {
            be(s, 10);
            le(s, 1);
            dbl(s, r[0].first);
            dbl(s, r[0].second);
            continue;
        }
        const int n = static_cast<int>(r.size());
        be(s, (44 + 4 + 16 * n) / 2);
        le(s, type);
        for (int k = 0; k < 4; ++k) dbl(s, 0);
        le(s, 1);
        le(s, n);
        le(s, 0);
        for (auto [x, y] : r) dbl(s, x), dbl(s, y);
    }
    const std::int32_t words = static_cast<std::int32_t>(s.size() / 2);
    for (int k = 0; k < 4; ++k) s[24 + k] = static_cast<char>((static_cast<std::uint32_t>(words) >> (8 * (3 - k))) & 0xFF);
    const std::string path = folder() + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(s.data(), 1, s.size(), f);
    std::fclose(f);
    writeIndex(path, s);
    return path;
}

std::vector<Ring> latticeLines(int n) {
    std::vector<Ring> lines;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j < n; ++j) {
            lines.push_back({{j, i}, {j + 1, i}});
            lines.push_back({{i, j}, {i, j + 1}});
        }
    return lines;
}

std::vector<Ring> latticeSquares(int n) {
    std::vector<Ring> squares;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            squares.push_back({{j, i}, {j, i + 1}, {j + 1, i + 1}, {j + 1, i}, {j, i}});
    return squares;
}

std::string writeGenerate(const char* name, const std::vector<Ring>& parts) {
    const std::string path = folder() + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "w");
    int id = 0;
    for (const Ring& r : parts) {
        std::fprintf(f, "%d\n", ++id);
        for (auto [x, y] : r) std::fprintf(f, "%1.15e %1.15e\n", x, y);
        std::fputs("END\n", f);
    }
    std::fputs("END\n", f);
    std::fclose(f);
    return path;
}

void fresh() {
    feFreeAllCoverages();
    feFreeFeatureData();
    feInitCoverages();
    feInitFeatureData();
}

template <class Read>
void runImport(benchmark::State& state, const std::string& path, Read read, double toolkitSeconds) {
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fresh();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(read(path.c_str()));
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["arcs"] = currentCoverage->arcs.count;
    state.counters["polygons"] = currentCoverage->polys.count;
    if (toolkitSeconds > 0) state.counters["ratio_to_toolkit"] = total / static_cast<double>(state.iterations()) / toolkitSeconds;
}

// A million octagons apart from one another, clockwise: nine points a ring,
// 200 bytes a record.
std::vector<Ring> octagons(int n) {
    std::vector<Ring> rings;
    rings.reserve(static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = 500000 + 3.0 * j, y = 4100000 + 3.0 * i;
            Ring r;
            for (int k = 0; k < 8; ++k) {
                const double a = -k * M_PI / 4;
                r.push_back({x + std::cos(a), y + std::sin(a)});
            }
            r.push_back(r.front());
            rings.push_back(std::move(r));
        }
    return rings;
}

double processSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The process's resident memory now and at its peak since the last reset,
// in bytes (Linux counts the peak from a write of 5 to clear_refs).
long long statusBytes(const char* key) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long long kb = 0;
    const std::size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0) kb = std::atoll(line + n + 1);
    std::fclose(f);
    return kb * 1024;
}
// Page faults the process has taken so far that needed no read from disk:
// each sets up fresh memory, a small page or a large one.
long long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}
void resetPeak() {
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// The toolkit's read of every feature of the file with its geometry, in
// processor seconds; 0 where the bench was built without it.
double gdalFeatureLoopSeconds(const std::string& path) {
#ifdef ZUV_BENCH_GDAL
    OGRRegisterAll();
    const double start = processSeconds();
    OGRDataSourceH source = OGROpen(path.c_str(), 0, nullptr);
    if (!source) return 0.0;
    OGRLayerH layer = OGR_DS_GetLayer(source, 0);
    long long features = 0;
    for (OGRFeatureH f; (f = OGR_L_GetNextFeature(layer)) != nullptr; ++features) {
        benchmark::DoNotOptimize(OGR_F_GetGeometryRef(f));
        OGR_F_Destroy(f);
    }
    OGR_DS_Destroy(source);
    return features > 0 ? processSeconds() - start : 0.0;
#else
    (void)path;
    return 0.0;
#endif
}

// Our import's processor time against the toolkit's feature loop over the
// same file, and the import's peak memory beyond what the process held
// before it, over the file's size.
void runAnchoredImport(benchmark::State& state, const std::string& path) {
    double ours = 0;
    long long peak = 0, faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fresh();
        // The memory the last import freed goes back to the system, so that
        // this one pays for its own as it would in a process of its own.
        malloc_trim(0);
        const long long before = statusBytes("VmRSS:");
        resetPeak();
        state.ResumeTiming();
        const long long faultsBefore = minorFaults();
        const double start = processSeconds();
        benchmark::DoNotOptimize(giImportShapefile(path.c_str()));
        ours = processSeconds() - start;
        faults = minorFaults() - faultsBefore;
        peak = statusBytes("VmHWM:") - before;
    }
    state.counters["arcs"] = currentCoverage->arcs.count;
    state.counters["polygons"] = currentCoverage->polys.count;
    state.counters["cpu_s"] = ours;
    state.counters["page_faults"] = static_cast<double>(faults);
    state.counters["memory_to_file"] = static_cast<double>(peak) / static_cast<double>(std::filesystem::file_size(path));
    fresh();
    const double anchor = gdalFeatureLoopSeconds(path);
    if (anchor > 0.0) {
        state.counters["gdal_s"] = anchor;
        state.counters["vs_gdal"] = ours / anchor;
    }
}

void BM_ImportMillionPolygonsVsToolkit(benchmark::State& state) {
    static const std::string path = writeShapefile("octagons.shp", 5, octagons(1000));
    runAnchoredImport(state, path);
}
void BM_ImportMillionParcelsVsToolkit(benchmark::State& state) {
    static const std::string path = writeShapefile("parcels.shp", 5, latticeSquares(1000));
    runAnchoredImport(state, path);
}

void BM_ImportPointShapefile(benchmark::State& state) {
    static const std::string path = [] {
        std::vector<Ring> points;
        for (int i = 0; i < 1000000; ++i) points.push_back({{i % 1000, i / 1000 + 0.5}});
        return writeShapefile("points.shp", 1, points);
    }();
    runImport(state, path, giImportShapefile, 2.1);
}
void BM_ImportLineShapefile(benchmark::State& state) {
    static const std::string path = writeShapefile("lines.shp", 3, latticeLines(707));
    runImport(state, path, giImportShapefile, 2.3);
}
void BM_ImportPolygonShapefile(benchmark::State& state) {
    static const std::string path = writeShapefile("squares.shp", 5, latticeSquares(1000));
    runImport(state, path, giImportShapefile, 3.3);
}
void BM_ImportArcGenerateFile(benchmark::State& state) {
    static const std::string path = writeGenerate("lines.gen", latticeLines(707));
    runImport(state, path, giImportArcs, 0);
}
void BM_ImportPolygonGenerateFile(benchmark::State& state) {
    static const std::string path = writeGenerate("squares.gen", latticeSquares(500));
    runImport(state, path, giImportPolygons, 0);
}

// Each export from the coverage its import made.
void runExport(benchmark::State& state, const char* source, int type) {
    fresh();
    giImportShapefile((folder() + "/" + source).c_str());
    const std::string out = folder() + "/out.shp";
    for (auto _ : state) benchmark::DoNotOptimize(giiWriteShapefile(out.c_str(), type));
}
void BM_ExportPoints(benchmark::State& state) { runExport(state, "points.shp", 1); }
void BM_ExportArcs(benchmark::State& state) { runExport(state, "lines.shp", 3); }
void BM_ExportPolygons(benchmark::State& state) { runExport(state, "squares.shp", 5); }

BENCHMARK(BM_ImportPointShapefile)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ImportLineShapefile)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ImportPolygonShapefile)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ImportMillionPolygonsVsToolkit)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ImportMillionParcelsVsToolkit)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ImportArcGenerateFile)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ImportPolygonGenerateFile)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ExportPoints)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ExportArcs)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ExportPolygons)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
