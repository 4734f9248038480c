// The interpolation option dialogs: the 2D and 3D "Interpolation Options"
// (method, default value, z scale, truncation), the inverse distance
// dialogs and their subset definitions.
#include <cstdio>
#include <string>

#include "ui/datasets/browser/browser.h"
#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "data/interp/frame/interp_options.h"
#include "ui/interp/frame/interp_dialogs.h"
#include "work/interp/frame/interpolate.h"
#include "work/interp/natnb/natnb.h"
#include "ui/interp/natnb/nb_dialog.h"
#include "data/interp/kriging/kriging.h"
#include "ui/interp/kriging/kriging_ui.h"
#include "data/interp/scatter/scatter.h"
#include "toolkit/controls/controls.h"
#include "foundation/messages.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"

namespace {

// The largest 32-bit signed value, so the point count has in effect only its lower limit of 1.
constexpr int kMaxPoints = 2147483647;



// Lets a check box bind straight to an unsigned flag field; both types are one byte, and 0 and 1
// read the same in either.
std::int8_t* flagOf(std::uint8_t* field) { return reinterpret_cast<std::int8_t*>(field); }

// Returns null when the module has no active scatter set, or the set no active data set; callers
// must allow for both.
DataSet* activeDataSet(int module) {
    ScatterSet* set = scListOfModule(module)->active;
    return set ? set->vertices.scalarDataSets.active : nullptr;
}

void showDataSetLabel(int n, DataSet* data, bool allSteps) {
    std::string text = "???";
    if (data && allSteps)
        text = data->name + " : all";
    else if (data)
        text = gnFormatText("%s : %.3f", data->name.c_str(), data->activeTimeStep ? data->activeTimeStep->time : 0.0);
    tkSetLabel(n, 5, text.c_str());
}

// The range truncation cuts to: the specified one, or the data set's own.
void setEffectiveRange(std::int32_t option, double minSpecified, double maxSpecified, DataSet* data, bool allSteps) {
    // Option 1 takes the typed limits. Otherwise the range is that of the whole data set when all
    // steps are used, or of the active step alone. With no data set or no active step the earlier
    // range stays.
    if (option == 1) {
        inOptions2D.truncateMin = minSpecified;
        inOptions2D.truncateMax = maxSpecified;
    } else if (data && allSteps) {
        inOptions2D.truncateMin = data->min;
        inOptions2D.truncateMax = data->max;
    } else if (data && data->activeTimeStep) {
        inOptions2D.truncateMin = data->activeTimeStep->min;
        inOptions2D.truncateMax = data->activeTimeStep->max;
    }
}

// "Data Set...": the user picks the data set to interpolate (and whether
// all its steps are taken). A different choice becomes the set's active data
// set at once, so it stays chosen even when the dialog is then cancelled;
// button 2 says so by reading "Close". Returns the data set now in use.
DataSet* chooseDataSet(int n, int module, std::uint8_t* allSteps, DataSet* data, int truncateId) {
    // Needs an active scatter set; without one it only warns and hands back the data set already
    // in use.
    ScatterSet* set = scListOfModule(module)->active;
    if (!set) {
        gnMessage(mkWarning, "There is no active dataset!");
        return data;
    }
    DataSetList* list = &set->vertices.scalarDataSets;
    DataSet* chosen = fnSelectDataSetDialog(list, 1, allSteps, 0, 0);
    tkSetLabel(n, 2, "Close");
    showDataSetLabel(n, chosen, *allSteps != 0);
    if (!chosen) return data;
    // Truncation needs a data set to take its range from, so its check box becomes usable once one
    // is chosen.
    tkEnableControl(n, truncateId);
    if (chosen != data) {
        list->active = chosen;
        fnRefreshActiveFunction(false, module);
        // Option 0 asks for the data set's own range, so the two zeros are never read.
        setEffectiveRange(0, 0.0, 0.0, chosen, *allSteps != 0);
    }
    return chosen;
}

// The number format is worked out from the value at binding time.
void bindRealEdit(int n, int id, double* value) { tkBindReal(n, id, value, tkExponentDigits(*value, 3)); }

}  // namespace

// ---- Subset definitions ----------------------------------------------------------------

