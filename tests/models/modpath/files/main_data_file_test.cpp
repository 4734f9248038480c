// The main data file: byte-exact round trips at both layer forms, the
// checks and messages of the reader, a failure that leaves the simulation
// and the flow model as they were, and arrays from other files.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../../files/file_dialog_step.h"
#include "mp_files_fixture.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_body.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit.h"
#include "work/models/modpath/files/main_data_file.h"
#include "work/models/modpath/files/name_file.h"

namespace main_data_file_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

using mptest::MpFilesTest;

// A hand-made file for the model of the fixture at IGRID 1: constant
// arrays but for layer 1's aquifer porosity and layer 3's zones, whose
// values stand in the file (or, as asked, in other files).
struct Text {
    std::string item1 = "5 4 3 1 1 3 0 999.9 1.0E+30 0";
    std::string options = "compact";
    std::string laycon = " 1 0 0";
    std::string porosity1 = "internal 1.0 (free) 0\n0.21 0.22 0.23 0.24 0.25\n0.21 0.22 0.23 0.24 0.25\n"
                            "0.21 0.22 0.23 0.24 0.25\n0.21 0.22 0.23 0.24 0.25";
    std::string zones3 = "internal 1 (free) 0\n1 2 3 4 1\n2 3 4 1 2\n3 4 1 2 3\n4 1 2 3 4";
    std::string times = "12.5\n100.0 1 1.0\n10.5 8 1.2\n3650.25 3 2.0\n1 1 3 2";
    std::string str() const {
        return item1 + "\n" + options + "\n" + laycon + "\n 1 0 0\ninternal 1.0 (free) 0\n3 4 5 6 7\n" +
               "internal 1.0 (free) 0\n2 2 2 2\ninternal 1.0 (free) 0\n10 9.5 10.25\n" +
               "internal 1.0 (free) 0\n0.75 0 0\n20.125\nconstant 2\nconstant -1\n" + zones3 + "\n" + porosity1 +
               "\nconstant 0.05\nconstant 0.3\nconstant 0.3\n" + times + "\n";
    }
};

class MainDataFile : public MpFilesTest {
protected:
    bool read(const std::string& text) { return mpiImportMainDataFile(dir_.write("in.mp", text).c_str()); }
};

TEST_F(MainDataFile, RoundTripAtBothLayerForms) {
    for (int igrid : {1, 0}) {
        SCOPED_TRACE(igrid);
        makeModel(igrid);
        const std::string first = dir_.file("first.mp"), second = dir_.file("second.mp");
        ASSERT_TRUE(mpiExportMainDataFile(first.c_str()));
        const Snapshot written = snapshot();
        // Inactive cells are zone 0 from now on; constant-head cells keep theirs.
        EXPECT_EQ(particle(1, 1, 1)->zoneCode, 0);
        EXPECT_EQ(particle(2, 3, 2)->zoneCode, 3);
        const std::string bytes = slurp(first);
        EXPECT_EQ(bytes.substr(0, bytes.find('\n')),
                  "5 4 3 1 " + std::to_string(igrid) + " 3 150000 999.9 -1.25e+20 0");
        EXPECT_NE(bytes.find("\nCOMPACT\n 1 0 0\n 1 0 0\ninternal 1.0 (free) 0\n3 4 5 6 7 \n"), std::string::npos);
        EXPECT_NE(bytes.find("-3"), std::string::npos);
        EXPECT_NE(bytes.find("\n12.5\n"), std::string::npos);
        EXPECT_EQ(bytes.substr(bytes.size() - 8), "1 1 3 2\n");
        if (igrid == 1) {
            EXPECT_NE(bytes.find("internal 1.0 (free) 0\n0.75 0.0 0.0 \n20.125\n"), std::string::npos);
        }

        // Read into cleared records, then written again.
        mfBasic->hnoflo = 0.0f, mfBCF->hdry = 0.0f;
        mpGeneralOptions->maxsiz = 1, mpGeneralOptions->simStartTime = 0.0;
        mpLayerData->aquiferThickness.clear();
        for (int k = 1; k <= 3; ++k)
            for (int i = 1; i <= 4; ++i)
                for (int j = 1; j <= 5; ++j) flow(i, j, k)->top = flow(i, j, k)->bot = 0.0;
        zuvtest::MessageLog log;
        ASSERT_TRUE(mpiImportMainDataFile(first.c_str()));
        EXPECT_TRUE(log.empty()) << log.texts().front();
        if (igrid == 1) {
            // The rectangular layers leave the flow model's elevations alone.
            Snapshot expected = written;
            for (std::size_t n = 0; n < expected.cells.size(); n += 5) expected.cells[n + 3] = expected.cells[n + 4] = 0.0;
            EXPECT_TRUE(snapshot() == expected);
        } else {
            Snapshot expected = written;
            // Layer 1 is unconfined: its top is not in the file.
            for (std::size_t n = 0; n < 20 * 5; n += 5) expected.cells[n + 3] = 0.0;
            expected.aquifer.clear();
            EXPECT_TRUE(snapshot() == expected);
        }
        ASSERT_TRUE(mpiExportMainDataFile(second.c_str()));
        EXPECT_EQ(slurp(second), bytes);
        resetGrid();
    }
}

