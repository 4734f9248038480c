// What the TINs ask of subsystems that are not connected to them yet: the
// program-wide elevation-rebuild flag and the
// materials editor. An empty entry does nothing.
#pragma once

#include <cstdint>

struct TinHooks {
    // The program-wide elevation-rebuild flag.
    std::uint8_t* fnDataSetsChanged = nullptr;
    // The Materials Editor; it leaves its choice in mlCurrentMaterial.
    void (*mlMaterialsEditorDialog)() = nullptr;
    // The vector options dialog (by object kind: 0 TIN, 1 2D mesh, 2 3D
    // mesh, 3 2D grid, 4 3D grid); it answers whether it changed something.
    // Empty: its buttons are greyed.
    bool (*arVectorOptionsDialog)(int kind) = nullptr;
};

extern TinHooks tnHooks;

// Raises the program-wide elevation-rebuild flag.
void tniRaiseDataSetsChanged();
