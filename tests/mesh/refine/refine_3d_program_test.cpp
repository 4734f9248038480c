// Meshes > Refine Elements... picked from the menu bar of the real program,
// headless: a mixed mesh (hexahedra, a column of wedges, pyramids and
// tetrahedra) with FEMWATER conditions, a well, a canal reach and two data
// sets, through both questions and the options dialog into each mode; and
// layered hexahedra with a block of refined columns and a block refined
// into hexahedra, drawn (docs/mesh-3d-refined.png with ZUV_DOCS_PICTURES).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell.h"
#include "data/common/module_codes.h"
#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/mesh/mesh.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh_boundary.h"
#include "data/mesh/mesh_options.h"
#include "data/models/femwater/canals/canal_network.h"
#include "data/models/femwater/conditions/conditions.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "mesh/refine/outside_checks.h"
#include "mesh/refine/refine_3d_fixture.h"
#include "render/shading/lighting_options.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/mesh_conformity.h"
#include "support/mesh_export.h"
#include "support/program_run.h"
#include "support/scratch.h"
#include "toolkit/toolkit.h"
#include "ui/files/new_project.h"
#include "ui/select/selection/element_selection.h"
#include "work/mesh/refine/mesh_refine.h"

namespace refine_3d_program_test {
namespace {

using zuvtest::menu;
using zuvtest::operator+;
using zuvtest::step;
using zuvtest::Steps;

constexpr int kInquiry = 17;
constexpr int kOptions = 209;

// The mesh builders of the refinement fixture, without its test.
struct Meshes : refine3dtest::Refine3DFixture {
    using Refine3DFixture::buildMixedMesh;
    using Refine3DFixture::failElementCreationAfter;
    using Refine3DFixture::element;
    using Refine3DFixture::node;
};

// Redraw requests while a command runs, counted on top of the program's own.
int redraws = 0;
int (*programRedraw)(int) = nullptr;
int countRedraw(int n) {
    ++redraws;
    return programRedraw ? programRedraw(n) : 0;
}

Material* rock() {
    std::uint8_t created = 0;
    return mlGetMaterialById(1, &created);
}

// What the 3D mesh needs around its elements: one material zone, the
// largest ids, the boundary lists.
void finishMesh() {
    Material* m = rock();
    for (Element* e = me3DMesh.elements.first; e; e = e->next) e->material = m;
    std::uint8_t created = 0;
    mlNewMaterialzone(&me3DMesh.materialZones, &me3DMesh.zoneCount, m, &created);
    noUpdateMaxNodeId(&me3DMesh.nodes);
    elUpdateMaxElementId(&me3DMesh.elements);
    bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
}

// The highest boundary node and one joined to it by an element edge, both
// on the boundary: the ends of a canal reach.
bool addReach() {
    BoundaryNode* top = nullptr;
    for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next)
        if (!top || b->node->z > top->node->z) top = b;
    if (!top) return false;
    for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next)
        if (b != top && noAre3DNodesAdjacent(top->node, b->node))
            return fwNewReach2(top->node, b->node, &fwReaches, -1) != nullptr;
    return false;
}

void buildMixedModel() {
    daDelete3DMesh();
    Meshes::buildMixedMesh(4);
    finishMesh();
    me3DMesh.boundaryNodes->headCondition = fwNewBC("test");
    me3DMesh.boundaryNodes->next->headConcentrationCondition = fwNewBC("test");
    me3DMesh.boundaryFaces->flowCondition = fwNewBC("test");
    me3DMesh.boundaryFaces->next->transportCondition = fwNewBC("test");
    FemwaterWell* well = fwNewWell();
    well->node = me3DMesh.nodes.first;
    well->flowRate = fwNewBC("test");
    EXPECT_TRUE(addReach());
    for (int i = 0; i < 2; ++i) fnNewElevationFunction(&me3DMesh.nodes.scalarDataSets);
    noBuildNodeElevationFunction(&me3DMesh.nodes, MODULE_3DMESH);
}

int conditionCount() {
    int n = 0;
    for (const BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next)
        n += (b->headCondition != nullptr) + (b->headConcentrationCondition != nullptr);
    for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
        n += (f->flowCondition != nullptr) + (f->transportCondition != nullptr);
    for (const FemwaterWell* w = fwWells; w; w = w->next) ++n;
    return n;
}

