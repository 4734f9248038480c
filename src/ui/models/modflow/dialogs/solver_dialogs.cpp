/*
 * Runs the SIP, SSOR and PCG2 solver dialogs through one shared event loop, with a row of
 * callbacks for each solver. Most controls are bound straight to the package record, so edits
 * reach it at once and Cancel has to restore the bound values. Each entry point makes sure there
 * is a record, notes its default mark, runs the loop and lets finish() settle the result before
 * copying the values into mfDefaults. PCG2 also keeps two radio choices as separate indices, which
 * are turned into the file's codes on Export and OK.
 */
#include "ui/models/modflow/dialogs/solver_dialogs.h"

#include <cstdint>
#include <string>

#include "work/models/modflow/files/solver_files.h"
#include "data/models/modflow/fortran/unit_files.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/file_dialogs.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kSIPDialog = 128;
constexpr int kSSORDialog = 139;
constexpr int kPCG2Dialog = 140;

enum : int { kNew = 20, kImport = 21, kExport = 22 };

// The largest 32-bit signed value: fields with this limit are in effect bounded only from below,
// at 0.
constexpr std::int32_t kLongMax = 2147483647;

std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty() || directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

// What differs between the three dialogs' New, Import... and Export...
struct SolverDialog {
    int dialog;
    int fileType;
    const char* question;
    const char* pattern;
    const char* openTitle;
    const char* saveTitle;
    BYTE* (*isDefault)();  // the record's byte, null without a record
    int (*create)();
    void (*free)();
    bool (*read)(const char* path);
    bool (*write)(const char* path);
    std::string (*fileName)();
    void (*bind)();
};

// Both New and Import throw the record away: asked only once the user has
// made it his own.
bool askToReplace(const SolverDialog& d) {
    const BYTE* isDefault = d.isDefault();
    // With no record, or one still holding defaults, there is nothing of the user's to lose and no
    // question is asked.
    if (!isDefault || *isDefault == 1) return true;
    unsigned char answer = 0;
    gnInquiry(mkInquiry, d.question, &answer);
    return answer != 0;
}

// Frees the record that the controls are bound to, so d.bind() must follow before the dialog
// handles another event.
bool renew(const SolverDialog& d) {
    d.free();
    return d.create() == 1;
}

void importFile(const SolverDialog& d) {
    std::string directory, name;
    ouGetStartDirectory(directory);
    // Cancelling the file choice leaves the record and its bindings untouched.
    if (!ouGetOpenFileName(d.openTitle, directory, name, d.fileType, d.pattern)) return;
    gnBusyCursor(1);
    // A half-read file must not pass for the package: a failure leaves the
    // defaults.
    if (renew(d)) {
        // A successful read clears the default mark, so the next New or Import asks first.
        if (d.read(joinPath(directory, name).c_str())) {
            *d.isDefault() = 0;
        } else {
            renew(d);
        }
    }
    mfCloseExternalUnitFiles();
    gnBusyCursor(0);
    // Needed after a failed read too, since the record has been replaced either way.
    d.bind();
}

// Writes what the record holds, so working values kept elsewhere must be stored in it first, as
// the loop does through beforeStore.
void exportFile(const SolverDialog& d) {
    std::string directory = mfSaveDirectory;
    std::string name = d.fileName();
    if (!ouGetSaveFileName(d.saveTitle, directory, name, d.fileType)) return;
    d.write(joinPath(directory, name).c_str());
}

// The loop every solver dialog shares; `beforeStore` brings working values
// into the record before it is written or kept, `changed` handles the
// dialog's own controls. True on OK.
template <typename BeforeStore, typename Changed>
bool runSolverDialog(const SolverDialog& d, BeforeStore beforeStore, Changed changed) {
    d.bind();
    return tkRunDialog(d.dialog, [&](int code) {
        switch (code) {
            case kNew:
                if (!askToReplace(d)) break;
                renew(d);
                // The binders return at once without a record, so this call is harmless when renew
                // could not make one.
                d.bind();
                break;
            case kImport:
                if (!askToReplace(d)) break;
                importFile(d);
                break;
            case kExport:
                beforeStore();
                exportFile(d);
                break;
            default: changed(code); break;
        }
    });
}

