// Shapefiles exchanged with an independent GIS toolkit: files it writes are
// read with the topology expected, and files we write it reads back.
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "gis_fixture.h"
#include "data/map/topology/build_polygons.h"
#include "support/tool_run.h"

namespace {

using namespace gistest;
const char* const kOgr2ogr = "/usr/bin/ogr2ogr";
const char* const kOgrinfo = "/usr/bin/ogrinfo";

struct ToolkitPolygons {
    int count = -1;
    double area = -1;
};

class GdalExchange : public GisTest {
protected:
    // The shapes as a shapefile written by hand: the polygons the toolkit
    // reads from it, counted and measured by an independent geometry
    // library (a polygon the toolkit builds from rings wound the wrong way
    // round, a hole larger than its outer ring, made valid there: the area
    // the rings enclose); then the same file read by us into a fresh map.
    ToolkitPolygons readByToolkitAndUs(const std::vector<Shape>& shapes) {
        const char* measure =
            "import json, sys\n"
            "from shapely.geometry import shape\n"
            "from shapely.validation import make_valid\n"
            "polygons = []\n"
            "for f in json.load(open(sys.argv[1]))['features']:\n"
            "    g = shape(f['geometry'])\n"
            "    if not g.is_valid: g = make_valid(g)\n"
            "    polygons += list(g.geoms) if g.geom_type == 'MultiPolygon' else [g]\n"
            "print(len(polygons), repr(sum(p.area for p in polygons)))\n";
        dir.write("measure.py", measure);
        write("r.shp", shapefile(shapes));
        std::filesystem::remove(dir.file("r.shx"));
        std::filesystem::remove(dir.file("r.json"));
        ToolkitPolygons out;
        const zuvtest::ToolRun read = zuvtest::runToolArgv(
            {kOgr2ogr, "--config", "SHAPE_RESTORE_SHX", "YES", "-f", "GeoJSON", "r.json", "r.shp"}, dir.path().string());
        EXPECT_EQ(read.status, 0) << read.errors;
        const zuvtest::ToolRun r = zuvtest::runToolArgv({zuvtest::kPython, "measure.py", "r.json"}, dir.path().string());
        EXPECT_EQ(r.status, 0) << r.errors;
        std::istringstream answer(r.output);
        answer >> out.count >> out.area;
        feResetCoverages();
        log.clear();
        std::filesystem::remove(dir.file("r.shx"));
        if (!giImportShapefile(dir.file("r.shp").c_str())) ADD_FAILURE() << "the import failed";
        check();
        return out;
    }
};


// Swaps the byte order of every field of a shapefile we know the layout of.
std::string swapped(const std::string& s) {
    std::string out = s;
    auto swap4 = [&](std::size_t at) { std::reverse(out.begin() + static_cast<long>(at), out.begin() + static_cast<long>(at) + 4); };
    auto swap8 = [&](std::size_t at) { std::reverse(out.begin() + static_cast<long>(at), out.begin() + static_cast<long>(at) + 8); };
    for (std::size_t at = 0; at < 36; at += 4) swap4(at);
    for (std::size_t at = 36; at < 100; at += 8) swap8(at);
    std::size_t at = 100;
    while (at + 12 <= s.size()) {
        const std::int32_t words = beAt(s, at + 4);
        const std::int32_t type = leAt(s, at + 8);
        swap4(at), swap4(at + 4), swap4(at + 8);
        std::size_t p = at + 12;
        if (type == 1) {
            swap8(p), swap8(p + 8);
        } else if (type == 3 || type == 5) {
            for (int k = 0; k < 4; ++k) swap8(p + 8 * k);
            const std::int32_t parts = leAt(s, p + 32), points = leAt(s, p + 36);
            swap4(p + 32), swap4(p + 36);
            for (int k = 0; k < parts; ++k) swap4(p + 40 + 4 * k);
            for (int k = 0; k < 2 * points; ++k) swap8(p + 40 + 4 * parts + 8 * k);
        }
        at += 8 + 2 * static_cast<std::size_t>(words);
    }
    return out;
}

// The area of the coverage's polygons, holes taken out.
double polygonArea(Coverage* c) {
    double area = 0;
    for (FeaturePoly* p = c->polys.head; p; p = p->next)
        if (p->id) area += feComputePolygonArea(p);
    return area;
}

std::string toShapefile(const zuvtest::ScratchDir& dir, const std::string& name, const std::string& geojson) {
    dir.write(name + ".geojson", geojson);
    const zuvtest::ToolRun r = zuvtest::runToolArgv(
        {kOgr2ogr, "-f", "ESRI Shapefile", name + ".shp", name + ".geojson"}, dir.path().string());
    EXPECT_EQ(r.status, 0) << r.errors;
    return dir.file(name + ".shp");
}

TEST_F(GdalExchange, FilesTheToolkitWritesGiveTheExpectedTopology) {
    if (!zuvtest::requireTool(kOgr2ogr, "gdal-bin")) return;
    struct Case {
        const char* name;
        const char* geojson;
        int points, arcs, polygons;
        double area;
    };
    const Case cases[] = {
        {"points",
         R"({"type":"FeatureCollection","features":[
           {"type":"Feature","properties":{},"geometry":{"type":"Point","coordinates":[1,2]}},
           {"type":"Feature","properties":{},"geometry":{"type":"Point","coordinates":[3,4]}}]})",
         2, 0, 0, 0},
        {"lines sharing ends",
         R"({"type":"FeatureCollection","features":[
           {"type":"Feature","properties":{},"geometry":{"type":"MultiLineString","coordinates":[[[0,0],[5,5],[10,0]],[[10,0],[20,0]]]}},
           {"type":"Feature","properties":{},"geometry":{"type":"LineString","coordinates":[[20,0],[20,10]]}}]})",
         0, 3, 0, 0},
        {"polygons sharing an edge, a hole, a multipolygon",
         R"({"type":"FeatureCollection","features":[
           {"type":"Feature","properties":{},"geometry":{"type":"Polygon","coordinates":[[[0,0],[10,0],[10,10],[0,10],[0,0]],[[2,2],[2,4],[4,4],[4,2],[2,2]]]}},
           {"type":"Feature","properties":{},"geometry":{"type":"Polygon","coordinates":[[[10,0],[20,0],[20,10],[10,10],[10,0]]]}},
           {"type":"Feature","properties":{},"geometry":{"type":"MultiPolygon","coordinates":[[[[30,0],[31,0],[31,1],[30,1],[30,0]]],[[[40,0],[42,0],[42,2],[40,2],[40,0]]]]}}]})",
         0, 6, 4, 96 + 100 + 1 + 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::string first;
        const std::string shp = toShapefile(dir, "g", k.geojson);
        for (bool swap : {false, true}) {
            feResetCoverages();
            log.clear();
            const std::string file = swap ? write("swapped.shp", swapped(zuvtest::readWholeFile(shp))) : shp;
            ASSERT_TRUE(giImportShapefile(file.c_str()));
            check();
            EXPECT_TRUE(log.empty()) << (log.empty() ? "" : log.texts()[0]);
            EXPECT_EQ(cov()->points.count, k.points);
            EXPECT_EQ(countArcs(cov()), k.arcs);
            EXPECT_EQ(countPolygons(cov()), k.polygons);
            double area = 0;
            for (const FeaturePoly* p = cov()->polys.head; p; p = p->next)
                if (p->id) area += feComputePolygonArea(p);
            EXPECT_NEAR(area, k.area, 1e-9);
            if (swap) EXPECT_EQ(dump(cov()), first);
            else first = dump(cov());
        }
    }
}

