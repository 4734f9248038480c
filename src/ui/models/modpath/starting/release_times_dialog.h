// The Release Times dialog: the release times of the first selected
// starting particle, edited as one time or as a table, given to every
// selected particle on OK.
#pragma once

#include <vector>

constexpr int kMpReleaseTimesDialog = 234;

void mpReleaseTimesDialog();

// What the single choice of a release-time list keeps: its first time
// alone. A list emptied in the time table has none, so it starts again
// from 0.0. Returns that time.
double mpiKeepFirstReleaseTime(std::vector<double>* times, int* count);
