/*
 * Runs the Basic package dialog, the Packages dialog opened from it and the IUNIT set-up opened
 * from that one. Each binds its controls to memory; the first two work on copies and write to the
 * package on OK, while the set-up edits the shared mfIunitSlots in place. Those slots say which
 * element of iunit holds a package's unit, and 0 there means the package is off. New and Import
 * replace mfBasic while the dialog is open, so BasicWork records what closing must keep, drop or
 * put back. Stress periods, packages and layer arrays are edited in their own dialogs, and Cancel
 * here does not undo them.
 */
#include "ui/models/modflow/dialogs/basic_dialogs.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "data/datasets/inactive_values.h"
#include "ui/files/new_project.h"
#include "ui/grid/display/grid_display.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/models/modflow/cell_data.h"
#include "ui/models/modflow/dialogs/layer_array_dialog.h"
#include "ui/models/modflow/dialogs/stress_periods_dialog.h"
#include "work/models/modflow/files/basic_file.h"
#include "work/models/modflow/fortran/fixed_fields.h"
#include "data/models/modflow/fortran/unit_files.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/stress_periods.h"
#include "ui/models/modpath/dialogs/general_options_dialog.h"
#include "ui/models/modflow/ui/menu_state.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/file_dialogs.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kBasic = 111;
constexpr int kPackages = 113;
constexpr int kIunit = 147;
constexpr int kBasicFileType = 50;
using Slot = std::int32_t MfIunitSlots::*;

// ---- IUNIT set-up ---------------------------------------------------------------------------

struct SlotEdit {
    // The control id of the edit; slot beside it is a pointer to member, so one table serves for
    // binding, reading and focusing.
    int edit;
    Slot slot;
};
// In the order the duplicates are looked for.
constexpr SlotEdit kSlotEdits[] = {
    {4, &MfIunitSlots::out1},  {5, &MfIunitSlots::bcf1},  {6, &MfIunitSlots::bcf2},  {7, &MfIunitSlots::bcf3},
    {9, &MfIunitSlots::riv1},  {10, &MfIunitSlots::rch1}, {11, &MfIunitSlots::wel1}, {12, &MfIunitSlots::drn1},
    {13, &MfIunitSlots::evt1}, {14, &MfIunitSlots::ghb1}, {69, &MfIunitSlots::chd1}, {16, &MfIunitSlots::hfb1},
    {20, &MfIunitSlots::str1}, {17, &MfIunitSlots::sip1}, {19, &MfIunitSlots::sor1}, {18, &MfIunitSlots::pcg2},
};
constexpr int kHeadFlowSlot = 22;  // written by the super file for the transport model's link file

// The edit of the first slot that is refused, or 0.
int refusedSlot() {
    // Each slot is compared with the earlier rows only, so the later of two equal ones is
    // reported. With BCF1 and WEL1 both in slot 1, the focus goes to WEL1's edit, 11.
    for (std::size_t n = 0; n < std::size(kSlotEdits); ++n) {
        const std::int32_t v = mfIunitSlots.*kSlotEdits[n].slot;
        if (v == kHeadFlowSlot) {
            tkBeep();
            gnMessage(mkStop, "IUNIT slot 22 is kept for the MT3D head and flow file.  Choose another slot.");
            return kSlotEdits[n].edit;
        }
        for (std::size_t m = 0; m < n; ++m)
            if (mfIunitSlots.*kSlotEdits[m].slot == v) {
                tkBeep();
                gnMessage(mkStop, "Duplicate IUNIT value found.");
                return kSlotEdits[n].edit;
            }
    }
    return 0;
}

// ---- Packages -------------------------------------------------------------------------------

