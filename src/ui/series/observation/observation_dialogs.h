// The dialogs of observation coverages.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

struct Coverage;
struct DataSetList;
struct ObservationSettings;

// "Observations Coverage Options" on the coverage; its options are made or
// changed on OK (true). The points' measurements are not touched: the
// caller brings them to the new types, with `oldIndex` (when given): per
// type after OK, the index it had before, -1 for a new one.
bool obCoverageOptions(Coverage** coverage, std::vector<int>* oldIndex = nullptr);

struct ObservationAtts;

// "Observation Point Attributes" on a working record: true after OK (the
// record edited), false after Cancel (the record keeps what was edited;
// the caller throws it away).
bool obPointAttributesDialog(ObservationAtts* atts);
// The dialog on the attributes of the last selected observation point of
// the current coverage; OK gives them to every selected point. False when
// no point is selected.
bool obEditObservationPointAttributes();
// The colour picker on the selected observation arcs; false when none is
// selected.
bool obPickSelectedObjectsColor();
// "Display Options (observations coverage)" for the current coverage;
// true after OK (the main window is then redrawn).
bool obDisplayOptionsDialog();
// "Observation Coverage List" (the list dialog, its title set back after):
// the observation coverage chosen, the given one (or the first) picked at
// first; null after Cancel or when there is none.
Coverage* obSelectPlotCoverage(Coverage* coverage);

// The rows chosen in the three lists of what a coverage's values are
// compared with (data sets, steps, measurement types), and the type of each
// row of the type list: a single-step data set lists only the steady types.
struct ObComputedLists {
    std::int32_t dataSet = 0, step = 0, type = 0;
    std::vector<int> types;
    bool multiStep = false;
    // The type of the chosen row; `fallback` when the list is empty.
    int chosenType(int fallback) const;
};
// Fills the dialog's three lists from the object's data sets and the
// coverage's types: the data set at row `dataSet` (kept inside the list)
// becomes the coverage's compared data set at once; its steps' times
// ("%.5f") when it has two or more, the step at row `step` selected when
// there is one; the types with the chosen one kept (the first when it is
// not listed). Enabling is the dialog's own.
void obiFillComputedLists(const DataSetList* list, Coverage* coverage, int dialog, int dataSetList, int stepList,
                          int typeList, ObComputedLists& l);
// The row of the data set those lists show chosen: the object's active data
// set with "Use active data set" (when it has one), else the compared one.
std::int32_t obiComputedListRow(const ObservationSettings* s, bool useActive);
