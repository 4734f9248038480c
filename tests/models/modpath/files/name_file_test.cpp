// The name file: the published sample simulations read whole, the lines
// of a written file, the external unit lookup, and a failing package file
// that leaves the model's package as it was.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mp_files_fixture.h"
#include "work/models/modflow/files/point_bc_files.h"
#include "work/models/modpath/files/main_data_file.h"
#include "work/models/modpath/files/name_file.h"
#include "support/full_disk.h"
#include "support/test_source_dir.h"
#include "support/test_data.h"

namespace name_file_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

using mptest::MpFilesTest;

// The trailing slash is part of the value: file names are appended to it directly, and sampleModel
// passes it on as the start directory in the same form.
const std::string kSamples = zuvtest::testData("modpath-3.2/data/");

class NameFile : public MpFilesTest {
protected:
    // The samples' flow model on columns and rows of one width.
    void sampleModel(bool transient) {
        // The flow model has to stand before mpInitializeModel is called on it. A failing ASSERT
        // in this helper leaves only the helper, not the test that called it, so the test would
        // run on to its own first assertion.
        sampleFlowModel(transient, std::vector<double>(27, 100.0));
        ASSERT_TRUE(mpInitializeModel());
        ouSetStartDirectory(kSamples.c_str());
    }
};

// Two letters by four numbers give eight simulations. Each pass builds its own model through
// sampleModel and drops it with resetGrid, so nothing that one name file set can satisfy the
// checks made for the next.
TEST_F(NameFile, PublishedSampleSimulations) {
    ZUV_REQUIRE_TEST_DATA("modpath-3.2/data/demo-s1.mpn");
    for (const char* c : {"s", "t"}) {
        const bool transient = std::string(c) == "t";
        for (int n = 1; n <= 4; ++n) {
            const std::string name = std::string("demo-") + c + std::to_string(n) + ".mpn";
            SCOPED_TRACE(name);
            sampleModel(transient);
            // The log is begun after the model is built, so what it holds comes from the import.
            // The text streamed behind an EXPECT is evaluated only when the check fails, so
            // front() is not called on an empty log.
            zuvtest::MessageLog log;
            ASSERT_TRUE(mpiImportNameFile(name.c_str()));
            EXPECT_TRUE(log.empty()) << log.texts().front();
            const ModpathLayerData& l = *mpLayerData;
            EXPECT_EQ(l.igrid, 1);
            EXPECT_EQ(l.aquiferThickness, (std::vector<double>{100, 50, 50, 50, 50}));
            EXPECT_EQ(l.bedCodes, (std::vector<std::int32_t>{1, 0, 0, 0, 0}));
            EXPECT_EQ(l.confiningThickness[0], 20.0);
            EXPECT_EQ(l.bottomElevation, 220.0);
            EXPECT_EQ(mpOutputOptions->useGlobalNodeNumbers, 1);
            EXPECT_EQ(mpOutputOptions->binaryFormat, 0);
            EXPECT_EQ(particle(14, 14, 1)->zoneCode, 3);
            EXPECT_EQ(particle(14, 14, 4)->zoneCode, 2);
            EXPECT_EQ(particle(13, 14, 1)->zoneCode, 1);
            EXPECT_EQ(particle(27, 27, 5)->aquiferPorosity, 0.3);
            EXPECT_EQ(particle(1, 1, 1)->confiningPorosity, 0.3);
            // The flag iss is 1 for a steady flow model and 0 for a transient one. Only the
            // transient runs have a range of periods and steps to check, here from period 1, step
            // 1 to period 3, step 1.
            EXPECT_EQ(mfBCF->iss, transient ? 0 : 1);
            if (transient) {
                const ModpathGeneralOptions& g = *mpGeneralOptions;
                EXPECT_EQ(g.beginPeriod, 1);
                EXPECT_EQ(g.beginStep, 1);
                EXPECT_EQ(g.endPeriod, 3);
                EXPECT_EQ(g.endStep, 1);
            }
            // The package files in the particle tracker's form.
            ASSERT_TRUE(mfWell && mfRiver && mfRecharge);
            EXPECT_EQ(mfWell->welFile, std::string("../data/demo-") + c + ".wel");
            EXPECT_EQ(mfBasic->iunit[mfIunitSlots.wel1], 11);
            // The well of period 1: layer 4, row 14, column 14, IFACE 0 (kept plus one).
            bool well = false;
            // Both the cell and the rate have to match before the face is looked at. The walk goes
            // on after a match, so the last matching well decides. With no match the flag stays
            // false, so a missing well and a wrong face fail the same check.
            for (const WellCell* w = mfStressPeriods->wells; w; w = w->next)
                if (w->cell == gdGet3DGridCell(14, 14, 4) && w->q == -80000.0) well = w->iface == 1;
            EXPECT_TRUE(well);
            int reaches = 0;
            // Faces are kept plus one, so 7 stands for IFACE 6. The counter moves with the list:
            // with no rivers read, no check in the loop would run, and the count of 27 below is
            // what fails.
            for (const RiverCell* r = mfStressPeriods->rivers; r; r = r->next, ++reaches) EXPECT_EQ(r->iface, 7);
            EXPECT_EQ(reaches, 27);
            EXPECT_EQ(mfRecharge->itop, 1);
            EXPECT_EQ(mfBCF->cbcUnit, 50);
            EXPECT_EQ(mfOutput->ihedun, 60);
            EXPECT_STREQ(mpFileData->budgetFile, (std::string("../data/demo-") + c + ".bud").c_str());
            // A file that has been given no name holds this placeholder, not an empty string.
            EXPECT_STREQ(mpFileData->summaryFile, "__NO_NAME_DEFINED__");
            resetGrid();
        }
    }
}

