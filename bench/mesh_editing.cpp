// Mesh editing's hot paths. Node insertion: 100,000 random nodes in a
// Hilbert-curve order inserted into a triangulation, each walk starting at
// the last hit (target: 150,000 a second or more). Triangulate: a million
// nodes in that order through the enclosing-triangle method (target: at
// most 4 s on one thread). Merge Triangles over a mesh of a million
// triangles (target: under 2 s).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "app/shell.h"
#include "data/mesh/edit/mesh_edit.h"
#include "ui/mesh/edit/mesh_edit_ui.h"
#include "data/mesh/mesh.h"
#include "ui/mesh/mesh_locate.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh_options.h"
#include "work/mesh/triangulate/mesh_triangulate.h"
#include "render/view/view.h"
#include "ui/common/module_state.h"

namespace {

// Gives the position of cell (x, y) along a Hilbert curve over an n x n square; n must be a power
// of two and x and y below n. Each round halves the square and adds s * s for every quadrant the
// curve passes first. For n = 1024 the largest result is 1024 * 1024 - 1, well within 32 bits.
std::uint32_t hilbertIndex(std::uint32_t n, std::uint32_t x, std::uint32_t y) {
    std::uint32_t d = 0;
    for (std::uint32_t s = n / 2; s > 0; s /= 2) {
        const std::uint32_t rx = (x & s) > 0, ry = (y & s) > 0;
        // Numbers the quadrants in the curve's order: (0,0) is 0, (0,1) is 1, (1,1) is 3 ^ 1 = 2
        // and (1,0) is 3.
        d += s * s * ((3 * rx) ^ ry);
        if (ry == 0) {
            // The subtraction may wrap, which does no harm because later rounds test only bits
            // below s. With s = 4 and x = 5 it gives -2 modulo 2^32, whose low two bits are 2, the
            // mirror image of 1 in 0..3.
            if (rx == 1) x = s - 1 - x, y = s - 1 - y;
            // Both quadrants with ry == 0 hold a transposed curve; without the swap the pieces
            // would not join end to end.
            std::swap(x, y);
        }
    }
    return d;
}

// Random points in a 1000 x 1000 square, in Hilbert order.
std::vector<std::pair<double, double>> sortedPoints(int n) {
    // The fixed seed gives the same points on every run, so timings can be compared.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0.0, 1000.0);
    std::vector<std::pair<double, double>> p(static_cast<std::size_t>(n));
    for (auto& q : p) q = {u(rng), u(rng)};
    // Sorts by the whole-number cell of each point: (3.7, 8.2) counts as (3, 8). The square is
    // 1000 wide, and 1024 is the next power of two. Points in the same cell compare equal and may
    // come in either order.
    std::sort(p.begin(), p.end(), [](const auto& a, const auto& b) {
        return hilbertIndex(1024, static_cast<std::uint32_t>(a.first), static_cast<std::uint32_t>(a.second)) <
               hilbertIndex(1024, static_cast<std::uint32_t>(b.first), static_cast<std::uint32_t>(b.second));
    });
    return p;
}

// The node list holds the nodes newest first: create them backwards so
// that the list runs in the sorted order.
void fill(NodeList* nodes, const std::vector<std::pair<double, double>>& points) {
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        MeshNode* n = nullptr;
        noNewNode(nodes, &n);
        n->x = it->first, n->y = it->second;
    }
}

// Links are cleared while the nodes and elements still exist; the nodes are freed last because the
// elements point to them.
void release(NodeList* nodes, ElementList* elements) {
    noClearNodeElementLinks(nodes);
    elFreeElementList(elements);
    noFreeNodeList(nodes);
}

