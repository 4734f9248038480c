// Editing the active TIN: deletion with and without refill, triangle
// deletion, new triangles, duplicates and snapping, checked against the
// shape of the triangulation that results; locking vertices and selecting
// thin boundary triangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/geom2d.h"
#include "data/tin/tinlocate.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/selection/tin_selection.h"
#include "data/tin/tin.h"
#include "ui/tin/tin_edit.h"
#include "data/tin/tin_options.h"
#include "ui/select/selection/vertex_commands.h"
#include "data/tin/triangulate.h"
#include "support/dataset_scratch.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"
#include "data/tin/vertex_geometry.h"

namespace {

std::vector<std::pair<int, std::string>> messages;
void record(int kind, const char* text) { messages.emplace_back(kind, text); }

class TinEdit : public ::testing::Test {
protected:
    void SetUp() override {
        gmTolerance = 1e-9;
        ModuleCode = 3;
        tinOptions = TinEditOptions{};
        messages.clear();
        previous_ = gnSetMessagePresenter(record);
        ASSERT_TRUE(vwAllocViewMatrices());
        vwSetIdentity(vwView.viewMatrix);
        tin = tnNewTin();
        ASSERT_NE(tin, nullptr);
        tnSetActiveTin(tin);
    }
    void TearDown() override {
        seClearAllSelections(1);
        tnDeleteAllTins();
        vwFreeViewMatrices();
        gnSetMessagePresenter(previous_);
    }

    // Vertices in the order given (ids 1..n), z = x + 2 y.
    void add(const std::vector<std::array<double, 2>>& points) {
        for (auto it = points.rbegin(); it != points.rend(); ++it) {
            TinVertex* v = nullptr;
            vrNewVertex(&tin->vertices, &v);
            v->x = (*it)[0];
            v->y = (*it)[1];
            v->z = v->x + 2.0 * v->y;
        }
        vrRenumberVertices(&tin->vertices);
    }
    void triangulate() {
        tinOptions.triangulationMethod = 1;
        ASSERT_FALSE(tnTriangulate(&tin->vertices, &tin->triangles));
    }
    // A 10 x 10 square with one point 0.3 above the middle of its bottom
    // edge: ids 1 (0,0), 2 (10,0), 3 (10,10), 4 (0,10), 5 (5,0.3); four
    // triangles, the bottom one thin along the hull.
    void thinSquare() {
        add({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 0.3}});
        tinOptions.triangulationMethod = 0;
        ASSERT_FALSE(tnTriangulate(&tin->vertices, &tin->triangles));
        ASSERT_EQ(tin->triangles.count, 4);
    }
    // A 5 x 5 lattice, slightly jittered so that the Delaunay triangulation
    // is unique; ids run row by row from (0, 0).
    void lattice() {
        std::vector<std::array<double, 2>> p;
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 5; ++i) p.push_back({i * 10.0 + 0.013 * ((i * 7 + j * 3) % 5), j * 10.0 + 0.011 * ((i * 3 + j * 5) % 7)});
        add(p);
        triangulate();
    }
    TinVertex* vertex(int id) {
        for (TinVertex* v = tin->vertices.first; v; v = v->next)
            if (v->id == id) return v;
        return nullptr;
    }
    int triangleCount() const {
        int n = 0;
        for (const TinTriangle* t = tin->triangles.first; t; t = t->next) ++n;
        return n;
    }

    Tin* tin = nullptr;

private:
    // The data sets' scratch files go to a folder of this test's own.
    zuvtest::DataSetScratch scratch_;
    GnMessagePresenter previous_ = nullptr;
};

double inCircle(const TinVertex* a, const TinVertex* b, const TinVertex* c, const TinVertex* d) {
    const double adx = a->x - d->x, ady = a->y - d->y;
    const double bdx = b->x - d->x, bdy = b->y - d->y;
    const double cdx = c->x - d->x, cdy = c->y - d->y;
    const long double det = (adx * adx + ady * ady) * ((long double)bdx * cdy - (long double)cdx * bdy) -
                            (bdx * bdx + bdy * bdy) * ((long double)adx * cdy - (long double)cdx * ady) +
                            (cdx * cdx + cdy * cdy) * ((long double)adx * bdy - (long double)bdx * ady);
    return -static_cast<double>(det);
}

// Clockwise triangles, neighbours that agree, every interior edge locally
// Delaunay; the number of hull edges.
struct Shape {
    bool clockwise = true;
    bool delaunay = true;
    bool consistent = true;
    int hullEdges = 0;
};