struct PackageRow {
    const char* name;
    // check is the box or radio button that switches the package on, edit the field of its unit.
    // defaultUnit is put in when the package is switched on with a unit of 0.
    int check;
    int edit;
    std::int32_t defaultUnit;
    Slot slot;
};
// The row number is also the index into PackagesWork::on and unit. The defaults here, 10 and 13 to
// 21, differ from each other and from 11 for flow and 12 for the solver, so defaults alone never
// clash in refusedUnit while the basic package is on unit 1.
constexpr PackageRow kOptional[] = {
    {"Output control", 20, 4, 10, &MfIunitSlots::out1},
    {"Recharge (RCH1)", 22, 10, 20, &MfIunitSlots::rch1},
    {"Evapotranspiration (EVT1)", 25, 13, 19, &MfIunitSlots::evt1},
    {"River (RIV1)", 21, 9, 15, &MfIunitSlots::riv1},
    {"Drain (DRN1)", 24, 12, 14, &MfIunitSlots::drn1},
    {"General head (GHB1)", 26, 14, 16, &MfIunitSlots::ghb1},
    {"Well (WEL1)", 23, 11, 13, &MfIunitSlots::wel1},
    {"Horiz. flow barrier (HFB1)", 27, 15, 18, &MfIunitSlots::hfb1},
    {"Stream (STR1)", 28, 16, 17, &MfIunitSlots::str1},
    {"Time var. spec. head (CHD1)", 55, 56, 21, &MfIunitSlots::chd1},
};
constexpr int kOptionalCount = static_cast<int>(std::size(kOptional));
constexpr int kFlowGroup = 33, kSolverGroup = 38;
// One of the three is in force at a time, so they can share unit 11. The radio ids must stay
// consecutive, 34 to 36, because the event loop tests them as a range; the solvers' 39 to 41
// likewise.
constexpr PackageRow kFlow[] = {
    {"Block Centered Flow (BCF1)", 34, 5, 11, &MfIunitSlots::bcf1},
    {"Block Centered Flow (BCF2)", 35, 6, 11, &MfIunitSlots::bcf2},
    {"Block Centered Flow (BCF3)", 36, 7, 11, &MfIunitSlots::bcf3},
};
constexpr PackageRow kSolver[] = {
    {"Strongly Impl. Proc (SIP1)", 39, 17, 12, &MfIunitSlots::sip1},
    {"Pre-Cond. Conj. Grad (PCG2)", 40, 18, 12, &MfIunitSlots::pcg2},
    {"Slice Succ. Over-Rel. (SOR1)", 41, 19, 12, &MfIunitSlots::sor1},
};

// A slot number outside 0 to 24 reads as 0, the same as a package that is off; setUnitAt drops a
// write to such a slot.
std::int32_t unitAt(const std::int32_t iunit[25], Slot slot) {
    const std::int32_t n = mfIunitSlots.*slot;
    return n >= 0 && n < 25 ? iunit[n] : 0;
}
void setUnitAt(std::int32_t iunit[25], Slot slot, std::int32_t unit) {
    const std::int32_t n = mfIunitSlots.*slot;
    if (n >= 0 && n < 25) iunit[n] = unit;
}

struct PackagesWork {
    // The dialog's copy of iunit: the array itself is written only on OK. A unit outlives the
    // switching off of its box, so ticking the box again brings the same number back.
    std::int8_t on[kOptionalCount] = {};
    std::int32_t unit[kOptionalCount] = {};
    std::int32_t flowChoice = 0, solverChoice = 0;
    std::int32_t flowUnit[3] = {}, solverUnit[3] = {};
};

// The first of a group whose slot holds a unit (the flow group's GFD1 slot
// counts as the first flow model).
void chooseInGroup(const std::int32_t iunit[25], const PackageRow (&rows)[3], const Slot* extra,
                   std::int32_t* choice, std::int32_t units[3]) {
    *choice = 0;
    // With 0 in BCF1's slot and 11 in BCF2's, the choice becomes 1 and units[1] 11; the other
    // units stay 0. A group without a unit keeps choice 0 and unit 0.
    for (int n = 0; n < 3; ++n)
        if (const std::int32_t u = unitAt(iunit, rows[n].slot)) {
            *choice = n;
            units[n] = u;
            return;
        }
    // Reached only when none of the three rows held a unit.
    if (extra)
        if (const std::int32_t u = unitAt(iunit, *extra)) units[0] = u;
}

// Opens the edit of the chosen row and closes the other two. A chosen row still at 0 receives its
// default, which is also shown in the edit.
void enableGroup(const PackageRow (&rows)[3], std::int32_t choice, std::int32_t units[3]) {
    for (int n = 0; n < 3; ++n) {
        tkSetControlEnabled(kPackages, rows[n].edit, n == choice);
        if (n == choice && units[n] == 0) {
            units[n] = rows[n].defaultUnit;
            tkSetLong(kPackages, rows[n].edit, units[n]);
        }
    }
}

