// The rows through which Delete and Delete All reach each kind of selected
// object: every subsystem fills the rows of its own objects when it
// connects, and the shell's Delete (app/delete_selection.h) walks them.
#pragma once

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
