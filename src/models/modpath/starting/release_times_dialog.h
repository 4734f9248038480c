// The Release Times dialog: the release times of the first selected
// starting particle, edited as one time or as a table, given to every
// selected particle on OK.
#pragma once

constexpr int kMpReleaseTimesDialog = 234;

void mpReleaseTimesDialog();
