// The transport super file: its cards, the reader's order rules, value
// blocks, warnings and refusals, the names it resolves, and the writer's
// lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "data/datasets/material.h"
#include "data/grid/grid_display_options.h"
#include "work/models/mt3d/files/adv_dsp_files.h"
#include "work/models/mt3d/files/super_file.h"
#include "package_files_fixture.h"
#include "support/full_disk.h"
#include "support/own_materials.h"

namespace {

using pkgtest::PackageFileTest;

// Compares whole messages for equality, not substrings. It serves tests where the log may hold
// further messages that the test does not pin down.
bool has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The tests work on the program's global model and grid. A test first writes a real basic file
// with basicFile, which deletes the model again, and then lets read load a super file from the
// same folder. What it finds afterwards in mtBasic or mtSpecies therefore comes from the reader.
class SuperFileTest : public PackageFileTest {
protected:
    std::optional<zuvtest::OwnMaterials> materials_;  // the test's own, the one found put back
    void SetUp() override {
        PackageFileTest::SetUp();
        materials_.emplace();
    }
    // The materials are put back last. Cells hold plain pointers to materials, so the list they
    // point into has to stay in place while the base class tears down.
    void TearDown() override {
        mtSuperFileName.clear();
        PackageFileTest::TearDown();
        materials_.reset();
    }
    // A basic transport file "site.btn" of a 3 x 2 x nk model whose TRNOP
    // switches are the given ones; the model is then deleted, the grid
    // stays for the reader.
    void basicFile(int nk, TransportPackageFlags trnop = {}) {
        // The switches are set between building the model and exporting it, so that they end up in
        // the file. They are cleared at the end, so a later read can learn them from the file
        // alone.
        model(nk);
        mtTrnop = trnop;
        // An ASSERT in a helper leaves the helper and not the test. If the export fails, the test
        // runs on with the model still present and is marked as failed.
        ASSERT_TRUE(mtExportBasic(path("site.btn").c_str()));
        mtDeleteModel();
        mtTrnop = TransportPackageFlags();
    }
    // Reads the super file of the text; the result and every message.
    int read(const std::string& text, std::vector<std::string>* messages = nullptr) {
        // The super file is put in the folder where basicFile left "site.btn", which is why the
        // cards can name packages without a folder.
        const std::string file = put("site.mts", text);
        // Starts at -1 so that it differs from both values the tests expect of the reader, 0 for
        // refused and 1 for read.
        int result = -1;
        std::vector<std::string> texts = logged([&] { result = mtReadModel(file.c_str()); });
        if (messages) *messages = texts;
        return result;
    }
};

TEST_F(SuperFileTest, CardTypesAreExactWordsTakenOffTheLine) {
    // The third member is what must be left of the line after the call. On a match the leading
    // blanks and the word go and the rest stays untouched, so "LAYER   0" leaves "   0" and a
    // carriage return survives. Without a match the line stays whole, as with the lower-case "btn"
    // or with "BTNX", which merely begins with a card word.
    const struct {
        const char* line;
        int card;
        const char* rest;
    } cases[] = {
        {"BTN \"a.btn\"", mtsBTN, " \"a.btn\""},
        {"  \tRXNPARAM \"k\" 2 1", mtsRXNPARAM, " \"k\" 2 1"},
        {"MT3DSUP\r", mtsMT3DSUP, "\r"},
        {"LAYER   0", mtsLAYER, "   0"},
        {"btn \"a.btn\"", mtsOther, "btn \"a.btn\""},
        {"BTNX 1", mtsOther, "BTNX 1"},
        {"", mtsOther, ""},
        {"MAT", mtsMAT, ""},
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        EXPECT_EQ(mtiGetSuperCardType(line), c.card) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
    }
}

TEST_F(SuperFileTest, ForeignAndEmptyFilesAreRefused) {
    basicFile(2);
    std::vector<std::string> texts;
    // The first word is matched with its case, so "mt3dsup" is foreign. An empty file is refused
    // with a different wording, which the next read checks.
    EXPECT_EQ(read("mt3dsup\nBTN \"site.btn\"\n", &texts), 0);
    EXPECT_EQ(texts, std::vector<std::string>{"This file is not a MT3DMS or RT3D super file."});
    EXPECT_EQ(read("", &texts), 0);
    EXPECT_EQ(texts, std::vector<std::string>{"This file is not a MT3D super file."});
    // Still null although the first text had a valid BTN card: the refusal comes before the
    // packages are read.
    EXPECT_EQ(mtBasic, nullptr);
    int result = -1;
    // Calls the reader directly, because read() would create the file that has to be missing here.
    texts = logged([&] { result = mtReadModel(path("missing.mts").c_str()); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(texts, std::vector<std::string>{"File does not exist"});
}

TEST_F(SuperFileTest, PackagesBeforeTheBasicOneOrTwiceAreWarnedAbout) {
    // With these two switches the basic file announces both packages, so the reader has to account
    // for an advection package that the super file fails to supply.
    TransportPackageFlags trnop;
    trnop.advection = 1;
    trnop.dispersion = 1;
    basicFile(2, trnop);
    // basicFile deleted its model, so a second one is built just to export a real dispersion file.
    model(2);
    ASSERT_TRUE(mtInitializeDispersion());
    ASSERT_TRUE(mtExportDispersion(path("site.dsp").c_str()));
    mtDeleteModel();
    std::vector<std::string> texts;
    // ADV stands before BTN and is skipped. The first DSP is read. The second names a file that
    // does not exist, yet no open error is expected: a repeated package is dropped before its file
    // is touched.
    ASSERT_EQ(read("MT3DSUP\nADV \"site.adv\"\nBTN \"site.btn\"\nDSP \"site.dsp\"\nDSP \"other.dsp\"\n", &texts), 1);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Warning: ADV package must follow BTN package in the super file, (ADV not read).",
                         "Warning: Multiple dispersion packages encountered in super file. (Ignored)",
                         "Warning: advection package indicated in BASIC TRNOP array but no advection filename defined "
                         "in super file. (Default advection parameters used)"}));
    ASSERT_NE(mtAdvection, nullptr);
    // The skipped ADV card leaves the announced package without a file, so a default one is made.
    // Dispersion was read from its file and is not marked as default.
    EXPECT_EQ(mtAdvection->isDefault, 1);
    ASSERT_NE(mtDispersion, nullptr);
    EXPECT_EQ(mtDispersion->isDefault, 0);
    EXPECT_EQ(mtBasic->isDefault, 0);
}