struct UsedUnit {
    const char* name;
    int edit;
    std::int32_t unit;
};

// OK's check: every unit in use lies in 1..999 and belongs to one package
// only (the basic package's own unit counted). The edit to focus, or 0.
int refusedUnit(const PackagesWork& w, std::int32_t basicUnit) {
    // Room for the basic package, one flow model, one solver and all ten optional packages, 13 in
    // all.
    UsedUnit used[2 + kOptionalCount + 1];
    int count = 0;
    used[count++] = {"Basic package", 0, basicUnit};
    used[count++] = {kFlow[w.flowChoice].name, kFlow[w.flowChoice].edit, w.flowUnit[w.flowChoice]};
    used[count++] = {kSolver[w.solverChoice].name, kSolver[w.solverChoice].edit, w.solverUnit[w.solverChoice]};
    for (int n = 0; n < kOptionalCount; ++n)
        if (w.on[n]) used[count++] = {kOptional[n].name, kOptional[n].edit, w.unit[n]};
    // Starts at 1 because the basic unit has no edit here to send the user to; it is still
    // compared with the others. If BCF1 and Well both use 11, the message names both and the Well
    // edit gets the focus.
    for (int n = 1; n < count; ++n) {
        if (used[n].unit < 1 || used[n].unit > 999) {
            tkBeep();
            gnMessage(mkStop, gnFormatText("The unit of %s must lie between 1 and 999.", used[n].name).c_str());
            return used[n].edit;
        }
        for (int m = 0; m < n; ++m)
            if (used[m].unit == used[n].unit) {
                tkBeep();
                gnMessage(mkStop, gnFormatText("%s and %s use the same unit, %d.  Give each package its own unit.",
                                               used[m].name, used[n].name, used[n].unit)
                                      .c_str());
                return used[n].edit;
            }
    }
    return 0;
}

// ---- Basic package --------------------------------------------------------------------------

struct BasicFields {
    // The record's values in the types the controls are bound to: fixed character arrays for the
    // text and single bytes for the check boxes.
    char heading1[256] = {};
    char heading2[256] = {};
    std::int32_t itmuni = 0;
    std::int8_t iapart = 0;
    std::int8_t istrt = 0;
};

// Cuts a longer heading to 255 characters and always ends it with a zero.
void copyText(char (&to)[256], const std::string& from) {
    std::snprintf(to, sizeof to, "%s", from.c_str());
}

void pullFields(const BasicPackage& b, BasicFields* f) {
    copyText(f->heading1, b.heading1);
    copyText(f->heading2, b.heading2);
    f->itmuni = b.itmuni;
    // Any nonzero value becomes 1, so the check box sees just 0 or 1.
    f->iapart = static_cast<std::int8_t>(b.iapart != 0);
    f->istrt = static_cast<std::int8_t>(b.istrt != 0);
}

// Leaves out the no-flow head, which the dialog holds as a double and the record as a float;
// callers convert and store it themselves.
void pushFields(const BasicFields& f, BasicPackage* b) {
    b->heading1 = f.heading1;
    b->heading2 = f.heading2;
    b->itmuni = f.itmuni;
    b->iapart = f.iapart != 0;
    b->istrt = f.istrt != 0;
}

struct BasicWork {
    BasicFields fields;
    // The values of the record the dialog opened on, for Cancel; dropped
    // when New or Import replaces that record.
    BasicFields original;
    // A float like the record's own field, so Cancel puts back exactly the value that was there.
    float originalNoFlowHead = 0.0f;
    bool haveOriginal = false;
    double noFlowHead = 0.0;
    // True while mfBasic is absent or was made by the dialog as a stand-by. OK then drops it
    // instead of keeping it; a successful New or Import clears the flag.
    bool provisional = false;
    // Stays true after a New or Import, so Cancel still drops a package that did not exist when
    // the dialog opened.
    bool provisionalAtOpen = false;
    // Place of the no-flow head in fnInactiveValues, or -1. inactiveAdded tells whether this
    // dialog put it there, since only then may it be taken out again.
    int inactiveIndex = -1;
    bool inactiveFound = false;
    bool inactiveAdded = false;
    // The head as it was when the record was shown; OK updates the inactive value only if the
    // field has moved away from it.
    double oldNoFlowHead = 0.0;
    // An import has built a new grid. Cancel cannot bring the old one back, so it then reports the
    // dialog as not cancelled.
    bool gridReplaced = false;
    bool closeLabel = false;
};

