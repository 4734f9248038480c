// Shapefiles written byte by byte and read back in either byte order, with
// the topology of shared ends and edges rebuilt and bad files refused.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "gis_fixture.h"
#include "data/map/topology/build_polygons.h"

namespace {

using namespace gistest;
using ShapefileExport = GisTest;
using ShapefileImport = GisTest;

// Shapefile lengths and offsets count 16-bit words, so each expected number is half a byte count.
// A point record is 4 words of header and 10 of content, hence 50 + 3 * 14 = 92 for three points,
// and an index entry takes 4 words, hence 50 + 3 * 4 = 62. The arc's content is 4 + 32 + 4 + 4 + 4
// + 2 * 16 = 80 bytes, or 40 words.
TEST_F(ShapefileExport, LengthsAndOffsetsFollowTheRecords) {
    struct Case {
        const char* name;
        int type;
        int records;
        std::int32_t shpWords, shxWords;
    };
    // Three points; one arc of two points; a square with a square hole.
    for (Case k : {Case{"three points", 1, 3, 92, 62},
                   Case{"two-point arc", 3, 1, 50 + 4 + 40, 54}, Case{"square with hole", 5, 1, 50 + 4 + 106, 54}}) {
        SCOPED_TRACE(k.name);
        // Objects left from the case before would add records and spoil the lengths, so each case
        // starts with an empty coverage.
        feResetCoverages();
        if (std::string(k.name) == "three points") {
            for (int i = 0; i < 3; ++i) node(i, 2 * i, 'p');
        } else if (k.type == 3) {
            arc(node(0, 0), node(3, 4));
        } else if (k.records == 1) {
            FeatureArc* outer = square(0, 0, 10, true);
            FeatureArc* hole = square(2, 2, 2, false);
            FeaturePoly* p = polygon();
            // The boundary is passed as an array of arcs with its length; one closed arc makes the
            // whole ring here, for the hole as well.
            feBuildPolygonFromArcs(cov(), p, &outer, 1);
            feBuildInsidePolygonFromArcs(cov(), p, &hole, 1);
        }
        ASSERT_TRUE(giiWriteShapefile(path("out.shp").c_str(), k.type));
        const std::string shp = read("out.shp"), shx = read("out.shx");
        // The real size must match before any offset is read, and the length in the header at byte
        // 24 must then agree with it.
        ASSERT_EQ(shp.size(), 2u * static_cast<unsigned>(k.shpWords));
        ASSERT_EQ(shx.size(), 2u * static_cast<unsigned>(k.shxWords));
        // The file code and the lengths are big-endian, while the version, the shape type and the
        // coordinates are little-endian, which is why both beAt and leAt are needed on one header.
        EXPECT_EQ(beAt(shp, 0), 9994);
        EXPECT_EQ(beAt(shp, 24), k.shpWords);
        EXPECT_EQ(beAt(shx, 24), k.shxWords);
        EXPECT_EQ(leAt(shp, 28), 1000);
        EXPECT_EQ(leAt(shp, 32), k.type);
        // Bytes 28 to 99 hold the version, the shape type and the bounding box, which the index
        // repeats unchanged. The length at byte 24 lies outside this range because the two files
        // differ in it.
        EXPECT_EQ(shp.substr(28, 72), shx.substr(28, 72));
        if (k.records == 3) {
            // The third index entry starts at byte 116 and gives the place of its record in words:
            // 50 for the file header plus two records of 14 make 78.
            EXPECT_EQ(beAt(shx, 100 + 2 * 8), 78);
        }
        if (k.type == 3) {
            // A record header is the record number at byte 100 followed by the content length at
            // byte 104, and that length leaves out the header's own 4 words.
            EXPECT_EQ(beAt(shp, 104), 40);
        }
        if (k.type == 5 && k.records == 1) {
            // Two rings of five points give 4 + 32 + 4 + 4 + 2 * 4 + 10 * 16 = 212 bytes of
            // content, which is 106 words.
            EXPECT_EQ(beAt(shp, 104), 106);
            // The content starts at byte 108 with the shape type (4 bytes) and the box (32 bytes),
            // so the counts stand at 36 and 40 and the part starts at 44 and 48.
            EXPECT_EQ(leAt(shp, 108 + 36), 2);   // parts
            EXPECT_EQ(leAt(shp, 108 + 40), 10);  // points
            EXPECT_EQ(leAt(shp, 108 + 44), 0);
            // A part start is an index into the points of the record. The outer ring uses points 0
            // to 4, its closing point included, so the hole starts at 5.
            EXPECT_EQ(leAt(shp, 108 + 48), 5);
            // The outer ring is clockwise and closed.
            const std::size_t p0 = 108 + 52;
            // The cross products of the four edges add up to twice the signed area, which is
            // negative for a clockwise ring when y points up. For the 10 by 10 square the sum is
            // -200.
            double area = 0;
            for (int i = 0; i < 4; ++i)
                area += dblAt(shp, p0 + 16 * i) * dblAt(shp, p0 + 16 * (i + 1) + 8) -
                        dblAt(shp, p0 + 16 * (i + 1)) * dblAt(shp, p0 + 16 * i + 8);
            EXPECT_LT(area, 0);
            // Points are 16 bytes apart, so offset 64 is the fifth point, whose x must repeat that
            // of the first.
            EXPECT_EQ(dblAt(shp, p0), dblAt(shp, p0 + 64));
        }
        EXPECT_TRUE(log.empty());
    }
}

// The table is read as raw bytes: a header of 32, one field description of 32, its end mark, two
// records of 12 and the end-of-file mark, 90 in all.
TEST_F(ShapefileExport, TheTableHoldsEachRecordsId) {
    FeaturePoint* a = node(1, 1, 'p');
    FeaturePoint* b = node(2, 2, 'p');
    ASSERT_TRUE(giiWriteShapefile(path("pts.shp").c_str(), 1));
    const std::string dbf = read("pts.dbf");
    ASSERT_EQ(dbf.size(), 32u + 32u + 1u + 2u * 12u + 1u);
    EXPECT_EQ(dbf[0], 0x03);
    EXPECT_EQ(leAt(dbf, 4), 2);
    // The length is given because the string holds a zero byte; without it the constructor would
    // stop after the two letters and the three-byte comparison would fail.
    EXPECT_EQ(dbf.substr(32, 3), std::string("ID\0", 3));
    // The field type is byte 11 of the field description, which itself starts at byte 32.
    EXPECT_EQ(dbf[43], 'N');
    EXPECT_EQ(dbf[64], 0x0D);
    // Records in list order, which holds the newest point first.
    ASSERT_EQ(cov()->points.head, b);
    // A record is the deletion flag, a space for a live record, and the id right-aligned in 11
    // columns. The first starts at 65, after the end mark at 64, and the second 12 bytes on at 77.
    EXPECT_EQ(dbf.substr(65, 12), gnFormatText(" %11d", b->nodeData->id));
    EXPECT_EQ(dbf.substr(77, 12), gnFormatText(" %11d", a->nodeData->id));
    EXPECT_EQ(dbf.back(), 0x1A);
}

TEST_F(ShapefileExport, NothingToWriteIsRefusedAndNoFileMade) {
    struct Case {
        int type;
        const char* text;
    };
    // The universal polygon alone is no polygon to write.
    ASSERT_NE(cov()->polys.head, nullptr);
    for (Case k : {Case{1, "No map points exist to be exported."}, Case{3, "No map arcs exist to be exported."},
                   Case{5, "No map polygons exist to be exported."},
                   Case{4, "An incorrect shapefile format has been selected."}}) {
        log.clear();
        EXPECT_FALSE(giiWriteShapefile(path("none.shp").c_str(), k.type));
        ASSERT_EQ(log.texts().size(), 1u);
        EXPECT_EQ(log.texts()[0], k.text);
    }
    // Checked once after the four refusals, since any of them could have left a file of this name
    // behind.
    EXPECT_FALSE(std::filesystem::exists(path("none.shp")));
    EXPECT_FALSE(giiWriteShapefile(path("no/such/dir/x.shp").c_str(), 5));
}

TEST_F(ShapefileExport, AFailedWriteLeavesTheOldFile) {
    node(1, 1, 'p');
    write("keep.shp", "old");
    // A directory already holding the index's name makes opening that file for writing fail,
    // whatever rights the test runs with.
    std::filesystem::create_directory(path("keep.shx"));  // the index cannot be written
    EXPECT_FALSE(giiWriteShapefile(path("keep.shp").c_str(), 1));
    EXPECT_FALSE(log.empty());
    // The main file could be written, yet it must keep its old content: a failure in one of the
    // three files may replace none of them, and no new table may stay behind.
    EXPECT_EQ(read("keep.shp"), "old");
    EXPECT_FALSE(std::filesystem::exists(path("keep.dbf")));
}

TEST_F(ShapefileImport, WhatWeWriteReadsBackInEveryByteOrder) {
    // Two squares sharing an edge, the left one with a hole, an arc and points.
    const std::string file = shapefile({
        Shape{5, {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, {{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}}}},
        Shape{5, {{{10, 0}, {10, 10}, {20, 10}, {20, 0}, {10, 0}}}},
    });
    std::string first;
    // The two flags are passed on to the builder of the file, and all four combinations must lead
    // to the same coverage, not merely to a readable one.
    for (auto [sb, sl] : {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
        SCOPED_TRACE(testing::Message() << sb << sl);
        // An import adds to the current coverage, so without the reset the second pass would find
        // the arcs and polygons of the first.
        feResetCoverages();
        log.clear();
        ASSERT_TRUE(giImportShapefile(write("in.shp", shapefile({
                                                                   Shape{5,
                                                                         {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}},
                                                                          {{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}}}},
                                                                   Shape{5, {{{10, 0}, {10, 10}, {20, 10}, {20, 0}, {10, 0}}}},
                                                               },
                                                               sb, sl))
                                          .c_str()));
        check();
        EXPECT_TRUE(log.empty()) << (log.empty() ? "" : log.texts()[0]);
        // The shared edge is one arc, beside the rest of each outer boundary and the hole.
        EXPECT_EQ(countArcs(cov()), 4);
        EXPECT_EQ(countPolygons(cov()), 2);
        double areas = 0;
        // The universal polygon has id 0 and is left out. The sum is then the left square less its
        // 2 by 2 hole, 96, and the right square, 100.
        for (const FeaturePoly* p = cov()->polys.head; p; p = p->next)
            if (p->id) areas += feComputePolygonArea(p);
        EXPECT_NEAR(areas, 100 - 4 + 100, 1e-9);
        // The first pass keeps its dump as the measure for the other three, so any difference in
        // ids, order or coordinates that the dump shows counts as a fault.
        if (first.empty()) first = dump(cov());
        else EXPECT_EQ(dump(cov()), first);
    }
    (void)file;
}

