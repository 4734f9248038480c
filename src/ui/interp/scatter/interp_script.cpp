// The Interpolate -> Object dialog and interpolation scripts: the writer
// that records one interpolation with its options as an entry, and the
// reader that replays a script's entries through the drivers.
#include <cstdio>
#include <cstring>
#include <string>

#include "data/datasets/dataset.h"
#include "data/files/card_file.h"
#include "ui/common/path_text.h"
#include "data/interp/frame/interp_options.h"
#include "work/interp/frame/interpolate.h"
#include "data/interp/kriging/kriging.h"
#include "data/interp/scatter/scatter.h"
#include "work/interp/scatter/interp_object.h"
#include "ui/interp/scatter/interp_script.h"
#include "data/interp/scatter_options.h"
#include "platform/system/atomic_file.h"
#include "data/tin/tin.h"
#include "toolkit/controls/controls.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/services/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"


namespace {

constexpr int kInterpScriptDialog = 158;
constexpr int kFileButton = 3;
constexpr int kNameEdit = 4;
constexpr int kMapCheck = 5;
constexpr int kFileStatic = 6;
// The radio ids follow their group's id, and the selection counts from the first radio: 11 gives 0
// and 12 gives 1.
constexpr int kSaveGroup = 10;
constexpr int kInterpolateRadio = 11;
constexpr int kSaveRadio = 12;
// Its radios are 14 and 15. Selection 1 replaces the script and 0 appends to it.
constexpr int kModeGroup = 13;
constexpr int kNameCapacity = 255;  // 254 characters and the terminator

void showScriptFile(bool chosen) {
    if (!chosen) {
        tkSetLabel(kInterpScriptDialog, kFileStatic, "NOT DEFINED");
        return;
    }
    std::string shown;
    daAbbreviatePath(scriptFileName.c_str(), shown, 170);
    tkSetLabel(kInterpScriptDialog, kFileStatic, shown.c_str());
}

// Greys or enables whatever matters only when saving to a script: the replace/append group with
// its two radios, the file button and the file name.
void enableScriptControls(bool on) {
    for (int id : {kModeGroup, kModeGroup + 1, kModeGroup + 2, kFileButton, kFileStatic}) {
        if (on)
            tkEnableControl(kInterpScriptDialog, id);
        else
            tkDisableControl(kInterpScriptDialog, id);
    }
}

// The directory and name the file dialogs start from.
void startingPlace(bool chosen, std::string& directory, std::string& name) {
    if (chosen) {
        daExtractDirectory(scriptFileName.c_str(), directory);
        name = scriptFileName;
        daExtractFileName(name);
        // A stored script name without a directory part falls back to the start directory, while
        // its file name is kept.
        if (directory.empty()) ouGetStartDirectory(directory);
    } else {
        ouGetStartDirectory(directory);
        name = "filename.srp";
    }
}

}  // namespace

