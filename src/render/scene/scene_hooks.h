// The registry of the scene's item drawers. The pass draws fixed slots in
// a fixed order; the interface of the subsystem that holds a slot's
// objects fills it when it is connected (app/wiring.cpp). The render core
// knows the order and the slots' names, not what they draw.
//
// A slot is drawn when its predicate is empty or answers true. A slot
// without a drawer draws nothing; when its predicate is filled and answers
// true there was something to draw, and the pass names the slot once on
// stderr. A slot left wholly empty belongs to a subsystem that holds no
// objects (not built, or not connected): nothing to draw, nothing to say.
//
// Beside the slots, the services the pass asks of the DXF export: the
// layer each item is written on, and the end of the file with the pass.
#pragma once

#include "platform/types.h"

// The slots in the order of the pass. The drawing grid, the plot axes, the
// legends and the orientation triad are the core's own and come after the
// plots; the selection markers are drawn last, on top of everything.
enum DpSceneSlot {
    DP_SLOT_IMAGE_VIEWPORT,  // the registered image's viewport, before anything is drawn (while it is shown undraped)
    DP_SLOT_BOREHOLES,
    DP_SLOT_TINS,
    DP_SLOT_GRID_2D,
    DP_SLOT_MESH_2D,
    DP_SLOT_GRID_3D,
    DP_SLOT_MESH_3D,
    DP_SLOT_SOLIDS,
    DP_SLOT_CROSS_SECTIONS,
    DP_SLOT_ISO_SURFACES,
    DP_SLOT_SCATTER_3D,
    DP_SLOT_SCATTER_2D,
    DP_SLOT_DXF,
    DP_SLOT_MAP,
    DP_SLOT_GRID_FRAME,
    DP_SLOT_PARTICLES,
    DP_SLOT_PLOTS,  // the observation plots, while any exist
    DP_SLOT_SELECTION_MARKERS,
    DP_SLOT_COUNT
};

// What the drawers of one pass tell the legends: which colour-ramp legends
// explain what was drawn.
struct DpLegendFlags {
    BYTE sampleRamp = 0;
    BYTE isoSurfaces = 0;
    BYTE contours = 0;
    BYTE vectors = 0;
};

// One pass in progress.
struct DpScenePass {
    // Set by a drawer whose own loop the user stopped with Escape.
    BYTE interrupt = 0;
    // Set when a display list's drawing was stopped by Escape: the later
    // lists of the pass are skipped.
    BYTE trilistAbort = 0;
    DpLegendFlags legends;
};

struct DpSceneDrawer {
    // Whether there is anything to draw now; empty: the drawer decides.
    bool (*shown)() = nullptr;
    // Draws the slot's items; false when the user stopped the pass.
    bool (*draw)(DpScenePass* pass) = nullptr;
    // Called after every pass, drawn whole or stopped, before an export
    // is ended (faults met while drawing are told once the picture is
    // complete).
    void (*afterPass)() = nullptr;
};

extern DpSceneDrawer dpSceneDrawers[DP_SLOT_COUNT];

// The slot's name ("TINs", "2D grid", ...), for messages and the wiring test.
const char* dpSceneSlotName(int slot);

struct DpSceneHooks {
    // DXF export: makes the name the current layer, first turning it in
    // place into a valid layer name.
    void (*setLayerName)(char* name) = nullptr;
    // DXF export: the pass has ended, drawn whole or stopped by the user;
    // an open export is then ended or cancelled.
    void (*endPass)(bool stopped) = nullptr;
};

extern DpSceneHooks dpHooks;

// Names an empty drawer on stderr, once per run.
void dpNoteEmptyDrawer(const char* name);
// A new run names them again (the program's start calls it).
void dpForgetEmptyDrawerNotes();

// ---- What the drawers share ---------------------------------------------------------------
// The layer names an item is drawn on (and, during a DXF export, written
// on): a base name for an object, and an item's layer of the base and a
// suffix. Names are cut at 255 characters, never overrun.

void dpSetBaseLayer(const char* prefix, const char* name = "");
void dpSetLayer(const char* suffix);
// A layer named without a base: prefix, name and suffix.
void dpSetFullLayer(const char* prefix, const char* name, const char* suffix);

// One row of an object's items: when shown, its layer and its drawer.
void dpDrawItem(bool shown, const char* suffix, void (*drawer)());
// A row whose drawer takes the pass's interrupt flag: false when the user
// stopped it.
bool dpDrawCheckedItem(DpScenePass* pass, bool shown, const char* suffix, void (*drawer)(BYTE* interrupt));