Shape shapeOf(const TriangleList& list) {
    Shape s;
    std::map<std::pair<const TinVertex*, const TinVertex*>, const TinTriangle*> edges;
    for (const TinTriangle* t = list.first; t; t = t->next) {
        if (gmComputeTriangleArea2D(t) <= 0.0) s.clockwise = false;
        for (int k = 0; k < 3; ++k)
            if (!edges.emplace(std::make_pair(t->corners[k], t->corners[(k + 1) % 3]), t).second) s.consistent = false;
    }
    for (const auto& [edge, t] : edges) {
        auto twin = edges.find({edge.second, edge.first});
        if (twin == edges.end()) {
            ++s.hullEdges;
            continue;
        }
        const TinTriangle* n = twin->second;
        const TinVertex* opposite = nullptr;
        for (const TinVertex* v : n->corners)
            if (v != edge.first && v != edge.second) opposite = v;
        if (inCircle(t->corners[0], t->corners[1], t->corners[2], opposite) > 1e-6) s.delaunay = false;
    }
    return s;
}

void selectVertices(Tin* tin, const std::vector<int>& ids) {
    for (int id : ids)
        for (TinVertex* v = tin->vertices.first; v; v = v->next)
            if (v->id == id) seInsertVertexIntoSelectedVertices(v, 0);
}

}  // namespace

// Deleting vertices of a 5 x 5 lattice (ids row by row): the vertex count
// always drops by the number deleted; with the refill an interior vertex
// leaves no hole and the TIN stays Delaunay, without it the vertex's fan
// is gone and its neighbours border a hole.
TEST_F(TinEdit, DeletingVerticesRefillsOrLeavesTheHole) {
    struct Case {
        const char* what;
        std::vector<int> ids;
        bool refill;
        int trianglesLost;  // -1: not checked
    };
    const Case cases[] = {
        {"interior, refilled", {13}, true, 2},
        {"two interior, refilled", {7, 19}, true, 4},
        {"interior, hole", {13}, false, 6},
        {"hull edge vertex, refilled", {3}, true, 1},
        {"hull corner, refilled", {1}, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        lattice();
        tinOptions.retriangulateWhenDeleting = c.refill ? 1 : 0;
        const int before = triangleCount();
        int degree = 0;
        for (TriangleCornerLink* l = vertex(c.ids[0])->triangles; l; l = l->next) ++degree;
        selectVertices(tin, c.ids);
        etDeleteSelectedVertices();
        EXPECT_EQ(tin->vertices.count, 25 - static_cast<int>(c.ids.size()));
        for (int id : c.ids) EXPECT_EQ(vertex(id), nullptr);
        EXPECT_EQ(seSelectedVertexList.first, nullptr);
        const Shape s = shapeOf(tin->triangles);
        EXPECT_TRUE(s.clockwise);
        EXPECT_TRUE(s.consistent);
        if (c.refill) {
            EXPECT_TRUE(s.delaunay);
            if (c.trianglesLost >= 0) {
                EXPECT_EQ(before - triangleCount(), c.trianglesLost);
            }
        } else {
            EXPECT_EQ(before - triangleCount(), degree);
            // The hole's border counts as hull: 16 outer edges plus the ring.
            EXPECT_EQ(s.hullEdges, 16 + degree);
        }
        // Every surviving vertex still has a triangle.
        for (TinVertex* v = tin->vertices.first; v; v = v->next) EXPECT_NE(v->triangles, nullptr) << v->id;
    }
}

// A vertex without triangles goes alone, with and without the refill.
TEST_F(TinEdit, AnIsolatedVertexGoesWithoutTouchingTriangles) {
    for (int refill : {0, 1}) {
        SCOPED_TRACE(refill);
        TearDown();
        SetUp();
        lattice();
        TinVertex* lone = nullptr;
        vrNewVertex(&tin->vertices, &lone);
        lone->x = 100.0;
        lone->y = 100.0;
        const int before = triangleCount();
        tinOptions.retriangulateWhenDeleting = static_cast<BYTE>(refill);
        seInsertVertexIntoSelectedVertices(lone, 0);
        etDeleteSelectedVertices();
        EXPECT_EQ(tin->vertices.count, 25);
        EXPECT_EQ(triangleCount(), before);
    }
}

// The refill of a hull vertex whose ring turns only one way adds nothing
// and the TIN simply shrinks: a lone triangle loses its corner.
TEST_F(TinEdit, DeletingACornerOfTheOnlyTriangleLeavesTwoVertices) {
    add({{0, 0}, {10, 0}, {0, 10}});
    triangulate();
    tinOptions.retriangulateWhenDeleting = 1;
    selectVertices(tin, {1});
    etDeleteSelectedVertices();
    EXPECT_EQ(tin->vertices.count, 2);
    EXPECT_EQ(triangleCount(), 0);
    for (TinVertex* v = tin->vertices.first; v; v = v->next) EXPECT_EQ(v->triangles, nullptr);
}

TEST_F(TinEdit, DeletingTrianglesNeverDeletesVertices) {
    lattice();
    const int before = triangleCount();
    int selected = 0;
    for (TinTriangle* t = tin->triangles.first; t && selected < 5; t = t->next, ++selected)
        seiInsertTriangleIntoSelectedTriangles(t, 0);
    etDeleteSelectedTriangles();
    EXPECT_EQ(triangleCount(), before - 5);
    EXPECT_EQ(tin->vertices.count, 25);
    EXPECT_EQ(seSelectedTriangleList.first, nullptr);
    EXPECT_TRUE(shapeOf(tin->triangles).consistent);
    // Delete them all: every vertex stays, without triangles.
    seSelectAllTriangles();
    EXPECT_TRUE(allTrianglesSelected);
    etDeleteSelectedTriangles();
    EXPECT_EQ(triangleCount(), 0);
    EXPECT_EQ(tin->vertices.count, 25);
    for (TinVertex* v = tin->vertices.first; v; v = v->next) EXPECT_EQ(v->triangles, nullptr);
}

// Triangles made by hand: stored clockwise whatever the order picked,
// refused when flat or when their centroid lies in another triangle.
TEST_F(TinEdit, CreatingATriangleChecksAreaOrderAndOverlap) {
    add({{0, 0}, {10, 0}, {0, 10}, {5, 0}, {10, 10}, {2, 2}});
    TinVertex* v[7] = {nullptr};
    for (int id = 1; id <= 6; ++id) v[id] = vertex(id);
    // Counter-clockwise picks (0,0), (10,0), (0,10): stored clockwise.
    EXPECT_TRUE(etCreateTriangle(v[1], v[2], v[3]));
    ASSERT_EQ(triangleCount(), 1);
    EXPECT_GT(gmComputeTriangleArea2D(tin->triangles.first), 0.0);
    EXPECT_TRUE(messages.empty());

    struct Case {
        const char* what;
        int a, b, c;
        const char* message;
    };
    const Case refused[] = {
        {"collinear", 1, 4, 2, "error: triangle would have zero area"},
        {"same vertex twice", 1, 1, 3, "error: triangle would have zero area"},
        {"centroid inside the first", 6, 4, 3, "error: overlapping triangles"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        messages.clear();
        EXPECT_TRUE(etCreateTriangle(v[c.a], v[c.b], v[c.c]));
        EXPECT_EQ(triangleCount(), 1);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].first, mkStop);
        EXPECT_EQ(messages[0].second, c.message);
    }
    // Its neighbour across the long edge is accepted and joins it.
    messages.clear();
    EXPECT_TRUE(etCreateTriangle(v[2], v[5], v[3]));
    EXPECT_EQ(triangleCount(), 2);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(vrVerticesShareEdge(v[2], v[3]));
    const Shape s = shapeOf(tin->triangles);
    EXPECT_TRUE(s.clockwise);
    EXPECT_TRUE(s.consistent);
    EXPECT_EQ(s.hullEdges, 4);
}

