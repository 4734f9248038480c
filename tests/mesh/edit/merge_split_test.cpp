// Merging triangles, splitting quadrilaterals, swapping diagonals and
// converting between linear and quadratic elements.
#include <gtest/gtest.h>

#include "data/datasets/material.h"
#include "edit_fixture.h"
#include "data/mesh/mesh_options.h"
#include "ui/mesh/edit/mesh_edit_ui.h"

using edittest::Mesh2D;
using edittest::count;
using edittest::midsides;
using edittest::told;
using edittest::valid;

// Both triangles share the edge a-c, and a merge drops that edge to leave the quadrilateral a, b,
// c, d. Each refusal has its own result code, and a refused pair must come out as two valid
// triangles.
TEST(Merge, PairsByAngleMaterialAndShape) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> corners;  // a, b, c, d: triangles (a,b,c) and (a,c,d)
        bool sameMaterial;
        int result;
        // Smallest of the four corner angles. In the parallelogram the sides from a run to (2, 0)
        // and (1, 1), which gives 45 degrees. The 0 of the non-convex case is never compared.
        double minAngle;  // of the quadrilateral the pair would make
    };
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true, meMerged, 90},
        {"parallelogram", {{0, 0}, {2, 0}, {3, 1}, {1, 1}}, true, meMerged, 45},
        {"materials differ", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false, meMergeMaterialsDiffer, 90},
        {"union not convex", {{0, 0}, {2, 0}, {0.5, 0.5}, {0, 2}}, true, meMergeRefused, 0},
    };
    // Both materials have equal, zeroed contents, so only their addresses tell them apart. The
    // array stands outside the loops because the elements are given pointers into it.
    Material materials[2]{};
    for (bool quadratic : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (quadratic ? " quadratic" : ""));
            Mesh2D m;
            std::vector<MeshNode*> n;
            for (auto [x, y] : c.corners) n.push_back(m.node(x, y));
            Element* t1 = m.element({n[0], n[1], n[2]}, quadratic, &materials[0]);
            Element* t2 = m.element({n[0], n[2], n[3]}, quadratic, &materials[c.sameMaterial ? 0 : 1]);
            if (c.result != meMergeRefused) {
                EXPECT_NEAR(meiMinQuadAngle(t1, t2), c.minAngle, 1e-6);
            }
            const int nodesBefore = me2DMesh.nodes.count;
            int result = -1;
            meiMergeTwoTriangles(t1, t2, &result);
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(me2DMesh.elements.count, result == meMerged ? 1 : 2);
            if (result == meMerged) {
                // A quadratic pair has 4 corners and 5 edges, 9 nodes in all; the merged element
                // keeps 4 corners and 4 midside nodes.
                EXPECT_EQ(me2DMesh.elements.first->nodeCount, quadratic ? 8 : 4);
                // The shared edge's midside node goes with the edge.
                EXPECT_EQ(me2DMesh.nodes.count, nodesBefore - (quadratic ? 1 : 0));
            }
            EXPECT_TRUE(valid());
        }
    }
}

// The threshold is inclusive: squares with exactly 90 degrees still merge at 90. Shearing makes
// the sharp corner of a cell about 63.4 degrees, so at 90 no pair is left, while at 0 all 24
// triangles find a partner.
TEST(Merge, WholeMeshAtZeroAndNinetyDegrees) {
    struct Case {
        double angle;
        bool skewed;  // a sheared grid: no right angles
        int quads;
    };
    const Case cases[] = {{0, false, 12}, {90, false, 12}, {0, true, 12}, {90, true, 0}};
    for (const Case& c : cases) {
        Mesh2D m;
        auto at = m.grid(4, 3, true);
        // Only x moves, by half of y: (1, 1) goes to (1.5, 1). Areas and the counter-clockwise
        // order are unchanged by such a shear.
        if (c.skewed)
            for (auto& column : at)
                for (MeshNode* n : column) n->x += 0.5 * n->y;
        mesh2DOptions.minimumInteriorQuadAngle = c.angle;
        meiMergeAllTriangles();
        EXPECT_EQ(count(4), c.quads) << c.angle << c.skewed;
        // Each quadrilateral uses up two triangles, so 12 of them leave none of the 24.
        EXPECT_EQ(count(3), 24 - 2 * c.quads);
        EXPECT_TRUE(valid());
    }
    // Puts the global angle threshold back for the tests that follow.
    mesh2DOptions = Mesh2DEditOptions{};
}

