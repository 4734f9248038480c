// The FEMWATER menu's simulation commands in the real program: a geometry
// opened through File > Open, Save Simulation with a new prefix, Delete
// Simulation, Read Simulation of the saved super file; and a boundary
// condition file opened without a mesh.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "../../../files/file_dialog_step.h"
#include "app/shell.h"
#include "ui/common/shell_services.h"
#include "data/mesh/mesh.h"
#include "work/models/femwater/files/super_file.h"
#include "platform/resource/resource.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"

namespace {

using zuvtest::answer;
using zuvtest::clickItem;
using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::whenShown;
using zuvtest::operator+;

constexpr int kSave = 47;

// Two tetrahedra that share nodes 2, 3 and 4, five nodes in all. The steps recognise the loaded
// mesh by that count.
constexpr const char* kGeometry =
    "3DFEMGEO\nT1  block\nGE4     1     1     2     3     4     1\nGE4     2     2     3     4     5     1\n"
    "GN     1 0 0 0\nGN     2 10 0 0\nGN     3 0 10 0\nGN     4 0 0 10\nGN     5 10 10 10\nEND\n";

class FemwaterMenu : public zuvtest::ProgramRunTest {
protected:
    // The commands under test change these globals, and the next test must not start with a super
    // file path or directory from this one.
    void TearDown() override {
        fwResetFileNames();
        fwSuperFilePath.clear();
        fwFemwaterDirectory[0] = '\0';
        zuvtest::ProgramRunTest::TearDown();
    }
};

TEST_F(FemwaterMenu, SaveDeleteAndReadSimulation) {
    const std::string geometry = scratch_.write("block.3dm", kGeometry);
    const std::string folder = dir_ + "/";
    // Starting at -1, a count cannot pass for a real one unless its step ran. The steps hold
    // references to these variables and run only inside run(), so the variables have to be
    // declared out here.
    int nodesAfterDelete = -1, nodesAfterRead = -1;
    std::string superPath, title;
    const Steps steps =
        Steps{step([] { gsSwitchModule(MODULE_3DMESH); })} + menu({"File", "Open..."}) +
        Steps{filestest::answerFileDialog(geometry), [] { return me3DMesh.nodes.count == 5; },
              step([&] { fwSetFemwaterDirectory(folder); })} +
        menu({"FEMWATER", "Save Simulation..."}) +
        Steps{whenShown(kSave, [] {
                  // The prefix typed here decides the names checked at the end: run.fws, run.3dm
                  // and run.3bc. The dialog is then awaited once more before item 1 is clicked,
                  // and the run goes on only when its window has gone.
                  zuvtest::typeInto(kSave, 5, "run");
                  clickItem(kSave, 4);
              }),
              whenShown(kSave, [] { clickItem(kSave, 1); }), [] { return !tkIsWindowShown(kSave); },
              step([&] { superPath = fwSuperFilePath; })} +
        menu({"FEMWATER", "Delete Simulation..."}) +
        Steps{answer("Inquiry"), [] { return fwSuperFilePath.empty(); },
              step([&] { nodesAfterDelete = me3DMesh.nodes.count; })} +
        menu({"FEMWATER", "Read Simulation..."}) +
        Steps{filestest::answerFileDialog(folder + "run.fws", &title), answer("Inquiry"),
              [] { return !fwSuperFilePath.empty(); },
              step([&] {
                  // Taken before forgetProject(), so that the count is that of the simulation just
                  // read.
                  nodesAfterRead = me3DMesh.nodes.count;
                  forgetProject();
              })};
    // Stops the test if the steps did not finish, as the variables checked below are filled in by
    // them.
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(superPath, folder + "run.fws");
    EXPECT_TRUE(std::filesystem::exists(folder + "run.3dm"));
    EXPECT_TRUE(std::filesystem::exists(folder + "run.3bc"));
    EXPECT_EQ(nodesAfterDelete, 5) << "Delete Simulation keeps the mesh";
    EXPECT_EQ(nodesAfterRead, 5);
    EXPECT_EQ(title, "Choose a FEMWATER file:");
}

TEST_F(FemwaterMenu, BoundaryConditionFileWithoutAMeshIsRefused) {
    // The first word is that of a real boundary condition file, so the missing mesh is what the
    // warning is about, not the kind of file.
    const std::string bc = scratch_.write("alone.3bc", "3DFEMWBC\nEND\n");
    // Each flag starts as the opposite of what is expected at the end, so a step that never ran
    // makes the test fail.
    bool warned = false, readEnabled = false, saveEnabled = true, deleteEnabled = true;
    const Steps steps = Steps{step([] { gsSwitchModule(MODULE_3DMESH); })} +
                        menu({"File", "Open..."}) +
                        Steps{filestest::answerFileDialog(bc), [&] {
                                  // Evaluated until the warning window is found; the next steps
                                  // answer it and wait for it to close before the menu is looked
                                  // at.
                                  warned = zuvtest::findWindow(nullptr, "Warning") != nullptr;
                                  return warned;
                              },
                              answer("Warning"), [] { return !zuvtest::findWindow(nullptr, "Warning"); },
                              step([&] {
                                  // Still no mesh: only Read Simulation is offered.
                                  readEnabled = gsMenuItemEnabled(6, 0);
                                  // Items 0, 1 and 2 of menu 6 are read, save and delete, in the
                                  // order of the three flags.
                                  saveEnabled = gsMenuItemEnabled(6, 1);
                                  deleteEnabled = gsMenuItemEnabled(6, 2);
                                  forgetProject();
                              })};
    ASSERT_TRUE(run(steps));
    EXPECT_TRUE(warned);
    EXPECT_TRUE(readEnabled);
    EXPECT_FALSE(saveEnabled);
    EXPECT_FALSE(deleteEnabled);
}

}  // namespace
