#include <gtest/gtest.h>

#include <cmath>

#include "data/datasets/dataset.h"
#include "data/display/contour_options.h"
#include "data/display/vector_options.h"
#include "draw_recorder.h"
#include "render/style/color_ramp_options.h"
#include "render/style/colors.h"
#include "render/shading/lighting.h"
#include "render/shading/lighting_options.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "render/render_hooks.h"

namespace {

void expectRgb(const double* got, double r, double g, double b, double tol = 1e-9) {
    EXPECT_NEAR(got[0], r, tol);
    EXPECT_NEAR(got[1], g, tol);
    EXPECT_NEAR(got[2], b, tol);
}

// Leaves the lighting, ramp and fringe settings as they were.
class ColorTest : public ::testing::Test {
protected:
    ~ColorTest() override {
        ambientLight = ambient_;
        for (int i = 0; i < 3; ++i) lightVector[i] = light_[i];
        colorRampOptions = ramp_;
        fringeOptions = fringe_;
    }
    DrawRecorder recorder;

private:
    double ambient_ = ambientLight;
    double light_[3] = {lightVector[0], lightVector[1], lightVector[2]};
    ColorRampOptions ramp_ = colorRampOptions;
    FringeOptions fringe_ = fringeOptions;
};

}  // namespace

TEST_F(ColorTest, HsvConversions) {
    struct Case {
        double rgb[3], hsv[3];
    };
    const Case cases[] = {
        {{0, 0, 0}, {360, 0, 0}},       {{1, 1, 1}, {360, 0, 1}},      {{0.5, 0.5, 0.5}, {360, 0, 0.5}},
        {{1, 0, 0}, {0, 1, 1}},         {{0, 0, 1}, {240, 1, 1}},      {{1, 0.5, 0}, {30, 1, 1}},
        {{0.2, 0.4, 0.8}, {220, 0.75, 0.8}}, {{0.6, 0.2, 0.4}, {330, 2.0 / 3, 0.6}},
    };
    for (const Case& c : cases) {
        double h, s, v;
        dpRgbToHsv(c.rgb[0], c.rgb[1], c.rgb[2], &h, &s, &v);
        EXPECT_NEAR(h, c.hsv[0], 1e-9);
        EXPECT_NEAR(s, c.hsv[1], 1e-12);
        EXPECT_NEAR(v, c.hsv[2], 1e-12);
        double back[3];
        dpHsvToRgb(h, s, v, &back[0], &back[1], &back[2]);
        expectRgb(back, c.rgb[0], c.rgb[1], c.rgb[2]);
    }
    double a[3], b[3];
    dpHsvToRgb(360, 0.7, 0.9, &a[0], &a[1], &a[2]);
    dpHsvToRgb(0, 0.7, 0.9, &b[0], &b[1], &b[2]);
    expectRgb(a, b[0], b[1], b[2], 0);
}

TEST_F(ColorTest, DiffuseBrightnessAndShading) {
    ambientLight = 0.3;
    // Facing the light: 1; edge-on or turned away: the ambient light;
    // 60 degrees off: a third of the way from 90.
    EXPECT_NEAR(dpGetBrightness(-1), 1, 1e-9);
    EXPECT_NEAR(dpGetBrightness(-0.999995), 1, 1e-9);  // clamped to -1
    EXPECT_NEAR(dpGetBrightness(0), 0.3, 1e-9);
    EXPECT_NEAR(dpGetBrightness(0.8), 0.3, 1e-9);
    EXPECT_NEAR(dpGetBrightness(-0.5), 0.3 + 0.7 / 3, 1e-9);

    double pink[3] = {1, 0.8, 0.8};
    dpShadeColor(0.5, pink);  // saturated, not paler
    expectRgb(pink, 0.5, 0, 0);
    double grey[3] = {0.5, 0.5, 0.5};
    dpShadeColor(0.5, grey);
    expectRgb(grey, 0.25, 0.25, 0.25);
}

