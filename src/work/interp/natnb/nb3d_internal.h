// Inside 3D natural neighbour interpolation: the Voronoi cell volumes and
// the pieces the evaluation and the tests share.
#pragma once

#include <vector>

#include "data/mesh/tetra.h"
#include "data/tin/tin.h"

// The clipped Voronoi volume of a vertex of the current tetrahedralisation:
// cells that are closed and whose corners lie in the window are measured
// from the circumcentres around the vertex, any other cell is the window
// box cut by the bisector planes of the vertex's Delaunay neighbours. 0 for
// a vertex without tetrahedra.
double nbiComputeVoronoiVolume(TinVertex* vertex);
// Set (after the out-of-memory report) when a volume could not be had; the
// caller clears it and stops rather than weigh with a volume of 0.
extern bool nbiVolumeOutOfMemory;
// The two paths by name, so that tests can hold one against the other.
double nbiClosedVoronoiVolume(TinVertex* vertex);
double nbBoundaryVoronoiVolume(TinVertex* vertex);
// The area of the Voronoi face between V and its neighbour W, from the
// circumcentres of the ring of tetrahedra around the edge VW that starts at
// T; u is the unit vector from V to W. False, with an area of 0 and no
// message, when the ring is open (a damaged tetrahedralisation).
bool nbiComputeInteriorSurfaceArea(Tetra* tetra, TinVertex* v, TinVertex* w, const double u[3], double* area);
// Set by a volume that met an open ring (its face counted as 0); the set-up
// and the evaluation clear it before and report it after, once.
extern bool nbiVolumeRingOpen;
// What the set-up and the evaluation say of an open ring.
extern const char* const nbiOpenRingMessage;
// Whether the vertex is a corner of a hull face.
bool nbiIsVertexOnTetraHull(const TinVertex* vertex);

// det[b - a, c - a, d - a] / 6.
double nbiSignedTetraVolume(const double a[3], const double b[3], const double c[3], const double d[3]);

// The volumes the point P takes from the cells of its natural neighbours,
// by clipping P's new cell directly (for points where the circumcentre
// formula cancels badly); returns the new cell's volume, 0 when the cell
// is not closed within a box of side up to 4^7 x 2 reach.
double nbiStolenVolumes(double px, double py, double pz, const std::vector<TinVertex*>& around, double reach,
                        std::vector<double>* stolen);
