// FEMWATER Save Simulation: the dialog of the super file and the eleven
// file names, its checks, and the writing of the simulation.
#include <cstdio>
#include <cstring>
#include <string>

#include "data/files/card_file.h"
#include "ui/common/path_text.h"
#include "data/models/femwater/canals/canal_network.h"
#include "data/models/femwater/femwater_model.h"
#include "work/models/femwater/files/super_file.h"
#include "ui/models/femwater/femwater_menu.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"

namespace {

constexpr int kSaveDialog = 47;
constexpr int kSuperButton = 3, kUpdateButton = 4, kPrefixEdit = 5, kSuperPath = 6;
// Row i of the name table: its edit, its label and its format label.
constexpr int kFirstEdit = 10, kFirstLabel = 30, kFirstFormat = 50;
constexpr int kSuperFileType = 101;
constexpr int kPathWidth = 350;

// Indexed by the same numbers as fwFileNames and the rows of the table, so the order has to match
// those constants. A shifted entry would name the wrong file in the overwrite message.
const char* const kRowNames[FW_FILE_NAME_COUNT] = {"Geometry",
                                                   "Model",
                                                   "Canals",
                                                   "Printed Output",
                                                   "I.C. Pressure Head",
                                                   "I.C. Concentration",
                                                   "Flow (Pressure Head)",
                                                   "Pressure Head",
                                                   "Moisture Content (Nodal)",
                                                   "Velocity",
                                                   "Concentration"};

int editOf(int row) { return kFirstEdit + row; }

// Cuts at the first period, so "site.a.geo" gives "site". A name without a period is kept whole,
// because substr accepts npos as the length, and a null name gives an empty prefix.
std::string prefixOf(const char* name) {
    const std::string text = name ? name : "";
    return text.substr(0, text.find('.'));
}

void showSuperPath(const std::string& superName) {
    // Directory and name are joined as they stand, so the directory has to end with its separator.
    std::string shown;
    daAbbreviatePath((std::string(fwFemwaterDirectory) + superName).c_str(), shown, kPathWidth);
    tkSetText(kSaveDialog, kSuperPath, shown.c_str());
}

// Label and field are separate so that a row can show a result the run computes but does not save:
// the label stays live while the edit and the format text go grey.
void enableRow(int row, bool label, bool field) {
    tkSetControlEnabled(kSaveDialog, kFirstLabel + row, label);
    tkSetControlEnabled(kSaveDialog, editOf(row), field);
    tkSetControlEnabled(kSaveDialog, kFirstFormat + row, field);
}

// Needed only once, before the event loop, because nothing in this dialog changes the model
// settings it reads.
void showFormatsAndEnabling() {
    const FemwaterModelRecord& m = FemwaterModel;
    const char* initial = m.initialFileBinary ? "(Binary)" : "(ASCII)";
    const char* output = m.binaryDataSets ? "(Binary)" : "(ASCII)";
    const std::string flow = std::string(m.flowFileBinary ? "(Binary)" : "(ASCII)") +
                             (m.flowFileTransient ? " (Transient)" : " (Steady-state)");
    tkSetText(kSaveDialog, kFirstFormat + fwICPressureHeadName, initial);
    tkSetText(kSaveDialog, kFirstFormat + fwICConcentrationName, initial);
    tkSetText(kSaveDialog, kFirstFormat + fwFlowPressureHeadName, flow.c_str());
    // Relies on the four solution rows being numbered without a gap, from pressure head to
    // concentration.
    for (int row = fwPressureHeadSolutionName; row <= fwConcentrationSolutionName; ++row)
        tkSetText(kSaveDialog, kFirstFormat + row, output);

    const bool flowOnly = m.simulationType == 0, transportOnly = m.simulationType == 1;
    const bool flows = !transportOnly, transports = !flowOnly;
    // A hot start reads its starting values from the same initial files, so it turns these rows on
    // even when the source is a constant.
    const bool icHead = flows && (m.pressureHeadSource == 1 || m.hotStart == 1);
    const bool icConcentration = transports && (m.concentrationSource == 1 || m.hotStart == 1);
    enableRow(fwICPressureHeadName, icHead, icHead);
    enableRow(fwICConcentrationName, icConcentration, icConcentration);
    enableRow(fwFlowPressureHeadName, transportOnly, transportOnly);
    enableRow(fwPressureHeadSolutionName, flows, flows && m.savePressureHead);
    enableRow(fwMoistureSolutionName, flows, flows && m.saveMoistureContent);
    enableRow(fwVelocitySolutionName, flows, flows && m.saveVelocity);
    // In a coupled run with saveConcentration off, the label is live and the edit grey. In a
    // flow-only run the whole row is grey.
    enableRow(fwConcentrationSolutionName, transports, transports && m.saveConcentration);
    const bool canals = fwReaches && fwReachNodes;
    enableRow(fwCanalName, canals, canals);
}

// The result is false in every case, so a check in save can report and leave in one statement. Row
// -1 means there is no edit to move the focus to, as with the super file name.
bool refuse(const char* text, int row) {
    gnMessage(mkStop, text);
    if (row >= 0) tkSetFocusEdit(kSaveDialog, editOf(row));
    return false;
}

// The input a run reads that the same run would overwrite with an output.
bool refuseOverwrittenInput() {
    const FemwaterModelRecord& m = FemwaterModel;
    const bool flowOnly = m.simulationType == 0, transportOnly = m.simulationType == 1;
    // Entry i belongs to row fwICPressureHeadName + i, so the order is initial head, initial
    // concentration, flow file. The flow file counts as an input only for a transport-only run
    // without a hot start.
    const bool inputs[] = {(m.pressureHeadSource == 1 || m.hotStart == 1) && !transportOnly,
                           (m.concentrationSource == 1 || m.hotStart == 1) && !flowOnly,
                           m.hotStart == 0 && transportOnly};
    const bool outputs[] = {m.savePressureHead && !transportOnly, m.saveMoistureContent && !transportOnly,
                            m.saveVelocity && !transportOnly, m.saveConcentration && !flowOnly};
    for (int i = 0; i < 3; ++i) {
        const int in = fwICPressureHeadName + i;
        if (!inputs[i]) continue;
        for (int o = 0; o < 4; ++o) {
            const int out = fwPressureHeadSolutionName + o;
            // Only files this run really reads and writes are compared. Two equal names do not
            // matter when one of the rows is not in use.
            if (!outputs[o] || std::strcmp(fwFileNames[in], fwFileNames[out]) != 0) continue;
            const std::string text =
                gnFormatText("The %s file and the %s solution file have the same name (%s): the run would "
                             "overwrite its input.  Give one of them another name.",
                             kRowNames[in], kRowNames[out], fwFileNames[in]);
            // refuse returns false, so the negation turns it into true, which means here that a
            // clash was found and reported. Only the first clash is shown.
            return !refuse(text.c_str(), in);
        }
    }
    return false;
}

// Goes through the names in a fixed order and stops at the first problem, with the focus on its
// edit. Nothing is written until every check has passed, and false keeps the dialog open.
// readEdits has to run first, since the checks look at fwFileNames and not at the controls.
bool save(const std::string& superName) {
    const FemwaterModelRecord& m = FemwaterModel;
    if (superName.empty()) return refuse("Check superfile name.", -1);
    if (!fwFileNames[fwGeometryName][0]) return refuse("Check geometry filename.", fwGeometryName);
    if (!fwFileNames[fwModelName][0]) return refuse("Check model filename.", fwModelName);
    if (!fwFileNames[fwCanalName][0]) return refuse("Check canal filename.", fwCanalName);
    if (m.pressureHeadSource == 1 && !fwFileNames[fwICPressureHeadName][0])
        return refuse("Check pressure head initial condition filename.", fwICPressureHeadName);
    if (m.concentrationSource == 1 && !fwFileNames[fwICConcentrationName][0])
        return refuse("Check concentration initial condition filename.", fwICConcentrationName);
    if (!fwFileNames[fwPrintedOutputName][0]) return refuse("Check printed output filename.", fwPrintedOutputName);
    if (m.savePressureHead && !fwFileNames[fwPressureHeadSolutionName][0])
        return refuse("Check pressure head solution filename.", fwPressureHeadSolutionName);
    if (m.saveMoistureContent && !fwFileNames[fwMoistureSolutionName][0])
        return refuse("Check moisture content (Nodal) solution filename.", fwMoistureSolutionName);
    if (m.saveVelocity && !fwFileNames[fwVelocitySolutionName][0])
        return refuse("Check velocity solution filename.", fwVelocitySolutionName);
    if (m.saveConcentration && !fwFileNames[fwConcentrationSolutionName][0])
        return refuse("Check concentration solution filename.", fwConcentrationSolutionName);
    // Comes after the checks for empty names: every output that is compared then has a name, so
    // two blank names cannot pass for a clash.
    if (refuseOverwrittenInput()) return false;
    // The names form one tab-separated list, and the 4 passed to ouCheckFile has to match how many
    // are joined here.
    const std::string names = fwiSavedName(superName.c_str()) + "\t" + fwiSavedName(fwFileNames[fwGeometryName]) +
                              "\t" + fwiSavedName(fwFileNames[fwModelName]) + "\t" +
                              fwiSavedName(fwFileNames[fwCanalName]);
    if (!ouCheckFile(fwFemwaterDirectory, names.c_str(), 4)) return false;
    return fwiWriteFemwaterSimulationFiles(fwFemwaterDirectory, superName);
}

void readEdits() {
    for (int row = 0; row < FW_FILE_NAME_COUNT; ++row)
        tkGetString(kSaveDialog, editOf(row), fwFileNames[row], FW_FILE_NAME_SIZE);
}

}  // namespace

