/*
 * Runs the modal dialogs that edit the global FemwaterModel record and the title lines. Each
 * dialog binds its controls straight to the fields, so a click or an entry changes the model while
 * the window is still open. The enabling functions therefore read the model, not the controls, and
 * have to run after the binding and again when a choice they depend on changes. tkRunDialog holds
 * the event loop and hands codes to a callback; its result goes to fwiLeaveDialog, which keeps or
 * restores the values and closes the window.
 */
#include "ui/models/femwater/dialogs/run_options.h"

#include <cstdint>

#include "ui/models/femwater/dialogs/time_table.h"
#include "data/models/femwater/femwater_model.h"
#include "platform/controls/controls.h"
#include "platform/window/window.h"
#include "ui/series/editor/xy_editor.h"
#include "data/series/xy/xy_series.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"

namespace {

// The same id serves as the Cancel button in each dialog here, which lets fwiLeaveDialog reset its
// label without knowing the dialog.
constexpr int kCancel = 2;
constexpr int kDigits = 4;
constexpr int kFluidDigits = 8;

// These codes are also the button positions in the simulation type group of Run Options: button 27
// stands for 0, 28 for 1 and 29 for 2. Reordering the buttons would change what a stored code
// means.
constexpr int kFlowOnly = 0;
constexpr int kTransportOnly = 1;
constexpr int kCoupled = 2;

// The cast only changes the pointer type. The check box still writes into the model's own byte, so
// no copying back is needed.
std::int8_t* fwiFlag(BYTE* b) { return reinterpret_cast<std::int8_t*>(b); }

// OK keeps what the controls wrote into the fields; anything else brings
// back the values the dialog opened with.
void fwiLeaveDialog(int n, bool ok) {
    if (!ok) tkRestoreBoundValues(n);
    // A callback may have changed this label to "Close" after a sub-dialog. It is put back on
    // every exit so that the next opening starts with "Cancel".
    tkSetLabel(n, kCancel, "Cancel");
    tkCloseWindow(n);
}

// A radio group bound to a code; a code outside its buttons (from a
// settings or input file) shows none of them checked and stays as it was
// until the user picks one.
void fwiBindChoice(int n, int group, int buttons, std::int32_t* code) {
    tkBindSelection(n, group, code);
    // With group 26 and 3 buttons, codes 0 to 2 belong to buttons 27 to 29 and nothing more is
    // needed. A code of 5 goes on to the loop, which clears all three.
    if (*code >= 0 && *code < buttons) return;
    for (int id = group + 1; id <= group + buttons; ++id)
        if (HWND button = tkGetControlHandle(n, id)) {
            // The message goes straight to the button and not through tkSetSelection, so *code
            // keeps its unusual value. Clearing through the bound group could replace a value the
            // user never touched.
            SendMessageA(button, BM_SETCHECK, BST_UNCHECKED, 0);
            InvalidateRect(button, nullptr, FALSE);
        }
}

// A relaxation factor shown both as a number and as a scroll bar position;
// moving either shows the value in the other.
void fwiBindRelaxation(int n, int edit, int scroll, double* value) {
    // Both controls are bound to the same double and get the same limits, 0 to 2, so neither can
    // produce a value the other cannot show.
    tkBindReal(n, edit, value, kDigits);
    tkSetRealLimits(n, edit, 0.0, 2.0);
    tkBindReal(n, scroll, value, kDigits);
    tkSetRealLimits(n, scroll, 0.0, 2.0);
    // The link is made twice with the ids swapped, once for each direction.
    tkLinkScrollEdit(n, scroll, edit);
    tkLinkScrollEdit(n, edit, scroll);
}

// ---- Run options ----------------------------------------------------------------------

constexpr int kRunOptions = 68;

// Called once after the binding and again after each change of the simulation type. It only greys
// controls and leaves the fields as they are, so a hidden choice keeps its value.
void fwiEnableRunOptions() {
    const int n = kRunOptions;
    const bool flowOnly = FemwaterModel.simulationType == kFlowOnly;
    // Sorption only matters to transport; a steady state only to flow alone.
    tkSetControlsEnabled(n, 46, 48, !flowOnly);
    // Button 31 is code 0 of the transient group, the steady choice. Greying it does not deselect
    // it, so the dialog selects code 1 before this runs for a transport or coupled run.
    tkSetControlEnabled(n, 31, flowOnly);
}

// ---- Initial conditions ---------------------------------------------------------------

constexpr int kInitialConditions = 63;

// Works out the state of the whole dialog from the model each time, so it does not matter which
// button was clicked. For a coupled hot start, controls 5, 10, 34 and 35 come on, the head and
// concentration sources go grey, and the file format buttons 26 and 27 stay usable.
void fwiEnableInitialConditions() {
    const int n = kInitialConditions;
    const FemwaterModelRecord& m = FemwaterModel;
    const bool usesHead = m.simulationType != kTransportOnly;
    const bool usesConcentration = m.simulationType != kFlowOnly;
    const bool hot = m.hotStart == 1;
    // A transport-only run reads the flow of an earlier run from its file.
    tkSetControlsEnabled(n, 29, 30, m.simulationType == kTransportOnly);
    // Buttons 29 and 30 choose the format of the flow file, 32 and 33 whether it is steady or
    // transient. Both pairs describe the same file, so they share one condition.
    tkSetControlsEnabled(n, 32, 33, m.simulationType == kTransportOnly);
    tkSetControlEnabled(n, 10, hot);
    tkSetControlEnabled(n, 5, hot);
    tkSetControlsEnabled(n, 34, 35, hot && m.simulationType != kTransportOnly);
    // A hot start takes the place of the initial head, so the source buttons and the value edit go
    // grey together. The same holds for the concentration below.
    const bool headOn = !hot && usesHead;
    tkSetControlEnabled(n, 6, headOn);
    tkSetControlsEnabled(n, 20, 21, headOn);
    tkSetControlEnabled(n, 7, headOn && m.pressureHeadSource == 0);
    // Edit 3 holds the constant total head. It counts only for source 0; source 1 takes the values
    // from a file.
    tkSetControlEnabled(n, 3, headOn && m.pressureHeadSource == 0);
    const bool concentrationOn = !hot && usesConcentration;
    tkSetControlEnabled(n, 8, concentrationOn);
    tkSetControlsEnabled(n, 23, 24, concentrationOn);
    tkSetControlEnabled(n, 9, concentrationOn && m.concentrationSource == 0);
    // Edit 4 holds the constant concentration and follows the same rule as the head: usable for
    // source 0 and grey for source 1.
    tkSetControlEnabled(n, 4, concentrationOn && m.concentrationSource == 0);
    // The format of the initial file matters once a file is read.
    const bool readsFile = hot || (headOn && m.pressureHeadSource == 1) ||
                           (concentrationOn && m.concentrationSource == 1);
    tkSetControlsEnabled(n, 26, 27, readsFile);
}

// ---- Iteration parameters -------------------------------------------------------------

constexpr int kIterationParameters = 78;

// The edits fall into three blocks: 3 to 7 for flow, 8 to 10 for transport and 11 to 14 for the
// coupling. The higher id ranges are split by the same three conditions. A coupled run turns on
// all of them, since it counts as both flow and transport.
void fwiEnableIterationParameters() {
    const int n = kIterationParameters;
    const int type = FemwaterModel.simulationType;
    const bool flow = type != kTransportOnly;
    const bool transport = type != kFlowOnly;
    const bool coupled = type == kCoupled;
    tkSetControlsEnabled(n, 3, 7, flow);
    tkSetControlsEnabled(n, 15, 25, flow);
    tkSetControlsEnabled(n, 8, 10, transport);
    tkSetControlsEnabled(n, 26, 32, transport);
    tkSetControlsEnabled(n, 11, 14, coupled);
    tkSetControlsEnabled(n, 33, 41, coupled);
}

// ---- Output control -------------------------------------------------------------------

constexpr int kOutputControl = 72;
constexpr int kPrintSuffix = 22;
constexpr int kSaveSuffix = 24;

void fwiEnableOutputControl() {
    const int n = kOutputControl;
    const FemwaterModelRecord& m = FemwaterModel;
    const bool flowOnly = m.simulationType == kFlowOnly;
    // Only a flow-only run can be steady here. A transport or coupled run counts as stepped
    // whatever the transient field holds.
    const bool steadyFlow = flowOnly && m.transient != 1;
    // A steady flow run has no time steps to print or save at.
    const bool stepped = !steadyFlow;
    tkSetControlsEnabled(n, 34, 35, stepped);
    tkSetControlEnabled(n, kPrintSuffix, stepped);
    tkSetControlEnabled(n, kSaveSuffix, stepped);
    tkSetControlsEnabled(n, 40, 41, stepped);
    tkSetControlEnabled(n, 5, stepped && m.printAtTimes != 1);
    tkSetControlEnabled(n, 3, m.printAtTimes == 1);
    // The save interval edit 6 and the save times button 4 exclude each other, and a steady flow
    // run greys both.
    tkSetControlEnabled(n, 6, stepped && m.saveAtTimes != 1);
    tkSetControlEnabled(n, 4, stepped && m.saveAtTimes == 1);
    // Check boxes 12 and 20 print and save the concentration, which a flow-only run does not
    // compute.
    tkSetControlEnabled(n, 12, !flowOnly);
    tkSetControlEnabled(n, 20, !flowOnly);
    const bool flowResults = m.simulationType != kTransportOnly;
    // These ranges hold the check boxes for heads, flux, moisture content and velocity, the
    // results of the flow solution. A transport-only run reads its flow from a file and does not
    // compute them.
    tkSetControlsEnabled(n, 10, 11, flowResults);
    tkSetControlsEnabled(n, 13, 16, flowResults);
    tkSetControlsEnabled(n, 18, 19, flowResults);
}

// Every n-th step or listed times: the control of the choice comes on, the
// other goes grey, and the focus goes to an interval still to be typed
// (none: -1).
void fwiSwitchTiming(int enable, int grey, int focus) {
    tkDisableControl(kOutputControl, grey);
    tkEnableControl(kOutputControl, enable);
    tkSetFocusEdit(kOutputControl, focus);
}

}  // namespace

