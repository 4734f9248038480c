// The Model Checker window in the real program, driven by its menus: an
// MT3D check run, its messages clicked with and without Shift, the report
// saved, the window closed by File > New and by Done, and a second checker
// refused while one is open.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../files/file_dialog_step.h"
#include "../mt3d/files/btn_fixture.h"
#include "../modpath/modpath_fixture.h"
#include "../femwater/bc_world.h"
#include "data/models/check/mesh_quality.h"
#include "work/models/femwater/check/femwater_check.h"
#include "app/shell.h"
#include "data/common/module_codes.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "platform/resource/resource.h"
#include "platform/window/input.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "support/program_run.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"
#include "ui/common/shell_services.h"
#include "ui/models/checker/checker_window.h"
#include "work/models/check/check_options.h"
#include "work/models/modpath/check/modpath_check.h"
#include "work/models/mt3d/check/mt3d_check.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/cell_data.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/modflow/stress_periods.h"
#include "ui/models/modflow/dialogs/check_options_dialog.h"
#include "data/datasets/material.h"
#include "data/mesh/mesh.h"
#include "ui/models/seep2d/seep2d_check.h"
#include "ui/select/selection/mesh_node_selection.h"

namespace checker_window_test {
namespace {

using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

constexpr int kWindow = gnCheckerWindow;
// Numbers as gsSelectTool takes them and currentTool holds them. The tests compare them with the
// tool that a click on a message leaves current.
constexpr int kSelectCellsTool = 42, kSelectLayerTool = 46;

// The transport model of the MT3D tests, made and dropped inside the
// program's run.
class TransportModel : public btntest::BtnTest {
public:
    // Google Test leaves TestBody pure virtual, so an empty one is needed to create the fixture as
    // a plain object. start() and stop() then run its SetUp and TearDown from within the program's
    // steps, where the program and its data already exist.
    void TestBody() override {}
    void start() { SetUp(); }
    void stop() { TearDown(); }
    // 2 rows (i), 3 columns (j), 2 layers; every cell passes the basic package's
    // checks but the porosity of the cells given (i, j, k) and of all of
    // layer 2.
    void make(const std::vector<std::array<int, 3>>& zeroPorosity) {
        makeGrid(lines(3), lines(2), lines(2));
        makeModel(1, 0, 1);
        // The loops take their bounds from the finished grid, and cellValues expects the indices
        // in the order i, j, k.
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        for (int k = 1; k <= nk; ++k)
            for (int i = 1; i <= ni; ++i)
                for (int j = 1; j <= nj; ++j) {
                    TransportCellData& t = *cellValues(i, j, k);
                    t.icbund = 1;
                    t.htop = 10.0;
                    t.thickness = 1.0;
                    // All six cells of layer 2 fail together and are reported as one layer line.
                    // Layer 1 keeps 0.3, so it gives cell lines for as long as the caller leaves
                    // at least one of its cells out of zeroPorosity.
                    t.porosity = k == 2 ? 0.0 : 0.3;
                    t.longitudinalDispersivity = 10.0;
                }
        // This has to follow the loops, which would otherwise write 0.3 back into the chosen cells
        // of layer 1.
        for (const auto& p : zeroPorosity) cellValues(p[0], p[1], p[2])->porosity = 0.0;
        mtOutput->savucn = 1;
        mtModelExists = 1;
    }
};

// Ids are collected rather than cell pointers, so a result can still be compared after the grid is
// gone. Without a cell array the set is empty.
std::set<int> selectedCellIds() {
    std::set<int> ids;
    int cells = 0, nodes = 0;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    for (int n = 0; gd3DGrid.cells && n < cells; ++n)
        if (gd3DGrid.cells[n]->selected) ids.insert(gd3DGrid.cells[n]->id);
    return ids;
}

// The first row of the message list whose text holds `part`, or -1.
int rowWith(const std::string& part) {
    // The rows are read from the list box itself, after wrapping. A text is found only if it lies
    // within one row, so callers pass a piece short enough not to be broken.
    const std::vector<std::string> rows = zuvtest::listRows(kWindow, gnCheckerMessages);
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r].find(part) != std::string::npos) return static_cast<int>(r);
    return -1;
}

// A click on a row of the message list, Shift held or not; the key goes
// up in a step of its own, after the click was read.
Steps clickRow(const int* row, bool shift) {
    // The row comes by pointer because the steps are put together before the program runs, while
    // an earlier step fills in the row number during the run. The variable must therefore live
    // until run() returns.
    Steps steps = {[row, shift] {
        HWND list = zuvtest::dialogItem(kWindow, gnCheckerMessages);
        // With no list, or a row still at -1, the step returns false and sends no click.
        if (!list || *row < 0) return false;
        const int height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
        // A row below the list's end is scrolled up to be clicked.
        SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(*row), 0);
        // The list does not scroll past its last page, so the wanted row need not end up on top
        // and the real top index is read back. With 10 rows, 8 of them visible and a height of 16,
        // row 9 gives top 2 and y = (9 - 2) * 16 + 8 = 120, the middle of the row.
        const int top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
        const int y = (*row - top) * height + height / 2;
        // Shift goes down before the button, so that it is already held when the click is read.
        if (shift) platform::wmInputKey(VK_SHIFT, true);
        zuvtest::injectButton(list, 20, y, zuvtest::kLeft, true);
        zuvtest::injectButton(list, 20, y, zuvtest::kLeft, false);
        return true;
    }};
    // The step is added without Shift too and then does nothing. clickRow thus gives two steps in
    // either case, and the SEEP2D test relies on this when it takes them apart by index.
    steps.push_back(step([shift] {
        if (shift) platform::wmInputKey(VK_SHIFT, false);
    }));
    return steps;
}

Steps press(int control) {
    return {step([control] { zuvtest::clickItem(kWindow, control); })};
}

