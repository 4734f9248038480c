// The Flow Trace Options dialog: the particle density, the fading of the
// traces, the limits of a particle's step and which cross sections are
// traced.
#include "ui/media/flow_trace_dialog.h"

#include <string>

#include "foundation/messages.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"
#include "ui/select/selection/selection_lists.h"
#include "work/media/flow/flow_particles.h"

namespace {

constexpr int kFlowTraceDialog = 154;

enum : int {
    kDensity = 10,
    kDecay = 12,
    kMagnitude = 14,
    kDirection = 16,
    kSectionsGroup = 24,
    kSelectedButton = 26,
};

}  // namespace

int flFlowTraceOptionsDialog() {
    double density = flGetParticleDensity(), decay = flGetDecayRatio(), magnitude = flGetMagnitudeLimit(),
           direction = flGetDirectionLimit();
    const bool anySelected = seSelectedXSections.count > 0;
    std::int32_t choice = anySelected && flOptions.crossSections == 2 ? 1 : 0;
    tkFindWindow(kFlowTraceDialog, 1, 1);
    tkBindReal(kFlowTraceDialog, kDensity, &density, 3);
    tkBindReal(kFlowTraceDialog, kDecay, &decay, 3);
    tkBindReal(kFlowTraceDialog, kMagnitude, &magnitude, 3);
    tkBindReal(kFlowTraceDialog, kDirection, &direction, 6);
    tkBindSelection(kFlowTraceDialog, kSectionsGroup, &choice);
    tkSetControlEnabled(kFlowTraceDialog, kSelectedButton, anySelected);
    const bool ok = tkRunDialog(kFlowTraceDialog, [](int) {});
    tkCloseWindow(kFlowTraceDialog);
    if (!ok) return 0;

    // Values the generation would break on (no particles or a division by
    // zero) are refused one by one; the others are stored.
    std::string refused;
    if (flSetParticleDensity(density) != 0) refused += "The number of particles per triangle must be 0 to 100.\n";
    if (flSetDecayRatio(decay) != 0) refused += "The decay ratio must be above 0.\n";
    if (flSetMagnitudeLimit(magnitude) != 0) refused += "The velocity magnitude limit must be above 0.\n";
    if (flSetDirectionLimit(direction) != 0) refused += "The velocity direction limit must be -1 to 1.\n";
    flOptions.crossSections = choice == 1 && anySelected ? 2 : 1;
    if (!refused.empty()) gnMessage(mkWarning, (refused + "The previous values were kept.").c_str());
    return 0;
}
