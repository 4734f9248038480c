// The two entry points of data set files: DATA cards of project and mesh
// files, and the Import command of the data set dialogs.
#include <cstdio>
#include <string>

#include "data/datasets/dataset.h"
#include "data/files/dataset_files.h"
#include "data/files/file_hooks.h"
#include "data/files/file_type.h"
#include "data/grid/grid.h"
#include "data/map/gis/gis_files.h"
#include "data/map/gis/gis_grid.h"
#include "data/models/model_flags.h"
#include "work/models/modflow/results/modflow_results.h"
#include "ui/models/modflow/ui/menu_state.h"
#include "foundation/file_names.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

int daDataSetImportMode = 0;

namespace {

std::string baseName(const std::string& path) {
    std::string s = path;
    return daExtractFileName(s);
}

// Opens the file and finds its format: a binary version (17, 18, 19) or a
// card file's code; 0 after the missing-file message.
int identify(const std::string& path, DaFile& file) {
    file.reset(std::fopen(path.c_str(), "rb"));
    if (!file) {
        tkBeep();
        gnMessage(mkStop, gnFormatText("Error: the file %s does not exist", baseName(path).c_str()).c_str());
        return -1;
    }
    return daIdentifyFileOrBinary(path.c_str(), file);
}

void notADataSetFile(const std::string& path) {
    tkBeep();
    gnMessage(mkStop, gnFormatText("Error: %s not a ZUV scalar or vector file", baseName(path).c_str()).c_str());
}

// The readers of this system's formats; expected 1000 scalar, 2000 vector, 0 either.
// Opens a model result file for its reader; a Stop names it when it cannot
// be opened.
bool openOrStop(const std::string& path, const std::string& name, DaFile& file) {
    file.reset(std::fopen(path.c_str(), "rb"));
    if (file) return true;
    tkBeep();
    gnMessage(mkStop, gnFormatText("Error: the file %s does not exist", name.c_str()).c_str());
    return false;
}

void readByCode(int code, DaFile& file, const std::string& path, int importFlag, int expected) {
    const std::string name = baseName(path);
    auto refuse = [&](bool wantVector) {
        gnMessage(mkStop, gnFormatText(wantVector ? "The file %s is not a ZUV vector file."
                                                  : "The file %s is not a ZUV scalar file.",
                                       name.c_str())
                              .c_str());
    };
    // The text readers start from the beginning of the file.
    if (file && (code == kFileTypeScalar || code == kFileTypeVector || code == kFileTypeDataSet))
        std::rewind(file.get());
    switch (code) {
        case kFileTypeScalar:
            if (expected == 2000) return refuse(true);
            daReadAsciiScalarFile(file.get(), name.c_str());
            break;
        case kFileTypeVector:
            if (expected == 1000) return refuse(false);
            daReadAsciiVectorFile(file.get(), name.c_str());
            break;
        case kFileTypeBinaryScalar:
            if (expected == 2000) return refuse(true);
            daReadBinaryScalarFile(file.get(), path.c_str());
            break;
        case kFileTypeBinaryVector:
            if (expected == 1000) return refuse(false);
            daReadBinaryVectorFile(file.get(), path.c_str());
            break;
        case kFileTypeBinaryDataSet:
            daReadBinaryDatasetFile(file.get(), path.c_str(), importFlag);
            break;
        case kFileTypeDataSet:
            daReadAsciiDatasetFile(file.get(), name.c_str(), importFlag);
            break;
        case kFileTypeUnreadable:
        case -1:
            break;
        default:
            notADataSetFile(path);
            break;
    }
}

}  // namespace

void daReadDataSetFile(const char* path) {
    const std::string p = path ? path : "";
    DaFile file;
    const int code = identify(p, file);
    readByCode(code, file, p, 0, 0);
}

void daImportDataSetFile(int filterOrExpectation) {
    int filter = filterOrExpectation, expected = 0;
    if (filterOrExpectation == 1000 || filterOrExpectation == 2000) {
        expected = filterOrExpectation;
        filter = 24;
    }
    std::string directory, name = filter == 62 ? "*.ccf" : filter == 63 ? "*.hed" : filter == 64 ? "*.drw" : "*.dat";
    if (!ouGetOpenFileName("Choose a file", directory, name, filter)) return;
    const std::string path = directory + name;
    gnBusyCursor(1);
    DaFile file;
    switch (daDataSetImportMode) {
        case 0: {
            const int code = identify(path, file);
            readByCode(code, file, path, 1, expected);
            break;
        }
        case 1: {
            if (!openOrStop(path, name, file)) break;
            unsigned char go = 1;
            if (!modflowPresent)
                gnInquiry(mkInquiry,
                          "A MODFLOW simulation does not exist in memory.  Cells holding the no flow head or the dry "
                          "cell value will be read as values, not as inactive cells.  Continue anyway?",
                          &go);
            if (go) mfReadModflowScalarFile(file.get(), name.c_str());
            break;
        }
        case 2:
            if (ModuleCode == 7) {
                giReadGIS2DGrid(2, path.c_str());
            } else if (ModuleCode == 8) {
                giImportAttributes(path.c_str());
            }
            break;
        case 3: {
            if (!openOrStop(path, name, file)) break;
            DataSet* before = gd3DGrid.vectorDataSets.active;
            mfReadModflowCelltoCellFlowFile(file.get(), name.c_str());
            DataSet* after = gd3DGrid.vectorDataSets.active;
            if (after && after != before && after->numTimeSteps > 1) mfAssignTimeToTimestep();
            break;
        }
        default:
            break;
    }
    file.reset();
    gnBusyCursor(0);
}