// Duplicates keep the first of each group in list order; plan-only
// ignores z; the count is the same with the select option, which keeps
// every vertex.
TEST_F(TinEdit, DuplicateSearchKeepsTheFirstOfEachGroup) {
    struct Case {
        double tolerance;
        int planOnly, remove;
        int found;
        std::set<int> kept;
    };
    const Case cases[] = {
        {0.001, 1, 1, 3, {1, 2, 5}},
        {0.001, 0, 1, 1, {1, 2, 4, 5, 6}},  // z tells 4 and 6 apart
        {0.0001, 1, 1, 0, {1, 2, 3, 4, 5, 6}},
        {0.001, 1, 0, 3, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tolerance);
        TearDown();
        SetUp();
        add({{0, 0}, {5, 5}, {0.0005, 0}, {5, 5.0002}, {9, 9}, {0, 0.0009}});
        vertex(4)->z = 1000.0;
        EXPECT_EQ(etiFindDuplicateVertices(&tin->vertices, c.tolerance, c.planOnly, c.remove), c.found);
        std::set<int> kept;
        for (const TinVertex* v = tin->vertices.first; v; v = v->next) kept.insert(v->id);
        EXPECT_EQ(kept, c.kept);
    }
}

// The command refuses lists it cannot search, each with -1 and a warning.
TEST_F(TinEdit, DuplicateCommandRefusesWhatItCannotSearch) {
    EXPECT_EQ(etRemoveDuplicateVertices(&tin->vertices, &tin->triangles, 1), -1);
    add({{0, 0}});
    EXPECT_EQ(etRemoveDuplicateVertices(&tin->vertices, &tin->triangles, 1), -1);
    add({{10, 0}, {0, 10}});
    triangulate();
    EXPECT_EQ(etRemoveDuplicateVertices(&tin->vertices, &tin->triangles, 1), -1);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].second, "No vertices to check.");
    EXPECT_EQ(messages[1].second, "There is only one vertex in list.");
    EXPECT_EQ(messages[2].second, "Remove triangles first.");
}