// One coverage goes out as three files, one for each kind of object, and these are read into new
// coverages, so that nothing of the source can be mistaken for an imported object.
TEST_F(ShapefileImport, ExportedCoverageComesBackAlike) {
    FeatureArc* outer = square(0, 0, 10, true);
    FeatureArc* hole = square(2, 2, 2, false);
    FeaturePoly* p = polygon();
    feBuildPolygonFromArcs(cov(), p, &outer, 1);
    feBuildInsidePolygonFromArcs(cov(), p, &hole, 1);
    feUpdatePolygonCentroid(p);
    arc(node(20, 0), node(30, 0), {{25, 5}});
    node(7, 7, 'p');
    ASSERT_TRUE(giiWriteShapefile(path("p.shp").c_str(), 5));
    ASSERT_TRUE(giiWriteShapefile(path("a.shp").c_str(), 3));
    ASSERT_TRUE(giiWriteShapefile(path("pt.shp").c_str(), 1));
    // The area and the arc paths are taken now, while the source coverage is still the current
    // one.
    const double area = feComputePolygonArea(p);
    const std::vector<std::string> arcs = arcPaths(cov());

    Coverage* fresh = nullptr;
    feNewFeatureCoverage(&fresh);
    // The import fills the coverage that currentCoverage points to, so a new coverage has to be
    // made current before the file is read.
    currentCoverage = fresh;
    ASSERT_TRUE(giImportShapefile(path("a.shp").c_str()));
    EXPECT_EQ(arcPaths(fresh), arcs);
    // The polygon file carries its own boundaries. A second new coverage keeps them apart from the
    // arcs just read, which include the same two rings.
    Coverage* polys = nullptr;
    feNewFeatureCoverage(&polys);
    currentCoverage = polys;
    ASSERT_TRUE(giImportShapefile(path("p.shp").c_str()));
    ASSERT_EQ(countPolygons(polys), 1);
    // The list head is the universal polygon, which countPolygons leaves out, so the one imported
    // polygon comes right after it.
    EXPECT_NEAR(feComputePolygonArea(polys->polys.head->next), area, 1e-9);
    // This import goes into the coverage that already holds the polygon; the final check covers
    // both imports together.
    ASSERT_TRUE(giImportShapefile(path("pt.shp").c_str()));
    ASSERT_NE(polys->points.head, nullptr);
    EXPECT_EQ(polys->points.head->x, 7);
    check();
}

