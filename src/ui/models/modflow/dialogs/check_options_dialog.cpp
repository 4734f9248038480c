/*
 * Loads, saves and edits the program-wide choice of what the model check covers. Reading and
 * writing both walk one table of keys and flags, so a flag is stored under the same name it is
 * read from, and an unusable entry falls back to the built-in value. The dialog edits a copy and
 * moves it into the shared options only when it is accepted. Packages that are not in use are
 * shown clear in the copy, but their stored flags are left alone.
 */
#include "ui/models/modflow/dialogs/check_options_dialog.h"

#include "foundation/settings_file.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"
#include "ui/models/checker/checker_options_dialog.h"

ModflowCheckOptions modflowCheckOptions;

namespace {

constexpr char kSection[] = "MODFLOW CHECK set up";
constexpr int kCheckOptionsDialog = 166;
constexpr int kRepeatGroup = 21;
constexpr int kMaximumEdit = 24;

using Flag = std::uint8_t ModflowCheckOptions::*;
using Slot = std::int32_t MfIunitSlots::*;

// Pairs a settings key with a pointer to the member it fills, so one loop can read or write every
// flag.
struct KeyedFlag {
    const char* key;
    Flag flag;
};

constexpr KeyedFlag kKeyedFlags[] = {
    {"BASIC", &ModflowCheckOptions::checkBasic},
    {"OUTPUT", &ModflowCheckOptions::checkOutput},
    {"BCF", &ModflowCheckOptions::checkBCF},
    {"RECHARGE", &ModflowCheckOptions::checkRecharge},
    {"ET", &ModflowCheckOptions::checkET},
    {"RIVER", &ModflowCheckOptions::checkRiver},
    {"STREAM", &ModflowCheckOptions::checkStream},
    {"DRAIN", &ModflowCheckOptions::checkDrain},
    {"GENERALHEAD", &ModflowCheckOptions::checkGeneralHead},
    {"SPECHEAD", &ModflowCheckOptions::checkSpecHead},
    {"WELL", &ModflowCheckOptions::checkWell},
    {"BARRIER", &ModflowCheckOptions::checkBarrier},
    {"SUPPRESS", &ModflowCheckOptions::suppressWarnings},
};

// The stress packages: their box, flag and IUNIT slot.
struct StressBox {
    int id;
    Flag flag;
    Slot slot;
};

constexpr StressBox kStressBoxes[] = {
    {5, &ModflowCheckOptions::checkRecharge, &MfIunitSlots::rch1},
    {6, &ModflowCheckOptions::checkET, &MfIunitSlots::evt1},
    {7, &ModflowCheckOptions::checkRiver, &MfIunitSlots::riv1},
    {12, &ModflowCheckOptions::checkStream, &MfIunitSlots::str1},
    {8, &ModflowCheckOptions::checkDrain, &MfIunitSlots::drn1},
    {9, &ModflowCheckOptions::checkGeneralHead, &MfIunitSlots::ghb1},
    {28, &ModflowCheckOptions::checkSpecHead, &MfIunitSlots::chd1},
    {10, &ModflowCheckOptions::checkWell, &MfIunitSlots::wel1},
    {11, &ModflowCheckOptions::checkBarrier, &MfIunitSlots::hfb1},
};

bool inUse(Slot slot) {
    const std::int32_t n = mfIunitSlots.*slot;
    // The slot number is tested against 0 .. 24 before it indexes iunit, and without the basic
    // package nothing counts as in use.
    return mfBasic && n >= 0 && n < 25 && mfBasic->iunit[n] != 0;
}

// The check box binding takes a signed byte while the flags are unsigned; both have the same size
// and hold 0 or 1 here.
std::int8_t* asCheck(std::uint8_t* flag) { return reinterpret_cast<std::int8_t*>(flag); }

}  // namespace

void mfReadCheckDefaults(const char* file) {
    ModflowCheckOptions& o = modflowCheckOptions;
    const ModflowCheckOptions builtIn;
    for (const KeyedFlag& k : kKeyedFlags) {
        std::int32_t v = 0;
        // Any number other than 0 becomes 1, so a stored 5 switches the flag on.
        o.*k.flag = stReadInt(kSection, k.key, &v, file) ? static_cast<std::uint8_t>(v != 0) : builtIn.*k.flag;
    }
    std::int32_t v = 0;
    const bool modeRead = stReadInt(kSection, "DISPLAYRGROUP", &v, file) && (v == 0 || v == 1);
    o.repeatedErrorMode = modeRead ? v : builtIn.repeatedErrorMode;
    // Read but out of range counts as not read: 0 or 1001 gives the built-in 5.
    const bool maximumRead = stReadInt(kSection, "MAXDISPLAY", &v, file) && v >= 1 && v <= 1000;
    o.maxRepeatedErrors = maximumRead ? v : builtIn.maxRepeatedErrors;
}

void mfWriteCheckDefaults(const char* file) {
    const ModflowCheckOptions& o = modflowCheckOptions;
    for (const KeyedFlag& k : kKeyedFlags) stWriteInt(kSection, k.key, o.*k.flag, file);
    stWriteInt(kSection, "DISPLAYRGROUP", o.repeatedErrorMode, file);
    stWriteInt(kSection, "MAXDISPLAY", o.maxRepeatedErrors, file);
}

void mfModflowCheckOptionsDialog() {
    if (!mfBasic) return;
    // The controls are bound to this copy, so cancelling leaves the shared options untouched.
    ModflowCheckOptions work = modflowCheckOptions;
    const int n = kCheckOptionsDialog;
    tkFindWindow(n, 1, 1);
    tkBindCheck(n, 27, asCheck(&work.checkBasic));
    tkBindCheck(n, 3, asCheck(&work.checkOutput));
    tkBindCheck(n, 4, asCheck(&work.checkBCF));
    for (const StressBox& b : kStressBoxes) {
        const bool used = inUse(b.slot);
        // Clears only the copy, to show an empty box; the stored flag is skipped again when the
        // values are taken over.
        if (!used) work.*b.flag = 0;
        tkBindCheck(n, b.id, asCheck(&(work.*b.flag)));
        tkSetControlEnabled(n, b.id, used);
    }
    tkBindCheck(n, 18, asCheck(&work.suppressWarnings));
    // The dialog closes before it returns: closing stores the focused field,
    // so the values are taken after it.
    if (!gnRunCheckerOptionsDialog(n, kRepeatGroup, kMaximumEdit, &work.repeatedErrorMode, &work.maxRepeatedErrors))
        return;
    ModflowCheckOptions& o = modflowCheckOptions;
    o.checkBasic = work.checkBasic;
    o.checkOutput = work.checkOutput;
    o.checkBCF = work.checkBCF;
    o.suppressWarnings = work.suppressWarnings;
    o.repeatedErrorMode = work.repeatedErrorMode;
    o.maxRepeatedErrors = work.maxRepeatedErrors;
    // A package not in use keeps its setting for when it comes back.
    for (const StressBox& b : kStressBoxes)
        if (inUse(b.slot)) o.*b.flag = work.*b.flag;
}
