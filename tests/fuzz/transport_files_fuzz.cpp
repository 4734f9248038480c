// libFuzzer target of the transport package readers: any bytes read as a
// basic transport file into a fresh model (no grid, no periods), then the
// model, the grid and the periods dropped again. Questions are answered
// Cancel, messages dropped, and a unit other than the file's own is not
// asked for. Run by tools/fuzz-transportfiles.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "datasets/inactive_values.h"
#include "datasets/material.h"
#include "files/new_project.h"
#include "grid/grid.h"
#include "models/modflow/modflow_packages.h"
#include "models/modflow/stress_periods.h"
#include "models/mt3d/files/btn_file.h"
#include "models/mt3d/files/transport_arrays.h"
#include "models/mt3d/mt3d_data.h"
#include "models/mt3d/species.h"
#include "platform/system/files.h"
#include "render/view/view.h"
#include "toolkit/services/messages.h"

namespace {

void dropMessage(int, const char*) {}
int noUnit(int) { return -1; }

const std::string& inputPath() {
    static const std::string path = [] {
        std::string made;
        if (!platformCreateTempFile(platformTempDirectory(), "fuzzbtn", made)) {
            std::fprintf(stderr, "fuzz_transport_files: no temporary file in %s\n", platformTempDirectory().c_str());
            std::abort();
        }
        return made;
    }();
    return path;
}


// The grid a file asks for, cells; a constant array costs one line, so a
// few bytes can ask for more cells than a fuzzing run may allocate.
long long cellsAsked(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    for (int line = 0; line < 2 && at < size; ++at)
        if (data[at] == '\n') ++line;
    long long cells = 1;
    for (int f = 0; f < 3; ++f) {
        std::string field;
        for (int c = 0; c < 10 && at < size && data[at] != '\n'; ++c) field += static_cast<char>(data[at++]);
        const long long v = std::atoll(field.c_str());
        cells *= v > 0 && v < 100000 ? v : 1;
    }
    return cells;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("ZUV_DISPLAY", "headless", 1);
    gnSetMessagePresenter(dropMessage);
    if (!vwAllocViewMatrices()) std::abort();
    mlMaterialList = mlInitializeMaterialList();
    mtiTransportUnitLookup = noUnit;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (cellsAsked(data, size) > 200000) return 0;
    const std::string& path = inputPath();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
    mtRenewSpeciesList();
    mtImportBasic(path.c_str());
    mtDeleteModel();
    mfDeleteAllSP(3);
    daDelete3DGrid();
    mtRenewSpeciesList();
    return 0;
}
