/*
 * Runs the output and particle option dialogs, each on a file-level working copy that is refilled
 * from its record on every opening. The controls are bound to that copy, and after each event an
 * enable function reads it again and greys the controls that the current choices make pointless.
 * OK moves the copy into the record. The time-point list is the exception, as it goes back on
 * Cancel too.
 */
#include "ui/models/modpath/dialogs/option_dialogs.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ui/models/femwater/dialogs/time_table.h"
#include "data/models/modpath/modpath_data.h"
#include "toolkit/controls/dialog_loop.h"

namespace {

// ---- Output options -----------------------------------------------------------------------

struct OutputWork {
    std::int32_t outputMode = 0;
    std::int8_t recordAtTimes = 0;
    std::int32_t binaryFormat = 0;
    std::int8_t useGlobalNodeNumbers = 0;
    std::int32_t timePointOption = 0;
    double timeInterval = 0.0;
    std::int32_t maxTimePoints = 1;
    std::vector<double> timePoints;
    int timePointCount = 0;
};

// One shared copy, so the dialog function and enableOutputControls see the same values; two runs
// of the dialog must not overlap.
OutputWork outputWork;

void enableOutputControls() {
    const OutputWork& w = outputWork;
    constexpr int n = kMpOutputDialog;
    tkSetControlEnabled(n, 8, w.outputMode == 1);
    // Recorded times matter for mode 2, and for mode 1 once its check box is set. Mode 1 with the
    // box set and time option 1 enables 8, 15 to 17 and the table button 23, and greys 19, 20, 25
    // and 26, which belong to the constant interval.
    const bool group = w.outputMode == 2 || (w.outputMode == 1 && w.recordAtTimes);
    tkSetControlsEnabled(n, 15, 17, group);
    const bool constant = w.timePointOption == 0;
    for (int id : {19, 20, 25, 26}) tkSetControlEnabled(n, id, group && constant);
    tkSetControlEnabled(n, 23, group && !constant);
}

// ---- Particle options ---------------------------------------------------------------------

struct ParticleWork {
    std::int32_t weakSinkOption = 0;
    double weakSinkFraction = 0.0;
    std::int8_t stopInZone = 0;
    std::int32_t stopZone = 1;
    std::int32_t endpointsInZoneOnly = 0;
    std::int8_t useEndpointFile = 0;
};

ParticleWork particleWork;

void enableParticleControls() {
    const ParticleWork& w = particleWork;
    constexpr int n = kMpParticleDialog;
    tkSetControlsEnabled(n, 9, 11, w.weakSinkOption == 2);
    tkSetControlsEnabled(n, 13, 14, w.stopInZone != 0);
    // The mode comes from the stored output options, not from the output dialog's working copy;
    // without such a record the endpoint controls stay grey.
    const bool endpointMode = mpOutputOptions && mpOutputOptions->outputMode == 0;
    tkSetControlsEnabled(n, 18, 21, w.stopInZone != 0 && endpointMode);
}

}  // namespace

