// File Open: one switch over the kinds of file the identification finds,
// each handed to its reader; the single objects asked about before they are
// replaced; the binary data set and DXF fallbacks for files without a card.
#include "data/map/mapfile/map_file.h"
#include "work/geology/sections/section_file.h"
#include "work/models/mt3d/files/super_file.h"
#include "work/geology/solids/solid_file.h"
#include "work/files/file_open.h"

#include <cstdint>
#include <string>

#include "data/files/dataset_files.h"
#include "data/files/file_hooks.h"
#include "data/files/file_type.h"
#include "data/files/material_file.h"
#include "data/files/object_deleters.h"
#include "data/files/polygon_file.h"
#include "work/files/project_file.h"
#include "data/grid/adaptive_grid_build.h"
#include "data/grid/grid.h"
#include "data/grid/grid_card_file.h"
#include "data/grid/grid_display_options.h"
#include "work/interp/scatter/scatter_file.h"
#include "data/map/dxf/dxf.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_file.h"
#include "data/models/femwater/femwater_model.h"
#include "work/models/modflow/files/super_file.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/model_flags.h"
#include "data/models/mt3d/mt3d_data.h"
#include "work/models/seep2d/files/seep2d_files.h"
#include "data/common/view_hooks.h"
#include "data/geology/boreholes/borehole_file.h"
#include "data/tin/tin_file.h"
#include "foundation/file_names.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "work/models/femwater/files/super_file.h"
#include "work/models/modpath/files/response_file.h"
#include "data/models/modpath/modpath_data.h"
#include "work/models/runs/saved_model.h"

namespace {

// The answer starts as no, so an inquiry that leaves it untouched counts as a refusal.
bool daiAsk(const char* question) {
    unsigned char answer = 0;
    gnInquiry(mkInquiry, question, &answer);
    return answer != 0;
}

// The folder of the file being opened: a component read whole makes it the
// project's.
std::string openingDirectory;

// An empty folder leaves the project's folder as it was.
void daiTakeFolder() {
    if (!openingDirectory.empty()) daFileNames.directory = openingDirectory;
}

// Call this only after a successful read: it records the component's file name and moves the
// project to the opened file's folder in one step.
void daiRemember(int component, const char* name) {
    daFileNames.components[component] = name ? name : "";
    daiTakeFolder();
}

// Opening a flow model replaces the one in memory and deletes its particle
// tracking: work that was never saved is asked about first.
bool daiReplaceModflowAllowed(const char* name) {
    // Both models are checked before asking, so one question covers whichever of them has unsaved
    // changes. With neither changed, the file opens without a question.
    const bool flow = gnModelChangedSinceSaved(gsmModflow);
    const bool tracking = gnModelChangedSinceSaved(gsmModpath);
    if (!flow && !tracking) return true;
    const char* what = flow && tracking ? "The MODFLOW and MODPATH simulations in memory have"
                       : flow           ? "The MODFLOW simulation in memory has"
                                        : "The MODPATH simulation in memory has";
    return daiAsk(gnFormatText("%s changes that were not saved. Opening %s deletes them. Open it anyway?", what, name)
                      .c_str());
}

// The comparison respects case, which is why callers try both spellings of an ending. The size
// test comes first because the subtraction would wrap around for a path shorter than the tail; a
// null path counts as empty.
bool daiEndsWith(const char* path, const char* tail) {
    const std::string p = path ? path : "";
    const std::string t = tail;
    return p.size() >= t.size() && p.compare(p.size() - t.size(), t.size(), t) == 0;
}

// A file of no card kind: a DXF drawing by its name, else a binary data set
// file by its first word.
int daiOpenUnrecognised(DaFile& file, const char* name, const char* path) {
    // The drawing reader opens the path itself, so the handle is closed first. Its true for
    // success is turned into the 0 that callers here expect.
    if (daiEndsWith(path, "dxf") || daiEndsWith(path, "DXF")) {
        file.reset();
        return dxReadDXFFile(path) ? 0 : 1;
    }
    // Opened afresh in binary mode so that the probe starts at the first byte. If that fails the
    // handle is null and the file is reported as not recognised.
    file.reset(std::fopen(path, "rb"));
    const auto notRecognised = [&] {
        tkBeep();
        // The busy cursor is taken down before the message is shown.
        gnBusyCursor(0);
        const bool tiff = daiEndsWith(name, "tif") || daiEndsWith(name, "TIF");
        const std::string text =
            tiff ? gnFormatText("Error: %s is not a recognizable file by ZUV. (To import TIFF images, please use the "
                                "\"Import..\" command in the \"Images\" menu of the Map Module).",
                                name)
                 : gnFormatText("Error: %s is not a recognizable file by ZUV.", name);
        gnMessage(mkStop, text.c_str());
        return 1;
    };
    if (!file) return notRecognised();
    // Short files and data set files of any byte order: the same probe the
    // data set readers use, so a small binary file is recognised too.
    switch (daProbeBinaryDataSetVersion(file.get())) {
        // The user has been told where such files belong, so this returns 0 like a handled file,
        // not 1 like an unrecognised one.
        case kFileTypeBinaryScalar:
            gnMessage(mkWarning, "Scalar datasets must be read in through dataset browser.");
            return 0;
        case kFileTypeBinaryVector:
            gnMessage(mkWarning, "Vector datasets must be read in through dataset browser.");
            return 0;
        case kFileTypeBinaryDataSet:
            // The probe has moved the read position, and the reader needs the file from its start.
            std::rewind(file.get());
            daReadBinaryDatasetFile(file.get(), path, 0);
            return 0;
        default: return notRecognised();
    }
}

}  // namespace

