// Save As of a whole project, driven through its dialog: a save that fails
// at any file leaves the earlier save's project file naming every object
// of it; the folder and the prefix come only from what the user chose; the
// names must be ones the project file can carry back.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "grid_import_fixture.h"
#include "data/datasets/dataset.h"
#include "data/datasets/inactive_values.h"
#include "data/common/module_codes.h"
#include "data/datasets/material.h"
#include "data/files/card_file.h"
#include "data/files/file_type.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/solids/solid.h"
#include "data/grid/grid.h"
#include "data/interp/scatter/scatter.h"
#include "data/map/coverage/coverage.h"
#include "data/mesh/mesh.h"
#include "data/tin/tin.h"
#include "file_dialog_step.h"
#include "foundation/file_names.h"
#include "foundation/heap.h"
#include "foundation/messages.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "toolkit/toolkit.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/full_disk.h"
#include "support/headless.h"
#include "support/scratch.h"
#include "support/unprivileged.h"
#include "toolkit/controls/controls.h"
#include "ui/common/settings_hooks.h"
#include "ui/files/new_project.h"
#include "ui/files/save_dialog.h"
#include "work/files/file_open.h"
#include "work/files/project_file.h"

namespace save_as_test {
namespace {

using gridimport::record;
using gridimport::Told;
using gridimport::told;

constexpr int kSave = 21;
constexpr int kReplace = 11;

const char* const kTins =
    "TIN\nBEGT\nTNAM hill\nVERT 4\n0 0 0\n10 0 1\n10 10 2\n0 10 3\nTRI 2\n1 2 3\n1 3 4\nENDT\n"
    "BEGT\nTNAM valley\nVERT 3\n20 0 0\n30 0 1\n30 10 2\nTRI 1\n1 2 3\nENDT\n";
const char* const kMesh2D = "MESH2D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nND 4 1 1 0\nE3T 1 1 2 3 1\nE3T 2 2 4 3 1\n";
const char* const kMesh3D = "MESH3D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nND 4 0 0 1\nE4T 1 1 2 3 4 1\n";
const char* const kGrid2D = "GRID2D\nTYPE 0\nIJ +x +y\nDIM 3 3\n0\n1\n2\n0\n1\n2\n";
const char* const kGrid3D = "GRID3D\nTYPE 0\nIJK +x +y +z\nDIM 3 3 2\n0\n1\n2\n0\n1\n2\n0\n1\n";
const char* const kScatter2D =
    "SCAT2D\nBEGSET\nNAME \"wells\"\nIXY 3\n1 0 0\n2 4 0\n3 0 4\nENDSET\n"
    "BEGSET\nNAME \"springs\"\nIXY 2\n1 1 1\n2 2 3\nENDSET\n";
const char* const kScatter3D = "SCAT3D\nBEGSET\nNAME \"probes\"\nIXYZ 2\n1 0 0 0\n2 1 1 1\nENDSET\n";
const char* const kBoreholes = "BHOLE\nBEGH\nBNAM \"b1\"\nID 1\nCONT 2\n  0 0 0 1\n  0 0 -5 2\nENDH\n";
const char* const kSolid = "SOLID\nBEGS\nMAT 1\nSNAM \"block\"\nVERT 3\n 0 0 0\n 1 0 0\n 0 1 0\nTRI 1\n 0 1 2 1\nENDS\n";
const char* const kMaterials = "MAT\nMN 2 \"sand\"\nMN 3 \"clay\"\n";
const char* const kMap =
    "MAP\nBEGCOV\nACTCOV\nCOVNAME \"site\"\n"
    "NODE\nXY 0 0 0\nID 1\nEND\nNODE\nXY 10 0 0\nID 2\nEND\nARC\nID 1\nNODES 1 2\nEND\nENDCOV\n";

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::set<std::string> entries(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

std::string dataSetNames(const DataSetList& list) {
    std::string s = "[";
    for (const DataSet* d = list.first; d; d = d->next) s += d->name + ";";
    return s + "]";
}

// What the project in memory holds, object by object.
std::string inventory() {
    std::ostringstream s;
    s << "materials:";
    if (mlMaterialList)
        for (const Material* m = mlMaterialList->first; m; m = m->next) s << m->name << ";";
    s << "\nboreholes:";
    for (const Borehole* b = boreholeList; b; b = b->next) s << b->name << ";";
    s << "\nsolids:";
    for (const Solid* x = solidList; x; x = x->next) s << x->name << ";";
    s << "\ncoverages:";
    for (const Coverage* c = coverages; c; c = c->next) s << c->name << "(" << c->nodes.count << ");";
    s << "\nTINs:";
    for (const Tin* t = tnFirstTin; t; t = t->next)
        s << t->name << "(" << t->vertices.count << ")" << dataSetNames(t->vertices.scalarDataSets) << ";";
    s << "\n2D mesh:" << me2DMesh.elements.count << dataSetNames(me2DMesh.nodes.scalarDataSets);
    s << "\n3D mesh:" << me3DMesh.elements.count;
    s << "\n2D grid:" << gd2DGrid.countX << "x" << gd2DGrid.countY << dataSetNames(gd2DGrid.scalarDataSets);
    s << "\n3D grid:" << gd3DGrid.countX << "x" << gd3DGrid.countY << "x" << gd3DGrid.countZ
      << dataSetNames(gd3DGrid.scalarDataSets);
    for (const ScatterSetList* list : {&sc2DScatterSets, &sc3DScatterSets}) {
        s << "\nscatter:";
        for (const ScatterSet* set = list->first; set; set = set->next)
            s << set->name << "(" << set->vertices.count << ")" << dataSetNames(set->vertices.scalarDataSets) << ";";
    }
    return s.str();
}

std::string joined(const Told& said) {
    std::string s;
    for (const auto& [kind, text] : said) s += std::to_string(kind) + ": " + text + "\n";
    return s;
}

class SaveAs : public gridimport::GridImportTest {
protected:
    void SetUp() override {
        GridImportTest::SetUp();
        daNewProject();
        mlMaterialList = mlInitializeMaterialList();
        daResetFileNames();
        daiForgetSaveDirectory();
    }
    void TearDown() override {
        daResetFileNames();
        daiForgetSaveDirectory();
        GridImportTest::TearDown();
    }
    void reopen(const std::string& path) {
        daNewProject();
        mlMaterialList = mlInitializeMaterialList();
        told.clear();
        ASSERT_EQ(open(path), 0);
        EXPECT_TRUE(told.empty()) << joined(told);
    }
    // A TIN, a 2D mesh, a 2D grid and a scatter set in in/ and the project
    // file naming them.
    std::string putSmallProject() {
        put("in/hill.tin", kTins);
        put("in/g.2dg", kGrid2D);
        put("in/w.xy", kScatter2D);
        return put("in/site.sup", "SUPER\nTIN hill.tin\nGRID2D g.2dg\nSCAT2D w.xy\n");
    }
    // Every kind of object Save As writes, with data sets on each object
    // that has them.
    void loadFullProject() {
        put("in/site.mat", kMaterials);
        put("in/site.bor", kBoreholes);
        put("in/site.sol", kSolid);
        put("in/site.map", kMap);
        put("in/site.tin", kTins);
        put("in/site.2dm", kMesh2D);
        put("in/site.3dm", kMesh3D);
        put("in/site.2dg", kGrid2D);
        put("in/site.3dg", kGrid3D);
        put("in/site.xy", kScatter2D);
        put("in/site.xyz", kScatter3D);
        const std::string super = put("in/site.sup",
                                      "SUPER\nMAT site.mat\nBHOLE site.bor\nSOLID site.sol\nMAP site.map\n"
                                      "TIN site.tin\nMESH2D site.2dm\nMESH3D site.3dm\nGRID2D site.2dg\n"
                                      "GRID3D site.3dg\nSCAT2D site.xy\nSCAT3D site.xyz\n");
        ASSERT_EQ(open(super), 0);
        ASSERT_TRUE(told.empty()) << joined(told);
        for (Tin* t = tnFirstTin; t; t = t->next)
            makeDataSet(&t->vertices.scalarDataSets, "thickness",
                        {{0.0, std::vector<float>(static_cast<std::size_t>(t->vertices.count), 2.5f), {}}}, 0, dokTin);
        makeDataSet(&me2DMesh.nodes.scalarDataSets, "conc", {{0.0, {1, 2, 3, 4}, {}}}, 0, dok2DMesh);
        makeDataSet(&gd2DGrid.scalarDataSets, "head", {{0.0, std::vector<float>(9, 7.0f), {}}}, 0, dok2DGrid);
        makeDataSet(&gd3DGrid.scalarDataSets, "k", {{0.0, std::vector<float>(18, 3.0f), {}}}, 0, dok3DGrid);
        for (ScatterSet* set = sc2DScatterSets.first; set; set = set->next)
            makeDataSet(&set->vertices.scalarDataSets, "level",
                        {{0.0, std::vector<float>(static_cast<std::size_t>(set->vertices.count), 1.0f), {}}}, 0,
                        dok2DScatter);
        makeDataSet(&sc3DScatterSets.active->vertices.scalarDataSets, "tracer", {{0.0, {4, 5}, {}}}, 0,
                    dok3DScatter);
        told.clear();
    }

    // The user's part: the folder and prefix chosen through "...", Update,
    // Save, and Replace when files are there already (the file dialog asks
    // about the project file, Save As about them all).
    static std::vector<std::function<bool()>> saveSteps(const std::string& path, bool replace) {
        std::vector<std::function<bool()>> steps = {
            zuvtest::whenShown(kSave, [] { zuvtest::clickItem(kSave, 3); }),
            filestest::answerFileDialog(path),
        };
        if (replace) steps.push_back(answerReplaceIt());
        steps.push_back(zuvtest::whenShown(kSave, [] { zuvtest::clickItem(kSave, 5); }));
        // The data sets in binary files, the format a fresh program saves
        // in: the dialog keeps the one an earlier save chose.
        steps.push_back(zuvtest::whenShown(kSave, [] { zuvtest::chooseRadio(kSave, 80, 81, 81); }));
        steps.push_back(zuvtest::whenShown(kSave, [] { zuvtest::clickItem(kSave, 1); }));
        if (replace) steps.push_back(zuvtest::whenShown(kReplace, [] { zuvtest::clickItem(kReplace, 2); }));
        return steps;
    }
    // Yes to the file dialog's "... already exists.  Replace it?".
    static std::function<bool()> answerReplaceIt() {
        return [] {
            for (HWND w : zuvtest::allWindows()) {
                if (!IsWindowVisible(w) || !GetDlgItem(w, 0xFFFF)) continue;
                if (zuvtest::text(GetDlgItem(w, 0xFFFF)).find("already exists") == std::string::npos) continue;
                platform::wmInputKey('Y', true);
                platform::wmInputKey('Y', false);
                return true;
            }
            return false;
        };
    }
    static void runSave(std::vector<std::function<bool()>> steps) {
        zuvtest::IdleScript script(std::move(steps));
        daSaveAsDialog();
        EXPECT_TRUE(script.finished());
    }

};

// A save over an earlier one that fails at any of its files, each in turn:
// the old project file stays byte for byte and opens with every object of
// the earlier save; the one message says what was not saved and why.
TEST_F(SaveAs, AFailureAtAnyFileKeepsTheEarlierSaveWhole) {
    zuvtest::runInToolkit([&] {
        loadFullProject();
        const std::string out = dir("out");
        runSave(saveSteps(out + "proj.sup", false));
        ASSERT_TRUE(told.empty()) << joined(told);
        const std::string earlierProject = slurp(out + "proj.sup");
        for (const char* card : {"MAT", "BHOLE", "SOLID", "MAP", "TIN", "MESH2D", "MESH3D", "GRID2D", "GRID3D",
                                 "SCAT2D", "SCAT3D", "STNGS"})
            ASSERT_NE(earlierProject.find(std::string("\n") + card + "\t"), std::string::npos) << card;
        reopen(out + "proj.sup");
        const std::string earlier = inventory();

        const std::set<std::string> files = entries(out);
        for (const std::string& name : files) {
            SCOPED_TRACE("the save of " + name + " fails");
            told.clear();
            {
                zuvtest::FailingSave failing(name, PlatformSaveStep::Write, ENOSPC);
                runSave(saveSteps(out + "proj.sup", true));
            }
            // The settings file is written only when the settings changed:
            // an unchanged one has nothing to fail.
            if (name != "proj.ini" || !told.empty()) {
                // One message, naming what failed and why: an object's
                // file, or the project file itself, last.
                ASSERT_EQ(told.size(), 1u) << joined(told);
                EXPECT_EQ(told[0].first, mkStop);
                const std::string& text = told[0].second;
                if (name == "proj.sup") {
                    EXPECT_EQ(text, "Error: Could not write the file " + out +
                                        "proj.sup: No space left on device.  The file keeps its previous contents.");
                } else {
                    EXPECT_EQ(text.rfind("Save As stopped at ", 0), 0u) << text;
                    EXPECT_NE(text.find("(" + name + "): the project file proj.sup was not written.\n"),
                              std::string::npos)
                        << text;
                    EXPECT_NE(text.find("\nError: Could not write the file " + out + name +
                                        ": No space left on device"),
                              std::string::npos)
                        << text;
                }
            }
            EXPECT_EQ(slurp(out + "proj.sup"), earlierProject);
            reopen(out + "proj.sup");
            EXPECT_EQ(inventory(), earlier);
            // Nothing hidden, half-written or left over beside the files.
            EXPECT_EQ(entries(out), files);
        }
    });
}

// The folder and prefix come only from the user: a cancelled "..." dialog
// changes neither, a long path is taken whole, and an empty prefix, which
// would make hidden files of bare extensions, is refused.
TEST_F(SaveAs, TheFolderAndPrefixAreWhatTheUserChose) {
    std::string deep = "deep";
    for (int i = 0; i < 3; ++i) deep += "/" + std::string(100, static_cast<char>('a' + i));
    struct Case {
        const char* what;
        std::function<std::vector<std::function<bool()>>(const std::string& in, const std::string& deep)> steps;
        std::string folder;                 // below the scratch folder
        std::set<std::string> written;      // in that folder, beside the project's own files
        std::vector<std::string> stops;     // the beginnings of the Stop messages
    };
    const std::set<std::string> siteFiles = {"g.2dg", "hill.tin", "site.sup", "w.xy"};
    // The prefix Save As remembers: "untitled" until a save.
    const std::set<std::string> saved = {"untitled.sup", "untitled.tin",   "untitled.2dg",   "untitled.xy",
                                         "untitledtn.dat", "untitled2g.dat", "untitled.ini"};
    const Case cases[] = {
        {"a cancelled file dialog",
         [](const std::string&, const std::string&) {
             return std::vector<std::function<bool()>>{
                 zuvtest::whenShown(kSave, [] { zuvtest::clickItem(kSave, 3); }),
                 filestest::answerFileDialog(""),
                 zuvtest::whenShown(kSave, [] { zuvtest::clickItem(kSave, 5); }),
                 zuvtest::whenShown(kSave, [] { zuvtest::clickItem(kSave, 1); }),
             };
         },
         "in", saved, {}},
        {"a path of more than 300 characters",
         [](const std::string&, const std::string& d) {
             return std::vector<std::function<bool()>>{
                 zuvtest::whenShown(kSave, [] { zuvtest::clickItem(kSave, 3); }),
                 filestest::answerFileDialog(d + "/long.sup"),
                 zuvtest::whenShown(kSave, [] { zuvtest::clickItem(kSave, 5); }),
                 zuvtest::whenShown(kSave, [] { zuvtest::clickItem(kSave, 1); }),
             };
         },
         deep, {"long.sup", "long.tin", "long.2dg", "long.xy", "longtn.dat", "long2g.dat", "long.ini"}, {}},
        {"an empty prefix",
         [](const std::string&, const std::string&) {
             return std::vector<std::function<bool()>>{
                 zuvtest::whenShown(kSave,
                                    [] {
                                        zuvtest::typeInto(kSave, 4, "");
                                        zuvtest::clickItem(kSave, 5);
                                    }),
                 zuvtest::whenShown(kSave, [] { zuvtest::clickItem(kSave, 1); }),
                 zuvtest::whenShown(kSave, [] { zuvtest::clickItem(kSave, 2); }),
             };
         },
         "in", {},
         {"Check the prefix for all files.", "Check the prefix for all files."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string super = putSmallProject();
        const std::string longFolder = (files_.path() / deep).string();
        std::filesystem::create_directories(longFolder);
        ASSERT_GT(longFolder.size(), 300u);
        zuvtest::runInToolkit([&] {
            ASSERT_EQ(open(super), 0);
            makeDataSet(&tnFirstTin->vertices.scalarDataSets, "thickness", {{0.0, {1, 2, 3, 4}, {}}}, 0, dokTin);
            told.clear();
            // Another dialog chose a file elsewhere since the project was opened.
            ouSetStartDirectory(dir("elsewhere").c_str());
            runSave(c.steps(files_.path() / "in", longFolder));
            std::vector<std::string> stops;
            for (const auto& [kind, text] : told)
                if (kind == mkStop) stops.push_back(text.substr(0, std::string("Check the prefix for all files.").size()));
            EXPECT_EQ(stops, c.stops) << joined(told);
            std::set<std::string> expected = c.written;
            if (c.folder == "in") expected.insert(siteFiles.begin(), siteFiles.end());
            EXPECT_EQ(entries((files_.path() / c.folder).string()), expected);
            EXPECT_TRUE(entries((files_.path() / "elsewhere").string()).empty());
            daNewProject();
            mlMaterialList = mlInitializeMaterialList();
        });
        std::filesystem::remove_all(files_.path() / "in");
        std::filesystem::remove_all(files_.path() / "deep");
        daiForgetSaveDirectory();
        daResetFileNames();
    }
}

// A name the project file could not give back is refused when Save is
// pressed, saying why; nothing is written.
TEST_F(SaveAs, NamesTheProjectFileCannotCarryAreRefused) {
    const std::string super = putSmallProject();
    zuvtest::runInToolkit([&] {
        ASSERT_EQ(open(super), 0);
        const std::string out = dir("out");
        for (const char* prefix : {"it's \"best\"", "a\\b", "two\nlines", "tab\tbed"}) {
            SCOPED_TRACE(prefix);
            told.clear();
            runSave({
                zuvtest::whenShown(kSave, [] { zuvtest::clickItem(kSave, 3); }),
                filestest::answerFileDialog(out + "x.sup"),
                zuvtest::whenShown(kSave,
                                   [prefix] {
                                       zuvtest::typeInto(kSave, 4, prefix);
                                       zuvtest::clickItem(kSave, 5);
                                   }),
                zuvtest::whenShown(kSave, [] { zuvtest::clickItem(kSave, 1); }),
                zuvtest::whenShown(kSave, [] { zuvtest::clickItem(kSave, 2); }),
            });
            ASSERT_EQ(told.size(), 1u) << joined(told);
            EXPECT_EQ(told[0].first, mkStop);
            EXPECT_EQ(told[0].second,
                      "Check super file name.  A file name may not hold a double quote, a slash, a backslash or a "
                      "control character: the project file could not name the file.");
            EXPECT_TRUE(entries(out).empty());
        }
        // A quote the user keeps out of the name saves and opens again.
        told.clear();
        runSave(saveSteps(out + "it's best.sup", false));
        EXPECT_TRUE(told.empty()) << joined(told);
        reopen(out + "it's best.sup");
        EXPECT_NE(tnFirstTin, nullptr);
        EXPECT_EQ(daFileNames.components[pcTins], "it's best.tin");
    });
}

// A folder that takes no new files is said once, naming it; nothing is
// written and the dialog stays for another folder.
TEST_F(SaveAs, AReadOnlyFolderIsOneMessage) {
    const std::string super = putSmallProject();
    const std::string locked = dir("locked");
    zuvtest::runUnprivileged({files_.path(), scratch_.path()}, [&] {
        ::chmod(locked.c_str(), 0555);
        zuvtest::runInToolkit([&] {
            ASSERT_EQ(open(super), 0);
            told.clear();
            std::vector<std::function<bool()>> steps = saveSteps(locked + "proj.sup", false);
            steps.push_back(zuvtest::whenShown(kSave, [] { zuvtest::clickItem(kSave, 2); }));
            runSave(std::move(steps));
            EXPECT_EQ(told, (Told{{mkStop, "The folder " + locked + " cannot be written to: Permission denied.  "
                                           "Nothing was saved."}}));
            EXPECT_TRUE(entries(locked).empty());
        });
        ::chmod(locked.c_str(), 0755);
    });
}

// Save As and the models' saves start in the project's folder, not in the
// folder the last file dialog chose (a model program, a picture).
TEST_F(SaveAs, SavesStartInTheProjectsFolder) {
    const std::string super = putSmallProject();
    zuvtest::runInToolkit([&] {
        ASSERT_EQ(open(super), 0);
        const std::string in = (files_.path() / "in").string() + "/";
        ouSetStartDirectory(dir("programs").c_str());
        told.clear();
        std::string shown;
        runSave({
            zuvtest::whenShown(kSave, [] { zuvtest::clickItem(kSave, 3); }),
            [&shown] {
                HWND d = filestest::fileDialog();
                if (!d) return false;
                shown = zuvtest::text(GetDlgItem(d, kFileDlgPath));
                PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
                return true;
            },
            zuvtest::whenShown(kSave, [] { zuvtest::clickItem(kSave, 2); }),
        });
        EXPECT_EQ(shown + "/", in);
        // The folder the settings pass of a start and of File New gives the
        // models' saves: the project's, else the folder the program started
        // in.
        ASSERT_NE(gsSettingsHooks.getStartDirectory, nullptr);
        std::string models;
        gsSettingsHooks.getStartDirectory(models);
        EXPECT_EQ(models, in);
        daResetFileNames();
        gsSettingsHooks.getStartDirectory(models);
        std::vector<char> cwd(4096);
        ASSERT_NE(::getcwd(cwd.data(), cwd.size()), nullptr);
        EXPECT_EQ(models, std::string(cwd.data()) + "/");
    });
}

// Reading a saved project and saving it again gives the same files: the
// TINs, scatter sets, materials and map nodes keep their order.
TEST_F(SaveAs, AProjectReadAndSavedAgainGivesTheSameFiles) {
    put("in/site.mat", "MAT\nMN 2 \"sand\"\nMN 3 \"clay\"\nMN 4 \"silt\"\n");
    put("in/site.map",
        "MAP\nBEGCOV\nACTCOV\nCOVNAME \"site\"\n"
        "NODE\nXY 0 0 0\nID 1\nEND\nNODE\nXY 10 0 0\nID 2\nEND\nNODE\nXY 10 10 0\nID 3\nEND\n"
        "POINT\nXY 3 3 0\nID 4\nEND\nPOINT\nXY 4 4 0\nID 5\nEND\n"
        "ARC\nID 1\nNODES 1 2\nARCVERTICES 2\n2 -1 0\n5 -1 0\nEND\nARC\nID 2\nNODES 2 3\nEND\nENDCOV\n"
        "BEGCOV\nCOVNAME \"wells\"\nNODE\nXY 50 50 0\nID 1\nEND\nENDCOV\n");
    put("in/site.tin", kTins);
    put("in/site.xy", kScatter2D);
    put("in/site.xyz",
        "SCAT3D\nBEGSET\nNAME \"probes\"\nIXYZ 2\n1 0 0 0\n2 1 1 1\nENDSET\n"
        "BEGSET\nNAME \"deep\"\nIXYZ 2\n1 5 5 -5\n2 6 6 -6\nENDSET\n");
    const std::string super =
        put("in/site.sup", "SUPER\nMAT site.mat\nMAP site.map\nTIN site.tin\nSCAT2D site.xy\nSCAT3D site.xyz\n");
    zuvtest::runInToolkit([&] {
        ASSERT_EQ(open(super), 0);
        ASSERT_TRUE(told.empty()) << joined(told);
        const std::string first = dir("first"), second = dir("second");
        runSave(saveSteps(first + "proj.sup", false));
        ASSERT_TRUE(told.empty()) << joined(told);
        const std::string before = inventory();
        reopen(first + "proj.sup");
        EXPECT_EQ(inventory(), before);
        runSave(saveSteps(second + "proj.sup", false));
        ASSERT_TRUE(told.empty()) << joined(told);
        const std::set<std::string> names = entries(first);
        EXPECT_EQ(entries(second), names);
        // The settings file holds the view, which the opening frames anew.
        for (const std::string& name : names) {
            if (name == "proj.ini") continue;
            EXPECT_EQ(slurp(second + name), slurp(first + name)) << name;
        }
    });
}

// Saved over the files its data sets read their values from, a project
// leaves nothing else in its folder: the data sets' own names for the old
// files go with them.
TEST_F(SaveAs, ASaveOverTheFilesItsDataSetsReadLeavesNoOtherFiles) {
    zuvtest::runInToolkit([&] {
        loadFullProject();
        const std::string out = dir("out");
        runSave(saveSteps(out + "proj.sup", false));
        ASSERT_TRUE(told.empty()) << joined(told);
        const std::set<std::string> saved = entries(out);
        for (int round = 0; round < 2; ++round) {
            reopen(out + "proj.sup");
            runSave(saveSteps(out + "proj.sup", true));
            EXPECT_TRUE(told.empty()) << joined(told);
        }
        daNewProject();
        EXPECT_EQ(entries(out), saved);
    });
}

// Memory that runs out while the project is written fails the save with
// one message, and when not even that message's box can be made, its text
// reaches the error stream: the program goes on. With memory again a box
// shows.
TEST_F(SaveAs, WithoutMemoryTheSaveFailsCleanlyAndItsMessageIsNotLost) {
    const std::string super = putSmallProject();
    zuvtest::runInToolkit([&] {
        ASSERT_EQ(open(super), 0);
        const std::string out = dir("out");
        gnSetMessagePresenter(nullptr);  // the boxes themselves
        for (int n : {16, 17}) tkCloseWindow(n);
        testing::internal::CaptureStderr();
        runSave({
            zuvtest::whenShown(kSave, [] { zuvtest::clickItem(kSave, 3); }),
            filestest::answerFileDialog(out + "proj.sup"),
            zuvtest::whenShown(kSave, [] { zuvtest::clickItem(kSave, 5); }),
            zuvtest::whenShown(kSave,
                               [] {
                                   utFailAllocationAfter(0);
                                   platformFailWindowCreations(1 << 20);
                                   zuvtest::clickItem(kSave, 1);
                               }),
        });
        utFailAllocationAfter(-1);
        EXPECT_EQ(CreateWindowExA(0, "STATIC", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
                  nullptr);
        EXPECT_TRUE(platformWindowCreationLackedMemory());
        platformFailWindowCreations(0);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("Stop: Save As stopped at the TINs (proj.tin): the project file proj.sup was not "
                            "written.\nThis machine does not have enough memory for this operation.  Save your data "
                            "and exit ZUV. (daiWriteTriangleData)"),
                  std::string::npos)
            << said;
        EXPECT_FALSE(std::filesystem::exists(out + "proj.sup"));
        EXPECT_FALSE(std::filesystem::exists(out + "proj.tin"));
        EXPECT_EQ(tkFindWindow(16, 1, 0), nullptr);

        bool shown = false;
        {
            zuvtest::IdleScript script({zuvtest::whenShown(16, [&] {
                shown = true;
                zuvtest::clickItem(16, 1);
            })});
            gnMessage(mkWarning, "Memory again");
        }
        EXPECT_TRUE(shown);
        gnSetMessagePresenter(record);
    });
}

}  // namespace
}  // namespace save_as_test

namespace save_as_test {
namespace {

// Every data set of a list with the values of its steps, read from its
// file as it is now.
std::string storedValues(const DataSetList& list, int values, int cells) {
    std::ostringstream s;
    for (const DataSet* d = list.first; d; d = d->next) {
        s << d->name << ":";
        for (const DataSetTimeStep* t = d->timeSteps; t; t = t->next) {
            std::vector<float> v;
            std::vector<std::uint8_t> flags;
            if (!fnGetScalarDataFromBinaryFile(d->fileName.c_str(), t->fileOffset, values, cells, v, flags)) {
                s << "unreadable;";
                continue;
            }
            for (float x : v) s << x << ",";
            s << ";";
        }
        s << "\n";
    }
    return s.str();
}

// Saved over the files it read, a project's data sets of one object share
// one scratch file: a data set rewritten (elevations stored or built anew,
// inactive cells flagged) leaves the others' values readable; the file goes
// with the last of them.
TEST_F(SaveAs, ADataSetRewrittenAfterASaveOverLeavesTheOthersValues) {
    struct Case {
        const char* what;
        DataSetList* list;
        std::function<std::pair<int, int>()> counts;
        std::function<void()> edit;
    };
    const auto meshCounts = [] { return std::pair{me2DMesh.nodes.maxId, me2DMesh.elements.maxId}; };
    const auto grid2DCounts = [] {
        int cells = 0, nodes = 0;
        gdGet2DGridCellAndNodeCounts(&cells, &nodes);
        return std::pair{nodes, cells};
    };
    const auto grid3DCounts = [] {
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        return std::pair{(ni + 1) * (nj + 1) * (nk + 1), ni * nj * nk};
    };
    const Case cases[] = {
        {"2D mesh stored", &me2DMesh.nodes.scalarDataSets, meshCounts,
         [] { ASSERT_TRUE(noStoreMeshElevationsInFunction(&me2DMesh.nodes, 6)); }},
        {"2D mesh built", &me2DMesh.nodes.scalarDataSets, meshCounts,
         [] { ASSERT_FALSE(noBuildNodeElevationFunction(&me2DMesh.nodes, 6)); }},
        {"2D grid stored", &gd2DGrid.scalarDataSets, grid2DCounts,
         [] { ASSERT_TRUE(noStoreGridElevationsInFunction()); }},
        {"3D grid stored", &gd3DGrid.scalarDataSets, grid3DCounts,
         [] { ASSERT_TRUE(noStore3DGridElevationsInFunction()); }},
        // Not an elevation: the data set flagged is rewritten the same way.
        {"3D grid cells flagged", &gd3DGrid.scalarDataSets, grid3DCounts,
         [grid3DCounts] {
             DataSetList& list = gd3DGrid.scalarDataSets;
             list.active = list.first == list.mapped ? list.first->next : list.first;
             const int module = ModuleCode, mode = fnInactiveFlagsMode;
             ModuleCode = MODULE_3DGRID;
             fnInactiveFlagsMode = 1;
             fnInactiveValues = {3.0};
             const auto [values, cells] = grid3DCounts();
             fniApplyInactiveFlags(values, cells, true);
             fnClearInactiveValues();
             fnInactiveFlagsMode = mode;
             ModuleCode = module;
         }},
    };
    zuvtest::runInToolkit([&] {
        loadFullProject();
        const std::string out = dir("out");
        runSave(saveSteps(out + "proj.sup", false));
        ASSERT_TRUE(told.empty()) << joined(told);
        const std::set<std::string> saved = entries(out);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            reopen(out + "proj.sup");
            runSave(saveSteps(out + "proj.sup", true));
            ASSERT_TRUE(told.empty()) << joined(told);
            const DataSet* other = c.list->first == c.list->mapped ? c.list->first->next : c.list->first;
            ASSERT_NE(other, nullptr);
            ASSERT_EQ(other->fileName, c.list->mapped->fileName) << "the data sets share one file";
            const auto [values, cells] = c.counts();
            const std::string before = storedValues(*c.list, values, cells);
            c.edit();
            EXPECT_EQ(storedValues(*c.list, values, cells), before);
        }
        daNewProject();
        EXPECT_EQ(entries(out), saved);
    });
}

}  // namespace
}  // namespace save_as_test