// ---- SIP --------------------------------------------------------------------------------

enum : int { kSIPSeedGroup = 13, kSIPByUser = 14, kSIPCalculated = 15, kSIPSeed = 18, kSIPSeedLabel = 19 };

// The seed can be typed only when ipcalc is 0; any other value, or no record, disables the field
// and its label.
void applySeedRule() {
    const bool byUser = mfSIP && mfSIP->ipcalc == 0;
    tkSetControlEnabled(kSIPDialog, kSIPSeed, byUser);
    tkSetControlEnabled(kSIPDialog, kSIPSeedLabel, byUser);
}

void bindSIP() {
    if (!mfSIP) return;
    SIPPackage* s = mfSIP;
    tkBindLong(kSIPDialog, 4, &s->mxiter);
    tkSetLongLimits(kSIPDialog, 4, 0, kLongMax);
    tkBindLong(kSIPDialog, 6, &s->nparm);
    tkSetLongLimits(kSIPDialog, 6, 0, kLongMax);
    tkBindReal(kSIPDialog, 8, &s->accl, 3);
    tkSetRealLimits(kSIPDialog, 8, 0.0, 1e37);
    tkBindReal(kSIPDialog, 10, &s->hclose, 3);
    tkBindLong(kSIPDialog, 16, &s->iprsip);
    // The radio position is itself the value kept in ipcalc, so unlike PCG2 no translation is
    // needed.
    tkBindSelection(kSIPDialog, kSIPSeedGroup, &s->ipcalc);
    tkBindReal(kSIPDialog, kSIPSeed, &s->wseed, 3);
    // Comes last so that the seed field's state follows the ipcalc value just bound.
    applySeedRule();
}

// Matched to the fields of SolverDialog by position, so a change of field order there must be
// repeated in the three rows.
const SolverDialog kSIP = {
    kSIPDialog,
    58,
    "This will delete all current strongly implicit data",
    "*.sip",
    "Enter SIP Package Name",
    "Enter SIP Package File Name",
    []() -> BYTE* { return mfSIP ? &mfSIP->isDefault : nullptr; },
    mfInitializeSIP,
    mfFreeSIP,
    [](const char* p) { return mfImportSIP(p, mfSIP); },
    mfExportSIP,
    [] { return mfSIP ? mfSIP->sipFile : std::string(); },
    bindSIP,
};

// ---- SSOR -------------------------------------------------------------------------------

void bindSSOR() {
    if (!mfSSOR) return;
    SSORPackage* s = mfSSOR;
    tkBindLong(kSSORDialog, 4, &s->mxiter);
    tkSetLongLimits(kSSORDialog, 4, 0, kLongMax);
    tkBindReal(kSSORDialog, 8, &s->accl, 3);
    tkSetRealLimits(kSSORDialog, 8, 0.0, 1e37);
    tkBindReal(kSSORDialog, 10, &s->hclose, 3);
    tkBindLong(kSSORDialog, 16, &s->iprsor);
}

// SSOR has no dependent controls and no working values, so its entry point passes empty callbacks
// along with this row.
const SolverDialog kSSOR = {
    kSSORDialog,
    59,
    "This will delete all current slice-successive overrelaxation data.",
    "*.sso",
    "Enter SSOR Package File Name",
    "Enter SSOR Package File Name",
    []() -> BYTE* { return mfSSOR ? &mfSSOR->isDefault : nullptr; },
    mfInitializeSSOP,
    mfFreeSSOR,
    [](const char* p) { return mfImportSSOP(p, mfSSOR); },
    mfExportSSOP,
    [] { return mfSSOR ? mfSSOR->sorFile : std::string(); },
    bindSSOR,
};

// ---- PCG2 -------------------------------------------------------------------------------

enum : int {
    kPCGMethodGroup = 30,
    kPCGCholesky = 31,
    kPCGPolynomial = 32,
    kPCGRelax = 14,
    kPCGDecompositionLabel = 17,
    kPCGEigenGroup = 50,
    kPCGEigenLast = 52,
    kPCGPrintGroup = 40,
};

