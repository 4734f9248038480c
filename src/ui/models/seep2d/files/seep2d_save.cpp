// Save Simulation: the super file and the geometry file it names.
#include <cstdio>
#include <cstring>
#include <string>

#include "data/files/card_file.h"
#include "ui/common/path_text.h"
#include "work/models/seep2d/files/seep2d_files.h"
#include "ui/models/seep2d/seep2d.h"
#include "platform/system/atomic_file.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"

namespace {

// The window number of the dialog; the constants below are its control ids, and the button ids
// also come back as event codes from tkWaitEvent.
constexpr int kSaveDialog = 260;
constexpr int kSuperButton = 3, kUpdateButton = 4, kPrefixEdit = 5, kInputEdit = 6, kOutputEdit = 14,
              kSolutionEdit = 15, kGeometryEdit = 19, kSuperPath = 21, kGeometryLabel = 38, kAsciiText = 45;

// The text before the first period: "dam.s2d" and "dam.v2.s2d" both give "dam". A name without a
// period is returned whole, because find then gives npos, and an empty name gives an empty prefix.
std::string spiPrefixOf(const char* name) {
    const std::string text = name;
    return text.substr(0, text.find('.'));
}

void spiShowSuperPath(const std::string& directory, const std::string& superName) {
    std::string shown;
    daAbbreviatePath((directory + superName).c_str(), shown, 215);
    tkSetText(kSaveDialog, kSuperPath, shown.c_str());
}

// A Stop that keeps the dialog open, with the focus in the edit concerned.
bool spiRefuse(const char* text, int edit) {
    gnMessage(mkStop, text);
    // Edit 0 stands for no edit and leaves the focus alone; the super file name uses it.
    if (edit) tkSetFocusEdit(kSaveDialog, edit);
    return false;
}

// Writes the super file and the geometry file; false keeps the dialog open.
bool spiSave(const std::string& directory, const std::string& superName) {
    // The names are read from the model record, so the caller must have fetched the edits into it
    // first. Checks run before any file is opened, and the first empty name ends the save.
    Seep2DModel& m = seep2dModel;
    if (superName.empty()) return spiRefuse("Check superfile name.", 0);
    if (!m.inputFile[0]) return spiRefuse("Check geometry filename.", kInputEdit);
    if (!m.outputFile[0]) return spiRefuse("Check printed output filename.", kOutputEdit);
    if (!m.solutionFile[0]) return spiRefuse("Check data set solution filename.", kSolutionEdit);
    if (!m.outputGeometryFile[0]) return spiRefuse("Check output geometry filename.", kGeometryEdit);
    // Only the two files written here are checked, both relative to the same directory and joined
    // by a tab; the other names are merely recorded in the super file.
    const std::string names = superName + "\t" + m.inputFile;
    if (!ouCheckFile(directory.c_str(), names.c_str(), 2)) return false;
    const std::string superPath = directory + superName;
    PlatformAtomicFile file;
    if (!file.open(superPath)) {
        tkBeep();
        gnMessage(mkStop, file.failureText().c_str());
        return false;
    }
    // The geometry file goes first: a super file naming a file that was
    // not written is never left behind.
    if (!spWriteSeep2DGeometry((directory + m.inputFile).c_str())) {
        // The super file is already open at this point, so it has to be given up explicitly before
        // leaving.
        file.discard();
        return false;
    }
    std::string text = "SEEPSUPER\n";
    text += gnFormatText("SEEP\t\"%s\"\n", m.inputFile);
    text += gnFormatText("ODAT\t\"%s\"\n", m.outputFile);
    text += gnFormatText("OGEO\t\"%s\"\n", m.outputGeometryFile);
    text += gnFormatText("DSET\t\"%s\"\n", m.solutionFile);
    // A short write is marked as a failure on the file, so that the commit below does not put a
    // truncated super file in place.
    if (std::fwrite(text.data(), 1, text.size(), file.file()) != text.size()) file.fail(0);
    if (!gnCommitSave(file)) return false;
    // The model takes the new path and folder only after the commit, so a failed save leaves it
    // pointing at the previous simulation.
    spSetName(m.superFilePath, superPath.c_str(), "super file path");
    spSetName(m.directory, directory.c_str(), "simulation folder");
    return true;
}

}  // namespace