// Lines are joined wherever they have a point in common, also in the middle of a line. The vertex
// at (5,5) cuts the first line in two when another line ends there, giving 3 arcs and 4 nodes, and
// cuts both lines when it is inside each, giving 4 arcs and 5 nodes.
TEST_F(ShapefileImport, SharedAndRepeatedPolylinesShareNodesAndArcs) {
    struct Case {
        const char* name;
        std::vector<Shape> shapes;
        int arcs;
        int nodes;
    };
    const Ring line{{0, 0}, {5, 5}, {10, 0}};
    const Ring back{{10, 0}, {5, 5}, {0, 0}};
    for (const Case& k : {
             Case{"repeated exactly", {Shape{3, {line}}, Shape{3, {line}}}, 1, 2},
             Case{"repeated reversed", {Shape{3, {line}}, Shape{3, {back}}}, 1, 2},
             Case{"sharing an end", {Shape{3, {line}}, Shape{3, {{{10, 0}, {20, 0}}}}}, 2, 3},
             // A middle point of one line is the end of another: split there.
             Case{"ending on a vertex", {Shape{3, {line}}, Shape{3, {{{5, 5}, {5, 20}}}}}, 3, 4},
             // Two lines crossing at a shared vertex: both split.
             Case{"sharing a vertex", {Shape{3, {line}}, Shape{3, {{{0, 10}, {5, 5}, {10, 10}}}}}, 4, 5},
             Case{"multi-part record", {Shape{3, {line, {{10, 0}, {20, 0}}}}}, 2, 3},
             Case{"repeated points dropped", {Shape{3, {{{0, 0}, {0, 0}, {5, 5}, {5, 5}, {10, 0}, {10, 0}}}}}, 1, 2},
         }) {
        SCOPED_TRACE(k.name);
        feResetCoverages();
        log.clear();
        ASSERT_TRUE(giImportShapefile(write("l.shp", shapefile(k.shapes)).c_str()));
        check();
        EXPECT_EQ(countArcs(cov()), k.arcs);
        int nodes = 0, vertices = 0;
        // The nodes list holds true nodes and arc vertices alike; only a true node has nodeData,
        // and only those are compared with the table.
        for (const FeaturePoint* p = cov()->nodes.head; p; p = p->next) (p->nodeData ? nodes : vertices)++;
        EXPECT_EQ(nodes, k.nodes);
        // Neighbouring vertices of an arc may not be the same record. The case with repeated
        // points tests this: its six points come down to two nodes with one vertex between them.
        for (const FeatureArc* a = cov()->arcs.head; a; a = a->next)
            for (const ArcVertex* v = a->vertices; v && v->next; v = v->next) EXPECT_NE(v->vertex, v->next->vertex);
    }
}

