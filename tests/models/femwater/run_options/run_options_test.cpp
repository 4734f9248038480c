// The FEMWATER run option dialogs opened from the FEMWATER menu of the real
// program on a small mesh: the enabling tables, the forced transient
// solution, focus moves, the interval suffix, Cancel restoring and OK
// keeping every field, the sub-dialogs turning Cancel into "Close"; and the
// menu's own enabling from the model state.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "../../../files/file_dialog_step.h"
#include "app/shell.h"
#include "ui/common/shell_services.h"
#include "data/mesh/mesh.h"
#include "work/models/check/check_options.h"
#include "models/femwater/bc_world.h"
#include "ui/models/femwater/dialogs/run_options.h"
#include "ui/models/femwater/femwater_menu.h"
#include "data/models/femwater/femwater_model.h"
#include "work/models/femwater/files/super_file.h"
#include "ui/select/selection/canal_selection.h"
#include "platform/controls/controls.h"
#include "platform/resource/resource.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/controls/controls.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"

namespace {

using zuvtest::clickItem;
using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::whenShown;
using zuvtest::operator+;

// Two tetrahedra, 1-2-3-4 and 2-3-4-5, sharing the face 2-3-4. The steps that open this text wait
// for exactly five nodes, so a GN line added or removed here also means changing the count in
// withMesh() and in the menu test.
constexpr const char* kGeometry =
    "3DFEMGEO\nT1  block\nGE4     1     1     2     3     4     1\nGE4     2     2     3     4     5     1\n"
    "GN     1 0 0 0\nGN     2 10 0 0\nGN     3 0 10 0\nGN     4 0 0 10\nGN     5 10 10 10\nEND\n";

// Asks the live control, so the dialog must be on screen when this is called.
bool on(int n, int id) { return IsWindowEnabled(zuvtest::dialogItem(n, id)) != 0; }
// A state other than 1 counts as not checked, which lets a test assert that a whole radio group
// has no button chosen.
bool checked(int n, int id) { return zuvtest::checkState(zuvtest::dialogItem(n, id)) == 1; }
std::string label(int n, int id) { return zuvtest::text(zuvtest::dialogItem(n, id)); }

// Every value field of the model and the title lines, by name, to compare
// whole records before and after a dialog.
using Snapshot = std::vector<std::pair<std::string, double>>;

// Integer, flag and floating fields are all widened to double so that one loop can compare them. A
// field missing from this list is invisible to changed(): an edit to it would pass as "restored".
// The entries of printTimes are not taken, for instance, so the time table test reads them
// directly.
Snapshot snapshot() {
    const FemwaterModelRecord& m = FemwaterModel;
    Snapshot s;
// The stringized member name becomes the key, so the field names that tests expect, such as
// "massLumping", must match the member's spelling exactly.
#define ZUV_FIELD(f) s.emplace_back(#f, static_cast<double>(m.f))
    ZUV_FIELD(simulationType); ZUV_FIELD(transient); ZUV_FIELD(massLumping); ZUV_FIELD(midDifference);
    ZUV_FIELD(solver); ZUV_FIELD(quadrature); ZUV_FIELD(weighting); ZUV_FIELD(nonlinearRelaxation);
    ZUV_FIELD(linearRelaxation); ZUV_FIELD(sorptionIsotherm); ZUV_FIELD(hotStart); ZUV_FIELD(hotStartTime);
    ZUV_FIELD(pressureHeadSource); ZUV_FIELD(initialTotalHead); ZUV_FIELD(concentrationSource);
    ZUV_FIELD(initialConcentration); ZUV_FIELD(initialFileBinary); ZUV_FIELD(flowFileBinary);
    ZUV_FIELD(flowFileTransient); ZUV_FIELD(nonlinearFlowIterations); ZUV_FIELD(rainSeepageCycles);
    ZUV_FIELD(linearFlowIterations); ZUV_FIELD(steadyFlowCriterion); ZUV_FIELD(transientFlowCriterion);
    ZUV_FIELD(nonlinearTransportIterations); ZUV_FIELD(linearTransportIterations);
    ZUV_FIELD(transientTransportCriterion); ZUV_FIELD(coupledIterations); ZUV_FIELD(coupledRelaxation);
    ZUV_FIELD(coupledHeadCriterion); ZUV_FIELD(coupledConcentrationCriterion); ZUV_FIELD(trackingGridsX);
    ZUV_FIELD(trackingGridsY); ZUV_FIELD(trackingGridsZ); ZUV_FIELD(trackingPattern);
    ZUV_FIELD(maxSimulationTime); ZUV_FIELD(variableTimeStep); ZUV_FIELD(constantTimeStep);
    ZUV_FIELD(initialStepSize); ZUV_FIELD(stepChangePercent); ZUV_FIELD(maxStepSize);
    ZUV_FIELD(printDiagnostics); ZUV_FIELD(printCyclicChange); ZUV_FIELD(printAtTimes); ZUV_FIELD(printInterval);
    ZUV_FIELD(printFlowInfo); ZUV_FIELD(printTotalHead); ZUV_FIELD(printPressureHead);
    ZUV_FIELD(printConcentration); ZUV_FIELD(printFlux); ZUV_FIELD(printMoistureContent);
    ZUV_FIELD(printDarcyVelocity); ZUV_FIELD(binaryDataSets); ZUV_FIELD(saveAtTimes); ZUV_FIELD(saveInterval);
    ZUV_FIELD(savePressureHead); ZUV_FIELD(saveMoistureContent); ZUV_FIELD(saveVelocity);
    ZUV_FIELD(saveConcentration); ZUV_FIELD(printTimeCount); ZUV_FIELD(saveTimeCount); ZUV_FIELD(waterDensity);
    ZUV_FIELD(waterViscosity); ZUV_FIELD(waterCompressibility); ZUV_FIELD(gravity); ZUV_FIELD(pondingDepth);
    ZUV_FIELD(minPressureHead);
#undef ZUV_FIELD
    // Array elements are keyed by name plus index, so the eight coefficients appear as
    // fluidCoefficients0 to fluidCoefficients7.
    for (int i = 0; i < 8; ++i) s.emplace_back("fluidCoefficients" + std::to_string(i), m.fluidCoefficients[i]);
    for (int i = 0; i < 3; ++i) {
        // Titles are recorded by length only, so a test that edits a title has to change its
        // length to be noticed: "g" to "new geometry" goes from 1 to 12, and "b" to "new bc" from
        // 1 to 6.
        s.emplace_back("geometryTitle" + std::to_string(i), static_cast<double>(std::strlen(fwGeometryTitles[i])));
        s.emplace_back("bcTitle" + std::to_string(i), static_cast<double>(std::strlen(fwBCTitles[i])));
    }
    return s;
}

// The names of the fields that differ.
std::vector<std::string> changed(const Snapshot& a, const Snapshot& b) {
    std::vector<std::string> out;
    // Entries are paired by position, which works because snapshot() fills them in a fixed order.
    // A NaN never equals itself, so two NaNs are accepted explicitly; otherwise an untouched NaN
    // field would be reported as changed.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (!(a[i].second == b[i].second) && !(std::isnan(a[i].second) && std::isnan(b[i].second)))
            out.push_back(a[i].first);
    return out;
}

// The program started headless with a five-node mesh opened through
// File > Open in the 3D mesh module; each test adds its menu picks.
class RunOptionDialogs : public zuvtest::ProgramRunTest {
protected:
    // The file names and the super file path outlive a test, so they are reset here, ahead of the
    // base class's own teardown, and the next test does not start with this one's paths.
    void TearDown() override {
        fwResetFileNames();
        fwSuperFilePath.clear();
        zuvtest::ProgramRunTest::TearDown();
    }

