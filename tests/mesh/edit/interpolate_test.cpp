// Interp Nodes between two selected 2D mesh nodes.
#include <gtest/gtest.h>

#include <cmath>

#include "edit_fixture.h"
#include "data/mesh/mesh_options.h"
#include "ui/mesh/edit/node_commands.h"

using edittest::Mesh2D;
using edittest::told;
using edittest::valid;

// n intervals give n - 1 new nodes, so 9 add eight while 1 and 0 add none. With 3 the points are
// (3, 1) and (6, 2); the blocker holds the second, so one node and one warning remain. Its z of
// 500 against 6 shows that only x and y decide coincidence.
TEST(InterpolateNodes, CountsPlacesAndCoincidence) {
    struct Case {
        int intervals;
        bool blocker;  // a node (other z) sits at 2/3 of the way
        int added;
        int warnings;
    };
    const Case cases[] = {{9, false, 8, 0}, {1, false, 0, 0}, {0, false, 0, 0}, {3, true, 1, 1}};
    for (const Case& c : cases) {
        Mesh2D m;
        MeshNode* a = m.node(0, 0, 0);
        MeshNode* b = m.node(9, 3, 9);
        if (c.blocker) m.node(6, 2, 500);
        const int before = me2DMesh.nodes.count;
        mesh2DOptions.numberOfStringIntervals = c.intervals;
        seInsertNodeIntoSelected(&seSelected2DNodes, a, 1);
        seInsertNodeIntoSelected(&seSelected2DNodes, b, 1);
        meInterpolateNodes();
        EXPECT_EQ(me2DMesh.nodes.count - before, c.added) << c.intervals;
        EXPECT_EQ(static_cast<int>(told().size()), c.warnings);
        if (c.warnings) {
            // The 2 fits the second point counted from a; the blocker itself is the third node
            // made.
            EXPECT_EQ(told().back(), "Node already exists at the location of node #2");
        }
        if (c.intervals == 9) {
            // The newest nodes come first: 8/9 of the way down to 1/9.
            int s = 8;
            for (const MeshNode* n = me2DMesh.nodes.first; s > 0; n = n->next, --s) {
                EXPECT_NEAR(n->x, s, 1e-12);
                EXPECT_NEAR(n->y, s / 3.0, 1e-12);
                EXPECT_NEAR(n->z, s, 1e-12);
            }
        }
        // The selection ends empty even where no node was added.
        EXPECT_EQ(seSelected2DNodes.first, nullptr);
    }
    // The options are global and outlive the Mesh2D, so later tests would inherit the interval
    // count.
    mesh2DOptions = Mesh2DEditOptions{};
}

// The last warning needs three selected nodes, so it also shows that the refusal before it left a
// in the selection.
TEST(InterpolateNodes, SelectionWarnings) {
    Mesh2D m;
    MeshNode* a = m.node(0, 0);
    meInterpolateNodes();
    EXPECT_EQ(told().back(), "You must select two nodes first.");
    seInsertNodeIntoSelected(&seSelected2DNodes, a, 1);
    meInterpolateNodes();
    EXPECT_EQ(told().back(), "You must select two nodes first.");
    seInsertNodeIntoSelected(&seSelected2DNodes, m.node(1, 0), 1);
    seInsertNodeIntoSelected(&seSelected2DNodes, m.node(2, 0), 1);
    meInterpolateNodes();
    EXPECT_EQ(told().back(), "You must select only two nodes first.");
}

// Two intervals put the single new point at (0.5, 0), right on the midside node.
TEST(InterpolateNodes, InsertionOnAMidsideNodeOfTrianglesOnly) {
    for (bool quads : {false, true}) {
        Mesh2D m;
        mesh2DOptions.insertNodesIntoTriangulation = 1;
        mesh2DOptions.numberOfStringIntervals = 2;
        auto at = m.grid(1, 1, !quads, true);
        // The midpoint of the bottom edge holds a midside node.
        seInsertNodeIntoSelected(&seSelected2DNodes, at[0][0], 1);
        seInsertNodeIntoSelected(&seSelected2DNodes, at[1][0], 1);
        const int elements = me2DMesh.elements.count;
        meInterpolateNodes();
        EXPECT_EQ(told().size(), quads ? 1u : 0u);
        // The bottom edge belongs to one triangle, which becomes two: 2 elements turn into 3. The
        // quadrilateral stays whole and a message is shown instead.
        EXPECT_EQ(me2DMesh.elements.count, elements + (quads ? 0 : 1));
        EXPECT_TRUE(valid());
        mesh2DOptions = Mesh2DEditOptions{};
    }
}
