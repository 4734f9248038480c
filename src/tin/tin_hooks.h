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
};

extern TinHooks tnHooks;

// Raises the program-wide elevation-rebuild flag.
void tniRaiseDataSetsChanged();
