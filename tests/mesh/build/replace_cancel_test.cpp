// The commands that replace a mesh or a TIN's triangles after a question or
// a dialog, in the real program, headless: Cancel at any of their windows,
// or a build refused after the last OK, leaves every object as it was, bit
// for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "build_fixture.h"
#include "data/common/module_codes.h"
#include "data/grid/grid.h"
#include "data/map/coverage/coverage.h"
#include "data/map/topology/build_polygons.h"
#include "data/mesh/mesh.h"
#include "data/tin/tin.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/toolkit.h"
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
    return bits;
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
    // A 3D mesh of one tetrahedron over nodes a tesselation would mesh.
    auto tetrahedron = [] {
        for (int k = 0; k < 8; ++k) {
            MeshNode* n = nullptr;
            noNewNode(&me3DMesh.nodes, &n);
            n->x = k & 1 ? 10 : 0, n->y = k & 2 ? 10 : 0, n->z = k & 4 ? 10 : 0;
            n->id = k + 1;
        }
        Element* e = nullptr;
        elNewElement(&me3DMesh.elements, &e, nullptr, 4);
        MeshNode* n = me3DMesh.nodes.first;
        for (int k = 0; k < 4; ++k, n = n->next) e->nodes[k] = n;
        e->id = 1;
        noLinkElementToNodes(e);
    };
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

}  // namespace
}  // namespace replace_cancel_test
