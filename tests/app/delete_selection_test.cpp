// The delete priority and the steps every deletion ends with, with the
// object subsystems' rows played by the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/common/shell_services.h"
#include "app/delete_selection.h"
#include "app/shared_menus.h"
#include "app/shell.h"
#include "ui/common/shell_options.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/mesh.h"
#include "render/render_hooks.h"
#include "ui/select/selection/selection_lists.h"
#include "data/tin/tin.h"
#include "data/datasets/dataset.h"
#include "toolkit/services/messages.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

// What the rows did, in order.
std::vector<std::string> calls;
unsigned selectedMask = 0;  // bit k: kind k has a selection
unsigned extraMask = 0;     // bit e: extra e has a selection
std::vector<std::string> messages;

// Row K of the kinds (Extra false) or of the extras (Extra true).
template <bool Extra, int K>
bool selectedRow() {
    return ((Extra ? extraMask : selectedMask) >> K) & 1u;
}
template <bool Extra, int K>
void removeRow() {
    calls.push_back((Extra ? "extra " : "remove ") + std::to_string(K));
    if (!Extra) selectedMask &= ~(1u << K);
}

template <int... K>
void installRows(std::integer_sequence<int, K...>) {
    ((gsDeleteHooks.rows[K].selected = selectedRow<false, K>, gsDeleteHooks.rows[K].remove = removeRow<false, K>),
     ...);
}
template <int... E>
void installExtras(std::integer_sequence<int, E...>) {
    ((gsDeleteHooks.extras[E].selected = selectedRow<true, E>, gsDeleteHooks.extras[E].remove = removeRow<true, E>),
     ...);
}

class DeleteSelection : public ::testing::Test {
protected:
    DeleteSelection() {
        calls.clear();
        messages.clear();
        selectedMask = extraMask = 0;
        gsDeleteHooks = GsDeleteHooks();
        installRows(std::make_integer_sequence<int, GS_DELETE_KIND_COUNT>());
        installExtras(std::make_integer_sequence<int, GS_DELETE_EXTRA_COUNT>());
        previousPresenter = gnSetMessagePresenter([](int, const char* text) { messages.push_back(text); });
        confirmDeletions = 0;
        currentModule = MODULE_TIN;
        pendingElevationEdits = 0;
    }
    ~DeleteSelection() override {
        gnSetMessagePresenter(previousPresenter);
        gsDeleteHooks = GsDeleteHooks();
        confirmDeletions = 1;
        currentModule = 0;
    }
    GnMessagePresenter previousPresenter = nullptr;
};

