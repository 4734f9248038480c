// The colour legends' titles, ranges and exponent flags, from the objects
// shown: shared and different names, transient titles, "__NONE__", the
// fixed layer titles, the range rules and the vector legend.
#include <gtest/gtest.h>

#include <string>

#include "../../grid/grid_fixture.h"
#include "../../grid/model_cells.h"
#include "../../render/tin_builder.h"
#include "data/datasets/dataset.h"
#include "ui/display/contour/legend_sources.h"
#include "data/display/contour_options.h"
#include "data/geology/cross_section_options.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/mesh/mesh_options.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/mt3d/mt3d_options.h"
#include "data/display/vector_options.h"
#include "data/tin/tin_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modpath/modpath_options.h"

namespace {

// A data set with one or two time steps of the given range, the second
// step active.
struct FakeDataSet {
    // The pointers in set lead into this array, so a copy of the object would still point at the
    // steps of the one it was copied from. Build it in place and keep it alive while a grid or TIN
    // refers to its set.
    DataSetTimeStep steps[2] = {};
    DataSet set{};
    // Both steps get the same range and time, so the choice of active step cannot alter the
    // expected range. With two steps and time 2.5 a name such as "Head" is expected to come out as
    // "Head : 2.500"; with one step the time is left off.
    FakeDataSet(const char* name, double minimum, double maximum, int stepCount = 1, double time = 0.0) {
        set.name = name;
        set.numTimeSteps = stepCount;
        steps[0].next = stepCount > 1 ? &steps[1] : nullptr;
        for (DataSetTimeStep& s : steps) {
            s.min = minimum;
            s.max = maximum;
            s.time = time;
        }
        set.timeSteps = &steps[0];
        set.activeTimeStep = stepCount > 1 ? &steps[1] : &steps[0];
    }
};

// Saves every option the legends read and leaves no object behind.
class LegendSources : public ::testing::Test {
protected:
    // The initialisers copy the global options before the body resets them, so the members hold
    // the values from before the test. The body then turns contours and fringes off, and a test
    // switches on just what it needs.
    LegendSources()
        : contours(contourOptions), fringes(fringeOptions), tinOptions_(tinDisplay), grid2D(grid2DDisplay),
          grid3D(grid3DDisplay), mesh2D(mesh2DDisplay), sections(crossSectionOptions), modflow(mfDisplay),
          mt3d(mtDisplay), vectors(vectorOptions) {
        contourOptions = ContourOptions();
        fringeOptions = FringeOptions();
        tinDisplay.displayContours = 0;
        grid2DDisplay.displayContours = 0;
        grid3DDisplay.displayGridContours = 0;
        grid3DDisplay.displayLayerContours = 0;
        fringeOptions.displayFringes = 0;
    }
    // Besides putting the options back, this clears the global grid pointers. They may refer to
    // cells2D or to data sets local to a test body, which do not outlive the test.
    ~LegendSources() override {
        contourOptions = contours;
        fringeOptions = fringes;
        tinDisplay = tinOptions_;
        grid2DDisplay = grid2D;
        grid3DDisplay = grid3D;
        mesh2DDisplay = mesh2D;
        crossSectionOptions = sections;
        mfDisplay = modflow;
        mtDisplay = mt3d;
        modflowPresent = mtModelExists = 0;
        gd2DGrid.cells = nullptr;
        gd3DGrid.cells = nullptr;
        gd2DGrid.scalarDataSets = DataSetList{};
        gd2DGrid.vectorDataSets = DataSetList{};
        gd3DGrid.scalarDataSets = DataSetList{};
        vectorOptions = vectors;
    }

    // The 2D grid counts as present while this holds its cells.
    GridCell* cells2D[1] = {nullptr};

