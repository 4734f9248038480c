// The solid and cross-section files: what the writers put down byte by
// byte, round trips that keep order, the source checks of mesh and grid
// sections, and damaged files that drop only the object concerned.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "work/geology/sections/section_file.h"
#include "data/geology/solids/solid.h"
#include "work/geology/solids/solid_file.h"
#include "data/geology/sections/xsection.h"
#include "data/grid/grid.h"
#include "data/mesh/mesh.h"
#include "foundation/trilist.h"
#include "solid_fixture.h"
#include "support/message_log.h"
#include "support/scratch.h"

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Files : public testing::Test {
  protected:
    void TearDown() override {
        soDeleteAllSolids();
        xsDeleteAllXSections();
        me3DMesh.nodes.count = 0;
        me3DMesh.elements.count = 0;
        gd3DGrid.countX = gd3DGrid.countY = gd3DGrid.countZ = 0;
    }
    int readSolids(const std::string& text) {
        const std::string path = scratch.write("in.sol", text);
        std::FILE* f = std::fopen(path.c_str(), "r");
        const int r = daReadNewSolids(f, "in.sol");
        std::fclose(f);
        return r;
    }
    int readSections(const std::string& text) {
        const std::string path = scratch.write("in.sec", text);
        std::FILE* f = std::fopen(path.c_str(), "r");
        const int r = daReadNewXsections(f, "in.sec");
        std::fclose(f);
        return r;
    }
    Solid* solid(const char* name, double x0) {
        Solid* s = soNewSolid();
        soSetSolidName(s, name);
        soFinishSolid(s, solidtest::box(x0, 0, 0, x0 + 1, 2, 3));
        return s;
    }
    std::vector<std::string> solidNames() const {
        std::vector<std::string> names;
        for (const Solid* s = solidList; s; s = s->next) names.push_back(s->name);
        return names;
    }
    zuvtest::ScratchDir scratch;
};

// One triangle with one vertex: the smallest solid block.
const char* const kOneTriangle =
    "VERT 3\n  0.0 0.0 0.0\n  1.0 0.0 0.0\n  0.0 1.0 0.0\nTRI 1\n  0\t1\t2\t1\n";

TEST_F(Files, SolidWriterWritesTheCardsByteForByte) {
    Solid* s = soNewSolid();
    soSetSolidName(s, "two words");
    s->visible = 0;
    s->trilist = solidtest::makeList({{0, 0, 0}, {1.5, 0, 0}, {0, -2, 0.25}}, {{0, 1, 2, 3}});
    const int id = s->material ? s->material->id : 0;
    const std::string path = scratch.file("out.sol");
    ASSERT_EQ(daWriteSolidFile(path.c_str()), 0);
    const std::string expected = "SOLID\nBEGS\nHIDDEN\nMAT " + std::to_string(id) +
                                 "\nSNAM \"two_words\"\nVERT 3\n"
                                 "  0.0000000000000000e+00\t0.0000000000000000e+00\t0.0000000000000000e+00\n"
                                 "  1.5000000000000000e+00\t0.0000000000000000e+00\t0.0000000000000000e+00\n"
                                 "  0.0000000000000000e+00\t-2.0000000000000000e+00\t2.5000000000000000e-01\n"
                                 "TRI 1\n  0\t1\t2\t3\nENDS\n";
    EXPECT_EQ(slurp(path), expected);
    EXPECT_STREQ(s->name, "two_words");
}

TEST_F(Files, SolidsRoundTripInOrderWithTheirMeasures) {
    solid("first", 0);
    solid("second", 10);
    solid("third one", 20)->visible = 0;
    const std::string a = scratch.file("a.sol"), b = scratch.file("b.sol");
    ASSERT_EQ(daWriteSolidFile(a.c_str()), 0);
    soDeleteAllSolids();
    std::FILE* f = std::fopen(a.c_str(), "r");
    EXPECT_EQ(daReadNewSolids(f, "a.sol"), 0);
    std::fclose(f);
    EXPECT_EQ(solidNames(), (std::vector<std::string>{"third_one", "second", "first"}));
    EXPECT_EQ(solidList->visible, 0);
    EXPECT_NEAR(solidList->volume, 6.0, 1e-12);
    EXPECT_NEAR(solidList->surfaceArea, 2 * (2 + 3 + 6), 1e-12);
    EXPECT_NEAR(solidList->centroid[0], 20.5, 1e-12);
    ASSERT_EQ(daWriteSolidFile(b.c_str()), 0);
    EXPECT_EQ(slurp(a), slurp(b));
}

