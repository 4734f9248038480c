/*
 * Runs the advection package dialog and its two sub-dialogs as event loops over the one shared
 * package, mtAdvection. Controls are bound straight to the package's fields, so edits land there
 * while a dialog is open, and cancelling depends on the toolkit restoring the bound values. New
 * and Import can replace the package object, after which the scheme control has to be bound again.
 * An OK in any of the dialogs clears isDefault, and leaving the main dialog copies the package's
 * values to mtDefaults.
 */
#include "ui/models/mt3d/dialogs/advection_dialogs.h"
#include "ui/models/mt3d/dialogs/package_dialogs.h"

#include <cstdint>
#include <limits>
#include <string>

#include "work/models/mt3d/files/adv_dsp_files.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/mt3d_options.h"
#include "data/models/mt3d/unit_files.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/file_dialogs.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kAdvection = 172, kTracking = 173, kParticles = 174;
constexpr int kFileType = 72;
constexpr const char* kFileTitle = "Enter Advection Package File Name";
constexpr std::int32_t kLongMax = std::numeric_limits<std::int32_t>::max();

// Dialog 172.
constexpr int kCancel = 2, kTrackingButton = 3, kParticlesButton = 4, kScheme = 7, kNew = 13, kImport = 14,
              kExport = 15;
// Dialog 173.
constexpr int kTrackOption = 4, kWdScroll = 9, kWdEdit = 10;
// Dialog 174.
[[maybe_unused]] constexpr int kPercel = 3, kMxpart = 7, kDceps = 10, kPlacement = 12, kRandom = 13, kFixed = 14, kNplane = 16,
              kNpl = 19, kNph = 22, kNpmin = 26, kNpmax = 28, kSrmult = 29, kSinkPlacement = 34, kSinkRandom = 35,
              kSinkFixed = 36, kNlsink = 37, kPlaneUp = 39, kPlaneDown = 40, kSinkUp = 41, kSinkDown = 42,
              kDchmoc = 44, kNpsink = 47;

// The controls of each part of dialog 174 that a scheme without it greys.
constexpr int kFrontControls[] = {7, 8, 10, 11, 12, 15, 16, 19, 20, 21, 22, 23, 25, 26, 27, 28, 29, 30, 31, 39, 40};
constexpr int kSinkControls[] = {33, 34, 37, 38, 41, 42, 47, 48};
constexpr int kHybridControls[] = {44, 45, 46};
// The fixed pattern's plane controls, greyed while placement is random.
constexpr int kPlaneControls[] = {15, 16, 39, 40};
constexpr int kSinkPlaneControls[] = {37, 38, 41, 42};

// Taking the array by reference lets the compiler deduce its length, so the id lists above can
// grow or shrink without a separate count to maintain.
template <std::size_t N>
void disableAll(const int (&ids)[N]) {
    for (int id : ids) tkDisableControl(kParticles, id);
}

void bindReal(int n, int id, double* value, int digits, double low, double high) {
    tkBindReal(n, id, value, digits);
    tkSetRealLimits(n, id, low, high);
}

void bindLong(int n, int id, std::int32_t* value, std::int32_t low) {
    tkBindLong(n, id, value);
    tkSetLongLimits(n, id, low, kLongMax);
}

// Dialog 174's enabling from the scheme, the two placements and the plane
// counts: a down arrow is greyed where it would take the count below 1.
void enableParticleControls(const AdvectionPackage& a) {
    // The whole range is enabled first and then greyed by need, so controls greyed for an earlier
    // scheme or placement come back. Doing it in the other order would undo the greying. kPercel,
    // id 3, lies outside the range and is not touched here.
    tkEnableControls(kParticles, 7, 48);
    if (a.nplane <= 1) tkDisableControl(kParticles, kPlaneDown);
    if (a.nlsink <= 1) tkDisableControl(kParticles, kSinkDown);
    // Placement 0 is the random choice, which has no use for plane counts. Each switch case looks
    // only at the placement of a part it leaves enabled, since the other part is already greyed as
    // a whole.
    const bool randomFront = a.initialPlacement == 0, randomSink = a.sinkPlacement == 0;
    switch (a.mixelm) {
        case 0: tkDisableControls(kParticles, 7, 48); break;
        case 1:
            disableAll(kSinkControls);
            disableAll(kHybridControls);
            if (randomFront) disableAll(kPlaneControls);
            break;
        case 2:
            disableAll(kFrontControls);
            disableAll(kHybridControls);
            if (randomSink) disableAll(kSinkPlaneControls);
            break;
        // Any other scheme value keeps the front, sink and hybrid controls together, so both
        // placements matter here.
        default:
            if (randomFront) disableAll(kPlaneControls);
            if (randomSink) disableAll(kSinkPlaneControls);
            break;
    }
}

