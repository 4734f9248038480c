/*
 * Saves a particle-tracking simulation under names chosen in a dialog, reads one back from its
 * response file, and edits the unit numbers of both models' files. The save dialog is driven by a
 * SaveState: initialState fills it, bindAndEnable ties the controls to it, and save checks the
 * names and writes. The simulation's own names are edited directly in mpFileData, so Cancel has to
 * put them back, while the flow model's package names live in buffers and reach the model after
 * all checks have passed. The same few predicates decide which names are enabled, checked and
 * listed, so they have to stay in step.
 */
#include "ui/models/modpath/dialogs/save_dialog.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/files/card_file.h"
#include "ui/common/path_text.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "work/models/modpath/files/response_file.h"
#include "work/models/runs/saved_model.h"
#include "data/models/modpath/modpath_data.h"
#include "data/models/modpath/modpath_options.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/services/messages.h"
#include "foundation/progress.h"

namespace {

constexpr int kModpathSaveDialog = 230, kModpathUnits = 185, kModflowUnits = 242;
constexpr int kChooseButton = 4, kPathText = 5, kModpathPrefix = 7, kModpathUpdate = 8, kModflowPrefix = 73,
              kModflowUpdate = 72, kModpathUnitsButton = 79, kModflowUnitsButton = 80;
constexpr int kResponseFileType = 90;
constexpr int kPathWidth = 265;
constexpr std::size_t kText = 256;

using Text = std::vector<char>;
// The buffer has a fixed size because controls write into it; a name longer than 255 characters is
// cut.
Text text(const std::string& s) {
    Text t(kText, '\0');
    std::snprintf(t.data(), t.size(), "%s", s.c_str());
    return t;
}

// The slot member holds an index into the basic package's unit array. A missing basic package or
// an index outside 0 to 24 counts as off, as does a unit number of 0.
bool iunitOn(std::int32_t MfIunitSlots::*slot) {
    const int n = mfIunitSlots.*slot;
    return mfBasic && n >= 0 && n < 25 && mfBasic->iunit[n] != 0;
}
std::int32_t* iunitOf(std::int32_t MfIunitSlots::*slot) {
    const int n = mfIunitSlots.*slot;
    return mfBasic && n >= 0 && n < 25 ? &mfBasic->iunit[n] : nullptr;
}

// Without a BCF package the model counts as not steady, so a composite budget file is asked for.
bool steadyModel() { return mfBCF && mfBCF->iss != 0; }
// True when times are recorded and come from a list (option 1) instead of a constant interval. The
// output options must exist.
bool timeDataWritten() {
    const ModpathOutputOptions& o = *mpOutputOptions;
    return ((o.outputMode == 1 && o.recordAtTimes) || o.outputMode == 2) && o.timePointOption == 1;
}
bool headsWritten() { return iunitOn(&MfIunitSlots::out1) && mfOutput && mpGeneralOptions->budgetFileOption == 1; }
// Builds on headsWritten, so the budget name is in use just when the head file name is too.
bool budgetWritten() { return headsWritten() && mfBCF && mfBCF->cbcOption == 0; }

// One of the flow model's package files shown in the dialog.
struct PackageName {
    int edit;
    std::int32_t MfIunitSlots::*slot;
    // Points at the package's own string, or is null when the package is not defined. The edit
    // works on buffer, and save copies it over.
    std::string* name;
    const char* extension;
    const char* check;
    Text buffer;
    bool on() const { return name && iunitOn(slot); }
};

// One of the simulation's own names.
struct OwnName {
    int edit;
    // Points straight into mpFileData. The array's size is lost here, so readEdits and
    // bindAndEnable pass 128, which each field has to be able to hold.
    char* field;
    bool on;
    const char* check;
};

struct SaveState {
    // The last prefixes are those the names were last built from; a difference from the edits
    // tells save that Update was not pressed.
    std::string responseName, lastModpathPrefix, lastModflowPrefix;
    Text modpathPrefix, modflowPrefix, headFile;
    std::vector<PackageName> packages;
    std::vector<OwnName> own;
};

void showPath(const SaveState& s) {
    std::string shown;
    daAbbreviatePath((std::string(mpDirectory) + s.responseName).c_str(), shown, kPathWidth);
    tkSetText(kModpathSaveDialog, kPathText, shown.c_str());
}


// Changes the field and the control together, so a later readEdits fetches the same text.
void setShown(int edit, char* field, std::size_t size, const std::string& value) {
    std::snprintf(field, size, "%s", value.c_str());
    tkSetText(kModpathSaveDialog, edit, field);
}

// The edits' texts into their fields.
void readEdits(SaveState& s) {
    tkGetString(kModpathSaveDialog, kModpathPrefix, s.modpathPrefix.data(), kText);
    tkGetString(kModpathSaveDialog, kModflowPrefix, s.modflowPrefix.data(), kText);
    // Greyed names are skipped here: their edits are not bound, and the fields keep what they had.
    for (const OwnName& n : s.own)
        if (n.on) tkGetString(kModpathSaveDialog, n.edit, n.field, 128);
    for (PackageName& p : s.packages)
        if (p.on()) tkGetString(kModpathSaveDialog, p.edit, p.buffer.data(), kText);
    if (headsWritten()) tkGetString(kModpathSaveDialog, 38, s.headFile.data(), kText);
}

// Prefix "run1" gives run1.rsp, run1.nam, run1.mdf and so on. Names of greyed edits are rebuilt as
// well, so they are ready if an option later turns them on.
void updateModpath(SaveState& s) {
    tkGetString(kModpathSaveDialog, kModpathPrefix, s.modpathPrefix.data(), kText);
    const std::string p = s.modpathPrefix.data();
    s.responseName = p + ".rsp";
    s.lastModpathPrefix = p;
    ModpathFileData& d = *mpFileData;
    setShown(10, d.nameFile, sizeof d.nameFile, p + ".nam");
    setShown(12, d.mainFile, sizeof d.mainFile, p + ".mdf");
    // With an existing endpoint file in use, this name belongs to a file the user already has, so
    // the prefix must not replace it.
    if (!mpParticleOptions->useEndpointFile) setShown(14, d.locationsFile, sizeof d.locationsFile, p + ".loc");
    setShown(16, d.timeFile, sizeof d.timeFile, p + ".tim");
    setShown(18, d.compositeBudgetFile, sizeof d.compositeBudgetFile, p + ".cbf");
    setShown(20, d.endpointFile, sizeof d.endpointFile, p + ".ept");
    setShown(22, d.pathlineFile, sizeof d.pathlineFile, p + ".pth");
    setShown(40, d.timeSeriesFile, sizeof d.timeSeriesFile, p + ".ts");
    setShown(42, d.summaryFile, sizeof d.summaryFile, p + ".sum");
    showPath(s);
}

void updateModflow(SaveState& s) {
    tkGetString(kModpathSaveDialog, kModflowPrefix, s.modflowPrefix.data(), kText);
    const std::string p = s.modflowPrefix.data();
    s.lastModflowPrefix = p;
    if (mfOutput) {
        setShown(38, s.headFile.data(), kText, p + ".hed");
        char budget[128];
        // The unit number is part of the budget name: prefix "flow" and unit 40 give flow40.ccf.
        std::snprintf(budget, sizeof budget, "%s%d.ccf", p.c_str(), mfBCF ? mfBCF->cbcUnit : 0);
        setShown(44, mpFileData->budgetFile, sizeof mpFileData->budgetFile, budget);
    }
    for (PackageName& n : s.packages)
        if (n.name) setShown(n.edit, n.buffer.data(), kText, p + n.extension);
}

bool refuse(const std::string& message, int edit) {
    gnMessage(mkStop, message.c_str());
    // An edit of 0 stands for the response file name, which has no edit to focus. The fixed false
    // result lets callers return the call itself.
    if (edit) tkSetFocusEdit(kModpathSaveDialog, edit);
    return false;
}

// Step 2's checks in their order: empty names, then names the tracker would
// read as several words.
bool namesComplete(const SaveState& s) {
    std::vector<std::pair<std::string, std::pair<int, const char*>>> checks;
    checks.push_back({s.responseName, {0, "Check response file name."}});
    for (const OwnName& n : s.own)
        if (n.on) checks.push_back({n.field, {n.edit, n.check}});
    // The checks follow this order of packages, which differs from the order in s.packages, so the
    // first complaint does not depend on how that list is laid out.
    for (const char* extension : {".riv", ".str", ".wel", ".drn", ".ghb", ".rch", ".et"})
        for (const PackageName& p : s.packages)
            if (p.on() && std::strcmp(p.extension, extension) == 0)
                checks.push_back({p.buffer.data(), {p.edit, p.check}});
    if (headsWritten()) {
        checks.push_back({s.headFile.data(), {38, "Check head output file name."}});
        if (budgetWritten()) checks.push_back({mpFileData->budgetFile, {44, "Check cell-by-cell flow file name."}});
    }
    // Two separate passes, so an empty name anywhere is reported before a blank inside an earlier
    // one.
    for (const auto& [name, where] : checks)
        if (name.empty()) return refuse(where.second, where.first);
    for (const auto& [name, where] : checks) {
        const std::string fault = mpiFileNameFault(name.c_str(), where.second);
        if (!fault.empty()) return refuse(fault, where.first);
    }
    return true;
}

bool save(SaveState& s) {
    // Brings the buffers up to date with the controls; the checks below look at the buffers, not
    // at the window.
    readEdits(s);
    // A warning and no more: saving goes on with the two directories different.
    if (std::strcmp(mpDirectory, mfSaveDirectory) != 0)
        gnMessage(mkWarning,
                  "The Modpath directory is not the same as the Modflow directory. The *.hed and *ccf files will need "
                  "to be copied from the Modflow directory before running Modpath.");
    if (!namesComplete(s)) return false;
    const ModpathFileData& d = *mpFileData;
    std::string names = s.responseName;
    // Starts at 1 for the response file, which is already in the list. The names are joined by
    // tabs, which works because namesComplete has refused names that contain one.
    int count = 1;
    const auto add = [&](const std::string& name) {
        names += '\t';
        names += name;
        ++count;
    };
    add(d.nameFile);
    add(d.mainFile);
    add(d.locationsFile);
    if (timeDataWritten()) add(d.timeFile);
    if (!steadyModel()) add(d.compositeBudgetFile);
    for (const PackageName& p : s.packages)
        if (p.on()) add(p.buffer.data());
    if (!ouCheckFile(mpDirectory, names.c_str(), count)) return false;
    // Returns true when the user wants to go back. If the names were built from "a" and the prefix
    // edit now says "b", the question appears; OK saves under the names as shown.
    const auto unapplied = [](const char* which) {
        unsigned char go = 0;
        gnInquiry(mkInquiry,
                  (std::string("The filenames have not been updated to match the '") + which +
                   "' edit field.  Select OK to continue without updating, or select CANCEL to go back and update.")
                      .c_str(),
                  &go);
        return go == 0;
    };
    if (s.lastModpathPrefix != s.modpathPrefix.data() && unapplied("Prefix for MODPATH files")) return false;
    if (s.lastModflowPrefix != s.modflowPrefix.data() && unapplied("Prefix for MODFLOW files")) return false;
    // The flow model's names change from here on, after the last question, because the export that
    // follows needs them in place.
    for (PackageName& p : s.packages)
        if (p.on()) *p.name = p.buffer.data();
    if (headsWritten()) mfOutput->headFile = s.headFile.data();
    gnBusyCursor(1);
    const bool written = mpiExportResponseFile((std::string(mpDirectory) + s.responseName).c_str());
    gnBusyCursor(0);
    // The model is noted as saved after a successful export alone; a failed one returns false and
    // the dialog opens again.
    if (written) gnNoteModelSaved(gsmModpath);
    return written;
}

void chooseResponseFile(SaveState& s) {
    std::string directory = mpDirectory, name = s.responseName;
    if (!ouGetSaveFileName("Enter Response File Name and Path", directory, name, kResponseFileType)) return;
    // mpDirectory is joined to file names without a separator, so it has to end in one: "runs"
    // becomes "runs/".
    if (!directory.empty() && directory.back() != '/' && directory.back() != '\\') directory += '/';
    std::snprintf(mpDirectory, sizeof mpDirectory, "%s", directory.c_str());
    s.responseName = name;
    // The prefix follows the chosen name, but lastModpathPrefix does not, so save asks about the
    // other names unless Update is pressed.
    const std::string prefix = mpiCutExtension(name);
    std::snprintf(s.modpathPrefix.data(), kText, "%s", prefix.c_str());
    tkSetText(kModpathSaveDialog, kModpathPrefix, s.modpathPrefix.data());
    showPath(s);
}

void initialState(SaveState& s) {
    ModpathFileData& d = *mpFileData;
    const ModpathOutputOptions& o = *mpOutputOptions;
    const std::string modpathPrefix = mpiFileNameBase(d.nameFile);
    const std::string modflowPrefix = mpiFileNameBase(mfBasic ? mfBasic->basFile.c_str() : "");
    s.modpathPrefix = text(modpathPrefix);
    s.modflowPrefix = text(modflowPrefix);
    s.lastModpathPrefix = modpathPrefix;
    s.lastModflowPrefix = modflowPrefix;
    s.responseName = modpathPrefix + ".rsp";
    s.headFile = text(mfOutput ? mfOutput->headFile : std::string());
    // The on flags are fixed at opening from the output options. The pointers stay valid when
    // restoreNames assigns the whole record, as the object itself stays the same.
    s.own = {
        {10, d.nameFile, true, "Check name file name."},
        {12, d.mainFile, true, "Check main file name."},
        {14, d.locationsFile, true, "Check starting location file name."},
        {16, d.timeFile, timeDataWritten(), "Check time data file name."},
        {18, d.compositeBudgetFile, !steadyModel(), "Check composite budget file name."},
        {20, d.endpointFile, true, "Check endpoint file name."},
        {22, d.pathlineFile, o.outputMode == 1, "Check pathline file name."},
        {40, d.timeSeriesFile, o.outputMode == 2, "Check time series file name."},
        {42, d.summaryFile, true, "Check summary file name."},
    };
    // A null name marks a package that is not defined; such an entry is greyed and left out of the
    // checks and the file list.
    s.packages = {
        {24, &MfIunitSlots::rch1, mfRecharge ? &mfRecharge->rchFile : nullptr, ".rch", "Check recharge file name.", {}},
        {34, &MfIunitSlots::evt1, mfET ? &mfET->evtFile : nullptr, ".et", "Check evapotranspiration file name.", {}},
        {26, &MfIunitSlots::wel1, mfWell ? &mfWell->welFile : nullptr, ".wel", "Check well file name.", {}},
        {28, &MfIunitSlots::riv1, mfRiver ? &mfRiver->rivFile : nullptr, ".riv", "Check river file name.", {}},
        {82, &MfIunitSlots::str1, mfStream ? &mfStream->strFile : nullptr, ".str", "Check stream file name.", {}},
        {30, &MfIunitSlots::drn1, mfDrain ? &mfDrain->drnFile : nullptr, ".drn", "Check drain file name.", {}},
        {32, &MfIunitSlots::ghb1, mfGeneralHead ? &mfGeneralHead->ghbFile : nullptr, ".ghb",
         "Check general head file name.", {}},
    };
    // Filled once the list is complete. The controls are bound to these buffers later, so neither
    // the list nor a buffer may be resized while the dialog is open.
    for (PackageName& p : s.packages) p.buffer = text(p.name ? *p.name : std::string());
}

void bindAndEnable(SaveState& s) {
    tkBindString(kModpathSaveDialog, kModpathPrefix, s.modpathPrefix.data(), kText);
    tkBindString(kModpathSaveDialog, kModflowPrefix, s.modflowPrefix.data(), kText);
    // A disabled pair (label and edit) is greyed and left unbound.
    for (const OwnName& n : s.own) {
        if (n.on) tkBindString(kModpathSaveDialog, n.edit, n.field, 128);
        tkSetControlEnabled(kModpathSaveDialog, n.edit, n.on);
        // A label's id is one below that of its edit, here and in the pairs below.
        tkSetControlEnabled(kModpathSaveDialog, n.edit - 1, n.on);
    }
    for (PackageName& p : s.packages) {
        if (p.on()) tkBindString(kModpathSaveDialog, p.edit, p.buffer.data(), kText);
        tkSetControlEnabled(kModpathSaveDialog, p.edit, p.on());
        tkSetControlEnabled(kModpathSaveDialog, p.edit - 1, p.on());
    }
    const bool heads = headsWritten();
    if (heads) tkBindString(kModpathSaveDialog, 38, s.headFile.data(), kText);
    tkSetControlEnabled(kModpathSaveDialog, 38, heads);
    tkSetControlEnabled(kModpathSaveDialog, 37, heads);
    const bool budget = budgetWritten();
    if (budget) tkBindString(kModpathSaveDialog, 44, mpFileData->budgetFile, sizeof mpFileData->budgetFile);
    tkSetControlEnabled(kModpathSaveDialog, 44, budget);
    tkSetControlEnabled(kModpathSaveDialog, 43, budget);
    tkSetIconBitmap(kModpathSaveDialog, kChooseButton, 62, 0, 0, 0);
    showPath(s);
}

}  // namespace

