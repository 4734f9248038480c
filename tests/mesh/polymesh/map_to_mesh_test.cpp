// Map -> 2D Mesh on coverages built with the map's own polygon builder: the
// mesh covers the polygons less their empty holes, honours every arc, and
// takes each polygon's material.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <array>
#include <cstdint>
#include <sstream>
#include <cmath>
#include <string>
#include <vector>

#include "../../map/coverage/map_fixture.h"
#include "../mesh_fixture.h"
#include "data/common/pool.h"
#include "platform/system/process.h"
#include "data/datasets/material.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/topology/build_polygons.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "data/files/temp_directory.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/edit/mesh_edit.h"
#include "ui/mesh/edit/mesh_edit_ui.h"
#include "foundation/geom2d.h"
#include "foundation/parallel.h"
#include "foundation/progress.h"
#include "platform/system/profile.h"
#include "support/scratch.h"
#include "polymesh_fixture.h"
#include "support/message_log.h"
#include "support/tool_run.h"
#include "work/mesh/polymesh/polymesh.h"
#include "work/mesh/triangulate/mesh_triangulate.h"

namespace map_to_mesh_test {
namespace {

using Corners = std::vector<std::pair<double, double>>;

// A polygon of the fixture: its corners (counter-clockwise), its material,
// and whether it stays (an empty hole's polygon is deleted after building).
struct Shape {
    Corners corners;
    int material;  // index into the fixture's materials
    bool kept = true;
};

class MapToMesh : public maptest::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        daiForgetTempDirectory();
        // No program, no view: the merge's own drawing of the elements it
        // makes draws nothing.
        display_ = mesh2DDisplay;
        mesh2DDisplay.elements.display = 0;
        mesh2DDisplay.nodes.display = 0;
        mesh2DDisplay.meshBoundary.display = 0;
        mesh2DDisplay.elementNumbers.display = 0;
        mesh2DDisplay.displayElementMaterials = 0;
        polymeshtest::clearMesh();
        myConnectMeshGeneration();
        // No program window: the prompt line has nowhere to go.
        myMeshHooks.showPrompt = [](const char*) {};
        settings_ = myMeshingSettings;
        myMeshingSettings = MeshingSettings{};
        currentCoverage->type = ct2DMesh;
    }
    void TearDown() override {
        polymeshtest::clearMesh();
        mesh2DDisplay = display_;
        myMeshingSettings = settings_;
        MapTest::TearDown();
    }
    // No mesh and a new, empty 2D mesh coverage.
    void freshMap() {
        polymeshtest::clearMesh();
        feFreeAllCoverages();
        feFreeFeatureData();
        feInitCoverages();
        feInitFeatureData();
        currentCoverage->type = ct2DMesh;
        nodes_.clear();
    }
    // Closed rings of arcs between the corners, vertices every `step`;
    // corners shared by shapes are one node, edges shared are one arc.
    void build(const std::vector<Shape>& shapes, double step) {
        auto nodeAt = [&](double x, double y) {
            for (FeaturePoint* p = cov()->points.head; p; p = p->next)
                if (p->x == x && p->y == y && p->kind == 'n') return p;
            for (auto& n : nodes_)
                if (n->x == x && n->y == y) return n;
            FeaturePoint* p = node(x, y);
            nodes_.push_back(p);
            return p;
        };
        std::vector<std::pair<FeaturePoint*, FeaturePoint*>> made;
        for (const Shape& s : shapes)
            for (std::size_t i = 0; i < s.corners.size(); ++i) {
                auto [x0, y0] = s.corners[i];
                auto [x1, y1] = s.corners[(i + 1) % s.corners.size()];
                FeaturePoint* a = nodeAt(x0, y0);
                FeaturePoint* b = nodeAt(x1, y1);
                if (std::find(made.begin(), made.end(), std::make_pair(b, a)) != made.end() ||
                    std::find(made.begin(), made.end(), std::make_pair(a, b)) != made.end())
                    continue;
                made.push_back({a, b});
                const double length = std::hypot(x1 - x0, y1 - y0);
                const int pieces = std::max(1, static_cast<int>(std::lround(length / step)));
                FeatureArc* r = arc(a, b);
                ArcVertex* last = nullptr;
                for (int k = 1; k < pieces; ++k) {
                    auto* cell = static_cast<ArcVertex*>(std::calloc(1, sizeof(ArcVertex)));
                    cell->vertex = node(x0 + (x1 - x0) * k / pieces, y0 + (y1 - y0) * k / pieces, 'v');
                    cell->prev = last;
                    (last ? last->next : r->vertices) = cell;
                    last = cell;
                }
                r->selected = 1;
            }
        ASSERT_TRUE(feBuildPolygons());
        // Each shape's polygon: the one holding a point just inside its
        // first corner (which no smaller shape holds).
        for (const Shape& shape : shapes) {
            double cx = 0, cy = 0;
            for (auto [x, y] : shape.corners) cx += x / shape.corners.size(), cy += y / shape.corners.size();
            const auto [x0, y0] = shape.corners.front();
            FeaturePoly* found = feFindPolygonContainingPoint(x0 + (cx - x0) * 0.01, y0 + (cy - y0) * 0.01);
            ASSERT_TRUE(found && found->id != 0);
            if (!shape.kept) {
                feDeleteFeaturePoly(cov(), &found);
                continue;
            }
            found->atts.material = &materials_[shape.material];
        }
    }
    // The smallest shape holding the point, or -1.
    static int smallestShapeAt(const std::vector<Shape>& shapes, double x, double y) {
        int at = -1;
        double best = 0;
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            std::vector<Mpoint3> ring;
            for (auto [cx, cy] : shapes[i].corners) ring.push_back({cx, cy, 0});
            double area = 0;
            for (std::size_t a = 0; a < ring.size(); ++a)
                area += ring[a].x * ring[(a + 1) % ring.size()].y - ring[(a + 1) % ring.size()].x * ring[a].y;
            if (gmPointInPolygon2D(ring.data(), static_cast<int>(ring.size()), x, y) != 1) continue;
            if (at < 0 || area / 2 < best) at = static_cast<int>(i), best = area / 2;
        }
        return at;
    }
    // The smallest shape holding the point when it is kept, or -1.
    static int shapeAt(const std::vector<Shape>& shapes, double x, double y) {
        const int at = smallestShapeAt(shapes, x, y);
        return at >= 0 && shapes[at].kept ? at : -1;
    }
    // Every arc segment is a chain of element edges through the mesh nodes
    // on it.
    static std::string arcsHonoured() {
        std::string faults;
        for (const FeatureArc* r = currentCoverage->arcs.head; r; r = r->next) {
            Mpoint3* points = nullptr;
            int count = 0;
            feGetArcMpoints(r, &points, &count);
            for (int i = 0; i + 1 < count; ++i) {
                const Mpoint3 a = points[i], b = points[i + 1];
                std::vector<std::pair<double, MeshNode*>> on;
                for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
                    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
                    const double t = ((n->x - a.x) * dx + (n->y - a.y) * dy) / l2;
                    const double off = std::fabs((n->x - a.x) * dy - (n->y - a.y) * dx) / std::sqrt(l2);
                    if (t > -1e-9 && t < 1 + 1e-9 && off < 1e-7) on.push_back({t, n});
                }
                std::sort(on.begin(), on.end());
                if (on.size() < 2 || on.front().first > 1e-9 || on.back().first < 1 - 1e-9) {
                    faults += "arc " + std::to_string(r->id) + " segment " + std::to_string(i) + " has no end nodes\n";
                    continue;
                }
                for (std::size_t k = 0; k + 1 < on.size(); ++k)
                    if (!meFindElementWithEdge(on[k].second, on[k + 1].second) &&
                        !meFindElementWithEdge(on[k + 1].second, on[k].second))
                        faults += "arc " + std::to_string(r->id) + " segment " + std::to_string(i) + " is not an edge\n";
            }
            std::free(points);
        }
        return faults;
    }
    // The region the shapes make (larger first: a kept shape is added, a
    // dropped one cut out) against the union of the elements, by shapely:
    // the area of their symmetric difference and the centroids outside.
    static std::string shapelyDifference(const std::vector<Shape>& shapes) {
        if (!zuvtest::requirePythonModule("shapely", "python3-shapely")) return "no shapely";
        std::ostringstream in;
        in.precision(17);
        for (const Shape& sh : shapes) {
            in << "shape " << (sh.kept ? 1 : 0);
            for (auto [x, y] : sh.corners) in << ' ' << x << ' ' << y;
            in << '\n';
        }
        for (const Element* e = me2DMesh.elements.first; e; e = e->next) {
            in << "element";
            for (int k = 0, slot = 0; k < elGetCornerCount(e); ++k, slot = elNextCornerIndex(e, slot))
                in << ' ' << e->nodes[slot]->x << ' ' << e->nodes[slot]->y;
            in << '\n';
        }
        static const char* script = R"(
import sys
from shapely.geometry import Polygon, Point
from shapely.ops import unary_union
shapes, elements = [], []
for raw in sys.stdin:
    w = raw.split()
    if w[0] == 'shape':
        v = [float(t) for t in w[2:]]
        shapes.append((w[1] == '1', Polygon(list(zip(v[0::2], v[1::2])))))
    else:
        v = [float(t) for t in w[1:]]
        elements.append(Polygon(list(zip(v[0::2], v[1::2]))))
region = Polygon()
for kept, p in sorted(shapes, key=lambda s: -s[1].area):
    region = region.union(p) if kept else region.difference(p)
mesh = unary_union(elements)
outside = sum(1 for e in elements if not region.contains(Point(e.centroid.x, e.centroid.y)))
print(repr(region.symmetric_difference(mesh).area), outside)
)";
        const zuvtest::ToolRun run = zuvtest::runToolArgv({zuvtest::kPython, "-c", script}, ".", in.str());
        if (run.status != 0) return run.errors;
        std::istringstream out(run.output);
        double difference = -1;
        int outside = -1;
        out >> difference >> outside;
        if (!(difference >= 0 && difference < 1e-6) || outside != 0)
            return "shapely: the mesh differs from the region by " + std::to_string(difference) + ", " +
                   std::to_string(outside) + " centroids outside";
        return "";
    }
    Material materials_[3]{};
    Mesh2DDisplayOptions display_;
    std::vector<FeaturePoint*> nodes_;
    MeshingSettings settings_;
};