void dimensions(int* ni, int* nj, int* nk) {
    *ni = *nj = *nk = 0;
    if (gd3DGrid.cells) gdGet3DGridDimensions(ni, nj, nk);
}

// 0 without a grid, which callers use as their test for one. The product is formed in 64 bits.
int cellCount() {
    int ni = 0, nj = 0, nk = 0;
    dimensions(&ni, &nj, &nk);
    return static_cast<int>(static_cast<long long>(ni) * nj * nk);
}

void showDimensions() {
    int ni = 0, nj = 0, nk = 0;
    dimensions(&ni, &nj, &nk);
    const int values[] = {ni, nj, nk};
    for (int n = 0; n < 3; ++n) tkSetLabel(kBasic, 19 + n, std::to_string(values[n]).c_str());
}

// The controls point into w, which must stay in place while they are bound. The ids must match the
// list in unbindFields.
void bindFields(BasicWork& w) {
    tkBindString(kBasic, 10, w.fields.heading1, sizeof w.fields.heading1);
    tkBindString(kBasic, 11, w.fields.heading2, sizeof w.fields.heading2);
    tkBindSelection(kBasic, 27, &w.fields.itmuni);
    tkBindCheck(kBasic, 36, &w.fields.iapart);
    tkBindCheck(kBasic, 37, &w.fields.istrt);
    tkBindReal(kBasic, 12, &w.noFlowHead, 2);
}

void unbindFields() {
    for (int id : {10, 11, 27, 36, 37, 12}) tkUnlinkControl(kBasic, id);
}

// Everything but Import greyed: the dialog has no package to show.
void greyAllButImport() {
    // The range takes in Import, which is opened again right after. Control 2, the Cancel button,
    // lies outside it and stays usable.
    tkDisableControls(kBasic, 3, 37);
    tkEnableControl(kBasic, 4);
}

void enableAll() {
    tkEnableControls(kBasic, 3, 37);
    showDimensions();
}

// A package with one period of length 1.0 made on the grid: a provisional
// record, or the fresh one of New.
void makeFreshPackage() {
    // The cell arrays are sized from the present grid, so the grid must be final by now. The one
    // stress period is added only when the old ones could be deleted.
    mfInitializeCellData(cellCount());
    mfInitializeBasic(&mfBasic);
    if (mfDeleteAllSP(2)) mfInsertSP(nullptr, 1.0, 1, 1.0, 0.0, 1000, 3);
}

void makeProvisionalPackage() {
    // Needs a grid with cells and of type 1. Otherwise no record is made and New stays grey,
    // leaving Import as the way on.
    if (cellCount() > 0 && gd3DGrid.type == 1) {
        makeFreshPackage();
        tkEnableControl(kBasic, 3);
    }
}

void dropPackage() {
    mfFreeBasic(&mfBasic);
    mfFreeCellData();
}

// Removes the value only if this dialog added it; one that was there before stays. The index is
// forgotten afterwards, as the erase moves the later values down.
void takeOutAddedInactiveValue(BasicWork& w) {
    if (!w.inactiveAdded || w.inactiveIndex < 0 || w.inactiveIndex >= static_cast<int>(fnInactiveValues.size())) return;
    fnInactiveValues.erase(fnInactiveValues.begin() + w.inactiveIndex);
    if (fnInactiveValues.empty()) fnClearInactiveValues();
    w.inactiveAdded = w.inactiveFound = false;
    w.inactiveIndex = -1;
}

// The no-flow head joins the inactive values unless it is there.
void addInactiveValue(BasicWork& w) {
    // A value already present is shared, not added twice, and is not marked as added, so Cancel
    // will leave it in the list.
    const int at = mfiFindInactiveValue(w.noFlowHead);
    if (at >= 0) {
        w.inactiveIndex = at;
    } else {
        fnInactiveValues.push_back(w.noFlowHead);
        w.inactiveIndex = static_cast<int>(fnInactiveValues.size()) - 1;
        w.inactiveAdded = true;
    }
    w.inactiveFound = true;
}