std::string mpiFileNameFault(const char* name, const char* check) {
    const std::string n = name ? name : "";
    // An empty or null name passes, since namesComplete reports missing names itself. "my run.nam"
    // contains a blank and returns the given check text followed by the rule.
    if (n.find_first_of(" \t,\"'") == std::string::npos) return std::string();
    return std::string(check) + " File names may not contain blanks, commas or quotes.";
}

bool mpWriteModel() {
    if (!mpFileData || !mpGeneralOptions || !mpOutputOptions || !mpParticleOptions) {
        gnMessage(mkStop, "There is no MODPATH simulation to save.");
        // The result is true on every path out of this function, Cancel included, so it does not
        // tell whether a file was written.
        return true;
    }
    SaveState s;
    initialState(s);
    bindAndEnable(s);
    // Update renames greyed names too, which no control is bound to: Cancel
    // gives all of them back, the unit numbers keep what their own dialogs
    // were left with.
    const ModpathFileData before = *mpFileData;
    const auto restoreNames = [&before] {
        ModpathFileData& d = *mpFileData;
        // The current unit numbers are set aside before the whole record is overwritten and then
        // put back. Both arrays have to list the units in the same order.
        const int units[8] = {d.mainUnit,     d.locationsUnit, d.timeUnit,       d.compositeBudgetUnit,
                              d.endpointUnit, d.pathlineUnit,  d.timeSeriesUnit, d.summaryUnit};
        d = before;
        std::int32_t* fields[8] = {&d.mainUnit,     &d.locationsUnit, &d.timeUnit,       &d.compositeBudgetUnit,
                                   &d.endpointUnit, &d.pathlineUnit,  &d.timeSeriesUnit, &d.summaryUnit};
        for (int n = 0; n < 8; ++n) *fields[n] = units[n];
    };
    const auto handle = [&s](int code) {
        if (code == kModpathUpdate) {
            updateModpath(s);
        } else if (code == kModflowUpdate) {
            updateModflow(s);
        } else if (code == kChooseButton) {
            chooseResponseFile(s);
        } else if (code == kModpathUnitsButton) {
            mpiModpathUnitsDialog();
        } else if (code == kModflowUnitsButton) {
            mpiModflowUnitsDialog();
        }
    };
    // Save keeps the dialog open while a name is refused or the writing
    // failed; Cancel gives every bound name back.
    for (;;) {
        // Buttons handled here leave the dialog running; a true result means OK, which leads to
        // save.
        if (!tkRunDialog(kModpathSaveDialog, handle)) {
            tkRestoreBoundValues(kModpathSaveDialog);
            // Has to follow the restoring of bound values, which does not reach names that Update
            // changed behind greyed controls.
            restoreNames();
            break;
        }
        if (save(s)) break;
    }
    // The controls point into s, so the window is closed before s goes out of scope.
    tkCloseWindow(kModpathSaveDialog);
    return true;
}

