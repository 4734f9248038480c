// The feature edit commands: cleaning a digitised coverage (coincident
// nodes, crossing arcs, dangling and duplicate arcs), Delete on arcs and
// polygons, and Arcs -> Cross Sections.
#pragma once

#include "data/map/coverage/coverage.h"
#include "data/map/featureedit/featureedit.h"

// ---- Cleaning ---------------------------------------------------------------------------------

extern CleanOptions feCleanOptions;  // for the run, not saved

void feCleanCoincidentNodeAndVertices(double tolerance);
int feIntersectAllArcs();
int feIntersectSelectedArcs();
bool feSplitArcAtSelfIntersection(FeatureArc* arc);
bool feSplitArcsAtIntersection(FeatureArc* a, FeatureArc* b);
int feRemoveDanglingArcs(double minimumLength);
// Snaps the selected points to the point nearest a press in the graphics
// window; false when nothing was picked or Escape ended the run.
bool feSnapSelectedPoints();
// The same with the target already picked.
bool feiSnapSelectedPointsTo(FeaturePoint* target);
// The Clean command: dialog 253, then the chosen operations.
void feDialogClean();
// Arcs joining the same two nodes through the same vertices, all but the
// first deleted.
void feRemoveDuplicateArcs(Coverage* coverage);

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
