// Any bytes through the card readers of TINs, 2D and 3D meshes, 2D and 3D
// grids, boreholes, solids and cross sections, the borehole sample-data
// imports that ask nothing of the user, the particle path file, the SEEP2D
// geometry and solution-mesh files, the particle-tracking starting
// locations (on a small grid with a rectangular layer set) and time data
// files, the flow model's stream, barrier and solver package files, the
// particle-tracking response file, the map file, and the particle
// tracker's endpoint, pathline and time-series results, the FEMWATER
// canal file (on a small box mesh), the boreholes' range file and soil
// classification map, the XY series file and the Surfer ASCII grid: the
// first byte picks the reader, the rest is the file. Each run starts from an empty
// project and leaves one, so a run depends only on its input.
#include <stdio.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/grid/grid_frame.h"
#include "data/map/coverage/coverage.h"
#include "ui/map/coverage/map_menus.h"
#include "data/map/drawing/drawing_objects.h"
#include "data/map/mapfile/map_file.h"
#include "data/datasets/material.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/boreholes/borehole_file.h"
#include "data/geology/boreholes/sample_data.h"
#include "ui/geology/boreholes/borehole_commands.h"
#include "data/geology/sampledata/range_sets.h"
#include "data/geology/sampledata/soil_polygons.h"
#include "work/geology/sections/section_file.h"
#include "data/geology/solids/solid.h"
#include "work/geology/solids/solid_file.h"
#include "data/geology/sections/xsection.h"
#include "data/files/temp_directory.h"
#include "data/common/pool.h"
#include "data/grid/grid.h"
#include "data/grid/grid_card_file.h"
#include "data/grid/grid_create.h"
#include "ui/grid/grid_menus.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/mesh/mesh_file.h"
#include "work/models/modpath/files/loc_tim_files.h"
#include "work/models/modpath/files/response_file.h"
#include "data/models/modpath/modpath_data.h"
#include "work/models/modflow/files/barrier_file.h"
#include "work/models/modflow/files/solver_files.h"
#include "work/models/modflow/files/stream_file.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/modflow/stress_periods.h"
#include "data/models/modpath/particles/particle_set.h"
#include "data/models/model_flags.h"
#include "data/models/femwater/canals/canal_file.h"
#include "data/models/femwater/canals/canal_network.h"
#include "data/models/femwater/femwater_model.h"
#include "work/models/femwater/files/bc_file.h"
#include "work/models/seep2d/files/seep2d_files.h"
#include "ui/models/seep2d/seep2d.h"
#include "data/tin/tin.h"
#include "data/tin/tin_file.h"
#include "data/files/surfer_grid.h"
#include "data/files/xy_series_file.h"
#include "data/series/xy/xy_series.h"
#include "ui/files/new_project.h"
#include "toolkit/services/file_dialogs.h"
#include "app/shell.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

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

// A 3 x 4 x 2 grid in the flow model's orientation under a simulation
// whose layers form a rectangular set with a bed beneath layer 1, so that
// every location code reaches its placement.
void readModpathFile(const char* path, bool locations) {
    if (locations) {
        gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
        if (!fdBuildUnitGrid(3, 4, 2)) return;
    }
    if (!mpInitializeModel()) return;
    if (!locations) {
        mpiImportTimeDataFile(path);
        return;
    }
    ModpathLayerData& l = *mpLayerData;
    l.igrid = 1;
    l.bedCodes = {1, 0};
    l.confiningThickness = {0.5, 0.0};
    mpiImportStartingLocationsFile(path);
}

