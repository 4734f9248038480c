// Every key of the registry: defaults from an empty file, the write and read
// round trip, and the edge cases of single keys.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "foundation/settings_registry.h"
#include "data/display/contour_options.h"
#include "data/display/vector_options.h"
#include "data/geology/borehole_options.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/grid_frame.h"
#include "data/interp/scatter_options.h"
#include "data/map/drawing/drawing_objects.h"
#include "key_values.h"
#include "data/models/femwater/femwater_display_options.h"
#include "ui/models/seep2d/seep2d_display.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modpath/modpath_options.h"
#include "data/models/mt3d/mt3d_options.h"
#include "render/style/color_ramp_options.h"
#include "render/scene/drawing_grid_options.h"
#include "render/scene/legend_options.h"
#include "render/shading/lighting_options.h"
#include "render/shading/raytrace_options.h"
#include "render/view/view_options.h"
#include "data/datasets/dataset_options.h"
#include "data/display/isosurface_data.h"
#include "data/geology/solid_options.h"
#include "data/mesh/mesh_options.h"
#include "data/series/observation_options.h"
#include "settings_fixture.h"
#include "data/tin/tin_options.h"

namespace kv = keyvalues;

namespace {

// Blocks come in the order stAllBlocks gives them and keys in their order within the block. The
// empty project file test relies on this sequence, because it must meet the earlier of two keys
// that share a variable first. Entries that kv::isKey turns down never reach the callback.
void forEachKey(const std::function<void(const StKey&)>& fn) {
    for (const StBlock* b : stAllBlocks())
        for (const StKey& k : b->keys)
            if (kv::isKey(k)) fn(k);
}

// Keys of a record that does not exist (the grid frame) are skipped.
bool readInMode(const StKey& k, StMode mode) {
    // A null target leaves nothing to compare, and a key flagged stfNoRead is not filled by a
    // read, so neither can be held to a value after one.
    if (!stKeyTarget(k, false) || (k.flags & stfNoRead)) return false;
    // A project-only key is left untouched by a defaults read. It would still hold its test value
    // there, so a check against its default would fail for no good reason.
    if ((k.flags & stfProjectOnly) && mode != StMode::Project) return false;
    return true;
}

using SettingsKeys = SettingsTest;

// The text from kv::where serves as the identity of a key, so the same key name may occur in
// several sections but only once under each place.
TEST_F(SettingsKeys, TheRegistryHoldsEveryKeyOnceWithItsSection) {
    int count = 0;
    std::set<std::string> seen;
    forEachKey([&](const StKey& k) {
        // ASSERT inside the lambda returns from this one call only. A key without a section is not
        // counted, and the walk goes on with the next key.
        ASSERT_NE(k.section, nullptr);
        ASSERT_STRNE(stKeyText(k), "");
        // insert gives false in second when the set already holds the text, which is how a
        // repeated key shows up.
        EXPECT_TRUE(seen.insert(kv::where(k)).second) << "twice: " << kv::where(k);
        ++count;
    });
    // A lower bound lets keys be added without touching the test, yet an empty or nearly empty
    // registry, for which the loop would find nothing to complain about, still fails.
    EXPECT_GT(count, 900);
}

// The scratch folder holds no ZUV.INI, so each key that is read has to fall back. The test values
// are put in first so that a variable the read skipped can be told from one it set to its default.
TEST_F(SettingsKeys, AMissingFileGivesEveryDefault) {
    // The read leaves this pointer null. From then on the frame's keys have no target, and
    // readInMode drops them from the check below.
    gridFrame = new GridFrame;  // a fresh start removes it
    forEachKey([](const StKey& k) { kv::set(k, true); });
    gsInitializeGlobalVariables(nullptr);
    EXPECT_EQ(gridFrame, nullptr);
    int checked = 0;
    forEachKey([&](const StKey& k) {
        // A key flagged stfNoDefault has nothing to fall back on when the file lacks it, so there
        // is no default to compare with.
        if (!readInMode(k, StMode::Defaults) || (k.flags & stfNoDefault)) return;
        EXPECT_TRUE(kv::holdsDefault(k)) << kv::where(k);
        ++checked;
    });
    // The early return above could hide a fault that makes most keys look unreadable; the count
    // shows that the comparison really ran for the bulk of them.
    EXPECT_GT(checked, 900);
}

// In project mode a key missing from the file ends in one of two states: at its default, or still
// at the test value when it has no default or belongs to the IUNIT section.
TEST_F(SettingsKeys, AnEmptyProjectFileGivesTheDefaultsButLeavesTheViewAndIunitSlots) {
    std::string file = projectFile("empty.ini");
    writeText(file, "");
    forEachKey([](const StKey& k) { kv::set(k, true); });
    gsInitializeGlobalVariables(file.c_str());
    // A key without a default that shares its variable with an earlier key
    // (a newer name read after the old one) keeps what the old key gave.
    std::set<const void*> filled;
    // Unreadable keys return before their target is recorded, so only a key that was really read
    // can count as the earlier one for a shared variable.
    forEachKey([&](const StKey& k) {
        if (!readInMode(k, StMode::Project)) return;
        // insert fails when an earlier key had the same target. With two keys on one variable, the
        // first gives fallback false; the second gives true, and even with stfNoDefault it is
        // expected to show the default the first one set.
        const bool fallback = !filled.insert(stKeyTarget(k, false)).second;
        // The IUNIT section is exempt as a whole, because a read from a named file does not touch
        // those slots, whether or not their keys have defaults.
        if (((k.flags & stfNoDefault) && !fallback) || std::string(k.section) == "MODFLOW IUNIT set up")
            EXPECT_TRUE(kv::holdsTest(k)) << kv::where(k);
        else
            EXPECT_TRUE(kv::holdsDefault(k)) << kv::where(k);
    });
}

// The values go out with the first fill and are replaced in memory by the second, so a key can
// hold its test value at the end only if the file brought it back.
TEST_F(SettingsKeys, EveryKeyWrittenReadsBackInProjectMode) {
    // The frame must exist during both the save and the read, or its keys would be neither written
    // nor checked. A read from a named file does not remove it, unlike a fresh start.
    gridFrame = new GridFrame;
    std::string file = projectFile("project.ini");
    forEachKey([](const StKey& k) { kv::set(k, true); });
    gsSaveDefaults(file.c_str());
    forEachKey([](const StKey& k) { kv::set(k, false); });
    gsInitializeGlobalVariables(file.c_str());
    int checked = 0;
    forEachKey([&](const StKey& k) {
        // Keys that are not written cannot come back, and IUNIT keys are written but not read from
        // a named file, so both groups still hold the second fill.
        if ((k.flags & stfNoWrite) || !readInMode(k, StMode::Project) ||
            std::string(k.section) == "MODFLOW IUNIT set up")
            return;
        EXPECT_TRUE(kv::holdsTest(k)) << kv::where(k);
        ++checked;
    });
    EXPECT_GT(checked, 900);
    // The fixture does not restore gridFrame, so without this call the frame would outlive the
    // test and its keys would turn up in later saves.
    gdDeleteGridFrame();
}

// The same round trip as for a project, but through the default file. The IUNIT slots are not
// exempt here, since a defaults read does take them from the file.
TEST_F(SettingsKeys, SaveDefaultsThenFileNewRestoresAllButTheView) {
    forEachKey([](const StKey& k) { kv::set(k, true); });
    gsSaveDefaults(nullptr);
    forEachKey([](const StKey& k) { kv::set(k, false); });
    gsInitializeGlobalVariables(nullptr);
    forEachKey([&](const StKey& k) {
        if ((k.flags & stfNoWrite) || !readInMode(k, StMode::Defaults)) return;
        EXPECT_TRUE(kv::holdsTest(k)) << kv::where(k);
    });
    // The saved file carries test values for the view too, yet a defaults read always ends in plan
    // view: theta 0, alpha 90 and planView set.
    EXPECT_EQ(vwStoredView.theta, 0.0);
    EXPECT_EQ(vwStoredView.alpha, 90.0);
    EXPECT_EQ(vwStoredView.planView, 1);
}

// One key written by hand, read in project mode.
struct EdgeCase {
    const char* section;
    const char* key;
    // Written after the equals sign as it stands. Empty text counts as no number rather than as
    // zero: Min Hue gives its default 240 for it, while the out-of-range 400 gives 0.
    const char* text;
    // A double can hold the int, byte and double results of the table exactly, so one comparison
    // serves all the types.
    double expected;
    // Called after the read, so it fetches the variable as the read left it. A function also hides
    // the differing types of the variables, which a plain pointer could not.
    std::function<double()> value;
};

// Bad text and a number out of range can lead to different values. Ambient Light gives 0.3 for
// "lots" but 0.6 for 1.5; Label Spacing gives 3000 for "x" but 100 for 0. A change to one fallback
// must therefore not be copied to the other.
TEST_F(SettingsKeys, SingleKeysTakeTheirRangeAndFallback) {
    // Ranges belong to the section and key together. Layer Contour Value 4 falls back to 0 for
    // MODPATH but stands for MT3D, and 7 falls back for MT3D but stands for MODFLOW. Some rows sit
    // right at a limit: Min Width keeps 0.0001 and turns 1e-5 into 1.0.
    const std::vector<EdgeCase> cases = {
        {"Lighting/Shading", "Ambient Light", "notfound", 0.3, [] { return ambientLight; }},
        {"Lighting/Shading", "Ambient Light", "1.5", 0.6, [] { return ambientLight; }},
        {"Lighting/Shading", "Ambient Light", "0.75", 0.75, [] { return ambientLight; }},
        {"Lighting/Shading", "Ambient Light", "lots", 0.3, [] { return ambientLight; }},
        {"Viewing", "Z Magnification Factor", "-2", 1.0, [] { return vwStoredView.zMagnification; }},
        {"Viewing", "Z Magnification Factor", "0.0005", 1.0, [] { return vwStoredView.zMagnification; }},
        {"Viewing", "Triad length", "0", 50, [] { return triadLength; }},
        {"Viewing", "Triad length", "1001", 50, [] { return triadLength; }},
        {"Viewing", "Triad Color", "21", 1, [] { return triadStyle.color; }},
        {"Viewing", "Display Triad", "257", 1, [] { return triadStyle.display; }},
        {"Solids", "Num Divisions Sphere", "4", 1, [] { return solidOptions.numDivisionsSphere; }},
        {"Color Ramp Options", "Min Hue", "400", 0, [] { return colorRampOptions.minHue; }},
        {"Color Ramp Options", "Min Hue", "", 240, [] { return colorRampOptions.minHue; }},
        {"TIN Display Options", "Triangle Color", "25", 1, [] { return tinDisplay.triangles.color; }},
        {"TIN Display Options", "Display Boundary", "256", 0, [] { return tinDisplay.boundary.display; }},
        // Colours are palette entries whatever the section: 25 is none.
        {"TIN Display Options", "Boundary Color", "25", 15, [] { return tinDisplay.boundary.color; }},
        {"TIN Display Options", "Locked Vertices Color", "-3", 9, [] { return tinDisplay.lockedVertices.color; }},
        {"Map Draw Tools", "MRect Fill Color", "40", 1, [] { return mwDefaultShape.fillColour; }},
        {"Drawing Grid Options", "Grid Spacing", "0", 10, [] { return drawingGrid.spacing; }},
        {"Drawing Grid Options", "Grid Spacing", "-5", 10, [] { return drawingGrid.spacing; }},
        {"Drawing Grid Options", "Grid Spacing", "1e-300", 10, [] { return drawingGrid.spacing; }},
        {"Drawing Grid Options", "Grid Spacing", "1e38", 10, [] { return drawingGrid.spacing; }},
        {"Drawing Grid Options", "Grid Spacing", "2.5", 2.5, [] { return drawingGrid.spacing; }},
        {"Drawing Grid Options", "Grid Line Spacing", "0", 5, [] { return drawingGrid.lineSpacing; }},
        {"Drawing Grid Options", "Grid Point Spacing", "-3", 1, [] { return drawingGrid.pointSpacing; }},
        {"2D Grid Display Options", "Contour Optimize Option", "5", -1,
         [] { return grid2DDisplay.contourOptimizeOption; }},
        {"3D Grid Display Options", "Layer Optimize Option", "5", 0, [] { return grid3DDisplay.layerOptimizeOption; }},
        {"3D Mesh Display Options", "Mesh Shell Feature Angle", "95", 20,
         [] { return mesh3DDisplay.meshShellFeatureAngle; }},
        {"3D Meshes", "Number Of 3D Mesh Layers", "0", 2, [] { return mesh3DOptions.numberOf3DMeshLayers; }},
        {"3D Mesh Display Options", "Element Display Method", "2", 2, [] { return elementDisplayMethod; }},
        {"3D Mesh Display Options", "Element Display Method", "3", 1, [] { return elementDisplayMethod; }},
        {"Contour Options", "Contour Interval", "0", 5, [] { return contourOptions.contourInterval; }},
        {"Contour Options", "Contour Interval", "0.00001", 1e-5, [] { return contourOptions.contourInterval; }},
        {"Contour Label Options", "Label Spacing", "0", 100, [] { return contourOptions.labelSpacing; }},
        {"Contour Label Options", "Label Spacing", "x", 3000, [] { return contourOptions.labelSpacing; }},
        {"Fringe Options", "Minimum Fringe Value", "-1", 0, [] { return fringeOptions.minimum; }},
        {"Iso-surface Options", "Feature Angle", "30", 30.0, [] { return isoSurfaceOptions.featureAngle; }},
        {"Iso-surface Options", "Feature Angle", "90.5", 1.0, [] { return isoSurfaceOptions.featureAngle; }},
        {"Iso-surface Options", "Feature Angle", "-2", 1.0, [] { return isoSurfaceOptions.featureAngle; }},
        {"Borehole Display Options", "Sample Data Plot Color", "25", 0,
         [] { return boreholeDisplay.samplePlotCurve.color; }},
        {"Borehole Display Options", "Sample Data Plot Tick Length", "0", 1,
         [] { return boreholeDisplay.samplePlot.tickSize; }},
        {"Borehole Display Options", "Sample Data Plot X Grid Line Style", "-1", 10,
         [] { return boreholeDisplay.samplePlot.xGridStyle.u.line.style; }},
        {"Borehole Display Options", "Min Width", "1e-5", 1.0, [] { return boreholeDisplay.minWidth; }},
        {"Borehole Display Options", "Min Width", "0.0001", 0.0001, [] { return boreholeDisplay.minWidth; }},
        {"Borehole Display Options", "Default Opacity", "1.5", 1.0, [] { return boreholeDisplay.defaultOpacity; }},
        // A number where a font value stands can only be a stock font.
        {"Borehole Display Options", "Sample Data Plot Title1 Font", "123456", 1,
         [] { return static_cast<double>(boreholeDisplay.samplePlot.title1Style.u.text.font); }},
        {"Vector Options", "Vector Head Width", "0", 20, [] { return vectorOptions.headWidth; }},
        {"Vector Options", "nth Value", "0", 3, [] { return vectorOptions.nthValue; }},
        {"MODPATH Display Options", "Particle Starting Location Symbol", "11", 1,
         [] { return mpDisplay.startingLocations.u.symbol.shape; }},
        {"MODPATH Display Options", "Particle Starting Location Symbol Size", "-1", 8,
         [] { return mpDisplay.startingLocations.u.symbol.size; }},
        {"MODPATH Display Options", "Particle Starting Location Symbol Color", "21", 6,
         [] { return mpDisplay.startingLocations.color; }},
        {"MODPATH Display Options", "Layer Contour Value", "4", 0, [] { return mpDisplay.layerContourValue; }},
        {"MT3D Display Options", "Point Sources/Sinks Symbol", "11", 0,
         [] { return mtDisplay.pointSourcesSinks.u.symbol.shape; }},
        {"MT3D Display Options", "Constant Concentration Symbol Color", "-1", 18,
         [] { return mtDisplay.constantConcentration.color; }},
        {"MT3D Display Options", "Layer Contour Value", "4", 4, [] { return mtDisplay.layerContourValue; }},
        {"MODFLOW Display Options", "Layer Contour Value", "7", 7, [] { return mfDisplay.layerContourArray; }},
        {"MT3D Display Options", "Layer Contour Value", "7", 0, [] { return mtDisplay.layerContourValue; }},
        {"BC Display Options", "Canal Reach Vertices Symbol", "12", 1,
         [] { return fwReachVertexStyle.u.symbol.shape; }},
        {"BC Display Options", "Canal Reach Nodes Symbol", "12", 9,
         [] { return fwReachNodeStyle.u.symbol.shape; }},
        {"BC Display Options", "Canal Edges Width", "0", 3, [] { return fwCanalEdgeStyle.u.line.width; }},
        {"Seep2D BC Display Options", "Velocity Vector Size", "0", 3,
         [] { return spDisplay.velocityVectors.u.line.width; }},
        {"Seep2D BC Display Options", "Flow Line Size", "0", 3, [] { return spDisplay.flowLines.u.line.width; }},
        {"Seep2D BC Display Options", "Head Symbol Color", "30", 9, [] { return spDisplay.head.color; }},
        {"MT3D basic package", "Inactive Concentration", "-5", -999, [] { return mtDefaults.inactiveConcentration; }},
        {"MT3D basic package", "Inactive Concentration", "0", 0, [] { return mtDefaults.inactiveConcentration; }},
        {"MT3D advection package", "Solution Scheme", "4", 1, [] { return mtDefaults.solutionScheme; }},
        {"MT3D advection package", "Tracking Option", "3", 0, [] { return mtDefaults.trackingOption; }},
        {"MT3D advection package", "Weighting Factor", "1.2", 0.5, [] { return mtDefaults.weightingFactor; }},
        {"MT3D chemical package", "Sorption Option", "3", 0, [] { return mtDefaults.sorptionOption; }},
        {"MT3D chemical package", "Sorption Option", "2", 2, [] { return mtDefaults.sorptionOption; }},
        {"MODFLOW block centered flow package", "Wetting Iteration Interval", "-1", 0,
         [] { return mfDefaults.wettingIterationInterval; }},
        {"Stress Periods Init.", "Transport Step Size", "1e-6", 0, [] { return mfDefaults.transportStepSize; }},
        {"Stress Periods Init.", "Length", "1e-7", 1.0, [] { return mfDefaults.stressPeriodLength; }},
        {"Stress Periods Init.", "Length", "1.234567890123456", 1.234567890123456,
         [] { return mfDefaults.stressPeriodLength; }},
        {"Stress Periods Init.", "Number Of Stress Periods", "0", 10, [] { return mfDefaults.numberOfStressPeriods; }},
        {"File Formats", "Import Scalar File Type", "2", 0, [] { return importScalarFileType; }},
        {"Ray Tracing Options", "Cloud Density", "-1", 3.0, [] { return rtSettings.cloudDensity; }},
        {"Ray Tracing Options", "Volume Ray Trace Method", "2", 0, [] { return rtSettings.volumeRayTraceMethod; }},
        {"Observation Tools", "ObTarget Scale", "1e-4", 1.0, [] { return obDisplayOptions.targetScale; }},
    };
    std::string file = projectFile("edge.ini");
    for (const EdgeCase& c : cases) {
        // writeText truncates the file, so each case sees its own key alone and nothing of the
        // case before. It also drops what the profile service has cached, without which the read
        // could return the previous text.
        writeText(file, std::string("[") + c.section + "]\n" + c.key + "=" + c.text + "\n");
        gsInitializeGlobalVariables(file.c_str());
        // The comparison allows only a few units in the last place, so the stress period length
        // 1.234567890123456 passes only if it is kept with the full precision of a double.
        EXPECT_DOUBLE_EQ(c.value(), c.expected) << c.section << " / " << c.key << " = " << c.text;
    }
}

// The name decides, not the position in the file. In the third case the old name stands last with
// 1, and the new name's 0 still wins; with neither name present the default 1 applies.
TEST_F(SettingsKeys, BalanceCheckReadsTheOldNameWhenTheNewOneIsMissing) {
    std::string file = projectFile("balance.ini");
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"Perform Balance Check=0\n", 0},
        {"Perform Balance Check=0\nPerform Check=1\n", 1},
        {"Perform Check=0\nPerform Balance Check=1\n", 0},
        {"", 1},
    };
    for (const auto& c : cases) {
        writeText(file, std::string("[Modpath General Options]\n") + c.text);
        gsInitializeGlobalVariables(file.c_str());
        EXPECT_EQ(mpDefaults.performBalanceCheck, c.expected) << c.text;
    }
    // Zero differs from the default 1, so the saved text shows the variable's own value. The last
    // case left only the section heading in the file, so an old name found after the save would
    // have been written by it.
    mpDefaults.performBalanceCheck = 0;
    gsSaveDefaults(file.c_str());
    const std::string saved = readText(file);
    EXPECT_NE(saved.find("Perform Check=0"), std::string::npos);
    EXPECT_EQ(saved.find("Perform Balance Check"), std::string::npos);
}