// The result is 1 in every case, so a caller can warn and fail in a single return statement.
int daiReportNoReader(const char* name, const char* kind) {
    const std::string text =
        gnFormatText("%s is a %s file, which this build of ZUV cannot read.", name ? name : "", kind);
    gnMessage(mkWarning, text.c_str());
    return 1;
}

// A refusal returns 0 with declined set, the same 0 as a successful read, so the caller must test
// both before it remembers the name.
int daiOpen2DMeshFile(DaFile& file, const char* name, bool* declined) {
    *declined = false;
    if (me2DMesh.nodes.count > 0 && !daiAsk("Only one 2D mesh can be displayed; delete existing mesh?")) {
        *declined = true;
        return 0;
    }
    // The old mesh goes before the new one is read, so unlike with the grids a read that fails
    // does not bring it back.
    daDelete2DMesh();
    // This reader returns true for success, the opposite of the 3D mesh reader and the grid
    // readers, whose nonzero result means stopped.
    return daRead2DMeshData(file.get(), name) ? 0 : 1;
}

int daiOpen3DMeshFile(DaFile& file, const char* name, bool* declined) {
    *declined = false;
    // Nodes or elements alone are enough to count as an existing mesh. fwInitializeModel runs only
    // when such a mesh has been deleted.
    if (me3DMesh.nodes.count > 0 || me3DMesh.elements.count > 0) {
        if (!daiAsk("Only one 3D mesh can be displayed; delete existing mesh?")) {
            *declined = true;
            return 0;
        }
        daDelete3DMesh();
        fwInitializeModel();
    }
    const int stopped = daRead3DMeshData(file.get(), name);
    // After a complete read the reader has closed the file itself.
    if (stopped == 0) (void)file.release();
    // After the release the handle is empty, so the caller's later reset does not close the file a
    // second time. After a stopped read the handle still owns the file and closes it.
    return stopped ? 1 : 0;
}

// The grid readers replace the old grid themselves once the new one was
// read whole, so a file that stops half way keeps the old grid.
int daiOpen2DGridFile(DaFile& file, const char* name, bool* declined) {
    *declined = false;
    // Only the question is asked here. Nothing is deleted, so refusing leaves the grid untouched.
    if (gd2DGrid.cells && !daiAsk("Only one 2D grid can be displayed; delete existing grid?")) {
        *declined = true;
        return 0;
    }
    return daiRead2DGridData(file.get(), name) ? 1 : 0;
}

int daiOpen3DGridFile(DaFile& file, const char* name, bool* declined) {
    *declined = false;
    if (gd3DGrid.nodes && !daiAsk("Only one 3D grid can be displayed; delete existing grid?")) {
        *declined = true;
        return 0;
    }
    return daiRead3DGridData(file.get(), name) ? 1 : 0;
}

