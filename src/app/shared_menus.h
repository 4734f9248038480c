// The Edit, Display and View popups shared by every module, their
// enabling, and what they ask of subsystems that hold the objects.
#pragma once

#include "platform/types.h"

// Module subsystems fill their entries when they are connected (index: the
// module's menu index 0..9, module code - 3). A command whose entry is
// empty is greyed; reached anyway it says it is not available.
struct GsSharedMenuHooks {
    // Delete All: every object of the module (and what goes with them).
    void (*deleteAll[10])() = {};
    // Display Opts: the module's display options dialog; true when it was
    // not cancelled (or, for the map, when something changed).
    bool (*displayOptions[10])() = {};
    // The model checker window: the kind open (1 MODFLOW, 2 FEMWATER, 3
    // MODPATH, 4 MT3D, 5 3D mesh quality, 6 SEEP2D) or 0, and closing it
    // as by its Done button.
    int (*openModelChecker)() = nullptr;
    void (*closeModelChecker)() = nullptr;
    // The shaded renderer's cached scene marked out of date.
    void (*invalidateShadedScene)() = nullptr;
};
extern GsSharedMenuHooks gsSharedMenuHooks;

// A command whose subsystem is not part of this build. Its item is greyed
// by the enabling pass, so this is reached only through a path that does
// not look at menus; it says so instead of doing nothing.
void gsCommandNotBuilt();

void gsiDeleteAll();
void gsiDisplayOptions();
void gsiBackgroundColor();
void gsiSelectAll();
// Edit > Select With Poly: a polygon of up to 100 points, then the polygon
// selection of the current tool.
void gsiSelectWithPoly();
// View > Viewing Mode: the 3D grid between general and ortho mode.
void gsiSwitchOrthoMode();

// Whether Edit (1), Display (2) or View (3) item can be carried out in the
// module of that menu index in this build.
bool gsSharedCommandBuilt(int menuIndex, int menu, int item);

// The Hide, Show and Isolate switches: the Display item and the palette
// button of each.
void gsDisableHide();
void gsEnableHide();
void gsDisableShow();
void gsEnableShow();
void gsDisableIsolate();
void gsEnableIsolate();