// The number of contours must be known before the steps are tested: with 4 contours a bold step of
// 6 is too large and becomes 3, while a label step of 4 just fits and stays.
TEST_F(SettingsKeys, BoldAndLabelStepsAreTestedAgainstTheNumberOfContours) {
    std::string file = projectFile("contours.ini");
    writeText(file,
              "[Contour Options]\nNumber Of Contours=4\nBold nth Value=6\nLabel nth Value=4\n"
              "Specified Contour Value #3=5.5\nSpecified Contours Bold #3=1\nSpecified Contour Label #3=0\n"
              "Specified Contour Label #10=1\n");
    gsInitializeGlobalVariables(file.c_str());
    EXPECT_EQ(contourOptions.numberOfContours, 4);
    EXPECT_EQ(contourOptions.boldNth, 3);
    EXPECT_EQ(contourOptions.labelNth, 4);
    // The keys count from 1 and the array from 0, so #3 lands in element 2.
    EXPECT_FLOAT_EQ(contourOptions.specified[2].value, 5.5f);
    EXPECT_EQ(contourOptions.specified[2].bold, 1);
    EXPECT_EQ(contourOptions.specified[2].label, 0);
    // Entry #10 lies beyond the 4 contours in use and is read all the same: the count limits the
    // steps, not the table of specified contours.
    EXPECT_EQ(contourOptions.specified[9].label, 1);
}

