// Resize Layer Thickness for Display: the layer boundaries from the
// rectangular grid's layer data or from the mean elevations of the cells,
// the origin moved to the lowest boundary, and the grid's pictures marked
// for rebuilding.
#include <gtest/gtest.h>

#include <vector>

#include "../modpath_fixture.h"
#include "ui/grid/display/grid_display.h"
#include "data/grid/grid_display_options.h"
#include "data/models/modpath/display/layer_resize.h"
#include "data/models/modpath/modpath_layer_data.h"

namespace layer_resize_test {
namespace {

using mptest::ModpathTest;

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

class LayerResize : public ModpathTest {
protected:
    // Two by two columns, three layers 10 thick; the flow values give
    // layer 1 tops 30, 32, 34, 36 and thicknesses 10, 10, 12, 12; layer 2
    // thicknesses 4, 6, 8 and one negative; layer 3 only negative ones.
    void SetUp() override {
        ModpathTest::SetUp();
        makeGrid(even(2, 5.0), even(2, 5.0), even(3, 10.0));
        addFlowValues();
        ASSERT_TRUE(mpInitializeModel());
        const double tops[4] = {30, 32, 34, 36};
        const double thickness[3][4] = {{10, 10, 12, 12}, {4, 6, 8, -1}, {-1, -1, -1, -1}};
        for (int k = 1; k <= 3; ++k)
            for (int n = 0; n < 4; ++n) {
                ModflowCellValues* v = flow(1 + n / 2, 1 + n % 2, k);
                v->top = tops[n] - 20.0 * (k - 1);
                v->bot = v->top - thickness[k - 1][n];
            }
        savedOrigin_ = gd3DGrid.originZ;
        savedFlags_ = {gd3DGridDisplayValid, gdShellCurrent, gd3DGridContourListsValid, layerContoursValid};
        gd3DGridDisplayValid = gdShellCurrent = gd3DGridContourListsValid = layerContoursValid = 1;
    }
    void TearDown() override {
        gd3DGrid.originZ = savedOrigin_;
        gd3DGridDisplayValid = savedFlags_[0];
        gdShellCurrent = savedFlags_[1];
        gd3DGridContourListsValid = savedFlags_[2];
        layerContoursValid = savedFlags_[3];
        ModpathTest::TearDown();
    }
    static std::vector<double> coordinates() {
        return std::vector<double>(gd3DGrid.coordZ, gd3DGrid.coordZ + gd3DGrid.countZ + 1);
    }

private:
    double savedOrigin_ = 0.0;
    std::vector<int> savedFlags_;
};

TEST_F(LayerResize, MeanValuesOfTheLayers) {
    // Layer 0 is layer 1's mean top; a layer without a cell of
    // non-negative thickness, or past the grid, gives 0.
    const double want[] = {33.0, 11.0, 6.0, 0.0, 0.0};
    for (int k = 0; k <= 4; ++k) EXPECT_DOUBLE_EQ(mpiGetLayerMeanValue(k), want[k]) << "layer " << k;
}

TEST_F(LayerResize, BoundariesByGridKind) {
    struct Case {
        const char* what;
        int igrid;
        double bottom;
        std::vector<double> aquifer;
        double origin;
        std::vector<double> coordinates;  // from the bottom
    };
    const std::vector<Case> cases = {
        // Boundaries 15, 10, 7, 5: layer 2's top is layer 1's bottom, as
        // the layer data leaves out the confining beds.
        {"rectangular", 1, 10.0, {5, 3, 2}, 5.0, {0, 2, 5, 10}},
        {"rectangular, thicknesses missing for lower layers", 1, 10.0, {5}, 10.0, {0, 0, 0, 5}},
        // Boundaries 33, 22, 16, 16 from the means.
        {"from the cells", 0, 99.0, {5, 3, 2}, 16.0, {0, 0, 6, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mpLayerData->igrid = c.igrid;
        mpLayerData->bottomElevation = c.bottom;
        mpLayerData->aquiferThickness = c.aquifer;
        gd3DGridDisplayValid = gdShellCurrent = gd3DGridContourListsValid = layerContoursValid = 1;
        ASSERT_TRUE(mpiResizeLayersForDisplay());
        EXPECT_DOUBLE_EQ(gd3DGrid.originZ, c.origin);
        EXPECT_EQ(coordinates(), c.coordinates);
        EXPECT_DOUBLE_EQ(gd3DGrid.lengthZ, c.coordinates.back());
        EXPECT_EQ(gd3DGridDisplayValid + gdShellCurrent + gd3DGridContourListsValid + layerContoursValid, 0);
    }
}

TEST_F(LayerResize, WithoutLayerDataTheGridStays) {
    mpDeleteModel();
    const std::vector<double> before = coordinates();
    const double origin = gd3DGrid.originZ;
    EXPECT_FALSE(mpiResizeLayersForDisplay());
    EXPECT_EQ(coordinates(), before);
    EXPECT_EQ(gd3DGrid.originZ, origin);
    EXPECT_EQ(gd3DGridDisplayValid, 1);
}

}  // namespace
}  // namespace layer_resize_test
