// The layer contours of a model array on the 3D grid, seen three ways: the
// contour legend's title and range, the range statics of Contour Options
// opened from the Data menu of the 3D grid module, and the range the layer
// drawer contours over. The three agree, and a grid where no cell takes part
// falls back on the data sets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../../datasets/scratch.h"
#include "../../../grid/grid_fixture.h"
#include "../../../grid/model_cells.h"
#include "app/shell.h"
#include "data/datasets/dataset.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "ui/display/contour/legend_sources.h"
#include "data/display/contour_options.h"
#include "data/grid/display/grid_contours.h"
#include "ui/grid/display/grid_contours_ui.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modpath/modpath_options.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/mt3d_options.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/toolkit.h"

namespace model_layer_ranges_test {
namespace {

using zuvtest::Steps;
using zuvtest::operator+;
using zuvtest::step;

// What the test sets, put back when it ends.
struct Saved {
    ContourOptions contours = contourOptions;
    FringeOptions fringes = fringeOptions;
    Grid3DDisplayOptions grid3D = grid3DDisplay;
    BCDisplaySettings modflow = mfDisplay;
    MpDisplayOptions modpath = mpDisplay;
    TransportDisplayOptions mt3d = mtDisplay;
    ~Saved() {
        contourOptions = contours;
        fringeOptions = fringes;
        grid3DDisplay = grid3D;
        mfDisplay = modflow;
        mpDisplay = modpath;
        mtDisplay = mt3d;
    }
};

// A cell-centred 4 x 3 x 2 grid whose cells carry, by id (1 to 24), the
// active data set's value (id - 1) / 23 in 0..1, hydraulic conductivity in
// 2..50 and aquifer porosity in 0.1..0.3, and whose top layer's recharge
// concentration runs over 0.5..4.
struct ModelGrid {
    std::unique_ptr<BuiltGrid> grid;
    StressPeriod* period = nullptr;

