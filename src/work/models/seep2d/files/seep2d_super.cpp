// The SEEP2D super file and the commands that read a SEEP2D file: Read
// Simulation of the SEEP2D menu and File Open of a super file.
#include <cctype>
#include <cstdio>
#include <string>

#include "data/files/card_file.h"
#include "data/mesh/mesh.h"
#include "work/models/seep2d/files/seep2d_files.h"
#include "data/models/seep2d/seep2d_model.h"
#include "data/models/seep2d/seep2d_datasets.h"
#include "data/files/object_deleters.h"
#include "work/display/contour/contour.h"
#include "platform/system/files.h"
#include "foundation/file_names.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

// The first word of a line, lowercased, and where it ends.
std::string spiFirstWord(const std::string& line, std::size_t* end) {
    // "  SEEP dam.geo" gives "seep" and an end of 6, the place just after the word. A blank line
    // gives an empty word, which matches no keyword. The cast to unsigned char is needed because
    // tolower is undefined for negative values.
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::string word;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n')
        word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(line[i++]))));
    *end = i;
    return word;
}

std::string spiLineText(const DaLine& line) { return std::string(line.buffer.data(), line.length); }

void spiStopMissing(const std::string& name) {
    tkBeep();
    gnMessage(mkStop, gnFormatText("Error: the file %s does not exist", name.c_str()).c_str());
}

// A file named by the super file, relative to its folder unless absolute;
// either separator, any letter case of an existing name.
std::string spiResolve(const std::string& directory, const std::string& name) {
    const std::string normal = platformNormalizePath(name);
    // The directory is joined without adding a separator, so it has to end in one. The name is
    // normalized before the test for an absolute path.
    const std::string path = !normal.empty() && normal[0] == '/' ? normal : directory + normal;
    const std::string found = platformFindFileCaseInsensitive(path);
    // When nothing matches, the path as built is returned, and it is the caller's fopen that fails
    // and reports it.
    return found.empty() ? path : found;
}

// Asks before a read replaces the 2D mesh; true to go on (the SEEP2D data
// then deleted).
bool spiMayReplaceMesh(const char* question) {
    // Without a mesh there is nothing to ask, but other SEEP2D data may remain and is deleted all
    // the same. After a refusal everything is as it was.
    if (!me2DMesh.nodes.first) {
        spDeleteSeep2DData();
        return true;
    }
    unsigned char ok = 0;
    gnInquiry(mkInquiry, question, &ok);
    if (!ok) return false;
    spDeleteSeep2DData();
    return true;
}

// Step 3 on of Read Simulation, for a chosen or a given path. False when a
// file was read.
bool spiReadSeep2DPath(std::FILE* file, const std::string& path) {
    // Takes over the file: each path below closes it, here or in the reader it is handed to. The
    // super file path is stored before the type is known, so it changes even when the user then
    // declines the read.
    spSetName(seep2dModel.superFilePath, path.c_str(), "super file path");
    DaLine line("spReadSeep2DFile");
    std::string first;
    if (daReadLine(line, file)) first = spiLineText(line);
    const int kind = spiGetSeep2DFileType(first);
    if (kind == spGeometryFile) {
        if (!spiMayReplaceMesh("Only one 2D mesh can be displayed; delete existing mesh?")) {
            std::fclose(file);
            return true;
        }
        // The readers return 0 for success, so the comparison turns that into this function's
        // false.
        return spiReadSeep(file, path.c_str()) != 0;
    }
    if (kind == spSolutionMeshFile) {
        if (!spiMayReplaceMesh("Importing a Solution mesh file will delete any current Seep 2D data. ")) {
            std::fclose(file);
            return true;
        }
        return spiReadSeep2DSolutionMesh(file, path.c_str()) != 0;
    }
    std::string directory;
    daExtractDirectory(path.c_str(), directory);
    // Reading goes on after the keyword line. The question about an existing mesh is not asked
    // here but at the card that names a geometry file, so a super file without one leaves the mesh
    // alone.
    const bool result = spiReadSeep2DSimulation(file, directory.c_str());
    std::fclose(file);
    return result;
}

}  // namespace

void spDeleteSeep2DData() {
    Seep2DModel& m = seep2dModel;
    // Conditions hang on the nodes, so they are removed while the nodes still exist.
    spDeleteAllSeep2DBCs();
    daDelete2DMesh();
    cnInvalidateTinContours();
    me2DMesh.nodes.maxId = 0;
    me2DMesh.elements.maxId = 0;
    // Refers to an element of the mesh just deleted, so it must not outlive it.
    meLastHitSubTriangle = SubTriangle{nullptr, 0};
    m.title[0] = '\0';
    std::snprintf(m.outputGeometryFile, SP_NAME_SIZE, "%s", "seep2d.geo");
    std::snprintf(m.solutionFile, SP_NAME_SIZE, "%s", "seep2d.sol");
    spDeleteSolutionDataSets();
    m.totalFlowrate = 0.0;
}

