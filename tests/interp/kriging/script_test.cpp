// Kriging through the interpolation drivers and a script replayed in a
// fresh session: the script's card block brings back the model and the
// settings, and the replay gives the same values.
#include <fstream>
#include <sstream>

#include "../scatter/scatter_fixture.h"
#include "data/interp/kriging/kriging.h"
#include "ui/interp/scatter/interp_script.h"

namespace {

// The fixture keeps the user's kriging settings aside and points the script at a file in the
// test's own directory. The test runs kriging once directly, writes the script, wipes the
// session's state and replays, so whatever the second run knows of the model must have come from
// the file.
class KrigingScripts : public ScatterTest {
protected:
    void SetUp() override {
        ScatterTest::SetUp();
        saved_ = krigingSettings;
        scriptFileName = (dir_.path() / "run.srp").string();
        scriptCreateReplace = 1;
    }
    void TearDown() override {
        // The current model is a global as well, so it is cleared to keep it from reaching the
        // next test.
        currentKrigingData = nullptr;
        krigingSettings = saved_;
        ScatterTest::TearDown();
    }
    KrigingSettings saved_;
};

TEST_F(KrigingScripts, AScriptKrigesInAFreshSessionAsTheInteractiveRunDid) {
    const double xs[] = {0, 4, 9, 1, 6, 10, 0, 5, 10, 3};
    const double ys[] = {0, 1, 0, 5, 4, 5, 10, 9, 10, 7};
    std::vector<float> a, b;
    for (int k = 0; k < 10; ++k) {
        addPoint(xs[k], ys[k]);
        a.push_back(static_cast<float>(xs[k] * ys[k] / 3 + k));
        b.push_back(static_cast<float>(xs[k] - ys[k] * 0.3f));
    }
    DataSet* source = addDataSet("head", {{1.0, a, {}}, {2.5, b, {}}}, 1);
    addTarget(2, 2, 1);
    addTarget(7, 3, 1);
    addTarget(5.5, 8, 1);
    addTarget(12, 12, 1);
    addTarget(4, 1, 1);  // on a scatter point
    KrigingData* model = ikNewKrigingDataType();
    SampleVariogram* v = ikNewSamplevariogram(model);
    std::snprintf(v->name, sizeof v->name, "semivariogram_0");
    NestedStructure* s = ikNewNestedStructure(model);
    s->modelType = 0;
    s->nugget = 0.5;
    s->contribution = 6.0;
    s->range = 8.0;
    NestedStructure* t = ikNewNestedStructure(model);
    t->modelType = 1;
    t->contribution = 2.0;
    t->range = 20.0;
    // The model hangs on the source's active time step, which is also where the replay has to put
    // its own.
    source->activeTimeStep->variograms = model;
    KrigingSettings& k = krigingSettings;
    k = KrigingSettings{};
    // Five blocks of 2.5 with the first centred on 0 put centres at 0, 2.5, 5, 7.5 and 10,
    // spanning the scatter points.
    for (int axis = 0; axis < 2; ++axis) k.searchGrid[axis] = {1, 5, 0.0, 2.5};
    // The farthest pair, target (12, 12) and point (0, 0), is about 17 apart, so the radius shuts
    // out no point and the limit of 8 out of 10 does the choosing.
    k.searchRadius = 30.0;
    k.maxPoints = 8;
    k.defaultValue = -99.0;
    inOptions2D.method = 4;
    interpolatedDataSetName = "krigged";
    scInterpolateFromScatteredDataToActiveTin(true);
    DataSet* interactive = tin_.vertices.scalarDataSets.active;
    ASSERT_NE(interactive, nullptr) << (shownMessages().empty() ? "" : shownMessages()[0].second);
    const int n = tin_.vertices.count;
    // The values are copied out now, to be compared exactly with the replay's.
    const std::vector<float> expected = valuesOf(interactive, interactive->timeSteps, n);
    // Without this check, two runs that both failed and filled in the default value would compare
    // as equal.
    EXPECT_NE(expected[0], -99.0f);
    scWriteInterpolationScript(1, 0, 2.5, 3);
    std::ifstream in(scriptFileName);
    std::stringstream text;
    text << in.rdbuf();
    // The search is for the whole run of lines, so their order and adjacency count too.
    EXPECT_NE(text.str().find("IM krg\nKT 0\nBV\nTM 2.5\nBE\n"), std::string::npos) << text.str();

    // A fresh session: default settings, no current model, and the step
    // without one.
    k = KrigingSettings{};
    // The global pointer is cleared before the model is freed, so it does not dangle.
    currentKrigingData = nullptr;
    ikiResetVariogramEditor();
    ikFreeKrigingData(source->activeTimeStep->variograms);
    source->activeTimeStep->variograms = nullptr;
    // The method goes back to its default too, so the replay must take kriging from the script.
    inOptions2D = Interpolation2DOptions{};
    ASSERT_TRUE(sciRunInterpolationScript(scriptFileName.c_str()))
        << (shownMessages().empty() ? "" : shownMessages().back().second);
    DataSet* replayed = tin_.vertices.scalarDataSets.active;
    // The replay must make a data set of its own; otherwise the next line would compare the first
    // result with itself.
    ASSERT_NE(replayed, interactive);
    EXPECT_EQ(valuesOf(replayed, replayed->timeSteps, n), expected);
    ASSERT_NE(source->activeTimeStep->variograms, nullptr);
    // Both structures, the one with the nugget and the one with range 20, must come back.
    EXPECT_EQ(source->activeTimeStep->variograms->nestedStructureCount, 2);
    // The reset put the default here, so 8 was read from the script.
    EXPECT_EQ(krigingSettings.maxPoints, 8);
}

}  // namespace
