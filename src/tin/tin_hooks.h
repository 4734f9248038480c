// What the TINs ask of subsystems that are not connected to them yet: the
// program-wide elevation-rebuild flag. An empty entry
// does nothing.
#pragma once

#include <cstdint>

struct TinHooks {
    // The program-wide elevation-rebuild flag.
    std::uint8_t* fnDataSetsChanged = nullptr;
};

extern TinHooks tnHooks;

// Raises the program-wide elevation-rebuild flag.
void tniRaiseDataSetsChanged();
