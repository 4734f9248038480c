// A TIN from borehole data extrapolated over an outline: the outline
// densified, its points given elevations by gradient-weighted inverse
// distance from the data points, the data points inside added and locked;
// trimmed, also the Voronoi boundary between the holes with data and those
// without forced in as breaklines and only the data holes' cells kept; the
// result split into one TIN per piece. The data points are handed in (the
// interface passes the selected contacts); only the breaklines are drawn
// as they are forced, through the TIN's drawing hooks.
#pragma once

#include <vector>

#include "foundation/types.h"

struct BoreholeContact;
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

// A TIN over the extrapolation polygon in the active (empty) TIN: the
// polygon densified so that no piece is longer than minDistance, its points
// given elevations by gradient-weighted inverse distance from the data
// points (the contacts given, in their order, or every hole's water table
// when contacts is null), and the data points inside added and locked.
// Option 3 also puts in the Voronoi boundary between the holes with data
// and those without, as breaklines, and keeps only the triangles inside the
// data holes' cells. The TIN is then split into one TIN per piece. *failed
// tells the caller not to draw; a failed run leaves no half-built TIN.
void bhExtrapolateTin(int option, const std::vector<const BoreholeContact*>* contacts, double minDistance,
                      bool* failed);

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
