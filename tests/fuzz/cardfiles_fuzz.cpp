// Any bytes through the card readers of TINs, 2D and 3D meshes, 2D and 3D
// grids, boreholes, solids and cross sections, the borehole sample-data
// imports that ask nothing of the user, the particle path file and the SEEP2D
// geometry and solution-mesh files: the first
// byte picks the reader, the rest is the file. Each run starts from an empty
// project and leaves one, so a run depends only on its input.
#include <stdio.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "datasets/material.h"
#include "geology/boreholes/borehole.h"
#include "geology/boreholes/borehole_file.h"
#include "geology/boreholes/sample_data.h"
#include "geology/sections/section_file.h"
#include "geology/solids/solid.h"
#include "geology/solids/solid_file.h"
#include "geology/sections/xsection.h"
#include "files/temp_directory.h"
#include "foundation/pool.h"
#include "grid/grid.h"
#include "grid/grid_card_file.h"
#include "grid/grid_create.h"
#include "mesh/mesh.h"
#include "mesh/mesh_boundary.h"
#include "mesh/mesh_file.h"
#include "models/modpath/particles/particle_set.h"
#include "models/seep2d/files/seep2d_files.h"
#include "models/seep2d/seep2d.h"
#include "tin/tin.h"
#include "tin/tin_file.h"
#include "toolkit/services/messages.h"

namespace {

std::vector<std::string> scratchCandidates;

void freeMesh(Mesh& mesh) {
    bdFreeMeshboundaryList(&mesh.boundaryNodes, &mesh.boundaryFaces, 0);
    noClearNodeElementLinks(&mesh.nodes);
    mlFreeMaterialzoneList(&mesh.materialZones, &mesh.zoneCount);
    elFreeElementList(&mesh.elements);
    noFreeNodeList(&mesh.nodes);
    meClearMesh(&mesh);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = getenv("TEMP") ? getenv("TEMP") : "/tmp";
    std::string pattern = std::string(base) + "/zuv-fuzz-XXXXXX";
    if (mkdtemp(pattern.data())) scratchCandidates = {pattern};
    daiSetTempDirectoryCandidates(&scratchCandidates);
    gnSetMessagePresenter([](int, const char*) {});
    gdConnectGrids();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data + 1), size - 1, "r");
    if (!file) return 0;
    mlMaterialList = mlInitializeMaterialList();
    bool closed = false;
    const int reader = data[0] % 13;
    switch (reader) {
    case 0: daiReadTriangleData(file, "fuzz.tin"); break;
    case 1: daRead2DMeshData(file, "fuzz.2dm"); break;
    case 2: closed = daRead3DMeshData(file, "fuzz.3dm") == 0; break;
    case 3: daiRead2DGridData(file, "fuzz.2dg"); break;
    case 4: daiRead3DGridData(file, "fuzz.3dg"); break;
    case 5: daiReadBoreholeData(file, "fuzz.bor"); break;
    case 9: daReadNewSolids(file, "fuzz.sol"); break;
    case 10: daReadNewXsections(file, "fuzz.sec"); break;
    // Both SEEP2D readers close the file.
    case 11:
        closed = true;
        spiReadSeep(file, "fuzz.s2d");
        break;
    case 12:
        closed = true;
        spiReadSeep2DSolutionMesh(file, "fuzz.sol");
        break;
    case 6:
    case 7:
    case 8: {
        // The imports and the particle path file are read by their path.
        const std::string path = (scratchCandidates.empty() ? std::string("/tmp") : scratchCandidates[0]) + "/fuzz.txt";
        if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
            std::fwrite(data + 1, 1, size - 1, out);
            std::fclose(out);
            if (reader == 6)
                bhImportSCAPSFile2(path.c_str());
            else if (reader == 7)
                bhImportZUVSampleDataFile(path.c_str());
            else
                ptiReadParticlePathFile(path.c_str());
            std::remove(path.c_str());
        }
        break;
    }
    }
    if (!closed) std::fclose(file);
    ptDeleteAllParticleSets();
    tnDeleteAllTins();
    bhDeleteAllBoreholes();
    soDeleteAllSolids();
    xsDeleteAllXSections();
    spDeleteAllSeep2DBCs();
    freeMesh(me2DMesh);
    freeMesh(me3DMesh);
    for (GridHeader* grid : {&gd2DGrid, &gd3DGrid}) mlFreeMaterialzoneList(&grid->materialZones, &grid->materialZoneCount);
    gdiReleaseGridStorage(false);
    gdiReleaseGridStorage(true);
    gmFreeAllPools();
    mlDeleteMaterialList();
    return 0;
}