// In a polygon shape a clockwise ring is an outer boundary and a counter-clockwise ring is a hole
// in the one around it. The first file therefore gives one polygon of 100 - 4 = 96, the second two
// polygons.
TEST_F(ShapefileImport, RingOrientationMakesHolesOrFurtherPolygons) {
    const Ring outer{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
    const Ring ccw{{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}};
    const Ring cw{{20, 0}, {20, 5}, {25, 5}, {25, 0}, {20, 0}};
    feResetCoverages();
    ASSERT_TRUE(giImportShapefile(write("h.shp", shapefile({Shape{5, {outer, ccw}}})).c_str()));
    ASSERT_EQ(countPolygons(cov()), 1);
    EXPECT_NE(cov()->polys.head->next->holes, nullptr);
    EXPECT_NEAR(feComputePolygonArea(cov()->polys.head->next), 96, 1e-9);
    check();

    feResetCoverages();
    ASSERT_TRUE(giImportShapefile(write("t.shp", shapefile({Shape{5, {outer, cw}}})).c_str()));
    ASSERT_EQ(countPolygons(cov()), 2);
    // The first ring takes the record number as its id. The second has no record of its own and
    // takes the next number after the last record, here 1 + 1 = 2.
    EXPECT_EQ(cov()->polys.head->next->id, 1);
    EXPECT_EQ(cov()->polys.head->next->next->id, 2);  // the last record number + 1
}

// Imported points want their record numbers 1, 2 and 3 as ids, but 1 is taken by a point already
// in the coverage. The user hears of it once, in a message that names the file, and not once for
// each point.
TEST_F(ShapefileImport, IdsInUseAreRenumberedOnce) {
    FeaturePoint* old = node(0, 0, 'p');
    old->nodeData->id = 1;
    // The id was set by hand, so the counter for new ids has to be told of it; otherwise it would
    // not know that 1 is in use.
    feUpdateLastNodeId(1);
    ASSERT_TRUE(giImportShapefile(write("p.shp", shapefile({Shape{1, {{{1, 1}}}}, Shape{1, {{{2, 2}}}}, Shape{1, {{{3, 3}}}}})).c_str()));
    check();
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_EQ(log.all()[0].first, mkInformation);
    EXPECT_NE(log.texts()[0].find("p.shp"), std::string::npos);
    EXPECT_NE(log.texts()[0].find('1'), std::string::npos);
    EXPECT_GE(lastNodeId, 3);
}

// Three pieces have fewer different points than their shape needs: a part of one point, a ring
// that goes out and back along one line, and a line between two equal points. The good second part
// of the first record must survive although its sibling is dropped.
TEST_F(ShapefileImport, ShortPiecesAreSkippedWithOneWarning) {
    ASSERT_TRUE(giImportShapefile(write("s.shp", shapefile({Shape{3, {{{0, 0}}, {{1, 1}, {2, 2}}}},
                                                            Shape{5, {{{0, 0}, {1, 1}, {0, 0}}}},
                                                            Shape{3, {{{5, 5}, {5, 5}}}}}))
                                      .c_str()));
    check();
    EXPECT_EQ(countArcs(cov()), 1);
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_EQ(log.all()[0].first, mkWarning);
    EXPECT_NE(log.texts()[0].find("s.shp"), std::string::npos);
}

// The record types are followed one by one, so a line and a polygon can come from one file. The
// triangle's ring is a single closed arc, which with the line makes two arcs.
TEST_F(ShapefileImport, MixedLinesAndPolygonsAreBothRead) {
    ASSERT_TRUE(giImportShapefile(
        write("m.shp", shapefile({Shape{3, {{{20, 0}, {30, 0}}}}, Shape{5, {{{0, 0}, {0, 1}, {1, 1}, {0, 0}}}}})).c_str()));
    check();
    EXPECT_EQ(countArcs(cov()), 2);
    EXPECT_EQ(countPolygons(cov()), 1);
}

TEST_F(ShapefileImport, BadFilesStopNamingTheFieldAndChangeNothing) {
    arc(node(0, 0), node(1, 1), {{0.5, 0.7}});
    // The arc made above stands for work already on the map; each refused file must leave this
    // dump unchanged.
    const std::string before = dump(cov());
    const std::string good = shapefile({Shape{3, {{{0, 0}, {2, 2}, {4, 0}}}}});
    // Both helpers overwrite four bytes in a copy of the good file. Which one applies depends on
    // the field: counts and part starts are little-endian, the content length at 104 is
    // big-endian.
    auto withLE = [&](std::size_t at, std::int32_t v) {
        std::string s = good;
        for (int k = 0; k < 4; ++k) s[at + k] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF);
        return s;
    };
    auto withBE = [&](std::size_t at, std::int32_t v) {
        std::string s = good;
        for (int k = 0; k < 4; ++k) s[at + k] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * (3 - k))) & 0xFF);
        return s;
    };
    std::string nan = good;
    const double q = std::numeric_limits<double>::quiet_NaN();
    // The points start at 108 + 44 + 4 = 156, and 16 more bytes lead to the x of the second point,
    // so the first point is read without fault before the bad one is met.
    std::memcpy(&nan[108 + 44 + 4 + 16], &q, 8);
    struct Case {
        const char* name;
        std::string bytes;
        const char* field;
    };
    // Record 1 starts at 100: header 8, shape type 4, box 32, counts at 144 and 148, parts at 152.
    for (const Case& k : {
             Case{"empty", "", "FileCode"},
             Case{"cut in the header", good.substr(0, 30), "version"},
             Case{"cut in the box", good.substr(0, 50), "ymin"},
             Case{"cut in a record header", good.substr(0, 104), "contentlength"},
             Case{"record past the end", good.substr(0, good.size() - 8), "contentlength"},
             Case{"content shorter than its counts", withBE(104, 10), "numparts"},
             Case{"negative parts", withLE(144, -1), "numparts"},
             Case{"huge points", withLE(148, 0x10000000), "numpoints"},
             Case{"part not at 0", withLE(152, 1), "numpartsarray"},
             Case{"NaN coordinate", nan, "x"},
         }) {
        SCOPED_TRACE(k.name);
        log.clear();
        EXPECT_FALSE(giImportShapefile(write("bad.shp", k.bytes).c_str()));
        ASSERT_EQ(log.all().size(), 1u);
        EXPECT_EQ(log.all()[0].first, mkStop);
        // Searching backwards from position 0 can only match at the start, so this tests that the
        // message begins with the text; whatever follows it is free.
        EXPECT_EQ(log.texts()[0].rfind(gnFormatText("Error reading from binary file (%s) in bad.shp", k.field), 0), 0u)
            << log.texts()[0];
        EXPECT_EQ(dump(cov()), before);
        check();
    }
    log.clear();
    EXPECT_FALSE(giImportShapefile(path("missing.shp").c_str()));
    // The message shows the bare file name, not the folder, just as the read errors do.
    EXPECT_EQ(log.texts().at(0), "Cannot open file missing.shp (No such file or directory)");
}