namespace {

// Dialog 108 (with the searching scheme) or 109 (without): the number of
// points goes to the edit of the chosen option; the other is greyed.
bool runSubsetDialog(int n, std::int32_t* quadrantOption, std::int32_t* searchLocal, std::int32_t* numberOfPoints) {
    // Both number edits are bound to the same count, and the selection decides which of them can
    // be typed in. The 3D form passes null for searchLocal, because dialog 109 has no searching
    // scheme.
    tkBindSelection(n, 11, quadrantOption);
    if (searchLocal) tkBindSelection(n, 14, searchLocal);
    for (int id : {3, 4}) {
        tkBindLong(n, id, numberOfPoints);
        tkSetLongLimits(n, id, 1, kMaxPoints);
    }
    auto apply = [&] {
        tkSetControlEnabled(n, 3, *quadrantOption == 0);
        tkSetControlEnabled(n, 4, *quadrantOption == 1);
    };
    apply();
    const bool ok = tkRunDialog(n, [&](int code) {
        // Codes 12 and 13 are the two options. The selection is fetched first, since both the
        // choice of edit and apply depend on it; the count is then written to the edit that is
        // about to be enabled.
        if (code == 12 || code == 13) {
            tkGetSelection(n, 11, quadrantOption);
            tkSetLong(n, *quadrantOption == 0 ? 3 : 4, *numberOfPoints);
            apply();
        }
    });
    // The controls are bound to the caller's fields, so Cancel has to put the old values back
    // before the window closes.
    if (!ok) tkRestoreBoundValues(n);
    tkCloseWindow(n);
    return ok;
}

}  // namespace

bool inSubsetDefinitionDialog(std::int32_t* quadrantOption, std::int32_t* searchLocal, std::int32_t* numberOfPoints) {
    return runSubsetDialog(108, quadrantOption, searchLocal, numberOfPoints);
}

bool in3DSubsetDefinitionDialog(std::int32_t* quadrantOption, std::int32_t* numberOfPoints) {
    return runSubsetDialog(109, quadrantOption, nullptr, numberOfPoints);
}

// ---- Inverse distance --------------------------------------------------------------------

namespace {

// The inverse distance dialog n over one dimension's fields; subset(code)
// runs the subset dialog of button 3 (nodal) or 4 (weights). Returns OK,
// and in *committed whether a subset dialog was confirmed.
template <class Subset>
bool runIdwDialog(int n, std::int32_t* nodal, std::int32_t* fromAll, std::int32_t* weights, Subset subset,
                  bool* committed) {
    tkBindSelection(n, 12, nodal);
    tkBindSelection(n, 16, fromAll);
    tkBindSelection(n, 19, weights);
    // Greys whatever the current choices make meaningless. With nodal 0, controls 16 to 18 and
    // button 3 are off; with nodal 1 or 2 they are on, but button 3 only while fromAll is 0.
    // Button 4 depends on the weights choice alone.
    auto apply = [&] {
        const bool fitted = *nodal == 1 || *nodal == 2;
        tkSetControlsEnabled(n, 16, 18, fitted);
        tkSetControlEnabled(n, 3, fitted && *fromAll == 0);
        tkSetControlEnabled(n, 4, *weights == 0);
    };
    apply();
    *committed = false;
    const bool ok = tkRunDialog(n, [&](int code) {
        // A confirmed subset has already been stored in the options and is not undone by leaving
        // this dialog, so button 2 changes from "Cancel" to "Close". A cancelled subset dialog
        // changes nothing here.
        if ((code == 3 || code == 4) && subset(code)) {
            *committed = true;
            tkSetLabel(n, 2, "Close");
        }
        apply();
    });
    return ok;
}

}  // namespace

