// Turning arcs round: the begin and end nodes exchange places and the
// vertices run the other way.
#pragma once

#include "data/map/coverage/coverage.h"

// Reverses one arc. Its polygon sides follow: the polygon that was on its
// right is on its left afterwards, with the side cells relinked in their
// boundary chains, so the polygons' rings and a later Build Polygons are
// the same as before.
void feReverseArc(FeatureArc* arc);

// Feature Objects > Reverse Arc Direction: every selected arc of the
// current coverage, then a redraw of the graphics window.
void feReverseSelectedArcs();