TEST_F(MapToMesh, TheMeshCoversThePolygonsHonoursTheArcsAndTakesTheMaterials) {
    const Corners square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const Corners beside = {{100, 0}, {200, 0}, {200, 100}, {100, 100}};
    const Corners inner = {{40, 40}, {60, 40}, {60, 60}, {40, 60}};
    const Corners apart = {{300, 0}, {380, 0}, {380, 60}, {300, 60}};
    const Corners lake = {{30, 30}, {70, 30}, {70, 70}, {30, 70}};
    const Corners island = {{45, 45}, {55, 45}, {55, 55}, {45, 55}};
    struct Case {
        const char* what;
        std::vector<Shape> shapes;
        double area;  // the polygons' less the empty holes'
        // Shapes built (and numbered) before the others; 0: all at once.
        std::size_t builtFirst = 0;
    };
    const Case cases[] = {
        {"one polygon", {{square, 0}}, 10000},
        {"two polygons sharing an arc", {{square, 0}, {beside, 1}}, 20000},
        {"an empty hole", {{square, 0}, {inner, 1, false}}, 10000 - 400},
        {"a filled hole numbered before its polygon", {{inner, 1}, {square, 0}}, 10000, 1},
        {"a filled hole numbered after its polygon", {{square, 0}, {inner, 1}}, 10000, 1},
        {"two groups apart", {{square, 0}, {apart, 2}}, 10000 + 4800},
        {"an island in an empty hole", {{square, 0}, {lake, 1, false}, {island, 2}}, 10000 - 1600 + 100},
    };
    // Whether the hole's polygon had the smaller id, in each filled-hole case.
    std::vector<bool> holeIdFirst;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshMap();
        if (c.builtFirst) {
            build({c.shapes.begin(), c.shapes.begin() + static_cast<long>(c.builtFirst)}, 10.0);
            for (FeatureArc* r = cov()->arcs.head; r; r = r->next) r->selected = 0;
            build({c.shapes.begin() + static_cast<long>(c.builtFirst), c.shapes.end()}, 10.0);
        } else {
            build(c.shapes, 10.0);
        }
        if (std::string(c.what).find("a filled hole") == 0) {
            const FeaturePoly* hole = feFindPolygonContainingPoint(50, 50);
            const FeaturePoly* around = feFindPolygonContainingPoint(10, 10);
            ASSERT_TRUE(hole && around && hole != around);
            holeIdFirst.push_back(hole->id < around->id);
        }
        zuvtest::MessageLog log;
        ASSERT_TRUE(myConvertMapToMesh());
        EXPECT_TRUE(log.empty()) << log.texts().front();
        EXPECT_EQ(myLoopList, nullptr) << "the polylines are freed";
        EXPECT_EQ(myFixedPoints, nullptr);
        double area = 0;
        int id = 0;
        for (Element* e = me2DMesh.elements.first; e; e = e->next) {
            area += elComputeElementArea(e);
            EXPECT_EQ(e->id, ++id);
            const int at = shapeAt(c.shapes, e->centroidX, e->centroidY);
            EXPECT_GE(at, 0) << "a centroid outside the polygons at " << e->centroidX << ", " << e->centroidY;
            if (at >= 0) {
                EXPECT_EQ(e->material, &materials_[c.shapes[at].material]);
            }
        }
        EXPECT_GT(id, 50);
        EXPECT_NEAR(area, c.area, 1e-6 * c.area);
        id = 0;
        for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) EXPECT_EQ(n->id, ++id);
        EXPECT_EQ(polymeshtest::meshFaults(), "");
        EXPECT_EQ(mdCheckTriangulation(&me2DMesh.nodes, &me2DMesh.elements, {}), "");
        EXPECT_EQ(arcsHonoured(), "");
        EXPECT_EQ(shapelyDifference(c.shapes), "");
        EXPECT_EQ(myMeshingSettings.polygonInputMethod, 3);
        EXPECT_EQ(myMeshingSettings.preserveMaterialBoundaries, 1);
    }
    ASSERT_EQ(holeIdFirst.size(), 2u);
    EXPECT_NE(holeIdFirst[0], holeIdFirst[1]) << "the filled hole is meshed in both orders of the polygon ids";
}

