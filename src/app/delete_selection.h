// Deleting the selection (the Delete and Backspace keys and Edit > Delete)
// and storing pending elevation edits.
//
// The selection decides what goes: of the first kind in a fixed priority
// that has a selection, then the drawing objects, particle starting
// locations and canal reaches that are selected. The object subsystems do
// the deleting; each fills its rows of gsDeleteHooks when it is connected.
// A kind whose row is empty counts as nothing selected.
#pragma once

#include "platform/types.h"

// The priority of the kinds, first deleted first.
enum GsDeleteKind : int {
    GS_DELETE_VERTICES,        // TIN vertices, or scatter points in the scatter modules
    GS_DELETE_TRIANGLES,
    GS_DELETE_TINS,
    GS_DELETE_BOREHOLES,
    GS_DELETE_CONTACTS,
    GS_DELETE_SEGMENTS,
    GS_DELETE_SOLIDS,
    GS_DELETE_CROSS_SECTIONS,
    GS_DELETE_3DMESH_ELEMENTS,
    GS_DELETE_3DMESH_BCS,      // boundary nodes, faces or wells: their FEMWATER conditions
    GS_DELETE_2DMESH_NODES,
    GS_DELETE_3DMESH_NODES,
    GS_DELETE_2DMESH_ELEMENTS,
    GS_DELETE_MATERIAL_ZONES,  // only in the 3D mesh module
    GS_DELETE_2DSCATTER_SETS,
    GS_DELETE_3DSCATTER_SETS,
    GS_DELETE_FEATURE_POINTS,
    GS_DELETE_ARCS,
    GS_DELETE_POLYGONS,
    GS_DELETE_KIND_COUNT
};

// Deleted whatever row was chosen, in this order.
enum GsDeleteExtra : int {
    GS_DELETE_LINE_VERTICES,
    GS_DELETE_LINES,
    GS_DELETE_SHAPES,  // rectangles and ovals
    GS_DELETE_TEXTS,
    GS_DELETE_CANAL_REACHES,
    GS_DELETE_EXTRA_COUNT
};

struct GsDeleteRow {
    // Something of the kind is selected.
    bool (*selected)() = nullptr;
    // Deletes the selected objects with whatever the kind's own routine
    // brings along (markers, display caches, boundary lists, labels).
    void (*remove)() = nullptr;
    // Vertices and triangles: every object was selected by Select All, and
    // the fast path that frees the whole list instead.
    bool (*allSelected)() = nullptr;
    void (*removeAll)() = nullptr;
    // Vertices and mesh nodes, and material zones whose deletion takes
    // nodes along: the number of data sets (scalar and vector) of their
    // object; more than one asks before the deletion.
    int (*dataSetCount)() = nullptr;
    // Run after the deletion (vertices, triangles: the TIN contours are out
    // of date).
    void (*afterRemove)() = nullptr;
    // Run after the row whether or not it deleted (mesh nodes: the largest
    // ids recomputed and the display caches marked invalid).
    void (*always)() = nullptr;
    // Arcs: some selected arc borders a polygon (asked about while
    // confirmations are on).
    bool (*bordersPolygon)() = nullptr;
};

struct GsExtraDeleteRow {
    bool (*selected)() = nullptr;
    void (*remove)() = nullptr;
};

struct GsDeleteHooks {
    GsDeleteRow rows[GS_DELETE_KIND_COUNT];
    GsExtraDeleteRow extras[GS_DELETE_EXTRA_COUNT];
};

extern GsDeleteHooks gsDeleteHooks;

// Set when vertices, nodes or grid nodes were moved and their elevation
// data sets are out of date.
extern BYTE pendingElevationEdits;

void gsDeleteSelection();
// Rebuilds the elevation data sets of every object whose elevations were
// edited. Callers test pendingElevationEdits first and clear it after.
void gsUpdateElevationDataSets();
// pendingElevationEdits tested, stored and cleared in one step.
void gsStorePendingElevationEdits();
// The kind gsDeleteSelection would delete now, or -1 when nothing
// deletable is selected.
int gsDeletePriorityKind();
// Something of the kind is selected (a GsDeleteKind), whatever the module;
// the TIN, borehole, solid and scatter set selections are the shell's own
// when their rows do not answer.
bool gsKindHasSelection(int kind);
// The same for an extra (a GsDeleteExtra).
bool gsExtraHasSelection(int extra);
