// The grids of LayerArrays with stress periods, the recharge and
// evapotranspiration packages and a working copy of one areal array; what
// a test makes is freed at its end.
#pragma once

#include <initializer_list>
#include <vector>

#include "ui/models/modflow/dialogs/sp_array_page.h"
#include "../../../datasets/scratch.h"
#include "layer_fixture.h"

class SpArrays : public LayerArrays {
protected:
    void TearDown() override {
        mfiFreeArrayCopy(&arrays_);
        LayerArrays::TearDown();
    }
    // The grids, periods of the given lengths and both packages.
    void buildModel(int ni, int nj, int nk, std::initializer_list<double> lengths, bool with2D = true) {
        build(ni, nj, nk, with2D);
        StressPeriod* last = nullptr;
        for (double length : lengths) {
            last = mfInsertSP(last, length, 1, 1.0, 0.0, 1000, 3);
            ASSERT_NE(last, nullptr);
        }
        ASSERT_EQ(mfInitializeRecharge(), 1);
        ASSERT_EQ(mfInitializeET(), 1);
    }
    // A working copy of the recharge flux with every period holding `fill`
    // times its multiplier `multiplier` in a matrix of its own, and flagged
    // as using the previous one's (period 1 excepted).
    void makeCopy(double fill, double multiplier, int kind = 4) {
        ASSERT_TRUE(mfiMakeArrayCopy(kind, &arrays_, &flags_, "test"));
        for (std::size_t p = 0; p < arrays_.size(); ++p) {
            ASSERT_TRUE(mfiOwnArrayEntry(arrays_, p));
            mfSetArrayValuesToConstant(&arrays_[p], fill);
            arrays_[p].cnstnt = multiplier;
            flags_[p] = p == 0 ? 0 : 1;
        }
    }
    // The value of column (i, j) in period p (from 1).
    double at(int p, int i, int j) const { return arrays_[static_cast<std::size_t>(p) - 1].values[j - 1][i - 1]; }
    // Every value of period p equals v.
    bool uniform(int p, double v) const {
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        for (int j = 1; j <= nj; ++j)
            for (int i = 1; i <= ni; ++i)
                if (at(p, i, j) != v) return false;
        return true;
    }
    // A data set of the 2D grid with the steps given, every cell of a step
    // holding the step's value.
    DataSet* uniformDataSet(const char* name, std::initializer_list<std::pair<double, float>> steps, int cells) {
        std::vector<StepSpec> specs;
        for (const auto& s : steps) specs.push_back({s.first, std::vector<float>(static_cast<std::size_t>(cells), s.second), {}});
        return makeDataSet(&gd2DGrid.scalarDataSets, name, specs, 0, dok2DGrid);
    }

    std::vector<ArrayControl> arrays_;
    std::vector<BYTE> flags_;
};