// The radio groups show npcond and nbpol as positions; the record keeps
// the file's codes.
std::int32_t pcgMethodIndex = 0;
// Position 1 stands for nbpol 2, and position 0 for any other code.
std::int32_t pcgEigenIndex = 0;
// Export writes the indices into the record; Cancel puts back the codes the
// record had when bound.
std::int32_t pcgBoundNpcond = 1;
std::int32_t pcgBoundNbpol = 0;

// Turns positions back into codes: method index 1 becomes npcond 2, and eigenvalue index 1 becomes
// nbpol 2 while index 0 becomes 0.
void storePCGIndices() {
    if (!mfPCG2) return;
    mfPCG2->npcond = pcgMethodIndex + 1;
    mfPCG2->nbpol = pcgEigenIndex == 1 ? 2 : 0;
}

// Each method has its own controls: the relaxation and decomposition ones go with Cholesky, the
// eigenvalue group with the polynomial method. The index must already hold the new choice.
void applyMethodRule() {
    const bool cholesky = pcgMethodIndex == 0;
    tkSetControlsEnabled(kPCG2Dialog, kPCGRelax, kPCGDecompositionLabel, cholesky);
    tkSetControlsEnabled(kPCG2Dialog, kPCGEigenGroup, kPCGEigenLast, !cholesky);
}

void bindPCG2() {
    if (!mfPCG2) return;
    PCG2Package* p = mfPCG2;
    // Noted on each bind, so after New or Import these are the codes of the new record.
    pcgBoundNpcond = p->npcond;
    pcgBoundNbpol = p->nbpol;
    // npcond counts from 1 and the radio group from 0, so code 2 selects position 1.
    pcgMethodIndex = p->npcond - 1;
    pcgEigenIndex = p->nbpol == 2 ? 1 : 0;
    tkBindLong(kPCG2Dialog, 4, &p->mxiter);
    tkSetLongLimits(kPCG2Dialog, 4, 0, kLongMax);
    tkBindLong(kPCG2Dialog, 6, &p->iteri);
    tkSetLongLimits(kPCG2Dialog, 6, 0, kLongMax);
    // A disabled button does not show its group's choice: the rule greys
    // them once the values are shown.
    tkSetControlsEnabled(kPCG2Dialog, kPCGRelax, kPCGDecompositionLabel, true);
    tkSetControlsEnabled(kPCG2Dialog, kPCGEigenGroup, kPCGEigenLast, true);
    tkBindSelection(kPCG2Dialog, kPCGMethodGroup, &pcgMethodIndex);
    tkBindReal(kPCG2Dialog, kPCGRelax, &p->relax, 3);
    tkBindLong(kPCG2Dialog, 16, &p->ipcgcd);
    tkBindSelection(kPCG2Dialog, kPCGEigenGroup, &pcgEigenIndex);
    tkBindReal(kPCG2Dialog, 8, &p->hclose, 3);
    tkBindReal(kPCG2Dialog, 10, &p->rclose, 3);
    tkBindLong(kPCG2Dialog, 12, &p->iprpcg);
    tkBindSelection(kPCG2Dialog, kPCGPrintGroup, &p->mutpcg);
    // Must follow the bindings above, which need both groups enabled to show their choices.
    applyMethodRule();
}

const SolverDialog kPCG2 = {
    kPCG2Dialog,
    60,
    "This will delete all current preconditioned conjugate-gradient data",
    "*.pcg",
    "Enter PCG2 Package File Name",
    "Enter PCG2 Package File Name",
    []() -> BYTE* { return mfPCG2 ? &mfPCG2->isDefault : nullptr; },
    mfInitializePCG2,
    mfFreePCG2,
    [](const char* p) { return mfImportPCG2(p, mfPCG2); },
    mfExportPCG2,
    [] { return mfPCG2 ? mfPCG2->pcgFile : std::string(); },
    bindPCG2,
};