class CheckerWindow : public zuvtest::ProgramRunTest {
protected:
    void TearDown() override {
        // The MT3D options are global and makeModel overwrites them. Restoring them here also
        // covers a test that left early through a failed ASSERT.
        transportCheckOptions = savedOptions_;
        ProgramRunTest::TearDown();
    }
    // The model made, the 3D grid module current with the Select Cells tool,
    // repeated messages limited to two.
    Steps makeModel(const std::vector<std::array<int, 3>>& zeroPorosity) {
        // The porosity list is captured by value, because the step runs long after the caller's
        // argument may have ended.
        return {step([this, zeroPorosity] {
            // The assignment destroys the model of an earlier call, which has to be stopped by
            // then. The MT3D test calls stop() after File > New for this reason, before it makes
            // its second model.
            model_ = std::make_unique<TransportModel>();
            model_->start();
            model_->make(zeroPorosity);
            gsSwitchModule(MODULE_3DGRID);
            gsSelectTool(kSelectCellsTool);
            transportCheckOptions = TransportCheckOptions();
            transportCheckOptions.repeatedMessages = 1;
            // Of a run of equal messages two are listed and a third becomes the limit line. Four
            // bad cells thus show as two cell lines and one limit line.
            transportCheckOptions.maximumRepeated = 2;
            // The redraw gives the main loop a pass in which the menus are set for the new model,
            // before the menu steps that follow.
            tkRequestRedraw(0);
        })};
    }
    Steps dropModel() {
        return {step([this] {
            // A checker that is still open is closed before the model goes away, because its
            // messages refer to cells of that model.
            if (gnModelCheckerOpen()) gnCloseModelCheckerOf();
            model_->stop();
            model_.reset();
            forgetProject();
        })};
    }
    static int idOf(int i, int j, int k) { return gdGet3DGridCell(i, j, k)->id; }

    std::unique_ptr<TransportModel> model_;
    // The member is initialised when the fixture is constructed, before makeModel changes the
    // options, so it holds the values from before the test.
    TransportCheckOptions savedOptions_ = transportCheckOptions;
};