// OK at the inquiry over an existing mesh, then a Stop before anything is
// meshed: the old mesh is still there, bit for bit.
TEST_F(MapToMesh, AStopBeforeMeshingKeepsTheOldMesh) {
    freshMap();
    polymeshtest::squareMesh(3, 30.0, 0.2, 5);
    const std::vector<std::uint64_t> before = polymeshtest::meshBits();
    static std::vector<std::string> shown;
    static int asked;
    shown.clear();
    asked = 0;
    const GnMessageDialogs saved = gnMessageDialogs;
    gnMessageDialogs.ready = [] { return true; };
    gnMessageDialogs.inquiry = [](int, const char*, const char*, const char*) { return ++asked > 0; };
    gnMessageDialogs.message = [](int, const char* text) { shown.push_back(text); };
    const bool ran = myConvertMapToMesh();
    gnMessageDialogs = saved;
    EXPECT_FALSE(ran);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(shown, std::vector<std::string>{
                         "Cannot convert Map to 2D mesh since there are no polygons in the active coverage.  Aborting"});
    EXPECT_TRUE(polymeshtest::meshBits() == before) << "the old mesh changed";
}

// The quad-tree walks its subtrees on other cores: the whole conversion
// gives the same mesh, bit for bit, on one thread as on four. Two materials, a breakline and refine rosettes make the size vary.
TEST_F(MapToMesh, TheSameMeshOnOneThreadAsOnMany) {
    const Corners square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const Corners beside = {{100, 0}, {200, 0}, {200, 100}, {100, 100}};
    std::vector<std::vector<std::uint64_t>> runs;
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        freshMap();
        build({{square, 0}, {beside, 1}}, 10.0);
        for (auto [x, y, size] : {std::array<double, 3>{40, 50, 1.5}, {150, 30, 4}}) {
            FeaturePoint* p = node(x, y, 'p');
            ASSERT_TRUE(p->nodeData && feCreateFpointAtts(&p->nodeData->atts, apRefine));
            p->nodeData->atts.refine->xBaseSize = size;
        }
        myMeshingSettings.mergeAfterMeshing = 1;
        gnSetThreadCount(threads);
        const bool ran = myConvertMapToMesh();
        gnSetThreadCount(0);
        ASSERT_TRUE(ran);
        EXPECT_EQ(polymeshtest::meshFaults(), "");
        runs.push_back(polymeshtest::meshBits());
    }
    EXPECT_TRUE(runs[0] == runs[1]) << "the mesh differs between one and four threads";
}

}  // namespace
}  // namespace map_to_mesh_test