// Edits go into local copies and reach the shared settings only after OK. The cancelled flag is
// set at the start and cleared as the last step, so a caller that sees 0 knows the settings were
// taken over.
void scInterpolateToObjectDialog(const char* title, std::uint8_t* cancelled) {
    *cancelled = 1;
    char name[kNameCapacity];
    std::snprintf(name, sizeof name, "%s", interpolatedDataSetName.c_str());
    std::int8_t map = mapInterpolation ? 1 : 0;
    std::int32_t save = saveSettingsToScript;
    std::int32_t mode = scriptCreateReplace;
    bool chosen = !scriptFileName.empty();
    // The file button writes straight into scriptFileName while the dialog is open, so the old
    // name is kept here for a cancel to put back.
    const std::string savedFile = scriptFileName;

    tkSetWindowTitle(kInterpScriptDialog, title, 7);
    tkBindString(kInterpScriptDialog, kNameEdit, name, sizeof name);
    tkBindCheck(kInterpScriptDialog, kMapCheck, &map);
    tkBindSelection(kInterpScriptDialog, kSaveGroup, &save);
    tkBindSelection(kInterpScriptDialog, kModeGroup, &mode);
    if (scMapElevationsOffered)
        tkEnableControl(kInterpScriptDialog, kMapCheck);
    else
        tkDisableControl(kInterpScriptDialog, kMapCheck);
    showScriptFile(chosen);
    enableScriptControls(save == 1);

    bool ok = false;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int n = kInterpScriptDialog;
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_ENTER) {
            tkGetSelection(kInterpScriptDialog, kSaveGroup, &save);
            // Saving needs a file. The continue leaves the dialog open, so the user can pick one
            // or go back to plain interpolation.
            if (save == 1 && !chosen) {
                gnMessage(mkStop, "Error: No script file is specified.");
                continue;
            }
            ok = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        if (code == kInterpolateRadio || code == kSaveRadio) {
            enableScriptControls(code == kSaveRadio);
        } else if (code == kFileButton) {
            // The mode is fetched at the click because the user may have switched it since the
            // dialog opened. Replacing asks for a name to save under, appending for a file to
            // open.
            tkGetSelection(kInterpScriptDialog, kModeGroup, &mode);
            std::string directory, file;
            startingPlace(chosen, directory, file);
            const bool picked = mode == 1 ? ouGetSaveFileName("Enter filename", directory, file, 0)
                                          : ouGetOpenFileName("Enter filename", directory, file, 0);
            if (picked) {
                scriptFileName = directory + file;
                chosen = true;
                showScriptFile(true);
            }
        }
    }
    if (!ok) {
        // Both steps are needed on cancel: the bound locals go back through the toolkit, while
        // scriptFileName was never bound and is put back by hand.
        tkRestoreBoundValues(kInterpScriptDialog);
        scriptFileName = savedFile;
    }
    tkCloseWindow(kInterpScriptDialog);
    if (!ok) return;
    interpolatedDataSetName = name;
    mapInterpolation = map ? 1 : 0;
    saveSettingsToScript = save;
    scriptCreateReplace = mode;
    *cancelled = 0;
}

// ---- Writing -------------------------------------------------------------------------

namespace {

// The words must agree with those in knownTarget and runEntry, or a written entry cannot be
// replayed. A target outside the list falls back to the scatter set of the entry's own dimension.
const char* targetKeyword(int target, bool is2D) {
    switch (target) {
    case 3: return "tin";
    case 6: return "2dmesh";
    case 7: return "2dgrid";
    case 9: return "3dmesh";
    case 10: return "3dgrid";
    case 8: return "2dscat";
    case 11: return "3dscat";
    default: return is2D ? "2dscat" : "3dscat";
    }
}

}  // namespace

// Writes one entry for the active scatter set of the given dimension, in the order the reader
// needs: the set before its data set, then the target, the result name and the options. Without an
// active set no file is touched.
void scWriteInterpolationScript(std::uint8_t is2D, std::uint8_t allTimeSteps, double time, int target) {
    ScatterSet* set = sciActiveScatterSet(is2D ? 8 : 11);
    if (!set) return;
    // Appending builds the longer script beside the old one too, so a
    // failure leaves the blocks written before.
    PlatformAtomicFile out(scriptFileName,
                           scriptCreateReplace == 1 ? PlatformSaveMode::Replace : PlatformSaveMode::Append);
    if (!out.isOpen()) {
        gnMessage(mkStop, out.failureText().c_str());
        return;
    }
    std::FILE* f = out.file();
    DataSet* data = set->vertices.scalarDataSets.active;
    const int setId = sciScatterSetId(set);
    // Only a TIN or scatter target gets an id; other targets write 0. The reader checks that the
    // number is there but does not use it.
    int targetId = 0;
    if (target == 3 && tnActiveTin) targetId = tnActiveTin->id;
    if (target == 8 || target == 11) targetId = setId;
    // The heading is written when the file is started afresh; an appended entry begins at its BI
    // card. The reader accepts both cards without acting on them.
    if (scriptCreateReplace == 1) std::fprintf(f, "ISCRIPT\n");
    std::fprintf(f, "BI\n");
    // The dimension flag is 0 for 2D and 1 for 3D. A 2D set with id 3 named wells is written as SS
    // 0 3 "wells", and the reader needs both id and name to find it again.
    std::fprintf(f, "SS %d %d \"%s\"\n", is2D ? 0 : 1, setId, set->name);
    // Reals are written so that they read back equal.
    std::fprintf(f, "DS \"%s\" %d %.17g\n", data ? data->name.c_str() : "", allTimeSteps ? 1 : 0, time);
    std::fprintf(f, "IO %s %d\n", targetKeyword(target, is2D), targetId);
    std::fprintf(f, "FN \"%s\"\n", interpolatedDataSetName.c_str());
    inWriteInterpolationScriptOptions(f, is2D, allTimeSteps, data);
    gnCommitSave(out);
}