// A response file on a 3 x 4 x 2 grid of active cells under a flow model of
// two periods, steady or transient by the input's size; answers naming
// "fuzz.nam" reach a name file of one line beside it, so that every item
// after it is read.
void readResponseFile(const std::string& path, std::size_t size) {
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    if (std::FILE* nam = std::fopen((folder + "fuzz.nam").c_str(), "wb")) {
        std::fputs("list 97 fuzz.sum\n", nam);
        std::fclose(nam);
    }
    ouSetStartDirectory(folder.c_str());
    gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
    if (fdBuildUnitGrid(3, 4, 2) && mfInitializeBasic(&mfBasic) == 1 && mfInitializeBCF()) {
        for (int n = 0; n < 24; ++n) {
            GridCell* c = gd3DGrid.cells[n];
            if (!c->modelData) c->modelData = static_cast<CellModelData*>(std::calloc(1, sizeof(CellModelData)));
            if (c->modelData && !c->modelData->modflowValues)
                c->modelData->modflowValues = static_cast<ModflowCellValues*>(std::calloc(1, sizeof(ModflowCellValues)));
            if (c->modelData && c->modelData->modflowValues) c->modelData->modflowValues->ibound = n % 5 == 4 ? -1 : 1;
        }
        mfBCF->iss = size % 2 == 0 ? 1 : 0;
        StressPeriod* last = mfInsertSP(nullptr, 10.0, 2, 1.5, 0.0, 0, 3);
        if (last) mfInsertSP(last, 5.0, 1, 1.0, 0.0, 0, 3);
        mpiImportResponseFile(path.c_str());
    }
    mpDeleteModel();
    mfDeleteModel();
    mfDeleteAllSP(3);
    std::remove((folder + "fuzz.nam").c_str());
}

// The solver files (15) need nothing of the model; the stream and barrier
// files (16) are read on a small grid with two stress periods, which go
// again with the packages.
void readFlowPackage(int reader, std::size_t size, const std::string& path) {
    if (reader == 15) {
        SIPPackage sip;
        PCG2Package pcg;
        SSORPackage sor;
        if (size % 3 == 0)
            mfImportSIP(path.c_str(), &sip);
        else if (size % 3 == 1)
            mfImportPCG2(path.c_str(), &pcg);
        else
            mfImportSSOP(path.c_str(), &sor);
        return;
    }
    if (fdBuildUnitGrid(3, 3, 2)) {
        for (int n = 0; n < 2; ++n) {
            StressPeriod* p = mfNewSP();
            p->next = mfStressPeriods;
            if (mfStressPeriods) mfStressPeriods->prev = p;
            mfStressPeriods = p;
        }
        if (mfInitializeStream() && mfInitializeBarrier()) {
            mfImportStream(path.c_str(), mfStream, size % 2 == 0);
            mfImportBarrier(path.c_str(), mfBarrier, false);
        }
    }
    mfFreeStream();
    mfFreeBarrier();
    mfDeleteAllSP(3);
}

// The particle tracker's results (19) on a 3 x 4 x 2 grid: the first
// byte's multiples of 23 pick the kind (endpoint, pathline, time series)
// and whether a flow model places the path points.
void readModpathResult(int pick, const char* path) {
    gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
    if (!fdBuildUnitGrid(3, 4, 2)) return;
    modflowPresent = (pick / 69) % 2;
    if (pick / 23 % 3 == 0)
        ptiImportMODPATHEndpointFile(path);
    else if (pick / 23 % 3 == 1)
        ptiImportMODPATHPathlineFile(path);
    else
        ptiImportMODPATHTimeSeriesFile(path);
    modflowPresent = 0;
}

void buildCanalBox() {
    MeshNode* nodes[4][4][2] = {};
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                MeshNode* n = nullptr;
                noNewNode(&me3DMesh.nodes, &n);
                if (!n) return;
                n->x = i * 10.0, n->y = j * 10.0, n->z = k * 10.0;
                nodes[i][j][k] = n;
            }
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Element* e = nullptr;
            elNewElement(&me3DMesh.elements, &e, mlMaterialList ? mlMaterialList->first : nullptr, 8);
            if (!e) return;
            MeshNode* const corners[8] = {nodes[i][j][0],     nodes[i + 1][j][0], nodes[i + 1][j + 1][0],
                                          nodes[i][j + 1][0], nodes[i][j][1],     nodes[i + 1][j][1],
                                          nodes[i + 1][j + 1][1], nodes[i][j + 1][1]};
            for (int c = 0; c < 8; ++c) e->nodes[c] = corners[c];
            noLinkElementToNodes(e);
        }
    bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
}

