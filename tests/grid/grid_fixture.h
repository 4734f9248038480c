// Grids built through the grid builders for the tests, the messages they
// show, and data set hooks that count what the grids ask of them.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/dataset_scratch.h"
#include "data/datasets/material.h"
#include "data/common/pool.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/ortho/ortho.h"
#include "ui/grid/grid_menus.h"
#include "toolkit/services/messages.h"
#include "support/own_materials.h"

// Every message shown while the log lives, in place of the dialog.
class MessageLog {
public:
    MessageLog() { previous_ = gnSetMessagePresenter(&MessageLog::record); entries().clear(); }
    ~MessageLog() { gnSetMessagePresenter(previous_); }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;
    static std::vector<std::pair<int, std::string>>& entries() {
        static std::vector<std::pair<int, std::string>> e;
        return e;
    }
    bool contains(int kind, const std::string& text) const {
        for (const auto& [k, t] : entries())
            if (k == kind && t.find(text) != std::string::npos) return true;
        return false;
    }

private:
    static void record(int kind, const char* text) { entries().emplace_back(kind, text ? text : ""); }
    GnMessagePresenter previous_ = nullptr;
};

// The data sets' scratch files and the settings folder are a folder of the
// test program's own, removed at the end (each test runs in a process of its
// own under CTest).
class GridScratchEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        scratch_.emplace();
        // The settings the grids read on a delete come from here, not from
        // the user's own settings folder.
        ::setenv("XDG_CONFIG_HOME", scratch_->path().c_str(), 1);
    }
    void TearDown() override { scratch_.reset(); }

private:
    std::optional<zuvtest::DataSetScratch> scratch_;
};

// Grids connected to their settings and deleters, over a material list of
// their own; at the end both grids and their zones go back, the pools are
// emptied and the materials deleted.
class GridsWithMaterials : public ::testing::Test {
protected:
    std::optional<zuvtest::OwnMaterials> materials_;  // the test's own, the one found put back
    void SetUp() override {
        gdConnectGrids();
        materials_.emplace();
    }
    void TearDown() override {
        for (GridHeader* grid : {&gd2DGrid, &gd3DGrid})
            mlFreeMaterialzoneList(&grid->materialZones, &grid->materialZoneCount);
        // Both grids go back before the pools are emptied. The ortho view a
        // reader or builder turned on goes with the 3D grid, as when the
        // program deletes it.
        gdiReleaseGridStorage(false);
        gdiReleaseGridStorage(true);
        orInvalidateOrthoSlice();
        if (orthoMode) {
            orFreeOrthoSliceBuffer();
            orthoMode = 0;
        }
        gmFreeAllPools();
        materials_.reset();
    }
};

// The 2D or 3D grid built from grid lines per world axis (an empty list for
// the axis a 2D grid does not span) under the given codes; released and the
// pool emptied at the end.
class BuiltGrid {
public:
    BuiltGrid(bool is3D, int codeI, int codeJ, int codeK, const std::vector<double>& xs, const std::vector<double>& ys,
              const std::vector<double>& zs, double ox = 0, double oy = 0, double oz = 0, double angle = 0, int type = 1)
        : is3D_(is3D) {
        GridHeader& g = header();
        g = GridHeader{};
        g.type = type;
        g.codeI = codeI;
        g.codeJ = codeJ;
        g.codeK = is3D ? codeK : 0;
        GridCreationParams p{};
        p.originX = ox, p.originY = oy, p.originZ = oz, p.angle = angle;
        const std::vector<double>* lines[3] = {&xs, &ys, &zs};
        double** arrays[3] = {&g.coordX, &g.coordY, &g.coordZ};
        double* lengths[3] = {&p.lengthX, &p.lengthY, &p.lengthZ};
        std::int32_t* counts[3] = {&p.numCellsX, &p.numCellsY, &p.numCellsZ};
        for (int a = 0; a < 3; ++a) {
            if (lines[a]->empty()) continue;
            *arrays[a] = static_cast<double*>(std::malloc(lines[a]->size() * sizeof(double)));
            for (std::size_t q = 0; q < lines[a]->size(); ++q) (*arrays[a])[q] = (*lines[a])[q];
            *lengths[a] = lines[a]->back();
            *counts[a] = static_cast<std::int32_t>(lines[a]->size()) - 1;
        }
        if (!is3D) g.defaultThirdCoordinate = xs.empty() ? ox : ys.empty() ? oy : oz;
        built_ = fdBuildGrid(&p, 1, nullptr, nullptr, nullptr, !is3D);
    }
    ~BuiltGrid() { release(is3D_); }
    BuiltGrid(const BuiltGrid&) = delete;
    BuiltGrid& operator=(const BuiltGrid&) = delete;

    // The pools go only with the last grid: a test may hold both grids.
    static void release(bool is3D) {
        gdiReleaseGridStorage(is3D);
        if (!gd2DGrid.cells && !gd3DGrid.cells) gmFreeAllPools();
    }
    bool built() const { return built_; }
    GridHeader& header() const { return is3D_ ? gd3DGrid : gd2DGrid; }
    GridNode* node(int i, int j, int k = 1) const {
        const GridHeader& g = header();
        return g.nodes[(is3D_ ? gdGet3DGridNodeId(i, j, k, g.codeI, g.codeJ, g.codeK)
                              : gdGet2DGridNodeId(i, j, g.codeI, g.codeJ)) - 1];
    }
    GridCell* cell(int i, int j, int k = 1) const {
        const GridHeader& g = header();
        return g.cells[(is3D_ ? gdGet3DGridCellId(i, j, k, g.codeI, g.codeJ, g.codeK)
                              : gdGet2DGridCellId(i, j, g.codeI, g.codeJ)) - 1];
    }

    // Selects the 3D grid's cells whose index along `direction` (0 i, 1 j,
    // 2 k) is one of indices, or lies in first..last.
    void selectCells(int direction, const std::vector<int>& indices) const {
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        for (int k = 1; k <= nk; ++k)
            for (int i = 1; i <= ni; ++i)
                for (int j = 1; j <= nj; ++j) {
                    const int at[3] = {i, j, k};
                    for (int t : indices)
                        if (at[direction] == t) cell(i, j, k)->selected = 1;
                }
    }
    void selectCells(int direction, int first, int last) const {
        std::vector<int> indices;
        for (int t = first; t <= last; ++t) indices.push_back(t);
        selectCells(direction, indices);
    }

private:
    bool is3D_;
    bool built_ = false;
};
