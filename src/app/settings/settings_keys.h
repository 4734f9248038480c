// The blocks of keys that the settings passes read and write themselves,
// in the order of the file. Sections whose order differs between reader
// and writer are split into the runs both keep.
#pragma once

#include "foundation/settings_registry.h"

// View, lighting, materials and editing options.
const StBlock& stViewAnglesBlock();   // project mode only
const StBlock& stViewWindowBlock();   // project mode only; derives the view flags
const StBlock& stViewZoomBlock();
const StBlock& stViewRestBlock();
const StBlock& stLightingBlock();
const StBlock& stMaterialsBlock();
const StBlock& stImagesBlock();
const StBlock& stDrawingGridBlock();
const StBlock& stDxfBlock();
const StBlock& stMiscellaneousBlock();
const StBlock& stSolidsBlock();
const StBlock& stTinsBlock();
const StBlock& st2DMeshesBlock();

// TIN and scatter point display.
const StBlock& stTinDisplayOpacityBlock();
const StBlock& stTinDisplayBlock();
const StBlock& st2DScatterDisplayBlock();
const StBlock& st3DScatterDisplayBlock();
const StBlock& stScatterInterpolationBlock();

// Grid and mesh display.
const StBlock& st2DGridDisplayBlock();
const StBlock& st2DGridOpacityBlock();
const StBlock& st2DGridOptimizeBlock();
const StBlock& st3DGridDisplayHeadBlock();
const StBlock& st3DGridVectorsBlock();
const StBlock& st3DGridLayerContoursBlock();
const StBlock& st3DGridDisplayTailBlock();
const StBlock& st2DMeshOpacityBlock();
const StBlock& st2DMeshNodesElementsBlock();
const StBlock& st2DMeshNodeNumbersBlock();
const StBlock& st2DMeshMethodBoundaryBlock();
const StBlock& st2DMeshMaterialsBlock();
const StBlock& st2DMeshElementNumbersBlock();
const StBlock& st2DMeshDisplayTailBlock();
const StBlock& st3DMeshBlock();

// Contours, colour ramp, fringes, data colours and iso-surfaces.
const StBlock& stContourBlock();
const StBlock& stContourLabelBlock();
const StBlock& stColorRampBlock();
const StBlock& stFringeBlock();
const StBlock& st2DDataColorBlock();
const StBlock& st3DDataColorBlock();
const StBlock& stIsoSurfaceOptionsBlock();
const StBlock& stIsoSurfaceReadBlock();  // values and cap flags, interleaved
const StBlock& stIsoSurfaceValuesBlock();
const StBlock& stIsoCapsBlock();

// Boreholes, cross sections and vectors.
const StBlock& stBoreholeBlock();
const StBlock& stCrossSectionBlock();
const StBlock& stVectorBlock();

// Model defaults.
const StBlock& stModpathBlock();
const StBlock& stMt3dBlock();
const StBlock& stModflowBlock();

// File formats, ray tracing, map and observation tools.
const StBlock& stFileFormatsBlock();
const StBlock& stRayTracingBlock();
const StBlock& stFeatureStuffBlock();
const StBlock& stObservationToolsBlock();
const StBlock& stMapDrawToolsBlock();