TEST_F(Files, DamagedSolidsAreDroppedAndEarlierOnesKept) {
    struct Case {
        const char* name;
        std::string body;
        const char* said;
    };
    const std::string good = std::string("BEGS\nSNAM good\n") + kOneTriangle + "ENDS\n";
    const std::vector<Case> cases = {
        {"index outside the vertex block", "BEGS\nVERT 1\n 0 0 0\nTRI 1\n 0 1 0 1\nENDS\n", "outside the vertex block"},
        {"kind outside 0 to 4", "BEGS\nVERT 3\n 0 0 0\n 1 0 0\n 0 1 0\nTRI 1\n 0 1 2 5\nENDS\n", "not 0 to 4"},
        {"file ending in a block", "BEGS\nVERT 1000000000\n 0 0 0\n", "ends inside the vertex block"},
        {"a refused number", "BEGS\nVERT 1\n 0 nan 0\nENDS\n", "not a finite number"},
        {"no ENDS", std::string("BEGS\n") + kOneTriangle, "no ENDS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zuvtest::MessageLog log;
        readSolids("SOLID\n" + good + c.body);
        EXPECT_EQ(solidNames(), (std::vector<std::string>{"good"}));
        ASSERT_EQ(log.all().size(), 1u);
        EXPECT_EQ(log.all()[0].first, mkWarning);
        EXPECT_NE(log.all()[0].second.find("in.sol, line "), std::string::npos);
        EXPECT_NE(log.all()[0].second.find(c.said), std::string::npos) << log.all()[0].second;
        soDeleteAllSolids();
    }
}

TEST_F(Files, CardsOutsideASolidAreSkippedAndLongNamesCut) {
    zuvtest::MessageLog log;
    readSolids("solid\r\nMAT 3\r\nbegs\r\nsnam \"a name that is far longer than twenty-nine\"\r\n" +
               std::string(kOneTriangle) + "ends\r\n");
    ASSERT_EQ(solidCount, 1);
    EXPECT_STREQ(solidList->name, "a name that is far longer tha");
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_NE(log.all()[0].second.find("line 2: the card MAT stands outside a solid"), std::string::npos);
}

TEST_F(Files, SectionsRoundTripWithIdsForMeshAndGrid) {
    me3DMesh.nodes.count = 8;
    me3DMesh.elements.count = 1;
    gd3DGrid.countX = 2;
    gd3DGrid.countY = 2;
    gd3DGrid.countZ = 2;
    for (int kind : {0, 1, 2}) {
        XSection* x = xsNewXSection();
        x->kind = kind;
        for (int l = 0; l < 2; ++l) {
            XSectionLayer* layer = xsNewXLayer(x->layers);
            x->layers = layer;
            layer->trilist = solidtest::makeList({{0, 0, double(l)}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2, 0}});
            layer->trilist->vertIds = static_cast<std::int32_t*>(std::malloc(3 * sizeof(std::int32_t)));
            for (int k = 0; k < 3; ++k) layer->trilist->vertIds[k] = 10 * kind + k;
        }
    }
    const std::string a = scratch.file("a.sec"), b = scratch.file("b.sec");
    ASSERT_EQ(daWriteXsectionFile(a.c_str()), 0);
    const std::string text = slurp(a);
    EXPECT_EQ(text.rfind("XSECT\nBEGX\nSOLID\nBEGL\nMAT ", 0), 0u);
    EXPECT_NE(text.find("BEGX\nMESH\t8\t1\nBEGL\n"), std::string::npos);
    EXPECT_NE(text.find("BEGX\nGRID\t2\t2\t2\nBEGL\n"), std::string::npos);
    EXPECT_NE(text.find("  1.0000000000000000e+00\t0.0000000000000000e+00\t0.0000000000000000e+00\t21\n"),
              std::string::npos);
    xsDeleteAllXSections();
    EXPECT_EQ(readSections(text), 0);
    ASSERT_NE(xsectionList, nullptr);
    EXPECT_EQ(xsectionList->kind, 2);
    ASSERT_NE(xsectionList->layers->trilist->vertIds, nullptr);
    EXPECT_EQ(xsectionList->layers->trilist->vertIds[1], 21);
    EXPECT_EQ(xsectionList->layers->trilist->vertHints[1], -1);
    EXPECT_EQ(xsectionList->next->next->layers->trilist->vertIds, nullptr);
    ASSERT_EQ(daWriteXsectionFile(b.c_str()), 0);
    EXPECT_EQ(slurp(b), text);
}