void spWriteSeep2DSimulation() {
    Seep2DModel& m = seep2dModel;
    char prefix[SP_NAME_SIZE];
    std::snprintf(prefix, sizeof prefix, "%s", spiPrefixOf(m.inputFile).c_str());
    // The super file name offered is derived from the geometry file name: "dam.s2d" offers
    // "dam.sps".
    std::string superName = std::string(prefix) + ".sps";
    std::string directory = m.directory;
    // The edits are bound to the model's own fields rather than to copies, which is why leaving by
    // Cancel has to restore the bound values.
    tkBindString(kSaveDialog, kPrefixEdit, prefix, sizeof prefix);
    tkBindString(kSaveDialog, kInputEdit, m.inputFile, sizeof m.inputFile);
    tkBindString(kSaveDialog, kOutputEdit, m.outputFile, sizeof m.outputFile);
    tkBindString(kSaveDialog, kGeometryEdit, m.outputGeometryFile, sizeof m.outputGeometryFile);
    tkBindString(kSaveDialog, kSolutionEdit, m.solutionFile, sizeof m.solutionFile);
    tkSetText(kSaveDialog, kAsciiText, "(ASCII)");
    tkSetIconBitmap(kSaveDialog, kSuperButton, 62, 0, 0, 0);
    spiShowSuperPath(directory, superName);
    // The output geometry name can be edited only for an unconfined model of type 0, the same
    // condition under which Read Solution offers the geometry by default.
    const bool deformed = m.unconfined == 1 && m.modelType == 0;
    tkSetControlEnabled(kSaveDialog, kGeometryEdit, deformed);
    tkSetControlEnabled(kSaveDialog, kGeometryLabel, deformed);
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kSaveDialog;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_CANCEL || code == EV_CLOSE) {
            tkRestoreBoundValues(kSaveDialog);
            break;
        }
        if (code == kUpdateButton) {
            // The prefix edit is read only here; typing a new prefix changes no file name until
            // this button is pressed. With "dam" the names become dam.sps, dam.s2d, dam.out,
            // dam.sol and dam.geo.
            tkGetString(kSaveDialog, kPrefixEdit, prefix, sizeof prefix);
            superName = std::string(prefix) + ".sps";
            // A name longer than its field is cut there, as a typed one is.
            const auto named = [&](char* field, const char* extension) {
                const std::string name = std::string(prefix) + extension;
                std::snprintf(field, SP_NAME_SIZE, "%s", name.c_str());
            };
            named(m.inputFile, ".s2d");
            named(m.outputFile, ".out");
            named(m.solutionFile, ".sol");
            named(m.outputGeometryFile, ".geo");
            // The fields were changed behind the edits, so the new names are shown at once;
            // otherwise the fetch on Enter would bring the old texts back.
            tkSetText(kSaveDialog, kInputEdit, m.inputFile);
            tkSetText(kSaveDialog, kOutputEdit, m.outputFile);
            tkSetText(kSaveDialog, kSolutionEdit, m.solutionFile);
            tkSetText(kSaveDialog, kGeometryEdit, m.outputGeometryFile);
            spiShowSuperPath(directory, superName);
        } else if (code == kSuperButton) {
            // The chooser works on copies, so cancelling it leaves the directory and name as they
            // were.
            std::string chosenDirectory = directory, name = superName;
            if (ouGetSaveFileName("Input Seep 2D Super File Name", chosenDirectory, name, 44)) {
                directory = chosenDirectory;
                superName = name;
                std::snprintf(prefix, sizeof prefix, "%s", name.c_str());
                // Only the prefix and the super file name follow the chosen file; the four other
                // names stay until the update button is used.
                gnCutAtPeriod(prefix);
                tkSetText(kSaveDialog, kPrefixEdit, prefix);
                spiShowSuperPath(directory, superName);
            }
        } else if (code == EV_ENTER) {
            // Brings the typed names into the model before spiSave tests and writes them.
            tkGetString(kSaveDialog, kInputEdit, m.inputFile, sizeof m.inputFile);
            tkGetString(kSaveDialog, kOutputEdit, m.outputFile, sizeof m.outputFile);
            tkGetString(kSaveDialog, kGeometryEdit, m.outputGeometryFile, sizeof m.outputGeometryFile);
            tkGetString(kSaveDialog, kSolutionEdit, m.solutionFile, sizeof m.solutionFile);
            // A refused or failed save falls through to the next event, with the dialog still open
            // and the names kept.
            if (spiSave(directory, superName)) break;
        }
    }
    tkCloseWindow(kSaveDialog);
}
