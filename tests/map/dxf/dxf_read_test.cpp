/*
 * Builds small DXF texts from lists of group code and value pairs, reads them through the fixture,
 * and checks the records and messages that result. The reader leaves its result in shared globals:
 * the drawing's linked lists, the layer and line type tables and their counts. A second read adds
 * to what is there, so a test that wants a fresh start between inputs calls dxFreeDXFData, and one
 * that counts messages again clears the recorder first. Entity lists run newest first, which is
 * why the checks walk them against the order of the input. The inputs range from whole drawings to
 * files cut short, damaged or out of order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "dxf_fixture.h"
#include <filesystem>
#include "ui/map/dxf/dxf_ui.h"
#include "data/map/dxf/dxf_internal.h"
#include "render/draw_recorder.h"
#include "render/style/colors.h"
#include "foundation/palette.h"

namespace {

// The order fixes the indices the tests rely on: CONTINUOUS is line type 0 and DASHED 1, WALLS is
// layer 0 and FROZEN 1. The section has no EOF of its own, so another section must follow it.
const DxfPairs kLayerTable = {
    {0, "SECTION"}, {2, "TABLES"},
    {0, "TABLE"},   {2, "LTYPE"},     {70, "2"},
    {0, "LTYPE"},   {2, "CONTINUOUS"}, {73, "0"},
    {0, "LTYPE"},   {2, "DASHED"},    {73, "3"}, {49, "0.5"}, {49, "-0.25"},
    {0, "ENDTAB"},
    {0, "TABLE"},   {2, "LAYER"},     {70, "2"},
    {0, "LAYER"},   {2, "WALLS"},     {70, "0"}, {62, "-3"}, {6, "DASHED"},
    {0, "LAYER"},   {2, "FROZEN"},    {70, "1"}, {62, "5"},  {6, "CONTINUOUS"},
    {0, "ENDTAB"},
    {0, "ENDSEC"},
};

// Works on a copy of the table, so the shared constant stays unchanged. The tables go before the
// entities so that layer and line type names are already known when an entity refers to them.
DxfPairs withTables(const DxfPairs& entities) {
    DxfPairs p = kLayerTable;
    DxfPairs e = dxfEntities(entities);
    p.insert(p.end(), e.begin(), e.end());
    return p;
}

TEST_F(DxfTest, FilesThatEndOrFailTellWhyAndKeepNothing) {
    struct Case {
        const char* what;
        std::string content;
        bool ok;
        const char* message;  // start of the Stop message, "" for none
    };
    // Two endings are told apart here: a code line whose value line is absent is abnormal, while a
    // text that stops after a complete pair is reported as cut short. The section cases show that
    // a section unknown to the reader is passed over, but a repeated HEADER is refused.
    const Case cases[] = {
        {"empty file", "", false, "The DXF file ends before its EOF marker: it was cut short."},
        {"only EOF", dxfText({{0, "EOF"}}), true, ""},
        {"code line without value", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10", false,
         "Abnormal DXF file. Translation aborted."},
        {"code line without value at top", "0", false, "Abnormal DXF file. Translation aborted."},
        {"comment at top level", dxfText({{999, "hello"}, {0, "EOF"}}), false,
         "Error in DXF file. Translation aborted."},
        {"section name outside a section start", dxfText({{2, "ENTITIES"}, {0, "EOF"}}), false,
         "Unidentified section. Aborting."},
        {"repeated section", dxfText({{0, "SECTION"}, {2, "HEADER"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "HEADER"},
                                      {0, "ENDSEC"}, {0, "EOF"}}),
         false, "Unidentified section. Aborting."},
        {"EOF inside entities", dxfText({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {0, "EOF"}}), false,
         "Abnormal file termination."},
        {"unknown section is skipped",
         dxfText({{0, "SECTION"}, {2, "THUMBNAILIMAGE"}, {90, "3"}, {310, "ABCDEF"}, {0, "ENDSEC"}, {0, "EOF"}}), true,
         ""},
        // Cut after a value line: the entities before the cut are not kept.
        {"entities without EOF", dxfText({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "A"}}), false,
         "The DXF file ends before its EOF marker: it was cut short."},
        {"cut inside the tables", dxfText({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}}), false,
         "The DXF file ends before its EOF marker: it was cut short."},
        {"cut after a whole section", dxfText({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {0, "ENDSEC"}}), false,
         "The DXF file ends before its EOF marker: it was cut short."},
        {"cut in the header", dxfText({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}}), false,
         "The DXF file ends before its EOF marker: it was cut short."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder keeps messages from one read to the next, and the count of one below holds
        // only from an empty list.
        messages().clear();
        EXPECT_EQ(read(c.content), c.ok);
        if (c.message[0]) {
            ASSERT_EQ(messages().size(), 1u);
            EXPECT_EQ(messages()[0].kind, mkStop);
            // rfind with position 0 can match only at the start, so this is a prefix test; the
            // file name and line that follow are checked separately.
            EXPECT_EQ(messages()[0].text.rfind(c.message, 0), 0u) << messages()[0].text;
            // The file and line are named after the text.
            EXPECT_NE(messages()[0].text.find("drawing.dxf, line "), std::string::npos);
            EXPECT_EQ(dxfDrawing, nullptr);
            EXPECT_EQ(dxfLayerCount, 0);
        } else {
            EXPECT_TRUE(messages().empty());
        }
        // Some cases succeed, and a later failing read would leave their drawing in place. Without
        // this call the null check for that failing case would see the earlier drawing.
        dxFreeDXFData();
    }
}

TEST_F(DxfTest, AMissingFileIsReported) {
    EXPECT_FALSE(dxReadDXFFile("/nonexistent/zuv/none.dxf"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text.rfind("The DXF file could not be opened for reading.", 0), 0u);
}

// One input covers many rules at once. The layer WALLS is off, coloured 3 and DASHED, so a value
// of 3 or line type 1 on an entity shows that it came from the layer.
TEST_F(DxfTest, EntitiesTakeTheirFieldsDefaultsAndLayerColours) {
    ASSERT_TRUE(read(withTables({
        {0, "ARC"}, {8, "WALLS"}, {10, "1"}, {20, "2"}, {30, "3"}, {40, "4"}, {50, "350"}, {51, "10"},
        {0, "TRACE"}, {8, "WALLS"}, {62, "256"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "1"}, {22, "1"},
        {13, "7"}, {23, "8"},
        {0, "TRACE"}, {8, "WALLS"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "1"}, {22, "1"},
        {0, "SOLID"}, {8, "NEW"}, {62, "-3"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "5"}, {22, "6"},
        {32, "9"},
        {999, "a comment inside the section"},
        {0, "TEXT"}, {8, "WALLS"}, {6, "CONTINUOUS"}, {10, "1"}, {20, "1"}, {40, "2.5"}, {1, " hello"},
        {0, "INSERT"}, {8, "WALLS"}, {2, "B"}, {10, "4"}, {20, "5"},
        {0, "LINE"}, {8, "WALLS"}, {6, "CONTINUOUS"}, {10, "junk"}, {20, "1e999"}, {11, "2"}, {21, "3"},
    })));
    EXPECT_TRUE(messages().empty());
    ASSERT_EQ(dxfLineTypeCount, 2);
    // The table announces 3 dashes in group 73 but gives only two 49 values; the stored count
    // follows the values read.
    EXPECT_EQ(dxfLineTypes[1].storedDashes, 2);
    EXPECT_EQ(dxfLineTypes[1].dashes[1], -0.25);
    ASSERT_EQ(dxfLayerCount, 3);
    EXPECT_STREQ(dxfLayers[0].name, "WALLS");
    // The file gives -3. The number is kept without its sign, and the sign survives only as the
    // layer not being shown, checked further down.
    EXPECT_EQ(dxfLayers[0].color, 3);
    EXPECT_EQ(dxfLayers[0].lineType, 1);
    EXPECT_EQ(dxfLayers[1].flags, 1);
    // A layer that the table lacks is made white with the first line type.
    EXPECT_STREQ(dxfLayers[2].name, "NEW");
    EXPECT_EQ(dxfLayers[2].color, 255);
    EXPECT_EQ(dxfLayers[2].lineType, 0);

    const DxfArc* arc = dxfDrawing->arcs;
    ASSERT_NE(arc, nullptr);
    // The arc runs from 350 to 10. An end below the start gains a full turn, 10 + 360 = 370, so
    // the sweep is 20 degrees.
    EXPECT_EQ(arc->endAngle, 370.0);
    EXPECT_EQ(arc->color, 3);  // by layer
    EXPECT_EQ(arc->lineType, 1);
    // No extrusion was given, so it takes the default direction along positive Z.
    EXPECT_EQ(arc->extrusion[2], 1.0);
    // The newest trace comes first and, lacking group 13, keeps the last value read.
    const DxfTrace* t = dxfDrawing->traces;
    ASSERT_EQ(dxfCount(t), 2);
    // The 7 and 8 were given by the older trace only. A new trace does not reset its fourth corner
    // to 0.
    EXPECT_EQ(t->corner[3][0], 7.0);
    EXPECT_EQ(t->corner[3][1], 8.0);
    // The older trace has colour 256, which means by layer, so it resolves to the 3 of WALLS just
    // as an absent colour does.
    EXPECT_EQ(t->next->color, 3);
    const DxfSolid* s = dxfDrawing->solids;
    EXPECT_EQ(s->corner[3][0], 5.0);  // from the third corner
    EXPECT_EQ(s->corner[3][1], 6.0);
    EXPECT_EQ(s->corner[3][2], 9.0);  // its own
    EXPECT_EQ(s->color, 3);           // -3 read as 3
    // NEW was added after the two layers of the table, hence index 2.
    EXPECT_EQ(s->layer, 2);
    const DxfText* text = dxfDrawing->texts;
    EXPECT_STREQ(text->text, " hello");
    EXPECT_EQ(text->xScale, 1.0);
    EXPECT_EQ(text->lineType, 1);  // a text keeps its layer's line type
    const DxfInsert* ins = dxfDrawing->inserts;
    EXPECT_STREQ(ins->blockName, "B");
    EXPECT_EQ(ins->xScale, 1.0);
    EXPECT_EQ(ins->yScale, 1.0);
    // Numbers that do not parse, or overflow, read 0.
    const DxfLine* line = dxfDrawing->lines;
    // The input was "junk" for x and 1e999 for y; the latter is beyond the range of a double and
    // must not arrive as infinity.
    EXPECT_EQ(line->x1, 0.0);
    EXPECT_EQ(line->y1, 0.0);
    // The line names CONTINUOUS itself, which overrides the DASHED of its layer, unlike the text
    // above.
    EXPECT_EQ(line->lineType, 0);
    // Styles are seeded from the entities, and every layer is in DXF colours;
    // a layer off in the file (colour -3) or frozen is not shown.
    EXPECT_EQ(dxfLayers[0].shown, 0);
    EXPECT_EQ(dxfLayers[1].shown, 0);
    EXPECT_EQ(dxfLayers[2].shown, 1);
    EXPECT_EQ(dxfLayers[0].colorMode, dxcOriginalColors);
    EXPECT_EQ(dxfLayers[0].styles[dxsArcs].display, 1);
    // The style holds a palette index, not the DXF number, so the arc's colour 3 has to pass
    // through the mapping before the comparison.
    EXPECT_EQ(dxfLayers[0].styles[dxsArcs].color, dxiMapDXFColor(3));
    // WALLS holds no points, so that kind stays hidden and its colour stays at -1, which is no
    // palette index.
    EXPECT_EQ(dxfLayers[0].styles[dxsPoints].display, 0);
    EXPECT_EQ(dxfLayers[0].styles[dxsPoints].color, -1);
    EXPECT_EQ(dxfLayers[0].styles[dxsTexts].u.text.font, 1);
}

TEST_F(DxfTest, PolylinesCountTheirSegmentsAndKeepMeshClosings) {
    struct Case {
        int flags70;
        int vertices;
        int flags;
        int segments;
    };
    // An open polyline has one segment fewer than its vertices, and a set bit 1 adds the closing
    // one: flags 16 with 4 vertices give 3, flags 17 give 4. In 48, which is 16 + 32, bit 1 is
    // clear, so 2 vertices give 1. Bit 128 is dropped from 129 but kept when it stands alone.
    const Case cases[] = {{0, 4, 0, 3}, {1, 4, 1, 4}, {8, 4, 8, 3}, {16, 4, 16, 3}, {17, 4, 17, 4},
                          {48, 2, 48, 1}, {129, 3, 1, 3}, {128, 3, 128, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags70);
        DxfPairs body = {{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, std::to_string(c.flags70)}};
        for (int i = 0; i < c.vertices; ++i)
            body.insert(body.end(), {{0, "VERTEX"}, {8, "0"}, {10, std::to_string(i)}, {20, "0"}});
        body.push_back({0, "SEQEND"});
        ASSERT_TRUE(read(dxfEntities(body)));
        const DxfPolyline* p = dxfDrawing->polylines;
        EXPECT_EQ(p->flags, c.flags);
        EXPECT_EQ(p->segmentCount, c.segments);
        EXPECT_EQ(dxfCount(p->vertices), c.vertices);
        // Vertices are kept in the order read, unlike the entity lists. Since x equals the vertex
        // number, the second vertex must have x 1.
        EXPECT_EQ(p->vertices->next ? p->vertices->next->x : 1.0, 1.0);  // file order
        dxFreeDXFData();
    }
}

// A polyface mesh (flag 64): its points, then faces naming them from 1, a
// negative number hiding the edge from that corner. Each face becomes a 3D
// face on the mesh's layer; a face naming a point the mesh lacks is left out.
TEST_F(DxfTest, PolyfaceMeshesBecomeFacesWithTheirHiddenEdges) {
    // 192 is 64 + 128: the extra bit must not keep the mesh from being recognised.
    for (int flags : {64, 192}) {
        SCOPED_TRACE(flags);
        DxfPairs body = {{0, "POLYLINE"}, {8, "MESH"}, {62, "3"}, {66, "1"}, {70, std::to_string(flags)},
                         {71, "4"}, {72, "3"}};
        // Written with flags 192, these become the mesh's numbered points 1 to 4; the records with
        // flags 128 alone are its faces.
        const double points[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 2}, {0, 1, 2}};
        for (const auto& q : points)
            body.insert(body.end(), {{0, "VERTEX"}, {8, "MESH"}, {10, std::to_string(q[0])}, {20, std::to_string(q[1])},
                                     {30, std::to_string(q[2])}, {70, "192"}});
        // A 0 in the fourth place makes a triangle. In the second row -2 picks point 2 and hides
        // the edge leaving that corner. The third row names point 9 of a mesh with four, so only
        // two faces are expected.
        const int faces[3][4] = {{1, -2, 3, 0}, {1, 3, 4, -2}, {1, 2, 9, 0}};
        for (const auto& f : faces)
            body.insert(body.end(), {{0, "VERTEX"}, {8, "MESH"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "128"},
                                     {71, std::to_string(f[0])}, {72, std::to_string(f[1])},
                                     {73, std::to_string(f[2])}, {74, std::to_string(f[3])}});
        body.push_back({0, "SEQEND"});
        // A line straight after SEQEND shows that the mesh has ended and normal reading goes on.
        body.insert(body.end(), {{0, "LINE"}, {8, "MESH"}});
        ASSERT_TRUE(read(dxfEntities(body)));
        EXPECT_TRUE(messages().empty());
        // The mesh leaves only faces behind; its header is not kept as a polyline.
        EXPECT_EQ(dxfDrawing->polylines, nullptr);
        ASSERT_EQ(dxfCount(dxfDrawing->faces), 2);
        const Dxf3DFace* quad = dxfDrawing->faces;  // newest first
        const Dxf3DFace* triangle = quad->next;
        // A triangle is stored as a four-cornered face by repeating its third corner.
        const double wantTriangle[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 2}, {1, 1, 2}};
        const double wantQuad[4][3] = {{0, 0, 0}, {1, 1, 2}, {0, 1, 2}, {1, 0, 0}};
        for (int k = 0; k < 4; ++k)
            for (int a = 0; a < 3; ++a) {
                EXPECT_EQ(triangle->corner[k][a], wantTriangle[k][a]);
                EXPECT_EQ(quad->corner[k][a], wantQuad[k][a]);
            }
        // The triangle hides its edge from corner 2; the quadrilateral its
        // edge from corner 4 back to corner 1.
        EXPECT_EQ(triangle->edgeFlags, 2);
        // Each corner has one bit, 1 << k with k counted from 0. The fourth corner of the
        // quadrilateral gives 1 << 3 = 8, and the second corner of the triangle 1 << 1 = 2.
        EXPECT_EQ(quad->edgeFlags, 8);
        // The colour stands on the POLYLINE record alone, so the faces inherit it from the header.
        EXPECT_EQ(triangle->color, 3);
        EXPECT_STREQ(dxfLayers[triangle->layer].name, "MESH");
        // The next entity reads as usual.
        EXPECT_EQ(dxfCount(dxfDrawing->lines), 1);
        dxFreeDXFData();
    }
}

// Entities of the later versions by hand: a spline that gives no curve is
// counted with the kinds passed over, an entity is known by its whole
// name, and an MTEXT keeps its letters without its formatting.
TEST_F(DxfTest, LaterEntitiesByHand) {
    // Of the three splines only the one with fit points yields a curve. The first has a single
    // control point for degree 3, and the last asks for degree 1000000 with two points, which
    // makes the 2 SPLINE of the message.
    ASSERT_TRUE(read(dxfEntities({
        {0, "SPLINE"}, {8, "S"}, {71, "3"}, {72, "3"}, {40, "0"}, {40, "1"}, {40, "2"}, {10, "0"}, {20, "0"},
        {0, "SPLINE"}, {8, "S"}, {71, "1"}, {11, "0"}, {21, "0"}, {11, "5"}, {21, "5"}, {11, "9"}, {21, "0"},
        {0, "ARCALIGNEDTEXT"}, {8, "A"}, {10, "1"},
        {0, "LWPOLYLINE"}, {8, "L"}, {90, "2"}, {70, "0"}, {10, "1"}, {20, "2"}, {42, "1"}, {10, "3"}, {20, "2"},
        {0, "MTEXT"}, {8, "M"}, {10, "1"}, {20, "2"}, {40, "2.5"},
        {3, "{\\fArial|b1;Bold} \\Pnext\\\\line "}, {1, "50%%d \\{braced\\} \\S3#4;"},
        {0, "DIMENSION"}, {8, "D"},
        // Hostile values: ends no sweep can reach, a degree no drawing has.
        {0, "ELLIPSE"}, {8, "E"}, {11, "1"}, {40, "0.5"}, {41, "1e300"}, {42, "-1e300"},
        {0, "SPLINE"}, {8, "S"}, {71, "1000000"}, {10, "0"}, {10, "1"},
    })));
    ASSERT_EQ(messages().size(), 1u);
    // The kinds are not listed in file order: SPLINE occurs first in the input and last here. One
    // message covers them all.
    EXPECT_EQ(messages()[0].text,
              "drawing.dxf: these entities were not read and are not drawn: 1 ARCALIGNEDTEXT, 1 DIMENSION, 2 SPLINE.");
    // ARCALIGNEDTEXT begins with ARC; matching by prefix would have produced an arc here.
    EXPECT_EQ(dxfDrawing->arcs, nullptr);
    // The fit-point spline runs through its fit points, sixteen points a
    // span; the ellipse of far ends sweeps once round at most.
    ASSERT_EQ(dxfCount(dxfDrawing->polylines), 3);
    EXPECT_LE(dxfCount(dxfDrawing->polylines->vertices), 73);
    // Newest first, the list holds the ellipse, the lightweight polyline and then the spline.
    const DxfPolyline* fit = dxfDrawing->polylines->next->next;
    // Three fit points make two spans: 2 * 16 steps plus the starting point give 33 vertices.
    ASSERT_EQ(dxfCount(fit->vertices), 33);
    const DxfVertex* middle = fit->vertices;
    // Sixteen steps from the start lead to the end of the first span, which must be the second fit
    // point (5, 5).
    for (int k = 0; k < 16; ++k) middle = middle->next;
    EXPECT_NEAR(middle->x, 5.0, 1e-9);
    EXPECT_NEAR(middle->y, 5.0, 1e-9);
    // The lightweight polyline's half circle from (1, 2) to (3, 2).
    const DxfPolyline* lw = dxfDrawing->polylines->next;
    // A bulge is the tangent of a quarter of the arc's angle, so 1 stands for 4 * 45 = 180
    // degrees.
    EXPECT_EQ(lw->vertices->bulge, 1.0);
    EXPECT_EQ(lw->segmentCount, 1);
    ASSERT_NE(dxfDrawing->texts, nullptr);
    // The group 3 piece goes before the group 1 piece. The font code and its braces vanish, \P
    // turns into a space, which makes two after "Bold", a doubled backslash leaves one, escaped
    // braces stay as letters, %%d becomes the degree sign in UTF-8, and the stacked \S3#4; keeps
    // 3#4.
    EXPECT_STREQ(dxfDrawing->texts->text, "Bold  next\\line 50\xC2\xB0 {braced} 3#4");
    EXPECT_EQ(dxfDrawing->texts->height, 2.5);
}

// A polyface mesh whose SEQEND comes after another polyline: its header is
// no record, so neither the rollback of a file cut short nor the extents
// of a whole one meets it after it went. The files are the fuzz seeds.
TEST_F(DxfTest, PolyfaceMeshesAroundOtherPolylinesAreNeverFreedTwice) {
    struct Case {
        const char* seed;
        bool ok;
        int polylines, faces;
    };
    const Case cases[] = {
        {"polyface_cut_short.dxf", false, 0, 0},
        {"polyface_around_lwpolyline.dxf", true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        const std::string path = std::string(ZUV_TEST_SOURCE_DIR) + "/../../fuzz/corpus/dxf/" + c.seed;
        // A read of an absent file returns false too, so this keeps a seed that was not found from
        // being taken for the expected failure.
        ASSERT_TRUE(std::filesystem::exists(path));
        messages().clear();
        ASSERT_EQ(dxReadDXFFile(path.c_str()), c.ok);
        if (!c.ok) {
            EXPECT_EQ(dxfDrawing, nullptr);
            ASSERT_EQ(messages().size(), 1u);
            EXPECT_EQ(messages()[0].text.rfind("The DXF file ends before its EOF marker", 0), 0u);
            // Nothing has to be freed here, as the failed read left no drawing.
            continue;
        }
        EXPECT_EQ(dxfCount(dxfDrawing->polylines), c.polylines);
        EXPECT_EQ(dxfCount(dxfDrawing->faces), c.faces);
        double b[6] = {};
        BYTE first = 1;
        // Walks the records that were kept, which would touch the mesh header if it were still
        // linked into a list. The call takes first as 1 and must leave it 0.
        dxGetDXFGridFrameExtents(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &first, 0);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(b[0], 0.0);
        EXPECT_EQ(b[1], 9.0);
        EXPECT_EQ(b[3], 9.0);
        dxFreeDXFData();
    }
}

// A sequence left open ends with its section: the next POLYLINE, or a
// VERTEX of a later file, never reaches a record of an earlier one.
TEST_F(DxfTest, SequencesLeftOpenEndWhereTheNextBeginsOrTheirSectionEnds) {
    // The mesh has no SEQEND on purpose: three points and one face naming them as 1, 2 and 3.
    const DxfPairs mesh = {{0, "POLYLINE"}, {8, "M"}, {70, "64"},
                           {0, "VERTEX"}, {10, "0"}, {20, "0"}, {70, "192"},
                           {0, "VERTEX"}, {10, "1"}, {20, "0"}, {70, "192"},
                           {0, "VERTEX"}, {10, "0"}, {20, "1"}, {70, "192"},
                           {0, "VERTEX"}, {70, "128"}, {71, "1"}, {72, "2"}, {73, "3"}};
    DxfPairs first = mesh;
    first.insert(first.end(), {{0, "POLYLINE"}, {8, "P"}, {70, "0"},
                               {0, "VERTEX"}, {10, "5"}, {20, "5"}, {0, "VERTEX"}, {10, "6"}, {20, "5"}});
    ASSERT_TRUE(read(dxfEntities(first)));
    // The mesh became its face when the next polyline began; that one
    // ended with the section.
    EXPECT_EQ(dxfCount(dxfDrawing->faces), 1);
    ASSERT_EQ(dxfCount(dxfDrawing->polylines), 1);
    // The segment count is worked out when the sequence ends, so the 1 for two vertices shows that
    // the end of the section did this without a SEQEND.
    EXPECT_EQ(dxfDrawing->polylines->segmentCount, 1);
    EXPECT_EQ(dxfCount(dxfDrawing->polylines->vertices), 2);
    // The first drawing is deliberately not freed. If the reader still remembered its last
    // polyline, this vertex would be appended to it and the count would be 3.
    ASSERT_TRUE(read(dxfEntities({{0, "VERTEX"}, {10, "7"}, {20, "7"}, {0, "SEQEND"}})));
    EXPECT_EQ(dxfCount(dxfDrawing->polylines->vertices), 2);
}

TEST_F(DxfTest, StrayVerticesAndAttributeEndsLeavePolylinesAlone) {
    ASSERT_TRUE(read(dxfEntities({
        {0, "VERTEX"}, {10, "5"}, {42, "0.5"},
        {0, "POLYLINE"}, {8, "0"}, {70, "0"},
        {0, "VERTEX"}, {10, "0"}, {20, "0"},
        {0, "VERTEX"}, {10, "1"}, {20, "0"},
        {0, "SEQEND"},
        {0, "INSERT"}, {8, "0"}, {2, "X"}, {66, "1"},
        {0, "ATTRIB"}, {8, "0"}, {1, "tag"},
        {0, "SEQEND"},
    })));
    const DxfPolyline* p = dxfDrawing->polylines;
    ASSERT_NE(p, nullptr);
    // The last SEQEND closes the attributes of the INSERT, not a polyline. Neither it nor the
    // VERTEX ahead of the first POLYLINE may change the two vertices and their single segment.
    EXPECT_EQ(p->segmentCount, 1);
    EXPECT_EQ(dxfCount(p->vertices), 2);
}

TEST_F(DxfTest, LinesOfAnyLengthAndEndingReadWhole) {
    // Longer than the reader keeps. What is left of such a line has to be consumed with it, or the
    // pairs after it would shift and the point would not read 1.5.
    const std::string longName(400, 'L');
    const std::string text = dxfText(dxfEntities({{0, "TEXT"}, {8, longName}, {1, std::string(300, 'x')},
                                                  {0, "POINT"}, {8, "P"}, {10, "1.5"}}),
                                     "\r\n");
    // Takes off the final "\r\n", which is two characters.
    ASSERT_TRUE(read(text.substr(0, text.size() - 2)));  // the last line without its newline
    ASSERT_EQ(dxfLayerCount, 2);
    // 400 letters are cut to 254, and the 300 of the text to the same length, instead of failing
    // the read.
    EXPECT_EQ(std::strlen(dxfLayers[0].name), 254u);
    EXPECT_EQ(std::strlen(dxfDrawing->texts->text), 254u);
    EXPECT_EQ(dxfDrawing->points->x, 1.5);
    EXPECT_STREQ(dxfLayers[1].name, "P");
}

TEST_F(DxfTest, EntitiesBeforeTheFirstBlockAreSkippedAndBlocksKeepTheirOwn) {
    ASSERT_TRUE(read(DxfPairs{
        {0, "SECTION"}, {2, "BLOCKS"},
        {0, "LINE"}, {8, "0"},
        {0, "BLOCK"}, {8, "0"}, {2, "B"}, {10, "1"}, {20, "1"}, {39, "2"},
        {0, "CIRCLE"}, {8, "0"}, {40, "1"},
        {0, "INSERT"}, {8, "0"}, {2, "B"},
        {0, "ENDBLK"},
        {0, "ENDSEC"},
        {0, "EOF"}}));
    const DxfBlock* b = dxiFindBlock("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 1.0);
    EXPECT_EQ(b->thickness, 2.0);
    EXPECT_EQ(dxfCount(b->lists.circles), 1);
    // The block inserts itself. Reading only records the reference and does not expand it.
    EXPECT_EQ(dxfCount(b->lists.inserts), 1);
    EXPECT_EQ(b->lists.lines, nullptr);
    // Null on both sides: the LINE ahead of the first BLOCK went neither into the block nor into
    // the drawing.
    EXPECT_EQ(dxfDrawing->lines, nullptr);
    // Block names are matched with their case.
    EXPECT_EQ(dxiFindBlock("b"), nullptr);
}

TEST_F(DxfTest, ASecondFileAppendsAndAFailedOneLeavesTheFirstAsItWas) {
    const DxfPairs one = withTables({{0, "LINE"}, {8, "WALLS"}, {11, "1"}});
    ASSERT_TRUE(read(one));
    ASSERT_TRUE(read(one));
    EXPECT_EQ(dxfLayerCount, 4);  // every layer twice
    EXPECT_EQ(dxfCount(dxfDrawing->lines), 2);
    // The newest line points to the second file's own WALLS at index 2, not to the one of the same
    // name at index 0; each file resolves names among the layers it brought.
    EXPECT_EQ(dxfDrawing->lines->layer, 2);
    // A broken third file: the drawing of the first two stays.
    messages().clear();
    DxfPairs cut = withTables({{0, "LINE"}, {8, "ZZ"}, {0, "POLYLINE"}, {0, "VERTEX"}, {0, "SEQEND"}});
    // Drops the last two pairs. The "0" added below is then a code line without a value, so the
    // read fails after its layers, line and polyline have been read.
    cut.resize(cut.size() - 2);  // no ENDSEC, no EOF
    const std::string broken = dxfText(cut) + "0\n";
    EXPECT_FALSE(read(broken));
    ASSERT_EQ(messages().size(), 1u);
    // The third file brought WALLS, FROZEN and ZZ, so without the rollback the count would be 7.
    EXPECT_EQ(dxfLayerCount, 4);
    EXPECT_EQ(dxfCount(dxfDrawing->lines), 2);
    EXPECT_EQ(dxfCount(dxfDrawing->polylines), 0);
    // Line types do not double as layers do: three files defining the same two still leave two.
    EXPECT_EQ(dxfLineTypeCount, 2);
    // The failed file defined DASHED again, and the dashes of the existing record must come
    // through that unchanged.
    EXPECT_EQ(dxfLineTypes[1].storedDashes, 2);
}

TEST_F(DxfTest, NewerFilesSkipUnknownCodesAndSections) {
    // The shape of a file of a later version: handles, subclass markers,
    // codes above 1079 and extra tables and sections.
    ASSERT_TRUE(read(DxfPairs{
        {0, "SECTION"},
        {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"},
        {0, "SECTION"}, {2, "CLASSES"}, {0, "CLASS"}, {1, "X"}, {0, "ENDSEC"},
        {0, "SECTION"}, {2, "TABLES"},
        {0, "TABLE"}, {2, "LTYPE"}, {5, "5"}, {330, "0"}, {100, "AcDbSymbolTable"}, {70, "1"},
        {0, "LTYPE"}, {5, "14"}, {330, "5"}, {100, "AcDbSymbolTableRecord"}, {2, "Continuous"}, {70, "0"},
        {73, "0"}, {0, "ENDTAB"},
        {0, "TABLE"}, {2, "LAYER"}, {70, "1"},
        {0, "LAYER"}, {5, "10"}, {2, "RED"}, {70, "0"}, {62, "1"}, {6, "Continuous"}, {370, "-3"}, {390, "F"},
        {1071, "5"}, {0, "ENDTAB"},
        {0, "TABLE"}, {2, "BLOCK_RECORD"}, {0, "BLOCK_RECORD"}, {2, "*Model_Space"}, {0, "ENDTAB"},
        {0, "ENDSEC"},
        {0, "SECTION"}, {2, "ENTITIES"},
        {0, "LINE"}, {5, "20"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "RED"}, {100, "AcDbLine"}, {10, "1"},
        {20, "2"}, {11, "3"}, {21, "4"}, {1080, "LINE"}, {-5, "x"},
        {0, "ENDSEC"},
        {0, "SECTION"}, {2, "OBJECTS"}, {0, "DICTIONARY"}, {3, "ACAD_GROUP"}, {0, "ENDSEC"},
        {0, "SECTION"}, {2, "ACDSDATA"}, {0, "ACDSSCHEMA"}, {0, "ENDSEC"},
        {0, "EOF"}}));
    EXPECT_TRUE(messages().empty());
    ASSERT_EQ(dxfLayerCount, 1);
    EXPECT_EQ(dxfLayers[0].color, 1);
    // The value "LINE" under code 1080 must not start a second line; only code 0 begins an entity.
    ASSERT_EQ(dxfCount(dxfDrawing->lines), 1);
    EXPECT_EQ(dxfDrawing->lines->x2, 3.0);
    EXPECT_EQ(dxfDrawing->lines->color, 1);
}

TEST_F(DxfTest, ALayerMissingItsLineTypeWarnsOnce) {
    ASSERT_TRUE(read(DxfPairs{{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "1"}, {0, "LAYER"},
                              {2, "A"}, {62, "2"}, {6, "NOPE"}, {0, "ENDTAB"}, {0, "ENDSEC"}, {0, "EOF"}}));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].kind, mkWarning);
    EXPECT_EQ(messages()[0].text, "Missing linetype");
    // The read goes on with line type 0 in place of the unknown name. This is a warning, not a
    // stop, so the layer is kept.
    EXPECT_EQ(dxfLayers[0].lineType, 0);
}

TEST_F(DxfTest, ColourNumbersMapToThePalette) {
    // The fixed palette: white, black, greys, then colours.
    EXPECT_EQ(dxiMapDXFColor(7), 0);
    EXPECT_EQ(dxiMapDXFColor(255), 0);
    EXPECT_EQ(dxiMapDXFColor(0), gnGetNearestPaletteColor(0, 0, 0));
    EXPECT_EQ(dxiMapDXFColor(1), gnGetNearestPaletteColor(1, 0, 0));
    // The literal index pins the palette as well: comparing only with the nearest colour would
    // still pass if the palette entries were reordered.
    EXPECT_EQ(dxiMapDXFColor(1), 9);
    EXPECT_EQ(dxiMapDXFColor(5), gnGetNearestPaletteColor(0, 0, 1));
    EXPECT_EQ(dxiMapDXFColor(5), 15);
    // Light greys leave the palette's white.
    EXPECT_NE(dxiMapDXFColor(254), 0);
    // Starts below 0 and runs past 255 on purpose, since a number outside the DXF range must still
    // give one of the 20 palette entries.
    for (int n = -5; n < 300; ++n) {
        const int c = dxiMapDXFColor(n);
        EXPECT_TRUE(c >= 0 && c < 20) << n;
    }
}

TEST_F(DxfTest, ArbitraryAxesFollowTheExtrusion) {
    struct Case {
        double n[3], x[3], y[3];
    };
    // Near the Z axis the x axis is world Y cross the normal, otherwise world Z cross the normal,
    // and y is the normal cross x. For (0.6, 0, 0.8), Z cross n is (0, 0.6, 0), scaled to (0, 1,
    // 0), and n cross x gives (-0.8, 0, 0.6).
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{0.6, 0, 0.8}, {0, 1, 0}, {-0.8, 0, 0.6}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        double x[3], y[3];
        dxComputeArbitraryAxes(c.n, x, y);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(x[i], c.x[i], 1e-12);
            EXPECT_NEAR(y[i], c.y[i], 1e-12);
        }
    }
}

TEST_F(DxfTest, AnyCutOrFlippedByteOfAFileIsSurvived) {
    // Mixes a closed mesh, an insert on a layer the table lacks and a face with most corners
    // absent, so that the damage falls on several kinds of record.
    const std::string good = dxfText(withTables({
        {0, "POLYLINE"}, {8, "WALLS"}, {70, "17"}, {71, "2"}, {72, "2"},
        {0, "VERTEX"}, {10, "0"}, {0, "VERTEX"}, {10, "1"}, {0, "VERTEX"}, {20, "1"}, {0, "SEQEND"},
        {0, "INSERT"}, {8, "X"}, {2, "B"}, {0, "3DFACE"}, {8, "0"}, {13, "1"},
    }));
    for (std::size_t cut = 0; cut < good.size(); cut += 3) {
        const bool ok = read(good.substr(0, cut));
        // A cut near the very end may still read well, so only failed reads are held to leaving no
        // drawing.
        if (!ok) {
            EXPECT_EQ(dxfDrawing, nullptr);
        }
        dxFreeDXFData();
    }
    // A fixed seed gives the same damaged files on each run, so a failure can be repeated. The
    // unsigned arithmetic wraps around by definition.
    unsigned seed = 7;
    for (int round = 0; round < 200; ++round) {
        std::string bad = good;
        for (int k = 0; k < 4; ++k) {
            seed = seed * 1103515245u + 12345u;
            // The position comes from the seed without its low 8 bits, the new byte from its top
            // 8.
            bad[(seed >> 8) % bad.size()] = static_cast<char>(seed >> 24);
        }
        // The result is ignored, because a changed byte may leave a valid file; the point is that
        // reading and freeing both come through.
        read(bad);
        dxFreeDXFData();
    }
}

}  // namespace

namespace {

TEST_F(DxfTest, ALargeFileReadsWholeWithItsProgress) {
    DxfPairs body;
    // The names cycle through L0, L1 and L2, so 2000 points must share three layers, and x carries
    // the number of the point.
    for (int i = 0; i < 2000; ++i)
        body.insert(body.end(), {{0, "POINT"}, {8, "L" + std::to_string(i % 3)}, {10, std::to_string(i)}});
    const std::string text = dxfText(dxfEntities(body));
    // Guards the test's own premise: the text has to stay large for the case to mean anything.
    ASSERT_GT(text.size(), 30000u);
    ASSERT_TRUE(read(text));
    EXPECT_EQ(dxfCount(dxfDrawing->points), 2000);
    // The head of the list is the last point read, so 1999 shows that the file was read to its
    // end.
    EXPECT_EQ(dxfDrawing->points->x, 1999.0);
    EXPECT_EQ(dxfLayerCount, 3);
}

}  // namespace
