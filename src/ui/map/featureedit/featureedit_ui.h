// The feature edit commands: Clean on a digitised coverage (the operations
// are data/map/featureedit/featureedit.h's), Delete on arcs and polygons,
// and Arcs -> Cross Sections.
#pragma once

#include "data/map/coverage/coverage.h"
#include "data/map/featureedit/featureedit.h"

// ---- Cleaning ---------------------------------------------------------------------------------

extern CleanOptions feCleanOptions;  // for the run, not saved

// Snaps the selected points to the point nearest a press in the graphics
// window (feiSnapSelectedPointsTo); false when nothing was picked or Escape
// ended the run.
bool feSnapSelectedPoints();
// The Clean command: dialog 253, then the chosen operations.
void feDialogClean();

// ---- Deleting the selection -------------------------------------------------------------------

// The Delete command on arcs: the selected ones, or every arc and polygon
// when all are selected.
void feDeleteAllSelectedArcs();

// ---- Cross sections along arcs ----------------------------------------------------------------

// The Arcs -> Cross Sections command (dialog 225): the selected arcs, or
// every arc, cut through the chosen solids, 3D mesh or 3D grid along their
// traces in the current view. True after OK.
bool feArcsToCrossSections();

// The Delete command on polygons: the selected ones of the current
// coverage, or all but the universal polygon when every other one is
// selected. The arcs stay.
void feDeleteSelectedPolys();

// Fills the Delete command's rows of feature points, arcs and polygons.
void feConnectFeatureEdit();
