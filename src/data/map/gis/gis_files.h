// Feature objects exchanged with GIS programs: shapefiles (main file, index
// and a one-field attribute table), ARC/INFO generate files, and the
// topology helpers the imports share (duplicate arcs, repeated vertices,
// splitting arcs at nodes).
//
// Every import reads and checks the whole file before it touches the
// coverage, so a bad file leaves the coverage as it was.
#pragma once

#include <functional>

#include <cstdint>

#include "foundation/types.h"
#include "data/map/coverage/coverage.h"

// One part of a polyline record or one ring of a polygon record, as read.
struct GisPart {
    int id;  // see the shapefile import: record number, 0 later part, -1 hole
    double labelX, labelY;
    int count;
    Mpoint3* points;  // count points; std::free
};

// The box of the points of the last GIS import or export.
struct GisExtents {
    Mpoint3 max;
    Mpoint3 min;
};

extern GisExtents giExtents;

// ---- Shapefiles ---------------------------------------------------------------------------------

bool giiWriteShapefile(const char* path, int shapeType);
void giiComputeShapefileExtents(int shapeType);
// File > Import: points, polylines and polygons into the current coverage.
bool giImportShapefile(const char* path);

// ---- Topology helpers ---------------------------------------------------------------------------

// Deletes every arc that repeats another (same nodes and vertex records, in
// either direction); the first of each set stays, unless `kept` says the
// later one is to stay and the first is not.
void giDeleteDuplicateArcs(Coverage* coverage, const std::function<bool(const FeatureArc*)>& kept = {});
// Work field 1 on each node some arc holds as a vertex, 0 elsewhere.
void giiMarkNodesUsedAsVertices(Coverage* coverage);
// Makes the point a node and splits every arc holding it as a vertex there.
void giiSplitArcsAtNode(Coverage* coverage, FeaturePoint* point);

// ---- Generate files -----------------------------------------------------------------------------
// Delimiter 0 comma, 1 blank, 2 tab.

// True when the coverage has a polygon other than the universal one, with
// an outer ring: something a polygon export can write.
bool giiCoverageHasPolygons(const Coverage* coverage);
bool giExportMapPoints(const char* path, int delimiter);
bool giExportArcs(const char* path, int delimiter);
bool giExportPolygons(const char* path, int delimiter);
// Into the current coverage: plain points, arcs with their nodes and
// vertices, polygons with their arcs. False after the message when the
// file could not be read; the coverage is then as it was.
bool giImportMapPoints(const char* path);
bool giImportArcs(const char* path);
bool giImportPolygons(const char* path);
// Replaces every 'D' of the line by 'E'; true when there was one.
bool giiReplaceDExponents(char* line);

// ---- 2D scatter sets --------------------------------------------------------------------------

// A point generate file into a new 2D scatter set (file ids kept).
bool giImportPoints(const char* path);
// A table "id x y name..." into a new 2D scatter set with its data sets.
bool giImportAttributesAndPoints(const char* path);
// The two above with the new set's name given instead of asked for (null
// asks).
bool giImportPointsAs(const char* path, const char* setName);
bool giImportAttributesAndPointsAs(const char* path, const char* setName);
// A table "id name..." into new data sets of the 2D scatter set whose
// points' file ids match its rows.
bool giImportAttributes(const char* path);
// The active 2D scatter set's active scalar data set (which 0) or all its
// scalar data sets as a table, one column per time step.
bool giExportDatasets(const char* path, int which);
