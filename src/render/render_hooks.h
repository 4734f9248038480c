// What the view and the scene drawing ask of subsystems that hold their own
// objects and services: the toolkit's Escape poll and redraw request, the
// data ranges of the data sets, the mesh and grid display lists, and one
// step of the scene extents walk for each kind of object that its own
// subsystem walks.
//
// Each subsystem fills its entries when it is connected. An empty entry
// contributes nothing: its objects enter no extents, the Escape key never
// interrupts, no range is known. Entries whose absence changes what the
// user sees (a redraw request, a data range) are named once on stderr
// when they are first needed.
#pragma once

#include "platform/types.h"

struct NodeList;
struct ElementList;
struct TriList;
struct VwExtentsWalk;

struct RenderHooks {
    // Window toolkit: -1 when the Escape key is down (after a beep), else
    // 0; a forced redraw of a toolkit window.
    int (*gnCheckAbort)() = nullptr;
    int (*tkRequestRedraw)(int window) = nullptr;

    // Meshes: the node and element lists of the 2D (0) or 3D (1) mesh, null
    // without a mesh; their vector-arrow lists; the 3D mesh shell; its
    // boundary lists, their up-to-date flag and their rebuild.
    NodeList* (*meshNodeList)(int is3D) = nullptr;
    ElementList* (*meshElementList)(int is3D) = nullptr;


    // Steps of the scene extents walk (see scene_extents.h) for objects of
    // other subsystems. Each takes its objects into the walk with
    // vwWalkPoint, vwWalkBox and vwWalkTextCorners and returns whether it
    // counts as found, as the walk's table says for its step.
    //
    // The registered image widens viewExtents (only) by its rectangle; see
    // the image module. Called in plan view.
    bool (*tmExtendSceneExtentsByImage)(BYTE* viewFirst) = nullptr;
    bool (*tmSceneExtentsMatchImage)() = nullptr;
};

extern RenderHooks rdHooks;

// gnCheckAbort, or 0 while the toolkit is not connected.
int rdCheckAbort();
// tkRequestRedraw; named on stderr while the toolkit is not connected.
void rdRequestRedraw(int window);
// Names an empty entry on stderr, once per run.
void rdNoteEmptyHook(const char* name);

// Connects the renderer to the settings passes and the clipboard copies
// (see app/wiring.h).
void renderConnect();