TEST_F(CheckerWindow, Mt3dCheckListsSelectsSavesAndClosesWithFileNew) {
    // Four cells of layer 1 at porosity zero (two listed, the rest behind
    // the limit line) and all of layer 2.
    const std::vector<std::array<int, 3>> zero = {{1, 1, 1}, {2, 1, 1}, {1, 2, 1}, {2, 3, 1}};
    // The steps note what they see in these locals and the checks follow after the run. The
    // starting values are mostly ones the checks reject, such as shownAfterNew = true or
    // openAfterNew = -1, so a step that did not run shows up as a failure.
    bool saveGreyedAtOpen = false, saveEnabledAfterRun = false, checkGreyedWhileOpen = false;
    std::string title, dialogTitle, proposed;
    std::vector<std::string> rows, fixOfLimit, stopTexts;
    std::set<int> layerSelection, shiftSelection, limitSelection, expectedShift, expectedLayer;
    int layerTool = 0, layerModule = 0, shiftTool = 0, openAfterNew = -1, kindAfterNew = -1, secondKind = -1;
    bool shownAfterNew = true, secondShown = false;
    int layerRow = -1, cellRow = -1, limitRow = -1;
    const std::string report = dir_ + "/model.chk";

    const Steps steps =
        makeModel(zero) + menu({"MT3D/RT3D", "Check Simulation..."}) +
        Steps{zuvtest::whenShown(kWindow,
                                 [&] {
                                     title = zuvtest::text(tkGetWindowHandle(kWindow));
                                     saveGreyedAtOpen = !zuvtest::enabled(zuvtest::dialogItem(kWindow, gnCheckerSave));
                                 }),
              step([&] {
                  // The loop's next pass sets the menus for the open checker.
                  tkRequestRedraw(0);
              }),
              step([&] { checkGreyedWhileOpen = !gsMenuItemEnabled(8, 3); }),
              step([&] {
                  zuvtest::MessageLog log;
                  // The menu item is greyed by now, so the refusal can be reached only by calling
                  // the function directly. Another model's kind is passed, which shows that one
                  // open checker blocks the other kinds too. The MT3D checker stays and is run in
                  // the next step.
                  gnCheckSimulation(mckSeep2D);
                  stopTexts = log.texts();
              })} +
        press(gnCheckerRun) +
        Steps{step([&] {
            rows = zuvtest::listRows(kWindow, gnCheckerMessages);
            // Save was greyed when the window opened, and the run that filled the list has to
            // enable it.
            saveEnabledAfterRun = zuvtest::enabled(zuvtest::dialogItem(kWindow, gnCheckerSave));
            layerRow = rowWith("Porosity values are all zero in layer #2.");
            cellRow = rowWith("Porosity value is zero in cell");
            limitRow = rowWith("Maximum messages of same type exceeded...");
        })} +
        clickRow(&layerRow, false) +
        Steps{step([&] {
            // The layer click holds no Shift: a layer line selects its whole layer by itself.
            layerSelection = selectedCellIds();
            layerTool = currentTool;
            layerModule = currentModule;
            // The expected ids are collected during the run, because idOf needs the grid, and File
            // > New removes it before the checks are made.
            for (int i = 1; i <= 2; ++i)
                for (int j = 1; j <= 3; ++j) expectedLayer.insert(idOf(i, j, 2));
            for (const auto& p : zero) expectedShift.insert(idOf(p[0], p[1], p[2]));
            // The layer click left the Select k tool current, so Select Cells is put back before
            // the Shift click.
            gsSelectTool(kSelectCellsTool);
        })} +
        clickRow(&cellRow, true) +
        Steps{step([&] {
            // Only the first of the message's rows is clicked. Four ids can therefore come only
            // from the records, as the list shows just two of those cells.
            shiftSelection = selectedCellIds();
            shiftTool = currentTool;
            // The picture of the window in the docs.
            zuvtest::savePng(tkGetWindowHandle(kWindow), "model-checker");
        })} +
        clickRow(&limitRow, true) +
        Steps{step([&] {
            // Four cells were selected before this click, so an empty set shows that a click on
            // the limit line clears the selection. Shift is held and makes no difference, as the
            // line has no record.
            limitSelection = selectedCellIds();
            fixOfLimit = zuvtest::listRows(kWindow, gnCheckerFixes);
        })} +
        press(gnCheckerSave) + Steps{filestest::answerFileDialog(report, &dialogTitle, &proposed)} +
        Steps{step([&] {})} + menu({"File", "New"}) + Steps{zuvtest::answer("Inquiry")} +
        Steps{step([&] {
            shownAfterNew = tkIsWindowShown(kWindow);
            kindAfterNew = modelCheckerKind;
            // The window, the kind and the open state are read separately, because closing has to
            // reset each of them. A kind left behind would make the second check be refused.
            openAfterNew = gnModelCheckerOpen();
            // What File > New left of the test's model goes too.
            model_->stop();
        })} +
        makeModel(zero) + menu({"MT3D/RT3D", "Check Simulation..."}) +
        Steps{zuvtest::whenShown(kWindow,
                                 [&] {
                                     // A second checker that opens after File > New shows that the
                                     // close left nothing behind that blocks a new one.
                                     secondShown = true;
                                     secondKind = modelCheckerKind;
                                 })} +
        press(gnCheckerDone) + Steps{step([&] {})} + dropModel();
    // The values below mean something only when the steps ran to their end, so the test stops here
    // otherwise.
    ASSERT_TRUE(run(steps));

    EXPECT_EQ(title, "MT3D Model Checker");
    EXPECT_TRUE(saveGreyedAtOpen);
    EXPECT_TRUE(checkGreyedWhileOpen);
    EXPECT_EQ(stopTexts, std::vector<std::string>{"Current model checker must be closed before a new one is created."});
    EXPECT_TRUE(saveEnabledAfterRun);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), "BASIC TRANSPORT PACKAGE:");
    // rowWith gives -1 for a text it did not find. The rows are checked before the selections, so
    // a missing message is reported as such.
    ASSERT_GE(layerRow, 0);
    ASSERT_GE(cellRow, 0);
    ASSERT_GE(limitRow, 0);

    // A layer line: the layer with the Select k tool of the 3D grid module.
    EXPECT_EQ(layerSelection, expectedLayer);
    EXPECT_EQ(layerTool, kSelectLayerTool);
    EXPECT_EQ(layerModule, MODULE_3DGRID);
    // Shift on a cell line: every cell of that message, those behind the
    // limit line too.
    EXPECT_EQ(shiftSelection, expectedShift);
    EXPECT_EQ(shiftTool, kSelectCellsTool);
    // The limit line: one blank fix line, nothing selected.
    EXPECT_EQ(fixOfLimit, std::vector<std::string>{" "});
    EXPECT_TRUE(limitSelection.empty());

    // The report: heading, empty line, the rows as listed, each ended by CR LF.
    EXPECT_EQ(proposed, "model.chk");
    std::string expected = "Errors and warnings generated by the ZUV Model Checker:\r\n\r\n";
    for (const std::string& r : rows) expected += r + "\r\n";
    EXPECT_EQ(zuvtest::readWholeFile(report), expected);

    // File > New closed the checker; a new Check opened one.
    EXPECT_FALSE(shownAfterNew);
    EXPECT_EQ(kindAfterNew, mckNone);
    EXPECT_EQ(openAfterNew, 0);
    EXPECT_TRUE(secondShown);
    EXPECT_EQ(secondKind, mckMt3d);
}


