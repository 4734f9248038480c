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

void daReadDataSetFile(const char* path) { daReadDataSetFileOfKind(path, 0, 0); }

void daReadDataSetFileOfKind(const char* path, int importFlag, int expected) {
    const std::string p = path ? path : "";
    DaFile file;
    const int code = identify(p, file);
    readByCode(code, file, p, importFlag, expected);
}