// True when the grid's axes are in the flow model's order, now or after
// the renumbering the user agreed to.
bool orientationRight() {
    if (mfCheckIJKOrientation()) return true;
    unsigned char yes = 0;
    gnInquiryYesNo(mkInquiry, "Current orientation does not match modflow format.  Reorient grid?", &yes);
    if (!yes) return false;
    // A single data set in all passes without this question; two or more need the user's consent.
    if (gd3DGrid.scalarDataSets.count + gd3DGrid.vectorDataSets.count > 1) {
        unsigned char ok = 0;
        gnInquiry(mkInquiry, "Reorienting grid will delete all data sets.", &ok);
        if (!ok) return false;
    }
    geRenumber3DGrid(gd3DGrid.codeI, gd3DGrid.codeJ, -gd3DGrid.codeK, gd3DGrid.codeI, gd3DGrid.codeJ,
                     gd3DGrid.codeK);
    return true;
}

// For changes made in a sub-dialog, which Cancel cannot take back: the button then reads Close.
// The flag saves setting the label again.
void setCloseLabel(BasicWork& w) {
    if (w.closeLabel) return;
    tkSetLabel(kBasic, 2, "Close");
    w.closeLabel = true;
}

// The grid in order and, over a package the user has accepted, the
// question answered OK.
bool readyToReplace(const char* question) {
    // Without the flow model's axis order no package can be made.
    if (!orientationRight()) return false;
    // isDefault is 0 only for a package accepted by OK or import, so a fresh or stand-by one is
    // replaced without a question.
    if (mfBasic && mfBasic->isDefault == 0) {
        unsigned char ok = 0;
        gnInquiry(mkInquiry, question, &ok);
        if (!ok) return false;
    }
    return true;
}

// The fields show the new record, whose no-flow head joins the inactive
// values.
void showNewPackage(BasicWork& w) {
    // The saved values belong to the record that is gone; without this Cancel would write them
    // into the new one.
    w.haveOriginal = false;
    pullFields(*mfBasic, &w.fields);
    w.noFlowHead = mfBasic->hnoflo;
    bindFields(w);
    addInactiveValue(w);
    w.oldNoFlowHead = w.noFlowHead;
    enableAll();
}

void newPackage(BasicWork& w) {
    if (!readyToReplace("This will delete all current Basic data ")) return;
    // From here OK keeps the package. If none existed when the dialog opened, provisionalAtOpen
    // still lets Cancel drop it.
    w.provisional = false;
    if (mfBasic) dropPackage();
    makeFreshPackage();
    if (mfBasic) showNewPackage(w);
}

void importPackage(BasicWork& w) {
    if (!readyToReplace("This will delete all current Modflow and 3D grid data ")) return;
    std::string directory, name;
    ouGetStartDirectory(directory);
    if (!ouGetOpenFileName("Enter Basic Package File Name", directory, name, kBasicFileType, "*.bas")) return;
    const std::string path = directory + name;
    // The reader builds its grid over an empty one, so the old grid and its
    // models go before the read: the whole file is read once without
    // building anything first, and a file that fails anywhere keeps them.
    UnitFileTable bindings;
    MfBasicSizes sizes;
    // Up to and including the reservation below, each return leaves the grid, the package and the
    // dialog's fields as they were.
    if (!mfCheckBasicFile(path.c_str(), 1, &bindings, &sizes)) return;
    // Without the memory for the new grid the old one stays.
    if (!mfReserveBasicGrid(sizes)) return;
    daDelete3DGrid();
    // The files chosen for external units during the check serve the read.
    mfUnitFiles = std::move(bindings);
    w.haveOriginal = false;
    // The grid's deletion emptied the inactive values.
    w.inactiveFound = w.inactiveAdded = false;
    w.inactiveIndex = -1;
    w.gridReplaced = false;
    gnBusyCursor(1);
    const int result = mfImportBasic(path.c_str(), &mfBasic, 1, true);
    if (result != 1 || !mfBasic) {
        w.provisional = true;
        // Even a failed read may have built cells, and then the caller must learn of the new grid
        // although the user cancels.
        w.gridReplaced = cellCount() > 0;
        unbindFields();
        greyAllButImport();
        // A record that the failed read left behind is kept as the provisional one; otherwise a
        // fresh one is tried on whatever grid there is.
        if (!mfBasic) makeProvisionalPackage();
        showDimensions();
    } else {
        mfBasic->isDefault = 0;
        w.provisional = false;
        showNewPackage(w);
        w.gridReplaced = cellCount() > 0;
    }
    // Runs after success and failure alike, so no external file stays open behind the dialog.
    mfCloseExternalUnitFiles();
    gnBusyCursor(0);
}