TEST_F(SuperFileTest, AMissingPackageFileIsReportedAndReadingGoesOn) {
    basicFile(2);
    std::vector<std::string> texts;
    // The CHK card stands after the failing ADV card, so its effect on mtOutput shows that the
    // reader carried on. A missing advection file does not change the result of 1.
    ASSERT_EQ(read("MT3DSUP\nBTN \"site.btn\"\nADV \"missing.adv\"\nCHK N\n", &texts), 1);
    EXPECT_EQ(texts, (std::vector<std::string>{"Error opening file: " + path("missing.adv"),
                                               "Error reading the specified advection package file."}));
    // No default package takes the place of one whose file could not be opened, unlike the case
    // above where the card itself was skipped.
    EXPECT_EQ(mtAdvection, nullptr);
    EXPECT_EQ(mtOutput->printHeadsAndFlow, 0);
}

TEST_F(SuperFileTest, LayerBlocksTakeTenValuesALine) {
    // Ten layers fill one line exactly, where a reader that fetched one line too many would
    // swallow the DMAT card. Twelve need a second line of two values. LAYER 0 has a single value
    // for the whole grid.
    const struct {
        int nk;
        std::string block;
        std::vector<double> thickness;
    } cases[] = {
        {10, "LAYER 1\n1 2 3 4 5 6 7 8 9 10\n", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {12, "LAYER 1\n1 2 3 4 5 6 7 8 9 10\n11 12\n", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {3, "LAYER 0\n2.5\n", {2.5, 2.5, 2.5}},
    };
    for (const auto& c : cases) {
        basicFile(c.nk);
        ASSERT_EQ(read("MT3DSUP\nBTN \"site.btn\"\n" + c.block + "DMAT 4\n"), 1) << c.nk;
        // coordZ holds the layer boundaries, one more than there are layers, so the thickness of
        // layer l is the difference between boundaries l and l - 1.
        for (int l = 1; l <= c.nk; ++l)
            EXPECT_DOUBLE_EQ(gd3DGrid.coordZ[l] - gd3DGrid.coordZ[l - 1], c.thickness[static_cast<std::size_t>(l - 1)])
                << c.nk << " layer " << l;
        // The card after the block is read as a card.
        EXPECT_EQ(gd3DGrid.cells[0]->material->id, 4) << c.nk;
        // Clears the model so that the next basicFile starts without one.
        mtDeleteModel();
    }
}

TEST_F(SuperFileTest, BadLayerAndMaterialBlocksEndWithTheirWarnings) {
    basicFile(3);
    // Runs to the end of the list, so cell 5 ends up with the last material. Its id is kept to
    // show later that a MAT block which runs out early leaves the remaining cells as they were.
    for (Material* m = mlMaterialList->first; m; m = m->next) gd3DGrid.cells[5]->material = m;
    const int kept = gd3DGrid.cells[5]->material->id;
    std::vector<std::string> texts;
    // The negative thickness ends the LAYER block after its first value. The MAT card is still
    // recognised after that, and its block supplies ids for two of the 18 cells before the file
    // ends.
    ASSERT_EQ(read("MT3DSUP\nBTN \"site.btn\"\nLAYER 1\n2 -1 3\nMAT\n7\n8\n", &texts), 1);
    EXPECT_TRUE(has(texts, "Premature end of file- layer thicknesses not defined.")) << texts.size();
    EXPECT_TRUE(has(texts, "Premature end of file- all material ids not defined."));
    // The value read before the bad one stays in force: 2 is applied to the first layer.
    EXPECT_DOUBLE_EQ(gd3DGrid.coordZ[1] - gd3DGrid.coordZ[0], 2.0);
    EXPECT_EQ(gd3DGrid.cells[0]->material->id, 7);
    EXPECT_EQ(gd3DGrid.cells[1]->material->id, 8);
    EXPECT_EQ(gd3DGrid.cells[5]->material->id, kept);
    // Ids 7 and 8 come from the MAT block, and the reader has to add materials it does not know.
    // The flag staying 0 shows that this lookup found material 8 already there, under a name
    // formed from its id.
    std::uint8_t created = 0;
    EXPECT_STREQ(mlGetMaterialById(8, &created)->name, "material_8");
    EXPECT_EQ(created, 0);
    mtDeleteModel();
    // The basic file written at the start is still in the folder and serves this second read. Here
    // the card is the last line and its single value is missing.
    ASSERT_EQ(read("MT3DSUP\nBTN \"site.btn\"\nLAYER 0\n", &texts), 1);
    EXPECT_EQ(texts, std::vector<std::string>{"Premature end of file- uniform layer thickness not defined."});
}

TEST_F(SuperFileTest, CardsWithBadValuesAreIgnoredNamingTheLine) {
    basicFile(2);
    // Empties the list after the basic file is written, so the species counted at the end were put
    // there by the read.
    mtRenewSpeciesList();
    std::vector<std::string> texts;
    ASSERT_EQ(read("MT3DSUP\nBTN \"site.btn\"\nORIG 1 x 3\nROTZ\nSPC \"a\" 2\nDMAT 1.5\n", &texts), 1);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_NE(texts[0].find("line 3"), std::string::npos) << texts[0];
    EXPECT_NE(texts[3].find("line 6"), std::string::npos) << texts[3];
    // The first number of the ORIG card is valid, but the card is dropped as a whole and the
    // origin does not take it.
    EXPECT_NE(gd3DGrid.originX, 1.0);
    // The basic file's one species, none from the SPC card.
    EXPECT_EQ(mtSpecies->count, 1);
}

TEST_F(SuperFileTest, OutputNamesSpeciesAndParametersAreTakenFromTheCards) {
    // The same cards are read once under each first word. The word must bring back the model kind,
    // and the CON name must be split at its dot, for example "site.ucn" into "site" and "ucn".
    const struct {
        int kind;
        const char* first;
        const char* con;
    } cases[] = {{0, "MT3DSUP", "site.con"}, {1, "RT3DSUP", "site.ucn"}};
    for (const auto& c : cases) {
        mtModelKind = c.kind;
        mtRenewSpeciesList();
        mtRenewParameterList();
        basicFile(2);
        // Emptied again after the export, so that species left from building the model do not mix
        // with those of the cards.
        mtRenewSpeciesList();
        ASSERT_EQ(read(std::string(c.first) + "\nBTN \"site.btn\"\nFLO \"flow.hff\"\nCHK yes\nOUT \"o.out\"\nCON \"" +
                       c.con + "\"\nMAS \"m.mas\"\nSPC \"first\" 1 1\nSPC \"third\" 3 0\nRXNPARAM \"k\" 4 1\n"
                       "ORIG 1 2 3\nROTZ 30\n"),
                  1);
        EXPECT_EQ(mtModelKind, c.kind);
        EXPECT_STREQ(hffFile, "flow.hff");
        ASSERT_NE(mtOutput, nullptr);
        EXPECT_EQ(mtOutput->printHeadsAndFlow, 1);
        EXPECT_EQ(mtOutput->outputFile, "o.out");
        EXPECT_EQ(mtOutput->concentrationPrefix, "site");
        if (c.kind == 1) {
            EXPECT_EQ(mtOutput->concentrationExtension, "ucn");
        }
        EXPECT_EQ(mtOutput->massBalanceFile, "m.mas");
        // The ids are taken from the cards and may leave gaps: 1 is followed by 3. The last number
        // of an SPC card becomes the mobile flag, and that of an RXNPARAM card the spatially
        // variable flag.
        ASSERT_EQ(mtSpecies->count, 2);
        EXPECT_EQ(mtSpecies->head->id, 1);
        EXPECT_EQ(mtSpecies->head->name, "first");
        EXPECT_EQ(mtSpecies->head->next->id, 3);
        EXPECT_EQ(mtSpecies->head->next->mobile, 0);
        ASSERT_EQ(mtParameters->count, 1);
        EXPECT_EQ(mtParameters->head->spatiallyVariable, 1);
        EXPECT_DOUBLE_EQ(gd3DGrid.originZ, 3.0);
        EXPECT_DOUBLE_EQ(gd3DGrid.angle, 30.0);
        mtDeleteModel();
    }
    basicFile(2);
    ASSERT_EQ(read("MT3DSUP\nBTN \"site.btn\"\nCHK N\n"), 1);
    EXPECT_EQ(mtOutput->printHeadsAndFlow, 0);
}

TEST_F(SuperFileTest, OnlySpeciesOrOnlyParametersCanBeTakenFromAFile) {
    // The BTN card names a file that does not exist. If either function followed it, a message
    // would appear beside the one for the missing super file. The species cards are also split by
    // a parameter card, which must not end the search.
    const std::string file =
        put("only.mts", "MT3DSUP\nBTN \"none.btn\"\nSPC \"a\" 1 1\nRXNPARAM \"p\" 2 0\nSPC \"b\" 3 0\n");
    std::vector<std::string> texts = logged([&] {
        EXPECT_TRUE(mtiReadSpeciesFromSuper(file.c_str()));
        EXPECT_TRUE(mtiReadParametersFromSuper(file.c_str()));
        EXPECT_FALSE(mtiReadSpeciesFromSuper(path("missing.mts").c_str()));
    });
    EXPECT_EQ(texts, std::vector<std::string>{"File does not exist"});
    EXPECT_EQ(mtSpecies->count, 2);
    EXPECT_EQ(mtParameters->count, 1);
    EXPECT_EQ(mtBasic, nullptr);
}

TEST_F(SuperFileTest, AnRt3dFileWithoutReactionGetsTheDefaultRt3dPackage) {
    mtModelKind = 1;
    TransportPackageFlags trnop;
    // The switch announces a reaction package while the super file has no RCT card. The default is
    // then made in the RT3D record, and the MT3D one stays null.
    trnop.reaction = 1;
    basicFile(2, trnop);
    ASSERT_EQ(read("RT3DSUP\nBTN \"site.btn\"\n"), 1);
    EXPECT_NE(mtrtChemical, nullptr);
    EXPECT_EQ(mtChemical, nullptr);
}

TEST_F(SuperFileTest, AFailedBasicReadRestoresTheOrientation) {
    makeGrid(lines(3), lines(2), lines(2));
    built_.reset();
    dropGrid();
    // The axis codes 1, 2, 3 differ from the -2, 1, -3 of the transport orientation, so a reader
    // that failed without putting them back would be caught.
    built_ = std::make_unique<BuiltGrid>(true, 1, 2, 3, lines(3), lines(2), lines(2));
    orthoMode = 0;
    std::vector<std::string> texts;
    // A failing basic file ends the whole read with 0, whereas a missing advection file is
    // reported and passed over.
    EXPECT_EQ(read("MT3DSUP\nBTN \"none.btn\"\n", &texts), 0);
    EXPECT_EQ(texts.back(), "Error reading the specified basic package file.");
    EXPECT_EQ(gd3DGrid.codeI, 1);
    EXPECT_EQ(gd3DGrid.codeJ, 2);
    EXPECT_EQ(gd3DGrid.codeK, 3);
    // Set to 0 before the read and 1 after it, even though the read failed.
    EXPECT_EQ(orthoMode, 1);
}

TEST_F(SuperFileTest, WithoutAGridTheBasicFileBuildsOne) {
    basicFile(3);
    // With the grid gone, its size has to come from the basic file: 3 columns, 2 rows and 3 layers
    // give 18 cells.
    dropGrid();
    ASSERT_EQ(read("MT3DSUP\nBTN \"site.btn\"\nLAYER 0\n2\n"), 1);
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    EXPECT_EQ(ni * nj * nk, 18);
    EXPECT_EQ(gd3DGrid.type, 1);
    // Three layers of thickness 2 make 6. The absolute value leaves open whether coordZ rises or
    // falls.
    EXPECT_DOUBLE_EQ(std::abs(gd3DGrid.coordZ[3] - gd3DGrid.coordZ[0]), 6.0);
}

TEST_F(SuperFileTest, PackageNamesAreFoundBesideTheSuperFile) {
    const std::string dir = path("") ;
    // Name lookup does not depend on file contents, so a single letter is enough.
    put("site.btn", "x");
    put("Upper.ADV", "x");
    // Folders written in the card are dropped in either slash style, with or without a drive. A
    // name that differs in case finds the file as it is spelled on disk, and a name with no match
    // still gets the super file's folder.
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"site.btn", dir + "site.btn"},
        {"C:\\models\\site.btn", dir + "site.btn"},
        {"\\models\\site.btn", dir + "site.btn"},
        {"/nowhere/here/site.btn", dir + "site.btn"},
        {"upper.adv", dir + "Upper.ADV"},
        {"new.dsp", dir + "new.dsp"},
    };
    for (const auto& c : cases) EXPECT_EQ(mtiResolvePackagePath(dir, c.name), c.expected) << c.name;
    // The dot in the folder "x.y" must not be taken for the start of an extension. In the next
    // line the colon ends the drive part even without a slash.
    EXPECT_EQ(mtiSaveName("/a/x.y/site.btn"), "site.btn");
    EXPECT_EQ(mtiSaveName("C:site.btn"), "site.btn");
    EXPECT_EQ(mtiSaveName("site.btn"), "site.btn");
}

