// Grids as large as memory allows, and grids that memory cannot hold:
// refused with one message before the grid they would replace is touched.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "data/files/card_file.h"
#include "data/common/pool.h"
#include "data/grid/grid.h"
#include "data/grid/grid_card_file.h"
#include "data/grid/grid_create.h"
#include "grid_fixture.h"
#include "ui/grid/convert/grid_to_2d.h"
#include "support/scratch.h"

namespace {

// Refuses the allocations of new grid cells, as when memory has run out.
bool refuseGridCells(int kind, std::size_t) { return kind != prGridCell; }

class GridMemory : public GridsWithMaterials {
protected:
    void TearDown() override {
        gmiSetAllocationGate(nullptr);
        GridsWithMaterials::TearDown();
    }
    static std::vector<double> lines(int count) {
        std::vector<double> at;
        for (int q = 0; q <= count; ++q) at.push_back(q);
        return at;
    }
    // A grid card file of the given cells per spanned axis.
    std::string cardFile(bool is3D, const std::vector<int>& cells) {
        std::string text = is3D ? "GRID3D\nTYPE 0\nIJK +x +y +z\nDIM" : "GRID2D\nTYPE 0\nIJ +x +y\nDIM";
        for (int n : cells) text += " " + std::to_string(n + 1);
        text += "\n";
        for (int n : cells)
            for (int q = 0; q <= n; ++q) text += std::to_string(q) + "\n";
        return scratch_.write(is3D ? "big.3dg" : "big.2dg", text);
    }