void exportPackage(BasicWork& w) {
    if (!mfBasic) return;
    // The export gets the record, not the fields, so the fields are stored first. They stay there
    // even if the file dialog is cancelled; the Cancel of this dialog restores the original
    // values.
    pushFields(w.fields, mfBasic);
    mfBasic->hnoflo = static_cast<float>(w.noFlowHead);
    std::string directory, name = mfBasic->basFile;
    // Only the name is offered, without its folder, and both kinds of slash count: "runs/a.bas"
    // becomes "a.bas".
    const std::size_t cut = name.find_last_of("/\\");
    if (cut != std::string::npos) name = name.substr(cut + 1);
    ouGetStartDirectory(directory);
    if (!ouGetSaveFileName("Enter Basic Package File Name", directory, name, kBasicFileType)) return;
    mfExportBasic((directory + name).c_str(), mfBasic);
}

}  // namespace

// Matches within 0.0001, so -999.99 held as a float still finds the same number held as a double;
// the two differ by less than 0.00004. The loop runs to the end, so the last match wins, and -1
// means none.
int mfiFindInactiveValue(double value) {
    int found = -1;
    for (std::size_t n = 0; n < fnInactiveValues.size(); ++n)
        if (std::fabs(fnInactiveValues[n] - value) < 0.0001) found = static_cast<int>(n);
    return found;
}

bool mfIUNITSetUpDialog() {
    for (const SlotEdit& s : kSlotEdits) {
        // The edits are bound to the shared slots themselves, so typing changes them before OK.
        // That is why Cancel has to restore the bound values.
        tkBindLong(kIunit, s.edit, &(mfIunitSlots.*s.slot));
        tkSetLongLimits(kIunit, s.edit, 1, 24);
    }
    bool result = false;
    for (;;) {
        if (!tkRunDialog(kIunit, [](int) {})) {
            tkRestoreBoundValues(kIunit);
            break;
        }
        if (const int edit = refusedSlot()) {
            tkSetFocusEdit(kIunit, edit);
            // Opens the dialog again with the refused entries still in place and the focus on the
            // one to change.
            continue;
        }
        result = true;
        break;
    }
    tkCloseWindow(kIunit);
    return result;
}