    Steps withMesh() {
        // Written while the step list is being built, before run() starts, so the file already
        // exists when the file dialog is answered with its path. The final step is a condition
        // rather than an action: it holds back whatever follows until the mesh has been read.
        const std::string geometry = scratch_.write("block.3dm", kGeometry);
        return Steps{step([] { gsSwitchModule(MODULE_3DMESH); })} + menu({"File", "Open..."}) +
               Steps{filestest::answerFileDialog(geometry), [] { return me3DMesh.nodes.count == 5; }};
    }

    // The menu item picked, then each action run in turn once the dialog is
    // up (the previous action's clicks handled), then the wait for it to go.
    static Steps dialog(const char* item, int n, std::vector<std::function<void()>> actions) {
        // The last action passed in must close the dialog, because the sequence ends by waiting
        // for window n to disappear. That wait is also what allows a step placed after dialog() to
        // read the model as OK or Cancel left it.
        Steps s = menu({"FEM&WATER", item});
        bool first = true;
        for (auto& a : actions) {
            if (first)
                s.push_back(whenShown(n, a));
            else
                s.push_back(step(a));
            first = false;
        }
        s.push_back([n] { return !tkIsWindowShown(n); });
        return s;
    }

    bool runWithMesh(const Steps& steps) {
        // Project cleanup comes last, after the test's own steps have copied what they need out of
        // the model. Callers assert on the result, so values captured by the steps are not
        // compared when the run did not get through.
        const bool done = run(withMesh() + steps + Steps{step([this] { forgetProject(); })});
        return done;
    }
};

// ---- Run options -------------------------------------------------------------------------

TEST_F(RunOptionDialogs, RunOptionsGreySteadyStateAndForceTransientBeyondFlowOnly) {
    // Two rounds through the same dialog: the first follows the forced transient solution and the
    // relaxation pairs and ends with OK (button 1), the second edits many controls and ends with
    // Cancel (button 2).
    constexpr int n = 68;
    Snapshot before, afterCancel;
    // These are filled in by steps during the run and compared afterwards. The -1 start values
    // match none of the expected results, so a step that did not store its value shows up as a
    // failure.
    std::int32_t typeAfterOk = -1, transientAfterOk = -1;
    double relaxationAfterOk = -1, linearAfterOk = -1;
    int scrollAfterTyping = -1;
    std::string linearEditAtEnd;
    const Steps steps =
        Steps{step([] {
            // The simulation types are 0 for flow only, 1 for transport only and 2 for coupled.
            // Transport only with a steady solution is a pair the dialog does not let the user
            // pick, so it is planted in the model directly to see how the dialog opens on it.
            FemwaterModel.simulationType = 1;
            FemwaterModel.transient = 0;
            FemwaterModel.nonlinearRelaxation = 1.0;
        })} +
        dialog("Run &Options...", n,
               {[] {
                    EXPECT_TRUE(checked(n, 31)) << "transport only and steady: steady stays selected";
                    EXPECT_FALSE(on(n, 31)) << "but greyed";
                    for (int id = 46; id <= 48; ++id) EXPECT_TRUE(on(n, id)) << id;
                    zuvtest::savePng(tkGetWindowHandle(n), "femwater-run-options");
                    // In this group the first id is itself a button: 27 chooses type 0 and 28 type
                    // 1. Picking 28 while type 1 is already shown still has an effect, because the
                    // click is what applies the transient rule.
                    zuvtest::chooseRadio(n, 27, 29, 28);
                },
                [] {
                    // The model is read while the dialog is still open, so the click has written
                    // it at once, not at OK. This is why Cancel has real work to do and needs its
                    // own checks.
                    EXPECT_EQ(FemwaterModel.transient, 1) << "choosing Transport only sets the transient solution";
                    EXPECT_TRUE(checked(n, 32));
                    zuvtest::chooseRadio(n, 27, 29, 27);
                },
                [] {
                    // Going back to flow only makes the steady button available again but does not
                    // select it: the transient solution set by the previous pick is still there
                    // after OK.
                    EXPECT_TRUE(on(n, 31));
                    for (int id = 46; id <= 48; ++id) EXPECT_FALSE(on(n, id)) << id;
                    zuvtest::typeInto(n, 4, "1.25");
                },
                [&] {
                    // Each relaxation pair shows its value both ways: the
                    // typed number moves the bar, the bar's end sets the
                    // edit's limit.
                    scrollAfterTyping = GetScrollPos(zuvtest::dialogItem(n, 3), SB_CTL);
                    tkDialogScroll(tkGetWindowHandle(n), 7, zuvtest::dialogItem(n, 5));
                },
                [&] {
                    linearEditAtEnd = label(n, 6);
                    clickItem(n, 1);
                }}) +
        Steps{step([&] {
            // Copied after the dialog has gone and before the model is overwritten for the second
            // round. The new pair, coupled with steady, again needs the forced transient solution,
            // and the snapshot is taken before the dialog opens so that this forced change is
            // visible in the comparison.
            linearAfterOk = FemwaterModel.linearRelaxation;
            typeAfterOk = FemwaterModel.simulationType;
            transientAfterOk = FemwaterModel.transient;
            relaxationAfterOk = FemwaterModel.nonlinearRelaxation;
            FemwaterModel.simulationType = 2;
            FemwaterModel.transient = 0;
            before = snapshot();
        })} +
        dialog("Run &Options...", n,
               {[] {
                    EXPECT_EQ(FemwaterModel.transient, 1) << "coupled opens with the transient solution";
                    EXPECT_TRUE(checked(n, 32));
                    EXPECT_FALSE(on(n, 31));
                    // One edit in each of several radio groups, two check boxes and a relaxation
                    // value, so that Cancel has different kinds of control to undo in a single
                    // pass.
                    zuvtest::chooseRadio(n, 33, 36, 36);
                    zuvtest::chooseRadio(n, 37, 41, 41);
                    zuvtest::chooseRadio(n, 42, 44, 44);
                    zuvtest::chooseRadio(n, 45, 48, 48);
                    zuvtest::toggleCheck(n, 7);
                    zuvtest::toggleCheck(n, 8);
                    zuvtest::typeInto(n, 6, "0.5");
                },
                [] { clickItem(n, 2); }}) +
        Steps{step([&] { afterCancel = snapshot(); })};
    ASSERT_TRUE(runWithMesh(steps));
    EXPECT_EQ(typeAfterOk, 0);
    EXPECT_EQ(transientAfterOk, 1);
    EXPECT_DOUBLE_EQ(relaxationAfterOk, 1.25);
    // The bar covers 0 to 2 in about 10001 positions: 1.25 is 0.625 of the range, giving 6250.6.
    // The tolerance of 2 accepts 6249 to 6252, so the rounding of the position does not matter.
    EXPECT_NEAR(scrollAfterTyping, 10001 * 0.625, 2.0);
    EXPECT_DOUBLE_EQ(linearAfterOk, 2.0);
    EXPECT_EQ(linearEditAtEnd, "2.0000");
    // The dialog opened showing the transient solution a coupled run needs;
    // Cancel goes back to what it showed.
    EXPECT_EQ(changed(before, afterCancel), std::vector<std::string>{"transient"});
}

// ---- Initial conditions ------------------------------------------------------------------

struct InitialCase {
    // The type runs from 0 to 2 and the others are 0 or 1. For both sources, 0 means a value typed
    // in the dialog and 1 means a file.
    int type, hot, head, concentration;
};

// The enabled state of controls 3..35 from the rules of the dialog.
std::vector<std::pair<int, bool>> expectedInitial(const InitialCase& c) {
    // Transport only needs no starting head and flow only needs no starting concentration. A hot
    // start overrides both sources, and it reads a file whatever they say.
    const bool usesHead = c.type != 1, usesConc = c.type != 0, hot = c.hot == 1;
    const bool headOn = !hot && usesHead, concOn = !hot && usesConc;
    // A source counts only while it is itself enabled. A cold transport-only run with head 1 and
    // concentration 0 reads no file, because headOn is false; the same sources in a coupled run
    // do, and controls 26 and 27 come on.
    const bool readsFile = hot || (headOn && c.head == 1) || (concOn && c.concentration == 1);
    // The start buttons 17 and 18 stay available in every case, since they are the way out of
    // either start. Controls 29, 30, 32 and 33 depend on the type alone and ignore both the start
    // and the sources.
    return {{17, true},
            {18, true},
            {10, hot},
            {5, hot},
            {34, hot && c.type != 1},
            {35, hot && c.type != 1},
            {6, headOn},
            {20, headOn},
            {21, headOn},
            {7, headOn && c.head == 0},
            {3, headOn && c.head == 0},
            {8, concOn},
            {23, concOn},
            {24, concOn},
            {9, concOn && c.concentration == 0},
            {4, concOn && c.concentration == 0},
            {26, readsFile},
            {27, readsFile},
            {29, c.type == 1},
            {30, c.type == 1},
            {32, c.type == 1},
            {33, c.type == 1}};
}

void expectInitial(const InitialCase& c, const char* when) {
    // The message spells out the whole case because the same check runs for many combinations, and
    // a bare control id would not tell which one failed.
    for (const auto& [id, want] : expectedInitial(c))
        EXPECT_EQ(on(63, id), want) << when << ": control " << id << " type " << c.type << " hot " << c.hot
                                    << " head " << c.head << " conc " << c.concentration;
}

TEST_F(RunOptionDialogs, InitialConditionsEnableByTypeStartAndSource) {
    constexpr int n = 63;
    std::vector<InitialCase> cases;
    // Gives 3 x 2 x 2 x 2 = 24 cases with the concentration source changing fastest, so the index
    // is 8*type + 4*hot + 2*head + conc. A failure reported for case 13 is therefore type 1, hot
    // start, head 0, concentration 1.
    for (int type = 0; type < 3; ++type)
        for (int hot = 0; hot < 2; ++hot)
            for (int head = 0; head < 2; ++head)
                for (int conc = 0; conc < 2; ++conc) cases.push_back({type, hot, head, conc});
    std::vector<std::vector<std::string>> restored;
    Steps steps;
    for (const InitialCase& c : cases) {
        // The steps run long after this loop iteration has ended, so the snapshot has to live on
        // the heap, shared by the step that fills it and the one that compares it. Each case gets
        // its own, and the case itself is captured by value.
        auto before = std::make_shared<Snapshot>();
        steps = steps + Steps{step([c, before] {
                    FemwaterModel.simulationType = c.type;
                    FemwaterModel.hotStart = c.hot;
                    FemwaterModel.pressureHeadSource = c.head;
                    FemwaterModel.concentrationSource = c.concentration;
                    *before = snapshot();
                })} +
                dialog("&Initial Conditions...", n,
                       {[c] {
                            expectInitial(c, "opening");
                            // Button 17 is the cold start and 18 the hot one, so this picks the
                            // start the case did not open with. Both directions of the switch are
                            // covered because the cases include both starts.
                            zuvtest::chooseRadio(n, 17, 18, c.hot ? 17 : 18);
                        },
                        [c] {
                            InitialCase now = c;
                            now.hot = 1 - c.hot;
                            expectInitial(now, "after the other start");
                            // Ends in a cold start whichever way the case began, because the
                            // source buttons used next are available only then.
                            zuvtest::chooseRadio(n, 17, 18, 17);
                        },
                        [c] {
                            InitialCase now = c;
                            now.hot = 0;
                            expectInitial(now, "after cold start");
                            // Button 20 is the typed head and 21 the file, so the source flips. In
                            // a transport-only run the head controls are greyed and the expected
                            // table no longer depends on the head, so the same sequence serves all
                            // types; the concentration buttons work the same way in a flow-only
                            // run.
                            zuvtest::chooseRadio(n, 20, 21, c.head ? 20 : 21);
                        },
                        [c] {
                            InitialCase now{c.type, 0, 1 - c.head, c.concentration};
                            expectInitial(now, "after the other head source");
                            zuvtest::chooseRadio(n, 23, 24, c.concentration ? 23 : 24);
                        },
                        [c] {
                            InitialCase now{c.type, 0, 1 - c.head, 1 - c.concentration};
                            expectInitial(now, "after the other concentration source");
                            // Spreads edits over the value fields and the remaining radio groups
                            // before Cancel, so the comparison that follows covers more than the
                            // start and source choices.
                            zuvtest::typeInto(n, 5, "123.5");
                            zuvtest::typeInto(n, 3, "45");
                            zuvtest::typeInto(n, 4, "6");
                            zuvtest::chooseRadio(n, 25, 27, 27);
                            zuvtest::chooseRadio(n, 28, 30, 30);
                            zuvtest::chooseRadio(n, 31, 33, 33);
                        },
                        [] { clickItem(n, 2); }}) +
                Steps{step([before, &restored] { restored.push_back(changed(*before, snapshot())); })};
    }
    // A closing round on a coupled hot start that ends with OK. It adds nothing to the restored
    // list, which therefore keeps one entry for each case.
    steps = steps + Steps{step([] {
                FemwaterModel.simulationType = 2;
                FemwaterModel.hotStart = 1;
            })} +
            dialog("&Initial Conditions...", n,
                   {[] {
                        zuvtest::savePng(tkGetWindowHandle(n), "femwater-initial-conditions");
                        zuvtest::typeInto(n, 5, "7.5");
                    },
                    [] { clickItem(n, 1); }});
    ASSERT_TRUE(runWithMesh(steps));
    // Checked before the loop so that a missing entry is reported as such, and not as a run of
    // cases that all look fine.
    ASSERT_EQ(restored.size(), cases.size());
    for (std::size_t i = 0; i < restored.size(); ++i)
        EXPECT_EQ(restored[i], std::vector<std::string>{}) << "case " << i << ": Cancel restores every field";
}

// ---- Output control ----------------------------------------------------------------------

struct OutputCase {
    // The type is coded as in the other dialogs. atTimes is 0 for output at every n-th step and 1
    // for output at listed times, and is applied to printing and saving alike.
    int type, transient, atTimes;
};

void expectOutput(const OutputCase& c) {
    constexpr int n = 72;
    // A steady flow-only run has no time steps, so the controls for timing the output are greyed
    // as a group. Other types count as stepping even if transient is 0.
    const bool steadyFlow = c.type == 0 && c.transient == 0;
    const bool every = c.atTimes == 0;
    // The two time table buttons follow different rules: 3, for printing, depends on the timing
    // choice alone, while 4, for saving, also needs a run with time steps. For type 0, transient 0
    // and atTimes 1, button 3 is enabled while 4, 5 and 6 are greyed.
    const std::vector<std::pair<int, bool>> want = {
        {34, !steadyFlow}, {35, !steadyFlow}, {22, !steadyFlow}, {24, !steadyFlow}, {40, !steadyFlow},
        {41, !steadyFlow}, {5, !steadyFlow && every}, {3, !every}, {6, !steadyFlow && every},
        {4, !steadyFlow && !every}, {12, c.type != 0}, {20, c.type != 0}, {10, c.type != 1},
        {11, c.type != 1}, {13, c.type != 1}, {14, c.type != 1}, {15, c.type != 1}, {16, c.type != 1},
        {18, c.type != 1}, {19, c.type != 1}, {7, true}, {8, true}, {9, true}, {37, true}, {38, true}};
    // The trailing underscore keeps the loop variable from hiding the on() helper that is called
    // in the same statement.
    for (const auto& [id, on_] : want)
        EXPECT_EQ(on(n, id), on_) << "control " << id << " type " << c.type << " transient " << c.transient
                                  << " at times " << c.atTimes;
}

TEST_F(RunOptionDialogs, OutputControlEnablesByRunAndTiming) {
    constexpr int n = 72;
    // Steady runs appear only with type 0, since the Run Options dialog forces the transient
    // solution for the other two.
    const std::vector<OutputCase> cases = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 1},
                                           {1, 1, 0}, {1, 1, 1}, {2, 1, 0}, {2, 1, 1}};
    Steps steps;
    for (const OutputCase& c : cases)
        steps = steps + Steps{step([c] {
                    FemwaterModel.simulationType = c.type;
                    FemwaterModel.transient = c.transient;
                    // Both timings are set together, so this table says nothing about a mix of the
                    // two; the focus test below goes through the mixed states.
                    FemwaterModel.printAtTimes = FemwaterModel.saveAtTimes = c.atTimes;
                })} +
                dialog("Out&put Control...", n, {[c] {
                           expectOutput(c);
                           clickItem(n, 2);
                       }});
    ASSERT_TRUE(runWithMesh(steps));
}

