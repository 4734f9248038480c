// The grid node move checks: strictly between the neighbours along each
// axis of the grid's own frame, outwards free on the boundary, and the
// node's corner, edge and face class.
#include <gtest/gtest.h>

#include <set>

#include "../../grid/grid_fixture.h"
#include "ui/select/editwin/move_checks.h"

namespace {

struct Move {
    int i, j, k;
    double x, y, z;
    bool invalid;
};

TEST(GridMoveChecks, TwoDGridNodesInPlanAndTurned) {
    {
        BuiltGrid grid(false, 1, 2, 0, {0, 10, 20}, {0, 10, 20}, {});
        ASSERT_TRUE(grid.built());
        const Move moves[] = {
            {2, 2, 1, 15, 15, 0, false}, {2, 2, 1, 20, 10, 0, true},  {2, 2, 1, 5, 19.99, 0, false},
            {2, 2, 1, -1, 10, 0, true},  {1, 1, 1, -100, -100, 0, false}, {1, 1, 1, 10, 0, 0, true},
            {1, 1, 1, 9.9, 9.9, 0, false}, {2, 1, 1, 10, -50, 0, false}, {2, 1, 1, 10, 10, 0, true},
            {2, 1, 1, 20, 0, 0, true},   {3, 3, 1, 30, 30, 0, false}, {3, 3, 1, 10, 15, 0, true},
        };
        for (const Move& m : moves) {
            int corner = -1, edge = -1;
            EXPECT_EQ(ewi2DGridNodeMoveInvalid(grid.node(m.i, m.j), m.x, m.y, m.z, &corner, &edge), m.invalid)
                << m.i << "," << m.j << " to " << m.x << "," << m.y;
        }
        // The four corners have four classes of the x-y range; edges and the
        // inner node have theirs.
        std::set<int> corners;
        for (int i : {1, 3})
            for (int j : {1, 3}) {
                int corner = 0, edge = 0;
                ewi2DGridNodeMoveInvalid(grid.node(i, j), 0, 0, 0, &corner, &edge);
                EXPECT_EQ(edge, 0);
                corners.insert(corner);
            }
        EXPECT_EQ(corners, (std::set<int>{1, 2, 3, 4}));
        int corner = -1, edge = -1;
        ewi2DGridNodeMoveInvalid(grid.node(2, 1), 0, 0, 0, &corner, &edge);
        EXPECT_EQ(corner, 0);
        EXPECT_GE(edge, 1);
        EXPECT_LE(edge, 2);
        ewi2DGridNodeMoveInvalid(grid.node(2, 2), 0, 0, 0, &corner, &edge);
        EXPECT_EQ(corner, 0);
        EXPECT_EQ(edge, 0);
    }
    {
        // Turned a quarter: the grid's x runs along world y.
        BuiltGrid grid(false, 1, 2, 0, {0, 10, 20}, {0, 10, 20}, {}, 0, 0, 0, 90);
        ASSERT_TRUE(grid.built());
        int corner = 0, edge = 0;
        EXPECT_FALSE(ewi2DGridNodeMoveInvalid(grid.node(2, 2), -10, 15, 0, &corner, &edge));
        EXPECT_TRUE(ewi2DGridNodeMoveInvalid(grid.node(2, 2), -10, 25, 0, &corner, &edge));
        EXPECT_TRUE(ewi2DGridNodeMoveInvalid(grid.node(2, 2), -25, 10, 0, &corner, &edge));
    }
    {
        // An x-z grid: its corners have classes 5 to 8, and z is bounded.
        BuiltGrid grid(false, 1, 3, 0, {0, 10, 20}, {}, {0, 10, 20});
        ASSERT_TRUE(grid.built());
        int corner = 0, edge = 0;
        EXPECT_FALSE(ewi2DGridNodeMoveInvalid(grid.node(2, 2), 10, 0, 15, &corner, &edge));
        EXPECT_TRUE(ewi2DGridNodeMoveInvalid(grid.node(2, 2), 10, 0, 20, &corner, &edge));
        ewi2DGridNodeMoveInvalid(grid.node(1, 1), 0, 0, 0, &corner, &edge);
        EXPECT_GE(corner, 5);
        EXPECT_LE(corner, 8);
    }
}

TEST(GridMoveChecks, ThreeDGridNodesCornersEdgesAndFaces) {
    BuiltGrid grid(true, 1, 2, 3, {0, 10, 20}, {0, 10, 20}, {0, 10, 20});
    ASSERT_TRUE(grid.built());
    int corner = -1, edge = -1, face = -1;
    EXPECT_FALSE(ewi3DGridNodeMoveInvalid(grid.node(2, 2, 2), 12, 8, 15, &corner, &edge, &face));
    EXPECT_EQ(corner + edge + face, 0);
    EXPECT_TRUE(ewi3DGridNodeMoveInvalid(grid.node(2, 2, 2), 10, 10, 20, &corner, &edge, &face));
    EXPECT_TRUE(ewi3DGridNodeMoveInvalid(grid.node(2, 2, 2), 0, 10, 10, &corner, &edge, &face));
    std::set<int> corners, edges, faces;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 3; ++k) {
                GridNode* n = grid.node(i, j, k);
                double xyz[3];
                gdGet3DGridNodeXYZ(xyz, n->id);
                ewi3DGridNodeMoveInvalid(n, xyz[0], xyz[1], xyz[2], &corner, &edge, &face);
                const int outer = (i != 2) + (j != 2) + (k != 2);
                EXPECT_EQ(corner != 0, outer == 3);
                EXPECT_EQ(edge != 0, outer == 2);
                EXPECT_EQ(face != 0, outer == 1);
                if (corner) corners.insert(corner);
                if (edge) edges.insert(edge);
                if (face) faces.insert(face);
                // Straight outwards from the middle is free wherever the node
                // is on the boundary; inwards past the middle never is.
                const double out[3] = {xyz[0] + (xyz[0] - 10), xyz[1] + (xyz[1] - 10), xyz[2] + (xyz[2] - 10)};
                EXPECT_EQ(ewi3DGridNodeMoveInvalid(n, out[0], out[1], out[2], &corner, &edge, &face), false);
                if (outer > 0) {
                    const double past[3] = {10 - (xyz[0] - 10), 10 - (xyz[1] - 10), 10 - (xyz[2] - 10)};
                    EXPECT_TRUE(ewi3DGridNodeMoveInvalid(n, past[0], past[1], past[2], &corner, &edge, &face));
                }
            }
    EXPECT_EQ(corners.size(), 8u);
    EXPECT_EQ(edges.size(), 12u);
    EXPECT_EQ(faces.size(), 6u);
}

}  // namespace

