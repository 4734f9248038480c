// Display options of FEMWATER boundary conditions and canal networks.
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

extern FwBcDisplayOptions fwBcDisplay;

// Read "BC Display Options" (null: the default settings file).
void fwReadBCDisplayDefaults(const char* file);
// The writer's order of the same keys.
const StBlock& fwBCDisplayWriteBlock();
