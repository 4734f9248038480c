// What the TINs ask of subsystems that are not connected to them yet: the
// program-wide elevation-rebuild flag and the option dialogs. An empty entry
// does nothing.
#pragma once

#include <cstdint>

struct TinHooks {
    // The program-wide elevation-rebuild flag.
    std::uint8_t* fnDataSetsChanged = nullptr;
    // The option dialogs of contours, vectors (by object kind: 0 TIN, 1 2D
    // mesh, 2 3D mesh, 3 2D grid, 4 3D grid) and colour fringes; each
    // answers whether it changed something. Empty: their buttons are greyed.
    bool (*cnContourOptionsDialog)(int kind) = nullptr;
    bool (*arVectorOptionsDialog)(int kind) = nullptr;
    bool (*cnColorFringeOptionsDialog)() = nullptr;
};

extern TinHooks tnHooks;

// Raises the program-wide elevation-rebuild flag.
void tniRaiseDataSetsChanged();
