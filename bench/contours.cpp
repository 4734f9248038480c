// Contouring a TIN of about a million triangles over a smooth field with
// closed contours, 20 levels, drawn into a recorder that only counts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "data/display/contour_options.h"
#include "data/mesh/mesh.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "render/render_hooks.h"
#include "render/view/view.h"
#include "data/tin/tin.h"

namespace {

// Scene builds the TIN in its own arrays, points the global recorder and view at itself and sets
// the contour options; display draws the TIN once with the method and labels asked for. The four
// TIN benches differ only in those two arguments. The quadrilateral bench borrows the scene's
// view, recorder and options but contours a mesh of its own. What is drawn adds to drawn through
// the recorder, where pen moves and colour changes count nothing.
long drawn = 0;

// The two terms reach at most 1 and 0.3 in size, so the field stays within -1.3 and 1.3, the range
// the contours are given.
double field(double x, double y) { return std::sin(x * 0.006) * std::cos(y * 0.005) + 0.3 * std::sin((x + y) * 0.002); }

// The TIN's lists are pointers into the two vectors, so neither vector may grow once the triangles
// are linked, and a Scene must not be copied or moved.
struct Scene {
    RdDrawRecorder table;
    RdExtraDrawRecorder extra;
    std::vector<TinVertex> vertices;
    std::vector<TinTriangle> triangles;
    Tin tin{};
    Scene(int n) {
        table.moveTo = [](double, double) {};
        table.lineTo = [](double, double) { ++drawn; };
        table.polygon = [](int, const Mpoint2*) { ++drawn; };
        table.setColor = [](int) {};
        table.setRampColor = [](double) {};
        table.setLineStyle = [](int, int) {};
        table.canvasSize = [](int* w, int* h, int, int) { *w = *h = 1000; };
        extra.styledText = [](const char*, int, int, const DisplayStyle*, int) { ++drawn; };
        rdDrawRecorder = &table;
        rdExtraDrawRecorder = &extra;
        vwAllocViewMatrices();
        vwView.theta = 0;
        vwView.alpha = 90;
        vwView.zMagnification = 1;
        vwDeriveViewFlags();
        vwBuildViewMatrix();
        vwView.viewWindow = {0, 1000, 0, 1000};
        vwSetUpViewMapping();
        // The contoured range, from a data set the 3D grid's contours show.
        static DataSetTimeStep rangeStep{nullptr, 0, 0.0, 1.3, -1.3, nullptr};
        // Static, with its time step, because the global 3D grid keeps the address after the
        // constructor returns.
        static DataSet range{};
        range.activeTimeStep = &rangeStep;
        gd3DGrid.scalarDataSets.active = &range;
        grid3DDisplay.displayGridContours = 1;
        // The lattice fills the 1000 by 1000 view window whatever n is; a larger n only makes the
        // triangles smaller.
        const double step = 1000.0 / n;
        vertices.resize(std::size_t(n + 1) * (n + 1));
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                // Rows of n + 1 vertices: with n = 707, the vertex at (2, 1) has index 710 and id
                // 711.
                TinVertex& v = vertices[std::size_t(j) * (n + 1) + i];
                v = TinVertex{};
                v.id = j * (n + 1) + i + 1;  // numbered as a TIN's vertices are
                v.x = i * step;
                v.y = j * step;
                v.value = float(field(v.x, v.y));
            }
        triangles.resize(std::size_t(n) * n * 2);
        std::size_t k = 0;
        auto at = [&](int i, int j) { return &vertices[std::size_t(j) * (n + 1) + i]; };
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                TinTriangle& a = triangles[k++];
                TinTriangle& b = triangles[k++];
                a = TinTriangle{};
                b = TinTriangle{};
                // Both triangles share the diagonal from (i, j) to (i + 1, j + 1), and both run
                // clockwise.
                a.corners[0] = at(i, j), a.corners[1] = at(i, j + 1), a.corners[2] = at(i + 1, j + 1);
                b.corners[0] = at(i, j), b.corners[1] = at(i + 1, j + 1), b.corners[2] = at(i + 1, j);
                a.visible = b.visible = 1;
            }
        // The condition adds 1 to t and does not take 1 from the size, which would wrap for an
        // empty vector. The last triangle is not linked on.
        for (std::size_t t = 0; t + 1 < triangles.size(); ++t) triangles[t].next = &triangles[t + 1];
        tin.triangles.first = &triangles[0];
        tin.triangles.count = int(triangles.size());
        contourOptions.intervalOption = 0;
        contourOptions.numberOfContours = 20;
        contourOptions.labelNth = 1;
        contourOptions.labelSpacing = 300;
    }
    // The globals hold addresses of this object's members, so they are cleared before the members
    // go.
    ~Scene() {
        cnFreeContourLabelList(&tin.contourLabels);
        vwFreeViewMatrices();
        rdDrawRecorder = nullptr;
        rdExtraDrawRecorder = nullptr;
        rdHooks = RenderHooks();
    }
    void display(int method, bool labels) {
        contourOptions.contouringMethod = method;
        contourOptions.labelContours = labels;
        // Marks the contours as out of date and drops the old labels, so that each call starts as
        // a first display does and no labels pile up.
        tin.contoursCurrent = 0;
        cnFreeContourLabelList(&tin.contourLabels);
        BYTE interrupted = 0;
        cnDisplayAllContours(&tin, &interrupted);
    }
};