bool mpReadModel() {
    std::string directory, name;
    ouGetStartDirectory(directory);
    if (!ouGetOpenFileName("Enter a MODPATH Response File", directory, name, kResponseFileType, "*.rsp")) return false;
    if (!directory.empty() && directory.back() != '/' && directory.back() != '\\') directory += '/';
    // The directory is set before the import starts, and a cancelled file choice leaves it as it
    // was.
    std::snprintf(mpDirectory, sizeof mpDirectory, "%s", directory.c_str());
    const bool read = mpiImportResponseFile((directory + name).c_str());
    if (read) gnNoteModelSaved(gsmModpath);
    return read;
}

void mpiModpathUnitsDialog() {
    if (!mpFileData || !mpOutputOptions) return;
    ModpathFileData& d = *mpFileData;
    const ModpathOutputOptions& o = *mpOutputOptions;
    std::int32_t* units[8] = {&d.mainUnit,     &d.locationsUnit, &d.timeUnit,       &d.compositeBudgetUnit,
                              &d.endpointUnit, &d.pathlineUnit,  &d.timeSeriesUnit, &d.summaryUnit};
    // The edits sit at 12, 14 and so on to 26 with the labels one below. The time file is entry 2,
    // so its pair is 15 and 16, and the pathline file, entry 5, has 21 and 22; the order of the
    // array fixes these ids.
    for (int n = 0; n < 8; ++n) tkBindLong(kModpathUnits, 12 + 2 * n, units[n]);
    tkSetControlsEnabled(kModpathUnits, 15, 16, timeDataWritten());
    tkSetControlsEnabled(kModpathUnits, 17, 18, !steadyModel());
    tkSetControlsEnabled(kModpathUnits, 21, 22, o.outputMode == 1);
    tkSetControlsEnabled(kModpathUnits, 23, 24, o.outputMode == 2);
    // The units are bound directly to the record, so Cancel has to restore them.
    if (!tkRunDialog(kModpathUnits, [](int) {})) tkRestoreBoundValues(kModpathUnits);
    tkCloseWindow(kModpathUnits);
}