const char* fwiOrdinalSuffixText(int n) {
    // The range test comes first because 11, 12 and 13 would otherwise take the endings of 1, 2
    // and 3. So 12 gives "th", while 22 falls through to the last digit and gives "nd". Zero and
    // negative numbers reach the default.
    if (n >= 10 && n <= 20) return "th time-step.";
    switch (n % 10) {
        case 1: return "st time-step";
        case 2: return "nd time-step";
        case 3: return "rd time-step.";
        default: return "th time-step.";
    }
}

void fwiShowOrdinalSuffix(int control, int n) { tkSetLabel(kOutputControl, control, fwiOrdinalSuffixText(n)); }

void fwTitlesDialog() {
    constexpr int n = 51;
    tkFindWindow(n, 1, 1);
    for (int i = 0; i < 3; ++i) {
        // Controls 11 to 13 take the three geometry titles and 14 to 16 the three boundary
        // condition titles, each edited in place within FW_TITLE_LENGTH.
        tkBindString(n, 11 + i, fwGeometryTitles[i], FW_TITLE_LENGTH);
        tkBindString(n, 14 + i, fwBCTitles[i], FW_TITLE_LENGTH);
    }
    fwiLeaveDialog(n, tkRunDialog(n, [](int) {}));
}

// The simulation type decides what else can be chosen, so a change of it is the one event the
// callback handles. The other groups, checks and relaxation factors only write their own fields.
void fwRunOptionsDialog() {
    const int n = kRunOptions;
    FemwaterModelRecord& m = FemwaterModel;
    tkFindWindow(n, 1, 1);
    fwiBindChoice(n, 26, 3, &m.simulationType);
    fwiBindChoice(n, 30, 2, &m.transient);
    fwiBindChoice(n, 33, 3, &m.solver);
    fwiBindChoice(n, 37, 4, &m.quadrature);
    fwiBindChoice(n, 42, 2, &m.weighting);
    fwiBindChoice(n, 45, 3, &m.sorptionIsotherm);
    tkBindCheck(n, 7, fwiFlag(&m.massLumping));
    tkBindCheck(n, 8, fwiFlag(&m.midDifference));
    fwiBindRelaxation(n, 4, 3, &m.nonlinearRelaxation);
    fwiBindRelaxation(n, 6, 5, &m.linearRelaxation);
    // Coupling flow to transport needs a transient flow solution.
    if (m.simulationType == kCoupled) tkSetSelection(n, 30, 1);
    fwiEnableRunOptions();
    const bool ok = tkRunDialog(n, [&](int code) {
        // Transport-only (28) and coupled (29) select the transient choice before the enabling
        // runs. In the other order, steady could stay selected behind a grey button. Picking 29,
        // for example, selects code 1, greys button 31 and turns on the sorption buttons 46 to 48.
        if (code == 28 || code == 29) tkSetSelection(n, 30, 1);
        if (code >= 27 && code <= 29) fwiEnableRunOptions();
    });
    fwiLeaveDialog(n, ok);
}