// Every reach node stands on a boundary node whose canal slot names it.
bool canalSlotsWhole() {
    if (!fwReaches || !fwReachNodes) return false;
    for (const CanalReachNode* rn = fwReachNodes; rn; rn = rn->next) {
        const BoundaryNode* b = rn->node ? rn->node->boundaryNode : nullptr;
        if (!b || !b->canal || b->canal->type != fwCanalReachNodeKind || b->canal->reachNode != rn) return false;
    }
    return true;
}

int countOf(int nodeCount) {
    int n = 0;
    for (const Element* e = me3DMesh.elements.first; e; e = e->next) n += e->nodeCount == nodeCount;
    return n;
}

// The elements whose centroid lies in the plan cell (i, j) of the unit
// grid, every layer.
void selectCell(int i, int j) {
    for (Element* e = me3DMesh.elements.first; e; e = e->next)
        if (e->centroidX > i && e->centroidX < i + 1 && e->centroidY > j && e->centroidY < j + 1)
            seInsertElementIntoSelecteds(e, 0);
}

class Refine3DProgram : public zuvtest::ProgramRunTest {};

TEST_F(Refine3DProgram, TheMenuAsksRunsEachModeAndRebuildsTheModel) {
    struct Case {
        const char* name;
        std::vector<bool> answers;  // the two questions in turn (true: OK)
        int dialog;                 // 0 not reached, 1 OK, 2 Cancel
        int method, fineness;       // preset options
        int selectI, selectJ;       // a plan cell selected; -1 none
        bool outside;               // also checked by VTK and Gmsh (the other modes are elsewhere)
    };
    const Case cases[] = {
        {"cancel the data sets", {false}, 0, 2, 1, -1, -1, false},
        {"cancel the conditions", {true, false}, 0, 2, 1, -1, -1, false},
        {"cancel the dialog", {true, true}, 2, 2, 1, -1, -1, false},
        {"vertical columns of the selection", {true, true}, 1, 0, 1, 2, 0, true},
        {"to tetrahedra, coarse", {true, true}, 1, 1, 0, -1, -1, false},
        {"to tetrahedra, fine, all", {true, true}, 1, 1, 1, -1, -1, false},
        {"to tetrahedra, fine, selected", {true, true}, 1, 1, 1, 2, 2, false},
        {"retain kinds, all", {true, true}, 1, 2, 1, -1, -1, false},
        {"retain kinds, selected", {true, true}, 1, 2, 1, 2, 2, false},
    };
    const bool outside = zuvtest::requirePythonModule("vtk", "python3-vtk9") &&
                         zuvtest::requireTool("/usr/bin/gmsh", "gmsh");
    zuvtest::ScratchDir scratch;
    Steps steps;
    for (const Case& c : cases) {
        auto before = std::make_shared<zuvtest::MeshBefore>();
        auto counts = std::make_shared<std::vector<int>>();
        const std::string stem = (scratch.path() / c.name).string();
        steps = steps + Steps{step([&c, before, counts, stem, outside] {
                    if (currentModule != MODULE_3DMESH) gsSwitchModule(MODULE_3DMESH);
                    buildMixedModel();
                    if (c.selectI >= 0) selectCell(c.selectI, c.selectJ);
                    refineMethod = c.method;
                    refineFineness = c.fineness;
                    refineScope = 0;
                    *before = zuvtest::meshBefore(me3DMesh.nodes, me3DMesh.elements, true);
                    *counts = {me3DMesh.elements.count, countOf(4), countOf(5), countOf(6), countOf(8)};
                    if (outside && c.outside)
                        zuvtest::writeMeshVtk(stem + "-before.vtk", me3DMesh.nodes, me3DMesh.elements, false);
                    gsRedrawGraphicsWindow(0);
                    programRedraw = gnWorkHooks.requestRedraw;
                    gnWorkHooks.requestRedraw = countRedraw;
                    redraws = 0;
                })} +
                menu({"Meshes", "Refine Elements..."});
        for (bool yes : c.answers)
            steps.push_back(zuvtest::whenShown(kInquiry, [yes] { zuvtest::clickItem(kInquiry, yes ? 1 : 2); }));
        if (c.dialog) steps.push_back(zuvtest::whenShown(kOptions, [&c] { zuvtest::clickItem(kOptions, c.dialog); }));
        steps.push_back(step([&c, before, counts, stem, outside, &scratch] {
            zuvtest::pumpUntilIdle();
            gnWorkHooks.requestRedraw = programRedraw;
            SCOPED_TRACE(c.name);
            const bool changed = c.dialog == 1;
            // A cancelled question leaves the scene alone; the dialog's
            // Cancel and every run ask for a redraw.
            if (c.dialog) {
                EXPECT_GE(redraws, 1);
            } else {
                EXPECT_EQ(redraws, 0);
            }
            const std::vector<int> was = *counts;
            if (!changed) {
                EXPECT_EQ(me3DMesh.elements.count, was[0]);
                EXPECT_EQ(me3DMesh.nodes.scalarDataSets.count, 2);
                EXPECT_EQ(conditionCount(), 5);
            } else {
                EXPECT_GT(me3DMesh.elements.count, was[0]);
                EXPECT_EQ(me3DMesh.nodes.scalarDataSets.count, 1);
                EXPECT_EQ(me3DMesh.nodes.vectorDataSets.count, 0);
                EXPECT_EQ(conditionCount(), 0);
                zuvtest::ConformityOptions o;
                o.solid = true;
                o.keepMeasure = c.method != 2;
                const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, *before, o);
                EXPECT_TRUE(report.ok()) << report.text();
            }
            EXPECT_NE(me3DMesh.boundaryFaces, nullptr);
            EXPECT_TRUE(canalSlotsWhole());
            EXPECT_EQ(ColumnArray.count, 0);
            EXPECT_EQ(mriTransArrayCount(), 0);
            // What each mode makes of the kinds.
            const bool tetrahedraOnly = countOf(4) == me3DMesh.elements.count;
            if (changed && c.method == 1 && (c.fineness == 0 || c.selectI < 0)) {
                EXPECT_TRUE(tetrahedraOnly);
            }
            if (changed && c.method == 2 && c.selectI < 0) {
                EXPECT_EQ(countOf(8), 8 * was[4]);
                EXPECT_EQ(countOf(6), 8 * was[3]);
            }
            if (changed && c.method == 0) {
                // Only hexahedra around the column change: the cell of
                // pyramids and tetrahedra is too far.
                EXPECT_EQ(countOf(5), was[2]);
                EXPECT_EQ(countOf(4), was[1]);
            }
            if (changed && outside && c.outside) {
                const std::string after = stem + "-after.vtk";
                ASSERT_TRUE(zuvtest::writeMeshVtk(after, me3DMesh.nodes, me3DMesh.elements, false));
                refine3dtest::expectVtkCheckPasses(stem + "-before.vtk", after, tetrahedraOnly ? "1e-9" : "1e-3");
                refine3dtest::expectGmshJacobiansPositive(scratch.path());
            }
            seClearSelected3DMeshElements();
            daDelete3DMesh();
        }));
    }
    ASSERT_TRUE(run(steps));
    gnWorkHooks.requestRedraw = programRedraw;
}