// OK keeps what the controls hold; Cancel puts back the values the dialog
// opened with, and with them their confirmation: a New or Import cancelled
// must not leave the user's values open to a later silent overwrite.
// Closing stores the focused field, so the record is read after it.
template <typename Record>
Record* finish(int dialog, bool ok, Record* record, BYTE openedDefault) {
    // Restoring comes before closing, while the dialog still has its controls and their bindings.
    if (!ok && record) {
        tkRestoreBoundValues(dialog);
        record->isDefault = openedDefault;
    }
    tkCloseWindow(dialog);
    // After OK the values count as the user's own, even if none was changed.
    if (ok && record) record->isDefault = 0;
    return record;
}

}  // namespace

void mfSIPPackageDialog() {
    // Only a result of 1 lets the next line read the record without a null check.
    if (mfInitializeSIP() != 1) return;
    const BYTE openedDefault = mfSIP->isDefault;
    const bool ok = runSolverDialog(kSIP, [] {}, [](int code) {
        // Either radio button may change the seed rule; other codes need no action.
        if (code == kSIPByUser || code == kSIPCalculated) applySeedRule();
    });
    // mfSIP is looked up again after the loop, because New and Import replace the record. If none
    // is left, the defaults stay as they were.
    if (SIPPackage* s = finish(kSIPDialog, ok, mfSIP, openedDefault)) {
        mfDefaults.sipMaxIterations = s->mxiter;
        mfDefaults.sipIterationParameters = s->nparm;
        mfDefaults.sipAcceleration = s->accl;
        mfDefaults.sipHeadChange = s->hclose;
        mfDefaults.sipPrintoutInterval = s->iprsip;
        mfDefaults.sipSeedOption = s->ipcalc;
        mfDefaults.sipUserSeed = s->wseed;
    }
}

void mfSSORPackageDialog() {
    if (mfInitializeSSOP() != 1) return;
    const BYTE openedDefault = mfSSOR->isDefault;
    // No rule depends on another control here, so the loop only handles New, Import and Export.
    const bool ok = runSolverDialog(kSSOR, [] {}, [](int) {});
    if (SSORPackage* s = finish(kSSORDialog, ok, mfSSOR, openedDefault)) {
        mfDefaults.ssorMaxIterations = s->mxiter;
        mfDefaults.ssorAcceleration = s->accl;
        mfDefaults.ssorHeadChange = s->hclose;
        mfDefaults.ssorPrintoutInterval = s->iprsor;
    }
}

void mfPCG2PackageDialog() {
    if (mfInitializePCG2() != 1) return;
    const BYTE openedDefault = mfPCG2->isDefault;
    // The indices are stored before each Export, so the file gets the methods currently selected,
    // not those last bound.
    const bool ok = runSolverDialog(kPCG2, storePCGIndices, [](int code) {
        if (code == kPCGCholesky || code == kPCGPolynomial) applyMethodRule();
    });
    if (PCG2Package* p = finish(kPCG2Dialog, ok, mfPCG2, openedDefault)) {
        // The two codes are not bound to controls, so finish() cannot restore them. If a record
        // bound with npcond 1 is exported as polynomial, it holds 2; Cancel then puts 1 back.
        if (ok) {
            storePCGIndices();
        } else {
            p->npcond = pcgBoundNpcond;
            p->nbpol = pcgBoundNbpol;
        }
        // Copied only after the codes are settled, so the defaults match the record after both OK
        // and Cancel.
        mfDefaults.pcgMaxOuter = p->mxiter;
        mfDefaults.pcgMaxInner = p->iteri;
        mfDefaults.pcgPreconditioning = p->npcond;
        mfDefaults.pcgRelaxation = p->relax;
        mfDefaults.pcgSameDecomposition = p->ipcgcd;
        mfDefaults.pcgEigenvalueOption = p->nbpol;
        mfDefaults.pcgHeadChange = p->hclose;
        mfDefaults.pcgResidual = p->rclose;
        mfDefaults.pcgPrintoutInterval = p->iprpcg;
        mfDefaults.pcgPrintingControls = p->mutpcg;
    }
}