bool in2DIdwOptionsDialog() {
    constexpr int n = 93;
    Interpolation2DOptions& o = inOptions2D;
    // Passed down by address and set once a subset dialog is confirmed.
    bool committed = false;
    const bool ok = runIdwDialog(
        n, &o.idwNodalFunction, &o.nodalCoefficientsFromAll, &o.weightsComputation,
        [&](int code) {
            return code == 3
                       ? inSubsetDefinitionDialog(&o.nodalQuadrantOption, &o.nodalSearchLocal, &o.nodalNumberOfPoints)
                       : inSubsetDefinitionDialog(&o.weightsQuadrantOption, &o.weightsSearchLocal,
                                                  &o.weightsNumberOfPoints);
        },
        &committed);
    // Once a subset was confirmed the dialog's choices stand: "Close" keeps them.
    if (!ok && !committed) tkRestoreBoundValues(n);
    // The label is put back before closing, so that the dialog does not open with "Close" the next
    // time.
    tkSetLabel(n, 2, "Cancel");
    tkCloseWindow(n);
    // A confirmed subset also counts as a change when this dialog itself was not confirmed, so the
    // calling dialog turns its own button to "Close".
    return ok || committed;
}

// Works on the 3D options through the same runIdwDialog, with subset dialogs that leave out the
// searching scheme.
bool in3DIdwOptionsDialog() {
    constexpr int n = 89;
    Interpolation3DOptions& o = inOptions3D;
    // Any value beyond the two choices reads as all points.
    if (o.weightsComputation > 1) o.weightsComputation = 1;
    bool committed = false;
    const bool ok = runIdwDialog(
        n, &o.idwNodalFunction, &o.nodalCoefficientsFromAll, &o.weightsComputation,
        [&](int code) {
            return code == 3 ? in3DSubsetDefinitionDialog(&o.nodalQuadrantOption, &o.nodalNumberOfPoints)
                             : in3DSubsetDefinitionDialog(&o.weightsQuadrantOption, &o.weightsNumberOfPoints);
        },
        &committed);
    if (!ok) tkRestoreBoundValues(n);
    tkSetLabel(n, 2, "Cancel");
    tkCloseWindow(n);
    // True also when only a subset was confirmed, which tells the calling dialog that something
    // has been stored.
    return ok || committed;
}

// ---- Interpolation Options ----------------------------------------------------------------

void in2DInterpolationOptionsDialog() {
    constexpr int n = 14;
    Interpolation2DOptions& o = inOptions2D;
    // Module 8 supplies the 2D scatter sets here; the data set may be null.
    DataSet* data = activeDataSet(8);
    // Without a data set there is no range to cut to, so truncation is switched off before the
    // check box is bound.
    if (!data) o.truncate = 0;
    showDataSetLabel(n, data, interpolateAllTimeSteps2D != 0);
    tkBindSelection(n, 9, &o.method);
    tkBindReal(n, 16, &o.defaultExtrapolationValue, 3);
    tkBindCheck(n, 18, flagOf(&o.truncate));
    tkBindSelection(n, 95, &o.truncateOption);
    bindRealEdit(n, 19, &o.truncateMinSpecified);
    bindRealEdit(n, 21, &o.truncateMaxSpecified);
    // Run once before the loop and again after every event. It captures data by reference, so it
    // sees a data set chosen while the dialog is open. The typed limits are enabled only when
    // truncation is on and its option is 1.
    auto apply = [&] {
        tkSetControlEnabled(n, 18, data != nullptr);
        const bool truncating = o.truncate != 0;
        tkSetControlsEnabled(n, 95, 97, truncating);
        tkSetControlsEnabled(n, 19, 22, truncating && o.truncateOption == 1);
        tkSetControlEnabled(n, 10, o.method == 1);
        tkSetControlEnabled(n, 13, o.method == 3);
        tkSetControlEnabled(n, 14, o.method == 4);
        bool defaultValue = false;
        // Decides whether the default extrapolation value can matter. Methods 0 and 2 always allow
        // it, method 1 only when weightsComputation is 2, and method 3 only when natural neighbour
        // does not extrapolate; with any other method the edit is greyed.
        switch (o.method) {
        case 0:
        case 2: defaultValue = true; break;
        case 1: defaultValue = o.weightsComputation == 2; break;
        case 3: defaultValue = !nbOptions.extrapolate; break;
        default: break;
        }
        tkSetControlsEnabled(n, 16, 17, defaultValue);
    };
    apply();
    const bool ok = tkRunDialog(n, [&](int code) {
        // Each options button acts only if its method is the selected one. Changes confirmed in
        // those dialogs are stored at once, hence the "Close" label.
        if (code == 4) {
            data = chooseDataSet(n, 8, &interpolateAllTimeSteps2D, data, 18);
        } else if (code == 10 && o.method == 1) {
            if (in2DIdwOptionsDialog()) tkSetLabel(n, 2, "Close");
        } else if (code == 13 && o.method == 3) {
            if (nbNaturalNeighborOptionsDialog()) tkSetLabel(n, 2, "Close");
        } else if (code == 14 && o.method == 4) {
            if (ikKrigingOptionsDialog(true)) tkSetLabel(n, 2, "Close");
        }
        apply();
    });
    // The effective range is worked out on OK, when option, typed limits and data set are final.
    // On Cancel the bound fields are restored instead.
    if (ok && o.truncate)
        setEffectiveRange(o.truncateOption, o.truncateMinSpecified, o.truncateMaxSpecified, data,
                          interpolateAllTimeSteps2D != 0);
    if (!ok) tkRestoreBoundValues(n);
    tkSetLabel(n, 2, "Cancel");
    tkCloseWindow(n);
}

