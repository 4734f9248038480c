// Display options of boreholes, their sample data and sample-data plots.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "foundation/display_style.h"
#include "data/series/plot_frame.h"

struct BoreholeDisplayOptions {
    BYTE displayStratigraphy = 1;
    std::int32_t displayType = 0;  // 0 cylinders, 1 polylines
    double minWidth = 1.0;
    double maxWidth = 3.0;
    BYTE fillSegments = 1;
    BYTE frameSegments = 1;
    std::int32_t polylineWidth = 1;
    DisplayStyle samplePoints;
    BYTE samplePointsUseRamp = 1;
    DisplayStyle sampleLines;
    BYTE sampleLinesUseRamp = 1;
    DisplayStyle samplePlotCurve;
    double samplePlotScale = 3.0;
    PlotFrame samplePlot;
    DisplayStyle holeNames;
    DisplayStyle waterTable;
    BYTE useSpecifiedRange = 0;
    double colorRangeMax = 0.0;
    double colorRangeMin = 0.0;
    BYTE useMaterialOpacity = 1;
    double defaultOpacity = 1.0;
};

extern BoreholeDisplayOptions boreholeDisplay;

// "Min Width" and "Max Width" from the holes' extent.
void bhComputeDefaultWidths();

// The Lock Boreholes state of the Boreholes menu: while set, no contact,
// region or borehole can be dragged.
extern BYTE boreholesLocked;
