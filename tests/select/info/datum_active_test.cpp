#include <gtest/gtest.h>

#include <vector>

#include "data/grid/grid.h"
#include "data/datasets/datum_active.h"

namespace {

// A grid of 2 x 2 cells in x and y (3 x 3 nodes); with k a second layer.
void makeGrids(int type) {
    gd2DGrid = GridHeader{};
    gd2DGrid.type = type;
    gd2DGrid.codeI = 1;
    gd2DGrid.codeJ = 2;
    gd2DGrid.countX = gd2DGrid.countY = 2;
    gd3DGrid = GridHeader{};
    gd3DGrid.type = type;
    gd3DGrid.codeI = 1;
    gd3DGrid.codeJ = 2;
    gd3DGrid.codeK = 3;
    gd3DGrid.countX = gd3DGrid.countY = 2;
    gd3DGrid.countZ = 2;
}

TEST(DatumActive, EachObjectKindHasItsRule) {
    const std::vector<std::uint8_t> flags = {0, 1, 0, 0, 0, 0, 0, 0};
    const struct {
        const char* what;
        int module, gridType, index;
        std::uint8_t expected;
    } cases[] = {
        {"TIN by its flag", 3, 0, 1, 1},
        {"TIN inactive", 3, 0, 0, 0},
        {"borehole", 4, 0, 1, 1},
        {"2D scatter", 8, 0, 2, 0},
        {"3D scatter", 11, 0, 1, 1},
        {"2D mesh always", 6, 0, 0, 1},
        {"3D mesh always", 9, 0, 5, 1},
        {"solid never", 5, 0, 1, 0},
        {"map never", 12, 0, 1, 0},
        {"unknown code", 99, 0, 1, 0},
        {"cell-centred 2D grid by its cell", 7, 1, 1, 1},
        {"cell-centred 3D grid by its cell", 10, 1, 0, 0},
        // Cells 1..4 of the 2D grid: cell 2 is (i 1, j 2). Nodes run j
        // fastest: node (i, j) has index (i - 1) * 3 + j - 1.
        {"2D node touching the active cell", 7, 0, 1, 1},        // node (1, 2)
        {"2D corner node of the active cell", 7, 0, 5, 1},       // node (2, 3)
        {"2D node away from the active cell", 7, 0, 6, 0},       // node (3, 1)
        {"2D corner node of inactive cells only", 7, 0, 8, 0},   // node (3, 3)
        {"3D node of the lower layer", 10, 0, 4, 1},             // node (2, 2, 1)
        {"3D node of the top layer", 10, 0, 18 + 4, 0},          // node (2, 2, 3): cells of layer 2 only
        {"3D node of the middle layer", 10, 0, 9 + 2, 1},        // node (1, 3, 2)
    };
    // The headers are given by hand and put back: a later test would take
    // them for a grid of the program's (a dialog's layers kept to two).
    const GridHeader saved2D = gd2DGrid, saved3D = gd3DGrid;
    for (const auto& c : cases) {
        makeGrids(c.gridType);
        EXPECT_EQ(gnIsDatumActive(c.index, flags.data(), c.module), c.expected) << c.what;
    }
    gd2DGrid = saved2D;
    gd3DGrid = saved3D;
}

}  // namespace
