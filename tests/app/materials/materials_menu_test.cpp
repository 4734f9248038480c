// Edit > Materials... in the real program: a new material renamed (a name
// too long refused first), coloured and shown in the legend, and the
// default material after OK.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "platform/resource/resource.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"

namespace {

using zuvtest::answer;
using zuvtest::clickItem;
using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::whenShown;
using zuvtest::operator+;

// Window number the steps pass to reach the materials editor; AP_COLOR_DIALOG does the same for
// the colour picker.
constexpr int kEditor = 95;

class MaterialsMenu : public zuvtest::ProgramRunTest {};

TEST_F(MaterialsMenu, ANewMaterialIsNamedColouredAndBecomesTheDefault) {
    // The steps below fill these by reference while the program runs, and the checks read them
    // once run() returns. The starting values fail those checks (0 is not 2, -1 is not 14), so a
    // step that never ran can't pass unnoticed.
    std::string editorPicture, legendPicture;
    int count = 0;
    std::string defaultName;
    int defaultColour = -1;
    BYTE legend = 0;
    const Steps steps =
        menu({"Edit", "Materials..."}) +
        Steps{whenShown(kEditor, [] { clickItem(kEditor, 3); }),
              [] {
                  // A step that returns false is waiting: typing starts only when the list exists
                  // and holds a second material, the one to be renamed.
                  if (!mlDialogMaterialList || mlDialogMaterialList->count < 2) return false;
                  zuvtest::typeInto(kEditor, 38, "twenty_one_characters");
                  return true;
              },
              answer("Warning"),
              whenShown(kEditor, [] { zuvtest::typeInto(kEditor, 38, "sandstone"); }),
              [] {
                  // The typed name must have reached the current material before item 13 opens the
                  // picker.
                  if (!mlDialogCurrentMaterial || std::strcmp(mlDialogCurrentMaterial->name, "sandstone") != 0)
                      return false;
                  clickItem(kEditor, 13);
                  return true;
              },
              whenShown(AP_COLOR_DIALOG, [] { zuvtest::clickSwatch(AP_COLOR_DIALOG, 3, 14); }),
              whenShown(AP_COLOR_DIALOG, [] { clickItem(AP_COLOR_DIALOG, 1); }),
              // Input queued meanwhile reaches the editor once the picker is gone.
              whenShown(kEditor, [] { zuvtest::toggleCheck(kEditor, 75); }),
              [&] {
                  // Both are needed for the picture: the legend flag set by the queued check, and
                  // the picker gone.
                  if (!mlDisplayMaterialLegend || tkIsWindowShown(AP_COLOR_DIALOG)) return false;
                  // Taken before item 1 closes the editor, while its window still exists.
                  editorPicture = zuvtest::savePng(tkGetWindowHandle(kEditor), "materials-editor");
                  clickItem(kEditor, 1);
                  return true;
              },
              [] { return !tkIsWindowShown(kEditor); },
              step([] { zuvtest::pumpUntilIdle(); }),
              step([&] {
                  legendPicture = zuvtest::savePng(tkGetWindowHandle(0), "materials-legend");
                  count = mlMaterialList ? mlMaterialList->count : 0;
                  if (mlDefaultListMaterial) {
                      defaultName = mlDefaultListMaterial->name;
                      defaultColour = mlDefaultListMaterial->color;
                  }
                  legend = mlDisplayMaterialLegend;
              })};
    EXPECT_TRUE(run(steps));
    // Still two: the refused name left no extra material behind.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(defaultName, "sandstone");
    EXPECT_EQ(defaultColour, 14);
    EXPECT_EQ(legend, 1);
    EXPECT_FALSE(editorPicture.empty());
    EXPECT_FALSE(legendPicture.empty());
}

}  // namespace