void mpiModflowUnitsDialog() {
    const struct {
        int edit;
        std::int32_t MfIunitSlots::*slot;
    } rows[] = {{12, &MfIunitSlots::wel1}, {14, &MfIunitSlots::riv1}, {48, &MfIunitSlots::str1},
                {16, &MfIunitSlots::drn1}, {18, &MfIunitSlots::ghb1}, {20, &MfIunitSlots::rch1},
                {22, &MfIunitSlots::evt1}};
    for (const auto& r : rows) {
        std::int32_t* unit = iunitOf(r.slot);
        // A package whose unit is 0 is off, and its pair is greyed and left unbound, so this
        // dialog cannot switch it on.
        const bool on = unit && *unit != 0;
        if (on) tkBindLong(kModflowUnits, r.edit, unit);
        tkSetControlsEnabled(kModflowUnits, r.edit - 1, r.edit, on);
    }
    const bool output = iunitOn(&MfIunitSlots::out1) && mfOutput;
    if (output) tkBindLong(kModflowUnits, 24, &mfOutput->ihedun);
    tkSetControlsEnabled(kModflowUnits, 23, 24, output);
    // Unlike budgetWritten, this does not look at the simulation's budget file option, so the
    // units can be edited even when the save dialog greys the names.
    const bool budget = output && mfBCF && mfBCF->cbcOption == 0;
    if (budget) tkBindLong(kModflowUnits, 26, &mfBCF->cbcUnit);
    tkSetControlsEnabled(kModflowUnits, 25, 26, budget);
    if (!tkRunDialog(kModflowUnits, [](int) {})) tkRestoreBoundValues(kModflowUnits);
    tkCloseWindow(kModflowUnits);
}