TEST_F(NameFile, LinesOfTheReader) {
    makeModel(1);
    ASSERT_TRUE(mpiExportMainDataFile(dir_.file("sim.mp").c_str()));
    // The same main data under a name with a blank in it: the first case can succeed only if the
    // quoted name is taken whole.
    dir_.write("odd name.mp", slurp(dir_.file("sim.mp")));
    // A key the reader does not know is passed over in silence: the first case ends with one and
    // still expects true and an empty log. A known key that lacks its unit or its name ends the
    // import with false, and the message counts lines from 1.
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        const char* message;  // a Stop, or "" for none
    } cases[] = {
        {"capitals, quotes and negative units",
         "MAIN 10 'odd name.mp'\nBudget -50 \"sim.bud\"\nEndPoint 75 sim.end\nlist 5 sim.lst\nunknown 3\n", true, ""},
        {"a known key without its name", "main 10 sim.mp\nendpoint 75\n", false,
         "Error reading in.mpn at line 2. Failed reading the file name."},
        {"a known key without its unit", "endpoint\n", false, "Failed reading the unit number."},
        {"a missing main data file", "main 10 none.mp\n", false,
         "Error reading the specified main data file.  Aborting prematurely."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zuvtest::MessageLog log;
        EXPECT_EQ(mpiImportNameFile(dir_.write("in.mpn", c.text).c_str()), c.ok);
        if (*c.message) EXPECT_TRUE(mentions(log, mkStop, c.message)) << (log.empty() ? "" : log.texts().back());
        else EXPECT_TRUE(log.empty()) << log.texts().front();
    }
    // One model serves all four cases, so these checks see what the imports left behind together.
    // The 50 comes from "Budget -50" in the first case: the sign is dropped, and the later imports
    // leave the flow model's unit alone. The name sim.bud from the same line is gone, because the
    // file names start afresh with an import.
    EXPECT_EQ(mpFileData->mainUnit, 10);
    EXPECT_EQ(mfBCF->cbcUnit, 50);
    EXPECT_STREQ(mpFileData->budgetFile, "__NO_NAME_DEFINED__");

    // Without output control the head file line is passed over.
    mfFreeOutput();
    zuvtest::MessageLog log;
    // The head line is reported as a Stop, yet the import returns true and goes on: the endpoint
    // name on the second line is still taken.
    EXPECT_TRUE(mpiImportNameFile(dir_.write("in.mpn", "head(binary) 60 sim.hed\nendpoint 75 sim.end\n").c_str()));
    EXPECT_TRUE(mentions(log, mkStop, "Head(binary) card encountered but Output Control package is not enabled."));
    EXPECT_STREQ(mpFileData->endpointFile, "sim.end");
}