TEST_F(RunOptionDialogs, OutputControlMovesFocusAndNamesTheInterval) {
    constexpr int n = 72;
    Snapshot before, after;
    std::string printSuffix, saveSuffix, openingSuffix;
    const Steps steps =
        Steps{step([&] {
            // Both outputs start on every n-th step with intervals 2 and 1, so the two suffixes
            // differ at opening and a mix-up of the labels would show. The snapshot is taken in
            // the same step, after these values are in place.
            FemwaterModel.simulationType = 2;
            FemwaterModel.transient = 1;
            FemwaterModel.printAtTimes = 0;
            FemwaterModel.saveAtTimes = 0;
            FemwaterModel.printInterval = 2;
            FemwaterModel.saveInterval = 1;
            before = snapshot();
        })} +
        dialog("Out&put Control...", n,
               {[&] {
                    openingSuffix = label(n, 22) + "|" + label(n, 24);
                    zuvtest::savePng(tkGetWindowHandle(n), "femwater-output-control");
                    zuvtest::chooseRadio(n, 33, 35, 35);
                },
                [] {
                    // Printing has moved to listed times, so its interval, control 5, is greyed
                    // and its table button, 3, comes on. Saving still goes by steps, which leaves
                    // control 6 as the one interval that can take the focus.
                    EXPECT_FALSE(on(n, 5));
                    EXPECT_TRUE(on(n, 3));
                    EXPECT_EQ(tkGetFocusControl(n), 6) << "saving every n-th step: focus to its interval";
                    zuvtest::chooseRadio(n, 39, 41, 41);
                },
                [] {
                    // With both outputs at listed times no interval is left to take the focus, so
                    // none is checked here.
                    EXPECT_FALSE(on(n, 6));
                    EXPECT_TRUE(on(n, 4));
                    zuvtest::chooseRadio(n, 33, 35, 34);
                },
                [] {
                    EXPECT_TRUE(on(n, 5));
                    EXPECT_FALSE(on(n, 3));
                    // Returning one output to steps sends the focus to that output's own interval:
                    // 5 for printing here, and 6 for saving in the next action.
                    EXPECT_EQ(tkGetFocusControl(n), 5);
                    zuvtest::chooseRadio(n, 39, 41, 40);
                },
                [] {
                    EXPECT_TRUE(on(n, 6));
                    EXPECT_FALSE(on(n, 4));
                    EXPECT_EQ(tkGetFocusControl(n), 6);
                    // The numbers are chosen for their suffixes: 21 goes by its last digit, while
                    // 13 falls in the range that takes "th" regardless. The labels are read in the
                    // following action, once the typing has been handled.
                    zuvtest::typeInto(n, 5, "21");
                    zuvtest::typeInto(n, 6, "13");
                    for (int id : {7, 12, 16, 20}) zuvtest::toggleCheck(n, id);
                    zuvtest::chooseRadio(n, 36, 38, 38);
                },
                [&] {
                    printSuffix = label(n, 22);
                    saveSuffix = label(n, 24);
                    clickItem(n, 2);
                }}) +
        Steps{step([&] { after = snapshot(); })};
    ASSERT_TRUE(runWithMesh(steps));
    EXPECT_EQ(openingSuffix, "nd time-step|st time-step");
    EXPECT_EQ(printSuffix, "st time-step");
    EXPECT_EQ(saveSuffix, "th time-step.");
    // The intervals, the timing choices and the toggled boxes all have to be back, although the
    // suffix labels had already followed the typed numbers.
    EXPECT_EQ(changed(before, after), std::vector<std::string>{});
}

