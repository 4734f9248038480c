// The project file: one card per component file, read in the order of the
// file with each component's own reader; and the remembered file names.
#include "data/map/mapfile/map_file.h"
#include "work/geology/sections/section_file.h"
#include "work/geology/solids/solid_file.h"
#include "work/files/project_file.h"

#include <string>
#include <vector>

#include "data/files/card_file.h"
#include "data/files/dataset_files.h"
#include "data/files/file_hooks.h"
#include "work/files/file_open.h"
#include "data/files/material_file.h"
#include "data/grid/grid_faces.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/ortho/ortho.h"
#include "work/interp/scatter/scatter_file.h"
#include "platform/system/atomic_file.h"
#include "platform/system/files.h"
#include "platform/types.h"
#include "data/common/view_hooks.h"
#include "data/geology/boreholes/borehole_file.h"
#include "data/tin/tin_file.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

// Keeps the names under which a project's component files are remembered, and writes and reads the
// project file that lists them. Writing turns the flagged entries of daFileNames into cards.
// Reading goes the other way: a line yields a card code and a file reference, the reference is
// split into a bare name for messages and memory and a resolved path for opening, and the card's
// case passes these to a reader. The readers fill the program's own objects, so nothing is
// collected here, and the order of the cards is the order of loading.
ProjectFileNames daFileNames;
bool daSettingsFileRead = false;

namespace {

// Indexed by ProjectComponent, so the order must follow that enum. A component added there without
// a name here would leave a null pointer, which daResetFileNames would assign to a std::string.
const char* const kDefaultNames[pcComponentCount] = {
    "untitled.mat", "untitled.bor", "untitled.sol", "untitled.xsc", "untitled.map", "untitled.img", "untitled.ini",
    "untitled.tin", "untitled.2dm", "untitled.3dm", "untitled.2dg", "untitled.3dg", "untitled.xy",  "untitled.xyz",
};

// Card codes of the project file.
enum SuperCard : int {
    // These numbers are compared with what daiLookupSuperCard returns, so the two must agree. 12
    // has no entry and the reader skips it. scSettings has to stay the highest, because the reader
    // takes it as the upper bound of the codes it handles.
    scSuper = 0,
    scMat = 1,
    scTin = 2,
    scSolid = 3,
    scXsect = 4,
    scBhole = 5,
    scMesh2D = 6,
    scGrid2D = 7,
    scScat2D = 8,
    scMesh3D = 9,
    scGrid3D = 10,
    scScat3D = 11,
    scMap = 13,
    scData = 14,
    scImage = 15,
    scSettings = 16,
};

// Prepares the display of a 3D grid just read: a grid of type 1 gets an ortho slice, another type
// gets boundary triangle lists. orthoMode is set on both branches, since a previous grid may have
// left the other value, and before the controls are updated.
void setUpGridDisplay() {
    if (gd3DGrid.type == 1) {
        orthoMode = 1;
        orBuildOrthoSlice();
    } else {
        orthoMode = 0;
        gdBuildAllGridBoundaryTrilists();
    }
    daUpdateOrthoControls(1);
}

// A component read from an open stream by a reader that may be missing
// from this build.
template <class Reader>
void readComponent(Reader reader, const char* kind, const std::string& path, const std::string& name) {
    // Tested before the file is opened, so a build without the reader reports that even when the
    // file is missing too.
    if (!reader) {
        daiReportNoReader(name.c_str(), kind);
        return;
    }
    DaFile file(std::fopen(path.c_str(), "r"));
    if (!file) {
        daiReportMissingFile(name.c_str());
        return;
    }
    // The reader's result is not looked at: a component that fails does not stop the project. The
    // stream stays owned by file, which closes it on return.
    reader(file.get(), name.c_str());
}

}  // namespace

const char* daDefaultFileName(int component) {
    // The range check comes first, so pcComponentCount or a negative number gives an empty string
    // instead of reading outside the table.
    return component >= 0 && component < pcComponentCount ? kDefaultNames[component] : "";
}

void daResetFileNames() {
    daFileNames.directory.clear();
    daFileNames.prefix = "untitled";
    daFileNames.project = "untitled.sup";
    for (int i = 0; i < pcComponentCount; ++i) daFileNames.components[i] = kDefaultNames[i];
}

