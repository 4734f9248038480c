// Placing DXF entities: object axes, the insert chain's matrix and offset,
// and the guard that keeps a block from placing itself without end.
#pragma once

#include <array>
#include <vector>

#include "foundation/transform.h"
#include "data/map/dxf/dxf.h"

// Deeper chains of distinct blocks are not followed: no drawing needs them
// and the recursion must stay within the stack.
constexpr int kDxfMaxInsertDepth = 128;

// The blocks on the insert chain being followed (one thread).
extern std::vector<const DxfBlock*> dxiInsertChain;

// The block an insert places, or null when it is missing, already on the
// chain (a block inserting itself adds nothing) or the chain is too deep.
const DxfBlock* dxiEnterableBlock(const DxfInsert* insert);

// The most copies one MINSERT draws; an array of more is drawn in part and
// said so when the file is read (a hostile count must not hold the
// drawing for ever).
constexpr long long kDxfMaxInsertCopies = 65536;

// The copies an insert draws: its columns times its rows (a count below 1
// is 1), at most kDxfMaxInsertCopies. *whole false when the array has more.
int dxiInsertCopies(const DxfInsert* insert, bool* whole = nullptr);

// The inner insert's transform for its copy number `copy` (row by row):
// T = P A (M2 M1) about the block's base point (scaled by M1, then rotated
// by M2, then taken from the insert's object coordinates to the world's by
// its axes A), O' = P A (insertion point + the copy's place in the array -
// base) + O, scales and rotation accumulated.
void dxiInsertPlacement(const DxfInsert* insert, const DxfBlock* block, const InsertTransform& outer,
                        InsertTransform* inner, int copy = 0);

// Whether an entity on that layer is drawn: a layer off in its file
// (negative colour), frozen, or hidden in the Display Options draws nothing.
// Inside a block an entity on layer "0" is drawn on the insert's layer
// (insertLayer, -1 outside blocks).
bool dxiLayerDrawn(int layer, int insertLayer = -1);
// The layer an entity of a block takes for its colour, visibility and
// export: its own, or on layer "0" the insert's.
int dxiEffectiveLayer(int layer, int insertLayer);

extern const Mtx4x4 dxiIdentity;

// p through the entity's axes (when axes is set), then m, then the offset.
// The drawing's own entities pass the identity, which leaves p as it is.
inline void dxiPlace(double p[3], const Mtx4x4* axes, const double offset[3], const Mtx4x4 m) {
    if (axes) utMtxTransformPoint(p, *axes);
    if (m != dxiIdentity) utMtxTransformPoint(p, m);
    p[0] += offset[0];
    p[1] += offset[1];
    p[2] += offset[2];
}

void dxiTopLevelTransform(InsertTransform* t);

// ---- Polylines as points ----------------------------------------------------------------

// Every arc of a polyline is drawn, traced and converted as this many
// chords, as the screen draws an arc.
constexpr int kDxfArcChords = 16;

// The arc a vertex's bulge makes to the next vertex in the object
// coordinates, at the first vertex's z: its centre, radius and angles in
// degrees (the end above the start), the polyline's axes. *reversed when it
// runs from `to` back to `from` (a negative bulge). False when the chord is
// 0 long or the bulge gives no arc.
bool dxiBulgeArc(const DxfPolyline* pl, const DxfVertex* from, const DxfVertex* to, DxfArc* arc, bool* reversed);
// Point i (0 to kDxfArcChords) of the arc in its object coordinates.
void dxiArcPoint(const DxfArc& arc, int i, double p[3]);

// The vertices a 2D polyline runs through, in file order: a spline-fit
// polyline's fitted vertices without its frame (the frame when it has no
// fitted ones), every vertex of any other.
std::vector<const DxfVertex*> dxiOutlineVertices(const DxfPolyline* pl);
// Whether the polyline is a 2D one (neither a 3D polyline nor a mesh),
// whose points lie in its object coordinates.
inline bool dxiIsPlanarPolyline(const DxfPolyline* pl) { return !(pl->flags & (8 | 16)); }
// A 2D polyline as the points it is drawn through, in its object
// coordinates: its vertices and the inner points of every bulge's arc (the
// last vertex's to the first too, when it is closed). A closed outline
// does not repeat its first point.
std::vector<std::array<double, 3>> dxiPolylineOutline(const DxfPolyline* pl);
// The points a polyline is turned into: a 2D one's outline, any other's
// vertices as they are.
std::vector<std::array<double, 3>> dxiPolylinePoints(const DxfPolyline* pl);
