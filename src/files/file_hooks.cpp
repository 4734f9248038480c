#include "files/file_hooks.h"

DaFileHooks daFileHooks;

bool daMapHooksReady() {
    const DaFileHooks& h = daFileHooks;
    return h.currentCoverage && h.feNewFeatureArc && h.feNewFeaturePoly && h.feNewFeaturePoint &&
           h.feLinkArcEndToNode && h.feBuildPolygonFromArcs && h.setFeaturePointXYZ && h.setArcNodes &&
           h.setArcVertices;
}
