// libFuzzer target of the model files. The first byte picks:
//  - 0 (mod 5): a flow simulation. The rest is a bundle of files, each begun by
//    a line "@@@ NAME" (a plain name: letters, digits, '.', '_', '-'); the
//    first is the flow model's super file, read with every package it
//    names (basic, BCF, output control, wells, rivers, drains, general
//    heads, recharge, evapotranspiration, solvers, streams, barriers, ...).
//    Then a file of the bundle named *.mts is read as the transport model's
//    super file with its packages, and one named *.mpn as the particle
//    tracker's name file with the main data file and the others it names.
//    Without such a line the whole rest is the flow super file.
//  - 1: a binary head file, 2: a binary cell-by-cell budget file, each read
//    onto a grid whose rows, columns and layers (1 to 32) are the next
//    three bytes, with no simulation in memory when the fourth byte is
//    even and with one (so that no-flow and dry heads count) when odd.
//  - 3: a FEMWATER simulation, a bundle as above whose first file is the
//    super file, opened as File Open opens it, with the geometry,
//    boundary-condition, canal and initial-condition files it names.
//  - 4: a SEEP2D simulation, a bundle whose first file is the super file
//    with the geometry files it names.
// Each run starts from an empty model and leaves one. Questions are
// answered Cancel and messages dropped; free memory is held to what a
// fuzzing run may use, so that a file asking for more is refused as it
// would be on a full machine. Run by tools/fuzz-modelfiles.
#include <stdio.h>
#include <stdlib.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/files/temp_directory.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/grid/grid_display_options.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/fortran/unit_files.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "app/shell.h"
#include "foundation/messages.h"
#include "platform/system/process.h"
#include "render/view/view.h"
#include "toolkit/toolkit.h"
#include "data/models/modpath/modpath_data.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/species.h"
#include "work/models/modflow/files/super_file.h"
#include "work/models/modpath/files/name_file.h"
#include "work/models/mt3d/files/super_file.h"
#include "work/models/mt3d/files/transport_arrays.h"
#include "work/models/modflow/results/modflow_results.h"
#include "work/models/femwater/files/super_file.h"
#include "work/models/seep2d/files/seep2d_files.h"
#include "ui/files/new_project.h"