// ---- Reading -------------------------------------------------------------------------

int scGetScriptCardCode(std::string& line) {
    // A card's position in this table is its code and must match the case labels in readCard, so
    // inserting a card in the middle would shift the later ones. 17, one past the end, means blank
    // or unknown.
    static const char* const kCards[] = {"ISCRIPT", "BI", "SS", "DS", "IO", "FN", "IM", "NF", "DE",
                                         "NC",      "IW", "NW", "BW", "ZS", "TV", "EI", "KT"};
    std::size_t start = line.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return 17;
    std::size_t end = line.find_first_of(" \t\r\n", start);
    if (end == std::string::npos) end = line.size();
    const std::string word = line.substr(start, end - start);
    for (int code = 0; code < 17; ++code) {
        // The whole word has to match, in either case: "de" gives 8, "DEX" gives 17.
        if (word.size() == std::strlen(kCards[code]) && strncasecmp(word.c_str(), kCards[code], word.size()) == 0) {
            // The keyword and what stands before it are cut off, so the arguments remain for the
            // token readers: "  KT 1" returns 16 and leaves " 1". An unknown line is left
            // unchanged for its caller.
            line.erase(0, end);
            return code;
        }
    }
    return 17;
}

namespace {

// What one card leaves for those after it. SS sets the dimension and the set, DS looks in that
// set, IO names the target and EI runs with the lot. BI resets nothing, so values last until
// another card replaces them. The path is borrowed and must outlive the run.
struct ScriptState {
    const char* path;
    std::FILE* file = nullptr;
    int lineNumber = 0;
    int dimension = 0;  // of the last SS card
    ScatterSet* set = nullptr;
    DataSet* dataSet = nullptr;
    std::string target;
};

// Returns false in every case, so a card can report the error and stop the script in one return
// statement.
bool mismatch(const char* card, int line) {
    tkBeep();
    gnMessage(mkStop, gnFormatText("Error: card mismatch for %s card on line %d.  Please check the file.", card, line)
                          .c_str());
    return false;
}

// The result is the method number of the given dimension, and the numbers differ: "idw" is 1 in 2D
// but 0 in 3D, "nnb" is 3 but 1. "lin" and "clt" give -1 in 3D. Unlike the card names, these words
// are case sensitive.
int methodFromKeyword(const std::string& word, bool is2D) {
    static const char* const k2D[] = {"lin", "idw", "clt", "nnb", "krg"};
    static const char* const k3D[] = {"idw", "nnb", "krg"};
    const int count = is2D ? 5 : 3;
    for (int k = 0; k < count; ++k)
        if (word == (is2D ? k2D[k] : k3D[k])) return k;
    return -1;
}

int nodalFromKeyword(const std::string& word) {
    if (word == "cnst") return 0;
    if (word == "grad") return 1;
    if (word == "quad") return 2;
    return -1;
}

// The step whose time is the card's; files written with six decimals find
// their step by the same text.
DataSetTimeStep* stepAtTime(DataSet* data, double time) {
    // The exact pass comes first, so steps that differ beyond the sixth decimal are still told
    // apart when the card holds full precision.
    for (DataSetTimeStep* s = data->timeSteps; s; s = s->next)
        if (s->time == time) return s;
    char wanted[64];
    // For a step at 1/3 and a card reading 0.333333 the numbers differ, but both print as 0.333333
    // and match. If several steps share the text, the first one wins.
    std::snprintf(wanted, sizeof wanted, "%lf", time);
    for (DataSetTimeStep* s = data->timeSteps; s; s = s->next) {
        char text[64];
        std::snprintf(text, sizeof text, "%lf", s->time);
        if (std::strcmp(text, wanted) == 0) return s;
    }
    return nullptr;
}

// The drivers are not told which set or data set to use; the SS and DS cards have made those
// active beforehand. Both scatter targets lead to the same jackknife call. An unknown word does
// nothing, which is why the EI card asks knownTarget first.
void runEntry(const std::string& target) {
    if (target == "tin")
        scInterpolateFromScatteredDataToActiveTin(true);
    else if (target == "2dmesh")
        scInterpolateFromScatteredDataToNodelist(true, 6);
    else if (target == "3dmesh")
        scInterpolateFromScatteredDataToNodelist(true, 9);
    else if (target == "2dgrid")
        scInterpolateFromScatteredDataToGrid(true, 7);
    else if (target == "3dgrid")
        scInterpolateFromScatteredDataToGrid(true, 10);
    else if (target == "2dscat" || target == "3dscat")
        scJackknife(true);
}

// Has to list the same words as runEntry; one missing here would stop the script, and one missing
// there would be passed over silently.
bool knownTarget(const std::string& t) {
    return t == "tin" || t == "2dmesh" || t == "3dmesh" || t == "2dgrid" || t == "3dgrid" || t == "2dscat" ||
           t == "3dscat";
}

// One card; false when it stopped the script (after its message).
bool readCard(int code, DaLine& line, ScriptState& st) {
    // This is the dimension left by earlier cards, 2D before the first SS. The SS card itself must
    // therefore use the value it has just read.
    const bool is2D = st.dimension == 0;
    Interpolation2DOptions& o2 = inOptions2D;
    Interpolation3DOptions& o3 = inOptions3D;
    // A copy of the line number at entry. The kriging card moves the counter in the state on, so
    // its message reads that one instead.
    const int n = st.lineNumber;
    std::string word;
    switch (code) {
    case 0:
    case 1:
        return true;
    case 2: {
        int dimension = 0, id = 0;
        if (!daGetIntToken(line, &dimension) || !daGetIntToken(line, &id) || !daGetToken(line, word))
            return mismatch("SS", n);
        st.dimension = dimension;
        // The old data set is dropped with the old set, so a kriging card before the next DS
        // cannot be given one from another set.
        st.set = nullptr;
        st.dataSet = nullptr;
        ScatterSetList* list = scListOfModule(dimension == 0 ? 8 : 11);
        for (ScatterSet* s = list->first; s; s = s->next)
            if (static_cast<int>(s->id) == id && word == s->name) st.set = s;
        if (!st.set) {
            tkBeep();
            gnMessage(mkStop, gnFormatText("Error: SS card on line %d.  Scatter id does not match any existing "
                                           "scatterpoint sets.",
                                           n)
                                  .c_str());
            return false;
        }
        // Besides being remembered in the state, the set becomes the active one of its list, since
        // runEntry passes no set to the drivers.
        list->active = st.set;
        return true;
    }
    case 3: {
        int all = 0;
        double time = 0.0;
        if (!daGetToken(line, word) || !daGetIntToken(line, &all) || !daGetDoubleToken(line, &time))
            return mismatch("DS", n);
        DataSet* found = nullptr;
        // A DS card before any SS card has no set to search and ends in the same mismatch message
        // as an unknown name.
        if (st.set)
            for (DataSet* d = st.set->vertices.scalarDataSets.first; d; d = d->next)
                if (d->name == word) {
                    found = d;
                    break;
                }
        // A data set the entry's set does not have cannot be interpolated.
        if (!found) return mismatch("DS", n);
        st.dataSet = found;
        st.set->vertices.scalarDataSets.active = found;
        (is2D ? interpolateAllTimeSteps2D : interpolateAllTimeSteps3D) = all ? 1 : 0;
        // When no step has the time, the data set keeps the active step it had. The values are
        // loaded after this choice, so that they belong to the chosen step.
        if (DataSetTimeStep* step = stepAtTime(found, time)) found->activeTimeStep = step;
        vrLoadActiveDataSetValues(&st.set->vertices);
        return true;
    }
    case 4: {
        int id = 0;
        if (!daGetToken(line, word) || !daGetIntToken(line, &id)) return mismatch("IO", n);
        st.target = word;
        return true;
    }
    case 5:
        if (!daGetToken(line, word)) return mismatch("FN", n);
        // The cut at 254 characters keeps the name within the dialog's buffer of 255 with its
        // terminator.
        interpolatedDataSetName = word.substr(0, 254);
        return true;
    case 6: {
        if (!daGetToken(line, word)) return mismatch("IM", n);
        const int method = methodFromKeyword(word, is2D);
        // An unknown method word is no error: the method stays as it was and the script goes on.
        if (method >= 0) (is2D ? o2.method : o3.method) = method;
        inUpdateEffectiveZScale();
        return true;
    }
    case 7: {
        if (!daGetToken(line, word)) return mismatch("NF", n);
        const int nodal = nodalFromKeyword(word);
        if (nodal < 0) return true;
        const int method = is2D ? o2.method : o3.method;
        // The nodal function belongs to the method, so the IM card must come before NF. It goes to
        // the inverse distance options for method 1 in 2D or 0 in 3D, and to the natural neighbour
        // options for 3 or 1. With other methods the card is ignored.
        if (is2D ? method == 1 : method == 0)
            (is2D ? o2.idwNodalFunction : o3.idwNodalFunction) = nodal;
        else if (is2D ? method == 3 : method == 1)
            nbOptions.nodalFunction = nodal;
        return true;
    }
    case 8: {
        double v = 0.0;
        if (!daGetDoubleToken(line, &v)) return mismatch("DE", n);
        o2.defaultExtrapolationValue = v;
        return true;
    }
    case 9:
    case 10: {
        int v[4] = {};
        // Four integers are required in both dimensions. A 3D entry discards the fourth, the local
        // search setting, but stops with a mismatch when it is missing.
        for (int& k : v)
            if (!daGetIntToken(line, &k)) return mismatch(code == 9 ? "NC" : "IW", n);
        if (code == 9) {
            if (is2D) {
                o2.nodalCoefficientsFromAll = v[0];
                o2.nodalQuadrantOption = v[1];
                o2.nodalNumberOfPoints = v[2];
                o2.nodalSearchLocal = v[3];
            } else {
                o3.nodalCoefficientsFromAll = v[0];
                o3.nodalQuadrantOption = v[1];
                o3.nodalNumberOfPoints = v[2];
            }
        } else if (is2D) {
            o2.weightsComputation = v[0];
            o2.weightsQuadrantOption = v[1];
            o2.weightsNumberOfPoints = v[2];
            o2.weightsSearchLocal = v[3];
        } else {
            o3.weightsComputation = v[0];
            o3.weightsQuadrantOption = v[1];
            o3.weightsNumberOfPoints = v[2];
        }
        return true;
    }
    case 11: {
        int from = 0, closest = 0;
        if (!daGetIntToken(line, &from) || !daGetIntToken(line, &closest)) return mismatch("NW", n);
        nbOptions.nodalFunctionsFrom = from;
        nbOptions.closestPoints = closest;
        return true;
    }
    case 12: {
        int extrapolate = 0;
        double window = 0.0;
        if (!daGetIntToken(line, &extrapolate) || !daGetDoubleToken(line, &window)) return mismatch("BW", n);
        nbOptions.extrapolate = extrapolate ? 1 : 0;
        nbOptions.windowPercent = window;
        return true;
    }
    case 13: {
        double v = 0.0;
        if (!daGetDoubleToken(line, &v)) return mismatch("ZS", n);
        // The given scale is also taken as the effective one, replacing what the IM card's update
        // worked out if that came earlier.
        o3.zScale = v;
        o3.zScaleEffective = v;
        return true;
    }
    case 14: {
        double lo = 0.0, hi = 0.0;
        if (!daGetDoubleToken(line, &lo) || !daGetDoubleToken(line, &hi)) return mismatch("TV", n);
        (is2D ? o2.truncate : o3.truncate) = 1;
        // The limits are stored with the 2D options in both dimensions; only the switch that turns
        // truncation on is separate.
        o2.truncateMin = lo;
        o2.truncateMax = hi;
        return true;
    }
    case 15:
        if (!knownTarget(st.target)) {
            tkBeep();
            gnMessage(mkStop, "Error:");
            return false;
        }
        // Runs with whatever the cards have set so far, so EI has to be the last card of its
        // entry.
        runEntry(st.target);
        return true;
    case 16: {
        int type = 0;
        // The kriging data goes on over further lines, which are read directly from the script
        // file. The line counter is passed along so that later messages still name the right line.
        if (!daGetIntToken(line, &type) ||
            !ikReadKrigingCards(st.file, type, st.dataSet, is2D, &st.lineNumber)) {
            tkBeep();
            gnMessage(mkStop, gnFormatText("Error: card mismatch for kriging data on line %d.  Please check the file.",
                                           st.lineNumber)
                                  .c_str());
            return false;
        }
        return true;
    }
    default:
        tkBeep();
        if (n == 1)
            gnMessage(mkStop,
                      gnFormatText("Error: the file %s is not a script file.  Please check the file.", st.path).c_str());
        else
            gnMessage(mkStop, gnFormatText("Error: unknown command on line %d.  Please check the file.", n).c_str());
        return false;
    }
}

}  // namespace