// The elevations of the coverage's points, nodes and vertices, ascending.
std::vector<double> elevations(const Coverage* c) {
    std::vector<double> z;
    for (const FeaturePoint* p = c->points.head; p; p = p->next) z.push_back(p->z);
    for (const FeaturePoint* p = c->nodes.head; p; p = p->next) z.push_back(p->z);
    std::sort(z.begin(), z.end());
    return z;
}

// The last digit of a type code gives the geometry, and the codes in the tens carry z, those in
// the twenties m alone. Elevations reach the map, measures are only reported.
TEST_F(ShapefileImport, EveryGeometryTypeIsReadWithItsElevations) {
    const Ring line{{0, 0}, {10, 0}, {10, 10}};
    const Ring square{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
    struct Case {
        const char* name;
        Shape shape;
        int points, arcs, polygons;
        std::vector<double> z;  // of every point, node and vertex made, ascending
        bool measures;
    };
    // After the type come the parts, the z values and the m values. The closing point of a ring is
    // the record of its first point, so five z values leave four. A measure below -1e38 means no
    // data and gives no message, whereas measures of 0 are real values and do.
    const Case cases[] = {
        {"point Z", {11, {{{1, 2}}}, {7}}, 1, 0, 0, {7}, false},
        {"point Z with a measure", {11, {{{1, 2}}}, {7}, {3}}, 1, 0, 0, {7}, true},
        {"point M", {21, {{{1, 2}}}, {}, {3}}, 1, 0, 0, {0}, true},
        {"point M of no measure", {21, {{{1, 2}}}, {}, {-1e39}}, 1, 0, 0, {0}, false},
        {"polyline Z", {13, {line}, {5, 6, 7}}, 0, 1, 0, {5, 6, 7}, false},
        {"polyline M", {23, {line}, {}, {1, 2, 3}}, 0, 1, 0, {0, 0, 0}, true},
        {"polygon Z", {15, {square}, {1, 2, 3, 4, 1}}, 0, 1, 1, {1, 2, 3, 4}, false},
        {"polygon Z with measures", {15, {square}, {1, 2, 3, 4, 1}, {0, 0, 0, 0, 0}}, 0, 1, 1, {1, 2, 3, 4}, true},
        {"polygon M", {25, {square}, {}, {1, 2, 3, 4, 1}}, 0, 1, 1, {0, 0, 0, 0}, true},
        {"multipoint", {8, {{{1, 1}, {2, 2}, {3, 3}}}}, 3, 0, 0, {0, 0, 0}, false},
        {"multipoint Z", {18, {{{1, 1}, {2, 2}}}, {4, 5}}, 2, 0, 0, {4, 5}, false},
        {"multipoint M", {28, {{{1, 1}, {2, 2}}}, {}, {4, 5}}, 2, 0, 0, {0, 0}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        feResetCoverages();
        log.clear();
        ASSERT_TRUE(giImportShapefile(write("z.shp", shapefile({k.shape})).c_str()));
        check();
        // This counts only free points; the nodes and vertices of arcs are kept in another list.
        EXPECT_EQ(cov()->points.count, k.points);
        EXPECT_EQ(countArcs(cov()), k.arcs);
        EXPECT_EQ(countPolygons(cov()), k.polygons);
        EXPECT_EQ(elevations(cov()), k.z);
        // The message comes once for the file, however many of its points have a measure.
        ASSERT_EQ(log.all().size(), k.measures ? 1u : 0u);
        if (k.measures) {
            EXPECT_EQ(log.all()[0].first, mkInformation);
            EXPECT_EQ(log.texts()[0], "z.shp carries measures (M values); they are not read.");
        }
    }
}

// A null record makes no object but still uses up its number, so the point in the second record
// gets id 2 and the multipoint starts at 3.
TEST_F(ShapefileImport, NullRecordsAreSkippedAndMultipointsNumberedFromTheirRecord) {
    ASSERT_TRUE(giImportShapefile(
        write("o.shp", shapefile({Shape{0, {}}, Shape{1, {{{4, 4}}}}, Shape{8, {{{1, 1}, {2, 2}, {3, 3}}}}})).c_str()));
    check();
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(cov()->points.count, 4);
    std::vector<int> ids;
    for (const FeaturePoint* p = cov()->points.head; p; p = p->next) ids.push_back(p->nodeData->id);
    // The point keeps its record's number, the multipoint's first point
    // too; the other two take fresh ids.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(ids[0], 2);
    EXPECT_EQ(ids[1], 3);
}

// The first record is a good point, yet it may not reach the map when the second is refused: a
// file is imported whole or not at all.
TEST_F(ShapefileImport, PatchesAndUnknownTypesAreRefusedByName) {
    arc(node(0, 0), node(1, 1), {{0.5, 0.7}});
    const std::string before = dump(cov());
    struct Case {
        int type;
        const char* text;
    };
    const Case cases[] = {
        {31, "u.shp, record 2: shape type 31 (MultiPatch), a 3D surface, cannot be imported into a map coverage. "
             "Nothing was imported."},
        {7, "u.shp, record 2: shape type 7, which is no shapefile shape type, cannot be imported into a map coverage. "
            "Nothing was imported."},
    };
    for (const Case& k : cases) {
        log.clear();
        EXPECT_FALSE(giImportShapefile(write("u.shp", shapefile({Shape{1, {{{4, 4}}}}, Shape{k.type, {}}})).c_str()));
        ASSERT_EQ(log.all().size(), 1u);
        EXPECT_EQ(log.all()[0].first, mkStop);
        EXPECT_EQ(log.texts()[0], k.text);
        EXPECT_EQ(dump(cov()), before);
    }
}

// The polygons' ids with their areas (holes taken out), in list order.
std::vector<std::pair<int, double>> polygonAreas(const Coverage* c) {
    std::vector<std::pair<int, double>> out;
    // The universal polygon, id 0, belongs to no ring of the file and is left out.
    for (FeaturePoly* p = c->polys.head; p; p = p->next)
        if (p->id != 0) out.emplace_back(p->id, feComputePolygonArea(p));
    return out;
}

// Direction alone does not settle what a ring is; the rings around it count too. A
// counter-clockwise ring is a hole only if an outer ring holds it, and it may come before that
// ring in the record. The clockwise triangle in the hole is a polygon of its own with area 1 * 1 /
// 2 = 0.5, and it leaves the 96 of the polygon around it unchanged.
TEST_F(ShapefileImport, RingsGoToTheOuterRingAroundThemWhateverTheirOrder) {
    const Ring outer{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};  // clockwise
    const Ring hole{{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}};        // counter-clockwise
    const Ring island{{2.5, 2.5}, {3, 3.5}, {3.5, 2.5}, {2.5, 2.5}};  // clockwise, in the hole
    const Ring far{{20, 0}, {25, 0}, {25, 5}, {20, 5}, {20, 0}};      // counter-clockwise, alone
    const Ring farther{{30, 0}, {32, 0}, {32, 2}, {30, 2}, {30, 0}};  // counter-clockwise, alone
    const Ring open{{0, 0}, {0, 10}, {10, 10}, {10, 0}};              // the closing point left out
    const Ring openHole{{2, 2}, {4, 2}, {4, 4}, {2, 4}};
    struct Case {
        const char* name;
        std::vector<Ring> rings;
        std::vector<std::pair<int, double>> polygons;
    };
    const Case cases[] = {
        {"the hole before its outer ring", {hole, outer}, {{1, 96}}},
        {"two counter-clockwise parts apart", {far, farther}, {{1, 25}, {2, 4}}},
        {"a single counter-clockwise ring", {far}, {{1, 25}}},
        {"an island in the hole", {outer, hole, island}, {{1, 96}, {2, 0.5}}},
        {"rings that do not close", {open, openHole}, {{1, 96}}},
        // No outer ring holds the counter-clockwise one: it is a polygon of
        // its own, not a hole of the only clockwise ring.
        {"a counter-clockwise ring beside a clockwise one", {farther, island}, {{1, 4}, {2, 0.5}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        feResetCoverages();
        log.clear();
        ASSERT_TRUE(giImportShapefile(write("r.shp", shapefile({Shape{5, k.rings}})).c_str()));
        check();
        EXPECT_TRUE(log.empty()) << log.texts().at(0);
        const auto got = polygonAreas(cov());
        // The sizes have to agree before the loop below uses one index for both lists.
        ASSERT_EQ(got.size(), k.polygons.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, k.polygons[i].first);
            EXPECT_NEAR(got[i].second, k.polygons[i].second, 1e-9);
        }
    }
}

}  // namespace

namespace {

using namespace gistest;
using DuplicateArcs = GisTest;

TEST_F(DuplicateArcs, RepeatsInEitherDirectionGoAndTheFirstStays) {
    struct Case {
        const char* name;
        bool reversed;
        bool closed;
    };
    for (Case k : {Case{"same direction", false, false}, Case{"reversed", true, false},
                   Case{"closed loops", false, true}}) {
        SCOPED_TRACE(k.name);
        feResetCoverages();
        FeaturePoint* a = node(0, 0);
        FeaturePoint* b = k.closed ? a : node(10, 0);
        FeatureArc* first = arc(a, b, {{5, 5}, {6, 6}});
        // The second runs along the same vertex records.
        FeatureArc* second = nullptr;
        // The second arc is put together by hand, as it must refer to the same vertex records as
        // the first and not to new ones at equal places.
        feNewFeatureArc(cov(), &second);
        second->beginNode = k.reversed ? b : a;
        second->endNode = k.reversed ? a : b;
        ArcVertex* last = nullptr;
        std::vector<ArcVertex*> cells;
        for (ArcVertex* v = first->vertices; v; v = v->next) cells.push_back(v);
        // The chain runs from the begin node to the end node, so swapping the ends means turning
        // the vertices round as well.
        if (k.reversed) std::reverse(cells.begin(), cells.end());
        // Each arc has its own chain of cells, while the vertex records behind the cells are
        // shared. A zeroed cell has no next, so the newest one ends the chain until another is
        // hung on.
        for (ArcVertex* v : cells) {
            auto* cell = static_cast<ArcVertex*>(std::calloc(1, sizeof(ArcVertex)));
            cell->vertex = v->vertex;
            cell->prev = last;
            (last ? last->next : second->vertices) = cell;
            last = cell;
        }
        // The duplicates are looked for among the arcs at a node, so the new arc has to be entered
        // at its ends first.
        feLinkArcToNodes(second);
        FeatureArc* other = arc(a, node(0, 9));
        giDeleteDuplicateArcs(cov());
        check();
        // One of the pair stays (the one earlier at the node), with the
        // shared vertices; the other arc at the node is untouched.
        ASSERT_EQ(countArcs(cov()), 2);
        // The third arc can stand on either side of the kept one in the list; the kept arc is
        // whichever of the two is not it.
        const FeatureArc* kept = cov()->arcs.head == other ? other->next : cov()->arcs.head;
        EXPECT_TRUE(kept == first || kept == second);
        EXPECT_TRUE(cov()->arcs.head == other || cov()->arcs.head->next == other);
        // Removing one arc of the pair may not take the shared vertices away from the other.
        int vertices = 0;
        for (const ArcVertex* v = kept->vertices; v; v = v->next) ++vertices;
        EXPECT_EQ(vertices, 2);
        // The list counts vertices too: a, b, the node at (0,9) and two vertices make 5. A closed
        // loop has no separate b, which leaves 4.
        EXPECT_EQ(cov()->nodes.count, k.closed ? 4 : 5);
    }
}

}  // namespace
