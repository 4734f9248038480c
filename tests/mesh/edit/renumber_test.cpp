// Renumbering the 2D mesh from a node string.
#include <gtest/gtest.h>

#include <algorithm>

#include "edit_fixture.h"
#include "ui/mesh/edit/node_commands.h"

using edittest::Mesh2D;
using edittest::told;
using edittest::valid;

namespace renumber_test {
namespace {

void string(std::initializer_list<MeshNode*> nodes) {
    seStartNodeString(&seSelectedNodeStrings, *nodes.begin());
    for (auto it = nodes.begin() + 1; it != nodes.end(); ++it) seAddNodeToNodeString(&seSelectedNodeStrings, *it);
}

}  // namespace

TEST(Renumber, RefusalsLeaveTheIdsAlone) {
    struct Case {
        const char* what;
        int stringKind;  // 0 none, 1 starts on a midside node, 2 repeats a node
        bool elements;
        const char* message;
    };
    const Case cases[] = {
        {"no elements", 2, false, "Error: this renumbering option only works when elements exist."},
        {"no string", 0, true, "You must select a string first."},
        {"midside start", 1, true, "ERROR: Renumbering cannot begin on a midside node."},
        {"a node twice", 2, true, "ERROR: Duplicate nodes in the node string."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh2D m;
        auto at = c.elements ? m.grid(2, 2, true, true) : std::vector<std::vector<MeshNode*>>{{m.node(0, 0)}};
        MeshNode* mid = nullptr;
        for (MeshNode* n = me2DMesh.nodes.first; n && !mid; n = n->next)
            if (n->midside) mid = n;
        if (c.stringKind == 1) string({mid, at[0][0]});
        if (c.stringKind == 2) string({at[0][0], at[0][0]});
        std::vector<int> ids;
        for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) ids.push_back(n->id);
        meRenumber2DMesh();
        ASSERT_FALSE(told().empty());
        EXPECT_EQ(told().back(), c.message);
        std::vector<int> after;
        for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) after.push_back(n->id);
        EXPECT_EQ(after, ids);
    }
}

TEST(Renumber, WavesFromTheStringThenTheDisjointPart) {
    for (bool quadratic : {false, true}) {
        SCOPED_TRACE(quadratic ? "quadratic" : "linear");
        Mesh2D m;
        auto at = m.grid(3, 2, false, quadratic);
        // A second patch apart from the first, never reached from the string.
        MeshNode* p = m.node(10, 0);
        MeshNode* q = m.node(11, 0);
        MeshNode* r = m.node(10, 1);
        m.element({p, q, r}, quadratic);
        // Scramble the ids first.
        for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next) n->id = 1000 - n->id;
        string({at[0][0], at[0][1], at[0][2]});
        meRenumber2DMesh();
        ASSERT_FALSE(told().empty());
        EXPECT_EQ(told().back(),
                  "Warning: the grid is disjoint, unvisited items (shown in red) were numbered arbitrarily.");
        edittest::expectConsecutive(me2DMesh);
        EXPECT_TRUE(valid());
        // The far patch comes last.
        const int total = me2DMesh.nodes.count;
        EXPECT_GT(std::min({p->id, q->id, r->id}), total - (quadratic ? 6 : 3));
        if (!quadratic) {
            // In a linear mesh the string's nodes come first, in order.
            EXPECT_EQ(at[0][0]->id, 1);
            EXPECT_EQ(at[0][1]->id, 2);
            EXPECT_EQ(at[0][2]->id, 3);
        } else {
            // In a quadratic one they get their ids as their elements are reached.
            EXPECT_EQ(at[0][0]->id, 1);
            EXPECT_GT(at[0][2]->id, 3);
        }
        // The first wave: the elements along the string's column come first.
        EXPECT_LE(me2DMesh.elements.first->centroidX, 1.0);
        EXPECT_LE(me2DMesh.elements.first->next->centroidX, 1.0);
        EXPECT_TRUE(seSelectedNodeStrings == nullptr);
    }
}
}  // namespace renumber_test