// The 3D mesh as numbers: nodes (place, id) and elements (address, id,
// kind, node ids) in list order, and every boundary face's element and
// face.
std::vector<double> meshState() {
    std::vector<double> bits;
    for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next) bits.insert(bits.end(), {n->x, n->y, n->z, 1.0 * n->id});
    for (const Element* e = me3DMesh.elements.first; e; e = e->next) {
        bits.insert(bits.end(), {1.0 * reinterpret_cast<std::uintptr_t>(e), -1.0 * e->id, 1.0 * e->nodeCount});
        for (int i = 0; i < e->nodeCount; ++i) bits.push_back(e->nodes[i]->id);
    }
    for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
        bits.insert(bits.end(), {1.0 * f->element->id, 1.0 * f->face});
    return bits;
}

int messagesShown = 0;
void (*programMessage)(int, const char*) = nullptr;
void countMessage(int kind, const char* text) {
    ++messagesShown;
    programMessage(kind, text);
}

// Every mode running out of memory for its elements part way through,
// picked from the menu with both questions and the dialog answered OK: one
// message, and the old mesh is there as it was, with its data sets, its
// conditions, its well, its canal reach and its boundary lists.
TEST_F(Refine3DProgram, MemoryRunningOutPartWayKeepsTheOldModel) {
    struct Case {
        const char* name;
        int method, fineness, scope;
        int selectI, selectJ;  // a plan cell selected; -1 none
        int left;              // elements made before memory runs out
    };
    const Case cases[] = {
        {"vertical columns", 0, 1, 1, 2, 0, 10},
        {"to tetrahedra, coarse", 1, 0, 0, -1, -1, 25},
        {"to tetrahedra, fine, all", 1, 1, 0, -1, -1, 60},
        {"to tetrahedra, fine, selected", 1, 1, 1, 2, 2, 60},
        {"retain kinds, all", 2, 1, 0, -1, -1, 40},
        {"retain kinds, selected", 2, 1, 1, 2, 2, 20},
    };
    auto ok = [](int dialog) { return zuvtest::whenShown(dialog, [dialog] { zuvtest::clickItem(dialog, 1); }); };
    constexpr int kMessage = 16;
    auto scratch = std::make_shared<ElementList>();
    Steps steps;
    for (const Case& c : cases) {
        auto before = std::make_shared<std::vector<double>>();
        steps = steps + Steps{step([&c, before, scratch] {
                    if (currentModule != MODULE_3DMESH) gsSwitchModule(MODULE_3DMESH);
                    buildMixedModel();
                    if (c.selectI >= 0) selectCell(c.selectI, c.selectJ);
                    refineMethod = c.method;
                    refineFineness = c.fineness;
                    refineScope = c.scope;
                    *before = meshState();
                    Meshes::failElementCreationAfter(c.left, scratch.get());
                    messagesShown = 0;
                    programMessage = gnMessageDialogs.message;
                    gnMessageDialogs.message = countMessage;
                })} +
                menu({"Meshes", "Refine Elements..."}) + Steps{ok(kInquiry), ok(kInquiry), ok(kOptions), ok(kMessage)};
        steps.push_back(step([&c, before, scratch] {
            zuvtest::pumpUntilIdle();
            gnMessageDialogs.message = programMessage;
            gmiSetAllocationGate(nullptr);
            elFreeElementList(scratch.get());
            SCOPED_TRACE(c.name);
            EXPECT_EQ(messagesShown, 1);
            EXPECT_TRUE(meshState() == *before) << "the old mesh changed";
            EXPECT_EQ(me3DMesh.nodes.scalarDataSets.count, 2);
            EXPECT_EQ(conditionCount(), 5);
            EXPECT_TRUE(canalSlotsWhole());
            EXPECT_EQ(ColumnArray.count, 0);
            EXPECT_EQ(mriTransArrayCount(), 0);
            for (const Element* e = me3DMesh.elements.first; e; e = e->next)
                for (int i = 0; i < e->nodeCount; ++i) {
                    bool linked = false;
                    for (const ElementLink* l = e->nodes[i]->elementLinks; l; l = l->next) linked = linked || l->element == e;
                    EXPECT_TRUE(linked) << "element " << e->id;
                }
            seClearSelected3DMeshElements();
            daDelete3DMesh();
        }));
    }
    ASSERT_TRUE(run(steps));
}

