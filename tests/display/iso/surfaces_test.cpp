// Iso-surfaces of the 3D mesh and the 3D grid: single elements whose node
// values make the classic cases, the polygon walk's choice on a face with
// four crossings, and linear fields on meshes of every element kind and on
// a turned grid with uneven lines, whose surfaces must be exact planes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "work/display/iso/iso_build.h"
#include "ui/display/iso/iso_ui.h"
#include "iso_fixture.h"
#include "toolkit/services/messages.h"

using namespace isotest;

namespace {

// The 3D mesh of one element over the given corners, with node values.
struct OneElement {
    OneElement(const std::vector<std::array<double, 3>>& corners, const std::vector<double>& values) {
        meClear3DMesh();
        noInitNodeList(&me3DMesh.nodes);
        elInitElementList(&me3DMesh.elements);
        std::vector<MeshNode*> nodes;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            MeshNode* n = nullptr;
            noNewNode(&me3DMesh.nodes, &n);
            n->x = corners[i][0];
            n->y = corners[i][1];
            n->z = corners[i][2];
            n->value = float(values[i]);
            nodes.push_back(n);
        }
        Element* e = nullptr;
        elNewElement(&me3DMesh.elements, &e, nullptr, int(nodes.size()));
        for (std::size_t i = 0; i < nodes.size(); ++i) e->nodes[i] = nodes[i];
        noLinkElementToNodes(e);
        noUpdateMaxNodeId(&me3DMesh.nodes);
        elUpdateMaxElementId(&me3DMesh.elements);
    }
    ~OneElement() {
        noClearNodeElementLinks(&me3DMesh.nodes);
        elFreeElementList(&me3DMesh.elements);
        noFreeNodeList(&me3DMesh.nodes);
        meClear3DMesh();
        gmFreeAllPools();
    }
};