// The range file and the soil classification map share reader 7 with the
// sample data file, told apart by the first byte over 23.
void readRangeFile(const char* path) {
    bhiImportRangeFile(path);
    bhiExportRangeFile("/dev/null");
    bhiClearRangeSets();
}

void readSoilFile(const char* path) {
    bhiLoadSoilClassificationFile(path);
    bhiClassifySoilPoint(0.5, 0.5);
    bhiFreeSoilPolygons();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The readers reach the shell (menus, redraws) as they do in the program.
    toolkitConnect();
    gsConnectShell();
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
    const int reader = data[0] % 23;
    switch (reader) {
    case 0: daiReadTriangleData(file, "fuzz.tin"); break;
    case 1: daRead2DMeshData(file, "fuzz.2dm"); break;
    case 2: closed = daRead3DMeshData(file, "fuzz.3dm") == 0; break;
    case 3: daiRead2DGridData(file, "fuzz.2dg"); break;
    case 4: daiRead3DGridData(file, "fuzz.3dg"); break;
    case 5: daiReadBoreholeData(file, "fuzz.bor"); break;
    case 9: daReadNewSolids(file, "fuzz.sol"); break;
    case 10: daReadNewXsections(file, "fuzz.sec"); break;
    case 17:
        feInitCoverages();
        feInitFeatureData();
        feReadMapFile(file, "fuzz.map");
        feFreeAllCoverages();
        feFreeFeatureData();
        mwDeleteAllMapObjects();
        gdDeleteGridFrame();
        break;
    // Both SEEP2D readers close the file.
    case 11:
        closed = true;
        spiReadSeep(file, "fuzz.s2d");
        break;
    case 12:
        closed = true;
        spiReadSeep2DSolutionMesh(file, "fuzz.sol");
        break;
    // The FEMWATER boundary-condition reader closes the file.
    case 20:
        closed = true;
        fwInitializeModel();
        fwReadFemwaterBCData(file, "fuzz.3bc");
        fwDeleteModel();
        break;
    case 21:
        // The canal file is read onto a box of 3 x 3 x 1 hexahedra whose
        // nodes (ids 1 to 32, the top layer from 17) all lie on the boundary.
        closed = true;
        buildCanalBox();
        fwInitializeModel();
        fwiReadFemwaterCanalData(file, "fuzz.can");
        fwDeleteAllReaches();
        fwDeleteModel();
        break;
    case 22:
        if (data[0] / 23 % 2 == 0) {
            TimeSeriesList* list = xyNewTimeSeriesList(1, 0);
            if (list) daReadXYseriesData(list, file, "fuzz.xys");
            xyFreeTimeSeriesList(list);
            break;
        }
        [[fallthrough]];
    case 6:
    case 7:
    case 8:
    case 13:
    case 14:
    case 15:
    case 16:
    case 18:
    case 19: {
        // The imports and the particle path file are read by their path.
        const std::string path = (scratchCandidates.empty() ? std::string("/tmp") : scratchCandidates[0]) + "/fuzz.txt";
        if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
            std::fwrite(data + 1, 1, size - 1, out);
            std::fclose(out);
            if (reader == 22) {
                daiImportSurferAsciiGridFile(path.c_str());
                daDelete2DGrid();
            } else if (reader == 6)
                bhImportSCAPSFile2(path.c_str());
            else if (reader == 7 && data[0] / 23 % 3 == 1)
                readRangeFile(path.c_str());
            else if (reader == 7 && data[0] / 23 % 3 == 2)
                readSoilFile(path.c_str());
            else if (reader == 7)
                bhImportZUVSampleDataFile(path.c_str());
            else if (reader == 8)
                ptiReadParticlePathFile(path.c_str());
            else if (reader == 18)
                readResponseFile(path, size);
            else if (reader == 13 || reader == 14)
                readModpathFile(path.c_str(), reader == 13);
            else if (reader == 19)
                readModpathResult(data[0], path.c_str());
            else
                readFlowPackage(reader, size, path);
            std::remove(path.c_str());
        }
        break;
    }
    }
    if (!closed) std::fclose(file);
    mpDeleteModel();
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
