// 3D natural neighbour chosen and run through the commands of the 3D
// scatter module's Interpolation menu, headless: Interp. Opts with the
// natural neighbour radio, then ...to 3D Grid with its dialog, against
// direct calls into the frame.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "../../../grid/grid_fixture.h"
#include "../../scatter/in_program.h"
#include "../../scatter/scatter_fixture.h"
#include "data/grid/grid.h"
#include "data/interp/frame/interp_options.h"
#include "ui/interp/frame/interp_dialogs.h"
#include "work/interp/natnb/natnb.h"
#include "support/dialog_driver.h"
#include "data/common/module_codes.h"

namespace {

class NaturalNeighbor3DMenus : public ScatterTest {};

TEST_F(NaturalNeighbor3DMenus, OptionsThenToThreeDimensionalGridMatchDirectCalls) {
    ModuleCode = 11;
    sc2DScatterSets = ScatterSetList{};
    sc3DScatterSets = ScatterSetList{&set_, &set_, 1};
    std::vector<std::array<double, 4>> points;
    std::vector<float> values;
    for (int k = 0; k < 30; ++k) {
        const double x = (k * 37 % 11) * 1.0 + k * 0.01, y = (k * 13 % 7) * 1.5 + k * 0.02,
                     z = (k * 5 % 3) * 2.0 + k * 0.03;
        addPoint(x, y, z);
        values.push_back(static_cast<float>(x + 2 * y - 3 * z));
    }
    addDataSet("conc", {{0.0, values, {}}});
    for (const TinVertex* v = set_.vertices.first; v; v = v->next)
        points.push_back({v->x, v->y, v->z, static_cast<double>(v->value)});
    BuiltGrid grid(true, 1, 2, 3, {1, 4, 7, 10}, {1, 4, 7}, {1, 2.5, 4}, 0, 0, 0, 0, 0);
    ASSERT_TRUE(grid.built());
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const int nodes = (ni + 1) * (nj + 1) * (nk + 1);
    std::vector<std::array<double, 3>> targets;
    for (int id = 1; id <= nodes; ++id) {
        double xyz[3];
        gdGet3DGridNodeXYZ(xyz, id);
        targets.push_back({xyz[0], xyz[1], xyz[2]});
    }
    inOptions3D.method = 0;
    nbOptions.nodalFunction = 1;
    nbOptions.nodalFunctionsFrom = 1;
    nbOptions.closestPoints = 12;
    runInProgram([&] {
        zuvtest::IdleScript script({
            zuvtest::whenShown(88, [] {
                zuvtest::chooseRadio(88, 90, 92, 91);
                zuvtest::clickItem(88, 1);
            }),
        });
        in3DInterpolationOptionsDialog();
    });
    ASSERT_EQ(inOptions3D.method, 1);
    // Watson mode, then insertion mode, which also draws its window.
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        nbOptions.weightMode = mode;
        interpolatedDataSetName = "conc_nn";
        runInProgram([&] {
            zuvtest::IdleScript script({zuvtest::whenShown(158, [] { zuvtest::clickItem(158, 1); })});
            scInterpolateFromScatteredDataToGrid(false, 10);
        });
        DataSet* made = gd3DGrid.scalarDataSets.active;
        ASSERT_NE(made, nullptr);
        ASSERT_EQ(made->numTimeSteps, 1);
        const std::vector<float> expected = direct3D(points, targets);
        ASSERT_EQ(static_cast<int>(expected.size()), nodes);
        EXPECT_EQ(valuesOf(made, made->timeSteps, nodes), expected);
        // A plane with gradient nodal functions comes back as the plane.
        for (int id = 1; id <= nodes; ++id) {
            const auto& t = targets[static_cast<std::size_t>(id - 1)];
            EXPECT_NEAR(expected[static_cast<std::size_t>(id - 1)], t[0] + 2 * t[1] - 3 * t[2], 1e-3) << id;
        }
        fnDeleteFunction(&gd3DGrid.scalarDataSets, &made);
    }
    // The set keeps its points.
    EXPECT_EQ(set_.vertices.count, 30);
}

}  // namespace