// SEEP2D in the 2D mesh module: a material without conductivity (a message
// wider than the list) and a node of no element, whose id a 3D mesh node
// has too.
TEST_F(CheckerWindow, Seep2DWideMessageRowsShareTheirFixAndTheLooseNodeIsThe2DOne) {
    // Both nodes have id 4, one in each mesh. An id alone does not tell them apart, so the click
    // has to look the id up among the 2D nodes.
    MeshNode* loose2D = nullptr;
    MeshNode* twin3D = nullptr;
    Seep2DCheckOptions savedSeep = seep2dCheckOptions;
    std::vector<int> wideRows;
    std::vector<std::vector<std::string>> wideFixes;
    int looseRow = -1, module = 0, tool = 0;
    std::vector<void*> selected2D, selected3D;
    std::vector<std::string> conductivityFix = {"1. Select the Material Properties command in the SEEP2D menu.",
                                                "2. Select the appropriate material.",
                                                "3. Edit values for hydraulic conductivity."};
    // The id is set before noUpdateMaxNodeId is called, since that call gets just the list and has
    // to find the new id there.
    auto newNode = [](NodeList& list, int id, double x, double y, double z) {
        MeshNode* n = nullptr;
        noNewNode(&list, &n);
        n->id = id;
        n->x = x, n->y = y, n->z = z;
        n->midside = 0;
        noUpdateMaxNodeId(&list);
        return n;
    };
    // Item pointers are returned in list order, so comparing with a vector of one node demands
    // that exactly this node is selected, whatever ids others share.
    auto items = [](const SelectionList& list) {
        std::vector<void*> out;
        for (const SelectionCell* c = list.first; c; c = c->next) out.push_back(c->item);
        return out;
    };
    Steps steps = Steps{step([&] {
                      seep2dCheckOptions = Seep2DCheckOptions();
                      MeshNode* a = newNode(me2DMesh.nodes, 1, 0, 0, 0);
                      MeshNode* b = newNode(me2DMesh.nodes, 2, 10, 0, 0);
                      MeshNode* c = newNode(me2DMesh.nodes, 3, 0, 10, 0);
                      // The triangle below is built from a, b and c, so this node belongs to no
                      // element and causes the loose-node message.
                      loose2D = newNode(me2DMesh.nodes, 4, 20, 20, 0);
                      // The loop overwrites twin3D each time and ends with the 3D node of id 4,
                      // the one that shares its id with the loose 2D node.
                      for (int id = 1; id <= 4; ++id) twin3D = newNode(me3DMesh.nodes, id, id, id, id);
                      std::uint8_t created = 0;
                      Material* m = mlGetMaterialById(1, &created);
                      // A zero here, with the other properties at 1.0, is what makes the material
                      // fail. The triangle uses this material.
                      m->seepK1 = 0.0;
                      m->seepK2 = m->seepKro = m->vanGenuchtenN = m->vanGenuchtenAlpha = 1.0;
                      Element* e = nullptr;
                      elNewElement(&me2DMesh.elements, &e, m, 3);
                      e->id = 1;
                      e->nodes[0] = a, e->nodes[1] = b, e->nodes[2] = c;
                      // Linking and the centroid both work from the element's node array, so they
                      // come after it is filled.
                      noLinkElementToNodes(e);
                      elComputeCentroid(e);
                      elUpdateMaxElementId(&me2DMesh.elements);
                      gsSwitchModule(MODULE_2DMESH);
                      tkRequestRedraw(0);
                  })} +
                  menu({"SEEP2D", "Check Simulation..."}) + Steps{zuvtest::whenShown(kWindow, [] {})} +
                  press(gnCheckerRun) + Steps{step([&] {
                      const CheckerState& st = gnCheckerState;
                      // A message that wraps has the same record pointer on each of its rows, so
                      // collecting the rows of code 5 gives the full extent of the wide message.
                      // For code 4 the first row is enough. Null pointers belong to rows without a
                      // record and are passed over.
                      for (std::size_t r = 0; r < st.recordPointers.size(); ++r) {
                          const CheckerError* rec = st.recordPointers[r];
                          if (rec && rec->code == 5) wideRows.push_back(static_cast<int>(r));
                          if (rec && rec->code == 4 && looseRow < 0) looseRow = static_cast<int>(r);
                      }
                  })};
    // Each row of the wide message clicked in turn; its fix noted.
    static int rowToClick = -1;
    // The number of wide rows is unknown while the steps are put together, so four rounds are laid
    // out. With two wide rows, rounds 0 and 1 click them, while rounds 2 and 3 set -1 and pass
    // without a click or a noted fix.
    for (int n = 0; n < 4; ++n) {
        steps = steps + Steps{step([&, n] {
                            rowToClick = n < static_cast<int>(wideRows.size()) ? wideRows[static_cast<std::size_t>(n)] : -1;
                        })};
        // The click step returns false for a negative row, which would hold up a surplus round. It
        // is therefore wrapped in a step that returns true when there is no row to click.
        Steps click = clickRow(&rowToClick, false);
        // No such row: nothing to click.
        steps.push_back([first = click[0]] { return rowToClick < 0 || first(); });
        steps.push_back(click[1]);
        steps.push_back(step([&, n] {
            if (n < static_cast<int>(wideRows.size())) wideFixes.push_back(zuvtest::listRows(kWindow, gnCheckerFixes));
        }));
    }
    // The 3D mesh module is made current first, so that ending up in the 2D module can only come
    // from the click.
    steps = steps + Steps{step([&] { gsSwitchModule(MODULE_3DMESH); })} + clickRow(&looseRow, false) +
            Steps{step([&] {
                module = currentModule;
                tool = currentTool;
                selected2D = items(seSelected2DNodes);
                selected3D = items(seSelected3DNodes);
            })} +
            press(gnCheckerDone) + Steps{step([&] {
                // The fix as listed: wrapped as the messages are.
                gnWrapCheckerMessages(conductivityFix, nullptr);
                seep2dCheckOptions = savedSeep;
                forgetProject();
            })};
    ASSERT_TRUE(run(steps));

    // Two rows are needed to show that rows share a fix, and more than four would exceed the
    // rounds laid out above.
    ASSERT_GE(wideRows.size(), 2u) << "the message spans rows";
    ASSERT_LE(wideRows.size(), 4u);
    ASSERT_EQ(wideFixes.size(), wideRows.size());
    for (const auto& fix : wideFixes) EXPECT_EQ(fix, conductivityFix);
    ASSERT_GE(looseRow, 0);
    EXPECT_EQ(module, MODULE_2DMESH);
    EXPECT_EQ(tool, 16);
    EXPECT_EQ(selected2D, std::vector<void*>{loose2D});
    // This check needs the 3D twin: without a node of id 4 in that mesh, the 3D selection would be
    // empty in any case.
    EXPECT_TRUE(selected3D.empty());
    EXPECT_NE(twin3D, nullptr);
}

// The row of the first message line of a record with that code, or -1.
int rowOfCode(int code) {
    // Row r of the message list belongs to recordPointers[r], so the row can be found by code
    // without knowing the message's text. Limit lines have null pointers and are skipped.
    const CheckerState& st = gnCheckerState;
    for (std::size_t r = 0; r < st.recordPointers.size(); ++r)
        if (st.recordPointers[r] && st.recordPointers[r]->code == code) return static_cast<int>(r);
    return -1;
}

