// The sample-data dialogs of the Boreholes menu.
#pragma once

#include "geology/sampledata/sample_filters.h"

// "Sample Data -> 3D Scatter Points...": dialog 156, then on OK the
// conversion into a new 3D scatter set. Without a hole or a sample data set
// a Warning and nothing opens.
void bhSampleDataToScatterPoints();

// Greys and enables the filter controls of dialog 156 for a hole of n samples.
void bhiEnableScatterFilterControls(const FilterOptions& options, int n);