TEST_F(MainDataFile, WriterEdgeCases) {
    makeModel(0);
    // Steady state: NPER 0 and no time items.
    mfBCF->iss = 1;
    const std::string path = dir_.file("steady.mp");
    ASSERT_TRUE(mpiExportMainDataFile(path.c_str()));
    std::string bytes = slurp(path);
    EXPECT_EQ(bytes.substr(0, bytes.find('\n')), "5 4 3 1 0 0 150000 999.9 -1.25e+20 0");
    EXPECT_EQ(bytes.find("12.5"), std::string::npos);
    // Layer 1 (LAYCON 1) has its bottom only: five elevation arrays, then
    // three zone arrays and four porosity arrays (a bed under layer 1 only).
    int controls = 0;
    for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
        if (bytes.compare(at + 1, 10, "         0") == 0 || bytes.compare(at + 1, 10, "        10") == 0) ++controls;
    EXPECT_EQ(controls, 5 + 3 + 4);
    // The first-BCF form writes its fixed dry head.
    mfBasic->iunit[mfIunitSlots.bcf3] = 0;
    mfBasic->iunit[mfIunitSlots.bcf1] = 11;
    ASSERT_TRUE(mpiExportMainDataFile(path.c_str()));
    bytes = slurp(path);
    EXPECT_EQ(bytes.substr(0, bytes.find('\n')), "5 4 3 1 0 0 150000 999.9 1.0E+30 0");
}