// MODFLOW: two rivers in inactive cells (one listed, one behind the limit
// line), a layer of negative transmissivity and a barrier of zero.
TEST_F(CheckerWindow, ModflowInactiveRiversLayersAndBarriers) {
    std::unique_ptr<BuiltGrid> grid;
    const ModflowCheckOptions savedOptions = modflowCheckOptions;
    const std::uint8_t savedDisplay = grid3DDisplay.inactiveCells.display;
    std::set<int> riverSelection, layerSelection, barrierSelection, expectedRivers, expectedLayer, expectedBarrier;
    int riverTool = 0, layerTool = 0, barrierTool = 0, shown72 = 0;
    std::uint8_t displayAfterRun = 0, displayAfterDone = 1;
    static int row72 = -1, row2 = -1, row71 = -1;
    Steps steps =
        Steps{step([&] {
            // The option starts switched off, so a 1 after the run is the check's doing and a 0
            // after Done shows that it was put back.
            grid3DDisplay.inactiveCells.display = 0;
            grid = std::make_unique<BuiltGrid>(true, 1, 2, -3, std::vector<double>{0, 10, 20, 30},
                                               std::vector<double>{0, 10, 20}, std::vector<double>{0, 10, 20});
            mfInitializeBasic(&mfBasic);
            mfInitializeBCF();
            mfInitializeBCFLayer(&mfBCF->layers, 2);
            for (BCFLayer& l : mfBCF->layers) l.laycon = 0;
            // The count has to match the grid: 3 * 2 * 2 = 12 cells. The loop below relies on each
            // of them having its values.
            mfInitializeCellData(12);
            for (int n = 0; n < 12; ++n) {
                GridCell* c = gd3DGrid.cells[n];
                ModflowCellValues& m = *c->modelData->modflowValues;
                m.ibound = 1;
                m.startingHead = 100.0;
                m.sf1 = m.sf2 = 0.1;
                // The whole of layer 2 is negative, so the failure is reported once for the layer,
                // as code 2, and a click on that line must select all its cells.
                m.tran = c->k == 2 ? -1.0 : 10.0;
                m.hy = 10.0;
                m.vcont = 1.0;
                // The layers are 10 thick and meet: layer 1 runs from 100 down to 90, layer 2 from
                // 90 down to 80.
                m.top = 100.0 - 10.0 * (c->k - 1);
                m.bot = m.top - 10.0;
                if (c->k == 2) expectedLayer.insert(c->id);
            }
            mfStressPeriods = mfNewSP();
            mfStressPeriods->perlen = 1.0;
            // Each of the two cells is made inactive and then given a river. The new river points
            // to the former head of the list, so the list holds the rivers in reverse order of
            // this loop.
            for (GridCell* c : {gdGet3DGridCell(1, 1, 1), gdGet3DGridCell(3, 2, 1)}) {
                c->modelData->modflowValues->ibound = 0;
                mfStressPeriods->rivers = new RiverCell{mfStressPeriods->rivers, c, 95.0, 1.0, 92.0, 0};
                expectedRivers.insert(c->id);
            }
            mfBasic->iunit[mfIunitSlots.riv1] = 1;
            mfBasic->iunit[mfIunitSlots.hfb1] = 1;
            mfInitializeBarrier();
            GridCell* a = gdGet3DGridCell(1, 2, 1);
            GridCell* b = gdGet3DGridCell(2, 2, 1);
            // The barrier lies between two cells that are neighbours along i, and its last value
            // is the zero the check reports. Both counts are set by hand to match the single entry
            // in the list.
            mfBarrier->layers->first = new FlowBarrier{nullptr, a, b, 0.0};
            mfBarrier->layers->count = 1;
            mfBarrier->nhfb = 1;
            expectedBarrier = {a->id, b->id};
            modflowPresent = 1;
            modflowCheckOptions = ModflowCheckOptions();
            modflowCheckOptions.repeatedErrorMode = 1;
            // With a maximum of one, the second river's message falls behind the limit line. The
            // Shift click then has to find that river through the records.
            modflowCheckOptions.maxRepeatedErrors = 1;
            gsSwitchModule(MODULE_3DGRID);
            gsSelectTool(kSelectCellsTool);
            tkRequestRedraw(0);
        })} +
        menu({"MODFLOW", "Check Simulation..."}) + Steps{zuvtest::whenShown(kWindow, [] {})} + press(gnCheckerRun) +
        Steps{step([&] {
            displayAfterRun = grid3DDisplay.inactiveCells.display;
            row72 = rowOfCode(72);
            row2 = rowOfCode(2);
            row71 = rowOfCode(71);
            // The records are counted rather than the lines: both rivers must be recorded although
            // the list shows one of them.
            for (const CheckerError& r : gnCheckerState.records) shown72 += r.code == 72;
        })} +
        clickRow(&row72, true) + Steps{step([&] {
            riverSelection = selectedCellIds();
            riverTool = currentTool;
        })} +
        clickRow(&row2, false) + Steps{step([&] {
            layerSelection = selectedCellIds();
            layerTool = currentTool;
        })} +
        clickRow(&row71, false) + Steps{step([&] {
            barrierSelection = selectedCellIds();
            // The layer click before left the Select k tool current, and no step changes it in
            // between. Finding it still current shows that a barrier line leaves the tool alone.
            barrierTool = currentTool;
        })} +
        press(gnCheckerDone) + Steps{step([&] {
            // The option is read before anything is restored, so the value is the one that Done
            // left.
            displayAfterDone = grid3DDisplay.inactiveCells.display;
            mfFreeBarrier();
            mfDeleteAllSP(3);
            mfFreeCellData();
            mfFreeBCF(&mfBCF);
            mfFreeBasic(&mfBasic);
            modflowPresent = 0;
            // The flow values hang from the grid's cells through modelData, so the grid is dropped
            // after the cell data has been freed.
            grid.reset();
            forgetProject();
        })};
    ASSERT_TRUE(run(steps));
    modflowCheckOptions = savedOptions;
    grid3DDisplay.inactiveCells.display = savedDisplay;

    EXPECT_EQ(displayAfterRun, 1);
    EXPECT_EQ(shown72, 2);
    ASSERT_GE(row72, 0);
    ASSERT_GE(row2, 0);
    ASSERT_GE(row71, 0);
    // Shift on a river line: both rivers, the one behind the limit line too.
    EXPECT_EQ(riverSelection, expectedRivers);
    EXPECT_EQ(riverTool, kSelectCellsTool);
    // A layer line: the layer with the Select k tool.
    EXPECT_EQ(layerSelection, expectedLayer);
    EXPECT_EQ(layerTool, kSelectLayerTool);
    // A barrier line: both its cells, the tool as it was.
    EXPECT_EQ(barrierSelection, expectedBarrier);
    EXPECT_EQ(barrierTool, kSelectLayerTool);
    // Done: the option back as it was before the check.
    EXPECT_EQ(displayAfterDone, 0);
}