TEST_F(DeleteSelection, TheFirstSelectedKindInThePriorityGoes) {
    struct Case {
        unsigned selected;
        int module;
        int deleted;  // -1: none
    };
    const Case cases[] = {
        {1u << GS_DELETE_TRIANGLES | 1u << GS_DELETE_TINS, MODULE_TIN, GS_DELETE_TRIANGLES},
        {1u << GS_DELETE_TINS | 1u << GS_DELETE_BOREHOLES, MODULE_TIN, GS_DELETE_TINS},
        {1u << GS_DELETE_CONTACTS | 1u << GS_DELETE_SEGMENTS, MODULE_BOREHOLE, GS_DELETE_CONTACTS},
        {1u << GS_DELETE_SOLIDS | 1u << GS_DELETE_CROSS_SECTIONS, MODULE_SOLID, GS_DELETE_SOLIDS},
        {1u << GS_DELETE_3DMESH_ELEMENTS | 1u << GS_DELETE_3DMESH_NODES, MODULE_3DMESH, GS_DELETE_3DMESH_ELEMENTS},
        {1u << GS_DELETE_3DMESH_BCS | 1u << GS_DELETE_2DMESH_NODES, MODULE_3DMESH, GS_DELETE_3DMESH_BCS},
        {1u << GS_DELETE_2DMESH_NODES | 1u << GS_DELETE_2DMESH_ELEMENTS, MODULE_2DMESH, GS_DELETE_2DMESH_NODES},
        // A material zone counts only in the 3D mesh module.
        {1u << GS_DELETE_MATERIAL_ZONES | 1u << GS_DELETE_2DSCATTER_SETS, MODULE_3DMESH, GS_DELETE_MATERIAL_ZONES},
        {1u << GS_DELETE_MATERIAL_ZONES | 1u << GS_DELETE_2DSCATTER_SETS, MODULE_3DGRID, GS_DELETE_2DSCATTER_SETS},
        {1u << GS_DELETE_3DSCATTER_SETS | 1u << GS_DELETE_FEATURE_POINTS, MODULE_3DSCAT, GS_DELETE_3DSCATTER_SETS},
        {1u << GS_DELETE_FEATURE_POINTS | 1u << GS_DELETE_POLYGONS, MODULE_MAP, GS_DELETE_FEATURE_POINTS},
        {1u << GS_DELETE_ARCS | 1u << GS_DELETE_POLYGONS, MODULE_MAP, GS_DELETE_ARCS},
        {1u << GS_DELETE_POLYGONS, MODULE_MAP, GS_DELETE_POLYGONS},
        // Scatter points cannot go one by one: a message, nothing deleted.
        {1u << GS_DELETE_VERTICES | 1u << GS_DELETE_2DSCATTER_SETS, MODULE_2DSCAT, -1},
        {1u << GS_DELETE_VERTICES | 1u << GS_DELETE_TRIANGLES, MODULE_TIN, GS_DELETE_VERTICES},
    };
    for (const Case& c : cases) {
        calls.clear();
        messages.clear();
        selectedMask = c.selected;
        currentModule = c.module;
        EXPECT_EQ(gsDeletePriorityKind(), c.deleted < 0 ? GS_DELETE_VERTICES : c.deleted);
        gsDeleteSelection();
        std::vector<std::string> want;
        if (c.deleted >= 0) want.push_back("remove " + std::to_string(c.deleted));
        EXPECT_EQ(calls, want) << "selection " << c.selected << " in module " << c.module;
        if (c.deleted >= 0)
            EXPECT_TRUE(messages.empty());
        else
            EXPECT_EQ(messages,
                      std::vector<std::string>{"The option to delete individual scattered datapoints is not available."});
    }
}

TEST_F(DeleteSelection, DrawingObjectsAndReachesGoWhateverTheRow) {
    selectedMask = 1u << GS_DELETE_SOLIDS;
    extraMask = (1u << GS_DELETE_CANAL_REACHES) | (1u << GS_DELETE_LINES) | (1u << GS_DELETE_TEXTS);
    gsDeleteSelection();
    const std::vector<std::string> want = {"remove " + std::to_string(GS_DELETE_SOLIDS),
                                           "extra " + std::to_string(GS_DELETE_LINES),
                                           "extra " + std::to_string(GS_DELETE_TEXTS),
                                           "extra " + std::to_string(GS_DELETE_CANAL_REACHES)};
    EXPECT_EQ(calls, want);

    // Extras alone are something to delete.
    calls.clear();
    selectedMask = 0;
    extraMask = 1u << GS_DELETE_SHAPES;
    gsDeleteSelection();
    EXPECT_EQ(calls.back(), "extra " + std::to_string(GS_DELETE_SHAPES));
}

