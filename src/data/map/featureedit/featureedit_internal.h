// Shared by the topology edits and the cleaning.
#pragma once

#include "data/map/coverage/coverage.h"

// Splits the arc at its vertex, which becomes the node between the arc
// and the new piece that is returned; null (nothing changed) when the
// vertex is not the arc's. For callers that know the arc already.
FeatureArc* feiSplitArcAtVertex(FeaturePoint* vertex, FeatureArc* arc);