int spiGetSeep2DFileType(std::string& line) {
    std::size_t end = 0;
    const std::string word = spiFirstWord(line, &end);
    // A geometry file has no keyword, as its first line is a free title, so whatever is not
    // recognised, an empty line included, counts as one. A recognised keyword is cut from the
    // line, while a title is left whole.
    int kind = spGeometryFile;
    if (word == "seepsuper")
        kind = spSuperFile;
    else if (word == "seepsolmesh")
        kind = spSolutionMeshFile;
    if (kind != spGeometryFile) line.erase(0, end);
    return kind;
}

int spiGetSuperCardType(std::string& line) {
    // The position in this table is the card number that spiReadSeep2DSimulation tests for, and 4
    // stands for no match, so a new card also means changing those numbers. The whole word has to
    // match, in any letter case.
    static const char* const kCards[] = {"seep", "odat", "ogeo", "dset"};
    std::size_t end = 0;
    const std::string word = spiFirstWord(line, &end);
    for (int i = 0; i < 4; ++i)
        if (word == kCards[i]) {
            line.erase(0, end);
            return i;
        }
    return 4;
}

// Returns false as soon as one geometry file has been read, even if another card fails, and true
// when none was. A bad card is reported and the loop goes on to the next. The super file itself is
// left open for the caller to close.
bool spiReadSeep2DSimulation(std::FILE* file, const char* directory) {
    Seep2DModel& m = seep2dModel;
    spSetName(m.directory, directory, "super file's folder");
    DaLine line("spiReadSeep2DSimulation");
    bool result = true;
    gnBusyCursor(1);
    while (daReadLine(line, file)) {
        std::string text = spiLineText(line);
        const int card = spiGetSuperCardType(text);
        if (card == 4) continue;
        std::string name;
        const char* p = text.c_str();
        if (!daGetToken(p, name)) continue;
        if (card == 1) {
            spSetName(m.outputFile, name.c_str(), "printed output file name");
            continue;
        }
        if (card == 2) {
            spSetName(m.outputGeometryFile, name.c_str(), "output geometry file name");
            continue;
        }
        if (card == 3) {
            spSetName(m.solutionFile, name.c_str(), "solution file name");
            continue;
        }
        spSetName(m.inputFile, name.c_str(), "geometry file name");
        const std::string path = spiResolve(m.directory, name);
        // Binary mode leaves carriage returns in the lines; the readers strip them or treat them
        // as blanks.
        std::FILE* geometry = std::fopen(path.c_str(), "rb");
        if (!geometry) {
            spiStopMissing(name);
            continue;
        }
        DaLine head("spiReadSeep2DSimulation");
        std::string first;
        if (daReadLine(head, geometry)) first = spiLineText(head);
        // Reading a line here does no harm, since spiReadSeep rewinds. A super file or solution
        // mesh named by this card is refused, so super files do not nest.
        if (spiGetSeep2DFileType(first) != spGeometryFile) {
            tkBeep();
            gnMessage(mkStop, gnFormatText("Error: the file %s is not a Seep 2D geometry file", name.c_str()).c_str());
            std::fclose(geometry);
            continue;
        }
        // A second geometry card finds the mesh of the first and asks about it in the same way.
        // The old mesh must go before the call below, because spiReadSeep refuses to read over
        // one.
        if (me2DMesh.nodes.first) {
            unsigned char ok = 0;
            gnInquiry(mkInquiry, "Only one mesh can be displayed; delete existing mesh?", &ok);
            if (!ok) {
                std::fclose(geometry);
                continue;
            }
            spDeleteSeep2DData();
        }
        if (spiReadSeep(geometry, path.c_str()) == 0) result = false;
    }
    gnBusyCursor(0);
    return result;
}

// Returns false only when a file was read; a cancelled dialog or a file that does not open gives
// true.
bool spOpenSeep2DFile() {
    Seep2DModel& m = seep2dModel;
    std::string directory, name;
    std::string initial = m.superFilePath;
    // Cuts the last path down to its file name, which the dialog then offers.
    daExtractFileName(initial);
    if (!ouGetOpenFileName("Choose a Seep 2D file:", directory, name, 44, initial.c_str())) return true;
    const std::string path = directory + name;
    gnBusyCursor(1);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        gnBusyCursor(0);
        spiStopMissing(name);
        return true;
    }
    const bool result = spiReadSeep2DPath(file, path);
    gnBusyCursor(0);
    return result;
}

// The result has the opposite sense to spOpenSeep2DFile: true means that the file could be opened,
// whatever the read then did, and false that it could not. The handle passed in is only tested for
// null, and with a handle the path must not be null.
bool spReadSeep2DFile(std::FILE* file, const char* path) {
    if (!file) {
        spiStopMissing(path ? path : "");
        return false;
    }
    // The caller keeps its own handle: read through one of ours.
    std::FILE* own = std::fopen(path, "rb");
    if (!own) {
        spiStopMissing(path);
        return false;
    }
    // This closes the handle it is given, which is the other reason for opening a separate one.
    spiReadSeep2DPath(own, path);
    return true;
}
