/*
 * Recognizes FEMWATER files by their first word, reads a super file together with the geometry,
 * boundary-condition and canal files it names, and writes such a set back. The two openers hand an
 * open file to openByKind, which reads the first word and passes the file, positioned just behind
 * it, to the matching reader. Reading a super file overwrites entries of the shared table
 * fwFileNames, and saving takes its names from there. Boundary conditions and canals need a mesh
 * in memory, so a super file has to name its geometry first unless a mesh is already loaded.
 */
#include "work/models/femwater/files/super_file.h"

#include <cctype>
#include <cstring>
#include <string>

#include "data/files/card_file.h"
#include "data/files/object_deleters.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_file.h"
#include "data/models/femwater/canals/canal_file.h"
#include "data/models/femwater/canals/canal_network.h"
#include "data/models/femwater/femwater_model.h"
#include "work/models/femwater/files/bc_file.h"
#include "work/models/femwater/files/geometry_file.h"
#include "platform/system/atomic_file.h"
#include "platform/system/files.h"
#include "foundation/file_names.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

// The order must follow FwFileName, because fwiGetSuperCardType returns the index of the match as
// the card. Each entry has four letters, the only word length that function accepts.
const char* const fwFileNameCards[FW_FILE_NAME_COUNT] = {"GEOM", "BCFT", "CANL", "PRTF", "ICHD", "ICCN",
                                                          "FLPH", "PSOL", "MSOL", "VSOL", "CSOL"};
const char* const fwDefaultFileNames[FW_FILE_NAME_COUNT] = {
    "femwater.3dm", "femwater.3bc", "femwater.can", "femwater.out", "femwater.phd", "femwater.con",
    "femwater.phd", "femwater.phd", "femwater.mcn", "femwater.vel", "femwater.con"};
const char* const fwUpdateExtensions[FW_FILE_NAME_COUNT] = {".3dm",  ".3bc", ".can", ".out", nullptr, nullptr,
                                                            nullptr, ".phd", ".mcn", ".vel", ".con"};

// Holds the same names as fwDefaultFileNames, so the table is usable before fwResetFileNames has
// run. A default changed in one place has to be changed in the other.
char fwFileNames[FW_FILE_NAME_COUNT][FW_FILE_NAME_SIZE] = {
    "femwater.3dm", "femwater.3bc", "femwater.can", "femwater.out", "femwater.phd", "femwater.con",
    "femwater.phd", "femwater.phd", "femwater.mcn", "femwater.vel", "femwater.con"};
char fwFemwaterDirectory[256] = {};
std::string fwSuperFilePath;

namespace {

constexpr int kOpenFileType = 101;
// Bounds the first word, so that a binary file without blanks is given up after 255 characters
// instead of being collected whole.
constexpr std::size_t kMaxWord = 255;

// Nodes without elements already count as a mesh, and so do elements without nodes.
bool has3DMesh() { return me3DMesh.nodes.first || me3DMesh.elements.first; }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A name of the file as it is read: '\' separators become '/', and a
// relative name is found in the super file's folder.
std::string resolve(const std::string& directory, const std::string& name) {
    const std::string normal = platformNormalizePath(name);
    if (!normal.empty() && normal[0] == '/') return normal;
    // The directory is joined as it stands and so must end in a separator. With "/a/" the name
    // "b\c.3dm" becomes "/a/b/c.3dm"; an empty directory leaves the name relative to the working
    // directory.
    return directory + normal;
}

std::string fileNamePart(const char* path) {
    std::string name = path ? path : "";
    return daExtractFileName(name);
}

// The answer starts as 0, so a question that sets nothing counts as declined.
bool ask(const char* text) {
    unsigned char ok = 0;
    gnInquiry(mkInquiry, text, &ok);
    return ok != 0;
}

void stopNamed(const char* format, const std::string& name) {
    gnMessage(mkStop, gnFormatText(format, name.c_str()).c_str());
}

// Replaces the 3D mesh with the geometry file (open, behind its first
// word); the reader closes the file.
int readGeometry(std::FILE* file, const char* name) {
    const int result = daRead3DMeshData(file, name);
    // The reader leaves the file to its caller when it stopped.
    if (result != 0) std::fclose(file);
    return result;
}

void replaceMesh() {
    daDelete3DMesh();
    fwInitializeModel();
}

// Run before a boundary-condition file is read, so that the reader fills a newly initialized model
// and not the previous one.
void freshModel() {
    fwDeleteModel();
    fwInitializeModel();
}

}  // namespace