namespace map_to_mesh_test {
namespace {

// Points of the map: refine points become rosettes unless too close to
// each other or to the outline, fixed points become nodes, points outside
// the polygons are dropped with one warning.
TEST_F(MapToMesh, RefineAndFixedPoints) {
    struct Spot {
        double x, y;
        double size;
        bool refine;  // else a fixed point
    };
    struct Case {
        const char* what;
        std::vector<Spot> spots;
        std::vector<std::string> messages;
        int rosettes;
    };
    const Case cases[] = {
        {"sizes 1 and 2 at 3 apart: the first goes",
         {{40, 50, 1, true}, {43, 50, 2, true}},
         {"Refine points #%1 and #%2 are too close to each other for the assigned refine attributes.  Refine point #%1 "
          "will be ignored."},
         1},
        {"sizes 1 and 2 at 3.01 apart: both stay", {{40, 50, 1, true}, {43.01, 50, 2, true}}, {}, 2},
        {"1.5 from the outline with size 1.5", {{50, 1.5, 1.5, true}},
         {"Refine point #%1 is too close to the bounding polygon.   Refine point will be ignored."}, 0},
        {"1.5 from the outline with size 1.49", {{50, 1.5, 1.49, true}}, {}, 1},
        {"no positive size", {{50, 50, 0, true}},
         {"Refine point #%1 has no positive element size.  Refine point will be ignored."}, 0},
        {"three outside: one warning",
         {{-10, 50, 0, false}, {150, 50, 1, true}, {50, 150, 0, false}},
         {"Map refine point #%1 is outside of the map polygons.  Point will be ignored."}, 0},
        {"a fixed point becomes a node", {{33.3, 66.6, 0, false}}, {}, 0},
    };
    const Corners square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshMap();
        build({{square, 0}}, 10.0);
        std::vector<int> ids;
        for (const Spot& s : c.spots) {
            FeaturePoint* p = node(s.x, s.y, 'p');
            ASSERT_NE(p->nodeData, nullptr);
            ids.push_back(p->nodeData->id);
            if (!s.refine) continue;
            ASSERT_TRUE(feCreateFpointAtts(&p->nodeData->atts, apRefine));
            p->nodeData->atts.refine->xBaseSize = s.size;
        }
        // %1 and %2 are the first and second point in coverage order.
        ids.clear();
        for (const FeaturePoint* p = cov()->points.head; p; p = p->next) ids.push_back(p->nodeData->id);
        std::vector<std::string> expected;
        for (std::string m : c.messages) {
            for (std::size_t at; (at = m.find("%1")) != std::string::npos;) m.replace(at, 2, std::to_string(ids[0]));
            for (std::size_t at; (at = m.find("%2")) != std::string::npos;) m.replace(at, 2, std::to_string(ids[1]));
            expected.push_back(m);
        }
        zuvtest::MessageLog log;
        ASSERT_TRUE(myConvertMapToMesh());
        EXPECT_EQ(log.texts(), expected);
        // A rosette: a node in exactly six triangles whose far corners lie
        // on a circle round it.
        int rosettes = 0;
        for (const Spot& s : c.spots) {
            const MeshNode* at = nullptr;
            for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next)
                if (n->x == s.x && n->y == s.y) at = n;
            if (!s.refine) {
                if (s.x > 0 && s.x < 100 && s.y > 0 && s.y < 100) {
                    EXPECT_NE(at, nullptr) << "the fixed point is a node";
                }
                continue;
            }
            if (!at) continue;
            int fan = 0;
            bool onCircle = true;
            for (const ElementLink* l = at->elementLinks; l; l = l->next) {
                ++fan;
                for (int k = 0; k < 3; ++k) {
                    const MeshNode* m = l->element->nodes[k];
                    if (m == at) continue;
                    const double r = std::hypot(m->x - s.x, m->y - s.y);
                    onCircle = onCircle && std::fabs(r - s.size) < 0.01 * s.size;
                }
            }
            if (fan == 6 && onCircle) ++rosettes;
        }
        EXPECT_EQ(rosettes, c.rosettes);
        EXPECT_EQ(polymeshtest::meshFaults(), "");
        EXPECT_EQ(mdCheckTriangulation(&me2DMesh.nodes, &me2DMesh.elements, {}), "");
        double area = 0;
        for (Element* e = me2DMesh.elements.first; e; e = e->next) area += elComputeElementArea(e);
        EXPECT_NEAR(area, 10000, 1e-6);
    }
}

}  // namespace
}  // namespace map_to_mesh_test

