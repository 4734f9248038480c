// The sample data sets of the borehole module and what the imports that
// fill them (Hogentogler cone penetration files, SCAPS penetrometer files
// of either layout, and the program's own sample data file) write with.
//
// Each measured quantity is one scalar data set of boreholeDataSets (one
// step, time 0) holding the values of every hole's samples end to end. An
// import reads the whole file into columns first; nothing changes until the
// file has been read, the user has answered, and the new data sets are
// written, so any failure leaves the holes and data sets as they were.
#pragma once

#include <string>
#include <vector>

struct Borehole;

// The columns of a file being imported: one array of doubles per column,
// rows in file order.
using BhColumns = std::vector<std::vector<double>>;

// Adds the samples of b (the last hole of boreholeList, its sampleCount
// set to rows) to the sample data sets: with data sets present (exactly
// `columns` of them) each keeps its values and gains column i at the end;
// otherwise one data set is made per column. Either way the data sets take
// the titles as names, the first becomes active and mapped, and b gets its
// firstSampleIndex. False (nothing changed) after the message.
bool bhCreateBoreholeDatasets(Borehole* b, int columns, int rows, const BhColumns& arrays,
                              const std::vector<std::string>& titles);
// Refreshes sampleValues of every hole of the list from the active sample
// data set; true at once without data sets; false when the values cannot
// be read.
bool bhFillCurrentSampleDataScalarArrays(Borehole* head);
// Drops the rows whose first value lies within 1e-4 of the last kept row's
// first value (relative; never when that value is 0 or less), after asking
// once. False when the user cancelled or memory ran out.
bool bhiRemoveDuplicateSampleDataPoints(int* rows, int columns, BhColumns& arrays);