    // Asks for the contour legend, as the last argument is 0, and returns its title. The call must
    // succeed even when nothing is shown: the title is then "__NONE__" and the result is still
    // true.
    static std::string scalarTitle() {
        char title[256] = "";
        double lo = 0, hi = 0;
        BYTE exponent = 0;
        EXPECT_TRUE(cnGetScalarLegend(&lo, &hi, title, sizeof title, &exponent, 0));
        return title;
    }

private:
    ContourOptions contours;
    FringeOptions fringes;
    TinDisplayOptions tinOptions_;
    Grid2DDisplayOptions grid2D;
    Grid3DDisplayOptions grid3D;
    Mesh2DDisplayOptions mesh2D;
    CrossSectionOptions sections;
    BCDisplaySettings modflow;
    TransportDisplayOptions mt3d;
    VectorOptions vectors;
};

// Each row sets up a TIN and perhaps a 2D grid, then compares the title. Equal names share one
// title, different names give "SCALAR", and an object with neither contours nor fringes shown does
// not count. With "Head" on the TIN and "Conc" on the grid, turning off the TIN's contours leaves
// "Conc", while fringes alone bring both back in and give "SCALAR".
TEST_F(LegendSources, TitlesFromTheTinAndTheGridShown) {
    struct Case {
        const char* tinName;
        int tinSteps;
        const char* gridName;  // null: no 2D grid
        BYTE tinContours, gridContours, fringes;
        const char* title;
    } cases[] = {
        {"Head", 1, nullptr, 1, 0, 0, "Head"},
        {"Head", 2, nullptr, 1, 0, 0, "Head : 2.500"},
        {"Head", 1, "Head", 1, 1, 0, "Head"},
        {"Head", 2, "Head", 1, 1, 0, "Head : 2.500"},
        {"Head", 1, "Conc", 1, 1, 0, "SCALAR"},
        {"Head", 1, "Conc", 0, 1, 0, "Conc"},
        {"Head", 1, "Conc", 0, 0, 0, "__NONE__"},
        // Fringes count as well as contours.
        {"Head", 1, "Conc", 0, 0, 1, "SCALAR"},
    };
    for (const Case& c : cases) {
        TestTin tin("t", 1, 1, 10.0);
        FakeDataSet tinData(c.tinName, 0.0, 10.0, c.tinSteps, 2.5);
        // The grid's data has one step, so in the row where both names are "Head" and the title
        // carries a time, that time comes from the TIN's data.
        FakeDataSet gridData(c.gridName ? c.gridName : "", 0.0, 10.0);
        tin.tin()->vertices.scalarDataSets.active = &tinData.set;
        if (c.gridName) {
            gd2DGrid.cells = cells2D;
            gd2DGrid.scalarDataSets.active = &gridData.set;
        }
        tinDisplay.displayContours = c.tinContours;
        grid2DDisplay.displayContours = c.gridContours;
        fringeOptions.displayFringes = c.fringes;
        EXPECT_EQ(scalarTitle(), c.title) << c.tinName << " " << (c.gridName ? c.gridName : "-");
        // The data sets are destroyed before tin, which was declared first, so the pointers to
        // them are cleared while they still exist. Clearing the cells also makes the next row
        // start without a 2D grid.
        tin.tin()->vertices.scalarDataSets.active = nullptr;
        gd2DGrid.cells = nullptr;
        gd2DGrid.scalarDataSets.active = nullptr;
    }
}

// A model's layer array titles the legend while some cell takes part in
// its layer contours; otherwise the data sets shown decide.
TEST_F(LegendSources, ModelLayerContoursHaveFixedTitles) {
    // Two cells, layers 1 and 2, with every model's values.
    BuiltGrid grid(true, 1, 2, 3, {0, 1}, {0, 1}, {0, 1, 2});
    giveCellsModelValues();
    // The package is a global allocated here and released by mfFreeBCF at the end of the test. Its
    // layers must match the two layers of the grid.
    mfBCF = new BCFPackage;
    mfBCF->layers.resize(2);
    // In MODFLOW a LAYCON of 0 goes with transmissivity and 1 with hydraulic conductivity, so
    // there is a layer for the "Trans" row as well as one for the "Hyd Cond" row.
    mfBCF->layers[0].laycon = 0;
    mfBCF->layers[1].laycon = 1;
    FakeDataSet gridData("Head", 0.0, 1.0);
    // The grid's own active set is kept and put back before the grid is destroyed, because
    // gridData goes out of scope first.
    DataSet* const elevation = gd3DGrid.scalarDataSets.active;
    gd3DGrid.scalarDataSets.active = &gridData.set;
    grid3DDisplay.displayLayerContours = 1;
    struct Case {
        // The option picks the source: 0 the data set, 1 MODFLOW, 2 MODPATH and 3 MT3D. The value
        // picks the array within that model. The first row has all three models present and still
        // expects "Head", so a model's presence alone is not enough.
        int option, value;
        BYTE modflow, modpath, mt3d, cellsActive;
        const char* title;
    } cases[] = {
        {0, 0, 1, 1, 1, 1, "Head"},
        {1, 0, 1, 0, 0, 1, "Layer: Trans"},
        {1, 1, 1, 0, 0, 1, "Layer: Hyd Cond"},
        {1, 2, 1, 0, 0, 1, "Layer: Leak"},
        {1, 7, 1, 0, 0, 1, "Layer: St Hd"},
        {2, 0, 0, 1, 0, 1, "Layer: Aq Lay Poros"},
        {3, 1, 0, 0, 1, 1, "Layer: HTOP"},
        {3, 2, 0, 0, 1, 1, "Layer: Thick"},
        {3, 3, 0, 0, 1, 1, "Layer: Poros"},
        // Without the model, or without a cell that takes part, the layer
        // array titles nothing and no other data set is shown.
        {1, 2, 0, 0, 0, 1, "__NONE__"},
        {3, 2, 0, 0, 1, 0, "__NONE__"},
        // Recharge is read from a stress period: there is none here.
        {1, 8, 1, 0, 0, 1, "__NONE__"},
    };
    for (const Case& c : cases) {
        grid3DDisplay.layerContouringOption = c.option;
        // The same value goes to all three models' settings, and the option alone decides which of
        // them matters.
        mfDisplay.layerContourArray = c.value;
        mpDisplay.layerContourValue = c.value;
        mtDisplay.layerContourValue = c.value;
        modflowPresent = c.modflow;
        mpModelDefined = c.modpath;
        mtModelExists = c.mt3d;
        for (int k = 1; k <= 2; ++k) grid.cell(1, 1, k)->active = c.cellsActive;
        char title[256] = "";
        // Starting at 9, a value the call never writes, makes the checks below fail if a flag is
        // left untouched instead of being set to 0 or 1.
        BYTE modflow = 9, modpath = 9, mt3d = 9;
        const DataSet* d = cnGetScalarLegendSource(title, sizeof title, &modflow, &modpath, &mt3d);
        // When a data set is returned, its title is made here. Otherwise the title written by the
        // previous call stands, whether a fixed layer title or "__NONE__".
        if (d) cnDataSetLegendTitle(d, title, sizeof title);
        // The fixed titles begin with "Layer:", while "Head" and "__NONE__" do not, so the first
        // letter tells the rows apart. A flag is expected to be 1 just for the model whose array
        // gives the title.
        const bool fixed = c.title[0] == 'L';
        EXPECT_STREQ(title, c.title) << c.option << " " << c.value;
        EXPECT_EQ(modflow, fixed && c.option == 1 ? 1 : 0);
        EXPECT_EQ(modpath, fixed && c.option == 2 ? 1 : 0);
        EXPECT_EQ(mt3d, fixed && c.option == 3 ? 1 : 0);
    }
    gd3DGrid.scalarDataSets.active = elevation;
    mfFreeBCF(&mfBCF);
    // The fixture neither saves nor resets these two MODPATH globals, so the test has to do it.
    mpModelDefined = 0;
    mpDisplay = MpDisplayOptions();
}

// Shows which source wins for the range. A specified fringe range applies to the fringe legend
// alone. With specified values the range runs from the first to the last, so 0 2 5 gives 0 to 5,
// but 0 0 5 or a single value falls back to the data's -4 to 40. The range 1 to 2 is used with
// interval option 1, not with option 2, even though useRange is set in two of those rows.
TEST_F(LegendSources, TheRangeRules) {
    TestTin tin("t", 1, 1, 10.0);
    FakeDataSet data("Head", -4.0, 40.0);
    tin.tin()->vertices.scalarDataSets.active = &data.set;
    tinDisplay.displayContours = 1;
    fringeOptions.displayFringes = 1;
    fringeOptions.minimum = 7.0;
    fringeOptions.maximum = 9.0;
    struct Case {
        const char* what;
        BYTE fringe, fringeRange;
        int intervalOption;
        std::vector<float> values;
        BYTE useRange;
        double minimum, maximum;
    } cases[] = {
        {"fringe range", 1, 1, 2, {0, 2, 5}, 1, 7.0, 9.0},
        {"fringe range ignored by contours", 0, 1, 0, {}, 0, -4.0, 40.0},
        {"values 0 2 5", 0, 0, 2, {0, 2, 5}, 1, 0.0, 5.0},
        {"values 0 0 5 take the data", 0, 0, 2, {0, 0, 5}, 1, -4.0, 40.0},
        {"one value takes the data", 0, 0, 2, {3}, 0, -4.0, 40.0},
        {"specified range", 0, 0, 1, {}, 1, 1.0, 2.0},
        {"data range", 1, 0, 0, {}, 0, -4.0, 40.0},
    };
    for (const Case& c : cases) {
        fringeOptions.specifiedRange = c.fringeRange;
        contourOptions.intervalOption = c.intervalOption;
        contourOptions.specifiedCount = static_cast<int>(c.values.size());
        // Entries past the count keep what an earlier row wrote. In the row with the single value
        // 3, the entries after it still hold 0 and 5, so the count must bound the reading.
        for (std::size_t i = 0; i < c.values.size(); ++i) contourOptions.specified[i].value = c.values[i];
        contourOptions.useSpecifiedRange = c.useRange;
        // 1 to 2 differs from the data, fringe and value ranges, so the result reveals which
        // source was used.
        contourOptions.specifiedMin = 1.0;
        contourOptions.specifiedMax = 2.0;
        double lo = 0, hi = 0;
        char title[64] = "";
        BYTE exponent = 0;
        EXPECT_TRUE(cnGetScalarLegend(&lo, &hi, title, sizeof title, &exponent, c.fringe));
        EXPECT_DOUBLE_EQ(lo, c.minimum) << c.what;
        EXPECT_DOUBLE_EQ(hi, c.maximum) << c.what;
        EXPECT_STREQ(title, "Head") << c.what;
    }
    tin.tin()->vertices.scalarDataSets.active = nullptr;
}

// The exponent form is expected when the maximum is above 1000000, or when the minimum is not zero
// and its size is below 0.0001. Both bounds are exclusive: 1000000 and 0.0001 themselves stay
// plain. A large negative minimum such as -2e6 does not count.
TEST_F(LegendSources, ExponentFormAtTheBounds) {
    TestTin tin("t", 1, 1, 10.0);
    tinDisplay.displayContours = 1;
    struct Case {
        double minimum, maximum;
        BYTE exponent;
    } cases[] = {{0.0, 10.0, 0},        {0.0, 1000000.0, 0}, {0.0, 1000000.5, 1}, {0.00009999, 1.0, 1},
                 {-0.00009999, 1.0, 1}, {0.0001, 1.0, 0},    {-2e6, -1.0, 0}};
    for (const Case& c : cases) {
        FakeDataSet data("Head", c.minimum, c.maximum);
        tin.tin()->vertices.scalarDataSets.active = &data.set;
        double lo = 0, hi = 0;
        char title[64] = "";
        BYTE exponent = 9;
        cnGetScalarLegend(&lo, &hi, title, sizeof title, &exponent, 0);
        EXPECT_EQ(exponent, c.exponent) << c.minimum << " " << c.maximum;
        // The data set ends with this pass of the loop while the TIN lives on, so the pointer is
        // cleared each time.
        tin.tin()->vertices.scalarDataSets.active = nullptr;
    }
}

// The steps build on each other: no vector data, then the TIN alone, then the TIN with a 2D grid,
// and last a specified range. Unlike the scalar legend, this one returns false when there is
// nothing to show.
TEST_F(LegendSources, TheVectorLegend) {
    TestTin tin("t", 1, 1, 10.0);
    char title[64] = "";
    double lo = 0, hi = 0;
    BYTE exponent = 0;
    tinDisplay.displayVectors = 1;
    // No vectors shown: no legend.
    EXPECT_FALSE(cnGetVectorLegend(&lo, &hi, title, sizeof title, &exponent));

    FakeDataSet velocity("Velocity", 0.5, 3.0, 2, 1.25);
    tin.tin()->vertices.vectorDataSets.active = &velocity.set;
    ASSERT_TRUE(cnGetVectorLegend(&lo, &hi, title, sizeof title, &exponent));
    EXPECT_STREQ(title, "Velocity : 1.250");
    EXPECT_DOUBLE_EQ(lo, 0.5);
    EXPECT_DOUBLE_EQ(hi, 3.0);

    // A different name on the 2D grid.
    FakeDataSet flux("Flux", 0.0, 1.0);
    gd2DGrid.cells = cells2D;
    gd2DGrid.vectorDataSets.active = &flux.set;
    grid2DDisplay.displayVectors = 1;
    ASSERT_TRUE(cnGetVectorLegend(&lo, &hi, title, sizeof title, &exponent));
    EXPECT_STREQ(title, "VECTOR");
    // The ranges are merged: the lower of 0.5 from the TIN and 0 from the grid.
    EXPECT_DOUBLE_EQ(lo, 0.0);

    // The user's range, and an empty one.
    vectorOptions.useSpecifiedRange = 1;
    // Equal limits leave no range to show, so the call returns false although vectors are still
    // displayed.
    vectorOptions.rangeMin = vectorOptions.rangeMax = 2.0;
    EXPECT_FALSE(cnGetVectorLegend(&lo, &hi, title, sizeof title, &exponent));
    // The TIN outlives velocity, so its pointer is cleared here; the grid's pointer to flux is
    // cleared by the fixture's destructor.
    tin.tin()->vertices.vectorDataSets.active = nullptr;
}

}  // namespace