// The bindings hold addresses inside the package, so it must stay alive and in place while dialog
// 174 is open. The typed lower limit differs by field: nplane accepts 0, nlsink starts at 1.
void bindParticleFields(AdvectionPackage& a) {
    bindReal(kParticles, kPercel, &a.percel, 2, 0.0, 1e37);
    bindLong(kParticles, kMxpart, &a.mxpart, 0);
    bindReal(kParticles, kDceps, &a.dceps, 4, 0.0, 1e37);
    tkBindSelection(kParticles, kPlacement, &a.initialPlacement);
    bindLong(kParticles, kNplane, &a.nplane, 0);
    bindLong(kParticles, kNpl, &a.npl, 0);
    bindLong(kParticles, kNph, &a.nph, 0);
    bindLong(kParticles, kNpmin, &a.npmin, 0);
    bindLong(kParticles, kNpmax, &a.npmax, 0);
    bindReal(kParticles, kSrmult, &a.srmult, 2, 1.0, 1e37);
    tkBindSelection(kParticles, kSinkPlacement, &a.sinkPlacement);
    bindLong(kParticles, kNlsink, &a.nlsink, 1);
    bindLong(kParticles, kNpsink, &a.npsink, 0);
    bindReal(kParticles, kDchmoc, &a.dchmoc, 4, 0.0, 1e37);
}

// One step of a plane count by its arrows; the count never goes below the
// down arrow's floor of 1 from above, nor past the largest long.
void stepCount(std::int32_t* count, int id, int step) {
    // Only a step down is refused at or below 1. A typed nplane of 0 therefore ignores the down
    // arrow, while the up arrow takes it to 1.
    if (step < 0 && *count <= 1) return;
    if (step > 0 && *count >= kLongMax) return;
    *count += step;
    // The field was changed directly in the package, so the edit control has to be given the new
    // number as well.
    tkSetLong(kParticles, id, *count);
}

void rememberDefaults(const AdvectionPackage& a) {
    MtDefaults& d = mtDefaults;
    d.solutionScheme = a.mixelm;
    d.trackingOption = a.trackingOption;
    d.weightingFactor = a.wd;
    d.numCellsMovePerStep = a.percel;
    d.numTotalParticles = a.mxpart;
    d.thresholdGradient = a.dceps;
    d.thresholdPlacement = a.initialPlacement;
    d.thresholdPlanes = a.nplane;
    d.particlesBelowThreshold = a.npl;
    d.particlesAboveThreshold = a.nph;
    d.minParticles = a.npmin;
    d.maxParticles = a.npmax;
    d.multiplierAtSourceCells = a.srmult;
    d.sinkCellPlacement = a.sinkPlacement;
    d.sinkCellPlanes = a.nlsink;
    d.sinkCellParticles = a.npsink;
    d.relativeGradient = a.dchmoc;
}

// Waits for the next event of dialog n alone and returns its code: a control id or one of the EV_
// values. The pointer position, window and control are discarded; modifiers must have room for six
// ints.
int waitEvent(int n, int* modifiers) {
    int x = 0, y = 0, window = -1, control = -1;
    int dialog = n;
    return tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
}

// Frees the old package before making a new one, so pointers, references and bindings into the old
// mtAdvection are dead afterwards. Callers follow it with bindScheme.
void renewPackage() {
    mtFreeAdvection();
    mtInitializeAdvection();
}

bool replaceAsked() {
    return mtiReplaceAsked(mtAdvection && mtAdvection->isDefault, "This will delete current advection data");
}

void bindScheme() {
    if (mtAdvection) tkBindSelection(kAdvection, kScheme, &mtAdvection->mixelm);
}

void doImport() {
    if (!replaceAsked()) return;
    bool chosen = false;
    if (mtiImportPackage(kFileTitle, kFileType, renewPackage, mtImportAdvection, &chosen) && mtAdvection)
        mtAdvection->isDefault = 0;
    // Rebinding depends on a file having been chosen, not on the import succeeding, because
    // renewPackage is handed over as a callback and may have replaced the package before the
    // import failed.
    if (chosen) bindScheme();
}

}  // namespace