void fwWriteFemwaterSimulation() {
    char prefix[FW_FILE_NAME_SIZE];
    // The starting prefix comes from the geometry file name: "site.geo" gives "site" and the super
    // file name "site.fws".
    std::snprintf(prefix, sizeof prefix, "%s", prefixOf(fwFileNames[fwGeometryName]).c_str());
    std::string superName = std::string(prefix) + ".fws";
    tkBindString(kSaveDialog, kPrefixEdit, prefix, sizeof prefix);
    for (int row = 0; row < FW_FILE_NAME_COUNT; ++row)
        tkBindString(kSaveDialog, editOf(row), fwFileNames[row], FW_FILE_NAME_SIZE);
    tkSetIconBitmap(kSaveDialog, kSuperButton, 62, 0, 0, 0);
    showSuperPath(superName);
    showFormatsAndEnabling();
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kSaveDialog;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_CANCEL || code == EV_CLOSE) {
            // The file names are bound in place, so they are put back before the window closes.
            tkRestoreBoundValues(kSaveDialog);
            break;
        }
        if (code == kUpdateButton) {
            // The prefix typed by the user takes effect only on this button. Until then the super
            // file name and the rows stay as they are.
            tkGetString(kSaveDialog, kPrefixEdit, prefix, sizeof prefix);
            superName = std::string(prefix) + ".fws";
            for (int row = 0; row < FW_FILE_NAME_COUNT; ++row) {
                // A row without an extension in the table keeps its name. The others become prefix
                // plus extension, cut to the size of the name buffer if too long.
                if (!fwUpdateExtensions[row]) continue;
                std::snprintf(fwFileNames[row], FW_FILE_NAME_SIZE, "%s%s", prefix, fwUpdateExtensions[row]);
                tkSetText(kSaveDialog, editOf(row), fwFileNames[row]);
            }
            showSuperPath(superName);
        } else if (code == kSuperButton) {
            // The file dialog works on copies, so cancelling it leaves the directory and the super
            // file name unchanged.
            std::string directory = fwFemwaterDirectory, name = superName;
            if (ouGetSaveFileName("Input FEMWATER Super File Name", directory, name, kSuperFileType)) {
                // The directory is set before the name is taken over. If it is refused, the loop
                // goes on with the old name, and the two still belong together.
                if (!fwSetFemwaterDirectory(directory)) {
                    gnMessage(mkStop, "The folder's path is too long to save the simulation there.");
                    continue;
                }
                superName = name;
                // The prefix follows the chosen super file name up to its first period. The other
                // file names change only when the update button is pressed.
                std::snprintf(prefix, sizeof prefix, "%s", name.c_str());
                gnCutAtPeriod(prefix);
                tkSetText(kSaveDialog, kPrefixEdit, prefix);
                showSuperPath(superName);
            }
        } else if (code == EV_ENTER) {
            readEdits();
            // The loop ends only after a successful save. After a refusal or a failed write the
            // dialog stays open with the names as typed.
            if (save(superName)) break;
        }
    }
    tkCloseWindow(kSaveDialog);
}
