// Point sources/sinks made from the flow model's boundary conditions:
// constant-head cells (type 0), wells (1), river or stream cells (2) and
// general-head cells (3) that have no point source/sink yet become new
// ones, with zero concentrations, in every stress period.
#pragma once

#include <vector>

struct GridCell;

// One point source/sink to be made: its cell, type and one concentration
// per mobile species (at least one).
struct PointSourceSinkCandidate {
    GridCell* cell = nullptr;
    int type = 0;
    std::vector<double> concentrations;
};

// The cells of one type that still lack a point source/sink in the first
// stress period, each cell once, in the flow model's order (cell id for
// constant heads, list and reach order otherwise), into *candidates; their
// number. 0, with the list emptied, after the out-of-memory report
// "mtiNumberNonInitializedFromModflow".
int mtiNumberNonInitializedFromModflow(std::vector<PointSourceSinkCandidate>* candidates, int type);
// Appends one new point source/sink per candidate at the end of every
// stress period's list, in candidate order. Every record is made before
// any is linked, so a failure (reported as
// "mtiInitializePointSourceSinkFromModflow") changes no period.
bool mtiInitializePointSourceSinkFromModflow(const std::vector<PointSourceSinkCandidate>& candidates);
