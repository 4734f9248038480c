// The project file, File Open's dispatch and the files named with -f: a
// project of a TIN, a 2D mesh, a 2D grid and a scatter set with data sets
// is read, written again, emptied by File New and read back the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../datasets/scratch.h"
#include "app/file_menu.h"
#include "app/shell.h"
#include "data/datasets/dataset_export.h"
#include "data/datasets/material.h"
#include "file_dialog_step.h"
#include "work/files/file_open.h"
#include "data/files/file_type.h"
#include "ui/files/new_project.h"
#include "work/files/project_file.h"
#include "ui/files/save_dialog.h"
#include "toolkit/controls/controls.h"
#include "toolkit/services/file_dialogs.h"
#include "data/grid/grid.h"
#include "data/grid/grid_card_file.h"
#include "data/interp/scatter/scatter.h"
#include "work/interp/scatter/scatter_file.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_file.h"
#include "render/view/view.h"
#include "platform/controls/controls.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/full_disk.h"
#include "support/headless.h"
#include "support/scratch.h"
#include "data/tin/tin.h"
#include "data/tin/tin_file.h"
#include "foundation/messages.h"

namespace project_open_test {
namespace {

using Told = std::vector<std::pair<int, std::string>>;
Told told;
void record(int kind, const char* text) { told.emplace_back(kind, text ? text : ""); }

constexpr int kInquiry = 17;

const DataSet* named(const DataSetList& list, const std::string& name) {
    for (const DataSet* d = list.first; d; d = d->next)
        if (d->name == name) return d;
    return nullptr;
}

const char* const kTin = "TIN\nBEGT\nTNAM hill\nVERT 4\n0 0 0\n10 0 1\n10 10 2\n0 10 3\nTRI 2\n1 2 3\n1 3 4\nENDT\n";
const char* const kMesh = "MESH2D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nND 4 1 1 0\nE3T 1 1 2 3 1\nE3T 2 2 4 3 1\n";
const char* const kOtherMesh = "MESH2D\nND 1 0 0 0\nND 2 5 0 0\nND 3 0 5 0\nE3T 1 1 2 3 1\n";
const char* const kGrid = "GRID2D\nTYPE 0\nIJ +x +y\nDIM 3 3\n0\n1\n2\n0\n1\n2\n";
const char* const kScatter = "SCAT2D\nBEGSET\nNAME \"wells\"\nIXY 3\n1 0 0\n2 4 0\n3 0 4\nENDSET\n";

class ProjectOpen : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        told.clear();
        previous_ = gnSetMessagePresenter(record);
        ASSERT_TRUE(vwAllocViewMatrices());
        if (!mlMaterialList) mlMaterialList = mlInitializeMaterialList();
        // Whatever an earlier test left (a map, a mesh) is no part of the
        // project these tests save.
        daNewProject();
        mlMaterialList = mlInitializeMaterialList();
        daResetFileNames();
    }
    void TearDown() override {
        daNewProject();
        mlMaterialList = mlInitializeMaterialList();
        vwFreeViewMatrices();
        gnSetMessagePresenter(previous_);
        ScratchTest::TearDown();
    }
    std::string put(const std::string& name, const std::string& bytes) {
        const std::filesystem::path p = files_.path() / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    static std::string slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // File Open of the path, as the command-line opens do it.
    static int open(const std::string& path) {
        DaFile file(std::fopen(path.c_str(), "rb"));
        if (!file) return -1;
        const int code = daIdentifyFileOrBinary(path.c_str(), file);
        return daOpenFileByPath(code, file, path.c_str());
    }
    std::string dir(const std::string& name) {
        const std::filesystem::path p = files_.path() / name;
        std::filesystem::create_directories(p);
        return p.string() + "/";
    }
    // A TIN, a 2D mesh, a 2D grid and a scatter set in in/ and the project
    // file naming them; its path.
    std::string putSiteProject() {
        put("in/hill.tin", kTin);
        put("in/g.2dg", kGrid);
        put("in/m.2dm", kMesh);
        put("in/w.xy", kScatter);
        return put("in/site.sup", "SUPER\nTIN hill.tin\nMESH2D m.2dm\nGRID2D g.2dg\nSCAT2D w.xy\n");
    }
    // Every component of the objects in memory written into directory, and
    // the project file naming them; the written files by name.
    std::vector<std::string> saveProject(const std::string& directory) {
        bool components[pcComponentCount] = {};
        bool dataSets[pdDataSetFileCount] = {};
        auto& n = daFileNames;
        n.components[pcTins] = "site.tin";
        n.components[pcMesh2D] = "site.2dm";
        n.components[pcGrid2D] = "site.2dg";
        n.components[pcScatter2D] = "site.xy";
        n.dataSets[pdTins] = "sitetn.dat";
        n.dataSets[pdGrid2D] = "site2g.dat";
        int error = 0;
        daiWriteTriangleData(&error, (directory + "site.tin").c_str());
        EXPECT_EQ(error, 0);
        EXPECT_TRUE(daWrite2DMeshData((directory + "site.2dm").c_str()));
        EXPECT_TRUE(daiWrite2DGridData((directory + "site.2dg").c_str()));
        EXPECT_TRUE(daWrite2DScatterPointFile((directory + "site.xy").c_str()));
        fnWriteAllObjectsFunctionsToBinaryFile((directory + "sitetn.dat").c_str(), dokTin, 3000);
        fnWriteObjectFunctionsToBinaryFile((directory + "site2g.dat").c_str(), dok2DGrid, 3000);
        components[pcTins] = components[pcMesh2D] = components[pcGrid2D] = components[pcScatter2D] = true;
        dataSets[pdTins] = dataSets[pdGrid2D] = true;
        EXPECT_FALSE(daiWriteSuperFile((directory + "site.sup").c_str(), components, dataSets));
        return {"site.tin", "site.2dm", "site.2dg", "site.xy", "site.sup"};
    }

    zuvtest::ScratchDir files_;
    GnMessagePresenter previous_ = nullptr;
};

TEST_F(ProjectOpen, TheProjectFileNamesTheSavedComponentsInItsOwnOrder) {
    bool components[pcComponentCount] = {};
    bool dataSets[pdDataSetFileCount] = {};
    for (int c : {pcSettings, pcCrossSections, pcGrid3D, pcTins, pcMaterials, pcScatter3D}) components[c] = true;
    dataSets[pdMesh3D] = dataSets[pdScatter2D] = true;
    daFileNames.dataSets[pdMesh3D] = "a3m.dat";
    daFileNames.dataSets[pdScatter2D] = "a2s.dat";
    daFileNames.dataSets[pdTins] = "never.dat";
    const std::string path = files_.path() / "a.sup";
    ASSERT_FALSE(daiWriteSuperFile(path.c_str(), components, dataSets));
    EXPECT_EQ(slurp(path),
              "SUPER\n"
              "MAT\t\t\"untitled.mat\"\n"
              "TIN\t\t\"untitled.tin\"\n"
              "GRID3D\t\"untitled.3dg\"\n"
              "SCAT3D\t\"untitled.xyz\"\n"
              "XSECT\t\"untitled.xsc\"\n"
              "DATA\t\"a3m.dat\"\n"
              "DATA\t\"a2s.dat\"\n"
              "STNGS\t\"untitled.ini\"\n");
    EXPECT_TRUE(told.empty());
    // A directory that cannot be written to.
    EXPECT_TRUE(daiWriteSuperFile((files_.path() / "none" / "a.sup").c_str(), components, dataSets));
    EXPECT_EQ(told, (Told{{mkStop, "Error: Could not write the file " + (files_.path() / "none" / "a.sup").string() +
                                       ": No such file or directory.  No file was made."}}));
}

TEST_F(ProjectOpen, ReadWriteNewReadGivesTheSameProject) {
    // Cards in another order than the writer's and in lower case; the grid
    // named by a whole path written with '\' and in other letter case than
    // the file on disk.
    const std::string in = dir("in");
    put("in/hill.tin", kTin);
    put("in/sub/Grid.2DG", kGrid);
    put("in/m.2dm", kMesh);
    put("in/w.xy", kScatter);
    std::string gridReference = in + "SUB\\grid.2dg";
    for (std::size_t i = 1; i < gridReference.size(); ++i)
        if (gridReference[i] == '/') gridReference[i] = '\\';
    const std::string super = put("in/site.sup", "SUPER\nscat2d \"w.xy\"\nmesh2d\t\"m.2dm\"\ngrid2d \"" +
                                                     gridReference + "\"\nTin hill.tin\nbogus x\n");
    zuvtest::runInToolkit([&] {
        ASSERT_EQ(open(super), 0);
        EXPECT_TRUE(told.empty()) << told.front().second;
        ASSERT_NE(tnFirstTin, nullptr);
        EXPECT_EQ(me2DMesh.elements.count, 2);
        EXPECT_EQ(gd2DGrid.countX, 2);
        ASSERT_NE(sc2DScatterSets.active, nullptr);
        EXPECT_EQ(sc2DScatterSets.active->vertices.count, 3);
        EXPECT_EQ(daFileNames.project, "site.sup");
        EXPECT_EQ(daFileNames.components[pcGrid2D], "grid.2dg");
        EXPECT_EQ(daFileNames.components[pcScatter2D], "w.xy");

        // Data sets on the TIN and the grid.
        makeDataSet(&tnFirstTin->vertices.scalarDataSets, "thickness", {{0.0, {1, 2, 3, 4}, {}}}, 0, dokTin);
        makeDataSet(&gd2DGrid.scalarDataSets, "head",
                    {{0.0, {5, 6, 7, 8, 9, 10, 11, 12, 13}, {}}, {1.0, std::vector<float>(9, 1.0f), {}}}, 0, dok2DGrid);

        // After one trip and after two every file is what it was.
        const std::vector<std::string> saved = {dir("first"), dir("second"), dir("third")};
        std::vector<std::string> names;
        for (std::size_t trip = 0; trip < saved.size(); ++trip) {
            SCOPED_TRACE(saved[trip]);
            names = saveProject(saved[trip]);
            if (trip + 1 == saved.size()) break;
            daNewProject();
            mlMaterialList = mlInitializeMaterialList();
            ASSERT_EQ(tnFirstTin, nullptr);
            ASSERT_EQ(gd2DGrid.cells, nullptr);
            ASSERT_EQ(me2DMesh.nodes.first, nullptr);
            ASSERT_EQ(sc2DScatterSets.first, nullptr);

            ASSERT_EQ(open(saved[trip] + "site.sup"), 0);
            EXPECT_TRUE(told.empty()) << told.front().second;
            ASSERT_NE(tnFirstTin, nullptr);
            EXPECT_NE(named(tnFirstTin->vertices.scalarDataSets, "thickness"), nullptr);
            const DataSet* head = named(gd2DGrid.scalarDataSets, "head");
            ASSERT_NE(head, nullptr);
            EXPECT_EQ(head->numTimeSteps, 2);
            EXPECT_EQ(me2DMesh.elements.count, 2);
            ASSERT_NE(sc2DScatterSets.active, nullptr);
            EXPECT_EQ(sc2DScatterSets.active->vertices.count, 3);
        }
        for (const std::string& name : names) {
            EXPECT_EQ(slurp(saved[0] + name), slurp(saved[1] + name)) << name;
            EXPECT_EQ(slurp(saved[0] + name), slurp(saved[2] + name)) << name;
        }
    });
}

TEST_F(ProjectOpen, AMissingComponentLeavesTheOthersLoaded) {
    put("hill.tin", kTin);
    const std::string super = put("site.sup", "SUPER\nGRID2D \"gone.2dg\"\nTIN \"hill.tin\"\nDATA \"gone.dat\"\n");
    zuvtest::runInToolkit([&] {
        startupFiles = {super};
        gsOpenStartupFiles();
        EXPECT_TRUE(startupFiles.empty());
        EXPECT_NE(tnFirstTin, nullptr);
        EXPECT_EQ(told, (Told{{mkStop, "Error: the file gone.2dg does not exist."},
                              {mkStop, "Error: the file gone.dat does not exist."}}));
    });
}

// A start-up file that cannot be opened is named with the system's reason,
// in one line.
TEST_F(ProjectOpen, AStartupFileThatCannotBeOpenedIsNamedWithTheReason) {
    const std::string missing = (files_.path() / "nowhere" / "site.sup").string();
    zuvtest::runInToolkit([&] {
        startupFiles = {missing};
        gsOpenStartupFiles();
        EXPECT_EQ(told, (Told{{mkWarning, missing + ": No such file or directory"}}));
    });
}

TEST_F(ProjectOpen, ReplacingAMeshAsksAndCancelKeepsTheOldOne) {
    const std::string mesh = put("m.2dm", kMesh), other = put("o.2dm", kOtherMesh);
    zuvtest::runInToolkit([&] {
        ASSERT_EQ(open(mesh), 0);
        ASSERT_EQ(me2DMesh.elements.count, 2);
        gnSetMessagePresenter(nullptr);  // the question shows its dialog
        for (int button : {2, 1}) {
            SCOPED_TRACE(button == 1 ? "OK" : "Cancel");
            bool asked = false;
            zuvtest::IdleScript script({zuvtest::whenShown(kInquiry, [&] {
                asked = true;
                zuvtest::clickItem(kInquiry, button);
            })});
            EXPECT_EQ(open(other), 0);
            EXPECT_TRUE(asked);
            EXPECT_EQ(me2DMesh.elements.count, button == 1 ? 1 : 2);
            EXPECT_EQ(daFileNames.components[pcMesh2D], button == 1 ? "o.2dm" : "m.2dm");
        }
    });
}

// One file of each kind that File Open recognises or refuses: its result
// and what the user is told.
TEST_F(ProjectOpen, FileOpenDispatchesEachKind) {
    struct Case {
        const char* name;
        std::string bytes;
        int result;
        Told said;
    };
    const std::string le1000("\xe8\x03\x00\x00", 4), le2000("\xd0\x07\x00\x00", 4);
    const Case cases[] = {
        {"hill.tin", kTin, 0, {}},
        {"w.xy", kScatter, 0, {}},
        {"g.2dg", kGrid, 0, {}},
        {"a.mat", "MAT\nMAT 2\nMATNAME 2 \"sand\"\n", 0, {}},
        {"s.dat", "SCALAR\n", 0, {{mkWarning, "Scalar datasets must be read in through dataset browser."}}},
        {"v.dat", "VECTOR\n", 0, {{mkWarning, "Vector datasets must be read in through dataset browser."}}},
        // Four bytes alone: a binary data set header, not a card file cut short.
        {"s.bin", le1000, 0, {{mkWarning, "Scalar datasets must be read in through dataset browser."}}},
        {"v.bin", le2000, 0, {{mkWarning, "Vector datasets must be read in through dataset browser."}}},
        {"b.bor", "BHOLE\n", 0, {}},
        {"d.DXF", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n", 0, {}},
        // Group codes padded to three columns, as most writers put them:
        // no word about leading spaces.
        {"padded.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n1\n  0\nENDSEC\n  0\nEOF\n", 0, {}},
        {"d.dxf", "0\nSECTION\n2\n", 1, {{mkStop, "Abnormal DXF file. Translation aborted.\nd.dxf, line 3"}}},
        {"d.Dxf", "0\nSECTION\n", 1, {{mkStop, "Error: d.Dxf is not a recognizable file by ZUV."}}},
        {"p.tif", "II*x junk\n", 1,
         {{mkStop, "Error: p.tif is not a recognizable file by ZUV. (To import TIFF images, please use the "
                   "\"Import..\" command in the \"Images\" menu of the Map Module)."}}},
        {"x.txt", "hello world\n", 1, {{mkStop, "Error: x.txt is not a recognizable file by ZUV."}}},
        // A response file needs the flow model it was made for.
        {"r.rsp", "@[MODPATH\n", 0,
         {{mkWarning, "A MODFLOW simulation must be in memory in order to read in a MODPATH response file."}}},
    };
    zuvtest::runInToolkit([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            told.clear();
            EXPECT_EQ(open(put(c.name, c.bytes)), c.result);
            EXPECT_EQ(told, c.said);
        }
        EXPECT_EQ(daFileNames.components[pcTins], "hill.tin");
        EXPECT_EQ(daFileNames.components[pcScatter2D], "w.xy");
        EXPECT_EQ(daFileNames.components[pcGrid2D], "g.2dg");
        EXPECT_EQ(daFileNames.components[pcMaterials], "a.mat");
        EXPECT_EQ(daFileNames.components[pcBoreholes], "b.bor");
        EXPECT_EQ(gd2DGrid.countY, 2);
    });
}

constexpr int kSave = 21;

bool enabled(int id) { return IsWindowEnabled(zuvtest::dialogItem(kSave, id)) != 0; }
bool checked(int id) {
    std::int8_t flag = 0;
    tkGetCheck(kSave, id, &flag);
    return flag != 0;
}

// The user's part in Save File(s): a new prefix and Update, the data set
// format, then Save; no tick box is touched.
std::vector<std::function<bool()>> saveSteps(const std::string& path, int format, std::string* presets) {
    using zuvtest::whenShown;
    return {
        whenShown(kSave,
                  [=] {
                      // Every loaded object is offered ticked with its data
                      // sets: the 2D mesh, the TIN, the 2D grid, the scatter
                      // set, and the project; the default material is not.
                      *presets = "";
                      for (bool b : {checked(12), enabled(30), checked(18), enabled(18), checked(74), checked(77),
                                     checked(14), checked(20), checked(16), checked(22), checked(6), enabled(6),
                                     checked(7)})
                          *presets += b ? '1' : '0';
                      zuvtest::clickItem(kSave, 3);
                  }),
        filestest::answerFileDialog(path),
        whenShown(kSave, [=] {
            *presets += checked(18) && enabled(18) && enabled(30) ? "+" : "-";
            zuvtest::clickItem(kSave, 5);
        }),
        whenShown(kSave, [=] { zuvtest::chooseRadio(kSave, 80, 81, format == 0 ? 80 : 81); }),
        whenShown(kSave, [] { zuvtest::clickItem(kSave, 1); }),
    };
}

TEST_F(ProjectOpen, SaveAsThenNewThenOpenGivesTheSameProject) {
    const std::string super = putSiteProject();
    zuvtest::runInToolkit([&] {
        ASSERT_EQ(open(super), 0);
        makeDataSet(&tnFirstTin->vertices.scalarDataSets, "thickness", {{0.0, {1, 2, 3, 4}, {}}}, 0, dokTin);
        makeDataSet(&gd2DGrid.scalarDataSets, "head", {{0.0, {5, 6, 7, 8, 9, 10, 11, 12, 13}, {}}}, 0, dok2DGrid);
        makeDataSet(&me2DMesh.nodes.scalarDataSets, "conc", {{0.0, {1, 2, 3, 4}, {}}}, 0, dok2DMesh);
        makeDataSet(&sc2DScatterSets.active->vertices.scalarDataSets, "level", {{0.0, {7, 8, 9}, {}}}, 0,
                    dok2DScatter);
        for (int format : {1, 0}) {
            SCOPED_TRACE(format == 1 ? "binary" : "ASCII");
            told.clear();
            const std::string out = dir(format == 1 ? "binary" : "ascii");
            std::string presets;
            {
                zuvtest::IdleScript script(saveSteps(out + "proj.sup", format, &presets));
                daSaveAsDialog();
                EXPECT_TRUE(script.finished());
            }
            EXPECT_EQ(presets, "1111111111110+");
            EXPECT_TRUE(told.empty()) << told.front().second;
            EXPECT_EQ(slurp(out + "proj.sup"),
                      "SUPER\nTIN\t\t\"proj.tin\"\nMESH2D\t\"proj.2dm\"\nGRID2D\t\"proj.2dg\"\nSCAT2D\t\"proj.xy\"\n"
                      "DATA\t\"projtn.dat\"\nDATA\t\"proj2m.dat\"\nDATA\t\"proj2g.dat\"\nDATA\t\"proj2s.dat\"\n"
                      "STNGS\t\"proj.ini\"\n");
            EXPECT_EQ(daFileNames.components[pcMesh2D], "proj.2dm");

            daNewProject();
            mlMaterialList = mlInitializeMaterialList();
            ASSERT_EQ(tnFirstTin, nullptr);
            ASSERT_EQ(open(out + "proj.sup"), 0);
            EXPECT_TRUE(told.empty()) << told.front().second;
            ASSERT_NE(tnFirstTin, nullptr);
            EXPECT_NE(named(tnFirstTin->vertices.scalarDataSets, "thickness"), nullptr);
            EXPECT_NE(named(gd2DGrid.scalarDataSets, "head"), nullptr);
            EXPECT_NE(named(me2DMesh.nodes.scalarDataSets, "conc"), nullptr);
            EXPECT_EQ(me2DMesh.elements.count, 2);
            ASSERT_NE(sc2DScatterSets.active, nullptr);
            EXPECT_EQ(sc2DScatterSets.active->vertices.count, 3);
            EXPECT_NE(named(sc2DScatterSets.active->vertices.scalarDataSets, "level"), nullptr);
        }
    });
}

// A component whose file cannot be written (a folder stands where the grid
// file goes) stops the save: no project file names an incomplete project,
// and one Stop says which objects were not saved and why.
TEST_F(ProjectOpen, SaveAsThatCannotWriteAComponentWritesNoProjectFileAndSaysWhatWasNotSaved) {
    const std::string super = putSiteProject();
    const std::string out = dir("out");
    dir("out/proj.2dg");
    zuvtest::runInToolkit([&] {
        ASSERT_EQ(open(super), 0);
        makeDataSet(&gd2DGrid.scalarDataSets, "head", {{0.0, {5, 6, 7, 8, 9, 10, 11, 12, 13}, {}}}, 0, dok2DGrid);
        makeDataSet(&tnFirstTin->vertices.scalarDataSets, "thickness", {{0.0, {1, 2, 3, 4}, {}}}, 0, dokTin);
        told.clear();
        gnSetMessagePresenter(nullptr);  // the Stop shows its dialog
        std::string presets, replaced, stop;
        std::vector<std::function<bool()>> steps = saveSteps(out + "proj.sup", 0, &presets);
        // The folder counts as an existing file: the user replaces it.
        steps.push_back(zuvtest::whenShown(11, [&] {
            replaced = zuvtest::text(zuvtest::dialogItem(11, 5));
            zuvtest::clickItem(11, 2);
        }));
        steps.push_back(zuvtest::whenShown(16, [&] {
            for (int id = 3; id <= 7; ++id) stop += zuvtest::text(zuvtest::dialogItem(16, id)) + " ";
            zuvtest::clickItem(16, 1);
        }));
        {
            zuvtest::IdleScript script(std::move(steps));
            daSaveAsDialog();
            EXPECT_TRUE(script.finished());
        }
        gnSetMessagePresenter(record);
        EXPECT_EQ(replaced, "The file proj.2dg already exists.");
        // The lines of the box break where they fit: the words are checked.
        for (const char* said : {"Save As stopped at the 2D grid (proj.2dg): the project file proj.sup was not",
                                 "Is a directory."})
            EXPECT_NE(stop.find(said), std::string::npos) << said << " in " << stop;
        EXPECT_FALSE(std::filesystem::exists(out + "proj.sup"));
        EXPECT_FALSE(std::filesystem::exists(out + "proj2g.dat"));
    });
}

// A data set file already in the folder is not deleted before its new
// version is written, and one the disk has no room for stops the save: the
// old file stays whole and no project file is written.
TEST_F(ProjectOpen, SaveAsKeepsADataSetFileItCouldNotReplaceAndWritesNoProjectFile) {
    const std::string super = putSiteProject();
    zuvtest::runInToolkit([&] {
        ASSERT_EQ(open(super), 0);
        // Many steps: the grid's data set file is the largest of the save.
        std::vector<StepSpec> steps;
        for (int k = 0; k < 1500; ++k) steps.push_back({double(k), std::vector<float>(9, float(k) / 7), {}});
        makeDataSet(&gd2DGrid.scalarDataSets, "head", steps, 0, dok2DGrid);
        makeDataSet(&tnFirstTin->vertices.scalarDataSets, "thickness", {{0.0, {1, 2, 3, 4}, {}}}, 0, dokTin);

        // Saved where there is room: the sizes of the files.
        const std::string probe = dir("probe");
        std::string presets;
        {
            zuvtest::IdleScript script(saveSteps(probe + "proj.sup", 1, &presets));
            daSaveAsDialog();
            EXPECT_TRUE(script.finished());
        }
        ASSERT_TRUE(told.empty()) << told.front().second;
        std::uintmax_t others = 0;
        for (const auto& e : std::filesystem::directory_iterator(probe))
            if (e.path().filename() != "proj2g.dat") others = std::max(others, e.file_size());
        ASSERT_GT(std::filesystem::file_size(probe + "proj2g.dat"), others);

        // Again into a folder holding an older grid data set file, on a disk
        // with room for every file but that one.
        const std::string out = dir("out");
        const std::string old = "an older save's grid data sets\n";
        put("out/proj2g.dat", old);
        std::vector<std::function<bool()>> script = saveSteps(out + "proj.sup", 1, &presets);
        script.push_back(zuvtest::whenShown(11, [] { zuvtest::clickItem(11, 2); }));
        {
            zuvtest::FullDisk disk(static_cast<long long>(others));
            zuvtest::IdleScript run(std::move(script));
            daSaveAsDialog();
            EXPECT_TRUE(run.finished());
        }
        EXPECT_EQ(slurp(out + "proj2g.dat"), old);
        EXPECT_EQ(told, (Told{{mkStop, "Save As stopped at the 2D grid's data sets (proj2g.dat): the project file "
                                       "proj.sup was not written.\nError: Could not write the file " + out +
                                           "proj2g.dat: No space left on device.  The file keeps its previous "
                                           "contents."}}));
        std::set<std::string> saved;
        for (const auto& e : std::filesystem::directory_iterator(out)) saved.insert(e.path().filename().string());
        EXPECT_EQ(saved, (std::set<std::string>{"proj.tin", "proj.2dm", "proj.2dg", "proj.xy", "projtn.dat",
                                                "proj2m.dat", "proj.ini", "proj2g.dat"}));
    });
}

TEST_F(ProjectOpen, SaveAsOffersNoProjectForTheDefaultsAlone) {
    zuvtest::runInToolkit([&] {
        bool offered = true, settings = false;
        zuvtest::IdleScript script({zuvtest::whenShown(kSave, [&] {
            offered = enabled(6) || checked(6) || checked(7);
            settings = checked(86) && enabled(88);
            zuvtest::clickItem(kSave, 2);
        })});
        daSaveAsDialog();
        EXPECT_TRUE(script.finished());
        EXPECT_FALSE(offered);
        EXPECT_TRUE(settings);
    });
}

TEST_F(ProjectOpen, FileNewPutsTheNamesBackButKeepsTheDataSetFiles) {
    daFileNames.components[pcTins] = "hill.tin";
    daFileNames.project = "site.sup";
    daFileNames.dataSets[pdGrid2D] = "site2g.dat";
    daSetUntitledFileNames();
    EXPECT_EQ(daFileNames.components[pcTins], "untitled.tin");
    EXPECT_EQ(daFileNames.components[pcCrossSections], "untitled.xsc");
    EXPECT_EQ(daFileNames.project, "untitled.sup");
    EXPECT_EQ(daFileNames.prefix, "untitled");
    EXPECT_EQ(daFileNames.dataSets[pdGrid2D], "site2g.dat");
}

}  // namespace
}  // namespace project_open_test