void fwResetFileNames() {
    for (int i = 0; i < FW_FILE_NAME_COUNT; ++i)
        std::snprintf(fwFileNames[i], FW_FILE_NAME_SIZE, "%s", fwDefaultFileNames[i]);
}

bool fwSetFemwaterDirectory(const std::string& directory) {
    std::string dir = platformNormalizePath(directory);
    if (!dir.empty() && dir.back() != '/') dir += '/';
    // The test runs after the '/' is added and leaves room for the terminator: at most 255
    // characters fit, separator included. Nothing has been copied yet when it refuses, so the old
    // directory stays whole.
    if (dir.size() >= sizeof fwFemwaterDirectory) return false;
    std::snprintf(fwFemwaterDirectory, sizeof fwFemwaterDirectory, "%s", dir.c_str());
    return true;
}

int fwiGetFemwaterFileType(std::FILE* file) {
    if (!file) return fwNotFemwaterFile;
    int c = 0;
    // Leaves c at the first character that is not a blank, or at EOF for an empty file, which then
    // falls through with an empty word and matches no kind.
    while ((c = std::fgetc(file)) != EOF && std::isspace(c)) {
    }
    std::string word;
    while (c != EOF && !std::isspace(c)) {
        if (word.size() >= kMaxWord) return fwNotFemwaterFile;
        word.push_back(static_cast<char>(std::tolower(c)));
        c = std::fgetc(file);
    }
    // The reader goes on from just behind the word: the blank that ended it
    // goes back.
    if (c != EOF) std::ungetc(c, file);
    if (word == "3dfemgeo") return fwGeometryFile;
    if (word == "3dfemwbc") return fwBCFile;
    if (word == "canal") return fwCanalFile;
    if (word == "femsup") return fwSuperFile;
    return fwNotFemwaterFile;
}

// Moves the cursor behind the word only when a card is recognized, so the caller can read the file
// name next from the same line.
int fwiGetSuperCardType(DaLine& line) {
    const char* p = line.cursor ? line.cursor : "";
    while (*p && isBlank(*p)) ++p;
    const char* end = p;
    while (*end && !isBlank(*end)) ++end;
    const std::size_t length = static_cast<std::size_t>(end - p);
    // The length is settled before the copy, so the four characters and their terminator fill word
    // exactly.
    if (length != 4) return fwSuperCardNone;
    char word[5] = {};
    for (std::size_t i = 0; i < 4; ++i) word[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(p[i])));
    int card = fwSuperCardNone;
    for (int i = 0; i < FW_FILE_NAME_COUNT; ++i)
        if (std::strcmp(word, fwFileNameCards[i]) == 0) card = i;
    // MCGS gets the value FW_FILE_NAME_COUNT, one past the last name. A caller has to sort it out
    // before using the card as an index into fwFileNames.
    if (std::strcmp(word, "MCGS") == 0) card = fwSuperCardMCGS;
    if (card != fwSuperCardNone) line.cursor = end;
    return card;
}