TEST_F(SuperFileTest, TheWriterGivesTheThicknessBlockAndTheMaterialOfEveryCell) {
    // Equal thicknesses shrink to LAYER 0 with one value. In the second case 11 layers are 1 thick
    // and the last is 13 - 11 = 2, so all 12 values are written, ten on the first line and two on
    // the next.
    const struct {
        std::vector<double> zs;
        std::string layer;
    } cases[] = {
        {lines(12, 2.0), "LAYER   0\n      2.0000 \n"},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13},
         "LAYER   1\n      1.0000       1.0000       1.0000       1.0000       1.0000       1.0000       1.0000 "
         "      1.0000       1.0000       1.0000 \n      1.0000       2.0000 \n"},
    };
    for (const auto& c : cases) {
        makeGrid(lines(3), lines(2), c.zs);
        makeModel(1, 0, 1);
        std::uint8_t created = 0;
        Material* three = mlGetMaterialById(3, &created);
        three->properties.porosity = 0.25;
        three->properties.usePorosity = 1;
        // One material in all 72 cells lets the writer use a single DMAT card instead of a MAT
        // list.
        for (int n = 0; n < 3 * 2 * 12; ++n) gd3DGrid.cells[n]->material = three;
        bool ok = false;
        logged([&] { ok = mtiWriteSuperFile(path(""), "w.mts", "w.dss"); });
        ASSERT_TRUE(ok);
        const std::string text = zuvtest::readWholeFile(path("w.mts"));
        // In the material cards the number after the id is the switch and the next one the value.
        // Porosity is switched on with 0.25, while the others stay "0 0".
        EXPECT_NE(text.find(c.layer + "DMAT 3\nMTE 3 0 0\nMTHK 3 0 0\nMPOR 3 1 0.25\nMLD 3 0 0\n"), std::string::npos)
            << text;
        // Packages that are not switched on get no card. The data set name is handed to the
        // writer, yet no DSS card is expected here.
        EXPECT_EQ(text.find("ADV"), std::string::npos);
        EXPECT_EQ(text.find("DSS"), std::string::npos);
        mtDeleteModel();
        mtRenewSpeciesList();
    }
}