TEST_F(MainDataFile, ReaderChecksAndMessages) {
    struct Case {
        const char* name;
        void (*edit)(Text&);
        bool ok;
        int kind;  // of the expected message; 0 none
        const char* message;
    } cases[] = {
        {"plain", [](Text&) {}, true, 0, ""},
        {"nper 0 in a transient model",
         [](Text& t) { t.item1 = "5 4 3 1 1 0 0 999.9 1.0E+30 0", t.times = ""; }, true, mkWarning,
         "Number of stress periods in MODPATH model is zero which indicates a steady state simulation."},
        {"mixed-case options", [](Text& t) { t.options = "Compact Binary"; }, true, 0, ""},
        {"xsection", [](Text& t) { t.options = "compact XSection"; }, false, mkStop,
         "XSECTION option is not supported by current version of ZUV."},
        {"layer type mismatch", [](Text& t) { t.laycon = " 1 3 0"; }, true, mkWarning,
         "Layer type code (LAYCON) mismatch for layer 2, ignoring MODPATH value."},
        {"all of a period differ", [](Text& t) { t.times = "0\n100 1 1\n11 9 1.3\n3650.25 3 2\n1 1 3 2"; }, true, mkStop,
         "Stress period definition mismatch for stress period 2, ignoring MODPATH values."},
        {"an empty period line", [](Text& t) { t.times = "0\n100 1 1\n\n10.5 8 1.2\n1 1 3 2"; }, true, 0, ""},
        {"words after a period", [](Text& t) { t.times = "0\n100 1 1 one\n10.5 8 1.2 two\n3650.25 3 2\n1 1 3 2"; },
         true, 0, ""},
        {"numcbl below 0", [](Text& t) { t.item1 = "5 4 3 -1 1 3 0 999.9 1.0E+30 0"; }, false, mkStop,
         "Failed reading numcbl."},
        {"numcbl above nlay", [](Text& t) { t.item1 = "5 4 3 4 1 3 0 999.9 1.0E+30 0"; }, false, mkStop,
         "Failed reading numcbl."},
        {"igrid 2", [](Text& t) { t.item1 = "5 4 3 1 2 3 0 999.9 1.0E+30 0"; }, false, mkStop,
         "Failed reading igrid."},
        {"other columns", [](Text& t) { t.item1 = "6 4 3 1 1 3 0 999.9 1.0E+30 0"; }, false, mkStop,
         "The number of rows, columns, and layers in the main data file does not match"},
        {"other periods", [](Text& t) { t.item1 = "5 4 3 1 1 2 0 999.9 1.0E+30 0"; }, false, mkStop,
         "The number of stress periods in the main data file does not match"},
        {"a huge layer count", [](Text& t) { t.item1 = "5 4 2000000000 1 1 3 0 999.9 1.0E+30 0"; }, false, mkStop,
         "does not match"},
        {"hdry", [](Text& t) { t.item1 = "5 4 3 1 1 3 0 999.9 1.0E+99 0"; }, false, mkStop, "Failed reading hdry."},
        {"blank tbegin", [](Text& t) { t.times = ""; }, false, mkStop, "Failed reading tbegin."},
        {"endstep", [](Text& t) { t.times = "0\n100 1 1\n10.5 8 1.2\n3650.25 3 2\n1 1 3"; }, false, mkStop,
         "Failed reading endstep."},
        {"an array of bad bytes", [](Text& t) { t.porosity1 = "internal 1.0 (free) 0\n0.2 0.2 \x01\xff"; }, false,
         mkStop, "in.mp"},
    };
    makeModel(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text t;
        c.edit(t);
        mfBasic->hnoflo = 1.5f, mfBCF->iss = 0;
        zuvtest::MessageLog log;
        EXPECT_EQ(read(t.str()), c.ok);
        if (c.kind) EXPECT_TRUE(mentions(log, c.kind, c.message)) << (log.empty() ? "" : log.texts().front());
        else EXPECT_TRUE(log.empty()) << log.texts().front();
        if (c.ok) {
            EXPECT_EQ(mfBasic->hnoflo, 999.9f);
            EXPECT_EQ(particle(2, 3, 3)->zoneCode, 4);
            EXPECT_EQ(particle(4, 5, 2)->zoneCode, -1);
            EXPECT_DOUBLE_EQ(particle(3, 2, 1)->aquiferPorosity, 0.22);
        } else {
            // Nothing of the file reached the flow model.
            EXPECT_EQ(mfBasic->hnoflo, 1.5f);
            EXPECT_EQ(mfBCF->iss, 0);
            // Item 1's own checks come before the cell values are made.
            const std::string m = c.message;
            if (m.find("does not match") == std::string::npos && m.find("numcbl") == std::string::npos &&
                m.find("igrid") == std::string::npos) {
                EXPECT_EQ(particle(1, 1, 1), nullptr);
            }
            ASSERT_TRUE(mpInitializeCellData(60));
        }
        if (std::string(c.name) == "nper 0 in a transient model") {
            EXPECT_EQ(mfBCF->iss, 1);
        }
        if (std::string(c.name) == "mixed-case options") {
            EXPECT_EQ(mpOutputOptions->useGlobalNodeNumbers, 1);
            EXPECT_EQ(mpOutputOptions->binaryFormat, 1);
        }
    }
    // A model already steady takes NPER 0 without a word.
    mfBCF->iss = 1;
    Text t;
    t.item1 = "5 4 3 1 1 0 0 999.9 1.0E+30 0", t.times = "";
    zuvtest::MessageLog log;
    EXPECT_TRUE(read(t.str()));
    EXPECT_TRUE(log.empty());
}

