// The drawers that the scene drawing calls in subsystems that hold their own
// objects: contours and vectors, grids and their display, boreholes, solids
// and cross sections, the map, the models, particles, plots, images and the
// selection markers, and the few facts about their data that the fixed
// order tests (does a model exist, is a list out of date).
//
// Each subsystem fills its entries when it lands. An empty drawer draws
// nothing and claims nothing (no legend flag, no interruption); an empty
// predicate answers "no". The scene names an empty drawer on stderr once,
// the first time one of its items is asked for.
#pragma once

#include "platform/types.h"

struct Tin;
struct TriList;
struct ContourLabel;
struct Material;

// A drawer that stops its own loop on Escape and reports it in the flag.
using DpInterruptDrawer = void (*)(BYTE* interrupt);
using DpDrawer = void (*)();
using DpPredicate = bool (*)();

struct DpSceneHooks {
    // ---- Images: the drape choice of the registered image (0 not draped)
    // and the computation of its viewport.
    int (*imageDrapeChoice)() = nullptr;
    DpDrawer tmComputeImageViewport = nullptr;

    // ---- 2D grid (drawers of the grid display).

    // ---- Plots.
    DpPredicate observationPlotsExist = nullptr;
    DpDrawer obDisplayAllPlots = nullptr;
};

extern DpSceneHooks dpHooks;

// Names an empty drawer on stderr, once per run.
void dpNoteEmptyDrawer(const char* name);
