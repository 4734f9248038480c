// The Define Parameters dialog: the reaction-parameter list of a
// user-defined RT3D reaction edited as a working copy (names, spatially
// variable marks, new and deleted parameters, the parameters of a super
// file) on the species dialog's window, applied on OK.
#pragma once

#include <cstdint>

#include "data/models/mt3d/mt3d_data.h"
#include "platform/types.h"

// The working list and its current parameter while the dialog is open.
extern ReactionParameterList* mtTempParameters;
extern ReactionParameter* mtTempCurrentParameter;
// The selected row of the working list.
extern std::int32_t mtCurrentParameterIndex;
// Something was selected, typed or changed since the dialog opened.
extern BYTE mtParametersChanged;

// Runs window 282 as "Define Parameters". True when it ended with OK after
// a change; the spatial data of the parameters are then rebuilt.
bool mtiDefineParametersDialog();

// Builds the working list from the current one and sets up the controls.
void mtiInitDefineParametersDialog();
// Fills the list box with the working names, " (variable)" behind the
// spatially variable ones.
void mtiUpdateParameterNames();
// Orders the list spatially variable first, each group in its previous
// order, and numbers the positions 0, 1, ... The cells' values follow the
// current list's parameters to their new positions.
void mtiRenumberParameters(ReactionParameterList* list);
// Appends a copy of the parameter's name, id, position and mark (constant
// 0, no layer arrays); null when memory runs out.
ReactionParameter* mtiCopyParameter(ReactionParameterList* list, const ReactionParameter* parameter);
void mtiShowCurrentParameter();
// Writes the working list back into the current list, frees the working
// list, reorders the current list and, after a change, rebuilds the
// parameters' layer arrays and cell values.
void mtiApplyParameterChanges();
// Frees the working list with its parameters.
void mtiFreeTempParameters();
