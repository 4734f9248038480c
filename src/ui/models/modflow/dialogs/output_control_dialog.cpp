/*
 * Runs the output control dialog as one event loop over a working copy of the time steps, held in
 * mfOutputControlState. Setup copies codes and flags out of the stress periods, the show routine
 * binds the controls straight to one step and layer of the copy, and the propagate routine fills
 * in inherited layer flags before the view moves to another step or the copy is stored. OK and
 * Export write the copy back; Cancel, New and Import drop it. The unit fields are bound to
 * mfOutput itself. After a rebuild a step must be shown again to renew the bindings.
 */
#include "ui/models/modflow/dialogs/output_control_dialog.h"

#include <cstddef>
#include <new>
#include <string>

#include "data/grid/grid.h"
#include "ui/models/modflow/dialogs/format_dialogs.h"
#include "work/models/modflow/files/output_control_file.h"
#include "work/models/modflow/fortran/array_writers.h"
#include "data/models/modflow/fortran/unit_files.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

// Controls are bound to the addresses of members in here, so the state lives outside the dialog
// function.
OutputControlDialogState mfOutputControlState;

namespace {

constexpr int kModflowOutputControlDialog = 119;
constexpr int kOutputFileType = 61;

// The numbers must match the dialog's controls and keep their order: the show routine greys runs
// of them by first and last id, 30 to 40 for the layer choices and 37 to 40 for the four flag
// boxes.
enum : int {
    kNew = 3,
    kImport = 4,
    kExport = 5,
    kDrawdownLabel = 8,
    kHeadUnit = 9,
    kDrawdownUnit = 10,
    kDrawdownUnitLabel = 12,
    kHeadFormat = 13,
    kDrawdownFormat = 15,
    kDrawdownFormatLabel = 16,
    kPeriodField = 19,
    kPreviousPeriod = 20,
    kNextPeriod = 21,
    kStepField = 23,
    kPreviousStep = 24,
    kNextStep = 25,
    kIhddfl = 26,
    kIbudfl = 27,
    kIcbcfl = 28,
    kCodeGroup = 29,
    kUsePrevious = 30,
    kAllLayers = 31,
    kEachLayer = 32,
    kLayerLabel = 33,
    kLayerField = 34,
    kNextLayer = 35,
    kPreviousLayer = 36,
    kPrintHeads = 37,
    kSaveHeads = 38,
    kPrintDrawdowns = 39,
    kSaveDrawdowns = 40,
    kTimeText = 41,
};

OutputControlDialogState& st() { return mfOutputControlState; }

// Drawdown is measured from the starting heads, so its controls are usable only when the basic
// package keeps them. Without a basic package the answer is false.
bool startingHeadsKept() { return mfBasic && mfBasic->istrt != 0; }

// Turns a 1-based period and step into an element of the working copy, or null when either is out
// of range. The pointer is good until the copy is emptied or rebuilt.
OutputControlWorkStep* workStep(int p, int t) {
    if (p < 1 || static_cast<std::size_t>(p) > st().periods.size()) return nullptr;
    auto& steps = st().periods[static_cast<std::size_t>(p) - 1];
    if (t < 1 || static_cast<std::size_t>(t) > steps.size()) return nullptr;
    return &steps[static_cast<std::size_t>(t) - 1];
}

// Makes the result exactly nlay long whatever the source holds: missing layers become 0, surplus
// ones are dropped. With nlay 3, a source of {1} gives {1, 0, 0}. The show routine relies on this
// length when it binds a layer's entry.
void copyFlags(const std::vector<BYTE>& from, std::vector<std::int8_t>* to, int nlay) {
    to->assign(static_cast<std::size_t>(nlay), 0);
    for (std::size_t k = 0; k < from.size() && k < to->size(); ++k) (*to)[k] = static_cast<std::int8_t>(from[k] != 0);
}

void storeFlags(const std::vector<std::int8_t>& from, std::vector<BYTE>* to) {
    to->assign(from.size(), 0);
    for (std::size_t k = 0; k < from.size(); ++k) (*to)[k] = from[k] != 0 ? 1 : 0;
}

void setFormatCaptions() {
    tkSetText(kModflowOutputControlDialog, kHeadFormat, mfGetPrintFormatString(st().ihedfm, -1).c_str());
    tkSetText(kModflowOutputControlDialog, kDrawdownFormat, mfGetPrintFormatString(st().iddnfm, -1).c_str());
}

// Back to the first step and a working copy of the record and the periods
// as they now are; false when it could not be built.
bool restart() {
    // nlay is left as the dialog set it on opening, because setup needs it to size the flag
    // arrays.
    st().period = st().step = st().layer = 1;
    if (!mfiSetupOutputControlData()) return false;
    // The working formats are taken again from the record, which may have been replaced just
    // before; otherwise the next commit would put the old formats into it.
    st().ihedfm = mfOutput->ihedfm;
    st().iddnfm = mfOutput->iddnfm;
    setFormatCaptions();
    mfiShowOutputControlStep(1, 1, 1);
    return true;
}

// A record still marked as default is replaced without a question. Otherwise the user must agree,
// and an answer left at 0 counts as no.
bool askToReplace() {
    if (mfOutput->isDefault) return true;
    unsigned char answer = 0;
    gnInquiry(mkInquiry, "This will delete current output control data", &answer);
    return answer != 0;
}

// Afterwards mfOutput may point elsewhere or be null, so callers test it and run setup again to
// rebind the unit fields.
void renewRecord() {
    mfFreeOutput();
    mfInitializeOutput();
}

// Adds a slash only where one is needed: "/a" and "b.oc" give "/a/b.oc", and an empty directory
// leaves the name as it is.
std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty() || directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

// Writes the working copy with its rules applied, so that what is stored
// never holds flags the rules would have replaced.
void commitWorkingCopy() {
    // The rules must run before the save, since the save also empties the working copy. A caller
    // that keeps the dialog open has to build the copy again.
    mfiPropagateOutputControlData(st().nlay);
    mfiSaveOutputControlData(true);
    mfOutput->ihedfm = st().ihedfm;
    mfOutput->iddnfm = st().iddnfm;
}

// Clamps a typed value into its range, back to the shown one when outside.
void clampTyped(std::int32_t* value, int last, int shown) {
    // An outside value returns to the shown one, not to the nearest limit: with last 5 and 3
    // shown, a typed 9 becomes 3.
    if (*value < 1 || *value > last) *value = shown;
}

}  // namespace

