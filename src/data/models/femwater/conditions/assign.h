// What the three condition dialogs (boundary nodes, boundary faces, wells)
// start from, when they refuse OK, and what OK stores: the dialogs bind
// their controls to these values and call these steps. The boundary nodes
// and faces carry their own selected flags; the selected mesh nodes the
// wells stand on are handed in (ui/models/femwater/conditions/
// well_selection.h takes them from the selection).
#pragma once

#include <cstdint>
#include <vector>

struct MeshNode;
struct TimeSeries;
struct TimeSeriesList;

// One check box with its radio kind, constant and series (and, on faces,
// its type radio).
struct FwConditionChoice {
    std::int8_t on = 0;
    std::int32_t kind = 0;  // 0 constant, 1 transient, 2 elevation (heads)
    std::int32_t type = 0;  // faces: 0 variable, 1 flux, 2 gradient flux
    double value = 0.0;
    TimeSeries* series = nullptr;
};

// The first condition (head, flux, flow rate) and the concentration.
struct FwConditionValues {
    FwConditionChoice first;
    FwConditionChoice concentration;
    bool concentrationAllowed = true;  // the run is not "Flow only"
    bool transientAllowed = true;      // not "Flow only" with a steady state
};

// The series list, editor title and axis labels of each use.
struct FwSeriesUse {
    TimeSeriesList* list;
    const char* title;
    const char* xLabel;
    const char* yLabel;
};
FwSeriesUse fwHeadSeriesUse();
FwSeriesUse fwConcentrationSeriesUse();
FwSeriesUse fwFluxSeriesUse(int type);
FwSeriesUse fwFlowRateSeriesUse();

// The run's rules on a fresh set of values.
FwConditionValues fwiConditionRules();

// Node dialog: the values of the first selected boundary node.
FwConditionValues fwiInitNodeBCValues();
// The warning that refuses OK, or null when OK may go on.
const char* fwiRefuseNodeBC(const FwConditionValues& v);
// Sets or removes the conditions of every selected boundary node and
// clears its selection; false after an out-of-memory report (what was
// assigned stays).
bool fwiApplyNodeBC(const FwConditionValues& v);

FwConditionValues fwiInitFaceBCValues();
const char* fwiRefuseFaceBC(const FwConditionValues& v);
bool fwiApplyFaceBC(const FwConditionValues& v);

// Point source dialog. Selects the wells on the nodes and counts the
// selected wells; with none and no node, the warning is shown and -1
// returned.
int fwiPrepareWellSelectionAt(const std::vector<MeshNode*>& nodes);
FwConditionValues fwiInitWellValues(int selectedWells);
const char* fwiRefuseWellBC(const FwConditionValues& v);
// Selected wells get the conditions (or, with both boxes clear, are
// deleted); without selected wells every node given gets a new well when a
// box is ticked. False after an out-of-memory report.
bool fwiApplyWellBCAt(const FwConditionValues& v, const std::vector<MeshNode*>& nodes);
