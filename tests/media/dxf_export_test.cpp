// The DXF export: file frame, layer names, entity formats and symbol sizes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "render/style/display_style.h"
#include "foundation/trilist.h"
#include "../render/text_file.h"
#include "../render/view_fixture.h"
#include "support/message_log.h"
#include "support/scratch.h"

namespace {

// An open export to a temporary file in a plan view of 0..100 x 0..75
// shown on 800 x 600 pixels (8 pixels a unit).
class DxfExport : public ::testing::Test {
protected:
    // The view is a member, so it outlives each write a test makes; the symbol and text heights
    // expected below follow its 8 pixels a unit.
    DxfExport() : view(0.0, 90.0, 1.0, ViewWindow{0.0, 100.0, 0.0, 75.0}) {
        path = (scratch.path() / "export.dxf").string();
        EXPECT_EQ(dxiOpenExport(path.c_str()), 1);
        // Every entity carries this colour, so the expected texts below hold " 62\n3\n".
        dxCurrentColor = 3;
    }
    // Ending first completes the file before it is removed. Most tests have already ended the
    // export through entities(), and a second end writes nothing.
    ~DxfExport() override {
        dxEndExport();
        std::filesystem::remove(path);
    }
    // The entities written so far.
    std::string entities() {
        // The section's closing lines are written only at the end, so reading ends the export. A
        // test that wants to write more must open it again.
        dxEndExport();
        const std::string all = readTextFile(path);
        // "ENTITIES\n" is nine characters, so start + 9 is the first byte after the heading. An
        // export without entities gives an empty string, because the section's end follows at
        // once.
        const std::size_t start = all.find("ENTITIES\n");
        const std::size_t end = all.rfind("  0\nENDSEC\n");
        return all.substr(start + 9, end - start - 9);
    }
    RenderView view;
    zuvtest::ScratchDir scratch;
    std::string path;
};

}  // namespace

TEST_F(DxfExport, TheFileHasItsSectionsAndEndsOnce) {
    dxEndExport();
    dxEndExport();  // a second end writes nothing
    const std::string all = readTextFile(path);
    EXPECT_TRUE(all.starts_with("  0\nSECTION\n  2\nHEADER\n  9\n$EXTMIN\n"));
    EXPECT_NE(all.find("  9\n$LUPREC\n 70\n    14\n  0\nENDSEC\n"), std::string::npos);
    EXPECT_NE(all.find("  2\nTABLES\n  0\nENDSEC\n  0\nSECTION\n  2\nBLOCKS\n  0\nENDSEC\n"), std::string::npos);
    // A second trailer would put another ENDSEC and EOF after the first and break this ending.
    EXPECT_TRUE(all.ends_with("  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n"));
    EXPECT_FALSE(dxExportOpen());
}

TEST_F(DxfExport, LayerNamesKeepLettersDigitsAndUnderscoresInTheCallersString) {
    // The name must be a writable array, since it is cleaned in place. Each refused character
    // becomes one underscore, so two spaces give two and the length stays the same.
    char name[] = "zuv_tin_a  b#c9";
    dxSetLayerName(name);
    EXPECT_STREQ(name, "zuv_tin_a__b_c9");
    EXPECT_STREQ(dxCurrentLayer(), "zuv_tin_a__b_c9");
    dxWritePoint(1, 2, 3);
    EXPECT_EQ(entities(), "  0\nPOINT\n  8\nzuv_tin_a__b_c9\n 62\n3\n 10\n1.000000\n 20\n2.000000\n 30\n3.000000\n");
}

TEST_F(DxfExport, LinesAndCirclesUseTheExactGroupCodes) {
    char name[] = "l";
    dxSetLayer(name);
    dxWriteLine(0, 0, 0, 1.5, 2.25, -1);
    dxWriteCircle(4, 5, 2);
    // Whole texts are compared, down to the padding of the codes. The circle's z is a plain "0.0",
    // unlike the six decimals elsewhere.
    EXPECT_EQ(entities(),
              "  0\nLINE\n  8\nl\n 62\n3\n 10\n0.000000\n 20\n0.000000\n 30\n0.000000\n"
              " 11\n1.500000\n 21\n2.250000\n 31\n-1.000000\n"
              "  0\nCIRCLE\n  8\nl\n 62\n3\n 10\n4.000000\n 20\n5.000000\n 30\n0.0\n 40\n2.000000\n");
}

// The half size is a whole number of pixels: 7 / 2 gives 3, not 3.5, which would put the lower end
// at 9.5625 instead of 9.625.
TEST_F(DxfExport, ASymbolOfSevenPixelsHasAHalfSizeOfThreePixels) {
    dxWriteSymbol(10, 10, 0, 4, 7);  // a plus: two lines
    const std::string e = entities();
    // 3 pixels at 8 pixels a unit: 0.375 units either side of the centre.
    EXPECT_NE(e.find(" 20\n9.625000\n"), std::string::npos) << e;
    EXPECT_NE(e.find(" 21\n10.375000\n"), std::string::npos) << e;
    // Groups 210, 220 and 230 are the extrusion direction, here straight up.
    EXPECT_NE(e.find("210\n0.000000\n220\n0.000000\n230\n1.000000\n"), std::string::npos) << e;
}