TEST_F(GdalExchange, TheToolkitReadsWhatWeWrite) {
    if (!zuvtest::requireTool(kOgrinfo, "gdal-bin")) return;
    FeatureArc* outer = square(0, 0, 10, true);
    FeatureArc* hole = square(2, 2, 2, false);
    FeaturePoly* p = polygon();
    feBuildPolygonFromArcs(cov(), p, &outer, 1);
    feBuildInsidePolygonFromArcs(cov(), p, &hole, 1);
    FeaturePoint* pt = node(7, 8, 'p');
    ASSERT_TRUE(giiWriteShapefile(path("pt.shp").c_str(), 1));
    ASSERT_TRUE(giiWriteShapefile(path("arc.shp").c_str(), 3));
    ASSERT_TRUE(giiWriteShapefile(path("poly.shp").c_str(), 5));
    struct Case {
        const char* file;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"pt.shp", {gnFormatText("ID (Integer64) = %d", pt->nodeData->id), "POINT (7 8)"}},
        {"arc.shp",
         {gnFormatText("ID (Integer64) = %d", outer->id), "LINESTRING (0 0,0 10,10 10,10 0,0 0)",
          gnFormatText("ID (Integer64) = %d", hole->id), "LINESTRING (2 2,4 2,4 4,2 4,2 2)"}},
        {"poly.shp",
         {gnFormatText("ID (Integer64) = %d", p->id), "POLYGON ((0 0,0 10,10 10,10 0,0 0),(2 2,4 2,4 4,2 4,2 2))"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        const zuvtest::ToolRun r =
            zuvtest::runToolArgv({kOgrinfo, "-ro", "-al", "-geom=ISO_WKT", k.file}, dir.path().string());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.errors, "");
        std::size_t at = 0;
        for (const std::string& e : k.expected) {
            const std::size_t found = r.output.find(e, at);
            EXPECT_NE(found, std::string::npos) << e << "\n" << r.output;
            if (found != std::string::npos) at = found + e.size();
        }
    }
}

