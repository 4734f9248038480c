/*
 * Runs the dialog that names the super file and the package files of an MT3D or RT3D model and has
 * them written. The edits work on one SaveState, which initialState fills from the model's records
 * and bindAndEnable ties to the controls. The event loop in mtWriteModel hands Update, the file
 * chooser and Save to their handlers. Save keeps a fixed order: read the edits, check the names,
 * ask about a stale prefix, pass the file list to ouCheckFile, store the names in the records,
 * write. A step that fails leaves the dialog open.
 */
#include "ui/models/mt3d/dialogs/save_simulation.h"
#include "work/files/project_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/files/card_file.h"
#include "ui/common/path_text.h"
#include "work/models/mt3d/files/super_file.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/mt3d_options.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/services/messages.h"
#include "foundation/progress.h"

namespace {

constexpr int kSaveSimulationDialog = 168;
constexpr int kSuperButton = 3, kUpdate = 4, kPrefix = 5, kBasic = 6, kAdvection = 7, kDispersion = 8,
              kSourceSink = 9, kReaction = 10, kFlow = 11, kOutput = 12, kConcentration = 13, kMassBalance = 14,
              kPrintCheck = 16, kSuperPath = 18, kDataSetSuper = 37, kRt3dPrefix = 40, kRt3dExtension = 41;
// Size of each name buffer, terminator included: a name holds at most 255 characters and Name::set
// cuts a longer one.
constexpr std::size_t kNameSize = 256;

struct Name {
    char text[kNameSize] = {};
    void set(const std::string& s) { std::snprintf(text, sizeof text, "%s", s.c_str()); }
    std::string str() const { return text; }
};

// Keeps what stands before the first period, so "site.v2.btn" gives "site". A text without a
// period comes back whole, because find then returns npos.
std::string cutAtPeriod(const std::string& s) { return s.substr(0, s.find('.')); }

// What the dialog edits; the records change only when the model is saved.
struct SaveState {
    Name prefix, basic, flow, advection, dispersion, sourceSink, reaction, output, concentration, rt3dPrefix,
        rt3dExtension, massBalance, dataSetSuper;
    // A byte rather than a bool because tkGetCheck and tkBindCheck take a pointer to one;
    // storeNames converts it.
    std::int8_t printHeadsAndFlow = 0;
    // lastPrefix is the prefix the names were last derived from, which save compares with the
    // edit. initialState makes directory end in a separator, since showSuperPath joins it to
    // superName as it is.
    std::string lastPrefix, superName, directory;
    bool rt3d = false;
    // Each flag means that the record exists and that its option is on, so code under a true flag
    // may dereference the record without another test.
    bool advectionOn = false, dispersionOn = false, sourceSinkOn = false, reactionOn = false;
    bool concentrationOn = false, massBalanceOn = false;
};

void showSuperPath(const SaveState& s) {
    std::string shown;
    daAbbreviatePath((s.directory + s.superName).c_str(), shown, 210);
    tkSetText(kSaveSimulationDialog, kSuperPath, shown.c_str());
}

std::string superExtension(const SaveState& s) { return s.rt3d ? ".rts" : ".mts"; }

// Changes the state and the control together, so that readEdits later reads back the same text.
void setShown(int control, Name& name, const std::string& text) {
    name.set(text);
    tkSetText(kSaveSimulationDialog, control, name.text);
}

// Derives the names from the prefix edit and overwrites what was typed in the others. With "run2"
// an RT3D model gets run2.rts, run2.btn, run2.adv and so on for the packages in use. The flow file
// and the RT3D extension do not follow the prefix and stay as they are.
void update(SaveState& s) {
    tkGetString(kSaveSimulationDialog, kPrefix, s.prefix.text, kNameSize);
    const std::string p = s.prefix.str();
    s.superName = p + superExtension(s);
    s.lastPrefix = p;
    if (mtBasic) setShown(kBasic, s.basic, p + ".btn");
    if (s.advectionOn) setShown(kAdvection, s.advection, p + ".adv");
    if (s.dispersionOn) setShown(kDispersion, s.dispersion, p + ".dsp");
    if (s.sourceSinkOn) setShown(kSourceSink, s.sourceSink, p + ".ssm");
    if (s.reactionOn) setShown(kReaction, s.reaction, p + ".rct");
    if (mtOutput) {
        setShown(kOutput, s.output, p + ".out");
        if (s.concentrationOn) {
            setShown(kConcentration, s.concentration, p + ".con");
            // RT3D takes the bare prefix because its extension has an edit of its own. Both forms
            // are set whichever model is active; bindAndEnable enables the matching one.
            setShown(kRt3dPrefix, s.rt3dPrefix, p);
        }
        if (s.massBalanceOn) setShown(kMassBalance, s.massBalance, p + ".mas");
    }
    setShown(kDataSetSuper, s.dataSetSuper, p + ".dss");
    showSuperPath(s);
}

// The edits' texts into the state.
void readEdits(SaveState& s) {
    const struct {
        int control;
        Name* name;
    } edits[] = {{kPrefix, &s.prefix},           {kBasic, &s.basic},
                 {kFlow, &s.flow},               {kAdvection, &s.advection},
                 {kDispersion, &s.dispersion},   {kSourceSink, &s.sourceSink},
                 {kReaction, &s.reaction},       {kOutput, &s.output},
                 {kConcentration, &s.concentration}, {kRt3dPrefix, &s.rt3dPrefix},
                 {kRt3dExtension, &s.rt3dExtension}, {kMassBalance, &s.massBalance},
                 {kDataSetSuper, &s.dataSetSuper}};
    for (const auto& e : edits) tkGetString(kSaveSimulationDialog, e.control, e.name->text, kNameSize);
    tkGetCheck(kSaveSimulationDialog, kPrintCheck, &s.printHeadsAndFlow);
}

// Returns false each time, so that a check can report and fail in one statement. Control 0 means
// there is no edit to focus, as for the super file name, which is shown as plain text.
bool refuse(const char* text, int control) {
    gnMessage(mkStop, text);
    if (control) tkSetFocusEdit(kSaveSimulationDialog, control);
    return false;
}

// For MT3D the edit shows a file name and the record holds a prefix: "run1.con" gives "run1", the
// reverse of the ".con" that initialState appends. A name that starts with a period gives an empty
// prefix, which namesComplete refuses.
std::string concentrationPrefix(const SaveState& s) {
    return s.rt3d ? s.rt3dPrefix.str() : cutAtPeriod(s.concentration.str());
}

// Step 2's checks in their order; false after the first failure.
bool namesComplete(const SaveState& s) {
    if (s.superName.empty()) return refuse("Check superfile name.", 0);
    if (mtBasic && s.flow.text[0] == '\0') return refuse("Check flow solution file name.", kFlow);
    if (s.basic.text[0] == '\0') return refuse("Check basic transport file name.", kBasic);
    if (s.advectionOn && s.advection.text[0] == '\0') return refuse("Check advection file name.", kAdvection);
    if (s.dispersionOn && s.dispersion.text[0] == '\0') return refuse("Check dispersion file name.", kDispersion);
    if (s.sourceSinkOn && s.sourceSink.text[0] == '\0')
        return refuse("Check source/sink mixing file name.", kSourceSink);
    if (s.reactionOn && s.reaction.text[0] == '\0') return refuse("Check chemical reaction file name.", kReaction);
    if (s.output.text[0] == '\0') return refuse("Check standard output file name.", kOutput);
    if (s.concentrationOn && concentrationPrefix(s).empty())
        return refuse("Check output concentrations file name.", s.rt3d ? kRt3dPrefix : kConcentration);
    if (s.massBalanceOn && s.massBalance.text[0] == '\0')
        return refuse("Check output mass balance file name.", kMassBalance);
    return true;
}

// The names into the records: a name that carries a directory is saved
// under its file-name part in the super file's directory.
void storeNames(const SaveState& s) {
    if (mtBasic) mtBasic->fileName = mtiSaveName(s.basic.str());
    // The flow file keeps a directory typed with it, unlike the package names, which go through
    // mtiSaveName.
    std::snprintf(hffFile, sizeof hffFile, "%s", s.flow.text);
    if (s.advectionOn) mtAdvection->fileName = mtiSaveName(s.advection.str());
    if (s.dispersionOn) mtDispersion->fileName = mtiSaveName(s.dispersion.str());
    if (s.sourceSinkOn) mtSourceSink->fileName = mtiSaveName(s.sourceSink.str());
    // reactionOn guarantees that one of the two records exists. mtChemical is preferred, the same
    // choice initialState makes when it loads the name.
    if (s.reactionOn) (mtChemical ? mtChemical->fileName : mtrtChemical->fileName) = mtiSaveName(s.reaction.str());
    if (mtOutput) {
        mtOutput->outputFile = s.output.str();
        if (s.concentrationOn) {
            mtOutput->concentrationPrefix = concentrationPrefix(s);
            if (s.rt3d) mtOutput->concentrationExtension = s.rt3dExtension.str();
        }
        if (s.massBalanceOn) mtOutput->massBalanceFile = s.massBalance.str();
        mtOutput->printHeadsAndFlow = s.printHeadsAndFlow != 0;
    }
}

// Save: true when the dialog ends.
bool save(SaveState& s) {
    readEdits(s);
    std::string superName = s.superName;
    daExtractFileName(superName);
    s.superName = superName;
    showSuperPath(s);
    if (!namesComplete(s)) return false;
    // lastPrefix changes only at opening and in update, so a prefix that was typed, or taken from
    // the file chooser, without pressing Update afterwards is caught here.
    if (s.prefix.str() != s.lastPrefix) {
        unsigned char go = 0;
        gnInquiry(mkInquiry,
                  "The filenames have not been updated to match the 'Prefix for all files' edit field.  Select OK to "
                  "continue without updating, or select CANCEL to go back and update.",
                  &go);
        if (!go) return false;
    }
    // The list is separated by tabs and starts with the super file, hence the count of 1. With
    // only the basic and advection packages it reads run.mts, run.btn, run.adv and count is 3. The
    // flow file and the output files are not part of it.
    std::string names = s.superName;
    int count = 1;
    auto add = [&](bool on, const Name& n) {
        if (!on) return;
        names += '\t';
        names += mtiSaveName(n.str());
        ++count;
    };
    add(mtBasic != nullptr, s.basic);
    add(s.advectionOn, s.advection);
    add(s.dispersionOn, s.dispersion);
    add(s.sourceSinkOn, s.sourceSink);
    add(s.reactionOn, s.reaction);
    if (!ouCheckFile(s.directory.c_str(), names.c_str(), count)) return false;
    // The names must be in the records before the write, which is handed only the directory, the
    // super file name and the .dss name.
    storeNames(s);
    if (!mtiWriteSuperFile(s.directory, s.superName, s.dataSetSuper.str())) {
        // The dialog stays, with the names as typed, for another try.
        gnMessage(mkStop, ("The transport simulation was not saved: " + s.superName + " was not written.").c_str());
        return false;
    }
    // Remembered only after a successful write; initialState starts the next opening from it.
    std::snprintf(mtSaveDirectory, sizeof mtSaveDirectory, "%s", s.directory.c_str());
    return true;
}

void chooseSuperFile(SaveState& s) {
    std::string directory = s.directory, name = s.superName;
    if (!ouGetSaveFileName("Enter Super File Name and Path", directory, name, s.rt3d ? 77 : 76)) return;
    s.directory = directory;
    s.superName = name;
    // Only the prefix follows the chosen file. The package names keep their old text until Update
    // is pressed, and save asks about the difference.
    s.prefix.set(cutAtPeriod(name));
    tkSetText(kSaveSimulationDialog, kPrefix, s.prefix.text);
    showSuperPath(s);
}

void bindAndEnable(SaveState& s) {
    tkSetWindowTitle(kSaveSimulationDialog, s.rt3d ? "RT3D Save Simulation" : "MT3D Save Simulation", 7);
    tkBindString(kSaveSimulationDialog, kPrefix, s.prefix.text, kNameSize);
    tkBindString(kSaveSimulationDialog, kFlow, s.flow.text, kNameSize);
    // Pairs each edit with the id of its label so that both are enabled or disabled together. MT3D
    // uses a single concentration file name, RT3D a prefix and an extension, so at most one of
    // these two groups is on.
    const struct {
        int control, label;
        Name* name;
        bool on;
    } edits[] = {
        {kBasic, 21, &s.basic, mtBasic != nullptr},
        {kAdvection, 22, &s.advection, s.advectionOn},
        {kDispersion, 23, &s.dispersion, s.dispersionOn},
        {kSourceSink, 24, &s.sourceSink, s.sourceSinkOn},
        {kReaction, 25, &s.reaction, s.reactionOn},
        {kOutput, 28, &s.output, mtOutput != nullptr},
        {kConcentration, 29, &s.concentration, !s.rt3d && s.concentrationOn},
        {kRt3dPrefix, 38, &s.rt3dPrefix, s.rt3d && s.concentrationOn},
        {kRt3dExtension, 39, &s.rt3dExtension, s.rt3d && s.concentrationOn},
        {kMassBalance, 30, &s.massBalance, s.massBalanceOn},
        {kDataSetSuper, 36, &s.dataSetSuper, s.rt3d},
    };
    for (const auto& e : edits) {
        tkBindString(kSaveSimulationDialog, e.control, e.name->text, kNameSize);
        tkSetControlEnabled(kSaveSimulationDialog, e.control, e.on);
        tkSetControlEnabled(kSaveSimulationDialog, e.label, e.on);
    }
    tkBindCheck(kSaveSimulationDialog, kPrintCheck, &s.printHeadsAndFlow);
    tkSetControlEnabled(kSaveSimulationDialog, kPrintCheck, mtOutput != nullptr);
    tkSetIconBitmap(kSaveSimulationDialog, kSuperButton, 62, 0, 0, 0);
    showSuperPath(s);
}

// Reads the records without changing them. Names are loaded wherever a record exists, even if its
// option is off, so a disabled edit still shows the stored name.
void initialState(SaveState& s) {
    s.rt3d = mtModelKind == 1;
    s.advectionOn = mtAdvection && mtTrnop.advection;
    s.dispersionOn = mtDispersion && mtTrnop.dispersion;
    s.sourceSinkOn = mtSourceSink && mtTrnop.sourceSink;
    s.reactionOn = (mtChemical || mtrtChemical) && mtTrnop.reaction;
    s.concentrationOn = mtOutput && mtOutput->savucn;
    s.massBalanceOn = mtOutput && mtOutput->chkmas;
    // Without a basic package the prefix is "filename", so the derived names are never built on an
    // empty one.
    const std::string basic = mtBasic ? mtiSaveName(mtBasic->fileName) : std::string("filename");
    s.prefix.set(cutAtPeriod(basic));
    s.lastPrefix = s.prefix.str();
    s.superName = s.lastPrefix + superExtension(s);
    s.directory = mtSaveDirectory;
    // The last saved directory comes first, then the project's. A separator is added if missing,
    // so "runs" becomes "runs/" and can be joined directly to a file name.
    if (s.directory.empty()) s.directory = daProjectDirectory();
    if (!s.directory.empty() && s.directory.back() != '/' && s.directory.back() != '\\') s.directory += '/';
    s.basic.set(basic);
    s.flow.set(hffFile);
    if (mtAdvection) s.advection.set(mtiSaveName(mtAdvection->fileName));
    if (mtDispersion) s.dispersion.set(mtiSaveName(mtDispersion->fileName));
    if (mtSourceSink) s.sourceSink.set(mtiSaveName(mtSourceSink->fileName));
    if (mtChemical)
        s.reaction.set(mtiSaveName(mtChemical->fileName));
    else if (mtrtChemical)
        s.reaction.set(mtiSaveName(mtrtChemical->fileName));
    if (mtOutput) {
        s.output.set(mtOutput->outputFile);
        s.concentration.set(mtOutput->concentrationPrefix + ".con");
        s.rt3dPrefix.set(mtOutput->concentrationPrefix);
        s.rt3dExtension.set(mtOutput->concentrationExtension);
        s.massBalance.set(mtOutput->massBalanceFile);
        s.printHeadsAndFlow = mtOutput->printHeadsAndFlow ? 1 : 0;
    }
    s.dataSetSuper.set(s.lastPrefix + ".dss");
}

}  // namespace

void mtWriteModel() {
    SaveState s;
    initialState(s);
    bindAndEnable(s);
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kSaveSimulationDialog;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        // Cancel leaves the records as they were: the dialog edits only its
        // own copies of the names.
        if (code == EV_CANCEL || code == EV_CLOSE) {
            tkRestoreBoundValues(kSaveSimulationDialog);
            break;
        }
        if (code == kUpdate) {
            update(s);
        } else if (code == kSuperButton) {
            chooseSuperFile(s);
        } else if (code == EV_ENTER) {
            // A refused or failed save returns false and the loop goes on with the user's names
            // still in place.
            if (save(s)) break;
        }
    }
    // Runs on both ways out and copies from the record, not from the dialog's state, so a check
    // box changed before Cancel does not reach the defaults.
    if (mtOutput) mtDefaults.printHeadsAndFlow = mtOutput->printHeadsAndFlow;
    tkCloseWindow(kSaveSimulationDialog);
}