TEST_F(DeleteSelection, NothingSelectedOnlyBeeps) {
    gsDeleteSelection();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(DeleteSelection, SelectAllTakesTheFastPathAndMeshNodesAlwaysRecountTheirIds) {
    gsDeleteHooks.rows[GS_DELETE_VERTICES].allSelected = [] { return true; };
    gsDeleteHooks.rows[GS_DELETE_VERTICES].removeAll = [] { calls.push_back("free all vertices"); };
    gsDeleteHooks.rows[GS_DELETE_VERTICES].afterRemove = [] { calls.push_back("contours"); };
    // One data set (the elevations) asks nothing.
    gsDeleteHooks.rows[GS_DELETE_VERTICES].dataSetCount = [] { return 1; };
    selectedMask = 1u << GS_DELETE_VERTICES;
    gsDeleteSelection();
    EXPECT_EQ(calls, (std::vector<std::string>{"free all vertices", "contours"}));

    calls.clear();
    currentModule = MODULE_2DMESH;
    gsDeleteHooks.rows[GS_DELETE_2DMESH_NODES].always = [] { calls.push_back("ids"); };
    selectedMask = 1u << GS_DELETE_2DMESH_NODES;
    gsDeleteSelection();
    EXPECT_EQ(calls, (std::vector<std::string>{"remove " + std::to_string(GS_DELETE_2DMESH_NODES), "ids"}));
}

TEST_F(DeleteSelection, PendingElevationEditsAreStoredBeforeTheSelectionsAreEmptied) {
    Tin* tin = new Tin{};
    TinVertex vertex{};
    tin->vertices.first = &vertex;
    tin->vertices.count = 1;
    tin->vertices.elevationsEdited = 1;
    tnFirstTin = tin;

    pendingElevationEdits = 1;
    seInsertTinIntoSelectedTins(tin, 0);
    selectedMask = 1u << GS_DELETE_CONTACTS;
    currentModule = MODULE_BOREHOLE;
    gsDeleteSelection();
    // The elevation data set was built: it has its one step.
    ASSERT_NE(tin->vertices.scalarDataSets.mapped, nullptr);
    EXPECT_NE(tin->vertices.scalarDataSets.mapped->timeSteps, nullptr);
    EXPECT_EQ(pendingElevationEdits, 0);
    EXPECT_EQ(tin->vertices.elevationsEdited, 0);
    EXPECT_EQ(seSelectedTins.first, nullptr);
    tnFirstTin = nullptr;
    fnDeleteAllFunctions(&tin->vertices.scalarDataSets);
    delete tin;
}

// The meshes' and grids' elevation data sets follow the Delete: the edited
// ones are stored, and those whose nodes changed since they were built are
// rebuilt while the program-wide flag is up.
TEST_F(DeleteSelection, EditedAndStaleMeshElevationsAreRebuiltAfterTheDeletion) {
    for (Mesh* mesh : {&me2DMesh, &me3DMesh}) {
        noInitNodeList(&mesh->nodes);
        for (double z : {2.0, 7.0, -1.0}) {
            MeshNode* n = nullptr;
            noNewNode(&mesh->nodes, &n);
            ASSERT_NE(n, nullptr);
            n->z = z;
        }
    }
    // The 2D mesh's z were edited; the 3D mesh's nodes are new.
    me2DMesh.nodes.elevationStale = 0;
    me2DMesh.nodes.elevationsEdited = 1;
    pendingElevationEdits = 1;
    ASSERT_EQ(me3DMesh.nodes.elevationStale, 1);
    ASSERT_EQ(fnDataSetsChanged, 1);

    selectedMask = 1u << GS_DELETE_CONTACTS;
    currentModule = MODULE_BOREHOLE;
    gsDeleteSelection();
    for (Mesh* mesh : {&me2DMesh, &me3DMesh}) {
        const DataSet* elevation = mesh->nodes.scalarDataSets.mapped;
        ASSERT_NE(elevation, nullptr);
        ASSERT_NE(elevation->timeSteps, nullptr);
        EXPECT_EQ(elevation->timeSteps->max, 7.0);
        EXPECT_EQ(elevation->timeSteps->min, -1.0);
        EXPECT_EQ(mesh->nodes.elevationStale, 0);
        EXPECT_EQ(mesh->nodes.elevationsEdited, 0);
    }
    EXPECT_EQ(fnDataSetsChanged, 0);
    EXPECT_EQ(pendingElevationEdits, 0);
    for (Mesh* mesh : {&me2DMesh, &me3DMesh}) noFreeNodeList(&mesh->nodes);
}

TEST_F(DeleteSelection, AKindWithoutItsDeletionSaysSo) {
    // The shell keeps the TIN selection; deleting TINs is the TIN
    // subsystem's, which this test leaves out.
    gsDeleteHooks.rows[GS_DELETE_TINS] = GsDeleteRow();
    Tin tin{};
    seInsertTinIntoSelectedTins(&tin, 0);
    EXPECT_EQ(gsDeletePriorityKind(), GS_DELETE_TINS);
    gsDeleteSelection();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Deleting these items is not available in this version of ZUV.");
    EXPECT_EQ(seSelectedTins.first, nullptr);
}

// Delete All in the 3D grid closes an MT3D checker and refreshes the ortho
// controls, with or without a checker open.
int openChecker = 0;
std::vector<std::string> deleteAllCalls;

TEST_F(DeleteSelection, DeleteAllClosesTheModulesCheckersAndRefreshesTheOrthoControls) {
    GsSharedMenuHooks& h = gsSharedMenuHooks;
    h.deleteAll[7] = [] { deleteAllCalls.push_back("delete 3D grid"); };
    h.openModelChecker = [] { return openChecker; };
    h.closeModelChecker = [] { deleteAllCalls.push_back("close checker"); };
    currentMenuIndex = 7;
    for (int checker : {4, 0, 6}) {
        deleteAllCalls.clear();
        openChecker = checker;
        gsEnableMenuItem(3, 8, true);
        gsiDeleteAll();
        std::vector<std::string> want = {"delete 3D grid"};
        if (checker == 4) want.push_back("close checker");
        EXPECT_EQ(deleteAllCalls, want) << "checker " << checker;
        // Without the grid, View > Switch to Ortho Mode is greyed again.
        EXPECT_FALSE(gsMenuItemEnabled(3, 8)) << "checker " << checker;
    }
    gsSharedMenuHooks = GsSharedMenuHooks();
    currentMenuIndex = 0;
}

}  // namespace