// Shapefiles of the Z and measured types and of multipoints, written by the
// toolkit from well-known text: every feature comes in, with the Z values as
// elevations and the measures named once.
TEST_F(GdalExchange, ZMeasuredAndMultipointTypesComeInWithTheirElevations) {
    if (!zuvtest::requireTool(kOgr2ogr, "gdal-bin")) return;
    struct Case {
        const char* type;  // the layer's geometry type
        const char* wkt;
        int points, arcs, polygons;
        double area;
        std::vector<double> z;  // of every point, node and vertex, ascending
        bool measures;
    };
    const Case cases[] = {
        {"POINT25D", "POINT Z (1 2 7)", 1, 0, 0, 0, {7}, false},
        {"POINTM", "POINT M (1 2 3)", 1, 0, 0, 0, {0}, true},
        {"LINESTRINGZM", "LINESTRING ZM (0 0 5 1,10 0 6 2,10 10 7 3)", 0, 1, 0, 0, {5, 6, 7}, true},
        {"LINESTRINGM", "LINESTRING M (0 0 1,10 0 2)", 0, 1, 0, 0, {0, 0}, true},
        {"POLYGON25D", "POLYGON Z ((0 0 1,0 10 2,10 10 3,10 0 4,0 0 1))", 0, 1, 1, 100, {1, 2, 3, 4}, false},
        {"MULTIPOLYGONM", "MULTIPOLYGON M (((0 0 1,0 1 1,1 1 1,0 0 1)),((5 5 1,5 6 1,6 6 1,5 5 1)))", 0, 2, 2, 1,
         {0, 0, 0, 0, 0, 0}, true},
        {"MULTIPOINT", "MULTIPOINT ((1 1),(2 2),(3 3))", 3, 0, 0, 0, {0, 0, 0}, false},
        {"MULTIPOINT25D", "MULTIPOINT Z ((1 1 4),(2 2 5))", 2, 0, 0, 0, {4, 5}, false},
        {"MULTIPOINTM", "MULTIPOINT M ((1 1 4),(2 2 5))", 2, 0, 0, 0, {0, 0}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.wkt);
        dir.write("t.csv", std::string("WKT,id\n\"") + k.wkt + "\",1\n");
        std::filesystem::remove(dir.file("t.shp"));
        const zuvtest::ToolRun r = zuvtest::runToolArgv(
            {kOgr2ogr, "-overwrite", "-f", "ESRI Shapefile", "t.shp", "t.csv", "-oo", "GEOM_POSSIBLE_NAMES=WKT", "-oo",
             "KEEP_GEOM_COLUMNS=NO", "-nlt", k.type},
            dir.path().string());
        ASSERT_EQ(r.status, 0) << r.errors;
        feResetCoverages();
        log.clear();
        ASSERT_TRUE(giImportShapefile(dir.file("t.shp").c_str()));
        check();
        EXPECT_EQ(cov()->points.count, k.points);
        EXPECT_EQ(countArcs(cov()), k.arcs);
        EXPECT_EQ(countPolygons(cov()), k.polygons);
        const double area = polygonArea(cov());
        EXPECT_NEAR(area, k.area, 1e-9);
        std::vector<double> z;
        for (const FeaturePoint* p = cov()->points.head; p; p = p->next) z.push_back(p->z);
        for (const FeaturePoint* p = cov()->nodes.head; p; p = p->next) z.push_back(p->z);
        std::sort(z.begin(), z.end());
        EXPECT_EQ(z, k.z);
        EXPECT_EQ(log.all().size(), k.measures ? 1u : 0u);
    }
}

