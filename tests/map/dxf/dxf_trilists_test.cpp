/*
 * Reads small DXF drawings, written as pairs of group code and value, and checks the point and
 * element counts, colours and places of the lists built from them. The order is fixed: read fills
 * the records, a Lists holder builds from them, and the looping tests drop the records before the
 * next drawing. Surfaces and segments sit in separate arrays indexed by mapped colour, so a test
 * can look in one colour's slot or sum over them all. Texts get their geometry from a function
 * handed to the builder, a part oneStroke plays here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "dxf_fixture.h"
#include "foundation/trilist.h"
#include "data/map/dxf/dxf_trilists.h"

namespace {

// The lists of one build, freed when the holder goes.
struct Lists {
    // A slot may stay null, which is why the sums below test each pointer. The holder owns what
    // the build puts here, so a Lists must not be copied: both copies would free the same lists.
    TriList* surfaces[20] = {};
    TriList* segments[20] = {};
    int total = 0;
    explicit Lists(DxTextStrokes strokes = nullptr) { total = dxBuildTrilists(surfaces, segments, strokes); }
    ~Lists() { dxFreeTrilists(surfaces, segments); }
    int points(bool surface) const {
        int n = 0;
        // Both arrays have the same type, so the conditional yields the array itself and the loop
        // still knows its 20 slots.
        for (TriList* l : surface ? surfaces : segments)
            if (l) n += l->nverts;
        return n;
    }
    int elements(bool surface) const {
        int n = 0;
        for (TriList* l : surface ? surfaces : segments)
            if (l) n += l->ntris;
        return n;
    }
};

// The lists are built from the DXF records alone: the colours are the
// fixed palette's, texts the strokes the caller makes.
class DxfTrilistTest : public DxfTest {};

// One table row is one drawing with its expected sums over all colours. Closed rings have as many
// segments as points (circle 16 and 16), open ones one fewer (arc 17 and 16). Thickness moves an
// entity from segments to surfaces: the circle becomes two rings of 16 points joined by 16 quads,
// so 32 points and 32 triangles.
TEST_F(DxfTrilistTest, EachKindGivesItsPointsAndElements) {
    struct Case {
        const char* what;
        DxfPairs body;
        int surfacePoints, surfaceElements, segmentPoints, segmentElements;
    };
    const Case cases[] = {
        {"face with corner 3 on corner 0",
         {{0, "3DFACE"}, {8, "0"}, {11, "1"}, {12, "1"}, {22, "1"}, {13, "0"}, {23, "0"}}, 3, 1, 0, 0},
        {"face with four corners",
         {{0, "3DFACE"}, {8, "0"}, {11, "1"}, {12, "1"}, {22, "1"}, {13, "0"}, {23, "1"}}, 4, 2, 0, 0},
        {"circle without thickness", {{0, "CIRCLE"}, {8, "0"}, {62, "5"}, {40, "1"}}, 0, 0, 16, 16},
        {"circle with thickness", {{0, "CIRCLE"}, {8, "0"}, {62, "5"}, {40, "1"}, {39, "2"}}, 32, 32, 0, 0},
        {"quarter arc", {{0, "ARC"}, {8, "0"}, {40, "1"}, {50, "0"}, {51, "90"}}, 0, 0, 17, 16},
        {"point without thickness", {{0, "POINT"}, {8, "0"}}, 0, 0, 0, 0},
        {"line with thickness", {{0, "LINE"}, {8, "0"}, {11, "1"}, {39, "1"}}, 4, 2, 0, 0},
        {"trace", {{0, "TRACE"}, {8, "0"}, {11, "1"}, {12, "1"}, {22, "1"}, {13, "0"}, {23, "1"}}, 0, 0, 4, 4},
        {"closed 3 x 4 mesh",
         [] {
             // 70 is 17, that is 16 for a mesh plus 1 for closed in the first direction. With 3
             // rows of 4 vertices the rows wrap round and the columns don't: 3 x 3 quads, 18
             // triangles on 12 points.
             DxfPairs p = {{0, "POLYLINE"}, {8, "0"}, {70, "17"}, {71, "3"}, {72, "4"}};
             // The vertices run row by row, four to a row: i = 5 gives x 1, y 1.
             for (int i = 0; i < 12; ++i)
                 p.insert(p.end(), {{0, "VERTEX"}, {10, std::to_string(i % 4)}, {20, std::to_string(i / 4)}});
             p.push_back({0, "SEQEND"});
             return p;
         }(),
         12, 18, 0, 0},
        {"mesh short of vertices",
         {{0, "POLYLINE"}, {8, "0"}, {70, "16"}, {71, "3"}, {72, "4"}, {0, "VERTEX"}, {0, "SEQEND"}}, 1, 0, 0, 0},
        {"closed 3D polyline",
         {{0, "POLYLINE"}, {8, "0"}, {70, "9"}, {0, "VERTEX"}, {0, "VERTEX"}, {10, "1"}, {0, "VERTEX"}, {20, "1"},
          {0, "SEQEND"}},
         0, 0, 3, 3},
        {"polyline without SEQEND at the file's end",
         {{0, "POLYLINE"}, {8, "0"}, {0, "VERTEX"}, {0, "VERTEX"}, {10, "1"}, {0, "VERTEX"}, {20, "1"}}, 0, 0, 3,
         2},
        {"insert of a missing block", {{0, "INSERT"}, {8, "0"}, {2, "NONE"}}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(read(dxfEntities(c.body)));
        Lists l;
        EXPECT_EQ(l.points(true), c.surfacePoints);
        EXPECT_EQ(l.elements(true), c.surfaceElements);
        EXPECT_EQ(l.points(false), c.segmentPoints);
        EXPECT_EQ(l.elements(false), c.segmentElements);
        // The build's return value counts elements of both sorts, not points.
        EXPECT_EQ(l.total, c.surfaceElements + c.segmentElements);
        // The records go before the lists do, since l lives to the end of the iteration; freeing
        // the lists must therefore not need the records.
        dxFreeDXFData();
    }
}

// The total of one covers two exclusions as well: the circle on layer OFF, whose flag 1 freezes
// the layer, adds nothing, and the insert of OUT inside OUT itself must end without drawing more
// copies. The line has colour 0, by block, so it takes 3 from the insert of IN and not 5 from the
// outer one.
TEST_F(DxfTrilistTest, ColoursPlacesAndHiddenLayers) {
    ASSERT_TRUE(read(DxfPairs{
        {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "1"},
        {0, "LAYER"}, {2, "OFF"}, {70, "1"}, {62, "1"}, {6, ""}, {0, "ENDTAB"}, {0, "ENDSEC"},
        {0, "SECTION"}, {2, "BLOCKS"},
        {0, "BLOCK"}, {8, "0"}, {2, "IN"}, {10, "1"}, {20, "1"},
        {0, "LINE"}, {8, "0"}, {62, "0"}, {10, "1"}, {20, "1"}, {11, "2"}, {21, "1"},
        {0, "ENDBLK"},
        {0, "BLOCK"}, {8, "0"}, {2, "OUT"}, {10, "0"}, {20, "0"},
        {0, "INSERT"}, {8, "0"}, {62, "3"}, {2, "IN"}, {10, "1"}, {20, "1"},
        {0, "INSERT"}, {8, "0"}, {2, "OUT"},
        {0, "ENDBLK"},
        {0, "ENDSEC"},
        {0, "SECTION"}, {2, "ENTITIES"},
        {0, "INSERT"}, {8, "0"}, {62, "5"}, {2, "OUT"}, {10, "10"}, {20, "0"}, {41, "2"}, {42, "2"},
        {0, "CIRCLE"}, {8, "OFF"}, {40, "1"},
        {0, "ENDSEC"}, {0, "EOF"}}));
    Lists l;
    EXPECT_EQ(l.total, 1);
    // The line takes the colour of the insert nearest to it (green).
    const int green = dxiMapDXFColor(3);
    ASSERT_EQ(l.segments[green]->ntris, 1);
    const Mpoint3* v = l.segments[green]->verts;
    // Inner: (1,1)-(2,1) at its own base: unchanged; outer scale 2 about
    // (0, 0) and a shift of 10.
    EXPECT_NEAR(v[0].x, 12, 1e-9);
    EXPECT_NEAR(v[0].y, 2, 1e-9);
    // The far end is x = 2 * 2 + 10 = 14, and the line's y is 1 * 2 + 0 = 2.
    EXPECT_NEAR(v[1].x, 14, 1e-9);
}

}  // namespace

namespace {

// An array of a million copies is drawn in part and said so once a file,
// with its count; an array the cap holds draws every copy.
TEST_F(DxfTrilistTest, ArraysBeyondTheCopiesDrawnAreNamedOnce) {
    struct Case {
        const char* columns;
        const char* rows;
        int arrays, copies;
        const char* message;
    };
    // The block holds one line, so copies equal segments: 4 x 3 in two arrays gives 24. In the
    // second case each array asks for 1000000 and is capped by itself, giving 131072 in total,
    // while the single message counts both arrays.
    const Case cases[] = {
        {"4", "3", 2, 24, ""},
        {"1000", "1000", 2, 65536 * 2,
         "drawing.dxf: these entities are drawn only in part: 2 MINSERT of more than 65536 copies (the first 65536 "
         "are drawn)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        // Messages from the previous case would otherwise spoil the count below.
        messages().clear();
        DxfPairs p = {{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {8, "0"}, {2, "B"},
                      {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"},
                      {0, "ENDBLK"}, {0, "ENDSEC"}};
        DxfPairs body;
        for (int k = 0; k < c.arrays; ++k)
            body.insert(body.end(), {{0, "INSERT"}, {8, "0"}, {2, "B"}, {70, c.columns}, {71, c.rows},
                                     {44, "2"}, {45, "2"}});
        const DxfPairs e = dxfEntities(body);
        // The block definitions must stand ahead of the entities in the drawing, so the inserts
        // are appended to them.
        p.insert(p.end(), e.begin(), e.end());
        ASSERT_TRUE(read(p));
        if (c.message[0]) {
            // Must stop the test on a mismatch, as the next lines index the first message.
            ASSERT_EQ(messages().size(), 1u);
            EXPECT_EQ(messages()[0].kind, mkWarning);
            EXPECT_EQ(messages()[0].text, c.message);
        } else {
            EXPECT_TRUE(messages().empty());
        }
        const Lists l;
        EXPECT_EQ(l.elements(false), c.copies);
        dxFreeDXFData();
    }
}

}  // namespace

namespace {

// A text's strokes as a stand-in stroke font makes them: one segment from
// the placed insertion point one height along x.
TriList* oneStroke(const DxfText* t, const double* offset, const Mtx4x4, double heightScale) {
    // The list passes to the caller, which gets it null or still empty when there is no room for
    // two points and one element. The matrix is ignored.
    TriList* list = soInitTriList();
    int points = 0, elements = 0;
    if (!list || !dxiCheckTrilistSize(list, 2, 1, &points, &elements)) return list;
    const double x = t->x + offset[0], y = t->y + offset[1], z = t->z + offset[2];
    list->verts[0] = {x, y, z};
    list->verts[1] = {x + t->height * heightScale, y, z};
    list->nverts = 2;
    TriListTriangle& e = list->tris[0];
    e = TriListTriangle{};
    // A segment is stored as a triangle whose last corner repeats the second. The indices count
    // from this list's own first point and are shifted when the list is joined to another.
    e.vertex[0] = 0, e.vertex[1] = 1, e.vertex[2] = 1;
    e.kind = 4;
    list->ntris = 1;
    return list;
}

// Texts join the segment list of their colour as the strokes given for
// them, after what the lists held; without a stroke maker they add nothing.
TEST_F(DxfTrilistTest, TextsAreTheStrokesTheCallerMakes) {
    // Line and text share colour 5 and so land in one list, the line first.
    ASSERT_TRUE(read(dxfEntities({{0, "LINE"}, {8, "0"}, {62, "5"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"},
                                  {0, "TEXT"}, {8, "0"}, {62, "5"}, {10, "3"}, {20, "4"}, {40, "2"}, {1, "A"}})));
    const int blue = dxiMapDXFColor(5);
    {
        // The inner scope frees this first build before the second one is made from the same
        // records.
        const Lists without;
        EXPECT_EQ(without.total, 1);
        EXPECT_EQ(without.segments[blue]->ntris, 1);
    }
    const Lists with(oneStroke);
    EXPECT_EQ(with.total, 2);
    const TriList* s = with.segments[blue];
    ASSERT_EQ(s->ntris, 2);
    ASSERT_EQ(s->nverts, 4);
    const TriListTriangle& stroke = s->tris[1];
    EXPECT_EQ(stroke.kind, 4);
    // The line holds points 0 and 1, so the stroke's 0 and 1 become 2 and 3. It runs from x = 3 to
    // 3 + height 2 = 5.
    EXPECT_EQ(stroke.vertex[0], 2) << "the stroke's points follow the line's";
    EXPECT_NEAR(s->verts[stroke.vertex[0]].x, 3, 1e-9);
    EXPECT_NEAR(s->verts[stroke.vertex[0]].y, 4, 1e-9);
    EXPECT_NEAR(s->verts[stroke.vertex[1]].x, 5, 1e-9);
}

}  // namespace
