// A transport model on a 3D grid in the transport files' orientation and
// the clean-up of everything a reader may have made (grid, periods,
// species, inactive values).
#pragma once

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/datasets/inactive_values.h"
#include "ui/files/new_project.h"
#include "data/grid/grid.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "work/models/mt3d/files/btn_file.h"
#include "work/models/mt3d/files/transport_arrays.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/mt3d_options.h"
#include "data/models/mt3d/species.h"
#include "../transport_fixture.h"

namespace btntest {

class BtnTest : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        fnClearInactiveValues();
        // The axis codes a new grid takes (the settings' defaults).
        if (!gd3DGrid.cells) gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
    }
    void TearDown() override {
        TransportTest::TearDown();
        dropGrid();
        fnClearInactiveValues();
    }
    // Drops the grid however it was made (the fixture's or the reader's
    // unit grid) and leaves the transport files' axis codes for the next.
    // It goes as the program deletes a grid, which also ends the ortho view
    // a reader turned on over the fixture's grid.
    void dropGrid() {
        const bool made = built_ || gd3DGrid.cells;
        if (gd3DGrid.cells) daDelete3DGrid();
        built_.reset();
        if (made) BuiltGrid::release(true);
        gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
    }
    // A grid of nrow x ncol x nlay cells, rows along -y, columns along +x,
    // layers down; the widths given run from the start of each axis.
    void makeGrid(const std::vector<double>& xs, const std::vector<double>& ys, const std::vector<double>& zs) {
        dropGrid();
        built_ = std::make_unique<BuiltGrid>(true, -2, 1, -3, xs, ys, zs);
    }
    static std::vector<double> lines(int n, double step = 1.0) {
        std::vector<double> out{0.0};
        for (int q = 0; q < n; ++q) out.push_back(out.back() + step);
        return out;
    }
    // A model of the given species on the current grid, nper periods.
    static void makeModel(int mobile, int immobile, int nper) {
        for (int n = 0; n < mobile + immobile; ++n) mtNewSpecies(mtSpecies)->mobile = n < mobile;
        mtCountMobileSpecies();
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        ASSERT_TRUE(mtInitializeCellData(ni * nj * nk));
        ASSERT_TRUE(mtInitializeBasic());
        ASSERT_TRUE(mtInitializeOutput());
        StressPeriod* last = nullptr;
        for (int p = 0; p < nper; ++p) last = mfInsertSP(last, 10.0 * (p + 1), p + 1, 1.0 + 0.5 * p, 0.25 * p, 100 + p, 3);
        mtBasic->heading1 = "A heading";
        mtBasic->heading2 = "Another";
    }
    static TransportCellData* cellValues(int i, int j, int k) {
        return gdGet3DGridCell(i, j, k)->modelData->transportValues;
    }

    std::unique_ptr<BuiltGrid> built_;
};

}  // namespace btntest