int fwiReadFemwaterSimulation(std::FILE* superFile, const char* directory) {
    // Owns the super file from here on, so it is closed on every return. The files named by the
    // cards are closed below when they are refused, and otherwise by their readers.
    DaFile owned(superFile);
    if (!superFile) return 1;
    const std::string dir = directory ? directory : "";
    gnBusyCursor(1);
    DaLine line("fwiReadFemwaterSimulation");
    int result = 1;
    int lineNumber = 1;  // the first word stood on the first line
    // The rest of the first line is no card.
    for (int c = std::fgetc(superFile); c != EOF && c != '\n'; c = std::fgetc(superFile)) {
    }
    while (daReadLine(line, superFile)) {
        ++lineNumber;
        const int card = fwiGetSuperCardType(line);
        if (card == fwSuperCardNone || card == fwSuperCardMCGS) continue;
        std::string name;
        daGetToken(line, name);
        // A name needs its terminator within FW_FILE_NAME_SIZE, so 255 characters is the longest
        // accepted. A skipped line leaves the earlier name of that card in the table.
        if (name.size() >= FW_FILE_NAME_SIZE) {
            gnMessage(mkWarning, gnFormatText("The file name on line %d of the super file %s is longer than 255 "
                                              "characters; the line was skipped.",
                                              lineNumber, fwSuperFilePath.c_str())
                                     .c_str());
            continue;
        }
        const std::string stored = platformNormalizePath(name);
        // The name is recorded before the file is looked at, so it stays in the table even when
        // the file is missing, of the wrong kind or declined.
        std::snprintf(fwFileNames[card], FW_FILE_NAME_SIZE, "%s", stored.c_str());
        // Only these three cards lead to a file being read now; the other eight just record their
        // names.
        if (card != fwGeometryName && card != fwModelName && card != fwCanalName) continue;

        const std::string path = resolve(dir, stored);
        // An empty name counts as a missing file; opening the resolved path would try the bare
        // directory.
        std::FILE* file = stored.empty() ? nullptr : std::fopen(path.c_str(), "rb");
        if (!file) {
            stopNamed("Error: the file %s does not exist", stored);
            continue;
        }
        // Besides telling the kind, this moves the file behind its first word, which is where the
        // readers expect to start.
        const int kind = fwiGetFemwaterFileType(file);
        if (card == fwGeometryName) {
            if (kind != fwGeometryFile) {
                stopNamed("Error: the file %s is not a FEMWATER geometry file", stored);
                std::fclose(file);
                continue;
            }
            if (has3DMesh()) {
                if (!ask("Only one mesh can be displayed; delete existing mesh?")) {
                    std::fclose(file);
                    continue;
                }
                replaceMesh();
            }
            result = readGeometry(file, stored.c_str());
        } else if (card == fwModelName) {
            if (kind != fwBCFile) {
                stopNamed("Error: the file %s is not a FEMWATER Model file", stored);
                std::fclose(file);
                continue;
            }
            // Judged when the card is reached: a geometry card further down the super file does
            // not help a BCFT card that comes before it. The CANL branch below works the same way.
            if (!has3DMesh()) {
                std::fclose(file);
                gnMessage(mkWarning, "A 3D Mesh must exist before importing Model data.");
                continue;
            }
            freshModel();
            result = fwReadFemwaterBCData(file, stored.c_str());
        } else {
            if (kind != fwCanalFile) {
                stopNamed("Error: the file %s is not a FEMWATER canal file", stored);
                std::fclose(file);
                continue;
            }
            if (!has3DMesh()) {
                std::fclose(file);
                gnMessage(mkWarning, "A 3D Mesh must exist before importing canal reach data.");
                continue;
            }
            // Either list alone is enough to ask. Declining keeps the canals and moves on to the
            // next card, while the CANL name has already been replaced.
            if ((fwReaches || fwReachNodes) &&
                !ask("Importing a Canal file will delete any currently defined canals. ")) {
                std::fclose(file);
                continue;
            }
            fwDeleteAllReaches();
            result = fwiReadFemwaterCanalData(file, stored.c_str());
        }
    }
    gnBusyCursor(0);
    return result;
}

namespace {

// What Read Simulation and File Open share once the file is open. `shown`
// is the name messages give; `declined` what a declined question returns.
int openByKind(std::FILE* file, const std::string& path, const std::string& shown, int declined,
               bool fromFileOpen) {
    // Set before the kind is known, because fwiReadFemwaterSimulation names the super file in its
    // warnings through this variable.
    fwSuperFilePath = path;
    const int kind = fwiGetFemwaterFileType(file);
    switch (kind) {
        case fwGeometryFile:
            if (has3DMesh()) {
                if (!ask("Only one mesh can be displayed; delete existing mesh?")) {
                    std::fclose(file);
                    return declined;
                }
                replaceMesh();
            }
            readGeometry(file, shown.c_str());
            return 0;
        case fwBCFile:
            if (!has3DMesh()) {
                std::fclose(file);
                gnMessage(mkWarning, "A 3D Mesh must exist before importing BC data.");
                return 1;
            }
            if (!ask("Importing a BC file will delete any currently defined boundary conditions. ")) {
                std::fclose(file);
                // Read Simulation passes 1 for a declined question and File Open passes 0, so the
                // same answer reaches the two callers differently.
                return declined;
            }
            freshModel();
            fwReadFemwaterBCData(file, shown.c_str());
            return 0;
        case fwSuperFile: {
            // Relative names are found beside the super file, however it
            // was chosen.
            std::string directory;
            daExtractDirectory(path.c_str(), directory);
            return fwiReadFemwaterSimulation(file, directory.c_str());
        }
        case fwCanalFile:
            std::fclose(file);
            // A canal file is not read here. File Open gets the kind, 2, which its caller can tell
            // from the 0 and 1 of the other branches; Read Simulation gets 1.
            return fromFileOpen ? fwCanalFile : 1;
        default:
            std::fclose(file);
            stopNamed("Error: the file %s is not a FEMWATER file.  Please check the file.", shown);
            return 1;
    }
}

}  // namespace

