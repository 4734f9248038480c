// Display > Hide, Show and Isolate on TINs, solids, scatter sets and the
// grids: which flags change by module and tool, the warnings when nothing
// can change, and the grids' cells and nodes following hidden nodes and
// hidden material zones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../selection/selection_fixture.h"
#include "data/datasets/material.h"
#include "ui/files/new_project.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "ui/select/marks/hide_show.h"
#include "ui/select/selection/grid_selection.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

using seltest::messages;

class HideShowIsolate : public seltest::SelectionTest {
protected:
    void TearDown() override {
        mlFreeMaterialzoneList(&gd3DGrid.materialZones, &gd3DGrid.materialZoneCount);
        daDelete2DGrid();
        daDelete3DGrid();
        SelectionTest::TearDown();
    }

    void use(int module, int tool) {
        currentModule = module;
        currentTool = tool;
    }

    // A mesh-centred 2D grid of nx x 1 unit cells.
    void nodeGrid2D(int nx) {
        daDelete2DGrid();
        gd2DGrid.type = 0, gd2DGrid.codeI = 1, gd2DGrid.codeJ = 2;
        GridCreationParams p{};
        p.lengthX = nx, p.lengthY = 1, p.biasX = p.biasY = p.biasZ = 1;
        p.numCellsX = nx, p.numCellsY = 1, p.numCellsZ = 1;
        ASSERT_TRUE(fdiBuild2DGrid(&p, 1, nullptr, nullptr, nullptr, false));
    }

    // A mesh-centred 3D grid of two unit cells along x, clay then sand,
    // with a display zone for each material.
    void twoMaterialGrid3D() {
        daDelete3DGrid();
        gd3DGrid.type = 0;
        gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3;
        ASSERT_TRUE(fdBuildUnitGrid(2, 1, 1));
        gdFind3DGridCellAtPositions(0, 1, 0, 1, 0, 1)->material = &clay;
        gdFind3DGridCellAtPositions(1, 2, 0, 1, 0, 1)->material = &sand;
        mlFreeMaterialzoneList(&gd3DGrid.materialZones, &gd3DGrid.materialZoneCount);
        BYTE created = 0;
        clayZone = mlNewMaterialzone(&gd3DGrid.materialZones, &gd3DGrid.materialZoneCount, &clay, &created);
        sandZone = mlNewMaterialzone(&gd3DGrid.materialZones, &gd3DGrid.materialZoneCount, &sand, &created);
        ASSERT_TRUE(clayZone && sandZone);
        clayZone->visible = sandZone->visible = 1;
    }

    // The shown bytes of the 3D grid's nodes in the plane x = px.
    std::vector<int> nodesShownAt(int px) {
        std::vector<int> out;
        for (int z = 0; z <= 1; ++z)
            for (int y = 0; y <= 1; ++y) out.push_back(gdFind3DGridNodeAtIndices(px, y, z)->shown);
        return out;
    }
    int cellShown(int x) { return gdFind3DGridCellAtPositions(x, x + 1, 0, 1, 0, 1)->shown; }

    Material clay{};
    Material sand{};
    MaterialZone* clayZone = nullptr;
    MaterialZone* sandZone = nullptr;
};

TEST_F(HideShowIsolate, HideTakesEverySelectedKindWhateverTheModule) {
    Tin* a = tinAt("a", 10, 10);
    Tin* b = tinAt("b", 20, 10);
    Solid* s = solidAt("s", 30, 10);
    use(MODULE_2DMESH, 17);
    seInsertTinIntoSelectedTins(a, 0);
    seInsertSolidIntoSelectedSolids(s, 0);
    seHideSelectedObjects();
    EXPECT_EQ(a->visible, 0);
    EXPECT_EQ(s->visible, 0);
    EXPECT_EQ(b->visible, 1);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(seSelectedTins.first, nullptr);
    EXPECT_EQ(seSelectedSolids.first, nullptr);

    // Hidden already: nothing changes and the user is told so.
    seInsertTinIntoSelectedTins(a, 0);
    seHideSelectedObjects();
    EXPECT_EQ(a->visible, 0);
    EXPECT_EQ(b->visible, 1);
    EXPECT_EQ(messages(), std::vector<std::string>{"Object is already hidden."});
}