TEST_F(RunOptionDialogs, OutputControlTimeTableTurnsCancelIntoCloseUntilLeft) {
    constexpr int n = 72, kTable = 70;
    std::string whileOpen, reopened;
    std::vector<double> printTimes;
    const Steps steps =
        Steps{step([] {
            // Printing at listed times must be set before the dialog opens, because button 3,
            // which opens the table, is greyed otherwise.
            FemwaterModel.simulationType = 2;
            FemwaterModel.transient = 1;
            FemwaterModel.printAtTimes = 1;
        })} +
        dialog("Out&put Control...", n,
               {[] { clickItem(n, 3); }, [] {
                    // ASSERT_TRUE returns from this lambda alone, not from the test. It keeps the
                    // sheet calls below from being made on a table that did not open.
                    ASSERT_TRUE(tkIsWindowShown(kTable));
                    // Two numbers followed by blank rows: the blanks must not turn into times, so
                    // the expected list is just 1 and 2.5.
                    const char* rows[] = {"1", "2.5", "", "", "", "", ""};
                    const char* const* columns[1] = {rows};
                    tkSetSheetStrings(kTable, 5, 1, 7, 0, 0, columns);
                    clickItem(kTable, 1);
                },
                [&] {
                    // OK in the table has already stored the times, and the outer dialog no longer
                    // offers to take everything back. The same button 2 is therefore labelled
                    // "Close", and leaving through it keeps the times.
                    whileOpen = label(n, 2);
                    clickItem(n, 2);
                }}) +
        Steps{step([&] { printTimes = FemwaterModel.printTimes; })} +
        dialog("Out&put Control...", n, {[&] {
                   // Opened a second time to see that the changed label belongs to one visit and
                   // does not carry over to the next.
                   reopened = label(n, 2);
                   clickItem(n, 2);
               }});
    ASSERT_TRUE(runWithMesh(steps));
    EXPECT_EQ(whileOpen, "Close");
    EXPECT_EQ(reopened, "Cancel");
    EXPECT_EQ(printTimes, (std::vector<double>{1, 2.5})) << "the times edited in the table stay";
}

