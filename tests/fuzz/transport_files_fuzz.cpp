// libFuzzer target of the transport package readers. An input whose first
// byte is 1 to 6 goes, without that byte, to the advection, dispersion,
// source/sink mixing, MT3D reaction, RT3D reaction (taking the file's
// reaction) or RT3D reaction (of the current reaction) reader, on a small
// transport model (3 columns, 2 rows, 2 layers, two mobile species and an
// immobile one, two stress periods); any other input is read whole as a
// basic transport file into a fresh model (no grid, no periods). The model,
// the grid and the periods are dropped again after each input. Questions
// are answered Cancel, messages dropped, and a unit other than the file's
// own is not asked for. Run by tools/fuzz-transportfiles.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/datasets/inactive_values.h"
#include "data/datasets/material.h"
#include "ui/files/new_project.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "work/models/mt3d/files/adv_dsp_files.h"
#include "work/models/mt3d/files/btn_file.h"
#include "work/models/mt3d/files/rct_files.h"
#include "work/models/mt3d/files/ssm_file.h"
#include "work/models/mt3d/files/transport_arrays.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/species.h"
#include "platform/system/files.h"
#include "render/view/view.h"
#include "app/shell.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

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

// The model the package readers read into.
bool makeSmallModel() {
    fdBuildUnitGrid(2, 3, 2);
    if (!gd3DGrid.cells) return false;
    for (int n = 0; n < 3; ++n)
        if (Species* s = mtNewSpecies(mtSpecies)) s->mobile = n < 2;
    mtCountMobileSpecies();
    if (!mtInitializeCellData(12) || !mtInitializeBasic() || !mtInitializeOutput()) return false;
    StressPeriod* first = mfInsertSP(nullptr, 10.0, 1, 1.0, 0.0, 0, 3);
    return first && mfInsertSP(first, 10.0, 1, 1.0, 0.0, 0, 3);
}

void readPackage(int reader, const char* path) {
    if (!makeSmallModel()) return;
    mtRT3DReactionType = 3;
    switch (reader) {
        case 1: mtImportAdvection(path); break;
        case 2: mtImportDispersion(path); break;
        case 3: mtImportSourceSink(path); break;
        case 4: mtImportChemical(path); break;
        case 5: mtImportRT3DChemical(path, true); break;
        default: mtImportRT3DChemical(path, false); break;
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
    mtiTransportUnitLookup = noUnit;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int reader = size > 0 && data[0] >= 1 && data[0] <= 6 ? data[0] : 0;
    if (reader) ++data, --size;
    if (!reader && cellsAsked(data, size) > 200000) return 0;
    const std::string& path = inputPath();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
    mtRenewSpeciesList();
    mtRenewParameterList();
    if (reader)
        readPackage(reader, path.c_str());
    else
        mtImportBasic(path.c_str());
    mtDeleteModel();
    mfDeleteAllSP(3);
    daDelete3DGrid();
    mtRenewSpeciesList();
    mtRenewParameterList();
    mtAllParametersVariable = 0;
    mtRT3DReactionType = 0;
    return 0;
}