    void build() {
        grid = std::make_unique<BuiltGrid>(true, 1, 2, 3, std::vector<double>{0, 10, 20, 30, 40},
                                           std::vector<double>{0, 10, 20, 30}, std::vector<double>{0, 5, 10});
        ASSERT_TRUE(grid->built());
        giveCellsModelValues();
        std::vector<float> values(24);
        for (int id = 1; id <= 24; ++id) {
            GridCell* c = gd3DGrid.cells[id - 1];
            values[id - 1] = static_cast<float>((id - 1) / 23.0);
            c->modelData->modflowValues->ibound = 1;
            c->modelData->modflowValues->hy = 2.0 + (id - 1) * 48.0 / 23.0;
            c->modelData->particleValues->aquiferPorosity = 0.1 + (id - 1) * 0.2 / 23.0;
            c->modelData->transportValues->icbund = 1;
        }
        DataSetList& list = gd3DGrid.scalarDataSets;
        list.active = makeDataSet(&list, "head", {{0.0, values, {}}}, 0, dok3DGrid);
        mfBCF = new BCFPackage;
        mfBCF->layers.resize(2);
        for (BCFLayer& l : mfBCF->layers) l.laycon = 1;
        mtSourceSink = new SourceSinkMixingPackage;
        mtSourceSink->frch = 1;
        mtTrnop.sourceSink = 1;
        period = new StressPeriod;
        period->crchArrays.resize(1);
        period->crchArrays[0].values = mxDoubleMatrix2D(0, 2, 0, 3);
        for (int j = 1; j <= 3; ++j)
            for (int i = 1; i <= 4; ++i) period->crchArrays[0].values[j - 1][i - 1] = 0.5 + ((j - 1) * 4 + i - 1) * 3.5 / 11.0;
        mfStressPeriods = period;
        modflowPresent = mpModelDefined = mtModelExists = 1;
        mfDisplay.layerContourArray = 1;      // "Hyd Cond"
        mpDisplay.layerContourValue = 0;      // "Aq Lay Poros"
        mtDisplay.layerContourValue = 5;      // "Ar Rchrg"
        mtDisplay.rechargeStressPeriod = 1;
        mtDisplay.currentSpecies = 0;
        grid3DDisplay.displayGridContours = 0;
        grid3DDisplay.displayLayerContours = 1;
        // The fringes show the 3D grid's data set, which titles the legend
        // when no layer array does.
        fringeOptions.displayFringes = 1;
    }
    // The model records go before the program ends; the grid after.
    void dropModels() {
        modflowPresent = mpModelDefined = mtModelExists = 0;
        mfStressPeriods = nullptr;
        if (period) mxFreeDoubleMatrix2D(period->crchArrays[0].values, 0, 2, 0, 3);
        delete period;
        period = nullptr;
        mfFreeBCF(&mfBCF);
        delete mtSourceSink;
        mtSourceSink = nullptr;
        mtTrnop = TransportPackageFlags();
    }
    ~ModelGrid() {
        fnDeleteAllFunctions(&gd3DGrid.scalarDataSets);
        grid.reset();
    }
};

struct Seen {
    std::string title;
    double legendMin = 0, legendMax = 0;
    std::vector<std::string> statics;
    bool drawn = false;
    double drawnMin = 0, drawnMax = 0;
};

class ModelLayerRanges : public zuvtest::ProgramRunTest {};

TEST_F(ModelLayerRanges, TheLegendTheDialogAndTheDrawerAgree) {
    Saved saved;
    ModelGrid model;
    const struct Row {
        const char* name;
        int option;
        bool active;
        const char* title;
        double minimum, maximum;
        std::vector<std::string> statics;
    } rows[] = {
        {"the data set", 0, true, "head", 0.0, 1.0, {"0.0000", "1.0000", "1.0000"}},
        {"MODFLOW hydraulic conductivity", 1, true, "Layer: Hyd Cond", 2.0, 50.0, {"2.0000", "50.0000", "48.0000"}},
        {"MODPATH aquifer porosity", 2, true, "Layer: Aq Lay Poros", 0.1, 0.3, {"0.1000", "0.3000", "0.2000"}},
        {"MT3D recharge concentration", 3, true, "Layer: Ar Rchrg", 0.5, 4.0, {"0.5000", "4.0000", "3.5000"}},
        {"every cell inactive", 1, false, "head", 0.0, 0.0, {"?", "?", "?"}},
    };
    std::vector<Seen> seen(std::size(rows));
    Steps steps{step([&] {
        model.build();
        gsSwitchModule(MODULE_3DGRID);
    })};
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        const Row& row = rows[r];
        Seen& s = seen[r];
        steps = steps + Steps{step([&row, &s] {
                    grid3DDisplay.layerContouringOption = row.option;
                    for (int id = 1; id <= 24; ++id) gd3DGrid.cells[id - 1]->active = row.active ? 1 : 0;
                    char title[256] = "";
                    BYTE exponent = 0;
                    cnGetScalarLegend(&s.legendMin, &s.legendMax, title, sizeof title, &exponent, 0);
                    s.title = title;
                    BYTE interrupt = 0;
                    cnLevels.dataMin = cnLevels.dataMax = -7;
                    s.drawn = gdiDisplay3DGridLayerCellCenteredContours(0, &interrupt);
                    s.drawnMin = cnLevels.dataMin;
                    s.drawnMax = cnLevels.dataMax;
                })} +
                zuvtest::menu({"Data", "Contour Opts..."}) +
                Steps{zuvtest::whenShown(6, [&s] {
                          for (int id : {17, 18, 19}) s.statics.push_back(zuvtest::text(zuvtest::dialogItem(6, id)));
                          zuvtest::clickItem(6, 2);
                      }),
                      [] { return !tkIsWindowShown(6); }};
    }
    steps.push_back(step([&] {
        for (int id = 1; id <= 24; ++id) gd3DGrid.cells[id - 1]->active = 1;
        model.dropModels();
    }));
    EXPECT_TRUE(run(steps));
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        const Row& row = rows[r];
        const Seen& s = seen[r];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(s.title, row.title);
        EXPECT_EQ(s.statics, row.statics);
        if (!row.active) {
            // No cell takes part: nothing is contoured, and no range is made
            // of the empty array's fill values.
            EXPECT_FALSE(s.drawn);
            EXPECT_EQ(s.drawnMin, -7);
            continue;
        }
        EXPECT_DOUBLE_EQ(s.legendMin, row.minimum);
        EXPECT_DOUBLE_EQ(s.legendMax, row.maximum);
        EXPECT_TRUE(s.drawn);
        EXPECT_DOUBLE_EQ(s.drawnMin, row.minimum);
        EXPECT_DOUBLE_EQ(s.drawnMax, row.maximum);
    }
}

}  // namespace
}  // namespace model_layer_ranges_test