// ---- Iteration parameters ----------------------------------------------------------------

TEST_F(RunOptionDialogs, IterationParametersEnableTheRunsOwnControls) {
    constexpr int n = 78;
    Steps steps;
    for (int type = 0; type < 3; ++type)
        steps = steps + Steps{step([type] { FemwaterModel.simulationType = type; })} +
                dialog("It&eration Parameters...", n, {[type] {
                           // Ids 3-7 and 15-25 belong to flow, 8-10 and 26-32 to transport. The
                           // rest, 11-14 and 33-41, fall in neither range and so are expected only
                           // for a coupled run: control 14, the coupled concentration criterion,
                           // is greyed for types 0 and 1.
                           for (int id = 3; id <= 41; ++id) {
                               const bool flow = (id >= 3 && id <= 7) || (id >= 15 && id <= 25);
                               const bool transport = (id >= 8 && id <= 10) || (id >= 26 && id <= 32);
                               const bool want = type == 2 || (type == 0 && flow) || (type == 1 && transport);
                               EXPECT_EQ(on(n, id), want) << "control " << id << " type " << type;
                           }
                           // The coupled run is the one pictured because it has all of these
                           // controls enabled.
                           if (type == 2) zuvtest::savePng(tkGetWindowHandle(n), "femwater-iteration-parameters");
                           clickItem(n, 2);
                       }});
    ASSERT_TRUE(runWithMesh(steps));
}

// ---- Time control ------------------------------------------------------------------------

TEST_F(RunOptionDialogs, TimeControlSwitchesStepKindAndRunsTheSeriesEditor) {
    constexpr int n = 79, kEditor = 57;
    std::string editorTitle, whileOpen, reopened;
    Snapshot before, after;
    const Steps steps =
        Steps{step([&] {
            // Starts on a constant step so that the first pick is a real switch. The snapshot
            // includes this setting, so the later comparison also shows that the step kind is put
            // back.
            FemwaterModel.transient = 1;
            FemwaterModel.variableTimeStep = 0;
            before = snapshot();
        })} +
        dialog("Time Co&ntrol...", n,
               {[] {
                    EXPECT_EQ(tkGetFocusControl(n), 4) << "the maximum time has the focus at opening";
                    EXPECT_TRUE(on(n, 5));
                    EXPECT_FALSE(on(n, 3));
                    zuvtest::savePng(tkGetWindowHandle(n), "femwater-time-control");
                    zuvtest::chooseRadio(n, 9, 11, 11);
                },
                [] {
                    // The constant step, edit 5, and the series button, 3, are enabled in turn,
                    // never together. Choosing the variable kind leaves the focus on the maximum
                    // time, while going back to the constant kind moves it to the step that has
                    // just become editable.
                    EXPECT_FALSE(on(n, 5));
                    EXPECT_TRUE(on(n, 3));
                    EXPECT_EQ(tkGetFocusControl(n), 4);
                    zuvtest::chooseRadio(n, 9, 11, 10);
                },
                [] {
                    EXPECT_TRUE(on(n, 5));
                    EXPECT_FALSE(on(n, 3));
                    EXPECT_EQ(tkGetFocusControl(n), 5);
                    // Back to the variable kind, because the next action clicks button 3 and needs
                    // it enabled. The typed maximum time gives Close something to restore.
                    zuvtest::chooseRadio(n, 9, 11, 11);
                    zuvtest::typeInto(n, 4, "99");
                },
                [] { clickItem(n, 3); },
                [&] {
                    EXPECT_TRUE(tkIsWindowShown(kEditor));
                    editorTitle = zuvtest::text(tkGetWindowHandle(kEditor));
                    // Leaving the series editor with OK is enough to turn the outer Cancel into
                    // "Close"; no time is edited here.
                    clickItem(kEditor, 1);
                },
                [&] {
                    whileOpen = label(n, 2);
                    clickItem(n, 2);
                }}) +
        Steps{step([&] { after = snapshot(); })} +
        dialog("Time Co&ntrol...", n, {[&] {
                   reopened = label(n, 2);
                   clickItem(n, 2);
               }});
    ASSERT_TRUE(runWithMesh(steps));
    EXPECT_EQ(editorTitle, "Variable Times");
    EXPECT_EQ(whileOpen, "Close");
    EXPECT_EQ(reopened, "Cancel");
    // The label says "Close", yet the dialog's own fields still go back: neither the 99 nor the
    // variable step kind survives. The snapshot holds no time series, so this makes no statement
    // about what the editor stored.
    EXPECT_EQ(changed(before, after), std::vector<std::string>{});
}