std::string daProjectDirectory() {
    std::string directory = daFileNames.directory;
    // Not the folder of the last file dialog: that may be where a model
    // program or a picture was chosen.
    if (directory.empty()) {
        // Called with no buffer, the function returns the length it needs, or 0 on failure. The
        // extra character keeps the buffer from being empty in either case.
        std::vector<char> buffer(GetCurrentDirectoryA(0, nullptr) + 1, '\0');
        if (GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data()) != 0) directory = buffer.data();
    }
    if (directory.empty() || directory.back() != '/') directory += '/';
    return directory;
}

void daiReportMissingFile(const char* name) {
    tkBeep();
    // A null pointer must not reach %s, so it is shown as an empty name.
    const std::string text = gnFormatText("Error: the file %s does not exist.", name ? name : "");
    gnMessage(mkStop, text.c_str());
}

std::string daiResolveProjectReference(const std::string& reference, const char* directory) {
    const bool hasDirectory = reference.find_first_of("/\\") != std::string::npos;
    // With directory "/p/", the reference "a.tin" becomes "/p/a.tin", while "/q/a.tin" is kept as
    // it stands. The directory is joined without adding a separator, so it must bring its own.
    std::string path = hasDirectory ? reference : std::string(directory ? directory : "") + reference;
    // Opened just to learn whether the file exists; the caller opens it again in the mode its
    // reader needs.
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return path;
    }
    // Projects written elsewhere name their files with '\' and in another
    // letter case than the files on disk.
    const std::string found = platformFindFileCaseInsensitive(path);
    // When no match is found the path first tried is returned, never an empty one, so the caller's
    // own open fails and reports the missing file.
    return found.empty() ? path : found;
}

bool daiWriteSuperFile(const char* path, const bool components[pcComponentCount],
                       const bool dataSets[pdDataSetFileCount]) {
    PlatformAtomicFile out(path ? path : "");
    if (!out.isOpen()) {
        gnMessage(mkStop, out.failureText().c_str());
        return true;
    }
    // The stream belongs to out and must not be closed here.
    std::FILE* f = out.file();
    const auto& n = daFileNames.components;
    std::fputs("SUPER\n", f);
    struct Card {
        int component;
        const char* format;
    };
    // The order of this table is the order in which the project is later loaded, whatever the
    // order of the enum. Materials come first, ahead of the objects.
    static const Card kCards[] = {
        {pcMaterials, "MAT\t\t\"%s\"\n"},  {pcBoreholes, "BHOLE\t\"%s\"\n"},  {pcSolids, "SOLID\t\"%s\"\n"},
        {pcMap, "MAP\t\t\"%s\"\n"},        {pcImage, "IMAGE\t\"%s\"\n"},      {pcTins, "TIN\t\t\"%s\"\n"},
        {pcMesh2D, "MESH2D\t\"%s\"\n"},    {pcMesh3D, "MESH3D\t\"%s\"\n"},    {pcGrid2D, "GRID2D\t\"%s\"\n"},
        {pcGrid3D, "GRID3D\t\"%s\"\n"},    {pcScatter2D, "SCAT2D\t\"%s\"\n"}, {pcScatter3D, "SCAT3D\t\"%s\"\n"},
        {pcCrossSections, "XSECT\t\"%s\"\n"},
    };
    for (const Card& card : kCards)
        if (components[card.component]) std::fprintf(f, card.format, n[card.component].c_str());
    // Data set files are named after the objects, so that on reading the objects are loaded before
    // their data sets.
    for (int i = 0; i < pdDataSetFileCount; ++i)
        if (dataSets[i]) std::fprintf(f, "DATA\t\"%s\"\n", daFileNames.dataSets[i].c_str());
    // Written last, so the settings are read after everything else in the project has been loaded.
    if (components[pcSettings]) std::fprintf(f, "STNGS\t\"%s\"\n", n[pcSettings].c_str());
    // The result is turned round: gnCommitSave is true on success, this function is true on
    // failure.
    return !gnCommitSave(out);
}

