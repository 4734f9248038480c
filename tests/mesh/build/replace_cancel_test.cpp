// The commands that replace a mesh or a TIN's triangles after a question or
// a dialog, in the real program, headless: Cancel at any of their windows,
// or a build refused or failing after the last OK, leaves every object as
// it was, bit for bit; OK replaces it.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell.h"
#include "build_fixture.h"
#include "mesh/mesh_fixture.h"
#include "data/common/module_codes.h"
#include "data/display/contour_labels.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/interp/scatter/scatter.h"
#include "data/map/coverage/coverage.h"
#include "data/map/topology/build_polygons.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/models/femwater/femwater_records.h"
#include "data/tin/tin.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"
#include "ui/mesh/edit/mesh_menus.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/tin/tin_menus.h"

namespace replace_cancel_test {
namespace {

using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

constexpr int kLayerDialog = 52;
constexpr int kMapToMesh = 243;
constexpr int kMessage = 16;
constexpr int kInquiry = 17;
constexpr int kOptions = 92;  // the choice of one of two ways

// Cancel in the toolkit's dialog of that number once it is shown.
std::function<bool()> cancelIn(int dialog) {
    return zuvtest::whenShown(dialog, [dialog] { zuvtest::clickItem(dialog, 2); });
}

void addMesh(const Mesh& mesh, std::vector<std::uint64_t>* bits) {
    for (const MeshNode* n = mesh.nodes.first; n; n = n->next) {
        for (double c : {n->x, n->y, n->z}) bits->push_back(std::bit_cast<std::uint64_t>(c));
        bits->push_back(static_cast<std::uint64_t>(n->id));
    }
    for (const Element* e = mesh.elements.first; e; e = e->next) {
        bits->push_back(static_cast<std::uint64_t>(e->id) << 8 | static_cast<std::uint64_t>(e->nodeCount));
        for (int i = 0; i < e->nodeCount; ++i) bits->push_back(e->nodes[i] ? static_cast<std::uint64_t>(e->nodes[i]->id) : 0);
    }
    bits->push_back(~std::uint64_t{0});
}

// Both meshes, every TIN's vertices and triangles, the 2D grid's size.
std::vector<std::uint64_t> objects() {
    std::vector<std::uint64_t> bits;
    addMesh(me2DMesh, &bits);
    addMesh(me3DMesh, &bits);
    for (const Tin* t = tnFirstTin; t; t = t->next) {
        bits.push_back(static_cast<std::uint64_t>(t->vertices.count));
        for (const TinTriangle* tr = t->triangles.first; tr; tr = tr->next)
            for (const TinVertex* v : tr->corners) bits.push_back(std::bit_cast<std::uint64_t>(v->x));
        bits.push_back(~std::uint64_t{1});
    }
    int cells = 0, nodes = 0;
    if (gd2DGrid.cells) gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    bits.push_back(static_cast<std::uint64_t>(cells));
    // The 3D mesh's FEMWATER face conditions.
    for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
        bits.push_back(f->flowCondition ? static_cast<std::uint64_t>(f->flowCondition->type) + 1 : 0);
    return bits;
}

// A 3D mesh of one tetrahedron over the eight corners of a cube, which a
// tesselation would mesh.
void tetrahedron() { buildtest::cubeCornersAndATetrahedron(); }

// The tetrahedron with its boundary lists and a FEMWATER flow condition on
// one face: the model the mesh carries.
void tetrahedronWithModel() {
    tetrahedron();
    bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
    ASSERT_NE(me3DMesh.boundaryFaces, nullptr);
    me3DMesh.boundaryFaces->flowCondition = new FemwaterBC{};
    me3DMesh.boundaryFaces->flowCondition->type = 2;
}

// One square polygon of the active coverage over the 2D mesh.
void squareMap() {
    currentCoverage->type = ct2DMesh;
    FeaturePoint* c[4] = {};
    const double corner[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int i = 0; i < 4; ++i) {
        feNewFeaturePoint(currentCoverage, &c[i], 'n');
        c[i]->x = corner[i][0], c[i]->y = corner[i][1];
    }
    for (int i = 0; i < 4; ++i) {
        FeatureArc* r = nullptr;
        feNewFeatureArc(currentCoverage, &r);
        r->beginNode = c[i], r->endNode = c[(i + 1) % 4];
        feLinkArcToNodes(r);
        r->selected = 1;
    }
    feBuildPolygons();
}

class ReplaceAfterDialog : public zuvtest::ProgramRunTest {
protected:
    void TearDown() override {
        mesh3DOptions.numberOf3DMeshLayers = 2;
        zuvtest::ProgramRunTest::TearDown();
    }
};

TEST_F(ReplaceAfterDialog, CancelOrARefusalKeepsEveryObject) {
    auto twoTins = [] {
        Tin* top = buildtest::latticeTin(2, 0.0, 10.0, [](double, double) { return 10.0; }, false);
        Tin* bottom = buildtest::latticeTin(2, 0.0, 10.0, [](double, double) { return 0.0; }, false);
        seInsertTinIntoSelectedTins(bottom, 0);
        seInsertTinIntoSelectedTins(top, 0);
    };
    struct Case {
        const char* what;
        int module;
        std::function<void()> make;  // the old objects and the source
        std::vector<std::string> path;
        Steps answers;  // up to the Cancel
    };
    const std::vector<Case> cases = {
        {"TIN -> 2D Mesh, Cancel at the question", MODULE_TIN,
         [] {
             buildtest::squareMesh(2, 0.0, 10.0, true);
             buildtest::latticeTin(3, 0.0, 30.0, [](double x, double y) { return x - y; });
         },
         {"Build TIN", "TIN -> 2D Mesh"}, {cancelIn(kInquiry)}},
        {"Grid -> 2D Mesh, Cancel at the question", MODULE_2DGRID,
         [] {
             buildtest::squareMesh(2, 0.0, 10.0, false);
             buildtest::grid2D(3, 3, 1);
         },
         {"Grids", "Grid -> 2D Mesh"}, {cancelIn(kInquiry)}},
        {"Grid -> 2D Mesh, OK at the question, Cancel at the way of building", MODULE_2DGRID,
         [] {
             buildtest::squareMesh(2, 0.0, 10.0, false);
             buildtest::grid2D(3, 3, 1);
         },
         {"Grids", "Grid -> 2D Mesh"}, {zuvtest::answer("Inquiry"), cancelIn(kOptions)}},
        {"Grid -> 2D Mesh of one row of cells, OK everywhere: the build is refused", MODULE_2DGRID,
         [] {
             buildtest::squareMesh(2, 0.0, 10.0, false);
             buildtest::grid2D(1, 3, 1);
         },
         {"Grids", "Grid -> 2D Mesh"},
         {zuvtest::answer("Inquiry"), zuvtest::whenShown(kOptions, [] { zuvtest::clickItem(kOptions, 1); }),
          zuvtest::whenShown(kMessage, [] { zuvtest::clickItem(kMessage, 1); })}},
        {"Map -> 2D Mesh, Cancel in its dialog", MODULE_MAP,
         [] {
             buildtest::squareMesh(2, 0.0, 10.0, false);
             squareMap();
         },
         {"Feature Objects", "Map -> 2D Mesh"},
         {zuvtest::whenShown(kMapToMesh, [] { zuvtest::clickItem(kMapToMesh, 2); })}},
        {"Map -> 2D Mesh, OK in its dialog, Cancel at the question", MODULE_MAP,
         [] {
             buildtest::squareMesh(2, 0.0, 10.0, false);
             squareMap();
         },
         {"Feature Objects", "Map -> 2D Mesh"},
         {zuvtest::whenShown(kMapToMesh, [] { zuvtest::clickItem(kMapToMesh, 1); }), cancelIn(kInquiry)}},
        {"Tesselate, Cancel at the question", MODULE_3DMESH, tetrahedron, {"Meshes", "Tesselate"},
         {cancelIn(kInquiry)}},
        {"Fill Between TINs, Cancel in the layer dialog", MODULE_TIN,
         [&] {
             buildtest::squareMesh(2, 0.0, 10.0, false);
             tetrahedron();
             twoTins();
         },
         {"Build TIN", "Fill Between TINs -> 3D Mesh"},
         {zuvtest::whenShown(kLayerDialog, [] { zuvtest::clickItem(kLayerDialog, 2); })}},
        {"Triangulate, Cancel at the question", MODULE_TIN,
         [] { buildtest::latticeTin(3, 0.0, 30.0, [](double x, double y) { return x + y; }); },
         {"Build TIN", "Triangulate"}, {cancelIn(kInquiry)}},
    };
    std::vector<std::vector<std::uint64_t>> before(cases.size()), after(cases.size());
    Steps steps;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        steps = steps + Steps{step([&c, &before, i] {
                                  buildtest::resetProject();
                                  feFreeAllCoverages();
                                  feInitCoverages();
                                  // Switching the module clears the selections the
                                  // objects may hold.
                                  gsSwitchModule(c.module);
                                  c.make();
                                  before[i] = objects();
                                  if (c.module == MODULE_TIN) tnUpdateBuildTinMenu();
                                  if (c.module == MODULE_3DMESH) meUpdate3DMeshMenu();
                              }),
                              step([] { zuvtest::pumpUntilIdle(); })} +
                menu(c.path) + c.answers +
                Steps{step([] { zuvtest::pumpUntilIdle(); }), step([&after, i] { after[i] = objects(); })};
    }
    steps = steps + Steps{step([] {
                buildtest::resetProject();
                feFreeAllCoverages();
                feInitCoverages();
            })};
    ASSERT_TRUE(run(steps));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_GT(before[i].size(), 4u);
        EXPECT_TRUE(before[i] == after[i]) << "an object changed";
    }
}