bool mfiSetupOutputControlData() {
    OutputControlDialogState& s = st();
    s.periods.clear();
    if (!mfOutput) return false;
    // These fields write into the record directly, so setup has to run again whenever mfOutput is
    // replaced.
    tkBindLong(kModflowOutputControlDialog, kHeadUnit, &mfOutput->ihedun);
    tkBindLong(kModflowOutputControlDialog, kDrawdownUnit, &mfOutput->iddnun);
    tkSetText(kModflowOutputControlDialog, kHeadFormat, mfGetPrintFormatString(mfOutput->ihedfm, -1).c_str());
    tkSetText(kModflowOutputControlDialog, kDrawdownFormat, mfGetPrintFormatString(mfOutput->iddnfm, -1).c_str());
    for (int id : {kDrawdownLabel, kDrawdownUnit, kDrawdownUnitLabel, kDrawdownFormat, kDrawdownFormatLabel,
                   kPrintDrawdowns, kSaveDrawdowns})
        tkSetControlEnabled(kModflowOutputControlDialog, id, startingHeadsKept());

    s.numPeriods = mfGetNumSP();
    // s.nlay must be set before the call; with no layer there would be no flag entry to bind.
    if (s.numPeriods < 1 || s.nlay < 1) return false;
    try {
        s.periods.resize(static_cast<std::size_t>(s.numPeriods));
        StressPeriod* period = mfStressPeriods;
        for (auto& steps : s.periods) {
            // The period count and the linked list are walked together. A list that ends early or
            // a period without steps makes the whole build fail, so the show routine can count on
            // at least one step in a period.
            if (!period || period->steps.empty()) {
                s.periods.clear();
                return false;
            }
            steps.resize(period->steps.size());
            for (std::size_t t = 0; t < steps.size(); ++t) {
                const TimeStepOutput& from = period->steps[t];
                OutputControlWorkStep& to = steps[t];
                // The shift turns incode into the 0-based choice of the radio group: -1 becomes 0
                // (use previous), 0 becomes 1 (same for all layers) and 1 becomes 2 (layer by
                // layer). The save takes the 1 off again.
                to.code = from.incode + 1;
                to.ihddfl = static_cast<std::int8_t>(from.ihddfl != 0);
                to.ibudfl = static_cast<std::int8_t>(from.ibudfl != 0);
                to.icbcfl = static_cast<std::int8_t>(from.icbcfl != 0);
                copyFlags(from.hdpr, &to.hdpr, s.nlay);
                copyFlags(from.ddpr, &to.ddpr, s.nlay);
                copyFlags(from.hdsv, &to.hdsv, s.nlay);
                copyFlags(from.ddsv, &to.ddsv, s.nlay);
            }
            period = period->next;
        }
    } catch (const std::bad_alloc&) {
        s.periods = {};
        gnOutOfMemory("mfiSetupOutputControlData");
        return false;
    }
    return true;
}

