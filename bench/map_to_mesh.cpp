// Map -> 2D Mesh on a 10 x 10 lattice of 100 x 100 polygons whose shared
// arcs wiggle up to 3 units between the nodes, divided every 7 units;
// merging and drawing off. The anchor is CGAL's constrained Delaunay
// triangulation of the same segments refined with a size bound of 7 and
// CGAL's default angle bound, in the same process (when the bench is built
// with it): "vs_cgal" is our time over its time. Counters: both element
// counts, our smallest and first-percentile smallest angles and the share
// of elements whose smallest angle is 20 degrees or more; an inverted
// element fails the run. A second case with four empty holes, 20 refine
// points and merging on is timed and reported beside it.
//
// The two counts differ by design. A point's size here is the spacing of
// its arc's vertices (100 / 14, about 7.1), and a quad-tree cell stays
// whole while 2.17 x size^2 covers its area, so cells up to 1.47 x size
// wide stay: of the 1200-unit extents halved, 9.375 (18.75 is too large).
// The interior is a lattice of 9.375 with two triangles a cell, edges
// 9.4 to 13.3 long, about 44 square units a triangle, 28k in all. The
// anchor's 7 bounds the longest edge, giving about 9.6 square units a
// triangle; bounded by 13.3 (the cell's diagonal) instead, it makes about
// 29k, as many as ours.
#include <benchmark/benchmark.h>

#if ZUV_BENCH_CGAL
#include "anchors/cgal_anchors.h"
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>
#include <random>
#include <vector>

#include "data/datasets/material.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/topology/build_polygons.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "foundation/messages.h"
#include "ui/mesh/polymesh/mesh_generation_ui.h"
#include "ui/select/selection/selection_lists.h"
#include "work/mesh/polymesh/polymesh.h"
#include "work/mesh/triangulate/mesh_triangulate.h"

namespace {

void quiet(int, const char*) {}

FeaturePoint* newPoint(double x, double y, char kind) {
    FeaturePoint* p = nullptr;
    feNewFeaturePoint(currentCoverage, &p, kind);
    p->x = x, p->y = y;
    return p;
}

// The lattice: nodes every 100 units, arcs through vertices every 7 units
// that wiggle by a sine of up to 3 units; each polygon one of three
// materials. `holes` polygons in the middle are deleted (empty holes) and
// `refines` refine points of size 2 go into polygon centres.
void buildLattice(int holes, int refines) {
    feFreeAllCoverages();
    feInitCoverages();
    currentCoverage->type = ct2DMesh;
    constexpr int cells = 10;
    constexpr double side = 100.0;
    std::mt19937 rng(243);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<FeaturePoint*> nodes;
    const auto point = newPoint;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) nodes.push_back(point(i * side, j * side, 'n'));
    auto join = [&](FeaturePoint* a, FeaturePoint* b, bool wiggle) {
        FeatureArc* r = nullptr;
        feNewFeatureArc(currentCoverage, &r);
        r->beginNode = a, r->endNode = b;
        const double amplitude = wiggle ? 3.0 * u(rng) : 0.0;
        const int waves = u(rng) > 0 ? 1 : 2;
        const int pieces = static_cast<int>(std::lround(side / 7.0));
        const double nx = -(b->y - a->y) / side, ny = (b->x - a->x) / side;
        ArcVertex* last = nullptr;
        for (int k = 1; k < pieces; ++k) {
            const double t = static_cast<double>(k) / pieces;
            const double off = amplitude * std::sin(M_PI * waves * t);
            auto* cell = static_cast<ArcVertex*>(std::calloc(1, sizeof(ArcVertex)));
            cell->vertex = point(a->x + (b->x - a->x) * t + nx * off, a->y + (b->y - a->y) * t + ny * off, 'v');
            cell->prev = last;
            (last ? last->next : r->vertices) = cell;
            last = cell;
        }
        feLinkArcToNodes(r);
        r->selected = 1;
    };
    auto at = [&](int i, int j) { return nodes[static_cast<std::size_t>(j * (cells + 1) + i)]; };
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            if (i < cells) join(at(i, j), at(i + 1, j), j > 0 && j < cells);
            if (j < cells) join(at(i, j), at(i, j + 1), i > 0 && i < cells);
        }
    feBuildPolygons();
    std::uint8_t created = 0;
    Material* materials[3] = {mlGetMaterialById(1, &created), mlGetMaterialById(2, &created),
                              mlGetMaterialById(3, &created)};
    const int holeCells[4][2] = {{2, 2}, {7, 2}, {2, 7}, {7, 7}};
    for (int h = 0; h < holes; ++h) {
        FeaturePoly* p = feFindPolygonContainingPoint((holeCells[h][0] + 0.5) * side, (holeCells[h][1] + 0.5) * side);
        if (p && p->id) feDeleteFeaturePoly(currentCoverage, &p);
    }
    for (FeaturePoly* p = currentCoverage->polys.head; p; p = p->next)
        if (p->id) p->atts.material = materials[p->id % 3];
    for (int r = 0; r < refines; ++r) {
        const int i = 1 + (r * 3) % 8, j = 1 + (r * 7 + 4) % 8;
        if ((i == 2 || i == 7) && (j == 2 || j == 7)) continue;
        FeaturePoint* p = point((i + 0.5) * side, (j + 0.5) * side, 'p');
        if (p->nodeData && feCreateFpointAtts(&p->nodeData->atts, apRefine)) p->nodeData->atts.refine->xBaseSize = 2.0;
    }
}

