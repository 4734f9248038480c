/*
 * Fills the project's global objects with small grids, meshes, TINs, scatter sets, sections and
 * iso-surfaces, then deletes them and checks what is left. One test empties everything through
 * daNewProject; the other calls the single deleters in turn, each step relying on what the one
 * before left. fileCount() follows the data sets' scratch files, so it shows whether their storage
 * went along with the objects.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../datasets/scratch.h"
#include "data/datasets/inactive_values.h"
#include "data/datasets/material.h"
#include "data/display/isosurface_data.h"
#include "ui/files/new_project.h"
#include "data/geology/sections/xsection.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/map/drawing/drawing_objects.h"
#include "data/mesh/mesh.h"
#include "render/view/view.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "data/interp/scatter/scatter.h"
#include "data/tin/tin.h"

namespace {

std::vector<std::string> calls;

// A mesh of one triangle whose nodes carry an "elevation" data set.
void makeMesh(Mesh* mesh) {
    // The mesh gets three nodes with ids 1 to 3, one element joining them and one value per node.
    // The data set adds one scratch file, which the file counts in the tests rely on.
    meClearMesh(mesh);
    MeshNode* nodes[3] = {};
    for (int i = 0; i < 3; ++i) {
        noNewNode(&mesh->nodes, &nodes[i]);
        ASSERT_NE(nodes[i], nullptr);
        nodes[i]->id = i + 1;
    }
    Element* element = nullptr;
    elNewElement(&mesh->elements, &element, nullptr, 3);
    ASSERT_NE(element, nullptr);
    for (int i = 0; i < 3; ++i) element->nodes[i] = nodes[i];
    makeDataSet(&mesh->nodes.scalarDataSets, "elevation", {{0.0, {1, 2, 3}, {}}});
}

// The state under test is global, so SetUp builds the iso-surfaces and the map text anew and
// TearDown removes what a test left behind, even one that stopped at a failed ASSERT.
class NewProject : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        calls.clear();
        ASSERT_TRUE(vwAllocViewMatrices());
        // The registered hooks are kept aside and replaced by empty ones, so the deletions in
        // these tests run without them.
        savedHooks_ = daDeleteHooks;
        daDeleteHooks = DaDeleteHooks{};
        // Iso-surface records built on the 3D grid, one value set.
        isFreeIsoSurfaces();
        // Has to come after the free and before the value is set: surfaces[0] is written through
        // just below, so its record must exist again.
        isClearIsoSurfaces();
        isoSurfaceData.owner = ioGrid;
        isoSurfaceData.surfaces[0]->value = 7.0;
        mwInsertMapText(new MapText);
    }
    void TearDown() override {
        isFreeIsoSurfaces();
        isoSurfaceData.owner = ioNone;
        // The subsystems' deleters as they were: a later test's New Project
        // must still empty the map.
        daDeleteHooks = savedHooks_;
        // The text SetUp put on the map goes too, when the test's own
        // deleters left it.
        if (mwTextList) mwFreeMapTexts();
        xsDeleteAllXSections();
        vwFreeViewMatrices();
        ScratchTest::TearDown();
    }
    // Grids of a non-default type and orientation with data sets.
    void makeGrids() {
        // The header is overwritten, not freed, so the grid must already be empty here. The sizes
        // fit together: 2 by 2 cells have 3 by 3 = 9 nodes for the elevations, and data set "a"
        // has 4 values, one per cell.
        gd2DGrid = GridHeader{};
        gd2DGrid.type = 1;
        gd2DGrid.codeI = -1;
        gd2DGrid.codeJ = 3;
        gd2DGrid.countX = 2;
        gd2DGrid.countZ = 2;
        gd2DGrid.originY = 7.0;
        gd2DGrid.defaultThirdCoordinate = 7.0;
        gd2DGrid.nodeElevations = static_cast<double*>(std::calloc(9, sizeof(double)));
        makeDataSet(&gd2DGrid.scalarDataSets, "a", {{0.0, {1, 2, 3, 4}, {}}});
        makeDataSet(&gd2DGrid.vectorDataSets, "v", {{0.0, {1, 2, 3}, {}}}, 0, dok2DGrid, true);
        gd3DGrid = GridHeader{};
        gd3DGrid.type = 0;
        gd3DGrid.codeI = 2;
        gd3DGrid.codeJ = -1;
        gd3DGrid.codeK = 3;
        gd3DGrid.countX = gd3DGrid.countY = gd3DGrid.countZ = 1;
        gd3DGrid.lengthZ = 9.0;
        // One cell has 2 x 2 x 2 = 8 corners, hence 8 values. With "a" and "v" of the 2D grid this
        // makes three data sets in all.
        makeDataSet(&gd3DGrid.scalarDataSets, "b", {{0.0, std::vector<float>(8, 1.0f), {}}});
        gd3DGrid.scalarDataSets.active = gd3DGrid.scalarDataSets.first;
    }
    DaDeleteHooks savedHooks_{};
};

TEST_F(NewProject, EmptiesEverythingAndReturnsToPlanView) {
    makeGrids();
    makeMesh(&me2DMesh);
    makeMesh(&me3DMesh);
    ASSERT_NE(tnNewTin(), nullptr);
    ASSERT_NE(tnNewTin(), nullptr);
    ASSERT_NE(scNewScatteredDataSet(&sc2DScatterSets), nullptr);
    ASSERT_NE(scNewScatteredDataSet(&sc3DScatterSets), nullptr);
    mlDeleteMaterialList();
    mlMaterialList = mlInitializeMaterialList();
    mlNewMaterial(mlMaterialList);
    // These values differ from the ones expected after the reset, so a setting that was not reset
    // would show: theta goes from 40 to 0 and alpha from 20 to 90.
    fnInactiveValues = {1.0, 2.0};
    orthoMode = 1;
    vwView.theta = 40.0;
    vwView.alpha = 20.0;
    vwView.planView = 0;
    // Without this check the count of 0 further down would also pass if no scratch file had ever
    // been made.
    ASSERT_GT(fileCount(), 0u);

    daNewProject();

    EXPECT_EQ(vwView.theta, 0.0);
    EXPECT_EQ(vwView.alpha, 90.0);
    EXPECT_EQ(vwView.planView, 1);
    EXPECT_EQ(fileCount(), 0u);  // every data set's scratch file went
    for (const GridHeader* g : {&gd2DGrid, &gd3DGrid}) {
        EXPECT_EQ(g->scalarDataSets.first, nullptr);
        EXPECT_EQ(g->scalarDataSets.count, 0);
        EXPECT_EQ(g->scalarDataSets.active, nullptr);
        EXPECT_EQ(g->vectorDataSets.first, nullptr);
        EXPECT_EQ(g->countX + g->countY + g->countZ, 0);
        EXPECT_EQ(g->lengthZ, 0.0);
    }
    // The grids keep their type and orientation for the next creation.
    EXPECT_EQ(gd2DGrid.type, 1);
    EXPECT_EQ(gd2DGrid.codeI, -1);
    EXPECT_EQ(gd2DGrid.codeJ, 3);
    EXPECT_EQ(gd2DGrid.nodeElevations, nullptr);
    // The third coordinate is a position, not part of the orientation, so it goes back from 7.0 to
    // 0 while the codes stay.
    EXPECT_EQ(gd2DGrid.defaultThirdCoordinate, 0.0);
    EXPECT_EQ(gd3DGrid.type, 0);
    EXPECT_EQ(gd3DGrid.codeI, 2);
    EXPECT_EQ(gd3DGrid.codeJ, -1);
    EXPECT_EQ(gd3DGrid.codeK, 3);
    for (const Mesh* m : {&me2DMesh, &me3DMesh}) {
        EXPECT_EQ(m->nodes.first, nullptr);
        EXPECT_EQ(m->nodes.count, 0);
        EXPECT_EQ(m->nodes.scalarDataSets.count, 0);
        EXPECT_EQ(m->elements.first, nullptr);
        EXPECT_EQ(m->elements.count, 0);
    }
    EXPECT_EQ(tnFirstTin, nullptr);
    EXPECT_EQ(tnTinCount, 0);
    for (const ScatterSetList* list : {&sc2DScatterSets, &sc3DScatterSets}) {
        EXPECT_EQ(list->first, nullptr);
        EXPECT_EQ(list->active, nullptr);
        EXPECT_EQ(list->count, 0);
    }
    // The list itself is gone, not merely reduced to a default material; whoever needs materials
    // after a New Project has to initialise a list again.
    EXPECT_EQ(mlMaterialList, nullptr);
    EXPECT_EQ(mlCurrentMaterial, nullptr);
    EXPECT_TRUE(fnInactiveValues.empty());
    EXPECT_EQ(orthoMode, 0);
    EXPECT_EQ(mwTextList, nullptr);
    EXPECT_EQ(isoSurfaceData.initialised, 0);  // the records are released
    EXPECT_EQ(isoSurfaceData.owner, ioNone);    // and no object built them
}

// The deleters run one after another, and after each the objects not yet deleted must still have
// their data sets, selections, sections and iso-surfaces.
TEST_F(NewProject, SingleDeletersLeaveTheOtherObjectsAlone) {
    makeGrids();
    isoSurfaceData.owner = ioMesh;  // computed on the 3D mesh
    // A cross section cut through each object that owns some.
    for (int kind : {0, 1, 2}) xsNewXSection()->kind = kind;
    // Gives the kinds in list order, newest section first: made as 0, 1, 2 they read 2, 1, 0.
    const auto sectionKinds = [] {
        std::vector<int> kinds;
        for (const XSection* x = xsectionList; x; x = x->next) kinds.push_back(x->kind);
        return kinds;
    };
    daDelete2DGrid();
    EXPECT_EQ(gd2DGrid.scalarDataSets.count, 0);
    EXPECT_EQ(gd2DGrid.codeJ, 3);
    EXPECT_EQ(gd3DGrid.scalarDataSets.count, 1);
    // "a" and "v" went with the 2D grid; the file left belongs to "b" of the 3D grid.
    EXPECT_EQ(fileCount(), 1u);
    EXPECT_EQ(sectionKinds(), (std::vector<int>{2, 1, 0}));
    daDelete3DGrid();
    EXPECT_EQ(fileCount(), 0u);
    EXPECT_EQ(isoSurfaceData.surfaces[0]->value, 7.0);  // the iso-surfaces are the 3D mesh's: kept
    EXPECT_EQ(isoSurfaceData.owner, ioMesh);
    // The 3D grid takes the section of kind 2 with it, whereas deleting the 2D grid took none.
    EXPECT_EQ(sectionKinds(), (std::vector<int>{1, 0}));
    makeMesh(&me2DMesh);
    makeMesh(&me3DMesh);
    // Selections that point into the 2D mesh.
    seInsertNodeIntoSelected(&seSelected2DNodes, me2DMesh.nodes.first, 1);
    me2DMesh.elements.first->selected = 1;
    daDelete3DMesh();
    EXPECT_EQ(me3DMesh.nodes.first, nullptr);
    EXPECT_EQ(me2DMesh.nodes.count, 3);  // the 2D mesh stays
    // The selection points at nodes of the 2D mesh, so deleting the 3D mesh must not touch it.
    ASSERT_NE(seSelected2DNodes.first, nullptr);
    EXPECT_EQ(seSelected2DNodes.first->item, me2DMesh.nodes.first);
    EXPECT_EQ(fileCount(), 1u);
    // The owner decides: it was ioMesh, so this deletion resets the iso-surfaces that the 3D
    // grid's deletion left alone.
    EXPECT_EQ(isoSurfaceData.surfaces[0]->value, kIsoUnset);  // cleared with the mesh
    EXPECT_EQ(isoSurfaceData.owner, ioNone);
    EXPECT_EQ(sectionKinds(), (std::vector<int>{0}));
    daDelete2DMesh();
    EXPECT_EQ(me2DMesh.elements.first, nullptr);
    // The selection must be emptied with the mesh, or its items would point at nodes that no
    // longer exist.
    EXPECT_EQ(seSelected2DNodes.first, nullptr);
    EXPECT_EQ(fileCount(), 0u);
    // Kind 0 is the last section left and goes with the solids, which empties the list.
    daClearSolids();
    EXPECT_EQ(xsectionList, nullptr);
}

}  // namespace