const std::vector<std::array<double, 3>> kTetrahedron = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
const std::vector<std::array<double, 3>> kPyramid = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}};
const std::vector<std::array<double, 3>> kWedge = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
const std::vector<std::array<double, 3>> kHexahedron = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                                         {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

// The number of separate polygons of a list: groups of triangles joined by
// shared vertices.
int pieces(const TriList* l) {
    std::vector<int> parent(std::size_t(l->nverts));
    for (int v = 0; v < l->nverts; ++v) parent[std::size_t(v)] = v;
    std::function<int(int)> root = [&](int v) { return parent[std::size_t(v)] == v ? v : parent[std::size_t(v)] = root(parent[std::size_t(v)]); };
    for (int t = 0; t < l->ntris; ++t)
        for (int k = 1; k < 3; ++k) parent[std::size_t(root(l->tris[t].vertex[k]))] = root(l->tris[t].vertex[0]);
    std::set<int> roots;
    for (int v = 0; v < l->nverts; ++v) roots.insert(root(v));
    return int(roots.size());
}

std::vector<int> kinds(const TriList* l) {
    std::vector<int> k;
    for (int t = 0; l && t < l->ntris; ++t) k.push_back(l->tris[t].kind);
    return k;
}

class Surfaces : public ::testing::Test {
protected:
    FreshOptions options;
    MessageLog log;
};

TEST_F(Surfaces, SingleElementsGiveTheirPolygons) {
    struct Case {
        const char* name;
        const std::vector<std::array<double, 3>>* corners;
        std::vector<double> values;
        double iso;
        std::vector<int> kinds;  // empty: no surface
        int pieces;
    };
    const Case cases[] = {
        {"tetrahedron, one node above", &kTetrahedron, {0, 0, 0, 1}, 0.5, {0}, 1},
        {"tetrahedron, two nodes above: a quadrilateral", &kTetrahedron, {0, 0, 1, 1}, 0.5, {1, 1}, 1},
        {"pyramid, apex above: its four side edges", &kPyramid, {0, 0, 0, 0, 1}, 0.5, {1, 1}, 1},
        {"pyramid, one base corner above", &kPyramid, {1, 0, 0, 0, 0}, 0.5, {0}, 1},
        {"pyramid, a base corner and the apex above: a pentagon", &kPyramid, {1, 0, 0, 0, 1}, 0.5, {1, 2, 1}, 1},
        {"wedge, the top above", &kWedge, {0, 0, 0, 1, 1, 1}, 0.5, {0}, 1},
        {"wedge, one bottom corner above", &kWedge, {1, 0, 0, 0, 0, 0}, 0.5, {0}, 1},
        {"hexahedron, the top above", &kHexahedron, {0, 0, 0, 0, 1, 1, 1, 1}, 0.5, {1, 1}, 1},
        {"hexahedron, opposite corners above: two polygons", &kHexahedron, {1, 0, 0, 0, 0, 0, 1, 0}, 0.5, {0, 0}, 2},
        {"a value above the data", &kHexahedron, {0, 0, 0, 0, 1, 1, 1, 1}, 2.0, {}, 0},
        {"a value below the data", &kTetrahedron, {0, 0, 0, 1}, -1.0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneElement element(*c.corners, c.values);
        ActiveSet set(&me3DMesh.nodes.scalarDataSets, 0.0, 1.0);
        setValues({c.iso});
        isoSurfaceData.surfaces[0]->rebuild = 1;
        isCreateIsoSurfaces();
        const TriList* l = isoSurfaceData.surfaces[0]->list;
        EXPECT_EQ(kinds(l), c.kinds);
        EXPECT_EQ(isoSurfaceData.owner, ioMesh);
        if (!l) continue;
        EXPECT_EQ(pieces(l), c.pieces);
        for (int v = 0; v < l->nverts; ++v) {
            EXPECT_EQ(l->vertScalars[v], c.iso);
            EXPECT_EQ(l->vertIds[v], 1);
            EXPECT_EQ(l->vertHints[v], -1);
        }
    }
}

TEST_F(Surfaces, AValueAtANodeIsMovedAsideUpwardsAndAFlatFieldIsNot) {
    {
        // Node 1 holds the value: it counts as above, by a millionth of the
        // range, so that only the three edges from node 0 cross.
        OneElement element(kTetrahedron, {0, 1, 2, 2});
        ActiveSet set(&me3DMesh.nodes.scalarDataSets, 0.0, 2.0);
        setValues({1.0});
        isoSurfaceData.surfaces[0]->rebuild = 1;
        isCreateIsoSurfaces();
        const TriList* l = isoSurfaceData.surfaces[0]->list;
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(kinds(l), std::vector<int>{0});
        // Along 0 -> 1 at 1 / (1 + 2e-6) of the way: beside node 1, not on it.
        double nearest = 1.0;
        for (int v = 0; v < l->nverts; ++v)
            nearest = std::fmin(nearest, std::hypot(l->verts[v].x - 1.0, l->verts[v].y, l->verts[v].z));
        EXPECT_NEAR(nearest, 1.0 - 1.0 / (1.0 + 2e-6), 1e-12);
    }
    {
        // Every node at the value: nothing is nudged, and nothing breaks.
        OneElement element(kHexahedron, {3, 3, 3, 3, 3, 3, 3, 3});
        ActiveSet set(&me3DMesh.nodes.scalarDataSets, 3.0, 3.0);
        setValues({3.0});
        isoSurfaceData.surfaces[0]->rebuild = 1;
        isCreateIsoSurfaces();
        SUCCEED();
    }
}

TEST_F(Surfaces, ValuesAreBuiltApartAndUnsetOnesStayEmpty) {
    MeshBlock block(lines(0, 1, 2), lines(0, 1, 2), lines(0, 1, 2), Kind::tetrahedra);
    block.values([](double x, double, double) { return x; });
    ActiveSet set(&me3DMesh.nodes.scalarDataSets, 0.0, 1.0);
    setValues({0.3, 0.6});
    for (IsoSurfaceValue* s : isoSurfaceData.surfaces) s->rebuild = 1;
    isCreateIsoSurfaces();
    TriList* second = isoSurfaceData.surfaces[1]->list;
    ASSERT_NE(second, nullptr);
    ASSERT_NE(isoSurfaceData.surfaces[0]->list, nullptr);
    for (int i = 2; i < kIsoSurfaceCount; ++i) EXPECT_EQ(isoSurfaceData.surfaces[i]->list, nullptr);
    for (const IsoSurfaceValue* s : isoSurfaceData.surfaces) EXPECT_EQ(s->rebuild, 0);
    // Value 0 again: value 1's list is the same list.
    isoSurfaceData.surfaces[0]->value = 0.4;
    isoSurfaceData.surfaces[0]->rebuild = 1;
    isCreateIsoSurfaces();
    EXPECT_EQ(isoSurfaceData.surfaces[1]->list, second);
    EXPECT_NEAR(isoSurfaceData.surfaces[0]->list->verts[0].x, 0.4, 1e-12);
}

TEST_F(Surfaces, UnsupportedElementsAreToldOnceAndTheOthersStillCut) {
    MeshBlock block(lines(0, 2, 2), lines(0, 1, 1), lines(0, 1, 1), Kind::hexahedra);
    block.values([](double x, double, double) { return x; });
    // Two 3-node elements among the hexahedra.
    for (int i = 0; i < 2; ++i) {
        Element* e = nullptr;
        elNewElement(&me3DMesh.elements, &e, nullptr, 3);
        MeshNode* n = me3DMesh.nodes.first;
        for (int s = 0; s < 3; ++s, n = n->next) e->nodes[s] = n;
        noLinkElementToNodes(e);
    }
    ActiveSet set(&me3DMesh.nodes.scalarDataSets, 0.0, 2.0);
    setValues({0.5, 1.5});
    for (IsoSurfaceValue* s : isoSurfaceData.surfaces) s->rebuild = 1;
    isCreateIsoSurfaces();
    int told = 0;
    for (const auto& [kind, text] : MessageLog::entries())
        told += kind == mkStop && text == "Unsupported element encountered (3 nodes). Can't generate isosurface";
    EXPECT_EQ(told, 1);
    for (int i = 0; i < 2; ++i) {
        const TriList* l = isoSurfaceData.surfaces[i]->list;
        ASSERT_NE(l, nullptr);
        EXPECT_NEAR(area(l), 1.0, 1e-12);
    }
}

TEST_F(Surfaces, NoNodesOrNoDataSetBuildNothing) {
    setValues({0.5});
    isoSurfaceData.surfaces[0]->rebuild = 1;
    isCreateIsoSurfaces();  // no mesh
    EXPECT_EQ(isoSurfaceData.owner, ioNone);
    EXPECT_EQ(isoSurfaceData.surfaces[0]->rebuild, 1);
    MeshBlock block(lines(0, 1, 1), lines(0, 1, 1), lines(0, 1, 1), Kind::hexahedra);
    isCreateIsoSurfaces();  // no active data set
    EXPECT_EQ(isoSurfaceData.owner, ioNone);
    EXPECT_EQ(isoSurfaceData.surfaces[0]->list, nullptr);
    isCreateGridIsoSurfaces();  // no grid
    EXPECT_EQ(isoSurfaceData.owner, ioNone);
}

// The walk on a face with several crossings goes on to the one nearest the
// tangent plane of the candidate; of two as near, to the earlier.
TEST(Walk, SeveralCrossingsOnAFaceGoToTheNearestTangentPlane) {
    struct Case {
        const char* name;
        Mpoint3 normal2, normal3;  // the candidates' normals
        int expected;
    };
    // From edge 1 (corners 0-1) of the hexahedron the walk enters face 0,
    // where edges 2 (1-2) and 3 (2-3) cross too.
    const Case cases[] = {
        {"edge 2 in its tangent plane", {1, -1, 0}, {0, 1, 0}, 2},
        {"edge 3 in its tangent plane", {1, 0, 0}, {1, 0, 0}, 3},
        {"a tie keeps the earlier", {0, 0, 1}, {0, 0, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriList* l = soInitTriList();
        Mpoint3 verts[3] = {{0.5, 0, 0}, {1, 0.5, 0}, {0.5, 1, 0}};
        Mpoint3 normals[3] = {{0, 0, 1}, c.normal2, c.normal3};
        l->verts = static_cast<Mpoint3*>(std::malloc(sizeof verts));
        l->normals = static_cast<Mpoint3*>(std::malloc(sizeof normals));
        std::memcpy(l->verts, verts, sizeof verts);
        std::memcpy(l->normals, normals, sizeof normals);
        l->nverts = l->nnormals = 3;
        std::int32_t w[12], w0[12], n[12];
        for (int k = 0; k < 12; ++k) w[k] = w0[k] = n[k] = -1;
        w0[1] = 0;
        w[2] = w0[2] = 1;
        n[2] = 1;
        w[3] = w0[3] = 2;
        n[3] = 2;
        int face = 2;  // edge 1 lies on faces 0 and 2; the walk came from 2
        EXPECT_EQ(isiWalkToNextEdge(1, &face, w, w0, n, l, 12), c.expected);
        EXPECT_EQ(face, 0);
        soFreeTriList(&l);
    }
}

// Linear fields: every surface is the exact plane, its area that of the
// plane inside the box, its normals along the gradient. Node values are
// single precision: the fields and lines are chosen so that every node
// value is exact in it.
struct LinearField {
    std::function<double(const Mpoint3&)> f;
    Mpoint3 gradient;  // in the world
    double length() const { return std::sqrt(gradient.x * gradient.x + gradient.y * gradient.y + gradient.z * gradient.z); }
};

void expectExactPlane(const TriList* l, const LinearField& f, double iso, double planArea, double extent) {
    ASSERT_NE(l, nullptr);
    for (int v = 0; v < l->nverts; ++v) EXPECT_NEAR((f.f(l->verts[v]) - iso) / f.length(), 0.0, 1e-9 * extent);
    // The section's plan view is the whole box's: its area over the cosine.
    EXPECT_NEAR(area(l), planArea * f.length() / std::fabs(f.gradient.z), 1e-9);
    const Mpoint3 g{f.gradient.x / f.length(), f.gradient.y / f.length(), f.gradient.z / f.length()};
    // Normals are merged within the normal table's tolerance (2e-7).
    for (int t = 0; t < l->ntris; ++t) {
        const Mpoint3& n = l->normals[l->tris[t].fnormal];
        EXPECT_NEAR(n.x * g.x + n.y * g.y + n.z * g.z, 1.0, 1e-9);
        for (int k = 0; k < 3; ++k) {
            const Mpoint3& c = l->normals[l->tris[t].vnormal[k]];
            EXPECT_NEAR(c.x * g.x + c.y * g.y + c.z * g.z, 1.0, 1e-9);
        }
    }
}

TEST_F(Surfaces, LinearFieldsOnEveryElementKindGiveExactPlanes) {
    const LinearField f{[](const Mpoint3& p) { return 0.25 * p.x + 0.125 * p.y + p.z; }, {0.25, 0.125, 1.0}};
    const std::vector<double> xs = {0, 0.25, 0.75, 1.375, 2.0}, ys = {0, 0.4375, 1.0}, zs = {-1, -0.375, 0.1875, 0.5625, 1};
    for (Kind kind : {Kind::tetrahedra, Kind::hexahedra, Kind::pyramids, Kind::wedges}) {
        SCOPED_TRACE(int(kind));
        MeshBlock block(xs, ys, zs, kind);
        block.values([&](double x, double y, double z) { return f.f({x, y, z}); });
        ActiveSet set(&me3DMesh.nodes.scalarDataSets, -1.0, 1.6);
        setValues({0.3123, 0.4177});
        for (IsoSurfaceValue* s : isoSurfaceData.surfaces) s->rebuild = 1;
        isCreateIsoSurfaces();
        for (int i = 0; i < 2; ++i) expectExactPlane(isoSurfaceData.surfaces[i]->list, f, isoSurfaceData.surfaces[i]->value, 2.0, 2.0);
    }
}

// A node whose neighbours give no estimate (here the three nodes of a lone
// triangle, two neighbours each) is told once and gets a zero gradient;
// the nodes after it still get theirs, so the block's surface has its
// normals along the field's gradient.
TEST_F(Surfaces, ANodeWithoutAnEstimateIsToldOnceAndTheOthersGoOn) {
    const LinearField f{[](const Mpoint3& p) { return 0.5 * p.x + p.z; }, {0.5, 0.0, 1.0}};
    MeshBlock block(lines(0, 2, 2), lines(0, 1, 2), lines(0, 2, 2), Kind::tetrahedra);
    block.values([&](double x, double y, double z) { return f.f({x, y, z}); });
    // New nodes go first in the list, so they are estimated first.
    std::vector<MeshNode*> lone;
    for (int i = 0; i < 3; ++i) {
        MeshNode* n = nullptr;
        noNewNode(&me3DMesh.nodes, &n);
        n->x = 5.0 + i;
        n->y = 5.0 + (i == 2);
        n->z = 0.0;
        n->value = 0.0f;
        lone.push_back(n);
    }
    ASSERT_EQ(me3DMesh.nodes.first, lone.back());
    Element* e = nullptr;
    elNewElement(&me3DMesh.elements, &e, nullptr, 3);
    for (int s = 0; s < 3; ++s) e->nodes[s] = lone[std::size_t(s)];
    noLinkElementToNodes(e);
    noUpdateMaxNodeId(&me3DMesh.nodes);
    elUpdateMaxElementId(&me3DMesh.elements);
    ActiveSet set(&me3DMesh.nodes.scalarDataSets, 0.0, 3.0);
    setValues({1.3});
    isoSurfaceData.surfaces[0]->rebuild = 1;
    isCreateIsoSurfaces();
    int told = 0;
    for (const auto& [kind, text] : MessageLog::entries()) told += kind == mkStop && text == "Error in isiEstimateGradientsAtNode.";
    EXPECT_EQ(told, 1);
    expectExactPlane(isoSurfaceData.surfaces[0]->list, f, 1.3, 2.0, 2.0);
}

TEST_F(Surfaces, ATurnedGridWithUnevenLinesGivesExactPlanes) {
    struct Case {
        int codeI, codeJ, codeK;
        double angle;
    };
    for (const Case& c : {Case{1, 2, 3, 0.0}, Case{1, 2, 3, 30.0}, Case{2, -1, 3, 90.0}, Case{-2, 1, -3, 217.0}}) {
        SCOPED_TRACE(c.angle);
        BuiltGrid grid(true, c.codeI, c.codeJ, c.codeK, {0, 0.25, 0.75, 1.375, 2.0}, {0, 0.4375, 1.0},
                       {0, 0.625, 1.1875, 1.5625, 2.0}, 3.0, -2.0, -1.0, c.angle, 0);
        ASSERT_TRUE(grid.built());
        // Linear in the grid's own frame, so that the node values are exact.
        const double turn = c.angle * M_PI / 180.0, cs = std::cos(turn), sn = std::sin(turn);
        const auto frame = [=](const Mpoint3& p) {
            const double dx = p.x - 3.0, dy = p.y + 2.0;
            return Mpoint3{cs * dx + sn * dy, -sn * dx + cs * dy, p.z};
        };
        const LinearField f{[=](const Mpoint3& p) {
                                const Mpoint3 q = frame(p);
                                return 0.25 * q.x + 0.125 * q.y + q.z;
                            },
                            {cs * 0.25 - sn * 0.125, sn * 0.25 + cs * 0.125, 1.0}};
        gridValues([&](double x, double y, double z) { return f.f({x, y, z}); });
        setValues({0.3123, -0.2177});
        for (IsoSurfaceValue* s : isoSurfaceData.surfaces) s->rebuild = 1;
        isCreateGridIsoSurfaces();
        EXPECT_EQ(isoSurfaceData.owner, ioGrid);
        for (int i = 0; i < 2; ++i) {
            const TriList* l = isoSurfaceData.surfaces[i]->list;
            expectExactPlane(l, f, isoSurfaceData.surfaces[i]->value, 2.0, 2.0);
            for (int v = 0; l && v < l->nverts; ++v) {
                EXPECT_GE(l->vertIds[v], 1);
                EXPECT_LE(l->vertIds[v], 4 * 2 * 4);
            }
        }
    }
}

TEST_F(Surfaces, GridGradientsAreOneSidedAtTheBorderAndBesideInactiveNodes) {
    BuiltGrid grid(true, 1, 2, 3, {0, 1, 3, 4}, {0, 1, 2}, {0, 1, 2}, 0, 0, 0, 0.0, 0);
    ASSERT_TRUE(grid.built());
    // Quadratic along x: the centred derivative on uneven lines is exact,
    // the one-sided one is the slope of the chord; linear along y, whose
    // slope of 1 shows the x derivative through the normalising.
    gridValues([](double x, double y, double) { return x * x + y; });
    struct Case {
        int i;
        bool inactiveRight;
        double expected;  // d/dx before normalising
    };
    for (const Case& c : {Case{2, false, 2.0}, Case{1, false, 1.0}, Case{4, false, 7.0}, Case{2, true, 1.0}}) {
        grid.node(3, 1, 1)->active = c.inactiveRight ? 0 : 1;
        ASSERT_TRUE(isiPrepareGridBuild("test"));
        const int id = gdGet3DGridNodeId(c.i, 1, 1, 1, 2, 3);
        const Mpoint3 g = isiEstimateGradientsAtCellNode(isWork.values.data(), id);
        EXPECT_NEAR(g.x / g.y, c.expected, 1e-12) << c.i;
        EXPECT_NEAR(g.x * g.x + g.y * g.y, 1.0, 1e-12);
        EXPECT_NEAR(g.z, 0.0, 1e-12);
        // The whole array gives every node the same.
        ASSERT_TRUE(isiEstimateGradientsAtIsosurfaceCellNodes(isWork.values.data()));
        EXPECT_NEAR(isiNodeGradient(id).x, g.x, 1e-12);
        EXPECT_NEAR(isiNodeGradient(id).y, g.y, 1e-12);
    }
    grid.node(3, 1, 1)->active = 1;
    grid.node(2, 1, 1)->active = 0;
    ASSERT_TRUE(isiPrepareGridBuild("test"));
    const Mpoint3 none = isiEstimateGradientsAtCellNode(isWork.values.data(), gdGet3DGridNodeId(2, 1, 1, 1, 2, 3));
    EXPECT_EQ(none.x, 0.0);
    EXPECT_EQ(isiThreePointDerivative(3, 1, 0, 9, 1, 0), 2.0);
    isiFreeWork();
}

TEST_F(Surfaces, GridCellsLeftOutGiveNoSurfaceAndAnEmptyAxisBuildsNothing) {
    BuiltGrid grid(true, 1, 2, 3, lines(0, 3, 3), lines(0, 1, 1), lines(0, 1, 1), 0, 0, 0, 0.0, 0);
    ASSERT_TRUE(grid.built());
    gridValues([](double, double, double z) { return z; });
    setValues({0.5});
    // The middle cell inactive, the last hidden.
    grid.cell(2, 1, 1)->active = 0;
    grid.cell(3, 1, 1)->shown = 0;
    struct Case {
        BYTE visibleOnly;
        double area;
    };
    for (const Case& c : {Case{1, 1.0}, Case{0, 2.0}}) {
        isoSurfaceOptions.visibleRegionOnly = c.visibleOnly;
        isoSurfaceData.surfaces[0]->rebuild = 1;
        isCreateGridIsoSurfaces();
        EXPECT_NEAR(area(isoSurfaceData.surfaces[0]->list), c.area, 1e-12);
    }
    // No cells along z: nothing is built, and the records wait.
    const int cellsZ = gd3DGrid.countZ;
    gd3DGrid.countZ = 0;
    setValues({0.5});
    isoSurfaceData.surfaces[0]->rebuild = 1;
    isoSurfaceData.owner = ioNone;
    isCreateGridIsoSurfaces();
    gd3DGrid.countZ = cellsZ;
    EXPECT_EQ(isoSurfaceData.surfaces[0]->list, nullptr);
    EXPECT_EQ(isoSurfaceData.surfaces[0]->rebuild, 1);
    EXPECT_EQ(isoSurfaceData.owner, ioNone);
    EXPECT_FALSE(isDisplayIsoSurfaces(0));
}

}  // namespace