void mpOutputOptionsDialog() {
    if (!mpOutputOptions) return;
    ModpathOutputOptions& o = *mpOutputOptions;
    OutputWork& w = outputWork;
    w.outputMode = o.outputMode;
    w.recordAtTimes = o.recordAtTimes ? 1 : 0;
    w.binaryFormat = o.binaryFormat;
    w.useGlobalNodeNumbers = o.useGlobalNodeNumbers ? 1 : 0;
    w.timePointOption = o.timePointOption;
    w.timeInterval = o.timeInterval;
    w.maxTimePoints = o.maxTimePoints;
    w.timePoints = o.timePoints;
    w.timePointCount = static_cast<int>(o.timePoints.size());

    constexpr int n = kMpOutputDialog;
    tkFindWindow(n, 1, 1);
    tkBindSelection(n, 3, &w.outputMode);
    tkBindCheck(n, 8, &w.recordAtTimes);
    tkBindSelection(n, 15, &w.timePointOption);
    tkBindReal(n, 20, &w.timeInterval, 4);
    tkSetRealLimits(n, 20, 0.0, 1e37);
    tkBindLong(n, 25, &w.maxTimePoints);
    tkSetLongLimits(n, 25, 1, 2147483647);
    tkBindSelection(n, 10, &w.binaryFormat);
    tkBindCheck(n, 21, &w.useGlobalNodeNumbers);
    enableOutputControls();

    const bool ok = tkRunDialog(n, [&](int code) {
        // The table changes the list and its count but none of the choices, so the controls need
        // no refresh.
        if (code == 23) {
            fwSpreadsheetOptionsDialog(w.timePoints, w.timePointCount);
            return;
        }
        enableOutputControls();
    });
    // The table edits the list itself, so Cancel keeps what it did.
    o.timePoints = w.timePoints;
    // The count decides the length: a list of five with a count of 3 is cut to three, a count
    // beyond the list adds zeros, and a negative one gives an empty list. The stored count is then
    // taken from the list, so the two agree.
    o.timePoints.resize(static_cast<std::size_t>(std::max(0, w.timePointCount)), 0.0);
    o.timePointCount = static_cast<std::int32_t>(o.timePoints.size());
    if (ok) {
        o.outputMode = w.outputMode;
        o.binaryFormat = w.binaryFormat;
        o.timePointOption = w.timePointOption;
        o.recordAtTimes = w.recordAtTimes ? 1 : 0;
        o.useGlobalNodeNumbers = w.useGlobalNodeNumbers ? 1 : 0;
        o.timeInterval = w.timeInterval;
        o.maxTimePoints = w.maxTimePoints;
    }
    tkCloseWindow(n);
    // The copy outlives the dialog, so its memory is released here.
    w.timePoints.clear();
    w.timePoints.shrink_to_fit();
}

void mpParticleOptionsDialog() {
    if (!mpParticleOptions) return;
    ModpathParticleOptions& o = *mpParticleOptions;
    ParticleWork& w = particleWork;
    w.weakSinkOption = o.weakSinkOption;
    w.weakSinkFraction = o.weakSinkFraction;
    w.stopInZone = o.stopInZone ? 1 : 0;
    w.stopZone = o.stopZone;
    w.endpointsInZoneOnly = o.endpointsInZoneOnly;
    w.useEndpointFile = o.useEndpointFile ? 1 : 0;

    constexpr int n = kMpParticleDialog;
    tkFindWindow(n, 1, 1);
    tkBindSelection(n, 4, &w.weakSinkOption);
    // Edit and scroll bar are bound to the same fraction and linked below.
    tkBindReal(n, 10, &w.weakSinkFraction, 1);
    tkBindReal(n, 11, &w.weakSinkFraction, 1);
    tkSetRealLimits(n, 10, 0.0, 1.0);
    tkSetRealLimits(n, 11, 0.0, 1.0);
    tkLinkScrollEdit(n, 10, 11);
    tkBindCheck(n, 12, &w.stopInZone);
    tkBindLong(n, 14, &w.stopZone);
    tkSetLongLimits(n, 14, 1, 1000);
    tkBindSelection(n, 18, &w.endpointsInZoneOnly);
    tkBindCheck(n, 16, &w.useEndpointFile);
    enableParticleControls();

    const bool ok = tkRunDialog(n, [](int) { enableParticleControls(); });
    // Cancel needs no restoring, since the record has not been touched and the copy is refilled
    // next time.
    if (ok) {
        o.weakSinkOption = w.weakSinkOption;
        // The fraction counts for option 2 alone; with another option the record keeps its earlier
        // value. The zone fields below are treated likewise when stopping in a zone is off.
        if (w.weakSinkOption == 2) o.weakSinkFraction = w.weakSinkFraction;
        o.stopInZone = w.stopInZone ? 1 : 0;
        if (w.stopInZone) {
            o.stopZone = w.stopZone;
            o.endpointsInZoneOnly = w.endpointsInZoneOnly;
        }
        o.useEndpointFile = w.useEndpointFile ? 1 : 0;
    }
    tkCloseWindow(n);
}