namespace {

std::vector<std::string> scratchCandidates;

// A transport array on a unit of its own is not asked for.
int noUnit(int) { return -1; }
std::string folder;

void resetModel() {
    mpDeleteModel();
    mtDeleteModel();
    mtRenewSpeciesList();
    mtRenewParameterList();
    fnDeleteAllFunctions(&gd3DGrid.scalarDataSets);
    fnDeleteAllFunctions(&gd3DGrid.vectorDataSets);
    mtModelExists = 0;
    mfDeleteModel();
    mfFreeBCF(&mfBCF);
    mfFreeBasic(&mfBasic);
    mfDeleteAllSP(3);
    mfFreeExternalUnitFiles();
    gdiReleaseGridStorage(true);
    gd3DGrid = GridHeader{};
    gd3DGrid.type = 1;
    gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
    orthoMode = 0;  // a basic file turns it on
    mlDeleteMaterialList();
    mlMaterialList = mlInitializeMaterialList();
}

bool plainName(const std::string& name) {
    if (name.empty() || name.size() > 40 || name[0] == '.') return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

void writeFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    if (std::FILE* f = std::fopen((folder + name).c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

// Splits the bundle into its files; the name of the first, the super file.
std::string writeBundle(const std::uint8_t* data, std::size_t size) {
    std::error_code ignored;
    for (const auto& e : std::filesystem::directory_iterator(folder, ignored))
        std::filesystem::remove(e.path(), ignored);
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.compare(0, 4, "@@@ ") != 0) {
        writeFile("fuzz.mfs", data, size);
        return "fuzz.mfs";
    }
    std::string first;
    std::size_t at = 0;
    for (int files = 0; at < text.size() && files < 24; ++files) {
        const std::size_t eol = text.find('\n', at);
        if (eol == std::string::npos) break;
        std::string name = text.substr(at + 4, eol - at - 4);
        if (!name.empty() && name.back() == '\r') name.pop_back();
        std::size_t next = text.find("\n@@@ ", eol);
        next = next == std::string::npos ? text.size() : next + 1;
        if (plainName(name)) {
            writeFile(name, data + eol + 1, next - eol - 1);
            if (first.empty()) first = name;
        }
        at = next;
    }
    return first;
}

void readResult(const std::uint8_t* data, std::size_t size, bool flow) {
    if (size < 4) return;
    gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
    if (!fdBuildUnitGrid(data[0] % 32 + 1, data[1] % 32 + 1, data[2] % 32 + 1)) return;
    if (data[3] % 2 == 1 && (mfInitializeBasic(&mfBasic) != 1 || mfInitializeBCF() != 1)) return;
    if (!vwAllocViewMatrices()) return;
    const std::string path = folder + (flow ? "fuzz.ccf" : "fuzz.hed");
    writeFile(flow ? "fuzz.ccf" : "fuzz.hed", data + 4, size - 4);
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        if (flow) mfReadModflowCelltoCellFlowFile(f, path.c_str());
        else mfReadModflowScalarFile(f, path.c_str());
        std::fclose(f);
    }
    vwFreeViewMatrices();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("ZUV_DISPLAY", "headless", 1);
    // The readers reach the shell (menus, redraws) as they do in the program.
    toolkitConnect();
    gsConnectShell();
    const char* base = getenv("TEMP") ? getenv("TEMP") : "/tmp";
    std::string pattern = std::string(base) + "/zuv-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) abort();
    folder = pattern + "/";
    // The data sets' own scratch files go beside the inputs.
    scratchCandidates = {pattern};
    daiSetTempDirectoryCandidates(&scratchCandidates);
    gnSetMessagePresenter([](int, const char*) {});
    platformLimitAvailableMemory(512LL * 1024 * 1024);
    mtiTransportUnitLookup = noUnit;
    // No one answers a file dialog here: a unit no package names is refused.
    mfUnitFileChooser = [](const char*, std::string&, std::string&, int, const char*) { return false; };
    // No view matrices while a simulation is read: it then frames no view
    // (the target has no window resources). The result readers build their
    // vectors in the view and get them for their run.
    resetModel();
    return 0;
}

// A FEMWATER or SEEP2D simulation: the bundle's first file read as File
// Open reads it, then everything it made given back as New does (which
// resets the view: the view matrices live for the run).
static void readMeshSimulation(const std::uint8_t* data, std::size_t size, bool femwater) {
    const std::string super = writeBundle(data, size);
    if (super.empty() || !vwAllocViewMatrices()) return;
    const std::string path = folder + super;
    if (femwater) {
        fwReadFemwaterFile(path.c_str());
    } else if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        spReadSeep2DFile(file, path.c_str());
        std::fclose(file);
    }
    daNewProject();
    vwFreeViewMatrices();
    resetModel();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int mode = data[0] % 5;
    if (mode >= 3) {
        readMeshSimulation(data + 1, size - 1, mode == 3);
        return 0;
    }
    if (mode == 0) {
        const std::string super = writeBundle(data + 1, size - 1);
        if (!super.empty() && mfReadModelWithFilename((folder + super).c_str())) {
            const auto endsWith = [](const std::string& name, const char* tail) {
                const std::string t = tail;
                return name.size() > t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
            };
            std::error_code ignored;
            for (const auto& e : std::filesystem::directory_iterator(folder, ignored)) {
                const std::string name = e.path().filename().string();
                if (endsWith(name, ".mts")) {
                    mtReadModel(e.path().c_str());
                } else if (endsWith(name, ".mpn") && mpInitializeModel()) {
                    mpiImportNameFile(e.path().c_str());
                }
            }
        }
    } else {
        readResult(data + 1, size - 1, mode == 2);
    }
    resetModel();
    return 0;
}