TEST_F(MainDataFile, ArraysFromANamedFileAndAnExternalUnit) {
    makeModel(1);
    Text inFile;
    ASSERT_TRUE(read(inFile.str()));
    const Snapshot expected = snapshot();

    Text elsewhere;
    dir_.write("por1.txt", "0.21 0.22 0.23 0.24 0.25\n0.21 0.22 0.23 0.24 0.25\n0.21 0.22 0.23 0.24 0.25\n"
                           "0.21 0.22 0.23 0.24 0.25\n");
    elsewhere.porosity1 = "open/close por1.txt 1.0 (free) 0";
    const std::string unitFile = dir_.write("zones.dat", "1 2 3 4 1\n2 3 4 1 2\n3 4 1 2 3\n4 1 2 3 4\n");
    elsewhere.zones3 = "external 33 1 (free) 0";
    UnitFile entry;
    entry.path = unitFile;
    entry.unit = 33;
    mpUnitFiles.push_back(std::move(entry));
    mpInitializeCellData(60);
    zuvtest::MessageLog log;
    ASSERT_TRUE(read(elsewhere.str()));
    EXPECT_TRUE(log.empty()) << log.texts().front();
    EXPECT_TRUE(snapshot() == expected);
    // The unit's file stays open for the next array until the table closes it.
    ASSERT_EQ(mpUnitFiles.size(), 1u);
    EXPECT_NE(mpUnitFiles[0].file, nullptr);
    mpCloseExternalUnitFiles();
    EXPECT_EQ(mpUnitFiles[0].file, nullptr);
    EXPECT_EQ(mpUnitFiles.size(), 1u);
    mpiDeleteExternalUnitTable();
    EXPECT_TRUE(mpUnitFiles.empty());
}

// Two zone arrays on one external unit: the file is asked for once, then
// read on from where the first array ended.
TEST_F(MainDataFile, TwoArraysOnOneUnitAskOnce) {
    makeModel(1);
    const std::string data = dir_.write("zones.dat", "2 2 2 2 2\n2 2 2 2 2\n2 2 2 2 2\n2 2 2 2 7\n"
                                                     "3 3 3 3 3\n3 3 3 3 3\n3 3 3 3 3\n3 3 3 3 8\n");
    Text t;
    t.zones3 = "external 33 1 (free) 0";
    std::string text = t.str();
    text.replace(text.find("constant -1"), 11, "external 33 1 (free) 0");
    const std::string path = dir_.write("in.mp", text);
    bool ok = false, finished = false;
    std::string title;
    std::vector<std::pair<int, std::string>> told;
    zuvtest::runInToolkit([&] {
        zuvtest::MessageLog log;
        zuvtest::IdleScript script({filestest::answerFileDialog(data, &title)});
        ok = mpiImportMainDataFile(path.c_str());
        finished = script.finished();
        told = log.all();
    });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(finished);
    EXPECT_EQ(title, "Select the external file for unit number 33.");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], std::make_pair(static_cast<int>(mkWarning), title));
    ASSERT_EQ(mpUnitFiles.size(), 1u);
    EXPECT_EQ(particle(4, 5, 2)->zoneCode, 7);
    EXPECT_EQ(particle(4, 5, 3)->zoneCode, 8);
    EXPECT_EQ(particle(1, 1, 3)->zoneCode, 3);
}

// A file of over 30000 bytes shows the progress display; Escape held down
// there ends the reading without a message of its own.
TEST_F(MainDataFile, EscapeInTheProgressDisplayOfALargeFile) {
    makeModel(1);
    Text t;
    t.options = "compact" + std::string(31000, ' ');
    const std::string path = dir_.write("big.mp", t.str());
    int results[2] = {-1, -1};
    bool shown = true;
    std::vector<std::pair<int, std::string>> told;
    zuvtest::runAsProgram([&] {
        zuvtest::MessageLog log;
        tkShowWindow(tkFindWindow(kStatusWindow, 1, 1));
        tkDrainMessages();
        shown = tkIsWindowShown(kStatusWindow);
        if (!shown) return;
        platform::wmInputSyncKey(VK_ESCAPE, true);
        results[0] = mpiImportMainDataFile(path.c_str());
        platform::wmInputSyncKey(VK_ESCAPE, false);
        told = log.all();
        results[1] = mpiImportMainDataFile(path.c_str());
    });
    if (!shown) GTEST_SKIP() << "no status strip";
    EXPECT_EQ(results[0], 0);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(results[1], 1);
    EXPECT_EQ(particle(4, 5, 3)->zoneCode, 4);
}

