/*
 * Runs the settings code against a live view: values from a project file, the defaults of a fresh
 * start, and a saved view read back must reach vwView along with its flags, matrix and screen
 * mapping. The fixture starts from an oblique view, so a value left unset shows.
 */
#include <gtest/gtest.h>

#include "app/settings/settings_fixture.h"
#include "foundation/geom2d.h"
#include "render/render_hooks.h"
#include "view_fixture.h"
#include "app/settings/settings.h"

class ViewSettings : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // Fills the hooks through which the settings code reads and writes the view and the
        // tolerances.
        gsConnectSettings();
    }
    RenderView view{30, 40, 1, {0, 400, 0, 300}};
};

TEST_F(ViewSettings, AProjectFileRestoresTheStoredView) {
    const std::string file = projectFile("project.ini");
    writeText(file,
              "[Viewing]\n"
              "Oblique View Theta=90\n"
              "Oblique View Alpha=0\n"
              "X World Maximum=300\n"
              "X World Minimum=-100\n"
              "Y World Maximum=300\n"
              "Y World Minimum=0\n"
              "Z World Maximum=8\n"
              "Z World Minimum=-8\n"
              "Z Magnification Factor=2\n"
              "Last Z Magnification Factor=3\n");
    gsInitializeGlobalVariables(file.c_str());
    EXPECT_EQ(vwView.theta, 90);
    EXPECT_EQ(vwView.sideView, 1);
    EXPECT_EQ(vwView.planView, 0);
    EXPECT_EQ(vwView.zMin, -8);
    EXPECT_EQ(vwView.previousView.zMagnification, 3);
    double p[3] = {1, 2, 3};
    vwTransformPoint(p);  // side view, z doubled
    // At theta 90 world y runs across, and up is z times the magnification: (1, 2, 3) gives 2 and
    // 3 * 2 = 6.
    EXPECT_NEAR(p[0], 2, 1e-9);
    EXPECT_NEAR(p[1], 6, 1e-9);
    EXPECT_NEAR(vwWorldToScreenX(-100), 0, 1e-9);  // the mapping follows the window
}

TEST_F(ViewSettings, AFreshStartGivesPlanViewAndResetsTheTolerances) {
    // Moved off their defaults, so the reset below can be seen.
    gmTolerance = 0.5;
    gmZTolerance = 0.5;
    gsInitializeGlobalVariables(nullptr);
    EXPECT_EQ(vwView.planView, 1);
    EXPECT_EQ(vwView.theta, 0);
    EXPECT_EQ(vwView.alpha, 90);
    EXPECT_EQ(vwView.viewWindow.xMax, 400);  // the window is not read in this mode
    EXPECT_EQ(gmTolerance, 1e-9);
    EXPECT_EQ(gmZTolerance, 1e-10);
}

TEST_F(ViewSettings, SavedViewReadsBack) {
    const std::string file = projectFile("saved.ini");
    vwView.lastObliqueTheta = 33;
    vwView.zMagnification = 4;
    gsSaveDefaults(file.c_str());
    // Overwrites the values just saved, so what is checked below has to come from the file.
    view.set(0, 90, 1);
    vwView.viewWindow = {5, 6, 7, 8};
    vwView.lastObliqueTheta = 0;
    gsInitializeGlobalVariables(file.c_str());
    EXPECT_EQ(vwView.theta, 30);
    EXPECT_EQ(vwView.alpha, 40);
    EXPECT_EQ(vwView.zMagnification, 4);
    EXPECT_EQ(vwView.lastObliqueTheta, 33);
    EXPECT_EQ(vwView.viewWindow.xMin, 0);
    EXPECT_EQ(vwView.planView, 0);
}