int daiReadSuperFile(std::FILE* file, const char* directory) {
    gnBusyCursor(1);
    DaLine line("daiReadSuperFile");
    std::string reference;
    while (daReadLine(line, file)) {
        const int card = daiLookupSuperCard(line);
        // The heading line and codes without a component are passed over, so an unfamiliar card
        // does not end the reading.
        if (card == scSuper || card > scSettings || card == 12) continue;
        // A card with no file name after it is ignored.
        if (!daGetToken(line, reference)) continue;
        std::string name = reference;
        // Works in place on a copy, because the full reference is still needed to find the file.
        daExtractFileName(name);
        const std::string path = daiResolveProjectReference(reference, directory);
        auto& names = daFileNames.components;
        // Fresh for each card, so a refusal to replace one object does not carry over to the next.
        bool declined = false;
        switch (card) {
            case scMat:
                names[pcMaterials] = name;
                readComponent(daiReadMaterialData, "material", path, name);
                break;
            case scTin:
                names[pcTins] = name;
                readComponent(daiReadTriangleData, "TIN", path, name);
                break;
            case scSolid:
                names[pcSolids] = name;
                readComponent(daReadNewSolids, "solid", path, name);
                break;
            case scXsect:
                names[pcCrossSections] = name;
                readComponent(daReadNewXsections, "cross section", path, name);
                break;
            case scBhole:
                names[pcBoreholes] = name;
                readComponent(daiReadBoreholeData, "borehole", path, name);
                break;
            case scScat2D:
                names[pcScatter2D] = name;
                readComponent(scRead2DScatterPointFile, "2D scatter point", path, name);
                break;
            case scScat3D:
                names[pcScatter3D] = name;
                readComponent(scRead3DScatterPointFile, "3D scatter point", path, name);
                break;
            case scMap:
                names[pcMap] = name;
                readComponent(feReadMapFile, "map", path, name);
                break;
            case scMesh2D: {
                names[pcMesh2D] = name;
                DaFile f(std::fopen(path.c_str(), "r"));
                if (!f) {
                    daiReportMissingFile(name.c_str());
                    // Leaves the switch, not the loop: reading goes on with the next card.
                    break;
                }
                daiOpen2DMeshFile(f, name.c_str(), &declined);
                // If the user kept the old mesh the scene has not changed, and its extents are
                // left alone.
                if (!declined) {
                    BYTE empty = 0;
                    daComputeSceneExtents(&empty, 1);
                }
                break;
            }
            case scGrid2D: {
                names[pcGrid2D] = name;
                DaFile f(std::fopen(path.c_str(), "r"));
                if (!f) {
                    daiReportMissingFile(name.c_str());
                    break;
                }
                daiOpen2DGridFile(f, name.c_str(), &declined);
                break;
            }
            case scMesh3D: {
                DaFile f(std::fopen(path.c_str(), "r"));
                if (!f) {
                    daiReportMissingFile(name.c_str());
                    break;
                }
                daiOpen3DMeshFile(f, name.c_str(), &declined);
                // The name is taken after the read, once it is known that the user did not keep
                // the old mesh; otherwise the remembered name would belong to a file that was not
                // loaded.
                if (!declined) names[pcMesh3D] = name;
                break;
            }
            case scGrid3D: {
                names[pcGrid3D] = name;
                DaFile f(std::fopen(path.c_str(), "r"));
                if (!f) {
                    daiReportMissingFile(name.c_str());
                    break;
                }
                // Both tests are needed: a result of 0 means that reading did not stop, which is
                // also the case when the user declined and nothing was read.
                if (daiOpen3DGridFile(f, name.c_str(), &declined) == 0 && !declined) setUpGridDisplay();
                break;
            }
            case scData: {
                DaFile f(std::fopen(path.c_str(), "rb"));
                if (!f) {
                    daiReportMissingFile(name.c_str());
                    break;
                }
                // The stream served to prove that the file exists. It is closed first because the
                // data set reader works from the path.
                f.reset();
                daReadDataSetFile(path.c_str());
                break;
            }
            case scImage:
                names[pcImage] = name;
                if (!daFileHooks.daReadImageRegistrationFile) {
                    daiReportNoReader(name.c_str(), "image registration");
                    break;
                }
                daFileHooks.daReadImageRegistrationFile(path.c_str());
                daFrameImage();
                break;
            case scSettings: {
                DaFile f(std::fopen(path.c_str(), "rb"));
                if (!f) {
                    daiReportMissingFile(name.c_str());
                    break;
                }
                f.reset();
                if (!daFileHooks.gsInitializeGlobalVariables) {
                    daiReportNoReader(name.c_str(), "settings");
                    break;
                }
                daFileHooks.gsInitializeGlobalVariables(path.c_str());
                // Name and flag are set after the settings were read, so a missing file or reader
                // leaves both as they were.
                names[pcSettings] = name;
                daSettingsFileRead = true;
                daUpdateOrthoControls(1);
                break;
            }
            default: break;
        }
    }
    // Nothing in the loop returns early, so the busy cursor set at the start is taken back here.
    gnBusyCursor(0);
    return 0;
}
