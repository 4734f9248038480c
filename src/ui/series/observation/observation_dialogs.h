// The dialogs of observation coverages.
#pragma once

#include <vector>

#include "platform/types.h"

struct Coverage;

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