TEST_F(NameFile, AFailingPackageFileLeavesThePackageAsItWas) {
    makeModel(1);
    // After the first line come three stress periods. The first two hold one well each in layer 2,
    // row 3, column 4, with rates -5 and -6. The count of -1 in the third is MODFLOW's way of
    // using the previous period's wells again.
    const std::string good = dir_.write("good.wel", "         1         0\n         1\n         2         3         4"
                                                    "       -5.         0\n         1\n         2         3         4"
                                                    "       -6.         0\n        -1\n");
    ASSERT_TRUE(mpiImportNameFile(dir_.write("a.mpn", "wel 11 good.wel\n").c_str()));
    ASSERT_NE(mfWell, nullptr);
    // Kept for comparison only: the same address after the failing import shows that the package
    // was not taken down and rebuilt. It must not be read through, since it would dangle if the
    // package had been replaced.
    const WellPackage* before = mfWell;
    ASSERT_NE(mfStressPeriods->wells, nullptr);
    EXPECT_EQ(mfStressPeriods->wells->q, -5.0);
    EXPECT_EQ(mfBasic->iunit[mfIunitSlots.wel1], 11);

    // The first period of this file is well formed, with a rate of -7; the second names layer 9,
    // row 9, column 9, outside the grid. The failure therefore comes after part of the file has
    // been read, which is when half-read wells could reach the model.
    dir_.write("bad.wel", "         1         0\n         1\n         2         3         4       -7.         0\n"
                          "         1\n         9         9         9       -8.         0\n");
    zuvtest::MessageLog log;
    // A package file that fails is reported, but it does not fail the name file: the import
    // returns true. Unit 44 stands on the same line as the bad file and must not be taken either,
    // so the slot is expected to keep 11.
    EXPECT_TRUE(mpiImportNameFile(dir_.write("b.mpn", "wel 44 bad.wel\nendpoint 75 after.end\n").c_str()));
    EXPECT_TRUE(mentions(log, mkStop, "Error reading the specified well file."));
    EXPECT_EQ(mfWell, before);
    EXPECT_EQ(mfWell->welFile, "good.wel");
    EXPECT_EQ(mfBasic->iunit[mfIunitSlots.wel1], 11);
    ASSERT_NE(mfStressPeriods->wells, nullptr);
    EXPECT_EQ(mfStressPeriods->wells->q, -5.0);
    // A well of -7 appended to the old list, instead of replacing it, would show here as a second
    // entry.
    EXPECT_EQ(mfStressPeriods->wells->next, nullptr);
    ASSERT_NE(mfStressPeriods->next->wells, nullptr);
    EXPECT_EQ(mfStressPeriods->next->wells->q, -6.0);
    // The reading went on.
    EXPECT_STREQ(mpFileData->endpointFile, "after.end");
}