TEST_F(SuperFileTest, AFailedSuperFileWriteIsReportedAndKeepsTheOldFile) {
    model(2);
    mtBasic->fileName = "w.btn";
    const std::string missing = path("no/such/folder/");
    std::vector<std::string> texts = logged([&] { EXPECT_FALSE(mtiWriteSuperFile(missing, "w.mts", "w.dss")); });
    EXPECT_EQ(texts, std::vector<std::string>{"Error: Could not write the file " + missing +
                                              "w.mts: No such file or directory.  No file was made.  No data was saved."});
    EXPECT_FALSE(std::filesystem::exists(path("w.btn")));
    // An earlier super file of the same name. A save that fails halfway must leave it as it was,
    // so it cannot be truncated first.
    const std::string old = put("w.mts", "old\n");
    texts = logged([&] {
        // The limit lasts as long as this object, so the checks after the block read the disk
        // without it.
        zuvtest::FullDisk disk(20);
        EXPECT_FALSE(mtiWriteSuperFile(path(""), "w.mts", "w.dss"));
    });
    EXPECT_FALSE(texts.empty());
    EXPECT_EQ(zuvtest::readWholeFile(old), "old\n");
}

// A disk with room for the super file but not for the basic file it names:
// the save fails as a whole and leaves no super file naming a package that
// is not there (once the super file was written and the save succeeded).
TEST_F(SuperFileTest, APackageThatFailsLeavesNoSuperFile) {
    model(2);
    mtBasic->fileName = "w.btn";
    bool ok = false;
    // A good save first, to measure both files. The size of the super file then serves as the
    // exact room on the full disk, so the super file fits and the basic file, checked to be
    // larger, does not.
    logged([&] { ok = mtiWriteSuperFile(path(""), "w.mts", "w.dss"); });
    ASSERT_TRUE(ok);
    const auto superSize = std::filesystem::file_size(path("w.mts"));
    ASSERT_GT(std::filesystem::file_size(path("w.btn")), superSize);
    // A fresh folder, so that a file found there could only come from the save that failed.
    const std::string folder = path("full/");
    std::filesystem::create_directories(folder);
    const std::vector<std::string> texts = logged([&] {
        zuvtest::FullDisk disk(static_cast<long long>(superSize));
        EXPECT_FALSE(mtiWriteSuperFile(folder, "w.mts", "w.dss"));
    });
    EXPECT_FALSE(texts.empty());
    EXPECT_FALSE(std::filesystem::exists(folder + "w.mts"));
    EXPECT_FALSE(std::filesystem::exists(folder + "w.btn"));
}

}  // namespace