bool mtTrackingAlgorithmDialog() {
    if (!mtAdvection) return false;
    AdvectionPackage& a = *mtAdvection;
    tkBindSelection(kTracking, kTrackOption, &a.trackingOption);
    // The scroll bar and the edit are bound to the same field and linked in both directions, so
    // moving either one updates the other. Both carry the limits 0 to 1.
    bindReal(kTracking, kWdScroll, &a.wd, 3, 0.0, 1.0);
    bindReal(kTracking, kWdEdit, &a.wd, 3, 0.0, 1.0);
    tkLinkScrollEdit(kTracking, kWdScroll, kWdEdit);
    tkLinkScrollEdit(kTracking, kWdEdit, kWdScroll);
    bool accepted = false;
    for (;;) {
        int modifiers[6] = {};
        const int code = waitEvent(kTracking, modifiers);
        if (code == EV_ENTER) {
            if (mtAdvection) mtAdvection->isDefault = 0;
            accepted = true;
            break;
        }
        // Edits are already in the package at this point, so leaving without this restore would
        // keep them.
        if (code == EV_CANCEL || code == EV_CLOSE) {
            tkRestoreBoundValues(kTracking);
            break;
        }
    }
    tkCloseWindow(kTracking);
    return accepted;
}

bool mtParticlesDialog() {
    if (!mtAdvection) return false;
    AdvectionPackage& a = *mtAdvection;
    tkSetIconBitmap(kParticles, kPlaneUp, 98, 0, 0, 0);
    tkSetIconBitmap(kParticles, kSinkUp, 98, 0, 0, 0);
    tkSetIconBitmap(kParticles, kPlaneDown, 99, 0, 0, 0);
    tkSetIconBitmap(kParticles, kSinkDown, 99, 0, 0, 0);
    bindParticleFields(a);
    enableParticleControls(a);
    tkSetFocusEdit(kParticles, kPercel);
    bool accepted = false;
    for (;;) {
        int modifiers[6] = {};
        const int code = waitEvent(kParticles, modifiers);
        // A redraw changes no value, so the enabling below is skipped.
        if (code == EV_DIALOG_REDRAW) continue;
        if (code == EV_ENTER) {
            a.isDefault = 0;
            accepted = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) {
            tkRestoreBoundValues(kParticles);
            break;
        }
        switch (code) {
            case kPlaneUp: stepCount(&a.nplane, kNplane, 1); break;
            case kPlaneDown: stepCount(&a.nplane, kNplane, -1); break;
            case kSinkUp: stepCount(&a.nlsink, kNlsink, 1); break;
            case kSinkDown: stepCount(&a.nlsink, kNlsink, -1); break;
            default: break;
        }
        // The placements and the plane counts (typed or stepped) decide
        // what the arrows and plane fields offer.
        enableParticleControls(a);
    }
    tkCloseWindow(kParticles);
    return accepted;
}

void mtAdvectionPackageDialog() {
    if (!mtInitializeAdvection() || !mtAdvection) return;
    bindScheme();
    // Remembers the scheme the tracking button was last set for. The test at the top of the loop
    // compares it with the bound field after every event, which also catches a scheme changed by
    // New or Import without handling those cases separately.
    std::int32_t lastScheme = mtAdvection->mixelm;
    tkSetControlEnabled(kAdvection, kTrackingButton, lastScheme != 0);
    tkEnableControl(kAdvection, kParticlesButton);
    for (;;) {
        // The scheme just chosen decides at once whether tracking applies.
        if (mtAdvection && mtAdvection->mixelm != lastScheme) {
            lastScheme = mtAdvection->mixelm;
            tkSetControlEnabled(kAdvection, kTrackingButton, lastScheme != 0);
        }
        int modifiers[6] = {};
        const int code = waitEvent(kAdvection, modifiers);
        if (code == EV_DIALOG_REDRAW) continue;
        if (code == EV_ENTER) {
            if (mtAdvection) mtAdvection->isDefault = 0;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) {
            tkRestoreBoundValues(kAdvection);
            break;
        }
        switch (code) {
            case kTrackingButton:
                // Once a sub-dialog was accepted its values stay in the package, and cancelling
                // here restores only what is bound to dialog 172. The button is therefore
                // relabelled from Cancel to Close.
                if (mtTrackingAlgorithmDialog()) tkSetLabel(kAdvection, kCancel, "Close");
                break;
            case kParticlesButton:
                if (mtParticlesDialog()) tkSetLabel(kAdvection, kCancel, "Close");
                break;
            case kNew:
                if (replaceAsked()) {
                    renewPackage();
                    bindScheme();
                }
                break;
            case kImport: doImport(); break;
            case kExport:
                if (mtAdvection) mtiExportPackage(kFileTitle, kFileType, mtAdvection->fileName, mtExportAdvection);
                break;
            default: break;
        }
    }
    // This runs after Cancel too, but only after the restore above, so the defaults receive the
    // values the package really ends with, including those accepted in a sub-dialog.
    if (mtAdvection) rememberDefaults(*mtAdvection);
    // Undoes the relabelling, so that the next opening does not start with Close.
    tkSetLabel(kAdvection, kCancel, "Cancel");
    tkCloseWindow(kAdvection);
}