// Returns 0 when the file was handled, declined or answered with a warning, and 1 for failures
// that are passed on. Readers that take a path get it after the handle has been closed; the others
// read from the open handle.
int daOpenFileByType(int code, DaFile& file, const char* name, const char* directory, const char* path) {
    bool declined = false;
    openingDirectory = directory ? directory : "";
    // The stored folder ends in a slash so that a file name can be added directly: "/data/run"
    // becomes "/data/run/". The directory argument itself is left as given.
    if (!openingDirectory.empty() && openingDirectory.back() != '/') openingDirectory += '/';
    switch (code) {
        case kFileTypeUnreadable: return 0;
        // A file that was refused, or stopped half way, leaves no name
        // behind: Save would offer it for what is in memory.
        case kFileTypeTin: {
            const int stopped = daiReadTriangleData(file.get(), name);
            if (!stopped) daiRemember(pcTins, name);
            return stopped ? 1 : 0;
        }
        case kFileTypeBorehole: {
            const int stopped = daiReadBoreholeData(file.get(), name);
            if (!stopped) daiRemember(pcBoreholes, name);
            return stopped ? 1 : 0;
        }
        case kFileTypeSolid:
            // A stopped read only keeps the name from being remembered; the case still returns 0.
            if (!daReadNewSolids(file.get(), name)) daiRemember(pcSolids, name);
            return 0;
        case kFileTypeCrossSection:
            if (!daReadNewXsections(file.get(), name)) daiRemember(pcCrossSections, name);
            return 0;
        case kFileTypeMesh2D: {
            const int stopped = daiOpen2DMeshFile(file, name, &declined);
            if (!declined && !stopped) daiRemember(pcMesh2D, name);
            return stopped;
        }
        case kFileTypeGrid2D: {
            const int stopped = daiOpen2DGridFile(file, name, &declined);
            if (!declined && !stopped) daiRemember(pcGrid2D, name);
            return stopped;
        }
        case kFileTypeMesh3D: {
            const int stopped = daiOpen3DMeshFile(file, name, &declined);
            if (!declined && !stopped) daiRemember(pcMesh3D, name);
            return stopped;
        }
        case kFileTypeGrid3D: {
            const int stopped = daiOpen3DGridFile(file, name, &declined);
            if (!declined && !stopped) daiRemember(pcGrid3D, name);
            // This also runs after a refusal or a stopped read, so the mode follows whichever grid
            // is in memory at that point.
            orthoMode = gd3DGrid.type == 1 ? 1 : 0;
            return stopped;
        }
        case kFileTypeSuper:
            daiReadSuperFile(file.get(), directory);
            daFileNames.project = name;
            // Taken after the super file has been read, so the project's folder ends up as the
            // opened file's folder even if reading its components changed it.
            daiTakeFolder();
            return 0;
        case kFileTypePolygon:
            file.reset();
            daReadPolygonFile(path);
            return 0;
        // Asked as for the grid files; the old grid goes only once the new
        // file was read whole.
        case kFileTypeAdaptiveGrid2D:
            // Closing comes before the question because the reader works from the path; a refusal
            // then has nothing left to close.
            file.reset();
            if (gd2DGrid.cells && !daiAsk("Only one 2D grid can be displayed; delete existing grid?")) return 0;
            return fdOpen2DAdaptiveGridFile(path) ? 0 : 1;
        case kFileTypeAdaptiveGrid3D:
            file.reset();
            if (gd3DGrid.cells && !daiAsk("Only one 3D grid can be displayed; delete existing grid?")) return 0;
            return fdOpen3DAdaptiveGridFile(path) ? 0 : 1;
        case kFileTypeScalar:
            gnMessage(mkWarning, "Scalar datasets must be read in through dataset browser.");
            return 0;
        case kFileTypeVector:
            gnMessage(mkWarning, "Vector datasets must be read in through dataset browser.");
            return 0;
        case kFileTypeMaterial:
            daiReadMaterialData(file.get(), name);
            daiRemember(pcMaterials, name);
            return 0;
        case kFileTypeScatter2D: {
            const int stopped = scRead2DScatterPointFile(file.get(), name);
            if (!stopped) daiRemember(pcScatter2D, name);
            return stopped ? 1 : 0;
        }
        case kFileTypeScatter3D: {
            const int stopped = scRead3DScatterPointFile(file.get(), name);
            if (!stopped) daiRemember(pcScatter3D, name);
            return stopped ? 1 : 0;
        }
        case kFileTypeGage:
            // The hook is a pointer that may be unset. It is tested before the call, and without
            // it the user gets a warning and the result is 1.
            if (!daFileHooks.obImportGageFile) return daiReportNoReader(name, "gage");
            daFileHooks.obImportGageFile(file.get(), name);
            return 0;
        case kFileTypeTransportGage:
            if (!daFileHooks.obImportMT3DWellFile) return daiReportNoReader(name, "transport gage");
            daFileHooks.obImportMT3DWellFile(file.get(), name);
            return 0;
        case kFileTypeModflowSuper:
            file.reset();
            if (!daiReplaceModflowAllowed(name)) return 0;
            // After a successful open the memory matches the file, so the flow model is noted as
            // saved and the old tracking's saved state is dropped; daiReplaceModflowAllowed relies
            // on both. A failed open leaves these records alone.
            if (mfOpenModel(path, true)) {
                gnForgetSavedModel(gsmModpath);
                gnNoteModelSaved(gsmModflow);
            }
            return 0;
        case kFileTypeTransportSuper:
            file.reset();
            // The old transport model is deleted without a question and before the new one is
            // read.
            mtDeleteModel();
            mtReadModel(path);
            return 0;
        case kFileTypeModpathResponse:
            // Tested before the handle is closed and the old tracking deleted, so a file opened
            // too early changes nothing.
            if (!modflowPresent) {
                gnMessage(mkWarning,
                          "A MODFLOW simulation must be in memory in order to read in a MODPATH response file.");
                return 0;
            }
            file.reset();
            mpDeleteModel();
            // The saved state is noted only when the import succeeded; otherwise it is forgotten,
            // since the model it described was deleted just above.
            if (mpiImportResponseFile(path))
                gnNoteModelSaved(gsmModpath);
            else
                gnForgetSavedModel(gsmModpath);
            return 0;
        case kFileTypeFemwater:
            file.reset();
            // A canal file alone is not read (kind 2): nothing changed.
            return fwReadFemwaterFile(path) == 0 ? 0 : 1;
        case kFileTypeMap:
            // A map takes over the folder but records no component name.
            if (feReadMapFile(file.get(), name)) daiTakeFolder();
            return 0;
        case kFileTypeDataSet:
            daReadAsciiDatasetFile(file.get(), name, 0);
            return 0;
        case kFileTypeImage:
            if (!daFileHooks.daReadImageRegistrationFile) return daiReportNoReader(name, "image registration");
            file.reset();
            daFileHooks.daReadImageRegistrationFile(path);
            daFrameImage();
            return 0;
        case kFileTypeSettings: {
            if (!daFileHooks.gsInitializeGlobalVariables) return daiReportNoReader(name, "settings");
            file.reset();
            daFileHooks.gsInitializeGlobalVariables(path);
            // daExtractFileName cuts the string it is given, so it works on a copy of the path.
            std::string settingsName = path;
            daiRemember(pcSettings, daExtractFileName(settingsName).c_str());
            daSettingsFileRead = true;
            return 0;
        }
        case kFileTypeSeep2DSuper:
            spReadSeep2DFile(file.get(), path);
            return 0;
        default: return daiOpenUnrecognised(file, name, path);
    }
}