// ---- Fluid properties ----------------------------------------------------------------------

TEST_F(RunOptionDialogs, FluidPropertiesOfferCoefficientsBeyondFlowOnly) {
    constexpr int n = 59, kCoefficients = 83;
    // Starts as true, the opposite of what is expected, so the check fails if the flow-only visit
    // did not take place.
    bool flowOnlyEditValues = true;
    std::string whileOpen;
    double coefficient = 0, density = 0, densityBefore = 0;
    const Steps steps =
        Steps{step([] { FemwaterModel.simulationType = 0; })} +
        dialog("&Fluid Properties...", n, {[&] {
                   flowOnlyEditValues = on(n, 3);
                   clickItem(n, 2);
               }}) +
        Steps{step([&] {
            FemwaterModel.simulationType = 1;
            // Zeroed first so that 1.5 found later must have come from the coefficient dialog. The
            // density is noted at the same moment, before the outer dialog can touch it.
            FemwaterModel.fluidCoefficients[0] = 0.0;
            densityBefore = FemwaterModel.waterDensity;
        })} +
        dialog("&Fluid Properties...", n,
               {[] {
                    EXPECT_TRUE(on(n, 3));
                    zuvtest::savePng(tkGetWindowHandle(n), "femwater-fluid-properties");
                    // An edit in the outer dialog, made before the inner one opens. The two follow
                    // separate rules: the inner OK keeps its coefficient, and the outer Close
                    // still discards this density.
                    zuvtest::typeInto(n, 8, "1234.5");
                    clickItem(n, 3);
                },
                [] {
                    ASSERT_TRUE(tkIsWindowShown(kCoefficients));
                    zuvtest::savePng(tkGetWindowHandle(kCoefficients), "femwater-fluid-coefficients");
                    zuvtest::typeInto(kCoefficients, 3, "1.5");
                    clickItem(kCoefficients, 1);
                },
                [&] {
                    whileOpen = label(n, 2);
                    clickItem(n, 2);
                }}) +
        Steps{step([&] {
            coefficient = FemwaterModel.fluidCoefficients[0];
            density = FemwaterModel.waterDensity;
        })};
    ASSERT_TRUE(runWithMesh(steps));
    EXPECT_FALSE(flowOnlyEditValues) << "flow only greys Edit Values...";
    EXPECT_EQ(whileOpen, "Close");
    EXPECT_DOUBLE_EQ(coefficient, 1.5) << "the coefficients kept by their own OK";
    EXPECT_DOUBLE_EQ(density, densityBefore) << "the density restored by Close";
}

// ---- OK and Cancel over every dialog ---------------------------------------------------------

struct EditRow {
    // One row drives one dialog twice, once for Cancel and once for OK, with the same edits.
    const char* item;
    int n;
    std::vector<std::pair<int, const char*>> typed;  // edit id, text
    std::vector<std::array<int, 3>> radios;          // group, last button, chosen
    std::vector<int> toggled;
    // Names as snapshot() spells them. The list has to be complete, since a field that changes
    // without being named here fails the row just like one that stays.
    std::vector<const char*> fields;  // what OK must change
};

TEST_F(RunOptionDialogs, CancelRestoresAndOkKeepsEveryField) {
    // Each typed value and chosen button must differ from what the model holds when the dialog
    // opens, or OK has nothing to change and the row fails. For titles it is the length that has
    // to differ.
    const std::vector<EditRow> rows = {
        {"&Titles...", 51, {{11, "new geometry"}, {16, "new bc"}}, {}, {}, {"geometryTitle0", "bcTitle2"}},
        {"Run &Options...", 68, {{4, "0.75"}}, {{33, 36, 35}}, {7}, {"massLumping", "solver", "nonlinearRelaxation"}},
        {"&Initial Conditions...", 63, {{3, "77"}}, {{22, 24, 24}}, {}, {"initialTotalHead", "concentrationSource"}},
        {"It&eration Parameters...", 78, {{3, "41"}, {14, "0.125"}}, {}, {},
         {"nonlinearFlowIterations", "coupledConcentrationCriterion"}},
        {"Particle Trackin&g...", 110, {{8, "7"}, {10, "9"}}, {{11, 13, 13}}, {},
         {"trackingGridsX", "trackingGridsZ", "trackingPattern"}},
        {"Time Co&ntrol...", 79, {{4, "321"}, {5, "2.5"}}, {}, {}, {"maxSimulationTime", "constantTimeStep"}},
        {"Out&put Control...", 72, {{5, "4"}}, {}, {9, 19}, {"printInterval", "printFlowInfo", "saveVelocity"}},
        {"&Fluid Properties...", 59, {{72, "9.5"}}, {}, {}, {"gravity"}},
        {"&Variable BC Opts...", 20, {{6, "0.25"}, {7, "-30"}}, {}, {}, {"pondingDepth", "minPressureHead"}},
    };
    std::vector<std::vector<std::string>> afterCancel, afterOk;
    Steps steps{step([] {
        // Every dialog opens with the controls it is given here enabled.
        FemwaterModel.simulationType = 2;
        // A transient, constant-step, cold-start run with output by steps keeps the edited
        // controls of all the rows available: for example, edit 5 of Time Control needs the
        // constant step, and edit 3 of Initial Conditions needs a cold start with a typed head.
        FemwaterModel.transient = 1;
        FemwaterModel.variableTimeStep = 0;
        FemwaterModel.printAtTimes = 0;
        FemwaterModel.hotStart = 0;
        FemwaterModel.pressureHeadSource = 0;
        FemwaterModel.concentrationSource = 0;
        // Set to the first choice so that the later buttons picked in the rows count as changes.
        FemwaterModel.trackingPattern = 0;
        FemwaterModel.solver = 0;
        // One-character titles make the lengths known, so the longer texts typed by the first row
        // are seen as changes.
        std::snprintf(fwGeometryTitles[0], FW_TITLE_LENGTH, "g");
        std::snprintf(fwBCTitles[2], FW_TITLE_LENGTH, "b");
    })};
    // Cancel goes first, so the OK pass meets the same starting values. What OK keeps stays in the
    // model for the rows after it, which does no harm as long as no two rows edit the same field.
    for (const EditRow& r : rows)
        for (int button : {2, 1}) {
            auto before = std::make_shared<Snapshot>();
            steps = steps + Steps{step([before] { *before = snapshot(); })} +
                    dialog(r.item, r.n, {[r, button] {
                               // Taken before the edits, and in the Cancel pass only, so each
                               // dialog is pictured once in its opening state.
                               if (button == 2)
                                   zuvtest::savePng(tkGetWindowHandle(r.n), "femwater-dialog-" + std::to_string(r.n));
                               // Edits and the closing click are separate actions, so the dialog
                               // has handled the typing and picks before it is told to close.
                               for (const auto& [id, text] : r.typed) zuvtest::typeInto(r.n, id, text);
                               for (const auto& g : r.radios) zuvtest::chooseRadio(r.n, g[0], g[1], g[2]);
                               for (int id : r.toggled) zuvtest::toggleCheck(r.n, id);
                           },
                           [r, button] { clickItem(r.n, button); }}) +
                    Steps{step([before, button, &afterCancel, &afterOk] {
                        (button == 2 ? afterCancel : afterOk).push_back(changed(*before, snapshot()));
                    })};
        }
    ASSERT_TRUE(runWithMesh(steps));
    // Both lists must have one entry per row before they are indexed by row.
    ASSERT_EQ(afterCancel.size(), rows.size());
    ASSERT_EQ(afterOk.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(afterCancel[i], std::vector<std::string>{}) << rows[i].item;
        std::vector<std::string> want(rows[i].fields.begin(), rows[i].fields.end());
        std::vector<std::string> got = afterOk[i];
        // Fields come out in snapshot order while the rows list them freely, so both sides are
        // sorted. The comparison is then one of whole sets: an extra changed field fails as surely
        // as a missing one.
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, want) << rows[i].item;
    }
}

