/*
 * Writes materials out as text cards and reads such cards back, checking the global material list
 * on both sides. The fixture first builds the palette and a fresh list, since a material's colour
 * is an index into that palette. One test sends twenty materials to a file and back, one reads
 * hand-written cards into the list already there, and one writes to a path that cannot be opened.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../foundation/recorder.h"
#include "data/datasets/material.h"
#include "support/scratch.h"
#include "data/files/material_file.h"
#include "render/style/colors.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/drawing/draw_internal.h"

namespace {

// Every test starts from a list holding one material, id 1. The list and the palette are globals,
// so SetUp replaces the list and TearDown deletes it.
class MaterialFile : public ::testing::Test {
protected:
    void SetUp() override {
        drCreatePalette();
        mlColorCounter = 5;
        backgroundColor = 0;
        mlDeleteMaterialList();
        mlMaterialList = mlInitializeMaterialList();
    }
    void TearDown() override {
        mlDeleteMaterialList();
    }
    std::string path(const char* name) const { return dir_.file(name); }
    // Reads into the current list without emptying it, so the cards are merged with the materials
    // already there. A failed ASSERT here ends only this helper; the test itself goes on.
    void read(const std::string& text) {
        const std::string p = dir_.write("in.mat", text);
        std::FILE* f = std::fopen(p.c_str(), "r");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(daiReadMaterialData(f, "in.mat"), 0);
        std::fclose(f);
    }
    zuvtest::ScratchDir dir_;
};

TEST_F(MaterialFile, EveryPaletteColourSurvivesARoundTrip) {
    // Materials of every palette colour, with blanks in their names.
    Material* first = mlMaterialList->first;
    std::snprintf(first->name, sizeof first->name, "top soil");
    first->color = 0;
    // With the first material at colour 0 this makes 20 materials with colours 0 to 19. For c = 13
    // the pattern is 13 % 7 = 6 and the opacity 0.65.
    for (int c = 1; c < 20; ++c) {
        Material* m = mlNewMaterial(mlMaterialList);
        m->color = c;
        m->pattern = c % 7;
        m->opacity = c / 20.0;
    }
    int error = 0;
    const std::string file = path("out.mat");
    daiWriteMaterialData(&error, file.c_str());
    EXPECT_EQ(error, 0);
    EXPECT_STREQ(first->name, "top_soil");  // the material keeps the underscores

    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string written = text.str();
    EXPECT_EQ(written.rfind("MAT\n", 0), 0u);
    EXPECT_NE(written.find("MN\t1\t\"top_soil\"\nMS\t1\t0\nOPAQ\t1\t1.000000\nMC\t1\t"), std::string::npos);
    // Each component c of 0..255 is written as int(256 c / 255): 255 as 256.
    int full = 0;
    for (const Material* m = mlMaterialList->first; m; m = m->next) {
        const PALETTEENTRY& e = drPaletteTable[m->color];
        const int c[3] = {e.peRed, e.peGreen, e.peBlue};
        char line[64];
        // The division is done in integers and rounds down: a component of 128 gives 32768 / 255 =
        // 128, while 255 gives 256.
        std::snprintf(line, sizeof line, "MC\t%d\t%d\t%d\t%d\n", m->id, 256 * c[0] / 255, 256 * c[1] / 255,
                      256 * c[2] / 255);
        EXPECT_NE(written.find(line), std::string::npos) << line;
        for (int k : c) full += k == 255;
    }
    // At least one component must be 255, or the step from 255 to 256 would go untested.
    EXPECT_GT(full, 0);

    struct Saved {
        int id, color, pattern;
        double opacity;
        std::string name;
    };
    // Saved after the write, so the name to be found again is "top_soil", with its underscore.
    std::vector<Saved> saved;
    for (const Material* m = mlMaterialList->first; m; m = m->next)
        saved.push_back({m->id, m->color, m->pattern, m->opacity, m->name});
    mlDeleteMaterialList();
    // An empty list instead of an initialised one: all 20 materials counted below must then come
    // from the file.
    mlMaterialList = new MaterialList{};
    std::FILE* f = std::fopen(file.c_str(), "r");
    daiReadMaterialData(f, "out.mat");
    std::fclose(f);
    ASSERT_EQ(mlMaterialList->count, 20);
    for (const Saved& s : saved) {
        const Material* m = mlFindMaterialById(mlMaterialList, s.id);
        ASSERT_NE(m, nullptr) << s.id;
        // Colours are compared as palette indices, so the reader has to turn the written
        // components back into the same entry.
        EXPECT_EQ(m->color, s.color) << s.id;
        EXPECT_EQ(m->pattern, s.pattern) << s.id;
        EXPECT_NEAR(m->opacity, s.opacity, 1e-6) << s.id;
        EXPECT_EQ(m->name, s.name) << s.id;
    }
}

TEST_F(MaterialFile, CardsComeInAnyOrderAndCreateMissingMaterials) {
    Material* one = mlMaterialList->first;
    const int oneColor = one->color;
    read("mat\n"
         "mc 7 0 0 256\r\n"           // blue, CRLF
         "Mn 7 \"first name\"\n"
         "MS\t7\t4\n"
         "NOTACARD 7 99\n"
         "OPAQ 7 0.25\n"
         "MN 7 renamed\n"
         "MC 9 250 10 5\n"           // no exact match: the nearest colour
         "MS 8\n"                    // a missing operand reads as 0
         "MN 10 \"" + std::string(300, 'x') + "\"\n");
    const Material* seven = mlFindMaterialById(mlMaterialList, 7);
    ASSERT_NE(seven, nullptr);
    EXPECT_STREQ(seven->name, "renamed");
    EXPECT_EQ(seven->pattern, 4);
    EXPECT_EQ(seven->opacity, 0.25);
    EXPECT_EQ(seven->color, dpGetNearestPaletteColor(0.0, 0.0, 1.0));
    const Material* nine = mlFindMaterialById(mlMaterialList, 9);
    ASSERT_NE(nine, nullptr);
    EXPECT_STREQ(nine->name, "material_9");
    EXPECT_EQ(nine->color, dpGetNearestPaletteColor(250 / 256.0, 10 / 256.0, 5 / 256.0));
    const Material* eight = mlFindMaterialById(mlMaterialList, 8);
    ASSERT_NE(eight, nullptr);
    EXPECT_EQ(eight->pattern, 0);
    // The 300 characters are cut to 254.
    EXPECT_EQ(std::string(mlFindMaterialById(mlMaterialList, 10)->name), std::string(254, 'x'));
    // Materials the file does not name stay as they are.
    EXPECT_EQ(mlFindMaterialById(mlMaterialList, 1), one);
    EXPECT_STREQ(one->name, "material_1");
    EXPECT_EQ(one->color, oneColor);
    // Material 1 from SetUp plus 7, 8, 9 and 10; the unknown card adds none.
    EXPECT_EQ(mlMaterialList->count, 5);
}

// The folders of the path do not exist, so opening the file fails; both the error flag and the
// message shown are checked.
TEST_F(MaterialFile, AFileThatCannotBeWrittenIsTold) {
    MessageRecorder recorder;
    testing::internal::CaptureStderr();
    int error = 0;
    daiWriteMaterialData(&error, path("no/such/dir/out.mat").c_str());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(error, 1);
    EXPECT_TRUE(recorder.said(mkStop, "Error: Could not write the file " + path("no/such/dir/out.mat") +
                                          ": No such file or directory.  No file was made."));
}

}  // namespace