// Layered hexahedra, 8 x 6 cells of three layers: a 2 x 2 block of columns
// at the front corner refined in plan, then the top layer of another 2 x 2
// block on the front edge refined into hexahedra with the transition
// elements around it; the boundary faces drawn in an oblique view.
TEST_F(Refine3DProgram, ColumnsAndARetainedBlockOfLayeredHexahedraAreDrawn) {
    static constexpr int nx = 8, ny = 6, nz = 3;
    std::string path;
    zuvtest::MeshBefore shape;
    zuvtest::ConformityReport afterColumns, afterRetain;
    int before = 0, columns = 0, retained = 0;
    std::int32_t method = 0, shading = 0;
    const auto selectBlock = [](int i0, int j0, int k0) {
        seClearSelected3DMeshElements();
        for (Element* e = me3DMesh.elements.first; e; e = e->next)
            if (e->centroidX > i0 && e->centroidX < i0 + 2 && e->centroidY > j0 && e->centroidY < j0 + 2 &&
                e->centroidZ - 0.05 * e->centroidX > k0 * 0.5)
                seInsertElementIntoSelecteds(e, 0);
    };
    const auto refine = [](int method) {
        return Steps{step([method] {
                   refineMethod = method;
                   refineFineness = 1;
               })} +
               menu({"Meshes", "Refine Elements..."}) +
               Steps{zuvtest::whenShown(kInquiry, [] { zuvtest::clickItem(kInquiry, 1); }),
                     zuvtest::whenShown(kOptions, [] { zuvtest::clickItem(kOptions, 1); }),
                     step([] { zuvtest::pumpUntilIdle(); })};
    };
    const Steps steps =
        Steps{step([&] {
            gsSwitchModule(MODULE_3DMESH);
            daDelete3DMesh();
            std::vector<MeshNode*> at((nx + 1) * (ny + 1) * (nz + 1));
            const auto index = [](int i, int j, int k) { return (i * (ny + 1) + j) * (nz + 1) + k; };
            for (int i = 0; i <= nx; ++i)
                for (int j = 0; j <= ny; ++j)
                    for (int k = 0; k <= nz; ++k) at[index(i, j, k)] = Meshes::node(i, j, 0.5 * k + 0.05 * i);
            for (int i = 0; i < nx; ++i)
                for (int j = 0; j < ny; ++j)
                    for (int k = 0; k < nz; ++k)
                        Meshes::element(std::vector<MeshNode*>{at[index(i, j, k)], at[index(i + 1, j, k)], at[index(i + 1, j + 1, k)],
                                         at[index(i, j + 1, k)], at[index(i, j, k + 1)], at[index(i + 1, j, k + 1)],
                                         at[index(i + 1, j + 1, k + 1)], at[index(i, j + 1, k + 1)]});
            finishMesh();
            fnNewElevationFunction(&me3DMesh.nodes.scalarDataSets);
            noBuildNodeElevationFunction(&me3DMesh.nodes, MODULE_3DMESH);
            before = me3DMesh.elements.count;
            shape = zuvtest::meshBefore(me3DMesh.nodes, me3DMesh.elements, true);
            selectBlock(0, 0, 0);
        })} +
        refine(0) + Steps{step([&] {
            columns = me3DMesh.elements.count;
            zuvtest::ConformityOptions o;
            o.solid = true;
            afterColumns = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, shape, o);
            shape = zuvtest::meshBefore(me3DMesh.nodes, me3DMesh.elements, true);
            selectBlock(5, 0, nz - 1);
        })} +
        refine(2) + Steps{step([&] {
            retained = me3DMesh.elements.count;
            zuvtest::ConformityOptions o;
            o.solid = true;
            afterRetain = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, shape, o);
            method = elementDisplayMethod;
            shading = shadingAlgorithm;
            elementDisplayMethod = 1;
            shadingAlgorithm = 0;
            bd3DMeshBoundaryValid = 0;
            vwView.planView = 0;
            vwView.theta = 30.0;
            vwView.alpha = 30.0;
            vwView.zMagnification = 1.5;
            vwBuildViewMatrix();
            vwFrameImage();
            gsRedrawGraphicsWindow(0);
            zuvtest::pumpUntilIdle();
        })} +
        // The faces with their hidden parts left out.
        menu({"Display", "Shade"}) + Steps{step([&] {
            zuvtest::pumpUntilIdle();
            path = zuvtest::savePng(tkGetWindowHandle(0), "mesh-3d-refined");
            if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"); docs && !path.empty())
                std::filesystem::copy_file(path, std::string(docs) + "/mesh-3d-refined.png",
                                           std::filesystem::copy_options::overwrite_existing);
            elementDisplayMethod = method;
            shadingAlgorithm = shading;
            daDelete3DMesh();
        })};
    ASSERT_TRUE(run(steps));
    // Twelve column elements become four each, their neighbours their
    // transition elements; four top elements become eight each.
    EXPECT_GE(columns, before + 12 * 3);
    EXPECT_GE(retained, columns + 4 * 7);
    EXPECT_TRUE(afterColumns.ok()) << afterColumns.text();
    EXPECT_TRUE(afterRetain.ok()) << afterRetain.text();
    EXPECT_NE(path, "");
}

}  // namespace
}  // namespace refine_3d_program_test