TEST_F(Files, MeshAndGridSectionsMustFitWhatIsInMemory) {
    me3DMesh.nodes.count = 8;
    me3DMesh.elements.count = 1;
    gd3DGrid.countX = gd3DGrid.countY = gd3DGrid.countZ = 2;
    const std::string layer = "BEGL\nMAT 1\nVERT 1\n 0 0 0 4\nTRI 0\nENDL\n";
    const std::string solidOne = "BEGX\nSOLID\nBEGL\nMAT 1\nVERT 0\nTRI 0\nENDL\nENDX\n";
    {
        zuvtest::MessageLog log;
        // Only the node count agrees: taken.
        readSections("XSECT\n" + solidOne + "BEGX\nMESH 8 99\n" + layer + "ENDX\n");
        ASSERT_EQ(xsectionCount, 2);
        EXPECT_EQ(xsectionList->kind, 1);
        EXPECT_TRUE(log.empty());
    }
    xsDeleteAllXSections();
    {
        zuvtest::MessageLog log;
        // One grid count off by one: refused, the earlier one kept, the
        // later one never read.
        EXPECT_EQ(readSections("XSECT\n" + solidOne + "BEGX\nGRID 2 2 3\n" + layer + "ENDX\n" + solidOne), 1);
        EXPECT_EQ(xsectionCount, 1);
        EXPECT_EQ(xsectionList->kind, 0);
        ASSERT_EQ(log.all().size(), 1u);
        EXPECT_EQ(log.all()[0].second,
                  "Selected xsection file contains a grid xsection that does not match current grid data.");
    }
    xsDeleteAllXSections();
    {
        zuvtest::MessageLog log;
        readSections("XSECT\n" + solidOne + "BEGX\nMESH 7 2\n" + layer + "ENDX\n");
        EXPECT_EQ(xsectionCount, 1);
        EXPECT_EQ(log.all().size(), 1u);
    }
}

TEST_F(Files, DamagedSectionsAreDroppedAndEarlierOnesKept) {
    const std::string good = "BEGX\nSOLID\nBEGL\nMAT 1\nVERT 0\nTRI 0\nENDL\nENDX\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"BEGX\nVERT 1\n 0 0 0\nENDX\n", "outside a layer"},
        {"BEGX\nBEGL\nVERT 1\n 0 0 0\nTRI 1\n 0 0 2 0\nENDL\nENDX\n", "outside the vertex block"},
        {"BEGX\nBEGL\nVERT 3\n 0 0 0\n", "ends inside the vertex block"},
        {"BEGX\nBEGL\nENDX\n", "ends inside a layer"},
    };
    for (const auto& [body, said] : cases) {
        SCOPED_TRACE(body);
        zuvtest::MessageLog log;
        readSections("XSECT\n" + good + body);
        EXPECT_EQ(xsectionCount, 1);
        ASSERT_EQ(log.all().size(), 1u);
        EXPECT_NE(log.all()[0].second.find(said), std::string::npos) << log.all()[0].second;
        xsDeleteAllXSections();
    }
}

TEST_F(Files, WritersReportAFolderThatCannotBeWritten) {
    zuvtest::MessageLog log;
    const std::string path = scratch.file("missing/out.sol");
    EXPECT_EQ(daWriteSolidFile(path.c_str()), 1);
    EXPECT_EQ(daWriteXsectionFile(path.c_str()), 1);
    ASSERT_EQ(log.all().size(), 2u);
    EXPECT_EQ(log.all()[0], (std::pair<int, std::string>{mkStop, "Error: Could not write the file " + path +
                                                                     ": No such file or directory.  No file was made."}));
}

}  // namespace