TEST_F(DxfExport, SymbolShapesWriteTheirLinesOrACircle) {
    struct Case {
        int type, lines, circles;
    };
    // Type 4 is the plus of the test above; type 10 has no shape and must write nothing.
    for (const Case& c : {Case{0, 0, 1}, Case{5, 0, 1}, Case{1, 4, 0}, Case{7, 4, 0}, Case{3, 3, 0}, Case{4, 2, 0},
                          Case{9, 2, 0}, Case{10, 0, 0}}) {
        // entities() ended the export of the case before, and opening the same path starts the
        // file anew, so the counts belong to one case.
        EXPECT_EQ(dxiOpenExport(path.c_str()), 1);
        dxWriteSymbol(0, 0, 0, c.type, 8);
        const std::string e = entities();
        int lines = 0, circles = 0;
        for (std::size_t at = e.find("\nLINE\n"); at != std::string::npos; at = e.find("\nLINE\n", at + 1)) ++lines;
        for (std::size_t at = e.find("CIRCLE"); at != std::string::npos; at = e.find("CIRCLE", at + 1)) ++circles;
        EXPECT_EQ(lines, c.lines) << c.type;
        EXPECT_EQ(circles, c.circles) << c.type;
    }
}

// A face is written as A, B, C, C, so its four edges are AB, BC, CC and CA. Bits 1, 2, 4 and 8 of
// group 70 hide them in that order: 12 leaves AB and BC visible, 14 only AB, and 15 none.
TEST_F(DxfExport, FacesCarryEdgeFlagsThatHideNoEdgeOfAKindZeroTriangle) {
    Mpoint3 verts[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    TriListTriangle tris[5] = {};
    const int kinds[5] = {0, 1, 2, 3, 4};
    for (int i = 0; i < 5; ++i) {
        tris[i].vertex[0] = 0;
        tris[i].vertex[1] = 1;
        tris[i].vertex[2] = 2;
        tris[i].kind = kinds[i];
    }
    TriList list{};
    list.ntris = 5;
    list.nverts = 3;
    list.tris = tris;
    list.verts = verts;
    dxWrite3DFaces(&list, -1);
    dxWriteTriListEdges(&list, -1);
    const std::string e = entities();
    std::size_t at = 0;
    const char* flags[5] = {nullptr, " 70\n12\n", " 70\n14\n", " 70\n15\n", " 70\n15\n"};
    for (int i = 0; i < 5; ++i) {
        const std::size_t face = e.find("3DFACE", at);
        ASSERT_NE(face, std::string::npos);
        // Only an entity's start has a zero after two spaces, so this cuts out one face and its
        // flags cannot be taken from the next.
        const std::size_t next = e.find("  0\n", face + 1);
        const std::string one = e.substr(face, next - face);
        EXPECT_NE(one.find(" 13\n0.000000\n 23\n1.000000\n"), std::string::npos) << "C repeated";
        if (flags[i])
            EXPECT_NE(one.find(flags[i]), std::string::npos) << i;
        else
            EXPECT_EQ(one.find(" 70\n"), std::string::npos) << "kind 0 shows all three edges";
        at = next;
    }
    int lines = 0;
    for (std::size_t p = e.find("\nLINE\n"); p != std::string::npos; p = e.find("\nLINE\n", p + 1)) ++lines;
    // Kinds 0 to 3 draw as many lines as their faces show edges. Kind 4 differs: its face hides
    // all its edges, yet one line is written.
    EXPECT_EQ(lines, 3 + 2 + 1 + 0 + 1);
}

TEST_F(DxfExport, TextIsFlatInPlanViewAndHasNoHeightInARotatedView) {
    DisplayStyle style;
    dpSetDisplayStyle(&style, dsText, -1, 2, 0, 0);
    dxWriteText("7.25", 1, 2, 3, &style);
    std::string e = entities();
    EXPECT_NE(e.find(" 40\n0.875000\n 1\n7.25\n"), std::string::npos) << e;  // 7 pixels of 8 a unit
    EXPECT_NE(e.find("210\n0.000000\n220\n0.000000\n230\n1.000000\n"), std::string::npos) << e;
    view.set(30, 40, 1);
    // The first entities() call ended the export, so the rotated view needs a fresh one.
    EXPECT_EQ(dxiOpenExport(path.c_str()), 1);
    dxWriteText("x", 1, 2, 3, &style);
    e = entities();
    // The height group is still written, with zero as its value.
    EXPECT_NE(e.find(" 40\n0.000000\n"), std::string::npos) << e;
}

// A file that cannot be created is said so with a Stop naming it and why;
// the export stays closed and no file is left.
TEST(DxfExportOpening, AFileThatCannotBeCreatedIsReportedAndLeavesNothing) {
    // The fixture is not used here, because its constructor expects the export to open.
    RenderView view(0.0, 90.0, 1.0, ViewWindow{0.0, 100.0, 0.0, 75.0});
    zuvtest::ScratchDir scratch;
    const std::string path = (scratch.path() / "no such folder" / "export.dxf").string();
    // The log must stand before the opening, which is what raises the message.
    zuvtest::MessageLog log;
    EXPECT_EQ(dxiOpenExport(path.c_str()), 0);
    EXPECT_FALSE(dxExportOpen());
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_EQ(log.all()[0].first, mkStop);
    EXPECT_NE(log.all()[0].second.find(path), std::string::npos) << log.all()[0].second;
    EXPECT_NE(log.all()[0].second.find("No such file or directory"), std::string::npos) << log.all()[0].second;
}