void BM_InsertNodesWalkingFromTheLastHit(benchmark::State& state) {
    const auto points = sortedPoints(100000);
    for (auto _ : state) {
        // Insertion changes the mesh, so each iteration starts from a new one, built with the
        // clock stopped.
        state.PauseTiming();
        NodeList nodes;
        ElementList elements;
        noInitNodeList(&nodes);
        elInitElementList(&elements);
        MeshNode* corner[3];
        // One triangle that encloses the whole square: its long side is the line x + y = 2500,
        // while the square's farthest corner, (1000, 1000), has a sum of only 2000. The corners
        // run counterclockwise.
        const double at[3][2] = {{-500, 3000}, {-500, -500}, {3000, -500}};
        for (int i = 0; i < 3; ++i) {
            noNewNode(&nodes, &corner[i]);
            corner[i]->x = at[i][0], corner[i]->y = at[i][1];
        }
        Element* e = nullptr;
        elNewElement(&elements, &e, nullptr, 3);
        for (int i = 0; i < 3; ++i) e->nodes[i] = corner[i];
        noLinkElementToNodes(e);
        std::vector<MeshNode*> order;
        // Created backwards as in fill, but the pointers are kept too, since the timed loop
        // inserts node by node. The reverse below puts them back in curve order, so order[0] is
        // the node of points[0].
        for (auto it = points.rbegin(); it != points.rend(); ++it) {
            MeshNode* n = nullptr;
            noNewNode(&nodes, &n);
            n->x = it->first, n->y = it->second;
            order.push_back(n);
        }
        std::reverse(order.begin(), order.end());
        state.ResumeTiming();
        SubTriangle hit = elFirstSubTriangle(&elements);
        for (MeshNode* n : order) {
            int outside = 0;
            meWalkToPoint(&elements, &hit, n->x, n->y, &outside);
            // A node found outside is left uninserted, and the next walk starts afresh from the
            // first element.
            if (outside) {
                hit = elFirstSubTriangle(&elements);
                continue;
            }
            // The triangle is remembered across the insertion and becomes the next starting point.
            // The next node on the curve is usually close by, which keeps the walk short. This
            // relies on t still being in the element list after the insertion.
            Element* t = hit.element;
            mdInsertNodeIntoTriangulation(&nodes, &elements, &n, t, 0);
            hit = SubTriangle{t, 0};
        }
        state.PauseTiming();
        release(&nodes, &elements);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_InsertNodesWalkingFromTheLastHit)->Unit(benchmark::kMillisecond);

void BM_TriangulateAMillionNodes(benchmark::State& state) {
    const auto points = sortedPoints(static_cast<int>(state.range(0)));
    currentTool = 20;
    for (auto _ : state) {
        state.PauseTiming();
        NodeList nodes;
        ElementList elements;
        noInitNodeList(&nodes);
        elInitElementList(&elements);
        fill(&nodes, points);
        state.ResumeTiming();
        mdiTriangulateWithSuperTriangle(&nodes, &elements, 0);
        state.PauseTiming();
        // The count has to be read before release empties the lists.
        state.counters["triangles"] = elements.count;
        release(&nodes, &elements);
        state.ResumeTiming();
    }
}
// One run for each of the three sizes, so the growth of the time with the node count can be seen.
BENCHMARK(BM_TriangulateAMillionNodes)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(20000)->Arg(200000)->Arg(1000000);

void BM_MergeAMillionTriangles(benchmark::State& state) {
    vwAllocViewMatrices();
    vwBuildViewMatrix();
    // 1000 x 500 cells of two triangles each make the million. They go into the global me2DMesh
    // because meiMergeAllTriangles takes no arguments.
    const int nx = 1000, ny = 500;
    mesh2DOptions.minimumInteriorQuadAngle = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        noInitNodeList(&me2DMesh.nodes);
        elInitElementList(&me2DMesh.elements);
        std::vector<MeshNode*> at(static_cast<std::size_t>((nx + 1) * (ny + 1)));
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) {
                MeshNode* n = nullptr;
                noNewNode(&me2DMesh.nodes, &n);
                n->x = i, n->y = j;
                at[static_cast<std::size_t>(j * (nx + 1) + i)] = n;
            }
        auto node = [&](int i, int j) { return at[static_cast<std::size_t>(j * (nx + 1) + i)]; };
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                MeshNode* q[4] = {node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)};
                for (int t = 0; t < 2; ++t) {
                    Element* e = nullptr;
                    elNewElement(&me2DMesh.elements, &e, nullptr, 3);
                    // t = 0 gives corners 0, 1, 2 and t = 1 gives 0, 2, 3: the two triangles share
                    // the diagonal from q[0] to q[2] and turn the same way.
                    e->nodes[0] = q[0], e->nodes[1] = q[t + 1], e->nodes[2] = q[t + 2];
                    noLinkElementToNodes(e);
                }
            }
        state.ResumeTiming();
        meiMergeAllTriangles();
        state.PauseTiming();
        // Counts every element left, including triangles that found no partner; a complete pairing
        // would leave 500,000.
        state.counters["quadrilaterals"] = me2DMesh.elements.count;
        release(&me2DMesh.nodes, &me2DMesh.elements);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MergeAMillionTriangles)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