// Snapping takes z from the other TIN's plane under each selected vertex;
// a vertex outside it keeps its own.
TEST_F(TinEdit, SnappingLeavesVerticesOutsideTheOtherTin) {
    add({{2, 2}, {50, 50}, {3, 1}});
    for (TinVertex* v = tin->vertices.first; v; v = v->next) v->z = -7.0;
    Tin* other = tnNewTin();
    for (auto p : std::vector<std::array<double, 3>>{{0, 0, 100}, {10, 0, 100}, {0, 10, 100}, {10, 10, 100}}) {
        TinVertex* v = nullptr;
        vrNewVertex(&other->vertices, &v);
        v->x = p[0];
        v->y = p[1];
        v->z = p[2];
    }
    ASSERT_FALSE(tnTriangulate(&other->vertices, &other->triangles));
    selectVertices(tin, {1, 2, 3});
    etiSnapVerticesToSurface(other);
    EXPECT_DOUBLE_EQ(vertex(1)->z, 100.0);
    EXPECT_DOUBLE_EQ(vertex(3)->z, 100.0);
    EXPECT_DOUBLE_EQ(vertex(2)->z, -7.0);
}

namespace {

// A vertex string of the TIN's vertices by id; freed by its owner.
struct VertexString {
    TinVertexCell* first = nullptr;
    VertexString(Tin* tin, const std::vector<int>& ids) {
        TinVertexCell** tail = &first;
        for (int id : ids)
            for (TinVertex* v = tin->vertices.first; v; v = v->next)
                if (v->id == id) {
                    *tail = new TinVertexCell{v, nullptr};
                    tail = &(*tail)->next;
                }
    }
    ~VertexString() { vrFreeVertexCells(&first); }
    std::vector<TinVertex*> vertices() const {
        std::vector<TinVertex*> out;
        for (TinVertexCell* c = first; c; c = c->next) out.push_back(c->vertex);
        return out;
    }
};

}  // namespace

// Each method makes every segment of the string an edge. Methods 0 and 2
// add vertices, each on the surface (z = x + 2 y is linear, so both the
// interpolation along the segment and the crossed edge's z land on it);
// method 1 adds none; the TIN stays a consistent clockwise triangulation.
TEST_F(TinEdit, BreaklinesBecomeEdgesByEveryMethod) {
    struct Case {
        int method;
        std::vector<int> ids;
        bool addsVertices;
    };
    const Case cases[] = {
        {0, {1, 15}, true},     {0, {5, 21, 19}, true}, {1, {1, 15}, false},
        {1, {5, 21, 19}, false}, {2, {1, 15}, true},     {2, {5, 21, 19}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "method " << c.method << " from " << c.ids.front());
        TearDown();
        SetUp();
        lattice();
        tinOptions.breaklineMethod = c.method;
        VertexString string(tin, c.ids);
        std::uint8_t error = 1;
        bkProcessBreakline(&tin->vertices, &tin->triangles, string.first, &error);
        EXPECT_EQ(error, 0);
        EXPECT_TRUE(messages.empty());
        const std::vector<TinVertex*> path = string.vertices();
        if (c.method != 2) {
            for (std::size_t i = 1; i < path.size(); ++i)
                EXPECT_TRUE(vrVerticesShareEdge(path[i - 1], path[i])) << i;
        }
        if (c.addsVertices)
            EXPECT_GT(tin->vertices.count, 25);
        else
            EXPECT_EQ(tin->vertices.count, 25);
        for (const TinVertex* v = tin->vertices.first; v; v = v->next)
            EXPECT_NEAR(v->z, v->x + 2.0 * v->y, 1e-6) << v->id;
        const Shape s = shapeOf(tin->triangles);
        EXPECT_TRUE(s.clockwise);
        EXPECT_TRUE(s.consistent);
        EXPECT_EQ(s.hullEdges, 16);
        if (c.method == 0) {
            // Every added vertex is on its segment, in order.
            for (std::size_t i = 1; i + 1 < path.size(); ++i) {
                if (path[i]->id != 0 && path[i]->id <= 25) continue;
                EXPECT_TRUE(gmVerticesCollinear2D(path[i - 1], path[i], path[i + 1]) ||
                            std::fabs((path[i + 1]->x - path[i - 1]->x) * (path[i]->y - path[i - 1]->y) -
                                      (path[i + 1]->y - path[i - 1]->y) * (path[i]->x - path[i - 1]->x)) < 1e-6);
            }
        }
    }
}

