// TINs from borehole data: a surface through the selected contacts or
// through the holes' water tables, the selected contacts added to the
// active TIN, the method dialog both commands share, and the outline of the
// current map coverage that extrapolation runs out to.
#pragma once

#include <vector>

#include "foundation/types.h"

struct Borehole;
struct Tin;
struct TinEdge;
struct VertexList;

// The outline the extrapolation runs out to: an open ring (the closing
// edge runs from the last point back to the first); only x and y count.
// Empty means no polygon.
struct ExtrapolationPolygon {
    std::vector<Mpoint3> points;
    int count = 0;
};
extern ExtrapolationPolygon extrapolationPolygon;

// The TIN methods of the method dialog.
enum BhTinMethod : int {
    bhTinFrom2DMesh = 0,
    bhTinSimple = 1,
    bhTinExtrapolate = 2,
    bhTinExtrapolateTrimmed = 3,
};

// Boreholes > Contacts -> TIN... and Watertable -> TIN...
void bhMakeTinFromContacts();
void bhMakeTinAtWatertable();
// Dialog 35 (contacts) or 45 (water table): the method, and the minimum
// distance for the extrapolating methods. Without a coverage outline and
// without a 2D mesh the dialog is not shown and the method is simple.
int bhAutoExtrapolationDialog(int dialog, double* minDistance, bool* cancelled);
// True, after one Stop per place, when two of the first `count` selected
// contacts lie at the same x and y.
bool bhCheckDuplicateContactLocations(int count);

// Where the hole's water table is; false, after a Stop naming the hole, when
// it or its elevation is not a number.
bool bhiWaterTablePoint(const Borehole* borehole, double* x, double* y);
// The selected contacts (or, for the water table, every hole's water
// table) put into the active TIN: a vertex at the same plan position takes
// the new z and is locked; other points become new locked vertices.
void bhAddContactsToTin(bool waterTable);

// The outline of the current coverage copied into extrapolationPolygon;
// false when the coverage has none.
bool bhiFillExtrapolationPolygon();
// Draws the polygon away in the background colour and frees it.
void bhiEraseExtrapolationPolygon();

// A TIN over the extrapolation polygon in the active (empty) TIN: the
// polygon densified so that no piece is longer than minDistance, its points
// given elevations by gradient-weighted inverse distance from the data
// points (the selected contacts, or the water tables), and the data points
// inside added and locked. Option 3 also puts in the Voronoi boundary
// between the holes with data and those without, as breaklines, and keeps
// only the triangles inside the data holes' cells. The TIN is then split
// into one TIN per piece. *failed tells the caller not to draw; a failed
// run leaves no half-built TIN.
void bhMakeTinWithAutoextrapolation(int option, bool fromContacts, double minDistance, bool* failed);

// Cuts each edge of the chain to the parts inside extrapolationPolygon; the
// crossing points are new vertices of `extra`. An edge crossing the outline
// any number of times keeps every inside part. False when out of memory.
bool bhiTrimEdgesToPolygon(TinEdge** chain, VertexList* extra);
// True when the TIN's triangles fall into pieces joined by no edge; the
// piece of the first boundary triangle is then marked (workMark).
bool bhiTinHasSeveralPieces(Tin* tin);
// Splits the active TIN until one piece is left in it: each other piece
// becomes a new TIN, named after it with " 2", " 3", ..., and the active
// one gets " 1". Every piece owns its vertices; a vertex where two pieces
// touch is copied. False when out of memory.
bool bhiSplitTinPieces();