// ---- The window with a checker of the test's own ----

std::vector<CheckerError> fakeFindings;

// The test sets the outcome of a run by filling fakeFindings beforehand. The records are replaced
// and not added to, so a second run does not keep the first one's findings.
int fakeRun(std::vector<CheckerError>& records) {
    records = fakeFindings;
    return static_cast<int>(records.size());
}
int fakeBuild(const std::vector<CheckerError>& records, int count, std::vector<std::string>& lines,
              std::vector<const CheckerError*>& pointers) {
    // With the limit switched off each finding gets its own line, and the maximum of 0 has no
    // effect.
    return gnBuildCheckerLines(records, count, lines, pointers, false, 0,
                               [](const CheckerError& r) { return "finding " + std::to_string(r.code); }, "fake");
}
// A null record gives the same single blank line that a limit line shows in the MT3D test.
int fakeFix(std::vector<std::string>& lines, const CheckerError* record) {
    lines = {record ? "fix " + std::to_string(record->code) : " "};
    return 1;
}
int fakeGoTo(const CheckerError*) { return 0; }
void fakeOptions() {}

// Events go straight to the handler with the callbacks above, so no model or grid is involved. The
// handler's result tells whether the window stays: 1 after a run or an unknown code, 0 after Done.
TEST(CheckerWindowAlone, ARunWithoutFindingsEmptiesBothListsAndGreysSave) {
    const CheckerCallbacks fake{fakeRun, fakeBuild, fakeFix, fakeGoTo, fakeOptions};
    zuvtest::runInToolkit([&] {
        gnOpenModelChecker("A Checker");
        EXPECT_TRUE(zuvtest::listRows(kWindow, gnCheckerMessages).empty());
        EXPECT_FALSE(zuvtest::enabled(zuvtest::dialogItem(kWindow, gnCheckerSave)));
        fakeFindings = {{1, -1, -1}, {2, -1, -1}};
        EXPECT_EQ(gnHandleModelCheckerEvent(fake, gnCheckerRun, 0), 1);
        EXPECT_EQ(zuvtest::listRows(kWindow, gnCheckerMessages), (std::vector<std::string>{"finding 1", "finding 2"}));
        // Nothing was clicked, so the fix of the first finding shows that a run selects the first
        // message by itself.
        EXPECT_EQ(zuvtest::listRows(kWindow, gnCheckerFixes), std::vector<std::string>{"fix 1"});
        EXPECT_TRUE(zuvtest::enabled(zuvtest::dialogItem(kWindow, gnCheckerSave)));
        // The first run filled both lists and enabled Save. The empty run can therefore fail if it
        // leaves any of that behind.
        fakeFindings.clear();
        EXPECT_EQ(gnHandleModelCheckerEvent(fake, gnCheckerRun, 0), 1);
        EXPECT_TRUE(zuvtest::listRows(kWindow, gnCheckerMessages).empty());
        EXPECT_TRUE(zuvtest::listRows(kWindow, gnCheckerFixes).empty());
        EXPECT_FALSE(zuvtest::enabled(zuvtest::dialogItem(kWindow, gnCheckerSave)));
        EXPECT_TRUE(gnCheckerState.records.empty());
        // Codes the window has no use for change nothing; Done closes it.
        EXPECT_EQ(gnHandleModelCheckerEvent(fake, 99, 0), 1);
        EXPECT_EQ(gnHandleModelCheckerEvent(fake, gnCheckerDone, 0), 0);
        EXPECT_FALSE(tkIsWindowShown(kWindow));
    });
}

TEST(CheckerWindowAlone, DonePutsDisplayInactiveCellsBackOnlyWhenACheckSwitchedItOn) {
    const std::uint8_t saved = grid3DDisplay.inactiveCells.display;
    const struct {
        const char* name;
        std::uint8_t user;  // the option before the check
        bool checkShows;    // the check lists inactive cells
        std::uint8_t after;
    } cases[] = {
        {"off, switched on by the check: off again", 0, true, 0},
        {"on by the user: stays on", 1, true, 1},
        {"off, a check that shows none: stays off", 0, false, 0},
    };
    zuvtest::runInToolkit([&] {
        for (const auto& c : cases) {
            grid3DDisplay.inactiveCells.display = c.user;
            // The kind is set by hand and no window is opened, because what matters here is what
            // closing does to the option.
            modelCheckerKind = mckModflow;
            if (c.checkShows) {
                // In the second case the option is 1 before and after this call, and closing must
                // leave it so. Writing 0 at every close would break that case, so the close has to
                // know whether the check made the change.
                gnShowInactiveCellsForCheck();
                EXPECT_EQ(grid3DDisplay.inactiveCells.display, 1) << c.name;
            }
            EXPECT_TRUE(gnCloseModelCheckerOf({mckModflow}));
            // The three cases follow one another in the same program state, so a memory of the
            // first case that was not cleared could show up here in a later one.
            EXPECT_EQ(grid3DDisplay.inactiveCells.display, c.after) << c.name;
            EXPECT_EQ(modelCheckerKind, mckNone) << c.name;
        }
    });
    grid3DDisplay.inactiveCells.display = saved;
}