TEST_F(SettingsKeys, AnOrthoPlaneOutOfRangeStaysAndEndsTheOrthoMode) {
    std::string file = projectFile("ortho.ini");
    writeText(file, "[3D Grid Display Options]\nOrtho View Mode=1\nOrtho View IJK plane=7\n");
    // Any value other than 1 would do; it shows that the read itself puts the slice back to 1.
    orthoSlice = 5;
    gsInitializeGlobalVariables(file.c_str());
    // The refused plane number is kept as it is, and the mode is switched off instead, although
    // the file asks for mode 1.
    EXPECT_EQ(orthoDirection, 7);
    EXPECT_EQ(orthoMode, 0);
    EXPECT_EQ(orthoSlice, 1);
    // The first read left plane 7 and mode 0 behind. A valid plane has to bring the mode back, so
    // the refusal must not stick.
    writeText(file, "[3D Grid Display Options]\nOrtho View Mode=1\nOrtho View IJK plane=2\n");
    gsInitializeGlobalVariables(file.c_str());
    EXPECT_EQ(orthoDirection, 2);
    EXPECT_EQ(orthoMode, 1);
}

// Both scatter sections use the same key names. Only the 2D section is in the file, so the 3D
// settings must show their defaults, 0 and 1, instead of picking up the 2D values.
TEST_F(SettingsKeys, ScatterSectionsAreIndependent) {
    std::string file = projectFile("scatter.ini");
    writeText(file, "[2D Scatter Point Sets Display Options]\nDisplay Point Numbers=1\nPoint Number Color=7\n");
    gsInitializeGlobalVariables(file.c_str());
    EXPECT_EQ(scatter2DDisplay.pointNumbers.display, 1);
    EXPECT_EQ(scatter2DDisplay.pointNumbers.color, 7);
    EXPECT_EQ(scatter3DDisplay.pointNumbers.display, 0);
    EXPECT_EQ(scatter3DDisplay.pointNumbers.color, 1);
    EXPECT_EQ(scatter3DDisplay.inactivePoints.kind, dsSymbol);
}

}  // namespace
