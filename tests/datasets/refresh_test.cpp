// The value ranges of what is shown and the refresh after an object's
// active data set changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "data/display/contour_options.h"
#include "data/files/temp_directory.h"
#include "data/grid/grid.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "scratch.h"
#include "support/scratch.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

namespace {

DataSetTimeStep* addStep(DataSet* d, double time, double lo, double hi) {
    DataSetTimeStep* s = fniNewFunctionTimeStep(d);
    s->time = time;
    s->min = lo;
    s->max = hi;
    return s;
}

class RangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        keptTin_ = tinDisplay;
        keptFringes_ = fringeOptions;
        keptMesh_ = mesh2DDisplay;
        keptHooks_ = fnRefreshHooks;
        candidates_ = {scratch_.path().string()};
        daiSetTempDirectoryCandidates(&candidates_);
        daiForgetTempDirectory();
        tin_ = Tin{};
        tin_.visible = 1;
        tnFirstTin = tnActiveTin = &tin_;
        tinDisplay = TinDisplayOptions{};
        fringeOptions = FringeOptions{};
        mesh2DDisplay = Mesh2DDisplayOptions{};
    }
    void TearDown() override {
        fnDeleteAllFunctions(&tin_.vertices.scalarDataSets);
        fnDeleteAllFunctions(&me2DMesh.nodes.scalarDataSets);
        fnDeleteAllFunctions(&gd3DGrid.scalarDataSets);
        tnFirstTin = tnActiveTin = nullptr;
        ModuleCode = 0;
        daiSetTempDirectoryCandidates(nullptr);
        daiForgetTempDirectory();
        // The display options the cases set go back: fringes left on had a
        // later picture colour its scatter symbols by their values.
        tinDisplay = keptTin_;
        fringeOptions = keptFringes_;
        mesh2DDisplay = keptMesh_;
        // The contouring the cases run connects its range hook: the hooks
        // go back as they were found, those a program start had filled
        // included.
        fnRefreshHooks = keptHooks_;
    }
    // A data set on the TIN whose active step spans lo..hi.
    DataSet* tinData(double lo, double hi) {
        DataSet* d = fnNewFunction(&tin_.vertices.scalarDataSets);
        d->activeTimeStep = addStep(d, 0.0, lo, hi);
        d->min = lo;
        d->max = hi;
        tin_.vertices.scalarDataSets.active = d;
        return d;
    }
    zuvtest::ScratchDir scratch_;
    std::vector<std::string> candidates_;
    Tin tin_{};

private:
    TinDisplayOptions keptTin_{};
    FringeOptions keptFringes_{};
    Mesh2DDisplayOptions keptMesh_{};
    FnRefreshHooks keptHooks_{};
};

TEST_F(RangeTest, ScalarRangeGroupsTakeWhatIsShown) {
    tinData(2.0, 9.0);
    const struct {
        bool visible, contours, fringes;
        int group;
        double max, min;
        bool defaults;
    } cases[] = {
        {true, false, false, 0, 1.0, 0.0, true},   // no contours anywhere
        {true, true, false, 0, 9.0, 2.0, false},
        {true, false, true, 1, 9.0, 2.0, false},
        {true, false, false, 1, 1.0, 0.0, true},
        {true, false, false, 2, 9.0, 2.0, false},  // group 2 takes every object with data
        {false, true, true, 2, 1.0, 0.0, true},    // a hidden TIN never counts
    };
    for (const auto& c : cases) {
        tin_.visible = c.visible;
        tinDisplay.displayContours = c.contours;
        fringeOptions.displayFringes = c.fringes;
        double max = 0, min = 0;
        EXPECT_EQ(fnGetActiveScalarRange(&max, &min, c.group), c.defaults);
        EXPECT_EQ(max, c.max);
        EXPECT_EQ(min, c.min);
    }
    // Without contributors, an active 3D grid data set means no defaults.
    tin_.visible = 0;
    gd3DGrid.scalarDataSets.active = fnNewFunction(&gd3DGrid.scalarDataSets);
    double max = 0, min = 0;
    EXPECT_FALSE(fnGetActiveScalarRange(&max, &min, 0));
}

// With nothing contoured but a data set active on the 3D grid, the range
// stands in that element contouring used last (as the contouring module
// offers it); before any such pass, 1 and 0.
TEST_F(RangeTest, NothingContouredTakesTheLastElementContouringRange) {
    const ContourOptions options = contourOptions;
    const ContourLevelState levels = mcLevels;
    const double colorMin = cnColorMin, colorMax = cnColorMax;
    cnConnectContours();
    mcLevels = ContourLevelState{};  // as a fresh program has it
    DataSet* mesh = fnNewFunction(&me2DMesh.nodes.scalarDataSets);
    mesh->activeTimeStep = addStep(mesh, 0.0, 5.0, 9.0);
    me2DMesh.nodes.scalarDataSets.active = mesh;
    gd3DGrid.scalarDataSets.active = fnNewFunction(&gd3DGrid.scalarDataSets);
    double max = 0, min = 0;
    EXPECT_FALSE(fnGetActiveScalarRange(&max, &min, 0));
    EXPECT_EQ(max, 1.0);
    EXPECT_EQ(min, 0.0);
    // The 2D mesh contoured over its range, then its contours switched off.
    mesh2DDisplay.displayContours = 1;
    EXPECT_FALSE(fnGetActiveScalarRange(&max, &min, 0));
    mcInitContourIntervals(min, max);
    mesh2DDisplay.displayContours = 0;
    max = min = 0;
    EXPECT_FALSE(fnGetActiveScalarRange(&max, &min, 0));
    EXPECT_EQ(max, 9.0);
    EXPECT_EQ(min, 5.0);
    mcLevels = levels;
    contourOptions = options;
    cnColorMin = colorMin, cnColorMax = colorMax;
    gd3DGrid.scalarDataSets.active = nullptr;
    me2DMesh.nodes.scalarDataSets.active = nullptr;
}