void fwInitialConditionsDialog() {
    const int n = kInitialConditions;
    FemwaterModelRecord& m = FemwaterModel;
    tkFindWindow(n, 1, 1);
    fwiBindChoice(n, 16, 2, &m.hotStart);
    fwiBindChoice(n, 19, 2, &m.pressureHeadSource);
    fwiBindChoice(n, 22, 2, &m.concentrationSource);
    fwiBindChoice(n, 25, 2, &m.initialFileBinary);
    fwiBindChoice(n, 28, 2, &m.flowFileBinary);
    fwiBindChoice(n, 31, 2, &m.flowFileTransient);
    tkBindReal(n, 5, &m.hotStartTime, kDigits);
    tkBindReal(n, 3, &m.initialTotalHead, kDigits);
    tkBindReal(n, 4, &m.initialConcentration, kDigits);
    fwiEnableInitialConditions();
    const bool ok = tkRunDialog(n, [](int code) {
        // These are the buttons of the groups at 16, 19 and 22: hot start, head source and
        // concentration source. The format and steady or transient groups affect no other control,
        // so their codes are ignored.
        if ((code >= 17 && code <= 18) || (code >= 20 && code <= 21) || (code >= 23 && code <= 24))
            fwiEnableInitialConditions();
    });
    fwiLeaveDialog(n, ok);
}

