// libFuzzer target of File Open: any bytes as a file, identified by its
// content and read by the reader of its kind (TINs, meshes, grids, scatter
// points, materials, data sets), then the project emptied again. Built in a
// clang build (tests/fuzz/CMakeLists.txt) from the program's own library on
// the headless display; questions are answered Cancel and messages dropped.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/datasets/material.h"
#include "work/files/file_open.h"
#include "data/files/file_type.h"
#include "ui/files/new_project.h"
#include "data/models/mt3d/species.h"
#include "platform/system/files.h"
#include "render/view/view.h"
#include "app/shell.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

void dropMessage(int, const char*) {}

const std::string& inputPath() {
    static const std::string path = [] {
        std::string made;
        if (!platformCreateTempFile(platformTempDirectory(), "fuzz", made)) {
            std::fprintf(stderr, "fuzz_project_files: no temporary file in %s\n", platformTempDirectory().c_str());
            std::abort();
        }
        return made;
    }();
    return path;
}

// Codes whose readers read other files by name or start other programs.
// The transport super file is read although it names package files: a
// name it gives is looked up beside it, in the temporary directory, where
// only the fuzzer's own input lies.
bool readsOnlyItself(int code) {
    switch (code) {
        case kFileTypeSuper:
        case kFileTypeSettings:
        case kFileTypeImage: return false;
        default: return true;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The readers reach the shell (menus, redraws) as they do in the program.
    toolkitConnect();
    gsConnectShell();
    setenv("ZUV_DISPLAY", "headless", 1);
    gnSetMessagePresenter(dropMessage);
    if (!vwAllocViewMatrices()) std::abort();
    mlMaterialList = mlInitializeMaterialList();
    mtRenewSpeciesList();
    mtRenewParameterList();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = inputPath();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    DaFile file(std::fopen(path.c_str(), "rb"));
    const int code = daIdentifyFileOrBinary(path.c_str(), file);
    if (code != kFileTypeUnreadable && readsOnlyItself(code)) daOpenFileByPath(code, file, path.c_str());
    file.reset();
    daNewProject();
    mlMaterialList = mlInitializeMaterialList();
    return 0;
}
