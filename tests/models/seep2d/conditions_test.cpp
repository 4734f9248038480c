// Conditions and flux strings outlive no node, and the SEEP2D data go
// with the mesh.
#include "seep2d_fixture.h"

using seeptest::Seep2D;

namespace {

TEST(Seep2DConditions, DeletingANodeTakesItOutOfEveryFluxString) {
    // A string needs two nodes: losing one of three joins the remaining two, while a two-node
    // string that loses one goes away whole, hence the empty list in the third case.
    struct Case {
        const char* name;
        std::vector<int> string;  // indexes of the nodes, in order
        int deleted;
        std::vector<std::vector<int>> left;  // ids of the strings left
    } cases[] = {
        {"first", {1, 2, 3}, 1, {{2, 3}}},
        {"middle", {1, 2, 3}, 2, {{1, 3}}},
        {"of a two-node string", {1, 2}, 2, {}},
        {"not in the string", {1, 2}, 3, {{1, 2}}},
    };
    for (const Case& c : cases) {
        Seep2D f;
        // Slot 0 is empty so that the index of a node equals its id, and the numbers in the cases
        // serve as both.
        MeshNode* n[4] = {nullptr, f.node(1, 0, 0), f.node(2, 1, 0), f.node(3, 2, 0)};
        std::vector<MeshNode*> string;
        for (int i : c.string) string.push_back(n[i]);
        f.fluxString(string, 2.0);
        // Set after the string is made, so node 3 has a head condition in every case, in the
        // string or not. In the last case a node with a condition but no string is deleted, and
        // the string must stay whole.
        spSetNodeBC(n[3], spHead, 1.0);
        MeshNode* gone = n[c.deleted];
        noDeleteNode(&me2DMesh.nodes, &gone);
        EXPECT_EQ(seeptest::fluxIds(), c.left) << c.name;
    }
}

TEST(Seep2DConditions, DeletingTheMeshFreesConditionsAndStrings) {
    Seep2D f;
    MeshNode* a = f.node(1, 0, 0);
    MeshNode* b = f.node(2, 1, 0);
    f.fluxString({a, b}, 1.0);
    daDelete2DMesh();
    EXPECT_EQ(seep2dModel.fluxStrings, nullptr);
    EXPECT_EQ(me2DMesh.nodes.first, nullptr);
}

TEST(Seep2DConditions, DeleteSimulationResetsTheNamesTheTitleAndTheMesh) {
    Seep2D f;
    Seep2DModel& m = seep2dModel;
    f.fluxString({f.node(1, 0, 0), f.node(2, 1, 0)}, 1.0);
    std::snprintf(m.title, sizeof m.title, "%s", "x");
    std::snprintf(m.outputGeometryFile, sizeof m.outputGeometryFile, "%s", "a.geo");
    std::snprintf(m.solutionFile, sizeof m.solutionFile, "%s", "a.sol");
    std::snprintf(m.inputFile, sizeof m.inputFile, "%s", "a.s2d");
    m.modelType = 2;
    // Title, output file names, mesh and flux strings are reset, while the input file name and the
    // model type must survive, as the checks below show.
    spDeleteSeep2DData();
    EXPECT_STREQ(m.title, "");
    EXPECT_STREQ(m.outputGeometryFile, "seep2d.geo");
    EXPECT_STREQ(m.solutionFile, "seep2d.sol");
    EXPECT_STREQ(m.inputFile, "a.s2d");
    EXPECT_EQ(m.modelType, 2);
    EXPECT_EQ(me2DMesh.nodes.first, nullptr);
    EXPECT_EQ(me2DMesh.nodes.maxId, 0);
    EXPECT_EQ(m.fluxStrings, nullptr);
    // An empty mesh asks nothing and still resets.
    f.log.clear();
    std::snprintf(m.title, sizeof m.title, "%s", "y");
    spDeleteSeep2DData();
    EXPECT_STREQ(m.title, "");
    EXPECT_TRUE(f.log.empty());
}

TEST(Seep2DConditions, TheBaseMaterialNeverOutlivesItsMaterial) {
    Seep2D f;
    Material* m = f.material(4);
    seep2dModel.baseMaterial = m;
    EXPECT_EQ(spBaseMaterial(), m);
    // Losing the base material falls back to the default material of the list. Deleting the whole
    // list takes that one away too, so the answer is then null.
    mlDeleteMaterial(mlMaterialList, &m);
    EXPECT_EQ(spBaseMaterial(), mlDefaultListMaterial);
    mlDeleteMaterialList();
    EXPECT_EQ(spBaseMaterial(), nullptr);
    // The list is global and was just deleted, so it is built again for whatever runs next in this
    // process.
    mlMaterialList = mlInitializeMaterialList();
}

TEST(Seep2DConditions, NodeAndFluxCommandsNeedASelection) {
    Seep2D f;
    f.node(1, 0, 0);
    // True means that the command stopped without doing its work; a completed one returns false,
    // as spDeleteSeep2DBC does in the next test. The texts are compared in the order of these two
    // calls.
    EXPECT_TRUE(spAssignSeep2DNodeBC());
    EXPECT_TRUE(spCreateSeep2DFluxBC());
    EXPECT_EQ(f.log.texts(), (std::vector<std::string>{"you must select some boundary nodes first",
                                                        "You must enter some node strings first."}));
}

TEST(Seep2DConditions, DeleteBCFreesTheSelectedNodesConditionsButKeepsTheStrings) {
    Seep2D f;
    MeshNode* a = f.node(1, 0, 0);
    MeshNode* b = f.node(2, 1, 0);
    MeshNode* c = f.node(3, 2, 0);
    f.fluxString({a, b, c}, 1.0);
    // Selects nodes 1 and 2 but not 3, so the condition on node 3 shows whether the command keeps
    // to the selection.
    seStartNodeString(&seSelectedNodeStrings, a);
    seAddNodeToNodeString(&seSelectedNodeStrings, b);
    EXPECT_FALSE(spDeleteSeep2DBC());
    EXPECT_EQ(a->seep2dBC, nullptr);
    EXPECT_EQ(b->seep2dBC, nullptr);
    ASSERT_NE(c->seep2dBC, nullptr);
    EXPECT_EQ(seeptest::fluxIds(), (std::vector<std::vector<int>>{{1, 2, 3}}));
    // The command also uses up the selection, which is why the second call finds none and asks
    // about all conditions.
    EXPECT_EQ(seSelectedNodeStrings, nullptr);
    // Without a selection it asks; the recorder answers Cancel.
    EXPECT_TRUE(spDeleteSeep2DBC());
    EXPECT_TRUE(f.hasText("Delete all Seep 2D Boundary Conditions?"));
    EXPECT_NE(c->seep2dBC, nullptr);
}

}  // namespace