void fwIterationParametersDialog() {
    const int n = kIterationParameters;
    FemwaterModelRecord& m = FemwaterModel;
    tkFindWindow(n, 1, 1);
    tkBindLong(n, 3, &m.nonlinearFlowIterations);
    tkBindLong(n, 4, &m.rainSeepageCycles);
    tkBindLong(n, 5, &m.linearFlowIterations);
    tkBindReal(n, 6, &m.steadyFlowCriterion, kDigits);
    tkBindReal(n, 7, &m.transientFlowCriterion, kDigits);
    tkBindLong(n, 8, &m.nonlinearTransportIterations);
    tkBindLong(n, 9, &m.linearTransportIterations);
    tkBindReal(n, 10, &m.transientTransportCriterion, kDigits);
    tkBindLong(n, 11, &m.coupledIterations);
    tkBindReal(n, 12, &m.coupledRelaxation, kDigits);
    tkBindReal(n, 13, &m.coupledHeadCriterion, kDigits);
    tkBindReal(n, 14, &m.coupledConcentrationCriterion, kDigits);
    // One call is enough, because nothing in this dialog can change the simulation type. That is
    // also why the callback is empty.
    fwiEnableIterationParameters();
    fwiLeaveDialog(n, tkRunDialog(n, [](int) {}));
}