// A particle-tracking simulation on 3 columns (j), 2 rows (i), 2 layers:
// layer 2's aquifer porosities zero, cell (2, 3, 1) out of the zone range,
// pathline output without starting locations.
class ParticleModel : public mptest::ModpathTest {
public:
    // An empty TestBody is needed here as well to create the fixture as an object, with start()
    // and stop() passing on to its SetUp and TearDown.
    void TestBody() override {}
    void start() { SetUp(); }
    void stop() { TearDown(); }
    void make() {
        makeGrid(even(3), even(2), even(2, 10.0));
        addFlowValues();
        // The initialising calls come before anything is written through mfBasic, and each one is
        // required to succeed, since the settings below need the structures to exist.
        ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
        mfBasic->iunit[mfIunitSlots.bcf3] = 11;
        mfBasic->iunit[mfIunitSlots.out1] = 22;
        ASSERT_TRUE(mfInitializeBCF());
        ASSERT_TRUE(mfInitializeOutput());
        ASSERT_TRUE(mpInitializeModel());
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        for (int k = 1; k <= nk; ++k)
            for (int i = 1; i <= ni; ++i)
                for (int j = 1; j <= nj; ++j) {
                    flow(i, j, k)->top = 20.0;
                    flow(i, j, k)->bot = 10.0;
                    ModpathCellValues& p = *particle(i, j, k);
                    p.zoneCode = 1;
                    // All of layer 2 is zero, which gives one layer message, while 0.3 in layer 1
                    // raises none. The confining porosity is 0.3 everywhere.
                    p.aquiferPorosity = k == 2 ? 0.0 : 0.3;
                    p.confiningPorosity = 0.3;
                }
        // This follows the loops, which set each zone code to 1. One cell out of range is reported
        // as a cell line.
        particle(2, 3, 1)->zoneCode = 0;
        mpLayerData->igrid = 0;
        mpOutputOptions->outputMode = 1;
        mpOutputOptions->timeInterval = 1.0;
        mpGeneralOptions->checkBalance = 0;
        mpGeneralOptions->stopAtMaxTime = 0;
    }
};

// Three kinds of line are clicked in turn: one about a layer, one about a cell and one about
// neither. Each click starts from what the one before left selected, so every result also shows
// that the old selection was replaced.
TEST_F(CheckerWindow, ModpathLinesSelectTheirLayerOrCellOrNothing) {
    std::unique_ptr<ParticleModel> model;
    const ModpathCheckerOptions saved = modpathCheckerOptions;
    std::string title;
    std::vector<std::string> rows;
    int layerRow = -1, cellRow = -1, noneRow = -1;
    std::set<int> layerSelection, cellSelection, noneSelection, expectedLayer;
    int layerTool = 0, cellTool = 0, noneTool = 0, noneModule = 0, expectedCell = 0;
    const Steps steps =
        Steps{step([&] {
            model = std::make_unique<ParticleModel>();
            model->start();
            model->make();
            modpathCheckerOptions = ModpathCheckerOptions();
            gsSwitchModule(MODULE_3DGRID);
            gsSelectTool(kSelectCellsTool);
            tkRequestRedraw(0);
        })} +
        menu({"MODPATH", "Check Simulation..."}) +
        Steps{zuvtest::whenShown(kWindow, [&] { title = zuvtest::text(tkGetWindowHandle(kWindow)); })} +
        press(gnCheckerRun) +
        Steps{step([&] {
            rows = zuvtest::listRows(kWindow, gnCheckerMessages);
            // Long messages wrap: their first rows are clicked.
            layerRow = rowWith("Aquifer layer porosity values are all");
            cellRow = rowWith("Zone code is not within");
            noneRow = rowWith("No starting locations");
        })} +
        clickRow(&layerRow, false) +
        Steps{step([&] {
            layerSelection = selectedCellIds();
            layerTool = currentTool;
            for (int i = 1; i <= 2; ++i)
                for (int j = 1; j <= 3; ++j) expectedLayer.insert(idOf(i, j, 2));
        })} +
        clickRow(&cellRow, false) +
        Steps{step([&] {
            cellSelection = selectedCellIds();
            expectedCell = idOf(2, 3, 1);
            // The layer click left Select k current and the tool was not changed by hand, so
            // finding Select Cells here is the work of the cell line.
            cellTool = currentTool;
            // Select k is set by hand before the line without a place is clicked. Finding Select
            // Cells afterwards shows that even such a line chooses the tool, although it selects
            // nothing.
            gsSelectTool(kSelectLayerTool);
        })} +
        clickRow(&noneRow, false) +
        Steps{step([&] {
            noneSelection = selectedCellIds();
            noneTool = currentTool;
            noneModule = currentModule;
        })} +
        press(gnCheckerDone) + Steps{step([&] {
            if (gnModelCheckerOpen()) gnCloseModelCheckerOf();
            model->stop();
            model.reset();
            forgetProject();
        })};
    ASSERT_TRUE(run(steps));
    modpathCheckerOptions = saved;

    EXPECT_EQ(title, "MODPATH Model Checker");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), " MODPATH MODEL:");
    ASSERT_GE(layerRow, 0);
    ASSERT_GE(cellRow, 0);
    ASSERT_GE(noneRow, 0);
    EXPECT_EQ(layerSelection, expectedLayer);
    EXPECT_EQ(layerTool, kSelectLayerTool);
    EXPECT_EQ(cellSelection, (std::set<int>{expectedCell}));
    EXPECT_EQ(cellTool, kSelectCellsTool);
    EXPECT_TRUE(noneSelection.empty());
    EXPECT_EQ(noneTool, kSelectCellsTool);
    EXPECT_EQ(noneModule, MODULE_3DGRID);
}

