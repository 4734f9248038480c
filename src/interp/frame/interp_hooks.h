// Services of subsystems that are not part of this program yet, reached
// through entries their subsystem fills when it lands. An empty entry does
// nothing.
#pragma once

struct InHooks {
    // The edit strip's read-out of the cursor's world coordinates.
    void (*ewShowCoordinates)(double x, double y) = nullptr;
};
extern InHooks inHooks;
