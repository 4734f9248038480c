// What the records ask of the display geometry made from them, which lies
// above the data: the vector arrows rebuilt after a vector data set or the
// grid changed, the iso-surfaces brought up to date after new values, the
// contour intervals set from the range of a TIN made active. The shell's
// wiring fills daDisplayHooks when it connects (zuvConnectUpkeep). Without
// it (programs of the data alone) there are no arrows, iso-surfaces or
// contours to keep, and each call does nothing.
#pragma once

struct DaDisplayHooks {
    void (*arCreateArrows)(int kind) = nullptr;
    void (*isUpdateIsoSurfaces)(int meshFlag) = nullptr;
    void (*cnInitContourIntervals)(double dataMax, double dataMin) = nullptr;
};
extern DaDisplayHooks daDisplayHooks;

// Rebuilds the arrow lists of an ArrowKind (data/display/vector_options.h).
void daCreateArrows(int kind);
// The iso-surfaces of the 3D mesh (meshFlag 1) or the 3D grid (0).
void daUpdateIsoSurfaces(int meshFlag);
void daInitContourIntervals(double dataMax, double dataMin);