// The result and cancelled answer different questions: the result is true when anything changed,
// including a slot set-up followed by Cancel, while cancelled is 0 only when the units were
// written to iunit.
bool mfPackagesDialog(std::int32_t iunit[25], BYTE* cancelled) {
    PackagesWork w;
    for (int n = 0; n < kOptionalCount; ++n) {
        w.unit[n] = unitAt(iunit, kOptional[n].slot);
        // No separate switch is stored: a nonzero unit is what makes a package on.
        w.on[n] = w.unit[n] != 0;
        tkBindCheck(kPackages, kOptional[n].check, &w.on[n]);
        tkBindLong(kPackages, kOptional[n].edit, &w.unit[n]);
        tkSetControlEnabled(kPackages, kOptional[n].edit, w.on[n] != 0);
    }
    const Slot gfd1 = &MfIunitSlots::gfd1;
    // The extra slot lets an iunit that has just a GFD1 unit open with that unit shown under BCF1.
    chooseInGroup(iunit, kFlow, &gfd1, &w.flowChoice, w.flowUnit);
    chooseInGroup(iunit, kSolver, nullptr, &w.solverChoice, w.solverUnit);
    for (int n = 0; n < 3; ++n) {
        tkBindLong(kPackages, kFlow[n].edit, &w.flowUnit[n]);
        tkBindLong(kPackages, kSolver[n].edit, &w.solverUnit[n]);
    }
    tkBindSelection(kPackages, kFlowGroup, &w.flowChoice);
    tkBindSelection(kPackages, kSolverGroup, &w.solverChoice);
    for (int n = 0; n < 3; ++n) {
        tkSetControlEnabled(kPackages, kFlow[n].edit, n == w.flowChoice);
        tkSetControlEnabled(kPackages, kSolver[n].edit, n == w.solverChoice);
    }
    tkSetLabel(kPackages, 3, "1");
    // A basic slot outside the array falls back to element 0, so the index stays valid.
    const std::int32_t basicUnit = iunit[mfIunitSlots.bas1 >= 0 && mfIunitSlots.bas1 < 25 ? mfIunitSlots.bas1 : 0];

    bool setUp = false;
    bool ok = false;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kPackages;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_ENTER) {
            // A basic unit of 0 or less is compared as 1, the number shown in label 3.
            if (const int edit = refusedUnit(w, basicUnit > 0 ? basicUnit : 1)) {
                tkSetFocusEdit(kPackages, edit);
                continue;
            }
            ok = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        for (int n = 0; n < kOptionalCount; ++n)
            if (code == kOptional[n].check) {
                tkSetControlEnabled(kPackages, kOptional[n].edit, w.on[n] != 0);
                // The default goes in only when no unit is known; one typed earlier or read from
                // iunit is kept.
                if (w.on[n] && w.unit[n] == 0) {
                    w.unit[n] = kOptional[n].defaultUnit;
                    tkSetLong(kPackages, kOptional[n].edit, w.unit[n]);
                }
            }
        if (code >= kFlow[0].check && code <= kFlow[2].check) enableGroup(kFlow, w.flowChoice, w.flowUnit);
        if (code >= kSolver[0].check && code <= kSolver[2].check) enableGroup(kSolver, w.solverChoice, w.solverUnit);
        // The set-up has already changed the shared slots when it returns true, so a later Cancel
        // here does not undo it and the button is renamed to Close.
        if (code == 50 && mfIUNITSetUpDialog()) {
            setUp = true;
            tkSetLabel(kPackages, 2, "Close");
        }
    }
    if (ok) {
        // The slots in force now, after any set-up in this dialog.
        for (int n = 0; n < kOptionalCount; ++n) setUnitAt(iunit, kOptional[n].slot, w.on[n] ? w.unit[n] : 0);
        // GFD1's unit was taken over under BCF1 on opening; left in place it would stay in use
        // beside the model chosen now.
        setUnitAt(iunit, &MfIunitSlots::gfd1, 0);
        // Rows not chosen write 0, so a shared slot can be wiped in passing: with BCF1 chosen on
        // 11 and BCF3 in the same slot, the loop writes 11 and then 0.
        for (int n = 0; n < 3; ++n) {
            setUnitAt(iunit, kFlow[n].slot, n == w.flowChoice ? w.flowUnit[n] : 0);
        }
        for (int n = 0; n < 3; ++n) setUnitAt(iunit, kSolver[n].slot, n == w.solverChoice ? w.solverUnit[n] : 0);
        // The chosen model's slot is written last, so a slot shared with a
        // dropped model keeps the chosen unit.
        setUnitAt(iunit, kFlow[w.flowChoice].slot, w.flowUnit[w.flowChoice]);
        setUnitAt(iunit, kSolver[w.solverChoice].slot, w.solverUnit[w.solverChoice]);
    } else {
        tkRestoreBoundValues(kPackages);
    }
    *cancelled = ok ? 0 : 1;
    // The label belongs to the window, not to this call, so it is put back for the next opening.
    tkSetLabel(kPackages, 2, "Cancel");
    tkCloseWindow(kPackages);
    return ok || setUp;
}