// Walks the copy and the periods side by side and stops at the shorter of the two, for periods as
// for steps. Since the copy is empty afterwards, a second call with save set writes nothing.
void mfiSaveOutputControlData(bool save) {
    OutputControlDialogState& s = st();
    if (save) {
        StressPeriod* period = mfStressPeriods;
        for (const auto& steps : s.periods) {
            if (!period) break;
            for (std::size_t t = 0; t < steps.size() && t < period->steps.size(); ++t) {
                const OutputControlWorkStep& from = steps[t];
                TimeStepOutput& to = period->steps[t];
                to.incode = from.code - 1;
                to.ihddfl = from.ihddfl ? 1 : 0;
                to.ibudfl = from.ibudfl ? 1 : 0;
                to.icbcfl = from.icbcfl ? 1 : 0;
                storeFlags(from.hdpr, &to.hdpr);
                storeFlags(from.ddpr, &to.ddpr);
                storeFlags(from.hdsv, &to.hdsv);
                storeFlags(from.ddsv, &to.ddsv);
            }
            period = period->next;
        }
    }
    s.periods = {};
}

// One forward pass is enough, because the step before has already been resolved when a step copies
// from it. With three layers, a code 1 step holding {1, 0, 0} becomes {1, 1, 1}, and a code 0 step
// after it receives {1, 1, 1} too. Steps with code 2 keep their own flags.
void mfiPropagateOutputControlData(int nlay) {
    const std::size_t n = nlay > 0 ? static_cast<std::size_t>(nlay) : 0;
    // Declared outside both loops so that the first step of a period inherits from the last step
    // of the period before.
    const OutputControlWorkStep* previous = nullptr;
    for (auto& steps : st().periods)
        for (OutputControlWorkStep& step : steps) {
            if (step.code == 0 && previous) {
                step.hdpr = previous->hdpr;
                step.ddpr = previous->ddpr;
                step.hdsv = previous->hdsv;
                step.ddsv = previous->ddsv;
            } else if (step.code == 1) {
                for (auto* flags : {&step.hdpr, &step.ddpr, &step.hdsv, &step.ddsv})
                    if (!flags->empty())
                        for (std::size_t k = 1; k < n && k < flags->size(); ++k) (*flags)[k] = (*flags)[0];
            }
            previous = &step;
        }
}