// Same flow as the 2D dialog, but the methods are numbered differently: inverse distance is 0,
// natural neighbour 1 and kriging 2, where the 2D dialog uses 1, 3 and 4. The buttons 10, 13 and
// 14 stay the same, so code must not be copied between the two without changing the method
// numbers.
void in3DInterpolationOptionsDialog() {
    constexpr int n = 88;
    Interpolation3DOptions& o = inOptions3D;
    // Module 11 supplies the 3D scatter sets.
    DataSet* data = activeDataSet(11);
    if (!data) o.truncate = 0;
    showDataSetLabel(n, data, interpolateAllTimeSteps3D != 0);
    tkBindSelection(n, 9, &o.method);
    tkBindReal(n, 16, &o.zScale, 3);
    tkBindReal(n, 23, &inOptions2D.defaultExtrapolationValue, 3);
    tkBindCheck(n, 25, flagOf(&o.truncate));
    tkBindSelection(n, 93, &o.truncateOption);
    bindRealEdit(n, 26, &o.truncateMinSpecified);
    bindRealEdit(n, 28, &o.truncateMaxSpecified);
    auto apply = [&] {
        tkSetControlEnabled(n, 25, data != nullptr);
        const bool truncating = o.truncate != 0;
        tkSetControlsEnabled(n, 93, 95, truncating);
        tkSetControlsEnabled(n, 26, 29, truncating && o.truncateOption == 1);
        tkSetControlEnabled(n, 10, o.method == 0);
        tkSetControlEnabled(n, 13, o.method == 1);
        tkSetControlEnabled(n, 14, o.method == 2);
        // The default value applies only where natural neighbour stops at
        // the hull, which its own dialog decides.
        tkSetControlsEnabled(n, 23, 24, false);
        // The z scale can be edited for every method except kriging.
        tkSetControlsEnabled(n, 16, 17, o.method != 2);
    };
    apply();
    const bool ok = tkRunDialog(n, [&](int code) {
        if (code == 4) {
            data = chooseDataSet(n, 11, &interpolateAllTimeSteps3D, data, 25);
        } else if (code == 10 && o.method == 0) {
            if (in3DIdwOptionsDialog()) tkSetLabel(n, 2, "Close");
        } else if (code == 13 && o.method == 1) {
            if (nbNaturalNeighborOptionsDialog()) tkSetLabel(n, 2, "Close");
        } else if (code == 14 && o.method == 2) {
            if (ikKrigingOptionsDialog(false)) tkSetLabel(n, 2, "Close");
        }
        apply();
    });
    if (ok && o.truncate)
        setEffectiveRange(o.truncateOption, o.truncateMinSpecified, o.truncateMaxSpecified, data,
                          interpolateAllTimeSteps3D != 0);
    if (!ok) tkRestoreBoundValues(n);
    tkSetLabel(n, 2, "Cancel");
    tkCloseWindow(n);
    // Runs after both OK and Cancel, once the bound values are final, so the effective z scale
    // matches the options that were kept or restored.
    inUpdateEffectiveZScale();
}