int fwOpenFemwaterFile() {
    std::string directory, name;
    if (!ouGetOpenFileName("Choose a FEMWATER file:", directory, name, kOpenFileType, "*.fws")) return 1;
    gnBusyCursor(1);
    const std::string path = directory + name;
    // The chosen folder also becomes the one Save Simulation writes to. fwReadFemwaterFile leaves
    // that directory alone.
    fwSetFemwaterDirectory(directory);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        stopNamed("Error: the file %s does not exist", name);
        gnBusyCursor(0);
        return 1;
    }
    const int result = openByKind(file, path, name, 1, false);
    gnBusyCursor(0);
    return result;
}

int fwReadFemwaterFile(const char* path) {
    const std::string full = path ? path : "";
    const std::string shown = fileNamePart(full.c_str());
    std::FILE* file = std::fopen(full.c_str(), "rb");
    if (!file) {
        stopNamed("Error: the file %s does not exist", shown);
        gnBusyCursor(0);
        return 1;
    }
    return openByKind(file, full, shown, 0, true);
}

std::string fwiSavedName(const char* name) {
    std::string text = name ? name : "";
    return daExtractFileName(text);
}

// The super file is opened first but committed last, after the geometry, boundary-condition and
// canal files have been written. Each failure on the way returns before gnCommitSave, while the
// card lines exist only in the text in memory.
bool fwiWriteFemwaterSimulationFiles(const std::string& directory, const std::string& superName) {
    const FemwaterModelRecord& m = FemwaterModel;
    const std::string superPath = directory + fwiSavedName(superName.c_str());
    PlatformAtomicFile file;
    if (!file.open(superPath)) {
        gnMessage(mkStop, file.failureText().c_str());
        return false;
    }
    std::string text = "FEMSUP\n";
    auto card = [&text](int which, const std::string& name) {
        // The default geometry name gives GEOM, a tab and "femwater.3dm" in quotes.
        text += gnFormatText("%s\t\"%s\"\n", fwFileNameCards[which], name.c_str());
    };
    // The files the super file names are written first: a super file that
    // names a file which failed is never left behind.
    const std::string geometry = fwiSavedName(fwFileNames[fwGeometryName]);
    card(fwGeometryName, geometry);
    if (!fwWriteFemwaterGeometry((directory + geometry).c_str())) return false;
    const std::string model = fwiSavedName(fwFileNames[fwModelName]);
    card(fwModelName, model);
    if (!fwWriteFemwaterBCData((directory + model).c_str())) return false;
    // Without both reaches and reach nodes there is no canal file and no CANL card, so the super
    // file does not point to a stale one.
    if (fwReaches && fwReachNodes) {
        const std::string canals = fwiSavedName(fwFileNames[fwCanalName]);
        card(fwCanalName, canals);
        if (!fwWriteFemwaterCanalData((directory + canals).c_str())) return false;
    }
    // Type 0 is flow only and type 1 transport only; any other type leaves both flags false and
    // can receive the cards of both sides.
    const bool flowOnly = m.simulationType == 0, transportOnly = m.simulationType == 1;
    // From here on the names go out as the table holds them, folders included, because these files
    // are only named and not written here.
    card(fwPrintedOutputName, fwFileNames[fwPrintedOutputName]);
    // With hotStart 1 a flow-only run gets ICHD but not ICCN, a transport-only run gets ICCN but
    // not ICHD, and a coupled run gets both.
    if ((m.pressureHeadSource == 1 || m.hotStart == 1) && !transportOnly)
        card(fwICPressureHeadName, fwFileNames[fwICPressureHeadName]);
    if ((m.concentrationSource == 1 || m.hotStart == 1) && !flowOnly)
        card(fwICConcentrationName, fwFileNames[fwICConcentrationName]);
    if (m.hotStart == 0 && transportOnly) card(fwFlowPressureHeadName, fwFileNames[fwFlowPressureHeadName]);
    if (m.savePressureHead && !transportOnly)
        card(fwPressureHeadSolutionName, fwFileNames[fwPressureHeadSolutionName]);
    if (m.saveMoistureContent && !transportOnly) card(fwMoistureSolutionName, fwFileNames[fwMoistureSolutionName]);
    if (m.saveVelocity && !transportOnly) card(fwVelocitySolutionName, fwFileNames[fwVelocitySolutionName]);
    if (m.saveConcentration && !flowOnly)
        card(fwConcentrationSolutionName, fwFileNames[fwConcentrationSolutionName]);
    // A short write is marked on the file ahead of the commit, so it is handled at the same place
    // as a failed commit.
    if (std::fwrite(text.data(), 1, text.size(), file.file()) != text.size()) file.fail(0);
    if (!gnCommitSave(file)) return false;
    // Changed only after the commit, so a failed save keeps the previous path.
    fwSuperFilePath = superPath;
    return true;
}