void fwParticleTrackingDialog() {
    constexpr int n = 110;
    FemwaterModelRecord& m = FemwaterModel;
    tkFindWindow(n, 1, 1);
    tkBindLong(n, 8, &m.trackingGridsX);
    tkBindLong(n, 9, &m.trackingGridsY);
    tkBindLong(n, 10, &m.trackingGridsZ);
    fwiBindChoice(n, 11, 2, &m.trackingPattern);
    fwiLeaveDialog(n, tkRunDialog(n, [](int) {}));
}

void fwTimeControlDialog() {
    constexpr int n = 79;
    constexpr int kVariableTimes = 3, kMaxTime = 4, kConstantStep = 5;
    constexpr int kSeriesEditor = 57;
    FemwaterModelRecord& m = FemwaterModel;
    tkFindWindow(n, 1, 1);
    tkBindReal(n, kMaxTime, &m.maxSimulationTime, kDigits);
    fwiBindChoice(n, 9, 2, &m.variableTimeStep);
    tkBindReal(n, kConstantStep, &m.constantTimeStep, kDigits);
    // The constant step edit and the variable times button exclude each other. The callback
    // repeats this switch when button 10 (constant) or 11 (variable) is picked.
    tkSetControlEnabled(n, kConstantStep, m.variableTimeStep != 1);
    tkSetControlEnabled(n, kVariableTimes, m.variableTimeStep == 1);
    tkSetFocusEdit(n, kMaxTime);
    const bool ok = tkRunDialog(n, [&](int code) {
        if (code == 10) {
            tkDisableControl(n, kVariableTimes);
            tkEnableControl(n, kConstantStep);
            tkSetFocusEdit(n, kConstantStep);
        } else if (code == 11) {
            tkDisableControl(n, kConstantStep);
            tkEnableControl(n, kVariableTimes);
            tkSetFocusEdit(n, kMaxTime);
        } else if (code == kVariableTimes) {
            tkSetWindowTitle(kSeriesEditor, "Variable Times", 7);
            // The editor works on the series list itself, not on a copy. The selected pointer is
            // passed by address so that the editor can change the selection.
            if (xyXYSeriesEditorDialog(fwTimeStepSeries, &m.selectedTimeStepSeries, 500, 0, 0, "time", "time step",
                                       0) == 1) {
                // The editor leaves the series the user deleted to their owner.
                if (m.selectedTimeStepSeries && m.selectedTimeStepSeries->deleteMark)
                    m.selectedTimeStepSeries = nullptr;
                // The marked series go only after the selected pointer has been cleared. The other
                // way round, the deleteMark test would read freed memory and the model could keep
                // a dangling pointer.
                xyDeleteMarkedTimeSeries(fwTimeStepSeries);
                tkSetLabel(n, kCancel, "Close");
            }
        }
    });
    fwiLeaveDialog(n, ok);
}