// The empty mesh is reported before the selection is looked at. A single selected element gives a
// warning and does not fall back to merging the whole mesh.
TEST(Merge, SelectionOnlyAndTheCommandsWarnings) {
    Mesh2D m;
    EXPECT_FALSE(told().size());
    meMergeTrianglesCommand();
    EXPECT_EQ(told().back(), "There are no elements to merge.");
    m.grid(2, 1, true);
    me2DMesh.elements.first->selected = 1;
    meMergeTrianglesCommand();
    EXPECT_EQ(told().back(), "You must select at least two elements.");
    // The two triangles of the last cell selected: only they merge.
    Element* a = me2DMesh.elements.first;
    Element* b = a->next;
    b->selected = 1;
    meiMergeSelectedTriangles();
    EXPECT_EQ(count(4), 1);
    EXPECT_EQ(count(3), 2);
    // The selection flags are cleared on the merged element as well as on the two untouched
    // triangles.
    for (const Element* e = me2DMesh.elements.first; e; e = e->next) EXPECT_EQ(e->selected, 0);
}

// The shorter diagonal wins if it lies inside, and a tie goes to c0-c2. In the second case the
// lengths are 4 and 1. In the third c0-c2 is shorter, 2 against 2.5, but c1 is a reflex corner
// above it, so that diagonal runs outside and c1-c3 must be taken.
TEST(Split, DiagonalChoiceAndMidsides) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> corners;
        bool firstDiagonal;  // c0-c2
    };
    const Case cases[] = {
        {"square: equal diagonals", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        {"c1-c3 shorter", {{0, 0}, {2, -0.5}, {4, 0}, {2, 0.5}}, false},
        {"c0-c2 shorter but outside", {{0, 0}, {1, 0.5}, {2, 0}, {1, 3}}, false},
    };
    for (bool quadratic : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (quadratic ? " quadratic" : ""));
            Mesh2D m;
            std::vector<MeshNode*> n;
            for (auto [x, y] : c.corners) n.push_back(m.node(x, y));
            Element* q = m.element(n, quadratic);
            const int nodesBefore = me2DMesh.nodes.count;
            EXPECT_TRUE(meiSplitQuadrilateral(q));
            EXPECT_EQ(count(quadratic ? 6 : 3), 2);
            // The new diagonal is the only added edge, so a quadratic split makes exactly one
            // midside node.
            EXPECT_EQ(me2DMesh.nodes.count, nodesBefore + (quadratic ? 1 : 0));
            EXPECT_TRUE(valid());
            // Both triangles hold the chosen diagonal.
            const MeshNode* d0 = c.firstDiagonal ? n[0] : n[1];
            const MeshNode* d1 = c.firstDiagonal ? n[2] : n[3];
            for (const Element* e = me2DMesh.elements.first; e; e = e->next) {
                // An index below nodeCount means that the element holds the node. Two triangles
                // that both hold d0 and d1 can only be the halves on either side of that diagonal.
                EXPECT_LT(elGetNodeIndex(e, d0), e->nodeCount);
                EXPECT_LT(elGetNodeIndex(e, d1), e->nodeCount);
            }
        }
    }
}

// The question about the entire mesh comes up only when nothing is selected. With one element
// selected the command splits just that one: 4 quadrilaterals become 3 plus 2 triangles.
TEST(Split, TheCommandWithoutSelectionAsksAndCancelChangesNothing) {
    Mesh2D m;
    meSplitQuadrilateralsCommand();
    EXPECT_EQ(told().back(), "There are no elements to split.");
    m.grid(2, 2, false);
    meSplitQuadrilateralsCommand();  // the recorder answers Cancel
    EXPECT_EQ(told().back(), "No elements are selected.  Do you want to split the entire mesh?");
    EXPECT_EQ(count(4), 4);
    me2DMesh.elements.first->selected = 1;
    meSplitQuadrilateralsCommand();
    EXPECT_EQ(count(4), 3);
    EXPECT_EQ(count(3), 2);
    EXPECT_TRUE(valid());
}

