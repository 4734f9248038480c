// Soil classification polygons: regions of a chart of two sample data sets,
// drawn with the map module and saved in a map file, each naming by its
// material id the soil of the samples that fall in it.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/types.h"

// The records of one read of a map file, gone once the polygons are built.
struct MapNode {
    std::int32_t id;
    double x, y;
};

struct MapArc {
    std::int32_t id;
    std::vector<MapNode*> points;  // begin node, vertices, end node
    std::int32_t pointCount;
};

struct MapPolygon {
    std::int32_t id;
    std::int32_t materialId;
    std::vector<MapArc*> arcs;  // in the order of the ARCS list
    std::int32_t arcCount;
};

// A closed ring (the first point not repeated), z always 0.
struct SoilPolygon {
    std::int32_t materialId;
    std::vector<Mpoint3> points;
    std::int32_t pointCount;
};

// The soil polygons in the order of the file's polygons; bhSoilPolygonsRead
// tells "no file in memory" from "a file without polygons".
extern std::vector<SoilPolygon> bhSoilPolygons;
extern bool bhSoilPolygonsRead;

// Reads the nodes, arcs and polygons of every coverage of the file into
// the read's records. 1, or 0 after the message (nothing kept).
int bhiReadMapFile(const char* path);
// Turns the read's polygons into bhSoilPolygons (replacing the old ones)
// and frees the read. Polygons whose arcs do not join into one ring are
// left out with a message. 1, or 0 after the out-of-memory report.
int bhiCreatePolyListFromMapPolys();
// Reads the file and builds its polygons: the soil file button's work.
int bhiLoadSoilClassificationFile(const char* path);
// Forgets the soil polygons (no file in memory).
void bhiFreeSoilPolygons();
// The material id of the first polygon holding (x, y), inside or on its
// boundary; 0 when none does.
int bhiClassifySoilPoint(double x, double y);