void fwOutputControlDialog() {
    const int n = kOutputControl;
    FemwaterModelRecord& m = FemwaterModel;
    tkFindWindow(n, 1, 1);
    tkBindLong(n, 5, &m.printInterval);
    tkBindLong(n, 6, &m.saveInterval);
    // The order of this array fixes the control ids, since entry i is bound to check box 7 + i:
    // printTotalHead at index 3 gets 10 and savePressureHead at index 9 gets 16. Id 17 is not a
    // check box of this series, so the last three are bound one by one.
    BYTE* const checks[] = {&m.printDiagnostics,   &m.printCyclicChange, &m.printFlowInfo,
                            &m.printTotalHead,     &m.printPressureHead, &m.printConcentration,
                            &m.printFlux,          &m.printMoistureContent, &m.printDarcyVelocity,
                            &m.savePressureHead};
    for (int i = 0; i < 10; ++i) tkBindCheck(n, 7 + i, fwiFlag(checks[i]));
    tkBindCheck(n, 18, fwiFlag(&m.saveMoistureContent));
    tkBindCheck(n, 19, fwiFlag(&m.saveVelocity));
    tkBindCheck(n, 20, fwiFlag(&m.saveConcentration));
    fwiBindChoice(n, 33, 2, &m.printAtTimes);
    fwiBindChoice(n, 36, 2, &m.binaryDataSets);
    fwiBindChoice(n, 39, 2, &m.saveAtTimes);
    fwiEnableOutputControl();
    // The last values shown are remembered, so a label is rewritten only when its interval has
    // really changed and not on every event.
    std::int32_t printSeen = m.printInterval, saveSeen = m.saveInterval;
    fwiShowOrdinalSuffix(kPrintSuffix, printSeen);
    fwiShowOrdinalSuffix(kSaveSuffix, saveSeen);
    // The ordinal after each interval follows its value, looked at after
    // every event.
    auto showSuffix = [](std::int32_t interval, std::int32_t& seen, int control) {
        if (interval == seen) return;
        seen = interval;
        fwiShowOrdinalSuffix(control, seen);
    };
    const bool ok = tkRunDialog(n, [&](int code) {
        switch (code) {
            case 3:
                // The table replaces the list of times directly, outside the values bound to this
                // window, so Cancel could not bring the old list back. The call also returns true
                // when only the generating rules in the model were changed.
                if (fwSpreadsheetOptionsDialog(m.printTimes, m.printTimeCount)) tkSetLabel(n, kCancel, "Close");
                break;
            case 4:
                if (fwSpreadsheetOptionsDialog(m.saveTimes, m.saveTimeCount)) tkSetLabel(n, kCancel, "Close");
                break;
            case 34: fwiSwitchTiming(5, 3, 5); break;
            // Listed times leave no print interval to type. The focus moves to the save interval
            // if saving still goes by steps, otherwise nowhere. Case 41 mirrors this for saving.
            case 35: fwiSwitchTiming(3, 5, m.saveAtTimes == 0 ? 6 : -1); break;
            case 40: fwiSwitchTiming(6, 4, 6); break;
            case 41: fwiSwitchTiming(4, 6, m.printAtTimes == 0 ? 5 : -1); break;
            default: break;
        }
        showSuffix(m.printInterval, printSeen, kPrintSuffix);
        showSuffix(m.saveInterval, saveSeen, kSaveSuffix);
    });
    fwiLeaveDialog(n, ok);
}

void fwFluidPropertiesDialog() {
    constexpr int n = 59;
    constexpr int kEditValues = 3;
    FemwaterModelRecord& m = FemwaterModel;
    tkFindWindow(n, 1, 1);
    tkBindReal(n, 8, &m.waterDensity, kFluidDigits);
    tkBindReal(n, 9, &m.waterViscosity, kFluidDigits);
    tkBindReal(n, 10, &m.waterCompressibility, kFluidDigits);
    tkBindReal(n, 72, &m.gravity, kFluidDigits);
    // The coefficients tie density and viscosity to concentration.
    tkSetControlEnabled(n, kEditValues, m.simulationType != kFlowOnly);
    const bool ok = tkRunDialog(n, [](int code) {
        // The sub-dialog restores its own fields on Cancel and returns false. After OK the eight
        // coefficients have changed and are not bound in this window, so its Cancel could not undo
        // them.
        if (code == kEditValues && fwFluidCoefficientsDialog()) tkSetLabel(n, kCancel, "Close");
    });
    fwiLeaveDialog(n, ok);
}

bool fwFluidCoefficientsDialog() {
    constexpr int n = 83;
    tkFindWindow(n, 1, 1);
    // Controls 3 to 10 take coefficients 0 to 7 in order.
    for (int i = 0; i < 8; ++i) tkBindReal(n, 3 + i, &FemwaterModel.fluidCoefficients[i], kDigits);
    const bool ok = tkRunDialog(n, [](int) {});
    fwiLeaveDialog(n, ok);
    return ok;
}

void fwVariableBCOptionsDialog() {
    constexpr int n = 20;
    tkFindWindow(n, 1, 1);
    tkBindReal(n, 6, &FemwaterModel.pondingDepth, kDigits);
    tkBindReal(n, 7, &FemwaterModel.minPressureHead, kDigits);
    fwiLeaveDialog(n, tkRunDialog(n, [](int) {}));
}
