// Elements, mesh nodes and node strings: thin triangle chains from the
// boundary, element picks and polygons, node clicks and the all-nodes
// flag, and node strings built from presses and keys.
#include <algorithm>
#include <array>
#include <map>

#include "mesh_world.h"
#include "data/mesh/mesh_options.h"
#include "ui/select/selection/element_selection.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "toolkit/input/interactive_input.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

using seltest::MeshWorld;
using seltest::screenX;
using seltest::screenY;

namespace {

class MeshSelection : public MeshWorld {
protected:
    void SetUp() override {
        MeshWorld::SetUp();
        currentModule = MODULE_2DMESH;
        mesh2DOptions.minimumElementAspectRatio = 0.04;
    }
    std::map<std::string, MeshNode*> nodes_;
    MeshNode* n(const std::string& name) { return nodes_.at(name); }
    void nodes(const std::vector<std::pair<std::string, Mpoint2>>& named) {
        for (const auto& [name, p] : named) nodes_[name] = node(me2DMesh, p.x, p.y);
    }
    Element* tri(const char* a, const char* b, const char* c) { return element(me2DMesh, {n(a), n(b), n(c)}); }
    static std::vector<Element*> selected() {
        std::vector<Element*> out;
        for (Element* e = me2DMesh.elements.first; e; e = e->next)
            if (e->selected) out.push_back(e);
        return out;
    }
    static std::vector<MeshNode*> stringNodes(const NodeString* s) {
        std::vector<MeshNode*> out;
        for (const SelectionCell* c = s ? s->first : nullptr; c; c = c->next) out.push_back(static_cast<MeshNode*>(c->item));
        return out;
    }
    void press(MeshNode* at, int control = 0, int doubleClick = 0) {
        seUpdateNodeStringSelection(&seSelectedNodeStrings, 2, seStringPress, 0, 0, control, doubleClick, 0, 0,
                                    screenX(at->x), screenY(at->y));
    }
    void key(int code) { seUpdateNodeStringSelection(&seSelectedNodeStrings, 2, code, 0, 0, 0, 0, 0, 0, 0, 0); }
};

}  // namespace

// Chains of thin triangles reached from the boundary are selected, a thick
// triangle stops a chain, and a sliver in the interior among thick
// triangles is left alone.
TEST_F(MeshSelection, ThinTrianglesAreFollowedFromTheBoundary) {
    // Three slivers about C and D (ratios about 0.01 and 0.02) under two
    // thick triangles that close the boundary A-B-E.
    nodes({{"A", {0, 0}}, {"B", {100, 0}}, {"C", {50, 2}}, {"D", {50, 4}}, {"E", {50, 60}}});
    Element* abc = tri("A", "B", "C");
    Element* cbd = tri("C", "B", "D");
    Element* acd = tri("A", "C", "D");
    tri("A", "D", "E");
    tri("B", "E", "D");
    seSelectThinTriangles();
    std::vector<Element*> got = selected();
    std::sort(got.begin(), got.end());
    std::vector<Element*> want = {abc, cbd, acd};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);

    // Raising the minimum past 0.24 takes the thick pair too.
    seClearSelected2DMeshElements();
    mesh2DOptions.minimumElementAspectRatio = 0.5;
    seSelectThinTriangles();
    EXPECT_EQ(selected().size(), 5u);
}

TEST_F(MeshSelection, AnInteriorSliverAmongThickTrianglesIsNotThin) {
    nodes({{"P", {0, 0}}, {"Q", {100, 0}}, {"R", {50, 86.6}}, {"X", {40, 30}}, {"Y", {60, 30}}, {"Z", {50, 31}}});
    for (auto t : {std::array<const char*, 3>{"P", "Q", "Y"}, {"P", "Y", "X"}, {"P", "X", "R"}, {"X", "Z", "R"},
                   {"Z", "Y", "R"}, {"Y", "Q", "R"}, {"X", "Y", "Z"}})
        tri(t[0], t[1], t[2]);
    seSelectThinTriangles();
    EXPECT_TRUE(selected().empty());
    // Quadrilaterals are never thin triangles.
    MeshNode* q[4] = {node(me2DMesh, 200, 0), node(me2DMesh, 300, 0), node(me2DMesh, 300, 1), node(me2DMesh, 200, 1)};
    element(me2DMesh, {q[0], q[1], q[2], q[3]});
    seSelectThinTriangles();
    EXPECT_TRUE(selected().empty());
}

// A click toggles the element under it; a hidden element under the click
// only beeps, whatever lies below it; a polygon takes elements with no
// corner outside and only adds.
TEST_F(MeshSelection, ElementClicksAndPolygons) {
    nodes({{"A", {0, 0}}, {"B", {100, 0}}, {"C", {100, 100}}, {"D", {0, 100}}});
    Element* lower = tri("A", "B", "C");
    Element* upper = tri("A", "C", "D");
    seClickSelectMeshElement(screenX(80), screenY(20));
    EXPECT_EQ(selected(), std::vector<Element*>{lower});
    seClickSelectMeshElement(screenX(80), screenY(20));
    EXPECT_TRUE(selected().empty());
    upper->visible = 0;
    seClickSelectMeshElement(screenX(20), screenY(80));
    EXPECT_TRUE(selected().empty());
    upper->visible = 1;

    auto* p = new InputPoint[6]{{0, 0}, {0, 1000}, {100, 1000}, {100, 900}, {5, 905}, {0, 1000}};
    sePolySelect2DMeshElements(p, 5);
    EXPECT_EQ(selected(), std::vector<Element*>{lower}) << "D at (0, 100) lies outside the polygon";
    EXPECT_EQ(seCountSelected2DMeshElements(), 1);
    SelectionCell* list = seGetSelected2DMeshElements();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->item, lower);
    seFreeElementPointerList(&list);
    EXPECT_EQ(list, nullptr);
}