// A FEMWATER model on one cube whose first boundary node holds a constant
// head of zero.
class ConditionModel : public FemwaterBCWorld {
public:
    void TestBody() override {}
    void start() { SetUp(); }
    void stop() { TearDown(); }
    // The box has to exist before its boundary nodes can be used. The first node of the list is
    // returned so that the test can tell it from the others, which get no condition here.
    BoundaryNode* make() {
        box(1, 1, 1);
        BoundaryNode* b = me3DMesh.boundaryNodes;
        b->headCondition = constant(0.0);
        return b;
    }
};

// Two checkers run one after the other in the same program run. The first is closed with Done
// before the second menu command, because a second checker is refused while one is open.
TEST_F(CheckerWindow, FemwaterAndMeshQualityLinesSelectTheirConditionAndElement) {
    std::unique_ptr<ConditionModel> model;
    const FemwaterCheckOptions savedFemwater = femwaterCheckOptions;
    const MeshQualityCheckerOptions savedQuality = meshQualityOptions;
    BoundaryNode* zeroHead = nullptr;
    int conditionRow = -1, conditionTool = 0, conditionModule = 0;
    // othersSelected starts as true and is cleared only in the step that looks at the nodes, so a
    // step that did not run cannot pass for an empty selection.
    bool conditionSelected = false, othersSelected = true;
    std::string femwaterTitle, qualityTitle;
    int flatRow = -1, elementTool = 0, flatId = 0;
    std::set<int> selectedElements;
    auto selected3DElements = [] {
        std::set<int> ids;
        for (const Element* e = me3DMesh.elements.first; e; e = e->next)
            if (e->selected) ids.insert(e->id);
        return ids;
    };
    const Steps steps =
        Steps{step([&] {
            model = std::make_unique<ConditionModel>();
            model->start();
            zeroHead = model->make();
            femwaterCheckOptions = FemwaterCheckOptions();
            gsSwitchModule(MODULE_3DMESH);
            tkRequestRedraw(0);
        })} +
        menu({"FEMWATER", "Check Simulation..."}) +
        Steps{zuvtest::whenShown(kWindow, [&] { femwaterTitle = zuvtest::text(tkGetWindowHandle(kWindow)); })} +
        press(gnCheckerRun) + Steps{step([&] { conditionRow = rowWith("Constant head bc value for node"); })} +
        clickRow(&conditionRow, false) +
        Steps{step([&] {
            conditionSelected = zeroHead->selected != 0;
            othersSelected = false;
            // The whole boundary list is walked, because the clicked line must select its own node
            // and no other.
            for (const BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next)
                if (b != zeroHead && b->selected) othersSelected = true;
            conditionTool = currentTool;
            conditionModule = currentModule;
        })} +
        press(gnCheckerDone) +
        Steps{step([&] {
            // A flat tetrahedron beside the cube for the quality check.
            MeshNode* n[4] = {};
            // All four points have z = 0, and the fourth, at (20.3, 0.3), lies inside the triangle
            // of the first three, so the tetrahedron has no volume. At x = 20 and beyond it stands
            // clear of the cube.
            const double p[4][3] = {{20, 0, 0}, {21, 0, 0}, {20, 1, 0}, {20.3, 0.3, 0}};
            for (int i = 0; i < 4; ++i) {
                noNewNode(&me3DMesh.nodes, &n[i]);
                n[i]->x = p[i][0], n[i]->y = p[i][1], n[i]->z = p[i][2];
            }
            Element* e = nullptr;
            elNewElement(&me3DMesh.elements, &e, mlMaterialList->first, 4);
            for (int i = 0; i < 4; ++i) e->nodes[i] = n[i];
            noLinkElementToNodes(e);
            // The id is not set here but read back from the new element, for comparison with the
            // selection later.
            flatId = e->id;
            meshQualityOptions = MeshQualityCheckerOptions();
            tkRequestRedraw(0);
        })} +
        menu({"Meshes", "Check Quality..."}) +
        Steps{zuvtest::whenShown(kWindow, [&] { qualityTitle = zuvtest::text(tkGetWindowHandle(kWindow)); })} +
        press(gnCheckerRun) + Steps{step([&] { flatRow = rowWith("Invalid tetrahedron"); })} +
        clickRow(&flatRow, false) +
        Steps{step([&] {
            // The elements of the cube are in the same list, so a set that holds flatId alone
            // shows that none of them was selected along with it.
            selectedElements = selected3DElements();
            elementTool = currentTool;
        })} +
        press(gnCheckerDone) + Steps{step([&] {
            // The checker should be closed by Done at this point. If it is not, it is closed
            // before the mesh it refers to is taken down.
            if (gnModelCheckerOpen()) gnCloseModelCheckerOf();
            model->stop();
            model.reset();
            forgetProject();
        })};
    ASSERT_TRUE(run(steps));
    femwaterCheckOptions = savedFemwater;
    meshQualityOptions = savedQuality;

    EXPECT_EQ(femwaterTitle, "FEMWATER Model Checker");
    ASSERT_GE(conditionRow, 0);
    EXPECT_TRUE(conditionSelected);
    EXPECT_FALSE(othersSelected);
    EXPECT_EQ(conditionTool, 35);
    EXPECT_EQ(conditionModule, MODULE_3DMESH);
    EXPECT_EQ(qualityTitle, "3D Mesh Quality Checker");
    ASSERT_GE(flatRow, 0);
    EXPECT_EQ(selectedElements, std::set<int>{flatId});
    EXPECT_EQ(elementTool, 38);
}

}  // namespace
}  // namespace checker_window_test