// The swap replaces the shared edge a-c by b-d, which works only if a and c lie strictly on
// opposite sides of b-d. In the last case a = (0, 0) is the midpoint of (1, -1) and (-1, 1), so
// one new triangle would have no area.
TEST(Swap, ConvexPairsSwapAndOthersAreRefused) {
    struct Case {
        std::vector<std::pair<double, double>> corners;  // triangles (a,b,c) and (a,c,d)
        int refused;
    };
    const Case cases[] = {
        {{{0, 0}, {2, 0}, {2, 1}, {0, 1}}, 0},
        {{{0, 0}, {2, 0}, {0.5, 0.5}, {0, 2}}, 1},  // the pair is not convex at c
        {{{0, 0}, {1, -1}, {2, 2}, {-1, 1}}, 1},    // a on the new diagonal b-d
    };
    for (bool quadratic : {false, true}) {
        for (const Case& c : cases) {
            Mesh2D m;
            std::vector<MeshNode*> n;
            for (auto [x, y] : c.corners) n.push_back(m.node(x, y));
            Element* t1 = m.element({n[0], n[1], n[2]}, quadratic);
            Element* t2 = m.element({n[0], n[2], n[3]}, quadratic);
            int refused = -1;
            meiSwapTriangleDiagonal(t1, t2, &refused);
            EXPECT_EQ(refused, c.refused) << c.corners[2].first;
            EXPECT_TRUE(valid());
            if (!refused) {
                // The swap rewrites the two elements in place: t1 and t2 are still usable
                // afterwards, and both now hold b and d.
                for (const Element* e : {t1, t2}) {
                    EXPECT_LT(elGetNodeIndex(e, n[1]), e->nodeCount);
                    EXPECT_LT(elGetNodeIndex(e, n[3]), e->nodeCount);
                }
            }
        }
    }
}

// The second grid makes its own nodes although their positions coincide with those of the first.
// The edge counts therefore add up, 9 + 8 for the quadrilaterals and 6 + 6 + 4 for the triangles,
// which shows that midside nodes are shared by corner nodes and not by location.
TEST(Convert, ThereAndBackGivesTheSameElements) {
    Mesh2D m;
    m.grid(3, 2, false);
    m.grid(2, 2, true);  // a second patch of triangles beside the quads' nodes
    std::vector<std::vector<MeshNode*>> before;
    // Keeps the node pointers of each element in list order. The comparison at the end thus also
    // demands that the element order and the starting corner survive both conversions.
    for (const Element* e = me2DMesh.elements.first; e; e = e->next)
        before.emplace_back(e->nodes, e->nodes + e->nodeCount);
    const int nodes = me2DMesh.nodes.count;
    meConvertElements();
    EXPECT_TRUE(told().empty());  // one kind only: no question
    EXPECT_EQ(count(8), 6);
    EXPECT_EQ(count(6), 8);
    // One midside node per edge: 17 edges in the quads, 16 in the triangles.
    EXPECT_EQ(midsides(), 17 + 16);
    EXPECT_TRUE(valid());
    meConvertElements();
    EXPECT_EQ(midsides(), 0);
    EXPECT_EQ(me2DMesh.nodes.count, nodes);
    std::size_t i = 0;
    for (const Element* e = me2DMesh.elements.first; e; e = e->next, ++i)
        EXPECT_EQ(std::vector<MeshNode*>(e->nodes, e->nodes + e->nodeCount), before[i]);
    EXPECT_TRUE(valid());
    Mesh2D empty;
    meConvertElements();
    EXPECT_EQ(told().back(), "No elements to convert.");
}

// The stray node belongs to no element and is known only by its midside flag, so a conversion that
// went through the elements alone would leave it behind.
TEST(Convert, ToLinearDeletesEveryMidsideNodeIncludingUnusedOnes) {
    Mesh2D m;
    m.grid(2, 1, true, true);
    MeshNode* stray = m.node(9, 9);
    stray->midside = 1;
    meConvertElements();
    EXPECT_EQ(midsides(), 0);
    EXPECT_EQ(count(3), 4);
    EXPECT_TRUE(valid());
}
