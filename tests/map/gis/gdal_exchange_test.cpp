// Shapefiles exchanged with an independent GIS toolkit: files it writes are
// read with the topology expected, and files we write it reads back.
#include <algorithm>
#include <sstream>

#include "gis_fixture.h"
#include "data/map/topology/build_polygons.h"
#include "support/tool_run.h"

namespace {

using namespace gistest;
using GdalExchange = GisTest;

const char* const kOgr2ogr = "/usr/bin/ogr2ogr";
const char* const kOgrinfo = "/usr/bin/ogrinfo";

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

}  // namespace