void clearMesh() {
    seClearAllSelections(0);
    noClearNodeElementLinks(&me2DMesh.nodes);
    elFreeElementList(&me2DMesh.elements);
    noFreeNodeList(&me2DMesh.nodes);
    noInitNodeList(&me2DMesh.nodes);
    elInitElementList(&me2DMesh.elements);
    mlFreeMaterialzoneList(&me2DMesh.materialZones, &me2DMesh.zoneCount);
}

// Smallest interior angles of our elements, in degrees; inverted elements
// counted apart.
std::vector<double> smallestAngles(int* inverted) {
    std::vector<double> out;
    *inverted = 0;
    for (Element* e = me2DMesh.elements.first; e; e = e->next) {
        const int n = elGetCornerCount(e);
        std::vector<const MeshNode*> c;
        for (int k = 0, slot = 0; k < n; ++k, slot = elNextCornerIndex(e, slot)) c.push_back(e->nodes[slot]);
        double smallest = 180.0;
        for (int k = 0; k < n; ++k) {
            const MeshNode* a = c[(k + n - 1) % n];
            const MeshNode* b = c[k];
            const MeshNode* d = c[(k + 1) % n];
            const double ux = a->x - b->x, uy = a->y - b->y, vx = d->x - b->x, vy = d->y - b->y;
            if (vx * uy - vy * ux <= 0.0) ++*inverted;
            const double cosine = (ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy));
            smallest = std::min(smallest, std::acos(std::clamp(cosine, -1.0, 1.0)) * 180.0 / M_PI);
        }
        out.push_back(smallest);
    }
    return out;
}

#if ZUV_BENCH_CGAL
// The same segments meshed by CGAL; its count of triangles in the domain.
double cgalSeconds(int* triangles) {
    CgalMesher2 cdt;
    const auto t0 = std::chrono::steady_clock::now();
    for (const FeatureArc* a = currentCoverage->arcs.head; a; a = a->next) {
        Mpoint3* points = nullptr;
        int count = 0;
        feGetArcMpoints(a, &points, &count);
        for (int i = 0; i + 1 < count; ++i) cdt.insertSegment(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
        std::free(points);
    }
    cdt.refine(0.125, 7);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    *triangles = cdt.trianglesInDomain();
    return seconds;
}
#endif

void runOurs(benchmark::State& state, int holes, int refines, bool merge, bool anchored) {
    gnSetMessagePresenter(quiet);
    myConnectMeshGeneration();
    myMeshHooks.showPrompt = [](const char*) {};
    double ours = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        clearMesh();
        buildLattice(holes, refines);
        myMeshingSettings = MeshingSettings{};
        myMeshingSettings.mergeAfterMeshing = merge ? 1 : 0;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        myConvertMapToMesh();
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    int inverted = 0;
    std::vector<double> angles = smallestAngles(&inverted);
    std::sort(angles.begin(), angles.end());
    const double n = static_cast<double>(angles.size());
    state.counters["elements"] = n;
    if (!angles.empty()) {
        state.counters["min_angle"] = angles.front();
        state.counters["p1_angle"] = angles[static_cast<std::size_t>(0.01 * n)];
        state.counters["share_20"] =
            static_cast<double>(angles.end() - std::lower_bound(angles.begin(), angles.end(), 20.0)) / n;
    }
#if ZUV_BENCH_CGAL
    if (anchored) {
        int triangles = 0;
        const double cgal = cgalSeconds(&triangles);
        state.counters["cgal_elements"] = triangles;
        state.counters["vs_cgal"] = ours / static_cast<double>(state.iterations()) / cgal;
    }
#else
    (void)anchored;
#endif
    clearMesh();
    if (inverted) state.SkipWithError("an inverted element");
}

// One polygon of the given corners, counter-clockwise, each side an arc
// with vertices every `spacing` (none for a spacing of 0).
void buildOutline(const std::vector<std::pair<double, double>>& corners, double spacing) {
    feFreeAllCoverages();
    feInitCoverages();
    currentCoverage->type = ct2DMesh;
    std::vector<FeaturePoint*> nodes;
    const auto point = newPoint;
    for (const auto& [x, y] : corners) nodes.push_back(point(x, y, 'n'));
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        FeaturePoint* a = nodes[i];
        FeaturePoint* b = nodes[(i + 1) % nodes.size()];
        FeatureArc* r = nullptr;
        feNewFeatureArc(currentCoverage, &r);
        r->beginNode = a, r->endNode = b;
        const double length = std::hypot(b->x - a->x, b->y - a->y);
        const int pieces = spacing > 0.0 ? static_cast<int>(std::lround(length / spacing)) : 1;
        ArcVertex* last = nullptr;
        for (int k = 1; k < pieces; ++k) {
            const double t = static_cast<double>(k) / pieces;
            auto* cell = static_cast<ArcVertex*>(std::calloc(1, sizeof(ArcVertex)));
            cell->vertex = point(a->x + (b->x - a->x) * t, a->y + (b->y - a->y) * t, 'v');
            cell->prev = last;
            (last ? last->next : r->vertices) = cell;
            last = cell;
        }
        feLinkArcToNodes(r);
        r->selected = 1;
    }
    feBuildPolygons();
}

