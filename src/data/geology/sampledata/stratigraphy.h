// Contacts from classified sample data: a hole's chain of contacts rebuilt
// so that a contact stands wherever the class of its filtered samples
// changes, the class coming from a range set (1D) or from the soil
// polygons of a chart of two data sets (2D).
#pragma once

#include "data/geology/sampledata/sample_filters.h"

struct Borehole;
struct RangeSet;

// The material id of a value under the set's lines (ascending): the first
// line's at or below it, line k+1's above line k up to line k+1, the
// default material's above the last line (or below -1e37).
int bhiClassifyByRangeSet(const RangeSet* set, double value);

// 1D: classes from the hole's range set; contacts where a contact line is
// crossed. Without lines only the top and bottom contacts stay. 1, or 0
// after the out-of-memory report (contacts linked so far stay).
int bhiCreateStratigraphyFromBreaklines(Borehole** borehole, const double* values, const double* elevations, int k);
// 2D: classes from the soil polygons; contacts halfway between the two
// filtered elevations where the class changes. The elevations are filtered
// here with options, as the caller filtered X and Y.
int bhiCreateStratigraphyFrom2DChart(Borehole** borehole, const double* x, const double* y, int k,
                                     FilterOptions options);
