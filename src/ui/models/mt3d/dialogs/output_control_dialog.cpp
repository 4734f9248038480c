/*
 * Edits the output control record: formats, timing and save flags are bound directly to it, while
 * the print times are edited in a copy. The time controls are switched at the start and after each
 * event to suit the timing option. Cancel restores the bound fields, and the values left in the
 * record become the defaults in either case.
 */
#include <cstdint>
#include <vector>

#include "ui/models/mt3d/dialogs/output_times.h"
#include "ui/models/mt3d/dialogs/package_dialogs.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/mt3d_options.h"
#include "toolkit/controls/dialog_loop.h"

namespace {

constexpr int kMt3dOutputControlDialog = 171, kCancel = 2, kTimes = 3, kInterval = 4, kSaveConcentration = 5, kSaveMassBalance = 6;
constexpr int kConcentrationGroup = 17, kParticlesGroup = 21, kRetardationGroup = 25, kDispersionGroup = 29,
              kTimingGroup = 33;

void enableTiming() {
    std::int32_t option = 0;
    // Read from the control, so the switch follows the choice on screen. Option 0 enables the list
    // of times, 2 the interval, and any other neither.
    tkGetSelection(kMt3dOutputControlDialog, kTimingGroup, &option);
    tkSetControlEnabled(kMt3dOutputControlDialog, kTimes, option == 0);
    tkSetControlEnabled(kMt3dOutputControlDialog, kInterval, option == 2);
}

void rememberDefaults(const TransportOutputControl& o) {
    mtDefaults.printConcentration = o.ifmtcn;
    mtDefaults.printParticles = o.ifmtnp;
    mtDefaults.printRetardation = o.ifmtrf;
    mtDefaults.printDispersion = o.ifmtdp;
    mtDefaults.printOption = o.printOption;
    mtDefaults.printInterval = o.printInterval;
    mtDefaults.saveConcentration = o.savucn;
    mtDefaults.saveMassBalance = o.chkmas;
}

}  // namespace

bool mtMt3dOutputControlDialog() {
    if (!mtOutput && !mtInitializeOutput()) return false;
    TransportOutputControl& o = *mtOutput;
    std::vector<double> times = o.printTimes;
    int count = static_cast<int>(times.size());

    tkBindSelection(kMt3dOutputControlDialog, kConcentrationGroup, &o.ifmtcn);
    tkBindSelection(kMt3dOutputControlDialog, kParticlesGroup, &o.ifmtnp);
    tkBindSelection(kMt3dOutputControlDialog, kRetardationGroup, &o.ifmtrf);
    tkBindSelection(kMt3dOutputControlDialog, kDispersionGroup, &o.ifmtdp);
    tkBindSelection(kMt3dOutputControlDialog, kTimingGroup, &o.printOption);
    tkBindLong(kMt3dOutputControlDialog, kInterval, &o.printInterval);
    tkSetLongLimits(kMt3dOutputControlDialog, kInterval, 1, 2147483647);
    tkBindCheck(kMt3dOutputControlDialog, kSaveConcentration, reinterpret_cast<std::int8_t*>(&o.savucn));
    tkBindCheck(kMt3dOutputControlDialog, kSaveMassBalance, reinterpret_cast<std::int8_t*>(&o.chkmas));
    enableTiming();

    bool edited = false;
    const bool ok = tkRunDialog(kMt3dOutputControlDialog, [&](int code) {
        if (code == kTimes && mtiSpreadsheetOptionsDialog(times, count)) {
            // Accepted times are kept even if this dialog is cancelled, so the button reads Close
            // from here on.
            tkSetLabel(kMt3dOutputControlDialog, kCancel, "Close");
            edited = true;
        }
        enableTiming();
    });
    // Has to come before rememberDefaults, or cancelled choices would become the defaults.
    if (!ok) tkRestoreBoundValues(kMt3dOutputControlDialog);
    if (ok || edited) {
        // The count decides how many times are kept: 3 with ten entries keeps the first three, and
        // a negative count keeps none.
        times.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
        o.printTimes.swap(times);
    }
    // Only OK clears the default mark; times edited before a Cancel leave it as it was.
    if (ok) o.isDefault = 0;
    rememberDefaults(o);
    tkSetLabel(kMt3dOutputControlDialog, kCancel, "Cancel");
    tkCloseWindow(kMt3dOutputControlDialog);
    return ok || edited;
}