// Clicking a node twice leaves it out and clears the all-nodes flag, so
// that deleting deletes only what is listed; hidden nodes are passed over
// by Select All but can be listed by id.
TEST_F(MeshSelection, NodeClicksAndTheAllNodesFlag) {
    currentTool = 16;
    nodes({{"A", {0, 0}}, {"B", {100, 0}}, {"C", {50, 50}}});
    n("C")->visible = 0;
    seSelectAllMeshNodes();
    EXPECT_EQ(seSelected2DNodes.count, 2);
    EXPECT_TRUE(allNodesSelected);
    seClickSelectMeshNode(screenX(0), screenY(0));
    EXPECT_EQ(seSelected2DNodes.count, 1);
    EXPECT_FALSE(allNodesSelected);
    seClickSelectMeshNode(screenX(0), screenY(0));
    EXPECT_EQ(items(seSelected2DNodes).back(), n("A")) << "a click appends at the end";
    currentModule = MODULE_3DMESH;
    MeshNode* hidden = node(me3DMesh, 5, 5, 5);
    hidden->visible = 0;
    EXPECT_TRUE(seSelectMeshNodeById(&seSelected3DNodes, hidden->id));
    EXPECT_FALSE(seSelectMeshNodeById(&seSelected3DNodes, hidden->id + 100));
    EXPECT_EQ(items(seSelected3DNodes), std::vector<void*>{hidden});
    // The 2D list looks in the 2D mesh, whose node has the same id.
    MeshNode* twin = nullptr;
    for (MeshNode* m = me2DMesh.nodes.first; m; m = m->next)
        if (m->id == hidden->id) twin = m;
    ASSERT_NE(twin, nullptr);
    seClearNodeSelectionList(&seSelected2DNodes);
    EXPECT_TRUE(seSelectMeshNodeById(&seSelected2DNodes, hidden->id));
    EXPECT_EQ(items(seSelected2DNodes), std::vector<void*>{twin});
    EXPECT_EQ(items(seSelected3DNodes), std::vector<void*>{hidden});
}

// Presses build a string; Backspace takes back its last node and, on a
// one-node string, the string; Escape removes every string; a double click
// ends a string only on its last node.
TEST_F(MeshSelection, NodeStringsFromPressesAndKeys) {
    nodes({{"A", {0, 0}}, {"B", {100, 0}}, {"C", {100, 100}}});
    press(n("A"));
    press(n("B"));
    ASSERT_NE(seSelectedNodeStrings, nullptr);
    EXPECT_EQ(stringNodes(seSelectedNodeStrings), (std::vector<MeshNode*>{n("A"), n("B")}));
    key(seStringBackspace);
    EXPECT_EQ(stringNodes(seSelectedNodeStrings), std::vector<MeshNode*>{n("A")});
    key(seStringDelete);
    EXPECT_EQ(seSelectedNodeStrings, nullptr);
    EXPECT_FALSE(nodeStringOpen);
    key(seStringBackspace);  // nothing to take back: only the beep
    EXPECT_EQ(seSelectedNodeStrings, nullptr);

    press(n("A"));
    press(n("C"), 0, 1);  // a double click on a node that is not the tail appends it
    EXPECT_TRUE(nodeStringOpen);
    press(n("C"), 0, 1);  // on the tail it ends the string
    EXPECT_FALSE(nodeStringOpen);
    press(n("B"));
    key(seStringEnter);
    ASSERT_NE(seSelectedNodeStrings, nullptr);
    EXPECT_EQ(stringNodes(seSelectedNodeStrings), std::vector<MeshNode*>{n("B")}) << "the newest string first";
    EXPECT_EQ(stringNodes(seSelectedNodeStrings->next), (std::vector<MeshNode*>{n("A"), n("C")}));
    key(seStringEscape);
    EXPECT_EQ(seSelectedNodeStrings, nullptr);
}

// A control-click on a boundary node follows the boundary from the tail to
// it.
TEST_F(MeshSelection, ControlClickFollowsTheBoundary) {
    nodes({{"A", {0, 0}}, {"B", {100, 0}}, {"C", {200, 0}}, {"D", {200, 100}}, {"E", {100, 100}}, {"F", {0, 100}}});
    element(me2DMesh, {n("A"), n("B"), n("E"), n("F")});
    element(me2DMesh, {n("B"), n("C"), n("D"), n("E")});
    press(n("A"));
    press(n("D"), 1);
    const std::vector<MeshNode*> s = stringNodes(seSelectedNodeStrings);
    ASSERT_GE(s.size(), 3u);
    EXPECT_EQ(s.front(), n("A"));
    EXPECT_EQ(s.back(), n("D"));
    const bool forward = s == std::vector<MeshNode*>{n("A"), n("B"), n("C"), n("D")};
    const bool backward = s == std::vector<MeshNode*>{n("A"), n("F"), n("E"), n("D")};
    EXPECT_TRUE(forward || backward) << "the string runs along the boundary";
}
