// A flow model for the boundary-condition tests: a unit 3D grid of nlay x
// nrow x ncol cells (row = grid i, column = grid j, layer = grid k) and a
// list of stress periods; everything goes back at the end.
#pragma once

#include <vector>

#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "../../../grid/grid_fixture.h"

inline std::vector<double> bcUnitLines(int cells) {
    std::vector<double> lines;
    for (int n = 0; n <= cells; ++n) lines.push_back(n);
    return lines;
}

class BcModel {
public:
    BcModel(int nlay, int nrow, int ncol, int periods)
        : grid_(true, 1, 2, 3, bcUnitLines(nrow), bcUnitLines(ncol), bcUnitLines(nlay)) {
        StressPeriod* prev = nullptr;
        for (int n = 0; n < periods; ++n) {
            StressPeriod* p = mfNewSP();
            p->perlen = 1.0;
            p->prev = prev;
            (prev ? prev->next : mfStressPeriods) = p;
            prev = p;
        }
    }
    ~BcModel() {
        mfFreeRiver();
        mfFreeWell();
        mfFreeDrain();
        mfFreeGeneralHead();
        mfFreeSpecHead();
        mfFreeStream();
        mfFreeBarrier();
        mfFreeBCF(&mfBCF);
        mfFreeBasic(&mfBasic);
        mfDeleteAllSP(3);
    }
    BcModel(const BcModel&) = delete;
    BcModel& operator=(const BcModel&) = delete;

    bool built() const { return grid_.built(); }
    // Grid cell of file layer, row, column.
    GridCell* cell(int layer, int row, int column) const { return gdGet3DGridCell(row, column, layer); }
    static std::vector<StressPeriod*> periods() {
        std::vector<StressPeriod*> out;
        for (StressPeriod* p = mfStressPeriods; p; p = p->next) out.push_back(p);
        return out;
    }

private:
    BuiltGrid grid_;
};
