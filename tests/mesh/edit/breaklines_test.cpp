// Mesh breaklines: string segments become corner edges.
#include <gtest/gtest.h>

#include <cmath>

#include "edit_fixture.h"
#include "ui/mesh/edit/node_commands.h"

using edittest::Mesh2D;
using edittest::count;
using edittest::told;
using edittest::valid;

namespace {

void string(std::initializer_list<MeshNode*> nodes) {
    seStartNodeString(&seSelectedNodeStrings, *nodes.begin());
    for (auto it = nodes.begin() + 1; it != nodes.end(); ++it) seAddNodeToNodeString(&seSelectedNodeStrings, *it);
}

// Every pair of consecutive string nodes joined by a corner edge.
bool stringIsInTheMesh() {
    for (const SelectionCell* c = seSelectedNodeStrings->first; c && c->next; c = c->next)
        if (!meAreCornersAdjacent(static_cast<MeshNode*>(c->item), static_cast<MeshNode*>(c->next->item)))
            return false;
    return true;
}

int stringLength() {
    int n = 0;
    for (const SelectionCell* c = seSelectedNodeStrings->first; c; c = c->next) ++n;
    return n;
}

}  // namespace

TEST(Breaklines, SegmentsBecomeCornerEdges) {
    struct Case {
        const char* what;
        bool triangles;
        bool quadratic;
        int from[2], to[2];  // grid positions of the string's ends
        int stringNodes;     // after: nodes found on the segment join it
        int quads;           // quadrilaterals left unsplit
    };
    const Case cases[] = {
        {"already an edge", false, false, {0, 0}, {4, 0}, 5, 16},
        {"across triangles", true, false, {0, 1}, {4, 2}, 2, 0},
        {"across quadrilaterals", false, false, {0, 1}, {4, 2}, 2, 16 - 4},  // the four cells of its row
        {"through existing nodes", true, false, {0, 0}, {4, 4}, 5, 0},
        {"across quadratic triangles", true, true, {0, 1}, {4, 2}, 2, 0},
        {"across quadratic quadrilaterals", false, true, {0, 4}, {3, 0}, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh2D m;
        auto at = m.grid(4, 4, c.triangles, c.quadratic);
        // Move the grid off its lattice a little, so that the segments cross
        // edges rather than run through corners.
        for (auto& column : at)
            for (MeshNode* n : column) n->y += 0.01 * n->x * n->x;
        for (const Element* e = me2DMesh.elements.first; e; e = e->next)
            for (int i = 1; e->nodeCount >= 6 && i < e->nodeCount; i += 2) {
                e->nodes[i]->x = (e->nodes[i - 1]->x + e->nodes[(i + 1) % e->nodeCount]->x) / 2;
                e->nodes[i]->y = (e->nodes[i - 1]->y + e->nodes[(i + 1) % e->nodeCount]->y) / 2;
            }
        if (c.stringNodes == 5 && c.triangles) {
            // Straight through the corners of the diagonal.
            for (auto& column : at)
                for (MeshNode* n : column) n->y -= 0.01 * n->x * n->x;
            for (const Element* e = me2DMesh.elements.first; e; e = e->next)
                for (int i = 1; e->nodeCount >= 6 && i < e->nodeCount; i += 2)
                    e->nodes[i]->y = (e->nodes[i - 1]->y + e->nodes[(i + 1) % e->nodeCount]->y) / 2;
        }
        const int nodes = me2DMesh.nodes.count;
        string({at[c.from[0]][c.from[1]], at[c.to[0]][c.to[1]]});
        if (c.stringNodes == 5 && !c.triangles) {
            seClearSelectedNodeStrings(1);
            string({at[0][0], at[1][0], at[2][0], at[3][0], at[4][0]});
        }
        // The swap pass alone: no projection, no boundary cut.
        EXPECT_TRUE(meProcessBreaklines(0, 0, 1, 0));
        EXPECT_TRUE(stringIsInTheMesh());
        EXPECT_EQ(stringLength(), c.stringNodes);
        if (c.quads >= 0) {
            EXPECT_EQ(count(4), c.quads);
        }
        EXPECT_TRUE(valid());
        // Splitting quadratic quadrilaterals adds one midside node each;
        // otherwise no node is added.
        if (!c.quadratic || c.triangles) {
            EXPECT_EQ(me2DMesh.nodes.count, nodes);
        }
    }
}

TEST(Breaklines, WithoutAStringOnlyAWarning) {
    Mesh2D m;
    m.grid(2, 2, true);
    EXPECT_TRUE(meProcessBreaklines(1, 0, 1, 1));
    EXPECT_EQ(told().back(), "You must enter some node strings first.");
}

namespace {

// Every string node on the straight line between the string's ends.
bool stringIsStraight() {
    const auto* a = static_cast<MeshNode*>(seSelectedNodeStrings->first->item);
    const MeshNode* b = a;
    for (const SelectionCell* c = seSelectedNodeStrings->first; c; c = c->next) b = static_cast<MeshNode*>(c->item);
    for (const SelectionCell* c = seSelectedNodeStrings->first; c; c = c->next) {
        const auto* n = static_cast<MeshNode*>(c->item);
        if (std::abs((b->x - a->x) * (n->y - a->y) - (b->y - a->y) * (n->x - a->x)) > 1e-9) return false;
    }
    return true;
}

// The string nodes whose z is not the straight interpolation between the
// string's ends.
int nodesOffTheSegmentZ() {
    const auto* a = static_cast<MeshNode*>(seSelectedNodeStrings->first->item);
    const MeshNode* b = a;
    for (const SelectionCell* c = seSelectedNodeStrings->first; c; c = c->next) b = static_cast<MeshNode*>(c->item);
    int off = 0;
    for (const SelectionCell* c = seSelectedNodeStrings->first; c; c = c->next) {
        const auto* n = static_cast<MeshNode*>(c->item);
        const double t = std::hypot(n->x - a->x, n->y - a->y) / std::hypot(b->x - a->x, b->y - a->y);
        off += std::abs(n->z - (a->z + t * (b->z - a->z))) > 1e-9;
    }
    return off;
}

}  // namespace

TEST(Breaklines, ProjectedNodesTakeTheirZFromTheSegmentOrTheMesh) {
    for (int zFromMesh : {0, 1}) {
        SCOPED_TRACE(zFromMesh ? "z from the mesh" : "z along the segment");
        Mesh2D m;
        auto at = m.grid(4, 4, true);
        for (auto& column : at)
            for (MeshNode* n : column) {
                n->y += 0.01 * n->x * n->x;
                n->z = n->x * n->x + 3 * n->y;  // curved: the mesh's facets leave the segment
            }
        const int nodes = me2DMesh.nodes.count;
        string({at[0][1], at[4][2]});
        EXPECT_TRUE(meProcessBreaklines(1, zFromMesh, 1, 1));
        EXPECT_TRUE(stringIsInTheMesh());
        EXPECT_TRUE(stringIsStraight());
        EXPECT_TRUE(valid());
        EXPECT_GT(stringLength(), 2);
        EXPECT_EQ(me2DMesh.nodes.count - nodes, stringLength() - 2);
        if (zFromMesh)
            EXPECT_GT(nodesOffTheSegmentZ(), 0);
        else
            EXPECT_EQ(nodesOffTheSegmentZ(), 0);
    }
}

TEST(Breaklines, NodesOnTheSegmentJoinWithoutNewNodes) {
    Mesh2D m;
    auto at = m.grid(4, 4, true);
    const int nodes = me2DMesh.nodes.count;
    string({at[0][0], at[4][4]});
    EXPECT_TRUE(meProcessBreaklines(1, 0, 1, 1));
    EXPECT_TRUE(stringIsInTheMesh());
    EXPECT_EQ(stringLength(), 5);
    EXPECT_EQ(me2DMesh.nodes.count, nodes);
}

TEST(Breaklines, BoundaryCutWhereTheStringLeavesTheMesh) {
    for (int cut : {1, 0}) {
        SCOPED_TRACE(cut ? "with the boundary cut" : "without");
        Mesh2D m;
        auto at = m.grid(4, 4, true);
        for (auto& column : at)
            for (MeshNode* n : column) n->y += 0.01 * n->x * n->x;
        // A notch: the cells of the upper middle go.
        for (Element* e = me2DMesh.elements.first; e;) {
            Element* next = e->next;
            if (e->centroidX > 1 && e->centroidX < 3 && e->centroidY > 2) elDeleteElement(&me2DMesh.nodes, &me2DMesh.elements, &e);
            e = next;
        }
        meLastHitSubTriangle = SubTriangle{nullptr, 0};
        const int nodes = me2DMesh.nodes.count;
        string({at[0][3], at[4][3]});
        EXPECT_TRUE(meProcessBreaklines(0, 0, 1, cut));
        EXPECT_TRUE(valid());
        EXPECT_TRUE(stringIsStraight());
        // Across the notch's two sides.
        EXPECT_EQ(me2DMesh.nodes.count - nodes, cut ? 2 : 0);
        EXPECT_EQ(stringLength(), cut ? 4 : 2);
    }
}

TEST(Breaklines, MidsideStringEndBecomesACorner) {
    Mesh2D m;
    auto at = m.grid(4, 4, true, true);
    for (auto& column : at)
        for (MeshNode* n : column) n->y += 0.01 * n->x * n->x;
    for (const Element* e = me2DMesh.elements.first; e; e = e->next)
        for (int i = 1; i < e->nodeCount; i += 2) {
            e->nodes[i]->x = (e->nodes[i - 1]->x + e->nodes[(i + 1) % e->nodeCount]->x) / 2;
            e->nodes[i]->y = (e->nodes[i - 1]->y + e->nodes[(i + 1) % e->nodeCount]->y) / 2;
        }
    MeshNode* midside = nullptr;
    int linear = 0;
    meFindMidsideNodeOnEdge(at[0][0], at[1][0], &midside, &linear);
    if (!midside) meFindMidsideNodeOnEdge(at[1][0], at[0][0], &midside, &linear);
    ASSERT_NE(midside, nullptr);
    const double x = midside->x, y = midside->y;
    string({midside, at[4][3]});
    EXPECT_TRUE(meProcessBreaklines(1, 0, 1, 1));
    const auto* first = static_cast<MeshNode*>(seSelectedNodeStrings->first->item);
    EXPECT_FALSE(first->midside);
    EXPECT_EQ(first->x, x);
    EXPECT_EQ(first->y, y);
    EXPECT_TRUE(stringIsInTheMesh());
    EXPECT_TRUE(valid());
}
