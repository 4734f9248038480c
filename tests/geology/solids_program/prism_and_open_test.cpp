// Solids made and read in the running program, headless: Solids > Prism...
// from clicks in plan view and its dialog, and File > Open... of a solid
// file and a cross-section file written before.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

// The program's entry needs the module handle before the run fixture.
#include "platform/resource/resource.h"

#include "../../app/selection/selection_steps.h"
#include "../../files/file_dialog_step.h"
#include "app/shell.h"
#include "platform/window/window.h"
#include "ui/files/new_project.h"
#include "ui/geology/sections/section_cut.h"
#include "work/geology/sections/section_file.h"
#include "data/geology/sections/xsection.h"
#include "work/geology/solids/builders.h"
#include "ui/geology/solids/builder_commands.h"
#include "data/geology/solids/solid.h"
#include "work/geology/solids/solid_file.h"
#include "foundation/trilist.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/program_run.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

using selsteps::clickAt;
using selsteps::doubleClickAt;
using selsteps::screenOf;
using selsteps::settle;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

class SolidsInTheProgram : public zuvtest::ProgramRunTest {};

// A 100-unit cube from the origin, so the view has something to frame.
void cubeAtTheOrigin() {
    const double o[3] = {0, 0, 0}, a[3] = {100, 0, 0}, b[3] = {0, 100, 0}, c[3] = {0, 0, 100};
    std::snprintf(solidNameBuffer, sizeof solidNameBuffer, "%s", "cube");
    spiSolidFromList(spMakeCubeTriList(o, a, b, c));
}

void planViewOfTheScene() {
    gsSwitchModule(MODULE_SOLID);
    vwView.theta = 0;
    vwView.alpha = 90;
    vwView.zMagnification = 1;
    vwDeriveViewFlags();
    vwBuildViewMatrix();
    vwFrameImage();
    gsRedrawGraphicsWindow(0);
}

// The world point a click at the screen position of (x, y) gives back.
double worldX(double x, double y) { return vwPixelToWorldX(screenOf(x, y).x); }
double worldY(double x, double y) { return vwPixelToWorldY(screenOf(x, y).y); }

// A click on each corner of a rectangle and a double click on the first
// close it; the
// dialog's top and bottom make the prism over the clicked rectangle.
TEST_F(SolidsInTheProgram, PrismFromClicksInPlanView) {
    int solids = 0;
    double volume = 0, expected = -1;
    std::string name;
    Steps steps = Steps{step([] {
                      cubeAtTheOrigin();
                      planViewOfTheScene();
                  })} +
                  settle() + zuvtest::menu({"Solids", "Prism..."}) + clickAt([] { return screenOf(10, 10); }) +
                  clickAt([] { return screenOf(60, 10); }) + clickAt([] { return screenOf(60, 40); }) +
                  clickAt([] { return screenOf(10, 40); }) + doubleClickAt([] { return screenOf(10, 10); }) +
                  Steps{zuvtest::whenShown(40,
                                           [] {
                                               zuvtest::typeInto(40, 14, "50");
                                               zuvtest::typeInto(40, 15, "20");
                                           }),
                        zuvtest::whenShown(40, [] { zuvtest::clickItem(40, 1); }), [] { return !tkIsWindowShown(40); }} +
                  settle() + Steps{step([&] {
                      solids = solidCount;
                      if (solidList && solidList->trilist) {
                          volume = soComputeVolume(solidList->trilist);
                          name = solidList->name;
                      }
                      const double w = worldX(60, 10) - worldX(10, 10), h = worldY(10, 40) - worldY(10, 10);
                      expected = std::fabs(w * h) * 30;
                  })};
    ASSERT_TRUE(run(steps));
    soDeleteAllSolids();
    EXPECT_EQ(solids, 2);
    EXPECT_EQ(name, "New Prism");
    EXPECT_NEAR(volume, expected, 1e-6 * expected);
    EXPECT_NEAR(volume, 50 * 30 * 30, 0.1 * 50 * 30 * 30) << "the clicks land near the corners";
}

// Files written from one project come back through File > Open... into an
// empty one: the solids with their names, the section with its layers.
TEST_F(SolidsInTheProgram, FileOpenReadsSolidAndSectionFiles) {
    const std::string solidPath = dir_ + "/two.sol", sectionPath = dir_ + "/cut.sec";
    {
        ASSERT_TRUE(vwAllocViewMatrices());
        cubeAtTheOrigin();
        std::snprintf(solidNameBuffer, sizeof solidNameBuffer, "%s", "second");
        const double o[3] = {200, 0, 0}, a[3] = {250, 0, 0}, b[3] = {200, 50, 0}, c[3] = {200, 0, 50};
        spiSolidFromList(spMakeCubeTriList(o, a, b, c));
        const Mpoint3 corners[4] = {{-10, 20, 150}, {300, 20, 150}, {300, 20, -50}, {-10, 20, -50}};
        TriList* quad = xsiMakeQuadFromCorners(corners);
        XSection* x = xsiCutSolids({quad});
        soFreeTriList(&quad);
        ASSERT_NE(x, nullptr);
        ASSERT_EQ(daWriteSolidFile(solidPath.c_str()), 0);
        ASSERT_EQ(daWriteXsectionFile(sectionPath.c_str()), 0);
        xsDeleteAllXSections();
        soDeleteAllSolids();
        vwFreeViewMatrices();
    }
    int solids = 0, sections = 0, layers = 0;
    std::string newest;
    const Steps steps = Steps{step([] { gsSwitchModule(MODULE_SOLID); })} + zuvtest::menu({"File", "Open..."}) +
                        Steps{filestest::answerFileDialog(solidPath), [] { return solidCount == 2; }} +
                        zuvtest::menu({"File", "Open..."}) +
                        Steps{filestest::answerFileDialog(sectionPath), [] { return xsectionCount == 1; }} +
                        Steps{step([&] {
                            solids = solidCount;
                            newest = solidList ? solidList->name : "";
                            sections = xsectionCount;
                            for (const XSectionLayer* l = xsectionList ? xsectionList->layers : nullptr; l; l = l->next)
                                ++layers;
                        })};
    ASSERT_TRUE(run(steps));
    xsDeleteAllXSections();
    soDeleteAllSolids();
    EXPECT_EQ(solids, 2);
    EXPECT_EQ(newest, "second");
    EXPECT_EQ(sections, 1);
    EXPECT_EQ(layers, 2);
}

}  // namespace