// Method 2 leaves the crossed edges split: the segment's ends are joined
// through the new vertices, every new vertex on the segment.
TEST_F(TinEdit, SplittingPutsNewVerticesOnTheSegment) {
    lattice();
    tinOptions.breaklineMethod = 2;
    VertexString string(tin, {1, 15});
    TinVertex* a = vertex(1);
    TinVertex* b = vertex(15);
    std::uint8_t error = 1;
    bkProcessBreakline(&tin->vertices, &tin->triangles, string.first, &error);
    ASSERT_EQ(error, 0);
    int added = 0;
    for (const TinVertex* v = tin->vertices.first; v; v = v->next) {
        if (v->id <= 25 && v->id >= 1) continue;
        ++added;
        EXPECT_NEAR((b->x - a->x) * (v->y - a->y) - (b->y - a->y) * (v->x - a->x), 0.0, 1e-6);
    }
    EXPECT_GT(added, 0);
    EXPECT_EQ(string.vertices().size(), 2u);
}

// A string leaving the triangulation cannot be forced by swaps or splits:
// the Stop message, and the TIN as it was.
TEST_F(TinEdit, BreaklineOutsideTheTinStopsAndLeavesIt) {
    for (int method : {1, 2}) {
        SCOPED_TRACE(method);
        TearDown();
        SetUp();
        lattice();
        TinVertex* lone = nullptr;
        vrNewVertex(&tin->vertices, &lone);
        lone->x = 100.0;
        lone->y = 20.0;
        lone->id = 26;
        const int triangles = triangleCount();
        tinOptions.breaklineMethod = method;
        VertexString string(tin, {13, 26});
        std::uint8_t error = 0;
        bkProcessBreakline(&tin->vertices, &tin->triangles, string.first, &error);
        EXPECT_EQ(error, 1);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].second, "Cannot process breakline.");
        EXPECT_EQ(triangleCount(), triangles);
        EXPECT_EQ(tin->vertices.count, 26);
    }
}

// A string of one vertex, or an existing edge, changes nothing.
TEST_F(TinEdit, ShortStringsAndExistingEdgesChangeNothing) {
    for (int method : {0, 1, 2}) {
        SCOPED_TRACE(method);
        TearDown();
        SetUp();
        lattice();
        tinOptions.breaklineMethod = method;
        const int triangles = triangleCount();
        VertexString one(tin, {13});
        VertexString edge(tin, {1, 2});
        std::uint8_t error = 0;
        bkProcessBreakline(&tin->vertices, &tin->triangles, one.first, &error);
        bkProcessBreakline(&tin->vertices, &tin->triangles, edge.first, &error);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(tin->vertices.count, 25);
        EXPECT_EQ(triangleCount(), triangles);
        EXPECT_EQ(edge.vertices().size(), 2u);
    }
}

// ---- Subdivision ------------------------------------------------------------------------------

// Lattice points are made once per shared edge and inserted: factor 2 on a
// triangle gives four, factor 3 nine; two triangles sharing an edge make
// its points once. Only the rebuilt elevation data set is left.
TEST_F(TinEdit, SubdivisionMakesSharedEdgePointsOnce) {
    struct Case {
        const char* what;
        std::vector<std::array<double, 2>> points;
        int factor;
        int vertices, triangles;
    };
    const Case cases[] = {
        {"one triangle x2", {{0, 0}, {10, 0}, {0, 10}}, 2, 6, 4},
        {"one triangle x3", {{0, 0}, {10, 0}, {0, 10}}, 3, 10, 9},
        {"two triangles x2", {{0, 0}, {10, 0}, {0, 10}, {10, 10}}, 2, 9, 8},
        {"two triangles x3", {{0, 0}, {10, 0}, {0, 10}, {10, 10}}, 3, 16, 18},
        {"factor held to 10", {{0, 0}, {10, 0}, {0, 10}}, 40, 66, 100},
        {"factor held to 2", {{0, 0}, {10, 0}, {0, 10}}, -3, 6, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        add(c.points);
        triangulate();
        vrBuildVertexElevationFunction(&tin->vertices);
        tnSubdivisionFactor = c.factor;
        tnSubdivideTin();
        EXPECT_EQ(tin->vertices.count, c.vertices);
        EXPECT_EQ(triangleCount(), c.triangles);
        EXPECT_EQ(etiFindDuplicateVertices(&tin->vertices, 1e-6, 1, 0), 0);
        for (const TinVertex* v = tin->vertices.first; v; v = v->next) EXPECT_NEAR(v->z, v->x + 2.0 * v->y, 1e-9);
        const Shape s = shapeOf(tin->triangles);
        EXPECT_TRUE(s.clockwise);
        EXPECT_TRUE(s.consistent);
        EXPECT_EQ(tin->vertices.scalarDataSets.count, 1);
        EXPECT_EQ(tin->vertices.vectorDataSets.count, 0);
    }
    tnSubdivisionFactor = 4;
}

TEST_F(TinEdit, SubdivisionWithoutTrianglesWarns) {
    add({{0, 0}, {10, 0}});
    tnSubdivideTin();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].second, "you must have a valid triangulation.");
    EXPECT_EQ(tin->vertices.count, 2);
}