// Made on the first call and kept to the end of the program, so the benches do not pay for it
// again.
Scene& scene() {
    static Scene s(707);  // 999,698 triangles
    return s;
}

void BM_TrianglesOneByOne(benchmark::State& state) {
    scene();  // built before the clock runs
    for (auto _ : state) scene().display(0, false);
    // drawn is not reset between displays, so this is a running total that grows with the number
    // of iterations.
    state.counters["drawn"] = double(drawn);
}
void BM_FirstDisplayWithLabels(benchmark::State& state) {
    scene();  // built before the clock runs
    for (auto _ : state) scene().display(0, true);
}
void BM_Splines(benchmark::State& state) {
    scene();  // built before the clock runs
    for (auto _ : state) scene().display(2, false);
}
void BM_Fill(benchmark::State& state) {
    scene();  // built before the clock runs
    for (auto _ : state) scene().display(1, false);
}

void BM_QuadMeshWithLabels(benchmark::State& state) {
    // The call matters for its effects: if this bench runs alone, it is what sets up the view,
    // recorder and contour options.
    Scene& s = scene();  // the view and recorder
    const int n = 500;   // 250,000 quadrilaterals
    std::vector<MeshNode> nodes(std::size_t(n + 1) * (n + 1));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            MeshNode& m = nodes[std::size_t(j) * (n + 1) + i];
            m = MeshNode{};
            m.id = j * (n + 1) + i + 1;
            m.x = i * 2.0;
            m.y = j * 2.0;
            m.value = float(field(m.x, m.y));
        }
    std::vector<Element> elements(std::size_t(n) * n);
    // One flat array holds four corner pointers per element, and each element points at its own
    // four. All the vectors have their full size from the start, so these addresses stay good.
    std::vector<MeshNode*> corners(elements.size() * 4);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const std::size_t e = std::size_t(j) * n + i;
            MeshNode** c = &corners[e * 4];
            // The corners run counter-clockwise from the lower left.
            c[0] = &nodes[std::size_t(j) * (n + 1) + i];
            c[1] = &nodes[std::size_t(j) * (n + 1) + i + 1];
            c[2] = &nodes[std::size_t(j + 1) * (n + 1) + i + 1];
            c[3] = &nodes[std::size_t(j + 1) * (n + 1) + i];
            Element& el = elements[e];
            el = Element{};
            el.nodeCount = 4;
            el.nodes = c;
            // Squares are 2 units wide, so the one at i = 3 spans 6 to 8 and has its centre at 7.
            el.centroidX = i * 2.0 + 1;
            el.centroidY = j * 2.0 + 1;
            el.visible = el.onScreen = 1;
            el.next = e + 1 < elements.size() ? &elements[e + 1] : nullptr;
        }
    ElementList list{};
    list.first = &elements[0];
    list.count = int(elements.size());
    contourOptions.contouringMethod = 0;
    contourOptions.labelContours = 1;
    for (auto _ : state) {
        list.labelsExist = 0;
        // The list's label pointer goes through a typed local to be freed, and the field is then
        // cleared so that no freed address stays in it.
        ContourLabel* labels = static_cast<ContourLabel*>(list.contourLabels);
        cnFreeContourLabelList(&labels);
        list.contourLabels = nullptr;
        // The field's own bounds, since the mesh path is given its range here and not through the
        // 3D grid's data set.
        mcInitContourIntervals(-1.3, 1.3);
        BYTE interrupted = 0;
        mcDisplayAllMeshContours(&list, &interrupted, 0);
    }
    // The loop frees labels only before a display, so those of the last one are freed here, while
    // the list still exists.
    ContourLabel* labels = static_cast<ContourLabel*>(list.contourLabels);
    cnFreeContourLabelList(&labels);
    (void)s;
}

}  // namespace

BENCHMARK(BM_TrianglesOneByOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstDisplayWithLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Splines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadMeshWithLabels)->Unit(benchmark::kMillisecond);
