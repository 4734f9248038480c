// Selection state that the settings reset on a fresh start.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct TinVertex;

struct TinSelectionState {
    std::int32_t selectedVertexCount = 0;
    std::int32_t selectedTriangleCount = 0;
    TinVertex* pickedVertex = nullptr;
    // Holds 1 while at least one vertex is selected and 0 otherwise; it does not mean that all of
    // them are.
    BYTE verticesSelected = 0;
    BYTE trianglesSelected = 0;
};

struct MeshSelectionState {
    std::int32_t selectedElementCount = 0;
    BYTE nodesSelected = 0;
    BYTE elementsSelected = 0;
};

extern TinSelectionState tinSelectionState;
extern MeshSelectionState meshSelectionState;
