// Display options of FEMWATER boundary conditions and canal networks, and
// of SEEP2D boundary conditions and results.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "render/style/display_style.h"

struct StBlock;

struct FwBcDisplayOptions {
    DisplayStyle wells;
    DisplayStyle wellConc;
    DisplayStyle rainEvapSeepage;
    DisplayStyle rainEvapSeepageConc;
    DisplayStyle head;
    DisplayStyle headConc;
    DisplayStyle flux;
    DisplayStyle fluxConc;
    DisplayStyle gradFlux;
    DisplayStyle gradFluxConc;
    DisplayStyle canalEdges;
    DisplayStyle canalPumpingLinks;
    DisplayStyle canalReachVertices;
    DisplayStyle canalReachNodes;
    DisplayStyle canalInteriorGates;
    DisplayStyle canalWeirs;
    DisplayStyle canalFluxGates;
    DisplayStyle canalHeadGates;
    DisplayStyle canalPumpingStations;
    DisplayStyle canalSiphons;
    DisplayStyle canalReachIds;
    DisplayStyle canalReachNodeIds;
    BYTE displayCanalReachFlowDirections = 1;
    BYTE displayCanalReaches = 1;
    BYTE displaySymbolLegend = 0;
};

struct Seep2DDisplayOptions {
    DisplayStyle head;
    DisplayStyle exitFace;
    DisplayStyle flowRate;
    DisplayStyle flux;
    DisplayStyle velocityVectors;
    DisplayStyle flowLines;
    DisplayStyle projectTitle;
    DisplayStyle totalFlowrate;
    DisplayStyle bcValues;
    DisplayStyle nodalFlows;
    BYTE displaySymbolLegend = 0;
    char problemTitle[256] = "Seep 2D Analysis in ZUV";
};

extern FwBcDisplayOptions fwBcDisplay;
extern Seep2DDisplayOptions spDisplay;

// Read "BC Display Options" and "Seep2D BC Display Options" (null: the
// default settings file).
void fwReadBCDisplayDefaults(const char* file);
void spReadDisplayDefaults(const char* file);
// The writer's order of the same keys.
const StBlock& fwBCDisplayWriteBlock();
const StBlock& spDisplayDefaultsBlock();
