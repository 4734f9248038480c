// What the view asks of the subsystems above it: the toolkit's Escape poll
// and redraw request (rdHooks); for each kind of object that keeps on-screen
// flags or screen positions, the steps that refresh them; the local frames
// of the grids, which the plot axes and their extents walk can follow; a
// view mode that answers View Previous itself; and the value range of the
// colour ramp (rdObjectHooks). The render core knows these only as slots:
// each subsystem's interface fills its own when it is connected
// (app/wiring.cpp).
//
// An empty entry contributes nothing: a kind without steps keeps its flags
// as they are, the Escape key never interrupts, no grid frame exists, View
// Previous swaps the views. Entries whose absence changes what the user
// sees (a redraw request, a value range, a grid frame's transform) are
// named once on stderr when they are first needed.
#pragma once

#include "platform/types.h"

struct NodeList;
struct ElementList;

// The kinds whose records keep on-screen flags or cached screen positions,
// in the order they are refreshed.
enum RdViewKind {
    RD_KIND_TINS,
    RD_KIND_GRID_2D,
    RD_KIND_GRID_3D,
    RD_KIND_MESH_2D,
    RD_KIND_MESH_3D,
    RD_KIND_COUNT
};

struct RdViewSteps {
    // Sets each record's on-screen flag from where it lands in a canvas of
    // width x height pixels (see vwPointOnScreen).
    void (*cull)(double width, double height) = nullptr;
    // Marks every shown record on screen (a picture drawn whole, whatever
    // the window shows).
    void (*markAllOnScreen)() = nullptr;
    // Projects the records' cached screen positions again.
    void (*projectScreenPositions)() = nullptr;
};

// Where a grid's local frame lies in the world: its origin and the angle
// of its rows, degrees.
struct RdGridFrame {
    double origin[3];
    double angle;
};

struct RenderHooks {
    // Window toolkit: -1 when the Escape key is down (after a beep), else
    // 0; a forced redraw of a toolkit window.
    int (*gnCheckAbort)() = nullptr;
    int (*tkRequestRedraw)(int window) = nullptr;

    // Meshes: the node and element lists of the 2D (0) or 3D (1) mesh, null
    // without a mesh; for the menus and dialogs that count them (the view
    // and the scene ask the meshes' own steps instead).
    NodeList* (*meshNodeList)(int is3D) = nullptr;
    ElementList* (*meshElementList)(int is3D) = nullptr;

    // The registered image decides the margin of Frame Image: true when the
    // scene's extents are the image's own.
    bool (*tmSceneExtentsMatchImage)() = nullptr;
};

extern RenderHooks rdHooks;

// What the view asks of the subsystems that hold objects, apart from the
// toolkit's services above (a test that stands in for those leaves these
// as the wiring made them).
struct RdObjectHooks {
    RdViewSteps kinds[RD_KIND_COUNT];

    // The local frame of the 2D (0) or 3D (1) grid: false when that grid has
    // no cells; points into and out of the frame (see vwWorldToGridFrame).
    bool (*gridFrame)(int is3D, RdGridFrame* frame) = nullptr;
    void (*worldToGridFrame)(double x, double y, double z, double* gx, double* gy, double* gz, int is3D) = nullptr;
    void (*gridFrameToWorld)(double gx, double gy, double gz, double* x, double* y, double* z, int is3D) = nullptr;

    // A view mode that keeps views of its own (the 3D grid's ortho slices):
    // true when it took View Previous itself.
    bool (*takePreviousView)() = nullptr;

    // The value range of the colour ramp: the user's fringe range or that
    // of the active scalar data, or for vectors their colour range; min
    // 1e37 and max -1e37 when there is none.
    void (*valueRange)(int isVector, double* minimum, double* maximum) = nullptr;
};

extern RdObjectHooks rdObjectHooks;

// gnCheckAbort, or 0 while the toolkit is not connected.
int rdCheckAbort();
// tkRequestRedraw; named on stderr while the toolkit is not connected.
void rdRequestRedraw(int window);
// Names an empty entry on stderr, once per run.
void rdNoteEmptyHook(const char* name);
// The name of a view kind, for messages and the wiring test.
const char* rdViewKindName(int kind);

// Connects the renderer to the settings passes and the clipboard copies
// (see app/wiring.h).
void renderConnect();