void mfiShowOutputControlStep(int p, int t, int l) {
    OutputControlDialogState& s = st();
    OutputControlWorkStep* step = workStep(p, t);
    if (!step) return;
    // Under "Treat all layers the same" only layer 1 counts: the boxes
    // show and edit it.
    if (step->code == 1) l = 1;
    if (l < 1 || l > s.nlay) l = 1;
    // The bound fields and the shown values are set alike here. The event loop detects typing by a
    // difference between them, so a change to one without the other would look like input.
    s.period = p;
    s.step = t;
    s.layer = l;
    s.shownPeriod = p;
    s.shownStep = t;
    s.shownLayer = l;

    std::string time;
    mfGetTimestepTimeText(p, t, &time);
    tkSetText(kModflowOutputControlDialog, kTimeText, time.c_str());
    // The step count differs between periods, so it is renewed before it becomes the step field's
    // upper limit.
    s.nstp = static_cast<int>(s.periods[static_cast<std::size_t>(p) - 1].size());

    tkBindLong(kModflowOutputControlDialog, kPeriodField, &s.period);
    tkSetLongLimits(kModflowOutputControlDialog, kPeriodField, 1, s.numPeriods);
    tkBindLong(kModflowOutputControlDialog, kStepField, &s.step);
    tkSetLongLimits(kModflowOutputControlDialog, kStepField, 1, s.nstp);
    tkBindLong(kModflowOutputControlDialog, kLayerField, &s.layer);
    tkSetLongLimits(kModflowOutputControlDialog, kLayerField, 1, s.nlay);
    tkBindCheck(kModflowOutputControlDialog, kIhddfl, &step->ihddfl);
    tkBindCheck(kModflowOutputControlDialog, kIbudfl, &step->ibudfl);
    tkBindCheck(kModflowOutputControlDialog, kIcbcfl, &step->icbcfl);
    tkBindSelection(kModflowOutputControlDialog, kCodeGroup, &step->code);
    // Layers are 1-based and the arrays 0-based. The range check above and the nlay entries made
    // by setup keep this index inside all four arrays.
    const std::size_t at = static_cast<std::size_t>(l) - 1;
    tkBindCheck(kModflowOutputControlDialog, kPrintHeads, &step->hdpr[at]);
    tkBindCheck(kModflowOutputControlDialog, kSaveHeads, &step->hdsv[at]);
    tkBindCheck(kModflowOutputControlDialog, kPrintDrawdowns, &step->ddpr[at]);
    tkBindCheck(kModflowOutputControlDialog, kSaveDrawdowns, &step->ddsv[at]);

    tkSetControlEnabled(kModflowOutputControlDialog, kPreviousPeriod, p != 1);
    tkSetControlEnabled(kModflowOutputControlDialog, kNextPeriod, p != s.numPeriods);
    // Steady or not, the model runs every step of every period.
    tkSetControlEnabled(kModflowOutputControlDialog, kPreviousStep, t != 1);
    tkSetControlEnabled(kModflowOutputControlDialog, kNextStep, t != s.nstp);

    // With ihddfl off, the layer choices and flag boxes are greyed together, and the enabling
    // below must be skipped or it would bring some of them back.
    if (!step->ihddfl) {
        tkDisableControls(kModflowOutputControlDialog, kUsePrevious, kSaveDrawdowns);
        return;
    }
    // The first step of the first period has no step before it to take flags from.
    tkSetControlEnabled(kModflowOutputControlDialog, kUsePrevious, !(p == 1 && t == 1));
    tkEnableControl(kModflowOutputControlDialog, kAllLayers);
    tkEnableControl(kModflowOutputControlDialog, kEachLayer);
    if (step->code == 2) {
        tkEnableControl(kModflowOutputControlDialog, kLayerField);
        tkEnableControl(kModflowOutputControlDialog, kLayerLabel);
        tkSetControlEnabled(kModflowOutputControlDialog, kPreviousLayer, l != 1);
        tkSetControlEnabled(kModflowOutputControlDialog, kNextLayer, l != s.nlay);
    } else {
        tkDisableControl(kModflowOutputControlDialog, kLayerField);
        tkDisableControl(kModflowOutputControlDialog, kPreviousLayer);
        tkDisableControl(kModflowOutputControlDialog, kNextLayer);
    }
    // The boxes still show the inherited flags but cannot be edited: the next propagation would
    // overwrite any change made here.
    if (step->code == 0) {
        tkDisableControls(kModflowOutputControlDialog, kPrintHeads, kSaveDrawdowns);
    } else {
        tkEnableControl(kModflowOutputControlDialog, kPrintHeads);
        tkEnableControl(kModflowOutputControlDialog, kSaveHeads);
        tkSetControlEnabled(kModflowOutputControlDialog, kPrintDrawdowns, startingHeadsKept());
        tkSetControlEnabled(kModflowOutputControlDialog, kSaveDrawdowns, startingHeadsKept());
    }
}

