// Contour, contour label, colour fringe and data colour options.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "foundation/display_style.h"

struct SpecifiedContour {
    float value = 0.0f;
    std::int32_t decimals = 0;  // digits typed after the point, to show the value again
    BYTE label = 0;
    BYTE bold = 0;
};

struct ContourOptions {
    std::int32_t intervalOption = 0;  // 0 number of contours, 1 interval, 2 specified values
    std::int32_t numberOfContours = 15;
    double contourInterval = 5.0;  // the computed one with intervalOption 0
    std::int32_t specifiedCount = 0;
    SpecifiedContour specified[10];   // entries 1 to 10 at index 0 to 9
    std::int32_t contouringMethod = 0;          // 0 linear, 1 colour fill, 2 cubic splines
    double splineTension = 0.0;
    BYTE boldContours = 0;
    std::int32_t boldNth = 3;
    double boldInterval = 25.0;
    BYTE currentBold = 0;  // the value just found is bold; shared by both level states
    BYTE labelContours = 0;
    std::int32_t labelNth = 3;
    double labelInterval = 25.0;
    BYTE useSpecifiedRange = 0;  // contours run over the range below
    double specifiedMax = 1.0;
    double specifiedMin = 0.0;
    std::int32_t colorOption = 0;  // 0 solid colour, 1 colour ramp
    DisplayStyle lineStyle;             // colour, width and style of contour lines
    DisplayStyle labelStyle;            // the contour label text style
    std::int32_t labelDecimals = 2;
    double labelSpacing = 3000.0;
    std::int32_t placedLabelValue = 0;   // 0 value of closest contour, 1 value under cursor
};

struct FringeOptions {
    BYTE specifiedRange = 0;
    BYTE displayFringes = 0;
    double minimum = 1.0;
    double maximum = 1.0;
};

struct DataColorOptions {
    BYTE specifiedRange = 0;
    BYTE displayDataColors = 0;
    double minimum = 0.0;
    double maximum = 1.0;
};

extern ContourOptions contourOptions;
// The colour the contour drawers use, copied from the contour line style.
extern std::int32_t contourDrawColor;
extern FringeOptions fringeOptions;
extern DataColorOptions dataColor2D;
extern DataColorOptions dataColor3D;
