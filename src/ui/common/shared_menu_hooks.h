// What the shared Edit and Display menus and the model checker ask of the
// subsystems that own the objects: each fills its entries when it
// connects (app/shared_menus.h runs the menus).
#pragma once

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