TEST_F(NameFile, WrittenLinesAndTheFilesTheyName) {
    makeModel(1);
    mfBCF->iss = 1;
    // These settings decide which lines are written: output mode 0 asks for the endpoint line, and
    // budget option 1 for the budget line. The head and budget units are negative on purpose. They
    // are written as 60 and 50, and the save leaves the positive values in the model too.
    mpOutputOptions->outputMode = 0;
    mpGeneralOptions->budgetFileOption = 1;
    mfOutput->ihedun = -60;
    mfOutput->headFile = "sim.hed";
    mfBCF->cbcUnit = -50;
    mfBCF->cbcOption = 0;
    ASSERT_TRUE(mfInitializeWell());
    mfWell->welFile = "sim.wel";
    mfBasic->iunit[mfIunitSlots.wel1] = 12;
    std::snprintf(mpFileData->mainFile, sizeof mpFileData->mainFile, "sim.mp");
    std::snprintf(mpFileData->locationsFile, sizeof mpFileData->locationsFile, "sim.loc");
    std::snprintf(mpFileData->endpointFile, sizeof mpFileData->endpointFile, "sim.end");
    std::snprintf(mpFileData->summaryFile, sizeof mpFileData->summaryFile, "sim.lst");
    std::snprintf(mpFileData->budgetFile, sizeof mpFileData->budgetFile, "sim.bud");
    const ModpathFileData& d = *mpFileData;
    ASSERT_TRUE(mpiExportNameFile(dir_.file("sim.mpn").c_str()));
    // The test does not set the tracker's own units, so they are taken from the model, while those
    // of the flow files are spelled out. Comparing the whole text fixes the order of the lines as
    // well as what they hold.
    const std::string expected = "list " + std::to_string(d.summaryUnit) + " sim.lst\nmain " +
                                 std::to_string(d.mainUnit) + " sim.mp\nlocations " + std::to_string(d.locationsUnit) +
                                 " sim.loc\nendpoint " + std::to_string(d.endpointUnit) +
                                 " sim.end\nwel 12 sim.wel\nhead(binary) 60 sim.hed\nbudget 50 sim.bud\n";
    EXPECT_EQ(slurp(dir_.file("sim.mpn")), expected);
    EXPECT_EQ(mfOutput->ihedun, 60);
    EXPECT_EQ(mfBCF->cbcUnit, 50);
    // The files it names were written beside it.
    for (const char* f : {"sim.mp", "sim.wel"}) EXPECT_FALSE(slurp(dir_.file(f)).empty()) << f;
    EXPECT_TRUE(std::filesystem::exists(dir_.file("sim.loc")));  // no particles: an empty file
    // The well package was initialised without wells, so its file holds a count of 0 in a field
    // ten columns wide.
    EXPECT_NE(slurp(dir_.file("sim.wel")).find("         0\n"), std::string::npos);

    // Read back: the same names and units.
    zuvtest::MessageLog log;
    ASSERT_TRUE(mpiImportNameFile(dir_.file("sim.mpn").c_str()));
    EXPECT_TRUE(log.empty()) << log.texts().front();
    EXPECT_STREQ(mpFileData->budgetFile, "sim.bud");
    EXPECT_EQ(mfWell->welFile, "sim.wel");
}

// Names that came from another name file with folders in them write their
// files into the simulation's folder all the same, named by their last part.
TEST_F(NameFile, NamesWithFoldersWriteIntoTheSimulationsFolder) {
    makeModel(1);
    mfBCF->iss = 1;
    mpOutputOptions->outputMode = 0;
    ASSERT_TRUE(mfInitializeWell());
    // Three forms of folder are tried: a relative path that climbs out of the folder, an absolute
    // path, and one written with a backslash.
    mfWell->welFile = "../outside/far.wel";
    mfBasic->iunit[mfIunitSlots.wel1] = 12;
    std::snprintf(mpFileData->mainFile, sizeof mpFileData->mainFile, "/tmp/elsewhere/far.mp");
    std::snprintf(mpFileData->locationsFile, sizeof mpFileData->locationsFile, "sub\\far.loc");
    ASSERT_TRUE(mpiExportNameFile(dir_.file("far.mpn").c_str()));
    const std::string lines = slurp(dir_.file("far.mpn"));
    // The blank before the name matters: it shows that the name follows the unit directly. A line
    // ending in "/far.mp" would not match.
    EXPECT_NE(lines.find(" far.mp\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find(" far.loc\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("wel 12 far.wel\n"), std::string::npos) << lines;
    for (const char* f : {"far.mp", "far.wel", "far.loc"}) EXPECT_TRUE(std::filesystem::exists(dir_.file(f))) << f;
    EXPECT_FALSE(std::filesystem::exists(dir_.file("../outside/far.wel")));
    EXPECT_FALSE(std::filesystem::exists("/tmp/elsewhere/far.mp"));
}

TEST_F(NameFile, ExternalUnitsRefuseTheSimulationsOwn) {
    makeModel(1);
    mpFileData->mainUnit = 10;
    zuvtest::MessageLog log;
    // Unit 10 already belongs to the main data file, so the lookup gives -1 with a message, and no
    // entry is left in mpUnitFiles.
    EXPECT_EQ(mpiOpenExternalUnitFile(10), -1);
    EXPECT_TRUE(mentions(log, mkStop, "Error: LOCAT value inconsistent with unit numbers."));
    EXPECT_TRUE(mpUnitFiles.empty());
}

}  // namespace
// The names a name file gives are taken beside it, wherever the file
// dialogs last stood; a save names every file as it lies in the save's
// folder (the summary listing was once left in the sample's folder:
// "list 97 ../data/demo-s.sum"); and a save that cannot write a file it
// names writes no name file.
TEST_F(NameFile, NamesBesideTheFileSavedIntoTheSaveFolderOrNotAtAll) {
    ZUV_REQUIRE_TEST_DATA("modpath-3.2/data/demo-s1.mpn");
    sampleModel(false);
    // This replaces the start directory that sampleModel set to the samples' folder. With that one
    // left in place, names looked up in the start directory would be found too, and the test could
    // not tell the two rules apart.
    ouSetStartDirectory("/");
    ASSERT_TRUE(mpiImportNameFile((kSamples + "demo-s1.mpn").c_str()));
    EXPECT_EQ(mfBasic->iunit[mfIunitSlots.wel1], 11);
    std::snprintf(mpFileData->summaryFile, sizeof mpFileData->summaryFile, "%s", "../data/demo-s.sum");
    const std::string folder = dir_.file("saved") + "/";
    std::filesystem::create_directories(folder);
    // The folder is set with its trailing slash before the save, because the files that the name
    // file lists are written there.
    std::snprintf(mpDirectory, sizeof mpDirectory, "%s", folder.c_str());
    ASSERT_TRUE(mpiExportNameFile((folder + "run.mpn").c_str()));
    const std::string names = slurp(folder + "run.mpn");
    EXPECT_NE(names.find("list 97 demo-s.sum\n"), std::string::npos) << names;
    EXPECT_EQ(names.find('/'), std::string::npos) << names;
    EXPECT_TRUE(std::filesystem::exists(folder + "demo-s.mp"));
    EXPECT_TRUE(std::filesystem::exists(folder + "demo-s.wel"));

    const std::string full = dir_.file("full") + "/";
    std::filesystem::create_directories(full);
    std::snprintf(mpDirectory, sizeof mpDirectory, "%s", full.c_str());
    zuvtest::MessageLog log;
    {
        // The full disk lasts only as long as this block, so the checks after it run under
        // ordinary conditions.
        const zuvtest::FullDisk disk(64);
        EXPECT_FALSE(mpiExportNameFile((full + "run.mpn").c_str()));
    }
    EXPECT_FALSE(std::filesystem::exists(full + "run.mpn"));
    EXPECT_FALSE(log.empty());
    resetGrid();
}

