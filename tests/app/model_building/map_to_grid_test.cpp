// Map -> 3D Grid in the real program: the dialog over a map drawn at one
// elevation offers a thickness its field takes, a refused entry is told
// once, and the old grid with the model it carries stays until the
// dialog's OK.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../../files/file_dialog_step.h"
#include "app/shell.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/map/coverage/coverage.h"
#include "model_building_steps.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_packages.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/toolkit.h"

namespace map_to_grid_test {
namespace {

using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;
using namespace modelbuilding;

constexpr int kCreateGrid = 55, kInquiry = 17;
// The length fields of the X and Z panels.
constexpr int kLengthX = 104, kLengthZ = 304;

// Three nodes and their arcs, all at z = 0.
const char* const kFlatMap =
    "MAP\nBEGCOV\nACTCOV\nCOVNAME \"site\"\n"
    "NODE\nXY 0 0 0\nID 1\nEND\nNODE\nXY 500 0 0\nID 2\nEND\nNODE\nXY 500 400 0\nID 3\nEND\n"
    "ARC\nID 1\nNODES 1 2\nEND\nARC\nID 2\nNODES 2 3\nEND\nARC\nID 3\nNODES 3 1\nEND\nENDCOV\n";

using MapToGrid = zuvtest::ProgramRunTest;

TEST_F(MapToGrid, AFlatMapGetsTheDefaultThicknessAndARefusedEntryIsToldOnce) {
    const std::string map = scratch_.write("site.map", kFlatMap);
    std::string shown, afterRefusal, told;
    bool focusBack = false;
    int warnings = 0, clickedInto = -1;
    double thickness = 0.0;
    const Steps steps =
        Steps{step([] { gsSwitchModule(MODULE_MAP); })} + menu({"File", "Open..."}) +
        Steps{filestest::answerFileDialog(map), [] { return currentCoverage && currentCoverage->arcs.count == 3; }} +
        menu({"Feature Objects", "Map -> 3D Grid"}) +
        Steps{zuvtest::whenShown(kCreateGrid,
                                 [&] {
                                     shown = zuvtest::text(zuvtest::dialogItem(kCreateGrid, kLengthZ));
                                     const std::string picture =
                                         zuvtest::savePng(tkGetWindowHandle(kCreateGrid), "map-3d-grid-dialog");
                                     if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"); docs && !picture.empty())
                                         std::filesystem::copy_file(
                                             picture, std::string(docs) + "/map-3d-grid-dialog.png",
                                             std::filesystem::copy_options::overwrite_existing);
                                     clickField(kCreateGrid, kLengthZ);
                                 })} +
        // Clicking into the field warns of nothing; a thickness of 0 typed
        // there and a click in another field is refused once.
        answerWarnings(&warnings, &told) + Steps{step([&] {
            clickedInto = warnings;
            SetWindowTextA(zuvtest::dialogItem(kCreateGrid, kLengthZ), "0");
            clickField(kCreateGrid, kLengthX);
        })} +
        answerWarnings(&warnings, &told) + Steps{step([&] {
            afterRefusal = zuvtest::text(zuvtest::dialogItem(kCreateGrid, kLengthZ));
            focusBack = GetFocus() == zuvtest::dialogItem(kCreateGrid, kLengthZ);
            zuvtest::clickItem(kCreateGrid, 1);
        })} +
        answerWarnings(&warnings, &told) +
        Steps{[] { return !tkIsWindowShown(kCreateGrid); },
              step([&] {
                  int ni = 0, nj = 0, nk = 0;
                  gdGet3DGridDimensions(&ni, &nj, &nk);
                  if (ni > 0) thickness = gd3DGrid.lengthZ;
              })};
    ASSERT_TRUE(run(steps));
    const double standard = fdCreateGridDefaults.lengthZ;
    ASSERT_FALSE(shown.empty());
    EXPECT_DOUBLE_EQ(std::strtod(shown.c_str(), nullptr), standard) << shown;
    EXPECT_EQ(clickedInto, 0);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(told, "\"0\" is outside the range 0.0001 to 1e+37. The previous value is kept.");
    EXPECT_EQ(afterRefusal, shown);
    EXPECT_TRUE(focusBack);
    EXPECT_DOUBLE_EQ(thickness, standard);
}

// The Z origin and length typed into Map -> 3D Grid over a flat map are
// what the dialog shows when it opens again, not the defaults.
TEST_F(MapToGrid, TheZOriginAndLengthTypedAreKeptWhenTheDialogOpensAgain) {
    constexpr int kOriginZ = 302;
    const std::string map = scratch_.write("site.map", kFlatMap);
    std::string origin, length;
    // The questions of a grid that exists are answered OK, one a step;
    // then the dialog.
    const auto toDialog = [] {
        const auto answer = [] {
            if (tkIsWindowShown(kCreateGrid)) return true;
            if (!tkIsWindowShown(kInquiry)) return false;
            zuvtest::clickItem(kInquiry, 1);
            return true;
        };
        return Steps{answer, answer, answer, [] { return tkIsWindowShown(kCreateGrid); }};
    };
    const Steps steps =
        Steps{step([] { gsSwitchModule(MODULE_MAP); })} + menu({"File", "Open..."}) +
        Steps{filestest::answerFileDialog(map), [] { return currentCoverage && currentCoverage->arcs.count == 3; }} +
        menu({"Feature Objects", "Map -> 3D Grid"}) + toDialog() + Steps{step([] {
            zuvtest::typeInto(kCreateGrid, kOriginZ, "50");
            zuvtest::typeInto(kCreateGrid, kLengthZ, "50");
            zuvtest::clickItem(kCreateGrid, 1);
        })} +
        Steps{[] { return !tkIsWindowShown(kCreateGrid); }} + menu({"Feature Objects", "Map -> 3D Grid"}) +
        toDialog() +
        Steps{step([&] {
                  origin = zuvtest::text(zuvtest::dialogItem(kCreateGrid, kOriginZ));
                  length = zuvtest::text(zuvtest::dialogItem(kCreateGrid, kLengthZ));
                  zuvtest::clickItem(kCreateGrid, 2);
              }),
              [] { return !tkIsWindowShown(kCreateGrid); }, step([this] { forgetProject(); })};
    ASSERT_TRUE(run(steps));
    EXPECT_DOUBLE_EQ(std::strtod(origin.c_str(), nullptr), 50.0) << origin;
    EXPECT_DOUBLE_EQ(std::strtod(length.c_str(), nullptr), 50.0) << length;
}

// The grid of a published model with the model on it: declining either
// question or cancelling the dialog keeps both; answering all of them
// replaces the grid and drops the model.
TEST_F(MapToGrid, TheOldGridAndItsModelStayUntilTheDialogsOk) {
    ZUV_REQUIRE_TEST_DATA(kModflowProblem);
    // The questions by a piece of their text, each answered by a button.
    struct Answer {
        int dialog;
        const char* question;
        int button;
    };
    const Answer gridNo{kInquiry, "Only one 3D grid", 2}, gridYes{kInquiry, "Only one 3D grid", 1};
    const Answer modelNo{kInquiry, "Defining a new grid", 2}, modelYes{kInquiry, "Defining a new grid", 1};
    const Answer cancel{kCreateGrid, "", 2}, ok{kCreateGrid, "", 1};
    struct Case {
        const char* what;
        std::vector<Answer> answers;
        bool replaced;
    };
    const Case cases[] = {
        {"grid question declined", {gridNo}, false},
        {"model question declined", {gridYes, modelNo}, false},
        {"dialog cancelled", {gridYes, modelYes, cancel}, false},
        {"all answered", {gridYes, modelYes, ok}, true},
    };
    const std::string model = copyModel(scratch_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridCell** cells = nullptr;
        int dims[3] = {0, 0, 0};
        const void* basic = nullptr;
        bool kept = false, modelKept = false, built = false;
        Steps steps = menu({"File", "Open..."}) + Steps{filestest::answerFileDialog(model), [&] {
                          if (!gd3DGrid.cells || !modflowPresent) return false;
                          cells = gd3DGrid.cells;
                          gdGet3DGridDimensions(&dims[0], &dims[1], &dims[2]);
                          basic = mfBasic;
                          return true;
                      }};
        steps.push_back(step([] { gsSwitchModule(MODULE_MAP); }));
        steps = steps + menu({"Feature Objects", "Map -> 3D Grid"});
        for (const Answer& a : c.answers)
            steps.push_back([a] {
                if (!tkIsWindowShown(a.dialog)) return false;
                if (a.dialog == kInquiry &&
                    messageText(kInquiry).find(a.question) == std::string::npos)
                    return false;
                zuvtest::clickItem(a.dialog, a.button);
                return true;
            });
        steps.push_back([] { return !tkIsWindowShown(kCreateGrid) && !tkIsWindowShown(kInquiry); });
        steps.push_back(step([&] {
            // A new grid may be given the old one's freed cell array, so
            // the address alone cannot tell the old grid from a new one.
            int ni = 0, nj = 0, nk = 0;
            gdGet3DGridDimensions(&ni, &nj, &nk);
            kept = gd3DGrid.cells == cells && ni == dims[0] && nj == dims[1] && nk == dims[2];
            modelKept = modflowPresent && mfBasic == basic;
            built = ni == fdCreateGridDefaults.numCellsX && nk == fdCreateGridDefaults.numCellsZ;
            forgetProject();
        }));
        ASSERT_TRUE(run(steps));
        EXPECT_EQ(kept, !c.replaced);
        EXPECT_EQ(modelKept, !c.replaced);
        EXPECT_EQ(built, c.replaced);
    }
}

}  // namespace
}  // namespace map_to_grid_test