TEST_F(RunOptionDialogs, CodesOutsideTheGroupsOpenAndKeepTheirValues) {
    std::vector<std::string> moved;
    const Steps steps =
        Steps{step([] {
            // None of these codes has a radio button, as the first two show: the types are 0 to 2
            // and the transient flag is 0 or 1. Opening and confirming the dialogs must neither
            // clamp them nor swap in a default.
            FemwaterModel.simulationType = 7;
            FemwaterModel.transient = -3;
            FemwaterModel.hotStart = 9;
            FemwaterModel.pressureHeadSource = 5;
            FemwaterModel.printAtTimes = 4;
            FemwaterModel.variableTimeStep = 6;
            FemwaterModel.trackingPattern = 8;
        })};
    const std::vector<std::pair<const char*, int>> items = {
        {"Run &Options...", 68},      {"&Initial Conditions...", 63}, {"It&eration Parameters...", 78},
        {"Particle Trackin&g...", 110}, {"Out&put Control...", 72},     {"&Fluid Properties...", 59}};
    auto before = std::make_shared<Snapshot>();
    // Taken after the odd codes are in the model, so the final comparison asks whether those very
    // codes survived.
    Steps all = steps + Steps{step([before] { *before = snapshot(); })};
    // The init-capture n = n below copies the structured binding into the lambda, since C++17 does
    // not allow capturing such a name directly. The copy also outlives the loop.
    for (const auto& [item, n] : items)
        all = all + dialog(item, n, {[n = n] {
                           // Lists the groups whose code is out of range, by dialog; their buttons
                           // must all be unchecked. The other dialogs get an empty list and are
                           // just opened and confirmed.
                           const std::vector<std::pair<int, int>> groups =
                               n == 68   ? std::vector<std::pair<int, int>>{{27, 29}, {31, 32}}
                               : n == 63 ? std::vector<std::pair<int, int>>{{17, 18}, {20, 21}}
                               : n == 72 ? std::vector<std::pair<int, int>>{{34, 35}}
                               : n == 110 ? std::vector<std::pair<int, int>>{{12, 13}}
                                          : std::vector<std::pair<int, int>>{};
                           for (const auto& [first, last] : groups)
                               for (int id = first; id <= last; ++id)
                                   EXPECT_FALSE(checked(n, id)) << "dialog " << n << " button " << id;
                           // Leaving with OK is the point here: with no button chosen, OK has to
                           // keep the stored code and not write a value for the empty group.
                           // Cancel would restore it and prove nothing.
                           clickItem(n, 1);
                       }});
    // A single comparison after all the dialogs, so a failure names the field but not the dialog
    // that moved it.
    all = all + Steps{step([&, before] { moved = changed(*before, snapshot()); })};
    ASSERT_TRUE(runWithMesh(all));
    EXPECT_EQ(moved, std::vector<std::string>{});
}

// ---- The menu -------------------------------------------------------------------------------

TEST_F(RunOptionDialogs, MenuOffersTheDialogsOnceAMeshIsOpen) {
    // Three readings of the same menu: in the mesh module with nothing open, with a transient
    // transport run, and with a steady flow-only run.
    bool before[FW_MENU_ITEM_COUNT] = {}, withMesh[FW_MENU_ITEM_COUNT] = {}, flowOnly[FW_MENU_ITEM_COUNT] = {};
    // Builds a step that refreshes the menu from the current model and then copies each item's
    // state. Only the pointer is captured, so the array has to exist until run() returns.
    auto grab = [](bool* out) {
        return step([out] {
            fwUpdateMenu();
            for (int i = 0; i < FW_MENU_ITEM_COUNT; ++i) out[i] = gsMenuItemEnabled(6, i);
        });
    };
    const std::string geometry = scratch_.write("block.3dm", kGeometry);
    // The opening steps are spelled out instead of using withMesh(), because the first reading
    // must fall between switching the module and opening the file.
    const Steps steps = Steps{step([] { gsSwitchModule(MODULE_3DMESH); }), [] { return true; }, grab(before)} +
                        menu({"File", "Open..."}) +
                        Steps{filestest::answerFileDialog(geometry), [] { return me3DMesh.nodes.count == 5; },
                              step([] {
                                  FemwaterModel.simulationType = 1;
                                  FemwaterModel.transient = 1;
                              }),
                              [] { return true; }, grab(withMesh), step([] {
                                  FemwaterModel.simulationType = 0;
                                  FemwaterModel.transient = 0;
                              }),
                              [] { return true; }, grab(flowOnly), step([this] { forgetProject(); })};
    ASSERT_TRUE(run(steps));
    EXPECT_TRUE(before[0]);
    // A run reads its super file from disk: offered with or without a mesh.
    EXPECT_TRUE(before[4]);
    // Separators have no state.
    for (int i = 1; i < FW_MENU_ITEM_COUNT; ++i) {
        // Item 4 is the run, checked above, and 5, 15 and 21 are the separators.
        if (i == 4 || i == 5 || i == 15 || i == 21) continue;
        EXPECT_FALSE(before[i]) << "no mesh: item " << i;
    }
    // Items 10 and 11 belong in this list because the run is both beyond flow only and transient.
    // Items 3 and 22 to 25 are not checked here; the rows of FemwaterMenuWishes cover them.
    for (int i : {0, 1, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 26}) EXPECT_TRUE(withMesh[i]) << i;
    EXPECT_FALSE(flowOnly[10]) << "no particle tracking in a flow-only run";
    EXPECT_FALSE(flowOnly[11]) << "no time control in a steady run";
    EXPECT_TRUE(flowOnly[0]);
}

}  // namespace