// For callers that have only a path: name starts as the whole path and is cut in place to the file
// name, with the directory taken from the untouched original.
int daOpenFileByPath(int code, DaFile& file, const char* path) {
    std::string name = path, directory;
    daExtractFileName(name);
    daExtractDirectory(path, directory);
    return daOpenFileByType(code, file, name.c_str(), directory.c_str(), path);
}

// Cancelling the dialog returns 1 before the busy cursor is set; every later way out takes the
// cursor down again.
int daOpenFile() {
    std::string directory, name;
    if (!ouGetOpenFileName("Choose a file", directory, name, 998)) return 1;
    gnBusyCursor(1);
    // Joined without a separator, so the directory from the dialog has to end in one.
    const std::string path = directory + name;
    DaFile file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        tkBeep();
        const std::string text = gnFormatText("Error: the file %s does not exist", name.c_str());
        gnMessage(mkStop, text.c_str());
        gnBusyCursor(0);
        return 0;
    }
    const int code = daIdentifyFileOrBinary(path.c_str(), file);
    const int failed = daOpenFileByType(code, file, name.c_str(), directory.c_str(), path.c_str());
    // Closes the file if the reader left it open; after a case that closed or released the handle
    // this does nothing.
    file.reset();
    gnBusyCursor(0);
    return failed;
}
