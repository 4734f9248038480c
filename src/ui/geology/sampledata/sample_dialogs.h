// The sample-data dialogs of the Boreholes menu.
#pragma once

#include <cstdint>

#include "data/geology/sampledata/sample_filters.h"

struct Borehole;

// "Sample Data -> 3D Scatter Points...": dialog 156, then on OK the
// conversion into a new 3D scatter set. Without a hole or a sample data set
// a Warning and nothing opens.
void bhSampleDataToScatterPoints();

// The controls of the filter method in force (ids as in dialogs 156 and
// 157) for a hole of n samples, n at least 1.
void bhiEnableFilterMethodControls(int window, const FilterOptions& options, int n);
// The filter fields of dialogs 156 and 157 as last shown, to notice edits
// typed into them.
struct BhFilterFields {
    std::int32_t average = 1, skip = 0;
    double angle = 0.0, percent = 0.0;
};
// Takes the typed values of the method's fields that differ from those last
// shown, clamped to their limits (n the hole's sample count); true when any did.
bool bhiTakeTypedFilterEdits(int window, FilterOptions& options, int n, const BhFilterFields& last);
// One step of an arrow button (code its control id), held to its limits;
// false for any other code.
bool bhiStepFilterArrow(int code, FilterOptions& options, int n);
// Shows the four fields and remembers them as shown.
void bhiShowFilterFields(int window, const FilterOptions& options, BhFilterFields& last);
// Greys and enables the filter controls of dialog 156 for a hole of n samples.
void bhiEnableScatterFilterControls(const FilterOptions& options, int n);

// "Sample Data -> Stratigraphy...": dialog 157. OK gives every hole with
// samples the contacts of its classified samples; Cancel puts the holes,
// their sample data sets and the range sets back as they were. 1, or 0
// after the out-of-memory report.
int bhSampleDataToStratigraphy();
// Greys, shows and hides the controls of dialog 157.
void bhiEnableStratigraphyControls(const FilterOptions& options, int n);
// Fills list box `control` with the range sets' names and selects the
// borehole's set, which becomes the current set.
void bhiFillRangeSetList(int window, int control, Borehole* borehole);
// Fills the whole canvas with the colour and fill pattern.
void bhiDrawMaterialSwatch(int window, int control, int colour, int pattern);