namespace map_to_mesh_test {
namespace {

// The smallest interior angle of a quadrilateral, in degrees.
double smallestAngle(const Element* e) {
    double smallest = 180;
    for (int k = 0; k < 4; ++k) {
        const MeshNode* a = e->nodes[(k + 3) % 4];
        const MeshNode* b = e->nodes[k];
        const MeshNode* c = e->nodes[(k + 1) % 4];
        const double ux = a->x - b->x, uy = a->y - b->y, vx = c->x - b->x, vy = c->y - b->y;
        smallest = std::min(smallest, std::acos((ux * vx + uy * vy) / std::hypot(ux, uy) / std::hypot(vx, vy)) * 180 / M_PI);
    }
    return smallest;
}

// Merging makes quadrilaterals within one material, each pass at the
// thresholds 87.5, 85, ... 65, and the merge setting keeps the angle
// afterwards; Escape in the swap sweeps of the relaxation ends the rounds
// and skips the merge, and the mesh is still finished and numbered; the
// conversion's settings are saved with the others.
TEST_F(MapToMesh, MergeEscapeAndTheSavedSettings) {
    const Corners square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const Corners beside = {{100, 0}, {200, 0}, {200, 100}, {100, 100}};
    const Mesh2DEditOptions options = mesh2DOptions;
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "merged");
        freshMap();
        build({{square, 0}, {beside, 1}}, 10.0);
        myMeshingSettings.mergeAfterMeshing = 1;
        myMeshingSettings.minInteriorAngle = 65;
        mesh2DOptions.minimumInteriorQuadAngle = 30;
        const GnWorkHooks saved = gnWorkHooks;
        // Escape once the relaxation has begun (before it a stopped run
        // keeps the old mesh instead).
        static bool relaxing;
        relaxing = false;
        myMeshHooks.showPrompt = [](const char* text) { relaxing = relaxing || std::string(text) == "Relaxing mesh..."; };
        if (escape) gnWorkHooks.checkAbort = [] { return relaxing ? 1 : 0; };
        static std::vector<double> thresholds;
        thresholds.clear();
        myMeshHooks.mergeAllTriangles = [] {
            thresholds.push_back(mesh2DOptions.minimumInteriorQuadAngle);
            meiMergeAllTriangles();
        };
        const bool ran = myConvertMapToMesh();
        myConnectMeshGeneration();
        myMeshHooks.showPrompt = [](const char*) {};
        gnWorkHooks = saved;
        gnForgetUserStop();
        ASSERT_TRUE(ran);
        if (escape) {
            EXPECT_TRUE(thresholds.empty());
        } else {
            ASSERT_FALSE(thresholds.empty());
            EXPECT_LE(thresholds.size(), 40u);
            EXPECT_EQ(thresholds.size() % 10, 0u);
            for (std::size_t k = 0; k < thresholds.size(); ++k)
                EXPECT_DOUBLE_EQ(thresholds[k], 87.5 - 2.5 * static_cast<double>(k % 10)) << "merge " << k;
        }
        int quads = 0, id = 0;
        double area = 0;
        for (Element* e = me2DMesh.elements.first; e; e = e->next) {
            EXPECT_EQ(e->id, ++id);
            area += elComputeElementArea(e);
            if (e->nodeCount != 4) continue;
            ++quads;
            // The relaxation after each merge pass moves corners on: no
            // quadrilateral stays as sharp as a triangle pair may be.
            EXPECT_GE(smallestAngle(e), 30.0);
            EXPECT_EQ(e->nodes[0]->x < 100 || e->nodes[1]->x < 100 || e->nodes[2]->x < 100 || e->nodes[3]->x < 100,
                      e->nodes[0]->x <= 100 && e->nodes[1]->x <= 100 && e->nodes[2]->x <= 100 && e->nodes[3]->x <= 100)
                << "a quadrilateral across the material line";
        }
        EXPECT_EQ(quads > 0, !escape);
        EXPECT_NEAR(area, 20000, 1e-6);
        EXPECT_EQ(polymeshtest::meshFaults(), "");
        if (!escape) {
            EXPECT_EQ(mesh2DOptions.minimumInteriorQuadAngle, 65);
        }
    }
    myMeshingSettings.polygonInputMethod = 0;
    myMeshingSettings.polygonConstructionMethod = 0;
    myMeshingSettings.interpolateZFromExistingMesh = 1;
    myMeshingSettings.preserveMaterialBoundaries = 0;
    polymeshtest::clearMesh();
    ASSERT_TRUE(myConvertMapToMesh());
    zuvtest::ScratchDir dir;
    const std::string file = (dir.path() / "after.ini").string();
    myWriteMeshingDefaults(file.c_str());
    myMeshingSettings = MeshingSettings{};
    myMeshingSettings.polygonInputMethod = 1;
    myMeshingSettings.polygonConstructionMethod = 1;
    myReadMeshingDefaults(file.c_str());
    EXPECT_EQ(myMeshingSettings.polygonInputMethod, 3);
    EXPECT_EQ(myMeshingSettings.polygonConstructionMethod, 2);
    EXPECT_EQ(myMeshingSettings.interpolateZFromExistingMesh, 0);
    EXPECT_EQ(myMeshingSettings.preserveMaterialBoundaries, 1);
    mesh2DOptions = options;
}