TEST_F(RangeTest, VectorAndScatterRangesFallBackToZeroOne) {
    double max = 5, min = 5;
    EXPECT_TRUE(fnGetActiveVectorRange(&max, &min));
    EXPECT_EQ(max, 1.0);
    EXPECT_EQ(min, 0.0);
    max = min = 5;
    EXPECT_TRUE(fnGetActiveScatterRange(&max, &min, 8));
    EXPECT_EQ(max, 1.0);
    EXPECT_EQ(min, 0.0);
}

TEST_F(RangeTest, TimeWindowTakesTheStepsInsideOnly) {
    DataSet* d = tinData(0.0, 10.0);
    fnFreeFunctionTimeSteps(d);
    addStep(d, 1.0, 1.0, 3.0);
    addStep(d, 2.0, 2.0, 7.0);
    addStep(d, 5.0, 0.0, 10.0);
    d->activeTimeStep = d->timeSteps;
    const struct {
        double t1, t2;
        bool found;
        double max, min;
    } cases[] = {
        {3.0, 4.0, false, -1e37, 1e37},  // empty window: nothing found, nothing changed
        {1.0, 2.0, true, 7.0, 1.0},
        {0.0, 9.0, true, 10.0, 0.0},
    };
    for (const auto& c : cases) {
        double max = -1e37, min = 1e37;
        EXPECT_EQ(fnGetScalarRangeInTimeWindow(&max, &min, 3, c.t1, c.t2), c.found);
        EXPECT_EQ(max, c.max);
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(d->max, 10.0);
        EXPECT_EQ(d->min, 0.0);
    }
    double max = -1e37, min = 1e37;
    EXPECT_FALSE(fnGetScalarRangeInTimeWindow(&max, &min, 8, 0.0, 9.0));  // not a module with a window
}

TEST_F(RangeTest, EditedElevationsWidenTheMappedDataSet) {
    ModuleCode = 6;
    NodeList& nodes = me2DMesh.nodes;
    noInitNodeList(&nodes);
    DataSet* d = fnNewFunction(&nodes.scalarDataSets);
    nodes.scalarDataSets.mapped = nodes.scalarDataSets.active = d;
    d->activeTimeStep = addStep(d, 0.0, 0.0, 100.0);
    d->min = 0.0;
    d->max = 100.0;
    fnExtendMappedFunctionRange(500.0);
    EXPECT_EQ(d->activeTimeStep->max, 500.0);
    EXPECT_EQ(d->max, 500.0);
    fnExtendMappedFunctionRange(50.0);
    EXPECT_EQ(d->activeTimeStep->min, 0.0);

    // The loaded node values give the step exactly their range.
    MeshNode a{}, b{};
    a.value = 20.0f;
    b.value = 40.0f;
    a.next = &b;
    nodes.first = &a;
    fnUpdateMappedFunctionRange();
    EXPECT_EQ(d->activeTimeStep->min, 20.0);
    EXPECT_EQ(d->activeTimeStep->max, 40.0);
    EXPECT_EQ(d->min, 0.0);
    EXPECT_EQ(d->max, 500.0);
    nodes.first = nullptr;
}

TEST_F(RangeTest, RefreshLoadsTheTinAndEndsItsContours) {
    // A label of the old contours (labels are freed with delete).
    tin_.contourLabels = new ContourLabel{nullptr, 1, 2, 3, 4};
    TinVertex v{};
    v.id = 1;
    tin_.vertices.first = &v;
    tin_.vertices.count = 1;
    tin_.contoursCurrent = 1;
    tin_.vertices.scalarDataSets.active = makeDataSet(&tin_.vertices.scalarDataSets, "z", {{0.0, {42}, {}}}, 0, dokTin);
    fnRefreshActiveFunction(false, 3);
    EXPECT_EQ(v.value, 42.0f);
    EXPECT_EQ(tin_.contoursCurrent, 0);
    EXPECT_EQ(tin_.contourLabels, nullptr) << "the old labels go with the old contours";
    // Objects that are not there: nothing but the redraw request.
    fnRefreshActiveFunction(false, 10);
    fnRefreshActiveFunction(true, 9);
    tin_.vertices.first = nullptr;
}

}  // namespace