// ---- Intersection -----------------------------------------------------------------------------

namespace {

std::vector<std::array<double, 4>> recorded;
double penX = 0.0, penY = 0.0;
void recordMove(double x, double y) {
    penX = x;
    penY = y;
}
void recordLine(double x, double y) {
    recorded.push_back({penX, penY, x, y});
    penX = x;
    penY = y;
}

Tin* squareTin(double z00, double z10, double z01, double z11, int cuts) {
    Tin* t = tnNewTin();
    for (int j = 0; j <= cuts; ++j)
        for (int i = 0; i <= cuts; ++i) {
            TinVertex* v = nullptr;
            vrNewVertex(&t->vertices, &v);
            const double u = static_cast<double>(i) / cuts, w = static_cast<double>(j) / cuts;
            v->x = 10.0 * u + 0.001 * ((i * 3 + j) % 4);
            v->y = 10.0 * w + 0.001 * ((i + j * 5) % 3);
            v->z = z00 * (1 - u) * (1 - w) + z10 * u * (1 - w) + z01 * (1 - u) * w + z11 * u * w;
        }
    tnTriangulate(&t->vertices, &t->triangles);
    return t;
}

}  // namespace

// Intersect TINs draws, in plan, the segments where selected TINs cross:
// a flat TIN and a tilted one meet along x = 5.5 across the whole square;
// parallel and coplanar TINs draw nothing.
TEST_F(TinEdit, IntersectTinsDrawsTheLineWhereTheyCross) {
    RdDrawRecorder recorder;
    recorder.moveTo = recordMove;
    recorder.lineTo = recordLine;
    rdDrawRecorder = &recorder;
    vwView.planView = 1;
    vwView.xScale = 1.0;
    vwView.yScale = 1.0;
    vwView.xOffset = vwView.yOffset = 0.0;
    struct Case {
        const char* what;
        std::array<double, 4> first, second;
        double length;
    };
    const Case cases[] = {
        {"flat and tilted", {0, 0, 0, 0}, {-5.5, 4.5, -5.5, 4.5}, 10.0},
        {"parallel", {0, 0, 0, 0}, {3, 3, 3, 3}, 0.0},
        {"coplanar", {1, 1, 1, 1}, {1, 1, 1, 1}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorded.clear();
        Tin* a = squareTin(c.first[0], c.first[1], c.first[2], c.first[3], 3);
        Tin* b = squareTin(c.second[0], c.second[1], c.second[2], c.second[3], 4);
        seInsertTinIntoSelectedTins(a, 0);
        seInsertTinIntoSelectedTins(b, 0);
        tnIntersectTins();
        double length = 0.0;
        for (const auto& s : recorded) {
            length += std::hypot(s[2] - s[0], s[3] - s[1]);
            EXPECT_NEAR(s[0], 5.5, 0.01);
            EXPECT_NEAR(s[2], 5.5, 0.01);
        }
        EXPECT_NEAR(length, c.length, 0.05);
        if (c.length > 0.0) {
            EXPECT_GT(recorded.size(), 3u);  // split at the triangle edges
        }
        EXPECT_EQ(seSelectedTins.first, nullptr);
        tnDeleteTin(&a);
        tnDeleteTin(&b);
    }
    rdDrawRecorder = nullptr;
}

TEST_F(TinEdit, IntersectTinsNeedsTwoSelected) {
    seInsertTinIntoSelectedTins(tin, 0);
    tnIntersectTins();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, mkWarning);
    EXPECT_EQ(messages[0].second, "You must select at least two tins.");
}

// The barycentric clipping: inside as it is, beyond one edge gone, a
// segment crossing the triangle cut at both ends.
TEST_F(TinEdit, ClippingInBarycentricCoordinates) {
    struct Case {
        std::array<double, 3> w0, w1;
        int result;
        std::array<double, 3> out0, out1;
    };
    const Case cases[] = {
        {{0.2, 0.3, 0.5}, {0.5, 0.3, 0.2}, 0, {0.2, 0.3, 0.5}, {0.5, 0.3, 0.2}},
        {{-0.5, 0.7, 0.8}, {-0.2, 0.2, 1.0}, -1, {-0.5, 0.7, 0.8}, {-0.2, 0.2, 1.0}},
        {{-0.5, 0.5, 1.0}, {0.5, 0.5, 0.0}, 1, {0.0, 0.5, 0.5}, {0.5, 0.5, 0.0}},
        {{-0.5, 0.75, 0.75}, {1.5, 0.25, -0.75}, 3, {0.0, 0.625, 0.375}, {0.5, 0.5, 0.0}},
    };
    for (const Case& c : cases) {
        double w0[3] = {c.w0[0], c.w0[1], c.w0[2]}, w1[3] = {c.w1[0], c.w1[1], c.w1[2]};
        const int result = tniClipSegmentToTriangle(w0, w1);
        EXPECT_EQ(result, c.result);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(w0[k], c.out0[k], 1e-9);
            EXPECT_NEAR(w1[k], c.out1[k], 1e-9);
        }
    }
}