void mfBasicPackageDialog(BYTE* cancelled) {
    *cancelled = 1;
    BasicWork w;
    if (mfBasic) {
        // The fields are copied twice: one copy for the controls to change, the other for Cancel.
        pullFields(*mfBasic, &w.fields);
        w.original = w.fields;
        w.originalNoFlowHead = mfBasic->hnoflo;
        w.haveOriginal = true;
        w.noFlowHead = mfBasic->hnoflo;
        bindFields(w);
        // A head that is missing from the list is not added here, and OK then leaves the list
        // alone.
        w.inactiveIndex = mfiFindInactiveValue(w.noFlowHead);
        w.inactiveFound = w.inactiveIndex >= 0;
        w.oldNoFlowHead = w.noFlowHead;
        enableAll();
    } else {
        unbindFields();
        w.provisional = true;
        greyAllButImport();
        makeProvisionalPackage();
        showDimensions();
    }
    // Taken once, after both ways of opening, and not changed by New or Import.
    w.provisionalAtOpen = w.provisional;

    bool ok = false;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kBasic;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_ENTER) {
            ok = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        switch (code) {
            case 3: newPackage(w); break;
            case 4: importPackage(w); break;
            case 5: exportPackage(w); break;
            case 6: {
                BYTE spCancelled = 1;
                mfModflowStressPeriodsDialog(&spCancelled, 2);
                // The period dialog edits the list itself, so the record's count is taken again
                // whichever way that dialog closed.
                if (mfBasic) mfBasic->nper = mfCountSP();
                setCloseLabel(w);
                break;
            }
            case 7: {
                BYTE pkCancelled = 1;
                // iunit is edited in the record directly, which is why a true result turns Cancel
                // into Close.
                if (mfBasic && mfPackagesDialog(mfBasic->iunit, &pkCancelled)) setCloseLabel(w);
                break;
            }
            case 8:
                if (mfLayerArrayDialog(10, "Ibound Array", nullptr, 1, -1)) setCloseLabel(w);
                // The shell and the faces by material follow the cells' activity.
                gdShellCurrent = 0;
                gd3DGridDisplayValid = 0;
                break;
            case 9:
                if (mfLayerArrayDialog(11, "Starting Heads", nullptr, 1, -1)) setCloseLabel(w);
                break;
            default: break;
        }
    }

    if (ok) {
        // OK accepts a package only if it was there on opening or came from New or Import; a
        // stand-by record is dropped together with its cell data.
        if (!mfBasic || w.provisional) {
            dropPackage();
        } else {
            pushFields(w.fields, mfBasic);
            mfBasic->isDefault = 0;
            mfBasic->hnoflo = static_cast<float>(w.noFlowHead);
            // The old head's entry is overwritten in place, which keeps the list's length and
            // order. The index is tested again because the list is shared.
            if (w.inactiveFound && w.noFlowHead != w.oldNoFlowHead && w.inactiveIndex >= 0 &&
                w.inactiveIndex < static_cast<int>(fnInactiveValues.size()))
                fnInactiveValues[static_cast<std::size_t>(w.inactiveIndex)] = w.noFlowHead;
        }
        *cancelled = 0;
    } else if (w.provisional || w.provisionalAtOpen) {
        // Nothing existed when the dialog opened, or the last import failed: the record goes, and
        // so does an inactive value the dialog added.
        dropPackage();
        takeOutAddedInactiveValue(w);
        *cancelled = w.gridReplaced ? 0 : 1;
    } else {
        tkRestoreBoundValues(kBasic);
        // An export wrote the fields into the record: give it its own back.
        if (mfBasic && w.haveOriginal) {
            // Needed because the export changes the record without going through OK; haveOriginal
            // is false once the record itself has been replaced.
            pushFields(w.original, mfBasic);
            mfBasic->hnoflo = w.originalNoFlowHead;
        }
        *cancelled = w.gridReplaced ? 0 : 1;
    }
    if (mfBasic) {
        // Packages switched on by Packages... or an import get their records
        // whichever button closes the dialog, so no menu item opens a
        // package that does not exist.
        mfInitializeFromIUNIT(mfBasic->iunit);
        // The defaults follow the record as it stands now, after OK and after Cancel alike.
        mfDefaults.timeUnits = mfBasic->itmuni;
        mfDefaults.separateBuffRhs = mfBasic->iapart;
        mfDefaults.saveStartingHeads = mfBasic->istrt;
        mfDefaults.noFlowHead = mfBasic->hnoflo;
    }
    // The stress periods may have changed under the dialog (its Cancel
    // then reads Close and keeps them): the tracking options follow them.
    if (mpModelDefined) mpFitGeneralOptionsToStressPeriods();
    mfUpdateMenu();
    tkSetLabel(kBasic, 2, "Cancel");
    tkCloseWindow(kBasic);
}