// Grid -> 3D Mesh, Scatter Points -> 3D Mesh Nodes and Tesselate, each over
// an old 3D mesh with a FEMWATER condition, TIN -> 2D Mesh over a mesh with
// a contour label, and the triangulations of a TIN and of the 2D mesh's
// nodes over their triangles: Cancel at the question and a build that runs out of memory or
// is refused after it keep the old object as it was; OK replaces it.
TEST_F(ReplaceAfterDialog, TheOldObjectStaysUntilItsReplacementIsMade) {
    auto grid3D = [] {
        gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3;
        GridCreationParams p{0, 0, 0, 2, 2, 2, 0, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 0, 0, 0};
        ASSERT_TRUE(fdiBuild3DGrid(&p, 1, nullptr, nullptr, nullptr, false));
    };
    auto scatter3D = [] {
        ScatterSet* set = scNewScatteredDataSet(&sc3DScatterSets);
        for (int k = 0; k < 5; ++k) {
            TinVertex* v = nullptr;
            vrNewVertex(&set->vertices, &v);
            v->x = k, v->y = 2 * k, v->z = 3 * k;
            v->id = k + 1;
        }
    };
    auto click = [](int dialog, int button) {
        return zuvtest::whenShown(dialog, [dialog, button] { zuvtest::clickItem(dialog, button); });
    };
    // Button 2 is the question's Cancel, or No.
    const auto ok = click(kInquiry, 1), no = click(kInquiry, 2), cancel = no;
    // The message of a build that fails, or of conditions that go.
    const auto told = click(kMessage, 1);
    std::unique_ptr<meshtest::ExhaustedPool> exhausted;
    auto exhaust = [&exhausted](int kind) {
        return step([&exhausted, kind] { exhausted = std::make_unique<meshtest::ExhaustedPool>(kind); });
    };

    enum Outcome { kKept, kReplaced };
    struct Case {
        const char* what;
        int module;
        std::function<void()> make;  // the old object and the source
        Steps before;                // before the menu pick
        std::vector<std::string> path;
        Steps answers;
        Outcome outcome;
        std::function<bool()> replaced;  // the new object is there
    };
    const auto meshGrid = [] {
        return me3DMesh.nodes.count == 27 && me3DMesh.elements.count == 8 && me3DMesh.boundaryFaces &&
               !me3DMesh.boundaryFaces->flowCondition;
    };
    const auto meshNodes = [] { return me3DMesh.nodes.count == 5 && me3DMesh.elements.count == 0; };
    const auto tetrahedra = [] {
        for (const Element* e = me3DMesh.elements.first; e; e = e->next)
            if (e->nodeCount != 4) return false;
        return me3DMesh.elements.count >= 5 && me3DMesh.nodes.count == 8 && me3DMesh.boundaryFaces &&
               !me3DMesh.boundaryFaces->flowCondition;
    };
    // A TIN of 4 x 4 vertices with one more inside, or one on a vertex.
    auto tinWith = [](double x, double y) {
        return [x, y] {
            Tin* tin = buildtest::latticeTin(3, 0.0, 30.0, [](double u, double v) { return u + v; });
            TinVertex* v = nullptr;
            vrNewVertex(&tin->vertices, &v);
            v->x = x, v->y = y;
        };
    };
    const auto retriangulated = [] { return tnActiveTin && tnActiveTin->triangles.count == 20; };
    // The 2D mesh's nodes triangulated again with the linear triangle tool.
    const auto meshForTriangulation = [] {
        buildtest::squareMesh(2, 0.0, 10.0, false);
        currentTool = 20;
    };
    const auto triangulatedAgain = [] {
        return me2DMesh.elements.count == 8 && me2DMesh.elements.first && me2DMesh.elements.first->id > 8;
    };
    // Every message of a run that runs out of memory, however many.
    const auto toldAll = [] {
        if (!tkIsWindowShown(kMessage)) return true;
        zuvtest::clickItem(kMessage, 1);
        return false;
    };
    // An old 2D mesh with a contour label, which is its own and goes with it.
    const auto labelledMeshAndTin = [] {
        buildtest::squareMesh(2, 0.0, 10.0, true);
        me2DMesh.elements.contourLabels = new ContourLabel{nullptr, 5, 5, 0, 1};
        me2DMesh.elements.labelsExist = 1;
        buildtest::latticeTin(3, 0.0, 30.0, [](double x, double y) { return x - y; });
    };
    const auto meshOfTin = [] { return me2DMesh.elements.count == 18 && !me2DMesh.elements.contourLabels; };
    const std::vector<std::string> gridTo3D{"Grids", "Grid -> 3D Mesh"};
    const std::vector<std::string> scatterTo3D{"Scatter Points", "Scatter Points -> 3D Mesh Nodes"};
    const std::vector<std::string> tesselate{"Meshes", "Tesselate"};
    const auto meshAndGrid = [grid3D] {
        tetrahedronWithModel();
        grid3D();
    };
    const auto meshAndScatter = [scatter3D] {
        tetrahedronWithModel();
        scatter3D();
    };
    const std::vector<Case> cases = {
        {"Grid -> 3D Mesh, Cancel at the question", MODULE_3DGRID, meshAndGrid, {}, gridTo3D, {cancel}, kKept, {}},
        {"Grid -> 3D Mesh, no memory for the elements", MODULE_3DGRID, meshAndGrid, {exhaust(prElement)}, gridTo3D,
         {ok, told}, kKept, {}},
        {"Grid -> 3D Mesh, OK", MODULE_3DGRID, meshAndGrid, {}, gridTo3D, {ok, no}, kReplaced, meshGrid},
        {"Scatter -> 3D Mesh Nodes, Cancel at the question", MODULE_3DSCAT, meshAndScatter, {}, scatterTo3D, {cancel},
         kKept, {}},
        {"Scatter -> 3D Mesh Nodes, no memory for the nodes", MODULE_3DSCAT, meshAndScatter, {exhaust(prMeshNode)},
         scatterTo3D, {ok, told}, kKept, {}},
        {"Scatter -> 3D Mesh Nodes, OK", MODULE_3DSCAT, meshAndScatter, {}, scatterTo3D, {ok, no}, kReplaced,
         meshNodes},
        {"Tesselate, no memory for the tetrahedra", MODULE_3DMESH, tetrahedronWithModel, {exhaust(prElement)},
         tesselate, {ok, told}, kKept, {}},
        // The old face's condition goes with its element, and the user is told.
        {"Tesselate, OK", MODULE_3DMESH, tetrahedronWithModel, {}, tesselate, {ok, told}, kReplaced, tetrahedra},
        {"TIN -> 2D Mesh, OK over a mesh with a contour label", MODULE_TIN, labelledMeshAndTin, {},
         {"Build TIN", "TIN -> 2D Mesh"}, {ok, no}, kReplaced, meshOfTin},
        {"Mesh triangulation, no memory for the elements", MODULE_2DMESH, meshForTriangulation, {exhaust(prElement)},
         {"Build Mesh", "Triangulate"}, {ok, told, toldAll}, kKept, {}},
        {"Mesh triangulation, OK", MODULE_2DMESH, meshForTriangulation, {}, {"Build Mesh", "Triangulate"}, {ok},
         kReplaced, triangulatedAgain},
        {"Triangulate, refused for a duplicate vertex", MODULE_TIN, tinWith(10, 20), {}, {"Build TIN", "Triangulate"},
         {ok, told}, kKept, {}},
        {"Triangulate, OK", MODULE_TIN, tinWith(15.5, 14.2), {}, {"Build TIN", "Triangulate"}, {ok}, kReplaced,
         retriangulated},
    };
    const std::int32_t codes[3] = {gd3DGrid.codeI, gd3DGrid.codeJ, gd3DGrid.codeK};
    std::vector<std::vector<std::uint64_t>> before(cases.size()), after(cases.size());
    std::vector<char> replaced(cases.size(), 0);
    Steps steps;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        steps = steps + Steps{step([&c, &before, i] {
                                  buildtest::resetProject();
                                  gsSwitchModule(c.module);
                                  c.make();
                                  before[i] = objects();
                                  if (c.module == MODULE_3DMESH) meUpdate3DMeshMenu();
                                  if (c.module == MODULE_TIN) tnUpdateBuildTinMenu();
                              }),
                              step([] { zuvtest::pumpUntilIdle(); })} +
                c.before + menu(c.path) + c.answers +
                Steps{step([] { zuvtest::pumpUntilIdle(); }), step([&, i] {
                          exhausted.reset();
                          after[i] = objects();
                          replaced[i] = cases[i].replaced && cases[i].replaced();
                      })};
    }
    steps = steps + Steps{step([&codes] {
                buildtest::resetProject();
                gd3DGrid.codeI = codes[0], gd3DGrid.codeJ = codes[1], gd3DGrid.codeK = codes[2];
            })};
    ASSERT_TRUE(run(steps));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_GT(before[i].size(), 8u);
        if (cases[i].outcome == kKept) {
            EXPECT_TRUE(before[i] == after[i]) << "the old object changed";
        } else {
            EXPECT_FALSE(before[i] == after[i]);
            EXPECT_TRUE(replaced[i]) << "the new object is not there";
        }
    }
}

}  // namespace
}  // namespace replace_cancel_test