TEST_F(HideShowIsolate, WarningsWhenNothingCanChange) {
    std::vector<TinVertex*> vertices;
    makeTin("t", {{0, 0}, {10, 0}, {0, 10}}, {{0, 1, 2}}, &vertices);
    const struct Case {
        const char* name;
        bool vertex;
        void (*command)();
        std::vector<std::string> said;
    } cases[] = {
        {"hide, nothing selected", false, seHideSelectedObjects, {"There are no selected objects to hide"}},
        {"hide, a vertex", true, seHideSelectedObjects, {"Individual vertices of TINs cannot be hidden."}},
        {"show, nothing hidden", false, seShowObjects, {"No selected objects to show."}},
        {"show, a vertex", true, seShowObjects, {"Individual vertices of TINs can neither be hidden nor shown."}},
        {"isolate, no TIN", false, seIsolateSelectedObjects, {"You must select a tin(s) to isolate."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        use(MODULE_TIN, 2);
        messages().clear();
        if (c.vertex) {
            ASSERT_TRUE(seAppendToSelection(&seSelectedVertexList, vertices[1]));
        }
        c.command();
        EXPECT_EQ(messages(), c.said);
        EXPECT_EQ(tnFirstTin->visible, 1);
        seFreeSelectionCells(&seSelectedVertexList);
    }
    // With vertices and the vertex tool, Isolate has nothing of its own to
    // ask for: only the vertices are named.
    use(MODULE_TIN, 3);
    messages().clear();
    ASSERT_TRUE(seAppendToSelection(&seSelectedVertexList, vertices[0]));
    seIsolateSelectedObjects();
    EXPECT_EQ(messages(), std::vector<std::string>{"Individual vertices of TINs cannot be isolated."});
    seFreeSelectionCells(&seSelectedVertexList);

    // Isolating 3D scatter sets with none selected only beeps.
    scatterSetAt(&sc3DScatterSets, "p", 5, 5);
    use(MODULE_3DSCAT, 32);
    messages().clear();
    seIsolateSelectedObjects();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(sc3DScatterSets.first->visible, 1);
}

TEST_F(HideShowIsolate, ShowAndIsolateGoByModuleAndTool) {
    Tin* a = tinAt("a", 10, 10);
    Tin* b = tinAt("b", 20, 10);
    Tin* c = tinAt("c", 30, 10);
    a->visible = b->visible = 0;
    use(MODULE_TIN, 2);
    seInsertTinIntoSelectedTins(a, 0);
    seShowObjects();
    EXPECT_EQ(a->visible, 1);
    EXPECT_EQ(b->visible, 0) << "only the selected TINs are shown";

    seInsertTinIntoSelectedTins(c, 0);
    seIsolateSelectedObjects();
    EXPECT_EQ(a->visible, 0);
    EXPECT_EQ(b->visible, 0);
    EXPECT_EQ(c->visible, 1);

    // The select-solids tool with nothing selected shows every solid.
    Solid* s1 = solidAt("s1", 0, 0);
    Solid* s2 = solidAt("s2", 0, 0);
    s1->visible = s2->visible = 0;
    use(MODULE_SOLID, 13);
    messages().clear();
    seShowObjects();
    EXPECT_EQ(s1->visible, 1);
    EXPECT_EQ(s2->visible, 1);
    EXPECT_TRUE(messages().empty());

    // Scatter sets: a selected set is made visible whatever it was.
    ScatterSet* p = scatterSetAt(&sc2DScatterSets, "p", 0, 0);
    ScatterSet* q = scatterSetAt(&sc2DScatterSets, "q", 0, 0);
    use(MODULE_2DSCAT, 32);
    seInsertScatterSetIntoSelecteds(q, 0);
    seIsolateSelectedObjects();
    EXPECT_EQ(p->visible, 0);
    EXPECT_EQ(q->visible, 1);
}

// Isolating a node of a mesh-centred grid keeps the cells around it shown
// although each of them has other corners that were hidden.
TEST_F(HideShowIsolate, IsolatedGridNodeKeepsItsCells) {
    nodeGrid2D(3);
    use(MODULE_2DGRID, 26);
    GridNode* kept = gdFind2DGridNodeAtIndices(1, 0, 0);
    ASSERT_NE(kept, nullptr);
    seSelect2DGridCellById(kept->id, 0);
    seIsolateSelectedObjects();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(kept->shown, 1);
    EXPECT_EQ(gdFind2DGridNodeAtIndices(2, 0, 0)->shown, 0);
    const auto cell = [](int x) { return gdFind2DGridCellAtPositions(x, x + 1, 0, 1, 0, 0)->shown; };
    EXPECT_EQ(cell(0), 1);
    EXPECT_EQ(cell(1), 1);
    EXPECT_EQ(cell(2), 0);

    // Show in the 2D grid module brings back every node and cell.
    seShowObjects();
    EXPECT_EQ(cell(2), 1);
    EXPECT_EQ(gdFind2DGridNodeAtIndices(3, 1, 0)->shown, 1);
}

// Hiding a material zone of a mesh-centred 3D grid hides its cells and
// only the nodes all of whose cells carry hidden materials; Show and
// Isolate of the zones bring them back or keep one material alone.
TEST_F(HideShowIsolate, GridZonesCarryTheirCellsAndNodes) {
    twoMaterialGrid3D();
    use(MODULE_3DGRID, 51);
    sandZone->selected = 1;
    seHideSelectedObjects();
    EXPECT_EQ(sandZone->visible, 0);
    EXPECT_EQ(cellShown(0), 1);
    EXPECT_EQ(cellShown(1), 0);
    EXPECT_EQ(nodesShownAt(0), std::vector<int>(4, 1));
    EXPECT_EQ(nodesShownAt(1), std::vector<int>(4, 1)) << "the shared face still has a clay cell";
    EXPECT_EQ(nodesShownAt(2), std::vector<int>(4, 0));

    sandZone->selected = 1;
    seShowObjects();
    EXPECT_EQ(sandZone->visible, 1);
    EXPECT_EQ(cellShown(1), 1);
    EXPECT_EQ(nodesShownAt(2), std::vector<int>(4, 1));

    sandZone->selected = 0;
    clayZone->selected = 1;
    seIsolateSelectedObjects();
    EXPECT_EQ(clayZone->visible, 1);
    EXPECT_EQ(sandZone->visible, 0);
    EXPECT_EQ(cellShown(0), 1);
    EXPECT_EQ(cellShown(1), 0);
    EXPECT_EQ(nodesShownAt(1), std::vector<int>(4, 1));
    EXPECT_EQ(nodesShownAt(2), std::vector<int>(4, 0));
    EXPECT_TRUE(messages().empty());
}

}  // namespace