namespace {

// Each edge as its two vertex ids, smaller first.
std::set<std::pair<int, int>> edgesOf(const TriangleList& list) {
    std::set<std::pair<int, int>> edges;
    for (const TinTriangle* t = list.first; t; t = t->next)
        for (int k = 0; k < 3; ++k) {
            const int a = t->corners[k]->id, b = t->corners[(k + 1) % 3]->id;
            edges.insert({std::min(a, b), std::max(a, b)});
        }
    return edges;
}

}  // namespace

// Escape held while the selection is refilled vertex by vertex: the loop
// stops before the next vertex, and what is left of the TIN is whole.
TEST_F(TinEdit, EscapeStopsTheRefillBetweenVertices) {
    lattice();
    tinOptions.retriangulateWhenDeleting = 1;
    const auto before = edgesOf(tin->triangles);
    selectVertices(tin, {7, 13, 19});
    platform::wmInputSyncKey(VK_ESCAPE, true);
    etDeleteSelectedVertices();
    platform::wmInputSyncKey(VK_ESCAPE, false);
    EXPECT_EQ(tin->vertices.count, 25);
    EXPECT_EQ(edgesOf(tin->triangles), before);
    const Shape s = shapeOf(tin->triangles);
    EXPECT_TRUE(s.consistent);
    EXPECT_TRUE(s.delaunay);
    // Without Escape the same selection goes.
    selectVertices(tin, {7, 13, 19});
    etDeleteSelectedVertices();
    EXPECT_EQ(tin->vertices.count, 22);
    EXPECT_TRUE(shapeOf(tin->triangles).delaunay);
}

