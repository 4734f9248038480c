// The record of one 2D chart: its canvas and rectangle, titles, axes,
// scales and styles.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "foundation/display_style.h"

struct PlotFrame {
    std::int32_t window = 0;
    std::int32_t control = -1;  // -1: the window's own canvas
    std::int32_t top = 0, left = 0, bottom = 0, right = 0;
    char title1[80] = {};
    char title2[80] = {};
    DisplayStyle title1Style;
    DisplayStyle title2Style;
    std::int32_t backgroundColour = -1;  // -1: no fill
    DisplayStyle frameStyle;             // axis lines and ticks ("Foreground")
    DisplayStyle numberStyle;
    std::int32_t tickSize = 3;           // half length of a tick in pixels
    char xTitle[80] = {};
    char yTitle[80] = {};
    DisplayStyle xTitleStyle;
    DisplayStyle yTitleStyle;
    BYTE topAxis = 0, topTicks = 0, topNumbers = 0;
    BYTE bottomAxis = 0, bottomTicks = 0, bottomNumbers = 0;
    BYTE leftAxis = 0, leftTicks = 0, leftNumbers = 0;
    BYTE rightAxis = 0, rightTicks = 0, rightNumbers = 0;
    DisplayStyle xGridStyle;
    DisplayStyle yGridStyle;
    BYTE xLog = 0, yLog = 0;
    std::int32_t xScaleMode = 1, yScaleMode = 1;  // 0 manual, 1 automatic, 2 automatic on the exact range
    double xAxisMin = 0.0, xAxisMax = 10.0, yAxisMin = 0.0, yAxisMax = 10.0;
    double xTickInterval = 1.0, yTickInterval = 1.0;
    std::int32_t xLabelEvery = 1, yLabelEvery = 1;
    std::int32_t xGridEvery = 1, yGridEvery = 1;
    BYTE fixedArea = 0;
};

// The same record under the name the settings and plot options use.
using PlotRecord = PlotFrame;