namespace {

TEST_F(DeleteSelection, SelectAllByTheCurrentTool) {
    Tin shown{}, hidden{};
    shown.visible = 1;
    shown.next = &hidden;
    tnFirstTin = &shown;
    currentTool = 2;
    gsiSelectAll();
    // Hidden TINs are taken too: Select All works on the whole list.
    EXPECT_TRUE(seInSelection(&seSelectedTins, &shown));
    EXPECT_TRUE(seInSelection(&seSelectedTins, &hidden));
    // Again: the selected TIN stays selected.
    gsiSelectAll();
    EXPECT_TRUE(seInSelection(&seSelectedTins, &shown));
    seClearAllSelections(1);

    // The vertex tool with a hidden active TIN only beeps.
    tnActiveTin = &hidden;
    currentTool = 0;
    gsiSelectAll();
    EXPECT_TRUE(messages.empty());
    // A tool that selects nothing is told; the starting-particle tool with
    // no particles selects nothing, quietly.
    currentTool = 4;
    gsiSelectAll();
    currentTool = 77;
    gsiSelectAll();
    EXPECT_EQ(messages, (std::vector<std::string>{"You must choose one of the select tools first"}));
    tnActiveTin = nullptr;
    tnFirstTin = nullptr;
    currentTool = 0;
}

// A selection is kept across a tool change only when it is the kind the new
// tool works on in the current module: the rows tell what is selected.
TEST_F(DeleteSelection, TheSelectionFitsTheToolThatSelectsItsKind) {
    const struct {
        int module, tool;
        int kind;  // the row whose selection fits; -1: none does
    } cases[] = {
        {MODULE_TIN, 0, GS_DELETE_VERTICES},         {MODULE_TIN, 2, GS_DELETE_TINS},
        {MODULE_TIN, 3, -1},                         {MODULE_2DMESH, 17, GS_DELETE_2DMESH_ELEMENTS},
        {MODULE_2DSCAT, 33, GS_DELETE_VERTICES},     {MODULE_3DSCAT, 32, GS_DELETE_3DSCATTER_SETS},
        {MODULE_3DMESH, 40, GS_DELETE_3DMESH_BCS},   {MODULE_3DGRID, 14, GS_DELETE_CROSS_SECTIONS},
        {MODULE_MAP, 67, GS_DELETE_POLYGONS},        {MODULE_2DGRID, 26, -1},
    };
    for (const auto& c : cases) {
        currentModule = c.module;
        selectedMask = 0;
        EXPECT_FALSE(gsSelectionFitsTool(c.tool)) << c.module << "/" << c.tool << ": nothing selected";
        selectedMask = ~0u;
        if (c.kind >= 0) selectedMask = 1u << c.kind;
        EXPECT_EQ(gsSelectionFitsTool(c.tool), c.kind >= 0) << c.module << "/" << c.tool;
        // Another kind selected does not fit.
        selectedMask = c.kind >= 0 ? ~(1u << c.kind) : ~0u;
        EXPECT_FALSE(gsSelectionFitsTool(c.tool)) << c.module << "/" << c.tool << ": another kind";
    }
    selectedMask = 0;
}

}  // namespace