// The swap tool in a plan view where a pixel is a world unit: a press near
// an interior edge of a convex pair swaps it (and a second press swaps it
// back); hull edges, presses far from an edge or outside the TIN, and the
// diagonal of a pair that is not strictly convex change nothing.
TEST_F(TinEdit, SwapToolTurnsOnlyInteriorEdgesOfConvexPairs) {
    vwView.planView = 1;
    vwView.frontView = vwView.sideView = 0;
    vwView.xScale = vwView.yScale = 1.0;
    vwView.xOffset = vwView.yOffset = 0.0;
    struct Case {
        const char* what;
        std::vector<std::array<double, 2>> points;
        int sx, sy;
        std::pair<int, int> gone, made;  // {0, 0}: nothing changes
    };
    // Quad 1 (0,0), 2 (100,10), 3 (100,100), 4 (0,90): the diagonal is 1-3
    // or 2-4, whichever the triangulation chose; the case looks it up.
    const std::vector<std::array<double, 2>> quad = {{0, 0}, {100, 10}, {100, 100}, {0, 90}};
    // Vertex 3 inside triangle 1 2 4: every pair across an edge at 3 is
    // not convex.
    const std::vector<std::array<double, 2>> dent = {{0, 0}, {100, 0}, {50, 30}, {50, 100}};
    const Case cases[] = {
        {"near the diagonal", quad, 50, 50, {1, 1}, {1, 1}},
        {"on a hull edge", quad, 50, 6, {0, 0}, {0, 0}},
        {"far inside a triangle", quad, 85, 50, {0, 0}, {0, 0}},
        {"outside the TIN", quad, 300, 300, {0, 0}, {0, 0}},
        {"reflex pair", dent, 50, 65, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        vwView.planView = 1;
        vwView.xScale = vwView.yScale = 1.0;
        vwView.xOffset = vwView.yOffset = 0.0;
        add(c.points);
        tinOptions.triangulationMethod = 0;
        ASSERT_FALSE(tnTriangulate(&tin->vertices, &tin->triangles));
        const auto before = edgesOf(tin->triangles);
        etSwapEdgeAtPoint(c.sx, c.sy);
        const auto after = edgesOf(tin->triangles);
        if (c.gone.first == 0) {
            EXPECT_EQ(after, before);
            continue;
        }
        const std::pair<int, int> a{1, 3}, b{2, 4};
        const bool hadA = before.count(a) > 0;
        EXPECT_NE(hadA, before.count(b) > 0);
        EXPECT_EQ(after.count(hadA ? b : a), 1u);
        EXPECT_EQ(after.count(hadA ? a : b), 0u);
        EXPECT_EQ(after.size(), before.size());
        EXPECT_TRUE(shapeOf(tin->triangles).clockwise);
        etSwapEdgeAtPoint(c.sx, c.sy);
        EXPECT_EQ(edgesOf(tin->triangles), before);
    }
}

namespace {

// Ids of the locked vertices, ascending.
std::vector<int> lockedIds(const Tin* tin) {
    std::vector<int> ids;
    for (const TinVertex* v = tin->vertices.first; v; v = v->next)
        if (v->locked) ids.push_back(v->id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Each selected triangle as the sorted ids of its corners.
std::set<std::set<int>> selectedTriangles() {
    std::set<std::set<int>> out;
    for (const SelectionCell* c = seSelectedTriangleList.first; c; c = c->next) {
        const auto* t = static_cast<const TinTriangle*>(c->item);
        out.insert({t->corners[0]->id, t->corners[1]->id, t->corners[2]->id});
    }
    return out;
}

}  // namespace

// Lock/Unlock Vertices and Select Boundary Triangles on the thin-triangle
// square.
// The new state is the opposite of the common one; a mix asks, and the
// recorder's answer (Cancel) leaves every vertex and the selection alone.
TEST_F(TinEdit, LockUnlockFollowsTheCommonState) {
    thinSquare();
    struct Case {
        const char* name;
        std::vector<int> lockedBefore;
        std::vector<int> selected;
        std::vector<int> lockedAfter;
        bool asked;
    };
    const Case cases[] = {
        {"all unlocked, none selected", {}, {}, {1, 2, 3, 4, 5}, false},
        {"all locked, none selected", {1, 2, 3, 4, 5}, {}, {}, false},
        {"selected unlocked pair", {4}, {2, 5}, {2, 4, 5}, false},
        {"selected locked pair", {1, 2, 3}, {1, 3}, {2}, false},
        {"mixed selection, cancelled", {1}, {1, 2}, {1}, true},
        {"mixed TIN, cancelled", {3}, {}, {3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seClearAllSelections(1);
        messages.clear();
        for (TinVertex* v = tin->vertices.first; v; v = v->next) v->locked = 0;
        for (int id : c.lockedBefore) vertex(id)->locked = 1;
        for (int id : c.selected) ASSERT_TRUE(seInsertVertexIntoSelectedVertices(vertex(id), 0));
        seLockUnlockVertices();
        EXPECT_EQ(lockedIds(tin), c.lockedAfter);
        int stillSelected = 0;
        for (const SelectionCell* cell = seSelectedVertexList.first; cell; cell = cell->next) ++stillSelected;
        EXPECT_EQ(stillSelected, static_cast<int>(c.selected.size()));
        ASSERT_EQ(messages.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(messages[0].second, "Both locked and unlocked vertices exist.");
        }
    }
}

// Vertex ids: 1 (0,0), 2 (10,0), 3 (10,10), 4 (0,10), 5 (5,0.3).
TEST_F(TinEdit, BoundaryTrianglesByLengthRatio) {
    thinSquare();
    const double thin = 10.0 / (std::hypot(5.0, 0.3) + std::hypot(5.0, 0.3));
    struct Case {
        const char* name;
        double ratio;
        std::set<std::set<int>> selected;
    };
    const Case cases[] = {
        {"default ratio: the thin triangle only", 0.97, {{1, 2, 5}}},
        {"ratio equal to the thin triangle's", thin, {{1, 2, 5}}},
        {"ratio just above it", std::nextafter(thin, 2.0), {}},
        {"ratio 0 spreads inward to every triangle", 0.0, {{1, 2, 5}, {1, 4, 5}, {2, 3, 5}, {3, 4, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seClearAllSelections(1);
        tinOptions.minLengthRatio = c.ratio;
        seSelectBoundaryTriangles();
        EXPECT_EQ(selectedTriangles(), c.selected);
    }
}

// A ratio the side triangles reach only through their own hull edge: a
// search from a neighbour that marked them visited without selecting them
// does not stop their list-order turn from testing their hull edge.
TEST_F(TinEdit, HullEdgeOfAVisitedTriangleIsStillTested) {
    thinSquare();
    // Side triangles (1, 4, 5) and (2, 3, 5): hull edge 10 against about
    // 5.0 + 10.9 gives 0.63; seen from the thin triangle, 5.0 against 20.9
    // gives 0.24. The top triangle: 0.46 by its hull edge, 0.52 from a side.
    tinOptions.minLengthRatio = 0.55;
    seSelectBoundaryTriangles();
    EXPECT_EQ(selectedTriangles(), (std::set<std::set<int>>{{1, 2, 5}, {1, 4, 5}, {2, 3, 5}}));
}

TEST_F(TinEdit, LockingAndBoundarySelectionWithoutAnActiveTin) {
    thinSquare();
    tnSetActiveTin(nullptr);
    seSelectBoundaryTriangles();
    EXPECT_EQ(seSelectedTriangleList.first, nullptr);
    seLockUnlockVertices();
    EXPECT_EQ(lockedIds(tin), std::vector<int>{});
}