// The boxes of a conversion: the questions and the messages kept apart,
// every question answered by `answer` (the text it asks).
struct Boxes {
    static inline std::vector<std::string> questions, messages;
    static inline bool (*answer)(const std::string&) = nullptr;
    GnMessageDialogs saved = gnMessageDialogs;
    GnMessagePresenter presenter = gnSetMessagePresenter(nullptr);
    explicit Boxes(bool (*policy)(const std::string&)) {
        questions.clear();
        messages.clear();
        answer = policy;
        gnMessageDialogs.ready = [] { return true; };
        gnMessageDialogs.inquiry = [](int, const char* text, const char*, const char*) {
            questions.push_back(text);
            return answer(text);
        };
        gnMessageDialogs.message = [](int, const char* text) { messages.push_back(text); };
        gnMessageDialogs.beep = [] {};
    }
    ~Boxes() {
        gnMessageDialogs = saved;
        gnSetMessagePresenter(presenter);
        platformLimitAvailableMemory(-1);
    }
};

bool yes(const std::string&) { return true; }
// Yes to replacing the mesh, No to a size.
bool notThatLarge(const std::string& q) { return q.rfind("Map -> 2D Mesh makes about ", 0) != 0; }

// The element count a size question gives.
double askedElements(const std::string& q) {
    const std::size_t at = q.find("about ");
    std::string digits;
    for (std::size_t i = at + 6; at != std::string::npos && i < q.size() && (std::isdigit(q[i]) || q[i] == ','); ++i)
        if (q[i] != ',') digits += q[i];
    return digits.empty() ? -1.0 : std::stod(digits);
}