TEST_F(ColorTest, ValueColoursFollowTheRangeAndTheShadingMode) {
    ambientLight = 0.3;
    fringeOptions.specifiedRange = 1;
    fringeOptions.minimum = 10;
    fringeOptions.maximum = 20;
    struct Case {
        double x, t;
    };
    for (const Case& c : {Case{10, 0}, Case{15, 0.5}, Case{25, 1}, Case{-3, 0}}) {
        double triple[3] = {9, 9, 9};
        dpGetValueShadeColor(0, 0, c.x, 0, triple);
        expectRgb(triple, c.t, 0, 0);
    }
    // Lit: the ramp colour (hues 0 to 240 here) at full brightness.
    double lit[3];
    dpGetValueShadeColor(-1, 1, 15, 0, lit);
    expectRgb(lit, 0, 1, 0, 1e-8);
    dpGetValueShadeColor(0.5, 1, 15, 0, lit);  // turned away: ambient only
    expectRgb(lit, 0, 0.3, 0, 1e-8);

    // A constant data set maps to the middle; the data range comes from
    // the data sets while the user's range is off.
    fringeOptions.maximum = 10;
    double mid[3];
    dpGetValueShadeColor(0, 0, 123, 0, mid);
    EXPECT_EQ(mid[0], 0.5);
    fringeOptions.specifiedRange = 0;
    // The 2D mesh shows contours of a data set whose active step spans 2..4.
    const Mesh2DDisplayOptions savedMesh = mesh2DDisplay;
    mesh2DDisplay.displayContours = 1;
    mesh2DDisplay.displayVectors = 1;
    DataSet scalars{}, vectors{};
    DataSetTimeStep scalarStep{}, vectorStep{};
    scalarStep.max = 4, scalarStep.min = 2;
    vectorStep.max = 100, vectorStep.min = 0;
    scalars.activeTimeStep = &scalarStep;
    vectors.activeTimeStep = &vectorStep;
    me2DMesh.nodes.scalarDataSets.active = &scalars;
    me2DMesh.nodes.vectorDataSets.active = &vectors;
    dpGetValueShadeColor(0, 0, 2.5, 0, mid);
    EXPECT_EQ(mid[0], 0.25);

    // Vector magnitudes: the user's range, else the data's.
    dpGetValueShadeColor(0, 0, 25, 1, mid);
    EXPECT_EQ(mid[0], 0.25);
    me2DMesh.nodes.scalarDataSets.active = nullptr;
    me2DMesh.nodes.vectorDataSets.active = nullptr;
    mesh2DDisplay = savedMesh;
    const VectorOptions savedVectors = vectorOptions;
    vectorOptions.useSpecifiedRange = 1;
    vectorOptions.rangeMin = 20;
    vectorOptions.rangeMax = 30;
    dpGetValueShadeColor(0, 0, 25, 1, mid);
    EXPECT_EQ(mid[0], 0.5);
    vectorOptions = savedVectors;
}

TEST_F(ColorTest, PaletteColours) {
    double unlit[3];
    dpGetPaletteShadeColor(-1, 5, 0, unlit);
    expectRgb(unlit, -105, 0, 0, 0);
    for (int i = 0; i < 20; ++i) {
        recorder.palette[i][0] = 0;
        recorder.palette[i][1] = 0;
        recorder.palette[i][2] = 1;
    }
    recorder.palette[3][2] = 0;                                  // black
    recorder.palette[7][0] = 1;  // red
    recorder.palette[7][2] = 0;
    EXPECT_EQ(dpGetNearestPaletteColor(0.5, 0, 0), 3);           // halfway: the lower index
    EXPECT_EQ(dpGetNearestPaletteColor(0.6, 0, 0), 7);
    EXPECT_EQ(dpGetNearestPaletteColor(0.1, 0.1, 0.9), 0);
    ambientLight = 0.5;
    double lit[3];
    dpGetPaletteShadeColor(0, 7, 1, lit);
    expectRgb(lit, 0.5, 0, 0);
    const double o[3] = {0, 0, 0}, p[3] = {1, 2, 2};
    EXPECT_EQ(dpColorDistance(o, p), 3);
    double dev[3];
    dpGetDeviceColorRgb(300, dev);
    expectRgb(dev, 0, 0, 0, 0);
    dpGetDeviceColorRgb(0x33, dev);
    expectRgb(dev, 0, 0, 0.2);
}

TEST_F(ColorTest, RampChoices) {
    colorRampOptions.rampKind = 0;
    colorRampOptions.minHue = 240;
    colorRampOptions.maxHue = 30;
    dpSelectColorRamp(1);
    colorRampOptions.rampKind = 1;
    colorRampOptions.rampColor = 4;
    dpSelectColorRamp(1);
    dpSelectColorRamp(2);
    dpSelectColorRamp(3);
    colorRampOptions.rampKind = 2;
    dpSelectColorRamp(1);
    const auto loads = recorder.only("palette");
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[0].n, 0);
    EXPECT_EQ(loads[0].a, 240);
    EXPECT_EQ(loads[0].b, 30);
    EXPECT_EQ(loads[1].n, 1);
    EXPECT_EQ(loads[1].a, 240 / 360.0);
    EXPECT_EQ(loads[1].b, 30 / 360.0);
    EXPECT_EQ(loads[2].n, 2);
}

