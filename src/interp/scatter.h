// Scatter sets: the global lists of 2D and 3D scatter sets.
#pragma once

#include <cstdint>

struct ScatterSet {
    ScatterSet* next;
    char name[256];
    std::uint8_t selected;  // non-zero while the set is selected
};

extern ScatterSet* scFirst2DScatterSet;
extern ScatterSet* scFirst3DScatterSet;
