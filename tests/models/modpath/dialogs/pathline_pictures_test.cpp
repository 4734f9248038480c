// Pictures of the particle display in the program's window over the flow
// model of the published samples: pathlines in ramp colours with their
// colour legend and symbols at an interval, and the endpoints of a sample
// run coloured by their ending zone with the code legend.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "ui/grid/display/grid_display.h"
#include "data/models/model_flags.h"
#include "data/models/modpath/particles/particle_set.h"
#include "ui/models/modpath/particles/pathline_display.h"
#include "data/models/modpath/particles/value_file.h"
#include "program_fixture.h"
#include "data/grid/grid_display_options.h"
#include "foundation/trilist.h"
#include "render/style/color_ramp_options.h"
#include "render/scene/scene.h"
#include "render/view/view.h"
#include "support/headless.h"
#include "support/scratch.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "support/test_data.h"
#include "support/saved_view.h"

namespace {

// Keeps the program-wide display settings apart from the pictures: SetUp copies the grid display,
// the colour ramp and the view, and TearDown puts them back, drops the particle sets and the
// legend flag, and frees the grid's shell before the grid is reset. The base class is set up first
// and torn down last, so its environment lasts for all of this.
class PathlinePictures : public mptest::ModpathProgramTest {
protected:
    void SetUp() override {
        ModpathProgramTest::SetUp();
        savedGrid_ = grid3DDisplay;
        savedRamp_ = colorRampOptions;
        savedView_.emplace();
    }
    void TearDown() override {
        grid3DDisplay = savedGrid_;
        colorRampOptions = savedRamp_;
        // The view the pictures chose goes.
        savedView_->restore();
        ptDeleteAllParticleSets();
        ptCodeLegendShown = 0;
        gdFree3DGridShell();  // the pictures drew the grid's shell
        resetGrid();
        ModpathProgramTest::TearDown();
    }
    zuvtest::ScratchDir scratch;

private:
    // Plain copies, while the view is held in an optional so that it is captured in SetUp, after
    // the base class has prepared the program, and not when the fixture is constructed.
    Grid3DDisplayOptions savedGrid_;
    ColorRampOptions savedRamp_;
    std::optional<zuvtest::SavedView> savedView_;
};

TEST_F(PathlinePictures, EndpointsColouredByEndingZone) {
    ZUV_REQUIRE_TEST_DATA("modpath-3.2/data/endpoint.s3");
    inProgram([&] {
        sampleFlowModel(false);
        ASSERT_TRUE(ptiImportMODPATHEndpointFile(zuvtest::testData("modpath-3.2/data/endpoint.s3").c_str()));
        // The import has made its set the current one, so the settings below go to the endpoints
        // just read.
        ParticleSet* set = ptCurrentSet;
        set->colorMode = 4;
        // Added to the flags the import left, whereas the pathline test assigns its flags
        // outright.
        set->displayFlags |= 16;
        set->symbolStyle.u.symbol.shape = 1;
        set->symbolStyle.u.symbol.size = 6;
        grid3DDisplay.gridShell.display = 1;
        grid3DDisplay.gridShell.color = 1;
        vwView.lastObliqueTheta = 35;
        vwView.lastObliqueAlpha = 20;
        // Setting the fields alone doesn't rebuild what is drawn, so this must come after the last
        // change to the set and before the scene is drawn.
        ptUpdatePathlineGeometry();  // as the particle dialog does on OK
        gsiDoViewMenu(11);
        drSelectCanvas(0, -1);
        dpDrawScene();
        EXPECT_EQ(ptCodeLegendShown, 1);
        EXPECT_FALSE(zuvtest::savePng(tkGetWindowHandle(0), "endpoints-zones").empty());
    });
}

TEST_F(PathlinePictures, PathlinesInRampColours) {
    inProgram([&] {
        sampleFlowModel(false);
        // Twelve paths curving across the model, 60 points each, with one
        // data set: the travel time in years.
        constexpr int kPaths = 12, kPoints = 60;
        ParticleData* data = ptiNewParticleData();
        std::snprintf(data->name, sizeof data->name, "%s", "sweep");
        data->pathCount = kPaths;
        data->paths = static_cast<ParticlePath*>(std::calloc(kPaths, sizeof(ParticlePath)));
        std::vector<double> values;
        for (int i = 0; i < kPaths; ++i) {
            ParticlePath& p = data->paths[i];
            p.id = i + 1;
            p.pointCount = kPoints;
            p.points = static_cast<ParticlePoint*>(std::calloc(kPoints, sizeof(ParticlePoint)));
            p.values = static_cast<double*>(std::malloc(kPoints * sizeof(double)));
            p.times = static_cast<double*>(std::malloc(kPoints * sizeof(double)));
            for (int j = 0; j < kPoints; ++j) {
                // Runs from 0 at the first point to exactly 1 at the last: with 60 points, j = 59
                // gives 59 / 59. On every path x therefore goes from 300 to 7300 and z from 200
                // down to 50.
                const double s = j / double(kPoints - 1);
                p.points[j] = {300 + 7000 * s, 500 + 700 * i + 900 * std::sin(3.0 * s + 0.3 * i), 200 - 150 * s,
                               nullptr};
                // Time grows with the square of s, and each path takes longer than the one before:
                // the first ends at 100, the twelfth at about 2.1 * 100 = 210.
                p.times[j] = (1 + 0.1 * i) * 100 * s * s;
                p.values[j] = p.times[j];
                // Collected path by path and point by point, so the block in the file has the same
                // order as the points, 12 * 60 = 720 values in all.
                values.push_back(p.times[j]);
            }
        }
        data->pointCount = kPaths * kPoints;
        data->valueFileName = scratch.file("sweep.values");
        data->dataSetCount = 1;
        data->dataSets = static_cast<ParticleDataSet*>(std::calloc(1, sizeof(ParticleDataSet)));
        std::snprintf(data->dataSets[0].name, sizeof data->dataSets[0].name, "%s", "travel time");
        PtValueFileWriter writer(data->valueFileName.c_str());
        // The data set's fileOffset is handed to the writer along with the values, and the file is
        // closed before the set is initialized, so nothing is left unwritten when the values are
        // needed.
        ASSERT_TRUE(writer.writeBlock(values, data->dataSets[0].fileOffset));
        ASSERT_TRUE(writer.close());
        data->currentDataSet = 0;
        ASSERT_EQ(ptInitializeParticle(data, ptPathFileSet), 1);
        ParticleSet* set = ptCurrentSet;
        set->colorMode = 2;
        set->lineStyle.u.line.width = 2;
        set->displayFlags = 1 | 32 | 128;
        // In the units of the times above, the first path spans 6 whole intervals (100 / 15) and
        // the last about 14 (210 / 15), so the symbols lie at different places along each path.
        set->timeInterval = 15;
        set->symbolStyle.color = 1;
        set->symbolStyle.u.symbol.shape = 5;
        set->symbolStyle.u.symbol.size = 6;
        colorRampOptions.displayLegend = 1;
        ptUpdatePathlineGeometry();  // as the particle dialog does on OK
        gsiDoViewMenu(10);
        drSelectCanvas(0, -1);
        dpDrawScene();
        // Checked after drawing, with colour mode 2 and the legend switched on above.
        EXPECT_TRUE(ptIsColorRampOn());
        EXPECT_FALSE(zuvtest::savePng(tkGetWindowHandle(0), "pathlines-ramp").empty());
    });
}

}  // namespace