// Rings in orders and turns the toolkit accepts, in files we write by hand:
// the polygons and their areas as the toolkit reads the same file and an
// independent geometry library measures them, whatever the rings' turn.
TEST_F(GdalExchange, PolygonRingsAreAssignedAsTheToolkitAssignsThem) {
    if (!zuvtest::requireTool(kOgr2ogr, "gdal-bin")) return;
    if (!zuvtest::requirePythonModule("shapely", "python3-shapely")) return;
    const Ring outer{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
    const Ring hole{{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}};
    const Ring island{{2.5, 2.5}, {3, 3.5}, {3.5, 2.5}, {2.5, 2.5}};
    const Ring far{{20, 0}, {25, 0}, {25, 5}, {20, 5}, {20, 0}};
    const Ring farther{{30, 0}, {32, 0}, {32, 2}, {30, 2}, {30, 0}};
    const Ring reversed{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    const Ring open{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const Ring secondHole{{6, 6}, {8, 6}, {8, 8}, {6, 8}, {6, 6}};
    const Ring clockwiseHole{{1, 1}, {1, 9}, {9, 9}, {9, 1}, {1, 1}};
    struct Case {
        const char* name;
        std::vector<Shape> shapes;
    };
    const Case cases[] = {
        {"a hole listed before its outer ring", {Shape{5, {hole, outer}}}},
        {"two counter-clockwise parts apart", {Shape{5, {far, farther}}}},
        {"an island inside a hole", {Shape{5, {outer, hole, island}}}},
        {"an outer ring turned counter-clockwise, alone", {Shape{5, {reversed}}}},
        {"holes on both sides of the outer ring", {Shape{5, {hole, outer, secondHole}}}},
        {"an outer ring that does not close", {Shape{5, {open, hole}}}},
        {"an outer ring wound counter-clockwise round its clockwise hole", {Shape{5, {reversed, clockwiseHole}}}},
        {"the wrong winding, the hole first", {Shape{5, {clockwiseHole, reversed}}}},
        {"records of each kind", {Shape{5, {hole, outer}}, Shape{5, {far}}, Shape{5, {farther}}, Shape{5, {island}}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const ToolkitPolygons toolkit = readByToolkitAndUs(k.shapes);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(countPolygons(cov()), toolkit.count);
        EXPECT_NEAR(polygonArea(cov()), toolkit.area, 1e-9 * toolkit.area);
    }
}

// Survey detail of 2 and 4 cm and a tooth half a metre wide in a UTM file
// that also holds a placeholder square at (0, 0): every vertex stays, as
// the toolkit reads them, and the areas agree. Points closer than the
// coordinates' own precision are one, and said so.
TEST_F(GdalExchange, SurveyDetailKeepsEveryVertexWhateverTheFilesExtent) {
    if (!zuvtest::requireTool(kOgr2ogr, "gdal-bin")) return;
    if (!zuvtest::requirePythonModule("shapely", "python3-shapely")) return;
    const double x0 = 500000, y0 = 5000000;
    auto at = [&](const Ring& r) {
        Ring out;
        for (auto [x, y] : r) out.push_back({x0 + x, y0 + y});
        return out;
    };
    const Ring placeholder{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const Ring detail = at({{0, 0}, {0, 10}, {5, 10}, {5, 15}, {5.5, 15}, {5.5, 10}, {5.52, 10}, {5.52, 10.04},
                            {5.54, 10.04}, {5.54, 10}, {10, 10}, {10, 0}, {0, 0}});
    // Two squares sharing an edge whose ends one file gives a ten-millionth
    // of a metre apart, as a computed coordinate may differ.
    const Ring left = at({{20, 0}, {20, 10}, {30, 10}, {30, 0}, {20, 0}});
    const Ring right = at({{30.0000001, 0}, {30.0000001, 10}, {40, 10}, {40, 0}, {30.0000001, 0}});
    struct Case {
        const char* name;
        std::vector<Shape> shapes;
        int places, arcs;
        const char* message;  // "" for none
    };
    const Case cases[] = {
        {"survey detail beside a placeholder far off", {Shape{5, {placeholder}}, Shape{5, {detail}}}, 4 + 12, 2, ""},
        {"a shared edge given two ways within the coordinates' precision", {Shape{5, {left}}, Shape{5, {right}}}, 6,
         3, "2 points of r.shp lay within 0.0005 of another point and were merged with it."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const ToolkitPolygons toolkit = readByToolkitAndUs(k.shapes);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(countPolygons(cov()), toolkit.count);
        // Areas of rings so far from the origin are good to a few tenths of
        // a thousandth; the places count the smallest detail.
        EXPECT_NEAR(polygonArea(cov()), toolkit.area, 1e-3);
        EXPECT_EQ(cov()->nodes.count, k.places);
        EXPECT_EQ(countArcs(cov()), k.arcs);
        const std::vector<std::string> texts = log.texts();
        if (k.message[0]) {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0], k.message);
        } else {
            EXPECT_TRUE(texts.empty()) << texts[0];
        }
    }
}

}  // namespace
