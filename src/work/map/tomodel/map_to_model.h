// The map's boundary conditions and properties written into the models on
// the 3D grid, for Map -> MODFLOW, Map -> MODPATH and Map -> MT3D: the
// routines that write one feature's attributes into one cell, the stream
// network and the horizontal flow barriers.
#pragma once

#include <vector>

#include "data/map/attributes/feature_attributes.h"
#include "data/models/modflow/modflow_values.h"

struct FeatureArc;
struct FeaturePoint;
struct GridCell;

// ---- One feature's attributes into one cell ------------------------------------------------
// Each returns false only after an out-of-memory report; records already
// added stay.

// The cell's polygon-fraction byte: the largest polygon fraction x 255
// written into it since the last reset. The drivers reset every cell's
// before each coverage's polygons.
BYTE& feiPolyFractionByte(const GridCell* cell);
void feiResetPolyFractions();

// Point and arc-piece conditions (mask bits 1, 4, 8, 16, 128): one record
// per stress period, prepended; `factor` multiplies the conductances.
bool feiAddMODFLOWFpointAttToCell(GridCell* cell, const FpointAtts* atts, double factor, AttPartMask mask);
// Polygon conditions; `area` multiplies the general-head and drain
// conductances, `fraction` weighs recharge and decides which polygon's
// evapotranspiration and layer properties a cell takes. With modflow false
// only the layer properties are applied.
bool feiAddMODFLOWFpolyAttToCell(GridCell* cell, const FpolyAtts* atts, double area, double fraction,
                                 AttPartMask mask, bool modflow);
// Transport source/sink records of a point or arc piece.
bool feiAddMT3DFpointAttToCell(GridCell* cell, const FpointAtts* atts, AttPartMask mask);
// Transport records and areal concentrations of a polygon. `weight` and
// `started` are the cell's entries in the command's per-cell arrays:
// `weight` one double per stress period, the recharge flux R x f of the
// polygons written into the cell so far, and `started` whether the cell's
// recharge concentrations were reset in this command. A cell's recharge
// concentration is the flux-weighted mean sum(c R f) / sum(R f).
bool feiAddMT3DFpolyAttToCell(GridCell* cell, const FpolyAtts* atts, double fraction, AttPartMask mask,
                              double* weight, BYTE* started);
// The polygon's layer properties that it uses, into each model's values
// that the cell holds.
void feiApplyFpolyCellProperties(GridCell* cell, const FpolyAtts* atts);

// ---- Streams --------------------------------------------------------------------------------

// Numbers the stream arcs of the current coverage so that every tributary
// comes before the segment it feeds; arcs no pass can number (a loop,
// three branches leaving a node) are numbered after the rest in list order
// and named in one Warning.
void feNumberStreamArcs();
// One numbering pass from `next`; the number of arcs numbered.
int feiNumberStreamArcsPass(int next);
// The stream arcs ending at the arc's begin node with a lower segment
// number, in the node's arc-end order.
std::vector<FeatureArc*> feiGetUpstreamStreamArcs(const FeatureArc* arc);

// The segment records that one stream arc builds while its pieces are
// converted, one per stress period: made at the first piece that lands in
// an active cell, holding exactly the reaches filled.
struct StreamArcWork {
    std::vector<StreamSegment*> segments;  // by stress period; empty until made
};
// One reach for the cell, in every stress period, into the arc's segments
// (made and sorted into each period's list at its first reach).
bool feiAddMODFLOWFpointStreamAttToCell(GridCell* cell, const FpointAtts* atts, double length,
                                        const FeatureArc* arc, StreamArcWork* work);

// ---- Barriers -------------------------------------------------------------------------------

// The horizontal flow barriers along a barrier arc (of a copy: its
// vertices are rewritten), starting at the corner of `first` nearest the
// begin node.
bool feiAddMODFLOWBarrierArc(FeatureArc* arc, GridCell* first);
// The id of the corner of the cell's face 5 nearest the point.
int feiNearestCellFaceNode(const GridCell* cell, double x, double y, double z);
// The end points of segment n (from 0) of begin node, vertices, end node;
// false past the last.
bool feiGetArcSegment(const FeatureArc* arc, int n, double a[3], double b[3]);
// The next node of the barrier path at position s for the segment a-b:
// the nearest plan neighbour not on the path, or the current node when it
// is nearer still or no neighbour is left.
int feiNextBarrierNode(const std::vector<int>& path, const double a[3], const double b[3], int s);
