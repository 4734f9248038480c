// The volume grid primitive: the 3D grid traced as one primitive. The hit
// test finds where a ray enters the grid's box; what the ray met there is
// kept in the ray's context, never in the shared grid record.
#pragma once

#include "foundation/types.h"
#include "render/raytrace/rt_scene.h"

// selection 0 "Cloud method" stores 1, 1 "Maximum value method" stores 2.
void rtSetVolumeMethod(int selection);
int rtGetVolumeMethod();
void rtSetVolumeDensity(double density);
double rtGetVolumeDensity();

// Whether the ray (world frame; inverse maps it into the grid's frame)
// enters the box of the grid's traced block: *hit 1 with the distance and
// the entry point in the grid's frame, the entry face and cell going into
// the ray's context; else *hit 0. Always 0.
int rtiHitVolumeGrid(RtRayContext* ray, const RtVolumeGrid* grid, const Mtx4x4 inverse, const double origin[3],
                     const double direction[3], double* distance, int* hit, double point[3]);
// The cell of the entry point by the entry face, into ray->volumeCell.
void rtiLocateEntryCell(RtRayContext* ray, const RtVolumeGrid* grid, const double point[3]);
// The node interval lo..lo+1 holding value along one axis, by bisection
// over node indices lo..hi.
int rtiSearchCellX(const RtVolumeGrid* grid, int lo, int hi, double value);
int rtiSearchCellY(const RtVolumeGrid* grid, int lo, int hi, double value);
int rtiSearchCellZ(const RtVolumeGrid* grid, int lo, int hi, double value);

struct RtSample;

// Walks the sample's ray through the grid from the entry point (grid
// frame) to the surface it hit or out of the grid, gathering colour and
// opacity by the volume method; writes the sample's volumeColor and
// opacity bytes. 0.
int rtiMarchVolumeGrid(RtRayContext* ray, RtSample* sample, const RtVolumeGrid* grid, const Mtx4x4 inverse,
                       const double entry[3]);
// The transfer table's colour and opacity at a normalised value.
void rtiTransferLookup(const RtVolumeGrid* grid, double value, double color[3], double* opacity);
// What the volume gathers along the ray so far.
struct RtVolumeGather {
    double color[3] = {0, 0, 0};
    double opacity = 0.0;
    double largest = 0.0;  // maximum value method
};
// Adds the segment from p0 (value s) to p1 (value e) to the gather.
void rtiIntegrateSegment(const RtVolumeGrid* grid, const double p0[3], double s, const double p1[3], double e,
                         RtVolumeGather* gather);
// Bilinear value on face (0..5 as the entry faces) of cell, and trilinear
// value inside cell, at point (grid frame).
double rtiFaceValue(const RtVolumeGrid* grid, const int cell[3], int face, const double point[3]);
double rtiCellValue(const RtVolumeGrid* grid, const int cell[3], const double point[3]);
