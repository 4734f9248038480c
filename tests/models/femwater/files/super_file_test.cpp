/*
 * Checks how a whole FEMWATER simulation is saved and opened through its super file, whose cards
 * name the geometry, boundary condition, canal and output files. Two tests feed single files and
 * lines to the functions that recognise file kinds and cards; the others write with
 * fwiWriteFemwaterSimulationFiles or the single writers and open with fwReadFemwaterFile. Mesh,
 * model, file names, directory and super file path are globals, so the fixture resets them around
 * each test. Questions go unanswered here, which counts as declining, and their text is looked up
 * in messages_.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../canals/canal_world.h"
#include "data/files/card_file.h"
#include "ui/files/new_project.h"
#include "data/models/femwater/canals/canal_file.h"
#include "support/scratch.h"
#include "work/models/femwater/files/bc_file.h"
#include "work/models/femwater/files/geometry_file.h"
#include "work/models/femwater/files/super_file.h"
#include "data/series/xy/xy_series.h"

namespace super_file_test {
namespace {

std::string slurp(const std::string& path) { return zuvtest::readWholeFile(path); }

// Lets two files be compared without regard to line order. Repeated lines are kept, so a card
// written twice still makes a difference.
std::vector<std::string> sortedLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    std::sort(out.begin(), out.end());
    return out;
}

class FemwaterSuperFile : public CanalWorld {
protected:
    // The base world has to be up before box() can build in it. The box has 3 x 3 x 2 = 18 nodes,
    // the number the tests expect after a read.
    void SetUp() override {
        CanalWorld::SetUp();
        fwResetFileNames();
        fwFemwaterDirectory[0] = '\0';
        fwSuperFilePath.clear();
        box(2, 2, 1);
    }
    void TearDown() override {
        // What a read builds beyond the lists the world frees.
        daDelete3DMesh();
        fwInitializeModel();
        fwResetFileNames();
        fwFemwaterDirectory[0] = '\0';
        fwSuperFilePath.clear();
        CanalWorld::TearDown();
    }

    // The path ends in a slash, so tests can append a file name directly. Missing parent folders
    // are made too, and a folder that already exists is no error.
    std::string dir(const char* name) {
        const std::string d = scratch_.file(name) + "/";
        std::filesystem::create_directories(d);
        return d;
    }
    // Binary mode keeps line ends and zero bytes exactly as given. The stream is a temporary, so
    // the file is complete and closed when the path is returned.
    std::string put(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }
    // Leaves the file names, directory and super file path alone; a test that needs those reset
    // does so itself.
    static void deleteSimulationAndMesh() {
        daDelete3DMesh();
        fwInitializeModel();
    }
    static int nodeCount() { return me3DMesh.nodes.count; }
    bool hasMessage(const std::string& piece) const {
        for (const std::string& t : messages_.texts())
            if (t.find(piece) != std::string::npos) return true;
        return false;
    }
    // Skips the first line, which holds the file's keyword, and cuts the others at the tab: GEOM,
    // tab, "g.3dm" gives GEOM. A line without a tab is kept whole.
    static std::vector<std::string> cards(const std::string& superText) {
        std::vector<std::string> out;
        std::istringstream in(superText);
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) out.push_back(line.substr(0, line.find('\t')));
        return out;
    }
};

TEST_F(FemwaterSuperFile, FileKindsByTheirFirstWordInAnyCase) {
    // The third field is what must still be unread after the keyword, because the reader of that
    // kind goes on from there. The last case passes its length of 10 so that the zero byte gets
    // into the file; without the length the text would end after 3dfemgeo and count as a geometry
    // file.
    const struct {
        std::string text;
        int kind;
        std::string rest;
    } cases[] = {
        {"3DFEMGEO\nT1  x\n", fwGeometryFile, "\nT1  x\n"},
        {"3dfemgeo rest", fwGeometryFile, " rest"},
        {"\r\n  \t3DfemWBC\r\n", fwBCFile, "\r\n"},
        {"CANAL\n", fwCanalFile, "\n"},
        {"FemSup", fwSuperFile, ""},
        {"MESH3D\n", fwNotFemwaterFile, ""},
        {"", fwNotFemwaterFile, ""},
        {std::string(300, 'a'), fwNotFemwaterFile, ""},
        {std::string("3dfemgeo\0x", 10), fwNotFemwaterFile, ""},
    };
    for (const auto& c : cases) {
        const std::string p = put(scratch_.file("kind"), c.text);
        std::FILE* f = std::fopen(p.c_str(), "rb");
        ASSERT_TRUE(f);
        EXPECT_EQ(fwiGetFemwaterFileType(f), c.kind) << c.text.substr(0, 20);
        // For a file of no known kind, nothing is asked about where the stream stands.
        if (c.kind != fwNotFemwaterFile) {
            std::string rest;
            for (int ch = std::fgetc(f); ch != EOF; ch = std::fgetc(f)) rest.push_back(static_cast<char>(ch));
            EXPECT_EQ(rest, c.rest);
        }
        std::fclose(f);
    }
}

TEST_F(FemwaterSuperFile, CardsOfLines) {
    // A recognised card is taken off the line and the rest keeps its leading blank or tab.
    // Otherwise the line stays whole, both for a longer word such as GEOMX and for a shorter one
    // such as GEO.
    const struct {
        const char* line;
        int card;
        const char* rest;
    } cases[] = {
        {"GEOM\t\"a b.3dm\"", fwGeometryName, "\t\"a b.3dm\""},
        {"  csol x", fwConcentrationSolutionName, " x"},
        {"Mcgs 12", fwSuperCardMCGS, " 12"},
        {"GEOMX a", fwSuperCardNone, "GEOMX a"},
        {"GEO a", fwSuperCardNone, "GEO a"},
        {"", fwSuperCardNone, ""},
    };
    for (const auto& c : cases) {
        DaLine line;
        line.assign(c.line);
        EXPECT_EQ(fwiGetSuperCardType(line), c.card) << c.line;
        EXPECT_STREQ(line.text(), c.rest) << c.line;
    }
}

TEST_F(FemwaterSuperFile, CardsFollowTheSimulationTypeAndOptions) {
    FemwaterModelRecord& m = FemwaterModel;
    // Type 0 writes the flow outputs, type 1 the concentration output and type 2 both. ICHD and
    // ICCN appear for a hot start or a source of 1, but only for what the type computes: the third
    // row has a concentration source of 1 and still no ICCN.
    const struct {
        int type, hot, headSource, concentrationSource;
        bool saves;
        std::vector<std::string> expected;
    } cases[] = {
        // Transport only, cold start: the flow comes from FLPH; no flow output.
        {1, 0, 1, 0, true, {"GEOM", "BCFT", "PRTF", "FLPH", "CSOL"}},
        {1, 1, 0, 0, true, {"GEOM", "BCFT", "PRTF", "ICCN", "CSOL"}},
        {0, 0, 1, 1, true, {"GEOM", "BCFT", "PRTF", "ICHD", "PSOL", "MSOL", "VSOL"}},
        {0, 0, 0, 0, false, {"GEOM", "BCFT", "PRTF"}},
        {2, 1, 0, 0, true, {"GEOM", "BCFT", "PRTF", "ICHD", "ICCN", "PSOL", "MSOL", "VSOL", "CSOL"}},
        {2, 0, 0, 1, true, {"GEOM", "BCFT", "PRTF", "ICCN", "PSOL", "MSOL", "VSOL", "CSOL"}},
    };
    const std::string d = dir("cards");
    // Each round overwrites the same run.fws, so a card left over from the round before would show
    // as a mismatch. The order of the cards is compared as well.
    for (const auto& c : cases) {
        m.simulationType = c.type, m.hotStart = c.hot;
        m.pressureHeadSource = c.headSource, m.concentrationSource = c.concentrationSource;
        m.savePressureHead = m.saveMoistureContent = m.saveVelocity = m.saveConcentration = c.saves;
        ASSERT_TRUE(fwiWriteFemwaterSimulationFiles(d, "run.fws"));
        EXPECT_EQ(cards(slurp(d + "run.fws")), c.expected) << "type " << c.type << " hot " << c.hot;
    }
    EXPECT_EQ(fwSuperFilePath, d + "run.fws");
    // With a network the canal file is written and named.
    ASSERT_TRUE(reach({{0, 0, 1}, {1, 0, 1}, {2, 0, 1}}));
    ASSERT_TRUE(fwiWriteFemwaterSimulationFiles(d, "run.fws"));
    // CANL comes right after GEOM and BCFT, before the output names.
    EXPECT_EQ(cards(slurp(d + "run.fws"))[2], "CANL");
    EXPECT_EQ(slurp(d + "femwater.can").substr(0, 6), "CANAL\n");
}

TEST_F(FemwaterSuperFile, SaveDeleteOpenGivesTheSameFiles) {
    FemwaterModelRecord& m = FemwaterModel;
    m.simulationType = 2, m.hotStart = 1, m.transient = 1;
    m.savePressureHead = m.saveMoistureContent = m.saveVelocity = m.saveConcentration = 1;
    m.maxSimulationTime = 123.5;
    const double x[3] = {0, 5, 10}, y[3] = {1, 2, 3};
    // A curve of three points, (0,1), (5,2) and (10,3), so that a transient condition has to
    // survive the round trip along with the constant ones.
    TimeSeries* s = xyAddTimeSeries(fwHeadSeries, x, y, 3, "rise", 0, 0, 1, 0, 0, 0, 1, 0, 0, 0.0, 0, 3, 3);
    ASSERT_TRUE(s);
    boundaryOf(at(0, 0, 1))->headCondition = transient(s);
    boundaryOf(at(2, 2, 0))->headCondition = constant(at(2, 2, 0)->z);
    faceOf(1, 1)->flowCondition = constant(-0.25, fwFaceFlux);
    ASSERT_TRUE(reach({{0, 0, 1}, {1, 0, 1}, {2, 0, 1}}));
    // Starts at the point where the first reach ends, so the canal file has to carry a junction
    // and not just two separate reaches.
    ASSERT_TRUE(reach({{2, 0, 1}, {2, 1, 1}}));
    fwSetGeometryTitles("geo one", "", "geo three");
    const std::string a = dir("a"), b = dir("b");
    // The blank in the name checks that a card keeps such a name in one piece.
    std::snprintf(fwFileNames[fwPrintedOutputName], FW_FILE_NAME_SIZE, "%s", "run output.out");

    ASSERT_TRUE(fwiWriteFemwaterSimulationFiles(a, "femwater.fws"));
    // The loops below rely on this order: super file, geometry, boundary conditions, canals.
    const std::string files[4] = {"femwater.fws", "femwater.3dm", "femwater.3bc", "femwater.can"};
    std::string first[4];
    for (int i = 0; i < 4; ++i) first[i] = slurp(a + files[i]);
    // Twice in a row: the same bytes.
    ASSERT_TRUE(fwiWriteFemwaterSimulationFiles(a, "femwater.fws"));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(slurp(a + files[i]), first[i]) << files[i];

    deleteSimulationAndMesh();
    // Without this the name "run output.out" would still be in memory, and finding it later would
    // prove nothing about the read.
    fwResetFileNames();
    ASSERT_EQ(nodeCount(), 0);
    ASSERT_EQ(fwReaches, nullptr);
    // Opened as File Open does, from wherever the program stands.
    EXPECT_EQ(fwReadFemwaterFile((a + "femwater.fws").c_str()), 0);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages_.empty()) << messages_.texts().front();
    EXPECT_EQ(fwSuperFilePath, a + "femwater.fws");
    EXPECT_STREQ(fwFileNames[fwPrintedOutputName], "run output.out");
    EXPECT_EQ(nodeCount(), 18);
    EXPECT_EQ(reachCount(), 2);
    EXPECT_EQ(broken(), "");
    EXPECT_STREQ(fwGeometryTitles[2], "geo three");
    EXPECT_EQ(FemwaterModel.maxSimulationTime, 123.5);

    ASSERT_TRUE(fwiWriteFemwaterSimulationFiles(b, "femwater.fws"));
    // Super file, geometry and canals must match byte for byte. The super file does so even though
    // it now lies in another folder, so its cards cannot contain the folder it was saved in.
    for (int i : {0, 1, 3}) EXPECT_EQ(slurp(b + files[i]), first[i]) << files[i];
    // The condition cards follow the boundary lists, which the read builds
    // in file order: the same cards, perhaps in another order.
    EXPECT_EQ(sortedLines(slurp(b + files[2])), sortedLines(first[2]));
}

TEST_F(FemwaterSuperFile, NamesAreFoundBesideTheSuperFileAndBadCardsAreSkipped) {
    const std::string d = dir("sim");
    dir("sim/sub");
    ASSERT_TRUE(fwWriteFemwaterGeometry((d + "sub/g.3dm").c_str()));
    // The file exists, but its first word says geometry, so the CANL card has to be turned down by
    // content and not by name.
    put(d + "wrong.can", "3DFEMGEO\n");
    // Too long for a file name slot: the ICHD card is reported and the name that stood there,
    // femwater.phd, stays.
    const std::string longName(300, 'n');
    put(d + "run.fws", "femsup\r\nMCGS 1\r\nGEOM \"sub\\g.3dm\"\r\nBCFT missing.3bc\r\nnot a card\r\n"
                       "PRTF \"out put.out\"\r\nCANL wrong.can\r\nICHD " + longName + "\r\nVSOL v.vel");
    // With the mesh gone, the GEOM card can be read without the question about replacing it.
    deleteSimulationAndMesh();
    messages_.clear();
    // Still 0: a missing file, a wrong file and an unusable card are reported one by one and do
    // not stop the cards after them.
    EXPECT_EQ(fwReadFemwaterFile((d + "run.fws").c_str()), 0);
    EXPECT_EQ(nodeCount(), 18);
    // The backslash of the card has become a slash.
    EXPECT_STREQ(fwFileNames[fwGeometryName], "sub/g.3dm");
    // The name is taken over although no such file was found.
    EXPECT_STREQ(fwFileNames[fwModelName], "missing.3bc");
    EXPECT_STREQ(fwFileNames[fwPrintedOutputName], "out put.out");
    EXPECT_STREQ(fwFileNames[fwICPressureHeadName], "femwater.phd");
    EXPECT_STREQ(fwFileNames[fwVelocitySolutionName], "v.vel");
    EXPECT_TRUE(hasMessage("Error: the file missing.3bc does not exist"));
    EXPECT_TRUE(hasMessage("Error: the file wrong.can is not a FEMWATER canal file"));
    EXPECT_TRUE(hasMessage("line 8 of the super file " + d + "run.fws"));
}

TEST_F(FemwaterSuperFile, CanalsStayWithoutACardAndAreReplacedOnlyWhenAllowed) {
    ASSERT_TRUE(reach({{0, 0, 1}, {1, 0, 1}}));
    const std::string d = dir("canals");
    ASSERT_TRUE(fwWriteFemwaterCanalData((d + "c.can").c_str()));
    put(d + "none.fws", "FEMSUP\nPRTF x.out\n");
    // The only card names an output, so there is nothing to load: the result is 1 and the existing
    // reach stays.
    EXPECT_EQ(fwReadFemwaterFile((d + "none.fws").c_str()), 1);
    EXPECT_EQ(reachCount(), 1);

    // The question is declined here (no one answers it): nothing changes.
    put(d + "canal.fws", "FEMSUP\nCANL c.can\n");
    messages_.clear();
    // The result is not looked at, only the question and the unchanged number of reaches.
    fwReadFemwaterFile((d + "canal.fws").c_str());
    EXPECT_TRUE(hasMessage("Importing a Canal file will delete any currently defined canals. "));
    EXPECT_EQ(reachCount(), 1);

    // Without canals the file is read without a question.
    fwDeleteAllReaches();
    messages_.clear();
    EXPECT_EQ(fwReadFemwaterFile((d + "canal.fws").c_str()), 0);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(reachCount(), 1);

    // A GEOM card whose question is declined keeps the mesh and its canals.
    ASSERT_TRUE(fwWriteFemwaterGeometry((d + "g.3dm").c_str()));
    put(d + "geom.fws", "FEMSUP\nGEOM g.3dm\n");
    messages_.clear();
    fwReadFemwaterFile((d + "geom.fws").c_str());
    EXPECT_TRUE(hasMessage("Only one mesh can be displayed; delete existing mesh?"));
    EXPECT_EQ(reachCount(), 1);
}

TEST_F(FemwaterSuperFile, FileOpenOfEachKind) {
    const std::string d = dir("kinds");
    // No reach has been made at this point, so opening this file later raises no question about
    // existing canals.
    ASSERT_TRUE(fwWriteFemwaterCanalData((d + "c.can").c_str()));
    ASSERT_TRUE(fwWriteFemwaterBCData((d + "m.3bc").c_str()));
    put(d + "other.txt", "hello\n");

    // A canal file opened on its own gives its kind as the result, and its path goes into
    // fwSuperFilePath just as a super file's would.
    EXPECT_EQ(fwReadFemwaterFile((d + "c.can").c_str()), fwCanalFile);
    EXPECT_EQ(fwSuperFilePath, d + "c.can");
    EXPECT_EQ(fwReadFemwaterFile((d + "other.txt").c_str()), 1);
    EXPECT_TRUE(hasMessage("Error: the file other.txt is not a FEMWATER file.  Please check the file."));
    EXPECT_EQ(fwReadFemwaterFile((d + "gone.fws").c_str()), 1);
    EXPECT_TRUE(hasMessage("Error: the file gone.fws does not exist"));
    // A declined question reads nothing and says so by 0.
    EXPECT_EQ(fwReadFemwaterFile((d + "m.3bc").c_str()), 0);
    EXPECT_TRUE(hasMessage("Importing a BC file will delete any currently defined boundary conditions. "));

    deleteSimulationAndMesh();
    // Cleared so that the size check below counts nothing but the warning about the missing mesh.
    messages_.clear();
    EXPECT_EQ(fwReadFemwaterFile((d + "m.3bc").c_str()), 1);
    ASSERT_EQ(messages_.all().size(), 1u);
    EXPECT_EQ(messages_.all()[0].first, mkWarning);
    EXPECT_EQ(messages_.all()[0].second, "A 3D Mesh must exist before importing BC data.");
}

TEST_F(FemwaterSuperFile, SavedNamesStayInTheSaveFolder) {
    // Points two folders above the save folder. Only the last part, g.3dm, is used for the file
    // and its card, while the name in memory keeps its folders.
    std::snprintf(fwFileNames[fwGeometryName], FW_FILE_NAME_SIZE, "%s", "../../elsewhere/g.3dm");
    const std::string d = dir("inside");
    ASSERT_TRUE(fwiWriteFemwaterSimulationFiles(d, "s.fws"));
    EXPECT_TRUE(std::filesystem::exists(d + "g.3dm"));
    EXPECT_NE(slurp(d + "s.fws").find("GEOM\t\"g.3dm\"\n"), std::string::npos);
    EXPECT_STREQ(fwFileNames[fwGeometryName], "../../elsewhere/g.3dm");
}

}  // namespace
}  // namespace super_file_test
