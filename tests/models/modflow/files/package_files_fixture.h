// A flow model for the basic, output control and BCF file tests: the grids
// connected over a material list, a 3D grid built as the tests ask, the
// messages recorded, and at the end the model, its periods, the inactive
// values and the grid all gone.
#pragma once

#include <string>
#include <vector>

#include "data/datasets/inactive_values.h"
#include "data/grid/grid_display_options.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/cell_data.h"
#include "data/models/modflow/fortran/unit_files.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "support/scratch.h"
#include "../../../grid/grid_fixture.h"

class PackageFiles : public GridsWithMaterials {
protected:
    void SetUp() override {
        GridsWithMaterials::SetUp();
        gd3DGrid = GridHeader{};
        gd3DGrid.type = 1;
        setCodes(1, 2, 3);
        savedOrtho_ = orthoMode;
        fnClearInactiveValues();
        mtModelExists = 0;
    }
    void TearDown() override {
        mtModelExists = 0;
        mfDeleteModel();
        mfDeleteAllSP(3);
        mfFreeExternalUnitFiles();
        fnClearInactiveValues();
        orthoMode = savedOrtho_;
        GridsWithMaterials::TearDown();
    }
    static void setCodes(int i, int j, int k) {
        gd3DGrid.codeI = i;
        gd3DGrid.codeJ = j;
        gd3DGrid.codeK = k;
    }
    // Stress periods appended to the list.
    static void addPeriods(int count, double perlen = 10.0, int nstp = 1, double tsmult = 1.0) {
        for (int n = 0; n < count; ++n) {
            StressPeriod* last = mfStressPeriods;
            while (last && last->next) last = last->next;
            ASSERT_NE(mfInsertSP(last, perlen, nstp, tsmult, 0.0, 1000, 3), nullptr);
        }
    }
    // A unit grid of the size with a basic record, flow values on every
    // cell and `periods` periods of nstp steps.
    static void makeModel(int nlay, int nrow, int ncol, int periods, int nstp = 1) {
        ASSERT_TRUE(fdBuildUnitGrid(nrow, ncol, nlay));
        ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
        ASSERT_EQ(mfInitializeCellData(nlay * nrow * ncol), 1);
        addPeriods(periods, 10.0, nstp, 1.0);
    }
    // The BCF form in use: the unit in the slot of form 1, 2 or 3 alone.
    static void useForm(int form, int unit = 11) {
        for (int s : {mfIunitSlots.bcf1, mfIunitSlots.bcf2, mfIunitSlots.bcf3}) mfBasic->iunit[s] = 0;
        mfBasic->iunit[form == 1 ? mfIunitSlots.bcf1 : form == 2 ? mfIunitSlots.bcf2 : mfIunitSlots.bcf3] = unit;
    }
    // Everything a test made goes, and the grid is empty again with the codes.
    static void resetModel(int i = 1, int j = 2, int k = 3) {
        mtModelExists = 0;
        mfDeleteModel();
        mfDeleteAllSP(3);
        mfFreeExternalUnitFiles();
        gdiReleaseGridStorage(true);
        gd3DGrid = GridHeader{};
        gd3DGrid.type = 1;
        setCodes(i, j, k);
    }
    static int dims(int which) {
        int d[3] = {0, 0, 0};
        gdGet3DGridDimensions(&d[0], &d[1], &d[2]);
        return d[which];
    }
    static ModflowCellValues* values(int row, int column, int layer) {
        GridCell* c = gdGet3DGridCell(row, column, layer);
        return c && c->modelData ? c->modelData->modflowValues : nullptr;
    }

    MessageLog log;
    zuvtest::ScratchDir dir;

private:
    int savedOrtho_ = 0;
};
