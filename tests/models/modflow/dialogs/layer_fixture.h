// A 3D grid of ni x nj x nk cells carrying flow values, optionally a 2D
// grid over it, the flow packages, the data sets' scratch folder and the
// messages shown; everything a test changes is put back at its end.
#pragma once

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/datasets/dataset.h"
#include "data/datasets/inactive_values.h"
#include "data/grid/grid_display_options.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/cell_data.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "data/models/modpath/modpath_layer_data.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/mt3d_options.h"
#include "data/models/mt3d/species.h"
#include "render/view/view.h"
#include "foundation/progress.h"
#include "../../../grid/grid_fixture.h"
#include "data/common/module_codes.h"

inline std::vector<double> layerLines(int cells) {
    std::vector<double> lines;
    for (int n = 0; n <= cells; ++n) lines.push_back(n);
    return lines;
}

class LayerArrays : public GridsWithMaterials {
protected:
    void SetUp() override {
        GridsWithMaterials::SetUp();
        ASSERT_TRUE(vwAllocViewMatrices());
        scratch_.emplace();
        log_.emplace();
        module_ = ModuleCode;
        ModuleCode = 10;
        display_ = mtDisplay;
        defaults_ = mfDefaults;
        // A basic file's import shows its grid in the orthogonal view, as the
        // program does; New puts it back, so the fixture does too.
        orthoMode_ = orthoMode;
        flagsExist_ = fnInactiveFlagsExist;
        fnInactiveFlagsExist = 0;
        modflowPresent = 1;
        mtModelExists = 0;
        mpModelDefined = 0;
    }
    void TearDown() override {
        for (GridHeader* g : {&gd3DGrid, &gd2DGrid}) {
            fnDeleteAllFunctions(&g->scalarDataSets);
            fnDeleteAllFunctions(&g->vectorDataSets);
        }
        mfDeleteModel();
        mfDeleteAllSP(3);
        mpiFreeLayerData();
        grid2_.reset();
        grid_.reset();
        log_.reset();
        scratch_.reset();
        vwFreeViewMatrices();
        ModuleCode = module_;
        mtDisplay = display_;
        mfDefaults = defaults_;
        orthoMode = orthoMode_;
        fnInactiveFlagsExist = flagsExist_;
        modflowPresent = mtModelExists = mpModelDefined = 0;
        GridsWithMaterials::TearDown();
    }

    // The grids (rows along -y, columns along +x, layers down) and the flow
    // model with IBOUND 1 and starting head 100 k + 10 i + j everywhere.
    void build(int ni, int nj, int nk, bool with2D = false) {
        grid_.emplace(true, -2, 1, -3, layerLines(nj), layerLines(ni), layerLines(nk));
        ASSERT_TRUE(grid_->built());
        if (with2D) {
            grid2_.emplace(false, -2, 1, 0, layerLines(nj), layerLines(ni), std::vector<double>{});
            ASSERT_TRUE(grid2_->built());
        }
        ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
        ASSERT_EQ(mfInitializeBCF(), 1);
        ASSERT_EQ(mfInitializeCellData(ni * nj * nk), 1);
        forEachCell([](int i, int j, int k, ModflowCellValues* m) {
            m->ibound = 1;
            m->startingHead = 100.0 * k + 10.0 * i + j;
        });
    }
    template <typename F>
    void forEachCell(F f) {
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        for (int k = 1; k <= nk; ++k)
            for (int j = 1; j <= nj; ++j)
                for (int i = 1; i <= ni; ++i) f(i, j, k, flow(i, j, k));
    }
    static GridCell* cell(int i, int j, int k) { return gdGet3DGridCell(i, j, k); }
    static ModflowCellValues* flow(int i, int j, int k) { return cell(i, j, k)->modelData->modflowValues; }
    // Sets a cell's IBOUND and its activity with it.
    static void setIbound(int i, int j, int k, int v) {
        flow(i, j, k)->ibound = v;
        cell(i, j, k)->active = v != 0;
    }
    static double head(int i, int j, int k) { return 100.0 * k + 10.0 * i + j; }
    // Layer k's record of a code and its matrix value at (i, j).
    static ArrayControl* record(int code, int k, int index = -1) { return mfiLayerArrayControl(code, k, index); }
    static double matrix(int code, int i, int j, int k) { return record(code, k)->values[j - 1][i - 1]; }
    static bool noMatrixLeft(int code, int nk) {
        for (int k = 1; k <= nk; ++k)
            if (record(code, k)->values) return false;
        return true;
    }
    // A one-step data set of a grid made from values, as the user would
    // have it; the list's active one.
    static DataSet* dataSet(GridHeader& grid, int module, const char* name, const std::vector<float>& values) {
        fnNewFunctionToScalarList(&grid.scalarDataSets, module, name, values.data(), static_cast<int>(values.size()),
                                  static_cast<int>(values.size()), 0.0f, 1.0f, nullptr);
        return grid.scalarDataSets.active;
    }
    // The values and flags of a data set's active step.
    static void read(DataSet* d, int count, std::vector<float>* values, std::vector<std::uint8_t>* flags) {
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->activeTimeStep, nullptr);
        ASSERT_TRUE(fnGetScalarDataFromBinaryFile(d->fileName.c_str(), d->activeTimeStep->fileOffset, count, count,
                                                  *values, *flags));
    }

    std::optional<zuvtest::DataSetScratch> scratch_;
    std::optional<MessageLog> log_;
    std::optional<BuiltGrid> grid_, grid2_;
    int module_ = 0;
    TransportDisplayOptions display_;
    MfDefaults defaults_;
    std::int32_t orthoMode_ = 0;
    std::uint8_t flagsExist_ = 0;
};