void mfOutputControlDialog() {
    int ni = 0, nj = 0, nk = 0;
    // Without grid cells nk stays 0 and the dialog does not open.
    if (gd3DGrid.cells) gdGet3DGridDimensions(&ni, &nj, &nk);
    if (!mfBasic || !mfStressPeriods || nk < 1) return;
    // A simulation read without these packages has no records yet; the
    // flow package's switch is only read, so a model without one counts as
    // transient.
    if (!mfOutput && mfInitializeOutput() != 1) return;

    OutputControlDialogState& s = st();
    // Clears what an earlier run left behind; nlay follows at once because setup depends on it.
    s = OutputControlDialogState{};
    s.nlay = nk;
    if (!mfiSetupOutputControlData()) {
        s = OutputControlDialogState{};
        tkCloseWindow(kModflowOutputControlDialog);
        return;
    }
    // Formats are edited in the state and reach the record through the commit, so Cancel drops a
    // changed format.
    s.ihedfm = mfOutput->ihedfm;
    s.iddnfm = mfOutput->iddnfm;
    tkSetIconBitmap(kModflowOutputControlDialog, kPreviousPeriod, 105, 0, 0, 0);
    tkSetIconBitmap(kModflowOutputControlDialog, kNextPeriod, 106, 0, 0, 0);
    tkSetIconBitmap(kModflowOutputControlDialog, kPreviousStep, 105, 0, 0, 0);
    tkSetIconBitmap(kModflowOutputControlDialog, kNextStep, 106, 0, 0, 0);
    tkSetIconBitmap(kModflowOutputControlDialog, kNextLayer, 99, 0, 0, 0);
    tkSetIconBitmap(kModflowOutputControlDialog, kPreviousLayer, 98, 0, 0, 0);
    mfiShowOutputControlStep(1, 1, 1);
    tkEnableControl(kModflowOutputControlDialog, kStepField);

    bool open = true;
    while (open) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kModflowOutputControlDialog;
        // The result is either an EV_ code or the id of the control used, which is why the switch
        // below mixes both.
        const int event = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (event == EV_DIALOG_REDRAW) continue;
        // An empty copy has no step to show or edit, so the loop ends before anything below uses
        // it.
        if (s.periods.empty()) break;
        // A typed period, step or layer is shown before the event acts.
        if (s.period != s.shownPeriod) {
            // With 4 periods and period 2 shown, a typed 7 goes back to 2 and the view stays,
            // while a typed 3 opens period 3.
            clampTyped(&s.period, s.numPeriods, s.shownPeriod);
            if (s.period != s.shownPeriod) {
                mfiPropagateOutputControlData(s.nlay);
                // Starts at step 1 because the new period may have fewer steps than the one just
                // left.
                mfiShowOutputControlStep(s.period, 1, s.layer);
            }
        } else if (s.step != s.shownStep) {
            clampTyped(&s.step, s.nstp, s.shownStep);
            if (s.step != s.shownStep) {
                mfiPropagateOutputControlData(s.nlay);
                mfiShowOutputControlStep(s.period, s.step, s.layer);
            }
        } else if (s.layer != s.shownLayer) {
            clampTyped(&s.layer, s.nlay, s.shownLayer);
            // Another layer of the same step needs no propagation. Under code 1 the show routine
            // puts the layer back to 1.
            mfiShowOutputControlStep(s.period, s.step, s.layer);
        }
        switch (event) {
            case EV_ENTER:
                // Closing stores what the focused field holds: commit after it.
                tkCloseWindow(kModflowOutputControlDialog);
                commitWorkingCopy();
                // From now on New and Import ask before they replace this record.
                mfOutput->isDefault = 0;
                open = false;
                break;
            case EV_CANCEL:
            case EV_CLOSE:
                // The window goes first because its controls are bound into the working copy that
                // the next call empties.
                tkCloseWindow(kModflowOutputControlDialog);
                mfiSaveOutputControlData(false);
                open = false;
                break;
            case kNew:
                if (!askToReplace()) break;
                mfiSaveOutputControlData(false);
                renewRecord();
                // Without a record or a new working copy there is nothing left to edit, and the
                // check after the loop closes the window.
                if (!mfOutput || !restart()) open = false;
                break;
            case kImport: {
                if (!askToReplace()) break;
                std::string directory, name;
                ouGetStartDirectory(directory);
                if (!ouGetOpenFileName("Enter Output Control Package File Name", directory, name, kOutputFileType,
                                       "*.oc"))
                    break;
                // The record is renewed after a file name was chosen, so leaving the file dialog
                // changes nothing. The import then starts from a fresh record.
                renewRecord();
                mfiSaveOutputControlData(false);
                if (mfOutput && mfImportOutput(joinPath(directory, name).c_str(), mfOutput) == 1) {
                    mfOutput->isDefault = 0;
                } else {
                    // What was read before the failure must not pass for the
                    // package: back to the defaults everywhere.
                    renewRecord();
                }
                // Runs after success and failure alike, before the dialog is filled again.
                mfCloseExternalUnitFiles();
                if (!mfOutput || !restart()) open = false;
                break;
            }
            case kExport: {
                std::string directory = mfSaveDirectory;
                std::string name = "filename.oc";
                if (!ouGetSaveFileName("Enter Output Control Package File Name", directory, name, kOutputFileType))
                    break;
                // The position is kept because the commit empties the copy. The export takes the
                // record, not the copy, so pending edits have to be stored first and the copy
                // rebuilt afterwards.
                const int p = s.period, t = s.step, l = s.layer;
                commitWorkingCopy();
                mfExportOutput(joinPath(directory, name).c_str(), mfOutput);
                if (!mfiSetupOutputControlData()) {
                    open = false;
                    break;
                }
                mfiShowOutputControlStep(p, t, l);
                break;
            }
            case kHeadFormat:
                s.ihedfm = mfRealOutputFormatDialog(s.ihedfm, 0);
                tkSetText(kModflowOutputControlDialog, kHeadFormat, mfGetPrintFormatString(s.ihedfm, -1).c_str());
                break;
            case kDrawdownFormat:
                s.iddnfm = mfRealOutputFormatDialog(s.iddnfm, 0);
                tkSetText(kModflowOutputControlDialog, kDrawdownFormat, mfGetPrintFormatString(s.iddnfm, -1).c_str());
                break;
            case kPreviousPeriod:
            case kNextPeriod: {
                // Counts from the shown period, which a typed value has already updated above:
                // typing 3 and pressing Next leads to period 4 if there is one.
                const int p = s.shownPeriod + (event == kPreviousPeriod ? -1 : 1);
                if (p < 1 || p > s.numPeriods) break;
                // Resolves the flags before the move, so that a code 0 step opens with the current
                // flags of the step before it.
                mfiPropagateOutputControlData(s.nlay);
                mfiShowOutputControlStep(p, 1, s.layer);
                break;
            }
            case kPreviousStep:
            case kNextStep: {
                const int t = s.shownStep + (event == kPreviousStep ? -1 : 1);
                if (t < 1 || t > s.nstp) break;
                mfiPropagateOutputControlData(s.nlay);
                mfiShowOutputControlStep(s.period, t, s.layer);
                break;
            }
            case kUsePrevious:
            case kAllLayers:
                // The radio button has already stored the new code through its binding.
                // Propagating now fills the flags that code calls for, so the boxes show them at
                // once.
                mfiPropagateOutputControlData(s.nlay);
                mfiShowOutputControlStep(s.period, s.step, s.layer);
                break;
            // These two change which controls are enabled, not the layer flags, so showing the
            // step again is enough.
            case kIhddfl:
            case kEachLayer: mfiShowOutputControlStep(s.period, s.step, s.layer); break;
            case kNextLayer:
            case kPreviousLayer: {
                const int l = s.shownLayer + (event == kNextLayer ? 1 : -1);
                // A layer outside 1 to nlay leaves the view as it is.
                if (l >= 1 && l <= s.nlay) mfiShowOutputControlStep(s.period, s.step, l);
                break;
            }
            default: break;
        }
    }
    s.periods = {};
    // Reached on every way out of the loop, Cancel included. The formats come from the record, so
    // uncommitted ones are not carried into the defaults.
    if (mfOutput) {
        mfDefaults.headFileUnit = mfOutput->ihedun;
        mfDefaults.headFormat = mfOutput->ihedfm;
        mfDefaults.drawdownFileUnit = mfOutput->iddnun;
        mfDefaults.drawdownFormat = mfOutput->iddnfm;
    }
    // OK and Cancel have closed the window already; this serves the exits after a failed rebuild
    // or an empty working copy.
    if (tkGetWindowHandle(kModflowOutputControlDialog)) tkCloseWindow(kModflowOutputControlDialog);
}
