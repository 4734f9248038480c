// What the file layer needs of subsystems that are not part of this build
// yet: one row per function, named after it, filled by that subsystem when
// it connects itself. An empty row means the subsystem is missing; the
// callers say so to the user and change nothing.
#pragma once

#include <cstdio>

struct Coverage;
struct FeatureArc;
struct FeaturePoly;
struct FeaturePoint;

struct DaFileHooks {
    // ---- Map coverages: polygon files are read into the current coverage.
    // The current coverage (never null while the map module runs).
    Coverage* (*currentCoverage)() = nullptr;
    // A new arc / polygon of the coverage in *out (null when none was made).
    void (*feNewFeatureArc)(Coverage* coverage, FeatureArc** out) = nullptr;
    void (*feNewFeaturePoly)(Coverage* coverage, FeaturePoly** out) = nullptr;
    // A new feature point of the kind ('n' node, 'v' vertex) in *out.
    void (*feNewFeaturePoint)(Coverage* coverage, FeaturePoint** out, char kind) = nullptr;
    // Attaches end 0 (begin) or 1 (end) of the arc to the node.
    void (*feLinkArcEndToNode)(FeaturePoint* node, FeatureArc* arc, int end) = nullptr;
    // Makes the arcs, in order, the polygon's outer boundary.
    void (*feBuildPolygonFromArcs)(Coverage* coverage, FeaturePoly* polygon, FeatureArc** arcs, int count) = nullptr;
    // The record writes a reader does on the map's own records: a point's
    // coordinates, an arc's begin and end nodes, and its vertex entries in
    // order from the begin node (false when they could not be made).
    void (*setFeaturePointXYZ)(FeaturePoint* point, double x, double y, double z) = nullptr;
    void (*setArcNodes)(FeatureArc* arc, FeaturePoint* begin, FeaturePoint* end) = nullptr;
    bool (*setArcVertices)(FeatureArc* arc, FeaturePoint** vertices, int count) = nullptr;

    // ---- Data set import modes 1 to 3 (MODFLOW results, GIS files).
    void (*mfReadModflowScalarFile)(std::FILE* file, const char* name) = nullptr;
    void (*mfReadModflowCelltoCellFlowFile)(std::FILE* file, const char* name) = nullptr;
    // True when a MODFLOW simulation is in memory.
    bool (*mfSimulationExists)() = nullptr;
    // Gives the steps of the 3D grid's active vector data set their times.
    void (*mfAssignTimeToTimestep)() = nullptr;
    void (*giReadGIS2DGrid)(int mode, const char* path) = nullptr;
    void (*giImportAttributes)(const char* path) = nullptr;
};

extern DaFileHooks daFileHooks;

// True when every map row is filled.
bool daMapHooksReady();