    zuvtest::ScratchDir scratch_;
};

struct LargeGrid {
    const char* name;
    bool is3D;
    int cellsX, cellsY, cellsZ;
};

// Past the 2.5 million cells and 5 million nodes that a fixed table of
// blocks once held: a 2000 x 2000 raster and a deep 3D grid.
const LargeGrid kLargeGrids[] = {
    {"Raster2000x2000", false, 2000, 2000, 0},
    {"Block160x160x100", true, 160, 160, 100},
};

class LargeGrids : public GridMemory, public ::testing::WithParamInterface<LargeGrid> {};

TEST_P(LargeGrids, AreBuiltWholeThroughTheBuilders) {
    const LargeGrid& c = GetParam();
    MessageLog log;
    BuiltGrid grid(c.is3D, 1, 2, 3, lines(c.cellsX), lines(c.cellsY), c.is3D ? lines(c.cellsZ) : std::vector<double>{});
    ASSERT_TRUE(grid.built());
    EXPECT_TRUE(MessageLog::entries().empty());
    const int nk = c.is3D ? c.cellsZ : 1;
    const std::size_t cells = static_cast<std::size_t>(c.cellsX) * c.cellsY * nk;
    const std::size_t nodes = static_cast<std::size_t>(c.cellsX + 1) * (c.cellsY + 1) * (c.is3D ? nk + 1 : 1);
    EXPECT_GT(cells, 2500000u);
    const GridHeader& g = grid.header();
    for (std::size_t id = 1; id <= cells; ++id) ASSERT_EQ(g.cells[id - 1]->id, static_cast<int>(id));
    for (std::size_t id = 1; id <= nodes; ++id) ASSERT_EQ(g.nodes[id - 1]->id, static_cast<int>(id));
    EXPECT_EQ(grid.cell(c.cellsX, c.cellsY, nk)->id, static_cast<int>(cells));
    EXPECT_EQ(grid.node(c.cellsX + 1, c.cellsY + 1, c.is3D ? nk + 1 : 1)->id, static_cast<int>(nodes));
}

INSTANTIATE_TEST_SUITE_P(PastTheOldCap, LargeGrids, ::testing::ValuesIn(kLargeGrids),
                         [](const ::testing::TestParamInfo<LargeGrid>& info) { return std::string(info.param.name); });

// The old grid's records, to see that nothing of it changed.
struct GridSnapshot {
    int counts[3];
    GridCell** cells;
    GridNode** nodes;
    std::vector<GridCell*> cellRecords;
    std::vector<int> cellIds;
    explicit GridSnapshot(const GridHeader& g, std::size_t cellCount)
        : counts{g.countX, g.countY, g.countZ}, cells(g.cells), nodes(g.nodes) {
        for (std::size_t c = 0; c < cellCount; ++c) {
            cellRecords.push_back(g.cells[c]);
            cellIds.push_back(g.cells[c]->id);
        }
    }
    void expectSame(const GridHeader& g) const {
        EXPECT_EQ((std::vector<int>{g.countX, g.countY, g.countZ}), std::vector<int>(counts, counts + 3));
        ASSERT_EQ(g.cells, cells);
        EXPECT_EQ(g.nodes, nodes);
        for (std::size_t c = 0; c < cellRecords.size(); ++c) {
            ASSERT_EQ(g.cells[c], cellRecords[c]);
            EXPECT_EQ(g.cells[c]->id, cellIds[c]);
        }
    }
};

class GridTooLargeForMemory : public GridMemory, public ::testing::WithParamInterface<bool> {};

TEST_P(GridTooLargeForMemory, IsRefusedOnceFromAFileAndTheOldGridStays) {
    const bool is3D = GetParam();
    BuiltGrid old(is3D, 1, 2, 3, {0, 1, 2, 3}, {0, 1, 2}, is3D ? std::vector<double>{0, 1} : std::vector<double>{});
    ASSERT_TRUE(old.built());
    const GridSnapshot before(old.header(), 6);
    const std::string path = is3D ? cardFile(true, {10, 10, 10}) : cardFile(false, {40, 25});

    MessageLog log;
    gmiSetAllocationGate(refuseGridCells);
    DaFile file(std::fopen(path.c_str(), "r"));
    ASSERT_TRUE(file);
    const int stopped = is3D ? daiRead3DGridData(file.get(), "big.3dg") : daiRead2DGridData(file.get(), "big.2dg");
    EXPECT_NE(stopped, 0);
    ASSERT_EQ(MessageLog::entries().size(), 1u);
    EXPECT_EQ(MessageLog::entries()[0], std::make_pair(static_cast<int>(mkStop), std::string("Not enough memory for 1,000 grid cells.")));
    before.expectSame(old.header());

    // With memory again the same file replaces the grid.
    gmiSetAllocationGate(nullptr);
    DaFile again(std::fopen(path.c_str(), "r"));
    EXPECT_EQ(is3D ? daiRead3DGridData(again.get(), "big.3dg") : daiRead2DGridData(again.get(), "big.2dg"), 0);
    EXPECT_EQ(old.header().countX, is3D ? 10 : 40);
    EXPECT_EQ(MessageLog::entries().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Grids, GridTooLargeForMemory, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "ThreeD" : "TwoD"; });

TEST_F(GridMemory, ABuildThatMemoryCannotHoldSaysSoOnceAndLeavesNoHalfGrid) {
    gd3DGrid = GridHeader{};
    gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3;
    // The pools keep the blocks of grids an earlier test made in this
    // process: nothing is to be added to them.
    int cellBlocks = 0, nodeBlocks = 0, freeRecords = 0, capacity = 0;
    ASSERT_TRUE(gmiGetPoolCounts(prGridCell, &cellBlocks, &freeRecords, &capacity));
    ASSERT_TRUE(gmiGetPoolCounts(prGridNode, &nodeBlocks, &freeRecords, &capacity));
    MessageLog log;
    gmiSetAllocationGate(refuseGridCells);
    EXPECT_FALSE(fdBuildUnitGrid(300, 200, 200));
    ASSERT_EQ(MessageLog::entries().size(), 1u);
    EXPECT_EQ(MessageLog::entries()[0].second, "Not enough memory for 12,000,000 grid cells.");
    EXPECT_EQ(gd3DGrid.cells, nullptr);
    EXPECT_EQ(gd3DGrid.nodes, nullptr);
    EXPECT_EQ(gd3DGrid.countX, 0);
    // Nothing was taken from the pools.
    int blocks = 0;
    ASSERT_TRUE(gmiGetPoolCounts(prGridCell, &blocks, &freeRecords, &capacity));
    EXPECT_EQ(blocks, cellBlocks);
    ASSERT_TRUE(gmiGetPoolCounts(prGridNode, &blocks, &freeRecords, &capacity));
    EXPECT_EQ(blocks, nodeBlocks);
}

// A unit grid (the model readers' grid) in place of a 3D grid: refused for
// memory, for a direction with no cells or for one too many, each with its
// message, the old grid whole; built, it replaces the old grid.
TEST_F(GridMemory, AUnitGridRefusedSaysWhyAndLeavesTheGridThere) {
    BuiltGrid old(true, 1, 2, 3, {0, 1, 2, 3}, {0, 1, 2}, {0, 1});
    ASSERT_TRUE(old.built());
    const GridSnapshot before(old.header(), 6);
    const struct {
        const char* what;
        bool memory;
        int ni, nj, nk;
        const char* said;
    } cases[] = {
        {"too little memory", true, 10, 10, 10, "Not enough memory for 1,000 grid cells."},
        {"no cells along j", false, 4, 0, 2, "A grid needs at least one cell in every direction."},
        {"too many along k", false, 2, 2, 33000, "Z-dimension"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MessageLog log;
        if (c.memory) gmiSetAllocationGate(refuseGridCells);
        EXPECT_FALSE(fdBuildUnitGrid(c.ni, c.nj, c.nk));
        gmiSetAllocationGate(nullptr);
        ASSERT_EQ(MessageLog::entries().size(), 1u);
        EXPECT_NE(MessageLog::entries()[0].second.find(c.said), std::string::npos) << MessageLog::entries()[0].second;
        before.expectSame(old.header());
    }
    MessageLog log;
    ASSERT_TRUE(fdBuildUnitGrid(4, 3, 2));
    EXPECT_TRUE(MessageLog::entries().empty());
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    EXPECT_EQ((std::vector<int>{ni, nj, nk}), (std::vector<int>{4, 3, 2}));
}

// Grid -> 2D Grid over a 2D grid when memory cannot hold the new one: one
// message, and the 2D grid that was there stays whole, its very records;
// with memory the conversion replaces it.
TEST_F(GridMemory, AGridTo2DGridThatCannotBeBuiltKeepsThe2DGrid) {
    BuiltGrid solid(true, 1, 2, 3, lines(30), lines(20), lines(2));
    ASSERT_TRUE(solid.built());
    BuiltGrid plane(false, 1, 2, 0, {0, 1, 2, 3}, {0, 1, 2}, {});
    ASSERT_TRUE(plane.built());
    const GridSnapshot before(plane.header(), 6);
    const double z = 1.5;
    {
        MessageLog log;
        gmiSetAllocationGate(refuseGridCells);
        EXPECT_FALSE(fdiBuild2DGridFrom3DGrid(&z));
        gmiSetAllocationGate(nullptr);
        ASSERT_EQ(MessageLog::entries().size(), 1u);
        EXPECT_EQ(MessageLog::entries()[0].second, "Not enough memory for 600 grid cells.");
        before.expectSame(plane.header());
    }
    MessageLog log;
    EXPECT_TRUE(fdiBuild2DGridFrom3DGrid(&z));
    EXPECT_TRUE(MessageLog::entries().empty());
    EXPECT_EQ(gd2DGrid.countX, 30);
    EXPECT_EQ(gd2DGrid.countY, 20);
    EXPECT_EQ(gd2DGrid.originZ, 1.5);
}

}  // namespace
