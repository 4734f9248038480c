// Keeping observation coverages consistent with what other modules create
// and delete: the points' measurements with the coverage's types, the
// compared data set with the object's data sets, the measurements' series
// with the map's series list.
#pragma once

#include "platform/types.h"

struct Coverage;
struct DataSet;
struct DataSetList;
struct ObservationAtts;
struct TimeSeries;
struct TimeSeriesList;

// The scalar data sets of the compared object (0 2D mesh, 1 2D grid, 2 3D
// mesh, 3 3D grid); null for any other kind.
DataSetList* obObjectDataSets(int objectKind);

// The point's measurements brought to n: those below the old count kept,
// new ones at their defaults, none for 0. False after the out-of-memory
// report (the point as it was).
bool obResizeMeasurements(ObservationAtts* atts, int n);
// After the types of an observation coverage were edited: the point's new
// measurement t is its old measurement oldIndex[t] (a new type's is -1 and
// starts at its defaults); measurements of deleted types go. False after the
// out-of-memory report (the point as it was).
bool obRemapMeasurements(ObservationAtts* atts, const int* oldIndex, int n);
// Every observation point of the coverage (its plain points) brought to the
// coverage's types, each point getting an observation part when it has
// none; oldIndex as above, or null to keep measurements by position.
void obResizeCoverageMeasurements(Coverage* coverage, const int* oldIndex);

// Every observation coverage with settings: its compared data set and
// per-data-set arrays brought to the object's list.
void obRefreshDataSetSelections();
// True when the compared data set was a member of the object's list.
bool obiRefreshDataSetSelection(Coverage* coverage);
void obiInitSimulationFlags(Coverage* coverage);
// A data set about to be deleted stops being compared anywhere.
void obForgetDataSet(DataSet* dataSet);
// The object of kind k was deleted: coverages comparing it forget its data
// sets.
void obResetObjectSelections(int objectKind);
// The series of the list marked for deletion: every measurement naming one
// (and the working record of an open point dialog, when given) forgets it,
// then it is deleted.
void obForgetDeletedSeries(TimeSeriesList* list, ObservationAtts* working = nullptr);
// The series' value at the time of the coverage's compared step (a step
// past the data set's last is brought back to the last, and stored). 0.0
// without series, settings or data set; a data set without steps leaves
// the step as it is.
double obObservedValueAtTimeStep(Coverage* coverage, const TimeSeries* series);
