// The super file, the file kinds, and opening a SEEP2D file.
#include <filesystem>

#include "seep2d_fixture.h"
#include "toolkit/services/file_dialogs.h"

using seeptest::Seep2D;

namespace {

TEST(Seep2DSuperFile, TellsTheFileKindsAndTheCards) {
    // Keywords match in either case and after leading blanks, but only as whole words: seepsuperx
    // is no super file. A match is cut from the line with the blanks before it, while the
    // separator after it stays; without a match the line is left untouched.
    struct Kind {
        std::string line;
        int kind;
        std::string left;
    } kinds[] = {{"SEEPSUPER", 2, ""},         {"  seepSolMesh rest", 1, " rest"}, {"Dam section", 0, "Dam section"},
                 {"", 0, ""},                  {"seepsuperx", 0, "seepsuperx"}};
    for (Kind& k : kinds) {
        // The call edits its argument, so it gets a copy and the failure message can show the
        // original.
        std::string line = k.line;
        EXPECT_EQ(spiGetSeep2DFileType(line), k.kind) << k.line;
        EXPECT_EQ(line, k.left) << k.line;
    }
    // Cards 0 to 3 are the known ones and 4 stands for anything else, an empty line included.
    struct Card {
        std::string line;
        int card;
        std::string left;
    } cards[] = {{"SEEP\t\"a.s2d\"", 0, "\t\"a.s2d\""}, {"odat x", 1, " x"}, {"OgEo y", 2, " y"},
                 {"DSET z", 3, " z"},                 {"seeps z", 4, "seeps z"}, {"", 4, ""}};
    for (Card& c : cards) {
        std::string line = c.line;
        EXPECT_EQ(spiGetSuperCardType(line), c.card) << c.line;
        EXPECT_EQ(line, c.left) << c.line;
    }
}

// The super file names its files relative to its own folder, wherever the
// file dialogs last were.
TEST(Seep2DSuperFile, FileOpenReadsTheFilesBesideTheSuperFile) {
    Seep2D f;
    const std::string folder = f.scratch.file("elsewhere");
    std::filesystem::create_directory(folder);
    // The start directory is the parent of the super file's folder, so a name resolved against it
    // would miss the geometry file.
    ouSetStartDirectory(f.scratch.path().c_str());
    // The name on disk differs in case from the dam.s2d in the super file, so the lookup has to
    // ignore case where the file system does not. The model still keeps the name as the super file
    // spells it.
    f.scratch.write("elsewhere/Dam.S2D", "Dam\n3 1 0 0 PLNE 0 F 62.4 0\n1 0 0 0 0\n2 0 0 1 0\n3 0 1 0 1 4\n1 1 2 3 3 1\n");
    // Mixes CRLF line ends, tabs, and quoted and bare names. The output and solution files named
    // here are never written, and the read must succeed without them.
    const std::string super = f.scratch.write(
        "elsewhere/dam.sps", "SEEPSUPER\r\nODAT\t\"dam.out\"\r\nSEEP\t\"dam.s2d\"\r\nOGEO\t\"dam.geo\"\r\nDSET\tdam.sol\r\n");
    std::FILE* file = std::fopen(super.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(spReadSeep2DFile(file, super.c_str()));
    std::fclose(file);
    EXPECT_EQ(me2DMesh.nodes.count, 3) << ::testing::PrintToString(f.log.texts());
    EXPECT_EQ(me2DMesh.elements.count, 1);
    EXPECT_STREQ(seep2dModel.directory, (folder + "/").c_str());
    EXPECT_STREQ(seep2dModel.superFilePath, super.c_str());
    EXPECT_STREQ(seep2dModel.inputFile, "dam.s2d");
    EXPECT_STREQ(seep2dModel.outputFile, "dam.out");
    EXPECT_STREQ(seep2dModel.outputGeometryFile, "dam.geo");
    EXPECT_STREQ(seep2dModel.solutionFile, "dam.sol");
    EXPECT_STREQ(seep2dModel.title, "Dam");
}

TEST(Seep2DSuperFile, AMissingOrWrongGeometryFileIsAStopAndReadsNothing) {
    // The second case names another super file as its geometry, which must be refused and not
    // followed.
    struct Case {
        const char* name;
        const char* geometry;  // null: none
        const char* said;
    } cases[] = {{"missing", nullptr, "Error: the file gone.s2d does not exist"},
                 {"a super file", "SEEPSUPER\n", "Error: the file gone.s2d is not a Seep 2D geometry file"}};
    for (const Case& c : cases) {
        Seep2D f;
        if (c.geometry) f.scratch.write("gone.s2d", c.geometry);
        const std::string super = f.scratch.write("x.sps", "SEEPSUPER\nSEEP \"gone.s2d\"\n");
        std::FILE* file = std::fopen(super.c_str(), "rb");
        // The result is true even though the read stops, so the logged message and the empty mesh
        // are what show the failure.
        EXPECT_TRUE(spReadSeep2DFile(file, super.c_str())) << c.name;
        std::fclose(file);
        EXPECT_TRUE(f.hasText(c.said)) << c.name << ": " << ::testing::PrintToString(f.log.texts());
        EXPECT_EQ(me2DMesh.nodes.first, nullptr) << c.name;
    }
}

TEST(Seep2DSuperFile, ALongNameIsCutWithAWarning) {
    Seep2D f;
    const std::string name(300, 'a');
    const std::string super = f.scratch.write("long.sps", "SEEPSUPER\nODAT \"" + name + "\"\n");
    std::FILE* file = std::fopen(super.c_str(), "rb");
    spReadSeep2DFile(file, super.c_str());
    std::fclose(file);
    // Of the 300 letters 255 remain, which with the terminator makes 256 bytes.
    EXPECT_EQ(std::string(seep2dModel.outputFile), name.substr(0, 255));
    EXPECT_TRUE(f.hasText("cut"));
}

}  // namespace