// ---- Texts and the menu's rules, without the program -------------------------------------------

TEST(OrdinalSuffix, FollowsTheLastDigitExceptTenToTwenty) {
    // The exception applies to the numbers 10 to 20 themselves: 111 is outside it and goes by its
    // last digit, giving "st". Zero and negative numbers take "th". The full stop is part of the
    // "rd" and "th" texts and absent from "st" and "nd", so the comparison is exact.
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "th time-step."}, {1, "st time-step"},   {2, "nd time-step"},   {3, "rd time-step."},
        {4, "th time-step."}, {10, "th time-step."}, {11, "th time-step."}, {12, "th time-step."},
        {13, "th time-step."}, {20, "th time-step."}, {21, "st time-step"},  {22, "nd time-step"},
        {23, "rd time-step."}, {101, "st time-step"}, {111, "st time-step"}, {-1, "th time-step."}};
    for (const auto& [n, text] : cases) EXPECT_STREQ(fwiOrdinalSuffixText(n), text) << n;
}

namespace {

// Calls the function that decides the enabling directly on records built in memory, so selections
// and checker states can be set up without driving the program.
class FemwaterMenuWishes : public FemwaterBCWorld {
protected:
    void TearDown() override {
        // The selection lists and the checker kind are globals. Each row already clears the lists,
        // but this also covers a test that leaves early, and it returns the checker kind to none
        // after the last row.
        seFreeSelectionCells(&seSelectedCanalReaches);
        seFreeSelectionCells(&seSelectedCanalReachNodes);
        modelCheckerKind = mckNone;
        FemwaterBCWorld::TearDown();
    }
};

// The flags say what is prepared before the menu is asked: a mesh, a selected reach or reach node,
// a selected boundary node carrying a vertex condition, and an open checker.
struct WishRow {
    const char* name;
    bool mesh;
    int type, transient;
    bool reach, reachNode, vertexNode, checker;
    std::vector<int> enabled;  // every other item greyed
};

}  // namespace

TEST_F(FemwaterMenuWishes, FollowTheMeshTheRunAndTheSelection) {
    // The items offered for any mesh, whatever the run and the selection. Items 10 and 11 depend
    // on the run and 22 to 25 on the selection, so the rows add them.
    const std::vector<int> common = {0, 1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 14, 16, 17, 18, 19, 20, 26};
    // Builds an expected list from the common one: with({10, 11}, {3}) drops item 3 from the 18
    // common items, appends 10 and 11 and sorts, leaving 19 items that start 0, 1, 2, 4, 6.
    auto with = [&](std::vector<int> extra, std::vector<int> without = {}) {
        std::vector<int> out;
        for (int i : common)
            if (std::find(without.begin(), without.end(), i) == without.end()) out.push_back(i);
        out.insert(out.end(), extra.begin(), extra.end());
        // The items found are collected in ascending order and compared as a sequence, so the
        // appended extras have to be sorted into place.
        std::sort(out.begin(), out.end());
        return out;
    };
    // The first row selects a reach and a reach node without a mesh, showing that the selection
    // counts for nothing until there is one. Item 10 needs a run beyond flow only, and item 11 a
    // transient one. Item 24 has two ways in: a selected reach node or a selected boundary node
    // with a vertex condition.
    const std::vector<WishRow> rows = {
        {"no mesh", false, 2, 1, true, true, false, false, {0, 4}},
        {"mesh, coupled transient", true, 2, 1, false, false, false, false, with({10, 11})},
        {"flow only", true, 0, 1, false, false, false, false, with({11})},
        {"steady", true, 1, 0, false, false, false, false, with({10})},
        {"selected reach", true, 2, 1, true, false, false, false, with({10, 11, 22, 25})},
        {"selected reach node", true, 2, 1, false, true, false, false, with({10, 11, 23, 24})},
        {"boundary node on a vertex", true, 2, 1, false, false, true, false, with({10, 11, 24})},
        {"open checker", true, 2, 1, false, false, false, true, with({10, 11}, {3})},
    };
    for (const WishRow& r : rows) {
        if (r.mesh) box(1, 1, 1);
        FemwaterModel.simulationType = r.type;
        FemwaterModel.transient = r.transient;
        // Declared inside the loop, so the lists they are pushed to must be emptied before the row
        // ends and these objects go out of scope.
        CanalReach reach;
        CanalReachNode reachNode;
        if (r.reach) sePushToSelection(&seSelectedCanalReaches, &reach);
        if (r.reachNode) sePushToSelection(&seSelectedCanalReachNodes, &reachNode);
        // Takes the first boundary node of the box built above; it stays null in rows that do not
        // ask for a vertex node, and the later blocks test for that.
        BoundaryNode* vertex = r.vertexNode ? me3DMesh.boundaryNodes : nullptr;
        if (vertex) {
            // Three things make the node count: a condition attached as its canal, the vertex kind
            // on that condition, and the selected mark.
            vertex->canal = fwNewBC("test");
            vertex->canal->type = fwCanalReachVertexKind;
            vertex->selected = 1;
        }
        modelCheckerKind = r.checker ? mckFemwater : mckNone;
        // Hides the on() helper within this loop. The array is not initialised, so fwiMenuWishes
        // has to write every element before the loop below reads it.
        bool on[FW_MENU_ITEM_COUNT];
        fwiMenuWishes(on);
        std::vector<int> got;
        for (int i = 0; i < FW_MENU_ITEM_COUNT; ++i)
            if (on[i]) got.push_back(i);
        EXPECT_EQ(got, r.enabled) << r.name;
        seFreeSelectionCells(&seSelectedCanalReaches);
        seFreeSelectionCells(&seSelectedCanalReachNodes);
        // The condition is released and the mark cleared while the node still exists, ahead of
        // freeing the mesh it belongs to.
        if (vertex) {
            fwFreeBC(vertex->canal);
            vertex->selected = 0;
        }
        // The mesh is taken down after each row that built one, so the next call of box() starts
        // from an empty mesh and one row cannot affect another.
        if (r.mesh) {
            bdFreeMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
            noClearNodeElementLinks(&me3DMesh.nodes);
            elFreeElementList(&me3DMesh.elements);
            noFreeNodeList(&me3DMesh.nodes);
        }
    }
}
