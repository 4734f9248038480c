// Scatter sets: the global lists of 2D and 3D scatter sets.
#pragma once

#include <cstdint>

#include "render/display_style.h"
#include "tin/tin.h"

struct ScatterSet {
    ScatterSet* next;
    VertexList vertices;  // the points, with the set's data set lists
    char name[256];
    DisplayStyle style;     // the symbol of the set's points (kind 4)
    std::uint8_t selected;  // non-zero while the set is selected
    std::uint8_t visible;   // the set is drawn
};

extern ScatterSet* scFirst2DScatterSet;
extern ScatterSet* scFirst3DScatterSet;
