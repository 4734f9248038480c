// The well steps of the FEMWATER condition dialogs on the selected 3D mesh
// nodes; the other steps and the values are data/models/femwater/
// conditions/assign.h's.
#pragma once

#include "data/models/femwater/conditions/assign.h"

// Selects the wells on the selected mesh nodes and counts the selected
// wells; with none and no selected mesh node, the warning is shown and -1
// returned.
int fwiPrepareWellSelection();
// fwiApplyWellBCAt on the selected mesh nodes, whose selection is then
// cleared.
bool fwiApplyWellBC(const FwConditionValues& v);