#include <string>
#include <vector>

#include "app/shell.h"
#include "ui/select/editwin/edit_window.h"
#include "ui/select/selection/grid_selection.h"
#include "support/message_log.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

// Typed values for the first node of a grid's Move Boundary selection: past
// a neighbour is refused with the values put back; outwards on the
// boundary the grid lines follow; in an x-z grid the typed y is the node's
// elevation value.
TEST(GridTypedEdits, MovesTheLinesOrRefuses) {
    const int savedModule = currentModule;
    const EditWindowState saved = editWindow;
    const zuvtest::DataSetScratch scratch;
    zuvtest::MessageLog log;
    {
        BuiltGrid grid(false, 1, 2, 0, {0, 10, 20}, {0, 10, 20}, {});
        ASSERT_TRUE(grid.built());
        currentModule = MODULE_2DGRID;
        GridNode* inner = grid.node(2, 2);
        seiInsertGridNodeIntoSelecteds(&se2DGridNodeSelection, inner, 0, MODULE_2DGRID);
        auto takeUp = [&](double x, double y) {
            editWindow = EditWindowState{};
            editWindow.x = editWindow.oldX = x;
            editWindow.y = editWindow.oldY = y;
            editWindow.zMin = editWindow.savedZMin = -1e37;
            editWindow.zMax = editWindow.savedZMax = 1e37;
        };
        takeUp(10, 10);
        editWindow.x = 25;
        ewApplyEditWindowValues();
        EXPECT_EQ(editWindow.x, 10.0);
        EXPECT_EQ(grid.header().coordX[1], 10.0);
        ASSERT_EQ(log.texts(), (std::vector<std::string>{
                                   "You cannot move the cell boundary that far.  Cells will become inverted."}));
        editWindow.x = 14;
        ewApplyEditWindowValues();
        EXPECT_EQ(grid.header().coordX[1], 14.0);
        EXPECT_EQ(editWindow.oldX, 14.0);
        seFreeGridNodeSelection(&se2DGridNodeSelection, 0, MODULE_2DGRID);
        // A corner goes outwards freely.
        GridNode* corner = grid.node(3, 3);
        seiInsertGridNodeIntoSelecteds(&se2DGridNodeSelection, corner, 0, MODULE_2DGRID);
        takeUp(20, 20);
        editWindow.x = 50;
        ewApplyEditWindowValues();
        EXPECT_EQ(grid.header().coordX[2], 50.0);
        EXPECT_EQ(log.texts().size(), 1u);
        seFreeGridNodeSelection(&se2DGridNodeSelection, 0, MODULE_2DGRID);
    }
    currentModule = savedModule;
    editWindow = saved;
}

}  // namespace
