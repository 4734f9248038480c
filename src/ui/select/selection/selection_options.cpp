/*
 * Defines the selection state objects that other code shares by name.
 */
#include "ui/select/selection/selection_options.h"

TinSelectionState tinSelectionState;
MeshSelectionState meshSelectionState;