// A written file cut short anywhere fails with a message (or reads, where
// the cut left whole items) and leaves the flow model's values as they were
// when it fails. (A changed byte may name another unit, which asks the user
// for its file.)
TEST_F(MainDataFile, CutOrDamagedFilesFailCleanly) {
    makeModel(0);
    const std::string whole = dir_.file("whole.mp");
    ASSERT_TRUE(mpiExportMainDataFile(whole.c_str()));
    const std::string bytes = slurp(whole);
    const double top = flow(2, 2, 2)->top;
    for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
        {
            const std::string text = bytes.substr(0, cut);
            mfBasic->hnoflo = 1.5f;
            flow(2, 2, 2)->top = -7.0;
            zuvtest::MessageLog log;
            if (!read(text)) {
                EXPECT_FALSE(log.empty()) << cut;
                EXPECT_EQ(mfBasic->hnoflo, 1.5f) << cut;
                EXPECT_EQ(flow(2, 2, 2)->top, -7.0) << cut;
            }
            if (!particle(1, 1, 1)) {
                ASSERT_TRUE(mpInitializeCellData(60));
            }
        }
    }
    flow(2, 2, 2)->top = top;
}

#ifdef ZUV_MP_MAIN_READER
// A FORTRAN program reads the written file item by item with list-directed
// READs and prints every value in file order: the records' values, in the
// same order.
TEST_F(MainDataFile, AFortranReaderReadsEveryItem) {
    for (int igrid : {1, 0}) {
        SCOPED_TRACE(igrid);
        makeModel(igrid);
        const std::string path = dir_.file("model.mp"), out = dir_.file("read.txt");
        ASSERT_TRUE(mpiExportMainDataFile(path.c_str()));
        const std::string command = std::string("\"") + ZUV_MP_MAIN_READER + "\" \"" + path + "\" > \"" + out + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::vector<std::string> read;
        {
            std::ifstream in(out);
            for (std::string line; std::getline(in, line);) read.push_back(line);
        }
        // The values the records hold, in file order; the options line as text.
        std::vector<double> expected = {5, 4, 3, 1, double(igrid), 3, 150000, 999.9f, -1.25e20f, 0};
        const std::size_t optionsAt = expected.size();
        for (int c : {1, 0, 0}) expected.push_back(c);
        for (int c : {1, 0, 0}) expected.push_back(c);
        for (double w : {3, 4, 5, 6, 7}) expected.push_back(w);
        for (int i = 0; i < 4; ++i) expected.push_back(2);
        auto layer = [&](auto value) {
            for (int i = 1; i <= 4; ++i)
                for (int j = 1; j <= 5; ++j) expected.push_back(value(i, j));
        };
        if (igrid == 1) {
            expected.insert(expected.end(), {10.0, 9.5, 10.25, 0.75, 0.0, 0.0, 20.125});
        } else {
            for (int k = 1; k <= 3; ++k) {
                if (k > 1) layer([&](int i, int j) { return flow(i, j, k)->top; });
                layer([&](int i, int j) { return flow(i, j, k)->bot; });
            }
        }
        for (int k = 1; k <= 3; ++k)
            layer([&](int i, int j) {
                const int z = particle(i, j, k)->zoneCode;
                return double(flow(i, j, k)->ibound < 0 ? -z : z);
            });
        for (int k = 1; k <= 3; ++k) {
            layer([&](int i, int j) { return particle(i, j, k)->aquiferPorosity; });
            if (k == 1) layer([&](int i, int j) { return particle(i, j, k)->confiningPorosity; });
        }
        expected.insert(expected.end(), {12.5, 100, 1, 1.0, 10.5, 8, 1.2, 3650.25, 3, 2.0, 1, 1, 3, 2});

        ASSERT_EQ(read.size(), expected.size() + 1);
        EXPECT_EQ(read[optionsAt], "COMPACT");
        read.erase(read.begin() + static_cast<std::ptrdiff_t>(optionsAt));
        for (std::size_t n = 0; n < expected.size(); ++n)
            EXPECT_FLOAT_EQ(static_cast<float>(std::strtod(read[n].c_str(), nullptr)), static_cast<float>(expected[n]))
                << "value " << n;
        resetGrid();
    }
}
#endif

}  // namespace
}  // namespace main_data_file_test