// Replays cards in file order and stops at the first that fails. Entries already run are not
// undone, and options, active sets and the result name stay as the cards left them.
bool sciRunInterpolationScript(const char* scriptPath) {
    DaFile file(std::fopen(scriptPath, "r"));
    if (!file) {
        gnMessage(mkStop, gnFormatText("Error: the file %s does not exist", scriptPath).c_str());
        return false;
    }
    DaLine line("scReadInterpolationScript");
    ScriptState st;
    st.path = scriptPath;
    st.file = file.get();
    while (daReadLine(line, file.get())) {
        // Counted before the blank test, so that the numbers in messages agree with the file as an
        // editor shows it.
        ++st.lineNumber;
        std::string text(line.text());
        if (text.find_first_not_of(" \t\r\n") == std::string::npos) continue;
        const int code = scGetScriptCardCode(text);
        DaLine rest("scReadInterpolationScript");
        rest.assign(text);
        if (!readCard(code, rest, st)) return false;
    }
    // Running out of memory also ends the reading loop, and this keeps a script cut short that way
    // from passing as complete.
    return !line.outOfMemory;
}

// Asks for the script and then for the log; cancelling either dialog returns without a message and
// with nothing run.
void scReadInterpolationScript() {
    std::string directory, name = scriptFileName;
    daExtractDirectory(scriptFileName.c_str(), directory);
    daExtractFileName(name);
    if (directory.empty()) ouGetStartDirectory(directory);
    if (!ouGetOpenFileName("Enter the script file name", directory, name, 0)) return;
    const std::string script = directory + name;
    std::string logDirectory, logName = "script.log";
    ouGetStartDirectory(logDirectory);
    if (!ouGetSaveFileName("Enter the log file name", logDirectory, logName, 0)) return;
    const std::string log = logDirectory + logName;
    {
        // The script is tried before the log is made, so a missing script does not cost the user
        // the contents of an old log.
        DaFile probe(std::fopen(script.c_str(), "r"));
        if (!probe) {
            gnMessage(mkStop, gnFormatText("Error: the file %s does not exist", script.c_str()).c_str());
            return;
        }
    }
    // The log is made empty, as a new file replacing any old one.
    PlatformAtomicFile logFile(log);
    if (!logFile.isOpen()) {
        gnMessage(mkStop, gnFormatText("Error: the file %s does not exist", log.c_str()).c_str());
        return;
    }
    if (!gnCommitSave(logFile)) return;
    // The result can be dropped because the failures found while opening the script or handling
    // its cards have already shown their message.
    sciRunInterpolationScript(script.c_str());
}
