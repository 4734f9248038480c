// A 3D grid in the flow model's orientation (rows along -y, columns along
// +x, layers down) with flow values in every cell, and the clean-up of the
// particle-tracking simulation and everything the tests hung on the grid.
#pragma once

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "data/datasets/material.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/modflow/stress_periods.h"
#include "data/models/modpath/modpath_data.h"
#include "data/models/modpath/modpath_options.h"
#include "data/models/mt3d/mt3d_data.h"
#include "../../grid/grid_fixture.h"

namespace mptest {

class ModpathTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaults_ = mpDefaults;
        std::memcpy(response_, mpResponseFileName, sizeof response_);
        // A grid built over a material list gives every cell the list's
        // first material, which outranks IBOUND as the zone code: the tests
        // build their grids over none, whatever an earlier New left.
        materials_ = mlMaterialList;
        current_ = mlCurrentMaterial;
        mlMaterialList = nullptr;
        mlCurrentMaterial = nullptr;
    }
    void TearDown() override {
        mpDeleteModel();
        mpModelDefined = 0;
        mfDeleteModel();
        mfDeleteAllSP(3);
        mpDefaults = defaults_;
        std::memcpy(mpResponseFileName, response_, sizeof response_);
        modflowPresent = mtModelExists = 0;
        // Cell blocks a test hung by hand go with the grid's cells.
        grid_.reset();
        gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
        mlMaterialList = materials_;
        mlCurrentMaterial = current_;
    }
    // Grid lines of n cells of the given widths, from 0.
    static std::vector<double> lines(const std::vector<double>& widths) {
        std::vector<double> out{0.0};
        for (double w : widths) out.push_back(out.back() + w);
        return out;
    }
    static std::vector<double> even(int n, double step = 1.0) { return lines(std::vector<double>(n, step)); }
    // x lines from the column widths, y lines from the row widths (row 1 at
    // the largest y), z lines from the bottom up.
    void makeGrid(const std::vector<double>& xs, const std::vector<double>& ys, const std::vector<double>& zs) {
        grid_.reset();
        grid_ = std::make_unique<BuiltGrid>(true, -2, 1, -3, xs, ys, zs);
        ASSERT_TRUE(grid_->built());
    }
    // Every cell gets flow values with IBOUND 1.
    static void addFlowValues() {
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        for (int n = 0; n < ni * nj * nk; ++n) {
            GridCell* c = gd3DGrid.cells[n];
            if (!c->modelData) c->modelData = static_cast<CellModelData*>(std::calloc(1, sizeof(CellModelData)));
            if (!c->modelData->modflowValues)
                c->modelData->modflowValues = static_cast<ModflowCellValues*>(std::calloc(1, sizeof(ModflowCellValues)));
            c->modelData->modflowValues->ibound = 1;
        }
        modflowPresent = 1;
    }
    static ModflowCellValues* flow(int i, int j, int k) { return gdGet3DGridCell(i, j, k)->modelData->modflowValues; }
    static ModpathCellValues* particle(int i, int j, int k) {
        const GridCell* c = gdGet3DGridCell(i, j, k);
        return c && c->modelData ? c->modelData->particleValues : nullptr;
    }
    // The list from the head.
    static std::vector<const StartingParticle*> particles() {
        std::vector<const StartingParticle*> out;
        for (const StartingParticle* p = mpStartingParticles; p; p = p->next) out.push_back(p);
        return out;
    }

    std::unique_ptr<BuiltGrid> grid_;

private:
    MpDefaults defaults_;
    MaterialList* materials_ = nullptr;
    Material* current_ = nullptr;
    char response_[sizeof mpResponseFileName] = {};
};

}  // namespace mptest