std::vector<std::string> asked;

// The meshing's questions kept and answered as told.
void answerQuestions(bool yes) {
    asked.clear();
    gnSetMessagePresenter(nullptr);
    gnMessageDialogs.ready = [] { return true; };
    gnMessageDialogs.message = quiet;
    gnMessageDialogs.inquiry = yes ? +[](int, const char* text, const char*, const char*) {
        asked.push_back(text);
        return true;
    } : +[](int, const char* text, const char*, const char*) {
        asked.push_back(text);
        return false;
    };
}

// Map -> 2D Mesh of one outline, every question answered `yes`; whether
// the conversion made a mesh.
bool meshOutline(benchmark::State& state, const std::vector<std::pair<double, double>>& corners, double spacing,
                 bool yes) {
    myConnectMeshGeneration();
    myMeshHooks.showPrompt = [](const char*) {};
    bool made = false;
    for (auto _ : state) {
        state.PauseTiming();
        clearMesh();
        buildOutline(corners, spacing);
        myMeshingSettings = MeshingSettings{};
        answerQuestions(yes);
        state.ResumeTiming();
        made = myConvertMapToMesh();
    }
    state.counters["elements"] = me2DMesh.elements.count;
    clearMesh();
    return made;
}

const std::vector<std::pair<double, double>> kSquare4700 = {{0, 0}, {4700, 0}, {4700, 4700}, {0, 4700}};

// The square outlined every metre (about 5 x 10^7 elements): the size is
// estimated and the question answered No, all within a second.
void MapToMeshOutline1mRefused(benchmark::State& state) {
    const bool made = meshOutline(state, kSquare4700, 1.0, false);
    double elements = 0.0;
    if (!asked.empty()) {
        const std::string& q = asked.back();
        const std::size_t at = q.find("about ");
        std::string digits;
        for (std::size_t i = at + 6; at != std::string::npos && i < q.size() &&
                                     (std::isdigit(static_cast<unsigned char>(q[i])) || q[i] == ',');
             ++i)
            if (q[i] != ',') digits += q[i];
        elements = digits.empty() ? 0.0 : std::stod(digits);
    }
    state.counters["estimated_elements"] = elements;
    if (made) state.SkipWithError("the mesh was not refused at the question");
}
BENCHMARK(MapToMeshOutline1mRefused)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// A strip 1000 m long and 0.1 mm wide, its long sides with vertices every
// 50 m: some forty triangles.
void MapToMeshStrip0_1mm(benchmark::State& state) {
    if (!meshOutline(state, {{0, 0}, {1000, 0}, {1000, 0.0001}, {0, 0.0001}}, 50.0, true))
        state.SkipWithError("the strip was not meshed");
}
BENCHMARK(MapToMeshStrip0_1mm)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void MapToMeshLattice10x10(benchmark::State& state) { runOurs(state, 0, 0, false, true); }
BENCHMARK(MapToMeshLattice10x10)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void MapToMeshHolesRefinesMerged(benchmark::State& state) { runOurs(state, 4, 20, true, false); }
BENCHMARK(MapToMeshHolesRefinesMerged)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
