// A 3D grid with the transport lists of a running program, and the clean-up
// that drops every model and list a test built.
#pragma once

#include <memory>
#include <vector>

#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "data/models/modpath/modpath_layer_data.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/mt3d_options.h"
#include "data/models/mt3d/species.h"
#include "../../grid/grid_fixture.h"

class TransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        mtRenewSpeciesList();
        mtRenewParameterList();
    }
    void TearDown() override {
        mtDeleteModel();
        mfDeleteModel();
        mfDeleteAllSP(3);
        mtFreeSpeciesList();
        mtFreeParameterList();
        mtDefaults = defaults_;
        mtDisplay = display_;
        mtTrnop = TransportPackageFlags();
        mtModelKind = 0;
        mtRT3DReactionType = 0;
        modflowPresent = mtModelExists = mpModelDefined = 0;
        grid_.reset();
    }
    // A grid of 3 columns, 2 rows and nk layers.
    void makeGrid(int nk) {
        std::vector<double> zs;
        for (int k = 0; k <= nk; ++k) zs.push_back(k);
        grid_ = std::make_unique<BuiltGrid>(true, 1, 2, 3, std::vector<double>{0, 1, 2, 3}, std::vector<double>{0, 1, 2}, zs);
    }
    static GridCell* cellAt(int n) { return gd3DGrid.cells[n]; }
    // Appends species to the current list, mobile ones first.
    static void addSpecies(int mobile, int immobile) {
        for (int n = 0; n < mobile + immobile; ++n) mtNewSpecies(mtSpecies)->mobile = n < mobile;
        mtCountMobileSpecies();
    }
    // Appends n periods through the stress-period code.
    static void addPeriods(int n) {
        StressPeriod* last = nullptr;
        for (StressPeriod* p = mfStressPeriods; p; p = p->next) last = p;
        for (int q = 0; q < n; ++q) last = mfInsertSP(last, 10.0, 1, 1.0, 0.0, 0, 3);
    }
    static int periodCount() {
        int n = 0;
        for (const StressPeriod* p = mfStressPeriods; p; p = p->next) ++n;
        return n;
    }

private:
    std::unique_ptr<BuiltGrid> grid_;
    MtDefaults defaults_ = mtDefaults;
    TransportDisplayOptions display_ = mtDisplay;
};
