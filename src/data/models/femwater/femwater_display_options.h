// Display styles and flags of FEMWATER boundary conditions and of the canal
// network, kept in the "BC Display Options" settings section.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "foundation/display_style.h"

struct StBlock;

// Symbol styles (kind 4) of the conditions.
extern DisplayStyle fwWellStyle;
extern DisplayStyle fwWellConcStyle;
extern DisplayStyle fwVariableStyle;
extern DisplayStyle fwVariableConcStyle;
extern DisplayStyle fwHeadStyle;
extern DisplayStyle fwHeadConcStyle;
extern DisplayStyle fwFluxStyle;
extern DisplayStyle fwFluxConcStyle;
extern DisplayStyle fwGradFluxStyle;
extern DisplayStyle fwGradFluxConcStyle;
// Symbol styles of the canal network.
extern DisplayStyle fwReachVertexStyle;
extern DisplayStyle fwReachNodeStyle;
extern DisplayStyle fwInteriorGateStyle;
extern DisplayStyle fwWeirStyle;
extern DisplayStyle fwFluxGateStyle;
extern DisplayStyle fwHeadGateStyle;
extern DisplayStyle fwPumpingStationStyle;
extern DisplayStyle fwSiphonStyle;
// Line styles (kind 1) and text styles (kind 3) of the canal network.
extern DisplayStyle fwCanalEdgeStyle;
extern DisplayStyle fwPumpingLinkStyle;
extern DisplayStyle fwReachIdStyle;
extern DisplayStyle fwReachNodeIdStyle;

extern BYTE fwShowFlowDirections;
extern BYTE fwShowCanals;
extern BYTE fwShowBCLegend;

// Read "BC Display Options" (null: the default settings file).
void fwReadBCDisplayOptions(const char* file);
// The writer's order of the same keys.
const StBlock& fwBCDisplayWriteBlock();