// Every file of a particle-tracking save that cannot be written is named
// with the system's reason: a full disk at each file in turn, and a folder
// that is not there.
TEST_F(NameFile, AFailedSaveSaysWhichFileAndWhy) {
    ZUV_REQUIRE_TEST_DATA("modpath-3.2/data/demo-s1.mpn");
    sampleModel(false);
    ASSERT_TRUE(mpiImportNameFile((kSamples + "demo-s1.mpn").c_str()));
    const std::string folder = dir_.file("saved") + "/";
    std::filesystem::create_directories(folder);
    std::snprintf(mpDirectory, sizeof mpDirectory, "%s", folder.c_str());
    ASSERT_TRUE(mpiExportNameFile((folder + "run.mpn").c_str()));
    // The names are gathered before any failing save, since those saves write into the same folder
    // and would disturb a directory walk still under way. More than two files are required, so
    // that the loop covers more than the name file itself.
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path().filename().string());
    ASSERT_GT(files.size(), 2u);
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        zuvtest::MessageLog log;
        {
            // Only the file called name fails, and only while this object lives. Exactly one
            // message is then expected, so the failure must not be reported a second time by the
            // save of the name file around it.
            const zuvtest::FailingSave failing(name, PlatformSaveStep::Write, ENOSPC);
            EXPECT_FALSE(mpiExportNameFile((folder + "run.mpn").c_str()));
        }
        ASSERT_EQ(log.texts().size(), 1u);
        EXPECT_EQ(log.texts()[0], "Error writing file: " + folder + name + ": No space left on device.");
    }
    zuvtest::MessageLog log;
    // The setting mpDirectory still points to the folder that exists. Only the name file is asked
    // for in the missing one, so the message is about run.mpn and speaks of opening, not writing.
    EXPECT_FALSE(mpiExportNameFile((dir_.file("missing") + "/run.mpn").c_str()));
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_EQ(log.texts()[0], "Error opening file: " + dir_.file("missing") + "/run.mpn: No such file or directory.");
    resetGrid();
}

}  // namespace name_file_test