TEST_F(ColorTest, LightingSphereAndPicking) {
    LightingSphere s;
    dpiBuildLightingSphere(&s, 300, 260);
    EXPECT_EQ(s.centreX, 150);
    EXPECT_EQ(s.centreY, 130);
    EXPECT_EQ(s.pixelX[0][0], 150);  // the top pole
    EXPECT_EQ(s.pixelY[0][0], 10);
    EXPECT_EQ(s.pixelX[7][0], 30);  // the equator's left end
    EXPECT_EQ(s.pixelY[7][7], 130);
    EXPECT_NEAR(s.points[7][7].z, 1, 1e-9);
    // Facets face out of the sphere; a light straight into the screen lights
    // the middle facets fully and leaves the rim near the ambient light.
    lightVector[0] = 0;
    lightVector[1] = 0;
    lightVector[2] = -1;
    ambientLight = 0.2;
    EXPECT_GT(s.normals[6][6].z, 0.95);
    EXPECT_GT(dpiSphereFacetBrightness(s.normals[6][6]), 0.9);
    EXPECT_LT(dpiSphereFacetBrightness(s.normals[6][0]), 0.35);
    for (int i = 0; i < 14; ++i)
        for (int j = 0; j < 14; ++j) {
            const Mpoint3& n = s.normals[i][j];
            EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1, 1e-9);
            EXPECT_GE(n.z, -1e-9);
        }

    double light[3];
    dpiPickLightDirection(&s, 150, 130, light);
    expectRgb(light, 0, 0, -1);
    dpiPickLightDirection(&s, 210, 70, light);  // up and right: light from there
    expectRgb(light, -0.5, -0.5, -std::sqrt(0.5));
    dpiPickLightDirection(&s, 300, 130, light);  // 150 pixels out: in the screen's plane
    expectRgb(light, -1, 0, 0);

    dpiDrawLightingSphere(&s);
    EXPECT_EQ(recorder.count("polygon"), 196);
    EXPECT_EQ(recorder.count("ramp"), 196);
    EXPECT_EQ(recorder.only("color").back().n, 1);
    EXPECT_EQ(recorder.count("line"), 14 * 14 + 15 * 14);
}

// A light vector from a damaged settings file lights the sphere from the
// default direction, and is itself left as it was.
TEST_F(ColorTest, ALightThatLightsNothingShowsTheDefaultLight) {
    LightingSphere s;
    dpiBuildLightingSphere(&s, 300, 260);
    ambientLight = 0.25;
    const double kDefault[3] = {0.577350269, -0.577350269, -0.577350269};
    for (int a = 0; a < 3; ++a) lightVector[a] = kDefault[a];
    double expected[14][14];
    for (int i = 0; i < 14; ++i)
        for (int j = 0; j < 14; ++j) expected[i][j] = dpiSphereFacetBrightness(s.normals[i][j]);
    const double nan = std::nan(""), inf = HUGE_VAL;
    const struct {
        const char* name;
        double light[3];
    } cases[] = {
        {"all zero", {0, 0, 0}},
        {"not a number", {nan, 0, -1}},
        {"infinite", {0, -inf, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int a = 0; a < 3; ++a) lightVector[a] = c.light[a];
        EXPECT_FALSE(dpiLightIsUsable(lightVector));
        for (int i = 0; i < 14; ++i)
            for (int j = 0; j < 14; ++j) EXPECT_EQ(dpiSphereFacetBrightness(s.normals[i][j]), expected[i][j]);
        EXPECT_EQ(lightVector[2], c.light[2]);
    }
    // Components so large that the products overflow leave every facet at
    // least at the ambient light, never at NaN.
    lightVector[0] = 1e308, lightVector[1] = -1e308, lightVector[2] = -1e308;
    for (int i = 0; i < 14; ++i)
        for (int j = 0; j < 14; ++j) {
            const double b = dpiSphereFacetBrightness(s.normals[i][j]);
            EXPECT_GE(b, 0.25);
            EXPECT_LE(b, 1.0);
        }
}

TEST_F(ColorTest, TheDialogShowsGreysAndPutsTheRampBack) {
    colorRampOptions.rampKind = 0;
    colorRampOptions.rampColor = 6;
    colorRampOptions.minHue = 10.7;
    colorRampOptions.maxHue = 300.2;
    recorder.paletteType = 2;
    LightingRampState saved;
    dpiEnterLightingRamp(&saved);
    EXPECT_EQ(colorRampOptions.rampKind, 1);
    EXPECT_EQ(colorRampOptions.rampColor, 0);
    EXPECT_EQ(recorder.only("palette").back().n, 1);
    EXPECT_EQ(recorder.only("palette").back().b, 1);
    dpiLeaveLightingRamp(&saved);
    // The hues come back to the last digit: the contours keep their colours.
    EXPECT_EQ(colorRampOptions.minHue, 10.7);
    EXPECT_EQ(colorRampOptions.maxHue, 300.2);
    EXPECT_EQ(colorRampOptions.rampColor, 6);
    EXPECT_EQ(recorder.only("palette").back().n, 2);  // the colour cube was in use
}
