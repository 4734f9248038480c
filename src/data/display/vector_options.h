// Vector arrow options: the two arrow forms, length and proportions,
// thinning and colouring by magnitude. The settings pass reads the first
// eight keys at start-up; arReadVectorOptions (display/vector/arrows.h)
// reads the rest and derives the length, ratio and range from the data.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Which arrow lists to rebuild.
enum ArrowKind : int {
    akTin = 0,
    ak2DMesh = 1,
    ak3DMesh = 2,
    ak2DGrid = 3,
    ak3DGrid = 4,
    akCrossSections = 5,
    akAll = 6,  // 3D grid, 3D mesh, TINs, 2D mesh, 2D grid, then cross sections
};

struct VectorOptions {
    std::int32_t arrowForm = 0;  // current form: 0 2D arrows, 1 3D arrows
    double headWidth = 20.0;     // percent of the arrow length
    double headLength = 20.0;
    double stemWidth = 2.0;
    double arrowLength = 1.0;  // world units, when the length does not vary
    double lengthRatio = 1.0;  // world units per unit of magnitude
    BYTE varyLengthWithMagnitude = 0;
    BYTE varyColorWithMagnitude = 0;
    BYTE useSpecifiedRange = 0;  // colour over rangeMin..rangeMax, not the data range
    double rangeMin = 0.0;
    double rangeMax = 0.0;
    BYTE displayEveryNth = 0;
    std::int32_t nthValue = 3;
    BYTE defaultTinType = 0;
    BYTE default2DMeshType = 0;
    BYTE default2DGridType = 0;
    BYTE default3DMeshType = 1;
    BYTE default3DGridType = 1;
    BYTE defaultXSectionType = 1;
    BYTE optionsRead = 0;  // arReadVectorOptions ran since start-up
    double viewDirection[3] = {0.0, 0.0, 1.0};  // world image of view-space (0, 0, 1) at the last rebuild
};

extern VectorOptions vectorOptions;