// The size of the mesh to make is told before anything changes: with the
// free memory short, the question gives the elements, the nodes and the
// memory, and No keeps the old mesh as it was.
TEST_F(MapToMesh, TheSizeIsAskedAboutBeforeAMeshThatWillNotFit) {
    freshMap();
    build({{{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 0}}, 1.0);
    polymeshtest::squareMesh(3, 30.0, 0.2, 5);
    const std::vector<std::uint64_t> before = polymeshtest::meshBits();
    Boxes boxes(notThatLarge);
    platformLimitAvailableMemory(1 << 20);
    EXPECT_FALSE(myConvertMapToMesh());
    ASSERT_EQ(Boxes::questions.size(), 2u);
    const std::string& q = Boxes::questions[1];
    EXPECT_EQ(q.rfind("Map -> 2D Mesh makes about ", 0), 0u) << q;
    EXPECT_NE(q.find(" MB of memory, more than the 1 MB that are free.  Mesh anyway?"), std::string::npos) << q;
    // Spacing 1 over 100 x 100: about 30,000 elements.
    EXPECT_GT(askedElements(q), 15000);
    EXPECT_LT(askedElements(q), 60000);
    EXPECT_TRUE(Boxes::messages.empty());
    EXPECT_TRUE(polymeshtest::meshBits() == before) << "the old mesh changed";
}

// The estimate is near the count of elements made: plain squares at two
// spacings, two materials with their arc between them, and refine points.
TEST_F(MapToMesh, TheEstimateIsNearTheMeshMade) {
    const Corners square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const Corners beside = {{100, 0}, {200, 0}, {200, 100}, {100, 100}};
    struct Case {
        const char* what;
        std::vector<Shape> shapes;
        double step;
        std::vector<std::array<double, 3>> refines;
    } cases[] = {
        {"a square at 10", {{square, 0}}, 10.0, {}},
        {"a square at 2", {{square, 0}}, 2.0, {}},
        {"two materials at 5", {{square, 0}, {beside, 1}}, 5.0, {}},
        {"refine points in a square at 10", {{square, 0}}, 10.0, {{30, 30, 1}, {70, 60, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshMap();
        build(c.shapes, c.step);
        for (const auto& r : c.refines) {
            FeaturePoint* p = node(r[0], r[1], 'p');
            ASSERT_TRUE(feCreateFpointAtts(&p->nodeData->atts, apRefine));
            p->nodeData->atts.refine->xBaseSize = r[2];
        }
        Boxes boxes(yes);
        platformLimitAvailableMemory(1);
        ASSERT_TRUE(myConvertMapToMesh());
        ASSERT_EQ(Boxes::questions.size(), 1u);
        const double estimate = askedElements(Boxes::questions[0]);
        const double made = me2DMesh.elements.count;
        EXPECT_GT(estimate, 0.5 * made) << estimate << " for " << made;
        EXPECT_LT(estimate, 2.0 * made) << estimate << " for " << made;
    }
}

// Memory running out part way through the meshing, for the elements and
// for the nodes: one message, and the old mesh is there as it was.
TEST_F(MapToMesh, MemoryRunningOutPartWayKeepsTheOldMesh) {
    for (int kind : {static_cast<int>(prElement), static_cast<int>(prMeshNode)}) {
        SCOPED_TRACE(kind == prElement ? "elements" : "nodes");
        freshMap();
        build({{{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 0}}, 2.0);
        polymeshtest::squareMesh(3, 30.0, 0.2, 5);
        const std::vector<std::uint64_t> before = polymeshtest::meshBits();
        Boxes boxes(yes);
        bool ran = true;
        {
            meshtest::ExhaustedPool exhausted(kind, 700);
            ran = myConvertMapToMesh();
        }
        EXPECT_FALSE(ran);
        ASSERT_EQ(Boxes::messages.size(), 1u);
        EXPECT_EQ(Boxes::messages[0].rfind("Not enough memory for ", 0), 0u) << Boxes::messages[0];
        EXPECT_TRUE(polymeshtest::meshBits() == before) << "the old mesh changed";
    }
}

// Escape while the nodes go in stops the conversion: the old mesh stays,
// and the user is told.
TEST_F(MapToMesh, EscapeBeforeTheRelaxationKeepsTheOldMesh) {
    freshMap();
    build({{{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 0}}, 2.0);
    polymeshtest::squareMesh(3, 30.0, 0.2, 5);
    const std::vector<std::uint64_t> before = polymeshtest::meshBits();
    Boxes boxes(yes);
    const GnWorkHooks saved = gnWorkHooks;
    gnWorkHooks.checkAbort = [] { return 1; };
    const bool ran = myConvertMapToMesh();
    gnWorkHooks = saved;
    gnForgetUserStop();
    EXPECT_FALSE(ran);
    EXPECT_EQ(Boxes::messages, std::vector<std::string>{"Map -> 2D Mesh stopped: the mesh is as it was."});
    EXPECT_TRUE(polymeshtest::meshBits() == before) << "the old mesh changed";
}

// A strip a kilometre long and a tenth of a millimetre wide meshes at once
// (its quad-tree has as few top cells as its elements call for).
TEST_F(MapToMesh, AThinStripMeshesAtOnce) {
    freshMap();
    build({{{{0, 0}, {1000, 0}, {1000, 0.0001}, {0, 0.0001}}, 0}}, 50.0);
    Boxes boxes(yes);
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(myConvertMapToMesh());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(seconds, 5.0);
    EXPECT_GE(me2DMesh.elements.count, 38);
    double area = 0;
    for (Element* e = me2DMesh.elements.first; e; e = e->next) area += elComputeElementArea(e);
    EXPECT_NEAR(area, 0.1, 1e-9);
}

// An outline that crosses itself is refused, naming its polygon and the
// crossing; the old mesh stays.
TEST_F(MapToMesh, AnOutlineThatCrossesItselfIsRefused) {
    freshMap();
    FeaturePoint* a = node(0, 0);
    FeatureArc* r = arc(a, a, {{10, 0}, {0, 10}, {10, 10}});
    r->selected = 1;
    ASSERT_TRUE(feBuildPolygons());
    int id = 0;
    for (const FeaturePoly* p = cov()->polys.head; p; p = p->next)
        if (p->id) id = p->id;
    ASSERT_NE(id, 0);
    polymeshtest::squareMesh(3, 30.0, 0.2, 5);
    const std::vector<std::uint64_t> before = polymeshtest::meshBits();
    Boxes boxes(yes);
    EXPECT_FALSE(myConvertMapToMesh());
    EXPECT_EQ(Boxes::messages,
              std::vector<std::string>{"Polygon " + std::to_string(id) +
                                       " crosses itself at (5.00, 5.00): an outline that crosses itself cannot be "
                                       "meshed.  Add a node at the crossing or move the arcs apart, then build the "
                                       "polygons again."});
    EXPECT_TRUE(polymeshtest::meshBits() == before) << "the old mesh changed";
}

// A refine point far finer than the elements round it, and one whose
// polygon's arcs have vertices far apart for it, are warned about; the mesh
// is made all the same.
TEST_F(MapToMesh, RefinePointsFarFinerThanTheirSurroundingsAreWarnedAbout) {
    struct Case {
        const char* what;
        double step;  // the arcs' vertex spacing
        double size;
        std::string warning;  // %1: the refine point's id
    } cases[] = {
        {"a tenth of a millimetre among 50 m", 50.0, 0.0001,
         "Refine point #%1 asks for elements of 0.0001 among elements of 50: the elements between them will be "
         "needle-thin.  Give it a size nearer its neighbours'."},
        {"5 m in arcs without vertices", 2000.0, 5.0,
         "Arcs 1, 2, 3 and 4 round refine point #%1 have vertices up to 1000 apart, far coarser than the 5 it asks "
         "for: the elements between them will be huge triangles and slivers.  Redistribute the vertices of the arcs "
         "(Redistribute Vertices) so that their spacing grades toward the refine point's size."},
        {"5 m among arcs at 50: nothing said", 50.0, 5.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshMap();
        build({{{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 0}}, c.step);
        FeaturePoint* p = node(300, 400, 'p');
        ASSERT_TRUE(feCreateFpointAtts(&p->nodeData->atts, apRefine));
        p->nodeData->atts.refine->xBaseSize = c.size;
        std::string expected = c.warning;
        for (std::size_t at; (at = expected.find("%1")) != std::string::npos;)
            expected.replace(at, 2, std::to_string(p->nodeData->id));
        Boxes boxes(yes);
        EXPECT_TRUE(myConvertMapToMesh());
        EXPECT_EQ(Boxes::messages, expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected});
    }
}

}  // namespace
}  // namespace map_to_mesh_test
